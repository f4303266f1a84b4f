// The file output dialog on a virtual display: stored settings, the enabling rules,
// the template band, a folder output under the busy window, and a cancel pressed on
// the busy window's button while the walk runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/tagmira_app_wx.h"
#include "gui/abort_dlg_wx.h"
#include "gui/choosers_wx.h"
#include "gui/message_box_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/abort.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "reports/file_out_dlg_wx.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

std::string g_strChooserAnswer;
std::vector<CChooserRequest> g_requests;
std::string AnswerChooser(const CChooserRequest& r) {
  g_requests.push_back(r);
  return g_strChooserAnswer;
}

class FileOutDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    QueueAnswers({});
    SetProfilePath(m_dir.File("Tagmira.ini"));
    g_requests.clear();
    SetChooserHook(AnswerChooser);
    SetAbort(false);
  }
  void TearDown() override {
    SetChooserHook(nullptr);
    SetProfilePath("");
    SetAbort(false);
  }
  // The dialog shown modeless (its initialisation runs as for a modal run).
  CFileOutDlg* Open(bool bImageLoaded) {
    auto* pDlg = new CFileOutDlg(nullptr);
    pDlg->m_out.m_bImageLoaded = bImageLoaded;
    pDlg->Show();
    PumpEvents(80);
    return pDlg;
  }
  void Close(CFileOutDlg* pDlg) {
    pDlg->Destroy();
    PumpEvents(30);
  }
  // A folder of nPhotos small photos.
  std::string MakeTree(int nPhotos) {
    const std::string src = m_dir.File("src");
    fs::create_directories(src);
    CExifBuilder b;
    b.Ifd(kIfd0).Ascii(0x010F, "Maker");
    const std::string photo = MakeJpeg(b.Block());
    for (int i = 0; i < nPhotos; ++i) WriteBytes(src + "/p" + std::to_string(i) + ".jpg", photo);
    return src;
  }
  static std::set<int> DisabledIds(wxWindow* pDlg) {
    std::set<int> ids;
    for (int id = kIdTypeText; id <= kIdTemplateBrowse; ++id)
      if (wxWindow* p = pDlg->FindWindow(id); p && !p->IsEnabled()) ids.insert(id);
    return ids;
  }
  template <class T>
  static T* Ctrl(wxWindow* pDlg, int nId) {
    return dynamic_cast<T*>(pDlg->FindWindow(nId));
  }
  static size_t FileCount(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  CTempDir m_dir;
};

}  // namespace

TEST_F(FileOutDlgTest, StoredSettingsAreShownAndWrittenBack) {
  WriteSetting(setting::kOutSource, 2);
  WriteSetting(setting::kOutType, 1);
  WriteSetting(setting::kOutSubFolder, 1);
  WriteSetting(setting::kOutUseTemplate, 1);
  WriteSetting(setting::kOutFile, "/p/a.jpg");
  WriteSetting(setting::kOutFolder, "/p/フォルダ");
  WriteSetting(setting::kOutTemplate, "/p/t.htm");
  CFileOutDlg* pDlg = Open(false);
  EXPECT_EQ(Utf8(pDlg->GetTitle()), "ファイル出力");
  EXPECT_TRUE(Ctrl<wxRadioButton>(pDlg, kIdSourceFolder)->GetValue());
  EXPECT_TRUE(Ctrl<wxRadioButton>(pDlg, kIdTypeHtml)->GetValue());
  EXPECT_TRUE(Ctrl<wxCheckBox>(pDlg, kIdSubFolder)->GetValue());
  EXPECT_TRUE(Ctrl<wxCheckBox>(pDlg, kIdUseTemplate)->GetValue());
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFileEdit)->GetValue()), "/p/a.jpg");
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFolderEdit)->GetValue()), "/p/フォルダ");
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdTemplateEdit)->GetValue()), "/p/t.htm");
  // HTML from a template opens with the band; no image shown, so no first source.
  EXPECT_TRUE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, pDlg->ConvertDialogToPixels(wxSize(0, 221)).y);
  EXPECT_EQ(DisabledIds(pDlg), (std::set<int>{kIdSourceLoaded, kIdFileEdit, kIdFileBrowse}));

  Ctrl<wxTextCtrl>(pDlg, kIdFolderEdit)->ChangeValue(Wx("/q"));
  Ctrl<wxRadioButton>(pDlg, kIdTypeCsv)->SetValue(true);
  Close(pDlg);
  EXPECT_EQ(GetSettingString(setting::kOutFolder), "/q");
  EXPECT_EQ(GetSettingInt(setting::kOutType), 2);
  EXPECT_EQ(GetSettingInt(setting::kOutSource), 2);
  EXPECT_EQ(GetSettingString(setting::kOutTemplate), "/p/t.htm");
}

