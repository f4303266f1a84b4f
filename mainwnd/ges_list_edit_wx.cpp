// The tag list's in-place editing: three editors over the value cell (an edit box, a
// drop-down list, a date picker beside a time picker), opened by a slow second click
// on a selected row, and written back when the editor loses the focus or the list is
// scrolled. What each row opens and how the value becomes bytes is tag_edit.h's; this
// file places the controls and watches the focus.
#include <algorithm>
#include <ctime>

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/settings.h>
#include <wx/timectrl.h>
#include <wx/timer.h>

#include "app/message_box.h"
#include "engine/exif.h"
#include "mainwnd/tag_edit.h"
#include "mainwnd/tagmira_dlg_wx.h"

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

// The local moment of a picker value, taken field by field (wxDateTime's own ticks stop
// at 1970 and 2038).
time_t ToTimeT(const wxDateTime& d) {
  struct tm tm {};
  tm.tm_year = d.GetYear() - 1900;
  tm.tm_mon = static_cast<int>(d.GetMonth());
  tm.tm_mday = d.GetDay();
  tm.tm_hour = d.GetHour();
  tm.tm_min = d.GetMinute();
  tm.tm_sec = d.GetSecond();
  tm.tm_isdst = -1;
  return mktime(&tm);
}

// Binds fn to the kill-focus event of w and of every window inside it: focus events do
// not travel up to the parent, and the pickers are built of several windows.
template <class Fn>
void BindKillFocusDeep(wxWindow* w, Fn fn) {
  w->Bind(wxEVT_KILL_FOCUS, fn);
  for (wxWindow* c : w->GetChildren()) BindKillFocusDeep(c, fn);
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
    m_pDate = new wxDatePickerCtrl(this, kIdDate, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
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
  wxDatePickerCtrl* m_pDate;
  wxTimePickerCtrl* m_pTime;
};

// The editing state of the list.
struct CGesListEdit {
  CMyCombo* m_Combo = nullptr;
  CMyEdit* m_Edit = nullptr;
  CDateSetDlg* m_DateDlg = nullptr;
  int m_nEditItem = -1;  // the row whose editor is open, -1 when none is
  int m_nEditRow = -1;   // the row of the last editor opened
  int m_nEditKind = 0;   // kEditorText, kEditorChoice or kEditorDate
  int m_nEditTag = -1;
  // The drop-down's list part is open: it is a popup of the toolkit's own, so the focus
  // leaves our windows while the user picks from it.
  bool m_bComboDropped = false;
  // The list raises begin-label-edit only for clicks on the first column: a second,
  // slow click on the value cell of a selected row is recognised here.
  wxTimer m_slowClick;
  long m_nClickItem = -1;  // the selected row pressed on, waiting for the release

  wxWindow* OpenEditor() const {
    if (m_nEditItem < 0) return nullptr;
    switch (m_nEditKind) {
      case kEditorChoice: return m_Combo;
      case kEditorDate: return m_DateDlg;
      default: return m_Edit;
    }
  }
};

namespace {
void OnEditorKillFocus(CGesList& list, wxWindow* pNext);
void BeginEditAt(CGesList& list, long i);
void OnRowsLeftDown(CGesList& list, wxMouseEvent& e);
void OnRowsLeftUp(CGesList& list, wxMouseEvent& e);
void OnRowsDoubleClick(CGesList& list, wxMouseEvent& e);
void OnRowsKeyDown(CGesList& list, wxKeyEvent& e);
void OnSlowClick(CGesList& list);
void OpenEditorAt(CGesList& list, int i, const wxPoint& pt);
void CommitEdit(CGesList& list);
bool IsEditorOpen(const CGesList& list) { return list.m_pEdit && list.m_pEdit->m_nEditItem >= 0; }
}  // namespace

void CGesList::BindEditHooks() {
  // The rows live in an inner window (and the header in another) that receive the
  // wheel and the scroll events; they are the list's children before our editors.
  std::vector<wxWindow*> inner(GetChildren().begin(), GetChildren().end());
  m_pEdit = new CGesListEdit;
  CGesListEdit& ed = *m_pEdit;
  const wxFont font = GetFont();
  ed.m_Combo = new CMyCombo(this, font);
  ed.m_Edit = new CMyEdit(this, font);
  ed.m_DateDlg = new CDateSetDlg(this);
  for (wxWindow* w : {static_cast<wxWindow*>(ed.m_Combo), static_cast<wxWindow*>(ed.m_Edit),
                      static_cast<wxWindow*>(ed.m_DateDlg)}) {
    w->Hide();
    BindKillFocusDeep(w, [this](wxFocusEvent& e) {
      e.Skip();
      OnEditorKillFocus(*this, e.GetWindow());
    });
  }

  ed.m_Combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
    e.Skip();
    m_pEdit->m_bComboDropped = true;
  });
  ed.m_Combo->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
    e.Skip();
    m_pEdit->m_bComboDropped = false;
    // Picking closes the list part and the focus normally comes back to the combo; when
    // it went elsewhere instead, the editor has been left.
    OnEditorKillFocus(*this, nullptr);
  });

  Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CGesList::OnBeginLabelEdit, this);
  Bind(wxEVT_LIST_END_LABEL_EDIT, &CGesList::OnEndLabelEdit, this);
  ed.m_slowClick.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnSlowClick(*this); }, ed.m_slowClick.GetId());
  for (wxWindow* w : inner) {
    w->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnRowsLeftDown(*this, e); });
    w->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { OnRowsLeftUp(*this, e); });
    w->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnRowsDoubleClick(*this, e); });
    w->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnRowsKeyDown(*this, e); });
  }
  inner.push_back(this);
  for (wxWindow* w : inner) {
    w->Bind(wxEVT_MOUSEWHEEL, &CGesList::OnListMouseWheel, this);
    for (const auto& t : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
      w->Bind(t, &CGesList::OnListScroll, this);
  }
}

