// Pictures of the newer photo formats decoded by their Debian libraries: HEIF and
// AVIF with libheif (its decoder plugins), WebP with libwebp, JPEG XL with libjxl.
// Each gives the picture as a photo viewer shows it: libheif applies the container's
// rotation, mirror and crop, libjxl the codestream's orientation (so the Exif
// orientation must not be applied again to those two); a WebP picture is as stored.
// These live outside the core library, in the graphical module and the tests, so that
// the command-line jobs never load the codecs.
#pragma once

#include <string>

#include "platform/jpeg_decode.h"

// The primary picture, or with bThumbnail its first thumbnail item (false when it has
// none). Red, green, blue (alpha dropped).
bool DecodeHeifFile(const std::string& strPath, bool bThumbnail, CJpegPixels& out);
// The still picture (the first frame is not taken from an animation: false).
bool DecodeWebpFile(const std::string& strPath, CJpegPixels& out);
// Grey pictures stay one byte a pixel, others become red, green, blue.
bool DecodeJxlFile(const std::string& strPath, CJpegPixels& out);
// PNG through libpng's simplified reader: red, green, blue (alpha composed on black).
bool DecodePngFile(const std::string& strPath, CJpegPixels& out);
