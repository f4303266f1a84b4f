// Placing photos from a GPX track: the track reader (times, sorting, hostile and
// malformed files), the interpolation, the photo's shooting moment in UTC, and the -gt
// job end to end on built photos (read back by our loader and, where installed, by
// exiftool).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "app/command_line.h"
#include "engine/entry_replace.h"
#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "geotag/geo_run.h"
#include "geotag/gpx_track.h"
#include "platform/disk_flush.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// The head text lands between the XML declaration and the root element, the one place a DOCTYPE
// may stand, so the hostile cases can pass their entity declarations through it.
std::string Gpx(const std::string& body, const std::string& head = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head +
         "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">" + body + "</gpx>\n";
}

// A null time or elevation leaves the whole element out, which is how the untimed points are made.
// std::to_string writes six decimals, so 35.025 becomes "35.025000" and finer steps would be lost.
std::string Point(double lat, double lon, const char* time, const char* ele = nullptr) {
  std::string s = "<trkpt lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\">";
  if (ele) s += std::string("<ele>") + ele + "</ele>";
  if (time) s += std::string("<time>") + time + "</time>";
  return s + "</trkpt>";
}

// Finish runs after the document whatever AddDocument returned, and only the result comes back.
// The reason text is dropped, so cases that check it call AddDocument themselves.
GpxRead Read(const std::string& doc, CGpxTrack& track) {
  std::string why;
  GpxRead r = track.AddDocument(doc.data(), doc.size(), why);
  track.Finish();
  return r;
}

// Expected moments go through ParseGpxTime itself, so they are only as good as that parser; the
// Forms test below pins it to literal seconds. A text it refuses records a failure and yields 0.
double Utc(int y, unsigned m, unsigned d, int h, int mi, double s) {
  char t[64];
  snprintf(t, sizeof t, "%04d-%02u-%02uT%02d:%02d:%06.3fZ", y, m, d, h, mi, s);
  double v = 0;
  EXPECT_TRUE(ParseGpxTime(t, v)) << t;
  return v;
}

}  // namespace

// Several rows spell the same moment: 21:34:56 at +09:00 and 07:04:56 at -05:30 both come to
// 12:34:56 UTC, 1709210096. The March 2000 row checks that 2000 counts as a leap year.
TEST(GpxTime, Forms) {
  struct {
    const char* text;
    bool ok;
    double expected;  // seconds since 1970
  } cases[] = {
      {"1970-01-01T00:00:00Z", true, 0},
      {"2000-03-01T00:00:00Z", true, 951868800},
      {"2024-02-29T12:34:56.250Z", true, 1709210096.25},
      {"2024-02-29T21:34:56+09:00", true, 1709210096},
      {"2024-02-29T07:04:56-05:30", true, 1709210096},
      {"  2024-02-29T12:34:56Z\n", true, 1709210096},
      {"2024-02-29T12:34:56", true, 1709210096},  // no zone: UTC, as GPX asks
      {"2024-02-29 12:34:56Z", false, 0},
      {"2024-13-01T00:00:00Z", false, 0},
      {"2024-02-29T12:34:56.Z", false, 0},
      {"2024-02-29T12:34:56+0900", false, 0},
      {"yesterday", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    double t = -1;
    EXPECT_EQ(ParseGpxTime(c.text, t), c.ok) << c.text;
    // The output value is compared only when parsing succeeds; after a refusal the test makes no
    // demand on it.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t, c.expected) << c.text;
    }
  }
}

