// The scenario settings screen.
#include "ui/scenario_settings_menu.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/file_text.h"
#include "framework/texture.h"
#include "framework/version.h"
#include "game/game.h"
#include "game/pbem_registry.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/paths.h"
#include "map/hex_map.h"
#include "ui/screen_hooks.h"
#include "ui/country_stats.h"
#include "ui/scenario_menu.h"

#include "kit/poison.h"

namespace {

// Characters no folder name may hold.
constexpr const wchar_t* kNameExcludedChars = L"\\/:*?<>;#&|";

// Indexed by a country's difficulty from 0 to 4, in the same order as kDifficultyKeys, so 0 is
// very hard and 4 very easy. UpdateCountryControls goes from level to radio and
// ApplyCountryControls from radio back to level, so the two arrays have to be reordered together.
constexpr int kDifficultyRadios[] = {cScenarioSettingsMenu::kVeryHard, cScenarioSettingsMenu::kHard,
                                     cScenarioSettingsMenu::kNormal, cScenarioSettingsMenu::kEasy,
                                     cScenarioSettingsMenu::kVeryEasy};
constexpr const char* kDifficultyKeys[] = {"scenario_settings_very_hard", "scenario_settings_hard",
                                           "scenario_settings_normal", "scenario_settings_easy",
                                           "scenario_settings_very_easy"};

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// A level outside 0 to 4 gives an empty text instead of reading past the key array, so such a
// country's row has an empty difficulty cell.
std::wstring DifficultyText(int level) {
    if (level < 0 || level > 4) return {};
    return Text(kDifficultyKeys[level]);
}

// The UTF-16 code units of a name (the order the country list sorts by).
std::u16string Utf16Units(const std::wstring& text) {
    // Sorting by UTF-16 units differs from sorting by code point: a surrogate (0xD800 to 0xDFFF)
    // comes before 0xE000 to 0xFFFF, so 0x1F600 sorts before 0xFF01. Splitting here gives the same
    // order whether wchar_t has 16 or 32 bits.
    std::u16string units;
    for (wchar_t c : text) {
        auto code = static_cast<uint32_t>(c);
        // This branch runs only where one wchar_t holds a whole code point. Example: 0x1F600 less
        // 0x10000 is 0xF600; its upper bits give 0x3D and its lower ten 0x200, so the pair is
        // 0xD83D, 0xDE00. With 16-bit wchar_t the halves are already apart and are copied as they
        // are.
        if (code >= 0x10000 && code <= 0x10FFFF) {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    return units;
}

// The result is null when the control is missing or is of another type than T, so callers test it
// before use. A layout without some control then merely loses that part of the screen.
template <class T>
T* Find(cMenu& menu, int id) {
    return dynamic_cast<T*>(menu.FindControlById(id));
}

void ShowControl(cMenu& menu, int id, bool show) {
    if (CDXUTControl* control = menu.FindControlById(id)) control->Show(show);
}

// Versions compare in hundredths: a float 1.14 read from a file and this build's 1.14 are the same version.
int Hundredths(float version) { return static_cast<int>(std::lround(static_cast<double>(version) * 100.0)); }

}  // namespace

// Compares plain code units, with no locale or case folding, so "Z" comes before "a". Countries
// with equal names are equivalent here, and the stable sort in FillCountryList leaves them in the
// game's own order.
bool CompareCountryNames(const cCountry* a, const cCountry* b) { return Utf16Units(a->name) < Utf16Units(b->name); }

// Asked anew by each method rather than kept in the menu, because the current game can be absent
// or go away. Every caller has to cope with null.
cGame* cScenarioSettingsMenu::Game() const { return CurrentGame(); }

// Builds the controls from the layout first, then fills them from the current game. The order
// matters: player lists and tab pages need their controls to exist, and the country controls need
// the player combo filled before a player can be selected in it. Without a game the controls are
// still made, with empty lists.
cScenarioSettingsMenu::cScenarioSettingsMenu(int startMode) {
    startMode_ = startMode;
    selectedPlayer_ = 0;
    Log(L"----- Scenario Settings Menu -----");
    // The slot is global and outlives the menu, so whatever an earlier screen left in it is
    // released before the new picture is loaded.
    gTextureSlots[kWallpaperSlot].Release();
    gTextureSlots[kWallpaperSlot].Load(L"data\\gfx\\wallpaper_scenariosettings.png", 1, 1);
    // Hidden while it is being put together; it is shown at the end, once a country is selected
    // and its controls match it.
    SetVisible(false);
    cGame* game = Game();

    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, gLastScenarioName.c_str())) {
        title->SetTextElement(2);
        title->textFormat = DT_CENTER | DT_VCENTER;
    }
    {
        int x, y, w, h;
        if (LayoutRect(kFrame, x, y, w, h)) CreateFrame(kFrame, x, y, w, h, 0);
    }
    CDXUTTabFrame* tabs = CreateLayoutTabFrame(kTabs);
    CreateLayoutButton(kOk, gStringBase.LookupText("scenario_settings_ok"),
                       gStringBase.LookupText("scenario_settings_ok_hint"));
    CreateLayoutButton(kBack, gStringBase.LookupText("scenario_settings_back"),
                       gStringBase.LookupText("scenario_settings_back_hint"));
    if (CDXUTListBox* list = CreateLayoutListBox(kCountryList, 0)) {
        const wchar_t* columns = gStringBase.LookupText("scenario_settings_countries_columns");
        Log(columns);
        // Three widths that add up to 100, one for each cell CountryRowText writes: name, who
        // controls it, difficulty. A fourth cell there needs a fourth width here.
        list->SetColumns(columns, {46, 28, 26});  // "United Kingdom" whole at 1280 x 720
    }
    if (CDXUTStatic* name = CreateLayoutStatic(kCountryName, L"")) {
        name->SetTextElement(2);
        name->textFormat = DT_VCENTER | DT_WORDBREAK;
    }
    TextureId flag = 0;
    // Only a first picture, taken if the game has any country at all; ShowStats replaces it with
    // the flag of the selected country.
    if (game && game->countries.Count() > 0) flag = game->countries[0].GetFlagTexture();
    if (CDXUTImage* image = CreateLayoutImage(kFlag, flag, sRect{0, 0, 128, 85},
                                              gStringBase.LookupText("scenario_settings_flag_hint"), 0xFFFFFFFF))
        image->Enable(true);
    CDXUTTabFrame* statsTabs = CreateLayoutTabFrame(kStatsTabs);
    if (statsTabs) {
        // The tab numbers 0 to 3 are the page numbers ShowStats passes to FillCountryStatsPage.
        // The range from 0 to -1 is empty, because these tabs own no controls: switching them
        // refills the one statistics list instead.
        statsTabs->AddTab(gStringBase.LookupText("scenario_settings_tab_stats_general"), 0, 0, -1);
        statsTabs->AddTab(gStringBase.LookupText("scenario_settings_tab_stats_resources"), 1, 0, -1);
        statsTabs->AddTab(gStringBase.LookupText("scenario_settings_tab_stats_units"), 2, 0, -1);
        statsTabs->AddTab(gStringBase.LookupText("scenario_settings_tab_stats_technology"), 3, 0, -1);
    }
    CreateLayoutListBox(kStatsList, 0);
    CreateLayoutStatic(kControlledByLabel, gStringBase.LookupText("scenario_settings_controlled_by"));
    // Who controls the country is radio group 1 and the difficulty is group 2, so one choice can
    // stand in each. The initial ticks are provisional, since UpdateCountryControls sets both
    // groups from the selected country.
    CreateLayoutRadioButton(kComputerControlled, 1, gStringBase.LookupText("scenario_settings_ai_controlled"),
                            gStringBase.LookupText("scenario_settings_ai_controlled_hint"), true);
    CreateLayoutRadioButton(kHumanControlled, 1, gStringBase.LookupText("scenario_settings_human_controlled"),
                            gStringBase.LookupText("scenario_settings_human_controlled_hint"), false);
    if (CDXUTComboBox* combo =
            CreateLayoutComboBox(kPbemPlayerCombo, gStringBase.LookupText("scenario_settings_pbem_player_hint")))
        combo->Show(game && game->info.pbem);
    CreateLayoutStatic(kDifficultyLabel, gStringBase.LookupText("scenario_settings_difficulty"));
    // The radio's key is spelt "vary"; the rows use "very" for the same level.
    CreateLayoutRadioButton(kVeryHard, 2, gStringBase.LookupText("scenario_settings_vary_hard"),
                            gStringBase.LookupText("scenario_settings_vary_hard_hint"), false);
    CreateLayoutRadioButton(kHard, 2, gStringBase.LookupText("scenario_settings_hard"),
                            gStringBase.LookupText("scenario_settings_hard_hint"), false);
    CreateLayoutRadioButton(kNormal, 2, gStringBase.LookupText("scenario_settings_normal"),
                            gStringBase.LookupText("scenario_settings_normal_hint"), true);
    CreateLayoutRadioButton(kEasy, 2, gStringBase.LookupText("scenario_settings_easy"),
                            gStringBase.LookupText("scenario_settings_easy_hint"), false);
    CreateLayoutRadioButton(kVeryEasy, 2, gStringBase.LookupText("scenario_settings_very_easy"),
                            gStringBase.LookupText("scenario_settings_very_easy_hint"), false);

