// brv probe strike, shore and nuke: a bomber's or carrier's strike on a hex, a fleet shelling the coast and a
// nuclear bomb, each as the player's click gives it, played by the owner of the unit or fleet that acts.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/air_strikes.h"
#include "game/country_units.h"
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
#include "units/land_bombardment.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Gives one air or carrier strike, one shore bombardment or one nuclear bomb through the game's
// own order calls and prints the outcome. Each probe finds the attacker and the hex, lets the
// owner play, seeds the generator, notes what it will compare, gives the order and prints. Results
// come back by several routes: game.lastCombatResult, the draws object that catches the dice, the
// report log, and the hex and its contents read again afterwards. Without --seed the seed is 1. A
// refused order prints its reason and returns kExitOrderRefused.
constexpr int kSlotShoreExponent = 1043;

// Every roll of the combat code, the last one kept: the bombardment's dice come after an interception's.
struct sStrikeDraws : cCombatDraws {
    void Rolled(int first, int second, int usedColumn) override {
        attackerDie = first;
        defenderDie = second;
        column = usedColumn;
        rolled = true;
    }
    int attackerDie = 0;
    int defenderDie = 0;
    int column = 0;
    // Tells a real roll from the starting zeros: while it is false, the strike probe leaves out
    // the dice and column lines.
    bool rolled = false;
};

// Null when the text is no column and row, when there is no map or when the hex lies outside it;
// the bounds are tested before GetHex is called. The pointer leads into the map itself, so reading
// through it after an order shows the new state.
sHex* ParseHex(cGame& game, const std::string& text) {
    int column = 0, row = 0;
    if (!ParseColumnRow(text, column, row) || !game.map || !game.map->IsInside(column, row)) return nullptr;
    return &game.map->GetHex(column, row);
}

// "air:<ID>" an air unit on the map, "ship:<ID>" a ship in a fleet.
cUnit* FindAttacker(cGame& game, const std::string& text) {
    long long id = 0;
    // rfind from position 0 matches only at the start of the text, and substr then skips the
    // prefix. Aircraft and ships are searched in separate lists, so the prefix decides which unit
    // a number means.
    if (text.rfind("air:", 0) == 0 && ParseNumber(text.substr(4), 0, 2147483647, id)) {
        for (cJednostkaLotnicza* unit : game.units.airUnits)
            if (unit->id == id && unit->IsOnMap()) return unit;
    } else if (text.rfind("ship:", 0) == 0 && ParseNumber(text.substr(5), 0, 2147483647, id)) {
        for (cJednostkaMorska* ship : game.units.navalUnits)
            if (ship->id == id && ship->fleet) return ship;
    }
    return nullptr;
}

// Null when the prefix is missing, the number does not parse or no fleet has that ID.
cFleet* FindFleet(cGame& game, const std::string& text) {
    long long id = 0;
    if (text.rfind("fleet:", 0) != 0 || !ParseNumber(text.substr(6), 0, 2147483647, id)) return nullptr;
    for (cFleet* fleet : game.fleets)
        if (fleet->id == id) return fleet;
    return nullptr;
}

// When the ID belongs to no country, the current and the viewing country stay as they were.
void PlayAs(cGame& game, int countryId) {
    cCountry* owner = game.CountryById(countryId);
    if (!owner) return;
    game.controller.SetCurrentCountry(owner, game.countries);
    // Its player views the map, and the reports name what his map shows.
    game.controller.viewingCountry = owner;
    game.RecalculateVisibility(owner);
}

// Hands back the exit code, so a probe can print the refusal and leave in one statement.
int Refused(const std::wstring& refusal) {
    std::printf("refused: %s\n", EncodeUtf8(refusal).c_str());
    return kExitOrderRefused;
}

const wchar_t* Flag(bool value) { return value ? L"1" : L"0"; }

// Takes the size the log had before the order and prints only what was added since: with 12
// reports noted beforehand, it starts at index 12.
void PrintReports(cGame& game, size_t from) {
    const auto& reports = game.reportLog.Reports();
    for (size_t i = from; i < reports.size(); ++i)
        std::printf("report kind=%i country=%i text=%s\n", reports[i].kind, reports[i].countryId,
                    EncodeUtf8(OneLine(reports[i].text)).c_str());
}

