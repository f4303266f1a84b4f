// The file commands and the editor's commit over the photo document, against real
// files in a temporary folder, with the questions answered by the test.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "engine/exif.h"
#include "mainwnd/file_commands.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

struct Shown {
  std::string text, caption;
  int style;
};
std::vector<Shown> g_shown;
std::deque<int> g_answers;

int Answer(const std::string& text, const std::string& caption, int style) {
  g_shown.push_back({text, caption, style});
  if (g_answers.empty()) return kIdOk;
  int a = g_answers.front();
  g_answers.pop_front();
  return a;
}

class FileCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    g_answers.clear();
    SetMessageHook(Answer);
    CExifBuilder b(/*bigEndian=*/true);
    b.Ifd(kIfd0).Ascii(0x010F, "OldMaker").Short(0x0128, 2).Rational(0x011A, {{72, 1}});
    b.Ifd(kIfdExif).Ascii(0x9003, "2012:05:01 12:34:56");
    b.Ifd(kIfdInterop).Ascii(0x0001, "R98").Raw(0x0002, kTypeUndefined, 4, "0100");
    m_strOriginal = MakeJpeg(b.Block());
    m_strPath = m_dir.File("photo.jpg");
    WriteBytes(m_strPath, m_strOriginal);
    ASSERT_TRUE(m_doc.Open(m_strPath).Ok());
  }
  void TearDown() override { SetMessageHook(nullptr); }

  // Changes Make (the 0th IFD's first entry) through the editor's commit.
  void EditMake(const std::string& s) {
    EditorResult in;
    in.strText = s;
    ASSERT_TRUE(Commands().Edit(kIfd0, 0, in));
  }
  CFileCommands Commands() { return CFileCommands(m_doc); }
  static std::string MakeOf(const std::string& path) {
    CMyExif e;
    EXPECT_EQ(e.LoadFile(path), ExifLoad::kLoaded);
    return e.GetTagValueText(kIfd0, 0x010F);
  }

  CTempDir m_dir;
  std::string m_strPath, m_strOriginal;
  CPhotoDocument m_doc;
};

TEST_F(FileCommandsTest, CommitWritesEachKindAndRefusesWhatItMust) {
  EditMake("abc");
  EXPECT_EQ(m_doc.RenderModel().GetTagValueText(kIfd0, 0x010F), "abc");
  EditorResult in;
  in.nChoice = 1;
  ASSERT_TRUE(Commands().Edit(kIfd0, 1, in));
  EXPECT_EQ(m_doc.RenderModel().GetTagValueText(kIfd0, 0x0128), "dot/cm(センチメートル)");
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_TRUE(g_shown.empty());

  // The Interoperability 0x0002 is UNDEFINED; the latitude editor writes RATIONALs.
  in.strText = "35度";
  EXPECT_FALSE(Commands().Edit(kIfdInterop, 1, in));
  // No such entry.
  in.strText = "Me";
  EXPECT_FALSE(Commands().Edit(kIfd0, 9, in));
  // An empty IFD.
  EXPECT_FALSE(Commands().Edit(kIfdGps, 0, in));
  in.strText = "70000";
  EXPECT_FALSE(Commands().Edit(kIfd0, 2, in));
  ASSERT_EQ(g_shown.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_shown[i].text, "項目を変更できませんでした。");
    EXPECT_EQ(g_shown[i].caption, "エラー");
    EXPECT_EQ(g_shown[i].style, kMbOk | kMbIconError);
  }
  EXPECT_EQ(g_shown[3].text, "数値が異常です。");
  EXPECT_EQ(g_shown[3].caption, "エラー");
  EXPECT_EQ(m_doc.RenderModel().GetTagValueText(kIfdInterop, 0x0002), "0100");
  EXPECT_EQ(m_doc.RenderModel().GetTagValueText(kIfd0, 0x011A), "72");
}

