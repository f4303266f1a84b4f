// The summary output without its window: the tag catalogue, the ticked rows and their
// stored form, the CSV made from a folder, the safe write and the settings.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <set>

#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "platform/str_format.h"
#include "summary/summary_csv.h"
#include "summary/summary_settings.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

CCatalogueTicks Ticks(std::initializer_list<int> rows) {
  CCatalogueTicks t{};
  for (int r : rows) t[r] = true;
  return t;
}

std::vector<int> TickedRows(const CCatalogueTicks& t) {
  std::vector<int> rows;
  for (int i = 0; i < kCatalogueRowCount; ++i)
    if (t[i]) rows.push_back(i);
  return rows;
}

}  // namespace

TEST(TagCatalogue, RowKindsIfdsAndTagIds) {
  const auto rows = CatalogueRows();
  ASSERT_EQ(rows.size(), 183u);
  std::set<int> headings;
  for (int i = 0; i < kCatalogueRowCount; ++i) {
    if (IsCatalogueHeading(i)) headings.insert(i);
    if (GetCatalogueKind(i) != CatalogueKind::kTag) continue;
    // Tag rows: "0x" and four hex digits, and the text reads back as the id.
    const std::string id = rows[i].pszId;
    ASSERT_EQ(id.size(), 6u) << i;
    EXPECT_EQ(id.substr(0, 2), "0x") << i;
    EXPECT_EQ(StrFormat(id.substr(2, 2) == "9c" ? "0x%04x" : "0x%04X", GetCatalogueTagId(i)), id) << i;
  }
  EXPECT_EQ(headings, (std::set<int>{0, 6, 31, 102, 125, 130, 163}));
  for (int h : headings) EXPECT_STREQ(rows[h].pszId, "") << h;

  struct Case {
    int nRow;
    CatalogueKind kind;
    int nIfd;
    uint16_t wTag;
    const char* pszName;
  };
  const Case cases[] = {
      {1, CatalogueKind::kFileInfo, -1, 0, "ファイル名"},
      {5, CatalogueKind::kFileInfo, -1, 0, "バイトオーダー"},
      {7, CatalogueKind::kTag, kIfd0, 0x010E, "画像タイトル"},
      {15, CatalogueKind::kTag, kIfd0, 0x0131, "使用ソフトウェア名"},
      {26, CatalogueKind::kTag, kIfd0, 0x9C9B, "タイトル"},
      {32, CatalogueKind::kTag, kIfdExif, 0x829A, "露出時間"},
      {36, CatalogueKind::kTag, kIfdExif, 0x8827, "撮影感度"},
      {63, CatalogueKind::kTag, kIfdExif, 0x9291, "DateTimeOriginalのサブテック"},
      {101, CatalogueKind::kTag, kIfdExif, 0xA500, "再生ガンマ"},
      {104, CatalogueKind::kTag, kIfd1, 0x010E, "画像タイトル"},
      {112, CatalogueKind::kTag, kIfd1, 0x0131, "ソフトウェア"},
      {126, CatalogueKind::kTag, kIfdInterop, 0x0001, "互換性識別子"},
      {132, CatalogueKind::kTag, kIfdGps, 0x0001, "北緯(N)or南緯(S)"},
      {162, CatalogueKind::kTag, kIfdGps, 0x001F, "水平方向測位誤差"},
      {164, CatalogueKind::kTag, kIfdExif, 0x9010, "ファイル変更日時のオフセット"},
      {182, CatalogueKind::kTag, kIfdExif, 0xA462, "合成画像の元画像の露出時間"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCatalogueKind(c.nRow), c.kind) << c.nRow;
    EXPECT_EQ(GetCatalogueIfd(c.nRow), c.nIfd) << c.nRow;
    if (c.kind == CatalogueKind::kTag) {
      EXPECT_EQ(GetCatalogueTagId(c.nRow), c.wTag) << c.nRow;
    }
    EXPECT_STREQ(rows[c.nRow].pszName, c.pszName) << c.nRow;
  }
  // Within one section no tag id is listed twice.
  std::set<std::pair<int, uint16_t>> seen;
  for (int i = 0; i < kCatalogueRowCount; ++i) {
    if (GetCatalogueKind(i) == CatalogueKind::kTag) {
      EXPECT_TRUE(seen.insert({GetCatalogueIfd(i), GetCatalogueTagId(i)}).second) << i;
    }
  }

  const auto defaults = DefaultCatalogueRows();
  EXPECT_EQ(defaults.size(), 28u);
  for (int r : defaults) EXPECT_FALSE(IsCatalogueHeading(r)) << r;
  EXPECT_EQ(TickedRows(DefaultTicks()), std::vector<int>(defaults.begin(), defaults.end()));
}

