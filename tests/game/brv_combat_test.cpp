// brv probe odds and assault from the shell, on the shipped scenario: the odds, a repeatable assault, and
// plans the player could not make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "test_support.h"

namespace {

// Runs in the built game folder, where the shipped scenario lies. Germany's first corps stands at (63, 47),
// Poland's first at (64, 47), Germany's third at (68, 48) and Poland's third at (67, 49).
sToolRun Probe(const std::string& arguments) {
    return RunBrv("probe data/scenarios/Europe1939 " + arguments, BRV_GAME_DIR);
}

std::string Value(const std::string& out, const std::string& key) {
    // The + 1 steps over the newline that was part of the search, so both branches leave the
    // position on the key's first letter.
    const size_t at = out.find("\n" + key + "=") != std::string::npos ? out.find("\n" + key + "=") + 1
                      : out.rfind(key + "=", 0) == 0                  ? 0
                                                                      : std::string::npos;
    if (at == std::string::npos) return "<none>";
    const size_t start = at + key.size() + 1;
    // On a last line without a newline, find gives npos; the count is then still huge and substr
    // cuts it at the end of the text.
    return out.substr(start, out.find('\n', start) - start);
}

}  // namespace

TEST(BrvCombatProbe, OddsOfTheDemoScenario) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun odds = Probe("odds 63,47 64,47");
    ASSERT_EQ(odds.code, 0) << odds.out;
    // rfind with position 0 can match only at the very start, so this is a prefix test. It also
    // pins the argument order: the first hex is the defender, the attackers follow.
    EXPECT_EQ(odds.out.rfind("defender=63,47\neff=", 0), 0u) << odds.out;
    EXPECT_NE(odds.out.find("\nattacker=64,47\neff="), std::string::npos);
    for (const char* key : {"armour", "directions", "weather", "fort", "terrain", "city", "entrench", "defweather",
                            "attack", "defence", "column"})
        EXPECT_NE(Value(odds.out, key), "<none>") << key;
    const double attack = std::stod(Value(odds.out, "attack"));
    const double defence = std::stod(Value(odds.out, "defence"));
    // The cast drops the fraction and the next line holds the result within 1 to 7: 9 against 2 is
    // 4.5 and gives column 4, 4 against 5 gives 0 and is raised to 1.
    const int ratio = static_cast<int>(attack / defence);
    EXPECT_EQ(std::stoi(Value(odds.out, "column")), ratio < 1 ? 1 : ratio > 7 ? 7 : ratio);
}

TEST(BrvCombatProbe, AnAssaultRepeatsWithItsSeed) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun first = Probe("assault 64,47 63,47 --seed 300");
    ASSERT_EQ(first.code, 0) << first.out;
    // The whole output is compared, so losses and reports must repeat along with the dice.
    EXPECT_EQ(Probe("assault 64,47 63,47 --seed 300").out, first.out);
    const std::string dice = Value(first.out, "dice");
    // Must stop the test on failure, as the next line indexes three characters of a text such as
    // "3,5".
    ASSERT_EQ(dice.size(), 3u) << dice;
    EXPECT_TRUE(dice[0] >= '1' && dice[0] <= '6' && dice[1] == ',' && dice[2] >= '1' && dice[2] <= '6') << dice;
    // The column the assault used is the one the odds show.
    EXPECT_EQ(Value(first.out, "column"), Value(Probe("odds 64,47 63,47").out, "column"));
    for (const char* key : {"attacker_losses", "defender_losses", "attacker_killed", "defender_killed",
                            "surrendered", "retreated"})
        EXPECT_NE(Value(first.out, key), "<none>") << key;
    EXPECT_EQ(Value(first.out, "attacker_report").rfind("We attacked Poland Infantry Corps 1 of Poland", 0), 0u)
        << first.out;
    EXPECT_EQ(Value(first.out, "defender_report").rfind("Poland Infantry Corps 1 (current strength ", 0), 0u) << first.out;
    EXPECT_EQ(first.out.find("combatresult_"), std::string::npos) << "a key shown instead of its text";
}

TEST(BrvCombatProbe, PlansThePlayerCouldNotMakeAreRefused) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // Code 4 is a plan that was understood but refused, with its reason on standard output; code 2
    // is a usage error, which leaves standard output empty.
    const struct {
        const char* arguments;
        int code;
        const char* out;
    } cases[] = {
        {"assault 64,47 62,47", 4, "refused=(62, 47) is not next to the defender\n"},
        {"odds 64,47 64,48", 4, "refused=no land or air unit on (64, 48)\n"},
        {"odds 64,47 63,47 63,47", 4, "refused=(63, 47) is named twice\n"},
        {"odds 64,47", 2, ""},
        {"assault 64,47 63,47 --seed x", 2, ""},
        {"odds 64,47 63,47 --seed 5", 2, ""},
    };
    for (const auto& c : cases) {
        const sToolRun run = Probe(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
}

// Small seeds are spread before they seed the generator: seeded as given, every seed up to about 1650 rolled
// the attacker a 1.
TEST(BrvCombatProbe, SmallSeedsRollDifferentDice) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // A set keeps each first die once, so a generator stuck on one number would end with size 1,
    // short of the three wanted from eight seeds.
    std::set<char> attackerDice;
    for (int seed = 0; seed < 8; ++seed) {
        const sToolRun run = Probe("assault 64,47 63,47 --seed " + std::to_string(seed));
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string dice = Value(run.out, "dice");
        ASSERT_EQ(dice.size(), 3u) << dice;
        attackerDice.insert(dice[0]);
    }
    EXPECT_GE(attackerDice.size(), 3u);
}
