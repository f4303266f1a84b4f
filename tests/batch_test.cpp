// The batch date run: the check-box rule, the per-photo work and its log lines, the
// counting and processing passes, a cancel between photos, a write that fails in the
// middle of a run, and the -bd job's arguments.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <fcntl.h>

#include "app/command_line.h"
#include "batch/bat_choice.h"
#include "batch/bat_run.h"
#include "engine/exif.h"
#include "engine/exif_date.h"
#include "platform/abort.h"
#include "platform/folder_walk.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "tests/bd_job_run.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/save_hold.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOld = "2001:01:01 01:01:01";
constexpr const char* kShot = "2019:04:05 06:07:08";
constexpr const char* kChanged = "2020:05:06 07:08:09";
constexpr const char* kDigitized = "2021:06:07 08:09:10";

// What a photo holds of the three dates.
enum PhotoKind { kAllDates, kNoShot, kNoExifIfd };

std::string Photo(PhotoKind kind) {
  CExifBuilder b(/*bigEndian=*/true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  if (kind != kNoExifIfd) {
    b.Ifd(kIfd0).Ascii(0x0132, kOld);
    if (kind != kNoShot) b.Ifd(kIfdExif).Ascii(0x9003, kOld);
    b.Ifd(kIfdExif).Ascii(0x9004, kOld);
  }
  return MakeJpeg(b.Block());
}

// The ASCII value of the first entry with that tag, "-" when there is none.
std::string DateIn(const std::string& path, int nIfd, uint16_t wTag) {
  CMyExif exif;
  if (exif.LoadFile(path) != ExifLoad::kLoaded) return "<not loaded>";
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k) {
    const EXIFINFO& e = exif.GetEntry(nIfd, k);
    if (e.wTag != wTag) continue;
    if (e.dwCount <= 4) return "<inline>";
    const uint32_t off = exif.IsBigEndian() ? __builtin_bswap32(e.dwValue) : e.dwValue;
    if (off + e.dwCount > exif.GetBlockSize()) return "<out of block>";
    return std::string(reinterpret_cast<const char*>(exif.GetBlock()) + off, e.dwCount - 1);
  }
  return "-";
}

// The three dates of a photo: shot, changed, digitized.
std::vector<std::string> DatesOf(const std::string& path) {
  return {DateIn(path, kIfdExif, 0x9003), DateIn(path, kIfd0, 0x0132), DateIn(path, kIfdExif, 0x9004)};
}

CBatOptions Options(const std::string& folder, bool bAddMissing = false) {
  CBatOptions o;
  o.m_strFolder = folder;
  o.m_bAddMissing = bAddMissing;
  o.m_strDateText[kBatShot] = kShot;
  o.m_strDateText[kBatChanged] = kChanged;
  o.m_strDateText[kBatDigitized] = kDigitized;
  return o;
}

// Records what the run shows, and on which thread.
class CRecordingView : public CFolderJobView {
 public:
  void OnLogLine(const std::string& s) override {
    m_lines.push_back(s);
    if (std::this_thread::get_id() != m_thread) m_bOtherThread = true;
  }
  void OnCounted(size_t n) override {
    m_nCounted = static_cast<int>(n);
    if (m_onCounted) m_onCounted();
  }
  void OnProgress(size_t n) override { m_done.push_back(static_cast<int>(n)); }

  std::vector<std::string> m_lines;
  std::vector<int> m_done;
  int m_nCounted = -1;
  bool m_bOtherThread = false;
  std::function<void()> m_onCounted;
  std::thread::id m_thread = std::this_thread::get_id();
};

}  // namespace

