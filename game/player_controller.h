// The player controller as far as the game's load and start need it: the current and viewing countries and
// the world topography with its nearest-city grid.
#pragma once

#include "map/topography.h"

class cCountry;

// The selection, the path and the assault plan, the move undo, the supply calculator and the commands come
// with the player's commands; the turn order fills NextCountry and SetCurrentCountry.
class cPlayerController {
public:
    // The country whose turn it is; null for none.
    cCountry* GetCurrentCountry() const { return currentCountry_; }
    // Makes the country current (the turn order adds the show-actions rule).
    void SetCurrentCountry(cCountry* country) { currentCountry_ = country; }

    // The country from whose side the map and the fog of war are shown; not owned, null while unset.
    cCountry* viewingCountry = nullptr;
    bool showActions = true;
    // The world topography and the nearest-city grid, made once per load.
    cWorldTopography topography;

private:
    cCountry* currentCountry_ = nullptr;
};
