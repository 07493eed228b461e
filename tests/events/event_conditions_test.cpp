// Conditions: the groups' short-circuits, the expressions and every operand method with its guards, on a
// small game built in code.
#include <gtest/gtest.h>

#include "framework/string_base.h"

#include <thread>

#include "countries/country.h"
#include "files/game_date.h"
#include "events/event_conditions.h"
#include "events/event_file.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "tests/game/game_fixture.h"
#include "units/commander.h"
#include "units/fleet.h"

namespace {

// The code game (six by four hexes of land, 1 Allies leader and human, 2 Axis leader, 3 the placeholder)
// with a value in every field the operands read, a city, a water hex, two sea nodes, a commander and units.
struct ConditionGame : sCodeGame {
    CapturedLog log;
    FatalAsException fatal;
    // The game only points to this fleet and this city: three ships hold the fleet and hex (1, 1)
    // holds the city. They live as long as the fixture's members, not as long as the game's own
    // data.
    cFleet fleet;
    cCity city;

    // A test may hand in its own host to watch what the game asks of it; ownership passes to the
    // base, so a test that wants to read the host later keeps a plain pointer.
    explicit ConditionGame(std::unique_ptr<cRecordingHost> recorder = std::make_unique<cRecordingHost>())
        : sCodeGame(std::move(recorder)) {
        cGame& g = **this;
        g.info.turn = 12;
        cCountry& a = *g.countries.ById(1);
        a.productionPoints = 12.5;
        a.diplomaticPoints = 4;
        a.allianceEntry = 30;
        a.socialUnrest = 7.5f;
        a.warEconomy = 20.0f;
        a.strategicMovementMax = 6;
        a.strategicMovementPoints = 1;
        a.seaTransportPoints = 3;
        a.amphibiousInvasionPoints = 2;
        a.upkeepModifier = 1.25f;
        a.difficulty = 2;
        // The three technology arrays are filled at different indexes with different values, so an
        // operand that read the wrong array or was off by one would give a wrong number in the
        // table.
        a.techLevel[1] = 3;
        a.researchInvestment[2] = 2;
        a.researchProgress[3] = 40;
        a.winterBattle = 50.0f;
        a.mudMove = 75.0f;
        // Zone 2 is listed and zone 1 is not, which gives AI.IsSeaZonePatrolled one case of each
        // answer.
        a.aiData.seaZonesToPatrol = {{2, 5}};
        // Five different values show which slot was read: position 1 must give 11 and position 5
        // must give 15, while position 6 is refused.
        a.aiData.desiredLandForcesStructure = {11, 12, 13, 14, 15};
        g.countries.ById(2)->isActive = false;
        g.relations.SetWar(1, 2, true);
        // Get.WinterBattle and Get.MudMove read these two; Get.WinterMove and Get.MudBattle are
        // expected to stay at 0, so mixing up the four constants would show.
        g.constants.SetFloat(1134, 0.5f);
        g.constants.SetFloat(1137, 0.25f);
        g.eventFlags.assign(cGame::kEventFlagCount, 0);
        // The highest and the lowest flag are set because they are the edges of the range: 39999
        // is read, while 40000 and -1 are refused.
        g.eventFlags[39999] = 9;
        g.eventFlags[0] = 4;
        auto* commander = new sCommander;
        commander->id = 17;
        commander->skill = 7;
        g.units.commanders.push_back(commander);
        g.map->GetHex(4, 1).unit = AddLand(2, 4, 1, 5);
        // This second unit of country 2 has another type, so Country.GetUnitCount for type 0 must
        // give 1; counting without regard to the type would give 2.
        AddLand(2, -1, -1, 6)->SetType(1);
        // The last corner of the six by four map becomes the sea hex that the alliance operands
        // refuse with an error line.
        g.map->GetHex(5, 3).terrain = TERRAIN_WATER;
        city.column = 1;
        city.row = 1;
        city.supply = 20;
        city.productionDamage = 3;
        g.map->GetHex(1, 1).city = &city;
        sWezelGrafuMorz port;
        // Node ids count from 1 in the order of the list, so 0 and 3 are the nearest ids that name
        // no node, and the guard cases use both.
        port.id = 1;
        port.portSize = 4;
        sWezelGrafuMorz zone;
        zone.id = 2;
        // Only country 1 is recorded, so the same zone answers 1 for country 1 and 0 for country
        // 2.
        zone.RecordConvoyOfCountry(1);
        g.seaGraph.Nodes().push_back(port);
        g.seaGraph.Nodes().push_back(zone);
        fleet.node = 2;
        fleet.owner = 1;
        // Three ships share the fleet at node 2, two of type 41 and one of type 40. Asking for
        // type 41 there must give 2: a result of 3 would mean the type was ignored, and asking at
        // node 1 must give 0.
        AddShip(1, 41, 1, 1)->fleet = &fleet;
        AddShip(1, 41, 2, 1)->fleet = &fleet;
        AddShip(1, 40, 3, 1)->fleet = &fleet;
    }
    // Members are destroyed before the sCodeGame base, so without these resets the hex and the
    // ships would point to a dead city and fleet while the base is torn down.
    ~ConditionGame() {
        // The hexes' pointers must not outlive what the fixture owns.
        (*this)->map->GetHex(1, 1).city = nullptr;
        for (auto* ship : (*this)->units.navalUnits) ship->fleet = nullptr;
    }
    double Value(const std::wstring& method, std::vector<double> params) {
        sEventOperand operand;
        operand.line = 9;
        operand.method = method;
        for (size_t k = 0; k < params.size(); ++k) operand.param[k] = params[k];
        return EvaluateOperand(operand, **this);
    }
    // Parses and evaluates in one step. A text that fails to parse is recorded as a failure, but
    // the group is still evaluated, so the return value means something only when parsing
    // succeeded.
    bool Holds(const std::string& xml) {
        sConditionGroup group;
        EXPECT_TRUE(ParseConditionText(xml, group)) << xml;
        return group.Evaluate(**this);
    }
};

// The operands are passed as ready attribute text and the operator as a bare value, all inserted
// unescaped. An empty operand text therefore gives an element without attributes, which the test
// of invalid expressions relies on.
std::string Expression(const std::string& left, const std::string& op, const std::string& right) {
    return "<expression><leftOperand " + left + "/><operator value=\"" + op + "\"/><rightOperand " + right +
           "/></expression>";
}
const std::string kTrue = Expression("constValue=\"1\"", "equals", "constValue=\"1\"");
const std::string kFalse = Expression("constValue=\"1\"", "equals", "constValue=\"2\"");
// With bounds 1 and 6 this holds whatever is drawn, so it never decides a group by chance; its use
// is that computing it moves the random state.
const std::string kRandom = Expression("method=\"System.GetRandomNumber\" param0=\"1\" param1=\"6\"", "greater",
                                       "constValue=\"0\"");

}  // namespace