TEST(BatChoice, OneValueAlwaysStaysChosen) {
  struct {
    bool before[3];  // the states the click left
    int clicked;
    bool after[3];
    bool undone;
  } cases[] = {
      {{false, false, false}, 0, {true, false, false}, true},  // the last box clicked off comes back
      {{false, false, false}, 2, {false, false, true}, true},
      {{false, true, false}, 0, {false, true, false}, false},  // another one is still on
      {{true, true, true}, 1, {true, true, true}, false},
  };
  for (auto& c : cases) {
    bool b[3] = {c.before[0], c.before[1], c.before[2]};
    EXPECT_EQ(ApplyBatCheckRule(b, c.clicked), c.undone) << c.clicked;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i], c.after[i]) << c.clicked << " " << i;
  }
  const int none[3] = {0, 0, 0}, some[3] = {0, 5, 0};
  bool b[3];
  BatChoiceFromSettings(none, b);
  EXPECT_TRUE(b[0] && !b[1] && !b[2]);
  BatChoiceFromSettings(some, b);
  EXPECT_TRUE(!b[0] && b[1] && !b[2]);
}

TEST(BatDate, OnlyRealDatesAndTimes) {
  struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"2012:12:16 14:09:03", true},  {"0001:01:01 00:00:00", true},  {"9999:12:31 23:59:59", true},
      {"2024:02:29 12:00:00", true},  {"2000:02:29 12:00:00", true},  {"1900:02:29 12:00:00", false},
      {"2023:02:29 12:00:00", false}, {"2012:13:01 00:00:00", false}, {"2012:00:10 00:00:00", false},
      {"2012:04:31 00:00:00", false}, {"2012:12:16 25:00:00", false}, {"2012:12:16 24:00:00", false},
      {"2012:12:16 14:60:00", false}, {"2012:12:16 14:09:60", false}, {"0000:01:01 00:00:00", false},
      {"2012-12-16 14:09:03", false}, {"2012:12:16T14:09:03", false}, {"20l2:12:16 14:09:03", false},
      {"2012:12:16 14:09:03 ", false}, {"2012:12:16 14:09", false},  {"", false},
      {"+012:12:16 14:09:03", false},
  };
  CExifDateTime dt;
  for (auto& c : cases) EXPECT_EQ(ParseExifDateTime(c.text, dt), c.ok) << c.text;
}

// One photo at a time: what its log says, whether it counts, what it holds afterwards.
TEST(BatFile, LogLinesCountAndDates) {
  const std::string kSame = "<unchanged>";
  CExifBuilder tiffBlock;
  tiffBlock.Ifd(kIfd0).Ascii(0x010F, "T").Ascii(0x0132, kOld);
  tiffBlock.Ifd(kIfdExif).Ascii(0x9003, kOld).Ascii(0x9004, kOld);
  struct {
    const char* name;
    std::string bytes;
    bool add;
    bool change[3];
    std::vector<std::string> log;  // each followed by the path, except the first two kinds
    bool processed;
    std::vector<std::string> dates;  // or {kSame}: the file's bytes did not change
  } cases[] = {
      {"all dates", Photo(kAllDates), false, {true, true, true}, {}, true, {kShot, kChanged, kDigitized}},
      {"only one chosen", Photo(kAllDates), false, {false, true, false}, {}, true, {kOld, kChanged, kOld}},
      // A missing DateTimeOriginal fails; the other two are still written and it counts.
      {"no shot, adding off", Photo(kNoShot), false, {true, true, true}, {"撮影日時変更エラー　-　"}, true,
       {"-", kChanged, kDigitized}},
      {"no shot, adding on", Photo(kNoShot), true, {true, true, true}, {}, true, {kShot, kChanged, kDigitized}},
      // All three fail: nothing written, not counted.
      {"no dates, adding off", Photo(kNoExifIfd), false, {true, true, true},
       {"撮影日時変更エラー　-　", "ファイル変更日時変更エラー　-　", "デジタルデータ作成日時変更エラー　-　"}, false,
       {kSame}},
      // Every chosen change failing is the same, even when only two were chosen.
      {"two chosen, both fail", Photo(kNoExifIfd), false, {true, false, true},
       {"撮影日時変更エラー　-　", "デジタルデータ作成日時変更エラー　-　"}, false, {kSame}},
      // Without an Exif IFD adding the two Exif dates fails, adding DateTime works.
      {"no Exif IFD, adding on", Photo(kNoExifIfd), true, {true, true, true},
       {"撮影日時変更エラー　-　", "デジタルデータ作成日時変更エラー　-　"}, true, {"-", kChanged, "-"}},
      {"not a JPEG", "GIF89a not a photo", true, {true, true, true}, {"JPEGファイルではありません"}, false, {kSame}},
      {"no Exif", MakeJpegWithoutExif(), true, {true, true, true}, {"Exif情報がありません"}, false, {kSame}},
      // A TIFF named .jpg loads and takes the changes, but cannot be saved.
      {"TIFF named .jpg", MakeTiff(tiffBlock.Block()), true, {true, true, true}, {"ファイル保存エラー　-　"}, false,
       {kSame}},
  };
  for (auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("p.jpg");
    WriteBytes(path, c.bytes);
    CBatOptions o = Options(dir.Path(), c.add);
    for (int i = 0; i < 3; ++i) o.m_bChange[i] = c.change[i];
    std::vector<std::string> log;
    EXPECT_EQ(ProcessBatFile(o, path, [&](const std::string& s) { log.push_back(s); }), c.processed) << c.name;
    std::vector<std::string> expected;
    for (const std::string& s : c.log) expected.push_back(s + path);
    EXPECT_EQ(log, expected) << c.name;
    if (c.dates == std::vector<std::string>{kSame})
      EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    else
      EXPECT_EQ(DatesOf(path), c.dates) << c.name;
  }
}

