// The computer player's diplomacy and planned wars: the alliance-entry policy and the pressure on listed
// countries, the build-up at staging cities for the target hexes, and the declarations once enough units
// stand in position.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "front_fixture.h"

namespace {

// Twelve by six of plain: columns 0-5 held by Arland (1), 6-8 by Dania (5, neutral), 9-11 by Borvia (2).
constexpr char kTheatre[] =
    "size 12 6\ncountries 5\nterrain\n............\n............\n............\n............\n............\n"
    "............\ncontroller\n111111555222\n111111555222\n111111555222\n111111555222\n111111555222\n"
    "111111555222\n";

struct sPlannedWar : sFrontGame {
    cCity *capital, *border, *dania, *daniaSouth;

    sPlannedWar() : sFrontGame(kTheatre) {
        LoadEnglishTexts();
        cCountry record;
        record.id = 5;
        record.name = L"Dania";
        record.isActive = true;
        record.orientation = kNationalistRegime;
        record.politicalStrength = 40;
        record.constants = game->constants;
        game->countries.AppendCopyOf(record);
        game->relations.Reset(5);
        SetWar(1, 2);
        for (int column = 0; column < 12; ++column)
            for (int row = 0; row < 6; ++row) {
                sHex& hex = game->map->GetHex(column, row);
                hex.owner = hex.controller;
            }
        capital = AddCity(L"Capital", 1, 2, 1);
        border = AddCity(L"Border", 5, 2, 1, CITY_REGULAR);
        dania = AddCity(L"Dania", 7, 2, 5);
        daniaSouth = AddCity(L"South", 8, 4, 5, CITY_REGULAR);
        AddCity(L"Borvia", 10, 2, 2);
        BuildGraph();
        Link(capital, border);
        Link(border, dania);
        Link(dania, daniaSouth);
        for (cCity* city : game->cities) city->ComputeHops(game->citiesDiagram);
        game->strategicMovement = std::make_unique<cStrategicMovement>();
        game->strategicMovement->Init(5);
        sTopographyGroup all;
        all.cities = game->cities;
        for (int id = 1; id <= 5; ++id) game->strategicMovement->SetCountryTopography(id, {all});
        Arland().diplomaticPoints = 100;
    }
    cCountry& Arland() { return *game->CountryById(1); }
    cCountry& Dania() { return *game->CountryById(5); }
    // An own unit drawing its supply from the capital, so that it may move strategically.
    cJednostkaLadowa* Unit(int id, int column, int row, int order = AI_ORDER_NONE) {
        cJednostkaLadowa* unit = Put(1, column, row, id);
        unit->SetSupplySourceCol(1);
        unit->SetSupplySourceRow(2);
        unit->computerOrder = order;
        return unit;
    }
    void Targets(std::vector<sCountryAiData::sTarget> targets) { Arland().aiData.currentTargets = std::move(targets); }
};

}  // namespace

TEST(PlannedWars, WarIsDeclaredOnceMoreThanSevenTenthsStandInPosition) {
    struct sCase {
        int ready, building;
        int declarations;
    };
    for (const sCase c : {sCase{7, 3, 0}, sCase{8, 2, 1}, sCase{0, 0, 0}, sCase{1, 0, 1}}) {
        SCOPED_TRACE(c.ready * 100 + c.building);
        sPlannedWar w;
        // Two targets in Dania (one war), one off the map, one in Borvia (at war already).
        w.Targets({{7, 2, -1}, {8, 4, -1}, {40, 40, -1}, {10, 2, -1}});
        int id = 0;
        for (int i = 0; i < c.ready; ++i, ++id) w.Unit(100 + id, id % 5, id / 5, AI_ORDER_IN_POSITION_FOR_ATTACK);
        for (int i = 0; i < c.building; ++i, ++id) w.Unit(100 + id, id % 5, id / 5, AI_ORDER_BUILD_UP_FOR_ATTACK);
        w.ai.BuildUnitLists();
        CapturedLog log;
        w.ai.DeclareWars();
        EXPECT_EQ(w.ai.turnCounts.declarations, c.declarations);
        EXPECT_EQ(w.ai.turnCounts.ready, c.ready);
        EXPECT_EQ(w.ai.turnCounts.refused, 0);
        EXPECT_EQ(w.game->relations.IsAtWar(1, 5), c.declarations > 0);
        // Dania lies in nobody's zone: it faces Arland's whole alliance (case 4).
        EXPECT_EQ(w.game->relations.IsAtWar(4, 5), c.declarations > 0);
        EXPECT_EQ(log.Contains(L"Arland declares war on Dania (CASE 4)"), c.declarations > 0);
        EXPECT_EQ(log.Contains(L"lies off the map"), c.declarations > 0);
        EXPECT_FALSE(log.Contains(L"ERROR"));
    }
}

