/*
 * Shows one picture over a whole screen and turns mouse and menu events into changes of m_state,
 * which holds the mode, offset and drag rules. ShowModal sizes the window first, then resets the
 * offset and works out whether dragging is possible. Each handler asks m_state whether the event
 * counts, then updates mouse capture, cursor or canvas to match. Painting reads the same state
 * back.
 */
#include "imaging/preview_dlg_wx.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "gui/app_art_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/wx_text_wx.h"
#include "imaging/my_image_wx.h"

namespace {

CPreviewPoint ScreenPoint() {
  wxPoint pt = wxGetMousePosition();
  return {pt.x, pt.y};
}

}  // namespace

CPreviewDlg::CPreviewDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP) {
  // The picture is drawn on a child that fills the window: a top-level window without
  // a child to hold the focus gets no keys on GTK.
  m_pCanvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS);
  m_pCanvas->SetBackgroundStyle(wxBG_STYLE_PAINT);  // painted whole, never erased first
  auto* pSizer = new wxBoxSizer(wxVERTICAL);
  pSizer->Add(m_pCanvas, 1, wxEXPAND);
  SetSizer(pSizer);
  m_hCursor1 = MakeOpenHandCursor();
  m_hCursor2 = MakeClosedHandCursor();
  m_pCanvas->Bind(wxEVT_PAINT, &CPreviewDlg::OnPaint, this);
  m_pCanvas->Bind(wxEVT_LEFT_DOWN, &CPreviewDlg::OnLeftDown, this);
  m_pCanvas->Bind(wxEVT_MOTION, &CPreviewDlg::OnMotion, this);
  m_pCanvas->Bind(wxEVT_LEFT_UP, &CPreviewDlg::OnLeftUp, this);
  m_pCanvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPreviewDlg::OnCaptureLost, this);
  m_pCanvas->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_CONTEXT_MENU, &CPreviewDlg::OnContextMenu, this);
  // Binds the whole id range to one handler, so the three command ids must stay consecutive.
  Bind(wxEVT_MENU, &CPreviewDlg::OnCommand, this, kCmdFit, kCmdClose);
  CloseOnEscape(*this);
}

int CPreviewDlg::ShowModal() {
  // Comes before UpdateDragState, which compares the picture's size with the window: a reduced
  // picture could seem to fit and not be draggable.
  if (m_pImage) EnsureFullSize(*m_pImage);  // a preview is the picture at its own size
  wxRect rc = wxDisplay(0u).GetGeometry();
  SetSize(0, 0, rc.width, rc.height);
  m_state.m_ptOffset = {};
  UpdateDragState();
  // Keys (Escape) come here even where no window manager hands over the focus.
  CallAfter([this] {
    Raise();
    m_pCanvas->SetFocus();
  });
  return wxDialog::ShowModal();
}

// Without a picture the size passed is 0 × 0, so even actual-size mode ends in kCannotDrag.
void CPreviewDlg::UpdateDragState() {
  wxSize sz = GetClientSize();  // the canvas fills it
  const bool bImage = m_pImage && !m_pImage->IsNull();
  m_state.SetSizes(sz.x, sz.y, bImage ? m_pImage->GetWidth() : 0, bImage ? m_pImage->GetHeight() : 0);
  m_state.UpdateDragState();
  UpdateCursor();
}

void CPreviewDlg::UpdateCursor() {
  switch (m_state.m_nDragState) {
    case CPreviewState::kCanDrag: m_pCanvas->SetCursor(m_hCursor1); break;
    case CPreviewState::kDragging: m_pCanvas->SetCursor(m_hCursor2); break;
    default: m_pCanvas->SetCursor(wxNullCursor); break;
  }
}

void CPreviewDlg::SelectMode(bool bFit) {
  m_state.SetMode(bFit);
  // SetMode worked with the sizes stored earlier; this reads the current ones and also sets the
  // cursor.
  UpdateDragState();
  m_pCanvas->Refresh(false);
}

void CPreviewDlg::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(m_pCanvas);  // composed off-screen, copied in one transfer
  wxSize sz = GetClientSize();
  if (!m_pImage || m_pImage->IsNull()) {
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    return;
  }
  if (m_state.m_bFit) {
    // The cached bitmap is rebuilt on a size change alone, so it relies on m_pImage staying the
    // same picture while the dialog lives.
    if (!m_bmpFit.IsOk() || m_bmpFit.GetSize() != sz) m_bmpFit = MakeFitBitmap(*m_pImage, sz.x, sz.y);
    dc.DrawBitmap(m_bmpFit, 0, 0);
    return;
  }
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  m_state.SetSizes(sz.x, sz.y, m_pImage->GetWidth(), m_pImage->GetHeight());
  CPreviewBlit b = m_state.ActualSizeBlit();
  // Converts just the visible part. With a 1920 × 1080 window, a 4000 × 3000 picture and offset
  // (-100, -50), that is 1920 × 1080 pixels from (100, 50).
  wxImage part = MakeRegionWxImage(*m_pImage, b.sx, b.sy, b.dw, b.dh);
  if (part.IsOk()) dc.DrawBitmap(wxBitmap(part), b.dx, b.dy);
}

void CPreviewDlg::OnLeftDown(wxMouseEvent&) {
  if (!m_state.BeginDrag(ScreenPoint())) return;
  // BeginDrag also accepts a press while a drag is under way, so the capture may already be held;
  // wxWidgets expects no second capture by the same window.
  if (!m_pCanvas->HasCapture()) m_pCanvas->CaptureMouse();
  UpdateCursor();
}

void CPreviewDlg::OnMotion(wxMouseEvent& event) {
  if (!m_state.DragTo(ScreenPoint())) {
    event.Skip();
    return;
  }
  m_pCanvas->Refresh(false);
  // Paints at once instead of waiting for the event queue, so the picture keeps up with the mouse.
  m_pCanvas->Update();
}

void CPreviewDlg::OnLeftUp(wxMouseEvent&) {
  if (!m_state.EndDrag()) return;
  if (m_pCanvas->HasCapture()) m_pCanvas->ReleaseMouse();
  UpdateCursor();
}

// Ends the drag like a button release, but without ReleaseMouse, because the capture is already
// gone.
void CPreviewDlg::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_state.EndDrag();
  UpdateCursor();
}

void CPreviewDlg::OnContextMenu(wxContextMenuEvent& event) {
  wxMenu menu;
  menu.AppendRadioItem(kCmdFit, Wx("画面に合わせる(&F)"));
  menu.AppendRadioItem(kCmdActualSize, Wx("実物大(&R)"));
  menu.Append(kCmdClose, Wx("ウインドウを閉じる(&Q)"));
  menu.Check(m_state.m_bFit ? kCmdFit : kCmdActualSize, true);
  wxPoint pt = event.GetPosition();
  // A menu opened from the keyboard carries wxDefaultPosition, which is a marker and not a point,
  // so it must not be converted to client coordinates.
  PopupMenu(&menu, pt == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(pt));
}

void CPreviewDlg::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kCmdFit: SelectMode(true); break;
    case kCmdActualSize: SelectMode(false); break;
    default: EndModal(wxID_CANCEL); break;
  }
}
