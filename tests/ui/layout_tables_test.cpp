// Every screen and dialog built under every shipped layout table, at the real font: each layout id a
// control uses has a row, every control lies on the screen, no two input controls overlap, the fixed
// texts fit their controls, and drawn with sample contents of the length the game gives them no text leaves
// its frame. Every class of the registry has its samples in kScreensAndDialogs, and every screen, dialog and
// panel class of ui/ is in the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <cstdio>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "scenario_fixture.h"
#include "game/units_manager_model.h"
#include "gui/dxut_combo_box.h"
#include "ui/game_start.h"
#include "map/cities.h"
#include "kit/format.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "platform/app.h"
#include "platform/text.h"
#include "ui/combat_result_dialog.h"
#include "ui/attack_panel.h"
#include "ui/confirm_dialogs.h"
#include "ui/hex_panel.h"
#include "ui/info_panel.h"
#include "ui/main_menu.h"
#include "ui/message_box.h"
#include "ui/minimap_panel.h"
#include "ui/new_turn_notice.h"
#include "ui/commanders_dialog.h"
#include "ui/convoys_dialog.h"
#include "ui/fleets_dialog.h"
#include "ui/replacements_dialog.h"
#include "ui/research_dialog.h"
#include "ui/units_dialog.h"
#include "ui/purchases_dialog.h"
#include "ui/unit_panel.h"
#include "ui/diplomacy_panel.h"
#include "ui/orientation_dialog.h"
#include "units/commander.h"
#include "units/unit.h"
#include "ui/loading_menu.h"
#include "ui/scenario_menu.h"
#include "ui/scenario_settings_menu.h"
#include "game/game.h"
#include "game/game_host.h"
#include "gui/dxut_frame.h"
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_stack.h"
#include "ui/developer_dialog.h"
#include "ui/event_dialog.h"
#include "ui/dialog.h"
#include "ui/reports_dialog.h"
#include "files/game_date.h"
#include "ui/menu.h"
#include "ui/dialog_ustawien.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/pause_menu.h"
#include "ui/sea_battle_menu.h"
#include "game/sea_battle.h"
#include "ui/country_stats.h"
#include "ui/screen_registry.h"
#include "kit/text_codec.h"
#include "countries/country.h"
#include "gui/dxut_edit_box.h"
#include "platform/render.h"

namespace {

namespace fs = std::filesystem;

sCombatResult EveryIcon() {
    sCombatResult record;
    record.attackerText = L"We attacked Infantry of Borvia [12.50] at hex (4, 5) with: Infantry of Arland\n";
    record.attackerDetails = L"Armour 10%, directions 20%, weather 0%, fortification 0%";
    record.defenderText = L"Infantry of Borvia [12.50] was attacked at hex (4, 5)\n";
    record.defenderDetails = L"Terrain 20%, city 0%, weather 0%, entrenchment 10%";
    record.attackerCountry = record.defenderCountry = 1;
    record.attackerKilled = record.defenderKilled = record.defenderSurrendered = record.defenderRetreated = true;
    record.cityAffected = record.portAffected = record.navalUnitsAffected = true;
    return record;
}

// A unit for the dialogs that are opened for one; no game holds it.
cJednostkaLadowa& SampleUnit() {
    static cJednostkaLadowa unit;
    unit.SetName(L"Arland Infantry Corps 12");
    return unit;
}

struct sBuilt {
    const char* className;  // the registry's
    const char* name;
    // Shared, so that each kind is deleted as itself (the toolkit dialog has no virtual destructor).
    std::function<std::shared_ptr<CDXUTDialog>()> build;
};

// The settings dialog showing one of its six pages.
std::shared_ptr<CDXUTDialog> SettingsTab(int tab) {
    auto* dialog = new cDialogUstawien();
    if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(dialog->FindControlById(cDialogUstawien::kTabs))) tabs->SelectTab(tab, false);
    return std::shared_ptr<CDXUTDialog>(dialog);
}

// A screen or dialog that needs a game beside it (the save dialog saves it, the statistics count its units):
// both are deleted together.
template <class T, class Fill>
std::shared_ptr<CDXUTDialog> WithGame(Fill fill) {
    auto* game = new cGame(std::make_unique<cRecordingHost>());
    T* dialog = fill(*game);
    return std::shared_ptr<CDXUTDialog>(dialog, [game](CDXUTDialog* d) {
        delete static_cast<T*>(d);
        delete game;
    });
}

// The scenario settings screen showing one page of a country's statistics, with values of the real length.
std::shared_ptr<CDXUTDialog> StatisticsPage(int page) {
    return WithGame<cScenarioSettingsMenu>([page](cGame& game) {
        cCountry country;
        country.id = 1;
        country.name = L"Soviet Union";
        country.alliance = kAllianceNeutral;
        country.allianceEntry = 100;
        country.productionPoints = 1250.0;
        country.diplomaticPoints = 60;
        country.diplomaticGrowth = 6;
        country.strategicMovementPoints = 140;
        country.seaTransportPoints = 40;
        country.amphibiousInvasionPoints = 20;
        game.countries.AppendCopyOf(country);
        auto* screen = new cScenarioSettingsMenu(0);
        auto* list = dynamic_cast<CDXUTListBox*>(screen->FindControlById(cScenarioSettingsMenu::kStatsList));
        if (list) FillCountryStatsPage(list, game, *game.countries.ById(1), page);
        return screen;
    });
}

