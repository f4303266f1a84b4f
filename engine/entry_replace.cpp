/*
 * Edits the entry tables of a loaded model in memory, then has the block rebuilt once from them,
 * putting the tables back if that fails. New value bytes reach the rebuild as pointers paired with
 * table positions, so positions are collected only after the target table has its final shape. The
 * lookup functions go the other way and return bytes straight from the block, in its byte order,
 * whereas the builders produce little-endian units.
 */
#include "engine/entry_replace.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif_rebuild.h"

bool ReplaceEntries(CMyExif& exif, int nIfd, std::span<const CNewEntry> entries, std::span<const uint16_t> remove) {
  if (!exif.m_bLoaded || nIfd < 0 || nIfd >= kIfdCount) return false;
  // Both tables are copied before the first edit, since a new GPS directory also changes the 0th
  // IFD.
  const std::vector<EXIFINFO> savedTable = exif.m_arrEntries[nIfd];
  const std::vector<uint32_t> savedOffsets = exif.m_arrOffsets[nIfd];
  const std::vector<EXIFINFO> savedIfd0 = exif.m_arrEntries[kIfd0];
  const std::vector<uint32_t> savedOffsets0 = exif.m_arrOffsets[kIfd0];
  // Taken before the removals: a table that merely becomes empty below does not count as a new
  // directory.
  const bool bWasEmpty = savedTable.empty();

  std::vector<EXIFINFO>& table = exif.m_arrEntries[nIfd];
  std::vector<uint32_t>& offsets = exif.m_arrOffsets[nIfd];
  // Runs backwards so that an erase does not shift positions still to be visited. Both arrays lose
  // the same index, which keeps them parallel.
  for (size_t k = table.size(); k-- > 0;) {
    if (std::find(remove.begin(), remove.end(), table[k].wTag) == remove.end()) continue;
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(k));
    offsets.erase(offsets.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (const CNewEntry& n : entries) {
    EXIFINFO e{n.wTag, n.wType, n.dwCount, 0};
    if (IsInlineValue(n.wType, n.dwCount)) std::memcpy(&e.dwValue, n.bytes.data(), std::min<size_t>(4, n.bytes.size()));
    auto it = std::find_if(table.begin(), table.end(), [&](const EXIFINFO& x) { return x.wTag == n.wTag; });
    // Only the first entry with the tag is overwritten, in its old place; later duplicates stay.
    if (it != table.end()) {
      *it = e;
      continue;
    }
    size_t k = 0;
    while (k < table.size() && table[k].wTag <= n.wTag) ++k;
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(k), e);
    offsets.push_back(0);  // the rebuild sets every offset
  }
  // A separate pass, because each insertion above can shift entries placed earlier. The pointers
  // refer to the caller's bytes, which must stay alive until the rebuild returns; inline values
  // already sit in dwValue.
  std::vector<CSuppliedValue> values;
  for (const CNewEntry& n : entries) {
    for (size_t k = 0; k < table.size(); ++k) {
      if (table[k].wTag != n.wTag) continue;
      const bool bInline = IsInlineValue(n.wType, n.dwCount);
      values.push_back({nIfd, static_cast<int>(k), bInline ? nullptr : n.bytes.data(), bInline ? 0 : n.bytes.size()});
      break;
    }
  }
  // A directory that did not exist needs its pointer in the 0th IFD: a stale one
  // (pointing at no entries) is reused rather than doubled; the rebuild fills it in.
  if (bWasEmpty && nIfd == kIfdGps && !table.empty()) {
    const EXIFINFO pointer{kTagGpsIfd, kTypeLong, 1, 0};
    std::vector<EXIFINFO>& ifd0 = exif.m_arrEntries[kIfd0];
    size_t k = 0;
    while (k < ifd0.size() && ifd0[k].wTag != kTagGpsIfd) ++k;
    if (k < ifd0.size()) {
      ifd0[k] = pointer;
    } else {
      // The search above ran to the end, so start again to find the place in tag order.
      k = 0;
      while (k < ifd0.size() && ifd0[k].wTag <= kTagGpsIfd) ++k;
      ifd0.insert(ifd0.begin() + static_cast<std::ptrdiff_t>(k), pointer);
      exif.m_arrOffsets[kIfd0].push_back(0);
    }
    // The table edited earlier is the GPS one here, so inserting into the 0th IFD leaves the
    // recorded positions valid.
    values.push_back({kIfd0, static_cast<int>(k), nullptr, 0});
  }
  if (!RebuildExifBlock(exif, values.data(), values.size())) {
    exif.m_arrEntries[nIfd] = savedTable;
    exif.m_arrOffsets[nIfd] = savedOffsets;
    exif.m_arrEntries[kIfd0] = savedIfd0;
    exif.m_arrOffsets[kIfd0] = savedOffsets0;
    return false;
  }
  return true;
}

