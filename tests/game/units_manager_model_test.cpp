// The units manager's rows and button: the filters, the reserve's availability and readiness, on a small game
// and on the shipped scenario through brv.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/string_base.h"
#include "game/units_manager_model.h"
#include "game_fixture.h"
#include "kit/format.h"
#include "test_support.h"

namespace {

// Reads the expected texts from the loaded string base, so the texts must be loaded before the
// first call.
std::wstring Text(const char* key) { return gStringBase.LookupText(key); }

}  // namespace

TEST(UnitsManagerModel, FiltersAvailabilityAndTheButton) {
    LoadEnglishTexts();
    sCodeGame g;
    // One unit stands on the map and one waits in the reserve. Each mode should list only its own,
    // which the row counts of 1 below check.
    cJednostkaLadowa* infantry = g.AddLand(1, 1, 1, 1);
    infantry->SetName(L"First");
    g->map->GetHex(1, 1).unit = infantry;
    auto* waiting = new cJednostkaLadowa;
    waiting->id = 2;
    waiting->owner = 1;
    waiting->SetName(L"Second");
    waiting->availableIn = 2;
    waiting->inReserve = true;
    // A unit in the reserve is in the pool and on no hex. Its owner decides in whose rows it
    // appears.
    g->units.landAirPool.push_back(waiting);

    // Every filter box of the category cleared: no rows, the button disabled.
    sUnitsManagerFilter none;
    // The land filter is a set of bits, one for each unit type, so 0 hides the whole category. A
    // default filter, written {} below, lets the infantry through.
    none.land = 0;
    const auto empty = UnitsManagerRows(*g, 1, eManagerMode::kOnMap, kCategoryLand, none);
    EXPECT_TRUE(empty.empty());
    // No row selected is passed as null. The button must then be disabled and say why.
    const sUnitsManagerButton nothing = UnitsManagerButton(*g, 1, eManagerMode::kOnMap, nullptr);
    EXPECT_FALSE(nothing.enabled);
    EXPECT_EQ(nothing.hint, Text("units_mgr_select_hint_no_unit_selected"));

    // Only another type's bit set: still nothing; the infantry's bit: the row.
    none.land = 1u << kArmoured;
    EXPECT_TRUE(UnitsManagerRows(*g, 1, eManagerMode::kOnMap, kCategoryLand, none).empty());
    const auto onMap = UnitsManagerRows(*g, 1, eManagerMode::kOnMap, kCategoryLand, {});
    ASSERT_EQ(onMap.size(), 1u);
    EXPECT_EQ(onMap[0].id, 1);
    // rfind with position 0 asks whether the text starts with the name; the rest of the row is not
    // checked here.
    EXPECT_EQ(onMap[0].text.rfind(L"First;", 0), 0u);
    EXPECT_TRUE(UnitsManagerButton(*g, 1, eManagerMode::kOnMap, &onMap[0]).enabled);
    EXPECT_TRUE(UnitsManagerRows(*g, 2, eManagerMode::kOnMap, kCategoryLand, {}).empty());  // another country's

    struct Case {
        int availableIn;
        std::wstring availability;
        std::wstring hint;
    } cases[] = {
        {2, Format(Text("units_mgr_units_list_avail_in_%i_turns"), 2), Text("units_mgr_deploy_hint_not_ready_to_deploy")},
        {1, L"available in 1 turn", Text("units_mgr_deploy_hint_not_ready_to_deploy")},
        {0, Text("units_mgr_units_list_avail_now"), Text("units_mgr_deploy_hint_no_destination_hexes")},
        {-1, Text("units_mgr_units_list_avail_now"), Text("units_mgr_deploy_hint_no_destination_hexes")},
    };
    for (const Case& c : cases) {
        waiting->availableIn = c.availableIn;
        const auto pool = UnitsManagerRows(*g, 1, eManagerMode::kToDeploy, kCategoryLand, {});
        ASSERT_EQ(pool.size(), 1u);
        EXPECT_EQ(pool[0].text, L"Second;" + GetUnitSubtypeNameKey(kInfantry) + L";1;" + c.availability);
        const sUnitsManagerButton button = UnitsManagerButton(*g, 1, eManagerMode::kToDeploy, &pool[0]);
        EXPECT_FALSE(button.enabled) << c.availableIn;
        EXPECT_EQ(button.hint, c.hint) << c.availableIn;
    }
}

TEST(UnitsManagerModel, GermanysReserveOnEurope1939) {
    // The test needs the built tool and is skipped without it, so a partial build does not fail.
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun run = RunBrv("probe data/scenarios/Europe1939 units 4 --deploy", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole output is compared, so the order counts too: both infantry corps, then both
    // armoured corps, then the button's line.
    std::string expected;
    for (int corps = 28; corps <= 29; ++corps)
        expected += "row=Germany Infantry Corps " + std::to_string(corps) + ";Infantry Corps;1;available in 2 turns\n";
    for (int corps = 5; corps <= 6; ++corps)
        expected += "row=Germany Armour Corps " + std::to_string(corps) + ";Armoured Corps;2;available in 8 turns\n";
    expected += "button=0 hint=The unit is not ready to deploy yet.\n";
    EXPECT_EQ(run.out, expected);
    const sToolRun naval = RunBrv("probe data/scenarios/Europe1939 units 4 --naval", BRV_GAME_DIR);
    ASSERT_EQ(naval.code, 0);
    // Only the first row and the button's line are checked here, so the rest of the fleet list may
    // change without breaking the test.
    EXPECT_EQ(naval.out.rfind("row=Scharnhorst;100% (5/5);Battleship;Hochseeflotte;Wilhelmshaven;+\n", 0), 0u);
    EXPECT_NE(naval.out.find("button=1 hint=Show the unit on the map and select it.\n"), std::string::npos);
    // An unknown country, a missing one, two modes at once and an unknown option must each end
    // with exit code 2.
    for (const char* bad : {"units 99", "units", "units 4 --air --naval", "units 4 --bogus"})
        EXPECT_EQ(RunBrv(std::string("probe data/scenarios/Europe1939 ") + bad, BRV_GAME_DIR).code, 2) << bad;
}
