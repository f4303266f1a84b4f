// A photo document whose file changed on disk after it was read: the save writes
// nothing, takes the file's new data with the user's changes made again on it and
// leaves them unsaved; the next save writes both. Without unsaved changes a changed
// file is simply opened again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "document/photo_document.h"
#include "platform/codepage.h"
#include "tests/doc_test_util.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// What another writer does: open, set one text entry, save.
void WriteElsewhere(const std::string& strPath, int nIfd, uint16_t wTag, const std::string& strText) {
  CPhotoDocument other;
  ASSERT_TRUE(other.Open(strPath).Ok());
  ASSERT_TRUE(other.Edit(nIfd, EntryOf(other, nIfd, wTag), Text(strText)).Ok());
  ASSERT_TRUE(other.Save(false).Ok());
}

std::string ValueOnDisk(const std::string& strPath, int nIfd, uint16_t wTag) {
  CPhotoDocument doc;
  EXPECT_TRUE(doc.Open(strPath).Ok());
  return ValueOf(doc, nIfd, wTag);
}

class DocDiskChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    SetCodePage("CP932");
    CExifBuilder b;
    b.Ifd(kIfd0).Ascii(0x010F, "OldMaker").Ascii(0x0110, "OldModel");
    b.Ifd(kIfdExif).Ascii(0x9003, "2008:03:15 09:52:01");
    m_strPath = m_dir.File("photo.jpg");
    WriteBytes(m_strPath, MakeJpeg(b.Block()));
  }
  CTempDir m_dir;
  std::string m_strPath;
};

}  // namespace

// The batch case: the dates change on disk, then the user's edit is saved.
TEST_F(DocDiskChangesTest, SaveAfterAnotherWriterKeepsBothChanges) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  EXPECT_FALSE(doc.IsChangedOnDisk());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("NewMaker")).Ok());
  WriteElsewhere(m_strPath, kIfd0, 0x0110, "BatchModel");
  EXPECT_TRUE(doc.IsChangedOnDisk());
  const std::string strOnDisk = ReadBytes(m_strPath);

  for (bool bBackup : {true, false}) {
    SCOPED_TRACE(bBackup);
    CDocResult r = doc.Save(bBackup);
    ASSERT_EQ(r.status, DocStatus::kChangedOnDisk);
    EXPECT_EQ(r.nNotApplied, 0u);
    EXPECT_EQ(ReadBytes(m_strPath), strOnDisk);  // nothing written, no backup made
    EXPECT_FALSE(std::filesystem::exists(m_strPath + ".bak"));
    // The document shows the new data with the edit on it, unsaved.
    EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "NewMaker");
    EXPECT_EQ(ValueOf(doc, kIfd0, 0x0110), "BatchModel");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsChangedOnDisk());
    if (bBackup) WriteElsewhere(m_strPath, kIfd0, 0x0110, "BatchModel");  // once more
  }
  ASSERT_TRUE(doc.Save(false).Ok());
  EXPECT_EQ(ValueOnDisk(m_strPath, kIfd0, 0x010F), "NewMaker");
  EXPECT_EQ(ValueOnDisk(m_strPath, kIfd0, 0x0110), "BatchModel");
  EXPECT_FALSE(doc.IsModified());
  // Its own write is what it read now: the next edit saves at once.
  EXPECT_FALSE(doc.IsChangedOnDisk());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("Third")).Ok());
  ASSERT_TRUE(doc.Save(false).Ok());
  EXPECT_EQ(ValueOnDisk(m_strPath, kIfd0, 0x010F), "Third");
}

