// The safe write: a failed or killed write leaves the old file and no temporary file;
// a new-only name is never replaced; the rewrite keeps mode, owner and group.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backup.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Fails every write once 100 bytes are in the file.
bool FailAfter100(const std::string&, uint64_t nWritten) { return nWritten < 100; }
// A process killed in the middle of its write.
bool KillAfter100(const std::string&, uint64_t nWritten) {
  if (nWritten >= 100) raise(SIGKILL);
  return true;
}

// Both ways of making the temporary file: unnamed, and named where unnamed ones are
// not available.
class SafeWrite : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetUnnamedTempFiles(GetParam()); }
  void TearDown() override {
    SetUnnamedTempFiles(true);
    SetSafeWriteFaultHook(nullptr);
  }
};

}  // namespace

TEST_P(SafeWrite, WriteFailingPartWayKeepsTheOldFile) {
  const std::string big(5000, 'x');
  struct {
    const char* what;
    bool bExisting;
    unsigned nFlags;
  } cases[] = {
      {"replace, flushed", true, kSafeWriteSync},
      {"replace, unflushed", true, 0},
      {"new file", false, 0},
      {"new-only name", false, kSafeWriteSync | kSafeWriteNewOnly},
  };
  for (const auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("report.txt");
    if (c.bExisting) WriteBytes(path, "old report");
    SetSafeWriteFaultHook(FailAfter100);
    CSafeWriter w;
    ASSERT_TRUE(w.Begin(path, c.nFlags)) << c.what;
    EXPECT_FALSE(w.Write(big) && w.Commit()) << c.what;
    EXPECT_EQ(w.GetError(), ENOSPC) << c.what;
    SetSafeWriteFaultHook(nullptr);
    EXPECT_EQ(FolderNames(dir.Path()), c.bExisting ? std::vector<std::string>{"report.txt"} : std::vector<std::string>{}) << c.what;
    if (c.bExisting) {
      EXPECT_EQ(ReadBytes(path), "old report") << c.what;
    }
    // Without the fault the same write goes through.
    ASSERT_TRUE(SafeWriteFile(path, big, c.nFlags)) << c.what;
    EXPECT_EQ(ReadBytes(path), big) << c.what;
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"report.txt"}) << c.what;
  }
}

TEST_P(SafeWrite, KilledWriteLeavesNoTemporaryFile) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old photo");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetSafeWriteFaultHook(KillAfter100);
    SafeWriteFile(path, std::string(5000, 'n'));
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(path), "old photo");
  std::vector<std::string> names = FolderNames(dir.Path());
  if (!GetParam()) {
    // A named leftover stays until the next write into the folder, which removes it
    // once it is old enough not to be a live writer's file that is not locked yet.
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = dir.File(names[0] == "photo.jpg" ? names[1] : names[0]);
    struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
    ASSERT_TRUE(SafeWriteFile(dir.File("other.txt"), "x", 0));
    ASSERT_TRUE(fs::remove(dir.File("other.txt")));
    names = FolderNames(dir.Path());
  }
  EXPECT_EQ(names, std::vector<std::string>{"photo.jpg"});
}

// The backup of a photo is complete or absent: a copy failing part-way leaves no
// file under the backup name, so a later backup does not take the next number.
TEST_P(SafeWrite, FailedBackupCopyLeavesNoBackupName) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, std::string(5000, 'p'));
  std::string name;
  SetSafeWriteFaultHook(FailAfter100);
  EXPECT_FALSE(MakeBackupCopy(path, name));
  SetSafeWriteFaultHook(nullptr);
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"photo.jpg"});
  ASSERT_TRUE(MakeBackupCopy(path, name));
  EXPECT_EQ(name, path + ".bak");
  EXPECT_EQ(ReadBytes(name), std::string(5000, 'p'));
}

INSTANTIATE_TEST_SUITE_P(TempFile, SafeWrite, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST(SafeWriteTarget, NewOnlyNeverReplaces) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg.bak");
  WriteBytes(path, "first backup");
  EXPECT_FALSE(SafeWriteFile(path, "second", kSafeWriteNewOnly));
  EXPECT_EQ(errno, EEXIST);
  // Taken between the start and the commit: still not replaced.
  const std::string later = dir.File("later.bak");
  CSafeWriter w;
  ASSERT_TRUE(w.Begin(later, kSafeWriteNewOnly));
  ASSERT_TRUE(w.Write("mine"));
  WriteBytes(later, "someone else's");
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(w.GetError(), EEXIST);
  EXPECT_EQ(ReadBytes(later), "someone else's");
  EXPECT_EQ(ReadBytes(path), "first backup");
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"later.bak", "photo.jpg.bak"}));
}

namespace {
std::string g_strAppear;
// Someone else creates the target between the start of a write and its commit.
bool CreateTarget(const std::string& strTarget) {
  WriteBytes(strTarget, g_strAppear);
  return true;
}
}  // namespace

TEST_P(SafeWrite, NewNameTakenMeanwhileIsStillReplaced) {
  CTempDir dir;
  const std::string path = dir.File("p.csv");
  ASSERT_TRUE(SafeWriteFile(path, "first", 0));
  EXPECT_EQ(ReadBytes(path), "first");
  // Free at the start, taken before the commit: replaced as an existing file would be.
  const std::string later = dir.File("q.csv");
  g_strAppear = "someone else's";
  SetReplaceFileHook(&CreateTarget);
  const bool bOk = SafeWriteFile(later, "mine", 0);
  SetReplaceFileHook(nullptr);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(ReadBytes(later), "mine");
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"p.csv", "q.csv"}));
}

