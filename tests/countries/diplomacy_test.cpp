// The diplomatic acts: each check's refusals in order with their keys, the costs and chances, the six
// declaration cases with their war matrices, and the acts with injected draws. The shipped English texts
// are loaded, so every text written here is also checked against its arguments.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/diplomacy.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

void LoadEnglish() {
    static bool loaded = false;
    if (loaded) return;
    const std::string db = ReadBytes(std::string(TestGameDir()) + "/lang_ENG.db");
    cStringBase::SetExpectedDigest(Md5Hex(db));
    ASSERT_TRUE(gStringBase.Load(std::string(TestGameDir()) + "/lang_LANGID.db", true));
    loaded = true;
}

// The shipped scenario's diplomacy constants: its own rows 91-94 and the global rows 95-114.
void SetOwnConstants(cScenarioConstants& k) {
    const float own[] = {1, 1.5f, 2, 1, 6, 0, 1, 1.5f, 2, 1, 6, 0, 2, 6, 0, 1, 6, 0, 1, 10, 0, 1, 5, 0};
    for (int i = 0; i < 24; ++i) k.SetFloat(869 + i, own[i]);
}

void SetGlobalConstants(cScenarioConstants& k) {
    const int cost[9] = {10, 10, 10, 20, 20, 20, 50, 50, 50};
    const int costHigh[9] = {20, 20, 20, 30, 30, 30, 50, 50, 50};
    const int unrest[9] = {5, 5, 5, 10, 10, 10, 20, 20, 20};
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 6; ++column) {
            k.SetInt(893 + 6 * row + column, column < 3 ? cost[row] : costHigh[row]);
            k.SetInt(947 + 6 * row + column, unrest[row]);
        }
    const float press[] = {1, 6, 0, 0.5f, 0.25f, 2};
    for (int i = 0; i < 6; ++i) k.SetFloat(1001 + i, press[i]);
    const float coup[] = {0.25f, 0.5f, 1.5f, 5, 0, 1, 6, 0, 1, 6, 0};
    for (int i = 0; i < 11; ++i) k.SetFloat(1007 + i, coup[i]);
}

struct sCodes {
    const wchar_t* name;
    int alliance, orientation, zone, entry, strength, points;
};

// A game's countries with their diplomatic values, the war matrix, the global constants and scripted dice.
struct World {
    cCountryList countries;
    cRelationsMatrix relations;
    cScenarioConstants global;
    std::deque<int> draws;
    std::vector<std::pair<int, int>> asked;
    sDiplomacyWorld world{countries, relations, global, [this](int a, int b) {
                              asked.emplace_back(a, b);
                              EXPECT_FALSE(draws.empty()) << "a draw more than scripted";
                              if (draws.empty()) return a;
                              int d = draws.front();
                              draws.pop_front();
                              return d;
                          }};

    World(std::initializer_list<sCodes> list) {
        LoadEnglish();
        SetGlobalConstants(global);
        cCountry record;
        for (const sCodes& c : list) {
            record.id = countries.Count() + 1;
            record.isActive = true;
            record.name = c.name;
            record.alliance = c.alliance;
            record.orientation = c.orientation;
            record.zoneOfInfluence = c.zone;
            record.allianceEntry = c.entry;
            record.politicalStrength = c.strength;
            record.diplomaticPoints = c.points;
            SetOwnConstants(record.constants);
            countries.AppendCopyOf(record);
        }
        relations.Reset(countries.Count());
    }
    cCountry& C(int id) { return *countries.ById(id); }
    void War(int a, int b) {
        relations.SetWar(a, b, true);
        relations.SetWar(b, a, true);
    }
    // "1-2 1-3": every pair at war, lower ID first.
    std::string Wars() const {
        std::string text;
        for (int a = 1; a <= countries.Count(); ++a)
            for (int b = a + 1; b <= countries.Count(); ++b) {
                EXPECT_EQ(relations.IsAtWar(a, b), relations.IsAtWar(b, a)) << a << "-" << b;
                if (relations.IsAtWar(a, b)) text += (text.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
            }
        return text;
    }
};

// Germany (Axis leader), Italy (neutral pro-axis), the UK (Allies leader), the USSR (Comintern leader),
// Denmark (neutral firm democracy, no zone), Hungary (neutral nationalist in the Axis zone), Greece (neutral
// pro-allied in the Axis zone), Sweden (neutral firm democracy in the Allied zone), Romania (Axis member).
World Europe() {
    return World({{L"Germany", 5, 1, 2, 100, 80, 8},
                  {L"Italy", 0, 4, 2, 40, 60, 30},
                  {L"United Kingdom", 4, 0, 1, 100, 80, 50},
                  {L"Soviet Union", 6, 2, 3, 100, 90, 50},
                  {L"Denmark", 0, 0, 0, 0, 40, 5},
                  {L"Hungary", 0, 1, 2, 50, 30, 5},
                  {L"Greece", 0, 3, 2, 20, 40, 5},
                  {L"Sweden", 0, 0, 1, 10, 50, 5},
                  {L"Romania", 2, 4, 2, 100, 40, 5}});
}

}  // namespace

