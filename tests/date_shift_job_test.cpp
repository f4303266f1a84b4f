// Shifting the dates of photos: one photo at a time, and the -bd --shift job with its
// --dates and --tz options.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "batch/bat_file.h"
#include "batch/bat_options.h"
#include "engine/exif.h"
#include "tests/bd_job_run.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// The defaults sit close to a day, leap day or year boundary, so that a small shift has to carry.
// A null pointer leaves the tag out of the photo, which is a different case from a date that is
// present but blank.
struct CDates {
  const char* shot = "2024:02:28 23:30:00";
  const char* changed = "2024:12:31 23:59:59";
  const char* digitized = "2024:03:01 00:10:00";
  const char* offsetShot = nullptr;  // OffsetTimeOriginal, when the photo has one
};

// Builds a JPEG whose change date is in the 0th IFD and whose other dates, offsets and sub-seconds
// are in the Exif IFD. Value() has to look in the same places.
std::string Photo(const CDates& d, bool bSubSeconds = true) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  if (d.changed) b.Ascii(0x0132, d.changed);
  b.Ifd(kIfdExif);
  if (d.shot) b.Ascii(0x9003, d.shot);
  if (d.digitized) b.Ascii(0x9004, d.digitized);
  if (d.offsetShot) b.Ascii(0x9011, d.offsetShot);
  if (bSubSeconds) b.Ascii(0x9290, "123").Ascii(0x9291, "45").Ascii(0x9292, "6");
  return MakeJpeg(b.Block());
}

// Looks for the entry before asking for its text, so that a missing tag reads "-" and cannot be
// mistaken for a tag whose text is empty.
std::string Value(CMyExif& exif, int nIfd, uint16_t wTag) {
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k)
    if (exif.GetEntry(nIfd, k).wTag == wTag) return exif.GetTagValueText(nIfd, wTag);
  return "-";
}

// Shot, changed, digitized, their three offsets and the three sub-second texts.
std::vector<std::string> Dates(const std::string& path) {
  CMyExif exif;
  // A list of one element cannot equal the seven expected texts, so a file that fails to load
  // shows up as a plain mismatch in the caller.
  if (exif.LoadFile(path) != ExifLoad::kLoaded) return {"<not loaded>"};
  return {Value(exif, kIfdExif, 0x9003), Value(exif, kIfd0, 0x0132),   Value(exif, kIfdExif, 0x9004),
          Value(exif, kIfdExif, 0x9011), Value(exif, kIfdExif, 0x9010), Value(exif, kIfdExif, 0x9012),
          Value(exif, kIfdExif, 0x9290) + "," + Value(exif, kIfdExif, 0x9291) + "," + Value(exif, kIfdExif, 0x9292)};
}

