// What a country has at the end of a computer turn.
#include "ai/turn_stats.h"

#include "ai/ai_orders.h"
#include "ai/country_ai.h"
#include "game/game.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

// Tallies one country's position by walking the game's lists once each: land units sorted by
// ClassifyOwner, air and naval units matched by owner, then cities and hexes read through the map.
// Without a map the unit counts are still returned, with cities and hexes left at zero.
sAiTurnStats CountAiTurnStats(const cGame& game, int countryId) {
    sAiTurnStats stats;
    stats.war = IsAtAnyWar(game, countryId);
    for (const cJednostkaLadowa* unit : game.units.landUnits) {
        // The skip stands before the switch, so cargo is left out of the allied and enemy counts
        // as well.
        if (unit->transporter) continue;
        switch (ClassifyOwner(game, countryId, unit->owner)) {
            case 0:
                ++stats.ownLand;
                // A unit holding a city until the wanted kind comes is a garrison too.
                if (unit->computerOrder == AI_ORDER_GARRISON || unit->computerOrder == AI_ORDER_TEMPORARY_GARRISON)
                    ++stats.garrisons;
                break;
            case 1: ++stats.alliedLand; break;
            case 2: ++stats.enemyLand; break;
            default: break;
        }
    }
    for (const cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->owner == countryId) ++stats.ownAir;
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->owner == countryId) ++stats.ownNaval;
    const cMap* map = game.map.get();
    if (!map) return stats;
    // The bounds test comes first, so GetController is not asked about a city placed outside the
    // map.
    for (const cCity* city : game.cities)
        if (map->IsInside(city->column, city->row) && city->GetController(*map) == countryId) ++stats.cities;
    for (int column = 0; column < map->GetWidth(); ++column)
        for (int row = 0; row < map->GetHeight(); ++row) {
            const sHex& hex = map->GetHex(column, row);
            if (!hex.IsWater() && hex.controller == countryId) ++stats.hexes;
        }
    return stats;
}
