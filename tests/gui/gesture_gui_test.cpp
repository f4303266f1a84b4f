// Gestures drawn on the tag list with real pointer input (the toolkit's input
// simulator goes through the X server): the status panes while drawing, the action on
// release, a plain right click's context menu, and gestures switched off.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "app/tagmira_app_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "batch/bat_dlg_wx.h"
#include "mainwnd/about_dlg_wx.h"
#include "mainwnd/ges_track_wx.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "platform/settings.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/test_util.h"

namespace {

class GestureTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    SetProfilePath(m_dir.File("Tagmira.ini"));
    m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
    m_pDlg->InitDialog({"tagmira", TestPhoto("Canon_40D.jpg")});
    m_pDlg->Show();
    m_pDlg->Raise();
    PumpEvents(200);
    m_pList = m_pDlg->m_pList;
    UiSwitches().m_bGestures = true;
  }
  void TearDown() override {
    UiSwitches().m_bGestures = true;
    m_pDlg->CloseWindow(false);
    PumpEvents(50);
    SetProfilePath("");
  }
  // The centre of the list's rows, on the screen.
  wxPoint Centre() const {
    wxRect rc = m_pList->GetScreenRect();
    return wxPoint(rc.x + rc.width / 2, rc.y + rc.height / 2);
  }
  // The right button pressed over the middle of the rows; returns where.
  wxPoint PressAtCentre(int nWaitMs = 30) {
    const wxPoint at = Centre();
    m_sim.MouseMove(at);
    PumpEvents(30);
    m_sim.MouseDown(wxMOUSE_BTN_RIGHT);
    PumpEvents(nWaitMs);
    return at;
  }
  void Release() {
    m_sim.MouseUp(wxMOUSE_BTN_RIGHT);
    PumpEvents(150);
  }
  // Moves the pointer in small steps, as a hand does.
  void MoveBy(wxPoint& at, int dx, int dy) {
    for (int i = 1; i <= 8; ++i) {
      m_sim.MouseMove(at.x + dx * i / 8, at.y + dy * i / 8);
      PumpEvents(8);
    }
    at += wxPoint(dx, dy);
  }
  std::string Pane(int n) const { return Utf8(m_pDlg->m_pStatusBar->GetStatusText(n)); }
  int SelectedCount() const { return static_cast<int>(m_pList->GetSelectedRows().size()); }

  CTempDir m_dir;
  wxUIActionSimulator m_sim;
  CTagmiraDlg* m_pDlg = nullptr;
  CGesList* m_pList = nullptr;
};

// The menu a right click opens: noted and closed again with Escape.
struct CMenuWatch {
  explicit CMenuWatch(wxWindow* p) : pWin(p) { pWin->Bind(wxEVT_MENU_OPEN, &CMenuWatch::OnOpen, this); }
  ~CMenuWatch() { pWin->Unbind(wxEVT_MENU_OPEN, &CMenuWatch::OnOpen, this); }
  void OnOpen(wxMenuEvent& e) {
    e.Skip();
    if (!e.IsPopup()) return;
    ++nOpened;
    wxUIActionSimulator().Char(WXK_ESCAPE);
  }
  wxWindow* pWin;
  int nOpened = 0;
};

}  // namespace

TEST_F(GestureTest, DownUpSelectsAllWithTheTrailAndStatusWhileDrawing) {
  ASSERT_GT(m_pList->GetItemCount(), 3);
  ASSERT_EQ(SelectedCount(), 0);
  wxPoint at = PressAtCentre();
  ASSERT_TRUE(m_pList->GetGestureTracker()->IsActive());
  MoveBy(at, 0, 60);
  EXPECT_EQ(Pane(1), "下");
  EXPECT_EQ(Pane(2), "下スクロール");
  MoveBy(at, 0, -60);
  EXPECT_EQ(Pane(1), "下上");
  EXPECT_EQ(Pane(2), "すべて選択");
  EXPECT_GE(m_pList->GetGestureTracker()->Trail().size(), 3u);
  Release();
  EXPECT_FALSE(m_pList->GetGestureTracker()->IsActive());
  EXPECT_EQ(SelectedCount(), m_pList->GetItemCount());
  EXPECT_EQ(Pane(1), "");
  EXPECT_EQ(Pane(2), "");
}

TEST_F(GestureTest, PlainRightClickOpensTheMenuSelectingNothing) {
  CMenuWatch watch(m_pDlg);
  m_sim.MouseMove(Centre());
  PumpEvents(30);
  m_sim.MouseClick(wxMOUSE_BTN_RIGHT);
  PumpEvents(200);
  EXPECT_EQ(watch.nOpened, 1);
  EXPECT_EQ(SelectedCount(), 0);  // with gestures on, the click selects nothing
}

TEST_F(GestureTest, LeavingTheListCancelsWithoutActionOrMenu) {
  CMenuWatch watch(m_pDlg);
  wxPoint at = PressAtCentre();
  ASSERT_TRUE(m_pList->GetGestureTracker()->IsActive());
  MoveBy(at, 0, 60);   // 下
  MoveBy(at, 0, -60);  // 上: select all, if it ran
  MoveBy(at, -m_pList->GetSize().x, 0);
  EXPECT_FALSE(m_pList->GetGestureTracker()->IsActive());
  EXPECT_EQ(Pane(1), "");
  Release();
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(watch.nOpened, 0);
}

