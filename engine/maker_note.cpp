// The maker-note kinds known to be directories, one row each: how to recognise one,
// where its directory lies, what its offsets count from and in which byte order.
#include "engine/maker_note.h"

#include <algorithm>
#include <cstring>

#include "engine/exif.h"
#include "engine/exif_format.h"

namespace {

enum class Base {
  kBlock,      // offsets count from the block's TIFF header; byte order of the block
  kSelf,       // offsets count from the maker note's first byte; little-endian
  kOwnHeader,  // a TIFF header of its own at nAt: its byte order, offsets from it
};

struct CMakerNoteKind {
  std::string_view signature;  // the maker note's first bytes; empty: any
  std::string_view make;       // the start of the 0th IFD's Make; empty: any
  Base eBase;
  uint32_t nAt;  // kBlock: where the directory starts; kSelf: where the 4-byte offset of
                 // the directory lies; kOwnHeader: where the TIFF header starts
  uint16_t subDirs[2];  // tags whose value is the offset of a directory of its own (0: none)
  uint16_t offsetTag = 0;  // a LONG tag whose value is an offset in the block (0: none)
};

constexpr CMakerNoteKind kKinds[] = {
    // "Nikon\0", version 2.xx, 0 0; its preview and scan directories may lie past the
    // bytes its count gives.
    {std::string_view("Nikon\0\x02", 7), {}, Base::kOwnHeader, 10, {0x0011, 0x0E10}},
    {std::string_view("FUJIFILM", 8), {}, Base::kSelf, 8, {}},
    {std::string_view("Panasonic\0\0\0", 12), {}, Base::kBlock, 12, {}},
    // The older Olympus kind ("OLYMP\0", version 2 bytes): offsets from the block's TIFF
    // header; some models put the preview (0x0088/0x0089) after the Exif segment.
    {std::string_view("OLYMP\0", 6), {}, Base::kBlock, 8, {}, 0x0088},
    {{}, "Canon", Base::kBlock, 0, {}},
    {{}, "KONICA MINOLTA", Base::kBlock, 0, {}},
};

bool StartsWith(const uint8_t* p, size_t n, std::string_view s) {
  return s.empty() || (n >= s.size() && std::memcmp(p, s.data(), s.size()) == 0);
}

const CMakerNoteKind* FindKind(const uint8_t* p, size_t n, std::string_view make) {
  for (const CMakerNoteKind& k : kKinds)
    if (StartsWith(p, n, k.signature) && make.substr(0, k.make.size()) == k.make) return &k;
  return nullptr;
}

// Where the kind's directory lies in the block, the offset its values count from and
// the reader in its byte order. False when its header is not there.
bool LocateDirectory(const CBlockReader& rd, uint32_t dwOffset, uint32_t dwCount, const CMakerNoteKind& k,
                     uint64_t& nDir, uint64_t& nBase, bool& bBig) {
  const uint8_t* p = rd.Bytes(dwOffset, dwCount);
  switch (k.eBase) {
    case Base::kBlock: {
      // These follow the byte order the block had when the camera wrote it; after a
      // rewrite into a little-endian block a big-endian one is still big-endian, so
      // the order is the one in which its directory fits inside it.
      if (dwCount < k.nAt + 2) return false;
      nDir = uint64_t(dwOffset) + k.nAt;
      nBase = 0;
      auto fits = [&](bool big) {
        const uint16_t n = big ? LoadBE16(p + k.nAt) : LoadLE16(p + k.nAt);
        return n != 0 && k.nAt + 2 + 12ull * n <= dwCount;
      };
      bBig = fits(rd.IsBigEndian()) ? rd.IsBigEndian() : !rd.IsBigEndian();
      return fits(bBig);
    }
    case Base::kSelf:
      if (dwCount < k.nAt + 4) return false;
      nDir = uint64_t(dwOffset) + LoadLE32(p + k.nAt);
      nBase = dwOffset;
      bBig = false;
      return true;
    case Base::kOwnHeader: {
      if (dwCount < k.nAt + 8) return false;
      const uint8_t* h = p + k.nAt;
      if (std::memcmp(h, "II\x2A\x00", 4) != 0 && std::memcmp(h, "MM\x00\x2A", 4) != 0) return false;
      bBig = h[0] == 'M';
      nBase = uint64_t(dwOffset) + k.nAt;
      nDir = nBase + (bBig ? LoadBE32(h + 4) : LoadLE32(h + 4));
      return true;
    }
  }
  return false;
}

}  // namespace

