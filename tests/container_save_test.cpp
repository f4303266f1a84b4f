// The model's saves on photos of the newer container kinds, built byte by byte: -w in
// place, save as into another file, delete Exif, and the refusals of broken files,
// which leave the photo as it was.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/command_line.h"
#include "engine/exif.h"
#include "tests/exif_builder.h"
#include "tests/heif_fixture.h"
#include "tests/test_util.h"

namespace {

Bytes SampleBlock() {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x013B, "Old artist");
  b.Ifd(kIfdExif).Ascii(0x9003, "2020:01:02 03:04:05");
  const std::string s = b.Block();
  return Bytes(s.begin(), s.end());
}

const Bytes kVp8 = RiffChunk("VP8 ", Bytes{0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A, 64, 0x40, 48, 0x80, 'P', 'I', 'X'});
const Bytes kJxlSig = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const Bytes kJxlc = Box("jxlc", Bytes{0xFF, 0x0A, 'P', 'I', 'X'});

struct CKind {
  const char* name;
  Bytes file;
  Bytes picture;  // bytes of the picture data that every rewrite keeps
};

std::vector<CKind> Kinds() {
  const Bytes block = SampleBlock();
  const Bytes idat = PngIdat();
  return {
      {"a.png", PngSignature() + PngIhdr() + PngChunk("eXIf", block) + idat + PngIend(), idat},
      {"a.webp", Riff(RiffChunk("VP8X", Bytes{0x08, 0, 0, 0, 63, 0, 0, 47, 0, 0}) + kVp8 + RiffChunk("EXIF", block)), kVp8},
      {"a.jxl", kJxlSig + Box("ftyp", B("jxl ") + BE32(0) + B("jxl ")) + Box("Exif", BE32(0) + block) + kJxlc, kJxlc},
      {"a.heic", MakeHeif({}, block), kPicture},
  };
}

int RunJob(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"tagmira"};
  all.insert(all.end(), args.begin(), args.end());
  return DispatchCommandLine(all, false).nStatus;
}

std::string Artist(const std::string& path) {
  CMyExif exif;
  return exif.LoadFile(path) == ExifLoad::kLoaded ? exif.GetTagValueText(kIfd0, 0x013B) : "(no Exif)";
}

}  // namespace

TEST(ContainerSave, WriteSaveAsAndDeleteOnEveryKind) {
  CTempDir dir;
  for (const CKind& k : Kinds()) {
    const std::string path = dir.File(k.name), copy = dir.File(std::string("copy-") + k.name);
    WriteBytes(path, std::string(k.file.begin(), k.file.end()));
    ASSERT_EQ(Artist(path), "Old artist") << k.name;

    // A value that does not fit the old place (HEIF: the payload moves to a new mdat).
    ASSERT_EQ(RunJob({"-w", "13B", "A much longer artist name than the old one", path}), 0) << k.name;
    EXPECT_EQ(Artist(path), "A much longer artist name than the old one") << k.name;
    Bytes now = B(ReadBytes(path));
    EXPECT_NE(Find(now, k.picture), std::string::npos) << k.name;
    EXPECT_EQ(Find(now, B("Old artist")), std::string::npos) << k.name << ": the old block is left";

    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
    ASSERT_TRUE(exif.SaveFile(copy)) << k.name;
    EXPECT_EQ(exif.GetFilePath(), copy);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(path)) << k.name;

    ASSERT_TRUE(exif.DeleteExif()) << k.name;
    CMyExif gone;
    EXPECT_EQ(gone.LoadFile(copy), ExifLoad::kNoExif) << k.name;
    now = B(ReadBytes(copy));
    EXPECT_NE(Find(now, k.picture), std::string::npos) << k.name;
    EXPECT_EQ(Find(now, B("Maker")), std::string::npos) << k.name;
    // Nothing left to take out: the file is not written again.
    const std::string before = ReadBytes(copy);
    EXPECT_TRUE(exif.DeleteExif()) << k.name;
    EXPECT_EQ(ReadBytes(copy), before) << k.name;
  }
}

TEST(ContainerSave, BrokenContainerIsRefusedAndLeftAsItWas) {
  const Bytes block = SampleBlock();
  Bytes webp = Riff(RiffChunk("VP8X", Bytes{0x08, 0, 0, 0, 63, 0, 0, 47, 0, 0}) + RiffChunk("EXIF", block) + kVp8);
  webp.resize(webp.size() - 2);  // the picture cut short
  struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"cut.png", PngSignature() + PngIhdr() + PngChunk("eXIf", block) + PngIdat()},  // no IEND
      {"cut.webp", webp},
  };
  CTempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    const std::string bytes(c.file.begin(), c.file.end());
    WriteBytes(path, bytes);
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded) << c.name;
    errno = 0;
    EXPECT_FALSE(exif.SaveFile()) << c.name;
    EXPECT_EQ(errno, EBADMSG) << c.name;
    EXPECT_FALSE(exif.DeleteExif()) << c.name;
    EXPECT_EQ(RunJob({"-w", "13B", "New", path, "-b"}), 1) << c.name;
    EXPECT_EQ(ReadBytes(path), bytes) << c.name;
  }
}