TEST(CatalogueTicks, SectionsStoredFormAndRowLists) {
  // The "Exif IFD" heading ticks rows 32..101, nothing else; unticking clears them.
  CCatalogueTicks t{};
  TickSection(t, 31, true);
  std::vector<int> exif;
  for (int i = 32; i <= 101; ++i) exif.push_back(i);
  EXPECT_EQ(TickedRows(t), exif);
  t[1] = true;
  TickSection(t, 31, false);
  EXPECT_EQ(TickedRows(t), std::vector<int>{1});
  TickSection(t, 130, true);  // the last section runs to the end
  EXPECT_EQ(TickedRows(t).back(), 162);
  EXPECT_EQ(TickedRows(t).size(), 1u + 32u);

  // 4 little-endian bytes per ticked row, headings left out.
  const std::vector<uint8_t> bytes = EncodeTicks(Ticks({0, 1, 31, 132, 162}));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 132, 0, 0, 0, 162, 0, 0, 0}));
  CCatalogueTicks back = DefaultTicks();
  ASSERT_TRUE(DecodeTicks(bytes, back));
  EXPECT_EQ(TickedRows(back), (std::vector<int>{1, 132, 162}));
  // Indexes beyond the list and a cut-off last index do nothing; no bytes: defaults stay.
  back = DefaultTicks();
  ASSERT_TRUE(DecodeTicks({7, 0, 0, 0, 183, 0, 0, 0, 0, 1, 0, 0, 9, 0}, back));
  EXPECT_EQ(TickedRows(back), std::vector<int>{7});
  back = DefaultTicks();
  EXPECT_FALSE(DecodeTicks({}, back));
  EXPECT_EQ(back, DefaultTicks());

  struct ListCase {
    const char* pszList;
    bool bOk;
    std::vector<int> rows;
  };
  const ListCase lists[] = {
      {"1,2,7", true, {1, 2, 7}}, {"104,7", true, {7, 104}}, {"0,6,31", true, {}}, {"162", true, {162}},
      {"183", false, {}},         {"163,164", true, {164}},  {"1,,2", false, {}},       {"", false, {}},       {"1,", false, {}},
      {"-1", false, {}},          {"0x10", false, {}},       {" 1", false, {}},     {"0007", false, {}},
  };
  for (const ListCase& c : lists) {
    CCatalogueTicks parsed = DefaultTicks();
    EXPECT_EQ(ParseRowList(c.pszList, parsed), c.bOk) << c.pszList;
    EXPECT_EQ(TickedRows(parsed), c.bOk ? c.rows : TickedRows(DefaultTicks())) << c.pszList;
  }
}

class CSummaryCsvTest : public testing::Test {
 protected:
  CTempDir m_dir;
  std::string P(const std::string& name) const { return m_dir.File(name); }
  static std::string Photo(const std::string& strTitle, bool bBig = false) {
    CExifBuilder b(bBig);
    b.Ifd(kIfd0).Ascii(0x010E, strTitle).Ascii(0x010F, "Maker");
    b.Ifd(kIfd1).Short(0x0103, 6);
    return MakeJpeg(b.Block());
  }
  std::string Csv(const CCatalogueTicks& ticks, bool bSub) {
    std::vector<std::string> files;
    EXPECT_TRUE(CollectSummaryFiles(m_dir.Path(), bSub, files));
    return FromCodePage(MakeSummaryCsv(CSummaryColumns(ticks), files));
  }
};

