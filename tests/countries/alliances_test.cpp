// Alliances, orientations and zones of influence: truth tables, the war-table indices, the names, joining
// an alliance and declaring war on one, and the orientation shift.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Checks the alliance rules of cCountry at two scales: single countries built from bare codes for
// the plain lookups, and a small World of countries plus a war matrix for the rules that spread
// wars. Ids start at 1 while the list is indexed from 0, so country id 3 is countries[2]. The
// tests that change a World act on one of its countries and then compare codes, captured log lines
// or the war matrix with results written out by hand. Where a fatal exit is the expected answer,
// it is caught as an exception and its text and code are compared.
cCountry WithCodes(int alliance, int orientation = 0, int zone = 0) {
    cCountry country;
    country.alliance = alliance;
    country.orientation = orientation;
    country.zoneOfInfluence = zone;
    return country;
}

// A game's countries and their relations; the countries are given by (name, alliance code).
struct World {
    cCountryList countries;
    cRelationsMatrix relations;
    World(std::initializer_list<std::pair<const wchar_t*, int>> list) {
        cCountry record;
        for (const auto& [name, alliance] : list) {
            // The count is read before the append, so ids start at 1 and follow list order. The
            // single record is reused, with id, name and alliance overwritten for each country.
            record.id = countries.Count() + 1;
            record.name = name;
            record.alliance = alliance;
            countries.AppendCopyOf(record);
        }
        // Runs after the loop because the relations need the final number of countries.
        relations.Reset(countries.Count());
    }
    // Sets both directions by hand, so a test's starting wars are symmetric whatever a single
    // SetWar call covers.
    void War(int a, int b) {
        relations.SetWar(a, b, true);
        relations.SetWar(b, a, true);
    }
    // Copies the matrix so that a test can compare it whole and notice unwanted wars as well as
    // missing ones. Ids are shifted down by one: the war of country 3 on country 5 is at [2][4].
    // The diagonal is read too, so a country at war with itself would show.
    std::vector<std::vector<int>> Wars() const {
        int n = countries.Count();
        std::vector<std::vector<int>> wars(n, std::vector<int>(n));
        for (int a = 1; a <= n; ++a)
            for (int b = 1; b <= n; ++b) wars[a - 1][b - 1] = relations.IsAtWar(a, b);
        return wars;
    }
};

// Puts a member code and its leader code, three higher, in one group: 2 gives (2 - 1) % 3 + 1 = 2
// and 5 gives (5 - 1) % 3 + 1 = 2. Code 0 and codes outside 1 to 6 give 0, meaning no alliance.
int Group(int code) { return code >= 1 && code <= 6 ? (code - 1) % 3 + 1 : 0; }

// Runs the call and returns the fatal error it raised. The guard must exist before the call and
// outlive it, since it is what makes the exit arrive as an exception that can be caught here.
template <class F>
FatalError Fatal(F call) {
    FatalAsException fatal;
    try {
        call();
    } catch (const FatalError& e) {
        return e;
    }
    // Records the failure without leaving the function, so a value must still be returned. The
    // empty error with code 0 lets the caller's own checks go on.
    ADD_FAILURE() << "no fatal exit";
    return FatalError(L"", 0);
}

}  // namespace

