// CTagmiraDlg: the main window itself (see the header for where its commands live).
#include "mainwnd/tagmira_dlg_wx.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "gui/app_art_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/min_size_hold_wx.h"
#include "platform/message_box.h"
#include "platform/settings_keys.h"
#include "gui/ui_font_wx.h"
#include "gui/tool_tip_switch_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "engine/exif.h"
#include "imaging/my_image_wx.h"
#include "imaging/photo_picture.h"
#include "mainwnd/file_commands.h"
#include "mainwnd/ges_list_wx.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/main_table.h"

namespace {

constexpr const char* kCaption = "Tagmira";
constexpr const char* kInfoTip = "現在開いている画像の情報が表示されます";

wxRect ToWx(const CLayoutRect& rc) { return wxRect(rc.x, rc.y, rc.w, rc.h); }

CLayoutRect DialogRect(wxWindow* pWnd, int x, int y, int w, int h) {
  wxPoint pt = pWnd->ConvertDialogToPixels(wxPoint(x, y));
  wxSize sz = pWnd->ConvertDialogToPixels(wxSize(w, h));
  return {pt.x, pt.y, sz.x, sz.y};
}

}  // namespace

CTagmiraDlg::CTagmiraDlg(CMyExif& exif) : wxFrame(nullptr, wxID_ANY, Wx(kCaption)), m_doc(exif) {
  CUiSwitches& sw = UiSwitches();
  sw.m_bToolTips = GetSettingInt(setting::kToolTips) != 0;
  sw.m_bGestures = GetSettingInt(setting::kGestures) != 0;
  SetIcon(MakeAppIcon());
}

CTagmiraDlg::~CTagmiraDlg() {
  SaveSettings();
  m_doc.RemoveObserver(this);
  // The list observes the document, which goes with this object: the children go first.
  DestroyChildren();
  delete m_pPictureCache;
}

void CTagmiraDlg::ShowAtStart() {
  Show();
  // Once the window is on the display: asking for the focus of an unmapped window does
  // nothing.
  CallAfter([this] {
    Raise();
    if (m_pList) m_pList->SetFocus();
  });
}

void CTagmiraDlg::InitDialog(const std::vector<std::string>& args) {
  // The window menu's about and web-site items sit at the end of the help menu.
  CreateMenus();
  CreateControls();
  CreateStatusBarAndButton();
  m_doc.AddObserver(this);  // after the list, which updates its rows first
  BindEvents();
  ApplyToolTipSwitch();

  // Client area: the template's size, status bar included.
  wxSize szTemplate = m_pPanel->ConvertDialogToPixels(wxSize(334, 331));
  SetMinSize(wxSize(kMainMinWidth, kMainMinHeight));
  HoldMinimumSize(*this);
  SetClientSize(szTemplate.x, szTemplate.y - m_pStatusBar->GetSize().y);
  wxSize szOuter = GetSize();
  szOuter.IncTo(wxSize(kMainMinWidth, kMainMinHeight));
  SetSize(szOuter);
  m_bLayoutReady = true;
  LayoutControls();
  m_rcNormal = GetRect();

  RestorePlacement();
  for (const CSettingKey* key : AllSettingKeys())
    if (key->kind == SettingKind::kRemoved) DeleteSetting(*key);
  if (GetSettingInt(setting::kFileListOpen) != 0) OnFileList();
  if (args.size() == 2) OpenImageFile(args[1]);
}

void CTagmiraDlg::CreateMenus() {
  auto* pBar = new wxMenuBar;
  for (int p = 0; p < kMainMenuBarCount; ++p) {
    const MenuPopupRow& popup = kMainMenuBar[p];
    auto* pMenu = new wxMenu;
    for (int i = 0; i < popup.nItems; ++i) {
      const MenuItemRow& item = popup.pItems[i];
      if (item.nId == kMenuSeparator) {
        pMenu->AppendSeparator();
      } else if (item.bCheckable) {
        pMenu->AppendCheckItem(ToToolkitId(item.nId), Wx(item.pszText));
      } else {
        pMenu->Append(ToToolkitId(item.nId), Wx(item.pszText));
      }
    }
    pBar->Append(pMenu, Wx(popup.pszTitle));
  }
  SetMenuBar(pBar);
}

