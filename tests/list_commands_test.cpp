// The main window's pixel-free commands: copy text, map address, help page, the list's
// context-menu offers, and starting the desktop opener without a shell.
#include <gtest/gtest.h>

#include <future>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/settings.h"
#include "engine/exif.h"
#include "mainwnd/list_commands.h"
#include "platform/desktop_open.h"
#include "platform/paths.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// The empty value of the heading and the two spaces after "EOS 40D" are there for the trimming
// checks.
const std::vector<std::vector<std::string>> kRows = {
    {"0th IFD", "12項目", ""},
    {"0x010F", "画像入力機器のメーカー名", "Canon"},
    {"0x0110", "画像入力機器のモデル名", "EOS 40D  "},
    {"0x0131", "ソフトウェア", "GIMP"},
};

std::string Cell(int r, int c) { return kRows[r][c]; }

// Rows come out in table order whatever the order they are passed in, so {3, 1} gives row 1 and
// then row 3. Only the end of the whole text is trimmed: the heading loses its tab when it stands
// alone, but keeps it before the line break in {0, 2, 1}.
TEST(ListCommandsTest, CopyText) {
  struct Case {
    std::vector<int> rows;
    const char* text;
  } cases[] = {
      {{0}, "0th IFD\t12項目"},  // the heading's trailing tab is trimmed away
      {{3, 1}, "0x010F\t画像入力機器のメーカー名\tCanon\r\n0x0131\tソフトウェア\tGIMP"},
      {{2}, "0x0110\t画像入力機器のモデル名\tEOS 40D"},
      {{0, 2, 1}, "0th IFD\t12項目\t\r\n0x010F\t画像入力機器のメーカー名\tCanon\r\n0x0110\t画像入力機器のモデル名\tEOS 40D"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeCopyText(Cell, c.rows), c.text);
}

TEST(ListCommandsTest, MapAddress) {
  EXPECT_EQ(MakeMapUrl("https://www.example.org", "35.71333,139.77472"),
            "https://www.example.org/maps?q=35.71333,139.77472");
  // Whatever the position text holds stays inside the query value.
  EXPECT_EQ(MakeMapUrl("https://m.example", "-35.5,1&x=y #z"), "https://m.example/maps?q=-35.5,1%26x%3Dy%20%23z");
  // Each UTF-8 byte is escaped by itself, so this one character becomes three groups.
  EXPECT_EQ(EncodeQueryValue("度"), "%E5%BA%A6");

  CTempDir dir;
  // Nothing is stored in this profile yet, so the first check sees the default address.
  SetProfilePath(dir.File("Tagmira.ini"));
  EXPECT_EQ(GetMapBaseUrl(), kDefaultMapUrl);
  struct Case {
    const char* setting;
    const char* base;
  } cases[] = {
      {"https://maps.example.org/", "https://maps.example.org"},
      {"HTTP://maps.example.org:8080", "HTTP://maps.example.org:8080"},
      {"file:///etc/passwd", kDefaultMapUrl},
      {"javascript:alert(1)", kDefaultMapUrl},
      {"https://a b.example", kDefaultMapUrl},
      {"https:///nohost", kDefaultMapUrl},
      {"", kDefaultMapUrl},
  };
  // Only http and https addresses with a host and no space are taken, the scheme in either case.
  // The final slash goes because MakeMapUrl adds "/maps?q=" itself; other settings fall back to
  // the default.
  for (const Case& c : cases) {
    WriteProfileString("Main", "MapUrl", c.setting);
    EXPECT_EQ(GetMapBaseUrl(), c.base) << c.setting;
  }
  // The profile path outlives this test, so it must not go on pointing into the temporary folder.
  SetProfilePath("");
}

TEST(ListCommandsTest, HelpPageIsShippedBesideTheExecutable) {
  std::string path = GetHelpPagePath();
  EXPECT_EQ(std::filesystem::path(path).filename(), "help.html");
  // The tests live in the same folder as the program.
  EXPECT_TRUE(std::filesystem::exists(std::string(TAGMIRA_BIN_DIR) + "/help.html"));
  std::string html = ReadBytes(std::string(TAGMIRA_BIN_DIR) + "/help.html");
  EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_NE(html.find("上書き保存"), std::string::npos);
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
// function that returns one.
CMyExif Load(const std::string& file) {
  CMyExif exif;
  EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "x"), ExifLoad::kLoaded);
  return exif;
}

