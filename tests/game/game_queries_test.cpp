// The game's load-time steps, queries and bulk edits on games built in code.
#include <gtest/gtest.h>

#include <algorithm>

#include "countries/country.h"
#include "framework/music_manager.h"
#include "game/game.h"
#include "game_fixture.h"
#include "kit/fatal.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "platform/audio.h"
#include "units/assault_plan.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/naval_unit.h"

namespace {

// Adds an empty fleet to the game's list, which takes over the pointer. Ships are not joined here:
// a test either links them by hand or lets CheckFleetIntegrity do it from their fleet IDs. Fleets
// stay in the order they were added, which some tests depend on.
cFleet* AddFleet(cGame& game, int owner, int id, int node = 1) {
    auto* fleet = new cFleet;
    fleet->owner = owner;
    fleet->id = id;
    fleet->node = node;
    fleet->SetName(L"Fleet " + std::to_wstring(id));
    game.fleets.push_back(fleet);
    return fleet;
}

// Links the city in both places the game looks, the city list and the hex. No owner is set,
// because a city belongs to whoever controls its hex: on this map columns 0-2 are country 1's and
// columns 3-5 country 2's.
cCity* AddCity(cGame& game, const wchar_t* name, int column, int row, int victoryPoints, float production = 0,
               int type = CITY_REGULAR) {
    auto* city = new cCity;
    city->SetName(name);
    city->column = column;
    city->row = row;
    city->victoryPoints = victoryPoints;
    city->productionPoints = production;
    city->type = type;
    game.cities.push_back(city);
    game.map->GetHex(column, row).city = city;
    return city;
}

// Runs the action with fatal errors turned into exceptions and returns the error's line. If the
// action ends normally, the test fails and the result is empty, so a caller that ignores the
// result still checks that a fatal error happened.
std::wstring FatalLine(const std::function<void()>& action) {
    FatalAsException fatal;
    try {
        action();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.code, 1);
        return error.line;
    }
    ADD_FAILURE() << "no fatal error";
    return {};
}

}  // namespace

// The unit that comes first in the list keeps the hex, and each later one on it is logged against
// that holder. The pass goes on to the end before it stops, so one attempt shows the user the
// whole set of conflicts.
TEST(GameLoadSteps, PlacementConflictsAreAllLoggedThenTheLoadEnds) {
    sCodeGame game;
    CapturedLog log;
    game.AddLand(1, 2, 1, 7);
    game.AddLand(1, -1, -1, 8);  // in reserve or aboard: never placed, never in conflict
    game.AddLand(1, -1, -1, 9);
    game.AddLand(2, 2, 1, 10);
    game.AddLand(2, 2, 1, 11);
    // The first conflict is the error, naming the table, the unit's line and the unit it met.
    EXPECT_TRUE(FatalLine([&] { game->PlaceLandUnits(); }).ends_with(L"field Hex X, Hex Y: hex (2, 1) already holds Land 7 (ID=7, line 0)"));
    const auto lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"ERROR: Trying to place land unit Land 10 (ID=10) to hex (2, 1) occupied by Land 7 (ID=7)"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"ERROR: Trying to place land unit Land 11 (ID=11) to hex (2, 1) occupied by Land 7 (ID=7)"),
              lines.end());
    // Neither of the two refused units may have replaced the first one on the hex.
    EXPECT_EQ(game->map->GetHex(2, 1).unit, game->units.landUnits[0]);

    sCodeGame air;
    CapturedLog airLog;
    air.AddAir(1, 0, 0, 1);
    air.AddAir(1, 0, 0, 2);
    FatalLine([&] { air->PlaceAirUnits(); });
    EXPECT_TRUE(airLog.Contains(L"ERROR: Trying to place air unit Air 2 (ID=2) to hex (0, 0) occupied by Air 1 (ID=1)"));

    // A unit whose hex lies off the map would land on the map's fallback hex.
    sCodeGame outside;
    CapturedLog outsideLog;
    // The map has six columns, 0 to 5, so column 6 is the first one outside it.
    outside.AddLand(1, 6, 0, 1);
    FatalLine([&] { outside->PlaceLandUnits(); });
    EXPECT_TRUE(outsideLog.Contains(L"ERROR: Unit Land 1 (ID=1) stands outside the map at (6, 0)"));
    EXPECT_EQ(outside->map->GetHex(0, 0).unit, nullptr);

    sCodeGame fine;
    fine.AddLand(1, 0, 0, 1);
    fine.AddLand(1, -1, -1, 2);
    fine.AddAir(1, 1, 0, 1);
    // No fatal error is expected from here on; should one come, it surfaces as an exception that
    // fails this test.
    FatalAsException fatal;
    fine->PlaceLandUnits();
    fine->PlaceAirUnits();
    EXPECT_EQ(fine->map->GetHex(1, 0).unit, fine->units.airUnits[0]);
}

