// The sea-battle screen in a real window under Xvfb, over the demo game at both shipped screen sizes: a
// thread of its own asks for the screen as the end of an impulse does and waits; real clicks and keys fight
// the battle, and the status line under the log tells the player at each step whose move it is and what to
// click or press. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demo_window_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/sea_battle.h"
#include "gui/dxut_controls.h"
#include "kit/format.h"
#include "ui/sea_battle_menu.h"
#include "units/naval_unit.h"

namespace {

using namespace demo_window;
using Menu = cSeaBattleMenu;

class SeaBattleInWindow : public DemoInWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    SeaBattleInWindow() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
    // Up to four ships of the player's and four of an enemy at war with it: the sides of the battle.
    void PickSides(cSeaBattle::Side& player, cSeaBattle::Side& enemy) {
        const int human = kDemoPlayerCountryId;
        int foe = -1;
        for (cJednostkaMorska* ship : game_->units.navalUnits) {
            if (ship->hitPoints <= 0) continue;
            if (ship->owner == human && player.size() < 4) player.push_back(ship);
            if (ship->owner != human && game_->IsAtWar(human, ship->owner) && (foe == -1 || ship->owner == foe) &&
                enemy.size() < 4) {
                foe = ship->owner;
                enemy.push_back(ship);
            }
        }
    }
    // The battle as the end of an impulse sets it up after its opening: the player's side fires first.
    static void OpenOnThePlayersMove(cSeaBattle& battle, cSeaBattle::Side& player, cSeaBattle::Side& enemy) {
        GameLockGuard lock(__FILE__, __LINE__);
        battle.SetUp(player, enemy);
        battle.Begin();
        for (cSeaBattle::Side* side : {&battle.sideA, &battle.sideB})
            for (cJednostkaMorska* ship : *side) {
                ship->ResetBattleFlags();
                ship->seaBattleFlags[2] = 1;
            }
        battle.turnsLeft = 2;
        battle.sideAToMove = true;
        battle.automatic = false;
        battle.PickShips();
    }
    Menu* Screen() { return dynamic_cast<Menu*>(gCurrentMenu); }
    std::wstring Status() {
        auto* status = Screen() ? dynamic_cast<CDXUTStatic*>(Screen()->FindControlById(Menu::kStatus)) : nullptr;
        return status ? status->GetText() : std::wstring();
    }
    // The status line's rectangle holds light letters, and they are not those of the frame before.
    std::vector<uint32_t> StatusPixels() {
        const sLayoutRect r = GuiLayout::Get(Menu::kStatus);
        std::vector<uint32_t> pixels;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) pixels.push_back(At(x, y));
        return pixels;
    }
    bool StatusHasLetters() {
        const sLayoutRect r = GuiLayout::Get(Menu::kStatus);
        int light = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (ColourDistance(At(x, y), kFrameFace) > 100 && ((At(x, y) >> 16) & 0xFF) > 150) ++light;
        return light > 50;
    }
    // The centre of a grid cell on the screen.
    std::pair<int, int> PointOf(int column, int row) {
        const float zoom = gMapGlobals.currentZoom;
        const float wx = static_cast<float>(83 * column + 30 + 45);
        const float wy = static_cast<float>(98 * row + 36 + (column % 2 == 0 ? 49 : 0) + 49);
        return {static_cast<int>((wx - static_cast<float>(Screen()->ViewX())) * zoom) + width_ / 2,
                static_cast<int>((wy - static_cast<float>(Screen()->ViewY())) * zoom) + height_ / 2};
    }
    void ClickCell(int column, int row) {
        const auto [x, y] = PointOf(column, row);
        Click(x, y);
    }
    // The battle fought as an impulse's end fights it, on a thread of its own: however the test ends, the screen
    // is closed, the thread joined, and then `after` runs.
    struct sBattleThread {
        SeaBattleInWindow& test;
        std::thread thread;
        std::function<void()> after;
        sBattleThread(SeaBattleInWindow& t, cSeaBattle& battle, std::function<void()> then = {})
            : test(t), thread([&t, &battle] { t.game_->Host().FightSeaBattle(battle); }), after(std::move(then)) {}
        ~sBattleThread() {
            for (int k = 0; k < 400 && !test.Screen(); ++k) test.Frames(1);
            if (Menu* screen = test.Screen()) screen->OnGuiEvent(EVENT_BUTTON_CLICKED, Menu::kClose, nullptr);
            test.Frames(2);
            thread.join();
            if (after) after();
        }
    };
    std::string Shot(const char* what) const {
        return "seabattle_" + std::string(what) + "_" + std::to_string(width_) + "x" + std::to_string(height_) + ".png";
    }
};

}  // namespace

