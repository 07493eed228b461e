// brv probe ... unit from the shell, on the shipped scenario: the unit panel's boxes and icons for a land and
// an air unit, the replacements line, and a unit that is not on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace {

}  // namespace

TEST(BrvUnitProbe, BoxesIconsAndReplacements) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        std::string id;
        std::string name;
        std::string strategic;  // the strategic move icon's line: by rail on land, flown in the air
    } cases[] = {
        {"1", "value=354 text=Germany Infantry Corps 1",
         "icon=382 enabled=1 hint=Move the unit by rail to a city of its network."},
        {"air:1", "value=354 text=Germany Fighter 1", "icon=382 enabled=1 hint=Fly the unit to a city of its network."},
    };
    for (const auto& c : cases) {
        const sToolRun run = RunBrv("probe data/scenarios/Europe1939 unit " + c.id, BRV_GAME_DIR);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 10u + 16u + 1u) << run.out;
        EXPECT_EQ(lines[0], c.name);
        EXPECT_EQ(lines[1], "value=358 text=Germany");
        EXPECT_EQ(lines[10], "icon=355 enabled=1 hint=Rename the unit.");
        EXPECT_EQ(lines[18], c.strategic);
        EXPECT_EQ(lines[26].rfind("replacements cost_per_point=", 0), 0u);
        EXPECT_NE(lines[26].find(" max=0"), std::string::npos);  // at full strength
        // No key shows: every text is English.
        EXPECT_EQ(run.out.find("unitpanel_"), std::string::npos) << run.out;
    }
    EXPECT_EQ(RunBrv("probe data/scenarios/Europe1939 unit 99999", BRV_GAME_DIR).code, 2);
    EXPECT_EQ(RunBrv("probe data/scenarios/Europe1939 unit", BRV_GAME_DIR).code, 2);
}
