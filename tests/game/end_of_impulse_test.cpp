// The end of the impulse: the step lines of both forms, game over, trenches, harbours, repairs, refreshes,
// war economy, the calendar, surrenders, sieges, production, upkeep, research and the final scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/country_operations.h"
#include "game/game.h"
#include "game_fixture.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"

namespace {

// The log lines of one end of impulse, from its first line to its last.
// The step lines from the start of the end of impulse; the supply pass's own lines (tested with the supply)
// are left out after its first.
std::vector<std::wstring> ImpulseLines(const CapturedLog& log) {
    // Cuts everything logged before the first start line, so setup messages don't matter; a log
    // without that line gives an empty list.
    std::vector<std::wstring> lines = log.Lines();
    auto first = std::find(lines.begin(), lines.end(), L"Zaczynam wykonywanie konca impulsu");
    std::vector<std::wstring> steps;
    bool inSupply = false;
    for (auto line = first; line != lines.end(); ++line) {
        // The order of these three checks keeps both border lines. The flag is cleared before the
        // closing line is pushed and set after the opening one, so opening, a, b, closing comes
        // out as opening, closing.
        if (*line == L"Wchlaniam hexy bez zaopatrzenia") inSupply = false;
        if (!inSupply) steps.push_back(*line);
        if (*line == L"Rozpoczynam obliczanie zaopatrzenia...") inSupply = true;
    }
    return steps;
}

// Country 1 (Allies leader, human), 2 (Axis leader), 3 the placeholder; both leaders at war; one city of
// each on its own side; the constants give two impulses a month.
struct sImpulseGame : sCodeGame {
    sImpulseGame() {
        // The tests compare message boxes and reports with English wording, so the texts are
        // loaded before anything else.
        LoadEnglishTexts();
        game->constants.SetInt(8, 2);   // September
        game->constants.SetInt(9, 2);   // October
        game->constants.SetInt(11, 2);  // December
        game->info.date = {1, 9, 1939};
        game->info.turn = 1;
        game->info.impulsesLeft = 50;
        // War is stored for each direction separately; both calls are needed for a mutual war.
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        AddCity(L"Alpha", 0, 0, 10);
        AddCity(L"Beta", 5, 0, 10);
    }
    cCity* AddCity(const wchar_t* name, int column, int row, int victoryPoints) {
        // The name here hides the base class's version, so the call has to be qualified to reach
        // it.
        cCity* city = sCodeGame::AddCity(column, row, CITY_REGULAR_SUPPLY);
        city->SetName(name);
        city->victoryPoints = victoryPoints;
        return city;
    }
    cJednostkaLadowa* Place(int owner, int column, int row, int id) { return PlaceLand(owner, column, row, id); }
    cCountry& Country(int id) { return *game->CountryById(id); }
};

TEST(EndOfImpulse, StepLinesOfBothFormsInOrder) {
    const std::vector<std::wstring> common = {
        L"Zaczynam wykonywanie konca impulsu", L"Zmniejszam liczniki zycia mulberry", L"Losuje pogode",
        L"Modyfikuje jednostkam bonusy z okopania", L"Dowódcy w drodze do sztabu docieraja do nich",
        L"Zaznaczam kazdemu panstwu rozne pierdoly", L"Odbudowuje zniszczenia produkcji",
        L"Odbudowuje zniszczenia z portow", L"Zeruje efektywnosci z eventu dla jedn ladowych"};
    const std::vector<std::wstring> checks = {
        L"CHECKING FOR SURRENDERS...", L"CHECKING FOR SURRENDERS FINISHED", L"CHECKING FOR SIEGES...",
        L"Checking city Alpha", L"Checking city Beta", L"CHECKING FOR SIEGES FINISHED",
        L"CALCULATING PRODUCTION...", L"CALCULATING PRODUCTION FINISHED.", L"CALCULATING UNITS UPKEEP COSTS...",
        L"CALCULATING UNITS UPKEEP COSTS FINISHED", L"CALCULATING RESEARCH...", L"CALCULATING RESEARCH FINISHED",
        L"CHECKING FOR GAME OVER...", L"CHECKING FOR GAME OVER FINISHED"};
    const std::vector<std::wstring> refresh = {
        L"Refreshuje wspolczynniki dla jednostek ladowych", L"Refreshuje wspolczynniki dla jednostek lotniczych",
        L"Refreshuje wspolczynniki dla jednostek morskich", L"Refreshuje wspolczynniki dla flot"};
    // The short form (0) and the full form (1) share one expected list, to which the full form's
    // extra steps are added where they occur. A step that is moved, added or dropped in EndImpulse
    // has to be changed here too.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        sImpulseGame game;
        CapturedLog log;
        EXPECT_EQ(game->EndImpulse(full ? 1 : 0), 0);
        std::vector<std::wstring> expected = common;
        // The checks come before supply, so supply is worked out after surrenders have already
        // changed owners and units.
        if (full) expected.insert(expected.end(), checks.begin(), checks.end());
        expected.push_back(L"Rozpoczynam obliczanie zaopatrzenia...");
        expected.push_back(L"Wchlaniam hexy bez zaopatrzenia");
        if (full) expected.push_back(L"Rozgrywam dodatkowe");
        expected.insert(expected.end(), refresh.begin(), refresh.end());
        if (full) expected.push_back(L"Zmniejszam czas produkcji...");
        expected.push_back(L"Czyszcze listy odkrytych jednostek");
        expected.push_back(L"Odswiezam rozne wspolczynniki dla wszystkich krajow");
        if (full) {
            expected.push_back(L"Rozgrywam bitwy morskie");
            // The battles run under their own game state: 4 is logged before them and 3 once they
            // are over.
            expected.push_back(L"---- Game state = 4");
            // The sea battles: no ships, no battles.
            expected.push_back(gStringBase.LookupText("sea_battles_generator_thread_started"));
            expected.push_back(gStringBase.LookupText("ending_sea_battle_generator_thread"));
            expected.push_back(L"---- Game state = 3");
        }
        expected.push_back(L"Zmieniam date");
        expected.push_back(L"Koniec impulsu wykonany");
        EXPECT_EQ(ImpulseLines(log), expected);
        // The date's first field counts the impulse within the month and not a day: the first of
        // September's two becomes the second.
        EXPECT_EQ(game->info.date, (sGameDate{2, 9, 1939}));
        EXPECT_EQ(game->info.turn, 2);
        EXPECT_EQ(game->info.impulsesLeft, 49);
    }
}