// One game serves all rows, so an operand that changed the game could spoil the rows after it. The
// comparison is exact, which works because fractions such as 12.5, 7.5 and 0.25 have exact binary
// forms. Values that ConditionGame does not set, such as 5 for political strength, come from the
// base game or from defaults.
TEST(EventOperands, EveryMethodReadsTheGame) {
    ConditionGame g;
    const struct {
        const wchar_t* method;
        std::vector<double> params;
        double value;
    } cases[] = {
        {L"Game.GetCurrentTurn", {}, 12},
        {L"Country.GetProductionPoints", {1}, 12.5},
        {L"Country.GetDiplomaticPoints", {1.9}, 4},  // 1.9 names country 1
        {L"Country.GetVP", {1}, 0},
        {L"Country.GetPoliticalStrength", {1}, 5},
        {L"Country.GetAllianceEntry", {1}, 30},
        {L"Country.GetSocialUnrest", {1}, 7.5},
        {L"Country.HasWarWithCountry", {1, 2}, 1},
        {L"Country.HasWarWithCountry", {1, 3}, 0},
        {L"Country.HadConvoyInSeaZone", {1, 2}, 1},
        {L"Country.HadConvoyInSeaZone", {2, 2}, 0},
        {L"Country.IsActive", {2}, 0},
        {L"Country.IsActive", {1}, 1},
        {L"Country.GetZoneOfInfluence", {1}, 0},
        {L"Country.GetOrientation", {1}, 0},
        {L"Country.GetAlliance", {2}, kAxisLeader},
        {L"Country.IsAIControlled", {1}, 0},
        {L"Country.IsAIControlled", {2}, 1},
        {L"Country.IsAtWar", {1}, 1},
        {L"Country.IsAtWar", {3}, 0},
        {L"Country.GetWarEconomy", {1}, 20},
        {L"Country.GetStrategicMovementPoints", {1}, 6},
        {L"Country.GetSTP", {1}, 3},
        {L"Country.GetAIP", {1}, 2},
        {L"Country.GetUpkeepCost", {1}, 1.25},
        {L"Country.GetDifficultyLevel", {1}, 2},
        {L"Country.GetTechLevel", {1, 1}, 3},
        {L"Country.GetTechInvestment", {1, 2}, 2},
        {L"Country.GetTechResearchProgress", {1, 3}, 40},
        {L"Country.GetWinterBattle", {1}, 50},
        {L"Country.GetWinterMove", {1}, 0},
        {L"Country.GetMudBattle", {1}, 0},
        {L"Country.GetMudMove", {1}, 75},
        {L"Get.WinterBattle", {}, 0.5},
        {L"Get.WinterMove", {}, 0},
        {L"Get.MudBattle", {}, 0},
        {L"Get.MudMove", {}, 0.25},
        {L"Country.GetUnitPurchasePreferences", {1, 1}, 10},
        {L"Country.GetUnitPurchasePreferences", {1, 14}, 0},
        {L"Country.GetMaxNumberOfFrontsForSeaInvasion", {1}, 2},
        {L"Country.GetMaxSafeMoveCost", {1}, 5},
        {L"Country.GetMaxCoveringUnitDistance", {1}, 3},
        {L"Country.GetMaxUnitCountOnFront", {1}, 15},
        {L"Country.GetMinRatioToPatchFront", {1}, 2.5},
        {L"Country.GetDesiredLandForcesStructure", {1, 1}, 11},  // counted from 1
        {L"Country.GetDesiredLandForcesStructure", {1, 5}, 15},
        {L"Country.GetAICarrierTargetsPriorities", {1, 9}, 10},
        {L"AI.IsSeaZonePatrolled", {1, 2}, 1},
        {L"AI.IsSeaZonePatrolled", {1, 1}, 0},
        {L"Country.GetShipsAmountInSeaZone", {1, 2, 41}, 2},
        {L"Country.GetShipsAmountInSeaZone", {1, 1, 41}, 0},
        {L"Country.GetUnitCount", {2, 0}, 1},  // the units of country p0 only
        {L"Country.GetUnitCount", {1, 0}, 0},
        {L"Country.GetUnitCount", {1, 41}, 2},
        {L"Country.GetUnitCount", {2, 7}, 0},
        {L"Flag.GetValue", {39999}, 9},
        {L"Flag.GetValue", {0.7}, 4},
        {L"Commander.GetLevel", {17}, 7},
        {L"Hex.Occupied", {4, 1}, 1},
        {L"Hex.Occupied", {0, 0}, 0},
        {L"Hex.ControlledByCountry", {0, 0, 1}, 1},
        {L"Hex.ControlledByCountry", {0, 0, 1.5}, 0},  // compared as reals
        {L"Hex.OccupiedByUnitOwnedByCountry", {4, 1, 2}, 1},
        {L"Hex.OccupiedByUnitOwnedByCountry", {4, 1, 1}, 0},
        {L"Hex.ControlledByAliance", {0, 0, kAlliesMember}, 1},
        {L"Hex.ControlledByAliance", {4, 0, kAlliesMember}, 0},
        {L"Hex.OccupiedAndControlledByAlliance", {4, 1, kAxisLeader}, 1},
        {L"Hex.OccupiedAndControlledByAlliance", {3, 1, kAxisLeader}, 0},
        {L"City.WasBombed", {1, 1}, 1},
        {L"City.WasBombed", {2, 1}, 0},
        {L"City.GetOwnSupply", {1, 1}, 20},
        {L"City.GetOwnSupply", {2, 1}, -1},
        {L"Port.GetSize", {1}, 4},
        {L"Port.GetSize", {2}, 0},
    };
    // Method names are plain ASCII, so copying each wide character into a char is enough to label
    // a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(g.Value(c.method, c.params), c.value) << std::string(c.method, c.method + wcslen(c.method));
}

