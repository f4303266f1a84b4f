/*
 * Decodes the first frame of a JPEG XL file into packed 8-bit grey or RGB rows. The whole file is
 * read into memory, then a loop answers the decoder's events: the basic info sets the size and
 * channel count, the buffer request allocates the pixels, and the full image ends the decode.
 */
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/file_io.h"
#include "platform/photo_decode.h"

namespace {

// 256 MiB, the limit handed to ReadWholeFile.
constexpr uint64_t kMaxJxlFile = 256u << 20;

struct CJxlFree {
  void operator()(JxlDecoder* p) const { JxlDecoderDestroy(p); }
};
struct CRunnerFree {
  void operator()(void* p) const { JxlThreadParallelRunnerDestroy(p); }
};

}  // namespace

bool DecodeJxlFile(const std::string& strPath, CJpegPixels& out) {
  out = CJpegPixels();
  std::string data;
  if (!ReadWholeFile(strPath, data, kMaxJxlFile)) return false;
  std::unique_ptr<JxlDecoder, CJxlFree> dec(JxlDecoderCreate(nullptr));
  // hardware_concurrency may return 0 when the count is unknown; the result stays between 1 and 8.
  const size_t nThreads = std::min<size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
  std::unique_ptr<void, CRunnerFree> runner(JxlThreadParallelRunnerCreate(nullptr, nThreads));
  if (!dec || !runner) return false;
  if (JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetParallelRunner(dec.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(dec.get(), reinterpret_cast<const uint8_t*>(data.data()), data.size()) != JXL_DEC_SUCCESS)
    return false;
  // The whole file has been handed over, so a truncated one ends in the loop's last branch instead
  // of waiting for more.
  JxlDecoderCloseInput(dec.get());
  JxlBasicInfo info{};
  JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  for (;;) {
    const JxlDecoderStatus s = JxlDecoderProcessInput(dec.get());
    if (s == JXL_DEC_BASIC_INFO) {
      if (JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS) return false;
      // Three channels are asked for even when the picture has alpha, which is left out.
      format.num_channels = info.num_color_channels == 1 ? 1 : 3;
      // The decoder turns the picture by its orientation: 5 to 8 swap the sides.
      const bool bSwap = info.orientation >= 5;
      out.nWidth = static_cast<int>(bSwap ? info.ysize : info.xsize);
      out.nHeight = static_cast<int>(bSwap ? info.xsize : info.ysize);
      out.nComponents = static_cast<int>(format.num_channels);
    } else if (s == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      // The buffer must match the unpadded layout of CJpegPixels exactly: 4000 × 3000 in RGB needs
      // 36,000,000 bytes.
      size_t n = 0;
      if (JxlDecoderImageOutBufferSize(dec.get(), &format, &n) != JXL_DEC_SUCCESS ||
          n != static_cast<size_t>(out.nWidth) * out.nComponents * static_cast<size_t>(out.nHeight))
        return false;
      out.aBits.resize(n);
      if (JxlDecoderSetImageOutBuffer(dec.get(), &format, out.aBits.data(), n) != JXL_DEC_SUCCESS) return false;
    } else if (s == JXL_DEC_FULL_IMAGE) {
      // The first frame is the picture; an animation's later frames are not shown.
      return !out.aBits.empty();
    } else {
      // Errors, missing input and an end without a frame all come here, and the size already set
      // is cleared.
      out = CJpegPixels();
      return false;
    }
  }
}
