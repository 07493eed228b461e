// A round of Europe 1939 played by e-mail in the program, as two players pass it back and forth: Ann plays
// Germany, Bob the United Kingdom, the computer every other country. Each machine keeps its own registry of
// e-mail games; the game's folder is what goes between them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "demo_window_fixture.h"
#include "game/pbem_registry.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "tests/game/save_test_support.h"
#include "ui/convoys_dialog.h"
#include "ui/event_dialog.h"
#include "ui/info_panel.h"
#include "ui/scenario_menu.h"
#include "ui/scenario_settings_menu.h"

using namespace demo_window;

namespace {

constexpr int kUnitedKingdom = 1;
constexpr int kFrance = 2;
constexpr int kGermany = 4;
constexpr const char* kRepo = "data/pbem/repo.dat";

// The value of an Info.ini key as the save wrote it ("" when missing).
std::string IniValue(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\n" + key + " = ");
    if (at == std::string::npos) return "";
    const size_t begin = at + key.size() + 4;
    return ini.substr(begin, ini.find_first_of("\r\n", begin) - begin);
}

class PbemInWindow : public DemoInWindow {
protected:
    PbemInWindow() { startDemo_ = false; }

    // The game's folder goes to the other machine; the registry stays at each.
    void AtMachine(int machine) {
        repos_[here_] = fs::exists(kRepo) ? std::optional(ReadBytes(kRepo)) : std::nullopt;
        fs::remove(kRepo);
        if (repos_[machine]) WriteBytes(kRepo, *repos_[machine]);
        here_ = machine;
    }
    std::string Folder(const char* file) const { return ReadBytes(std::string("data/pbem/Channel/") + file); }

