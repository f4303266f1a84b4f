// The main window started for real on a virtual display, with corpus photos.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "app/cmd_help_dlg_wx.h"
#include "app/command_line.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "app/tagmira_app_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "imaging/my_image_wx.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "mainwnd/main_table.h"
#include "reports/report_table.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

namespace {

std::string Corpus(const std::string& name) { return CorpusDir() + "/jpg/" + name; }

// The JPEG with its Exif APP1 segment cut out (a real picture without Exif).
std::string WithoutExif(const std::string& jpeg) {
  std::string out = jpeg.substr(0, 2);
  size_t i = 2;
  while (i + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[i]) == 0xFF) {
    uint8_t marker = static_cast<uint8_t>(jpeg[i + 1]);
    size_t len = (static_cast<uint8_t>(jpeg[i + 2]) << 8) | static_cast<uint8_t>(jpeg[i + 3]);
    if (marker == 0xDA) break;
    bool bExif = marker == 0xE1 && jpeg.compare(i + 4, 6, std::string("Exif\0\0", 6)) == 0;
    if (!bExif) out += jpeg.substr(i, 2 + len);
    i += 2 + len;
  }
  return out + jpeg.substr(i);
}

// Mean absolute difference of two pictures of one size, per byte.
double MeanDifference(const CMyImage& a, const CMyImage& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return 1e9;
  size_t n = a.GetPitch() * a.GetHeight();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += std::abs(int(a.GetBits()[i]) - int(b.GetBits()[i]));
  return sum / n;
}

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    QueueAnswers({});
    SetProfilePath(m_dir.File("Tagmira.ini"));
  }
  void TearDown() override {
    if (m_pDlg) m_pDlg->CloseWindow(false);
    m_pDlg = nullptr;
    PumpEvents(30);
    SetProfilePath("");
  }
  CTagmiraDlg* Start(const std::vector<std::string>& args = {"tagmira"}) {
    m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
    m_pDlg->InitDialog(args);
    m_pDlg->Show();
    PumpEvents(150);
    return m_pDlg;
  }
  // Closes the window as the exit paths do and waits for it to go.
  void Close(bool bCheck) {
    wxWindow* pDlg = m_pDlg;
    ASSERT_TRUE(m_pDlg->CloseWindow(bCheck));
    m_pDlg = nullptr;
    PumpEvents(50);
    EXPECT_FALSE(wxTopLevelWindows.Find(pDlg));
  }
  std::string Cell(long nRow, int nCol) { return Utf8(m_pDlg->m_pList->GetItemText(nRow, nCol)); }
  // The value column of the rows the window shows.
  std::vector<std::string> Values() {
    std::vector<std::string> v;
    for (const CTableRow& r : m_pDlg->Document().Rows()) v.push_back(r.aText[2]);
    return v;
  }
  // Unsaved changes in the window: an Artist added to the shown photo's model, or to a
  // small built photo opened first when nothing is shown.
  void MakeModified() {
    CPhotoDocument& doc = m_pDlg->Document();
    if (!doc.IsOpen()) {
      CExifBuilder b;
      b.Ifd(kIfd0).Ascii(0x010F, "Maker");
      WriteBytes(m_dir.File("built.jpg"), MakeJpeg(b.Block()));
      ASSERT_TRUE(doc.Open(m_dir.File("built.jpg")).Ok());
    }
    EditedValue v;
    v.info = EXIFINFO{0x013B, kTypeAscii, 2, 0};
    std::memcpy(&v.info.dwValue, "x", 2);
    ASSERT_TRUE(doc.SetValue(kIfd0, v, true).Ok());
  }

  CTempDir m_dir;
  CTagmiraDlg* m_pDlg = nullptr;
};

