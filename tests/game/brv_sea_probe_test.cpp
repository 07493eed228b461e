// brv probe's sea kinds on the shipped scenario: what the United Kingdom and another country see at Scapa
// Flow, the Southern North Sea's U-boats, a ship's values, and bad IDs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fog_game_folder.h"
#include "game_test_support.h"
#include "test_support.h"

namespace {

sToolRun Probe(const std::string& arguments, const std::string& folder = BRV_GAME_DIR) {
    return RunBrv("probe data/scenarios/Europe1939 " + arguments, folder);
}

bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

TEST(BrvSeaProbe, ScapaFlowAsItsOwnerAndAsAnotherCountrySeesIt) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // The detection chance is whole only without the fog of war; the shipped fog leaves the zone's own.
    EXPECT_TRUE(Has(Probe("seanode 45 --viewer 1").out, "node=45 type=0 size=6/6 viewer=1 chance=50"));
    const cFogGameFolder noFog(0);
    const sToolRun own = Probe("seanode 45 --viewer 1", noFog.Path());
    ASSERT_EQ(own.code, 0) << own.err;
    EXPECT_TRUE(Has(own.out, "node=45 type=0 size=6/6 viewer=1 chance=100")) << own.out;
    EXPECT_TRUE(Has(own.out, "own=1,3,2,0,0,0")) << own.out;
    EXPECT_TRUE(Has(own.out, "hover_base=36")) << own.out;
    EXPECT_TRUE(Has(own.out, "fleet id=1 owner=1 formation=0 active=1 ships=1,2,3,4,5,6")) << own.out;
    EXPECT_EQ(own.out.find("shown_own=-1"), std::string::npos) << own.out;
    // A port hides foreign fleets: every row is empty for another country.
    const sToolRun other = Probe("seanode 45 --viewer 4");
    ASSERT_EQ(other.code, 0) << other.err;
    for (const char* row : {"own", "allied", "enemy"})
        EXPECT_TRUE(Has(other.out, std::string(row) + "=0,0,0,0,0,0")) << other.out;
    EXPECT_TRUE(Has(other.out, "shown_own=-1")) << other.out;
    EXPECT_TRUE(Has(other.out, "hover_base=50")) << other.out;
}

TEST(BrvSeaProbe, TheUboatsInTheSouthernNorthSeaAndAShipsValues) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun zone = Probe("seanode 7 --viewer 4 --seed 5");
    ASSERT_EQ(zone.code, 0) << zone.err;
    EXPECT_TRUE(Has(zone.out, "own=0,0,0,2,0,0")) << zone.out;
    EXPECT_TRUE(Has(zone.out, "hover_base=17")) << zone.out;
    const sToolRun ship = Probe("unit ship:1");
    ASSERT_EQ(ship.code, 0) << ship.err;
    EXPECT_EQ(ship.out.rfind("hp=", 0), 0u) << ship.out;
    EXPECT_NE(ship.out.find(" raid="), std::string::npos) << ship.out;
    EXPECT_NE(ship.out.find(" port_excess=0"), std::string::npos) << ship.out;
}

TEST(BrvSeaProbe, BadIdsAreBadUsage) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    for (const char* arguments : {"seanode 0", "seanode 9999", "seanode 45 --viewer 99", "unit ship:99999"})
        EXPECT_EQ(Probe(arguments).code, 2) << arguments;
}

}  // namespace
