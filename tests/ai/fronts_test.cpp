// The computer player's fronts: node strengths, the walk along the contact line, ratios and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_fixture.h"

namespace {

// Builds small worlds of cities, links and units and compares the fronts that country 1's computer
// player derives from them. Control runs in a fixed order: unit lists, node strengths, fronts,
// then their ratios and states, each step reading what the one before it left in the graph's nodes
// or in ai.fronts. BuildGraph has to come before Link, which finds the nodes through each city's
// nodeIndex. The helper here returns the names in node order, so a test can check the order of the
// walk as well as its members.
std::vector<std::wstring> CityNames(const sFront& front) {
    std::vector<std::wstring> names;
    for (const sCityNode* node : front.nodes) names.push_back(node->city->GetName());
    return names;
}

}  // namespace

// The ratio is friendly over enemy strength, with two fixed answers when the enemy has none: 1 if
// both sides are zero, 99999 if only the friendly side has strength. State 0 starts at 0.8, state
// 1 covers 0.33 up to just under 0.8, and state 2 lies below 0.33. The pairs 0.33/0.32 and
// 0.8/0.79 pin both edges.
TEST(Fronts, RatioAndStateFromTheLandStrengths) {
    const struct {
        float friendly, enemy, ratio;
        int state;
    } cases[] = {{0.0f, 0.0f, 1.0f, 0},      {7.0f, 0.0f, 99999.0f, 0}, {0.33f, 1.0f, 0.33f, 1}, {0.8f, 1.0f, 0.8f, 0},
                 {0.32f, 1.0f, 0.32f, 2},    {0.79f, 1.0f, 0.79f, 1},   {0.0f, 4.0f, 0.0f, 2},   {12.0f, 3.0f, 4.0f, 0}};
    for (const auto& c : cases) {
        sFrontGame g;
        cCity* own = g.AddCity(L"Own", 0, 0, 1);
        cCity* enemy = g.AddCity(L"Enemy", 3, 0, 2);
        cCity* away = g.AddCity(L"Away", 0, 3, 1);
        g.BuildGraph();
        g.Link(own, enemy);
        g.ai.BuildUnitLists();
        // Runs before the strengths are written by hand, because it fills the same node fields and
        // would replace them.
        g.ai.ComputeNodeStrengths();
        // The node values straight, so that the ratio's edges are exact.
        g.Node(own).friendlyLandStrength = c.friendly;
        // Each side's strength sits on a different node, so the ratio has to gather over the whole
        // front: 12 on Own against 3 on Enemy gives 4.
        g.Node(enemy).enemyLandStrength = c.enemy;
        g.ai.UpdateFronts();
        g.ai.AssessFronts();
        ASSERT_EQ(g.ai.fronts.size(), 1u);
        const sFront& front = g.ai.fronts[0];
        EXPECT_FLOAT_EQ(front.ratio, c.ratio) << c.friendly << "/" << c.enemy;
        EXPECT_EQ(front.state, c.state) << c.friendly << "/" << c.enemy;
        EXPECT_EQ(own->frontState, c.state);
        EXPECT_EQ(enemy->frontState, c.state);
        // Away belongs to country 1 but has no link, so it joins no front whatever the strengths
        // are.
        EXPECT_EQ(away->frontState, cCity::kNoFront);
        EXPECT_EQ(g.ai.HasThreatenedFront(), c.state != 0);
        EXPECT_EQ(g.ai.IsCityOnFrontInState(own, c.state), true);
        EXPECT_FALSE(g.ai.IsCityOnFront(away));
    }
}

TEST(Fronts, TheWalkCrossesTheContactLineBothWays) {
    sFrontGame g;
    // The ally is put at war with 2 as well, so the link B - H joins two enemies just as A - B
    // does.
    g.SetWar(2, 4);
    // A(1) - B(2) - C(1) - D(2) - F(2); B - H(4, ally); G(1) behind A; a type-1 link C - X(2) opens nothing.
    cCity* a = g.AddCity(L"A", 0, 0, 1);
    cCity* b = g.AddCity(L"B", 3, 0, 2);
    cCity* c = g.AddCity(L"C", 1, 1, 1);
    cCity* d = g.AddCity(L"D", 4, 1, 2);
    cCity* f = g.AddCity(L"F", 5, 2, 2);
    cCity* h = g.AddCity(L"H", 2, 2, 4);
    cCity* gee = g.AddCity(L"G", 0, 3, 1);
    cCity* x = g.AddCity(L"X", 5, 3, 2);
    g.BuildGraph();
    g.Link(gee, a);
    g.Link(a, b);
    // Link order decides the expected list. B's links are A, C, H in that order, and the walk is
    // breadth first: A, then B, then C and H, and only then D through C. A depth-first walk would
    // put D before H.
    g.Link(b, c);
    g.Link(c, d);
    // D and F are both held by 2, so the link is no contact and F stays outside, as G does behind
    // A.
    g.Link(d, f);
    g.Link(b, h);
    // G and X are held by enemies, so only the link's type keeps them off the front.
    g.Link(gee, x, 1);
    // Has to exist before Assess, which writes the line checked below.
    CapturedLog log;
    g.Assess();
    ASSERT_EQ(g.ai.fronts.size(), 1u);
    EXPECT_EQ(g.ai.fronts[0].name, L"Front miasta A");
    EXPECT_EQ(CityNames(g.ai.fronts[0]), (std::vector<std::wstring>{L"A", L"B", L"C", L"H", L"D"}));
    EXPECT_TRUE(log.Contains(L"Kraj ID = 1 (Arland) zaktualizowal liste frontow do liczby 1"));
    EXPECT_EQ(gee->frontState, cCity::kNoFront);
    EXPECT_EQ(x->frontState, cCity::kNoFront);
    EXPECT_EQ(f->frontState, cCity::kNoFront);
    // Keeps the node order and leaves out the enemy's B and D; the ally's H counts as friendly to
    // 1.
    std::vector<cCity*> friendly;
    g.ai.fronts[0].CollectFriendlyCities(friendly, 1);
    EXPECT_EQ(friendly, (std::vector<cCity*>{a, c, h}));
}

