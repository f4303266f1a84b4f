// The batch window on the virtual display: its settings, the check-box rule on clicks,
// the folder drop, and a run over a small temporary tree that fills the log and the
// counters, keeps the controls off while it goes on and turns them back on.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include "batch/bat_dlg_wx.h"
#include "batch/bat_run.h"
#include "engine/exif.h"
#include "gui/choosers_wx.h"
#include "gui/my_date_picker_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/abort.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/save_hold.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

std::string Photo(bool bWithShot) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0132, "2001:01:01 01:01:01");
  if (bWithShot) b.Ifd(kIfdExif).Ascii(0x9003, "2001:01:01 01:01:01");
  b.Ifd(kIfdExif).Ascii(0x9004, "2001:01:01 01:01:01");
  return MakeJpeg(b.Block());
}

void Click(wxWindow* pControl) {
  auto* pRadio = dynamic_cast<wxRadioButton*>(pControl);
  if (pRadio) pRadio->SetValue(true);
  wxCommandEvent e(pRadio ? wxEVT_RADIOBUTTON : dynamic_cast<wxCheckBox*>(pControl) ? wxEVT_CHECKBOX : wxEVT_BUTTON,
                   pControl->GetId());
  e.SetEventObject(pControl);
  if (auto* pBox = dynamic_cast<wxCheckBox*>(pControl)) e.SetInt(pBox->GetValue());
  pControl->GetEventHandler()->ProcessEvent(e);
}

void WriteChecks(int a, int b, int c) {
  WriteProfileInt("バッチ", "チェック1", a);
  WriteProfileInt("バッチ", "チェック2", b);
  WriteProfileInt("バッチ", "チェック3", c);
}

// What the pump saw while the run went on; it also presses "中止(&A)" when asked.
CBatDlg* g_pDlg = nullptr;
PumpHook g_realPump = nullptr;
bool g_bSawRunning = false, g_bSawIdleControl = false, g_bPressAbort = false;
void WatchingPump() {
  if (g_pDlg->IsRunning()) {
    g_bSawRunning = true;
    for (wxWindow* p : {static_cast<wxWindow*>(g_pDlg->m_pStart), static_cast<wxWindow*>(g_pDlg->m_pClose),
                        static_cast<wxWindow*>(g_pDlg->m_pFolder), static_cast<wxWindow*>(g_pDlg->m_pChange[0]),
                        static_cast<wxWindow*>(g_pDlg->m_ctlDate[0]), static_cast<wxWindow*>(g_pDlg->m_pModeShift),
                        static_cast<wxWindow*>(g_pDlg->m_pShiftTime), static_cast<wxWindow*>(g_pDlg->m_pTimeZone)})
      if (p->IsEnabled()) g_bSawIdleControl = true;
    if (!g_pDlg->m_pAbort->IsEnabled()) g_bSawIdleControl = true;
    // Escape while the run goes on leaves the window (ending it would assert here, the
    // window not being modal in this test).
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(g_pDlg->m_pAbort);
    g_pDlg->GetEventHandler()->ProcessEvent(escape);
    if (g_bPressAbort && CSaveHold::IsHeld()) {
      Click(g_pDlg->m_pAbort);
      CSaveHold::Release();
    }
  }
  g_realPump();
}

}  // namespace

