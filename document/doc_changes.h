// The unsaved changes of a photo document as entries, in the order they were made, so
// that they can be made again on another copy of the photo's data: when the file has
// changed on disk since it was read, the user's changes go onto the new data instead
// of the old copy being written back.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/edit_rules.h"
#include "engine/exif.h"

class CDocChanges {
 public:
  // One entry stored (an edit, or a job's value).
  void AddValue(int nIfd, const EditedValue& value, bool bAddIfMissing);
  // The GPS IFD added.
  void AddGps();
  void Clear() { m_changes.clear(); }
  bool IsEmpty() const { return m_changes.empty(); }
  size_t Count() const { return m_changes.size(); }
  // Makes every change again on exif, in order; returns how many the model refused (a
  // tag no longer there or of another type). GPS data already present counts as added.
  size_t ApplyTo(CMyExif& exif) const;

 private:
  struct CChange {
    bool bAddGps = false;
    int nIfd = 0;
    EditedValue value;
    bool bAddIfMissing = false;
  };
  std::vector<CChange> m_changes;
};
