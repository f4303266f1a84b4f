// The folder history of the summary window and of the file list: ten newest first with
// repeats, its settings, and what an edited count in the settings file loads.
#include <gtest/gtest.h>

#include "platform/folder_history.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "summary/summary_settings.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

CFolderHistory FileListHistory() { return CFolderHistory(setting::kListCount, setting::kListItem); }

TEST(FolderHistory, KeepsTenNewestFirstWithRepeats) {
  CFolderHistory h = FileListHistory();
  for (int i = 1; i <= 11; ++i) h.Add("/f" + std::to_string(i));
  ASSERT_EQ(h.Items().size(), 10u);
  EXPECT_EQ(h.Items().front(), "/f11");
  EXPECT_EQ(h.Items().back(), "/f2");  // the oldest went
  h.Add("/f11");
  EXPECT_EQ(h.Items()[0], "/f11");
  EXPECT_EQ(h.Items()[1], "/f11");
  EXPECT_EQ(h.Items().size(), 10u);
  std::vector<std::string> twelve(12, "/x");
  twelve[0] = "/first";
  h.Assign(twelve);
  ASSERT_EQ(h.Items().size(), 10u);
  EXPECT_EQ(h.Items()[0], "/first");
}

TEST(FolderHistory, SettingsRoundTrip) {
  CTempDir dir;
  CProfileGuard guard(dir.File("Tagmira.ini"));
  CFolderHistory h = FileListHistory();
  h.Load();
  EXPECT_TRUE(h.Items().empty());
  h.Add("/home/u/写真");
  h.Add("/tmp");
  h.Save();
  EXPECT_EQ(GetProfileInt("FileList", "カウント", -1), 2);
  EXPECT_EQ(GetProfileString("FileList", "アイテム0", ""), "/tmp");
  EXPECT_EQ(GetProfileString("FileList", "アイテム1", ""), "/home/u/写真");
  CFolderHistory back = FileListHistory();
  back.Load();
  EXPECT_EQ(back.Items(), h.Items());
  // A count beyond the entries written: a missing entry reads as its key name.
  WriteProfileInt("FileList", "カウント", 3);
  back.Load();
  EXPECT_EQ(back.Items(), (std::vector<std::string>{"/tmp", "/home/u/写真", "アイテム2"}));
}

// An edited settings file: whatever its count says, both windows load at most ten
// entries, in their stored order.
TEST(FolderHistory, EditedCountLoadsAtMostTen) {
  struct Case {
    const char* pszCount;
    size_t nLoaded;
  };
  const Case cases[] = {{"50000", 10}, {"2147483647", 10}, {"99999999999999", 10}, {"11", 10}, {"10", 10},
                        {"3", 3},      {"0", 0},           {"-1", 0},             {"-50000", 0}, {"abc", 0},
                        {"7x", 7},     {"", 0}};
  CTempDir dir;
  CProfileGuard guard(dir.File("Tagmira.ini"));
  for (const char* pszSection : {"まとめ", "FileList"})
    for (int i = 0; i < 12; ++i)
      WriteProfileString(pszSection, "アイテム" + std::to_string(i), "/f" + std::to_string(i));
  for (const Case& c : cases) {
    WriteProfileString("まとめ", "カウント", c.pszCount);
    WriteProfileString("FileList", "カウント", c.pszCount);
    CSummarySettings summary;
    summary.Load();
    CFolderHistory list = FileListHistory();
    list.Load();
    for (const std::vector<std::string>* pItems : {&summary.m_history.Items(), &list.Items()}) {
      ASSERT_EQ(pItems->size(), c.nLoaded) << "count \"" << c.pszCount << "\"";
      for (size_t i = 0; i < pItems->size(); ++i) EXPECT_EQ((*pItems)[i], "/f" + std::to_string(i));
    }
  }
}

}  // namespace
