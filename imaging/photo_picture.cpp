#include "imaging/photo_picture.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/exif.h"
#include "platform/jpeg_decode.h"
#include "platform/photo_decode.h"

namespace {

bool DecodeWhole(const std::string& strPath, PhotoKind kind, unsigned nTurn, CMyImage& image) {
  CJpegPixels px;
  bool bOk = false;
  switch (kind) {
    case PhotoKind::kHeif: bOk = DecodeHeifFile(strPath, false, px); break;
    case PhotoKind::kPng: bOk = DecodePngFile(strPath, px); break;
    case PhotoKind::kWebp: bOk = DecodeWebpFile(strPath, px); break;
    case PhotoKind::kJxl: bOk = DecodeJxlFile(strPath, px); break;
    // Other kinds leave bOk false and so end in the failure branch with an empty image.
    default: break;
  }
  if (!bOk || !image.Create(px.nWidth, px.nHeight, px.nComponents * 8)) {
    image.Destroy();
    return false;
  }
  std::memcpy(image.GetBits(), px.aBits.data(), image.GetPitch() * image.GetHeight());
  px = CJpegPixels();  // the decode buffer goes before the turn makes its copy
  if (nTurn > 1) image.ApplyOrientation(nTurn);
  return true;
}

CMyImage::FullDecoder WholeDecoder(const std::string& strPath, PhotoKind kind, unsigned nTurn) {
  // Captures copies, since the image may call the decoder long after the caller's path string is
  // gone.
  return [strPath, kind, nTurn](CMyImage& full) { return DecodeWhole(strPath, kind, nTurn, full); };
}

}  // namespace

bool IsContainerPictureKind(PhotoKind kind) {
  return kind == PhotoKind::kHeif || kind == PhotoKind::kPng || kind == PhotoKind::kWebp || kind == PhotoKind::kJxl;
}

unsigned PictureOrientation(PhotoKind kind, unsigned nExif) {
  if (kind == PhotoKind::kHeif || kind == PhotoKind::kJxl) return 1;
  return nExif;
}

bool LoadPhotoPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                      int nBoxW, int nBoxH) {
  const unsigned nTurn = PictureOrientation(kind, nExifOrientation);
  if (!DecodeWhole(strPath, kind, nTurn, image)) return false;
  // Taken after the turn and before Reduce, so they are the upright full size. With a factor of 4,
  // a 4000 × 3000 picture shrinks to 1000 × 750 and still reports 4000 × 3000 as its whole size.
  const int W = image.GetWidth(), H = image.GetHeight();
  const int nFactor = ChooseJpegScale(W, H, nBoxW, nBoxH);
  if (nFactor > 1 && image.Reduce(nFactor)) image.SetFullSource(W, H, nFactor, strPath, WholeDecoder(strPath, kind, nTurn));
  return true;
}

bool LoadPhotoThumbnail(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation) {
  image.Destroy();
  if (kind != PhotoKind::kHeif) return false;
  CJpegPixels px;
  if (!DecodeHeifFile(strPath, true, px) || !image.Create(px.nWidth, px.nHeight, 24)) {
    image.Destroy();
    return false;
  }
  // The length comes from the 24-bit image, so px must hold three bytes per pixel.
  std::memcpy(image.GetBits(), px.aBits.data(), image.GetPitch() * image.GetHeight());
  const unsigned nTurn = PictureOrientation(kind, nExifOrientation);
  if (nTurn > 1) image.ApplyOrientation(nTurn);
  // The whole picture's size is not known before it is decoded: the thumbnail's own,
  // as a stand-in that every view replaces by the whole picture.
  image.SetFullSource(image.GetWidth(), image.GetHeight(), 2, strPath, WholeDecoder(strPath, kind, nTurn));
  return true;
}

bool LoadSharpPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                      int nBoxW, int nBoxH, const std::function<bool()>& stop) {
  // stop is not passed on here: a container picture is decoded to the end, and only the JPEG route
  // can be ended early.
  if (IsContainerPictureKind(kind)) return LoadPhotoPicture(image, strPath, kind, nExifOrientation, nBoxW, nBoxH);
  return image.LoadJpeg(strPath, nExifOrientation, nBoxW, nBoxH, stop);
}

bool LoadStandInPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                        const std::vector<uint8_t>& exifThumbnail) {
  // A HEIF without a usable thumbnail item falls through to its Exif thumbnail.
  if (kind == PhotoKind::kHeif && LoadPhotoThumbnail(image, strPath, kind, nExifOrientation)) return true;
  if (exifThumbnail.empty() || !image.LoadJpegBytes(exifThumbnail.data(), exifThumbnail.size(), nExifOrientation))
    return false;
  if (!IsContainerPictureKind(kind)) {
    if (image.StandInForJpeg(strPath, nExifOrientation)) return true;
    // The thumbnail is already loaded at this point; it is dropped so that false goes with an
    // empty image.
    image.Destroy();
    return false;
  }
  // As for a HEIF thumbnail item: the whole picture's size is known once it is decoded.
  image.SetFullSource(image.GetWidth(), image.GetHeight(), 2, strPath,
                      WholeDecoder(strPath, kind, PictureOrientation(kind, nExifOrientation)));
  return true;
}

FirstPicture ChooseFirstPicture(PhotoKind kind, uint64_t nFileBytes, bool bHaveStandIn) {
  // The limit itself still counts as small: a JPEG of 1048576 bytes is decoded at once, one of
  // 1048577 goes to the worker. Kinds that are neither JPEG nor container stay with kSharpNow
  // whatever their size.
  const bool bWorker = IsContainerPictureKind(kind) || (kind == PhotoKind::kJpeg && nFileBytes > kSharpNowMaxBytes);
  if (!bWorker) return FirstPicture::kSharpNow;
  return bHaveStandIn ? FirstPicture::kStandInThenSharp : FirstPicture::kSharpLater;
}

FirstPicture LoadFirstPicture(CMyImage& image, const CMyExif& exif, const std::string& strPath,
                              unsigned nExifOrientation, int nBoxW, int nBoxH) {
  image.Destroy();
  const PhotoKind kind = exif.GetKind();
  std::error_code ec;
  // On an error file_size returns the largest value, which would pass for a huge file; ec lets the
  // choice below use 0 instead, so an unreadable JPEG counts as small.
  const uint64_t nBytes = std::filesystem::file_size(strPath, ec);
  std::vector<uint8_t> thumb;
  exif.GetThumbnail(thumb);
  // A HEIF may hold a thumbnail item besides (or instead of) the Exif thumbnail.
  const FirstPicture first = ChooseFirstPicture(kind, ec ? 0 : nBytes, !thumb.empty() || kind == PhotoKind::kHeif);
  if (first == FirstPicture::kSharpNow)
    image.LoadJpeg(strPath, nExifOrientation, nBoxW, nBoxH);
  else if (first == FirstPicture::kStandInThenSharp)
    LoadStandInPicture(image, strPath, kind, nExifOrientation, thumb);
  // The plan is returned even when a load above failed. The image is then empty, but after
  // kStandInThenSharp the worker's sharp picture is still due.
  return first;
}
