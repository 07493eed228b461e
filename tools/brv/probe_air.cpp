// brv probe range air:, airfight, recon and levelup: the air orders as the player's click gives them, on a
// loaded scenario, played by the owner of the unit that flies.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/air_orders.h"
#include "game/game.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "tools/brv/brv_common.h"
#include "units/air_units.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// "air:<ID>": an air unit on the map.
cJednostkaLotnicza* FindAir(cGame& game, const std::string& text) {
    long long id = 0;
    if (text.rfind("air:", 0) != 0 || !ParseNumber(text.substr(4), 0, 2147483647, id)) return nullptr;
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id && unit->IsOnMap()) return unit;
    return nullptr;
}

// The unit's owner plays, and sees what it sees at the start of its turn.
void PlayAs(cGame& game, const cUnit& unit) {
    cCountry* owner = game.CountryById(unit.owner);
    if (!owner) return;
    game.controller.SetCurrentCountry(owner, game.countries);
    // Its player views the map, and the reports name what his map shows.
    game.controller.viewingCountry = owner;
    game.RecalculateVisibility(owner);
}

// Records the die and the column of the fight or the interception.
struct sWatchedDraws : cCombatDraws {
    void Rolled(int attackerDie, int, int usedColumn) override {
        die = attackerDie;
        column = usedColumn;
    }
    int die = 0;
    int column = 0;
};

int Refused(const std::wstring& refusal) {
    std::printf("refused: %s\n", EncodeUtf8(refusal).c_str());
    return kExitOrderRefused;
}

// `interceptor`: the name of the fighter that rose to meet the flight, or "none".
void PrintOutcome(cGame& game, const sCombatResult& result, const sWatchedDraws& draws, size_t reportsBefore,
                  const std::wstring& interceptor) {
    PrintLine("interceptor", result.interceptionFought ? interceptor : std::wstring(L"none"));
    PrintLine("intercepted", result.interceptionSucceeded ? L"1" : L"0");
    PrintLine("column", Format(L"%+i", draws.column));
    PrintLine("die", std::to_wstring(draws.die));
    PrintLine("attacker_loss", Format(L"%.2f", result.attackerLosses));
    PrintLine("defender_loss", Format(L"%.2f", result.defenderLosses));
    PrintLine("attacker_killed", result.attackerKilled ? L"1" : L"0");
    PrintLine("defender_killed", result.defenderKilled ? L"1" : L"0");
    const auto& reports = game.reportLog.Reports();
    for (size_t i = reportsBefore; i < reports.size(); ++i)
        std::printf("report kind=%i country=%i text=%s\n", reports[i].kind, reports[i].countryId,
                    EncodeUtf8(OneLine(reports[i].text)).c_str());
}

// The enemy ships of the country in the node that it sees now.
std::vector<const cJednostkaMorska*> SeenEnemyShips(cGame& game, int seaNode, int countryId) {
    std::vector<const cJednostkaMorska*> seen;
    if (!game.seaGraph.IsValidId(seaNode)) return seen;
    std::vector<cFleet*> fleets;
    GetFleetsInZone(game.seaGraph.Node(seaNode), fleets);
    for (const cFleet* fleet : fleets) {
        if (!game.relations.IsAtWar(countryId, fleet->owner)) continue;
        for (const cJednostkaMorska* ship : fleet->ships)
            if (ship->IsSpotted()) seen.push_back(ship);
    }
    return seen;
}

// The flight over a sea zone, alone or going on from a port's land hex: its block, from "sea_zone=".
int SeaZoneFlight(cGame& game, cJednostkaLotnicza& unit, int seaNode, bool afterHexRecon) {
    const int owner = unit.owner;
    const cUnit* interceptor = game.seaGraph.IsValidId(seaNode) ? FindSeaInterceptor(seaNode, owner) : nullptr;
    const std::wstring interceptorName = interceptor ? interceptor->GetName() : L"none";
    const auto seenBefore = SeenEnemyShips(game, seaNode, owner);
    const size_t reportsBefore = game.reportLog.Reports().size();
    sWatchedDraws draws;
    const std::wstring refusal = PlayerAirReconOfSeaZone(game, unit, seaNode, draws, afterHexRecon);
    if (!refusal.empty()) return Refused(refusal);  // the unit may be gone from here on
    PrintLine("sea_zone", Format(L"%i %s", seaNode, game.seaGraph.Node(seaNode).name));
    PrintOutcome(game, game.lastCombatResult, draws, reportsBefore, interceptorName);
    const auto seen = SeenEnemyShips(game, seaNode, owner);
    size_t newlySeen = 0;
    for (const cJednostkaMorska* ship : seen)
        if (std::find(seenBefore.begin(), seenBefore.end(), ship) == seenBefore.end()) ++newlySeen;
    PrintLine("spotted", std::to_wstring(newlySeen));
    PrintLine("ships_seen", std::to_wstring(seen.size()));
    return kExitDone;
}

}  // namespace

