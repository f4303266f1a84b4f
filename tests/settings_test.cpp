// The settings file: every section and key of the program, in the code page on disk,
// defaults without a file, damaged files read as far as they go.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/settings.h"
#include "platform/settings_keys.h"
#include "platform/codepage.h"
#include "reports/file_out.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

// The program's whole table, numbered rows as item 0 and item 12.
struct Key {
  std::string section;
  std::string key;
  SettingKind kind;
};
std::vector<Key> ProgramKeys() {
  std::vector<Key> keys;
  for (const CSettingKey* k : AllSettingKeys()) {
    if (k->kind == SettingKind::kRemoved) continue;
    if (std::string(k->pszKey).find("%d") == std::string::npos) {
      keys.push_back({k->pszSection, k->pszKey, k->kind});
    } else {
      keys.push_back({k->pszSection, NumberedKey(*k, 0), k->kind});
      keys.push_back({k->pszSection, NumberedKey(*k, 12), k->kind});
    }
  }
  return keys;
}
constexpr SettingKind kInt = SettingKind::kInt, kString = SettingKind::kString, kBinary = SettingKind::kBinary;

std::vector<uint8_t> Bytes(size_t n, int seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + seed);
  return v;
}

}  // namespace

TEST(Settings, EveryKeyRoundTrips) {
  CTempDir dir;
  CProfileGuard guard(dir.File("Tagmira.ini"));
  const std::vector<Key> keys = ProgramKeys();
  int i = 0, nSource = 0, nPlacement = 0;
  for (const Key& k : keys) {
    ++i;
    if (k.section == "出力" && k.key == "元") nSource = i;
    if (k.key == "WindowSize" && nPlacement == 0) nPlacement = i;
    if (k.kind == kInt) { ASSERT_TRUE(WriteProfileInt(k.section, k.key, i * 1000 - 7)); }
    if (k.kind == kString) { ASSERT_TRUE(WriteProfileString(k.section, k.key, std::string("値 ") + k.key + " /写真/" + std::to_string(i))); }
    if (k.kind == kBinary) {
      std::vector<uint8_t> v = Bytes(44, i);
      ASSERT_TRUE(WriteProfileBinary(k.section, k.key, v.data(), v.size()));
    }
  }
  i = 0;
  for (const Key& k : keys) {
    ++i;
    SCOPED_TRACE(k.section + "/" + k.key);
    if (k.kind == kInt) { EXPECT_EQ(GetProfileInt(k.section, k.key, -1), i * 1000 - 7); }
    if (k.kind == kString) { EXPECT_EQ(GetProfileString(k.section, k.key, "?"), std::string("値 ") + k.key + " /写真/" + std::to_string(i)); }
    if (k.kind == kBinary) {
      std::vector<uint8_t> v;
      EXPECT_TRUE(GetProfileBinary(k.section, k.key, v));
      EXPECT_EQ(v, Bytes(44, i));
    }
  }
  // On disk: the code page, sections once each, binary values as 88 letters.
  std::string raw = ReadBytes(dir.File("Tagmira.ini"));
  EXPECT_NE(raw.find(ToCodePage("[出力]\r\n元=" + std::to_string(nSource * 1000 - 7) + "\r\n")), std::string::npos);
  EXPECT_EQ(raw.find("出力"), std::string::npos);  // no UTF-8 on disk
  EXPECT_EQ(raw.find("[Main]"), raw.rfind("[Main]"));
  std::vector<uint8_t> sample = {0x00, 0x1F, 0xA5, 0xFF};
  EXPECT_EQ(EncodeProfileBinary(sample.data(), sample.size()), "AAPBFKPP");
  EXPECT_NE(raw.find("WindowSize=" + EncodeProfileBinary(Bytes(44, nPlacement).data(), 44) + "\r\n"), std::string::npos);
}

TEST(Settings, EveryRowReadsItsDefaultWithoutAFile) {
  CTempDir dir;
  CProfileGuard guard(dir.File("none/Tagmira.ini"));
  for (const CSettingKey* k : AllSettingKeys()) {
    SCOPED_TRACE(std::string(k->pszSection) + "/" + k->pszKey);
    if (k->kind == kInt) { EXPECT_EQ(GetSettingInt(*k), k->nDefault); }
    if (k->kind == kString && std::string(k->pszDefault) != "~") { EXPECT_EQ(GetSettingString(*k), k->pszDefault); }
    std::vector<uint8_t> v;
    if (k->kind == kBinary) { EXPECT_FALSE(GetSettingBinary(*k, v)); }
  }
  setenv("HOME", "/home/photographer", 1);
  EXPECT_EQ(GetSettingString(setting::kBatFolder), "/home/photographer");
  EXPECT_EQ(GetSettingInt(setting::kSumSubFolder), 1);
  EXPECT_EQ(GetSettingString(setting::kOutTemplate), "template.htm");
}

