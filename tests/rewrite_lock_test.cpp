// The lock of a rewrite: a second writer waits for it, gives up after its wait, and
// after the first writer's rename works on the new file, not the replaced one.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/file.h>
#include <thread>

#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "test_util.h"

TEST(RewriteLock, SecondWriterWaitsThenGivesUp) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old");
  CMyFile first;
  ASSERT_TRUE(first.OpenForRewrite(path));
  CMyFile second;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.OpenForRewrite(path, 100));
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  EXPECT_TRUE(second.OpenForRewrite(path, 100));
}

TEST(RewriteLock, WaiterFollowsTheRenamedNewFile) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, "old");
  CMyFile first;
  ASSERT_TRUE(first.OpenForRewrite(path));
  std::string seen;
  std::thread waiter([&] {
    CMyFile second;
    if (!second.OpenForRewrite(path, 5000)) return;
    seen.resize(16);
    seen.resize(second.ReadAt(0, seen.data(), seen.size()));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(SafeWriteFile(path, "first's edit"));
  first.Close();
  waiter.join();
  EXPECT_EQ(seen, "first's edit");
}
