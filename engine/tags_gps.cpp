// Placeholder table: filled in with the Gps IFD tags.
#include "engine/tag_rules.h"

std::span<const TagRow> GpsIfdRows() { return {}; }
