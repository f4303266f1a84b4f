// Decoding pictures into CMyImage with the toolkit's image handlers, and handing a
// CMyImage back to the toolkit for drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
