// Land unit movement: move ranges as record lists on small maps, the flood against a literal recursion,
// the one-hex move, strategic moves, swaps and loading onto a ship.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "map/marked_hexes.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/land_movement.h"
#include "unit_world_fixture.h"

namespace {

struct sRecord {
    int column, row, cost, back, bits, value;
    friend bool operator==(const sRecord&, const sRecord&) = default;
    friend std::ostream& operator<<(std::ostream& out, const sRecord& r) {
        return out << "(" << r.column << "," << r.row << " cost=" << r.cost << " back=" << r.back << " bits=" << r.bits
                   << " value=" << r.value << ")";
    }
};

// Plain 1, forest 2, rough 2, swamp 3, hill 2, mountain 3, desert 1, water 50; zone-to-zone extra 1;
// attacks cost 1; snow and mud factors 100.
void SetCosts(cScenarioConstants& constants) {
    const int costs[8] = {1, 2, 2, 3, 2, 3, 1, 50};
    for (int i = 0; i < 8; ++i) constants.SetInt(95 + i, costs[i]);
    constants.SetInt(151, 1);
    for (int level = 0; level < 6; ++level) constants.SetInt(370 + level, 1);
    constants.SetFloat(1135, 100.0f);
    constants.SetFloat(1137, 100.0f);
}

class MoveRange : public ::testing::Test {
protected:
    void UseMap(const std::string& source) {
        sMapSourceError error;
        ASSERT_TRUE(BuildMapFromSource(source, world.map, error)) << error.line << EncodeUtf8(error.message);
        for (int id = 1; id <= 4; ++id) SetCosts(world.ConstantsOf(id));
        world.War(1, 2);
    }
    cJednostkaLadowa* Unit(int owner, int column, int row, int ap, int start = -1) {
        auto* unit = world.AddLand(owner, column, row);
        unit->SetActionPoints(ap);
        unit->SetStartingActionPoints(start < 0 ? ap : start);
        return unit;
    }
    std::vector<sRecord> Range(cJednostkaLadowa& unit, bool quiet = false) {
        unit.ComputeMoveRange(quiet);
        std::vector<sRecord> records;
        for (const sReachableHex& r : unit.reachableHexes) {
            const sHex& hex = world.map.GetHex(r.column, r.row);
            records.push_back({r.column, r.row, r.cost, r.backDirection, hex.highlightBits, hex.highlightValue});
        }
        return records;
    }
    int CostAt(cJednostkaLadowa& unit, int column, int row) {
        for (const sReachableHex& r : unit.reachableHexes)
            if (r.column == column && r.row == row) return r.cost;
        return -1;
    }

    // The test world with a fleet list of its own.
    struct cFleetWorld : cTestWorld {
        ~cFleetWorld() override {
            for (cFleet* fleet : fleets) delete fleet;
        }
        std::vector<cFleet*>* FleetList() override { return &fleets; }
        // The computer's walk: recorded, and the unit simply put there.
        bool WalkLandUnit(cJednostkaLadowa& unit, int column, int row, bool) override {
            walks.push_back({column, row});
            map.GetHex(unit.column, unit.row).unit = nullptr;
            unit.column = column;
            unit.row = row;
            map.GetHex(column, row).unit = &unit;
            return true;
        }
        std::vector<cFleet*> fleets;
        std::vector<sHexCoord> walks;
    };
    cFleetWorld world;
};

constexpr char kOpen[] = "size 5 5\ncountries 4\nterrain\n.....\n.....\n.....\n.....\n.....\n"
                         "controller\n11111\n11111\n11111\n11111\n11111\n";

}  // namespace

TEST_F(MoveRange, OneActionPointOnOpenGround) {
    UseMap(kOpen);
    cJednostkaLadowa* unit = Unit(1, 2, 2, 1);
    // Grid order (column by column), each reached straight from the unit: back is the way home.
    const std::vector<sRecord> expected = {{1, 2, 1, HEX_SE, 16, 0}, {1, 3, 1, HEX_NE, 16, 0}, {2, 1, 1, HEX_S, 16, 0},
                                           {2, 3, 1, HEX_N, 16, 0},  {3, 2, 1, HEX_SW, 16, 0}, {3, 3, 1, HEX_NW, 16, 0}};
    EXPECT_EQ(Range(*unit), expected);
}