// Every guard: a parameter that names nothing gives 0 (-1 for City.GetOwnSupply) with its ERROR line.
TEST(EventOperands, ParametersThatNameNothingGiveZeroWithTheirLine) {
    // Many rows sit just past an accepted value: country 4 after 3, purchase position 15 after 14,
    // carrier target 10 after 9. The 1e300 row expects 2147483647 in its message, so a real too
    // large for an int must be clamped to the limit before the country is looked up. Most rows
    // give only the tail of the message, which is enough for the log search.
    const struct {
        const wchar_t* method;
        std::vector<double> params;
        double value;
        const wchar_t* logged;
    } cases[] = {
        {L"Country.GetPoliticalStrength", {4}, 0,
         L"ERROR: operand Country.GetPoliticalStrength at line 9: param0 names no country (4)"},
        {L"Country.GetProductionPoints", {0}, 0, L"param0 names no country (0)"},
        {L"Country.HasWarWithCountry", {1, -3}, 0, L"param1 names no country (-3)"},
        {L"Country.GetVP", {1e300}, 0, L"param0 names no country (2147483647)"},
        {L"Country.HadConvoyInSeaZone", {1, 3}, 0, L"param1 names no sea node (3)"},
        {L"Port.GetSize", {0}, 0, L"ERROR: operand Port.GetSize at line 9: param0 names no sea node (0)"},
        {L"Country.GetShipsAmountInSeaZone", {1, 9, 41}, 0, L"param1 names no sea node (9)"},
        {L"Commander.GetLevel", {99}, 0, L"Commander with ID=99 not found"},
        {L"Commander.GetLevel", {-1}, 0, L"param0 names no commander (-1)"},
        {L"Country.GetTechLevel", {1, 7}, 0, L"param1 names no technology (7)"},
        {L"Country.GetTechInvestment", {1, -1}, 0, L"param1 names no technology (-1)"},
        {L"Country.GetUnitPurchasePreferences", {1, 15}, 0, L"param1 names no position (15)"},
        {L"Country.GetUnitPurchasePreferences", {1, 0}, 0, L"param1 names no position (0)"},
        {L"Country.GetDesiredLandForcesStructure", {1, 6}, 0, L"param1 names no position (6)"},
        {L"Country.GetAICarrierTargetsPriorities", {1, 10}, 0, L"param1 names no position (10)"},
        {L"Flag.GetValue", {40000}, 0, L"ERR: Flag.GetValue arg out of range: 40000, max is 40000"},
        {L"Flag.GetValue", {-1}, 0, L"ERR: Flag.GetValue arg out of range: -1, max is 40000"},
        {L"Hex.Occupied", {6, 0}, 0, L"ERROR: operand Hex.Occupied at line 9: param0 and param1 name no hex of the map (6, 0)"},
        {L"Hex.ControlledByCountry", {0, -1, 1}, 0, L"name no hex of the map (0, -1)"},
        {L"City.GetOwnSupply", {50, 50}, -1, L"name no hex of the map (50, 50)"},
        {L"City.WasBombed", {-9, 2}, 0, L"name no hex of the map (-9, 2)"},
        {L"Hex.ControlledByAliance", {5, 3, 4}, 0,
         L"ERROR Hex.ControlledByAliance called with arg pointing hex (5, 3) which is sea hex"},
        {L"Hex.OccupiedAndControlledByAlliance", {5, 3, 4}, 0,
         L"ERROR Hex.OccupiedAndControlledByAlliance called with arg pointing hex (5, 3) which is sea hex"},
    };
    for (const auto& c : cases) {
        // Each row gets a new game and with it a new log; otherwise a line written by an earlier
        // row could satisfy the search for this one.
        ConditionGame g;
        EXPECT_EQ(g.Value(c.method, c.params), c.value) << std::string(c.method, c.method + wcslen(c.method));
        EXPECT_TRUE(g.log.Contains(c.logged)) << std::string(c.logged, c.logged + wcslen(c.logged));
    }
}

