// The human end of turn in a loaded game: the autosave opening the new log, the passing of the turn to the
// computer, to another human and to a play-by-e-mail player, the occupancy check and the status-line hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "countries/country.h"
#include "game/human_turn_end.h"
#include "game/map_input.h"
#include "game/pbem_registry.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "units/convoy.h"
#include "map/cities.h"
#include "units/assault_plan.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "game_fixture.h"

namespace {

// The scenario "Fix" (1 Arland, Allies, human; 2 Borvia, Axis; 3 the placeholder) loaded as a new game with
// the worker stopped, so that the test plays the main thread alone. Arland holds a supply city at (1, 1).
struct sTurnFixture {
    sGameFixtureFolder files;
    CapturedLog log;
    FatalAsException fatal;
    cLoadedGame game;
    cRecordingCamera camera;

    sTurnFixture() {
        UseSaveTexts();
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Fix"), false);
        game->StopAiThread();
        game->controller.camera = &camera;
        auto* city = new cCity;
        city->column = 1;
        city->row = 1;
        city->type = CITY_REGULAR_SUPPLY;
        city->SetName(L"Arlton");
        game->cities.push_back(city);
        game->ResetCitySupplyTables();
        game->Saves().clock = sLocalTime{2041, 3, 4, 5, 6};
    }
    ~sTurnFixture() { game->controller.camera = nullptr; }

    cCountry& country(int id) { return *game->countries.ById(id); }
    std::vector<std::wstring>& calls() { return dynamic_cast<cRecordingHost&>(game->Host()).calls; }
    bool Called(const std::wstring& call) { return std::find(calls().begin(), calls().end(), call) != calls().end(); }
    // The country's turn in the player's state, Borvia having moved when `borviaDone`.
    void PlayerTurn(int id, bool borviaDone = true) {
        for (auto& c : game->countries) c->finishedTurn = false;
        country(2).finishedTurn = borviaDone;
        game->SetCurrentCountry(&country(id));
        game->SetState(kGamePlayerTurn);
        calls().clear();
    }
    // Arland and Borvia as two play-by-e-mail players at two machines.
    void MakePbem(int arlandPlayer = 1, int borviaPlayer = 2) {
        game->info.pbem = true;
        game->info.pbemGameName = L"Channel";
        game->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
        country(1).pbemPlayer = arlandPlayer;
        country(2).pbemPlayer = borviaPlayer;
        country(2).humanControlled = true;
    }
    size_t SavedFiles(const std::string& folder) { return Snapshot(files.folder.Path(folder)).size(); }
};

}  // namespace

TEST(HumanTurnEnd, AComputerCountryNextGetsTheTurnAfterTheAutosave) {
    sTurnFixture fx;
    auto* idle = new cJednostkaLadowa;
    auto* moved = new cJednostkaLadowa;
    auto* foreign = new cJednostkaLadowa;
    const std::array<std::tuple<cJednostkaLadowa*, int, int, int>, 3> units = {
        {{idle, 1, 0, 4}, {moved, 1, 1, 1}, {foreign, 2, 4, 4}}};  // unit, owner, column, action points left
    int id = 0;
    for (auto [unit, owner, column, points] : units) {
        unit->id = ++id;
        unit->owner = owner;
        unit->column = column;
        unit->row = 0;
        unit->SetName(L"Unit " + std::to_wstring(id));
        unit->SetStartingActionPoints(4);
        unit->SetActionPoints(points);
        unit->turnsSinceParadrop = 2;
        fx.game->units.landUnits.push_back(unit);
        fx.game->map->GetHex(column, 0).unit = unit;
    }
    fx.PlayerTurn(1);
    // The player's last move, with a hex it took.
    fx.game->controller.moveUndo.Record(*moved);
    fx.game->controller.moveUndo.hexChanges.push_back({2, 0, 2});
    fx.game->EndHumanTurn();

    // The move cannot be undone in a later turn, over hexes the others may have taken since.
    EXPECT_EQ(fx.game->controller.moveUndo.unit, nullptr);
    EXPECT_TRUE(fx.game->controller.moveUndo.hexChanges.empty());
    EXPECT_FALSE(fx.game->controller.UndoLastMove(moved));

    // The log was started anew at the end of the turn: the autosave's lines open it.
    const auto lines = fx.log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), L"Saving PlayerDefinedPlaces.txt...");
    EXPECT_TRUE(fx.log.Contains(L"---- Game state = 9"));
    EXPECT_FALSE(fx.log.Contains(L"---- Game state = 3")) << "set before the log began again";
    EXPECT_EQ(fx.SavedFiles("data/save/autosave"), 26u);

    EXPECT_EQ(fx.game->GetState(), kGameComputerTurn);
    EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(3));
    EXPECT_EQ(fx.game->controller.viewingCountry, &fx.country(1));
    EXPECT_TRUE(fx.country(1).finishedTurn);
    EXPECT_EQ(fx.country(1).GetViewPosition(), (std::array<float, 3>{10.0f, 20.0f, 1.5f}));
    EXPECT_EQ(fx.calls().back(), L"computer turn");
    // A unit of the player's that did not act is one turn further from its last drop; one that acted starts
    // again; another country's unit is left alone.
    EXPECT_EQ(idle->turnsSinceParadrop, 3);
    EXPECT_EQ(moved->turnsSinceParadrop, 0);
    EXPECT_EQ(foreign->turnsSinceParadrop, 2);
}