TEST_F(MoveRange, CostsBitsAndBackDirectionsOnOpenGround) {
    UseMap(kOpen);
    cJednostkaLadowa* unit = Unit(1, 2, 2, 3);
    const std::vector<sRecord> records = Range(*unit);
    EXPECT_EQ(records.size(), 24u);  // every other hex of the 5 x 5 map lies within 3 steps
    for (const sRecord& r : records) {
        EXPECT_EQ(r.cost, HexDistance(2, 2, r.column, r.row)) << r;
        EXPECT_EQ(r.value, 3 - r.cost);
        EXPECT_EQ(r.bits, r.cost == 3 ? 16 : 3 - r.cost > 1 ? 4 : 8) << r;
        const sHexCoord back = HexNeighbour(r.column, r.row, r.back);
        EXPECT_EQ(HexDistance(2, 2, back.column, back.row), r.cost - 1) << r;
    }
}

TEST_F(MoveRange, ZoneOfControlCorridor) {
    // Enemy units at (1,1) and (3,1) make (2,1), (2,2) and the hexes around them zones of control.
    UseMap("size 5 4\ncountries 4\nterrain\n.....\n.....\n.....\n.....\n"
           "controller\n11111\n11111\n11111\n11111\n");
    auto* a = Unit(2, 1, 1, 0);
    auto* b = Unit(2, 3, 1, 0);
    a->spottedLevel = b->spottedLevel = 6;
    cJednostkaLadowa* unit = Unit(1, 2, 3, 4);
    Range(*unit);
    // (2,1) lies between both enemies, (2,0) beside both as well: entering the zone from free ground costs
    // nothing extra, moving on inside it one more.
    EXPECT_EQ(CostAt(*unit, 2, 2), 1);  // free
    EXPECT_EQ(CostAt(*unit, 2, 1), 2);  // free to zone
    EXPECT_EQ(CostAt(*unit, 2, 0), 4);  // zone to zone
    EXPECT_EQ(CostAt(*unit, 1, 1), -1); // a seen enemy blocks its hex
    EXPECT_EQ(CostAt(*unit, 1, 2), 2);  // free to zone
}

TEST_F(MoveRange, NeutralTerritoryIsNeverEntered) {
    UseMap("size 5 3\ncountries 4\nterrain\n.....\n.....\n.....\ncontroller\n11444\n11444\n11444\n");
    cJednostkaLadowa* unit = Unit(1, 1, 1, 4);
    for (const sRecord& r : Range(*unit)) EXPECT_LT(r.column, 2) << r;
    // The one-hex move does not enter it either.
    unit->SetActionPoints(0);
    unit->SetStartingActionPoints(0);
    for (const sRecord& r : Range(*unit)) EXPECT_LT(r.column, 2) << r;
}

TEST_F(MoveRange, SnowAndMudRaiseCostsByTheCountrysFactors) {
    UseMap("size 3 3\ncountries 4\nterrain\nrrr\nrrr\nrrr\nweather\nsss\nsms\nsss\ncontroller\n111\n111\n111\n");
    world.ConstantsOf(1).SetInt(97, 3);  // rough 3
    world.Country(1).winterMove = 50;    // 3 x 1.5 = 4.5: 4
    world.Country(1).mudMove = 100;      // 3 x 2 = 6
    cJednostkaLadowa* unit = Unit(1, 0, 0, 6);
    Range(*unit);
    EXPECT_EQ(CostAt(*unit, 0, 1), 4);
    EXPECT_EQ(CostAt(*unit, 1, 1), 6);   // into the mud hex straight from the unit's neighbour side
    EXPECT_EQ(CostAt(*unit, 0, 2), -1);  // 4 + 4 is beyond 6
}

TEST_F(MoveRange, UnseenEnemiesBlockOnlyTheComputer) {
    UseMap(kOpen);
    cJednostkaLadowa* enemy = Unit(2, 2, 1, 0);
    enemy->spottedLevel = 0;
    cJednostkaLadowa* unit = Unit(1, 2, 3, 3);
    Range(*unit);
    EXPECT_EQ(CostAt(*unit, 2, 1), 2);       // the player's range passes the unseen unit
    EXPECT_EQ(world.map.GetHex(2, 1).highlightBits, 8);
    EXPECT_EQ(CostAt(*unit, 2, 0), 3);  // from the unseen unit's own hex (no zone) into its zone
    Range(*unit, true);
    EXPECT_EQ(CostAt(*unit, 2, 1), -1);      // the computer's does not
    enemy->spottedLevel = 6;
    Range(*unit);
    EXPECT_EQ(CostAt(*unit, 2, 1), -1);
}

