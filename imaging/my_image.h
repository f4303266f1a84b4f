// CMyImage: a decoded picture as a plain pixel buffer (rows from the top, pixels of
// m_nBpp bits, 24 = red, green, blue), with the geometric transforms that turn it
// upright for an Exif orientation value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMyImage {
 public:
  // Makes an image of w × h pixels of nBpp bits, all bytes 0. False (and empty) for
  // a size that is not positive or too big to address.
  bool Create(int nWidth, int nHeight, int nBpp);
  void Destroy();
  bool IsNull() const { return m_aBits.empty(); }

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetBpp() const { return m_nBpp; }
  // Bytes of one row (no padding).
  size_t GetPitch() const { return static_cast<size_t>(m_nWidth) * (m_nBpp / 8); }
  uint8_t* GetBits() { return m_aBits.data(); }
  const uint8_t* GetBits() const { return m_aBits.data(); }
  // The first byte of the pixel in column c, row r (no range check: callers stay inside).
  uint8_t* GetPixelAddress(int c, int r) { return m_aBits.data() + r * GetPitch() + static_cast<size_t>(c) * (m_nBpp / 8); }
  const uint8_t* GetPixelAddress(int c, int r) const {
    return m_aBits.data() + r * GetPitch() + static_cast<size_t>(c) * (m_nBpp / 8);
  }

  // Orientation 1 to 8 (tag 0x0112): turns the image upright and returns true (1 changes
  // nothing). Any other value: false, unchanged.
  bool ApplyOrientation(unsigned nOrientation);

  // Types 0 to 6 (see kTransformTable in the source). Types 0 to 3 swap width and
  // height. False, unchanged, for an image under 8 bits per pixel, an empty image or
  // an unknown type.
  bool Transform(int nType);

 private:
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBpp = 0;
  std::vector<uint8_t> m_aBits;
};

// Where an image of W × H goes when it is drawn into a box of w × h keeping its
// shape: as high as the box and centred across when h·W < w·H, otherwise as wide as
// the box and centred down; integer arithmetic, relative to the box. An empty image
// or box gives an empty rectangle.
struct CFitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CFitRect&) const = default;
};
CFitRect AspectFit(int nImageW, int nImageH, int nBoxW, int nBoxH);

// A plain stretch copy of the whole image to w × h pixels (nearest pixel, no
// smoothing), as 3 bytes red, green, blue per pixel, rows from the top. 8-bit images
// are taken as grey, 32-bit ones lose their fourth byte. False for an empty image or size.
bool ScaleNearest(const CMyImage& src, int nWidth, int nHeight, std::vector<uint8_t>& rgb);
