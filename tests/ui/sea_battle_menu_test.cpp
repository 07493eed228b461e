// The sea-battle screen without a window: the formation slots on the grid, picking a cell, the selection
// of ship, target and move, the camera's limits and the keys that stand for the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dialog_fixture.h"
#include "framework/game_session.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "sea_battle_fixture.h"
#include "ui/menu.h"
#include "ui/sea_battle_menu.h"

namespace {

using Menu = cSeaBattleMenu;

class SeaBattleScreen : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        gMapGlobals.currentZoom = gMapGlobals.requestedZoom = 0.75f;
        gHint.mouseX = gHint.mouseY = -1;
        gHint.rightDragging = gHint.rightReleased = false;
        savedTimeout_ = gSeaBattleTimeout;
        gSeaBattleTimeout = 0;
    }
    void TearDown() override {
        screen.reset();
        fight.reset();
        gCurrentMenu = nullptr;
        DestroyRetiredMenus();
        gSeaBattleTimeout = savedTimeout_;
        gResolutionX = 1280;
        gResolutionY = 720;
        DialogFixture::TearDown();
    }
    Menu& Open(const std::vector<int>& left, const std::vector<int>& right, bool pbem = false) {
        // The previous battle goes first: it puts back the draws it replaced.
        screen.reset();
        fight.reset();
        fight = std::make_unique<sBattleOnScreen>(left, right, pbem);
        screen = std::make_unique<Menu>(*fight->battle);
        return *screen;
    }
    // A point well inside the cell on the screen.
    std::pair<int, int> PointOf(int column, int row) const {
        const float zoom = gMapGlobals.currentZoom;
        const float wx = static_cast<float>(83 * column + 30 + 45);
        const float wy = static_cast<float>(98 * row + 36 + (column % 2 == 0 ? 49 : 0) + 49);
        return {static_cast<int>((wx - static_cast<float>(screen->ViewX())) * zoom) + gResolutionX / 2,
                static_cast<int>((wy - static_cast<float>(screen->ViewY())) * zoom) + gResolutionY / 2};
    }
    void Click(int column, int row) {
        const auto [x, y] = PointOf(column, row);
        int c = -1, r = -1;
        ASSERT_TRUE(screen->PickCell(x, y, c, r)) << column << "," << row;
        ASSERT_EQ(std::make_pair(c, r), std::make_pair(column, row));
        screen->OnMouse(true, false, false, false, false, 0, x, y);
    }
    void Key(char key) { screen->OnKeyboard(static_cast<unsigned>(key), true, false); }
    // The status line's text on the screen.
    std::wstring Status() { return dynamic_cast<CDXUTStatic*>(screen->FindControlById(Menu::kStatus))->GetText(); }
    static std::wstring Text(const char* key) { return gStringBase.LookupText(key); }
    bool Enabled(int id) { return screen->FindControlById(id)->IsEnabled(); }
    cJednostkaMorska* ShipAt(int column, int row) {
        return dynamic_cast<cJednostkaMorska*>(screen->Cell(column, row)->unit.get());
    }
    std::vector<std::pair<int, int>> Marked(int bit) {
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < Menu::kGridSize; ++row)
            for (int column = 0; column < Menu::kGridSize; ++column)
                if (screen->Cell(column, row)->highlightBits & bit) cells.emplace_back(column, row);
        return cells;
    }

    std::unique_ptr<sBattleOnScreen> fight;
    std::unique_ptr<Menu> screen;

private:
    int savedTimeout_ = 2;
};

}  // namespace