// Ships come from their table with a fleet ID only; the check turns that into pointers in both
// directions, ship to fleet and fleet to ship. The failing half runs once with no fleets at all
// and once with fleet 4 while the ship asks for 5, so neither an empty list nor a wrong match may
// slip through.
TEST(GameLoadSteps, CheckFleetIntegrityJoinsShipsAndEndsOnAMissingFleet) {
    {
        sCodeGame game;
        CapturedLog log;
        cFleet* fleet = AddFleet(*game, 1, 4);
        cJednostkaMorska* ship = game.AddShip(1, kBattleship, 1, 4);
        game->CheckFleetIntegrity();
        EXPECT_EQ(ship->fleet, fleet);
        EXPECT_EQ(fleet->ships, std::vector<cJednostkaMorska*>{ship});
    }
    for (bool withFleets : {false, true}) {
        sCodeGame game;
        CapturedLog log;
        // The error names the table the fleet is missing from, and that path is made by putting
        // "fleets.csv" in place of the %s.
        game->folderPattern = L"data\\save\\Code\\%s";
        if (withFleets) AddFleet(*game, 1, 4);
        game.AddShip(1, kCruiser, 1, 5);
        EXPECT_TRUE(FatalLine([&] { game->CheckFleetIntegrity(); })
                        .ends_with(L"field Fleet ID: ship Ship 1 (ID=1) belongs to fleet 5, which data\\save\\Code\\fleets.csv does not hold"));
        EXPECT_TRUE(log.Contains(L"Data integrity error: Ship 1 belongs to fleet id=5, but no such fleet exists"));
    }
}

TEST(GameLoadSteps, AssignNextFreeIds) {
    sCodeGame empty;
    // The game built in code has no convoy table of its own, so one is supplied before the IDs are
    // counted.
    empty->convoyTable = std::make_unique<cConvoyTable>();
    empty->AssignNextFreeIds();
    const sNextIds& none = empty->units.nextIds;
    EXPECT_EQ(std::vector<int>({none.convoy, none.fleet, none.naval, none.land, none.air}),
              std::vector<int>({1, 1, 1, 1, 1}));

    // Each counter becomes the largest ID found plus one, and objects that are not on the map
    // count too. Ships have 8 and 2 at sea but 20 in the pool, giving 21. Land units have 5 on the
    // map, 30 in the pool and 31 aboard, giving 32. Leaving out one of these lists would hand out
    // an ID that is already taken.
    sCodeGame game;
    game->convoyTable = std::make_unique<cConvoyTable>();
    game->convoyTable->Resize(3);
    sConvoy convoy;
    convoy.id = 12;
    game->convoyTable->ConvoysOf(2)->push_back(convoy);
    AddFleet(*game, 1, 9);
    AddFleet(*game, 1, 3);
    game.AddShip(1, kCruiser, 8, 3);
    game.AddShip(1, kCruiser, 2, 9);
    auto* pooledShip = new cJednostkaMorska;
    pooledShip->id = 20;
    game->units.navalPool.push_back(pooledShip);
    game.AddLand(1, 0, 0, 5);
    auto* reserve = new cJednostkaLadowa;
    reserve->id = 30;
    // This pool holds land and air units together. The 30 belongs to a land unit, so it must not
    // be taken for an air ID; the air counter comes from 40 alone.
    game->units.landAirPool.push_back(reserve);
    auto* aboard = new cJednostkaLadowa;
    aboard->id = 31;
    game->units.landUnitsOnTransports.push_back(aboard);
    game.AddAir(1, 1, 1, 40);
    game->AssignNextFreeIds();
    const sNextIds& next = game->units.nextIds;
    EXPECT_EQ(std::vector<int>({next.convoy, next.fleet, next.naval, next.land, next.air}),
              std::vector<int>({13, 10, 21, 32, 41}));
    // Sorted by ID, so that later passes and the saved files see them in that order.
    EXPECT_EQ(game->fleets[0]->id, 3);
    EXPECT_EQ(game->units.navalUnits[0]->id, 2);
    // The first new object after a load gets the largest ID + 2.
    auto* fresh = new cJednostkaLadowa;
    // The counter stands at 32 after the largest ID of 31, yet the new unit gets 33: the
    // constructor does not hand out the stored number itself.
    EXPECT_EQ(fresh->id, 33);
    // Handing the unit to the game's list leaves its deletion to the teardown.
    game->units.landUnits.push_back(fresh);
}

