#include "summary/summary_dlg_wx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "gui/abort_dlg_wx.h"
#include "gui/choosers_wx.h"
#include "gui/dialog_size_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/history_combo_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "summary/summary_run.h"

namespace {

const wxColour kHeadingText(255, 255, 100);
const wxColour kHeadingBack(50, 150, 100);

}  // namespace

CSummaryDlg::CSummaryDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, Wx("まとめ出力"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  m_settings.Load();
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  const int nGap = ConvertDialogToPixels(wxSize(7, 0)).x;

  auto* pGroup = new wxStaticBoxSizer(wxVERTICAL, this, Wx("フォルダ設定"));
  wxWindow* pBox = pGroup->GetStaticBox();
  m_cmbFolder = new wxComboBox(pBox, kIdSumFolder, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN);
  m_cmbFolder->SetDropTarget(new CPathDrop([this](const std::vector<std::string>& paths) {
    CallAfter([this, paths] { OnDropFolder(paths); });
  }));
  auto* pBrowse = new wxButton(pBox, kIdSumBrowse, Wx("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  pBrowse->SetDefault();
  m_chkSubFolder = new wxCheckBox(pBox, kIdSumSubFolder, Wx("サブフォルダも含める(&S)"));
  auto* pFolderRow = new wxBoxSizer(wxHORIZONTAL);
  pFolderRow->Add(m_cmbFolder, 1, wxALIGN_CENTER_VERTICAL);
  pFolderRow->Add(pBrowse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, nGap / 2);
  pGroup->Add(pFolderRow, 0, wxEXPAND | wxALL, nGap / 2);
  pGroup->Add(m_chkSubFolder, 0, wxLEFT | wxRIGHT | wxBOTTOM, nGap / 2);

  m_lstItems = new wxListCtrl(this, kIdSumList, wxDefaultPosition, wxDefaultSize,
                              wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
  m_lstItems->EnableCheckBoxes();
  FillList();

  auto* pDefault = new wxButton(this, kIdSumDefault, Wx("デフォルトに戻す(&D)"));
  auto* pMake = new wxButton(this, kIdSumMake, Wx("作成(&M)..."));
  auto* pClose = new wxButton(this, wxID_CANCEL, Wx("閉じる(&C)"));
  auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
  pButtons->Add(pDefault, 0);
  pButtons->AddStretchSpacer();
  pButtons->Add(pMake, 0, wxRIGHT, nGap / 2);
  pButtons->Add(pClose, 0);

  auto* pTop = new wxBoxSizer(wxVERTICAL);
  pTop->Add(pGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, nGap);
  pTop->Add(m_lstItems, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, nGap);
  pTop->Add(pButtons, 0, wxEXPAND | wxALL, nGap);
  SizeAndPlaceDialog(*this, pTop, ConvertDialogToPixels(wxSize(179, 281)), DialogPlace::kOnScreen);
  CloseOnEscape(*this);

  m_chkSubFolder->SetValue(m_settings.m_bSubFolder);
  SetTicks(m_settings.m_ticks);
  ShowHistory(*m_cmbFolder, m_settings.m_history);

  pBrowse->Bind(wxEVT_BUTTON, &CSummaryDlg::OnBrowseFolder, this);
  pMake->Bind(wxEVT_BUTTON, &CSummaryDlg::OnMakeCsv, this);
  pDefault->Bind(wxEVT_BUTTON, &CSummaryDlg::OnDefault, this);
  m_lstItems->Bind(wxEVT_LIST_ITEM_CHECKED, &CSummaryDlg::OnItemCheckChanged, this);
  m_lstItems->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CSummaryDlg::OnItemCheckChanged, this);
}

CSummaryDlg::~CSummaryDlg() {
  m_settings.m_bSubFolder = m_chkSubFolder->GetValue();
  m_settings.m_ticks = GetTicks();
  m_settings.Save();
}

void CSummaryDlg::FillList() {
  // The check box shares the first column with the ID text: the column gets its width
  // on top of the 80 pixels the text needs, or "0x010E" would be cut short.
  const int nBox = wxRendererNative::Get().GetCheckBoxSize(m_lstItems).x + 6;
  m_lstItems->InsertColumn(0, Wx("TAG ID"), wxLIST_FORMAT_CENTRE, 80 + nBox);
  m_lstItems->InsertColumn(1, Wx("タグ名称"), wxLIST_FORMAT_LEFT, 180);
  const auto rows = CatalogueRows();
  for (int i = 0; i < kCatalogueRowCount; ++i) {
    // A heading shows its caption in the name column, yellow on green.
    m_lstItems->InsertItem(i, Wx(rows[i].pszId));
    m_lstItems->SetItem(i, 1, Wx(rows[i].pszName));
    const bool bHeading = IsCatalogueHeading(i);
    m_lstItems->SetItemData(i, bHeading ? 1 : 0);
    if (bHeading) {
      m_lstItems->SetItemTextColour(i, kHeadingText);
      m_lstItems->SetItemBackgroundColour(i, kHeadingBack);
    }
  }
}

CCatalogueTicks CSummaryDlg::GetTicks() const {
  CCatalogueTicks ticks{};
  for (int i = 0; i < kCatalogueRowCount; ++i) ticks[i] = m_lstItems->IsItemChecked(i);
  return ticks;
}

void CSummaryDlg::SetTicks(const CCatalogueTicks& ticks) {
  for (int i = 0; i < kCatalogueRowCount; ++i)
    if (m_lstItems->IsItemChecked(i) != ticks[i]) m_lstItems->CheckItem(i, ticks[i]);
}

void CSummaryDlg::AddFolder(const std::string& strFolder) {
  AddToHistory(*m_cmbFolder, m_settings.m_history, strFolder);
}

void CSummaryDlg::OnDropFolder(const std::vector<std::string>& paths) {
  if (!CPathDrop::OneFolder(paths)) return;
  AddFolder(paths[0]);
}

void CSummaryDlg::OnBrowseFolder(wxCommandEvent&) {
  const std::string strFolder =
      ChooseFolder(this, "処理するフォルダを選択して下さい", Utf8(m_cmbFolder->GetValue()));
  if (!strFolder.empty()) AddFolder(strFolder);
}

void CSummaryDlg::OnDefault(wxCommandEvent&) { SetTicks(DefaultTicks()); }

// Ticking or unticking a heading does the same to every row of its section.
void CSummaryDlg::OnItemCheckChanged(wxListEvent& event) {
  const long nRow = event.GetIndex();
  if (nRow < 0 || nRow >= kCatalogueRowCount || m_lstItems->GetItemData(nRow) == 0) return;
  CCatalogueTicks ticks = GetTicks();
  TickSection(ticks, static_cast<int>(nRow), event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
  SetTicks(ticks);
}

// The dialog rests while the chooser and the run have the screen. Disabling takes the
// keyboard focus away from its controls, and GTK does not give it back: without it,
// Escape and the mnemonics would no longer reach the dialog.
void CSummaryDlg::Rest() {
  if (IsEnabled()) m_pFocusBack = FindFocus();
  Disable();
}

void CSummaryDlg::Wake() {
  Enable();
  Raise();
  wxWindow* pFocus = m_pFocusBack;
  m_pFocusBack = nullptr;
  if (!pFocus || !IsDescendant(pFocus) || !pFocus->IsEnabled()) pFocus = FindWindow(kIdSumMake);
  pFocus->SetFocus();
}

void CSummaryDlg::OnMakeCsv(wxCommandEvent&) {
  Rest();
  // exif.csv, offered in the folder to be summarised.
  const std::string strPath = ChooseSaveFile(this, "csv ファイル (*.csv)", "*.csv", "csv",
                                             FolderPrefix(Utf8(m_cmbFolder->GetValue())) + "exif.csv");
  if (strPath.empty()) {
    Wake();
    return;
  }
  MakeCsv(strPath);
}

void CSummaryDlg::MakeCsv(const std::string& strPath) {
  Rest();
  CFolderJobResult result;
  {
    // The collection and the lines dispatch messages between photos, so the busy
    // window's button cancels either; what was done until then is still written.
    auto* pBusy = new CAbortDlg(this);
    pBusy->Show();
    CFolderJobView view;
    result = WriteSummaryFile(CSummaryColumns(GetTicks()), Utf8(m_cmbFolder->GetValue()), m_chkSubFolder->GetValue(),
                              strPath, 1, view);
    pBusy->Destroy();
  }
  // Enabled again before the boxes, so that they stand over this dialog.
  Wake();
  if (result.status == FolderJobStatus::kWriteFailed) {
    ShowError("ファイルオープンエラー");
  } else if (result.status != FolderJobStatus::kDone && result.status != FolderJobStatus::kCancelled) {
    ShowError(FolderJobProblemText(result));
  } else if (ShowMessage("処理が終了しました。\t\r\n作成したファイルを開きますか?", "終了", kMbYesNo | kMbIconInfo) ==
             kIdYes) {
    if (!OpenWithDesktop(strPath)) ShowError("ファイルを開けません。");
  }
}