// At start-up the window takes the keyboard focus itself, from whatever had it: its
// tag list holds it before any click.
TEST_F(MainWindowTest, TakesTheKeyboardFocusAtStart) {
  auto* pOther = new wxFrame(nullptr, wxID_ANY, wxS("other"), wxPoint(700, 100), wxSize(200, 200));
  auto* pOtherButton = new wxButton(pOther, wxID_ANY, wxS("x"));
  pOther->Show();
  PumpEvents(100);
  FocusTopLevel(pOther);
  pOtherButton->SetFocus();
  PumpEvents(150);
  ASSERT_EQ(wxWindow::FindFocus(), pOtherButton);
  m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
  m_pDlg->InitDialog({"tagmira", TestPhoto("Canon_40D.jpg")});
  m_pDlg->ShowAtStart();
  PumpEvents(300);
  EXPECT_EQ(wxWindow::FindFocus(), m_pDlg->m_pList);
  pOther->Destroy();
  PumpEvents(30);
}

// Started with one argument, the window shows that file: rows, colours, caption and
// the information block, as the report table of the same file has them.
TEST_F(MainWindowTest, OpensTheFileNamedOnTheCommandLine) {
  std::string path = TestPhoto("Canon_40D.jpg");
  Start({"tagmira", path});
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
  EXPECT_FALSE(m_pDlg->IsModified());

  CReportTable want;
  ASSERT_TRUE(want.LoadTargetFile(true, path));
  CGesList* pList = m_pDlg->m_pList;
  ASSERT_EQ(pList->GetItemCount(), static_cast<int>(want.GetRowCount()));
  ASSERT_GT(pList->GetItemCount(), 40);
  EXPECT_EQ(pList->GetColumnCount(), 3);
  wxListItem col;
  col.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
  pList->GetColumn(1, col);
  EXPECT_EQ(Utf8(col.GetText()), "タグ名称");
  EXPECT_EQ(pList->GetColumnWidth(0), 70);
  EXPECT_EQ(pList->GetColumnWidth(2), 288);

  int nHeadings = 0;
  for (long i = 0; i < pList->GetItemCount(); ++i) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(Cell(i, c), want.m_aColText[c][i]) << i << "," << c;
    wxItemAttr* pAttr = pList->OnGetItemAttr(i);
    if (want.m_aRowKind[i] == kRowHeading) {
      ++nHeadings;
      ASSERT_TRUE(pAttr);
      EXPECT_EQ(pAttr->GetTextColour(), wxColour(255, 255, 100));
      EXPECT_EQ(pAttr->GetBackgroundColour(), wxColour(50, 150, 100));
    } else {
      EXPECT_FALSE(pAttr) << i;
      EXPECT_EQ(m_pDlg->Document().Rows()[i].nIfd < 5, true);
    }
  }
  EXPECT_GE(nHeadings, 3);
  EXPECT_EQ(Cell(0, 0), "0th IFD");
  EXPECT_EQ(Cell(1, 0), "0x010F");
  EXPECT_EQ(Cell(1, 2), "Canon");

  // The information block, without the report's final line break, and its tool tip.
  const std::string block = want.InfoBlock();
  std::string info = block.substr(0, block.size() - 2);
  EXPECT_EQ(ShownInfoBlock(m_pDlg->Document()), info);
  EXPECT_EQ(Utf8(m_pDlg->m_pInfoBox->GetValue()), Utf8(WxLines(info)));
  EXPECT_NE(info.find("\r\nファイル名 : \t" + path + "\r\nファイルサイズ : \t"), std::string::npos);
  EXPECT_NE(info.find("\r\nバイトオーダー : \tリトルエンディアン"), std::string::npos);
  ASSERT_TRUE(m_pDlg->m_pInfoBox->GetToolTip());
  EXPECT_EQ(Utf8(m_pDlg->m_pInfoBox->GetToolTip()->GetTip()), "現在開いている画像の情報が表示されます");

  EXPECT_FALSE(m_pDlg->m_Image.IsNull());
  EXPECT_FALSE(wxGetApp().m_exif.IsEmpty());
}

