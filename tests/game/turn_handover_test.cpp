// Passing the turn on: the worker's steps between turns, the end of an impulse, the hand-overs to the
// human, the camera's centring on the capital and the event-check request.
#include <gtest/gtest.h>

#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game_fixture.h"
#include "kit/format.h"
#include "map/cities.h"

namespace {

// Adds a city of the type on the hex with the production.
cCity* AddCity(cGame& game, int column, int row, int type, float production) {
    auto* city = new cCity;
    city->column = column;
    city->row = row;
    city->type = type;
    city->productionPoints = production;
    game.cities.push_back(city);
    return city;
}

// The game states the log shows, in order.
std::vector<int> StatesLogged(const CapturedLog& log) {
    std::vector<int> states;
    for (const auto& line : log.Lines())
        if (line.rfind(L"---- Game state = ", 0) == 0) states.push_back(std::stoi(line.substr(18)));
    return states;
}

// The last call of the turn's change: a game built in code has no folder to autosave into, and the box that
// says so opens after the turn has passed on.
std::wstring LastTurnCall(const std::vector<std::wstring>& calls) {
    const std::wstring box = L"text dialog: " + std::wstring(gStringBase.LookupText("save_game")) + L" |";
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (!call->starts_with(box)) return *call;
    return {};
}

}  // namespace

TEST(TurnHandOver, FindMainCityPrefersSupplyCitiesThenTheLargest) {
    // Country 1 controls columns 0-2, country 2 columns 3-5.
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, float>> cities;  // column, type, production
        int expected;                                     // index in the list, -1 for none
    };
    const Case cases[] = {
        {"no city", {}, -1},
        {"only another country's cities", {{4, CITY_REGULAR_SUPPLY, 9}}, -1},
        {"a supply city before a larger plain one", {{0, CITY_REGULAR, 50}, {1, CITY_PORT_SUPPLY, 2}}, 1},
        {"the largest supply city", {{0, CITY_REGULAR_SUPPLY, 3}, {1, CITY_PORT_SUPPLY, 8}, {2, CITY_REGULAR_SUPPLY, 5}}, 1},
        {"equal values: the first in the list", {{0, CITY_PORT, 4}, {1, CITY_REGULAR, 4}}, 0},
        {"resources never count", {{0, CITY_RESOURCES, 99}}, -1},
        {"no supply city: the largest other", {{0, CITY_RESOURCES, 99}, {1, CITY_REGULAR, 1}, {2, CITY_PORT, 2}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sCodeGame game;
        for (auto [column, type, production] : c.cities) AddCity(*game, column, 1, type, production);
        cCity* found = game->countries.ById(1)->FindMainCity(game->cities, *game->map);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : game->cities[c.expected]);
    }
}

TEST(TurnHandOver, VisibilityFollowsTheFogOfWar) {
    sCodeGame game;
    auto* own = game.AddLand(1, 0, 0, 1);
    auto* nearEnemy = game.AddLand(2, 1, 0, 2);
    auto* farEnemy = game.AddLand(2, 5, 3, 3);
    auto* discovered = game.AddLand(2, 5, 0, 4);
    farEnemy->spottedLevel = 5;
    game->countries.ById(1)->discoveredUnits = {discovered};
    const int saved = gFogOfWar;
    gFogOfWar = 1;
    CapturedLog log;
    game->RecalculateVisibility(game->countries.ById(1));
    EXPECT_EQ(own->spottedLevel, 6);
    EXPECT_EQ(nearEnemy->spottedLevel, 6);
    EXPECT_EQ(farEnemy->spottedLevel, 0);
    EXPECT_EQ(discovered->spottedLevel, 3);
    EXPECT_TRUE(log.Contains(L"Recalculating units visibility"));
    gFogOfWar = 0;
    game->RecalculateVisibility(game->countries.ById(1));
    for (auto* unit : {own, nearEnemy, farEnemy, discovered}) EXPECT_EQ(unit->spottedLevel, 6);
    gFogOfWar = saved;
}

