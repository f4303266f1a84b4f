// Which of the three dates a batch run changes. At least one of them is always chosen:
// the window turns a box back on when a click would leave none, and settings that
// choose none turn the first one on.
#pragma once

// The three dates, in the order the window shows them and the run changes them.
enum BatValue { kBatShot = 0, kBatChanged = 1, kBatDigitized = 2, kBatValueCount = 3 };

// The states after a click on box nClicked has given abChange: when none is left on,
// the clicked box is on again. True when the click was undone.
bool ApplyBatCheckRule(bool abChange[kBatValueCount], int nClicked);

// The states of stored settings (0 off, anything else on); none on turns the first on.
void BatChoiceFromSettings(const int anStored[kBatValueCount], bool abChange[kBatValueCount]);
