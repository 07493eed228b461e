// The information bar.
#include "ui/info_panel.h"

#include <algorithm>
#include <iterator>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/gui_resources.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "platform/clock.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {

constexpr int kBarSourceEntry = 3;
constexpr int kCommandSourceEntry = 5;
constexpr int kCountrySourceEntry = 6;
constexpr int kIconSheetEntry = 14;
constexpr int kWaitingTop = 1390;
constexpr int kWaitingSize = 200;
constexpr int kWaitingShown = 150;

struct sCommandIcon {
    int id;
    const char* hint;
    int column;
    int row;
};
constexpr sCommandIcon kCommandIcons[] = {
    {cInfoPanel::kFinishTurn, "finish_turn", 0, 0},
    {cInfoPanel::kResearch, "open_research_management_window", 1, 0},
    {cInfoPanel::kPurchases, "open_purchase_window", 2, 0},
    {cInfoPanel::kReports, "open_reports_window", 4, 0},
    {cInfoPanel::kUnitsManager, "open_units_management_window", 0, 3},
    {cInfoPanel::kConvoys, "open_convoys_management_window", 1, 3},
    {cInfoPanel::kOptions, "open_options_screen", 2, 3},
    {cInfoPanel::kHotkeys, "open_hotkeys_screen", 3, 3},
};

struct sToggle {
    int id;
    int hotkey;
    sRect source;
    const char* hint;
};
constexpr sToggle kToggleIcons[] = {
    {cInfoPanel::kUnitPanelToggle, 0, {1040, 100, 1130, 190}, "unitpanel_hint"},
    {cInfoPanel::kHexPanelToggle, 'H', {1130, 100, 1220, 190}, "hexpanel_hint"},
    {cInfoPanel::kAttackPanelToggle, 'A', {950, 100, 1040, 190}, "attackpanel_hint"},
    {cInfoPanel::kDiplomacyPanelToggle, 'D', {950, 460, 1040, 550}, "diplomacypanel_hint"},
};

struct sValue {
    int id;
    const char* hint;
};
constexpr int kRatioFontSlot = 20;  // past the slots the layout's fonts take
// The status line's smaller fonts, largest first: a long message takes the largest it fits in whole.
constexpr int kStatusFontSlots[] = {21, 22, 23, 24, 25};
constexpr int kStatusFontScale[] = {85, 70, 60, 50, 42};  // percent of the line's own font
constexpr int kOneLineFonts = 2;                            // the smaller fonts a one-line message may take

constexpr sValue kValues[] = {
    {cInfoPanel::kProductionPoints, "infopanel_production_points_hint"},
    {cInfoPanel::kDiplomaticPoints, "infopanel_diplomacy_points_hint"},
    {cInfoPanel::kStrategicMoves, "infopanel_strategic_moves_points_hint"},
    {cInfoPanel::kSeaTransport, "infopanel_sea_transport_points_hint"},
    {cInfoPanel::kSeaInvasion, "infopanel_sea_invasion_points_hint"},
    {cInfoPanel::kNuclearBombs, "infopanel_nuclear_bombs_hint"},
};