// Adding GPS is offered for a JPEG without a GPS directory, never for the TIFF here. The map needs
// only that directory: withGps holds a version tag and no position. Copy depends on the number of
// selected rows, the second argument.
TEST(ListCommandsTest, ListMenuOffers) {
  CExifBuilder noGps;
  noGps.Ifd(kIfd0).Ascii(0x010F, "Maker");
  CExifBuilder withGps = noGps;
  withGps.Ifd(kIfdGps).Raw(0x0000, kTypeByte, 4, std::string("\2\0\0\0", 4));

  CMyExif a = Load(MakeJpeg(noGps.Block()));
  ListMenuState st = GetListMenuState(a, 0);
  EXPECT_TRUE(st.bAddGps);
  EXPECT_FALSE(st.bShowMap);
  EXPECT_FALSE(st.bCopy);

  CMyExif b = Load(MakeJpeg(withGps.Block()));
  st = GetListMenuState(b, 2);
  EXPECT_FALSE(st.bAddGps);
  EXPECT_TRUE(st.bShowMap);
  EXPECT_TRUE(st.bCopy);

  CMyExif t = Load(MakeTiff(noGps.Block(), kMinTiffBlock));
  ASSERT_TRUE(t.IsTiff());
  EXPECT_FALSE(GetListMenuState(t, 1).bAddGps);
}

// RecordOpen stands in for the desktop opener and keeps its target here, so a test can tell
// whether it was called and with what.
std::string g_opened;
bool RecordOpen(const std::string& s) {
  g_opened = s;
  return true;
}

TEST(DesktopOpenTest, TargetIsOneArgumentWithoutAShell) {
  CTempDir dir;
  // A shell would split this at the spaces, run the substitution and stop at ";".
  std::string name = dir.File("a b;touch $(echo pwned)&'\".txt");
  ASSERT_TRUE(SpawnDetached({"touch", name}));
  // SpawnDetached does not wait for the program, so the file is polled for, up to 200 times 10 ms,
  // or two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(name); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(name));
  int n = 0;
  // Exactly one entry shows that the name was not split into several files at its spaces.
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++n;
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  // The exit status of the started program, from the thread that waited for it.
  std::promise<int> ended;
  // The callback runs on another thread; the promise carries the status back, and the wait below
  // is bounded so that a lost callback fails the test instead of hanging it.
  ASSERT_TRUE(SpawnDetached({"sh", "-c", "exit 4"}, [&ended](int nStatus) { ended.set_value(nStatus); }));
  std::future<int> status = ended.get_future();
  ASSERT_EQ(status.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(status.get(), 4);
  // A program that cannot be started is reported by the return value, as is an empty argument
  // list.
  EXPECT_FALSE(SpawnDetached({"/nonexistent/program"}));
  EXPECT_FALSE(SpawnDetached({}));

  SetDesktopOpenHook(RecordOpen);
  EXPECT_TRUE(OpenWithDesktop("https://www.example.org/maps?q=1,2"));
  EXPECT_EQ(g_opened, "https://www.example.org/maps?q=1,2");
  // Cleared so that the last check proves the hook was not reached: a target that starts with a
  // dash, which an opener could read as an option, and an empty one are both turned down first.
  g_opened.clear();
  EXPECT_FALSE(OpenWithDesktop("--help"));
  EXPECT_FALSE(OpenWithDesktop(""));
  EXPECT_EQ(g_opened, "");
  // The hook is global, so it is taken out again for the tests that follow.
  SetDesktopOpenHook(nullptr);
}

}  // namespace

namespace {

// The file chooser starts where the user's photos are.
TEST(ListCommandsTest, ChooserStartFolder) {
  // The first folder that exists wins: that of the shown file, then the pictures folder, then
  // home. "gone" and "nopics" are never created, which forces the step to the next choice.
  CTempDir dir;
  std::filesystem::create_directory(dir.File("shown"));
  std::filesystem::create_directory(dir.File("pics"));
  const std::string pics = dir.File("pics"), home = dir.Path();
  struct Case {
    std::string shown, pictures, start;
  } cases[] = {
      {dir.File("shown/a.jpg"), pics, dir.File("shown")},
      {"", pics, pics},
      {dir.File("gone/a.jpg"), pics, pics},  // the shown file's folder went away
      {"", dir.File("nopics"), home},
      {"", "", home},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooserStartFolder(FolderOfFile(c.shown), c.pictures, home), c.start) << c.shown;
  EXPECT_EQ(FolderOfFile("/a/b.jpg"), "/a");
  // The root keeps its slash, as an empty result stands for a name without a folder, like the one
  // below.
  EXPECT_EQ(FolderOfFile("/b.jpg"), "/");
  EXPECT_EQ(FolderOfFile("b.jpg"), "");
}

}  // namespace