// Names as long as the game lets them be: a save name cut to its folder's length, a unit's name from the
// scenario's names and its number.
const std::wstring kLongSaveName = L"Operation_Barbarossa_second_attempt_with_the_northern_armies";
const std::wstring kLongUnitName = L"Germany Infanterie-Division (mot.) 117 (Grossdeutschland)";

// Names the player types may be cut with an ellipsis; nothing else may.
bool IsPlayersText(const std::wstring& text) { return text == kLongSaveName || text == kLongUnitName; }

// The diplomacy panel with the longest values the game shows and one group of its buttons.
std::shared_ptr<CDXUTDialog> DiplomacyPanelSample(bool own) {
    auto* panel = new cDiplomacyPanel();
    const wchar_t* values[] = {L"Netherlands", L"100.0%", L"100.0%", L"Comintern (leader)", L"100%",
                               L"Nationalist regime", L"Comintern", L"100"};
    for (size_t i = 0; i < kDiplomacyPanelValueIds.size(); ++i) panel->SetControlText(kDiplomacyPanelValueIds[i], values[i]);
    for (int id : kDiplomacyPanelButtonIds)
        if (CDXUTControl* button = panel->FindControlById(id)) button->Show((id >= 605) == own);
    if (auto* list = dynamic_cast<CDXUTListBox*>(panel->FindControlById(kDiplomacyPanelWarList)))
        for (const wchar_t* row : {L"United Kingdom", L"France", L"Poland", L"Soviet Union"}) list->AddRow(row, 0);
    return std::shared_ptr<CDXUTDialog>(panel);
}

// The choice for a pro-axis country with a long name.
std::shared_ptr<CDXUTDialog> OrientationChoiceSample(bool elections) {
    return WithGame<cDialogWyborow>([elections](cGame& game) {
        cCountry country;
        country.id = 1;
        country.name = L"Saudi Arabia";
        country.orientation = kProAxis;
        game.countries.AppendCopyOf(country);
        return new cDialogWyborow(1, elections);
    });
}

// The sea-battle screen over two fleets in the zone of the longest name, its log a few shots long; the game,
// the battle and the screen go together.
std::shared_ptr<CDXUTDialog> SeaBattleSample() {
    auto* game = new cGame(std::make_unique<cRecordingHost>());
    for (int id : {1, 2}) {
        cCountry country;
        country.id = id;
        country.name = id == 1 ? L"United Kingdom" : L"Germany";
        country.humanControlled = id == 1;
        game->countries.AppendCopyOf(country);
    }
    auto* battle = new cSeaBattle(*game);
    for (int k = 0; k < 8; ++k) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(kAircraftCarrier + k % 5);
        ship->id = k + 1;
        ship->owner = k % 2 + 1;
        ship->SetName(L"Ship " + std::to_wstring(k + 1));
        ship->hitPoints = ship->maxHitPoints = 5;
        game->units.navalUnits.push_back(ship);
        (ship->owner == 1 ? battle->sideA : battle->sideB).push_back(ship);
    }
    battle->zoneName = L"Gulf of Riga and Eastern Baltic";
    battle->turnsLeft = 5;
    battle->battleLog = L"Sea battle in Gulf of Riga and Eastern Baltic\nShip 1 (United Kingdom) fires at Ship 2 "
                        L"(Germany) and hits: 1 HP lost.\nThe battle turn is over.";
    auto* screen = new cSeaBattleMenu(*battle);
    return std::shared_ptr<CDXUTDialog>(screen, [game, battle](CDXUTDialog* d) {
        delete static_cast<cSeaBattleMenu*>(d);
        delete battle;
        delete game;
    });
}