TEST(GameLoadSteps, ValidateHexOwnersShowsOneBoxAndSkipsWater) {
    LoadEnglishTexts();
    sCodeGame game;
    CapturedLog log;
    // Valid IDs run from 1 to 3. One field is broken on each of three land hexes, once below the
    // range (0) and twice above it (4 and 9), so that each kind of message is seen.
    game->map->GetHex(0, 0).controller = 0;
    game->map->GetHex(1, 0).owner = 4;
    game->map->GetHex(2, 0).originalOwner = 9;
    sHex& water = game->map->GetHex(3, 0);
    // The same sort of bad values on water: open sea has no controller, so this hex must stay out
    // of the log.
    water.terrain = TERRAIN_WATER;
    water.controller = 0;
    water.owner = 7;
    game->ValidateHexOwners();
    // Three bad hexes give a single box. The details go to the log, so a badly damaged map does
    // not make the player close one box after another.
    EXPECT_EQ(game.host->calls,
              (std::vector<std::wstring>{L"message box: Invalid hex owners | Some hexes name a controller, owner or "
                                         L"original owner that is not a country; ConsoleOut.txt lists them."}));
    EXPECT_TRUE(log.Contains(L"ERR: Hex (0, 0) ma nieprawidlowego posiadacza (0)"));
    EXPECT_TRUE(log.Contains(L"ERR: Hex (1, 0) ma nieprawidlowego wlasciciela (4)"));
    EXPECT_TRUE(log.Contains(L"ERR: Hex (2, 0) ma nieprawidlowego wlasciciela pierwotnego (9)"));
    EXPECT_FALSE(log.Contains(L"Hex (3, 0)"));

    sCodeGame clean;
    clean->ValidateHexOwners();
    EXPECT_TRUE(clean.host->calls.empty());
}

TEST(GameLoadSteps, ACityOnAHexWithoutAControllerIsALoadError) {
    sCodeGame game;
    AddCity(*game, L"Harbour", 1, 1, 2);
    FatalAsException fatal;
    // The first city lies on a hex of country 1, so this call must pass. An unexpected fatal error
    // would arrive as an exception and fail the test here.
    game->CheckCityControllers();
    sHex& hex = game->map->GetHex(4, 2);
    // A water hex may be without a controller, as the owner check accepts, but a city on it would
    // belong to nobody, and the counting of points stops on such a city.
    hex.terrain = TERRAIN_WATER;
    hex.controller = 0;
    AddCity(*game, L"Drowned", 4, 2, 1);
    EXPECT_TRUE(FatalLine([&] { game->CheckCityControllers(); })
                    .ends_with(L"City Drowned at (4, 2) lies on a hex without a controller (controller id = 0)"));
}

