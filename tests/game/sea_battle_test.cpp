// Sea battles: the generator's passes and checks, the opening's strikes and cancellations, who fires first,
// the shot's hit chance, the summary, and ships leaving a battle.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/naval_kill.h"
#include "game/sea_battle.h"
#include "game_fixture.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "units/assault_plan.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/report.h"

namespace {

std::wstring Text(const char* key) { return gStringBase.LookupText(key); }

// A ship as the battle log names it: name and owner.
std::wstring Label(const cJednostkaMorska& ship) { return ship.GetName() + L" (" + ship.GetOwnerCountry()->name + L")"; }

// Draws taken from a script per range first, then from a rule; every draw is counted by its range.
struct sSeaDraws : cCombatDraws {
    std::map<std::pair<int, int>, std::deque<int>> script;
    std::function<int(int, int)> otherwise = [](int a, int) { return a; };
    std::map<std::pair<int, int>, int> counts;

    int Range(int a, int b) override {
        ++counts[{a, b}];
        auto it = script.find({a, b});
        if (it != script.end() && !it->second.empty()) {
            const int value = it->second.front();
            it->second.pop_front();
            return value;
        }
        return otherwise(a, b);
    }
    int Count(int a, int b) const {
        auto it = counts.find({a, b});
        return it == counts.end() ? 0 : it->second;
    }
};

class cDrawsScope {
public:
    explicit cDrawsScope(cCombatDraws& draws) : previous_(SetNavalDraws(&draws)) {}
    ~cDrawsScope() { SetNavalDraws(previous_); }

private:
    cCombatDraws* previous_;
};

// The screen in a test: a script of what the player does, then the rest automatically.
struct sScreenHost : cRecordingHost {
    std::function<void(cSeaBattle&)> beforeAuto;
    void FightSeaBattle(cSeaBattle& battle) override {
        calls.push_back(L"sea battle " + battle.zoneName);
        if (beforeAuto) beforeAuto(battle);
        cGameHost::FightSeaBattle(battle);
    }
};

struct sRecordingView : cSeaBattleView {
    std::vector<std::wstring> calls;
    void ClearCellUnit(int column, int row) override { calls.push_back(Format(L"clear %i,%i", column, row)); }
    void DisableBattleCommands() override { calls.push_back(L"disable"); }
};

// Arland (1, the Allies' leader, human unless told) at war with Borvia (2, the Axis leader) over one sea
// zone, node 1 "Zone"; every ship joins, every ship type searches for 100, one battle turn unless told.
class SeaBattle : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTexts();
        sWezelGrafuMorz zone;
        zone.id = 1;
        zone.type = SEA_NODE_ZONE;
        zone.name = L"Zone";
        game->seaGraph.Nodes().push_back(zone);
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
        for (auto& country : game->countries) {
            country->constants.SetInt(1104, 100);
            country->constants.SetInt(1187, 50);
            country->constants.SetInt(1218, 5);
            for (int type = 0; type < 6; ++type) country->constants.SetInt(kSlotShipSearch + type, 100);
            country->techLevel[kTechNavy] = 2;
            country->techLevel[kTechSubmarines] = 2;
        }
        SetTurnWeights({100, 0, 0, 0, 0});
    }

    void SetTurnWeights(std::vector<int> weights) {
        for (int i = 0; i < 5; ++i) game->constants.SetInt(1105 + i, weights[static_cast<size_t>(i)]);
    }
    cCountry& Country(int id) { return *game->CountryById(id); }

    cFleet* Fleet(int owner, int formation = 0) {
        auto* fleet = new cFleet;
        fleet->owner = owner;
        fleet->id = ++fleetIds_;
        fleet->node = 1;
        fleet->formation = formation;
        fleet->SetName(L"Fleet " + std::to_wstring(fleet->id));
        game->fleets.push_back(fleet);
        return fleet;
    }
    cJednostkaMorska* Ship(cFleet* fleet, int type, int hp) {
        cJednostkaMorska* ship = game.AddShip(fleet->owner, type, ++shipIds_, fleet->id);
        ship->hitPoints = ship->maxHitPoints = hp;
        ship->fleet = fleet;
        fleet->ships.push_back(ship);
        return ship;
    }
    // One regular shot of the shooter at the target under the scripted draws; the battle's log.
    std::wstring FireOnce(cJednostkaMorska* shooter, cJednostkaMorska* target, sSeaDraws& draws) {
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp({shooter}, {target});
        battle.Begin();
        battle.sideAToMove = true;
        battle.sideAShip = shooter;
        battle.sideBShip = target;
        battle.RegularBattle();
        return battle.battleLog;
    }
    bool InGame(const cJednostkaMorska* ship) {
        return std::find(game->units.navalUnits.begin(), game->units.navalUnits.end(), ship) != game->units.navalUnits.end();
    }
    std::vector<sReport> Reports(int kind) {
        std::vector<sReport> all, one;
        for (const auto& country : game->countries) {
            game->reportLog.Filter(one, country->id, kind);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }

    sScreenHost* host = new sScreenHost;
    sCodeGame game{std::unique_ptr<cRecordingHost>(host)};
    int fleetIds_ = 0;
    int shipIds_ = 0;
};

