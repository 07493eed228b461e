// The scenario list: which folders become rows, the details and picture of the selected row, and the load
// request a start hands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "framework/texture.h"
#include "gui/gui_element.h"
#include "screens_fixture.h"
#include "ui/loading_menu.h"
#include "ui/main_menu.h"

namespace {

// Each section and key sits on its own CRLF line. `extra` is appended right after SizeY, still
// inside [Map], so a caller adding keys for another section must open that section first, as the
// tests do with [Save] or a second [General_ENG].
std::string InfoIni(const std::string& name, int turns, int x, int y, const std::string& extra = "") {
    return "[General_ENG]\r\nName = " + name + "\r\n[Duration]\r\nTurns = " + std::to_string(turns) +
           "\r\n[Map]\r\nSizeX = " + std::to_string(x) + "\r\nSizeY = " + std::to_string(y) + "\r\n" + extra;
}

// Bytes from a fixed seed: an Info.ini that is no INI at all.
std::string NoiseBytes(size_t count) {
    // The caller writes these bytes as an Info.ini, and the list has to cope with a file in which
    // no section or key can be found.
    std::string bytes;
    uint32_t state = 12345;
    for (size_t i = 0; i < count; ++i) {
        // A linear congruential step in uint32_t, where overflow wraps by definition. Bits 16 to
        // 23 are taken because the low bits of such a generator repeat after few steps. The first
        // step gives 2644521496, whose third byte is 0xA0, so the text starts with that byte on
        // every run.
        state = state * 214013u + 2531011u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

// Joins the first three cells of each row with ';' so that a whole list compares in one
// expectation. A null list gives no rows, so a missing control shows up as a mismatch instead of a
// crash. A ';' inside a cell would blur the columns here, so the test about semicolons compares
// the cells themselves.
std::vector<std::wstring> Rows(CDXUTListBox* list) {
    std::vector<std::wstring> rows;
    for (int i = 0; list && i < list->GetSize(); ++i) {
        std::wstring row;
        for (int c = 0; c < 3; ++c) row += (c ? L";" : L"") + list->GetItem(i)->Cell(c);
        rows.push_back(row);
    }
    return rows;
}

// Counts whole-line matches only; a line with anything before or after the text is not counted.
int CountLines(const CapturedLog& log, const std::wstring& line) {
    auto lines = log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The tests write their folders with Put first and open the menu afterwards, because the rows come
// from what is on disk when the list is filled. They then drive the menu through Event and the
// controls, and read the requests a start made from `loads`.
class ScenarioList : public ScreensTest {
protected:
    // The cast gives null when some other screen became current, so a test that uses the returned
    // menu asserts it first.
    cScenarioMenu* Open() {
        OpenScenarioMenu();
        return dynamic_cast<cScenarioMenu*>(gCurrentMenu);
    }
    // ASSERT_NE in a helper leaves only the helper. The test itself goes on after a missing tab
    // control, with the failure recorded.
    void SelectTab(int tab) {
        auto* tabs = Control<CDXUTTabFrame>(cScenarioMenu::kTabs);
        ASSERT_NE(tabs, nullptr);
        tabs->SelectTab(tab, true);
    }
    // The scenario's rules with `impulses` impulses in May, the other months as shipped.
    void PutCalendar(const std::string& scenario, int impulses) const {
        // Starts from the rules shipped with Europe1939, so the tests need the game's data folder.
        // The changed copy goes into the test's own scenario and the shipped file stays as it is.
        std::string consts = ReadBytes(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv");
        // The search starts at a line break so that it matches the beginning of a row: twelve
        // months with two impulses each. If the shipped row changes, the next check fails and no
        // consts.csv is written.
        const size_t row = consts.find("\n2;2;2;2;2;2;2;2;2;2;2;2");
        ASSERT_NE(row, std::string::npos) << "the shipped calendar row";
        // `row` points at the line break, so January's digit is at row + 1 and each month takes
        // two characters. May, the fifth month, is at 1 + 4 * 2 = 9. Only one character is
        // replaced, so `impulses` has to be from 0 to 9.
        consts[row + 9] = static_cast<char>('0' + impulses);
        Put("data/scenarios/" + scenario + "/consts.csv", consts);
    }
    // A missing box reads as "?", a text no test expects, so the comparison fails without
    // dereferencing null.
    static std::wstring Box(int id) {
        auto* box = Control<CDXUTEditBox>(id);
        return box ? box->GetText() : L"?";
    }
    static std::wstring Memo(int id) {
        auto* memo = Control<CDXUTMemo>(id);
        return memo ? memo->GetText() : L"?";
    }
};

}  // namespace

TEST_F(ScenarioList, ListsReadableFoldersInNameOrderAndEnablesStartOnlyWithRows) {
    Put("data/scenarios/Epsilon/Info.ini", InfoIni("Epsilon Sea", 30, 20, 10));
    Put("data/scenarios/Alpha/Info.ini", InfoIni("Alpha Land", 9, 4, 5));
    Put("data/scenarios/Beta/Info.ini", InfoIni("Beta", 1, 1, 1));
    // Beta has a good Info.ini and still gets no row: the presence of tutorial.csv, even an empty
    // one, keeps a folder out of this list.
    Put("data/scenarios/Beta/tutorial.csv", "");
    Put("data/scenarios/Gamma/readme.txt", "no Info.ini here");
    // An unreadable Info.ini does not drop the folder. Delta is listed with the fallback name and
    // zeros for turns and size.
    Put("data/scenarios/Delta/Info.ini", NoiseBytes(600));
    Put("data/scenarios/.Hidden/Info.ini", InfoIni("Hidden", 1, 1, 1));
    Put("data/scenarios/loose.txt", "a file, not a folder");
    gLastScenarioName = L"Epsilon Sea";  // chosen before: selected again
    // Capturing has to begin before the menu opens, because the "Adding" lines are logged while
    // the list is filled.
    CapturedLog log;
    cScenarioMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    auto* list = Control<CDXUTListBox>(cScenarioMenu::kList);
    // The order follows the folder names, not the titles shown: "Unknown name" is the folder Delta
    // and so stands between Alpha and Epsilon.
    const std::vector<std::wstring> wanted = {L"Alpha Land;9;4x5", L"Unknown name;0;0x0", L"Epsilon Sea;30;20x10"};
    EXPECT_EQ(Rows(list), wanted);
    EXPECT_EQ(CountLines(log, L"-------- Adding"), 3) << "one line per row added";
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    // The pattern keeps its %s for the name of a file inside the folder, and the load request
    // later carries the same form.
    EXPECT_EQ(menu->RowPattern(2), L"data\\scenarios\\Epsilon\\%s");
    EXPECT_EQ(Box(cScenarioMenu::kMapSize), L"20x10") << "the selection filled the details";
    EXPECT_TRUE(menu->FindControlById(cScenarioMenu::kStart)->IsEnabled());

    // No data/save at all: the saved-game tab lists nothing and cannot start.
    SelectTab(1);
    EXPECT_EQ(menu->ListMode(), cScenarioMenu::kModeSavedGame);
    // `list` was fetched before the tab changed and is used again here: switching tabs refills the
    // same control.
    EXPECT_TRUE(Rows(list).empty());
    EXPECT_FALSE(menu->FindControlById(cScenarioMenu::kStart)->IsEnabled());
    Event(EVENT_LISTBOX_ITEM_DBLCLK, cScenarioMenu::kList);  // a double click needs a row
    Event(EVENT_BUTTON_CLICKED, cScenarioMenu::kStart);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(gCurrentMenu, menu);
}

TEST_F(ScenarioList, DescriptionComesFromNumberedLinesUpToTheFirstGapOrFromTheStringBase) {
    struct sCase {
        const char* extra;
        const wchar_t* description;
        const wchar_t* objectives;
    } cases[] = {
        {"[General_ENG]\r\nDescriptionLine1 = One\r\nDescriptionLine2 = Two\r\nDescriptionLine4 = Four\r\n"
         "ObjectivesLine1 = Win\r\n",
         L"One\nTwo\n", L"Win\n"},
        {"[General_ENG]\r\nDescriptionLine1 = One\r\nLoadDescFromDb = scenario_text_key\r\nObjectivesLine2 = Lost\r\n",
         L"scenario_text_key", L""},
        {"[General_ENG]\r\nLoadObjFromDb = goals_key\r\n", L"", L"goals_key"},
    };
    for (const sCase& c : cases) {
        // `extra` opens [General_ENG] a second time. The keys of both sections count together,
        // since the name from the first and the lines from the second are both expected below.
        Put("data/scenarios/Only/Info.ini", InfoIni("Only", 5, 2, 2) + c.extra);
        Open();
        EXPECT_EQ(Memo(cScenarioMenu::kDescription), c.description) << c.extra;
        EXPECT_EQ(Memo(cScenarioMenu::kGoals), c.objectives) << c.extra;
        // InfoIni gives neither dates, author nor version, so these are the defaults: dashes for
        // each unknown date part, and only the turn count comes from the file.
        EXPECT_EQ(Box(cScenarioMenu::kDuration), L"--.--.-- --:-- to --.--.-- --:--, 5 turns");
        EXPECT_EQ(Box(cScenarioMenu::kAuthor), L"unknown");
        EXPECT_EQ(Box(cScenarioMenu::kVersion), L"1.0");
        EXPECT_EQ(gLastScenarioName, L"Only");
    }
}

// A save's picture is looked for in its own folder first, then in the folder of the scenario named
// by ScenarioName. When neither gives one, the picture control is hidden.
TEST_F(ScenarioList, ASaveWithoutItsOwnPictureShowsItsScenariosAndABadNameShowsNone) {
    PutPicture("data/scenarios/Alpha/image.png", 0xFF112233);
    Put("data/scenarios/Alpha/Info.ini", InfoIni("Alpha", 1, 1, 1));
    PutCalendar("Alpha", 3);
    // Date is read as year, month, day with a two-digit year, so 41.05.06 is 6 May 2041.
    // GameDayDisplayed is 10 on purpose: the Turn box below has to show 21, a day worked out from
    // the impulse and not from this key.
    const std::string save =
        "[Save]\r\nDate = 41.05.06 10:20\r\nTurn = 7\r\nImpulse = 3\r\nGameMonth = 5\r\nGameYear = 1940\r\n"
        "GameYearDisplayed = 1940\r\nGameMonthDisplayed = 5\r\nGameDayDisplayed = 10\r\n";
    // No scenario is called Nowhere, which does not matter here because the save's own picture is
    // found first.
    Put("data/save/a_own/Info.ini", InfoIni("Own", 1, 1, 1, save + "ScenarioName = Nowhere\r\n"));
    PutPicture("data/save/a_own/image.png", 0xFF445566);
    Put("data/save/b_scenario/Info.ini", InfoIni("From Alpha", 1, 1, 1, save + "ScenarioName = Alpha\r\n"));
    // A ScenarioName with path steps in it is not followed to a folder, even though its last part
    // names an existing scenario.
    Put("data/save/c_escape/Info.ini", InfoIni("Escape", 1, 1, 1, save + "ScenarioName = ..\\..\\Alpha\r\n"));
    Put("data/save/d_none/Info.ini", InfoIni("None", 1, 1, 1));
    cScenarioMenu* menu = Open();
    SelectTab(1);
    auto* list = Control<CDXUTListBox>(cScenarioMenu::kList);
    ASSERT_EQ(list->GetSize(), 4);
    EXPECT_EQ(Rows(list)[0], L"a_own;Own;6-May-2041 10:20");
    const struct {
        int row;
        const wchar_t* file;  // the picture shown, or null
    } rows[] = {
        {0, L"data\\save\\a_own\\image.png"}, {1, L"data\\scenarios\\Alpha\\image.png"}, {2, nullptr}, {3, nullptr}};
    // Rows with a picture come before rows without one, so a picture left over from the row
    // selected earlier would be noticed.
    for (const auto& r : rows) {
        list->SelectItem(r.row, true);
        auto* picture = Control<CDXUTImage>(cScenarioMenu::kPicture);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->IsVisible(), r.file != nullptr) << r.row;
        if (r.file) {
            EXPECT_EQ(gTextureSlots[cScenarioMenu::kPictureSlot].fileName, r.file);
            // The control has to draw the texture now held by the slot, not a handle kept from the
            // previous picture.
            EXPECT_EQ(picture->GetTexture(), gTextureSlots[cScenarioMenu::kPictureSlot].texture);
        }
    }
    list->SelectItem(1, true);
    EXPECT_EQ(Box(cScenarioMenu::kSaveDate), L"6-May-2041 10:20");  // the time of the save, as the calendar writes a day
    // The calendar gives May three impulses. Its 31 days make 10 whole days for each, so the third
    // impulse begins on 1 + 2 * 10 = 21 May.
    EXPECT_EQ(Box(cScenarioMenu::kSaveTurn), L"21-May-1940, turn 7");
    EXPECT_EQ(gLastScenarioName, L"From Alpha");
    // The picture is the largest square of its rectangle, centred in it.
    sLayoutRect place = GuiLayout::Get(cScenarioMenu::kPicture);
    int side = std::min(place.width, place.height);
    const sRect& box = menu->FindControlById(cScenarioMenu::kPicture)->GetBoundingBox();
    EXPECT_EQ(box.right - box.left, side);
    EXPECT_EQ(box.bottom - box.top, side);
    // The halving rounds down: with 25 spare pixels the picture starts 12 from the left and leaves
    // 13 on the right.
    EXPECT_EQ(box.left, place.x + (place.width - side) / 2);
}

// The Turn box shows the day the save's own calendar showed (its impulse's first day, the start day on the first
// turn) in the calendar's words, never the scenario's start day; a day that cannot be known is "-".
TEST_F(ScenarioList, TheTurnBoxShowsTheSavesOwnCalendarDay) {
    // May has three impulses here and October keeps the shipped two, so the cases below cover two
    // different divisions of a 31-day month.
    PutCalendar("Alpha", 3);
    // The first turn shows 7 September, the start day, instead of the 1st. October's second
    // impulse begins after 31 / 2 = 15 days, on the 16th. An impulse of 2147483647 is held to the
    // month's last one, so May gives the 21st. Month 13 has no day, and the scenario Gone has no
    // calendar to ask. In both cases the turn number is still shown.
    const struct {
        const char* folder;
        const char* keys;
        const wchar_t* shown;
    } saves[] = {
        {"a_first", "Turn = 1\r\nImpulse = 1\r\nGameMonth = 9\r\nGameYear = 1939\r\nScenarioName = Alpha\r\n",
         L"7-September-1939, turn 1"},
        {"b_may", "Turn = 18\r\nImpulse = 3\r\nGameMonth = 5\r\nGameYear = 1940\r\nScenarioName = Alpha\r\n",
         L"21-May-1940, turn 18"},
        {"c_october", "Turn = 4\r\nImpulse = 2\r\nGameMonth = 10\r\nGameYear = 1939\r\nScenarioName = Alpha\r\n",
         L"16-October-1939, turn 4"},
        {"d_past_the_month", "Turn = 9\r\nImpulse = 2147483647\r\nGameMonth = 5\r\nGameYear = 1940\r\n"
                             "ScenarioName = Alpha\r\n",
         L"21-May-1940, turn 9"},
        {"e_no_month", "Turn = 9\r\nImpulse = 1\r\nGameMonth = 13\r\nGameYear = 1940\r\nScenarioName = Alpha\r\n",
         L"-, turn 9"},
        {"f_no_scenario", "Turn = 9\r\nImpulse = 2\r\nGameMonth = 5\r\nGameYear = 1940\r\nScenarioName = Gone\r\n",
         L"-, turn 9"},
    };
    // Every save's start-day label is the scenario's 7 September 1939.
    const std::string label = "[Save]\r\nGameDayDisplayed = 7\r\nGameMonthDisplayed = 9\r\nGameYearDisplayed = 1939\r\n";
    // The label goes first because it opens [Save], and the keys of each case continue that
    // section without a header of their own. The 99 turns differ from every turn expected, so the
    // scenario's length cannot pass for the save's turn.
    for (const auto& save : saves)
        Put(std::string("data/save/") + save.folder + "/Info.ini", InfoIni(save.folder, 99, 1, 1, label + save.keys));
    Open();
    SelectTab(1);
    auto* list = Control<CDXUTListBox>(cScenarioMenu::kList);
    ASSERT_EQ(list->GetSize(), static_cast<int>(std::size(saves)));
    // The folder prefixes a_ to f_ keep the sorted rows in the order of the array, so the row
    // number also finds the expected text.
    for (int row = 0; row < list->GetSize(); ++row) {
        list->SelectItem(row, true);
        EXPECT_EQ(Box(cScenarioMenu::kSaveTurn), saves[row].shown) << saves[row].folder;
    }
}

// A save without Save/Date or Save/Turn shows "-" for them, not the entry selected before it; a ';' in a
// folder or game name stays in its cell.
TEST_F(ScenarioList, EachSaveShowsItsOwnDetailsAndASemicolonKeepsTheColumns) {
    PutCalendar("Alpha", 2);
    Put("data/save/a_full/Info.ini",
        InfoIni("Full", 1, 1, 1,
                "[Save]\r\nDate = 41.05.06 10:20\r\nTurn = 7\r\nImpulse = 2\r\nGameMonth = 5\r\nGameYear = 1940\r\n"
                "GameYearDisplayed = 1940\r\nGameMonthDisplayed = 5\r\nGameDayDisplayed = 10\r\n"
                "ScenarioName = Alpha\r\n"));
    Put("data/save/b_bare/Info.ini", InfoIni("Bare", 1, 1, 1));
    // This save has a date but no turn, so the two boxes are shown to fall back to "-"
    // independently.
    Put("data/save/c_;semi/Info.ini", InfoIni("Odd; name", 1, 1, 1, "[Save]\r\nDate = 41.01.02 03:04\r\n"));
    Open();
    SelectTab(1);
    auto* list = Control<CDXUTListBox>(cScenarioMenu::kList);
    ASSERT_EQ(list->GetSize(), 3);
    // The cells are compared one by one because Rows joins them with ';', which would hide a name
    // split at its semicolon.
    EXPECT_EQ(list->GetItem(2)->cells, (std::vector<std::wstring>{L"c_;semi", L"Odd; name", L"2-January-2041 03:04"}));
    // Row 0 is visited on both sides of the bare row: its values must vanish when the bare row is
    // selected and return afterwards. May has two impulses here, so the second begins after 31 / 2
    // = 15 days, on the 16th.
    const struct {
        int row;
        const wchar_t* date;
        const wchar_t* turn;
    } cases[] = {{0, L"6-May-2041 10:20", L"16-May-1940, turn 7"}, {1, L"-", L"-"},
                 {0, L"6-May-2041 10:20", L"16-May-1940, turn 7"}, {2, L"2-January-2041 03:04", L"-"}};
    for (const auto& c : cases) {
        list->SelectItem(c.row, true);
        EXPECT_EQ(Box(cScenarioMenu::kSaveDate), c.date) << c.row;
        EXPECT_EQ(Box(cScenarioMenu::kSaveTurn), c.turn) << c.row;
    }
    // The start hands on the folder with its ';'.
    Event(EVENT_BUTTON_CLICKED, cScenarioMenu::kStart);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].folderPattern, L"data\\save\\c_;semi\\%s");
}

// Each tab is started both ways, and both must give the same request. A play-by-e-mail folder
// loads in the same mode as a saved game.
TEST_F(ScenarioList, StartsNewGamesInMode0AndSavedOrPbemGamesInMode2ByButtonOrDoubleClick) {
    Put("data/scenarios/Alpha/Info.ini", InfoIni("Alpha", 1, 1, 1));
    Put("data/save/s1/Info.ini", InfoIni("Alpha", 1, 1, 1));
    Put("data/pbem/Match/Info.ini", InfoIni("Alpha", 1, 1, 1, "[Save]\r\nPBEMGameName = Match\r\n"));
    const struct {
        int tab;
        bool doubleClick;
        const wchar_t* pattern;
        int mode;
    } cases[] = {
        {0, false, L"data\\scenarios\\Alpha\\%s", kStartNewGame},
        {0, true, L"data\\scenarios\\Alpha\\%s", kStartNewGame},
        {1, false, L"data\\save\\s1\\%s", kStartSavedGame},
        {1, true, L"data\\save\\s1\\%s", kStartSavedGame},
        {2, false, L"data\\pbem\\Match\\%s", kStartSavedGame},
        {2, true, L"data\\pbem\\Match\\%s", kStartSavedGame},
    };
    for (const auto& c : cases) {
        // Requests pile up in `loads`, so it is emptied to let each pass expect exactly one. The
        // menu is opened again because the previous start put the loading screen in its place.
        loads.clear();
        Open();
        SelectTab(c.tab);
        // No row is selected by the test: the start acts on the row the tab selected itself when
        // it was filled.
        Event(c.doubleClick ? EVENT_LISTBOX_ITEM_DBLCLK : EVENT_BUTTON_CLICKED,
              c.doubleClick ? cScenarioMenu::kList : cScenarioMenu::kStart);
        // The replaced menu is still handling the event when the loading screen takes over, so it
        // is only retired then and destroyed here, outside its own handler.
        DestroyRetiredMenus();
        ASSERT_EQ(loads.size(), 1u) << c.tab << c.doubleClick;
        EXPECT_EQ(loads[0].folderPattern, c.pattern);
        EXPECT_EQ(loads[0].mode, c.mode);
        auto* loading = dynamic_cast<cLoadingMenu*>(gCurrentMenu);
        ASSERT_NE(loading, nullptr) << "the loading screen is current while the game loads";
        EXPECT_EQ(loading->StartMode(), c.mode);
    }
}

TEST_F(ScenarioList, TheLoadRequestKeepsALongFolderNameWhole) {
    // As long as a file system allows: the request's pattern is longer than any fixed buffer of 300 would
    // hold once the game's own folder joins it.
    const std::string name(250, 'n');
    Put("data/save/" + name + "/Info.ini", InfoIni("Long", 1, 1, 1));
    Open();
    SelectTab(1);
    Event(EVENT_BUTTON_CLICKED, cScenarioMenu::kStart);
    ASSERT_EQ(loads.size(), 1u);
    // The pattern is 10 + 250 + 3 = 263 characters long. Building the wide string character by
    // character is right only because the name is plain ASCII.
    EXPECT_EQ(loads[0].folderPattern, L"data\\save\\" + std::wstring(name.begin(), name.end()) + L"\\%s");
}

TEST_F(ScenarioList, EscapeAndBackReturnToTheMainMenu) {
    for (bool escape : {true, false}) {
        Open();
        if (escape)
            OnMenuKeyboard(VK_ESCAPE, true, false);
        else
            Event(EVENT_BUTTON_CLICKED, cScenarioMenu::kBack);
        DestroyRetiredMenus();
        EXPECT_NE(dynamic_cast<cMainMenu*>(gCurrentMenu), nullptr);
        // Checked after the retired menu is destroyed; a slot holding texture 0 has nothing
        // loaded.
        EXPECT_EQ(gTextureSlots[cScenarioMenu::kWallpaperSlot].texture, 0u) << "the list's wallpaper is given back";
    }
}

// Start on a tab without entries says what would fill the tab; with entries it says what it does.
TEST_F(ScenarioList, StartOnAnEmptyTabSaysWhatWouldFillIt) {
    Put("data/scenarios/Alpha/Info.ini", InfoIni("Alpha Land", 9, 4, 5));
    cScenarioMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The two empty tabs come before the filled one, so Start has to become enabled again and
    // change its hint back, not just begin that way.
    const struct {
        int tab;
        bool enabled;
        const char* hint;
    } cases[] = {
        {1, false, "scenario_start_hint_no_saved_games"},
        {2, false, "scenario_start_hint_no_pbem_games"},
        {0, true, "scenario_new_game_start_hint"},
    };
    for (const auto& c : cases) {
        SelectTab(c.tab);
        CDXUTControl* start = menu->FindControlById(cScenarioMenu::kStart);
        EXPECT_EQ(start->IsEnabled(), c.enabled) << c.hint;
        ASSERT_NE(start->GetHint(), nullptr);
        EXPECT_EQ(std::wstring(start->GetHint()), gStringBase.LookupText(c.hint));
    }
    std::filesystem::remove_all("data/scenarios/Alpha");  // the test's own game folder is the current one
    // FillList reads the disk again for the tab now shown. The loop above ended on tab 0, so this
    // is the scenario tab, now without entries.
    menu->FillList();
    EXPECT_EQ(std::wstring(menu->FindControlById(cScenarioMenu::kStart)->GetHint()),
              gStringBase.LookupText("scenario_start_hint_no_scenarios"));
}