TEST_F(MoveRange, OneHexMoveCases) {
    UseMap("size 3 3\ncountries 4\nterrain\n.m.\n.~.\n...\ncontroller\n111\n1.1\n111\nseazone\n...\n.1.\n...\n");
    world.ConstantsOf(1).SetInt(100, 9);  // mountains cost more than any unit has
    struct sCase {
        const char* name;
        int ap, start, type, freeze;
        bool moved;
        int mountainCost;  // -1: the mountain at (1,0) is not in the range
    } cases[] = {
        {"unmoved enters the mountain at its whole points", 2, 2, kInfantry, 0, false, 2},
        {"no starting points: cost 0", 0, 0, kInfantry, 0, false, 0},
        {"no starting points but moved", 0, 0, kInfantry, 0, true, -1},
        {"already moved this impulse", 1, 2, kInfantry, 0, false, -1},
        {"frozen", 2, 2, kInfantry, 1, false, -1},
        {"artificial harbour", 0, 0, kArtificialHarbour, 0, false, -1},
    };
    for (const sCase& c : cases) {
        cJednostkaLadowa* unit = world.AddLand(1, 0, 0, c.type);
        unit->SetActionPoints(c.ap);
        unit->SetStartingActionPoints(c.start);
        unit->freezeTime = c.freeze;
        unit->moved = c.moved;
        Range(*unit);
        EXPECT_EQ(CostAt(*unit, 1, 0), c.mountainCost) << c.name;
        EXPECT_EQ(CostAt(*unit, 1, 1), -1) << c.name << ": never into water";
        world.map.GetHex(0, 0).unit = nullptr;
        std::erase(world.units.landUnits, unit);
        delete unit;
    }
}

TEST_F(MoveRange, IsInMoveRangeAnswersFromTheList) {
    UseMap(kOpen);
    cJednostkaLadowa* unit = Unit(1, 2, 2, 1);
    unit->ComputeMoveRange(true);
    EXPECT_TRUE(unit->IsInMoveRange(2, 1));
    EXPECT_FALSE(unit->IsInMoveRange(2, 0));
    EXPECT_EQ(world.map.GetHex(2, 1).highlightBits, 0);  // quiet marks nothing
}

namespace {

// The flood as a plain recursion, for comparison.
void LiteralFlood(const cJednostkaLadowa& unit, const cMap& map, sMoveGrid& grid, int column, int row, int cost) {
    if (cost > unit.GetActionPoints()) return;
    for (int direction : {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW}) {
        const sHexCoord n = HexNeighbour(column, row, direction);
        if (!map.IsInside(n.column, n.row) || !grid.Holds(n.column, n.row)) continue;
        const size_t to = grid.Index(n.column, n.row);
        if (grid.zone[to] == kZoneBlocked) continue;
        const sHex& hex = map.GetHex(n.column, n.row);
        const bool z = grid.zone[grid.Index(column, row)] == kZoneOfControl && grid.zone[to] == kZoneOfControl;
        const cCountry* owner = unit.GetOwnerCountry();
        const int next = cost + EnterCost(unit.OwnerConstants(), owner->winterMove, owner->mudMove, hex.terrain,
                                          hex.weather, z);
        if (next < grid.cost[to] && next <= unit.GetActionPoints()) {
            grid.cost[to] = next;
            grid.back[to] = static_cast<int8_t>(OppositeDirection(direction));
            LiteralFlood(unit, map, grid, n.column, n.row, next);
        }
    }
}

}  // namespace