TEST_F(SeaBattle, EveryTextTakesTheArgumentsTheBattleGives) {
    const std::wstring s = L"Hood (Arland)";
    const struct {
        const char* key;
        std::vector<FormatArg> args;
    } cases[] = {
        {"seabattle_at", {s}},
        {"___%s_destroyed_%s_(inflicted_%i_hp_loss)", {s, s, 2}},
        {"___%s_attacked_%s_and_inflicted_%i_hp_loss", {s, s, 2}},
        {"seabattle_aircraft_carrier_attack_hits", {s, s, 2}},
        {"seabattle_aircraft_carrier_attack_destroys", {s, s}},
        {"seabattle_aircraft_carrier_attack", {s, s, s, s, s}},
        {"seabattle_submarine_attack_hits", {s, s, 2}},
        {"seabattle_submarine_attack_destroys", {s, s}},
        {"seabattle_submarine_attack", {s, s, s, s, s}},
        {"seabattle_shot_misses", {s, s}},
        {"seabattle_planes_shot_misses", {s, s}},
        {"seabattle_shot_hits", {s, s, 1}},
        {"seabattle_planes_shot_hits", {s, s, 1}},
        {"seabattle_shot_hits_no_damage", {s, s}},
        {"seabattle_planes_shot_hits_no_damage", {s, s}},
        {"seabattle_shot_destroys", {s, s}},
        {"seabattle_planes_shot_destroys", {s, s}},
        {"seabattle_regular_battle", {s, s, s, s, s}},
        {"seabattle_tried_to_retreat_with_chance_success", {s, s, 50}},
        {"seabattle_tried_to_retreat_failed", {s, s}},
        {"seabattle_lost_HP", {s, 1, 3}},
        {"allied_fleets_have_met_enemy_formations_in_%s", {s}},
        {"axis_fleets_have_met_enemy_formations_in_%s", {s}},
        {"comintern_fleets_have_met_enemy_formations_in_%s", {s}},
        {"fleets_of_%s_have_met_enemy_formations_in_%s", {s, s}},
        {"allied_fleets_have_met_enemy_raider_(%s)_in_%s", {s, s}},
        {"axis_fleets_have_met_enemy_raider_(%s)_in_%s", {s, s}},
        {"comintern_fleets_have_met_enemy_raider_(%s)_in_%s", {s, s}},
        {"fleets_of_%s_have_met_enemy_raider_(%s)_in_%s", {s, s, s}},
        {"check_for_raider_detection_(for_%s)_failed!", {s}},
        {"check_for_raider_detection_(for_%s)_succeeded!", {s}},
    };
    for (const auto& c : cases) {
        const std::wstring text = Text(c.key);
        EXPECT_NE(text, std::wstring(c.key, c.key + std::char_traits<char>::length(c.key))) << "no English text: " << c.key;
        bool ok = false;
        const std::wstring shown = FormatArgs(text, c.args, &ok);
        EXPECT_TRUE(ok) << c.key;
        // No directive left unfilled (a retreat's chance ends in a percent sign of its own).
        EXPECT_EQ(shown.find(L"%s"), std::wstring::npos) << c.key;
        EXPECT_EQ(shown.find(L"%i"), std::wstring::npos) << c.key;
    }
}

