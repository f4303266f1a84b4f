// Writing into the newer kinds of photo, judged by the peers: files of every kind made
// by the Debian tools from the bundled sample photo (and the corpus phone photos when
// ../shared is there) go through -w with a backup, -bd, add GPS + save with a backup
// and delete Exif;
// exiftool must read the new value and every other Exif and maker-note value as
// before, with no new warning in its validation, and the picture must decode to the
// same pixels (and libheif's heif-info must read a HEIF). A write killed part-way
// leaves the old file or the new one.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "document/photo_document.h"
#include "engine/exif.h"
#include "platform/safe_write.h"
#include "tests/test_util.h"
#include "tests/tool_run.h"

namespace fs = std::filesystem;

namespace {

struct CMaker {
  const char* tool;
  const char* name;
  std::string cmd;  // {out} replaced
  bool bExiftool;   // exiftool puts the Exif in
};

// Pictures of every kind with the sample's Exif (its GPS data taken out when exiftool
// is there, so that add GPS has something to do), made by the tools that are there.
std::vector<std::string> MakeFixtures(const CTempDir& dir) {
  const std::string jpg = dir.File("src.jpg");
  fs::copy_file(std::string(TAGMIRA_SOURCE_DIR) + "/res/sample.jpg", jpg);
  const bool bExiftool = Have("exiftool");
  if (bExiftool) {
    EXPECT_EQ(RunQuiet("exiftool -q -overwrite_original -gps:all= " + jpg), 0);
  }
  const std::string addExif = " && exiftool -q -overwrite_original -tagsfromfile " + jpg + " -exif:all ";
  const CMaker makers[] = {
      {"heif-enc", "a.heic", "heif-enc -q 20 -t 64 " + jpg + " -o {out}", false},
      {"heif-enc", "a.avif", "heif-enc -A -q 20 " + jpg + " -o {out}", false},
      {"cwebp", "a.webp", "cwebp -quiet -metadata exif " + jpg + " -o {out}", false},
      {"cwebp", "l.webp", "cwebp -quiet -lossless -resize 96 64 " + jpg + " -o {out}" + addExif + "{out}", true},
      {"convert", "a.png", "convert " + jpg + " -resize 96x64 {out}", false},
      {"cjxl", "a.jxl", "cjxl --lossless_jpeg=0 -q 50 " + jpg + " {out}" + addExif + "{out}", true},
  };
  std::vector<std::string> out;
  for (const CMaker& m : makers) {
    if (!Have(m.tool) || (m.bExiftool && !bExiftool)) continue;
    std::string cmd = m.cmd;
    for (size_t p; (p = cmd.find("{out}")) != std::string::npos;) cmd.replace(p, 5, dir.File(m.name));
    if (RunQuiet(cmd) == 0) out.push_back(dir.File(m.name));
    else ADD_FAILURE() << cmd;
  }
  if (fs::exists(CorpusDir() + "/heic"))
    for (const std::string& f : CorpusFiles("/heic", {".HEIC", ".heic", ".heif"})) {
      out.push_back(dir.File(fs::path(f).filename().string()));
      fs::copy_file(f, out.back());
      fs::permissions(out.back(), fs::perms::owner_write, fs::perm_options::add);
    }
  return out;
}

// What exiftool reads of one file: the Exif and maker-note values by group and name
// (offsets, which a rebuild moves, left out) and its validation warnings.
struct CPeerView {
  std::map<std::string, std::string> values;
  std::set<std::string> warnings;
};

std::map<std::string, CPeerView> ReadWithExiftool(const std::vector<std::string>& files) {
  std::string cmd = "exiftool -a -u -G1 -s -n -validate -warning -error -EXIF:all -MakerNotes:all";
  for (const std::string& f : files) cmd += " " + Quote(f);
  std::istringstream in(Output(cmd + " 2>/dev/null"));
  std::map<std::string, CPeerView> out;
  std::string line, file = files.size() == 1 ? files[0] : "";
  while (std::getline(in, line)) {
    if (line.rfind("======== ", 0) == 0) {
      file = line.substr(9);
      continue;
    }
    const size_t close = line.find(']'), colon = line.find(" : ");
    if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos) continue;
    const std::string group = line.substr(1, close - 1);
    std::string name = line.substr(close + 1, colon - close - 1);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string value = line.substr(colon + 3);
    if (name == "Warning" || name == "Error") out[file].warnings.insert(value);
    else if (name != "Validate" && !(name.size() > 6 && name.rfind("Offset") == name.size() - 6) &&
             !(name.size() > 7 && name.rfind("Offsets") == name.size() - 7))
      out[file].values[group + ":" + name] = value;
  }
  return out;
}

