// The tag-write job: the ten text tags and how their data is stored, refused
// arguments that must change nothing, the backup names, and the exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backup.h"
#include "app/command_line.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

std::string SampleJpeg(bool be = false) {
  CExifBuilder b(be);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Short(0x0128, 2).Ascii(0x013B, "Old artist");
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
  return MakeJpeg(b.Block());
}

int RunW(const std::vector<std::string>& rest) {
  std::vector<std::string> args = {"tagmira", "-w"};
  args.insert(args.end(), rest.begin(), rest.end());
  return DispatchCommandLine(args, false).nStatus;
}

const EXIFINFO* FindEntry(const CMyExif& exif, uint16_t tag) {
  for (int k = 0; k < exif.GetEntryCount(kIfd0); ++k)
    if (exif.GetEntry(kIfd0, k).wTag == tag) return &exif.GetEntry(kIfd0, k);
  return nullptr;
}

// The stored value bytes of a 0th IFD entry.
std::string StoredBytes(const CMyExif& exif, const EXIFINFO& e) {
  if (e.dwCount <= 4) return std::string(reinterpret_cast<const char*>(&e.dwValue), e.dwCount);
  return std::string(reinterpret_cast<const char*>(exif.GetBlock()) + e.dwValue, e.dwCount);
}

}  // namespace

TEST(TagWriteJob, StoresTheTextTags) {
  SetCodePage("CP932");
  struct {
    const char* tagId;
    const char* data;
    uint16_t tag, type;
    std::string bytes;
  } cases[] = {
      {"13b", "Kim", 0x013B, kTypeAscii, std::string("Kim\0", 4)},              // inline, replaces
      {"0x013B", "Kim", 0x013B, kTypeAscii, std::string("Kim\0", 4)},
      {"13B", "An artist with a forty-letter long name.", 0x013B, kTypeAscii,
       std::string("An artist with a forty-letter long name.\0", 41)},
      {"10E", "日本の写真", 0x010E, kTypeAscii, std::string("\x93\xFA\x96\x7B\x82\xCC\x8E\xCA\x90\x5E\0", 11)},
      {"10f", "Cam", 0x010F, kTypeAscii, std::string("Cam\0", 4)},
      {"110", "Model X", 0x0110, kTypeAscii, std::string("Model X\0", 8)},
      {"131", "", 0x0131, kTypeAscii, std::string("\0", 1)},
      {"9C9B", "題名", 0x9C9B, kTypeByte, std::string("\x4C\x98\x0D\x54\0\0", 6)},
      {"9c9c", "a", 0x9C9C, kTypeByte, std::string("a\0\0\0", 4)},              // inline BYTEs
      {"9C9D", "Me", 0x9C9D, kTypeByte, std::string("M\0e\0\0\0", 6)},
      {"9C9E", "k1;k2", 0x9C9E, kTypeByte, std::string("k\0" "1\0;\0k\0" "2\0\0\0", 12)},
      {"9C9F", "😀", 0x9C9F, kTypeByte, std::string("\x3D\xD8\x00\xDE\0\0", 6)},  // a surrogate pair
  };
  CMyExif original;
  const std::string sample = SampleJpeg();
  ASSERT_EQ(original.LoadBuffer(reinterpret_cast<const uint8_t*>(sample.data()), sample.size(), "x.jpg"), ExifLoad::kLoaded);
  const std::string exposure = original.GetTagValueText(kIfdExif, 0x829A);
  ASSERT_FALSE(exposure.empty());
  for (auto& c : cases) {
    for (bool be : {false, true}) {
      CTempDir dir;
      const std::string path = dir.File("photo.jpg");
      WriteBytes(path, SampleJpeg(be));
      ASSERT_EQ(RunW({c.tagId, c.data, path}), 0) << c.tagId;
      CMyExif exif;
      ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
      const EXIFINFO* e = FindEntry(exif, c.tag);
      ASSERT_NE(e, nullptr) << c.tagId;
      EXPECT_EQ(e->wType, c.type) << c.tagId;
      EXPECT_EQ(e->dwCount, c.bytes.size()) << c.tagId;
      EXPECT_EQ(StoredBytes(exif, *e), c.bytes) << c.tagId;
      // Added tags go in tag order; nothing else changed.
      for (int k = 1; k < exif.GetEntryCount(kIfd0); ++k)
        EXPECT_LT(exif.GetEntry(kIfd0, k - 1).wTag, exif.GetEntry(kIfd0, k).wTag) << c.tagId;
      EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0128), "dpi(インチ)");
      EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), c.tag == 0x010F ? "Cam" : "Maker");
      EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x829A), exposure);
      EXPECT_FALSE(fs::exists(path + ".bak"));
    }
  }
}

