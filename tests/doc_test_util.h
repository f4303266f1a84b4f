// Helpers of the photo document's tests: a value as the rows show it, an entry's index,
// an edit box's text as the editor hands it over.
#pragma once

#include <string>

#include "document/photo_document.h"

// The value text of the first row of that tag in that IFD ("-" when there is none).
inline std::string ValueOf(const CPhotoDocument& doc, int nIfd, uint16_t wTag) {
  for (const CTableRow& r : doc.Rows())
    if (!r.IsHeading() && r.nIfd == nIfd && r.wTag == wTag) return r.aText[2];
  return "-";
}

// The entry index of that tag in that IFD, -1 when absent.
inline int EntryOf(const CPhotoDocument& doc, int nIfd, uint16_t wTag) {
  for (int k = 0; k < doc.Exif().GetEntryCount(nIfd); ++k)
    if (doc.Exif().GetEntry(nIfd, k).wTag == wTag) return k;
  return -1;
}

inline EditorResult Text(const std::string& s) {
  EditorResult r;
  r.strText = s;
  return r;
}
