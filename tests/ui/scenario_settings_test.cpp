// The scenario settings screen: the country list, who plays each country, the play-by-e-mail players, the checks
// of OK in their order and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country.h"
#include "game/pbem_registry.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_element.h"
#include "kit/text_codec.h"
#include "screens_fixture.h"
#include "ui/message_box.h"
#include "ui/scenario_settings_menu.h"

namespace {

using Menu = cScenarioSettingsMenu;

// The menu and the helpers work on the current game, so a test calls MakeGame before Open or
// Country. Clicks, ticks and radios go through the controls, and the results are read both from
// the game's countries and from the rows shown.
class ScenarioSettings : public ScreensTest {
protected:
    Menu* Open(int mode) {
        auto* menu = new Menu(mode);
        gCurrentMenu = menu;
        return menu;
    }
    // Throws for an unknown name, so a misspelt country ends the test instead of being
    // dereferenced as null. The reference is good only until the game is deleted.
    static cCountry& Country(const std::wstring& name) {
        for (auto& country : CurrentGame()->countries)
            if (country->name == name) return *country;
        throw std::runtime_error("no such country");
    }
    // A missing list gives no cells, which fails a comparison with expected rows.
    static std::vector<std::wstring> Column(int listId, int column) {
        std::vector<std::wstring> cells;
        auto* list = Control<CDXUTListBox>(listId);
        for (int i = 0; list && i < list->GetSize(); ++i) cells.push_back(list->GetItem(i)->Cell(column));
        return cells;
    }
    static void SelectRow(int listId, int row) { Control<CDXUTListBox>(listId)->SelectItem(row, true); }
    static void Click(int id) { Event(EVENT_BUTTON_CLICKED, id); }
    // The state is set through the check box and not in the game, so the menu's own reaction to
    // the tick is what gets tested.
    static void Tick(int id, bool ticked) {
        auto* box = Control<CDXUTCheckBox>(id);
        ASSERT_NE(box, nullptr);
        box->SetCheckedState(ticked, true, true);
    }
    static void Radio(int id) { Control<CDXUTRadioButton>(id)->SetRadioChecked(true, true, true, true); }
    static void Type(int id, const wchar_t* text) { Control<CDXUTEditBox>(id)->SetText(text); }
    // The message box the last OK opened ("" when none), then the stack emptied.
    std::string TakeMessage(Menu& menu) {
        std::string shown;
        // The menu remembers its last text after the box is closed, so the text counts only while
        // a message box is on top. Without this test an old refusal would be reported for an OK
        // that passed.
        if (gTopDialog && dynamic_cast<cDialogTekstowy*>(gTopDialog)) shown = menu.LastMessageText();
        CloseTopDialogs(-1);
        return shown;
    }
    void AddPlayers(cGame& game, std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names)
            game.info.pbemPlayers.push_back(
                {static_cast<int>(game.info.pbemPlayers.size()) + 1, name, std::wstring(name) + L"@example.com"});
    }
};

}  // namespace

