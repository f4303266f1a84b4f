// libFuzzer target: walk arbitrary bytes as each kind of container (HEIF with every
// item it lists, PNG with its CRCs, WebP, JPEG XL), load them as a file, render every entry, build the
// text report; then edit the model in memory (rebuild, replace and add a text, add the
// GPS IFD), copy out the maker note and the thumbnail, and check that the rebuilt
// block loads back into the same directories and still holds the maker note's bytes. Any out-of-bounds read, hang, crash or
// rebuilt block that does not read back is a bug. The container rewriters plan
// the same bytes with a new block and without one: a rewrite they accept must read
// back with exactly the new block, or with none.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "containers/container_rewrite.h"
#include "containers/heif_layout.h"
#include "containers/photo_exif.h"
#include "containers/jxl_layout.h"
#include "containers/png_layout.h"
#include "containers/webp_layout.h"
#include "engine/exif.h"
#include "reports/report_table.h"

namespace {

void RenderAll(CMyExif& exif) {
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < exif.GetEntryCount(i); ++k) exif.GetTagText(i, k, texts);
  exif.GetMapPosition();
}

// A rebuilt block must load back with the same tags in the same directories.
void CheckReadsBack(const CMyExif& exif) {
  if (exif.GetEntryCount(kIfd0) == 0) return;  // nothing reaches the other directories then
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1};
  const uint32_t nLen = exif.GetBlockSize() + 8;
  jpeg.push_back(static_cast<uint8_t>(nLen >> 8));
  jpeg.push_back(static_cast<uint8_t>(nLen & 0xFF));
  jpeg.insert(jpeg.end(), {'E', 'x', 'i', 'f', 0, 0});
  jpeg.insert(jpeg.end(), exif.GetBlock(), exif.GetBlock() + exif.GetBlockSize());
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  CMyExif back;
  if (back.LoadBuffer(jpeg.data(), jpeg.size(), "back.jpg") != ExifLoad::kLoaded) __builtin_trap();
  for (int i = 0; i < kIfdCount; ++i) {
    if (back.GetEntryCount(i) != exif.GetEntryCount(i)) __builtin_trap();
    for (int k = 0; k < exif.GetEntryCount(i); ++k) {
      const EXIFINFO& a = exif.GetEntry(i, k);
      const EXIFINFO& b = back.GetEntry(i, k);
      if (a.wTag != b.wTag || a.wType != b.wType || a.dwCount != b.dwCount || a.dwValue != b.dwValue) __builtin_trap();
    }
  }
}

// The maker note (of the usual type and out of line) comes through every
// successful rebuild with its bytes unchanged.
bool IsUndefinedMakerNote(const CMyExif& exif) {
  for (int k = 0; k < exif.GetEntryCount(kIfdExif); ++k)
    if (exif.GetEntry(kIfdExif, k).wTag == kTagMakerNote)
      return exif.GetEntry(kIfdExif, k).wType == kTypeUndefined && exif.GetEntry(kIfdExif, k).dwCount > 4;
  return false;
}

void CheckMakerNoteKept(const std::vector<uint8_t>& before, const CMyExif& exif) {
  std::vector<uint8_t> after;
  exif.GetMakerNote(after);
  if (after != before) __builtin_trap();
}

// Every container reader over the bytes, whatever kind they start as.
void WalkContainers(const uint8_t* data, size_t size) {
  CMemorySource src(data, size);
  std::vector<uint8_t> out;
  CHeifLayout heif;
  if (ParseHeifLayout(src, heif) == HeifParse::kOk) {
    for (const CHeifItem& item : heif.items) ReadHeifItem(src, heif, item.nId, 1 << 20, out);
    ReadHeifExif(src, heif, out);
  }
  CPngLayout png;
  if (ParsePngLayout(src, png)) {
    for (const CPngChunk& c : png.chunks) PngChunkCrcOk(src, c);
    ReadPngExif(src, png, out);
  }
  CWebpLayout webp;
  if (ParseWebpLayout(src, webp)) ReadWebpExif(src, webp, out);
  CJxlLayout jxl;
  if (ParseJxlLayout(src, jxl)) ReadJxlExif(src, jxl, out);
}

// Each rewriter over the bytes; what it accepts must read back as written.
void RewriteContainers(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> kBlock = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 1, 0, 0x3B, 0x01, 2, 0,
                                              2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> old(data, data + size);
  for (PhotoKind kind : {PhotoKind::kHeif, PhotoKind::kPng, PhotoKind::kWebp, PhotoKind::kJxl})
    for (const std::vector<uint8_t>* pBlock : {&kBlock, static_cast<const std::vector<uint8_t>*>(nullptr)}) {
      CMemorySource src(data, size);
      CRewritePlan plan;
      if (PlanPhotoRewrite(kind, src, pBlock, plan) != RewriteRefusal::kNone) continue;
      // A plan that does not read back is refused before the write; the check must
      // agree with a reading of the whole new file.
      const bool bReadsBack = PlanReadsBack(kind, src, pBlock, plan);
      const std::vector<uint8_t> out = plan.Apply(old);
      if (out.size() != plan.Size()) __builtin_trap();
      CMemorySource back(out.data(), out.size());
      PhotoKind found;
      std::vector<uint8_t> block;
      const ExifLoad r = ReadPhotoExif(back, found, block);
      const bool bGood = found == kind && (pBlock ? (r == ExifLoad::kLoaded && block == kBlock) : r != ExifLoad::kLoaded);
      if (bGood != bReadsBack) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WalkContainers(data, size);
  RewriteContainers(data, size);
  CMyExif exif;
  if (exif.LoadBuffer(data, size, "fuzz.jpg") != ExifLoad::kLoaded) return 0;
  RenderAll(exif);
  CReportTable table;
  table.FillRows(exif, 0);
  std::string report = table.MakeTextReport();
  if (report.empty()) return 0;

  std::vector<uint8_t> bytes, note;
  exif.GetMakerNote(note);
  exif.GetThumbnail(bytes);
  if (exif.IsTiff()) return 0;
  const bool bCheckNote = IsUndefinedMakerNote(exif);

  // A short (inline) and a long text, then the default GPS IFD.
  CMyExif edited = exif;
  EXIFINFO e{0x013B, kTypeAscii, 3, 0};
  std::memcpy(&e.dwValue, "Ab", 3);
  if (edited.SetTagValue(kIfd0, e, true, nullptr)) {
    RenderAll(edited);
    CheckReadsBack(edited);
    if (bCheckNote) CheckMakerNoteKept(note, edited);
  }
  static const char kLong[] = "A longer artist name";
  EXIFINFO l{0x013B, kTypeAscii, sizeof(kLong), 0};
  if (edited.SetTagValue(kIfd0, l, true, reinterpret_cast<const uint8_t*>(kLong))) {
    CheckReadsBack(edited);
    if (bCheckNote) CheckMakerNoteKept(note, edited);
  }
  if (edited.AddGpsIfd()) {
    RenderAll(edited);
    CheckReadsBack(edited);
    if (bCheckNote) CheckMakerNoteKept(note, edited);
  }
  edited.GetMakerNote(bytes);
  edited.GetThumbnail(bytes);

  CMyExif rebuilt = exif;
  if (rebuilt.RebuildBlock()) {
    RenderAll(rebuilt);
    CheckReadsBack(rebuilt);
    if (bCheckNote) CheckMakerNoteKept(note, rebuilt);
  }
  return 0;
}