TEST(EndOfImpulse, GameOverInTheChecksSkipsEveryLaterStep) {
    sImpulseGame game;
    // Arland is the only human country here, so clearing its flag leaves none and the game over
    // check fires.
    game.Country(1).humanControlled = false;
    CapturedLog log;
    game->EndImpulse(1);
    EXPECT_TRUE(game->gameOver.load());
    // The check's closing line is the last one: supply, refreshes, sea battles and the date change
    // don't run. Hence the date, the turn and the impulses left below are the ones the setup gave.
    EXPECT_EQ(ImpulseLines(log).back(), L"CHECKING FOR GAME OVER FINISHED");
    EXPECT_EQ(game->info.date, (sGameDate{1, 9, 1939}));
    EXPECT_EQ(game->info.turn, 1);
    EXPECT_EQ(game->info.impulsesLeft, 50);
    const auto& calls = game.host->calls;
    ASSERT_FALSE(calls.empty());
    // The host records a box as its title, a bar and its body. It has to be the last call, so
    // nothing else reaches the player after it.
    EXPECT_NE(calls.back().find(L"message box: Game over | \nGame over: every human-controlled country has been annexed."),
              std::wstring::npos)
        << calls.back();
}

// The log is written in blocks, and the end of an impulse is a flush point: its lines are in the file when it
// returns, whether it ran to its end or stopped at a game over.
TEST(EndOfImpulse, ItsLinesAreInTheFileWhenItEnds) {
    for (const bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver);
        sImpulseGame game;
        if (gameOver) game.Country(1).humanControlled = false;
        CapturedLog log;
        game->EndImpulse(1);
        // Read from disk while the log object is still in scope, so lines that are only written
        // out when it goes away would be missing here.
        const std::wstring file = DecodeUtf16le(ReadBytes(log.path()));
        EXPECT_TRUE(file.ends_with(gameOver ? L"CHECKING FOR GAME OVER FINISHED\r\n" : L"Koniec impulsu wykonany\r\n"));
    }
}

