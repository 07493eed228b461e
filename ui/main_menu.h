// The main menu: start, preferences, credits and exit over the main wallpaper.
#pragma once

#include <functional>

#include "ui/menu.h"

class cMainMenu : public cMenu {
public:
    enum eControl {
        kFrame = 70,        // the box around the buttons
        kStart = 71,        // to the scenario list
        kPreferences = 72,  // to the preferences screen
        kCredits = 73,      // the credits movie with its music
        kExit = 74,         // ends the program
    };

    cMainMenu();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnRender(float elapsed) override;

private:
    void PlayCredits();
};

// The screen that the start button opens: it creates the screen, makes it current and fills it. Set by
// the program; the button does nothing while it is not set.
extern std::function<void()> gOpenScenarioMenu;
