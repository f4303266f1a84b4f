// The file list window's logic: the JPEG names of a folder, the history of ten and its
// settings, the first-start placement and the layout on resize.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwnd/file_list.h"
#include "platform/settings.h"
#include "tests/test_util.h"

namespace {

TEST(FileListTest, JpegNamesOfOneFolderSorted) {
  CTempDir dir;
  for (const char* name : {"a.JPG", "b.jpeg", "c.gif", "B.jpg", "a.jpg", "noext", "x.jpg.txt", "y.Jpeg", "z.HEIC", "p.png"})
    WriteBytes(dir.File(name), "x");
  std::filesystem::create_directory(dir.File("folder.jpg"));
  std::filesystem::create_directory(dir.File("sub"));
  WriteBytes(dir.File("sub/inner.jpg"), "x");
  EXPECT_EQ(ListJpegFiles(dir.Path()), (std::vector<std::string>{"B.jpg", "a.JPG", "a.jpg", "b.jpeg", "p.png", "y.Jpeg", "z.HEIC"}));
  EXPECT_EQ(ListJpegFiles(dir.Path() + "//"), ListJpegFiles(dir.Path()));
  EXPECT_TRUE(ListJpegFiles(dir.File("missing")).empty());
  EXPECT_TRUE(ListJpegFiles(dir.File("a.jpg")).empty());
}

TEST(FileListTest, HistoryKeepsTenNewestFirstWithRepeats) {
  CFolderHistory h;
  for (int i = 1; i <= 11; ++i) h.Add("/f" + std::to_string(i));
  ASSERT_EQ(h.Items().size(), 10u);
  EXPECT_EQ(h.Items().front(), "/f11");
  EXPECT_EQ(h.Items().back(), "/f2");  // the oldest went
  h.Add("/f11");
  EXPECT_EQ(h.Items()[0], "/f11");
  EXPECT_EQ(h.Items()[1], "/f11");
  EXPECT_EQ(h.Items().size(), 10u);
}

TEST(FileListTest, HistorySettingsRoundTrip) {
  CTempDir dir;
  SetProfilePath(dir.File("Tagmira.ini"));
  CFolderHistory h;
  h.Load();
  EXPECT_TRUE(h.Items().empty());
  h.Add("/home/u/写真");
  h.Add("/tmp");
  h.Save();
  EXPECT_EQ(GetProfileInt("FileList", "カウント", -1), 2);
  EXPECT_EQ(GetProfileString("FileList", "アイテム0", ""), "/tmp");
  CFolderHistory back;
  back.Load();
  EXPECT_EQ(back.Items(), h.Items());
  // A count beyond the entries written: a missing entry reads as its key name.
  WriteProfileInt("FileList", "カウント", 3);
  back.Load();
  EXPECT_EQ(back.Items(), (std::vector<std::string>{"/tmp", "/home/u/写真", "アイテム2"}));
  SetProfilePath("");
}

TEST(FileListTest, FirstPlacementAndLayout) {
  EXPECT_EQ(FirstFileListPlacement({100, 50, 600, 560}), (CLayoutRect{700, 50, 250, 560}));
  CFileListLayout l;
  l.rcFolder = {10, 10, 190, 28};
  l.rcBrowse = {206, 10, 20, 28};
  l.rcList = {10, 44, 216, 270};
  l.Resize(300, 400);
  EXPECT_EQ(l.rcList, (CLayoutRect{8, 44, 284, 348}));
  EXPECT_EQ(l.rcBrowse, (CLayoutRect{270, 10, 22, 28}));
  EXPECT_EQ(l.rcFolder, (CLayoutRect{8, 10, 258, 28}));
  l.Resize(20, 30);  // smaller than the controls: nothing goes negative
  EXPECT_EQ(l.rcList.w, 4);
  EXPECT_EQ(l.rcList.h, 0);
  EXPECT_EQ(l.rcFolder.w, 0);
}

}  // namespace
