#include "platform/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace {

// Pictures beyond this many output bytes are refused rather than allocated.
constexpr uint64_t kMaxOutputBytes = uint64_t{1} << 31;
// A progressive stream rarely needs more than a dozen scans; a damaged or hostile one
// can carry thousands, each costing a pass over the whole picture.
constexpr int kMaxScans = 500;

// libjpeg reports fatal errors through error_exit, which must not return: we jump back
// to the decode call. Warnings (damaged data it can go on with) are not shown.
struct CJpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<CJpegError*>(cinfo->err);
  longjmp(err->jump, 1);
}
void OnJpegMessage(j_common_ptr) {}

// The progress monitor with the caller's stop request beside it.
struct CJpegProgress {
  jpeg_progress_mgr mgr{};
  const JpegStop* pStop = nullptr;
};

// Called by libjpeg as it goes (every scan and row group): a stopped decode ends as a
// failed one does.
void OnJpegProgress(j_common_ptr cinfo) {
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  auto* progress = reinterpret_cast<CJpegProgress*>(cinfo->progress);
  if (dinfo->input_scan_number > kMaxScans || (progress->pStop && *progress->pStop && (*progress->pStop)()))
    OnJpegError(cinfo);
}

struct CFileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using CFilePtr = std::unique_ptr<FILE, CFileCloser>;

// A regular file opened for reading; null for anything else (a named pipe named like
// a photo is not waited on).
FILE* OpenRegularFile(const std::string& strPath) {
  const int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!f) ::close(fd);
  return f;
}

// One decompressor reading a file; the caller's setjmp must be armed before any
// libjpeg call that can fail.
struct CJpegReader {
  jpeg_decompress_struct cinfo{};
  CJpegError err{};
  CJpegProgress progress{};
  // Here, not locals: they must survive the error jump.
  std::vector<uint8_t> aRow;
  std::vector<uint8_t> aCmykRow;
  bool bCreated = false;

  void Start(const JpegStop* pStop = nullptr) {
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = OnJpegMessage;
    jpeg_create_decompress(&cinfo);
    bCreated = true;
    progress.mgr.progress_monitor = OnJpegProgress;
    progress.pStop = pStop;
    cinfo.progress = &progress.mgr;
  }
  ~CJpegReader() {
    if (bCreated) jpeg_destroy_decompress(&cinfo);
  }
};

// Adobe's CMYK and YCCK pictures come out of libjpeg as C, M, Y, K; Adobe writes them
// inverted (255 = no ink), others plain.
void CmykRowToRgb(const uint8_t* pIn, uint8_t* pOut, int nWidth, bool bInverted) {
  for (int x = 0; x < nWidth; ++x, pIn += 4, pOut += 3) {
    int k = bInverted ? pIn[3] : 255 - pIn[3];
    for (int i = 0; i < 3; ++i) {
      int c = bInverted ? pIn[i] : 255 - pIn[i];
      pOut[i] = static_cast<uint8_t>(c * k / 255);
    }
  }
}

}  // namespace

int ChooseJpegScale(int nImageW, int nImageH, int nBoxW, int nBoxH) {
  if (nImageW <= 0 || nImageH <= 0 || nBoxW <= 0 || nBoxH <= 0) return 1;
  // The aspect fit's drawn size (the same rule the drawing uses).
  const int64_t W = nImageW, H = nImageH, w = nBoxW, h = nBoxH;
  int64_t nDrawnW = w, nDrawnH = w * H / W;
  if (h * W < w * H) nDrawnH = h, nDrawnW = h * W / H;
  for (int nDenom : {8, 4, 2})
    if (JpegScaledSize(nImageW, nDenom) >= nDrawnW && JpegScaledSize(nImageH, nDenom) >= nDrawnH) return nDenom;
  return 1;
}

