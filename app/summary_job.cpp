// The summary job of the command line:
//   -os "Target Folder" ["Output Path"] [--rows=LIST] [--sub=0|1]
// makes the same CSV as the summary dialog, without a window. LIST names catalogue
// rows by index ("1,2,7"); without it the rows the dialog stored are used (or the
// default rows), and --sub defaults to the dialog's stored switch. The output path
// defaults to exif.csv in the target folder. The photos are read on several threads
// (TAGMIRA_THREADS sets how many); the CSV is the same as on one.
#include "app/command_line.h"
#include "app/console_job.h"
#include "jobs/job_threads.h"
#include "platform/job_failure.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "summary/summary_run.h"
#include "summary/summary_settings.h"

namespace {

struct CSummaryArgs {
  std::string strFolder;
  std::string strOutput;
  bool bHaveOutput = false;
};

// The options may come in any order after the folder; anything else that starts with
// "--", or a second output path, is a mistake and runs nothing.
bool ParseSummaryArgs(const std::vector<std::string>& args, CSummarySettings& settings, CSummaryArgs& out) {
  out.strFolder = args[2];
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--rows=", 0) == 0) {
      // Heading rows alone would give a CSV without a column.
      if (!ParseRowList(a.substr(7), settings.m_ticks) || EncodeTicks(settings.m_ticks).empty()) {
        PrintJobFailure(JobFailure::kBadRowsEntry, a);
        return false;
      }
    } else if (a == "--sub=0" || a == "--sub=1") {
      settings.m_bSubFolder = a.back() == '1';
    } else if (a.rfind("--", 0) == 0) {
      PrintJobFailure(JobFailure::kUnknownOption, a);
      return false;
    } else if (out.bHaveOutput || a.empty()) {
      PrintJobFailure(JobFailure::kExtraArgument, a.empty() ? "\"\"" : a);
      return false;
    } else {
      out.strOutput = a;
      out.bHaveOutput = true;
    }
  }
  if (!out.bHaveOutput) out.strOutput = FolderPrefix(out.strFolder) + "exif.csv";
  return true;
}

}  // namespace

bool RunSummaryJob(const std::vector<std::string>& args) {
  if (args.size() < 3) return false;
  CSummarySettings settings;
  settings.Load();
  CSummaryArgs job;
  if (!ParseSummaryArgs(args, settings, job)) return false;
  CConsoleJob console;
  const CFolderJobResult result =
      WriteSummaryFile(CSummaryColumns(settings.m_ticks), job.strFolder, settings.m_bSubFolder, job.strOutput,
                       JobThreadCount(COrderedJobs::DefaultThreadCount()), console);
  return console.End(result) == 0;
}
