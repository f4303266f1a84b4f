// Where the settings file lives: beside a build tree's program, in the user's
// configuration folder for an installed one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/app_helpers.h"
#include "tests/test_util.h"

namespace {

TEST(SettingsPlace, BesideABuildTreeOnly) {
  CTempDir dir;
  std::filesystem::create_directories(dir.File("prefix/lib/tagmira"));
  std::filesystem::create_directories(dir.File("build/bin"));
  struct Case {
    std::string folder;
    bool bBeside;
  } cases[] = {
      {dir.File("build/bin"), true},
      {dir.File("build/bin/"), true},
      {dir.File("prefix/lib/tagmira/"), false},  // an install into a prefix of the user's
      {"/usr/lib/tagmira/", false},
      {"/usr/local/lib/tagmira", false},
      {"/usr/bin/", false},
      {"/opt/tagmira/lib/tagmira/", false},
      {dir.File("missing"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepsSettingsBesideProgram(c.folder), c.bBeside) << c.folder;

  // Someone else's folder, even one we may write into.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.File("build/bin").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(KeepsSettingsBesideProgram(dir.File("build/bin")));
  }
}

TEST(SettingsPlace, UserConfigurationFolder) {
  const char* home = getenv("HOME");
  const std::string strHome = home ? home : "";
  const char* xdg = getenv("XDG_CONFIG_HOME");
  const std::string strXdg = xdg ? xdg : "";

  setenv("XDG_CONFIG_HOME", "/conf", 1);
  setenv("HOME", "/home/kim", 1);
  EXPECT_EQ(UserSettingsFolder(), "/conf/tagmira");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the desktop does
  EXPECT_EQ(UserSettingsFolder(), "/home/kim/.config/tagmira");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserSettingsFolder(), "/home/kim/.config/tagmira");
  unsetenv("HOME");
  EXPECT_EQ(UserSettingsFolder(), "");

  if (home) setenv("HOME", strHome.c_str(), 1);
  if (xdg) setenv("XDG_CONFIG_HOME", strXdg.c_str(), 1);
}

}  // namespace