TEST_F(SeaBattle, BattleTurnsFollowTheWeights) {
    SetTurnWeights({10, 30, 30, 20, 10});
    // r from 1 to 100: 1-10 one turn, 11-40 two, 41-70 three, 71-90 four, 91-100 five.
    const std::pair<int, int> cases[] = {{1, 1}, {10, 1}, {11, 2}, {40, 2}, {41, 3}, {70, 3}, {71, 4}, {90, 4}, {91, 5}, {100, 5}};
    for (const auto& [roll, turns] : cases) {
        sSeaDraws draws;
        draws.script[{1, 100}] = {roll};
        cDrawsScope scope(draws);
        EXPECT_EQ(cSeaBattle::RollSeaBattleTurns(*game), turns) << roll;
    }
}

TEST_F(SeaBattle, FormationSlotsKeepTheHalvesApart) {
    for (bool first : {true, false})
        for (bool carrier : {true, false}) {
            std::set<std::pair<int, int>> cells;
            const int slots = carrier ? 30 : 22;
            for (int slot = 0; slot < slots; ++slot) {
                int column = 0, row = 0;
                ASSERT_TRUE(SeaBattleSlot(first, carrier, slot, column, row));
                EXPECT_TRUE(first ? column <= 14 : column >= 16) << column;
                EXPECT_TRUE(row >= 0 && row < kSeaBattleGridSize) << row;
                EXPECT_TRUE(cells.insert({column, row}).second) << "two slots share " << column << "," << row;
            }
            int column = 0, row = 0;
            EXPECT_FALSE(SeaBattleSlot(first, carrier, slots, column, row));
            EXPECT_EQ(column, -1);
            EXPECT_EQ(row, -1);
        }
    int column = 0, row = 0;
    SeaBattleSlot(true, true, 0, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(3, 16));
    SeaBattleSlot(false, false, 0, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(17, 16));
}

TEST_F(SeaBattle, AllianceBattlesNeedTheAlliesLeader) {
    // Without the Allies' leader the alliances' passes stop at once: the Axis does not look either.
    for (int code : {kAlliesLeader, kAlliesMember}) {
        SCOPED_TRACE(code);
        Country(1).alliance = code;
        Country(1).humanControlled = false;
        cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 2);
        cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 2);
        sSeaDraws draws;
        cDrawsScope scope(draws);
        const sSeaBattleCounts counts = GenerateSeaBattles(*game);
        EXPECT_EQ(counts.battles > 0, code == kAlliesLeader) << counts.battles;
        EXPECT_EQ(game->GetState(), kGameEndOfImpulse);
        for (cJednostkaMorska* ship : {a, b})
            if (InGame(ship)) KillNavalUnit(*ship, true);
    }
}

TEST_F(SeaBattle, NoSearchValueNoBattle) {
    // The check rolls 1-1000 against the sum: a sum of 0 never passes, even with a roll of 1.
    for (int search : {0, 1}) {
        for (auto& country : game->countries)
            for (int type = 0; type < 6; ++type) country->constants.SetInt(kSlotShipSearch + type, search);
        cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 2);
        cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 2);
        sSeaDraws draws;
        cDrawsScope scope(draws);
        const sSeaBattleCounts counts = GenerateSeaBattles(*game);
        EXPECT_EQ(counts.checks, 2) << search;  // the Allies' pass and the Axis' pass
        EXPECT_EQ(counts.battles, search == 0 ? 0 : 2) << search;
        for (cJednostkaMorska* ship : {a, b})
            if (InGame(ship)) KillNavalUnit(*ship, true);
    }
}

TEST_F(SeaBattle, CarriersAgainstNoneStrikeAgainAndMayCallTheBattleOff) {
    // Navy 3 against 1: the second strike when the draw 0-100 is below |3 - 1| x 5 = 10; the regular part
    // is called off when the next draw is below nA + (3 - 1) x 20 + 20 = 61 with one carrier.
    const struct {
        int second, cancel;
        int attempts;
        bool cancelled;
    } cases[] = {{9, 100, 6, false}, {10, 100, 3, false}, {10, 60, 3, true}, {10, 61, 3, false}};
    Country(1).techLevel[kTechNavy] = 3;
    Country(2).techLevel[kTechNavy] = 1;
    for (const auto& c : cases) {
        cJednostkaMorska* carrier = Ship(Fleet(1), kAircraftCarrier, 5);
        cJednostkaMorska* target = Ship(Fleet(2), kBattleship, 5);
        sSeaDraws draws;
        draws.script[{0, 1000}] = {};
        draws.otherwise = [](int a, int b) { return a == 0 && b == 1000 ? 1000 : a; };  // every aircraft misses
        draws.script[{0, 100}] = {c.second, c.cancel};
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp({carrier}, {target});
        battle.Begin();
        battle.Step();
        EXPECT_EQ(draws.Count(0, 1000), c.attempts) << c.second;
        EXPECT_EQ(battle.regularPartCancelled, c.cancelled) << c.cancel;
        EXPECT_TRUE(battle.sideAFirst);  // more carriers
    }
}

