// The player's assault plans through the map click: made both ways, added to, removed from, cancelled,
// validated and fought, and the combat-result dialog by its delay.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/preferences.h"
#include "game/game.h"
#include "game_fixture.h"
#include "units/assault_plan.h"

namespace {

// On the code game's map: the enemy E at (3, 1); own units A at (2, 1) (E's side 4), B at (2, 0) (side 5)
// and C at (3, 2) (side 3); a far own unit F at (0, 3).
struct sAssaultGame {
    // The arrow on this member reaches the game under test, while the dot reaches the fixture
    // around it, whose host records the calls that Count searches.
    sCodeGame game;
    cJednostkaLadowa* enemy = nullptr;
    cJednostkaLadowa* a = nullptr;
    cJednostkaLadowa* b = nullptr;
    cJednostkaLadowa* c = nullptr;
    cJednostkaLadowa* far = nullptr;

    sAssaultGame() {
        // War is stored per direction, so both are set. The "peace" case further down clears just
        // 1 towards 2, and that is enough for a plan to be refused.
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        for (int id = 1; id <= 3; ++id) game->countries.ById(id)->constants.SetFloat(57, 10.0f);
        // Country 1 has to be the current one before a plan can be made; handing the turn to
        // country 3 makes CreateAssaultPlan refuse.
        game->controller.SetCurrentCountry(game->countries.ById(1), game->countries);
        enemy = Place(2, 3, 1, 1);
        a = Place(1, 2, 1, 2);
        b = Place(1, 2, 0, 3);
        c = Place(1, 3, 2, 4);
        far = Place(1, 0, 3, 5);
        // Drops what the host recorded during the setup, so that each test counts its own calls
        // from zero.
        game.host->calls.clear();
    }
    // Links unit and hex both ways, since clicks find a unit through its hex. The 5 action points
    // matter too: at 0 a unit can neither start a plan nor join one.
    cJednostkaLadowa* Place(int owner, int column, int row, int id) {
        cJednostkaLadowa* unit = game.AddLand(owner, column, row, id);
        unit->SetActionPoints(5);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    sHex& Hex(const cUnit* unit) { return game->map->GetHex(unit->column, unit->row); }
    // Null when there is no plan. The controller owns the plan and a click may destroy it, so the
    // tests ask again after each step instead of keeping the pointer.
    cAssaultPlan* Plan() { return game->controller.assaultPlan.get(); }
    // Counts whole-string matches, so "combat result 1 2 2500" does not count a result shown with
    // another delay.
    int Count(const std::wstring& call) {
        return static_cast<int>(std::count(game.host->calls.begin(), game.host->calls.end(), call));
    }
};

// Sets "Delay/HumanCombatResult" for the scope.
struct sCombatResultDelay {
    size_t index = 0;
    float previous = 0;
    // Finds the setting by its key; the same index then serves gDelays, whose old value is kept
    // for the destructor.
    explicit sCombatResultDelay(float ms) {
        while (std::string_view(DelaySettingsTable[index].iniKey) != "Delay/HumanCombatResult") ++index;
        previous = gDelays[index];
        gDelays[index] = ms;
    }
    // Restores the global delay even when a failed ASSERT leaves the test early, so later tests do
    // not inherit it.
    ~sCombatResultDelay() { gDelays[index] = previous; }
};

// Whichever unit is selected first, the enemy becomes the defender and the plan takes its hex.
// Attackers are stored by their direction as seen from the defender: A at (2, 1) lies HEX_SW of
// (3, 1).
TEST(AssaultOrders, APlanIsMadeFromEitherSide) {
    {
        sAssaultGame g;  // the enemy selected first, then the attacker clicked
        ASSERT_TRUE(g.game->CreateAssaultPlan(*g.enemy, g.Hex(g.a)));
        ASSERT_NE(g.Plan(), nullptr);
        EXPECT_EQ(g.Plan()->defender, g.enemy);
        EXPECT_EQ(g.Plan()->attackers[HEX_SW], g.a);
        EXPECT_EQ(g.Plan()->CountDirections(), 1);
        EXPECT_EQ(g.Count(L"attack odds"), 1);
    }
    {
        sAssaultGame g;  // the attacker selected first, then the enemy clicked
        ASSERT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
        EXPECT_EQ(g.Plan()->defender, g.enemy);
        EXPECT_EQ(g.Plan()->column, 3);
        EXPECT_EQ(g.Plan()->row, 1);
        EXPECT_EQ(g.Plan()->attackers[HEX_SW], g.a);
    }
}

// Each case spoils one condition of a setup that would otherwise give a plan, then checks both the
// return value and that no plan was left behind.
TEST(AssaultOrders, NoPlanWhereThePlayerMayNotAttack) {
    const struct {
        const char* name;
        void (*setUp)(sAssaultGame&);
        // True selects the enemy and clicks A, false the reverse. The order matters: an attacker
        // that has already attacked is refused when clicked, but accepted when it was selected
        // first.
        bool enemyFirst;
    } cases[] = {
        {"the attacker has no action points", [](sAssaultGame& g) { g.a->SetActionPoints(0); }, false},
        {"nor when clicked", [](sAssaultGame& g) { g.a->SetActionPoints(0); }, true},
        {"the attacker has attacked", [](sAssaultGame& g) { g.a->attacked = true; }, true},
        {"the enemy was attacked", [](sAssaultGame& g) { g.enemy->wasAttacked = true; }, true},
        {"peace", [](sAssaultGame& g) { g.game->relations.SetWar(1, 2, false); }, false},
        {"not the current country's turn", [](sAssaultGame& g) {
             g.game->controller.SetCurrentCountry(g.game->countries.ById(3), g.game->countries);
         }, false},
    };
    for (const auto& c : cases) {
        sAssaultGame g;
        c.setUp(g);
        const bool made = c.enemyFirst ? g.game->CreateAssaultPlan(*g.enemy, g.Hex(g.a))
                                       : g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy));
        EXPECT_FALSE(made) << c.name;
        EXPECT_EQ(g.Plan(), nullptr) << c.name;
    }
    sAssaultGame g;  // not adjacent
    EXPECT_FALSE(g.game->CreateAssaultPlan(*g.far, g.Hex(g.enemy)));
    // An attacker that attacked may still start a plan against a clicked enemy: only its points count.
    g.a->attacked = true;
    EXPECT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
}

