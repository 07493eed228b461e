// The unit panel's model: what Refresh shows, the land unit's checks, replacements, commanders, and what each
// icon and answer does.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "game/order_seam.h"
#include "game/unit_panel_model.h"
#include "map/cities.h"
#include "test_support.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"

namespace {

// Looks the text up at each call, so the expectations hold whatever language is loaded, as long as
// the panel's model reads the same string base.
std::wstring T(const char* key) { return gStringBase.LookupText(key); }

// A land unit whose embarking and upgrade checks say yes, for the orders whose rules come later.
class cWillingUnit : public cJednostkaLadowa {
public:
    // The three checks give the same yes and the same text, so a test reaches the order behind the
    // icon without first arranging what the real checks ask for.
    bool SeaTransportHint(std::wstring* text) override { return Yes(text); }
    bool AmphibiousTransportHint(std::wstring* text) override { return Yes(text); }
    bool UpgradeHint(std::wstring* text) override { return Yes(text); }
    // Counts the call and does not pass it on to the base, so the unit's level and the owner's
    // points stay as they were. The test learns only that the order reached the rule.
    void UpgradeToCorps() override { ++upgrades; }
    int upgrades = 0;

private:
    static bool Yes(std::wstring* text) {
        // The checks may be called with a null text when the caller wants the answer alone, as
        // LandChecks does with StrengthHint(nullptr).
        if (text) *text = L"yes";
        return true;
    }
};

// Records what the panel asks of the interface.
class cRecordingPanel : public cUnitPanelInterface {
public:
    // Only the prompt is kept; the other two texts are dropped. The prompt names what the child
    // was opened for, which is enough to tell one call from another.
    void OpenRename(const std::wstring&, const std::wstring& prompt, const std::wstring&) override {
        calls.push_back(L"rename " + prompt);
    }
    void OpenCommanders(cJednostka& unit) override { calls.push_back(L"commanders " + unit.GetName()); }
    void OpenReplacements(cJednostka& unit) override { calls.push_back(L"replacements " + unit.GetName()); }
    void OpenDisbandQuestion(const std::wstring& prompt) override { calls.push_back(L"disband " + prompt); }
    void Refresh() override { calls.push_back(L"refresh"); }
    // The calls in the order they came. A test compares the whole list to prove that nothing else
    // was opened, or back() to see what came last.
    std::vector<std::wstring> calls;
};

// Stands in for the marking of target hexes. It notes the mode of each request and answers 1
// without touching the map, so an empty modes list proves that a refused order never got as far as
// the marking.
class cMarkingSeam : public cOrderSeam {
public:
    int MarkTargets(cUnit&, int mode) override {
        modes.push_back(mode);
        return 1;
    }
    std::vector<int> modes;
};

// The common ground of the panel's tests: a small game with countries 1 and 2 at war, country 1 to
// move, and constants chosen so that the expected numbers can be worked out by hand. Show selects
// a hex, builds the view and tells the orders which unit is shown; after that a test sends clicks
// and answers through orders.OnEvent.
class UnitPanelModel : public ::testing::Test {
protected:
    void SetUp() override {
        // The war is entered once from each side, since SetWar takes an ordered pair of countries.
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        for (auto& country : game->countries) {
            cScenarioConstants& c = country->constants;
            // Seven types a level fill the slots without a gap or overlap: level 1, type 0 is 50 +
            // 7 + 0 = 57, and level 5, type 6 is 50 + 35 + 6 = 91. Even types get 10, odd types
            // 20, so the infantry, type 0, has a full strength of 10 at each level.
            for (int level = 1; level <= 5; ++level)
                for (int type = 0; type <= 6; ++type) c.SetFloat(50 + 7 * level + type, 10.0f * (type % 2 + 1));
            c.SetFloat(815, 20.0f);  // infantry: 20 % of full strength per point ...
            c.SetFloat(829, 3.0f);   // a fighter's point
            c.SetInt(92, 40);        // a fighter's full strength
            c.SetInt(835, 50);
            c.SetInt(836, 10);
            c.SetInt(742, 2);        // infantry's strategic move
            c.SetInt(749, 3);        // infantry's transport
            c.SetInt(756, 4);
            c.SetInt(776, 9);
            c.SetInt(777, 8);
            c.SetFloat(1140, 5.0f);
            // Two tables of 51 entries lie back to back, 586 to 636 and 637 to 687. Entry i holds
            // i, so a supply of 10 allows 10 points of replacements. Supplies above 50 would run
            // out of the first table into the second.
            for (int i = 0; i <= 50; ++i) {
                c.SetInt(586 + i, i);   // land: the supply is the limit
                c.SetInt(637 + i, i);
            }
        }
        game->constants.SetInt(1133, 3);
        game->controller.game = game.game.get();
        // The controller gets the recording seam instead of the real marking. It must be set
        // before a test sends a marking order.
        game->controller.orders = &seam;
        game->controller.SetCurrentCountry(game->countries.ById(1), game->countries);
        // Enough points that the price limits nothing unless a test lowers them.
        game->countries.ById(1)->productionPoints = 1000.0;
    }
    // Puts a unit with full action points, supply and sight on the map. A test may pass in its own
    // object, such as a cMulberry or a cWillingUnit, and gets it set up the same way. The unit is
    // entered twice, in the list and on its hex, so a test that deletes it must first take it out
    // of both.
    cJednostkaLadowa* Land(int owner, int column, int row, int id, cJednostkaLadowa* unit = nullptr) {
        if (!unit) unit = new cJednostkaLadowa;
        unit->id = id;
        unit->owner = owner;
        unit->column = column;
        unit->row = row;
        unit->SetName(L"Land " + std::to_wstring(id));
        unit->SetSupply(30);
        unit->turnsWithoutSupply = 0;
        unit->SetActionPoints(4);
        unit->SetStartingActionPoints(4);
        // High enough for a foreign unit to show its details, as the cases of
        // WhatTheSpottedLevelShows prove for level 6. Tests about sight overwrite it.
        unit->spottedLevel = 6;
        game->units.landUnits.push_back(unit);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    // The fighter's strength is set in points, not in percent: 25 of a full strength of 40. AddAir
    // already enters the unit in the game, so only the hex is left to fill in here.
    cJednostkaLotnicza* Air(int owner, int column, int row, int id) {
        cJednostkaLotnicza* unit = game.AddAir(owner, column, row, id);
        unit->SetSupply(30);
        unit->SetActionPoints(3);
        unit->SetStartingActionPoints(3);
        unit->SetStrength(25);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    // Must run before orders.OnEvent, because the orders act on the category and id handed over
    // here and not on the selected hex. Calling it again while a child is open moves the
    // selection, which TheAnswerActsOnTheUnitItWasOpenedFor makes use of.
    sUnitPanelView Show(int column, int row) {
        game->controller.selectedHex = &game->map->GetHex(column, row);
        sUnitPanelView view = BuildUnitPanelView(*game);
        orders.ShowUnit(view.unitCategory, view.unitId);
        return view;
    }
    // A city is found in two ways, through the game's list and through its hex, so both are
    // filled. The tests pass type 3 where they need a port.
    cCity* City(int column, int row, int type, const wchar_t* name) {
        auto* city = new cCity;
        city->type = type;
        city->column = column;
        city->row = row;
        city->SetName(name);
        game->cities.push_back(city);
        game->map->GetHex(column, row).city = city;
        return city;
    }

    sCodeGame game;
    cMarkingSeam seam;
    cRecordingPanel panel;
    // Holds on to the game and the panel, so it is declared after both: members are built in the
    // order of declaration and destroyed in reverse.
    cUnitPanelOrders orders{*game, panel};
};

TEST_F(UnitPanelModel, WhatTheSpottedLevelShows) {
    // For a foreign unit, levels 3 and 4 give the name, owner and picture, and 5 and 6 add the
    // figures. Level 7 shows nothing again, so the rule is a range and not a simple minimum. The
    // player's own unit shows everything even at level 0, and it alone has working icons.
    const struct {
        int owner, level;
        bool has, detail, actions;
    } cases[] = {
        {2, 0, false, false, false}, {2, 1, false, false, false}, {2, 2, false, false, false},
        {2, 3, true, false, false},  {2, 4, true, false, false},  {2, 5, true, true, false},
        {2, 6, true, true, false},   {2, 7, false, false, false}, {1, 0, true, true, true},
    };
    // No unit was placed on (5, 3), so this is the panel's empty state: a dash in the boxes, and
    // on the icons the hint that nothing is selected.
    sUnitPanelView empty = Show(5, 3);
    EXPECT_FALSE(empty.hasUnit);
    for (const sUnitPanelBox& box : empty.boxes) EXPECT_EQ(box.text, L"-");
    for (const sUnitPanelIcon& icon : empty.icons) EXPECT_EQ(icon.hint, T("unitpanel_no_unit_selected"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << " level " << c.level);
        cJednostkaLadowa* unit = Land(c.owner, 1, 1, 7);
        unit->spottedLevel = c.level;
        const sUnitPanelView view = Show(1, 1);
        EXPECT_EQ(view.hasUnit, c.has);
        EXPECT_EQ(view.pictureShown, c.has);
        EXPECT_EQ(view.Box(kUnitPanelName).text, c.has ? L"Land 7" : L"-");
        EXPECT_EQ(view.Box(kUnitPanelOwner).text, c.has ? game->countries.ById(c.owner)->name : L"-");
        EXPECT_EQ(view.Box(kUnitPanelLevel).text, c.detail ? L"1" : L"-");
        EXPECT_EQ(view.Box(kUnitPanelStrength).text != L"-", c.detail);
        EXPECT_EQ(view.Icon(kUnitPanelDisband).enabled, c.actions);
        // With details but no ownership, the icons share one hint. At levels 3 and 4 only the
        // rename icon's hint is checked, and it is a different text.
        if (c.detail && !c.actions) {
            for (const sUnitPanelIcon& icon : view.icons) EXPECT_EQ(icon.hint, T("unitpanel_not_owned_unit"));
        }
        if (c.has && !c.detail) {
            EXPECT_EQ(view.Icon(kUnitPanelRename).hint, T("unitpanel_rename_hint_not_owned"));
        }
        // The next case puts a new unit with the same id on the same hex. The old one has to leave
        // the hex and the list before it is deleted, or both would keep a dangling pointer.
        game->map->GetHex(1, 1).unit = nullptr;
        std::erase(game->units.landUnits, unit);
        delete unit;
    }
}

TEST_F(UnitPanelModel, OwnLandAndAirUnits) {
    cJednostkaLadowa* land = Land(1, 1, 1, 3);
    // A new unit is at full strength, so this leaves 60 %, and 60 % of the infantry's 10 is the
    // 6.0 expected below.
    land->AddStrengthPercent(-40);
    land->trenchBonus = 3;
    sUnitPanelView view = Show(1, 1);
    EXPECT_EQ(view.Box(kUnitPanelStrength).text, L"6.0(60%) - [6.0]");
    // A trench bonus of 3 appears as 15 %, that is 5 % for each step.
    EXPECT_EQ(view.Box(kUnitPanelBonus).text, L"15%");
    EXPECT_EQ(view.Box(kUnitPanelEffectiveness).text, L"100%");
    EXPECT_TRUE(view.Icon(kUnitPanelReplacements).enabled);
    EXPECT_EQ(view.Icon(kUnitPanelReplacements).hint, T("unitpanel_strength_icon_hint"));
    // The fixture's prices are 0: the upgrade on own ground with full points is affordable.
    EXPECT_TRUE(view.Icon(kUnitPanelUpgrade).enabled);
    EXPECT_EQ(view.Icon(kUnitPanelUpgrade).hint, T("unitpanel_upgrade_hint"));
    EXPECT_EQ(view.Icon(kUnitPanelAirFight).hint, T("unitpanel_airfight_icon_hint_not_airfighter_unit"));
    EXPECT_EQ(view.Icon(kUnitPanelRecon).hint, T("unitpanel_recon_icon_hint_not_air_unit"));
    EXPECT_TRUE(view.Icon(kUnitPanelRename).enabled);

    Air(1, 2, 1, 4);
    view = Show(2, 1);
    EXPECT_EQ(view.unitCategory, kCategoryAir);
    // 25 of 40 is 62.5 %, and the box shows 62. The fraction is not rounded up to 63.
    EXPECT_EQ(view.Box(kUnitPanelStrength).text, L"25.0(62%) - [25.0]");
    EXPECT_EQ(view.Box(kUnitPanelBonus).text, L"-");
    EXPECT_EQ(view.Box(kUnitPanelEffectiveness).hint, T("unitpanel_effectiveness_air_hint"));
    EXPECT_TRUE(view.Icon(kUnitPanelReplacements).enabled);
    EXPECT_EQ(view.Icon(kUnitPanelTransport).hint, T("unitpanel_sea_transport_icon_hint_not_land_unit"));
    // A fighter with points but no enemy air unit in reach.
    EXPECT_EQ(view.Icon(kUnitPanelAirFight).hint, T("unitpanel_airfight_icon_hint_no_target"));

    // The artificial harbour: no replacements.
    auto* harbour = new cMulberry;
    // The harbour goes into the list of land units like any other, so its refusal comes from its
    // class and not from where it is kept. The icon and the quote have to agree: disabled, and a
    // maximum of 0.
    Land(1, 0, 3, 9, harbour);
    view = Show(0, 3);
    EXPECT_FALSE(view.Icon(kUnitPanelReplacements).enabled);
    EXPECT_EQ(QuoteReplacements(*game, *harbour).maximum, 0);
}

TEST_F(UnitPanelModel, SupplyTexts) {
    City(0, 0, 1, L"Arlburg");
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    const struct {
        int supply, turns, column, row;
        std::wstring text;
        bool icon;
    } cases[] = {
        {0, 0, 0, 0, Format(T("unitpanel_supply_out_of_supply_more"), 3), false},
        {30, 2, 0, 0, Format(T("unitpanel_supply_out_of_supply"), 2), false},
        {30, 0, -1, 0, Format(T("unitpanel_supply_peace_time"), 30), false},
        {30, 0, 0, 0, Format(T("unitpanel_supply_value_from_city"), 30, L"Arlburg"), true},
        {30, 0, 2, 2, L"-! BUG !-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.supply << " " << c.turns << " " << c.column);
        unit->SetSupply(c.supply);
        unit->turnsWithoutSupply = c.turns;
        unit->SetSupplySourceCol(c.column);
        unit->SetSupplySourceRow(c.row);
        const sUnitPanelView view = Show(1, 1);
        EXPECT_EQ(view.Box(kUnitPanelSupply).text, c.text);
        EXPECT_EQ(view.Icon(kUnitPanelGoToSupply).enabled, c.icon);
        // The view carries the source's column only when the icon can lead there. Arlburg is in
        // column 0, so 0 is a real answer and -1 stands for none.
        EXPECT_EQ(view.supplyColumn, c.icon ? 0 : -1);
    }
    // Relies on the last case of the loop, which left the source on (2, 2), a hex without a city.
    // The box shows the error text and its hint names the coordinates.
    EXPECT_EQ(Show(1, 1).Box(kUnitPanelSupply).hint, L"No city at given coordinates (2, 2)");
}

TEST_F(UnitPanelModel, FrozenCommandersAndUndo) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    // A frozen unit shows its freeze time in place of its action points. 9999 is the last value
    // given the ordinary text, and 10000 the first given the one for an unknown time.
    const struct {
        int freeze;
        std::wstring text;
    } frozen[] = {{0, L"4"}, {5, Format(T("unitpanel_ap_frozen"), 5)}, {9999, Format(T("unitpanel_ap_frozen"), 9999)},
                  {10000, Format(T("unitpanel_ap_frozen_unknown"), 10000)}};
    for (const auto& c : frozen) {
        unit->freezeTime = c.freeze;
        EXPECT_EQ(Show(1, 1).Box(kUnitPanelActionPoints).text, c.text) << c.freeze;
    }
    unit->freezeTime = 0;

    auto* general = new sCommander{.id = 4, .name = L"Hale", .country = 1, .skill = 3, .experience = 2};
    game->units.commanders.push_back(general);
    // The unit's own commander is shown plainly. A supporting one is known only by id, is looked
    // up among the game's commanders and is put in brackets. An id that matches nobody, such as
    // 77, gives the same dash as -1.
    const struct {
        bool own;
        int supportId;
        std::wstring text;
    } commanders[] = {{true, -1, L"Hale (3/2)"}, {false, 4, L"[ Hale (3/2) ]"}, {false, 77, L"-"}, {false, -1, L"-"}};
    for (const auto& c : commanders) {
        unit->commander = c.own ? general : nullptr;
        unit->supportCommander = c.supportId;
        EXPECT_EQ(Show(1, 1).Box(kUnitPanelCommander).text, c.text) << c.supportId;
    }
    unit->commander = nullptr;

    // Serves twice: as the unit that moved last in place of the selected one, and as the unit now
    // standing on the start hex (2, 2).
    cJednostkaLadowa* other = Land(1, 2, 2, 5);
    cMoveUndo& undo = game->controller.moveUndo;
    // The move started on (0, 1), free, or on (2, 2), where another unit stands now.
    const struct {
        cUnit* moved;
        bool spotted;
        int startColumn, startRow;
        const char* key;
    } undos[] = {{nullptr, false, 0, 1, "unitpanel_undo_move_icon_hint_no_undo_possible"},
                 {other, false, 0, 1, "unitpanel_undo_move_icon_hint_wrong_unit_selected"},
                 {unit, true, 0, 1, "unitpanel_undo_move_icon_hint_enemy_unit_discovered"},
                 {unit, false, 2, 2, "unitpanel_undo_move_icon_hint_ground_changed"},
                 {unit, false, 0, 1, "unitpanel_undo_move_icon_hint"}};
    // Whether an enemy was spotted is kept on the unit, while the moved unit and its start hex are
    // in the controller's undo. Each case therefore sets both places, so nothing is left over from
    // the case before.
    for (const auto& c : undos) {
        undo.unit = c.moved;
        undo.column = c.startColumn;
        undo.row = c.startRow;
        unit->newEnemySpotted = c.spotted;
        const sUnitPanelView view = Show(1, 1);
        EXPECT_EQ(view.Icon(kUnitPanelUndo).hint, T(c.key));
        EXPECT_EQ(view.Icon(kUnitPanelUndo).enabled, std::string(c.key) == "unitpanel_undo_move_icon_hint");
    }
    undo.Forget();
}

// Runs the unit's own checks without the panel. A check returns its answer and writes one text, so
// where several reasons apply the cases also show which of them is reported.
TEST_F(UnitPanelModel, LandChecks) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    cCountry& owner = *game->countries.ById(1);
    struct sCase {
        int ap, start, strength, supply, turns, freeze, smp, sourceColumn;
        const char* strengthKey;
        const char* moveKey;
    };
    // The first row passes both checks and the others spoil something in it. In the third the unit
    // is both at full strength and frozen: the replacements report the full strength, the
    // strategic move the freeze. Column -1 as the source stops only the move. One strategic point
    // is too few, as the infantry's move costs 2.
    const sCase cases[] = {
        {4, 4, 60, 30, 0, 0, 5, 0, "unitpanel_strength_icon_hint", "unitpanel_strategic_move_icon_hint"},
        {3, 4, 60, 30, 0, 0, 5, 0, "unitpanel_strength_icon_hint_other_action_performed_or_frozen",
         "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen"},
        {4, 4, 100, 30, 0, 1, 5, 0, "unitpanel_strength_icon_hint_max_strength",
         "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen"},
        {4, 4, 60, 0, 0, 0, 5, 0, "unitpanel_strength_icon_hint_no_supply", "unitpanel_strategic_move_icon_out_of_supply"},
        {4, 4, 60, 30, 1, 0, 5, 0, "unitpanel_strength_icon_hint_no_supply", "unitpanel_strategic_move_icon_out_of_supply"},
        {4, 4, 60, 30, 0, 0, 5, -1, "unitpanel_strength_icon_hint",
         "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply"},
        {4, 4, 60, 30, 0, 0, 1, 0, "unitpanel_strength_icon_hint", "unitpanel_strategic_move_icon_hint_no_smp"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.moveKey);
        unit->SetActionPoints(c.ap);
        unit->SetStartingActionPoints(c.start);
        unit->SetStrengthPercent(c.strength);
        unit->SetSupply(c.supply);
        unit->turnsWithoutSupply = c.turns;
        unit->freezeTime = c.freeze;
        owner.strategicMovementPoints = c.smp;
        unit->SetSupplySourceCol(c.sourceColumn);
        unit->SetSupplySourceRow(0);
        std::wstring strength, move;
        EXPECT_EQ(unit->StrengthHint(&strength), std::string(c.strengthKey) == "unitpanel_strength_icon_hint");
        EXPECT_EQ(unit->StrategicMoveHint(&move), std::string(c.moveKey) == "unitpanel_strategic_move_icon_hint");
        EXPECT_EQ(strength, T(c.strengthKey));
        EXPECT_EQ(move, T(c.moveKey));
        // Asked without a text, the check must give the same answer as before.
        EXPECT_EQ(unit->StrengthHint(nullptr), std::string(c.strengthKey) == "unitpanel_strength_icon_hint");
    }
}

TEST_F(UnitPanelModel, PictureOrder) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    unit->SetName(L"a/b");
    unit->level = 2;
    // Four names are tried from the most special to the default, each in the scenario's folder
    // first and then in the common one, which makes eight paths. The slash in the unit's name
    // becomes an underscore, so the name cannot point into another folder. The numbered names
    // contain the level, here 2.
    const std::vector<std::wstring> expected = {
        L"data/scenarios/Fix/Units images/a_b.png", L"data/gfx/Units images/a_b.png",
        L"data/scenarios/Fix/Units images/0_2_1.png", L"data/gfx/Units images/0_2_1.png",
        L"data/scenarios/Fix/Units images/0_2.png", L"data/gfx/Units images/0_2.png",
        L"data/scenarios/Fix/Units images/default.png", L"data/gfx/Units images/default.png"};
    EXPECT_EQ(UnitPicturePaths(L"Fix", *unit), expected);
    // A name that is no safe file name is left out; so is an unsafe scenario folder.
    for (const wchar_t* name : {L"..", L".hidden", L""}) {
        unit->SetName(name);
        EXPECT_EQ(UnitPicturePaths(L"Fix", *unit).size(), 6u) << name;
    }
    // The name is still empty from the last round of the loop, so three names remain. The
    // scenario's folder is dropped as well, and only the three common paths are left.
    EXPECT_EQ(UnitPicturePaths(L"../x", *unit).size(), 3u);
    GameFolder folder;
    folder.Put("data/gfx/Units images/0_2.png", "x");
    folder.Put("data/scenarios/Fix/Units images/default.png", "x");
    // The special picture in the common folder wins over the scenario's default, because the order
    // goes by name first and by folder second. At level 3 no numbered picture fits, and the search
    // falls through to the default.
    EXPECT_EQ(FindUnitPicture(L"Fix", *unit), L"data/gfx/Units images/0_2.png");
    unit->level = 3;
    EXPECT_EQ(FindUnitPicture(L"Fix", *unit), L"data/scenarios/Fix/Units images/default.png");
}

TEST_F(UnitPanelModel, ReplacementLimits) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);  // full strength 10, price 2 a point at level 1
    cCountry& owner = *game->countries.ById(1);
    // The maximum is the smallest of several limits: the damage, the supply, the ground and what
    // the country can pay for. At 60 % the damage is 40. Off friendly ground a fifth of full
    // strength is the limit, so 20. With 9 points at 2 each, 4.5 is cut to 4.
    const struct {
        int strength, supply, level, hexController;
        double points;
        float cost;
        int maximum;
    } cases[] = {
        {60, 50, 1, 1, 1000.0, 2.0f, 40},  // friendly ground: the damage limits
        {60, 50, 1, 2, 1000.0, 2.0f, 20},  // enemy ground
        {60, 50, 1, 3, 1000.0, 2.0f, 20},  // a neutral's ground is not friendly
        {60, 10, 1, 1, 1000.0, 2.0f, 10},  // the supply limits
        {60, 50, 1, 1, 1.5, 2.0f, 0},      // less than one point
        {60, 50, 1, 1, 9.0, 2.0f, 4},
        {60, 50, 3, 1, 1000.0, 4.0f, 40},  // level 3: +2 x 50 %
        {100, 50, 1, 1, 1000.0, 2.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strength << " " << c.supply << " " << c.hexController << " " << c.points);
        unit->SetStrengthPercent(c.strength);
        unit->SetSupply(c.supply);
        unit->level = c.level;
        game->map->GetHex(1, 1).controller = c.hexController;
        owner.productionPoints = c.points;
        const sReplacementQuote quote = QuoteReplacements(*game, *unit);
        EXPECT_FLOAT_EQ(quote.costPerPoint, c.cost);
        EXPECT_EQ(quote.maximum, c.maximum);
    }
    // A price of 0 leaves the limits to decide.
    owner.constants.SetFloat(815, 0.0f);
    unit->level = 1;
    unit->SetStrengthPercent(60);
    owner.productionPoints = 0.0;
    EXPECT_EQ(QuoteReplacements(*game, *unit).maximum, 40);
    // Air: the fifth of full strength off friendly ground, the damage in points.
    cJednostkaLotnicza* air = Air(1, 4, 1, 8);
    owner.productionPoints = 1000.0;
    // A fifth of 40 is 8. Once the hex belongs to country 1 the damage decides, 40 - 25 = 15,
    // which the supply of 30 still allows.
    EXPECT_EQ(QuoteReplacements(*game, *air).maximum, 8);
    EXPECT_FLOAT_EQ(QuoteReplacements(*game, *air).costPerPoint, 3.0f);
    game->map->GetHex(4, 1).controller = 1;
    EXPECT_EQ(QuoteReplacements(*game, *air).maximum, 15);
    // An air unit's replacements are counted in strength points, 25 + 5 = 30. A land unit's are
    // counted in percent, 60 + 3 = 63 %, which is 6.30 of 10.
    EXPECT_EQ(ReplacementStrengthAfter(*air, 5), L"30");
    EXPECT_EQ(ReplacementStrengthAfter(*unit, 3), L"6.30 (63%)");
}