    template <class T>
    T* Current() { return dynamic_cast<T*>(gCurrentMenu); }
    void ClickMenuControl(int id) {
        ASSERT_NE(gCurrentMenu, nullptr);
        CDXUTControl* control = gCurrentMenu->FindControlById(id);
        ASSERT_NE(control, nullptr) << id;
        Click(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
    }
    // From the main menu through the list's tab and its first row to the settings screen.
    void ToSettings(int tab) {
        ASSERT_NE(Current<cMainMenu>(), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return gCurrentMenu->FindControlById(cMainMenu::kStart) != nullptr; }));
        Frames(40);  // the buttons fade in
        ClickMenuControl(cMainMenu::kStart);
        ASSERT_TRUE(FramesUntil([&] { return Current<cScenarioMenu>() != nullptr; }));
        Frames(40);
        auto* tabs = dynamic_cast<CDXUTTabFrame*>(gCurrentMenu->FindControlById(cScenarioMenu::kTabs));
        ASSERT_NE(tabs, nullptr);
        tabs->SelectTab(tab, true);
        Frames(5);
        ClickMenuControl(cScenarioMenu::kStart);
        ASSERT_TRUE(FramesUntil([&] { return Current<cScenarioSettingsMenu>() != nullptr; }, std::chrono::seconds(120)));
        Frames(40);
        game_ = CurrentGame();
        ASSERT_NE(game_, nullptr);
    }
    // The settings' OK, then the turn of the human country that this machine plays.
    void StartAndPlayUpTo(int country) {
        ClickMenuControl(cScenarioSettingsMenu::kOk);
        ASSERT_EQ(Current<cScenarioSettingsMenu>(), nullptr) << "the settings took the game";
        PlayTo(country);
    }
    // Events answered as they come (the first option), until the country's turn is the player's.
    void PlayTo(int country) {
        ASSERT_TRUE(FramesUntil(
            [&] {
                AnswerDialogs();
                return PlayersTurn() && CurrentCountryId() == country &&
                       (!gTopDialog || gTopDialog == FindOpenDialog(cDialogNowejTury::kLayoutId));
            },
            std::chrono::seconds(600)))
            << "country " << country << "'s turn";
        Frames(30);
        if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    }
    static std::wstring StaticText(cDialog& dialog, int id) {
        auto* text = dynamic_cast<CDXUTStatic*>(dialog.FindControlById(id));
        return text ? text->GetText() : L"";
    }
    // The box that tells where the turn went, when it is on top.
    cDialogTekstowy* HandOverBox() {
        auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
        if (!box || !game_->PbemTurnHandedOn()) return nullptr;
        const int title = cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kTitleOffset;
        return StaticText(*box, title) == gStringBase.LookupText("pbem_turn_end_title") ? box : nullptr;
    }
    // What the player at this machine reads and answers while the others play: his events (the first
    // option), his convoys' results and the boxes of the impulse's end, each closed as he would.
    void AnswerDialogs() {
        CheckSide();
        if (!gTopDialog || HandOverBox()) return;
        if (auto* event = dynamic_cast<cDialogEventu*>(gTopDialog)) {
            answered_.push_back(event->CountryId());
            ClickControl(4001);
        } else if (auto* convoys = dynamic_cast<cDialogWynikuKonwojow*>(gTopDialog)) {
            convoyResults_[here_].push_back(convoys->CountryId());
            Key("Return");
        } else if (auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog); box && game_->GetState() != kGameSeaBattles) {
            boxes_[here_].push_back(StaticText(*box, cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kTitleOffset));
            Key("Return");
        }
    }
    // Q and Yes; then frames until the hand-over box, the player's dialogs answered on the way. Its text.
    std::wstring EndTurnUntilHandedOver() {
        Key("q");
        if (gTopDialog && gTopDialog->FindControlById(cDialogPotwierdzenia::kYesId)) ClickControl(cDialogPotwierdzenia::kYesId);
        EXPECT_TRUE(FramesUntil(
            [&] {
                AnswerDialogs();
                return HandOverBox() != nullptr;
            },
            std::chrono::seconds(600)))
            << "state " << game_->GetState() << ", top dialog " << (gTopDialog ? typeid(*gTopDialog).name() : "none");
        cDialogTekstowy* box = HandOverBox();
        return box ? StaticText(*box, cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kBodyOffset) : L"";
    }
    // The box's OK: the game is over here, the main menu comes.
    void LeaveByTheBox() {
        Key("Return");
        ASSERT_TRUE(FramesUntil([&] { return Current<cMainMenu>() != nullptr && CurrentGame() == nullptr; }));
        game_ = nullptr;
    }

    // What this machine shows is its own player's (machine k plays player k + 1): the viewing country and
    // the country the bar names. Checked every frame; the first fault is kept.
    void CheckSide() {
        if (!game_ || !game_->info.pbem) return;
        // Read as a frame draws: the worker hands the turn on under the game lock.
        GameLockGuard lock(__FILE__, __LINE__);
        const cCountry* viewing = game_->controller.viewingCountry;
        cInfoPanel* bar = InfoPanel();
        if (!viewing || !bar) return;
        std::wstring fault;
        if (viewing->pbemPlayer != here_ + 1) fault = L"the map is " + viewing->name + L"'s";
        const std::wstring name = bar->ControlText(cInfoPanel::kCountryName);
        const cCountry* named = nullptr;
        for (const auto& country : game_->countries)
            if (country->name == name) named = country.get();
        if (named && named->pbemPlayer != here_ + 1) fault += L" the bar is " + name + L"'s";
        if (fault.empty()) return;
        ++sideFaults_;
        if (firstSideFault_.empty()) firstSideFault_ = Format(L"machine %i: ", here_) + fault;
    }

    std::optional<std::string> repos_[3];
    int here_ = 0;
    std::vector<int> answered_;           // the countries whose events were answered by hand
    std::vector<int> convoyResults_[3];  // the countries whose convoys' results each machine showed
    std::vector<std::wstring> boxes_[3];  // the titles of the text boxes each machine showed
    int sideFaults_ = 0;                  // frames that showed another player's side
    std::wstring firstSideFault_;
};

}  // namespace