// The combat result box as the viewing player reads it, on one line.
void PrintBox(cGame& game, const sCombatResult& result) {
    // The viewer is the country PlayAs has set, so PlayAs must run before this.
    const sCombatResult seen = result.AsSeenBy(game.ViewingCountryId());
    PrintLine("box", OneLine(seen.attackerText + L"\n" + seen.attackerDetails + L"\n" + seen.defenderText + L"\n" +
                             seen.defenderDetails));
}

// The port node anchored on a land hex, or the sea node of a water hex; null for none.
sWezelGrafuMorz* NodeOf(cGame& game, const sHex& hex) {
    const int id = hex.IsWater() ? hex.seaNode.get() : hex.anchoredSeaNode;
    return game.seaGraph.IsValidId(id) ? &game.seaGraph.Node(id) : nullptr;
}

// The hit points of every ship lying in the node, by ship ID.
std::vector<std::pair<int, int>> ShipHitPoints(cGame& game, const sWezelGrafuMorz* node) {
    std::vector<std::pair<int, int>> hp;
    // Without a node the list is empty, and ShipsHit later counts 0.
    if (!node) return hp;
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->fleet && ship->fleet->node == node->id) hp.emplace_back(ship->id, ship->hitPoints);
    return hp;
}

// Looks each ship up again by its ID, as a pointer kept from before could outlive a sunk ship. A
// ship counts when it has lost hit points or is gone: with ship 4 at 10 and ship 9 at 6 before,
// and afterwards ship 4 at 8 and ship 9 missing, the result is 2.
int ShipsHit(cGame& game, const std::vector<std::pair<int, int>>& before) {
    int hit = 0;
    for (const auto& [id, hp] : before) {
        const cJednostkaMorska* found = nullptr;
        for (const cJednostkaMorska* ship : game.units.navalUnits)
            if (ship->id == id) found = ship;
        if (!found || found->hitPoints < hp) ++hit;
    }
    return hit;
}

}  // namespace

