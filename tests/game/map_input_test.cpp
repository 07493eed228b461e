// The map screen's input: the cursor's hex, the keys, the panel commands, the player's orders on the map
// and the unit-move animation (the player's, and the computer's walk handed over from the worker).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/map_input.h"
#include "game/move_order.h"
#include "game/order_seam.h"
#include "game/sim_harness.h"
#include "game_fixture.h"
#include "kit/game_lock.h"
#include "countries/scenario_constants.h"
#include "map/cities.h"
#include "test_support.h"
#include "units/combat_result.h"

namespace {

// The camera where a screen point is its map point: px = x and py = y.
sCursorView IdentityView(int mapWidth = 8, int mapHeight = 6) {
    sCursorView view;
    view.cameraX = 512 + 30;
    view.cameraY = 384 + 36;
    view.mapWidth = mapWidth;
    view.mapHeight = mapHeight;
    return view;
}

}  // namespace

TEST(CursorToHex, BothParitiesSlantedEdgesAndPointsOffTheMap) {
    const struct {
        const char* name;
        int x, y;
        bool overControl;
        bool found;
        int column, row;
    } cases[] = {
        {"odd column inside", 100, 149, false, true, 1, 1},
        {"even column inside, half a hex lower", 206, 187, false, true, 2, 1},
        {"odd column, upper-left slant", 85, 103, false, true, 0, 0},
        {"even column, upper-left slant", 168, 152, false, true, 1, 1},
        {"odd column, lower-left slant", 85, 193, false, true, 0, 1},
        {"even column, lower-left slant", 168, 242, false, true, 1, 2},
        {"on the column's left edge (dx 0)", 83, 108, false, true, 0, 0},
        {"just left of the map", -5, 100, false, false, -1, 1},
        {"above an even column 0", 30, 20, false, false, 0, -1},
        {"just above an odd column, past its lower-left slant", 100, -3, false, false, 0, -1},
        {"right of the map", 83 * 8 + 40, 100, false, false, 8, 0},
        {"over a control", 100, 149, true, false, 1, 1},
    };
    for (const auto& c : cases) {
        int column = 99, row = 99;
        EXPECT_EQ(CursorToHex(IdentityView(), c.x, c.y, c.overControl, column, row), c.found) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
    }
    // A zoom of 0 from a bad view gives no undefined conversion.
    sCursorView broken = IdentityView();
    broken.zoom = 0.0f;
    int column = 0, row = 0;
    CursorToHex(broken, 600, 100, false, column, row);
}

namespace {

// Records the later parts' orders it is asked for.
class cFakeOrders : public cOrderSeam {
public:
    cUnit* DialogUnit() override { return dialogUnit; }
    bool DialogHasFleet() override { return true; }
    bool ConvoyDialogOpen() override { return true; }
    bool AirReconOfHex(cUnit& flyer, sHex&) override {
        Note(L"air recon hex");
        // The order removes a flyer shot down.
        if (shootDownFlyer) flyer.Kill();
        return !shootDownFlyer;
    }
    void AirReconOfSeaZone(cUnit& flyer, int node, bool afterHexRecon) override {
        Note(L"air recon zone " + std::to_wstring(node) + (afterHexRecon ? L" after hex" : L""));
        if (interceptOverSea) interceptOverSea->interceptionFought = true;
        if (shootDownFlyer) flyer.Kill();
    }
    // The plan reads the unit it is built from.
    bool CreateAssaultPlan(cUnit& previous, sHex&) override {
        assaultPlanFrom.push_back(previous.id);
        return false;
    }
    bool BombardHex(cUnit&, sHex&) override {
        Note(L"bombard");
        return true;
    }
    void AirFight(cUnit&, cUnit& attacker) override {
        Note(L"air fight");
        // The order removes an attacker shot down.
        if (shootDownAttacker) attacker.Kill();
    }
    bool NuclearStrike(cUnit&, sHex&) override {
        Note(L"nuclear");
        return true;
    }
    void RebaseTo(cUnit&, sHex&) override { Note(L"rebase"); }
    void ShowCombatResult(bool) override { Note(L"combat result"); }
    void MoveSelectedFleets(int node) override { Note(L"fleets to " + std::to_wstring(node)); }
    void MarkConvoyDestinations(int node) override { Note(L"convoy from " + std::to_wstring(node)); }
    void CreateConvoy(int node) override { Note(L"convoy to " + std::to_wstring(node)); }
    void ShowConvoysDialog() override { Note(L"convoys dialog"); }
    void ResumeTopDialog() override { Note(L"resume"); }

    bool Note(const std::wstring& call, bool answer = false) {
        calls.push_back(call);
        return answer;
    }
    std::vector<std::wstring> calls;
    cUnit* dialogUnit = nullptr;
    bool shootDownAttacker = false;
    bool shootDownFlyer = false;
    std::vector<int> assaultPlanFrom;  // the units plans were asked from
    sCombatResult* interceptOverSea = nullptr;  // the record a flight over a sea zone fills with a fight
};

class MapInput : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gDelays;
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        for (auto& country : game->countries)
            for (int slot = 95; slot <= 102; ++slot) country->constants.SetInt(slot, 1);
        game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
        game->controller.orders = &orders;
        game->SetState(kGamePlayerTurn);
    }
    void TearDown() override {
        gDelays = saved_;
        gScrollKeys = 0;
        gCtrlDown = false;
    }
    cJednostkaLadowa* Unit(int owner, int column, int row, int ap) {
        cJednostkaLadowa* unit = game.AddLand(owner, column, row, ++nextId_);
        unit->SetActionPoints(ap);
        unit->SetStartingActionPoints(ap);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    std::vector<std::wstring>& HostCalls() { return game.host->calls; }

    sCodeGame game;
    cFakeOrders orders;
    int nextId_ = 0;
    std::array<float, kDelayCount> saved_{};
};

}  // namespace

