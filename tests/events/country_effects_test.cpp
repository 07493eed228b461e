// The country effects, each on a fresh small game: values, clamps, joins, wars, technology, doctrine months,
// flags, refusals of parameters outside their tables, and the effects this version does not carry out.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <random>

#include "countries/country.h"
#include "events/event_manager.h"
#include "events/event_methods.h"
#include "map/cities.h"
#include "tests/events/event_test_game.h"
#include "units/convoy.h"

namespace {

sEventEffect MakeEffect(const wchar_t* method, std::initializer_list<double> params) {
    sEventEffect effect;
    effect.method = method;
    effect.line = 42;
    int k = 0;
    for (double p : params) effect.param[static_cast<size_t>(k++)] = p;
    return effect;
}

// ById's result is dereferenced without a null check, so the ID must be one the test game has: 1,
// 2 or 3.
cCountry& C(EventTestGame& g, int id) { return *g->countries.ById(id); }

}  // namespace

TEST(CountryEffects, ChangeTheCountryAsTheTableSays) {
    using Setup = std::function<void(EventTestGame&)>;
    using Check = std::function<void(EventTestGame&)>;
    // One row is one effect run. An empty setup ({}) is skipped, but check is called
    // unconditionally, and calling an empty std::function throws, so a row with nothing to verify
    // still passes an empty lambda.
    const struct {
        const char* name;
        const wchar_t* method;
        // A list member keeps its values alive only because the rows are brace-initialised in
        // place. A row returned from a helper function would be left pointing at numbers that are
        // gone.
        std::initializer_list<double> params;
        Setup setup;
        Check check;
        // The exact number of messages the manager holds after the effect, so an unexpected
        // announcement fails the row as surely as a missing one.
        size_t messages;
        // Null means the log is not looked at, not that it must be empty.
        const wchar_t* logged;  // a line fragment the effect logs, or null
    } cases[] = {
        {"entry +30 on 80 joins", L"Country.ChangeAllianceEntry", {3, 30}, [](EventTestGame& g) { C(g, 3).allianceEntry = 80; },
         [](EventTestGame& g) {
             // 80 + 30 would be 110; the entry stops at 100, and reaching 100 is also what makes
             // the country join.
             EXPECT_EQ(C(g, 3).allianceEntry, 100);
             EXPECT_EQ(C(g, 3).alliance, kAlliesMember);
         },
         1, nullptr},
        {"entry -30 on 20", L"Country.ChangeAllianceEntry", {3, -30}, [](EventTestGame& g) { C(g, 3).allianceEntry = 20; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 3).allianceEntry, 0); }, 0, nullptr},
        {"set entry 150 joins", L"Country.SetAllianceEntry", {3, 150}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 3).alliance, kAlliesMember); }, 1, nullptr},
        {"a refused join says nothing", L"Country.SetAllianceEntry", {3, 100}, [](EventTestGame& g) { C(g, 3).orientation = kProAxis; C(g, 2).alliance = kAllianceNeutral; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 3).alliance, kAllianceNeutral); }, 0, L"ERROR"},
        {"strength +50 on 80", L"Country.ChangePoliticalStrength", {1, 50}, [](EventTestGame& g) { C(g, 1).politicalStrength = 80; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).politicalStrength, 100); }, 0, nullptr},
        {"set strength 100", L"Country.SetPoliticalStrength", {1, 100}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).politicalStrength, 100); }, 0, nullptr},
        // A playing country's strength stays within 0-100: below 0 it would move after the closer, or never.
        {"set strength 150 refused", L"Country.SetPoliticalStrength", {1, 150}, [](EventTestGame& g) { C(g, 1).politicalStrength = 40; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).politicalStrength, 40); }, 0, L"political strength 150 lies outside 0-100"},
        {"set unrest -5", L"Country.SetSocialUnrest", {1, -5}, [](EventTestGame& g) { C(g, 1).socialUnrest = 40.0f; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).socialUnrest, 0.0f); }, 0, nullptr},
        {"set unrest 250", L"Country.SetSocialUnrest", {1, 250}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).socialUnrest, 100.0f); }, 0, nullptr},
        {"investment +5 on 1", L"Country.ChangeTechInvestment", {1, 3, 5}, [](EventTestGame& g) { C(g, 1).researchInvestment[3] = 1; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).researchInvestment[3], 3); }, 0, nullptr},
        {"investment -5", L"Country.ChangeTechInvestment", {1, 3, -5}, [](EventTestGame& g) { C(g, 1).researchInvestment[3] = 1; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).researchInvestment[3], 0); }, 0, nullptr},
        {"tech level 7 refused", L"Country.SetTechLevel", {1, 7, 4}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).techLevel, (std::array<int, 7>{})); }, 0, L"ERROR: effect Country.SetTechLevel at line 42: parameter 1"},
        {"tech level -1 refused", L"Country.ChangeTechLevel", {1, -1, 4}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).techLevel, (std::array<int, 7>{})); }, 0, L"parameter 1 out of range"},
        {"tech level 6 set", L"Country.SetTechLevel", {1, 6, 3}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).techLevel[6], 3); }, 0, nullptr},
        {"tech level past the scenario's highest refused", L"Country.SetTechLevel", {1, 6, 4}, {},
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).techLevel[6], 0); }, 0, L"technology 6 has levels 0-3 in this scenario, not 4"},
        {"SMP -20 on 15", L"Country.ChangeSMP", {1, -20}, [](EventTestGame& g) { C(g, 1).strategicMovementPoints = 15; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).strategicMovementPoints, 0); }, 0, nullptr},
        {"set DP assigns", L"Country.SetDiplomaticPoints", {1, 7}, [](EventTestGame& g) { C(g, 1).diplomaticPoints = 30; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).diplomaticPoints, 7); }, 0, nullptr},
        {"set PP assigns", L"Country.SetProductionPoints", {1, 12.5}, [](EventTestGame& g) { C(g, 1).productionPoints = 100.7; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 1).productionPoints, 12.5); }, 0, nullptr},
        {"doctrine +2", L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {2, 2},
         [](EventTestGame& g) { C(g, 2).doctrineCountdown = {0, 3, 5, 7, 9}; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 2).doctrineCountdown, (std::array<int, 5>{-1, 4, 6, 8, 10})); }, 0, nullptr},
        {"doctrine -4", L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {2, -4},
         [](EventTestGame& g) { C(g, 2).doctrineCountdown = {0, 3, 5, 7, 9}; C(g, 2).techLevel[2] = 5; },
         [](EventTestGame& g) { EXPECT_EQ(C(g, 2).doctrineCountdown, (std::array<int, 5>{-1, -1, 0, 2, 4})); }, 0, nullptr},
        {"a human's new doctrine level waits for the messages", L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {1, -4},
         [](EventTestGame& g) { C(g, 1).doctrineCountdown = {2, 9, 9, 9, 9}; },
         [](EventTestGame& g) {
             // The first countdown stands at 2, so -4 takes it below zero and the doctrine level
             // is reached at once: technology 2 goes from 0 to 1.
             EXPECT_EQ(C(g, 1).techLevel[2], 1);
             // The host must not have been called while the effect ran; the news is the one
             // message the row expects in the manager's list instead.
             EXPECT_TRUE(g.host->calls.empty());
         },
         1, nullptr},
        // The design's line counts the flags as "max"; ours says which indexes there are. None is skipped unsaid.
        {"flag 40000", L"Flag.SetValue", {40000, 5}, {}, [](EventTestGame&) {}, 0, L"ERR: Flag.SetValue arg out of range: 40000, max is 40000"},
        {"flag 40000 named", L"Flag.SetValue", {40000, 5}, {}, [](EventTestGame&) {}, 0,
         L"flag 40000 lies outside 0-39999; nothing changed"},
        {"flag -1 named", L"Flag.SetValue", {-1, 5}, {}, [](EventTestGame& g) { EXPECT_EQ(g->eventFlags[0], 0); }, 0,
         L"flag -1 lies outside 0-39999; nothing changed"},
        {"flag 39999", L"Flag.SetValue", {39999, 5}, {}, [](EventTestGame& g) { EXPECT_EQ(g->eventFlags[39999], 5); }, 0, nullptr},
        {"flag change -1 named", L"Flag.ChangeValue", {-1, 5}, {}, [](EventTestGame&) {}, 0,
         L"flag -1 lies outside 0-39999; nothing changed"},
        {"war between two neutrals", L"Country.DeclareWarOnCountry", {3, 1},
         [](EventTestGame& g) { C(g, 1).alliance = kAllianceNeutral; },
         [](EventTestGame& g) { EXPECT_TRUE(g->relations.IsAtWar(3, 1)); }, 1, nullptr},
        {"war on oneself", L"Country.DeclareWarOnCountry", {2, 2}, {},
         [](EventTestGame& g) { EXPECT_FALSE(g->relations.IsAtWar(2, 2)); }, 1, L"at line 42 in xml) is an incorrect war declaration!"},
        {"war on an enemy already", L"Country.DeclareWarOnCountry", {1, 2}, [](EventTestGame& g) { g->relations.SetWar(1, 2, true); g->relations.SetWar(2, 1, true); },
         [](EventTestGame&) {}, 1, L"incorrect war declaration"},
        {"country 4 refused", L"Country.ChangeDiplomaticPoints", {4, 5}, {}, [](EventTestGame&) {}, 0, L"parameter 0 out of range"},
        {"orientation 6 refused", L"Country.SetOrientation", {1, 6}, {}, [](EventTestGame& g) { EXPECT_EQ(C(g, 1).orientation, 0); }, 0, L"parameter 1 out of range"},
        {"zone 3 set", L"Country.SetZoneOfInfluence", {1, 3}, {}, [](EventTestGame& g) { EXPECT_EQ(C(g, 1).zoneOfInfluence, 3); }, 0, nullptr},
        {"inactive", L"Country.SetActive", {2, 0.5}, {}, [](EventTestGame& g) { EXPECT_TRUE(C(g, 2).isActive); }, 0, nullptr},
        {"inactive 0 while it holds land", L"Country.SetActive", {2, 0}, {}, [](EventTestGame& g) { EXPECT_TRUE(C(g, 2).isActive); }, 0,
         L"still controls land hex"},
        {"a map effect runs through the world's handlers", L"Hex.SetFortLevel", {1, 1, 3}, {},
         [](EventTestGame& g) { EXPECT_EQ(g->map->GetHex(1, 1).fortLevel, 3); }, 0, nullptr},
    };
    for (const auto& c : cases) {
        // A new game for each row, so a join, a war or a changed value from one row cannot decide
        // the result of the next.
        EventTestGame g("");
        if (c.setup) c.setup(g);
        // The mark goes after the setup and before the effect, so that the search of the recent
        // lines below concerns what the effect logged.
        g.Mark();
        g.manager().ExecuteEffect(MakeEffect(c.method, c.params), *g);
        c.check(g);
        EXPECT_EQ(g.manager().messages.size(), c.messages) << c.name;
        if (c.logged) {
            // The fragment may stand anywhere in any one recent line, so a row can quote just the
            // telling part, and further lines do no harm.
            bool found = false;
            for (const std::wstring& line : g.Recent()) found = found || line.find(c.logged) != std::wstring::npos;
            EXPECT_TRUE(found) << c.name;
        }
    }
}