TEST_F(SeaBattle, SubmarinesOnlyOnBothSides) {
    // 3 against 2 submarines: called off when the first draw is below 50 - 3 or the second below 100 - 5.
    const struct {
        int first, second;
        bool cancelled;
    } cases[] = {{46, 100, true}, {47, 94, true}, {47, 95, false}};
    for (const auto& c : cases) {
        cFleet* a = Fleet(1);
        cFleet* b = Fleet(2);
        cSeaBattle::Side sideA{Ship(a, kSubmarine, 3), Ship(a, kSubmarine, 3), Ship(a, kSubmarine, 3)};
        cSeaBattle::Side sideB{Ship(b, kSubmarine, 3), Ship(b, kSubmarine, 3)};
        sSeaDraws draws;
        draws.otherwise = [](int a, int b) { return a == 0 && b == 1000 ? 1000 : a; };
        draws.script[{0, 100}] = {c.first, c.second};
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp(sideA, sideB);
        battle.Begin();
        battle.Step();
        EXPECT_EQ(draws.Count(0, 100), 2);
        EXPECT_EQ(battle.regularPartCancelled, c.cancelled) << c.first << " " << c.second;
    }
}

TEST_F(SeaBattle, SubmarinesHuntSubmarinesAtHalfTheChance) {
    // Subs level 2: factor 10 hits below 20, factor 5 (submarines only on both sides) below 10.
    const struct {
        bool allSubmarines;
        int draw;
        bool hit;
    } cases[] = {{false, 19, true}, {false, 20, false}, {true, 9, true}, {true, 10, false}};
    for (const auto& c : cases) {
        cJednostkaMorska* submarine = Ship(Fleet(1), kSubmarine, 3);
        cJednostkaMorska* target = Ship(Fleet(2), c.allSubmarines ? kSubmarine : kCruiser, 3);
        sSeaDraws draws;
        draws.script[{0, 1000}] = {c.draw};
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp({submarine}, {target});
        battle.SubmarineAttack(true);
        EXPECT_EQ(target->hitPoints, c.hit ? 1 : 3) << c.draw;
        ASSERT_EQ(battle.stageRecords.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(battle.stageRecords[0].kind, sSeaBattleStageRecord::kSubmarine);
        }
    }
}

