// The sea-battle screen: the regular part of a sea battle fought by hand on a grid of 31 x 31 hexes.
#pragma once

#include <string>
#include <vector>

#include "game/sea_battle.h"
#include "ui/menu.h"

struct sHex;
class cJednostkaMorska;

class cSeaBattleMenu : public cMenu, public cSeaBattleView {
public:
    enum eControl {
        kScrollEdges = 291,       // left, top, right and bottom edges that scroll the grid
        kFrame = 650,             // the box behind the controls
        kTitle = 651,             // the screen's title
        kBattleTitle = 652,       // the battle's title (its zone)
        kTurnsLeftLabel = 653,
        kTurnsLeft = 654,         // battle turns left
        kLogLabel = 655,
        kLog = 656,               // the battle's log
        kRetreat = 657,           // the selected ship tries to break off
        kClose = 658,             // back to the map once the battle is over
        kNextTurn = 659,          // shots until the battle turn changes
        kExecuteShot = 660,       // the chosen shot
        kAutoEnd = 661,           // shots until the battle is over
        kTimeoutLabel = 662,
        kTimeout = 663,           // seconds to the next automatic shot
        kStatus = 664,            // whose move it is and what the player does next
    };
    // Marks on the grid's cells; the lowest set bit picks the icon drawn.
    enum eCellMark : int {
        kSelectedMark = 0x20000,   // the selected own ship
        kReachableMark = 0x40000,  // a free slot the selected ship may move to
        kTargetMark = 0x80000,     // the chosen target
        kEdgeMark = 0x100000,      // the carriers' columns at both edges
    };
    enum SeaBattleSelection { kNothingSelected = 0, kOwnShipSelected = 1, kTargetChosen = 2 };

    static constexpr int kGridSize = kSeaBattleGridSize;
    static constexpr int kCellWidth = 83;
    static constexpr int kCellHeight = 98;

    // Called with the game lock held; the battle must outlive the screen or be detached first.
    explicit cSeaBattleMenu(cSeaBattle& battle);
    ~cSeaBattleMenu() override;

    // Starts the automatic end when the battle plays itself (a play-by-e-mail game).
    void TriggerAutoEnd();
    // The battle goes away before the screen (the game stops under it): nothing of it is touched again.
    void DetachBattle();

    // --- cSeaBattleView ---
    void ClearCellUnit(int column, int row) override;
    void DisableBattleCommands() override;

    // --- cMenu ---
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    void OnMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y) override;
    void OnFrameMove(double time, float elapsed) override;
    void OnRender(float elapsed) override;

    // What the status line says now: whose move it is and what to press or click (the screen refreshes it
    // each frame).
    std::wstring StatusText() const;

    // --- The grid and the camera (public for the tests) ---
    // The cell, or null outside 0..30.
    sHex* Cell(int column, int row);
    // The cell under the screen point by the hexes' outline; false (column and row -1) off the grid.
    bool PickCell(int x, int y, int& column, int& row) const;
    // Where the screen's centre looks (world pixels) and where it is heading.
    int ViewX() const { return viewX_; }
    int ViewY() const { return viewY_; }
    int ViewTargetX() const { return viewTargetX_; }
    int ViewTargetY() const { return viewTargetY_; }
    // The box the view keeps to at the current zoom, so that the screen shows only the grid.
    int ViewMinX() const { return viewMinX_; }
    int ViewMinY() const { return viewMinY_; }
    int ViewMaxX() const { return viewMaxX_; }
    int ViewMaxY() const { return viewMaxY_; }
    SeaBattleSelection Selection() const { return selection_; }
    // The smallest zoom the wheel reaches: the grid fills the screen, its whole width or height shown.
    static float MinimumZoom();
    void ScrollBy(int dx, int dy, float factor);
    void UpdateCamera(float elapsed);

private:
    bool BattleOver() const;
    void ShowBattleOverHints();
    bool Pbem() const;
    void PlaceShips();
    void ClearCellHighlights(int bits);
    void MarkReachableCells(const cJednostkaMorska& ship);
    void ExecuteShot();
    void DrawGrid();
    void ClickCell(int column, int row);
    void SetTimeoutText(float seconds);
    void ShowTurnsAndLog();
    // The countdown of a turn command: a shot each time it runs out.
    void RunCountdown(float elapsed, bool untilTurnChanges);
    bool ButtonUsable(int id);
    void ShowStatus();

    cSeaBattle* battle_ = nullptr;
    std::vector<sHex> grid_;  // column + 31 x row
    sHex* currentCell_ = nullptr;
    sHex* previousCell_ = nullptr;
    SeaBattleSelection selection_ = kNothingSelected;
    // The own ship last clicked whose turn was spent (it fired, moved or broke off): the status line says so
    // until the next click.
    std::wstring spentShipName_;
    float savedMapZoom_ = 1.0f;
    float savedTargetZoom_ = 1.0f;
    float velocityX_ = 0.0f, velocityY_ = 0.0f;
    // The box at the current zoom and the view kept in it.
    void KeepViewOnGrid();
    int viewX_ = 1245, viewTargetX_ = 1245, viewMinX_ = 1245, viewMaxX_ = 1245;
    int viewY_ = 1470, viewTargetY_ = 1470, viewMinY_ = 1470, viewMaxY_ = 1470;
    // A negative time: no frame yet (the first frame scrolls nothing).
    double lastScrollTimeX_ = -1.0, lastScrollTimeY_ = -1.0;
};
