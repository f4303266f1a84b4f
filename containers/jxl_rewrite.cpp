/*
 * Plans the new JPEG XL file as a list of copied and added pieces; no output is written here. The
 * checks come before the first piece, so a refusal leaves the plan as it was. One pass over the
 * boxes picks the place, a second one builds the plan.
 */
#include "containers/jxl_rewrite.h"

#include "containers/iso_box.h"
#include "containers/jxl_layout.h"

namespace {

bool IsExifBox(CByteSource& src, const CBoxSpan& box) {
  if (box.nType == FourCc("Exif")) return true;
  uint32_t nInner = 0;
  return box.nType == FourCc("brob") && box.DataSize() >= 4 && src.BE32(box.DataOffset(), nInner) &&
         nInner == FourCc("Exif");
}

std::vector<uint8_t> MakeExifBox(const std::vector<uint8_t>& block) {
  const uint32_t n = static_cast<uint32_t>(12 + block.size());
  // The size counts the 8-byte header and the 4-byte offset field: a block of 100 bytes gives 112,
  // written 00 00 00 70.
  std::vector<uint8_t> box = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 'E', 'x', 'i', 'f', 0, 0, 0, 0};
  box.insert(box.end(), block.begin(), block.end());
  return box;
}

}  // namespace

RewriteRefusal PlanJxlRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan) {
  CJxlLayout layout;
  if (!ParseJxlLayout(src, layout)) return RewriteRefusal::kMalformed;
  if (layout.bBareCodestream) return RewriteRefusal::kUnsupported;
  if (!layout.bComplete || layout.nCodestream < 0 || layout.boxes.size() < 2) return RewriteRefusal::kMalformed;
  // Keeps 12 + size within the 32-bit size field that MakeExifBox fills.
  if (pBlock && pBlock->size() > 0xFFFFFFFFu - 12) return RewriteRefusal::kTooLarge;
  const std::vector<uint8_t> exif = pBlock ? MakeExifBox(*pBlock) : std::vector<uint8_t>();
  // The new box goes where the first old one was, else before the codestream.
  size_t nPlace = static_cast<size_t>(layout.nCodestream);
  for (size_t i = 0; i < layout.boxes.size(); ++i)
    if (IsExifBox(src, layout.boxes[i])) {
      nPlace = i;
      break;
    }
  for (size_t i = 0; i < layout.boxes.size(); ++i) {
    const CBoxSpan& box = layout.boxes[i];
    // Added before the box at nPlace is looked at: an old Exif box is then dropped, a codestream
    // box is copied after it.
    if (i == nPlace && pBlock) plan.Add(exif);
    if (!IsExifBox(src, box)) plan.Copy(box.nOffset, box.nSize);
  }
  return RewriteRefusal::kNone;
}
