// The edit rules: which entries may be edited and with which editor, what the editor
// starts with (read from the entry's stored value), and how the editor's text or
// choice becomes the entry and value bytes that CMyExif::SetTagValue takes. The rows
// are keyed by IFD and tag as the render rows are (a table per file, beside the render
// rows they invert: tags_main.cpp, tags_exif.cpp, tags_gps.cpp). The list's editors,
// the command line's tag write, the batch run and the photo document all use them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "engine/exif.h"

struct RenderCtx;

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

// The text tags that the command line's tag write (-w) may change or add:
// ImageDescription, Make, Model, Software, Artist and the five Windows XP texts of the
// 0th IFD, and the Exif 3.0 texts of the Exif IFD (0xA436 to 0xA43C). Their text goes
// through ConvertEditorValue as the edit box's text.
bool IsCommandLineTag(uint16_t wTag);
// The IFD such a tag belongs in.
int CommandLineTagIfd(uint16_t wTag);

// Reads a text as a decimal integer: leading white space, an optional sign, the digits
// up to the first non-digit; no digits give 0. Saturates instead of overflowing.
int64_t ReadDecimal(std::string_view s);

// Reading an Exif date text for the pickers.
struct ParsedDate {
  bool bOk = true;  // false: a valid date with an impossible time of day
  time_t t = 0;     // the local moment; 0 when year, month or day are out of range
};
ParsedDate ParseExifDate(const std::string& strValue);

// The editor of entry nEntry of IFD nIfd and what it starts with, read from the
// entry's stored value. nKind is kEditorNone when the entry has no edit rule, or is a
// date whose time of day is impossible (then bDateError is set).
EditorSetup SetupEditor(CMyExif& exif, int nIfd, int nEntry, bool* pbDateError = nullptr);

// What the user left in the editor.
struct EditorResult {
  std::string strText;  // edit box text (UTF-8)
  int nChoice = 0;      // drop-down item
  time_t tDate = 0;     // date picker (its date is used)
  time_t tTime = 0;     // time picker (its time of day is used)
  // Text tags: the type of the entry the text replaces (0 when it adds one), and whether
  // new texts beyond ASCII go out as UTF-8 (the setting Main/Utf8Text). An entry of
  // the UTF-8 type stays UTF-8; see TextAsUtf8.
  uint16_t wStoredType = 0;
  bool bNewTextsUtf8 = false;
};

// Whether a text tag's text is written as an Exif UTF-8 entry (type 129): always when
// it replaces one, and for a text beyond ASCII when new texts go out as UTF-8.
// Otherwise it is code-page bytes in an ASCII entry.
bool TextAsUtf8(const EditorResult& in);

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

// The entry and bytes for what the user left in the editor of tag wTag in IFD nIfd.
ConvertResult ConvertEditorValue(int nIfd, uint16_t wTag, const EditorResult& in, EditedValue& out);

// A text as an ASCII entry: the text in the code page and a NUL.
EditedValue AsciiValue(uint16_t wTag, const std::string& strText);

// ---- the rows ----
// Reads the entry of ctx into setup; false when no editor may open (a date whose time
// of day is impossible). ctx.value holds the generic value text.
using EditSetupFn = bool (*)(RenderCtx& ctx, EditorSetup& setup);
using EditConvertFn = ConvertResult (*)(uint16_t wTag, const EditorResult& in, EditedValue& out);

struct EditRow {
  uint16_t wTag;
  int nKind;
  std::span<const char* const> items;  // drop-down choices
  EditSetupFn setup;
  EditConvertFn convert;
  bool bCommandLine = false;  // a text the command line's -w may write (0th or Exif IFD)
};

std::span<const EditRow> MainIfdEditRows();  // 0th and 1st IFD tags
std::span<const EditRow> ExifIfdEditRows();  // Exif IFD tags
std::span<const EditRow> GpsIfdEditRows();   // GPS IFD tags

// The row for a tag: the GPS rows for IFD 4, the shared rows (0th, Exif, 1st and
// Interoperability IFDs, as the render rows) otherwise; nullptr when not editable.
const EditRow* FindEditRow(int nIfd, uint16_t wTag);

// ---- the rules the tables share ----
// Fills the entry: values that fit in four bytes stand left-justified in the value
// field (the rest zero), longer ones travel as data bytes.
void PackEditedValue(uint16_t wTag, uint16_t wType, uint32_t dwCount, std::vector<uint8_t> bytes, EditedValue& out);
// A number that must fit a RATIONAL's unsigned 32-bit numerator.
constexpr bool FitsUnsigned32(int64_t v) { return v >= 0 && v <= static_cast<int64_t>(UINT32_MAX); }
// Texts in the code page and a NUL, from the entry's text (ImageDescription, Make, ...).
bool SetupText(RenderCtx& ctx, EditorSetup& setup);
ConvertResult ConvertAsciiText(uint16_t wTag, const EditorResult& in, EditedValue& out);
// The pickers from an Exif date text, and back.
bool SetupDateTime(RenderCtx& ctx, EditorSetup& setup);
ConvertResult ConvertDateTime(uint16_t wTag, const EditorResult& in, EditedValue& out);
// The resolution unit's drop-down: item 0 is 2 (inches), item 1 is 3 (centimetres).
extern const char* const kResolutionUnitItems[2];
bool SetupResolutionUnit(RenderCtx& ctx, EditorSetup& setup);
ConvertResult ConvertResolutionUnit(uint16_t wTag, const EditorResult& in, EditedValue& out);