// strike air:<ID>|ship:<ID> C,R [--seed S]
int RunProbeStrike(cGame& game, const Arguments& given) {
    // TakeSeed works on a list it may change, hence the copy. The size is tested after it, when
    // only the attacker and the hex should be left.
    Arguments args = given;
    std::optional<long long> seed;
    const char* usage = "probe strike: air:<unit-id>|ship:<unit-id> C,R [--seed S]";
    if (!TakeSeed(args, seed) || args.size() != 2) return Usage(usage);
    cUnit* attacker = FindAttacker(game, args[0]);
    sHex* hex = ParseHex(game, args[1]);
    if (!attacker || !hex) return Usage("probe strike: no such air unit, ship or hex");
    PlayAs(game, attacker->owner);
    // Seeded after PlayAs, so nothing done while switching the player and his view can shift the
    // draws of the strike.
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    const std::wstring refusal = StrikeRefusal(game, *attacker, *hex, attacker->owner, true);
    if (!refusal.empty()) return Refused(refusal);

    // What the strike will meet, read before it flies: the interceptor and the factors at the target.
    const cUnit* interceptor = nullptr;
    if (!hex->IsWater()) {
        // A unit on the hex decides who defends, even on ground held by another: a unit of country
        // 3 on a hex controlled by 5 makes 3 the defender. Only an empty hex falls back on its
        // controller.
        const int defender = hex->unit ? hex->unit->owner : int{hex->controller};
        if (const cCountry* country = game.countries.ById(defender)) interceptor = FindInterceptor(*country, game, hex->column, hex->row);
    } else {
        interceptor = FindSeaInterceptor(hex->seaNode, attacker->owner);
    }
    // The name is copied now, because the interceptor may be lost in the fight and its pointer
    // must not be followed afterwards.
    const std::wstring interceptorName = interceptor ? interceptor->GetName() : L"none";
    // Also settled beforehand, since the strike may remove the unit. The cast gives null for an
    // empty hex and for a unit that is not a land unit.
    const bool unitTarget = dynamic_cast<cJednostkaLadowa*>(hex->unit.get()) != nullptr;
    const float cityBefore = hex->city ? hex->city->productionPoints : 0.0f;
    sWezelGrafuMorz* node = NodeOf(game, *hex);
    const int portBefore = node ? node->portSize : 0;
    const auto shipsBefore = ShipHitPoints(game, node);
    const size_t reportsBefore = game.reportLog.Reports().size();

    sStrikeDraws draws;
    // Lives until the function returns and so covers the order below. It is declared after draws
    // and is therefore destroyed before the object it refers to.
    cStrikeDrawsScope scope(draws);
    // Emptied first, so that nothing from an earlier combat is printed as part of this one.
    game.lastCombatResult.Clear();
    bool lives = true;
    // The order can still refuse after the check above has passed; its text is then printed in the
    // same way.
    const std::wstring late = OrderStrike(game, *attacker, *hex, attacker->owner, true, game.lastCombatResult, draws, lives);
    if (!late.empty()) return Refused(late);
    const sCombatResult& result = game.lastCombatResult;

    PrintLine("kind", std::to_wstring(result.kind));
    // The interceptor found beforehand is named only if the result says a fight took place;
    // otherwise the line reads none.
    PrintLine("interceptor", result.interceptionFought ? interceptorName : std::wstring(L"none"));
    PrintLine("intercepted", Flag(result.interceptionSucceeded));
    if (draws.rolled) {
        PrintLine("dice", Format(L"%i,%i", draws.attackerDie, draws.defenderDie));
        PrintLine("column", std::to_wstring(draws.column));
    }
    // The bombardment's own figures; an interception's losses are not the bomb's.
    const bool bombed = unitTarget && !result.interceptionSucceeded;
    const sBombardmentRecord& bomb = LastBombardment();
    if (bombed) {
        const sBombardmentFactors& f = bomb.factors;
        PrintLine("strength", Format(L"%.1f", f.strength));
        PrintLine("level", Format(L"%.0f", f.level));
        PrintLine("supply", Format(L"%.0f", f.supply));
        PrintLine("terrain", Format(L"%.0f", f.terrain));
        PrintLine("weather", Format(L"%.0f", f.weather));
        PrintLine("city", Format(L"%.0f", f.city));
        PrintLine("fort", Format(L"%.0f", f.fort));
        PrintLine("entrenchment", Format(L"%.0f", f.entrenchment));
        PrintLine("effectiveness", Format(L"%.1f", f.Effectiveness()));
        PrintLine("defender_loss", Format(L"%.2f", bomb.defenderLoss));
        PrintLine("defender_percent", std::to_wstring(bomb.defenderPercent));
        PrintLine("attacker_loss", std::to_wstring(bomb.attackerLoss));
    } else {
        PrintLine("defender_loss", Format(L"%.2f", result.defenderLosses));
        PrintLine("attacker_loss", Format(L"%.2f", result.attackerLosses));
    }
    PrintLine("attacker_killed", Flag(result.attackerKilled));
    PrintLine("defender_killed", Flag(result.defenderKilled));
    if (hex->city && !hex->IsWater())
        PrintLine("city_pp", Format(L"%.2f->%.2f", static_cast<double>(cityBefore), static_cast<double>(hex->city->productionPoints)));
    // The size is printed for ports only, while the count of ships hit is printed for open sea
    // nodes as well.
    if (node && node->IsPort()) PrintLine("port_size", Format(L"%i->%i", portBefore, node->portSize));
    if (node) PrintLine("ships_hit", std::to_wstring(ShipsHit(game, shipsBefore)));
    PrintBox(game, result);
    PrintReports(game, reportsBefore);
    return kExitDone;
}