TEST_F(FileOutDlgTest, SourceAndTypeRulesAndTheBand) {
  CFileOutDlg* pDlg = Open(true);
  const int nFull = pDlg->ConvertDialogToPixels(wxSize(0, 221)).y;
  const int nBand = pDlg->ConvertDialogToPixels(wxSize(0, 57)).y;
  // Defaults: the shown image, text; the band folded.
  EXPECT_FALSE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, nFull - nBand);
  const std::set<int> kBand = {kIdUseTemplate, kIdTemplateEdit, kIdTemplateBrowse};
  std::set<int> expected = {kIdFileEdit, kIdFileBrowse, kIdFolderEdit, kIdFolderBrowse, kIdSubFolder, kIdAdvanced};
  expected.insert(kBand.begin(), kBand.end());
  EXPECT_EQ(DisabledIds(pDlg), expected);

  // A real click on the folder radio.
  wxUIActionSimulator sim;
  wxRadioButton* pFolder = Ctrl<wxRadioButton>(pDlg, kIdSourceFolder);
  sim.MouseMove(pFolder->GetScreenPosition() + wxPoint(6, pFolder->GetSize().y / 2));
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(150);
  ASSERT_TRUE(pFolder->GetValue());
  expected = {kIdFileEdit, kIdFileBrowse, kIdAdvanced};
  expected.insert(kBand.begin(), kBand.end());
  EXPECT_EQ(DisabledIds(pDlg), expected);

  // HTML enables the advanced button, which unfolds the band; the template box
  // enables its edit and button.
  Ctrl<wxRadioButton>(pDlg, kIdTypeHtml)->SetValue(true);
  pDlg->OnTypeChanged();
  EXPECT_FALSE(pDlg->IsExpanded());
  EXPECT_TRUE(pDlg->FindWindow(kIdAdvanced)->IsEnabled());
  pDlg->OnAdvanced();
  EXPECT_TRUE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, nFull);
  EXPECT_EQ(DisabledIds(pDlg), (std::set<int>{kIdFileEdit, kIdFileBrowse, kIdTemplateEdit, kIdTemplateBrowse}));
  Ctrl<wxCheckBox>(pDlg, kIdUseTemplate)->SetValue(true);
  pDlg->OnUseTemplate();
  EXPECT_EQ(DisabledIds(pDlg), (std::set<int>{kIdFileEdit, kIdFileBrowse}));

  // The selected HTML radio again folds the band, and again unfolds it; CSV folds it.
  pDlg->OnTypeChanged();
  EXPECT_FALSE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, nFull - nBand);
  EXPECT_FALSE(pDlg->FindWindow(kIdTemplateEdit)->IsEnabled());
  pDlg->OnTypeChanged();
  EXPECT_TRUE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, nFull);
  Ctrl<wxRadioButton>(pDlg, kIdTypeCsv)->SetValue(true);
  pDlg->OnTypeChanged();
  EXPECT_FALSE(pDlg->IsExpanded());
  EXPECT_EQ(pDlg->GetClientSize().y, nFull - nBand);
  EXPECT_FALSE(pDlg->FindWindow(kIdAdvanced)->IsEnabled());

  // A drop on an edit goes through the dialog's rule: one photo for the file edit.
  const std::string photo = MakeTree(1) + "/p0.jpg";
  auto* pDrop = dynamic_cast<wxFileDropTarget*>(pDlg->FindWindow(kIdFileEdit)->GetDropTarget());
  ASSERT_NE(pDrop, nullptr);
  wxArrayString names;
  names.Add(Wx(m_dir.Path()));
  pDrop->OnDropFiles(0, 0, names);
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFileEdit)->GetValue()), "画像ファイル名");
  names[0] = Wx(photo);
  pDrop->OnDropFiles(0, 0, names);
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFileEdit)->GetValue()), photo);
  EXPECT_EQ(Utf8(pDlg->FindWindow(kIdCreate)->GetToolTipText()), "現在の設定でファイルを作成します");

  // The browse buttons ask the shared choosers and show the answer.
  g_strChooserAnswer = "/x/y.jpg";
  pDlg->OnBrowseFile();
  g_strChooserAnswer = "/x/pics";
  pDlg->OnBrowseFolder();
  ASSERT_EQ(g_requests.size(), 2u);
  EXPECT_EQ(g_requests[0].kind, ChooserKind::kJpegFile);
  EXPECT_EQ(g_requests[1].strTitle, "画像のあるフォルダを選択して下さい。");
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFileEdit)->GetValue()), "/x/y.jpg");
  EXPECT_EQ(Utf8(Ctrl<wxTextCtrl>(pDlg, kIdFolderEdit)->GetValue()), "/x/pics");
  Close(pDlg);
}

