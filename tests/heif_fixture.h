// A HEIF file built byte by byte for the rewriter and save tests: the item layouts
// (iloc versions and field sizes, idat, several extents, sizes to the end) that show
// where a rewrite must correct offsets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/container_bytes.h"

inline const Bytes kPicture = B("PICTURE-DATA");
inline const Bytes kThumb = B("THUMB");
inline const Bytes kOldBlock = L("MM\0*\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0\0OLD-EXIF-BLOCK");

inline Bytes Payload(const Bytes& block) { return L("\0\0\0\x06" "Exif\0\0") + block; }

// A HEIF file: ftyp | meta (hdlr, pitm, iloc, iinf, iref, idat) | mdat holding the
// picture (item 1), its thumbnail (item 3) and, unless bExif is false, the Exif
// payload (item 2), each in one extent unless the options say otherwise.
struct CHeifSpec {
  bool bExif = true;
  uint8_t nIlocVersion = 1;
  unsigned nOffsetSize = 4, nLengthSize = 4, nBaseSize = 0;
  bool bExifInIdat = false;      // Exif by construction method 1
  bool bExifTwoExtents = false;
  bool bMdatToEnd = false;       // the mdat's size field is 0
  bool bPictureToEnd = false;    // the picture extent's length is 0 (to the end); it is stored last
  uint8_t nIrefVersion = 0;
  uint32_t nThumbId = 3;
};

inline Bytes PutN(uint64_t v, unsigned n) {
  Bytes b;
  for (unsigned i = n; i-- > 0;) b.push_back(uint8_t(v >> (8 * i)));
  return b;
}

inline Bytes Infe(uint32_t id, const std::string& type) { return FullBox("infe", 2, 0, BE16(id) + BE16(0) + B(type) + Bytes{0}); }

inline Bytes MakeHeif(const CHeifSpec& s, const Bytes& block = kOldBlock) {
  const Bytes ftyp = Box("ftyp", B("heic") + BE32(0) + B("mif1heic"));
  const Bytes exifPayload = Payload(block);
  // mdat content order: thumbnail, Exif (when in mdat), picture last.
  Bytes mdatData = kThumb;
  const size_t nExifAt = mdatData.size();
  if (s.bExif && !s.bExifInIdat) mdatData = mdatData + exifPayload;
  const size_t nPictureAt = mdatData.size();
  mdatData = mdatData + kPicture;

  auto build = [&](uint64_t nMdatData) {
    // iloc entries: {id, method, base, extents {offset, length}}
    struct E {
      uint32_t id;
      uint8_t method;
      uint64_t base;
      std::vector<std::pair<uint64_t, uint64_t>> ext;
    };
    std::vector<E> entries;
    auto at = [&](uint64_t off) { return s.nBaseSize ? std::pair<uint64_t, uint64_t>{0, 0} : std::pair<uint64_t, uint64_t>{nMdatData + off, 0}; };
    auto item = [&](uint32_t id, uint64_t off, uint64_t len) {
      E e{id, 0, s.nBaseSize ? nMdatData + off : 0, {}};
      auto p = at(off);
      e.ext.push_back({p.first, len});
      return e;
    };
    entries.push_back(item(1, nPictureAt, s.bPictureToEnd ? 0 : kPicture.size()));
    if (s.bExif) {
      if (s.bExifInIdat) {
        entries.push_back(E{2, 1, 0, {{0, exifPayload.size()}}});
      } else if (s.bExifTwoExtents) {
        E e = item(2, nExifAt, 6);
        const uint64_t second = s.nBaseSize ? 6 : nMdatData + nExifAt + 6;
        e.ext.push_back({second, exifPayload.size() - 6});
        entries.push_back(e);
      } else {
        entries.push_back(item(2, nExifAt, exifPayload.size()));
      }
    }
    entries.push_back(item(s.nThumbId, 0, kThumb.size()));
    Bytes iloc = Bytes{uint8_t((s.nOffsetSize << 4) | s.nLengthSize), uint8_t(s.nBaseSize << 4)} +
                 (s.nIlocVersion < 2 ? BE16(uint32_t(entries.size())) : BE32(uint32_t(entries.size())));
    for (const E& e : entries) {
      iloc = iloc + (s.nIlocVersion < 2 ? BE16(e.id) : BE32(e.id));
      if (s.nIlocVersion >= 1) iloc = iloc + BE16(e.method);
      iloc = iloc + BE16(0) + PutN(e.base, s.nBaseSize) + BE16(uint32_t(e.ext.size()));
      for (auto [off, len] : e.ext) iloc = iloc + PutN(off, s.nOffsetSize) + PutN(len, s.nLengthSize);
    }
    Bytes infes = Infe(1, "hvc1") + (s.bExif ? Infe(2, "Exif") : Bytes{}) + Infe(s.nThumbId, "hvc1");
    const uint32_t nItems = s.bExif ? 3 : 2;
    auto ids = [&](uint32_t v) { return s.nIrefVersion == 0 ? BE16(v) : BE32(v); };
    Bytes iref = Box("thmb", ids(s.nThumbId) + BE16(1) + ids(1));
    if (s.bExif) iref = iref + Box("cdsc", ids(2) + BE16(1) + ids(1));
    Bytes meta = FullBox("hdlr", 0, 0, BE32(0) + B("pict") + Bytes(13, 0)) + FullBox("pitm", 0, 0, BE16(1)) +
                 FullBox("iloc", s.nIlocVersion, 0, iloc) + FullBox("iinf", 0, 0, BE16(nItems) + infes) +
                 FullBox("iref", s.nIrefVersion, 0, iref);
    if (s.bExifInIdat) meta = meta + Box("idat", exifPayload);
    return ftyp + FullBox("meta", 0, 0, meta);
  };
  Bytes head = build(0);
  head = build(head.size() + 8);  // the offsets do not change the sizes
  const Bytes mdat = s.bMdatToEnd ? BE32(0) + B("mdat") + mdatData : Box("mdat", mdatData);
  return head + mdat;
}