TEST_F(MoveRange, TheFloodOnItsOwnStackMatchesTheRecursion) {
    std::mt19937 rng(20261214);
    UseMap(kOpen);
    world.Country(1).winterMove = 50;
    world.Country(1).mudMove = 30;
    for (int trial = 0; trial < 2000; ++trial) {
        const int width = 3 + static_cast<int>(rng() % 8), height = 3 + static_cast<int>(rng() % 8);
        world.map.Reset(width, height);
        for (sHex& hex : world.map.Hexes()) {
            hex.terrain = static_cast<uint8_t>(rng() % 8);
            hex.weather = static_cast<int>(rng() % 3);
            hex.controller = hex.IsWater() ? 0 : static_cast<uint8_t>(1 + rng() % 4);
        }
        // Costs of 0 and below are clamped, not trusted.
        cScenarioConstants& constants = world.ConstantsOf(1);
        for (int slot = 95; slot <= 102; ++slot) constants.SetInt(slot, static_cast<int>(rng() % 5) - 1);
        std::vector<cJednostkaLadowa*> enemies;
        for (int i = 0; i < 3; ++i) {
            const int c = static_cast<int>(rng() % width), r = static_cast<int>(rng() % height);
            if (world.map.GetHex(c, r).unit) continue;
            auto* enemy = world.AddLand(2, c, r);
            enemy->spottedLevel = static_cast<int>(rng() % 2) * 6;
        }
        const int c = static_cast<int>(rng() % width), r = static_cast<int>(rng() % height);
        if (world.map.GetHex(c, r).unit) continue;
        cJednostkaLadowa* unit = world.AddLand(1, c, r);
        unit->SetActionPoints(1 + static_cast<int>(rng() % 12));
        const bool quiet = rng() % 2;
        sMoveGrid ours, literal;
        BuildMoveGrid(*unit, quiet, ours);
        literal = ours;
        FloodMoveGrid(*unit, ours);
        literal.cost[literal.Index(c, r)] = 0;
        LiteralFlood(*unit, world.map, literal, c, r, 0);
        ASSERT_EQ(ours.cost, literal.cost) << "trial " << trial;
        ASSERT_EQ(ours.back, literal.back) << "trial " << trial;
        for (sHex& hex : world.map.Hexes()) hex.unit = nullptr;
        world.units.DeleteAll();
    }
}

// A unit saved with a huge number of points floods the whole map; each cell takes a cheaper cost at most once
// from each of its six neighbours, where the flood of the rules, relaxing a cell again at every cheaper way
// in, visits it many times over. Costs and back directions stay those of the recursion.
TEST_F(MoveRange, HugeActionPointsFloodEachCellAFewTimes) {
    std::mt19937 rng(20261215);
    UseMap(kOpen);
    world.Country(1).winterMove = 50;
    world.Country(1).mudMove = 30;
    const struct {
        int width, height;
        bool literal;  // also compared with the recursion (small maps: its work grows fast)
    } maps[] = {{14, 10, true}, {18, 14, true}, {120, 90, false}};
    for (const auto& m : maps) {
        world.map.Reset(m.width, m.height);
        for (sHex& hex : world.map.Hexes()) {
            hex.terrain = static_cast<uint8_t>(rng() % 10 == 0 ? static_cast<unsigned>(TERRAIN_WATER) : rng() % 7 + 1);
            hex.weather = static_cast<int>(rng() % 3);
            hex.controller = hex.IsWater() ? 0 : static_cast<uint8_t>(rng() % 6 == 0 ? 2 : 1);
        }
        for (int i = 0; i < m.width * m.height / 40; ++i) {
            const int c = static_cast<int>(rng() % static_cast<unsigned>(m.width));
            const int r = static_cast<int>(rng() % static_cast<unsigned>(m.height));
            if (!world.map.GetHex(c, r).unit) world.AddLand(2, c, r)->spottedLevel = 6;
        }
        sHex* start = nullptr;
        for (sHex& hex : world.map.Hexes())
            if (!hex.unit && !hex.IsWater()) start = &hex;
        ASSERT_NE(start, nullptr);
        cJednostkaLadowa* unit = Unit(1, start->column, start->row, 100000);
        sMoveGrid ours;
        BuildMoveGrid(*unit, true, ours);
        const size_t cells = static_cast<size_t>(ours.columns) * static_cast<size_t>(ours.rows);
        EXPECT_EQ(cells, static_cast<size_t>(m.width * m.height));  // the window is cut to the map
        sMoveGrid literal = ours;
        const size_t work = FloodMoveGrid(*unit, ours);
        EXPECT_LE(work, 6 * cells) << m.width << "x" << m.height;
        if (m.literal) {
            literal.cost[literal.Index(unit->column, unit->row)] = 0;
            LiteralFlood(*unit, world.map, literal, unit->column, unit->row, 0);
            EXPECT_EQ(ours.cost, literal.cost) << m.width << "x" << m.height;
            EXPECT_EQ(ours.back, literal.back) << m.width << "x" << m.height;
        }
        EXPECT_GT(unit->ComputeMoveRange(true), m.width * m.height / 2);
        for (sHex& hex : world.map.Hexes()) hex.unit = nullptr;
        world.units.DeleteAll();
    }
}

