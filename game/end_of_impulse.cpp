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
#include "kit/stored_ranges.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Carries out the end of an impulse as a table of steps that cGame::EndImpulse walks from top to
// bottom. Each step gets the game and whether the impulse is full; full-only steps are passed over
// in a short one, and an answer of false stops the walk. The steps hand nothing to each other
// directly: they meet in the game's own state, so a step's place in the table decides what it
// finds there. NextImpulse stands last, so the steps before it still work with the turn and month
// of the impulse that is ending.
constexpr int kSlotWarEconomyGrowth = 1021;         // row 115, value 4: other orientations
constexpr int kSlotWarEconomyGrowthRegime = 1022;   // row 115, value 5: orientations 1 and 2
constexpr int kSlotSocialUnrestDecrease = 1023;     // row 115, value 6
constexpr int kSlotWarEconomyGrowthAbove = 1024;    // row 115, value 7: at 100 or above
constexpr int kSlotHarbourMaximumStrength = 1130;   // row 135, value 3
constexpr int kSlotTrenchMaximum = 1139;            // row 143
// RefreshLandUnits counts down a freezeTime below this and leaves the rest alone: 9999 becomes
// 9998, 10000 stays 10000.
constexpr int kFrozenForGood = 10000;

// Spotted levels 1, 3 and 5 last one impulse; 2, 4 and 6 stay.
void ForgetShortSighting(cUnit& unit) {
    if (unit.spottedLevel == 1 || unit.spottedLevel == 3 || unit.spottedLevel == 5) unit.spottedLevel = 0;
}

// What every land and air unit gets back at the end of an impulse: its points, its commander, its
// effectiveness, and a clean slate of this impulse's fights and sightings.
void RefreshForNextImpulse(cJednostka& unit) {
    // The refill wipes out the difference between current and starting points by which DigIn tells
    // who stood still, so this must come after DigIn in the table.
    unit.RefillActionPoints();
    unit.PickSupportUnit();
    unit.RecomputeEffectiveness();
    unit.attacked = false;
    unit.wasAttacked = false;
    unit.newEnemySpotted = false;
    ForgetShortSighting(unit);
}

}  // namespace

namespace {

// One step of the end of the impulse. A step marked full runs only at the end of a full impulse; a step
// that answers false ends the impulse's end there (the game is over).
struct sImpulseStep {
    // Handed to afterStepCheck after the step has run; the step's own log line is a separate text.
    const char* name;
    bool fullOnly;
    // A plain function pointer, so the table can hold both the named steps and lambdas without
    // captures. RefreshCountries is the one step that looks at `full`.
    bool (*run)(cGame& game, bool full);
};

// Acts at the first impulse end that finds a new month, and harbourMonthSeen holds the month it
// last acted in. With 5 remembered and the date in month 6, each harbour loses one month and 6 is
// remembered; further ends in month 6 return before the log line. A harbour that goes from 1 to 0
// is killed.
bool WearHarbours(cGame& game, bool) {
    if (game.info.date.month == game.harbourMonthSeen) return true;
    Log(L"Zmniejszam liczniki zycia mulberry");
    GameLockGuard lock(__FILE__, __LINE__);
    game.harbourMonthSeen = game.info.date.month;
    std::vector<cJednostkaLadowa*> worn;
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (auto* harbour = dynamic_cast<cMulberry*>(unit); harbour && --harbour->remainingMonths <= 0)
            worn.push_back(unit);
    // Killed after the pass: a kill changes the list.
    for (cJednostkaLadowa* unit : worn) unit->Kill();
    return true;
}

bool RollWeather(cGame& game, bool) {
    Log(L"Losuje pogode");
    GameLockGuard lock(__FILE__, __LINE__);
    // The map gets the month less one: month 1 goes in as 0. The date has not advanced yet, so the
    // roll uses the ending impulse's month even when the next impulse opens a new one.
    if (game.map) game.map->RollWeather(game.info.date.month - 1);
    return true;
}

// Raises, keeps or clears each land unit's trench bonus. A unit with 6 starting points and 6 left
// gains one; with 4 left on the same hex it keeps what it had; with 4 left on another hex it drops
// to 0.
bool DigIn(cGame& game, bool) {
    Log(L"Modyfikuje jednostkam bonusy z okopania");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostkaLadowa* unit : game.units.landUnits) {
        const int start = unit->GetStartingActionPoints();
        // A unit with no starting points has no points to compare, so it counts as dug in unless
        // it is singleStep.
        const bool dugIn = (start == 0 && !unit->singleStep) || (start > 0 && unit->GetActionPoints() == start);
        if (dugIn) ++unit->trenchBonus;
        else if (unit->column != unit->lastColumn || unit->row != unit->lastRow) unit->trenchBonus = 0;
        // Remembered at each impulse's end, so the next comparison is with where the unit stood
        // one impulse earlier.
        unit->lastColumn = unit->column;
        unit->lastRow = unit->row;
        // Capped after the change with the owner's own limit: at a limit of 3, a bonus of 3 goes
        // to 4 and back to 3. A bonus already above the limit is cut down too.
        unit->trenchBonus = std::min(unit->trenchBonus, unit->OwnerConstants().Int(kSlotTrenchMaximum));
    }
    return true;
}

