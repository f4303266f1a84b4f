// The summary dialog on a virtual display: the catalogue list and its heading clicks,
// the folder history, drops, the CSV it writes and the settings it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "gui/abort_dlg_wx.h"
#include "gui/choosers_wx.h"
#include "gui/wx_text_wx.h"
#include "summary/summary_csv.h"
#include "summary/summary_dlg_wx.h"
#include "mainwnd/main_menu.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/test_util.h"

namespace {

std::vector<int> Ticked(const CCatalogueTicks& t) {
  std::vector<int> rows;
  for (int i = 0; i < kCatalogueRowCount; ++i)
    if (t[i]) rows.push_back(i);
  return rows;
}

std::vector<std::string> g_opened;
bool RecordOpen(const std::string& strTarget) {
  g_opened.push_back(strTarget);
  return true;
}

// The choosers answer with these paths ("" cancels) and keep what they were asked.
std::string g_strChosen;
std::vector<CChooserRequest> g_requests;
std::string AnswerChooser(const CChooserRequest& request) {
  g_requests.push_back(request);
  return g_strChosen;
}

void Click(wxWindow* pDlg, int nId) {
  wxCommandEvent click(wxEVT_BUTTON, nId);
  click.SetEventObject(pDlg->FindWindow(nId));
  pDlg->FindWindow(nId)->GetEventHandler()->ProcessEvent(click);
}

class SummaryDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    QueueAnswers({});
    SetProfilePath(m_dir.File("Tagmira.ini"));
  }
  void TearDown() override {
    PumpEvents(20);
    SetProfilePath("");
  }
  std::vector<std::string> ComboEntries(CSummaryDlg& dlg) {
    std::vector<std::string> v;
    for (unsigned i = 0; i < dlg.m_cmbFolder->GetCount(); ++i) v.push_back(Utf8(dlg.m_cmbFolder->GetString(i)));
    return v;
  }
  CTempDir m_dir;
};

}  // namespace

// The list: two columns, 163 rows, headings yellow on green, the default rows ticked;
// a click on the "Exif IFD" heading's box ticks its section and nothing else, a second
// click unticks it.
TEST_F(SummaryDialogTest, HeadingClickTicksItsSection) {
  auto* pDlg = new CSummaryDlg(nullptr);
  pDlg->Show();
  PumpEvents(150);
  wxListCtrl* pList = pDlg->m_lstItems;
  ASSERT_EQ(pList->GetItemCount(), kCatalogueRowCount);
  ASSERT_EQ(pList->GetColumnCount(), 2);
  EXPECT_GT(pList->GetColumnWidth(0), 80);  // 80 for the text, beside the check box
  EXPECT_EQ(pList->GetColumnWidth(1), 180);
  EXPECT_EQ(Utf8(pList->GetItemText(26, 0)), "0x9c9b");
  EXPECT_EQ(Utf8(pList->GetItemText(31, 1)), "Exif IFD");
  for (int i = 0; i < kCatalogueRowCount; ++i) {
    const bool bHeading = pList->GetItemData(i) != 0;
    EXPECT_EQ(bHeading, IsCatalogueHeading(i)) << i;
    EXPECT_EQ(pList->GetItemBackgroundColour(i) == wxColour(50, 150, 100), bHeading) << i;
    if (bHeading) {
      EXPECT_EQ(pList->GetItemTextColour(i), wxColour(255, 255, 100)) << i;
    }
  }
  EXPECT_EQ(pDlg->GetTicks(), DefaultTicks());

  pDlg->SetTicks(CCatalogueTicks{});
  pList->EnsureVisible(31);
  PumpEvents(100);
  wxRect rc;
  ASSERT_TRUE(pList->GetItemRect(31, rc));
  // The check box sits at the start of the row's first column.
  const wxPoint ptBox = pList->ClientToScreen(wxPoint(rc.x + rc.height / 2 + 2, rc.y + rc.height / 2));
  wxUIActionSimulator sim;
  sim.MouseMove(ptBox);
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(150);
  std::vector<int> exif;
  for (int i = 31; i <= 101; ++i) exif.push_back(i);
  EXPECT_EQ(Ticked(pDlg->GetTicks()), exif);
  PumpEvents(700);  // not a double click
  sim.MouseClick();
  PumpEvents(150);
  EXPECT_EQ(Ticked(pDlg->GetTicks()), std::vector<int>{});

  // "デフォルトに戻す(&D)" gives the default rows back.
  Click(pDlg, kIdSumDefault);
  EXPECT_EQ(pDlg->GetTicks(), DefaultTicks());
  pDlg->Destroy();
  PumpEvents(50);
}

