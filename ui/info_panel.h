// The information bar across the top of the map screen: status line, the moving country, its points,
// the side panels' toggles, the command icons and the waiting image of the computer's turns.
#pragma once

#include <string>
#include <vector>

#include <cstdint>
#include <string_view>

#include "ui/panel.h"

class cCountry;
class cGame;
class cPlayerController;

class cInfoPanel : public cPanel {
public:
    // Control ids (layout ids unless said).
    enum : int {
        kBackground = 292,         // the bar's picture (skin source: layout 3)
        kStatusLine = 293,         // the status line
        kProductionPoints = 294,
        kDiplomaticPoints = 296,
        kStrategicMoves = 298,     // points / their maximum
        kSeaTransport = 300,
        kSeaInvasion = 302,        // points / their maximum
        kNuclearBombs = 304,
        kCountryBackground = 330,  // skin source: layout 6
        kFlag = 331,
        kCountryName = 332,
        kCommandBackground = 335,  // skin source: layout 5
        kPurchases = 336,
        kUnitsManager = 337,
        kResearch = 339,
        kReports = 340,
        kConvoys = 341,
        kOptions = 342,
        kFinishTurn = 343,
        kHotkeys = 344,
        kUnitPanelToggle = 350,
        kHexPanelToggle = 400,
        kAttackPanelToggle = 450,
        kDiplomacyPanelToggle = 600,
        kWaitingImage = 7542,      // no layout row: bottom right of the screen
    };
    static constexpr int kToggles[4] = {kUnitPanelToggle, kHexPanelToggle, kAttackPanelToggle, kDiplomacyPanelToggle};

    cInfoPanel();

    // The waiting image switches between its two pictures every 200 ms.
    void OnRender(float elapsed) override;
    // The waiting picture's left edge in the skin at that time: 0 or 200.
    static int WaitingCellX(uint32_t milliseconds);

    // The computer's turn: no input, toggles hidden, the waiting image shown; the human's turn undoes it
    // (the keyboard stays off: the game's keys press the buttons).
    void LockForAiTurn();
    void UnlockForHumanTurn();
    // The status line; from the worker's states it takes the game lock.
    void SetStatusLine(std::wstring_view text);
    // The flag, name and points of the bar's country (dashes for a computer country's points). Under the game lock.
    void Refresh();
    // The country whose name, flag and figures the bar shows: the country of the shown top dialog when it
    // belongs to one (given, else null); otherwise the one that moves, or while a computer country moves, the
    // human who last played here (the mover itself when no human has yet). In an e-mail game (`mailGame`)
    // always the viewing country, this machine's player's, when there is one.
    static const cCountry* BarCountry(const cPlayerController& controller, const cCountry* dialogCountry = nullptr,
                                      bool mailGame = false);
    // A toggle's hint says when its panel does not exist yet.
    void RefreshToggleHints();
    // The text keys the panel looks up from its tables (the English-text check reads them).
    static std::vector<std::string> TextKeys();
    // The status line's font: the largest of its own and its smaller ones in which the text fits its box whole.
    // Done when drawn.
    void FitStatusLine();

private:
    // The country of the shown top dialog, looked up in the game; null for none.
    static const cCountry* TopDialogCountry(const cGame& game);

    int statusFontSlot_ = -1;
    // The country the bar shows now: a dialog of another country's that comes or goes refreshes the bar.
    const cCountry* shownCountry_ = nullptr;
    std::wstring fittedStatus_;
};

// The information bar as its class; null when there is none.
cInfoPanel* InfoPanel();
