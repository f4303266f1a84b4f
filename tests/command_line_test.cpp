// The command line: the dispatch table, every report job on file and folder targets,
// the option list without a display, the progress line of a folder job.
#include <gtest/gtest.h>

#include <clocale>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_helpers.h"
#include "app/command_line.h"
#include "platform/codepage.h"
#include "platform/safe_write.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"
#include "platform/settings_keys.h"
#include "platform/version.h"
#include "summary/summary_csv.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

std::string Photo(const std::string& strMake) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, strMake).Ascii(0x0110, "Model");
  return MakeJpeg(b.Block());
}

std::set<std::string> FilesIn(const std::string& dir, const std::string& ext) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ext) names.insert(e.path().filename().string());
  return names;
}

// The rows part of a written report (after the information block, whose access time
// moves when the file is read).
std::string From(const std::string& text, const std::string& marker) {
  size_t pos = text.find(marker);
  return pos == std::string::npos ? "<no " + marker + ">" : text.substr(pos);
}

class CCommandLineTest : public ::testing::Test {
 protected:
  CTempDir m_dir;
  CProfileGuard m_profile{m_dir.File("Tagmira.ini")};
  std::string T(const std::string& name) const { return m_dir.File(name); }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "tagmira");
    return DispatchCommandLine(args, false).nStatus;
  }
};

// Runs the built program with the display variables removed; stdout and stderr
// go to files, or stderr to a new terminal when bTerminal (its output is returned).
struct CRunResult {
  int status = -1;
  std::string out, err;
};
CRunResult RunProgram(const std::vector<std::string>& args, const std::string& dir, bool bTerminal) {
  std::string strOut = dir + "/stdout", strErr = dir + "/stderr";
  int master = -1;
  std::string slaveName;
  if (bTerminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
    slaveName = ptsname(master);
  }
  pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    int o = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = bTerminal ? open(slaveName.c_str(), O_RDWR) : open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    std::string exe = std::string(TAGMIRA_BIN_DIR) + "/tagmira";
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  CRunResult r;
  if (bTerminal) {
    char buf[4096];
    for (;;) {
      ssize_t n = read(master, buf, sizeof(buf));
      if (n <= 0) {
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) {
          r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
          pid = -1;
          break;
        }
        usleep(2000);
        continue;
      }
      r.err.append(buf, static_cast<size_t>(n));
    }
    close(master);
  } else {
    int st;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    pid = -1;
    r.err = ReadBytes(strErr);
  }
  if (pid > 0) {
    int st;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  r.out = ReadBytes(strOut);
  return r;
}

}  // namespace

TEST_F(CCommandLineTest, NoJobCases) {
  WriteBytes(T("a.jpg"), Photo("M"));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-OT", T("a.jpg")}, {"-ot2", T("a.jpg")}, {T("a.jpg")}, {T("a.jpg"), "-ot"}, {"", "-ot"}, {"ot", T("a.jpg")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"tagmira"};
    args.insert(args.end(), c.begin(), c.end());
    EXPECT_EQ(DispatchCommandLine(args, true).next, CmdNext::kGraphical) << (c.empty() ? "(none)" : c[0]);
  }
  // A job without the arguments it needs is no window: it fails, saying what is missing.
  for (const std::vector<std::string>& c : std::vector<std::vector<std::string>>{
           {"-ot"}, {"-oh"}, {"-oht", T("a.jpg")}, {"-oc"}, {"-od"}, {"-w"}, {"-w", "13B", "x"}, {"-os"}, {"-bd"}}) {
    std::vector<std::string> args = {"tagmira"};
    args.insert(args.end(), c.begin(), c.end());
    EXPECT_EQ(DispatchCommandLine(args, true).nStatus, 1) << c[0];
  }
  EXPECT_TRUE(FilesIn(m_dir.Path(), ".txt").empty());
}

TEST_F(CCommandLineTest, OptionList) {
  EXPECT_EQ(DispatchCommandLine({"tagmira", "-?"}, true).next, CmdNext::kCmdHelp);
  testing::internal::CaptureStdout();
  int r = DispatchCommandLine({"tagmira", "-?", "extra"}, false).nStatus;
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(printed, CommandLineHelpText());
  for (const CmdHelpLine& line : kCmdHelpLines) {
    EXPECT_NE(printed.find(line.pszCaption), std::string::npos);
    EXPECT_NE(printed.find(line.pszSyntax), std::string::npos);
  }
  EXPECT_NE(printed.find("-oht \"Target Path\" \"Template Path\" [\"Output Path\"]"), std::string::npos);
}