// Each side fills its slots in list order: carriers in their two columns at the edge, the others in the
// wedge before the middle; a ship beyond the slots stays off the grid, and column 15 stays empty.
TEST_F(SeaBattleScreen, EachSideFillsItsSlotsAndTheRestStayOffTheGrid) {
    const std::vector<int> carriers(31, kAircraftCarrier), battleships(23, kBattleship), cruisers(23, kCruiser);
    const struct {
        const char* name;
        std::vector<int> left, right;
        std::set<int> leftColumns, rightColumns;
    } cases[] = {
        {"31 carriers left", carriers, {kCruiser}, {1, 3}, {17}},
        {"31 carriers right", {kCruiser}, carriers, {13}, {27, 29}},
        {"23 others a side", battleships, cruisers, {7, 9, 11, 13, 8, 10, 12}, {17, 19, 21, 23, 18, 20, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.left, c.right);
        for (const auto* side : {&fight->battle->sideA, &fight->battle->sideB}) {
            const bool left = side == &fight->battle->sideA;
            const size_t slots = side->front()->GetType() == kAircraftCarrier ? 30 : 22;
            std::set<std::pair<int, int>> cells;
            for (size_t k = 0; k < side->size(); ++k) {
                const cJednostkaMorska& ship = *(*side)[k];
                if (k >= slots) {
                    EXPECT_EQ(std::make_pair(ship.column, ship.row), std::make_pair(-1, -1)) << "ship " << k;
                    continue;
                }
                EXPECT_TRUE(cells.insert({ship.column, ship.row}).second) << "two ships in one cell";
                EXPECT_TRUE((left ? c.leftColumns : c.rightColumns).count(ship.column)) << ship.column;
                EXPECT_EQ(screen->Cell(ship.column, ship.row)->unit, &ship);
                if (ship.GetType() == kAircraftCarrier) {
                    EXPECT_EQ(ship.row % 2, 0);
                    EXPECT_GE(ship.row, 2);
                }
            }
            EXPECT_EQ(cells.size(), std::min(side->size(), slots));
        }
        for (int row = 0; row < Menu::kGridSize; ++row) EXPECT_EQ(screen->Cell(15, row)->unit, nullptr);
        EXPECT_EQ(Marked(Menu::kEdgeMark).size(), 8u * 31u) << "columns 0-3 and 27-30";
        screen.reset();
    }
}

// The centre of every cell on the screen picks that cell; points beyond the grid pick none.
TEST_F(SeaBattleScreen, EveryCellOnTheScreenPicksItself) {
    Open({kBattleship}, {kCruiser});
    int picked = 0;
    for (int row = 0; row < Menu::kGridSize; ++row)
        for (int column = 0; column < Menu::kGridSize; ++column) {
            const auto [x, y] = PointOf(column, row);
            if (x < 0 || y < 0 || x > gResolutionX || y > gResolutionY) continue;
            int c = -1, r = -1;
            ASSERT_TRUE(screen->PickCell(x, y, c, r));
            EXPECT_EQ(std::make_pair(c, r), std::make_pair(column, row));
            ++picked;
        }
    EXPECT_GT(picked, 100);
    int c = 0, r = 0;
    EXPECT_FALSE(screen->PickCell(-1, 10, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(-1, -1));
}

// The wheel zooms between the grid filling the screen and full size: at 1024 x 768 the floor is the grid's
// filled width, 31 x 83 - 2 x 13.7 = 2545 pixels, on the screen's 1024.
TEST_F(SeaBattleScreen, TheWheelStopsWhereTheGridFillsTheScreenAndAtFullSize) {
    gResolutionX = 1024;
    gResolutionY = 768;
    Open({kBattleship}, {kCruiser});
    EXPECT_NEAR(Menu::MinimumZoom(), 1024.0f / 2545.0f, 0.0001f);
    EXPECT_FLOAT_EQ(gMapGlobals.requestedZoom, Menu::MinimumZoom()) << "opened as far out as the grid allows";
    screen->OnMouse(false, false, false, false, false, -100000, 500, 400);
    EXPECT_FLOAT_EQ(gMapGlobals.requestedZoom, Menu::MinimumZoom());
    screen->OnMouse(false, false, false, false, false, 100000, 500, 400);
    EXPECT_FLOAT_EQ(gMapGlobals.requestedZoom, 1.0f);
    for (int frame = 0; frame < 20; ++frame) screen->UpdateCamera(0.1f);
    EXPECT_FLOAT_EQ(gMapGlobals.currentZoom, 1.0f) << "eased to the target";
}

// Wherever it is scrolled or dragged, at the farthest zoom and at full size, at both screen sizes, the screen
// shows only the grid: its rim lies within the part the hexes fill without a gap (a hex is 110.7 wide and 98
// high in the middle of its 166-pixel cell, the even columns 49 lower), none on the black beside the grid.
TEST_F(SeaBattleScreen, TheViewShowsOnlyTheGrid) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        gResolutionX = width;
        gResolutionY = height;
        Open({kBattleship}, {kCruiser});
        for (float zoom : {Menu::MinimumZoom(), 0.9f, 1.0f}) {
            gMapGlobals.requestedZoom = zoom;
            for (int frame = 0; frame < 20; ++frame) screen->UpdateCamera(0.1f);
            ASSERT_FLOAT_EQ(gMapGlobals.currentZoom, zoom);
            // Edge scrolling into each corner, then a drag far past the other.
            const struct {
                int x, y, dragX, dragY;
            } moves[] = {{0, 0, -5000, -5000}, {width - 1, height - 1, 5000, 5000}, {0, height - 1, -5000, 5000}};
            for (const auto& move : moves) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " zoom " << zoom << " towards "
                                                << move.x << "," << move.y);
                auto rimOnTheGrid = [&]() -> ::testing::AssertionResult {
                    // Where the grid's origin lies on the screen, as it is drawn (whole grid pixels).
                    const float zoom = gMapGlobals.currentZoom;
                    const int x0 = static_cast<int>(width / (2.0f * zoom) - static_cast<float>(screen->ViewX()));
                    const int y0 = static_cast<int>(height / (2.0f * zoom) - static_cast<float>(screen->ViewY()));
                    const float left = -x0, top = -y0, right = left + width / zoom, bottom = top + height / zoom;
                    if (left >= 55.33f - 1.0f && top >= 83.0f - 1.0f && right <= 31 * 83 + 27.67f + 1.0f &&
                        bottom <= 31 * 98 + 34.0f + 1.0f)
                        return ::testing::AssertionSuccess();
                    return ::testing::AssertionFailure() << "at zoom " << zoom << " the screen shows " << left << ","
                                                         << top << " to " << right << "," << bottom;
                };
                gHint.mouseX = move.x;
                gHint.mouseY = move.y;
                double time = 0.0;
                for (int frame = 0; frame < 60; ++frame) {
                    time += 0.25;
                    screen->OnFrameMove(time, 0.25f);
                }
                EXPECT_TRUE(rimOnTheGrid()) << "scrolled";
                gHint.mouseX = gHint.mouseY = -1;
                gHint.rightDragging = true;
                gHint.rightDragX = move.dragX;
                gHint.rightDragY = move.dragY;
                screen->UpdateCamera(0.02f);
                EXPECT_TRUE(rimOnTheGrid()) << "dragging";
                gHint.rightDragging = false;
                gHint.rightReleased = true;
                screen->UpdateCamera(0.02f);
                EXPECT_TRUE(rimOnTheGrid()) << "dropped";
                EXPECT_EQ(screen->ViewTargetX(), screen->ViewX());
                gHint.rightDragX = gHint.rightDragY = 0;
            }
        }
    }
}

