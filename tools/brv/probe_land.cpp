// brv probe upgrade, levelup <unit-ID> and paradrop: the land units' own orders as the unit panel's click and
// the drop's click give them.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <optional>
#include <string>

#include "countries/country.h"
#include "game/airborne_orders.h"
#include "game/game.h"
#include "game/units_manager_model.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/land_actions.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// A unit that exists but is not on the map is passed over, so one still waiting to be deployed
// counts as not found.
cJednostkaLadowa* FindLand(cGame& game, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 0, 2147483647, id)) return nullptr;
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->id == id && unit->IsOnMap()) return unit;
    return nullptr;
}

// The unit's owner plays, and sees what it sees at the start of its turn.
void PlayAsOwner(cGame& game, const cUnit& unit) {
    // A unit whose owner has no country leaves the controller and the visibility as they were.
    cCountry* owner = game.CountryById(unit.owner);
    if (!owner) return;
    game.controller.SetCurrentCountry(owner, game.countries);
    // Its player views the map, and the reports name what his map shows.
    game.controller.viewingCountry = owner;
    // Comes after the owner has become the current and viewing country, so that the orders that
    // follow work with the owner's sight.
    game.RecalculateVisibility(owner);
}

// Line breaks are taken out of the text first, to keep the refusal on one output line.
int RefusedWith(const std::wstring& refusal) {
    std::printf("refused: %s\n", EncodeUtf8(OneLine(refusal)).c_str());
    return kExitOrderRefused;
}

// The panel's click on the upgrade or level-up icon, and what it changed.
int RunLandOrder(cGame& game, const Arguments& args, bool upgrade) {
    // One path serves both orders; the flag picks the usage text, the refusal test, the cost and
    // the action, and these four must stay in step.
    const char* usage = upgrade ? "probe upgrade: <unit-id>" : "probe levelup: <unit-id | air:unit-id>";
    if (args.size() != 1) return Usage(usage);
    cJednostkaLadowa* unit = FindLand(game, args[0]);
    if (!unit) return Usage((std::string(usage) + ": no land unit on the map with ID " + args[0]).c_str());
    PlayAsOwner(game, *unit);
    const int country = game.CurrentCountryId();
    // An empty text means the order is allowed. PlayAsOwner has run by now, so the country tested
    // is the unit's owner if that country exists.
    const std::wstring refusal = upgrade ? UpgradeRefusal(*unit, country) : LandLevelUpRefusal(*unit, country);
    if (!refusal.empty()) return RefusedWith(refusal);
    cCountry* owner = unit->GetOwnerCountry();
    const double ppBefore = owner ? owner->productionPoints : 0.0;
    // Type, level, strength and cost are all read before the order, because it changes the unit;
    // asked afterwards, the cost would be worked out from the new state.
    const int typeBefore = unit->GetType(), levelBefore = unit->level, percentBefore = unit->GetStrengthPercent();
    const float cost = upgrade ? unit->CorpsUpgradeCost() : unit->LevelUpCost();
    if (upgrade)
        unit->UpgradeToCorps();
    else
        unit->LevelUp();
    PrintLine("cost", Format(L"%.2f", cost));
    PrintLine("pp", Format(L"%.2f->%.2f", ppBefore, owner ? owner->productionPoints : 0.0));
    PrintLine("type", Format(L"%i->%i", typeBefore, unit->GetType()));
    PrintLine("level", Format(L"%i->%i", levelBefore, unit->level));
    PrintLine("strength", Format(L"%i%%->%i%%", percentBefore, unit->GetStrengthPercent()));
    return kExitDone;
}

}  // namespace

int RunProbeUpgrade(cGame& game, const Arguments& args) { return RunLandOrder(game, args, true); }

int RunProbeLandLevelUp(cGame& game, const Arguments& args) { return RunLandOrder(game, args, false); }