// A host that notes whether the game lock was held when a box was asked for.
class cLockNotingHost : public cRecordingHost {
public:
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) override {
        // The lock query answers for the calling thread, so it has to be made here, inside the
        // call, and not by the test afterwards from its own thread.
        locksHeld.push_back(GameLockHeldByThisThread());
        // Passing the call on keeps the base's record, which the test compares with the expected
        // caption and text.
        cRecordingHost::ShowMessageBox(caption, text, icon);
    }
    // One entry for each box, in the order of the calls; 0 means the thread did not hold the lock.
    std::vector<int> locksHeld;
};

TEST(EventOperands, TheDebugOperandShowsItsBoxThroughTheHostWithoutTheLockAndGives666) {
    auto owned = std::make_unique<cLockNotingHost>();
    // The pointer is taken before ownership moves into the game, and it is good only while that
    // game lives.
    cLockNotingHost* host = owned.get();
    ConditionGame g(std::move(owned));
    // Conditions run on the worker.
    double value = 0;
    std::thread worker([&] { value = g.Value(L"Country.WyswietlZajebisteOkienko", {0}); });
    // The worker writes the result through a reference, so it must have ended before the value and
    // the host's records are read.
    worker.join();
    EXPECT_EQ(value, 666);
    // The box reads the string base's English, not the design's placeholder words.
    EXPECT_EQ(host->calls, (std::vector<std::wstring>{std::wstring(L"message box: ") +
                                                      gStringBase.LookupText("event_debug_box_title") + L" | " +
                                                      gStringBase.LookupText("event_debug_box_text")}));
    // A single 0 proves two things: exactly one box was asked for, and the lock was not held at
    // that moment.
    EXPECT_EQ(host->locksHeld, (std::vector<int>{0}));
}