TEST_F(MapInput, EveryKeyOfTheMapScreen) {
    Settings::ResetToBuiltIns();
    const struct {
        unsigned key;
        const wchar_t* hostCall;  // null: none expected
    } presses[] = {
        {'C', L"press 341"}, {'I', L"press 344"}, {'P', L"press 336"}, {'Q', L"press 343"}, {'R', L"press 340"},
        {'T', L"press 339"}, {'U', L"press 337"}, {'A', L"press 450"}, {'D', L"press 600"}, {'H', L"press 400"},
        {kKeyF1, L"dialog 112"}, {kKeyF12, L"dialog 123"},
        {kKeyEscape, L"pause menu"}, {'Z', nullptr},
    };
    for (const auto& p : presses) {
        HostCalls().clear();
        game->SetState(kGamePlayerTurn);
        game->OnKeyboard(p.key, true, false);
        if (p.hostCall) EXPECT_EQ(HostCalls().back(), p.hostCall) << p.key;
        else EXPECT_TRUE(HostCalls().empty()) << p.key;
    }
    // Escape only in the player's turn.
    HostCalls().clear();
    game->SetState(kGameComputerTurn);
    game->OnKeyboard(kKeyEscape, true, false);
    EXPECT_TRUE(HostCalls().empty());

    const struct {
        unsigned key;
        bool* flag;
        const char* stored;  // null: in memory only
    } toggles[] = {{kKeySpace, &gShowUnit, "UnitsDisplay/ShowUnit"}, {kKeyF1 + 1, &gShowGrid, "MapDisplay/ShowGrid"},
                   {kKeyF1 + 2, &gShowWeather, "MapDisplay/ShowWeather"}, {kKeyF1 + 3, &gShowCityName, "MapDisplay/ShowCityName"},
                   {kKeyF1 + 4, &gShowUnitName, "UnitsDisplay/ShowName"}, {kKeyF1 + 7, &gShowAPLeft, nullptr}};
    for (const auto& t : toggles) {
        const bool before = *t.flag;
        game->OnKeyboard(t.key, true, false);
        EXPECT_NE(*t.flag, before) << t.key;
        if (t.stored) {
            EXPECT_EQ(gSettingsIni.GetBoolean(t.stored, before), !before) << t.stored;
        }
        game->OnKeyboard(t.key, false, false);  // releases do nothing
        EXPECT_NE(*t.flag, before) << t.key;
    }

    gBorderMode = 2;
    game->OnKeyboard(kKeyF1 + 5, true, false);
    EXPECT_EQ(gBorderMode, 0);
    gBorderMode = 5;  // an unknown mode stays
    game->OnKeyboard(kKeyF1 + 5, true, false);
    EXPECT_EQ(gBorderMode, 5);
    gOwnershipMode = 3;
    game->OnKeyboard(kKeyF1 + 6, true, false);
    EXPECT_EQ(gOwnershipMode, 0);

    // Arrows set and clear their bits; Ctrl is held between press and release.
    game->OnKeyboard(kKeyLeft, true, false);
    game->OnKeyboard(kKeyDown, true, false);
    EXPECT_EQ(gScrollKeys, 1 | 8);
    game->OnKeyboard(kKeyLeft, false, false);
    EXPECT_EQ(gScrollKeys, 8);
    game->OnKeyboard(kKeyCtrl, true, false);
    EXPECT_TRUE(gCtrlDown);

    // Ctrl+3 stores the camera's hex; 3 returns to it; 4 with nothing stored does nothing.
    game->map->SetCameraPosition(83 * 3, 98 * 2);
    game->OnKeyboard('3', true, false);
    game->OnKeyboard(kKeyCtrl, false, false);
    game->map->CenterAtHex(0, 0);
    const float home = game->map->View().cameraTargetX;
    game->map->SetPlayerDefinedPlace(4, -1, -1);
    game->OnKeyboard('4', true, false);
    EXPECT_FLOAT_EQ(game->map->View().cameraTargetX, home);
    game->OnKeyboard('3', true, false);
    EXPECT_FLOAT_EQ(game->map->View().cameraTargetX, 83 * 3);
    EXPECT_FLOAT_EQ(game->map->View().cameraTargetY, 98 * 2);
}

TEST_F(MapInput, AVisibleDialogTakesEveryKeyAndClick) {
    Unit(1, 1, 1, 2);
    game.host->dialogOpen = true;
    HostCalls().clear();
    game->OnGameKeyboard('C', true, false);
    game->OnGameKeyboard(kKeyLeft, true, false);
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_EQ(gScrollKeys, 0);
    game->map->SetCameraPosition(83 + 30, 98 + 36 + 49);
    const int x = gMapGlobals.screenWidth / 2 + 40, y = gMapGlobals.screenHeight / 2 + 40;
    game->OnGameMouse(true, false, false, false, false, 0, x, y);
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    EXPECT_EQ(gHint.mouseX, x);  // tracked all the same
    game.host->dialogOpen = false;
    game->OnGameKeyboard('C', true, false);
    EXPECT_EQ(HostCalls(), std::vector<std::wstring>{L"press 341"});
    // The press made on the dialog is the dialog's, also once the dialog has gone (its countdown ran out, or
    // its button closed it) while the button is still held and the pointer moves over the map.
    game->OnGameMouse(true, false, false, false, false, 0, x + 1, y);
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    game->OnGameMouse(false, false, false, false, false, 0, x, y);
    game->OnGameMouse(true, false, false, false, false, 0, x, y);
    EXPECT_EQ(game->controller.selectedHex, &game->map->GetHex(1, 1));
    game->OnGameMouse(false, false, false, false, false, 0, x, y);
    // A press a control took (a dialog's Close button, a panel's icon) is not the map's either.
    game->ClearSelection();
    game->OnMouseTakenByControl(true);
    game->OnGameMouse(true, false, false, false, false, 0, x, y);
    EXPECT_EQ(game->controller.selectedHex, nullptr);
}

