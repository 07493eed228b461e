// The settings dialog and the preferences screen. There is no cancel: every change is applied to the value
// the game reads and to the preferences store at once; OK writes Settings.ini.
#include "ui/dialog_ustawien.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/game_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "framework/hint.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_slider.h"
#include "platform/app.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_stack.h"
#include "ui/main_menu.h"
#include "ui/settings_hooks.h"

#include "kit/poison.h"

namespace {

// The preferences screen releases this slot, loads its own picture into it and draws it behind its
// controls.
constexpr int kWallpaperSlot = 7;
// Holds the map skin's others.png. The border previews take their pieces from it, so it must be
// loaded before the dialog's constructor creates them.
constexpr int kBorderSheetSlot = 15;
// SkinNames matches folders by this prefix and strips it, so gUnitsSkin and the preferences store
// hold the bare name. The folder [UnitsSkin]Classic, for example, is the skin "Classic".
const std::wstring kUnitsSkinPrefix = L"[UnitsSkin]";
const std::wstring kMapSkinPrefix = L"[MapSkin]";

// The rows of the two combat-result delays go down to -1 second: wait for a click.
bool MayWaitForClick(size_t row) { return row == 1 || row == 2; }

// One entry of the frame limit list. The limit is also the combo item's data, which comes back in
// OnGuiEvent and is stored as Main/FPSLimit; 0 stands for no limit.
struct sFpsItem {
    const char* key;
    int limit;
};
constexpr sFpsItem kFpsItems[] = {{"fps_no_limit", 0}, {"fps_25", 25}, {"fps_30", 30}, {"fps_60", 60}};

// Ties a check box to the global it switches and the key it is stored under. The constructor reads
// the global through `value` and OnGuiEvent writes it back, so a plain on/off preference needs
// just a row here, a control id and its layout. A null hint becomes an empty one.
struct sCheck {
    int id;
    const char* text;
    const char* hint;
    bool* value;
    const char* key;
};
// The check boxes that are one preference and one key each.
const sCheck kChecks[] = {
    {cDialogUstawien::kDynamicAppearance, "pref_units_dynamic_display", nullptr, &gDynamicAppearance,
     "UnitsDisplay/DynamicAppearance"},
    {cDialogUstawien::kShowUnitName, "pref_show_unit_name", nullptr, &gShowUnitName, "UnitsDisplay/ShowName"},
    {cDialogUstawien::kShowGrid, "pref_show_grid", nullptr, &gShowGrid, "MapDisplay/ShowGrid"},
    {cDialogUstawien::kShowWeather, "pref_show_weather", nullptr, &gShowWeather, "MapDisplay/ShowWeather"},
    {cDialogUstawien::kShowCityNames, "pref_show_city_names", nullptr, &gShowCityName, "MapDisplay/ShowCityName"},
    {cDialogUstawien::kShowSeaZoneNames, "pref_show_sea_zones_names", nullptr, &gShowSeaZoneName,
     "MapDisplay/ShowSeaZoneName"},
    {cDialogUstawien::kShowApLeft, "pref_show_ap_left", nullptr, &gShowAPLeft, "MapDisplay/ShowAPLeft"},
    {cDialogUstawien::kShowAlliesActions, "pref_units_show_allies_actions", "pref_units_show_allies_actions_hint",
     &gShowAlliesActions, "Gameplay/ShowAlliesActions"},
};

// A tab's text key and the range of control ids on its page, both ends included. A new control's
// id has to fall inside the range of the page it belongs to; the OK button, 171, lies in no range.
struct sTab {
    const char* key;
    int first;
    int last;
};
constexpr sTab kTabPages[] = {
    {"pref_tab_general", 84, 88},   {"pref_tab_gameplay", 111, 147}, {"pref_tab_units", 90, 95},
    {"pref_tab_map", 96, 110},      {"pref_tab_interface", 154, 169}, {"pref_tab_audio", 148, 153},
};

// The border pieces of the map skin's others.png shown as previews.
const sRect kPreviewSources[] = {
    {1, 669, 167, 835}, {1, 669, 167, 835}, {167, 669, 333, 835},
    {333, 669, 499, 835}, {333, 669, 499, 835}, {333, 669, 499, 835},
};

// Some of the looked-up texts are format strings themselves. Their keys carry the placeholder,
// which shows what argument the text expects.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

std::wstring TextFormat(const char* key, double value) { return Format(std::wstring_view(Text(key)), value); }

// Whole seconds, with the fraction cut off towards zero: 2500 ms gives 2, 500 ms gives 0 and -1000
// ms gives -1. The stored delay keeps its exact value until the slider is used.
int DelaySliderPosition(float milliseconds) { return static_cast<int>(milliseconds / 1000.0f); }

// Null when there is no game, and also when gGame points to an object that is not a cGame.
cGame* RunningGame() { return dynamic_cast<cGame*>(gGame); }

}  // namespace

