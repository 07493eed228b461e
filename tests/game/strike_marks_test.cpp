// The bomber's marks at sea against its strike's check: every hex the pick marks is one the strike takes.
#include <gtest/gtest.h>

#include <string>

#include "framework/string_texts.h"
#include "game/air_strikes.h"
#include "game_fixture.h"
#include "kit/text_codec.h"
#include "map/hex_coord.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/unit.h"

namespace {

constexpr int32_t kSeaStrikeBit = 0x10000;

// Column 5 is one sea zone (node 1) whose hexes lie at distances 4 and 5 from a bomber at (1, 0); an enemy
// fleet there is seen.
struct sSeaStrikeGame : sCodeGame {
    sSeaStrikeGame() {
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        Zone(1, L"Outer Sea");
        for (int row = 0; row < 4; ++row) Water(5, row, 1);
        Fleet(1, 1);
    }
    void Zone(int id, const wchar_t* name) {
        sWezelGrafuMorz zone;
        zone.id = id;
        zone.type = SEA_NODE_ZONE;
        zone.name = name;
        while (static_cast<int>(game->seaGraph.Nodes().size()) <= id) game->seaGraph.Nodes().push_back({});
        game->seaGraph.Nodes()[static_cast<size_t>(id)] = zone;
    }
    void Water(int column, int row, int node) {
        sHex& hex = game->map->GetHex(column, row);
        hex.terrain = TERRAIN_WATER;
        hex.seaNode = node;
    }
    void Fleet(int id, int node) {
        auto* fleet = new cFleet;
        fleet->id = id;
        fleet->owner = 2;
        fleet->node = node;
        game->fleets.push_back(fleet);
        cJednostkaMorska* ship = AddShip(2, kBattleship, 10 + id, id);
        ship->hitPoints = ship->maxHitPoints = 10;
        ship->fleet = fleet;
        fleet->ships.push_back(ship);
        game->seaGraph.Node(node).visibleEnemyShips[0] = 1;  // seen by the bomber's country
    }
    cJednostkaLotnicza* Bomber() {
        cJednostkaLotnicza* unit = AddAir(1, 1, 0, 7);
        unit->SetType(kStrategicBomber);
        unit->SetStrength(10);
        unit->SetActionPoints(3);
        unit->SetStartingActionPoints(3);
        game->map->GetHex(1, 0).unit = unit;
        return unit;
    }
};

}  // namespace

// The zone is the target at sea: with a naval strike range that reaches only some of its hexes, the pick
// marks the whole zone and the strike takes every marked hex; a zone out of reach is neither marked nor
// taken, and the refusal says why.
TEST(StrikeMarks, EveryMarkedSeaHexIsOneTheStrikeTakes) {
    const struct {
        const char* what;
        int range;
        bool marked;
    } cases[] = {
        {"the zone's nearest hexes in reach, its farthest not", 4, true},  // row 3 lies 5 away
        {"every hex in reach", 9, true},
        {"no hex in reach", 3, false},
    };
    ASSERT_EQ(HexDistance(1, 0, 5, 0), 4);
    ASSERT_EQ(HexDistance(1, 0, 5, 3), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sSeaStrikeGame g;
        g->countries.ById(1)->constants.SetInt(1141, c.range);
        cJednostkaLotnicza* bomber = g.Bomber();
        bomber->MarkBombardmentTargets(true);
        int marks = 0;
        for (int row = 0; row < 4; ++row) {
            sHex& hex = g->map->GetHex(5, row);
            const bool isMarked = (hex.highlightBits & kSeaStrikeBit) != 0;
            marks += isMarked;
            EXPECT_EQ(isMarked, c.marked) << "row " << row << ", distance " << HexDistance(1, 0, 5, row);
            const std::wstring refusal = StrikeRefusal(*g, *bomber, hex, 1, true);
            EXPECT_EQ(refusal.empty(), isMarked) << "row " << row << ": " << EncodeUtf8(refusal);
            if (!isMarked) {
                EXPECT_EQ(refusal, KeyText("strike_refusal_no_target"));
            }
        }
        EXPECT_EQ(marks, c.marked ? 4 : 0);
        // The strike on the farthest hex: flown (its point spent) exactly when the hex is marked.
        sCombatResult result;
        cCombatDraws draws;
        bool lives = true;
        const std::wstring refusal =
            OrderStrike(*g, *bomber, g->map->GetHex(5, 3), 1, true, result, draws, lives);
        EXPECT_EQ(refusal.empty(), c.marked);
        if (lives) {
            EXPECT_EQ(bomber->GetActionPoints(), c.marked ? 2 : 3);
        }
    }
}
