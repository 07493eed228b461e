// brv sim on Europe 1939, every country played by the computer from September 1939 to December 1941: the
// diplomacy the shipped data gives. Germany presses Spain and the United Kingdom presses Yugoslavia as soon as
// their points allow (each pays the full price of a country of another leaning), and nothing else happens:
// nobody's policy has the points to delay or hasten, and the computer plans no war. The scenario's events do:
// the Winter War takes the Soviet Union to war at the end of November 1939.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, prefix.size(), prefix) == 0) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(BrvSimDiplomacy, FiftyFiveImpulsesOfTheComputersDiplomacy) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun run = RunBrv(
        "sim data/scenarios/Europe1939 --impulses 55 --seed 3 --idle-human 4 --autoplay --ai-stats --verbose", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    std::vector<std::string> acts;
    for (const std::string& line : LinesStartingWith(run.out, "ai ")) {
        const size_t at = line.find(" delays=");
        ASSERT_NE(at, std::string::npos) << line;
        // The diplomacy's fields, without the economy's after them.
        const std::string diplomacy = line.substr(at, line.find(" purchases=") - at);
        if (diplomacy != " delays=0 hastenings=0 pressures=0 declarations=0 staged=0 ready=0")
            acts.push_back(line.substr(3, line.find(" war=") - 3) + diplomacy);
        // Italy stays at peace; the Soviet Union until it marches into Poland in late September (its event
        // fires in impulse 2), and at war, with Poland and then Finland, until the Moscow peace may be offered
        // (from February 1940, impulse 10).
        if (line.find("country=7 ") != std::string::npos) {
            EXPECT_NE(line.find(" war=0 "), std::string::npos) << line;
        }
        if (line.find("country=6 ") != std::string::npos) {
            const int impulse = std::stoi(line.substr(line.find("impulse=") + 8));
            if (impulse <= 10) {
                EXPECT_NE(line.find(impulse <= 2 ? " war=0 " : " war=1 "), std::string::npos) << line;
            }
        }
    }
    const std::string pressure = " delays=0 hastenings=0 pressures=1 declarations=0 staged=0 ready=0";
    const std::vector<std::string> expected = {"impulse=18 country=4" + pressure, "impulse=24 country=1" + pressure,
                                               "impulse=42 country=4" + pressure, "impulse=54 country=1" + pressure,
                                               "impulse=54 country=2 delays=0 hastenings=1 pressures=0 declarations=0 staged=0 ready=0"};
    EXPECT_EQ(acts, expected);
    EXPECT_NE(run.err.find("MESSAGE BOX: Germany: The alliance entry of Spain goes from 5% to"), std::string::npos);
    EXPECT_NE(run.err.find("MESSAGE BOX: United Kingdom: The alliance entry of Yugoslavia goes from 5% to"),
              std::string::npos);
    // Italy keeps its orientation; its entry grows by the ten of its non-belligerence event.
    const std::vector<std::string> countries = LinesStartingWith(run.out, "country id=7 ");
    ASSERT_FALSE(countries.empty());
    EXPECT_NE(countries.back().find(" alliance=0 orientation=4 entry=70"), std::string::npos) << countries.back();
}
