#include "reports/csv_report.h"

#include "platform/csv_quote.h"
#include "reports/report_table.h"

std::string MakeCsvReport(const CReportTable& t) {
  const size_t n = t.GetRowCount();
  std::string s;
  s.reserve(512 + n * 72);
  s += "画像情報,,\r\n";
  // A line per field: the label, a comma, the value quoted.
  if (t.m_info.bShown) {
    for (const CInfoLine& line : InfoLines(t.m_info)) {
      s += line.label;
      s += ",\"";
      AppendCsvQuoted(s, line.value);
      s += line.unit;
      s += "\"\r\n";
    }
  }
  s += ",,\r\nTAG ID,タグ名称,データ\r\n";
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && t.m_aRowKind[i] == kRowHeading) s += ",,\r\n";
    for (int c = 0; c < 3; ++c) {
      s.push_back('"');
      AppendCsvQuoted(s, t.m_aColText[c][i]);
      s += "\",";
    }
    s.pop_back();  // the comma after the last field
    s += "\r\n";
  }
  return s;
}
