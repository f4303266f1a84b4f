// Editing: replacing and adding entries, the default GPS IFD, cutting the Exif
// segment out of a file, and copies of the maker note and the thumbnail.
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/entry_replace.h"
#include "engine/exif.h"
#include "engine/exif_rebuild.h"
#include "engine/maker_note.h"
#include "engine/strip_thumbnail.h"
#include "platform/file_io.h"

namespace {

bool IsIfdIndex(int nIfd) { return nIfd >= 0 && nIfd < kIfdCount; }

// A text may go from code-page bytes (ASCII) to UTF-8 and back: both are one byte a
// unit ending in a NUL. Any other change of type is refused.
bool MayTakeType(uint16_t wOld, uint16_t wNew) {
  auto text = [](uint16_t w) { return w == kTypeAscii || w == kTypeUtf8; };
  return wOld == wNew || (text(wOld) && text(wNew));
}

// Byte size of the value when it lies out of line, 0 when it is inline. False when
// the value cannot be taken: out of line without bytes, or larger than any block.
bool OutOfLineSize(const EXIFINFO& e, const uint8_t* pData, size_t& nSize) {
  nSize = 0;
  if (IsInlineValue(e.wType, e.dwCount)) return true;
  uint64_t n = static_cast<uint64_t>(UnitSize(e.wType)) * e.dwCount;
  if (!pData || n > kMaxJpegBlock) return false;
  nSize = static_cast<size_t>(n);
  return true;
}

void StoreRecord(uint8_t* p, const EXIFINFO& e) {
  StoreLE16(p, e.wTag);
  StoreLE16(p + 2, e.wType);
  StoreLE32(p + 4, e.dwCount);
  std::memcpy(p + 8, &e.dwValue, 4);
}

// The default GPS IFD: version 2.0.0.0, 35°42'48" N, 139°46'29" E, 8888 m above sea level.
struct CGpsDefault {
  uint16_t wTag, wType;
  uint32_t dwCount;
  uint8_t field[4];                 // inline value
  uint32_t rationals[3][2];         // out-of-line value: dwCount rationals
};
constexpr CGpsDefault kGpsDefaults[] = {
    {0, kTypeByte, 4, {2, 0, 0, 0}, {}},
    {1, kTypeAscii, 2, {'N', 0, 0, 0}, {}},
    {2, kTypeRational, 3, {}, {{35, 1}, {42, 1}, {48, 1}}},
    {3, kTypeAscii, 2, {'E', 0, 0, 0}, {}},
    {4, kTypeRational, 3, {}, {{139, 1}, {46, 1}, {29, 1}}},
    {5, kTypeByte, 1, {0, 0, 0, 0}, {}},
    {6, kTypeRational, 1, {}, {{8888, 1}}},
};

// True when the n bytes at dwArea belong to entry k of IFD nIfd alone: they overlap
// neither the header, nor any other directory (its entry count, records and next-IFD
// link), nor another entry's record or value, nor the thumbnail or its strips, nor
// the bytes the maker note points at. bRecord: the bytes are the entry's own 12-byte
// record (which lies in its own directory); otherwise they are its out-of-line value,
// which must not touch its own directory either. Only then may new bytes be written
// over them without changing something else as well (directories of a malformed file
// can overlap one another).
bool IsPrivateArea(const CMyExif& exif, uint32_t dwArea, size_t n, int nIfd, int k, bool bRecord = false) {
  auto overlaps = [&](uint64_t a, uint64_t len) { return a < dwArea + uint64_t(n) && dwArea < a + len; };
  if (overlaps(0, 8)) return false;
  CBlockReader rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian());
  uint32_t dwThumb = 0, dwThumbLength = 0;
  for (int i = 0; i < kIfdCount; ++i) {
    // The records lie one after the other from just after the count.
    const std::vector<uint32_t>& offsets = exif.m_arrOffsets[i];
    if (!offsets.empty() && !(bRecord && i == nIfd) &&
        overlaps(uint64_t(offsets.front()) - 2, 2 + 12 * uint64_t(offsets.size()) + 4))
      return false;
    for (size_t j = 0; j < exif.m_arrEntries[i].size(); ++j) {
      const EXIFINFO& e = exif.m_arrEntries[i][j];
      const bool bOwn = i == nIfd && static_cast<int>(j) == k;
      if (i == kIfd1 && e.wTag == kTagThumbOffset) dwThumb = rd.FieldU32(e.dwValue);
      if (i == kIfd1 && e.wTag == kTagThumbLength) dwThumbLength = rd.FieldU32(e.dwValue);
      if (!(bOwn && bRecord) && overlaps(exif.m_arrOffsets[i][j], 12)) return false;
      if (bOwn && !bRecord) continue;
      if (IsInlineValue(e.wType, e.dwCount)) continue;
      if (overlaps(rd.FieldU32(e.dwValue), static_cast<uint64_t>(UnitSize(e.wType)) * e.dwCount)) return false;
    }
  }
  if (overlaps(dwThumb, dwThumbLength)) return false;
  std::vector<CStrip> strips;
  ReadThumbnailStrips(exif, strips);
  for (const CStrip& s : strips)
    if (overlaps(s.dwOffset, s.dwLength)) return false;
  // The maker note may point past its own bytes, into what looks like another value.
  CMakerNoteArea note;
  int nNote = -1;
  if (FindModelMakerNote(exif, MakeOf(exif), note, nNote) && !(nIfd == kIfdExif && k == nNote) &&
      overlaps(note.dwStart, note.dwEnd - note.dwStart))
    return false;
  return true;
}

}  // namespace