// The box opens last, after the interface has passed to the computer (which closes every dialog open
// before), so that it stays until the player closes it.
TEST(HumanTurnEnd, AFailedAutosaveIsToldInABoxOnceTheTurnHasPassed) {
    sTurnFixture fx;
    fx.files.folder.Put("data/save/autosave", "a file where the autosave goes");
    fx.PlayerTurn(1);
    fx.game->EndHumanTurn();
    EXPECT_EQ(fx.calls().back(), L"text dialog: save_game | not saved as <autosave> because <write failed "
                                 L"<data\\save\\autosave> <" + DecodeUtf8(std::strerror(ENOTDIR)) + L">>");
    EXPECT_EQ(fx.calls().end()[-2], L"computer turn");
    EXPECT_EQ(fx.game->GetState(), kGameComputerTurn);
    EXPECT_EQ(fx.files.folder.Read("data/save/autosave"), "a file where the autosave goes");
}

// Another human at this machine: the new-turn notice, and the view that country left, or its capital.
TEST(HumanTurnEnd, AnotherHumanNextGetsItsViewAndTheNotice) {
    const struct {
        std::array<float, 3> stored;
        std::wstring camera;
        eGameState state;
    } cases[] = {
        {{3.0f, 4.0f, 0.5f}, L"drag 3.0 4.0 0.5 1", kGamePlayerTurn},
        // Never stored: centred on the capital, scrolling there.
        {{0.0f, 0.0f, -1.0f}, L"center 1 1", kGameCameraScrolling},
    };
    for (const auto& c : cases) {
        sTurnFixture fx;
        fx.country(2).humanControlled = true;
        fx.country(1).SetViewPosition(c.stored[0], c.stored[1], c.stored[2]);
        fx.PlayerTurn(2, false);
        // An order half given when the turn ends: its prompt and plan are not the next player's, nor the
        // dialog left hidden for a pick on the map, which would keep the next player's keys.
        fx.game->controller.mode = kModeMove;
        fx.game->controller.SetAssaultPlan(cAssaultPlan{});
        auto& host = dynamic_cast<cRecordingHost&>(fx.game->Host());
        host.dialogOpen = host.dialogHidden = true;
        fx.game->EndHumanTurn();
        EXPECT_FALSE(host.dialogOpen);
        const auto closed = std::find(fx.calls().begin(), fx.calls().end(), L"close dialogs");
        EXPECT_LT(closed, std::find(fx.calls().begin(), fx.calls().end(), L"human turn")) << "closed before the hand-over";
        EXPECT_EQ(fx.game->controller.mode, kModeNone);
        EXPECT_EQ(fx.game->controller.assaultPlan, nullptr);
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(1));
        EXPECT_EQ(fx.game->GetState(), c.state);
        EXPECT_EQ(fx.camera.calls, std::vector<std::wstring>{c.camera});
        EXPECT_TRUE(fx.Called(L"human turn"));
        EXPECT_EQ(fx.calls().back(), L"new turn notice 1");
        EXPECT_EQ(fx.SavedFiles("data/save/autosave"), 26u);
    }
}

TEST(HumanTurnEnd, APlayByEmailGameIsHandedToTheNextPlayer) {
    sTurnFixture fx;
    fx.MakePbem();
    fx.PlayerTurn(2, false);
    fx.game->EndHumanTurn();
    EXPECT_EQ(fx.calls().back(),
              L"hand-over box: pbem_turn_end_title | game <Channel> next <Ann> mail <ann@example.org> country <Arland>");
    EXPECT_EQ(fx.game->GetState(), kGameEndOfImpulse);
    EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(2)) << "nobody moves on at this machine";
    EXPECT_FALSE(fx.Called(L"new turn notice 1"));
    EXPECT_EQ(fx.SavedFiles("data/pbem/Channel"), 26u);
    EXPECT_EQ(fx.SavedFiles("data/save/autosave"), 26u);
    EXPECT_TRUE(fx.log.Contains(L"Saving PBEM game in data\\pbem\\Channel"));
    // The registry remembers that this machine plays Borvia's player in this game.
    EXPECT_EQ(fx.files.folder.Read("data/pbem/repo.dat").size(), sPbemRepoRecord::kBytes);
    EXPECT_EQ(GetPbemGameId(L"Channel", fx.game->controller, fx.game->countries), 2);
}

