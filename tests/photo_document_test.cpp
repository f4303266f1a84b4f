// The photo document without a window: open, edit, save, save as, reload, delete Exif
// and add GPS over built photos and the corpus, with what observers hear of each.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <map>

#include "document/photo_document.h"
#include "platform/codepage.h"
#include "tests/doc_test_util.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// Counts what it was told.
class CRecorder : public CDocObserver {
 public:
  void OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) override {
    changes.push_back(nChanges);
    bModifiedSeen = doc.IsModified();
  }
  std::vector<unsigned> changes;
  bool bModifiedSeen = false;
};


// Whose offsets move with the layout of a rewrite: their texts are not compared.
bool IsMovingOffset(int nIfd, uint16_t wTag) {
  return wTag == kTagExifIfd || wTag == kTagGpsIfd || wTag == kTagInteropIfd ||
         (nIfd == kIfd1 && (wTag == kTagThumbOffset || wTag == 0x0111));
}

// "ifd/tag name=value" of every entry row but the skipped ones and the moving offsets.
std::vector<std::string> RowTexts(const CPhotoDocument& doc, const std::map<int, uint16_t>& skip = {}) {
  std::vector<std::string> out;
  for (const CTableRow& r : doc.Rows()) {
    if (r.IsHeading() || IsMovingOffset(r.nIfd, r.wTag)) continue;
    auto it = skip.find(r.nIfd);
    if (it != skip.end() && it->second == r.wTag) continue;
    out.push_back(std::to_string(r.nIfd) + "/" + r.aText[0] + " " + r.aText[1] + "=" + r.aText[2]);
  }
  return out;
}

class PhotoDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    SetCodePage("CP932");
    CExifBuilder b(/*bigEndian=*/true);
    b.Ifd(kIfd0).Ascii(0x010F, "OldMaker").Short(0x0112, {6}).Short(0x0128, {2});
    b.Ifd(kIfdExif).Ascii(0x9003, "2012:05:01 12:34:56");
    m_strOriginal = MakeJpeg(b.Block());
    m_strPath = m_dir.File("photo.jpg");
    WriteBytes(m_strPath, m_strOriginal);
  }

  CTempDir m_dir;
  std::string m_strPath, m_strOriginal;
};

TEST_F(PhotoDocumentTest, OpenGivesRowsOrientationAndTheFileAsRead) {
  CPhotoDocument doc;
  CRecorder rec;
  doc.AddObserver(&rec);
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  EXPECT_TRUE(doc.IsOpen());
  EXPECT_EQ(doc.GetPath(), m_strPath);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.IsReadOnly());
  EXPECT_EQ(doc.GetOrientation(), 6);
  // Headings and entries as every table shows them.
  ASSERT_EQ(doc.Rows().size(), 7u);
  EXPECT_EQ(doc.Rows()[0].aText[0], "0th IFD");
  EXPECT_EQ(doc.Rows()[0].aText[1], "4項目");  // the Exif pointer is the fourth
  EXPECT_TRUE(doc.Rows()[0].IsHeading());
  EXPECT_EQ(doc.Rows()[1].aText[0], "0x010F");
  EXPECT_EQ(doc.Rows()[1].aText[2], "OldMaker");
  EXPECT_EQ(doc.Rows()[1].nEntry, 0);
  EXPECT_EQ(doc.Rows()[5].aText[0], "Exif IFD");
  EXPECT_EQ(doc.Rows()[6].nIfd, kIfdExif);
  EXPECT_EQ(rec.changes, std::vector<unsigned>{kDocPhoto});

  // The status names this very file: the later stale-save check compares it.
  struct stat st {};
  ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
  EXPECT_EQ(doc.GetFileStatus().m_nDevice, static_cast<uint64_t>(st.st_dev));
  EXPECT_EQ(doc.GetFileStatus().m_nInode, static_cast<uint64_t>(st.st_ino));
  EXPECT_EQ(doc.GetFileStatus().m_size, m_strOriginal.size());
  EXPECT_EQ(doc.GetFileStatus().m_nMtimeNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
  doc.RemoveObserver(&rec);
}