TEST_F(CSummaryCsvTest, CollectsJpegNamesSortedWithAndWithoutSubfolders) {
  std::filesystem::create_directories(P("sub/deeper"));
  for (const char* name : {"b.jpg", "a.JPEG", "Z.jpeg", "x.jpe", "y.jpgx", "jpg", "sub/c.Jpg", "sub/deeper/d.jpg"})
    WriteBytes(P(name), Photo(name));
  WriteBytes(P("n.jpg"), MakeJpegWithoutExif());
  WriteBytes(P("t.jpg"), "not a photo at all");
  std::filesystem::create_directories(P("f.jpg/inner"));
  WriteBytes(P("f.jpg/inner/e.jpg"), Photo("e"));

  std::vector<std::string> files;
  ASSERT_TRUE(CollectSummaryFiles(m_dir.Path() + "//", false, files));
  EXPECT_EQ(files, (std::vector<std::string>{P("Z.jpeg"), P("a.JPEG"), P("b.jpg"), P("n.jpg"), P("t.jpg")}));
  ASSERT_TRUE(CollectSummaryFiles(m_dir.Path(), true, files));
  EXPECT_EQ(files, (std::vector<std::string>{P("Z.jpeg"), P("a.JPEG"), P("b.jpg"), P("f.jpg/inner/e.jpg"), P("n.jpg"),
                                             P("sub/c.Jpg"), P("sub/deeper/d.jpg"), P("t.jpg")}));
  EXPECT_FALSE(CollectSummaryFiles(P("missing"), true, files));
  EXPECT_TRUE(files.empty());

  // Only the file name ticked: its trailing comma stays; no line for the JPEG without
  // Exif data or the file that is no JPEG.
  EXPECT_EQ(Csv(Ticks({1}), false), "\"-\"\r\n\"ファイル名\"\r\n\"Z.jpeg\",\r\n\"a.JPEG\",\r\n\"b.jpg\",\r\n");
  EXPECT_EQ(Csv(Ticks({1}), true),
            "\"-\"\r\n\"ファイル名\"\r\n\"Z.jpeg\",\r\n\"a.JPEG\",\r\n\"b.jpg\",\r\n\"e.jpg\",\r\n\"c.Jpg\",\r\n\"d.jpg\",\r\n");
}

namespace {
int g_nPolls = 0;
void AbortOnThirdPoll() {
  if (++g_nPolls == 3) SetAbort(true);
}
}  // namespace

// A cancel during the collection keeps the photos found until then.
TEST_F(CSummaryCsvTest, CancelledCollectionKeepsWhatItFound) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) WriteBytes(P(name), Photo(name));
  SetPumpHook(&AbortOnThirdPoll);
  std::vector<std::string> files;
  EXPECT_TRUE(CollectSummaryFiles(m_dir.Path(), false, files));
  SetPumpHook(nullptr);
  const bool bAbortLeft = IsAbortSet();
  SetAbort(false);
  EXPECT_TRUE(bAbortLeft);  // the run's owner clears it
  // The two entries the walk saw before the third poll ("." and ".." among them, in
  // the order the file system gives).
  std::vector<std::string> seen;
  DIR* d = opendir(m_dir.Path().c_str());
  ASSERT_NE(d, nullptr);
  for (dirent* e; seen.size() < 2 && (e = readdir(d));) seen.push_back(e->d_name);
  closedir(d);
  std::vector<std::string> expected;
  for (const std::string& n : seen)
    if (n != "." && n != "..") expected.push_back(P(n));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

