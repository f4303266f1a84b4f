// The main window's logic without a display: the shown photo's table, cell texts,
// menu prompts and ids, layout on resize and the stored window placement.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "engine/exif.h"
#include "mainwnd/editor_place.h"
#include "mainwnd/main_layout.h"
#include "mainwnd/main_menu.h"
#include "mainwnd/main_table.h"
#include "document/photo_document.h"
#include "platform/str_format.h"
#include "platform/picker_date.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// A document over the photo built from b, in dir.
void OpenBuilt(CPhotoDocument& doc, const CTempDir& dir, const CExifBuilder& b) {
  WriteBytes(dir.File("t.jpg"), MakeJpeg(b.Block()));
  ASSERT_TRUE(doc.Open(dir.File("t.jpg")).Ok());
}

}  // namespace

// Headings only for IFDs with entries, entry rows carry their IFD index, ids as 0x%04X.
TEST(MainTable, RowsOfEachIfd) {
  CTempDir dir;
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Canon").Short(0x0112, 6);
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\2\2\0\0", 4));
  CPhotoDocument doc;
  OpenBuilt(doc, dir, b);
  CReportTable t;
  ASSERT_TRUE(FillShownTable(t, doc));
  // 0th: heading, 0x010F, 0x0112, 0x8769, 0x8825; Exif: heading, 0x829A; GPS: heading, 0x0000.
  EXPECT_EQ(t.m_aRowKind, (std::vector<unsigned>{100, 0, 0, 0, 0, 100, 1, 100, 4}));
  EXPECT_EQ(t.m_aColText[0], (std::vector<std::string>{"0th IFD", "0x010F", "0x0112", "0x8769", "0x8825",
                                                        "Exif IFD", "0x829A", "GPS IFD", "0x0000"}));
  EXPECT_EQ(t.m_aColText[1][0], "4項目");
  EXPECT_EQ(t.m_aColText[2][0], "");
  EXPECT_EQ(t.m_aColText[1][1], "画像入力機器のメーカー名");
  EXPECT_EQ(t.m_aColText[2][1], "Canon");
  EXPECT_EQ(t.m_aColText[1][5], "1項目");
  // The orientation the window turns the picture by.
  EXPECT_EQ(doc.GetOrientation(), 6);
  // The table is the one a report of the file makes, the information block included.
  CReportTable want;
  ASSERT_TRUE(want.LoadTargetFile(true, dir.File("t.jpg")));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(t.m_aColText[c], want.m_aColText[c]);
  EXPECT_EQ(t.InfoBlock() + "\r\n", want.InfoBlock());
  EXPECT_EQ(ShownInfoBlock(doc), t.InfoBlock());
  EXPECT_EQ(t.m_strImagePath, dir.File("t.jpg"));
  EXPECT_EQ(t.m_info.attr, want.m_info.attr);
  EXPECT_EQ(t.m_info.attr[kAttrByteOrder], "ビッグエンディアン");

  // Another photo replaces every row; none leaves an empty table.
  CExifBuilder small;
  small.Ifd(kIfd0);
  for (int i = 0; i < 12; ++i) small.Short(static_cast<uint16_t>(0x0100 + i), 1);
  OpenBuilt(doc, dir, small);
  ASSERT_TRUE(FillShownTable(t, doc));
  ASSERT_EQ(t.GetRowCount(), 13u);
  EXPECT_EQ(t.m_aColText[1][0], "12項目");
  for (size_t i = 1; i < 13; ++i) EXPECT_EQ(t.m_aRowKind[i], 0u);
  for (auto& col : t.m_aColText) EXPECT_EQ(col.size(), 13u);
  doc.Close();
  ASSERT_TRUE(FillShownTable(t, doc));
  EXPECT_EQ(t.GetRowCount(), 0u);
  EXPECT_EQ(t.InfoBlock(), "");
  EXPECT_EQ(ShownInfoBlock(doc), "");
}