void CGesList::ReleaseEditHooks() {
  delete m_pEdit;  // the controls themselves are children of the list
  m_pEdit = nullptr;
}

void CGesList::OnBeginLabelEdit(wxListEvent& event) {
  // The list's own label editor never opens; the value cell gets one of ours.
  event.Veto();
  BeginEditAt(*this, event.GetIndex());
}

namespace {

// The row whose value cell is under the mouse, or -1.
long ValueCellUnderMouse(CGesList& list) {
  const wxPoint pt = list.ScreenToClient(wxGetMousePosition());
  const long nTop = std::max(0L, list.GetTopItem());
  const long nEnd = std::min(static_cast<long>(list.GetItemCount()), nTop + list.GetCountPerPage() + 2);
  for (long i = nTop; i < nEnd; ++i) {
    wxRect rc;
    if (list.GetSubItemRect(i, 2, rc, wxLIST_RECT_LABEL) && rc.Contains(pt)) return i;
  }
  return -1;
}

// Begin-label-edit for row i: an editor opens only when the mouse is over the row's
// value cell; the row is deselected then, editable or not.
void BeginEditAt(CGesList& list, long i) {
  if (!list.m_pEdit || IsEditorOpen(list)) return;
  const CReportTable& table = list.GetOwnerDlg()->GetTable();
  if (i < 0 || static_cast<size_t>(i) >= table.GetRowCount()) return;
  wxRect rc;
  if (!list.GetSubItemRect(i, 2, rc, wxLIST_RECT_LABEL)) return;
  if (!rc.Contains(list.ScreenToClient(wxGetMousePosition()))) return;
  list.SetItemState(i, 0, wxLIST_STATE_SELECTED);
  OpenEditorAt(list, static_cast<int>(i), rc.GetTopLeft());
}

// Mouse on the rows: a press on the value cell of a row that is already selected, and
// its release there, start the slow-click wait; a double click or a press elsewhere
// cancels it.
void OnRowsLeftDown(CGesList& list, wxMouseEvent& e) {
  e.Skip();
  CGesListEdit& ed = *list.m_pEdit;
  ed.m_slowClick.Stop();
  long i = ValueCellUnderMouse(list);
  bool bSelected = i >= 0 && (list.GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
  ed.m_nClickItem = (bSelected && !e.ShiftDown() && !e.ControlDown()) ? i : -1;
}

void OnRowsLeftUp(CGesList& list, wxMouseEvent& e) {
  e.Skip();
  CGesListEdit& ed = *list.m_pEdit;
  if (ed.m_nClickItem >= 0 && ValueCellUnderMouse(list) == ed.m_nClickItem)
    ed.m_slowClick.StartOnce(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) > 0
                                 ? wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)
                                 : 500);
  else
    ed.m_nClickItem = -1;
}

