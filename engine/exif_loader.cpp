// Parsing a loaded Exif block into the model's five directory tables.
#include <algorithm>
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif.h"

void CMyExif::LoadBlock(std::vector<uint8_t> block, PhotoKind kind, const std::string& strPath) {
  // The renderer's side-effect members describe the file last rendered; a new load
  // must not inherit the previous file's orientation, position or directories.
  m_nOrientation = 0;
  m_strLatitude.clear();
  m_strLongitude.clear();
  for (int i = 0; i < kIfdCount; ++i) {
    m_arrOffsets[i].clear();
    m_arrEntries[i].clear();
  }
  m_kind = kind;
  m_bTiff = kind == PhotoKind::kTiff;
  m_block = std::move(block);
  m_bLoaded = true;
  m_strFilePath = strPath;
  ParseDirectories();
}

void CMyExif::Clear() {
  m_block.clear();
  m_block.shrink_to_fit();
  m_bLoaded = false;
  m_strFilePath.clear();
  for (int i = 0; i < kIfdCount; ++i) {
    m_arrOffsets[i].clear();
    m_arrEntries[i].clear();
  }
}

// Reads the directory at dwOffset into table nIfd. A directory whose records run past
// the end of the block stops at the last whole record inside it. Returns nothing; the
// caller reads the link after it itself.
void CMyExif::ReadDirectory(uint32_t dwOffset, int nIfd) {
  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  uint16_t nCount;
  if (!rd.U16(dwOffset, nCount) || nCount == 0) return;
  // The count was read, so dwOffset + 2 lies inside the block.
  uint64_t nAvail = (rd.Size() - (static_cast<uint64_t>(dwOffset) + 2)) / 12;
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(nCount, nAvail));
  m_arrEntries[nIfd].resize(n);
  m_arrOffsets[nIfd].resize(n);
  const bool be = rd.IsBigEndian();
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t pos = dwOffset + 2 + 12 * k;
    const uint8_t* p = rd.Bytes(pos, 12);
    EXIFINFO& e = m_arrEntries[nIfd][k];
    e.wTag = be ? LoadBE16(p) : LoadLE16(p);
    e.wType = be ? LoadBE16(p + 2) : LoadLE16(p + 2);
    e.dwCount = be ? LoadBE32(p + 4) : LoadLE32(p + 4);
    std::memcpy(&e.dwValue, p + 8, 4);
    m_arrOffsets[nIfd][k] = pos;
  }
}

void CMyExif::ParseDirectories() {
  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  uint32_t dwIfd0;
  if (!rd.U32(4, dwIfd0) || dwIfd0 == 0) return;
  ReadDirectory(dwIfd0, kIfd0);

  // The last entry of each pointer tag wins; its type is not looked at.
  uint32_t dwExif = 0, dwGps = 0, dwInterop = 0;
  for (const EXIFINFO& e : m_arrEntries[kIfd0]) {
    if (e.wTag == kTagExifIfd) dwExif = rd.FieldU32(e.dwValue);
    if (e.wTag == kTagGpsIfd) dwGps = rd.FieldU32(e.dwValue);
  }
  uint16_t nCount = 0;
  uint32_t dwNext = 0;
  if (rd.U16(dwIfd0, nCount)) rd.U32(static_cast<uint64_t>(dwIfd0) + 2 + 12ull * nCount, dwNext);

  if (dwExif != 0) {
    ReadDirectory(dwExif, kIfdExif);
    for (const EXIFINFO& e : m_arrEntries[kIfdExif])
      if (e.wTag == kTagInteropIfd) dwInterop = rd.FieldU32(e.dwValue);
  }
  if (dwNext != 0) ReadDirectory(dwNext, kIfd1);
  if (dwInterop != 0) ReadDirectory(dwInterop, kIfdInterop);
  if (dwGps != 0) ReadDirectory(dwGps, kIfdGps);
}
