// Strikes on the demo and a save: after a bomber's strike on Polish infantry, a raid on Warsaw, bombs on the
// port of Gdynia and its ships, the Baltic Squadron shelling the coast and a nuclear bomb on a port the game
// saves, loads with the strengths, the city's damage, the port sizes, the ships' hit points and the reports as
// they were, and saves again byte for byte.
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
#include "units/fleet.h"
#include "units/land_bombardment.h"
#include "units/naval_unit.h"
#include "units/unit.h"

namespace {

// Every draw is 3 (or the nearest the range allows): the same strikes on every run.
struct sThrees : cCombatDraws {
    int Range(int a, int b) override { return std::clamp(3, std::min(a, b), std::max(a, b)); }
    float Unit() override { return 0.5f; }
};

class cNavalDrawsScope {
public:
    explicit cNavalDrawsScope(cCombatDraws& draws) : previous_(SetNavalDraws(&draws)) {}
    ~cNavalDrawsScope() { SetNavalDraws(previous_); }
    cNavalDrawsScope(const cNavalDrawsScope&) = delete;
    cNavalDrawsScope& operator=(const cNavalDrawsScope&) = delete;

private:
    cCombatDraws* previous_;
};

cFleet* FleetNamed(cGame& game, const std::wstring& name) {
    for (cFleet* fleet : game.fleets)
        if (fleet->GetName() == name) return fleet;
    return nullptr;
}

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
    for (const sWezelGrafuMorz& node : game.seaGraph.Nodes())
        if (node.IsPort()) state[L"port " + node.name] = std::to_wstring(node.portSize);
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        state[L"ship " + std::to_wstring(ship->id)] = std::to_wstring(ship->hitPoints);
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
        // Tactical Bomber 1 again, on the port of Gdynia and the Polish Navy in it.
        cNavalDrawsScope naval(draws);
        const sHex& gdynia = g.map->GetHex(65, 47);
        ASSERT_TRUE(g.seaGraph.IsValidId(gdynia.anchoredSeaNode));
        sWezelGrafuMorz& gdyniaPort = g.seaGraph.Node(gdynia.anchoredSeaNode);
        const int gdyniaSize = gdyniaPort.portSize;
        sCombatResult port;
        BombardPortOrSeaZone(g, gdyniaPort, port, *bomber, gdynia, draws);
        EXPECT_LT(gdyniaPort.portSize, gdyniaSize);
        EXPECT_TRUE(port.navalUnitsAffected);
        // The Baltic Squadron, sailed to the coast, shells Poland Infantry Corps 1.
        cFleet* squadron = FleetNamed(g, L"Baltic Squadron");
        ASSERT_NE(squadron, nullptr);
        sHex& coast = g.map->GetHex(64, 47);
        for (const sWezelGrafuMorz& node : g.seaGraph.Nodes())
            if (node.name == L"Central Baltic") squadron->node = node.id;
        sCombatResult shelling;
        bool hit = false;
        EXPECT_EQ(OrderShoreBombard(g, *squadron, coast, 4, true, shelling, hit), L"");
        EXPECT_TRUE(hit);
        // A nuclear bomb on the Home Fleet's port sinks what the draws allow and ruins the port.
        cFleet* home = FleetNamed(g, L"Home Fleet");
        ASSERT_NE(home, nullptr);
        sCombatResult nuclear;
        NuclearStrikeOnPort(g, g.seaGraph.Node(home->node), nuclear, draws);
        before = StateOf(g);
        for (const char* key : {"report 8 4", "report 8 3", "report 12 4", "report 13 3", "report 14 4",
                                "report 15 3", "report 16 4", "report 16 3", "report 33 1"})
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
