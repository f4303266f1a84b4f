// The report jobs of the command line.
#include <cstring>

#include "app/app_helpers.h"
#include "app/command_line.h"
#include "reports/report_table.h"

namespace {

const char* const kExtensions[] = {"", ".txt", ".html", ".html", ".csv", ".odm"};

}  // namespace

bool RunReportJob(int nKind, const std::vector<std::string>& args) {
  const std::string& strTarget = args[2];
  int nClass = ClassifyPath(strTarget);
  if (nClass == 2) return false;

  std::string strOutput;
  if (nKind != kReportTemplate && args.size() > 3) {
    strOutput = args[3];
  } else if (nKind == kReportTemplate && args.size() > 4) {
    strOutput = args[4];
  } else if (nClass == 1) {
    size_t pos = strTarget.find_last_of('/');
    strOutput = pos == std::string::npos ? std::string() : strTarget.substr(0, pos);
  } else {
    size_t pos = strTarget.find_last_of('.');
    strOutput = (pos == std::string::npos ? std::string() : strTarget.substr(0, pos)) + kExtensions[nKind];
  }

  if (nClass == 1) return false;  // folder targets: not yet
  CReportTable table;
  if (!table.LoadTargetFile(true, StripTrailingSeparators(strTarget))) return false;
  std::string strReport;
  switch (nKind) {
    case kReportText: strReport = table.MakeTextReport(); break;
    default: return false;
  }
  return WriteReportFile(strOutput, strReport);
}