// The rows added after the GPS section are Exif IFD tags, and their columns come in
// row order after the GPS ones.
TEST_F(CSummaryCsvTest, AddedRowsReadTheExifIfdInRowOrder) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010E, "Title");
  b.Ifd(kIfdExif).Ascii(0x9011, "+09:00").Rational(0x920A, {{58, 10}});
  b.Ifd(kIfdGps).Rational(0x001F, {{35, 10}});
  WriteBytes(P("a.jpg"), MakeJpeg(b.Block()));
  EXPECT_EQ(Csv(Ticks({165, 7, 162, 58}), false),
            "\"0x010E\",\"0x920A\",\"0x001F\",\"0x9011\"\r\n"
            "\"画像タイトル\",\"レンズ焦点距離\",\"水平方向測位誤差\",\"原画像データの生成日時のオフセット\"\r\n"
            "\"Title\",\"5.8 mm\",\"3.5 メートル\",\"+09:00\"\r\n");
}

TEST_F(CSummaryCsvTest, LinesOfTheFileAndTagParts) {
  WriteBytes(P("a.jpg"), Photo("Sunset"));
  // The 1st IFD of b.jpg has a title too, its 0th IFD none.
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  b.Ifd(kIfd1).Ascii(0x010E, "Thumb");
  WriteBytes(P("b.jpg"), MakeJpeg(b.Block()));

  // The same tag in two IFDs; a missing one is "-" and the trailing comma goes.
  EXPECT_EQ(Csv(Ticks({7, 104}), false),
            "\"0x010E\",\"0x010E\"\r\n\"画像タイトル\",\"画像タイトル\"\r\n"
            "\"Sunset\",-\r\n-,\"Thumb\"\r\n");
  // Headings ticked write nothing; a tag absent everywhere leaves "-" behind the comma
  // of the file part, and the byte order is unquoted.
  EXPECT_EQ(Csv(Ticks({0, 5, 6, 60}), false),
            "\"-\",\"0x927C\"\r\n\"バイトオーダー\",\"メーカーノート\"\r\n"
            "リトルエンディアン,-\r\nビッグエンディアン,-\r\n");

  // Size and the two file times as the file-information texts give them.
  CFileStatus st;
  ASSERT_TRUE(GetFileStatus(P("a.jpg"), st));
  const std::string strLine = "\"a.jpg\",\"" + FormatFileSize(st.m_size) + "\",\"" + FormatFileTime(st.m_ctime) +
                              "\",\"" + FormatFileTime(st.m_mtime) + "\",リトルエンディアン,\"Maker\"\r\n";
  const std::string csv = Csv(Ticks({1, 2, 3, 4, 5, 8}), false);
  EXPECT_EQ(csv.substr(csv.find("\r\n\"a.jpg\"") + 2, strLine.size()), strLine);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "\"-\",\"-\",\"-\",\"-\",\"-\",\"0x010F\"");
  // The size alone takes another way to the file's status.
  const std::string strSize = "\"-\"\r\n\"ファイルサイズ\"\r\n\"" + FormatFileSize(st.m_size) + "\",\r\n";
  EXPECT_EQ(Csv(Ticks({2}), false).substr(0, strSize.size()), strSize);

  // No row at all: two empty heading lines and an empty line per photo.
  EXPECT_EQ(Csv(CCatalogueTicks{}, false), "\r\n\r\n\r\n\r\n");
}

TEST_F(CSummaryCsvTest, QuotesInsideValuesAreDoubledAndLineBreaksStayQuoted) {
  WriteBytes(P("say \"hi\".jpg"), Photo("He said \"no\"\r\nthen left"));
  EXPECT_EQ(Csv(Ticks({1, 7}), false),
            "\"-\",\"0x010E\"\r\n\"ファイル名\",\"画像タイトル\"\r\n"
            "\"say \"\"hi\"\".jpg\",\"He said \"\"no\"\"\r\nthen left\"\r\n");
}

