/*
 * Keeps the folder history, the file list and the current folder in step. A folder that is chosen,
 * dropped or picked from the combo ends in FillFileList, and m_strFolder has to name the folder
 * whose files are shown, because a row holds only the file name and the path is joined from both.
 * Calls to the host and dropped items are put off with CallAfter until the current event is done.
 * Placement and history are read in the constructor and written back by the destructor.
 */
#include "mainwnd/file_list_dlg_wx.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include "gui/choosers_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/history_combo_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "mainwnd/file_list_host_wx.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"

namespace {

wxRect ToWx(const CLayoutRect& rc) { return wxRect(rc.x, rc.y, rc.w, rc.h); }
CLayoutRect FromWx(const wxRect& rc) { return {rc.x, rc.y, rc.width, rc.height}; }

}  // namespace

CFileListDlg::CFileListDlg(wxWindow* pMain, CFileListHost& host)
    : wxDialog(pMain, wxID_ANY, Wx("ファイル一覧"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW),
      m_pMain(pMain),
      m_host(host) {
  // Has to come before the conversions below, since dialog units are measured from the window's
  // font.
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());

  auto du = [this](int x, int y, int w, int h) {
    wxPoint pt = ConvertDialogToPixels(wxPoint(x, y));
    wxSize sz = ConvertDialogToPixels(wxSize(w, h));
    return CLayoutRect{pt.x, pt.y, sz.x, sz.y};
  };
  m_layout.rcFolder = du(7, 7, 126, 14);
  m_layout.rcBrowse = du(138, 7, 13, 14);
  m_layout.rcList = du(7, 29, 144, 170);
  m_cbFolder = new wxComboBox(this, kIdFileListFolder, wxString(), ToWx(m_layout.rcFolder).GetPosition(),
                              ToWx(m_layout.rcFolder).GetSize(), 0, nullptr, wxCB_DROPDOWN);
  // The combo and the button are as tall as the toolkit draws them; the list starts below.
  m_layout.rcFolder.h = std::max(m_layout.rcFolder.h, m_cbFolder->GetBestSize().y);
  m_pBrowse = new wxButton(this, kIdFileListBrowse, Wx("..."), ToWx(m_layout.rcBrowse).GetPosition(),
                           ToWx(m_layout.rcBrowse).GetSize(), wxBU_EXACTFIT);
  m_layout.rcBrowse.h = m_layout.rcFolder.h;
  // A combo at y = 10 that is 34 high ends at 44 and pushes the list down to at least 50.
  m_layout.rcList.y = std::max(m_layout.rcList.y, m_layout.rcFolder.Bottom() + 6);
  m_pBrowse->SetDefault();
  m_FileList = new wxListCtrl(this, kIdFileListList, ToWx(m_layout.rcList).GetPosition(),
                              ToWx(m_layout.rcList).GetSize(), wxLC_LIST | wxBORDER_SUNKEN);

  // Any control of the window takes a drop; only a drop of one item counts.
  for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_FileList),
                      static_cast<wxWindow*>(m_cbFolder)})
    w->SetDropTarget(new CPathDrop(
        [this](const std::vector<std::string>& paths) {
          // The path is captured by value, since paths belongs to the drop call, which is over
          // when DropItem runs.
          CallAfter([this, strPath = paths[0]] { DropItem(strPath); });
        },
        CPathDrop::OneItem));

  m_cbFolder->Bind(wxEVT_COMBOBOX, &CFileListDlg::OnFolderSelected, this);
  m_pBrowse->Bind(wxEVT_BUTTON, &CFileListDlg::OnBrowse, this);
  m_FileList->Bind(wxEVT_LIST_ITEM_SELECTED, &CFileListDlg::OnItemSelected, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    LayoutControls();
    e.Skip();
  });
  // Escape and the close box: the cancel of this window.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  CloseOnEscape(*this);

  SetClientSize(ConvertDialogToPixels(wxSize(158, 206)));
  SetMinSize(wxSize(kFileListMinSize, kFileListMinSize));
  // The controls and their rectangles are complete from here on, so size events, such as one from
  // PlaceWindow, may now lay them out.
  m_bLayoutReady = true;
  PlaceWindow();
  // Asked for directly, because a placement that leaves the size as it was may send no size event.
  LayoutControls();

  m_history.Load();
  ShowHistory(*m_cbFolder, m_history);
  // With an empty history both the list and m_strFolder stay empty until a folder is added.
  if (!m_history.Items().empty()) {
    m_strFolder = m_history.Items()[0];
    FillFileList(m_strFolder);
  }
}

