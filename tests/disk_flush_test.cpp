// Flushes of a safe write: the file before its rename (a failed one keeps the old
// file), the folder after it (a failed one is a failed write), and inside a
// CFolderFlushes the folder once per batch of renames and at the close, as the
// batch date job does.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/command_line.h"
#include "platform/disk_flush.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& strPath) { return !strPath.empty() && strPath.back() == '/'; }

// What the hooks saw, in order: the renames (the replace hook comes just before one)
// and the flushes, numbered.
struct CSeen {
  std::mutex mutex;
  int nSeq = 0;
  int nFileFlushes = 0, nFolderFlushes = 0;
  std::map<std::string, int> lastRename, lastFolderFlush;  // by folder
  bool bFailFiles = false, bFailFolders = false;
};
CSeen g_seen;

std::string FolderOf(const std::string& strPath) { return strPath.substr(0, strPath.find_last_of('/') + 1); }

bool OnFlush(const std::string& strPath) {
  std::lock_guard<std::mutex> lock(g_seen.mutex);
  if (IsFolder(strPath)) {
    ++g_seen.nFolderFlushes;
    g_seen.lastFolderFlush[strPath] = ++g_seen.nSeq;
    return !g_seen.bFailFolders;
  }
  ++g_seen.nFileFlushes;
  return !g_seen.bFailFiles;
}

bool OnReplace(const std::string& strTarget) {
  std::lock_guard<std::mutex> lock(g_seen.mutex);
  g_seen.lastRename[FolderOf(strTarget)] = ++g_seen.nSeq;
  return true;
}

class DiskFlush : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.nSeq = g_seen.nFileFlushes = g_seen.nFolderFlushes = 0;
    g_seen.lastRename.clear();
    g_seen.lastFolderFlush.clear();
    g_seen.bFailFiles = g_seen.bFailFolders = false;
    SetFlushHook(OnFlush);
    SetReplaceFileHook(OnReplace);
  }
  void TearDown() override {
    SetFlushHook(nullptr);
    SetReplaceFileHook(nullptr);
  }
};

}  // namespace

TEST_F(DiskFlush, FailedFileFlushKeepsTheOldFile) {
  g_seen.bFailFiles = true;
  struct {
    const char* what;
    bool bExisting;
    unsigned nFlags;
  } cases[] = {
      {"replace", true, kSafeWriteSync},
      {"new file", false, kSafeWriteSync},
      {"new-only name", false, kSafeWriteSync | kSafeWriteNewOnly},
  };
  for (const auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("photo.jpg");
    if (c.bExisting) WriteBytes(path, "old photo");
    errno = 0;
    EXPECT_FALSE(SafeWriteFile(path, "new photo", c.nFlags)) << c.what;
    EXPECT_EQ(errno, EIO) << c.what;
    EXPECT_EQ(FolderNames(dir.Path()), c.bExisting ? std::vector<std::string>{"photo.jpg"} : std::vector<std::string>{})
        << c.what;
    if (c.bExisting) {
      EXPECT_EQ(ReadBytes(path), "old photo") << c.what;
    }
  }
  EXPECT_EQ(g_seen.nFolderFlushes, 0);
  // An unflushed write (a report) asks for no flush.
  CTempDir dir;
  EXPECT_TRUE(SafeWriteFile(dir.File("report.txt"), "report", 0));
}

// The new name is in place but may not be on the disk: said, not hidden.
TEST_F(DiskFlush, FailedFolderFlushIsAFailedWrite) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old photo");
  g_seen.bFailFolders = true;
  errno = 0;
  EXPECT_FALSE(SafeWriteFile(path, "new photo"));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"photo.jpg"});
  EXPECT_EQ(g_seen.nFileFlushes, 1);
  EXPECT_EQ(g_seen.nFolderFlushes, 1);
}