TEST(BatDlg, SettingsAndTheCheckBoxRule) {
  WriteChecks(0, 0, 0);
  WriteProfileString("バッチ", "フォルダ名", "/srv/photos");
  WriteProfileInt("バッチ", "サブフォルダ", 1);
  WriteProfileInt("バッチ", "追加", 0);
  {
    CBatDlg dlg(nullptr);
    EXPECT_EQ(Utf8(dlg.GetTitle()), "バッチ処理");
    // Stored with none chosen: the first is turned on.
    EXPECT_TRUE(dlg.m_pChange[0]->GetValue());
    EXPECT_FALSE(dlg.m_pChange[1]->GetValue() || dlg.m_pChange[2]->GetValue());
    EXPECT_TRUE(dlg.m_ctlDate[0]->IsEnabled() && dlg.m_ctlTime[0]->IsEnabled());
    EXPECT_FALSE(dlg.m_ctlDate[1]->IsEnabled() || dlg.m_ctlTime[2]->IsEnabled());
    EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), "/srv/photos");
    EXPECT_TRUE(dlg.m_pSubFolders->GetValue());
    EXPECT_FALSE(dlg.m_pAddMissing->GetValue());
    EXPECT_EQ(Utf8(dlg.m_edtLog->GetValue()), "ここに処理のログが表示されます。");
    EXPECT_FALSE(dlg.m_pAbort->IsEnabled());
    EXPECT_EQ(Utf8(dlg.m_pAbort->GetToolTipText()), "処理を中止する場合に押してください");

    // Clicking the only chosen box off turns it on again.
    dlg.m_pChange[0]->SetValue(false);
    Click(dlg.m_pChange[0]);
    EXPECT_TRUE(dlg.m_pChange[0]->GetValue());
    // Another box on enables its pickers; then the first may go off.
    dlg.m_pChange[2]->SetValue(true);
    Click(dlg.m_pChange[2]);
    dlg.m_pChange[0]->SetValue(false);
    Click(dlg.m_pChange[0]);
    EXPECT_FALSE(dlg.m_pChange[0]->GetValue());
    EXPECT_FALSE(dlg.m_ctlDate[0]->IsEnabled());
    EXPECT_TRUE(dlg.m_ctlDate[2]->IsEnabled() && dlg.m_ctlTime[2]->IsEnabled());

    // A dropped folder goes in; a file or two items do not.
    CTempDir dir;
    WriteBytes(dir.File("a.jpg"), "x");
    auto* pDrop = dynamic_cast<wxFileDropTarget*>(dlg.m_pFolder->GetDropTarget());
    ASSERT_TRUE(pDrop);
    wxArrayString two;
    two.Add(Wx(dir.Path()));
    two.Add(Wx(dir.Path()));
    wxArrayString file;
    file.Add(Wx(dir.File("a.jpg")));
    wxArrayString folder;
    folder.Add(Wx(dir.Path()));
    EXPECT_FALSE(pDrop->OnDropFiles(0, 0, two));
    EXPECT_FALSE(pDrop->OnDropFiles(0, 0, file));
    EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), "/srv/photos");
    EXPECT_TRUE(pDrop->OnDropFiles(0, 0, folder));
    EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), dir.Path());
    dlg.m_pFolder->SetValue(Wx("/srv/other"));
    dlg.m_pAddMissing->SetValue(true);
  }
  // Written when the window goes.
  EXPECT_EQ(GetProfileInt("バッチ", "チェック1", -1), 0);
  EXPECT_EQ(GetProfileInt("バッチ", "チェック3", -1), 1);
  EXPECT_EQ(GetProfileString("バッチ", "フォルダ名", ""), "/srv/other");
  EXPECT_EQ(GetProfileInt("バッチ", "追加", -1), 1);
  WriteChecks(1, 1, 1);
}

namespace {

CChooserRequest g_lastChooser;
std::string AnswerChooser(const CChooserRequest& request) {
  g_lastChooser = request;
  return "/srv/chosen";
}
std::string CancelChooser(const CChooserRequest&) { return std::string(); }

}  // namespace

// "..." asks for a folder starting at the edit's text; a chosen one goes in, a cancel
// leaves the text.
TEST(BatDlg, FolderChooser) {
  CBatDlg dlg(nullptr);
  dlg.m_pFolder->SetValue(Wx("/srv/start"));
  SetChooserHook(&CancelChooser);
  Click(dlg.m_pBrowse);
  EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), "/srv/start");
  SetChooserHook(&AnswerChooser);
  Click(dlg.m_pBrowse);
  SetChooserHook(nullptr);
  EXPECT_EQ(g_lastChooser.kind, ChooserKind::kFolder);
  EXPECT_EQ(g_lastChooser.strTitle, "バッチ処理するフォルダを選択して下さい。");
  EXPECT_EQ(g_lastChooser.strStart, "/srv/start");
  EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), "/srv/chosen");
}