TEST(TurnHandOver, CenterOnCapitalScrollsUnlessTheComputerPlays) {
    sCodeGame game;
    cRecordingCamera camera;
    game->controller.camera = &camera;
    game->SetCurrentCountry(game->countries.ById(1));
    game->SetState(kGamePlayerTurn);
    game->CenterOnCapital(true);
    EXPECT_TRUE(camera.calls.empty()) << "no main city: nothing";
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);

    AddCity(*game, 2, 3, CITY_REGULAR_SUPPLY, 5);
    game->CenterOnCapital(false);
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    game->CenterOnCapital(true);
    EXPECT_EQ(game->GetState(), kGameCameraScrolling);
    game->SetState(kGameComputerTurn);
    game->CenterOnCapital(true);
    EXPECT_EQ(game->GetState(), kGameComputerTurn);
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"center 2 3", L"center 2 3", L"center 2 3"}));
    game->controller.camera = nullptr;
}

TEST(TurnHandOver, ClearSelectionEmptiesTheSelectionAndRefreshesThePanels) {
    sCodeGame game;
    auto* unit = game.AddLand(1, 0, 0, 1);
    game->controller.selectedHex = &game->map->GetHex(0, 0);
    game->controller.selectedUnit = unit;
    game->map->GetHex(1, 1).highlightBits = 5;
    game->map->AddHighlighted(game->map->GetHex(1, 1));
    game.host->calls.clear();
    game->ClearSelection();
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    EXPECT_EQ(game->controller.selectedUnit, nullptr);
    EXPECT_EQ(game->map->GetHex(1, 1).highlightBits, 0);
    EXPECT_TRUE(game->map->HighlightedHexes().empty());
    EXPECT_EQ(game.host->calls, (std::vector<std::wstring>{L"hex panel", L"unit panel"}));
}

TEST(TurnHandOver, TheComputerPassesTheTurnAndClosesTheImpulse) {
    sCodeGame game;
    game->constants.SetInt(8, 2);  // September: two impulses
    game->info.turn = 4;
    game->info.impulsesLeft = 10;
    game->info.date = {2, 9, 1939};
    // Borvia (Axis) moves first, Arland (Allies) next, the placeholder last.
    game->SetCurrentCountry(game->FindNextCountryToMove());
    ASSERT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(2));
    EXPECT_EQ(game->FinishCurrentTurn(), game->countries.ById(1));
    EXPECT_EQ(game->FinishCurrentTurn(), game->countries.ById(3));
    EXPECT_EQ(game->FinishCurrentTurn(), nullptr);
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(3)) << "the current stays at the end";

    CapturedLog log;
    game.host->calls.clear();
    game->CloseImpulse();
    for (auto& country : game->countries) EXPECT_FALSE(country->finishedTurn) << country->name;
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(2));
    EXPECT_EQ(game->info.turn, 5);
    EXPECT_EQ(game->info.impulsesLeft, 9);
    EXPECT_EQ(game->info.date, (sGameDate{1, 10, 1939}));
    // The sea battles' state 4 is logged like every other, and their end gives 3 back.
    EXPECT_EQ(StatesLogged(log), (std::vector<int>{3, 4, 3, 9}));
    const auto lines = log.Lines();
    auto at = [&](const wchar_t* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(at(L"Zaczynam wykonywanie konca impulsu"), at(L"Zmieniam date"));
    EXPECT_LT(at(L"Zmieniam date"), at(L"Koniec impulsu wykonany"));
    EXPECT_LT(at(L"Koniec impulsu wykonany"), at(L"Updatuje minimape po koncu impulsu"));
    EXPECT_EQ(game.host->calls.back(), L"minimap date");
}

TEST(TurnHandOver, AnInactiveFirstCountryIsPassedOver) {
    sCodeGame game;
    // The end of the impulse (a surrender) deactivated the country made current before it.
    game->SetCurrentCountry(game->countries.ById(2));
    game->countries.ById(2)->isActive = false;
    game->SkipInactiveCurrentCountry();
    EXPECT_TRUE(game->countries.ById(2)->finishedTurn);
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(1));
    // An active current country stays.
    game->SkipInactiveCurrentCountry();
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(1));
    // With every country inactive the loop still ends, with none current.
    for (auto& country : game->countries) country->isActive = false;
    game->SkipInactiveCurrentCountry();
    EXPECT_EQ(game->controller.GetCurrentCountry(), nullptr);
}