// Own ship, target, the target again: one shot. Another enemy while a target is chosen moves the mark.
TEST_F(SeaBattleScreen, TheChosenTargetClickedTwiceFiresOnce) {
    Open({kBattleship, kCruiser}, {kCruiser, kCruiser});
    Click(13, 16);
    EXPECT_EQ(screen->Selection(), Menu::kOwnShipSelected);
    EXPECT_EQ(Marked(Menu::kSelectedMark), (std::vector<std::pair<int, int>>{{13, 16}}));
    EXPECT_TRUE(Enabled(Menu::kRetreat));
    Click(17, 16);
    EXPECT_EQ(screen->Selection(), Menu::kTargetChosen);
    Click(17, 14);
    EXPECT_EQ(Marked(Menu::kTargetMark), (std::vector<std::pair<int, int>>{{17, 14}})) << "the mark moved";
    EXPECT_EQ(fight->battle->sideBShip, ShipAt(17, 14));
    EXPECT_EQ(fight->Shots(), 0);
    Click(17, 14);
    EXPECT_EQ(fight->Shots(), 1);
    EXPECT_EQ(screen->Selection(), Menu::kNothingSelected);
    EXPECT_TRUE(Marked(Menu::kTargetMark | Menu::kSelectedMark | Menu::kReachableMark).empty());
    Click(17, 14);
    EXPECT_EQ(fight->Shots(), 1) << "a third click fires nothing";
}

