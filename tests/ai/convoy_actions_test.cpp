// The computer's convoys: which groups of cities get one, from which port, and that the old plan goes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../game/supply_fixture.h"
#include "ai/country_ai.h"
#include "map/sea_graph.h"
#include "units/convoy.h"

namespace {

// Two islands of country 1 (an Allies leader at war with country 3): the west one holds the supply ports
// Westport (0,0) and Midport (2,0); the east one the port Eastport (6,0) and the town Hill (8,0), cut off.
// Sea nodes: 1 Westport, 2 Midport, 3 the Narrows, 4 Eastport, 5 the Outer Bay; Midport and the Narrows
// are one step apart, Westport goes round by the Outer Bay.
struct sConvoyAiGame {
    sSupplyGame game{"size 9 1\ncountries 4\nterrain\n...~~~...\ncontroller\n111...111\nseazone\n. . . 5 3 3 . . .\n"};
    cCountryAI ai;
    cCity* westport = nullptr;
    cCity* midport = nullptr;
    cCity* eastport = nullptr;

    explicit sConvoyAiGame(int eastSupply = 2, int eastType = CITY_PORT) {
        westport = game.AddCity(L"Westport", 0, 0, CITY_PORT_SUPPLY, 10);
        midport = game.AddCity(L"Midport", 2, 0, CITY_PORT_SUPPLY, 10);
        eastport = game.AddCity(L"Eastport", 6, 0, eastType, eastSupply);
        game.AddCity(L"Hill", 8, 0, CITY_REGULAR, 1);
        const struct {
            int type, column, row;
            const wchar_t* name;
            std::vector<int> links;
        } nodes[] = {{SEA_NODE_PORT, 0, 0, L"Westport", {5}},  {SEA_NODE_PORT, 2, 0, L"Midport", {3}},
                     {SEA_NODE_ZONE, 4, 0, L"Narrows", {2, 4, 5}}, {SEA_NODE_PORT, 6, 0, L"Eastport", {3}},
                     {SEA_NODE_ZONE, 3, 0, L"Outer Bay", {1, 3}}};
        for (const auto& n : nodes) {
            sWezelGrafuMorz node;
            node.id = game->seaGraph.NodeCount() + 1;
            node.type = n.type;
            node.portSize = node.maxPortSize = 3;
            node.name = n.name;
            node.column = node.ownUnitColumn = n.column;
            node.row = node.ownUnitRow = n.row;
            for (int link : n.links) node.edges.push_back({link, -1, -1});
            game->seaGraph.Nodes().push_back(node);
        }
        game->convoyTable = std::make_unique<cConvoyTable>();
        game->convoyTable->Resize(4);
        game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
        ai.country = game->CountryById(1);
        // The pass sets the groups and the city values the plan reads.
        game->RunSupplyPass();
    }
    std::vector<sConvoy>& Convoys() { return *game->convoyTable->ConvoysOf(1); }
};

TEST(ConvoyAi, CutOffGroupGetsOneConvoyFromTheNearestSourcePort) {
    sConvoyAiGame world;
    std::vector<cCity*> sources;
    world.ai.CollectConvoySourcePorts(sources);
    EXPECT_EQ(sources, (std::vector<cCity*>{world.westport, world.midport}));
    world.ai.ConvoyActions();
    ASSERT_EQ(world.Convoys().size(), 1u);
    const sConvoy& convoy = world.Convoys().front();
    EXPECT_EQ(convoy.departure, world.midport);
    EXPECT_EQ(convoy.destination, world.eastport);
    EXPECT_EQ(convoy.type, kConvoySupplies);
    EXPECT_EQ(convoy.value, 8);  // the full 10 less Eastport's 2
    EXPECT_EQ(convoy.departurePortSize, 3);
    EXPECT_EQ(world.ai.turnCounts.convoysPlanned, 1);
    EXPECT_EQ(world.ai.turnCounts.refused, 0);
}

TEST(ConvoyAi, NoConvoyWhereNoneIsNeededOrPossible) {
    const struct {
        const char* name;
        int eastSupply;
        int eastType;
        bool cutSea;
    } cases[] = {
        {"the port is well supplied", 10, CITY_PORT, false},
        {"the group has a source port of its own", 2, CITY_PORT_SUPPLY, false},
        {"no source reaches the port by sea", 2, CITY_PORT, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        sConvoyAiGame world(test.eastSupply, test.eastType);
        if (test.cutSea) world.game->seaGraph.Node(3).edges = {{5, -1, -1}};
        world.ai.ConvoyActions();
        EXPECT_TRUE(world.Convoys().empty());
        EXPECT_EQ(world.ai.turnCounts.convoysPlanned, 0);
    }
}

TEST(ConvoyAi, EveryOldConvoyGoesBeforeThePlan) {
    sConvoyAiGame world(10);  // Eastport needs nothing now
    sNextIds& ids = world.game->units.nextIds;
    world.game->convoyTable->AddConvoyBetween(1, kConvoySupplies, 5, world.midport, world.eastport, ids);
    world.game->convoyTable->AddConvoyBetween(1, kConvoyProduction, 5, world.westport, world.eastport, ids);
    world.ai.ConvoyActions();
    EXPECT_TRUE(world.Convoys().empty());
    // Planned again the next turn when the port lacks supply once more; still one convoy, not two.
    world.eastport->supplyTable[0] = 4;
    world.ai.ConvoyActions();
    world.ai.ConvoyActions();
    ASSERT_EQ(world.Convoys().size(), 1u);
    EXPECT_EQ(world.Convoys().front().value, 6);
}

}  // namespace