// Changes that only the bytes show: the same inode, size and modification time.
TEST_F(DocDiskChangesTest, ExifBytesTellWhatTheStatusDoesNot) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("NewMaker")).Ok());
  std::string bytes = ReadBytes(m_strPath);
  const size_t nAt = bytes.find("OldModel");
  ASSERT_NE(nAt, std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
  int fd = open(m_strPath.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "OddModel", 8, static_cast<off_t>(nAt)), 8);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(futimens(fd, times), 0);
  close(fd);

  EXPECT_TRUE(doc.IsChangedOnDisk());
  ASSERT_EQ(doc.Save(false).status, DocStatus::kChangedOnDisk);
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x0110), "OddModel");
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "NewMaker");
  ASSERT_TRUE(doc.Save(false).Ok());
  EXPECT_EQ(ValueOnDisk(m_strPath, kIfd0, 0x0110), "OddModel");
}

// New data that cannot take a change says how many it refused; new data without Exif,
// or no file at all, write nothing and leave the document as it was.
TEST_F(DocDiskChangesTest, RefusedChangesAndUnreadableNewData) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x0110), Text("MyModel")).Ok());
  ASSERT_TRUE(doc.AddGps().Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("MyMaker")).Ok());
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Replaced");  // no Model any more
  const std::string strNew = MakeJpeg(b.Block());
  WriteBytes(m_strPath + ".new", strNew);
  std::filesystem::rename(m_strPath + ".new", m_strPath);
  CDocResult r = doc.Save(false);
  ASSERT_EQ(r.status, DocStatus::kChangedOnDisk);
  EXPECT_EQ(r.nNotApplied, 1u);
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "MyMaker");
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x0110), "-");
  EXPECT_GT(doc.Exif().GetEntryCount(kIfdGps), 0);
  EXPECT_EQ(ReadBytes(m_strPath), strNew);

  // Exif data gone from the file.
  WriteBytes(m_strPath, MakeJpegWithoutExif());
  EXPECT_EQ(doc.Save(false).status, DocStatus::kChangedUnreadable);
  EXPECT_EQ(ReadBytes(m_strPath), MakeJpegWithoutExif());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "MyMaker");
  EXPECT_TRUE(doc.IsModified());
  // The file gone.
  std::filesystem::remove(m_strPath);
  EXPECT_EQ(doc.Save(false).status, DocStatus::kWriteFailed);
  EXPECT_FALSE(std::filesystem::exists(m_strPath));
}

// Save as into another file takes the new data first as well: the picture and the
// entries the new file gets come from the photo's file as it is now.
TEST_F(DocDiskChangesTest, SaveAsChecksThePhotosOwnFile) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("NewMaker")).Ok());
  WriteElsewhere(m_strPath, kIfd0, 0x0110, "BatchModel");
  const std::string strTarget = m_dir.File("copy.jpg");
  EXPECT_EQ(doc.SaveAs(strTarget).status, DocStatus::kChangedOnDisk);
  EXPECT_FALSE(std::filesystem::exists(strTarget));
  ASSERT_TRUE(doc.SaveAs(strTarget).Ok());
  EXPECT_EQ(ValueOnDisk(strTarget, kIfd0, 0x010F), "NewMaker");
  EXPECT_EQ(ValueOnDisk(strTarget, kIfd0, 0x0110), "BatchModel");
}

// After a job of ours: a document without unsaved changes follows the file; one with
// changes keeps them (its save will take the new data then).
TEST_F(DocDiskChangesTest, ReloadIfChangedOnDiskOnlyWithoutUnsavedChanges) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  EXPECT_FALSE(doc.ReloadIfChangedOnDisk());
  WriteElsewhere(m_strPath, kIfd0, 0x0110, "BatchModel");
  EXPECT_TRUE(doc.ReloadIfChangedOnDisk());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x0110), "BatchModel");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.ReloadIfChangedOnDisk());

  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("NewMaker")).Ok());
  WriteElsewhere(m_strPath, kIfd0, 0x0110, "Batch2");
  EXPECT_FALSE(doc.ReloadIfChangedOnDisk());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "NewMaker");
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x0110), "BatchModel");
  EXPECT_TRUE(doc.IsModified());
}