TEST_F(PhotoDocumentTest, EditThenSaveWritesTheFileAndClearsTheFlag) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  const uint64_t nInodeBefore = doc.GetFileStatus().m_nInode;
  CRecorder rec;
  doc.AddObserver(&rec);

  ASSERT_TRUE(doc.Edit(kIfd0, EntryOf(doc, kIfd0, 0x010F), Text("NewMaker")).Ok());
  EditorResult date;
  date.tDate = Local(2020, 2, 29, 0, 0, 0);
  date.tTime = Local(2000, 1, 1, 23, 59, 58);
  ASSERT_TRUE(doc.Edit(kIfdExif, EntryOf(doc, kIfdExif, 0x9003), date).Ok());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "NewMaker");
  EXPECT_EQ(ValueOf(doc, kIfdExif, 0x9003), "2020:02:29 23:59:58");
  EXPECT_EQ(rec.changes, (std::vector<unsigned>{kDocRows | kDocModified, kDocRows}));
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);  // nothing written yet

  rec.changes.clear();
  std::string strBackup;
  ASSERT_TRUE(doc.Save(true, &strBackup).Ok());
  EXPECT_EQ(strBackup, m_strPath + ".bak");
  EXPECT_EQ(ReadBytes(strBackup), m_strOriginal);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(rec.changes, std::vector<unsigned>{kDocFile | kDocModified});
  EXPECT_FALSE(rec.bModifiedSeen);
  // The rewrite put a new file in the photo's place; the status follows it.
  struct stat st {};
  ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
  EXPECT_NE(doc.GetFileStatus().m_nInode, nInodeBefore);
  EXPECT_EQ(doc.GetFileStatus().m_nInode, static_cast<uint64_t>(st.st_ino));
  EXPECT_EQ(doc.GetFileStatus().m_size, static_cast<uint64_t>(st.st_size));

  CPhotoDocument again;
  ASSERT_TRUE(again.Open(m_strPath).Ok());
  EXPECT_EQ(ValueOf(again, kIfd0, 0x010F), "NewMaker");
  EXPECT_EQ(ValueOf(again, kIfdExif, 0x9003), "2020:02:29 23:59:58");
  EXPECT_EQ(ValueOf(again, kIfd0, 0x0112), ValueOf(doc, kIfd0, 0x0112));
  doc.RemoveObserver(&rec);
}

// Every refusal leaves the model, the rows and the flag as they were.
TEST_F(PhotoDocumentTest, EditRefusals) {
  CPhotoDocument doc;
  EXPECT_EQ(doc.Edit(kIfd0, 0, Text("x")).status, DocStatus::kNothingOpen);
  EXPECT_EQ(doc.Save(false).status, DocStatus::kNothingOpen);
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  const std::vector<std::string> before = RowTexts(doc);
  struct {
    const char* what;
    int nIfd, nEntry;
    EditorResult in;
    DocStatus status;
  } cases[] = {
      {"orientation has no editor", kIfd0, EntryOf(doc, kIfd0, 0x0112), Text("1"), DocStatus::kNotEditable},
      {"entry past the IFD", kIfd0, 7, Text("x"), DocStatus::kRefused},
      {"no such entry", kIfdGps, 0, Text("35度"), DocStatus::kRefused},
      {"negative entry", kIfd0, -1, Text("x"), DocStatus::kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doc.Edit(c.nIfd, c.nEntry, c.in).status, c.status);
    EXPECT_EQ(RowTexts(doc), before);
    EXPECT_FALSE(doc.IsModified());
  }
  // A stored value of another type is refused by the model.
  EditedValue v;
  v.info = EXIFINFO{0x010F, kTypeShort, 1, 0};
  EXPECT_EQ(doc.SetValue(kIfd0, v).status, DocStatus::kRefused);
  // A tag the IFD lacks is added only when asked.
  v.info = EXIFINFO{0x013B, kTypeAscii, 3, 0};
  std::memcpy(&v.info.dwValue, "Me\0", 3);
  EXPECT_EQ(doc.SetValue(kIfd0, v).status, DocStatus::kRefused);
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(doc.SetValue(kIfd0, v, true).Ok());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x013B), "Me");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(PhotoDocumentTest, OpenFailures) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("Unsaved")).Ok());
  CRecorder rec;
  doc.AddObserver(&rec);

  // A file that cannot be opened replaces nothing: the photo and its change stay.
  EXPECT_EQ(doc.Open(m_dir.File("missing.jpg")).status, DocStatus::kCannotOpen);
  EXPECT_TRUE(doc.IsOpen());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "Unsaved");
  EXPECT_TRUE(rec.changes.empty());

  // Files that open but show nothing leave nothing open.
  WriteBytes(m_dir.File("plain.jpg"), MakeJpegWithoutExif());
  WriteBytes(m_dir.File("text.jpg"), "not a photo");
  const struct {
    const char* name;
    DocStatus status;
  } cases[] = {{"plain.jpg", DocStatus::kNoExif}, {"text.jpg", DocStatus::kNotJpegOrTiff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.Open(m_strPath).Ok());
    ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("Unsaved")).Ok());
    rec.changes.clear();
    EXPECT_EQ(doc.Open(m_dir.File(c.name)).status, c.status);
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Rows().empty());
    EXPECT_EQ(rec.changes, std::vector<unsigned>{kDocPhoto | kDocModified});
  }
  doc.RemoveObserver(&rec);
}

