// The hex panel: what the selected hex holds (place, supply, points, controller, owner, fort, weather,
// terrain) and the order to build an artificial harbour there.
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

class cHexPanel : public cPanel {
public:
    // Control ids; each label's hint key is its label key + "_hint".
    enum : int {
        kGroup = 400,          // the toggle that moves the panel
        kFrame = 401,
        kPlaceLabel = 402,     // the kind of place
        kPlace = 403,          // its name
        kTerrainLabel = 404,
        kTerrain = 405,
        kSupplyLabel = 406,
        kSupply = 407,
        kProductionLabel = 408,
        kProduction = 409,
        kVictoryLabel = 410,
        kVictory = 411,
        kControllerLabel = 412,
        kController = 413,
        kOwnerLabel = 414,
        kOwner = 415,
        kFortLabel = 416,
        kFort = 417,
        kWeatherLabel = 418,
        kWeather = 419,
        kBuildHarbour = 421,   // the harbour order; its hint says why not
        kLast = 421,
    };

    cHexPanel();
    // Fills the panel from the player controller's selected hex. Under the game lock.
    void Refresh();
    // Moves the panel's controls and layout entries; false when it would leave the screen.
    bool ShiftControls(int dx, int dy);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // The text keys the panel looks up from its tables (the English-text check reads them).
    static std::vector<std::string> TextKeys();
};

cHexPanel* HexPanel();
