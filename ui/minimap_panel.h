// The minimap panel: the scenario's minimap with the view outline, the date and turn label, the zoom
// buttons and the three map display modes.
#pragma once

#include <string>
#include <vector>

#include "kit/helpers.h"
#include "ui/panel.h"

class cGame;

class cMinimapPanel : public cPanel {
public:
    // Control ids; the buttons' events are the game's panel commands of the same ids.
    enum : int {
        kBackground = 310,   // the picture (skin source: layout 4), and an empty text over it that takes the pointer
        kDateLabel = 311,
        kMinimap = 315,      // the minimap picture; a click centres the view there
        kZoomIn = 316,
        kZoomOut = 317,
        kBorderMode = 318,
        kOwnershipMode = 319,
        kMapMode = 320,
    };

    cMinimapPanel();
    // Unless hidden: the panel, then the minimap's colours and the view outline over it.
    void OnRender(float elapsed) override;
    // The picture 315 anew at the rectangle, showing the used part of the minimap texture.
    void SetMinimapArea(int x, int y, int width, int height);
    const sIntRect& MinimapArea() const { return area_; }
    // "<date> (turn <impulse>/<last impulse>)": on the first impulse the scenario's own start date.
    void RefreshDateLabel();
    // The label's date part for a game (exposed for tests).
    static std::wstring DateText(const cGame& game);
    // The text keys the panel looks up from its tables (the English-text check reads them).
    static std::vector<std::string> TextKeys();

private:
    // The map rebuilds its picture at each load: the panel follows its fitted rectangle.
    void FollowMapArea();
    sIntRect area_{};
};

cMinimapPanel* MinimapPanel();