// Runs ProcessBatFile on a fresh photo for each case and checks the return value, the messages and
// the resulting file. With 3600 seconds, 2024:02:28 23:30:00 becomes 2024:02:29 00:30:00 because
// 2024 is a leap year, and 2024:12:31 23:59:59 carries into 2025.
TEST(ShiftBatFile, ShiftsEachDateFromItsOwnValue) {
  // The same in each case that is read back: shifts are whole seconds, so the sub-second texts
  // must stay as they were.
  const std::string kSub = "123,45,6";
  const std::string kSame = "<unchanged>";
  struct {
    const char* what;
    CDates dates;
    int64_t shift;
    // In the order shot, changed, digitized, the same as the first three texts that Dates()
    // returns.
    bool change[3];
    // An empty text leaves the offsets alone. Otherwise an offset is written along with its chosen
    // date, even when the shift is 0. In the case with the blank date and the one with no chosen
    // date, +09:00 must not reach the file at all.
    const char* tz;
    std::vector<std::string> log;  // each followed by the path
    bool processed;
    std::vector<std::string> after;  // or {kSame}: the file's bytes did not change
  } cases[] = {
      {"an hour on, across the leap day and New Year", {}, 3600, {true, true, true}, "", {}, true,
       {"2024:02:29 00:30:00", "2025:01:01 00:59:59", "2024:03:01 01:10:00", "-", "-", "-", kSub}},
      {"a day back, only the shooting date", {}, -86400, {true, false, false}, "", {}, true,
       {"2024:02:27 23:30:00", "2024:12:31 23:59:59", "2024:03:01 00:10:00", "-", "-", "-", kSub}},
      {"nothing moves, offsets set and added", {.offsetShot = "+01:00"}, 0, {true, true, true}, "+09:00", {}, true,
       {"2024:02:28 23:30:00", "2024:12:31 23:59:59", "2024:03:01 00:10:00", "+09:00", "+09:00", "+09:00", kSub}},
      {"offsets only of the chosen dates", {}, 0, {false, false, true}, "-05:30", {}, true,
       {"2024:02:28 23:30:00", "2024:12:31 23:59:59", "2024:03:01 00:10:00", "-", "-", "-05:30", kSub}},
      // An invalid date stays with its line; the others move and the photo is saved
      // but does not count.
      {"an unset date stays", {.shot = "0000:00:00 00:00:00"}, 60, {true, true, true}, "", {"撮影日時が実在する日時ではないため、そのままにしました　-　"}, false,
       {"0000:00:00 00:00:00", "2025:01:01 00:00:59", "2024:03:01 00:11:00", "-", "-", "-", kSub}},
      {"blanks stay", {.digitized = "                   "}, 60, {false, false, true}, "+09:00",
       {"デジタルデータ作成日時が実在する日時ではないため、そのままにしました　-　"}, false, {kSame}},
      {"past the year 9999", {.changed = "9999:12:31 23:00:00"}, 3600, {true, true, true}, "",
       {"ファイル変更日時をずらすと0001年から9999年の範囲を出るため、そのままにしました　-　"}, false,
       {"2024:02:29 00:30:00", "9999:12:31 23:00:00", "2024:03:01 01:10:00", "-", "-", "-", kSub}},
      // A date the photo lacks is not shifted and not missed.
      {"a missing date is skipped", {.shot = nullptr}, 1, {true, true, true}, "", {}, true,
       {"-", "2025:01:01 00:00:00", "2024:03:01 00:10:01", "-", "-", "-", kSub}},
      {"none of the chosen dates", {.shot = nullptr}, 1, {true, false, false}, "+09:00", {"ずらす日時がありません　-　"}, false,
       {kSame}},
  };
  for (auto& c : cases) {
    // A new folder for each case, so no case sees a photo that an earlier one changed.
    CTempDir dir;
    const std::string path = dir.File("p.jpg");
    const std::string bytes = Photo(c.dates);
    WriteBytes(path, bytes);
    CBatOptions o;
    o.m_strFolder = dir.Path();
    o.m_bShift = true;
    o.m_nShiftSeconds = c.shift;
    o.m_strTimeZone = c.tz;
    o.m_bAddMissing = false;  // plays no part in a shift
    for (int i = 0; i < 3; ++i) o.m_bChange[i] = c.change[i];
    std::vector<std::string> log;
    EXPECT_EQ(ProcessBatFile(o, path, [&](const std::string& s) { log.push_back(s); }), c.processed) << c.what;
    std::vector<std::string> expected;
    // The messages end with the path, which is known only at run time, so it is added here.
    // Comparing whole lists also catches an extra or a repeated message.
    for (const std::string& s : c.log) expected.push_back(s + path);
    EXPECT_EQ(log, expected) << c.what;
    // Comparing bytes is stricter than comparing dates: it also shows that a photo with nothing to
    // change was not rewritten in some other way.
    if (c.after == std::vector<std::string>{kSame})
      EXPECT_EQ(ReadBytes(path), bytes) << c.what;
    else
      EXPECT_EQ(Dates(path), c.after) << c.what;
  }
}

