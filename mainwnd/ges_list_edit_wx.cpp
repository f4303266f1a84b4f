// The tag list's in-place editing, and its wheel, scroll and focus handling.
#include "mainwnd/tagmira_dlg_wx.h"

void CGesList::BindEditHooks() {
  Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &CGesList::OnBeginLabelEdit, this);
  Bind(wxEVT_LIST_END_LABEL_EDIT, &CGesList::OnEndLabelEdit, this);
}

void CGesList::ReleaseEditHooks() {}

// No editor yet: the label itself is never edited.
void CGesList::OnBeginLabelEdit(wxListEvent& event) { event.Veto(); }
void CGesList::OnEndLabelEdit(wxListEvent& event) { event.Veto(); }
void CGesList::OnListMouseWheel(wxMouseEvent& event) { event.Skip(); }
void CGesList::OnListScroll(wxScrollWinEvent& event) { event.Skip(); }
void CGesList::OnListSetFocus(wxFocusEvent& event) { event.Skip(); }
void CGesList::OnListKillFocus(wxFocusEvent& event) { event.Skip(); }
bool CGesList::EndValueEditor(bool bCommit) { return false; }
