// The preview window's state without pixels: fit or actual-size mode, where the
// picture's top-left corner lies in actual size, and the drag state that the mouse
// and the cursor follow.
#pragma once

struct CPreviewPoint {
  int x = 0, y = 0;
  bool operator==(const CPreviewPoint&) const = default;
};

// What actual-size painting takes from the picture and where it puts it: the
// dw × dh pixels at (sx, sy) of the picture go to (dx, dy) of the window.
struct CPreviewBlit {
  int dx = 0, dy = 0, dw = 0, dh = 0;
  int sx = 0, sy = 0;
  bool operator==(const CPreviewBlit&) const = default;
};

class CPreviewState {
 public:
  enum { kCannotDrag = -1, kCanDrag = 0, kDragging = 1 };

  bool m_bFit = false;            // true fit to the window, false actual size
  CPreviewPoint m_ptOffset;       // picture's top-left relative to the window; both <= 0
  CPreviewPoint m_ptLast;         // last mouse position (screen) while dragging
  int m_nDragState = kCannotDrag;

  // The window's client size and the picture's size, as the painting and the clamp
  // use them. Call before UpdateDragState.
  void SetSizes(int nClientW, int nClientH, int nImageW, int nImageH);
  // Fit mode: cannot drag; actual size: can drag when the picture is wider or higher
  // than the window.
  void UpdateDragState();
  // Fit (true) or actual size: offset back to (0, 0), drag state updated.
  void SetMode(bool bFit);

  // Left button down at a screen point: starts a drag when the picture can be dragged.
  // True when it did (the window then captures the mouse).
  bool BeginDrag(CPreviewPoint pt);
  // Mouse move while dragging: the picture follows the mouse, clamped so that no edge
  // of a picture larger than the window comes inside it. True when it was a drag move.
  bool DragTo(CPreviewPoint pt);
  // Left button up: true when a drag ended (the window releases the capture).
  bool EndDrag();

  // Actual-size painting: a picture narrower (lower) than the window is centred, a
  // larger one is taken from -offset on.
  CPreviewBlit ActualSizeBlit() const;

 private:
  void ClampOffset();
  int m_nClientW = 0, m_nClientH = 0, m_nImageW = 0, m_nImageH = 0;
};