void OnRowsDoubleClick(CGesList& list, wxMouseEvent& e) {
  e.Skip();
  list.m_pEdit->m_slowClick.Stop();
  list.m_pEdit->m_nClickItem = -1;
}

// F2 asks for the focused row's editor, as the toolkit's own label editing would (the
// list does not raise begin-label-edit for it).
void OnRowsKeyDown(CGesList& list, wxKeyEvent& e) {
  if (e.GetKeyCode() != WXK_F2 || e.HasAnyModifiers()) {
    e.Skip();
    return;
  }
  long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  if (i >= 0) BeginEditAt(list, i);
}

void OnSlowClick(CGesList& list) {
  CGesListEdit& ed = *list.m_pEdit;
  long i = ed.m_nClickItem;
  ed.m_nClickItem = -1;
  if (i >= 0 && (list.GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)) BeginEditAt(list, i);
}

void OpenEditorAt(CGesList& list, int i, const wxPoint& pt) {
  CGesListEdit& ed = *list.m_pEdit;
  const CReportTable& table = list.GetOwnerDlg()->GetTable();
  const std::string& strValue = table.m_aColText[2][i];
  const uint16_t wTag = RowTagId(table.m_aColText[0][i]);
  ed.m_nEditTag = wTag;
  bool bDateError = false;
  EditorSetup setup = SetupEditor(wTag, strValue, &bDateError);
  if (bDateError) {
    ShowMessage(kBadDateText, "エラー", kMbOk | kMbIconError);
    return;
  }
  const wxSize size = ed.m_DateDlg->GetSize();
  switch (setup.nKind) {
    case kEditorChoice: {
      ed.m_nEditKind = kEditorChoice;
      ed.m_bComboDropped = false;
      ed.m_Combo->Clear();
      for (const std::string& s : setup.items) ed.m_Combo->Append(wxString::FromUTF8(s));
      ed.m_Combo->SetSelection(setup.nSelect);
      int nH = std::max(size.y, ed.m_Combo->GetBestSize().y);
      ed.m_Combo->SetSize(pt.x, pt.y, std::max(size.x, ed.m_Combo->GetBestSize().x), nH);
      ed.m_Combo->Show();
      ed.m_Combo->SetFocus();
      break;
    }
    case kEditorDate: {
      ed.m_nEditKind = kEditorDate;
      ed.m_DateDlg->Move(pt);
      wxDateTime dt = ToWxDateTime(setup.tDate);
      ed.m_DateDlg->m_pDate->SetValue(dt);
      ed.m_DateDlg->m_pTime->SetValue(dt);
      ed.m_DateDlg->Show();
      ed.m_DateDlg->m_pDate->SetFocus();
      break;
    }
    case kEditorText: {
      ed.m_nEditKind = kEditorText;
      ed.m_Edit->SetSize(pt.x, pt.y, size.x, std::max(size.y, ed.m_Edit->GetBestSize().y));
      ed.m_Edit->ChangeValue(wxString::FromUTF8(setup.strText));
      ed.m_Edit->DiscardEdits();
      ed.m_Edit->Show();
      ed.m_Edit->SetFocus();
      ed.m_Edit->SetInsertionPointEnd();
      break;
    }
    default:
      return;  // not editable: the row just stays deselected
  }
  ed.m_nEditRow = ed.m_nEditItem = i;
}

