// A rewrite that would not read back is refused before anything is written: HEIF files
// the fuzzer found, which the HEIF rewriter plans a new file for that no longer parses,
// are left exactly as they were, and the check agrees with a reading of the whole new
// file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "containers/container_rewrite.h"
#include "containers/photo_exif.h"
#include "platform/file_io.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

TEST(ContainerReadBack, RewritesThatWouldNotParseAreRefused) {
  const std::vector<uint8_t> block = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 1, 0, 0x3B, 0x01, 2, 0,
                                      2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0};
  CTempDir dir;
  int nFiles = 0, nRefused = 0;
  for (const auto& e : fs::directory_iterator(std::string(TAGMIRA_SOURCE_DIR) + "/fuzz/seeds")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("heif-rewrite-", 0) != 0) continue;
    ++nFiles;
    const std::string bytes = ReadBytes(e.path().string());
    const std::vector<uint8_t> old(bytes.begin(), bytes.end());
    CMemorySource src(old.data(), old.size());
    CRewritePlan plan;
    if (PlanPhotoRewrite(PhotoKind::kHeif, src, &block, plan) != RewriteRefusal::kNone) continue;
    // The check over the plan says what a reading of the whole new file says.
    const std::vector<uint8_t> out = plan.Apply(old);
    CMemorySource back(out.data(), out.size());
    PhotoKind found;
    std::vector<uint8_t> got;
    const bool bGood = ReadPhotoExif(back, found, got) == ExifLoad::kLoaded && found == PhotoKind::kHeif && got == block;
    CMemorySource again(old.data(), old.size());
    EXPECT_EQ(PlanReadsBack(PhotoKind::kHeif, again, &block, plan), bGood) << name;
    if (bGood) continue;
    ++nRefused;
    // Written for real: refused, the photo untouched.
    const std::string path = dir.File(name + ".heic");
    WriteBytes(path, bytes);
    CMyFile file;
    ASSERT_TRUE(file.OpenForRewrite(path)) << name;
    errno = 0;
    EXPECT_FALSE(RewriteContainerPhoto(file, &block, path)) << name;
    EXPECT_EQ(errno, EBADMSG) << name;
    file.Close();
    EXPECT_EQ(ReadBytes(path), bytes) << name;
  }
  EXPECT_GE(nFiles, 6);
  EXPECT_GT(nRefused, 0);
}
