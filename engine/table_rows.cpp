/*
 * Walks the IFDs in index order and renders headings and entries into one reused row, which the
 * callback must use before it returns.
 */
#include "engine/table_rows.h"

#include "engine/exif.h"
#include "platform/str_format.h"

const char* IfdCaption(int nIfd) {
  static const char* const kCaptions[kIfdCount] = {"0th IFD", "Exif IFD", "1st IFD", "互換性IFD", "GPS IFD"};
  return (nIfd >= 0 && nIfd < kIfdCount) ? kCaptions[nIfd] : "";
}

void ForEachTableRow(CMyExif& exif, size_t nMax, const std::function<void(CTableRow&)>& fn) {
  size_t nRows = 0;
  CTableRow row;
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i) {
    const int n = exif.GetEntryCount(i);
    if (n == 0) continue;
    // Headings count towards nMax too: with nMax 3 and a first IFD of 5 entries, fn gets the
    // heading and entries 0 and 1.
    if (nRows >= nMax) return;
    row.nIfd = i;
    row.nEntry = -1;
    row.wTag = 0;
    row.aText[0] = IfdCaption(i);
    row.aText[1] = FormatInt(n) + "項目";
    row.aText[2].clear();
    fn(row);
    ++nRows;
    for (int k = 0; k < n && nRows < nMax; ++k) {
      row.nEntry = k;
      row.wTag = exif.GetTagText(i, k, texts);
      row.aText[0] = FormatHex04(row.wTag);
      row.aText[1] = std::move(texts[0]);
      row.aText[2] = std::move(texts[1]);
      fn(row);
      ++nRows;
    }
  }
}
