// Extended attributes (the desktop's tags and comment, a POSIX ACL) pass from a photo
// to its rewritten file and to its backup, whichever job rewrites it; where the file
// system refuses one, the job writes the photo all the same and says so once.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <sys/xattr.h>

#include "app/command_line.h"
#include "document/photo_document.h"
#include "engine/exif.h"
#include "platform/backup.h"
#include "platform/safe_write.h"
#include "platform/write_error.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

using CAttributes = std::map<std::string, std::string>;

CAttributes AttributesOf(const std::string& path) {
  CAttributes out;
  char names[4096];
  const ssize_t n = listxattr(path.c_str(), names, sizeof(names));
  for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(strlen(names + i)) + 1) {
    char value[4096];
    const ssize_t v = getxattr(path.c_str(), names + i, value, sizeof(value));
    out[names + i] = v < 0 ? "(unreadable)" : std::string(value, static_cast<size_t>(v));
  }
  return out;
}

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id)
// entries in tag order: owner rw, user 1234 r, group r, mask r, others nothing.
std::string AclBytes() {
  auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string e(8, '\0');
    e[0] = char(tag), e[1] = char(tag >> 8), e[2] = char(perm), e[3] = char(perm >> 8);
    for (int i = 0; i < 4; ++i) e[4 + i] = char(id >> (8 * i));
    return e;
  };
  return std::string("\x02\0\0\0", 4) + entry(0x01, 6, 0xFFFFFFFF) + entry(0x02, 4, 1234) +
         entry(0x04, 4, 0xFFFFFFFF) + entry(0x10, 4, 0xFFFFFFFF) + entry(0x20, 0, 0xFFFFFFFF);
}

// Gives the photo the attributes a desktop would; false when the file system keeps
// no user attributes. An ACL is added where the file system takes one.
bool GiveAttributes(const std::string& path) {
  const std::pair<const char*, std::string> attrs[] = {
      {"user.xdg.tags", "family,2024"},
      {"user.xdg.comment", "祖母の誕生日"},
      {"user.xdg.origin.url", "file:///media/card/DCIM/100/IMG_0001.JPG"},
      {"user.binary", std::string("\0\1\2\xFF", 4)},
  };
  for (const auto& [name, value] : attrs)
    if (setxattr(path.c_str(), name, value.data(), value.size(), 0) != 0) return false;
  const std::string acl = AclBytes();
  setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0);
  return true;
}

std::string Photo() {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x013B, "Old artist").Ascii(0x0132, "2001:02:03 04:05:06");
  b.Ifd(kIfdExif).Ascii(0x9003, "2001:02:03 04:05:06");
  return MakeJpeg(b.Block());
}

// A photo with the attributes in dir; skips the test where they cannot be kept.
#define GIVE_PHOTO(dir, name, attrs)                                                          \
  const std::string name = (dir).File(#name ".jpg");                                        \
  WriteBytes(name, Photo());                                                                 \
  if (!GiveAttributes(name)) GTEST_SKIP() << "the test folder's file system keeps no user attributes"; \
  const CAttributes attrs = AttributesOf(name)

int RunJob(std::vector<std::string> args, std::string* pErr = nullptr) {
  args.insert(args.begin(), "tagmira");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int r = DispatchCommandLine(args, false).nStatus;
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  if (pErr) *pErr = err;
  return r;
}

bool RefuseComment(const char* pszName) { return std::string(pszName) != "user.xdg.comment"; }

}  // namespace

// -w with a backup, -bd and the window's save (the model's save and backup copy):
// the new photo and the backup have every attribute the photo had.
TEST(Attributes, KeptByEveryRewriteAndBackup) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  GIVE_PHOTO(dir, photo, attrs);
  ASSERT_GE(attrs.size(), 4u);
  if (!attrs.count("system.posix_acl_access")) std::cout << "no ACL on this file system: user attributes only\n";

  EXPECT_EQ(RunJob({"-w", "13B", "New artist", photo, "-b"}), 0);
  EXPECT_EQ(AttributesOf(photo), attrs) << "-w";
  EXPECT_EQ(AttributesOf(photo + ".bak"), attrs) << "-w -b";

  EXPECT_EQ(RunJob({"-bd", dir.Path(), "--shot=2012:12:01 10:00:00"}), 0);
  EXPECT_EQ(AttributesOf(photo), attrs) << "-bd";

  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(photo).Ok());
  std::string strBackup;
  const CDocResult r = doc.Save(true, &strBackup);
  ASSERT_TRUE(r.Ok());
  EXPECT_FALSE(r.bAttributesRefused);
  EXPECT_EQ(strBackup, photo + ".bak(1)");
  EXPECT_EQ(AttributesOf(photo), attrs) << "save";
  EXPECT_EQ(AttributesOf(strBackup), attrs) << "save with a backup";
  ASSERT_TRUE(doc.SaveAs(dir.File("copy.jpg")).Ok());
  EXPECT_EQ(AttributesOf(dir.File("copy.jpg")).count("user.xdg.tags"), 0u) << "a new file has none of its own";
  EXPECT_EQ(TakeRefusedAttributeCount(), 0);
}

// An attribute the file system refuses is left behind; the photos are rewritten all the
// same, with the other attributes, and the job says so in one line.
TEST(Attributes, RefusedOneIsSaidOnce) {
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  GIVE_PHOTO(dir, a, attrsA);
  GIVE_PHOTO(dir, b, attrsB);
  ASSERT_EQ(attrsB, attrsA);
  SetAttributeHook(&RefuseComment);
  std::string err;
  const int r = RunJob({"-bd", dir.Path(), "--shot=2012:12:01 10:00:00"}, &err);
  SetAttributeHook(nullptr);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(err, std::string("tagmira: ") + kAttributesRefusedText + "\n");
  CAttributes expected = attrsA;
  expected.erase("user.xdg.comment");
  EXPECT_EQ(AttributesOf(a), expected);
  EXPECT_EQ(AttributesOf(b), expected);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(b), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0x9003), "2012:12:01 10:00:00");

  // The window's save tells its caller, which shows kAttributesRefusedText.
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(a).Ok());
  SetAttributeHook(&RefuseComment);
  ASSERT_TRUE(setxattr(a.c_str(), "user.xdg.comment", "x", 1, 0) == 0);
  const CDocResult saved = doc.Save(false);
  SetAttributeHook(nullptr);
  EXPECT_TRUE(saved.Ok());
  EXPECT_TRUE(saved.bAttributesRefused);
  EXPECT_EQ(AttributesOf(a), expected);
}
