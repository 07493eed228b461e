// brv probe odds and brv probe assault: a land assault planned on a loaded scenario, its odds or its outcome.
#include <optional>
#include <string>

#include "game/game.h"
#include "game/game_host.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "tools/brv/brv_common.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Turns a list of hexes into an assault plan, then either prints the factors behind its odds or
// fights it once and prints the outcome. Both commands go through Probe: ParseRequest fills the
// request from the arguments, BuildPlan looks up the units and fills the plan, and the resolve
// flag picks the branch. The order of the hexes carries meaning, since the first is the defender's
// and BuildPlan relies on it being there. Problems with the text end as usage errors, while a plan
// the rules reject ends as a refused order.
struct sProbeRequest {
    std::vector<sHexCoord> hexes;  // the defender's first, then the attackers'
    std::optional<long long> seed;
};

// "C,R" as a hex; false when it is not two whole numbers.
bool ParseHex(const std::string& text, sHexCoord& hex) {
    int column = 0, row = 0;
    if (!ParseColumnRow(text, column, row)) return false;
    hex = {column, row};
    return true;
}

// <defender C,R> <attacker C,R>... [--seed S]; an empty message when the arguments are good.
std::string ParseRequest(const Arguments& args, bool seedAllowed, sProbeRequest& request) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A second --seed, or one given to odds, fails this test and falls to the hex branch,
        // which reports it as an unexpected argument. The optional is tested for presence, so a
        // seed of 0 counts as given.
        if (arg == "--seed" && seedAllowed && !request.seed) {
            long long seed = 0;
            // The upper bound is the largest 32-bit unsigned value, so the cast in Probe loses
            // nothing.
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], 0, 4294967295LL, seed)) return "--seed needs 0-4294967295";
            request.seed = seed;
            // Steps over the seed's number, which would otherwise be read as a hex and rejected.
            ++i;
        } else {
            sHexCoord hex;
            if (!ParseHex(arg, hex)) return "unexpected argument " + arg;
            request.hexes.push_back(hex);
        }
    }
    if (request.hexes.size() < 2) return "a defender's hex and at least one attacker's hex are needed";
    return {};
}

// Null covers a missing map, a hex outside it, an empty hex and a unit of another class, which the
// dynamic_cast filters out. The caller gets a plain pointer and does not own the unit.
cJednostka* UnitAt(cGame& game, const sHexCoord& hex) {
    if (!game.map || !game.map->IsInside(hex.column, hex.row)) return nullptr;
    return dynamic_cast<cJednostka*>(game.map->GetHex(hex.column, hex.row).unit.get());
}

// The plan of the hexes, as the player would build it: each attacker in the slot of its side. An empty
// answer when the plan holds; otherwise why the player could not make it.
std::wstring BuildPlan(cGame& game, const sProbeRequest& request, cAssaultPlan& plan) {
    const sHexCoord& at = request.hexes[0];
    plan.defender = UnitAt(game, at);
    plan.column = at.column;
    plan.row = at.row;
    if (!plan.defender) return Format(L"no land or air unit on (%i, %i)", at.column, at.row);
    int country = 0;
    for (size_t i = 1; i < request.hexes.size(); ++i) {
        const sHexCoord& hex = request.hexes[i];
        const eHexDirection side = HexDirectionTo(at.column, at.row, hex.column, hex.row);
        // This has to come before the slot is read, because a negative side would index outside
        // the attackers.
        if (side < 0) return Format(L"(%i, %i) is not next to the defender", hex.column, hex.row);
        // Each side of the defender leads to one hex, so a filled slot means the same hex was
        // given before.
        if (plan.attackers[side]) return Format(L"(%i, %i) is named twice", hex.column, hex.row);
        cJednostka* unit = UnitAt(game, hex);
        if (!unit) return Format(L"no land or air unit on (%i, %i)", hex.column, hex.row);
        // The first attacker's owner stands for the attacking country, and the whole plan is then
        // judged for that country, not for each unit's own.
        if (!country) country = unit->owner;
        plan.SetAttacker(side, unit);
    }
    return AssaultPlanRefusal(plan, country);
}

// Four decimals for every factor and loss: 1.5 prints as 1.5000 and 0.66666 as 0.6667.
std::wstring Real(double value) { return Format(L"%.4f", value); }

