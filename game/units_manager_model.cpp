// The units manager's rows and button.
#include "game/units_manager_model.h"

#include "framework/string_texts.h"
#include "game/game.h"
#include "kit/format.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

#include "kit/poison.h"

namespace {

// Picks the mask by category; a unit that is neither land nor air is tested against the naval one.
bool Shown(const sUnitsManagerFilter& filter, const cUnit& unit) {
    const uint32_t mask = unit.GetCategory() == kCategoryLand  ? filter.land
                          : unit.GetCategory() == kCategoryAir ? filter.air
                                                               : filter.naval;
    // Type 43 gives 43 % 20 = 3, so it shows when bit 3 (0x8) of the mask is set. Types 20 apart
    // in one category share a bit and are shown or hidden together.
    return (mask >> (unit.GetType() % 20) & 1u) != 0;
}

wchar_t Flag(bool on) { return on ? L'+' : L' '; }

// A count of zero or below reads as available now; the count is put into the text only from 2 up.
std::wstring Availability(const cUnit& unit) {
    // One turn has a text of its own: English counts it in the singular.
    if (unit.availableIn == 1) return KeyText("units_mgr_units_list_avail_in_1_turn");
    if (unit.availableIn > 0) return Format(KeyText("units_mgr_units_list_avail_in_%i_turns"), unit.availableIn);
    return KeyText("units_mgr_units_list_avail_now");
}

// A land or air unit on the map: its strength, points, supply, type, level and the eight order flags.
std::wstring OnMapCells(cJednostka& unit) {
    // A strength of 7.5 out of 10 becomes "75% (7.5/10.0)". A maximum of zero gives 0% instead of
    // a division by zero.
    const float maximum = unit.MaxStrength(), effective = unit.EffectiveStrength();
    const double percent = maximum > 0.0f ? effective * 100.0 / maximum : 0.0;
    bool flags[8];
    if (unit.GetCategory() == kCategoryLand) {
        // The order here is the order of the cells, and it differs by category: the first flag is
        // the upgrade for land but the level-up for air, and the commander is third here but
        // second there. The hints are called with a null argument because only their yes or no is
        // wanted.
        const bool list[8] = {unit.UpgradeHint(nullptr),       unit.LevelUpHint(nullptr),
                              unit.commander != nullptr,       unit.StrategicMoveHint(nullptr),
                              unit.StrengthHint(nullptr),      unit.AirborneAssaultHint(nullptr),
                              unit.SeaTransportHint(nullptr),  unit.AmphibiousTransportHint(nullptr)};
        std::copy(std::begin(list), std::end(list), flags);
    } else {
        const bool list[8] = {unit.LevelUpHint(nullptr),    unit.commander != nullptr, unit.StrategicMoveHint(nullptr),
                              unit.StrengthHint(nullptr),   unit.AirFightHint(nullptr), unit.BombardmentHint(nullptr),
                              unit.NuclearHint(nullptr),    unit.ReconHint(nullptr)};
        std::copy(std::begin(list), std::end(list), flags);
    }
    // Fourteen cells for land and air alike: six of values, then the eight flags as '+' or a
    // blank.
    return Format(L"%s;%.0f%% (%.1f/%.1f);%i;%i;%s;%i;%c;%c;%c;%c;%c;%c;%c;%c", unit.GetName(), percent,
                  static_cast<double>(effective), static_cast<double>(maximum), unit.GetActionPoints(), unit.GetSupply(),
                  GetUnitSubtypeNameKey(unit.GetType()), unit.level, Flag(flags[0]), Flag(flags[1]), Flag(flags[2]),
                  Flag(flags[3]), Flag(flags[4]), Flag(flags[5]), Flag(flags[6]), Flag(flags[7]));
}

}  // namespace

