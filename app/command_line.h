// The command-line jobs: reports (-ot, -oh, -oht, -oc, -od), the tag write (-w), the
// batch date run (-bd), the summary CSV (-os), the option list (-? and --help) and
// --version. A job never touches the display.
#pragma once

#include <string>
#include <vector>

enum ReportKind { kReportText = 1, kReportHtml = 2, kReportTemplate = 3, kReportCsv = 4, kReportOdm = 5 };

constexpr int kNoJob = -1;       // DispatchCommandLine: no option matched, go graphical
constexpr int kShowCmdHelp = -2; // DispatchCommandLine: "-?" with a display, show the dialog

// args[0] is the program name. Runs the job the first argument names and returns the
// exit status (0 done, 1 failed), or kNoJob / kShowCmdHelp.
int DispatchCommandLine(const std::vector<std::string>& args, bool bHaveDisplay);

// The jobs; true when the job did its work.
bool RunReportJob(int nKind, const std::vector<std::string>& args);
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
