// Reports of a photo whose file name holds a tab, a line break and markup: the name
// stays one field of the CSV reports and one cell of the HTML page.
#include <gtest/gtest.h>

#include <vector>

#include "platform/codepage.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/report_table.h"
#include "summary/summary_csv.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// The records of a CSV text as a spreadsheet reads them: fields split at commas, records
// at line breaks, except inside double quotes ("" inside quotes is one quote).
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool bQuoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    std::string& field = records.back().back();
    if (bQuoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        bQuoted = false;
      }
    } else if (c == '"') {
      bQuoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      records.emplace_back(1);
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(bQuoted) << "a quoted field is never closed";
  if (records.back() == std::vector<std::string>(1)) records.pop_back();
  return records;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

class ReportOddNames : public ::testing::Test {
 protected:
  void SetUp() override {
    CExifBuilder b;
    b.Ifd(kIfd0).Ascii(0x010F, "Maker");
    m_strPath = m_dir.File("a&b\tc\r\nd\ne.jpg");
    WriteBytes(m_strPath, MakeJpeg(b.Block()));
    ASSERT_EQ(m_table.LoadTarget(m_strPath), kImageLoaded);
  }
  CTempDir m_dir;
  std::string m_strPath;
  CReportTable m_table;
};

}  // namespace

TEST_F(ReportOddNames, CsvReportKeepsTheNameInOneField) {
  const auto records = ParseCsv(MakeCsvReport(m_table));
  const FileAttrTexts& attr = m_table.m_info.attr;
  const std::vector<std::vector<std::string>> want = {
      {"画像情報", "", ""},
      {"ファイル名 : ", m_strPath},
      {"ファイルサイズ : ", attr[kAttrSize] + " バイト"},
      {"作成日時 : ", attr[kAttrCreated]},
      {"更新日時 : ", attr[kAttrModified]},
      {"アクセス日時 : ", attr[kAttrAccessed]},
      {"バイトオーダー : ", "リトルエンディアン"},
      {"", "", ""},
      {"TAG ID", "タグ名称", "データ"},
      {"0th IFD", "1項目", ""},
      {"0x010F", "画像入力機器のメーカー名", "Maker"},
  };
  EXPECT_EQ(records, want);
  // The name's characters are written as they are, inside the quotes.
  EXPECT_NE(MakeCsvReport(m_table).find("\r\nファイル名 : ,\"" + m_strPath + "\"\r\nファイルサイズ : ,\""),
            std::string::npos);
}

TEST_F(ReportOddNames, HtmlPageKeepsTheNameInOneCell) {
  const std::string page = MakeBuiltinHtmlReport(m_table);
  const size_t b = page.find("<TABLE CLASS=\"info\"");
  const size_t e = page.find("</TABLE>", b);
  ASSERT_NE(e, std::string::npos);
  const std::string info = page.substr(b, e - b);
  // The heading row and six lines of two cells each.
  EXPECT_EQ(Count(info, "<TR>"), 7u);
  EXPECT_EQ(Count(info, "<TD>"), 12u);
  EXPECT_NE(info.find("<TD>ファイル名 : </TD>\r\n    <TD>" + HtmlEscape(m_strPath) + "</TD>\r\n</TR>"),
            std::string::npos);
  EXPECT_EQ(info.find("a&b"), std::string::npos);
  // The link names the file: the tab and the line breaks, which a browser drops from an
  // address, are written as %XX.
  const std::string strAddress = "file://" + m_dir.Path() + "/a&amp;b%09c%0D%0Ad%0Ae.jpg";
  EXPECT_NE(page.find("<A HREF=\"" + strAddress + "\"><IMG SRC=\"" + strAddress + "\""), std::string::npos);
}

TEST_F(ReportOddNames, SummaryLineKeepsTheNameInOneField) {
  CCatalogueTicks ticks{};
  ticks[kRowFileName] = true;
  ticks[kRowByteOrder] = true;
  ticks[8] = true;  // 0x010F
  const CSummaryColumns columns(ticks);
  const auto records = ParseCsv(FromCodePage(MakeSummaryCsv(columns, {m_strPath})));
  const std::vector<std::vector<std::string>> want = {
      {"-", "-", "0x010F"},
      {"ファイル名", "バイトオーダー", "画像入力機器のメーカー名"},
      {"a&b\tc\r\nd\ne.jpg", "リトルエンディアン", "Maker"},
  };
  EXPECT_EQ(records, want);
}