// Callers' texts are samples of the length the game gives them.
const std::vector<sBuilt>& ScreensAndDialogs() {
    static const std::vector<sBuilt> kScreensAndDialogs = {
        {"cMainMenu", "main menu", [] { return std::shared_ptr<CDXUTDialog>(new cMainMenu()); }},
        {"cDialogTekstowy", "message box", [] { return std::shared_ptr<CDXUTDialog>(new cDialogTekstowy(L"Borvia has surrendered. Its units are gone from the map.", L"Surrender")); }},
        {"cDialogWynikuWalki", "combat result", [] { return std::shared_ptr<CDXUTDialog>(new cDialogWynikuWalki(EveryIcon(), 1500.0f)); }},
        {"cDialogPotwierdzenia", "yes/no", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPotwierdzenia(L"Declare war", L"Declare war on Borvia?", L"Yes", L"", L"No", L"")); }},
        {"cDialogPotwKoncaTury", "end of turn", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPotwKoncaTury()); }},
        {"cDialogPobraniaTekstu", "text input", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPobraniaTekstu(L"Rename", L"The fleet's new name:", L"Home Fleet")); }},
        {"cDialogPobraniaListy", "list choice",
         [] {
             auto* dialog = new cDialogPobraniaListy(L"Fleets", L"Choose the fleets to join:");
             for (const wchar_t* row : {L"Home Fleet", L"Channel Fleet"}) dialog->List()->AddRow(row, 0);
             return std::shared_ptr<CDXUTDialog>(dialog);
         }},
        {"cDialogNowejTury", "new-turn notice", [] { return std::shared_ptr<CDXUTDialog>(new cDialogNowejTury(1)); }},
        {"cScenarioMenu", "scenario list",
         [] {
             // Wired as the program wires its screens, so that the row the list selects shows its details.
             auto* list = new cScenarioMenu();
             list->SetCallback([list](unsigned event, int id, CDXUTControl* control) { list->OnGuiEvent(event, id, control); });
             list->FillList();
             return std::shared_ptr<CDXUTDialog>(list);
         }},
        {"cLoadingMenu", "loading screen", [] { return std::shared_ptr<CDXUTDialog>(new cLoadingMenu(0)); }},
        {"cScenarioSettingsMenu", "scenario settings", [] { return std::shared_ptr<CDXUTDialog>(new cScenarioSettingsMenu(0)); }},
        {"cInfoPanel", "information bar", [] { return std::shared_ptr<CDXUTDialog>(new cInfoPanel()); }},
        {"cHexPanel", "hex panel", [] { return std::shared_ptr<CDXUTDialog>(new cHexPanel()); }},
        {"cAttackPanel", "attack panel", [] { return std::shared_ptr<CDXUTDialog>(new cAttackPanel()); }},
        {"cMinimapPanel", "minimap panel", [] { return std::shared_ptr<CDXUTDialog>(new cMinimapPanel()); }},
        {"cUnitPanel", "unit panel", [] { return std::shared_ptr<CDXUTDialog>(new cUnitPanel()); }},
        {"cDialogUzupelnien", "replacements", [] { return std::shared_ptr<CDXUTDialog>(new cDialogUzupelnien(&SampleUnit())); }},
        {"cDialogDowodcow", "commanders", [] { return std::shared_ptr<CDXUTDialog>(new cDialogDowodcow(&SampleUnit())); }},
        {"cDialogStatystyk", "reports", [] { return std::shared_ptr<CDXUTDialog>(new cDialogStatystyk()); }},
        {"cDialogCheatow", "developer tool", [] { return std::shared_ptr<CDXUTDialog>(new cDialogCheatow()); }},
        {"cDialogFlot", "fleets", [] { return std::shared_ptr<CDXUTDialog>(new cDialogFlot(1)); }},
        {"cDialogEventu", "event choice",
         [] {
             sEventChoiceRequest request;
             request.countryId = 1;
             request.title = L"Italy joins the war";
             request.description = L"Mussolini believes the war is won and wants a seat at the peace table.";
             request.options = {{L"Declare war on France and the United Kingdom", L"Italy joins the Axis"},
                                {L"Stay out a little longer", L"Italy waits"}};
             request.pbem = true;
             return std::shared_ptr<CDXUTDialog>(new cDialogEventu(request, {}));
         }},
        {"cDialogResearchu", "research", [] { return std::shared_ptr<CDXUTDialog>(new cDialogResearchu()); }},
        {"cDialogJednostek", "units manager", [] { return std::shared_ptr<CDXUTDialog>(new cDialogJednostek(1)); }},
        {"cDialogZakupow", "purchases", [] { return std::shared_ptr<CDXUTDialog>(new cDialogZakupow()); }},
        {"cPauseMenu", "pause menu", [] { return std::shared_ptr<CDXUTDialog>(new cPauseMenu()); }},
        {"cSeaBattleMenu", "sea-battle screen", [] { return SeaBattleSample(); }},
        {"cDialogKonwojow", "convoys", [] { return std::shared_ptr<CDXUTDialog>(new cDialogKonwojow()); }},
        {"cDialogWynikuKonwojow", "convoy results", [] { return std::shared_ptr<CDXUTDialog>(new cDialogWynikuKonwojow(1)); }},
        {"cSettingsMenu", "preferences screen",
         [] {
             auto screen = std::shared_ptr<CDXUTDialog>(new cSettingsMenu());
             CloseTopDialogs(-1);  // its dialog is checked on its own, tab by tab
             return screen;
         }},
        {"cDialogUstawien", "settings: general", [] { return SettingsTab(0); }},
        {"cDialogUstawien", "settings: gameplay", [] { return SettingsTab(1); }},
        {"cDialogUstawien", "settings: units", [] { return SettingsTab(2); }},
        {"cDialogUstawien", "settings: map", [] { return SettingsTab(3); }},
        {"cDialogUstawien", "settings: interface", [] { return SettingsTab(4); }},
        {"cDialogUstawien", "settings: audio", [] { return SettingsTab(5); }},
        {"cDialogZapisuGry", "save dialog",
         [] {
             // The dialog saves the game it was opened over; both go together.
             auto* game = new cGame(std::make_unique<cRecordingHost>());
             auto* dialog = new cDialogZapisuGry(*game);
             return std::shared_ptr<CDXUTDialog>(dialog, [game](CDXUTDialog* d) {
                 delete static_cast<cDialogZapisuGry*>(d);
                 delete game;
             });
         }},
        {"cDialogSkrotowKlawiszowych", "hotkeys", [] { return std::shared_ptr<CDXUTDialog>(new cDialogSkrotowKlawiszowych()); }},
        {"cScenarioSettingsMenu", "statistics: general", [] { return StatisticsPage(kStatsGeneral); }},
        {"cScenarioSettingsMenu", "statistics: resources", [] { return StatisticsPage(kStatsResources); }},
        {"cScenarioSettingsMenu", "statistics: units", [] { return StatisticsPage(kStatsUnits); }},
        {"cScenarioSettingsMenu", "statistics: technology", [] { return StatisticsPage(kStatsTechnology); }},
        {"cInfoPanel", "information bar: a country's values",
         [] {
             auto* bar = new cInfoPanel();
             const struct {
                 int id;
                 const wchar_t* text;
             } values[] = {{cInfoPanel::kProductionPoints, L"1250"}, {cInfoPanel::kDiplomaticPoints, L"120"},
                           {cInfoPanel::kStrategicMoves, L"40/40"},  {cInfoPanel::kSeaTransport, L"40"},
                           {cInfoPanel::kSeaInvasion, L"20/20"},     {cInfoPanel::kNuclearBombs, L"0"},
                           {cInfoPanel::kCountryName, L"United Kingdom"}};
             for (const auto& v : values) bar->SetControlText(v.id, v.text);
             return std::shared_ptr<CDXUTDialog>(bar);
         }},
        {"cUnitPanel", "unit panel: a long name",
         [] {
             auto* panel = new cUnitPanel();
             if (auto* name = dynamic_cast<CDXUTEditBox*>(panel->FindControlById(kUnitPanelName)))
                 name->SetText(kLongUnitName.c_str(), false);
             return std::shared_ptr<CDXUTDialog>(panel);
         }},
        {"cDialogZapisuGry", "save dialog: saves listed",
         [] {
             return WithGame<cDialogZapisuGry>([](cGame& game) {
                 auto* dialog = new cDialogZapisuGry(game);
                 if (auto* list = dynamic_cast<CDXUTListBox*>(dialog->FindControlById(cDialogZapisuGry::kList)))
                     for (const std::wstring& folder : {kLongSaveName, std::wstring(L"autosave")}) {
                         list->AddRow(folder.c_str(), 0);
                         list->GetItem(list->GetSize() - 1)->cells = {folder, L"Europe 1939", L"140", L"30-September-2026 21:57"};
                     }
                 return dialog;
             });
         }},
        {"cDialogPotwierdzenia", "overwrite question: a long save name",
         [] { return std::shared_ptr<CDXUTDialog>(cDialogZapisuGry::MakeOverwriteQuestion(kLongSaveName)); }},
        {"cDiplomacyPanel", "diplomacy panel: a foreign country", [] { return DiplomacyPanelSample(false); }},
        {"cDiplomacyPanel", "diplomacy panel: the own country", [] { return DiplomacyPanelSample(true); }},
        {"cDialogWyborow", "orientation choice: elections", [] { return OrientationChoiceSample(true); }},
        {"cDialogWyborow", "orientation choice: a change", [] { return OrientationChoiceSample(false); }},
    };
    return kScreensAndDialogs;
}

