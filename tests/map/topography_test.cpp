// Land topography: world groups on islands, the nearest-city grid and its ties, the per-country groups.
#include <gtest/gtest.h>

#include "kit/console.h"
#include "geo_fixtures.h"
#include "map/topography.h"

namespace {

// A west island (columns 0-1), an east island (columns 4-6) and a cityless islet at (0, 3).
const char kIslands[] =
    "size 7 4\n"
    "terrain\n"
    "..~~...\n"
    "..~~...\n"
    "~~~~...\n"
    ".~~~~~~\n"
    "controller\n"
    "11..222\n"
    "11..222\n"
    "....222\n"
    "1......\n";

}  // namespace

// Cities are listed alternating between the islands, so the expected groups can only come from
// land connection and not from neighbouring places in the list.
TEST(Topography, WorldGroupsFollowTheIslands) {
    cGeoServices services;
    cMap map;
    BuildTestMap(map, kIslands);
    cCityBook cities;
    cCity* east1 = cities.Add(map, L"East One", 4, 0, CITY_REGULAR);
    cCity* west1 = cities.Add(map, L"West One", 0, 0, CITY_REGULAR_SUPPLY);
    cCity* east2 = cities.Add(map, L"East Two", 6, 2, CITY_REGULAR);
    cCity* mine = cities.Add(map, L"Mine", 1, 1, CITY_RESOURCES);
    cCity* west2 = cities.Add(map, L"West Two", 1, 0, CITY_PORT_SUPPLY);

    CapturedLog log;
    cWorldTopography world;
    world.ComputeWorldTopography(map, cities.List());
    ASSERT_EQ(world.Groups().size(), 2u);
    // Group order follows the city list: East One is listed first, so the east island is group 0.
    // Members keep list order too, and the cityless islet yields no group.
    EXPECT_EQ(world.Groups()[0].cities, (std::vector<cCity*>{east1, east2}));
    EXPECT_EQ(world.Groups()[1].cities, (std::vector<cCity*>{west1, west2}));
    // Mine stands on the west island among grouped cities, so its type alone keeps it out.
    for (const sTopographyGroup& group : world.Groups()) EXPECT_FALSE(group.Contains(mine));
    EXPECT_TRUE(log.Contains(L"Liczę topografię dla Całego Świata!!"));
    // West One is the earliest listed city of its island, so it is the one that starts the group.
    // The Polish wording is matched here, so rewording a message means updating these strings.
    EXPECT_TRUE(log.Contains(L"Znalazłem sprzyjające miasto: West One, rozpoczynam tworzenie grupy."));
    EXPECT_TRUE(log.Contains(L"W grupie są następujące miasta:"));

    world.AssignNearestCities(map, cities.List());
    EXPECT_EQ(world.NearestCity(4, 0), east1);
    EXPECT_EQ(world.NearestCity(6, 2), east2);
    // West Two at (1, 0) is also adjacent, so West One wins this hex by being listed earlier.
    EXPECT_EQ(world.NearestCity(1, 1), west1);  // a resources site claims nothing, even its own hex
    EXPECT_EQ(world.NearestCity(2, 0), nullptr);  // water
    EXPECT_EQ(world.NearestCity(0, 3), nullptr);  // land no city reaches
    // Valid columns run from 0 to 6 on this map; -1 and 7 check that a lookup just past either
    // edge yields null.
    EXPECT_EQ(world.NearestCity(-1, 0), nullptr);
    EXPECT_EQ(world.NearestCity(7, 0), nullptr);

    // Release must drop both results, the groups and the nearest-city grid: (4, 0) gave East One a
    // moment ago and now gives null.
    world.ReleaseTopography();
    EXPECT_TRUE(world.Groups().empty());
    EXPECT_EQ(world.NearestCity(4, 0), nullptr);
}

TEST(Topography, EquallyNearHexGoesToTheCityListedFirst) {
    cGeoServices services;
    // Both listing orders are run on the same row, so a tie settled by position instead of by list
    // order would fail one of the passes.
    for (bool leftFirst : {false, true}) {
        SCOPED_TRACE(leftFirst);
        cMap map;
        BuildTestMap(map, "size 5 1\nterrain\n.....\ncontroller\n11111\n");
        cCityBook cities;
        cCity* left = nullptr;
        cCity* right = nullptr;
        if (leftFirst) left = cities.Add(map, L"Left", 0, 0, CITY_REGULAR);
        right = cities.Add(map, L"Right", 4, 0, CITY_REGULAR);
        if (!leftFirst) left = cities.Add(map, L"Left", 0, 0, CITY_REGULAR);
        cWorldTopography world;
        // No groups are computed first: the nearest-city grid depends only on the map and the city
        // list.
        world.AssignNearestCities(map, cities.List());
        EXPECT_EQ(world.NearestCity(1, 0), left);
        // Hex 2 is two steps from either end, so it changes hands with the order. Hexes 1 and 3
        // are one step from one city and three from the other, so they never do.
        EXPECT_EQ(world.NearestCity(2, 0), leftFirst ? left : right);
        EXPECT_EQ(world.NearestCity(3, 0), right);
    }
}

