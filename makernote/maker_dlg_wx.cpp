/*
 * Shows a dump model in a self-painted window and puts that window into a dialog. Event handlers
 * translate pixels and key codes into model calls, then Changed moves the scroll bar and queues a
 * repaint; OnPaint only reads the model. The cell size measured by SetDumpFont links pixels to
 * cells in both directions, so painting and hit testing agree. ShowModal therefore sets the font
 * first, then widens the control if needed, and hands over the bytes last.
 */
#include "makernote/maker_dlg_wx.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/escape_close_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/wx_text_wx.h"

namespace {

const wxColour kHeaderText(255, 255, 100);
const wxColour kHeaderBack(50, 150, 100);

}  // namespace

// wxWANTS_CHARS lets Tab and the arrow keys reach OnKeyDown; without it the dialog would use them
// to move the focus.
CDumpEditCtrl::CDumpEditCtrl(wxWindow* pParent, wxWindowID nId, const wxPoint& pos, const wxSize& size)
    : wxWindow(pParent, nId, pos, size, wxVSCROLL | wxBORDER_SIMPLE | wxWANTS_CHARS) {
  // wxAutoBufferedPaintDC in OnPaint requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // painted whole off-screen, never erased first
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_PAINT, &CDumpEditCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CDumpEditCtrl::OnSize, this);
  Bind(wxEVT_KEY_DOWN, &CDumpEditCtrl::OnKeyDown, this);
  Bind(wxEVT_LEFT_DOWN, &CDumpEditCtrl::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CDumpEditCtrl::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CDumpEditCtrl::OnLeftUp, this);
  Bind(wxEVT_MOUSEWHEEL, &CDumpEditCtrl::OnWheel, this);
  // The capture is already gone here, so only the flags are reset and ReleaseMouse is not called.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bDragging = m_bDragPending = false; });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
    m_bFocus = true;
    Refresh(false);
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent&) {  // the caret goes with the focus
    m_bFocus = false;
    Refresh(false);
  });
  // Typed characters, double clicks and the context menu do nothing.
  Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
  Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
  for (const auto* pType : {&wxEVT_SCROLLWIN_TOP, &wxEVT_SCROLLWIN_BOTTOM, &wxEVT_SCROLLWIN_LINEUP,
                             &wxEVT_SCROLLWIN_LINEDOWN, &wxEVT_SCROLLWIN_PAGEUP, &wxEVT_SCROLLWIN_PAGEDOWN,
                             &wxEVT_SCROLLWIN_THUMBTRACK, &wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(*pType, &CDumpEditCtrl::OnScroll, this);
}

bool CDumpEditCtrl::SetDumpFont(int nPointSize10, const char* pszFaceUtf8) {
  // Tenths become whole points: 100 gives 10, and 105 gives 10 as well.
  wxFont font = MakeUiFont(nPointSize10 / 10, pszFaceUtf8, true);
  if (!font.IsOk()) return false;
  font.SetFamily(wxFONTFAMILY_TELETYPE);
  wxClientDC dc(this);
  dc.SetFont(font);
  // The extent of one digit serves as the cell for every column, so the panes line up only with a
  // fixed-pitch font.
  wxSize sz = dc.GetTextExtent(Wx("0"));
  // HitAt and OnMotion divide by both sizes, so zero must not get into the members.
  if (sz.x <= 0 || sz.y <= 0) return false;
  m_font = font;
  m_cxChar = sz.x;
  m_cyLine = sz.y;
  UpdateLines();
  return true;
}

bool CDumpEditCtrl::SetData(const uint8_t* pData, int nSize) {
  if (!m_model.SetData(pData, nSize)) return false;
  // The line count comes first, because Changed uses it as the scroll bar's page.
  UpdateLines();
  Changed();
  return true;
}

void CDumpEditCtrl::UpdateLines() { m_model.SetViewHeight(GetClientSize().y, m_cyLine); }

void CDumpEditCtrl::UpdateScrollBar() {
  // Positions 0 … size / 16 with a page of the lines shown: the toolkit's range counts
  // the thumb, so it is one more than the last position a page can start at plus the page.
  const int nPage = std::max(m_model.m_nLines, 1);
  // For 100 bytes and 4 lines the range is 7 and the page 4, so the thumb stops at position 3, the
  // line ScrollToEnd picks.
  SetScrollbar(wxVERTICAL, m_model.GetScrollPos(), nPage, m_model.GetScrollMax() + 1);
}

void CDumpEditCtrl::Changed() {
  UpdateScrollBar();
  Refresh(false);
}

void CDumpEditCtrl::OnSize(wxSizeEvent& event) {
  UpdateLines();
  Changed();
  event.Skip();
}

std::optional<CDumpHit> CDumpEditCtrl::HitAt(const wxPoint& pt) const {
  // Division truncates toward zero, so without this test a point at x = -3 would count as column
  // 0.
  if (pt.x < 0 || pt.y < 0) return std::nullopt;
  return m_model.HitTest(pt.x / m_cxChar, pt.y / m_cyLine);
}

void CDumpEditCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize sz = GetClientSize();
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(m_font);
  // Solid mode makes DrawText fill the cells behind the glyphs, which draws the header band and
  // the selection highlight.
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetTextForeground(kHeaderText);
  dc.SetTextBackground(kHeaderBack);
  dc.DrawText(Wx(kDumpHeader), 0, 0);
  if (m_model.m_nSize == 0) return;

  const wxColour hiText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  const wxColour hiBack = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  // Lines until the last byte, or until the next line would begin below the client area.
  for (int row = 1; row * m_cyLine < sz.y; ++row) {
    std::vector<CDumpCell> hex = m_model.HexCells(row);
    // Both panes cover the same bytes, so testing one is enough.
    if (hex.empty()) break;
    std::vector<CDumpCell> text = m_model.TextCells(row);
    for (const std::vector<CDumpCell>* pCells : {&hex, &text})
      for (const CDumpCell& c : *pCells) {
        dc.SetTextForeground(c.bSelected ? hiText : *wxBLACK);
        dc.SetTextBackground(c.bSelected ? hiBack : *wxWHITE);
        dc.DrawText(Wx(c.strText), c.nColumn * m_cxChar, row * m_cyLine);
      }
  }
  // The block caret (a black block with its byte in white) and the marker line under
  // the same byte in the other pane; both only with the focus and without a selection.
  std::optional<CDumpCaret> caret = m_model.GetCaret();
  if (!caret || !m_bFocus) return;
  const int y = caret->nRow * m_cyLine;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  // The block is drawn before its text. With the caret just after the last byte no cell matches
  // below, and the plain block remains.
  dc.DrawRectangle(caret->nColumn * m_cxChar, y, caret->nWidth * m_cxChar, m_cyLine);
  const std::vector<CDumpCell> cells = m_model.m_bTextPane ? m_model.TextCells(caret->nRow) : m_model.HexCells(caret->nRow);
  for (const CDumpCell& c : cells) {
    if (c.nColumn != caret->nColumn) continue;
    dc.SetTextForeground(*wxWHITE);
    dc.SetTextBackground(*wxBLACK);
    // Cutting to the caret's width drops the blank after a hex pair, so the black background does
    // not spill into a third cell.
    dc.DrawText(Wx(c.strText.substr(0, caret->nWidth)), c.nColumn * m_cxChar, y);
  }
  dc.DrawRectangle(caret->nMarkColumn * m_cxChar, y + m_cyLine - 2, caret->nMarkWidth * m_cxChar, 2);
}

