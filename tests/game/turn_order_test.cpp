// The turn order: both choosers, the show-actions rule, and the passing of turns between the countries.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/player_controller.h"
#include "game/turn_order.h"
#include "test_support.h"

namespace {

// Table-driven checks of who moves next. A case lists its countries as rows of this struct, Fill
// turns them into a fresh country list, and the chooser under test runs on that list, so a row's
// position matters: it breaks ties. The group test checks the mapping from alliance code to group
// by itself. The last test loads a whole game, passes turns until no country is left and then
// closes the impulse. The display preference and the working directory are process-wide, so the
// tests that change them put them back at the end.
struct sRecord {
    const wchar_t* name;
    int alliance;
    int strength;
    // Rows are filled by position, so three values give an active computer country that has not
    // moved; marking a human means spelling out the two flags before it.
    bool active = true;
    bool finished = false;
    bool human = false;
};

// Keeps the row order, so index i in the table is index i in the list, with id i + 1.
void Fill(cCountryList& list, const std::vector<sRecord>& records) {
    int id = 0;
    for (const auto& r : records) {
        // A new record for each row, so nothing carries over from the row before.
        cCountry record;
        record.id = ++id;
        record.name = r.name;
        record.alliance = r.alliance;
        record.politicalStrength = r.strength;
        record.isActive = r.active;
        record.finishedTurn = r.finished;
        record.humanControlled = r.human;
        list.AppendCopyOf(record);
    }
}

// Turns a null result into text, so "no country" can stand in a table like any other expected
// name.
std::wstring NameOf(const cCountry* country) { return country ? country->name : L"(none)"; }

const std::wstring kAxisLine = L"Oś. Aktualne panstwo = ";

}  // namespace

TEST(TurnOrder, FindNextCountryToMoveChoosesByGroupThenStrength) {
    struct Case {
        const char* what;
        std::vector<sRecord> countries;
        std::wstring expected;
        std::wstring lastLine;
    };
    // Group decides first, strength only within it: neutral 50, Comintern 40 and Allies 1 give the
    // Allied country. The strength limit lies between -5 and -4, so an Axis country at -5 loses
    // its turn to a neutral at -4.
    const Case cases[] = {
        {"equal Axis strengths: the earlier in the vector",
         {{L"Neu", 0, 9}, {L"AxA", 2, 5}, {L"AxB", 5, 5}}, L"AxA", kAxisLine + L"AxA"},
        {"an Axis country at 0 before a neutral at 10", {{L"Neu", 0, 10}, {L"Ax", 2, 0}}, L"Ax", kAxisLine + L"Ax"},
        {"Allies before Comintern before neutrals",
         {{L"Neu", 0, 50}, {L"Com", 6, 40}, {L"All", 1, 1}}, L"All", L"Alianci. Aktualne panstwo = All"},
        {"Comintern before neutrals", {{L"Neu", 0, 50}, {L"Com", 3, 40}}, L"Com", L"Komintern. Aktualne panstwo = Com"},
        {"the higher strength within the group, member or leader", {{L"Mem", 1, 3}, {L"Lead", 4, 7}}, L"Lead",
         L"Alianci. Aktualne panstwo = Lead"},
        {"-5 never moves, -4 does", {{L"Ax", 2, -5}, {L"Neu", 0, -4}}, L"Neu", L"Neutralni. Aktualne panstwo = Neu"},
        {"the placeholder (-1) closes the impulse", {{L"Ax", 2, 3, true, true}, {L"Dummy", 0, -1}}, L"Dummy",
         L"Neutralni. Aktualne panstwo = Dummy"},
        {"inactive and finished countries are passed over",
         {{L"Ax", 2, 9, false}, {L"All", 1, 9, true, true}, {L"Com", 3, 1}}, L"Com",
         L"Komintern. Aktualne panstwo = Com"},
        {"an alliance code outside 0-6 never moves", {{L"Odd", 7, 9}}, L"(none)", L"--=== KONIEC IMPULSU ===--"},
        {"every country moved: the end of the impulse",
         {{L"Ax", 2, 9, true, true}, {L"Neu", 0, -1, true, true}}, L"(none)", L"--=== KONIEC IMPULSU ===--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCountryList list;
        Fill(list, c.countries);
        CapturedLog log;
        EXPECT_EQ(NameOf(FindNextCountryToMove(list)), c.expected);
        // The whole vector is compared, so the chooser must log exactly these two lines.
        EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{L"Wyznaczam aktualne panstwo...", c.lastLine}));
    }
    // An empty list also yields null, but logs only the opening line, without the end-of-impulse
    // line that a list of finished countries gets.
    cCountryList empty;
    CapturedLog log;
    EXPECT_EQ(FindNextCountryToMove(empty), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{L"Wyznaczam aktualne panstwo..."}));
}

