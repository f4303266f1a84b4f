// Whether the user changed anything in an in-place editor: one closed with the value it
// opened with writes nothing and leaves the file unmarked (a date shown as 1970 for an
// unreadable value must not be written because the pickers were merely opened).
#pragma once

#include "engine/edit_rules.h"

// True when what the editor holds now is what SetupEditor gave it: the same text, the
// same item, or the same date and time of day (to the second).
bool EditorLeftUnchanged(const EditorSetup& setup, const EditorResult& result);