// Each way a photo fails to open has its own words; nothing is asked.
TEST_F(FileCommandsTest, OpenSaysWhyNot) {
  WriteBytes(m_dir.File("plain.jpg"), MakeJpegWithoutExif());
  WriteBytes(m_dir.File("text.jpg"), "not a photo");
  const struct {
    std::string path, text;
  } cases[] = {
      {m_dir.File("missing.jpg"), "ファイルが開けません。\r\n\r\n" + m_dir.File("missing.jpg")},
      {m_dir.File("text.jpg"), "JPEG/TIFFファイルではありません。"},
      {m_dir.File("plain.jpg"), "Exif情報がありません。"},
  };
  for (const auto& c : cases) {
    g_shown.clear();
    EXPECT_FALSE(Commands().Open(c.path));
    ASSERT_EQ(g_shown.size(), 1u) << c.path;
    EXPECT_EQ(g_shown[0].text, c.text);
    EXPECT_EQ(g_shown[0].caption, "エラー");
  }
  g_shown.clear();
  EXPECT_TRUE(Commands().Open(m_strPath));
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(FileCommandsTest, OverwriteSaveWithBackupNumbersTheCopies) {
  const char* kNames[] = {"photo.jpg.bak", "photo.jpg.bak(1)", "photo.jpg.bak(2)"};
  std::string before = m_strOriginal;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kNames[i]);
    EditMake("Maker" + std::to_string(i));
    g_shown.clear();
    g_answers = {kIdYes};
    ASSERT_TRUE(Commands().OverwriteSave());
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0].text, kSaveQuestionText);
    EXPECT_EQ(g_shown[0].caption, "確認");
    EXPECT_EQ(g_shown[0].style, kMbYesNoCancel | kMbIconQuestion);
    EXPECT_EQ(g_shown[1].text, "上書き保存しました。");
    EXPECT_EQ(g_shown[1].caption, "完了");
    EXPECT_FALSE(m_doc.IsModified());
    // The backup is the file as it was on disk before this save.
    EXPECT_EQ(ReadBytes(m_dir.File(kNames[i])), before);
    EXPECT_EQ(MakeOf(m_strPath), "Maker" + std::to_string(i));
    before = ReadBytes(m_strPath);
  }
}

TEST_F(FileCommandsTest, OverwriteSaveAnswers) {
  EditMake("NoBackup");
  g_answers = {kIdCancel};
  EXPECT_FALSE(Commands().OverwriteSave());
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  EXPECT_EQ(g_shown.size(), 1u);
  EXPECT_TRUE(m_doc.IsModified());

  g_answers = {kIdNo};
  EXPECT_TRUE(Commands().OverwriteSave());
  EXPECT_EQ(MakeOf(m_strPath), "NoBackup");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
}

TEST_F(FileCommandsTest, OverwriteSaveFailures) {
  // A TIFF file cannot be written back: the marker stays.
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Scanner");
  std::string tiffPath = m_dir.File("scan.tif");
  std::string tiff = MakeTiff(b.Block(), kMinTiffBlock);
  WriteBytes(tiffPath, tiff);
  CPhotoDocument t;
  ASSERT_TRUE(t.Open(tiffPath).Ok());
  ASSERT_TRUE(t.Edit(kIfd0, 0, EditorResult{"Changed"}).Ok());
  g_answers = {kIdNo};
  EXPECT_FALSE(CFileCommands(t).OverwriteSave());
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[1].text, "書き込みエラー\r\n\r\nExif情報を書き込めるJPEGファイルではありません。");
  EXPECT_EQ(g_shown[1].caption, "エラー");
  EXPECT_TRUE(t.IsModified());
  EXPECT_EQ(ReadBytes(tiffPath), tiff);

  // A file that went away after it was loaded is neither backed up nor brought back
  // by the save.
  EditMake("Unsaved");
  std::filesystem::rename(m_strPath, m_dir.File("moved.jpg"));
  g_shown.clear();
  g_answers = {kIdYes};
  EXPECT_FALSE(Commands().OverwriteSave());
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[1].text, "書き込みエラー\r\n\r\nファイルが見つかりません。");
  EXPECT_EQ(g_shown[1].caption, "エラー");
  EXPECT_FALSE(std::filesystem::exists(m_strPath));
  EXPECT_FALSE(std::filesystem::exists(m_strPath + ".bak"));
  EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(FileCommandsTest, SaveAs) {
  EditMake("Copied");
  std::string other = m_dir.File("other.jpg");
  ASSERT_TRUE(Commands().SaveAs(other));
  EXPECT_EQ(MakeOf(other), "Copied");
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  EXPECT_EQ(m_doc.GetPath(), other);
  EXPECT_TRUE(g_shown.empty());

  // The open file under another spelling is saved in place.
  EditMake("InPlace");
  ASSERT_TRUE(Commands().SaveAs(m_dir.Path() + "/./other.jpg"));
  EXPECT_EQ(MakeOf(other), "InPlace");
  EXPECT_FALSE(m_doc.IsModified());  // the file written holds every change

  EXPECT_FALSE(Commands().SaveAs(m_dir.File("no/such/folder/x.jpg")));
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "書き込みエラー\r\n\r\nフォルダが見つかりません。");
}

