// The map screen's panels: side panels across a computer turn and after a load, dragging a group, the
// information bar's lock and waiting image, the hex panel's places and harbour order, the attack panel's
// plans and the minimap's label and click.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/dxut_controls.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_coord.h"
#include "map/sea_graph.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "test_support.h"
#include "ui/attack_panel.h"
#include "ui/convoys_dialog.h"
#include "ui/event_dialog.h"
#include "ui/new_turn_notice.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/diplomacy_panel.h"
#include "ui/game_panels.h"
#include "ui/hex_panel.h"
#include "ui/info_panel.h"
#include "ui/main_thread_jobs.h"
#include "ui/minimap_panel.h"
#include "game/human_turn_end.h"
#include "game/artificial_harbour.h"
#include "gui/dxut_dialog.h"
#include "kit/format.h"
#include "platform/render.h"

namespace {

// Drives the map screen's panels through their global entry points and reads back what the
// controls show. A test typically changes countries, hexes or the assault plan directly, calls the
// matching refresh or draws the panel, and compares text, hints, visibility or enabled state. The
// panels are globals that SetUp creates and TearDown destroys, while the game state belongs to the
// fixture's sCodeGame. Closed dialogs are only retired, so tests that open some free them with
// DestroyRetiredDialogs.
constexpr int kHarbourPrice = 1128;

// The shipped layout and texts over a game built in code, whose first country (human) moves.
class Panels : public ::testing::Test {
protected:
    // The order matters: backend, resolution, layout and texts are in place, and country 1 is
    // current, before CreateGamePanels builds the panels on them. The retired list is emptied
    // last, so that a test starts with nothing left on it.
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        game.game->controller.SetCurrentCountry(Country(1), game->countries);
        CreateGamePanels();
        DestroyRetiredDialogs();
    }
    // The toolkit state is reset last, once the panels and the retired dialogs that were built on
    // it are gone.
    void TearDown() override {
        DestroyGamePanels();
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }
    cCountry* Country(int id) { return game->countries.ById(id); }
    // Assaults at plain odds: infantry of the strength given for each side, every factor 100 %.
    void PlainAssaults(float attackerStrength, float defenderStrength) {
        for (int id : {1, 2}) {
            cScenarioConstants& c = Country(id)->constants;
            // Only this strength differs between the two countries. With the factors below at 1.0,
            // the odds follow from the two arguments alone: 10 against 10 is even, 2 against 10 is
            // below 1 to 1.
            c.SetFloat(57, id == 1 ? attackerStrength : defenderStrength);
            for (int slot = 240; slot <= 246; ++slot) c.SetFloat(slot, 1.0f);  // air units, directions
            for (int slot = 252; slot <= 261; ++slot) c.SetFloat(slot, 1.0f);  // terrain, city, air units' defence
        }
    }
    sHex& Hex(int column, int row) { return game->map->GetHex(column, row); }
    // Keeps a pointer to the map's own hex, not a copy, so a test may go on changing that hex; the
    // panel is refreshed here because setting the pointer alone redraws nothing.
    void Select(int column, int row) {
        game->controller.selectedHex = &Hex(column, row);
        RefreshHexPanel();
    }
    // A missing control and a control without a hint both give an empty string, so a wrong id
    // shows up as a failed comparison and not as a crash.
    static std::wstring Hint(cPanel* panel, int id) {
        CDXUTControl* control = panel->FindControlById(id);
        return control && control->GetHint() ? control->GetHint() : L"";
    }
    // Unlike Hint, this and Visible require that the panel has a control with this id.
    static bool Enabled(cPanel* panel, int id) { return panel->FindControlById(id)->IsEnabled(); }
    static bool Visible(cPanel* panel, int id) { return panel->FindControlById(id)->IsVisible(); }

    // Used in two ways: game-> reaches the game state itself, while game.host and game.AddLand
    // belong to the fixture object around it.
    sCodeGame game;
};

TEST_F(Panels, SidePanelsKeepTheirOwnStateAcrossAComputerTurnAndStartHiddenAtEachLoad) {
    const struct {
        bool hexShown, attackShown;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        // Building the panels again stands for a load. It also gives each case the same start, all
        // side panels hidden, so that one toggle below means shown.
        CreateGamePanels();
        for (cPanel* panel : {gHexPanel, gAttackPanel}) EXPECT_TRUE(panel->IsHidden()) << "hidden after each load";
        ASSERT_NE(gUnitPanel, nullptr);
        EXPECT_TRUE(gUnitPanel->IsHidden());
        ASSERT_NE(gDiplomacyPanel, nullptr);
        EXPECT_TRUE(gDiplomacyPanel->IsHidden());
        if (c.hexShown) TogglePanel(cInfoPanel::kHexPanelToggle);
        if (c.attackShown) TogglePanel(cInfoPanel::kAttackPanelToggle);
        TogglePanel(cInfoPanel::kUnitPanelToggle);  // the unit panel is shown throughout

        SetInterfaceForAiTurn();
        EXPECT_TRUE(gHexPanel->IsHidden());
        EXPECT_TRUE(gAttackPanel->IsHidden());
        // Hiding must also drop the hovered control, or the panel would come back with a control
        // still marked as under the mouse.
        EXPECT_EQ(gHexPanel->GetMouseOverControl(), nullptr);
        // After the computer's turns the worker restores the panels itself; nothing of SDL may run there.
        std::thread worker([] { SetInterfaceForHumanTurn(); });
        // The main thread waits here without running queued jobs, so the checks that follow see
        // only what the worker did by itself.
        worker.join();
        // Each panel returns to its own state from before the computer's turn: with only the hex
        // panel shown before, the attack panel must stay hidden.
        EXPECT_EQ(gHexPanel->IsHidden(), !c.hexShown) << c.hexShown << c.attackShown;
        EXPECT_EQ(gAttackPanel->IsHidden(), !c.attackShown) << c.hexShown << c.attackShown;
        EXPECT_FALSE(gUnitPanel->IsHidden());
        RunQueuedMainThreadJobs();  // the unit panel's refresh the worker posted
        DestroyRetiredDialogs();
    }
}

