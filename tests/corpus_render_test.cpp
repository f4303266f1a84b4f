// Real camera files through the Exif, GPS and Interoperability rows: shooting values
// checked by hand against an independent reader, map positions, and the text report's
// tag names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/exif.h"
#include "platform/codepage.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// The flash tests compare whole strings, so a change of wording, comma or order in the rendered
// text has to be made here too. Rows whose flash state fits none of these four constants spell
// their sentence out in the table.
constexpr const char* kFlashAutoOff = "ストロボ発光せず、ストロボのリターン検出機能なし、自動発光モード、ストロボ機能有り、赤目軽減無し又は不明";
constexpr const char* kFlashForcedOn = "ストロボ発光、ストロボのリターン検出機能なし、強制発光モード、ストロボ機能有り、赤目軽減無し又は不明";
constexpr const char* kFlashForcedOff = "ストロボ発光せず、ストロボのリターン検出機能なし、強制非発光モード、ストロボ機能有り、赤目軽減無し又は不明";
constexpr const char* kFlashNone = "ストロボ発光せず、ストロボのリターン検出機能なし、モード不明、ストロボ機能有り、赤目軽減無し又は不明";

// "" where the file has no such Exif IFD entry.
struct ShotValues {
  // Path below the corpus's jpg folder, with no directory part.
  const char* file;
  const char* exposure;
  const char* fnumber;
  const char* iso;
  const char* flash;
  const char* focal;
  const char* original;
};

// The texts must match exactly, down to their format: fractions stay unreduced, as in "10/2187 秒"
// and "148/8160 秒", the F number keeps one decimal even when it is zero ("F10.0"), and the focal
// length drops trailing zeros ("135 mm", "15.44 mm").
const ShotValues kShots[] = {
    {"Canon_40D.jpg", "1/160 秒", "F7.1", "ISO-100", kFlashForcedOn, "135 mm", "2008:05:30 15:56:01"},
    {"Canon_DIGITAL_IXUS_400.jpg", "1/200 秒", "F10.0", "", kFlashAutoOff, "15.44 mm", "2004:08:27 13:52:55"},
    {"Canon_PowerShot_S40.jpg", "1/500 秒", "F4.9", "", kFlashAutoOff, "21.31 mm", "2003:12:14 12:01:44"},
    {"Fujifilm_FinePix6900ZOOM.jpg", "", "F4.0", "ISO-100", kFlashNone, "21.8 mm", "2001:02:19 06:40:05"},
    {"Fujifilm_FinePix_E500.jpg", "1/80 秒", "F2.9", "ISO-100", kFlashForcedOff, "4.7 mm", "2006:08:17 09:24:48"},
    {"Kodak_CX7530.jpg", "1/250 秒", "F4.6", "", kFlashAutoOff, "16.8 mm", "2005:08:13 09:47:23"},
    {"Konica_Minolta_DiMAGE_Z3.jpg", "1/40 秒", "F2.8", "ISO-200",
     "ストロボ発光、ストロボのリターン検出、強制発光モード、ストロボ機能有り、赤目軽減無し又は不明", "5.86 mm", "2005:03:10 15:10:48"},
    {"Nikon_COOLPIX_P1.jpg", "10/2187 秒", "F6.0", "ISO-50", kFlashAutoOff, "7.5 mm", "2008:03:07 09:55:46"},
    {"Nikon_D70.jpg", "1/200 秒", "F9.0", "ISO-200", kFlashNone, "100 mm", "2008:03:15 09:52:01"},
    {"Olympus_C8080WZ.jpg", "1/160 秒", "F2.8", "ISO-50", kFlashForcedOn, "15.8 mm", "2006:10:22 15:44:29"},
    {"Panasonic_DMC-FZ30.jpg", "1/30 秒", "F3.2", "ISO-100", kFlashForcedOn, "14.1 mm", "2008:07:16 11:33:20"},
    {"Pentax_K10D.jpg", "1/180 秒", "F11.0", "ISO-200", kFlashForcedOff, "90 mm", "2008:05:04 16:47:24"},
    {"Reconyx_HC500_Hyperfire.jpg", "148/8160 秒", "", "ISO-100", "", "", ""},
    {"Ricoh_Caplio_RR330.jpg", "1/33 秒", "F2.9", "ISO-100", kFlashForcedOff, "", "2004:08:31 19:52:58"},
    {"Samsung_Digimax_i50_MP3.jpg", "1/6 秒", "F3.5", "ISO-150", kFlashForcedOff, "6.6 mm", "2006:08:15 17:50:57"},
    {"Sony_HDR-HC3.jpg", "1/60 秒", "F4.0", "", kFlashForcedOn, "5.1 mm", "2007:06:15 04:42:32"},
    {"WWL_(Polaroid)_ION230.jpg", "10/333 秒", "F2.8", "ISO-100", kFlashNone, "8.4 mm", "2026:11:24 14:41:16"},
    {"long_description.jpg", "", "", "", "ストロボ発光、ストロボのリターン検出機能なし、強制非発光モード、ストロボ機能無し、赤目軽減有り", "", ""},
};

