// The command-line jobs: reports (-ot, -oh, -oht, -oc, -od), the tag write (-w), the
// summary CSV (-os), the option list (-? and --help) and --version. A job never touches
// the display.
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
bool RunSummaryJob(const std::vector<std::string>& args);

// The option list, as the help dialog shows it: pairs of caption and syntax.
struct CmdHelpLine {
  const char* pszCaption;
  const char* pszSyntax;
};
extern const CmdHelpLine kCmdHelpLines[8];
std::string CommandLineHelpText();