// Each row follows one unit through a short end of impulse. Points left unspent with no step made
// add 1 to the bonus, up to the cap; acting without leaving the hex keeps it; standing elsewhere
// than at the last end of impulse loses it all. So 4 of 4 points left turns 1 into 2, while 1 of 4
// left keeps 3 in place and gives 0 after a move.
TEST(EndOfImpulse, TrenchBonusTable) {
    const struct {
        const char* name;
        int startPoints, points;
        bool singleStep, moved;
        int before, after;
    } cases[] = {
        {"no points, stayed", 0, 0, false, false, 2, 3},
        {"no points, made its one step", 0, 0, true, false, 2, 2},
        {"no points, one step elsewhere", 0, 0, true, true, 2, 0},
        {"full points unspent", 4, 4, false, false, 1, 2},
        {"acted where it stood", 4, 1, false, false, 3, 3},
        {"moved away", 4, 1, false, true, 3, 0},
        {"capped", 0, 0, false, false, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sImpulseGame game;
        // The cap on the bonus: the last row starts at 5 and stays there, though an unmoved unit
        // would otherwise gain 1.
        game.Country(1).constants.SetInt(1139, 5);
        cJednostkaLadowa* unit = game.Place(1, 1, 1, 1);
        // The unit stands in column 1, so a last column of 2 means it has moved since the previous
        // end of impulse.
        unit->lastColumn = c.moved ? 2 : 1;
        unit->lastRow = 1;
        unit->SetStartingActionPoints(c.startPoints);
        unit->SetActionPoints(c.points);
        unit->singleStep = c.singleStep;
        unit->trenchBonus = c.before;
        game->EndImpulse(0);
        EXPECT_EQ(unit->trenchBonus, c.after);
        // The pass stores the present hex as the last one, so one move costs the bonus once and
        // the next impulse compares from here.
        EXPECT_EQ(unit->lastColumn, 1);
    }
}

TEST(EndOfImpulse, HarbourWearsOnceAMonthAlsoAcrossAReload) {
    sImpulseGame game;
    auto* harbour = new cMulberry;
    harbour->owner = 1;
    harbour->column = 2;
    harbour->row = 2;
    harbour->remainingMonths = 2;
    // A harbour is held in two places, the list of land units and its hex. Both are filled here
    // because both must be cleared when it wears out.
    game->units.landUnits.push_back(harbour);
    game->map->GetHex(2, 2).unit = harbour;
    game->EndImpulse(0);  // September, first impulse: one month gone
    EXPECT_EQ(harbour->remainingMonths, 1);
    game->EndImpulse(0);  // September again: nothing
    EXPECT_EQ(harbour->remainingMonths, 1);
    // The months go 2, 1, 1, 0. The second call still ran in September and moved the date to
    // October, so this third one is the first to see a new month.
    game->EndImpulse(0);  // October: worn out, and gone after the pass
    // The harbour has been removed by now, so the checks look at the list and the hex and not
    // through the old pointer.
    EXPECT_TRUE(game->units.landUnits.empty());
    EXPECT_EQ(game->map->GetHex(2, 2).unit, nullptr);
}

TEST(EndOfImpulse, SavedGamePastTheFirstImpulseHasSeenItsMonth) {
    // A saved game of the second impulse of October has seen October; one of a first impulse has not.
    sGameFixtureFolder fixture;
    FatalAsException fatal;
    // Impulse 2 is written as turn 3 and impulse 1 as turn 2, both in October.
    for (int impulse : {2, 1}) {
        // September's two impulses are turns 0 and 1, so October's come next.
        fixture.folder.Put("data/save/Fix1/Info.ini",
                           "[Save]\r\nScenarioName = Fix\r\nTurn = " + std::to_string(impulse + 1) +
                               "\r\nImpulse = " + std::to_string(impulse) +
                               "\r\nGameMonth = 10\r\nGameYear = 1939\r\n[Duration]\r\nTurns = 100\r\n");
        LoadNewScenario({L"data\\save\\Fix1\\%s", kStartSavedGame}, std::make_unique<cRecordingHost>());
        // The save's Info.ini has no entry for the month seen; loading works it out from the
        // impulse. With 10, October's wear is not taken a second time; with -666 it is still to
        // come.
        EXPECT_EQ(CurrentGame()->harbourMonthSeen, impulse == 2 ? 10 : -666);
        // Loading makes the game the current one, so it is deleted before the next round loads its
        // own.
        DeleteCurrentGame();
    }
}

TEST(EndOfImpulse, CommandersRepairsRefreshesAndTheCalendar) {
    sImpulseGame game;
    auto* commander = new sCommander;
    commander->state = kCommanderTravelling;
    game->units.commanders.push_back(commander);
    cCity* city = game->cities[0];
    // One impulse repairs one point of damage and gives one production point back: damage 2
    // becomes 1, production 3 becomes 4.
    city->productionDamage = 2;
    city->productionPoints = 3.0f;
    cJednostkaLadowa* unit = game.Place(1, 1, 1, 1);
    // This unit's freeze runs out in the pass, from 1 to 0, and its spotted level is cleared with
    // it.
    unit->freezeTime = 1;
    unit->spottedLevel = 5;
    unit->attacked = true;
    unit->eventsEffect = 20;
    cJednostkaLadowa* frozen = game.Place(1, 1, 2, 2);
    // A freeze time of 10000 is not counted down, and a unit that stays frozen keeps its spotted
    // level of 4.
    frozen->freezeTime = 10000;
    frozen->spottedLevel = 4;
    game.Country(1).discoveredUnits.push_back(unit);
    // The two pairs are filled in opposite directions: strategic points are refilled from their
    // maximum, while the amphibious maximum is taken from the points.
    game.Country(1).strategicMovementMax = 7;
    game.Country(1).amphibiousInvasionPoints = 3;
    // The second of December's two impulses is the last of the year, so the date must roll over
    // both the month and the year.
    game->info.date = {2, 12, 1939};
    game->EndImpulse(0);
    EXPECT_EQ(commander->state, kCommanderFree);
    EXPECT_EQ(city->productionDamage, 1);
    EXPECT_FLOAT_EQ(city->productionPoints, 4.0f);
    EXPECT_EQ(unit->freezeTime, 0);
    EXPECT_EQ(unit->spottedLevel, 0);
    EXPECT_FALSE(unit->attacked);
    EXPECT_EQ(unit->eventsEffect, 0);
    EXPECT_EQ(frozen->freezeTime, 10000);
    EXPECT_EQ(frozen->spottedLevel, 4);
    EXPECT_TRUE(game.Country(1).discoveredUnits.empty());
    EXPECT_EQ(game.Country(1).strategicMovementPoints, 7);
    EXPECT_EQ(game.Country(1).amphibiousInvasionMax, 3);
    EXPECT_EQ(game->info.date, (sGameDate{1, 1, 1940}));
}

TEST(EndOfImpulse, WarEconomyGrowsOnceAMonthByOrientation) {
    const struct {
        int orientation;
        float before;
        int turn;
        float after;
    } cases[] = {
        {kFirmDemocracy, 50.0f, 1, 55.0f},        // value 4
        {kNationalistRegime, 50.0f, 3, 60.0f},    // value 5; turn 3 starts a month of two impulses
        {kCommunistRegime, 95.0f, 1, 100.0f},     // capped at 100
        {kProAxis, 100.0f, 1, 102.0f},            // value 7, no cap
        {kFirmDemocracy, 50.0f, 2, 50.0f},        // not a month's start
    };
    for (const auto& c : cases) {
        sImpulseGame game;
        cCountry& country = game.Country(2);
        // Different step sizes show which slot an orientation uses: 50 to 55 is the 5 of slot
        // 1021, 50 to 60 the 10 of slot 1022, and 100 to 102 the 2 of slot 1024.
        country.constants.SetFloat(1021, 5.0f);
        country.constants.SetFloat(1022, 10.0f);
        country.constants.SetFloat(1024, 2.0f);
        country.constants.SetFloat(1023, 4.0f);
        country.socialUnrest = 3.0f;
        country.orientation = c.orientation;
        country.warEconomy = c.before;
        // The date is the same in every row, so it is the turn that decides whether a month
        // starts: with two impulses a month, turns 1 and 3 do and turn 2 does not.
        game->info.turn = c.turn;
        game->EndImpulse(1);
        EXPECT_FLOAT_EQ(country.warEconomy, c.after) << c.orientation << " turn " << c.turn;
        // Unrest falls from 3 to 0 in every row, turn 2 included, so its drop does not wait for a
        // month's start.
        EXPECT_FLOAT_EQ(country.socialUnrest, 0.0f);
    }
}

TEST(EndOfImpulse, ProductionAndUpkeepEveryImpulseResearchAtMonthStarts) {
    for (int turn : {1, 2}) {
        sImpulseGame game;
        game->info.turn = turn;
        game.Country(2).diplomaticGrowth = 4;
        game->EndImpulse(1);
        std::vector<int> kinds;
        for (const auto& report : game->reportLog.Reports())
            if (report.countryId == 2) kinds.push_back(report.kind);
        // The whole list is compared, so the order of the reports counts as well. Kind 23 comes
        // only at the month's start; 22 and 26 come at both turns.
        EXPECT_EQ(kinds, turn == 1 ? (std::vector<int>{22, 26, 23}) : (std::vector<int>{22, 26}));
        // Diplomatic growth is also paid at a month's start only: 4 points at turn 1, none at turn
        // 2.
        EXPECT_EQ(game.Country(2).diplomaticPoints, turn == 1 ? 4 : 0);
        // The placeholder takes no part.
        EXPECT_TRUE(std::none_of(game->reportLog.Reports().begin(), game->reportLog.Reports().end(),
                                 [](const auto& r) { return r.countryId == 3; }));
    }
}

TEST(EndOfImpulse, SurrenderWithANewLeaderAndWithTheAllianceCeasing) {
    for (bool memberLeft : {true, false}) {
        SCOPED_TRACE(memberLeft);
        sImpulseGame game;
        // Orientations are drawn at random when the alliance ends; a fixed seed makes each run
        // draw the same.
        SeedRandom(11);
        // The Axis leader holds no city of its own: it is defeated.
        game->map->GetHex(5, 0).controller = 1;
        cCountry record;
        record.id = 4;
        record.name = L"Cordia";
        // An inactive member can't take over the leadership, so this flag alone decides between a
        // new leader and the end of the alliance.
        record.isActive = memberLeft;
        record.alliance = kAxisMember;
        record.orientation = kNationalistRegime;
        game->countries.AppendCopyOf(record);
        // AppendCopyOf has taken its copy, so the record can be reused for Dalmar; every field
        // that must differ, isActive among them, has to be set again.
        record.id = 5;
        record.name = L"Dalmar";
        record.isActive = true;
        record.alliance = kAllianceNeutral;
        record.orientation = kProAxis;
        game->countries.AppendCopyOf(record);
        // Reset makes room for five countries but also clears the wars from the setup, so both
        // directions are set again after it.
        game->relations.Reset(5);
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        // Arland dealt all of Borvia's losses, which gives the 100.00% in the box below.
        game->relations.AddLosses(1, 2, 3.0f);
        game.Place(2, 4, 1, 9);
        game->EndImpulse(1);
        EXPECT_FALSE(game.Country(2).isActive);
        EXPECT_EQ(game.Country(2).alliance, kAllianceNeutral);
        EXPECT_TRUE(game->units.landUnits.empty());
        // Hex (5, 0) was given to Arland by hand above; this one was not, so its change can only
        // come from the surrender.
        EXPECT_EQ(game->map->GetHex(5, 1).controller, 1);  // annexed by the winner
        EXPECT_EQ(game->map->GetHex(5, 1).owner, 1);
        const auto& calls = game.host->calls;
        // Searches all calls for a part of the text, since several boxes are shown and their order
        // is not the point here.
        auto shown = [&](const std::wstring& text) {
            return std::any_of(calls.begin(), calls.end(), [&](const auto& c) { return c.find(text) != std::wstring::npos; });
        };
        EXPECT_TRUE(shown(L"message box: Borvia surrenders to Arland | Distribution of effort in the victory over "
                          L"Borvia:\nArland: 100.00%"));
        if (memberLeft) {
            // Cordia rises from member to leader, and Dalmar, which only leans to the Axis, keeps
            // its orientation because the alliance lives on.
            EXPECT_EQ(game.Country(4).alliance, kAxisLeader);
            EXPECT_TRUE(shown(L"becomes the new leader"));
            EXPECT_EQ(game.Country(5).orientation, kProAxis);
        } else {
            EXPECT_TRUE(shown(L"The alliance ceases to exist."));
            // Both countries leaning to the Axis turned, by the seeded draws, to the Allies or the Comintern.
            for (int id : {4, 5}) {
                const int o = game.Country(id).orientation;
                EXPECT_TRUE(o == kProAllied || o == kProCommunist) << id << ": " << o;
            }
        }
    }
}

TEST(EndOfImpulse, SurrenderToAnActiveEnemyWhenTheLossesNameNone) {
    sImpulseGame game;
    cCountry record;
    record.id = 4;
    record.name = L"Cordia";
    record.isActive = false;  // surrendered earlier; it dealt every loss
    game->countries.AppendCopyOf(record);
    game->relations.Reset(4);
    game->relations.AddLosses(4, 2, 5.0f);
    // Reset has wiped the setup's wars, so this is the only one left.
    game->relations.SetWar(2, 1, true);  // a one-sided war: only Borvia is at war with Arland
    std::wstring title, body;
    // Cordia dealt all the losses but is inactive, and Arland is not at war from its own side.
    // With no winner to be found, Surrender returns false and leaves Borvia active.
    EXPECT_FALSE(Surrender(game.Country(2), *game, title, body));
    EXPECT_TRUE(game.Country(2).isActive);
    // Now the war runs both ways, and Arland is taken as the winner although no losses are
    // recorded for it.
    game->relations.SetWar(1, 2, true);
    EXPECT_TRUE(Surrender(game.Country(2), *game, title, body));
    EXPECT_EQ(title, L"Borvia surrenders to Arland");
    EXPECT_FALSE(game.Country(2).isActive);
}

// Every country reads of a siege in its reports; its box is news: shown here, and in a game by e-mail kept too
// for the holder's player at another machine.
TEST(EndOfImpulse, SiegeIsReportedToEveryCountry) {
    for (const bool byEmail : {false, true}) {
        SCOPED_TRACE(byEmail ? "by e-mail" : "against the computer");
        sImpulseGame game;
        if (byEmail) {
            game->info.pbem = true;
            game->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
            for (int player : {1, 2}) {
                game.Country(player).humanControlled = true;
                game.Country(player).pbemPlayer = player;
            }
            // The box must be shown on this machine for Arland; were its events handed on, the
            // counts below would mean something else.
            ASSERT_FALSE(game->HandEventToItsPlayer(game.Country(1))) << "Ann plays here";
        }
        // Beta (5, 0) held by Borvia's unit; Arland's units on every neighbour.
        game.Place(2, 5, 0, 1);
        int id = 1;
        // Beta lies on the map's edge, where GetNeighbour gives null for a missing hex, so there
        // are fewer than six besiegers. The holder has id 1 and they take 2 and up.
        for (int direction = 0; direction < 6; ++direction)
            if (sHex* next = game->map->GetNeighbour(5, 0, direction)) {
                next->controller = 1;
                game.Place(1, next->column, next->row, ++id);
            }
        // The id has gone up once for each besieger, so 3 or more means that at least two were
        // placed.
        ASSERT_GE(id, 3);
        SeedRandom(3);
        // The step is called directly, so the log holds siege reports and none from production,
        // upkeep or research.
        game->CheckForSieges();
        std::vector<int> told;
        for (const auto& report : game->reportLog.Reports()) {
            EXPECT_EQ(report.kind, 21);
            // Searching backwards from position 0 can only match at the start, so this tests the
            // beginning of the text.
            EXPECT_EQ(report.text.rfind(L"Siege of Beta (Borvia)\n\nLand 1 holds the city.", 0), 0u) << report.text;
            told.push_back(report.countryId);
        }
        // The placeholder, country 3, is told as well, though it gets no reports from production.
        EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
        const auto& calls = game.host->calls;
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::wstring& call) { return call.starts_with(L"message box: Siege of Beta"); }),
                  1);
        std::vector<int> kept;
        for (const sKeptBox& box : game->pbemHandOver.kept) kept.push_back(box.countryId);
        // Only Bob's country has a box kept: Ann sees hers here, and without e-mail there is no
        // other machine to keep one for.
        EXPECT_EQ(kept, byEmail ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST(EndOfImpulse, GameOverReasonsResultsAndTopTwentyScores) {
    const struct {
        int allied, axis, comintern;
        const wchar_t* result;
    } results[] = {
        {10, 10, 10, L"Result: a draw."},
        {0, 0, 0, L"Result: every major alliance has been eliminated; no result!"},
        {10, 10, 5, L"Result: a draw between the Axis and the Allies; the Comintern is defeated."},
        {10, 5, 10, L"Result: a draw between the Allies and the Comintern; the Axis is defeated."},
        {5, 10, 10, L"Result: a draw between the Axis and the Comintern; the Allies are defeated."},
        {1, 9, 2, L"Result: Axis victory!"},
        {9, 1, 2, L"Result: Allied victory!"},
        {1, 2, 9, L"Result: Comintern victory!"},
    };
    for (const auto& c : results) {
        sImpulseGame game;
        // Each alliance's score is set by its one city. Equal scores are a draw, but three zeros
        // mean that all are eliminated; two equal leaders draw while the third is defeated, as
        // with 10, 10 and 5; otherwise the highest wins.
        game->cities[0]->victoryPoints = c.allied;
        game->cities[1]->victoryPoints = c.axis;
        game.AddCountry(4, L"Cordia", kCominternLeader);
        game.AddCity(L"Gamma", 2, 3, c.comintern);
        // The hex would belong to one of the first two countries, so it is handed to Cordia for
        // Gamma's points to count for the Comintern.
        game->map->GetHex(2, 3).controller = 4;
        game->info.impulsesLeft = 0;
        game->CheckForGameOver();
        EXPECT_TRUE(game->gameOver.load());
        const std::wstring& box = game.host->calls.back();
        EXPECT_NE(box.find(L"Game over: time has run out.\n"), std::wstring::npos);
        EXPECT_NE(box.find(c.result), std::wstring::npos) << c.result;
    }
    // 24 countries taking part, each of score 100 + ID: the 20 highest in order, no more.
    sImpulseGame game;
    for (int id = 4; id <= 24; ++id) {
        cCountry record;
        record.id = id;
        record.name = L"C" + std::to_wstring(id);
        record.isActive = true;
        game->countries.AppendCopyOf(record);
    }
    for (int id = 1; id <= 24; ++id) {
        auto* ship = game.AddShip(id, kCruiser, id, -1);
        // A ship's hit points count towards the score: 101 for odd ids, 100 for even ones, none
        // for country 3. With their cities' 10 points Arland has 111 and Borvia 110. C5 to C23
        // follow in places 3 to 12, then C4, C6 and so on from 13, which puts C18 at 20 and cuts
        // off C20, C22 and C24.
        ship->hitPoints = id == 3 ? 0 : 100 + (id % 2);  // equal scores keep the vector's order
    }
    // With impulses left and a human country in play, the check must not end the game.
    game->CheckForGameOver();
    EXPECT_FALSE(game->gameOver.load());
    game->info.impulsesLeft = 0;
    game->CheckForGameOver();
    const std::wstring& box = game.host->calls.back();
    EXPECT_NE(box.find(L"1. Arland: 111\n2. Borvia: 110\n3. C5: 101\n"), std::wstring::npos) << box;
    EXPECT_NE(box.find(L"13. C4: 100\n14. C6: 100\n"), std::wstring::npos) << box;
    EXPECT_NE(box.find(L"20. C18: 100\n"), std::wstring::npos) << box;
    EXPECT_EQ(box.find(L"21. "), std::wstring::npos);
}

TEST(EndOfImpulse, ConvoyResultsGoToTheHumansOnly) {
    sImpulseGame game;
    game->convoyTable = std::make_unique<cConvoyTable>();
    game->convoyTable->Resize(3);
    game->convoyTable->ResultsOf(1)->push_back({});
    game->convoyTable->ResultsOf(2)->push_back({});
    game->ShowConvoyResults();
    EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"convoy results 1"), 1);
    EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"convoy results 2"), 0);
    // The calls are not cleared in between, so a count that stays at 1 means the second call
    // showed nothing.
    game->info.pbem = true;  // by e-mail: the viewing country's player, none before the first human turn
    game->ShowConvoyResults();
    EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"convoy results 1"), 1);
}

