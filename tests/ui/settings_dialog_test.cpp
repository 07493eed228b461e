// The settings dialog: each control applies its preference at once and writes its key, the value texts,
// the skins reloaded only when changed, the screen sizes and border colours offered, and OK with and
// without a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../game/save_test_support.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/game_host.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_slider.h"
#include "kit/text_codec.h"
#include "platform/app.h"
#include "prefs_fixture.h"
#include "shipped_english.h"
#include "test_support.h"
#include "ui/dialog_ustawien.h"
#include "ui/main_menu.h"
#include "ui/settings_hooks.h"

namespace {

using Dialog = cDialogUstawien;

void UsePrefTexts() {
    UseTexts({{"pref_delay_%.1f", L"%.1f s"},
              {"pref_delay_%.2f", L"%.2f s"},
              {"pref_delay_%.3f", L"%.3f s"},
              {"pref_visibility_%i_hexes", L"%i hexes"},
              {"pref_visibility_disabled", L"off"},
              {"pref_delay_wait_for_click", L"click"},
              {"pref_delay_immediately", L"now"},
              {"pref_delay_dont_show", L"hidden"}});
}

// Fixture for the dialog over a scratch folder: two layout files, a few skin folders, and skin
// loaders that write down their calls instead of loading. The tests drive controls by id through
// the static helpers, then look at the globals, gSettingsIni and the labels.
class SettingsDialog : public PrefsScreens {
protected:
    void SetUp() override {
        PrefsScreens::SetUp();
        UsePrefTexts();
        folder.MakeFolder("data");
        folder.Put("data/GUI_1280x720.csv", "# layout\r\n");
        folder.Put("data/GUI_1920x1080.csv", "# layout\r\n");
        // The part after the bracketed prefix is the skin's name. "Spare" has no prefix and
        // "[MapSkin]" has no name after it; neither may turn up in a list, which
        // SkinsReloadOnlyWhenChanged checks.
        for (const char* skin : {"[MapSkin]Normal", "[MapSkin]Winter", "[UnitsSkin]Counters", "[UnitsSkin]Boxes;1%",
                                 "Spare", "[MapSkin]"})
            folder.MakeFolder(std::string("data/gfx/") + skin);
        // Both loaders capture this fixture, so they must not outlive it; TearDown takes them out
        // of the global again.
        gSkinLoaders.map = [this](const std::wstring& name) { loads.push_back(L"map " + name); };
        gSkinLoaders.units = [this](const std::wstring& name) { loads.push_back(L"units " + name); };
    }
    // The loaders go first: they point into this fixture, while gSkinLoaders is global and would
    // carry them into the next test.
    void TearDown() override {
        gSkinLoaders = {};
        PrefsScreens::TearDown();
    }
    // By default the display lists just 1920x1080 on a desktop of the same size; 1280x720 is
    // offered as well, so index 1 of the size box is 1920x1080. The offer is passed as the address
    // of a parameter, which is valid only until Open returns.
    Dialog* Open(sDisplayOffer offer = {{{1920, 1080}}, {1920, 1080}}) {
        auto* dialog = new Dialog(&offer);
        OpenDialog(dialog, 0);
        return dialog;
    }
    // Gives null when the id is unknown or the control is of another type. Label copes with null;
    // the other helpers use the result directly, so their ids must exist and have the type asked
    // for.
    template <typename T>
    static T* Control(Dialog* dialog, int id) {
        return dynamic_cast<T*>(dialog->FindControlById(id));
    }
    static std::wstring Label(Dialog* dialog, int id) {
        auto* label = Control<CDXUTStatic>(dialog, id);
        return label ? label->GetText() : L"<none>";
    }
    // The value is a slider position, not the stored number: 3 on slider 157 is stored as 3000 ms,
    // and 3 on the sound slider as 16 per cent.
    static void Slide(Dialog* dialog, int id, int value) {
        Control<CDXUTSlider>(dialog, id)->SetValueAndNotify(value, true, true);
    }
    static void Tick(Dialog* dialog, int id, bool on) { Control<CDXUTCheckBox>(dialog, id)->SetCheckedState(on, true, true); }
    // Selects the item and then sends the selection event by hand, because the dialog applies and
    // stores the choice in answer to that event.
    static void Choose(Dialog* dialog, int id, int index) {
        auto* combo = Control<CDXUTComboBox>(dialog, id);
        combo->SelectIndex(index);
        dialog->OnGuiEvent(EVENT_COMBOBOX_SELECTION_CHANGED, id, combo);
    }
    // Finds the row by the text of its first cell. The event is sent whether or not a row matched,
    // so a misspelt name acts on the row that was selected before.
    static void Pick(Dialog* dialog, int id, const std::wstring& row) {
        auto* list = Control<CDXUTListBox>(dialog, id);
        for (int i = 0; i < list->GetSize(); ++i)
            if (list->GetItem(i)->Cell(0) == row) list->SelectItem(i, false);
        dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, id, list);
    }
    // Keeps the list's own order, so comparing with a vector checks the sorting too: the Counters
    // folder is made before Boxes;1%, yet Boxes;1% is expected first.
    static std::vector<std::wstring> Rows(Dialog* dialog, int id) {
        std::vector<std::wstring> rows;
        auto* list = Control<CDXUTListBox>(dialog, id);
        for (int i = 0; i < list->GetSize(); ++i) rows.push_back(list->GetItem(i)->Cell(0));
        return rows;
    }
    // One entry for each loader call, in order of calling: the kind, a space and the skin's name.
    // One comparison thus covers which loader ran, with what and how often.
    std::vector<std::wstring> loads;
};

}  // namespace

