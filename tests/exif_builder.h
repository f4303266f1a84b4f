// Test-side builder of Exif blocks, JPEG and TIFF files.
//
//   CExifBuilder b(/*bigEndian=*/true);
//   b.Ifd(kIfd0).Ascii(0x010F, "Canon").Short(0x0112, 6);
//   b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
//   std::string jpeg = MakeJpeg(b.Block());
//
// The builder lays out the 0th IFD at offset 8, then the Exif, 1st, Interoperability
// and GPS IFDs, each followed by its out-of-line values (each directory and value at an
// even offset, after a zero byte where needed), and fills in the pointer tags
// (0x8769, 0x8825, 0xA005) and the 0th IFD's next link itself. Entries stay in the order
// they were added (so tests can build unsorted or duplicate tags).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/exif_format.h"
#include "engine/exif_load.h"

class CExifBuilder {
 public:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::string data;        // value bytes in the block's byte order
    bool rawField = false;   // data is the 4-byte field itself (no layout)
  };

  explicit CExifBuilder(bool bigEndian = false) : m_be(bigEndian) {}

  CExifBuilder& Ifd(int i) { m_cur = i; return *this; }

  CExifBuilder& Raw(uint16_t tag, uint16_t type, uint32_t count, std::string data) {
    m_ifd[m_cur].push_back({tag, type, count, std::move(data)});
    return *this;
  }
  // An entry whose 4-byte value field is given as is (for offsets that point anywhere).
  CExifBuilder& Field(uint16_t tag, uint16_t type, uint32_t count, uint32_t field) {
    Entry e{tag, type, count, U32(field), true};
    m_ifd[m_cur].push_back(e);
    return *this;
  }
  CExifBuilder& Ascii(uint16_t tag, const std::string& s) {
    return Raw(tag, kTypeAscii, static_cast<uint32_t>(s.size() + 1), s + std::string(1, '\0'));
  }
  CExifBuilder& Bytes(uint16_t tag, uint16_t type, const std::string& s) {
    return Raw(tag, type, static_cast<uint32_t>(s.size()), s);
  }
  CExifBuilder& Short(uint16_t tag, std::vector<uint16_t> v) {
    std::string d;
    for (uint16_t x : v) d += U16(x);
    return Raw(tag, kTypeShort, static_cast<uint32_t>(v.size()), d);
  }
  CExifBuilder& Short(uint16_t tag, uint16_t v) { return Short(tag, std::vector<uint16_t>{v}); }
  CExifBuilder& Long(uint16_t tag, std::vector<uint32_t> v, uint16_t type = kTypeLong) {
    std::string d;
    for (uint32_t x : v) d += U32(x);
    return Raw(tag, type, static_cast<uint32_t>(v.size()), d);
  }
  CExifBuilder& Long(uint16_t tag, uint32_t v) { return Long(tag, std::vector<uint32_t>{v}); }
  CExifBuilder& Rational(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> v, uint16_t type = kTypeRational) {
    std::string d;
    for (auto& [n, dd] : v) d += U32(n) + U32(dd);
    return Raw(tag, type, static_cast<uint32_t>(v.size()), d);
  }
  CExifBuilder& SRational(uint16_t tag, std::vector<std::pair<int32_t, int32_t>> v) {
    std::string d;
    for (auto& [n, dd] : v) d += U32(static_cast<uint32_t>(n)) + U32(static_cast<uint32_t>(dd));
    return Raw(tag, kTypeSRational, static_cast<uint32_t>(v.size()), d);
  }
  // Little-endian UTF-16 bytes of the given code units plus a NUL unit (XP tags).
  CExifBuilder& Utf16Le(uint16_t tag, const std::u16string& s) {
    std::string d;
    for (char16_t c : s) { d.push_back(char(c & 0xFF)); d.push_back(char(c >> 8)); }
    d += std::string(2, '\0');
    return Raw(tag, kTypeByte, static_cast<uint32_t>(d.size()), d);
  }
  // A thumbnail: the 1st IFD gets 0x0201/0x0202 and the bytes are placed after the IFDs.
  CExifBuilder& Thumbnail(const std::string& jpeg) { m_thumb = jpeg; m_hasThumb = true; return *this; }

  std::string U16(uint16_t v) const {
    std::string s(2, '\0');
    if (m_be) { s[0] = char(v >> 8); s[1] = char(v); } else { s[0] = char(v); s[1] = char(v >> 8); }
    return s;
  }
  std::string U32(uint32_t v) const {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[m_be ? 3 - i : i] = char(v >> (8 * i));
    return s;
  }

  // The block: header, then IFDs 0, Exif, 1st, Interop, GPS, each with its values.
  std::string Block() const {
    std::vector<Entry> ifd[5];
    for (int i = 0; i < 5; ++i) ifd[i] = m_ifd[i];
    // Pointer tags are added (at the end of their directory) when the target has entries
    // and the test did not add one itself.
    auto ensure = [&](int owner, uint16_t tag, int target) {
      if (ifd[target].empty()) return;
      for (auto& e : ifd[owner]) if (e.tag == tag) return;
      ifd[owner].push_back({tag, kTypeLong, 1, U32(0)});
    };
    // An Interoperability IFD needs an Exif IFD to point at it.
    if (!ifd[3].empty() && ifd[1].empty()) ifd[1].push_back({0x9000, kTypeUndefined, 4, "0230"});
    ensure(0, kTagExifIfd, 1);
    ensure(0, kTagGpsIfd, 4);
    ensure(1, kTagInteropIfd, 3);
    if (m_hasThumb) {
      ifd[2].push_back({kTagThumbOffset, kTypeLong, 1, U32(0)});
      ifd[2].push_back({kTagThumbLength, kTypeLong, 1, U32(static_cast<uint32_t>(m_thumb.size()))});
    }
    std::string out = (m_be ? std::string("MM") : std::string("II")) + U16(42) + U32(8);
    size_t pos[5] = {0, 0, 0, 0, 0};
    size_t linkPos = 0;
    std::vector<std::pair<size_t, int>> pointerFields;  // where a pointer's field lies, target IFD
    size_t thumbField = 0;
    const int order[5] = {0, 1, 2, 3, 4};
    for (int i : order) {
      if (ifd[i].empty()) continue;
      if (out.size() % 2) out.push_back('\0');  // every directory and value at an even offset
      pos[i] = out.size();
      size_t n = ifd[i].size();
      size_t valuePos = out.size() + 2 + 12 * n + 4;
      std::string dir = U16(static_cast<uint16_t>(n));
      std::string values;
      for (auto& e : ifd[i]) {
        std::string rec = U16(e.tag) + U16(e.type) + U32(e.count);
        size_t fieldPos = out.size() + dir.size() + 8;
        if (e.rawField || e.data.size() <= 4) {
          std::string f = e.data;
          f.resize(4, '\0');
          rec += f;
        } else {
          if ((valuePos + values.size()) % 2) values.push_back('\0');
          rec += U32(static_cast<uint32_t>(valuePos + values.size()));
          values += e.data;
        }
        if (i == 0 && e.tag == kTagExifIfd) pointerFields.push_back({fieldPos, 1});
        if (i == 0 && e.tag == kTagGpsIfd) pointerFields.push_back({fieldPos, 4});
        if (i == 1 && e.tag == kTagInteropIfd) pointerFields.push_back({fieldPos, 3});
        if (i == 2 && e.tag == kTagThumbOffset && m_hasThumb) thumbField = fieldPos;
        dir += rec;
      }
      if (i == 0) linkPos = out.size() + dir.size();
      dir += U32(0);
      out += dir + values;
    }
    for (auto& [fieldPos, target] : pointerFields)
      if (pos[target]) Put32(out, fieldPos, static_cast<uint32_t>(pos[target]));
    if (pos[2] && linkPos) Put32(out, linkPos, static_cast<uint32_t>(pos[2]));
    if (m_hasThumb) {
      if (out.size() % 2) out.push_back('\0');
      Put32(out, thumbField, static_cast<uint32_t>(out.size()));
      out += m_thumb;
    }
    return out;
  }

 private:
  void Put32(std::string& s, size_t at, uint32_t v) const {
    std::string b = U32(v);
    std::memcpy(&s[at], b.data(), 4);
  }
  bool m_be;
  int m_cur = 0;
  std::vector<Entry> m_ifd[5];
  std::string m_thumb;
  bool m_hasThumb = false;
};