// An arrow or Ctrl held when a dialog opens, and let go while it is shown: the map does not scroll on under
// the dialog, nor does a digit store a place once it has gone.
TEST_F(MapInput, AKeyLetGoOverADialogIsLetGo) {
    game->OnGameKeyboard(kKeyRight, true, false);
    game->OnGameKeyboard(kKeyCtrl, true, false);
    ASSERT_EQ(gScrollKeys, 4);
    ASSERT_TRUE(gCtrlDown);
    game.host->dialogOpen = true;
    game->OnGameKeyboard(kKeyRight, false, false);
    game->OnGameKeyboard(kKeyCtrl, false, false);
    EXPECT_EQ(gScrollKeys, 0);
    EXPECT_FALSE(gCtrlDown);
    game->OnGameKeyboard(kKeyLeft, true, false);
    EXPECT_EQ(gScrollKeys, 0) << "a press is still the dialog's";
    game.host->dialogOpen = false;
}

TEST_F(MapInput, EveryPanelCommand) {
    Settings::ResetToBuiltIns();
    const struct {
        int id;
        std::vector<std::wstring> calls;
    } cases[] = {
        {336, {L"dialog 336"}}, {337, {L"dialog 337"}}, {339, {L"dialog 339"}}, {340, {L"dialog 340"}},
        {341, {L"dialog 341"}}, {344, {L"dialog 344"}}, {342, {L"menu input", L"pause menu"}},
        {350, {L"unit panel", L"panel 350"}}, {400, {L"panel 400"}}, {450, {L"panel 450"}}, {600, {L"panel 600"}},
        {343, {L"dialog 343"}},  // confirmation asked first
    };
    for (const auto& c : cases) {
        HostCalls().clear();
        game->OnPanelCommand(0x101, c.id, nullptr);
        EXPECT_EQ(HostCalls(), c.calls) << c.id;
        if (game->GetState() == kGamePaused) game->ResumePlay();  // the menu's Resume
    }
    const struct {
        int id;
        int* value;
        int last;
    } cycles[] = {{318, &gBorderMode, 2}, {319, &gOwnershipMode, 3}, {320, &gMapMode, 2}};
    for (const auto& c : cycles) {
        *c.value = c.last;
        game->OnPanelCommand(0x101, c.id, nullptr);
        EXPECT_EQ(*c.value, 0) << c.id;
        game->OnPanelCommand(0x101, c.id, nullptr);
        EXPECT_EQ(*c.value, 1) << c.id;
    }
    // Zooming in lowers the zoom level (1 shows the whole map), zooming out raises it.
    const sMapGlobals saved = gMapGlobals;
    gMapGlobals.zoomLevel = 0.5f;
    game->OnPanelCommand(0x101, 316, nullptr);
    EXPECT_LT(gMapGlobals.zoomLevel, 0.5f);
    game->OnPanelCommand(0x101, 317, nullptr);
    EXPECT_NEAR(gMapGlobals.zoomLevel, 0.5f, 1e-6);
    // The keys zoom as the buttons do: "+" and "-" of the main keyboard as well as the keypad's.
    const struct {
        unsigned key;
        int direction;  // -1: in (the level falls), +1: out
    } zoomKeys[] = {{kKeyPadPlus, -1}, {kKeyPadMinus, 1}, {kKeyPlus, -1}, {kKeyMinus, 1}};
    for (const auto& z : zoomKeys) {
        gMapGlobals.zoomLevel = 0.5f;
        game->OnKeyboard(z.key, true, false);
        EXPECT_EQ(gMapGlobals.zoomLevel < 0.5f ? -1 : gMapGlobals.zoomLevel > 0.5f ? 1 : 0, z.direction) << z.key;
    }
    gMapGlobals = saved;
}

// A host that hands the computer's moves to the game's frames, as the program's does.
class cFramedHost : public cRecordingHost {
public:
    void PlayComputerMove(sUnitMove&) override { CurrentGame()->HandComputerMoveToMainThread(); }
};