// --help and --version print on standard output even with a display, and end the program.
TEST_F(CCommandLineTest, LongOptionsPrintAndEnd) {
  const std::pair<const char*, std::string> cases[] = {
      {"--help", CommandLineHelpText()},
      {"--version", std::string("Tagmira ") + kProductVersion + "\n"},
  };
  for (const auto& [pszOption, strExpected] : cases) {
    for (bool bDisplay : {true, false}) {
      testing::internal::CaptureStdout();
      int r = DispatchCommandLine({"tagmira", pszOption}, bDisplay).nStatus;
      EXPECT_EQ(testing::internal::GetCapturedStdout(), strExpected) << pszOption;
      EXPECT_EQ(r, 0) << pszOption;
    }
  }
}

TEST_F(CCommandLineTest, FileTargets) {
  std::filesystem::create_directories(T("d.d"));
  WriteBytes(T("a.jpg"), Photo("Maker A"));
  WriteBytes(T("d.d/photo"), Photo("Maker P"));
  WriteBytes(T("t.htm"), ToCodePage("<p>$Name</p>$S_LOOP$s_LoopI[$1st $3rd]$e_LoopI$E_LOOP"));
  CFileOut ref;
  ASSERT_TRUE(ref.LoadTargetFile(true, T("a.jpg")));
  const std::string text = ToCodePage(ref.m_table.MakeTextReport());
  const std::string csv = ToCodePage(ref.MakeCsvReport());
  ref.m_bUseTemplate = false;
  const std::string html = ToCodePage(ref.MakeHtmlReport());
  struct Case {
    std::vector<std::string> args;
    std::string output, expected, marker;
  } cases[] = {
      {{"-ot", T("a.jpg")}, T("a.txt"), text, "TAG ID"},
      {{"-oh", T("a.jpg")}, T("a.html"), html, "<TABLE CLASS=\"main\""},
      {{"-oht", T("a.jpg"), T("t.htm")}, T("a.html"), "<p>a.jpg</p>[0x010F Maker A][0x0110 Model]", "<p>"},
      {{"-oc", T("a.jpg")}, T("a.csv"), csv, "TAG ID"},
      {{"-oc", T("a.jpg"), T("given.name")}, T("given.name"), csv, "TAG ID"},
      {{"-oht", T("a.jpg"), T("t.htm"), T("out.htm")}, T("out.htm"), "<p>a.jpg</p>[0x010F Maker A][0x0110 Model]", "<p>"},
      {{"-ot", T("d.d/photo")}, T("d.d/photo.txt"), "TAG ID", "TAG ID"},  // a dot in a folder name
  };
  for (const Case& c : cases) {
    std::filesystem::remove(c.output);
    EXPECT_EQ(Run(c.args), 0) << c.args[0] << " " << c.output;
    std::string written = ReadBytes(c.output);
    if (c.marker == c.expected)
      EXPECT_NE(written.find(c.marker), std::string::npos) << c.output;
    else
      EXPECT_EQ(From(written, c.marker), From(c.expected, c.marker)) << c.output;
  }
  EXPECT_EQ(Run({"-od", T("a.jpg")}), 0);
  std::string odm = ReadBytes(T("a.odm"));
  EXPECT_EQ(odm.substr(0, 2), "DM");
  EXPECT_EQ(odm.substr(4, 4), std::string("\x03\0\0\0", 4));
}

TEST_F(CCommandLineTest, FileTargetFailuresWriteNothing) {
  WriteBytes(T("a.jpg"), Photo("M"));
  WriteBytes(T("noexif.jpg"), MakeJpegWithoutExif());
  WriteBytes(T("a.html"), "earlier report");
  const std::string photo = ReadBytes(T("a.jpg"));
  struct Case {
    std::vector<std::string> args;
    std::string mustNotExist;
  } cases[] = {
      {{"-ot", T("missing.jpg")}, T("missing.txt")},
      {{"-oc", T("noexif.jpg")}, T("noexif.csv")},
      {{"-ot", T("a.jpg"), T("no/such/folder.txt")}, T("no")},
      {{"-ot", T("a.jpg"), T("a.jpg")}, ""},              // the photo as its own report
      {{"-oht", T("a.jpg"), T("missing.htm")}, ""},       // no template: the old report stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[0] << " " << c.args[1];
    if (!c.mustNotExist.empty()) { EXPECT_FALSE(std::filesystem::exists(c.mustNotExist)) << c.mustNotExist; }
  }
  EXPECT_EQ(ReadBytes(T("a.jpg")), photo);
  EXPECT_EQ(ReadBytes(T("a.html")), "earlier report");
}

