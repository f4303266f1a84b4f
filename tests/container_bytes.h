// Test-side builders of container bytes: PNG chunks, RIFF chunks and ISO boxes, so
// the rewriter tests can lay out exactly the structure that shows a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"

using Bytes = std::vector<uint8_t>;

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
// A literal with its inner zero bytes (all but the terminating one).
template <size_t N>
Bytes L(const char (&s)[N]) {
  return Bytes(s, s + N - 1);
}
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Bytes BE32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes BE16(uint32_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes LE32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
inline uint32_t ReadBE32(const Bytes& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
inline uint32_t ReadLE32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
// Where needle first occurs in hay at or after from; npos when it does not.
inline size_t Find(const Bytes& hay, const Bytes& needle, size_t from = 0) {
  if (needle.size() > hay.size()) return std::string::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) return i;
  return std::string::npos;
}

// Runs a container rewriter over file with pBlock (null: delete); out is the new file.
using RewritePlanner = RewriteRefusal (*)(CByteSource&, const std::vector<uint8_t>*, CRewritePlan&);
inline RewriteRefusal RunRewrite(RewritePlanner plan, const Bytes& file, const Bytes* pBlock, Bytes& out) {
  CMemorySource src(file.data(), file.size());
  CRewritePlan p;
  const RewriteRefusal r = plan(src, pBlock, p);
  out = p.Apply(file);
  return r;
}

// ---- PNG ----
inline uint32_t Crc(const Bytes& typeAndData) {
  return static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), typeAndData.data(), static_cast<uInt>(typeAndData.size())));
}
inline Bytes PngChunk(const std::string& type, const Bytes& data) {
  const Bytes td = B(type) + data;
  return BE32(static_cast<uint32_t>(data.size())) + td + BE32(Crc(td));
}
inline Bytes PngSignature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }
// IHDR of a 1 x 1 grey picture and an IDAT holding its one black pixel.
inline Bytes PngIhdr() { return PngChunk("IHDR", BE32(1) + BE32(1) + Bytes{8, 0, 0, 0, 0}); }
inline Bytes PngIdat() {
  const Bytes raw = {0, 0};  // filter byte, pixel
  Bytes z(64);
  uLongf n = z.size();
  compress(z.data(), &n, raw.data(), raw.size());
  z.resize(n);
  return PngChunk("IDAT", z);
}
inline Bytes PngIend() { return PngChunk("IEND", {}); }

// ---- RIFF (WebP) ----
inline Bytes RiffChunk(const std::string& fourcc, const Bytes& data) {
  Bytes c = B(fourcc) + LE32(static_cast<uint32_t>(data.size())) + data;
  if (data.size() % 2) c.push_back(0);
  return c;
}
inline Bytes Riff(const Bytes& chunks) { return B("RIFF") + LE32(static_cast<uint32_t>(chunks.size() + 4)) + B("WEBP") + chunks; }

// ---- ISO boxes (JPEG XL, HEIF) ----
inline Bytes Box(const std::string& type, const Bytes& payload) {
  return BE32(static_cast<uint32_t>(payload.size() + 8)) + B(type) + payload;
}
inline Bytes FullBox(const std::string& type, uint8_t version, uint32_t flags, const Bytes& payload) {
  return Box(type, Bytes{version, uint8_t(flags >> 16), uint8_t(flags >> 8), uint8_t(flags)} + payload);
}
