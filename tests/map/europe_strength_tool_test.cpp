// europe_strength.py on the lines of a run: the course of the war it tells (declarations, entries, the
// first assaults, the fall of Warsaw and Paris, an invasion of Britain before France fell), the fog played,
// the sea battles its log tells by year and by sea, and the goals; and its runs of brv, each in a game folder
// of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// A game folder whose scenario knows London and its port node 60 and one event, "The offensive in the West",
// that declares Germany's war on Belgium; a run of six impulses in which Germany declares war on Belgium (by its
// turn or, with no declaration of its turn, by that event), Belgium joins the Allies and brings Poland's war
// back, Poland surrenders, Italy joins the Axis, France takes Milan, Warsaw and Paris fall, Germany makes war on
// Denmark and takes Kiev and Minsk, France makes peace with Germany and Italy and keeps Milan, the Soviet Union
// takes Konigsberg, and Germany lands at a node of the case. The run's exit code is in s7.code, or missing.
struct sCase {
    const char* name;
    int landingImpulse;      // Germany's landing at node 60
    bool germanTurnDeclares;  // Germany's turn declared the war on Belgium (else the event did)
    const char* exitCode;     // s7.code, or nullptr for none
    std::vector<std::string> expected;
};

std::string RunLines(int landingImpulse, bool germanTurnDeclares) {
    std::string out = "seed=7\nfog=3\n";
    const char* dates[] = {"1939-09-2", "1940-04-1", "1940-05-1", "1940-06-1", "1941-06-1", "1942-01-1"};
    for (int i = 1; i <= 6; ++i) {
        out += "impulse=" + std::to_string(i) + " date=" + dates[i - 1] + " turn=" + std::to_string(i) +
               " order=4,1 dialogs=0 wall_ms=1.0 cpu_ms=1.0 violations=0 events=0\n";
        out += "country id=1 active=1 alliance=4\ncountry id=2 active=1 alliance=" + std::string(i >= 5 ? "0" : "1") +
               "\ncountry id=3 active=" + std::string(i >= 2 ? "0" : "1") + " alliance=1\ncountry id=4 active=1 alliance=5\n";
        out += "country id=7 active=1 alliance=" + std::string(i >= 3 ? "2" : "0") + "\n";
        out += "country id=21 active=1 alliance=" + std::string(i >= 2 ? "1" : "0") + "\n";
    }
    for (int i = 1; i <= 6; ++i) {
        out += "ai impulse=" + std::to_string(i) + " country=4 war=1 cities=26 attacks=2 refused=0 walks=3 declarations=" +
               (i == 2 && germanTurnDeclares ? "1" : "0") + " attacked=" + (i == 3 ? "21,2" : "2") +
               " purchases=1 deployed=1 fleet_moves=1 patrols=2 landings=" + (i == landingImpulse ? "1" : "0") +
               " invasion_target=" + (i == landingImpulse ? "60" : "-1") + "\n";
        out += "time impulse=" + std::to_string(i) + " country=4 cpu_us=" + (i == 4 ? "300000" : "1000") + "\n";
    }
    // The Soviet fleets sail in peace only; Italy's at war too.
    out += "ai impulse=1 country=6 war=0 cities=20 purchases=0 deployed=0 fleet_moves=3 patrols=2\n";
    out += "ai impulse=1 country=7 war=0 cities=10 purchases=0 deployed=0 fleet_moves=2 patrols=1\n";
    out += "ai impulse=4 country=7 war=1 cities=10 purchases=0 deployed=0 fleet_moves=1 patrols=1\n";
    out += "war impulse=2 a=4 b=21 during=4\nwar impulse=2 a=3 b=4 during=4\n";
    out += "war impulse=3 a=1 b=7 during=0\nwar impulse=3 a=2 b=7 during=0\nwar impulse=3 a=4 b=19 during=0\n";
    out += "city impulse=1 hex=71,53 name=Warsaw from=3 to=4\ncity impulse=2 hex=40,70 name=Milan from=7 to=2\n";
    out += "city impulse=4 hex=29,62 name=Paris from=2 to=4\n";
    out += "city impulse=5 hex=90,60 name=Kiev from=6 to=4\ncity impulse=5 hex=85,50 name=Minsk from=6 to=4\n";
    out += "city impulse=6 hex=70,45 name=Konigsberg from=4 to=6\n";
    out += "peace impulse=5 a=2 b=4 during=0\npeace impulse=5 a=2 b=7 during=0\n";
    out += "summary impulses=6 wall_ms_max=1 cpu_ms_total=6 violations=0 game_over=no events=0\n";
    return out;
}

