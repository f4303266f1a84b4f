// Calendar arithmetic of the date shift, the shift and offset texts.
#include <gtest/gtest.h>

#include <random>

#include "engine/exif_date.h"

namespace {

// Feeds tables of texts to the date shift and to the parsers for shift and offset texts, then
// checks the result code or bool and the text or number that comes back. The shift must tell a
// text that is no date from a date pushed outside the years 1 to 9999, and must leave its output
// untouched in both cases. A separate walk over the whole range checks the conversion to seconds
// and back, followed by random shifts that are undone again. The tests share nothing but the
// length of a day.
constexpr int64_t kDay = 86400;

TEST(DateShift, ExactCalendarArithmetic) {
  const struct {
    const char* in;
    int64_t shift;
    const char* out;  // nullptr: out of range
  } kCases[] = {
      {"2024:01:31 12:00:00", kDay, "2024:02:01 12:00:00"},
      {"2024:02:28 23:30:00", 3600, "2024:02:29 00:30:00"},       // leap year
      {"2023:02:28 23:30:00", 3600, "2023:03:01 00:30:00"},       // common year
      {"1900:02:28 12:00:00", kDay, "1900:03:01 12:00:00"},       // no leap day in 1900
      {"2000:02:28 12:00:00", kDay, "2000:02:29 12:00:00"},       // but one in 2000
      {"2024:02:29 10:00:00", 365 * kDay, "2025:02:28 10:00:00"},
      {"2024:03:01 00:00:00", -1, "2024:02:29 23:59:59"},
      {"2025:01:01 00:30:00", -3600, "2024:12:31 23:30:00"},      // back across New Year
      {"2024:12:31 23:59:59", 1, "2025:01:01 00:00:00"},
      {"2024:07:15 01:00:00", -(2 * 3600 + 30 * 60), "2024:07:14 22:30:00"},  // back across midnight
      {"2024:04:30 09:00:00", 31 * kDay, "2024:05:31 09:00:00"},
      {"1999:12:31 23:59:59", 1, "2000:01:01 00:00:00"},
      {"2010:06:01 00:00:00", 0, "2010:06:01 00:00:00"},
      {"9999:12:31 23:59:58", 1, "9999:12:31 23:59:59"},
      {"9999:12:31 23:59:59", 1, nullptr},                        // past the year 9999
      {"9999:12:31 00:00:00", kDay, nullptr},
      {"0001:01:01 00:00:00", -1, nullptr},
      {"0001:01:01 00:00:01", -1, "0001:01:01 00:00:00"},
      {"2024:06:01 00:00:00", 9999999 * kDay, nullptr},
  };
  for (const auto& c : kCases) {
    // A fresh marker for each case, so a refused shift that still wrote to its output would show
    // up.
    std::string out = "<unchanged>";
    ShiftResult r = ShiftExifDateTime(c.in, c.shift, out);
    if (c.out) {
      EXPECT_EQ(r, ShiftResult::kShifted) << c.in << " " << c.shift;
      EXPECT_EQ(out, c.out) << c.in << " " << c.shift;
    } else {
      EXPECT_EQ(r, ShiftResult::kOutOfRange) << c.in << " " << c.shift;
      EXPECT_EQ(out, "<unchanged>") << c.in;
    }
  }
  // The last text is a valid date plus a newline: the whole text has to match, not just its
  // beginning.
  for (const char* bad : {"0000:00:00 00:00:00", "                   ", "", "garbage", "2024:02:30 00:00:00",
                          "2024:01:01 24:00:00", "2024:01:01 00:00:00\n"}) {
    std::string out = "<unchanged>";
    EXPECT_EQ(ShiftExifDateTime(bad, kDay, out), ShiftResult::kNotADate) << bad;
    EXPECT_EQ(out, "<unchanged>");
  }
}

// Every real moment maps to seconds and back unchanged, day after day through the whole
// range, and a shift by +d then -d gives the very same text.
TEST(DateShift, SecondsRoundTripAndReverseShift) {
  CExifDateTime dt;
  ASSERT_TRUE(ParseExifDateTime("0001:01:01 00:00:00", dt));
  // Second 0 is the first moment of year 1, so moments in range are never negative.
  EXPECT_EQ(ExifDateTimeToSeconds(dt), 0);
  // Any negative start works: the first moment tried, 13:14:15 on the first day, is second 47655.
  int64_t nPrevious = -kDay;
  for (int y = 1; y <= 9999; y += 1) {
    for (int m = 1; m <= 12; ++m) {
      // Both days exist in every month, and the step from the 28th to the next 1st crosses the
      // month's end: two days in February 2024, one in 2023.
      for (int d : {1, 28}) {
        CExifDateTime a{y, m, d, 13, 14, 15};
        int64_t s = ExifDateTimeToSeconds(a);
        ASSERT_GT(s, nPrevious) << y << "-" << m << "-" << d;
        nPrevious = s;
        CExifDateTime b;
        ASSERT_TRUE(SecondsToExifDateTime(s, b));
        ASSERT_EQ(FormatExifDateTime(b), FormatExifDateTime(a));
      }
    }
  }
  // The fixed seed repeats the same draws on each run with the same library, so a failure can be
  // reproduced.
  std::mt19937_64 rng(32);
  // Both bounds are inclusive, so the last second of 9999 can be drawn too.
  std::uniform_int_distribution<int64_t> moment(0, ExifDateTimeToSeconds({9999, 12, 31, 23, 59, 59}));
  std::uniform_int_distribution<int64_t> shift(-40 * 365 * kDay, 40 * 365 * kDay);
  for (int i = 0; i < 20000; ++i) {
    CExifDateTime a;
    ASSERT_TRUE(SecondsToExifDateTime(moment(rng), a));
    const std::string text = FormatExifDateTime(a);
    const int64_t d = shift(rng);
    std::string there, back;
    // Near either end of the range the shift may fall outside it. Once it succeeds, the way back
    // must succeed as well, since it leads to a moment known to be valid.
    if (ShiftExifDateTime(text, d, there) != ShiftResult::kShifted) continue;
    ASSERT_EQ(ShiftExifDateTime(there, -d, back), ShiftResult::kShifted);
    ASSERT_EQ(back, text) << d;
  }
}

TEST(DateShift, ShiftAndOffsetTexts) {
  const struct {
    const char* text;
    bool ok;
    // The sign covers days and time together: "-2 03:04:05" is -(172800 + 11045) = -183845. In
    // refused rows the 0 is a filler that is not compared.
    int64_t seconds;
  } kShifts[] = {
      {"01:00:00", true, 3600},         {"+01:00:00", true, 3600},        {"-01:00:00", true, -3600},
      {"+1 00:00:00", true, kDay},      {"-2 03:04:05", true, -(2 * kDay + 3 * 3600 + 4 * 60 + 5)},
      {"+0 00:00:00", true, 0},         {"365 23:59:59", true, 365 * kDay + 86399},
      {"1:00:00", false, 0},            {"24:00:00", false, 0},            {"00:60:00", false, 0},
      {"+ 01:00:00", false, 0},         {"1  01:00:00", false, 0},        {"12345678 00:00:00", false, 0},
      {"+-01:00:00", false, 0},         {"", false, 0},                   {"01:00", false, 0},
      {"x 01:00:00", false, 0},         {"01:00:00 ", false, 0},
  };
  for (const auto& c : kShifts) {
    // No row expects 12345, so a parser that reports success without setting the value fails.
    int64_t v = 12345;
    EXPECT_EQ(ParseDateShift(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.seconds) << c.text;
    }
  }
  const struct {
    const char* text;
    const char* stored;  // nullptr: refused
  } kZones[] = {
      {"+09:00", "+09:00"}, {"-05:30", "-05:30"}, {"+14:00", "+14:00"}, {"-00:00", "+00:00"},
      {"09:00", nullptr},   {"+9:00", nullptr},   {"+15:00", nullptr},  {"+09:60", nullptr},
      {"+0900", nullptr},   {"", nullptr},        {"+09:00 ", nullptr},
  };
  for (const auto& z : kZones) {
    std::string out;
    EXPECT_EQ(ParseTimeZoneOffset(z.text, out), z.stored != nullptr) << z.text;
    // A refused row has a null pointer here, which must not reach the string comparison.
    if (z.stored) {
      EXPECT_EQ(out, z.stored);
    }
  }
}

}  // namespace