// Optional replacements for the two skin loaders. An entry that is not set leaves the standard
// loader in use.
sSkinLoaders gSkinLoaders;

void ReloadMapSkin(const std::wstring& name) {
    if (gSkinLoaders.map) gSkinLoaders.map(name);
    else LoadMapSkin(name);
}

void ReloadUnitsSkin(const std::wstring& name) {
    if (gSkinLoaders.units) gSkinLoaders.units(name);
    else LoadUnitsSkin(name);
}

// ---- Value texts ------------------------------------------------------------------------------------------

std::wstring cDialogUstawien::SecondsText(double seconds) {
    // As many decimals as the value needs, up to the millisecond: 50 ms reads 0.05 s, not a rounded 0.1 s.
    const double milliseconds = std::round(seconds * 1000.0);
    // The tests work on whole milliseconds because the product of a fraction and 1000 can miss the
    // whole number by a hair, and the remainder would then not be zero. 1.5 s is 1500 and takes
    // one decimal, 0.05 s is 50 and takes two, 0.125 s is 125 and takes three.
    if (std::fmod(milliseconds, 100.0) == 0.0) return TextFormat("pref_delay_%.1f", seconds);
    if (std::fmod(milliseconds, 10.0) == 0.0) return TextFormat("pref_delay_%.2f", seconds);
    return TextFormat("pref_delay_%.3f", seconds);
}

// The sign is tested before the row: a positive delay reads as seconds in any row, and a negative
// one as waiting for a click. Zero depends on the row: row 0 appears immediately, rows 1 and 2 are
// not shown, and the others read as zero seconds.
std::wstring cDialogUstawien::DelayText(size_t row, float milliseconds) {
    if (milliseconds > 0) return SecondsText(milliseconds / 1000.0);
    if (milliseconds < 0) return Text("pref_delay_wait_for_click");
    if (row == 0) return Text("pref_delay_immediately");
    if (MayWaitForClick(row)) return Text("pref_delay_dont_show");
    return SecondsText(0.0);
}

// Zero and negative ranges both read as disabled.
std::wstring cDialogUstawien::VisibilityText(int range) {
    if (range < 1) return Text("pref_visibility_disabled");
    return Format(std::wstring_view(Text("pref_visibility_%i_hexes")), range);
}

std::wstring cDialogUstawien::VolumeText(float volume) {
    return Format(L"%.0f%%", static_cast<double>(volume * 100.0f));
}

std::wstring cDialogUstawien::SeaBattleTimeoutText(int seconds) { return SecondsText(static_cast<double>(seconds)); }

// Position 10 is 0.5 and gives 50. Position 3 gives 16: 0.15 in single precision lies slightly
// above the true value, so the product is just over 15 and is rounded up. Computing in double
// precision or rounding to nearest would change the stored numbers.
int cDialogUstawien::VolumePercentOf(int position) {
    const float volume = static_cast<float>(position) / 20.0f;
    return static_cast<int>(std::ceil(volume * 100.0f));
}

std::vector<std::wstring> cDialogUstawien::SkinNames(const std::wstring& prefix) {
    std::vector<std::wstring> names;
    std::error_code error;
    const std::string folder = ResolvePath(std::wstring_view(L"data\\gfx"));
    // A folder linked out of the game is not listed.
    if (ExamineGameFolder(folder) != eGameFileFault::kNone) return {};
    // The error code keeps the listing from throwing: a folder that can't be opened gives an empty
    // list.
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        // An entry whose type can't be read counts as no directory and is skipped. The next
        // increment sets the error code anew, so the listing goes on; a failed increment ends it
        // with the names found so far.
        if (!it->is_directory(error)) continue;
        const std::wstring name = DecodeUtf8(it->path().filename().string());
        // The name must be longer than the prefix, so a folder called just "[MapSkin]" does not
        // yield an empty skin name.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name.substr(prefix.size()));
    }
    // Directory iteration has no guaranteed order. Sorting also settles which skin the constructor
    // selects when the current one is not found: the first by name.
    std::sort(names.begin(), names.end());
    return names;
}