bool CommandersArrive(cGame& game, bool) {
    Log(L"Dowódcy w drodze do sztabu docieraja do nich");
    GameLockGuard lock(__FILE__, __LINE__);
    for (sCommander* commander : game.units.commanders)
        if (commander->state == kCommanderTravelling) commander->state = kCommanderFree;
    return true;
}

bool ResetCountryFlags(cGame& game, bool) {
    Log(L"Zaznaczam kazdemu panstwu rozne pierdoly");
    GameLockGuard lock(__FILE__, __LINE__);
    for (auto& country : game.countries) {
        if (!country->isActive) continue;
        // cGame::StartGame takes a game without a current country, in which all active countries
        // have finished, for one whose impulse is still to be ended. Clearing the mark here opens
        // the next impulse. Inactive countries keep theirs, since StartGame passes over them.
        country->finishedTurn = false;
        country->DoneDelayWarEntry = false;
        country->DoneHasteWarEntry = false;
        country->DoneTurnInOrientation = false;
        country->DoneExertPressureAxis = false;
        country->DoneExertPressureAllied = false;
        country->DoneExertPressureComintern = false;
    }
    return true;
}

bool RepairProduction(cGame& game, bool) {
    Log(L"Odbudowuje zniszczenia produkcji");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cCity* city : game.cities)
        if (city->productionDamage > 0) {
            // Damage goes down by one as production goes up by one, so the two must change
            // together. A city with 3 damage has its points back after three impulse ends.
            --city->productionDamage;
            city->productionPoints += 1.0f;
        }
    return true;
}

// A damaged port regains one size per impulse end until it reaches maxPortSize: a port at 2 of 5
// needs three.
bool RepairPorts(cGame& game, bool) {
    Log(L"Odbudowuje zniszczenia z portow");
    GameLockGuard lock(__FILE__, __LINE__);
    for (sWezelGrafuMorz& node : game.seaGraph.Nodes())
        if (node.IsPort() && node.portSize < node.maxPortSize) ++node.portSize;
    for (sWezelGrafuMorz& node : game.seaGraph.Nodes()) ApplyBestCommander(node, -1);
    return true;
}

// Stands before CheckEvents in the table, so an effect that an event sets there lasts through the
// next impulse instead of being wiped in the same pass.
bool ClearEventEffects(cGame& game, bool) {
    Log(L"Zeruje efektywnosci z eventu dla jedn ladowych");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostkaLadowa* unit : game.units.landUnits) unit->eventsEffect = 0;
    return true;
}

bool CheckEvents(cGame& game, bool) {
    // In an e-mail game this step does nothing, and the walk goes on.
    if (!game.info.pbem) game.CheckEvents();
    return true;
}

// The one step that can answer false. The supply pass, the refreshes, the sea battles and
// NextImpulse are then not run, so turn and date stay at the impulse in which the game ended.
bool CheckForGameOver(cGame& game, bool) {
    game.CheckForGameOver();
    return !game.gameOver.load();
}

bool AbsorbCutOffHexes(cGame& game, bool) {
    if (game.map) AbsorbUnsuppliedHexes(*game.map, game.cities);
    return true;
}

// Takes no game lock, because ShowConvoyResults may put up boxes that wait for a player.
bool ConvoyResults(cGame& game, bool) {
    Log(L"Rozgrywam dodatkowe");
    game.Host().PostInfoMessage(gStringBase.LookupText("statusbar_hint_convoys_results"));
    game.ShowConvoyResults();
    return true;
}