// A photo we may read but not write is shown; its save fails and says why. Run as a
// user without special rights (nobody, when the tests run as root), in a child.
TEST_F(PhotoDocumentTest, ReadOnlyPhoto) {
  chmod(m_strPath.c_str(), 0444);
  chmod(m_dir.Path().c_str(), 0755);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    CPhotoDocument doc;
    if (!doc.Open(m_strPath).Ok() || !doc.IsReadOnly()) _exit(3);
    if (!doc.Edit(kIfd0, 0, Text("x")).Ok()) _exit(4);
    const CDocResult r = doc.Save(false);
    _exit(r.status == DocStatus::kWriteFailed && r.nError == EACCES && doc.IsModified() ? 0 : 5);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
}

TEST_F(PhotoDocumentTest, SaveFailuresKeepTheChanges) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("Unsaved")).Ok());
  // The photo went away: no backup, nothing written, nothing brought back (the save
  // fails where it opens the photo to check and lock it, before the backup).
  fs::rename(m_strPath, m_dir.File("moved.jpg"));
  CDocResult r = doc.Save(true);
  EXPECT_EQ(r.status, DocStatus::kWriteFailed);
  EXPECT_FALSE(fs::exists(m_strPath + ".bak"));
  EXPECT_EQ(r.nError, ENOENT);
  EXPECT_FALSE(fs::exists(m_strPath));
  EXPECT_TRUE(doc.IsModified());
  r = doc.SaveAs(m_dir.File("no/such/folder/x.jpg"));
  EXPECT_EQ(r.status, DocStatus::kWriteFailed);
  EXPECT_EQ(r.nError, ENOENT);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPath(), m_strPath);

  // A TIFF file is not written back.
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Scanner");
  const std::string tiffPath = m_dir.File("scan.tif");
  const std::string tiff = MakeTiff(b.Block(), kMinTiffBlock);
  WriteBytes(tiffPath, tiff);
  CPhotoDocument t;
  ASSERT_TRUE(t.Open(tiffPath).Ok());
  EXPECT_EQ(t.AddGps().status, DocStatus::kRefused);
  EXPECT_EQ(t.Save(false).status, DocStatus::kWriteFailed);
  EXPECT_EQ(ReadBytes(tiffPath), tiff);
}

TEST_F(PhotoDocumentTest, SaveAsMovesTheDocumentToTheNewFile) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("Copied")).Ok());
  const std::string other = m_dir.File("other.jpg");
  ASSERT_TRUE(doc.SaveAs(other).Ok());
  EXPECT_EQ(doc.GetPath(), other);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  struct stat st {};
  ASSERT_EQ(stat(other.c_str(), &st), 0);
  EXPECT_EQ(doc.GetFileStatus().m_nInode, static_cast<uint64_t>(st.st_ino));

  // The open file under another spelling is saved in place.
  ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("InPlace")).Ok());
  ASSERT_TRUE(doc.SaveAs(m_dir.Path() + "/./other.jpg").Ok());
  CPhotoDocument again;
  ASSERT_TRUE(again.Open(other).Ok());
  EXPECT_EQ(ValueOf(again, kIfd0, 0x010F), "InPlace");
}

TEST_F(PhotoDocumentTest, ReloadDropsUnsavedChanges) {
  CPhotoDocument doc;
  EXPECT_EQ(doc.Reload().status, DocStatus::kNothingOpen);
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("Dropped")).Ok());
  ASSERT_TRUE(doc.Reload().Ok());
  EXPECT_EQ(ValueOf(doc, kIfd0, 0x010F), "OldMaker");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPath(), m_strPath);
}