TEST_F(PbemInWindow, ThreeHandOversEachLoadIntoTheNextPlayersTurn) {
    // Ann sets the game up at her machine: a new game of the demo scenario by e-mail.
    ASSERT_NO_FATAL_FAILURE(ToSettings(0));
    auto* settings = Current<cScenarioSettingsMenu>();
    ASSERT_NE(settings, nullptr);
    auto* pbem = dynamic_cast<CDXUTCheckBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemGame));
    ASSERT_NE(pbem, nullptr);
    pbem->SetCheckedState(true, true, true);
    dynamic_cast<CDXUTEditBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemName))->SetText(L"Channel");
    game_->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
    for (auto [id, player] : {std::pair{kGermany, 1}, std::pair{kUnitedKingdom, 2}}) {
        cCountry* country = game_->countries.ById(id);
        country->humanControlled = true;
        country->pbemPlayer = player;
    }
    const sGameDate start = game_->info.date;
    ASSERT_NO_FATAL_FAILURE(StartAndPlayUpTo(kGermany));

    // 1. Germany's turn ends: the game goes to Bob within the impulse.
    std::wstring text = EndTurnUntilHandedOver();
    EXPECT_NE(text.find(L"Bob"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"United Kingdom"), std::wstring::npos) << text;
    Capture("pbem_handed_on.png");
    EXPECT_EQ(IniValue(Folder("Info.ini"), "Impulse"), std::to_string(start.impulse));
    EXPECT_EQ(CountryRows(Folder("countries.csv"))[kGermany][12], "1");
    ASSERT_NO_FATAL_FAILURE(LeaveByTheBox());

    // Bob loads it: the computer's Axis countries, then his turn in the same impulse.
    AtMachine(1);
    ASSERT_NO_FATAL_FAILURE(ToSettings(2));
    ASSERT_NO_FATAL_FAILURE(StartAndPlayUpTo(kUnitedKingdom));
    EXPECT_EQ(game_->info.date, start);

    // 2. The United Kingdom's turn ends: the rest of the impulse, its events (his own answered by him) and its
    // end are played at Bob's machine; Germany's turn of the next impulse goes to Ann.
    text = EndTurnUntilHandedOver();
    EXPECT_NE(text.find(L"Ann"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"Germany"), std::wstring::npos) << text;
    EXPECT_NE(std::find(answered_.begin(), answered_.end(), kUnitedKingdom), answered_.end())
        << "the United Kingdom's event was answered by its player";
    sGameDate next = start;
    next.Advance(game_->constants);
    EXPECT_EQ(IniValue(Folder("Info.ini"), "Impulse"), std::to_string(next.impulse));
    for (const auto& [id, fields] : CountryRows(Folder("countries.csv")))
        EXPECT_EQ(fields[12], "0") << "country " << id << " has moved in the new impulse";
    ASSERT_NO_FATAL_FAILURE(LeaveByTheBox());

    // Ann loads it: Germany's turn of the next impulse at once.
    AtMachine(0);
    ASSERT_NO_FATAL_FAILURE(ToSettings(2));
    ASSERT_NO_FATAL_FAILURE(StartAndPlayUpTo(kGermany));
    EXPECT_EQ(game_->info.date, next);
    EXPECT_TRUE(CountryRows(Folder("countries.csv"))[kUnitedKingdom][12] == "0");

    // 3. And back to Bob, whose turn it is in the same impulse.
    text = EndTurnUntilHandedOver();
    EXPECT_NE(text.find(L"Bob"), std::wstring::npos) << text;
    ASSERT_NO_FATAL_FAILURE(LeaveByTheBox());
    AtMachine(1);
    ASSERT_NO_FATAL_FAILURE(ToSettings(2));
    ASSERT_NO_FATAL_FAILURE(StartAndPlayUpTo(kUnitedKingdom));
    EXPECT_EQ(game_->info.date, next);
    Capture("pbem_bobs_second_turn.png");
    // Each machine showed the results of its own player's convoys only.
    for (int machine : {0, 1})
        for (int id : convoyResults_[machine])
            EXPECT_EQ(game_->countries.ById(id)->pbemPlayer, machine + 1) << "country " << id << " at machine " << machine;
}