// A dialog that pauses the game (the save dialog, the preferences over the pause menu) stops the game's
// frames: the turn cannot be ended under it, and a computer's move never waits for its frames.
TEST(PausedGame, HoldsTheTurnAndNoComputerMoveWaitsForItsFrames) {
    CreateGameLock();
    sCodeGame game(std::make_unique<cFramedHost>());
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    for (auto& country : game->countries)
        for (int slot = 95; slot <= 102; ++slot) country->constants.SetInt(slot, 1);
    game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
    game->SetState(kGamePlayerTurn);
    const bool savedSkip = gSkipEndTurnConfirmation;
    const std::array<float, kDelayCount> savedDelays = gDelays;

    game->EnterMenuState();
    EXPECT_EQ(game->TurnEndRefusal(), cGame::eTurnEndRefusal::kPaused);
    for (bool skipQuestion : {false, true}) {
        gSkipEndTurnConfirmation = skipQuestion;
        game.host->calls.clear();
        game->OnPanelCommand(0x101, 343, nullptr);
        // Refused aloud: the status line says why nothing happens.
        EXPECT_EQ(game.host->calls, std::vector<std::wstring>{std::wstring(L"info message: ") +
                                                            gStringBase.LookupText("end_turn_refused_paused")}) << skipQuestion;
        EXPECT_EQ(game->GetState(), kGamePaused) << skipQuestion;
    }
    game->EndHumanTurn();  // the question's Yes, had it been open before the pause
    EXPECT_EQ(game->GetState(), kGamePaused);
    EXPECT_FALSE(game->CountryById(1)->finishedTurn);
    game->ResumePlay();
    EXPECT_EQ(game->TurnEndRefusal(), cGame::eTurnEndRefusal::kNone);
    gSkipEndTurnConfirmation = false;
    game.host->calls.clear();
    game->OnPanelCommand(0x101, 343, nullptr);
    EXPECT_EQ(game.host->calls, std::vector<std::wstring>{L"dialog 343"});

    // A computer's walk while the frames stand (however the pause came about): the unit goes to its hex at
    // once. No frame is pumped here; the test itself ends a wait that hangs.
    cJednostkaLadowa* unit = game.AddLand(2, 4, 3, 7);
    unit->SetActionPoints(3);
    unit->SetStartingActionPoints(3);
    unit->spottedLevel = 6;  // seen: its walk goes to the frames
    game->map->GetHex(4, 3).unit = unit;
    gDelays[6] = 5;
    gDelays[7] = 0;
    game->EnterMenuState();
    game->SetState(kGameComputerTurn);
    unit->ComputeMoveRange(true);
    std::atomic<bool> walked = false, finished = false;
    std::thread worker([&] {
        walked = game->WalkLandUnit(*unit, 4, 0, false);
        finished = true;
    });
    for (int wait = 0; wait < 200 && !finished; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(finished) << "the walk waited for frames that a pause stops";
    if (!finished) game->SetState(kGameComputerTurn);
    worker.join();
    EXPECT_TRUE(walked);
    EXPECT_EQ(game->GetState(), kGameComputerTurn);
    EXPECT_EQ(game->map->GetHex(4, 0).unit, unit);
    EXPECT_EQ(game->map->GetHex(4, 3).unit, nullptr);
    game->ResumePlay();
    gSkipEndTurnConfirmation = savedSkip;
    gDelays = savedDelays;
    DestroyGameLock();
}

TEST_F(MapInput, TabWalksTheCurrentCountrysUnitsWithPointsAndWraps) {
    cJednostkaLadowa* a = Unit(1, 0, 0, 2);
    Unit(2, 4, 0, 2);               // another country's
    Unit(1, 1, 1, 0)->SetActionPoints(0);  // no points left
    cJednostkaLadowa* b = Unit(1, 2, 2, 2);
    game->OnKeyboard(kKeyTab, true, false);
    EXPECT_EQ(game->controller.selectedUnit, b);  // nothing selected: the walk starts after the first entry
    game->OnKeyboard(kKeyTab, true, false);
    EXPECT_EQ(game->controller.selectedUnit, a);  // wraps
    EXPECT_FALSE(a->reachableHexes.empty());
    game->OnKeyboard(kKeyTab, true, false);
    EXPECT_EQ(game->controller.selectedUnit, b);
}

// Tab selects the unit as a click on it does: its range marked, the move prompt, a plan under way given up,
// and the next click on a marked hex moves it. A dialog waiting hidden for its pick keeps the map.
TEST_F(MapInput, TabSelectsTheNextUnitAsAClickOnItDoes) {
    Unit(1, 0, 0, 2);
    cJednostkaLadowa* next = Unit(1, 2, 2, 2);
    game.host->dialogOpen = true;
    game->OnKeyboard(kKeyTab, true, false);
    EXPECT_EQ(game->controller.selectedUnit, nullptr) << "under a dialog waiting for its pick";
    game.host->dialogOpen = false;
    game->controller.mode = kModeAssaultPlan;
    game->controller.SetAssaultPlan(cAssaultPlan{});
    HostCalls().clear();
    game->OnKeyboard(kKeyTab, true, false);
    ASSERT_EQ(game->controller.selectedUnit, next);
    EXPECT_EQ(game->controller.mode, kModeMove);
    EXPECT_EQ(game->controller.assaultPlan, nullptr);
    EXPECT_NE(std::find(HostCalls().begin(), HostCalls().end(), L"attack odds"), HostCalls().end());
    ASSERT_NE(game->map->GetHex(2, 1).highlightBits & 0x1fffc, 0);
    game->ClickHex(2, 1);
    EXPECT_EQ(game->GetState(), kGamePlayerUnitMoving);
    EXPECT_EQ(game->controller.unitMove.unit, next);
}

// While a dialog waits hidden for its pick, Escape, the bar's menu button and Tab call the pick off as a dialog
// opened over it does: no pause menu closes the dialog unseen, and no unit is selected under it.
TEST_F(MapInput, EscapeTheMenuButtonAndTabCallOffAPickADialogWaitsFor) {
    Unit(1, 0, 0, 2);
    Unit(1, 2, 2, 2);
    const struct {
        const char* what;
        std::function<void()> press;
        std::vector<std::wstring> withoutPick;  // the calls when no pick waits
    } ways[] = {
        {"Escape", [&] { game->OnKeyboard(kKeyEscape, true, false); }, {L"menu input", L"pause menu"}},
        {"the menu button", [&] { game->OnPanelCommand(0x101, 342, nullptr); }, {L"menu input", L"pause menu"}},
        {"Tab", [&] { game->OnKeyboard(kKeyTab, true, false); }, {L"hex panel", L"diplomacy panel", L"unit panel"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        game->ClearSelection();
        game->controller.mode = kModeConvoyDeparture;
        game.host->dialogOpen = game.host->dialogHidden = true;
        HostCalls().clear();
        way.press();
        EXPECT_EQ(HostCalls(), std::vector<std::wstring>{L"call off pick"});
        EXPECT_EQ(game->GetState(), kGamePlayerTurn);
        EXPECT_EQ(game->controller.selectedUnit, nullptr);
        // With no dialog waiting: the pause menu, or the unit selected.
        game.host->dialogOpen = game.host->dialogHidden = false;
        game->controller.mode = kModeNone;
        HostCalls().clear();
        way.press();
        EXPECT_EQ(HostCalls(), way.withoutPick);
        if (game->GetState() == kGamePaused) game->ResumePlay();
    }
}

// The unit panel shows the selection: a sea zone selected holds no unit, and the panel is refilled for it too.
TEST_F(MapInput, SelectingAHexRefreshesTheUnitPanelOnLandAndAtSea) {
    sHex& water = game->map->GetHex(3, 3);
    water.terrain = TERRAIN_WATER;
    water.seaNode = 2;
    Unit(1, 1, 1, 2);
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{3, 3}}) {
        HostCalls().clear();
        game->controller.SelectHex(column, row);
        EXPECT_EQ(std::count(HostCalls().begin(), HostCalls().end(), L"unit panel"), 1) << column << "," << row;
    }
    EXPECT_EQ(game->controller.selectedUnit, nullptr);
}

// While a convoy's ports are picked, the map's click is the pick's: a marked port is taken; any other hex,
// one holding an own unit too, is refused with its reason in a box, and the convoys dialog comes back.
TEST_F(MapInput, WhilePortsArePickedAClickPicksAPortOrSaysWhyNotAndTheDialogComesBack) {
    Unit(1, 1, 1, 2);
    game->map->GetHex(0, 3).anchoredSeaNode = 3;
    const struct {
        int mode;
        int column, row;
        const char* reason;
    } cases[] = {
        {kModeConvoyDeparture, 1, 1, "convoys_route_departure_not_a_marked_port"},  // an own unit
        {kModeConvoyDeparture, 0, 3, "convoys_route_departure_not_a_marked_port"},  // a port not marked
        {kModeConvoyDestination, 1, 1, "convoys_route_destination_not_a_marked_port"},
        {kModeConvoyDestination, 3, 3, "convoys_route_destination_not_a_marked_port"},
    };
    for (const auto& c : cases) {
        orders.calls.clear();
        HostCalls().clear();
        game->map->ClearHighlights(-1, true);
        game->map->GetHex(4, 4).SetHighlight(*game->map, 0x8000, 1);  // the only marked port
        game->controller.mode = c.mode;
        game->ClickHex(c.column, c.row);
        EXPECT_EQ(orders.calls, std::vector<std::wstring>{L"resume"}) << c.mode << " " << c.column;
        EXPECT_EQ(game->controller.mode, kModeNone) << c.mode << " " << c.column;
        EXPECT_EQ(game->controller.selectedUnit, nullptr) << "no unit selected under the dialog";
        EXPECT_EQ(game->map->GetHex(4, 4).highlightBits & 0x8000, 0) << "the ports' marks go";
        const std::wstring box = L"message box: " + std::wstring(gStringBase.LookupText("convoys_title")) + L" | " +
                                 gStringBase.LookupText(c.reason);
        EXPECT_NE(std::find(HostCalls().begin(), HostCalls().end(), box), HostCalls().end()) << c.reason;
    }
}

// Whatever waits hidden for its pick on the map (the units manager's deploy, the fleets dialog's move, landing,
// shore bombardment and naval recon), a click off its marks ends the pick the one way: nothing is done, no
// unit is selected under the dialog, the marks go, the dialog comes back and a box says why.
TEST_F(MapInput, APickThatTakesNothingSaysSoAndBringsItsDialogBack) {
    Unit(1, 1, 1, 2);  // an own unit on an unmarked hex
    cJednostkaLadowa* dialogShip = Unit(1, 3, 1, 2);
    const struct {
        const char* what;
        int mode;
        int column, row;
        bool dialogUnit;
    } cases[] = {
        {"a deploy on an empty hex", kModeDeployLand, 2, 3, false},
        {"a deploy on an own unit", kModeDeployAir, 1, 1, false},
        {"a ship's deploy", kModeDeployNaval, 2, 3, false},
        {"the fleets' move", kModeMoveFleets, 2, 3, false},
        {"a landing", kModeUnloadOrInvade, 1, 1, true},
        {"a shore bombardment", kModeShoreBombardment, 2, 3, true},
        {"a naval recon", kModeRecon, 1, 1, true},
    };
    const std::wstring box = L"message box: " + std::wstring(gStringBase.LookupText("map_pick_title")) + L" | " +
                             gStringBase.LookupText("map_pick_not_a_marked_hex");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orders.calls.clear();
        HostCalls().clear();
        game->map->ClearHighlights(-1, true);
        game->map->GetHex(4, 4).SetHighlight(*game->map, 64, -1);  // the pick's only mark
        game->controller.deployCategory = kCategoryLand;
        game->controller.deployUnitId = 999;
        orders.dialogUnit = c.dialogUnit ? dialogShip : nullptr;
        game.host->dialogOpen = game.host->dialogHidden = true;
        game->controller.mode = c.mode;
        game->ClickHex(c.column, c.row);
        EXPECT_EQ(game->controller.mode, kModeNone);
        EXPECT_EQ(game->controller.selectedUnit, nullptr) << "no unit selected under the dialog";
        EXPECT_EQ(game->map->GetHex(4, 4).highlightBits, 0) << "the marks go";
        EXPECT_EQ(orders.calls, std::vector<std::wstring>{L"resume"}) << "the dialog comes back, nothing done";
        EXPECT_EQ(std::count(HostCalls().begin(), HostCalls().end(), box), 1) << "a box says why";
    }
    // With no dialog waiting, the same click on an own unit selects it as always.
    orders.dialogUnit = nullptr;
    game.host->dialogOpen = game.host->dialogHidden = false;
    game->controller.mode = kModeDeployLand;
    HostCalls().clear();
    game->ClickHex(1, 1);
    EXPECT_NE(game->controller.selectedUnit, nullptr);
    EXPECT_EQ(game->controller.mode, kModeMove);
    EXPECT_EQ(std::count(HostCalls().begin(), HostCalls().end(), box), 0);
}