TEST(BatDlg, EmptyFolderIsAnError) {
  CBatDlg dlg(nullptr);
  dlg.m_pFolder->SetValue(wxString());
  ClearMessages();
  Click(dlg.m_pStart);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "フォルダ名が空欄です");
  EXPECT_EQ(Messages()[0].strCaption, "エラー");
  EXPECT_EQ(Utf8(dlg.m_edtLog->GetValue()), "ここに処理のログが表示されます。");
}

TEST(BatDlg, RunFillsTheLogAndTheCounters) {
  CTempDir dir;
  fs::create_directories(dir.File("sub"));
  WriteBytes(dir.File("a.jpg"), Photo(true));
  WriteBytes(dir.File("b.JPG"), Photo(false));
  WriteBytes(dir.File("sub/c.jpeg"), Photo(true));
  WriteBytes(dir.File("notes.txt"), "not a photo");
  WriteChecks(1, 1, 1);

  CBatDlg dlg(nullptr);
  dlg.Show();
  PumpEvents(50);
  dlg.m_pFolder->SetValue(Wx(dir.Path() + "/"));
  dlg.m_pSubFolders->SetValue(true);
  dlg.m_pAddMissing->SetValue(false);
  dlg.m_ctlDate[0]->SetDateValue(wxDateTime(16, wxDateTime::Dec, 2012));
  // Year/month/day, as a Japanese window writes dates, whatever the process locale.
  EXPECT_EQ(Utf8(dlg.m_ctlDate[0]->GetValue()), "2012/12/16");
  dlg.m_ctlTime[0]->SetValue(wxDateTime(16, wxDateTime::Dec, 2012, 14, 9, 3));
  // A date before 1970 is written as picked.
  dlg.m_ctlDate[1]->SetDateValue(wxDateTime(3, wxDateTime::Feb, 1965));
  dlg.m_ctlTime[1]->SetValue(wxDateTime(1, wxDateTime::Jan, 2000, 23, 59, 58));

  g_pDlg = &dlg;
  g_realPump = GetPumpHook();
  g_bSawRunning = g_bSawIdleControl = g_bPressAbort = false;
  SetPumpHook(&WatchingPump);
  Click(dlg.m_pStart);
  SetPumpHook(g_realPump);
  PumpEvents(50);

  EXPECT_TRUE(g_bSawRunning);
  EXPECT_FALSE(g_bSawIdleControl);
  EXPECT_FALSE(dlg.IsRunning());
  EXPECT_EQ(Utf8(dlg.m_stcDone->GetLabel()), "3");
  EXPECT_EQ(Utf8(dlg.m_stcTotal->GetLabel()), "/ 3");
  EXPECT_EQ(Utf8(dlg.m_edtLog->GetValue()),
            "撮影日時変更エラー　-　" + dir.File("b.JPG") + "\n\n処理結果\n3 個中 3 個処理しました。\n");
  EXPECT_TRUE(dlg.m_pStart->IsEnabled() && dlg.m_pClose->IsEnabled() && dlg.m_pFolder->IsEnabled());
  EXPECT_TRUE(dlg.m_ctlDate[0]->IsEnabled());
  EXPECT_FALSE(dlg.m_pAbort->IsEnabled());

  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(dir.File("sub/c.jpeg")), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x9003).substr(0, 19), "2012:12:16 14:09:03");
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0132).substr(0, 19), "1965:02:03 23:59:58");

  // "中止(&A)" pressed during the first photo: the run ends after the photos already
  // on workers, and never starts the rest, not even those handed out to wait for one.
  const int nMore = 2 * kBatThreads * kBatPhotosPerThread;
  for (int i = 0; i < nMore; ++i) WriteBytes(dir.File("more" + std::to_string(i) + ".jpg"), Photo(true));
  const int nTotal = 3 + nMore;
  g_bPressAbort = true;
  CSaveHold::Arm();
  SetReplaceFileHook(&CSaveHold::Hook);
  SetPumpHook(&WatchingPump);
  Click(dlg.m_pStart);
  SetPumpHook(g_realPump);
  SetReplaceFileHook(nullptr);
  EXPECT_TRUE(CSaveHold::WasReleased());
  const int nDone = std::stoi(Utf8(dlg.m_stcDone->GetLabel()));
  EXPECT_GE(nDone, 1);
  EXPECT_LE(nDone, kBatThreads);
  EXPECT_EQ(Utf8(dlg.m_stcTotal->GetLabel()), "/ " + std::to_string(nTotal));
  EXPECT_NE(Utf8(dlg.m_edtLog->GetValue()).find(std::to_string(nTotal) + " 個中 "), std::string::npos);
  EXPECT_FALSE(IsAbortSet());
  g_pDlg = nullptr;
}