bool CMyExif::SetTagValue(int nIfd, EXIFINFO entry, bool bAddIfMissing, const uint8_t* pData) {
  if (!IsIfdIndex(nIfd) || m_arrEntries[nIfd].empty()) return false;
  const std::vector<EXIFINFO>& table = m_arrEntries[nIfd];
  for (size_t k = 0; k < table.size(); ++k)
    if (table[k].wTag == entry.wTag) return SetEntry(nIfd, entry, pData, static_cast<int>(k));
  return bAddIfMissing && AddEntry(nIfd, entry, pData);
}

bool CMyExif::SetEntry(int nIfd, EXIFINFO entry, const uint8_t* pData, int k) {
  if (!m_bLoaded || !IsIfdIndex(nIfd) || k < 0 || k >= GetEntryCount(nIfd)) return false;
  EXIFINFO& old = m_arrEntries[nIfd][k];
  if (!MayTakeType(old.wType, entry.wType)) return false;
  size_t nSize;
  if (!OutOfLineSize(entry, pData, nSize)) return false;

  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  const uint32_t nRec = m_arrOffsets[nIfd][k];
  // A little-endian block takes a value of the same shape where it stands: the record
  // is rewritten, an out-of-line value of unchanged size overwritten in its area, and
  // nothing else of the block moves (so offsets inside a maker note stay valid). A
  // directory or value at an odd offset is not kept so: the rebuild below puts it on an
  // even one.
  if (!IsBigEndian() && nRec % 2 == 0 && rd.Has(nRec, 12) && IsPrivateArea(*this, nRec, 12, nIfd, k, true)) {
    const bool bOldInline = IsInlineValue(old.wType, old.dwCount);
    const uint64_t nOldSize = bOldInline ? 0 : static_cast<uint64_t>(UnitSize(old.wType)) * old.dwCount;
    if (bOldInline && nSize == 0) {
      old = entry;
      StoreRecord(&m_block[nRec], old);
      return true;
    }
    const uint32_t dwArea = rd.FieldU32(old.dwValue);
    if (nSize != 0 && nOldSize == nSize && dwArea % 2 == 0 && rd.Has(dwArea, nSize) &&
        IsPrivateArea(*this, dwArea, nSize, nIfd, k)) {
      old = entry;
      old.dwValue = dwArea;
      StoreRecord(&m_block[nRec], old);
      std::memcpy(&m_block[dwArea], pData, nSize);
      return true;
    }
  }
  // Otherwise the block is laid out afresh with the new value in place: a big-endian
  // block becomes little-endian, an old out-of-line value is dropped, a new one gets
  // an area of its own size.
  const EXIFINFO saved = old;
  old = entry;
  CSuppliedValue value{nIfd, k, pData, nSize};
  if (!RebuildExifBlock(*this, &value, 1)) {
    m_arrEntries[nIfd][k] = saved;
    return false;
  }
  return true;
}

bool CMyExif::AddEntry(int nIfd, EXIFINFO entry, const uint8_t* pData) {
  if (!m_bLoaded || !IsIfdIndex(nIfd)) return false;
  size_t nSize;
  if (!OutOfLineSize(entry, pData, nSize)) return false;
  std::vector<EXIFINFO>& table = m_arrEntries[nIfd];
  size_t k = 0;
  while (k < table.size() && table[k].wTag <= entry.wTag) ++k;
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(k), entry);
  m_arrOffsets[nIfd].push_back(0);  // the rebuild sets every offset
  CSuppliedValue value{nIfd, static_cast<int>(k), pData, nSize};
  if (!RebuildExifBlock(*this, &value, 1)) {
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(k));
    m_arrOffsets[nIfd].pop_back();
    return false;
  }
  return true;
}

bool CMyExif::AddGpsIfd() {
  if (!m_bLoaded || !m_arrEntries[kIfdGps].empty()) return false;
  std::vector<CNewEntry> entries;
  for (const CGpsDefault& d : kGpsDefaults) {
    CNewEntry e{d.wTag, d.wType, d.dwCount, {}};
    if (d.wType == kTypeRational) {
      for (uint32_t r = 0; r < d.dwCount; ++r) {
        AppendLE32(e.bytes, d.rationals[r][0]);
        AppendLE32(e.bytes, d.rationals[r][1]);
      }
    } else {
      e.bytes.assign(d.field, d.field + 4);
    }
    entries.push_back(std::move(e));
  }
  return ReplaceEntries(*this, kIfdGps, entries, {});
}

size_t CMyExif::GetMakerNote(std::vector<uint8_t>& out) const {
  out.clear();
  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  for (const EXIFINFO& e : m_arrEntries[kIfdExif]) {
    if (e.wTag != kTagMakerNote) continue;
    // Its count is its size in bytes, whatever its type says.
    uint32_t dwOffset = rd.FieldU32(e.dwValue);
    const uint8_t* p = (e.dwCount != 0 && dwOffset != 0) ? rd.Bytes(dwOffset, e.dwCount) : nullptr;
    if (p) out.assign(p, p + e.dwCount);
    return out.size();
  }
  return 0;
}

size_t CMyExif::GetThumbnail(std::vector<uint8_t>& out) const {
  out.clear();
  if (m_bTiff) return 0;
  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  uint32_t dwOffset = 0, dwLength = 0;
  for (const EXIFINFO& e : m_arrEntries[kIfd1]) {
    if (e.wTag == kTagThumbOffset) dwOffset = rd.FieldU32(e.dwValue);
    if (e.wTag == kTagThumbLength) dwLength = rd.FieldU32(e.dwValue);
  }
  const uint8_t* p = (dwOffset != 0 && dwLength != 0) ? rd.Bytes(dwOffset, dwLength) : nullptr;
  if (p) out.assign(p, p + dwLength);
  return out.size();
}