// Two arguments that are no job open nothing; a TIFF file is shown like a JPEG file.
TEST_F(MainWindowTest, TwoArgumentsOpenNothingTiffIsShown) {
  Start({"tagmira", TestPhoto("Canon_40D.jpg"), "more"});
  EXPECT_EQ(m_pDlg->m_pList->GetItemCount(), 0);
  EXPECT_TRUE(wxGetApp().m_exif.IsEmpty());
  EXPECT_TRUE(m_pDlg->m_Image.IsNull());

  std::string tiff = TestPhoto("Arbitro.tiff");
  m_pDlg->OpenImageFile(tiff);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(wxGetApp().m_exif.IsTiff());
  EXPECT_GT(m_pDlg->m_pList->GetItemCount(), 5);
  EXPECT_FALSE(m_pDlg->m_Image.IsNull());
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(tiff), std::string::npos);
}

// Every orientation photo is shown as its upright original (value 1) looks, both the
// reduced picture of the window and the full-size one a view asks for. The files are
// separately compressed, so even the right turn differs by about 16 per byte; a wrong
// turn or mirror differs by 40 and more.
TEST_F(MainWindowTest, OrientationPhotosAreShownUpright) {
  SKIP_WITHOUT_CORPUS();
  Start();
  const wxSize szBox = m_pDlg->m_pPicture->GetClientSize();
  for (const char* kind : {"landscape", "portrait"}) {
    const std::string first = Corpus(std::string("orientation/") + kind + "_1.jpg");
    CMyImage upright, uprightSmall;
    ASSERT_TRUE(LoadMyImageFile(upright, first));
    ASSERT_TRUE(uprightSmall.LoadJpeg(first, 1, szBox.x, szBox.y));
    ASSERT_TRUE(uprightSmall.IsReduced());
    for (int n = 1; n <= 8; ++n) {
      std::string name = std::string("orientation/") + kind + "_" + std::to_string(n) + ".jpg";
      SCOPED_TRACE(name);
      m_pDlg->OpenImageFile(Corpus(name));
      EXPECT_EQ(m_pDlg->Document().GetOrientation(), n);
      CMyImage& shown = m_pDlg->m_Image;
      ASSERT_EQ(shown.GetWidth(), uprightSmall.GetWidth());
      ASSERT_EQ(shown.GetHeight(), uprightSmall.GetHeight());
      EXPECT_LT(MeanDifference(shown, uprightSmall), 28.0);
      ASSERT_TRUE(shown.LoadFullSize());
      ASSERT_EQ(shown.GetWidth(), upright.GetWidth());
      ASSERT_EQ(shown.GetHeight(), upright.GetHeight());
      EXPECT_LT(MeanDifference(shown, upright), 28.0);
    }
  }
  // A refill (as after an edit) does not turn the picture again.
  m_pDlg->OpenImageFile(Corpus("orientation/portrait_6.jpg"));
  int w = m_pDlg->m_Image.GetWidth(), h = m_pDlg->m_Image.GetHeight();
  EXPECT_LT(w, h);
  EditedValue artist;
  artist.info = EXIFINFO{0x013B, kTypeAscii, 2, 0};
  std::memcpy(&artist.info.dwValue, "x", 2);
  ASSERT_TRUE(m_pDlg->Document().SetValue(kIfd0, artist, true).Ok());
  EXPECT_EQ(m_pDlg->m_Image.GetWidth(), w);
  EXPECT_EQ(m_pDlg->m_Image.GetHeight(), h);
  EXPECT_TRUE(Messages().empty());
}