// Decimal position from the same rationals, worked out by an independent reader.
struct Position {
  const char* file;
  // Decimal degrees. All the photos below lie at about 43.46 and 11.88, both positive.
  double lat, lon;
};

const Position kPositions[] = {
    {"DSCN0010.jpg", 43.4674483333333, 11.8851266666639}, {"DSCN0012.jpg", 43.4671566666639, 11.8853949999972},
    {"DSCN0021.jpg", 43.4670816666639, 11.8845383333306}, {"DSCN0025.jpg", 43.468365, 11.8816349999722},
    {"DSCN0027.jpg", 43.4684416666667, 11.881515},        {"DSCN0029.jpg", 43.4682433333306, 11.8801716666389},
    {"DSCN0038.jpg", 43.4672549999972, 11.8792133333333}, {"DSCN0040.jpg", 43.4660116666389, 11.8791116666389},
    {"DSCN0042.jpg", 43.464455, 11.8814783333333},
};

// Renders every entry, as the list fill and the reports do.
void RenderAll(CMyExif& exif) {
  // Overwritten by every call and then dropped: the caller has no use for the texts, only for
  // having had each entry rendered.
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < exif.GetEntryCount(i); ++k) exif.GetTagText(i, k, texts);
}

// The ids that carry a name of their own: the shared table (0th/1st, Exif and
// Interoperability rows) and GPS 0..31.
std::set<int> SharedIds() {
  // A new name in the program's table needs its id here as well, or the report test will expect
  // "不明" for it. The id count asserted there has to follow.
  const int kIds[] = {
      // 0th and 1st IFDs
      0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x010E, 0x010F, 0x0110, 0x0111, 0x0112, 0x0115, 0x0116, 0x0117,
      0x011A, 0x011B, 0x011C, 0x0128, 0x012D, 0x0131, 0x0132, 0x013B, 0x013E, 0x013F, 0x0201, 0x0202, 0x0211,
      0x0212, 0x0213, 0x0214, 0x8298, 0x8769, 0x8825, 0x9C9B, 0x9C9C, 0x9C9D, 0x9C9E, 0x9C9F,
      // Exif IFD
      0x829A, 0x829D, 0x8822, 0x8824, 0x8827, 0x8828, 0x8830, 0x8831, 0x8832, 0x8833, 0x8834, 0x8835, 0x9000,
      0x9003, 0x9004, 0x9101, 0x9102, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206, 0x9207, 0x9208, 0x9209,
      0x920A, 0x9214, 0x927C, 0x9286, 0x9290, 0x9291, 0x9292, 0xA000, 0xA001, 0xA002, 0xA003, 0xA004, 0xA005,
      0xA20B, 0xA20C, 0xA20E, 0xA20F, 0xA210, 0xA214, 0xA215, 0xA217, 0xA300, 0xA301, 0xA302, 0xA401, 0xA402,
      0xA403, 0xA404, 0xA405, 0xA406, 0xA407, 0xA408, 0xA409, 0xA40A, 0xA40B, 0xA40C, 0xA420, 0xA430, 0xA431,
      0xA432, 0xA433, 0xA434, 0xA435, 0xA500,
      // Exif 2.31 to 3.0
      0x9010, 0x9011, 0x9012, 0x9400, 0x9401, 0x9402, 0x9403, 0x9404, 0x9405, 0xA436, 0xA437, 0xA438, 0xA439,
      0xA43A, 0xA43B, 0xA43C, 0xA460, 0xA461, 0xA462,
      // Interoperability IFD
      0x0001, 0x0002, 0x1001, 0x1002,
  };
  // The set would swallow an id listed twice; the size check in the report test is what brings
  // that to light. GPS ids are not in it, as they are tested by range.
  return std::set<int>(std::begin(kIds), std::end(kIds));
}

}  // namespace

// A file that does not load ends the test at once, while a wrong value is reported and the
// remaining values and files are still checked.
TEST(CorpusRender, ShootingValuesOfTheCameraPhotos) {
  SKIP_WITHOUT_CORPUS();
  for (const ShotValues& s : kShots) {
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(CorpusDir() + "/jpg/" + s.file), ExifLoad::kLoaded) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x829A), s.exposure) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x829D), s.fnumber) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x8827), s.iso) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x9209), s.flash) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x920A), s.focal) << s.file;
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x9003), s.original) << s.file;
  }
}