TEST(Diplomacy, ChecksRefuseInTheirOrderWithTheirKeys) {
    struct sCase {
        const char* what;
        eDiplomacyAct act;
        int actor, target;
        std::function<void(World&)> setup;
        bool allowed;
        const char* key;
    };
    const sCase cases[] = {
        // Delaying the own entry.
        {"delay in alliance", eDiplomacyAct::kDelayEntry, 9, 9, nullptr, false, "diplomacy_country_already_in_alliance"},
        {"delay at 0", eDiplomacyAct::kDelayEntry, 5, 5, nullptr, false, "diplomacy_alliance_already_at_minimum_level"},
        {"delay twice", eDiplomacyAct::kDelayEntry, 2, 2, [](World& w) { w.C(2).DoneDelayWarEntry = true; }, false,
         "diplomacy_delaying_alliance_entry_only_once_per_turn"},
        {"delay poor", eDiplomacyAct::kDelayEntry, 2, 2, [](World& w) { w.C(2).diplomaticPoints = 89; }, false,
         "diplomacy_not_enough_dp"},
        {"delay", eDiplomacyAct::kDelayEntry, 2, 2, [](World& w) { w.C(2).diplomaticPoints = 90; }, true,
         "diplomacy_attempt_to_keep_away_from_joining_alliance"},
        // Hastening it.
        {"hasten in alliance", eDiplomacyAct::kHastenEntry, 1, 1, nullptr, false, "diplomacy_country_already_in_alliance"},
        {"hasten twice", eDiplomacyAct::kHastenEntry, 2, 2, [](World& w) { w.C(2).DoneHasteWarEntry = true; }, false,
         "diplomacy_hasting_alliance_entry_only_once_per_turn"},
        {"hasten poor", eDiplomacyAct::kHastenEntry, 5, 5, nullptr, false, "diplomacy_not_enough_dp"},
        {"hasten", eDiplomacyAct::kHastenEntry, 2, 2, [](World& w) { w.C(2).diplomaticPoints = 90; }, true,
         "diplomacy_attempt_to_bring_closer_to_alliance"},
        // Elections.
        {"elections regime", eDiplomacyAct::kElections, 6, 6, nullptr, false, "diplomacy_elections_not_possible_in_regimes"},
        {"elections twice", eDiplomacyAct::kElections, 2, 2, [](World& w) { w.C(2).DoneParliamentaryElections = true; },
         false, "diplomacy_elections_only_once_per_game"},
        {"elections at war", eDiplomacyAct::kElections, 2, 2, [](World& w) { w.War(2, 5); }, false,
         "diplomacy_elections_not_possible_during_war"},
        {"elections in alliance", eDiplomacyAct::kElections, 9, 9, nullptr, false,
         "diplomacy_elections_not_possible_only_neutral"},
        {"elections democracy", eDiplomacyAct::kElections, 5, 5, nullptr, true,
         "diplomacy_elections_firm_democracies_only_to_weaker"},
        {"elections", eDiplomacyAct::kElections, 2, 2, nullptr, true, "diplomacy_elections_choose_winning_orientation"},
        // Changing the orientation.
        {"orientation twice", eDiplomacyAct::kChangeOrientation, 2, 2,
         [](World& w) { w.C(2).DoneTurnInOrientation = true; }, false, "diplomacy_can_change_orientation_only_once_per_turn"},
        {"orientation poor", eDiplomacyAct::kChangeOrientation, 2, 2, [](World& w) { w.C(2).diplomaticPoints = 59; }, false,
         "diplomacy_not_enough_dp"},
        {"orientation at war", eDiplomacyAct::kChangeOrientation, 2, 2,
         [](World& w) {
             w.C(2).diplomaticPoints = 60;
             w.War(2, 5);
         },
         false, "diplomacy_can_change_orientation_not_possible_during_war"},
        {"orientation in alliance", eDiplomacyAct::kChangeOrientation, 9, 9, [](World& w) { w.C(9).politicalStrength = 5; },
         false, "diplomacy_can_change_orientation_not_possible_in_alliance"},
        {"orientation unrest 75", eDiplomacyAct::kChangeOrientation, 2, 2,
         [](World& w) {
             w.C(2).diplomaticPoints = 60;
             w.C(2).socialUnrest = 75.0f;
         },
         false, "diplomacy_can_change_orientation_not_possible_social_unrest"},
        {"orientation unrest 74.9", eDiplomacyAct::kChangeOrientation, 2, 2,
         [](World& w) {
             w.C(2).diplomaticPoints = 60;
             w.C(2).socialUnrest = 74.9f;
         },
         true, ""},
        // Declaring war.
        {"war on itself", eDiplomacyAct::kDeclareWar, 2, 2, nullptr, false, "diplomacy_can_declare_war_not_on_ally"},
        {"war on an ally", eDiplomacyAct::kDeclareWar, 1, 9, nullptr, false, "diplomacy_can_declare_war_not_on_ally"},
        {"war similar", eDiplomacyAct::kDeclareWar, 1, 6, nullptr, false, "diplomacy_can_declare_war_similar_orientation"},
        {"war again", eDiplomacyAct::kDeclareWar, 1, 5, [](World& w) { w.War(1, 5); }, false,
         "diplomacy_can_declare_war_already_war_with_country"},
        {"war on a member", eDiplomacyAct::kDeclareWar, 3, 9, nullptr, false,
         "diplomacy_can_declare_war_country_is_member_of_alliance_declare_war_on_leader"},
        // Sweden leans to the Allies and lies in their zone: a British declaration would make it an ally.
        {"war bringing in an ally", eDiplomacyAct::kDeclareWar, 3, 8, [](World& w) { w.C(3).orientation = 1; }, false,
         "diplomacy_can_declare_war_not_on_ally"},
        {"war poor", eDiplomacyAct::kDeclareWar, 1, 5, [](World& w) { w.C(1).diplomaticPoints = 7; }, false,
         "diplomacy_not_enough_dp"},
        {"war", eDiplomacyAct::kDeclareWar, 1, 5, nullptr, true, "diplomacy_can_declare_war_on_country_social_unrest_increase"},
        {"war with a join", eDiplomacyAct::kDeclareWar, 1, 8, [](World& w) { w.C(1).diplomaticPoints = 20; }, true,
         "diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance"},
        // Exerting pressure.
        {"pressure on a member", eDiplomacyAct::kExertPressure, 3, 9, nullptr, false,
         "diplomacy_can_extern_pressure_country_already_in_alliance"},
        {"pressure allied twice", eDiplomacyAct::kExertPressure, 3, 5, [](World& w) { w.C(5).DoneExertPressureAllied = true; },
         false, "diplomacy_can_exert_pressure_only_once_per_turn_note_allies"},
        {"pressure axis twice", eDiplomacyAct::kExertPressure, 1, 5, [](World& w) { w.C(5).DoneExertPressureAxis = true; },
         false, "diplomacy_can_exert_pressure_only_once_per_turn_note_axis"},
        {"pressure comintern twice", eDiplomacyAct::kExertPressure, 4, 5,
         [](World& w) { w.C(5).DoneExertPressureComintern = true; }, false,
         "diplomacy_can_exert_pressure_only_once_per_turn_note_comintern"},
        {"pressure by another side", eDiplomacyAct::kExertPressure, 3, 5, [](World& w) { w.C(5).DoneExertPressureAxis = true; },
         true, "diplomacy_can_exert_pressure_hasten_alliance_entry_of_country_cost"},
        {"pressure poor", eDiplomacyAct::kExertPressure, 1, 5, nullptr, false, "diplomacy_not_enough_dp"},
        {"pressure against", eDiplomacyAct::kExertPressure, 1, 5, [](World& w) { w.C(1).diplomaticPoints = 80; }, true,
         "diplomacy_can_exert_pressure_decrease_alliance_entry_of_country_cost_chance"},
        // Staging a coup.
        {"coup in a member", eDiplomacyAct::kStageCoup, 3, 9, nullptr, false, "diplomacy_can_coup_detat_only_in_neutral"},
        {"coup at war", eDiplomacyAct::kStageCoup, 3, 6, [](World& w) { w.War(6, 7); }, false,
         "diplomacy_can_coup_detat_only_in_countries_not_at_war"},
        {"coup same orientation", eDiplomacyAct::kStageCoup, 3, 5, nullptr, false,
         "diplomacy_can_coup_detat_same_orientation_of_country"},
        {"coup poor", eDiplomacyAct::kStageCoup, 1, 5, nullptr, false, "diplomacy_not_enough_dp"},
        {"coup", eDiplomacyAct::kStageCoup, 1, 5, [](World& w) { w.C(1).diplomaticPoints = 60; }, true,
         "diplomacy_can_coup_detat_try_to_stage_in_country_cost_chance"},
    };
    CapturedLog log;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        World w = Europe();
        if (c.setup) c.setup(w);
        sDiplomacyAnswer answer = CheckDiplomacyAct(w.world, c.act, c.actor, c.target);
        EXPECT_EQ(answer.allowed, c.allowed);
        EXPECT_EQ(answer.key, c.key);
        EXPECT_EQ(answer.text.empty(), std::string(c.key).empty()) << EncodeUtf8(answer.text);
    }
    EXPECT_FALSE(log.Contains(L"WARNING")) << "a text did not take its arguments";
    EXPECT_FALSE(log.Contains(L"ERROR"));
}

