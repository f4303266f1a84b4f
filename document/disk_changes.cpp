// CPhotoDocument and its file on disk: whether the file is still the one the document
// read, and taking a changed file's new data with the unsaved changes made again on it.
#include <cerrno>

#include "document/photo_document.h"

namespace {
bool SameVersion(const CFileStatus& a, const CFileStatus& b) {
  return a.m_nDevice == b.m_nDevice && a.m_nInode == b.m_nInode && a.m_size == b.m_size &&
         a.m_nMtimeNs == b.m_nMtimeNs;
}
}  // namespace

void CPhotoDocument::MarkAsRead(const CFileStatus& status, const CMyExif& exifAsRead) {
  m_status = status;
  m_readBlock = exifAsRead.m_block;
}

bool CPhotoDocument::IsAsRead(CMyFile& file, CMyExif& fresh, ExifLoad& load) const {
  // The Exif bytes are read even when the status agrees: a change within the time
  // stamp's resolution, or one whose writer kept the old time, shows only there.
  load = fresh.LoadFile(&file);
  return SameVersion(file.GetStatus(), m_status) && load == ExifLoad::kLoaded && fresh.m_block == m_readBlock;
}

bool CPhotoDocument::IsChangedOnDisk() const {
  if (!IsOpen()) return false;
  CMyFile file;
  if (!file.Open(GetPath(), CMyFile::modeRead)) return false;
  CMyExif fresh;
  ExifLoad load = ExifLoad::kLoaded;
  return !IsAsRead(file, fresh, load);
}

bool CPhotoDocument::ReloadIfChangedOnDisk() {
  if (m_bModified || !IsChangedOnDisk()) return false;
  return Reload().Ok();
}

CDocResult CPhotoDocument::TakeChangesOnDisk(CMyFile& file) {
  CMyExif fresh;
  ExifLoad load = ExifLoad::kLoaded;
  if (IsAsRead(file, fresh, load)) return {};
  if (load != ExifLoad::kLoaded || fresh.IsTiff() != m_exif.IsTiff()) return {DocStatus::kChangedUnreadable, 0};
  std::vector<uint8_t> blockAsRead = fresh.m_block;
  CDocResult result{DocStatus::kChangedOnDisk, 0, m_changes.ApplyTo(fresh)};
  m_exif = std::move(fresh);
  m_status = file.GetStatus();
  m_readBlock = std::move(blockAsRead);
  BuildRows();
  // Still unsaved: the changes now stand on the new data. Shown as a new photo: the
  // picture and the file's times may have changed too.
  unsigned nChanges = kDocPhoto | kDocRows | kDocFile;
  SetModified(m_bModified || !m_changes.IsEmpty(), nChanges);
  Notify(nChanges);
  return result;
}
