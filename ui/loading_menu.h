// The loading screen: a wallpaper and a bar that the loader advances, one whole frame drawn at each step.
#pragma once

#include "ui/menu.h"

class CDXUTProgressBar;

class cLoadingMenu : public cMenu {
public:
    enum eControl {
        kProgressBar = 263,  // 0 to 100
    };
    static constexpr int kWallpaperSlot = 10;

    // Start mode as the list gives it (0 new game, 2 saved game); handed on to the settings screen.
    explicit cLoadingMenu(int startMode);

    // The bar to the percent (held to its range), the percent logged as given, and one frame presented now:
    // the load runs on the main thread, so the main loop cannot draw meanwhile.
    void SetProgress(int percent);
    // The load is done (under the game lock): the worker runs, the settings screen becomes current.
    void CreateNextMenu();

    void OnRender(float elapsed) override;

    int StartMode() const { return startMode_; }
    CDXUTProgressBar* Bar();

private:
    int startMode_ = 0;
};

// The host's loading calls in the real window: to the loading screen when it is current, else nothing.
void ReportLoadingProgress(int percent);
void ShowScreenAfterLoading();
