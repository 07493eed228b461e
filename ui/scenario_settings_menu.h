// The scenario settings screen between loading and playing: who controls each country and how hard, each
// country's statistics, the play-by-e-mail game and its players; OK starts the game, back throws it away.
#pragma once

#include <string>

#include "ui/menu.h"

class cCountry;
class cGame;

class cScenarioSettingsMenu : public cMenu {
public:
    enum eControl {
        kTitle = 205,               // the scenario's name
        kFrame = 207,               // the frame around the tabs
        kTabs = 208,                // countries, play by e-mail
        kCountryList = 216,         // name, played by, difficulty
        kCountryName = 218,         // the selected country's name
        kFlag = 219,                // its flag
        kStatsTabs = 220,           // general, resources, units, technology
        kStatsList = 221,           // the selected page of its statistics
        kControlledByLabel = 222,   // "played by"
        kComputerControlled = 224,  // radio group 1: the computer plays it
        kHumanControlled = 225,     // radio group 1: a human plays it
        kPbemPlayerCombo = 226,     // the human country's player, play by e-mail only
        kDifficultyLabel = 227,     // "difficulty"
        kVeryHard = 229,            // radio group 2, level 0
        kHard = 230,                // level 1
        kNormal = 231,              // level 2
        kEasy = 232,                // level 3
        kVeryEasy = 233,            // level 4
        kPbemGame = 234,            // the game is played by e-mail
        kPbemNameLabel = 235,       // "game name"
        kPbemName = 236,            // the game's name: its folder under data\pbem
        kPbemPlayersLabel = 237,    // "players"
        kPbemPlayers = 238,         // name, e-mail; the last row adds a player
        kPlayerNameLabel = 239,     // "name"
        kPlayerName = 240,          // the selected player's name
        kPlayerEmailLabel = 241,    // "e-mail"
        kPlayerEmail = 242,         // the selected player's address
        kSavePlayer = 243,          // keeps the boxes for the selected (or a new) player
        kRemovePlayer = 244,        // removes the selected player
        kPbemEventsByAi = 245,      // the computer answers the events' choices
        kOk = 246,                  // checks the settings and starts the game
        kBack = 247,                // throws the game away, back to the list
        kDescribeEvents = 7000,     // developer command: no control sends it
        kRebuildMap = 7001,         // developer command: the map-building tool on the game's folder
        kVersionLabel = 7010,       // the program's version
    };
    static constexpr int kWallpaperSlot = 9;
    static constexpr int kMessageBoxLayout = 684;
    // Info.ini keeps eight players.
    static constexpr int kMaxPbemPlayers = 8;

    // With the game loaded (state 1); start mode 0 new game, 2 saved game.
    explicit cScenarioSettingsMenu(int startMode);

    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    void OnRender(float elapsed) override;

    void FillCountryList();
    void UpdateCountryControls();
    void ApplyCountryControls();
    void ResetCountryControl();
    void FillPbemPlayerList();
    bool HasTwoPbemPlayers() const;
    bool CreatePbemFolder();
    void StartGame();
    void BackToScenarioList();

    cCountry* SelectedCountry() const { return selectedCountry_; }
    int SelectedPbemPlayer() const { return selectedPlayer_; }
    int StartMode() const { return startMode_; }
    // The last message box the screen opened: its title and text keys (tests read them).
    const std::string& LastMessageTitle() const { return lastMessageTitle_; }
    const std::string& LastMessageText() const { return lastMessageText_; }

private:
    cGame* Game() const;
    std::wstring CountryRowText(const cCountry& country) const;
    std::wstring ControlText(const cCountry& country) const;
    // Every row's texts again (a player renamed or removed), the selection kept.
    void RefreshCountryRows();
    void SelectPbemPlayer();
    // Remove player acts on a saved player only; the new player's row says so in the hint.
    void EnableRemovePlayer(bool savedPlayerSelected);
    void SavePbemPlayer();
    void RemovePbemPlayer();
    void ShowStats();
    void OnOk();
    void ShowMessage(const char* titleKey, const char* textKey);

    cCountry* selectedCountry_ = nullptr;
    int selectedPlayer_ = 0;  // the selected player's id; 0: the new-player row, or none
    int startMode_ = 0;
    std::string lastMessageTitle_;
    std::string lastMessageText_;
};

// Countries in the order of their names' UTF-16 code units; a name that is a prefix of another sorts first.
bool CompareCountryNames(const cCountry* a, const cCountry* b);
