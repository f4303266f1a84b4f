// The version has one source (the project version the build hands in); the files the
// package ships with it must name the same one.
#include <gtest/gtest.h>

#include <string>

#include "platform/version.h"
#include "tests/test_util.h"

namespace {

std::string FirstLine(const std::string& strPath) {
  const std::string text = ReadBytes(strPath);
  return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(Version, PackageFilesNameTheProgramsVersion) {
  const std::string strDesktop = std::string(TAGMIRA_SOURCE_DIR) + "/res/desktop/";
  const std::string v = kProductVersion;
  EXPECT_EQ(FirstLine(strDesktop + "changelog").rfind("tagmira (" + v + ") ", 0), 0u);
  EXPECT_NE(FirstLine(strDesktop + "tagmira.1").find("\"Tagmira " + v + "\""), std::string::npos);
}

TEST(Version, NumberOfTheUpdateCheck) {
  const struct {
    const char* pszText;
    int nNumber;
  } cases[] = {
      {"1.72", 172}, {"2.05", 205}, {"10.00", 1000},
      {"1.0.0", -1}, {"1.7", -1},   {"1.720", -1}, {".72", -1}, {"1,72", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionNumber(c.pszText), c.nNumber) << c.pszText;
}
