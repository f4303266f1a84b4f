// The settings dialog, the about box and the file list window, opened from the main
// window's commands on the virtual display; every one closes on Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "app/tagmira_app_wx.h"
#include "gui/browser_open_wx.h"
#include "gui/choosers_wx.h"
#include "gui/dialog_size_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/message_box_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "mainwnd/about_dlg_wx.h"
#include "mainwnd/file_list_dlg_wx.h"
#include "mainwnd/list_commands.h"
#include "mainwnd/main_layout.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/set_dlg_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/version.h"
#include "tests/gui/gui_test_util.h"
#include "tests/local_http_server.h"
#include "tests/test_util.h"

namespace {

// The modal dialog shown now, or null.
wxDialog* ShownModal() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) return d;
  return nullptr;
}

// Runs a command that shows a modal dialog. While it is up, inspect(dialog) runs and then
// Escape is pressed on the keyboard. Returns the dialog's caption ("" when none came up);
// bClosedByEscape tells whether Escape ended it (otherwise the test ends it after 1.5 s).
struct ModalRun {
  std::string strCaption;
  bool bClosedByEscape = false;
};
ModalRun RunModal(const std::function<void()>& command, const std::function<void(wxDialog&)>& inspect = {}) {
  ModalRun run;
  wxEvtHandler owner;
  wxTimer timer(&owner);
  int nTicks = 0;
  wxDialog* pSeen = nullptr;
  owner.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ++nTicks;
    wxDialog* pDlg = ShownModal();
    if (!pDlg) return;
    if (!pSeen) {
      pSeen = pDlg;
      run.strCaption = Utf8(pDlg->GetTitle());
      if (inspect) inspect(*pDlg);
      FocusTopLevel(pDlg);
      timer.CallAfter([] {});  // let the focus arrive before the key
      return;
    }
    // Escape once the focus is there; again, as a user would, if the first one came too
    // early for a larger window.
    if (nTicks % 10 == 4) {
      FocusTopLevel(pDlg);
      // Where nothing in the dialog holds the focus yet, the first control takes it, as
      // the user's click into the window would give it.
      wxWindow* pFocus = wxWindow::FindFocus();
      if (!pFocus || wxGetTopLevelParent(pFocus) != pDlg) pDlg->SetFocus();
      wxUIActionSimulator().Char(WXK_ESCAPE);
    }
    if (nTicks > 30) pDlg->EndModal(wxID_ABORT);
  });
  timer.Start(50);
  command();
  timer.Stop();
  run.bClosedByEscape = pSeen && nTicks <= 30;
  return run;
}

std::vector<std::string> g_opened;
bool RecordOpen(const std::string& s) {
  g_opened.push_back(s);
  return true;
}

class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    QueueAnswers({});
    SetProfilePath(m_dir.File("Tagmira.ini"));
    g_opened.clear();
    SetDesktopOpenHook(RecordOpen);
  }
  void TearDown() override {
    if (m_pDlg) m_pDlg->CloseWindow(false);
    m_pDlg = nullptr;
    PumpEvents(30);
    SetDesktopOpenHook(nullptr);
    SetProfilePath("");
    UiSwitches() = CUiSwitches();
  }
  CTagmiraDlg* Start(const std::vector<std::string>& args = {"tagmira"}) {
    m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
    m_pDlg->InitDialog(args);
    m_pDlg->SetSize(20, 20, 640, 600);
    m_pDlg->Show();
    PumpEvents(150);
    return m_pDlg;
  }
  void Command(int nId) {
    wxCommandEvent e(wxEVT_MENU, ToToolkitId(nId));
    m_pDlg->GetEventHandler()->ProcessEvent(e);
  }
  CFileListDlg* FileList() { return dynamic_cast<CFileListDlg*>(m_pDlg->m_pFileListDlg); }

  CTempDir m_dir;
  CTagmiraDlg* m_pDlg = nullptr;
};