// The history as stored, the folders added and dropped, and what closing writes.
TEST_F(SummaryDialogTest, HistoryDropsAndSettings) {
  {
    // Nothing stored: the combo shows the home folder and its list is empty.
    CSummaryDlg dlg(nullptr);
    EXPECT_EQ(dlg.m_cmbFolder->GetCount(), 0u);
    EXPECT_EQ(Utf8(dlg.m_cmbFolder->GetValue()), getenv("HOME"));
    EXPECT_TRUE(dlg.m_chkSubFolder->GetValue());
  }
  WriteSetting(setting::kSumCount, 2);
  WriteSettingItem(setting::kSumItem, 0, m_dir.Path());
  WriteSetting(setting::kSumSubFolder, 0);
  {
    CSummaryDlg dlg(nullptr);
    EXPECT_EQ(ComboEntries(dlg), (std::vector<std::string>{m_dir.Path(), "アイテム1"}));
    EXPECT_EQ(Utf8(dlg.m_cmbFolder->GetValue()), m_dir.Path());
    EXPECT_FALSE(dlg.m_chkSubFolder->GetValue());

    // A drop counts only as exactly one existing folder.
    std::filesystem::create_directories(m_dir.File("dropped"));
    WriteBytes(m_dir.File("a.jpg"), "x");
    dlg.OnDropFolder({m_dir.File("a.jpg")});
    dlg.OnDropFolder({m_dir.File("dropped"), m_dir.Path()});
    dlg.OnDropFolder({m_dir.File("missing")});
    EXPECT_EQ(dlg.m_cmbFolder->GetCount(), 2u);
    // Through the combo's drop target, as the desktop delivers a drop.
    auto* pDrop = dynamic_cast<wxFileDropTarget*>(dlg.m_cmbFolder->GetDropTarget());
    ASSERT_TRUE(pDrop);
    wxArrayString one;
    one.Add(Wx(m_dir.File("dropped")));
    pDrop->OnDropFiles(5, 5, one);
    PumpEvents(50);
    EXPECT_EQ(Utf8(dlg.m_cmbFolder->GetValue()), m_dir.File("dropped"));
    // Ten newest are kept, duplicates too.
    for (int i = 0; i < 11; ++i) dlg.AddFolder("/f" + std::to_string(i % 6));
    std::vector<std::string> entries = ComboEntries(dlg);
    EXPECT_EQ(entries, (std::vector<std::string>{"/f4", "/f3", "/f2", "/f1", "/f0", "/f5", "/f4", "/f3", "/f2", "/f1"}));
    EXPECT_EQ(Utf8(dlg.m_cmbFolder->GetValue()), "/f4");
    dlg.SetTicks(CCatalogueTicks{});
    dlg.m_chkSubFolder->SetValue(true);
  }
  // Closing wrote the history, the switch and an empty selection.
  EXPECT_EQ(GetSettingInt(setting::kSumCount), 10);
  EXPECT_EQ(GetSettingItem(setting::kSumItem, 9), "/f1");
  EXPECT_EQ(GetSettingInt(setting::kSumSubFolder), 1);
  EXPECT_EQ(GetProfileString("まとめ", "チェック", "absent"), "");
  CSummaryDlg dlg(nullptr);
  EXPECT_EQ(dlg.GetTicks(), DefaultTicks());
  EXPECT_EQ(dlg.m_cmbFolder->GetCount(), 10u);
}