TEST_F(SeaBattle, WhoFiresFirst) {
    // More carriers; then the better Navy of the first ships' owners; then more ships; then the lower owner ID.
    const struct {
        int carriersA, carriersB, navyA, navyB, shipsA, shipsB;
        bool sideAIsArland;
        bool sideAFirst;
    } cases[] = {
        {1, 0, 1, 3, 1, 1, true, true},  {0, 1, 3, 1, 1, 1, true, false}, {0, 0, 3, 2, 1, 1, true, true},
        {0, 0, 2, 3, 1, 1, true, false}, {0, 0, 2, 2, 2, 1, true, true},  {0, 0, 2, 2, 1, 2, true, false},
        {0, 0, 2, 2, 1, 1, true, true},  {0, 0, 2, 2, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        const int ownerA = c.sideAIsArland ? 1 : 2, ownerB = c.sideAIsArland ? 2 : 1;
        Country(ownerA).techLevel[kTechNavy] = c.navyA;
        Country(ownerB).techLevel[kTechNavy] = c.navyB;
        cFleet* a = Fleet(ownerA);
        cFleet* b = Fleet(ownerB);
        cSeaBattle::Side sideA, sideB;
        for (int i = 0; i < c.shipsA; ++i) sideA.push_back(Ship(a, i < c.carriersA ? kAircraftCarrier : kBattleship, 9));
        for (int i = 0; i < c.shipsB; ++i) sideB.push_back(Ship(b, i < c.carriersB ? kAircraftCarrier : kBattleship, 9));
        sSeaDraws draws;
        draws.otherwise = [](int a, int b) { return (a == 0 && (b == 1000 || b == 100)) ? b : a; };  // no strike, no call-off
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp(sideA, sideB);
        battle.Begin();
        battle.Step();
        EXPECT_FALSE(battle.regularPartCancelled);
        EXPECT_EQ(battle.sideAFirst, c.sideAFirst) << c.carriersA << c.carriersB << c.navyA << c.navyB << c.shipsA << c.shipsB;
        EXPECT_EQ(battle.sideAToMove, c.sideAFirst);
    }
}

TEST_F(SeaBattle, HitChanceHalvings) {
    // The shooter's chance is 10 x Navy 2 + 30 = 50; the draw equal to the chance hits, one above misses.
    const struct {
        int type, column, spotted;
        bool active;
        int skill;
        int chance;
    } cases[] = {
        {kBattleship, -1, 6, true, 0, 50},       {kBattleship, -1, 0, true, 0, 25},  // seen xor active: half
        {kBattleship, -1, 0, false, 0, 50},      {kBattleship, -1, 5, false, 0, 25},
        {kAircraftCarrier, 2, 6, true, 0, 25},   {kAircraftCarrier, 27, 6, true, 0, 25},  // a carrier held back
        {kAircraftCarrier, 10, 6, true, 0, 50},  {kAircraftCarrier, 2, 0, true, 0, 12},   // both halvings
        {kBattleship, -1, 6, true, 2, 40},       {kBattleship, -1, 6, true, 20, 1},       // commander: 5 a point
    };
    sCommander commander;
    for (const auto& c : cases)
        for (int offset : {0, 1}) {
            cJednostkaMorska* shooter = Ship(Fleet(1), kBattleship, 3);
            cFleet* fleet = Fleet(2);
            fleet->active = c.active;
            cJednostkaMorska* target = Ship(fleet, c.type, 3);
            target->column = c.column;
            target->spottedLevel = c.spotted;
            commander.skill = c.skill;
            target->commander = c.skill ? &commander : nullptr;
            sSeaDraws draws;
            draws.script[{1, 100}] = {1, c.chance + offset};  // the turns, then the shot
            draws.script[{0, 100}] = {0};                     // the technology roll: 1 HP
            FireOnce(shooter, target, draws);
            EXPECT_EQ(target->hitPoints, offset == 0 ? 2 : 3) << c.type << " " << c.column << " " << c.spotted << " " << c.skill;
            EXPECT_EQ(shooter->seaBattleFlags[0], 0);
            target->commander = nullptr;
        }
}

// A shot that hits but fails its technology roll does no damage, and the log says so rather than "0 HP
// lost"; one that passes it takes 1 HP. Guns and aircraft alike.
TEST_F(SeaBattle, AHitWithoutDamageIsLoggedAsOne) {
    const struct {
        int shooterType;
        int technologyDraw;  // below 10 x Navy 2 + 50 passes
        const char* key;
        int hpAfter;
    } cases[] = {
        {kBattleship, 0, "seabattle_shot_hits", 2},
        {kBattleship, 100, "seabattle_shot_hits_no_damage", 3},
        {kAircraftCarrier, 0, "seabattle_planes_shot_hits", 2},
        {kAircraftCarrier, 100, "seabattle_planes_shot_hits_no_damage", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cJednostkaMorska* shooter = Ship(Fleet(1), c.shooterType, 3);
        cJednostkaMorska* target = Ship(Fleet(2), kBattleship, 3);
        target->spottedLevel = 6;
        target->fleet->active = true;
        sSeaDraws draws;
        draws.script[{1, 100}] = {1, 1};              // the turns, then a shot that hits
        draws.script[{0, 100}] = {c.technologyDraw};  // the technology roll
        const std::wstring log = FireOnce(shooter, target, draws);
        EXPECT_EQ(target->hitPoints, c.hpAfter);
        const std::wstring line = c.hpAfter == 3 ? Format(Text(c.key), Label(*shooter), Label(*target))
                                                 : Format(Text(c.key), Label(*shooter), Label(*target), 1);
        EXPECT_NE(log.find(line), std::wstring::npos) << EncodeUtf8(log);
        EXPECT_EQ(log.find(L"0 HP"), std::wstring::npos);
    }
}

TEST_F(SeaBattle, TheLastTurnEndsTheBattle) {
    Country(1).humanControlled = false;
    cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 5);
    cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 5);
    sSeaDraws draws;
    draws.otherwise = [](int a, int b) { return a == 1 && b == 100 ? 100 : a; };  // every shot misses
    cDrawsScope scope(draws);
    cSeaBattle battle(*game);
    battle.SetUp({a}, {b});
    EXPECT_EQ(battle.turnsLeft, 1);
    battle.Resolve();
    EXPECT_TRUE(battle.over);
    EXPECT_EQ(battle.turnsLeft, 0);
    const std::wstring ending = L"\n" + Text("seabattle_turn_completed") + L"\n" + Text("seabattle_end");
    ASSERT_GE(battle.battleLog.size(), ending.size());
    EXPECT_EQ(battle.battleLog.substr(battle.battleLog.size() - ending.size()), ending);
    // Both fired once; the ships stand off the grid again.
    EXPECT_EQ(draws.Count(1, 100), 1 + 2);
    EXPECT_EQ(a->column, -1);
    EXPECT_EQ(b->column, -1);
    // One summary to each participant, nothing for the screen.
    EXPECT_EQ(Reports(kReportSeaBattles).size(), 2u);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), L"sea battle Zone"), 0);
}

