// The create command of the file output dialog with a stand-in for its window: the
// checks, the folder output under the busy window and its done question, the report of
// one image, the opener, and templates that fill to an empty page.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/exif.h"
#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/desktop_open.h"
#include "reports/file_out_create.h"
#include "reports/file_out_form.h"
#include "reports/html_report.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// Answers the choosers and records the busy window and what the walk saw of it.
class CFakeUi : public CCreateUi {
 public:
  // An empty answer stands for a cancelled chooser, so a test that sets neither string cancels
  // both.
  std::string m_strFolderAnswer, m_strSaveAnswer;
  // The calls are appended in order, each followed by a space, so one string comparison checks
  // which choosers ran, with what argument, and whether the busy window was shown and hidden
  // around the work.
  std::string m_strLog;  // "folder:START", "save:EXT", "busy", "idle"
  bool m_bBusy = false;
  std::string ChooseOutputFolder(const std::string& strStart) override {
    m_strLog += "folder:" + strStart + " ";
    return m_strFolderAnswer;
  }
  std::string ChooseSaveFile(const COutputKind& kind) override {
    m_strLog += std::string("save:") + kind.pszDefaultExt + " ";
    return m_strSaveAnswer;
  }
  void ShowBusy() override {
    m_strLog += "busy ";
    m_bBusy = true;
  }
  void HideBusy() override {
    m_strLog += "idle ";
    m_bBusy = false;
  }
};

std::string g_strOpened;
bool g_bOpenResult = true;
// Takes the place of the desktop opener: it keeps the last target and returns g_bOpenResult, so a
// test can play a failed open without starting a program.
bool RecordOpen(const std::string& strTarget) {
  g_strOpened = strTarget;
  return g_bOpenResult;
}

// The make is the only tag, so photos built from different letters can be told apart by content.
std::string Photo(const std::string& strMake) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, strMake);
  return MakeJpeg(b.Block());
}

class CFileOutCreateTest : public ::testing::Test {
 protected:
  // The order of these members matters: the profile path and both folder names are built from
  // m_dir, so it has to be constructed first and destroyed last.
  CTempDir m_dir;
  CProfileGuard m_profile{m_dir.File("Tagmira.ini")};
  std::string m_src = m_dir.File("src"), m_out = m_dir.File("out");
  CFakeUi m_ui;
  CFileOut m_fo;
  void SetUp() override {
    fs::create_directories(m_src);
    fs::create_directories(m_out);
    WriteBytes(m_src + "/a.jpg", Photo("A"));
    WriteBytes(m_src + "/b.jpg", Photo("B"));
    WriteBytes(m_src + "/c.jpg", Photo("C"));
    m_fo.m_bImageLoaded = true;
    // The opener's record and result are globals that outlive a test, so they are reset here;
    // otherwise a failure set by one test would carry over into the next.
    g_strOpened.clear();
    g_bOpenResult = true;
    SetDesktopOpenHook(RecordOpen);
  }
  // The hooks and the abort flag are process-wide. The pump hook and the flag are cleared here as
  // well because a test that stops early at a failed ASSERT would leave them set for the following
  // ones.
  void TearDown() override {
    SetDesktopOpenHook(nullptr);
    SetPumpHook(nullptr);
    SetAbort(false);
  }
};

}  // namespace

