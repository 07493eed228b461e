// The computer player carries attack plans out: bombardment, air strikes, moves and the assault, with the
// recorder host, doubles for the combat of later parts, and seeded dice.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ai_invariants.h"
#include "framework/preferences.h"
#include "front_fixture.h"
#include "kit/helpers.h"
#include "map/hex_coord.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/report.h"
#include "units/unit_names.h"
#include "kit/text_codec.h"
#include "framework/string_texts.h"

namespace {

constexpr char kMap[] =
    "size 8 8\ncountries 4\nterrain\n........\n........\n........\n........\n........\n........\n........\n"
    "........\ncontroller\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n";
constexpr int kColumn = 3;
constexpr int kRow = 3;
sHexCoord Beside(int side) { return HexNeighbour(kColumn, kRow, side); }

// A land target whose bombardment the test decides: each hit takes `loss` per cent, the `killAt`-th kills.
// The hits are counted outside the unit, which the assault may destroy.
class cStrikeTarget : public cJednostkaLadowa {
public:
    int* hits = nullptr;
    int loss = 0;
    int killAt = 0;
    bool real = false;  // bombed as a land unit is, reports and all
    void Attack(sCombatResult* result, cUnit* attacker, sHex* hex) override {
        ++*hits;
        if (real) return cJednostkaLadowa::Attack(result, attacker, hex);
        AddStrengthPercent(-loss);
        if (killAt && *hits >= killAt) result->defenderKilled = true;
    }
};

// A bomber whose interception the test decides.
class cTestBomber : public cJednostkaLotnicza {
public:
    bool stopped = false;
    bool shotDown = false;
    bool Intercept(cUnit*, sCombatResult* result) override {
        if (shotDown) result->attackerKilled = true;
        return stopped;
    }
};

// A fleet that always bombards, counting.
class cTestFleets : public cAiFireSupport {
public:
    cFleet fleet;
    int picks = 0;
    int bombardments = 0;
    cFleet* PickShoreBombardmentFleet(cGame&, int, const sHex&) override {
        ++picks;
        return &fleet;
    }
    std::wstring ShoreBombard(cFleet&, sHex&, sCombatResult& result, bool& hit) override {
        ++bombardments;
        result.kind = kCombatShoreBombardment;
        hit = true;
        return {};
    }
};

struct sStrikeGame : sFrontGame {
    cTestFleets fleets;
    cStrikeTarget* target = nullptr;
    int hits = 0;

    explicit sStrikeGame(int targetPercent = 100) : sFrontGame(kMap) {
        SeedRandom(7);
        target = new cStrikeTarget;
        target->hits = &hits;
        target->id = 90;
        target->owner = 2;
        target->column = kColumn;
        target->row = kRow;
        target->SetName(L"Target");
        target->SetStrengthPercent(targetPercent);
        game->units.landUnits.push_back(target);
        game->map->GetHex(kColumn, kRow).unit = target;
        ai.fireSupport = &fleets;
        for (const char* key : {"Delay/AICombatResult", "Delay/AICombatBefore", "Delay/AICombatAfter"})
            SetDelayPreference(key, 0.0f);
    }
    ~sStrikeGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cTestBomber* Bomber(int id, int actionPoints, int strength = 8) {
        auto* bomber = new cTestBomber;
        bomber->SetType(kTacticalBomber);
        bomber->id = id;
        bomber->owner = 1;
        bomber->column = kColumn - 2;
        bomber->row = kRow;
        bomber->SetName(L"Bomber " + std::to_wstring(id));
        bomber->SetStrength(strength);
        bomber->SetActionPoints(actionPoints);
        game->units.airUnits.push_back(bomber);
        game->map->GetHex(bomber->column, bomber->row).unit = bomber;
        return bomber;
    }
    // The standing attack of the units beside the target, as the multi-side builder makes it.
    sAttackPlan StandingPlan() {
        ai.BuildUnitLists();
        ai.attackPlans.clear();
        ai.PlanStandingAttack(*target);
        EXPECT_EQ(ai.attackPlans.size(), 1u);
        return ai.attackPlans.empty() ? sAttackPlan{} : ai.attackPlans[0];
    }
    bool TargetAlive() const {
        return std::find(game->units.landUnits.begin(), game->units.landUnits.end(), target) !=
               game->units.landUnits.end();
    }
    int CombatDialogs() const {
        return static_cast<int>(std::count_if(host->calls.begin(), host->calls.end(),
                                              [](const std::wstring& c) { return c.starts_with(L"combat result"); }));
    }
};

}  // namespace