    bool pbem = game && game->info.pbem;
    CreateLayoutCheckBox(kPbemGame, gStringBase.LookupText("scenario_settings_pbem_game"),
                         gStringBase.LookupText("scenario_settings_pbem_game_hint"), pbem);
    // A saved game shows the name it already has; any other start mode is offered the default text
    // for a new one.
    std::wstring pbemName =
        startMode_ == kStartSavedGame && game ? game->info.pbemGameName : std::wstring(gStringBase.LookupText("scenario_settings_new_pbem_name"));
    CreateLabelledValueBox(this, kPbemName, pbemName.c_str(),
                           gStringBase.LookupText("scenario_settings_pbem_game_name_hint"), kPbemNameLabel,
                           gStringBase.LookupText("scenario_settings_pbem_game_name"));
    if (auto* box = Find<CDXUTEditBox>(*this, kPbemName)) {
        // The name can be edited only for a new game, since OnOk creates the folder and stores the
        // name only then. In a saved game the stored name is what OnOk looks the game up by.
        box->Enable(startMode_ == kStartNewGame);
        box->SetExcludedChars(kNameExcludedChars);
    }
    CreateLayoutStatic(kPbemPlayersLabel, gStringBase.LookupText("scenario_settings_pbem_players"));
    if (CDXUTListBox* players = CreateLayoutListBox(kPbemPlayers, 0))
        players->SetColumns(gStringBase.LookupText("scenario_settings_pbem_players_columns"), {40, 60});
    CreateLabelledValueBox(this, kPlayerName, L"", gStringBase.LookupText("scenario_settings_pbem_player_name_hint"),
                           kPlayerNameLabel, gStringBase.LookupText("scenario_settings_pbem_player_name"));
    // The address's own label: a box for the e-mail labelled "name" would mislead the player.
    CreateLabelledValueBox(this, kPlayerEmail, L"", gStringBase.LookupText("scenario_settings_pbem_player_name_hint"),
                           kPlayerEmailLabel, gStringBase.LookupText("scenario_settings_pbem_player_email"));
    for (int id : {kPlayerName, kPlayerEmail})
        if (auto* box = Find<CDXUTEditBox>(*this, id)) box->Enable(true);
    CreateLayoutButton(kSavePlayer, gStringBase.LookupText("scenario_settings_pbem_player_save"),
                       gStringBase.LookupText("scenario_settings_pbem_player_save_hint"));
    CreateLayoutButton(kRemovePlayer, gStringBase.LookupText("scenario_settings_pbem_player_remove"),
                       gStringBase.LookupText("scenario_settings_pbem_player_remove_hint"));
    // No player is selected yet, so there is nobody to remove. Going through this helper also
    // replaces the button's hint with the one for that case.
    EnableRemovePlayer(false);
    CreateLayoutCheckBox(kPbemEventsByAi, gStringBase.LookupText("scenario_settings_pbem_events_by_ai"),
                         gStringBase.LookupText("scenario_settings_pbem_events_by_ai_hint"),
                         game && game->info.pbemEventsByAI);
    // Has to follow the creation of both the player list and the combo, as it fills the two
    // together, and to precede UpdateCountryControls, which selects the country's player in the
    // combo.
    FillPbemPlayerList();

