// Real camera files through the tag-write job, watched from the maker note's side:
// after a short and a long ImageDescription and the GPS IFD saved under a new name,
// every entry of every maker-note directory points at the same bytes as before, kinds
// counting from the block keep their offset, and the thumbnail (JPEG or strips) is the
// same. exiftool, when installed, must decode
// the same maker-note values before and after.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/command_line.h"
#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// How this test reads a maker note's directory, written from the makers' descriptions
// independently of the writer: where the directory starts, what its offsets count from
// and in which byte order.
struct CNoteView {
  bool bDirectory = false;
  bool bFromBlock = false;  // offsets count from the block's TIFF header
  uint64_t nDir = 0, nBase = 0;
  bool bBig = false;
};

CNoteView ViewOf(CMyExif& exif, uint32_t at, const std::string& note, bool bBlockBig) {
  CNoteView v;
  const std::string make = exif.GetTagValueText(kIfd0, 0x010F);
  if (note.compare(0, 7, std::string("Nikon\0\x02", 7)) == 0 && note.size() > 18) {
    v.bBig = note[10] == 'M';
    v.nBase = at + 10;
    CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), v.bBig);
    uint32_t first = 0;
    rd.U32(v.nBase + 4, first);
    v.nDir = v.nBase + first;
  } else if (note.compare(0, 8, "FUJIFILM") == 0 && note.size() > 12) {
    v.nBase = at;
    v.nDir = at + LoadLE32(reinterpret_cast<const uint8_t*>(note.data()) + 8);
  } else if (note.compare(0, 12, std::string("Panasonic\0\0\0", 12)) == 0) {
    v.bFromBlock = true, v.nDir = at + 12, v.bBig = bBlockBig;
  } else if (make.rfind("Canon", 0) == 0 || make.rfind("KONICA MINOLTA", 0) == 0) {
    v.bFromBlock = true, v.nDir = at, v.bBig = bBlockBig;
  } else {
    return v;
  }
  v.bDirectory = true;
  return v;
}

uint32_t UnitOf(uint16_t type) {
  static const uint32_t units[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return type < 13 ? units[type] : 0;
}

struct CNoteFacts {
  uint32_t at = 0;
  std::string bytes;
  std::vector<std::string> entries;  // "tag type count: the bytes it points at"
  bool bFromBlock = false;
  std::string thumbnail;  // the JPEG thumbnail, or the strips one after the other
};

// bNoteBig: the byte order the maker note was written in (it keeps it through a rewrite).
CNoteFacts FactsOf(const std::string& path, bool& bNoteBig, bool bFirst) {
  CNoteFacts f;
  CMyExif exif;
  EXPECT_EQ(exif.LoadFile(path), ExifLoad::kLoaded) << path;
  if (bFirst) bNoteBig = exif.IsBigEndian();
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), exif.IsBigEndian());
  for (int k = 0; k < exif.GetEntryCount(kIfdExif); ++k)
    if (exif.GetEntry(kIfdExif, k).wTag == kTagMakerNote) f.at = rd.FieldU32(exif.GetEntry(kIfdExif, k).dwValue);
  std::vector<uint8_t> note, thumb;
  exif.GetMakerNote(note);
  f.bytes.assign(note.begin(), note.end());
  if (exif.GetThumbnail(thumb)) f.thumbnail.assign(thumb.begin(), thumb.end());
  // Strips: 0x0111 offsets and 0x0117 lengths of the 1st IFD.
  std::vector<uint32_t> lists[2];
  for (int k = 0; k < exif.GetEntryCount(kIfd1); ++k) {
    const EXIFINFO& e = exif.GetEntry(kIfd1, k);
    const int which = e.wTag == 0x0111 ? 0 : e.wTag == 0x0117 ? 1 : -1;
    if (which < 0) continue;
    const uint64_t at = UnitOf(e.wType) * e.dwCount <= 4 ? exif.m_arrOffsets[kIfd1][k] + 8 : rd.FieldU32(e.dwValue);
    for (uint32_t i = 0; i < e.dwCount; ++i) {
      uint16_t s = 0;
      uint32_t l = 0;
      if (e.wType == kTypeShort) rd.U16(at + 2 * i, s); else rd.U32(at + 4 * i, l);
      lists[which].push_back(e.wType == kTypeShort ? s : l);
    }
  }
  for (size_t i = 0; i < lists[0].size() && i < lists[1].size(); ++i)
    if (const uint8_t* p = rd.Bytes(lists[0][i], lists[1][i])) f.thumbnail.append(reinterpret_cast<const char*>(p), lists[1][i]);
  if (f.bytes.empty()) return f;

  const CNoteView v = ViewOf(exif, f.at, f.bytes, bNoteBig);
  f.bFromBlock = v.bFromBlock || !v.bDirectory;
  if (!v.bDirectory) return f;
  CBlockReader mn(exif.GetBlock(), exif.GetBlockSize(), v.bBig);
  uint16_t n = 0;
  EXPECT_TRUE(mn.U16(v.nDir, n)) << path;
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t tag = 0, type = 0;
    uint32_t count = 0, value = 0;
    const uint64_t rec = v.nDir + 2 + 12 * i;
    if (!mn.U16(rec, tag) || !mn.U16(rec + 2, type) || !mn.U32(rec + 4, count) || !mn.U32(rec + 8, value)) break;
    const uint64_t size = uint64_t(UnitOf(type)) * count;
    const uint8_t* p = size <= 4 ? mn.Bytes(rec + 8, 4) : mn.Bytes(v.nBase + value, size);
    char id[40];
    snprintf(id, sizeof(id), "%04X %u %u: ", tag, type, count);
    f.entries.push_back(id + (p ? std::string(reinterpret_cast<const char*>(p), size <= 4 ? 4 : size) : "outside"));
  }
  return f;
}