TEST(HumanTurnEnd, PlayByEmailCasesThatDoNotHandOver) {
    // The same player plays both: the turn passes at this machine.
    {
        sTurnFixture fx;
        fx.MakePbem(1, 1);
        fx.PlayerTurn(2, false);
        fx.game->EndHumanTurn();
        EXPECT_EQ(fx.calls().back(), L"new turn notice 1");
        EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("data/pbem")));
    }
    // The placeholder's pass ends mid-impulse at Bob's machine, Borvia's turn next: Bob plays it here, as he
    // would have at his own turn's end; at Ann's machine the game goes to Bob.
    for (const int here : {2, 1}) {
        SCOPED_TRACE(here == 2 ? "at Bob's machine" : "at Ann's machine");
        sTurnFixture fx;
        fx.MakePbem();
        cCountry& closer = fx.country(3);
        closer.specialFlags = 1;
        closer.humanControlled = true;
        ASSERT_FALSE(fx.game->HandEventToItsPlayer(fx.country(here), -1, {})) << "the machine's player is named";
        ASSERT_EQ(fx.game->PbemPlayerHere(), here);
        fx.PlayerTurn(3, false);
        fx.country(1).finishedTurn = true;
        fx.game->EndHumanTurn();
        const bool handedOn = std::filesystem::exists(fx.files.folder.Path("data/pbem/Channel"));
        EXPECT_EQ(handedOn, here == 1);
        if (here == 2) EXPECT_EQ(fx.calls().back(), L"new turn notice 2");
    }
    // The next human is a special country: the worker checks its events.
    {
        sTurnFixture fx;
        fx.MakePbem();
        fx.country(1).specialFlags = 1;
        fx.PlayerTurn(2, false);
        fx.game->EndHumanTurn();
        EXPECT_TRUE(fx.game->EventCheckRequested());
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(1));
        EXPECT_FALSE(fx.Called(L"new turn notice 1"));
        EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("data/pbem")));
    }
}

// The last human turn of an e-mail impulse is followed by the placeholder's (a human's in such a game): its
// events, then the worker ends the impulse at this machine, and only then is the game handed to the player of
// the next impulse's first human: the folder holds his turn with the date moved on. The same player's next
// turn is played here.
TEST(HumanTurnEnd, AnEmailGameGoesToTheNextImpulsesPlayerOnceTheImpulseHasEnded) {
    for (const int borviaPlayer : {2, 1}) {
        SCOPED_TRACE(borviaPlayer == 2 ? "Borvia at Bob's machine" : "both countries Ann's");
        sTurnFixture fx;
        fx.MakePbem(1, borviaPlayer);
        // Each side keeps a city worth holding, so that the impulse's end makes neither surrender.
        auto* city = new cCity;
        city->column = 4;
        city->row = 1;
        city->type = CITY_REGULAR_SUPPLY;
        city->SetName(L"Borvton");
        fx.game->cities.push_back(city);
        for (cCity* each : fx.game->cities) each->victoryPoints = 1;
        fx.game->ResetCitySupplyTables();
        cCountry& closer = fx.country(3);
        closer.specialFlags = 1;
        closer.humanControlled = true;
        const sGameDate date = fx.game->info.date;
        const int turn = fx.game->info.turn;

        // Arland ends the impulse's last real turn: the placeholder's events come next, at this machine.
        fx.PlayerTurn(1);
        fx.game->EndHumanTurn();
        EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("data/pbem/Channel")));
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &closer);
        ASSERT_TRUE(fx.game->TakeEventCheckRequest());
        fx.game->CheckEvents();
        fx.game->PassOnEventsChecked();
        ASSERT_TRUE(fx.game->TakePassTurnEnd()) << "the pass ends the placeholder's turn";
        EXPECT_FALSE(fx.game->TakePassTurnEnd()) << "once";
        // Its end leaves the impulse's end to the worker: nobody is left to move in this impulse.
        fx.calls().clear();
        fx.game->EndHumanTurn();
        EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("data/pbem/Channel")));
        EXPECT_EQ(fx.game->GetState(), kGameComputerTurn);
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &closer);
        EXPECT_EQ(fx.calls().back(), L"computer turn");
        // A second pass's end met while the worker ends the impulse ends no turn: the worker plays it.
        gEndTurnRequested = true;
        EXPECT_FALSE(fx.game->TakePassTurnEnd());

        // The worker's part: the placeholder's turn closes the impulse, then the hand-over.
        EXPECT_EQ(fx.game->FinishCurrentTurn(), nullptr);
        fx.game->CloseImpulse();
        ASSERT_FALSE(fx.game->gameOver.load());
        gEndTurnRequested = true;
        EXPECT_FALSE(fx.game->TakePassTurnEnd()) << "nor that of the next impulse's first country";
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(2));
        fx.calls().clear();
        fx.game->HandOverToCurrentCountry();
        if (borviaPlayer == 1) {
            EXPECT_TRUE(fx.Called(L"new turn notice 2"));
            EXPECT_EQ(fx.game->GetState(), kGamePlayerTurn);
            EXPECT_FALSE(fx.game->PbemTurnHandedOn());
            EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("data/pbem/Channel")));
            continue;
        }
        EXPECT_EQ(fx.calls().back(),
                  L"hand-over box: pbem_turn_end_title | game <Channel> next <Bob> mail <bob@example.org> country <Borvia>");
        EXPECT_FALSE(fx.Called(L"new turn notice 2"));
        EXPECT_EQ(fx.game->GetState(), kGameEndOfImpulse) << "nobody moves on here";
        EXPECT_TRUE(fx.game->PbemTurnHandedOn());
        EXPECT_EQ(GetPbemGameId(L"Channel", fx.game->controller, fx.game->countries), 1) << "Ann plays here";
        for (const auto& [id, fields] : CountryRows(fx.files.folder.Read("data/pbem/Channel/countries.csv")))
            EXPECT_EQ(fields[12], "0") << "country " << id << " has not moved in the new impulse";

        // Bob loads it: Borvia's turn, a date later.
        fx.game.Load(MakeFolderPattern(eGameFolder::kPbem, L"Channel"), true);
        fx.game->StopAiThread();
        fx.game->StartGame();
        sGameDate next = date;
        next.Advance(fx.game->constants);
        EXPECT_EQ(fx.game->info.date, next);
        EXPECT_EQ(fx.game->info.turn, turn + 1);
        EXPECT_EQ(fx.game->controller.GetCurrentCountry(), &fx.country(2));
        EXPECT_EQ(fx.game->GetState(), kGameCameraScrolling) << "to Borvia's capital, in Bob's turn";
        EXPECT_EQ(fx.game->PbemPlayerHere(), 2);
    }
}