TEST(Settings, MissingFileGivesDefaults) {
  CTempDir dir;
  CProfileGuard guard(dir.File("none/Tagmira.ini"));
  EXPECT_EQ(GetProfileInt("バッチ", "追加", 1), 1);
  EXPECT_EQ(GetProfileString("出力", "ファイル名", "画像ファイル名"), "画像ファイル名");
  std::vector<uint8_t> v = {1};
  EXPECT_FALSE(GetProfileBinary("ウインドウ", "WindowSize", v));
  EXPECT_TRUE(v.empty());

  // The file output's seven settings: defaults, then what it saved.
  CProfileGuard guard2(dir.File("Tagmira.ini"));
  CFileOut a;
  EXPECT_EQ(a.m_nSource, 0);
  EXPECT_EQ(a.m_nOutputType, 0);
  EXPECT_FALSE(a.m_bSubFolder);
  EXPECT_FALSE(a.m_bUseTemplate);
  EXPECT_EQ(a.m_strFilePath, "画像ファイル名");
  EXPECT_EQ(a.m_strFolderPath, "フォルダ名");
  EXPECT_EQ(a.m_strTemplatePath, "template.htm");
  a.m_nSource = 2;
  a.m_nOutputType = 3;
  a.m_bSubFolder = true;
  a.m_bUseTemplate = true;
  a.m_strFilePath = " /写真/a b.jpg ";
  a.m_strFolderPath = "\"/写真\"";
  a.m_strTemplatePath = "";
  a.SaveSettings();
  CFileOut b;
  EXPECT_EQ(b.m_nSource, 2);
  EXPECT_EQ(b.m_nOutputType, 3);
  EXPECT_TRUE(b.m_bSubFolder);
  EXPECT_TRUE(b.m_bUseTemplate);
  EXPECT_EQ(b.m_strFilePath, " /写真/a b.jpg ");
  EXPECT_EQ(b.m_strFolderPath, "\"/写真\"");
  EXPECT_EQ(b.m_strTemplatePath, "");
  EXPECT_NE(ReadBytes(dir.File("Tagmira.ini")).find(ToCodePage("[出力]\r\n元=2\r\n出力=3\r\nサブ=1\r\nテンプ=1\r\n")),
            std::string::npos);
}

TEST(Settings, DamagedFileIsReadAsFarAsItGoes) {
  CTempDir dir;
  std::string path = dir.File("Tagmira.ini");
  CProfileGuard guard(path);
  // Broken lines of every kind around good ones: bytes that are not the code page,
  // a NUL, a section without its bracket, a line without "=", an empty key, a
  // truncated double-byte character, a UTF-8 line, a binary value with bad letters,
  // numbers out of range, and no line end at the end.
  const std::string garbage = std::string("\x82\xFF\x80\x00zz", 6);
  std::string file = "\xEF\xBB\xBF;comment\r\n" + garbage + "\r\n[Main\r\nch_tip=0\r\n[Main]\r\nnoequals\r\n=5\r\n"
                     "ch_tip=  42xyz \r\nch_ges=99999999999\r\n" + ToCodePage("[出力]\r\nフォルダ名=/写真\x82") + "\n"
                     "[FileList]\r\nWindowSize=ABCDEZ\r\n[バッチ]\r\nフォルダ名=/ホーム\r\n" +
                     ToCodePage("[まとめ]\r\nカウント=3");
  WriteBytes(path, file);
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 42);
  EXPECT_EQ(GetProfileInt("Main", "ch_ges", 1), INT32_MAX);
  EXPECT_EQ(GetProfileString("出力", "フォルダ名", "x"), "/写真?");
  EXPECT_EQ(GetProfileString("バッチ", "フォルダ名", "x"), "/ホーム");  // a UTF-8 line
  EXPECT_EQ(GetProfileInt("まとめ", "カウント", 0), 3);
  std::vector<uint8_t> v;
  EXPECT_FALSE(GetProfileBinary("FileList", "WindowSize", v));
  EXPECT_EQ(GetProfileInt("Main", "", 7), 7);

  // Writing changes only its own line: the damaged ones stay byte for byte.
  ASSERT_TRUE(WriteProfileInt("Main", "ListDlg", 1));
  ASSERT_TRUE(WriteProfileInt("まとめ", "カウント", 4));
  std::string after = ReadBytes(path);
  EXPECT_NE(after.find(garbage + "\r\n"), std::string::npos);
  EXPECT_NE(after.find("ch_tip=  42xyz \r\nch_ges=99999999999\r\nListDlg=1\r\n"), std::string::npos);
  EXPECT_NE(after.find(ToCodePage("フォルダ名=/写真\x82")), std::string::npos);
  EXPECT_EQ(GetProfileInt("まとめ", "カウント", 0), 4);
  EXPECT_EQ(GetProfileString("バッチ", "フォルダ名", "x"), "/ホーム");

  // Pure noise never crashes and gives the defaults.
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise.push_back(static_cast<char>((i * 7919) >> 3));
  WriteBytes(path, noise);
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 1);
  EXPECT_TRUE(WriteProfileInt("Main", "ch_tip", 0));
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 0);
}

