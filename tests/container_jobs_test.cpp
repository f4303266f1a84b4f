// The command-line jobs on photos of every kind, in built files that carry one Exif
// block: each kind's report rows are those of the JPEG carrying the same block, a
// folder job and the summary take every kind, and a photo without Exif gets the
// JPEG's failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/command_line.h"
#include "platform/codepage.h"
#include "tests/container_builder.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

std::string Block(const std::string& strMake) {
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, strMake).Ascii(0x0110, "Model").Short(0x0112, 6);
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}}).Ascii(0x9003, "2024:05:06 07:08:09");
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\x02\x02\x00\x00", 4));
  return b.Block();
}

// The file of each kind around the block, named as that kind is.
std::map<std::string, std::string> EveryKind(const std::string& block) {
  CHeifSpec heif;
  heif.payload = HeifExifPayload(block);
  return {
      {"a.jpg", MakeJpeg(block)},
      {"b.HEIC", MakeHeif(heif)},
      {"c.png", PngStart() + PngIdat() + PngChunk("eXIf", block) + PngEnd()},
      {"d.webp", MakeWebp(RiffChunk("VP8 ", "abcd") + RiffChunk("EXIF", block))},
      {"e.jxl", JxlStart() + IsoBox("jxlc", "x") + IsoBox("Exif", Be32(0) + block)},
  };
}

std::string Rows(const std::string& report) {
  const size_t pos = report.find("TAG ID");
  return pos == std::string::npos ? "<no rows>" : report.substr(pos);
}

class ContainerJobsTest : public testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "tagmira");
    return DispatchCommandLine(args, false).nStatus;
  }
  std::string T(const std::string& name) const { return m_dir.File(name); }
  CTempDir m_dir;
  CProfileGuard m_profile{m_dir.File("Tagmira.ini")};
};

}  // namespace

TEST_F(ContainerJobsTest, EveryKindReportsAsItsJpeg) {
  const auto files = EveryKind(Block("Maker"));
  for (const auto& [name, bytes] : files) WriteBytes(T(name), bytes);
  ASSERT_EQ(Run({"-ot", T("a.jpg"), T("a.txt")}), 0);
  const std::string want = Rows(ReadBytes(T("a.txt")));
  EXPECT_NE(want.find("Maker"), std::string::npos);
  for (const auto& [name, bytes] : files) {
    const std::string out = T(name + ".txt");
    ASSERT_EQ(Run({"-ot", T(name), out}), 0) << name;
    const std::string report = ReadBytes(out);
    EXPECT_EQ(Rows(report), want) << name;
    EXPECT_NE(report.find(ToCodePage("ビッグエンディアン")), std::string::npos) << name;
  }
}

TEST_F(ContainerJobsTest, FolderJobsTakeEveryKind) {
  std::filesystem::create_directories(T("pics"));
  for (const auto& [name, bytes] : EveryKind(Block("Maker"))) WriteBytes(T("pics/" + name), bytes);
  WriteBytes(T("pics/f.gif"), MakeJpeg(Block("NotAPhotoName")));

  ASSERT_EQ(Run({"-oc", T("pics"), T("out")}), 0);
  std::set<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(T("out"))) written.insert(e.path().filename().string());
  EXPECT_EQ(written, (std::set<std::string>{"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"}));

  ASSERT_EQ(Run({"-os", T("pics"), T("sum.csv"), "--rows=1,8", "--sub=0"}), 0);
  const std::string csv = ReadBytes(T("sum.csv"));
  for (const char* name : {"a.jpg", "b.HEIC", "c.png", "d.webp", "e.jxl"})
    EXPECT_NE(csv.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n" << csv;
  EXPECT_EQ(csv.find("f.gif"), std::string::npos);
}

// A HEIF without an Exif item, a PNG without eXIf, a bare JPEG XL codestream: the job
// fails as for a JPEG without its segment, and writes nothing.
TEST_F(ContainerJobsTest, WithoutExifTheJobFails) {
  CHeifSpec heif;
  heif.bExifItem = false;
  const std::map<std::string, std::string> files = {
      {"n.heic", MakeHeif(heif)},
      {"n.png", PngStart() + PngIdat() + PngEnd()},
      {"n.jxl", std::string("\xFF\x0A\x01\x02", 4)},
      {"n.webp", MakeWebp(RiffChunk("VP8 ", "abcd"))},
  };
  for (const auto& [name, bytes] : files) {
    WriteBytes(T(name), bytes);
    EXPECT_EQ(Run({"-ot", T(name), T(name + ".txt")}), 1) << name;
    EXPECT_FALSE(std::filesystem::exists(T(name + ".txt"))) << name;
  }
}