TEST(Alliances, AlliedAndInAllianceTruthTables) {
    // Code 7 is one past the last alliance code and must behave like 0.
    for (int a = 0; a <= 7; ++a) {
        for (int b = 0; b <= 7; ++b) {
            World world({{L"A", a}, {L"B", b}});
            // The test against 0 is needed because two neutrals share group 0 and still are not
            // allies.
            bool expected = Group(a) != 0 && Group(a) == Group(b);
            EXPECT_EQ(world.countries[0].IsAlliedWith(world.countries, 2), expected) << a << " with " << b;
        }
        World alone({{L"A", a}});
        // Id 1 is the asking country itself: with a code from 1 to 6 it counts as its own ally,
        // with 0 or 7 it does not.
        EXPECT_EQ(alone.countries[0].IsAlliedWith(alone.countries, 1), Group(a) != 0) << a << " with itself";
        EXPECT_EQ(alone.countries[0].IsInAnyAlliance(alone.countries), Group(a) != 0);
        for (int query = 1; query <= 6; ++query) {
            // A member query finds the leader and a leader query finds the member: code 5 is in 2
            // because 5 == 2 + 3, and code 2 is in 5 because 2 == 5 - 3. The bounds on query keep
            // code 7 from matching query 4.
            bool expected = a != 0 && (a == query || (query <= 3 && a == query + 3) || (query >= 4 && a == query - 3));
            EXPECT_EQ(WithCodes(a).IsInAlliance(query), expected) << "code " << a << " in " << query;
        }
    }
    // A country that is not in the game's list finds no alliance there.
    World others({{L"A", 4}, {L"B", 0}});
    EXPECT_FALSE(WithCodes(2).IsInAnyAlliance(others.countries));
    // Code 1 shares its group with the listed leader of code 4, so the answer is yes although the
    // asking country is not in the list itself.
    EXPECT_TRUE(WithCodes(1).IsInAnyAlliance(others.countries));
}

TEST(Alliances, AllianceTestWithIdsThatNameNoCountryAnswersNoWithAnErrorLine) {
    CapturedLog log;
    // Both bad ids must be answered with false; a fatal exit would surface as an exception and
    // fail the test.
    FatalAsException fatal;
    World world({{L"A", 4}, {L"B", 1}});
    // With two countries the valid ids are 1 and 2, so 0 and 3 are the nearest bad ones on either
    // side. The valid id 2 adds no line to the log.
    EXPECT_FALSE(world.countries[0].IsAlliedWith(world.countries, 0));
    EXPECT_FALSE(world.countries[0].IsAlliedWith(world.countries, 3));
    EXPECT_TRUE(world.countries[0].IsAlliedWith(world.countries, 2));
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{
                               L"ERROR: Country ID parameter was 0 while checking alliance!",
                               L"ERROR: country ID 3 names no country (2 countries) while checking alliance!",
                           }));
}

TEST(Alliances, OrientationTests) {
    for (int own = -1; own <= 7; ++own) {
        for (int other = -1; other <= 7; ++other) {
            // Orientations pair up by remainder: 1 and 4 are similar since both leave 1. The range
            // checks matter because 6 % 3 equals 0 % 3, yet 6 is no orientation and is similar to
            // nothing, not even to itself.
            bool expected = own >= 0 && own <= 5 && other >= 0 && other <= 5 && own % 3 == other % 3;
            EXPECT_EQ(WithCodes(0, own).HasSimilarOrientation(WithCodes(0, other)), expected) << own << "/" << other;
        }
        for (int zone = -1; zone <= 4; ++zone) {
            // The matching zone is one above the remainder, so orientation 4 matches only zone 4 %
            // 3 + 1 = 2. Zone 0 matches no orientation.
            bool expected = own >= 0 && own <= 5 && zone == own % 3 + 1;
            EXPECT_EQ(WithCodes(0, own, zone).OrientationMatchesZoneOfInfluence(), expected) << own << " in " << zone;
        }
    }
    const int targets[] = {1, 2, 3, 1, 2, 3};
    for (int o = 0; o <= 5; ++o) EXPECT_EQ(WithCodes(0, o).TargetAlliance(), targets[o]);
    // Orientation 6 is the first value past the range. There is no default target for it; the call
    // ends in a fatal exit.
    FatalError e = Fatal([] { WithCodes(0, 6).TargetAlliance(); });
    EXPECT_EQ(e.line, L"error_in_returning_target_alliance:_orientation_not_specified");
    EXPECT_EQ(e.code, 1);

    // Indexed by alliance code. A leader has the same group as its members, so 2 and 5 both give
    // 1, while 0 and the unknown 7 both give 4.
    const int groups[] = {4, 2, 1, 3, 2, 1, 3, 4};
    for (int code = 0; code <= 7; ++code) EXPECT_EQ(WithCodes(code).TurnOrderGroup(), groups[code]) << code;
}

