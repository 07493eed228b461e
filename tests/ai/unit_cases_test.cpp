// The computer's operational cases: a golden table of orders on one fixture with supply cities, ports,
// a strong and a weak front and rear units, and the edge cases beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "front_fixture.h"
#include "kit/format.h"

namespace {

// Twelve by six of plain: columns 0-7 held by 1, 8-11 by 2.
constexpr char kTheatre[] =
    "size 12 6\ncountries 4\nterrain\n............\n............\n............\n............\n............\n"
    "............\ncontroller\n111111112222\n111111112222\n111111112222\n111111112222\n111111112222\n"
    "111111112222\n";

struct sCasesGame : sFrontGame {
    cCity *capital, *harbour, *port, *rear, *strong, *weak, *weakAlly, *enemyOne, *enemyTwo, *forbidden;

    sCasesGame() : sFrontGame(kTheatre) {
        capital = AddCity(L"Capital", 0, 0, 1, CITY_REGULAR_SUPPLY);
        harbour = AddCity(L"Harbour", 0, 5, 1, CITY_PORT_SUPPLY);
        port = AddCity(L"Port", 2, 5, 1, CITY_PORT);
        AddCity(L"Mine", 4, 0, 1, CITY_RESOURCES);
        rear = AddCity(L"Rear", 3, 2, 1, CITY_REGULAR);
        strong = AddCity(L"Strong", 6, 1, 1, CITY_REGULAR);
        weak = AddCity(L"Weak", 6, 4, 1, CITY_REGULAR);
        weakAlly = AddCity(L"WeakAlly", 7, 5, 4, CITY_REGULAR);
        enemyOne = AddCity(L"EnemyOne", 9, 0, 2, CITY_REGULAR);
        enemyTwo = AddCity(L"EnemyTwo", 9, 2, 2, CITY_REGULAR);
        forbidden = AddCity(L"Forbidden", 8, 1, 2, CITY_REGULAR);
        BuildGraph();
        for (auto [a, b] : std::vector<std::pair<cCity*, cCity*>>{{capital, rear},
                                                                  {rear, strong},
                                                                  {rear, weak},
                                                                  {strong, enemyOne},
                                                                  {strong, enemyTwo},
                                                                  {strong, forbidden},
                                                                  {weak, weakAlly},
                                                                  {harbour, port},
                                                                  {port, rear},
                                                                  {capital, harbour}})
            Link(a, b);
        for (cCity* city : game->cities)
            if (city->nodeIndex >= 0) city->ComputeHops(game->citiesDiagram);
        OneStrategicGroup();
        game->CountryById(1)->aiData.doNotAttackCities = {forbidden};
        // The fronts as the assessment leaves them: strong around Strong, weak around Weak.
        sFront strongFront, weakFront;
        strongFront.nodes = {&Node(strong), &Node(enemyOne), &Node(enemyTwo), &Node(forbidden)};
        strongFront.state = 0;
        weakFront.nodes = {&Node(weak), &Node(weakAlly)};
        weakFront.state = 1;
        ai.fronts = {strongFront, weakFront};
    }
    // Every unit draws its supply from the capital, so that it may move strategically.
    cJednostkaLadowa* Unit(int id, int type, int column, int row) {
        cJednostkaLadowa* unit = Put(1, column, row, id, 100, 6, type);
        unit->SetSupplySourceCol(0);
        unit->SetSupplySourceRow(0);
        return unit;
    }
    void Assign() {
        ai.ResetCityAttackFlags();
        ai.AssignUnitCases();
    }
};

// "order target ultimate" of a unit, as the golden table writes it.
std::wstring Case(const cJednostkaLadowa* unit) {
    return Format(L"%i %i,%i %i,%i", unit->computerOrder, unit->computerTargetColumn, unit->computerTargetRow,
                  unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow);
}

}  // namespace

// The units of the fixture: id, type and hex.
struct sPlaced {
    int id, type, column, row;
};
constexpr sPlaced kUnits[] = {
    {1, kInfantryCorps, 0, 0}, {2, kInfantry, 0, 5},  {3, kInfantryCorps, 5, 0}, {4, kAirborne, 2, 4},
    {5, kInfantry, 3, 4},      {6, kAirborne, 6, 1},  {7, kInfantry, 7, 1},      {8, kInfantry, 7, 2},
    {9, kInfantry, 6, 3},      {10, kInfantry, 1, 1}, {11, kMechanized, 2, 2},   {12, kInfantry, 7, 4},
};

