/*
 * Shows a dialog that places photos on a map from a GPS log: the user picks a track, a folder and
 * options, previews the matches, then starts the run. Both passes go through ReadInputs, which
 * turns the controls into options and a loaded track. The preview fills m_rows and the list and
 * sets m_bPreviewed, which is what unlocks the start button; an edit to an input clears it again
 * through ForgetPreview. While a pass works, m_bRunning blocks a second pass and the usual ways of
 * closing, and EnableForRun greys the controls. During the run the dialog itself receives the log
 * lines and the progress counts.
 */
#include "geotag/geo_dlg_wx.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/abort_dlg_wx.h"
#include "gui/choosers_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/desktop_open.h"
#include "platform/disk_flush.h"
#include "platform/message_box.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"
#include "platform/str_format.h"
#include "platform/web_address.h"

namespace {

struct CColumn {
  const char* pszTitle;
  int nWidth;  // dialog units
};
// The order is tied to OnPreview, which writes file, shot time, position and map address to
// columns 0 to 3 by number. A column added or moved here needs the same change there.
constexpr CColumn kColumns[] = {
    {"ファイル", 90}, {"撮影日時", 70}, {"位置", 130}, {"地図", 120},
};

}  // namespace

CGeoDlg::CGeoDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("GPSログ"), wxDefaultPosition, wxDefaultSize,
                                               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // The font comes before CreateControls because the child controls take it over from the dialog
  // and the dialog units are measured in it.
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  CreateControls();
  m_edtLog->SetValue(Wx("プレビューで位置を確かめてから開始してください。"));
  // Turns off the Escape handling built into wxDialog, so that the handler bound next decides
  // alone and can ignore the key during a run.
  SetEscapeId(wxID_NONE);
  BindEscape(*this, [this] {
    if (!m_bRunning) EndModal(wxID_CANCEL);
  });
  Bind(wxEVT_CLOSE_WINDOW, &CGeoDlg::OnClose, this);
  CentreOnParent();
}

// The inputs are saved however the dialog was closed, so a cancelled dialog also remembers them.
// The controls are still alive here, because wxWidgets destroys child windows in the base class
// destructor, after this body.
CGeoDlg::~CGeoDlg() {
  WriteSetting(setting::kGeoTrack, Utf8(m_pTrack->GetValue()));
  WriteSetting(setting::kGeoFolder, Utf8(m_pFolder->GetValue()));
  WriteSetting(setting::kGeoSubFolder, m_pSubFolders->GetValue() ? 1 : 0);
  WriteSetting(setting::kGeoOverwrite, m_pOverwrite->GetValue() ? 1 : 0);
  WriteSetting(setting::kGeoZone, Utf8(m_pZone->GetValue()));
  WriteSetting(setting::kGeoClock, Utf8(m_pClock->GetValue()));
  long nGap = setting::kGeoMaxGap.nDefault;
  // Text that is not a whole number, such as "abc", or a negative one such as -5, leaves the
  // stored gap as it was.
  if (m_pMaxGap->GetValue().ToLong(&nGap) && nGap >= 0) WriteSetting(setting::kGeoMaxGap, static_cast<int>(nGap));
}