TEST(Alliances, DeclarationOfWarTableIndices) {
    struct Case {
        int alliance, orientation, row, column;
    };
    // In these cases the row is 6 - code for codes 1 to 6, and 8 - orientation % 3 for a neutral.
    // The column is 6 - code for a leader, and 5 - orientation % 3 for members and neutrals alike.
    // So a member with code 1 and orientation 4 has row 6 - 1 = 5 and column 5 - 1 = 4.
    const Case cases[] = {
        {6, 0, 0, 0}, {5, 0, 1, 1}, {4, 2, 2, 2},  // leaders, whatever their orientation
        {3, 5, 3, 3}, {2, 1, 4, 4}, {1, 0, 5, 5},  // members: row by code, column by orientation
        {3, 0, 3, 5}, {1, 4, 5, 4},
        {0, 2, 6, 3}, {0, 5, 6, 3}, {0, 1, 7, 4}, {0, 4, 7, 4}, {0, 0, 8, 5}, {0, 3, 8, 5},
    };
    for (const Case& c : cases) {
        cCountry country = WithCodes(c.alliance, c.orientation);
        EXPECT_EQ(country.DeclareWarTableRow(), c.row) << c.alliance << "/" << c.orientation;
        EXPECT_EQ(country.DeclareWarTableColumn(), c.column) << c.alliance << "/" << c.orientation;
    }
    // A neutral pro-axis attacker against the Allies' leader: row 7, column 2.
    EXPECT_EQ(WithCodes(0, 4).DeclareWarTableRow(), 7);
    EXPECT_EQ(WithCodes(4, 0).DeclareWarTableColumn(), 2);

    FatalError row = Fatal([] { WithCodes(0, 6).DeclareWarTableRow(); });
    EXPECT_EQ(row.line, L"error_in_returning_row_for_declare_war_table:_unknown_orientation");
    EXPECT_EQ(row.code, 1);
    // An unknown alliance code exits with -1, whereas an unknown orientation exits with 1.
    FatalError alliance = Fatal([] { WithCodes(7, 0).DeclareWarTableRow(); });
    EXPECT_EQ(alliance.line, L"error_in_returning_row_for_declare_war_table:_unknown_alliance");
    EXPECT_EQ(alliance.code, -1);
    // A member's column depends on its orientation, so orientation 9 is fatal even though alliance
    // code 2 is valid.
    FatalError column = Fatal([] { WithCodes(2, 9).DeclareWarTableColumn(); });
    EXPECT_EQ(column.line, L"error_in_returning_column_for_declare_war_table:_unknown_orientation");
    EXPECT_EQ(column.code, 1);
    EXPECT_EQ(WithCodes(6, 9).DeclareWarTableColumn(), 0);  // a leader's column needs no orientation
}

