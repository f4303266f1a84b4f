// The main window's file and list commands and its context menus. The flows (questions,
// backup, save, messages) are CFileCommands'; this file adds the file dialogs, the
// clipboard, the selection and the menus.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "gui/choosers_wx.h"
#include "gui/browser_open_wx.h"
#include "platform/message_box.h"
#include "engine/exif.h"
#include "mainwnd/file_commands.h"
#include "mainwnd/list_commands.h"
#include "mainwnd/main_table.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "platform/paths.h"

namespace {

const char* const kClipboardErrorText = "クリップボードが開けません。";

// Context menu "list" (over the tag list) and "menu" (elsewhere in the window).
const MenuItemRow kListPopup[] = {
    {kCmdSelectAll, "すべて選択(&A)"},
    {kCmdInvertSelection, "選択の切り替え(&I)"},
    {kMenuSeparator, nullptr},
    {kCmdCopySelection, "選択項目をクリップボードへコピー(&C)"},
    {kMenuSeparator, nullptr},
    {kCmdShowMap, "地図上に位置表示(&S)"},
    {kCmdAddGps, "GPS情報を追加(&G)"},
    {kMenuSeparator, nullptr},
    {kCmdMakerNote, "メーカーノート表示(&M)"},
};

const MenuItemRow kWindowPopup[] = {
    {kCmdFileNew, "新規作成(&N)"},
    {kCmdFileOpen, "開く(&O)..."},
    {kCmdFileSave, "上書き保存(&S)"},
    {kCmdFileSaveAs, "名前を付けて保存(&A)..."},
    {kMenuSeparator, nullptr},
    {kCmdFileOutput, "ファイル出力(&F)..."},
    {kCmdBatch, "バッチ処理(&B)..."},
    {kCmdSummary, "まとめ出力(&C)..."},
    {kMenuSeparator, nullptr},
    {kCmdSettings, "詳細設定(&T)..."},
    {kMenuSeparator, nullptr},
    {kCmdImageView, "画像表示(&P)..."},
    {kCmdHistogram, "ヒストグラム(&H)..."},
    {kMenuSeparator, nullptr},
    {kCmdHelp, "ヘルプ(&H)"},
    {kCmdAbout, "バージョン情報(&I)..."},
};

template <size_t N>
void AppendItems(wxMenu& menu, const MenuItemRow (&rows)[N]) {
  for (const MenuItemRow& r : rows) {
    if (r.nId == kMenuSeparator)
      menu.AppendSeparator();
    else
      menu.Append(ToToolkitId(r.nId), wxString::FromUTF8(r.pszText));
  }
}

bool IsInsideWindow(const wxWindow* w, const wxPoint& ptScreen) {
  return w && w->IsShown() && w->GetScreenRect().Contains(ptScreen);
}

}  // namespace

// What the file commands see of the window.
struct CDlgCommandState : public CMainWindowView {
  explicit CDlgCommandState(CTagmiraDlg* pDlg) : m_pDlg(pDlg) {}
  int GetRowCount() override { return static_cast<int>(m_pDlg->GetRowCount()); }
  std::string GetCaption() override { return m_pDlg->GetTitle().utf8_string(); }
  void SetCaption(const std::string& s) override { m_pDlg->SetTitle(wxString::FromUTF8(s)); }
  void FillTagList() override { m_pDlg->FillTagList(); }
  void ScrollToLastRow() override {
    long n = m_pDlg->m_pList ? m_pDlg->m_pList->GetItemCount() : 0;
    if (n > 0) m_pDlg->m_pList->EnsureVisible(n - 1);
  }
  void ClearView() override { m_pDlg->ClearView(); }

  CFileCommands Commands() { return CFileCommands(m_pDlg->Exif(), *this); }

  CTagmiraDlg* m_pDlg;
};

void CTagmiraDlg::InitCommands() {
  if (!m_pCommands) m_pCommands = new CDlgCommandState(this);
}

void CTagmiraDlg::ReleaseCommands() {
  delete m_pCommands;
  m_pCommands = nullptr;
}