TEST_F(UnitPanelModel, ReplacementsBuyAtMostTheMaximumOfNow) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    unit->SetStrengthPercent(60);
    unit->reachableHexes.push_back({unit, 2, 2, 0, 1});
    cCountry& owner = *game->countries.ById(1);
    // Returns what was really bought. Three points at 2 each take 6 from the 1000. Buying also
    // ends the unit's turn: its action points go to 0, and the reachable hexes, worked out from
    // the old points, are emptied.
    EXPECT_EQ(ApplyReplacements(*game, *unit, 3), 3);
    EXPECT_EQ(unit->GetStrengthPercent(), 63);
    EXPECT_EQ(unit->GetActionPoints(), 0);
    EXPECT_TRUE(unit->reachableHexes.empty());
    EXPECT_DOUBLE_EQ(owner.productionPoints, 994.0);
    // Strength gained meanwhile: OK never takes the unit past full strength.
    unit->SetStrengthPercent(95);
    // The dialog's number may be out of date, so the maximum is worked out again here: 40 are
    // asked for, but from 95 % only 5 fit. The action points are already 0 from the first purchase
    // and do not matter here; the icon's check, StrengthHint, looks at them.
    EXPECT_EQ(ApplyReplacements(*game, *unit, 40), 5);
    EXPECT_EQ(unit->GetStrengthPercent(), 100);
    EXPECT_EQ(ApplyReplacements(*game, *unit, 0), 0);
    // One point cannot pay for a replacement at 2, so nothing is bought and the strength stays.
    owner.productionPoints = 1.0;
    unit->SetStrengthPercent(50);
    EXPECT_EQ(ApplyReplacements(*game, *unit, 10), 0);
    EXPECT_EQ(unit->GetStrengthPercent(), 50);
}

