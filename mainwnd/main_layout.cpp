/*
 * Works out control sizes from the client area, and turns the window placement record into bytes
 * and back. Encode and Decode each spell out the field order, so the two must be changed together.
 */
#include "mainwnd/main_layout.h"

#include <algorithm>

#include "engine/byte_reader.h"

void CMainLayout::Resize(int cx, int cy, int nButtonHeight) {
  // A width is the wanted right edge minus the left: cx 600 and x 10 give 577.
  m_rcFrameBox.w = std::max(0, cx - 13 - m_rcFrameBox.x);
  m_rcInfo.w = std::max(0, cx - 26 - m_rcInfo.x);
  m_rcList.w = std::max(0, cx - 13 - m_rcList.x);
  m_rcList.h = std::max(0, cy - nButtonHeight - 9 - m_rcList.y);
}

std::vector<uint8_t> CWindowPlacement::Encode() const {
  std::vector<uint8_t> out;
  out.reserve(kSize);
  for (uint32_t v : {nLength, nFlags, nShowCmd}) AppendLE32(out, v);
  for (int32_t v : {ptMinX, ptMinY, ptMaxX, ptMaxY, nLeft, nTop, nRight, nBottom}) AppendLE32(out, static_cast<uint32_t>(v));
  return out;
}

bool CWindowPlacement::Decode(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kSize) return false;
  uint32_t v[11];
  for (int i = 0; i < 11; ++i) v[i] = LoadLE32(bytes.data() + 4 * i);
  if (v[0] != kSize) return false;
  auto s = [&](int i) { return static_cast<int32_t>(v[i]); };
  // Must stay ahead of the assignments, or a refused record would be left half loaded.
  if (s(9) <= s(7) || s(10) <= s(8)) return false;
  nLength = v[0];
  nFlags = v[1];
  nShowCmd = v[2];
  ptMinX = s(3), ptMinY = s(4), ptMaxX = s(5), ptMaxY = s(6);
  nLeft = s(7), nTop = s(8), nRight = s(9), nBottom = s(10);
  return true;
}