TEST_F(Panels, DraggingAToggleMovesItsWholeGroupButNeverOffTheScreen) {
    CDXUTControl* toggle = gInfoPanel->FindControlById(cInfoPanel::kHexPanelToggle);
    // Copies of the layout entries from before the drag. Moving the toggle rewrites the stored
    // entries as well as the controls, so the expected values have to be kept here.
    const sLayoutRect frame = GuiLayout::Get(cHexPanel::kFrame), icon = GuiLayout::Get(cHexPanel::kBuildHarbour);
    CDXUTControl* harbour = gHexPanel->FindControlById(cHexPanel::kBuildHarbour);
    const int harbourX = harbour->GetX();
    ASSERT_TRUE(toggle->IsMovable());
    // The arguments are a distance, not a position. The move is checked in both places that must
    // agree: the layout entries and the live control of the hex panel.
    EXPECT_TRUE(toggle->MoveControl(30, 20));
    EXPECT_EQ(GuiLayout::Get(cHexPanel::kFrame).x, frame.x + 30);
    EXPECT_EQ(GuiLayout::Get(cHexPanel::kBuildHarbour).y, icon.y + 20);
    EXPECT_EQ(harbour->GetX(), harbourX + 30);
    // The toggle would still be on the screen, the panel beside it not: refused, nothing moves.
    const int toggleX = toggle->GetX();
    // The frame now starts at frame.x + 30, so this distance would put its left edge at
    // gResolutionX - frame.width + 30 and its right edge 30 pixels beyond the screen.
    EXPECT_FALSE(toggle->MoveControl(gResolutionX - frame.width - frame.x, 0));
    EXPECT_EQ(toggle->GetX(), toggleX);
    // A refusal has to leave the whole group alone; if some members had moved before the check
    // failed, the toggle, the frame and the buttons would drift apart.
    EXPECT_EQ(GuiLayout::Get(cHexPanel::kFrame).x, frame.x + 30);
    EXPECT_EQ(harbour->GetX(), harbourX + 30);
    EXPECT_TRUE(toggle->MoveControl(-30, -20));
}

TEST_F(Panels, TheBarLocksForTheComputerAndUnlocksForTheHuman) {
    cInfoPanel* info = InfoPanel();
    // The computer's turn comes twice, so that locking is also tested on a bar that has been
    // unlocked in between, and the loop ends with the bar locked for the check after it.
    const struct {
        bool ai;
        bool mouse, togglesShown, waitingShown;
    } steps[] = {{true, false, false, true}, {false, true, true, false}, {true, false, false, true}};
    for (const auto& step : steps) {
        if (step.ai) SetInterfaceForAiTurn();
        else SetInterfaceForHumanTurn();
        EXPECT_EQ(info->MouseInput(), step.mouse);
        // Keyboard input stays off in both states: keys reach the bar's buttons through
        // PressInfoPanelButton instead.
        EXPECT_FALSE(info->KeyboardInput());
        for (int id : cInfoPanel::kToggles) EXPECT_EQ(Visible(info, id), step.togglesShown) << id;
        EXPECT_EQ(Visible(info, cInfoPanel::kWaitingImage), step.waitingShown);
    }
    // While locked, a key presses nothing.
    game.host->calls.clear();
    // The same button makes the host record a call when the bar is unlocked, so the empty list
    // here is the effect of the lock.
    PressInfoPanelButton(cInfoPanel::kHexPanelToggle);
    EXPECT_TRUE(game.host->calls.empty());
}

TEST_F(Panels, TheWaitingImageSwitchesEvery200Milliseconds) {
    const struct {
        uint32_t ms;
        int x;
    } cells[] = {{0, 0}, {199, 0}, {200, 200}, {399, 200}, {400, 0}, {4294967295u, 0}};
    // The expected values follow (ms / 200) % 2 * 200: 199 gives 0, 399 gives 200, 400 gives 0
    // again. The largest uint32_t checks the end of the range: 4294967295 / 200 is 21474836, an
    // even number, so 0.
    for (const auto& cell : cells) EXPECT_EQ(cInfoPanel::WaitingCellX(cell.ms), cell.x) << cell.ms;
}

TEST_F(Panels, TheStatusLineTakesTheGameLockOnlyInTheWorkersStates) {
    CreateGameLock();
    SetGameLockTracing(true);  // the traces tell where the lock was taken
    const struct {
        eGameState state;
        bool locks;
    } cases[] = {{kGamePlayerTurn, false}, {kGameComputerTurn, true}, {kGameEndOfImpulse, true},
                 {kGameSeaBattles, true}, {kGameComputerUnitMoving, true}, {kGamePaused, false}};
    for (const auto& c : cases) {
        game->SetState(c.state);
        // A new capture for each state, so that a trace written in an earlier case cannot satisfy
        // this one.
        CapturedLog log;
        ShowStatusLine(L"Moving");
        EXPECT_EQ(log.Contains(L"AC:panel_informacyjny:290"), c.locks) << c.state;
        // The two traces must appear together or not at all: a lock taken for the text also has to
        // be given back.
        EXPECT_EQ(log.Contains(L"RC:panel_informacyjny:293"), c.locks) << c.state;
        // The text must arrive in each state, whether or not the lock was needed.
        EXPECT_EQ(InfoPanel()->ControlText(cInfoPanel::kStatusLine), L"Moving");
    }
    // Tracing is a global switch; it is turned off before the lock goes, so that later tests do
    // not log traces.
    SetGameLockTracing(false);
    DestroyGameLock();
}

