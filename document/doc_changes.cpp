/*
 * Keeps edits in a list and replays them front to back on a given model; a refused one is counted
 * and the rest still run.
 */
#include "document/doc_changes.h"

void CDocChanges::AddValue(int nIfd, const EditedValue& value, bool bAddIfMissing) {
  m_changes.push_back({false, nIfd, value, bAddIfMissing});
}

void CDocChanges::AddGps() { m_changes.push_back({true, 0, EditedValue(), false}); }

size_t CDocChanges::ApplyTo(CMyExif& exif) const {
  size_t nRefused = 0;
  for (const CChange& c : m_changes) {
    bool bOk;
    if (c.bAddGps) {
      // Existing GPS entries short-circuit the call, so they are left as they are.
      bOk = exif.GetEntryCount(kIfdGps) > 0 || exif.AddGpsIfd();
    } else {
      bOk = c.nIfd >= 0 && c.nIfd < kIfdCount &&
            exif.SetTagValue(c.nIfd, c.value.info, c.bAddIfMissing, c.value.data.empty() ? nullptr : c.value.data.data());
    }
    if (!bOk) ++nRefused;
  }
  return nRefused;
}