TEST(Settings, KeysAndSectionsIgnoreAsciiCaseOnly) {
  CTempDir dir;
  CProfileGuard guard(dir.File("Tagmira.ini"));
  ASSERT_TRUE(WriteProfileInt("FileList", "カウント", 5));
  EXPECT_EQ(GetProfileInt("filelist", "カウント", 0), 5);
  EXPECT_EQ(GetProfileInt("FileList", "カウンド", 0), 0);
  ASSERT_TRUE(DeleteProfileKey("FILELIST", "カウント"));
  EXPECT_EQ(GetProfileInt("FileList", "カウント", -1), -1);
}

// A job reads a dozen keys: the file is read once, not once per key; a change made
// by someone else meanwhile is still seen.
TEST(Settings, FileIsReadOncePerRun) {
  CTempDir dir;
  std::string path = dir.File("Tagmira.ini");
  CProfileGuard guard(path);
  std::string file = "[Main]\r\nch_tip=5\r\n[Pad]\r\n";
  for (int i = 0; i < 4000; ++i) file += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  WriteBytes(path, file);
  const uint64_t nBefore = BytesReadByProcess();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 5);
  EXPECT_LT(BytesReadByProcess() - nBefore, 3 * file.size());
  WriteBytes(path, "[Main]\r\nch_tip=6\r\n");
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 6);
}

// A file above the read limit was read only in part: storing into it would cut it,
// so the store is refused and the file stays byte for byte.
TEST(Settings, OversizedFileIsNeverRewritten) {
  CTempDir dir;
  std::string path = dir.File("Tagmira.ini");
  CProfileGuard guard(path);
  std::string file = "[Main]\r\nch_tip=5\r\n";
  file.resize((16u << 20) + 100, ';');
  file += "\r\n[Tail]\r\nkept=1\r\n";
  WriteBytes(path, file);
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 5);
  EXPECT_FALSE(WriteProfileInt("Main", "ch_tip", 7));
  EXPECT_FALSE(DeleteProfileKey("Main", "ch_tip"));
  EXPECT_TRUE(ReadBytes(path) == file);
}

TEST(Settings, FileWithUtf8MarkKeepsItsFirstSection) {
  CTempDir dir;
  std::string path = dir.File("Tagmira.ini");
  CProfileGuard guard(path);
  WriteBytes(path, "\xEF\xBB\xBF[Main]\r\nch_tip=0\r\n[出力]\r\nフォルダ名=/写真\r\n");
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 1), 0);
  EXPECT_EQ(GetProfileString("出力", "フォルダ名", "x"), "/写真");

  // Written back with its mark, new and changed lines in UTF-8 like the rest.
  ASSERT_TRUE(WriteProfileString("出力", "テンプレート名", "テンプレ.htm"));
  ASSERT_TRUE(WriteProfileInt("Main", "ch_tip", 1));
  ASSERT_TRUE(WriteProfileString("バッチ", "フォルダ名", "/ホーム"));
  EXPECT_EQ(ReadBytes(path),
            "\xEF\xBB\xBF[Main]\r\nch_tip=1\r\n[出力]\r\nフォルダ名=/写真\r\nテンプレート名=テンプレ.htm\r\n"
            "[バッチ]\r\nフォルダ名=/ホーム\r\n");
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 0), 1);
  EXPECT_EQ(GetProfileString("出力", "テンプレート名", "x"), "テンプレ.htm");

  // A file of nothing but the mark.
  WriteBytes(path, "\xEF\xBB\xBF");
  EXPECT_EQ(GetProfileInt("Main", "ch_tip", 7), 7);
  ASSERT_TRUE(WriteProfileInt("Main", "ch_tip", 2));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF[Main]\r\nch_tip=2\r\n");
}