// A click on a neighbouring own unit toggles it in the plan. The count goes from A alone to three
// with B and C, then back down, and removing the last attacker ends the plan.
TEST(AssaultOrders, UnitsAreAddedRemovedAndThePlanCancelled) {
    sAssaultGame g;
    ASSERT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
    EXPECT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.b)));  // added
    EXPECT_EQ(g.Plan()->attackers[HEX_NW], g.b);
    EXPECT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.c)));
    EXPECT_EQ(g.Plan()->CountDirections(), 3);
    EXPECT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.b)));  // the second click takes it out again
    EXPECT_EQ(g.Plan()->attackers[HEX_NW], nullptr);
    EXPECT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.c)));
    EXPECT_FALSE(g.game->ClickWithAssaultPlan(g.Hex(g.a)));  // the last one: no plan left
    EXPECT_EQ(g.Plan(), nullptr);

    const struct {
        const char* name;
        // Runs after the plan with A exists and before the click, so the plan itself is valid and
        // the clicked hex is what cancels it.
        void (*breakIt)(sAssaultGame&);
    } cancels[] = {
        {"a hex away from the defender", [](sAssaultGame&) {}},
        {"a unit without action points", [](sAssaultGame& g) { g.b->SetActionPoints(0); }},
        {"a unit that attacked", [](sAssaultGame& g) { g.b->attacked = true; }},
        {"an empty neighbour", [](sAssaultGame& g) {
             g.game->map->GetHex(2, 0).unit = nullptr;
         }},
    };
    for (const auto& c : cancels) {
        sAssaultGame fresh;
        ASSERT_TRUE(fresh.game->CreateAssaultPlan(*fresh.a, fresh.Hex(fresh.enemy)));
        c.breakIt(fresh);
        // The first case is recognised by its name, so a change to that text must be made here as
        // well. The others click (2, 0), where B stands unless the case emptied the hex.
        sHex& clicked = std::string_view(c.name) == "a hex away from the defender" ? fresh.Hex(fresh.far)
                                                                                   : fresh.game->map->GetHex(2, 0);
        EXPECT_FALSE(fresh.game->ClickWithAssaultPlan(clicked)) << c.name;
        EXPECT_EQ(fresh.Plan(), nullptr) << c.name;
        // One call came from making the plan and the second from cancelling it.
        EXPECT_EQ(fresh.Count(L"attack odds"), 2) << c.name;
    }
}

