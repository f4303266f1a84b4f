/*
 * Turns box headers into spans of absolute file offsets, without loading box contents; the walk
 * over siblings relies on the size checks made for each single header.
 */
#include "containers/iso_box.h"

bool ReadBoxHeader(CByteSource& src, uint64_t off, uint64_t nLimit, CBoxSpan& box) {
  if (nLimit > src.Size()) nLimit = src.Size();
  uint32_t nSize32 = 0, nType = 0;
  // Testing off > nLimit first keeps the unsigned nLimit - off from wrapping.
  if (off > nLimit || nLimit - off < 8 || !src.BE32(off, nSize32) || !src.BE32(off + 4, nType)) return false;
  box = CBoxSpan{};
  box.nOffset = off;
  box.nType = nType;
  box.nHeader = 8;
  uint64_t nSize = nSize32;
  if (nSize32 == 1) {
    if (nLimit - off < 16 || !src.BE64(off + 8, nSize)) return false;
    box.nHeader = 16;
  } else if (nSize32 == 0) {
    nSize = nLimit - off;
    box.bToEnd = true;
  }
  // Comparing with the room left avoids overflow in off + nSize; the lower bound makes a box at
  // least 8 bytes long, so ReadChildBoxes moves forward on each pass.
  if (nSize < box.nHeader || nSize > nLimit - off) return false;
  box.nSize = nSize;
  return true;
}

bool ReadChildBoxes(CByteSource& src, uint64_t nBegin, uint64_t nEnd, std::vector<CBoxSpan>& boxes,
                    size_t nMaxBoxes) {
  uint64_t off = nBegin;
  while (off < nEnd) {
    if (boxes.size() >= nMaxBoxes) return false;
    CBoxSpan box;
    // One to seven stray bytes before nEnd cannot hold a header and fail here too.
    if (!ReadBoxHeader(src, off, nEnd, box)) return false;
    boxes.push_back(box);
    off = box.End();
  }
  return true;
}

bool ReadFullBoxHeader(CByteSource& src, const CBoxSpan& box, uint8_t& nVersion, uint32_t& nFlags) {
  uint32_t v;
  if (box.DataSize() < 4 || !src.BE32(box.DataOffset(), v)) return false;
  // For example, 0x02000001 gives version 2 and flags 1.
  nVersion = static_cast<uint8_t>(v >> 24);
  nFlags = v & 0xFFFFFFu;
  return true;
}

const CBoxSpan* FindBox(const std::vector<CBoxSpan>& boxes, uint32_t nType) {
  // The result points into boxes, so it dangles once the vector reallocates.
  for (const CBoxSpan& b : boxes)
    if (b.nType == nType) return &b;
  return nullptr;
}