// Builds the rows from top to bottom and fills them from the settings. m_bFilling is held for the
// whole time, so a change event raised on the way returns from ForgetPreview before it touches
// m_pStart, which is created late.
void CGeoDlg::CreateControls() {
  m_bFilling = true;
  // Four horizontal dialog units are about one average character, so the spacing follows the font
  // size.
  const int nGap = ConvertDialogToPixels(wxSize(4, 0)).x;
  const int nBrowse = ConvertDialogToPixels(wxSize(20, 0)).x;
  auto* pTop = new wxBoxSizer(wxVERTICAL);

  // A path row: its edit takes a dropped path of the kind the row wants.
  auto addPathRow = [&](const char* pszTitle, int nEditId, int nBrowseId, const std::string& strValue,
                        wxTextCtrl*& pEdit, bool bFolderOnly) {
    auto* pBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Wx(pszTitle));
    pEdit = new wxTextCtrl(pBox->GetStaticBox(), nEditId, Wx(strValue));
    wxTextCtrl* pTarget = pEdit;
    // The window owns its drop target, so nothing here deletes it. A drop of several paths is
    // ignored; a folder is taken by both rows, a file just by the track row.
    pEdit->SetDropTarget(new CPathDrop([pTarget, bFolderOnly](const std::vector<std::string>& paths) {
      if (paths.size() != 1) return;
      const PathKind kind = ClassifyPath(paths[0]);
      if (kind == PathKind::kFolder || (!bFolderOnly && kind == PathKind::kFile)) pTarget->SetValue(Wx(paths[0]));
    }));
    auto* pButton = new wxButton(pBox->GetStaticBox(), nBrowseId, Wx("..."), wxDefaultPosition, wxSize(nBrowse, -1));
    pBox->Add(pEdit, 1, wxALIGN_CENTER_VERTICAL | wxALL, nGap);
    pBox->Add(pButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, nGap);
    pTop->Add(pBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, nGap);
    pEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ForgetPreview(); });
  };
  addPathRow("GPSログ (GPXファイルまたはフォルダ)", kIdGeoTrack, kIdGeoTrackBrowse, GetSettingString(setting::kGeoTrack),
             m_pTrack, false);
  addPathRow("対象フォルダ", kIdGeoFolder, kIdGeoFolderBrowse, GetSettingString(setting::kGeoFolder), m_pFolder, true);
  Bind(wxEVT_BUTTON, &CGeoDlg::OnBrowseTrack, this, kIdGeoTrackBrowse);
  Bind(wxEVT_BUTTON, &CGeoDlg::OnBrowseFolder, this, kIdGeoFolderBrowse);

  auto* pOptions = new wxStaticBoxSizer(wxVERTICAL, this, Wx("各種設定"));
  wxWindow* pBox = pOptions->GetStaticBox();
  auto* pChecks = new wxBoxSizer(wxHORIZONTAL);
  m_pSubFolders = new wxCheckBox(pBox, kIdGeoSubFolders, Wx("サブフォルダも含める(&S)"));
  m_pSubFolders->SetValue(GetSettingInt(setting::kGeoSubFolder) != 0);
  m_pOverwrite = new wxCheckBox(pBox, kIdGeoOverwrite, Wx("GPS情報がある写真も位置を置き換える(&O)"));
  m_pOverwrite->SetValue(GetSettingInt(setting::kGeoOverwrite) != 0);
  pChecks->Add(m_pSubFolders, 0, wxALL, nGap);
  pChecks->Add(m_pOverwrite, 0, wxALL, nGap);
  pOptions->Add(pChecks);
  auto* pGrid = new wxFlexGridSizer(3, nGap, nGap);
  auto addField = [&](const char* pszLabel, int nId, const std::string& strValue, const char* pszNote) {
    pGrid->Add(new wxStaticText(pBox, wxID_ANY, Wx(pszLabel)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pEdit = new wxTextCtrl(pBox, nId, Wx(strValue), wxDefaultPosition, ConvertDialogToPixels(wxSize(50, -1)));
    pEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ForgetPreview(); });
    pGrid->Add(pEdit, 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(new wxStaticText(pBox, wxID_ANY, Wx(pszNote)), 0, wxALIGN_CENTER_VERTICAL);
    return pEdit;
  };
  m_pZone = addField("時差(&Z):", kIdGeoZone, GetSettingString(setting::kGeoZone),
                     "+09:00 など。空欄: 写真の時差、なければこのコンピュータの時間帯");
  m_pClock = addField("時計のずれ(&C):", kIdGeoClock, GetSettingString(setting::kGeoClock),
                      "撮影日時 + ずれ = 正しい時刻");
  m_pMaxGap = addField("最大間隔(&G):", kIdGeoMaxGap, FormatInt(GetSettingInt(setting::kGeoMaxGap)),
                       "秒。これより離れたログの点の間は位置を付けません");
  pOptions->Add(pGrid, 0, wxALL, nGap);
  for (wxCheckBox* p : {m_pSubFolders, m_pOverwrite}) p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ForgetPreview(); });
  pTop->Add(pOptions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, nGap);

  auto* pRun = new wxStaticBoxSizer(wxVERTICAL, this, Wx("実行"));
  wxWindow* pRunBox = pRun->GetStaticBox();
  auto* pRow = new wxBoxSizer(wxHORIZONTAL);
  m_pPreview = new wxButton(pRunBox, kIdGeoPreview, Wx("プレビュー(&P)"));
  m_pStart = new wxButton(pRunBox, kIdGeoStart, Wx("開始(&R)"));
  m_pStart->Disable();
  // Without the automatic resize the label keeps its width as the counts change, and the text
  // stays at the right edge.
  m_stcCount = new wxStaticText(pRunBox, kIdGeoCount, wxEmptyString, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(120, -1)), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  pRow->Add(m_pPreview, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pRow->Add(m_pStart, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pRow->AddStretchSpacer();
  pRow->Add(m_stcCount, 0, wxALIGN_CENTER_VERTICAL);
  m_pPreview->Bind(wxEVT_BUTTON, &CGeoDlg::OnPreview, this);
  m_pStart->Bind(wxEVT_BUTTON, &CGeoDlg::OnStart, this);
  m_pList = new wxListCtrl(pRunBox, kIdGeoList, wxDefaultPosition, ConvertDialogToPixels(wxSize(330, 100)),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
    m_pList->InsertColumn(i, Wx(kColumns[i].pszTitle), wxLIST_FORMAT_LEFT,
                          ConvertDialogToPixels(wxSize(kColumns[i].nWidth, 0)).x);
  m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CGeoDlg::OnActivated, this);
  m_edtLog = new wxTextCtrl(pRunBox, kIdGeoLog, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(330, 40)),
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP);
  pRun->Add(pRow, 0, wxEXPAND | wxALL, nGap);
  pRun->Add(m_pList, 2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  pRun->Add(m_edtLog, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  pTop->Add(pRun, 1, wxEXPAND | wxALL, nGap);

  m_pClose = new wxButton(this, kIdGeoClose, Wx("閉じる(&Q)"));
  m_pClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!m_bRunning) EndModal(wxID_CANCEL);
  });
  pTop->Add(m_pClose, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  SetSizerAndFit(pTop);
  m_bFilling = false;
}

