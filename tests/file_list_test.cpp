// The file list window's logic: the JPEG names of a folder, the first-start placement and
// the layout on resize.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwnd/file_list.h"
#include "tests/test_util.h"

namespace {

// The expected order is by byte value: "B.jpg" comes first because upper case sorts before lower,
// and "a.JPG" precedes "a.jpg" for the same reason. PNG and HEIC names are listed too; "x.jpg.txt"
// is not, since its last extension is what counts.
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

TEST(FileListTest, FirstPlacementAndLayout) {
  EXPECT_EQ(FirstFileListPlacement({100, 50, 600, 560}), (CLayoutRect{700, 50, 250, 560}));
  CFileListLayout l;
  l.rcFolder = {10, 10, 190, 28};
  l.rcBrowse = {206, 10, 20, 28};
  l.rcList = {10, 44, 216, 270};
  // The list gets 300 - 2 * 8 = 284 across and 400 - 44 - 8 = 348 down. The button sits at 300 - 8
  // - 22 = 270, and the folder edit fills the space left of it.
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