// One table drives all four namers through a function pointer, so the meaning of the code differs
// by row: AllianceName takes an alliance code, TargetAllianceName an orientation. Hence 3 is
// "comintern" for the first but "allies" for the second, as 3 % 3 + 1 = 1.
TEST(Alliances, NamesOfTheCodes) {
    using Namer = void (*)(int, std::wstring&, bool);
    struct Case {
        Namer namer;
        int code;
        const wchar_t* plain;
        const wchar_t* variant;  // null: the same as plain
    };
    const Case cases[] = {
        {cCountry::AllianceName, 0, L"neutral_countries", L"neutral_countries2"},
        {cCountry::AllianceName, 1, L"allies", L"allies2"},
        {cCountry::AllianceName, 4, L"allies", L"allies2"},
        {cCountry::AllianceName, 5, L"axis", L"axis2"},
        {cCountry::AllianceName, 3, L"comintern", L"comintern2"},
        {cCountry::AllianceName, 9, L"neutral_countries", L"neutral_countries2"},
        {cCountry::TargetAllianceName, 3, L"allies", L"allies2"},
        {cCountry::TargetAllianceName, 1, L"axis", L"axis2"},
        {cCountry::TargetAllianceName, 5, L"comintern", L"comintern2"},
        {cCountry::TargetAllianceName, 6, L"hey,_error!", nullptr},
        {cCountry::OrientationName, 0, L"firm_democracy", L"firm_democracy2"},
        {cCountry::OrientationName, 1, L"nationalist_regime", L"nationalist_regime2"},
        {cCountry::OrientationName, 2, L"communist_regime", L"communist_regime2"},
        {cCountry::OrientationName, 3, L"pro-allied", L"Pro-allied"},
        {cCountry::OrientationName, 4, L"pro-axis", L"Pro-axis"},
        {cCountry::OrientationName, 5, L"pro-communist", L"Pro-communist"},
        {cCountry::OrientationName, 6, L"untouched", nullptr},
        {cCountry::ZoneOfInfluenceName, 0, L"none", L"none2"},
        {cCountry::ZoneOfInfluenceName, 1, L"allied", L"allied2"},
        {cCountry::ZoneOfInfluenceName, 2, L"axis", L"axis2"},
        {cCountry::ZoneOfInfluenceName, 3, L"comintern", L"comintern2"},
        {cCountry::ZoneOfInfluenceName, 4, L"untouched", nullptr},
    };
    for (const Case& c : cases) {
        // The seed shows whether the namer wrote at all. OrientationName with 6 and
        // ZoneOfInfluenceName with 4 must leave the caller's text alone, while AllianceName with 9
        // falls back to the neutral name.
        std::wstring text = L"untouched";
        c.namer(c.code, text, false);
        EXPECT_EQ(text, c.plain) << c.code;
        // Seeded again because the first call's result would hide a second call that writes
        // nothing, as in the row for "hey,_error!", where both calls expect the same text.
        text = L"untouched";
        c.namer(c.code, text, true);
        EXPECT_EQ(text, c.variant ? c.variant : c.plain) << c.code;
    }
}

TEST(Alliances, OrientationShiftAfterACoup) {
    // Rows are the orientation behind the coup, columns the country's own. A firm orientation
    // (0-2) stays only if the coup has that same one; otherwise it softens to own + 3, so own 2
    // under coup 0 gives 5. A leaning one (3-5) takes the leaning form of the coup's side, so own
    // 4 under coup 0 gives 3, but turns firm if a firm coup is of its own side: own 4 under coup 1
    // gives 1.
    const int shift[6][6] = {
        {0, 4, 5, 0, 3, 3}, {3, 1, 5, 4, 1, 4}, {3, 4, 2, 5, 5, 2},
        {3, 4, 5, 3, 3, 3}, {3, 4, 5, 4, 4, 4}, {3, 4, 5, 5, 5, 5},
    };
    for (int other = 0; other <= 5; ++other) {
        for (int own = 0; own <= 5; ++own) {
            cCountry country = WithCodes(0, own);
            country.ShiftOrientationToward(WithCodes(0, other));
            EXPECT_EQ(country.orientation, shift[other][own]) << "own " << own << ", coup by " << other;
        }
    }
    cCountry proAxis = WithCodes(0, 4);
    proAxis.ShiftOrientationToward(WithCodes(0, 1));
    EXPECT_EQ(proAxis.orientation, 1);
    // Set back because the first shift left 1 here; starting from 1, a coup by 0 would give 4
    // instead of 3.
    proAxis.orientation = 4;
    proAxis.ShiftOrientationToward(WithCodes(0, 0));
    EXPECT_EQ(proAxis.orientation, 3);
    // An orientation outside 0 to 5 on either side makes the shift do nothing. The middle pair has
    // a valid own orientation and an unknown other one.
    for (auto [own, other] : {std::pair{7, 0}, {2, 6}, {-1, 3}}) {
        cCountry country = WithCodes(0, own);
        country.ShiftOrientationToward(WithCodes(0, other));
        EXPECT_EQ(country.orientation, own);
    }
}

