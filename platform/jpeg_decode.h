// JPEG pictures decoded with libjpeg, at full size or reduced by 2, 4 or 8 while
// decoding (the reduction happens in the inverse DCT, so a big photo shown small costs
// a fraction of a full decode and of its memory).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A decoded picture: rows from the top, no padding, 1 byte a pixel (grey) or 3 (red,
// green, blue).
struct CJpegPixels {
  int nWidth = 0;
  int nHeight = 0;
  int nComponents = 0;
  std::vector<uint8_t> aBits;
};

// The size a picture of W × H pixels has when decoded reduced by nDenom (libjpeg
// rounds up).
inline int JpegScaledSize(int nSize, int nDenom) { return (nSize + nDenom - 1) / nDenom; }

// The largest reduction (8, 4, 2, otherwise 1) whose picture is still at least as big
// as the picture drawn into a box of w × h by the aspect fit, so that drawing it only
// ever shrinks it. W × H is the picture as it is drawn (already turned upright).
// 1 for an empty picture or box.
int ChooseJpegScale(int nImageW, int nImageH, int nBoxW, int nBoxH);

// Width and height from the file's frame header. False when the file cannot be read as
// a JPEG.
bool ReadJpegSize(const std::string& strPath, int& nWidth, int& nHeight);

// Asked now and then while a decode runs; true ends it (as a failure).
using JpegStop = std::function<bool()>;

// Decodes the file reduced by nDenom (1, 2, 4 or 8). Grey pictures stay one byte a
// pixel; colour ones (YCbCr, RGB, and Adobe CMYK/YCCK converted here) become red,
// green, blue. A damaged stream decodes as far as it goes (libjpeg fills the rest);
// false, out empty, when the file is no JPEG, is refused by libjpeg, or is larger
// than the decoder accepts, or when stop (if given) said so.
bool DecodeJpegFile(const std::string& strPath, int nDenom, CJpegPixels& out, const JpegStop& stop = {});

// The same at full size from a JPEG stream in memory (an Exif thumbnail).
bool DecodeJpegBytes(const uint8_t* pData, size_t nSize, CJpegPixels& out);

// The same decode handed over row by row (from the top: nWidth pixels of nComponents
// bytes, valid during the call), so that a caller who only needs to look at every
// pixel never holds the whole picture. False as DecodeJpegFile; rows already handed
// over stay handed over.
using JpegRowVisitor = std::function<void(const uint8_t* pRow, int nWidth, int nComponents)>;
bool DecodeJpegRows(const std::string& strPath, int nDenom, const JpegRowVisitor& visit);