void CDumpEditCtrl::OnKeyDown(wxKeyEvent& event) {
  static const std::pair<int, DumpKey> kKeys[] = {
      {WXK_TAB, DumpKey::kTab},       {WXK_LEFT, DumpKey::kLeft},          {WXK_RIGHT, DumpKey::kRight},
      {WXK_UP, DumpKey::kUp},         {WXK_DOWN, DumpKey::kDown},          {WXK_PAGEUP, DumpKey::kPageUp},
      {WXK_PAGEDOWN, DumpKey::kPageDown}, {WXK_HOME, DumpKey::kHome},      {WXK_END, DumpKey::kEnd},
      {WXK_NUMPAD_LEFT, DumpKey::kLeft}, {WXK_NUMPAD_RIGHT, DumpKey::kRight}, {WXK_NUMPAD_UP, DumpKey::kUp},
      {WXK_NUMPAD_DOWN, DumpKey::kDown}, {WXK_NUMPAD_PAGEUP, DumpKey::kPageUp},
      {WXK_NUMPAD_PAGEDOWN, DumpKey::kPageDown}, {WXK_NUMPAD_HOME, DumpKey::kHome}, {WXK_NUMPAD_END, DumpKey::kEnd},
  };
  for (auto [nCode, key] : kKeys) {
    if (event.GetKeyCode() != nCode) continue;
    // A key from the table is not skipped, so it ends here even when the model has no bytes to
    // move over.
    m_model.OnKey(key, event.ShiftDown(), event.ControlDown());
    Changed();
    return;
  }
  event.Skip();  // Escape and the rest go on to the dialog
}

void CDumpEditCtrl::OnLeftDown(wxMouseEvent& event) {
  // The event is not skipped, so the control takes the focus itself, even when the click hits no
  // byte.
  SetFocus();
  if (m_model.m_nSize == 0) return;
  std::optional<CDumpHit> hit = HitAt(event.GetPosition());
  if (!hit) return;  // a press on no byte starts nothing, not even a drag
  m_model.Click(*hit, event.ShiftDown());
  if (!event.ShiftDown()) {
    // A selection starts only once the pointer moves beyond the drag threshold.
    m_bDragPending = true;
    m_ptDown = event.GetPosition();
    // Kept from the press, because by the time the threshold is passed the pointer may be over
    // another byte.
    m_hitDown = *hit;
  }
  Changed();
}

