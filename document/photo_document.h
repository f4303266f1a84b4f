// CPhotoDocument: the photo the main window shows, without the window. It holds the
// Exif model of the open photo, the rows of its tag table, its path, the status of its
// file as it was read (device, inode, size, times), its orientation and whether it has
// unsaved changes, and runs the flows that change them: open, edit one entry, add GPS,
// delete Exif, save (the backup answer passed in), save as, reload, close. It asks no
// question and shows nothing: each flow returns a result that the caller words, and
// observers hear of every change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/doc_changes.h"
#include "document/doc_observer.h"
#include "engine/edit_rules.h"
#include "engine/exif.h"
#include "engine/table_rows.h"
#include "platform/file_io.h"

enum class DocStatus {
  kOk,
  kCannotOpen,     // Open, Reload: the file cannot be opened; the document is as it was
  kNotJpegOrTiff,  // Open, Reload: neither JPEG nor TIFF; nothing is open now
  kNoExif,         // Open, Reload: a JPEG without Exif data; nothing is open now
  kNothingOpen,    // the flow needs an open photo
  kNotEditable,    // Edit: the entry has no edit rule
  kBadNumber,      // Edit: the number is out of range; nothing is written
  kRefused,        // Edit, SetValue, AddGps: the model refused the change (it is unchanged)
  kBackupFailed,   // Save: the backup could not be made; the photo is not written
  kWriteFailed,    // Save, SaveAs, DeleteExif: the file could not be written
  // Save, SaveAs: the file is no longer the one the document read (another program or
  // a job of ours wrote it). Nothing was written: the document now holds the file's new
  // data with the unsaved changes made again on it (nNotApplied of them could not be),
  // still unsaved, for the user to look at before saving again.
  kChangedOnDisk,
  // Save, SaveAs: the file changed on disk and no longer holds readable Exif data.
  // Nothing was written; the document is as it was.
  kChangedUnreadable,
};

struct CDocResult {
  DocStatus status = DocStatus::kOk;
  int nError = 0;  // errno of a failed write or backup
  size_t nNotApplied = 0;  // kChangedOnDisk: changes the new data refused
  // Save, SaveAs: written, but without some extended attributes the file system refused
  // (kAttributesRefusedText says so).
  bool bAttributesRefused = false;
  bool Ok() const { return status == DocStatus::kOk; }
};

// The user's answer to a question a flow depends on.
enum class DocAnswer { kYes, kNo, kCancel };

class CPhotoDocument {
 public:
  // A document with a model of its own.
  CPhotoDocument();
  // A document over a model the caller owns and keeps alive (the application's).
  explicit CPhotoDocument(CMyExif& exif);
  CPhotoDocument(const CPhotoDocument&) = delete;
  CPhotoDocument& operator=(const CPhotoDocument&) = delete;

  // ---- observers (not owned; each removes itself before it goes) ----
  void AddObserver(CDocObserver* pObserver);
  void RemoveObserver(CDocObserver* pObserver);

  // ---- what is open ----
  // A photo with Exif data is open.
  bool IsOpen() const { return !m_exif.IsEmpty(); }
  // The open photo's path; after a failed open the path that was tried, after Close "".
  std::string GetPath() const { return m_exif.GetFilePath(); }
  // The model, to read. Every change goes through the flows below, so that the rows,
  // the flag and the observers follow it.
  const CMyExif& Exif() const { return m_exif; }
  // The same for the renderer's users, which need a model they may write the rendered
  // position and orientation into (CMyExif::GetTagText).
  CMyExif& RenderModel() { return m_exif; }
  // Every row of the tag table, headings included, in the order they are shown.
  const std::vector<CTableRow>& Rows() const { return m_rows; }
  // The row at nRow, or nullptr.
  const CTableRow* Row(size_t nRow) const { return nRow < m_rows.size() ? &m_rows[nRow] : nullptr; }
  // The orientation tag of the open photo (0 when it has none).
  int GetOrientation() const { return m_nOrientation; }
  bool IsModified() const { return m_bModified; }
  // The photo could be opened for reading only: a save will say why it cannot write.
  bool IsReadOnly() const { return m_bReadOnly; }
  // The status of the file as this document read it, or as it wrote it last: a later
  // status with another device, inode, size or modification time means that something
  // else has changed the file since.
  const CFileStatus& GetFileStatus() const { return m_status; }

