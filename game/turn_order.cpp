// The chooser of the next country of an impulse.
#include "game/turn_order.h"

#include "countries/country.h"
#include "countries/country_list.h"
#include "kit/console.h"

#include "kit/poison.h"

// One pass over the countries keeps the strongest candidate of each group, and the first group
// with a candidate gives the answer. Nothing here marks a turn as finished, so the same country is
// chosen again until its finishedTurn is set elsewhere.
int TurnOrderGroup(int allianceCode) {
    switch (allianceCode) {
        case 2: case 5: return 0;
        case 1: case 4: return 1;
        case 3: case 6: return 2;
        case 0: return 3;
        default: return -1;
    }
}

cCountry* FindNextCountryToMove(const cCountryList& countries) {
    Log(L"Wyznaczam aktualne panstwo...");
    // An empty list gives null without the end-of-impulse line.
    if (countries.Empty()) return nullptr;
    cCountry* kept[kTurnOrderGroupCount] = {};
    int keptValue[kTurnOrderGroupCount] = {-5, -5, -5, -5};
    for (const auto& country : countries) {
        if (!country->isActive || country->finishedTurn) continue;
        int group = TurnOrderGroup(country->alliance);
        if (group < 0) continue;
        // Strict, so on a tie the country earlier in the list stays.
        if (country->politicalStrength > keptValue[group]) {
            keptValue[group] = country->politicalStrength;
            kept[group] = country.get();
        }
    }
    static constexpr const wchar_t* kLines[kTurnOrderGroupCount] = {
        L"Oś. Aktualne panstwo = %s", L"Alianci. Aktualne panstwo = %s",
        L"Komintern. Aktualne panstwo = %s", L"Neutralni. Aktualne panstwo = %s"};
    // Strength never counts between groups: a neutral at 90 waits while an Axis country at 3 has
    // still to move.
    for (int group = 0; group < kTurnOrderGroupCount; ++group) {
        if (!kept[group]) continue;
        Log(kLines[group], kept[group]->name);
        return kept[group];
    }
    Log(L"--=== KONIEC IMPULSU ===--");
    return nullptr;
}