// Each modal window of the menus comes up with its caption and goes on Escape.
TEST_F(DialogsTest, MenuItemsOpenTheirWindowsAndEscapeClosesThem) {
  Start();
  struct Case {
    int nId;
    const char* caption;
  } cases[] = {{kCmdSettings, "詳細設定"}, {kCmdAbout, "バージョン情報"}, {kCmdFileOutput, "ファイル出力"},
               {kCmdBatch, "バッチ処理"},       {kCmdSummary, "まとめ出力"},     {kCmdImageView, "画像表示"}, {kCmdHistogram, "ヒストグラム"}, {kCmdMakerNote, "メーカーノート"}};
  m_pDlg->OpenImageFile(TestPhoto("Canon_PowerShot_S40.jpg"));  // with a maker note
  for (const Case& c : cases) {
    ModalRun run = RunModal([&] { Command(c.nId); });
    EXPECT_EQ(run.strCaption, c.caption) << c.nId;
    EXPECT_TRUE(run.bClosedByEscape) << c.nId;
  }
  // Help opens the shipped page, the web-site item the program's page.
  Command(kCmdHelp);
  Command(kCmdSysWebSite);
  ASSERT_EQ(g_opened.size(), 2u);
  EXPECT_EQ(std::filesystem::path(g_opened[0]).filename(), "help.html");
  EXPECT_TRUE(std::filesystem::exists(g_opened[0]));
  EXPECT_EQ(g_opened[1], "https://www.tagmira.example/exif.html");
}

// Without a browser the help and the web-site items say so in a box naming what they
// would have opened: when the opener cannot be started, and when it ends saying it
// found nothing to open the page with (as xdg-open does, exit status 3).
TEST_F(DialogsTest, HelpWithoutABrowserSaysSo) {
  Start();
  SetDesktopOpenHook(nullptr);
  CTempDir bin;
  WriteBytes(bin.File("xdg-open"), "#!/bin/sh\nexit 3\n");
  std::filesystem::permissions(bin.File("xdg-open"), std::filesystem::perms::owner_all);
  struct CPathBack {
    std::string str = getenv("PATH") ? getenv("PATH") : "";
    ~CPathBack() { setenv("PATH", str.c_str(), 1); }
  } pathBack;
  for (bool bOpenerThere : {true, false}) {
    SCOPED_TRACE(bOpenerThere ? "opener fails" : "no opener");
    setenv("PATH", bOpenerThere ? bin.Path().c_str() : "/nonexistent", 1);
    ClearMessages();
    Command(kCmdHelp);
    Command(kCmdSysWebSite);
    for (int i = 0; i < 100 && Messages().size() < 2; ++i) PumpEvents(20);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].strCaption, "エラー");
    std::vector<std::string> texts{Messages()[0].strText, Messages()[1].strText};
    std::sort(texts.begin(), texts.end());  // the two openers may end in either order
    EXPECT_EQ(texts[0], std::string(kNoBrowserText) + GetHelpPagePath());
    EXPECT_EQ(texts[1], std::string(kNoBrowserText) + "https://www.tagmira.example/exif.html");
  }
}