// One game is carried through three steps whose order matters: a war is declared, that war blocks
// a join, and the same entry change then succeeds at peace.
TEST(CountryEffects, JoinAndWarMessagesReadWell) {
    EventTestGame g("");
    // 90 leaves the +10 further down to land exactly on 100, the value at which a country joins.
    C(g, 3).allianceEntry = 90;
    C(g, 1).alliance = kAllianceNeutral;
    C(g, 3).alliance = kAllianceNeutral;
    g.manager().ExecuteEffect(MakeEffect(L"Country.DeclareWarOnCountry", {3, 1}), *g);
    ASSERT_EQ(g.manager().messages.size(), 1u);
    EXPECT_EQ(g.manager().messages[0].text, L"Placeholder declares war on Arland!");
    // The country that declares comes first and its target second; the comparison is of whole
    // vectors, so the order counts.
    EXPECT_EQ(g.manager().messages[0].concerned, (std::vector<int>{3, 1})) << "news of both sides";
    // Arland becomes the Allies' leader only after the war has begun, which puts Placeholder at
    // war with the leader of the side it would join.
    C(g, 1).alliance = kAlliesLeader;
    // Messages pile up from one effect to the next; without clearing, the war declaration would
    // still be there and the check for silence would fail.
    g.manager().messages.clear();
    // At war with the Allies' leader, Placeholder joins nobody and nothing is said; at peace it joins.
    g.manager().ExecuteEffect(MakeEffect(L"Country.ChangeAllianceEntry", {3, 10}), *g);
    EXPECT_TRUE(g.manager().messages.empty());
    EXPECT_EQ(C(g, 3).alliance, kAllianceNeutral);
    // The war is the obstacle to the join, so it has to end before the second attempt.
    g->relations.EndAllWars(3);
    // The entry is put back to 90 because the blocked attempt may have moved it; the second +10
    // then crosses to 100 from a known value.
    C(g, 3).allianceEntry = 90;
    g.manager().ExecuteEffect(MakeEffect(L"Country.ChangeAllianceEntry", {3, 10}), *g);
    ASSERT_EQ(g.manager().messages.size(), 1u);
    EXPECT_EQ(g.manager().messages[0].text, L"Alliance entry level in Placeholder reaches 100% and Placeholder joins the Allies.");
}

