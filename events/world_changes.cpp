// The snapshot of the world an event may change and the lines that name what it changed.
#include "events/world_changes.h"

#include "countries/country.h"
#include "game/game.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Turns the state of a game into plain values and text, then compares two such copies and writes a
// line for each difference it looks for. TakeWorldSnapshot is called once before and once after a
// change, and DescribeWorldChanges takes the pair in that order. The snapshot holds numbers and
// strings but no pointers, so units and fleets may be deleted between the two calls. Places and
// records become text through the small helpers here, and both snapshots must use the same ones
// for their texts to be comparable.
constexpr size_t kListedHexFields = 20;

std::wstring Hex(int column, int row) { return Format(L"%i,%i", column, row); }

// A hex wins over a fleet, and a fleet over the reserve. A land unit at -1, -1 whose transporter
// sails in a fleet at node 57 gives "node:57"; with no transporter, or one without a fleet, it
// gives "reserve".
std::wstring Where(const cUnit& unit) {
    if (unit.column >= 0 && unit.row >= 0) return Hex(unit.column, unit.row);
    const cJednostkaMorska* ship = dynamic_cast<const cJednostkaMorska*>(&unit);
    if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(&unit); land && land->transporter) ship = land->transporter;
    if (ship && ship->fleet) return Format(L"node:%i", ship->fleet->node);
    return L"reserve";
}

// The word is both part of the snapshot key and the text in the output, so changing one changes
// both. Any category other than air and naval counts as land.
const wchar_t* KindOf(const cUnit& unit) {
    switch (unit.GetCategory()) {
        case kCategoryAir: return L"air";
        case kCategoryNaval: return L"ship";
        default: return L"land";
    }
}

// The values must be numbers, since std::to_wstring converts them: 3, 0, 7 gives "3;0;7", and an
// empty range gives an empty text. No converted number is empty, so an empty text reliably marks
// the first value.
template <class Range>
std::wstring Join(const Range& values) {
    std::wstring text;
    for (const auto& value : values) text += (text.empty() ? L"" : L";") + std::to_wstring(value);
    return text;
}

std::wstring Cities(const std::vector<cCity*>& cities) {
    std::wstring text;
    for (const cCity* city : cities) text += (text.empty() ? L"" : L";") + Hex(city->column, city->row);
    return text;
}

// The values of the record under their ai_data.csv keys.
std::vector<std::pair<std::wstring, std::wstring>> AiFields(const sCountryAiData& ai) {
    // Each target adds three numbers with no mark between targets: (4, 7, 1) and (5, 8, 2) become
    // "4;7;1;5;8;2". Order is kept, so the same targets in another order count as a change.
    std::wstring targets, patrol;
    for (const auto& t : ai.currentTargets) targets += (targets.empty() ? L"" : L";") + Format(L"%i;%i;%i", t.a, t.b, t.c);
    for (const auto& p : ai.seaZonesToPatrol) patrol += (patrol.empty() ? L"" : L";") + Format(L"%i;%i", p.a, p.b);
    // The order and number of entries must not depend on the data, because CompareFields pairs
    // them by position. The ratio is rounded to three decimals, so a smaller change can go
    // unnoticed.
    return {
        {L"MakesSeaInvasions", std::to_wstring(ai.makesSeaInvasions ? 1 : 0)},
        {L"MaxNumberOfFrontsForSeaInvasion", std::to_wstring(ai.maxFrontsForSeaInvasion)},
        {L"DoNotAttackCities", Cities(ai.doNotAttackCities)},
        {L"FortLevelToHoldAtAllCost", std::to_wstring(ai.fortLevelToHoldAtAllCost)},
        {L"ExtraCitiesToGarrison", Cities(ai.extraCitiesToGarrison)},
        {L"CurrentTargets", targets},
        {L"ObligatorySeaInvasionTargets", Cities(ai.obligatorySeaInvasionTargets)},
        {L"SeaZonesToPatrol", patrol},
        {L"DesiredLandForcesStructure", Join(ai.desiredLandForcesStructure)},
        {L"DesiredTechLevels", Join(ai.desiredTechLevels)},
        {L"DesiredStrategicMovementPoints", std::to_wstring(ai.desiredStrategicMovementPoints)},
        {L"NewUnitPurchasePreferences", Join(ai.newUnitPurchasePreferences)},
        {L"MultipleSideAttackPreferences", Join(ai.multipleSideAttackPreferences)},
        {L"OneSideAttackPreferences", Join(ai.oneSideAttackPreferences)},
        {L"CountriesToPress", Join(ai.countriesToPress)},
        {L"TransportsUnitsToFrontsBySea", std::to_wstring(ai.transportsUnitsToFrontsBySea ? 1 : 0)},
        {L"MinRatioToPatchFront", Format(L"%.3f", static_cast<double>(ai.minRatioToPatchFront))},
        {L"MaxUnitCountOnFront", std::to_wstring(ai.maxUnitCountOnFront)},
        {L"MaxCoveringUnitDistance", std::to_wstring(ai.maxCoveringUnitDistance)},
        {L"MaxSafeMoveCost", std::to_wstring(ai.maxSafeMoveCost)},
        {L"CarrierTargetsPriorities", Join(ai.carrierTargetsPriorities)},
    };
}