TEST(Topography, EveryEquallyNearColumnGoesToTheEarlierCity) {
    // The middle column lies two steps from both cities (the grid is mirror-symmetric about it).
    cGeoServices services;
    cMap map;
    BuildTestMap(map, "size 5 3\nterrain\n.....\n.....\n.....\ncontroller\n11111\n11111\n11111\n");
    cCityBook cities;
    cCity* west = cities.Add(map, L"West", 0, 1, CITY_REGULAR);
    cCity* east = cities.Add(map, L"East", 4, 1, CITY_REGULAR);
    cWorldTopography world;
    world.AssignNearestCities(map, cities.List());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(world.NearestCity(1, row), west);
        EXPECT_EQ(world.NearestCity(2, row), west);  // equally near: the city listed first
        EXPECT_EQ(world.NearestCity(3, row), east);
    }
}

TEST(StrategicMovement, FirstGroupHoldingTheTargetDecides) {
    cGeoServices services;
    cMap map;
    // The groups are supplied by hand below, so this map only gives the cities hexes to stand on.
    map.Reset(4, 1);
    cCityBook cities;
    cCity* a = cities.Add(map, L"A", 0, 0, CITY_REGULAR);
    cCity* b = cities.Add(map, L"B", 1, 0, CITY_REGULAR);
    cCity* c = cities.Add(map, L"C", 2, 0, CITY_REGULAR);
    cStrategicMovement movement;
    movement.Init(3);
    EXPECT_EQ(movement.CountryCount(), 3);
    EXPECT_FALSE(movement.CitiesInSameGroup(2, a, b));  // an empty entry until the first supply pass

    CapturedLog log;
    // B belongs to two groups, which makes the lookup order visible, and the empty group between
    // them still counts towards the three elements logged and returned.
    movement.SetCountryTopography(2, {sTopographyGroup{{a, b}}, sTopographyGroup{}, sTopographyGroup{{b, c}}});
    EXPECT_TRUE(log.Contains(L"Wsadzone! Od teraz topografia kraju o id=2 ma 3 elementów"));
    EXPECT_TRUE(log.Contains(L"!!! Ustawiam topografię kraju o id=2"));
    EXPECT_TRUE(log.Contains(L"Topografia ta wygląda tak:"));
    EXPECT_TRUE(log.Contains(L"Nowa Grupa. Oto jej miasta:"));
    EXPECT_TRUE(movement.CitiesInSameGroup(2, a, b));
    EXPECT_TRUE(movement.CitiesInSameGroup(2, b, c));
    // The second argument is the target. For (b, c) the first group holding C is {B, C}, which has
    // B, so the answer is true; for (c, b) the search stops at {A, B}, which lacks C, and never
    // reaches {B, C}. The relation is therefore not symmetric.
    EXPECT_FALSE(movement.CitiesInSameGroup(2, c, b));  // B's first group is {A, B}
    EXPECT_TRUE(movement.CitiesInSameGroup(2, a, a));
    EXPECT_FALSE(movement.CitiesInSameGroup(1, a, b));
    EXPECT_EQ(movement.CountryGroups(2).size(), 3u);

    // IDs outside the table are refused, not written past it.
    movement.SetCountryTopography(0, {});
    // With three countries, 4 is the first ID past the end, the value an off-by-one bound would
    // let through.
    movement.SetCountryTopography(4, {});
    EXPECT_TRUE(log.Contains(L"ERROR: topography for country ID=4, which is not in the table"));
    // Queries tolerate unknown IDs as well, answering false or an empty list.
    EXPECT_FALSE(movement.CitiesInSameGroup(9, a, b));
    EXPECT_TRUE(movement.CountryGroups(-1).empty());
    // A repeated Init discards stored groups even when the count is unchanged: A and B shared a
    // group in country 2 until here.
    movement.Init(3);
    EXPECT_FALSE(movement.CitiesInSameGroup(2, a, b));
}
