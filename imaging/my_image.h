// CMyImage: a decoded picture as a plain pixel buffer (rows from the top, pixels of
// m_nBpp bits, 24 = red, green, blue, 8 = grey), with the geometric transforms that
// turn it upright for an Exif orientation value and its histogram. A JPEG can be held
// reduced (decoded at 1/2, 1/4 or 1/8 for a small box) and decoded at full size later,
// once, when a view needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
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

  // Types 0 to 6 (see PlacePixel in the source). Types 0 to 3 swap width and
  // height. False, unchanged, for an image under 8 bits per pixel, an empty image or
  // an unknown type.
  bool Transform(int nType);

  // Four arrays of 256 bar heights in percent (master, red, green, blue): every pixel
  // counts its red, green and blue value and their plain average (R + G + B) / 3 for
  // the master; each channel is then scaled so that its highest bar is 100. A grey
  // (8-bit) pixel counts its value in all four. False, arrays untouched, for an image
  // under 8 bits per pixel (an empty one included).
  bool CalcHistogram(uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue) const;
  // The same bars for the whole picture a reduced image stands in for, without keeping
  // it: a JPEG is decoded row by row and counted as it comes, another kind decoded
  // whole into a picture that goes again at once. A full-size image (or one whose
  // whole picture cannot be decoded) counts its own pixels.
  bool CalcWholeHistogram(uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue) const;

  // Pixel counts of the four channels (master, red, green, blue) by value.
  using ChannelCounts = uint64_t[4][256];
  // Adds n pixels of nBytes bytes each (1: grey, 3 or more: red, green, blue first).
  static void CountPixels(const uint8_t* p, size_t n, int nBytes, ChannelCounts& counts);
  // The counts as bar heights: each channel scaled so that its highest bar is 100.
  static void BarsFromCounts(const ChannelCounts& counts, uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen,
                             uint8_t* pBlue);

  // Decodes the JPEG file at the largest reduction that still covers a box of w × h
  // once the picture is turned by nOrientation (1 to 8; other values count as 1), then
  // turns it. The file and the orientation are kept for LoadFullSize. False, image
  // empty, when the file is no JPEG libjpeg can decode.
  // stop, when given, is asked as the decode goes; true ends it (false, image empty).
  bool LoadJpeg(const std::string& strPath, unsigned nOrientation, int nBoxW, int nBoxH,
                const std::function<bool()>& stop = {});
  // Decodes a JPEG stream held in memory (an Exif thumbnail) at full size and turns it
  // by nOrientation (1 to 8; other values count as 1). False, image empty, when it is
  // no JPEG libjpeg can decode.
  bool LoadJpegBytes(const uint8_t* pData, size_t nSize, unsigned nOrientation);
  // Makes the image (a thumbnail of the photo, already turned by nOrientation) stand
  // in for the JPEG photo at strPath: it counts as reduced, the views and the preview
  // decode the photo itself when they need more, and the histogram counts the photo's
  // own pixels. False, image unchanged, when the photo's size cannot be read.
  bool StandInForJpeg(const std::string& strPath, unsigned nOrientation);
  // Width and height of the whole picture, upright (the image's own size unless reduced).
  int GetFullWidth() const { return IsReduced() ? m_nFullWidth : m_nWidth; }
  int GetFullHeight() const { return IsReduced() ? m_nFullHeight : m_nHeight; }
  bool IsReduced() const { return m_nReduction > 1; }
  // True when drawing into a box of w × h by the aspect fit needs more pixels than the
  // reduced picture has (and a full-size decode is still possible).
  bool NeedsFullSize(int nBoxW, int nBoxH) const;
  // Replaces a reduced picture by the full-size one, turned as the reduced one was.
  // Tried once: when that decode fails the reduced picture stays and later calls
  // return false at once. True when the image is (now) full size.
  bool LoadFullSize();

  // How the whole picture of a reduced one is decoded: into the image passed, upright.
  using FullDecoder = std::function<bool(CMyImage& full)>;
  // Marks the image as standing in (reduced by about nReduction, at least 2) for the
  // upright picture of W × H from strPath that fnDecode decodes (the loaders of the
  // other photo formats, which decode reduced pictures or thumbnails their own way).
  void SetFullSource(int nFullW, int nFullH, int nReduction, const std::string& strPath, FullDecoder fnDecode);
  // The file a reduced picture stands in for ("" for a full-size one).
  const std::string& GetSourcePath() const { return m_strSourcePath; }
  // Shrinks the image by nFactor (2 or more): each new pixel is the average of a block
  // of nFactor × nFactor (the blocks at the right and bottom edges of what is there).
  // False, unchanged, for a smaller factor or an empty image.
  bool Reduce(int nFactor);

 private:
  // Keeps the JPEG photo this image is a reduced picture of (W × H upright), with its
  // full-size decode and its row-by-row count.
  void KeepJpegSource(const std::string& strPath, unsigned nOrientation, int nFullW, int nFullH, int nReduction);

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBpp = 0;
  std::vector<uint8_t> m_aBits;
  // The source of a reduced picture.
  int m_nReduction = 1;  // 1 full size, else 2, 4 or 8 (or about that, for a thumbnail)
  int m_nFullWidth = 0, m_nFullHeight = 0;
  std::string m_strSourcePath;
  FullDecoder m_fnFullDecode;  // empty once a full-size decode has failed
  // Counts the whole picture's pixels without holding it (JPEG); empty otherwise.
  std::function<bool(ChannelCounts& counts)> m_fnFullCount;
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
// The same for the part of sw × sh pixels at (sx, sy), which must lie inside the image
// (false otherwise); with w × h = sw × sh it is a 1:1 copy.
bool ScaleNearestRegion(const CMyImage& src, int sx, int sy, int sw, int sh, int nWidth, int nHeight,
                        std::vector<uint8_t>& rgb);