// The selected ship moves to a marked free slot of its own half and has then acted: it is neither selected,
// moved nor sent off again. Nothing moves across the middle, neither on the left nor on the right.
TEST_F(SeaBattleScreen, AShipMovesOnceAndOnlyInItsOwnHalf) {
    const struct {
        bool leftActs;
        int column, row;     // the ship
        int otherHalfColumn; // an empty cell across the middle
    } sides[] = {{true, 13, 16, 19}, {false, 17, 16, 11}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.leftActs ? "left" : "right");
        Open({kBattleship, kCruiser}, {kCruiser, kCruiser});
        fight->battle->sideAToMove = side.leftActs;
        fight->game->CountryById(2)->humanControlled = true;
        cJednostkaMorska* ship = ShipAt(side.column, side.row);
        ASSERT_NE(ship, nullptr);
        Click(side.column, side.row);
        const auto reachable = Marked(Menu::kReachableMark);
        ASSERT_FALSE(reachable.empty());
        for (const auto& [column, row] : reachable) {
            EXPECT_TRUE(side.leftActs ? column <= 13 : column >= 17) << column;
            EXPECT_EQ(screen->Cell(column, row)->unit, nullptr);
        }
        Click(side.otherHalfColumn, 10);
        EXPECT_EQ(std::make_pair(ship->column, ship->row), std::make_pair(side.column, side.row)) << "not across";

        Click(side.column, side.row);
        // The nearest free slot, on the screen.
        auto marked = Marked(Menu::kReachableMark);
        auto distance = [&](const std::pair<int, int>& cell) {
            return std::abs(cell.first - side.column) + std::abs(cell.second - side.row);
        };
        std::sort(marked.begin(), marked.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
        const auto [toColumn, toRow] = marked.front();
        Click(toColumn, toRow);
        EXPECT_EQ(std::make_pair(ship->column, ship->row), std::make_pair(toColumn, toRow));
        EXPECT_EQ(ShipAt(toColumn, toRow), ship);
        EXPECT_EQ(screen->Cell(side.column, side.row)->unit, nullptr);
        EXPECT_TRUE(Marked(Menu::kReachableMark).empty());

        Click(toColumn, toRow);
        EXPECT_EQ(screen->Selection(), Menu::kNothingSelected) << "a moved ship is not selected";
        if (side.leftActs) {  // the battle's own human side
            EXPECT_EQ(Status(), Format(Text("seabattle_status_ship_spent"), ship->GetName())) << "and the line says why";
        }
        EXPECT_FALSE(Enabled(Menu::kRetreat));
        Key('R');
        EXPECT_EQ(fight->battle->battleLog.find(L"break"), std::wstring::npos) << "nor sent off";
        screen.reset();
    }
}