TEST_F(CFileOutCreateTest, MissingNamesAndCancelledChoosers) {
  // In the first two cases the other source's path is filled with "x", which shows that only the
  // path of the chosen source is checked for being empty.
  struct Case {
    const char* name;
    int nSource;
    std::string strFile, strFolder;
    std::string log, ui;
  } cases[] = {
      {"no file name", kSourceFile, "", "x", "エラー|ファイル/フォルダが選択されていません。\n", ""},
      {"no folder name", kSourceFolder, "x", "", "エラー|ファイル/フォルダが選択されていません。\n", ""},
      {"default file name fails to load", kSourceFile, "画像ファイル名", "", "", ""},
      {"folder chooser cancelled", kSourceFolder, "", m_src, "", "folder:" + m_src + " "},
      {"save chooser cancelled", kSourceFile, m_src + "/a.jpg", "", "", "save:txt "},
      {"nothing shown", kSourceLoaded, "", "", "", ""},
  };
  for (const Case& c : cases) {
    m_ui.m_strLog.clear();
    m_fo.m_nSource = c.nSource;
    m_fo.m_strFilePath = c.strFile;
    m_fo.m_strFolderPath = c.strFolder;
    // A new recorder for each case starts with an empty log, so messages from an earlier case
    // cannot satisfy a later one.
    CMessageRecorder boxes;
    RunCreate(m_fo, m_ui, CShownImage{});
    // The placeholder text is not empty, so it passes the name check and fails only when it is
    // loaded as a file. Just the count and the error caption are checked, not the wording.
    if (c.strFile == "画像ファイル名") {
      EXPECT_EQ(boxes.m_nCount, 1) << c.name;  // LoadTargetFile's own message
      EXPECT_EQ(boxes.m_strLog.rfind("エラー|", 0), 0u) << c.name;
    } else {
      EXPECT_EQ(boxes.m_strLog, c.log) << c.name;
    }
    EXPECT_EQ(m_ui.m_strLog, c.ui) << c.name;
    EXPECT_TRUE(fs::is_empty(m_out)) << c.name;
  }
}

TEST_F(CFileOutCreateTest, FolderOutputUnderTheBusyWindow) {
  m_fo.m_nSource = kSourceFolder;
  m_fo.m_strFolderPath = m_src;
  m_fo.m_nOutputType = kOutputCsv;
  m_ui.m_strFolderAnswer = m_out;
  // A folder in the place of b's report: it cannot be written.
  fs::create_directories(m_out + "/b.csv");
  // Static locals can be used in a lambda without a capture, which keeps the lambda convertible to
  // a plain function pointer. They keep their values between runs, so both are set again before
  // the hook is installed.
  static CFakeUi* s_pUi;
  static int s_nBusyPumps;
  s_pUi = &m_ui;
  s_nBusyPumps = 0;
  SetPumpHook([] { s_nBusyPumps += s_pUi->m_bBusy ? 1 : 0; });
  SetAbort(false);
  {
    // Yes answers both questions of this run: the one about overwriting b.csv and the one about
    // opening the folder. The write of b.csv then fails on the directory, and that is the 1 in
    // FolderDoneText(1).
    CMessageRecorder boxes(kIdYes);
    RunCreate(m_fo, m_ui, CShownImage{});
    EXPECT_EQ(m_ui.m_strLog, "folder:" + m_src + " busy idle ");
    EXPECT_EQ(s_nBusyPumps, 3 + 2);  // one turn per entry ("." and ".." too), all under the busy window
    EXPECT_TRUE(fs::is_regular_file(m_out + "/a.csv"));
    EXPECT_TRUE(fs::is_regular_file(m_out + "/c.csv"));
    EXPECT_EQ(boxes.m_strLog, "確認|同名ファイルが存在します。\r\n上書きしますか？\r\n\r\n" + m_out + "/b.csv\n確認|" +
                                  FolderDoneText(1) + "\n");
    EXPECT_EQ(g_strOpened, m_out);
  }
  // A cancelled run clears the request; the question comes anyway; the opener's
  // failure is said.
  fs::remove_all(m_out);
  fs::create_directories(m_out);
  m_ui.m_strLog.clear();
  // The abort is requested from the first pump turn, before any report is written, so the output
  // folder stays empty and the done text counts 0 failures.
  SetPumpHook([] { SetAbort(true); });
  g_bOpenResult = false;
  {
    CMessageRecorder boxes(kIdYes);
    RunCreate(m_fo, m_ui, CShownImage{});
    EXPECT_FALSE(IsAbortSet());
    EXPECT_TRUE(fs::is_empty(m_out));
    EXPECT_EQ(boxes.m_strLog, "確認|" + FolderDoneText(0) + "\nエラー|フォルダを開けません。\n");
  }
  // No opens the nothing.
  g_strOpened.clear();
  SetPumpHook(nullptr);
  {
    // The cancelled run left the folder empty, so the only question this No can answer is the one
    // about opening it. The reports are written all the same, as a.csv shows.
    CMessageRecorder boxes(kIdNo);
    RunCreate(m_fo, m_ui, CShownImage{});
    EXPECT_EQ(fs::is_regular_file(m_out + "/a.csv"), true);
    EXPECT_EQ(g_strOpened, "");
  }
}