TEST_F(MapInput, OrdersOnTheMapByCommandMode) {
    cJednostkaLadowa* unit = Unit(1, 1, 1, 2);
    cJednostkaLadowa* neighbour = Unit(1, 1, 2, 2);
    // The right button alone selects nothing.
    game->map->SetCameraPosition(83 + 30, 98 + 36 + 49);
    game->ExecutePlayerAction(false, true, false, false, false, 0, gMapGlobals.screenWidth / 2 + 40,
                              gMapGlobals.screenHeight / 2 + 40);
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    EXPECT_NE(game->controller.hoveredHex, nullptr);
    // A click on an own land unit: its range, and mode 4, which survives the click.
    game->ClickHex(1, 1);
    EXPECT_EQ(game->controller.mode, kModeMove);
    EXPECT_FALSE(unit->reachableHexes.empty());
    EXPECT_NE(game->map->GetHex(1, 0).highlightBits & 0x1fffc, 0);

    // A marked hex in mode 4: the path is built, the unit leaves its hex, state 8.
    game->ClickHex(1, 0);
    EXPECT_EQ(game->GetState(), kGamePlayerUnitMoving);
    EXPECT_EQ(game->map->GetHex(1, 1).unit, nullptr);
    EXPECT_EQ(game->controller.unitMove.unit, unit);
    EXPECT_EQ(game->controller.mode, kModeNone);

    // Shift-click next to an own unit with full points swaps them.
    game->SetState(kGamePlayerTurn);
    game->controller.unitMove.Clear();
    game->map->GetHex(1, 1).unit = unit;
    unit->column = 1;
    unit->row = 1;
    game->controller.mode = kModeNone;
    game->ClickHex(1, 1);
    game->controller.mode = kModeNone;
    game.host->shiftHeld = true;
    game->ClickHex(1, 2);
    EXPECT_EQ(game->map->GetHex(1, 1).unit, neighbour);
    EXPECT_EQ(game->map->GetHex(1, 2).unit, unit);
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    game.host->shiftHeld = false;

    // The later parts' orders go through the seam: a strategic bomber with a bomb in store, an enemy city in
    // reach.
    cJednostkaLotnicza* plane = game.AddAir(1, 4, 3, 50);
    game->map->GetHex(4, 3).unit = plane;
    plane->SetType(kStrategicBomber);
    plane->SetActionPoints(2);
    game->countries.ById(1)->techLevel[kTechAircraft] = 1;
    game->countries.ById(1)->constants.SetFloat(1151, 1.0f);
    game->countries.ById(1)->constants.SetInt(378, 3);
    game->countries.ById(1)->nuclearBombs = 1;
    game.AddCity(5, 3, CITY_REGULAR);
    const struct {
        int mode;
        std::vector<std::wstring> calls;
    } seamCases[] = {
        {kModeAirBombardment, {L"bombard", L"combat result"}},
        {kModeNuclear, {L"nuclear", L"combat result"}},
        {kModeRebase, {L"rebase"}},
        {kModeRecon, {L"air recon hex"}},
    };
    for (const auto& c : seamCases) {
        orders.calls.clear();
        game->controller.SelectHex(4, 3);
        game->controller.mode = c.mode;
        game->map->GetHex(5, 3).SetHighlight(*game->map, 4, 1);
        game->ClickHex(5, 3);
        EXPECT_EQ(orders.calls, c.calls) << c.mode;
        EXPECT_EQ(game->controller.mode, kModeNone) << c.mode;
    }
    // A strike the order's check refuses when the click comes (here the bomber's points spent since its marks
    // were made) is not flown and opens no combat result: a box of the order's own says why.
    const struct {
        int mode;
        const char* titleKey;
        const char* reasonKey;
    } refusedCases[] = {
        {kModeAirBombardment, "strike_refused_title", "unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen"},
        {kModeNuclear, "nuclear_strike_refused_title", "unitpanel_nuclear_icon_hint_not_enough_ap_or_frozen"},
    };
    for (const auto& c : refusedCases) {
        plane->SetActionPoints(2);
        game->controller.SelectHex(4, 3);
        game->controller.mode = c.mode;
        game->map->GetHex(5, 3).SetHighlight(*game->map, 4, 1);
        plane->SetActionPoints(0);
        orders.calls.clear();
        HostCalls().clear();
        game->ClickHex(5, 3);
        EXPECT_TRUE(orders.calls.empty()) << c.mode << ": nothing flown, no combat result";
        const std::wstring box = L"message box: " + std::wstring(gStringBase.LookupText(c.titleKey)) + L" | " +
                                 gStringBase.LookupText(c.reasonKey);
        EXPECT_EQ(std::count(HostCalls().begin(), HostCalls().end(), box), 1) << c.mode;
        EXPECT_EQ(game->controller.mode, kModeNone) << c.mode;
    }
    plane->SetActionPoints(2);
    // Convoy ports: 14 picks the departure and becomes 15, 15 the destination.
    orders.calls.clear();
    game->map->GetHex(0, 3).anchoredSeaNode = 3;
    game->controller.mode = kModeConvoyDeparture;
    game->map->GetHex(0, 3).SetHighlight(*game->map, 0x8000, 1);
    game->ClickHex(0, 3);
    EXPECT_EQ(game->controller.mode, kModeConvoyDestination);
    game->map->GetHex(0, 3).SetHighlight(*game->map, 0x8000, 1);
    game->ClickHex(0, 3);
    EXPECT_EQ(orders.calls, (std::vector<std::wstring>{L"convoy from 3", L"convoy to 3", L"convoys dialog"}));
    EXPECT_EQ(game->controller.mode, kModeNone);
}