TEST_F(CSummaryCsvTest, WrittenInTheCodePageAndReadOnlyThePhotosNeed) {
  WriteBytes(P("a.jpg"), Photo(ToCodePage("夕焼け")));  // Exif text is in the code page too
  std::vector<std::string> files{P("a.jpg")};
  const std::string bytes = MakeSummaryCsv(CSummaryColumns(Ticks({7})), files);
  EXPECT_EQ(bytes, ToCodePage("\"0x010E\"\r\n\"画像タイトル\"\r\n\"夕焼け\"\r\n"));
  EXPECT_EQ(bytes.find("夕焼け"), std::string::npos);  // not left in UTF-8

  // A photo whose picture data is unreadable still gives its line: the Exif segment
  // is all that is read.
  std::string big = Photo("Big");
  big.insert(big.size() - 2, std::string(4 << 20, '\x55'));
  WriteBytes(P("big.jpg"), big);
  ASSERT_EQ(truncate(P("big.jpg").c_str(), static_cast<off_t>(big.size() / 2)), 0);
  files = {P("big.jpg")};
  size_t nProgress = 0;
  EXPECT_EQ(FromCodePage(MakeSummaryCsv(CSummaryColumns(Ticks({7})), files, [&](size_t n) { nProgress = n; })),
            "\"0x010E\"\r\n\"画像タイトル\"\r\n\"Big\"\r\n");
  EXPECT_EQ(nProgress, 1u);
}

// A tree for the runs on several threads: photos in both byte orders, a photo without
// Exif data, files that do not load (text, a cut Exif block, a dangling link, a
// folder named like a photo, a locked file) and photos in subfolders.
class CSummaryThreadsTest : public CSummaryCsvTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(P("sub/deeper"));
    std::filesystem::create_directories(P("dir.jpg"));
    for (int i = 0; i < 14; ++i) {
      const std::string name = (i % 3 ? "p" : "sub/s") + std::to_string(i) + ".jpg";
      WriteBytes(P(name), Photo("Title " + std::to_string(i), i % 2 == 0));
    }
    WriteBytes(P("sub/deeper/d.jpg"), Photo("Deep"));
    WriteBytes(P("n.jpg"), MakeJpegWithoutExif());
    WriteBytes(P("t.jpg"), "not a photo at all");
    const std::string cut = Photo("Cut");
    WriteBytes(P("cut.jpg"), cut.substr(0, 40));
    ASSERT_EQ(symlink(P("gone.jpg").c_str(), P("dangling.jpg").c_str()), 0);
    WriteBytes(P("locked.jpg"), Photo("Locked"));
    if (getuid() != 0) chmod(P("locked.jpg").c_str(), 0);
  }
  void TearDown() override {
    chmod(P("locked.jpg").c_str(), 0644);
    SetAbort(false);
  }
  std::vector<std::string> Files(bool bSub) {
    std::vector<std::string> files;
    EXPECT_TRUE(CollectSummaryFiles(m_dir.Path(), bSub, files));
    return files;
  }
};

// Lines and progress come in the order of the files whatever the number of workers.
TEST_F(CSummaryThreadsTest, SameCsvAndProgressOnOneAndSeveralThreads) {
  const CCatalogueTicks tickSets[] = {DefaultTicks(), Ticks({1, 2, 3, 4, 5, 7, 8, 104})};
  for (const CCatalogueTicks& ticks : tickSets) {
    for (bool bSub : {false, true}) {
      const std::vector<std::string> files = Files(bSub);
      const CSummaryColumns columns(ticks);
      std::vector<size_t> oneProgress;
      const std::string one = MakeSummaryCsv(columns, files, [&](size_t n) { oneProgress.push_back(n); }, 1);
      // Each photo that loads gives a line: the two headings, the loadable photos of
      // the top folder (and of the subfolders).
      const size_t nLines = static_cast<size_t>(std::count(one.begin(), one.end(), '\n'));
      const size_t nPhotos = (bSub ? 15 : 9) + (getuid() == 0 ? 1 : 0);  // root reads the locked one
      EXPECT_EQ(nLines, 2 + nPhotos) << "sub " << bSub;
      EXPECT_EQ(oneProgress.size(), files.size());
      for (size_t nThreads : {2u, 4u, 7u}) {
        std::vector<size_t> manyProgress;
        const std::string many =
            MakeSummaryCsv(columns, files, [&](size_t n) { manyProgress.push_back(n); }, nThreads);
        EXPECT_TRUE(many == one) << "sub " << bSub << ", " << nThreads << " threads";
        EXPECT_EQ(manyProgress, oneProgress) << "sub " << bSub << ", " << nThreads << " threads";
      }
    }
  }
}