// ---- The dialog -------------------------------------------------------------------------------------------

cDialogUstawien::cDialogUstawien(const sDisplayOffer* offer)
    : cDialog(kDialog, DialogRect(kDialog).x, DialogRect(kDialog).y, DialogRect(kDialog).width,
              DialogRect(kDialog).height) {
    DetectResolutions(offer ? *offer : PlatformDisplayOffer());
    // Without a game the dialog stands alone on its screen: nothing to move it away from.
    if (!gGame && Frame()) Frame()->SetMovable(false);
    // Created ahead of the controls, but its pages are added at the end of the constructor, when
    // the controls of their id ranges exist.
    CDXUTTabFrame* tabs = CreateLayoutTabFrame(kTabs);

    // General.
    CreateLayoutStatic(kResolutionLabel, Text("pref_resolution"));
    if (CDXUTComboBox* combo = CreateLayoutComboBox(kResolution, Text("pref_resolution_hint"))) {
        // What the player chose last (applied at the next start), else the screen in use.
        const int wantX = gSettingsIni.GetInteger("Main/ResolutionX", gResolutionX);
        const int wantY = gSettingsIni.GetInteger("Main/ResolutionY", gResolutionY);
        // Both stay -1 when no offered mode matches. A stored size that the display no longer
        // offers falls back to the size in use, and if that is missing too, to the first entry.
        int chosen = -1, inUse = -1;
        for (const sResolution& mode : gResolutions) {
            // mode.index serves as the item's data, as the position passed to SelectIndex and, in
            // OnGuiEvent, as the subscript into gResolutions. It must therefore equal the mode's
            // place in that vector.
            combo->AddItem(Format(L"%ix%i", mode.width, mode.height).c_str(), mode.index);
            if (mode.width == wantX && mode.height == wantY) chosen = mode.index;
            if (mode.width == gResolutionX && mode.height == gResolutionY) inUse = mode.index;
        }
        if (!gResolutions.empty()) combo->SelectIndex(chosen >= 0 ? chosen : inUse >= 0 ? inUse : 0);
    }
    // The box is the inverse of the stored Main/Fullscreen. When the key is missing, the mode now
    // in use is the default.
    CreateLayoutCheckBox(kWindowed, Text("pref_windowed"), Text("pref_windowed_hint"),
                         !gSettingsIni.GetBoolean("Main/Fullscreen", !gWindowed));
    CreateLayoutStatic(kFpsLabel, Text("pref_fps_limit"));
    if (CDXUTComboBox* combo = CreateLayoutComboBox(kFps, Text("pref_fps_limit_hint"))) {
        for (const sFpsItem& item : kFpsItems) combo->AddItem(Text(item.key), item.limit);
        // The limit in force, also one the list does not offer (typed into Settings.ini): opening the list
        // and closing it must not change it.
        const int limit = std::max(0, gSettingsIni.GetInteger("Main/FPSLimit", 0));
        // A limit of 45 matches no entry, so an item for 45 is added and selected. A negative
        // limit was raised to 0 above and selects the entry without a limit.
        if (FAILED(combo->SelectByData(limit))) {
            combo->AddItem(Format(std::wstring_view(Text("fps_%i")), limit).c_str(), limit);
            combo->SelectByData(limit);
        }
    }

    // Units and map skins.
    CreateLayoutStatic(kUnitsSkinLabel, Text("pref_units_skin"));
    CreateLayoutStatic(kMapSkinLabel, Text("pref_map_skin"));
    const struct {
        int id;
        const std::wstring& prefix;
        const std::wstring& current;
    } skinLists[] = {{kUnitsSkin, kUnitsSkinPrefix, gUnitsSkin}, {kMapSkin, kMapSkinPrefix, gMapSkin}};
    for (const auto& skins : skinLists) {
        CDXUTListBox* list = CreateLayoutListBox(skins.id, 0);
        if (!list) continue;
        const std::vector<std::wstring> names = SkinNames(skins.prefix);
        // Stays -1 with no skin folders, which skips the selection below. Otherwise the first row
        // is selected unless a name equals the current skin.
        int selected = names.empty() ? -1 : 0;
        for (size_t i = 0; i < names.size(); ++i) {
            list->AddRow(names[i].c_str(), 0);
            // Whole cell: a skin name may hold the list's separators.
            if (sListRow* row = list->GetItem(static_cast<int>(i))) row->cells = {names[i]};
            if (names[i] == skins.current) selected = static_cast<int>(i);
        }
        if (selected >= 0) list->SelectItem(selected, false);
    }

    for (const sCheck& check : kChecks)
        CreateLayoutCheckBox(check.id, Text(check.text), check.hint ? Text(check.hint) : L"", *check.value);
    CreateLayoutStatic(kBorderColourLabel, Text("pref_border_color"));
    // Left empty here and filled further down together with colours_. It may be null if the layout
    // gives no combo box, which the later code checks for.
    CDXUTComboBox* colours = CreateLayoutComboBox(kBorderColour, L"");
    // The id's distance from kBorderPreviewFirst picks the source rectangle, so kPreviewSources
    // needs one entry for each id from 105 to 110.
    for (int id = kBorderPreviewFirst; id <= kBorderPreviewLast; ++id)
        CreateLayoutImage(id, gTextureSlots[kBorderSheetSlot].texture, kPreviewSources[id - kBorderPreviewFirst], L"",
                          gBorderColor);

    // Gameplay and interface.
    const int range = std::clamp(gFogOfWar, 0, 20);
    // The value text starts empty and is filled by UpdateVisibilityLabel below. It shows gFogOfWar
    // itself: a stored 25 puts the slider at 20 while the text still says 25.
    CreateLabelledSlider(this, kVisibility, 0, 20, range, kVisibilityLabel, Text("pref_visibility_range"),
                         kVisibilityValue, L"");
    for (size_t row = 0; row < kDelayCount; ++row) {
        const int slider = DelaySettingsTable[row].controlId;
        // Position -1 exists just for the rows that can wait for a click; ApplyDelay turns it into
        // -1000 ms, which DelayText recognises by its sign.
        const int low = MayWaitForClick(row) ? -1 : 0;
        CreateLabelledSlider(this, slider, low, 20, std::clamp(DelaySliderPosition(gDelays[row]), low, 20), slider - 2,
                             Text(DelaySettingsTable[row].textKey), slider - 1, L"");
    }
    CreateLabelledSlider(this, kSeaBattle, 0, 20, std::clamp(gSeaBattleTimeout, 0, 20), kSeaBattleLabel,
                         Text("pref_seabattle_delay"), kSeaBattleValue, SeaBattleTimeoutText(gSeaBattleTimeout).c_str());
    // The global says to skip the question while the box says to show it, hence the negation here
    // and in OnGuiEvent.
    CreateLayoutCheckBox(kConfirmEndTurn, Text("pref_show_end_turn_confirm"), L"", !gSkipEndTurnConfirmation);

    // Audio.
    CreateLabelledSlider(this, kSound, 0, 20, static_cast<int>(gSfxVolume * 20.0f), kSoundLabel,
                         Text("pref_sound_volume"), kSoundValue, L"");
    // Twenty steps cover the volume from 0 to 1, and the cast drops the fraction: 0.77 is 15.4
    // steps and sits at 15. ApplyVolumes divides by the same 20, so the two must change together.
    CreateLabelledSlider(this, kMusic, 0, 20, static_cast<int>(gMusicVolume * 20.0f), kMusicLabel,
                         Text("pref_music_volume"), kMusicValue, L"");
    CreateLayoutButton(kOk, Text("pref_ok"), Text("pref_ok_hint"));

    // Must run before the test below, which looks up the nearest entry by its index in colours_.
    // The items' data are indices into the same table.
    FillNamedColours(colours_, colours, gBorderColor);
    // A colour of the player's own (from Settings.ini) that no name gives: shown as itself, kept when chosen.
    if (colours && colours_[static_cast<size_t>(NamedColourIndexOf(gBorderColor))].colour != gBorderColor) {
        // The text leaves out the alpha byte: 0xFF12AB34 is shown as #12AB34. The data of -1 is no
        // index into colours_, and ApplyBorderColour returns on it without touching gBorderColor.
        colours->AddItem(Format(std::wstring_view(Text("pref_border_color_own_%s")),
                                Format(L"#%02X%02X%02X", (gBorderColor >> 16) & 0xFF, (gBorderColor >> 8) & 0xFF,
                                       gBorderColor & 0xFF))
                             .c_str(),
                         -1);
        colours->SelectByData(-1);
    }
    // The labels created with an empty text get their first values here, so these calls must
    // follow the creation of the controls.
    UpdateDelayLabels();
    UpdateVisibilityLabel();
    UpdateVolumeLabels();
    if (tabs) {
        int value = 0;
        // The pages are numbered 0 to 5 in the order of kTabPages.
        for (const sTab& tab : kTabPages) tabs->AddTab(Text(tab.key), value++, tab.first, tab.last);
    }
    SetVisible(true);
}

