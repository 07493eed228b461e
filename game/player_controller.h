// The player controller: the current and viewing countries, the turn order's next human, the selection
// and the camera seam, and the world topography with its nearest-city grid.
#pragma once

#include <memory>

#include "map/topography.h"
#include "units/supply_calculator.h"

class cCameraControl;
class cCountry;
class cCountryList;
class cUnit;
struct sHex;

// The path and assault plan, the move undo, the supply calculator and the commands come with the player's
// commands.
class cPlayerController {
public:
    // The country whose turn it is; null for none.
    cCountry* GetCurrentCountry() const { return currentCountry_; }
    // Makes the country current. The player sees its moves unless it belongs to an alliance and the
    // preference "Gameplay/ShowAlliesActions" is off. (cGame::SetCurrentCountry also refreshes the panel.)
    void SetCurrentCountry(cCountry* country, const cCountryList& countries);
    // The next human country to move in this impulse; when every human has moved, the human after the
    // current country in the turn order (or the first before it); null when the current is the only one.
    cCountry* NextCountry(const cCountryList& countries) const;

    // The country from whose side the map and the fog of war are shown; not owned, null while unset.
    cCountry* viewingCountry = nullptr;
    bool showActions = true;
    // The selection; not owned.
    sHex* selectedHex = nullptr;
    cUnit* selectedUnit = nullptr;
    // The map camera; not owned, null while the game has none (tools without a screen).
    cCameraControl* camera = nullptr;
    // The world topography and the nearest-city grid, made once per load.
    cWorldTopography topography;
    // The supply pass's scratch and lists, created at load.
    std::unique_ptr<cSupplyCalculator> supplyCalculator;

    // The game's teardown: the supply calculator, the nearest-city grid and the world topography go.
    void ReleaseTopography();

private:
    cCountry* currentCountry_ = nullptr;
};