// The pass reads each unit's transporter ID, moves the unit from the map list to the list for its
// kind of ship, and links ship and unit. Units aboard have no hex (-1, -1), which is why placement
// leaves them alone. A unit without a transporter ID stays in the map list.
TEST(GameLoadSteps, ATransporterIdNamingNoShipIsALoadErrorNamingBoth) {
    sCodeGame game;
    CapturedLog log;
    cJednostkaMorska* cargo = game.AddShip(1, kCargoShip, 3, 1);
    cJednostkaMorska* amphibious = game.AddShip(1, kAmphibiousShip, 4, 1);
    cJednostkaLadowa* first = game.AddLand(1, -1, -1, 1);
    first->transporterId = 3;
    cJednostkaLadowa* second = game.AddLand(1, -1, -1, 2);
    second->transporterId = 4;
    cJednostkaLadowa* ashore = game.AddLand(1, 0, 0, 3);
    game->LoadTransportedUnits();
    EXPECT_EQ(game->units.landUnits, std::vector<cJednostkaLadowa*>{ashore});
    EXPECT_EQ(game->units.landUnitsOnTransports, std::vector<cJednostkaLadowa*>{first});
    EXPECT_EQ(game->units.landUnitsOnAmphibious, std::vector<cJednostkaLadowa*>{second});
    EXPECT_EQ(cargo->carriedUnit, first);
    EXPECT_EQ(amphibious->carriedUnit, second);
    EXPECT_EQ(first->transporter, cargo);

    cJednostkaLadowa* lost = game.AddLand(2, -1, -1, 9);
    // No ship has this ID. The error must name both the unit and the number, since the mistake may
    // lie in either table.
    lost->transporterId = 77;
    EXPECT_EQ(FatalLine([&] { game->LoadTransportedUnits(); }),
              L"ERROR: land unit Land 9 (ID=9) is aboard the ship with ID=77, but there is no such ship");
    lost->transporterId = 3;  // a cargo ship that already carries a unit
    // Calls the unit's own step directly, so the result does not depend on what the pass that just
    // failed had already moved.
    EXPECT_EQ(FatalLine([&] { lost->LoadIntoTransporterById(); }),
              L"ERROR: land unit Land 9 (ID=9) is aboard Ship 3 (ID=3), which already carries Land 1 (ID=1)");
    game.AddShip(1, kBattleship, 5, 1);
    // The battleship exists and carries nothing, so what remains to refuse is its type: only the
    // cargo and the amphibious ship have taken a unit here.
    lost->transporterId = 5;
    FatalLine([&] { lost->LoadIntoTransporterById(); });
}

// Either code of a side, member or leader, leads to the same leader: 2 finds country 2, whose own
// code is 5, and 4 finds country 1. Codes 0 and 7 give null, and so does 3, which has no leader
// among these countries.
TEST(GameQueries, FindAllianceLeaderAndHumanCountries) {
    sCodeGame game;
    EXPECT_EQ(game->FindAllianceLeader(0), nullptr);
    EXPECT_EQ(game->FindAllianceLeader(7), nullptr);
    EXPECT_EQ(game->FindAllianceLeader(2), game->countries.ById(2));  // Axis member code 2: its leader has 5
    EXPECT_EQ(game->FindAllianceLeader(4), game->countries.ById(1));
    EXPECT_EQ(game->FindAllianceLeader(3), nullptr);
    EXPECT_TRUE(game->HasActiveHumanCountry());
    // The human flag stays set here, so the answer turns false because the country is inactive;
    // being human alone is not enough.
    game->countries.ById(1)->isActive = false;
    EXPECT_FALSE(game->HasActiveHumanCountry());
}

TEST(GameQueries, StartMusicFallsBackToPlaylistMinusOne) {
    sCodeGame game;
    // The table holds playlists -1 and 2 only. Two human countries select number 2; with none or
    // one there is no matching row, and the music falls back to -1.
    game.folder.Put("data/Music/playlists.csv", "-1;data\\Music\\none.txt\r\n2;data\\Music\\none.txt\r\n");
    CapturedLog log;
    MusicManager music;
    MusicManager* previous = gMusicManager;
    // The global points to a local object from here on. It must be put back before the test ends,
    // or later code would follow a dangling pointer.
    gMusicManager = &music;
    const struct {
        bool human1, human2;
        int playlist;
    } cases[] = {{false, false, -1}, {true, false, -1}, {true, true, 2}};
    for (const auto& c : cases) {
        game->countries.ById(1)->humanControlled = c.human1;
        game->countries.ById(2)->humanControlled = c.human2;
        game->StartMusic();
        EXPECT_EQ(music.CurrentPlaylist(), c.playlist);
    }
    gMusicManager = previous;
    AudioStopAllForTests();
}

