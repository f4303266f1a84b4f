// The main window's commands that open other windows. Each window comes with its own
// change; until then its command does nothing.
#include "mainwnd/tagmira_dlg_wx.h"

void CTagmiraDlg::OnMakerNote() {}
void CTagmiraDlg::OnImageView() {}
void CTagmiraDlg::OnHistogram() {}
void CTagmiraDlg::OnFileOutput() {}
void CTagmiraDlg::OnBatch() {}
void CTagmiraDlg::OnSettings() {}
void CTagmiraDlg::OnAbout() {}
void CTagmiraDlg::OnSummary() {}
void CTagmiraDlg::OnFileList() {}
void CTagmiraDlg::OnWebSite() {}