// One photo on a worker at a time (the window) and several (the job) must look the same.
class BatRunTest : public testing::TestWithParam<int> {
 protected:
  void Run(CBatRun& run, CFolderJobView& view) {
    run.SetThreads(GetParam());
    run.Run(view);
  }
};
INSTANTIATE_TEST_SUITE_P(InFlight, BatRunTest, testing::Values(1, 3));

// Only photo names (HasPhotoExtension) in any case are counted and opened; the log and the result
// lines come on the thread that runs the passes; trailing "/" change nothing.
TEST_P(BatRunTest, CountsJpegsAndReportsTheResult) {
  CTempDir dir;
  WriteBytes(dir.File("a.JPG"), Photo(kAllDates));
  WriteBytes(dir.File("b.jpeg"), Photo(kNoShot));
  const std::string png = Photo(kAllDates);  // a photo under another name: never opened
  WriteBytes(dir.File("c.gif"), png);
  fs::create_directories(dir.File("sub"));
  WriteBytes(dir.File("sub/d.jpg"), Photo(kAllDates));

  for (const std::string& folder : {dir.Path(), dir.Path() + "/", dir.Path() + "///"}) {
    for (const char* name : {"a.JPG", "b.jpeg"}) WriteBytes(dir.File(name), Photo(name[0] == 'a' ? kAllDates : kNoShot));
    CBatRun run(Options(folder));
    CRecordingView view;
    Run(run, view);
    EXPECT_EQ(view.m_nCounted, 2) << folder;
    EXPECT_EQ(run.m_nTotal, 2);
    EXPECT_EQ(run.m_nDone, 2);
    EXPECT_EQ(run.m_nProcessed, 2);
    EXPECT_EQ(view.m_done, (std::vector<int>{1, 2}));
    EXPECT_FALSE(view.m_bOtherThread);
    EXPECT_EQ(view.m_lines, (std::vector<std::string>{"撮影日時変更エラー　-　" + dir.File("b.jpeg"), "", "処理結果",
                                                      "2 個中 2 個処理しました。"}))
        << folder;
    EXPECT_EQ(DatesOf(dir.File("a.JPG")), (std::vector<std::string>{kShot, kChanged, kDigitized}));
    EXPECT_EQ(ReadBytes(dir.File("c.gif")), png);
    EXPECT_EQ(DatesOf(dir.File("sub/d.jpg"))[0], kOld);
  }

  // With subfolders the photo below is counted and changed too; a folder that is not
  // there gives nothing to do.
  CBatOptions o = Options(dir.Path());
  o.m_bSubFolders = true;
  CBatRun sub(o);
  CRecordingView view;
  Run(sub, view);
  EXPECT_EQ(sub.m_nTotal, 3);
  EXPECT_EQ(DatesOf(dir.File("sub/d.jpg"))[0], kShot);
  CBatRun none(Options(dir.File("missing")));
  CRecordingView noView;
  Run(none, noView);
  EXPECT_EQ(noView.m_lines.back(), "0 個中 0 個処理しました。");
}