// Three players by e-mail: Ann plays Germany, Bob the United Kingdom, Cid France. At every hand-over (within the
// impulse, after an impulse's end, with an event handed on in a folder that begins in the placeholder's pass)
// each machine shows its own player's side alone, frame by frame: the map's side and the bar, under the
// hand-over box too, and each player reads his own convoys' results, at his own machine.
TEST_F(PbemInWindow, ThreePlayersEachSeeTheirOwnSideOnly) {
    ASSERT_NO_FATAL_FAILURE(ToSettings(0));
    auto* settings = Current<cScenarioSettingsMenu>();
    ASSERT_NE(settings, nullptr);
    auto* pbem = dynamic_cast<CDXUTCheckBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemGame));
    ASSERT_NE(pbem, nullptr);
    pbem->SetCheckedState(true, true, true);
    dynamic_cast<CDXUTEditBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemName))->SetText(L"Channel");
    game_->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"},
                               {3, L"Cid", L"cid@example.org"}};
    const int own[] = {kGermany, kUnitedKingdom, kFrance};
    for (int machine = 0; machine < 3; ++machine) {
        cCountry* country = game_->countries.ById(own[machine]);
        country->humanControlled = true;
        country->pbemPlayer = machine + 1;
    }
    ClickMenuControl(cScenarioSettingsMenu::kOk);
    ASSERT_EQ(Current<cScenarioSettingsMenu>(), nullptr) << "the settings took the game";

    int handOvers = 0;
    bool impulseEnded = false, placeholderFolder = false, boxShot = false, loadShot = false;
    sGameDate loaded = game_->info.date;
    while (handOvers < 10 && !(handOvers >= 6 && impulseEnded && placeholderFolder)) {
        SCOPED_TRACE(Format(L"hand-over %i at machine %i", handOvers + 1, here_));
        // This machine's turn, unless the game goes on to another player first (an event of his met in the
        // pass, or the impulse ended here and his turn comes first in the next).
        ASSERT_TRUE(FramesUntil(
            [&] {
                AnswerDialogs();
                return HandOverBox() || (PlayersTurn() && CurrentCountryId() == own[here_] &&
                                         (!gTopDialog || gTopDialog == FindOpenDialog(cDialogNowejTury::kLayoutId)));
            },
            std::chrono::seconds(900)))
            << "state " << game_->GetState();
        if (!HandOverBox()) {
            Frames(30);
            if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
            if (!loadShot && here_ == 2) {
                Capture("pbem3_cid_loads_his_turn.png");
                loadShot = true;
            }
            EndTurnUntilHandedOver();
        }
        ASSERT_NE(HandOverBox(), nullptr);
        ++handOvers;
        Frames(3);
        CheckSide();
        // The sender's box: his own country's name on the bar, whoever the game goes to.
        EXPECT_EQ(InfoPanel()->ControlText(cInfoPanel::kCountryName), game_->countries.ById(own[here_])->name);
        const int to = game_->pbemHandOver.addressee;
        ASSERT_GE(to, 1);
        ASSERT_LE(to, 3);
        EXPECT_NE(to, here_ + 1);
        const cCountry* current = game_->controller.GetCurrentCountry();
        const bool fromPass = current && current->specialFlags == 1;
        if (game_->info.date != loaded) {
            impulseEnded = true;
            if (!boxShot) {
                Capture("pbem3_box_after_impulse_end.png");
                boxShot = true;
            }
        }
        placeholderFolder = placeholderFolder || fromPass;
        EXPECT_EQ(sideFaults_, 0) << EncodeUtf8(firstSideFault_);
        ASSERT_NO_FATAL_FAILURE(LeaveByTheBox());
        AtMachine(to - 1);
        ASSERT_NO_FATAL_FAILURE(ToSettings(2));
        ClickMenuControl(cScenarioSettingsMenu::kOk);
        ASSERT_EQ(Current<cScenarioSettingsMenu>(), nullptr) << "the settings took the game";
        loaded = game_->info.date;
        if (fromPass) {
            EXPECT_EQ(game_->controller.viewingCountry, game_->countries.ById(own[here_]))
                << "the pass's folder shows the player it was sent to";
            const int registered = FindPbemGameId(L"Channel");
            EXPECT_TRUE(registered == 0 || registered == here_ + 1) << "player " << registered << " registered";
        }
    }
    // The last receiver's turn: what was kept for him comes with his load.
    ASSERT_NO_FATAL_FAILURE(PlayTo(own[here_]));
    EXPECT_GE(handOvers, 6);
    EXPECT_TRUE(impulseEnded);
    EXPECT_TRUE(placeholderFolder) << "no folder began in the placeholder's pass";
    EXPECT_EQ(sideFaults_, 0) << EncodeUtf8(firstSideFault_);
    for (int machine = 0; machine < 3; ++machine)
        for (int id : convoyResults_[machine])
            EXPECT_EQ(id, own[machine]) << "country " << id << "'s convoys at machine " << machine;
    EXPECT_FALSE(convoyResults_[1].empty()) << "Bob read the United Kingdom's convoys";
    EXPECT_FALSE(convoyResults_[2].empty()) << "Cid read France's convoys (Marseille to Algiers)";
}

