// The scenario list: new games from data\scenarios, saved games and play-by-e-mail games, their details and
// picture, and the start that hands a load request to the loading screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/menu.h"

class cGameHost;
struct sLoadRequest;

class cScenarioMenu : public cMenu {
public:
    enum eControl {
        kTitle = 175,             // the screen's title
        kFrameOuter = 176,        // the skinned frame's outer bounds
        kFrameInner = 177,        // the skinned frame's inner rectangle
        kTabs = 178,              // new game, saved game, play-by-e-mail game
        kList = 179,              // one row per folder
        kAuthorLabel = 181,
        kAuthor = 182,
        kVersionLabel = 183,
        kVersion = 184,
        kDurationLabel = 185,
        kDuration = 186,
        kSaveDateLabel = 187,     // saved games only
        kSaveDate = 188,
        kSaveTurnLabel = 189,     // saved games only
        kSaveTurn = 190,
        kDescriptionLabel = 191,
        kDescription = 192,
        kGoalsLabel = 193,
        kGoals = 194,
        kMapSizeLabel = 197,
        kMapSize = 198,
        kPicture = 199,           // the entry's image.png, square
        kStart = 200,             // loads the selected entry
        kBack = 201,              // to the main menu
    };
    // The list modes: which folder the list shows.
    enum eListMode { kModeNewGame = 0, kModeSavedGame = 2, kModePbemGame = 3 };

    static constexpr int kWallpaperSlot = 8;
    static constexpr int kPictureSlot = 3;

    cScenarioMenu();
    // Rows for every listed folder of the mode's root, in name order; the last chosen entry (or row 0) is
    // selected as if by the player; the start button is enabled exactly when there are rows.
    void FillList();
    // One folder: its row when its Info.ini can be read and it is no tutorial; returns the row's key (the
    // display name for new games, the folder name otherwise), empty when the file could not be read.
    std::wstring AddEntry(const std::wstring& folderName);

    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    void OnRender(float elapsed) override;

    int ListMode() const { return listMode_; }
    // The folder pattern of a list row ("data\save\<name>\%s").
    const std::wstring& RowPattern(int row) const;

private:
    struct sEntry {
        std::wstring folderName;
        std::wstring pattern;
    };
    const sEntry* SelectedEntry() const;
    void ShowSelectedEntry();
    void ShowPicture(const sEntry& entry);
    void StartSelectedEntry();

    int listMode_ = kModeNewGame;
    // Indexed by the rows' data values; kept until the list is filled again.
    std::vector<sEntry> entries_;
};

// Releases the list's wallpaper, makes the main menu current.
void ReturnToMainMenu();
// Creates the scenario list, makes it current and fills it (the main menu's start, the settings screen's
// back, the pause menu's abort).
void OpenScenarioMenu();

// How a chosen entry is loaded: LoadNewScenario with a host from gMakeGameHost. The loading screen is current
// when it is called. Tests put a recorder here.
extern std::function<void(const sLoadRequest&)> gLoadScenario;
// The host a game started from the list is given (the program's own, installed by the shell); without one
// the game gets a headless host.
extern std::function<std::unique_ptr<cGameHost>()> gMakeGameHost;
