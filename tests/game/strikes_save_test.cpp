// Strikes on the demo and a save: after a bomber's strike on Polish infantry and a raid on Warsaw the game
// saves, loads with the strengths, the city's damage and the reports as they were, and saves again byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "countries/country.h"
#include "game/air_strikes.h"
#include "game/save_game.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "scenario_fixture.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/land_bombardment.h"
#include "units/unit.h"

namespace {

// Every draw is 3 (or the nearest the range allows): the same strikes on every run.
struct sThrees : cCombatDraws {
    int Range(int a, int b) override { return std::clamp(3, std::min(a, b), std::max(a, b)); }
    float Unit() override { return 0.5f; }
};

class cStrikeDrawsScope {
public:
    explicit cStrikeDrawsScope(cCombatDraws& draws) : previous_(SetStrikeDraws(&draws)) {}
    ~cStrikeDrawsScope() { SetStrikeDraws(previous_); }
    cStrikeDrawsScope(const cStrikeDrawsScope&) = delete;
    cStrikeDrawsScope& operator=(const cStrikeDrawsScope&) = delete;

private:
    cCombatDraws* previous_;
};

cJednostkaLotnicza* Air(cGame& game, int id) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id) return unit;
    return nullptr;
}

cCity* CityNamed(cGame& game, const std::wstring& name) {
    for (cCity* city : game.cities)
        if (city->GetName() == name) return city;
    return nullptr;
}

// What the strikes changed, as text.
std::map<std::wstring, std::wstring> StateOf(cGame& game) {
    std::map<std::wstring, std::wstring> state;
    for (int id : {5, 9})
        if (const cJednostkaLotnicza* unit = Air(game, id)) state[L"air " + std::to_wstring(id)] = std::to_wstring(unit->GetStrength());
    if (const cUnit* unit = game.map->GetHex(61, 54).unit)
        if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(unit))
            state[L"target"] = land->GetName() + L" " + std::to_wstring(land->GetStrengthPercent());
    if (const cCity* warsaw = CityNamed(game, L"Warsaw"))
        state[L"warsaw"] = Format(L"%.2f damage %i", static_cast<double>(warsaw->productionPoints), warsaw->productionDamage);
    for (const sReport& report : game.reportLog.Reports())
        state[L"report " + std::to_wstring(report.kind) + L" " + std::to_wstring(report.countryId)] = report.text;
    return state;
}

}  // namespace

TEST(StrikesSave, StrikesOnTheDemoSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    FatalAsException fatal;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    std::map<std::wstring, std::wstring> before;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        cGame& g = *game;
        cCountry* germany = g.CountryById(4);
        ASSERT_NE(germany, nullptr);
        g.controller.SetCurrentCountry(germany, g.countries);
        g.RecalculateVisibility(germany);
        sThrees draws;
        cStrikeDrawsScope scope(draws);
        // Tactical Bomber 1 on Poland Infantry Corps 8.
        cJednostkaLotnicza* bomber = Air(g, 5);
        ASSERT_NE(bomber, nullptr);
        sCombatResult strike;
        bool lives = false;
        EXPECT_EQ(OrderStrike(g, *bomber, g.map->GetHex(61, 54), 4, true, strike, draws, lives), L"");
        EXPECT_TRUE(lives);
        // Strategic Bomber 1 over Warsaw.
        cCity* warsaw = CityNamed(g, L"Warsaw");
        cJednostkaLotnicza* strategic = Air(g, 9);
        ASSERT_NE(warsaw, nullptr);
        ASSERT_NE(strategic, nullptr);
        sCombatResult raid;
        StrategicBombardment(g, *warsaw, raid, *strategic, g.map->GetHex(warsaw->column, warsaw->row), draws);
        before = StateOf(g);
        for (const char* key : {"report 8 4", "report 8 3", "report 12 4", "report 13 3"})
            EXPECT_EQ(before.count(std::wstring(key, key + std::char_traits<char>::length(key))), 1u) << key;
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
        EXPECT_EQ(StateOf(*game), before);
        ASSERT_TRUE(game.Save(L"data\\save\\B"));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data/save/A"))) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(folder.Read("data/save/A/" + file) == folder.Read("data/save/B/" + file)) << file;
    }
}