// After an air fight from the map the attacker is selected again when it lives; one shot down is found
// gone by its ID and the clicked hex stays selected.
TEST_F(MapInput, AnAttackerShotDownIsNotSelectedAgain) {
    for (bool shotDown : {false, true}) {
        cJednostkaLotnicza* fighter = game.AddAir(1, 4, 3, 60);
        game->map->GetHex(4, 3).unit = fighter;
        cJednostkaLotnicza* target = game.AddAir(2, 5, 3, 61);
        game->map->GetHex(5, 3).unit = target;
        orders.shootDownAttacker = shotDown;
        orders.calls.clear();
        game->controller.SelectHex(4, 3);
        game->controller.mode = kModeAirFight;
        game->map->GetHex(5, 3).SetHighlight(*game->map, 8192, -1);
        game->ClickHex(5, 3);
        EXPECT_EQ(orders.calls, (std::vector<std::wstring>{L"air fight", L"combat result"})) << shotDown;
        const sHex* selected = game->controller.selectedHex;
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->column, shotDown ? 5 : 4) << shotDown;
        EXPECT_EQ(game->map->GetHex(4, 3).unit, shotDown ? nullptr : fighter) << shotDown;
        if (!shotDown) fighter->Kill();
        target->Kill();
    }
}

// A reconnaissance of a port's land hex goes on to the port's zone; a water hex's zone is flown over alone,
// and a fight with an interceptor there is shown.
TEST_F(MapInput, AirReconnaissanceOfPortsAndSeaZones) {
    cJednostkaLotnicza* plane = game.AddAir(1, 4, 3, 70);
    game->map->GetHex(4, 3).unit = plane;
    cCity port;
    port.type = CITY_PORT;
    sHex& portHex = game->map->GetHex(5, 3);
    sHex& water = game->map->GetHex(3, 3);
    water.terrain = TERRAIN_WATER;
    water.seaNode = 2;
    const struct {
        const char* name;
        sHex* clicked;
        bool isPort, intercepted;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"a land hex without a port", &portHex, false, false, {L"air recon hex"}},
        {"a port's land hex", &portHex, true, false, {L"air recon hex", L"air recon zone 3 after hex"}},
        {"a water hex", &water, false, false, {L"air recon zone 2"}},
        {"a water hex with an interceptor", &water, false, true, {L"air recon zone 2", L"combat result"}},
    };
    for (const auto& c : cases) {
        portHex.city = c.isPort ? &port : nullptr;
        portHex.anchoredSeaNode = c.isPort ? 3 : 0;
        orders.interceptOverSea = c.intercepted ? &game->lastCombatResult : nullptr;
        orders.calls.clear();
        game->controller.SelectHex(4, 3);
        game->controller.mode = kModeRecon;
        c.clicked->SetHighlight(*game->map, c.clicked == &water ? 0x4000 : 256, -1);
        game->ClickHex(c.clicked->column, c.clicked->row);
        EXPECT_EQ(orders.calls, c.calls) << c.name;
        ASSERT_NE(game->controller.selectedHex, nullptr);
        EXPECT_EQ(game->controller.selectedHex, &game->map->GetHex(4, 3)) << c.name;
    }
    portHex.city = nullptr;
    orders.interceptOverSea = nullptr;
    plane->Kill();
}