  // ---- flows ----
  // Opens the photo: the model, the rows, the file status; no unsaved changes. A file
  // that cannot be opened leaves the document as it was; one that opens but holds no
  // readable Exif data leaves nothing open.
  CDocResult Open(const std::string& strPath);
  // Opens the open photo again from its file; its unsaved changes are dropped.
  CDocResult Reload();
  // True when the open photo's file is no longer the one the document read or last
  // wrote: another device, inode, size or modification time, or other Exif bytes (a
  // file system with coarse times, or a writer that puts the time back, can leave the
  // status as it was). False when nothing is open or the file cannot be read.
  bool IsChangedOnDisk() const;
  // After a job of ours may have written the photo: without unsaved changes, a file
  // changed on disk is opened again. True when it was.
  bool ReloadIfChangedOnDisk();
  // Nothing open any more (the new command); nothing unsaved.
  void Close();

  // The editor of entry nEntry of IFD nIfd and what it starts with (kEditorNone when
  // the entry has no edit rule). bDateError: a date whose time of day is impossible.
  EditorSetup SetupEdit(int nIfd, int nEntry, bool* pbDateError = nullptr) const;
  // Writes what the user left in the editor of that entry into the model.
  CDocResult Edit(int nIfd, int nEntry, const EditorResult& in);
  // Stores an entry made elsewhere (a job's rule); with bAddIfMissing a tag the IFD
  // lacks is added.
  CDocResult SetValue(int nIfd, const EditedValue& value, bool bAddIfMissing = false);
  // Adds the default GPS IFD (not to a TIFF file, which cannot be saved).
  CDocResult AddGps();
  // Cuts the Exif segment out of the photo's file; then nothing is open.
  CDocResult DeleteExif();

  // Writes the model back into the photo, after a backup copy when bBackup (a failed
  // backup writes nothing). pBackupPath receives the backup's name. A file changed on
  // disk since it was read is never written over: see kChangedOnDisk.
  CDocResult Save(bool bBackup, std::string* pBackupPath = nullptr);
  // Writes the whole photo with the model to strTarget, which is from then on the
  // document's file; the open file itself under another spelling is saved in place.
  CDocResult SaveAs(const std::string& strTarget);

  // The unsaved-changes decision before the open photo is replaced or closed: true
  // when the caller may go on. Without unsaved changes at once; otherwise askUnsaved
  // gives the answer: No goes on (the changes are dropped), Cancel stays, Yes runs
  // save and goes on only when it wrote the file.
  bool MayReplace(const std::function<DocAnswer()>& askUnsaved, const std::function<bool()>& save) const;

 private:
  void Notify(unsigned nChanges);
  void BuildRows();
  void SetModified(bool bModified, unsigned& nChanges);
  // After an edit of the model: the rows again, unsaved changes, the observers told.
  void ModelChanged();
  // After a write: the status of the file now at the model's path.
  void TakeFileStatus();
  CDocResult FinishSave();
  // The file's status and Exif bytes as this document read (or wrote) them.
  void MarkAsRead(const CFileStatus& status, const CMyExif& exifAsRead);
  // True when the open file (at the photo's path) is the one marked as read. fresh
  // receives the file's data; load the loader's result.
  bool IsAsRead(CMyFile& file, CMyExif& fresh, ExifLoad& load) const;
  // Before a write: kOk when the file is as read; otherwise the changes made again on
  // the file's new data, which the document takes (kChangedOnDisk), or kChangedUnreadable.
  CDocResult TakeChangesOnDisk(CMyFile& file);

  CMyExif m_ownExif;
  CMyExif& m_exif;
  std::vector<CTableRow> m_rows;
  CFileStatus m_status;
  std::vector<uint8_t> m_readBlock;  // the Exif block as read or last written
  CDocChanges m_changes;              // the unsaved changes, to make again on new data
  int m_nOrientation = 0;
  bool m_bModified = false;
  bool m_bReadOnly = false;
  std::vector<CDocObserver*> m_observers;
};