// exiftool's maker-note lines of each file, "" when exiftool is not installed.
std::map<std::string, std::string> ExifToolMakerNotes(const std::vector<std::string>& files) {
  std::map<std::string, std::string> out;
  if (system("exiftool -ver >/dev/null 2>&1") != 0) return out;
  std::string cmd = "exiftool -a -s -G1 -MakerNotes:all";
  for (const std::string& f : files) cmd += " '" + f + "'";
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  std::string current = files.size() == 1 ? files[0] : "";
  char buf[4096];
  while (fgets(buf, sizeof(buf), p)) {
    std::string line = buf;
    if (line.rfind("======== ", 0) == 0) {
      current = line.substr(9, line.size() - 10);
      continue;
    }
    if (line.rfind("[", 0) == 0) out[current] += line;
  }
  pclose(p);
  return out;
}

}  // namespace

TEST(CorpusMakerNote, RewritesKeepEveryMakerNoteValue) {
  SKIP_WITHOUT_CORPUS();
  SetCodePage("CP932");
  CTempDir dir;
  std::vector<std::string> originals, rewritten;
  int nDirectories = 0, nStrips = 0;
  for (const std::string& src : CorpusFiles("/jpg")) {
    CMyExif probe;
    std::vector<uint8_t> note, thumb;
    ASSERT_EQ(probe.LoadFile(src), ExifLoad::kLoaded) << src;
    const bool bStrips = probe.GetThumbnail(thumb) == 0 && !probe.GetTagValueText(kIfd1, 0x0111).empty();
    if (probe.GetMakerNote(note) == 0 && !bStrips) continue;
    nStrips += bStrips;
    const std::string path = dir.File(std::to_string(originals.size()) + ".jpg");
    fs::copy_file(src, path);
    bool bNoteBig = false;
    const CNoteFacts before = FactsOf(path, bNoteBig, true);
    nDirectories += !before.entries.empty();
    auto expectKept = [&](const CNoteFacts& after) {
      EXPECT_EQ(after.bytes, before.bytes);
      EXPECT_EQ(after.entries, before.entries);
      if (before.bFromBlock) { EXPECT_EQ(after.at, before.at); }
      EXPECT_TRUE(after.thumbnail == before.thumbnail) << "thumbnail bytes differ";
    };
    for (const std::string& text : {std::string("short"), std::string(2000, 'L')}) {
      SCOPED_TRACE(src + " -w 10E " + std::to_string(text.size()) + " letters");
      ASSERT_TRUE(RunTagWriteJob({"tagmira", "-w", "10E", text, path}));
      expectKept(FactsOf(path, bNoteBig, false));
    }
    {
      // The default GPS IFD (a plain rebuild when the photo has one), saved under a new name.
      SCOPED_TRACE(src + " GPS IFD, save as");
      CMyExif exif;
      ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
      if (exif.GetEntryCount(kIfdGps) == 0) { ASSERT_TRUE(exif.AddGpsIfd()); }
      else { ASSERT_TRUE(exif.RebuildBlock()); }
      const std::string copy = path + ".gps.jpg";
      ASSERT_TRUE(exif.SaveFile(copy));
      expectKept(FactsOf(copy, bNoteBig, false));
      fs::rename(copy, path);
    }
    originals.push_back(src);
    rewritten.push_back(path);
  }
  EXPECT_GE(originals.size(), 18u);
  EXPECT_GE(nDirectories, 15) << "maker-note directories read";
  EXPECT_EQ(nStrips, 1);

  const std::map<std::string, std::string> want = ExifToolMakerNotes(originals);
  if (want.empty()) GTEST_SKIP() << "exiftool is absent: its reading not compared";
  const std::map<std::string, std::string> got = ExifToolMakerNotes(rewritten);
  auto linesOf = [](const std::map<std::string, std::string>& m, const std::string& f) {
    auto it = m.find(f);
    return it == m.end() ? std::string() : it->second;
  };
  EXPECT_GE(want.size(), 15u) << "maker notes exiftool decodes";
  for (size_t i = 0; i < originals.size(); ++i) EXPECT_EQ(linesOf(got, rewritten[i]), linesOf(want, originals[i])) << originals[i];
}
