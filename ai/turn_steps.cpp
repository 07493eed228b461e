// The computer player's turn: the tables of its steps and the driver that walks them.
#include "ai/turn_steps.h"

#include <set>

#include "ai/ai_invariants.h"
#include "ai/country_ai.h"
#include "countries/country.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"

#include "kit/poison.h"

namespace {

using AI = cCountryAI;

// clang-format off
constexpr sTurnStep kCommon[] = {
    {"ResetCityAttackFlags", nullptr, [](AI& ai) { ai.ResetCityAttackFlags(); }, nullptr, false},
    {"ConductDiplomacy", nullptr, [](AI& ai) { ai.ConductDiplomacy(); }, nullptr, false},
};

constexpr sTurnStep kPeace[] = {
    {"AtPeace", L"[AI]: %s nie ma wojny", nullptr, nullptr, false},
    {"BuildUnitLists", nullptr, [](AI& ai) { ai.BuildUnitLists(); }, nullptr, false},
    {"PurchaseUnits", nullptr, [](AI& ai) { ai.PurchaseUnits(); }, nullptr, false},
    {"DeployLandUnits", nullptr, [](AI& ai) { ai.DeployLandUnits(); }, nullptr, false},
    {"DeployAirUnits", nullptr, [](AI& ai) { ai.DeployAirUnits(); }, nullptr, false},
    {"DeployNewUnits", nullptr, [](AI& ai) { ai.DeployNewUnits(); }, nullptr, false},
    {"BuildUnitLists", nullptr, [](AI& ai) { ai.BuildUnitLists(); }, nullptr, false},
    {"FleetActions", nullptr, [](AI& ai) { ai.FleetActions(); }, nullptr, false},
    {"ConvoyActions", nullptr, [](AI& ai) { ai.ConvoyActions(); }, nullptr, false},
};

constexpr sTurnStep kWar[] = {
    {"AtWar", L"[AI]: %s ma wojne", nullptr, nullptr, false},
    {"BuildUnitLists", nullptr, [](AI& ai) { ai.BuildUnitLists(); }, nullptr, false},
    {"DeclareWars", nullptr, [](AI& ai) { ai.DeclareWars(); }, nullptr, false},
    {"BuildUnitLists", nullptr, [](AI& ai) { ai.BuildUnitLists(); }, nullptr, false},
    {"ComputeNodeStrengths", nullptr, [](AI& ai) { ai.ComputeNodeStrengths(); }, nullptr, false},
    {"UpdateFronts", nullptr, [](AI& ai) { ai.UpdateFronts(); }, nullptr, false},
    {"AssessFronts", nullptr, [](AI& ai) { ai.AssessFronts(); }, nullptr, false},
    {"AssignCommands", nullptr, [](AI& ai) { ai.AssignCommands(); }, nullptr, false},

    {"BuyAirReplacementsHalf", L"[AI]: %ls - Replacements", [](AI& ai) { ai.BuyReplacements(true, 0.5f); }, nullptr, false},
    {"BuyLandReplacementsHalf", nullptr, [](AI& ai) { ai.BuyReplacements(false, 0.5f); }, nullptr, false},
    {"RepairShips", nullptr, [](AI& ai) { ai.RepairShips(); }, nullptr, false},
    {"SavePoorlyDefendedFronts", nullptr, [](AI& ai) { ai.SavePoorlyDefendedFronts(); }, nullptr, false},
    {"PatchWeakFrontNodes", nullptr, [](AI& ai) { ai.PatchWeakFrontNodes(); }, nullptr, false},

    {"RebaseAirUnits", L"[AI]: %ls - Rebasing air units", [](AI& ai) { ai.RebaseAirUnits(); }, nullptr, false},
    {"ApplyScenarioAirRule", nullptr, [](AI& ai) { ai.ApplyScenarioAirRule(); }, nullptr, false},
    {"PurchaseUnits", nullptr, [](AI& ai) { ai.PurchaseUnits(); }, nullptr, false},

    {"DeployLandUnits", L"[AI]: %ls - Deploying new units", [](AI& ai) { ai.DeployLandUnits(); }, nullptr, false},
    {"DeployAirUnits", nullptr, [](AI& ai) { ai.DeployAirUnits(); }, nullptr, false},
    {"DeployNewUnits", nullptr, [](AI& ai) { ai.DeployNewUnits(); }, nullptr, false},

    {"AirFights", L"[AI]: %ls - Air fights", [](AI& ai) { ai.AirFights(); }, nullptr, false},
    {"PlanMultiDirectionAttacks", nullptr, [](AI& ai) { ai.PlanMultiDirectionAttacks(); }, nullptr, false},
    {"PlanOneDirectionAttacks", nullptr, [](AI& ai) { ai.PlanOneDirectionAttacks(); }, nullptr, false},

    {"ComputeNodeStrengths", L"[AI]: %ls - Checking the state of fronts (before operational planning)",
     [](AI& ai) { ai.ComputeNodeStrengths(); }, nullptr, false},
    {"UpdateFronts", nullptr, [](AI& ai) { ai.UpdateFronts(); }, nullptr, false},
    {"AssessFronts", nullptr, [](AI& ai) { ai.AssessFronts(); }, nullptr, false},
    {"BuildLineOfDefence", L"[AI]: %ls - Calculating line of defence...", [](AI& ai) { ai.BuildLineOfDefence(); },
     [](AI& ai) { return ai.HasThreatenedFront(); }, true},

    {"OperationalPlanning", L"[AI]: %ls - Operational planning...", nullptr, nullptr, false},
    {"AssignUnitCases", L"bu 1", [](AI& ai) { ai.AssignUnitCases(); }, nullptr, false},
    {"BuildUpInvasionForces", L"bu 2", [](AI& ai) { ai.BuildUpInvasionForces(); }, nullptr, false},
    {"AirStrikesOnLand", L"bu 3", [](AI& ai) { ai.AirStrikesOnLand(); }, nullptr, false},
    {"AirStrikesAtSea", L"bu 4", [](AI& ai) { ai.AirStrikesAtSea(); }, nullptr, false},
    {"PlanSeaInvasion", L"bu 5", [](AI& ai) { ai.PlanSeaInvasion(); }, nullptr, false},
    {"OperationalPlanningDone", L"bu 6", nullptr, nullptr, false},

    {"ExecuteOperationalMoves", L"[AI]: %ls - Executing operational moves...",
     [](AI& ai) { ai.ExecuteOperationalMoves(); }, nullptr, false},
    {"TransportUnitsToFronts", L"[AI]: %ls - Planning sea transport of units to front...",
     [](AI& ai) { ai.TransportUnitsToFronts(); },
     [](AI& ai) { return ai.country && ai.country->aiData.transportsUnitsToFrontsBySea; }, false},
    {"StrategicBombing", L"Strategic bombardments", [](AI& ai) { ai.StrategicBombing(); }, nullptr, false},
    {"ParatroopActions", L"Paratroops actions", [](AI& ai) { ai.ParatroopActions(); }, nullptr, false},
    {"FleetActions", L"Fleets actions", [](AI& ai) { ai.FleetActions(); }, nullptr, false},
    {"ExecuteOperationalMovesAfterFleets", nullptr, [](AI& ai) { ai.ExecuteOperationalMoves(); },
     [](AI& ai) { return ai.RerunAfterFleets(); }, false},
    {"ConvoyActions", L"Convoys actions", [](AI& ai) { ai.ConvoyActions(); }, nullptr, false},
    {"BuyAirReplacementsFull", L"Units reinforce", [](AI& ai) { ai.BuyReplacements(true, 0.98f); }, nullptr, false},
    {"BuyLandReplacementsFull", nullptr, [](AI& ai) { ai.BuyReplacements(false, 0.98f); }, nullptr, false},
};
// clang-format on

}  // namespace