// A reconnaissance whose flyer is shot down, over land or over a sea zone, ends the click there: no later
// step (the assault plan) acts for the freed unit, and the clicked hex stays selected. A flyer that lives
// leaves the click to the later steps.
TEST_F(MapInput, AReconnaissanceThatLosesItsFlyerEndsTheClick) {
    sHex& water = game->map->GetHex(3, 3);
    water.terrain = TERRAIN_WATER;
    water.seaNode = 2;
    const struct {
        const char* name;
        int column, row, mark;
        bool shotDown;
    } cases[] = {
        {"over land, shot down", 5, 3, 256, true},
        {"over a sea zone, shot down", 3, 3, 0x4000, true},
        {"over land, back home", 5, 3, 256, false},
    };
    for (const auto& c : cases) {
        cJednostkaLotnicza* plane = game.AddAir(1, 4, 3, 80);
        game->map->GetHex(4, 3).unit = plane;
        orders.shootDownFlyer = c.shotDown;
        orders.assaultPlanFrom.clear();
        game->controller.SelectHex(4, 3);
        game->controller.mode = kModeRecon;
        game->map->GetHex(c.column, c.row).SetHighlight(*game->map, c.mark, -1);
        game->ClickHex(c.column, c.row);
        EXPECT_EQ(orders.assaultPlanFrom, c.shotDown ? std::vector<int>{} : std::vector<int>{80}) << c.name;
        EXPECT_EQ(game->controller.mode, kModeNone) << c.name;
        ASSERT_NE(game->controller.selectedHex, nullptr) << c.name;
        EXPECT_EQ(game->controller.selectedHex, &game->map->GetHex(c.shotDown ? c.column : 4, c.shotDown ? c.row : 3))
            << c.name;
        EXPECT_EQ(game->map->GetHex(4, 3).unit, c.shotDown ? nullptr : plane) << c.name;
        if (!c.shotDown) plane->Kill();
    }
    orders.shootDownFlyer = false;
}

TEST_F(MapInput, DelayZeroMovesOneHexPerFrame) {
    cJednostkaLadowa* unit = Unit(1, 0, 0, 3);
    game->controller.viewingCountry = game->CountryById(1);
    gDelays[14] = 0;
    unit->ComputeMoveRange(false);
    ASSERT_EQ(StartMove(*game, *unit, 0, 3), eMoveRefusal::kNone);
    game->SetState(kGamePlayerUnitMoving);
    uint32_t now = gMoveStepTime + 1;
    for (int row = 1; row <= 3; ++row, ++now) {
        game->AnimateUnitMove(now);
        EXPECT_EQ(unit->row, row);
        game->AnimateUnitMove(now);  // the same millisecond: no step
        EXPECT_EQ(unit->row, row);
    }
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    EXPECT_EQ(game->map->GetHex(0, 3).unit, unit);
    EXPECT_EQ(game->controller.selectedHex, &game->map->GetHex(0, 3));
}

TEST_F(MapInput, AComputerTurnOnTheWorkerMovesAUnitThroughThePumpAndResumes) {
    CreateGameLock();
    cJednostkaLadowa* unit = Unit(2, 4, 3, 3);
    unit->spottedLevel = 6;  // seen: its walk goes to the frames
    game->controller.viewingCountry = nullptr;  // no human has moved: nobody views
    gDelays[6] = 5;
    game->SetState(kGameComputerTurn);
    unit->ComputeMoveRange(true);
    std::atomic<bool> walked = false, finished = false;
    std::thread worker([&] {
        walked = game->WalkLandUnit(*unit, 4, 0, true);
        finished = true;
    });
    {
        // The harness's pump plays the main thread's frames (and makes the worker's waits instant).
        cSimHarness harness(*game, 1, {});
        for (int frame = 0; frame < 1000000 && !finished; ++frame) {
            harness.Pump();
            std::this_thread::yield();
        }
        worker.join();
    }
    DestroyGameLock();
    EXPECT_TRUE(walked);
    EXPECT_EQ(game->GetState(), kGameComputerTurn);
    EXPECT_EQ(game->map->GetHex(4, 0).unit, unit);
    EXPECT_EQ(game->map->GetHex(4, 3).unit, nullptr);
    EXPECT_EQ(unit->GetActionPoints(), 0);
}