// Shows the globals rather than the slider positions, so ApplyVolumes has to set them before it
// calls this.
void cDialogUstawien::UpdateVolumeLabels() {
    if (auto* label = static_cast<CDXUTStatic*>(FindControl(kSoundValue, DXUT_CONTROL_STATIC)))
        label->SetText(VolumeText(gSfxVolume).c_str());
    if (auto* label = static_cast<CDXUTStatic*>(FindControl(kMusicValue, DXUT_CONTROL_STATIC)))
        label->SetText(VolumeText(gMusicVolume).c_str());
}

void cDialogUstawien::UpdateSeaBattleTimeoutLabel() {
    if (auto* label = static_cast<CDXUTStatic*>(FindControl(kSeaBattleValue, DXUT_CONTROL_STATIC)))
        label->SetText(SeaBattleTimeoutText(gSeaBattleTimeout).c_str());
}

void cDialogUstawien::UpdateVisibilityLabel() {
    if (auto* label = static_cast<CDXUTStatic*>(FindControl(kVisibilityValue, DXUT_CONTROL_STATIC)))
        label->SetText(VisibilityText(gFogOfWar).c_str());
}

// Refreshes each row from gDelays. The value text is found one id below the row's slider, and a
// row without that control is passed over.
void cDialogUstawien::UpdateDelayLabels() {
    for (size_t row = 0; row < kDelayCount; ++row)
        if (auto* label = static_cast<CDXUTStatic*>(FindControl(DelaySettingsTable[row].controlId - 1, DXUT_CONTROL_STATIC)))
            label->SetText(DelayText(row, gDelays[row]).c_str());
}