void CTagmiraDlg::CreateControls() {
  m_pPanel = new wxPanel(this, wxID_ANY);
  m_pPanel->SetFont(MakeUiFont(9, kFacePGothic));
  m_pPanel->SetBackgroundColour(BackColour());

  m_layout.m_rcFrameBox = DialogRect(m_pPanel, 7, 7, 320, 98);
  m_layout.m_rcPicture = DialogRect(m_pPanel, 16, 21, 90, 75);
  m_layout.m_rcInfo = DialogRect(m_pPanel, 116, 22, 203, 73);
  m_layout.m_rcList = DialogRect(m_pPanel, 7, 115, 320, 196);

  m_pFrameBox = new wxStaticBox(m_pPanel, kIdImageFrame, Wx("画像情報"), ToWx(m_layout.m_rcFrameBox).GetPosition(),
                                ToWx(m_layout.m_rcFrameBox).GetSize());
  m_pFrameBox->SetBackgroundColour(BackColour());

  m_pPicture = new wxWindow(m_pPanel, kIdPicture, ToWx(m_layout.m_rcPicture).GetPosition(),
                            ToWx(m_layout.m_rcPicture).GetSize(), wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE);
  m_pPicture->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_pPicture->SetBackgroundColour(*wxBLACK);

  m_pInfoBox = new wxTextCtrl(m_pPanel, kIdInfoBox, wxString(), ToWx(m_layout.m_rcInfo).GetPosition(),
                              ToWx(m_layout.m_rcInfo).GetSize(),
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxBORDER_SUNKEN);
  m_pInfoBox->SetBackgroundColour(*wxWHITE);
  m_pInfoBox->SetMargins(5, -1);
  m_pInfoBox->SetToolTip(Wx(kInfoTip));

  m_pList = new CGesList(m_doc, *this, m_pPanel, kIdTagList, ToWx(m_layout.m_rcList).GetPosition(),
                         ToWx(m_layout.m_rcList).GetSize());
  m_pList->InsertColumn(0, Wx("TAG ID"), wxLIST_FORMAT_CENTRE, 70);
  m_pList->InsertColumn(1, Wx("タグ名称"), wxLIST_FORMAT_LEFT, 180);
  m_pList->InsertColumn(2, Wx("データ"), wxLIST_FORMAT_LEFT, 288);

  // Every part of the window takes a dropped file. Opening may show a message box: not
  // from inside the toolkit's drop callback.
  for (wxWindow* pWnd : {static_cast<wxWindow*>(m_pPanel), m_pPicture, static_cast<wxWindow*>(m_pInfoBox),
                         static_cast<wxWindow*>(m_pList)})
    pWnd->SetDropTarget(new CPathDrop([this](const std::vector<std::string>& paths) {
      CallAfter([this, paths] { HandleDroppedFiles(paths); });
    }));
}

