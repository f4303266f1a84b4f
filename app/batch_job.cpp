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
#include "batch/bat_options.h"
#include "batch/bat_run.h"
#include "platform/disk_flush.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"

namespace {

struct CDateOption {
  const char* pszName;  // with the "=" that ends it
  BatValue value;
};
// In the order of BatValue.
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

}  // namespace

bool ParseBatchDateArgs(const std::vector<std::string>& args, CBatOptions& options, std::string& strError) {
  // args: program, "-bd", folder, options...
  if (args.size() < 3 || args[2].empty()) {
    strError = "フォルダ名が空欄です";
    return false;
  }
  CBatRequest request;
  request.strFolder = args[2];
  request.bAddMissing = GetSettingInt(setting::kBatAddMissing) != 0;
  request.bSubFolders = GetSettingInt(setting::kBatSubFolder) != 0;
  bool abFixed[kBatValueCount] = {false, false, false};
  bool abShiftDates[kBatValueCount] = {true, true, true};
  bool bDates = false;
  std::string strShiftArg, strZoneArg;
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    bool bKnown = false;
    for (const CDateOption& opt : kDateOptions) {
      if (!TakeOptionValue(a, opt.pszName, v)) continue;
      abFixed[opt.value] = true;
      request.astrDate[opt.value] = v;
      bKnown = true;
    }
    if (bKnown) continue;
    if (TakeOptionValue(a, "--add-missing=", v)) {
      if (!ParseSwitchOption(a, v, request.bAddMissing, strError)) return false;
    } else if (TakeOptionValue(a, "--sub=", v)) {
      if (!ParseSwitchOption(a, v, request.bSubFolders, strError)) return false;
    } else if (TakeOptionValue(a, "--shift=", v)) {
      request.bShift = true;
      request.strShift = v;
      strShiftArg = a;
    } else if (TakeOptionValue(a, "--dates=", v)) {
      if (!ParseDateList(a, v, abShiftDates, strError)) return false;
      bDates = true;
    } else if (TakeOptionValue(a, "--tz=", v)) {
      request.strTimeZone = v;
      strZoneArg = a;
    } else {
      strError = "不明なオプションです: " + a;
      return false;
    }
  }
  const bool bFixed = abFixed[kBatShot] || abFixed[kBatChanged] || abFixed[kBatDigitized];
  if (request.bShift && bFixed) {
    strError = "--shift と --shot、--changed、--digitized は同時に指定できません";
    return false;
  }
  if (bDates && !request.bShift) {
    strError = "--dates は --shift と一緒に指定してください";
    return false;
  }
  for (int i = 0; i < kBatValueCount; ++i) request.abChange[i] = request.bShift ? abShiftDates[i] : abFixed[i];
  int nValue = -1;
  switch (MakeBatOptions(request, options, &nValue)) {
    case BatRequestFault::kNone:
      return true;
    case BatRequestFault::kNoFolder:
      strError = "フォルダ名が空欄です";
      break;
    case BatRequestFault::kNoDate:
      strError = "--shot、--changed、--digitized、--shift のどれかを指定してください";
      break;
    case BatRequestFault::kBadDate:
      strError = std::string("日時は \"YYYY:MM:DD HH:MM:SS\" の実在する日時で指定してください: ") +
                 kDateOptions[nValue].pszName + request.astrDate[nValue];
      break;
    case BatRequestFault::kBadShift:
      strError = "ずらす量は \"[+|-][日数 ]HH:MM:SS\" で指定してください: " + strShiftArg;
      break;
    case BatRequestFault::kBadTimeZone:
      strError = "時差は \"+HH:MM\" か \"-HH:MM\" で指定してください: " + strZoneArg;
      break;
    case BatRequestFault::kFolderMissing:
      strError = FolderMissingText(request.strFolder);
      break;
  }
  return false;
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
  run.SetThreads(static_cast<int>(JobThreadCount(kBatThreads)));
  CConsoleJob console;
  // Each photo is flushed before its rename; the folder once per batch of renames.
  CFolderFlushes flushes;
  run.Run(console);
  const bool bFlushed = flushes.Close();
  if (!bFlushed) PrintJobProblem(flushes.FailureText());
  return console.End(run.GetResult()) == 0 && bFlushed;
}