TEST_F(GestureTest, SwitchedOffARightDragIsOnlyTheListsRightClick) {
  UiSwitches().m_bGestures = false;
  CMenuWatch watch(m_pDlg);
  wxPoint at = PressAtCentre(150);
  EXPECT_FALSE(m_pList->GetGestureTracker()->IsActive());
  MoveBy(at, 0, 60);
  MoveBy(at, 0, -60);
  Release();
  EXPECT_LE(SelectedCount(), 1);  // the clicked row at most, never all
  EXPECT_EQ(watch.nOpened, 1);    // one menu for one click
}

// Switched off, a right click makes the clicked row the selection before the menu opens,
// so the menu's copy acts on it; a click on a row of a selection keeps the selection.
TEST_F(GestureTest, SwitchedOffARightClickSelectsTheRowBeforeTheMenu) {
  UiSwitches().m_bGestures = false;
  int nSelectedAtMenu = -1;
  bool bCopyEnabled = false;
  auto onOpen = [&](wxMenuEvent& e) {
    e.Skip();
    if (!e.IsPopup() || !e.GetMenu()) return;
    nSelectedAtMenu = SelectedCount();
    bCopyEnabled = e.GetMenu()->IsEnabled(ToToolkitId(kCmdCopySelection));
    wxUIActionSimulator().Char(WXK_ESCAPE);
  };
  m_pDlg->Bind(wxEVT_MENU_OPEN, onOpen);
  ASSERT_EQ(SelectedCount(), 0);
  m_sim.MouseMove(Centre());
  PumpEvents(30);
  m_sim.MouseClick(wxMOUSE_BTN_RIGHT);
  PumpEvents(250);
  long nRow = -1;  // the row under the pointer
  for (long i = 0; i < m_pList->GetItemCount() && nRow < 0; ++i) {
    wxRect rc;
    if (m_pList->GetItemRect(i, rc) && rc.Contains(m_pList->ScreenToClient(Centre()))) nRow = i;
  }
  EXPECT_EQ(nSelectedAtMenu, 1);
  EXPECT_TRUE(bCopyEnabled);
  ASSERT_EQ(SelectedCount(), 1);
  EXPECT_EQ(m_pList->GetSelectedRows()[0], nRow);

  // A selection of two that holds the clicked row stays.
  m_pList->SetItemState(nRow + 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  PumpEvents(600);  // not a double click
  m_sim.MouseClick(wxMOUSE_BTN_RIGHT);
  PumpEvents(250);
  EXPECT_EQ(nSelectedAtMenu, 2);
  EXPECT_EQ(SelectedCount(), 2);
  m_pDlg->Unbind(wxEVT_MENU_OPEN, onOpen);
}

// 下 and 上 scroll the rows a page, as the scroll bar's page clicks do.
TEST_F(GestureTest, DownAndUpScrollAPage) {
  ASSERT_GT(m_pList->GetItemCount(), 2 * m_pList->GetCountPerPage());
  ASSERT_EQ(m_pList->GetTopItem(), 0);
  wxPoint at = PressAtCentre();
  MoveBy(at, 0, 60);
  Release();
  const long nTop = m_pList->GetTopItem();
  EXPECT_GE(nTop, m_pList->GetCountPerPage() - 2);
  at = PressAtCentre();
  MoveBy(at, 0, -60);
  Release();
  EXPECT_LT(m_pList->GetTopItem(), nTop);
}

// 下右上 opens the about box and 右下上 the batch window, through the same handlers as
// their menu items.
TEST_F(GestureTest, DrawnSequencesOpenTheirWindows) {
  struct Case {
    std::vector<wxPoint> strokes;
    const char* pszAction;
    std::function<void(std::string&)> watch;
  };
  auto watchFor = [](auto* pTag) {
    using T = std::remove_pointer_t<decltype(pTag)>;
    return [](std::string& strCaption) {
      WhenShown<T>([&strCaption](T& dlg) {
        strCaption = Utf8(dlg.GetTitle());
        dlg.EndModal(wxID_CANCEL);
      });
    };
  };
  const Case cases[] = {
      {{{0, 60}, {60, 0}, {0, -60}}, "バージョン情報", watchFor(static_cast<CAboutDlg*>(nullptr))},
      {{{60, 0}, {0, 60}, {0, -60}}, "バッチ処理", watchFor(static_cast<CBatDlg*>(nullptr))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszAction);
    std::string strCaption;
    c.watch(strCaption);
    wxPoint at = PressAtCentre();
    for (const wxPoint& d : c.strokes) MoveBy(at, d.x, d.y);
    EXPECT_EQ(Pane(2), c.pszAction);
    Release();
    PumpEvents(200);
    EXPECT_FALSE(strCaption.empty());
    EXPECT_EQ(Pane(2), "");
  }
}
