// The ticked rows of the tag catalogue: one flag per row, as the summary dialog's check
// boxes hold them, the settings file stores them and the command line names them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "summary/tag_catalogue.h"

using CCatalogueTicks = std::array<bool, kCatalogueRowCount>;

// Only the 28 default rows ticked.
CCatalogueTicks DefaultTicks();

// Ticks or unticks every row after the heading nHeading up to the next heading (or the
// end): what ticking a heading's check box does to its section.
void TickSection(CCatalogueTicks& ticks, int nHeading, bool bTick);

// The stored form: the index of every ticked row, headings left out, as 4 bytes each,
// little-endian, in row order.
std::vector<uint8_t> EncodeTicks(const CCatalogueTicks& ticks);
// Ticks the rows the stored bytes name (indexes beyond the catalogue do nothing, an
// incomplete last index is ignored). False, ticks untouched, when there are no bytes:
// nothing was stored and the caller uses the default rows.
bool DecodeTicks(const std::vector<uint8_t>& bytes, CCatalogueTicks& ticks);

// A comma-separated list of row indexes ("1,2,7"). Headings in it are ignored. False
// when an item is not a decimal number below kCatalogueRowCount.
bool ParseRowList(const std::string& strList, CCatalogueTicks& ticks);