TEST_F(UnitPanelModel, CommanderListsAssignAndRecall) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    cJednostkaLadowa* other = Land(1, 2, 2, 4);
    // Enters the commander in the game's list, where BuildCommanderRows finds him. The order of
    // the calls matters, because equal skills keep it.
    auto add = [&](int id, const wchar_t* name, int country, int type, int skill, int state) {
        auto* c = new sCommander{.id = id, .name = name, .country = country, .type = type, .skill = skill, .state = state};
        game->units.commanders.push_back(c);
        return c;
    };
    sCommander* b = add(1, L"Bell", 1, kCategoryLand, 2, kCommanderFree);
    sCommander* a = add(2, L"Ames", 1, kCategoryLand, 2, kCommanderFree);
    add(3, L"Zorn", 1, kCategoryLand, 5, kCommanderTravelling);
    sCommander* c = add(4, L"Cole;Jr", 1, kCategoryLand, 1, kCommanderAssigned);
    // Only the commander's side of the link is set. That is enough for the list, whose row takes
    // the unit's name and position from here.
    c->unit = other;
    add(5, L"Ship", 1, kCategoryNaval, 9, kCommanderFree);
    add(6, L"Foe", 2, kCategoryLand, 9, kCommanderFree);
    // Free commanders of the unit's country and category go into the first list, and those
    // travelling or assigned into the second. The naval commander and the foreign one are in
    // neither, although their skill of 9 is the highest.
    std::vector<sCommanderRow> available, others;
    BuildCommanderRows(*game, *unit, available, others);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0].commander, b);  // equal skills keep the game's order
    EXPECT_EQ(available[1].commander, a);
    ASSERT_EQ(others.size(), 2u);
    // The cells are kept apart, so the semicolon in the name does not split the row. Cole stands
    // before Zorn although he was added later and has the lower skill.
    EXPECT_EQ(others[0].cells, (std::vector<std::wstring>{L"Cole;Jr", L"1", L"0", T("commander_status_assigned"),
                                                           L"Land 4", L"(2, 2)"}));
    EXPECT_EQ(others[1].cells[3], T("commander_status_heading_to_hq"));
    EXPECT_EQ(others[1].cells[5], L"-");

    EXPECT_EQ(CommanderBoxText(*unit), T("commander_no_commander_assigned"));
    // Assigning links both sides, the unit's commander and the commander's unit, and changes his
    // state. A unit that already has a commander refuses a second one and keeps the first.
    EXPECT_TRUE(AssignCommander(*unit, *a));
    EXPECT_FALSE(AssignCommander(*unit, *b));  // one commander a unit
    EXPECT_EQ(a->state, kCommanderAssigned);
    EXPECT_EQ(a->unit, unit);
    EXPECT_EQ(CommanderBoxText(*unit), Format(T("%s_(%i_/_%i)"), L"Ames", 2, 0));
    EXPECT_TRUE(RecallCommander(*unit));
    EXPECT_FALSE(RecallCommander(*unit));
    // Recalling undoes both links but does not free the commander at once: he is travelling. That
    // is why the last assignment fails although the unit has no commander any more.
    EXPECT_EQ(a->state, kCommanderTravelling);
    EXPECT_EQ(a->unit, nullptr);
    EXPECT_EQ(unit->commander, nullptr);
    EXPECT_FALSE(AssignCommander(*unit, *a));  // on his way, not free
}