TEST_F(Panels, TheBarShowsAHumansPointsAndKeepsThemForAComputerCountry) {
    cCountry* human = Country(1);
    human->productionPoints = 12.6;  // the purchases show 12.60: the bar never promises the 13th point
    human->diplomaticPoints = 4;
    human->strategicMovementPoints = 3;
    human->strategicMovementMax = 5;
    human->seaTransportPoints = 7;
    human->amphibiousInvasionPoints = 1;
    human->amphibiousInvasionMax = 2;
    // Zero has to show as "0": the dash is kept for figures the player may not read.
    human->nuclearBombs = 0;
    RefreshInfoPanel();
    cInfoPanel* info = InfoPanel();
    const struct {
        int id;
        const wchar_t* text;
    } values[] = {{cInfoPanel::kCountryName, L"Arland"}, {cInfoPanel::kProductionPoints, L"12"},
                  {cInfoPanel::kDiplomaticPoints, L"4"},   {cInfoPanel::kStrategicMoves, L"3/5"},
                  {cInfoPanel::kSeaTransport, L"7"},       {cInfoPanel::kSeaInvasion, L"1/2"},
                  {cInfoPanel::kNuclearBombs, L"0"}};
    // Pairs of a value and its maximum share one control: 3 movement points of 5 read "3/5".
    for (const auto& v : values) EXPECT_EQ(info->ControlText(v.id), v.text) << v.id;
    // While a computer country moves, the bar stays the human's who plays here, name and figures alike.
    Country(2)->productionPoints = 99.0;
    game->controller.viewingCountry = human;
    // Country 2's 99 points appear in none of the expected texts, so a bar that followed the mover
    // would fail the next loop.
    game->controller.SetCurrentCountry(Country(2), game->countries);
    RefreshInfoPanel();
    for (const auto& v : values) EXPECT_EQ(info->ControlText(v.id), v.text) << v.id;
    // With no human yet, the computer country's own name shows, and dashes for figures not the player's to read.
    game->controller.viewingCountry = nullptr;
    RefreshInfoPanel();
    for (const auto& v : values)
        EXPECT_EQ(info->ControlText(v.id), v.id == cInfoPanel::kCountryName ? L"Borvia" : L"-") << v.id;
}

// Two players at one screen: the end of the impulse opens one player's convoy results or event choice while
// the next impulse's first mover is already current. The bar shows the country of the shown dialog, name and
// figures, and goes back to the mover's when the dialog closes or hides.
TEST_F(Panels, AtOneScreenTheBarShowsTheCountryOfTheShownDialog) {
    Country(1)->productionPoints = 12.0;
    Country(2)->productionPoints = 30.0;
    Country(2)->humanControlled = true;
    // The viewing country is set to Borvia while Arland moves, so the first check shows that at
    // one screen the mover decides and not the viewer.
    game->controller.viewingCountry = Country(2);
    RefreshInfoPanel();
    cInfoPanel* info = InfoPanel();
    auto expectBar = [&](const wchar_t* name, const wchar_t* points, const char* what) {
        // Draws the bar and does not call RefreshInfoPanel: the bar has to notice by itself, when
        // it is drawn, that a dialog was opened, hidden or closed.
        info->OnRender(0.0f);
        EXPECT_EQ(info->ControlText(cInfoPanel::kCountryName), name) << what;
        EXPECT_EQ(info->ControlText(cInfoPanel::kProductionPoints), points) << what;
    };
    expectBar(L"Arland", L"12", "the mover's");
    sEventChoiceRequest choice;
    choice.countryId = 2;
    choice.title = L"Phoney war";
    choice.options = {{L"Wait", L""}, {L"Attack", L""}};
    // Functions and not ready dialogs, because each dialog has to be created and opened after the
    // one before it has been closed and freed.
    const struct {
        const char* what;
        std::function<cDialog*()> open;
    } dialogs[] = {
        {"convoy results", [] { return new cDialogWynikuKonwojow(2); }},
        {"event choice", [&] { return new cDialogEventu(choice, [](int) {}); }},
        {"new-turn notice", [] { return new cDialogNowejTury(2); }},
    };
    for (const auto& dialog : dialogs) {
        cDialog* opened = dialog.open();
        OpenDialog(opened, 0);
        expectBar(L"Borvia", L"30", dialog.what);
        // Hidden but still open: the bar must go by what is visible, not by what is on the stack.
        opened->SetVisible(false);
        expectBar(L"Arland", L"12", dialog.what);
        opened->SetVisible(true);
        expectBar(L"Borvia", L"30", dialog.what);
        CloseTopDialogs(1);
        // Closing only retires the dialog, so the check after this runs with the object gone as
        // well; a bar that kept a pointer to it would be caught here.
        DestroyRetiredDialogs();
        expectBar(L"Arland", L"12", dialog.what);
    }
    // A dialog of nobody's (a message) leaves the bar the mover's.
    OpenDialog(new cDialog(684, 100, 100, 300, 200), 0);
    expectBar(L"Arland", L"12", "a message");
    CloseTopDialogs(1);
}

// By e-mail the bar is the player's of this machine alone: the next player's country, made current before the
// game goes to him (an enemy's, with fresh figures), shows nothing under the hand-over box.
TEST_F(Panels, ByEmailTheBarIsThisMachinesPlayersWhoeverIsCurrent) {
    Country(1)->productionPoints = 12.0;
    Country(2)->productionPoints = 30.0;
    Country(2)->humanControlled = true;
    game->info.pbem = true;
    game->controller.viewingCountry = Country(1);
    // Makes country 2 current while country 1 is still the viewer, as at the moment of handing
    // over. Arland's 12 and Borvia's 30 differ, so the text tells whose figures are shown.
    game->controller.SetCurrentCountry(Country(2), game->countries);
    cInfoPanel* info = InfoPanel();
    info->OnRender(0.0f);
    EXPECT_EQ(info->ControlText(cInfoPanel::kCountryName), L"Arland");
    EXPECT_EQ(info->ControlText(cInfoPanel::kProductionPoints), L"12");
    // Asks the rule directly, without drawing, and must agree with the bar above.
    EXPECT_EQ(cInfoPanel::BarCountry(game->controller, nullptr, true), Country(1));
    // At one screen the mover's, as before.
    game->info.pbem = false;
    // Only the pbem flag has changed since the last drawing; viewer and current country are the
    // same, so the new name comes from the flag alone.
    info->OnRender(0.0f);
    EXPECT_EQ(info->ControlText(cInfoPanel::kCountryName), L"Borvia");
}

