// The main window's file and list commands and its context menus. The flows (questions,
// backup, save, messages) are CFileCommands' over the photo document; this file adds
// the file dialogs, the clipboard, the selection, the menus and the gesture commands.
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
  const CPhotoDocument& doc = m_doc;
  std::string text = MakeCopyText(
      [&doc](int r, int c) {
        const CTableRow* pRow = r >= 0 ? doc.Row(static_cast<size_t>(r)) : nullptr;
        return pRow ? pRow->aText[c] : std::string();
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
  if (m_pList) m_pList->EndValueEditor(true);
  if (!CFileCommands(m_doc).AddGps()) return;
  const long n = m_pList ? m_pList->GetItemCount() : 0;
  if (n > 0) m_pList->EnsureVisible(n - 1);
}

bool CTagmiraDlg::AskBeforeReplacing() {
  if (m_pList) m_pList->EndValueEditor(true);
  return CFileCommands(m_doc).ConfirmReplace();
}

void CTagmiraDlg::OnFileOpen() {
  if (!AskBeforeReplacing()) return;
  std::string strPath = ChooseJpegFile(this, "開く", FolderOfFile(m_doc.GetPath()));
  if (!strPath.empty()) OpenImageFile(strPath);
}

void CTagmiraDlg::OnFileNew() {
  if (GetRowCount() == 0 || !AskBeforeReplacing()) return;
  CFileCommands(m_doc).New();
}

// The file's size and times change with a save: the document tells, the information
// block follows.
void CTagmiraDlg::OnFileSave() {
  if (m_pList) m_pList->EndValueEditor(true);
  CFileCommands(m_doc).OverwriteSave();
}

void CTagmiraDlg::OnFileSaveAs() {
  if (m_pList) m_pList->EndValueEditor(true);
  if (!m_doc.IsOpen()) return;
  wxFileName current(wxString::FromUTF8(m_doc.GetPath()));
  // The new file is of the photo's own kind: a JPEG is offered the JPEG names, the
  // other kinds the photo names, and a name without extension gets the photo's own.
  const bool bJpeg = m_doc.Exif().GetKind() == PhotoKind::kJpeg;
  const wxString strExt = bJpeg || !current.HasExt() ? wxString(wxS("jpg")) : current.GetExt().Lower();
  // A new name is allowed (the usual sense of saving under another name); an existing
  // file is replaced only after the dialog has asked.
  wxFileDialog dlg(this, wxString::FromUTF8("名前を付けて保存"), current.GetPath(), current.GetFullName(),
                   wxString::FromUTF8(bJpeg ? kJpegFileFilter : PhotoFileFilter()), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK) return;
  wxFileName chosen(dlg.GetPath());
  // The default extension; the dialog asked about the name without it, so replacing a
  // file of the completed name is asked here.
  const bool bCompleted = !chosen.HasExt();
  if (bCompleted) chosen.SetExt(strExt);
  // The file written holds every change, and the next save goes to it: the document
  // names that file, without unsaved changes.
  CFileCommands(m_doc).SaveAs(chosen.GetFullPath().utf8_string(), bCompleted);
}

void CTagmiraDlg::OnDeleteExif() {
  // The value being typed is written first: answering No must not lose it.
  if (m_pList) m_pList->EndValueEditor(true);
  CFileCommands(m_doc).DeleteExif();
}

void CTagmiraDlg::OnShowMap() {
  if (m_doc.Exif().GetEntryCount(kIfdGps) == 0) return;
  OpenInBrowser(MakeMapUrl(GetMapBaseUrl(), m_doc.Exif().GetMapPosition()));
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
  const bool bLoaded = m_doc.IsOpen();
  if (IsInsideWindow(m_pList, pt)) {
    if (GetRowCount() == 0) return;
    AppendItems(menu, kListPopup);
    ListMenuState st = GetListMenuState(m_doc.Exif(), static_cast<int>(m_pList->GetSelectedRows().size()));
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

void CTagmiraDlg::ShowListMenu(const wxPoint& ptScreen) {
  wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, m_pList->GetId(), ptScreen);
  menu.SetEventObject(m_pList);
  OnContextMenu(menu);
}

void CTagmiraDlg::RunGestureCommand(GestureAction action) {
  switch (action) {
    case GestureAction::kSelectAll: OnSelectAll(); break;
    case GestureAction::kCopy: OnCopySelection(); break;
    case GestureAction::kInvert: OnInvertSelection(); break;
    case GestureAction::kNew: OnFileNew(); break;
    case GestureAction::kMakerNote: OnMakerNote(); break;
    case GestureAction::kBatch: OnBatch(); break;
    case GestureAction::kSummary: OnSummary(); break;
    case GestureAction::kAbout: OnAbout(); break;
    case GestureAction::kSave: OnFileSave(); break;
    case GestureAction::kClose: CloseWindow(true); break;
    case GestureAction::kAddGps: OnAddGps(); break;
    case GestureAction::kFileOutput: OnFileOutput(); break;
    case GestureAction::kSettings: OnSettings(); break;
    case GestureAction::kImageView: OnImageView(); break;
    case GestureAction::kSaveAs: OnFileSaveAs(); break;
    case GestureAction::kHelp: OnHelp(); break;
    case GestureAction::kOpen: OnFileOpen(); break;
    default: break;  // the scrolls are the list's own
  }
}
