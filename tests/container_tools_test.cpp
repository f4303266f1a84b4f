// Files of every kind made by the Debian tools from a JPEG (the bundled sample photo,
// and the corpus phone photos when ../shared is there), read by the container layer
// and compared with exiftool's reading of the same file: the same Exif block byte for
// byte, and entry by entry the same tags in the same directories.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/exif.h"
#include "tests/test_util.h"
#include "tests/tool_run.h"

namespace {

// "IFD0 0x010f" lines of the entries of the model, pointer tags and the maker note left
// out (exiftool shows those as the directories they lead to).
std::multiset<std::string> OurEntries(CMyExif& exif) {
  static const char* const kGroup[kIfdCount] = {"IFD0", "ExifIFD", "IFD1", "InteropIFD", "GPS"};
  std::multiset<std::string> out;
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < exif.GetEntryCount(i); ++k) {
      const uint16_t tag = exif.GetEntry(i, k).wTag;
      if (tag == kTagExifIfd || tag == kTagGpsIfd || tag == kTagInteropIfd || tag == kTagMakerNote) continue;
      char s[32];
      std::snprintf(s, sizeof(s), "%s 0x%04x", kGroup[i], tag);
      out.insert(s);
    }
  return out;
}

std::multiset<std::string> ExiftoolEntries(const std::string& path) {
  std::multiset<std::string> out;
  std::istringstream in(Output("exiftool -a -u -H -G1 -s -EXIF:all " + Quote(path) + " 2>/dev/null"));
  std::string line;
  while (std::getline(in, line)) {
    // "[IFD0]          0x010f Make   : Canon"
    if (line.size() < 2 || line[0] != '[') continue;
    const size_t close = line.find(']');
    std::istringstream rest(line.substr(close + 1));
    std::string id;
    rest >> id;
    if (id.rfind("0x", 0) != 0) continue;  // a value exiftool derives, such as the thumbnail image
    out.insert(line.substr(1, close - 1) + " " + id);
  }
  return out;
}

void CompareWithExiftool(const std::string& path) {
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded) << path;
  const std::string theirs = Output("exiftool -b -EXIF " + Quote(path) + " 2>/dev/null");
  ASSERT_FALSE(theirs.empty()) << "exiftool sees no Exif in " << path;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(exif.GetBlock()), exif.GetBlockSize()), theirs) << path;
  const std::multiset<std::string> ours = OurEntries(exif), want = ExiftoolEntries(path);
  std::string onlyOurs, onlyTheirs;
  for (const std::string& e : ours)
    if (ours.count(e) != want.count(e)) onlyOurs += e + "; ";
  for (const std::string& e : want)
    if (ours.count(e) != want.count(e)) onlyTheirs += e + "; ";
  EXPECT_EQ(onlyOurs, "") << path << " (exiftool: " << onlyTheirs << ")";
  EXPECT_EQ(onlyTheirs, "") << path;
}

}  // namespace

TEST(ContainerTools, MadeFromAJpegReadAsExiftoolReadsThem) {
  if (!Have("exiftool")) GTEST_SKIP() << "exiftool is absent: nothing to compare with";
  CTempDir dir;
  const std::string jpg = dir.File("src.jpg");
  std::filesystem::copy_file(std::string(TAGMIRA_SOURCE_DIR) + "/res/sample.jpg", jpg);
  struct {
    const char* tool;
    const char* name;
    std::string cmd;
  } makers[] = {
      {"heif-enc", "a.heic", "heif-enc -q 20 " + jpg + " -o " + dir.File("a.heic")},
      {"heif-enc", "a.avif", "heif-enc -A -q 20 " + jpg + " -o " + dir.File("a.avif")},
      {"cwebp", "a.webp", "cwebp -quiet -metadata exif " + jpg + " -o " + dir.File("a.webp")},
      {"convert", "a.png", "convert " + jpg + " " + dir.File("a.png")},
      // An eXIf chunk written before IDAT by exiftool itself.
      {"convert", "b.png",
       "convert " + jpg + " -strip " + dir.File("b.png") + " && exiftool -q -overwrite_original -tagsfromfile " + jpg +
           " -exif:all " + dir.File("b.png")},
      {"cjxl", "a.jxl",
       "cjxl --lossless_jpeg=0 -q 50 " + jpg + " " + dir.File("a.jxl") + " && exiftool -q -overwrite_original -tagsfromfile " +
           jpg + " -exif:all " + dir.File("a.jxl")},
  };
  int nMade = 0;
  for (const auto& m : makers) {
    if (!Have(m.tool)) continue;
    ASSERT_EQ(RunQuiet(m.cmd), 0) << m.cmd;
    CompareWithExiftool(dir.File(m.name));
    ++nMade;
  }
  if (nMade == 0) GTEST_SKIP() << "none of heif-enc, cwebp, convert, cjxl is installed";
}

TEST(ContainerTools, PhonePhotosReadAsExiftoolReadsThem) {
  if (!std::filesystem::exists(CorpusDir() + "/heic")) GTEST_SKIP() << "no corpus of phone photos (../shared/corpus/heic)";
  if (!Have("exiftool")) GTEST_SKIP() << "exiftool is absent: nothing to compare with";
  const auto files = CorpusFiles("/heic", {".HEIC", ".heic", ".heif"});
  ASSERT_GE(files.size(), 2u);
  for (const std::string& f : files) CompareWithExiftool(f);
}
