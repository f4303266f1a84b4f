// The built-in HTML page: exact bytes for a small table, escaping, the image address.
#include <gtest/gtest.h>

#include <unistd.h>

#include "reports/file_out.h"
#include "reports/html_report.h"
#include "tests/report_fixture.h"

namespace {

// The page of FillSmallTable, written out from the page's definition.
const char kExpectedPage[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<HTML LANG=\"ja\">\r\n"
    "<HEAD>\r\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=Shift_JIS\">\r\n"
    "<META NAME=\"author\" CONTENT=\"Tagmira\">\r\n"
    "<META http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
    "<TITLE>/pics/a&amp;b.jpg</TITLE>\r\n"
    "<STYLE TYPE=\"text/css\">\r\n"
    "<!--\r\n"
    " body {\r\n background-color:#F9EDFE;\r\n color:#000000;\r\n}\r\n"
    " a:link { color: blue; }\r\n"
    " a:visited { color: purple; }\r\n"
    " a:active { color: red; }\r\n"
    "\r\n"
    "/* 情報部分のテーブル */\r\n"
    "table.info {\r\n margin-left:auto;\r\n margin-right:auto;\r\n background-color:#FFCC99;\r\n}\r\n"
    "table.info td {\r\n padding:4px;\r\n}\r\n"
    "table.info th {\r\n padding:6px;\r\n border-left:solid;\r\n border-top:solid;\r\n border-width:1px;\r\n"
    " border-color:#808080;\r\n background-color:#993399;\r\n color:#FFFF64;\r\n}\r\n"
    "\r\n"
    "/* メイン部分のテーブル */\r\n"
    "table.main {\r\n margin-left:auto;\r\n margin-right:auto;\r\n background-color:#FFFFCC;\r\n"
    " border:1px #808080 solid;\r\n}\r\n"
    "table.main td {\r\n padding:6px;\r\n border-left:solid;\r\n border-top:solid;\r\n border-width:1px;\r\n"
    " border-color:#808080;\r\n}\r\n"
    "table.main th {\r\n padding:6px;\r\n border-left:solid;\r\n border-top:solid;\r\n border-width:1px;\r\n"
    " border-color:#808080;\r\n background-color:#329664;\r\n color:#FFFF64;\r\n}\r\n"
    "tr.top th {\r\n background-color:#3366CC;\r\n color:#FFFFFF;\r\n}\r\n"
    "-->\r\n"
    "</STYLE>\r\n"
    "</HEAD>\r\n"
    "<BODY>\r\n"
    "<div STYLE=\"text-align:center;\">\r\n"
    "<A HREF=\"file:///pics/a&amp;b.jpg\"><IMG SRC=\"file:///pics/a&amp;b.jpg\" HEIGHT=\"300\" ALT=\"IMG\"></a>\r\n"
    "<TABLE CLASS=\"info\" SUMMARY=\"Info\">\r\n"
    "<TR>\r\n\t<TH COLSPAN=\"2\" ABBR=\"if\">画像情報</TH>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>ファイル名 : </TD>\r\n    <TD>/pics/a&amp;b.jpg</TD>\r\n</TR>\r\n"
    "<TR>\r\n    <TD>ファイルサイズ : </TD>\r\n    <TD>1,234 バイト</TD>\r\n</TR>\r\n"
    "<TR>\r\n    <TD>作成日時 : </TD>\r\n    <TD>2024年01月02日、03:04:05</TD>\r\n</TR>\r\n"
    "<TR>\r\n    <TD>更新日時 : </TD>\r\n    <TD>2024年02月03日、04:05:06</TD>\r\n</TR>\r\n"
    "<TR>\r\n    <TD>アクセス日時 : </TD>\r\n    <TD>2024年03月04日、05:06:07</TD>\r\n</TR>\r\n"
    "<TR>\r\n    <TD>バイトオーダー : </TD>\r\n    <TD>リトルエンディアン</TD>\r\n</TR>\r\n"
    "</TABLE><BR>\r\n"
    "\r\n"
    "<TABLE CLASS=\"main\" SUMMARY=\"Main\">\r\n"
    "<TR CLASS=\"top\">\r\n\t<TH ABBR=\"ti\">TAG ID</TH>\r\n\t<TH ABBR=\"tn\">タグ名称</TH>\r\n"
    "\t<TH ABBR=\"dt\">データ</TH>\r\n</TR>\r\n"
    "<TR>\r\n\t<TH COLSPAN=\"2\" ABBR=\"ifd\">0th IFD</TH>\r\n\t<TH ABBR=\"count\">2項目</TH>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>0x010F</TD>\r\n\t<TD>画像入力機器のメーカー名</TD>\r\n\t<TD>Maker</TD>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>0x010E</TD>\r\n\t<TD>画像タイトル</TD>\r\n"
    "\t<TD>&lt;b&gt;&quot;Tom &amp; Jerry&quot;&lt;/b&gt;</TD>\r\n</TR>\r\n"
    "<TR>\r\n\t<TH COLSPAN=\"2\" ABBR=\"ifd\">GPS IFD</TH>\r\n\t<TH ABBR=\"count\">1項目</TH>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>0x0000</TD>\r\n\t<TD>GPSタグのバージョン</TD>\r\n\t<TD>2.2.0.0</TD>\r\n</TR>\r\n"
    "</TABLE>\r\n"
    "</DIV>\r\n"
    "</BODY>\r\n"
    "</HTML>";

// The part of a page from the main table's header line to the end.
std::string MainTablePart(const std::string& page) {
  // The tag with its quoted class is searched for, which the style sheet's "table.main" rules do
  // not match. A page without the table gives an empty string, because substr would throw on npos;
  // the caller's comparison then fails in the normal way.
  size_t pos = page.find("<TABLE CLASS=\"main\"");
  return pos == std::string::npos ? std::string() : page.substr(pos);
}

}  // namespace

// Compares the whole page as one string, so a changed line break, tab or attribute order fails as
// much as a changed value. The expected text uses CR LF between lines and has no line break after
// the closing HTML tag.
TEST(HtmlReport, ExactPageOfASmallTable) {
  CReportTable t;
  FillSmallTable(t);
  EXPECT_EQ(MakeBuiltinHtmlReport(t), kExpectedPage);
}

TEST(HtmlReport, MainWindowBlockGivesTheSamePage) {
  // The main window's information block has no final line break; the page trims it.
  CReportTable t;
  FillSmallTable(t);
  // Set after FillSmallTable, so that the fill cannot put back another value.
  t.m_info.bLineEnd = false;
  EXPECT_EQ(MakeBuiltinHtmlReport(t), kExpectedPage);
}

TEST(HtmlReport, EmptyTableKeepsBothTables) {
  CReportTable t;
  FillSmallTable(t);
  // Takes out the IFD heading rows together with the tag rows, while the information block stays
  // filled.
  t.ClearRows();
  std::string page = MakeBuiltinHtmlReport(t);
  EXPECT_NE(page.find("<TABLE CLASS=\"info\""), std::string::npos);
  // The part runs to the end of the page, so this one comparison shows that the column headings
  // are followed directly by the end of the table and that the closing tags are still there.
  EXPECT_EQ(MainTablePart(page),
            "<TABLE CLASS=\"main\" SUMMARY=\"Main\">\r\n"
            "<TR CLASS=\"top\">\r\n\t<TH ABBR=\"ti\">TAG ID</TH>\r\n\t<TH ABBR=\"tn\">タグ名称</TH>\r\n"
            "\t<TH ABBR=\"dt\">データ</TH>\r\n</TR>\r\n"
            "</TABLE>\r\n</DIV>\r\n</BODY>\r\n</HTML>");
}

TEST(HtmlReport, ImageAddressAndTitle) {
  // A space stays a space; markup in a path is escaped in the title, link and cells.
  CReportTable t;
  // The name holds a space and the characters <, > and \", so <x>\" has to come out as
  // &lt;x&gt;&quot; wherever the path is shown.
  FillSmallTable(t, "/My Pictures/<x>\".jpg");
  std::string page = MakeBuiltinHtmlReport(t);
  EXPECT_NE(page.find("<TITLE>/My Pictures/&lt;x&gt;&quot;.jpg</TITLE>"), std::string::npos);
  // A raw quote here would end the HREF or SRC value in the middle of the path.
  EXPECT_NE(page.find("<A HREF=\"file:///My Pictures/&lt;x&gt;&quot;.jpg\"><IMG SRC=\"file:///My Pictures/&lt;x&gt;&quot;.jpg\""),
            std::string::npos);
  // Searches the whole page, which also covers the file name cell of the information table, for
  // which there is no expectation of its own.
  EXPECT_EQ(page.find("<x>"), std::string::npos);

  // A relative path is made absolute from the current folder.
  char* cwd = getcwd(nullptr, 0);
  // Given a null buffer, getcwd allocates the result itself, which is why it is freed below. The
  // check must come first, since a std::string cannot be made from a null pointer.
  ASSERT_NE(cwd, nullptr);
  std::string strCwd = cwd;
  free(cwd);
  EXPECT_EQ(ImageAddress("./b.jpg"), "file://" + strCwd + (strCwd == "/" ? "" : "/") + "b.jpg");
  // The third slash is the first character of the absolute path itself.
  EXPECT_EQ(ImageAddress("/a/b.jpg"), "file:///a/b.jpg");
}

// Goes through CFileOut and its own table instead of calling the page builder directly. With the
// template switched off, both ways must give the same bytes.
TEST(HtmlReport, FileOutUsesTheBuiltInPageWithoutTemplate) {
  CFileOut out;
  out.m_bUseTemplate = false;
  FillSmallTable(out.m_table);
  EXPECT_EQ(out.MakeHtmlReport(), kExpectedPage);
}