// Records the dice and the column the combat used.
struct sWatchedDraws : cCombatDraws {
    // Called back by the combat code while Resolve runs; the attacker's die comes first, so 4
    // against 2 is kept as "4,2".
    void Rolled(int attackerDie, int defenderDie, int column) override {
        dice = Format(L"%i,%i", attackerDie, defenderDie);
        usedColumn = column;
    }
    std::wstring dice;
    int usedColumn = 0;
};

// resolve also decides whether --seed is accepted and which command name starts a usage message.
int Probe(cGame& game, const Arguments& args, bool resolve) {
    sProbeRequest request;
    const std::string problem = ParseRequest(args, resolve, request);
    if (!problem.empty()) return Usage(((resolve ? "probe assault: " : "probe odds: ") + problem).c_str());
    cAssaultPlan plan;
    const std::wstring refusal = BuildPlan(game, request, plan);
    if (!refusal.empty()) {
        PrintLine("refused", refusal);
        return kExitOrderRefused;
    }

    // The odds branch only reads the plan: it seeds nothing and does not call Resolve.
    if (!resolve) {
        PrintLine("defender", Format(L"%i,%i", plan.column, plan.row));
        PrintLine("eff", Real(plan.DefenderStrength()));
        // Attackers come out in the order of their sides, not as typed, and empty sides are
        // skipped. Each "eff" line belongs to the hex line just before it.
        for (const cJednostka* attacker : plan.attackers) {
            if (!attacker) continue;
            PrintLine("attacker", Format(L"%i,%i", attacker->column, attacker->row));
            PrintLine("eff", Real(attacker->EffectiveStrength()));
        }
        PrintLine("armour", Real(plan.ArmourFactor()));
        PrintLine("directions", Real(plan.DirectionsFactor()));
        PrintLine("weather", Real(plan.AttackWeatherFactor()));
        PrintLine("fort", Real(plan.FortificationFactor()));
        PrintLine("terrain", Real(plan.TerrainFactor()));
        PrintLine("city", Real(plan.CityFactor()));
        PrintLine("entrench", Real(plan.EntrenchmentFactor()));
        PrintLine("defweather", Real(plan.DefenceWeatherFactor()));
        // Strength and modifiers are multiplied here, so a strength of 12 with modifiers of 0.5
        // prints 6.0000.
        PrintLine("attack", Real(plan.AttackStrength() * plan.AttackModifiers()));
        PrintLine("defence", Real(plan.DefenderStrength() * plan.DefenceModifiers()));
        PrintLine("column", std::to_wstring(plan.OddsColumn()));
    } else {
        // Without --seed the seed is 1, so repeating a command on the same scenario starts from
        // the same random state. Seeding comes after the plan is built and just before the fight.
        SeedRandom(MixSeed(static_cast<uint32_t>(request.seed.value_or(1))));
        // Remembers where the log stood, so loading's own reports are left out: with 3 before and
        // 5 after, entries 3 and 4 are printed.
        const size_t reportsBefore = game.reportLog.Reports().size();
        sWatchedDraws draws;
        sCombatResult result;
        // From here on only the result, the draws and the log are read, not the plan's unit
        // pointers, since the fight can kill either side.
        if (!plan.Resolve(result, draws)) {
            PrintLine("refused", L"no defender or no attacker");
            return kExitOrderRefused;
        }
        PrintLine("dice", draws.dice);
        PrintLine("column", std::to_wstring(draws.usedColumn));
        PrintLine("attacker_losses", Real(result.attackerLosses));
        PrintLine("defender_losses", Real(result.defenderLosses));
        PrintLine("attacker_killed", result.attackerKilled ? L"1" : L"0");
        PrintLine("defender_killed", result.defenderKilled ? L"1" : L"0");
        PrintLine("surrendered", result.defenderSurrendered ? L"1" : L"0");
        PrintLine("retreated", result.defenderRetreated ? L"1" : L"0");
        const auto& reports = game.reportLog.Reports();
        for (size_t i = reportsBefore; i < reports.size(); ++i)
            PrintLine(reports[i].kind == 0 ? "attacker_report" : "defender_report", OneLine(reports[i].text));
    }
    return kExitDone;
}

}  // namespace

// brv probe <folder> odds <defender C,R> <attacker C,R>...
int RunProbeOdds(cGame& game, const Arguments& args) { return Probe(game, args, false); }

// brv probe <folder> assault <defender C,R> <attacker C,R>... [--seed S]
int RunProbeAssault(cGame& game, const Arguments& args) { return Probe(game, args, true); }

}  // namespace brv