TEST(EventOperands, ConstantsWinAndUnknownMethodsEndTheProgram) {
    // The fatal line below is compared with its English wording, so the texts have to be loaded
    // before the operand is evaluated.
    LoadEnglishTexts();
    ConditionGame g;
    sEventOperand constant;
    constant.constValue = 5;
    // A parameter beside a constant must not matter: the result stays 5, although no method is
    // named.
    constant.param[0] = 3;
    EXPECT_EQ(EvaluateOperand(constant, *g), 5);
    sEventOperand unknown;
    unknown.line = 4;
    unknown.method = L"Game.GetTurn";
    try {
        EvaluateOperand(unknown, *g);
        // Reached only if no fatal error was thrown; the fixture turns the program's end into an
        // exception so that its line and exit code can be checked.
        ADD_FAILURE() << "evaluated";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.line, L"CRITICAL: Could not resolve operand at line 4! Method=Game.GetTurn unknown?");
        EXPECT_EQ(e.code, 1);
    }
}

TEST(EventConditions, GroupsAndTheirShortCircuits) {
    // An empty group holds, even an empty <or>, which plain logic would call false. So an <or>
    // with a false expression and an empty <and> holds through the nested group, while an <or>
    // with only a false expression fails and takes the <and> around it down too.
    const struct {
        std::string xml;
        bool holds;
    } cases[] = {
        {"<and/>", true},
        {"<or/>", true},
        {"<or>" + kFalse + "<and/></or>", true},  // the empty nested group holds
        {"<and>" + kTrue + kTrue + "</and>", true},
        {"<and>" + kTrue + kFalse + "</and>", false},
        {"<or>" + kFalse + kFalse + "</or>", false},
        {"<or>" + kFalse + "<and>" + kTrue + "</and></or>", true},
        {"<and>" + kTrue + "<or>" + kFalse + "</or></and>", false},
        {"<and>" + Expression("constValue=\"3\"", "greaterOrEqual", "constValue=\"3\"") +
             Expression("constValue=\"2\"", "lessOrEqual", "constValue=\"3\"") +
             Expression("constValue=\"2\"", "less", "constValue=\"3\"") +
             Expression("constValue=\"4\"", "greater", "constValue=\"3\"") +
             Expression("constValue=\"4\"", "notEquals", "constValue=\"3\"") + "</and>",
         true},
        {"<and>" + Expression("method=\"Flag.GetValue\" param0=\"39999\"", "equals", "constValue=\"9\"") + "</and>", true},
    };
    for (const auto& c : cases) {
        ConditionGame g;
        EXPECT_EQ(g.Holds(c.xml), c.holds) << c.xml;
    }
}