// range air:<ID>: the rebase range and the hexes the rebase marks.
int RunProbeAirRange(cGame& game, const Arguments& args) {
    if (args.size() != 1) return Usage("probe range: air:<unit-id>");
    cJednostkaLotnicza* unit = FindAir(game, args[0]);
    if (!unit || !game.map) return Usage(("probe range: no air unit on the map with ID " + args[0]).c_str());
    PlayAs(game, *unit);
    const int count = unit->MarkRebaseHexes(true);
    PrintLine("rebase_range", std::to_wstring(unit->RebaseRange()));
    for (const sHex& hex : game.map->Hexes())
        if (hex.highlightBits & 128) std::printf("%i,%i\n", hex.column, hex.row);
    PrintLine("hexes", std::to_wstring(count));
    return kExitDone;
}

// airfight air:<attacker> air:<defender> [--seed S]
int RunProbeAirFight(cGame& game, const Arguments& given) {
    Arguments args = given;
    std::optional<long long> seed;
    if (!TakeSeed(args, seed) || args.size() != 2) return Usage("probe airfight: air:<attacker> air:<defender> [--seed S]");
    cJednostkaLotnicza* attacker = FindAir(game, args[0]);
    cJednostkaLotnicza* defender = FindAir(game, args[1]);
    if (!attacker || !defender) return Usage("probe airfight: no air unit on the map with that ID");
    PlayAs(game, *attacker);
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    const size_t reportsBefore = game.reportLog.Reports().size();
    sWatchedDraws draws;
    const std::wstring refusal = PlayerAirFight(game, *defender, *attacker, draws);
    if (!refusal.empty()) return Refused(refusal);
    PrintOutcome(game, game.lastCombatResult, draws, reportsBefore, L"none");
    return kExitDone;
}

// recon air:<ID> C,R [--seed S]: an enemy land hex (and a port's zone after it) or a water hex's sea zone
int RunProbeRecon(cGame& game, const Arguments& given) {
    Arguments args = given;
    std::optional<long long> seed;
    const char* usage = "probe recon: air:<unit-id> C,R [--seed S]";
    if (!TakeSeed(args, seed) || args.size() != 2) return Usage(usage);
    cJednostkaLotnicza* unit = FindAir(game, args[0]);
    const size_t comma = args[1].find(',');
    long long column = 0, row = 0;
    if (comma == std::string::npos || !ParseNumber(args[1].substr(0, comma), -1000000, 1000000, column) ||
        !ParseNumber(args[1].substr(comma + 1), -1000000, 1000000, row))
        return Usage(usage);
    if (!unit || !game.map || !game.map->IsInside(static_cast<int>(column), static_cast<int>(row)))
        return Usage("probe recon: no such air unit or hex");
    PlayAs(game, *unit);
    cCountry* owner = game.CountryById(unit->owner);
    const size_t discoveredBefore = owner ? owner->discoveredUnits.size() : 0;
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    const sHex& hex = game.map->GetHex(static_cast<int>(column), static_cast<int>(row));
    if (hex.IsWater()) return SeaZoneFlight(game, *unit, hex.seaNode, false);
    const size_t reportsBefore = game.reportLog.Reports().size();
    sWatchedDraws draws;
    bool nobodyKilled = false;
    // The search draws no dice: the reconnaissance finds the same interceptor.
    const cJednostkaLotnicza* interceptor = FindLandInterceptor(hex, unit->owner);
    const std::wstring interceptorName = interceptor ? interceptor->GetName() : L"none";
    const std::wstring refusal = PlayerAirRecon(game, *unit, hex, draws, nobodyKilled);
    if (!refusal.empty()) return Refused(refusal);
    PrintOutcome(game, game.lastCombatResult, draws, reportsBefore, interceptorName);
    const size_t discovered = owner ? owner->discoveredUnits.size() - discoveredBefore : 0;
    PrintLine("spotted", std::to_wstring(discovered));
    // As the click: the flight goes on over a port's zone when nobody fell.
    if (nobodyKilled && hex.city && hex.city->IsPort() && hex.anchoredSeaNode != 0)
        return SeaZoneFlight(game, *unit, hex.anchoredSeaNode, true);
    return kExitDone;
}

// levelup air:<ID>
int RunProbeLevelUp(cGame& game, const Arguments& args) {
    if (args.size() == 1 && args[0].rfind("air:", 0) != 0) return RunProbeLandLevelUp(game, args);
    if (args.size() != 1) return Usage("probe levelup: air:<unit-id>");
    cJednostkaLotnicza* unit = FindAir(game, args[0]);
    if (!unit) return Usage(("probe levelup: no air unit on the map with ID " + args[0]).c_str());
    PlayAs(game, *unit);
    const std::wstring refusal = LevelUpRefusal(*unit, game.CurrentCountryId());
    if (!refusal.empty()) return Refused(refusal);
    cCountry* owner = unit->GetOwnerCountry();
    const double before = owner ? owner->productionPoints : 0.0;
    const int levelBefore = unit->level;
    const float cost = unit->LevelUpCost();
    unit->LevelUp();
    PrintLine("cost", Format(L"%.2f", cost));
    PrintLine("pp", Format(L"%.2f->%.2f", before, owner ? owner->productionPoints : 0.0));
    PrintLine("level", Format(L"%i->%i", levelBefore, unit->level));
    return kExitDone;
}

}  // namespace brv
