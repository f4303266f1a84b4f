// Every failing command-line job says why in one line on standard error, in the shared
// words; a job that did its work prints nothing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "platform/job_failure.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// A status of -1 stands for a run that gave no exit code, which matches neither the 0 nor the 1
// that the tests expect.
struct CRun {
  int nStatus = -1;
  std::string strErr;
};

// The built program without a display; standard output dropped.
CRun RunTagmira(const CTempDir& dir, const std::vector<std::string>& args) {
  // Both display variables are removed, so the outcome does not depend on the desktop the tests
  // run under. Single quotes keep spaces in paths and arguments together, so an argument must not
  // contain a single quote itself.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(TAGMIRA_BIN_DIR) + "/tagmira'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " >/dev/null 2>'" + dir.File("stderr") + "'";
  const int r = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so the code has to be unpacked first.
  // The shell empties the stderr file at the start of a run, so the text read here is from this
  // run alone.
  return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, ReadBytes(dir.File("stderr"))};
}

TEST(JobFailure, WordsWithWhatAndWhy) {
  EXPECT_EQ(JobFailureText(JobFailure::kFileMissing, "/p/a.jpg"), "ファイルがありません: /p/a.jpg");
  // The reason is passed with its full stop, and the text drops it inside the brackets.
  EXPECT_EQ(JobFailureText(JobFailure::kCannotWrite, "/p/a.txt", "フォルダが見つかりません。"),
            "書き込めません: /p/a.txt (フォルダが見つかりません)");
  // With nothing to name, the colon goes too.
  EXPECT_EQ(JobFailureText(JobFailure::kOutOfMemory, ""), "メモリが足りません");
}

TEST(JobFailure, EveryFailingJobSaysWhyInOneLine) {
  CTempDir dir;
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0110, "Model");
  WriteBytes(dir.File("a.jpg"), MakeJpeg(b.Block()));
  WriteBytes(dir.File("noexif.jpg"), MakeJpegWithoutExif());
  WriteBytes(dir.File("text.jpg"), "just text");
  const std::string a = dir.File("a.jpg");
  // The expected line comes from JobFailureText, so a case pins down which failure is reported and
  // for which argument. The same missing photo is kTargetMissing for -ot but kFileMissing for -w.
  struct Case {
    std::vector<std::string> args;
    std::string line;  // without "tagmira: "
  } cases[] = {
      {{"-ot"}, JobFailureText(JobFailure::kMissingArguments, "-ot \"Target Path\" [\"Output Path\"]")},
      {{"-w", "13B", "Kim"}, JobFailureText(JobFailure::kMissingArguments, "-w TagID Data \"Target Path\" [-b]")},
      {{"-ot", dir.File("missing.jpg")}, JobFailureText(JobFailure::kTargetMissing, dir.File("missing.jpg"))},
      {{"-ot", dir.File("noexif.jpg")}, JobFailureText(JobFailure::kNoExif, dir.File("noexif.jpg"))},
      {{"-oc", dir.File("text.jpg")}, JobFailureText(JobFailure::kNotAPhoto, dir.File("text.jpg"))},
      {{"-ot", a, a}, JobFailureText(JobFailure::kOutputIsTarget, a)},
      {{"-oht", a, dir.File("none.htm"), dir.File("a.html")},
       JobFailureText(JobFailure::kTemplateUnreadable, dir.File("none.htm"))},
      {{"-ot", a, dir.File("no/such.txt")},
       JobFailureText(JobFailure::kCannotWrite, dir.File("no/such.txt"), "フォルダが見つかりません。")},
      {{"-w", "9999", "x", a}, JobFailureText(JobFailure::kUnknownTagId, "9999")},
      {{"-w", "13B", "x", dir.File("missing.jpg")}, JobFailureText(JobFailure::kFileMissing, dir.File("missing.jpg"))},
      {{"-w", "13B", "x", dir.File("noexif.jpg")}, JobFailureText(JobFailure::kNoExif, dir.File("noexif.jpg"))},
      {{"-os", dir.Path(), "--rows=1,x"}, JobFailureText(JobFailure::kBadRowsEntry, "--rows=1,x")},
      {{"-os", dir.Path(), "--bogus=1"}, JobFailureText(JobFailure::kUnknownOption, "--bogus=1")},
      {{"-os", dir.Path(), dir.File("a.csv"), dir.File("b.csv")},
       JobFailureText(JobFailure::kExtraArgument, dir.File("b.csv"))},
  };
  const std::string photo = ReadBytes(a);
  for (const Case& c : cases) {
    const CRun r = RunTagmira(dir, c.args);
    EXPECT_EQ(r.nStatus, 1) << c.args[0];
    // Standard error is compared whole, so an extra line from a library would fail the case too.
    EXPECT_EQ(r.strErr, "tagmira: " + c.line + "\n") << c.args[0];
  }
  // Several failing jobs were given this photo, one of them also as its output, and none may
  // change it. The check has to stand before the runs below, where -w writes to the same file.
  EXPECT_EQ(ReadBytes(a), photo);

  // Done: nothing on standard error.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-ot", a},
                                               std::vector<std::string>{"-w", "13B", "Kim", a, "-b"}}) {
    const CRun r = RunTagmira(dir, args);
    EXPECT_EQ(r.nStatus, 0) << args[0];
    EXPECT_EQ(r.strErr, "") << args[0];
  }
}

}  // namespace