    if (game && game->map) {
        // A saved game restores its decorations and minimap through the game object, while a new
        // one takes the ready picture minimap.png from the scenario's folder.
        if (startMode_ == kStartSavedGame) {
            game->LoadMapDecorations();
            game->LoadMinimap();
        } else {
            game->map->LoadMinimapImage(PatternFile(game->folderPattern, L"minimap.png"));
        }
    }
    Log(L"Minimap loaded");

    CreateVersionLabel(this, kVersionLabel);
    if (tabs) {
        // The last two arguments are the first and last control ids of a page. A control added to
        // this screen needs an id within the range of its page, or it will not come and go with
        // that page.
        tabs->AddTab(gStringBase.LookupText("scenario_settings_tab_countries"), 0, 209, 233);
        tabs->AddTab(gStringBase.LookupText("scenario_settings_tab_pbem"), 1, kPbemGame, kPbemEventsByAi);
    }
    Log(L"Tabs added");

    FillCountryList();
    Log(L"Countries updated");
    if (CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountryList)) {
        list->SelectItem(0, true);
        Log(L"Country selected");
        // The row's data is the country's address, read only when a row is selected. With an empty
        // list the selection is null, which ShowStats and UpdateCountryControls treat as having
        // nothing to show.
        selectedCountry_ =
            list->GetNextSelectedIndex(-1) >= 0 ? reinterpret_cast<cCountry*>(list->GetSelectedData()) : nullptr;
    }
    ShowStats();
    UpdateCountryControls();
    SetVisible(true);
    Log(L"Menu created");
}

