// The developer tool over a game built in code: its country list and the current country selected without an
// event to the dialog on top, the controller's radio button, points typed a character at a time with a report
// for every country, numbers read as typed (sign, digits, saturation), the event ID kept, an event not found,
// and its reports through a save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/developer_orders.h"
#include "game/report_log.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/gui_framework.h"
#include "reports_fixture.h"
#include "test_support.h"
#include "ui/developer_dialog.h"
#include "ui/message_box.h"

namespace {

// A dialog on top of the stack that counts the control events it is sent.
class cListeningDialog : public cDialog {
public:
    cListeningDialog() : cDialog(665, 0, 0, 100, 100) {}
    void OnGuiEvent(unsigned, int, CDXUTControl*) override { ++events; }
    int events = 0;
};

class DeveloperTool : public ReportsTest {
protected:
    cDialogCheatow* Open() {
        auto* dialog = new cDialogCheatow();
        OpenDialog(dialog, 0);
        return dialog;
    }
    template <class T>
    static T* Control(cDialog* dialog, int id) {
        return dynamic_cast<T*>(dialog->FindControlById(id));
    }
    // The box's text becomes `text` as a keystroke makes it, and the box tells the dialog.
    static void Type(cDialog* dialog, int id, const std::wstring& text) {
        auto* box = Control<CDXUTEditBox>(dialog, id);
        box->SetText(text.c_str());
        dialog->OnGuiEvent(EVENT_EDITBOX_CHANGE, id, box);
    }
    static void Pick(cDialog* dialog, const std::wstring& name) {
        auto* list = Control<CDXUTListBox>(dialog, cDialogCheatow::kCountries);
        for (int row = 0; row < list->GetSize(); ++row)
            if (list->GetItem(row)->Cell(0) == name) {
                list->SelectItem(row, false);
                dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogCheatow::kCountries, list);
                return;
            }
        FAIL() << "no row " << std::string(name.begin(), name.end());
    }
    std::vector<std::wstring> ReportsOf(int countryId) {
        std::vector<std::wstring> texts;
        for (const sReport& report : game->reportLog.Reports())
            if (report.countryId == countryId && report.kind == kReportCheating) texts.push_back(report.text);
        return texts;
    }
};

}  // namespace

TEST(TypedNumbers, SignAndLeadingDigitsSaturatingAtThe32BitRange) {
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"", 0},           {L"250", 250},   {L"  12", 12},          {L"+7", 7},
                 {L"-0", 0},         {L"-", 0},       {L"12abc", 12},         {L"abc12", 0},
                 {L"--5", 0},        {L"- 5", 0},     {L"2147483647", 2147483647},
                 {L"2147483648", 2147483647},         {L"99999999999999999999", 2147483647},
                 {L"-2147483648", -2147483647},       {L"-99999999999999999999", -2147483647}};
    for (const auto& c : cases) EXPECT_EQ(ReadTypedNumber(c.text), c.value) << std::string(c.text, c.text + wcslen(c.text));
}

TEST_F(DeveloperTool, ItListsTheCountriesThatTakeTurnsAndSelectsTheCurrentOneWithoutAnEventToTheDialogOnTop) {
    auto* below = new cListeningDialog();
    OpenDialog(below, 0);
    // A selection sent as the player's makes the toolkit's click sound first.
    int sounds = 0;
    auto previous = GuiFramework().playGuiEventSound;
    GuiFramework().playGuiEventSound = [&](unsigned, int, CDXUTControl*) { ++sounds; };
    auto* dialog = new cDialogCheatow();
    GuiFramework().playGuiEventSound = previous;
    EXPECT_EQ(below->events, 0) << "the selection goes to no dialog";
    EXPECT_EQ(sounds, 0) << "the selection is not sent at all";
    OpenDialog(dialog, 0);
    std::vector<std::wstring> names;
    auto* list = Control<CDXUTListBox>(dialog, cDialogCheatow::kCountries);
    for (int row = 0; row < list->GetSize(); ++row) names.push_back(list->GetItem(row)->Cell(0));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Arland", L"Borvia", L"Cirland", L"Dorn", L"Albion", L"Neutral powers"}));
    EXPECT_EQ(list->GetNextSelectedIndex(-1), 0);
    EXPECT_EQ(dialog->SelectedCountry(), game->countries.ById(1));
}

