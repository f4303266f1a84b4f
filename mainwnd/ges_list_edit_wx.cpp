// CGesListEdit: the value editors of the tag list (see the header).
#include "mainwnd/ges_list_edit_wx.h"

#include <algorithm>
#include <ctime>

#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/settings.h>
#include <wx/timectrl.h>
#include <wx/timer.h>

#include "document/photo_document.h"
#include "mainwnd/editor_change.h"
#include "gui/my_date_picker_wx.h"
#include "mainwnd/editor_place.h"
#include "mainwnd/file_commands.h"
#include "mainwnd/ges_list_wx.h"
#include "platform/message_box.h"

namespace {

enum EditorId { kIdDate = 1012, kIdTime = 1013, kIdCombo = 1015, kIdEdit = 1016 };

// m_DateDlg's size in dialog units (date picker 52, time picker 40, both 15 high).
constexpr int kDateDlgWidthDu = 92;
constexpr int kDateDlgHeightDu = 15;
constexpr int kDatePickerWidthDu = 52;

// True when w is root or lies inside it (popups count as inside the control that owns
// them: a drop-down calendar's parent chain leads to its picker).
bool IsInside(const wxWindow* w, const wxWindow* root) {
  for (; w; w = w->GetParent())
    if (w == root) return true;
  return false;
}

wxDateTime ToWxDateTime(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(tm.tm_mday), static_cast<wxDateTime::Month>(tm.tm_mon),
                    tm.tm_year + 1900, static_cast<wxDateTime::wxDateTime_t>(tm.tm_hour),
                    static_cast<wxDateTime::wxDateTime_t>(tm.tm_min), static_cast<wxDateTime::wxDateTime_t>(tm.tm_sec));
}

// The local moment of a picker value.
time_t ToTimeT(const wxDateTime& d) {
  std::tm tm = PickerFields(d);
  return mktime(&tm);
}

bool IsRowSelected(const CGesList& list, long i) {
  return i >= 0 && (list.GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
}

}  // namespace

// The edit box (single line, border, scrolls horizontally).
class CMyEdit : public wxTextCtrl {
 public:
  CMyEdit(wxWindow* parent, const wxFont& font)
      : wxTextCtrl(parent, kIdEdit, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxTE_PROCESS_ENTER) {
    SetFont(font);
  }
};

// The drop-down list (choices only, no typing).
class CMyCombo : public wxComboBox {
 public:
  CMyCombo(wxWindow* parent, const wxFont& font)
      : wxComboBox(parent, kIdCombo, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                   wxCB_DROPDOWN | wxCB_READONLY) {
    SetFont(font);
  }
};

// The date picker with a drop-down calendar and the time picker with spin buttons, side
// by side on one child panel of the list.
class CDateSetDlg : public wxPanel {
 public:
  explicit CDateSetDlg(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    m_pDate = new CMyDatePicker(this, kIdDate);
    m_pTime = new wxTimePickerCtrl(this, kIdTime);
    // Dialog units give the proportions; the pickers' own best sizes are the minimum
    // (GTK's controls are taller than a list row).
    wxSize du = ConvertDialogToPixels(wxSize(kDateDlgWidthDu, kDateDlgHeightDu));
    int nDateW = std::max(ConvertDialogToPixels(wxSize(kDatePickerWidthDu, 0)).x, m_pDate->GetBestSize().x);
    int nTimeW = std::max(du.x - ConvertDialogToPixels(wxSize(kDatePickerWidthDu, 0)).x, m_pTime->GetBestSize().x);
    int nH = std::max({du.y, m_pDate->GetBestSize().y, m_pTime->GetBestSize().y});
    m_pDate->SetSize(0, 0, nDateW, nH);
    m_pTime->SetSize(nDateW, 0, nTimeW, nH);
    SetSize(nDateW + nTimeW, nH);
  }
  CMyDatePicker* m_pDate;
  wxTimePickerCtrl* m_pTime;
};