TEST_F(Panels, KeysPressTheBarsButtons) {
    // The bar has to be unlocked first: while it is locked a pressed button does nothing.
    SetInterfaceForHumanTurn();
    const struct {
        int pressed;
        std::vector<std::wstring> calls;
    } keys[] = {{cInfoPanel::kUnitsManager, {L"dialog 337"}},
                {cInfoPanel::kHexPanelToggle, {L"panel 400"}},
                {cInfoPanel::kFinishTurn, {L"dialog 343"}}};
    for (const auto& key : keys) {
        // Cleared for each key, so the comparison with the whole list also catches a call too
        // many.
        game.host->calls.clear();
        PressInfoPanelButton(key.pressed);
        EXPECT_EQ(game.host->calls, key.calls) << key.pressed;
    }
    // Every panel exists: each toggle's hint names its panel and key; U is the units manager's.
    EXPECT_EQ(Hint(gInfoPanel, cInfoPanel::kUnitPanelToggle), L"Show or hide the unit panel");
    EXPECT_EQ(Hint(gInfoPanel, cInfoPanel::kDiplomacyPanelToggle), L"Show or hide the diplomacy panel (D)");
    EXPECT_EQ(Hint(gInfoPanel, cInfoPanel::kHexPanelToggle), L"Show or hide the hex panel (H)");
}

TEST_F(Panels, TheHexPanelNamesEachKindOfPlace) {
    // The city goes both into the game's list and into its hex; the panel finds it through the
    // selected hex.
    auto addCity = [&](int column, int row, int type, const wchar_t* name) {
        auto* city = new cCity;
        city->column = column;
        city->row = row;
        city->type = type;
        city->SetName(name);
        city->productionPoints = 4.0f;
        // Damage counts on top of what is left: 4 points and 2 of damage show as "4.0/6.0". The
        // resource place shows "4.0" alone.
        city->productionDamage = 2;
        city->victoryPoints = 3;
        city->supply = 6;
        // Supply 6 with a first table entry of 5 reads "5 (6)" for the plain city. The supply
        // source ignores both and shows the constant 10 set below.
        city->supplyTable = {5, 0, 0};
        game->cities.push_back(city);
        Hex(column, row).city = city;
    };
    Country(1)->constants.SetInt(381, 10);
    addCity(0, 0, CITY_REGULAR_SUPPLY, L"Capital");
    addCity(1, 0, CITY_REGULAR, L"Town");
    addCity(2, 0, CITY_RESOURCES, L"Mine");
    sWezelGrafuMorz zone;
    zone.id = 1;
    zone.name = L"North Sea";
    game->seaGraph.Nodes().push_back(zone);
    Hex(5, 3).terrain = TERRAIN_WATER;
    // Links the water hex to the zone pushed above by its id, 1; the panel takes the place name
    // "North Sea" from there.
    Hex(5, 3).seaNode = 1;
    // Hex (1, 1) has no city, so it shows that fort, weather and terrain are filled independently
    // of a place, while the city rows keep their dash.
    Hex(1, 1).fortLevel = 2;
    Hex(1, 1).weather = WEATHER_MUD;
    Hex(1, 1).terrain = TERRAIN_FOREST;
    const struct {
        int column, row;
        const wchar_t *kind, *place, *supply, *production, *victory, *fort, *weather, *terrain;
    } cases[] = {
        {0, 0, L"City", L"Capital", L"Supply source (10)", L"4.0/6.0", L"3", L"-", L"Good weather", L"Plain (0, 0)"},
        {1, 0, L"City", L"Town", L"5 (6)", L"4.0/6.0", L"3", L"-", L"Good weather", L"Plain (1, 0)"},
        {2, 0, L"Resources", L"Mine", L"-", L"4.0", L"3", L"-", L"Good weather", L"Plain (2, 0)"},
        {5, 3, L"Sea zone", L"North Sea", L"-", L"-", L"-", L"-", L"-", L"Water (5, 3)"},
        {1, 1, L"-", L"-", L"-", L"-", L"-", L"2", L"Mud", L"Forest (1, 1)"},
    };
    cHexPanel* panel = HexPanel();
    for (const auto& c : cases) {
        Select(c.column, c.row);
        EXPECT_EQ(panel->ControlText(cHexPanel::kPlaceLabel), c.kind) << c.column << "," << c.row;
        EXPECT_EQ(panel->ControlText(cHexPanel::kPlace), c.place) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kSupply), c.supply) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kProduction), c.production) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kVictory), c.victory) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kFort), c.fort) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kWeather), c.weather) << c.column;
        EXPECT_EQ(panel->ControlText(cHexPanel::kTerrain), c.terrain) << c.column;
        // The hexes tested left of column 3 belong to country 1; (5, 3) is country 2's, so even a
        // sea hex names its controller.
        EXPECT_EQ(panel->ControlText(cHexPanel::kController), c.column < 3 ? L"Arland" : L"Borvia");
    }
    // With nothing selected the panel must clear what the last case left in it, and the harbour
    // order must not stay available for a hex that is no longer chosen.
    game->controller.selectedHex = nullptr;
    RefreshHexPanel();
    for (int id : {cHexPanel::kPlaceLabel, cHexPanel::kPlace, cHexPanel::kController, cHexPanel::kTerrain})
        EXPECT_EQ(panel->ControlText(id), L"-");
    EXPECT_FALSE(Enabled(panel, cHexPanel::kBuildHarbour));
}