TEST_F(DiskFlush, ScopeFlushesEachFolderOncePerBatchAndAtTheClose) {
  CTempDir dir;
  fs::create_directories(dir.File("sub"));
  constexpr int kPhotos = 300;
  for (int i = 0; i < kPhotos; ++i) WriteBytes(dir.File("p" + std::to_string(i) + ".jpg"), "old");
  WriteBytes(dir.File("sub/q.jpg"), "old");
  {
    CFolderFlushes flushes;
    for (int i = 0; i < kPhotos; ++i) ASSERT_TRUE(SafeWriteFile(dir.File("p" + std::to_string(i) + ".jpg"), "new"));
    ASSERT_TRUE(SafeWriteFile(dir.File("sub/q.jpg"), "new"));
    // Every file flushed before its rename; the folders far less often than per photo
    // (a batch, or an interval on a slow machine).
    EXPECT_EQ(g_seen.nFileFlushes, kPhotos + 1);
    EXPECT_GE(g_seen.nFolderFlushes, 1);
    EXPECT_LT(g_seen.nFolderFlushes, kPhotos / 10);
    EXPECT_TRUE(flushes.Close());
  }
  // After the close each folder was flushed after its last rename.
  ASSERT_EQ(g_seen.lastRename.size(), 2u);
  for (const auto& [strFolder, nRename] : g_seen.lastRename) EXPECT_GT(g_seen.lastFolderFlush[strFolder], nRename) << strFolder;
  for (int i = 0; i < kPhotos; i += 37) EXPECT_EQ(ReadBytes(dir.File("p" + std::to_string(i) + ".jpg")), "new");
  // Without a scope each rename is followed by its folder's flush again.
  const int nBefore = g_seen.nFolderFlushes;
  ASSERT_TRUE(SafeWriteFile(dir.File("p0.jpg"), "newer"));
  EXPECT_EQ(g_seen.nFolderFlushes, nBefore + 1);
}

TEST_F(DiskFlush, FailedFolderFlushInAScopeFailsItsClose) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old photo");
  g_seen.bFailFolders = true;
  CFolderFlushes flushes;
  // The photo itself is complete and renamed; the batch's flush is what fails.
  EXPECT_TRUE(SafeWriteFile(path, "new photo"));
  EXPECT_FALSE(flushes.Close());
  EXPECT_EQ(flushes.GetError(), EIO);
  EXPECT_EQ(flushes.GetFailedFolder(), dir.Path() + "/");
  EXPECT_NE(flushes.FailureText().find(dir.Path() + "/"), std::string::npos);
  // The next scope starts clean.
  g_seen.bFailFolders = false;
  CFolderFlushes next;
  EXPECT_TRUE(SafeWriteFile(path, "newer photo"));
  EXPECT_TRUE(next.Close());
}

// The batch date job opens the scope for its run, and a failed folder flush fails it.
TEST_F(DiskFlush, BatchDateJobFlushesTheFolderOncePerBatch) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  fs::create_directories(dir.File("pics"));
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0132, "2001:02:03 04:05:06");
  b.Ifd(kIfdExif).Ascii(0x9003, "2001:02:03 04:05:06").Ascii(0x9004, "2001:02:03 04:05:06");
  const std::string photo = MakeJpeg(b.Block());
  constexpr int kPhotos = 24;
  for (int i = 0; i < kPhotos; ++i) WriteBytes(dir.File("pics/p" + std::to_string(i) + ".jpg"), photo);
  const std::vector<std::string> args = {"tagmira", "-bd", dir.File("pics"), "--shot=2012:12:01 10:00:00",
                                         "--add-missing=1", "--sub=0"};
  EXPECT_EQ(DispatchCommandLine(args, false).nStatus, 0);
  EXPECT_EQ(g_seen.nFileFlushes, kPhotos);
  EXPECT_GE(g_seen.nFolderFlushes, 1);
  EXPECT_LT(g_seen.nFolderFlushes, kPhotos / 2);
  EXPECT_GT(g_seen.lastFolderFlush[dir.File("pics/")], g_seen.lastRename[dir.File("pics/")]);
  EXPECT_NE(ReadBytes(dir.File("pics/p0.jpg")), photo);
  g_seen.bFailFolders = true;
  EXPECT_EQ(DispatchCommandLine(args, false).nStatus, 1);
}
