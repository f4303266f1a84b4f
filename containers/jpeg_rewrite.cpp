// Putting a block back into its JPEG file, or taking the Exif segment out of it.
//
// JPEG as written: bytes before the Exif segment | FF E1 | block length + 8 (2, BE) |
// "Exif" 00 00 | block | bytes after the old segment. Without a block (Exif deleted):
// bytes before the segment | bytes after it.
//
// The bytes around the segment are streamed from the photo into the new file, so a
// rewrite holds only the block in memory, however large the picture. The photo is
// locked against other writers from the first read to the rename. Photos of the other
// container kinds go to their own rewriters (containers/container_rewrite.h) under the
// same lock and safe write.
#include <cerrno>
#include <sys/stat.h>

#include "containers/container_rewrite.h"
#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"

namespace {

// Where the old Exif segment lies: [nSeg, nEnd).
struct CSegmentSpan {
  uint64_t nSeg = 0;
  uint64_t nEnd = 0;
};

// False (errno EINVAL) when the file is no JPEG, has no Exif segment or a broken one.
bool FindSegmentSpan(const CMyFile& file, CSegmentSpan& span) {
  const int64_t nSeg = CMyExif::FindExifSegment(file);
  uint8_t len[2];
  if (nSeg < 0 || file.ReadAt(static_cast<uint64_t>(nSeg) + 2, len, 2) != 2) {
    errno = EINVAL;
    return false;
  }
  // A broken segment is none the loader would have read.
  span.nSeg = static_cast<uint64_t>(nSeg);
  span.nEnd = ExifSegmentEnd(span.nSeg, LoadBE16(len), file.GetLength());
  if (span.nEnd == 0) {
    errno = EINVAL;
    return false;
  }
  return true;
}

// Writes the photo `file` with its Exif segment replaced by pBlock (removed when
// pBlock is null) to strTarget.
bool WriteJpeg(const CMyFile& file, const CSegmentSpan& span, const std::vector<uint8_t>* pBlock,
               const std::string& strTarget) {
  const int fd = file.GetHandle();
  const uint64_t nSize = file.GetLength();
  CSafeWriter out;
  if (!out.Begin(strTarget, kSafeWriteSync)) return false;
  if (pBlock) {
    const uint16_t nLen = static_cast<uint16_t>(pBlock->size() + 8);
    const uint8_t head[8] = {static_cast<uint8_t>(nLen >> 8), static_cast<uint8_t>(nLen & 0xFF), 'E', 'x', 'i', 'f', 0, 0};
    if (!out.CopyFrom(fd, 0, span.nSeg + 2) || !out.Write(head, sizeof(head)) || !out.Write(pBlock->data(), pBlock->size()))
      return false;
  } else if (!out.CopyFrom(fd, 0, span.nSeg)) {
    return false;
  }
  return out.CopyFrom(fd, span.nEnd, nSize - span.nEnd) && out.Commit();
}

bool IsJpegFile(const CMyFile& file) {
  uint8_t head[2];
  return file.ReadAt(0, head, 2) == 2 && head[0] == kMarkerPrefix && head[1] == kMarkerSoi;
}

bool CheckBlockSize(const std::vector<uint8_t>& block) {
  if (block.size() <= kMaxJpegBlock) return true;
  errno = EFBIG;
  return false;
}

}  // namespace

bool CMyExif::SaveFile(const CMyFile& lockedFile) {
  if (!m_bLoaded || m_bTiff || !lockedFile.IsOpen()) {
    errno = EINVAL;
    return false;
  }
  if (!IsJpegFile(lockedFile)) return RewriteContainerPhoto(lockedFile, &m_block, m_strFilePath);
  CSegmentSpan span;
  return CheckBlockSize(m_block) && FindSegmentSpan(lockedFile, span) &&
         WriteJpeg(lockedFile, span, &m_block, m_strFilePath);
}

bool CMyExif::SaveFile() {
  if (!m_bLoaded || m_bTiff) {
    errno = EINVAL;
    return false;
  }
  CMyFile file;
  if (!file.OpenForRewrite(m_strFilePath)) return false;
  return SaveFile(file);
}

bool CMyExif::SaveFile(const std::string& strTarget) {
  if (!m_bLoaded || m_bTiff) {
    errno = EINVAL;
    return false;
  }
  if (!CheckBlockSize(m_block)) return false;
  CMyFile source;
  if (!source.Open(m_strFilePath, CMyFile::modeRead)) return false;
  // An existing target (another photo) is replaced as a whole, under its lock.
  CMyFile target;
  struct stat st;
  if (stat(strTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !target.OpenForRewrite(strTarget)) return false;
  if (!IsJpegFile(source)) {
    if (!RewriteContainerPhoto(source, &m_block, strTarget)) return false;
    m_strFilePath = strTarget;
    return true;
  }
  CSegmentSpan span;
  if (!FindSegmentSpan(source, span) || !WriteJpeg(source, span, &m_block, strTarget)) return false;
  m_strFilePath = strTarget;
  return true;
}

bool CMyExif::DeleteExif() {
  CMyFile file;
  if (!file.OpenForRewrite(m_strFilePath)) return false;
  if (!IsJpegFile(file)) return RewriteContainerPhoto(file, nullptr, m_strFilePath);
  // Nothing to take out of a JPEG without the segment.
  if (FindExifSegment(file) < 0) return true;
  // A segment that claims to run past the end would take the picture with it; one too
  // short for its own header is not what the loader calls an Exif segment.
  CSegmentSpan span;
  return FindSegmentSpan(file, span) && WriteJpeg(file, span, nullptr, m_strFilePath);
}
