// The folder job: a run's order, counts, log lines and result on one thread and on
// several; and the folder jobs of the command line (-oc, -os, -gt, -bd) ending alike
// on a missing folder, a cancel (Ctrl+C) and a write that fails.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "app/command_line.h"
#include "engine/exif.h"
#include "jobs/folder_job.h"
#include "platform/abort.h"
#include "platform/folder_walk.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

// Fails every photo whose name starts with "bad", logs a line per photo from its
// worker, and makes the earlier photos of the walk the slower ones.
class CTestJob : public CPhotoJob {
 public:
  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun&) override {
    const bool bBad = entry.Name().substr(0, 3) == "bad";
    const int nDelay = m_nTaken < 6 ? 6 - m_nTaken : 0;
    ++m_nTaken;
    return [strPath = entry.strPath, bBad, nDelay] {
      std::this_thread::sleep_for(std::chrono::milliseconds(nDelay));
      CPhotoOutcome outcome;
      outcome.bFailed = bBad;
      outcome.arrLog.push_back(strPath);
      return outcome;
    };
  }
  int m_nTaken = 0;
};

class CRecordingView : public CFolderJobView {
 public:
  void OnCounted(size_t n) override { m_nCounted = n; }
  void OnLogLine(const std::string& s) override {
    m_lines.push_back(s);
    m_bOtherThread = m_bOtherThread || std::this_thread::get_id() != m_thread;
  }
  void OnProgress(size_t n) override { m_progress.push_back(n); }
  size_t m_nCounted = 0;
  std::vector<std::string> m_lines;
  std::vector<size_t> m_progress;
  bool m_bOtherThread = false;
  std::thread::id m_thread = std::this_thread::get_id();
};

}  // namespace

