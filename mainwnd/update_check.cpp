/*
 * Builds the web addresses for the update check and runs the check in two halves joined by a
 * CUpdateAnswer. The first half does the request and turns the reply, or its failure, into one of
 * four kinds without showing anything; the second maps that kind to a message box. The caller
 * passes in addresses, own version and key, and nothing is kept between calls.
 */
#include "mainwnd/update_check.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "mainwnd/list_commands.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/settings_keys.h"
#include "platform/str_format.h"

// These const pointers are visible to other sources only because the included header declares them
// extern first; a namespace-scope const is otherwise local to its file.
const char* const kProductKey = "Exif";
const char* const kUpdateAgent = "Kestov_UpChecker";

namespace {
const char* const kCheckCaption = "バージョンチェック";
const char* const kConnectErrorText = "接続エラー";
const char* const kNoVersionInfoText = "バージョン情報がありません";
const char* const kNoUpdateText = "バージョンアップはありません。";

// "173" becomes "1.73": a point before the last two characters.
std::string WithVersionPoint(std::string s) {
  // Text shorter than two characters gets the point in front: "7" becomes ".7".
  s.insert(s.size() >= 2 ? s.size() - 2 : 0, ".");
  return s;
}

// Leading white space skipped, then decimal digits; none give 0, too many stop at the
// largest int.
int ReadDecimal(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  long long n = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    n = n * 10 + (s[i] - '0');
    // Checked after each digit, so n stays far below the long long limit however many digits
    // follow.
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}
}  // namespace

std::string GetUpdateBaseUrl() { return GetWebBaseSetting(setting::kUpdateUrl); }
std::string GetWebBaseUrl() { return GetWebBaseSetting(setting::kWebUrl); }

std::string MakeUpdateCheckUrl(const std::string& strBase, int nVersion) {
  return strBase + StrFormat("/cgi/upcheck.cgi?app=%s&ver=%d", kProductKey, nVersion);
}
std::string MakeProgramPageUrl(const std::string& strBase) { return strBase + "/exif.html"; }
// The point is counted from the end of the whole sentence, so the number must stay last in the
// format.
std::string MakeVersionText(int nVersion) { return WithVersionPoint(StrFormat("Tagmira Version %d", nVersion)); }

CUpdateAnswer ReadUpdateLine(const std::string& strLine, int nOwnVersion, const std::string& strKey) {
  std::string line;
  for (char c : strLine)
    if (c != '\r') line += c;
  CUpdateAnswer answer;
  // A line shorter than the key, an empty one included, compares unequal and ends here too.
  if (line.compare(0, strKey.size(), strKey) != 0) {
    answer.kind = CUpdateAnswer::kNoVersionInfo;
    return answer;
  }
  size_t nDash = line.find('-');
  // Without a dash the whole line is kept; if it starts with a letter, as in "Exif173", it reads
  // as 0. Trailing white space must go because the point is placed from the end: "173 " would
  // become "17.3 ".
  std::string strNumber = nDash == std::string::npos ? line : line.substr(nDash + 1);
  while (!strNumber.empty() && std::isspace(static_cast<unsigned char>(strNumber.back()))) strNumber.pop_back();
  // With own version 172, "Exif-173" gives 173 and is newer; an equal or lower number is no
  // update.
  if (ReadDecimal(strNumber) > nOwnVersion) {
    answer.kind = CUpdateAnswer::kNewer;
    answer.strVersion = WithVersionPoint(strNumber);
  } else {
    answer.kind = CUpdateAnswer::kNoUpdate;
  }
  return answer;
}

CUpdateAnswer FetchUpdateAnswer(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
                                const CHttpLimits& limits) {
  CHttpFirstLine r = HttpGetFirstLine(strCheckUrl, kUpdateAgent, kUpdateLineMaxBytes, limits);
  // A default-constructed answer already has the kind kConnectError.
  if (!r.bOk) return CUpdateAnswer{};
  return ReadUpdateLine(r.strLine, nOwnVersion, strKey);
}

void ShowUpdateAnswer(const CUpdateAnswer& answer, const std::string& strPageUrl) {
  switch (answer.kind) {
    case CUpdateAnswer::kConnectError:
      ShowError(kConnectErrorText);
      break;
    case CUpdateAnswer::kNoVersionInfo:
      ShowError(kNoVersionInfoText);
      break;
    case CUpdateAnswer::kNewer: {
      std::string text = "最新バージョン\"" + answer.strVersion + "\"が出ています。\r\nwebページを開きますか？";
      if (ShowMessage(text, kCheckCaption, kMbYesNo | kMbIconQuestion) == kIdYes) OpenWithDesktop(strPageUrl);
      break;
    }
    case CUpdateAnswer::kNoUpdate:
      ShowMessage(kNoUpdateText, kCheckCaption, kMbOk | kMbIconInfo);
      break;
  }
}

void CheckForUpdate(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
                    const std::string& strPageUrl, const CHttpLimits& limits) {
  // The request finishes before any box appears, so the caller waits for both.
  ShowUpdateAnswer(FetchUpdateAnswer(strCheckUrl, nOwnVersion, strKey, limits), strPageUrl);
}