bool IsInput(CDXUTControl& control) {
    switch (control.GetType()) {
        case DXUT_CONTROL_BUTTON:
        case DXUT_CONTROL_CHECKBOX:
        case DXUT_CONTROL_RADIOBUTTON:
        case DXUT_CONTROL_COMBOBOX:
        case DXUT_CONTROL_SLIDER:
        case DXUT_CONTROL_EDITBOX:
        case DXUT_CONTROL_LISTBOX:
            return true;
        default:
            return false;
    }
}

sRect RectOf(CDXUTControl& control) {
    return {control.GetX(), control.GetY(), control.GetX() + control.GetWidth(), control.GetY() + control.GetHeight()};
}

class LayoutTables : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        previous_ = fs::current_path();
        fs::current_path(BRV_GAME_DIR);
        ClearAppCallbacks();
        ResetGuiToolkitState();
        GetGuiResources().Clear();
        SetDeviceCallbacks([] { GetGuiResources().OnDeviceCreated(); return S_OK; }, [] { return S_OK; }, [] {},
                           [] { GetGuiResources().OnDeviceDestroyed(); });
        if (CreateAppWindow(L"layouts", 1280, 720, false) != S_OK) GTEST_SKIP() << "no video";
        LoadShippedEnglish();
    }
    void TearDown() override {
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        DestroyRetiredMenus();
        DestroyAppWindow();
        ClearAppCallbacks();
        GetGuiResources().Clear();
        fs::current_path(previous_);
    }
    FontId FontOf(CDXUTDialog& dialog, CDXUTControl& control) {
        sGuiElement* element = control.GetElement(control.GetTextElement());
        if (!element) element = control.GetElement(0);
        if (!element) return 0;
        const sGuiFontNode* node = GetGuiResources().GetFontNode(dialog.FontSlotNode(element->fontSlot));
        return node ? node->font : 0;
    }

    fs::path previous_;
};

}  // namespace

// Branches add their rows to the same tables: an id given twice would silently take the later row.
TEST(LayoutTableRows, EveryIdOnce) {
    for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / "data")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("GUI_", 0) != 0 || entry.path().extension() != ".csv") continue;
        const std::string bytes = ReadBytes(entry.path().string());
        std::set<int> ids;
        int marks = 0;  // the header, then the rectangles up to the fonts' heading
        size_t start = 0;
        while (start < bytes.size() && marks < 2) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line[0] == '#') {
                ++marks;
                continue;
            }
            int id = 0;
            if (std::sscanf(line.c_str(), "%d;", &id) == 1) {
                EXPECT_TRUE(ids.insert(id).second) << file << ": id " << id << " twice";
            }
        }
        EXPECT_GT(ids.size(), 50u) << file;
    }
}