TEST(FolderRun, WalkOrderCountsAndResultOnOneAndSeveralThreads) {
  CTempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  std::filesystem::create_directories(dir.File("folder.jpg"));
  for (const char* name : {"a.jpg", "bad1.JPG", "c.jpeg", "d.tif", "sub/e.jpg", "sub/bad2.jpg", "f.txt"})
    WriteBytes(dir.File(name), "x");
  // The photos in the order the walk meets them (a folder before its entry).
  std::vector<std::string> walked;
  WalkFolder(dir.Path(), true, [&](const CWalkEntry& e) {
    if (!e.bFolder && HasPhotoExtension(e.pszName)) walked.push_back(e.strPath);
    return WalkNext::kContinue;
  });
  ASSERT_EQ(walked.size(), 5u);
  for (size_t nThreads : {1u, 4u}) {
    CFolderJobOptions options;
    options.strFolder = dir.Path() + "/";
    options.bSubFolders = true;
    options.bCountFirst = true;
    options.nThreads = nThreads;
    CFolderRun run(options);
    CTestJob job;
    CRecordingView view;
    const CFolderJobResult r = run.Run(job, view);
    EXPECT_EQ(view.m_nCounted, 5u);
    EXPECT_EQ(view.m_lines, walked) << nThreads;
    EXPECT_EQ(view.m_progress, (std::vector<size_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(view.m_bOtherThread);
    EXPECT_EQ(r.status, FolderJobStatus::kDone);
    EXPECT_EQ(r.nTotal, 5u);
    EXPECT_EQ(r.nDone, 5u);
    EXPECT_EQ(r.nFailed, 2u);
    EXPECT_EQ(r.ExitStatus(), 1);
    EXPECT_EQ(FolderJobProblemText(r), "処理できなかったファイルが 2 個あります。");
  }

  // A folder that is not there, or a file, runs nothing; a run that did everything says
  // nothing.
  for (const std::string& where : {dir.File("missing"), dir.File("f.txt")}) {
    CFolderJobOptions options;
    options.strFolder = where;
    CFolderRun run(options);
    CTestJob job;
    CRecordingView view;
    const CFolderJobResult r = run.Run(job, view);
    EXPECT_EQ(r.status, FolderJobStatus::kFolderMissing);
    EXPECT_EQ(FolderJobProblemText(r), "フォルダがありません: " + where);
    EXPECT_TRUE(view.m_lines.empty());
    EXPECT_EQ(r.ExitStatus(), 1);
  }
  CFolderJobResult ok;
  EXPECT_EQ(FolderJobProblemText(ok), "");
  EXPECT_EQ(ok.ExitStatus(), 0);
}

namespace {

std::string Photo() {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0132, "2001:01:01 01:01:01");
  b.Ifd(kIfdExif).Ascii(0x9003, "2001:01:01 01:01:01");
  return MakeJpeg(b.Block());
}

struct CCliRun {
  int nStatus;
  std::string strOut, strErr;
};

CCliRun RunJob(std::vector<std::string> args) {
  args.insert(args.begin(), "tagmira");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CCliRun r;
  r.nStatus = DispatchCommandLine(args, false).nStatus;
  r.strOut = testing::internal::GetCapturedStdout();
  r.strErr = testing::internal::GetCapturedStderr();
  return r;
}

// Ctrl+C during the walk of the photos: at the third entry the walk looks at.
int g_nPumps = 0;
void InterruptAtThirdPump() {
  if (++g_nPumps == 3) raise(SIGINT);
}

// The write of anything named p2.* fails just before it gets its name.
bool FailP2(const std::string& strTarget) {
  return std::filesystem::path(strTarget).filename().string().rfind("p2", 0) != 0;
}

}  // namespace

// The folder jobs of the command line end the same way on the same failure: exit
// status 1 and one line on standard error saying what happened.
TEST(FolderJobs, MissingFolderCancelAndFailedWriteEndAlike) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string pics = dir.File("pics"), out = dir.File("out");
  std::filesystem::create_directories(pics);
  std::filesystem::create_directories(out);
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}) WriteBytes(pics + "/" + name, Photo());
  // A track the photos' shooting time lies on (in UTC).
  const std::string track = dir.File("track.gpx");
  WriteBytes(track,
             "<gpx version=\"1.1\"><trk><trkseg>"
             "<trkpt lat=\"35\" lon=\"139\"><time>2001-01-01T01:00:00Z</time></trkpt>"
             "<trkpt lat=\"35.02\" lon=\"139.02\"><time>2001-01-01T01:02:00Z</time></trkpt>"
             "</trkseg></trk></gpx>");
  // Each job with the folder it runs on and its other arguments (-gt before -bd, which
  // moves the photos off the track).
  auto jobs = [&](const std::string& folder) {
    return std::vector<std::vector<std::string>>{
        {"-oc", folder, out},
        {"-os", folder, out + "/p2.csv"},
        {"-gt", track, folder, "--tz=+00:00"},
        {"-bd", folder, "--shot=2019:04:05 06:07:08"},
    };
  };
  // (A report target is a folder when it is one, or written as one.)
  const std::string missing = dir.File("gone/");
  for (const auto& args : jobs(missing)) {
    const CCliRun r = RunJob(args);
    EXPECT_EQ(r.nStatus, 1) << args[0];
    EXPECT_EQ(r.strErr, "tagmira: フォルダがありません: " + missing + "\n") << args[0];
  }

  SetReplaceFileHook(&FailP2);
  const std::vector<std::string> expected = {
      "tagmira: 処理できなかったファイルが 1 個あります。\n",
      "tagmira: ファイルを書き込めません: " + out + "/p2.csv\n",
      "tagmira: 処理できなかったファイルが 1 個あります。\n",
      "tagmira: 処理できなかったファイルが 1 個あります。\n",
  };
  const auto failing = jobs(pics);
  for (size_t i = 0; i < failing.size(); ++i) {
    const CCliRun r = RunJob(failing[i]);
    EXPECT_EQ(r.nStatus, 1) << failing[i][0];
    EXPECT_EQ(r.strErr, expected[i]) << failing[i][0];
  }
  SetReplaceFileHook(nullptr);
  EXPECT_FALSE(std::filesystem::exists(out + "/p2.csv"));
  EXPECT_TRUE(std::filesystem::exists(out + "/p3.csv"));

  for (const auto& args : jobs(pics)) {
    g_nPumps = 0;
    SetPumpHook(&InterruptAtThirdPump);
    const CCliRun r = RunJob(args);
    SetPumpHook(nullptr);
    EXPECT_EQ(r.nStatus, 1) << args[0];
    EXPECT_EQ(r.strErr, "tagmira: 処理を中止しました。\n") << args[0];
    EXPECT_FALSE(IsAbortSet());
  }
  // The interrupt is the job's own only while it runs.
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}