TEST(TurnOrder, NextCountryFindsTheNextHuman) {
    struct Case {
        const char* what;
        std::vector<sRecord> countries;
        int current;  // index, -1 for none
        std::wstring expected;
    };
    // While an unfinished human remains, the best one in group order is returned, and unlike in
    // the other chooser -5 does not rule it out. Once all have moved, the choice goes round the
    // ordered humans: with H1 (Axis), H2 (Allies) and H3 (neutral), H2 leads to H3, and from H3 it
    // wraps to H1. A lone human gets null, not itself.
    const Case cases[] = {
        {"equal Axis strengths: the earlier in the vector",
         {{L"AxA", 2, 5, true, false, true}, {L"AxB", 5, 5, true, false, true}}, -1, L"AxA"},
        {"a human at -5 is still ordered",
         {{L"Low", 2, -5, true, false, true}, {L"Ai", 2, 9}}, -1, L"Low"},
        {"the group order goes before the strength",
         {{L"Neu", 0, 50, true, false, true}, {L"Com", 3, 1, true, false, true}}, -1, L"Com"},
        {"computer and finished countries are passed over",
         {{L"Ai", 2, 9}, {L"Done", 1, 9, true, true, true}, {L"Hum", 0, 1, true, false, true}}, -1, L"Hum"},
        {"an inactive human is no candidate",
         {{L"Gone", 2, 9, false, false, true}, {L"Hum", 0, 1, true, false, true}}, -1, L"Hum"},
        {"all humans moved: the human after the current one",
         {{L"H1", 2, 9, true, true, true}, {L"Ai", 1, 9}, {L"H2", 1, 1, true, true, true},
          {L"H3", 0, 1, true, true, true}}, 2, L"H3"},
        {"all humans moved, the current last: the first human of the order",
         {{L"H3", 0, 1, true, true, true}, {L"Ai", 1, 9}, {L"H1", 2, 9, true, true, true}}, 0, L"H1"},
        {"all humans moved, the current the only human: none",
         {{L"Ai", 2, 9}, {L"H", 1, 1, true, true, true}, {L"Dummy", 0, -1}}, 1, L"(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCountryList list;
        Fill(list, c.countries);
        cPlayerController controller;
        controller.SetCurrentCountry(c.current >= 0 ? &list[c.current] : nullptr, list);
        EXPECT_EQ(NameOf(controller.NextCountry(list)), c.expected);
    }
}

TEST(TurnOrder, ShowActionsMatrix) {
    struct Case {
        const char* what;
        std::vector<sRecord> countries;  // the first becomes current
        bool preference;
        bool shown;
    };
    // Only the country outside every alliance ignores the preference; members and leaders follow
    // it.
    const Case cases[] = {
        {"a neutral outside every alliance, preference on", {{L"Neu", 0, 1}}, true, true},
        {"a neutral outside every alliance, preference off", {{L"Neu", 0, 1}}, false, true},
        {"a lone member holds its own alliance, preference on", {{L"Mem", 1, 1}}, true, true},
        {"a lone member holds its own alliance, preference off", {{L"Mem", 1, 1}}, false, false},
        {"a leader, preference off", {{L"Lead", 5, 1}, {L"Mem", 2, 1}}, false, false},
        {"a leader, preference on", {{L"Lead", 5, 1}, {L"Mem", 2, 1}}, true, true},
    };
    const bool saved = gShowAlliesActions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCountryList list;
        Fill(list, c.countries);
        // Set before SetCurrentCountry, because that call is what settles showActions.
        gShowAlliesActions = c.preference;
        cPlayerController controller;
        // Starts at the opposite of the expected value, so the check fails if SetCurrentCountry
        // leaves the flag alone.
        controller.showActions = !c.shown;
        controller.SetCurrentCountry(&list[0], list);
        EXPECT_EQ(controller.GetCurrentCountry(), &list[0]);
        EXPECT_EQ(controller.showActions, c.shown);
    }
    gShowAlliesActions = saved;
}

