// The command-line jobs: reports (-ot, -oh, -oht, -oc, -od), the tag write (-w), the
// batch date run (-bd), the summary CSV (-os), the option list (-? and --help) and
// --version. A job never touches the display.
#pragma once

#include <string>
#include <vector>

// The reports of -ot, -oh, -oht, -oc and -od.
enum class ReportKind { kText, kHtml, kTemplate, kCsv, kOdm };

// What the program does after DispatchCommandLine.
enum class CmdNext {
  kExit,       // a job ran (or its arguments were refused): exit with its status
  kGraphical,  // no option matched: open the main window
  kCmdHelp,    // "-?" with a display: show the option list in its window
};

struct CCmdOutcome {
  CmdNext next = CmdNext::kExit;
  int nStatus = 0;  // the exit status (0 done, 1 failed); -1 when next is not kExit
};

// args[0] is the program name. Runs the job the first argument names.
CCmdOutcome DispatchCommandLine(const std::vector<std::string>& args, bool bHaveDisplay);

// The jobs; true when the job did its work.
bool RunReportJob(ReportKind kind, const std::vector<std::string>& args);
bool RunTagWriteJob(const std::vector<std::string>& args);
// -bd: true when every JPEG the run counted was saved.
bool RunBatchDateJob(const std::vector<std::string>& args);
bool RunSummaryJob(const std::vector<std::string>& args);
// -gt: true when every photo found got its position or keeps its own.
bool RunGeotagJob(const std::vector<std::string>& args);

// The arguments of -bd as a run's options; false with a one-line reason when one of
// them cannot be used (nothing has been touched then).
struct CBatOptions;
bool ParseBatchDateArgs(const std::vector<std::string>& args, CBatOptions& options, std::string& strError);

// Option arguments of the folder jobs: "--name=value" gives the value when s starts with
// pszName (which ends with its "="); "0" or "1" as a switch, else a one-line reason
// naming strArg.
bool TakeOptionValue(const std::string& s, const char* pszName, std::string& strValue);
bool ParseSwitchOption(const std::string& strArg, const std::string& strValue, bool& b, std::string& strError);

// The option list, as the help dialog shows it: pairs of caption and syntax (a long
// syntax goes on over lines of its own, indented as the printed list shows them).
struct CmdHelpLine {
  const char* pszCaption;
  const char* pszSyntax;
};
extern const CmdHelpLine kCmdHelpLines[12];
std::string CommandLineHelpText();
