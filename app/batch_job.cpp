// The batch date job of the command line:
//   -bd "Target Folder" [--shot=D] [--changed=D] [--digitized=D] [--add-missing=0|1] [--sub=0|1]
//   -bd "Target Folder" --shift="[+|-][D ]HH:MM:SS" [--dates=shot,changed,digitized] [--sub=0|1]
// and with either form [--tz=[+|-]HH:MM]. Sets, or shifts from each photo's own value,
// DateTimeOriginal, DateTime and DateTimeDigitized of every JPEG of the folder (and
// the offset tags of those dates) through the same run as the batch window. Its log lines go to standard output; an
// argument it cannot use is one line on standard error before anything is touched.
#include <cstdio>

#include "app/command_line.h"
#include "app/console_job.h"
#include "jobs/job_threads.h"
#include "batch/bat_date.h"
#include "batch/bat_run.h"
#include "engine/exif_date.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"

namespace {

struct CDateOption {
  const char* pszName;  // with the "=" that ends it
  BatValue value;
};
constexpr CDateOption kDateOptions[] = {
    {"--shot=", kBatShot},
    {"--changed=", kBatChanged},
    {"--digitized=", kBatDigitized},
};

// "shot,changed,digitized" or some of them: the dates a shift moves.
bool ParseDateList(const std::string& strArg, const std::string& strValue, bool abChange[kBatValueCount],
                   std::string& strError) {
  static constexpr const char* kNames[kBatValueCount] = {"shot", "changed", "digitized"};
  for (int i = 0; i < kBatValueCount; ++i) abChange[i] = false;
  size_t at = 0;
  for (;;) {
    const size_t comma = strValue.find(',', at);
    const std::string strName = strValue.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    int n = 0;
    while (n < kBatValueCount && strName != kNames[n]) ++n;
    if (n == kBatValueCount) {
      strError = "shot、changed、digitized をコンマで区切って指定してください: " + strArg;
      return false;
    }
    abChange[n] = true;
    if (comma == std::string::npos) return true;
    at = comma + 1;
  }
}

// The run's log on standard output, its progress on a terminal.
class CConsoleBatView : public CBatView {
 public:
  explicit CConsoleBatView(CConsoleJob& console) : m_console(console) {}
  void OnLogLine(const std::string& strLine) override { m_console.OnLogLine(strLine); }
  void OnCounted(int nTotal) override { m_console.OnCounted(static_cast<size_t>(nTotal)); }
  void OnFileDone(int nDone) override { m_console.OnProgress(static_cast<size_t>(nDone)); }

 private:
  CConsoleJob& m_console;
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
  bool abShiftDates[kBatValueCount] = {true, true, true};
  bool bDates = false;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    bool bKnown = false;
    for (const CDateOption& opt : kDateOptions) {
      if (!TakeOptionValue(a, opt.pszName, v)) continue;
      if (!IsRealExifDateTime(v)) {
        strError = "日時は \"YYYY:MM:DD HH:MM:SS\" の実在する日時で指定してください: " + a;
        return false;
      }
      options.m_bChange[opt.value] = true;
      options.m_strDateText[opt.value] = v;
      bKnown = true;
    }
    if (bKnown) continue;
    if (TakeOptionValue(a, "--add-missing=", v)) {
      if (!ParseSwitchOption(a, v, options.m_bAddMissing, strError)) return false;
    } else if (TakeOptionValue(a, "--sub=", v)) {
      if (!ParseSwitchOption(a, v, options.m_bSubFolders, strError)) return false;
    } else if (TakeOptionValue(a, "--shift=", v)) {
      if (!ParseDateShift(v, options.m_nShiftSeconds)) {
        strError = "ずらす量は \"[+|-][日数 ]HH:MM:SS\" で指定してください: " + a;
        return false;
      }
      options.m_bShift = true;
    } else if (TakeOptionValue(a, "--dates=", v)) {
      if (!ParseDateList(a, v, abShiftDates, strError)) return false;
      bDates = true;
    } else if (TakeOptionValue(a, "--tz=", v)) {
      if (!ParseTimeZoneOffset(v, options.m_strTimeZone)) {
        strError = "時差は \"+HH:MM\" か \"-HH:MM\" で指定してください: " + a;
        return false;
      }
    } else {
      strError = "不明なオプションです: " + a;
      return false;
    }
  }
  const bool bFixed = options.m_bChange[kBatShot] || options.m_bChange[kBatChanged] || options.m_bChange[kBatDigitized];
  if (options.m_bShift && bFixed) {
    strError = "--shift と --shot、--changed、--digitized は同時に指定できません";
    return false;
  }
  if (bDates && !options.m_bShift) {
    strError = "--dates は --shift と一緒に指定してください";
    return false;
  }
  if (options.m_bShift) {
    for (int i = 0; i < kBatValueCount; ++i) options.m_bChange[i] = abShiftDates[i];
  } else if (!bFixed) {
    strError = "--shot、--changed、--digitized、--shift のどれかを指定してください";
    return false;
  }
  // A folder that is not there would only give "0 個中 0 個": say so instead.
  if (CheckJobFolder(options.m_strFolder) != FolderJobStatus::kDone) {
    strError = FolderMissingText(options.m_strFolder);
    return false;
  }
  return true;
}

bool RunBatchDateJob(const std::vector<std::string>& args) {
  CBatOptions options;
  std::string strError;
  if (!ParseBatchDateArgs(args, options, strError)) {
    PrintJobProblem(strError);
    return false;
  }
  CBatRun run(options);
  // The window's count, unless TAGMIRA_THREADS sets another.
  run.SetPhotosInFlight(static_cast<int>(JobThreadCount(kBatPhotosInFlight)));
  CConsoleJob console;
  CConsoleBatView view(console);
  run.Run(view);
  return console.End(run.GetResult()) == 0;
}