TEST_F(MoveRange, HugeActionPointsStayOnTheMap) {
    UseMap(kOpen);
    cJednostkaLadowa* unit = Unit(1, 2, 2, 2000000000);
    EXPECT_EQ(Range(*unit).size(), 24u);
}

TEST_F(MoveRange, StrategicMovesSwapsAndLoadingCostThePoints) {
    UseMap(kOpen);
    cScenarioConstants& constants = world.ConstantsOf(1);
    constants.SetInt(742 + kInfantry, 4);
    constants.SetInt(1101 + kFighter, 7);
    constants.SetInt(749 + kInfantry, 3);
    constants.SetInt(756 + kInfantry, 5);
    constants.SetInt(732 + kCargoShip, 9);
    world.Country(1).strategicMovementPoints = 10;
    world.Country(1).productionPoints = 20;
    world.Country(1).seaTransportPoints = 10;

    cJednostkaLadowa* land = Unit(1, 0, 0, 3);
    land->StrategicMove(4, 4);
    EXPECT_EQ(world.map.GetHex(0, 0).unit, nullptr);
    EXPECT_EQ(world.map.GetHex(4, 4).unit, land);
    EXPECT_EQ(land->GetActionPoints(), 0);
    EXPECT_EQ(world.Country(1).strategicMovementPoints, 6);
    cJednostkaLotnicza* air = world.AddAir(1, 0, 1);
    air->SetActionPoints(5);
    air->StrategicMove(1, 1);
    EXPECT_EQ(air->GetActionPoints(), 0);
    EXPECT_DOUBLE_EQ(world.Country(1).productionPoints, 13.0);

    cJednostkaLadowa* a = Unit(1, 2, 2, 3);
    cJednostkaLadowa* b = Unit(1, 2, 3, 3);
    cJednostkaLadowa* far = Unit(1, 4, 0, 3);
    EXPECT_FALSE(a->CanSwapWith(*far));
    EXPECT_FALSE(a->CanSwapWith(*a));
    EXPECT_TRUE(a->CanSwapWith(*b));
    b->freezeTime = 1;
    EXPECT_FALSE(a->CanSwapWith(*b));
    b->freezeTime = 0;
    a->SwapWith(*b);
    EXPECT_EQ(world.map.GetHex(2, 3).unit, a);
    EXPECT_EQ(world.map.GetHex(2, 2).unit, b);
    EXPECT_EQ(a->row, 3);
    EXPECT_EQ(a->GetActionPoints() + b->GetActionPoints(), 0);
    EXPECT_FALSE(a->CanSwapWith(*b));  // spent


    // Loading onto a cargo ship: STP paid, a new ship in a new fleet, the unit aboard and off the map.
    cFleet* fleet = far->LoadOntoFleet(kCargoShip, 5, 2);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(world.Country(1).seaTransportPoints, 7);
    EXPECT_EQ(world.fleets.size(), 1u);
    EXPECT_EQ(fleet->node, 5);
    EXPECT_EQ(fleet->aiOrder, 2);
    // It sails next impulse, and the refusal says why.
    EXPECT_STREQ(FleetMoveRefusal(*fleet, 5), "fleets_move_fleet_hint_formed_by_loading");
    ASSERT_EQ(fleet->ships.size(), 1u);
    EXPECT_EQ(fleet->ships[0]->carriedUnit, far);
    EXPECT_EQ(fleet->ships[0]->maxHitPoints, 9);
    EXPECT_EQ(far->transporter, fleet->ships[0]);
    EXPECT_EQ(world.map.GetHex(4, 0).unit, nullptr);
    EXPECT_EQ(far->column, -1);
    EXPECT_EQ(world.units.landUnitsOnTransports, (std::vector<cJednostkaLadowa*>{far}));
    EXPECT_EQ(std::count(world.units.landUnits.begin(), world.units.landUnits.end(), far), 0);
}