// Lines for the fields of one record whose values differ, named by a prefix.
void CompareFields(const std::wstring& prefix, const std::vector<std::pair<std::wstring, std::wstring>>& before,
                   const std::vector<std::pair<std::wstring, std::wstring>>& after, std::vector<std::wstring>& lines) {
    // Entries are matched by index, not by key, and the shorter list ends the loop. A list that
    // was empty shows nothing before the arrow, as in "CurrentTargets=->4;7;1".
    for (size_t k = 0; k < before.size() && k < after.size(); ++k)
        if (before[k].second != after[k].second)
            lines.push_back(prefix + after[k].first + L"=" + before[k].second + L"->" + after[k].second);
}

}  // namespace

sWorldSnapshot TakeWorldSnapshot(const cGame& game) {
    sWorldSnapshot shot;
    const sUnitLists& u = game.units;
    // The kind is part of the key, so land unit 12 and ship 12 stay separate entries. Empty list
    // entries are skipped, and a unit met in two lists is stored once.
    auto add = [&shot](const cUnit* unit) {
        if (unit) shot.units[{KindOf(*unit), unit->id}] = {unit->owner, Where(*unit)};
    };
    for (const cUnit* unit : u.landUnits) add(unit);
    for (const cUnit* unit : u.landUnitsOnTransports) add(unit);
    for (const cUnit* unit : u.landUnitsOnAmphibious) add(unit);
    for (const cUnit* unit : u.airUnits) add(unit);
    for (const cUnit* unit : u.navalUnits) add(unit);
    // Pooled units are recorded too, so one that moves from the pool to a hex keeps its key and is
    // reported as neither added nor removed.
    for (const cUnit* unit : u.landAirPool) add(unit);
    for (const cUnit* unit : u.navalPool) add(unit);
    for (const cFleet* fleet : game.fleets) shot.fleets[fleet->id] = {fleet->owner, fleet->node};
    for (const sCommander* commander : u.commanders) shot.commanders[commander->id] = commander->country;
    // Without a map the hex list stays empty and the width 0, which makes the comparison skip the
    // hexes.
    if (game.map) {
        shot.width = game.map->GetWidth();
        for (const sHex& hex : game.map->Hexes())
            shot.hexes.push_back({hex.controller, hex.owner, hex.originalOwner, hex.fortLevel, hex.weather, hex.weatherRoll});
    }
    // Production points are compared as text with two decimals: 2.001 and 2.004 both read "2.00"
    // and give no line.
    for (const cCity* city : game.cities)
        shot.cities[{city->column, city->row}] = {{L"pp", Format(L"%.2f", static_cast<double>(city->productionPoints))},
                                                  {L"supply", std::to_wstring(city->supply)},
                                                  {L"type", std::to_wstring(city->type)}};
    for (const sWezelGrafuMorz& node : game.seaGraph.Nodes())
        if (node.IsPort()) shot.ports[node.id] = node.maxPortSize;
    for (const auto& country : game.countries) shot.ai[country->id] = AiFields(country->aiData);
    return shot;
}