CGesListEdit::CGesListEdit(CGesList& list) : m_list(list) {
  // The rows live in an inner window (and the header in another) that receive the
  // wheel and the scroll events; they are the list's children before our editors.
  std::vector<wxWindow*> inner(list.GetChildren().begin(), list.GetChildren().end());
  const wxFont font = list.GetFont();
  m_Combo = new CMyCombo(&list, font);
  m_Edit = new CMyEdit(&list, font);
  m_DateDlg = new CDateSetDlg(&list);
  for (wxWindow* w : {static_cast<wxWindow*>(m_Combo), static_cast<wxWindow*>(m_Edit),
                      static_cast<wxWindow*>(m_DateDlg)}) {
    w->Hide();
    BindKillFocusDeep(w);
  }
  // The list scrolls to show a child that takes the focus; our editors are placed by us,
  // and a drop-down calendar (a window of its own below the editor) would scroll the
  // rows away from the editor.
  list.Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
    for (wxWindow* w : {static_cast<wxWindow*>(m_Combo), static_cast<wxWindow*>(m_Edit),
                        static_cast<wxWindow*>(m_DateDlg)})
      if (IsInside(e.GetWindow(), w)) return;
    e.Skip();
  });
  m_Combo->Bind(wxEVT_COMBOBOX_DROPDOWN, &CGesListEdit::OnComboDropDown, this);
  m_Combo->Bind(wxEVT_COMBOBOX_CLOSEUP, &CGesListEdit::OnComboCloseUp, this);

  list.Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CGesListEdit::OnBeginLabelEdit, this);
  m_timer.SetOwner(this);
  Bind(wxEVT_TIMER, &CGesListEdit::OnSlowClickTimer, this, m_timer.GetId());
  for (wxWindow* w : inner) {
    w->Bind(wxEVT_LEFT_DOWN, &CGesListEdit::OnRowsLeftDown, this);
    w->Bind(wxEVT_LEFT_UP, &CGesListEdit::OnRowsLeftUp, this);
    w->Bind(wxEVT_LEFT_DCLICK, &CGesListEdit::OnRowsDoubleClick, this);
    w->Bind(wxEVT_KEY_DOWN, &CGesListEdit::OnRowsKeyDown, this);
  }
  inner.push_back(&list);
  for (wxWindow* w : inner) {
    w->Bind(wxEVT_MOUSEWHEEL, &CGesListEdit::OnWheel, this);
    for (const auto& t : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
      w->Bind(t, &CGesListEdit::OnScroll, this);
  }
}

CGesListEdit::~CGesListEdit() {
  m_timer.Stop();
  m_nEditItem = -1;
  // The editors go first, while the focus events they send on the way still find us.
  for (wxWindow* w : {static_cast<wxWindow*>(m_Combo), static_cast<wxWindow*>(m_Edit),
                      static_cast<wxWindow*>(m_DateDlg)})
    delete w;
}

// Focus events do not travel up to the parent, and the pickers are built of several
// windows: every window inside an editor reports its own.
void CGesListEdit::BindKillFocusDeep(wxWindow* w) {
  w->Bind(wxEVT_KILL_FOCUS, &CGesListEdit::OnKillFocus, this);
  for (wxWindow* c : w->GetChildren()) BindKillFocusDeep(c);
}

void CGesListEdit::OnKillFocus(wxFocusEvent& e) {
  e.Skip();
  OnEditorKillFocus(e.GetWindow());
}

void CGesListEdit::OnComboDropDown(wxCommandEvent& e) {
  e.Skip();
  m_bComboDropped = true;
  m_nDropSelection = m_Combo->GetSelection();
}

// The list part closes with a pick (another item is selected now), or with Escape or a
// click outside it (the item is the one it opened with). A pick is the editor's value,
// written when the editor closes as with the other editors: the focus goes back to the
// combo. Otherwise the editor is cancelled and closes without writing.
void CGesListEdit::OnComboCloseUp(wxCommandEvent& e) {
  e.Skip();
  m_bComboDropped = false;
  // The toolkit selects the picked item after it has closed the list part.
  CallAfter([this] {
    if (OpenEditor() != m_Combo || m_bComboDropped) return;
    if (m_Combo->GetSelection() != m_nDropSelection) {
      m_Combo->SetFocus();
    } else {
      End(false);
      m_list.SetFocus();
    }
  });
}

// Scrolling the list or turning the wheel writes an open editor's value first.
void CGesListEdit::OnWheel(wxMouseEvent& e) {
  Commit();
  e.Skip();
}

void CGesListEdit::OnScroll(wxScrollWinEvent& e) {
  Commit();
  e.Skip();
}