// The impulse ends at Ann's machine: her own convoy results and boxes are shown there, Bob's go with the folder
// (which begins in the placeholder's pass) and are shown at his load, where the side shown is his.
TEST(HumanTurnEnd, EachEmailPlayerReadsHisOwnBoxesAtHisOwnMachine) {
    sTurnFixture fx;
    fx.MakePbem();
    cCountry& closer = fx.country(3);
    closer.specialFlags = 1;
    closer.humanControlled = true;
    fx.PlayerTurn(1);
    fx.game->EndHumanTurn();
    ASSERT_EQ(fx.game->PbemPlayerHere(), 1);
    ASSERT_EQ(fx.game->controller.GetCurrentCountry(), &closer);
    const auto convoy = [](const wchar_t* details) {
        sConvoyResult r;
        r.from = L"Arlton";
        r.to = L"Port; B";
        r.cargo = L"supply";
        r.stpNeeded = 3;
        r.stpUsed = 2;
        r.stpLost = 1;
        r.status = L"raided";
        r.details = details;
        return r;
    };
    const std::wstring borvias = L"Łódź convoy\nsank;\\ all of it\ngone";
    *fx.game->convoyTable->ResultsOf(1) = {convoy(L"Arland's")};
    *fx.game->convoyTable->ResultsOf(2) = {convoy(L"Borvia's\nlast; \\ convoy")};
    fx.calls().clear();
    fx.game->ShowConvoyResults();
    fx.game->TellPlayerOf(fx.country(2), L"Doctrine", borvias);
    fx.game->TellPlayerOf(fx.country(1), L"Doctrine", L"Arland's doctrine");
    fx.game->TellPlayersOf({&fx.country(1), &fx.country(2), &fx.country(2)}, L"Raiders", L"both");
    EXPECT_EQ(fx.calls(), (std::vector<std::wstring>{L"convoy results 1", L"message box: Doctrine | Arland's doctrine",
                                                     L"message box: Raiders | both"}));
    ASSERT_EQ(fx.game->pbemHandOver.kept.size(), 3u) << "Bob's convoys, doctrine and raiders";

    // The folder goes to Bob, whose machine has no registry yet.
    fx.game->HandOverPbemTurn(1, fx.country(2));
    const std::wstring record = DecodeUtf16le(fx.files.folder.Read("data/pbem/Channel/pbem_hand_over.csv"));
    EXPECT_NE(record.find(L"\nTo;2;"), std::wstring::npos) << record;
    EXPECT_EQ(record.find(L"Arland's"), std::wstring::npos) << "nothing of Ann's is kept";
    std::filesystem::remove(fx.files.folder.Path("data/pbem/repo.dat"));
    fx.game.Load(MakeFolderPattern(eGameFolder::kPbem, L"Channel"), true);
    fx.game->StopAiThread();
    fx.calls().clear();
    fx.game->StartGame();
    EXPECT_EQ(fx.game->PbemPlayerHere(), 2);
    EXPECT_EQ(fx.game->controller.viewingCountry, &fx.country(2)) << "Bob's side from the first frame";
    // The folder begins in the placeholder's pass: the computer's turns, whose screens close every dialog, may
    // come before his; his boxes wait for his turn, and the table keeps what this machine's impulses left.
    EXPECT_FALSE(fx.Called(L"convoy results 2"));
    EXPECT_EQ(fx.game->pbemHandOver.kept.size(), 3u) << "all three wait for his turn";
    *fx.game->convoyTable->ResultsOf(2) = {convoy(L"this machine's")};
    fx.game->SetCurrentCountry(&fx.country(2));
    fx.calls().clear();
    fx.game->HandOverToCurrentCountry();
    EXPECT_TRUE(fx.Called(L"convoy results 2"));
    EXPECT_FALSE(fx.Called(L"convoy results 1"));
    EXPECT_TRUE(fx.Called(L"message box: Doctrine | " + borvias));
    EXPECT_TRUE(fx.Called(L"message box: Raiders | both"));
    EXPECT_FALSE(fx.Called(L"message box: Doctrine | Arland's doctrine"));
    const auto notice = std::find(fx.calls().begin(), fx.calls().end(), L"new turn notice 2");
    ASSERT_NE(notice, fx.calls().end());
    EXPECT_LT(std::find(fx.calls().begin(), fx.calls().end(), L"convoy results 2"), notice)
        << "his boxes before his turn's notice";
    ASSERT_EQ(fx.game->convoyTable->ResultsOf(2)->size(), 1u);
    EXPECT_EQ(fx.game->convoyTable->ResultsOf(2)->front().details, L"this machine's");
    EXPECT_TRUE(fx.game->pbemHandOver.kept.empty());

    // A folder of an older program, without the record, loads and keeps nothing.
    const std::string folder = "data/pbem/Channel/";
    std::filesystem::remove(fx.files.folder.Path(folder + "pbem_hand_over.csv"));
    std::string manifest = fx.files.folder.Read(folder + "manifest.txt");
    manifest.erase(manifest.find("pbem_hand_over.csv"), manifest.find('\n', manifest.find("pbem_hand_over.csv")) + 1 -
                                                          manifest.find("pbem_hand_over.csv"));
    fx.files.folder.Put(folder + "manifest.txt", manifest);
    fx.game.Load(MakeFolderPattern(eGameFolder::kPbem, L"Channel"), true);
    EXPECT_EQ(fx.game->pbemHandOver.addressee, 0);
    EXPECT_TRUE(fx.game->pbemHandOver.kept.empty());
}