namespace {

// Shot, changed, digitized; their offsets; the shot's sub-seconds ("-" when missing).
std::vector<std::string> ShiftDates(const std::string& path) {
  CMyExif exif;
  if (exif.LoadFile(path) != ExifLoad::kLoaded) return {"<not loaded>"};
  auto value = [&](int nIfd, uint16_t wTag) {
    for (int k = 0; k < exif.GetEntryCount(nIfd); ++k)
      if (exif.GetEntry(nIfd, k).wTag == wTag) return exif.GetTagValueText(nIfd, wTag);
    return std::string("-");
  };
  return {value(kIfdExif, 0x9003), value(kIfd0, 0x0132),   value(kIfdExif, 0x9004), value(kIfdExif, 0x9011),
          value(kIfdExif, 0x9010), value(kIfdExif, 0x9012), value(kIfdExif, 0x9290)};
}

std::string ShiftPhoto(const char* pszShot, const char* pszChanged) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0132, pszChanged);
  b.Ifd(kIfdExif).Ascii(0x9003, pszShot).Ascii(0x9004, pszShot).Ascii(0x9290, "250");
  return MakeJpeg(b.Block());
}

// Puts the window's mode and time zone back as the other tests expect them, however a
// test ends.
struct CShiftSettingsGuard {
  ~CShiftSettingsGuard() {
    WriteProfileInt("バッチ", "ずらす", 0);
    WriteProfileString("バッチ", "タイムゾーン", "");
    WriteChecks(1, 1, 1);
  }
};

void SetShift(CBatDlg& dlg, int nSign, const char* pszDays, const char* pszTime, const char* pszZone) {
  dlg.m_pShiftSign->SetSelection(nSign);
  dlg.m_pShiftDays->SetValue(Wx(pszDays));
  dlg.m_pShiftTime->SetValue(Wx(pszTime));
  dlg.m_pTimeZone->SetValue(Wx(pszZone));
}

}  // namespace

