// Placeholder table: filled in with the Interop IFD tags.
#include "engine/tag_rules.h"

std::span<const TagRow> InteropIfdRows() { return {}; }