// A key is its button: it does nothing while the button is disabled or hidden. Close and the turn commands
// wait for the battle's end, which enables Close alone.
TEST_F(SeaBattleScreen, KeysActOnlyThroughUsableButtons) {
    Open({kBattleship}, {kCruiser});
    gCurrentMenu = screen.get();
    Key('C');
    EXPECT_EQ(gCurrentMenu, screen.get()) << "an unfinished battle does not close";
    Key('R');
    EXPECT_EQ(fight->battle->battleLog.find(L"break"), std::wstring::npos);

    Key('M');
    EXPECT_EQ(fight->Shots(), 1) << "the shot of the battle's own choice";
    Key('T');
    EXPECT_TRUE(fight->battle->nextTurnRequested);
    for (int id : {Menu::kNextTurn, Menu::kExecuteShot, Menu::kAutoEnd}) EXPECT_FALSE(Enabled(id));
    const int shots = fight->Shots();
    Key('M');
    Key('E');
    EXPECT_EQ(fight->Shots(), shots);
    EXPECT_FALSE(fight->battle->autoEndRequested);

    // The turn's shots from the frames, then the end.
    for (int frame = 0; frame < 50 && !fight->battle->over; ++frame) {
        screen->OnFrameMove(0.0, 0.1f);
        if (!fight->battle->nextTurnRequested && Enabled(Menu::kAutoEnd)) Key('E');
    }
    ASSERT_TRUE(fight->battle->over);
    EXPECT_TRUE(Enabled(Menu::kClose));
    const std::wstring log = fight->battle->battleLog;
    for (char key : {'M', 'T', 'E', 'R'}) Key(key);
    EXPECT_EQ(fight->battle->battleLog, log) << "nothing after the end";
    Key('C');
    EXPECT_EQ(gCurrentMenu, nullptr);
    EXPECT_EQ(fight->game->GetState(), kGameSeaBattles);
    EXPECT_FLOAT_EQ(gMapGlobals.currentZoom, 0.75f) << "the map's zoom back";
    EXPECT_FLOAT_EQ(gMapGlobals.requestedZoom, 0.75f);
    EXPECT_EQ(RetiredMenuCount(), 1u);
    screen.release();  // retired: the frame loop's end destroys it
    DestroyRetiredMenus();
}

// In a play-by-e-mail game the battle plays itself: the retreat is hidden, the commands are disabled and
// neither the mouse nor the keys do anything.
TEST_F(SeaBattleScreen, APlayByEmailBattleTakesNoInput) {
    Open({kBattleship}, {kCruiser}, true);
    EXPECT_FALSE(screen->FindControlById(Menu::kRetreat)->IsVisible());
    for (int id : {Menu::kNextTurn, Menu::kExecuteShot, Menu::kAutoEnd, Menu::kClose}) EXPECT_FALSE(Enabled(id));
    screen->FindControlById(Menu::kRetreat)->Enable(true);  // hidden is enough
    for (char key : {'M', 'T', 'E', 'R', 'C'}) Key(key);
    Click(13, 16);
    EXPECT_EQ(screen->Selection(), Menu::kNothingSelected);
    EXPECT_EQ(fight->Shots(), 0);
    EXPECT_FALSE(fight->battle->nextTurnRequested);
}

// The line under the log says whose move it is and what the player does next: the player's own side to
// move (a ship selected, a target chosen), the computer's side (whose shot waits for Fire), the commands
// that play on their own and the end. A shot by Fire leaves no selection or mark behind.
TEST_F(SeaBattleScreen, TheStatusLineSaysWhoseMoveItIsAndWhatToPress) {
    Open({kBattleship, kCruiser}, {kCruiser, kCruiser});
    screen->OnFrameMove(0.0, 0.0f);
    EXPECT_EQ(Status(), Format(Text("seabattle_status_your_move"), L"Arland"));
    Click(13, 16);
    EXPECT_EQ(Status(), Format(Text("seabattle_status_ship_selected"), ShipAt(13, 16)->GetName()));
    Click(17, 14);
    EXPECT_EQ(Status(), Format(Text("seabattle_status_target_chosen"), ShipAt(13, 16)->GetName(), ShipAt(17, 14)->GetName()));

    Key('M');
    EXPECT_EQ(fight->Shots(), 1);
    ASSERT_FALSE(fight->battle->sideAToMove) << "the right side fires next";
    EXPECT_EQ(screen->Selection(), Menu::kNothingSelected);
    EXPECT_TRUE(Marked(Menu::kTargetMark | Menu::kSelectedMark | Menu::kReachableMark).empty());
    EXPECT_FALSE(Enabled(Menu::kRetreat));
    EXPECT_EQ(Status(), Format(Text("seabattle_status_enemy_move"), L"Borvia"));
    // The player's ships wait: a click selects nothing, and the line still says why.
    Click(13, 14);
    EXPECT_EQ(screen->Selection(), Menu::kNothingSelected);
    EXPECT_EQ(Status(), Format(Text("seabattle_status_enemy_move"), L"Borvia"));
    Key('M');
    EXPECT_EQ(fight->Shots(), 2);
    EXPECT_EQ(Status(), Format(Text("seabattle_status_your_move"), L"Arland")) << "the player's side again";

    Key('T');
    screen->OnFrameMove(0.0, 0.0f);
    EXPECT_EQ(Status(), Text("seabattle_status_next_turn"));
    for (int frame = 0; frame < 50 && fight->battle->nextTurnRequested; ++frame) screen->OnFrameMove(0.0, 0.1f);
    Key('E');
    screen->OnFrameMove(0.0, 0.0f);
    EXPECT_TRUE(fight->battle->autoEndRequested);
    EXPECT_EQ(Status(), Text("seabattle_status_auto_end"));
    for (int frame = 0; frame < 100 && !fight->battle->over; ++frame) screen->OnFrameMove(0.0, 0.1f);
    ASSERT_TRUE(fight->battle->over);
    EXPECT_EQ(Status(), Text("seabattle_status_over"));
}