TEST(Alliances, JoiningSpreadsTheJoinersWarsToTheAllianceAndTheLeadersToTheJoiner) {
    CapturedLog log;
    World world({{L"Arland", 4}, {L"Borvia", 5}, {L"Cestria", 0}, {L"Dorn", 2}, {L"Elsk", 0}, {L"Fenn", 1},
                 {L"Borvia II", 0}});
    world.War(3, 5);  // Cestria - Elsk
    world.War(2, 1);  // Borvia - Arland
    world.War(2, 6);  // Borvia - Fenn
    cCountry& cestria = world.countries[2];
    // Starts below 100 so that the rise to 100 on joining can be seen.
    cestria.allianceEntry = 80;
    ASSERT_TRUE(cestria.JoinAlliance(world.countries, world.relations, 2));
    EXPECT_EQ(cestria.alliance, 2);
    EXPECT_EQ(cestria.allianceEntry, 100);
    // The joiner's own wars are spread first, then the leader's. Borvia is at war with Elsk by the
    // second stage, but Cestria already fights Elsk, so no line appears for that pair.
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{
                               L"Cestria_is_joining_alliance_2",
                               L"own war Cestria-Elsk causes war Borvia-Elsk",
                               L"own war Cestria-Elsk causes war Dorn-Elsk",
                               L"leader's war Borvia-Arland causes war Cestria-Arland",
                               L"leader's war Borvia-Fenn causes war Cestria-Fenn",
                           }));
    // Dorn, in the fourth row, gains the joiner's war with Elsk but not Borvia's earlier wars.
    // Borvia II, neutral and named almost like the leader, stays out of everything.
    EXPECT_EQ(world.Wars(), (std::vector<std::vector<int>>{
                                {0, 1, 1, 0, 0, 0, 0},
                                {1, 0, 0, 0, 1, 1, 0},
                                {1, 0, 0, 0, 1, 1, 0},
                                {0, 0, 0, 0, 1, 0, 0},
                                {0, 1, 1, 1, 0, 0, 0},
                                {0, 1, 1, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0, 0},
                            }));
}

TEST(Alliances, JoiningAnAllianceWithoutALeaderIsRefused) {
    CapturedLog log;
    FatalAsException fatal;
    World world({{L"Arland", 4}, {L"Borvia", 0}, {L"Cestria", 0}, {L"Dorn", 2}});
    // A war of Arland with the member Dorn, which a refused join must not pass on to Cestria.
    world.War(1, 4);
    cCountry& cestria = world.countries[2];
    cestria.allianceEntry = 100;
    // Dorn is a member with code 2, but no country has the leader code 2 + 3 = 5. The refusal
    // leaves alliance, entry value and wars as they were.
    EXPECT_FALSE(cestria.JoinAlliance(world.countries, world.relations, 2));
    EXPECT_EQ(cestria.alliance, 0);
    EXPECT_EQ(cestria.allianceEntry, 100);
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{
                               L"ERROR: cannot_find_leader_for_alliance_5_while_trying_to_add_Cestria_to_that_alliance"}));
    EXPECT_FALSE(world.relations.IsAtWar(3, 1));
    // A game without countries has no leader either.
    cCountryList none;
    cRelationsMatrix nothing;
    EXPECT_FALSE(WithCodes(0).JoinAlliance(none, nothing, 1));
}

TEST(Alliances, TheLastLeaderInCountryOrderLeadsTheJoiner) {
    World world({{L"Old", 4}, {L"Joiner", 0}, {L"New", 4}, {L"Foe", 0}});
    // Only the second of the two leaders is at war, so the joiner's war with Foe shows which one
    // it follows.
    world.War(3, 4);
    ASSERT_TRUE(world.countries[1].JoinAlliance(world.countries, world.relations, 1));
    EXPECT_TRUE(world.relations.IsAtWar(2, 4));
}