TEST_F(Panels, TheHarbourOrderFollowsItsRulesAndADoubleClickBuildsOnce) {
    // Country 3 becomes an ally of the current country; whether at war with it comes from each case.
    for (int id = 1; id <= 3; ++id) {
        // 30 points is the price that the "costs 30.0" hint and the final payment below are
        // checked against.
        Country(id)->constants.SetFloat(kHarbourPrice, 30.0f);
        Country(id)->constants.SetFloat(1130, 40.0f);
        Country(id)->constants.SetFloat(1131, 6.0f);
    }
    // Column 0 gets the beaches, so (1, 0) can serve as the inland case. The water hex (0, 3) has
    // one too, which leaves its terrain as the reason for the refusal.
    for (int row = 0; row < 4; ++row) Hex(0, row).beach = 1;
    Hex(0, 3).terrain = TERRAIN_WATER;
    // The refused cases each break one rule and keep the others, so the expected hint shows which
    // rule stopped the order. For example, "too few points" uses the allowed own coast with 29.5
    // points against a price of 30.
    const struct {
        const char* name;
        int column, row;
        int controller;
        int allianceOf3;
        bool atWar;
        bool occupied;
        double points;
        bool enabled;
        const wchar_t* hint;
    } cases[] = {
        {"own coast", 0, 0, 1, kAllianceNeutral, false, false, 50, true, L"Build an artificial harbour here"},
        {"ally at peace", 0, 0, 3, kAlliesMember, false, false, 50, true, L"Build an artificial harbour here"},
        {"ally at war", 0, 0, 3, kAlliesMember, true, false, 50, false, L"held by your country or by an ally"},
        {"neutral", 0, 0, 3, kAllianceNeutral, false, false, 50, false, L"held by your country or by an ally"},
        {"enemy", 0, 1, 2, kAllianceNeutral, true, false, 50, false, L"held by your country or by an ally"},
        {"occupied", 0, 2, 1, kAllianceNeutral, false, true, 50, false, L"A unit stands on this hex"},
        {"too few points", 0, 0, 1, kAllianceNeutral, false, false, 29.5, false, L"costs 30.0 production points"},
        {"water", 0, 3, 1, kAllianceNeutral, false, false, 50, false, L"needs a land hex"},
        {"inland", 1, 0, 1, kAllianceNeutral, false, false, 50, false, L"needs a beach"},
    };
    cHexPanel* panel = HexPanel();
    for (const auto& c : cases) {
        Country(3)->alliance = c.allianceOf3;
        // War is stored for each direction, so both are written. Writing false matters too: it
        // clears the war left by the case before.
        game->relations.SetWar(1, 3, c.atWar);
        game->relations.SetWar(3, 1, c.atWar);
        Hex(c.column, c.row).controller = static_cast<uint8_t>(c.controller);
        // The unit belongs to the player's own country, so the refusal is for the occupied hex and
        // not for an enemy on it.
        cJednostkaLadowa* unit = c.occupied ? game.AddLand(1, c.column, c.row, 90) : nullptr;
        Hex(c.column, c.row).unit = unit;
        Country(1)->productionPoints = c.points;
        Select(c.column, c.row);
        EXPECT_EQ(Enabled(panel, cHexPanel::kBuildHarbour), c.enabled) << c.name;
        // The table holds only a telling part of each hint, hence the search inside the text and
        // not a comparison of the whole.
        EXPECT_NE(Hint(panel, cHexPanel::kBuildHarbour).find(c.hint), std::wstring::npos)
            << c.name << ": " << std::string(Hint(panel, cHexPanel::kBuildHarbour).begin(), Hint(panel, cHexPanel::kBuildHarbour).end());
        // Only the hex forgets the unit; it is taken off so that the hex is free again for
        // whatever uses it next.
        Hex(c.column, c.row).unit = nullptr;
    }
    // Two clicks on an allowed order: one harbour, one payment, and the order greyed out after it.
    Country(3)->alliance = kAllianceNeutral;
    Hex(0, 0).controller = 1;
    Country(1)->productionPoints = 100.0;
    Select(0, 0);
    // The number is noted here and compared as a difference, because the "occupied" case has
    // already added a unit to the game.
    const size_t before = game->units.landUnits.size();
    // The clicks go straight to the handler and so pass by the greyed button. The second one
    // therefore tests that the handler itself checks the rules again before it builds.
    for (int click = 0; click < 2; ++click) panel->OnGuiEvent(EVENT_BUTTON_CLICKED, cHexPanel::kBuildHarbour, nullptr);
    ASSERT_EQ(game->units.landUnits.size(), before + 1);
    const cUnit* harbour = game->units.landUnits.back();
    EXPECT_EQ(Hex(0, 0).unit, harbour);
    EXPECT_EQ(harbour->GetType(), kArtificialHarbour);
    EXPECT_EQ(harbour->owner, 1);
    // 100 - 30 = 70; a second payment would leave 40.
    EXPECT_DOUBLE_EQ(Country(1)->productionPoints, 70.0);
    EXPECT_FALSE(Enabled(panel, cHexPanel::kBuildHarbour));
    EXPECT_EQ(Hint(panel, cHexPanel::kBuildHarbour), L"A unit stands on this hex");
}

TEST_F(Panels, EveryHarbourGetsANameOfItsOwnWithoutAWarning) {
    const struct {
        const wchar_t* typeName;
        const wchar_t* expected;  // for the number 42
        bool warns;
    } names[] = {
        {L"Artificial Harbour", L"Artificial Harbour 42", false},
        {L"Mulberry %i", L"Mulberry 42", false},
        {L"%d. Hafen", L"42. Hafen", false},
        {L"100%% Harbour", L"100% Harbour 42", false},
        {L"Harbour %s", L"Harbour %s 42", true},  // a broken format from data: told once, numbered all the same
        {L"Harbour %i of %i", L"Harbour %i of %i 42", true},
    };
    for (const auto& n : names) {
        CapturedLog log;
        // One integer placeholder takes the number in its place: "%d. Hafen" becomes "42. Hafen".
        // A name without one gets the number at its end, after "%%" has become "%". A format that
        // does not fit is kept as it stands, with the number behind it.
        EXPECT_EQ(ArtificialHarbourName(n.typeName, 42), n.expected);
        EXPECT_EQ(log.Contains(L"WARNING"), n.warns) << std::string(n.expected, n.expected + wcslen(n.expected));
    }
    // The name is limited to 99 characters: 120 letters and the number are cut to that length.
    EXPECT_EQ(ArtificialHarbourName(std::wstring(120, L'H'), 42).size(), 99u);

    // Harbours built one after another along the coast under Europe 1939's plain name: all named apart.
    constexpr int kHarbourSlot = 16;
    Country(1)->SetUnitTypeName(kHarbourSlot, L"Artificial Harbour");
    // Three harbours at 1 point each out of 100, so money cannot stop any of them.
    Country(1)->constants.SetFloat(kHarbourPrice, 1.0f);
    Country(1)->productionPoints = 100.0;
    CapturedLog log;
    std::set<std::wstring> built;
    for (int row = 0; row < 3; ++row) {
        // Sets up what the order's rules ask for, a free land hex with a beach in the player's
        // hands, because BuildArtificialHarbour is called directly and must not return null.
        Hex(0, row).beach = 1;
        Hex(0, row).controller = 1;
        Hex(0, row).unit = nullptr;
        Hex(0, row).terrain = TERRAIN_PLAIN;
        const cMulberry* harbour = BuildArtificialHarbour(*game, Hex(0, row));
        ASSERT_NE(harbour, nullptr);
        // rfind from position 0 finds the text only at the very start, so this tests the prefix
        // and leaves the number open.
        EXPECT_EQ(harbour->GetName().rfind(L"Artificial Harbour ", 0), 0u);
        built.insert(harbour->GetName());
    }
    // A set keeps equal names once, so two harbours with the same name would make it smaller than
    // 3.
    EXPECT_EQ(built.size(), 3u);
    EXPECT_FALSE(log.Contains(L"WARNING"));
}