// A dialog with no button and no title bar (a picture drawn in a window of its own)
// still closes on Escape once it has asked to.
TEST_F(DialogsTest, BareDialogClosesOnEscape) {
  Start();
  for (bool bShared : {true, false}) {
    wxDialog dlg(m_pDlg, wxID_ANY, Wx("bare"), wxDefaultPosition, wxSize(200, 100), wxBORDER_NONE);
    new wxWindow(&dlg, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    if (bShared) CloseOnEscape(dlg);
    ModalRun run = RunModal([&] { dlg.ShowModal(); });
    EXPECT_EQ(run.strCaption, "bare");
    EXPECT_EQ(run.bClosedByEscape, bShared);
  }
}

// A dialog's client area is the size it asks for, grown to what its sizer needs, and
// the dialog stands centred on its parent.
TEST_F(DialogsTest, DialogSizeGrowsToItsSizerAndCentres) {
  Start();
  struct Case {
    wxSize szControl;
    wxSize szClient;
  };
  for (const Case& c : {Case{{50, 40}, {200, 100}}, Case{{300, 40}, {300, 100}}, Case{{260, 150}, {260, 150}}}) {
    wxDialog dlg(m_pDlg, wxID_ANY, Wx("size"));
    auto* pTop = new wxBoxSizer(wxVERTICAL);
    pTop->Add(new wxWindow(&dlg, wxID_ANY, wxDefaultPosition, c.szControl), 0);
    SizeAndPlaceDialog(dlg, pTop, wxSize(200, 100), DialogPlace::kOnParent);
    EXPECT_EQ(dlg.GetClientSize(), c.szClient) << c.szControl.x << "x" << c.szControl.y;
    const wxPoint ptParent = m_pDlg->GetRect().GetPosition() + m_pDlg->GetSize() / 2;
    const wxPoint ptDlg = dlg.GetRect().GetPosition() + dlg.GetSize() / 2;
    EXPECT_LE(std::abs(ptDlg.x - ptParent.x), 1);
    EXPECT_LE(std::abs(ptDlg.y - ptParent.y), 1);
  }
}

// The program's message boxes show the picture of their kind, and Escape answers as
// the least harmful button does.
TEST_F(DialogsTest, MessageBoxesHaveTheirIconAndEscape) {
  Start();
  struct Case {
    int nStyle;
    int nEscapeAnswer;
    size_t nButtons;
  } cases[] = {
      {kMbOk | kMbIconError, kIdOk, 1},
      {kMbYesNo | kMbIconQuestion, kIdNo, 2},
      {kMbYesNoCancel | kMbIconQuestion, kIdCancel, 3},
      {kMbOk | kMbIconInfo, kIdOk, 1},
      {kMbYesNoAllAbort | kMbIconQuestion, kIdNo, 5},
  };
  for (const Case& c : cases) {
    int nAnswer = -1;
    ModalRun run = RunModal([&] { nAnswer = WxMessageHook("本文", "確認", c.nStyle); },
                            [&](wxDialog& dlg) {
                              size_t nBitmaps = 0, nButtons = 0;
                              for (wxWindow* w : dlg.GetChildren()) {
                                if (dynamic_cast<wxStaticBitmap*>(w)) ++nBitmaps;
                                if (dynamic_cast<wxButton*>(w)) ++nButtons;
                              }
                              EXPECT_EQ(nBitmaps, 1u) << c.nStyle;
                              EXPECT_EQ(nButtons, c.nButtons) << c.nStyle;
                            });
    EXPECT_EQ(run.strCaption, "確認");
    EXPECT_TRUE(run.bClosedByEscape) << c.nStyle;
    EXPECT_EQ(nAnswer, c.nEscapeAnswer) << c.nStyle;
  }
  // The replace question's own buttons give their answers.
  struct Click {
    int nButton;
    const char* pszLabel;
    int nAnswer;
  } clicks[] = {{kIdYesAllButton, "すべてはい(&A)", kIdYesAll},
                {kIdNoAllButton, "すべていいえ(&L)", kIdNoAll},
                {wxID_ABORT, "中止", kIdAbort}};
  for (const Click& c : clicks) {
    int nAnswer = -1;
    RunModal([&] { nAnswer = WxMessageHook("本文", "確認", kMbYesNoAllAbort | kMbIconQuestion); },
             [&](wxDialog& dlg) {
               wxWindow* pButton = dlg.FindWindow(c.nButton);
               ASSERT_TRUE(pButton);
               EXPECT_EQ(Utf8(pButton->GetLabel()), c.pszLabel);
               wxCommandEvent click(wxEVT_BUTTON, c.nButton);
               click.SetEventObject(pButton);
               pButton->GetEventHandler()->ProcessEvent(click);
             });
    EXPECT_EQ(nAnswer, c.nAnswer) << c.pszLabel;
  }
}

// The switches: OK puts them into the program at once, Cancel changes nothing.
TEST_F(DialogsTest, SettingsDialogSwitches) {
  Start();
  for (int nButton : {wxID_CANCEL, wxID_OK}) {
    UiSwitches() = CUiSwitches();
    RunModal([&] { Command(kCmdSettings); },
             [&](wxDialog& dlg) {
               auto* pGes = dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdUseGesture));
               auto* pTip = dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdShowToolTip));
               ASSERT_TRUE(pGes && pTip);
               EXPECT_TRUE(pGes->GetValue());
               EXPECT_TRUE(pTip->GetValue());
               EXPECT_EQ(Utf8(pGes->GetLabel()), "マウスジェスチャーを使う(&M)");
               pGes->SetValue(false);
               pTip->SetValue(false);
               wxCommandEvent click(wxEVT_BUTTON, nButton);
               click.SetEventObject(dlg.FindWindow(nButton));
               dlg.FindWindow(nButton)->GetEventHandler()->ProcessEvent(click);
             });
    EXPECT_EQ(UiSwitches().m_bGestures, nButton == wxID_CANCEL);
    EXPECT_EQ(UiSwitches().m_bToolTips, nButton == wxID_CANCEL);
    // The tips of the main window go and come with the switch.
    EXPECT_EQ(m_pDlg->m_pInfoBox->GetToolTip() != nullptr, nButton == wxID_CANCEL);
  }
  RunModal([&] { Command(kCmdSettings); },
           [&](wxDialog& dlg) {
             dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdShowToolTip))->SetValue(true);
             wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
             click.SetEventObject(dlg.FindWindow(wxID_OK));
             dlg.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
           });
  ASSERT_TRUE(m_pDlg->m_pInfoBox->GetToolTip());
  EXPECT_EQ(Utf8(m_pDlg->m_pInfoBox->GetToolTip()->GetTip()), "現在開いている画像の情報が表示されます");
  UiSwitches().m_bToolTips = false;
  // Written when the main window closes.
  m_pDlg->CloseWindow(false);
  m_pDlg = nullptr;
  PumpEvents(30);
  EXPECT_EQ(GetProfileInt("Main", "ch_ges", -1), 0);
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", -1), 0);
}

