#include "mainwnd/ges_track_wx.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

#include "gui/ui_shared_wx.h"
#include "mainwnd/ges_list_wx.h"
#include "mainwnd/tag_list_host_wx.h"

namespace {

uint32_t TickNow() { return static_cast<uint32_t>(wxGetLocalTimeMillis().GetValue()); }

CGesturePoint ToPoint(const wxPoint& p) { return {p.x, p.y}; }

// The list draws its rows in an inner window of its own (the other is the header).
wxWindow* RowsWindow(wxWindow& list) {
  for (wxWindow* w : list.GetChildren())
    if (wxString(w->GetClassInfo()->GetClassName()) == L"wxListMainWindow") return w;
  return &list;
}

}  // namespace

CGesTracker::CGesTracker(CGesList& list) : m_list(list), m_pRows(RowsWindow(list)) {
  m_pRows->Bind(wxEVT_RIGHT_DOWN, &CGesTracker::OnRightDown, this);
  m_pRows->Bind(wxEVT_MOTION, &CGesTracker::OnMotion, this);
  m_pRows->Bind(wxEVT_RIGHT_UP, &CGesTracker::OnRightUp, this);
  m_pRows->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGesTracker::OnCaptureLost, this);
  m_pRows->Bind(wxEVT_PAINT, &CGesTracker::OnPaint, this);
  list.Bind(wxEVT_CONTEXT_MENU, &CGesTracker::OnListContextMenu, this);
}

CGesTracker::~CGesTracker() {
  if (m_pRows->HasCapture()) m_pRows->ReleaseMouse();
}

void CGesTracker::OnRightDown(wxMouseEvent& event) {
  m_bSwallowRightUp = false;
  m_bPressMenu = false;
  if (!UiSwitches().m_bGestures || m_list.IsValueEditorOpen() || m_rec.IsActive() || m_list.GetItemCount() == 0) {
    // The list's own right click, whose menu follows: it acts on the clicked row, which
    // the toolkit's list does not select itself. A row of the selection keeps it.
    if (!UiSwitches().m_bGestures && !m_list.IsValueEditorOpen()) SelectRowAt(event.GetPosition());
    event.Skip();
    return;
  }
  const wxPoint pt = wxGetMousePosition();
  m_rec.Start(ToPoint(pt), TickNow());
  m_trail.assign(1, pt);
  m_pRows->CaptureMouse();
  // Consumed: with gestures on, a right click does not select a row.
}

void CGesTracker::SelectRowAt(const wxPoint& ptRows) {
  int nFlags = 0;
  const long i = m_list.HitTest(ptRows, nFlags);
  if (i < 0 || (m_list.GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)) return;
  for (long k = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); k >= 0;
       k = m_list.GetNextItem(k, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    m_list.SetItemState(k, 0, wxLIST_STATE_SELECTED);
  m_list.SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CGesTracker::OnMotion(wxMouseEvent& event) {
  if (!m_rec.IsActive()) {
    event.Skip();
    return;
  }
  const wxPoint pt = wxGetMousePosition();
  const wxRect rcList = m_list.GetScreenRect();  // right and bottom edges are outside
  const bool bInside = pt.x >= rcList.x && pt.y >= rcList.y && pt.x < rcList.GetRight() + 1 &&
                       pt.y < rcList.GetBottom() + 1;
  const CGesturePoint from = m_rec.Current();
  bool bStatus = false;
  if (m_rec.Move(ToPoint(pt), TickNow(), bInside, bStatus) == CGestureRecogniser::MoveResult::kCancel) {
    Stop();
    m_bSwallowRightUp = true;
    return;
  }
  if (bStatus) m_list.Host().SetGestureStatus(m_rec.Arrows(), GestureName(m_rec.Code()));
  if (m_rec.StrokeCount() > 0) {
    const wxPoint to(m_rec.Current().x, m_rec.Current().y);
    m_trail.push_back(to);
    DrawTrailPiece(wxPoint(from.x, from.y), to);
  }
}

void CGesTracker::OnRightUp(wxMouseEvent& event) {
  if (m_bSwallowRightUp) {
    // The pointer's grab brings the release of a cancelled gesture back here.
    m_bSwallowRightUp = false;
    return;
  }
  if (!m_rec.IsActive()) {
    event.Skip();
    return;
  }
  const int nStrokes = m_rec.StrokeCount();
  const CGestureRow* row = FindGesture(m_rec.Code());
  Stop();
  if (row) {
    RunAction(row->action);
    return;
  }
  if (nStrokes > 0) return;
  // A plain right click: the list's context menu.
  m_list.Host().ShowListMenu(wxGetMousePosition());
}

void CGesTracker::OnCaptureLost(wxMouseCaptureLostEvent&) { Stop(); }

// The list raises its menu twice for one right press of its own (once itself, once
// through the toolkit); the user sees one. The keyboard's menu key always gets one.
void CGesTracker::OnListContextMenu(wxContextMenuEvent& event) {
  if (event.GetPosition() != wxDefaultPosition) {
    if (m_bPressMenu) return;
    m_bPressMenu = true;
  }
  event.Skip();
}

void CGesTracker::Stop() {
  m_rec.Reset();
  if (m_pRows->HasCapture()) m_pRows->ReleaseMouse();
  m_list.Host().SetGestureStatus("", "");
  if (m_trail.size() > 1) m_pRows->Refresh();  // erases the trail
  m_trail.clear();
}

// The trail is drawn onto the rows as the pointer moves, and drawn again after any
// repaint while the gesture lasts, so it shows whatever the toolkit repaints.
void CGesTracker::DrawTrailPiece(const wxPoint& from, const wxPoint& to) {
  wxClientDC dc(m_pRows);
  dc.SetPen(wxPen(wxColour(255, 0, 0), 3, wxPENSTYLE_SOLID));
  dc.DrawLine(m_pRows->ScreenToClient(from), m_pRows->ScreenToClient(to));
}

void CGesTracker::OnPaint(wxPaintEvent& event) {
  event.Skip();
  if (m_trail.size() < 2) return;
  // After the rows' own painting, the trail again.
  CallAfter([this] {
    for (size_t i = 1; i < m_trail.size(); ++i) DrawTrailPiece(m_trail[i - 1], m_trail[i]);
  });
}

void CGesTracker::RunAction(GestureAction action) {
  // A page of rows up or down, a width of the rows left or right, as the scroll bar's
  // page clicks move them; every other action is a command of the window.
  auto scroll = [this](int nPagesX, int nPagesY) {
    wxRect rc;
    const long nTop = m_list.GetTopItem();
    const int nRowHeight = m_list.GetItemRect(nTop < 0 ? 0 : nTop, rc) ? rc.height : 0;
    m_list.ScrollList(nPagesX * m_pRows->GetClientSize().x,
                      nPagesY * nRowHeight * std::max(1, m_list.GetCountPerPage()));
  };
  switch (action) {
    case GestureAction::kNone: break;
    case GestureAction::kScrollUp: scroll(0, -1); break;
    case GestureAction::kScrollDown: scroll(0, 1); break;
    case GestureAction::kScrollLeft: scroll(-1, 0); break;
    case GestureAction::kScrollRight: scroll(1, 0); break;
    default: m_list.Host().RunGestureCommand(action); break;
  }
}
