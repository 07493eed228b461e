// The land units' own orders beyond moving and fighting: the corps upgrade and the level-up, with the checks
// the unit panel, the units manager, the computer and brv share.
#pragma once

#include <string>

class cJednostkaLadowa;

// Why the country may not give the order now, or empty when it may: the unit must be the country's, and
// its own hint must allow it (the refusal is then the hint's text).
std::wstring UpgradeRefusal(cJednostkaLadowa& unit, int countryId);
std::wstring LandLevelUpRefusal(cJednostkaLadowa& unit, int countryId);

// The strength per cent a unit keeps through a level-up: the men it has stay, the new level's extra men
// come at full strength; rounded up.
int LevelUpStrengthPercent(const cJednostkaLadowa& unit);
