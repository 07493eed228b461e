// The loading screen.
#include "ui/loading_menu.h"

#include "framework/render_frame.h"
#include "framework/texture.h"
#include "game/game.h"
#include "gui/dxut_slider.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "ui/scenario_settings_menu.h"

#include "kit/poison.h"

// Shows the load's progress while the main thread is busy: the two free functions at the end find
// this screen through gCurrentMenu, SetProgress draws a frame for each report, and CreateNextMenu
// passes the start mode on to the settings screen.
cLoadingMenu::cLoadingMenu(int startMode) {
    gTextureSlots[kWallpaperSlot].Release();
    gTextureSlots[kWallpaperSlot].Load(L"data\\gfx\\wallpaper_loading.png", 1, 1);
    Log(L"----- Loading -----");
    startMode_ = startMode;
    CreateLayoutProgressBar(kProgressBar, 0, 100, 0);
    SetVisible(true);
}

CDXUTProgressBar* cLoadingMenu::Bar() { return dynamic_cast<CDXUTProgressBar*>(FindControlById(kProgressBar)); }

void cLoadingMenu::SetProgress(int percent) {
    if (CDXUTProgressBar* bar = Bar()) bar->SetValue(percent);
    Log(L" Progress = %i%%", percent);
    RenderFrame();
}

void cLoadingMenu::CreateNextMenu() {
    if (cGame* game = CurrentGame()) game->StartAiThread();
    Log(L"Creating next menu");
    gTextureSlots[kWallpaperSlot].Release();
    // The new screen's base constructor retires this one, which is deleted only later by
    // DestroyRetiredMenus, so startMode_ can still be read here.
    gCurrentMenu = new cScenarioSettingsMenu(startMode_);
}

void cLoadingMenu::OnRender(float elapsed) {
    DrawMenuWallpaper(gTextureSlots[kWallpaperSlot].texture);
    Draw(elapsed);
}

void ReportLoadingProgress(int percent) {
    // With another screen current, or none, the cast gives null and the report is dropped.
    if (auto* loading = dynamic_cast<cLoadingMenu*>(gCurrentMenu)) loading->SetProgress(percent);
}

void ShowScreenAfterLoading() {
    if (auto* loading = dynamic_cast<cLoadingMenu*>(gCurrentMenu)) loading->CreateNextMenu();
}
