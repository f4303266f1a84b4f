#include "containers/jpeg_exif.h"

#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"

// The Exif segment search: from offset 2, skip non-0xFF bytes one at a time; an APP1
// whose bytes 4..8 are "Exif\0" is the segment; SOS or DQT ends the search; any other
// marker is taken to carry a 16-bit length and is skipped by it. A run of
// kMaxNonMarkerRun bytes without a marker ends the search too: past the headers such
// a run is picture data or garbage, and scanning on would read a whole file that
// merely starts FF D8.
int64_t FindJpegExifSegment(CByteSource& src) {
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

bool ReadJpegExif(CByteSource& src, std::vector<uint8_t>& block) {
  const int64_t seg = FindJpegExifSegment(src);
  if (seg < 0) return false;
  uint8_t len[2];
  if (!src.Get(static_cast<uint64_t>(seg) + 2, 2, len)) return false;
  uint32_t nLen = LoadBE16(len);
  if (ExifSegmentEnd(static_cast<uint64_t>(seg), nLen, src.Size()) == 0) return false;
  block.assign(nLen - 8, 0);
  if (src.Read(static_cast<uint64_t>(seg) + 10, block.size(), block.data()) != block.size()) return false;
  return true;
}

int64_t CMyExif::FindExifSegment(const CMyFile& file) {
  uint8_t head[2];
  if (file.ReadAt(0, head, 2) != 2 || head[0] != kMarkerPrefix || head[1] != kMarkerSoi) return -1;
  CFileSource src(file);
  return FindJpegExifSegment(src);
}

int64_t CMyExif::FindExifSegment(const uint8_t* pData, size_t nSize) {
  if (nSize < 2 || pData[0] != kMarkerPrefix || pData[1] != kMarkerSoi) return -1;
  CMemorySource src(pData, nSize);
  return FindJpegExifSegment(src);
}
