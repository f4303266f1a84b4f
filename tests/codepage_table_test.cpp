// The per-character table of the code-page conversion gives exactly the bytes of a
// whole-text conversion, for every character and for the input it leaves to the
// slow way (malformed text, characters beyond the BMP).
#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(char(cp));
  } else if (cp < 0x800) {
    s.push_back(char(0xC0 | (cp >> 6)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(char(0xE0 | (cp >> 12)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (cp >> 18)));
    s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  }
  return s;
}

// "MS932" names the same converter without the table (it is not on the list of
// code pages the table serves).
std::string Whole(const std::string& s) {
  SetCodePage("MS932");
  std::string r = ToCodePage(s);
  SetCodePage("CP932");
  return r;
}

}  // namespace

TEST(CodePageTable, SameBytesAsTheWholeConversion) {
  ASSERT_EQ(GetCodePage(), "CP932");
  std::string all;
  for (char32_t cp = 1; cp < 0x10000; ++cp)
    if (cp < 0xD800 || cp > 0xDFFF) all += Utf8(cp) + "|";
  std::string viaTable = ToCodePage(all);
  EXPECT_EQ(viaTable, Whole(all));
  // Twice: the second time every character comes from the table.
  EXPECT_EQ(ToCodePage(all), viaTable);

  const std::string cases[] = {
      "タグ名称", "～−¥①", "ｱｲｳ half width", std::string("a\xFF" "b"), std::string("\xE3\x81"),
      std::string("\xC0\xAF"), std::string("\xED\xA0\x80x"), "emoji 😀 あ", std::string("\xF0\x9F\x98"),
      "Ω≠€", std::string("\xE3\x81\x82\x80")};
  for (const std::string& c : cases) EXPECT_EQ(ToCodePage(c), Whole(c)) << c;
  EXPECT_EQ(ToCodePage("タグ名称"), "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC");
}