// A neutral at peace sends no convoy: the same refusal every impulse is no news. At war, or with a convoy
// sent, the box comes.
TEST(EndOfImpulse, ANeutralAtPeaceThatSendsNoConvoyGetsNoResults) {
    const struct {
        bool neutral, atWar;
        const char* status;
        int boxes;
    } cases[] = {{true, false, "convoy_not_executed", 0},
                 {true, true, "convoy_not_executed", 1},
                 {false, false, "convoy_not_executed", 1},
                 {true, false, "convoy_arrived", 1}};
    // The first row is the only silent one, and each other row changes one of its three
    // conditions: at war, not neutral, or a convoy that arrived. Any one of them is enough to
    // bring the box.
    for (const auto& c : cases) {
        sImpulseGame game;
        game->countries.ById(1)->alliance = c.neutral ? kAllianceNeutral : kAlliesLeader;
        // The setup starts with both at war, so peace has to be set in both directions.
        game->relations.SetWar(1, 2, c.atWar);
        game->relations.SetWar(2, 1, c.atWar);
        game->convoyTable = std::make_unique<cConvoyTable>();
        game->convoyTable->Resize(3);
        sConvoyResult result;
        result.statusKey = c.status;
        game->convoyTable->ResultsOf(1)->push_back(result);
        game->ShowConvoyResults();
        EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"convoy results 1"), c.boxes)
            << c.neutral << c.atWar << c.status;
    }
}

}  // namespace
