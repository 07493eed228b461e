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
constexpr int kSlotMinimumHpPercent = 1172;  // float
constexpr int kSlotCarrierSilentHp = 1173;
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