// The run: the same bytes as the command line's job, the question that offers to open
// the CSV, and the box when it cannot be written.
TEST_F(SummaryDialogTest, MakesTheCsvAndOffersToOpenIt) {
  std::filesystem::create_directories(m_dir.File("pics/sub"));
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x010E, "say \"cheese\"");
  WriteBytes(m_dir.File("pics/b.jpg"), MakeJpeg(b.Block()));
  WriteBytes(m_dir.File("pics/sub/a.jpeg"), MakeJpeg(b.Block()));
  WriteBytes(m_dir.File("pics/none.jpg"), MakeJpegWithoutExif());
  SetDesktopOpenHook(&RecordOpen);
  g_opened.clear();
  {
    CSummaryDlg dlg(nullptr);
    dlg.AddFolder(m_dir.File("pics"));
    dlg.m_chkSubFolder->SetValue(true);
    const std::string out = m_dir.File("exif.csv");
    QueueAnswers({kIdYes});
    dlg.MakeCsv(out);
    std::vector<std::string> files;
    CollectSummaryFiles(m_dir.File("pics"), true, files);
    EXPECT_EQ(ReadBytes(out), MakeSummaryCsv(CSummaryColumns(DefaultTicks()), files));
    EXPECT_NE(FromCodePage(ReadBytes(out)).find("\r\n\"b.jpg\""), std::string::npos);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCaption, "終了");
    EXPECT_EQ(Messages()[0].strText, "処理が終了しました。\t\r\n作成したファイルを開きますか?");
    EXPECT_EQ(g_opened, std::vector<std::string>{out});
    EXPECT_TRUE(dlg.IsEnabled());

    // Answered No: nothing is opened.
    ClearMessages();
    dlg.MakeCsv(out);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(g_opened.size(), 1u);

    // A CSV that cannot be written is reported, and the question is not asked.
    ClearMessages();
    dlg.MakeCsv(m_dir.File("no/such/folder/exif.csv"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCaption, "エラー");
    EXPECT_EQ(Messages()[0].strText, "ファイルオープンエラー");
    EXPECT_TRUE(dlg.IsEnabled());

    // "作成(&M)..." through the save chooser: exif.csv offered in the folder; a cancel
    // writes nothing.
    SetChooserHook(&AnswerChooser);
    g_requests.clear();
    g_strChosen = "";
    ClearMessages();
    Click(&dlg, kIdSumMake);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].kind, ChooserKind::kSaveFile);
    EXPECT_EQ(g_requests[0].strStart, m_dir.File("pics/exif.csv"));
    EXPECT_EQ(g_requests[0].strFilter, "csv ファイル (*.csv)|*.csv");
    EXPECT_EQ(g_requests[0].strDefaultExt, "csv");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(dlg.IsEnabled());
    g_strChosen = m_dir.File("chosen");  // completed with the default extension
    Click(&dlg, kIdSumMake);
    EXPECT_EQ(ReadBytes(m_dir.File("chosen.csv")), ReadBytes(out));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strCaption, "終了");
    // "..." through the folder chooser, starting at the combo's folder.
    g_requests.clear();
    g_strChosen = m_dir.File("pics/sub");
    Click(&dlg, kIdSumBrowse);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].kind, ChooserKind::kFolder);
    EXPECT_EQ(g_requests[0].strTitle, "処理するフォルダを選択して下さい");
    EXPECT_EQ(g_requests[0].strStart, m_dir.File("pics"));
    EXPECT_EQ(Utf8(dlg.m_cmbFolder->GetValue()), m_dir.File("pics/sub"));
    EXPECT_EQ(dlg.m_cmbFolder->GetCount(), 2u);
    SetChooserHook(nullptr);

    // Cancelled at once: the CSV has its heading lines only, and the request is cleared.
    ClearMessages();
    SetAbort(true);
    dlg.MakeCsv(out);
    EXPECT_FALSE(IsAbortSet());
    EXPECT_EQ(ReadBytes(out), ToCodePage(CSummaryColumns(DefaultTicks()).Heading()));
  }
  SetDesktopOpenHook(nullptr);
}

