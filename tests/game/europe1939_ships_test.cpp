// Ships in the built Europe 1939 scenario: what each side sees at Scapa Flow, a ship killed while the map
// shows it, and fleets and ships through a save and a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

#include "countries/country.h"
#include "events/event_records.h"
#include "events/world_effects.h"
#include "framework/hint.h"
#include "map/hex_map.h"
#include "game/naval_kill.h"
#include "game/purchases.h"
#include "game/unit_panel_model.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

namespace {

// Tests a loaded game through one fixture, which googletest builds anew for each test, so a test
// may kill ships, change the turn or end the game without disturbing the next. The tests act on
// the live game and then read the outcome from the sea graph's nodes, the unit and fleet lists or
// the global hint. What a node shows depends on the country last given to RecalculateVisibility,
// so that call comes before a node's ship counts or shown units are read. Objects are found by id
// or name after a reload, not through pointers taken before it.
const std::wstring kEurope = MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939");
constexpr int kScapaFlow = 45;
using Counts = std::array<int, kShipTypes>;

// Members are destroyed in reverse order of declaration, so the game goes first, while the folder
// it was loaded from still exists.
class EuropeShips : public ::testing::Test {
protected:
    // Works on a copy of the scenario and the counters, so that the saves made by a test land in
    // the test's own folder. A failed assertion here keeps the test body from running.
    void SetUp() override {
        const std::filesystem::path game = BRV_GAME_DIR;
        ASSERT_TRUE(std::filesystem::exists(game / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            std::filesystem::copy(game / dir, folder_.Path(dir), std::filesystem::copy_options::recursive);
        }
        // Seeded before the load, so that whatever loading draws at random comes out the same on
        // each run.
        SeedRandom(5);
        game_.Load(kEurope, false);
    }
    // Looks the node up in the game loaded at the time of the call.
    const sWezelGrafuMorz& Node(int id) { return game_->seaGraph.Node(id); }

    GameFolder folder_;
    FatalAsException fatal_;
    cLoadedGame game_;
};

TEST_F(EuropeShips, ThePortShowsTheHomeFleetToItsOwnerAndNothingToOthers) {
    game_->RecalculateVisibility(game_->countries.ById(1));
    EXPECT_EQ(Node(kScapaFlow).name, L"Scapa Flow");
    // One count per ship type; 1 + 3 + 2 makes six ships, the number the killing loop in the next
    // test allows for.
    EXPECT_EQ(Node(kScapaFlow).ownShips, (Counts{1, 3, 2, 0, 0, 0}));
    EXPECT_NE(Node(kScapaFlow).shownOwnUnit, nullptr);
    // The node still carries the counts and the shown ship of country 1 from above, so these
    // passes also check that a recalculation for another viewer clears them.
    for (int viewer : {4, 2}) {
        game_->RecalculateVisibility(game_->countries.ById(viewer));
        EXPECT_EQ(Node(kScapaFlow).ownShips, Counts{}) << viewer;
        EXPECT_EQ(Node(kScapaFlow).alliedShips, Counts{}) << viewer;
        EXPECT_EQ(Node(kScapaFlow).visibleEnemyShips, Counts{}) << viewer;
        EXPECT_EQ(Node(kScapaFlow).shownOwnUnit, nullptr) << viewer;
    }
}

TEST_F(EuropeShips, AShipKilledWhileShownLeavesNoNodePointingAtIt) {
    game_->RecalculateVisibility(game_->countries.ById(1));
    cUnit* shown = Node(kScapaFlow).shownOwnUnit;
    ASSERT_NE(shown, nullptr);
    // Kill every ship the port shows, one after another: each time another is shown, until none is left.
    for (int n = 0; n < 6 && shown; ++n) {
        // From here on the old pointer serves only as an address to compare with; its ship must
        // not be read again.
        KillNavalUnit(*shown, true);
        for (const sWezelGrafuMorz& node : game_->seaGraph.Nodes()) {
            EXPECT_NE(node.shownOwnUnit, shown);
            EXPECT_NE(node.shownEnemyUnit, shown);
        }
        // No RecalculateVisibility runs inside the loop, so the kill itself has to put another
        // ship, or null, on the node.
        shown = Node(kScapaFlow).shownOwnUnit;
        if (shown) {
            const auto& ships = game_->units.navalUnits;
            // The ship now shown must still be in the game's list, which is checked before its
            // field is read.
            EXPECT_NE(std::find(ships.begin(), ships.end(), shown), ships.end());
            EXPECT_EQ(shown->spottedLevel, 6);  // ASan: reading a freed ship fails here
        }
    }
    // Six kills are the limit: a seventh ship in port would leave the pointer set and fail here.
    EXPECT_EQ(shown, nullptr);
    std::vector<cFleet*> left;
    // Killing the ships must also clear away their fleets; an empty fleet left in the port would
    // be listed here.
    GetFleetsInZone(Node(kScapaFlow), left);
    EXPECT_TRUE(left.empty());
}

TEST_F(EuropeShips, SaveAndReloadKeepFleetsShipsHitPointsAndFlags) {
    ASSERT_FALSE(game_->units.navalUnits.empty());
    cJednostkaMorska* ship = game_->units.navalUnits.front();
    // Ids are copied out as plain numbers because the ship and its fleet are looked up afresh in
    // the reloaded game.
    const int id = ship->id;
    const int fleetId = ship->fleet->id;
    ship->hitPoints = 2;
    ship->shoreBombardmentDone = true;
    ship->reconDone = true;
    ship->lastTurnInPort = 7;
    ship->fleet->formation = 1;
    const size_t ships = game_->units.navalUnits.size(), fleets = game_->fleets.size();
    ASSERT_TRUE(game_.Save(L"data\\save\\Ships"));
    game_.Load(MakeFolderPattern(eGameFolder::kSaves, L"Ships"), true);
    EXPECT_EQ(game_->units.navalUnits.size(), ships);
    EXPECT_EQ(game_->fleets.size(), fleets);
    cJednostkaMorska* again = game_->FindNavalUnitById(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->hitPoints, 2);
    EXPECT_TRUE(again->shoreBombardmentDone);
    EXPECT_TRUE(again->reconDone);
    // The one flag not set above: it shows that the loaded flags are not simply all true or
    // shifted by one.
    EXPECT_FALSE(again->airstrikeDone);
    EXPECT_EQ(again->lastTurnInPort, 7);
    ASSERT_NE(again->fleet, nullptr);
    EXPECT_EQ(again->fleet->id, fleetId);
    EXPECT_EQ(again->fleet->formation, 1);
    for (const cFleet* fleet : game_->fleets) {
        EXPECT_FALSE(fleet->ships.empty());
        // The link must hold both ways: each ship in a fleet's list points back at that same
        // fleet.
        for (const cJednostkaMorska* s : fleet->ships) EXPECT_EQ(s->fleet, fleet);
    }
}

// A ship that comes onto the map comes from a port (or the yard) then: its time at sea starts in that impulse,
// however it came, and it fights as a ship fresh from port. Liverpool (38) holds no British fleet; Scapa Flow
// (45) the Home Fleet, which has not moved.
TEST_F(EuropeShips, AShipNewOnTheMapStartsItsTimeAtSeaThen) {
    constexpr int kUnitedKingdom = 1, kLiverpool = 38, kWesternApproaches = 11, kTurn = 23;
    cGame& game = *game_;
    // Set before any ship arrives, since each case expects the ship to carry this turn, 23, as its
    // last one in port.
    game.info.turn = kTurn;
    cCountry& britain = *game.countries.ById(kUnitedKingdom);
    game.controller.SetCurrentCountry(&britain, game.countries);
    // Ample points, so that no case fails for want of money or transport after the earlier ones
    // have spent theirs.
    britain.productionPoints = 10000.0;
    britain.seaTransportPoints = britain.amphibiousInvasionPoints = 100;
    const sWezelGrafuMorz& liverpool = Node(kLiverpool);
    ASSERT_EQ(game.map->GetHex(liverpool.column, liverpool.row).controller, kUnitedKingdom);

    // The British land unit next on the list, put on a free hex beside Liverpool's quay and ready to board.
    std::vector<cJednostkaLadowa*> troops;
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->owner == kUnitedKingdom && unit->GetType() == kInfantry) troops.push_back(unit);
    // Takes units from the end of the list and never gives one back. Three of the cases below call
    // it, so the scenario must hold at least three British infantry units.
    auto nextTroops = [&]() -> cJednostkaLadowa& {
        cJednostkaLadowa* unit = troops.back();
        troops.pop_back();
        for (int direction = 0; direction < kHexDirections; ++direction) {
            sHex* hex = game.map->GetNeighbour(liverpool.column, liverpool.row, direction);
            // Passes over the map's edge, occupied hexes and water. If no neighbour is free, the
            // unit stays where it was.
            if (!hex || hex->unit || hex->IsWater()) continue;
            // The old hex is emptied while the unit still holds its old coordinates; after they
            // are overwritten it could not be found this way.
            game.map->GetHex(unit->column, unit->row).unit = nullptr;
            hex->unit = unit;
            unit->column = hex->column;
            unit->row = hex->row;
            break;
        }
        unit->SetActionPoints(3);
        unit->freezeTime = 0;
        return *unit;
    };
    // Buys a ship into the pool and deploys it at a sea node, with -1 for the hex coordinates. An
    // empty answer from DeployFromPool counts as success. A failed purchase gives null, which
    // skips the deployment and is caught again in the loop over the cases.
    auto bought = [&](int node) {
        const sPurchaseResult purchase = BuyPurchase(britain, game, kItemFirstNaval + 2, 0, true);
        auto* ship = static_cast<cJednostkaMorska*>(purchase.unit);
        EXPECT_TRUE(ship && DeployFromPool(*ship, {-1, -1, node}, kUnitedKingdom).empty());
        return ship;
    };
    // Runs a scenario event's effect directly, with the parameters filled in from index 0. The new
    // ship is recognised by the growth of the naval list: if it grew, the last entry is returned,
    // otherwise null.
    auto event = [&](const wchar_t* method, std::vector<double> params) {
        sEventEffect effect;
        effect.method = method;
        effect.line = 1;
        effect.paramString[0] = L"New";
        for (size_t i = 0; i < params.size(); ++i) effect.param[i] = params[i];
        const size_t before = game.units.navalUnits.size();
        EXPECT_TRUE(RunWorldEffect(game, effect));
        return game.units.navalUnits.size() > before ? game.units.navalUnits.back() : nullptr;
    };
    // The panel's dialogs play no part in boarding.
    struct sQuietPanel : cUnitPanelInterface {
        void OpenRename(const std::wstring&, const std::wstring&, const std::wstring&) override {}
        void OpenCommanders(cJednostka&) override {}
        void OpenReplacements(cJednostka&) override {}
        void OpenDisbandQuestion(const std::wstring&) override {}
        void Refresh() override {}
    } panel;
    // Goes the way of a player's order: the unit is shown in the panel first, then the button's
    // event is sent to it. The ship is read from the unit afterwards, so null means that boarding
    // did not happen.
    auto playerBoards = [&](int order) {
        cJednostkaLadowa& unit = nextTroops();
        cUnitPanelOrders orders(game, panel);
        orders.ShowUnit(kCategoryLand, unit.id);
        orders.OnEvent(order);
        return unit.transporter;
    };
    // The cases share one game and run in this order. The first must stay ahead of the others that
    // use Liverpool, as it counts on finding no British fleet there.
    const struct {
        const char* how;
        std::function<cJednostkaMorska*()> come;
    } cases[] = {
        {"bought and deployed: a new fleet", [&] { return bought(kLiverpool); }},
        {"bought and deployed: the fleet in port", [&] { return bought(kScapaFlow); }},
        {"the player's troops board a transport", [&] { return playerBoards(kUnitPanelTransport); }},
        {"the player's troops board a landing ship", [&] { return playerBoards(kUnitPanelLandingShip); }},
        {"the computer's troops board",
         [&] { return nextTroops().LoadOntoFleet(kCargoShip, kLiverpool, FLEET_AI_TRANSPORT)->ships.front(); }},
        {"an event's ship in a port", [&] { return event(L"SeaNode.AddNavalUnit", {kLiverpool, kUnitedKingdom, 42, 3}); }},
        {"an event's ship at sea", [&] { return event(L"SeaNode.AddNavalUnit", {kWesternApproaches, kUnitedKingdom, 42, 3}); }},
        {"an event's troops aboard",
         [&] { return event(L"SeaNode.AddLandUnit", {kLiverpool, kCargoShip, kUnitedKingdom, kInfantry, 1, 50}); }},
    };
    // The trace adds the case's name to a failure message. A null ship or fleet ends the whole
    // test, as the later checks would read through it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        cJednostkaMorska* ship = c.come();
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(ship->fleet, nullptr);
        // Turn 23 is both the current turn and the ship's last in port, so no turns have passed
        // since.
        EXPECT_EQ(ship->lastTurnInPort, kTurn);
        EXPECT_EQ(ship->TurnsSincePort(), 0);
        EXPECT_FALSE(ship->LongAtSea());
    }
}

}  // namespace

