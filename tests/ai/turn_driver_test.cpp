// The computer player's turn: its steps in order, their log lines at war and at peace, and its stop.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "ai/ai_invariants.h"
#include "ai/turn_steps.h"
#include "ai_fixture.h"
#include "front_fixture.h"
#include "framework/string_base.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "test_support.h"

namespace {

// The expected greeting is built from the string table with the same key the turn uses, so a
// change of wording does not break the expected lines. The text needs exactly one wide string
// slot, filled here with the country's name.
std::wstring Greeting(const wchar_t* name) { return Format(gStringBase.LookupText(kNewTurnKey), name); }

// The capture opens before the turn and is read before it goes out of scope, so the result holds
// only what this one turn wrote. Set up the game before calling this, or the lines of the setup
// end up in the comparison.
std::vector<std::wstring> PlayTurn(sAiGame& g) {
    CapturedLog log;
    g.ai.RunTurn();
    return TurnLines(log);
}

}  // namespace

// Whole lists are compared, so a step added, dropped or swapped fails here even when it writes no
// log line. No game is needed, since the step tables are read without running them.
TEST(TurnDriver, StepsOfBothBranchesInOrder) {
    EXPECT_EQ(StepNames(CommonTurnSteps()), (std::vector<std::string>{"ResetCityAttackFlags", "ConductDiplomacy"}));
    // The unit lists are built twice: once before buying, and again after the deployment steps so
    // that the fleets start from fresh lists.
    EXPECT_EQ(StepNames(PeaceTurnSteps()),
              (std::vector<std::string>{"BuildUnitLists", "PurchaseUnits", "DeployLandUnits", "DeployAirUnits",
                                        "DeployNewUnits", "BuildUnitLists", "FleetActions", "ConvoyActions"}));
    // The lists are rebuilt right after DeclareWars because they sort units by their owner's
    // relation to the playing country: a new war moves units from the "other" lists to the enemy
    // ones. ComputeNodeStrengths, UpdateFronts and AssessFronts come twice in that order, first
    // ahead of the replacements and purchases, then after the attacks and before AssignUnitCases.
    // Replacements are bought by the Half steps early on and by the Full steps at the very end.
    EXPECT_EQ(StepNames(WarTurnSteps()),
              (std::vector<std::string>{
                  "BuildUnitLists", "DeclareWars", "BuildUnitLists", "ComputeNodeStrengths", "UpdateFronts",
                  "AssessFronts", "AssignCommands", "BuyAirReplacementsHalf", "BuyLandReplacementsHalf", "RepairShips",
                  "SavePoorlyDefendedFronts", "PatchWeakFrontNodes", "RebaseAirUnits", "ApplyScenarioAirRule",
                  "PurchaseUnits", "DeployLandUnits", "DeployAirUnits", "DeployNewUnits", "AirFights",
                  "PlanMultiDirectionAttacks", "PlanOneDirectionAttacks", "ComputeNodeStrengths", "UpdateFronts",
                  "AssessFronts", "BuildLineOfDefence", "AssignUnitCases", "BuildUpInvasionForces", "AirStrikesOnLand",
                  "AirStrikesAtSea", "PlanSeaInvasion", "ExecuteOperationalMoves", "TransportUnitsToFronts",
                  "StrategicBombing", "ParatroopActions", "FleetActions", "ExecuteOperationalMovesAfterFleets",
                  "ConvoyActions", "BuyAirReplacementsFull", "BuyLandReplacementsFull"}));
}

// The line about building the lists comes three times although the peace table has only two
// BuildUnitLists steps: the third is written inside the fleets' step, just ahead of the attack
// drivers.
TEST(TurnDriver, ACountryAtPeaceWritesItsLinesInOrder) {
    sAiGame g;
    // The fleets' step runs the landings (no invasion node is a safe one) and after them the attack drivers.
    EXPECT_EQ(PlayTurn(g), (std::vector<std::wstring>{
                               Greeting(L"Arland"), L"[AI]: Arland nie ma wojny", L"[AI Arland] Wyznaczam listy jednostek",
                               L"[AI Arland] Wyznaczam listy jednostek", L"[AI Arland] Wyznaczam listy jednostek",
                               L"[AI] ATAKI WIELOKIERUNKOWE", L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec",
                               L"[AI] ATAKI JEDNOKIERUNKOWE", L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"[AI]: Ending turn"}));
    // Nothing here sets the country by hand after the fixture is made; the pointer compared is the
    // game's own object, not a copy of it.
    EXPECT_EQ(g.ai.country, g->CountryById(1));
    // The greeting goes to the host as well as to the log. Reading the last call also shows that
    // no later step of a peace turn calls the host.
    EXPECT_EQ(g.host->calls.back(), L"info message: " + Greeting(L"Arland"));
}

