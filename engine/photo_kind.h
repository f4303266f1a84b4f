// The kinds of photo file the program reads an Exif block from. The engine keeps the
// kind with the block it was given, so that writers know where the block goes back.
#pragma once

#include <cstdint>

enum class PhotoKind : uint8_t {
  kUnknown = 0,
  kJpeg,  // an APP1 "Exif\0\0" segment
  kTiff,  // the file itself is the block
  kHeif,  // HEIF/HEIC/AVIF: an item of type Exif
  kPng,   // an eXIf chunk, or a "Raw profile type exif" text chunk
  kWebp,  // a RIFF EXIF chunk
  kJxl,   // an Exif box of the JPEG XL container, plain or Brotli-compressed
};

// A short name for messages and logs ("JPEG", "HEIF", ...).
constexpr const char* PhotoKindName(PhotoKind kind) {
  switch (kind) {
    case PhotoKind::kJpeg: return "JPEG";
    case PhotoKind::kTiff: return "TIFF";
    case PhotoKind::kHeif: return "HEIF";
    case PhotoKind::kPng: return "PNG";
    case PhotoKind::kWebp: return "WebP";
    case PhotoKind::kJxl: return "JPEG XL";
    default: return "";
  }
}
