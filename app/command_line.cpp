/*
 * Turns the first argument into one of the jobs or into the decision to open a window.
 * DispatchCommandLine answers the long options itself, then looks the argument up in kJobs, checks
 * the argument count and lets RunJob call the job; JobStatus makes the result an exit status. The
 * printed help and the syntax shown for missing arguments both come from kCmdHelpLines, so a
 * changed option needs its row there changed too.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/job_failure.h"
#include "platform/safe_write.h"
#include "platform/version.h"
#include "platform/write_error.h"

// The size is repeated in the header and must change with the rows: a row short would leave null
// pointers that CommandLineHelpText appends. New rows go after the seventh, because the dialog
// gives fixed ids to the first seven.
const CmdHelpLine kCmdHelpLines[12] = {
    {"テキスト出力", "-ot \"Target Path\" [\"Output Path\"]"},
    {"HTML出力", "-oh \"Target Path\" [\"Output Path\"]"},
    {"テンプレートを使ってHTML出力", "-oht \"Target Path\" \"Template Path\" [\"Output Path\"]"},
    {"CSV出力", "-oc \"Target Path\" [\"Output Path\"]"},
    {"ODM出力", "-od \"Target Path\" [\"Output Path\"]"},
    {"項目変更 / 項目追加", "-w TagID Data \"Target Path\" [-b]"},
    {"オプション 一覧表示", "-?"},
    {"日時の一括変更",
     "-bd \"Target Folder\" [--shot=\"YYYY:MM:DD HH:MM:SS\"]\n"
     "        [--changed=\"YYYY:MM:DD HH:MM:SS\"] [--digitized=\"YYYY:MM:DD HH:MM:SS\"]\n"
     "        [--add-missing=0|1] [--sub=0|1] [--tz=[+|-]HH:MM]\n"
     "    -bd \"Target Folder\" --shift=\"[+|-][D ]HH:MM:SS\" [--dates=shot,changed,digitized]\n"
     "        [--tz=[+|-]HH:MM] [--sub=0|1]"},
    {"まとめ出力", "-os \"Target Folder\" [\"Output Path\"] [--rows=LIST] [--sub=0|1]"},
    {"GPSログから位置を設定",
     "-gt \"Track\" \"Target Folder\" [--tz=+HH:MM] [--offset=+HH:MM:SS]\n"
     "        [--max-gap=SECONDS] [--sub=0|1] [--overwrite=0|1]"},
    {"オプション 一覧表示 (標準出力)", "--help"},
    {"バージョン表示", "--version"},
};

std::string CommandLineHelpText() {
  std::string s = "コマンドライン　オプション　一覧\n\n";
  for (const CmdHelpLine& line : kCmdHelpLines) {
    s += line.pszCaption;
    s += "\n    ";
    s += line.pszSyntax;
    s += "\n";
  }
  return s;
}

namespace {

enum class CmdJob { kReport, kHelp, kTagWrite, kBatchDate, kSummary, kGeotag };

struct CJobRow {
  const char* pszOption;
  size_t nMinArgc;  // argc must be greater than this
  CmdJob job;
  ReportKind report = ReportKind::kText;  // which report, for kReport
};

// The outcome of a job that ran; a job that rewrote files without some of their
// extended attributes says so once, on standard error.
CCmdOutcome JobStatus(bool bOk) {
  if (TakeRefusedAttributeCount() > 0) fprintf(stderr, "tagmira: %s\n", kAttributesRefusedText);
  return {CmdNext::kExit, bOk ? 0 : 1};
}

// Tried in this order; the first option that matches runs, or says what is missing.
constexpr CJobRow kJobs[] = {
    {"-ot", 2, CmdJob::kReport, ReportKind::kText},
    {"-oh", 2, CmdJob::kReport, ReportKind::kHtml},
    {"-oht", 3, CmdJob::kReport, ReportKind::kTemplate},
    {"-oc", 2, CmdJob::kReport, ReportKind::kCsv},
    {"-od", 2, CmdJob::kReport, ReportKind::kOdm},
    {"-?", 0, CmdJob::kHelp},
    {"-w", 4, CmdJob::kTagWrite},
    {"-bd", 2, CmdJob::kBatchDate},
    {"-os", 2, CmdJob::kSummary},
    {"-gt", 2, CmdJob::kGeotag},
};

bool RunJob(const CJobRow& row, const std::vector<std::string>& args) {
  switch (row.job) {
    case CmdJob::kReport: return RunReportJob(row.report, args);
    case CmdJob::kTagWrite: return RunTagWriteJob(args);
    case CmdJob::kBatchDate: return RunBatchDateJob(args);
    case CmdJob::kSummary: return RunSummaryJob(args);
    case CmdJob::kGeotag: return RunGeotagJob(args);
    case CmdJob::kHelp: break;
  }
  // Reached for kHelp only, which DispatchCommandLine answers before it would call here.
  return false;
}

// The syntax of a job as one line ("-ot "Target Path" ["Output Path"]").
std::string JobSyntax(const std::string& strOption) {
  for (const CmdHelpLine& line : kCmdHelpLines) {
    const std::string syntax = line.pszSyntax;
    // The added space makes the option match as a whole word: "-oh " does not find the row of
    // "-oht".
    if (syntax.rfind(strOption + " ", 0) != 0) continue;
    std::string one;
    for (size_t i = 0; i < syntax.size(); ++i) {
      // A line break and the indent after it become one space, so the failure message stays on one
      // line.
      if (syntax[i] != '\n') {
        one += syntax[i];
        continue;
      }
      while (i + 1 < syntax.size() && syntax[i + 1] == ' ') ++i;
      one += ' ';
    }
    return one;
  }
  return strOption;
}

}  // namespace

CCmdOutcome DispatchCommandLine(const std::vector<std::string>& args, bool bHaveDisplay) {
  constexpr CCmdOutcome kGraphical{CmdNext::kGraphical, -1};
  if (args.size() < 2) return kGraphical;
  // The long options of desktop programs: always on standard output, never a window.
  if (args[1] == "--help") {
    fputs(CommandLineHelpText().c_str(), stdout);
    return {};
  }
  if (args[1] == "--version") {
    printf("%s %s\n", kProductName, kProductVersion);
    return {};
  }
  for (const CJobRow& row : kJobs) {
    if (args[1] != row.pszOption) continue;
    // The count includes the program name: "-oht page" makes 3 arguments, not more than 3, and is
    // refused here, while "-gt track" also makes 3 but passes its limit of 2 and is left to
    // ParseGeotagArgs to refuse.
    if (args.size() <= row.nMinArgc) {
      PrintJobFailure(JobFailure::kMissingArguments, JobSyntax(row.pszOption));
      return {CmdNext::kExit, 1};
    }
    if (row.job == CmdJob::kHelp) {
      if (bHaveDisplay) return {CmdNext::kCmdHelp, -1};
      fputs(CommandLineHelpText().c_str(), stdout);
      return {};
    }
    return JobStatus(RunJob(row, args));
  }
  return kGraphical;
}

bool TakeOptionValue(const std::string& s, const char* pszName, std::string& strValue) {
  const size_t n = std::strlen(pszName);
  // A string shorter than the name compares unequal, and strValue is then left alone. A bare
  // "--sub=" gives true with an empty value, so the caller must judge the empty text.
  if (s.compare(0, n, pszName) != 0) return false;
  strValue = s.substr(n);
  return true;
}

bool ParseSwitchOption(const std::string& strArg, const std::string& strValue, bool& b, std::string& strError) {
  // An empty value is refused too, and b then keeps what the caller put there.
  if (strValue != "0" && strValue != "1") {
    strError = "0 か 1 を指定してください: " + strArg;
    return false;
  }
  b = strValue == "1";
  return true;
}