TEST_F(FileOutDlgTest, FolderOutputAndCancelOnTheBusyWindow) {
  // Enough photos that, with a pause per entry, the click's events arrive well
  // before the walk could end by itself.
  constexpr int kPhotos = 30;
  const std::string src = MakeTree(kPhotos), out = m_dir.File("out");
  fs::create_directories(out);
  WriteSetting(setting::kOutSource, 2);
  WriteSetting(setting::kOutFolder, src);
  CFileOutDlg* pDlg = Open(true);
  g_strChooserAnswer = out;

  // A whole run: one report per photo, the busy window up while it walks (and its
  // animation moving, as the walk dispatches events), the request clear afterwards.
  // A question of the walk (an existing report) stands over the busy window, so that
  // it does not raise the dialog above the busy window and leave that hidden.
  std::set<int> frames;
  bool bBusyShown = true, bBoxesOverBusy = true;
  pDlg->m_out.m_fnProgress = [&](size_t nDone) {
    CAbortDlg* pBusy = pDlg->GetBusyWindow();
    bBusyShown = bBusyShown && pBusy && pBusy->IsShown();
    bBoxesOverBusy = bBoxesOverBusy && pBusy && MessageBoxOwner() == pBusy;
    if (pBusy) frames.insert(pBusy->GetFrame());
    if (nDone <= 8) wxMilliSleep(40);  // a few animation frames long
  };
  QueueAnswers({int(kIdNo)});
  pDlg->OnCreate();
  EXPECT_EQ(FileCount(out), size_t(kPhotos));
  EXPECT_TRUE(bBusyShown);
  EXPECT_TRUE(bBoxesOverBusy);
  EXPECT_GT(frames.size(), 1u);
  EXPECT_EQ(pDlg->GetBusyWindow(), nullptr);
  EXPECT_EQ(CAbortDlg::Current(), nullptr);  // the done question stands over the dialog again
  EXPECT_TRUE(pDlg->IsEnabled());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "ファイルを作成しました。\r\n\r\n今すぐフォルダを開きますか？");
  EXPECT_EQ(g_requests.back().strTitle, "出力するフォルダを選択して下さい。");
  EXPECT_EQ(g_requests.back().strStart, src);

  // A click on "中止(&A)" once the first report is written ends the walk before the
  // next photo and clears the request. The dialog runs modal here, as it does for the
  // user: its input grab must leave the busy window's button working.
  fs::remove_all(out);
  fs::create_directories(out);
  ClearMessages();
  size_t nAtClick = 0;
  bool bClicked = false;
  wxUIActionSimulator sim;
  pDlg->m_out.m_fnProgress = [&](size_t nDone) {
    CAbortDlg* pBusy = pDlg->GetBusyWindow();
    if (!bClicked && pBusy && pBusy->IsShownOnScreen() && nDone >= 1) {
      wxWindow* pButton = pBusy->FindWindow(kIdAbortButton);
      sim.MouseMove(pButton->GetScreenRect().GetPosition() + pButton->GetSize() / 2);
      sim.MouseClick();
      bClicked = true;
      nAtClick = FileCount(out);
    }
    wxMilliSleep(40);
  };
  QueueAnswers({int(kIdNo)});
  pDlg->Hide();
  pDlg->CallAfter([pDlg] { pDlg->OnCreate(); pDlg->EndModal(0); });
  pDlg->ShowModal();
  EXPECT_TRUE(bClicked);
  EXPECT_GE(nAtClick, 1u);
  EXPECT_LT(FileCount(out), size_t(kPhotos));
  EXPECT_FALSE(IsAbortSet());
  EXPECT_EQ(Messages().size(), 1u);  // the done question comes after a cancel too

  // The next folder output starts with the request cleared and runs to its end.
  fs::remove_all(out);
  fs::create_directories(out);
  pDlg->m_out.m_fnProgress = nullptr;
  QueueAnswers({int(kIdNo)});
  pDlg->OnCreate();
  EXPECT_EQ(FileCount(out), size_t(kPhotos));
  Close(pDlg);
}

