// What the ship rules share beyond the unit class: their draws and the constant slots they read.
#pragma once

class cCombatDraws;

// The draws of the ship rules (bombardment, interception, surprise attacks, raids, sightings). The game
// uses the program's generator; tests install scripted draws and get the previous source back.
cCombatDraws& NavalDraws();
cCombatDraws* SetNavalDraws(cCombatDraws* draws);

// Slots of the rule constants the ship rules read (values by ship type add type - 40).
constexpr int kSlotStpBack = 749;            // + land type 0-6: STP a cargo ship gives back when it unloads
constexpr int kSlotShipSearch = 764;         // + type - 40
constexpr int kSlotCarrierSurprise = 770;
constexpr int kSlotRaiderSubmarineSurprise = 771;
constexpr int kSlotShipStrengthA = 779;      // + type - 40
constexpr int kSlotShipStrengthB = 785;      // + type - 40
constexpr int kSlotPortSizeForShip = 803;    // + type - 40
constexpr int kSlotRaidHigh = 1075;          // + type - 40
constexpr int kSlotRaidLow = 1081;           // + type - 40
// A carrier's least hit points after an interception, per cent of its maximum (float).
constexpr int kSlotCarrierLeastHpPercent = 1172;
// The hit points a carrier needs to intercept, to strike, to count as air power and to fire in a sea battle.
constexpr int kSlotCarrierFightingHp = 1173;
constexpr int kSlotSecondHpChance = 1223;    // global
constexpr int kSlotSinkChance = 1224;        // global
constexpr int kSlotDaysAtSea = 1226;         // + 1 for raiders
constexpr int kSlotLongAtSeaSearch = 1228;   // float, x 1000
constexpr int kSlotLongAtSeaHit = 1229;      // float, x 100
constexpr int kSlotPortDistance = 1230;      // + 1 for raiders
constexpr int kSlotFarSearch = 1232;         // float, x 1000 per node
constexpr int kSlotFarHit = 1233;            // float, x 100 per node
constexpr int kSlotInterceptDefenderLoss = 257;  // + 9 x die + column (-4..4): the intercepted side's loss
constexpr int kSlotInterceptAttackerLoss = 311;  // + 9 x die + column: the interceptor's loss

class cScenarioConstants;

// A ship's hit chance and search value with what a long time at sea and the nodes beyond its allowed
// distance from a friendly port take from them, as the ship's rules take it: each cost read from its float
// row, the hit chance truncated after each subtraction.
int HitChanceAtSea(const cScenarioConstants& constants, int chance, bool longAtSea, int nodesBeyond);
int SearchValueAtSea(const cScenarioConstants& constants, int value, bool longAtSea, int nodesBeyond);

// What those costs come to under a country's constants, worked out by the two rules above (the fleets
// dialog tells them the player).
struct sAtSeaCosts {
    int searchLongAtSea = 0;  // search value lost past the limit of time at sea
    int hitLongAtSea = 0;     // hit chance lost past it, in points
    int searchPerNode = 0;    // search value lost for each node beyond the allowed distance
    int hitPerNode = 0;       // hit chance lost for each such node
};
sAtSeaCosts AtSeaCosts(const cScenarioConstants& constants);