TEST(MainTable, MoreThan200RowsAreCutAndSaidSo) {
  CTempDir dir;
  CExifBuilder b;
  b.Ifd(kIfd0);
  for (int i = 0; i < 150; ++i) b.Short(static_cast<uint16_t>(0x1000 + i), 1);
  b.Ifd(kIfdExif);
  for (int i = 0; i < 48; ++i) b.Short(static_cast<uint16_t>(0x2000 + i), 1);
  // 0th: 1 + 151 (with the Exif pointer), Exif: 1 + 48 = 201 rows.
  CPhotoDocument doc;
  OpenBuilt(doc, dir, b);
  EXPECT_EQ(doc.Rows().size(), 201u);
  EXPECT_EQ(ShownRowCount(doc), 200u);
  CReportTable t;
  EXPECT_FALSE(FillShownTable(t, doc));
  EXPECT_EQ(t.GetRowCount(), 200u);
  EXPECT_EQ(t.m_aColText[0][199], "0x202E");
}

TEST(MainTable, CellTextIsCutToTheListBuffer) {
  struct Case {
    std::string text;
    size_t nBuffer;
    std::string want;
  };
  const std::string emoji = "\xF0\x9F\x93\xB7";  // one character, two UTF-16 units
  const Case cases[] = {
      {"abc", 4, "abc"},
      {"abcd", 4, "abc"},
      {"日本語", 3, "日本"},  // counted in characters, not bytes
      {"a" + emoji, 4, "a" + emoji},
      {"a" + emoji, 3, "a"},  // a pair is never split
      {"abc", 1, ""},
      {"abc", 0, ""},
  };
  for (const Case& t : cases) EXPECT_EQ(CutToBuffer(t.text, t.nBuffer), t.want) << t.text << " " << t.nBuffer;
  std::string longValue(300, 'x');
  EXPECT_EQ(CutToBuffer(longValue, kListTextBuffer).size(), kListTextBuffer - 1);
}

// A line break in a value is shown as one mark, so the value keeps to its row.
TEST(MainTable, LineBreaksShowAsAMark) {
  struct Case {
    const char* in;
    const char* shown;
  } cases[] = {
      {"one line", "one line"},
      {"first\r\nsecond", "first\u21B5second"},
      {"a\nb\rc", "a\u21B5b\u21B5c"},
      {"end\r\n", "end\u21B5"},
      {"\r\r\n\n", "\u21B5\u21B5\u21B5"},
      {"ig, \u2028Film", "ig, \u21B5Film"},  // a Windows comment's line separator
      {"a\u2029b\u0085c\vd\fe", "a\u21B5b\u21B5c\u21B5d\u21B5e"},
      {"22.\u2013. \u00E9", "22.\u2013. \u00E9"},  // other characters of those lead bytes
  };
  for (const Case& c : cases) EXPECT_EQ(ListCellText(c.in), c.shown) << c.in;
  // Still cut to the buffer: 259 units, the marks counting one each.
  std::string s;
  for (int i = 0; i < 300; ++i) s += "\r\n";
  std::string shown = ListCellText(s);
  EXPECT_EQ(shown.size(), 259u * 3);
}

// After a save under another name the information block names the new file.
TEST(MainTable, InfoBlockNamesTheSavedFile) {
  CTempDir dir;
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Canon");
  CPhotoDocument doc;
  OpenBuilt(doc, dir, b);
  const std::string path = dir.File("copy.jpg");
  ASSERT_TRUE(doc.SaveAs(path).Ok());
  const std::string info = ShownInfoBlock(doc);
  EXPECT_EQ(info.find(dir.File("t.jpg")), std::string::npos);
  const std::string size = FormatFileSize(std::filesystem::file_size(path));
  EXPECT_EQ(info.rfind("\r\nファイル名 : \t" + path + "\r\nファイルサイズ : \t" + size + " バイト", 0), 0u);
}