// Rows keep the order of the game's lists; nothing is sorted here. The number of cells depends on
// mode and category, so a reader of the text must know both.
std::vector<sUnitsManagerRow> UnitsManagerRows(cGame& game, int countryId, eManagerMode mode, int category,
                                               const sUnitsManagerFilter& filter) {
    std::vector<sUnitsManagerRow> rows;
    auto add = [&](cUnit& unit, std::wstring text) { rows.push_back({unit.GetCategory(), unit.id, std::move(text)}); };
    if (mode == eManagerMode::kOnMap) {
        if (category == kCategoryLand)
            for (cJednostkaLadowa* unit : game.units.landUnits)
                if (unit->owner == countryId && Shown(filter, *unit)) add(*unit, OnMapCells(*unit));
        if (category == kCategoryAir)
            for (cJednostkaLotnicza* unit : game.units.airUnits)
                if (unit->owner == countryId && Shown(filter, *unit)) add(*unit, OnMapCells(*unit));
        if (category == kCategoryNaval)
            for (cJednostkaMorska* ship : game.units.navalUnits) {
                if (ship->owner != countryId || !Shown(filter, *ship)) continue;
                // The ship's place is its fleet's node: its own hex fields are unused.
                const bool placed = ship->fleet && game.seaGraph.IsValidId(ship->fleet->node);
                // Whole-number division rounds down: 199 of 200 hit points shows 99%, so a damaged
                // ship never reads 100%.
                const int percent = ship->maxHitPoints > 0 ? ship->hitPoints * 100 / ship->maxHitPoints : 0;
                // A ship without a fleet, or whose fleet's node is not valid, still gets its empty
                // cells, so that the commander flag stays in the sixth.
                add(*ship, Format(L"%s;%i%% (%i/%i);%s;%s;%s;%c", ship->GetName(), percent, ship->hitPoints,
                                  ship->maxHitPoints, GetUnitSubtypeNameKey(ship->GetType()),
                                  ship->fleet ? ship->fleet->GetName() : std::wstring(),
                                  placed ? game.seaGraph.Node(ship->fleet->node).name : std::wstring(),
                                  Flag(ship->commander != nullptr)));
            }
        return rows;
    }
    if (category == kCategoryNaval) {
        for (cJednostkaMorska* ship : game.units.navalPool)
            if (ship->owner == countryId && Shown(filter, *ship))
                add(*ship, Format(L"%s;%s;%s", ship->GetName(), GetUnitSubtypeNameKey(ship->GetType()), Availability(*ship)));
        return rows;
    }
    // This pool mixes land and air units, so the category is tested for each one; the lists of the
    // map are already split by kind.
    for (cJednostka* unit : game.units.landAirPool)
        if (unit->owner == countryId && unit->GetCategory() == category && Shown(filter, *unit))
            add(*unit, Format(L"%s;%s;%i;%s", unit->GetName(), GetUnitSubtypeNameKey(unit->GetType()), unit->level,
                              Availability(*unit)));
    return rows;
}

// On the map any row enables the button without a lookup. For deployment the unit is found again
// first, and a row whose unit has left the pool gets the same answer as no row. Otherwise an empty
// refusal means ready, and a refusal's text becomes the hint.
sUnitsManagerButton UnitsManagerButton(cGame& game, int countryId, eManagerMode mode, const sUnitsManagerRow* row) {
    if (!row) return {false, KeyText("units_mgr_select_hint_no_unit_selected")};
    if (mode == eManagerMode::kOnMap) return {true, KeyText("units_mgr_select_hint")};
    cUnit* unit = FindManagerUnit(game, mode, row->category, row->id);
    if (!unit) return {false, KeyText("units_mgr_select_hint_no_unit_selected")};
    const std::wstring refusal = DeployReadinessRefusal(*unit, countryId);
    if (refusal.empty()) return {true, KeyText("units_mgr_deploy_hint")};
    return {false, refusal};
}

// An ID is unique only within its kind, so a land and an air unit may share one and the category
// must match too. The owner is not compared here.
cUnit* FindManagerUnit(cGame& game, eManagerMode mode, int category, int id) {
    if (id <= 0) return nullptr;
    if (mode == eManagerMode::kOnMap) return game.FindUnitOnMap(category, id);
    if (category == kCategoryNaval) {
        for (cJednostkaMorska* ship : game.units.navalPool)
            if (ship->id == id) return ship;
        return nullptr;
    }
    for (cJednostka* unit : game.units.landAirPool)
        if (unit->id == id && unit->GetCategory() == category) return unit;
    return nullptr;
}