TEST(CorpusRender, MapPositionOfTheGpsPhotos) {
  SKIP_WITHOUT_CORPUS();
  for (const Position& p : kPositions) {
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(CorpusDir() + "/jpg/gps/" + p.file), ExifLoad::kLoaded) << p.file;
    // Rendered first, so the position is asked for in the state the list fill and the reports
    // leave behind.
    RenderAll(exif);
    std::string pos = exif.GetMapPosition();
    size_t comma = pos.find(',');
    // Must stop here when there is no comma: npos + 1 wraps to 0, and the longitude would be
    // parsed from the start of the string.
    ASSERT_NE(comma, std::string::npos) << p.file;
    // Nine characters hold only for a positive latitude with two digits before the point, which
    // every row of the table has.
    ASSERT_EQ(exif.m_strLatitude.size(), 9u) << pos;  // "43.467447": six decimals
    // The tolerance leaves room for the six-decimal text: "43.467447" against 43.4674483 differs
    // by about 0.0000013, well inside 0.00001.
    EXPECT_NEAR(std::stod(pos.substr(0, comma)), p.lat, 0.00001) << p.file << " " << pos;
    EXPECT_NEAR(std::stod(pos.substr(comma + 1)), p.lon, 0.00001) << p.file << " " << pos;
  }
}

// The -ot report of every corpus photo names every listed id in Japanese and shows
// "不明" only for ids no table lists.
TEST(CorpusRender, TextReportNamesEveryListedTag) {
  SKIP_WITHOUT_CORPUS();
  const std::set<int> shared = SharedIds();
  ASSERT_EQ(shared.size(), 130u);
  CTempDir dir;
  int nChecked = 0;
  for (const std::string& src : CorpusFiles("/jpg")) {
    // Working on a copy keeps the report, which is written beside the photo, out of the corpus.
    // Only the file name is kept, so a later source of the same name replaces the earlier copy.
    std::string target = dir.File(fs::path(src).filename().string());
    fs::copy_file(src, target, fs::copy_options::overwrite_existing);
    // The command goes through the shell; the quotes are needed for corpus names with parentheses.
    std::string cmd = std::string(TAGMIRA_BIN_DIR) + "/tagmira -ot '" + target + "'";
    ASSERT_EQ(system(cmd.c_str()), 0) << src;
    // Cuts exactly four characters, so it relies on a three-letter extension: "a.jpg" gives
    // "a.txt".
    std::string txt = target.substr(0, target.size() - 4) + ".txt";
    std::string report = FromCodePage(ReadBytes(txt));
    ASSERT_FALSE(report.empty()) << src;

    std::istringstream in(report);
    std::string line;
    // Stays -1 until the first IFD heading, so tag-like lines above it are skipped.
    int nIfd = -1;
    while (std::getline(in, line)) {
      // getline splits at the line feed only; a carriage return left in place would become part of
      // a name that ends its line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The two IFDs can share one value because both take their names from the same table.
      if (line.starts_with("0th IFD : ") || line.starts_with("1st IFD : ")) nIfd = kIfd0;
      else if (line.starts_with("Exif IFD : ")) nIfd = kIfdExif;
      else if (line.starts_with("互換性IFD : ")) nIfd = kIfdInterop;
      else if (line.starts_with("GPS IFD : ")) nIfd = kIfdGps;
      if (!line.starts_with("0x") || line.size() < 10 || nIfd < 0) continue;
      // The four hex digits after "0x": "829A" gives 33434.
      int id = std::stoi(line.substr(2, 4), nullptr, 16);
      // The name lies between the first and second " : ", or runs to the end of the line when
      // there is no second one.
      size_t b = line.find(" : ") + 3, e = line.find(" : ", b);
      std::string name = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
      // The directory decides, as the same number means different tags: 0x0001 exists both in the
      // GPS and in the Interoperability IFD.
      bool bListed = nIfd == kIfdGps ? id <= 31 : shared.count(id) > 0;
      if (bListed) {
        EXPECT_NE(name, "不明") << src << ": " << line;
        // One byte outside ASCII is taken as proof of a Japanese name. Without the cast, a signed
        // char such as 0xE4 would be -28 and never reach 0x80.
        EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << src << ": " << line;
      } else {
        EXPECT_EQ(name, "不明") << src << ": " << line;
      }
      if (nIfd != kIfd0) ++nChecked;
    }
  }
  // Guards against an empty pass: if the headings changed their wording, nIfd would stay -1, every
  // line would be skipped and no check above would fail.
  EXPECT_GT(nChecked, 500);
}
