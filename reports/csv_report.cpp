#include "reports/csv_report.h"

#include "reports/report_table.h"

namespace {

bool IsCsvSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The information block as lines "label : ,"value": the tab between label and value
// becomes a comma and an opening quote, every line end gets its closing quote.
void AppendInfoLines(std::string& out, const std::string& strInfo) {
  size_t b = 0, e = strInfo.size();
  while (b < e && IsCsvSpace(strInfo[b])) ++b;
  while (e > b && IsCsvSpace(strInfo[e - 1])) --e;
  for (size_t i = b; i < e; ++i) {
    char c = strInfo[i];
    if (c == '\t') {
      out += ",\"";
    } else if (c == '\r' && i + 1 < e && strInfo[i + 1] == '\n') {
      out += "\"\r\n";
      ++i;
    } else if (c == '"') {
      out += "\"\"";
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

void AppendCsvQuoted(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t q = text.find('"'); q != std::string_view::npos; q = text.find('"', q + 1)) {
    out.append(text.data() + start, q + 1 - start);
    out.push_back('"');
    start = q + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string MakeCsvReport(const CReportTable& t) {
  const size_t n = t.GetRowCount();
  std::string s;
  s.reserve(512 + n * 72);
  s += "画像情報,,\r\n";
  AppendInfoLines(s, t.m_strInfo);
  s += "\"\r\n,,\r\nTAG ID,タグ名称,データ\r\n";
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