// A ship that breaks off leaves the battle to the rest of its side; the last one to leave ends it: the line
// says so and only Close is left.
TEST_F(SeaBattleScreen, TheLastShipToBreakOffEndsTheBattleAndLeavesOnlyClose) {
    constexpr int kRetreatChance = 1187;  // the owner's constants, per cent
    for (const std::vector<int>& left : {std::vector<int>{kBattleship, kCruiser}, std::vector<int>{kBattleship}}) {
        SCOPED_TRACE(left.size() == 1 ? "the last ship" : "one of two");
        gCurrentMenu = nullptr;  // the screen before is the test's to delete, not a new screen's to retire
        Open(left, {kCruiser, kCruiser});
        fight->game->CountryById(1)->constants.SetInt(kRetreatChance, 100);
        gCurrentMenu = screen.get();
        Click(13, 16);
        ASSERT_TRUE(Enabled(Menu::kRetreat));
        Key('R');
        ASSERT_EQ(fight->battle->retreatedCount, 1);
        if (left.size() == 2) {
            EXPECT_FALSE(fight->battle->over);
            // Breaking off was the ship's action: the move passes to the enemy.
            EXPECT_EQ(Status(), Format(Text("seabattle_status_enemy_move"), L"Borvia"));
            EXPECT_FALSE(Enabled(Menu::kClose));
            continue;
        }
        EXPECT_TRUE(fight->battle->over);
        EXPECT_EQ(Status(), Text("seabattle_status_over"));
        for (int id : {Menu::kNextTurn, Menu::kExecuteShot, Menu::kAutoEnd, Menu::kRetreat}) EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_TRUE(Enabled(Menu::kClose));
        EXPECT_EQ(fight->Shots(), 0);
        Key('C');
        EXPECT_EQ(gCurrentMenu, nullptr);
        screen.release();  // retired: the frame loop's end destroys it
        DestroyRetiredMenus();
    }
}

// Once the battle is over its commands are out of use, and the hints of those still shown say so, not what
// the commands did during the battle.
TEST_F(SeaBattleScreen, TheCommandsOfABattleThatIsOverSayItIsOver) {
    Open({kBattleship}, {kCruiser});
    Key('E');
    for (int frame = 0; frame < 100 && !fight->battle->over; ++frame) screen->OnFrameMove(0.0, 0.1f);
    ASSERT_TRUE(fight->battle->over);
    for (int id : {Menu::kExecuteShot, Menu::kAutoEnd, Menu::kRetreat, Menu::kNextTurn}) {
        CDXUTControl* button = screen->FindControlById(id);
        ASSERT_NE(button, nullptr);
        if (!button->IsVisible()) continue;
        EXPECT_FALSE(button->IsEnabled()) << id;
        ASSERT_NE(button->GetHint(), nullptr) << id;
        EXPECT_EQ(std::wstring(button->GetHint()), Text("seabattle_hint_battle_over")) << id;
    }
}