TEST(GpxTrack, PointsOfEveryTrackAndSegmentSortedAndUntimedOnesLeftOut) {
  CGpxTrack track;
  // Seven positions go in and three should come out. Dropped are the point without a time, the one
  // at latitude 95, the one whose longitude is no number, and the waypoint, which has a valid time
  // but is not part of a track.
  const std::string doc = Gpx(
      "<trk><trkseg>" + Point(1, 1, "2024-05-01T10:00:00Z") + Point(9, 9, nullptr) + "</trkseg>"
      "<trkseg>" + Point(0.5, 0.5, "2024-05-01T09:00:00Z") + "</trkseg></trk>"
      "<trk><trkseg>" + Point(2, 2, "2024-05-01T11:00:00Z", "12.5") + Point(95, 2, "2024-05-01T11:30:00Z") +
      "<trkpt lat=\"3\" lon=\"x\"><time>2024-05-01T12:00:00Z</time></trkpt></trkseg></trk>"
      "<wpt lat=\"7\" lon=\"7\"><time>2024-05-01T09:30:00Z</time></wpt>");
  ASSERT_EQ(Read(doc, track), GpxRead::kOk);
  ASSERT_EQ(track.Points().size(), 3u);
  // The 09:00 point stands in the second segment, after the 10:00 one, so finding it first shows
  // that sorting works across segments and not just inside one.
  EXPECT_EQ(track.Points()[0].dLat, 0.5);
  EXPECT_EQ(track.Points()[1].dLat, 1);
  EXPECT_EQ(track.Points()[2].dLat, 2);
  EXPECT_TRUE(track.Points()[2].bHasEle);
  EXPECT_EQ(track.Points()[2].dEle, 12.5);
  EXPECT_FALSE(track.Points()[0].bHasEle);

  // GPX 1.0 and a file without a namespace read the same way.
  CGpxTrack old;
  ASSERT_EQ(Read("<gpx version=\"1.0\"><trk><trkseg>" + Point(1, 1, "2024-05-01T10:00:00Z") + "</trkseg></trk></gpx>",
                 old),
            GpxRead::kOk);
  EXPECT_EQ(old.Points().size(), 1u);
}

TEST(GpxTrack, MalformedAndHostileDocumentsAreRefused) {
  // Each entity holds ten of the one before: a is 10 characters, b 100, c 1000 and d 10000. The
  // document must be refused, not expanded.
  const std::string lol =
      "<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n";
  // The cut at 90 bytes falls inside the namespace attribute of the gpx tag, so the root element
  // never opens fully. The kml row is well-formed XML and even holds a trkpt, yet it is refused
  // for its root element.
  struct {
    const char* name;
    std::string doc;
    GpxRead expected;
  } cases[] = {
      {"cut", Gpx("<trk><trkseg>").substr(0, 90), GpxRead::kMalformed},
      {"not xml", "lat,lon,time\n1,2,3\n", GpxRead::kMalformed},
      {"not gpx", "<?xml version=\"1.0\"?><kml><trkpt lat=\"1\" lon=\"1\"/></kml>", GpxRead::kMalformed},
      {"entity expansion", Gpx("<trk><name>&d;</name></trk>", lol), GpxRead::kRefused},
      {"external entity",
       Gpx("<trk><name>&x;</name></trk>", "<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"),
       GpxRead::kRefused},
      {"external DTD", Gpx("", "<!DOCTYPE gpx SYSTEM \"http://127.0.0.1:1/x.dtd\">\n"), GpxRead::kRefused},
  };
  for (const auto& c : cases) {
    CGpxTrack track;
    std::string why;
    EXPECT_EQ(track.AddDocument(c.doc.data(), c.doc.size(), why), c.expected) << c.name;
    // A failed document must leave nothing behind in the track, not even points read before the
    // error.
    EXPECT_TRUE(track.Points().empty()) << c.name;
    if (c.expected != GpxRead::kOk) {
      // The caller needs a text to show, so a failure without a reason counts as an error too.
      EXPECT_FALSE(why.empty()) << c.name;
    }
  }
}