TEST_P(SeaBattleInWindow, TheStatusLineTellsWhoseMoveItIsAndWhatToPress) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    cSeaBattle::Side player, enemy;
    PickSides(player, enemy);
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(enemy.empty());
    const std::wstring playerName = game_->CountryById(kDemoPlayerCountryId)->name;
    const std::wstring enemyName = game_->CountryById(enemy.front()->owner)->name;

    cSeaBattle battle(*game_);
    OpenOnThePlayersMove(battle, player, enemy);
    ASSERT_TRUE(battle.sideAHuman);
    // The shots of Fight to the end follow each other at once.
    gSeaBattleTimeout = 0;
    sBattleThread endOfImpulse(*this, battle);
    for (int k = 0; k < 200 && !Screen(); ++k) Frames(1);
    ASSERT_NE(Screen(), nullptr) << "the screen came";
    Frames(5);

    Capture(Shot("your_move").c_str());
    EXPECT_EQ(Status(), Format(gStringBase.LookupText("seabattle_status_your_move"), playerName));
    EXPECT_TRUE(StatusHasLetters()) << "the line is drawn";
    const std::vector<uint32_t> yourMove = StatusPixels();

    // The player's first ship, then an enemy as the target: the line follows each click.
    ClickCell(player.front()->column, player.front()->row);
    EXPECT_EQ(Screen()->Selection(), Menu::kOwnShipSelected);
    EXPECT_EQ(Status(), Format(gStringBase.LookupText("seabattle_status_ship_selected"), player.front()->GetName()));
    ClickCell(enemy.front()->column, enemy.front()->row);
    EXPECT_EQ(Screen()->Selection(), Menu::kTargetChosen);
    EXPECT_EQ(Status(), Format(gStringBase.LookupText("seabattle_status_target_chosen"), player.front()->GetName(),
                               enemy.front()->GetName()));
    Capture(Shot("target").c_str());

    // Fire: the enemy's move, which waits for the player's key; the player's ships cannot be picked meanwhile.
    Key("M");
    Frames(2);
    if (!battle.over && !battle.sideAToMove) {
        Capture(Shot("enemy_move").c_str());
        EXPECT_EQ(Status(), Format(gStringBase.LookupText("seabattle_status_enemy_move"), enemyName));
        EXPECT_TRUE(StatusHasLetters());
        EXPECT_NE(StatusPixels(), yourMove) << "the line on the screen changed";
        cJednostkaMorska* waiting = battle.sideA.empty() ? nullptr : battle.sideA.back();
        if (waiting) {
            ClickCell(waiting->column, waiting->row);
            EXPECT_EQ(Screen()->Selection(), Menu::kNothingSelected);
        }
        // The enemy fires; on the player's move again, the ship that fired says its turn is spent when clicked.
        const int firedId = player.front()->id;
        Key("M");
        Frames(2);
        cJednostkaMorska* fired = nullptr;
        for (cJednostkaMorska* ship : battle.sideA)
            if (ship->id == firedId) fired = ship;
        if (!battle.over && battle.sideAToMove && fired) {
            ClickCell(fired->column, fired->row);
            EXPECT_EQ(Screen()->Selection(), Menu::kNothingSelected);
            EXPECT_EQ(Status(), Format(gStringBase.LookupText("seabattle_status_ship_spent"), fired->GetName()));
            EXPECT_TRUE(StatusHasLetters());
            Capture(Shot("spent").c_str());
        }
    }

    // The rest on its own, then the end: the line sends the player back to the map.
    Key("E");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!battle.over && std::chrono::steady_clock::now() < end) Frames(1);
    ASSERT_TRUE(battle.over);
    Frames(3);
    Capture(Shot("over").c_str());
    EXPECT_EQ(Status(), gStringBase.LookupText("seabattle_status_over"));
    EXPECT_TRUE(StatusHasLetters());
    Key("C");
    for (int k = 0; k < 100 && Screen(); ++k) Frames(1);
    EXPECT_EQ(Screen(), nullptr);
}

// The player's only ship breaks off: the battle is over at once, the line says so and Close alone is left.
TEST_P(SeaBattleInWindow, TheLastShipBreakingOffEndsTheBattle) {
    if (width_ != 1280) GTEST_SKIP() << "the layout is the same at every size";
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    cSeaBattle::Side player, enemy;
    PickSides(player, enemy);
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(enemy.empty());
    player.resize(1);
    cCountry* own = game_->CountryById(kDemoPlayerCountryId);
    constexpr int kRetreatChance = 1187;
    const int chanceBefore = own->constants.Int(kRetreatChance);
    own->constants.SetInt(kRetreatChance, 100);
    cSeaBattle battle(*game_);
    OpenOnThePlayersMove(battle, player, enemy);
    sBattleThread endOfImpulse(*this, battle, [&] { own->constants.SetInt(kRetreatChance, chanceBefore); });
    for (int k = 0; k < 200 && !Screen(); ++k) Frames(1);
    ASSERT_NE(Screen(), nullptr) << "the screen came";
    Frames(5);
    ClickCell(player.front()->column, player.front()->row);
    ASSERT_EQ(Screen()->Selection(), Menu::kOwnShipSelected);
    Key("R");
    Frames(3);
    Capture(Shot("broke_off").c_str());
    EXPECT_TRUE(battle.over);
    EXPECT_EQ(Status(), gStringBase.LookupText("seabattle_status_over"));
    for (int id : {Menu::kNextTurn, Menu::kExecuteShot, Menu::kAutoEnd, Menu::kRetreat})
        EXPECT_FALSE(Screen()->FindControlById(id)->IsEnabled()) << id;
    EXPECT_TRUE(Screen()->FindControlById(Menu::kClose)->IsEnabled());
    Key("C");
    for (int k = 0; k < 100 && Screen(); ++k) Frames(1);
    EXPECT_EQ(Screen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, SeaBattleInWindow, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
