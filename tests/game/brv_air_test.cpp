// The air orders from the shell on the shipped demo: brv probe range air:, airfight, recon and levelup, and
// brv sim's air counts with Germany's air force kept out of Poland's reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "europe_probe.h"
#include "fog_game_folder.h"
#include "test_support.h"

using namespace europe_probe;

TEST(BrvAir, TheRebaseRangeListsItsHexes) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    const sToolRun run = Probe("range air:1");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u);
    // Germany's aircraft level 2: 110 % of 12.
    EXPECT_EQ(lines.front(), "rebase_range=13");
    EXPECT_EQ(lines.back(), "hexes=" + std::to_string(lines.size() - 2));
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_NE(lines[i].find(','), std::string::npos) << lines[i];
    EXPECT_EQ(Probe("range air:99999").code, 2);
}

TEST(BrvAir, AnAirFightPrintsBothSidesAndTheReports) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    // Germany Fighter 3 against Poland Tactical Bomber 1 at Poznan.
    const sToolRun run = Probe("airfight air:3 air:11 --seed 4");
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* key : {"interceptor", "intercepted", "column", "die", "attacker_loss", "defender_loss",
                            "attacker_killed", "defender_killed"})
        EXPECT_FALSE(Value(run.out, key).empty()) << key << "\n" << run.out;
    const int die = std::atoi(Value(run.out, "die").c_str());
    EXPECT_GE(die, 1);
    EXPECT_LE(die, 6);
    std::vector<std::string> reports;
    for (const std::string& line : Lines(run.out))
        if (line.rfind("report kind=", 0) == 0) reports.push_back(line);
    ASSERT_EQ(reports.size(), 2u) << run.out;
    EXPECT_EQ(Value(run.out, "interceptor"), "none");
    EXPECT_EQ(reports[0].rfind("report kind=2 country=4 text=Air combat\\n\\nGermany Fighter 3 attacked Poland Tactical Bomber 1", 0), 0u);
    EXPECT_EQ(reports[1].rfind("report kind=3 country=3 text=Air combat", 0), 0u);
    // The same seed, the same fight.
    EXPECT_EQ(Probe("airfight air:3 air:11 --seed 4").out, run.out);
    // A bomber does not fight in the air; an unknown unit is bad usage.
    const sToolRun refused = Probe("airfight air:5 air:11");
    EXPECT_EQ(refused.code, 4);
    EXPECT_EQ(refused.out, "refused: Only fighters fight in the air.\n");
    EXPECT_EQ(Probe("airfight air:3 air:99999").code, 2);
    EXPECT_EQ(Probe("airfight air:3 air:11 --seed").code, 2);
}

TEST(BrvAir, ReconnaissanceAndLevelUp) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    // Germany Fighter 2 over Poznan, where Poland Fighter 1 may intercept.
    const sToolRun recon = Probe("recon air:2 62,52 --seed 4");
    ASSERT_EQ(recon.code, 0) << recon.err;
    EXPECT_FALSE(Value(recon.out, "spotted").empty()) << recon.out;
    EXPECT_EQ(Value(recon.out, "interceptor"), "Poland Fighter 1") << recon.out;
    EXPECT_EQ(Probe("recon air:2 55,53").code, 4);  // own land
    EXPECT_EQ(Probe("recon air:2 9999,1").code, 2);

    // Strategic Bomber 1: 10 x 2.5 at 10 % a level.
    const sToolRun up = Probe("levelup air:9");
    ASSERT_EQ(up.code, 0) << up.err;
    EXPECT_EQ(Value(up.out, "cost"), "2.50");
    EXPECT_EQ(Value(up.out, "level"), "1->2");
    EXPECT_NE(Value(up.out, "pp").find("->"), std::string::npos);
    // A fighter at level 2 with aircraft level 2 needs research first.
    const sToolRun refused = Probe("levelup air:1");
    EXPECT_EQ(refused.code, 4);
    EXPECT_EQ(refused.out.rfind("refused: ", 0), 0u);
    EXPECT_EQ(Probe("levelup air:99999").code, 2);
    // A bare ID names a land unit.
    EXPECT_EQ(Probe("levelup 99999").code, 2);
}