TEST_F(UnitPanelModel, IconsAndAnswers) {
    cJednostkaLadowa* unit = Land(1, 1, 1, 3);
    unit->SetStrengthPercent(60);
    Show(1, 1);
    // Guarded clicks do nothing while a child is open; unguarded ones still work.
    orders.OnEvent(kUnitPanelReplacements);
    EXPECT_EQ(orders.Pending(), cUnitPanelOrders::kReplacements);
    for (int id : {kUnitPanelRename, kUnitPanelCommanders, kUnitPanelDisband, kUnitPanelReplacements}) orders.OnEvent(id);
    EXPECT_EQ(panel.calls, std::vector<std::wstring>{L"replacements Land 3"});
    // Yes answers the disband question, but the replacements are pending. If the answer were not
    // matched to the open child, the unit would be disbanded here.
    orders.OnEvent(kAnswerYes);   // not the pending child's answer
    EXPECT_EQ(game->units.landUnits.size(), 1u);
    orders.OnEvent(kAnswerReplacementsOk);
    EXPECT_EQ(orders.Pending(), 0);
    EXPECT_EQ(panel.calls.back(), L"refresh");

    // A child closed unanswered leaves the panel free again.
    orders.OnEvent(kUnitPanelCommanders);
    EXPECT_EQ(orders.Pending(), cUnitPanelOrders::kCommander);
    orders.ChildClosed();
    orders.OnEvent(kUnitPanelRename);
    EXPECT_EQ(orders.Pending(), cUnitPanelOrders::kRename);
    // The name is taken as typed, with the semicolon that elsewhere separates the fields of a row.
    orders.OnEvent(kAnswerTextOk, L"Guards;1");
    EXPECT_EQ(unit->GetName(), L"Guards;1");

    // The marking orders: mode and seam; a refused check does nothing.
    game->countries.ById(1)->strategicMovementPoints = 0;
    orders.OnEvent(kUnitPanelStrategicMove);
    EXPECT_EQ(game->controller.mode, kModeNone);
    orders.OnEvent(kUnitPanelRecon);
    EXPECT_TRUE(seam.modes.empty());

    // The assault plan loses the unit's slot; the last attacker drops the plan.
    cAssaultPlan plan;
    plan.SetAttacker(0, unit);
    game->controller.SetAssaultPlan(plan);
    // The click itself takes the unit out of the plan, before any answer is given. It was the only
    // attacker, so the whole plan goes.
    orders.OnEvent(kUnitPanelCommanders);
    EXPECT_EQ(game->controller.assaultPlan, nullptr);
    orders.OnEvent(kAnswerCommandersExit);
    EXPECT_EQ(orders.Pending(), 0);
}

