// The per-character table of the code-page conversion gives exactly the bytes of a
// whole-text conversion, for every character and for the input it leaves to the
// slow way (malformed text, characters beyond the BMP).
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/codepage_util.h"

TEST(CodePageTable, SameBytesAsTheWholeConversion) {
  ASSERT_EQ(GetCodePage(), "CP932");
  std::string all;
  for (char32_t cp = 1; cp < 0x10000; ++cp)
    if (cp < 0xD800 || cp > 0xDFFF) all += Utf8(cp) + "|";
  std::string viaTable = ToCodePage(all);
  EXPECT_EQ(viaTable, PlainCp932(all));
  // Twice: the second time every character comes from the table.
  EXPECT_EQ(ToCodePage(all), viaTable);

  const std::string cases[] = {
      "タグ名称", "～−¥①", "ｱｲｳ half width", std::string("a\xFF" "b"), std::string("\xE3\x81"),
      std::string("\xC0\xAF"), std::string("\xED\xA0\x80x"), "emoji 😀 あ", std::string("\xF0\x9F\x98"),
      "Ω≠€", std::string("\xE3\x81\x82\x80")};
  for (const std::string& c : cases) EXPECT_EQ(ToCodePage(c), PlainCp932(c)) << c;
  EXPECT_EQ(ToCodePage("タグ名称"), "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC");
}