TEST(AttackExecution, OnlyOddsBelowTheTopColumnCallForBombardmentAndStrikes) {
    const struct {
        int targetPercent;
        bool topColumn;
    } cases[] = {{2, true}, {100, false}};
    for (const auto& c : cases) {
        sStrikeGame g(c.targetPercent);
        g->map->GetHex(kColumn, kRow).seaNode = 1;  // a coast
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        cTestBomber* bomber = g.Bomber(50, 1);
        sAttackPlan plan = g.StandingPlan();
        ASSERT_EQ(plan.column == 7, c.topColumn) << plan.column;
        ASSERT_EQ(plan.airSupport, std::vector<cJednostkaLotnicza*>{bomber});
        ASSERT_EQ(plan.goodAirStrikes, 1);
        EXPECT_TRUE(plan.ExecuteAttack(g.ai));
        EXPECT_EQ(g.fleets.picks, c.topColumn ? 0 : 1);
        EXPECT_EQ(g.fleets.bombardments, c.topColumn ? 0 : 1);
        EXPECT_EQ(g.hits, c.topColumn ? 0 : 1);
        EXPECT_EQ(bomber->GetActionPoints(), c.topColumn ? 1 : 0);
        EXPECT_EQ(g.ai.turnCounts.attacks, 1);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}

TEST(AttackExecution, CombatDialogsOnlyWithADelayAndThePlayerWatching) {
    const struct {
        float delay;
        bool seen;
        int dialogs;  // the bombardment's, the strike's and the assault's, only when seen
    } cases[] = {{0.0f, true, 0}, {0.0f, false, 0}, {-1.0f, true, 3}, {2000.0f, false, 0}};
    for (const auto& c : cases) {
        sStrikeGame g;
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveBetween", "Delay/AIMoveAfter", "Delay/AICombatBefore",
                                "Delay/AICombatAfter"})
            SetDelayPreference(key, 300.0f);
        SetDelayPreference("Delay/AICombatResult", c.delay);
        g->map->GetHex(kColumn, kRow).seaNode = 1;
        g.target->spottedLevel = c.seen ? 6 : 0;
        g->controller.showActions = true;
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        g.Bomber(50, 1);
        sAttackPlan plan = g.StandingPlan();
        g.host->calls.clear();
        EXPECT_TRUE(plan.ExecuteAttack(g.ai));
        EXPECT_EQ(g.CombatDialogs(), c.dialogs) << c.delay << " " << c.seen;
        // An unseen attack keeps nobody waiting; a seen one waits as long as the preferences say.
        std::vector<std::wstring> sleeps = g.host->calls;
        std::erase_if(sleeps, [](const std::wstring& call) { return !call.starts_with(L"sleep"); });
        if (!c.seen) {
            EXPECT_TRUE(sleeps.empty()) << c.delay;
        }
        for (const std::wstring& sleep : sleeps) EXPECT_TRUE(sleep.ends_with(L" 300")) << sleep;
        // The target hex is marked while the attack is shown and unmarked after.
        EXPECT_EQ(g->map->GetHex(kColumn, kRow).highlightBits & 2, 0);
    }
}

TEST(AttackExecution, StrikesStopAtTheTopColumnWhenGoodStrikesRunOutOrWhenTheDefenderDies) {
    const struct {
        int loss;       // per hit
        int killAt;
        int bomberPoints;
        int hits;
        bool assault;
    } cases[] = {{97, 0, 3, 1, true} /* one hit reaches column 7 */, {0, 0, 2, 2, true} /* the points run out */,
                 {0, 1, 3, 1, false} /* the defender dies: no move, no assault */};
    for (const auto& c : cases) {
        sStrikeGame g;
        g.target->loss = c.loss;
        g.target->killAt = c.killAt;
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        g.Bomber(50, c.bomberPoints);
        sAttackPlan plan = g.StandingPlan();
        ASSERT_LT(plan.column, 7);
        EXPECT_TRUE(plan.ExecuteAttack(g.ai));
        if (c.killAt) {
            EXPECT_FALSE(g.TargetAlive());
            EXPECT_EQ(g->map->GetHex(kColumn, kRow).unit, nullptr);
        } else {
            EXPECT_EQ(g.hits, c.hits);
        }
        EXPECT_EQ(g.ai.turnCounts.attacks, c.assault ? 1 : 0) << c.loss << " " << c.killAt;
        EXPECT_TRUE(g.EveryUnitOnItsHex());
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty()) << c.loss << " " << c.killAt;
    }
}