// A name completed with the default extension after the dialog may name a file that
// exists: it is replaced only when the user says so.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingACompletedName) {
  EditMake("New");
  std::string other = m_dir.File("other.jpg");
  const std::string kOther = "other file";
  WriteBytes(other, kOther);
  g_answers = {kIdNo};
  EXPECT_FALSE(Commands().SaveAs(other, true));
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "「other.jpg」は既に存在します。\r\n置き換えますか？");
  EXPECT_EQ(g_shown[0].caption, "確認");
  EXPECT_EQ(g_shown[0].style, kMbYesNo | kMbIconQuestion);
  EXPECT_EQ(ReadBytes(other), kOther);
  EXPECT_EQ(m_doc.GetPath(), m_strPath);

  g_answers = {kIdYes};
  ASSERT_TRUE(Commands().SaveAs(other, true));
  EXPECT_EQ(MakeOf(other), "New");
  // A new name and the open file itself need no question.
  g_shown.clear();
  ASSERT_TRUE(Commands().SaveAs(m_dir.File("third.jpg"), true));
  ASSERT_TRUE(Commands().SaveAs(m_doc.GetPath(), true));
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(FileCommandsTest, DeleteExif) {
  g_answers = {kIdNo};
  Commands().DeleteExif();
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  EXPECT_TRUE(m_doc.IsOpen());
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, kDeleteExifQuestionText);
  EXPECT_EQ(g_shown[0].style, kMbYesNo | kMbIconQuestion);

  g_answers = {kIdYes};
  Commands().DeleteExif();
  std::string after = ReadBytes(m_strPath);
  EXPECT_EQ(CMyExif::FindExifSegment(reinterpret_cast<const uint8_t*>(after.data()), after.size()), -1);
  // Everything but the segment stays byte for byte (MakeJpeg puts it right after SOI).
  size_t segLen = 2 + ((static_cast<uint8_t>(m_strOriginal[4]) << 8) | static_cast<uint8_t>(m_strOriginal[5]));
  EXPECT_EQ(after, m_strOriginal.substr(0, 2) + m_strOriginal.substr(2 + segLen));
  EXPECT_FALSE(m_doc.IsOpen());
  EXPECT_TRUE(m_doc.Rows().empty());
  EXPECT_FALSE(m_doc.IsModified());  // the file is written: nothing is unsaved
}

TEST_F(FileCommandsTest, AddGps) {
  const size_t nRowsBefore = m_doc.Rows().size();
  ASSERT_TRUE(Commands().AddGps());
  EXPECT_EQ(m_doc.Rows().size(), nRowsBefore + 9);  // heading, seven entries, the 0th IFD's pointer
  EXPECT_TRUE(m_doc.IsModified());
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "GPS情報を追加しました。");
  EXPECT_EQ(g_shown[0].caption, "完了");
  EXPECT_EQ(g_shown[0].style, kMbOk | kMbIconInfo);

  EXPECT_FALSE(Commands().AddGps());
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[1].text, "GPS情報を追加出来ませんでした。");
  EXPECT_EQ(g_shown[1].caption, "エラー");
}

TEST_F(FileCommandsTest, NewClearsOnlyWhenThereAreRows) {
  EditMake("Dropped");
  Commands().New();
  EXPECT_FALSE(m_doc.IsOpen());
  EXPECT_FALSE(m_doc.IsModified());  // an empty window has nothing unsaved
  EXPECT_EQ(MakeOf(m_strPath), "OldMaker");
  Commands().New();
  EXPECT_FALSE(m_doc.IsOpen());
}

// Before another file replaces the shown one: the question only with unsaved changes;
// Yes saves (and goes on only when the file was written), No goes on, Cancel stays.
TEST_F(FileCommandsTest, ConfirmReplaceAsksAboutUnsavedChanges) {
  struct Case {
    bool bModified;
    std::deque<int> answers;
    bool bGoOn;
    size_t nBoxes;
    bool bSaved;
  } cases[] = {
      {false, {}, true, 0, false},
      {true, {kIdNo}, true, 1, false},
      {true, {kIdCancel}, false, 1, false},
      {true, {kIdYes, kIdNo}, true, 3, true},       // saved without a backup: "saved" box
      {true, {kIdYes, kIdCancel}, false, 2, false},  // the save was called off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bModified << " " << c.answers.size() << " answers");
    WriteBytes(m_strPath, m_strOriginal);
    ASSERT_TRUE(m_doc.Open(m_strPath).Ok());
    if (c.bModified) EditMake("NewMaker");
    g_shown.clear();
    g_answers = c.answers;
    EXPECT_EQ(Commands().ConfirmReplace(), c.bGoOn);
    ASSERT_EQ(g_shown.size(), c.nBoxes);
    if (c.nBoxes > 0) {
      EXPECT_EQ(g_shown[0].text, kUnsavedQuestionText);
      EXPECT_EQ(g_shown[0].caption, "確認");
      EXPECT_EQ(g_shown[0].style, kMbYesNoCancel | kMbIconQuestion);
    }
    EXPECT_EQ(MakeOf(m_strPath), c.bSaved ? "NewMaker" : "OldMaker");
    EXPECT_EQ(m_doc.IsModified(), c.bModified && !c.bSaved);
  }
}

}  // namespace