const uint8_t* FindEntryBytes(const CMyExif& exif, int nIfd, uint16_t wTag, EXIFINFO& entry, uint32_t& nSize) {
  if (nIfd < 0 || nIfd >= kIfdCount) return nullptr;
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), exif.IsBigEndian());
  for (const EXIFINFO& e : exif.m_arrEntries[nIfd]) {
    if (e.wTag != wTag) continue;
    // Multiplied in 64 bits: 0x40000000 units of 4 bytes would wrap to 0 in 32 bits and pass as an
    // empty value.
    const uint64_t n = static_cast<uint64_t>(UnitSize(e.wType)) * e.dwCount;
    if (n > UINT32_MAX) return nullptr;
    // Filled in before the bounds check, so a caller must test the returned pointer, not these
    // outputs.
    entry = e;
    nSize = static_cast<uint32_t>(n);
    // The value field follows tag (2), type (2) and count (4), hence the 8. As e is a reference
    // into the table, its address gives the index of its record offset.
    if (IsInlineValue(e.wType, e.dwCount)) {
      // The field's bytes as they lie in its record.
      for (size_t k = 0; k < exif.m_arrEntries[nIfd].size(); ++k)
        if (&exif.m_arrEntries[nIfd][k] == &e) return rd.Bytes(uint64_t(exif.m_arrOffsets[nIfd][k]) + 8, nSize);
      return nullptr;
    }
    // The field holds an offset in block order: big-endian bytes 00 00 01 00 load as 0x00010000
    // and are swapped to 256.
    return rd.Bytes(rd.FieldU32(e.dwValue), nSize);
  }
  return nullptr;
}

std::string FindEntryText(const CMyExif& exif, int nIfd, uint16_t wTag) {
  EXIFINFO e;
  uint32_t n = 0;
  const uint8_t* p = FindEntryBytes(exif, nIfd, wTag, e, n);
  if (!p || UnitSize(e.wType) != 1) return "";
  // The search is limited to n bytes; a text without a zero byte is returned whole.
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(p, 0, n));
  return std::string(reinterpret_cast<const char*>(p), end ? static_cast<size_t>(end - p) : n);
}

CNewEntry AsciiEntry(uint16_t wTag, const std::string& strText) {
  CNewEntry e{wTag, kTypeAscii, static_cast<uint32_t>(strText.size() + 1), {}};
  e.bytes.assign(strText.begin(), strText.end());
  e.bytes.push_back(0);
  return e;
}

CNewEntry ByteEntry(uint16_t wTag, std::span<const uint8_t> values) {
  return {wTag, kTypeByte, static_cast<uint32_t>(values.size()), {values.begin(), values.end()}};
}

CNewEntry RationalEntry(uint16_t wTag, std::span<const uint32_t> numDen) {
  // Counts pairs, so numDen must have an even length: six numbers make 3 rationals in 24 bytes.
  CNewEntry e{wTag, kTypeRational, static_cast<uint32_t>(numDen.size() / 2), {}};
  for (uint32_t v : numDen) AppendLE32(e.bytes, v);
  return e;
}