// The UTF-8 switch is off by default and written to the settings file on OK only.
TEST_F(DialogsTest, SettingsDialogUtf8Switch) {
  Start();
  for (int nButton : {wxID_CANCEL, wxID_OK}) {
    RunModal([&] { Command(kCmdSettings); },
             [&](wxDialog& dlg) {
               auto* pUtf8 = dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdUtf8Texts));
               ASSERT_TRUE(pUtf8);
               EXPECT_FALSE(pUtf8->GetValue());
               pUtf8->SetValue(true);
               wxCommandEvent click(wxEVT_BUTTON, nButton);
               click.SetEventObject(dlg.FindWindow(nButton));
               dlg.FindWindow(nButton)->GetEventHandler()->ProcessEvent(click);
             });
    EXPECT_EQ(GetProfileInt("Main", "Utf8Text", -1), nButton == wxID_OK ? 1 : -1);
  }
  RunModal([&] { Command(kCmdSettings); },
           [&](wxDialog& dlg) {
             EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdUtf8Texts))->GetValue());
             dynamic_cast<wxCheckBox*>(dlg.FindWindow(kIdUtf8Texts))->SetValue(false);
             wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
             click.SetEventObject(dlg.FindWindow(wxID_OK));
             dlg.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
           });
  EXPECT_EQ(GetProfileInt("Main", "Utf8Text", -1), 0);
}

// The about box's texts, link and update check (against a server of our own).
TEST_F(DialogsTest, AboutBoxAndItsUpdateCheck) {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
  CLocalHttpServer server(CLocalHttpServer::kAnswer, CLocalHttpServer::Response("Exif-173\r\n"));
  WriteProfileString("Main", "UpdateUrl", server.Base());
  Start();
  CAboutDlg dlg(m_pDlg);
  EXPECT_EQ(Utf8(dlg.GetTitle()), "バージョン情報");
  EXPECT_EQ(Utf8(dlg.FindWindow(kIdVersionText)->GetLabel()), std::string("Tagmira Version ") + kProductVersion);
  wxWindow* pLink = dlg.FindWindow(kIdPageLink);
  ASSERT_TRUE(pLink);
  EXPECT_EQ(Utf8(pLink->GetLabel()), "https://www.tagmira.example/exif.html");
  EXPECT_EQ(pLink->GetForegroundColour(), wxColour(0, 0, 255));
  EXPECT_TRUE(pLink->GetCursor().IsOk());
  ASSERT_TRUE(pLink->GetToolTip());
  EXPECT_EQ(Utf8(pLink->GetToolTip()->GetTip()), "クリックするとWebサイトを開きます");
  ASSERT_TRUE(dlg.FindWindow(kIdUpdateCheck)->GetToolTip());
  EXPECT_EQ(Utf8(dlg.FindWindow(wxID_OK)->GetLabel()), "閉じる(&Q)");

  wxMouseEvent click(wxEVT_LEFT_UP);
  click.SetEventObject(pLink);
  pLink->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(g_opened, std::vector<std::string>{"https://www.tagmira.example/exif.html"});

  QueueAnswers({kIdYes});
  dlg.RunUpdateCheck();
  for (int i = 0; i < 100 && dlg.IsChecking(); ++i) PumpEvents(50);
  PumpEvents(150);
  EXPECT_NE(server.LastRequest().find("GET /cgi/upcheck.cgi?app=Exif&ver=172 "), std::string::npos);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "最新バージョン\"1.73\"が出ています。\r\nwebページを開きますか？");
  EXPECT_EQ(g_opened.size(), 2u);
  EXPECT_TRUE(dlg.FindWindow(kIdUpdateCheck)->IsEnabled());
  EXPECT_EQ(Utf8(dlg.FindWindow(kIdCheckState)->GetLabel()), "");
}

