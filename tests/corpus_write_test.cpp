// Real camera files through the tag-write job: every JPEG of the corpus takes a short
// and a long Artist and a Japanese title, reads back with it, keeps every other value,
// keeps the bytes around its Exif segment, and still decodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// Whose offsets move with the layout: their texts are not compared.
bool IsMovingOffset(int nIfd, uint16_t wTag) {
  return wTag == kTagExifIfd || wTag == kTagGpsIfd || wTag == kTagInteropIfd ||
         (nIfd == kIfd1 && (wTag == kTagThumbOffset || wTag == 0x0111));
}

// "ifd/tag name=value" of every entry but the written tag and the moving offsets.
std::vector<std::string> EntryTexts(const std::string& path, uint16_t wSkip) {
  CMyExif exif;
  EXPECT_EQ(exif.LoadFile(path), ExifLoad::kLoaded) << path;
  std::vector<std::string> out;
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < exif.GetEntryCount(i); ++k) {
      uint16_t tag = exif.GetTagText(i, k, texts);
      if ((i == kIfd0 && tag == wSkip) || IsMovingOffset(i, tag)) continue;
      char id[16];
      snprintf(id, sizeof(id), "%d/%04X ", i, tag);
      out.push_back(id + texts[0] + "=" + texts[1]);
    }
  return out;
}

// The bytes before the Exif segment's length field and after the segment.
std::pair<std::string, std::string> AroundSegment(const std::string& jpeg) {
  int64_t seg = CMyExif::FindExifSegment(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
  if (seg < 0) return {"no segment", ""};
  size_t len = (uint8_t(jpeg[seg + 2]) << 8) | uint8_t(jpeg[seg + 3]);
  return {jpeg.substr(0, seg + 2), jpeg.substr(seg + 2 + len)};
}

bool HaveIdentify() { return system("identify -version >/dev/null 2>&1") == 0; }

// The decoded pixels' signature, "" when the file does not decode.
std::string PixelSignature(const std::string& path) {
  std::string cmd = "identify -format '%#' '" + path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof(buf), p)) out += buf;
  return pclose(p) == 0 ? out : "";
}

}  // namespace

TEST(CorpusWrite, TextTagsOnEveryJpeg) {
  SKIP_WITHOUT_CORPUS();
  SetCodePage("CP932");
  const bool bDecode = HaveIdentify();
  struct {
    const char* tagId;
    uint16_t tag;
    std::string data;
  } writes[] = {
      {"13B", 0x013B, "Kim"},
      {"13B", 0x013B, "Forty letters of artist name, to be sure"},
      {"9C9B", 0x9C9B, "富士山の夜明け"},
  };
  const std::vector<std::string> files = CorpusFiles("/jpg");
  ASSERT_GE(files.size(), 40u);
  int bigEndian = 0;
  for (const std::string& src : files) {
    CMyExif orig;
    ASSERT_EQ(orig.LoadFile(src), ExifLoad::kLoaded) << src;
    bigEndian += orig.IsBigEndian();
    const std::string original = ReadBytes(src);
    const std::string signature = bDecode ? PixelSignature(src) : "";
    for (auto& w : writes) {
      SCOPED_TRACE(src + " -w " + w.tagId + " " + w.data);
      CTempDir dir;
      const std::string path = dir.File(fs::path(src).filename().string());
      fs::copy_file(src, path);
      const std::vector<std::string> before = EntryTexts(path, w.tag);
      ASSERT_TRUE(RunTagWriteJob({"tagmira", "-w", w.tagId, w.data, path}));

      CMyExif exif;
      ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
      EXPECT_FALSE(exif.IsBigEndian());
      EXPECT_EQ(exif.GetTagValueText(kIfd0, w.tag), w.data);
      EXPECT_EQ(EntryTexts(path, w.tag), before);
      const std::string rewritten = ReadBytes(path);
      auto [head, tail] = AroundSegment(rewritten);
      auto [origHead, origTail] = AroundSegment(original);
      EXPECT_EQ(head, origHead);
      EXPECT_TRUE(tail == origTail) << "bytes after the Exif segment differ";
      if (bDecode) {
        ASSERT_FALSE(signature.empty()) << "the original does not decode";
        EXPECT_EQ(PixelSignature(path), signature);
      }
    }
  }
  EXPECT_GT(bigEndian, 0) << "the corpus should hold big-endian files";
  if (!bDecode) GTEST_SKIP() << "identify (ImageMagick) is absent: decoding not checked";
}