void cDialogUstawien::TintBorderPreviews() {
    for (int id = kBorderPreviewFirst; id <= kBorderPreviewLast; ++id)
        if (auto* image = static_cast<CDXUTImage*>(FindControl(id, DXUT_CONTROL_IMAGE))) {
            // The texture is set again along with the colour, because a change of map skin may
            // have put another sheet into the slot.
            image->SetTexture(gTextureSlots[kBorderSheetSlot].texture);
            image->SetColour(gBorderColor);
        }
}

void cDialogUstawien::ApplyMapSkin() {
    auto* list = static_cast<CDXUTListBox*>(FindControl(kMapSkin, DXUT_CONTROL_LISTBOX));
    const sListRow* row = list ? list->GetItem(list->GetSelectedIndex()) : nullptr;
    // The frame draws the map from the skin's textures under this lock.
    GameLockGuard lock(__FILE__, __LINE__);
    // Choosing the skin already in use loads nothing. The name, the reload and the new preview
    // textures all change under the one lock.
    if (row && row->Cell(0) != gMapSkin) {
        gMapSkin = row->Cell(0);
        ReloadMapSkin(gMapSkin);
        gSettingsIni.SetString("MapDisplay/Skin", gMapSkin);
    }
    TintBorderPreviews();
}

void cDialogUstawien::ApplyBorderColour() {
    auto* combo = static_cast<CDXUTComboBox*>(FindControl(kBorderColour, DXUT_CONTROL_COMBOBOX));
    const sComboItem* item = combo ? combo->GetSelectedItem() : nullptr;
    // Leaves the colour alone when nothing is selected or when the data is no index into colours_,
    // as with the player's own colour, whose data is -1.
    if (!item || item->data < 0 || static_cast<size_t>(item->data) >= kNamedColourCount) return;
    gBorderColor = colours_[static_cast<size_t>(item->data)].colour;
    // The colour is stored as four numbers, with alpha in the top byte: 0xFF8040C0 becomes 255,
    // 128, 64 and 192.
    gSettingsIni.SetInteger("Border/ColorA", static_cast<int>(gBorderColor >> 24));
    gSettingsIni.SetInteger("Border/ColorR", static_cast<int>((gBorderColor >> 16) & 0xFF));
    gSettingsIni.SetInteger("Border/ColorG", static_cast<int>((gBorderColor >> 8) & 0xFF));
    gSettingsIni.SetInteger("Border/ColorB", static_cast<int>(gBorderColor & 0xFF));
    TintBorderPreviews();
}

