// The folder output: which entries become reports, their names, subfolders, quiet
// and asked overwriting, an unreadable template, cancellation between entries.
#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/abort.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

std::string PhotoBytes(const std::string& strMake) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, strMake);
  return MakeJpeg(b.Block());
}

// Names of the files in a folder.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A tree: src/ with photos of every name kind, a JPEG without Exif, a link to nothing,
// a subfolder, and a folder named like a photo.
struct CTree {
  CTempDir dir;
  std::string src = dir.File("src"), out = dir.File("out");
  CTree() {
    std::filesystem::create_directories(src + "/sub");
    std::filesystem::create_directories(src + "/x.jpg");
    std::filesystem::create_directories(out);
    const char* photos[] = {"a.JPEG", "b.Jpg", "c.jpe", "d.tif", "holiday.2012.jpg", "jpg", "sub/e.jpg", "x.jpg/f.jpg"};
    for (const char* p : photos) WriteBytes(src + "/" + p, PhotoBytes(p));
    WriteBytes(src + "/noexif.jpg", MakeJpegWithoutExif());
    WriteBytes(src + "/notjpeg.jpg", "plain text");
    symlink((src + "/gone.jpg").c_str(), (src + "/dangling.jpg").c_str());
  }
};

class CFolderOutputTest : public ::testing::Test {
 protected:
  CTempDir m_iniDir;
  CProfileGuard m_profile{m_iniDir.File("Tagmira.ini")};
  void TearDown() override {
    SetPumpHook(nullptr);
    SetAbort(false);
  }
};

}  // namespace

TEST_F(CFolderOutputTest, NamesExtensionsAndSubfolders) {
  CTree tree;
  CFileOut out;
  out.m_bQuiet = true;
  out.m_nOutputType = kOutputText;
  out.m_bSubFolder = false;
  out.OutputFolder(tree.src + "/", tree.out);
  EXPECT_EQ(FilesIn(tree.out), (std::set<std::string>{"a.txt", "b.txt", "holiday.2012.txt"}));

  // The report is the one of the photo loaded alone.
  CReportTable one;
  ASSERT_TRUE(one.LoadTargetFile(true, tree.src + "/b.Jpg"));
  std::string strReport = ReadBytes(tree.out + "/b.txt");
  EXPECT_NE(strReport.find("b.Jpg"), std::string::npos);
  EXPECT_EQ(strReport.size(), ToCodePage(one.MakeTextReport()).size());

  // With subfolders every report lands directly in the one output folder; the folder
  // x.jpg is looked into and then fails silently as a photo.
  std::filesystem::remove_all(tree.out);
  std::filesystem::create_directories(tree.out);
  out.m_bSubFolder = true;
  out.m_nOutputType = kOutputCsv;
  out.OutputFolder(tree.src, tree.out + "//");
  EXPECT_EQ(FilesIn(tree.out), (std::set<std::string>{"a.csv", "b.csv", "holiday.2012.csv", "e.csv", "f.csv"}));
}

TEST_F(CFolderOutputTest, EveryOutputType) {
  // Each type's report, from its rows on (the information block holds access times,
  // which the walk's own read may have moved).
  CTree tree;
  CFileOut out;
  out.m_bQuiet = true;
  out.m_bUseTemplate = false;
  struct Case {
    int type;
    const char* ext;
    const char* rowsStart;
  } cases[] = {{kOutputText, ".txt", "TAG ID : "}, {kOutputHtml, ".html", "<TABLE CLASS=\"main\""},
               {kOutputCsv, ".csv", "TAG ID,"}, {kOutputOdm, ".odm", "\x07" "0x010F\x07"}};
  for (const Case& c : cases) {
    out.m_nOutputType = c.type;
    out.OutputFolder(tree.src, tree.out);
    std::string written = ReadBytes(tree.out + "/a" + c.ext);
    ASSERT_TRUE(out.LoadTargetFile(true, tree.src + "/a.JPEG"));
    std::string expected = c.type == kOutputOdm ? BuildOdmImage(out.m_table) : ToCodePage(out.MakeReport());
    std::string start = ToCodePage(c.rowsStart);
    ASSERT_NE(written.find(start), std::string::npos) << c.ext;
    EXPECT_EQ(written.substr(written.find(start)), expected.substr(expected.find(start))) << c.ext;
    if (c.type == kOutputOdm) { EXPECT_EQ(written.substr(0, 100), expected.substr(0, 100)); }
  }
}