// A defender already attacked, or an attacker that has already attacked, still allows a plan of
// one unit but not of several. The first half spoils the defender, the second the attacker.
TEST(AssaultOrders, ValidationDropsPlansOfSeveralAgainstTheAlreadyAttacked) {
    sAssaultGame g;
    ASSERT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
    g.enemy->wasAttacked = true;
    g.game->controller.ValidateAssaultPlan();
    EXPECT_NE(g.Plan(), nullptr);  // one attacker may still attack it
    // The click returns true although the plan is dropped, so the return value alone does not tell
    // whether a plan remains.
    EXPECT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.b)));
    EXPECT_EQ(g.Plan(), nullptr);  // a second one drops the plan

    sAssaultGame h;
    ASSERT_TRUE(h.game->CreateAssaultPlan(*h.a, h.Hex(h.enemy)));
    h.a->attacked = true;
    h.game->controller.ValidateAssaultPlan();
    EXPECT_NE(h.Plan(), nullptr);
    // Puts B into the plan without a click, so that the explicit validation below is what meets
    // two attackers, one of them already used.
    h.Plan()->SetAttacker(HEX_NW, h.b);
    h.game->controller.ValidateAssaultPlan();
    EXPECT_EQ(h.Plan(), nullptr);
}

// The fight uses up the plan and files two reports with either delay; the delay decides about the
// dialog. With 0 none is expected, with 2500 it opens once and the host receives the delay as the
// last number.
TEST(AssaultOrders, TheDefendersHexFightsThePlanAndShowsTheResult) {
    for (float delay : {0.0f, 2500.0f}) {
        sCombatResultDelay setting(delay);
        sAssaultGame g;
        ASSERT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
        ASSERT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.b)));
        EXPECT_FALSE(g.game->ClickWithAssaultPlan(g.Hex(g.enemy)));
        EXPECT_EQ(g.Plan(), nullptr);
        EXPECT_EQ(g.game->lastCombatResult.attackerCountry, 1);
        EXPECT_EQ(g.game->lastCombatResult.defenderCountry, 2);
        EXPECT_EQ(g.game->reportLog.Reports().size(), 2u);
        EXPECT_TRUE(g.a->attacked);
        EXPECT_EQ(g.Count(L"combat result 1 2 2500"), delay == 0 ? 0 : 1) << delay;
    }
}

// A plan that has lost its units by the time it is fought is refused and dropped; the game goes on.
TEST(AssaultOrders, APlanWithoutUnitsIsRefusedNotFatal) {
    // The plan is built by hand because clicks never leave one without attackers. Its defender and
    // hex are filled in, so the click on (3, 1) counts as the order to fight and reaches the
    // refusal.
    sAssaultGame g;
    CapturedLog log;
    cAssaultPlan empty;
    empty.defender = g.enemy;
    empty.column = 3;
    empty.row = 1;
    g.game->controller.SetAssaultPlan(empty);
    EXPECT_FALSE(g.game->ClickWithAssaultPlan(g.Hex(g.enemy)));
    EXPECT_EQ(g.Plan(), nullptr);
    EXPECT_TRUE(log.Contains(L"ERROR: while executing assault! no pointer to att. or_def.?"));
    EXPECT_EQ(g.Count(L"combat result 1 2 0"), 0);
    EXPECT_TRUE(g.game->reportLog.Reports().empty());
}

// Forgetting an attacker clears its place and the plan lives on with A. Forgetting the defender
// ends the plan, even though A is still in it.
TEST(AssaultOrders, AUnitLeavingTheGameLeavesThePlan) {
    sAssaultGame g;
    ASSERT_TRUE(g.game->CreateAssaultPlan(*g.a, g.Hex(g.enemy)));
    ASSERT_TRUE(g.game->ClickWithAssaultPlan(g.Hex(g.b)));
    g.game->controller.ForgetUnit(g.b);
    ASSERT_NE(g.Plan(), nullptr);
    EXPECT_FALSE(g.Plan()->IsAttacker(g.b));
    g.game->controller.ForgetUnit(g.enemy);
    EXPECT_EQ(g.Plan(), nullptr);
}

// The whole dispatch: select the enemy, click an own unit (a plan), another (added), the enemy (fought).
TEST(AssaultOrders, ClicksOnTheMapBuildAndFightAPlan) {
    sCombatResultDelay setting(1000.0f);
    sAssaultGame g;
    // The other tests call the plan methods directly; this one goes through ClickHex, so the game
    // is first put into the player's turn.
    g.game->SetState(kGamePlayerTurn);
    g.game->ClickHex(3, 1);
    g.game->ClickHex(2, 1);
    ASSERT_NE(g.Plan(), nullptr);
    EXPECT_EQ(g.game->controller.mode, kModeAssaultPlan);
    g.game->ClickHex(2, 0);
    EXPECT_EQ(g.Plan()->CountDirections(), 2);
    EXPECT_EQ(g.game->controller.mode, kModeAssaultPlan);
    g.game->ClickHex(3, 1);
    EXPECT_EQ(g.Plan(), nullptr);
    // Fighting the plan also takes the controller out of assault mode, so the next click starts
    // afresh.
    EXPECT_EQ(g.game->controller.mode, kModeNone);
    EXPECT_EQ(g.Count(L"combat result 1 2 1000"), 1);
}

}  // namespace