TEST(AttackExecution, AnInterceptedBomberSparesTheTargetAndAShotDownOneIsRemoved) {
    const struct {
        bool stopped;
        bool shotDown;
        int hits;
    } cases[] = {{true, false, 0}, {true, true, 0}, {false, false, 1}};
    for (const auto& c : cases) {
        sStrikeGame g;
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        cTestBomber* bomber = g.Bomber(50, 1);
        bomber->stopped = c.stopped;
        bomber->shotDown = c.shotDown;
        // A weak enemy fighter cannot intercept; make it strong for its owner's maximum.
        cJednostkaLotnicza* fighter = g.PutAir(2, kColumn + 2, kRow, 60, kFighter, 1000);
        (void)fighter;
        sAttackPlan plan = g.StandingPlan();
        ASSERT_EQ(plan.interceptors.size(), 1u);
        plan.goodAirStrikes = 1;
        EXPECT_TRUE(plan.ExecuteAttack(g.ai));
        EXPECT_EQ(g.hits, c.hits);
        const auto& air = g->units.airUnits;
        EXPECT_EQ(std::find(air.begin(), air.end(), bomber) != air.end(), !c.shotDown);
        EXPECT_TRUE(std::none_of(g.ai.ownAirUnits.begin(), g.ai.ownAirUnits.end(),
                                 [&](const cJednostkaLotnicza* u) { return c.shotDown && u == bomber; }));
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}

// Before an assault each bomber's strike is its own: every bombardment report tells one strike (the first
// bomber's story is not told again in the second's), and an interception by the defender's fighter is told to
// both players with each side's loss, as a player's own is.
TEST(AttackExecution, EachStrikeReportsItselfAndTheDefendersInterceptionIsTold) {
    for (const bool intercepted : {false, true}) {
        SCOPED_TRACE(intercepted);
        sStrikeGame g;
        LoadEnglishTexts();
        g.target->real = true;
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        std::vector<cJednostkaLotnicza*> bombers;
        for (int id : {50, 51, 52}) {
            bombers.push_back(g.PutAir(1, kColumn - 2, kRow + id - 51, id, kTacticalBomber, 8));
            bombers.back()->SetName(L"Bomber " + std::to_wstring(id));
        }
        cJednostkaLotnicza* fighter = intercepted ? g.PutAir(2, kColumn + 2, kRow, 60, kFighter, 1000) : nullptr;
        if (fighter) fighter->SetName(L"Home Fighters");
        sAttackPlan plan = g.StandingPlan();
        ASSERT_EQ(plan.interceptors.size(), intercepted ? 1u : 0u);
        plan.goodAirStrikes = 3;
        plan.ExecuteAttack(g.ai);
        // A strong interceptor may end the strikes after the first.
        ASSERT_GE(g.ai.turnCounts.strikes, intercepted ? 1 : 2);

        int strikes = 0;
        for (const sReport& report : g->reportLog.Reports()) {
            if (report.kind != kReportBombardment) continue;
            ++strikes;
            const int named = static_cast<int>(std::count_if(bombers.begin(), bombers.end(), [&](const cJednostkaLotnicza* b) {
                return report.text.find(b->GetName() + L" (") != std::wstring::npos;
            }));
            // The defender's player does not see the bombers: his report tells one unseen bomber's strike.
            const std::wstring unseen = FormatKey("report_unit_unseen", TypeName(*bombers[0]), g->CountryById(1)->name);
            int unseenTold = 0;
            for (size_t at = report.text.find(unseen); at != std::wstring::npos; at = report.text.find(unseen, at + 1))
                ++unseenTold;
            EXPECT_EQ(named, report.countryId == 1 ? 1 : 0) << EncodeUtf8(report.text);
            EXPECT_EQ(unseenTold, report.countryId == 1 ? 0 : 1) << EncodeUtf8(report.text);
        }
        if (!intercepted) {
            EXPECT_EQ(strikes, 2 * g.ai.turnCounts.strikes) << "one for each side of each strike";
            continue;
        }
        // Every interception the fighter fought is in its player's reports, named as his own.
        const std::wstring own = FormatKey("report_unit_named", L"Home Fighters", g->CountryById(2)->name);
        int told = 0;
        for (const sReport& report : g->reportLog.Reports()) {
            if (report.countryId != 2 || report.kind != kReportAirFightDefence) continue;
            ++told;
            EXPECT_NE(report.text.find(own), std::wstring::npos) << EncodeUtf8(report.text);
        }
        EXPECT_EQ(told, g.ai.turnCounts.strikes);
    }
}

TEST(AttackExecution, AFlightTheStrikeCheckRefusesIsCountedAndTheBomberStaysGrounded) {
    // The plan was made while the bomber could strike; by the time it flies the world has changed.
    const struct {
        const char* change;
        bool outOfReach;
        bool peace;
    } cases[] = {{"reach shrinks to nothing", true, false}, {"peace with the target's owner", false, true}};
    for (const auto& c : cases) {
        sStrikeGame g;
        g.Put(1, Beside(0).column, Beside(0).row, 1, 40, 6);
        cTestBomber* bomber = g.Bomber(50, 2);
        sAttackPlan plan = g.StandingPlan();
        ASSERT_EQ(plan.airSupport, std::vector<cJednostkaLotnicza*>{bomber});
        if (c.outOfReach) g->CountryById(1)->techLevel[kTechAircraft] = 0;
        if (c.peace) {
            g->relations.SetWar(1, 2, false);
            g->relations.SetWar(2, 1, false);
        }
        plan.ExecuteAttack(g.ai);
        EXPECT_EQ(g.hits, 0) << c.change;
        EXPECT_EQ(bomber->GetActionPoints(), 2) << c.change;
        EXPECT_EQ(g.ai.turnCounts.strikes, 0) << c.change;
        EXPECT_EQ(g.ai.turnCounts.refused, 1) << c.change;
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}

TEST(AttackExecution, AttackersThatWouldBlockEachOtherAreRefused) {
    sStrikeGame g;
    const sHexCoord a = Beside(0), b = Beside(1);
    cJednostkaLadowa* first = g.Put(1, a.column, a.row, 1, 100, 6);
    cJednostkaLadowa* second = g.Put(1, b.column, b.row, 2, 100, 6);
    g.ai.BuildUnitLists();
    sAttackPlan plan;
    plan.target = g.target;
    plan.countryId = 1;
    // The first must step aside from side 0 yet attack from side 1, where the second stands and attacks.
    plan.withdrawals[0] = {first, a.column, a.row - 1, 0, 1};
    plan.approaches[1] = {first, b.column, b.row, 0, 1};
    plan.approaches[0] = {second, a.column, a.row, 0, 1};
    g->map->GetHex(kColumn, kRow).SetHighlight(*g->map, 2, -1);
    EXPECT_FALSE(plan.ExecuteAttack(g.ai));
    EXPECT_EQ(g->map->GetHex(kColumn, kRow).highlightBits & 2, 0);
    EXPECT_EQ(first->column, a.column);
    EXPECT_EQ(second->column, b.column);
    EXPECT_EQ(g.ai.turnCounts.attacks, 0);
}

// A river on side 0 halves the attack from there, so the builder's best plan sends the strong unit round to
// side 1, where the weak one stands, and the weak one to side 0: attackers that block each other. The plan is
// refused, and the standing attack of the two comes next instead of the phase ending.
TEST(AttackExecution, ARefusedPlanGivesWayToTheNextAcceptableOne) {
    sStrikeGame g(30);
    for (int country : {1, 2}) g->CountryById(country)->constants.SetFloat(250, 0.5f);
    g->CountryById(1)->aiData.multipleSideAttackPreferences = {1, 1, 1};
    g->map->GetHex(kColumn, kRow).riverSides = 1;
    for (int side : {2, 3, 4, 5}) g.Put(2, Beside(side).column, Beside(side).row, 10 + side, 100);
    cJednostkaLadowa* strong = g.Put(1, Beside(0).column, Beside(0).row, 1, 100, 6);
    cJednostkaLadowa* weak = g.Put(1, Beside(1).column, Beside(1).row, 2, 40, 6);
    g.ai.BuildUnitLists();
    CapturedLog log;
    g.ai.PlanMultiDirectionAttacks();
    EXPECT_TRUE(log.Contains(L"Target is attacked.")) << "the standing attack after the refused plan";
    EXPECT_GE(g.ai.turnCounts.attacks, 1);
    EXPECT_EQ(sHexCoord(strong->column, strong->row), Beside(0));
    EXPECT_EQ(sHexCoord(weak->column, weak->row), Beside(1));
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_TRUE(g.EveryUnitOnItsHex());
}

TEST(AttackExecution, AnOwnUnitInTheWayStepsAsideBeforeTheAttackerMovesIn) {
    sStrikeGame g;
    const sHexCoord side = Beside(3);
    const sHexCoord away = HexNeighbour(side.column, side.row, 3);
    const sHexCoord start = HexNeighbour(HexNeighbour(side.column, side.row, 4).column,
                                         HexNeighbour(side.column, side.row, 4).row, 4);
    cJednostkaLadowa* blocker = g.Put(1, side.column, side.row, 1, 10, 6);
    cJednostkaLadowa* attacker = g.Put(1, start.column, start.row, 2, 100, 20);
    g.ai.BuildUnitLists();
    sAttackPlan plan;
    plan.target = g.target;
    plan.countryId = 1;
    plan.withdrawals[3] = {blocker, away.column, away.row, 0, 1};
    plan.approaches[3] = {attacker, side.column, side.row, 0, 2};
    EXPECT_TRUE(plan.ExecuteAttack(g.ai, 1));
    EXPECT_EQ(sHexCoord(blocker->column, blocker->row), away);
    EXPECT_EQ(sHexCoord(attacker->column, attacker->row), side);
    EXPECT_EQ(g.ai.turnCounts.attacks, 1);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_TRUE(g.EveryUnitOnItsHex());
}

TEST(AttackExecution, OnlyUnitsThatReachTheTargetAssaultAndOnlyAtTheNeededColumn) {
    const struct {
        bool blocked;     // the second approach hex is taken by another unit
        bool outOfReach;  // the second attacker has too few action points to get there
        int minColumn;
        int attacks;
        int movedSecond;
    } cases[] = {{false, false, 1, 1, 1}, {true, false, 1, 1, 0}, {false, true, 1, 1, 0}, {true, true, 7, 0, 0}};
    for (const auto& c : cases) {
        sStrikeGame g;
        const sHexCoord a = Beside(0), b = Beside(3);
        const sHexCoord far = HexNeighbour(HexNeighbour(b.column, b.row, 3).column, HexNeighbour(b.column, b.row, 3).row, 3);
        cJednostkaLadowa* first = g.Put(1, a.column, a.row, 1, 30, 6);
        cJednostkaLadowa* second = g.Put(1, far.column, far.row, 2, 30, c.outOfReach ? 1 : 20);
        if (c.blocked) g.Put(4, b.column, b.row, 3, 30, 6);  // an ally stands there
        g.ai.BuildUnitLists();
        sAttackPlan plan;
        plan.target = g.target;
        plan.countryId = 1;
        plan.approaches[0] = {first, a.column, a.row, 0, 0};
        plan.approaches[3] = {second, b.column, b.row, 0, 2};
        EXPECT_TRUE(plan.ExecuteAttack(g.ai, c.minColumn));
        EXPECT_EQ(g.ai.turnCounts.attacks, c.attacks) << c.blocked << c.outOfReach << c.minColumn;
        EXPECT_EQ(second->column == b.column && second->row == b.row, c.movedSecond == 1);
        EXPECT_EQ(sHexCoord(first->column, first->row), a);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}

TEST(AttackExecution, WithoutAnyAttackerBesideTheTargetThereIsNoAssault) {
    sStrikeGame g;
    const sHexCoord b = Beside(3);
    g.Put(4, b.column, b.row, 3, 30, 6);
    cJednostkaLadowa* walker = g.Put(1, 0, 0, 2, 100, 20);
    g.ai.BuildUnitLists();
    sAttackPlan plan;
    plan.target = g.target;
    plan.countryId = 1;
    plan.approaches[3] = {walker, b.column, b.row, 0, 2};
    EXPECT_TRUE(plan.ExecuteAttack(g.ai));
    EXPECT_EQ(walker->column, 0);
    EXPECT_EQ(g.ai.turnCounts.attacks, 0);
    EXPECT_TRUE(g.EveryUnitOnItsHex());
}

TEST(AttackExecution, TheDriversEndWhateverTheData) {
    // Attacks cost nothing and a lone attacker never kills the strong target: the same plan would come back
    // after every attack.
    const struct {
        bool multi;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        sStrikeGame g(100);
        for (int level = 0; level < 6; ++level) g->CountryById(1)->constants.SetInt(370 + level, 0);
        g->CountryById(1)->aiData.oneSideAttackPreferences = {1, 1, 1};
        g->CountryById(1)->aiData.multipleSideAttackPreferences = {1, 1, 1};
        g.Put(1, Beside(0).column, Beside(0).row, 1, 100, 6);
        g.ai.BuildUnitLists();
        if (c.multi)
            g.ai.PlanMultiDirectionAttacks();
        else
            g.ai.PlanOneDirectionAttacks();
        EXPECT_GE(g.ai.turnCounts.attacks, 1);
        EXPECT_LE(g.ai.turnCounts.attacks, 2) << c.multi;
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_TRUE(g.EveryUnitOnItsHex());
    }
}
