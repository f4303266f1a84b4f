// The tag catalogue of the summary output: 183 fixed rows that the summary dialog lists
// with a check box each, and whose ticked rows become the columns of the summary CSV.
//
// A row is an ID text and a name text. The ID text says what the row is: empty for a
// section heading, "-" for a file-information item, otherwise a tag id in base 16
// ("0x010E", and in lower case "0x9c9b" for the Windows XP tags). A tag row belongs
// to the IFD of the section it stands in; the first five sections after "ファイル情報"
// come in IFD order, so the number of headings after row 0 up to a row is its IFD
// index. Rows added later follow them (a stored index never changes its meaning): the
// section at kCatalogueAddedExifHeading holds Exif IFD tags. The
// name texts are the catalogue's own column titles, not the renderer's tag names.
#pragma once

#include <cstdint>
#include <span>

struct CCatalogueRow {
  const char* pszId;
  const char* pszName;
};

constexpr int kCatalogueRowCount = 183;
constexpr int kCatalogueAddedExifHeading = 163;

// All rows in index order (the index is what the settings file stores).
std::span<const CCatalogueRow> CatalogueRows();

enum class CatalogueKind { kHeading, kFileInfo, kTag };
// The kind of row nRow, read from its ID text.
CatalogueKind GetCatalogueKind(int nRow);
inline bool IsCatalogueHeading(int nRow) { return GetCatalogueKind(nRow) == CatalogueKind::kHeading; }

// The IFD index of a tag row (0th IFD 0 .. GPS IFD 4): the headings after row 0 up to
// it, less one. -1 for the rows of the file-information section.
int GetCatalogueIfd(int nRow);
// The tag id of a tag row: its ID text read as base 16 (a "0x" prefix allowed).
uint16_t GetCatalogueTagId(int nRow);

// The file-information items, rows 1 to 5.
enum CatalogueFileRow {
  kRowFileName = 1,
  kRowFileSize = 2,
  kRowCreated = 3,
  kRowModified = 4,
  kRowByteOrder = 5,
};

// The 28 rows ticked when nothing is stored, and by the "デフォルトに戻す(&D)" button.
std::span<const int> DefaultCatalogueRows();
