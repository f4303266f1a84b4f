/*
 * Keeps the choice of dates from ever being empty: when none is on, the clicked box or the first
 * date is turned on.
 */
#include "batch/bat_choice.h"

namespace {

bool AnyOn(const bool abChange[kBatValueCount]) {
  for (int i = 0; i < kBatValueCount; ++i)
    if (abChange[i]) return true;
  return false;
}

}  // namespace

bool ApplyBatCheckRule(bool abChange[kBatValueCount], int nClicked) {
  // A position outside the array, such as -1 for no click, changes nothing.
  if (AnyOn(abChange) || nClicked < 0 || nClicked >= kBatValueCount) return false;
  abChange[nClicked] = true;
  return true;
}

void BatChoiceFromSettings(const int anStored[kBatValueCount], bool abChange[kBatValueCount]) {
  for (int i = 0; i < kBatValueCount; ++i) abChange[i] = anStored[i] != 0;
  if (!AnyOn(abChange)) abChange[kBatShot] = true;
}
