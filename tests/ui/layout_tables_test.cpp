// Every screen and dialog built under every shipped layout table, at the real font: each layout id a
// control uses has a row, every control lies on the screen, no two input controls overlap and the fixed
// texts fit their controls. Each screen or dialog adds its row to kScreensAndDialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <cstdio>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "dialog_fixture.h"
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
#include "ui/replacements_dialog.h"
#include "ui/unit_panel.h"
#include "units/unit.h"
#include "ui/loading_menu.h"
#include "ui/scenario_menu.h"
#include "ui/scenario_settings_menu.h"
#include "game/game.h"
#include "game/game_host.h"
#include "gui/dxut_frame.h"
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_stack.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/dialog_ustawien.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/pause_menu.h"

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

// Callers' texts are samples of the length the game gives them.
const std::vector<sBuilt>& ScreensAndDialogs() {
    static const std::vector<sBuilt> kScreensAndDialogs = {
        {"main menu", [] { return std::shared_ptr<CDXUTDialog>(new cMainMenu()); }},
        {"message box", [] { return std::shared_ptr<CDXUTDialog>(new cDialogTekstowy(L"Borvia has surrendered. Its units are gone from the map.", L"Surrender")); }},
        {"combat result", [] { return std::shared_ptr<CDXUTDialog>(new cDialogWynikuWalki(EveryIcon(), 1500.0f)); }},
        {"yes/no", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPotwierdzenia(L"Declare war", L"Declare war on Borvia?", L"Yes", L"", L"No", L"")); }},
        {"end of turn", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPotwKoncaTury()); }},
        {"text input", [] { return std::shared_ptr<CDXUTDialog>(new cDialogPobraniaTekstu(L"Rename", L"The fleet's new name:", L"Home Fleet")); }},
        {"list choice",
         [] {
             auto* dialog = new cDialogPobraniaListy(L"Fleets", L"Choose the fleets to join:");
             for (const wchar_t* row : {L"Home Fleet", L"Channel Fleet"}) dialog->List()->AddRow(row, 0);
             return std::shared_ptr<CDXUTDialog>(dialog);
         }},
        {"new-turn notice", [] { return std::shared_ptr<CDXUTDialog>(new cDialogNowejTury(1)); }},
        {"scenario list",
         [] {
             auto* list = new cScenarioMenu();
             list->FillList();
             return std::shared_ptr<CDXUTDialog>(list);
         }},
        {"loading screen", [] { return std::shared_ptr<CDXUTDialog>(new cLoadingMenu(0)); }},
        {"scenario settings", [] { return std::shared_ptr<CDXUTDialog>(new cScenarioSettingsMenu(0)); }},
        {"information bar", [] { return std::shared_ptr<CDXUTDialog>(new cInfoPanel()); }},
        {"hex panel", [] { return std::shared_ptr<CDXUTDialog>(new cHexPanel()); }},
        {"attack panel", [] { return std::shared_ptr<CDXUTDialog>(new cAttackPanel()); }},
        {"minimap panel", [] { return std::shared_ptr<CDXUTDialog>(new cMinimapPanel()); }},
        {"unit panel", [] { return std::shared_ptr<CDXUTDialog>(new cUnitPanel()); }},
        {"replacements", [] { return std::shared_ptr<CDXUTDialog>(new cDialogUzupelnien(&SampleUnit())); }},
        {"commanders", [] { return std::shared_ptr<CDXUTDialog>(new cDialogDowodcow(&SampleUnit())); }},
        {"pause menu", [] { return std::shared_ptr<CDXUTDialog>(new cPauseMenu()); }},
        {"preferences screen",
         [] {
             auto screen = std::shared_ptr<CDXUTDialog>(new cSettingsMenu());
             CloseTopDialogs(-1);  // its dialog is checked on its own, tab by tab
             return screen;
         }},
        {"settings: general", [] { return SettingsTab(0); }},
        {"settings: gameplay", [] { return SettingsTab(1); }},
        {"settings: units", [] { return SettingsTab(2); }},
        {"settings: map", [] { return SettingsTab(3); }},
        {"settings: interface", [] { return SettingsTab(4); }},
        {"settings: audio", [] { return SettingsTab(5); }},
        {"save dialog",
         [] {
             // The dialog saves the game it was opened over; both go together.
             auto* game = new cGame(std::make_unique<cRecordingHost>());
             auto* dialog = new cDialogZapisuGry(*game);
             return std::shared_ptr<CDXUTDialog>(dialog, [game](CDXUTDialog* d) {
                 delete static_cast<cDialogZapisuGry*>(d);
                 delete game;
             });
         }},
        {"hotkeys", [] { return std::shared_ptr<CDXUTDialog>(new cDialogSkrotowKlawiszowych()); }},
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

TEST_F(LayoutTables, EveryScreenAndDialogFitsEveryShippedTable) {
    // The shipped tables, data/GUI_<width>x<height>.csv, with their screen sizes.
    std::vector<std::tuple<fs::path, int, int>> tables;
    for (const auto& entry : fs::directory_iterator(fs::path(BRV_SOURCE_DIR) / "data")) {
        const std::string file = entry.path().filename().string();
        int width = 0, height = 0;
        char tail[8] = {};
        if (std::sscanf(file.c_str(), "GUI_%dx%d%7s", &width, &height, tail) == 3 && std::string(tail) == ".csv")
            tables.emplace_back(entry.path(), width, height);
    }
    ASSERT_FALSE(tables.empty());
    for (const auto& [table, width, height] : tables) {
        const std::string file = table.filename().string();
        gResolutionX = width;
        gResolutionY = height;
        GuiLayout::Load(table.wstring());
        CreateLayoutFonts();
        for (const sBuilt& built : ScreensAndDialogs()) {
            SCOPED_TRACE(file + ": " + built.name);
            std::shared_ptr<CDXUTDialog> dialog = built.build();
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
    }
    // The program's own table back for the tests that follow.
    GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
}