TEST_F(CCommandLineTest, FolderTargets) {
  std::filesystem::create_directories(T("pics/sub"));
  WriteBytes(T("pics/p1.jpg"), Photo("1"));
  WriteBytes(T("pics/p2.JPG"), Photo("2"));
  WriteBytes(T("pics/sub/p3.jpg"), Photo("3"));
  WriteBytes(T("pics/readme.txt"), "not a photo");

  // Without an output path: the folder above the target, or the target itself when
  // it ends with "/". Subfolders follow the saved setting (off by default).
  EXPECT_EQ(Run({"-oc", T("pics")}), 0);
  EXPECT_EQ(FilesIn(m_dir.Path(), ".csv"), (std::set<std::string>{"p1.csv", "p2.csv"}));
  EXPECT_EQ(Run({"-ot", T("pics") + "/"}), 0);
  EXPECT_EQ(FilesIn(T("pics"), ".txt"), (std::set<std::string>{"p1.txt", "p2.txt", "readme.txt"}));

  // An output folder is made with its parents; with the subfolder setting on, every
  // report lands in it.
  WriteProfileInt("出力", "サブ", 1);
  EXPECT_EQ(Run({"-od", T("pics//"), T("new/deep/out/")}), 0);
  EXPECT_EQ(FilesIn(T("new/deep/out"), ".odm"), (std::set<std::string>{"p1.odm", "p2.odm", "p3.odm"}));
  EXPECT_EQ(Run({"-oh", T("pics"), T("html")}), 0);
  EXPECT_EQ(FilesIn(T("html"), ".html"), (std::set<std::string>{"p1.html", "p2.html", "p3.html"}));
  EXPECT_EQ(ReadBytes(T("html/p3.html")).rfind("<!DOCTYPE", 0), 0u);
  WriteBytes(T("t.htm"), "[$Name]");
  EXPECT_EQ(Run({"-oht", T("pics"), T("t.htm"), T("tpl")}), 0);
  EXPECT_EQ(ReadBytes(T("tpl/p3.html")), "[p3.jpg]");

  // Nothing written because the template cannot be read: the job failed and says so
  // by its exit status.
  EXPECT_EQ(Run({"-oht", T("pics"), T("missing.htm"), T("notpl")}), 1);
  EXPECT_TRUE(FilesIn(T("notpl"), ".html").empty());

  // An empty output argument names no folder: it must not become the root folder.
  WriteBytes(T("pics/tagmira-empty-output-check.jpg"), Photo("E"));
  EXPECT_EQ(Run({"-oc", T("pics"), ""}), 1);
  EXPECT_FALSE(std::filesystem::exists("/tagmira-empty-output-check.csv"));
  std::filesystem::remove("/tagmira-empty-output-check.csv");
}

TEST_F(CCommandLineTest, ProgramRunsWithoutADisplay) {
  CRunResult r = RunProgram({"-?"}, m_dir.Path(), false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, CommandLineHelpText());

  std::filesystem::create_directories(T("pics"));
  for (int i = 0; i < 5; ++i) WriteBytes(T("pics/p" + std::to_string(i) + ".jpg"), Photo("M"));
  // Standard error not a terminal: no progress line, nothing at all.
  r = RunProgram({"-oc", T("pics"), T("out1")}, m_dir.Path(), false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(FilesIn(T("out1"), ".csv").size(), 5u);
  // On a terminal the line ends at "done / total".
  r = RunProgram({"-oc", T("pics"), T("out2")}, m_dir.Path(), true);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("5 / 5"), std::string::npos) << r.err;
  EXPECT_EQ(FilesIn(T("out2"), ".csv").size(), 5u);
}