// The picture as the kind's library decodes it (ImageMagick over libheif, libwebp and
// libpng; djxl for JPEG XL), as raw pixels.
std::string Pixels(const std::string& path) {
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jxl") == 0) {
    const std::string ppm = path + ".ppm";
    if (RunQuiet("djxl " + Quote(path) + " " + Quote(ppm)) != 0) return "";
    std::string px = ReadBytes(ppm);
    fs::remove(ppm);
    return px;
  }
  return Output("convert " + Quote(path) + " rgb:- 2>/dev/null");
}

int RunJob(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"tagmira"};
  all.insert(all.end(), args.begin(), args.end());
  return DispatchCommandLine(all, false).nStatus;
}

// One change applied to a fresh copy of a photo, and what exiftool must read after it.
struct CChange {
  const char* name;
  std::function<bool(const std::string& photo)> apply;
  std::map<std::string, std::string> expect;  // values that change ("*": any value)
  bool bDeletesExif = false;
  bool bNeedsNoGps = false;  // not for a photo that has GPS data already
  bool bBackup = false;      // the change keeps a backup, which must be the original
};

bool HasGps(const std::string& photo) {
  CMyExif exif;
  return exif.LoadFile(photo) == ExifLoad::kLoaded && exif.GetEntryCount(kIfdGps) > 0;
}

}  // namespace

TEST(ContainerWrite, PeersReadEveryChangeAndNothingElseChanges) {
  if (!Have("exiftool") || !Have("convert")) GTEST_SKIP() << "exiftool or ImageMagick is absent: no peer to judge by";
  CTempDir dir;
  const std::vector<std::string> photos = MakeFixtures(dir);
  ASSERT_FALSE(photos.empty());
  const CChange changes[] = {
      {"-w -b", [](const std::string& p) { return RunJob({"-w", "13B", "Kiyoshi Ono", p, "-b"}) == 0; },
       {{"IFD0:Artist", "Kiyoshi Ono"}}, false, false, true},
      {"-bd",
       [](const std::string& p) {
         return RunJob({"-bd", fs::path(p).parent_path().string(), "--shot=2031:02:03 04:05:06", "--add-missing=1", "--sub=0"}) == 0;
       },
       {{"ExifIFD:DateTimeOriginal", "2031:02:03 04:05:06"}}},
      {"add GPS + save",
       [](const std::string& p) {
         CPhotoDocument doc;
         std::string backup;
         return doc.Open(p).Ok() && doc.AddGps().Ok() && doc.Save(true, &backup).Ok() && backup == p + ".bak";
       },
       {{"GPS:GPSVersionID", "*"}}, false, true, true},
      {"delete Exif", [](const std::string& p) { CPhotoDocument doc; return doc.Open(p).Ok() && doc.DeleteExif().Ok(); },
       {}, true},
  };
  // Every change on its own copy, each in a folder of its own (so -bd sees one photo).
  struct CCase {
    std::string original, copy;
    const CChange* change;
  };
  std::vector<CCase> cases;
  std::vector<std::string> all = photos;
  for (const std::string& photo : photos)
    for (const CChange& c : changes) {
      if (c.bNeedsNoGps && HasGps(photo)) continue;
      const std::string sub = dir.File(std::to_string(cases.size()));
      fs::create_directory(sub);
      const std::string copy = sub + "/" + fs::path(photo).filename().string();
      fs::copy_file(photo, copy);
      EXPECT_TRUE(c.apply(copy)) << c.name << " " << photo;
      cases.push_back({photo, copy, &c});
      all.push_back(copy);
    }
  const std::map<std::string, CPeerView> peer = ReadWithExiftool(all);
  std::map<std::string, std::string> pixels;
  for (const std::string& photo : photos) pixels[photo] = Pixels(photo);
  for (const CCase& c : cases) {
    const std::string what = std::string(c.change->name) + " " + fs::path(c.original).filename().string();
    const CPeerView& before = peer.at(c.original);
    const CPeerView after = peer.count(c.copy) ? peer.at(c.copy) : CPeerView{};
    for (const std::string& w : after.warnings) EXPECT_TRUE(before.warnings.count(w)) << what << ": new warning " << w;
    EXPECT_FALSE(pixels[c.original].empty()) << what;
    EXPECT_EQ(Pixels(c.copy), pixels[c.original]) << what << ": the picture changed";
    const std::string ext = fs::path(c.copy).extension().string();
    if ((ext == ".heic" || ext == ".avif" || ext == ".HEIC" || ext == ".heif") && Have("heif-info")) {
      EXPECT_EQ(RunQuiet("heif-info " + Quote(c.copy)), 0) << what << ": heif-info cannot read it";
    }
    if (c.change->bDeletesExif) {
      for (const auto& [key, value] : after.values)
        EXPECT_NE(key.rfind("IFD0:", 0), 0u) << what << ": " << key << " is left";
      EXPECT_TRUE(after.values.empty()) << what;
      continue;
    }
    for (const auto& [key, value] : c.change->expect) {
      ASSERT_TRUE(after.values.count(key)) << what << ": no " << key;
      if (value != "*") {
        EXPECT_EQ(after.values.at(key), value) << what << " " << key;
      }
    }
    for (const auto& [key, value] : before.values) {
      if (c.change->expect.count(key)) continue;
      EXPECT_EQ(after.values.count(key) ? after.values.at(key) : "(gone)", value) << what << " " << key;
    }
    for (const auto& [key, value] : after.values)
      if (!c.change->expect.count(key) && !before.values.count(key) && key.rfind("GPS:", 0) != 0)
        ADD_FAILURE() << what << ": new " << key << " = " << value;
    const std::string backup = c.copy + ".bak";
    if (c.change->bBackup) {
      EXPECT_EQ(ReadBytes(backup), ReadBytes(c.original)) << what;
    }
  }
}

