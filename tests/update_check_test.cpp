// The update check against a server of our own on 127.0.0.1: the answers of the first
// line, the messages, the time limits and the reading of only what the line needs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "mainwnd/update_check.h"
#include "mainwnd/update_check_worker.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "tests/local_http_server.h"
#include "tests/test_util.h"

namespace {

struct Shown {
  std::string strText, strCaption;
  int nStyle;
};
std::vector<Shown> g_shown;
int g_nAnswer = kIdNo;
std::vector<std::string> g_opened;

int RecordMessage(const std::string& t, const std::string& c, int s) {
  g_shown.push_back({t, c, s});
  return g_nAnswer;
}
bool RecordOpen(const std::string& s) {
  g_opened.push_back(s);
  return true;
}

class UpdateCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's server is on this machine: no proxy in between.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    g_shown.clear();
    g_opened.clear();
    g_nAnswer = kIdNo;
    SetMessageHook(RecordMessage);
    SetDesktopOpenHook(RecordOpen);
  }
  void TearDown() override {
    SetMessageHook(nullptr);
    SetDesktopOpenHook(nullptr);
  }
  const CHttpLimits kShort{500, 1500};
};

TEST_F(UpdateCheckTest, AnswersOfTheFirstLine) {
  struct Case {
    const char* body;
    CUpdateAnswer::Kind kind;
    const char* version;
  } cases[] = {
      {"Exif-173", CUpdateAnswer::kNewer, "1.73"},
      {"Exif-173\r\nsecond line\r\n", CUpdateAnswer::kNewer, "1.73"},
      {"Exif-173  \n", CUpdateAnswer::kNewer, "1.73"},
      {"Exif-1000\n", CUpdateAnswer::kNewer, "10.00"},
      {"Exif-172", CUpdateAnswer::kNoUpdate, ""},
      {"Exif-99", CUpdateAnswer::kNoUpdate, ""},
      {"Exif-abc", CUpdateAnswer::kNoUpdate, ""},       // no digits: version 0
      {"Exif173", CUpdateAnswer::kNoUpdate, ""},        // no "-": the whole line, no digits
      {"Exif-99999999999999999999", CUpdateAnswer::kNewer, "999999999999999999.99"},
      {" Exif-173", CUpdateAnswer::kNoVersionInfo, ""},
      {"exif-173", CUpdateAnswer::kNoVersionInfo, ""},
      {"", CUpdateAnswer::kNoVersionInfo, ""},
      {"<html>Not Found</html>", CUpdateAnswer::kNoVersionInfo, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    CLocalHttpServer server(CLocalHttpServer::kAnswer, CLocalHttpServer::Response(c.body));
    CUpdateAnswer a = FetchUpdateAnswer(MakeUpdateCheckUrl(server.Base(), kProductVersionNumber), kProductVersionNumber, kProductKey);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.strVersion, c.version);
  }
}

// The request: GET of the check address with the agent name.
TEST_F(UpdateCheckTest, RequestAndNoRedirect) {
  CLocalHttpServer server(CLocalHttpServer::kAnswer,
                          "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 8\r\n"
                          "Connection: close\r\n\r\nExif-180");
  CUpdateAnswer a = FetchUpdateAnswer(MakeUpdateCheckUrl(server.Base(), 172), 172, kProductKey, kShort);
  std::string req = server.LastRequest();
  EXPECT_EQ(req.substr(0, req.find("\r\n")), "GET /cgi/upcheck.cgi?app=Exif&ver=172 HTTP/1.1");
  EXPECT_NE(req.find("\r\nUser-Agent: Kestov_UpChecker"), std::string::npos);
  // The redirect is not followed: its own body is the answer.
  EXPECT_EQ(a.kind, CUpdateAnswer::kNewer);
  EXPECT_EQ(a.strVersion, "1.80");
}

// No server, or one that never answers: a connection error within the time limit.
TEST_F(UpdateCheckTest, ConnectionErrorsEndWithinTheLimit) {
  int nClosedPort;
  {
    CLocalHttpServer gone(CLocalHttpServer::kAnswer);
    nClosedPort = gone.Port();
  }
  CLocalHttpServer silent(CLocalHttpServer::kSilent);
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(nClosedPort) + "/x", silent.Base() + "/x"}) {
    SCOPED_TRACE(url);
    auto t0 = std::chrono::steady_clock::now();
    CUpdateAnswer a = FetchUpdateAnswer(url, kProductVersionNumber, kProductKey, kShort);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(a.kind, CUpdateAnswer::kConnectError);
    EXPECT_LT(ms, 3000);
  }
  EXPECT_EQ(CHttpLimits().nConnectMs, 10000);
  EXPECT_EQ(CHttpLimits().nTotalMs, 20000);
}