namespace {

// Runs fn in a child process as a user without special rights (nobody when we are
// root, who may read and write everything), and gives its exit status.
int RunUnprivileged(const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(fn());
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

bool FailAfter50(const std::string&, uint64_t nWritten) { return nWritten < 50; }

}  // namespace

// A report that cannot be written fails the job, keeps the earlier report as it was
// and leaves no temporary file; the other reports of a folder are still written.
TEST_F(CCommandLineTest, FailedReportWritesKeepTheOldReport) {
  std::filesystem::create_directories(T("pics"));
  std::filesystem::create_directories(T("out/p2.csv"));  // a folder where a report should go
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) WriteBytes(T("pics/") + name, Photo(name));
  EXPECT_EQ(Run({"-oc", T("pics"), T("out")}), 1);
  EXPECT_EQ(FilesIn(T("out"), ".csv"), (std::set<std::string>{"p1.csv", "p2.csv", "p3.csv"}));
  EXPECT_TRUE(std::filesystem::is_directory(T("out/p2.csv")));

  // The disk filling up part-way through, for a folder and for one file.
  std::filesystem::create_directories(T("txt"));
  WriteBytes(T("txt/p1.txt"), "earlier report");
  WriteBytes(T("pics/p1.txt"), "earlier report");
  SetSafeWriteFaultHook(FailAfter50);
  EXPECT_EQ(Run({"-ot", T("pics"), T("txt")}), 1);
  EXPECT_EQ(Run({"-ot", T("pics/p1.jpg")}), 1);
  SetSafeWriteFaultHook(nullptr);
  EXPECT_EQ(FolderNames(T("txt")), std::vector<std::string>{"p1.txt"});
  EXPECT_EQ(ReadBytes(T("txt/p1.txt")), "earlier report");
  EXPECT_EQ(ReadBytes(T("pics/p1.txt")), "earlier report");
  EXPECT_EQ(FolderNames(T("pics")), (std::vector<std::string>{"p1.jpg", "p1.txt", "p2.jpg", "p3.jpg"}));
  EXPECT_EQ(Run({"-ot", T("pics"), T("txt")}), 0);
  EXPECT_NE(ReadBytes(T("txt/p1.txt")), "earlier report");
}

// Reports only read the photo: one that may be read but not written is reported.
// A target folder that cannot be read fails the job; an empty folder does not.
TEST_F(CCommandLineTest, ReadOnlyPhotosAndUnreadableFolders) {
  std::filesystem::create_directories(T("pics"));
  std::filesystem::create_directories(T("locked"));
  std::filesystem::create_directories(T("empty"));
  std::filesystem::create_directories(T("out"));
  WriteBytes(T("pics/p1.jpg"), Photo("M"));
  WriteBytes(T("locked/p1.jpg"), Photo("M"));
  chmod(T("pics/p1.jpg").c_str(), 0444);
  chmod(T("locked").c_str(), 0);
  chmod(T("out").c_str(), 0777);
  chmod(m_dir.Path().c_str(), 0755);
  struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"-ot", T("pics/p1.jpg"), T("out/one.txt")}, 0},
      {{"-oc", T("pics"), T("out")}, 0},
      {{"-oc", T("locked"), T("out")}, 1},
      {{"-oc", T("empty"), T("out")}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunUnprivileged([&] { return Run(c.args); }), c.status) << c.args[0] << " " << c.args[1];
  }
  chmod(T("locked").c_str(), 0755);
  EXPECT_NE(ReadBytes(T("out/one.txt")).find("0x010F"), std::string::npos);
  EXPECT_EQ(FilesIn(T("out"), ".csv"), std::set<std::string>{"p1.csv"});
}

// A small template whose row pattern repeats a long value thousands of times per
// row would fill gigabytes for one photo: the job fails with exit 1 and writes
// nothing, both when the page passes the size cap and when the memory runs out
// first (under a memory limit), instead of aborting.
TEST_F(CCommandLineTest, TemplateBombFailsInBoundedMemory) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010E, std::string(30000, 'd')).Ascii(0x010F, "M").Ascii(0x0110, "Model");
  WriteBytes(T("a.jpg"), MakeJpeg(b.Block()));
  struct {
    const char* what;
    int nRepeats;  // the long row gives nRepeats x 30000 bytes
    bool bMemoryLimit;
  } cases[] = {
      {"just over the size cap", 3000, false},
      {"gigabytes under a memory limit", 200000, true},
  };
  for (const auto& c : cases) {
    std::string strBomb = "$S_LOOP$s_LoopI";
    for (int i = 0; i < c.nRepeats; ++i) strBomb += "$3rd";
    strBomb += "$e_LoopI$E_LOOP";
    WriteBytes(T("bomb.htm"), strBomb);
    pid_t pid = fork();
    if (pid == 0) {
      // The address sanitizer reserves more address space than any such limit.
      if (c.bMemoryLimit && !kAddressSanitizer) {
        struct rlimit lim = {1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &lim);
      }
      _exit(Run({"-oht", T("a.jpg"), T("bomb.htm"), T("a.html")}));
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << c.what << " " << st;
    EXPECT_FALSE(std::filesystem::exists(T("a.html"))) << c.what;
  }
}