TEST_F(CFileOutCreateTest, OneImageEachSourceAndType) {
  CReportTable shown;
  FillSmallTable(shown, "/pics/shown.jpg");
  struct Case {
    int nSource, nType;
    const char* ext;
    const char* marker;  // in the written report (code page)
  } cases[] = {
      {kSourceLoaded, kOutputText, "txt", "shown.jpg"}, {kSourceLoaded, kOutputHtml, "html", "<TITLE>/pics/shown.jpg"},
      {kSourceFile, kOutputCsv, "csv", "a.jpg"},        {kSourceFile, kOutputOdm, "odm", "0x010F"},
  };
  for (const Case& c : cases) {
    // The dialog object is reused for all cases, so each field a case depends on is set again, and
    // the log and the opened target are cleared.
    m_ui.m_strLog.clear();
    m_fo.m_nSource = c.nSource;
    m_fo.m_nOutputType = c.nType;
    m_fo.m_bUseTemplate = false;
    // The path is set for the loaded source as well. The markers of those two cases come from the
    // shown table, which proves that a.jpg is not used there.
    m_fo.m_strFilePath = m_src + "/a.jpg";
    m_ui.m_strSaveAnswer = m_out + "/r." + c.ext;
    g_strOpened.clear();
    CMessageRecorder boxes(kIdYes);
    RunCreate(m_fo, m_ui, CShownImage{&shown, "/pics/shown.jpg"});
    EXPECT_EQ(m_ui.m_strLog, std::string("save:") + c.ext + " ") << c.ext;
    // The report is written in the code page, so the marker has to be converted before it is
    // searched for in the raw bytes.
    EXPECT_NE(ReadBytes(m_ui.m_strSaveAnswer).find(ToCodePage(c.marker)), std::string::npos) << c.ext;
    EXPECT_EQ(boxes.m_strLog, "確認|ファイルを作成しました。\r\n\r\n今すぐ表示しますか？\n") << c.ext;
    EXPECT_EQ(g_strOpened, m_ui.m_strSaveAnswer) << c.ext;
  }
  // A file that cannot be created, and an opener that fails.
  m_fo.m_nOutputType = kOutputText;
  // The first target lies in a folder that does not exist, so the run ends at the open error
  // without a done question. The second is created and asked about, and only the opener fails.
  for (const auto& [strTarget, strLog] :
       {std::pair<std::string, std::string>{m_dir.File("no/such/r.txt"), "エラー|ファイルオープンエラー\n"},
        {m_out + "/r2.txt", "確認|ファイルを作成しました。\r\n\r\n今すぐ表示しますか？\nエラー|ファイルを開けません。\n"}}) {
    m_ui.m_strSaveAnswer = strTarget;
    g_bOpenResult = false;
    CMessageRecorder boxes(kIdYes);
    RunCreate(m_fo, m_ui, CShownImage{&shown, "/pics/shown.jpg"});
    EXPECT_EQ(boxes.m_strLog, strLog) << strTarget;
  }
}

