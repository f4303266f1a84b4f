// A named pipe where a photo, a template or an output file is expected: every job
// refuses it at once instead of waiting for ever in the open, and goes on with the
// real photos beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/command_line.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

std::string Photo() {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0132, "2001:02:03 04:05:06");
  return MakeJpeg(b.Block());
}

// The job's exit status, run in a child that is killed after five seconds (-2 then).
int RunJobWithin5s(std::vector<std::string> args) {
  args.insert(args.begin(), "tagmira");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    _exit(DispatchCommandLine(args, false).nStatus);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(NamedPipes, RefusedWithoutWaiting) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  const std::string folder = dir.File("d"), out = dir.File("out");
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(mkdir(out.c_str(), 0777), 0);
  const std::string fifo = folder + "/x.jpg", photo = folder + "/y.jpg", pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  WriteBytes(photo, Photo());
  struct {
    std::vector<std::string> args;
    int status;
    std::string written;  // a file the job must have written ("" none)
  } cases[] = {
      {{"-os", folder, dir.File("o.csv")}, 0, dir.File("o.csv")},
      {{"-oc", folder, out}, 0, out + "/y.csv"},
      {{"-ot", folder, out}, 0, out + "/y.txt"},
      {{"-ot", fifo, dir.File("x.txt")}, 1, ""},
      {{"-oht", photo, pipe, dir.File("t.html")}, 1, ""},
      {{"-ot", photo, pipe}, 1, ""},
      {{"-os", folder, pipe}, 1, ""},
      {{"-w", "13B", "Someone", fifo}, 1, ""},
      {{"-bd", folder, "--changed=2012:12:01 10:00:00"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
    EXPECT_EQ(RunJobWithin5s(c.args), c.status);
    if (!c.written.empty()) {
      EXPECT_TRUE(std::filesystem::exists(c.written));
    }
  }
  // The photo beside the pipe got its new date from -bd.
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(photo), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0132), "2012:12:01 10:00:00");
  struct stat st;
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(stat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The layer below: opening and replacing refuse a pipe at once with ENXIO, a device
// such as /dev/null is still written into.
TEST(NamedPipes, OpenAndSafeWriteRefuseThem) {
  CTempDir dir;
  const std::string pipe = dir.File("p.jpg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  CMyFile f;
  EXPECT_FALSE(f.Open(pipe, CMyFile::modeRead));
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(f.OpenForRewrite(pipe));
  EXPECT_FALSE(SafeWriteFile(pipe, "report", 0));
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(f.Open(dir.Path(), CMyFile::modeRead));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(SafeWriteFile("/dev/null", "report", 0));
}
