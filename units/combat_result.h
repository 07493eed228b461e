// The record of one combat, from the code that resolves it to the combat-result dialog.
#pragma once

#include <string>
#include <vector>

#include "units/unit_as_seen.h"

enum eCombatKind : int {
    kCombatLand = 0,
    kCombatAirFight = 1,
    kCombatAirStrikeOnLand = 2,
    kCombatAirStrikeOnSeaZone = 3,
    kCombatNuclearStrike = 4,
    kCombatReconnaissance = 5,
    kCombatInterception = 6,
    kCombatShoreBombardment = 7,
    kCombatCarrierStrikeOnLand = 8,
    kCombatCarrierStrikeOnSeaZone = 9,
};

// A plain value: the caller owns it (usually on its stack) and clears it before each combat, or once
// before a series of strikes it collects. Every outcome has a flag of its own, so that a surrender never
// reads as an interception nor a retreat as a successful one.
struct sCombatResult {
    sCombatResult() { Clear(); }

    // Kind 0, no losses, the texts emptied (their storage kept), no countries (-1), no flag, no unit named.
    void Clear();

    // Keeps the unit the texts are about to name, as every country saw it; a unit kept already keeps how it was
    // seen first (before the fight).
    void Names(sUnitAsSeen unit);
    // The text with every unit the result names put as the reader saw it before the fight. A hidden unit that
    // shares its name with one the reader saw is hidden only where its type or country goes with the name.
    std::wstring StoryFor(int reader, std::wstring story) const;
    // The result as the reader's box shows it: his own and the units he saw by name, the others unseen.
    sCombatResult AsSeenBy(int reader) const;

    int kind = kCombatLand;  // eCombatKind
    float attackerLosses = 0.0f;
    float defenderLosses = 0.0f;
    std::wstring attackerText;
    std::wstring defenderText;
    std::wstring attackerDetails;
    std::wstring defenderDetails;
    int attackerCountry = -1;
    int defenderCountry = -1;
    bool attackerKilled = false;
    bool defenderKilled = false;
    bool defenderSurrendered = false;
    bool defenderRetreated = false;
    bool cityAffected = false;
    bool portAffected = false;
    bool navalUnitsAffected = false;
    bool interceptionFought = false;
    bool interceptionSucceeded = false;
    std::vector<sUnitAsSeen> named;  // every unit and fleet the texts name

    friend bool operator==(const sCombatResult&, const sCombatResult&) = default;
};
