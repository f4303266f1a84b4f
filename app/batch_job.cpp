// The batch date job of the command line:
//   -bd "Target Folder" [--shot=D] [--changed=D] [--digitized=D] [--add-missing=0|1] [--sub=0|1]
// Sets DateTimeOriginal, DateTime and DateTimeDigitized of every JPEG of the folder
// through the same run as the batch window. Its log lines go to standard output; an
// argument it cannot use is one line on standard error before anything is touched.
#include <cstdio>

#include "app/command_line.h"
#include "app/job_threads.h"
#include "batch/bat_date.h"
#include "batch/bat_run.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"

namespace {

// Photos the job keeps on workers at once (TAGMIRA_THREADS sets another count): enough
// for the file system to commit the rewrites' flushes together; more only wait longer
// for the same disk.
constexpr int kJobPhotosInFlight = 8;

struct CDateOption {
  const char* pszName;  // with the "=" that ends it
  BatValue value;
};
constexpr CDateOption kDateOptions[] = {
    {"--shot=", kBatShot},
    {"--changed=", kBatChanged},
    {"--digitized=", kBatDigitized},
};

bool StartsWith(const std::string& s, const char* psz, std::string& rest) {
  const std::string prefix(psz);
  if (s.compare(0, prefix.size(), prefix) != 0) return false;
  rest = s.substr(prefix.size());
  return true;
}

// "0" or "1" after the option name.
bool ParseSwitch(const std::string& strArg, const std::string& strValue, bool& b, std::string& strError) {
  if (strValue != "0" && strValue != "1") {
    strError = "0 か 1 を指定してください: " + strArg;
    return false;
  }
  b = strValue == "1";
  return true;
}

class CStdoutView : public CBatView {
 public:
  void OnLogLine(const std::string& strLine) override {
    fwrite(strLine.data(), 1, strLine.size(), stdout);
    fputc('\n', stdout);
  }
};

}  // namespace

bool ParseBatchDateArgs(const std::vector<std::string>& args, CBatOptions& options, std::string& strError) {
  // args: program, "-bd", folder, options...
  if (args.size() < 3 || args[2].empty()) {
    strError = "フォルダ名が空欄です";
    return false;
  }
  options = CBatOptions();
  options.m_strFolder = args[2];
  options.m_bAddMissing = GetSettingInt(setting::kBatAddMissing) != 0;
  options.m_bSubFolders = GetSettingInt(setting::kBatSubFolder) != 0;
  for (bool& b : options.m_bChange) b = false;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    bool bKnown = false;
    for (const CDateOption& opt : kDateOptions) {
      if (!StartsWith(a, opt.pszName, v)) continue;
      if (!IsRealExifDateTime(v)) {
        strError = "日時は \"YYYY:MM:DD HH:MM:SS\" の実在する日時で指定してください: " + a;
        return false;
      }
      options.m_bChange[opt.value] = true;
      options.m_strDateText[opt.value] = v;
      bKnown = true;
    }
    if (bKnown) continue;
    if (StartsWith(a, "--add-missing=", v)) {
      if (!ParseSwitch(a, v, options.m_bAddMissing, strError)) return false;
    } else if (StartsWith(a, "--sub=", v)) {
      if (!ParseSwitch(a, v, options.m_bSubFolders, strError)) return false;
    } else {
      strError = "不明なオプションです: " + a;
      return false;
    }
  }
  if (!options.m_bChange[kBatShot] && !options.m_bChange[kBatChanged] && !options.m_bChange[kBatDigitized]) {
    strError = "--shot、--changed、--digitized のどれかを指定してください";
    return false;
  }
  // A folder that is not there would only give "0 個中 0 個": say so instead.
  if (ClassifyPath(options.m_strFolder) != 1) {
    strError = "フォルダがありません: " + options.m_strFolder;
    return false;
  }
  return true;
}

bool RunBatchDateJob(const std::vector<std::string>& args) {
  CBatOptions options;
  std::string strError;
  if (!ParseBatchDateArgs(args, options, strError)) {
    fprintf(stderr, "tagmira: %s\n", strError.c_str());
    return false;
  }
  CBatRun run(options);
  run.SetPhotosInFlight(static_cast<int>(JobThreadCount(kJobPhotosInFlight)));
  CStdoutView view;
  run.Run(view);
  fflush(stdout);
  return run.m_nProcessed == run.m_nTotal;
}