namespace {

uint64_t g_nKillAt = 0;
std::string g_strKillTarget;

// Kills the process once the rewrite of the photo has written g_nKillAt bytes.
bool KillPartWay(const std::string& strTarget, uint64_t nWritten) {
  if (strTarget == g_strKillTarget && nWritten >= g_nKillAt) raise(SIGKILL);
  return true;
}

}  // namespace

// -w killed at random points of its write: the photo is the old one or the new one,
// byte for byte, and the folder holds nothing else. TAGMIRA_KILL_TRIES sets the tries
// per kind (10 by default; 40 or more by hand).
TEST(ContainerWrite, KilledWriteLeavesOldOrNew) {
  CTempDir dir;
  const std::vector<std::string> made = MakeFixtures(dir);
  std::vector<std::string> photos;
  for (const std::string& p : made)
    if (ReadBytes(p).size() < 2'000'000) photos.push_back(p);  // the phone photos: one is enough by hand
  if (photos.empty()) GTEST_SKIP() << "none of heif-enc, cwebp, convert, cjxl is installed";
  const char* env = getenv("TAGMIRA_KILL_TRIES");
  const int nTries = env ? atoi(env) : 10;
  std::mt19937 rng(31);
  for (const std::string& photo : photos) {
    const std::string folder = dir.File("k");
    const std::string target = folder + "/" + fs::path(photo).filename().string();
    fs::create_directory(folder);
    fs::copy_file(photo, target, fs::copy_options::overwrite_existing);
    ASSERT_EQ(RunJob({"-w", "131", "Killed part-way", target}), 0) << photo;
    const std::string oldBytes = ReadBytes(photo), newBytes = ReadBytes(target);
    ASSERT_NE(oldBytes, newBytes);
    for (int nTry = 0; nTry < nTries; ++nTry) {
      fs::copy_file(photo, target, fs::copy_options::overwrite_existing);
      g_nKillAt = std::uniform_int_distribution<uint64_t>(0, newBytes.size() + 64)(rng);
      g_strKillTarget = target;
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        SetSafeWriteFaultHook(KillPartWay);
        _exit(RunJob({"-w", "131", "Killed part-way", target}));
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      const std::string now = ReadBytes(target);
      EXPECT_TRUE(now == oldBytes || now == newBytes) << photo << " killed at " << g_nKillAt;
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << photo;
    }
    fs::remove_all(folder);
  }
}
