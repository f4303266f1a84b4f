// The main window's file and list commands and its context menus.
#include <wx/event.h>

#include "mainwnd/tagmira_dlg_wx.h"

void CTagmiraDlg::InitCommands() {}
void CTagmiraDlg::ReleaseCommands() {}

void CTagmiraDlg::OnSelectAll() {}
void CTagmiraDlg::OnInvertSelection() {}
void CTagmiraDlg::OnCopySelection() {}
void CTagmiraDlg::OnAddGps() {}
void CTagmiraDlg::OnFileOpen() {}
void CTagmiraDlg::OnFileNew() {}
void CTagmiraDlg::OnFileSave() {}
void CTagmiraDlg::OnFileSaveAs() {}
void CTagmiraDlg::OnDeleteExif() {}
void CTagmiraDlg::OnShowMap() {}
void CTagmiraDlg::OnHelp() {}

void CTagmiraDlg::OnContextMenu(wxContextMenuEvent& event) { event.Skip(); }