void CTagmiraDlg::CreateStatusBarAndButton() {
  m_pStatusBar = CreateStatusBar(4);
  const int aWidths[4] = {-1, kPaneWidths[1], kPaneWidths[2], kPaneWidths[3]};
  m_pStatusBar->SetStatusWidths(4, aWidths);
  const int aStyles[4] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_FLAT, wxSB_NORMAL};
  m_pStatusBar->SetStatusStyles(4, aStyles);
  SetStatusBarPane(-1);  // the prompts are ours (OnMenuHighlight)
  m_pStatusBar->SetStatusText(Wx(kReadyText), 0);
  m_pStatusBar->SetStatusText(Wx(" "), 1);
  m_pStatusBar->SetStatusText(Wx(" "), 2);
  m_pStatusBar->SetStatusText(Wx("ボタン"), 3);

  static wxFont s_fontButton;  // made once for the program's lifetime
  if (!s_fontButton.IsOk()) s_fontButton = MakeUiFont(10, kFacePGothic);
  m_pBtnExit = new wxButton(m_pStatusBar, kIdExitButton, Wx("終了"));
  m_pBtnExit->SetFont(s_fontButton);
  // Room for the button: the bar is as high as the button's font needs.
  int nButtonHeight = m_pBtnExit->GetBestSize().y;
  m_pStatusBar->SetMinHeight(nButtonHeight);
  PositionStatusBar();
  wxRect rc;
  if (m_pStatusBar->GetFieldRect(3, rc)) m_pBtnExit->SetSize(rc.x, rc.y - 2, rc.width, rc.height + 4);
}

void CTagmiraDlg::BindEvents() {
  struct CommandRow {
    int nId;
    void (CTagmiraDlg::*pHandler)();
  };
  static const CommandRow kCommands[] = {
      {kCmdSelectAll, &CTagmiraDlg::OnSelectAll},   {kCmdInvertSelection, &CTagmiraDlg::OnInvertSelection},
      {kCmdCopySelection, &CTagmiraDlg::OnCopySelection}, {kCmdAddGps, &CTagmiraDlg::OnAddGps},
      {kCmdMakerNote, &CTagmiraDlg::OnMakerNote},   {kCmdFileOpen, &CTagmiraDlg::OnFileOpen},
      {kCmdFileNew, &CTagmiraDlg::OnFileNew},       {kCmdFileSave, &CTagmiraDlg::OnFileSave},
      {kCmdFileSaveAs, &CTagmiraDlg::OnFileSaveAs}, {kCmdImageView, &CTagmiraDlg::OnImageView},
      {kCmdHistogram, &CTagmiraDlg::OnHistogram},   {kCmdDeleteExif, &CTagmiraDlg::OnDeleteExif},
      {kCmdFileOutput, &CTagmiraDlg::OnFileOutput}, {kCmdBatch, &CTagmiraDlg::OnBatch},
      {kCmdSettings, &CTagmiraDlg::OnSettings},     {kCmdAbout, &CTagmiraDlg::OnAbout},
      {kCmdSummary, &CTagmiraDlg::OnSummary},       {kCmdFileList, &CTagmiraDlg::OnFileList},
      {kCmdGeotag, &CTagmiraDlg::OnGeotag},
      {kCmdShowMap, &CTagmiraDlg::OnShowMap},       {kCmdHelp, &CTagmiraDlg::OnHelp},
      {kCmdSysAbout, &CTagmiraDlg::OnAbout},        {kCmdSysWebSite, &CTagmiraDlg::OnWebSite},
  };
  for (const CommandRow& row : kCommands) {
    auto pHandler = row.pHandler;
    Bind(wxEVT_MENU, [this, pHandler](wxCommandEvent&) { (this->*pHandler)(); }, ToToolkitId(row.nId));
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { CloseWindow(true); }, kCmdExit);

  // Enabling rules, run whenever a popup opens.
  for (int p = 0; p < kMainMenuBarCount; ++p) {
    for (int i = 0; i < kMainMenuBar[p].nItems; ++i) {
      int nId = kMainMenuBar[p].pItems[i].nId;
      if (NeedsLoadedFile(nId))
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_doc.IsOpen()); }, ToToolkitId(nId));
    }
  }
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_pFileListDlg != nullptr); },
       ToToolkitId(kCmdFileList));

  Bind(wxEVT_CLOSE_WINDOW, &CTagmiraDlg::OnCloseEvent, this);
  Bind(wxEVT_MOVE, &CTagmiraDlg::OnMove, this);
  Bind(wxEVT_MENU_HIGHLIGHT, &CTagmiraDlg::OnMenuHighlight, this);
  Bind(wxEVT_MENU_CLOSE, &CTagmiraDlg::OnMenuClose, this);
  Bind(wxEVT_CHAR_HOOK, &CTagmiraDlg::OnCharHook, this);
  // Escape closes the window, but not the Escape that closes one of its menus. No key
  // throws an edit away: an open editor writes its value first, and closing then asks
  // about unsaved changes as the close box does.
  BindEscape(*this, [this] {
    m_pList->EndValueEditor(true);
    CloseWindow(true);
  });
  Bind(wxEVT_CONTEXT_MENU, &CTagmiraDlg::OnContextMenu, this);
  m_pBtnExit->Bind(wxEVT_BUTTON, &CTagmiraDlg::OnExitButton, this);
  m_pPanel->Bind(wxEVT_SIZE, &CTagmiraDlg::OnSize, this);
  m_pStatusBar->Bind(wxEVT_SIZE, &CTagmiraDlg::OnSize, this);
  m_pPicture->Bind(wxEVT_PAINT, &CTagmiraDlg::OnPaintPicture, this);
  m_pPicture->Bind(wxEVT_LEFT_UP, &CTagmiraDlg::OnPictureLeftUp, this);
}

