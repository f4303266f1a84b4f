// Whether an in-place editor was left as it opened: only then is nothing written.
#include <gtest/gtest.h>

#include "mainwnd/editor_change.h"
#include "engine/edit_rules.h"
#include "tests/exif_builder.h"

TEST(EditorChange, UnchangedOnlyWhenTheValueIsAsItOpened) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Canon").Short(0x0128, 2);
  // Entries keep the order they are added, and the builder appends its Exif pointer after 0x0128,
  // so the indexes passed to SetupEditor below are simply 0 and 1 in each directory.
  b.Ifd(kIfdExif).Ascii(0x9003, "2008:03:15 09:52:01").Ascii(0x9004, "    :  :     :  :  ");
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  EditorSetup date = SetupEditor(exif, kIfdExif, 0);
  ASSERT_EQ(date.nKind, kEditorDate);
  EditorSetup unreadable = SetupEditor(exif, kIfdExif, 1);  // shown as 1970
  ASSERT_EQ(unreadable.nKind, kEditorDate);
  EditorSetup choice = SetupEditor(exif, kIfd0, 1);
  ASSERT_EQ(choice.nKind, kEditorChoice);
  EditorSetup text = SetupEditor(exif, kIfd0, 0);
  ASSERT_EQ(text.nKind, kEditorText);
  const time_t t = date.tDate;
  struct Case {
    const char* what;
    // Held by reference, so the setups above must outlive the table.
    const EditorSetup& setup;
    EditorResult result;
    // A result lists the text, the item index, the date picker's time and the time picker's time.
    // With 09:52:01 on the 15th, adding 86400 - 3600 gives 08:52:01 on the 16th, a changed day;
    // subtracting 3600 gives 08:52:01 still on the 15th, which counts as unchanged.
    bool bUnchanged;
  } cases[] = {
      {"same date and time", date, {"", 0, t, t}, true},
      {"time picker one second on", date, {"", 0, t, t + 1}, false},
      {"date picker a day on, its own time of day ignored", date, {"", 0, t + 86400 - 3600, t}, false},
      {"date picker's time of day differs", date, {"", 0, t - 3600, t}, true},
      {"unreadable date left alone", unreadable, {"", 0, unreadable.tDate, unreadable.tDate}, true},
      {"same item", choice, {"dpi(インチ)", 0, 0, 0}, true},
      {"other item", choice, {"dot/cm(センチメートル)", 1, 0, 0}, false},
      {"same text", text, {"Canon", 0, 0, 0}, true},
      {"text with a space more", text, {"Canon ", 0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorLeftUnchanged(c.setup, c.result), c.bUnchanged) << c.what;
}
