// The gesture side of the tag list: right button down starts tracking with the mouse
// captured, the red trail follows the pointer over the rows, the status bar shows the
// strokes and their action, and the release runs the action or, after a plain right
// click, opens the list's context menu.
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "mainwnd/gesture.h"

class CGesList;

class CGesTracker : public wxEvtHandler {
 public:
  explicit CGesTracker(CGesList& list);
  ~CGesTracker() override;

  bool IsActive() const { return m_rec.IsActive(); }
  // The trail's points so far (screen coordinates); the tests look at them.
  const std::vector<wxPoint>& Trail() const { return m_trail; }

 private:
  void OnRightDown(wxMouseEvent& event);
  // Makes the row at that point of the rows' window the selection, unless it is selected.
  void SelectRowAt(const wxPoint& ptRows);
  void OnMotion(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnListContextMenu(wxContextMenuEvent& event);
  // Ends tracking: capture released, status panes emptied, the trail erased.
  void Stop();
  void DrawTrailPiece(const wxPoint& from, const wxPoint& to);
  void RunAction(GestureAction action);

  CGesList& m_list;
  wxWindow* m_pRows;  // the inner window that draws the rows and gets their mouse input
  CGestureRecogniser m_rec;
  std::vector<wxPoint> m_trail;
  bool m_bSwallowRightUp = false;  // the release after a cancelled gesture runs nothing
  bool m_bPressMenu = false;       // a right press of the list's own has raised its menu
};