void CTagmiraDlg::ApplyToolTipSwitch() {
  wxToolTip::SetDelay(900);
  ::ApplyToolTipSwitch(*this, UiSwitches().m_bToolTips);
}

// ---- opening a file and filling the list ----

void CTagmiraDlg::OpenImageFile(const std::string& strPath) {
  // An editor still open belongs to the file being replaced: its rows are going, and
  // its value must not land in a row of the next file.
  if (m_pList) m_pList->EndValueEditor(false);
  CFileCommands(m_doc).Open(strPath);
}

size_t CTagmiraDlg::GetRowCount() const { return ShownRowCount(m_doc); }

void CTagmiraDlg::OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) {
  if (nChanges & kDocPhoto) LoadPicture();
  if (nChanges & (kDocPhoto | kDocFile)) ShowInfoBlock();
  if (nChanges & (kDocPhoto | kDocModified)) ShowCaption();
  if (nChanges & (kDocPhoto | kDocRows)) {
    Refresh();
    // More rows than the list holds: the first ones are shown, the rest is said.
    if (doc.Rows().size() > ShownRowCount(doc)) ShowError("引数が正しくありません。");
  }
}

// The only place the picture is turned: refills after an edit keep it as it is. A small
// JPEG is decoded reduced for the picture box and turned small, at once; a big one (whose
// reduced decode still reads every byte) shows its Exif thumbnail scaled up at once and
// the sharp picture when a worker has decoded it, as the newer formats do with their
// thumbnails. A view that needs the whole picture decodes it then. TIFF goes through
// the toolkit, full size.
void CTagmiraDlg::LoadPicture() {
  m_Image.Destroy();
  m_pictureWorker.Cancel();  // a picture still being decoded belongs to the photo shown so far
  if (m_doc.IsOpen()) {
    const wxSize szBox = m_pPicture->GetClientSize();
    const unsigned nOrientation = static_cast<unsigned>(m_doc.GetOrientation());
    const std::string& strPath = m_doc.GetPath();
    const FirstPicture first = LoadFirstPicture(m_Image, m_doc.Exif(), strPath, nOrientation, szBox.x, szBox.y);
    if (first != FirstPicture::kSharpNow) {
      // The stand-in (or a black box) until the worker is done.
      StartSharpPicture(strPath, m_doc.Exif().GetKind(), nOrientation, szBox.x, szBox.y);
    } else if (m_Image.IsNull()) {
      LoadMyImageFile(m_Image, strPath);
      if (nOrientation > 1) m_Image.ApplyOrientation(nOrientation);
    }
  }
  InvalidatePictureCache();
  m_pPicture->Refresh();
}