// The control flag is tested first, so a player id on a computer country is not shown. Ids start
// at 1 while the vector starts at 0: id 2 among three players names pbemPlayers[1]. An id past the
// end falls through to the general text for a human.
std::wstring cScenarioSettingsMenu::ControlText(const cCountry& country) const {
    if (!country.humanControlled) return gStringBase.LookupText("scenario_settings_ai_controlled");
    cGame* game = Game();
    // A human country without a player (id 0) says only that a human plays it.
    if (game && game->info.pbem && country.pbemPlayer > 0 &&
        country.pbemPlayer <= static_cast<int>(game->info.pbemPlayers.size()))
        return game->info.pbemPlayers[static_cast<size_t>(country.pbemPlayer - 1)].name;
    return gStringBase.LookupText("scenario_settings_human_controlled");
}

std::wstring cScenarioSettingsMenu::CountryRowText(const cCountry& country) const {
    // Semicolons separate the cells, in the order of the columns set in the constructor.
    return Format(L" %s;%s;%s", country.name, ControlText(country), DifficultyText(country.difficulty));
}

// Lists the active countries, leaving out those with specialFlags 1 and those IsCloser picks out.
// The rows hold bare pointers to countries the game owns, so they are good only as long as that
// game is. Refilling moves the selection to the first row; RefreshCountryRows is the way to keep
// it.
void cScenarioSettingsMenu::FillCountryList() {
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountryList);
    cGame* game = Game();
    if (!list) return;
    list->Clear();
    std::vector<cCountry*> shown;
    if (game)
        for (auto& country : game->countries)
            if (country->specialFlags != 1 && country->isActive && !game->countries.IsCloser(*country))
                shown.push_back(country.get());
    std::stable_sort(shown.begin(), shown.end(), CompareCountryNames);
    for (cCountry* country : shown) list->AddRow(CountryRowText(*country).c_str(), reinterpret_cast<intptr_t>(country));
    if (list->GetSize() > 0) {
        // Rows were added in the order of the sorted vector, so its first country is the one in
        // row 0 and the pointer agrees with the selection made next.
        selectedCountry_ = shown.front();
        list->SelectItem(0, true);
    } else {
        selectedCountry_ = nullptr;
    }
}

// Rewrites the cell texts in place, leaving rows, order and selection alone. It serves changes
// that touch many rows without altering which countries are listed, such as a renamed player or
// shifted player ids.
void cScenarioSettingsMenu::RefreshCountryRows() {
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountryList);
    if (!list) return;
    for (int row = 0; row < list->GetSize(); ++row)
        if (sListRow* item = list->GetItem(row))
            if (auto* country = reinterpret_cast<cCountry*>(item->data))
                item->SetCells(CountryRowText(*country).c_str());
}

void cScenarioSettingsMenu::ShowStats() {
    cGame* game = Game();
    auto* tabs = Find<CDXUTTabFrame>(*this, kStatsTabs);
    auto* list = Find<CDXUTListBox>(*this, kStatsList);
    if (!game || !list) return;
    if (!selectedCountry_) {
        list->Clear();
        return;
    }
    // Page 0, the general one, stands in when the layout has no statistics tabs.
    FillCountryStatsPage(list, *game, *selectedCountry_, tabs ? tabs->GetSelectedTab() : 0);
    if (CDXUTStatic* name = Find<CDXUTStatic>(*this, kCountryName)) name->SetText(selectedCountry_->name.c_str());
    if (auto* flag = Find<CDXUTImage>(*this, kFlag)) flag->SetTexture(selectedCountry_->GetFlagTexture());
}