namespace {
// The shipped tables, data/GUI_<width>x<height>.csv, with their screen sizes.
std::vector<std::tuple<fs::path, int, int>> ShippedTables() {
    std::vector<std::tuple<fs::path, int, int>> tables;
    for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / "data")) {
        const std::string file = entry.path().filename().string();
        int width = 0, height = 0;
        char tail[8] = {};
        if (std::sscanf(file.c_str(), "GUI_%dx%d%7s", &width, &height, tail) == 3 && std::string(tail) == ".csv")
            tables.emplace_back(entry.path(), width, height);
    }
    return tables;
}

// The table in use, at its screen size, with its fonts.
void UseTable(const fs::path& table, int width, int height) {
    gResolutionX = width;
    gResolutionY = height;
    GuiLayout::Load(table.wstring());
    CreateLayoutFonts();
}

// The dialog drawn once for each page of its lists' rows and each item of its combo boxes, so that every row
// and item is drawn: the texts cut or leaving their frames.
std::vector<sTextOverflow> DrawEveryRow(CDXUTDialog& dialog) {
    std::vector<CDXUTListBox*> lists;
    std::vector<CDXUTComboBox*> combos;
    int pages = 1;
    for (int k = 0; k < dialog.ControlCount(); ++k) {
        CDXUTControl* control = dialog.GetControl(k);
        if (!control->IsVisible()) continue;
        if (auto* list = dynamic_cast<CDXUTListBox*>(control)) {
            lists.push_back(list);
            const int page = std::max(1, list->ScrollBar().GetPageSize());
            pages = std::max(pages, (list->GetSize() + page - 1) / page);
        } else if (auto* combo = dynamic_cast<CDXUTComboBox*>(control)) {
            combos.push_back(combo);
            pages = std::max(pages, combo->GetNumItems());
        }
    }
    RecordTextOverflows(true);
    std::vector<sTextOverflow> found;
    for (int page = 0; page < pages; ++page) {
        for (CDXUTListBox* list : lists) list->ScrollBar().SetTrackPos(page * std::max(1, list->ScrollBar().GetPageSize()));
        for (CDXUTComboBox* combo : combos)
            if (page < combo->GetNumItems()) combo->SelectIndex(page);
        BeginScene();
        dialog.Draw(10.0f);
        EndScene();
        for (sTextOverflow& cut : TakeTextOverflows()) found.push_back(std::move(cut));
    }
    RecordTextOverflows(false);
    return found;
}
}  // namespace

TEST_F(LayoutTables, EveryScreenAndDialogFitsEveryShippedTable) {
    const auto tables = ShippedTables();
    ASSERT_FALSE(tables.empty());
    for (const auto& [table, width, height] : tables) {
        const std::string file = table.filename().string();
        CapturedLog log;
        UseTable(table, width, height);
        for (const sBuilt& built : ScreensAndDialogs()) {
            SCOPED_TRACE(file + ": " + built.name);
            std::shared_ptr<CDXUTDialog> dialog = built.build();
            // Drawn with every row of its lists and every item of its combo boxes: no text leaves its frame
            // (cut with an ellipsis only where names may be long).
            for (const sTextOverflow& cut : DrawEveryRow(*dialog))
                if (!cut.cut || !IsPlayersText(cut.text))
                    ADD_FAILURE() << (cut.cut ? "a text is cut: \"" : "a text leaves its frame: \"") << EncodeUtf8(cut.text)
                                  << "\" is " << cut.width << "x" << cut.height << " in " << cut.roomWidth << "x"
                                  << cut.roomHeight;
            std::set<int> ids;
            std::vector<CDXUTControl*> inputs;
            for (int k = 0; k < dialog->ControlCount(); ++k) {
                CDXUTControl& control = *dialog->GetControl(k);
                const int id = control.GetID();
                SCOPED_TRACE(id);
                // A panel's background picture and the empty text over it that takes the pointer share their id.
                const bool coverOfPicture = control.GetType() == DXUT_CONTROL_STATIC && k > 0 &&
                                            dialog->GetControl(k - 1)->GetID() == id &&
                                            dialog->GetControl(k - 1)->GetType() == DXUT_CONTROL_IMAGE;
                EXPECT_TRUE(ids.insert(id).second || coverOfPicture) << "two controls share the id";
                if (id >= 0 && id < 1000) {
                    EXPECT_NE(GuiLayout::Get(id), (sLayoutRect{-1, -1, -1, -1})) << "no row";
                }
                const sRect rect = RectOf(control);
                EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= gResolutionX && rect.bottom <= gResolutionY)
                    << "off the screen: " << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom;
                if (IsInput(control) && control.IsVisible()) {
                    for (CDXUTControl* other : inputs) {
                        const sRect o = RectOf(*other);
                        const bool apart = rect.right <= o.left || o.right <= rect.left || rect.bottom <= o.top ||
                                           o.bottom <= rect.top;
                        EXPECT_TRUE(apart) << "overlaps input " << other->GetID();
                    }
                    inputs.push_back(&control);
                }
                auto* text = dynamic_cast<CDXUTStatic*>(&control);
                if (!text || text->GetText().empty()) continue;
                const FontId font = FontOf(*dialog, control);
                ASSERT_NE(font, 0) << "no font";
                const bool wraps = control.GetType() == DXUT_CONTROL_STATIC && (text->textFormat & DT_WORDBREAK);
                const sRect measured = MeasureText(font, text->GetText(), -1, {0, 0, rect.Width(), 0},
                                                   (wraps ? DT_WORDBREAK : DT_SINGLELINE) | DT_CALCRECT);
                // A check box's text stands beside its box, which is as wide as the control is high.
                const int room = rect.Width() - (control.GetType() == DXUT_CONTROL_CHECKBOX ? rect.Height() : 0);
                std::string shown(text->GetText().begin(), text->GetText().end());
                EXPECT_LE(measured.Width(), room) << "too wide: " << shown;
                EXPECT_LE(measured.Height(), rect.Height()) << "too tall: " << shown;
            }
        }
        // No control a screen makes is named missing, empty or off the screen.
        for (const std::wstring& line : log.Lines())
            EXPECT_FALSE(line.starts_with(L"WARNING: ") && line.find(DecodeUtf8(table.string())) != std::wstring::npos)
                << file << ": " << EncodeUtf8(line);
    }
    // The program's own table back for the tests that follow.
    GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
}

