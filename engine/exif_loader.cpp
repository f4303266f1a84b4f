// Reading a JPEG or TIFF file into the model.
#include <algorithm>
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"

namespace {

// Bytes of the file, fetched on demand through a small window so that a JPEG costs
// a read or two of its first segments, never the image data.
class CFileSource {
 public:
  explicit CFileSource(const CMyFile& file) : m_file(file), m_nSize(file.GetLength()) {}
  uint64_t Size() const { return m_nSize; }
  // Copies n bytes at off into out; false when they are not all in the file.
  bool Get(uint64_t off, size_t n, uint8_t* out) {
    if (off > m_nSize || n > m_nSize - off) return false;
    if (off < m_nWinStart || off + n > m_nWinStart + m_window.size()) {
      size_t nWant = std::max<size_t>(n, kWindow);
      m_window.resize(nWant);
      size_t got = m_file.ReadAt(off, m_window.data(), nWant);
      m_window.resize(got);
      m_nWinStart = off;
      if (got < n) return false;
    }
    if (n) std::memcpy(out, m_window.data() + (off - m_nWinStart), n);
    return true;
  }
  // Reads n bytes at off into out (for the block itself): the part the window already
  // holds is copied from it, only the rest is read from the file.
  size_t Read(uint64_t off, size_t n, uint8_t* out) {
    if (n == 0) return 0;
    size_t nCopied = 0;
    if (off >= m_nWinStart && off < m_nWinStart + m_window.size()) {
      nCopied = std::min<uint64_t>(n, m_nWinStart + m_window.size() - off);
      std::memcpy(out, m_window.data() + (off - m_nWinStart), nCopied);
    }
    if (nCopied == n) return n;
    return nCopied + m_file.ReadAt(off + nCopied, out + nCopied, n - nCopied);
  }

 private:
  static constexpr size_t kWindow = 4096;
  const CMyFile& m_file;
  uint64_t m_nSize;
  uint64_t m_nWinStart = 0;
  std::vector<uint8_t> m_window;
};

class CMemorySource {
 public:
  CMemorySource(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  uint64_t Size() const { return m_n; }
  bool Get(uint64_t off, size_t n, uint8_t* out) {
    if (off > m_n || n > m_n - off) return false;
    if (n) std::memcpy(out, m_p + off, n);
    return true;
  }
  size_t Read(uint64_t off, size_t n, uint8_t* out) {
    if (off >= m_n || n == 0) return 0;
    size_t got = std::min<uint64_t>(n, m_n - off);
    std::memcpy(out, m_p + off, got);
    return got;
  }

 private:
  const uint8_t* m_p;
  size_t m_n;
};

// The Exif segment search: from offset 2, skip non-0xFF bytes one at a time; an APP1
// whose bytes 4..8 are "Exif\0" is the segment; SOS or DQT ends the search; any other
// marker is taken to carry a 16-bit length and is skipped by it. A run of
// kMaxNonMarkerRun bytes without a marker ends the search too: past the headers such
// a run is picture data or garbage, and scanning on would read a whole file that
// merely starts FF D8.
template <typename Src>
int64_t FindExifSegmentIn(Src& src) {
  uint64_t off = 2;
  uint64_t nRun = 0;
  const uint64_t n = src.Size();
  while (off < n) {
    uint8_t b;
    if (!src.Get(off, 1, &b)) break;
    if (b != kMarkerPrefix) {
      if (++nRun >= kMaxNonMarkerRun) break;
      ++off;
      continue;
    }
    nRun = 0;
    uint8_t m;
    if (!src.Get(off + 1, 1, &m)) break;
    if (m == kMarkerApp1) {
      uint8_t id[5];
      if (src.Get(off + 4, 5, id) && std::memcmp(id, "Exif\0", 5) == 0) return static_cast<int64_t>(off);
    }
    if (m == kMarkerSos || m == kMarkerDqt) break;
    uint8_t len[2];
    if (!src.Get(off + 2, 2, len)) break;
    off += LoadBE16(len) + 2u;
  }
  return -1;
}

template <typename Src>
int LoadFrom(CMyExif& exif, Src& src, std::vector<uint8_t>& block, bool& bTiff) {
  uint8_t head[4] = {0, 0, 0, 0};
  const uint64_t n = src.Size();
  src.Get(0, std::min<uint64_t>(4, n), head);
  bool bJpeg = n >= 2 && head[0] == kMarkerPrefix && head[1] == kMarkerSoi;
  bool bTiffFile = n >= 4 && ((std::memcmp(head, "II*\0", 4) == 0) || (std::memcmp(head, "MM\0*", 4) == 0));
  if (!bJpeg && !bTiffFile) return 1;
  bTiff = bTiffFile;
  if (bTiffFile) {
    // The whole file (real TIFFs keep their IFDs after the image data), at least
    // 4096 bytes zero-filled past a shorter file's end, at most 64 MiB.
    uint64_t nTake = std::min<uint64_t>(n, kMaxTiffBlock);
    block.assign(std::max<uint64_t>(nTake, kMinTiffBlock), 0);
    src.Read(0, static_cast<size_t>(nTake), block.data());
    return 0;
  }
  int64_t seg = FindExifSegmentIn(src);
  if (seg < 0) return 2;
  uint8_t len[2];
  if (!src.Get(static_cast<uint64_t>(seg) + 2, 2, len)) return 2;
  uint32_t nLen = LoadBE16(len);
  if (ExifSegmentEnd(static_cast<uint64_t>(seg), nLen, n) == 0) return 2;
  block.assign(nLen - 8, 0);
  if (src.Read(static_cast<uint64_t>(seg) + 10, block.size(), block.data()) != block.size()) return 2;
  return 0;
}

}  // namespace

int64_t CMyExif::FindExifSegment(const CMyFile& file) {
  uint8_t head[2];
  if (file.ReadAt(0, head, 2) != 2 || head[0] != kMarkerPrefix || head[1] != kMarkerSoi) return -1;
  CFileSource src(file);
  return FindExifSegmentIn(src);
}

int64_t CMyExif::FindExifSegment(const uint8_t* pData, size_t nSize) {
  if (nSize < 2 || pData[0] != kMarkerPrefix || pData[1] != kMarkerSoi) return -1;
  CMemorySource src(pData, nSize);
  return FindExifSegmentIn(src);
}

template <typename Src>
int CMyExif::LoadFromSource(Src& src, const std::string& strPath) {
  // The renderer's side-effect members describe the file last rendered; a new load
  // must not inherit the previous file's orientation or position.
  m_nOrientation = 0;
  m_strLatitude.clear();
  m_strLongitude.clear();
  std::vector<uint8_t> block;
  bool bTiff = m_bTiff;
  int r = LoadFrom(*this, src, block, bTiff);
  if (r == 1) return 1;
  m_bTiff = bTiff;
  if (r != 0) return r;
  m_block = std::move(block);
  m_bLoaded = true;
  m_strFilePath = strPath;
  ParseDirectories();
  return 0;
}

int CMyExif::LoadFile(CMyFile* pFile) {
  if (!pFile || !pFile->IsOpen()) {
    m_nOrientation = 0;
    return 1;
  }
  CFileSource src(*pFile);
  return LoadFromSource(src, pFile->GetFilePath());
}

int CMyExif::LoadFile(const std::string& strPath) {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return 1;
  return LoadFile(&file);
}

int CMyExif::LoadBuffer(const uint8_t* pData, size_t nSize, const std::string& strPath) {
  CMemorySource src(pData, nSize);
  return LoadFromSource(src, strPath);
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