void CTagmiraDlg::StartSharpPicture(const std::string& strPath, PhotoKind kind, unsigned nOrientation, int nBoxW,
                                    int nBoxH) {
  m_pictureWorker.Start(strPath, kind, nOrientation, nBoxW, nBoxH, [this](CMyImage& sharp) {
    // A view may have decoded the whole picture meanwhile: that one stays.
    if (!m_Image.IsNull() && !m_Image.IsReduced()) return;
    m_Image = std::move(sharp);
    InvalidatePictureCache();
    m_pPicture->Refresh();
  });
}

void CTagmiraDlg::ShowInfoBlock() { m_pInfoBox->ChangeValue(WxLines(ShownInfoBlock(m_doc))); }

void CTagmiraDlg::HandleDroppedFiles(const std::vector<std::string>& files) {
  if (files.size() == 1 && AskBeforeReplacing()) OpenImageFile(files[0]);
}

void CTagmiraDlg::OpenFromFileList(const std::string& strPath) {
  if (AskBeforeReplacing()) OpenImageFile(strPath);
}

void CTagmiraDlg::FileListClosed() {
  if (m_pFileListDlg) m_pFileListDlg->Destroy();
  m_pFileListDlg = nullptr;
}

// ---- caption and status bar ----

void CTagmiraDlg::ShowCaption() { SetTitle(Wx(m_doc.IsModified() ? std::string(kCaption) + "*" : kCaption)); }

void CTagmiraDlg::SetGestureStatus(const std::string& strArrows, const std::string& strAction) {
  m_pStatusBar->SetStatusText(Wx(strArrows), 1);
  m_pStatusBar->SetStatusText(Wx(strAction), 2);
  m_pStatusBar->Update();
}

void CTagmiraDlg::SetPromptText(const std::string& strText) { m_pStatusBar->SetStatusText(Wx(strText), 0); }

void CTagmiraDlg::OnMenuHighlight(wxMenuEvent& event) { SetPromptText(MenuPromptText(FromToolkitId(event.GetMenuId()))); }
void CTagmiraDlg::OnMenuClose(wxMenuEvent& event) {
  SetPromptText(kReadyText);
  event.Skip();
}

// ---- painting and layout ----

void CTagmiraDlg::InvalidatePictureCache() {
  delete m_pPictureCache;
  m_pPictureCache = nullptr;
}

void CTagmiraDlg::OnPaintPicture(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(m_pPicture);  // composed off-screen, copied in one transfer
  wxSize sz = m_pPicture->GetClientSize();
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  if (m_Image.IsNull()) return;
  CFitRect fit = AspectFit(m_Image.GetWidth(), m_Image.GetHeight(), sz.x, sz.y);
  if (fit.w <= 0 || fit.h <= 0) return;
  if (!m_pPictureCache || m_pPictureCache->GetWidth() != fit.w || m_pPictureCache->GetHeight() != fit.h) {
    InvalidatePictureCache();
    wxImage img = MakeScaledWxImage(m_Image, fit.w, fit.h);
    if (!img.IsOk()) return;
    m_pPictureCache = new wxBitmap(img);
  }
  dc.DrawBitmap(*m_pPictureCache, fit.x, fit.y);
}

void CTagmiraDlg::LayoutControls() {
  if (!m_bLayoutReady || !m_pList || !m_pStatusBar) return;
  wxRect rcPane;
  if (!m_pStatusBar->GetFieldRect(3, rcPane)) return;
  rcPane.y -= 2;
  rcPane.height += 4;
  m_pBtnExit->SetSize(rcPane);

  wxSize szPanel = m_pPanel->GetClientSize();
  int cx = szPanel.x;
  int cy = szPanel.y + m_pStatusBar->GetSize().y;
  m_layout.Resize(cx, cy, rcPane.height);
  m_pFrameBox->SetSize(ToWx(m_layout.m_rcFrameBox));
  m_pInfoBox->SetSize(ToWx(m_layout.m_rcInfo));
  m_pList->SetSize(ToWx(m_layout.m_rcList));
  Refresh();
}

