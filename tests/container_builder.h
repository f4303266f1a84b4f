// Test-side builders of the containers that carry an Exif block: HEIF, PNG, WebP and
// JPEG XL files around a given block, each with the knobs the malformed-file cases turn.
#pragma once

#include <brotli/encode.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

inline std::string Be16(uint32_t v) { return {char(v >> 8), char(v)}; }
inline std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
inline std::string Be64(uint64_t v) { return Be32(uint32_t(v >> 32)) + Be32(uint32_t(v)); }
inline std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string BeN(uint64_t v, int n) { return n == 8 ? Be64(v) : n == 4 ? Be32(uint32_t(v)) : n == 2 ? Be16(uint32_t(v)) : ""; }

inline std::string IsoBox(const std::string& type, const std::string& body) {
  return Be32(uint32_t(body.size() + 8)) + type + body;
}
// The same box with a 64-bit size (size field 1).
inline std::string IsoBox64(const std::string& type, const std::string& body) {
  return Be32(1) + type + Be64(body.size() + 16) + body;
}
inline std::string FullBox(const std::string& type, uint8_t v, uint32_t flags, const std::string& body) {
  return IsoBox(type, Be32((uint32_t(v) << 24) | flags) + body);
}

// The payload of a HEIF Exif item: the TIFF header offset (6), "Exif\0\0", the block.
inline std::string HeifExifPayload(const std::string& block) { return Be32(6) + std::string("Exif\0\0", 6) + block; }

struct CHeifSpec {
  std::string payload;          // the Exif item's bytes
  std::string majorBrand = "heic";
  bool bExifItem = true;
  int nMethod = 0;              // construction method of the Exif item: 0 file, 1 idat, 2 item
  int nExtents = 1;             // the payload split into this many extents
  int nIlocVersion = 1;
  int nOffsetSize = 4, nLengthSize = 4;
  uint64_t nExtraLength = 0;    // added to the last extent's length
  int nIlocCount = -1;          // the item count written (-1: the real one; -2 is 2^32 - 2 in version 2)
  int nIinfCount = -1;
  int nIrot = -1, nImir = -1;   // the primary item's transforms (-1: none)
  bool bThumb = false;          // a thumbnail item 3 referring to the primary item
  bool bMeta64 = false;         // meta with a 64-bit size
  bool bMetaToEnd = false;      // meta (the last box) with size 0
  int nNesting = 0;             // boxes nested this deep inside meta (skipped by readers)
};