TEST(GpxTrack, FilesFoldersAndLimits) {
  CTempDir dir;
  fs::create_directory(dir.File("logs"));
  // The upper-case extension must be found as well, and the text file beside it must be passed
  // over; two points from the folder prove both.
  WriteBytes(dir.File("logs/b.GPX"), Gpx("<trk><trkseg>" + Point(2, 2, "2024-05-01T11:00:00Z") + "</trkseg></trk>"));
  WriteBytes(dir.File("logs/a.gpx"), Gpx("<trk><trkseg>" + Point(1, 1, "2024-05-01T10:00:00Z") + "</trkseg></trk>"));
  WriteBytes(dir.File("logs/notes.txt"), "not a track");
  CGpxTrack merged;
  std::string why;
  ASSERT_EQ(LoadTrack(dir.File("logs"), merged, why), GpxRead::kOk);
  EXPECT_EQ(merged.Points().size(), 2u);

  // One track object serves all the failing loads below, and each is told apart by its own result
  // code.
  CGpxTrack none;
  EXPECT_EQ(LoadTrack(dir.File("missing.gpx"), none, why), GpxRead::kCannotOpen);
  WriteBytes(dir.File("empty.gpx"), Gpx("<trk/>"));
  // An empty trk element is valid GPX, so this is reported as having no points and not as
  // malformed.
  EXPECT_EQ(LoadTrack(dir.File("empty.gpx"), none, why), GpxRead::kNoPoints);
  // A FIFO named like a track is refused without blocking.
  ASSERT_EQ(mkfifo(dir.File("fifo.gpx").c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  EXPECT_EQ(LoadTrack(dir.File("fifo.gpx"), none, why), GpxRead::kCannotOpen);
  // Over the limit: a sparse file, refused before it is read.
  WriteBytes(dir.File("huge.gpx"), "");
  // One byte over is the smallest size that must be refused. Growing the file this way writes no
  // data.
  fs::resize_file(dir.File("huge.gpx"), kMaxGpxBytes + 1);
  EXPECT_EQ(LoadTrack(dir.File("huge.gpx"), none, why), GpxRead::kTooLarge);
}

TEST(GpxTrack, LocateInterpolatesWithinTheGap) {
  CGpxTrack track;
  ASSERT_EQ(Read(Gpx("<trk><trkseg>" + Point(35.0, 139.0, "2024-05-01T00:00:00Z", "10") +
                     Point(35.1, 139.2, "2024-05-01T00:01:40Z", "30") +
                     Point(36.0, 140.0, "2024-05-01T02:00:00Z") + "</trkseg></trk>"
                     "<trk><trkseg>" + Point(-16.5, 179.9, "2024-05-01T03:00:00Z") +
                     Point(-16.5, -179.9, "2024-05-01T03:01:00Z") + "</trkseg></trk>"),
                 track),
            GpxRead::kOk);
  // The first point's time; the moments below are seconds from it. The points lie at 0 s, 100 s,
  // 7200 s, 10800 s and 10860 s.
  const double t0 = Utc(2024, 5, 1, 0, 0, 0);
  CTrackPoint p;
  // 25 s is a quarter of the 100 s between the first two points: 35.0 + 0.1 / 4 = 35.025, 139.0 +
  // 0.2 / 4 = 139.05, and an elevation of 10 + 20 / 4 = 15.
  ASSERT_EQ(track.Locate(t0 + 25, 300, p), TrackMatch::kMatched);
  EXPECT_NEAR(p.dLat, 35.025, 1e-9);
  EXPECT_NEAR(p.dLon, 139.05, 1e-9);
  EXPECT_TRUE(p.bHasEle);
  EXPECT_NEAR(p.dEle, 15, 1e-9);
  ASSERT_EQ(track.Locate(t0, 300, p), TrackMatch::kMatched);  // on a point
  EXPECT_EQ(p.dLat, 35.0);
  // The end of the track is inclusive: 10860 s is exactly the last point and still matches.
  ASSERT_EQ(track.Locate(t0 + 3600 * 3 + 60, 300, p), TrackMatch::kMatched);  // the last point
  EXPECT_EQ(p.dLon, -179.9);
  // Between the 100 s and the two-hour point; without elevation at one end.
  EXPECT_EQ(track.Locate(t0 + 1000, 300, p), TrackMatch::kGap);
  // The two points around this moment are 7200 - 100 = 7100 s apart, over a limit of 300 but
  // within 7200. The limit applies to the distance between the points, not to the distance from
  // the nearest one.
  ASSERT_EQ(track.Locate(t0 + 1000, 7200, p), TrackMatch::kMatched);
  EXPECT_FALSE(p.bHasEle);
  // The gap allowance does not stretch the track: one second before its start is already outside,
  // even with 300 s allowed.
  EXPECT_EQ(track.Locate(t0 - 1, 300, p), TrackMatch::kBeforeTrack);
  EXPECT_EQ(track.Locate(t0 + 3600 * 4, 300, p), TrackMatch::kAfterTrack);
  // Across the 180th meridian the short way: halfway is on it, not at 0°.
  ASSERT_EQ(track.Locate(t0 + 3600 * 3 + 30, 300, p), TrackMatch::kMatched);
  // The points are 0.2° apart across the meridian, so half of that from 179.9 gives 180. Either
  // sign names the same meridian, hence the absolute value.
  EXPECT_NEAR(std::fabs(p.dLon), 180.0, 1e-9);
  CGpxTrack empty;
  EXPECT_EQ(empty.Locate(t0, 300, p), TrackMatch::kEmpty);
}

TEST(GeoClock, ShootingMomentInUtc) {
  // Builds a photo in memory with just the date tags that are given, so each row decides which
  // sources of a zone exist. A null leaves the tag out.
  auto photo = [](const char* shot, const char* subsec, const char* offset) {
    CExifBuilder b(false);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker");
    if (shot) b.Ifd(kIfdExif).Ascii(0x9003, shot);
    if (offset) b.Ifd(kIfdExif).Ascii(0x9011, offset);
    if (subsec) b.Ifd(kIfdExif).Ascii(0x9291, subsec);
    CMyExif exif;
    const std::string jpeg = MakeJpeg(b.Block());
    EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "x.jpg"), ExifLoad::kLoaded);
    return exif;
  };
  const double noon = Utc(2024, 5, 1, 12, 0, 0);
  // POSIX zone strings count westwards, so the minus sign here means ahead of UTC.
  setenv("TZ", "UTC-2", 1);  // the machine's zone: two hours east
  tzset();
  // The zone comes from the option first, then the photo's own offset, then the machine. In the
  // first row 21:00 less the option's 9 hours is noon, while the photo's +01:00 would give 20:00.
  // The clock value is added: 11:58:30 plus 90 s is noon. Sub-seconds are decimal digits, so "25"
  // means 0.25 s.
  struct {
    const char* name;
    const char* shot;
    const char* subsec;
    const char* offset;
    std::optional<int> tz;
    double dClock;
    PhotoTime result;
    double expected;
  } cases[] = {
      {"option wins", "2024:05:01 21:00:00", nullptr, "+01:00", 9 * 60, 0, PhotoTime::kOk, noon},
      {"the photo's own offset", "2024:05:01 13:00:00", nullptr, "+01:00", std::nullopt, 0, PhotoTime::kOk, noon},
      {"negative offset", "2024:05:01 06:30:00", nullptr, "-05:30", std::nullopt, 0, PhotoTime::kOk, noon},
      {"machine zone", "2024:05:01 14:00:00", nullptr, nullptr, std::nullopt, 0, PhotoTime::kOk, noon},
      {"sub-seconds", "2024:05:01 12:00:00", "25", nullptr, 0, 0, PhotoTime::kOk, noon + 0.25},
      {"clock offset", "2024:05:01 11:58:30", nullptr, nullptr, 0, 90, PhotoTime::kOk, noon},
      {"across midnight", "2024:05:02 01:00:00", nullptr, "+13:00", std::nullopt, 0, PhotoTime::kOk, noon},
      {"no date", nullptr, nullptr, nullptr, 0, 0, PhotoTime::kNoDate, 0},
      {"blank date", "    :  :     :  :  ", nullptr, nullptr, 0, 0, PhotoTime::kInvalidDate, 0},
      {"30 February", "2024:02:30 12:00:00", nullptr, nullptr, 0, 0, PhotoTime::kInvalidDate, 0},
  };
  for (const auto& c : cases) {
    CMyExif exif = photo(c.shot, c.subsec, c.offset);
    CGeoClock clock;
    clock.nZoneMinutes = c.tz;
    clock.dOffsetSeconds = c.dClock;
    double t = 0;
    std::string shown;
    ASSERT_EQ(GetPhotoUtcTime(exif, clock, t, shown), c.result) << c.name;
    if (c.result == PhotoTime::kOk) {
      EXPECT_DOUBLE_EQ(t, c.expected) << c.name;
    }
  }
  // The environment belongs to the whole process, so the zone is taken out again before later
  // tests run; tzset makes the C library read the change.
  unsetenv("TZ");
  tzset();
}

