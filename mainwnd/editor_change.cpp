/*
 * Compares only the field that belongs to the editor's kind; any other kind counts as unchanged.
 */
#include "mainwnd/editor_change.h"

#include "platform/str_format.h"

bool EditorLeftUnchanged(const EditorSetup& setup, const EditorResult& result) {
  switch (setup.nKind) {
    case kEditorText: return result.strText == setup.strText;
    case kEditorChoice: return result.nChoice == setup.nSelect;
    case kEditorDate:
      // The setup holds one moment for both pickers, so its tDate also gives the time of day.
      return FormatExifDateTime(result.tDate, result.tTime) == FormatExifDateTime(setup.tDate, setup.tDate);
    default: return true;
  }
}
