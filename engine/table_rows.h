// The rows every table of one photo's entries shows (the main window's list, the
// reports): for each IFD with entries a heading row (its caption, "N項目", an empty
// value), then one row per entry ("0x%04X", the tag's name, its value text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CMyExif;

// Captions of the five IFDs ("0th IFD" ... "GPS IFD"); "" for any other index.
const char* IfdCaption(int nIfd);

struct CTableRow {
  int nIfd = 0;
  int nEntry = -1;  // the entry's index in its IFD; -1 for a heading row
  uint16_t wTag = 0;
  std::string aText[3];  // "TAG ID", "タグ名称", "データ"
  bool IsHeading() const { return nEntry < 0; }
};

// Renders the rows in order and hands each to fn (which may move its texts away);
// stops after nMax rows.
void ForEachTableRow(CMyExif& exif, size_t nMax, const std::function<void(CTableRow&)>& fn);