void CTagmiraDlg::OnSize(wxSizeEvent& event) {
  LayoutControls();
  if (!IsMaximized() && !IsIconized() && m_bLayoutReady) m_rcNormal = GetRect();
  event.Skip();
}

void CTagmiraDlg::OnMove(wxMoveEvent& event) {
  if (!IsMaximized() && !IsIconized() && m_bLayoutReady) m_rcNormal = GetRect();
  event.Skip();
}

// ---- mouse and keys ----

void CTagmiraDlg::OnPictureLeftUp(wxMouseEvent& event) {
  wxRect rc = m_pPicture->GetScreenRect();
  if (rc.Contains(m_pPicture->ClientToScreen(event.GetPosition()))) OnFileOpen();
}

void CTagmiraDlg::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return;  // swallowed: it neither closes the window nor reaches an editor
    default:
      event.Skip();
  }
}

// ---- closing and settings ----

bool CTagmiraDlg::CloseWindow(bool bCheck) {
  if (m_bClosing) return true;
  // An editor still open holds the user's latest change: it is written first, so that
  // the check below sees it (the close box and the exit item take no focus from it).
  if (bCheck && m_pList) m_pList->EndValueEditor(true);
  if (bCheck && IsModified()) {
    int nAnswer = AskQuestion(kUnsavedQuestionText, kMbYesNoCancel);
    if (nAnswer == kIdCancel) return false;
    if (nAnswer == kIdYes) OnFileSave();  // closes whatever its outcome
  }
  m_bClosing = true;
  SaveSettings();
  Destroy();
  return true;
}

void CTagmiraDlg::OnCloseEvent(wxCloseEvent& event) {
  if (!CloseWindow(event.CanVeto())) event.Veto();
}

void CTagmiraDlg::OnExitButton(wxCommandEvent&) { CloseWindow(true); }

void CTagmiraDlg::RestorePlacement() {
  std::vector<uint8_t> bytes;
  CWindowPlacement wp;
  if (!GetSettingBinary(setting::kMainPlacement, bytes) || !wp.Decode(bytes)) return;
  wxRect rc(wp.nLeft, wp.nTop, wp.nRight - wp.nLeft, wp.nBottom - wp.nTop);
  rc.width = std::max(rc.width, kMainMinWidth);
  rc.height = std::max(rc.height, kMainMinHeight);
  SetSize(rc);
  m_rcNormal = rc;
  if (wp.nShowCmd == CWindowPlacement::kShowMaximized) Maximize();
}

void CTagmiraDlg::SaveSettings() {
  if (m_bSettingsSaved) return;
  m_bSettingsSaved = true;
  bool bFileList = m_pFileListDlg != nullptr;
  if (m_pFileListDlg) {
    m_pFileListDlg->Destroy();
    m_pFileListDlg = nullptr;
  }
  if (m_doc.IsOpen()) m_doc.Close();
  const CUiSwitches& sw = UiSwitches();
  WriteSetting(setting::kGestures, sw.m_bGestures ? 1 : 0);
  WriteSetting(setting::kToolTips, sw.m_bToolTips ? 1 : 0);
  WriteSetting(setting::kFileListOpen, bFileList ? 1 : 0);

  CWindowPlacement wp;
  wp.nShowCmd = IsMaximized() ? CWindowPlacement::kShowMaximized
                : IsIconized() ? CWindowPlacement::kShowMinimized
                               : CWindowPlacement::kShowNormal;
  wxRect rc = m_rcNormal.IsEmpty() ? GetRect() : m_rcNormal;
  wp.SetBounds(rc.x, rc.y, rc.width, rc.height);
  std::vector<uint8_t> bytes = wp.Encode();
  WriteSettingBinary(setting::kMainPlacement, bytes.data(), bytes.size());
}