CMakerNoteArea FindMakerNoteArea(const CBlockReader& rd, uint32_t dwOffset, uint32_t dwCount, std::string_view make) {
  CMakerNoteArea area{dwOffset, dwOffset + dwCount, false};
  const uint8_t* p = rd.Bytes(dwOffset, dwCount);
  const CMakerNoteKind* k = p ? FindKind(p, dwCount, make) : nullptr;
  if (!k) return area;
  area.bSelfContained = k->eBase != Base::kBlock;
  uint64_t nDir = 0, nBase = 0;
  bool bBig = false;
  if (!LocateDirectory(rd, dwOffset, dwCount, *k, nDir, nBase, bBig)) {
    area.bSelfContained = false;  // not what it claims to be: keep it where it is
    return area;
  }
  CBlockReader mn(rd.Bytes(0, rd.Size()), rd.Size(), bBig);
  uint64_t nLo = area.dwStart, nHi = area.dwEnd;
  // Takes in the len bytes at nAt, unless they lie outside the block or over its
  // header: such bytes were never readable.
  auto take = [&](uint64_t nAt, uint64_t len) {
    if (nAt < 8 || !rd.Has(nAt, len)) return false;
    nLo = std::min(nLo, nAt);
    nHi = std::max(nHi, nAt + len);
    return true;
  };
  // The directory at nDir with its values and, one level down, its own directories.
  auto walk = [&](auto& self, uint64_t nAt, bool bTop) -> void {
    uint16_t nCount = 0;
    if (!mn.U16(nAt, nCount) || !take(nAt, 2 + 12ull * nCount + 4)) return;
    for (uint32_t i = 0; i < nCount; ++i) {
      const uint64_t nRec = nAt + 2 + 12ull * i;
      uint16_t wTag, wType;
      uint32_t dwN, dwValue;
      if (!mn.U16(nRec, wTag) || !mn.U16(nRec + 2, wType) || !mn.U32(nRec + 4, dwN) || !mn.U32(nRec + 8, dwValue)) break;
      const uint64_t nSize = uint64_t(UnitSize(wType)) * dwN;
      if (nSize > 4) take(nBase + dwValue, nSize);
      // A value, or the bytes the kind's offset tag leads to, past the block's end.
      if (k->eBase == Base::kBlock && bTop &&
          ((nSize > 4 && uint64_t(dwValue) + nSize > rd.Size()) ||
           (wTag == k->offsetTag && wTag != 0 && dwN == 1 && UnitSize(wType) == 4 && dwValue >= rd.Size())))
        area.bPointsPastBlock = true;
      if (bTop && dwN == 1 && wTag != 0 && (wTag == k->subDirs[0] || wTag == k->subDirs[1])) self(self, nBase + dwValue, false);
    }
  };
  walk(walk, nDir, true);
  area.dwStart = static_cast<uint32_t>(nLo);
  area.dwEnd = static_cast<uint32_t>(nHi);
  return area;
}

std::string_view MakeOf(const CMyExif& exif) {
  CBlockReader rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian());
  for (const EXIFINFO& e : exif.m_arrEntries[kIfd0]) {
    if (e.wTag != 0x010F || e.wType != kTypeAscii) continue;
    const uint8_t* p = e.dwCount <= 4 ? reinterpret_cast<const uint8_t*>(&e.dwValue) : rd.Bytes(rd.FieldU32(e.dwValue), e.dwCount);
    if (!p) return {};
    std::string_view make(reinterpret_cast<const char*>(p), e.dwCount);
    return make.substr(0, make.find('\0'));
  }
  return {};
}

bool FindModelMakerNote(const CMyExif& exif, std::string_view make, CMakerNoteArea& area, int& nIndex) {
  CBlockReader rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian());
  const std::vector<EXIFINFO>& table = exif.m_arrEntries[kIfdExif];
  for (size_t k = 0; k < table.size(); ++k) {
    const EXIFINFO& e = table[k];
    if (e.wTag != kTagMakerNote) continue;
    const uint32_t dwOffset = rd.FieldU32(e.dwValue);
    if (UnitSize(e.wType) != 1 || e.dwCount <= 4 || !rd.Has(dwOffset, e.dwCount)) return false;
    area = FindMakerNoteArea(rd, dwOffset, e.dwCount, make);
    nIndex = static_cast<int>(k);
    return true;
  }
  return false;
}