TEST(GeoClock, OptionForms) {
  int n = 0;
  double d = 0;
  EXPECT_TRUE(ParseZoneOffset("+09:00", n));
  EXPECT_EQ(n, 540);
  EXPECT_TRUE(ParseZoneOffset("-03:30", n));
  // The sign covers the minutes too: -(3 * 60 + 30) = -210.
  EXPECT_EQ(n, -210);
  // The sign and two digits on each side of the colon are required, and 15 hours or 60 minutes are
  // out of range.
  for (const char* bad : {"09:00", "+9:00", "+15:00", "+09:60", "+0900", ""}) EXPECT_FALSE(ParseZoneOffset(bad, n)) << bad;
  EXPECT_TRUE(ParseClockOffset("-00:01:30", d));
  EXPECT_EQ(d, -90);
  EXPECT_TRUE(ParseClockOffset("+2 01:00:00", d));  // days, as a date shift takes them
  // Two days and one hour are 49 hours. The same span written as "+49:00:00" is refused below, so
  // longer shifts have to use the day field.
  EXPECT_EQ(d, 49 * 3600);
  for (const char* bad : {"1:2:3", "+00:60:00", "+49:00:00", "00:00", "x"}) EXPECT_FALSE(ParseClockOffset(bad, d)) << bad;
}