TEST(TurnOrder, GroupsOfTheAllianceCodes) {
    // Indexed by alliance code; a lower group moves earlier. Codes 1 to 3 share their group with 4
    // to 6: 2 and 5 both give 0, the Axis.
    const int expected[] = {3, 1, 0, 2, 1, 0, 2};
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(TurnOrderGroup(code), expected[code]) << code;
    // -1 is below the Axis group's 0, so code that merely picks the smallest group would put such
    // a country first.
    for (int code : {-1, 7, 100}) EXPECT_EQ(TurnOrderGroup(code), -1) << code;
}

// On the shipped scenario: every active country moves once per impulse, the groups in their order and the
// placeholder last; the next impulse begins with the same first country.
TEST(TurnOrder, AnImpulseOfEurope1939) {
    const std::filesystem::path folder = std::filesystem::path(BRV_GAME_DIR);
    if (!std::filesystem::exists(folder / "data/scenarios/Europe1939/countries.csv"))
        GTEST_SKIP() << "the scenario is not assembled";
    const auto previous = std::filesystem::current_path();
    // The scenario path below is relative, so the game folder must be current before the load.
    std::filesystem::current_path(folder);
    {
        FatalAsException fatal;
        CapturedLog log;
        LoadNewScenario({L"data/scenarios/Europe1939/%s", 0}, std::make_unique<cHeadlessHost>());
        cGame& game = *CurrentGame();
        game.saveSettingsOnEnd = false;
        game.StopAiThread();  // the load starts the worker; this test plays the turns itself
        cCountry* first = game.controller.GetCurrentCountry();
        ASSERT_NE(first, nullptr);
        // The load has already chosen the first country and FinishCurrentTurn returns only its
        // successors, so the order is seeded with it.
        std::vector<cCountry*> order{first};
        while (cCountry* next = game.FinishCurrentTurn()) order.push_back(next);
        int active = 0;
        // Uses the chooser's own limit, so the placeholder at -1 is counted too. Equal totals here
        // and no duplicates below together show that each country moved once.
        for (auto& country : game.countries) active += country->isActive && country->politicalStrength > -5;
        EXPECT_EQ(static_cast<int>(order.size()), active);
        EXPECT_EQ(std::set<cCountry*>(order.begin(), order.end()).size(), order.size()) << "a country moved twice";
        EXPECT_EQ(order.back()->politicalStrength, -1) << "the placeholder closes the impulse";
        // Stops before the pair that ends in the placeholder: with five countries, i runs from 1
        // to 3.
        for (size_t i = 1; i + 1 < order.size(); ++i) {
            int before = TurnOrderGroup(order[i - 1]->alliance), now = TurnOrderGroup(order[i]->alliance);
            EXPECT_LE(before, now) << "group order at " << i;
            // Strengths may rise again where a new group begins, so they are compared only inside
            // one group.
            if (before == now) {
                EXPECT_GE(order[i - 1]->politicalStrength, order[i]->politicalStrength);
            }
        }
        // A copy, since closing the impulse moves the game's own date on.
        const sGameDate date = game.info.date;
        const int turn = game.info.turn;
        // With no active human the rules would end the game in this impulse's checks, before the calendar.
        first->humanControlled = true;
        game.CloseImpulse();
        EXPECT_EQ(game.controller.GetCurrentCountry(), first);
        EXPECT_EQ(game.info.turn, turn + 1);
        // The expected date is worked out with the game's own constants, so the check holds
        // whatever step the scenario sets.
        sGameDate next = date;
        next.Advance(game.constants);
        EXPECT_EQ(game.info.date, next);
        DeleteCurrentGame();
    }
    std::filesystem::current_path(previous);
}