void CTagmiraDlg::OnSelectAll() {
  if (!m_pList) return;
  for (long i = 0, n = m_pList->GetItemCount(); i < n; ++i)
    m_pList->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CTagmiraDlg::OnInvertSelection() {
  if (!m_pList) return;
  for (long i = 0, n = m_pList->GetItemCount(); i < n; ++i) {
    bool bSelected = (m_pList->GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) != 0;
    m_pList->SetItemState(i, bSelected ? 0 : wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
}

void CTagmiraDlg::OnCopySelection() {
  if (!m_pList) return;
  std::vector<int> rows = m_pList->GetSelectedRows();
  if (rows.empty()) return;
  const CReportTable& t = m_table;
  std::string text = MakeCopyText(
      [&t](int r, int c) {
        return static_cast<size_t>(r) < t.m_aColText[c].size() ? t.m_aColText[c][r] : std::string();
      },
      rows);
  // Linux programs read the clipboard as Unicode text: no code-page conversion here.
  if (!wxTheClipboard->Open()) {
    ShowError(kClipboardErrorText);
    return;
  }
  wxTheClipboard->Clear();
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Flush();  // keep the text after the program ends
  wxTheClipboard->Close();
}

void CTagmiraDlg::OnAddGps() {
  InitCommands();
  if (m_pList) m_pList->EndValueEditor(true);
  m_pCommands->Commands().AddGps();
}

bool CTagmiraDlg::AskBeforeReplacing() {
  InitCommands();
  if (m_pList) m_pList->EndValueEditor(true);
  return m_pCommands->Commands().ConfirmReplace();
}

void CTagmiraDlg::OnFileOpen() {
  if (!AskBeforeReplacing()) return;
  std::string strPath = ChooseJpegFile(this, "開く", FolderOfFile(Exif().GetFilePath()));
  if (!strPath.empty()) OpenImageFile(strPath);
}

void CTagmiraDlg::OnFileNew() {
  if (GetRowCount() == 0 || !AskBeforeReplacing()) return;
  m_pCommands->Commands().New();
}

void CTagmiraDlg::OnFileSave() {
  InitCommands();
  if (m_pList) m_pList->EndValueEditor(true);
  if (!m_pCommands->Commands().OverwriteSave()) return;
  // The file's size and times changed with the save: the information block shows them.
  ShowTableFile(m_table, Exif().GetFilePath(), Exif().IsBigEndian());
  ShowInfoBlock();
}

void CTagmiraDlg::OnFileSaveAs() {
  InitCommands();
  if (m_pList) m_pList->EndValueEditor(true);
  if (Exif().IsEmpty()) return;
  wxFileName current(wxString::FromUTF8(Exif().GetFilePath()));
  // A new name is allowed (the usual sense of saving under another name); an existing
  // file is replaced only after the dialog has asked.
  wxFileDialog dlg(this, wxString::FromUTF8("名前を付けて保存"), current.GetPath(), current.GetFullName(),
                   wxString::FromUTF8(kJpegFileFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK) return;
  wxFileName chosen(dlg.GetPath());
  // The default extension; the dialog asked about the name without it, so replacing a
  // file of the completed name is asked here.
  const bool bCompleted = !chosen.HasExt();
  if (bCompleted) chosen.SetExt(wxS("jpg"));
  if (!m_pCommands->Commands().SaveAs(chosen.GetFullPath().utf8_string(), bCompleted)) return;
  // The file written holds every change, and the next save goes to it: the window shows
  // that file, without a mark.
  ShowTableFile(m_table, Exif().GetFilePath(), Exif().IsBigEndian());
  ShowInfoBlock();
  ClearModified();
}

void CTagmiraDlg::OnDeleteExif() {
  InitCommands();
  // The value being typed is written first: answering No must not lose it.
  if (m_pList) m_pList->EndValueEditor(true);
  m_pCommands->Commands().DeleteExif();
}

void CTagmiraDlg::OnShowMap() {
  if (Exif().GetEntryCount(kIfdGps) == 0) return;
  OpenInBrowser(MakeMapUrl(GetMapBaseUrl(), Exif().GetMapPosition()));
}

// The bundled help page, in the default browser.
void CTagmiraDlg::OnHelp() { OpenInBrowser(GetHelpPagePath()); }

void CTagmiraDlg::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint pt = event.GetPosition();
  if (pt == wxDefaultPosition) pt = wxGetMousePosition();  // from the keyboard
  // The information box keeps its own text menu.
  if (IsInsideWindow(m_pInfoBox, pt)) {
    event.Skip();
    return;
  }
  if (m_pList) m_pList->EndValueEditor(true);
  wxMenu menu;
  const bool bLoaded = !Exif().IsEmpty();
  if (IsInsideWindow(m_pList, pt)) {
    if (GetRowCount() == 0) return;
    AppendItems(menu, kListPopup);
    ListMenuState st = GetListMenuState(Exif(), static_cast<int>(m_pList->GetSelectedRows().size()));
    menu.Enable(ToToolkitId(kCmdAddGps), st.bAddGps);
    menu.Enable(ToToolkitId(kCmdShowMap), st.bShowMap);
    menu.Enable(ToToolkitId(kCmdCopySelection), st.bCopy);
  } else {
    AppendItems(menu, kWindowPopup);
    for (int id : {kCmdImageView, kCmdFileSave, kCmdFileSaveAs, kCmdFileNew, kCmdHistogram})
      menu.Enable(ToToolkitId(id), bLoaded);
  }
  PopupMenu(&menu, ScreenToClient(pt) + wxPoint(5, 5));
}