// A small JPEG: SOI, the given segments before the Exif APP1, the Exif APP1 holding the
// block, a DQT, an SOS and some "image data", EOI. The image data is not decodable; use
// MakeDecodableJpeg() from a test that needs pixels.
inline std::string JpegSegment(uint8_t marker, const std::string& payload) {
  std::string s;
  s.push_back(char(0xFF));
  s.push_back(char(marker));
  uint16_t len = static_cast<uint16_t>(payload.size() + 2);
  s.push_back(char(len >> 8));
  s.push_back(char(len & 0xFF));
  return s + payload;
}

inline std::string MakeJpeg(const std::string& block, const std::string& before = "", const std::string& after = "") {
  std::string s = "\xFF\xD8";
  s += before;
  s += JpegSegment(0xE1, std::string("Exif\0\0", 6) + block);
  s += after;
  s += JpegSegment(0xDB, std::string(65, '\x01'));
  s += JpegSegment(0xDA, std::string(10, '\x00'));
  s += std::string("\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 8);
  s += "\xFF\xD9";
  return s;
}

// A JPEG without an Exif segment.
inline std::string MakeJpegWithoutExif(const std::string& before = "") {
  std::string s = "\xFF\xD8";
  s += before;
  s += JpegSegment(0xDB, std::string(65, '\x01'));
  s += JpegSegment(0xDA, std::string(10, '\x00'));
  s += "\xFF\xD9";
  return s;
}

// A TIFF file: the block itself is the file (padded when the test asks).
inline std::string MakeTiff(const std::string& block, size_t padTo = 0) {
  std::string s = block;
  if (s.size() < padTo) s.resize(padTo, '\0');
  return s;
}

// Loads a JPEG made of the block into exif (path "mem.jpg"); the LoadBuffer result.
template <typename Exif>
ExifLoad LoadJpeg(Exif& exif, const std::string& block) {
  std::string jpeg = MakeJpeg(block);
  return exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "mem.jpg");
}

// The model's block as bytes.
template <typename Exif>
std::string BlockOf(const Exif& exif) {
  return std::string(reinterpret_cast<const char*>(exif.GetBlock()), exif.GetBlockSize());
}