// The units manager hands over its choice by category and ID: the click finds the unit in the pool again and
// deploys it through the deployment's check; a choice no longer in the pool deploys nothing.
TEST_F(MapInput, TheManagersChoiceIsFoundAgainByIdAndDeployedOnAMarkedHex) {
    auto* city = new cCity;
    city->column = 1;
    city->row = 1;
    city->type = CITY_REGULAR;
    city->supplyTable.assign(3, 30);
    city->convoyFlags.assign(3, 0);
    game->cities.push_back(city);
    game->map->GetHex(1, 1).city = city;
    auto* recruits = new cJednostkaLadowa;
    recruits->id = 77;
    recruits->owner = 1;
    recruits->inReserve = true;
    recruits->availableIn = 0;
    game->units.landAirPool.push_back(recruits);

    struct Case {
        const char* what;
        int category, id, column, row;
        bool deployed;
    } cases[] = {
        {"a stale ID", kCategoryLand, 78, 1, 1, false},
        {"the wrong category", kCategoryAir, 77, 1, 1, false},
        {"a hex away from the city", kCategoryLand, 77, 4, 3, false},
        {"the city hex", kCategoryLand, 77, 1, 1, true},
        {"again: no longer in the pool", kCategoryLand, 77, 1, 2, false},
    };
    for (const Case& c : cases) {
        orders.calls.clear();
        game->controller.deployCategory = c.category;
        game->controller.deployUnitId = c.id;
        game->controller.mode = kModeDeployLand;
        game->map->GetHex(c.column, c.row).SetHighlight(*game->map, 64, -1);
        const bool wasInPool = recruits->inReserve;
        game->ClickHex(c.column, c.row);
        EXPECT_EQ(game->map->GetHex(c.column, c.row).unit == recruits, c.deployed) << c.what;
        EXPECT_EQ(game->controller.mode, kModeNone) << c.what;
        EXPECT_EQ(recruits->inReserve, wasInPool && !c.deployed) << c.what;
        if (c.deployed) {
            EXPECT_EQ(orders.calls, std::vector<std::wstring>{L"resume"});
            EXPECT_EQ(recruits->spottedLevel, 6);
            EXPECT_EQ(game->map->GetHex(c.column, c.row).highlightBits & ~1, 0);
        }
    }
}

namespace {

// Plays the computer's walk as the program does, through the hand-off to the frames, and notes where the
// unit stood when the frames were first asked for; the frames then "stand", so the rest plays at once.
class cHandOffHost : public cRecordingHost {
public:
    void PlayComputerMove(sUnitMove&) override { CurrentGame()->HandComputerMoveToMainThread(); }
    bool FramesPaused() override {
        if (!handedAt && CurrentGame()->controller.unitMove.unit) {
            const cUnit& unit = *CurrentGame()->controller.unitMove.unit;
            handedAt = sHexCoord{unit.column, unit.row};
        }
        return true;
    }
    std::optional<sHexCoord> handedAt;
};

}  // namespace

// The map never draws a unit the player cannot see: its walk is not animated, so the player does not wait for
// it, and a walk that comes into sight is animated from the step where it is seen.
TEST(ComputerWalk, OnlyTheStepsThePlayerSeesAreHandedToTheFrames) {
    const struct {
        const char* what;
        int fog;
        int watcherColumn, watcherRow;  // the player's unit
        std::optional<sHexCoord> handedAt;
    } cases[] = {
        {"unseen all the way", 1, 0, 3, std::nullopt},
        {"no fog of war: the whole walk", 0, 0, 3, sHexCoord{4, 3}},
        {"comes into sight on the way", 2, 5, 0, sHexCoord{4, 1}},
    };
    const int savedFog = gFogOfWar;
    const auto savedDelays = gDelays;
    CreateGameLock();
    for (const auto& c : cases) {
        auto recorder = std::make_unique<cHandOffHost>();
        cHandOffHost* host = recorder.get();
        sCodeGame game(std::move(recorder));
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        for (auto& country : game->countries)
            for (int slot = 95; slot <= 102; ++slot) country->constants.SetInt(slot, 1);
        gFogOfWar = c.fog;
        gDelays.fill(0.0f);
        cJednostkaLadowa* watcher = game.AddLand(1, c.watcherColumn, c.watcherRow, 1);
        game->map->GetHex(c.watcherColumn, c.watcherRow).unit = watcher;
        cJednostkaLadowa* unit = game.AddLand(2, 4, 3, 2);
        unit->SetActionPoints(3);
        unit->SetStartingActionPoints(3);
        unit->spottedLevel = c.fog == 0 ? 6 : 0;
        game->map->GetHex(4, 3).unit = unit;
        game->controller.viewingCountry = game->CountryById(1);
        game->SetState(kGameComputerTurn);
        unit->ComputeMoveRange(true);
        EXPECT_TRUE(game->WalkLandUnit(*unit, 4, 0, unit->spottedLevel != 0)) << c.what;
        EXPECT_EQ(host->handedAt, c.handedAt) << c.what;
        EXPECT_EQ(game->GetState(), kGameComputerTurn) << c.what;
        EXPECT_EQ(game->map->GetHex(4, 0).unit, unit) << c.what;
        EXPECT_EQ(game->map->GetHex(4, 3).unit, nullptr) << c.what;
        EXPECT_EQ(unit->spottedLevel != 0, c.handedAt.has_value()) << c.what;
    }
    DestroyGameLock();
    gFogOfWar = savedFog;
    gDelays = savedDelays;
}