// The main menu's Start (71) as a modder may leave its row: with no size, cut short, off the screen, without
// its values or without the row. The button is made as the table says (its values are not mended), and the log
// names the file, the line and the field, once.
TEST_F(LayoutTables, AStartButtonTheTableCannotPlaceIsNamedWithItsFileLineAndField) {
    const std::string shipped = ReadBytes((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").string());
    const size_t at = shipped.find("\n71;");
    ASSERT_NE(at, std::string::npos);
    const size_t end = shipped.find_first_of("\r\n", at + 1);
    int line = 1;
    for (size_t i = 0; i <= at; ++i) line += shipped[i] == '\n';
    const std::wstring where = L" line " + std::to_wstring(line) + L", field ";
    const struct {
        const char* what;
        std::string row;
        std::wstring fault;  // after the file's name
    } cases[] = {
        {"a negative size", "71;520;336;-240;46", where + L"width: control 71 is -240 pixels wide"},
        {"cut short", "71;520", where + L"width: control 71 is -1 pixels wide"},
        {"off the screen", "71;1300;336;240;46",
         where + L"x: control 71 (1300, 336 to 1540, 382) lies off the 1280x720 screen"},
        {"no values", ";;", L": layout id 71 has no row, and the screen's control 71 is missing"},
        {"removed", "", L": layout id 71 has no row, and the screen's control 71 is missing"},
    };
    TempDir dir;
    const fs::path table = dir.path() / "GUI_1280x720.csv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(table.string(), shipped.substr(0, at + 1) + c.row + shipped.substr(end));
        CapturedLog log;
        UseTable(table, 1280, 720);
        for (int built = 0; built < 2; ++built) std::make_shared<cMainMenu>();
        int named = 0;
        for (const std::wstring& logged : log.Lines())
            named += logged.starts_with(L"WARNING: " + table.wstring() + c.fault);
        EXPECT_EQ(named, 1) << "the log names it once";
    }
    UseTable(fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv", 1280, 720);
}

namespace {

// Europe 1939's longest name of a kind.
template <class Names>
std::wstring Longest(const Names& names) {
    std::wstring longest;
    for (const std::wstring& name : names)
        if (name.size() > longest.size()) longest = name;
    return longest;
}

}  // namespace

// Europe 1939 loaded as a new game and its names in every list the game fills: the units manager of every
// country, both modes, every category; the reports window's kinds, pages and tabs; the purchases' tabs; the
// convoys and their results; the fleets; the diplomacy panel with the longest country names. At each shipped
// table no row is cut or leaves its column, so that each row can be read and told from the others.
TEST_F(LayoutTables, EveryListShowsEuropesNamesWhole) {
    cLoadedGame europe;
    europe.Load(kDemoScenarioPattern, false);
    cGame& game = *europe;
    std::vector<std::wstring> countryNames, nodeNames;
    for (const auto& country : game.countries) countryNames.push_back(country->name);
    const std::wstring longestCountry = Longest(countryNames);
    ASSERT_GE(longestCountry.size(), 14u);  // "United Kingdom"

    const eManagerMode savedMode = gUnitsListMode;
    for (const auto& [table, width, height] : ShippedTables()) {
        UseTable(table, width, height);
        std::set<std::string> failures;  // each once, however many countries show it
        auto check = [&](CDXUTDialog& dialog, const std::string& what) {
            for (const sTextOverflow& cut : DrawEveryRow(dialog))
                failures.insert(table.filename().string() + ": " + what + (cut.cut ? ": cut \"" : ": leaves its frame \"") +
                                EncodeUtf8(cut.text) + "\" (" + std::to_string(cut.width) + " in " +
                                std::to_string(cut.roomWidth) + ")");
        };
        for (const auto& owned : game.countries) {
            cCountry* country = &*owned;
            game.SetCurrentCountry(country);
            for (eManagerMode mode : {eManagerMode::kOnMap, eManagerMode::kToDeploy}) {
                gUnitsListMode = mode;
                cDialogJednostek units(country->id);
                for (int tab = 0; tab < 3; ++tab) {
                    if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(units.FindControlById(cDialogJednostek::kCategoryTabs)))
                        tabs->SelectTab(tab, false);
                    units.OnGuiEvent(0, cDialogJednostek::kCategoryTabs, nullptr);
                    check(units, "units manager");
                }
            }
            if (game.convoyTable && game.convoyTable->ConvoysOf(country->id) &&
                !game.convoyTable->ConvoysOf(country->id)->empty()) {
                cDialogKonwojow convoys;
                check(convoys, "convoys");
                // The results of every convoy, each with the longest cargo and result texts.
                std::vector<sConvoyResult>* results = game.convoyTable->ResultsOf(country->id);
                ASSERT_NE(results, nullptr);
                for (const sConvoy& convoy : *game.convoyTable->ConvoysOf(country->id)) {
                    sConvoyResult result;
                    result.from = convoy.departure ? convoy.departure->GetName() : L"";
                    result.to = convoy.destination ? convoy.destination->GetName() : L"";
                    result.cargo = Format(gStringBase.LookupText("supply_for_%i_units"), 12);
                    result.stpNeeded = result.stpUsed = result.stpLost = 120;
                    result.status = gStringBase.LookupText("partial_success");
                    results->push_back(result);
                    result.cargo = Format(gStringBase.LookupText("resources_(%i_pp)"), 100);
                    result.status = gStringBase.LookupText("failure");
                    results->push_back(result);
                }
                cDialogWynikuKonwojow outcome(country->id);
                check(outcome, "convoy results");
                results->clear();
            }
            std::set<int> fleetNodes;
            for (const cFleet* fleet : game.fleets)
                if (fleet->owner == country->id) fleetNodes.insert(fleet->node);
            for (int node : fleetNodes) {
                cDialogFlot fleets(node);
                if (auto* list = dynamic_cast<CDXUTListBox*>(fleets.FindControlById(cDialogFlot::kFleets))) {
                    for (int row = 0; row < list->GetSize(); ++row) list->GetItem(row)->selected = true;
                    list->SelectItem(0, false);
                    fleets.OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogFlot::kFleets, list);
                }
                check(fleets, "fleets");
            }
        }
        game.SetCurrentCountry(&**game.countries.begin());
        {
            cDialogZakupow purchases;
            for (int tab = 0; tab < cDialogZakupow::kTabCount; ++tab) {
                if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(purchases.FindControlById(cDialogZakupow::kTabs)))
                    tabs->SelectTab(tab, false);
                purchases.OnGuiEvent(0, cDialogZakupow::kTabs, nullptr);
                check(purchases, "purchases");
            }
        }
        {
            cDialogStatystyk reports;
            for (int mainTab = 0; mainTab < 2; ++mainTab) {
                reports.FillReportTypeList(mainTab);
                auto* kinds = dynamic_cast<CDXUTListBox*>(reports.FindControlById(cDialogStatystyk::kKinds));
                ASSERT_NE(kinds, nullptr);
                for (int row = 0; row < kinds->GetSize(); ++row) {
                    kinds->SelectItem(row, false);
                    reports.OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogStatystyk::kKinds, kinds);
                    auto* tabs = dynamic_cast<CDXUTTabFrame*>(reports.FindControlById(cDialogStatystyk::kPageTabs));
                    const int pageTabs = tabs && tabs->IsVisible() ? tabs->GetTabCount() : 1;
                    for (int tab = 0; tab < pageTabs; ++tab) {
                        if (tabs && tabs->IsVisible()) {
                            tabs->SelectTab(tab, false);
                            reports.OnGuiEvent(0, cDialogStatystyk::kPageTabs, tabs);
                        }
                        check(reports, "reports");
                    }
                }
            }
        }
        for (bool own : {false, true}) {
            auto panel = DiplomacyPanelSample(own);
            static_cast<cDiplomacyPanel*>(panel.get())->SetControlText(kDiplomacyPanelValueIds[0], longestCountry.c_str());
            if (auto* list = dynamic_cast<CDXUTListBox*>(panel->FindControlById(kDiplomacyPanelWarList))) {
                list->Clear();
                for (const std::wstring& name : countryNames) list->AddRow(name.c_str(), 0);
            }
            check(*panel, "diplomacy panel");
        }
        for (const std::string& failure : failures) ADD_FAILURE() << failure;
    }
    gUnitsListMode = savedMode;
    GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
}

