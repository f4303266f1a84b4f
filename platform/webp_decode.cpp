/*
 * Decodes a still WebP file, read whole into memory, into packed RGB pixels; when it returns
 * false, out is left empty.
 */
#include <webp/decode.h>

#include <cstring>

#include "platform/file_io.h"
#include "platform/photo_decode.h"

namespace {
// A WebP file is decoded from memory; larger ones are not pictures we show.
constexpr uint64_t kMaxWebpFile = 256u << 20;
}  // namespace

bool DecodeWebpFile(const std::string& strPath, CJpegPixels& out) {
  out = CJpegPixels();
  std::string data;
  if (!ReadWholeFile(strPath, data, kMaxWebpFile)) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(p, data.size(), &features) != VP8_STATUS_OK || features.has_animation) return false;
  int w = 0, h = 0;
  uint8_t* rgb = WebPDecodeRGB(p, data.size(), &w, &h);
  if (!rgb) return false;
  out.nWidth = w;
  out.nHeight = h;
  out.nComponents = 3;
  // Rows follow each other without padding, 3 bytes a pixel. Widening w first keeps the product
  // out of int range. The pixels are copied because the buffer belongs to libwebp and goes back
  // through WebPFree.
  out.aBits.assign(rgb, rgb + static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
  WebPFree(rgb);
  return true;
}
