/*
 * Converts the row flags to and from their stored bytes, and reads them from a typed list. Stored
 * bytes are read leniently, skipping indexes out of range, while one bad item makes a typed list
 * fail as a whole.
 */
#include "summary/catalogue_ticks.h"

CCatalogueTicks DefaultTicks() {
  CCatalogueTicks ticks{};
  for (int nRow : DefaultCatalogueRows()) ticks[nRow] = true;
  return ticks;
}

void TickSection(CCatalogueTicks& ticks, int nHeading, bool bTick) {
  for (int i = nHeading + 1; i < kCatalogueRowCount && !IsCatalogueHeading(i); ++i) ticks[i] = bTick;
}

std::vector<uint8_t> EncodeTicks(const CCatalogueTicks& ticks) {
  std::vector<uint8_t> out;
  for (int i = 0; i < kCatalogueRowCount; ++i) {
    if (!ticks[i] || IsCatalogueHeading(i)) continue;
    // Row 5 becomes the bytes 05 00 00 00.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
  }
  return out;
}

bool DecodeTicks(const std::vector<uint8_t>& bytes, CCatalogueTicks& ticks) {
  if (bytes.empty()) return false;
  ticks.fill(false);
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    uint32_t n = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    if (n < kCatalogueRowCount) ticks[n] = true;
  }
  return true;
}

bool ParseRowList(const std::string& strList, CCatalogueTicks& ticks) {
  // Filled apart from ticks, so a list that fails halfway leaves the caller's flags as they were.
  CCatalogueTicks parsed{};
  size_t at = 0;
  for (;;) {
    size_t comma = strList.find(',', at);
    size_t end = comma == std::string::npos ? strList.size() : comma;
    // Refuses an empty item, as in "1,,2" or after a trailing comma. Three digits keep n at 999 or
    // less, so it cannot overflow.
    if (end == at || end - at > 3) return false;
    int n = 0;
    for (size_t i = at; i < end; ++i) {
      if (strList[i] < '0' || strList[i] > '9') return false;
      n = n * 10 + (strList[i] - '0');
    }
    if (n >= kCatalogueRowCount) return false;
    if (!IsCatalogueHeading(n)) parsed[n] = true;
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  ticks = parsed;
  return true;
}