// Within each section the lines follow the order of the map keys, so units come out as air, land,
// ship and then by ID, whatever order the game's lists had.
std::vector<std::wstring> DescribeWorldChanges(const sWorldSnapshot& before, const sWorldSnapshot& after) {
    std::vector<std::wstring> lines;
    for (const auto& [key, unit] : after.units)
        if (!before.units.contains(key))
            lines.push_back(Format(L"unit_added=%s:%i owner=%i at=%s", key.first, key.second, unit.owner, unit.at));
    // The owner comes from the earlier snapshot, the only one that still has the unit.
    for (const auto& [key, unit] : before.units)
        if (!after.units.contains(key))
            lines.push_back(Format(L"unit_removed=%s:%i owner=%i", key.first, key.second, unit.owner));
    for (const auto& [id, fleet] : after.fleets)
        if (!before.fleets.contains(id))
            lines.push_back(Format(L"fleet_added=%i owner=%i node=%i", id, fleet.first, fleet.second));
    for (const auto& [id, country] : after.commanders)
        if (!before.commanders.contains(id)) lines.push_back(Format(L"commander_added=%i country=%i", id, country));

    // Hexes are matched by index, which names the same place only while both lists are equally
    // long. The width is needed to turn an index back into a column and row.
    if (before.hexes.size() == after.hexes.size() && before.width > 0) {
        // The field lines wait here because the total is printed before them but known only after
        // the loop.
        std::vector<std::wstring> fields;
        int changed = 0;
        for (size_t i = 0; i < after.hexes.size(); ++i) {
            const auto& a = before.hexes[i];
            const auto& b = after.hexes[i];
            const std::pair<const wchar_t*, std::pair<int, int>> values[] = {
                {L"controller", {a.controller, b.controller}}, {L"owner", {a.owner, b.owner}},
                {L"original", {a.original, b.original}},       {L"fort", {a.fort, b.fort}},
                {L"weather", {a.weather, b.weather}},          {L"roll", {a.roll, b.roll}}};
            bool any = false;
            for (const auto& [name, pair] : values) {
                if (pair.first == pair.second) continue;
                any = true;
                // The limit counts fields, not hexes, and counting goes on once it is reached: 30
                // hexes that each change controller and owner give hexes_changed=30 and lines for
                // the first ten. Index 205 on a map 100 wide is column 5, row 2.
                if (fields.size() < kListedHexFields)
                    fields.push_back(Format(L"hex=%s %s=%i->%i",
                                            Hex(static_cast<int>(i % static_cast<size_t>(after.width)),
                                                static_cast<int>(i / static_cast<size_t>(after.width))),
                                            name, pair.first, pair.second));
            }
            changed += any ? 1 : 0;
        }
        if (changed > 0) {
            lines.push_back(Format(L"hexes_changed=%i", changed));
            lines.insert(lines.end(), fields.begin(), fields.end());
        }
    }
    // Cities, ports and countries are compared only if both snapshots have them; one found in just
    // one of the two gives no line.
    for (const auto& [hex, fields] : after.cities)
        if (auto found = before.cities.find(hex); found != before.cities.end())
            CompareFields(L"city=" + Hex(hex.first, hex.second) + L" ", found->second, fields, lines);
    for (const auto& [id, size] : after.ports)
        if (auto found = before.ports.find(id); found != before.ports.end() && found->second != size)
            lines.push_back(Format(L"port=%i max_size=%i->%i", id, found->second, size));
    for (const auto& [id, fields] : after.ai)
        if (auto found = before.ai.find(id); found != before.ai.end())
            CompareFields(Format(L"ai country=%i ", id), found->second, fields, lines);
    return lines;
}
