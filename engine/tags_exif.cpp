// Placeholder table: filled in with the Exif IFD tags.
#include "engine/tag_rules.h"

std::span<const TagRow> ExifIfdRows() { return {}; }
