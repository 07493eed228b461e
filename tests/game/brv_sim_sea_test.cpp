// brv sim on the demo: the computer's sea operations are counted, and Germany, at war from the start, plans no
// landing while France stands (the scenario gives it sea invasions only once France has fallen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

// The number after the key in the line; -100 when the key is missing.
int Value(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -100 : std::atoi(line.c_str() + at + key.size() + 2);
}

}  // namespace

TEST(BrvSimSea, GermanyPlansNoLandingWhileFranceStands) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    TempDir dir;
    const sToolRun run = RunBrv("sim data/scenarios/Europe1939 --impulses 6 --seed 2 --idle-human 22 --check --ai-stats "
                                "--log '" + (dir / "log") + "'",
                                BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.out;
    int lines = 0, germany = 0;
    for (size_t start = 0; start < run.out.size();) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        const std::string line = run.out.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("ai ")) continue;
        ++lines;
        EXPECT_EQ(Value(line, "refused"), 0) << line;
        for (const char* key : {"invasion_units", "transports", "unloaded"}) EXPECT_GE(Value(line, key), 0) << line;
        if (Value(line, "country") != 4) continue;
        ++germany;
        EXPECT_EQ(Value(line, "invasion_target"), -1) << line;
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(germany, 0);
}