// A second file, opened or dropped, replaces rows, information block and picture;
// dropping two files does nothing.
TEST_F(MainWindowTest, SecondFileOrDropReplacesEverything) {
  std::string first = TestPhoto("Canon_40D.jpg"), second = TestPhoto("DSCN0010.jpg"),
              third = TestPhoto("Nikon_D70.jpg");
  Start({"tagmira", first});
  MakeModified();
  m_pDlg->OpenImageFile(second);
  CReportTable want;
  ASSERT_TRUE(want.LoadTargetFile(true, second));
  ASSERT_EQ(m_pDlg->m_pList->GetItemCount(), static_cast<int>(want.GetRowCount()));
  EXPECT_EQ(Values(), want.m_aColText[2]);
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(second), std::string::npos);
  EXPECT_EQ(Cell(m_pDlg->m_pList->GetItemCount() - 1, 0).substr(0, 2), "0x");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");  // the new file has no unsaved changes

  // Through the window's drop target, as the desktop delivers a drop.
  auto* pDrop = dynamic_cast<wxFileDropTarget*>(m_pDlg->m_pPicture->GetDropTarget());
  ASSERT_TRUE(pDrop);
  wxArrayString two;
  two.Add(Wx(first));
  two.Add(Wx(third));
  pDrop->OnDropFiles(5, 5, two);
  PumpEvents(50);
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(second), std::string::npos);

  wxArrayString one;
  one.Add(Wx(third));
  pDrop->OnDropFiles(5, 5, one);
  PumpEvents(50);
  ASSERT_TRUE(want.LoadTargetFile(true, third));
  EXPECT_EQ(Values(), want.m_aColText[2]);
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(third), std::string::npos);
  EXPECT_EQ(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(second), std::string::npos);
  CMyImage thirdPicture;
  ASSERT_TRUE(LoadMyImageFile(thirdPicture, third));
  EXPECT_EQ(MeanDifference(m_pDlg->m_Image, thirdPicture), 0.0);
  EXPECT_TRUE(Messages().empty());
}

// The three load failures give their messages; the first two leave the window empty,
// a file that cannot be opened leaves the previous file shown, its model included.
TEST_F(MainWindowTest, LoadFailuresGiveTheirMessages) {
  std::string photo = TestPhoto("Canon_40D.jpg");
  std::string text = m_dir.File("notes.jpg");
  WriteBytes(text, "just some text, no picture");
  std::string plain = m_dir.File("plain.jpg");
  WriteBytes(plain, WithoutExif(ReadBytes(TestPhoto("Nikon_D70.jpg"))));
  std::string missing = m_dir.File("missing.jpg");

  struct Case {
    std::string path;
    std::string message;
    bool bEmptyAfter;
  };
  const Case cases[] = {
      {text, "JPEG/TIFFファイルではありません。", true},
      {plain, "Exif情報がありません。", true},
      {missing, "ファイルが開けません。\r\n\r\n" + missing, false},
  };
  Start();
  for (const Case& t : cases) {
    SCOPED_TRACE(t.path);
    m_pDlg->OpenImageFile(photo);
    ASSERT_GT(m_pDlg->m_pList->GetItemCount(), 0);
    ClearMessages();
    m_pDlg->OpenImageFile(t.path);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strText, t.message);
    EXPECT_EQ(Messages()[0].strCaption, "エラー");
    EXPECT_EQ(Messages()[0].nStyle, kMbOk | kMbIconError);
    EXPECT_EQ(wxGetApp().m_exif.IsEmpty(), t.bEmptyAfter);
    EXPECT_EQ(m_pDlg->m_pList->GetItemCount() == 0, t.bEmptyAfter);
    EXPECT_EQ(m_pDlg->m_pInfoBox->GetValue().empty(), t.bEmptyAfter);
    EXPECT_EQ(m_pDlg->m_Image.IsNull(), t.bEmptyAfter);
  }
  // More rows than the list holds: the first 200 are shown and the rest is said.
  CExifBuilder b;
  b.Ifd(kIfd0);
  for (int i = 0; i < 150; ++i) b.Short(static_cast<uint16_t>(0x1000 + i), 1);
  b.Ifd(kIfdExif);
  for (int i = 0; i < 48; ++i) b.Short(static_cast<uint16_t>(0x2000 + i), 1);
  std::string big = m_dir.File("big.jpg");
  WriteBytes(big, MakeJpeg(b.Block()));
  ClearMessages();
  m_pDlg->OpenImageFile(big);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "引数が正しくありません。");
  EXPECT_EQ(m_pDlg->m_pList->GetItemCount(), 200);
  EXPECT_EQ(Cell(199, 0), "0x202E");
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(big), std::string::npos);

  // The file is readable but not writable (a read-only card, mode 444): it is shown all
  // the same. As root the check runs as the unprivileged user, for whom modes count.
  std::string readOnly = m_dir.File("ro.jpg");
  WriteBytes(readOnly, ReadBytes(photo));
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::all);
  const bool bRoot = geteuid() == 0;
  if (bRoot) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  ClearMessages();
  m_pDlg->OpenImageFile(readOnly);
  if (bRoot) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_TRUE(Messages().empty()) << Messages()[0].strText;
  EXPECT_GT(m_pDlg->m_pList->GetItemCount(), 0);
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(readOnly), std::string::npos);
}