TEST_F(SeaBattle, ARetreatedShipIsNeitherLostNorDamagedAndTheSunkLeaveTheGame) {
    cFleet* own = Fleet(1);
    cJednostkaMorska* stays = Ship(own, kBattleship, 3);
    cJednostkaMorska* leaves = Ship(own, kCruiser, 3);
    leaves->SetName(L"Runaway");
    cFleet* enemy = Fleet(2);
    cJednostkaMorska* sinks = Ship(enemy, kBattleship, 1);
    sinks->SetName(L"Doomed");
    sSeaDraws draws;  // every draw its lowest: shots hit, retreats succeed
    draws.script[{0, 100}] = {0, 0, 0};
    cDrawsScope scope(draws);
    host->beforeAuto = [&](cSeaBattle& battle) {
        battle.TryRetreat(*leaves);
        leaves->hitPoints = 1;  // whatever happens to it afterwards is not the battle's
    };
    cSeaBattle battle(*game);
    battle.SetUp({stays, leaves}, {sinks});
    battle.Resolve();
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), L"sea battle Zone"), 1);
    EXPECT_TRUE(battle.over);
    EXPECT_EQ(battle.retreatedCount, 1);
    EXPECT_EQ(battle.summary.find(L"Runaway"), battle.summary.find(L"Runaway (Arland)"));  // only the retreat line names it
    EXPECT_NE(battle.summary.find(Text("seabattle_destroyed_ships") + L"\nDoomed"), std::wstring::npos);
    // The sunk ship and its emptied fleet are gone; the retreated one sails on.
    EXPECT_FALSE(InGame(sinks));
    EXPECT_EQ(std::find(game->fleets.begin(), game->fleets.end(), enemy), game->fleets.end());
    EXPECT_TRUE(InGame(leaves));
    EXPECT_EQ(Reports(kReportShipsLost).size(), 1u);
}