// Called for each change of an input. The list stays visible, but the start button is locked until
// a new preview has been made with the new values.
void CGeoDlg::ForgetPreview() {
  if (m_bFilling || !m_bPreviewed) return;
  m_bPreviewed = false;
  m_pStart->Disable();
}

void CGeoDlg::OnBrowseTrack(wxCommandEvent&) {
  const std::string strNow = Utf8(m_pTrack->GetValue());
  // The chooser opens in the folder itself or, for a file, in the folder that holds it:
  // "/logs/a.gpx" starts in "/logs".
  const std::string strStart = ClassifyPath(strNow) == PathKind::kFolder ? strNow : std::filesystem::path(strNow).parent_path().string();
  const std::string strChosen = ChooseTrackFile(this, strStart);
  // An empty result leaves the edit alone. SetValue raises the text event, so a chosen path drops
  // the preview just as typing does.
  if (!strChosen.empty()) m_pTrack->SetValue(Wx(strChosen));
}

void CGeoDlg::OnBrowseFolder(wxCommandEvent&) {
  const std::string strChosen = ChooseFolder(this, "位置を付ける写真のフォルダを選択して下さい。",
                                             Utf8(m_pFolder->GetValue()), false);
  if (!strChosen.empty()) m_pFolder->SetValue(Wx(strChosen));
}

// Checks the folder, then the options, then loads the track, and stops at the first problem after
// showing it. The two output arguments are meant for use when it returns true.
bool CGeoDlg::ReadInputs(CGeoOptions& options, CGpxTrack& track) {
  std::string strError;
  const std::string strFolder = Utf8(m_pFolder->GetValue());
  if (strFolder.empty() || ClassifyPath(strFolder) != PathKind::kFolder) {
    ShowError("フォルダがありません: " + strFolder);
    return false;
  }
  if (!MakeGeoOptions(strFolder, m_pSubFolders->GetValue(), m_pOverwrite->GetValue(), Utf8(m_pZone->GetValue()),
                      Utf8(m_pClock->GetValue()), Utf8(m_pMaxGap->GetValue()), options, strError)) {
    ShowError(strError);
    return false;
  }
  const GpxRead r = LoadTrack(Utf8(m_pTrack->GetValue()), track, strError);
  if (r != GpxRead::kOk) {
    ShowError(std::string(GpxReadText(r)) + "\n" + strError);
    return false;
  }
  return true;
}

void CGeoDlg::EnableForRun(bool bRunning) {
  // The direct children are the static boxes and the close button. Disabling a box also disables
  // the controls inside it, so the loop need not go deeper.
  for (wxWindow* p : GetChildren()) p->Enable(!bRunning);
  // The start button has a condition of its own, so callers must settle m_bPreviewed before they
  // call this with false.
  m_pStart->Enable(!bRunning && m_bPreviewed);
}