// The boxes that show one name or date of Europe 1939 show the longest of each whole, at each shipped table:
// the unit panel's unit name, the hex panel's sea zone and city, the reports window's date (the longest day
// of the calendar, the last turn), and the commanders dialog's lists for every country's commanders of each
// kind, as they stand and all on the way to headquarters.
TEST_F(LayoutTables, EuropesLongestNamesShowWholeInTheirBoxes) {
    cLoadedGame europe;
    europe.Load(kDemoScenarioPattern, false);
    cGame& game = *europe;
    std::vector<std::wstring> unitNames, zoneNames, cityNames;
    for (const cUnit* unit : game.units.landUnits) unitNames.push_back(unit->GetName());
    for (const cUnit* unit : game.units.airUnits) unitNames.push_back(unit->GetName());
    for (const cUnit* unit : game.units.navalUnits) unitNames.push_back(unit->GetName());
    for (int node = 1; node <= game.seaGraph.NodeCount(); ++node)
        if (game.seaGraph.Node(node).type == SEA_NODE_ZONE) zoneNames.push_back(game.seaGraph.Node(node).name);
    for (const cCity* city : game.cities) cityNames.push_back(city->GetName());
    const std::wstring longestUnit = Longest(unitNames), longestZone = Longest(zoneNames), longestCity = Longest(cityNames);
    ASSERT_GE(longestUnit.size(), 30u);  // "United Kingdom Strategic Bomber 1"
    ASSERT_GE(longestZone.size(), 25u);
    const std::wstring date = Format(std::wstring_view(gStringBase.LookupText("reports_date_turn")),
                                     FormatCalendarDay(30, 9, 1945), 140);  // the longest day, the last turn

    for (const auto& [table, width, height] : ShippedTables()) {
        UseTable(table, width, height);
        std::set<std::string> failures;
        auto check = [&](CDXUTDialog& dialog, const std::string& what) {
            for (const sTextOverflow& cut : DrawEveryRow(dialog))
                failures.insert(table.filename().string() + ": " + what + (cut.cut ? ": cut \"" : ": leaves its frame \"") +
                                EncodeUtf8(cut.text) + "\" (" + std::to_string(cut.width) + " in " +
                                std::to_string(cut.roomWidth) + ")");
        };
        {
            cUnitPanel panel;
            if (auto* name = dynamic_cast<CDXUTEditBox*>(panel.FindControlById(kUnitPanelName)))
                name->SetText(longestUnit.c_str(), false);
            check(panel, "unit panel");
        }
        for (const std::wstring& place : {longestZone, longestCity}) {
            cHexPanel panel;
            panel.SetControlText(cHexPanel::kPlace, place);
            check(panel, "hex panel");
        }
        {
            cDialogStatystyk reports;
            reports.FillReportTypeList(1);
            if (auto* box = dynamic_cast<CDXUTEditBox*>(reports.FindControlById(cDialogStatystyk::kDate))) {
                box->SetText(date.c_str());
                box->Show(true);
            }
            check(reports, "reports");
        }
        for (const auto& owned : game.countries) {
            cCountry* country = &*owned;
            game.SetCurrentCountry(country);
            std::vector<cUnit*> units;  // one of each kind the country has
            auto firstOwn = [&](const auto& list) {
                for (cUnit* unit : list)
                    if (unit->owner == country->id) {
                        units.push_back(unit);
                        return;
                    }
            };
            firstOwn(game.units.landUnits);
            firstOwn(game.units.airUnits);
            firstOwn(game.units.navalUnits);
            for (cUnit* unit : units) {
                std::vector<std::pair<sCommander*, int>> states;
                for (sCommander* commander : game.units.commanders)
                    if (commander->country == country->id && commander->type == unit->GetCategory())
                        states.emplace_back(commander, commander->state);
                if (states.empty()) continue;
                cDialogDowodcow dialog(unit);
                check(dialog, "commanders");
                // On the way to headquarters each shows the longest status.
                for (auto& [commander, state] : states)
                    if (commander->state == kCommanderAssigned) commander->state = kCommanderTravelling;
                dialog.Refresh();
                check(dialog, "commanders on the way");
                for (auto& [commander, state] : states) commander->state = state;
            }
        }
        game.SetCurrentCountry(&**game.countries.begin());
        for (const std::string& failure : failures) ADD_FAILURE() << failure;
    }
    GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
}