TEST(PickerDate, YearMonthDay) {
  EXPECT_EQ(FormatPickerDate({2008, 11, 1}), "2008/11/01");
  EXPECT_EQ(FormatPickerDate({1965, 2, 3}), "1965/02/03");
  struct Case {
    const char* text;
    bool bOk;
    CPickerDate date;
  } cases[] = {
      {"2008/11/01", true, {2008, 11, 1}}, {"2008/11/1", true, {2008, 11, 1}},
      {" 2008-02-29 ", true, {2008, 2, 29}}, {"2000.02.29", true, {2000, 2, 29}},
      {"1900/02/29", false, {}},           {"2008/13/01", false, {}},
      {"2008/04/31", false, {}},           {"11/01/2008", false, {}},
      {"2008/11-01", false, {}},           {"2008/11/01x", false, {}},
      {"", false, {}},                     {"2008/", false, {}},
  };
  for (const Case& c : cases) {
    CPickerDate d{1, 1, 1};
    EXPECT_EQ(ParsePickerDate(c.text, d), c.bOk) << c.text;
    if (c.bOk) EXPECT_EQ(d, c.date) << c.text;
    else EXPECT_EQ(d, (CPickerDate{1, 1, 1})) << c.text;
  }
}

// An editor taller than a row: the rows it covers are scrolled into view, and at the
// list's lower edge it moves up instead of being cut.
TEST(EditorPlace, RowsCoveredAndTop) {
  EXPECT_EQ(EditorLastRow(5, 19, 34, 50), 6);
  EXPECT_EQ(EditorLastRow(5, 19, 19, 50), 5);
  EXPECT_EQ(EditorLastRow(5, 19, 60, 50), 8);
  EXPECT_EQ(EditorLastRow(49, 19, 34, 50), 49);  // the last row
  EXPECT_EQ(EditorLastRow(5, 0, 34, 50), 5);
  EXPECT_EQ(EditorTop(100, 34, 25, 244), 100);
  EXPECT_EQ(EditorTop(216, 34, 25, 244), 210);
  EXPECT_EQ(EditorTop(30, 300, 25, 244), 25);  // taller than the list: from its top
}

TEST(MainMenu, PromptsAndIds) {
  EXPECT_EQ(MenuPromptText(kCmdFileOpen), "ファイルを開きます");
  EXPECT_EQ(MenuPromptText(kCmdExit), "ソフトを終了します");
  EXPECT_EQ(MenuPromptText(kCmdHelp), "コンパイル済みヘルプファイルを見ます");
  EXPECT_EQ(MenuPromptText(kCmdSelectAll), "レディ");  // no prompt string
  EXPECT_EQ(MenuPromptText(0), "レディ");

  // Every item of the menu bar reaches the toolkit with an id it accepts and comes back.
  int nItems = 0, nAboutItems = 0;
  for (int p = 0; p < kMainMenuBarCount; ++p)
    for (int i = 0; i < kMainMenuBar[p].nItems; ++i) {
      int nId = kMainMenuBar[p].pItems[i].nId;
      if (nId == kMenuSeparator) continue;
      ++nItems;
      if (nId == kCmdAbout || nId == kCmdSysAbout) ++nAboutItems;
      int nWx = ToToolkitId(nId);
      EXPECT_TRUE(nWx > 0 && nWx < 0x7FFF && (nWx < 4999 || nWx > 5999)) << nId;
      EXPECT_EQ(FromToolkitId(nWx), nId);
    }
  EXPECT_EQ(nItems, 17);  // the 16 items of the bar and the web-site item of the window menu
  EXPECT_EQ(nAboutItems, 1);
  EXPECT_EQ(FromToolkitId(1085), 1085);  // the exit button keeps its id

  for (int nId : {kCmdFileNew, kCmdFileSave, kCmdFileSaveAs, kCmdImageView, kCmdHistogram, kCmdDeleteExif})
    EXPECT_TRUE(NeedsLoadedFile(nId)) << nId;
  for (int nId : {kCmdFileOpen, kCmdExit, kCmdFileOutput, kCmdBatch, kCmdSummary, kCmdGeotag, kCmdFileList, kCmdHelp})
    EXPECT_FALSE(NeedsLoadedFile(nId)) << nId;
}