// With no units on either side the steps still run and write their lines, so this covers their
// empty paths. The front count of 0 is written three times: by the two UpdateFronts steps and,
// between them, while poorly defended fronts are being saved. The lists are announced four times:
// by the two BuildUnitLists steps, once amid the operational planning and once in the fleets'
// step.
TEST(TurnDriver, ACountryAtWarWithoutUnitsWritesEveryLineInOrder) {
    sAiGame g(true);
    EXPECT_EQ(PlayTurn(g), (std::vector<std::wstring>{
                               Greeting(L"Arland"),
                               L"[AI]: Arland ma wojne",
                               L"[AI Arland] Wyznaczam listy jednostek",
                               L"[AI Arland] Wyznaczam listy jednostek",
                               L"==Lotnicze:",
                               L"Kraj ID = 1 (Arland) zaktualizowal liste frontow do liczby 0",
                               L"[AI]: Arland - Replacements",
                               L"[AI] Arland: Saving poorly defended fronts",
                               L"==Lotnicze:",
                               L"Kraj ID = 1 (Arland) zaktualizowal liste frontow do liczby 0",
                               L"Cannot find other units. Ending saving poorly defended front procedure.",
                               L"[AI]: Arland - Rebasing air units",
                               L"[AI]: Arland - Deploying new units",
                               L"[AI]: Arland - Air fights",
                               L"[AI] ATAKI WIELOKIERUNKOWE",
                               L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec",
                               L"[AI] ATAKI JEDNOKIERUNKOWE",
                               L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"[AI]: Arland - Checking the state of fronts (before operational planning)",
                               L"==Lotnicze:",
                               L"Kraj ID = 1 (Arland) zaktualizowal liste frontow do liczby 0",
                               L"[AI]: Arland - Operational planning...",
                               L"bu 1",
                               L"bu bu 1",
                               L"bu bu 2",
                               L"[AI Arland] Wyznaczam listy jednostek",
                               L"bu bu 3",
                               L"bu bu 4",
                               L"bu bu 5",
                               L"bu bu 6",
                               L"bu bu 7",
                               L"bu 2",
                               L"bu 3",
                               L"bu bu bu koniec",
                               L"bu 4",
                               L"bu bu bu bu 1",
                               L"bu bu bu bu 21",
                               L"bu 5",
                               L"bu 6",
                               L"[AI]: Arland - Executing operational moves...",
                               L"[AI]: Arland - Planning sea transport of units to front...",
                               L"Strategic bombardments",
                               L"Paratroops actions",
                               L"Fleets actions",
                               L"[AI Arland] Wyznaczam listy jednostek",
                               L"[AI] ATAKI WIELOKIERUNKOWE",
                               L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec",
                               L"[AI] ATAKI JEDNOKIERUNKOWE",
                               L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH",
                               L"Convoys actions",
                               L"Units reinforce",
                               L"[AI]: Ending turn",
                           }));
    // The last rebuild happens in the fleets' step, after purchases and deployments, so these
    // checks speak for the end of the turn and not only for its start.
    EXPECT_TRUE(g.ai.ownLandUnits.empty());
    EXPECT_TRUE(g.ai.enemyAirUnits.empty());
}

TEST(TurnDriver, ConditionalStepsKeepOrSkipTheirLines) {
    // The two switches are independent: bySea alone decides the transport, and frontState alone
    // decides the line of defence. The last row turns both on, and the first neither.
    const struct {
        bool bySea;
        int frontState;
        bool transports;  // the sea transport step runs
        bool defence;     // the line of defence is built, with its line
    } cases[] = {{false, 0, false, false}, {true, 0, true, false}, {false, 1, false, true}, {true, 2, true, true}};
    for (const auto& c : cases) {
        sFrontGame g;
        g->CountryById(1)->aiData.transportsUnitsToFrontsBySea = c.bySea;
        // One front, its state made by the strengths: an own city against an enemy city, both held.
        cCity* own = g.AddCity(L"Own", 0, 1, 1);
        cCity* enemy = g.AddCity(L"Enemy", 5, 1, 2);
        // The graph is built from the cities already added, and linking needs their nodes, so the
        // order is cities, graph, link.
        g.BuildGraph();
        g.Link(own, enemy);
        // Indexed by frontState: the own garrison's strength in percent against an enemy at 100.
        // An even match gives state 0, half the strength gives 1, and a fifth gives 2.
        const int ownPercent[] = {100, 50, 20};
        g.Put(1, 0, 1, 1, ownPercent[c.frontState]);
        g.Put(2, 5, 1, 2, 100);
        // A line left from an earlier turn: building the line replaces it (here with none: a single node of the
        // lattice faces the enemy).
        g.ai.defenceLineHexes = {{1, 1}};
        CapturedLog log;
        g.ai.RunTurn();
        // The sea transport's line is written either way.
        EXPECT_TRUE(log.Contains(L"[AI]: Arland - Planning sea transport of units to front...")) << c.bySea;
        EXPECT_EQ(log.Contains(L"Transporting sea units to fronts"), c.transports) << c.bySea;
        EXPECT_EQ(log.Contains(L"[AI]: Arland - Calculating line of defence..."), c.defence) << c.frontState;
        // The planted hex tells whether the step ran. In state 0 it is still there, so the list is
        // not empty; in states 1 and 2 it has been replaced by an empty line.
        EXPECT_EQ(g.ai.defenceLineHexes.empty(), c.defence) << c.frontState;
        // A threatened front is the same condition that calls for the line of defence, so states 1
        // and 2 both count as threatened.
        EXPECT_EQ(g.ai.HasThreatenedFront(), c.defence);
    }
}