// The worker: the answer of a server that answers arrives through TakeAnswer; against one
// that never answers the request runs on with the caller free, and stopping it (the box
// closed) ends it within about a second, long before its time limit.
TEST_F(UpdateCheckTest, WorkerAnswersAndStopsAtOnce) {
  CLocalHttpServer server(CLocalHttpServer::kAnswer, CLocalHttpServer::Response("Exif-173\r\n"));
  CUpdateCheckWorker worker;
  EXPECT_FALSE(worker.IsChecking());
  worker.Start(MakeUpdateCheckUrl(server.Base(), kProductVersionNumber), kProductVersionNumber, kProductKey, kShort);
  std::optional<CUpdateAnswer> a;
  for (int i = 0; i < 300 && !a; ++i) {
    a = worker.TakeAnswer();
    if (!a) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, CUpdateAnswer::kNewer);
  EXPECT_FALSE(worker.IsChecking());

  CLocalHttpServer silent(CLocalHttpServer::kSilent);
  worker.Start(silent.Base() + "/x", kProductVersionNumber, kProductKey);  // the 20 s limits
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(worker.IsChecking());
  EXPECT_FALSE(worker.TakeAnswer());
  auto t0 = std::chrono::steady_clock::now();
  worker.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
  EXPECT_FALSE(worker.IsChecking());
}

// Only the first 99 bytes of a long line count, and an endless body is not read on.
TEST_F(UpdateCheckTest, LongAndEndlessBodiesAreCutAtTheLine) {
  std::string longLine = "Exif-" + std::string(195, '1');
  CLocalHttpServer server(CLocalHttpServer::kAnswer, CLocalHttpServer::Response(longLine + "\n"));
  CHttpFirstLine r = HttpGetFirstLine(server.Base() + "/", kUpdateAgent, kUpdateLineMaxBytes, kShort);
  ASSERT_TRUE(r.bOk);
  EXPECT_EQ(r.strLine, longLine.substr(0, 99));

  CLocalHttpServer endless(CLocalHttpServer::kEndless);
  auto t0 = std::chrono::steady_clock::now();
  r = HttpGetFirstLine(endless.Base() + "/", kUpdateAgent, kUpdateLineMaxBytes, CHttpLimits{500, 5000});
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(r.bOk);
  EXPECT_EQ(r.strLine, std::string(99, 'x'));
  EXPECT_LT(ms, 2000);
}

// The messages of the three outcomes; Yes opens the program's page.
TEST_F(UpdateCheckTest, MessagesAndThePage) {
  const std::string page = MakeProgramPageUrl("https://www.tagmira.example");
  EXPECT_EQ(page, "https://www.tagmira.example/exif.html");
  struct Case {
    const char* body;
    int nAnswer;
    const char* text;
    const char* caption;
    int nStyle;
    bool bOpened;
  } cases[] = {
      {"Exif-173\r\n", kIdYes, "最新バージョン\"1.73\"が出ています。\r\nwebページを開きますか？", "バージョンチェック",
       kMbYesNo | kMbIconQuestion, true},
      {"Exif-173", kIdNo, "最新バージョン\"1.73\"が出ています。\r\nwebページを開きますか？", "バージョンチェック",
       kMbYesNo | kMbIconQuestion, false},
      {"Exif-172", kIdOk, "バージョンアップはありません。", "バージョンチェック", kMbOk | kMbIconInfo, false},
      {" Exif-173", kIdOk, "バージョン情報がありません", "エラー", kMbOk | kMbIconError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    g_shown.clear();
    g_opened.clear();
    g_nAnswer = c.nAnswer;
    CLocalHttpServer server(CLocalHttpServer::kAnswer, CLocalHttpServer::Response(c.body));
    CheckForUpdate(MakeUpdateCheckUrl(server.Base(), kProductVersionNumber), kProductVersionNumber, kProductKey, page, kShort);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].strText, c.text);
    EXPECT_EQ(g_shown[0].strCaption, c.caption);
    EXPECT_EQ(g_shown[0].nStyle, c.nStyle);
    EXPECT_EQ(g_opened, c.bOpened ? std::vector<std::string>{page} : std::vector<std::string>{});
  }
  g_shown.clear();
  CheckForUpdate("http://127.0.0.1:1/x", kProductVersionNumber, kProductKey, page, kShort);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].strText, "接続エラー");
  EXPECT_EQ(g_shown[0].nStyle, kMbOk | kMbIconError);
}

// The base addresses come from the settings, checked like the map address.
TEST_F(UpdateCheckTest, BaseAddressesFromTheSettings) {
  CTempDir dir;
  SetProfilePath(dir.File("Tagmira.ini"));
  EXPECT_EQ(GetUpdateBaseUrl(), "https://www.tagmira.example");
  EXPECT_EQ(MakeUpdateCheckUrl(GetUpdateBaseUrl(), 172), "https://www.tagmira.example/cgi/upcheck.cgi?app=Exif&ver=172");
  struct Case {
    const char* value;
    const char* base;
  } cases[] = {
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"https://updates.example.org/tagmira", "https://updates.example.org/tagmira"},
      {"file:///etc/passwd", "https://www.tagmira.example"},
      {"ftp://example.org", "https://www.tagmira.example"},
      {"https:///nohost", "https://www.tagmira.example"},
      {"http://a b", "https://www.tagmira.example"},
  };
  for (const Case& c : cases) {
    WriteProfileString("Main", "UpdateUrl", c.value);
    WriteProfileString("Main", "WebUrl", c.value);
    EXPECT_EQ(GetUpdateBaseUrl(), c.base) << c.value;
    EXPECT_EQ(GetWebBaseUrl(), c.base) << c.value;
  }
  SetProfilePath("");
  // The number the update check sends is the version the program shows.
  EXPECT_EQ(MakeVersionText(kProductVersionNumber), std::string("Tagmira Version ") + kProductVersion);
}

}  // namespace
