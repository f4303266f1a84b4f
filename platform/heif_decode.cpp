/*
 * Decodes the primary image of a HEIF file, or its first listed thumbnail, into packed 8-bit RGB
 * rows. DecodeHeifFile opens the file and picks the image handle; Decode turns that handle into
 * pixels. The output is emptied first and filled only once the checks have passed, so it stays
 * empty on failure.
 */
#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "platform/photo_decode.h"

namespace {

struct CHeifFree {
  void operator()(heif_context* p) const { heif_context_free(p); }
  void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
  void operator()(heif_image* p) const { heif_image_release(p); }
};

bool Decode(heif_image_handle* handle, CJpegPixels& out) {
  heif_image* raw = nullptr;
  if (heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code != heif_error_Ok)
    return false;
  std::unique_ptr<heif_image, CHeifFree> img(raw);
  const int w = heif_image_get_width(raw, heif_channel_interleaved);
  const int h = heif_image_get_height(raw, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* p = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
  // The copy below reads 3 * w bytes from each row, so a shorter stride would run past the row's
  // end.
  if (!p || w <= 0 || h <= 0 || stride < 3 * w) return false;
  out.nWidth = w;
  out.nHeight = h;
  out.nComponents = 3;
  out.aBits.resize(static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
  // libheif may pad its rows and CJpegPixels has no padding: with w = 1001 and a stride of 3008,
  // 3003 bytes are copied and 5 skipped.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.aBits.data() + static_cast<size_t>(y) * 3 * w, p + static_cast<size_t>(y) * stride, 3 * static_cast<size_t>(w));
  return true;
}

}  // namespace

bool DecodeHeifFile(const std::string& strPath, bool bThumbnail, CJpegPixels& out) {
  out = CJpegPixels();
  std::unique_ptr<heif_context, CHeifFree> ctx(heif_context_alloc());
  if (!ctx || heif_context_read_from_file(ctx.get(), strPath.c_str(), nullptr).code != heif_error_Ok) return false;
  heif_image_handle* raw = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &raw).code != heif_error_Ok) return false;
  std::unique_ptr<heif_image_handle, CHeifFree> primary(raw);
  if (!bThumbnail) return Decode(primary.get(), out);
  heif_item_id id = 0;
  // An image without a thumbnail fails here; the primary is not decoded in its place.
  if (heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), &id, 1) < 1) return false;
  heif_image_handle* thumb = nullptr;
  if (heif_image_handle_get_thumbnail(primary.get(), id, &thumb).code != heif_error_Ok) return false;
  std::unique_ptr<heif_image_handle, CHeifFree> hold(thumb);
  return Decode(thumb, out);
}
