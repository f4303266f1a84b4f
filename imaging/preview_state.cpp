/*
 * Keeps the preview's geometry and drag state as plain numbers. SetSizes feeds the drag decision,
 * the clamp and the blit, so it has to come before them whenever a size changes.
 */
#include "imaging/preview_state.h"

#include <algorithm>

void CPreviewState::SetSizes(int nClientW, int nClientH, int nImageW, int nImageH) {
  m_nClientW = nClientW;
  m_nClientH = nClientH;
  m_nImageW = nImageW;
  m_nImageH = nImageH;
}

void CPreviewState::UpdateDragState() {
  if (m_bFit) {
    m_nDragState = kCannotDrag;
  } else {
    m_nDragState = m_nImageW > m_nClientW || m_nImageH > m_nClientH ? kCanDrag : kCannotDrag;
  }
}

void CPreviewState::SetMode(bool bFit) {
  m_bFit = bFit;
  m_ptOffset = {};
  UpdateDragState();
}

bool CPreviewState::BeginDrag(CPreviewPoint pt) {
  // Relies on the enum order: kCanDrag and kDragging both pass.
  if (m_nDragState < kCanDrag) return false;
  m_nDragState = kDragging;
  m_ptLast = pt;
  return true;
}

// Window 1000, picture 1500: x stays within -500 to 0. Picture 600: x is raised to at least 400,
// then cut to 0.
void CPreviewState::ClampOffset() {
  // The far edges first, then the near ones: a picture smaller than the window in one
  // direction ends at 0 there.
  m_ptOffset.x = std::max(m_ptOffset.x, m_nClientW - m_nImageW);
  m_ptOffset.y = std::max(m_ptOffset.y, m_nClientH - m_nImageH);
  m_ptOffset.x = std::min(m_ptOffset.x, 0);
  m_ptOffset.y = std::min(m_ptOffset.y, 0);
}

bool CPreviewState::DragTo(CPreviewPoint pt) {
  if (m_nDragState != kDragging) return false;
  m_ptOffset.x += pt.x - m_ptLast.x;
  m_ptOffset.y += pt.y - m_ptLast.y;
  ClampOffset();
  // Taken over even when the clamp held the picture, so turning back moves it immediately.
  m_ptLast = pt;
  return true;
}

bool CPreviewState::EndDrag() {
  if (m_nDragState != kDragging) return false;
  m_nDragState = kCanDrag;
  return true;
}

CPreviewBlit CPreviewState::ActualSizeBlit() const {
  CPreviewBlit b;
  // Each half is rounded down separately: 1001 and 600 give 500 - 300 = 200.
  b.dx = m_nClientW >= m_nImageW ? m_nClientW / 2 - m_nImageW / 2 : 0;
  b.dy = m_nClientH >= m_nImageH ? m_nClientH / 2 - m_nImageH / 2 : 0;
  b.dw = std::min(m_nClientW, m_nImageW);
  b.dh = std::min(m_nClientH, m_nImageH);
  b.sx = -m_ptOffset.x;
  b.sy = -m_ptOffset.y;
  return b;
}
