// The edit rules: which entries may be edited and with which editor, what the editor
// starts with, and how the editor's text or choice becomes the entry and value bytes
// that CMyExif::SetTagValue takes. The list's editor windows, the command line's tag
// write and the photo document all go through them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exif.h"

enum EditorKind {
  kEditorNone = -1,
  kEditorText = 0,    // single-line edit box
  kEditorChoice = 1,  // drop-down list, no typing
  kEditorDate = 2,    // date picker and time picker side by side
};

// What the editor of one row starts with.
struct EditorSetup {
  int nKind = kEditorNone;
  std::vector<std::string> items;  // drop-down choices
  int nSelect = 0;                 // chosen drop-down item
  std::string strText;             // edit box text
  time_t tDate = 0;                // pickers: the moment shown
};

// The 0th-IFD text tags that the command line's tag write (-w) may change or add:
// ImageDescription, Make, Model, Software, Artist and the five Windows XP texts. Their
// text goes through ConvertEditorValue as the edit box's text.
bool IsCommandLineTag(uint16_t wTag);

// The editor kind of a tag id (the row's IFD plays no part).
int EditorKindOfTag(uint16_t wTag);

// Reads a text as a decimal integer: leading white space, an optional sign, the digits
// up to the first non-digit; no digits give 0. Saturates instead of overflowing.
int64_t ReadDecimal(std::string_view s);

// Reading an Exif date text for the pickers.
struct ParsedDate {
  bool bOk = true;  // false: a valid date with an impossible time of day
  time_t t = 0;     // the local moment; 0 when year, month or day are out of range
};
ParsedDate ParseExifDate(const std::string& strValue);

// Decides the editor of a row from its tag id and value text. nKind is kEditorNone when
// the row is not editable (also a GPS reference whose text is no hemisphere, or a date
// whose time of day is impossible: then bDateError is set).
EditorSetup SetupEditor(uint16_t wTag, const std::string& strValue, bool* pbDateError = nullptr);

// What the user left in the editor.
struct EditorResult {
  std::string strText;  // edit box text (UTF-8)
  int nChoice = 0;      // drop-down item
  time_t tDate = 0;     // date picker (its date is used)
  time_t tTime = 0;     // time picker (its time of day is used)
};

// The entry and bytes for SetTagValue. For values of four bytes or fewer the bytes
// stand left-justified in info.dwValue and data is empty; longer values are in data.
// Multi-byte numbers are little-endian, as the engine expects them.
struct EditedValue {
  EXIFINFO info;
  std::vector<uint8_t> data;
};

enum ConvertResult {
  kConvertOk = 0,
  kConvertBadNumber = 1,  // "数値が異常です。": nothing may be written
  kConvertNotEditable = 2,
};

ConvertResult ConvertEditorValue(uint16_t wTag, const EditorResult& in, EditedValue& out);