namespace {

// A photo shot at the given local time (UTC+9 by its own offset), with or without a
// position of its own.
std::string GeoPhoto(const char* shot, bool bWithGps, bool bBigEndian = false) {
  // The +09:00 offset puts a 09:02:30 shot at 00:02:30 UTC, which is how the job tests line photos
  // up with tracks that start at midnight.
  CExifBuilder b(bBigEndian);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0110, "Model");
  b.Ifd(kIfdExif).Ascii(0x9003, shot).Ascii(0x9011, "+09:00");
  if (bWithGps) {
    // The explicit length keeps the two zero bytes; without it the string would end before them.
    // The position that follows is 10° south and 20° west, opposite to the test track, so stale
    // reference letters would flip the sign after an overwrite.
    b.Ifd(kIfdGps).Bytes(0, kTypeByte, std::string("\2\3\0\0", 4)).Ascii(1, "S");
    b.Ifd(kIfdGps).Rational(2, {{10, 1}, {0, 1}, {0, 1}}).Ascii(3, "W");
    b.Ifd(kIfdGps).Rational(4, {{20, 1}, {0, 1}, {0, 1}});
    b.Ifd(kIfdGps).Short(5, 0).Rational(6, {{999, 1}});  // altitude ref of another type
    b.Ifd(kIfdGps).Ascii(0x10, "T");                      // not ours: kept
  }
  return MakeJpeg(b.Block());
}

// Latitude or longitude of the photo in signed degrees; NAN when absent.
double Degrees(const CMyExif& exif, uint16_t wTag, uint16_t wRefTag) {
  EXIFINFO e;
  uint32_t n = 0;
  const uint8_t* p = FindEntryBytes(exif, kIfdGps, wTag, e, n);
  // Anything but three rationals counts as no position. NAN compares unequal to everything, so a
  // check against it fails instead of passing by chance.
  if (!p || e.wType != kTypeRational || e.dwCount != 3) return NAN;
  CBlockReader rd(p, n, exif.IsBigEndian());
  double v = 0;
  for (int i = 0; i < 3; ++i) {
    // The defaults make a part that cannot be read count as 0 / 1.
    uint32_t num = 0, den = 1;
    rd.U32(8 * i, num);
    rd.U32(8 * i + 4, den);
    // Degrees, minutes and seconds are divided by 1, 60 and 3600: 35, 1 and 30 give 35 + 1/60 +
    // 30/3600 = 35.025.
    v += static_cast<double>(num) / den / std::pow(60.0, i);
  }
  const std::string ref = FindEntryText(exif, kIfdGps, wRefTag);
  return ref == "S" || ref == "W" ? -v : v;
}