// ツール → ファイル出力 in the main window: the first source is offered only while the
// list shows a file, and it writes the report of the shown file.
TEST_F(FileOutDlgTest, MainWindowCommandHandsOverTheShownImage) {
  const std::string photo = MakeTree(1) + "/p0.jpg", report = m_dir.File("shown.txt");
  auto* pMain = new CTagmiraDlg(wxGetApp().m_exif);
  pMain->InitDialog({"tagmira"});
  pMain->Show();
  PumpEvents(100);
  struct Seen {
    bool bFound = false, bLoadedEnabled = false;
  };
  auto run = [&](Seen& seen) {
    pMain->CallAfter([&seen] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* pDlg = dynamic_cast<CFileOutDlg*>(w);
        if (!pDlg || !pDlg->IsModal()) continue;
        seen.bFound = true;
        seen.bLoadedEnabled = pDlg->FindWindow(kIdSourceLoaded)->IsEnabled();
        if (seen.bLoadedEnabled) {
          Ctrl<wxRadioButton>(pDlg, kIdSourceLoaded)->SetValue(true);
          Ctrl<wxRadioButton>(pDlg, kIdTypeText)->SetValue(true);
          pDlg->OnCreate();
        }
        pDlg->EndModal(wxID_CANCEL);
      }
    });
    pMain->OnFileOutput();
  };
  Seen empty;
  run(empty);
  EXPECT_TRUE(empty.bFound);
  EXPECT_FALSE(empty.bLoadedEnabled);

  pMain->OpenImageFile(photo);
  ASSERT_GT(pMain->GetRowCount(), 0u);
  g_strChooserAnswer = report;
  QueueAnswers({int(kIdNo)});
  Seen loaded;
  run(loaded);
  EXPECT_TRUE(loaded.bLoadedEnabled);
  EXPECT_EQ(g_requests.back().kind, ChooserKind::kSaveFile);
  EXPECT_EQ(g_requests.back().strDefaultExt, "txt");
  const std::string text = ReadBytes(report);
  EXPECT_NE(text.find(photo), std::string::npos);
  EXPECT_NE(text.find("Maker"), std::string::npos);
  pMain->CloseWindow(false);
  PumpEvents(50);
}

// The save chooser completes a name typed without an extension, and asks before the
// completed name replaces a file (the chooser itself only asked about the typed name).
TEST_F(FileOutDlgTest, SaveChooserCompletesTheExtension) {
  WriteBytes(m_dir.File("old.csv"), "x");
  struct Case {
    std::string answer;
    std::deque<int> replies;
    std::string expected;
    size_t nQuestions;
  } cases[] = {
      {m_dir.File("new"), {}, m_dir.File("new.csv"), 0},
      {m_dir.File("old"), {int(kIdYes)}, m_dir.File("old.csv"), 1},
      {m_dir.File("old"), {int(kIdNo)}, "", 1},
      {m_dir.File("r.txt"), {}, m_dir.File("r.txt"), 0},  // an extension of its own stays
      {"", {}, "", 0},
  };
  for (const Case& c : cases) {
    ClearMessages();
    QueueAnswers(c.replies);
    g_strChooserAnswer = c.answer;
    EXPECT_EQ(ChooseSaveFile(nullptr, "CSVファイル (*.csv)", "*.csv", "csv"), c.expected) << c.answer;
    ASSERT_EQ(Messages().size(), c.nQuestions) << c.answer;
    if (c.nQuestions) { EXPECT_EQ(Messages()[0].strText, "「old.csv」は既に存在します。\r\n置き換えますか？"); }
  }
  EXPECT_EQ(g_requests.back().strFilter, "CSVファイル (*.csv)|*.csv");
}

// The dialog rests while "作成(&R)" works; afterwards the keyboard is back where it was,
// so Escape and the mnemonics still reach the dialog.
TEST_F(FileOutDlgTest, CreateGivesTheFocusBack) {
  const std::string photo = MakeTree(1) + "/p0.jpg";
  WriteSetting(setting::kOutSource, 1);
  WriteSetting(setting::kOutFile, photo);
  CFileOutDlg* pDlg = Open(false);
  wxWindow* pCreate = pDlg->FindWindow(kIdCreate);
  pCreate->SetFocus();
  PumpEvents(30);
  ASSERT_EQ(wxWindow::FindFocus(), pCreate);
  g_strChooserAnswer = m_dir.File("one.txt");
  QueueAnswers({int(kIdNo)});
  pDlg->OnCreate();
  PumpEvents(30);
  EXPECT_TRUE(fs::exists(m_dir.File("one.txt")));
  EXPECT_TRUE(pDlg->IsEnabled());
  EXPECT_EQ(wxWindow::FindFocus(), pCreate);
  Close(pDlg);
}
