/*
 * Tells the kind of a photo from its first bytes, has that container's reader fetch the Exif
 * block, and hands the block to CMyExif. The three load methods differ only in where the bytes
 * come from: a path is opened and passed on as a file, and file and memory each become a
 * CByteSource for LoadFromSource. From there on the code is the same for both.
 */
#include "containers/photo_exif.h"

#include <algorithm>
#include <cstring>

#include "containers/heif_layout.h"
#include "containers/jpeg_exif.h"
#include "containers/jxl_layout.h"
#include "containers/png_layout.h"
#include "containers/tiff_exif.h"
#include "containers/webp_layout.h"
#include "engine/exif.h"
#include "platform/file_io.h"

PhotoKind SniffPhotoKind(CByteSource& src) {
  uint8_t head[64] = {};
  // Files shorter than 64 bytes are read whole. Each test below checks n first, so the zeros that
  // fill the rest of head are not taken for file data.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof(head), src.Size()));
  if (!src.Get(0, n, head)) return PhotoKind::kUnknown;
  if (n >= 2 && head[0] == kMarkerPrefix && head[1] == kMarkerSoi) return PhotoKind::kJpeg;
  if (n >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0)) return PhotoKind::kTiff;
  if (n >= 8 && std::memcmp(head, kPngSignature, 8) == 0) return PhotoKind::kPng;
  // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped.
  if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) return PhotoKind::kWebp;
  if (IsJxlStart(head, n)) return PhotoKind::kJxl;
  if (IsHeifStart(head, n)) return PhotoKind::kHeif;
  return PhotoKind::kUnknown;
}

ExifLoad ReadPhotoExif(CByteSource& src, PhotoKind& kind, std::vector<uint8_t>& block) {
  kind = SniffPhotoKind(src);
  bool bFound = false;
  switch (kind) {
    case PhotoKind::kJpeg:
      bFound = ReadJpegExif(src, block);
      break;
    case PhotoKind::kTiff:
      ReadTiffBlock(src, block);
      // A TIFF counts as loaded whatever the reader leaves in block, so kNoExif is not returned
      // for this kind.
      bFound = true;
      break;
    case PhotoKind::kHeif: {
      CHeifLayout layout;
      bFound = ParseHeifLayout(src, layout) == HeifParse::kOk && ReadHeifExif(src, layout, block);
      break;
    }
    case PhotoKind::kPng: {
      CPngLayout layout;
      bFound = ParsePngLayout(src, layout) && ReadPngExif(src, layout, block);
      break;
    }
    case PhotoKind::kWebp: {
      CWebpLayout layout;
      bFound = ParseWebpLayout(src, layout) && ReadWebpExif(src, layout, block);
      break;
    }
    case PhotoKind::kJxl: {
      CJxlLayout layout;
      bFound = ParseJxlLayout(src, layout) && ReadJxlExif(src, layout, block);
      break;
    }
    default:
      return ExifLoad::kNotPhoto;
  }
  return bFound ? ExifLoad::kLoaded : ExifLoad::kNoExif;
}

namespace {

ExifLoad LoadFromSource(CMyExif& exif, CByteSource& src, const std::string& strPath) {
  // The renderer's side-effect members describe the file last rendered; a new load
  // must not inherit the previous file's orientation or position, even when it fails.
  exif.m_nOrientation = 0;
  exif.m_strLatitude.clear();
  exif.m_strLongitude.clear();
  PhotoKind kind;
  std::vector<uint8_t> block;
  const ExifLoad r = ReadPhotoExif(src, kind, block);
  // For a file of no known kind, the kind and block members keep what they held.
  if (r == ExifLoad::kNotPhoto) return r;
  if (r != ExifLoad::kLoaded) {
    // The kind is recorded even without a block. TIFF does not get here, as it always reports
    // kLoaded, so m_bTiff becomes false.
    exif.m_kind = kind;
    exif.m_bTiff = kind == PhotoKind::kTiff;
    return r;
  }
  // The block is moved, not copied, as it can be large; the local one must not be used afterwards.
  exif.LoadBlock(std::move(block), kind, strPath);
  return ExifLoad::kLoaded;
}

}  // namespace

ExifLoad CMyExif::LoadFile(CMyFile* pFile) {
  if (!pFile || !pFile->IsOpen()) {
    m_nOrientation = 0;
    return ExifLoad::kNotPhoto;
  }
  CFileSource src(*pFile);
  return LoadFromSource(*this, src, pFile->GetFilePath());
}

ExifLoad CMyExif::LoadFile(const std::string& strPath) {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return ExifLoad::kNotPhoto;
  return LoadFile(&file);
}

ExifLoad CMyExif::LoadBuffer(const uint8_t* pData, size_t nSize, const std::string& strPath) {
  CMemorySource src(pData, nSize);
  return LoadFromSource(*this, src, strPath);
}
