// The folder output on worker threads gives what one thread gives: the same files
// byte for byte, the same progress and result, the same exit status of the job, and
// a cancel that stops between photos.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/abort.h"
#include "platform/ordered_jobs.h"
#include "reports/file_out.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// Every file below dir, by path relative to it, with its bytes.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    m[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? ReadBytes(e.path().string()) : "<folder>";
  return m;
}

// 60 photos in three folders, the same names in two subfolders with different data
// and in thirty small folders,
// photos without Exif, files that are no JPEG or cannot be opened, and an output
// name taken by a folder (its write fails in the middle of the run). The corpus
// photos join when they are there.
struct CMixedTree {
  CTempDir dir;
  std::string src = dir.File("src");
  CMixedTree() {
    for (const char* sub : {"", "/a", "/b", "/a/deep"}) fs::create_directories(src + sub);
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
      fs::create_directories(src + "/s" + std::to_string(i));
      CExifBuilder b;
      b.Ifd(kIfd0).Ascii(0x010F, std::string(i % 2 ? 3000 : 1, 'a' + i % 26));
      WriteBytes(src + "/s" + std::to_string(i) + "/same.jpg", MakeJpeg(b.Block()));
    }
    WriteBytes(src + "/a/deep/p3.jpg", MakeJpegWithoutExif());
    WriteBytes(src + "/noexif.jpg", MakeJpegWithoutExif());
    WriteBytes(src + "/text.jpg", "plain text");
    WriteBytes(src + "/b/empty.JPG", "");
    fs::create_directories(src + "/folder.jpg");
    symlink((src + "/gone.jpg").c_str(), (src + "/dangling.jpg").c_str());
    if (HaveCorpus()) {
      int n = 0;
      for (const std::string& f : CorpusFiles("/jpg"))
        if (n++ < 12) fs::copy_file(f, src + "/b/c" + std::to_string(n) + ".jpg");
    }
  }
  // A fresh output folder whose name p7 of the report kind is taken by a folder.
  std::string FreshOut(const std::string& name, const char* ext) {
    std::string out = dir.File(name);
    fs::create_directories(out + "/p7" + ext);
    return out;
  }
};

struct CRun {
  std::map<std::string, std::string> files;
  std::vector<size_t> progress;
  bool bTemplateFailed;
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
  return run;
}

class CFolderThreadsTest : public ::testing::Test {
 protected:
  CTempDir m_iniDir;
  CProfileGuard m_profile{m_iniDir.File("Tagmira.ini")};
  void TearDown() override {
    SetPumpHook(nullptr);
    SetAbort(false);
  }
};

}  // namespace

TEST_F(CFolderThreadsTest, SameOutputsOnOneAndSeveralThreads) {
  CMixedTree tree;
  WriteBytes(tree.dir.File("t.htm"), "<p>[$Name]</p>");
  struct {
    int nType;
    std::string strTemplate;
  } const kinds[] = {{kOutputText, ""}, {kOutputHtml, ""}, {kOutputCsv, ""}, {kOutputOdm, ""},
                     {kOutputHtml, tree.dir.File("t.htm")}, {kOutputHtml, tree.dir.File("missing.htm")}};
  // Once before, so that the first reads' access times are behind every compared run.
  RunFolder(tree, "warm", 1, kOutputText, "");
  int n = 0;
  for (const auto& k : kinds) {
    const std::string tag = std::to_string(n++);
    CRun one = RunFolder(tree, "one" + tag, 1, k.nType, k.strTemplate);
    if (k.strTemplate.empty()) EXPECT_GT(one.files.size(), 20u) << tag;
    for (size_t nThreads : {2u, 5u}) {
      CRun many = RunFolder(tree, "many" + tag + "_" + std::to_string(nThreads), nThreads, k.nType, k.strTemplate);
      EXPECT_TRUE(one.files == many.files) << "kind " << tag << ", " << nThreads << " threads";
      EXPECT_EQ(one.progress, many.progress) << tag;
      EXPECT_EQ(one.bTemplateFailed, many.bTemplateFailed) << tag;
    }
  }
}

TEST_F(CFolderThreadsTest, JobExitStatusAndFilesDoNotDependOnThreads) {
  CMixedTree tree;
  const std::string bin = std::string(TAGMIRA_BIN_DIR) + "/tagmira";
  auto job = [&](const std::string& threads, const std::string& args, const std::string& out) {
    fs::create_directories(out + "/p7.txt");  // a write that fails
    std::string cmd = "TAGMIRA_THREADS=" + threads + " '" + bin + "' " + args + " '" + tree.src + "' '" + out + "'";
    int r = system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  };
  system(("'" + bin + "' -ot '" + tree.src + "' '" + tree.dir.File("warm") + "'").c_str());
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

namespace {
int g_nPumps = 0, g_nAbortAt = 0;
void CountingPump() {
  if (++g_nPumps == g_nAbortAt) SetAbort(true);
}
}  // namespace

TEST_F(CFolderThreadsTest, CancelStopsBetweenPhotos) {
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

TEST(OrderedJobs, FinishesInSubmissionOrder) {
  // Work that takes longer the earlier it was submitted still finishes in order, on
  // the submitting thread, with at most the window in flight.
  for (size_t nThreads : {1u, 3u, 8u}) {
    std::vector<int> finished;
    const std::thread::id caller = std::this_thread::get_id();
    bool bOnCaller = true;
    {
      COrderedJobs jobs(nThreads);
      EXPECT_EQ(jobs.GetThreadCount(), nThreads);
      for (int i = 0; i < 200; ++i) {
        jobs.Submit([i, &finished, &bOnCaller, caller]() -> COrderedJobs::Finish {
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
          return [i, &finished, &bOnCaller, caller] {
            bOnCaller = bOnCaller && std::this_thread::get_id() == caller;
            finished.push_back(i);
          };
        });
      }
    }
    ASSERT_EQ(finished.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(finished[i], i) << nThreads;
    EXPECT_TRUE(bOnCaller);
  }
  EXPECT_GE(COrderedJobs::DefaultThreadCount(), 1u);
  EXPECT_LE(COrderedJobs::DefaultThreadCount(), 8u);
}