TEST(PlannedWars, TheEntryPolicyAndThePressure) {
    struct sCase {
        const char* what;
        int player;
        int policy;
        int entry;            // the player's entry, or the pressed country's
        int pressedOrientation;
        int delays, hastenings, pressures;
    };
    const sCase cases[] = {
        {"entry 20 is never delayed", 5, 0, 20, -1, 0, 0, 0},
        {"entry 21 is", 5, 0, 21, -1, 1, 0, 0},
        {"hastened whatever the entry", 5, 1, 0, -1, 0, 1, 0},
        {"another policy does neither", 5, 2, 50, -1, 0, 0, 0},
        {"a dissimilar country at 29 is not pressed", 1, 2, 29, kNationalistRegime, 0, 0, 0},
        {"at 30 it is", 1, 2, 30, kNationalistRegime, 0, 0, 1},
        {"a similar country at any entry", 1, 2, 0, kProAllied, 0, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        sPlannedWar w;
        w.Dania().diplomaticPoints = 100;
        w.Play(c.player);
        cCountry& player = *w.game->CountryById(c.player);
        w.ai.country = &player;
        player.aiData.allianceEntryPolicy = c.policy;
        if (c.pressedOrientation < 0) {
            player.allianceEntry = c.entry;
        } else {
            player.aiData.countriesToPress = {5, 99};  // 99: no such country
            w.Dania().allianceEntry = c.entry;
            w.Dania().orientation = c.pressedOrientation;
        }
        CapturedLog log;
        w.ai.ConductDiplomacy();
        EXPECT_EQ(w.ai.turnCounts.delays, c.delays);
        EXPECT_EQ(w.ai.turnCounts.hastenings, c.hastenings);
        EXPECT_EQ(w.ai.turnCounts.pressures, c.pressures);
        EXPECT_EQ(w.ai.turnCounts.refused, 0);
        // Each act's result in the host's box, titled with the player's name.
        int boxes = 0;
        for (const std::wstring& call : w.host->calls) boxes += call.find(L"message") != std::wstring::npos;
        EXPECT_EQ(boxes, c.delays + c.hastenings + c.pressures);
        EXPECT_EQ(log.Contains(L"country 99, which does not exist"), c.pressedOrientation >= 0);
    }
}

// By e-mail the computer's acts are news: read at this machine, and by the player of a human country pressed
// wherever he plays, never twice.
TEST(PlannedWars, APressedPlayerReadsTheActAtHisOwnMachine) {
    const struct {
        const char* what;
        int daniasPlayer;  // 0: the computer's
        int here;
        int boxes;
        size_t kept;
    } cases[] = {
        {"a computer country pressed", 0, 3, 1, 0},
        {"Dania's player here", 2, 2, 1, 0},
        {"Dania's player at another machine", 2, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sPlannedWar w;
        w.game->info.pbem = true;
        w.Dania().diplomaticPoints = 100;
        w.Dania().orientation = kProAllied;
        w.Dania().humanControlled = c.daniasPlayer > 0;
        w.Dania().pbemPlayer = c.daniasPlayer;
        cCountry& borvia = *w.game->CountryById(2);
        borvia.humanControlled = true;
        borvia.pbemPlayer = 3;
        // The first answer given here names this machine's player.
        ASSERT_FALSE(w.game->HandEventToItsPlayer(c.here == 3 ? borvia : w.Dania()));
        ASSERT_EQ(w.game->PbemPlayerHere(), c.here);
        w.Play(1);
        w.ai.country = &w.Arland();
        w.Arland().aiData.allianceEntryPolicy = 2;
        w.Arland().aiData.countriesToPress = {5};
        w.ai.ConductDiplomacy();
        EXPECT_EQ(w.ai.turnCounts.pressures, 1);
        int boxes = 0;
        for (const std::wstring& call : w.host->calls) boxes += call.starts_with(L"message box: Arland | ");
        EXPECT_EQ(boxes, c.boxes);
        ASSERT_EQ(w.game->pbemHandOver.kept.size(), c.kept);
        if (c.kept > 0) EXPECT_EQ(w.game->pbemHandOver.kept[0].countryId, 5);
    }
}

TEST(PlannedWars, TheBuildUpSendsFreeUnitsToTheStagingCityUpToTheLimit) {
    struct sCase {
        const char* what;
        std::vector<sCountryAiData::sTarget> targets;
        int staged;
        size_t targetsLeft;
    };
    const sCase cases[] = {
        // Dania's own city is no staging city; Border, linked to it, is.
        {"no limit", {{7, 2, -1}}, 4, 1},
        // Every unit is strength 10: the second reaches 15.
        {"limit 15", {{7, 2, 15}}, 2, 1},
        // Two targets share Border: each counts the unit, each adds its strength below its own limit.
        {"two limits", {{7, 2, 15}, {7, 1, 25}}, 3, 2},
        // Targets of an own or enemy hex need nothing: dropped, nothing staged.
        {"own and enemy hexes", {{2, 2, -1}, {10, 2, -1}, {2, 2, -1}}, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        sPlannedWar w;
        w.Targets(c.targets);
        for (int id = 1; id <= 4; ++id) w.Unit(id, 0, id);
        cJednostkaLadowa* garrison = w.Unit(9, 1, 2, AI_ORDER_GARRISON);
        w.ai.BuildUnitLists();
        w.ai.BuildUpInvasionForces();
        EXPECT_EQ(w.ai.turnCounts.staged, c.staged);
        EXPECT_EQ(w.Arland().aiData.currentTargets.size(), c.targetsLeft);
        int sent = 0;
        for (const cJednostkaLadowa* unit : w.ai.ownLandUnits)
            if (unit->computerOrder == AI_ORDER_BUILD_UP_FOR_ATTACK) {
                ++sent;
                EXPECT_EQ(unit->computerTargetColumn, 5);
                EXPECT_EQ(unit->computerTargetRow, 2);
            }
        EXPECT_EQ(sent, c.staged);
        EXPECT_EQ(garrison->computerOrder, AI_ORDER_GARRISON) << "a garrison stays";
    }
}

TEST(PlannedWars, ATargetWithoutAFriendlyCityNearGetsNoForces) {
    sPlannedWar w;
    // Dania's south city links only to Dania's capital: with that link cut no own city is near.
    auto& nodes = w.game->citiesDiagram.Nodes();
    for (auto& node : nodes) node.links.clear();
    w.Targets({{8, 4, -1}, {-3, 2, -1}});
    w.Unit(1, 0, 1);
    w.ai.BuildUnitLists();
    CapturedLog log;
    w.ai.BuildUpInvasionForces();
    EXPECT_EQ(w.ai.turnCounts.staged, 0);
    EXPECT_TRUE(log.Contains(L"WARNING: cannot build up forces for invasion! No own/allied cities near invasion target!"));
    EXPECT_TRUE(log.Contains(L"WARNING: Arland's target hex (-3,2) lies off the map"));
}

// Random target lists, pressed countries and country codes: the steps never leave the map or the country
// list, never make a country the enemy of itself or of an ally, keep every entry within 0-100 and every
// war in both directions, and every act they start passes its check again.
TEST(PlannedWars, RandomTargetsAndCountryCodes) {
    std::mt19937 random(20261215);
    int acts = 0, staged = 0;
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        sPlannedWar w;
        SeedRandom(static_cast<uint32_t>(round + 1));
        const int count = w.game->countries.Count();
        w.game->relations.Reset(count);
        for (int id = 1; id <= count; ++id) {
            cCountry& c = *w.game->CountryById(id);
            c.alliance = pick(0, 6);
            c.orientation = pick(0, 5);
            c.zoneOfInfluence = pick(0, 3);
            c.allianceEntry = pick(0, 100);
            c.politicalStrength = pick(-1, 100);
            c.diplomaticPoints = pick(0, 300);
            c.socialUnrest = static_cast<float>(pick(0, 100));
            c.aiData.allianceEntryPolicy = pick(-1, 2);
            c.aiData.countriesToPress.clear();
            for (int n = pick(0, 4); n > 0; --n) c.aiData.countriesToPress.push_back(pick(-2, count + 2));
        }
        for (int a = 1; a <= count; ++a)
            for (int b = a + 1; b <= count; ++b)
                if (pick(0, 3) == 0 && !w.game->CountryById(a)->IsAlliedWith(w.game->countries, b)) w.SetWar(a, b);
        std::vector<sCountryAiData::sTarget> targets;
        for (int n = pick(0, 6); n > 0; --n) targets.push_back({pick(-3, 14), pick(-3, 8), pick(-2, 40)});
        w.Targets(targets);
        for (int id = 1; id <= 8; ++id) w.Unit(id, pick(0, 5), pick(0, 5) == 5 ? 0 : id % 6, pick(0, 13));
        CapturedLog log;
        for (int player : {1, 5, 2}) {
            w.Play(player);
            w.ai.country = w.game->CountryById(player);
            w.ai.country->aiData.currentTargets = targets;
            w.ai.turnCounts = {};
            w.ai.ConductDiplomacy();
            w.ai.BuildUnitLists();
            w.ai.DeclareWars();
            w.ai.BuildUpInvasionForces();
            w.ai.BuildUnitLists();
            for (int i = 0; i < 3; ++i) w.ai.DeclareWars();
            EXPECT_EQ(w.ai.turnCounts.refused, 0);
            const sAiTurnCounts& n = w.ai.turnCounts;
            acts += n.delays + n.hastenings + n.pressures + n.declarations;
            staged += n.staged;
        }
        EXPECT_FALSE(log.Contains(L"ERROR"));
        for (int a = 1; a <= count; ++a) {
            const cCountry& c = *w.game->CountryById(a);
            EXPECT_GE(c.allianceEntry, 0);
            EXPECT_LE(c.allianceEntry, 100);
            EXPECT_FALSE(w.game->relations.IsAtWar(a, a));
            for (int b = 1; b <= count; ++b) {
                EXPECT_EQ(w.game->relations.IsAtWar(a, b), w.game->relations.IsAtWar(b, a));
                if (a != b && w.game->relations.IsAtWar(a, b)) {
                    EXPECT_FALSE(c.IsAlliedWith(w.game->countries, b)) << a << " and " << b;
                }
            }
        }
    }
    // The rounds did act: the invariants above were put to the test.
    EXPECT_GT(acts, 20);
    EXPECT_GT(staged, 0);
}

// The whole plan over the turns: units staged (12) walk to the border and stop there in position (13); the
// next turn's declaration finds them ready and declares the war.
TEST(PlannedWars, APlannedWarGoesFromStagingToPositionToWar) {
    sPlannedWar w;
    w.Targets({{7, 2, -1}});
    std::vector<cJednostkaLadowa*> units = {w.Unit(1, 2, 1), w.Unit(2, 2, 3), w.Unit(3, 3, 4)};
    bool staged = false, inPosition = false;
    int turn = 0;
    for (; turn < 6; ++turn) {
        w.ai.turnCounts = {};
        w.ai.BuildUnitLists();
        w.ai.DeclareWars();
        if (w.ai.turnCounts.declarations > 0) break;
        // The case assignment of every turn frees the units again.
        for (cJednostkaLadowa* unit : units) {
            unit->computerOrder = AI_ORDER_NONE;
            unit->SetActionPoints(6);
        }
        w.ai.BuildUpInvasionForces();
        staged = staged || w.ai.turnCounts.staged == 3;
        w.ai.BuildUnitLists();
        w.ai.ExecuteOperationalMoves();
        for (const cJednostkaLadowa* unit : units) inPosition = inPosition || unit->computerOrder == AI_ORDER_IN_POSITION_FOR_ATTACK;
    }
    EXPECT_TRUE(staged);
    EXPECT_TRUE(inPosition);
    EXPECT_LT(turn, 6);
    EXPECT_TRUE(w.game->relations.IsAtWar(1, 5));
}

// The build-up and the declarations belong to a turn at war: a country at peace with targets stages nothing.
TEST(PlannedWars, OnlyATurnAtWarStagesForces) {
    for (bool war : {false, true}) {
        SCOPED_TRACE(war);
        sPlannedWar w;
        if (!war) w.game->relations.Reset(5);
        w.Targets({{7, 2, -1}});
        std::vector<cJednostkaLadowa*> units = {w.Unit(1, 2, 1), w.Unit(2, 2, 3), w.Unit(3, 3, 4)};
        w.ai.RunTurn();
        int staged = 0;
        for (const cJednostkaLadowa* unit : units)
            staged += unit->computerOrder == AI_ORDER_BUILD_UP_FOR_ATTACK ||
                      unit->computerOrder == AI_ORDER_IN_POSITION_FOR_ATTACK;
        EXPECT_EQ(w.ai.turnCounts.staged > 0, war);
        EXPECT_EQ(staged > 0, war);
        EXPECT_FALSE(w.game->relations.IsAtWar(1, 5));
    }
}

// A unit that finds no friendly way from its supply source to the staging city gets no order and fills no
// part of the limit: the units after it are sent instead.
TEST(PlannedWars, AUnitWithNoWayThereGathersNothing) {
    sPlannedWar w;
    // A rear city two hops from Border, so that the order asks the graph for a path.
    cCity* rear = w.AddCity(L"Rear", 0, 5, 1, CITY_REGULAR);
    w.BuildGraph();
    w.Link(rear, w.capital);
    w.Link(w.capital, w.border);
    w.Link(w.border, w.dania);
    for (cCity* city : w.game->cities) city->ComputeHops(w.game->citiesDiagram);
    sTopographyGroup all;
    all.cities = w.game->cities;
    for (int id = 1; id <= 5; ++id) w.game->strategicMovement->SetCountryTopography(id, {all});
    w.Targets({{7, 2, 15}});
    // Supplied from Borvia's city, which no link joins to Border: its path cannot be found.
    cJednostkaLadowa* cutOff = w.Unit(1, 0, 5);
    ASSERT_EQ(cutOff->HopsToCity(5, 2), 2);
    cutOff->SetSupplySourceCol(10);
    cutOff->SetSupplySourceRow(2);
    std::vector<cJednostkaLadowa*> others = {w.Unit(2, 2, 3), w.Unit(3, 3, 4), w.Unit(4, 0, 5)};
    w.ai.BuildUnitLists();
    ASSERT_EQ(w.ai.ownLandUnits.front(), cutOff);
    CapturedLog log;
    w.ai.BuildUpInvasionForces();
    EXPECT_EQ(cutOff->computerOrder, AI_ORDER_NONE);
    EXPECT_TRUE(log.Contains(L"ERROR: Nie znaleziono sciezki dla rozkazu nr 12"));
    // Strength 10 each: two units reach the limit of 15.
    EXPECT_EQ(w.ai.turnCounts.staged, 2);
    EXPECT_EQ(others[0]->computerOrder, AI_ORDER_BUILD_UP_FOR_ATTACK);
    EXPECT_EQ(others[1]->computerOrder, AI_ORDER_BUILD_UP_FOR_ATTACK);
    EXPECT_EQ(others[2]->computerOrder, AI_ORDER_NONE);
}

// A unit whose nearest city has no way over the city graph to the staging city (hops -1) is not sent there;
// one beside the staging city is (hops 0).
TEST(PlannedWars, AnUnreachableStagingCityNeverCountsAsTheNearest) {
    sPlannedWar w;
    for (sCityNode& node : w.game->citiesDiagram.Nodes()) {
        auto& links = node.links;
        links.erase(std::remove_if(links.begin(), links.end(),
                                   [&](const sCityLink& link) {
                                       return node.city == w.capital || link.node == w.capital->nodeIndex;
                                   }),
                    links.end());
    }
    for (cCity* city : w.game->cities) city->ComputeHops(w.game->citiesDiagram);
    w.Targets({{7, 2, -1}});
    cJednostkaLadowa* farAway = w.Unit(1, 1, 1);
    cJednostkaLadowa* beside = w.Unit(2, 4, 2);
    ASSERT_EQ(farAway->HopsToCity(5, 2), -1);
    w.ai.BuildUnitLists();
    w.ai.BuildUpInvasionForces();
    EXPECT_EQ(farAway->computerOrder, AI_ORDER_NONE);
    EXPECT_EQ(beside->computerOrder, AI_ORDER_BUILD_UP_FOR_ATTACK);
    EXPECT_EQ(w.ai.turnCounts.staged, 1);
}
