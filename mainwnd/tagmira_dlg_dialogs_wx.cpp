// The main window's commands that open other windows. Each window comes with its own
// change; until then its command does nothing.
#include "mainwnd/tagmira_dlg_wx.h"

#include <utility>
#include <vector>

#include "gui/browser_open_wx.h"
#include "batch/bat_dlg_wx.h"
#include "engine/exif.h"
#include "geotag/geo_dlg_wx.h"
#include "imaging/hist_dlg_wx.h"
#include "imaging/view_dlg_wx.h"
#include "makernote/maker_dlg_wx.h"
#include "reports/file_out_dlg_wx.h"
#include "mainwnd/about_dlg_wx.h"
#include "mainwnd/file_list_dlg_wx.h"
#include "mainwnd/main_table.h"
#include "mainwnd/set_dlg_wx.h"
#include "mainwnd/update_check.h"
#include "summary/summary_dlg_wx.h"

void CTagmiraDlg::OnMakerNote() {
  std::vector<uint8_t> bytes;
  if (m_doc.Exif().GetMakerNote(bytes) == 0) return;  // no maker note: nothing opens
  CMakerDlg dlg(this);
  dlg.m_aMakerNote = std::move(bytes);
  dlg.ShowModal();
}
void CTagmiraDlg::OnImageView() {
  CViewDlg dlg(this);
  dlg.m_pMainImage = &m_Image;
  dlg.m_pExif = &Exif();
  dlg.ShowModal();
  m_pPicture->Refresh();  // the picture may now be the full-size one
}

void CTagmiraDlg::OnHistogram() {
  CHistDlg dlg(this);
  dlg.m_pMainImage = &m_Image;
  dlg.ShowModal();
  m_pPicture->Refresh();
}
void CTagmiraDlg::OnFileOutput() {
  // The report of the shown photo is made of its rows as the list shows them.
  CReportTable table;
  FillShownTable(table, m_doc);
  CFileOutDlg dlg(this, CShownImage{&table, m_doc.GetPath()});
  dlg.m_out.m_bImageLoaded = GetRowCount() > 0;
  dlg.ShowModal();
  m_doc.ReloadIfChangedOnDisk();
}
// A job that may have written the shown photo: without unsaved changes the window shows
// the photo as the job left it (with them, the next save takes the job's data).
void CTagmiraDlg::OnBatch() {
  CBatDlg dlg(this);
  dlg.ShowModal();
  m_doc.ReloadIfChangedOnDisk();
}
// The switches take effect at once; the window writes them when it closes.
void CTagmiraDlg::OnSettings() {
  CSetDlg dlg(this);
  if (dlg.ShowModal() == wxID_OK) ApplyToolTipSwitch();
}

void CTagmiraDlg::OnAbout() {
  CAboutDlg dlg(this);
  dlg.ShowModal();
}
// The summary dialog runs without a parent, as a window of its own.
void CTagmiraDlg::OnSummary() {
  CSummaryDlg dlg(nullptr);
  dlg.ShowModal();
}
void CTagmiraDlg::OnGeotag() {
  CGeoDlg dlg(this);
  dlg.ShowModal();
  m_doc.ReloadIfChangedOnDisk();
}
// Shows the file list window, or closes it when it is open.
void CTagmiraDlg::OnFileList() {
  if (m_pFileListDlg) {
    m_pFileListDlg->Destroy();
    m_pFileListDlg = nullptr;
    return;
  }
  m_pFileListDlg = new CFileListDlg(this, *this);
  m_pFileListDlg->Show();
}

void CTagmiraDlg::OnWebSite() { OpenInBrowser(MakeProgramPageUrl(GetWebBaseUrl())); }