TEST_F(SeaBattle, AnAttemptToBreakOffIsTheShipsAction) {
    // Arland's two ships against Borvia's one, Arland to move with "Hood" chosen; every shot misses.
    const struct {
        const char* name;
        int retreatDraw;  // against a 50 % chance: below it the ship gets away
        bool leaves;
    } cases[] = {{"fails", 50, false}, {"succeeds", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cJednostkaMorska* tries = Ship(Fleet(1), kBattleship, 3);
        tries->SetName(L"Hood");
        cJednostkaMorska* other = Ship(Fleet(1), kBattleship, 3);
        cJednostkaMorska* enemy = Ship(Fleet(2), kBattleship, 3);
        sSeaDraws draws;
        draws.otherwise = [](int a, int b) { return a == 1 && b == 100 ? 100 : a; };
        cDrawsScope scope(draws);
        cSeaBattle battle(*game);
        battle.SetUp({tries, other}, {enemy});
        battle.Begin();
        battle.Step();
        draws.script[{1, 100}] = {c.retreatDraw};
        const int before = draws.Count(1, 100);
        battle.sideAToMove = true;
        battle.sideAShip = tries;
        battle.TryRetreat(*tries);
        EXPECT_EQ(battle.retreatedCount, c.leaves ? 1 : 0);
        // The move passed: the enemy fires next, and the ship that tried is no one's shooter this turn.
        EXPECT_FALSE(battle.sideAToMove);
        EXPECT_EQ(battle.sideBShip, enemy);
        EXPECT_EQ(battle.sideAShip, c.leaves ? other : battle.sideAShip);
        battle.End();  // the enemy's shot
        ASSERT_TRUE(battle.sideAToMove);
        EXPECT_EQ(battle.sideAShip, other);
        const size_t mark = battle.battleLog.size();
        battle.End();  // Arland's other ship fires; the turn, the only one, is over
        EXPECT_NE(battle.battleLog.find(Label(*other), mark), std::wstring::npos);
        EXPECT_EQ(battle.battleLog.find(L"Hood (Arland) ", mark), std::wstring::npos);
        EXPECT_TRUE(battle.over);
        EXPECT_EQ(draws.Count(1, 100) - before, 1 + 2);  // the attempt and two shots
    }
}

TEST_F(SeaBattle, ShipsOfOneNameAreCountedApart) {
    cFleet* own = Fleet(1);
    cJednostkaMorska* first = Ship(own, kBattleship, 3);
    cJednostkaMorska* second = Ship(own, kBattleship, 3);
    first->SetName(L"Hood");
    second->SetName(L"Hood");
    cJednostkaMorska* enemy = Ship(Fleet(2), kBattleship, 3);
    sSeaDraws draws;
    cDrawsScope scope(draws);
    cSeaBattle battle(*game);
    battle.SetUp({first, second}, {enemy});
    battle.Begin();
    first->hitPoints = 0;
    battle.RemoveSunkShips();
    second->hitPoints = 2;
    battle.SummariseLosses();
    const std::wstring destroyed = Text("seabattle_destroyed_ships") + L"\nHood";
    const std::wstring damaged = Format(Text("seabattle_lost_HP"), L"Hood", 1, 3);
    EXPECT_NE(battle.summary.find(destroyed), std::wstring::npos) << battle.summary;
    EXPECT_NE(battle.summary.find(damaged), std::wstring::npos) << battle.summary;
    EXPECT_FALSE(InGame(first));
    EXPECT_TRUE(InGame(second));
}

TEST_F(SeaBattle, EveryBattleStartsItsOwnRecord) {
    game->info.pbem = true;
    CurrentSeaBattleRecord().sideAShips = L"stale";
    CurrentSeaBattleRecord().sideACountries = {7};
    Country(2).pbemPlayer = 2;
    cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 3);
    cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 3);
    sSeaDraws draws;
    cDrawsScope scope(draws);
    cSeaBattle battle(*game);
    battle.SetUp({a}, {b});
    EXPECT_TRUE(battle.autoEndRequested);
    EXPECT_FALSE(battle.sideAHuman);
    battle.Begin();
    battle.Step();
    battle.SummariseLosses();
    ASSERT_EQ(game->seaBattleRecords.size(), 1u);
    const sSeaBattleRecord& record = game->seaBattleRecords[0];
    EXPECT_EQ(record.sideAShips, a->GetName() + L"\n");
    EXPECT_EQ(record.sideBShips, b->GetName() + L"\n");
    EXPECT_TRUE(record.sideACountries.empty());
    EXPECT_EQ(record.sideBCountries, std::set<int>{2});
}

TEST_F(SeaBattle, AShotWithoutAnActingShipEndsTheBattleOnce) {
    cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 3);
    cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 3);
    sSeaDraws draws;
    cDrawsScope scope(draws);
    cSeaBattle battle(*game);
    battle.SetUp({a}, {b});
    battle.Begin();
    battle.Step();
    battle.sideAToMove = true;
    battle.sideAShip = a;
    battle.sideBShip = nullptr;
    battle.RegularBattle();
    EXPECT_TRUE(battle.over);
    const std::wstring end = Text("seabattle_end");
    EXPECT_EQ(battle.battleLog.substr(battle.battleLog.size() - end.size()), end);
    // Further shots or summaries change nothing.
    battle.End();
    battle.RegularBattle();
    battle.SummariseLosses();
    EXPECT_EQ(Reports(kReportSeaBattles).size(), 2u);
}