TEST(GameQueries, VictoryPointsAndScores) {
    LoadEnglishTexts();
    sCodeGame game;
    AddCity(*game, L"Arlheim", 0, 0, 3, 2.5f);
    AddCity(*game, L"Borg", 4, 0, 5, 1.0f);
    // Puts the third country on the side of country 1, so that the points of a side and those of a
    // single country come out different.
    game->countries.ById(3)->alliance = kAlliesMember;
    game->map->GetHex(1, 3).controller = 3;
    AddCity(*game, L"Thirdton", 1, 3, 7);
    // A code that belongs to neither side gives -1, which callers can tell apart from a side with
    // 0 points.
    EXPECT_EQ(game->CountAllianceVictoryPoints(7), -1);
    EXPECT_EQ(game->CountAllianceVictoryPoints(0), -1);
    // Arlheim's 3 and Thirdton's 7 make 10, and the member code 1 gives the same sum as the leader
    // code 4. Borg's 5 belong to country 2 alone, and country 1 by itself has just its 3.
    EXPECT_EQ(game->CountAllianceVictoryPoints(1), 10);
    EXPECT_EQ(game->CountAllianceVictoryPoints(4), 10);
    EXPECT_EQ(game->CountAllianceVictoryPoints(2), 5);
    EXPECT_EQ(game->CountCountryVictoryPoints(1), 3);

    cJednostkaLotnicza* air = game.AddAir(1, 1, 1, 1);
    air->SetStrength(4);
    cJednostkaMorska* ship = game.AddShip(1, kCruiser, 1, 1);
    ship->hitPoints = 6;
    // A ship of country 2 with many hit points: if owners were not told apart, the score of
    // country 1 below would be far above 15.
    game.AddShip(2, kCruiser, 2, 1)->hitPoints = 50;
    // 4 strength + 6 HP + 3 VP + 2.5 PP = 15.5, truncated.
    EXPECT_EQ(game->CountCountryScore(1), 15);

    // Borg now belongs to nobody. Each count visits every city before it can tell whose it is, so
    // even asking for country 1, which never held Borg, ends in the error.
    game->map->GetHex(4, 0).controller = 0;
    EXPECT_EQ(FatalLine([&] { game->CountCountryVictoryPoints(1); }),
              L"City Borg is not controlled by any country (controller id = 0)! (Counting country VPs)");
    EXPECT_EQ(FatalLine([&] { game->CountAllianceVictoryPoints(1); }),
              L"City Borg is not controlled by any country (controller id = 0)! (Counting alliance VPs)");
    // The score takes its points from the country count, so the error carries that count's text.
    EXPECT_EQ(FatalLine([&] { game->CountCountryScore(2); }),
              L"City Borg is not controlled by any country (controller id = 0)! (Counting country VPs)");
}