bool ReadJpegSize(const std::string& strPath, int& nWidth, int& nHeight) {
  CFilePtr f(OpenRegularFile(strPath));
  if (!f) return false;
  CJpegReader rd;
  if (setjmp(rd.err.jump)) return false;
  rd.Start();
  jpeg_stdio_src(&rd.cinfo, f.get());
  if (jpeg_read_header(&rd.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  nWidth = static_cast<int>(rd.cinfo.image_width);
  nHeight = static_cast<int>(rd.cinfo.image_height);
  return nWidth > 0 && nHeight > 0;
}

namespace {

// The decode behind both forms. sized(), when given, learns the output size before the
// first row and returns the buffer the rows are decoded into, one after another; without
// it each row goes through a row buffer to visit().
// The stream comes from the file at strPath, or from the bytes at pData when the path
// is empty.
using JpegSized = std::function<uint8_t*(int nWidth, int nHeight, int nComponents)>;
struct CJpegInput {
  const std::string& strPath;
  const uint8_t* pData = nullptr;
  size_t nSize = 0;
  const JpegStop* pStop = nullptr;
};
bool DecodeJpegRowsSized(const CJpegInput& in, int nDenom, const JpegSized& sized, const JpegRowVisitor& visit) {
  if (nDenom != 1 && nDenom != 2 && nDenom != 4 && nDenom != 8) return false;
  CFilePtr f;
  if (!in.strPath.empty()) {
    f.reset(OpenRegularFile(in.strPath));
    if (!f) return false;
  } else if (!in.pData || in.nSize == 0) {
    return false;
  }
  CJpegReader rd;
  if (setjmp(rd.err.jump)) return false;
  rd.Start(in.pStop);
  if (f)
    jpeg_stdio_src(&rd.cinfo, f.get());
  else
    jpeg_mem_src(&rd.cinfo, in.pData, static_cast<unsigned long>(in.nSize));
  jpeg_decompress_struct& ci = rd.cinfo;
  if (jpeg_read_header(&ci, TRUE) != JPEG_HEADER_OK) return false;
  bool bCmyk = false;
  switch (ci.jpeg_color_space) {
    case JCS_GRAYSCALE: ci.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK:
      ci.out_color_space = JCS_CMYK;
      bCmyk = true;
      break;
    default: ci.out_color_space = JCS_RGB; break;
  }
  ci.scale_num = 1;
  ci.scale_denom = static_cast<unsigned>(nDenom);
  if (nDenom > 1) {
    // A picture shown reduced: the fast transform and plain colour upsampling cost
    // nothing visible at that size.
    ci.dct_method = JDCT_IFAST;
    ci.do_fancy_upsampling = FALSE;
  }
  jpeg_calc_output_dimensions(&ci);
  const int nComponents = ci.out_color_space == JCS_GRAYSCALE ? 1 : 3;
  const uint64_t nBytes = uint64_t{ci.output_width} * ci.output_height * nComponents;
  if (ci.output_width == 0 || ci.output_height == 0 || nBytes > kMaxOutputBytes) return false;

  jpeg_start_decompress(&ci);
  if (static_cast<int>(ci.output_components) != (bCmyk ? 4 : nComponents)) return false;
  // A decode stopped by now need not take its (maybe large) output buffer.
  if (in.pStop && *in.pStop && (*in.pStop)()) return false;
  const int nWidth = static_cast<int>(ci.output_width);
  const size_t nPitch = static_cast<size_t>(nWidth) * nComponents;
  uint8_t* pOut = sized ? sized(nWidth, static_cast<int>(ci.output_height), nComponents) : nullptr;
  if (!pOut) rd.aRow.resize(nPitch);
  if (bCmyk) rd.aCmykRow.resize(static_cast<size_t>(nWidth) * 4);
  while (ci.output_scanline < ci.output_height) {
    uint8_t* pRow = pOut ? pOut + ci.output_scanline * nPitch : rd.aRow.data();
    JSAMPROW row = bCmyk ? rd.aCmykRow.data() : pRow;
    if (jpeg_read_scanlines(&ci, &row, 1) != 1) break;  // suspended input cannot happen with a file
    if (bCmyk) CmykRowToRgb(rd.aCmykRow.data(), pRow, nWidth, ci.saw_Adobe_marker);
    if (visit) visit(pRow, nWidth, nComponents);
  }
  jpeg_finish_decompress(&ci);
  return true;
}

bool DecodeJpegInto(const CJpegInput& in, int nDenom, CJpegPixels& out) {
  out = CJpegPixels();
  const auto sized = [&](int nWidth, int nHeight, int nComponents) {
    out.nWidth = nWidth;
    out.nHeight = nHeight;
    out.nComponents = nComponents;
    out.aBits.resize(static_cast<size_t>(nWidth) * nHeight * nComponents);
    return out.aBits.data();
  };
  if (DecodeJpegRowsSized(in, nDenom, sized, nullptr)) return true;
  out = CJpegPixels();
  return false;
}

}  // namespace

bool DecodeJpegFile(const std::string& strPath, int nDenom, CJpegPixels& out, const JpegStop& stop) {
  if (strPath.empty()) {
    out = CJpegPixels();
    return false;
  }
  return DecodeJpegInto({strPath, nullptr, 0, &stop}, nDenom, out);
}

bool DecodeJpegBytes(const uint8_t* pData, size_t nSize, CJpegPixels& out) {
  static const std::string kNoPath;
  return DecodeJpegInto({kNoPath, pData, nSize, nullptr}, 1, out);
}

bool DecodeJpegRows(const std::string& strPath, int nDenom, const JpegRowVisitor& visit) {
  if (strPath.empty()) return false;
  return DecodeJpegRowsSized({strPath}, nDenom, nullptr, visit);
}
