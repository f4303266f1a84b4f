// Putting a new Exif block into a HEIF file (HEIC, AVIF, ...), or taking Exif out of
// it.
//
// The Exif item's payload is: offset of the TIFF header from the end of this field
// (4, BE; 6) | "Exif" 00 00 | block.
// - A payload that fits the item's one old extent is written there (the rest of the
//   extent zeroed) and only the extent's length changes in iloc.
// - Otherwise it goes into a new mdat box at the end of the file and the item's iloc
//   entry becomes one extent there; the old bytes are zeroed, so no stale copy of
//   the metadata stays readable. A last box whose size said "to the end" gets its
//   real size first.
// - A file without an Exif item gets one: an infe (type Exif), an iloc entry and a
//   cdsc reference to the primary item.
// - Deleting removes the item's infe, iloc entry and references and zeroes its bytes.
// Where the meta box changes size, every item stored in the file after it has its
// offsets moved by the same amount; where a value no longer fits the iloc field sizes
// (or its version), the fields are grown for all entries. Every other byte of the
// file stays as it was. A file with more than one Exif item is refused.
#pragma once

#include <vector>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"

// pBlock null: Exif is removed.
RewriteRefusal PlanHeifRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan);