// The slider counts seconds, while gDelays and the preferences store hold milliseconds: position 3
// becomes 3000, and -1 becomes -1000.
void cDialogUstawien::ApplyDelay(size_t row, int position) {
    gDelays[row] = static_cast<float>(position) * 1000.0f;
    gSettingsIni.SetInteger(DelaySettingsTable[row].iniKey, static_cast<int>(gDelays[row]));
    // The hint keeps its own copy of row 0's delay. It is refreshed whichever row changed, which
    // does no harm when row 0 stayed the same.
    gHint.delay = static_cast<int>(gDelays[0]);
    UpdateDelayLabels();
}

// Runs for either volume slider and takes both values from their positions. A slider that can't be
// found counts as 0.
void cDialogUstawien::ApplyVolumes() {
    auto position = [this](int id) {
        auto* slider = static_cast<CDXUTSlider*>(FindControl(id, DXUT_CONTROL_SLIDER));
        return slider ? slider->GetValue() : 0;
    };
    gSfxVolume = static_cast<float>(position(kSound)) / 20.0f;
    gSettingsIni.SetInteger("Audio/SFXVolume", VolumePercentOf(position(kSound)));
    gMusicVolume = static_cast<float>(position(kMusic)) / 20.0f;
    gSettingsIni.SetInteger("Audio/MusicVolume", VolumePercentOf(position(kMusic)));
    // The music manager may be absent; the new volume is then kept in gMusicVolume and the
    // preferences store.
    if (gMusicManager) gMusicManager->SetVolume(gMusicVolume);
    UpdateVolumeLabels();
}

void cDialogUstawien::Ok() {
    Settings::SaveZoom();
    // This closes the dialog itself. The object is freed after the outermost callback returns, and
    // the rest of the method works with locals and globals, not with the dialog's members.
    CloseTopDialogs(1);
    cGame* game = RunningGame();
    if (!game) {
        // Without a running game the dialog was opened from the preferences screen, so the main
        // menu takes that screen's place.
        gCurrentMenu = new cMainMenu();
        return;
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // The visibility slider changes just the range; what the current country sees is worked
        // out again here, once, when the dialog closes. There may be no current country. The lock
        // ends with this block, before play is resumed.
        if (cCountry* country = game->controller.GetCurrentCountry()) game->RecalculateVisibility(country);
    }
    // F1 opens the dialog in any state: only a pause is ended here; the computer's turn and a walk go on.
    if (game->GetState() == kGamePaused) game->ResumePlay();
}