// A side to move with no enemy in sight ends the battle at once: turns left reads 0 though turns remained and
// the unseen enemy has not fired in the new turn. Arland's battleship against Borvia's "Seen" (1 HP) and
// "Unseen" (an inactive fleet, not spotted); two turns; every shot hits for 1 HP.
TEST_F(SeaBattle, ASideToMoveWithNoEnemyInSightEndsTheBattle) {
    SetTurnWeights({0, 100, 0, 0, 0});
    cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 5);
    cFleet* hidden = Fleet(2);
    hidden->active = false;
    cJednostkaMorska* unseen = Ship(hidden, kBattleship, 5);
    unseen->SetName(L"Unseen");
    unseen->spottedLevel = 0;
    cJednostkaMorska* seen = Ship(Fleet(2), kBattleship, 1);
    seen->SetName(L"Seen");
    sSeaDraws draws;  // every draw its lowest: the first candidate acts, every shot hits and does damage
    cDrawsScope scope(draws);
    cSeaBattle battle(*game);
    battle.SetUp({a}, {unseen, seen});
    ASSERT_EQ(battle.turnsLeft, 2);
    battle.Begin();
    battle.Step();
    // Borvia has more ships and moves first, with the first of its ready ships.
    ASSERT_FALSE(battle.sideAToMove);
    ASSERT_EQ(battle.sideBShip, unseen);
    battle.End();  // Unseen hits the battleship
    ASSERT_TRUE(battle.sideAToMove);
    EXPECT_EQ(battle.sideBShip, seen);  // the only target in sight
    battle.End();  // the battleship sinks Seen; nobody is ready: the turn is over
    EXPECT_FALSE(battle.over);
    EXPECT_EQ(battle.turnsLeft, 1);
    EXPECT_EQ(battle.sideAShip, a);
    EXPECT_EQ(battle.sideBShip, nullptr);
    const size_t mark = battle.battleLog.size();
    battle.End();
    EXPECT_TRUE(battle.over);
    EXPECT_EQ(battle.turnsLeft, 0);
    EXPECT_EQ(battle.battleLog.substr(mark), L"\n" + Text("seabattle_end"));
    EXPECT_EQ(unseen->hitPoints, 5);
    EXPECT_EQ(a->hitPoints, 4);
}

TEST_F(SeaBattle, AShipKilledInTheBattleLeavesItWhole) {
    cJednostkaMorska* a = Ship(Fleet(1), kBattleship, 3);
    cJednostkaMorska* other = Ship(Fleet(1), kCruiser, 3);
    cJednostkaMorska* b = Ship(Fleet(2), kBattleship, 3);
    sSeaDraws draws;
    draws.otherwise = [](int a, int b) { return a == 1 && b == 100 ? 100 : a; };  // every shot misses
    cDrawsScope scope(draws);
    sRecordingView view;
    size_t startHpAfterKill = 0;
    cSeaBattle::Side sideAAfterKill;
    host->beforeAuto = [&](cSeaBattle& battle) {
        EXPECT_EQ(CurrentSeaBattle(), &battle);
        battle.view = &view;
        battle.PlaceShipsOnGrid();
        EXPECT_EQ(std::make_pair(a->column, a->row), std::make_pair(13, 16));
        EXPECT_EQ(std::make_pair(other->column, other->row), std::make_pair(13, 14));
        EXPECT_EQ(std::make_pair(b->column, b->row), std::make_pair(17, 16));
        battle.sideAShip = other;
        KillNavalUnit(*other, true);
        sideAAfterKill = battle.sideA;
        startHpAfterKill = battle.startHp.size();
        EXPECT_EQ(battle.sideAShip, nullptr);
        battle.PickShips();
    };
    cSeaBattle battle(*game);
    battle.SetUp({a, other}, {b});
    battle.Resolve();
    EXPECT_EQ(CurrentSeaBattle(), nullptr);
    EXPECT_EQ(sideAAfterKill, (cSeaBattle::Side{a}));
    EXPECT_EQ(startHpAfterKill, 2u);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), L"clear 13,14");
    EXPECT_EQ(view.calls.back(), L"disable");
    // Off the grid again once fought.
    EXPECT_EQ(a->column, -1);
    EXPECT_EQ(b->column, -1);
}

}  // namespace