// Nothing is written (and no backup made) for a command the job cannot carry out.
TEST(TagWriteJob, RefusedCommandsChangeNothing) {
  std::string emptyIfd0 = MakeJpeg(std::string("II*\0\0\0\0\0", 8));
  struct {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the target path
    std::string file;
  } cases[] = {
      {"tag not in the table", {"112", "1", "@", "-b"}, SampleJpeg()},
      {"tag id with trailing letters", {"13Bx", "Kim", "@", "-b"}, SampleJpeg()},
      {"tag id over 16 bits", {"1013B", "Kim", "@", "-b"}, SampleJpeg()},
      {"empty tag id", {"0x", "Kim", "@", "-b"}, SampleJpeg()},
      {"no data", {"13B", "@"}, SampleJpeg()},
      {"existing entry of another type", {"9C9B", "title", "@", "-b"},
       MakeJpeg(CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ascii(0x9C9B, "ascii title").Block())},
      {"0th IFD without entries", {"13B", "Kim", "@", "-b"}, emptyIfd0},
      {"JPEG without Exif", {"13B", "Kim", "@", "-b"}, MakeJpegWithoutExif()},
      {"not an image", {"13B", "Kim", "@", "-b"}, std::string("plain text")},
  };
  for (auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("photo.jpg");
    WriteBytes(path, c.file);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@" ? path : a);
    EXPECT_EQ(RunW(args), 1) << c.what;
    EXPECT_EQ(ReadBytes(path), c.file) << c.what;
    EXPECT_FALSE(fs::exists(path + ".bak")) << c.what;
  }
  CTempDir dir;
  EXPECT_EQ(RunW({"13B", "Kim", dir.File("missing.jpg")}), 1);
  EXPECT_FALSE(fs::exists(dir.File("missing.jpg")));
}

// A TIFF file loads but is never rewritten; the backup asked for has been made.
TEST(TagWriteJob, TiffIsNotRewritten) {
  CTempDir dir;
  const std::string path = dir.File("photo.tif");
  const std::string tiff = MakeTiff(CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "Maker").Block(), 4096);
  WriteBytes(path, tiff);
  EXPECT_EQ(RunW({"13B", "Kim", path, "-b"}), 1);
  EXPECT_EQ(ReadBytes(path), tiff);
  EXPECT_EQ(ReadBytes(path + ".bak"), tiff);
}

TEST(TagWriteJob, BackupNames) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  const std::string original = SampleJpeg();
  WriteBytes(path, original);
  WriteBytes(path + ".bak", "first");
  WriteBytes(path + ".bak(1)", "second");
  ASSERT_EQ(RunW({"13B", "Kim", path, "-b"}), 0);
  EXPECT_EQ(ReadBytes(path + ".bak"), "first");
  EXPECT_EQ(ReadBytes(path + ".bak(1)"), "second");
  EXPECT_EQ(ReadBytes(path + ".bak(2)"), original);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "Kim");

  // The next backup takes the next free name; a gap is filled first.
  fs::remove(path + ".bak(1)");
  std::string name;
  ASSERT_TRUE(MakeBackupCopy(path, name));
  EXPECT_EQ(name, path + ".bak(1)");
  EXPECT_EQ(ReadBytes(name), ReadBytes(path));
  ASSERT_TRUE(MakeBackupCopy(path, name));
  EXPECT_EQ(name, path + ".bak(3)");

  // A "-b" anywhere but right after the target is no backup request.
  ASSERT_EQ(RunW({"13B", "Lee", path, "-x", "-b"}), 0);
  EXPECT_FALSE(fs::exists(path + ".bak(4)"));

  // A failure other than a taken name ends it without a backup.
  EXPECT_FALSE(MakeBackupCopy(dir.File("missing.jpg"), name));
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(fs::exists(dir.File("missing.jpg.bak")));
}