bool RefreshLandUnits(cGame& game, bool) {
    Log(L"Refreshuje wspolczynniki dla jednostek ladowych");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostkaLadowa* unit : game.units.landUnits) {
        if (auto* harbour = dynamic_cast<cMulberry*>(unit)) {
            const int maximum = unit->OwnerConstants().Int(kSlotHarbourMaximumStrength);
            // Strength is only brought down to the owner's maximum here, not raised: with a
            // maximum of 80, 100 becomes 80 and 60 stays 60.
            if (harbour->CurrentStrength() > static_cast<float>(maximum)) harbour->SetStrengthPercent(maximum);
        }
        // Counts down to 0 and stops there; a unit frozen for good is passed over.
        if (unit->freezeTime < kFrozenForGood) unit->freezeTime = std::max(0, unit->freezeTime - 1);
        unit->shoreBombardmentEffect = 0.0f;
        RefreshForNextImpulse(*unit);
    }
    return true;
}

bool RefreshAirUnits(cGame& game, bool) {
    Log(L"Refreshuje wspolczynniki dla jednostek lotniczych");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostkaLotnicza* unit : game.units.airUnits) {
        unit->airReconDone = false;
        RefreshForNextImpulse(*unit);
    }
    return true;
}

bool RefreshShips(cGame& game, bool) {
    Log(L"Refreshuje wspolczynniki dla jednostek morskich");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostkaMorska* ship : game.units.navalUnits) {
        ship->shoreBombardmentDone = false;
        ship->airstrikeDone = false;
        ship->reconDone = false;
        ship->canBeRepaired = true;
        // The fleet pointer and the node id are checked before the node is looked up, as a ship
        // may have no fleet or its fleet no valid node. NextImpulse has yet to raise the turn, so
        // turn + 1 is the coming impulse: at the end of turn 12 a ship in port gets 13.
        if (ship->fleet && game.seaGraph.IsValidId(ship->fleet->node) && game.seaGraph.Node(ship->fleet->node).IsPort())
            ship->lastTurnInPort = game.info.turn + 1;
    }
    return true;
}

bool RefreshFleets(cGame& game, bool) {
    Log(L"Refreshuje wspolczynniki dla flot");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cFleet* fleet : game.fleets) fleet->moved = fleet->formedByLoading = false;
    return true;
}

// Runs at full impulse ends alone, so a short impulse brings no unit closer. 0 means no waiting is
// left, and it is not taken below that.
bool CountDownProduction(cGame& game, bool) {
    Log(L"Zmniejszam czas produkcji...");
    GameLockGuard lock(__FILE__, __LINE__);
    for (cJednostka* unit : game.units.landAirPool)
        if (unit->availableIn > 0) --unit->availableIn;
    for (cJednostkaMorska* ship : game.units.navalPool)
        if (ship->availableIn > 0) --ship->availableIn;
    return true;
}

bool ClearDiscoveredUnits(cGame& game, bool) {
    Log(L"Czyszcze listy odkrytych jednostek");
    GameLockGuard lock(__FILE__, __LINE__);
    for (auto& country : game.countries) country->discoveredUnits.clear();
    return true;
}

bool RefreshCountries(cGame& game, bool full) {
    Log(L"Odswiezam rozne wspolczynniki dla wszystkich krajow");
    GameLockGuard lock(__FILE__, __LINE__);
    // True on the first turn of each month's run: with 4 impulses a month, on turns 1, 5 and 9.
    // The count must not be 0, as it is the divisor.
    const bool monthStart = (game.info.turn - 1) % game.constants.ImpulsesInMonth(game.info.date.month) == 0;
    for (auto& country : game.countries) {
        if (!country->isActive) continue;
        cCountry& c = *country;
        c.ChangeSocialUnrest(-c.constants.Float(kSlotSocialUnrestDecrease));
        c.strategicMovementPoints = c.strategicMovementMax;
        // Set back to the base figure before the ships' capacity goes on top; otherwise that share
        // would pile up from impulse to impulse.
        c.amphibiousInvasionMax = c.amphibiousInvasionPoints;
        AddAmphibiousShipCapacity(c, game);
        // What follows is monthly growth for countries at war; the lines above are for each active
        // country at each impulse end.
        if (!full || !monthStart || !c.IsAtAnyWar(game.relations)) continue;
        if (c.warEconomy < 100.0f) {
            const bool regime = c.orientation == kNationalistRegime || c.orientation == kCommunistRegime;
            c.warEconomy += c.constants.Float(regime ? kSlotWarEconomyGrowthRegime : kSlotWarEconomyGrowth);
            // Growth below 100 stops at exactly 100: 98 with a growth of 5 gives 100, not 103. The
            // next monthly growth then takes the other branch, with its own rate.
            c.warEconomy = std::min(c.warEconomy, 100.0f);
        } else {
            // Added and capped as a double, before the cast back to float, so the cap is applied
            // to the full sum.
            const double grown = static_cast<double>(c.warEconomy) + c.constants.Float(kSlotWarEconomyGrowthAbove);
            c.warEconomy = static_cast<float>(std::min(grown, kMaxReal));
        }
    }
    return true;
}