// The two tables are searched first, by control type and id, and a match returns at once. Controls
// with a rule of their own, such as the inverted check boxes and the volume sliders, fall through
// to the switch. The event code is not looked at.
void cDialogUstawien::OnGuiEvent(unsigned, int controlId, CDXUTControl* control) {
    // Both helpers accept a null control, giving 0 and false. Their casts rely on the control id
    // belonging to a slider or a check box respectively.
    auto sliderValue = [control] { return control ? static_cast<CDXUTSlider*>(control)->GetValue() : 0; };
    auto checked = [control] { return control && static_cast<CDXUTCheckBox*>(control)->GetChecked(); };
    if (control && control->GetType() == DXUT_CONTROL_CHECKBOX)
        for (const sCheck& check : kChecks)
            if (check.id == controlId) {
                *check.value = checked();
                gSettingsIni.SetBoolean(check.key, *check.value);
                return;
            }
    if (control && control->GetType() == DXUT_CONTROL_SLIDER)
        for (size_t row = 0; row < kDelayCount; ++row)
            if (DelaySettingsTable[row].controlId == controlId) {
                ApplyDelay(row, sliderValue());
                return;
            }
    switch (controlId) {
        case kResolution: {
            const sComboItem* item = control ? static_cast<CDXUTComboBox*>(control)->GetSelectedItem() : nullptr;
            // The data is checked against the present size of gResolutions before it is used as a
            // subscript; no selection or an index out of range stores nothing.
            if (!item || item->data < 0 || static_cast<size_t>(item->data) >= gResolutions.size()) break;
            const sResolution& mode = gResolutions[static_cast<size_t>(item->data)];
            gSettingsIni.SetInteger("Main/ResolutionX", mode.width);
            gSettingsIni.SetInteger("Main/ResolutionY", mode.height);
            break;
        }
        case kWindowed: gSettingsIni.SetBoolean("Main/Fullscreen", !checked()); break;
        case kFps: {
            const sComboItem* item = control ? static_cast<CDXUTComboBox*>(control)->GetSelectedItem() : nullptr;
            if (!item) break;
            const int limit = static_cast<int>(item->data);
            // The limit is turned into a delay per frame and handed to the frame loop at once. The
            // store keeps the limit itself, which the constructor compares with the list's
            // entries.
            gFrameDelay = Settings::FrameDelayOf(limit);
            SetFramePause(gFrameDelay);
            gSettingsIni.SetInteger("Main/FPSLimit", limit);
            break;
        }
        case kUnitsSkin: {
            auto* list = static_cast<CDXUTListBox*>(control);
            const sListRow* row = list ? list->GetItem(list->GetSelectedIndex()) : nullptr;
            // An event for the skin already in use is ignored, which spares loading its textures
            // again.
            if (row && row->Cell(0) != gUnitsSkin) {
                gUnitsSkin = row->Cell(0);
                ReloadUnitsSkin(gUnitsSkin);
                gSettingsIni.SetString("UnitsDisplay/Skin", gUnitsSkin);
            }
            break;
        }
        case kMapSkin: ApplyMapSkin(); break;
        case kBorderColour: ApplyBorderColour(); break;
        case kVisibility:
            gFogOfWar = sliderValue();
            gSettingsIni.SetInteger("Gameplay/FogOfWar", gFogOfWar);
            UpdateVisibilityLabel();
            break;
        case kSeaBattle:
            gSeaBattleTimeout = sliderValue();
            gSettingsIni.SetInteger("InterfaceSettings/SeaBattleTimeout", gSeaBattleTimeout);
            UpdateSeaBattleTimeoutLabel();
            break;
        case kConfirmEndTurn:
            // The global and the key have opposite meanings: a ticked box stores true under
            // ConfirmEndTurn and sets the skip flag to false.
            gSkipEndTurnConfirmation = !checked();
            gSettingsIni.SetBoolean("InterfaceSettings/ConfirmEndTurn", checked());
            break;
        case kSound:
        case kMusic: ApplyVolumes(); break;
        case kOk: Ok(); break;
        default: break;
    }
}

// ---- The preferences screen -------------------------------------------------------------------------------

cSettingsMenu::cSettingsMenu() {
    gTextureSlots[kWallpaperSlot].Release();
    gTextureSlots[kWallpaperSlot].Load(L"data\\gfx\\wallpaper_preferences.png", 1, 1);
    if (!gGame) {
        // The border previews' pieces; a game has its map skin's sheet there already.
        const std::wstring sheet = Format(L"data\\gfx\\[MapSkin]%s\\others.png", gMapSkin);
        // Has to happen before the dialog is created below, since its constructor takes the
        // preview texture from this slot.
        gTextureSlots[kBorderSheetSlot].Load(sheet.c_str(), 1, 1);
    }
    StyleAsTitle(CreateLayoutStatic(kTitle, Text("pref_title")));
    CreateVersionLabel(this);
    // The stack owns the dialog from here on, so the screen keeps no pointer to it and does not
    // delete it.
    OpenDialog(new cDialogUstawien(), 0);
    SetVisible(true);
}

void cSettingsMenu::OnRender(float elapsed) {
    // The wallpaper goes first so that the title and the version label are drawn over it.
    DrawMenuWallpaper(gTextureSlots[kWallpaperSlot].texture);
    Draw(elapsed);
}