// AddConvoy takes the country, the type, one more number and then the column and row of both
// hexes; RemoveConvoy leaves that third number out, so its hexes start one place earlier.
TEST(CountryEffects, ConvoysGoBetweenTheCitiesOfTheHexes) {
    EventTestGame g("");
    cCity brest, marseille;
    brest.type = marseille.type = CITY_PORT;  // a convoy sails between ports only
    // The hexes get plain pointers to local variables, which the end of the test has to take back.
    g->map->GetHex(0, 0).city = &brest;
    g->map->GetHex(1, 2).city = &marseille;
    g->convoyTable = std::make_unique<cConvoyTable>();
    // Sized for the three countries before any convoy is added.
    g->convoyTable->Resize(3);
    auto& m = g.manager();
    m.ExecuteEffect(MakeEffect(L"Country.AddConvoy", {1, 1, 20, 0, 0, 1, 2}), *g);
    m.ExecuteEffect(MakeEffect(L"Country.AddConvoy", {1, 0, 20, 0, 0, 2, 2}), *g);   // no city there
    m.ExecuteEffect(MakeEffect(L"Country.AddConvoy", {1, 0, 20, 0, 0, 99, 2}), *g);  // off the map
    // An ASSERT rather than an EXPECT, because front() on an empty list would be undefined. The
    // count of 1 also shows that the two bad destinations added nothing.
    ASSERT_EQ(g->convoyTable->ConvoysOf(1)->size(), 1u);
    EXPECT_EQ(g->convoyTable->ConvoysOf(1)->front().destination, &marseille);
    // Same country and same two hexes, but type 0 where the convoy has type 1: the type has to
    // match as well for a removal.
    m.ExecuteEffect(MakeEffect(L"Country.RemoveConvoy", {1, 0, 0, 0, 1, 2}), *g);  // another type stays
    EXPECT_EQ(g->convoyTable->ConvoysOf(1)->size(), 1u);
    m.ExecuteEffect(MakeEffect(L"Country.RemoveConvoy", {1, 1, 0, 0, 1, 2}), *g);
    EXPECT_TRUE(g->convoyTable->ConvoysOf(1)->empty());
    // The cities were declared after the game and so are destroyed before it. Clearing the
    // pointers keeps the map from holding dangling ones while the game is torn down.
    g->map->GetHex(0, 0).city = nullptr;
    g->map->GetHex(1, 2).city = nullptr;
}

