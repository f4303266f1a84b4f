// HEIF (HEIC, AVIF and the other brands of the image file format): where the Exif
// item, the primary picture and its thumbnail lie, read from the metadata boxes only.
//
//   ftyp  major brand (4) | minor version (4) | compatible brands (4 each)
//   meta  full box, holding:
//     pitm  full box: primary item id (v0: 2 bytes, v1: 4)
//     iinf  full box: entry count (v0: 2, else 4) | infe boxes
//       infe  full box, v2/v3: item id (v2: 2, v3: 4) | protection index (2) |
//             item type (4) | name (0-terminated) ...  (v0/v1 carry no type)
//     iloc  full box: offset_size (4 bits) length_size (4) | base_offset_size (4)
//           index_size (4, v1/v2; reserved in v0) | item count (v<2: 2, v2: 4) |
//           per item: item id (v<2: 2, v2: 4) | [v1/v2: reserved (12 bits)
//           construction method (4)] | data reference index (2) | base offset
//           (base_offset_size) | extent count (2) | per extent: [v1/v2 with
//           index_size > 0: extent index (index_size)] | extent offset (offset_size) |
//           extent length (length_size)
//           Construction method 0: offsets in the file; 1: offsets in the idat box's
//           data; 2 (from other items) is not read. An extent length of 0 runs to the
//           end of the file (or of idat).
//     iref  full box: reference boxes: type | from item (v0: 2, v1: 4) | count (2) |
//           to items. "thmb" from a thumbnail to its picture, "cdsc" from metadata
//           (the Exif item) to the picture it describes.
//     iprp  ipco (the properties, counted from 1) | ipma full box: entry count (4) |
//           per entry: item id (v0: 2, else 4) | association count (1) | per
//           association: essential bit | property index (7 bits, 15 with flags bit 0)
//       irot  angle (low 2 bits, quarter turns anticlockwise)
//       imir  axis (low bit: 0 = mirrored about the vertical axis, left and right
//             swap; 1 = about the horizontal axis, top and bottom swap)
//       ispe  full box: width (4) | height (4)
//     idat  item data for construction method 1
// The Exif item's payload: offset of the TIFF header (4, BE) from the end of this
// field (usually 6, past "Exif\0\0") | ... | TIFF header and IFDs.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"
#include "containers/iso_box.h"

// One extent of an iloc item, and where its fields lie in the file (so that a rewriter
// can patch them in place).
struct CIlocExtent {
  uint64_t nIndex = 0;
  uint64_t nOffset = 0;      // as stored (add the item's base offset)
  uint64_t nLength = 0;      // as stored (0: to the end)
  uint64_t nFieldPos = 0;    // file offset of the extent's first field (its index, or its offset)
};

struct CIlocItem {
  uint32_t nItemId = 0;
  uint8_t nConstruction = 0;     // 0 file, 1 idat, 2 item
  uint16_t nDataRefIndex = 0;
  uint64_t nBaseOffset = 0;
  uint64_t nEntryPos = 0;        // file offset of the entry's item id field
  uint64_t nBaseOffsetPos = 0;   // file offset of its base offset field
  std::vector<CIlocExtent> extents;
};

struct CIloc {
  CBoxSpan box;
  uint8_t nVersion = 0;
  uint32_t nFlags = 0;
  uint8_t nOffsetSize = 0;       // 0, 4 or 8
  uint8_t nLengthSize = 0;       // 0, 4 or 8
  uint8_t nBaseOffsetSize = 0;   // 0, 4 or 8
  uint8_t nIndexSize = 0;        // 0, 4 or 8 (v1/v2 only)
  std::vector<CIlocItem> items;

  const CIlocItem* Find(uint32_t nItemId) const;
};

struct CHeifItem {
  uint32_t nId = 0;
  uint32_t nType = 0;            // FourCc("hvc1"), FourCc("av01"), FourCc("Exif"), FourCc("grid"), ...
  CBoxSpan infe;
};

// One reference of the iref box: from one item to others.
struct CHeifReference {
  uint32_t nType = 0;  // FourCc("cdsc"), FourCc("thmb"), ...
  uint32_t nFrom = 0;
  std::vector<uint32_t> to;
};

struct CHeifLayout {
  std::vector<CBoxSpan> topBoxes;  // every box of the file's top level, in order
  bool bTopLevelBroken = false;    // a top-level box after these runs past the end (or there are > 4096)
  CBoxSpan ftyp, meta;             // meta's children:
  CBoxSpan hdlr, pitm, iinf, iloc, iref, iprp, ipco, ipma, idat;
  std::vector<CBoxSpan> metaBoxes;   // every child of meta, in order
  std::vector<CBoxSpan> properties;  // ipco's children; property index i is properties[i - 1]
  uint32_t nMajorBrand = 0;
  std::vector<uint32_t> compatibleBrands;
  bool bAvif = false;              // an AV1 brand (avif, avis) rather than HEVC

  uint32_t nPrimaryId = 0;
  uint32_t nExifId = 0;            // 0 when the file has no Exif item
  uint32_t nThumbId = 0;           // the primary picture's first thumbnail item; 0 when none
  std::vector<CHeifItem> items;
  CIloc ilocTable;
  uint8_t nIrefVersion = 0;                 // item ids in iref: 0 two bytes, 1 four
  std::vector<CHeifReference> references;   // iref's references, in order

  // The primary item's transforms, in the order its properties list them.
  int nRotation = 0;               // degrees anticlockwise: 0, 90, 180 or 270
  int nMirrorAxis = -1;            // -1 none, 0 left-right swap, 1 top-bottom swap
  bool bMirrorFirst = false;       // imir comes before irot
  uint32_t nWidth = 0, nHeight = 0;  // the primary item's ispe (before the transforms)

  const CHeifItem* FindItem(uint32_t nId) const;
};

// True when the bytes at the start of a file are an ftyp box of a HEIF brand.
bool IsHeifStart(const uint8_t* p, size_t n);

enum class HeifParse {
  kOk,         // the layout is complete
  kNotHeif,    // no ftyp of a HEIF brand first
  kMalformed,  // a box, count or field does not fit the file
};

// Reads the file's top-level box headers, ftyp and the meta box (never mdat's data).
HeifParse ParseHeifLayout(CByteSource& src, CHeifLayout& layout);

// The bytes of an item, its extents in order (construction methods 0 and 1), at most
// nMaxBytes. False when the item has no iloc entry, uses another method, or an extent
// lies outside the file or idat.
bool ReadHeifItem(CByteSource& src, const CHeifLayout& layout, uint32_t nItemId, uint64_t nMaxBytes,
                  std::vector<uint8_t>& out);

// The Exif block (from the TIFF header on) of the Exif item; false when there is no
// Exif item or its payload is unusable.
bool ReadHeifExif(CByteSource& src, const CHeifLayout& layout, std::vector<uint8_t>& block);