TEST(MainLayout, ResizeFollowsTheRightAndBottomEdges) {
  CMainLayout layout;
  layout.m_rcFrameBox = {12, 12, 560, 160};
  layout.m_rcPicture = {28, 34, 157, 122};
  layout.m_rcInfo = {203, 36, 355, 119};
  layout.m_rcList = {12, 187, 560, 318};
  const CMainLayout before = layout;

  struct Case {
    int cx, cy, nButton;
    int nBoxW, nInfoW, nListW, nListH;
  };
  const Case cases[] = {
      {800, 600, 28, 800 - 13 - 12, 800 - 26 - 203, 800 - 13 - 12, 600 - 28 - 9 - 187},
      {585, 520, 30, 560, 356, 560, 520 - 30 - 9 - 187},
      {100, 150, 28, 75, 0, 75, 0},  // never below zero
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.cx);
    layout.Resize(t.cx, t.cy, t.nButton);
    EXPECT_EQ(layout.m_rcFrameBox, (CLayoutRect{12, 12, t.nBoxW, 160}));  // keeps left, top and bottom
    EXPECT_EQ(layout.m_rcInfo, (CLayoutRect{203, 36, t.nInfoW, 119}));
    EXPECT_EQ(layout.m_rcList, (CLayoutRect{12, 187, t.nListW, t.nListH}));
    EXPECT_EQ(layout.m_rcPicture, before.m_rcPicture);  // the picture never moves
  }
}

TEST(WindowPlacement, FortyFourBytesRoundTrip) {
  CWindowPlacement wp;
  wp.nShowCmd = CWindowPlacement::kShowMaximized;
  wp.nLeft = -8, wp.nTop = 20, wp.nRight = 700, wp.nBottom = 620;
  std::vector<uint8_t> bytes = wp.Encode();
  ASSERT_EQ(bytes.size(), 44u);
  // length, flags, show command, then the points and the rectangle, little-endian.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)),
            (std::vector<uint8_t>{44, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 16)), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 32)), (std::vector<uint8_t>{0xF8, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 40, bytes.end())), (std::vector<uint8_t>{0x6C, 0x02, 0, 0}));

  // Through the settings file as 88 letters and back.
  CTempDir dir;
  const std::string strOldPath = GetProfilePath();
  SetProfilePath(dir.File("Tagmira.ini"));
  ASSERT_TRUE(WriteProfileBinary("ウインドウ", "WindowSize", bytes.data(), bytes.size()));
  EXPECT_EQ(GetProfileString("ウインドウ", "WindowSize", "").size(), 88u);
  std::vector<uint8_t> back;
  ASSERT_TRUE(GetProfileBinary("ウインドウ", "WindowSize", back));
  CWindowPlacement wp2;
  ASSERT_TRUE(wp2.Decode(back));
  EXPECT_EQ(wp2.nShowCmd, 3u);
  EXPECT_EQ(wp2.nLeft, -8);
  EXPECT_EQ(wp2.nTop, 20);
  EXPECT_EQ(wp2.nRight, 700);
  EXPECT_EQ(wp2.nBottom, 620);
  SetProfilePath(strOldPath);
}

TEST(WindowPlacement, OtherValuesAreIgnored) {
  CWindowPlacement good;
  good.nLeft = 10, good.nTop = 10, good.nRight = 610, good.nBottom = 570;
  std::vector<uint8_t> bytes = good.Encode();
  std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(bytes.begin(), bytes.begin() + 43),  // one byte short
      bytes,                                                    // one byte long (below)
      bytes,                                                    // length field not 44
      bytes,                                                    // right edge left of the left edge
  };
  bad[2].push_back(0);
  bad[3][0] = 40;
  bad[4][36] = 5, bad[4][37] = bad[4][38] = bad[4][39] = 0;
  for (size_t i = 0; i < bad.size(); ++i) {
    CWindowPlacement wp;
    wp.nLeft = 77;
    EXPECT_FALSE(wp.Decode(bad[i])) << i;
    EXPECT_EQ(wp.nLeft, 77) << i;
  }
  CWindowPlacement wp;
  EXPECT_TRUE(wp.Decode(bytes));
  EXPECT_EQ(wp.nRight, 610);
}
