// The tag list's editing words and the commit of one edited value into the model.
#pragma once

#include <cstdint>
#include <string>

#include "engine/edit_rules.h"

// The tag id of a row: its first column from the third character on, read as a
// hexadecimal number ("0x010F" gives 0x010F; an IFD caption gives 0).
uint16_t RowTagId(const std::string& strFirstColumn);

// The error text shown when ParseExifDate fails (no editor opens then).
extern const char* const kBadDateText;
extern const char* const kBadNumberText;     // "数値が異常です。"
extern const char* const kChangeFailedText;  // "項目を変更できませんでした。"

// Converts and writes one edited value; shows the error boxes itself. True when the
// engine stored the value (the caller then refills the list and marks the caption).
bool CommitEditorValue(CMyExif& exif, int nIfd, uint16_t wTag, const EditorResult& in);