namespace {

// The hint keeps a bare pointer to a node inside the game's sea graph, so it has to be dropped at
// the latest when the game ends, or it would outlive what it points at.
TEST_F(EuropeShips, HoveringANodesHexHandsTheHintItsBoxUntilTheGameEnds) {
    const sWezelGrafuMorz& scapa = Node(kScapaFlow);
    cMap& map = *game_->map;
    game_->controller.HoverHex(&map.GetHex(scapa.column, scapa.row));
    EXPECT_EQ(gHint.source, &scapa);
    // A hex without a node takes the box away.
    for (const sHex& hex : map.Hexes())
        if (hex.anchoredSeaNode == 0) {
            // HoverHex takes a hex that can be changed, while the list gives constant ones. The
            // first hex with node number 0, meaning none, is enough.
            game_->controller.HoverHex(&const_cast<sHex&>(hex));
            break;
        }
    EXPECT_EQ(gHint.source, nullptr);
    // Hovers the port again so that EndGame has a pointer to clear; without this the last check
    // would pass on the null left from before.
    game_->controller.HoverHex(&map.GetHex(scapa.column, scapa.row));
    game_->EndGame();
    EXPECT_EQ(gHint.source, nullptr);
}

}  // namespace

// The countries' own words for their types and the leaders' names keep their accents and umlauts from the
// scenario's sources through the 8-bit tables into the game.
TEST_F(EuropeShips, OwnWordsAndNamesKeepTheirLetters) {
    // Gives null for an unknown name, which the loop below asserts against before using the
    // country.
    auto country = [&](const std::wstring& name) -> cCountry* {
        for (const auto& c : game_->countries)
            if (c->name == name) return c.get();
        return nullptr;
    };
    // The accented letters are written as escapes, so the expected words do not depend on how this
    // source is encoded.
    const struct {
        const wchar_t* country;
        int type;
        const wchar_t* word;
    } cases[] = {{L"Germany", kAircraftCarrier, L"Flugzeugtr\u00E4ger"},
                 {L"Germany", kAirborne, L"Fallschirmj\u00E4ger"},
                 {L"France", kInfantryCorps, L"Corps d'arm\u00E9e"},
                 {L"France", kArmoured, L"Division cuirass\u00E9e"}};
    for (const auto& c : cases) {
        cCountry* owner = country(c.country);
        ASSERT_NE(owner, nullptr) << c.country;
        const std::wstring* word = owner->GetUnitTypeName(c.type);
        // A country without a word of its own for the type fails here, before the pointer is read.
        ASSERT_NE(word, nullptr) << c.country << " " << c.type;
        EXPECT_EQ(*word, c.word);
    }
    EXPECT_TRUE(std::any_of(game_->units.commanders.begin(), game_->units.commanders.end(),
                            [](const sCommander* commander) { return commander->name == L"Fran\u00E7ois Darlan"; }));
}
