// brv probe ... fleet from the shell, on the shipped scenario: the Home Fleet's reach, a move and a second
// one refused, a split of two ships and of all six, a refused repair, and bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace {

}  // namespace

TEST(BrvFleetProbe, ReachMovesSplitsAndRefusals) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const std::string home = "fleet=1 node=45 moved=0 formation=0 active=1 ships=1,2,3,4,5,6";
    const struct {
        std::string order;
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        // From Scapa Flow, a port, the reach holds no port a single zone does not lead to.
        {"reach", 0, {home, "reach=5,3,4,6,1,10,11,7,8 count=9"}},
        {"move 7 6", 4, {home, "move from=45 to=7 stop=7", "refused: A selected task force has already moved this turn."}},
        {"move 45", 0, {home, "move from=45 to=45 stop=45"}},
        {"split 5,6", 0, {home, "new_fleet=21 ships=5,6"}},
        {"split 1,2,3,4,5,6", 0, {home, "new_fleet=21 ships=1,2,3,4,5,6", "destroyed=1"}},
        {"repair 4", 4, {home, "refused: The ship is undamaged."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const sToolRun run = RunBrv("probe data/scenarios/Europe1939 fleet 1 " + c.order, BRV_GAME_DIR);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(Lines(run.out), c.lines);
    }
    for (const char* bad : {"fleet 999 reach", "fleet 1", "fleet 1 split 99", "fleet 1 move", "fleet 1 --as 0 reach", "fleet 1 fly"})
        EXPECT_EQ(RunBrv(std::string("probe data/scenarios/Europe1939 ") + bad, BRV_GAME_DIR).code, 2) << bad;
}