// The base class takes the window down only after this body, so its rectangle can still be read
// here.
CFileListDlg::~CFileListDlg() { SaveSettings(); }

void CFileListDlg::PlaceWindow() {
  std::vector<uint8_t> bytes;
  if (!GetSettingBinary(setting::kListPlacement, bytes)) {
    SetSize(ToWx(FirstFileListPlacement(FromWx(m_pMain->GetRect()))));
    return;
  }
  CWindowPlacement wp;
  // Edges are stored, not sizes: left 100 and right 350 give a width of 250. Bytes that do not
  // decode leave the window as the constructor sized it.
  if (wp.Decode(bytes)) SetSize(wp.nLeft, wp.nTop, wp.nRight - wp.nLeft, wp.nBottom - wp.nTop);
}

void CFileListDlg::LayoutControls() {
  // A size event can arrive while the constructor is still creating the controls, when some of the
  // pointers used below are null.
  if (!m_bLayoutReady) return;
  const wxSize sz = GetClientSize();
  m_layout.Resize(sz.x, sz.y);
  m_FileList->SetSize(ToWx(m_layout.rcList));
  m_pBrowse->SetSize(ToWx(m_layout.rcBrowse));
  m_cbFolder->SetSize(ToWx(m_layout.rcFolder));
}

void CFileListDlg::SaveSettings() {
  // This is the outer rectangle, matching the SetSize in PlaceWindow; with the client size the
  // window would shrink by its frame at each start.
  const wxRect rc = GetRect();
  CWindowPlacement wp;
  wp.SetBounds(rc.x, rc.y, rc.width, rc.height);
  std::vector<uint8_t> bytes = wp.Encode();
  WriteSettingBinary(setting::kListPlacement, bytes.data(), bytes.size());
  m_history.Save();
}

void CFileListDlg::FillFileList(const std::string& strFolder) {
  m_FileList->DeleteAllItems();
  long n = 0;
  // The running index appends each name as the next row, which keeps the sorted order.
  for (const std::string& name : ListJpegFiles(strFolder)) m_FileList->InsertItem(n++, Wx(name));
  m_FileList->Refresh();
}

void CFileListDlg::AddFolder(const std::string& strFolder) {
  AddToHistory(*m_cbFolder, m_history, strFolder);
  m_strFolder = strFolder;
  FillFileList(m_strFolder);
}

void CFileListDlg::DropItem(const std::string& strPath) {
  m_FileList->DeleteAllItems();
  // A dropped file adds nothing. The separators are cut first, so "/photos/" enters the history as
  // "/photos".
  if (ClassifyPath(strPath) == PathKind::kFolder) AddFolder(StripTrailingSeparators(strPath));
}

void CFileListDlg::OnFolderSelected(wxCommandEvent&) {
  // A folder picked from the combo does not go through AddToHistory; only the shown folder
  // changes.
  m_strFolder = Utf8(m_cbFolder->GetStringSelection());
  FillFileList(m_strFolder);
}

void CFileListDlg::OnBrowse(wxCommandEvent&) {
  m_FileList->DeleteAllItems();
  const std::string strFolder =
      ChooseFolder(this, "リストへ取り込む画像のあるフォルダを選択して下さい", Utf8(m_cbFolder->GetValue()));
  // An empty result means no folder was chosen: the history and m_strFolder stay as they are, and
  // the list stays empty.
  if (!strFolder.empty()) AddFolder(strFolder);
}

void CFileListDlg::OnItemSelected(wxListEvent& event) {
  // The path is put together while the event and the folder are still current; the later call
  // carries its own copy.
  const std::string strPath = FolderPrefix(m_strFolder) + Utf8(event.GetText());
  // Opening may ask about unsaved changes: not from inside the list's own notification.
  CallAfter([pHost = &m_host, strPath] { pHost->OpenFromFileList(strPath); });
}

void CFileListDlg::OnCancel() {
  // The window disappears at once, but the host is told later: it destroys this window, which must
  // not happen inside one of the window's own event handlers.
  Hide();
  CallAfter([pHost = &m_host] { pHost->FileListClosed(); });
}