TEST(Alliances, TheLeaderJoiningItsOwnAllianceKeepsTheLead) {
    World world({{L"Arland", 4}, {L"Borvia", 5}, {L"Dorn", 0}, {L"Elsk", 0}});
    world.War(2, 1);
    world.War(4, 3);  // Elsk - Dorn
    cCountry& borvia = world.countries[1];
    ASSERT_TRUE(borvia.JoinAlliance(world.countries, world.relations, 2));
    // The code must stay 5. Lowering it to 2 would leave the alliance without a leader, and the
    // next join would be refused.
    EXPECT_EQ(borvia.alliance, 5);
    EXPECT_EQ(borvia.allianceEntry, 100);
    EXPECT_EQ(borvia.TurnOrderGroup(), 1);
    // The alliance still has its leader: a later joiner takes the leader's wars and hands over its own.
    ASSERT_TRUE(world.countries[3].JoinAlliance(world.countries, world.relations, 2));
    EXPECT_EQ(world.countries[3].alliance, 2);
    // Elsk takes over Borvia's war with Arland, and Borvia takes on Elsk's war with Dorn, who is
    // neutral in this world.
    EXPECT_TRUE(world.relations.IsAtWar(4, 1));
    EXPECT_TRUE(world.relations.IsAtWar(2, 3));
}

TEST(Alliances, DeclaringWarOnAnAllianceReachesItsLeaderAndEveryMember) {
    // The member code and the leader code name the same alliance, so both give the same wars; only
    // the number in the first log line differs.
    for (int code : {1, 4}) {
        CapturedLog log;
        World world({{L"Arland", 4}, {L"Borvia", 5}, {L"Elsk", 0}, {L"Fenn", 1}});
        world.countries[2].DeclareWarOnAlliance(world.countries, world.relations, code);
        // Each war is logged in both directions, and the targets come in list order. Borvia
        // belongs to another alliance and does not appear.
        EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{
                                   L"Elsk_is_now_at_war_with_alliance_" + std::to_wstring(code) + L"._wars_are_declared:",
                                   L"Elsk - Arland",
                                   L"Arland - Elsk",
                                   L"Elsk - Fenn",
                                   L"Fenn - Elsk",
                               }));
        EXPECT_EQ(world.Wars(), (std::vector<std::vector<int>>{
                                    {0, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}}));
    }
}

// No rule makes two allies fight each other: a country at war with a member does not join, and a war declared
// on the declarer's own alliance spares the declarer and its allies. Countries: Arland leads the Allies (4),
// Borvia the Axis (5), Cestria is neutral, Dorn an Axis member (2), Fenn an Allied member (1).
TEST(Alliances, NoRuleLeavesTwoAlliesAtWar) {
    struct sCase {
        const char* what;
        // Sets up any earlier wars as well as acting, since each case starts from a world at
        // peace.
        std::function<bool(World&)> act;  // false when the act was refused
        bool done;
        std::vector<std::vector<int>> wars;
    };
    const sCase cases[] = {
        {"Cestria, at war with Dorn, joins the Axis",
         [](World& w) {
             w.War(3, 4);
             return w.countries[2].JoinAlliance(w.countries, w.relations, 2);
         },
         false, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}}},
        {"Cestria, at war with Borvia, joins the Axis",
         [](World& w) {
             // The enemy is the leader this time, not a member. The join is refused too, and the
             // earlier war remains.
             w.War(3, 2);
             return w.countries[2].JoinAlliance(w.countries, w.relations, 2);
         },
         false, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"Fenn declares war on its own Allies",
         [](World& w) {
             w.countries[4].DeclareWarOnAlliance(w.countries, w.relations, 1);
             return true;
         },
         true, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"Dorn declares war on the Allies",
         [](World& w) {
             // The contrast to the case before: Dorn is outside the Allies, so both Arland and
             // Fenn are reached. Its own leader Borvia is not drawn in.
             w.countries[3].DeclareWarOnAlliance(w.countries, w.relations, 4);
             return true;
         },
         true, {{0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 1, 0}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedLog log;
        World world({{L"Arland", 4}, {L"Borvia", 5}, {L"Cestria", 0}, {L"Dorn", 2}, {L"Fenn", 1}});
        EXPECT_EQ(c.act(world), c.done);
        // Holds in every case: Cestria is either refused or takes no part.
        EXPECT_EQ(world.countries[2].alliance, 0);
        EXPECT_EQ(world.Wars(), c.wars);
    }
}