TEST(CountryEffects, EveryEffectWithBehaviourHasItsHandler) {
    // Both counters add up bools, one for each matching row.
    int country = 0, carried = 0;
    for (const sEventMethod& row : EffectMethods()) {
        country += row.family == eEffectFamily::kCountryValues;
        carried += IsCarriedOut(row.name);
        // Checked in both directions: a row marked kNoHandler must not be carried out, and a row
        // of another family must be.
        EXPECT_EQ(IsCarriedOut(row.name), row.family != eEffectFamily::kNoHandler)
            << std::string(row.name, row.name + wcslen(row.name));
    }
    // These totals are exact, so adding, removing or moving an effect in the method table means
    // updating them here.
    EXPECT_EQ(country, 37);
    EXPECT_EQ(carried, 108);
}

// Random parameters, within their tables and beyond, on a small game: no crash, and the game's tables stay
// as they were sized.
TEST(CountryEffects, RandomParametersKeepTheGameWhole) {
    // A single game serves all the rounds, so the effects also meet the odd states that earlier
    // ones left behind.
    EventTestGame g("");
    g->convoyTable = std::make_unique<cConvoyTable>();
    g->convoyTable->Resize(3);
    // A fixed seed makes the sequence the same in each run, so a failing round can be repeated.
    std::mt19937 random(2027);
    // The values sit on and around the edges: both ends of a 32-bit int, numbers far beyond them,
    // fractions, and neighbours such as 6 and 7 for technologies or 39999 and 40000 for flags.
    const double values[] = {-2147483648.0, -1e12, -40001, -1, -0.5, 0, 0.5, 1, 2, 3, 4, 6, 7, 99, 39999, 40000, 1e12, 2147483647.0};
    std::vector<const sEventMethod*> methods;
    for (const sEventMethod& row : EffectMethods()) methods.push_back(&row);
    for (int round = 0; round < 3000; ++round) {
        sEventEffect effect;
        effect.method = methods[random() % methods.size()]->name;
        // The round number stands in for the XML line, so an error that quotes its line tells
        // which round caused it.
        effect.line = round;
        // Each parameter slot is filled, whether or not the chosen method reads it.
        for (double& p : effect.param) p = values[random() % std::size(values)];
        g.manager().ExecuteEffect(effect, *g);
        // The checks run after each round and are ASSERTs, so the test stops at the first effect
        // that breaks a rule instead of going on with a damaged game.
        ASSERT_EQ(g->countries.Count(), 3);
        ASSERT_EQ(g->eventFlags.size(), static_cast<size_t>(cGame::kEventFlagCount));
        for (const auto& country : g->countries) {
            ASSERT_GE(country->strategicMovementPoints, 0);
            ASSERT_TRUE(country->orientation >= 0 && country->orientation <= 5);
        }
        // Random parameters will at times name one country as both sides of a war, and that must
        // never be recorded.
        for (int a = 1; a <= 3; ++a) ASSERT_FALSE(g->relations.IsAtWar(a, a));
    }
}