// Against a server that never answers, the check runs on a worker: the box says so, keeps
// handling events, and closes at once (the request is dropped, no message follows).
TEST_F(DialogsTest, AboutBoxStaysResponsiveWhileTheServerIsSilent) {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
  CLocalHttpServer server(CLocalHttpServer::kSilent);
  WriteProfileString("Main", "UpdateUrl", server.Base());
  Start();
  auto started = std::chrono::steady_clock::now();
  ModalRun run = RunModal([&] { Command(kCmdAbout); },
                          [&](wxDialog& dlg) {
                            auto& about = dynamic_cast<CAboutDlg&>(dlg);
                            about.RunUpdateCheck();
                            PumpEvents(600);
                            EXPECT_TRUE(about.IsChecking());
                            EXPECT_FALSE(about.FindWindow(kIdUpdateCheck)->IsEnabled());
                            EXPECT_EQ(Utf8(about.FindWindow(kIdCheckState)->GetLabel()), "確認中…");
                          });
  EXPECT_TRUE(run.bClosedByEscape);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  PumpEvents(200);
  EXPECT_TRUE(Messages().empty());
}

// The file list window: first placement, the fill, opening a file, the history, the
// check mark, Escape, and its settings on the next start.
TEST_F(DialogsTest, FileListWindow) {
  CTempDir photos;
  for (const char* name : {"b.jpeg", "a.JPG", "B.jpg"})
    WriteBytes(photos.File(name), ReadBytes(TestPhoto("Canon_40D.jpg")));
  WriteBytes(photos.File("c.gif"), "x");  // no photo name: not listed
  Start();
  auto checked = [&] {
    wxMenuBar* pBar = m_pDlg->GetMenuBar();
    for (size_t i = 0; i < pBar->GetMenuCount(); ++i) pBar->GetMenu(i)->UpdateUI(m_pDlg);
    return pBar->IsChecked(ToToolkitId(kCmdFileList));
  };
  EXPECT_FALSE(checked());
  Command(kCmdFileList);
  CFileListDlg* pList = FileList();
  ASSERT_TRUE(pList);
  PumpEvents(100);
  EXPECT_TRUE(checked());
  EXPECT_EQ(Utf8(pList->GetTitle()), "ファイル一覧");
  const wxRect rcMain = m_pDlg->GetRect();
  const wxRect rc = pList->GetRect();
  EXPECT_EQ(rc.x, rcMain.GetRight() + 1);
  EXPECT_EQ(rc.y, rcMain.y);
  EXPECT_EQ(rc.width, 250);
  EXPECT_EQ(rc.height, rcMain.height);
  EXPECT_EQ(Utf8(pList->m_cbFolder->GetValue()), getenv("HOME"));
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 0);

  pList->AddFolder(photos.Path());
  ASSERT_EQ(pList->m_FileList->GetItemCount(), 3);
  EXPECT_EQ(Utf8(pList->m_FileList->GetItemText(0)), "B.jpg");
  EXPECT_EQ(Utf8(pList->m_FileList->GetItemText(1)), "a.JPG");
  EXPECT_EQ(Utf8(pList->m_FileList->GetItemText(2)), "b.jpeg");
  pList->m_FileList->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  PumpEvents(100);
  EXPECT_EQ(m_pDlg->Exif().GetFilePath(), photos.File("b.jpeg"));
  EXPECT_GT(m_pDlg->m_pList->GetItemCount(), 0);

  // The "..." button's folder chooser, answered in its place.
  static std::string s_strChosen;
  static CChooserRequest s_request;
  s_strChosen = photos.Path();
  SetChooserHook([](const CChooserRequest& r) {
    s_request = r;
    return s_strChosen;
  });
  wxCommandEvent browse(wxEVT_BUTTON, kIdFileListBrowse);
  browse.SetEventObject(pList->m_pBrowse);
  pList->m_pBrowse->GetEventHandler()->ProcessEvent(browse);
  SetChooserHook(nullptr);
  EXPECT_EQ(s_request.kind, ChooserKind::kFolder);
  EXPECT_EQ(s_request.strTitle, "リストへ取り込む画像のあるフォルダを選択して下さい");
  EXPECT_EQ(s_request.strStart, photos.Path());
  EXPECT_EQ(pList->m_cbFolder->GetCount(), 2u);
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 3);

  // The window's drop target refuses two items; one is taken after the drop returns.
  auto* pDrop = dynamic_cast<wxFileDropTarget*>(pList->m_FileList->GetDropTarget());
  ASSERT_TRUE(pDrop);
  wxArrayString two;
  two.Add(Wx(photos.File("a.JPG")));
  two.Add(Wx(photos.Path()));
  EXPECT_FALSE(pDrop->OnDropFiles(0, 0, two));
  wxArrayString one;
  one.Add(Wx(photos.File("a.JPG")));
  EXPECT_TRUE(pDrop->OnDropFiles(0, 0, one));
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 3);
  PumpEvents(50);
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 0);
  EXPECT_EQ(pList->m_cbFolder->GetCount(), 2u);

  // A dropped file only empties the list; a dropped folder is listed.
  pList->DropItem(photos.File("a.JPG"));
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 0);
  EXPECT_EQ(pList->m_cbFolder->GetCount(), 2u);
  for (int i = 0; i < 10; ++i) pList->DropItem(photos.Path() + "/");
  EXPECT_EQ(pList->m_cbFolder->GetCount(), 10u);
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 3);

  // Escape closes it as its cancel; the main window learns it and the mark goes.
  pList->SetSize(900, 40, 300, 500);
  wxRect rcMoved = pList->GetRect();
  FocusTopLevel(pList);
  pList->m_FileList->SetFocus();
  PumpEvents(100);
  wxUIActionSimulator().Char(WXK_ESCAPE);
  PumpEvents(200);
  EXPECT_FALSE(m_pDlg->m_pFileListDlg);
  EXPECT_FALSE(checked());
  EXPECT_EQ(GetProfileInt("FileList", "カウント", -1), 10);
  EXPECT_EQ(GetProfileString("FileList", "アイテム9", ""), photos.Path());

  // Opened again: the history and the stored place; the command twice closes it. A count
  // edited far beyond the ten entries stored still shows ten.
  WriteProfileString("FileList", "カウント", "50000");
  Command(kCmdFileList);
  pList = FileList();
  ASSERT_TRUE(pList);
  PumpEvents(50);
  EXPECT_EQ(pList->GetRect(), rcMoved);
  EXPECT_EQ(pList->m_cbFolder->GetCount(), 10u);
  EXPECT_EQ(pList->GetFolder(), photos.Path());
  EXPECT_EQ(pList->m_FileList->GetItemCount(), 3);
  // Still open when the main window closes: it opens again at the next start.
  m_pDlg->CloseWindow(false);
  m_pDlg = nullptr;
  PumpEvents(50);
  EXPECT_EQ(GetProfileInt("Main", "ListDlg", -1), 1);
  Start();
  ASSERT_TRUE(FileList());
  Command(kCmdFileList);
  EXPECT_FALSE(m_pDlg->m_pFileListDlg);
  EXPECT_FALSE(checked());
}

}  // namespace
