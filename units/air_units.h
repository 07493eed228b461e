// The air war beyond one unit: the interceptors over a land hex and a sea node, and the checks of the air
// orders that the player's click, the unit panel, the computer and brv share.
#pragma once

#include <string>
#include <vector>

#include "units/unit_as_seen.h"

class cJednostkaLotnicza;
class cJednostkaMorska;
class cUnit;
class cUnitWorld;
struct sHex;

// The fighter at war with the country, reaching the hex, above half its owner's full fighter strength,
// with the best strength + level + supply modifier; the first of equals. Null for none.
cJednostkaLotnicza* FindLandInterceptor(const sHex& hex, int countryId);
// Over a sea node: the carriers at war with the country lying in the node (by hit points), then the
// fighters at war with it that cover the node; the first of equals. Null for none.
cUnit* FindSeaInterceptor(int seaNode, int countryId);

// The strength an air fight, a strike or a gun reads: an air unit's points, a carrier's hit points; 0 for any
// other unit.
int AirStrengthOf(const cUnit& unit);
// An air unit's or a carrier's loss in the air war: up to `points` of its strength, never more than it has nor
// less than nothing. Returns what it lost, the figure the results, the reports and the losses count.
int TakeAirLoss(cUnit& unit, int points);
// A carrier's loss in an interception: as the air war's, but never below its owner's least share of its maximum
// (the least bounds the loss and mends nothing). Returns what it lost.
int TakeInterceptionLoss(cJednostkaMorska& carrier, int points);

// How a text the country's player reads names the unit: its name and country where he sees it (the fog's one
// rule), else only its kind and country.
std::wstring UnitAsSeenBy(cUnitWorld& world, int countryId, const cUnit& unit);

// One interception as both sides' reports of the air war tell it, each its own unit's loss and what is left of
// it, the other side named only as its reader sees it. Told before either unit is killed.
struct sInterceptionStory {
    const cUnit* intercepted = nullptr;
    const cUnit* interceptor = nullptr;
    int interceptedLoss = 0;
    int interceptedLeft = 0;
    int interceptorLoss = 0;
    int interceptorLeft = 0;
    bool stopped = false;  // the mission was turned back
};
void ReportInterception(cUnitWorld& world, const sInterceptionStory& story);
// One side's line of an interception's details in the combat result (`key`: the unit's name, its country, its
// strength left, the other side's loss), for the viewing player who reads it: a unit he does not see is not named
// and its strength not told (`key` + "_unseen": the unit as seen, the other side's loss).
std::wstring InterceptionDetails(cUnitWorld& world, const cUnit& unit, const std::string& key, int left, double otherLost);

// Why each air order may not be given now, or empty when it may. `countryId` is the country giving it.
// Rebase: the unit's rebase hexes (full points, enough supply) must hold the hex.
std::wstring RebaseRefusal(const cJednostkaLotnicza& unit, int column, int row, int countryId);
// Air fight: a fighter of the country with points left against an enemy air unit in its air range; with
// `playerSight` the target must also be seen (spotted 3-6), as the player's marking asks.
std::wstring AirFightRefusal(const cJednostkaLotnicza& attacker, const cUnit* target, int countryId, bool playerSight);
// Reconnaissance: points left, none made this impulse, and an enemy land hex in air range or a water hex
// of a sea zone with a hex in air range.
std::wstring ReconRefusal(const cJednostkaLotnicza& unit, int column, int row, int countryId);
// Reconnaissance of a sea zone: points left, none made this impulse, a hex of the zone in air range.
std::wstring SeaReconRefusal(const cJednostkaLotnicza& unit, int seaNode, int countryId);
// Level-up: the unit's own hint.
std::wstring LevelUpRefusal(cJednostkaLotnicza& unit, int countryId);