TEST_F(SettingsDialog, EachControlWritesItsKeyAndAppliesAtOnce) {
    Dialog* dialog = Open();
    // The rows run in order on one open dialog, and some lean on that: Border/ColorR does nothing
    // itself and reads what the ColorB row just wrote. Two controls are turned round: unticking
    // kWindowed stores Fullscreen as true, and unticking ConfirmEndTurn sets
    // gSkipEndTurnConfirmation.
    const struct {
        const char* key;
        std::function<void()> act;
        std::string stored;  // as read back
        // Returns plain true where the row has no immediate effect to check; Fullscreen is checked
        // through gWindowed after the reload below. The ResolutionX row expects the old 1280 still
        // in use although 1920 is stored.
        std::function<bool()> applied;
    } cases[] = {
        {"MapDisplay/ShowGrid", [&] { Tick(dialog, Dialog::kShowGrid, false); }, "false", [] { return !gShowGrid; }},
        {"MapDisplay/ShowWeather", [&] { Tick(dialog, Dialog::kShowWeather, false); }, "false", [] { return !gShowWeather; }},
        {"MapDisplay/ShowCityName", [&] { Tick(dialog, Dialog::kShowCityNames, false); }, "false", [] { return !gShowCityName; }},
        {"MapDisplay/ShowSeaZoneName", [&] { Tick(dialog, Dialog::kShowSeaZoneNames, false); }, "false",
         [] { return !gShowSeaZoneName; }},
        {"MapDisplay/ShowAPLeft", [&] { Tick(dialog, Dialog::kShowApLeft, false); }, "false", [] { return !gShowAPLeft; }},
        {"UnitsDisplay/ShowName", [&] { Tick(dialog, Dialog::kShowUnitName, false); }, "false", [] { return !gShowUnitName; }},
        {"UnitsDisplay/DynamicAppearance", [&] { Tick(dialog, Dialog::kDynamicAppearance, false); }, "false",
         [] { return !gDynamicAppearance; }},
        {"Gameplay/ShowAlliesActions", [&] { Tick(dialog, Dialog::kShowAlliesActions, false); }, "false",
         [] { return !gShowAlliesActions; }},
        {"InterfaceSettings/ConfirmEndTurn", [&] { Tick(dialog, Dialog::kConfirmEndTurn, false); }, "false",
         [] { return gSkipEndTurnConfirmation; }},
        {"Main/Fullscreen", [&] { Tick(dialog, Dialog::kWindowed, false); }, "true", [] { return true; }},
        {"Main/FPSLimit", [&] { Choose(dialog, Dialog::kFps, 2); }, "30", [] { return gFrameDelay == 33 && FramePause() == 33; }},
        {"Gameplay/FogOfWar", [&] { Slide(dialog, Dialog::kVisibility, 4); }, "4", [] { return gFogOfWar == 4; }},
        {"InterfaceSettings/SeaBattleTimeout", [&] { Slide(dialog, Dialog::kSeaBattle, 7); }, "7",
         [] { return gSeaBattleTimeout == 7; }},
        {"Delay/ControlHint", [&] { Slide(dialog, 157, 3); }, "3000", [] { return gDelays[0] == 3000 && gHint.delay == 3000; }},
        {"Delay/AICombatResult", [&] { Slide(dialog, 160, -1); }, "-1000", [] { return gDelays[1] == -1000; }},
        {"Delay/HumanMoveBetween", [&] { Slide(dialog, 143, 20); }, "20000", [] { return gDelays[14] == 20000; }},
        {"Audio/SFXVolume", [&] { Slide(dialog, Dialog::kSound, 3); }, "16", [] { return gSfxVolume == 0.15f; }},
        {"Audio/MusicVolume", [&] { Slide(dialog, Dialog::kMusic, 12); }, "61", [] { return gMusicVolume == 0.6f; }},
        {"Main/ResolutionX", [&] { Choose(dialog, Dialog::kResolution, 1); }, "1920", [] { return gResolutionX == 1280; }},
        {"Border/ColorB", [&] { Choose(dialog, Dialog::kBorderColour, NamedColourIndexOf(0xFF0000FF)); }, "255",
         [] { return gBorderColor == 0xFF0000FF; }},
        {"Border/ColorR", [] {}, "0", [] { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.act();
        // Each key is read as text whatever its type, and "<missing>" tells a key that was never
        // written from an empty one. Widening the expected text character by character works
        // because it is plain ASCII.
        EXPECT_EQ(gSettingsIni.GetString(c.key, L"<missing>"), std::wstring(c.stored.begin(), c.stored.end()));
        EXPECT_TRUE(c.applied());
    }
    // One choice in the size box must write both keys; the table looked at the width alone.
    EXPECT_EQ(gSettingsIni.GetInteger("Main/ResolutionY", 0), 1080);
    EXPECT_EQ(gResolutionY, 720) << "the screen size waits for the next start";

    // OK writes Settings.ini; reading it back gives every value again.
    Control<CDXUTButton>(dialog, Dialog::kOk);
    dialog->OnGuiEvent(EVENT_BUTTON_CLICKED, Dialog::kOk, dialog->FindControlById(Dialog::kOk));
    // Load overwrites the globals from the file, so the checks after it prove the round trip
    // rather than what the controls had set. It is also the step that brings gResolutionX from
    // 1280 to 1920.
    ASSERT_TRUE(Settings::Load());
    EXPECT_FALSE(gShowGrid);
    EXPECT_EQ(gFogOfWar, 4);
    EXPECT_EQ(gDelays[1], -1000);
    EXPECT_EQ(static_cast<int>(gSfxVolume * 20.0f), 3) << "the stored per cent gives the slider back";
    EXPECT_EQ(static_cast<int>(gMusicVolume * 20.0f), 12);
    EXPECT_EQ(gBorderColor, 0xFF0000FFu);
    EXPECT_FALSE(gWindowed);
    EXPECT_EQ(gResolutionX, 1920);
}

// The text functions are checked on their own first, then the same texts as labels in an open
// dialog, both on opening and after a slider has moved.
TEST_F(SettingsDialog, ValueTexts) {
    const struct {
        // Index of the delay, the same as in gDelays. It matters because zero reads differently by
        // row: "now" on row 0, "hidden" on rows 1 and 2, "0.0 s" on rows 3 and 14.
        size_t row;
        // Milliseconds; -1000 stands for waiting for a click. The text takes as few decimals as
        // keep the value: 2500 gives "2.5 s", 2050 gives "2.05 s" and 125 gives "0.125 s".
        float ms;
        const wchar_t* text;
    } delays[] = {
        {0, 0, L"now"},      {0, 2500, L"2.5 s"},  {1, -1000, L"click"}, {1, 0, L"hidden"}, {2, 0, L"hidden"},
        {2, 1000, L"1.0 s"}, {3, 0, L"0.0 s"},     {14, 0, L"0.0 s"},    {5, -1000, L"click"},
        // The shipped computer's pauses are finer than a tenth: none is rounded away.
        {6, 50, L"0.05 s"},  {4, 300, L"0.3 s"},   {7, 125, L"0.125 s"}, {8, 2050, L"2.05 s"},
    };
    for (const auto& d : delays) EXPECT_EQ(Dialog::DelayText(d.row, d.ms), d.text) << d.row << " " << d.ms;
    // Zero and anything below it read as off; counting hexes starts at 1.
    EXPECT_EQ(Dialog::VisibilityText(0), L"off");
    EXPECT_EQ(Dialog::VisibilityText(-3), L"off");
    EXPECT_EQ(Dialog::VisibilityText(1), L"1 hexes");
    EXPECT_EQ(Dialog::VisibilityText(20), L"20 hexes");
    // Seconds read alike on every row.
    EXPECT_EQ(Dialog::SeaBattleTimeoutText(2), L"2.0 s");
    EXPECT_EQ(Dialog::SeaBattleTimeoutText(0), L"0.0 s");
    // Twenty steps of 5 per cent. Between the ends the stored number is one higher than the label:
    // step 3 shows 15% and is stored as 16. Reading back truncates, and 0.16 * 20 = 3.2 gives 3
    // with room to spare, where 0.15 * 20 lies on the edge and a rounding error could give 2.
    // Steps 0 and 20 are stored as exactly 0 and 100.
    for (const auto& [position, percent, label] : {std::tuple{3, 16, L"15%"}, {6, 31, L"30%"}, {12, 61, L"60%"},
                                                   {0, 0, L"0%"}, {20, 100, L"100%"}}) {
        EXPECT_EQ(Dialog::VolumePercentOf(position), percent);
        EXPECT_EQ(Dialog::VolumeText(static_cast<float>(position) / 20.0f), label);
        EXPECT_EQ(static_cast<int>(Settings::VolumeOf(percent) * 20.0f), position) << "reads back to the same step";
    }

    // The dialog opens with the stored values: 2.5 s sits at slider 2 and says 2.5 s.
    gDelays[0] = 2500;
    // These globals are set before Open because the dialog takes its opening positions and texts
    // from them.
    gDelays[1] = -1000;
    gDelays[2] = 0;
    gSeaBattleTimeout = 2;
    gFogOfWar = 0;
    Dialog* dialog = Open();
    EXPECT_EQ(Control<CDXUTSlider>(dialog, 157)->GetValue(), 2);
    // The value text sits one id before its slider. It comes from the stored 2500 ms and not from
    // the slider, whose whole step 2 would read "2.0 s".
    EXPECT_EQ(Label(dialog, 156), L"2.5 s");
    EXPECT_EQ(Label(dialog, 159), L"click");
    EXPECT_EQ(Label(dialog, 162), L"hidden");
    EXPECT_EQ(Label(dialog, 155), gStringBase.LookupText("delay_control_hint")) << "each row's label two ids before its slider";
    EXPECT_EQ(Control<CDXUTSlider>(dialog, 160)->GetValue(), -1);
    EXPECT_EQ(Label(dialog, Dialog::kSeaBattleValue), L"2.0 s");
    EXPECT_EQ(Label(dialog, Dialog::kVisibilityValue), L"off");
    // This test stores no frame limit; EveryBoxShowsTheCurrentSetting covers a dialog opened with
    // one.
    EXPECT_EQ(Control<CDXUTComboBox>(dialog, Dialog::kFps)->GetSelectedIndex(), 0) << "always opens at no limit";
    // Zero on this row means hidden, so the label must go from "click" to "hidden" with the
    // slider.
    Slide(dialog, 160, 0);
    EXPECT_EQ(Label(dialog, 159), L"hidden");
    Slide(dialog, Dialog::kVisibility, 5);
    EXPECT_EQ(Label(dialog, Dialog::kVisibilityValue), L"5 hexes");
    Slide(dialog, Dialog::kMusic, 6);
    EXPECT_EQ(Label(dialog, Dialog::kMusicValue), L"30%");
}

TEST_F(SettingsDialog, SkinsReloadOnlyWhenChanged) {
    // The current skins are set in the globals alone, without writing their keys, so the dialog
    // has to compare a pick with the globals to see that nothing changed.
    gMapSkin = L"Winter";
    gUnitsSkin = L"Counters";
    Dialog* dialog = Open();
    EXPECT_EQ(Rows(dialog, Dialog::kMapSkin), (std::vector<std::wstring>{L"Normal", L"Winter"})) << "Spare is no skin";
    EXPECT_EQ(Rows(dialog, Dialog::kUnitsSkin), (std::vector<std::wstring>{L"Boxes;1%", L"Counters"}));
    EXPECT_EQ(Control<CDXUTListBox>(dialog, Dialog::kMapSkin)->GetSelectedIndex(), 1) << "the current skin";
    EXPECT_TRUE(loads.empty());
    // Taken as it stands, be it a value or "<missing>": picking the current skin again must leave
    // the key exactly so.
    const std::wstring storedSkin = gSettingsIni.GetString("MapDisplay/Skin", L"<missing>");
    Pick(dialog, Dialog::kMapSkin, L"Winter");
    Pick(dialog, Dialog::kUnitsSkin, L"Counters");
    EXPECT_TRUE(loads.empty()) << "the same skin again loads nothing";
    EXPECT_EQ(gSettingsIni.GetString("MapDisplay/Skin", L"<missing>"), storedSkin);
    Pick(dialog, Dialog::kMapSkin, L"Normal");
    // The semicolon and the per cent sign in this name must come through the list, the loader call
    // and the stored key unchanged.
    Pick(dialog, Dialog::kUnitsSkin, L"Boxes;1%");
    EXPECT_EQ(loads, (std::vector<std::wstring>{L"map Normal", L"units Boxes;1%"}));
    EXPECT_EQ(gMapSkin, L"Normal");
    EXPECT_EQ(gSettingsIni.GetString("MapDisplay/Skin", L""), L"Normal");
    EXPECT_EQ(gSettingsIni.GetString("UnitsDisplay/Skin", L""), L"Boxes;1%");
}

TEST_F(SettingsDialog, BorderColoursTintThePreviews) {
    // Magenta and Fuchsia share this value, so the box has to settle on one of the two names.
    gBorderColor = 0xFFFF00FF;
    Dialog* dialog = Open();
    auto* combo = Control<CDXUTComboBox>(dialog, Dialog::kBorderColour);
    ASSERT_EQ(combo->GetNumItems(), 148);
    EXPECT_EQ(combo->GetSelectedItem()->text, L"Magenta ") << "Magenta over Fuchsia";
    // Ids 105 to 110 are the preview images; all six must carry the border colour on opening and
    // again after a choice.
    for (int id = 105; id <= 110; ++id) EXPECT_EQ(Control<CDXUTImage>(dialog, id)->GetColour(), 0xFFFF00FFu);
    // The item texts end in a space, and the search text has to include it.
    Choose(dialog, Dialog::kBorderColour, combo->FindItem(L"Aqua "));
    EXPECT_EQ(gBorderColor, 0xFF00FFFFu);
    Choose(dialog, Dialog::kBorderColour, 0);
    EXPECT_EQ(gBorderColor, 0xFFF5A52Cu);
    // The colour is stored as four separate bytes: 0xFFF5A52C splits into FF, F5, A5 and 2C. The
    // default of -1 below cannot be mistaken for a byte.
    const struct {
        const char* key;
        int value;
    } keys[] = {{"Border/ColorA", 0xFF}, {"Border/ColorR", 0xF5}, {"Border/ColorG", 0xA5}, {"Border/ColorB", 0x2C}};
    for (const auto& k : keys) EXPECT_EQ(gSettingsIni.GetInteger(k.key, -1), k.value) << k.key;
    for (int id = 105; id <= 110; ++id) EXPECT_EQ(Control<CDXUTImage>(dialog, id)->GetColour(), 0xFFF5A52Cu);
}

TEST_F(SettingsDialog, ScreenSizesFromTheDisplay) {
    const struct {
        const char* what;
        // First the sizes the display lists, then the desktop's size. Of the two sizes with a
        // layout file, one is offered if it is listed or fits the desktop: on 1366x768 the smaller
        // fits and 1920x1080 does not. 800x600 is listed twice but has no layout, so it never
        // appears.
        sDisplayOffer offer;
        // Smallest first, whatever the order of the display's list; the first case lists 1920x1080
        // ahead of 1280x720.
        std::vector<std::wstring> items;
        // With nothing stored the box falls back to the size in use, 1280x720, at index 0; -1
        // means an empty box with no selection.
        int selected;
    } cases[] = {
        {"both listed", {{{1920, 1080}, {1280, 720}}, {1920, 1080}}, {L"1280x720", L"1920x1080"}, 0},
        {"the larger fits the desktop unlisted", {{{1280, 720}}, {2560, 1440}}, {L"1280x720", L"1920x1080"}, 0},
        {"a small desktop", {{{800, 600}}, {1366, 768}}, {L"1280x720"}, 0},
        {"none", {{{800, 600}}, {800, 600}}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied in each round, so that the check at the end sees what this round wrote and not
        // the 1280 left by the one before.
        gSettingsIni.SetString("Main/ResolutionX", L"");
        Dialog* dialog = Open(c.offer);
        auto* combo = Control<CDXUTComboBox>(dialog, Dialog::kResolution);
        std::vector<std::wstring> items;
        for (int i = 0; i < combo->GetNumItems(); ++i) items.push_back(combo->GetItem(i)->text);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo->GetSelectedIndex(), c.selected);
        // The selection is left alone and just the event is sent, as when the list is closed
        // without a new choice. An empty box then has no item to read a size from.
        dialog->OnGuiEvent(EVENT_COMBOBOX_SELECTION_CHANGED, Dialog::kResolution, combo);
        EXPECT_EQ(gSettingsIni.GetString("Main/ResolutionX", L""), c.items.empty() ? L"" : L"1280")
            << "an empty list writes nothing";
        CloseTopDialogs(-1);
    }
}

// Every box opens on the setting in force, and opening its list and closing it on that item changes nothing:
// a setting the player never touched is kept, also one the list does not offer.
TEST_F(SettingsDialog, EveryBoxShowsTheCurrentSetting) {
    // The limit 60 has a text key of its own, while other numbers go through "fps_%i"; the
    // different wordings show which key was used.
    UseTexts({{"fps_no_limit", L"No limit"}, {"fps_60", L"60"}, {"fps_%i", L"%i a second"},
              {"pref_border_color_own_%s", L"own %s"}});
    // Sends the event without touching the selection and hands back the box for further checks.
    auto reopenAndCloseList = [](Dialog* dialog, int id) {
        auto* combo = Control<CDXUTComboBox>(dialog, id);
        dialog->OnGuiEvent(EVENT_COMBOBOX_SELECTION_CHANGED, id, combo);  // the list closed on its selection
        return combo;
    };
    // 60 and 0 are ordinary entries; 50 is a limit the list lacks, so it must be shown under its
    // own number and survive the list being closed.
    const struct {
        int stored;
        std::wstring shown;
    } limits[] = {{60, L"60"}, {0, L"No limit"}, {50, L"50 a second"}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.stored);
        gSettingsIni.SetInteger("Main/FPSLimit", l.stored);
        Dialog* dialog = Open();
        auto* combo = Control<CDXUTComboBox>(dialog, Dialog::kFps);
        ASSERT_NE(combo->GetSelectedItem(), nullptr);
        EXPECT_EQ(combo->GetSelectedItem()->text, l.shown);
        reopenAndCloseList(dialog, Dialog::kFps);
        EXPECT_EQ(gSettingsIni.GetInteger("Main/FPSLimit", -1), l.stored);
        // The running frame delay has to stay in step with the stored limit, not just the key.
        EXPECT_EQ(gFrameDelay, Settings::FrameDelayOf(l.stored));
        CloseTopDialogs(-1);
    }

    // A border colour of no name.
    gBorderColor = 0xFFC86432;
    Dialog* dialog = Open();
    auto* colours = reopenAndCloseList(dialog, Dialog::kBorderColour);
    ASSERT_NE(colours->GetSelectedItem(), nullptr);
    // The name is built from the red, green and blue digits; the alpha byte FF is left out.
    EXPECT_EQ(colours->GetSelectedItem()->text, L"own #C86432");
    EXPECT_EQ(gBorderColor, 0xFFC86432u);
    CloseTopDialogs(-1);

    // The screen size chosen for the next start, else the one in use.
    const struct {
        const wchar_t* storedX;
        const wchar_t* storedY;
        int inUseX, inUseY;
        std::wstring shown;
    } sizes[] = {{L"1920", L"1080", 1280, 720, L"1920x1080"}, {L"1600", L"900", 1920, 1080, L"1920x1080"},
                 {L"1600", L"900", 1280, 720, L"1280x720"}};
    for (const auto& z : sizes) {
        SCOPED_TRACE(EncodeUtf8(z.shown));
        gSettingsIni.SetString("Main/ResolutionX", z.storedX);
        gSettingsIni.SetString("Main/ResolutionY", z.storedY);
        gResolutionX = z.inUseX;
        gResolutionY = z.inUseY;
        Dialog* sized = Open({{{1920, 1080}, {1280, 720}}, {1920, 1080}});
        auto* combo = Control<CDXUTComboBox>(sized, Dialog::kResolution);
        ASSERT_NE(combo->GetSelectedItem(), nullptr);
        EXPECT_EQ(combo->GetSelectedItem()->text, z.shown);
        CloseTopDialogs(-1);
    }
    // Puts back the size in use that other tests here count on, such as the 1280 and 720 expected
    // by EachControlWritesItsKeyAndAppliesAtOnce.
    gResolutionX = 1280;
    gResolutionY = 720;
}

TEST_F(SettingsDialog, TheSixTabsInTheirOrder) {
    Dialog* dialog = Open();
    auto* tabs = Control<CDXUTTabFrame>(dialog, Dialog::kTabs);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 6);
    const char* order[] = {"pref_tab_general", "pref_tab_gameplay", "pref_tab_units",
                           "pref_tab_map", "pref_tab_interface", "pref_tab_audio"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->GetTab(i)->title, gStringBase.LookupText(order[i]));
    // Only the first page shows; OK is on every page.
    EXPECT_TRUE(dialog->FindControlById(Dialog::kResolution)->IsVisible());
    // Controls on the other pages exist and are merely hidden, which is why the tests can work any
    // of them by id without switching tabs first.
    EXPECT_FALSE(dialog->FindControlById(Dialog::kSound)->IsVisible());
    EXPECT_TRUE(dialog->FindControlById(Dialog::kOk)->IsVisible());
}