TEST_F(DeveloperTool, TheRadioButtonsShowTheSelectedCountrysController) {
    cDialogCheatow* dialog = Open();
    const struct {
        const wchar_t* name;
        bool human;
    } cases[] = {{L"Arland", true}, {L"Borvia", false}, {L"Arland", true}, {L"Dorn", false}};
    for (const auto& c : cases) {
        Pick(dialog, c.name);
        EXPECT_EQ(Control<CDXUTRadioButton>(dialog, cDialogCheatow::kHuman)->GetChecked(), c.human) << c.name;
        EXPECT_EQ(Control<CDXUTRadioButton>(dialog, cDialogCheatow::kAi)->GetChecked(), !c.human) << c.name;
    }
    EXPECT_TRUE(ReportsOf(1).empty()) << "showing is no change";
    // A click switches the controller and reports it; a click on the checked one changes nothing.
    Pick(dialog, L"Borvia");
    dialog->OnGuiEvent(EVENT_RADIOBUTTON_CHANGED, cDialogCheatow::kHuman, nullptr);
    dialog->OnGuiEvent(EVENT_RADIOBUTTON_CHANGED, cDialogCheatow::kHuman, nullptr);
    EXPECT_TRUE(game->countries.ById(2)->humanControlled);
    EXPECT_EQ(ReportsOf(8), (std::vector<std::wstring>{L"Borvia controller changed to Human"}));
    dialog->OnGuiEvent(EVENT_RADIOBUTTON_CHANGED, cDialogCheatow::kAi, nullptr);
    EXPECT_FALSE(game->countries.ById(2)->humanControlled);
    EXPECT_EQ(ReportsOf(1).back(), L"Borvia controller changed to AI");
}

TEST_F(DeveloperTool, TypedPointsAreSetAtEveryKeystrokeWithAReportForEveryCountry) {
    game->countries.ById(1)->productionPoints = 100.7;
    game->countries.ById(1)->diplomaticPoints = 37;
    cDialogCheatow* dialog = Open();
    // The box and the report show the whole points held, as every screen does: 100.7 reads 100.
    EXPECT_EQ(std::wstring(Control<CDXUTEditBox>(dialog, cDialogCheatow::kProduction)->GetText()), L"100");
    for (const wchar_t* text : {L"2", L"25", L"250"}) Type(dialog, cDialogCheatow::kProduction, text);
    EXPECT_DOUBLE_EQ(game->countries.ById(1)->productionPoints, 250.0);
    const std::vector<std::wstring> production = {L"Arland PP changed from 100 to 2 (-98 added)",
                                                  L"Arland PP changed from 2 to 25 (23 added)",
                                                  L"Arland PP changed from 25 to 250 (225 added)"};
    for (int id = 1; id <= game->countries.Count(); ++id) EXPECT_EQ(ReportsOf(id), production) << id;

    game->reportLog.Clear();
    for (const wchar_t* text : {L"3", L""}) Type(dialog, cDialogCheatow::kDiplomacy, text);
    EXPECT_EQ(game->countries.ById(1)->diplomaticPoints, 0);
    EXPECT_EQ(ReportsOf(5), (std::vector<std::wstring>{L"Arland DP changed from 37 to 3 (-34 added)",
                                                       L"Arland DP changed from 3 to 0 (-3 added)"}));

    // A typed value beyond what a save holds ends at its bound, and the report names that bound; a
    // difference beyond the 32-bit range is reported whole.
    game->reportLog.Clear();
    game->countries.ById(1)->diplomaticPoints = 2147483647;
    Type(dialog, cDialogCheatow::kDiplomacy, L"-99999999999");
    EXPECT_EQ(game->countries.ById(1)->diplomaticPoints, -1000000);
    EXPECT_EQ(ReportsOf(1),
              (std::vector<std::wstring>{L"Arland DP changed from 2147483647 to -1000000 (-2148483647 added)"}));
    game->reportLog.Clear();
    Type(dialog, cDialogCheatow::kProduction, L"1000001");
    EXPECT_DOUBLE_EQ(game->countries.ById(1)->productionPoints, 1e6);
    EXPECT_EQ(ReportsOf(1), (std::vector<std::wstring>{L"Arland PP changed from 250 to 1000000 (999750 added)"}));
}

TEST_F(DeveloperTool, TheEventIdStaysAcrossDialogsAndAnEventNotFoundIsSaidAndNotReported) {
    cDialogCheatow* dialog = Open();
    Type(dialog, cDialogCheatow::kEventId, L"4242");
    EXPECT_EQ(gEventIdToFire, 4242);
    dialog->OnGuiEvent(0x101, cDialogCheatow::kClose, nullptr);
    DestroyRetiredDialogs();
    dialog = Open();
    EXPECT_EQ(std::wstring(Control<CDXUTEditBox>(dialog, cDialogCheatow::kEventId)->GetText()), L"4242");

    CapturedLog log;
    dialog->OnGuiEvent(0x101, cDialogCheatow::kFire, nullptr);
    EXPECT_TRUE(log.Contains(L"Event was not found!"));
    EXPECT_NE(FindOpenDialog(cDialogTekstowy::kFrameId), nullptr);
    EXPECT_TRUE(ReportsOf(1).empty());
    gEventIdToFire = 1000;
}

TEST_F(DeveloperTool, ItsReportsSurviveASaveAndALoad) {
    DeveloperSetProductionPoints(*game, *game->countries.ById(2), 7);
    TempDir dir;
    const std::wstring path = (dir.path() / "reports.dat").wstring();
    ASSERT_TRUE(game->reportLog.WriteFile(path));
    cReportLog loaded;
    ASSERT_TRUE(loaded.ReadFile(path));
    EXPECT_EQ(loaded.Reports(), game->reportLog.Reports());
    ASSERT_EQ(loaded.Reports().size(), 8u);
    EXPECT_EQ(loaded.Reports()[7].countryId, 8);
    EXPECT_EQ(loaded.Reports()[7].kind, kReportCheating);
}
