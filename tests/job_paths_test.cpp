// Relative paths of the command line: taken from the folder the command was started in,
// from the program's folder only for a name that is there and not in the start folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "app/job_paths.h"
#include "engine/exif.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

TEST(UserPath, StartFolderFirstThenTheProgramsFolder) {
  CTempDir exe, start;
  WriteBytes(exe.File("both.jpg"), "x");
  WriteBytes(start.File("both.jpg"), "x");
  WriteBytes(exe.File("template.htm"), "x");
  WriteBytes(start.File("photo.jpg"), "x");
  std::filesystem::create_directory(start.File("sub"));
  const std::string e = exe.Path() + "/", s = start.Path() + "/";
  struct Case {
    std::string arg, want;
  } cases[] = {
      {"photo.jpg", start.File("photo.jpg")},
      {"sub", start.File("sub")},
      {"sub/", start.File("sub/")},              // the trailing "/" stays: it means something
      {"both.jpg", start.File("both.jpg")},      // the start folder comes first
      {"template.htm", exe.File("template.htm")},  // only beside the program
      {"new.txt", start.File("new.txt")},        // nowhere yet: where the user stands
      {"/abs/x.jpg", "/abs/x.jpg"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveUserPath(c.arg, e, s), c.want) << c.arg;
  EXPECT_EQ(ResolveUserPath("photo.jpg", e, ""), exe.File("photo.jpg"));  // no start folder known
  EXPECT_EQ(GetStartFolder().back(), '/');
}

// Only the arguments that are paths are resolved: targets, outputs, templates.
TEST(UserPath, PathArgumentsOfEveryJob) {
  const std::string e = "/prog/", s = "/here/";
  struct Case {
    std::vector<std::string> args, want;
  } cases[] = {
      {{"-ot", "a.jpg"}, {"-ot", "/here/a.jpg"}},
      {{"-oc", "pics/", "out"}, {"-oc", "/here/pics/", "/here/out"}},
      {{"-oht", "a.jpg", "t.htm", "a.html"}, {"-oht", "/here/a.jpg", "/here/t.htm", "/here/a.html"}},
      {{"-w", "13B", "Kim", "a.jpg", "-b"}, {"-w", "13B", "Kim", "/here/a.jpg", "-b"}},
      {{"-bd", "pics", "--shot=2001:02:03 04:05:06"}, {"-bd", "/here/pics", "--shot=2001:02:03 04:05:06"}},
      {{"-gt", "walk.gpx", "pics", "--tz=+09:00"}, {"-gt", "/here/walk.gpx", "/here/pics", "--tz=+09:00"}},
      {{"-os", "pics", "--rows=1,2", "sum.csv", "--sub=1"}, {"-os", "/here/pics", "--rows=1,2", "/here/sum.csv", "--sub=1"}},
      {{"photo.jpg"}, {"photo.jpg"}},  // the window's argument is resolved where it is opened
      {{"-x", "a.jpg"}, {"-x", "a.jpg"}},
  };
  for (Case& c : cases) {
    c.args.insert(c.args.begin(), "tagmira");
    c.want.insert(c.want.begin(), "tagmira");
    EXPECT_EQ(ResolveJobPaths(c.args, e, s), c.want) << c.args[1];
  }
}

// The program run from a folder of photos, as an installed program is: the jobs find
// the photos there and write beside them, and a template of that name there wins over
// the one beside the program.
TEST(UserPath, JobsRunFromTheStartFolder) {
  CTempDir dir;
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0110, "Model");
  WriteBytes(dir.File("photo.jpg"), MakeJpeg(b.Block()));
  std::filesystem::create_directory(dir.File("pics"));
  WriteBytes(dir.File("pics/p.jpg"), MakeJpeg(b.Block()));
  const std::string bin = std::string(TAGMIRA_BIN_DIR) + "/tagmira";
  auto run = [&](const std::string& args) {
    return std::system(("cd '" + dir.Path() + "' && '" + bin + "' " + args + " 2>/dev/null").c_str());
  };
  EXPECT_EQ(run("-ot photo.jpg"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.File("photo.txt")));
  EXPECT_EQ(run("-oc pics"), 0);  // beside the folder
  EXPECT_TRUE(std::filesystem::exists(dir.File("p.csv")));
  EXPECT_EQ(run("-oht photo.jpg template.htm shipped.html"), 0);  // the sample template
  EXPECT_FALSE(ReadBytes(dir.File("shipped.html")).empty());
  WriteBytes(dir.File("template.htm"), "mine");
  EXPECT_EQ(run("-oht photo.jpg template.htm mine.html"), 0);
  EXPECT_EQ(ReadBytes(dir.File("mine.html")), "mine");
  EXPECT_EQ(run("-w 13B Kim photo.jpg"), 0);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(dir.File("photo.jpg")), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "Kim");
}

}  // namespace