// Nine countries are made and six are listed. Special is left out for its flag, Asleep for being
// inactive, and Closing as the closing country with a political strength of -1.
TEST_F(ScenarioSettings, ListsPlayableCountriesInUtf16OrderAndShowsTheFirst) {
    cGame& game = MakeGame({L"Iraq", L"Special", L"Iran", L"Asleep", L"\uFF21wide", L"Ira", L"Closing",
                            L"\U00010400astral", L"\u00DCrd\u00FCn"});
    Country(L"Special").specialFlags = 1;
    Country(L"Asleep").isActive = false;
    Country(L"Closing").politicalStrength = -1;
    game.countries.SetCloser(Country(L"Closing").id);
    Country(L"Iran").humanControlled = true;
    Country(L"Iran").difficulty = 0;
    Country(L"Ira").difficulty = 7;  // no level: no radio, no text
    Menu* menu = Open(kStartNewGame);
    // Names are compared by UTF-16 units. U+10400 is stored as D801 DC00, and D801 is below FF21,
    // so it comes before the wide A although its code point is higher. The cells begin with a
    // space.
    const std::vector<std::wstring> names = {
        L" Ira", L" Iran", L" Iraq", L" \u00DCrd\u00FCn", L" \U00010400astral", L" \uFF21wide"};
    EXPECT_EQ(Column(Menu::kCountryList, 0), names) << "a prefix first; a surrogate pair below U+FF21";
    EXPECT_EQ(Column(Menu::kCountryList, 1)[1], L"Human");
    EXPECT_EQ(Column(Menu::kCountryList, 2)[1], L"Very hard") << "the rows spell it 'very'";
    EXPECT_EQ(Column(Menu::kCountryList, 2)[0], L"");
    // The first row is selected on opening. It is Ira, whose difficulty 7 matches none of the five
    // radios, so they must all stay clear.
    EXPECT_EQ(menu->SelectedCountry(), &Country(L"Ira"));
    EXPECT_EQ(Column(Menu::kStatsList, 0).size(), 8u) << "the general page of the selected country";
    for (int id : {Menu::kVeryHard, Menu::kHard, Menu::kNormal, Menu::kEasy, Menu::kVeryEasy})
        EXPECT_FALSE(Control<CDXUTRadioButton>(id)->GetChecked()) << id;
    // Leaving countries out affects the rows only; the game still holds all nine.
    EXPECT_EQ(game.countries.Count(), 9);
}

TEST_F(ScenarioSettings, ControlAndDifficultyFollowTheRadiosAndTheRowFollowsThem) {
    MakeGame({L"Alpha", L"Beta"});
    Open(kStartNewGame);
    SelectRow(Menu::kCountryList, 1);
    Radio(Menu::kHumanControlled);
    Radio(Menu::kEasy);
    EXPECT_TRUE(Country(L"Beta").humanControlled);
    // The stored levels run from the hardest at 0 to the easiest at 4, so Easy is 3.
    EXPECT_EQ(Country(L"Beta").difficulty, 3);
    EXPECT_EQ(Column(Menu::kCountryList, 1)[1], L"Human");
    EXPECT_EQ(Column(Menu::kCountryList, 2)[1], L"Easy");
    EXPECT_FALSE(Control<CDXUTComboBox>(Menu::kPbemPlayerCombo)->IsVisible())
        << "no player to pick outside e-mail games";
    Radio(Menu::kVeryEasy);
    EXPECT_EQ(Country(L"Beta").difficulty, 4);
    // Going to the other country and back shows that the radios are loaded from the selected
    // country. Alpha, never touched, must still be the computer's, so Beta's settings did not leak
    // into it on the way.
    SelectRow(Menu::kCountryList, 0);
    EXPECT_TRUE(Control<CDXUTRadioButton>(Menu::kComputerControlled)->GetChecked());
    SelectRow(Menu::kCountryList, 1);
    EXPECT_TRUE(Control<CDXUTRadioButton>(Menu::kHumanControlled)->GetChecked());
    EXPECT_TRUE(Control<CDXUTRadioButton>(Menu::kVeryEasy)->GetChecked());
}