// A backup that cannot be made stops the job before the photo is touched: here
// ".bak" is taken and ".bak(1)" would be longer than a file name may be.
TEST(TagWriteJob, FailedBackupLeavesThePhoto) {
  CTempDir dir;
  const std::string path = dir.File(std::string(246, 'p') + ".jpg");
  WriteBytes(path, SampleJpeg());
  WriteBytes(path + ".bak", "taken");
  ASSERT_EQ(ReadBytes(path), SampleJpeg());
  EXPECT_EQ(RunW({"13B", "Kim", path, "-b"}), 1);
  EXPECT_EQ(ReadBytes(path), SampleJpeg());
  EXPECT_EQ(ReadBytes(path + ".bak"), "taken");
  std::string name;
  EXPECT_FALSE(MakeBackupCopy(path, name));
}

// The program itself: exit status 0 when it saved, 1 when it did not.
TEST(TagWriteJob, ExitStatusOfTheProgram) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, SampleJpeg(true));
  const std::string bin = std::string(TAGMIRA_BIN_DIR) + "/tagmira";
  auto run = [&](const std::string& args) {
    int r = system((bin + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  };
  EXPECT_EQ(run("-w 13B 'Kim Lee' '" + path + "'"), 0);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "Kim Lee");
  EXPECT_EQ(run("-w 112 1 '" + path + "'"), 1);
  EXPECT_EQ(run("-w 13B Kim '" + dir.File("none.jpg") + "'"), 1);
}

// Two -w of different tags started together on one photo: the second waits for the
// first one's lock and then edits the first one's result, so both edits arrive.
TEST(TagWriteJob, TwoWritersAtOnceKeepBothEdits) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  for (int nTry = 0; nTry < 10; ++nTry) {
    WriteBytes(path, SampleJpeg());
    const std::vector<std::string> jobs[2] = {{"13B", "Artist " + std::to_string(nTry), path},
                                              {"131", "Software " + std::to_string(nTry), path}};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
      pids[i] = fork();
      ASSERT_GE(pids[i], 0);
      if (pids[i] == 0) _exit(RunW(jobs[i]));
    }
    for (pid_t pid : pids) {
      int status = -1;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << nTry;
    }
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "Artist " + std::to_string(nTry));
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0131), "Software " + std::to_string(nTry));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

namespace {
// Kills the process once the rewrite of the photo itself (not its backup) has
// written 100 bytes.
bool KillInPhotoRewrite(const std::string& strTarget, uint64_t nWritten) {
  if (nWritten >= 100 && strTarget.size() > 4 && strTarget.compare(strTarget.size() - 4, 4, ".jpg") == 0) raise(SIGKILL);
  return true;
}
}  // namespace

// A -w -b killed in the middle of the rewrite: the backup is complete, the photo is
// exactly the old one, and no temporary file is left in the folder.
// A -w does not list the photo's folder (a script tagging each photo of a large folder
// would list it once per photo): another photo's leftover stays for the next folder
// job, while the hidden name of its own photo's replace, where a killed -w leaves its
// complete new file, it takes over.
TEST(TagWriteJob, LooksOnlyAtItsOwnPhotosHiddenName) {
  CTempDir dir;
  const std::string photo = dir.File("p.jpg");
  WriteBytes(photo, SampleJpeg());
  WriteBytes(dir.File(".tagmira-l0123456789ab"), "another photo's");
  WriteBytes(dir.File(LinkedTempNameOf(photo)), "a killed -w's");
  EXPECT_EQ(RunW({"13B", "Kim", photo}), 0);
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".tagmira-l0123456789ab", "p.jpg"}));
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(photo), ExifLoad::kLoaded);
  const EXIFINFO* e = FindEntry(exif, 0x013B);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(StoredBytes(exif, *e), std::string("Kim\0", 4));
  StartWriteJob();
}

TEST(TagWriteJob, KilledRewriteLeavesOldPhotoAndCompleteBackup) {
  CTempDir dir;
  const std::string path = dir.File("photo.jpg");
  WriteBytes(path, SampleJpeg() + std::string(5000, '\x55'));
  const std::string original = ReadBytes(path);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetSafeWriteFaultHook(KillInPhotoRewrite);
    _exit(RunW({"13B", "Kim", path, "-b"}));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(ReadBytes(path + ".bak"), original);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}