TEST_F(UnitPanelModel, TheAnswerActsOnTheUnitItWasOpenedFor) {
    cJednostkaLadowa* first = Land(1, 1, 1, 3);
    cJednostkaLadowa* second = Land(1, 2, 1, 4);
    Show(1, 1);
    // The question is tied to the first unit at this moment. Selecting another hex afterwards must
    // not redirect the answer, or the wrong unit would be disbanded.
    orders.OnEvent(kUnitPanelDisband);
    Show(2, 1);  // the supply icon selected another hex meanwhile
    orders.OnEvent(kAnswerYes);
    ASSERT_EQ(game->units.landUnits.size(), 1u);
    EXPECT_EQ(game->units.landUnits[0], second);
    (void)first;
    // The unit gone meanwhile: the answer finds nothing and changes nothing.
    orders.OnEvent(kUnitPanelRename);
    // The hex and the list let go of the unit before it is deleted. The orders were given a
    // category and an id, so the answer looks the unit up again, finds none and only ends the
    // pending state.
    game->map->GetHex(2, 1).unit = nullptr;
    std::erase(game->units.landUnits, second);
    delete second;
    orders.OnEvent(kAnswerTextOk, L"x");
    EXPECT_EQ(orders.Pending(), 0);
}

TEST_F(UnitPanelModel, DisbandRefunds) {
    cCountry& owner = *game->countries.ById(1);
    cJednostkaLadowa* land = Land(1, 1, 1, 3);
    land->SetStrengthPercent(50);  // 5 strength, 20 a point
    cJednostkaLotnicza* air = Air(1, 2, 1, 4);  // 25 strength, 3 a point
    auto* harbour = new cMulberry;
    Land(1, 0, 3, 9, harbour);
    // Half the value of the remaining strength comes back: 5 x 20 / 2 = 50 for the infantry and 25
    // x 3 / 2 = 37.5 for the fighter. The harbour brings nothing.
    const struct {
        int column, row;
        double refund;
    } cases[] = {{1, 1, 50.0}, {2, 1, 37.5}, {0, 3, 0.0}};
    (void)air;
    for (const auto& c : cases) {
        // Set again for each case, so that one refund does not add to the next.
        owner.productionPoints = 100.0;
        Show(c.column, c.row);
        orders.OnEvent(kUnitPanelDisband);
        orders.OnEvent(kAnswerYes);
        EXPECT_DOUBLE_EQ(owner.productionPoints, 100.0 + c.refund) << c.column;
        // The unit must leave its hex and its list, and the selection is dropped with it, so the
        // panel does not go on showing a unit that is gone.
        EXPECT_EQ(game->map->GetHex(c.column, c.row).unit, nullptr);
        EXPECT_EQ(game->controller.selectedHex, nullptr);
    }
    EXPECT_TRUE(game->units.landUnits.empty());
    EXPECT_TRUE(game->units.airUnits.empty());
}