// Each variant changes the fixture before the assignment; its table gives every unit's case in kUnits order,
// "order target ultimate".
TEST(UnitCases, GoldenTable) {
    const struct {
        const char* what;
        std::function<void(sCasesGame&)> change;
        std::vector<const wchar_t*> cases;
    } variants[] = {
        {"as set up", [](sCasesGame&) {},
         {
             L"1 0,0 -1,-1",  // the corps on the capital, a supply city, stays for good
             L"2 0,5 -1,-1",  // the harbour is a supply city and asks for a corps: the infantry holds it meanwhile
             L"1 0,5 0,5",    // the only free corps goes to the harbour over the city graph; no second stopgap
             L"6 3,2 6,4",    // the airborne unit by the port is no garrison: off to the nearer front city
             L"1 2,5 -1,-1",  // the port (not a supply city) takes the nearest small unit
             L"1 6,1 -1,-1",  // the airborne unit already on the strong front's city counts as a small unit
             L"4 9,0 -1,-1",  // at the strong front: the first enemy city linked
             L"4 9,2 -1,-1",  // ... and the next unit the other one; the city on the do-not-attack list never
             L"1 6,4 -1,-1",  // the weak front's city wants a corps; none is left, so the small unit goes
             L"6 3,2 6,1",    // a rear unit travels through the rear city to the nearest front city
             L"6 6,1 -1,-1",  // one hop away: straight there
             L"5 7,5 -1,-1",  // at the weak front: the ally's front city, as near as its own
         }},
        {"the most units a front may hold",
         [](sCasesGame& g) {
             g.Node(g.enemyOne).ownUnitCount = 16;  // one above the country's 15
         },
         {L"1 0,0 -1,-1", L"2 0,5 -1,-1", L"1 0,5 0,5", L"6 3,2 6,4", L"1 2,5 -1,-1", L"1 6,1 -1,-1", L"4 9,2 -1,-1",
          L"4 9,2 -1,-1", L"1 6,4 -1,-1", L"6 3,2 6,1", L"6 6,1 -1,-1", L"5 7,5 -1,-1"}},
        {"no enemy city to attack",
         [](sCasesGame& g) {
             g->CountryById(1)->aiData.maxUnitCountOnFront = -1;
         },
         {L"1 0,0 -1,-1", L"2 0,5 -1,-1", L"1 0,5 0,5", L"6 3,2 6,4", L"1 2,5 -1,-1", L"1 6,1 -1,-1", L"8 -1,-1 -1,-1",
          L"8 -1,-1 -1,-1", L"1 6,4 -1,-1", L"6 3,2 6,1", L"6 6,1 -1,-1", L"5 7,5 -1,-1"}},
        {"no front at all",
         [](sCasesGame& g) { g.ai.fronts.clear(); },
         {L"1 0,0 -1,-1", L"2 0,5 -1,-1", L"1 0,5 0,5", L"3 -1,-1 -1,-1", L"1 2,5 -1,-1", L"3 -1,-1 -1,-1",
          L"3 -1,-1 -1,-1", L"3 -1,-1 -1,-1", L"3 -1,-1 -1,-1", L"3 -1,-1 -1,-1", L"3 -1,-1 -1,-1", L"3 -1,-1 -1,-1"}},
    };
    for (const auto& v : variants) {
        sCasesGame g;
        std::vector<cJednostkaLadowa*> units;
        for (const sPlaced& u : kUnits) units.push_back(g.Unit(u.id, u.type, u.column, u.row));
        v.change(g);
        g.Assign();
        ASSERT_EQ(v.cases.size(), units.size());
        for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(Case(units[i]), v.cases[i]) << v.what << ": unit " << kUnits[i].id;
        // The strong front's targets carry the strength sent against them; the forbidden city none.
        EXPECT_EQ(g.forbidden->assignedStrength, 0.0f) << v.what;
        EXPECT_EQ(g.forbidden->mayBeAttacked, 0) << v.what;
    }
}

