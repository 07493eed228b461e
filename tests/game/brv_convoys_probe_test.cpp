// brv probe ... convoys from the shell, on the shipped scenario: the British convoys sail past the U-boats in
// the Western Approaches, Italy's stays in port at peace, and a bad country is a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

}  // namespace

TEST(BrvConvoysProbe, RaidsAndRefusalsOnTheDemo) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // The fixed seed makes the raid's outcome exact, which lets the full output be compared line
    // by line, order included.
    const sToolRun raided = RunBrv("probe data/scenarios/Europe1939 convoys 1 --seed 5", BRV_GAME_DIR);
    EXPECT_EQ(raided.code, 0) << raided.err;
    // Convoy 1 loses the one transport it used and fails. Convoy 3 passes node 11 as well but
    // loses nothing, so a raid line appears for convoy 1 alone.
    EXPECT_EQ(Lines(raided.out),
              (std::vector<std::string>{
                  "convoy=1 from=Liverpool to=Gibraltar type=supply value=4 range=0..60 cargo=Supplies_for_1_unit "
                  "needed=1 used=1 lost=1 status=failure route=38,10,11,12,13,20,48",
                  "convoy=2 from=Portsmouth to=Alexandria type=supply value=4 range=0..70 cargo=Supplies_for_5_units "
                  "needed=4 used=4 lost=0 status=success route=42,9,12,13,20,22,25,27,31,32,50",
                  "convoy=3 from=Liverpool to=Brest type=pp value=3 range=0..60 cargo=Production_(3_PP) needed=1 used=1 "
                  "lost=0 status=success route=38,10,11,12,58",
                  "raid convoy=1 node=11 by=fleet:10 lost=1",
                  "stp before=10 after=10 in_convoys=5",
              }));
    // No seed is given here; only fragments are checked. The newline right after "route=" demands
    // an empty route for a convoy that did not sail.
    const sToolRun italy = RunBrv("probe data/scenarios/Europe1939 convoys 7", BRV_GAME_DIR);
    EXPECT_EQ(italy.code, 0) << italy.err;
    EXPECT_NE(italy.out.find("convoy=5 from=Naples to=Tripoli type=supply"), std::string::npos) << italy.out;
    EXPECT_NE(italy.out.find("status=convoy_not_executed route=\n"), std::string::npos) << italy.out;
    // In turn: a country that doesn't exist, none at all, one that is no number, a --seed without
    // its value and an unknown option. Each must end with code 2.
    for (const char* bad : {"convoys 99", "convoys", "convoys x", "convoys 1 --seed", "convoys 1 --fast"})
        EXPECT_EQ(RunBrv(std::string("probe data/scenarios/Europe1939 ") + bad, BRV_GAME_DIR).code, 2) << bad;
}
