// The game's invariants between two steps of the computer player's turn.
#include "ai/ai_invariants.h"

#include <map>
#include <unordered_set>
#include <utility>

#include "ai/country_ai.h"
#include "game/game.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

std::vector<sInvariantBreak> CheckAiInvariants(const cGame& game, const cCountryAI& ai) {
    std::vector<sInvariantBreak> broken;
    const sUnitLists& units = game.units;
    const cMap* map = game.map.get();

    std::unordered_set<const void*> onMap;
    std::map<std::pair<int, int>, const cJednostka*> holders;
    auto placed = [&](const cJednostka* unit) {
        onMap.insert(unit);
        const auto [it, first] = holders.try_emplace({unit->column, unit->row}, unit);
        if (!first)
            broken.push_back({"one unit per hex", Format(L"units %i and %i both stand on (%i,%i)", it->second->id,
                                                         unit->id, unit->column, unit->row)});
        if (!map) return;
        if (!map->IsInside(unit->column, unit->row))
            broken.push_back({"unit on its hex", Format(L"unit %i stands off the map at (%i,%i)", unit->id,
                                                        unit->column, unit->row)});
        else if (map->GetHex(unit->column, unit->row).unit != unit)
            broken.push_back({"unit on its hex", Format(L"unit %i is not the unit of its hex (%i,%i)", unit->id,
                                                        unit->column, unit->row)});
    };
    for (const cJednostkaLadowa* unit : units.landUnits) placed(unit);
    for (const cJednostkaLotnicza* unit : units.airUnits) placed(unit);
    // A unit shot down is removed by whoever gave the order that downed it.
    for (const cJednostkaLotnicza* unit : units.airUnits)
        if (unit->GetStrength() < 0.1)
            broken.push_back({"air unit alive", Format(L"air unit %i is left in the game with strength %i", unit->id,
                                                       unit->GetStrength())});
    if (map)
        for (int column = 0; column < map->GetWidth(); ++column)
            for (int row = 0; row < map->GetHeight(); ++row) {
                const cUnit* unit = map->GetHex(column, row).unit;
                if (unit && !onMap.contains(unit))
                    broken.push_back({"unit on its hex", Format(L"the hex (%i,%i) holds a unit that is not on the map",
                                                                column, row)});
            }

    auto listed = [&](const auto& list, const auto& gameList, const wchar_t* name) {
        const std::unordered_set<const void*> known(gameList.begin(), gameList.end());
        for (size_t i = 0; i < list.size(); ++i)
            if (!known.contains(list[i]))
                broken.push_back({"listed unit in the game",
                                  Format(L"entry %i of %s is no unit of the game", static_cast<int>(i), name)});
    };
    listed(ai.ownLandUnits, units.landUnits, L"ownLandUnits");
    listed(ai.alliedLandUnits, units.landUnits, L"alliedLandUnits");
    listed(ai.enemyLandUnits, units.landUnits, L"enemyLandUnits");
    listed(ai.otherLandUnits, units.landUnits, L"otherLandUnits");
    listed(ai.ownAirUnits, units.airUnits, L"ownAirUnits");
    listed(ai.alliedAirUnits, units.airUnits, L"alliedAirUnits");
    listed(ai.enemyAirUnits, units.airUnits, L"enemyAirUnits");
    listed(ai.otherAirUnits, units.airUnits, L"otherAirUnits");
    listed(ai.ownNavalUnits, units.navalUnits, L"ownNavalUnits");
    return broken;
}