TEST_F(Panels, TheAttackPanelShowsNoPlanADefenderAloneAndThreeAttackers) {
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    // Equal strengths and factors of 1.0 keep the odds simple; the three attackers then differ
    // only in name and direction.
    PlainAssaults(10.0f, 10.0f);
    cJednostkaLadowa* defender = game.AddLand(2, 3, 1, 1);
    defender->SetName(L"Guard");
    cJednostkaLadowa* attackers[3] = {game.AddLand(1, 2, 1, 2), game.AddLand(1, 2, 0, 3), game.AddLand(1, 3, 2, 4)};
    for (int i = 0; i < 3; ++i) attackers[i]->SetName(std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L" corps");
    cAttackPanel* panel = AttackPanel();
    // When the side is empty, the flag must be hidden and the three strength fields must show a
    // dash, so that no figures of an earlier plan remain. When it is filled, only names and flag
    // are checked here; the test checks the figures itself.
    auto expectAttackSide = [&](bool filled, const wchar_t* names) {
        EXPECT_EQ(panel->ControlText(cAttackPanel::kAttackers), names);
        EXPECT_EQ(Visible(panel, cAttackPanel::kAttackerFlag), filled);
        if (filled) return;
        for (int id : {cAttackPanel::kAttack, cAttackPanel::kAttackMod, cAttackPanel::kAttackEffective})
            EXPECT_EQ(panel->ControlText(id), L"-") << id;
    };
    // Used separately from the attacking side, because a plan can have a defender before it has
    // any attacker.
    auto expectDefenceSide = [&](bool filled) {
        EXPECT_EQ(panel->ControlText(cAttackPanel::kDefender), filled ? L"Guard" : L"");
        EXPECT_EQ(Visible(panel, cAttackPanel::kDefenderFlag), filled);
        if (filled) {
            EXPECT_EQ(Hint(panel, cAttackPanel::kDefenderFlag), L"Borvia");
        } else {
            for (int id : {cAttackPanel::kDefence, cAttackPanel::kDefenceMod, cAttackPanel::kDefenceEffective})
                EXPECT_EQ(panel->ControlText(id), L"-") << id;
        }
    };

    // No plan has been set yet, so this first update covers the null plan on both sides of the
    // panel.
    UpdateAttackOdds();
    EXPECT_EQ(panel->ShownPlan(), nullptr);
    expectAttackSide(false, L"");
    expectDefenceSide(false);
    EXPECT_EQ(panel->ControlText(cAttackPanel::kOdds), L"-");

    cAssaultPlan plan;
    plan.defender = defender;
    plan.column = 3;
    plan.row = 1;
    game->controller.SetAssaultPlan(plan);
    UpdateAttackOdds();
    expectAttackSide(false, L"");
    expectDefenceSide(true);
    // Odds need both sides; with a defender alone there is nothing to divide, so the dash stays.
    EXPECT_EQ(panel->ControlText(cAttackPanel::kOdds), L"-");

    // The first argument is the direction slot. The units are entered as 4, 5, 3 on purpose out of
    // order, so the list below can only come out as C, A, B if the panel goes by slot and not by
    // the order of entry.
    plan.SetAttacker(4, attackers[0]);
    plan.SetAttacker(5, attackers[1]);
    plan.SetAttacker(3, attackers[2]);
    // The plan is handed over again after the change, and the expected figures below are read from
    // the controller's plan, the one the panel shows, not from this local one.
    game->controller.SetAssaultPlan(plan);
    UpdateAttackOdds();
    const cAssaultPlan& shown = *game->controller.assaultPlan;
    // Slot order: 3, 4, 5.
    expectAttackSide(true, L"C corps,\nA corps,\nB corps");
    expectDefenceSide(true);
    EXPECT_EQ(Hint(panel, cAttackPanel::kAttackerFlag), L"Arland");
    // The expected texts are computed from the plan's own functions, so the test checks that panel
    // and plan agree and does not fix the battle rules here. A factor of 1.0 is shown as 100%.
    EXPECT_NE(Hint(panel, cAttackPanel::kAttackMod).find(Format(L"Directions: %.0f%%", shown.DirectionsFactor() * 100.0)),
              std::wstring::npos);
    EXPECT_EQ(panel->ControlText(cAttackPanel::kOdds), Format(L"%i : 1", shown.OddsColumn()));
    // The effective figure is the strength multiplied by the modifiers, with two decimals.
    EXPECT_EQ(panel->ControlText(cAttackPanel::kAttackEffective),
              Format(L"%.2f", shown.AttackStrength() * shown.AttackModifiers()));
    game->controller.ClearAssaultPlan();
    UpdateAttackOdds();
    // Clearing the plan must empty the names and hide the flag again, not leave the last attack on
    // the panel.
    expectAttackSide(false, L"");
}

