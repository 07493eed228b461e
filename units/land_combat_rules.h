// What the assault plan's odds and its resolution share: the constants' slots and the small rules.
#pragma once

class cJednostkaLadowa;
class cUnit;
struct sHex;

// What a land unit lost to a blow, the figure its results, its reports and the losses count.
struct sLandLoss {
    int percent = 0;         // per cents of its full strength taken
    double strength = 0.0;   // strength points lost: all it had when destroyed
    bool destroyed = false;  // left below a tenth of a point; the caller kills it
};
// A land unit's loss, the land side's rule beside the air war's TakeAirLoss: `percent` per cents of its full
// strength, never more than it has nor less than nothing. Its strength moves in whole per cents, so what it truly
// lost is the figure told; left below a tenth of a point it is destroyed, and all it had is lost. `direct` lowers
// the stored per cent past the artificial harbour's own rule, as land combat does.
sLandLoss TakeLandLoss(cJednostkaLadowa& unit, int percent, bool direct = false);
// How many whole per cents of the unit's full strength the strength points come to (0 for a unit without any).
int StrengthPointsToPercent(const cJednostkaLadowa& unit, double points);

namespace combat {

// Slots of the rule constants (the defender's owner's unless a rule names another country).
constexpr int kSlotArmourFactor = 239;
constexpr int kSlotNonLandFactor = 240;
constexpr int kSlotDirectionsFactor = 240;  // + the number of attackers, 1-6 (the first attacker's owner)
constexpr int kSlotRiverFactor = 250;       // each attacker's owner
constexpr int kSlotFortFactor = 251;
constexpr int kSlotTerrainFactor = 252;     // + terrain 1-7
constexpr int kSlotCityFactor = 260;
constexpr int kSlotNonLandStrength = 261;
constexpr int kSlotExperienceCap = 1110;
constexpr int kSlotDefenderExperienceChance = 1112;
constexpr int kSlotAttackerExperienceChance = 1113;
constexpr int kSlotWinterFactor = 1134;
constexpr int kSlotMudFactor = 1136;
constexpr int kSlotEntrenchmentFactor = 1140;
constexpr int kSlotRetreatBase = 1145;
constexpr int kSlotRetreatColumnFactor = 1043;   // + column 1-7
constexpr int kSlotRetreatTerrainFactor = 1051;  // + terrain 0-7
// The results tables of the global block, by die 1-6 and column 1-7.
constexpr int kSlotDefenderLosses = 147;  // + 7 x die + column
constexpr int kSlotAttackerLosses = 189;

constexpr int kColumns = 7;
constexpr double kLeastDefence = 0.001;  // a defence of 0 divides as this

constexpr int ResultsSlot(int base, int die, int column) { return base + 7 * die + column; }

// The odds column of a truncated ratio: 1 to 7.
constexpr int ClampColumn(int ratio) { return ratio < 1 ? 1 : ratio > kColumns ? kColumns : ratio; }

// A neighbour the unit may retreat to: on the map, free, and controlled by the owner, an ally or a country
// at war with the owner. A hex without a controller never qualifies.
bool IsRetreatHex(const cUnit& unit, const sHex* hex);

}  // namespace combat