namespace {
// Notes the game's state at each call of the hand-over: none may see the player's state yet.
class cStateCheckingHost : public cRecordingHost {
public:
    void OpenNewTurnNotice(int countryId) override { Note(); cRecordingHost::OpenNewTurnNotice(countryId); }
    void RestorePanelsForHumanTurn() override { Note(); cRecordingHost::RestorePanelsForHumanTurn(); }
    void RefreshUnitPanel() override { Note(); cRecordingHost::RefreshUnitPanel(); }
    void Note() { states.push_back(CurrentGame()->GetState()); }
    std::vector<eGameState> states;
};
}  // namespace

TEST(TurnHandOver, TheHandOverSetsThePlayersStateLast) {
    GameFolder folder;
    auto recorder = std::make_unique<cStateCheckingHost>();
    cStateCheckingHost* host = recorder.get();
    cGame game(std::move(recorder));
    game.saveSettingsOnEnd = false;
    cCountry record;
    record.id = 1;
    record.name = L"Arland";
    record.isActive = true;
    record.humanControlled = true;
    game.countries.AppendCopyOf(record);
    game.SetCurrentCountry(game.countries.ById(1));
    game.SetState(kGameComputerTurn);
    CapturedLog log;
    game.HandOverToCurrentCountry();
    EXPECT_EQ(game.GetState(), kGamePlayerTurn);
    ASSERT_FALSE(host->states.empty());
    for (eGameState state : host->states) EXPECT_EQ(state, kGameComputerTurn);
    EXPECT_EQ(log.Lines().back(), L"---- Game state = 7");
    EXPECT_EQ(log.Lines().front(), L"==== AI THREAD FINISHED =====");
    EXPECT_NE(std::find(host->calls.begin(), host->calls.end(), L"new turn notice 1"), host->calls.end());
    EXPECT_EQ(host->calls.back(), L"restore panels");
}

TEST(TurnHandOver, TheHandOverViewDependsOnTheStoredView) {
    sCodeGame game;
    cRecordingCamera camera;
    game->controller.camera = &camera;
    AddCity(*game, 1, 2, CITY_REGULAR_SUPPLY, 5);
    game->SetCurrentCountry(game->countries.ById(1));
    game->SetState(kGameComputerTurn);
    game->HandOverToCurrentCountry();
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"center 1 2"}));
    EXPECT_EQ(game->controller.viewingCountry, game->countries.ById(1));

    camera.calls.clear();
    game->countries.ById(1)->SetViewPosition(3.0f, 4.0f, 0.5f);
    game->SetState(kGameComputerTurn);
    game->HandOverToCurrentCountry();
    // No scrolling state during the hand-over: the main thread could end it and let the player act early.
    EXPECT_EQ(camera.calls, (std::vector<std::wstring>{L"drag 3.0 4.0 0.5 0"}));
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    game->controller.camera = nullptr;
}

TEST(TurnHandOver, TheEventCheckRequestIsTakenOnce) {
    sCodeGame game;
    EXPECT_FALSE(game->TakeEventCheckRequest());
    game->RequestEventCheck();
    EXPECT_TRUE(game->TakeEventCheckRequest());
    // A request made while the pass runs is kept for the next pass.
    game->RequestEventCheck();
    EXPECT_TRUE(game->EventCheckRequested());
    EXPECT_TRUE(game->TakeEventCheckRequest());
    EXPECT_FALSE(game->TakeEventCheckRequest());

    // The hand-over to a special country checks the events itself, consumes the request and opens no notice.
    game->countries.ById(1)->specialFlags = 1;
    game->SetCurrentCountry(game->countries.ById(1));
    game->RequestEventCheck();
    game.host->calls.clear();
    game->HandOverToCurrentCountry();
    EXPECT_FALSE(game->EventCheckRequested());
    for (const auto& call : game.host->calls) EXPECT_EQ(call.find(L"new turn notice"), std::wstring::npos);
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
}