// An attack weaker than 1 to 1 is fought on the first column but cannot hurt the defender: the odds say
// "below 1 : 1" and why, not "1 : 1". An air unit defends with its country's fixed figure, and the strength's
// hint says so.
TEST_F(Panels, TheAttackPanelSaysAWeakAttackAndAnAirUnitsFixedDefence) {
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    PlainAssaults(2.0f, 10.0f);  // an air unit on the ground defends with 1
    cJednostkaLadowa* guard = game.AddLand(2, 3, 1, 1);
    cJednostkaLadowa* attacker = game.AddLand(1, 2, 1, 2);
    cJednostkaLotnicza* wing = game.AddAir(2, 3, 2, 3);
    // A strength of 7 that must not show: the panel is expected to give 1.00 for this unit as a
    // defender.
    wing->SetStrength(7);
    cAttackPanel* panel = AttackPanel();
    const std::wstring columnHint = gStringBase.LookupText("attack_panel_def_column_hint");
    // The infantry comes first and the air unit second, so the second pass also checks that the
    // "below 1 : 1" text and its hint are replaced.
    for (cJednostka* defender : std::initializer_list<cJednostka*>{guard, wing}) {
        cAssaultPlan plan;
        plan.defender = defender;
        plan.column = defender->column;
        plan.row = defender->row;
        // Looks for the side of the defender's hex on which the attacker stands, since the slot
        // number differs for the two defenders.
        for (int side = 0; side < cAssaultPlan::kSlots; ++side)
            if (HexNeighbour(defender->column, defender->row, side) == sHexCoord{attacker->column, attacker->row})
                plan.SetAttacker(side, attacker);
        // Guards the setup: if the hexes did not touch, no side would match and the plan would
        // have no attacker.
        ASSERT_EQ(plan.CountDirections(), 1);
        game->controller.SetAssaultPlan(plan);
        UpdateAttackOdds();
        const cAssaultPlan& shown = *game->controller.assaultPlan;
        if (defender == guard) {
            // The ratio is a whole number, so 2 against 10 gives 0, while the column is still 1. A
            // panel that read only the column would show "1 : 1".
            ASSERT_EQ(shown.OddsRatio(), 0) << "2 against 10";
            EXPECT_EQ(shown.OddsColumn(), 1);
            EXPECT_EQ(panel->ControlText(cAttackPanel::kOdds), gStringBase.LookupText("attack_panel_odds_below_one"));
            EXPECT_EQ(Hint(panel, cAttackPanel::kOdds), gStringBase.LookupText("attack_panel_odds_below_one_hint"));
            EXPECT_EQ(Hint(panel, cAttackPanel::kDefence), gStringBase.LookupText("attack_panel_def_strength_hint"));
        } else {
            // The same attacker against the fixed 1 is no longer too weak, so the ordinary odds
            // and their hint must be back.
            ASSERT_GE(shown.OddsRatio(), 1);
            EXPECT_EQ(panel->ControlText(cAttackPanel::kOdds), Format(L"%i : 1", shown.OddsColumn()));
            EXPECT_EQ(Hint(panel, cAttackPanel::kOdds), columnHint);
            EXPECT_EQ(panel->ControlText(cAttackPanel::kDefence), L"1.00");
            EXPECT_EQ(Hint(panel, cAttackPanel::kDefence),
                      Format(gStringBase.LookupText("attack_panel_def_strength_air_hint"), 1.0));
        }
    }
    game->controller.ClearAssaultPlan();
    UpdateAttackOdds();
    // After an air unit the hint must return to the general text, even with no plan at all.
    EXPECT_EQ(Hint(panel, cAttackPanel::kDefence), gStringBase.LookupText("attack_panel_def_strength_hint"));
}

TEST_F(Panels, TheMinimapLabelShowsTheStartDayThenTheGameDate) {
    game->info.date = {1, 10, 1940};
    const struct {
        int turn, left;
        sStartDayLabel start;
        std::wstring label;
    } cases[] = {
        {1, 99, {3, 9, 1939}, L"3-September-1939 (turn 1/100)"},
        {1, 99, {3, 13, 1939}, L"3-13-1939 (turn 1/100)"},
        {1, 99, {0, 9, 1939}, game->info.date.Format(game->constants) + L" (turn 1/100)"},
        {3, 10, {3, 9, 1939}, game->info.date.Format(game->constants) + L" (turn 3/13)"},
    };
    // The start label, given as day, month and year, counts only in turn 1: in turn 3 the same
    // label is ignored for the game's date. Day 0 means that there is no label, and month 13,
    // which has no name, is printed as a number.
    for (const auto& c : cases) {
        game->info.turn = c.turn;
        game->info.impulsesLeft = c.left;
        game->info.startDayLabel = c.start;
        RefreshMinimapDate();
        EXPECT_EQ(MinimapPanel()->ControlText(cMinimapPanel::kDateLabel), c.label);
    }
}

// A game session that only records the panel commands it receives.
class cCommandRecorder : public cGameSession {
public:
    eGameState GetState() const override { return kGamePlayerTurn; }
    // Keeps the control id alone, in order of arrival; the event code and the control are not
    // needed for the comparison.
    void OnPanelCommand(unsigned, int controlId, CDXUTControl*) override { commands.push_back(controlId); }
    void Render(float) override {}
    void EndGame() override {}
    std::vector<int> commands;
};