// Over water the flight reconnoitres the hex's sea zone; over a port's land hex it goes on to the port, in
// a second block from "sea_zone=".
TEST(BrvAir, ReconnaissanceOfSeaZones) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    // Germany Fighter 2 over the Western Baltic: nobody rises to meet it there.
    const sToolRun sea = Probe("recon air:2 54,46 --seed 1");
    ASSERT_EQ(sea.code, 0) << sea.err;
    const std::vector<std::string> lines = Lines(sea.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "sea_zone=15 Western Baltic");
    EXPECT_EQ(Value(sea.out, "interceptor"), "none");
    for (const char* key : {"intercepted", "column", "die", "attacker_loss", "defender_loss", "spotted", "ships_seen"})
        EXPECT_FALSE(Value(sea.out, key).empty()) << key << "\n" << sea.out;
    // Over the Central Baltic Poland Fighter 1 covers the zone.
    EXPECT_EQ(Value(Probe("recon air:2 66,40 --seed 1").out, "interceptor"), "Poland Fighter 1");
    // Germany Tactical Bomber 1 over Gdynia: the land hex first, then the port, where the Polish Navy lies.
    // Without the fog of war every ship in reach is seen.
    const cFogGameFolder noFog(0);
    const sToolRun port = Probe("recon air:5 65,47 --seed 2", noFog.Path());
    ASSERT_EQ(port.code, 0) << port.err;
    const size_t zone = port.out.find("\nsea_zone=70 Gdynia\n");
    ASSERT_NE(zone, std::string::npos) << port.out;
    EXPECT_EQ(port.out.rfind("interceptor=", 0), 0u) << port.out;
    const std::string portBlock = port.out.substr(zone + 1);
    EXPECT_EQ(Value(portBlock, "interceptor"), "none") << port.out;
    EXPECT_EQ(Value(portBlock, "ships_seen"), "1") << port.out;
    EXPECT_EQ(Probe("recon air:5 65,47 --seed 2", noFog.Path()).out, port.out);
    // Under the shipped fog the flight spots the fleet by the zone's chance: this seed's draw misses, the
    // next one's finds it.
    for (const auto& [seed, seen] : {std::pair{"2", "0"}, std::pair{"1", "1"}}) {
        const std::string shipped = Probe(std::string("recon air:5 65,47 --seed ") + seed).out;
        const size_t at = shipped.find("\nsea_zone=70 Gdynia\n");
        ASSERT_NE(at, std::string::npos) << shipped;
        EXPECT_EQ(Value(shipped.substr(at + 1), "ships_seen"), seen) << seed << "\n" << shipped;
    }
    // The North Atlantic lies beyond the fighter's range.
    const sToolRun far = Probe("recon air:2 5,22");
    EXPECT_EQ(far.code, 4);
    EXPECT_EQ(far.out, "refused: the sea zone lies beyond the air range\n");
}

// Germany moves first in each impulse: every air unit Poland could reach is gone before Poland moves, so
// none is lost to a land attack in the first impulses, and nothing is refused. Its bombers strike, and an
// interceptor or the ground fire may bring one down: each strike costs at most the bomber that flew it.
TEST(BrvAir, GermanyRebasesBeforePolandMoves) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    const sToolRun run =
        RunBrv("sim data/scenarios/Europe1939 --impulses 3 --seed 1 --idle-human 22 --ai-stats --check", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.out;
    std::vector<int> germanAir;
    int germanStrikes = 0;
    int firstStrikes = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("ai ", 0) != 0) continue;
        EXPECT_EQ(Field(line, "refused"), 0) << line;
        EXPECT_NE(Field(line, "rebases"), -1) << line;
        EXPECT_NE(Field(line, "airfights"), -1) << line;
        EXPECT_NE(Field(line, "interceptions"), -1) << line;
        if (Field(line, "country") != 4) continue;
        if (Field(line, "impulse") > 1) germanStrikes += Field(line, "strikes") + Field(line, "strategic");
        if (Field(line, "impulse") == 1) {
            EXPECT_GT(Field(line, "rebases"), 0) << line;
            firstStrikes = Field(line, "strikes") + Field(line, "strategic");
        }
        germanAir.push_back(Field(line, "own_air"));
    }
    ASSERT_EQ(germanAir.size(), 3u);
    // Nine air units start; the first impulse loses at most one to each of its own strikes.
    EXPECT_LE(germanAir[0], 9);
    EXPECT_GE(germanAir[0], 9 - firstStrikes);
    EXPECT_LE(germanAir[2], germanAir[0]);
    EXPECT_GE(germanAir[2], germanAir[0] - germanStrikes);
}