TEST_F(SettingsDialog, OkWithoutAGameReturnsToTheMainMenu) {
    // Creating the menu opens the dialog by itself, so it is fetched from gTopDialog instead of
    // through Open.
    gCurrentMenu = new cSettingsMenu();
    ASSERT_NE(gTopDialog, nullptr);
    auto* dialog = dynamic_cast<Dialog*>(gTopDialog);
    ASSERT_NE(dialog, nullptr);
    // Kept for comparing addresses only; after OK it must not be dereferenced, as the menu may be
    // gone.
    cMenu* preferences = gCurrentMenu;
    dialog->OnGuiEvent(EVENT_BUTTON_CLICKED, Dialog::kOk, dialog->FindControlById(Dialog::kOk));
    EXPECT_EQ(gTopDialog, nullptr);
    EXPECT_NE(dynamic_cast<cMainMenu*>(gCurrentMenu), nullptr);
    EXPECT_NE(gCurrentMenu, preferences);
    EXPECT_TRUE(folder.Read("Settings.ini").find("Zoom") != std::string::npos) << "Settings.ini written";
}

TEST_F(SettingsDialog, OkWithAGameResumesOnlyAPause) {
    // Only a paused game changes state and asks for its input back. In the other states OK must
    // leave the turn as it was, or closing the settings during the computer's turn would hand the
    // move to the player.
    const struct {
        eGameState before;
        eGameState after;
        bool resumed;
    } cases[] = {
        {kGamePaused, kGamePlayerTurn, true},
        {kGamePlayerTurn, kGamePlayerTurn, false},
        {kGameComputerTurn, kGameComputerTurn, false},
        {kGameComputerUnitMoving, kGameComputerUnitMoving, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        auto game = std::make_unique<cGame>(std::make_unique<cRecordingHost>());
        // A reference into the game's host, good only while this round's game lives.
        auto& calls = dynamic_cast<cRecordingHost&>(game->Host()).calls;
        game->SetState(c.before);
        Dialog* dialog = Open();
        dialog->OnGuiEvent(EVENT_BUTTON_CLICKED, Dialog::kOk, dialog->FindControlById(Dialog::kOk));
        EXPECT_EQ(game->GetState(), c.after);
        // Counts the calls, so a resume asked for twice fails as well as one that never came.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"game input"), c.resumed ? 1 : 0);
        EXPECT_EQ(gTopDialog, nullptr);
        EXPECT_EQ(gCurrentMenu, nullptr) << "no main menu over a game";
        // Runs while this round's game still exists; the game is destroyed at the end of the loop
        // body.
        DestroyRetiredDialogs();
    }
}

// The README tells where each delay slider is: every slider's label, in quotes, follows the name of the tab
// that shows it (the Gameplay or the Interface tab), as the dialog builds its pages.
TEST_F(SettingsDialog, TheReadmeNamesEachDelaySliderOnItsTab) {
    // The README has to match the words the player sees, so the shipped texts replace the short
    // ones from SetUp, and do so before the dialog builds its tabs.
    LoadShippedEnglish();
    Dialog* dialog = Open();
    auto* tabs = Control<CDXUTTabFrame>(dialog, Dialog::kTabs);
    ASSERT_NE(tabs, nullptr);
    const std::string readme = ReadBytes(std::string(BRV_SOURCE_DIR) + "/README.md");
    const size_t start = readme.find("**The delays.**");
    ASSERT_NE(start, std::string::npos) << "the README's paragraph on the delays";
    // The paragraph with its lines joined.
    std::string paragraph = readme.substr(start, readme.find("\n\n", start) - start);
    // A label or tab name may be wrapped over two lines in the README; with newlines turned into
    // spaces it is still found.
    std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
    std::vector<std::string> tabTitles;
    for (int i = 0; i < tabs->GetTabCount(); ++i) tabTitles.push_back(EncodeUtf8(tabs->GetTab(i)->title));
    // Goes through the dialog's own table, so a delay added there fails here until the README
    // names it.
    for (const sDelaySetting& delay : DelaySettingsTable) {
        const std::string label = EncodeUtf8(gStringBase.LookupText(delay.textKey));
        SCOPED_TRACE(label);
        std::string shownOn;
        // Each tab covers a range of control ids, both ends included; the slider belongs to the
        // tab whose range holds its id.
        for (int i = 0; i < tabs->GetTabCount(); ++i)
            if (tabs->GetTab(i)->firstId <= delay.controlId && delay.controlId <= tabs->GetTab(i)->lastId)
                shownOn = tabTitles[static_cast<size_t>(i)];
        ASSERT_FALSE(shownOn.empty()) << "the slider is on a page";
        // The quotes belong to the search, so a label that is part of a longer one does not match
        // inside it.
        const size_t at = paragraph.find("\"" + label + "\"");
        ASSERT_NE(at, std::string::npos) << "the README names the slider";
        // Looks for the tab name nearest before the label: rfind gives each title's last place up
        // to the label, and the furthest along wins. With "Gameplay tab" at 40 and "Interface tab"
        // at 200, a label at 100 belongs to Gameplay and one at 250 to Interface.
        std::string named;
        size_t namedAt = 0;
        for (const std::string& title : tabTitles) {
            const size_t found = paragraph.rfind(title + " tab", at);
            // The >= lets a title found at position 0 count, since namedAt starts at 0 too.
            if (found != std::string::npos && found >= namedAt) {
                named = title;
                namedAt = found;
            }
        }
        // If no tab is named before the label, named stays empty and this fails, because shownOn
        // is known to hold a title.
        EXPECT_EQ(named, shownOn);
    }
}