TEST_F(MoveRange, StrategicTargetsAreOwnCitiesAndTheirFreeNeighbours) {
    UseMap(kOpen);
    world.ConstantsOf(1).SetInt(381, 10);
    world.AddCity(2, 2, CITY_REGULAR, 10);
    world.AddCity(0, 0, CITY_RESOURCES, 10);
    world.map.GetHex(2, 1).owner = 3;           // owned by another: not a target
    cJednostkaLadowa* blocker = Unit(1, 3, 2, 0);
    cJednostkaLadowa* unit = Unit(1, 4, 4, 2);
    (void)blocker;
    EXPECT_EQ(unit->MarkStrategicMoveTargets(true), 1 + 4);  // the city and four free neighbours
    EXPECT_EQ(world.map.GetHex(2, 2).highlightBits, 64);
    EXPECT_EQ(world.map.GetHex(2, 1).highlightBits, 0);
    // At war, a city supplied below half of the maximum is no target.
    world.cities[0]->supplyTable[0] = 4;
    EXPECT_EQ(unit->MarkStrategicMoveTargets(false), 0);
}

TEST_F(MoveRange, TheComputersWalksPickTheirTargets) {
    UseMap(kOpen);
    cJednostkaLadowa* unit = Unit(1, 2, 2, 2);
    // A retreat goes to the cheapest free hex, the first in the list on ties.
    EXPECT_TRUE(unit->PickRetreatHex());
    EXPECT_EQ(world.walks, (std::vector<sHexCoord>{{1, 2}}));

    // Toward a hex: straight there when it is in the range; else to the free hex of the range nearest to it.
    world.walks.clear();
    unit->SetActionPoints(2);
    unit->ComputeMoveRange(true);
    CapturedLog log;
    EXPECT_FALSE(unit->MoveTowardHex(unit->column, unit->row));
    EXPECT_TRUE(log.Contains(L"No to stoi dalej."));
    EXPECT_TRUE(unit->MoveTowardHex(1, 3));
    unit->SetActionPoints(1);
    unit->ComputeMoveRange(true);
    EXPECT_TRUE(unit->MoveTowardHex(1, 0));  // two hexes off: the nearest reachable hex is (1,2)
    EXPECT_EQ(world.walks, (std::vector<sHexCoord>{{1, 3}, {1, 2}}));

    // The closest hex that leaves points, the costlier on equal distance.
    world.walks.clear();
    unit->SetActionPoints(3);
    EXPECT_TRUE(unit->MoveClosestTo(4, 0));
    ASSERT_EQ(world.walks.size(), 1u);
    EXPECT_EQ(HexDistance(world.walks[0].column, world.walks[0].row, 4, 0), 1);

    // Orders: directly at mode 1; over the city graph at mode 2 (none here: no order, logged).
    unit->FindPathForOrder(7, 4, 4, 1);
    EXPECT_EQ(unit->computerOrder, 7);
    EXPECT_EQ(unit->computerTargetColumn, 4);
    EXPECT_EQ(unit->computerUltimateTargetColumn, -1);
    unit->FindPathForOrder(8, 4, 4, 2);
    EXPECT_EQ(unit->computerOrder, 0);
    EXPECT_TRUE(log.Contains(L"ERROR: Nie znaleziono sciezki dla rozkazu nr 8"));
    unit->computerOrder = 3;
    EXPECT_EQ(unit->HopsToCity(0, 0), -1);
    EXPECT_EQ(unit->computerOrder, 0);

    // A chain toward the ultimate target that cannot start: nothing.
    unit->computerUltimateTargetColumn = -1;
    EXPECT_FALSE(unit->AiStepTowardUltimateTarget());
    unit->computerUltimateTargetColumn = 0;
    unit->computerUltimateTargetRow = 4;
    world.walks.clear();
    unit->SetActionPoints(5);
    EXPECT_TRUE(unit->AiStepTowardUltimateTarget());
    EXPECT_EQ(world.walks.back(), (sHexCoord{0, 4}));
}
