// europe_strength.py on the lines of a run: the course of the war it tells (declarations, entries, the
// first assaults, the fall of Warsaw and Paris, an invasion of Britain before France fell) and the goals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::string RunTool(const fs::path& game, const fs::path& runs, int seed) {
    const std::string command = "python3 '" + (fs::path(BRV_SOURCE_DIR) / "tools" / "europe_strength.py").string() +
                                "' '" + game.string() + "' --from '" + runs.string() + "' --seeds " +
                                std::to_string(seed) + " 2>&1";
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    ::pclose(pipe);
    return output;
}

// A game folder whose scenario knows London and its port node 60; a run of six impulses in which Germany
// declares war on Belgium (which joins the Allies and brings Poland's war back), Italy joins the Axis,
// Warsaw and Paris fall, France makes peace, and Germany lands at a node of the case.
struct sCase {
    const char* name;
    int landingImpulse;    // Germany's landing at node 60
    const char* invaded;   // the course's line on Britain
    const char* goalsRow;  // the goals' row of the seed
};

std::string RunLines(int landingImpulse) {
    std::string out = "seed=7\n";
    const char* dates[] = {"1939-09-2", "1940-04-1", "1940-05-1", "1940-06-1", "1941-06-1", "1942-01-1"};
    for (int i = 1; i <= 6; ++i) {
        out += "impulse=" + std::to_string(i) + " date=" + dates[i - 1] + " turn=" + std::to_string(i) +
               " order=4,1 dialogs=0 wall_ms=1.0 cpu_ms=1.0 violations=0 events=0\n";
        out += "country id=1 active=1 alliance=4\ncountry id=2 active=1 alliance=" + std::string(i >= 5 ? "0" : "1") +
               "\ncountry id=3 active=0 alliance=1\ncountry id=4 active=1 alliance=5\n";
        out += "country id=7 active=1 alliance=" + std::string(i >= 3 ? "2" : "0") + "\n";
        out += "country id=21 active=1 alliance=" + std::string(i >= 2 ? "1" : "0") + "\n";
    }
    for (int i = 1; i <= 6; ++i) {
        out += "ai impulse=" + std::to_string(i) + " country=4 war=1 cities=26 refused=0 walks=3 declarations=" +
               (i == 2 ? "1" : "0") + " attacked=" + (i == 3 ? "21,2" : "2") + " purchases=1 deployed=1 landings=" +
               (i == landingImpulse ? "1" : "0") + " invasion_target=" + (i == landingImpulse ? "60" : "-1") + "\n";
        out += "time impulse=" + std::to_string(i) + " country=4 cpu_us=" + (i == 4 ? "300000" : "1000") + "\n";
    }
    out += "war impulse=2 a=4 b=21 during=4\nwar impulse=2 a=3 b=4 during=4\n";
    out += "war impulse=3 a=1 b=7 during=0\nwar impulse=3 a=2 b=7 during=0\n";
    out += "city impulse=1 hex=71,53 name=Warsaw from=3 to=4\ncity impulse=4 hex=29,62 name=Paris from=2 to=4\n";
    out += "peace impulse=5 a=2 b=4 during=0\n";
    out += "summary impulses=6 wall_ms_max=1 cpu_ms_total=6 violations=0 game_over=no events=0\n";
    return out;
}

TEST(EuropeStrength, TellsTheCourseOfTheWarAndTheGoals) {
    const sCase cases[] = {
        {"landing before the armistice", 4, "britain_invaded 4:1940-06-1 before_france_fell=yes",
         "7 1 2:1940-04-1 - 3:1940-05-1 4:1940-06-1 yes 0 0 300 1"},
        {"landing after the armistice", 6, "britain_invaded 6:1942-01-1 before_france_fell=no",
         "7 1 2:1940-04-1 - 3:1940-05-1 4:1940-06-1 no 0 0 300 1"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path scenario = dir.path() / "game" / "data" / "scenarios" / "Europe1939";
        fs::create_directories(scenario);
        fs::create_directories(dir.path() / "runs");
        WriteBytes((scenario / "cities.csv").string(), "#Name;Hex X;Hex Y\nLondon;24;54;0;10;12;30;0;\n");
        WriteBytes((scenario / "sea_nodes.csv").string(), "#ID;Name;Size max;Size;X;Y\n60;;2;0;24;54;0;0;0;0;\n");
        WriteBytes((dir.path() / "runs" / "s7.out").string(), RunLines(c.landingImpulse));
        const std::string out = RunTool(dir.path() / "game", dir.path() / "runs", 7);
        for (const char* expected :
             {"war 2:1940-04-1 Germany declares war on Belgium", "war 2:1940-04-1 Poland-Germany (an alliance's entry)",
              "war 3:1940-05-1 United Kingdom-Italy", "alliance 2:1940-04-1 Belgium joins the Allies",
              "alliance 3:1940-05-1 Italy joins the Axis", "alliance 5:1941-06-1 France leaves its alliance",
              "warsaw_german 1:1939-09-2", "german_first_assault Belgium 3:1940-05-1",
              "paris_german 4:1940-06-1 france_armistice 5:1941-06-1 france_surrender -", c.invaded, c.goalsRow})
            EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        EXPECT_EQ(out.find("declares war on Poland"), std::string::npos) << out;
    }
}

}  // namespace