// The run's log: a battle in the North Sea in 1940's second impulse, two in 1941's fifth, one of them in a zone of
// no sea the tool knows.
const char* const kLog =
    "The sea battles of the impulse begin.\nThe sea battles of the impulse begin.\nSea battle in Southern North Sea\n"
    "The sea battles of the impulse begin.\n"
    "The sea battles of the impulse begin.\nThe sea battles of the impulse begin.\nSea battle in Ionian Sea\n"
    "Sea battle in Sea of Nowhere\nThe sea battles of the impulse begin.\n";

const char* const kOffensive =
    "<events>\n<event eventID=\"1116\" countryID=\"4\">\n  <title>The offensive in the West</title>\n  <options>\n"
    "    <option optionID=\"1\"><effects>\n"
    "      <effect method=\"Country.DeclareWarOnCountry\" param0=\"4\" param1=\"21\"/>\n"
    "    </effects></option>\n  </options>\n</event>\n</events>\n";

// The lines every case shows: the course of the war and the new measures.
const char* const kCourse[] = {
    "war 2:1940-04-1 Poland-Germany (an alliance's entry)", "war 3:1940-05-1 United Kingdom-Italy",
    "alliance 2:1940-04-1 Belgium joins the Allies", "alliance 3:1940-05-1 Italy joins the Axis",
    "alliance 5:1941-06-1 France leaves its alliance", "warsaw_german 1:1939-09-2 poland_surrender 2:1940-04-1",
    "german_first_assault Belgium 3:1940-05-1",
    "paris_german 4:1940-06-1 france_armistice 5:1941-06-1 france_surrender - france_out 5:1941-06-1",
    "denmark_war 3:1940-05-1 german_assault -", "norway_war - german_assault -",
    "out_of_war Poland 2:1940-04-1 held none", "out_of_war France 5:1941-06-1 held Milan",
    "german_soviet_cities_1941 2 Kiev,Minsk", "soviet_first_german_city 6:1942-01-1",
    "power Germany assaults=12 bought=6 fleet_moves=6 patrols=12 at_war_fleet_moves=6 at_war_patrols=12",
    "power Soviets assaults=0 bought=0 fleet_moves=3 patrols=2 at_war_fleet_moves=0 at_war_patrols=0",
    "power Italy assaults=0 bought=0 fleet_moves=3 patrols=2 at_war_fleet_moves=1 at_war_patrols=1",
    "fog of war played: 3\n",
    "held 0: UK=0 France=0 Germany=0 Soviets=0 Italy=0",
    "held 6: UK=0 France=Italy:1 Germany=France:1,Soviets:2 Soviets=Germany:1 Italy=0",
    "sea_battles 1940=1 1941=2 by sea Mediterranean=1, North Sea=1, other=1\n",
    "sea battles of all seeds: 1940=1 1941=2; by sea North Sea=1, Atlantic=0, Mediterranean=1, Baltic=0, "
    "Black Sea=0, other=1\n",
};

