/*
 * Reads a PNG in two libpng steps: the header gives the size, which is checked before the buffer
 * is allocated, and then the pixels are decoded into it.
 */
#include <png.h>

#include <cstring>

#include "platform/photo_decode.h"

bool DecodePngFile(const std::string& strPath, CJpegPixels& out) {
  out = CJpegPixels();
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, strPath.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The simplified reader keeps no limit of its own: a picture beyond 1 Gpx is not shown.
  const uint64_t nBytes = uint64_t(image.width) * 3 * image.height;
  // At three bytes a pixel, 3 << 30 bytes is 2^30 pixels; each side must also fit the int casts
  // below.
  if (image.width == 0 || image.height == 0 || image.width > 0x7FFFFFFF || image.height > 0x7FFFFFFF ||
      nBytes > (3ull << 30)) {
    png_image_free(&image);
    return false;
  }
  out.aBits.resize(static_cast<size_t>(nBytes));
  png_color black{0, 0, 0};
  // Row stride 0 means tightly packed rows, matching nBytes.
  if (!png_image_finish_read(&image, &black, out.aBits.data(), 0, nullptr)) {
    png_image_free(&image);
    out = CJpegPixels();
    return false;
  }
  out.nWidth = static_cast<int>(image.width);
  out.nHeight = static_cast<int>(image.height);
  out.nComponents = 3;
  return true;
}
