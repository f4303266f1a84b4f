// The main window's commands that open other windows. Each window comes with its own
// change; until then its command does nothing.
#include "mainwnd/tagmira_dlg_wx.h"

#include <utility>
#include <vector>

#include "engine/exif.h"
#include "imaging/hist_dlg_wx.h"
#include "imaging/view_dlg_wx.h"
#include "makernote/maker_dlg_wx.h"
#include "reports/file_out_dlg_wx.h"

void CTagmiraDlg::OnMakerNote() {
  std::vector<uint8_t> bytes;
  if (Exif().GetMakerNote(bytes) == 0) return;  // no maker note: nothing opens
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
  CFileOutDlg dlg(this, CShownImage{&m_table, Exif().GetFilePath()});
  dlg.m_out.m_bImageLoaded = GetRowCount() > 0;
  dlg.ShowModal();
}
void CTagmiraDlg::OnBatch() {}
void CTagmiraDlg::OnSettings() {}
void CTagmiraDlg::OnAbout() {}
void CTagmiraDlg::OnSummary() {}
void CTagmiraDlg::OnFileList() {}
void CTagmiraDlg::OnWebSite() {}
