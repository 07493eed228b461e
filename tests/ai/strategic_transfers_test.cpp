// The computer player's strategic transfers: to badly outnumbered fronts and to weak front nodes.
#include <gtest/gtest.h>

#include <vector>

#include "framework/preferences.h"
#include "front_fixture.h"

namespace {

// Own front city F (2,1) against enemy city E (4,1), own rear city R (0,3) behind F. The enemy has five
// full units around E (50); F holds one unit at 20 % (2); the rear three full units (10 each).
struct sTransferGame : sFrontGame {
    cCity* front = nullptr;
    cCity* enemy = nullptr;
    cCity* rear = nullptr;
    cJednostkaLadowa* garrison = nullptr;
    std::vector<cJednostkaLadowa*> spare;
    int cost = 0;

    sTransferGame() {
        front = AddCity(L"F", 2, 1, 1);
        enemy = AddCity(L"E", 4, 1, 2);
        rear = AddCity(L"R", 0, 3, 1);
        BuildGraph();
        Link(front, enemy);
        Link(front, rear);
        // The strategic groups of each side hold its own cities only.
        game->strategicMovement = std::make_unique<cStrategicMovement>();
        game->strategicMovement->Init(4);
        sTopographyGroup own, theirs;
        own.cities = {front, rear};
        theirs.cities = {enemy};
        game->strategicMovement->SetCountryTopography(1, {own});
        game->strategicMovement->SetCountryTopography(2, {theirs});
        garrison = Put(1, 2, 1, 1, 20);
        int id = 10;
        for (const auto& [c, r] : std::vector<std::pair<int, int>>{{4, 1}, {5, 1}, {4, 0}, {5, 2}, {4, 2}})
            Put(2, c, r, ++id, 100);
        for (const auto& [c, r] : std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {1, 3}})
            spare.push_back(Put(1, c, r, ++id, 100));
        cost = game->CountryById(1)->constants.Int(742 + kInfantry);
        gFogOfWar = 3;
    }
    ~sTransferGame() { gFogOfWar = 3; }
    int Smp() const { return game->CountryById(1)->strategicMovementPoints; }
};

}  // namespace