TEST(GameQueries, CommandersAndReserves) {
    sCodeGame game;
    CapturedLog log;
    auto* commander = new sCommander;
    commander->id = 3;
    commander->country = 2;
    commander->state = kCommanderAssigned;
    game->units.commanders.push_back(commander);
    // The ID -1 stands for "no commander" and gives null without a log line, while an unknown ID
    // such as 4 also gives null but is logged.
    EXPECT_EQ(game->FindCommander(-1), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(game->FindCommander(3), commander);
    EXPECT_EQ(game->FindCommander(4), nullptr);
    EXPECT_TRUE(log.Contains(L"Commander with ID=4 not found"));
    // One still leading a unit stays assigned: free, he would be given a second unit.
    auto* leading = new sCommander;
    leading->id = 5;
    leading->country = 2;
    leading->state = kCommanderAssigned;
    cJednostkaLadowa led;  // in no list: only his link counts
    led.owner = 2;
    leading->unit = &led;
    game->units.commanders.push_back(leading);
    game->ReturnCommandersToHq(2);
    EXPECT_EQ(commander->state, kCommanderFree);
    EXPECT_EQ(leading->state, kCommanderAssigned);
    // The local unit is destroyed before the game, as locals go in reverse order, so the link is
    // cut first; otherwise the commander would point to a dead unit during the teardown.
    leading->unit = nullptr;

    cJednostkaLadowa* reserve = game.AddLand(1, 2, 2, 6);
    reserve->inReserve = true;
    // AddLand only puts the unit in the list. The hex link is set by hand, so that the move into
    // the pool has something to clear.
    game->map->GetHex(2, 2).unit = reserve;
    game.AddLand(1, 0, 1, 7);
    cJednostkaLotnicza* air = game.AddAir(2, 3, 3, 8);
    air->inReserve = true;
    game->MoveReserveUnitsToProduction();
    // The sizes are asserted because the lines below index into these lists.
    ASSERT_EQ(game->units.landUnits.size(), 1u);
    EXPECT_TRUE(game->units.airUnits.empty());
    ASSERT_EQ(game->units.landAirPool.size(), 2u);
    EXPECT_EQ(game->map->GetHex(2, 2).unit, nullptr);  // a pooled unit leaves the hex the file gave it
    // The reserve land unit and the air unit wait in the pool; the other land unit stays on the map.
    EXPECT_EQ(game->units.landAirPool[0], reserve);
    EXPECT_EQ(game->units.landAirPool[1], air);
    EXPECT_EQ(game->units.landUnits[0]->id, 7);
    game->DeleteProductionUnitsOfCountry(1);
    // Only the pooled unit of country 1 is gone; the air unit of country 2 stays. The test does
    // not touch the removed unit's pointer again.
    EXPECT_EQ(game->units.landAirPool, std::vector<cJednostka*>{air});
}

TEST(GameQueries, EffectivenessEditsAndSupplySources) {
    sCodeGame game;
    // The hex is still controlled by country 1 but first belonged to country 2, which separates
    // the two ideas of ownership for the next call.
    game->map->GetHex(1, 1).originalOwner = 2;
    cJednostkaLadowa* inside = game.AddLand(1, 1, 1, 1);
    cJednostkaLadowa* outside = game.AddLand(1, 0, 0, 2);
    cJednostkaLadowa* other = game.AddLand(2, 4, 1, 3);
    // Gives 5 to units of country 1 that stand on land originally country 2's. The unit at (1, 1)
    // qualifies, the one at (0, 0) does not: the original owner decides, not the present
    // controller.
    game->ChangeEffectivityInCountry(2, 1, 5);
    EXPECT_EQ(inside->eventsEffect, 5);
    EXPECT_EQ(outside->eventsEffect, 0);
    // The area runs from (0, 0) to (4, 1) with its edges included, as the unit at the far corner
    // (4, 1) is changed. The unit at (1, 1) lies inside as well but belongs to country 1, so it
    // keeps its 5.
    game->ChangeEffectivityInArea(0, 0, 4, 1, 2, -3);
    EXPECT_EQ(other->eventsEffect, -3);
    EXPECT_EQ(inside->eventsEffect, 5);

    cCity* supply = AddCity(*game, L"A", 0, 0, 0, 0, CITY_REGULAR_SUPPLY);
    cCity* port = AddCity(*game, L"B", 1, 0, 0, 0, CITY_PORT_SUPPLY);
    cCity* foreign = AddCity(*game, L"C", 4, 0, 0, 0, CITY_REGULAR_SUPPLY);
    // Each supply city falls back to the plain type of its own kind, so a port stays a port. The
    // city at (4, 0) lies on country 2's land and keeps its supply.
    game->RevokeSupplySourcesOfCountry(1);
    EXPECT_EQ(supply->type, CITY_REGULAR);
    EXPECT_EQ(port->type, CITY_PORT);
    EXPECT_EQ(foreign->type, CITY_REGULAR_SUPPLY);

    // "First" means first in the list: the unit at (1, 1) was added before the one at (0, 0). Its
    // pointer must not be used after this call.
    game->KillFirstLandUnitOfCountry(1);
    EXPECT_EQ(game->units.landUnits, (std::vector<cJednostkaLadowa*>{outside, other}));
    // Country 1 has no air units, and the call reports that by returning false.
    EXPECT_FALSE(game->KillFirstAirUnitOfCountry(1));
}

TEST(GameQueries, NavalLookupsAndShoreBombardmentFleet) {
    sCodeGame game;
    // The fleet with the higher ID is added first on purpose, so that the order of the list and
    // the order of the IDs disagree and the results below show which one a lookup follows.
    cFleet* later = AddFleet(*game, 1, 8, 5);
    cFleet* lower = AddFleet(*game, 1, 2, 5);
    AddFleet(*game, 1, 1, 6);
    // Both fleets get a battleship and a cruiser, ships 10 and 11 in fleet 8 and ships 20 and 21
    // in fleet 2, so the ships themselves give neither fleet the edge.
    for (auto [fleet, firstId] : {std::pair{later, 10}, std::pair{lower, 20}}) {
        for (int k = 0; k < 2; ++k) {
            cJednostkaMorska* ship = game.AddShip(1, k ? kCruiser : kBattleship, firstId + k, fleet->id);
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
        }
    }
    cJednostkaMorska* done = game.AddShip(1, kBattleship, 30, 8);
    // A third ship joins fleet 8 but has already bombarded this turn, so it must not tip the
    // choice towards that fleet.
    done->shoreBombardmentDone = true;
    later->ships.push_back(done);
    EXPECT_EQ(game->FindNavalUnitById(21), lower->ships[1]);
    EXPECT_EQ(game->FindNavalUnitById(99), nullptr);
    // Fleet 2 is picked although fleet 8 stands before it in the list. The pick also marks the
    // chosen fleet's ships, and only those, so the call changes state besides returning an answer.
    EXPECT_EQ(game->PickShoreBombardmentFleet(1, 5), lower);
    EXPECT_TRUE(lower->ships[0]->mark && lower->ships[1]->mark);
    EXPECT_FALSE(later->ships[0]->mark);
    // The fleet at node 6 has no ships, so nothing is picked. The marks of the previous pick are
    // cleared all the same and do not linger after a failed one.
    EXPECT_EQ(game->PickShoreBombardmentFleet(1, 6), nullptr);
    EXPECT_FALSE(lower->ships[0]->mark);

    // Fleets stand at node 5, but none has moved yet, and this lookup sees only fleets with the
    // moved flag.
    EXPECT_EQ(game->FindFleetInSeaNode(5, 1), nullptr);
    later->moved = true;
    EXPECT_EQ(game->FindFleetInSeaNode(5, 1), later);
    lower->moved = true;  // the last of the list wins
    EXPECT_EQ(game->FindFleetInSeaNode(5, 1), lower);
    EXPECT_EQ(game->FindFleetInSeaNode(5, 2), nullptr);
}

TEST(GameServices, TheMapAsksTheRealCountriesAndRelations) {
    sCodeGame game;
    CapturedLog log;
    const cMapServices& services = MapServices();
    EXPECT_EQ(&services, static_cast<const cMapServices*>(game.game.get()));
    EXPECT_EQ(UnitWorld(), static_cast<cUnitWorld*>(game.game.get()));
    // War is set in one direction only, so the two questions below tell whether the arguments
    // reach the relations in the right order.
    game->relations.SetWar(1, 2, true);
    game->countries.ById(3)->alliance = kAlliesMember;
    EXPECT_TRUE(services.IsAtWar(1, 2));
    EXPECT_FALSE(services.IsAtWar(2, 1));
    EXPECT_TRUE(services.IsAlliedWith(1, 3));
    EXPECT_FALSE(services.IsAlliedWith(1, 2));
    EXPECT_EQ(services.CountryById(2), game->countries.ById(2));
    // ID 0 means "no country" on a hex, so the services must answer it with null or false. The
    // alliance and war questions also log it.
    EXPECT_EQ(services.CountryById(0), nullptr);
    EXPECT_FALSE(services.IsAlliedWith(0, 1));
    EXPECT_FALSE(services.IsAlliedWith(1, 0));
    EXPECT_FALSE(services.IsAtWar(0, 1));
    EXPECT_TRUE(log.Contains(L"ERROR: Country ID parameter was 0 while checking alliance!"));
    EXPECT_TRUE(log.Contains(L"ERROR: Country ID parameter was 0 while checking relations"));
    // The hex rules see the same through the game: a hex held by country 1 is friendly to its ally 3, and
    // a unit of country 2 next to a hex is an enemy of country 1, at war with it.
    const sHex& held = game->map->GetHex(0, 0);
    EXPECT_EQ(held.GetController(), game->countries.ById(1));
    EXPECT_TRUE(held.IsControlledByFriend(3));
    EXPECT_FALSE(held.IsControlledByFriend(2));
    EXPECT_TRUE(game->map->GetHex(4, 0).IsNonNeutralLand(1));
    // Completes the war in the other direction, so that countries 1 and 2 are enemies whichever
    // side is asked about.
    game->relations.SetWar(2, 1, true);
    game.AddLand(2, 3, 1, 1);
    // AddLand leaves the hex without a unit; placing it puts the unit on (3, 1), right beside (2,
    // 1), where the neighbour check can find it.
    game->PlaceLandUnits();
    EXPECT_TRUE(game->map->IsNearEnemyUnit(1, 2, 1));
    // Country 3 is allied with country 1 but has no war of its own with country 2, so the same
    // unit is no enemy to it.
    EXPECT_FALSE(game->map->IsNearEnemyUnit(3, 2, 1));
    // Without a current country the ID is 0, not an error.
    EXPECT_EQ(game->CurrentCountryId(), 0);
    game->SetCurrentCountry(game->countries.ById(2));
    EXPECT_EQ(game->CurrentCountryId(), 2);
}

TEST(GameLoadSteps, ANewGamesAirborneUnitsMayDropAtOnce) {
    sCodeGame game;
    // Different values for the two countries show that each unit reads the constant of its own
    // owner. The first unit's counter is set to 0 beforehand and must end at 3, the second at 5.
    game->countries.ById(1)->constants.SetInt(1127, 3);
    game->countries.ById(2)->constants.SetInt(1127, 5);
    cJednostkaLadowa* first = game.AddLand(1, 0, 0, 1);
    cJednostkaLadowa* second = game.AddLand(2, 4, 0, 2);
    first->turnsSinceParadrop = 0;
    game->ReadyAirborneUnits();
    EXPECT_EQ(first->turnsSinceParadrop, 3);
    EXPECT_EQ(second->turnsSinceParadrop, 5);
}

TEST(GameLoad, RenderDrawsThePanelsThroughTheHost) {
    sCodeGame game;
    // Works on a game that was never started. The time step is handed on but does not show in the
    // recorded call.
    game->Render(0.016f);
    EXPECT_EQ(game.host->calls, std::vector<std::wstring>{L"render panels"});
}

namespace {

// Every draw gives the same value.
struct sFixedDraws : cCombatDraws {
    explicit sFixedDraws(int v) : value(v) {}
    // The bounds are ignored, so a test can place the draw exactly at a chance or just above it.
    int Range(int, int) override { return value; }
    int value;
};

TEST(GameQueries, ShipGatheringsTakeEachShipByItsOwnersChance) {
    sCodeGame game;
    for (int id = 1; id <= 3; ++id) {
        sWezelGrafuMorz node;
        node.id = id;
        // The only edge goes from node 1 to node 2. Node 3 has none, so a ship there cannot count
        // as near node 2.
        if (id == 1) node.edges.push_back({2, -1, -1});
        game->seaGraph.Nodes().push_back(node);
    }
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
    for (auto& country : game->countries) {
        // Both chances are 50 for each country, so a single fixed draw decides for the whole sea:
        // 50 still takes a ship and 51 does not.
        country->constants.SetInt(1142, 50);
        country->constants.SetInt(1143, 50);
    }
    // AddShip stores only the fleet ID. The pointers in both directions are set here because
    // CheckFleetIntegrity, which would join them, is not run in this test.
    auto ship = [&](int owner, int type, int id, cFleet* fleet) {
        cJednostkaMorska* s = game.AddShip(owner, type, id, fleet->id);
        s->fleet = fleet;
        fleet->ships.push_back(s);
        return s;
    };
    cFleet* own = AddFleet(*game, 1, 1, 2);
    cJednostkaMorska* battleship = ship(1, kBattleship, 1, own);
    cJednostkaMorska* cargo = ship(1, kCargoShip, 2, own);
    cJednostkaMorska* linked = ship(2, kCruiser, 3, AddFleet(*game, 2, 2, 1));
    ship(2, kCruiser, 4, AddFleet(*game, 2, 3, 3));  // no way from node 3 to node 2

    std::vector<cJednostkaMorska*> found;
    // Starts at a value no count can give, so the 1 below must have been written by the call.
    int transports = -1;
    {
        sFixedDraws draws(50);
        cCombatDraws* previous = SetNavalDraws(&draws);
        EXPECT_FLOAT_EQ(game->GatherFriendlyShipsInSeaNode(1, 2, found, transports),
                        battleship->NavalStrength() + cargo->NavalStrength());
        EXPECT_EQ(found, (std::vector<cJednostkaMorska*>{battleship, cargo}));
        EXPECT_EQ(transports, 1);
        // The list still holds the two friendly ships from the call before. Finding only the
        // cruiser from node 1 shows that each gathering empties it first.
        EXPECT_FLOAT_EQ(game->GatherEnemyShipsNearSeaNode(1, 2, found), linked->NavalStrength());
        EXPECT_EQ(found, (std::vector<cJednostkaMorska*>{linked}));
        // The hook points to a local object, so the previous source goes back before the block
        // ends and that object is destroyed.
        SetNavalDraws(previous);
    }
    sFixedDraws above(51);
    cCombatDraws* previous = SetNavalDraws(&above);
    EXPECT_FLOAT_EQ(game->GatherFriendlyShipsInSeaNode(1, 2, found, transports), 0.0f);
    EXPECT_TRUE(found.empty());
    // The count falls back from 1 to 0: it is reset on each call, even when no ship is taken.
    EXPECT_EQ(transports, 0);
    EXPECT_FLOAT_EQ(game->GatherEnemyShipsNearSeaNode(1, 2, found), 0.0f);
    SetNavalDraws(previous);
}

}  // namespace
