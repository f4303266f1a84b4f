// The built-in page of a real photo, opened in a headless browser: both tables are
// there, with their rows and the texts of the report, decoded from Shift_JIS.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "reports/file_out.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

// The test checks this path with access() before it prepares anything, so a machine without the
// browser skips instead of failing.
constexpr const char kChromium[] = "/usr/bin/chromium";

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  // The search resumes one character past the start of a match, so overlapping matches count too:
  // "aa" is found twice in "aaa".
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The element from the opening tag that starts with `open` to its "</table>".
std::string TableOf(const std::string& dom, const std::string& open) {
  // Returns an empty string when either tag is missing. The closing tag is left out, and a nested
  // table would end the text early.
  size_t b = dom.find(open);
  if (b == std::string::npos) return std::string();
  size_t e = dom.find("</table>", b);
  return e == std::string::npos ? std::string() : dom.substr(b, e - b);
}

// Runs the browser on the page and returns the DOM it built (stdout).
std::string DumpDom(const std::string& strPage, const std::string& strWork) {
  // A separate profile in the work folder keeps the run apart from the user's own browser settings
  // and any instance already running.
  std::string strProfile = strWork + "/profile", strOut = strWork + "/dom.html";
  std::filesystem::create_directories(strProfile);
  // timeout is the program started, with the browser as its argument, so a hung page ends after 90
  // seconds and waitpid can return.
  std::vector<std::string> args = {"/usr/bin/timeout", "90", kChromium, "--headless", "--disable-gpu", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + strProfile};
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--dump-dom");
  args.push_back("file://" + strPage);
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int n = open("/dev/null", O_WRONLY);
    dup2(o, 1);
    dup2(n, 2);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit keeps the child from flushing stdio buffers copied from
    // the test process.
    _exit(127);
  }
  int st = 0;
  // The output file is complete only once the child has ended, so the wait comes before the read.
  waitpid(pid, &st, 0);
  return ReadBytes(strOut);
}

}  // namespace

TEST(Chromium, BuiltInPageShowsBothTables) {
  if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "no chromium";
  CTempDir dir;
  std::string photo = dir.File("Canon_40D.jpg");
  std::filesystem::copy_file(TestPhoto("Canon_40D.jpg"), photo);
  // copy_file also copies the permissions, so a read-only source would give a read-only copy.
  std::filesystem::permissions(photo, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

  CFileOut out;
  out.m_bUseTemplate = false;
  ASSERT_TRUE(out.LoadTargetFile(true, photo));
  ASSERT_GT(out.m_table.GetRowCount(), 10u);
  std::string page = dir.File("Canon_40D.html");
  ASSERT_TRUE(WriteReportFile(page, out.MakeHtmlReport()));

  std::string dom = DumpDom(page, dir.Path());
  ASSERT_FALSE(dom.empty()) << "the browser gave no DOM";

  std::string info = TableOf(dom, "<table class=\"info\"");
  ASSERT_FALSE(info.empty()) << dom.substr(0, 2000);
  EXPECT_EQ(Count(info, "<tr"), 7u);  // the heading and six information lines
  EXPECT_NE(info.find("<th colspan=\"2\" abbr=\"if\">画像情報</th>"), std::string::npos);
  EXPECT_NE(info.find("<td>ファイル名 : </td>"), std::string::npos);
  EXPECT_NE(info.find("<td>" + photo + "</td>"), std::string::npos);
  EXPECT_NE(info.find("<td>" + out.m_table.m_info.attr[kAttrSize] + " バイト</td>"), std::string::npos);
  EXPECT_NE(info.find("<td>" + out.m_table.m_info.attr[kAttrByteOrder] + "</td>"), std::string::npos);

  std::string main = TableOf(dom, "<table class=\"main\"");
  ASSERT_FALSE(main.empty());
  // One row for each table row plus the column headings.
  EXPECT_EQ(Count(main, "<tr"), out.m_table.GetRowCount() + 1);
  EXPECT_NE(main.find("<th abbr=\"tn\">タグ名称</th>"), std::string::npos);
  EXPECT_NE(main.find("<th colspan=\"2\" abbr=\"ifd\">0th IFD</th>"), std::string::npos);
  size_t nHeadings = 0, nCells = 0;
  for (size_t i = 0; i < out.m_table.GetRowCount(); ++i) {
    if (out.m_table.m_aRowKind[i] == kRowHeading) {
      ++nHeadings;
      EXPECT_NE(main.find("<th abbr=\"count\">" + out.m_table.m_aColText[1][i] + "</th>"), std::string::npos);
    } else {
      // Heading rows hold th cells only, every other row three td cells: 40 rows with 4 headings
      // give 36 * 3 = 108.
      nCells += 3;
    }
  }
  EXPECT_EQ(Count(main, "<td>"), nCells);
  EXPECT_EQ(Count(main, "abbr=\"ifd\""), nHeadings);
  EXPECT_NE(main.find("<td>0x010F</td>"), std::string::npos);
  EXPECT_NE(main.find("<td>画像入力機器のメーカー名</td>"), std::string::npos);
  EXPECT_NE(main.find("<td>Canon</td>"), std::string::npos);
  // The picture links to the photo.
  EXPECT_NE(dom.find("<img src=\"file://" + photo + "\""), std::string::npos);
}