// Evaluation has side effects: what a short-circuit skips draws no random number and writes no line.
TEST(EventConditions, WhatIsSkippedDrawsNothing) {
    // The random expression leaves a trace only when it is reached. In an <and> a false expression
    // ends the work and in an <or> a true one does, so the first four rows must not draw. In the
    // last row the random expression comes first and draws, although the group fails on the next
    // one.
    const struct {
        std::string xml;
        bool draws;
    } cases[] = {
        {"<and>" + kFalse + kRandom + "</and>", false},
        {"<or>" + kTrue + kRandom + "</or>", false},
        // Expressions come before the nested groups, whatever the file's order.
        {"<and><and>" + kRandom + "</and>" + kFalse + "</and>", false},
        {"<or><or>" + kRandom + "</or>" + kTrue + "</or>", false},
        {"<and>" + kTrue + kRandom + "</and>", true},
        {"<and>" + kRandom + kFalse + "</and>", true},
    };
    for (const auto& c : cases) {
        ConditionGame g;
        // Seeding comes after the game is built, so numbers drawn during its setup do not count as
        // draws of the condition.
        SeedRandom(77);
        g.Holds(c.xml);
        EXPECT_EQ(RandomState() != [] {
            SeedRandom(77);
            return RandomState();
        }(), c.draws) << c.xml;
    }
}

TEST(EventConditions, BothOperandsAreAlwaysComputedAndAnInvalidExpressionEndsTheProgram) {
    ConditionGame g;
    SeedRandom(5);
    // The state right after seeding is the baseline: any draw during the evaluation must move it.
    const uint32_t seeded = RandomState();
    // 0 is never greater than a number from 1 to 6, so the result is false whatever is drawn; the
    // changed state afterwards shows that the right operand was computed as well.
    EXPECT_FALSE(g.Holds("<and>" + Expression("constValue=\"0\"", "greater",
                                              "method=\"System.GetRandomNumber\" param0=\"1\" param1=\"6\"") +
                         "</and>"));
    EXPECT_NE(RandomState(), seeded);
    EXPECT_TRUE(g.log.Contains(L"Expression OK, starting resolving it..."));
    try {
        // Three faults in one expression: the left method lacks its param0, the operator is
        // capitalised, and the right operand is empty. Checking must go on after the first fault
        // for all three messages to appear.
        g.Holds("<and>" + Expression("method=\"Flag.GetValue\"", "Equals", "") + "</and>");
        ADD_FAILURE() << "evaluated";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.line, std::wstring(gStringBase.LookupText("critical:_incorrect_event_expression")));
        // All three parts were checked, so every message is there.
        EXPECT_TRUE(g.log.Contains(L"ERROR: param 0 for operand at line 1 must be defined!"));
        // Operator names are case-sensitive: "equals" is accepted in the other tests, "Equals" is
        // not.
        EXPECT_TRUE(g.log.Contains(L"ERROR: attribute 'value' of <operator> at line 1 has incorrect value (Equals)"));
        EXPECT_TRUE(g.log.Contains(L"ERROR: operand element at line 1 has neither 'method' nor 'constValue'"));
    }
}

// Both ends of an event's dates are included; a date left out leaves its side open.
TEST(EventConditions, DatesIncludeBothEnds) {
    const sEventDate none;
    // Event dates are day, month, year, while the first number of the game date is an impulse.
    // Starting on 2 September is too late for an impulse that begins on the 1st, and ending on 31
    // August is too early. The range from January 1939 to January 1940 makes sure years are
    // compared before months, since month 9 lies past the end's month 1.
    const struct {
        sEventDate begin, end;
        bool in;
    } cases[] = {
        {none, none, true},
        {{1, 9, 1939}, none, true},
        {{2, 9, 1939}, none, false},
        {none, {1, 9, 1939}, true},
        {none, {31, 8, 1939}, false},
        {{1, 1, 1939}, {1, 1, 1940}, true},
        {{1, 9, 1939}, {1, 9, 1939}, true},
        {{1, 10, 1939}, {1, 1, 1940}, false},
        {{1, 1, 1938}, {1, 8, 1939}, false},
    };
    cScenarioConstants constants;
    const sGameDate date{1, 9, 1939};  // impulse 1 begins on the 1st
    for (const auto& c : cases) {
        // Only the dates are set on a new event for each row, so nothing but the range can decide
        // the answer.
        sEvent event;
        event.beginDate = c.begin;
        event.endDate = c.end;
        EXPECT_EQ(event.IsDateInRange(date, constants), c.in) << c.begin.day << "-" << c.begin.month << " " << c.end.day;
    }
}