TEST_F(CFolderOutputTest, OverwriteIsAskedUnlessQuiet) {
  CTree tree;
  WriteBytes(tree.out + "/a.txt", "old a");
  WriteBytes(tree.out + "/b.txt", "old b");
  CFileOut out;
  out.m_nOutputType = kOutputText;
  out.m_bSubFolder = false;
  {
    CMessageRecorder boxes(kIdNo);
    out.OutputFolder(tree.src, tree.out);
    EXPECT_EQ(boxes.m_nCount, 2);
    EXPECT_NE(boxes.m_strLog.find("確認|同名ファイルが存在します。\r\n上書きしますか？\r\n\r\n" + tree.out + "/a.txt\n"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(tree.out + "/a.txt"), "old a");
    EXPECT_NE(ReadBytes(tree.out + "/holiday.2012.txt"), "");
  }
  {
    CMessageRecorder boxes(kIdYes);
    std::filesystem::remove(tree.out + "/holiday.2012.txt");
    out.OutputFolder(tree.src, tree.out);
    EXPECT_EQ(boxes.m_nCount, 2);
    EXPECT_NE(ReadBytes(tree.out + "/a.txt"), "old a");
  }
  {
    CMessageRecorder boxes(kIdNo);
    WriteBytes(tree.out + "/b.txt", "old b");
    out.m_bQuiet = true;
    out.OutputFolder(tree.src, tree.out);
    EXPECT_EQ(boxes.m_nCount, 0);
    EXPECT_NE(ReadBytes(tree.out + "/b.txt"), "old b");
  }
}

TEST_F(CFolderOutputTest, UnreadableFilesAreSkipped) {
  // Files that cannot be opened, a folder in the output's place: skipped, no message.
  CTree tree;
  std::filesystem::create_directories(tree.out + "/b.txt");
  if (getuid() != 0) chmod((tree.src + "/a.JPEG").c_str(), 0);
  CMessageRecorder boxes(kIdYes);
  CFileOut out;
  out.m_nOutputType = kOutputText;
  out.OutputFolder(tree.src, tree.out);
  std::set<std::string> expected = {"b.txt", "holiday.2012.txt"};
  if (getuid() == 0) expected.insert("a.txt");
  EXPECT_EQ(FilesIn(tree.out), expected);
  EXPECT_TRUE(std::filesystem::is_directory(tree.out + "/b.txt"));
  // Only the overwrite question for the name the folder takes.
  EXPECT_EQ(boxes.m_nCount, 1);
}

TEST_F(CFolderOutputTest, UnreadableTemplateEndsEachLevel) {
  CTree tree;
  CFileOut out;
  out.m_nOutputType = kOutputHtml;
  out.m_bUseTemplate = true;
  out.m_strTemplatePath = tree.dir.File("missing.htm");
  out.m_bSubFolder = true;
  CMessageRecorder boxes;
  out.OutputFolder(tree.src, tree.out);
  EXPECT_TRUE(FilesIn(tree.out).empty());
  EXPECT_GE(boxes.m_nCount, 1);
  EXPECT_LE(boxes.m_nCount, 3);  // once per level at most (src, sub, x.jpg)
  EXPECT_TRUE(out.m_bTemplateFailed);
  // The next walk with a readable template starts afresh.
  WriteBytes(tree.dir.File("t.htm"), "[$Name]");
  out.m_strTemplatePath = tree.dir.File("t.htm");
  out.OutputFolder(tree.src, tree.out);
  EXPECT_FALSE(out.m_bTemplateFailed);
  EXPECT_EQ(ReadBytes(tree.out + "/e.html"), "[e.jpg]");
}

namespace {
int g_nPumps = 0, g_nAbortAt = 0;
void CountingPump() {
  if (++g_nPumps == g_nAbortAt) SetAbort(true);
}
}  // namespace

TEST_F(CFolderOutputTest, CancelTakesEffectBetweenEntries) {
  CTree tree;
  // The entries in the order the walk sees them.
  std::vector<std::string> order;
  DIR* d = opendir(tree.src.c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) order.push_back(e->d_name);
  closedir(d);

  CFileOut out;
  out.m_bQuiet = true;
  out.m_nOutputType = kOutputText;
  out.m_bSubFolder = false;
  SetPumpHook(&CountingPump);
  for (size_t nAbortAt = 1; nAbortAt <= order.size() + 1; ++nAbortAt) {
    std::filesystem::remove_all(tree.out);
    std::filesystem::create_directories(tree.out);
    g_nPumps = 0;
    g_nAbortAt = static_cast<int>(nAbortAt);
    SetAbort(false);
    out.OutputFolder(tree.src, tree.out);
    // Entries before the one whose turn set the request are done, none after.
    std::set<std::string> expected;
    for (size_t i = 0; i + 1 < nAbortAt && i < order.size(); ++i) {
      const std::string& n = order[i];
      if (n == "a.JPEG" || n == "b.Jpg" || n == "holiday.2012.jpg") expected.insert(n.substr(0, n.find_last_of('.')) + ".txt");
    }
    EXPECT_EQ(FilesIn(tree.out), expected) << "abort at entry " << nAbortAt;
    EXPECT_EQ(g_nPumps, static_cast<int>(std::min(nAbortAt, order.size())));
  }
  // After the owner clears the request the next run goes to its end.
  SetAbort(false);
  g_nAbortAt = 0;
  out.OutputFolder(tree.src, tree.out);
  EXPECT_EQ(FilesIn(tree.out).size(), 3u);
}

TEST_F(CFolderOutputTest, ProgressAndCount) {
  CTree tree;
  CFileOut out;
  out.m_bQuiet = true;
  out.m_bSubFolder = true;
  std::vector<size_t> seen;
  out.m_fnProgress = [&seen](size_t n) { seen.push_back(n); };
  size_t nTotal = out.CountFolderImages(tree.src);
  // a, b, holiday, noexif, notjpeg, dangling, x.jpg (the folder), sub/e, x.jpg/f
  EXPECT_EQ(nTotal, 9u);
  out.OutputFolder(tree.src, tree.out);
  ASSERT_EQ(seen.size(), nTotal);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);
}

TEST(FileOutNames, JpegExtension) {
  struct Case {
    const char* name;
    bool jpeg;
  } cases[] = {{"a.jpg", true},   {"A.JPEG", true}, {"a.Jpg", true},  {"x.2012.jpeg", true}, {".jpg", true},
               {"a.jpe", false},  {"a.tif", false}, {"jpg", false},   {"a.jpg.txt", false},  {"a.", false},
               {"a.jpgx", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(HasJpegExtension(c.name), c.jpeg) << c.name;
}