wxWindow* CGesListEdit::OpenEditor() const {
  if (m_nEditItem < 0) return nullptr;
  switch (m_nEditKind) {
    case kEditorChoice: return m_Combo;
    case kEditorDate: return m_DateDlg;
    default: return m_Edit;
  }
}

void CGesListEdit::OnBeginLabelEdit(wxListEvent& event) {
  event.Veto();
  BeginEditAt(event.GetIndex());
}

// The row whose value cell is under the mouse, or -1.
long CGesListEdit::ValueCellUnderMouse() const {
  const wxPoint pt = m_list.ScreenToClient(wxGetMousePosition());
  const long nTop = std::max(0L, m_list.GetTopItem());
  const long nEnd = std::min(static_cast<long>(m_list.GetItemCount()), nTop + m_list.GetCountPerPage() + 2);
  for (long i = nTop; i < nEnd; ++i) {
    wxRect rc;
    if (m_list.GetSubItemRect(i, 2, rc, wxLIST_RECT_LABEL) && rc.Contains(pt)) return i;
  }
  return -1;
}

// The tallest of the editors: what the rows must make room for.
int CGesListEdit::EditorHeight() const {
  return std::max({m_DateDlg->GetSize().y, m_Combo->GetBestSize().y, m_Edit->GetBestSize().y});
}

// Begin-label-edit for row i: from the mouse an editor opens only when the pointer is
// over the row's value cell, from the keyboard (F2) for the focused row; the row is
// deselected then, editable or not. The list scrolls so the whole editor is visible.
void CGesListEdit::BeginEditAt(long i, bool bKeyboard) {
  if (IsOpen()) return;
  if (i < 0 || i >= m_list.GetItemCount()) return;
  wxRect rc;
  if (!m_list.GetSubItemRect(i, 2, rc, wxLIST_RECT_LABEL)) return;
  if (!bKeyboard && !rc.Contains(m_list.ScreenToClient(wxGetMousePosition()))) return;
  m_list.SetItemState(i, 0, wxLIST_STATE_SELECTED);

  const int nEditorH = EditorHeight();
  m_list.EnsureVisible(EditorLastRow(i, rc.height, nEditorH, m_list.GetItemCount()));
  m_list.EnsureVisible(i);
  if (!m_list.GetSubItemRect(i, 2, rc, wxLIST_RECT_LABEL)) return;
  // The rows' area: below the header (the top visible row's top) to the client's bottom.
  wxRect rcTop;
  const int nRowsTop = m_list.GetSubItemRect(m_list.GetTopItem(), 2, rcTop, wxLIST_RECT_LABEL) ? rcTop.y : 0;
  rc.y = EditorTop(rc.y, nEditorH, nRowsTop, m_list.GetClientSize().y);
  OpenEditorAt(static_cast<int>(i), rc.GetTopLeft());
}

void CGesListEdit::OnRowsLeftDown(wxMouseEvent& e) {
  e.Skip();
  m_timer.Stop();
  long i = ValueCellUnderMouse();
  m_slowClick.OnPress(i, IsRowSelected(m_list, i), e.ShiftDown() || e.ControlDown());
}

void CGesListEdit::OnRowsLeftUp(wxMouseEvent& e) {
  e.Skip();
  if (!m_slowClick.OnRelease(ValueCellUnderMouse())) return;
  int nMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
  m_timer.StartOnce(nMs > 0 ? nMs : 500);
}

void CGesListEdit::OnRowsDoubleClick(wxMouseEvent& e) {
  e.Skip();
  m_timer.Stop();
  m_slowClick.Cancel();
}

// F2 asks for the focused row's editor, as the toolkit's own label editing would (the
// list does not raise begin-label-edit for it).
void CGesListEdit::OnRowsKeyDown(wxKeyEvent& e) {
  if (e.GetKeyCode() != WXK_F2 || e.HasAnyModifiers()) {
    e.Skip();
    return;
  }
  long i = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  if (i >= 0) BeginEditAt(i, true);
}

void CGesListEdit::OnSlowClickTimer(wxTimerEvent&) {
  long i = m_slowClick.OnTimer();
  if (IsRowSelected(m_list, i)) BeginEditAt(i);
}

