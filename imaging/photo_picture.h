// The picture of a HEIF/AVIF, PNG, WebP or JPEG XL photo for the windows: decoded by
// the format's library, turned upright, reduced for the box it is shown in (the whole
// picture is decoded again only when a view needs it, as for a JPEG). Part of the
// picture library that the graphical module and the tests link, not the core.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/photo_kind.h"
#include "imaging/my_image.h"

// The kinds these loaders decode.
bool IsContainerPictureKind(PhotoKind kind);

// The Exif orientation still to apply to the decoded picture: a HEIF picture comes out
// turned by the container's own rotation and mirror and a JPEG XL one by its
// codestream's orientation, as the phones and the other viewers show them, so their
// Exif orientation is not applied a second time (1); others take nExif as it is.
unsigned PictureOrientation(PhotoKind kind, unsigned nExif);

// The sharp picture, reduced by the largest power of two (at most 8) that still covers
// a box of w × h (any box of 0 keeps it whole). False, image empty, when it cannot be
// decoded. Safe to call on a worker thread.
bool LoadPhotoPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                      int nBoxW, int nBoxH);

// A quick stand-in: the container's thumbnail item (HEIF), turned upright; the whole
// picture is decoded when a view needs it. False when the file has no thumbnail item.
bool LoadPhotoThumbnail(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation);

// The sharp picture of any photo the window shows off its own thread: a JPEG decoded
// reduced for the box (CMyImage::LoadJpeg, ended early when stop says so), the other
// kinds by LoadPhotoPicture. False, image empty, when it cannot be decoded or was
// stopped.
bool LoadSharpPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                      int nBoxW, int nBoxH, const std::function<bool()>& stop = {});

// A quick stand-in for the photo at strPath: a HEIF's thumbnail item, otherwise the
// Exif thumbnail (a JPEG in the 1st IFD, exifThumbnail; empty when there is none)
// turned by the Exif orientation, as the picture is. The image then stands in for the
// whole picture: a view that needs more, and the histogram, decode the photo itself.
// False, image empty, when there is neither.
bool LoadStandInPicture(CMyImage& image, const std::string& strPath, PhotoKind kind, unsigned nExifOrientation,
                        const std::vector<uint8_t>& exifThumbnail);

// How the window shows a photo it opens.
enum class FirstPicture {
  kSharpNow,          // decoded for the box on the window's thread (cheap: a small JPEG, TIFF)
  kStandInThenSharp,  // a thumbnail at once, the sharp picture from a worker
  kSharpLater,        // nothing until the worker's sharp picture
};
// JPEG files up to this size are decoded for the box at once: a reduced decode still
// reads every entropy-coded byte, about 15 ms per MB.
constexpr uint64_t kSharpNowMaxBytes = 1024 * 1024;
// The choice for a photo of nFileBytes, with or without a stand-in (a HEIF thumbnail
// item or an Exif thumbnail). The newer formats always go to the worker; TIFF is
// decoded by the toolkit at once.
FirstPicture ChooseFirstPicture(PhotoKind kind, uint64_t nFileBytes, bool bHaveStandIn);

class CMyExif;
// What the window shows the moment it opens the photo at strPath (whose Exif data is
// exif), into a box of w × h: the sharp picture of a small JPEG, or a big photo's
// stand-in (none when it has no thumbnail); returns the choice, which tells whether
// the worker is still to decode the sharp picture. A kSharpNow picture that libjpeg
// could not decode leaves the image empty.
FirstPicture LoadFirstPicture(CMyImage& image, const CMyExif& exif, const std::string& strPath,
                              unsigned nExifOrientation, int nBoxW, int nBoxH);