// ftyp | mdat (the picture, then the payload for method 0) | meta.
inline std::string MakeHeif(const CHeifSpec& s) {
  const std::string ftyp = IsoBox("ftyp", s.majorBrand + Be32(0) + "mif1" + s.majorBrand);
  const std::string picture = "PICTURE";
  const uint64_t nPicture = ftyp.size() + 8;
  const std::string mdatBody = picture + (s.nMethod == 0 ? s.payload : "");
  const std::string mdat = IsoBox("mdat", mdatBody);
  const uint64_t nPayload = s.nMethod == 0 ? nPicture + picture.size() : 0;

  std::string meta = FullBox("hdlr", 0, 0, Be32(0) + "pict" + std::string(12, '\0') + std::string(1, '\0'));
  meta += FullBox("pitm", 0, 0, Be16(1));
  std::string infes = FullBox("infe", 2, 0, Be16(1) + Be16(0) + "hvc1" + std::string(1, '\0'));
  int nItems = 1;
  if (s.bExifItem) {
    infes += FullBox("infe", 2, 0, Be16(2) + Be16(0) + "Exif" + std::string(1, '\0'));
    ++nItems;
  }
  if (s.bThumb) {
    infes += FullBox("infe", 2, 0, Be16(3) + Be16(0) + "hvc1" + std::string(1, '\0'));
    ++nItems;
  }
  meta += FullBox("iinf", 0, 0, Be16(uint32_t(s.nIinfCount >= 0 ? s.nIinfCount : nItems)) + infes);

  const bool v1 = s.nIlocVersion >= 1;
  auto itemId = [&](uint32_t id) { return s.nIlocVersion < 2 ? Be16(id) : Be32(id); };
  std::string entries;
  int nEntries = 0;
  auto addItem = [&](uint32_t id, int method, uint64_t base, const std::vector<std::pair<uint64_t, uint64_t>>& ext) {
    entries += itemId(id);
    if (v1) entries += Be16(uint32_t(method));
    entries += Be16(0) + BeN(base, 0);  // data reference 0, no base offset field
    entries += Be16(uint32_t(ext.size()));
    for (auto& [off, len] : ext) entries += BeN(off, s.nOffsetSize) + BeN(len, s.nLengthSize);
    ++nEntries;
  };
  addItem(1, 0, 0, {{nPicture, picture.size()}});
  if (s.bExifItem) {
    std::vector<std::pair<uint64_t, uint64_t>> ext;
    const uint64_t n = s.payload.size();
    uint64_t at = 0;
    for (int k = 0; k < s.nExtents; ++k) {
      const uint64_t len = (k == s.nExtents - 1) ? n - at : n / uint64_t(s.nExtents);
      ext.push_back({nPayload + at, len});
      at += len;
    }
    ext.back().second += s.nExtraLength;
    addItem(2, s.nMethod, 0, ext);
  }
  if (s.bThumb) addItem(3, 0, 0, {{nPicture, 3}});
  const int nOffsetField = (s.nOffsetSize << 4) | s.nLengthSize;
  const std::string ilocHead = std::string(1, char(nOffsetField)) + std::string(1, '\0') +
                               (s.nIlocVersion < 2 ? Be16(uint32_t(s.nIlocCount != -1 ? s.nIlocCount : nEntries))
                                                   : Be32(uint32_t(s.nIlocCount != -1 ? s.nIlocCount : nEntries)));
  meta += FullBox("iloc", uint8_t(s.nIlocVersion), 0, ilocHead + entries);

  std::string refs;
  if (s.bExifItem) refs += IsoBox("cdsc", Be16(2) + Be16(1) + Be16(1));
  if (s.bThumb) refs += IsoBox("thmb", Be16(3) + Be16(1) + Be16(1));
  if (!refs.empty()) meta += FullBox("iref", 0, 0, refs);

  std::string props = FullBox("ispe", 0, 0, Be32(40) + Be32(30));
  std::string assoc = std::string(1, char(0x81));
  uint8_t nAssoc = 1, nIndex = 1;
  if (s.nImir >= 0) {
    props += IsoBox("imir", std::string(1, char(s.nImir)));
    assoc += char(++nIndex);
    ++nAssoc;
  }
  if (s.nIrot >= 0) {
    props += IsoBox("irot", std::string(1, char(s.nIrot)));
    assoc += char(0x80 | ++nIndex);
    ++nAssoc;
  }
  const std::string ipma = FullBox("ipma", 0, 0, Be32(1) + Be16(1) + std::string(1, char(nAssoc)) + assoc);
  meta += IsoBox("iprp", IsoBox("ipco", props) + ipma);
  if (s.nMethod == 1) meta += IsoBox("idat", s.payload);
  std::string nested = "deep";
  for (int k = 0; k < s.nNesting; ++k) nested = IsoBox("dinf", nested);
  meta += nested.size() > 4 ? nested : "";

  const std::string metaBody = Be32(0) + meta;
  std::string metaBox = s.bMeta64 ? IsoBox64("meta", metaBody) : IsoBox("meta", metaBody);
  if (s.bMetaToEnd) metaBox.replace(0, 4, Be32(0));
  return ftyp + mdat + metaBox;
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
  std::string td = type + data;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(td.data()), static_cast<uInt>(td.size()));
  return Be32(uint32_t(data.size())) + td + Be32(uint32_t(crc));
}

inline std::string PngStart() {
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Be32(1) + Be32(1) + std::string("\x08\x02\x00\x00\x00", 5));
}
inline std::string PngIdat() { return PngChunk("IDAT", std::string("\x78\x01\x01\x03\x00\xfc\xff\x00\x00\x00\x00\x03\x00\x01", 14)); }
inline std::string PngEnd() { return PngChunk("IEND", ""); }

// The text of a "Raw profile type exif" chunk: name, length, hex lines of 72 digits.
inline std::string RawProfileText(const std::string& bytes) {
  static const char* const kHex = "0123456789abcdef";
  std::string s = "\nexif\n" + std::string(8 - std::to_string(bytes.size()).size(), ' ') + std::to_string(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 36 == 0) s += '\n';
    s += kHex[uint8_t(bytes[i]) >> 4];
    s += kHex[uint8_t(bytes[i]) & 15];
  }
  return s + "\n";
}

inline std::string Deflate(const std::string& s) {
  uLongf n = compressBound(static_cast<uLong>(s.size()));
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size()));
  out.resize(n);
  return out;
}

inline std::string RiffChunk(const std::string& type, const std::string& data) {
  return type + Le32(uint32_t(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string MakeWebp(const std::string& chunks) {
  return "RIFF" + Le32(uint32_t(chunks.size() + 4)) + "WEBP" + chunks;
}

inline std::string JxlStart() {
  return std::string("\0\0\0\x0cJXL \r\n\x87\n", 12) + IsoBox("ftyp", "jxl " + Be32(0) + "jxl ");
}
inline std::string Brotli(const std::string& s) {
  size_t n = BrotliEncoderMaxCompressedSize(s.size());
  std::string out(n, '\0');
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, s.size(),
                        reinterpret_cast<const uint8_t*>(s.data()), &n, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(n);
  return out;
}