// Fixed dates take the offsets too.
TEST(ShiftBatFile, FixedDatesSetTheirOffsets) {
  CTempDir dir;
  const std::string path = dir.File("p.jpg");
  WriteBytes(path, Photo({}));
  CBatOptions o;
  // m_bShift keeps its default here, so the date text is set as it stands rather than added to the
  // old date.
  o.m_strFolder = dir.Path();
  o.m_bChange[kBatShot] = true;
  o.m_bChange[kBatChanged] = false;
  o.m_bChange[kBatDigitized] = false;
  o.m_strDateText[kBatShot] = "2020:01:02 03:04:05";
  o.m_strTimeZone = "+09:00";
  EXPECT_TRUE(ProcessBatFile(o, path, [](const std::string&) {}));
  // Only the shooting date is chosen, so only its offset appears; the two other dates and their
  // offsets stay as they were.
  EXPECT_EQ(Dates(path), (std::vector<std::string>{"2020:01:02 03:04:05", "2024:12:31 23:59:59", "2024:03:01 00:10:00",
                                                   "+09:00", "-", "-", "123,45,6"}));
}

// The one check of a request that the window and the command line share: the first
// fault in order, or the options the run gets.
TEST(BatRequest, FaultsInOrderAndTheOptionsMade) {
  CTempDir dir;
  // Makes a request that passes all checks. Each case then spoils one part of it, so the fault
  // returned can be put down to that change.
  auto request = [&] {
    CBatRequest r;
    r.strFolder = dir.Path();
    r.bShift = true;
    r.strShift = "-1 01:00:00";
    return r;
  };
  // The first case breaks both the folder and the shift text, and must report the folder, which
  // fixes the order of the checks. The missing folder case differs from the blank one: the path
  // has text but leads nowhere.
  const struct {
    const char* what;
    void (*change)(CBatRequest&);
    BatRequestFault fault;
    // The index of the date at fault for kBadDate, and -1 for the other results, success included.
    int nValue;
  } kCases[] = {
      {"blank folder", [](CBatRequest& r) { r.strFolder.clear(); r.strShift = "x"; }, BatRequestFault::kNoFolder, -1},
      {"no date", [](CBatRequest& r) { for (bool& b : r.abChange) b = false; }, BatRequestFault::kNoDate, -1},
      {"minutes 75", [](CBatRequest& r) { r.strShift = "+1 01:75:00"; }, BatRequestFault::kBadShift, -1},
      {"bad offset", [](CBatRequest& r) { r.strTimeZone = "+9:00"; }, BatRequestFault::kBadTimeZone, -1},
      {"blank offset", [](CBatRequest& r) { r.strTimeZone = ""; }, BatRequestFault::kBadTimeZone, -1},
      {"a fixed date that is none", [](CBatRequest& r) {
         r.bShift = false;
         r.astrDate[0] = r.astrDate[1] = "2024:02:29 10:00:00";
         // 2023 is not a leap year, so February 29 does not exist in it, while the same day of
         // 2024 in the other two fields is valid. The fault must therefore name index 2.
         r.astrDate[2] = "2023:02:29 10:00:00";
       }, BatRequestFault::kBadDate, 2},
      {"an unchosen date is not looked at", [](CBatRequest& r) {
         r.bShift = false;
         // Date 2 is left unfilled, which is accepted only because its flag is off.
         r.abChange[2] = false;
         r.astrDate[0] = r.astrDate[1] = "2024:02:29 10:00:00";
       }, BatRequestFault::kNone, -1},
      {"missing folder", [](CBatRequest& r) { r.strFolder += "/missing"; }, BatRequestFault::kFolderMissing, -1},
  };
  for (const auto& c : kCases) {
    CBatRequest r = request();
    c.change(r);
    CBatOptions o;
    // Starts at a value no case expects, so the check below proves that MakeBatOptions sets it
    // even when there is no fault.
    int nValue = 7;
    EXPECT_EQ(MakeBatOptions(r, o, &nValue), c.fault) << c.what;
    EXPECT_EQ(nValue, c.nValue) << c.what;
  }

  CBatRequest r = request();
  r.abChange[kBatChanged] = false;
  r.bSubFolders = true;
  r.strTimeZone = "-00:00";
  CBatOptions o;
  ASSERT_EQ(MakeBatOptions(r, o), BatRequestFault::kNone);
  EXPECT_TRUE(o.m_bShift && o.m_bSubFolders && o.m_bChange[kBatShot] && !o.m_bChange[kBatChanged]);
  // The sign covers the days and the time together: -(86400 + 3600) = -90000. Taking it for the
  // day alone would give -82800.
  EXPECT_EQ(o.m_nShiftSeconds, -90000);
  // Minus zero is accepted as input but stored in the one form +00:00.
  EXPECT_EQ(o.m_strTimeZone, "+00:00");
  EXPECT_EQ(o.m_strFolder, dir.Path());

  // The window's three shift fields as one shift text.
  EXPECT_EQ(MakeShiftText(false, "", "01:00:00"), "+0 01:00:00");
  // The flag supplies the minus sign, and blanks and tabs around the fields are dropped. In the
  // line above, an empty day field counts as 0.
  EXPECT_EQ(MakeShiftText(true, " 12 ", " 23:59:59\t"), "-12 23:59:59");
}