void CDumpEditCtrl::OnMotion(wxMouseEvent& event) {
  if (!event.LeftIsDown()) return;
  const wxPoint pt = event.GetPosition();
  if (m_bDragPending) {
    const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this), dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
    // Leaving the threshold on one axis is enough: with 4 pixels, a move of 4 is still a click and
    // 5 starts the drag. GetMetric returns -1 where the system has no value, hence the minimum of
    // 1.
    if (std::abs(pt.x - m_ptDown.x) <= std::max(dx, 1) && std::abs(pt.y - m_ptDown.y) <= std::max(dy, 1)) return;
    m_bDragPending = false;
    m_bDragging = true;
    m_model.BeginDrag(m_hitDown);
    // With the capture, moves outside the window still arrive, which scrolling during a drag
    // depends on.
    if (!HasCapture()) CaptureMouse();
  }
  if (!m_bDragging || !m_model.HasSelection()) return;
  // The header and everything above it become row 0, which DragTo takes as the request to scroll
  // up.
  const int nRow = pt.y < m_cyLine ? 0 : pt.y / m_cyLine;
  // A pointer left of the window counts as column 0. Scrolling is driven by motion events alone,
  // one line for each.
  m_model.DragTo(std::max(pt.x, 0) / m_cxChar, nRow, pt.y >= GetClientSize().y);
  Changed();
}

void CDumpEditCtrl::OnLeftUp(wxMouseEvent&) {
  m_bDragPending = false;
  m_bDragging = false;
  // A plain click never took the capture, and wxWidgets asserts when ReleaseMouse is called
  // without it.
  if (HasCapture()) ReleaseMouse();
}

void CDumpEditCtrl::OnWheel(wxMouseEvent& event) {
  // Only the sign of the rotation counts: 120 and 240 both scroll up one line.
  m_model.Wheel(event.GetWheelRotation());
  Changed();
}

// Scrolling moves the top line only; the caret keeps its byte and may leave the view.
void CDumpEditCtrl::OnScroll(wxScrollWinEvent& event) {
  const wxEventType t = event.GetEventType();
  if (t == wxEVT_SCROLLWIN_LINEUP) {
    m_model.LineUp();
  } else if (t == wxEVT_SCROLLWIN_LINEDOWN) {
    m_model.LineDown();
  } else if (t == wxEVT_SCROLLWIN_PAGEUP) {
    m_model.PageUp();
  } else if (t == wxEVT_SCROLLWIN_PAGEDOWN) {
    m_model.PageDown();
  } else if (t == wxEVT_SCROLLWIN_THUMBTRACK) {
    // The position is in lines: 3 becomes byte offset 48.
    m_model.ThumbTrack(event.GetPosition());
  } else if (t == wxEVT_SCROLLWIN_TOP) {
    m_model.m_nTop = 0;
  } else if (t == wxEVT_SCROLLWIN_BOTTOM) {
    m_model.ScrollToEnd();
  } else {
    return;  // the thumb's release changes nothing further
  }
  Changed();
}

CMakerDlg::CMakerDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("メーカーノート"), wxDefaultPosition,
                                                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // Set before the conversion below, since dialog units are derived from the dialog's font.
  SetFont(MakeUiFont(10, kFaceGothic, true));
  const wxSize sz = ConvertDialogToPixels(wxSize(295, 203));
  auto* pSizer = new wxBoxSizer(wxVERTICAL);
  // The 14 pixels are the sizer's border of 7 on each side, so control and border together fill
  // the converted size.
  m_pDump = new CDumpEditCtrl(this, kIdDump, wxDefaultPosition, sz - wxSize(14, 14));
  pSizer->Add(m_pDump, 1, wxEXPAND | wxALL, 7);
  SetSizerAndFit(pSizer);
  CloseOnEscape(*this);
}

int CMakerDlg::ShowModal() {
  m_pDump->SetDumpFont(100, kFaceGothic);
  // The template's size, or wider when the font needs more for the 67 cells of a line
  // beside the scroll bar.
  wxSize szMin = m_pDump->GetSize() - m_pDump->GetClientSize();
  // At this point szMin.x holds just the border and scroll bar; cells 8 pixels wide add 67 * 8 =
  // 536.
  szMin.x += 67 * m_pDump->m_cxChar;
  szMin.y = m_pDump->GetSize().y;
  if (szMin.x > m_pDump->GetSize().x) {
    m_pDump->SetMinSize(szMin);
    Fit();
  }
  m_pDump->SetData(m_aMakerNote.data(), static_cast<int>(m_aMakerNote.size()));
  // Swapping with a temporary frees the memory, which clear() need not do. On a second ShowModal
  // without new bytes SetData refuses the empty vector, and the control still shows the earlier
  // ones.
  std::vector<uint8_t>().swap(m_aMakerNote);  // the control keeps its own copy
  CentreOnParent();
  // Deferred until the modal loop runs, so that it comes after the focus the dialog sets on
  // opening.
  CallAfter([this] { m_pDump->SetFocus(); });
  return wxDialog::ShowModal();
}