// The close check: Cancel stays, No closes; the window's settings are written and read
// back by the next window.
TEST_F(MainWindowTest, CloseCheckAndSettingsSurviveARestart) {
  Start();
  MakeModified();
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  EXPECT_TRUE(m_pDlg->IsModified());

  QueueAnswers({kIdCancel});
  EXPECT_FALSE(m_pDlg->CloseWindow(true));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "ファイルが変更されています\r\n上書き保存しますか？\r\n");
  EXPECT_EQ(Messages()[0].strCaption, "確認");
  EXPECT_EQ(Messages()[0].nStyle, kMbYesNoCancel | kMbIconQuestion);
  PumpEvents(20);
  EXPECT_TRUE(m_pDlg->IsShown());

  UiSwitches().m_bToolTips = false;
  UiSwitches().m_bGestures = true;
  m_pDlg->SetSize(40, 30, 700, 620);
  PumpEvents(100);
  wxRect rc = m_pDlg->GetRect();
  QueueAnswers({kIdNo});
  Close(true);
  EXPECT_EQ(Messages().size(), 2u);

  EXPECT_EQ(GetProfileInt("Main", "ch_tip", -1), 0);
  EXPECT_EQ(GetProfileInt("Main", "ch_ges", -1), 1);
  EXPECT_EQ(GetProfileInt("Main", "ListDlg", -1), 0);
  EXPECT_EQ(GetProfileString("ウインドウ", "WindowSize", "").size(), 88u);

  // Old keys go at start-up; the new window has the old one's place and switches.
  WriteProfileInt("Main", "LEFT", 5);
  WriteProfileInt("Main", "MAX", 1);
  UiSwitches().m_bToolTips = true;
  Start();
  EXPECT_FALSE(UiSwitches().m_bToolTips);
  EXPECT_EQ(GetProfileInt("Main", "LEFT", -1), -1);
  EXPECT_EQ(GetProfileInt("Main", "MAX", -1), -1);
  EXPECT_EQ(m_pDlg->GetRect(), rc);

  // Not modified: the exit button closes without asking.
  ClearMessages();
  wxCommandEvent click(wxEVT_BUTTON, kIdExitButton);
  click.SetEventObject(m_pDlg->m_pBtnExit);
  wxWindow* pDlg = m_pDlg;
  m_pDlg->m_pBtnExit->GetEventHandler()->ProcessEvent(click);
  m_pDlg = nullptr;
  PumpEvents(50);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(wxTopLevelWindows.Find(pDlg));
  UiSwitches().m_bToolTips = true;
}

