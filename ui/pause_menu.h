// The pause menu over the paused game: resume, save, preferences, abort to the scenario list, exit.
#pragma once

#include "ui/menu.h"

class cPauseMenu : public cMenu {
public:
    enum eControl {
        kFrame = 270,        // the box around the buttons
        kResume = 272,       // back to the map
        kSave = 273,         // the save dialog
        kPreferences = 274,  // the settings dialog
        kAbort = 275,        // ends the game, to the scenario list
        kExit = 276,         // ends the game and the program
    };

    cPauseMenu();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // Escape resumes, as the first button does.
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    // The menu alone: the paused map and its panels show beneath it.
    void OnRender(float elapsed) override;
};