void CGesListEdit::OpenEditorAt(int i, const wxPoint& pt) {
  // The row says which entry it shows; the editor starts from that entry's value.
  const CTableRow* pRow = m_list.Document().Row(static_cast<size_t>(i));
  if (!pRow || pRow->IsHeading()) return;  // not editable: the row just stays deselected
  m_nEditIfd = pRow->nIfd;
  m_nEditEntry = pRow->nEntry;
  bool bDateError = false;
  EditorSetup setup = m_list.Document().SetupEdit(m_nEditIfd, m_nEditEntry, &bDateError);
  m_setup = setup;
  if (bDateError) {
    ShowError(kBadDateText);
    return;
  }
  const wxSize size = m_DateDlg->GetSize();
  switch (setup.nKind) {
    case kEditorChoice: {
      m_nEditKind = kEditorChoice;
      m_bComboDropped = false;
      m_Combo->Clear();
      for (const std::string& s : setup.items) m_Combo->Append(wxString::FromUTF8(s));
      m_Combo->SetSelection(setup.nSelect);
      int nH = std::max(size.y, m_Combo->GetBestSize().y);
      m_Combo->SetSize(pt.x, pt.y, std::max(size.x, m_Combo->GetBestSize().x), nH);
      m_Combo->Show();
      m_Combo->SetFocus();
      break;
    }
    case kEditorDate: {
      m_nEditKind = kEditorDate;
      m_DateDlg->Move(pt);
      wxDateTime dt = ToWxDateTime(setup.tDate);
      m_DateDlg->m_pDate->SetDateValue(dt);
      m_DateDlg->m_pTime->SetValue(dt);
      m_DateDlg->Show();
      m_DateDlg->m_pDate->SetFocus();
      break;
    }
    case kEditorText: {
      m_nEditKind = kEditorText;
      m_Edit->SetSize(pt.x, pt.y, size.x, std::max(size.y, m_Edit->GetBestSize().y));
      m_Edit->ChangeValue(wxString::FromUTF8(setup.strText));
      m_Edit->DiscardEdits();
      m_Edit->Show();
      m_Edit->SetFocus();
      m_Edit->SetInsertionPointEnd();
      break;
    }
    default:
      return;  // not editable: the row just stays deselected
  }
  m_nEditItem = i;
}

void CGesListEdit::OnEditorKillFocus(wxWindow* pNext) {
  wxWindow* pEditor = OpenEditor();
  if (!pEditor || !pEditor->IsShown()) return;
  // Moving between the two pickers, or into a drop-down's own list or calendar, stays
  // inside the editor.
  if (IsInside(pNext, pEditor)) return;
  if (pEditor == m_Combo && m_bComboDropped) return;
  // The focus event arrives while the focus is moving: write the value once the move
  // is complete, and only if the focus did not come back into the editor meanwhile.
  CallAfter([this, pEditor] {
    if (OpenEditor() != pEditor) return;
    if (pEditor == m_Combo && m_bComboDropped) return;
    if (IsInside(wxWindow::FindFocus(), pEditor)) return;
    Commit();
  });
}

// Closes the open editor and writes its value; nothing when no editor is open.
void CGesListEdit::Commit() {
  if (m_nEditItem == -1) return;
  // Reset first: hiding the editor moves the focus, and that must not commit again.
  m_nEditItem = -1;
  EditorResult r;
  switch (m_nEditKind) {
    case kEditorDate:
      m_DateDlg->Hide();
      r.tDate = ToTimeT(m_DateDlg->m_pDate->GetDateValue());
      r.tTime = ToTimeT(m_DateDlg->m_pTime->GetValue());
      break;
    case kEditorChoice:
      m_Combo->Hide();
      m_bComboDropped = false;
      r.nChoice = m_Combo->GetSelection();
      r.strText = m_Combo->GetStringSelection().utf8_string();
      break;
    default:
      m_Edit->Hide();
      r.strText = m_Edit->GetValue().utf8_string();
      break;
  }
  if (EditorLeftUnchanged(m_setup, r)) return;
  // The document refills the rows and marks the change; its observers follow.
  CFileCommands(m_list.Document()).Edit(m_nEditIfd, m_nEditEntry, r);
}

bool CGesListEdit::End(bool bCommit) {
  if (!IsOpen()) return false;
  if (bCommit) {
    Commit();
  } else {
    m_nEditItem = -1;
    m_Combo->Hide();
    m_Edit->Hide();
    m_DateDlg->Hide();
  }
  return true;
}