TEST_F(CFileOutCreateTest, TemplateFillingToNothingWritesAnEmptyPage) {
  // A loop block without row patterns fills to nothing: the page is empty, and it is
  // written, over an earlier report too. Only an unreadable template writes nothing.
  WriteBytes(m_dir.File("empty.htm"), "$S_LOOP$E_LOOP");
  WriteBytes(m_dir.File("blank.htm"), "");
  m_fo.m_nOutputType = kOutputHtml;
  m_fo.m_bUseTemplate = true;
  m_fo.m_bQuiet = true;
  for (const char* pszTemplate : {"empty.htm", "blank.htm"}) {
    m_fo.m_strTemplatePath = m_dir.File(pszTemplate);
    WriteBytes(m_out + "/one.html", "old report");
    ASSERT_TRUE(m_fo.LoadTargetFile(true, m_src + "/a.jpg"));
    // Comparing with kWritten tells an empty page that was written from kNothingToWrite; the old
    // content being gone confirms that the file was really replaced.
    EXPECT_EQ(m_fo.WriteReport(m_out + "/one.html"), CFileOut::kWritten) << pszTemplate;
    EXPECT_EQ(ReadBytes(m_out + "/one.html"), "") << pszTemplate;

    m_fo.OutputFolder(m_src, m_out);
    EXPECT_FALSE(m_fo.m_bTemplateFailed) << pszTemplate;
    for (const char* name : {"a.html", "b.html", "c.html"}) {
      EXPECT_TRUE(fs::is_regular_file(m_out + "/" + name)) << pszTemplate << " " << name;
      EXPECT_EQ(fs::file_size(m_out + "/" + name), 0u) << pszTemplate << " " << name;
    }
  }
  m_fo.m_strTemplatePath = m_dir.File("missing.htm");
  // The loop left this file empty, so it gets content again; without that, an untouched file could
  // not be told from one emptied by the failed template.
  WriteBytes(m_out + "/one.html", "old report");
  EXPECT_EQ(m_fo.WriteReport(m_out + "/one.html"), CFileOut::kNothingToWrite);
  EXPECT_EQ(ReadBytes(m_out + "/one.html"), "old report");
}

TEST(HtmlCharset, NamesTheCodePageUsed) {
  struct Case {
    const char* cp;
    const char* charset;
  } cases[] = {
      {"CP932", "Shift_JIS"},   {"cp932", "Shift_JIS"},        {"SHIFT_JIS", "Shift_JIS"},
      {"UTF-8", "UTF-8"},       {"utf8", "UTF-8"},             {"EUC-JP", "EUC-JP"},
      {"CP1252", "windows-1252"}, {"WINDOWS-1251", "windows-1251"}, {"ISO_8859-15", "ISO-8859-15"},
      {"ISO-8859-1", "ISO-8859-1"}, {"LATIN1", "ISO-8859-1"},  {"KOI8-R", "KOI8-R"},
  };
  // The lookup ignores case and accepts aliases: "cp932" and "SHIFT_JIS" both give Shift_JIS, a
  // CP125x number becomes windows-125x, and the underscore in "ISO_8859-15" turns into a hyphen.
  for (const Case& c : cases) EXPECT_EQ(HtmlCharsetName(c.cp), c.charset) << c.cp;

  // The built-in page declares what the report file is written in.
  CReportTable t;
  FillSmallTable(t);
  // The code page is shared by the whole process, so it is kept here and put back at the end;
  // other tests compare report bytes converted with it.
  const std::string strBefore = GetCodePage();
  for (const auto& [cp, line] : {std::pair<const char*, const char*>{"CP932", "charset=Shift_JIS\">"},
                                 {"UTF-8", "charset=UTF-8\">"}}) {
    SetCodePage(cp);
    const std::string page = MakeBuiltinHtmlReport(t);
    EXPECT_NE(page.find(std::string("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;") + line), std::string::npos)
        << cp;
    // The second search starts one character after the first hit, so finding nothing means that
    // the page declares its charset exactly once.
    EXPECT_EQ(page.find("charset=", page.find("charset=") + 1), std::string::npos) << cp;
  }
  SetCodePage(strBefore);
}