bool SeaBattles(cGame& game, bool) {
    Log(L"Rozgrywam bitwy morskie");
    game.Host().PostInfoMessage(gStringBase.LookupText("statusbar_hint_determining_sea_battles"));
    // Must come before the battles start: the generator sets the state back when they are over,
    // and setting it afterwards would leave the game in the sea battle state.
    game.SetState(kGameSeaBattles);
    game.StartSeaBattleGeneration();
    return true;
}

bool NextImpulse(cGame& game, bool) {
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // CheckForGameOver has already run and saw the count before this decrease. With 1 left it
        // lets the game go on, the count drops to 0 here, and the next full impulse end finds that
        // time has run out.
        --game.info.impulsesLeft;
        ++game.info.turn;
    }
    Log(L"Zmieniam date");
    GameLockGuard lock(__FILE__, __LINE__);
    game.info.date.Advance(game.constants);
    return true;
}

// clang-format off
constexpr sImpulseStep kImpulseSteps[] = {
    {"WearHarbours", false, WearHarbours},
    {"RollWeather", false, RollWeather},
    {"DigIn", false, DigIn},
    {"CommandersArrive", false, CommandersArrive},
    {"ResetCountryFlags", false, ResetCountryFlags},
    {"RepairProduction", false, RepairProduction},
    {"RepairPorts", false, RepairPorts},
    {"ClearEventEffects", false, ClearEventEffects},
    {"CheckForSurrenders", true, [](cGame& game, bool) { game.CheckForSurrenders(); return true; }},
    {"CheckForSieges", true, [](cGame& game, bool) { game.CheckForSieges(); return true; }},
    {"CalculateProduction", true, [](cGame& game, bool) { game.CalculateProduction(); return true; }},
    {"CalculateUnitsUpkeepCosts", true, [](cGame& game, bool) { game.CalculateUnitsUpkeepCosts(); return true; }},
    {"CalculateResearch", true, [](cGame& game, bool) { game.CalculateResearch(); return true; }},
    {"CheckEvents", true, CheckEvents},
    {"CheckForGameOver", true, CheckForGameOver},
    // The convoy records are cleared inside the pass.
    {"RunSupplyPass", false, [](cGame& game, bool) { game.RunSupplyPass(); return true; }},
    {"AbsorbUnsuppliedHexes", false, AbsorbCutOffHexes},
    {"ConvoyResults", true, ConvoyResults},
    {"RefreshLandUnits", false, RefreshLandUnits},
    {"RefreshAirUnits", false, RefreshAirUnits},
    {"RefreshShips", false, RefreshShips},
    {"RefreshFleets", false, RefreshFleets},
    {"CountDownProduction", true, CountDownProduction},
    {"ClearDiscoveredUnits", false, ClearDiscoveredUnits},
    {"RefreshCountries", false, RefreshCountries},
    {"SeaBattles", true, SeaBattles},
    {"NextImpulse", false, NextImpulse},
};
// clang-format on

}  // namespace

// Answers 0 both when the walk completes and when it is cut short, so a caller learns of the
// game's end from gameOver, not from the result. Any value of `full` but 0 means a full impulse.
int cGame::EndImpulse(int full) {
    // The impulse's log lines reach the file when it ends, however it ends.
    struct sFlushLog {
        ~sFlushLog() { gConsole.Flush(); }
    } flushLog;
    const bool isFull = full != 0;
    Log(L"Zaczynam wykonywanie konca impulsu");
    host_->PostInfoMessage(gStringBase.LookupText("end_of_turn"));
    for (const sImpulseStep& step : kImpulseSteps) {
        if (step.fullOnly && !isFull) continue;
        const bool goesOn = step.run(*this, isFull);
        // Also called after a step that stops the walk, since the stop is acted on below.
        if (afterStepCheck) {
            // The check reads the whole game, which the main thread may be drawing or changing.
            GameLockGuard lock(__FILE__, __LINE__);
            afterStepCheck(DecodeUtf8(step.name));
        }
        // The closing log line is then missing, which tells a stopped walk from a completed one in
        // the log.
        if (!goesOn) return 0;
    }
    Log(L"Koniec impulsu wykonany");
    return 0;
}
