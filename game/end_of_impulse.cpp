// The end of the impulse: its steps in order, each after its log line, each change under the game lock
// and no lock across a wait.
#include "game/game.h"

#include <algorithm>

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/area_control.h"
#include "game/country_units.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotWarEconomyGrowth = 1021;         // row 115, value 4: other orientations
constexpr int kSlotWarEconomyGrowthRegime = 1022;   // row 115, value 5: orientations 1 and 2
constexpr int kSlotSocialUnrestDecrease = 1023;     // row 115, value 6
constexpr int kSlotWarEconomyGrowthAbove = 1024;    // row 115, value 7: at 100 or above
constexpr int kSlotHarbourMaximumStrength = 1130;   // row 135, value 3
constexpr int kSlotTrenchMaximum = 1139;            // row 143
constexpr int kFrozenForGood = 10000;

// Spotted levels 1, 3 and 5 last one impulse; 2, 4 and 6 stay.
void ForgetShortSighting(cUnit& unit) {
    if (unit.spottedLevel == 1 || unit.spottedLevel == 3 || unit.spottedLevel == 5) unit.spottedLevel = 0;
}

}  // namespace

int cGame::EndImpulse(int full) {
    const bool isFull = full != 0;
    Log(L"Zaczynam wykonywanie konca impulsu");
    host_->PostInfoMessage(gStringBase.LookupText("end_of_turn"));

    if (info.date.month != harbourMonthSeen) {
        Log(L"Zmniejszam liczniki zycia mulberry");
        GameLockGuard lock(__FILE__, __LINE__);
        harbourMonthSeen = info.date.month;
        std::vector<cJednostkaLadowa*> worn;
        for (cJednostkaLadowa* unit : units.landUnits)
            if (auto* harbour = dynamic_cast<cMulberry*>(unit); harbour && --harbour->remainingMonths <= 0)
                worn.push_back(unit);
        // Killed after the pass: a kill changes the list.
        for (cJednostkaLadowa* unit : worn) unit->Kill();
    }

    Log(L"Losuje pogode");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        if (map) map->RollWeather(info.date.month - 1);
    }

    Log(L"Modyfikuje jednostkam bonusy z okopania");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostkaLadowa* unit : units.landUnits) {
            const int start = unit->GetStartingActionPoints();
            const bool dugIn = (start == 0 && !unit->singleStep) || (start > 0 && unit->GetActionPoints() == start);
            if (dugIn) ++unit->trenchBonus;
            else if (unit->column != unit->lastColumn || unit->row != unit->lastRow) unit->trenchBonus = 0;
            unit->lastColumn = unit->column;
            unit->lastRow = unit->row;
            unit->trenchBonus = std::min(unit->trenchBonus, unit->OwnerConstants().Int(kSlotTrenchMaximum));
        }
    }

    Log(L"DowĂłdcy w drodze do sztabu docieraja do nich");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (sCommander* commander : units.commanders)
            if (commander->state == kCommanderTravelling) commander->state = kCommanderFree;
    }

    Log(L"Zaznaczam kazdemu panstwu rozne pierdoly");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (auto& country : countries) {
            if (!country->isActive) continue;
            country->finishedTurn = false;
            country->DoneDelayWarEntry = false;
            country->DoneHasteWarEntry = false;
            country->DoneTurnInOrientation = false;
            country->DoneExertPressureAxis = false;
            country->DoneExertPressureAllied = false;
            country->DoneExertPressureComintern = false;
        }
    }

    Log(L"Odbudowuje zniszczenia produkcji");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cCity* city : cities)
            if (city->productionDamage > 0) {
                --city->productionDamage;
                city->productionPoints += 1.0f;
            }
    }

    Log(L"Odbudowuje zniszczenia z portow");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (sWezelGrafuMorz& node : seaGraph.Nodes())
            if (node.IsPort() && node.portSize < node.maxPortSize) ++node.portSize;
        for (sWezelGrafuMorz& node : seaGraph.Nodes()) ApplyBestCommander(node, -1);
    }

    Log(L"Zeruje efektywnosci z eventu dla jedn ladowych");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostkaLadowa* unit : units.landUnits) unit->eventsEffect = 0;
    }

    if (isFull) {
        CheckForSurrenders();
        CheckForSieges();
        CalculateProduction();
        CalculateUnitsUpkeepCosts();
        CalculateResearch();
        if (!info.pbem) CheckEvents();
        CheckForGameOver();
        if (gameOver.load()) return 0;
    }

    // The convoy records are cleared inside the pass.
    RunSupplyPass();
    if (map) AbsorbUnsuppliedHexes(*map, cities);

    if (isFull) {
        Log(L"Rozgrywam dodatkowe");
        host_->PostInfoMessage(gStringBase.LookupText("statusbar_hint_convoys_results"));
        ShowConvoyResults();
    }

    Log(L"Refreshuje wspolczynniki dla jednostek ladowych");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostkaLadowa* unit : units.landUnits) {
            if (auto* harbour = dynamic_cast<cMulberry*>(unit)) {
                const int maximum = unit->OwnerConstants().Int(kSlotHarbourMaximumStrength);
                if (harbour->CurrentStrength() > static_cast<float>(maximum)) harbour->SetStrengthPercent(maximum);
            }
            if (unit->freezeTime < kFrozenForGood) unit->freezeTime = std::max(0, unit->freezeTime - 1);
            unit->shoreBombardmentEffect = 0.0f;
            unit->RefillActionPoints();
            unit->PickSupportUnit();
            unit->RecomputeEffectiveness();
            unit->attacked = false;
            unit->wasAttacked = false;
            unit->newEnemySpotted = false;
            ForgetShortSighting(*unit);
        }
    }

    Log(L"Refreshuje wspolczynniki dla jednostek lotniczych");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostkaLotnicza* unit : units.airUnits) {
            unit->RefillActionPoints();
            unit->PickSupportUnit();
            unit->RecomputeEffectiveness();
            unit->attacked = false;
            unit->wasAttacked = false;
            unit->newEnemySpotted = false;
            unit->airReconDone = false;
            ForgetShortSighting(*unit);
        }
    }

    Log(L"Refreshuje wspolczynniki dla jednostek morskich");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostkaMorska* ship : units.navalUnits) {
            ship->shoreBombardmentDone = false;
            ship->airstrikeDone = false;
            ship->reconDone = false;
            ship->canBeRepaired = true;
            if (ship->fleet && seaGraph.IsValidId(ship->fleet->node) && seaGraph.Node(ship->fleet->node).IsPort())
                ship->lastTurnInPort = info.turn + 1;
        }
    }

    Log(L"Refreshuje wspolczynniki dla flot");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cFleet* fleet : fleets) fleet->moved = false;
    }

    if (isFull) {
        Log(L"Zmniejszam czas produkcji...");
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostka* unit : units.landAirPool)
            if (unit->availableIn > 0) --unit->availableIn;
        for (cJednostkaMorska* ship : units.navalPool)
            if (ship->availableIn > 0) --ship->availableIn;
    }

    Log(L"Czyszcze listy odkrytych jednostek");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (auto& country : countries) country->discoveredUnits.clear();
    }

    Log(L"Odswiezam rozne wspolczynniki dla wszystkich krajow");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const bool monthStart = (info.turn - 1) % constants.ImpulsesInMonth(info.date.month) == 0;
        for (auto& country : countries) {
            if (!country->isActive) continue;
            cCountry& c = *country;
            c.ChangeSocialUnrest(-c.constants.Float(kSlotSocialUnrestDecrease));
            c.strategicMovementPoints = c.strategicMovementMax;
            c.amphibiousInvasionMax = c.amphibiousInvasionPoints;
            AddAmphibiousShipCapacity(c, *this);
            if (!isFull || !monthStart || !c.IsAtAnyWar(relations)) continue;
            if (c.warEconomy < 100.0f) {
                const bool regime = c.orientation == kNationalistRegime || c.orientation == kCommunistRegime;
                c.warEconomy += c.constants.Float(regime ? kSlotWarEconomyGrowthRegime : kSlotWarEconomyGrowth);
                c.warEconomy = std::min(c.warEconomy, 100.0f);
            } else {
                c.warEconomy += c.constants.Float(kSlotWarEconomyGrowthAbove);
            }
        }
    }

    if (isFull) {
        Log(L"Rozgrywam bitwy morskie");
        host_->PostInfoMessage(gStringBase.LookupText("statusbar_hint_determining_sea_battles"));
        SetState(kGameSeaBattles);
        StartSeaBattleGeneration();
    }

    {
        GameLockGuard lock(__FILE__, __LINE__);
        --info.impulsesLeft;
        ++info.turn;
    }
    Log(L"Zmieniam date");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        info.date.Advance(constants);
    }
    Log(L"Koniec impulsu wykonany");
    return 0;
}