namespace {

// The user's language for the toolkit's texts; numbers and character classes stay "C".
TEST(UserLocale, MessagesAndTimesFollowTheUser) {
  setenv("LC_ALL", "C.UTF-8", 1);
  SetupUserLocale();
  EXPECT_STREQ(setlocale(LC_MESSAGES, nullptr), "C.UTF-8");
  EXPECT_STREQ(setlocale(LC_TIME, nullptr), "C.UTF-8");
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
  unsetenv("LC_ALL");
  setlocale(LC_ALL, "C");
}

}  // namespace

// The summary job: the dialog's CSV without a window, its rows and switch from the
// arguments or from what the dialog stored.
TEST_F(CCommandLineTest, SummaryJob) {
  std::filesystem::create_directories(T("pics/sub"));
  WriteBytes(T("pics/b.jpg"), Photo("B"));
  WriteBytes(T("pics/a.JPEG"), Photo("A"));
  WriteBytes(T("pics/sub/c.jpg"), Photo("C"));
  WriteBytes(T("pics/none.jpg"), MakeJpegWithoutExif());
  auto expected = [&](const CCatalogueTicks& ticks, bool bSub) {
    std::vector<std::string> files;
    CollectSummaryFiles(T("pics"), bSub, files);
    return MakeSummaryCsv(CSummaryColumns(ticks), files);
  };
  CCatalogueTicks nameAndMake{};
  nameAndMake[1] = nameAndMake[8] = true;

  // Nothing stored: the default rows, subfolders on, exif.csv in the folder.
  EXPECT_EQ(Run({"-os", T("pics/")}), 0);
  EXPECT_EQ(ReadBytes(T("pics/exif.csv")), expected(DefaultTicks(), true));
  // Rows and switch from the arguments, in either order; headings in the list ignored.
  EXPECT_EQ(Run({"-os", T("pics"), "--sub=0", T("out.csv"), "--rows=8,0,1,6"}), 0);
  EXPECT_EQ(FromCodePage(ReadBytes(T("out.csv"))),
            "\"-\",\"0x010F\"\r\n\"ファイル名\",\"画像入力機器のメーカー名\"\r\n\"a.JPEG\",\"A\"\r\n\"b.jpg\",\"B\"\r\n");
  // What the dialog stored.
  WriteSetting(setting::kSumSubFolder, 0);
  const std::vector<uint8_t> stored = EncodeTicks(nameAndMake);
  WriteSettingBinary(setting::kSumChecked, stored.data(), stored.size());
  EXPECT_EQ(Run({"-os", T("pics"), T("stored.csv")}), 0);
  EXPECT_EQ(ReadBytes(T("stored.csv")), expected(nameAndMake, false));
  EXPECT_EQ(Run({"-os", T("pics"), T("stored.csv"), "--sub=1"}), 0);
  EXPECT_EQ(ReadBytes(T("stored.csv")), expected(nameAndMake, true));
  // A folder without photos still gets its two heading lines.
  std::filesystem::create_directories(T("empty"));
  EXPECT_EQ(Run({"-os", T("empty"), T("empty.csv"), "--rows=1"}), 0);
  EXPECT_EQ(FromCodePage(ReadBytes(T("empty.csv"))), "\"-\"\r\n\"ファイル名\"\r\n");

  // Failures write nothing and leave an earlier CSV alone.
  WriteBytes(T("keep.csv"), "earlier");
  const std::vector<std::vector<std::string>> failing = {
      {"-os", T("missing"), T("keep.csv")},         {"-os", T("pics/b.jpg"), T("keep.csv")},
      {"-os", T("pics"), T("keep.csv"), "--rows=183"}, {"-os", T("pics"), T("keep.csv"), "--rows="},
      {"-os", T("pics"), T("keep.csv"), "--sub=2"},  {"-os", T("pics"), T("keep.csv"), "--columns=1"},
      {"-os", T("pics"), T("keep.csv"), T("second.csv")}, {"-os", T("pics"), T("no/such/folder/x.csv")},
      {"-os", T("pics"), T("pics/sub")},           {"-os", T("pics"), T("keep.csv"), "--rows=0,6,31"},
  };
  // A CSV named like one of the photos would replace it: refused.
  const std::string photo = ReadBytes(T("pics/b.jpg"));
  EXPECT_EQ(Run({"-os", T("pics"), T("pics/b.jpg")}), 1);
  EXPECT_EQ(ReadBytes(T("pics/b.jpg")), photo);
  for (const auto& args : failing) {
    EXPECT_EQ(Run(args), 1) << args.back();
    EXPECT_EQ(ReadBytes(T("keep.csv")), "earlier") << args.back();
  }
  EXPECT_FALSE(std::filesystem::exists(T("second.csv")));
  // A write that fails part-way leaves the earlier CSV and no temporary file.
  SetSafeWriteFaultHook(FailAfter50);
  EXPECT_EQ(Run({"-os", T("pics"), T("keep.csv")}), 1);
  SetSafeWriteFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(T("keep.csv")), "earlier");
  for (const auto& e : std::filesystem::directory_iterator(m_dir.Path()))
    EXPECT_NE(e.path().filename().string().rfind(".tagmira", 0), 0u) << e.path();

  // The program itself (its settings file is its own): silent unless standard error is
  // a terminal.
  CRunResult r = RunProgram({"-os", T("pics"), T("run.csv"), "--rows=1,8", "--sub=0"}, m_dir.Path(), false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(T("run.csv")), expected(nameAndMake, false));
  r = RunProgram({"-os", T("pics"), T("run.csv"), "--rows=1,8", "--sub=1"}, m_dir.Path(), true);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("4 / 4"), std::string::npos) << r.err;
}