// A disband and a boarding end the unit's move on the map: no move is left to pick, the status line's prompt
// goes with it, and the disband is in the log as the player's.
TEST_F(UnitPanelModel, DisbandAndBoardingLeaveNoMoveToPick) {
    cCountry& owner = *game->countries.ById(1);
    // Boarding needs transport points, a port on a hex the country controls and a sea node on the
    // same hex. Without them the second order would be refused and the unit would stay on the map.
    owner.seaTransportPoints = 10;
    game->map->GetHex(0, 0).controller = 1;
    City(0, 0, 3, L"Port");
    sWezelGrafuMorz node;
    node.id = 1;
    node.column = node.row = 0;
    game->seaGraph.Nodes().push_back(node);
    Land(1, 1, 1, 3)->SetName(L"Leaving Corps");
    Land(1, 0, 1, 4, new cWillingUnit);
    CapturedLog log;
    // The column picks the unit, as both stand in row 1: column 1 is disbanded and column 0
    // boards.
    for (const auto& [column, order] : {std::pair{1, kUnitPanelDisband}, std::pair{0, kUnitPanelTransport}}) {
        SCOPED_TRACE(column);
        Show(column, 1);
        // Set after Show and before the order, as if the player had been picking a move, so that
        // the order itself has to end the mode.
        game->controller.mode = kModeMove;
        orders.OnEvent(order);
        // The disband waits for its answer, while the boarding is carried out by the click.
        if (order == kUnitPanelDisband) orders.OnEvent(kAnswerYes);
        EXPECT_EQ(game->map->GetHex(column, 1).unit, nullptr) << "the unit left the map";
        EXPECT_EQ(game->controller.mode, kModeNone);
    }
    EXPECT_TRUE(log.Contains(L"Player action: Disband / Leaving Corps at (1, 1)"));
}