// After "作成(&M)..." (cancelled at the chooser, or run to the end) the keyboard is back
// on the control that had it, so Escape and the mnemonics still reach the dialog.
TEST_F(SummaryDialogTest, MakeGivesTheFocusBack) {
  std::filesystem::create_directories(m_dir.File("pics"));
  CSummaryDlg dlg(nullptr);
  dlg.AddFolder(m_dir.File("pics"));
  dlg.Show();
  SetChooserHook(&AnswerChooser);
  for (const std::string& chosen : {std::string(), m_dir.File("out.csv")}) {
    g_strChosen = chosen;
    dlg.m_cmbFolder->SetFocus();
    PumpEvents(30);
    ASSERT_TRUE(wxWindow::FindFocus() && dlg.IsDescendant(wxWindow::FindFocus()));
    wxWindow* pBefore = wxWindow::FindFocus();
    QueueAnswers({kIdNo});
    Click(&dlg, kIdSumMake);
    PumpEvents(30);
    EXPECT_TRUE(dlg.IsEnabled()) << chosen;
    EXPECT_EQ(wxWindow::FindFocus(), pBefore) << chosen;
  }
  SetChooserHook(nullptr);
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("out.csv")));
}

// ツール → まとめ出力 (command 32793) runs the dialog modally; closing it writes its settings.
using SummaryCommandTest = CMainWindowTest;
TEST_F(SummaryCommandTest, MainWindowCommandOpensTheDialog) {
  bool bSeen = false;
  WhenShown<CSummaryDlg>([&bSeen](CSummaryDlg& dlg) {
    bSeen = Utf8(dlg.GetTitle()) == "まとめ出力";
    Screenshot("summary_dialog");
    dlg.EndModal(wxID_CANCEL);
  });
  wxCommandEvent item(wxEVT_MENU, ToToolkitId(kCmdSummary));
  m_pDlg->GetEventHandler()->ProcessEvent(item);
  EXPECT_TRUE(bSeen);
  EXPECT_EQ(GetSettingInt(setting::kSumSubFolder), 1);
  EXPECT_EQ(GetProfileString("まとめ", "チェック", ""), EncodeProfileBinary(EncodeTicks(DefaultTicks()).data(), 28 * 4));
}

// The busy window's 中止 pressed while the lines are being made (after the photos have
// been collected) stops the run early: the CSV holds fewer lines than photos.
namespace {
int g_nPumps = 0, g_nPressAt = 0;
PumpHook g_summaryPump = nullptr;
void PressAbortLate() {
  if (++g_nPumps == g_nPressAt)
    if (CAbortDlg* pBusy = CAbortDlg::Current()) {
      wxCommandEvent click(wxEVT_BUTTON, kIdAbortButton);
      click.SetEventObject(pBusy->FindWindow(kIdAbortButton));
      pBusy->FindWindow(kIdAbortButton)->GetEventHandler()->ProcessEvent(click);
    }
  g_summaryPump();
}
}  // namespace

TEST_F(SummaryDialogTest, CancelWhileTheLinesAreMadeStopsEarly) {
  constexpr int kPhotos = 300;
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  const std::string photo = MakeJpeg(b.Block());
  std::filesystem::create_directories(m_dir.File("many"));
  for (int i = 0; i < kPhotos; ++i) WriteBytes(m_dir.File("many/" + std::to_string(i) + ".jpg"), photo);
  CSummaryDlg dlg(nullptr);
  dlg.AddFolder(m_dir.File("many"));
  dlg.m_chkSubFolder->SetValue(false);
  const std::string out = m_dir.File("exif.csv");
  // The collection turns the pump once per entry; the press comes after it.
  g_nPumps = 0;
  g_nPressAt = kPhotos + 20;
  g_summaryPump = GetPumpHook();
  SetPumpHook(&PressAbortLate);
  dlg.MakeCsv(out);
  SetPumpHook(g_summaryPump);
  EXPECT_GE(g_nPumps, g_nPressAt) << "the lines were made without turning the pump";
  const std::string csv = FromCodePage(ReadBytes(out));
  const size_t nLines = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n'));
  EXPECT_LT(nLines, static_cast<size_t>(kPhotos));
  EXPECT_FALSE(IsAbortSet());
}