// A cancel keeps the lines of the photos finished before it, and only those, even with
// the following photos already loaded on the workers.
TEST_F(CSummaryThreadsTest, CancelStopsBetweenPhotos) {
  const std::vector<std::string> files = Files(true);
  const CSummaryColumns columns(Ticks({1, 7}));
  for (size_t nThreads : {1u, 4u}) {
    for (size_t nStopAt : {0u, 1u, 4u, 11u}) {
      SetAbort(nStopAt == 0);
      size_t nLast = 0;
      const std::string csv = MakeSummaryCsv(columns, files,
                                             [&](size_t n) {
                                               nLast = n;
                                               if (n == nStopAt) SetAbort(true);
                                             },
                                             nThreads);
      SetAbort(false);
      const std::vector<std::string> before(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(nStopAt));
      EXPECT_EQ(csv, MakeSummaryCsv(columns, before)) << nThreads << " threads, stop at " << nStopAt;
      EXPECT_EQ(nLast, nStopAt) << nThreads << " threads";
    }
  }
}

TEST(SummarySettings, HistoryAndTickedRowsRoundTrip) {
  CTempDir dir;
  CProfileGuard guard(dir.File("Tagmira.ini"));
  CSummarySettings s;
  s.Load();
  EXPECT_TRUE(s.m_bSubFolder);
  EXPECT_TRUE(s.m_history.Items().empty());
  EXPECT_EQ(s.m_ticks, DefaultTicks());

  // "カウント" 2 with only "アイテム0" stored: the second entry is the key's name.
  WriteSetting(setting::kSumCount, 2);
  WriteSettingItem(setting::kSumItem, 0, "/pics");
  s.Load();
  EXPECT_EQ(s.m_history.Items(), (std::vector<std::string>{"/pics", "アイテム1"}));
  // An edited count far beyond what the dialog stores reads ten entries, at once.
  WriteSetting(setting::kSumCount, 2000000000);
  s.Load();
  ASSERT_EQ(s.m_history.Items().size(), 10u);
  EXPECT_EQ(s.m_history.Items()[9], "アイテム9");

  // Eleven folders in turn keep the ten newest, newest first; duplicates stay.
  CFolderHistory added(setting::kSumCount, setting::kSumItem);
  for (int i = 0; i < 11; ++i) added.Add("/f" + std::to_string(i % 6));
  const std::vector<std::string> history = added.Items();
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "/f4");
  EXPECT_EQ(history[4], "/f0");
  EXPECT_EQ(history[5], "/f5");
  EXPECT_EQ(history.back(), "/f1");

  s.m_history = added;
  s.m_bSubFolder = false;
  s.m_ticks = Ticks({1, 7, 104, 162});
  s.Save();
  CSummarySettings back;
  back.Load();
  EXPECT_EQ(back.m_history.Items(), history);
  EXPECT_FALSE(back.m_bSubFolder);
  EXPECT_EQ(TickedRows(back.m_ticks), (std::vector<int>{1, 7, 104, 162}));
  EXPECT_EQ(GetProfileString("まとめ", "チェック", ""), "BAAAAAAAHAAAAAAAIGAAAAAACKAAAAAA");

  // Nothing ticked is stored as an empty value; it reads back as the default rows.
  back.m_ticks = CCatalogueTicks{};
  back.Save();
  EXPECT_EQ(GetProfileString("まとめ", "チェック", "absent"), "");
  back.Load();
  EXPECT_EQ(back.m_ticks, DefaultTicks());
}