// Each argument list must be turned down before any photo is touched. The cases share one photo,
// so a run that wrongly went ahead would show in the byte comparison.
TEST(ShiftJob, RefusesArgumentsItCannotUse) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string photo = Photo({});
  WriteBytes(dir.File("p.jpg"), photo);
  const std::string f = dir.Path();
  const std::vector<std::vector<std::string>> cases = {
      {f, "--shift=+1 00:00:00", "--shot=2012:12:01 10:00:00"},  // a shift and a fixed date
      {f, "--changed=2012:12:01 10:00:00", "--shift=01:00:00"},
      {f, "--shift=1:00:00"},
      {f, "--shift=+1 24:00:00"},
      {f, "--shift="},
      {f, "--shift=01:00:00", "--dates=shot,taken"},
      {f, "--shift=01:00:00", "--dates="},
      {f, "--shift=01:00:00", "--dates=shot,"},
      {f, "--dates=shot"},                                        // --dates without a shift
      {f, "--shot=2012:12:01 10:00:00", "--dates=shot"},
      {f, "--tz=+09:00"},                                         // nothing to set
      {f, "--shift=01:00:00", "--tz=9:00"},
      {f, "--shift=01:00:00", "--tz=+09:00:00"},
      {dir.File("missing"), "--shift=01:00:00"},
  };
  for (const auto& args : cases) {
    CJobResult r = RunBd(args);
    std::string what;
    for (const auto& a : args) what += a + " ";
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.out, "") << what;
    // Must come before the one-line check: for an empty text, find() gives npos and size() - 1
    // wraps round to the same value, so the comparison would pass.
    ASSERT_FALSE(r.err.empty()) << what;
    // The first line break has to be the last byte, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what;  // one line
    EXPECT_EQ(ReadBytes(dir.File("p.jpg")), photo) << what;
  }
}