TEST(SafeWriteTarget, RewriteKeepsModeOwnerAndGroup) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // Another owner can only be given by root; as anyone else the own ids are kept.
  const uid_t uid = geteuid() == 0 ? 4321 : geteuid();
  const gid_t gid = geteuid() == 0 ? 8765 : getegid();
  ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
  ASSERT_TRUE(SafeWriteFile(path, "new"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, uid);
  EXPECT_EQ(st.st_gid, gid);
  // A device is written directly, not replaced by a file.
  EXPECT_TRUE(SafeWriteFile("/dev/null", "report", 0));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Leftovers of killed writers: a complete file linked in under a hidden name just before
// its rename (unlocked once its writer is dead) goes at the first write of the next job
// into that folder, however young; one a live writer still holds, and a young named
// one (which a writer may not have locked yet), stay. A job looks once per folder, not
// at every file it writes.
TEST(SafeWriteTarget, LeftoversGoOncePerFolderAndJob) {
  CTempDir dir;
  const std::string dead = dir.File(".tagmira-l0123456789ab"), held = dir.File(".tagmira-l00000000beef");
  const std::string young = dir.File(".tagmira-0123456789ab");
  WriteBytes(dead, "complete report");
  WriteBytes(held, "being written");
  WriteBytes(young, "just created");
  const int fdHeld = open(held.c_str(), O_RDONLY);
  ASSERT_GE(fdHeld, 0);
  ASSERT_EQ(flock(fdHeld, LOCK_EX), 0);
  StartWriteJob();
  ASSERT_TRUE(SafeWriteFile(dir.File("a.txt"), "a", 0));
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{".tagmira-0123456789ab", ".tagmira-l00000000beef", "a.txt"}));
  // The same job writing on: the folder is not looked at again.
  WriteBytes(dead, "complete report");
  ASSERT_TRUE(SafeWriteFile(dir.File("b.txt"), "b", 0));
  EXPECT_TRUE(fs::exists(dead));
  // The next job.
  close(fdHeld);
  StartWriteJob();
  ASSERT_TRUE(SafeWriteFile(dir.File("b.txt"), "b2", 0));
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{".tagmira-0123456789ab", "a.txt", "b.txt"}));
}

// A one-file job (the command line's tag write, which a script may run for every photo
// of a large folder) does not list a folder where the unnamed temporary file works:
// its time must not grow with the folder. Where the unnamed file is not available, it
// lists the folder once, as a folder job does.
TEST(SafeWriteTarget, OneFileJobListsTheFolderOnlyWithoutUnnamedFiles) {
  for (bool bUnnamed : {true, false}) {
    CTempDir dir;
    const std::string linked = dir.File(".tagmira-l0123456789ab"), named = dir.File(".tagmira-0123456789ab");
    WriteBytes(linked, "complete photo");
    WriteBytes(named, "part of a photo");
    struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, named.c_str(), old, 0), 0);
    WriteBytes(dir.File("photo.jpg"), "old");
    SetUnnamedTempFiles(bUnnamed);
    StartWriteJob(WriteJobKind::kOneFile);
    const bool bOk = SafeWriteFile(dir.File("photo.jpg"), "new");
    SetUnnamedTempFiles(true);
    StartWriteJob();
    ASSERT_TRUE(bOk);
    EXPECT_EQ(FolderNames(dir.Path()), bUnnamed ? (std::vector<std::string>{".tagmira-0123456789ab", ".tagmira-l0123456789ab", "photo.jpg"})
                                          : std::vector<std::string>{"photo.jpg"})
        << bUnnamed;
  }
}

// A replace links its new content under its target's own hidden name for the moment
// before the rename; what a killed writer left there goes at the next write of that
// file, even in a one-file job. A live writer's file there stays, and the write takes
// another name.
TEST(SafeWriteTarget, OwnHiddenNameIsTakenOverFromAKilledWriter) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  const std::string hidden = dir.File(LinkedTempNameOf(path));
  ASSERT_EQ(hidden.find(dir.File(".tagmira-l")), 0u);
  EXPECT_NE(LinkedTempNameOf(dir.File("other.jpg")), LinkedTempNameOf(path));
  WriteBytes(path, "old");
  WriteBytes(hidden, "killed writer's new photo");
  StartWriteJob(WriteJobKind::kOneFile);
  ASSERT_TRUE(SafeWriteFile(path, "new"));
  EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"photo.jpg"});
  EXPECT_EQ(ReadBytes(path), "new");

  WriteBytes(hidden, "live writer's");
  const int fdHeld = open(hidden.c_str(), O_RDONLY);
  ASSERT_GE(fdHeld, 0);
  ASSERT_EQ(flock(fdHeld, LOCK_EX), 0);
  const bool bOk = SafeWriteFile(path, "newer");
  close(fdHeld);
  StartWriteJob();
  ASSERT_TRUE(bOk);
  EXPECT_EQ(ReadBytes(path), "newer");
  EXPECT_EQ(ReadBytes(hidden), "live writer's");
  EXPECT_EQ(FolderNames(dir.Path()).size(), 2u);
}
