// The record of one combat.
#include "units/combat_result.h"

#include <algorithm>

#include "kit/poison.h"

void sCombatResult::Clear() {
    kind = kCombatLand;
    attackerLosses = 0.0f;
    defenderLosses = 0.0f;
    attackerText.clear();
    defenderText.clear();
    attackerDetails.clear();
    defenderDetails.clear();
    attackerCountry = -1;
    defenderCountry = -1;
    attackerKilled = false;
    defenderKilled = false;
    defenderSurrendered = false;
    defenderRetreated = false;
    cityAffected = false;
    portAffected = false;
    navalUnitsAffected = false;
    interceptionFought = false;
    interceptionSucceeded = false;
    named.clear();
}

void sCombatResult::Names(sUnitAsSeen unit) {
    const bool kept = std::any_of(named.begin(), named.end(), [&](const sUnitAsSeen& other) {
        return other.name == unit.name && other.country == unit.country && other.type == unit.type;
    });
    if (!kept) named.push_back(std::move(unit));
}

std::wstring sCombatResult::StoryFor(int reader, std::wstring story) const {
    for (const sUnitAsSeen& unit : named) {
        if (unit.SeenBy(reader)) continue;
        const bool shared = std::any_of(named.begin(), named.end(), [&](const sUnitAsSeen& other) {
            return other.name == unit.name && other.SeenBy(reader);
        });
        story = unit.StoryFor(reader, std::move(story), !shared);
    }
    return story;
}

sCombatResult sCombatResult::AsSeenBy(int reader) const {
    sCombatResult seen = *this;
    for (std::wstring* text : {&seen.attackerText, &seen.defenderText, &seen.attackerDetails, &seen.defenderDetails})
        *text = StoryFor(reader, std::move(*text));
    return seen;
}