// The save failure says why: a photo in a folder we may not write to (the new file
// goes into that folder), and one we may not write at all. Run as a user without
// special rights (nobody, when the tests run as root), in a child process.
TEST_F(FileCommandsTest, SaveFailureSaysWhy) {
  struct {
    const char* what;
    unsigned nFolderMode, nFileMode;
    const char* text;
  } cases[] = {
      {"folder not writable", 0555, 0666, "書き込みエラー\r\n\r\nフォルダに書き込む権限がありません。"},
      {"photo not writable", 0777, 0444, "書き込みエラー\r\n\r\nファイルに書き込む権限がありません。"},
  };
  for (const auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("photo.jpg");
    WriteBytes(path, m_strOriginal);
    chmod(path.c_str(), c.nFileMode);
    chmod(dir.Path().c_str(), c.nFolderMode);
    pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
      CPhotoDocument doc;
      if (!doc.Open(path).Ok()) _exit(3);
      g_shown.clear();
      g_answers = {kIdNo};
      const bool bSaved = CFileCommands(doc).OverwriteSave();
      _exit(!bSaved && g_shown.size() == 2 && g_shown[1].text == c.text ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << c.what << " " << st;
    EXPECT_EQ(ReadBytes(path), m_strOriginal) << c.what;
    chmod(dir.Path().c_str(), 0755);
  }
}

// A photo written by another writer after it was opened: the save asks before it
// writes the new data with the edit on it; No writes nothing and keeps the edit shown.
TEST_F(FileCommandsTest, SaveOverAFileChangedOnDiskAsksFirst) {
  EditMake("Mine");
  auto writeElsewhere = [&](const char* pszDate) {
    CPhotoDocument other;
    ASSERT_TRUE(other.Open(m_strPath).Ok());
    EditedValue v;
    v.info = {0x9003, kTypeAscii, 20, 0};
    const std::string s = std::string(pszDate) + '\0';
    v.data.assign(s.begin(), s.end());
    ASSERT_TRUE(other.SetValue(kIfdExif, v).Ok());
    ASSERT_TRUE(other.Save(false).Ok());
  };
  auto dateOf = [](const std::string& path) {
    CMyExif e;
    EXPECT_EQ(e.LoadFile(path), ExifLoad::kLoaded);
    return e.GetTagValueText(kIfdExif, 0x9003);
  };
  writeElsewhere("2020:01:02 03:04:05");
  const std::string strBatch = ReadBytes(m_strPath);
  g_answers = {kIdNo, kIdNo};  // no backup; then do not write the merged data
  EXPECT_FALSE(Commands().OverwriteSave());
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_EQ(g_shown[1].text, MakeChangedOnDiskQuestion(0));
  EXPECT_EQ(ReadBytes(m_strPath), strBatch);
  EXPECT_TRUE(m_doc.IsModified());

  writeElsewhere("2021:01:02 03:04:05");  // the file changes again meanwhile
  g_shown.clear();
  g_answers = {kIdYes, kIdYes};  // backup; write the newer data with the edit
  EXPECT_TRUE(Commands().OverwriteSave());
  ASSERT_EQ(g_shown.size(), 3u);  // the save question, the changed file's, saved
  EXPECT_EQ(MakeOf(m_strPath), "Mine");
  EXPECT_EQ(dateOf(m_strPath), "2021:01:02 03:04:05");
  EXPECT_EQ(dateOf(m_strPath + ".bak"), "2021:01:02 03:04:05");  // the backup is of what was replaced
  EXPECT_FALSE(m_doc.IsModified());
  EXPECT_NE(MakeChangedOnDiskQuestion(2).find("反映できなかった変更が 2 件あります。"), std::string::npos);
}
