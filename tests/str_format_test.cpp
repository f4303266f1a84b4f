// The printf-free formatters give exactly what StrFormat gives for their formats.
#include <gtest/gtest.h>

#include <climits>

#include "platform/str_format.h"

TEST(StrFormatFast, SameTextAsPrintf) {
  const uint32_t hex[] = {0, 1, 0xAB, 0x0FFF, 0x1000, 0xFFFF, 0x10000, 0xDEADBEEF, UINT32_MAX};
  for (uint32_t v : hex) EXPECT_EQ(FormatHex04(v), StrFormat("0x%04X", v)) << v;
  const int ints[] = {0, 7, -7, 65535, INT_MAX, INT_MIN};
  for (int v : ints) EXPECT_EQ(FormatInt(v), StrFormat("%d", v)) << v;

  for (const char* f : {"%d", "%d, ", "%d mm", "%d秒"}) {
    for (int v : ints) {
      std::string s = "[";
      ASSERT_TRUE(AppendSimpleIntFormat(s, f, v)) << f;
      EXPECT_EQ(s, "[" + StrFormat(f, v)) << f;
    }
  }
  // Anything with a width, a text before, or a second conversion is left to printf.
  for (const char* f : {"%02d", "x%d", "%d%%", "%u", "%d / %d", ""}) {
    std::string s = "keep";
    EXPECT_FALSE(AppendSimpleIntFormat(s, f, 5)) << f;
    EXPECT_EQ(s, "keep");
  }
}
