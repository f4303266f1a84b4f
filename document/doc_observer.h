// What a window (or anything else) that shows a photo document is told when the
// document changes.
#pragma once

// The parts of the document that changed, as bits of one notification.
enum DocChange : unsigned {
  kDocPhoto = 1u << 0,     // another photo is open, or none: rows, file and picture are new
  kDocRows = 1u << 1,      // the entries changed (an edit, GPS data added); same photo
  kDocFile = 1u << 2,      // the file was written: its path, size or times changed
  kDocModified = 1u << 3,  // the unsaved-changes flag changed
};

class CPhotoDocument;

class CDocObserver {
 public:
  virtual ~CDocObserver() = default;
  // nChanges: DocChange bits. Called after the document has changed completely.
  virtual void OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) = 0;
};