// Whose box each is, at Ann's machine: one country's box goes to its player alone, shown here or kept for his
// load; news is read here and by every player it concerns, at his own machine. At one screen all is shown once.
TEST(HumanTurnEnd, EachBoxReachesItsReadersAndNoOtherPlayer) {
    enum eKind { kOwnBox, kNews };
    const struct {
        const char* what;
        bool pbem;
        eKind kind;
        std::vector<int> countries;
        int shownHere;
        std::vector<int> keptFor;
    } cases[] = {
        {"Ann's own box", true, kOwnBox, {1}, 1, {}},
        {"Bob's own box", true, kOwnBox, {2}, 0, {2}},
        {"news of nobody's country", true, kNews, {}, 1, {}},
        {"news of the placeholder", true, kNews, {3}, 1, {}},
        {"news of Ann's country", true, kNews, {1}, 1, {}},
        {"news of Bob's country", true, kNews, {2}, 1, {2}},
        {"news of both, Bob's twice", true, kNews, {1, 2, 2}, 1, {2}},
        {"one screen: Borvia's own box", false, kOwnBox, {2}, 1, {}},
        {"one screen: news of both", false, kNews, {1, 2}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sTurnFixture fx;
        fx.MakePbem();
        fx.game->info.pbem = c.pbem;
        fx.country(3).specialFlags = 1;
        fx.PlayerTurn(1);
        fx.game->EndHumanTurn();  // Ann plays here; the computer's pass follows
        ASSERT_EQ(fx.game->PbemPlayerHere(), c.pbem ? 1 : 0);
        fx.calls().clear();
        std::vector<const cCountry*> countries;
        for (int id : c.countries) countries.push_back(&fx.country(id));
        if (c.kind == kOwnBox) fx.game->TellPlayerOf(*countries.front(), L"Box", L"what happened");
        else fx.game->TellNews(countries, L"Box", L"what happened");
        EXPECT_EQ(std::count(fx.calls().begin(), fx.calls().end(), L"message box: Box | what happened"), c.shownHere);
        EXPECT_EQ(fx.calls().size(), static_cast<size_t>(c.shownHere)) << "nothing else shown";
        std::vector<int> keptFor;
        for (const sKeptBox& box : fx.game->pbemHandOver.kept) {
            keptFor.push_back(box.countryId);
            EXPECT_EQ(box.text, L"what happened");
        }
        EXPECT_EQ(keptFor, c.keptFor);
    }
}

// The side a started game shows: by e-mail this machine's player's (the registry's, else the one the folder
// was sent to), whoever moves; at one screen the human whose turn it is or was last.
TEST(HumanTurnEnd, AStartedGameShowsThisMachinesPlayersSide) {
    const struct {
        const char* what;
        bool pbem;
        int registered, addressee;
        bool arlandDone, borviaDone;
        int shown;
    } cases[] = {
        {"mail: the registry's Bob", true, 2, 1, false, false, 2},
        {"mail: the registry's Ann", true, 1, 2, false, false, 1},
        {"mail: no registry, sent to Bob", true, 0, 2, false, false, 2},
        {"one screen: Arland moved last", false, 0, 0, true, false, 1},
        {"one screen: Borvia moved last", false, 0, 0, false, true, 2},
        {"one screen: none yet, Arland last of the impulse before", false, 0, 0, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sTurnFixture fx;
        fx.MakePbem();
        fx.game->info.pbem = c.pbem;
        fx.game->startMode = kStartSavedGame;
        fx.game->pbemHandOver.addressee = c.addressee;
        if (c.registered > 0) StorePbemGameId(c.registered, L"Channel");
        // The computer's country 3 moves.
        fx.country(1).finishedTurn = c.arlandDone;
        fx.country(2).finishedTurn = c.borviaDone;
        fx.game->SetCurrentCountry(&fx.country(3));
        fx.game->StartGame();
        EXPECT_EQ(fx.game->GetState(), kGameComputerTurn);
        EXPECT_EQ(fx.game->controller.viewingCountry, &fx.country(c.shown));
    }
}

TEST(HumanTurnEnd, AHandOverThatCannotBeSavedSaysSo) {
    const struct {
        const wchar_t* gameName;
        bool blockFolder;
        bool currentSpecial;
        bool registered;
    } cases[] = {
        {L"../escape", false, false, false},  // no folder name: neither registered nor saved
        {L"", false, false, false},
        {L"Channel", true, false, true},       // data/pbem/Channel is a file: registered, not saved
        {L"Channel", false, true, false},      // a special current country registers nothing
    };
    for (const auto& c : cases) {
        sTurnFixture fx;
        fx.MakePbem();
        fx.game->info.pbemGameName = c.gameName;
        fx.country(2).specialFlags = c.currentSpecial ? 1 : 0;
        if (c.blockFolder) fx.files.folder.Put("data/pbem/Channel", "a file");
        fx.PlayerTurn(2, false);
        fx.game->EndHumanTurn();
        EXPECT_EQ(fx.game->GetState(), kGameEndOfImpulse);
        EXPECT_EQ(std::filesystem::exists(fx.files.folder.Path("data/pbem/repo.dat")), c.registered) << c.gameName;
        if (c.currentSpecial) {
            EXPECT_EQ(fx.SavedFiles("data/pbem/Channel"), 26u);
            continue;
        }
        // The cause, and the save to play the turn again from: the autosave this turn's end made.
        const std::wstring cause = c.blockFolder ? L"write failed <data\\pbem\\Channel> <" + DecodeUtf8(std::strerror(ENOTDIR)) + L">"
                                                 : L"name refused <data\\pbem\\" + std::wstring(c.gameName) + L">";
        const std::wstring told = L"hand-over box: pbem_turn_end_title | pbem not saved <" + std::wstring(c.gameName) +
                                  L"> because <" + cause + L"> then <last <autosave> turn " +
                                  std::to_wstring(fx.game->info.turn) + L" at <";
        EXPECT_EQ(fx.calls().back().rfind(told, 0), 0u) << EncodeUtf8(fx.calls().back());
        EXPECT_FALSE(std::filesystem::exists(fx.files.folder.Path("escape")));
        for (const std::string& entry : EntriesOf(fx.files.folder.Path("data")))
            EXPECT_TRUE(entry == "pbem" || entry == "save" || entry == "scenarios") << entry << " written beside them";
    }
}

// The end of the turn (key, button or question) and the menu a save is made from meet the player's unit still
// walking: it arrives first, so that no hex is left without the unit that stands on it and the saves go on.
TEST(HumanTurnEnd, AUnitStillWalkingArrivesBeforeTheTurnEndsOrTheGameIsSaved) {
    for (const bool endTurn : {true, false}) {
        SCOPED_TRACE(endTurn ? "the end of the turn" : "the menu, then a save");
        sTurnFixture fx;
        auto* walker = new cJednostkaLadowa;
        walker->id = 1;
        walker->owner = 1;
        walker->column = 0;
        walker->row = 2;
        walker->SetName(L"Walking Rifles");
        walker->SetStartingActionPoints(4);
        walker->SetActionPoints(4);
        fx.game->units.landUnits.push_back(walker);
        fx.game->map->GetHex(0, 2).unit = walker;
        fx.PlayerTurn(1);
        fx.game->ClickHex(0, 2);
        ASSERT_NE(fx.game->map->GetHex(2, 2).highlightBits & 0x1fffc, 0) << "the target is marked";
        fx.game->ClickHex(2, 2);
        ASSERT_EQ(fx.game->GetState(), kGamePlayerUnitMoving);
        ASSERT_EQ(fx.game->map->GetHex(0, 2).unit, nullptr) << "on its way";

        if (endTurn) {
            fx.game->EndHumanTurn();
            EXPECT_EQ(fx.game->GetState(), kGameComputerTurn);
            EXPECT_EQ(fx.SavedFiles("data/save/autosave"), 26u) << "the autosave is written";
        } else {
            // The menu holds the walk, and the save finishes it first.
            fx.game->EnterMenuState();
            EXPECT_EQ(fx.game->GetState(), kGamePaused);
            EXPECT_TRUE(fx.game->controller.unitMove.Running());
            EXPECT_TRUE(fx.game->Saves().Save(L"On the way", false).Saved());
            fx.game->ResumePlay();
            EXPECT_EQ(fx.game->GetState(), kGamePlayerTurn) << "nothing left to walk";
        }
        EXPECT_FALSE(fx.game->controller.unitMove.Running());
        EXPECT_EQ(walker->column, 2);
        EXPECT_EQ(walker->row, 2);
        EXPECT_EQ(fx.game->map->GetHex(2, 2).unit, walker);
        EXPECT_FALSE(fx.log.Contains(L"which does not hold it"));
    }
}

TEST(HumanTurnEnd, AUnitOffItsHexShowsOneWarningEachEndOfTurn) {
    LoadEnglishTexts();
    sTurnFixture fx;
    auto* sailor = new cJednostkaLadowa;
    sailor->id = 1;
    sailor->owner = 1;
    sailor->column = 2;
    sailor->row = 3;
    sailor->SetName(L"Lost Rifles");
    fx.game->units.landUnits.push_back(sailor);
    fx.game->map->GetHex(2, 3).terrain = TERRAIN_WATER;
    fx.game->map->GetHex(2, 3).unit = sailor;
    auto* stray = new cJednostkaLadowa;
    stray->id = 2;
    stray->owner = 2;
    stray->column = 4;
    stray->row = 0;
    stray->SetName(L"Stray Corps");
    fx.game->units.landUnits.push_back(stray);
    fx.game->map->GetHex(5, 2).unit = stray;  // its own fields say (4, 0)

    for (int turn = 0; turn < 2; ++turn) {
        fx.PlayerTurn(1);
        fx.game->EndHumanTurn();
        std::vector<std::wstring> boxes;
        for (const auto& call : fx.calls())
            if (call.rfind(L"message box: Map check | ", 0) == 0) boxes.push_back(call.substr(25));
        EXPECT_EQ(boxes, (std::vector<std::wstring>{
                             L"The hex (5, 2) holds Stray Corps of Borvia, whose own position is (4, 0).",
                             L"The sea hex (2, 3) holds a land unit."}));
    }
    fx.game->map->GetHex(5, 2).unit = nullptr;
}

TEST(HumanTurnEnd, TheStatusLineNamesTheCommandMode) {
    const std::vector<std::pair<int, const char*>> cases = {
        {-1, "statusbar_hint_no_action"},
        {0, "statusbar_hint_no_action"},
        {1, "statusbar_hint_deploy_land_air_destination_hex"},
        {2, "statusbar_hint_deploy_land_air_destination_hex"},
        {3, "statusbar_hint_deploy_naval_destination_port"},
        {4, "statusbar_hint_move_destination_hex"},
        {5, "statusbar_hint_strategic_move_destination_hex"},
        {6, "statusbar_hint_paradrop_target_hex"},
        {7, "statusbar_hint_planning_attack"},
        {8, "statusbar_hint_bombardment_target_hex"},
        {9, "statusbar_hint_air_fight_target_hex"},
        {10, "statusbar_hint_nuclear_bombardment_target_hex"},
        {11, "statusbar_hint_recon_hex"},
        {12, "statusbar_hint_rebase_destination_hex"},
        {13, "statusbar_hint_fleet_move_destination_hex"},
        {14, "statusbar_hint_convoy_source_port"},
        {15, "statusbar_hint_convoy_destination_port"},
        {16, "statusbar_hint_invasion_target_port"},
        {17, "statusbar_hint_shore_bombardment_hex"},
        {18, "statusbar_hint_recon_from_sea_hex"},
        {19, "statusbar_hint_no_action"},
    };
    sCodeGame game;
    for (const auto& [mode, key] : cases) {
        EXPECT_STREQ(StatusBarHintKey(mode), key) << mode;
        game.host->calls.clear();
        game->PostStatusBarHint(mode);
        EXPECT_EQ(game.host->calls, std::vector<std::wstring>{L"info message: " + std::wstring(gStringBase.LookupText(key))});
    }
}

// A carrier's strike waits for its target in the bombers' mode: the line names the carrier's planes, while a
// bomber's own strike keeps the bombers' prompt.
TEST(HumanTurnEnd, TheStatusLineNamesACarriersStrike) {
    class cCarrierHost : public cRecordingHost {
    public:
        cUnit* FleetsDialogShip() override { return ship; }
        cUnit* ship = nullptr;
    };
    auto recorder = std::make_unique<cCarrierHost>();
    cCarrierHost* host = recorder.get();
    sCodeGame game(std::move(recorder));
    cJednostkaMorska* carrier = game.AddShip(1, kAircraftCarrier, 5, 1);
    for (cUnit* picking : {static_cast<cUnit*>(carrier), static_cast<cUnit*>(nullptr)}) {
        host->ship = picking;
        host->calls.clear();
        game->PostStatusBarHint(kModeAirBombardment);
        const char* key = picking ? "statusbar_hint_carrier_strike_target_hex" : "statusbar_hint_bombardment_target_hex";
        EXPECT_EQ(host->calls, std::vector<std::wstring>{L"info message: " + std::wstring(gStringBase.LookupText(key))});
    }
}

// The game frame move refreshes the hint while the player can act, and not in the computer's turn.
TEST(HumanTurnEnd, TheFrameMoveShowsTheHintOfThePlayersMode) {
    sCodeGame game;
    game->controller.mode = kModeMove;
    const std::wstring hint = L"info message: " + std::wstring(gStringBase.LookupText("statusbar_hint_move_destination_hex"));
    for (eGameState state : {kGamePlayerTurn, kGameComputerTurn}) {
        game->SetState(state);
        game.host->calls.clear();
        game->FrameMove(1.0, 0.0f);
        const auto& calls = game.host->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), hint), state == kGamePlayerTurn ? 1 : 0) << state;
    }
}