TEST_F(UnitPanelModel, EmbarkingIntoAnExistingAndANewFleet) {
    cCountry& owner = *game->countries.ById(1);
    owner.seaTransportPoints = 10;
    owner.amphibiousInvasionPoints = 10;
    game->map->GetHex(0, 0).controller = 1;
    auto* a = static_cast<cWillingUnit*>(Land(1, 1, 1, 3, new cWillingUnit));
    // No port yet: nothing is charged.
    Show(1, 1);
    // The unit's own check always says yes here, so the refusal comes from the order, which looks
    // for a port. The points must not be taken before the whole way to sea is found.
    orders.OnEvent(kUnitPanelTransport);
    EXPECT_EQ(owner.seaTransportPoints, 10);
    City(0, 0, 3, L"Port");
    orders.OnEvent(kUnitPanelTransport);  // a port without a sea node
    EXPECT_EQ(owner.seaTransportPoints, 10);
    EXPECT_EQ(a->column, 1);

    sWezelGrafuMorz node;
    node.id = 1;
    node.column = 0;
    node.row = 0;
    game->seaGraph.Nodes().push_back(node);
    orders.OnEvent(kUnitPanelTransport);
    // The infantry's transport costs 3, so 10 - 3 = 7. No fleet was at the node, so the order
    // forms one and puts a new cargo ship into it.
    EXPECT_EQ(owner.seaTransportPoints, 7);
    ASSERT_EQ(game->fleets.size(), 1u);
    cFleet* fleet = game->fleets[0];
    EXPECT_EQ(fleet->node, 1);
    ASSERT_EQ(fleet->ships.size(), 1u);
    EXPECT_EQ(fleet->ships[0]->GetType(), kCargoShip);
    EXPECT_EQ(fleet->ships[0]->maxHitPoints, 9);
    EXPECT_EQ(fleet->ships[0]->carriedUnit, a);
    // Ship and unit point at each other. The unit itself lives on: it leaves its hex and is kept
    // in the list of units on transports.
    EXPECT_EQ(a->transporter, fleet->ships[0]);
    // Formed by the loading, it sails next impulse, and its refusal says so.
    EXPECT_STREQ(FleetMoveRefusal(*fleet, 1), "fleets_move_fleet_hint_formed_by_loading");
    EXPECT_EQ(game->units.landUnitsOnTransports, std::vector<cJednostkaLadowa*>{a});
    EXPECT_EQ(game->map->GetHex(1, 1).unit, nullptr);

    auto* b = static_cast<cWillingUnit*>(Land(1, 0, 1, 4, new cWillingUnit));
    Show(0, 1);
    orders.OnEvent(kUnitPanelLandingShip);
    EXPECT_EQ(owner.amphibiousInvasionPoints, 6);
    // The second unit's ship joins the fleet already at the node, so the count stays at one and
    // the earlier fleet pointer can still be used. Landing ships are paid from the amphibious
    // points, 10 - 4 = 6, and their units have a list of their own.
    ASSERT_EQ(game->fleets.size(), 1u);
    ASSERT_EQ(fleet->ships.size(), 2u);
    EXPECT_EQ(fleet->ships[1]->GetType(), kAmphibiousShip);
    EXPECT_EQ(game->units.landUnitsOnAmphibious, std::vector<cJednostkaLadowa*>{b});

    // The upgrade asks its check and calls the rule.
    auto* c = static_cast<cWillingUnit*>(Land(1, 2, 2, 5, new cWillingUnit));
    Show(2, 2);
    orders.OnEvent(kUnitPanelUpgrade);
    EXPECT_EQ(c->upgrades, 1);
}

}  // namespace