// shore fleet:<ID> C,R [--seed S]: every battleship and cruiser of the fleet fires.
int RunProbeShore(cGame& game, const Arguments& given) {
    Arguments args = given;
    std::optional<long long> seed;
    const char* usage = "probe shore: fleet:<fleet-id> C,R [--seed S]";
    if (!TakeSeed(args, seed) || args.size() != 2) return Usage(usage);
    cFleet* fleet = FindFleet(game, args[0]);
    sHex* hex = ParseHex(game, args[1]);
    if (!fleet || !hex) return Usage("probe shore: no such fleet or hex");
    PlayAs(game, fleet->owner);
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    int ships = 0;
    // Counted before the order is given: ships that have already fired are left out, and once the
    // order has marked its ships as done they would be missing too.
    for (const cJednostkaMorska* ship : fleet->ships)
        if ((ship->GetType() == kBattleship || ship->GetType() == kCruiser) && !ship->shoreBombardmentDone) ++ships;
    // Kept so that the effect printed later is known to belong to the unit that was fired on.
    const int targetId = hex->unit ? hex->unit->id : -1;
    const size_t reportsBefore = game.reportLog.Reports().size();
    sStrikeDraws draws;
    cStrikeDrawsScope scope(draws);
    game.lastCombatResult.Clear();
    bool hit = false;
    const std::wstring refusal = OrderShoreBombard(game, *fleet, *hex, fleet->owner, true, game.lastCombatResult, hit);
    if (!refusal.empty()) return Refused(refusal);
    const double exponent = game.constants.Number(kSlotShoreExponent);
    // The factor falls as more ships fire: with an exponent of 2, one ship gives 1.0 and four
    // ships give 0.5. No ships give 0, which also keeps zero out of the negative power, and an
    // exponent of zero or less gives 1 and avoids the division.
    const double k = ships == 0 ? 0.0 : exponent > 0 ? std::pow(static_cast<double>(ships), -1.0 / exponent) : 1.0;
    PrintLine("ships", std::to_wstring(ships));
    PrintLine("k", Format(L"%.4f", k));
    // Stays 0 when no roll was reported.
    PrintLine("die", std::to_wstring(draws.attackerDie));
    const auto* unit = dynamic_cast<const cJednostkaLadowa*>(hex->unit.get());
    // If the target is gone, or another unit now stands on the hex, the effect prints as 0.
    const double effect = unit && unit->id == targetId ? unit->shoreBombardmentEffect : 0.0;
    PrintLine("effect", Format(L"%.4f", effect));
    PrintLine("hit", Flag(hit));
    PrintLine("defender_killed", Flag(game.lastCombatResult.defenderKilled));
    PrintBox(game, game.lastCombatResult);
    PrintReports(game, reportsBefore);
    return kExitDone;
}

// nuke air:<ID> C,R [--seed S]
int RunProbeNuke(cGame& game, const Arguments& given) {
    Arguments args = given;
    std::optional<long long> seed;
    const char* usage = "probe nuke: air:<unit-id> C,R [--seed S]";
    if (!TakeSeed(args, seed) || args.size() != 2) return Usage(usage);
    cUnit* bomber = FindAttacker(game, args[0]);
    sHex* hex = ParseHex(game, args[1]);
    // FindAttacker also accepts "ship:", so the category has to be tested here, after the null
    // check.
    if (!bomber || bomber->GetCategory() != kCategoryAir || !hex) return Usage("probe nuke: no such air unit or hex");
    PlayAs(game, bomber->owner);
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    const float cityBefore = hex->city ? hex->city->productionPoints : 0.0f;
    // Noted before the order, so that PrintReports shows only the reports of this bomb.
    const size_t reportsBefore = game.reportLog.Reports().size();
    // Handed straight to the order, which asks for it; unlike the other two probes, this one
    // prints no dice.
    sStrikeDraws draws;
    game.lastCombatResult.Clear();
    const std::wstring refusal = OrderNuclearStrike(game, *bomber, *hex, bomber->owner, game.lastCombatResult, draws);
    if (!refusal.empty()) return Refused(refusal);
    const sCombatResult& result = game.lastCombatResult;
    PrintLine("kind", std::to_wstring(result.kind));
    PrintLine("defender_killed", Flag(result.defenderKilled));
    // A hex without a city gets no city_pp line; with one, the points noted before the bomb stand
    // left of the arrow.
    if (hex->city)
        PrintLine("city_pp", Format(L"%.2f->%.2f", static_cast<double>(cityBefore), static_cast<double>(hex->city->productionPoints)));
    PrintLine("summary", OneLine(result.defenderText));
    PrintReports(game, reportsBefore);
    return kExitDone;
}

}  // namespace brv
