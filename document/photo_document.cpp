#include "document/photo_document.h"

#include <algorithm>
#include <cerrno>

#include "platform/backup.h"
#include "platform/safe_write.h"
#include "platform/settings_keys.h"

CPhotoDocument::CPhotoDocument() : m_exif(m_ownExif) {}
CPhotoDocument::CPhotoDocument(CMyExif& exif) : m_exif(exif) {}

void CPhotoDocument::AddObserver(CDocObserver* pObserver) {
  if (pObserver && std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
    m_observers.push_back(pObserver);
}

void CPhotoDocument::RemoveObserver(CDocObserver* pObserver) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver), m_observers.end());
}

void CPhotoDocument::Notify(unsigned nChanges) {
  if (nChanges == 0) return;
  // A copy: an observer may remove itself while it is told.
  const std::vector<CDocObserver*> observers = m_observers;
  for (CDocObserver* p : observers) p->OnDocChanged(*this, nChanges);
}

void CPhotoDocument::BuildRows() {
  m_rows.clear();
  ForEachTableRow(m_exif, SIZE_MAX, [this](CTableRow& row) { m_rows.push_back(std::move(row)); });
  // Rendering the orientation tag is what sets it in the model.
  m_nOrientation = m_exif.GetOrientation();
}

void CPhotoDocument::ModelChanged() {
  unsigned nChanges = kDocRows;
  BuildRows();
  SetModified(true, nChanges);
  Notify(nChanges);
}

void CPhotoDocument::SetModified(bool bModified, unsigned& nChanges) {
  if (m_bModified != bModified) nChanges |= kDocModified;
  m_bModified = bModified;
}

void CPhotoDocument::TakeFileStatus() {
  // The status and the Exif bytes of the file now at the path, read from one open file.
  CMyFile file;
  CMyExif written;
  if (file.Open(m_exif.GetFilePath(), CMyFile::modeRead) && written.LoadFile(&file) == ExifLoad::kLoaded) {
    MarkAsRead(file.GetStatus(), written);
  } else {
    CFileStatus status;
    if (::GetFileStatus(m_exif.GetFilePath(), status)) m_status = status;
    m_readBlock = m_exif.m_block;
  }
  m_changes.Clear();
}

CDocResult CPhotoDocument::Open(const std::string& strPath) {
  // A photo that may be read but not written (a read-only card, mode 444, another
  // user's) is still shown; its save then says why it cannot write.
  CMyFile file;
  bool bReadOnly = false;
  if (!file.Open(strPath, CMyFile::modeReadWrite)) {
    if (!file.Open(strPath, CMyFile::modeRead)) return {DocStatus::kCannotOpen, errno};
    bReadOnly = true;
  }
  unsigned nChanges = kDocPhoto;
  if (!m_exif.IsEmpty()) m_exif.Clear();
  m_rows.clear();
  m_nOrientation = 0;
  m_status = CFileStatus();
  m_readBlock.clear();
  m_changes.Clear();
  SetModified(false, nChanges);
  const ExifLoad r = m_exif.LoadFile(&file);
  file.Close();
  if (r != ExifLoad::kLoaded) {
    m_bReadOnly = false;
    Notify(nChanges);
    return {r == ExifLoad::kNotPhoto ? DocStatus::kNotJpegOrTiff : DocStatus::kNoExif, 0};
  }
  MarkAsRead(file.GetStatus(), m_exif);
  m_bReadOnly = bReadOnly;
  BuildRows();
  Notify(nChanges);
  return {};
}

CDocResult CPhotoDocument::Reload() {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  return Open(GetPath());
}

void CPhotoDocument::Close() {
  unsigned nChanges = kDocPhoto;
  if (!m_exif.IsEmpty()) m_exif.Clear();
  m_rows.clear();
  m_nOrientation = 0;
  m_status = CFileStatus();
  m_readBlock.clear();
  m_changes.Clear();
  m_bReadOnly = false;
  SetModified(false, nChanges);
  Notify(nChanges);
}

EditorSetup CPhotoDocument::SetupEdit(int nIfd, int nEntry, bool* pbDateError) const {
  if (pbDateError) *pbDateError = false;
  if (!IsOpen()) return EditorSetup();
  return SetupEditor(m_exif, nIfd, nEntry, pbDateError);
}