TEST_F(ScenarioSettings, TickingOrUntickingPbemResetsEveryCountryToTheComputer) {
    cGame& game = MakeGame({L"Alpha", L"Beta", L"Gamma"});
    Country(L"Gamma").specialFlags = 1;  // not listed, reset all the same
    // Every country starts as human with player 2, so that a reset is visible in each of them, the
    // unlisted one included.
    for (auto& country : game.countries) {
        country->humanControlled = true;
        country->pbemPlayer = 2;
    }
    Open(kStartNewGame);
    for (bool ticked : {true, false}) {
        Tick(Menu::kPbemGame, ticked);
        EXPECT_EQ(game.info.pbem, ticked);
        EXPECT_EQ(Control<CDXUTComboBox>(Menu::kPbemPlayerCombo)->IsEnabled(), ticked);
        for (auto& country : game.countries) {
            EXPECT_FALSE(country->humanControlled) << ticked;
            EXPECT_EQ(country->pbemPlayer, 0) << ticked;
        }
        for (auto& cell : Column(Menu::kCountryList, 1)) EXPECT_EQ(cell, L"Computer");
        // The first pass left every country with the computer. Without making them human again,
        // the pass that unticks the box would find nothing to reset and prove nothing.
        for (auto& country : game.countries) country->humanControlled = true;
    }
}