// A layout entry kept as corners (3 to 9) read as a skin rectangle.
sRect SkinSource(int entry) {
    const sLayoutRect r = GuiLayout::Get(entry);
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

cInfoPanel::cInfoPanel() : cPanel(-1) {
    const TextureId skin = SkinTexture();
    CreateLayoutImage(kBackground, skin, SkinSource(kBarSourceEntry), nullptr);
    // A long message breaks into lines, in a smaller font when it must (FitStatusLine).
    if (CDXUTStatic* status = CreateLayoutStatic(kStatusLine, L"-")) {
        status->textFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
        sGuiElement* element = status->GetElement(0);
        const sGuiFontNode* font = element ? GetGuiResources().GetFontNode(FontSlotNode(element->fontSlot)) : nullptr;
        if (element && font) {
            statusFontSlot_ = element->fontSlot;
            // Copies: binding a font may move the nodes.
            const std::wstring face = font->face;
            const int height = font->height, weight = font->weight;
            for (size_t k = 0; k < std::size(kStatusFontSlots); ++k)
                BindFont(kStatusFontSlots[k], face, std::max(8, height * kStatusFontScale[k] / 100), weight);
        }
    }
    CreateLayoutImage(kCountryBackground, skin, SkinSource(kCountrySourceEntry), nullptr);
    CreateLayoutImage(kFlag, 0, sRect{0, 0, 128, 85}, gStringBase.LookupText("your_country_flag"));
    if (CDXUTStatic* name = CreateLayoutStatic(kCountryName, L"-")) name->textFormat = DT_VCENTER;
    for (const sValue& value : kValues) {
        CDXUTStatic* text = CreateLayoutStatic(value.id, L"-");
        if (!text) continue;
        text->textFormat = DT_VCENTER;
        text->SetHint(gStringBase.LookupText(value.hint));
        // Enabled, so that the pointer over the value shows its hint.
        text->Enable(true);
    }
    // A ratio (points / their maximum, "40/40") is wider than the room the bar's picture leaves a value: it
    // gets the values' font a fifth smaller.
    for (int id : {kStrategicMoves, kSeaInvasion}) {
        CDXUTControl* text = FindControl(id, DXUT_CONTROL_STATIC);
        sGuiElement* element = text ? text->GetElement(0) : nullptr;
        const sGuiFontNode* font = element ? GetGuiResources().GetFontNode(FontSlotNode(element->fontSlot)) : nullptr;
        if (!font) continue;
        BindFont(kRatioFontSlot, font->face, font->height * 4 / 5, font->weight);
        element->fontSlot = kRatioFontSlot;
    }
    for (const sToggle& toggle : kToggleIcons) {
        int x, y, w, h;
        if (!LayoutRect(toggle.id, x, y, w, h)) continue;
        CDXUTIcon* icon = nullptr;
        if (FAILED(CreateIcon(toggle.id, toggle.source, x, y, w, h, toggle.hotkey, false, &icon)) || !icon) continue;
        icon->SetMovable(true);
    }
    RefreshToggleHints();
    CreateImage(kWaitingImage, skin, sRect{0, kWaitingTop, kWaitingSize, kWaitingTop + kWaitingSize},
                gResolutionX - kWaitingShown, gResolutionY - kWaitingShown, kWaitingShown, kWaitingShown);
    if (CDXUTControl* waiting = FindControlById(kWaitingImage)) waiting->Show(false);
    CreateLayoutImage(kCommandBackground, skin, SkinSource(kCommandSourceEntry), nullptr);
    const sLayoutRect sheet = GuiLayout::Get(kIconSheetEntry);
    for (const sCommandIcon& command : kCommandIcons) {
        int x, y, w, h;
        if (!LayoutRect(command.id, x, y, w, h)) continue;
        const int left = sheet.x + command.column * sheet.width, top = sheet.y + command.row * sheet.height;
        CDXUTIcon* icon = nullptr;
        if (FAILED(CreateIcon(command.id, sRect{left, top, left + sheet.width, top + sheet.height}, x, y, w, h, 0,
                              false, &icon)) ||
            !icon)
            continue;
        icon->SetHint(gStringBase.LookupText(command.hint));
    }
    EnableKeyboardInput(false);
    // The game's keys press the bar's buttons as events not caused by the user.
    EnableNonUserEvents(true);
    SetCallback(OnPanelCommandEvent);
}

void cInfoPanel::RefreshToggleHints() {
    for (const sToggle& toggle : kToggleIcons) {
        CDXUTControl* icon = FindControlById(toggle.id);
        if (!icon) continue;
        icon->SetHint(gStringBase.LookupText(toggle.hint));
    }
}

int cInfoPanel::WaitingCellX(uint32_t milliseconds) { return kWaitingSize * static_cast<int>((milliseconds / 200) % 2); }

void cInfoPanel::OnRender(float elapsed) {
    FollowSkinTexture({kBackground, kCountryBackground, kCommandBackground, kWaitingImage});
    if (auto* waiting = static_cast<CDXUTImage*>(FindControl(kWaitingImage, DXUT_CONTROL_IMAGE));
        waiting && waiting->IsVisible()) {
        const int x = WaitingCellX(TickMs());
        waiting->SetSourceRect(sRect{x, kWaitingTop, x + kWaitingSize, kWaitingTop + kWaitingSize});
    }
    if (auto* game = dynamic_cast<cGame*>(gGame);
        game && BarCountry(game->controller, TopDialogCountry(*game), game->info.pbem) != shownCountry_)
        Refresh();
    FitStatusLine();
    cPanel::OnRender(elapsed);
}

void cInfoPanel::FitStatusLine() {
    auto* status = static_cast<CDXUTStatic*>(FindControl(kStatusLine, DXUT_CONTROL_STATIC));
    sGuiElement* element = status ? status->GetElement(0) : nullptr;
    if (!element || statusFontSlot_ < 0) return;
    const std::wstring text = status->GetText();
    if (text == fittedStatus_) return;
    fittedStatus_ = text;
    const sRect box = status->GetBoundingBox();
    // Measured here, on the thread that draws: the worker only sets the text. Two lines of the bar's own font
    // fill it to its edges, so a message first tries one line in a font not much smaller, then two lines in
    // the smaller ones.
    const auto slot = [&](int k) { return k < 0 ? statusFontSlot_ : kStatusFontSlots[k]; };
    const auto fits = [&](int k, bool oneLine) {
        element->fontSlot = slot(k);
        sRect room = box, line = box;
        if (FAILED(MeasureText(text.c_str(), element, room)) || FAILED(MeasureText(L"Ag", element, line))) return true;
        return room.Width() <= box.Width() && room.Height() <= (oneLine ? line.Height() : box.Height());
    };
    for (int k = -1; k < kOneLineFonts; ++k)
        if (fits(k, true)) return;
    for (int k = 0; k < static_cast<int>(std::size(kStatusFontSlots)); ++k)
        if (fits(k, false)) return;
    // Even the smallest does not hold it: the smallest shows the most of it.
}

void cInfoPanel::LockForAiTurn() {
    EnableNonUserEvents(false);
    EnableKeyboardInput(false);
    EnableMouseInput(false);
    for (int id : kToggles)
        if (CDXUTControl* toggle = FindControlById(id)) toggle->Show(false);
    if (CDXUTControl* waiting = FindControlById(kWaitingImage)) waiting->Show(true);
}

void cInfoPanel::UnlockForHumanTurn() {
    // Non-user events come back too: the game's keys press the bar's buttons through them.
    EnableNonUserEvents(true);
    EnableMouseInput(true);
    for (int id : kToggles)
        if (CDXUTControl* toggle = FindControlById(id)) toggle->Show(true);
    if (CDXUTControl* waiting = FindControlById(kWaitingImage)) waiting->Show(false);
}

void cInfoPanel::SetStatusLine(std::wstring_view text) {
    const eGameState state = gGame ? gGame->GetState() : kGameLoading;
    const bool fromWorker = state == kGameEndOfImpulse || state == kGameSeaBattles || state == kGameComputerTurn ||
                            state == kGameComputerUnitMoving;
    if (fromWorker) AcquireGameLock("panel_informacyjny", 290);
    SetControlText(kStatusLine, text);
    if (fromWorker) ReleaseGameLock("panel_informacyjny", 293);
}

void cInfoPanel::Refresh() {
    auto* game = dynamic_cast<cGame*>(gGame);
    if (!game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    const cCountry* country = BarCountry(game->controller, TopDialogCountry(*game), game->info.pbem);
    shownCountry_ = country;
    if (!country) return;
    if (auto* flag = static_cast<CDXUTImage*>(FindControl(kFlag, DXUT_CONTROL_IMAGE))) {
        flag->Show(true);
        flag->SetTexture(country->GetFlagTexture());
    }
    SetControlText(kCountryName, country->name);
    // Name, flag and figures are always one country's: a computer country's figures are not the player's to
    // read, so they show as dashes rather than as the last human's.
    if (!country->humanControlled) {
        for (const sValue& value : kValues) SetControlText(value.id, L"-");
        return;
    }
    const std::wstring ratio = gStringBase.LookupText("%i/%i");
    SetControlText(kProductionPoints, Format(L"%i", ShownWholePoints(country->productionPoints)));
    SetControlText(kDiplomaticPoints, Format(L"%i", country->diplomaticPoints));
    SetControlText(kStrategicMoves, Format(ratio, country->strategicMovementPoints, country->strategicMovementMax));
    SetControlText(kSeaTransport, Format(L"%i", country->seaTransportPoints));
    SetControlText(kSeaInvasion, Format(ratio, country->amphibiousInvasionPoints, country->amphibiousInvasionMax));
    SetControlText(kNuclearBombs, Format(L"%i", country->nuclearBombs));
}

const cCountry* cInfoPanel::TopDialogCountry(const cGame& game) {
    GameLockGuard lock(nullptr, 0);
    if (!gTopDialog || !gTopDialog->GetVisible() || gTopDialog->CountryId() == 0) return nullptr;
    return game.countries.ById(gTopDialog->CountryId());
}

const cCountry* cInfoPanel::BarCountry(const cPlayerController& controller, const cCountry* dialogCountry,
                                       bool mailGame) {
    // A dialog of one player's (convoy results, an event's choice) opens at the end of the impulse, when the
    // next impulse's first mover is already current: the bar is the dialog's country's while it is shown.
    if (dialogCountry) return dialogCountry;
    const cCountry* moving = controller.GetCurrentCountry();
    const cCountry* viewing = controller.viewingCountry;
    // In an e-mail game the bar is this machine's player's alone: the next player's country, made current
    // before the game is handed to him, is none of his to read.
    if (mailGame && viewing && viewing->humanControlled) return viewing;
    // While the computer moves, the bar stays the human player's, whose dialogs (events, convoy results) open
    // under it; the status line says who is moving.
    if (moving && !moving->humanControlled && viewing && viewing->humanControlled) return viewing;
    return moving;
}

cInfoPanel* InfoPanel() { return dynamic_cast<cInfoPanel*>(gInfoPanel); }

std::vector<std::string> cInfoPanel::TextKeys() {
    std::vector<std::string> keys;
    for (const sCommandIcon& command : kCommandIcons) keys.push_back(command.hint);
    for (const sToggle& toggle : kToggleIcons) keys.push_back(toggle.hint);
    for (const sValue& value : kValues) keys.push_back(value.hint);
    return keys;
}