TEST(StrategicTransfers, ABadlyOutnumberedFrontDrawsUnitsUntilItRecovers) {
    ASSERT_GT(sTransferGame().cost, 0);
    const struct {
        int fog;
        int smpInCosts;  // the country's strategic movement points, in transfers of infantry
        int moved;
        int state;       // of the front afterwards
    } cases[] = {{3, 10, 2, 1} /* 2 + 10 + 10 = 22 against 50 */, {3, 1, 1, 2} /* one paid transfer only */,
                 {0, 10, 0, 2} /* without fog of war nothing moves */};
    for (const auto& c : cases) {
        sTransferGame g;
        gFogOfWar = c.fog;
        g->CountryById(1)->strategicMovementPoints = c.smpInCosts * g.cost;
        g.Assess();
        ASSERT_EQ(g.ai.fronts.size(), 1u);
        ASSERT_EQ(g.ai.fronts[0].state, 2);
        g.ai.SavePoorlyDefendedFronts();
        EXPECT_EQ(g.ai.turnCounts.transfers, c.moved) << c.fog << " " << c.smpInCosts;
        EXPECT_EQ(g.Smp(), (c.smpInCosts - c.moved) * g.cost);
        EXPECT_EQ(g.ai.fronts[0].state, c.state);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        // The garrison of the state-2 city stays; the movers stand at the front city without action points.
        EXPECT_EQ(g.garrison->column, 2);
        EXPECT_EQ(g.garrison->row, 1);
        int atFront = 0;
        for (const cJednostkaLadowa* unit : g.spare)
            if (HexDistance(unit->column, unit->row, 2, 1) <= 1) {
                ++atFront;
                EXPECT_EQ(unit->GetActionPoints(), 0);
            }
        EXPECT_EQ(atFront, c.moved);
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}

TEST(StrategicTransfers, TemporaryGarrisonsStay) {
    sTransferGame g;
    g->CountryById(1)->strategicMovementPoints = 10 * g.cost;
    for (cJednostkaLadowa* unit : g.spare) unit->computerOrder = 2;
    g.Assess();
    g.ai.SavePoorlyDefendedFronts();
    EXPECT_EQ(g.ai.turnCounts.transfers, 0);
}

TEST(StrategicTransfers, AWeakNodeIsPatchedUntilTheRatioFalls) {
    const struct {
        bool singleNode;
        int moved;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        sTransferGame g;
        g->CountryById(1)->strategicMovementPoints = 10 * g.cost;
        g->CountryById(1)->aiData.minRatioToPatchFront = 1.2f;
        // A second own front city S (2,3): S 20 against F 12 (the garrison and a spare unit beside it).
        cCity* strong = g.AddCity(L"S", 2, 3, 1);
        g.BuildGraph();
        g.Link(g.front, g.enemy);
        for (const auto& [col, row] : std::vector<std::pair<int, int>>{{2, 3}, {3, 3}, {3, 2}}) g.Put(1, col, row, 40 + col + row, 100);
        g.Assess();
        sFront patched;
        patched.nodes = {&g.Node(strong)};
        if (!c.singleNode) patched.nodes.push_back(&g.Node(g.front));
        g.ai.fronts = {patched};
        ASSERT_EQ(g.Node(strong).friendlyLandStrength, 20.0f);
        ASSERT_EQ(g.Node(g.front).friendlyLandStrength, 12.0f);
        g.ai.PatchWeakFrontNodes();
        EXPECT_EQ(g.ai.turnCounts.transfers, c.moved) << c.singleNode;
        if (c.moved) {
            // The strongest spare unit went to F and targets its hex: 20 / 22 is no longer above 1.2.
            EXPECT_EQ(g.Node(g.front).friendlyLandStrength, 22.0f);
            const cJednostkaLadowa* mover = g.spare[0];
            EXPECT_EQ(HexDistance(mover->column, mover->row, 2, 1), 1);
            EXPECT_EQ(mover->computerTargetColumn, mover->column);
            EXPECT_EQ(mover->computerTargetRow, mover->row);
        }
    }
}

TEST(StrategicTransfers, AMoveOntoAHeldHexIsRefusedAndCounted) {
    sTransferGame g;
    g->CountryById(1)->strategicMovementPoints = 10 * g.cost;
    g.ai.BuildUnitLists();
    CapturedLog log;
    EXPECT_FALSE(g.ai.StrategicMoveUnit(*g.spare[0], *g.front, 2, 1));  // the garrison stands there
    EXPECT_EQ(g.ai.turnCounts.refused, 1);
    EXPECT_EQ(g.Smp(), 10 * g.cost);
    EXPECT_TRUE(g.EveryUnitOnItsHex());
    g.host->calls.clear();
    g.spare[0]->spottedLevel = 6;
    EXPECT_TRUE(g.ai.StrategicMoveUnit(*g.spare[0], *g.front, 1, 1));
    EXPECT_EQ(g.Smp(), 9 * g.cost);
    EXPECT_EQ(g.spare[0]->GetActionPoints(), 0);
    EXPECT_TRUE(g.EveryUnitOnItsHex());
    EXPECT_TRUE(log.Contains(L"[AI] Arland: Land 16 - strategic move to F (" + std::to_wstring(10 * g.cost) + L" SMP left)"));
    // A unit the player sees is shown: centred before and after, with the delays.
    EXPECT_EQ(g.host->calls.front(), L"centre 0,3");
}

// The transfers are the computer's moves of unseen units: they are neither shown nor waited on, and a unit the
// player does see is shown with every pause.
TEST(StrategicTransfers, OnlyASeenTransferIsShownAndWaitedOn) {
    for (int spotted : {0, 6}) {
        sTransferGame g;
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveBetween", "Delay/AIMoveAfter"})
            SetDelayPreference(key, 100.0f);
        g->CountryById(1)->strategicMovementPoints = 10 * g.cost;
        g->controller.showActions = true;
        g.spare[0]->spottedLevel = spotted;
        g.ai.BuildUnitLists();
        EXPECT_TRUE(g.ai.StrategicMoveUnit(*g.spare[0], *g.front, 1, 1));
        EXPECT_EQ(g->map->GetHex(1, 1).unit, g.spare[0]);
        std::vector<std::wstring> calls = g.host->calls;
        std::erase_if(calls, [](const std::wstring& call) { return !call.starts_with(L"centre") && !call.starts_with(L"sleep"); });
        std::vector<std::wstring> expected;
        if (spotted != 0)
            expected = {L"centre 0,3", L"sleep Delay/AIMoveBefore 100", L"sleep Delay/AIMoveBetween 100", L"centre 1,1",
                        L"sleep Delay/AIMoveBetween 100", L"sleep Delay/AIMoveAfter 100"};
        EXPECT_EQ(calls, expected) << spotted;
        for (float& delay : gDelays) delay = 1000.0f;
    }
}
