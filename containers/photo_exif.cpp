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
  const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof(head), src.Size()));
  if (!src.Get(0, n, head)) return PhotoKind::kUnknown;
  if (n >= 2 && head[0] == kMarkerPrefix && head[1] == kMarkerSoi) return PhotoKind::kJpeg;
  if (n >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0)) return PhotoKind::kTiff;
  if (n >= 8 && std::memcmp(head, kPngSignature, 8) == 0) return PhotoKind::kPng;
  if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) return PhotoKind::kWebp;
  if (IsJxlStart(head, n)) return PhotoKind::kJxl;
  if (IsHeifStart(head, n)) return PhotoKind::kHeif;
  return PhotoKind::kUnknown;
}

int ReadPhotoExif(CByteSource& src, PhotoKind& kind, std::vector<uint8_t>& block) {
  kind = SniffPhotoKind(src);
  switch (kind) {
    case PhotoKind::kJpeg:
      return ReadJpegExif(src, block);
    case PhotoKind::kTiff:
      ReadTiffBlock(src, block);
      return 0;
    case PhotoKind::kHeif: {
      CHeifLayout layout;
      return ParseHeifLayout(src, layout) == HeifParse::kOk ? ReadHeifExif(src, layout, block) : 2;
    }
    case PhotoKind::kPng: {
      CPngLayout layout;
      return ParsePngLayout(src, layout) ? ReadPngExif(src, layout, block) : 2;
    }
    case PhotoKind::kWebp: {
      CWebpLayout layout;
      return ParseWebpLayout(src, layout) ? ReadWebpExif(src, layout, block) : 2;
    }
    case PhotoKind::kJxl: {
      CJxlLayout layout;
      return ParseJxlLayout(src, layout) ? ReadJxlExif(src, layout, block) : 2;
    }
    default:
      return 1;
  }
}

namespace {

int LoadFromSource(CMyExif& exif, CByteSource& src, const std::string& strPath) {
  // The renderer's side-effect members describe the file last rendered; a new load
  // must not inherit the previous file's orientation or position, even when it fails.
  exif.m_nOrientation = 0;
  exif.m_strLatitude.clear();
  exif.m_strLongitude.clear();
  PhotoKind kind;
  std::vector<uint8_t> block;
  const int r = ReadPhotoExif(src, kind, block);
  if (r == 1) return 1;
  if (r != 0) {
    exif.m_kind = kind;
    exif.m_bTiff = kind == PhotoKind::kTiff;
    return r;
  }
  return exif.LoadBlock(std::move(block), kind, strPath);
}

}  // namespace

int CMyExif::LoadFile(CMyFile* pFile) {
  if (!pFile || !pFile->IsOpen()) {
    m_nOrientation = 0;
    return 1;
  }
  CFileSource src(*pFile);
  return LoadFromSource(*this, src, pFile->GetFilePath());
}

int CMyExif::LoadFile(const std::string& strPath) {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return 1;
  return LoadFile(&file);
}

int CMyExif::LoadBuffer(const uint8_t* pData, size_t nSize, const std::string& strPath) {
  CMemorySource src(pData, nSize);
  return LoadFromSource(*this, src, strPath);
}
