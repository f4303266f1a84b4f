// The TIFF/Exif structures the engine reads and writes.
//
// JPEG Exif segment:  FF E1 | length (2, big-endian, counts itself + 6 + block) |
//                     "Exif" 00 00 | block
// Block (TIFF header): byte order "II" or "MM" (2) | 42 (2) | offset of the 0th IFD (4)
// Directory:          entry count N (2) | N entries of 12 bytes | next-IFD link (4)
// Entry:              tag (2) | type (2) | count (4) | value or offset (4)
#pragma once

#include <cstdint>

enum ExifType : uint16_t {
  kTypeByte = 1,
  kTypeAscii = 2,
  kTypeShort = 3,
  kTypeLong = 4,
  kTypeRational = 5,
  kTypeSByte = 6,
  kTypeUndefined = 7,
  kTypeSShort = 8,
  kTypeSLong = 9,
  kTypeSRational = 10,
  kTypeFloat = 11,
  kTypeDouble = 12,
  kTypeUtf8 = 129,  // Exif 3.0: UTF-8 text ending in a NUL, laid out as ASCII
};

// IFD indices used everywhere.
enum IfdIndex { kIfd0 = 0, kIfdExif = 1, kIfd1 = 2, kIfdInterop = 3, kIfdGps = 4, kIfdCount = 5 };

// Pointer and thumbnail tags.
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagGpsIfd = 0x8825;
constexpr uint16_t kTagInteropIfd = 0xA005;
constexpr uint16_t kTagThumbOffset = 0x0201;
constexpr uint16_t kTagThumbLength = 0x0202;
constexpr uint16_t kTagMakerNote = 0x927C;

// Byte size of one value of the eight types the engine knows; 0 for any other type.
constexpr uint32_t KnownUnitSize(uint16_t wType) {
  switch (wType) {
    case kTypeByte: case kTypeAscii: case kTypeUndefined: return 1;
    case kTypeShort: return 2;
    case kTypeLong: case kTypeSLong: return 4;
    case kTypeRational: case kTypeSRational: return 8;
    default: return 0;
  }
}

// Byte size of one value of every TIFF type, including SBYTE, SSHORT, FLOAT and DOUBLE,
// and of the Exif UTF-8 type; 0 for an unknown type code.
constexpr uint32_t UnitSize(uint16_t wType) {
  switch (wType) {
    case kTypeSByte: case kTypeUtf8: return 1;
    case kTypeSShort: return 2;
    case kTypeFloat: return 4;
    case kTypeDouble: return 8;
    default: return KnownUnitSize(wType);
  }
}

// The value lies inside the entry's 4-byte field (left-justified) when it fits there.
// Unknown types count as inline: there is no way to know their size.
constexpr bool IsInlineValue(uint16_t wType, uint32_t dwCount) {
  uint32_t unit = UnitSize(wType);
  if (unit == 0) return true;
  return static_cast<uint64_t>(unit) * dwCount <= 4;
}

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kMarkerSoi = 0xD8;
constexpr uint8_t kMarkerApp1 = 0xE1;
constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerDqt = 0xDB;
// The segment search gives up after this many bytes in a row that start no marker.
constexpr uint64_t kMaxNonMarkerRun = 64 * 1024;

// The largest block a JPEG segment can hold: the segment length (block + 8) is 16 bits.
constexpr uint32_t kMaxJpegBlock = 65535 - 8;

// The end of an Exif segment whose marker is at nSeg and whose length field says nLen, in
// a file of nFile bytes. The length counts itself, "Exif\0\0" and the block; a segment
// too short for its own header or running past the file's end is no usable segment: 0.
constexpr uint64_t ExifSegmentEnd(uint64_t nSeg, uint32_t nLen, uint64_t nFile) {
  const uint64_t nEnd = nSeg + 2 + nLen;
  return (nLen < 8 || nEnd > nFile) ? 0 : nEnd;
}
// TIFF files: the whole file is the block, at least 4096 bytes, at most 64 MiB.
constexpr uint32_t kMinTiffBlock = 4096;
constexpr uint32_t kMaxTiffBlock = 64u << 20;
