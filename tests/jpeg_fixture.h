// Test JPEGs written with libjpeg: a picture whose pixels the test chose.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

// Writes W × H pixels (1 byte grey or 3 bytes red, green, blue each, rows from the
// top) as a baseline JPEG of the given quality. False when the file cannot be made.
inline bool WriteTestJpeg(const std::string& path, int W, int H, int nComponents, const std::vector<uint8_t>& px,
                          int nQuality = 95) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_compress(&ci);
  jpeg_stdio_dest(&ci, f);
  ci.image_width = static_cast<JDIMENSION>(W);
  ci.image_height = static_cast<JDIMENSION>(H);
  ci.input_components = nComponents;
  ci.in_color_space = nComponents == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, nQuality, TRUE);
  jpeg_start_compress(&ci, TRUE);
  while (ci.next_scanline < ci.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(px.data()) + static_cast<size_t>(ci.next_scanline) * W * nComponents;
    jpeg_write_scanlines(&ci, &row, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  fclose(f);
  return true;
}

// A picture of four flat quadrants (top-left red, top-right green, bottom-left blue,
// bottom-right white; grey: 40, 100, 160, 220), so where each corner went survives
// the compression and any reduction.
inline std::vector<uint8_t> QuadrantPixels(int W, int H, int nComponents) {
  static const uint8_t kRgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  static const uint8_t kGrey[4] = {40, 100, 160, 220};
  std::vector<uint8_t> px(static_cast<size_t>(W) * H * nComponents);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int q = (y >= H / 2 ? 2 : 0) + (x >= W / 2 ? 1 : 0);
      uint8_t* p = px.data() + (static_cast<size_t>(y) * W + x) * nComponents;
      if (nComponents == 1) {
        p[0] = kGrey[q];
      } else {
        for (int i = 0; i < 3; ++i) p[i] = kRgb[q][i];
      }
    }
  return px;
}

// The JPEG file's bytes with an Exif APP1 segment holding `block` right after its SOI
// (a decodable picture with the Exif data a test chose).
inline std::string WithExifSegment(const std::string& jpeg, const std::string& block) {
  std::string seg = std::string("\xFF\xE1", 2);
  const size_t len = block.size() + 8;
  seg.push_back(static_cast<char>(len >> 8));
  seg.push_back(static_cast<char>(len & 0xFF));
  seg += std::string("Exif\0\0", 6) + block;
  return jpeg.substr(0, 2) + seg + jpeg.substr(2);
}