TEST(Diplomacy, CostsAndChances) {
    World w = Europe();
    const sDiplomacyWorld& d = w.world;
    // Germany, an Axis member's row 1, against neutral Denmark (column 5): slot 904 = 20, times 40 / 100.
    EXPECT_EQ(DeclareWarCost(d, w.C(1), w.C(5)), 8);
    EXPECT_EQ(DeclareWarUnrest(d, w.C(1), w.C(5)), 5);
    // An Axis member (row 4) against a neutral firm democracy: slot 922.
    w.global.SetInt(922, 35);
    EXPECT_EQ(DeclareWarCost(d, w.C(9), w.C(5)), 14);
    EXPECT_EQ(DeclareWarCost(d, w.C(9), w.C(2)), 18);  // slot 921 = 30, times 60 / 100
    // Pressure: dissimilar orientations cost the strength times slot 1006; the chance (100 - 40) x 0.25.
    EXPECT_EQ(ExertPressureCost(d, w.C(1), w.C(5)), 80);
    EXPECT_EQ(ExertPressureChance(d, w.C(1), w.C(5)), 15);
    EXPECT_EQ(ExertPressureChance(d, w.C(1), w.C(7)), 30);  // a leaning target: x 0.5
    EXPECT_EQ(ExertPressureCost(d, w.C(3), w.C(5)), 40);
    EXPECT_EQ(ExertPressureChance(d, w.C(3), w.C(5)), 100);
    EXPECT_EQ(CoupCost(d, w.C(5)), 60);
    EXPECT_EQ(CoupChance(d, w.C(5)), 15);
    EXPECT_EQ(CoupChance(d, w.C(7)), 30);
    // Delay and hasten: the strength times the factor of the orientation, truncated, at least 1.
    EXPECT_EQ(DelayAllianceEntryCost(w.C(2)), 90);    // pro-axis: x 1.5
    EXPECT_EQ(HastenAllianceEntryCost(w.C(6)), 60);   // nationalist: x 2
    EXPECT_EQ(DelayAllianceEntryCost(w.C(5)), 40);    // firm democracy: x 1
    w.C(5).politicalStrength = 0;
    EXPECT_EQ(DelayAllianceEntryCost(w.C(5)), 1);
}

