// The HTML template engine: placeholders, the loop block and its row patterns,
// escaping, and the template file read from the code page.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "reports/file_out.h"
#include "reports/template_report.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

// Runs the HTML report's template engine over the small table of FillSmallTable and compares whole
// pages. The first three tests call FillHtmlTemplate directly with a template string. The later
// ones go through CFileOut::MakeHtmlReport, which reads the template from m_strTemplatePath and
// needs m_bUseTemplate set first. A page is built from single-value placeholders such as $Name and
// from one loop block, in which a heading pattern and an entry pattern are repeated over the
// table's rows.
TEST(Template, Cases) {
  CReportTable t;
  FillSmallTable(t, "/photo/IMG_0001.JPG");
  const std::string kRows =  // the rows of FillSmallTable through "H[$IFD|$Count]" and "I[$1st|$2nd|$3rd]"
      "H[0th IFD|2項目]I[0x010F|画像入力機器のメーカー名|Maker]"
      "I[0x010E|画像タイトル|&lt;b&gt;&quot;Tom &amp; Jerry&quot;&lt;/b&gt;]H[GPS IFD|1項目]"
      "I[0x0000|GPSタグのバージョン|2.2.0.0]";
  // In "$s_LoopHH[" the marker ends at the first H, and the second H is the pattern's own text.
  // That is why a heading row in kRows starts with "H[", and an entry row likewise with "I[".
  struct Case {
    const char* what;
    std::string tmpl;
    std::string expected;
  } cases[] = {
      {"page placeholders", "$Name|$ImgName|$ImgPath|$FileSize|$Create|$Make|$Access|$ByteOrd",
       "IMG_0001.JPG|/photo/IMG_0001.JPG|file:///photo/IMG_0001.JPG|1,234|2024年01月02日、03:04:05|"
       "2024年02月03日、04:05:06|2024年03月04日、05:06:07|リトルエンディアン"},
      {"loop block with both patterns",
       "<t>$S_LOOP\n$s_LoopHH[$IFD|$Count]$e_LoopH\n$s_LoopII[$1st|$2nd|$3rd]$e_LoopI\n$E_LOOP</t>",
       "<t>" + kRows + "</t>"},
      {"patterns before the loop are used and stay",
       "$s_LoopHH[$IFD|$Count]$e_LoopH$s_LoopII[$1st|$2nd|$3rd]$e_LoopI<$S_LOOP x $E_LOOP>",
       "$s_LoopHH[$IFD|$Count]$e_LoopH$s_LoopII[$1st|$2nd|$3rd]$e_LoopI<" + kRows + ">"},
      {"loop without patterns loses the block", "a$S_LOOP $IFD $E_LOOPb", "ab"},
      {"patterns without a loop stay as written",
       "$s_LoopH[$IFD]$e_LoopH $Name", "$s_LoopH[$IFD]$e_LoopH IMG_0001.JPG"},
      {"end of loop before its start: no loop", "$E_LOOP $s_LoopI[$1st]$e_LoopI $S_LOOP",
       "$E_LOOP $s_LoopI[$1st]$e_LoopI $S_LOOP"},
      {"pattern end before start is empty", "$e_LoopH$s_LoopH[$IFD]$S_LOOP$E_LOOP", "$e_LoopH$s_LoopH[$IFD]"},
      {"row placeholders outside patterns are literal", "$IFD $Count $1st $2nd $3rd", "$IFD $Count $1st $2nd $3rd"},
      {"case matters", "$name $NAME $s_loop $S_Loop$E_LOOP $imgpath", "$name $NAME $s_loop $S_Loop$E_LOOP $imgpath"},
      {"page placeholders inside a row pattern", "$S_LOOP$s_LoopH<$Name:$IFD>$e_LoopH$E_LOOP",
       "<IMG_0001.JPG:0th IFD><IMG_0001.JPG:GPS IFD>"},
      {"heading pattern keeps entry placeholders", "$S_LOOP$s_LoopH[$1st$IFD]$e_LoopH$E_LOOP",
       "[$1st0th IFD][$1stGPS IFD]"},
      {"no placeholder at all", "<html>$ 5$ $$</html>", "<html>$ 5$ $$</html>"},
      {"the second loop block stays", "$S_LOOP$E_LOOP|$S_LOOP$E_LOOP", "|$S_LOOP$E_LOOP"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillHtmlTemplate(t, c.tmpl), c.expected) << c.what;
}

TEST(Template, EmptyTableMakesTheLoopDisappear) {
  CReportTable t;
  FillSmallTable(t);
  t.ClearRows();
  // Both patterns stand inside the block, so they vanish with it and only the text around it is
  // left: "a" and "b".
  EXPECT_EQ(FillHtmlTemplate(t, "a$S_LOOP$s_LoopH$IFD$e_LoopH$s_LoopI$1st$e_LoopI$E_LOOPb"), "ab");
}

TEST(Template, InsertedTextIsNeverScannedAgain) {
  // A file name and an Exif value that hold placeholder and marker texts: they are
  // put into the page as text, escaped, and nothing in them is replaced.
  CReportTable t;
  FillSmallTable(t, "/x/$Create$S_LOOP$1st<i>.jpg");
  // The column comes first, then the row: row 0 is the heading of the 0th IFD, so [2][1] is the
  // data text of its first entry. Its $E_LOOP would end the block early if the engine searched
  // text it had already filled in.
  t.m_aColText[2][1] = "$3rd $Name $E_LOOP";
  // There is no heading pattern here, so the two heading rows print nothing and the three entries
  // give three brackets.
  std::string page = FillHtmlTemplate(t, "$Name|$S_LOOP$s_LoopI[$Name $3rd]$e_LoopI$E_LOOP|$ImgName");
  EXPECT_EQ(page,
            "$Create$S_LOOP$1st&lt;i&gt;.jpg|"
            "[$Create$S_LOOP$1st&lt;i&gt;.jpg $3rd $Name $E_LOOP]"
            "[$Create$S_LOOP$1st&lt;i&gt;.jpg &lt;b&gt;&quot;Tom &amp; Jerry&quot;&lt;/b&gt;]"
            "[$Create$S_LOOP$1st&lt;i&gt;.jpg 2.2.0.0]|"
            "/x/$Create$S_LOOP$1st&lt;i&gt;.jpg");
}

TEST(Template, FileIsReadFromTheCodePage) {
  CTempDir dir;
  std::string path = dir.File("t.htm");
  // The literal is UTF-8 here, so it is converted before writing; 画像 in the result shows that the
  // engine converts the bytes back.
  WriteBytes(path, ToCodePage("<h1>画像 $Name</h1>$S_LOOP$s_LoopI<p>$2nd</p>$e_LoopI$E_LOOP"));
  CFileOut out;
  FillSmallTable(out.m_table);
  out.m_bUseTemplate = true;
  out.m_strTemplatePath = path;
  CMessageRecorder boxes;
  EXPECT_EQ(out.MakeHtmlReport(),
            "<h1>画像 a&amp;b.jpg</h1><p>画像入力機器のメーカー名</p><p>画像タイトル</p><p>GPSタグのバージョン</p>");
  EXPECT_EQ(boxes.m_nCount, 0);
}

TEST(Template, UnreadableTemplateGivesNothing) {
  CTempDir dir;
  CFileOut out;
  FillSmallTable(out.m_table);
  out.m_bUseTemplate = true;
  struct Case {
    std::string path;
    bool quiet;
    std::string log;
  } cases[] = {
      {dir.File("missing.htm"), false, "エラー|ファイルオープンエラー\n"},
      {dir.File("missing.htm"), true, ""},
      {dir.Path(), false, "エラー|ファイルオープンエラー\n"},  // a folder
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps the message of one case out of the log of the next, which
    // matters for the quiet case that expects none.
    CMessageRecorder boxes;
    out.m_strTemplatePath = c.path;
    out.m_bQuiet = c.quiet;
    EXPECT_EQ(out.MakeHtmlReport(), "") << c.path;
    EXPECT_EQ(boxes.m_strLog, c.log) << c.path;
  }
}

TEST(Template, ShippedSampleFillsEveryRow) {
  CFileOut out;
  FillSmallTable(out.m_table);
  out.m_bUseTemplate = true;
  out.m_strTemplatePath = std::string(TAGMIRA_SOURCE_DIR) + "/res/template.htm";
  std::string page = out.MakeHtmlReport();
  // An empty page would pass the searches for leftover markers below, so the test stops here.
  ASSERT_FALSE(page.empty());
  // A misspelt placeholder stays in the page as plain text, so a leftover is the sign of a mistake
  // in the sample. "$s_Loop" and "$e_Loop" are prefixes that cover both the heading and the entry
  // markers.
  for (const char* marker : {"$S_LOOP", "$E_LOOP", "$s_Loop", "$e_Loop", "$Name", "$IFD", "$3rd", "$ImgPath"})
    EXPECT_EQ(page.find(marker), std::string::npos) << marker;
  EXPECT_NE(page.find("<title>a&amp;b.jpg - Exif情報</title>"), std::string::npos);
  // The GPS heading belongs to the table's second IFD, so finding it shows that the loop went on
  // past the first.
  EXPECT_NE(page.find("<tr class=\"ifd\"><th colspan=\"2\">GPS IFD</th><th>1項目</th></tr>"), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;b&gt;&quot;Tom &amp; Jerry&quot;&lt;/b&gt;</td>"), std::string::npos);
}
