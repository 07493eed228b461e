// A sea battle ready for its screen: Arland (1, human) on the left against Borvia (2) on the right, the ships
// built by type, every ship ready and visible, and draws that always take the first value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/sea_battle.h"
#include "units/assault_plan.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_types.h"

// Every draw is the low end of its range: a shot at 1 of 100 always hits.
struct sLowDraws : cCombatDraws {
    int Range(int a, int) override { return a; }
};

struct sBattleOnScreen {
    std::unique_ptr<cGame> game;
    std::unique_ptr<cSeaBattle> battle;
    sLowDraws draws;
    cCombatDraws* previousDraws = nullptr;

    // The types of the left side's ships, then the right side's.
    sBattleOnScreen(const std::vector<int>& left, const std::vector<int>& right, bool pbem = false)
        : game(std::make_unique<cGame>(std::make_unique<cRecordingHost>())) {
        previousDraws = SetNavalDraws(&draws);
        game->info.pbem = pbem;
        for (int id : {1, 2}) {
            cCountry country;
            country.id = id;
            country.name = id == 1 ? L"Arland" : L"Borvia";
            country.humanControlled = id == 1;
            game->countries.AppendCopyOf(country);
        }
        battle = std::make_unique<cSeaBattle>(*game);
        int id = 0;
        for (const auto* types : {&left, &right})
            for (int type : *types) {
                auto* ship = new cJednostkaMorska;
                ship->SetType(type);
                ship->id = ++id;
                ship->owner = types == &left ? 1 : 2;
                ship->SetName((types == &left ? L"Arland " : L"Borvia ") + std::to_wstring(id));
                ship->hitPoints = ship->maxHitPoints = 9;
                game->units.navalUnits.push_back(ship);
                (types == &left ? battle->sideA : battle->sideB).push_back(ship);
                ship->ResetBattleFlags();
                ship->seaBattleFlags[2] = 1;
            }
        battle->zoneName = L"Zone";
        battle->Begin();
        battle->turnsLeft = 3;
        battle->sideAToMove = true;
        battle->automatic = pbem;
        battle->sideAHuman = !pbem;
        battle->sideBHuman = false;
        battle->sideAShip = battle->sideA.empty() ? nullptr : battle->sideA.front();
        battle->sideBShip = battle->sideB.empty() ? nullptr : battle->sideB.front();
    }
    ~sBattleOnScreen() {
        battle.reset();
        game.reset();
        SetNavalDraws(previousDraws);
    }
    int Shots() const {
        int shots = 0;
        for (size_t at = battle->battleLog.find(L" fires at "); at != std::wstring::npos;
             at = battle->battleLog.find(L" fires at ", at + 1))
            ++shots;
        return shots;
    }
};