CDocResult CPhotoDocument::Edit(int nIfd, int nEntry, const EditorResult& in) {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  if (nIfd < 0 || nIfd >= kIfdCount || nEntry < 0 || nEntry >= m_exif.GetEntryCount(nIfd))
    return {DocStatus::kRefused, 0};
  // A text replacing a UTF-8 entry stays UTF-8; new texts follow the setting.
  EditorResult text = in;
  text.wStoredType = m_exif.GetEntry(nIfd, nEntry).wType;
  text.bNewTextsUtf8 = GetSettingInt(setting::kUtf8Texts) != 0;
  EditedValue value;
  switch (ConvertEditorValue(nIfd, m_exif.GetEntry(nIfd, nEntry).wTag, text, value)) {
    case kConvertOk: break;
    case kConvertBadNumber: return {DocStatus::kBadNumber, 0};
    default: return {DocStatus::kNotEditable, 0};
  }
  return SetValue(nIfd, value, false);
}

CDocResult CPhotoDocument::SetValue(int nIfd, const EditedValue& value, bool bAddIfMissing) {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  if (nIfd < 0 || nIfd >= kIfdCount ||
      !m_exif.SetTagValue(nIfd, value.info, bAddIfMissing, value.data.empty() ? nullptr : value.data.data()))
    return {DocStatus::kRefused, 0};
  m_changes.AddValue(nIfd, value, bAddIfMissing);
  ModelChanged();
  return {};
}

CDocResult CPhotoDocument::AddGps() {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  // A TIFF file cannot be saved, so GPS data added to it could never reach the file.
  if (m_exif.IsTiff() || !m_exif.AddGpsIfd()) return {DocStatus::kRefused, 0};
  m_changes.AddGps();
  ModelChanged();
  return {};
}

CDocResult CPhotoDocument::DeleteExif() {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  // A file that could not be rewritten keeps its Exif data, and the document keeps
  // showing it: clearing it would tell the user the data is gone.
  if (!m_exif.DeleteExif()) return {DocStatus::kWriteFailed, errno};
  Close();
  return {};
}

CDocResult CPhotoDocument::Save(bool bBackup, std::string* pBackupPath) {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  if (m_exif.IsTiff()) return {DocStatus::kWriteFailed, EINVAL};
  StartWriteJob(WriteJobKind::kOneFile);
  TakeRefusedAttributeCount();
  // Locked from the check to the rename: nobody writes the file in between.
  CMyFile file;
  if (!file.OpenForRewrite(GetPath())) return {DocStatus::kWriteFailed, errno};
  if (CDocResult r = TakeChangesOnDisk(file); !r.Ok()) return r;
  std::string strBackup;
  if (bBackup && !MakeBackupCopy(GetPath(), strBackup)) return {DocStatus::kBackupFailed, errno};
  if (pBackupPath) *pBackupPath = strBackup;
  if (!m_exif.SaveFile(file)) return {DocStatus::kWriteFailed, errno};
  file.Close();
  return FinishSave();
}

// After a write: the file's new status, the changes saved, the observers told.
CDocResult CPhotoDocument::FinishSave() {
  CDocResult result;
  result.bAttributesRefused = TakeRefusedAttributeCount() > 0;
  unsigned nChanges = kDocFile;
  TakeFileStatus();
  m_bReadOnly = false;
  SetModified(false, nChanges);
  Notify(nChanges);
  return result;
}

CDocResult CPhotoDocument::SaveAs(const std::string& strTarget) {
  if (!IsOpen()) return {DocStatus::kNothingOpen, 0};
  if (strTarget.empty()) return {DocStatus::kWriteFailed, ENOENT};
  // The same file under another spelling is saved in place: writing it as a separate
  // target would read and replace one file at the same time.
  if (IsSameFile(strTarget, GetPath())) return Save(false);
  StartWriteJob(WriteJobKind::kOneFile);
  TakeRefusedAttributeCount();
  {
    // The photo's own file gives the picture: one changed since it was read gives the
    // user's changes on its new data first.
    CMyFile source;
    if (!source.Open(GetPath(), CMyFile::modeRead)) return {DocStatus::kWriteFailed, errno};
    if (CDocResult r = TakeChangesOnDisk(source); !r.Ok()) return r;
  }
  if (!m_exif.SaveFile(strTarget)) return {DocStatus::kWriteFailed, errno};
  return FinishSave();
}

bool CPhotoDocument::MayReplace(const std::function<DocAnswer()>& askUnsaved,
                                const std::function<bool()>& save) const {
  if (!m_bModified) return true;
  switch (askUnsaved()) {
    case DocAnswer::kNo: return true;
    case DocAnswer::kYes: return save();
    default: return false;
  }
}
