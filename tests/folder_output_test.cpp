// The folder output: which entries become reports, their names, subfolders, quiet
// and asked overwriting, an unreadable template, cancellation between entries; on
// worker threads the same files byte for byte, the same progress, result and job exit
// status as on one thread, and a cancel that stops between photos.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/abort.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/folder_walk.h"
#include "platform/message_box.h"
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

// The overwrite question answered once for all: "all yes" and "all no" end the asking,
// 中止 ends the run and keeps every existing report; an answer applies from its photo on.
TEST_F(CFolderOutputTest, OverwriteQuestionOnceForAll) {
  struct Case {
    std::vector<int> answers;
    size_t nBoxes;
    std::vector<bool> replaced;  // in the order the photos were asked about
    bool bAborted;
  } cases[] = {
      {{kIdYesAll}, 1, {true, true, true}, false},
      {{kIdNoAll}, 1, {false, false, false}, false},
      {{kIdNo, kIdYesAll}, 2, {false, true, true}, false},
      {{kIdYes, kIdNoAll}, 2, {true, false, false}, false},
      {{kIdNo, kIdYes, kIdNo}, 3, {false, true, false}, false},
      {{kIdAbort}, 1, {false, false, false}, true},
  };
  static std::vector<int> s_answers;
  static std::vector<std::string> s_asked;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    CTree tree;
    const std::vector<std::string> reports = {tree.out + "/a.txt", tree.out + "/b.txt", tree.out + "/holiday.2012.txt"};
    for (const std::string& r : reports) WriteBytes(r, "old");
    s_answers = c.answers;
    s_asked.clear();
    SetMessageHook([](const std::string& text, const std::string&, int nStyle) {
      EXPECT_EQ(nStyle & 0xF, kMbYesNoAllAbort);
      s_asked.push_back(text.substr(text.rfind('\n') + 1));
      if (s_answers.empty()) return static_cast<int>(kIdNo);
      int n = s_answers.front();
      s_answers.erase(s_answers.begin());
      return n;
    });
    CFileOut out;
    out.m_nOutputType = kOutputText;
    out.m_bSubFolder = false;
    const CFolderJobResult result = out.OutputFolder(tree.src, tree.out);
    SetMessageHook(nullptr);
    // The run ends cancelled, and clears the request as every folder job does.
    EXPECT_EQ(result.status == FolderJobStatus::kCancelled, c.bAborted);
    EXPECT_FALSE(IsAbortSet());
    ASSERT_EQ(s_asked.size(), c.nBoxes);
    // The photos in the order of the walk: those asked first, then the rest.
    std::vector<std::string> order = s_asked;
    for (const std::string& r : reports)
      if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
    for (size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(ReadBytes(order[i]) != "old", c.replaced[i]) << order[i];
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

TEST(FileOutNames, PhotoExtension) {
  struct Case {
    const char* name;
    bool photo;
  } cases[] = {{"a.jpg", true},   {"A.JPEG", true},  {"b.HEIC", true},  {"c.heif", true},   {"d.Hif", true},
               {"e.avif", true},  {"f.PNG", true},   {"g.webp", true},  {"h.JXL", true},    {"x.2012.heic", true},
               {"a.tif", false},  {"a.gif", false},  {"a.hei", false},  {"a.heics", false}, {"heic", false},
               {"a.png.txt", false}, {"a.", false},  {"", false},       {"a.jx", false},    {"a.p\x0eg", false}};
  for (const Case& c : cases) EXPECT_EQ(HasPhotoExtension(c.name), c.photo) << c.name;
}

namespace {

// Every file below dir, by path relative to it, with its bytes.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    m[std::filesystem::relative(e.path(), dir).string()] = e.is_regular_file() ? ReadBytes(e.path().string()) : "<folder>";
  return m;
}

// 60 photos in three folders, the same names in two subfolders with different data
// and in thirty small folders,
// photos without Exif, files that are no JPEG or cannot be opened, and an output
// name taken by a folder (its write fails in the middle of the run), and the real
// photos of the test set.
struct CMixedTree {
  CTempDir dir;
  std::string src = dir.File("src");
  CMixedTree() {
    for (const char* sub : {"", "/a", "/b", "/a/deep"}) std::filesystem::create_directories(src + sub);
    for (int i = 0; i < 60; ++i) {
      CExifBuilder b;
      b.Ifd(kIfd0).Ascii(0x010F, "Maker " + std::to_string(i)).Ascii(0x0110, std::string(i * 7, 'x'));
      b.Ifd(kIfdExif).Short(0x8827, static_cast<uint16_t>(i * 50));
      const char* sub = i % 3 == 0 ? "" : (i % 3 == 1 ? "/a" : "/b");
      WriteBytes(src + sub + "/p" + std::to_string(i % 20) + ".jpg", MakeJpeg(b.Block()));
    }
    // One photo of the same name in each of many small folders: consecutive in the
    // walk, so their reports are in flight together.
    for (int i = 0; i < 30; ++i) {
      std::filesystem::create_directories(src + "/s" + std::to_string(i));
      CExifBuilder b;
      b.Ifd(kIfd0).Ascii(0x010F, std::string(i % 2 ? 3000 : 1, 'a' + i % 26));
      WriteBytes(src + "/s" + std::to_string(i) + "/same.jpg", MakeJpeg(b.Block()));
    }
    WriteBytes(src + "/a/deep/p3.jpg", MakeJpegWithoutExif());
    WriteBytes(src + "/noexif.jpg", MakeJpegWithoutExif());
    WriteBytes(src + "/text.jpg", "plain text");
    WriteBytes(src + "/b/empty.JPG", "");
    std::filesystem::create_directories(src + "/folder.jpg");
    symlink((src + "/gone.jpg").c_str(), (src + "/dangling.jpg").c_str());
    int n = 0;
    for (const char* name : {"Canon_40D.jpg", "Canon_PowerShot_S40.jpg", "Nikon_D70.jpg", "Samsung_Digimax_i50_MP3.jpg",
                             "long_description.jpg", "DSCN0010.jpg"})
      std::filesystem::copy_file(TestPhoto(name), src + "/b/c" + std::to_string(++n) + ".jpg");
    // The reports show the access time: one ahead of the change times stays put when
    // the runs read the photos, so every run reports the same.
    const timespec times[2] = {{time(nullptr) + 3600, 0}, {1600000000, 0}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(src))
      if (e.is_regular_file()) utimensat(AT_FDCWD, e.path().c_str(), times, 0);
  }
  // A fresh output folder whose name p7 of the report kind is taken by a folder.
  std::string FreshOut(const std::string& name, const char* ext) {
    std::string out = dir.File(name);
    std::filesystem::create_directories(out + "/p7" + ext);
    return out;
  }
};

struct CRun {
  std::map<std::string, std::string> files;
  std::vector<size_t> progress;
  bool bTemplateFailed;
  size_t nWriteFailures;
};

CRun RunFolder(CMixedTree& tree, const std::string& outName, size_t nThreads, int nType, const std::string& strTemplate,
              bool bSubFolders = true) {
  CFileOut out;
  out.m_bQuiet = true;
  out.m_bSubFolder = bSubFolders;
  out.m_nThreads = nThreads;
  out.m_nOutputType = nType;
  out.m_bUseTemplate = !strTemplate.empty();
  out.m_strTemplatePath = strTemplate;
  CRun run;
  out.m_fnProgress = [&run](size_t n) { run.progress.push_back(n); };
  const std::string dir = tree.FreshOut(outName, GetOutputKind(nType).pszExtension);
  out.OutputFolder(tree.src, dir);
  run.files = Contents(dir);
  run.bTemplateFailed = out.m_bTemplateFailed;
  run.nWriteFailures = out.m_nWriteFailures;
  return run;
}

}  // namespace

TEST_F(CFolderOutputTest, SameOutputsOnOneAndSeveralThreads) {
  CMixedTree tree;
  WriteBytes(tree.dir.File("t.htm"), "<p>[$Name]</p>");
  struct {
    int nType;
    std::string strTemplate;
  } const kinds[] = {{kOutputText, ""}, {kOutputHtml, ""}, {kOutputCsv, ""}, {kOutputOdm, ""},
                     {kOutputHtml, tree.dir.File("t.htm")}, {kOutputHtml, tree.dir.File("missing.htm")}};
  int n = 0;
  for (const auto& k : kinds) {
    const std::string tag = std::to_string(n++);
    CRun one = RunFolder(tree, "one" + tag, 1, k.nType, k.strTemplate);
    if (k.strTemplate.empty()) {
      EXPECT_GT(one.files.size(), 20u) << tag;
      EXPECT_EQ(one.nWriteFailures, 3u) << tag;  // p7 of three folders, its name taken by a folder
    }
    for (size_t nThreads : {2u, 5u}) {
      CRun many = RunFolder(tree, "many" + tag + "_" + std::to_string(nThreads), nThreads, k.nType, k.strTemplate);
      EXPECT_TRUE(one.files == many.files) << "kind " << tag << ", " << nThreads << " threads";
      EXPECT_EQ(one.progress, many.progress) << tag;
      EXPECT_EQ(one.bTemplateFailed, many.bTemplateFailed) << tag;
      EXPECT_EQ(one.nWriteFailures, many.nWriteFailures) << tag;
    }
  }
}

TEST_F(CFolderOutputTest, JobExitStatusAndFilesDoNotDependOnThreads) {
  CMixedTree tree;
  const std::string bin = std::string(TAGMIRA_BIN_DIR) + "/tagmira";
  auto job = [&](const std::string& threads, const std::string& args, const std::string& out) {
    std::filesystem::create_directories(out + "/p7.txt");  // a write that fails
    std::string cmd = "TAGMIRA_THREADS=" + threads + " '" + bin + "' " + args + " '" + tree.src + "' '" + out + "'";
    int r = system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  };
  struct {
    std::string args;
    int nStatus;
  } const cases[] = {{"-ot", 1} /* p7.txt cannot be written */, {"-oc", 0}, {"-oht '" + tree.dir.File("missing.htm") + "'", 1}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string one = tree.dir.File("one" + std::to_string(n)), many = tree.dir.File("many" + std::to_string(n++));
    EXPECT_EQ(job("1", c.args, one), c.nStatus) << c.args;
    EXPECT_EQ(job("6", c.args, many), c.nStatus) << c.args;
    EXPECT_TRUE(Contents(one) == Contents(many)) << c.args;
  }
}


TEST_F(CFolderOutputTest, CancelStopsBetweenPhotos) {
  CMixedTree tree;
  CFileOut out;
  out.m_bQuiet = true;
  out.m_nThreads = 4;
  out.m_nOutputType = kOutputCsv;
  // The photos of the top folder in walk order (subfolders off).
  std::vector<std::string> order;
  DIR* d = opendir(tree.src.c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) order.push_back(e->d_name);
  closedir(d);
  CRun full = RunFolder(tree, "full", 1, kOutputCsv, "", false);
  SetPumpHook(&CountingPump);
  for (size_t nAbortAt : {2u, 5u, 9u, 14u}) {
    const std::string dir = tree.FreshOut("cut" + std::to_string(nAbortAt), ".csv");
    g_nPumps = 0;
    g_nAbortAt = static_cast<int>(nAbortAt);
    SetAbort(false);
    out.OutputFolder(tree.src, dir);
    std::map<std::string, std::string> expected = {{"p7.csv", "<folder>"}};
    for (size_t i = 0; i + 1 < nAbortAt && i < order.size(); ++i) {
      const std::string& name = order[i];
      std::string csv = name.substr(0, name.find_last_of('.')) + ".csv";
      if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg" && full.files.count(csv))
        expected[csv] = full.files[csv];
    }
    EXPECT_TRUE(Contents(dir) == expected) << "abort at entry " << nAbortAt;
  }
}
