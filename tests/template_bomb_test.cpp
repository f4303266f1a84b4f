// A report template that expands to the size cap (a "template bomb") over a folder on
// eight threads: the job's memory stays near the cap a few times, not the cap once per
// thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAGMIRA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAGMIRA_SANITIZED 1
#endif
#endif

TEST(TemplateBomb, MemoryIsBoundedAcrossThreads) {
#ifdef TAGMIRA_SANITIZED
  GTEST_SKIP() << "the sanitizers' own memory hides the job's";
#endif
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string folder = dir.File("pics"), out = dir.File("out");
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(mkdir(out.c_str(), 0777), 0);
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  for (int i = 0; i < 8; ++i) WriteBytes(folder + "/" + std::string(200, char('a' + i)) + ".jpg", MakeJpeg(b.Block()));
  // 2 MiB of "$Name", each the 204-character file name: past the 64 MiB cap.
  std::string bomb;
  for (size_t i = 0; i < (2u << 20) / 5; ++i) bomb += "$Name";
  WriteBytes(dir.File("bomb.htm"), bomb);

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TAGMIRA_THREADS", "8", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    _exit(DispatchCommandLine({"tagmira", "-oht", folder, dir.File("bomb.htm"), out}, false).nStatus);
  }
  int status = 0;
  struct rusage ru{};
  ASSERT_EQ(wait4(pid, &status, 0, &ru), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // every report refused for its size
  EXPECT_TRUE(std::filesystem::is_empty(out));
  // Eight pages filled at once took over 500 MB here; two at a time about 330 MB.
  EXPECT_LT(ru.ru_maxrss, 420 * 1024) << "peak resident memory in KiB";
}