// Carries the selected country's data into the controls; ApplyCountryControls goes the opposite
// way. Whatever changes a country from outside these controls has to call this, or the next click
// would write outdated ticks back into the country.
void cScenarioSettingsMenu::UpdateCountryControls() {
    auto* tabs = Find<CDXUTTabFrame>(*this, kTabs);
    constexpr int kRadios[] = {kComputerControlled, kHumanControlled, kVeryHard, kHard, kNormal, kEasy, kVeryEasy};
    // The tab test is needed because RemovePbemPlayer calls this while the play-by-e-mail page is
    // open. Without it the country radios would appear on top of that page.
    if (!selectedCountry_ || (tabs && tabs->GetSelectedTab() != 0)) {
        for (int id : kRadios) ShowControl(*this, id, false);
        ShowControl(*this, kPbemPlayerCombo, false);
        return;
    }
    for (int id : kRadios) ShowControl(*this, id, true);
    cGame* game = Game();
    bool pbem = game && game->info.pbem;
    if (selectedCountry_->humanControlled) {
        if (auto* radio = Find<CDXUTRadioButton>(*this, kHumanControlled))
            radio->SetRadioChecked(true, true, false, false);
        // The player combo has a meaning only for a human country in a play-by-e-mail game, so
        // both conditions must hold for it to show.
        ShowControl(*this, kPbemPlayerCombo, pbem);
    } else {
        if (auto* radio = Find<CDXUTRadioButton>(*this, kComputerControlled))
            radio->SetRadioChecked(true, true, false, false);
        ShowControl(*this, kPbemPlayerCombo, false);
    }
    int level = selectedCountry_->difficulty;
    if (level >= 0 && level <= 4) {
        if (auto* radio = Find<CDXUTRadioButton>(*this, kDifficultyRadios[level]))
            radio->SetRadioChecked(true, true, false, false);
    } else {
        // A level outside 0 to 4 has no radio, so the whole group is cleared rather than left
        // showing the level of the country selected before.
        UncheckRadioGroup(2, false);
    }
    // Combo items are added in id order starting from 1, so the player with id 3 is at index 2. Id
    // 0 means no player and has no item to select.
    if (selectedCountry_->pbemPlayer > 0)
        if (auto* combo = Find<CDXUTComboBox>(*this, kPbemPlayerCombo))
            combo->SelectIndex(selectedCountry_->pbemPlayer - 1);
}

// Runs for a click on any of the country radios or the combo and reads them all again, rather than
// only the one that changed. The result goes to the selected country and then into its row.
void cScenarioSettingsMenu::ApplyCountryControls() {
    if (!selectedCountry_) return;
    cGame* game = Game();
    bool pbem = game && game->info.pbem;
    auto* human = Find<CDXUTRadioButton>(*this, kHumanControlled);
    auto* combo = Find<CDXUTComboBox>(*this, kPbemPlayerCombo);
    if (human && human->GetChecked()) {
        selectedCountry_->humanControlled = true;
        if (pbem) {
            ShowControl(*this, kPbemPlayerCombo, true);
            // An empty combo has no player to give: the country keeps none (id 0).
            int id = 0;
            if (combo && combo->GetSelectedItem()) id = static_cast<int>(combo->GetSelectedData());
            selectedCountry_->pbemPlayer = id;
        } else {
            ShowControl(*this, kPbemPlayerCombo, false);
        }
    } else {
        ShowControl(*this, kPbemPlayerCombo, false);
        selectedCountry_->humanControlled = false;
        // A computer country plays for no one: a stale id would count as a player of the game.
        selectedCountry_->pbemPlayer = 0;
    }
    // Only the first four radios are asked; very easy is what remains when none of them is ticked.
    // With the third ticked, k is 2 and the country gets level 2, normal.
    int level = 4;
    for (int k = 0; k < 4; ++k)
        if (auto* radio = Find<CDXUTRadioButton>(*this, kDifficultyRadios[k]); radio && radio->GetChecked()) {
            level = k;
            break;
        }
    selectedCountry_->difficulty = level;
    if (CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountryList)) {
        int row = list->GetNextSelectedIndex(-1);
        if (sListRow* item = list->GetItem(row)) item->SetCells(CountryRowText(*selectedCountry_).c_str());
    }
}

// Called when the play-by-e-mail tick changes: the assignments made under the other mode no longer
// apply, so every country goes back to the computer, including those the list does not show. The
// radios catch up when the player returns to the countries tab, which calls UpdateCountryControls.
void cScenarioSettingsMenu::ResetCountryControl() {
    if (cGame* game = Game())
        for (auto& country : game->countries) {
            country->humanControlled = false;
            country->pbemPlayer = 0;
        }
    FillCountryList();
}

// Each row's data is the player's id. The list ends with an extra row of data 0 for entering a new
// player, which the combo does not get, so the list is one longer than the players. Clearing
// disturbs the selection, so saving and removing call SelectPbemPlayer afterwards.
void cScenarioSettingsMenu::FillPbemPlayerList() {
    auto* list = Find<CDXUTListBox>(*this, kPbemPlayers);
    auto* combo = Find<CDXUTComboBox>(*this, kPbemPlayerCombo);
    if (list) list->Clear();
    if (combo) combo->Clear();
    if (cGame* game = Game())
        for (const sPbemPlayer& player : game->info.pbemPlayers) {
            if (list) list->AddRow(Format(L"%s;%s", player.name, player.email).c_str(), player.index);
            if (combo) combo->AddItem(player.name.c_str(), player.index);
        }
    if (list) list->AddRow(gStringBase.LookupText("scenario_settings_pbem_player_new"), 0);
}