TEST(TurnDriver, NoCurrentCountryPlaysNothing) {
    sAiGame g;
    // Clearing the current country makes the turn log an error and return normally, without
    // throwing and without reaching its closing line.
    g->controller.SetCurrentCountry(nullptr, g->countries);
    CapturedLog log;
    g.ai.RunTurn();
    EXPECT_TRUE(log.Contains(L"ERROR: the computer player's turn has no current country"));
    EXPECT_FALSE(log.Contains(L"[AI]: Ending turn"));
}

TEST(TurnDriver, AStopEndsTheTurnAtTheNextStep) {
    sAiGame g(true);
    std::stop_source stop;
    // The stop is requested before the turn begins, so the outcome depends on no timing between
    // threads.
    stop.request_stop();
    CapturedLog log;
    bool stopped = false;
    {
        // RunTurn takes no token; the stop reaches it through this scope, which must therefore be
        // alive during the call. The inner block ends the scope before the checks below.
        cStopScope scope(stop.get_token());
        try {
            // A stop leaves the turn as an exception, so a caller that runs turns under a stop
            // scope has to catch cWorkerStopped.
            g.ai.RunTurn();
        } catch (const cWorkerStopped&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(log.Contains(L"[AI]: Ending turn"));
    // ResetCityAttackFlags is the first of the common steps, so its absence shows that the stop
    // took effect before any of them.
    EXPECT_FALSE(log.Contains(L"AI step ResetCityAttackFlags pending"));
}

TEST(TurnDriver, TheCheckNamesTheStepAndTheRule) {
    sAiGame g(true);
    g.AddLand(1, 0, 0, 1);
    g.AddLand(2, 4, 0, 2);
    // Placing the units writes them into the map's hexes. Without it the map and the units would
    // disagree from the start, and the clean first turn below would fail.
    g->PlaceLandUnits();
    g.ai.checkAfterEachStep = true;
    {
        CapturedLog log;
        g.ai.RunTurn();
        EXPECT_EQ(g.ai.brokenInvariants, 0);
        EXPECT_FALSE(log.Contains(L"ERROR: invariant"));
    }
    // A unit that leaves its hex without the map knowing breaks a rule: it is said once, after the first step that
    // sees it, however many steps it stays broken through.
    g->units.landUnits[0]->column = 1;
    CapturedLog log;
    g.ai.RunTurn();
    // The counter counts breaks and not the steps that see them: the unit stays off its hex
    // through a whole war turn, yet this is 1.
    EXPECT_EQ(g.ai.brokenInvariants, 1);
    // The checks begin after NewTurn, which comes ahead of the common steps, so a break made
    // between turns is reported under that name.
    EXPECT_TRUE(log.Contains(L"ERROR: invariant 'unit on its hex' broken after step NewTurn: "));
    EXPECT_FALSE(log.Contains(L"ERROR: invariant 'unit on its hex' broken after step ResetCityAttackFlags: "));
    // Mended, then broken again: a new break, said again.
    g->units.landUnits[0]->column = 0;
    // This whole turn with the unit back in place lets the checker see the rule hold again. The
    // count then runs 1, still 1 after this turn, and 2 after the next; without the mended turn
    // the last break would count as the old one going on.
    g.ai.RunTurn();
    g->units.landUnits[0]->column = 1;
    g.ai.RunTurn();
    EXPECT_EQ(g.ai.brokenInvariants, 2);
}

TEST(TurnDriver, TheNewTurnTextHasItsEnglishWords) {
    // The language file is read from the source tree, not through the loaded string table, so the
    // test covers the shipped English text itself.
    const std::string source = ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt");
    // The leading newline ties the key to the start of a line, so a longer key that merely ends in
    // the same words does not match. The %ls must come first because the greeting is formatted
    // with a wide string.
    EXPECT_NE(source.find(std::string("\n") + kNewTurnKey + " = %ls "), std::string::npos);
}
