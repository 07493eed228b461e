// brv sim on Europe 1939, every country played by the computer from September 1939 to December 1941 (Germany's
// seat played for the human by the computer, so the events kept for a computer Germany stay out): the
// diplomacy and the planned wars the shipped data gives. Germany presses Spain and the United Kingdom presses
// Yugoslavia as soon as their points allow, and again in autumn 1941; Germany gathers the bulk of its army for
// the targets of its directives and declares war once it stands in position: in January 1941 on Belgium, which
// takes Italy along and surrenders a month later, and in December 1941 on the Soviet Union. The Soviet Union
// marches into Poland in October 1939 and fights the Winter War from November 1939 to December 1940. Poland
// surrenders in November 1939 and takes no turn after, but stays a member of the Allies: Denmark's and Norway's
// entry put it at war with the Axis again, on record only. The Weserubung event takes Germany to war with Norway
// and Denmark in April 1940; Denmark surrenders. Italy's entry event takes it into the Axis and the war in June
// 1940. France's armistice takes it out of the war and out of the Allies in July 1940.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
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

// The number after " key=" in the line; -1 when the key is missing.
int Value(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 2));
}

}  // namespace

TEST(BrvSimDiplomacy, FiftySixImpulsesOfTheComputersDiplomacyAndPlannedWars) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun run = RunBrv(
        "sim data/scenarios/Europe1939 --impulses 56 --seed 7 --idle-human 4 --autoplay --ai-stats --verbose", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    // (impulse, country) of every pressure and of every turn that declared a war, with the count.
    std::vector<std::pair<int, int>> pressures;
    std::map<std::pair<int, int>, int> declarations;
    int polandsLastTurn = 0;
    for (const std::string& line : LinesStartingWith(run.out, "ai ")) {
        const int impulse = Value(line, "impulse"), country = Value(line, "country");
        EXPECT_EQ(Value(line, "refused"), 0) << line;
        EXPECT_EQ(Value(line, "delays"), 0) << line;
        if (Value(line, "pressures") > 0) pressures.emplace_back(impulse, country);
        if (Value(line, "declarations") > 0) declarations[{impulse, country}] = Value(line, "declarations");
        // Italy enters the war with July 1940; the Soviet Union marches into Poland in October (its event
        // fires in impulse 2) and is at war until Poland's surrender, then in the Winter War until its peace,
        // and again once Germany marches east. France fights until its armistice.
        if (country == 7) {
            EXPECT_EQ(Value(line, "war"), impulse >= 20 ? 1 : 0) << line;
        }
        if (country == 6) {
            EXPECT_EQ(Value(line, "war"), (impulse >= 3 && impulse <= 30) || impulse >= 56 ? 1 : 0) << line;
        }
        if (country == 2) {
            EXPECT_EQ(Value(line, "war"), impulse <= 21 ? 1 : 0) << line;
        }
        if (country == 3) polandsLastTurn = impulse;
    }
    EXPECT_EQ(pressures, (std::vector<std::pair<int, int>>{{18, 4}, {24, 1}, {50, 4}, {54, 1}}));
    EXPECT_EQ(declarations, (std::map<std::pair<int, int>, int>{{{33, 4}, 1}, {{56, 4}, 1}}));
    // Poland surrenders at the end of impulse 5, its last turn.
    EXPECT_EQ(polandsLastTurn, 5);
    // Every war and peace, in the impulse it came in, with the turn that made it (0: events and surrenders, at
    // the end of their impulse). The Weserubung event fires in impulse 14 and declares Germany's wars on Norway
    // (18) and Denmark (19), whose entry into the Allies brings Poland's war back; Italy's entry comes at the end
    // of impulse 19, its first turn at war the next; Germany's declarations on Belgium (21) and on the Soviet
    // Union bring its allies Slovakia (5) and Italy along.
    EXPECT_EQ(LinesStartingWith(run.out, "war "),
              (std::vector<std::string>{
                  "war impulse=2 a=3 b=6 during=0", "war impulse=5 a=6 b=24 during=0",
                  "war impulse=14 a=3 b=4 during=0", "war impulse=14 a=3 b=5 during=0",
                  "war impulse=14 a=4 b=18 during=0", "war impulse=14 a=4 b=19 during=0",
                  "war impulse=14 a=5 b=18 during=0", "war impulse=14 a=5 b=19 during=0",
                  "war impulse=19 a=1 b=7 during=0", "war impulse=19 a=2 b=7 during=0",
                  "war impulse=19 a=3 b=7 during=0", "war impulse=19 a=7 b=18 during=0",
                  "war impulse=19 a=7 b=19 during=0", "war impulse=33 a=4 b=21 during=4",
                  "war impulse=33 a=5 b=21 during=4", "war impulse=33 a=7 b=21 during=4",
                  "war impulse=56 a=4 b=6 during=4", "war impulse=56 a=5 b=6 during=4",
                  "war impulse=56 a=6 b=7 during=4"}));
    // The surrenders of Poland, France's armistice, Denmark's surrender, the Winter War's peace and Belgium's
    // surrender.
    EXPECT_EQ(LinesStartingWith(run.out, "peace "),
              (std::vector<std::string>{
                  "peace impulse=5 a=3 b=4 during=0", "peace impulse=5 a=3 b=5 during=0",
                  "peace impulse=5 a=3 b=6 during=0", "peace impulse=21 a=2 b=4 during=0",
                  "peace impulse=21 a=2 b=5 during=0", "peace impulse=21 a=2 b=7 during=0",
                  "peace impulse=23 a=4 b=19 during=0", "peace impulse=23 a=5 b=19 during=0",
                  "peace impulse=23 a=7 b=19 during=0", "peace impulse=30 a=6 b=24 during=0",
                  "peace impulse=35 a=4 b=21 during=0", "peace impulse=35 a=5 b=21 during=0",
                  "peace impulse=35 a=7 b=21 during=0"}));
    const auto last = [&](const std::string& prefix) {
        const std::vector<std::string> lines = LinesStartingWith(run.out, prefix);
        return lines.empty() ? std::string() : lines.back();
    };
    // Poland's surrender ends its wars in the impulse whose record first shows it inactive.
    int polandInactive = 0, turn = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.starts_with("impulse=")) turn = Value(line, "turn");
        if (!polandInactive && line.starts_with("country id=3 ") && line.find(" active=0 ") != std::string::npos)
            polandInactive = turn;
    }
    EXPECT_EQ(polandInactive, 5);
    // Surrendered countries keep their alliance codes: Poland and Belgium in the Allies, Denmark neutral.
    EXPECT_NE(last("country id=3 ").find(" active=0 "), std::string::npos) << last("country id=3 ");
    EXPECT_NE(last("country id=3 ").find(" alliance=1 "), std::string::npos) << last("country id=3 ");
    EXPECT_NE(last("country id=21 ").find(" active=0 "), std::string::npos) << last("country id=21 ");
    EXPECT_NE(last("country id=21 ").find(" alliance=1 "), std::string::npos) << last("country id=21 ");
    EXPECT_NE(last("country id=19 ").find(" alliance=0 "), std::string::npos) << last("country id=19 ");
    // France after its armistice: still a country of its own, out of the Allies.
    EXPECT_NE(last("country id=2 ").find(" active=1 "), std::string::npos) << last("country id=2 ");
    EXPECT_NE(last("country id=2 ").find(" alliance=0 "), std::string::npos) << last("country id=2 ");
    // The boxes the player sees: the pressures, and Italy's entry.
    EXPECT_NE(run.err.find("MESSAGE BOX: Germany: The alliance entry of Spain goes from 5% to"), std::string::npos);
    EXPECT_NE(run.err.find("MESSAGE BOX: United Kingdom: The alliance entry of Yugoslavia goes from 5% to"),
              std::string::npos);
    EXPECT_NE(run.err.find("MESSAGE BOX: Information: Alliance entry level in Italy reaches 100% and Italy joins the Axis."),
              std::string::npos);
    EXPECT_NE(last("country id=7 ").find(" alliance=2 orientation=4 entry=100"), std::string::npos)
        << last("country id=7 ");
}