// Goes through the command line dispatcher, so option parsing is tested along with the job, and
// returns the exit status.
int RunJob(std::vector<std::string> args) {
  args.insert(args.begin(), {"tagmira", "-gt"});
  return DispatchCommandLine(args, false).nStatus;
}

}  // namespace

// The three runs work on the same files one after another, so each starts from what the last one
// left. Their order matters to the expected values.
TEST(GeotagJob, PlacesPhotosOnTheTrack) {
  CTempDir dir;
  fs::create_directories(dir.File("pics/sub"));
  // 00:00 to 00:10 UTC, 0.01° north and east a minute, 10 m up a minute.
  std::string pts;
  // Eleven points, minutes 0 to 10. Minute 5, for example, is 35.05, 139.05 at 50 m.
  for (int i = 0; i <= 10; ++i) {
    char t[32], ele[16];
    snprintf(t, sizeof t, "2024-05-01T00:%02d:00Z", i);
    snprintf(ele, sizeof ele, "%d", 10 * i);
    pts += Point(35 + 0.01 * i, 139 + 0.01 * i, t, ele);
  }
  WriteBytes(dir.File("track.gpx"), Gpx("<trk><trkseg>" + pts + "</trkseg></trk>"));
  WriteBytes(dir.File("pics/a.jpg"), GeoPhoto("2024:05:01 09:02:30", false));
  // This one covers several cases at once: an upper-case extension, big-endian Exif data and a
  // position of its own.
  WriteBytes(dir.File("pics/b.JPG"), GeoPhoto("2024:05:01 09:05:00", true, true));
  // 10:00 at +09:00 is 01:00 UTC, fifty minutes after the track ends, which keeps the exit status
  // at 1 in the first two runs.
  WriteBytes(dir.File("pics/late.jpg"), GeoPhoto("2024:05:01 10:00:00", false));
  WriteBytes(dir.File("pics/sub/c.jpg"), GeoPhoto("2024:05:01 09:07:15", false));
  const std::string kept = ReadBytes(dir.File("pics/b.JPG"));

  // Without overwriting: b keeps its own position; late is outside the track (exit 1).
  EXPECT_EQ(RunJob({dir.File("track.gpx"), dir.File("pics"), "--sub=0"}), 1);
  CMyExif a;
  ASSERT_EQ(a.LoadFile(dir.File("pics/a.jpg")), ExifLoad::kLoaded);
  // 09:02:30 is two and a half minutes into the track, so 35 + 0.01 * 2.5 = 35.025.
  EXPECT_NEAR(Degrees(a, 2, 1), 35.025, 1e-5);  // within a metre
  EXPECT_NEAR(Degrees(a, 4, 3), 139.025, 1e-5);
  EXPECT_EQ(FindEntryText(a, kIfdGps, 18), "WGS-84");
  EXPECT_EQ(FindEntryText(a, kIfdGps, 29), "2024:05:01");
  EXPECT_EQ(ReadBytes(dir.File("pics/b.JPG")), kept);
  CMyExif c;
  ASSERT_EQ(c.LoadFile(dir.File("pics/sub/c.jpg")), ExifLoad::kLoaded);
  // With subfolders off, the photo in pics/sub must not have gained any GPS entry.
  EXPECT_EQ(c.GetEntryCount(kIfdGps), 0);

  // Overwriting, with subfolders: b gets the track's position (north, east), its
  // other GPS tag stays; c in the subfolder is placed.
  EXPECT_EQ(RunJob({dir.File("track.gpx"), dir.File("pics"), "--sub=1", "--overwrite=1"}), 1);
  CMyExif b;
  ASSERT_EQ(b.LoadFile(dir.File("pics/b.JPG")), ExifLoad::kLoaded);
  // A positive result shows that the old S and W letters were replaced along with the numbers.
  EXPECT_NEAR(Degrees(b, 2, 1), 35.05, 1e-5);
  EXPECT_NEAR(Degrees(b, 4, 3), 139.05, 1e-5);
  EXPECT_EQ(FindEntryText(b, kIfdGps, 0x10), "T");
  ASSERT_EQ(c.LoadFile(dir.File("pics/sub/c.jpg")), ExifLoad::kLoaded);
  // 7 minutes 15 seconds is 7.25 steps: 35 + 0.0725.
  EXPECT_NEAR(Degrees(c, 2, 1), 35.0725, 1e-5);

  // With a clock correction and a zone of the option, late moves onto the track.
  EXPECT_EQ(RunJob({dir.File("track.gpx"), dir.File("pics"), "--tz=+09:00", "--offset=-00:58:00", "--overwrite=1"}),
            1);  // the others now fall before the track
  CMyExif late;
  ASSERT_EQ(late.LoadFile(dir.File("pics/late.jpg")), ExifLoad::kLoaded);
  // 10:00 less 58 minutes is 09:02 local, 00:02 UTC, two steps along the track.
  EXPECT_NEAR(Degrees(late, 2, 1), 35.02, 1e-5);

  // exiftool, an independent reader, sees the same position and time.
  if (std::system("exiftool -ver >/dev/null 2>&1") == 0) {
    const std::string out = dir.File("exiftool.txt");
    std::system(("exiftool -n -s3 -GPSLatitude -GPSLongitude -GPSAltitude -GPSTimeStamp '" + dir.File("pics/a.jpg") +
                 "' > '" + out + "'")
                    .c_str());
    // The photo still carries its place from the earlier runs, since the last run found it before
    // the track. Its altitude is 2.5 minutes at 10 m each, and the time stamp is in UTC, not the
    // camera's 09:02:30.
    EXPECT_EQ(ReadBytes(out), "35.025\n139.025\n25\n00:02:30\n");
  }
}

