/*
 * Reads a tag id out of a list row's text and stores an edited value in the photo's model, telling
 * the user when that fails.
 */
#include "mainwnd/tag_edit.h"

#include "platform/message_box.h"

const char* const kBadDateText = "引数が正しくありません。";
const char* const kBadNumberText = "数値が異常です。";
const char* const kChangeFailedText = "項目を変更できませんでした。";

uint16_t RowTagId(const std::string& strFirstColumn) {
  // The substr(2) below throws on an empty text.
  if (strFirstColumn.size() < 2) return 0;
  const std::string s = strFirstColumn.substr(2);
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  uint32_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = (v << 4) | static_cast<uint32_t>(d);
    // Tested after each digit, so v never outgrows 20 bits: "0x10000" gives 0, not a truncated id.
    if (v > 0xFFFF) return 0;  // no tag id is that long
  }
  return static_cast<uint16_t>(v);
}


bool CommitEditorValue(CMyExif& exif, int nIfd, uint16_t wTag, const EditorResult& in) {
  EditedValue v;
  ConvertResult r = ConvertEditorValue(wTag, in, v);
  if (r == kConvertBadNumber) {
    ShowError(kBadNumberText);
    return false;
  }
  // The order matters: SetTagValue is reached only with a converted value and an IFD index in
  // range.
  if (r != kConvertOk || nIfd < 0 || nIfd >= kIfdCount ||
      !exif.SetTagValue(nIfd, v.info, false, v.data.empty() ? nullptr : v.data.data())) {
    ShowError(kChangeFailedText);
    return false;
  }
  return true;
}
