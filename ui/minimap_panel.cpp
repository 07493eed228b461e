// The minimap panel.
#include "ui/minimap_panel.h"

#include "framework/game_session.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "files/game_date.h"
#include "game/game.h"
#include "game/game_calendar.h"
#include "gui/dxut_controls.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace {

// Builds the minimap panel from layout entries and keeps its picture in step with the loaded map.
// The constructor makes the background, date label and buttons, then tries to place the minimap
// picture; if no map is ready yet, rendering tries again before each draw. The stored area and the
// picture's texture together tell whether the picture must be made anew. Button events leave
// through the panel command callback to the game, while the date label changes only when
// RefreshDateLabel is called.
constexpr int kBackgroundSourceEntry = 4;
constexpr int kMinimapPictureSlot = 3;

// A button's id serves both as control id and as layout entry; the source is its 25 by 25 cell in
// the skin texture, and the hint is a text key, looked up when the button is made.
struct sButton {
    int id;
    sRect source;
    const char* hint;
};
constexpr sButton kButtons[] = {
    {cMinimapPanel::kZoomIn, {560, 375, 585, 400}, "zoom_in"},
    {cMinimapPanel::kZoomOut, {590, 375, 615, 400}, "zoom_out"},
    {cMinimapPanel::kOwnershipMode, {620, 375, 645, 400}, "change_ownership_draw_mode"},
    {cMinimapPanel::kBorderMode, {650, 375, 675, 400}, "change_border_draw_mode"},
    {cMinimapPanel::kMapMode, {680, 375, 705, 400}, "change_map_draw_mode"},
};

// TextKeys lists these names; DateText does not index them but leaves the wording to
// FormatCalendarDay.
constexpr const char* kMonthKeys[12] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};

}  // namespace

cMinimapPanel::cMinimapPanel() : cPanel(-1) {
    const sLayoutRect source = GuiLayout::Get(kBackgroundSourceEntry);
    CreateLayoutImage(kBackground, SkinTexture(), sRect{source.x, source.y, source.width, source.height},
                      nullptr);
    // Enabled and empty: the pointer over the panel is the panel's, not the map's.
    if (CDXUTStatic* cover = CreateLayoutStatic(kBackground, L"")) cover->Enable(true);
    // The dash stands in the label until the first RefreshDateLabel.
    if (CDXUTStatic* label = CreateLayoutStatic(kDateLabel, gStringBase.LookupText("-")))
        label->textFormat = DT_CENTER | DT_VCENTER;
    for (const sButton& button : kButtons) {
        int x, y, w, h;
        // A button without a usable layout rectangle is left out and the others are still made.
        if (!LayoutRect(button.id, x, y, w, h)) continue;
        CDXUTIcon* icon = nullptr;
        if (SUCCEEDED(CreateIcon(button.id, button.source, x, y, w, h, 0, false, &icon)) && icon)
            icon->SetHint(gStringBase.LookupText(button.hint));
    }
    SetCallback(OnPanelCommandEvent);
    FollowMapArea();
}

// Replaces the picture instead of moving it: the old control goes first, so the id never names two
// pictures. The area is remembered even without a game, since FollowMapArea compares against it.
void cMinimapPanel::SetMinimapArea(int x, int y, int width, int height) {
    area_ = {x, y, width, height};
    DeleteControl(kMinimap);
    int usedWidth = 0, usedHeight = 0;
    // Without a map the source rectangle stays 0 by 0.
    if (cGame* game = CurrentGame(); game && game->map) {
        usedWidth = game->map->View().minimapPictureWidth;
        usedHeight = game->map->View().minimapPictureHeight;
    }
    CDXUTImage* picture = nullptr;
    CreateImage(kMinimap, gTextureSlots[kMinimapPictureSlot].texture, sRect{0, 0, usedWidth, usedHeight}, x, y, width,
                height, 0, false, &picture);
    if (picture) picture->Enable(true);
}

// Cheap enough to call each frame: it returns early unless the rectangle or the texture differs
// from what the picture was made with. A map that has no fitted rectangle yet leaves the present
// picture alone.
void cMinimapPanel::FollowMapArea() {
    cGame* game = CurrentGame();
    if (!game || !game->map) return;
    const sIntRect& rect = game->map->View().minimapRect;
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool same = rect.x == area_.x && rect.y == area_.y && rect.width == area_.width && rect.height == area_.height;
    // The search is by type as well as id, so the cast is sound; a missing picture gives null and
    // leads to a new one.
    const auto* picture = static_cast<CDXUTImage*>(FindControl(kMinimap, DXUT_CONTROL_IMAGE));
    if (same && picture && picture->GetTexture() == gTextureSlots[kMinimapPictureSlot].texture) return;
    SetMinimapArea(rect.x, rect.y, rect.width, rect.height);
}

void cMinimapPanel::OnRender(float elapsed) {
    if (GetMinimized()) return;
    // Both follow calls come before Draw, so a texture or map that has just changed shows in this
    // very frame. The sprite batch is ended before the map draws, so that its colours and outline
    // land on top of the panel.
    FollowSkinTexture({kBackground});
    FollowMapArea();
    Draw(elapsed);
    EndGuiSprite();
    if (cGame* game = CurrentGame(); game && game->map) game->map->DrawMinimap();
}

// A month outside 1 to 12 must not reach the name lookup: day 5, month 13, year 1940 gives
// "5-13-1940".
std::wstring cMinimapPanel::DateText(const cGame& game) {
    // The same day the reports are dated with.
    const sStartDayLabel day = CalendarDay(game);
    // A month the calendar does not know shows as its number.
    if (day.month < 1 || day.month > 12) return Format(L"%i-%i-%i", day.day, day.month, day.year);
    return FormatCalendarDay(day.day, day.month, day.year);
}

void cMinimapPanel::RefreshDateLabel() {
    cGame* game = CurrentGame();
    if (!game) return;
    // The guard lasts to the end of the function, so the date, the turn and the impulses left are
    // read under one lock. Turn 3 with 7 impulses left shows as 3/10.
    GameLockGuard lock(__FILE__, __LINE__);
    const int turn = game->info.turn;
    SetControlText(kDateLabel, Format(gStringBase.LookupText("%s_(turn_%i/%i)"), DateText(*game), turn,
                                      turn + game->info.impulsesLeft));
}

// Null when the global is null or holds another kind of panel, so callers must test the result.
cMinimapPanel* MinimapPanel() { return dynamic_cast<cMinimapPanel*>(gMinimapPanel); }

// Returns the 12 month keys followed by the 5 button hints. Keys written directly in the code,
// such as the date label's, are not included.
std::vector<std::string> cMinimapPanel::TextKeys() {
    std::vector<std::string> keys(std::begin(kMonthKeys), std::end(kMonthKeys));
    for (const sButton& button : kButtons) keys.push_back(button.hint);
    return keys;
}