// Counts distinct players, not countries: ids 1, 1, 2 make two players and pass, while 1, 1, 0
// make only one. Id 0 is no player and is left out.
bool cScenarioSettingsMenu::HasTwoPbemPlayers() const {
    cGame* game = Game();
    if (!game || game->countries.Count() == 0) return false;
    std::set<int> ids;
    for (const auto& country : game->countries)
        if (country->pbemPlayer > 0) ids.insert(country->pbemPlayer);
    return ids.size() >= 2;
}

bool cScenarioSettingsMenu::CreatePbemFolder() {
    auto* box = Find<CDXUTEditBox>(*this, kPbemName);
    std::wstring name = box ? box->GetText() : L"";
    // The name becomes a folder: a separator, "..", a leading dot or the like would leave data\pbem.
    if (!IsSafeComponent(name)) {
        Log(L"ERROR: \"%s\" is not a name for a play-by-e-mail game folder", name);
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path root(ResolvePath(std::wstring_view(L"data\\pbem")));
    // The result is not needed: an already present root is fine, and if the root cannot be made,
    // creating the game's folder below fails and reports it.
    fs::create_directories(root, error);
    // An existing folder is a failure: it holds another game.
    bool created = fs::create_directory(fs::path(ResolvePath(std::wstring_view(L"data\\pbem\\" + name))), error);
    // For a directory that already exists create_directory returns false without setting an error,
    // so both values are needed to tell a fresh folder from the other outcomes.
    return created && !error;
}

// Turns the selected row into selectedPlayer_, the id that saving and removing act on, and loads
// the edit boxes. Id 2 reads pbemPlayers[1].
void cScenarioSettingsMenu::SelectPbemPlayer() {
    auto* list = Find<CDXUTListBox>(*this, kPbemPlayers);
    selectedPlayer_ = 0;
    if (list && list->GetNextSelectedIndex(-1) >= 0) selectedPlayer_ = static_cast<int>(list->GetSelectedData());
    cGame* game = Game();
    const sPbemPlayer* player = nullptr;
    if (game && selectedPlayer_ > 0 && selectedPlayer_ <= static_cast<int>(game->info.pbemPlayers.size()))
        player = &game->info.pbemPlayers[static_cast<size_t>(selectedPlayer_ - 1)];
    // An id without a player falls back to 0, the same state as the new-player row, so a following
    // save appends instead of writing outside the vector.
    if (!player) selectedPlayer_ = 0;
    auto* name = Find<CDXUTEditBox>(*this, kPlayerName);
    auto* email = Find<CDXUTEditBox>(*this, kPlayerEmail);
    if (name) name->SetText(player ? player->name.c_str() : gStringBase.LookupText("scenario_settings_new_player_name"));
    if (email) email->SetText(player ? player->email.c_str() : gStringBase.LookupText("scenario_settings_example_address"));
    EnableRemovePlayer(player != nullptr);
}

void cScenarioSettingsMenu::EnableRemovePlayer(bool savedPlayerSelected) {
    EnableControlById(kRemovePlayer, savedPlayerSelected);
    if (CDXUTControl* remove = FindControlById(kRemovePlayer))
        remove->SetHint(gStringBase.LookupText(savedPlayerSelected ? "scenario_settings_pbem_player_remove_hint"
                                                                   : "scenario_settings_pbem_player_remove_hint_no_player"));
}

// Overwrites the selected player, or appends one when selectedPlayer_ is 0. Nothing is stored
// until both fields have been accepted.
void cScenarioSettingsMenu::SavePbemPlayer() {
    cGame* game = Game();
    if (!game) return;
    auto* name = Find<CDXUTEditBox>(*this, kPlayerName);
    auto* email = Find<CDXUTEditBox>(*this, kPlayerEmail);
    std::wstring nameText = name ? name->GetText() : L"", emailText = email ? email->GetText() : L"";
    // Both go into the game's Info.ini, an 8-bit file: kept as typed or refused here.
    const char* refused = FileFieldRefusalKey(nameText, sGameInfo::kPbemPlayerFieldLength);
    // The address is checked only if the name passed, so the player is told of one problem at a
    // time, the name first.
    if (!refused) refused = FileFieldRefusalKey(emailText, sGameInfo::kPbemPlayerFieldLength);
    if (refused) {
        ShowMessage("pbem_game_settings", refused);
        return;
    }
    auto& players = game->info.pbemPlayers;
    if (selectedPlayer_ > 0 && selectedPlayer_ <= static_cast<int>(players.size())) {
        players[static_cast<size_t>(selectedPlayer_ - 1)].name = nameText;
        players[static_cast<size_t>(selectedPlayer_ - 1)].email = emailText;
    } else {
        if (static_cast<int>(players.size()) >= kMaxPbemPlayers) {
            ShowMessage("pbem_game_settings", "pbem_too_many_players");
            return;
        }
        // Ids are positions: the new player's is the row count (the players and the new-player row).
        auto* list = Find<CDXUTListBox>(*this, kPbemPlayers);
        // With three players the list has four rows, so the new one gets id 4, which is also its
        // position after push_back. The list must therefore still match the players here; it is
        // refilled only afterwards. Without a list, the size plus one gives the same 4.
        int id = list ? list->GetSize() : static_cast<int>(players.size()) + 1;
        players.push_back({id, nameText, emailText});
    }
    FillPbemPlayerList();
    // Country rows show players by name, so a renamed player has to be written into them as well.
    RefreshCountryRows();
    SelectPbemPlayer();
}

void cScenarioSettingsMenu::RemovePbemPlayer() {
    cGame* game = Game();
    if (!game || selectedPlayer_ <= 0) return;
    auto& players = game->info.pbemPlayers;
    auto it =
        std::find_if(players.begin(), players.end(), [&](const sPbemPlayer& p) { return p.index == selectedPlayer_; });
    if (it != players.end()) {
        // The id is copied first, because erase invalidates the iterator and the countries are
        // compared with it afterwards.
        int removed = it->index;
        players.erase(it);
        // Saves write the players in order and loads number them so: the ids stay positions, and every
        // country follows its player; the removed player's countries go to the computer.
        for (size_t i = 0; i < players.size(); ++i) players[i].index = static_cast<int>(i) + 1;
        // Example: when player 2 of three is removed, a country of player 3 now belongs to 2, one
        // of player 2 goes to the computer, and one of player 1 stays as it was.
        for (auto& country : game->countries) {
            if (country->pbemPlayer == removed) {
                country->pbemPlayer = 0;
                country->humanControlled = false;
            } else if (country->pbemPlayer > removed) {
                --country->pbemPlayer;
            }
        }
    }
    FillPbemPlayerList();
    RefreshCountryRows();
    SelectPbemPlayer();
    // The selected country may just have lost its player, so its radios and combo are brought into
    // line before they are next read.
    UpdateCountryControls();
}

// Keeps the string keys as well as showing the texts, so the last message can be told apart
// whatever language it was shown in.
void cScenarioSettingsMenu::ShowMessage(const char* titleKey, const char* textKey) {
    lastMessageTitle_ = titleKey;
    lastMessageText_ = textKey;
    OpenScreenMessageBox(Text(titleKey), Text(textKey), kMessageBoxLayout);
}

// A chain of checks, each of which shows its message and returns. The play-by-e-mail settings are
// written to the game only after the last one, so a refused start leaves the player on this screen
// to correct things and press the button again.
void cScenarioSettingsMenu::OnOk() {
    cGame* game = Game();
    if (!game) return;
    // Refuses a game saved by a lower version than the program's. Comparing rounded hundredths
    // keeps equal versions equal: a float 1.14 is slightly under 1.14, yet it rounds to 114 on
    // both sides.
    if (Hundredths(kProgramVersion) > Hundredths(game->info.savedVersion)) {
        ShowMessage("incompatible_version", "not_compatible_with_current_game_version");
        return;
    }
    // A folder that begins in the placeholder's events pass may go to any player (an event of his was handed
    // on): it passes here and registers nobody; the game names this machine's player as it is played.
    cCountry* current = game->controller.GetCurrentCountry();
    if (game->info.pbem && startMode_ == kStartSavedGame && !(current && current->specialFlags == 1)) {
        int id = GetPbemGameId(game->info.pbemGameName, game->controller, game->countries);
        cCountry* next = game->NextCountry();
        // The id registered for this game has to be that of the player whose country is next; if
        // there is no next country, 0 is expected. Otherwise the start is refused as already
        // played.
        if (id != (next ? next->pbemPlayer : 0)) {
            ShowMessage("pbem_saved_game", "already_played_pbem_game");
            return;
        }
    }
    if (!game->HasActiveHumanCountry()) {
        ShowMessage("game_settings", "one_country_must_be_controlled_by_human");
        return;
    }
    auto* pbemBox = Find<CDXUTCheckBox>(*this, kPbemGame);
    // Only a new game sets up a name and a folder; a saved play-by-e-mail game keeps those it has
    // and goes straight to the start.
    if (startMode_ == kStartNewGame && pbemBox && pbemBox->GetChecked()) {
        // The game's name keys its Info.ini and the hand-over folder: refused before any folder is made.
        if (auto* name = Find<CDXUTEditBox>(*this, kPbemName)) {
            if (const char* refused = FileFieldRefusalKey(name->GetText(), sGameInfo::kPbemGameNameLength)) {
                ShowMessage("pbem_game_settings", refused);
                return;
            }
        }
        // Tested before the folder is created. A folder left behind by a refused start would make
        // the next attempt under the same name fail, since CreatePbemFolder does not accept an
        // existing one.
        if (!HasTwoPbemPlayers()) {
            ShowMessage("pbem_game_settings", "settings_for_pbem_game_incorrect");
            return;
        }
        if (!CreatePbemFolder()) {
            ShowMessage("pbem_game_settings", "problems_with_creating_pbem_directory");
            return;
        }
        game->info.pbem = true;
        auto* events = Find<CDXUTCheckBox>(*this, kPbemEventsByAi);
        game->info.pbemEventsByAI = events && events->GetChecked();
        if (auto* name = Find<CDXUTEditBox>(*this, kPbemName)) game->info.pbemGameName = name->GetText();
        // The countries with specialFlags 1 are not in the list, so the player cannot set them
        // himself. They are made human only here, after the check for an active human country, so
        // they cannot be what satisfies it.
        for (auto& country : game->countries)
            if (country->specialFlags == 1) country->humanControlled = true;
    }
    StartGame();
}

void cScenarioSettingsMenu::StartGame() {
    gTextureSlots[kWallpaperSlot].Release();
    if (cGame* game = Game()) game->StartGame();
}

void cScenarioSettingsMenu::BackToScenarioList() {
    // The row data and selectedCountry_ are bare pointers to the game's countries, so nothing may
    // read them from here on.
    DeleteGameAndTexturesFromScreen();
    OpenScenarioMenu();
    gTextureSlots[kWallpaperSlot].Release();
}

// Dispatches on the control id alone and ignores the kind of event, so the handlers read the
// controls' present state and have to bear being run again without a change. The edit boxes have
// no case: their texts are read when a player is saved or the game is started.
void cScenarioSettingsMenu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    switch (controlId) {
        case kCountryList:
        case kStatsTabs: {
            auto* list = Find<CDXUTListBox>(*this, kCountryList);
            // A change of statistics page comes through here too; reading the selection again then
            // yields the same country, and ShowStats picks up the new page.
            selectedCountry_ = list && list->GetNextSelectedIndex(-1) >= 0
                                   ? reinterpret_cast<cCountry*>(list->GetSelectedData())
                                   : nullptr;
            ShowStats();
            UpdateCountryControls();
            break;
        }
        case kTabs:
            // The countries page shows every control of its range: the ones the country has not go again.
            UpdateCountryControls();
            break;
        case kComputerControlled:
        case kHumanControlled:
        case kPbemPlayerCombo:
        case kVeryHard:
        case kHard:
        case kNormal:
        case kEasy:
        case kVeryEasy:
            ApplyCountryControls();
            break;
        case kPbemGame: {
            auto* box = Find<CDXUTCheckBox>(*this, kPbemGame);
            bool ticked = box && box->GetChecked();
            EnableControlById(kPbemPlayerCombo, ticked);
            // Stored at once rather than at the start, because ControlText, UpdateCountryControls
            // and ApplyCountryControls all consult this flag while the player is still choosing.
            if (cGame* game = Game()) game->info.pbem = ticked;
            ResetCountryControl();
            break;
        }
        case kPbemPlayers:
            SelectPbemPlayer();
            break;
        case kSavePlayer:
            SavePbemPlayer();
            break;
        case kRemovePlayer:
            RemovePbemPlayer();
            break;
        case kPbemEventsByAi:
            // For a saved game this is the one place where the tick reaches the game, since OnOk
            // copies it only for a new one.
            if (cGame* game = Game())
                if (auto* box = Find<CDXUTCheckBox>(*this, kPbemEventsByAi))
                    game->info.pbemEventsByAI = box->GetChecked();
            break;
        case kOk:
            OnOk();
            break;
        case kBack:
            BackToScenarioList();
            break;
        case kDescribeEvents:
            // No control of this screen sends it: the description export runs from brv events --describe.
            break;
        case kRebuildMap:
            if (cGame* game = Game()) cMap::LoadWithWeather(game->folderPattern);
            break;
        default:
            break;
    }
}

void cScenarioSettingsMenu::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Reacts to the press and not the release, so one stroke of Escape leaves the screen once.
    if (key == VK_ESCAPE && keyDown) BackToScenarioList();
}

void cScenarioSettingsMenu::OnRender(float elapsed) {
    // Drawn back to front: the wallpaper covers the screen, the controls go over it, and the
    // minimap comes last so that no frame hides it.
    DrawMenuWallpaper(gTextureSlots[kWallpaperSlot].texture);
    Draw(elapsed);
    // The minimap of the loaded game at its place on the map screen.
    if (cGame* game = Game())
        if (game->map) game->map->DrawMinimap();
}