TEST_F(ScenarioSettings, PlayersAreAddedRenamedAndRemovedWithTheCountriesFollowingTheirIds) {
    cGame& game = MakeGame({L"Xland", L"Yland", L"Zland"});
    game.info.pbem = true;
    AddPlayers(game, {L"Ann", L"Bob", L"Cid"});
    int id = 0;
    // The countries take players 1, 2 and 3 in order, so Xland belongs to Ann, Yland to Bob and
    // Zland to Cid.
    for (auto& country : game.countries) {
        country->humanControlled = true;
        country->pbemPlayer = ++id;
    }
    Menu* menu = Open(kStartNewGame);
    EXPECT_EQ(Column(Menu::kCountryList, 1), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(Column(Menu::kPbemPlayers, 0), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid", L"(new player)"}));
    // The middle player goes: the later one takes its place, its country loses its player to the computer.
    SelectRow(Menu::kPbemPlayers, 1);
    EXPECT_EQ(menu->SelectedPbemPlayer(), 2);
    EXPECT_TRUE(menu->FindControlById(Menu::kRemovePlayer)->IsEnabled());
    // Ids have to stay equal to positions, so Cid moves from 3 to 2 and Zland's number moves with
    // him. If only the player were renumbered, Zland would point at a player who no longer exists.
    Click(Menu::kRemovePlayer);
    ASSERT_EQ(game.info.pbemPlayers.size(), 2u);
    EXPECT_EQ(game.info.pbemPlayers[1], (sPbemPlayer{2, L"Cid", L"Cid@example.com"}));
    EXPECT_EQ(Country(L"Yland").pbemPlayer, 0);
    EXPECT_FALSE(Country(L"Yland").humanControlled);
    EXPECT_EQ(Country(L"Zland").pbemPlayer, 2);
    EXPECT_EQ(Column(Menu::kCountryList, 1), (std::vector<std::wstring>{L"Ann", L"Computer", L"Cid"}));
    EXPECT_FALSE(menu->FindControlById(Menu::kRemovePlayer)->IsEnabled()) << "nothing selected after the removal";

    // Renaming a player renames the countries' rows.
    SelectRow(Menu::kPbemPlayers, 1);
    Type(Menu::kPlayerName, L"Cyd");
    Click(Menu::kSavePlayer);
    EXPECT_EQ(Column(Menu::kCountryList, 1)[2], L"Cyd");

    // The new-player row adds a player whose id is the row count: the players plus one.
    SelectRow(Menu::kPbemPlayers, 2);
    // With two players, rows 0 and 1 are theirs and row 2 is the new-player row. It reports 0,
    // which is no player's id, and offers a default name.
    EXPECT_EQ(menu->SelectedPbemPlayer(), 0);
    EXPECT_EQ(std::wstring(Control<CDXUTEditBox>(Menu::kPlayerName)->GetText()), L"new player name");
    Type(Menu::kPlayerName, L"Dee");
    Click(Menu::kSavePlayer);
    ASSERT_EQ(game.info.pbemPlayers.size(), 3u);
    EXPECT_EQ(game.info.pbemPlayers[2].index, 3);
    EXPECT_EQ(game.info.pbemPlayers[2].name, L"Dee");

    // Info.ini keeps eight players: a ninth is refused with a message.
    for (int k = 0; k < 5; ++k) {
        // The new-player row is always the last one and moves down with each player added, so it
        // is looked up again every time. Five more on top of three make eight.
        SelectRow(Menu::kPbemPlayers, Control<CDXUTListBox>(Menu::kPbemPlayers)->GetSize() - 1);
        Click(Menu::kSavePlayer);
    }
    EXPECT_EQ(game.info.pbemPlayers.size(), 8u);
    // The eighth player was still accepted without a message. The eight now fill rows 0 to 7, so
    // the new-player row used next is row 8.
    EXPECT_EQ(TakeMessage(*menu), "");
    SelectRow(Menu::kPbemPlayers, 8);
    Click(Menu::kSavePlayer);
    EXPECT_EQ(game.info.pbemPlayers.size(), 8u);
    EXPECT_EQ(TakeMessage(*menu), "pbem_too_many_players");
}

TEST_F(ScenarioSettings, AHumanCountryWithoutAPlayerKeepsIdZeroAndShowsTheHumanText) {
    cGame& game = MakeGame({L"Alpha"});
    game.info.pbem = true;  // an e-mail game, no players yet: the combo is empty
    Open(kStartNewGame);
    Radio(Menu::kHumanControlled);
    // Choosing human with an empty combo gives no player id to store. The country becomes human
    // all the same, its id stays 0 for "no player", and the row falls back to the general word.
    EXPECT_TRUE(Country(L"Alpha").humanControlled);
    EXPECT_EQ(Country(L"Alpha").pbemPlayer, 0);
    EXPECT_EQ(Column(Menu::kCountryList, 1)[0], L"Human");
    EXPECT_TRUE(Control<CDXUTComboBox>(Menu::kPbemPlayerCombo)->IsVisible());
    // Back to the computer: the country plays for no player.
    AddPlayers(game, {L"Ann"});
    Country(L"Alpha").pbemPlayer = 1;
    Radio(Menu::kComputerControlled);
    EXPECT_EQ(Country(L"Alpha").pbemPlayer, 0);
}

// OK stops at the first check that fails, so each step puts one thing right and expects the next
// refusal. The order matters for the player too: a save from another version is refused before
// anyone is told whose turn it is.
TEST_F(ScenarioSettings, OkChecksVersionThenTurnThenAHumanThenThePbemSettingsThenStarts) {
    // A saved e-mail game: the version first, then whose turn it is on this machine.
    {
        cGame& game = MakeGame({L"Alpha", L"Beta"});
        game.info.savedVersion = 1.0f;
        game.info.pbem = true;
        game.info.pbemGameName = L"Match";
        AddPlayers(game, {L"Ann", L"Bob"});
        Country(L"Alpha").humanControlled = true;
        Country(L"Alpha").pbemPlayer = 1;
        // This machine is registered as player 2 of Match, while the only human country belongs to
        // player 1, so the turn is not this machine's.
        ASSERT_TRUE(StorePbemGameId(2, L"Match"));
        Menu* menu = Open(kStartSavedGame);
        Click(Menu::kOk);
        EXPECT_EQ(TakeMessage(*menu), "not_compatible_with_current_game_version");
        game.info.savedVersion = 1.139999f;  // 1.14 as a file's float: the same version
        Click(Menu::kOk);
        EXPECT_EQ(TakeMessage(*menu), "already_played_pbem_game");
        // The machine now is player 1, the owner of Alpha. Alpha is therefore handed to the
        // computer as well, to show that a matching number alone is not enough.
        ASSERT_TRUE(StorePbemGameId(1, L"Match"));
        Country(L"Alpha").humanControlled = false;
        Click(Menu::kOk);
        EXPECT_EQ(TakeMessage(*menu), "already_played_pbem_game") << "no human to move: nobody's turn here";
        // The saved game has to go before a new one is made for the second half of the test; its
        // menu and references are not used after this.
        DeleteCurrentGame();
    }
    // A new game: a human, then for an e-mail game two players and a folder of its own.
    cGame& game = MakeGame({L"Alpha", L"Beta", L"Gamma"});
    Country(L"Gamma").specialFlags = 1;
    Menu* menu = Open(kStartNewGame);
    Click(Menu::kOk);
    EXPECT_EQ(TakeMessage(*menu), "one_country_must_be_controlled_by_human");
    // The tick comes before any country is made human, because it resets them all to the computer.
    Tick(Menu::kPbemGame, true);
    AddPlayers(game, {L"Ann", L"Bob"});
    // Ann and Bob were added behind the menu's back, so the combo has to be refilled before an
    // entry can be selected.
    menu->FillPbemPlayerList();
    for (int row : {0, 1}) {
        SelectRow(Menu::kCountryList, row);
        Radio(Menu::kHumanControlled);
        Control<CDXUTComboBox>(Menu::kPbemPlayerCombo)->SelectIndex(0);
        // The selection is set from code, so the event that makes the menu store the chosen player
        // is sent by hand.
        Event(EVENT_COMBOBOX_SELECTION_CHANGED, Menu::kPbemPlayerCombo);
    }
    Click(Menu::kOk);
    EXPECT_EQ(TakeMessage(*menu), "settings_for_pbem_game_incorrect") << "both countries on one player";
    SelectRow(Menu::kCountryList, 1);
    Control<CDXUTComboBox>(Menu::kPbemPlayerCombo)->SelectIndex(1);
    Event(EVENT_COMBOBOX_SELECTION_CHANGED, Menu::kPbemPlayerCombo);
    // Combo entries count from 0 and player ids from 1, so entry 1 is player 2. Now each human
    // country has a player of its own and only the game's name is left to check.
    EXPECT_EQ(Country(L"Beta").pbemPlayer, 2);

    // An empty Info.ini is enough to make the folder exist, and an existing folder means the name
    // is taken.
    Put("data/pbem/Taken/Info.ini", "");
    // 200 characters, one more than the reader of Info.ini keeps.
    const std::wstring longName(200, L'g');
    // The accepted name comes last because its OK starts the game and leaves the settings screen.
    // The refused ones cover a folder already there, the parent folder, a leading dot, an empty
    // name, a text the code page lacks and one that is too long.
    const struct {
        const wchar_t* name;
        bool made;
        const char* refusal;
    } names[] = {{L"Taken", false, "problems_with_creating_pbem_directory"},
                 {L"..", false, "problems_with_creating_pbem_directory"},
                 {L".hidden", false, "problems_with_creating_pbem_directory"},
                 {L"", false, "problems_with_creating_pbem_directory"},
                 // Info.ini is Windows-1252: a name it cannot hold is refused, not saved as question marks.
                 {L"\u0141\u00F3d\u017A", false, "text_refusal_not_cp1252"},
                 // Its reader keeps 199 characters: a longer name would key another game on every machine.
                 {longName.c_str(), false, "text_refusal_too_long"},
                 {L"Fresh", true, nullptr}};
    for (const auto& n : names) {
        Type(Menu::kPlayerName, L"");  // no player edit pending
        Type(Menu::kPbemName, n.name);
        // Emptied before each OK, so that "game screen" in the calls can come only from the name
        // just tried.
        host_->calls.clear();
        Click(Menu::kOk);
        if (!n.made) {
            EXPECT_EQ(TakeMessage(*menu), n.refusal) << EncodeUtf8(n.name);
            // A refused name must not stay behind as the name of the e-mail game.
            EXPECT_FALSE(game.info.pbem && game.info.pbemGameName == n.name);
            continue;
        }
        EXPECT_EQ(TakeMessage(*menu), "");
        EXPECT_TRUE(Exists("data/pbem/Fresh"));
        EXPECT_TRUE(game.info.pbem);
        EXPECT_EQ(game.info.pbemGameName, L"Fresh");
        EXPECT_TRUE(Country(L"Gamma").humanControlled) << "the special country is the game's from now on";
        EXPECT_NE(std::find(host_->calls.begin(), host_->calls.end(), L"game screen"), host_->calls.end());
    }
    EXPECT_FALSE(Exists("data/pbem/.hidden")) << "a refused name makes no folder";
    EXPECT_FALSE(Exists(EncodeUtf8(L"data/pbem/\u0141\u00F3d\u017A")));
}

// A player's name and address go into Info.ini, a Windows-1252 file: each is kept exactly as typed when the
// file holds it, and otherwise refused with the reason, the players as they were.
TEST_F(ScenarioSettings, PlayersNamesOutsideWindows1252AreRefusedWithTheReason) {
    cGame& game = MakeGame({L"Xland", L"Yland"});
    game.info.pbem = true;
    AddPlayers(game, {L"Ann"});
    Menu* menu = Open(kStartNewGame);
    // 100 characters, one above the limit.
    const std::wstring longPlayer(100, L'p');  // Info.ini keeps 99 characters
    // Accented letters and the euro sign are in Windows-1252 and pass unchanged. The Polish l with
    // stroke, the Greek capital omega and Cyrillic letters are not in it. The address is checked
    // as strictly as the name: Bob's own name is fine and only his address is refused. A ';' has
    // its own refusal because it is a separator.
    const struct {
        const wchar_t* name;
        const wchar_t* email;
        const char* refusal;  // nullptr: kept
    } cases[] = {
        {L"Ma\u0142gorzata", L"m@example.com", "text_refusal_not_cp1252"},
        {L"Zo\u00EB \u00C6lfric \u20AC", L"zoe@example.com", nullptr},
        {L"Bob", L"b\u00F6b@\u0441\u0430\u0439\u0442.example", "text_refusal_not_cp1252"},
        {L"\u03A9mega", L"o@example.com", "text_refusal_not_cp1252"},
        {L"Fran\u00E7ois", L"f@exampl\u00E9.fr", nullptr},
        {L"Ann;Bob", L"a@example.com", "text_refusal_separator"},
        {longPlayer.c_str(), L"l@example.com", "text_refusal_too_long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EncodeUtf8(c.name));
        // A copy, not a reference: it has to keep the players as they were so that the comparison
        // after a refused save means something.
        const std::vector<sPbemPlayer> before = game.info.pbemPlayers;
        SelectRow(Menu::kPbemPlayers, Control<CDXUTListBox>(Menu::kPbemPlayers)->GetSize() - 1);  // the new row
        Type(Menu::kPlayerName, c.name);
        Type(Menu::kPlayerEmail, c.email);
        Click(Menu::kSavePlayer);
        if (c.refusal) {
            EXPECT_EQ(TakeMessage(*menu), c.refusal);
            EXPECT_EQ(game.info.pbemPlayers, before);
            continue;
        }
        EXPECT_EQ(TakeMessage(*menu), "");
        ASSERT_EQ(game.info.pbemPlayers.size(), before.size() + 1);
        EXPECT_EQ(game.info.pbemPlayers.back().name, c.name);
        EXPECT_EQ(game.info.pbemPlayers.back().email, c.email);
    }
}

// A saved e-mail game in the placeholder's events pass passes the check at any machine: the registry still
// says whose machine it is, so that an event of the other player goes on to him instead of being answered here
// (and his number registered here). A machine without an entry gets none from the menu.
TEST_F(ScenarioSettings, ASavedEmailGameKnowsThePlayerOfThisMachineFromTheRegistry) {
    // Zero means that the registry has no entry for this game. It comes first, before the loop has
    // stored one under the same name.
    for (const int registered : {0, 1, 2}) {
        cGame& game = MakeGame({L"Alpha", L"Beta", L"Gamma"});
        game.startMode = kStartSavedGame;
        game.info.pbem = true;
        game.info.pbemGameName = L"Match";
        AddPlayers(game, {L"Ann", L"Bob"});
        // Both players' countries have finished their turn, so nobody is left to move and only the
        // placeholder's pass remains. The same numbers serve as country ids and player ids here.
        for (int player : {1, 2}) {
            cCountry& country = *game.countries.ById(player);
            country.humanControlled = true;
            country.pbemPlayer = player;
            country.finishedTurn = true;
        }
        cCountry& placeholder = Country(L"Gamma");
        placeholder.specialFlags = 1;
        placeholder.humanControlled = true;
        // With the placeholder as the current country, OK must not refuse the game as already
        // played, whichever player this machine is.
        game.SetCurrentCountry(&placeholder);
        if (registered > 0) {
            ASSERT_TRUE(StorePbemGameId(registered, L"Match"));
        }
        Menu* menu = Open(kStartSavedGame);
        Click(Menu::kOk);
        EXPECT_EQ(TakeMessage(*menu), "") << registered;
        // The game learns the number from the registry even though no turn is checked for it, and
        // it learns 0 when there is no entry.
        EXPECT_EQ(game.PbemPlayerHere(), registered);
        EXPECT_EQ(FindPbemGameId(L"Match"), registered) << "the menu registers nobody for the pass";
        DeleteCurrentGame();
    }
}

TEST_F(ScenarioSettings, BackAndEscapeThrowTheGameAwayAndShowTheList) {
    for (bool escape : {false, true}) {
        // Each pass needs a game of its own, since leaving the screen deletes the current one.
        MakeGame({L"Alpha"});
        Open(kStartNewGame);
        if (escape)
            OnMenuKeyboard(VK_ESCAPE, true, false);
        else
            Click(Menu::kBack);
        DestroyRetiredMenus();
        EXPECT_EQ(CurrentGame(), nullptr);
        // The way back leads to the scenario list, not to the main menu, so another game can be
        // chosen at once.
        EXPECT_NE(dynamic_cast<cScenarioMenu*>(gCurrentMenu), nullptr);
    }
}

// Remove player acts on a saved player only: on the new player's row, or with nothing chosen, its hint says so.
TEST_F(ScenarioSettings, RemovePlayerSaysWhyItCannotRemoveTheNewPlayersRow) {
    cGame& game = MakeGame({L"Xland", L"Yland"});
    game.info.pbem = true;
    AddPlayers(game, {L"Ann"});
    Menu* menu = Open(kStartNewGame);
    // Takes the button's state and its hint together, so a button that changes without its hint
    // fails too. A null hint becomes an empty text, because a std::wstring must not be built from
    // null.
    auto state = [&] {
        CDXUTControl* remove = menu->FindControlById(Menu::kRemovePlayer);
        return std::pair{remove->IsEnabled(), std::wstring(remove->GetHint() ? remove->GetHint() : L"")};
    };
    const std::wstring why = gStringBase.LookupText("scenario_settings_pbem_player_remove_hint_no_player");
    const std::wstring what = gStringBase.LookupText("scenario_settings_pbem_player_remove_hint");
    // The new-player row exists from the start but is not selected by itself, so the button begins
    // disabled.
    EXPECT_EQ(state(), std::pair(false, why)) << "nothing chosen yet";
    SelectRow(Menu::kPbemPlayers, 0);
    EXPECT_EQ(state(), std::pair(true, what));
    // One player is saved, so row 0 is Ann and row 1 is the new-player row. Going there from Ann's
    // row also shows that the button is disabled again.
    SelectRow(Menu::kPbemPlayers, 1);  // "(new player)"
    EXPECT_EQ(menu->SelectedPbemPlayer(), 0);
    EXPECT_EQ(state(), std::pair(false, why));
}
