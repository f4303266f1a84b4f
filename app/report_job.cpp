// The report jobs of the command line (-ot, -oh, -oht, -oc, -od): an unshown file
// output drives the same report machinery as the dialog, quietly.
#include <cerrno>
#include <new>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"
#include "app/command_line.h"
#include "app/console_job.h"
#include "jobs/job_threads.h"
#include "platform/file_io.h"
#include "platform/job_failure.h"
#include "platform/write_error.h"
#include "reports/file_out.h"

namespace {

// The output type a report kind writes (a template page is HTML); the output type
// also gives the file extension (GetOutputKind).
int OutputTypeOf(ReportKind kind) {
  switch (kind) {
    case ReportKind::kHtml:
    case ReportKind::kTemplate: return kOutputHtml;
    case ReportKind::kCsv: return kOutputCsv;
    case ReportKind::kOdm: return kOutputOdm;
    default: return kOutputText;
  }
}

// Default output folder of a folder target: the target text before its last "/"
// ("/pics" gives "/", "/pics/" gives "/pics"). A bare name such as "pics" has its
// parent in the current folder.
std::string DefaultFolderOutput(const std::string& strTarget) {
  size_t slash = strTarget.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return strTarget.substr(0, slash);
}

// Default output file of a file target: the target without the extension of its
// file name, then the report's extension. A dot in a folder name is not an
// extension; a name without any dot simply gets the extension appended.
std::string DefaultFileOutput(const std::string& strTarget, const char* pszExtension) {
  size_t slash = strTarget.find_last_of('/');
  size_t dot = strTarget.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return strTarget + pszExtension;
  return strTarget.substr(0, dot) + pszExtension;
}
}  // namespace

namespace {

bool RunReport(ReportKind kind, const std::vector<std::string>& args) {
  if (args.size() < 3) return false;
  CFileOut out;
  out.m_bQuiet = true;

  const std::string& strTargetArg = args[2];
  const PathKind target = ClassifyPath(strTargetArg);
  if (target == PathKind::kMissing) {
    // A target written as a folder ("/pics/") is a missing folder.
    const bool bFolder = !strTargetArg.empty() && strTargetArg.back() == '/';
    PrintJobFailure(bFolder ? JobFailure::kFolderMissing : JobFailure::kTargetMissing, strTargetArg);
    return false;
  }
  const std::string strTarget = StripTrailingSeparators(strTargetArg);

  std::string strOutput;
  if (kind != ReportKind::kTemplate && args.size() > 3)
    strOutput = args[3];
  else if (kind == ReportKind::kTemplate && args.size() > 4)
    strOutput = args[4];
  else if (target == PathKind::kFolder)
    strOutput = DefaultFolderOutput(strTargetArg);
  else
    strOutput = DefaultFileOutput(strTarget, GetOutputKind(OutputTypeOf(kind)).pszExtension);

  if (kind == ReportKind::kTemplate) {
    out.m_bUseTemplate = true;
    out.m_strTemplatePath = args[3];
  } else if (kind == ReportKind::kHtml) {
    out.m_bUseTemplate = false;
  }

  out.m_nOutputType = OutputTypeOf(kind);
  out.m_nThreads = JobThreadCount(out.m_nThreads);
  if (target == PathKind::kFolder) {
    // An empty output argument names no folder (it would otherwise become "/").
    std::string strOutFolder = StripTrailingSeparators(strOutput);
    if (strOutFolder.empty() || !CreateFolderTree(strOutFolder)) {
      PrintJobProblem("出力フォルダを作成できません: " + strOutput);
      return false;
    }
    CConsoleJob console;
    out.m_fnCounted = [&console](size_t nTotal) { console.OnCounted(nTotal); };
    out.m_fnProgress = [&console](size_t nDone) { console.OnProgress(nDone); };
    // A target folder that cannot be read, an unreadable template or any report that
    // could not be written: the job did not do its work (the other reports stay).
    return console.End(out.OutputFolder(strTarget, strOutFolder, console.WantsCount())) == 0;
  }

  switch (out.m_table.LoadTarget(strTarget)) {
    case kImageLoaded: break;
    case kImageCannotOpen: PrintJobFailure(JobFailure::kCannotRead, strTarget); return false;
    case kImageNotJpegOrTiff: PrintJobFailure(JobFailure::kNotAPhoto, strTarget); return false;
    default: PrintJobFailure(JobFailure::kNoExif, strTarget); return false;
  }
  // A report that would replace the photo it is made from (a TIFF named .html, or the
  // photo given as its own output) is refused: the photo is worth more than its report.
  if (IsSameFile(strTarget, strOutput)) {
    PrintJobFailure(JobFailure::kOutputIsTarget, strOutput);
    return false;
  }
  // An unreadable template leaves nothing to write, and nothing is written: an empty
  // file would only replace an earlier good report.
  errno = 0;
  switch (out.WriteReport(strOutput)) {
    case CFileOut::kWritten: return true;
    case CFileOut::kNothingToWrite:
      if (kind == ReportKind::kTemplate && access(out.m_strTemplatePath.c_str(), R_OK) != 0)
        PrintJobFailure(JobFailure::kTemplateUnreadable, out.m_strTemplatePath);
      else
        PrintJobFailure(JobFailure::kReportTooLarge, strOutput);
      return false;
    default: PrintJobFailure(JobFailure::kCannotWrite, strOutput, DescribeWriteError(strOutput, errno)); return false;
  }
}

}  // namespace

bool RunReportJob(ReportKind kind, const std::vector<std::string>& args) {
  // A job the memory cannot hold fails like any other job.
  try {
    return RunReport(kind, args);
  } catch (const std::bad_alloc&) {
    PrintJobFailure(JobFailure::kOutOfMemory, args.size() > 2 ? args[2] : "");
    return false;
  }
}