// "日時をずらす": each chosen date of each photo moves from its own value, the time
// zone sets the chosen dates' offsets, and the reverse shift gives back the very same
// dates. Input that cannot be used is a message and nothing is written. The window
// keeps its mode and fields in the settings.
TEST(BatDlg, ShiftModeMovesEachPhotoAndBack) {
  CShiftSettingsGuard guard;
  CTempDir dir;
  WriteBytes(dir.File("a.jpg"), ShiftPhoto("2024:02:28 23:30:00", "2023:12:31 22:59:59"));
  WriteBytes(dir.File("b.jpg"), ShiftPhoto("2000:02:28 12:00:00", "1999:01:01 00:00:00"));
  const std::vector<std::string> a0 = ShiftDates(dir.File("a.jpg")), b0 = ShiftDates(dir.File("b.jpg"));
  ASSERT_EQ(a0[3], "-");
  WriteChecks(1, 1, 0);
  WriteProfileInt("バッチ", "ずらす", 0);
  {
    CBatDlg dlg(nullptr);
    dlg.Show();
    PumpEvents(50);
    EXPECT_TRUE(dlg.m_pModeSet->GetValue());
    EXPECT_FALSE(dlg.m_pShiftTime->IsEnabled());
    EXPECT_EQ(Utf8(dlg.m_pTimeZone->GetValue()), "なし");
    Click(dlg.m_pModeShift);
    // Shifting takes no picked dates and adds no missing ones.
    EXPECT_FALSE(dlg.m_ctlDate[0]->IsEnabled() || dlg.m_ctlTime[1]->IsEnabled() || dlg.m_pAddMissing->IsEnabled());
    EXPECT_TRUE(dlg.m_pShiftSign->IsEnabled() && dlg.m_pShiftDays->IsEnabled() && dlg.m_pShiftTime->IsEnabled());
    dlg.m_pFolder->SetValue(Wx(dir.Path()));

    // Fields that cannot be used: one message each, no photo touched.
    const struct {
      const char *days, *time, *zone, *message;
    } kBad[] = {
        {"1", "01:75:00", "+09:00", "ずらす量が正しくありません: +1 01:75:00\n"},
        {"1", "24:00:00", "なし", "ずらす量が正しくありません: +1 24:00:00\n"},
        {"一", "01:00:00", "なし", "ずらす量が正しくありません: +一 01:00:00\n"},
        {"1", "1:00", "なし", "ずらす量が正しくありません: +1 1:00\n"},
        {"1", "01:00:00", "+9:00", "タイムゾーンが正しくありません: +9:00\n"},
        {"1", "01:00:00", "+15:00", "タイムゾーンが正しくありません: +15:00\n"},
        {"0", "00:00:00", "なし", "ずらす量が 0 で、タイムゾーンも「なし」のため、変更するものがありません。"},
    };
    const std::string aBytes = ReadBytes(dir.File("a.jpg"));
    for (const auto& c : kBad) {
      SetShift(dlg, 0, c.days, c.time, c.zone);
      ClearMessages();
      Click(dlg.m_pStart);
      ASSERT_EQ(Messages().size(), 1u) << c.time << " " << c.zone;
      EXPECT_EQ(Messages()[0].strText.substr(0, std::string(c.message).size()), c.message);
      EXPECT_EQ(Messages()[0].strCaption, "エラー");
      EXPECT_EQ(Utf8(dlg.m_edtLog->GetValue()), "ここに処理のログが表示されます。");
    }
    EXPECT_EQ(ReadBytes(dir.File("a.jpg")), aBytes);

    // +1 day 01:00:00 on the shooting and change dates, their offsets set.
    SetShift(dlg, 0, "1", "01:00:00", "+09:00");
    ClearMessages();
    Click(dlg.m_pStart);
    PumpEvents(50);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Utf8(dlg.m_edtLog->GetValue()), "\n処理結果\n2 個中 2 個処理しました。\n");
    EXPECT_EQ(ShiftDates(dir.File("a.jpg")),
              (std::vector<std::string>{"2024:03:01 00:30:00", "2024:01:01 23:59:59", "2024:02:28 23:30:00", "+09:00",
                                        "+09:00", "-", "250"}));
    EXPECT_EQ(ShiftDates(dir.File("b.jpg"))[0], "2000:02:29 13:00:00");
    // Back by the same amount, the offsets left: the very same dates.
    SetShift(dlg, 1, " 1 ", "01:00:00", "なし");
    Click(dlg.m_pStart);
    PumpEvents(50);
    EXPECT_TRUE(Messages().empty());
    for (const auto& [name, before] : {std::pair{"a.jpg", a0}, std::pair{"b.jpg", b0}}) {
      std::vector<std::string> now = ShiftDates(dir.File(name));
      EXPECT_EQ(now[3], "+09:00") << name;
      now[3] = now[4] = "-";
      EXPECT_EQ(now, before) << name;
    }
    SetShift(dlg, 1, "2", "03:04:05", "-05:30");
  }
  // The mode and the fields are kept for the next time.
  CBatDlg dlg(nullptr);
  EXPECT_TRUE(dlg.m_pModeShift->GetValue());
  EXPECT_EQ(dlg.m_pShiftSign->GetSelection(), 1);
  EXPECT_EQ(Utf8(dlg.m_pShiftDays->GetValue()), "2");
  EXPECT_EQ(Utf8(dlg.m_pShiftTime->GetValue()), "03:04:05");
  EXPECT_EQ(Utf8(dlg.m_pTimeZone->GetValue()), "-05:30");
  EXPECT_FALSE(dlg.m_ctlDate[0]->IsEnabled());
}

// The tips of the window follow the switch of the settings.
TEST(BatDlg, ToolTipsFollowTheSwitch) {
  for (bool bOn : {false, true}) {
    UiSwitches().m_bToolTips = bOn;
    CBatDlg dlg(nullptr);
    EXPECT_EQ(dlg.m_pAbort->GetToolTip() != nullptr, bOn);
    EXPECT_EQ(dlg.m_pFolder->GetToolTip() != nullptr, bOn);
  }
  UiSwitches() = CUiSwitches();
}