namespace {

// The classes that ui/ declares on the toolkit's dialog: each with the class it derives from.
std::map<std::string, std::string> DeclaredClasses() {
    std::map<std::string, std::string> bases;
    for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / "ui")) {
        if (entry.path().extension() != ".h") continue;
        // Declarations as the headers write them: "class <name> [final] : public <base>" on one line.
        std::istringstream lines(ReadBytes(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string keyword, name, next, access, base;
            if (!(words >> keyword >> name >> next) || keyword != "class") continue;
            if (next == "final" && !(words >> next)) continue;
            if (next != ":" || !(words >> access >> base) || access != "public") continue;
            while (!base.empty() && (base.back() == ',' || base.back() == '{')) base.pop_back();
            bases[name] = base;
        }
    }
    return bases;
}

}  // namespace

// A screen, dialog or panel that ui/ declares is registered, and every registered one is built here: a new
// dialog that nobody registers fails this test rather than going unchecked.
TEST_F(LayoutTables, EveryScreenAndDialogIsRegisteredAndBuilt) {
    const std::map<std::string, std::string> bases = DeclaredClasses();
    auto onToolkit = [&](std::string name) {
        for (int depth = 0; depth < 8; ++depth) {
            const auto base = bases.find(name);
            if (base == bases.end()) return false;
            if (base->second == "CDXUTDialog") return true;
            name = base->second;
        }
        return false;
    };
    std::set<std::string> basesOfOthers;
    for (const auto& [name, base] : bases) basesOfOthers.insert(base);
    std::set<std::string> concrete;
    for (const auto& [name, base] : bases)
        if (onToolkit(name) && !basesOfOthers.count(name)) concrete.insert(name);
    EXPECT_GE(concrete.size(), 20u) << "the scan found the dialogs";
    for (const std::string& name : concrete)
        EXPECT_NE(FindRegisteredScreen(name), nullptr) << name << " is not in the registry (ui/screen_registry.cpp)";

    std::set<std::string> sampled;
    for (const sBuilt& built : ScreensAndDialogs()) {
        SCOPED_TRACE(built.name);
        EXPECT_NE(FindRegisteredScreen(built.className), nullptr);
        sampled.insert(built.className);
    }
    for (const sScreenEntry& entry : RegisteredScreens())
        EXPECT_TRUE(sampled.count(entry.className)) << entry.className << " has no sample in this test";
}
