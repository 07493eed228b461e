// A scenario whose fort would stop every bomb is refused when it loads, with the fort's hex and level named:
// no game in play may come to a bombardment it cannot settle.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "map/map_source.h"
#include "scenario_fixture.h"

TEST(BombableForts, AFortThatWouldStopEveryBombEndsTheScenariosLoad) {
    LoadEnglishTexts();
    // The per cent each fort level takes off a bombardment, and the level of the fort at (1, 1).
    const struct {
        const char* step;
        int level;
        bool refused;
    } cases[] = {{"10", 9, false}, {"34", 2, false}, {"34", 3, true}, {"50", 2, true}, {"100", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("step ") + c.step + " level " + std::to_string(c.level));
        FixtureFolder fx(false);
        const std::string row = "# row 60 (slots 705): bombardment: per cent lost per fortification level\r\n";
        std::string consts = fx.Read("consts.csv");
        const size_t at = consts.find(row);
        ASSERT_NE(at, std::string::npos);
        const size_t value = at + row.size();
        consts.replace(value, consts.find("\r\n", value) - value, c.step);
        fx.Replace("consts.csv", consts);
        cMap map;
        sMapSourceError error;
        ASSERT_TRUE(BuildMapFromSource(kFixtureMapSource, map, error));
        map.GetHex(1, 1).fortLevel = static_cast<uint8_t>(c.level);
        ASSERT_TRUE(map.WriteFile(fx.folder.Path(kFixtureScenarioDir + "/map.brv")));
        cLoadedGame game;
        std::wstring line;
        int code = 0;
        try {
            game.Load(kFixtureScenario, false);
        } catch (const FatalError& e) {
            line = e.line;
            code = e.code;
        }
        if (c.refused) {
            EXPECT_EQ(line, L"ERROR: the fort in hex (1,1) is " + std::to_wstring(c.level) +
                                L", which stops every bomb: the highest level allowed is lower.");
            EXPECT_EQ(code, 1);
        } else {
            EXPECT_EQ(line, L"");
        }
    }
}