TEST(Fronts, OnlyLinksOfTheFirstTypeOpenAFront) {
    sFrontGame g;
    cCity* a = g.AddCity(L"A", 0, 0, 1);
    cCity* b = g.AddCity(L"B", 3, 0, 2);
    g.BuildGraph();
    g.Link(a, b, 1);
    CapturedLog log;
    g.Assess();
    EXPECT_TRUE(g.ai.fronts.empty());
    EXPECT_TRUE(log.Contains(L"Kraj ID = 1 (Arland) zaktualizowal liste frontow do liczby 0"));
    EXPECT_FALSE(g.ai.HasThreatenedFront());
}

TEST(Fronts, NodeStrengthsCountEachUnitInItsNearestCity) {
    // A unit off the grid has no nearest city.
    sFrontGame g;
    cCity* a = g.AddCity(L"A", 0, 0, 1);
    cCity* b = g.AddCity(L"B", 4, 0, 2);
    g.BuildGraph();
    g.Link(a, b);
    g.Put(1, 0, 1, 1, 100);   // own 10
    g.Put(1, 1, 0, 2, 50);    // own 5
    g.Put(4, 0, 2, 3, 30);    // allied 3
    g.Put(2, 4, 1, 4, 70);    // enemy 7
    cJednostkaLadowa* lost = g.Put(1, -1, -1, 5, 100);  // own, off the grid: no city
    g.PutAir(1, 1, 1, 11, kFighter, 8);
    // Strategic bombers count in no node: A's own air strength stays 8 rather than 17, and the
    // enemy's bomber adds nothing to B.
    g.PutAir(1, 1, 2, 12, kStrategicBomber, 9);
    g.PutAir(4, 2, 1, 13, kTacticalBomber, 4);
    g.PutAir(2, 4, 2, 14, kFighter, 6);
    cJednostkaLotnicza* enemyBomber = g.PutAir(2, 5, 3, 15, kStrategicBomber, 9);
    cJednostkaLadowa* enemyLost = g.Put(2, -1, -1, 6, 100);
    g.ai.BuildUnitLists();
    // Attacker options left from an earlier computation go, even for units that count nowhere.
    for (const cUnit* unit : {static_cast<const cUnit*>(enemyBomber), static_cast<const cUnit*>(enemyLost)})
        g.ai.AttackerOptions(unit).push_back(sMoveOption{});
    CapturedLog log;
    g.ai.ComputeNodeStrengths();
    EXPECT_TRUE(g.ai.AttackerOptions(enemyBomber).empty());
    EXPECT_TRUE(g.ai.AttackerOptions(enemyLost).empty());
    EXPECT_TRUE(log.Contains(L"Wlasna " + lost->GetName() + L" nie ma po\u0142\u0105czenia z zadnym miastem"));
    EXPECT_TRUE(log.Contains(L"Wlasna Land 1 Wezel A. Dod.sile 10.00. Silawezla=10.00"));
    const sCityNode& na = g.Node(a);
    const sCityNode& nb = g.Node(b);
    EXPECT_FLOAT_EQ(na.ownLandStrength, 15.0f);
    // Friendly strength includes the country's own: 10 + 5 own and 3 allied make 18.
    EXPECT_FLOAT_EQ(na.friendlyLandStrength, 18.0f);
    EXPECT_FLOAT_EQ(nb.enemyLandStrength, 7.0f);
    EXPECT_EQ(na.ownUnitCount, 3);  // two land units and the fighter
    EXPECT_EQ(na.ownAirCount, 1);
    EXPECT_EQ(na.ownAirStrength, 8);
    EXPECT_EQ(na.friendlyAirCount, 2);
    // The own fighter's 8 and the allied tactical bomber's 4.
    EXPECT_EQ(na.friendlyAirStrength, 12);
    EXPECT_EQ(nb.enemyAirCount, 1);
    EXPECT_EQ(nb.enemyAirStrength, 6);
    g.ai.UpdateFronts();
    g.ai.AssessFronts();
    ASSERT_EQ(g.ai.fronts.size(), 1u);
    int value = 0;
    // Land strengths only: 15 own + 18 friendly = 33, with no air strength in the sum.
    EXPECT_TRUE(g.ai.GetFrontNodeStrength(a, value));
    EXPECT_EQ(value, 33);  // own and friendly: the own units count twice
    // A null city is answered with false, and the output is overwritten with -1 rather than
    // keeping the earlier 33.
    EXPECT_FALSE(g.ai.GetFrontNodeStrength(nullptr, value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(g.ai.fronts[0].StrongestNode(), &g.Node(a));
    EXPECT_EQ(g.ai.fronts[0].WeakestNode(), &g.Node(b));
}

// The smaller ratio comes first, so 0.2 goes before 0.5. An element never precedes itself, which
// std::sort requires of its comparison.
TEST(Fronts, TheMostOutnumberedFrontSortsFirst) {
    sFront a, b;
    a.ratio = 0.5f;
    b.ratio = 0.2f;
    EXPECT_TRUE(FrontRatioOrder(b, a));
    EXPECT_FALSE(FrontRatioOrder(a, b));
    EXPECT_FALSE(FrontRatioOrder(a, a));
}