TEST(Diplomacy, TheSixDeclarationCasesAndTheirFallbacks) {
    struct sCase {
        const char* what;
        int attacker, target;
        std::function<void(World&)> setup;
        int warCase;
        const char* wars;
        int targetAlliance;
    };
    const sCase cases[] = {
        {"neutral on a neutral", 2, 7, nullptr, 1, "2-7", 0},
        // Sweden, pro-Allied in the Allied zone, joins the Allies and so meets the UK's war with Germany.
        {"neutral on a neutral of its zone", 2, 8, [](World& w) { w.War(1, 3); }, 2, "1-3 1-8 2-3 2-8", 1},
        {"neutral on a leader", 2, 3, nullptr, 3, "2-3", 4},
        {"member on a neutral off its zone", 1, 5, nullptr, 4, "1-5 5-9", 0},
        {"member on a neutral of its zone", 1, 8, nullptr, 5, "1-3 1-8 3-9 8-9", 1},
        // A member that surrendered keeps its code: the alliance's entry takes it into the war too.
        {"member on a neutral of its zone, with a surrendered member", 1, 8, [](World& w) {
             w.C(7).alliance = 1;
             w.C(7).isActive = false;
         }, 5, "1-3 1-7 1-8 3-9 7-9 8-9", 1},
        {"member on a leader", 1, 4, nullptr, 6, "1-4 4-9", 6},
        // With no Allied leader, Sweden cannot join: case 2 stands as case 1 and case 5 as case 4.
        {"no leader to follow (2)", 2, 8, [](World& w) { w.C(3).alliance = 0; }, 1, "2-8", 0},
        {"no leader to follow (5)", 1, 8, [](World& w) { w.C(3).alliance = 0; }, 4, "1-8 8-9", 0},
        // Sweden at war with the UK cannot join the UK's alliance either: no ally of its enemy.
        {"at war with the alliance (2)", 2, 8, [](World& w) { w.War(3, 8); }, 1, "2-8 3-8", 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        World w = Europe();
        if (c.setup) c.setup(w);
        CapturedLog log;
        const int points = w.C(c.attacker).diplomaticPoints;
        const int cost = DeclareWarCost(w.world, w.C(c.attacker), w.C(c.target));
        const int unrest = DeclareWarUnrest(w.world, w.C(c.attacker), w.C(c.target));
        EXPECT_EQ(DeclareWar(w.world, w.C(c.attacker), w.C(c.target), true), c.warCase);
        EXPECT_EQ(w.Wars(), c.wars);
        EXPECT_EQ(w.C(c.target).alliance, c.targetAlliance);
        EXPECT_EQ(w.C(c.attacker).diplomaticPoints, points - cost);
        EXPECT_FLOAT_EQ(w.C(c.attacker).socialUnrest, static_cast<float>(unrest));
        EXPECT_TRUE(log.Contains(w.C(c.attacker).name + L" declares war on " + w.C(c.target).name + L" (CASE " +
                                 std::to_wstring(c.warCase) + L")"));
        EXPECT_FALSE(log.Contains(L"ERROR"));
        std::wstring result = DeclarationResultText(w.C(c.attacker), w.C(c.target), c.warCase);
        EXPECT_FALSE(result.empty());
        EXPECT_FALSE(log.Contains(L"WARNING"));
    }
    // Unpaid (the events' way): nothing is charged.
    World w = Europe();
    DeclareWar(w.world, w.C(1), w.C(5), false);
    EXPECT_EQ(w.C(1).diplomaticPoints, 8);
    EXPECT_EQ(w.C(1).socialUnrest, 0.0f);
}

TEST(Diplomacy, EntryActsRollTheirDiceAndHoldTheEntryWithin0To100) {
    CapturedLog log;
    struct sCase {
        const char* what;
        std::function<void(World&)> setup;
        bool hasten;
        std::vector<int> draws;
        int entry;
        int alliance;
    };
    const sCase cases[] = {
        // Slot 872 = 2.5 throws three dice.
        {"delay 2.5 dice", [](World& w) { w.C(2).constants.SetFloat(872, 2.5f); }, false, {1, 2, 3}, 34, 0},
        {"delay no dice", [](World& w) {
             w.C(2).constants.SetFloat(872, 0);
             w.C(2).constants.SetFloat(874, 4);
         }, false, {}, 36, 0},
        {"delay below 0", [](World& w) { w.C(2).allianceEntry = 3; }, false, {6}, 0, 0},
        {"hasten", nullptr, true, {5}, 45, 0},
        {"hasten above 99", [](World& w) { w.C(2).allianceEntry = 97; }, true, {5}, 100, 2},
        // No Axis leader: Italy stays neutral at a full entry.
        {"hasten without a leader", [](World& w) {
             w.C(2).allianceEntry = 97;
             w.C(1).alliance = 0;
         }, true, {5}, 100, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        World w = Europe();
        w.C(2).diplomaticPoints = 100;
        if (c.setup) c.setup(w);
        w.draws.assign(c.draws.begin(), c.draws.end());
        std::wstring text;
        if (c.hasten)
            HastenAllianceEntry(w.world, w.C(2), text);
        else
            DelayAllianceEntry(w.world, w.C(2), text);
        EXPECT_TRUE(w.draws.empty());
        EXPECT_EQ(w.C(2).allianceEntry, c.entry);
        EXPECT_EQ(w.C(2).alliance, c.alliance);
        EXPECT_EQ(w.C(2).diplomaticPoints, 10);  // 60 x 1.5
        EXPECT_TRUE(c.hasten ? w.C(2).DoneHasteWarEntry : w.C(2).DoneDelayWarEntry);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_FALSE(log.Contains(L"WARNING"));
}

TEST(Diplomacy, ElectionsAndOrientationChanges) {
    CapturedLog log;
    // Elections: two dice of 6 lower the entry when the country turns away from its leaning.
    struct sElection {
        int from, to;
        int entry, orientation;
        const char* key;
    };
    const sElection elections[] = {
        {4, 3, 31, 3, "Alliance entry 40% -> 31%"},  // pro-axis Italy turns pro-allied: 40 - (4 + 5)
        {4, 5, 31, 5, "Alliance entry 40% -> 31%"},
        {4, 1, 40, 1, "becomes"},
        {0, 3, 40, 3, "pro-allied."},
    };
    for (const sElection& e : elections) {
        SCOPED_TRACE(e.to);
        World w = Europe();
        w.C(2).orientation = e.from;
        w.draws = {4, 5};
        std::wstring text;
        HoldElections(w.world, w.C(2), e.to, text);
        EXPECT_TRUE(w.draws.empty());
        EXPECT_EQ(w.C(2).allianceEntry, e.entry);
        EXPECT_EQ(w.C(2).orientation, e.orientation);
        EXPECT_TRUE(w.C(2).DoneParliamentaryElections);
        EXPECT_NE(text.find(DecodeUtf8(e.key)), std::wstring::npos) << EncodeUtf8(text);
    }
    {
        // An orientation outside 0-5 changes nothing.
        World w = Europe();
        std::wstring text;
        HoldElections(w.world, w.C(2), 6, text);
        EXPECT_EQ(w.C(2).orientation, 4);
        EXPECT_FALSE(w.C(2).DoneParliamentaryElections);
        EXPECT_TRUE(text.empty());
    }
    // Orientation changes: the three groups A (1d6), B (1d10), M (1d5) are always thrown.
    struct sChange {
        int from, asked;
        int orientation;
        float unrest;
        int entry;
    };
    const sChange changes[] = {
        {0, 5, 3, 4.0f, 40},  // a firm democracy ignores the request and turns pro-allied
        {1, 0, 4, 4.0f, 40},
        {4, 1, 1, 4.0f, 40},  // hardening into the firm orientation of its leaning
        {4, 3, 3, 7.0f, 38},  // turning away: unrest + B, entry - A
    };
    for (const sChange& c : changes) {
        SCOPED_TRACE(c.from * 10 + c.asked);
        World w = Europe();
        w.C(2).orientation = c.from;
        w.draws = {2, 7, 4};
        std::wstring text;
        ChangeOrientation(w.world, w.C(2), c.asked, text);
        EXPECT_TRUE(w.draws.empty());
        EXPECT_EQ(w.C(2).orientation, c.orientation);
        EXPECT_FLOAT_EQ(w.C(2).socialUnrest, c.unrest);
        EXPECT_EQ(w.C(2).allianceEntry, c.entry);
        EXPECT_EQ(w.C(2).diplomaticPoints, -30);
        EXPECT_TRUE(w.C(2).DoneTurnInOrientation);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_FALSE(log.Contains(L"WARNING"));
}

TEST(Diplomacy, PressureAndCoups) {
    CapturedLog log;
    {
        // Similar orientations: chance 100, the entry rises; the UK's side is marked.
        World w = Europe();
        w.draws = {100, 3};
        std::wstring text;
        ExertPressure(w.world, w.C(3), w.C(7), text);
        EXPECT_EQ(w.C(7).allianceEntry, 23);
        EXPECT_TRUE(w.C(7).DoneExertPressureAllied);
        EXPECT_EQ(w.C(3).diplomaticPoints, 10);
    }
    {
        // Germany presses Denmark (chance 15): a roll of 16 fails, 15 succeeds and lowers the entry.
        World w = Europe();
        w.C(1).diplomaticPoints = 200;
        w.C(5).allianceEntry = 10;
        w.draws = {16};
        std::wstring text;
        ExertPressure(w.world, w.C(1), w.C(5), text);
        EXPECT_EQ(w.C(5).allianceEntry, 10);
        EXPECT_NE(text.find(L"in vain"), std::wstring::npos);
        w.draws = {15, 6};
        ExertPressure(w.world, w.C(1), w.C(5), text);
        EXPECT_EQ(w.C(5).allianceEntry, 4);
        EXPECT_EQ(w.C(1).diplomaticPoints, 40);
        EXPECT_TRUE(w.C(5).DoneExertPressureAxis);
    }
    {
        // A pressure that fills the entry brings Greece into the Allies.
        World w = Europe();
        w.C(7).allianceEntry = 97;
        w.draws = {1, 6};
        std::wstring text;
        ExertPressure(w.world, w.C(3), w.C(7), text);
        EXPECT_EQ(w.C(7).alliance, 1);
        EXPECT_NE(text.find(L"joins"), std::wstring::npos);
    }
    {
        // A coup in Denmark (chance 15): success shifts its orientation and drops the entry by 1d6.
        World w = Europe();
        w.C(1).diplomaticPoints = 60;
        w.C(5).allianceEntry = 10;
        w.draws = {15, 4};
        std::wstring text;
        StageCoup(w.world, w.C(1), w.C(5), text);
        EXPECT_EQ(w.C(5).orientation, 3);
        EXPECT_EQ(w.C(5).allianceEntry, 6);
        EXPECT_EQ(w.C(1).diplomaticPoints, 0);
        // A failure (pro-allied now: chance 30): strength + 5; the dissimilar target's entry rises by 1d6.
        w.draws = {31, 3};
        StageCoup(w.world, w.C(1), w.C(5), text);
        EXPECT_EQ(w.C(5).politicalStrength, 45);
        EXPECT_EQ(w.C(5).allianceEntry, 9);
    }
    EXPECT_FALSE(log.Contains(L"WARNING"));
}
