/*
 * Checks on hand-built box sequences how the rewrite of a JPEG XL container adds, replaces or
 * removes its Exif box. The constants supply the boxes, and Plan passes a file on with either a
 * block to store or null to delete. The first test compares whole output files byte for byte, the
 * second only the reason for a refusal.
 */
#include "containers/jxl_rewrite.h"

#include <gtest/gtest.h>

#include "tests/container_bytes.h"

namespace {

const Bytes kBlock = L("II*\0\x08\0\0\0\0\0\0\0\0\0");
const Bytes kSig = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const Bytes kFtyp = Box("ftyp", B("jxl ") + BE32(0) + B("jxl "));
const Bytes kExif = Box("Exif", BE32(0) + kBlock);
// The first four bytes of the payload give the distance to the TIFF header: 6 here, to step over
// the "Exif\0\0" prefix, against 0 in kExif.
const Bytes kOldExif = Box("Exif", BE32(6) + L("Exif\0\0MM\0*\0\0\0\x08"));
const Bytes kBrob = Box("brob", B("Exif") + B("\x1b\x03brotli"));

RewriteRefusal Plan(const Bytes& jxl, const Bytes* pBlock, Bytes& out) {
  return RunRewrite(PlanJxlRewrite, jxl, pBlock, out);
}

TEST(JxlRewrite, ExifBoxReplacedOrAdded) {
  const Bytes jxlc = Box("jxlc", Bytes{0xFF, 0x0A, 1, 2, 3});
  // A size field of 0 lets the box run to the end of the file, so anything written after it would
  // count as codestream.
  const Bytes toEnd = BE32(0) + B("jxlc") + Bytes{0xFF, 0x0A, 1, 2, 3};
  const Bytes p1 = Box("jxlp", BE32(0) + Bytes{0xFF, 0x0A}), p2 = Box("jxlp", BE32(0x80000001) + Bytes{4, 5});
  const Bytes xml = Box("xml ", B("<x/>"));
  struct {
    const char* name;
    Bytes before, after;
  } cases[] = {
      {"added before the codestream", kSig + kFtyp + xml + jxlc, kSig + kFtyp + xml + kExif + jxlc},
      {"codestream to the end stays last", kSig + kFtyp + toEnd, kSig + kFtyp + kExif + toEnd},
      {"replaced in place", kSig + kFtyp + p1 + kOldExif + p2, kSig + kFtyp + p1 + kExif + p2},
      {"compressed one replaced", kSig + kFtyp + kBrob + jxlc, kSig + kFtyp + kExif + jxlc},
      {"one of several kept", kSig + kFtyp + jxlc + kOldExif + kBrob + xml, kSig + kFtyp + jxlc + kExif + xml},
  };
  for (const auto& c : cases) {
    Bytes out;
    EXPECT_EQ(Plan(c.before, &kBlock, out), RewriteRefusal::kNone) << c.name;
    EXPECT_EQ(out, c.after) << c.name;
    EXPECT_EQ(Plan(c.before, nullptr, out), RewriteRefusal::kNone) << c.name;
    Bytes none;
    // Deleting from the rewritten file must leave the same bytes as deleting from the original.
    Plan(c.after, nullptr, none);
    EXPECT_EQ(out, none) << c.name << ": delete";
    EXPECT_EQ(Find(out, B("Exif")), std::string::npos) << c.name;
  }
}

TEST(JxlRewrite, BareCodestreamAndBrokenBoxesAreRefused) {
  Bytes out;
  EXPECT_EQ(Plan(Bytes{0xFF, 0x0A, 0xFA, 0x12, 0x34}, &kBlock, out), RewriteRefusal::kUnsupported);
  EXPECT_EQ(Plan(Bytes{0xFF, 0x0A, 0xFA, 0x12, 0x34}, nullptr, out), RewriteRefusal::kUnsupported);
  Bytes cut = kSig + kFtyp + Box("jxlc", Bytes{0xFF, 0x0A, 1, 2, 3});
  cut.pop_back();
  // One byte short in the last box, no codestream at all, and a signature with a wrong letter.
  const Bytes cases[] = {cut, kSig + kFtyp + kExif, L("\0\0\0\x0cJXM \r\n\x87\n") + kFtyp};
  for (const Bytes& c : cases) EXPECT_EQ(Plan(c, &kBlock, out), RewriteRefusal::kMalformed);
}

}  // namespace