TEST(EuropeStrength, TellsTheCourseOfTheWarAndTheGoals) {
    const std::string row = " 1 2 1 4:1940-06-1 1 3:1940-05-1/- 2 6:1942-01-1 3:1940-05-1 0 UK,France,Soviets 2 ";
    const sCase cases[] = {
        {"landing before the armistice", 4, true, "0",
         {"Germany declares war on Belgium\n", "britain_invaded 4:1940-06-1 before_france_fell=yes",
          "7 0" + row + "yes 0 0 300 1\n", "met exit=1/1 leavers_keep_none=0/1 poland<=8=1/1 warsaw<=6=1/1 "
          "paris_1940=1/1 no_fr_italian=0/1 north_1940=0/1 de_soviet3_1941=0/1 no_red_de_1943=0/1 italy_1940=1/1 "
          "italy_30=0/1 fleets=0/1 naval_1940_44=0/1 britain_first=0/1 refused=1/1 violations=1/1"}},
        {"landing after the armistice", 6, true, "0",
         {"Germany declares war on Belgium\n", "britain_invaded 6:1942-01-1 before_france_fell=no",
          "7 0" + row + "no 0 0 300 1\n", "britain_first=1/1 refused=1/1 violations=1/1"}},
        {"the war on Belgium begun by the event", 6, false, "0",
         {"war 2:1940-04-1 Germany declares war on Belgium (event \"The offensive in the West\")",
          "paris_1940=1/1"}},
        {"a run that exited 3 meets no goal", 6, true, "3",
         {"seed=7 exit=3 fog=3 violations=0", "7 3" + row,
          "met exit=0/1 leavers_keep_none=0/1 poland<=8=0/1 warsaw<=6=0/1 paris_1940=0/1",
          "britain_first=0/1 refused=0/1 violations=0/1"}},
        {"a kept run without its exit code meets no goal", 6, true, nullptr,
         {"seed=7 exit=- fog=3 violations=0", "7 -" + row, "met exit=0/1", "refused=0/1 violations=0/1"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path scenario = dir.path() / "game" / "data" / "scenarios" / "Europe1939";
        fs::create_directories(scenario / "events");
        fs::create_directories(dir.path() / "runs");
        WriteBytes((scenario / "cities.csv").string(), "#Name;Hex X;Hex Y\nLondon;24;54;0;10;12;30;0;\n");
        WriteBytes((scenario / "sea_nodes.csv").string(), "#ID;Name;Size max;Size;X;Y\n60;;2;0;24;54;0;0;0;0;\n");
        WriteBytes((scenario / "events" / "directives.xml").string(), kOffensive);
        WriteBytes((dir.path() / "runs" / "s7.out").string(), RunLines(c.landingImpulse, c.germanTurnDeclares));
        WriteBytes((dir.path() / "runs" / "s7.err").string(), kLog);
        if (c.exitCode) WriteBytes((dir.path() / "runs" / "s7.code").string(), std::string(c.exitCode) + "\n");
        const std::string out = RunTool(dir.path() / "game", dir.path() / "runs", 7);
        for (const char* expected : kCourse) EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        for (const std::string& expected : c.expected)
            EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        EXPECT_EQ(out.find("declares war on Poland"), std::string::npos) << out;
        EXPECT_EQ(out.find("Germany-Belgium"), std::string::npos) << out;
    }
}

// The runs side by side, each in a copy of the game folder: a stand-in brv (../tools/brv beside the folder)
// says where it ran and writes an autosave there, as the game does.
TEST(EuropeStrength, EachRunPlaysInAGameFolderOfItsOwn) {
    TempDir dir;
    const fs::path game = dir.path() / "game";
    const fs::path tools = dir.path() / "tools";
    fs::create_directories(game / "data" / "save" / "autosave");
    fs::create_directories(tools);
    WriteBytes((game / "data" / "save" / "autosave" / "Info.ini").string(), "the player's own\n");
    WriteBytes((tools / "brv").string(),
               "#!/bin/sh\n"
               "while [ $# -gt 0 ]; do [ \"$1\" = --seed ] && seed=$2; shift; done\n"
               "echo \"seed=$seed\"\necho fog=3\n"
               "[ -d data/save/autosave ] || exit 5\n"
               "echo \"run $seed\" > data/save/autosave/Info.ini\n"
               "echo \"$PWD\" > \"" + (dir.path() / "where").string() + "$seed\"\n"
               "echo \"summary impulses=1 violations=0\"\n");
    fs::permissions(tools / "brv", fs::perms::owner_all);
    const std::string command = "python3 '" + (fs::path(BRV_SOURCE_DIR) / "tools" / "europe_strength.py").string() +
                                "' '" + game.string() + "' --seeds 1,2,3 --jobs 3 --impulses 1 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    ::pclose(pipe);
    std::vector<std::string> folders;
    for (int seed = 1; seed <= 3; ++seed) {
        const std::string where = ReadBytes((dir.path() / ("where" + std::to_string(seed))).string());
        ASSERT_FALSE(where.empty()) << out;
        folders.push_back(where);
        EXPECT_EQ(where.find(game.string() + "\n"), std::string::npos) << where;
        EXPECT_NE(out.find("seed=" + std::to_string(seed) + " exit=0 fog=3 "), std::string::npos) << out;
    }
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_NE(folders[1], folders[2]);
    EXPECT_NE(folders[0], folders[2]);
    // The folder's own autosave is the player's still, and the copies are gone.
    EXPECT_EQ(ReadBytes((game / "data" / "save" / "autosave" / "Info.ini").string()), "the player's own\n");
    for (const std::string& where : folders) EXPECT_FALSE(fs::exists(where.substr(0, where.size() - 1)));
}

}  // namespace