// Photos that log lines come out photo by photo in walk order, each photo's lines in
// the order it wrote them, however the workers overlap.
TEST_P(BatRunTest, LogLinesInWalkOrder) {
  CTempDir dir;
  for (int i = 0; i < 12; ++i) WriteBytes(dir.File("p" + std::to_string(i) + ".jpg"), Photo(i % 3 ? kNoExifIfd : kNoShot));
  std::vector<std::string> expected;
  WalkFolder(dir.Path(), false, [&](const CWalkEntry& e) {
    const bool bNoShot = std::stoi(e.pszName + 1) % 3 == 0;
    expected.push_back("撮影日時変更エラー　-　" + e.strPath);
    if (!bNoShot) expected.push_back("ファイル変更日時変更エラー　-　" + e.strPath);
    if (!bNoShot) expected.push_back("デジタルデータ作成日時変更エラー　-　" + e.strPath);
    return WalkNext::kContinue;
  });
  for (const char* s : {"", "処理結果", "12 個中 4 個処理しました。"}) expected.push_back(s);
  CBatRun run(Options(dir.Path()));
  CRecordingView view;
  Run(run, view);
  EXPECT_EQ(view.m_lines, expected);
  EXPECT_EQ(view.m_done, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_FALSE(view.m_bOtherThread);
}

namespace {

// A cancel button pressed while the first photo is on its worker.
void PressCancelDuringSave() {
  if (CSaveHold::IsHeld()) {
    SetAbort(true);
    CSaveHold::Release();
  }
}

std::atomic<int> g_nReplaces{0};
bool FailSecondReplace(const std::string&) { return ++g_nReplaces != 2; }

}  // namespace

TEST(BatRun, CancelEndsAfterTheCurrentPhoto) {
  CTempDir dir;
  const std::string original = Photo(kAllDates);
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) WriteBytes(dir.File(name), original);
  CBatRun run(Options(dir.Path()));
  CRecordingView view;
  CSaveHold::Arm();
  SetReplaceFileHook(&CSaveHold::Hook);
  SetPumpHook(&PressCancelDuringSave);
  run.Run(view);
  SetPumpHook(nullptr);
  SetReplaceFileHook(nullptr);
  EXPECT_EQ(run.m_nTotal, 3);
  EXPECT_EQ(run.m_nDone, 1);
  EXPECT_EQ(run.m_nProcessed, 1);
  EXPECT_EQ(view.m_lines.back(), "3 個中 1 個処理しました。");
  EXPECT_FALSE(IsAbortSet());  // the run clears the request at its end
  int nChanged = 0;
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) nChanged += ReadBytes(dir.File(name)) != original;
  EXPECT_EQ(nChanged, 1);

  // A request left from before is cleared at the end, whatever stopped the walk.
  SetAbort(true);
  CBatRun again(Options(dir.Path()));
  CRecordingView againView;
  again.Run(againView);
  EXPECT_EQ(again.m_nTotal, 0);
  EXPECT_FALSE(IsAbortSet());
}

