// The shared folder walk with subfolders: symbolic links to folders are followed, but
// never back into a folder the walk is already inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/folder_walk.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

TEST(FolderWalk, LinksBackUpTheTreeDoNotLoop) {
  // root/a.jpg, root/sub/b.jpg, root/other/c.jpg and links:
  //   sub/up -> root, sub/self -> sub (loops), sub/side -> other (a folder beside).
  CTempDir dir;
  const std::string root = dir.File("root");
  fs::create_directories(root + "/sub");
  fs::create_directories(root + "/other");
  WriteBytes(root + "/a.jpg", "a");
  WriteBytes(root + "/sub/b.jpg", "b");
  WriteBytes(root + "/other/c.jpg", "c");
  fs::create_directory_symlink(root, root + "/sub/up");
  fs::create_directory_symlink(root + "/sub", root + "/sub/self");
  fs::create_directory_symlink(root + "/other", root + "/sub/side");

  std::map<std::string, int> seen;  // path below root -> visits
  ASSERT_TRUE(WalkFolder(root, true, [&](const CWalkEntry& e) {
    ++seen[e.strPath.substr(root.size() + 1)];
    return WalkNext::kContinue;
  }));
  const std::map<std::string, int> expected = {
      {"a.jpg", 1},     {"sub", 1},       {"sub/b.jpg", 1},       {"sub/up", 1},
      {"sub/self", 1},  {"sub/side", 1},  {"sub/side/c.jpg", 1},  {"other", 1},
      {"other/c.jpg", 1},
  };
  EXPECT_EQ(seen, expected);
}

// A walk stays inside the folder it was given: links that lead out of it (up the tree,
// or to a folder beside it) are offered as folders but not walked into; a link to a
// folder inside it still is.
TEST(FolderWalk, LinksOutOfTheFolderAreNotFollowed) {
  CTempDir dir;
  const std::string top = dir.File("top"), root = top + "/root";
  fs::create_directories(root + "/in");
  fs::create_directories(top + "/beside");
  WriteBytes(top + "/outside.jpg", "o");
  WriteBytes(top + "/beside/b.jpg", "b");
  WriteBytes(root + "/in/a.jpg", "a");
  fs::create_directory_symlink("..", root + "/up");
  fs::create_directory_symlink(top + "/beside", root + "/side");
  fs::create_directory_symlink("in", root + "/again");

  std::map<std::string, bool> seen;  // path below root -> offered as a folder
  ASSERT_TRUE(WalkFolder(root, true, [&](const CWalkEntry& e) {
    seen[e.strPath.substr(root.size() + 1)] = e.bFolder;
    return WalkNext::kContinue;
  }));
  const std::map<std::string, bool> expected = {
      {"in", true}, {"in/a.jpg", false}, {"up", true}, {"side", true}, {"again", true}, {"again/a.jpg", false},
  };
  EXPECT_EQ(seen, expected);
}