// Keys from the keyboard: Enter is swallowed; Escape closes, asking first when modified.
TEST_F(MainWindowTest, EnterIsSwallowedEscapeAsksBeforeDroppingChanges) {
  Start();
  MakeModified();
  m_pDlg->Raise();
  m_pDlg->m_pList->SetFocus();
  wxUIActionSimulator sim;
  sim.MouseMove(m_pDlg->m_pList->GetScreenRect().GetPosition() + wxPoint(40, 60));
  PumpEvents(100);
  sim.Char(WXK_RETURN);
  PumpEvents(100);
  ASSERT_TRUE(wxTopLevelWindows.Find(m_pDlg));
  EXPECT_TRUE(m_pDlg->IsShown());
  EXPECT_TRUE(Messages().empty());

  wxWindow* pDlg = m_pDlg;
  QueueAnswers({kIdCancel});
  sim.Char(WXK_ESCAPE);
  PumpEvents(150);
  ASSERT_TRUE(wxTopLevelWindows.Find(pDlg));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strCaption, "確認");

  ClearMessages();
  QueueAnswers({kIdNo});
  sim.Char(WXK_ESCAPE);
  PumpEvents(150);
  EXPECT_FALSE(wxTopLevelWindows.Find(pDlg));
  if (!wxTopLevelWindows.Find(pDlg)) m_pDlg = nullptr;
  EXPECT_EQ(Messages().size(), 1u);
}

// A stored placement of the wrong length is ignored.
TEST_F(MainWindowTest, PlacementOfOtherLengthIsIgnored) {
  std::vector<uint8_t> bytes(40, 0);
  bytes[0] = 44;
  WriteProfileBinary("ウインドウ", "WindowSize", bytes.data(), bytes.size());
  Start();
  EXPECT_GE(m_pDlg->GetSize().x, kMainMinWidth);
  EXPECT_GE(m_pDlg->GetSize().y, kMainMinHeight);
}

// The menu bar's popups and items, their enabling by the loaded state, and the
// prompts in pane 0.
TEST_F(MainWindowTest, MenusPromptsAndStatusBar) {
  Start();
  wxMenuBar* pBar = m_pDlg->GetMenuBar();
  ASSERT_TRUE(pBar);
  ASSERT_EQ(pBar->GetMenuCount(), 5u);
  const char* titles[] = {"ファイル(&F)", "編集(&E)", "表示(&V)", "ツール(&T)", "ヘルプ(&H)"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Utf8(pBar->GetMenuLabel(i)), titles[i]);
  wxMenuItem* pSave = pBar->FindItem(ToToolkitId(kCmdFileSave));
  ASSERT_TRUE(pSave);
  EXPECT_EQ(Utf8(pSave->GetItemLabel()), "上書き保存(&S)");
  ASSERT_TRUE(pBar->FindItem(ToToolkitId(kCmdHelp)));
  ASSERT_TRUE(pBar->FindItem(kCmdSysWebSite));

  auto enabled = [&](int nId) {
    for (size_t i = 0; i < pBar->GetMenuCount(); ++i) pBar->GetMenu(i)->UpdateUI(m_pDlg);
    return pBar->IsEnabled(ToToolkitId(nId));
  };
  EXPECT_FALSE(enabled(kCmdFileSave));
  EXPECT_FALSE(enabled(kCmdDeleteExif));
  EXPECT_TRUE(enabled(kCmdFileOpen));
  EXPECT_TRUE(enabled(kCmdFileOutput));
  EXPECT_FALSE(pBar->IsChecked(ToToolkitId(kCmdFileList)));  // no file list window
  {
    m_pDlg->OpenImageFile(TestPhoto("Canon_40D.jpg"));
    EXPECT_TRUE(enabled(kCmdFileSave));
    EXPECT_TRUE(enabled(kCmdImageView));
    m_pDlg->Document().Close();
    EXPECT_FALSE(enabled(kCmdFileSaveAs));
    EXPECT_EQ(m_pDlg->m_pList->GetItemCount(), 0);
  }

  wxStatusBar* pStatus = m_pDlg->m_pStatusBar;
  ASSERT_EQ(pStatus->GetFieldsCount(), 4);
  EXPECT_EQ(Utf8(pStatus->GetStatusText(0)), "レディ");
  wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ToToolkitId(kCmdBatch));
  m_pDlg->GetEventHandler()->ProcessEvent(highlight);
  EXPECT_EQ(Utf8(pStatus->GetStatusText(0)), "まとめて処理します");
  wxMenuEvent noPrompt(wxEVT_MENU_HIGHLIGHT, ToToolkitId(kCmdSelectAll));
  m_pDlg->GetEventHandler()->ProcessEvent(noPrompt);
  EXPECT_EQ(Utf8(pStatus->GetStatusText(0)), "レディ");

  m_pDlg->SetGestureStatus("←↓", "新規作成");
  EXPECT_EQ(Utf8(pStatus->GetStatusText(1)), "←↓");
  EXPECT_EQ(Utf8(pStatus->GetStatusText(2)), "新規作成");

  // The exit button covers pane 3, 2 pixels higher at top and bottom.
  wxRect pane;
  ASSERT_TRUE(pStatus->GetFieldRect(3, pane));
  wxRect button = m_pDlg->m_pBtnExit->GetRect();
  EXPECT_EQ(button.x, pane.x);
  EXPECT_EQ(button.width, pane.width);
  EXPECT_EQ(button.y, pane.y - 2);
  EXPECT_EQ(button.height, pane.height + 4);
  EXPECT_EQ(Utf8(m_pDlg->m_pBtnExit->GetLabel()), "終了");
}