TEST_F(PhotoDocumentTest, AddGpsDeleteExifAndClose) {
  CPhotoDocument doc;
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  const size_t nRows = doc.Rows().size();
  ASSERT_TRUE(doc.AddGps().Ok());
  EXPECT_EQ(doc.Rows().size(), nRows + 9);  // heading, seven entries, the 0th IFD's pointer
  EXPECT_EQ(doc.Rows().back().nIfd, kIfdGps);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.AddGps().status, DocStatus::kRefused);  // there is one already

  CRecorder rec;
  doc.AddObserver(&rec);
  ASSERT_TRUE(doc.DeleteExif().Ok());
  const std::string after = ReadBytes(m_strPath);
  EXPECT_EQ(CMyExif::FindExifSegment(reinterpret_cast<const uint8_t*>(after.data()), after.size()), -1);
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.Rows().empty());
  EXPECT_EQ(rec.changes, std::vector<unsigned>{kDocPhoto | kDocModified});
  EXPECT_EQ(doc.DeleteExif().status, DocStatus::kNothingOpen);

  ASSERT_TRUE(doc.Open(m_dir.File("photo.jpg")).status == DocStatus::kNoExif);
  WriteBytes(m_strPath, m_strOriginal);
  ASSERT_TRUE(doc.Open(m_strPath).Ok());
  doc.Close();
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(doc.GetPath(), "");
  doc.RemoveObserver(&rec);
}

// The question comes only with unsaved changes; Yes goes on only when the save wrote.
TEST_F(PhotoDocumentTest, MayReplaceDecidesOnTheAnswer) {
  struct {
    bool bModified;
    DocAnswer answer;
    bool bSaveWorks;
    bool bGoOn;
    int nAsked, nSaved;
  } cases[] = {
      {false, DocAnswer::kCancel, false, true, 0, 0},  {true, DocAnswer::kNo, false, true, 1, 0},
      {true, DocAnswer::kCancel, true, false, 1, 0},   {true, DocAnswer::kYes, true, true, 1, 1},
      {true, DocAnswer::kYes, false, false, 1, 1},
  };
  for (const auto& c : cases) {
    CPhotoDocument doc;
    ASSERT_TRUE(doc.Open(m_strPath).Ok());
    if (c.bModified) {
      ASSERT_TRUE(doc.Edit(kIfd0, 0, Text("x")).Ok());
    }
    int nAsked = 0, nSaved = 0;
    const bool bGoOn = doc.MayReplace([&] { ++nAsked; return c.answer; },
                                      [&] { ++nSaved; return c.bSaveWorks; });
    EXPECT_EQ(bGoOn, c.bGoOn);
    EXPECT_EQ(nAsked, c.nAsked);
    EXPECT_EQ(nSaved, c.nSaved);
  }
}

// Real photos: a text and a date changed through the document and saved read back
// changed, and every other entry reads as before.
TEST(PhotoDocumentCorpus, EditThenSaveOnEveryJpeg) {
  SKIP_WITHOUT_CORPUS();
  SetCodePage("CP932");
  EditorResult date;
  date.tDate = Local(2001, 2, 3, 0, 0, 0);
  date.tTime = Local(2000, 1, 1, 4, 5, 6);
  int nDates = 0;
  const std::vector<std::string> files = CorpusFiles("/jpg");
  ASSERT_GE(files.size(), 40u);
  for (const std::string& src : files) {
    SCOPED_TRACE(src);
    CTempDir dir;
    const std::string path = dir.File(fs::path(src).filename().string());
    fs::copy_file(src, path);
    CPhotoDocument doc;
    ASSERT_TRUE(doc.Open(path).Ok());
    std::map<int, uint16_t> changed;
    const int nMake = EntryOf(doc, kIfd0, 0x010F);
    if (nMake >= 0) {
      ASSERT_TRUE(doc.Edit(kIfd0, nMake, Text("ドキュメント")).Ok());
      changed[kIfd0] = 0x010F;
    }
    const int nShot = EntryOf(doc, kIfdExif, 0x9003);
    if (nShot >= 0 && doc.Exif().GetEntry(kIfdExif, nShot).wType == kTypeAscii) {
      ASSERT_TRUE(doc.Edit(kIfdExif, nShot, date).Ok());
      changed[kIfdExif] = 0x9003;
      ++nDates;
    }
    if (changed.empty()) continue;
    CPhotoDocument before;
    ASSERT_TRUE(before.Open(src).Ok());
    ASSERT_TRUE(doc.Save(false).Ok());
    CPhotoDocument after;
    ASSERT_TRUE(after.Open(path).Ok());
    EXPECT_EQ(ValueOf(after, kIfd0, 0x010F), nMake >= 0 ? "ドキュメント" : "-");
    EXPECT_EQ(ValueOf(after, kIfdExif, 0x9003),
              changed.count(kIfdExif) ? "2001:02:03 04:05:06" : ValueOf(before, kIfdExif, 0x9003));
    EXPECT_EQ(RowTexts(after, changed), RowTexts(before, changed));
  }
  EXPECT_GT(nDates, 20);
}

}  // namespace