TEST(GeotagJob, ArgumentsAndTracksItCannotUse) {
  CTempDir dir;
  fs::create_directory(dir.File("pics"));
  WriteBytes(dir.File("pics/a.jpg"), GeoPhoto("2024:05:01 09:02:30", false));
  const std::string before = ReadBytes(dir.File("pics/a.jpg"));
  WriteBytes(dir.File("t.gpx"), Gpx("<trk><trkseg>" + Point(1, 1, "2024-05-01T00:00:00Z") + "</trkseg></trk>"));
  WriteBytes(dir.File("bad.gpx"), "<gpx><trk>");
  // The rows cover a missing folder argument, a folder or track that does not exist, a broken
  // track, bad option values and an unknown option. The photo would match none of them by
  // accident: its bytes are compared after every run.
  const std::vector<std::vector<std::string>> refused = {
      {dir.File("t.gpx")},
      {dir.File("t.gpx"), dir.File("nowhere")},
      {dir.File("missing.gpx"), dir.File("pics")},
      {dir.File("bad.gpx"), dir.File("pics")},
      {dir.File("t.gpx"), dir.File("pics"), "--tz=9"},
      {dir.File("t.gpx"), dir.File("pics"), "--offset=1h"},
      {dir.File("t.gpx"), dir.File("pics"), "--max-gap=-1"},
      {dir.File("t.gpx"), dir.File("pics"), "--sub=2"},
      {dir.File("t.gpx"), dir.File("pics"), "--colour=red"},
  };
  for (const auto& args : refused) {
    EXPECT_EQ(RunJob(args), 1) << args.back();
    EXPECT_EQ(ReadBytes(dir.File("pics/a.jpg")), before) << args.back();
  }
  // A gap wider than the allowed one leaves the photo as it was.
  WriteBytes(dir.File("gap.gpx"), Gpx("<trk><trkseg>" + Point(1, 1, "2024-05-01T00:00:00Z") +
                                      Point(2, 2, "2024-05-01T00:10:00Z") + "</trkseg></trk>"));
  // The points are 600 s apart and the photo lies 150 s in, so it is the default gap limit that
  // turns it away.
  EXPECT_EQ(RunJob({dir.File("gap.gpx"), dir.File("pics")}), 1);
  EXPECT_EQ(ReadBytes(dir.File("pics/a.jpg")), before);
  // A limit equal to the gap is enough; the bound is inclusive.
  EXPECT_EQ(RunJob({dir.File("gap.gpx"), dir.File("pics"), "--max-gap=600"}), 0);
  EXPECT_NE(ReadBytes(dir.File("pics/a.jpg")), before);
}