namespace {

// A disk with room for one rewrite at a time: a rewrite that finds another one still
// writing fails for lack of space (ENOSPC), as a nearly full disk makes it fail.
std::mutex g_diskMutex;
std::set<std::string> g_writing;
bool RoomForOne(const std::string& strTarget, uint64_t nWritten) {
  if (nWritten == 0) {
    {
      std::lock_guard<std::mutex> lock(g_diskMutex);
      g_writing.insert(strTarget);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the others start meanwhile
    return true;
  }
  std::lock_guard<std::mutex> lock(g_diskMutex);
  if (g_writing.size() <= 1) return true;
  g_writing.erase(strTarget);
  return false;
}
bool DoneWriting(const std::string& strTarget) {
  std::lock_guard<std::mutex> lock(g_diskMutex);
  g_writing.erase(strTarget);
  return true;
}

}  // namespace

// On such a disk one photo at a time saves every photo; several in flight must too:
// a photo whose rewrite ran out of space is tried again alone once the others are done,
// and only that try is logged and counted.
TEST_P(BatRunTest, NearlyFullDiskGivesTheOneAtATimeResult) {
  CTempDir dir;
  const std::string original = Photo(kAllDates);
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}) WriteBytes(dir.File(name), original);
  g_writing.clear();
  SetSafeWriteFaultHook(&RoomForOne);
  SetReplaceFileHook(&DoneWriting);
  CBatRun run(Options(dir.Path()));
  CRecordingView view;
  Run(run, view);
  SetSafeWriteFaultHook(nullptr);
  SetReplaceFileHook(nullptr);
  EXPECT_EQ(run.m_nProcessed, 4);
  EXPECT_EQ(view.m_lines, (std::vector<std::string>{"", "処理結果", "4 個中 4 個処理しました。"}));
  EXPECT_EQ(view.m_done, (std::vector<int>{1, 2, 3, 4}));
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"})
    EXPECT_EQ(DatesOf(dir.File(name)), (std::vector<std::string>{kShot, kChanged, kDigitized})) << name;
}

// The second photo's rewrite fails just before its rename: that photo is left as it
// was (no temporary file stays), its line is logged, and the run goes on.
TEST_P(BatRunTest, FailedWriteInTheMiddleLeavesThatPhoto) {
  CTempDir dir;
  const std::string original = Photo(kAllDates);
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) WriteBytes(dir.File(name), original);
  g_nReplaces = 0;
  SetReplaceFileHook(&FailSecondReplace);
  CBatRun run(Options(dir.Path()));
  CRecordingView view;
  Run(run, view);
  SetReplaceFileHook(nullptr);
  EXPECT_EQ(run.m_nDone, 3);
  EXPECT_EQ(run.m_nProcessed, 2);
  ASSERT_EQ(view.m_lines.size(), 4u);
  const std::string prefix = "ファイル保存エラー　-　";
  ASSERT_EQ(view.m_lines[0].rfind(prefix, 0), 0u) << view.m_lines[0];
  const std::string failed = view.m_lines[0].substr(prefix.size());
  EXPECT_EQ(view.m_lines.back(), "3 個中 2 個処理しました。");
  int nFiles = 0;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    ++nFiles;
    const std::string path = e.path().string();
    if (path == failed)
      EXPECT_EQ(ReadBytes(path), original);
    else
      EXPECT_EQ(DatesOf(path), (std::vector<std::string>{kShot, kChanged, kDigitized})) << path;
  }
  EXPECT_EQ(nFiles, 3);
}

