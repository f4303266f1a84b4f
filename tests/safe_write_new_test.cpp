// The safe write of a file that is most likely new (a folder job's reports): a name
// that turns out to be taken is written the ordinary way, keeping everything the
// ordinary write keeps, and no temporary file is left in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_write.h"
#include "test_util.h"

namespace fs = std::filesystem;

TEST(SafeWriteLikelyNew, TakenNamesAreWrittenTheOrdinaryWay) {
  CTempDir dir;
  const std::string data = "new content\r\n";
  WriteBytes(dir.File("old.txt"), "old");
  chmod(dir.File("old.txt").c_str(), 0640);
  WriteBytes(dir.File("pointee.txt"), "old");
  symlink("pointee.txt", dir.File("link.txt").c_str());
  fs::create_directory(dir.File("folder.txt"));
  symlink("nowhere.txt", dir.File("dangling.txt").c_str());
  struct {
    const char* name;
    bool bWritten;
    const char* contentAt;  // where the new content must be afterwards
  } const cases[] = {
      {"new.txt", true, "new.txt"},
      {"old.txt", true, "old.txt"},
      {"link.txt", true, "pointee.txt"},
      {"dangling.txt", true, "dangling.txt"},
      {"folder.txt", false, nullptr},
      {"missing/x.txt", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeWriteFile(dir.File(c.name), data, kSafeWriteLikelyNew), c.bWritten) << c.name;
    if (c.contentAt) {
      EXPECT_EQ(ReadBytes(dir.File(c.contentAt)), data) << c.name;
    }
  }
  struct stat st;
  ASSERT_EQ(stat(dir.File("old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // a replaced file keeps its mode
  ASSERT_EQ(lstat(dir.File("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link stays, its file gets the content
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_EQ(stat(dir.File("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
  EXPECT_TRUE(fs::is_directory(dir.File("folder.txt")));
  // A character device is written into, never replaced.
  EXPECT_TRUE(SafeWriteFile("/dev/null", data, kSafeWriteLikelyNew));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  for (const auto& e : fs::directory_iterator(dir.Path()))
    EXPECT_NE(e.path().filename().string().rfind(".tagmira-", 0), 0u) << e.path();
}