std::span<const sTurnStep> CommonTurnSteps() { return kCommon; }
std::span<const sTurnStep> PeaceTurnSteps() { return kPeace; }
std::span<const sTurnStep> WarTurnSteps() { return kWar; }

std::vector<std::string> StepNames(std::span<const sTurnStep> steps) {
    std::vector<std::string> names;
    for (const sTurnStep& step : steps)
        if (step.run) names.emplace_back(step.name);
    return names;
}

// The driver walks the tables; a friend of the record, so that the tables stay plain data.
struct sTurnDriver {
    cCountryAI& ai;
    std::wstring name;

    void Run(std::span<const sTurnStep> steps) {
        for (const sTurnStep& step : steps) {
            // The cancellation point between two steps: a stop ends the turn here.
            ThrowIfStopRequested();
            const bool runs = step.run && (!step.when || step.when(ai));
            if (step.line && (runs || !step.lineOnlyWhenRun)) {
                if (std::wstring_view(step.line).find(L'%') != std::wstring_view::npos)
                    Log(step.line, name);
                else
                    Log(step.line);
            }
            // A step that only marks a stage of the turn changes nothing: the check after it would find what the
            // last one found. One whose condition was asked is checked (asking may have given orders).
            if (!step.run) continue;
            if (runs) step.run(ai);
            Check(step.name);
        }
    }

    void Check(const char* step) {
        if (!ai.checkAfterEachStep) return;
        std::vector<sInvariantBreak> broken;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            broken = CheckAiInvariants(AiGame(), ai);
            // A step that leaves the game where a save of it would not load again is caught in that step, by the
            // check that counts each contradiction once, whichever step or thread made it.
            if (AiGame().afterStepCheck) AiGame().afterStepCheck(Format(L"step %S of %s", step, name));
        }
        // Each broken invariant is said once, after the step that broke it, however long it stays broken.
        std::set<std::wstring> standing;
        for (const sInvariantBreak& b : broken) {
            const std::wstring rule = Format(L"%S: %s", b.rule, b.detail);
            standing.insert(rule);
            if (ai.standingBreaks.contains(rule)) continue;
            const std::wstring line = Format(L"invariant '%S' broken after step %S: %s", b.rule, step, b.detail);
            Log(L"ERROR: %s", line);
            ++ai.brokenInvariants;
            ai.invariantBreaks.push_back(line);
        }
        ai.standingBreaks = std::move(standing);
    }
};

void cCountryAI::RunTurn() {
    cGame& game = AiGame();
    country = game.controller.GetCurrentCountry();
    if (!country) {
        Log(L"ERROR: the computer player's turn has no current country");
        return;
    }
    turnCounts = {};
    // Units other countries killed since this record's last turn would still be listed: the lists start
    // empty and every step that needs them builds them.
    ForgetUnits();
    WatchGarrisonsAtStart();
    sTurnDriver driver{*this, country->name};
    // The key's text is data: the checked formatter gives it the name, or shows it as it stands.
    const std::wstring greeting = Format(gStringBase.LookupText(kNewTurnKey), country->name);
    game.Host().PostInfoMessage(greeting);
    Log(L"%s", greeting);
    driver.Check("NewTurn");
    driver.Run(CommonTurnSteps());
    driver.Run(IsAtAnyWar(game, country->id) ? WarTurnSteps() : PeaceTurnSteps());
    WatchGarrisonsAtEnd();
    Log(kEndOfTurnLine);
}
