// The record of one combat.
#include "units/combat_result.h"

#include <algorithm>

#include "framework/string_texts.h"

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
    // Two units of one name, type and country seen by different countries are two: one may be hidden.
    const bool kept = std::any_of(named.begin(), named.end(), [&](const sUnitAsSeen& other) {
        return other.name == unit.name && other.country == unit.country && other.type == unit.type &&
               other.seenBy == unit.seenBy;
    });
    if (!kept) named.push_back(std::move(unit));
}

std::wstring sCombatResult::StoryFor(int reader, std::wstring story) const {
    for (const sUnitAsSeen& unit : named) {
        if (unit.SeenBy(reader)) continue;
        const bool shared = std::any_of(named.begin(), named.end(), [&](const sUnitAsSeen& other) {
            return other.name == unit.name && other.SeenBy(reader);
        });
        // The other names the texts hold stay whole: "Tirpitz" is not looked for inside "Graf Tirpitz".
        std::vector<std::wstring> kept;
        for (const sUnitAsSeen& other : named)
            for (const std::wstring* name : {&other.name, &other.fleet, &other.country})
                if (!name->empty() && *name != unit.name) kept.push_back(*name);
        // What an earlier unit's mentions became: "Battleship" is not looked for in "an unseen Battleship".
        for (const sUnitAsSeen& other : named) {
            kept.push_back(FormatKey("report_unit_unseen", other.type, other.country));
            kept.push_back(FormatKey("report_unseen_kind", other.type));
        }
        story = unit.StoryFor(reader, std::move(story), !shared, kept);
    }
    return story;
}

sCombatResult sCombatResult::AsSeenBy(int reader) const {
    sCombatResult seen = *this;
    for (std::wstring* text : {&seen.attackerText, &seen.defenderText, &seen.attackerDetails, &seen.defenderDetails})
        *text = StoryFor(reader, std::move(*text));
    return seen;
}