// Every key the saves and the end of turn look up reads in English, and each formatted one takes its values.
TEST(HumanTurnEnd, EveryKeyHasAnEnglishText) {
    std::vector<sStringRecord> records;
    std::string error;
    ASSERT_TRUE(ParseStringSource(ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt"), records, error)) << error;
    std::map<std::string, std::wstring> english;
    for (const auto& record : records) english[record.key] = record.text;
    std::vector<std::string> plain = {"autosave", "save_game", "pbem_turn_end_title",
                                      "error:_end_of_turn_from_main_thread._no_dummy_country?"};
    for (int mode = 0; mode <= 18; ++mode) plain.push_back(StatusBarHintKey(mode));
    for (const std::string& key : plain) {
        ASSERT_TRUE(english.contains(key)) << key;
        EXPECT_EQ(english[key].find(L'%'), std::wstring::npos) << key;
    }
    EXPECT_EQ(english["autosave"], L"autosave") << "it names the autosave's folder";
    // (The failures' texts take the cause too: the save failure tests check them.)
    for (const char* key : {"save_game_successfull", "save_game_name_refused"}) {
        ASSERT_TRUE(english.contains(key)) << key;
        EXPECT_NE(Format(english[key], L"Game\u00A7"), english[key]) << key;
        EXPECT_NE(Format(english[key], L"Game\u00A7").find(L"Game\u00A7"), std::wstring::npos) << key;
    }
    const std::wstring handOver = Format(english["pbem_turn_end_message"], L"G1", L"P2", L"E3", L"C4");
    for (const wchar_t* value : {L"G1", L"P2", L"E3", L"C4"}) EXPECT_NE(handOver.find(value), std::wstring::npos) << value;
}
