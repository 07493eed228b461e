// The screen base: the current screen, retiring screens safely, the wallpaper and the version label.
#include "ui/menu.h"

#include <memory>
#include <mutex>
#include <vector>

#include "kit/console.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/gui_layout.h"
#include "framework/texture.h"
#include "framework/version.h"
#include "platform/app.h"
#include "platform/render.h"

#include "kit/poison.h"

cMenu* gCurrentMenu = nullptr;
std::wstring gLastScenarioName = L"xyz";

namespace {
ScreenWiring sScreenWiring = nullptr;
// The worker may retire a screen too (it opens the sea-battle screen under the game lock); the screens are
// destroyed on the main thread only, at the end of its callbacks.
std::mutex sRetiredLock;
std::vector<cMenu*> sRetiredMenus;
}

cMenu::cMenu() {
    if (gCurrentMenu) {
        Log(L"-- Deleting old menu");
        ReplaceCurrentMenu(gCurrentMenu);
    }
    gCurrentMenu = nullptr;
    gHint.SetText(nullptr);
    gHint.SetSource(nullptr);
    SetVisible(false);
    Log(L"-- Setting callbacks");
    if (sScreenWiring) sScreenWiring(this);
}

void SetScreenWiring(ScreenWiring wiring) { sScreenWiring = wiring; }

cMenu::~cMenu() = default;

void cMenu::OnGuiEvent(unsigned, int, CDXUTControl*) {}
void cMenu::OnKeyboard(unsigned, bool, bool) {}
void cMenu::OnMouse(bool, bool, bool, bool, bool, int, int, int) {}
void cMenu::OnFrameMove(double, float) {}
void cMenu::OnRender(float) {}

void ReplaceCurrentMenu(cMenu* retired) {
    if (!retired) return;
    if (gCurrentMenu == retired) gCurrentMenu = nullptr;
    std::lock_guard lock(sRetiredLock);
    for (cMenu* menu : sRetiredMenus)
        if (menu == retired) return;
    sRetiredMenus.push_back(retired);
}

void DestroyRetiredMenus() {
    // A destructor may retire further screens; take the list first.
    for (;;) {
        std::vector<cMenu*> retired;
        {
            std::lock_guard lock(sRetiredLock);
            retired.swap(sRetiredMenus);
        }
        if (retired.empty()) return;
        for (cMenu* menu : retired) {
            if (menu == gCurrentMenu) continue;  // made current again before it went
            delete menu;
        }
    }
}

size_t RetiredMenuCount() {
    std::lock_guard lock(sRetiredLock);
    return sRetiredMenus.size();
}

void DrawMenuWallpaper(TextureId texture) {
    // Entry 1 is a corner-form entry: left, top, right, bottom.
    sLayoutRect entry = GuiLayout::Get(1);
    int left = entry.x, top = entry.y, right = entry.width, bottom = entry.height;
    if (!gSprite || right <= left || bottom <= top) return;
    float sx = static_cast<float>(static_cast<unsigned>(gResolutionX)) / static_cast<float>(right - left);
    float sy = static_cast<float>(static_cast<unsigned>(gResolutionY)) / static_cast<float>(bottom - top);
    sRect source{left, top, right, bottom};
    gSprite->Begin(0);
    gSprite->SetTransform(sTransform2D::Scaling(sx, sy));
    gSprite->Draw(texture, &source, nullptr, nullptr, kOpaqueWhite);
    gSprite->End();
    gSprite->SetTransform(sTransform2D::Identity());
}

void CreateVersionLabel(cMenu* menu, int id) {
    std::wstring text = VersionTitle();
    menu->CreateStatic(id, text.c_str(), 30, gResolutionY - 30, 1024, 30);
}