// A folder shifted one way and back holds the very same dates; --tz sets the offsets,
// which an independent reader sees. (Expected dates worked out with Python's datetime.)
TEST(ShiftJob, ShiftsAFolderAndBackAndSetsTheOffsets) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  fs::create_directories(dir.File("pics/sub"));
  WriteBytes(dir.File("pics/a.jpg"), Photo({}));
  // This photo has no change date. It still counts as processed, since a date that is absent is
  // not a failure.
  WriteBytes(dir.File("pics/b.jpg"), Photo({.shot = "2000:02:29 12:00:00", .changed = nullptr}));
  WriteBytes(dir.File("pics/sub/c.jpg"), Photo({}));
  // Taken before the first run, as the state that the shift back has to restore.
  const auto a0 = Dates(dir.File("pics/a.jpg")), b0 = Dates(dir.File("pics/b.jpg"));

  CJobResult r = RunBd({dir.File("pics"), "--shift=-400 13:14:15", "--sub=0"});
  EXPECT_EQ(r.status, 0) << r.err;
  // --sub=0 keeps sub/c.jpg out of both numbers, so only a.jpg and b.jpg are counted.
  EXPECT_EQ(r.out, "\n処理結果\n2 個中 2 個処理しました。\n");
  // 400 days before 2024:02:28 is 2023:01:24, and 23:30:00 less 13:14:15 leaves 10:15:45.
  EXPECT_EQ(Dates(dir.File("pics/a.jpg"))[0], "2023:01:24 10:15:45");
  // Here the time borrows a day: 400 days back is 1999:01:25 12:00:00, and 13:14:15 less than that
  // falls on the evening before.
  EXPECT_EQ(Dates(dir.File("pics/b.jpg"))[0], "1999:01:24 22:45:45");
  r = RunBd({dir.File("pics"), "--shift=+400 13:14:15", "--sub=0"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A shift is a fixed number of seconds, not calendar months or years, so the opposite shift
  // gives back the same dates across the leap day.
  EXPECT_EQ(Dates(dir.File("pics/a.jpg")), a0);
  EXPECT_EQ(Dates(dir.File("pics/b.jpg")), b0);
  EXPECT_EQ(Dates(dir.File("pics/sub/c.jpg")), a0);  // not in the run

  // Only the offsets: the dates stay, each chosen date's offset is added.
  r = RunBd({dir.File("pics"), "--shift=+0 00:00:00", "--tz=+09:00", "--dates=shot,digitized", "--sub=1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // --sub=1 now takes in sub/c.jpg. The zero shift is there because --tz alone is refused; the
  // photos count as processed although no date moves.
  EXPECT_EQ(r.out, "\n処理結果\n3 個中 3 個処理しました。\n");
  // Entries 0 to 2 are the dates, 3 to 5 their offsets and the last one the sub-seconds, which is
  // why the second slice stops at end() - 1. The change date was not chosen, so its offset stays
  // "-".
  auto a1 = Dates(dir.File("pics/sub/c.jpg"));
  EXPECT_EQ(std::vector<std::string>(a1.begin(), a1.begin() + 3), std::vector<std::string>(a0.begin(), a0.begin() + 3));
  EXPECT_EQ(std::vector<std::string>(a1.begin() + 3, a1.end() - 1), (std::vector<std::string>{"+09:00", "-", "+09:00"}));
  // and replaced by a later run.
  r = RunBd({dir.File("pics"), "--shift=00:00:00", "--tz=-05:30", "--dates=shot", "--sub=1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Dates(dir.File("pics/sub/c.jpg"))[3], "-05:30");
  // The last run chose only the shooting date, so the digitized offset from the run before has to
  // survive.
  EXPECT_EQ(Dates(dir.File("pics/sub/c.jpg"))[5], "+09:00");

  // Comes after the checks made with our own reader, so those have run even where the tool is
  // absent.
  if (system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "no exiftool to read the offsets back";
  // With -s3 exiftool prints bare values, one to a line, in the order the tags are asked for, so
  // the output can be compared as one text.
  const std::string cmd = "exiftool -s3 -OffsetTimeOriginal -OffsetTimeDigitized -DateTimeOriginal '" +
                          dir.File("pics/sub/c.jpg") + "'";
  std::string out;
  // If the tool cannot be started, out stays empty and the comparison below fails.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_EQ(out, "-05:30\n+09:00\n2024:02:28 23:30:00\n");
}

}  // namespace