// The summary job on one thread and on several: the same CSV byte for byte and the same
// exit status, a write failing part-way included.
TEST_F(CCommandLineTest, SummaryJobSameOnOneAndSeveralThreads) {
  std::filesystem::create_directories(T("pics/sub"));
  std::filesystem::create_directories(T("pics/dir.jpg"));
  for (int i = 0; i < 12; ++i)
    WriteBytes(T(i % 4 ? "pics/p" : "pics/sub/s") + std::to_string(i) + ".jpg", Photo("M" + std::to_string(i)));
  WriteBytes(T("pics/none.jpg"), MakeJpegWithoutExif());
  WriteBytes(T("pics/text.jpg"), "no photo");
  ASSERT_EQ(symlink(T("pics/gone.jpg").c_str(), T("pics/dangling.jpg").c_str()), 0);
  struct CCase {
    std::vector<std::string> options;
    bool bFailWrite;
    int nStatus;
  };
  const CCase cases[] = {
      {{"--sub=1"}, false, 0},
      {{"--sub=0", "--rows=1,2,5,8,9"}, false, 0},
      {{"--sub=1"}, true, 1},
  };
  for (const CCase& c : cases) {
    std::map<std::string, std::pair<int, std::string>> runs;
    for (const char* pszThreads : {"1", "3", "8"}) {
      const std::string out = T(std::string("out") + pszThreads + ".csv");
      WriteBytes(out, "earlier");
      std::vector<std::string> args = {"-os", T("pics"), out};
      args.insert(args.end(), c.options.begin(), c.options.end());
      setenv("TAGMIRA_THREADS", pszThreads, 1);
      if (c.bFailWrite) SetSafeWriteFaultHook(FailAfter50);
      const int nStatus = Run(args);
      SetSafeWriteFaultHook(nullptr);
      unsetenv("TAGMIRA_THREADS");
      runs[pszThreads] = {nStatus, ReadBytes(out)};
    }
    const std::string tag = c.options.back() + (c.bFailWrite ? " failing" : "");
    EXPECT_EQ(runs["1"].first, c.nStatus) << tag;
    EXPECT_EQ(runs["1"].second == "earlier", c.bFailWrite) << tag;
    for (const char* pszThreads : {"3", "8"}) {
      EXPECT_EQ(runs[pszThreads].first, runs["1"].first) << tag << ", " << pszThreads << " threads";
      EXPECT_TRUE(runs[pszThreads].second == runs["1"].second) << tag << ", " << pszThreads << " threads";
    }
  }
}