TEST_F(Panels, AClickOnTheMinimapPictureReachesTheGamesPanelCommands) {
    cMinimapPanel* minimap = MinimapPanel();
    // The picture covers x 1036 to 1272 and y 524 to 712, so the click at (1100, 600) falls inside
    // it.
    minimap->SetMinimapArea(1036, 524, 236, 188);
    // The recorder lives on the stack, so the real session must be put back before this test ends
    // and the fixture is taken down.
    cGameSession* real = gGame;
    cCommandRecorder recorder;
    gGame = &recorder;
    const LPARAM at = MakeLParam(1100, 600);
    minimap->HandleMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, at);
    minimap->HandleMessage(nullptr, WM_LBUTTONUP, 0, at);
    const sLayoutRect zoomIn = GuiLayout::Get(cMinimapPanel::kZoomIn);
    // The zoom button's place comes from the loaded layout, and 5 pixels inward keeps the click
    // off its edge.
    const LPARAM onZoom = MakeLParam(zoomIn.x + 5, zoomIn.y + 5);
    minimap->HandleMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, onZoom);
    minimap->HandleMessage(nullptr, WM_LBUTTONUP, 0, onZoom);
    gGame = real;
    // One command for each click and in this order: a press and a release must not send two, and
    // the zoom click must not count as one on the picture.
    EXPECT_EQ(recorder.commands, (std::vector<int>{cMinimapPanel::kMinimap, cMinimapPanel::kZoomIn}));
}

}  // namespace

// The diplomacy panel: a foreign hex shows the three foreign buttons with the rules' hints; the declaration
// asks first, and its result box ends on top once the question has closed; an own hex shows the four own buttons.
TEST_F(Panels, TheDiplomacyPanelAsksBeforeAWarAndShowsItsResultOnTop) {
    cCountry& borvia = *Country(2);
    borvia.alliance = kAllianceNeutral;
    borvia.orientation = kProAxis;
    borvia.politicalStrength = 30;
    Country(1)->diplomaticPoints = 50;
    game->constants.SetInt(893 + 6 * 2 + 4, 20);
    TogglePanel(cInfoPanel::kDiplomacyPanelToggle);
    auto* panel = DiplomacyPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->IsHidden());
    game->controller.selectedHex = &Hex(4, 1);
    // The panel is refreshed by hand, because the hex is set directly and the Select helper
    // refreshes only the hex panel.
    panel->Refresh();
    EXPECT_EQ(panel->ControlText(kDiplomacyPanelCountry), L"Borvia");
    for (int id : {602, 603, 604}) EXPECT_TRUE(Visible(panel, id)) << id;
    for (int id : {605, 606, 607, 608}) EXPECT_FALSE(Visible(panel, id)) << id;
    EXPECT_TRUE(Enabled(panel, 602));
    EXPECT_EQ(Hint(panel, 602), L"Declare war on Borvia: costs 6 DP, social unrest rises by 0.");

    panel->OnGuiEvent(EVENT_BUTTON_CLICKED, 602, nullptr);
    ASSERT_NE(gTopDialog, nullptr);
    // The click has only opened the question; Pending stays 1 until it is answered.
    EXPECT_EQ(gTopDialog->GetLayoutId(), 701);
    EXPECT_EQ(panel->Pending(), 1);
    // Yes: the question hands its answer to the panel and closes; the result box stays on top.
    cDialog* question = gTopDialog;
    question->SendControlEvent(EVENT_BUTTON_CLICKED, true, question->FindControlById(705));
    EXPECT_TRUE(game->relations.IsAtWar(1, 2));
    ASSERT_NE(gTopDialog, nullptr);
    // The result box opens while the question is still closing. If closing took away whatever is
    // on top, the box would vanish and the question would stay.
    EXPECT_EQ(gTopDialog->GetLayoutId(), 8000);
    EXPECT_EQ(panel->Pending(), 0);
    // With the war on, the same button must be greyed, or a second declaration could be made from
    // the open panel.
    EXPECT_FALSE(Enabled(panel, 602));
    CloseTopDialogs(-1);
    DestroyRetiredDialogs();

    // The own country's hex.
    game->controller.selectedHex = &Hex(1, 1);
    // The same panel object changes from the foreign set of buttons to the own one, so both the
    // hiding and the showing are checked.
    panel->Refresh();
    for (int id : {602, 603, 604}) EXPECT_FALSE(Visible(panel, id)) << id;
    for (int id : {605, 606, 607, 608}) EXPECT_TRUE(Visible(panel, id)) << id;
    EXPECT_EQ(Hint(panel, 605), L"Arland is already in an alliance.");
}

// Every message the game posts to the status line is shown whole in its box, at both screen sizes: a long one
// in a smaller font, never cut at the bar's top and bottom edges.
TEST_F(Panels, TheStatusLineShowsEveryMessageWhole) {
    std::vector<std::wstring> texts;
    // Both ends count, so these are 19 hints, modes 0 to 18.
    for (int mode = 0; mode <= 18; ++mode) texts.emplace_back(gStringBase.LookupText(StatusBarHintKey(mode)));
    const std::wstring name = L"Germany 1939, the autumn campaign, second go at Warsaw";  // 54 characters
    for (const char* key : {"save_game_successfull", "save_game_failed", "save_game_name_refused"})
        texts.push_back(Format(gStringBase.LookupText(key), name));
    texts.emplace_back(gStringBase.LookupText("end_turn_refused_paused"));
    for (const auto& size : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        // The panels go before the backend, the resolution and the layout change, and are built
        // again afterwards; they would otherwise keep the places and fonts of the old size.
        DestroyGamePanels();
        DestroyRetiredDialogs();
        UseRecordingBackend(size.first, size.second);
        gResolutionX = size.first;
        gResolutionY = size.second;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" /
                         ("GUI_" + std::to_string(size.first) + "x" + std::to_string(size.second) + ".csv"))
                            .wstring());
        CreateGamePanels();
        // Fetched again for each size, because the bar of the previous pass has been destroyed.
        cInfoPanel* info = InfoPanel();
        ASSERT_NE(info, nullptr);
        for (const std::wstring& text : texts) {
            ShowStatusLine(text);
            // Recording is on only around this drawing, so overflows from other drawing are not
            // collected.
            RecordTextOverflows(true);
            BeginScene();
            info->OnRender(10.0f);
            EndScene();
            // Other texts may be reported too; only an overflow of the message itself counts as a
            // failure.
            for (const sTextOverflow& cut : TakeTextOverflows())
                EXPECT_NE(cut.text, text) << size.first << ": " << cut.width << "x" << cut.height << " in " << cut.roomWidth
                                          << "x" << cut.roomHeight;
            RecordTextOverflows(false);
        }
    }
}