TEST(TurnHandOver, EndHumanTurnPassesTheTurnOn) {
    sCodeGame game;
    cRecordingCamera camera;
    game->controller.camera = &camera;
    auto* idle = game.AddLand(1, 0, 0, 1);
    idle->SetStartingActionPoints(4);
    idle->SetActionPoints(4);
    idle->turnsSinceParadrop = 2;
    auto* moved = game.AddLand(1, 1, 0, 2);
    moved->SetStartingActionPoints(4);
    moved->SetActionPoints(1);
    moved->turnsSinceParadrop = 2;
    // Arland (human) plays after Borvia; the placeholder closes.
    game->countries.ById(2)->finishedTurn = true;
    game->SetCurrentCountry(game->countries.ById(1));
    game->SetState(kGamePlayerTurn);
    game.host->calls.clear();
    game->EndHumanTurn();
    EXPECT_TRUE(game->countries.ById(1)->finishedTurn);
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(3));
    EXPECT_EQ(game->controller.viewingCountry, game->countries.ById(1));
    EXPECT_EQ(game->countries.ById(1)->GetViewPosition(), (std::array<float, 3>{10.0f, 20.0f, 1.5f}));
    EXPECT_EQ(idle->turnsSinceParadrop, 3);
    EXPECT_EQ(moved->turnsSinceParadrop, 0);
    EXPECT_EQ(game->GetState(), kGameComputerTurn);
    EXPECT_EQ(LastTurnCall(game.host->calls), L"computer turn");
    game->controller.camera = nullptr;
}

TEST(TurnHandOver, EndHumanTurnToAnotherHumanOpensItsNotice) {
    sCodeGame game;
    game->countries.ById(2)->humanControlled = true;
    game->SetCurrentCountry(game->countries.ById(2));
    game->SetState(kGamePlayerTurn);
    game.host->calls.clear();
    game->EndHumanTurn();
    EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(1));
    EXPECT_EQ(game->GetState(), kGamePlayerTurn) << "no main city: no scrolling";
    const auto& calls = game.host->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"human turn"), calls.end());
    EXPECT_EQ(LastTurnCall(calls), L"new turn notice 1");
}

// A human's end of turn with nobody left in the impulse leaves its end to the worker, from the placeholder's
// turn (the worker passes over an inactive one); a game with no placeholder at all cannot go on.
TEST(TurnHandOver, EndHumanTurnWithNobodyLeftGoesToTheWorkerOrIsFatal) {
    {
        sCodeGame game;
        game->countries.ById(2)->finishedTurn = true;
        game->countries.ById(3)->isActive = false;
        game->SetCurrentCountry(game->countries.ById(1));
        game->SetState(kGamePlayerTurn);
        game.host->calls.clear();
        game->EndHumanTurn();
        EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(3));
        EXPECT_EQ(game->GetState(), kGameComputerTurn);
        EXPECT_EQ(LastTurnCall(game.host->calls), L"computer turn");
        EXPECT_EQ(game->FinishCurrentTurn(), nullptr) << "the worker's next step ends the impulse";
    }
    sCodeGame game;
    game->countries.ById(2)->finishedTurn = true;
    game->countries.SetCloser(0);
    game->countries.ById(3)->isActive = false;
    game->SetCurrentCountry(game->countries.ById(1));
    FatalAsException fatal;
    try {
        game->EndHumanTurn();
        FAIL() << "ending a turn with no country left and none to close the impulse must end the program";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.line, gStringBase.LookupText("error:_end_of_turn_from_main_thread._no_dummy_country?"));
        EXPECT_EQ(e.code, 1);
    }
}

// The computer's last move is nothing the human who plays next could undo: at the start of the turn the undo's
// hint says there is no move to undo ("No move to undo."), whichever unit the player picks.
TEST(TurnHandOver, AHumanTurnStartsWithNoMoveToUndo) {
    sCodeGame game;
    cJednostkaLadowa* own = game.PlaceLand(1, 1, 1, 1);
    cJednostkaLadowa* computers = game.PlaceLand(2, 3, 1, 2);
    game->controller.moveUndo.Record(*computers);
    ASSERT_EQ(cPlayerController::UndoHintKey(game->controller.UndoRefusal(own)),
              std::string("unitpanel_undo_move_icon_hint_wrong_unit_selected"));
    game->SetCurrentCountry(game->countries.ById(1));
    game->SetState(kGameComputerTurn);
    game->HandOverToCurrentCountry();
    for (const cUnit* unit : {static_cast<const cUnit*>(own), static_cast<const cUnit*>(computers)})
        EXPECT_EQ(cPlayerController::UndoHintKey(game->controller.UndoRefusal(unit)),
                  std::string("unitpanel_undo_move_icon_hint_no_undo_possible"));
}
