// The picture of a HEIF/AVIF, PNG, WebP or JPEG XL photo for the windows: decoded by
// the format's library, turned upright, reduced for the box it is shown in (the whole
// picture is decoded again only when a view needs it, as for a JPEG). Part of the
// picture library that the graphical module and the tests link, not the core.
#pragma once

#include <string>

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