namespace {
// The job's workers flush at once.
std::atomic<int> g_nGeoFileFlushes{0}, g_nGeoFolderFlushes{0};
// Stands in for the real flush and reports success. A folder is recognised by its trailing slash,
// so the path must not be empty. The counters are atomic because several workers may call this at
// the same time.
bool CountGeoFlush(const std::string& strPath) {
  ++(strPath.back() == '/' ? g_nGeoFolderFlushes : g_nGeoFileFlushes);
  return true;
}
}  // namespace

// Each placed photo is flushed before its rename, its folder once per batch of renames.
TEST(GeotagJob, FlushesTheFolderOncePerBatch) {
  CTempDir dir;
  WriteBytes(dir.File("track.gpx"), Gpx("<trk><trkseg>" + Point(35, 139, "2024-05-01T00:04:00Z") +
                                        Point(35.01, 139.01, "2024-05-01T00:06:00Z") + "</trkseg></trk>"));
  fs::create_directories(dir.File("pics"));
  constexpr int kPhotos = 12;
  for (int i = 0; i < kPhotos; ++i)
    WriteBytes(dir.File("pics/p" + std::to_string(i) + ".jpg"), GeoPhoto("2024:05:01 09:05:00", false));
  // The counters are globals and keep their values between runs, so they are cleared before the
  // hook is set.
  g_nGeoFileFlushes = g_nGeoFolderFlushes = 0;
  SetFlushHook(CountGeoFlush);
  const int nStatus = RunJob({dir.File("track.gpx"), dir.File("pics"), "--sub=0"});
  // The hook is process-wide and is removed before the checks, so later tests flush for real.
  SetFlushHook(nullptr);
  EXPECT_EQ(nStatus, 0);
  EXPECT_EQ(g_nGeoFileFlushes, kPhotos);
  EXPECT_GE(g_nGeoFolderFlushes, 1);
  // A flush after every rename would give 12; fewer than 6 shows that renames share one.
  EXPECT_LT(g_nGeoFolderFlushes, kPhotos / 2);
}

// The run is a folder job of its own: after a one-file save (which lists no folder) it
// still removes a killed writer's leftover from the folders it writes into.
TEST(GeotagJob, RemovesLeftoversOfItsFolder) {
  CTempDir dir;
  WriteBytes(dir.File("track.gpx"), Gpx("<trk><trkseg>" + Point(35, 139, "2024-05-01T00:04:00Z") +
                                        Point(35.01, 139.01, "2024-05-01T00:06:00Z") + "</trkseg></trk>"));
  fs::create_directories(dir.File("pics"));
  WriteBytes(dir.File("pics/p.jpg"), GeoPhoto("2024:05:01 09:05:00", false));
  WriteBytes(dir.File("pics/.tagmira-l0123456789ab"), "a killed writer's photo");
  // Puts the process in the state a one-file save leaves. If the job did not start a write job of
  // its own, it would inherit that state and the leftover would stay.
  StartWriteJob(WriteJobKind::kOneFile);
  EXPECT_EQ(RunJob({dir.File("track.gpx"), dir.File("pics"), "--sub=0"}), 0);
  EXPECT_FALSE(fs::exists(dir.File("pics/.tagmira-l0123456789ab")));
  EXPECT_TRUE(fs::exists(dir.File("pics/p.jpg")));
}
