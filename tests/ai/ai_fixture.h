// A small game for the computer player's tests: four countries, the map of the game tests, and the record.
#pragma once

#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "ai/country_ai.h"
#include "countries/country_types.h"
#include "kit/console.h"

// Countries: 1 Arland (Allies leader, the one that plays), 2 Borvia (Axis leader), 3 the placeholder
// (neutral), 4 Corland (Allies member). Arland and Borvia are at war only when `war` is set.
struct sAiGame : sCodeGame {
    // The game holds the record, as a loaded game holds its computer players, so that it hears of every
    // unit that leaves.
    cCountryAI& ai;

    explicit sAiGame(bool war = false, std::unique_ptr<cRecordingHost> recorder = std::make_unique<cRecordingHost>())
        : sCodeGame(std::move(recorder)), ai(HeldRecord(*game)) {
        cCountry ally;
        ally.id = 4;
        ally.name = L"Corland";
        ally.isActive = true;
        ally.alliance = kAlliesMember;
        ally.politicalStrength = 4;
        game->countries.AppendCopyOf(ally);
        game->relations.Reset(4);
        if (war) SetWar(1, 2);
        Play(1);
    }
    void SetWar(int a, int b) {
        game->relations.SetWar(a, b, true);
        game->relations.SetWar(b, a, true);
    }
    static cCountryAI& HeldRecord(cGame& game) {
        game.computerPlayers.push_back(std::make_unique<cCountryAI>());
        return static_cast<cCountryAI&>(*game.computerPlayers.back());
    }
    void Play(int countryId) { game->controller.SetCurrentCountry(game->CountryById(countryId), game->countries); }
};

// The lines of a captured log that the turn writes, without the lock traces and the pending steps' entries.
inline std::vector<std::wstring> TurnLines(const CapturedLog& log) {
    std::vector<std::wstring> lines;
    for (const std::wstring& line : log.Lines()) {
        if (line.starts_with(L"AC:") || line.starts_with(L"RC:") || line.starts_with(L"S: ")) continue;
        if (line.starts_with(L"AI step ") && line.ends_with(L" pending")) continue;
        lines.push_back(line);
    }
    return lines;
}