TEST(BatchJob, RefusesArgumentsItCannotUse) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string photo = Photo(kAllDates);
  WriteBytes(dir.File("p.jpg"), photo);
  const std::string folder = dir.Path();
  const std::vector<std::vector<std::string>> cases = {
      {folder},                                            // no date at all
      {folder, "--add-missing=1"},
      {folder, "--shot=2012:13:01 10:00:00"},              // month 13
      {folder, "--shot=2012:12:01 10:00:00", "--changed=2012:12:01 25:00:00"},
      {folder, "--digitized=yesterday"},
      {folder, "--shot="},
      {folder, "--shot=2012:12:01 10:00:00", "--sub=2"},
      {folder, "--shot=2012:12:01 10:00:00", "--add-missing=yes"},
      {folder, "--shot=2012:12:01 10:00:00", "--verbose"},
      {folder, "--shot", "2012:12:01 10:00:00"},
      {dir.File("missing"), "--shot=2012:12:01 10:00:00"},
      {dir.File("p.jpg"), "--shot=2012:12:01 10:00:00"},  // a file, not a folder
      {"", "--shot=2012:12:01 10:00:00"},
  };
  for (const auto& args : cases) {
    CJobResult r = RunBd(args);
    const std::string what = args.size() > 1 ? args[1] : args[0];
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.out, "") << what;
    ASSERT_FALSE(r.err.empty()) << what;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what;  // one line
    EXPECT_EQ(ReadBytes(dir.File("p.jpg")), photo) << what;
  }
  // "-bd" with nothing after it fails, as the other options do, saying what is missing.
  EXPECT_EQ(DispatchCommandLine({"tagmira", "-bd"}, false).nStatus, 1);
}

TEST(BatchJob, SetsTheGivenDatesAndPrintsTheLog) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  fs::create_directories(dir.File("pics/sub"));
  WriteBytes(dir.File("pics/a.jpg"), Photo(kAllDates));
  WriteBytes(dir.File("pics/b.jpg"), Photo(kNoShot));
  WriteBytes(dir.File("pics/sub/c.jpg"), Photo(kAllDates));

  // Only the dates given change; adding and subfolders follow the stored settings.
  WriteProfileInt("バッチ", "追加", 0);
  WriteProfileInt("バッチ", "サブフォルダ", 0);
  CJobResult r = RunBd({dir.File("pics/"), std::string("--changed=") + kChanged});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "\n処理結果\n2 個中 2 個処理しました。\n");
  EXPECT_EQ(DatesOf(dir.File("pics/a.jpg")), (std::vector<std::string>{kOld, kChanged, kOld}));
  EXPECT_EQ(DatesOf(dir.File("pics/sub/c.jpg"))[1], kOld);

  // A photo without DateTimeOriginal: its line, and with adding off it still counts.
  r = RunBd({dir.File("pics"), std::string("--shot=") + kShot, std::string("--digitized=") + kDigitized});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "撮影日時変更エラー　-　" + dir.File("pics/b.jpg") + "\n\n処理結果\n2 個中 2 個処理しました。\n");

  // The options override the settings.
  r = RunBd({dir.File("pics"), std::string("--shot=") + kShot, "--add-missing=1", "--sub=1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\n処理結果\n3 個中 3 個処理しました。\n");
  EXPECT_EQ(DatesOf(dir.File("pics/b.jpg"))[0], kShot);
  EXPECT_EQ(DatesOf(dir.File("pics/sub/c.jpg")), (std::vector<std::string>{kShot, kOld, kOld}));

  // A photo that is not processed makes the exit status 1.
  WriteBytes(dir.File("pics/broken.jpg"), "not a photo");
  r = RunBd({dir.File("pics"), std::string("--shot=") + kShot});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("JPEGファイルではありません" + dir.File("pics/broken.jpg") + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("3 個中 2 個処理しました。\n"), std::string::npos);
}

// A folder the job may not read: one line on standard error and exit status 1, not
// "0 個中 0 個" and success. Run as another user where the test runs as root (who may
// read any folder).
TEST(BatchJob, UnreadableFolderFailsWithALine) {
  CTempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string folder = dir.File("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteBytes(folder + "/p.jpg", Photo(kAllDates));
  ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    dup2(fds[1], STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    _exit(DispatchCommandLine({"tagmira", "-bd", folder, "--changed=2012:12:01 10:00:00"}, false).nStatus);
  }
  close(fds[1]);
  std::string err;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;) err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, "tagmira: フォルダを読めません: " + folder + "\n");
  EXPECT_EQ(DatesOf(folder + "/p.jpg")[1], kOld);
}