// The list and the boxes follow the window's right and bottom edges.
TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
  Start();
  EXPECT_EQ(m_pDlg->GetMinSize(), wxSize(kMainMinWidth, kMainMinHeight));
  for (wxSize sz : {wxSize(900, 760), wxSize(640, 600)}) {
    m_pDlg->SetSize(sz);
    PumpEvents(100);
    wxWindow* pPanel = m_pDlg->m_pList->GetParent();
    int cx = pPanel->GetClientSize().x;
    EXPECT_EQ(m_pDlg->m_pList->GetRect().GetRight() + 1, cx - 13);
    EXPECT_EQ(m_pDlg->m_pInfoBox->GetRect().GetRight() + 1, cx - 26);
    int nListBottom = m_pDlg->m_pList->GetRect().GetBottom() + 1;
    int nButtonTop = m_pDlg->m_pBtnExit->GetScreenRect().y - pPanel->GetScreenPosition().y;
    EXPECT_NEAR(nListBottom, nButtonTop - 9, 4);
  }
}

// The option list for "-?": seven captions in red, seven syntax lines in dark blue.
TEST(CmdHelpDialog, ShowsTheSevenOptions) {
  CCmdHelpDlg dlg(nullptr);
  EXPECT_EQ(Utf8(dlg.GetTitle()), "コマンドライン　オプション　一覧");
  for (int i = 0; i < 7; ++i) {
    wxWindow* pCaption = dlg.FindWindow(1058 + i);
    wxWindow* pSyntax = dlg.FindWindow(1065 + i);
    ASSERT_TRUE(pCaption && pSyntax) << i;
    EXPECT_EQ(Utf8(pCaption->GetLabel()), kCmdHelpLines[i].pszCaption);
    EXPECT_EQ(Utf8(pSyntax->GetLabel()), kCmdHelpLines[i].pszSyntax);
    EXPECT_EQ(pCaption->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(pSyntax->GetForegroundColour(), wxColour(0, 0, 100));
  }
  EXPECT_EQ(Utf8(dlg.FindWindow(1065 + 5)->GetLabel()), "-w TagID Data \"Target Path\" [-b]");
  ASSERT_TRUE(dlg.FindWindow(wxID_OK));
}

}  // namespace
