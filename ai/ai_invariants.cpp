// The game's invariants between two steps of the computer player's turn.
#include "ai/ai_invariants.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <tuple>
#include <utility>

#include "ai/country_ai.h"
#include "game/game.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The check runs after every step of every computer turn: sorted pointer lists searched by halves cost one
// allocation each, where hash sets and a map of hexes cost one per unit.
using PointerList = std::vector<const void*>;

template <typename List>
PointerList SortedPointers(const List& list) {
    PointerList sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool Holds(const PointerList& sorted, const void* pointer) {
    return std::binary_search(sorted.begin(), sorted.end(), pointer);
}

// For each unit, the index of the first unit of the list that stands on the same hex (its own index when
// it is the first there).
std::vector<size_t> FirstOnSameHex(const std::vector<const cJednostka*>& units) {
    std::vector<size_t> byHex(units.size());
    std::iota(byHex.begin(), byHex.end(), size_t{0});
    auto place = [&](size_t i) { return std::tuple(units[i]->column, units[i]->row, i); };
    std::sort(byHex.begin(), byHex.end(), [&](size_t a, size_t b) { return place(a) < place(b); });
    std::vector<size_t> first(units.size());
    for (size_t k = 0; k < byHex.size(); ++k) {
        const size_t i = byHex[k];
        const bool sameAsBefore = k > 0 && units[byHex[k - 1]]->column == units[i]->column &&
                                  units[byHex[k - 1]]->row == units[i]->row;
        first[i] = sameAsBefore ? first[byHex[k - 1]] : i;
    }
    return first;
}

}  // namespace

std::vector<sInvariantBreak> CheckAiInvariants(const cGame& game, const cCountryAI& ai) {
    std::vector<sInvariantBreak> broken;
    const sUnitLists& units = game.units;
    const cMap* map = game.map.get();

    std::vector<const cJednostka*> placed(units.landUnits.begin(), units.landUnits.end());
    placed.insert(placed.end(), units.airUnits.begin(), units.airUnits.end());
    // Two units on one hex cannot both be the unit of that hex (nor stand off the map): while each unit is the
    // unit of a hex no unit before it took, no two share one, and the sort by hex is left out (the check runs
    // after every step). The hexes so taken are counted for the walk of the map below.
    bool anyAstray = !map;
    size_t taken = 0;
    if (map) {
        std::vector<char> seen(map->Hexes().size());
        const size_t width = static_cast<size_t>(map->GetWidth());
        for (const cJednostka* unit : placed) {
            if (!map->IsInside(unit->column, unit->row) || map->GetHex(unit->column, unit->row).unit != unit) {
                anyAstray = true;
                continue;
            }
            char& hex = seen[static_cast<size_t>(unit->row) * width + static_cast<size_t>(unit->column)];
            anyAstray = anyAstray || hex;
            taken += hex ? 0 : 1;
            hex = 1;
        }
    }
    const std::vector<size_t> first = anyAstray ? FirstOnSameHex(placed) : std::vector<size_t>();
    for (size_t i = 0; i < placed.size(); ++i) {
        const cJednostka* unit = placed[i];
        if (anyAstray && first[i] != i)
            broken.push_back({"one unit per hex", Format(L"units %i and %i both stand on (%i,%i)", placed[first[i]]->id,
                                                         unit->id, unit->column, unit->row)});
        if (!map) continue;
        if (!map->IsInside(unit->column, unit->row))
            broken.push_back({"unit on its hex", Format(L"unit %i stands off the map at (%i,%i)", unit->id,
                                                        unit->column, unit->row)});
        else if (map->GetHex(unit->column, unit->row).unit != unit)
            broken.push_back({"unit on its hex", Format(L"unit %i is not the unit of its hex (%i,%i)", unit->id,
                                                        unit->column, unit->row)});
    }
    // A unit shot down is removed by whoever gave the order that downed it.
    for (const cJednostkaLotnicza* unit : units.airUnits)
        if (unit->GetStrength() < 0.1)
            broken.push_back({"air unit alive", Format(L"air unit %i is left in the game with strength %i", unit->id,
                                                       unit->GetStrength())});
    // A hex that holds a unit is one a unit of the map took, unless more hexes hold one than were taken (the
    // map's census counts them, walking the map only after a hex changed).
    if (map && map->Census().holdingUnit != taken) {
        PointerList onMap;
        onMap.reserve(placed.size());
        for (const cJednostka* unit : placed) onMap.push_back(static_cast<const cUnit*>(unit));
        std::sort(onMap.begin(), onMap.end());
        // The hexes are walked in memory order; the strays are reported column by column.
        const std::span<const sHex> hexes = map->Hexes();
        const size_t width = static_cast<size_t>(map->GetWidth());
        std::vector<std::pair<int, int>> strays;
        for (size_t i = 0; i < hexes.size(); ++i) {
            const cUnit* unit = hexes[i].unit;
            if (unit && !Holds(onMap, unit))
                strays.emplace_back(static_cast<int>(i % width), static_cast<int>(i / width));
        }
        std::sort(strays.begin(), strays.end());
        for (const auto& [column, row] : strays)
            broken.push_back({"unit on its hex", Format(L"the hex (%i,%i) holds a unit that is not on the map",
                                                        column, row)});
    }

    // The game's units are sorted only for a list that names any (the lists start each turn empty).
    PointerList landUnits, airUnits, navalUnits;
    auto listed = [&](const auto& list, const auto& all, PointerList& known, const wchar_t* name) {
        if (list.empty()) return;
        if (known.empty()) known = SortedPointers(all);
        for (size_t i = 0; i < list.size(); ++i)
            if (!Holds(known, list[i]))
                broken.push_back({"listed unit in the game",
                                  Format(L"entry %i of %s is no unit of the game", static_cast<int>(i), name)});
    };
    listed(ai.ownLandUnits, units.landUnits, landUnits, L"ownLandUnits");
    listed(ai.alliedLandUnits, units.landUnits, landUnits, L"alliedLandUnits");
    listed(ai.enemyLandUnits, units.landUnits, landUnits, L"enemyLandUnits");
    listed(ai.otherLandUnits, units.landUnits, landUnits, L"otherLandUnits");
    listed(ai.ownAirUnits, units.airUnits, airUnits, L"ownAirUnits");
    listed(ai.alliedAirUnits, units.airUnits, airUnits, L"alliedAirUnits");
    listed(ai.enemyAirUnits, units.airUnits, airUnits, L"enemyAirUnits");
    listed(ai.otherAirUnits, units.airUnits, airUnits, L"otherAirUnits");
    listed(ai.ownNavalUnits, units.navalUnits, navalUnits, L"ownNavalUnits");
    return broken;
}