// A corps wanted where a small unit would arrive first: the corps still goes for good and the small unit holds
// the city until it comes, but only when the corps cannot reach it this turn.
TEST(UnitCases, StopgapOnlyWhenTheWantedKindCannotArriveThisTurn) {
    const struct {
        int corpsActionPoints;
        const wchar_t* smallCase;
    } cases[] = {{1, L"2 6,4 -1,-1"}, {6, L"5 7,5 -1,-1"}};
    for (const auto& c : cases) {
        sCasesGame g;
        g->CountryById(1)->aiData.maxUnitCountOnFront = -1;
        // Only the weak city asks: the capital, harbour and port hold what they want already.
        g.Unit(1, kInfantryCorps, 0, 0);
        g.Unit(2, kInfantryCorps, 0, 5);
        g.Unit(3, kInfantry, 2, 5);
        g.Unit(6, kInfantry, 6, 1);
        cJednostkaLadowa* corps = g.Unit(4, kInfantryCorps, 3, 4);  // by the port, two hops away
        corps->SetActionPoints(c.corpsActionPoints);
        cJednostkaLadowa* small = g.Unit(5, kInfantry, 7, 4);       // the weak city's own
        g.Assign();
        EXPECT_EQ(Case(corps), L"1 3,2 6,4") << c.corpsActionPoints;  // two hops: through the rear city
        EXPECT_EQ(Case(small), c.smallCase) << c.corpsActionPoints;
    }
}

// A city held by the other kind keeps its holder when no unit of the wanted kind is free: a second unit of
// the holder's kind would push it off on arrival, and the two would trade the city every impulse.
TEST(UnitCases, TheOtherKindHoldingACityGetsNoSecondOfItsKind) {
    const struct {
        const char* what;
        std::vector<sPlaced> units;  // the holder first, the free unit of its kind second
        const wchar_t* holderCase;
        int cityColumn, cityRow;
    } cases[] = {
        // The capital wants a corps and none exists: the harbour, next in the list, takes the free small unit.
        {"a small unit holds the capital", {{1, kInfantry, 0, 0}, {2, kInfantry, 1, 1}}, L"2 0,0 -1,-1", 0, 0},
        // The port wants a small unit and none exists; the capital and the harbour hold their corps.
        {"a corps holds the port",
         {{1, kInfantryCorps, 2, 5}, {2, kInfantryCorps, 3, 4}, {3, kInfantryCorps, 0, 0}, {4, kInfantryCorps, 0, 5}},
         L"2 2,5 -1,-1", 2, 5},
    };
    for (const auto& c : cases) {
        sCasesGame g;
        std::vector<cJednostkaLadowa*> units;
        for (const sPlaced& u : c.units) units.push_back(g.Unit(u.id, u.type, u.column, u.row));
        g.Assign();
        EXPECT_EQ(Case(units[0]), c.holderCase) << c.what;
        EXPECT_FALSE(units[1]->computerTargetColumn == c.cityColumn && units[1]->computerTargetRow == c.cityRow)
            << c.what << ": " << testing::PrintToString(Case(units[1]));
        EXPECT_FALSE(units[1]->computerUltimateTargetColumn == c.cityColumn &&
                     units[1]->computerUltimateTargetRow == c.cityRow)
            << c.what;
    }
}

// A garrison taken up the impulse before keeps its city one impulse more, even where the city asks for none
// now (the rear city here); one held since earlier goes where one is wanted (the capital).
TEST(UnitCases, AGarrisonTakenUpTheImpulseBeforeKeepsItsCity) {
    const struct {
        const char* what;
        bool fresh;
        const wchar_t* garrisonCase;
    } cases[] = {{"taken up the impulse before", true, L"1 3,2 -1,-1"}, {"held since earlier", false, L"1 0,0 -1,-1"}};
    for (const auto& c : cases) {
        sCasesGame g;
        cJednostkaLadowa* garrison = g.Unit(1, kInfantry, 3, 2);
        garrison->computerOrder = AI_ORDER_GARRISON;
        garrison->computerTargetColumn = 3;
        garrison->computerTargetRow = 2;
        if (c.fresh) g.TookUpGarrisonTheImpulseBefore(*garrison);
        g.Assign();
        EXPECT_EQ(Case(garrison), c.garrisonCase) << c.what;
    }
}