void CGeoDlg::OnPreview(wxCommandEvent&) {
  if (m_bRunning) return;
  CGeoOptions options;
  CGpxTrack track;
  if (!ReadInputs(options, track)) return;
  m_bRunning = true;
  EnableForRun(true);
  // Created after EnableForRun(true), so the loop over the children cannot disable it. Update
  // paints it at once, before the folder work begins.
  m_pBusy = new CAbortDlg(this);
  m_pBusy->Show();
  m_pBusy->Update();
  const std::string strMap = GetMapBaseUrl();
  m_rows.clear();
  int nPlaced = 0;
  const CFolderJobResult result =
      PreviewFolder(options, track, COrderedJobs::DefaultThreadCount(), [&](const CGeoMatch& m) {
        // Rows are kept in the order they arrive, and that index is also the list row OnActivated
        // looks up. Adding bPlaced counts 1 for a placed photo and 0 for others.
        m_rows.push_back(MakeGeoPreviewRow(m, options.m_strFolder, strMap));
        nPlaced += m_rows.back().bPlaced;
      });
  const bool bRead = result.ReadFolder();
  const bool bCancelled = result.status == FolderJobStatus::kCancelled;
  m_pBusy->Hide();
  m_pBusy->Destroy();
  m_pBusy = nullptr;

  // Freezing holds back repainting while the rows are replaced; each Freeze needs its Thaw.
  m_pList->Freeze();
  m_pList->DeleteAllItems();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const CGeoPreviewRow& r = m_rows[i];
    const long n = m_pList->InsertItem(static_cast<long>(i), Wx(r.strFile));
    m_pList->SetItem(n, 1, Wx(r.strShot));
    m_pList->SetItem(n, 2, Wx(r.strWhere));
    m_pList->SetItem(n, 3, Wx(r.strMapUrl));
    if (!r.bPlaced) m_pList->SetItemTextColour(n, *wxLIGHT_GREY);
  }
  m_pList->Thaw();
  // A cancelled preview still lists the rows it reached, but does not unlock the start button.
  m_bPreviewed = bRead && !bCancelled;
  m_stcCount->SetLabel(Wx(StrFormat("%d 個中 %d 個に位置を付けます", static_cast<int>(m_rows.size()), nPlaced)));
  m_edtLog->Clear();
  if (!bRead) m_edtLog->AppendText(Wx("フォルダを読めません: " + options.m_strFolder + "\n"));
  if (bCancelled) m_edtLog->AppendText(Wx("プレビューを中止しました。\n"));
  m_bRunning = false;
  EnableForRun(false);
  // A disabled control cannot take the focus, so this follows EnableForRun(false).
  m_pPreview->SetFocus();
}

void CGeoDlg::OnStart(wxCommandEvent&) {
  if (m_bRunning || !m_bPreviewed) return;
  CGeoOptions options;
  CGpxTrack track;
  // The controls and the track are read afresh, so a folder or log that has gone since the preview
  // stops the run here, with the preview still valid.
  if (!ReadInputs(options, track)) return;
  m_bRunning = true;
  EnableForRun(true);
  m_edtLog->Clear();
  m_pBusy = new CAbortDlg(this);
  m_pBusy->Show();
  m_pBusy->Update();
  CGeoRun run(options, track);
  run.SetThreads(COrderedJobs::DefaultThreadCount());
  run.SetPumpWhileWaiting(true);
  // Must exist before Run and be closed after it, so that it spans the renames; a failed flush is
  // reported in the log.
  CFolderFlushes flushes;  // the folder flushed once per batch of renames
  const CFolderJobResult result = run.Run(*this);
  if (!result.ReadFolder()) OnLogLine(FolderJobProblemText(result));
  if (!flushes.Close()) OnLogLine(flushes.FailureText());
  // Copied out because run ends with this method.
  m_nPlaced = run.m_nPlaced;
  m_pBusy->Hide();
  m_pBusy->Destroy();
  m_pBusy = nullptr;
  // What was written is no longer what the preview showed.
  m_bPreviewed = false;
  m_bRunning = false;
  EnableForRun(false);
  m_pPreview->SetFocus();
}

void CGeoDlg::OnActivated(wxListEvent& event) {
  const long n = event.GetIndex();
  // Rows without a map address do nothing. The index is checked against m_rows because the list
  // and the vector are refilled at different moments.
  if (n >= 0 && static_cast<size_t>(n) < m_rows.size() && !m_rows[n].strMapUrl.empty())
    OpenWithDesktop(m_rows[n].strMapUrl);
}

void CGeoDlg::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed goes through even during a run; otherwise the event is passed on
  // to the default handling.
  if (m_bRunning && event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

void CGeoDlg::OnLogLine(const std::string& strLine) {
  m_edtLog->AppendText(Wx(strLine + "\n"));
  // Scrolls to the end so that the newest line stays in view.
  m_edtLog->ShowPosition(m_edtLog->GetLastPosition());
}

// Replaces the preview's totals in the same label with the running count, for example "12 個処理中".
void CGeoDlg::OnProgress(size_t nDone) {
  m_stcCount->SetLabel(Wx(StrFormat("%zu 個処理中", nDone)));
}
