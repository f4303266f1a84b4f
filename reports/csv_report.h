// The CSV form of a report table.
//
//   画像情報,,
//   ファイル名 : ,"/pics/a.jpg"          (six information lines: label, quoted value)
//   ...
//   ,,
//   TAG ID,タグ名称,データ
//   "0th IFD","12項目",""               (a heading row: caption, count, empty field)
//   "0x010F","画像入力機器のメーカー名","Canon"
//   ,,                                  (before every heading after the first)
//   "Exif IFD",...
//
// Every field is quoted; a double quote inside a text is doubled, so a value taken
// from a photo cannot end its field early.
#pragma once

#include <string>

class CReportTable;

std::string MakeCsvReport(const CReportTable& table);