// paradrop <unit-ID> C,R [--seed S]
int RunProbeParadrop(cGame& game, const Arguments& args) {
    const char* usage = "probe paradrop: <unit-id> C,R [--seed S]";
    // Optional, so that a typed 0 differs from no seed at all and a second --seed can be turned
    // down.
    std::optional<long long> seed;
    Arguments rest;
    // The seed may stand anywhere among the arguments; the other words keep their order in rest.
    // "--seed 7 15 3,4" leaves "15" and "3,4".
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--seed") {
            rest.push_back(args[i]);
            continue;
        }
        long long value = 0;
        if (seed || i + 1 >= args.size() || !ParseNumber(args[i + 1], 0, 4294967295LL, value)) return Usage(usage);
        seed = value;
        ++i;
    }
    int column = 0, row = 0;
    if (rest.size() != 2 || !ParseColumnRow(rest[1], column, row)) return Usage(usage);
    cJednostkaLadowa* unit = FindLand(game, rest[0]);
    if (!unit) return Usage((std::string(usage) + ": no land unit on the map with ID " + rest[0]).c_str());
    if (!game.map || !game.map->IsInside(column, row)) return Usage((std::string(usage) + ": the hex lies off the map").c_str());
    PlayAsOwner(game, *unit);
    // Without --seed the seed is 1, not a random one, so repeated runs from the same state draw
    // the same numbers. It must be set before the drop draws any.
    SeedRandom(MixSeed(static_cast<uint32_t>(seed.value_or(1))));
    cCombatDraws draws;
    sParadrop drop;
    // The drop's figures come back through the last argument and are printed only when the
    // returned refusal is empty.
    const std::wstring refusal = Paradrop(game, *unit, column, row, draws, drop);
    if (!refusal.empty()) return RefusedWith(refusal);
    PrintLine("ratio", Format(L"%.2f", static_cast<double>(drop.ratio)));
    PrintLine("activity", std::to_wstring(drop.activity));
    PrintLine("loss", std::to_wstring(drop.loss));
    PrintLine("survived", drop.survived ? L"1" : L"0");
    PrintLine("controller", Format(L"%i->%i", drop.controllerBefore, drop.controllerAfter));
    PrintLine("text", OneLine(drop.text));
    return kExitDone;
}

// units <country-ID> [--deploy] [--air|--naval]: the units manager's rows and its button for the first row.
int RunProbeUnitsManager(cGame& game, const Arguments& args) {
    const char* usage = "probe units: <country-ID> [--deploy] [--air|--naval]";
    if (args.empty()) return Usage(usage);
    long long id = 0;
    if (!ParseNumber(args[0], 1, 255, id) || !game.CountryById(static_cast<int>(id))) return Usage(usage);
    eManagerMode mode = eManagerMode::kOnMap;
    int category = kCategoryLand;
    bool categoryGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        // A repeated --deploy fails this test and ends in the usage text. In the same way
        // categoryGiven turns down a second category, so "--air --naval" is refused instead of the
        // last one winning.
        if (args[i] == "--deploy" && mode == eManagerMode::kOnMap) {
            mode = eManagerMode::kToDeploy;
        } else if ((args[i] == "--air" || args[i] == "--naval") && !categoryGiven) {
            category = args[i] == "--air" ? kCategoryAir : kCategoryNaval;
            categoryGiven = true;
        } else {
            return Usage(usage);
        }
    }
    game.controller.SetCurrentCountry(game.CountryById(static_cast<int>(id)), game.countries);
    // The country, mode and category given here decide the rows. The mode is passed again to the
    // button below, so that it answers for the same list.
    const std::vector<sUnitsManagerRow> rows = UnitsManagerRows(game, static_cast<int>(id), mode, category, {});
    for (const sUnitsManagerRow& row : rows) PrintLine("row", row.text);
    // With no rows the button is asked about a null row, so its state and hint are printed for an
    // empty list too.
    const sUnitsManagerButton button =
        UnitsManagerButton(game, static_cast<int>(id), mode, rows.empty() ? nullptr : &rows.front());
    std::printf("button=%i hint=%s\n", button.enabled ? 1 : 0, EncodeUtf8(OneLine(button.hint)).c_str());
    return kExitDone;
}

}  // namespace brv