// After a run the keyboard is back on the control that started it, so Escape and the
// mnemonics still reach the window.
TEST(BatDlg, RunGivesTheFocusBack) {
  CTempDir dir;
  WriteBytes(dir.File("a.jpg"), Photo(true));
  WriteChecks(1, 0, 0);
  CBatDlg dlg(nullptr);
  dlg.Show();
  dlg.m_pFolder->SetValue(Wx(dir.Path()));
  dlg.m_pStart->SetFocus();
  PumpEvents(50);
  ASSERT_EQ(wxWindow::FindFocus(), dlg.m_pStart);
  Click(dlg.m_pStart);
  PumpEvents(50);
  EXPECT_EQ(Utf8(dlg.m_stcDone->GetLabel()), "1");
  EXPECT_EQ(wxWindow::FindFocus(), dlg.m_pStart);
}

using BatchCommandTest = CMainWindowTest;

// The main window's batch command opens the window modally; Escape closes it like
// "閉じる(&Q)", and the settings it opened with are written back.
TEST_F(BatchCommandTest, OpensTheBatchWindowAndEscapeClosesIt) {
  WriteProfileString("バッチ", "フォルダ名", "/srv/batch");
  bool bSeen = false;
  WhenShown<CBatDlg>([&](CBatDlg& dlg) {
    bSeen = true;
    EXPECT_EQ(Utf8(dlg.GetTitle()), "バッチ処理");
    EXPECT_EQ(dlg.GetParent(), m_pDlg);
    EXPECT_EQ(Utf8(dlg.m_pFolder->GetValue()), "/srv/batch");
    Screenshot("batch_window");
    PressEscape();
  });
  m_pDlg->OnBatch();
  EXPECT_TRUE(bSeen);
  EXPECT_EQ(GetProfileInt("バッチ", "チェック1", -1), 1);
}

// A batch run over the shown photo's folder: without unsaved changes the window shows
// the photo as the run left it; with them it keeps them (the save then takes the run's
// data, see the file commands).
TEST_F(BatchCommandTest, RunOverTheShownPhotoReloadsItWithoutUnsavedChanges) {
  CTempDir dir;
  const std::string strPhoto = dir.File("a.jpg");
  WriteChecks(1, 0, 0);
  auto shownShot = [&] {
    for (const CTableRow& r : m_pDlg->Document().Rows())
      if (!r.IsHeading() && r.nIfd == kIfdExif && r.wTag == 0x9003) return r.aText[2];
    return std::string("-");
  };
  auto shotOnDisk = [&] {
    CMyExif e;
    EXPECT_EQ(e.LoadFile(strPhoto), ExifLoad::kLoaded);
    return e.GetTagValueText(kIfdExif, 0x9003);
  };
  auto runBatch = [&] {
    WhenShown<CBatDlg>([&](CBatDlg& dlg) {
      dlg.m_pFolder->SetValue(Wx(dir.Path()));
      dlg.m_ctlDate[0]->SetDateValue(wxDateTime(5, wxDateTime::Jun, 2015));
      Click(dlg.m_pStart);
      PumpEvents(100);
      PressEscape();
    });
    m_pDlg->OnBatch();
  };
  for (bool bEdited : {false, true}) {
    SCOPED_TRACE(bEdited);
    WriteBytes(strPhoto, Photo(true));
    m_pDlg->OpenImageFile(strPhoto);
    PumpEvents(50);
    ASSERT_EQ(shownShot(), "2001:01:01 01:01:01");
    if (bEdited) {
      ASSERT_TRUE(m_pDlg->Document().AddGps().Ok());
    }
    runBatch();
    ASSERT_NE(shotOnDisk(), "2001:01:01 01:01:01");
    EXPECT_EQ(shownShot(), bEdited ? "2001:01:01 01:01:01" : shotOnDisk());
    EXPECT_EQ(m_pDlg->IsModified(), bEdited);
  }
  m_pDlg->Document().Close();
}
