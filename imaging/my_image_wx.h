// Decoding pictures into CMyImage with the toolkit's image handlers, and handing a
// CMyImage back to the toolkit for drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "imaging/my_image.h"

// Registers the JPEG, TIFF and PNG decoders once.
void InitImageHandlers();
// Decodes the file (JPEG, TIFF, PNG) into a 24-bit image. False, image empty, when it
// cannot be decoded; no message is shown.
bool LoadMyImageFile(CMyImage& image, const std::string& strPath);
// The same from bytes in memory (the Exif thumbnail).
bool LoadMyImageBytes(CMyImage& image, const uint8_t* pData, size_t nSize);
// The image scaled to w × h without smoothing, for drawing; an invalid wxImage when empty.
wxImage MakeScaledWxImage(const CMyImage& image, int nWidth, int nHeight);
// The w × h pixels at (x, y) of the image, 1:1; an invalid wxImage when they are not inside.
wxImage MakeRegionWxImage(const CMyImage& image, int x, int y, int nWidth, int nHeight);
// A box of w × h filled black with the image drawn into it by the aspect fit (black
// only for an empty image).
wxBitmap MakeFitBitmap(const CMyImage& image, int nBoxW, int nBoxH);
// Replaces a reduced picture by the full-size one under the busy cursor (once per
// photo: CMyImage::LoadFullSize). True when the image is full size.
bool EnsureFullSize(CMyImage& image);