void OnEditorKillFocus(CGesList& list, wxWindow* pNext) {
  wxWindow* pEditor = list.m_pEdit ? list.m_pEdit->OpenEditor() : nullptr;
  if (!pEditor || !pEditor->IsShown()) return;
  // Moving between the two pickers, or into a drop-down's own list or calendar, stays
  // inside the editor.
  if (IsInside(pNext, pEditor)) return;
  if (pEditor == list.m_pEdit->m_Combo && list.m_pEdit->m_bComboDropped) return;
  // The focus event arrives while the focus is moving: write the value once the move
  // is complete, and only if the focus did not come back into the editor meanwhile.
  CGesList* pList = &list;
  list.CallAfter([pList, pEditor] {
    if (!pList->m_pEdit || pList->m_pEdit->OpenEditor() != pEditor) return;
    if (pEditor == pList->m_pEdit->m_Combo && pList->m_pEdit->m_bComboDropped) return;
    if (IsInside(wxWindow::FindFocus(), pEditor)) return;
    CommitEdit(*pList);
  });
}

// Closes the open editor and writes its value; nothing when no editor is open.
void CommitEdit(CGesList& list) {
  if (!list.m_pEdit) return;
  CGesListEdit& ed = *list.m_pEdit;
  CTagmiraDlg* pOwner = list.GetOwnerDlg();
  if (ed.m_nEditItem == -1) return;
  const int nTag = ed.m_nEditTag;
  // Reset first: hiding the editor moves the focus, and that must not commit again.
  ed.m_nEditItem = -1;
  EditorResult r;
  switch (ed.m_nEditKind) {
    case kEditorDate:
      ed.m_DateDlg->Hide();
      r.tDate = ToTimeT(ed.m_DateDlg->m_pDate->GetValue());
      r.tTime = ToTimeT(ed.m_DateDlg->m_pTime->GetValue());
      break;
    case kEditorChoice:
      ed.m_Combo->Hide();
      ed.m_bComboDropped = false;
      r.nChoice = ed.m_Combo->GetSelection();
      r.strText = ed.m_Combo->GetStringSelection().utf8_string();
      break;
    default:
      ed.m_Edit->Hide();
      r.strText = ed.m_Edit->GetValue().utf8_string();
      break;
  }
  const CReportTable& table = pOwner->GetTable();
  if (ed.m_nEditRow < 0 || static_cast<size_t>(ed.m_nEditRow) >= table.GetRowCount()) return;
  const int nIfd = static_cast<int>(table.m_aRowKind[ed.m_nEditRow]);
  if (CommitEditorValue(pOwner->Exif(), nIfd, static_cast<uint16_t>(nTag), r)) {
    pOwner->FillTagList();
    pOwner->SetModified();
  }
}

}  // namespace

void CGesList::OnEndLabelEdit(wxListEvent& event) { event.Veto(); }

void CGesList::OnListMouseWheel(wxMouseEvent& event) {
  CommitEdit(*this);
  event.Skip();
}

void CGesList::OnListScroll(wxScrollWinEvent& event) {
  CommitEdit(*this);
  event.Skip();
}

void CGesList::OnListSetFocus(wxFocusEvent& event) { event.Skip(); }
void CGesList::OnListKillFocus(wxFocusEvent& event) { event.Skip(); }

bool CGesList::IsValueEditorOpen() const { return IsEditorOpen(*this); }

bool CGesList::EndValueEditor(bool bCommit) {
  if (!IsEditorOpen(*this)) return false;
  if (bCommit) {
    CommitEdit(*this);
  } else {
    CGesListEdit& ed = *m_pEdit;
    ed.m_nEditItem = -1;
    ed.m_Combo->Hide();
    ed.m_Edit->Hide();
    ed.m_DateDlg->Hide();
  }
  return true;
}