// The computer's paratroops land on France's Lorraine iron in Germany's turn at Ann's machine: the box is Bob's,
// kept in the folder and shown when he loads it, never at Ann's.
TEST_F(PbemInWindow, AComputersParadropIsReadByTheHoldersPlayerAlone) {
    ASSERT_NO_FATAL_FAILURE(ToSettings(0));
    auto* settings = Current<cScenarioSettingsMenu>();
    ASSERT_NE(settings, nullptr);
    dynamic_cast<CDXUTCheckBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemGame))->SetCheckedState(true, true, true);
    dynamic_cast<CDXUTEditBox*>(settings->FindControlById(cScenarioSettingsMenu::kPbemName))->SetText(L"Channel");
    game_->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
    const int own[] = {kUnitedKingdom, kFrance};
    for (int machine = 0; machine < 2; ++machine) {
        cCountry* country = game_->countries.ById(own[machine]);
        country->humanControlled = true;
        country->pbemPlayer = machine + 1;
    }
    // Germany's paratroops stand ready in reach of Lorraine iron (37, 61), at war with France.
    cJednostkaLadowa* paratroops = nullptr;
    for (cJednostkaLadowa* unit : game_->units.landUnits)
        if (unit->owner == kGermany && unit->GetType() == kAirborne) paratroops = unit;
    ASSERT_NE(paratroops, nullptr);
    ASSERT_EQ(game_->map->GetHex(42, 60).unit, nullptr);
    if (game_->map->GetHex(paratroops->column, paratroops->row).unit == paratroops)
        game_->map->GetHex(paratroops->column, paratroops->row).unit = nullptr;
    paratroops->column = 42;
    paratroops->row = 60;
    game_->map->GetHex(42, 60).unit = paratroops;
    // A hex fortified beyond what Germany holds at all cost: its moves leave the paratroops there.
    game_->map->GetHex(42, 60).fortLevel = game_->countries.ById(kGermany)->aiData.fortLevelToHoldAtAllCost + 1;
    game_->relations.SetWar(kGermany, kFrance, true);
    game_->relations.SetWar(kFrance, kGermany, true);
    const std::wstring title = Format(gStringBase.LookupText("airborne_assault_title_unit%s"), L"Lorraine iron");
    ClickMenuControl(cScenarioSettingsMenu::kOk);
    ASSERT_EQ(Current<cScenarioSettingsMenu>(), nullptr) << "the settings took the game";

    ASSERT_NO_FATAL_FAILURE(PlayTo(kUnitedKingdom));
    EXPECT_EQ(game_->map->GetHex(37, 61).unit, paratroops) << "the paratroops landed";
    EXPECT_EQ(std::count(boxes_[0].begin(), boxes_[0].end(), title), 0) << "nothing of it at Ann's";
    ASSERT_EQ(game_->pbemHandOver.kept.size(), 1u);
    EXPECT_EQ(game_->pbemHandOver.kept[0].countryId, kFrance);
    EXPECT_EQ(game_->pbemHandOver.kept[0].caption, title);
    EndTurnUntilHandedOver();
    ASSERT_NO_FATAL_FAILURE(LeaveByTheBox());
    AtMachine(1);
    ASSERT_NO_FATAL_FAILURE(ToSettings(2));
    ClickMenuControl(cScenarioSettingsMenu::kOk);
    ASSERT_TRUE(FramesUntil(
        [&] {
            auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
            if (box && StaticText(*box, cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kTitleOffset) == title) return true;
            AnswerDialogs();
            return false;
        },
        std::chrono::seconds(600)));
    EXPECT_EQ(game_->controller.GetCurrentCountry(), game_->countries.ById(kFrance)) << "shown in Bob's turn";
    Frames(10);
    Capture("pbem_paradrop_at_bobs_load.png");
    ASSERT_NO_FATAL_FAILURE(PlayTo(kFrance));
    EXPECT_EQ(std::count(boxes_[1].begin(), boxes_[1].end(), title), 1) << "Bob read it once";
    EXPECT_EQ(sideFaults_, 0) << EncodeUtf8(firstSideFault_);
}
