// Fuzz-style tests of the event files (fixed seeds, run under the sanitizers): mutated attributes, huge,
// NaN and negative numbers, truncations, byte flips and deep nesting. Every load ends in events or in a
// fatal line with code 1, and every loaded condition evaluates and describes without a crash or a hang.
#include <gtest/gtest.h>

#include <random>

#include "events/event_manager.h"
#include "tests/game/game_fixture.h"

namespace {

const char* const kValues[] = {"nan",        "inf",        "-inf",        "-1",         "0",      "1e308",
                               "-1e308",     "2147483647", "-2147483647", "2147483648", "",       "x",
                               "-0",         "0x7fffffff", "  5",         "40000",      "40001",  "99999999999999",
                               "1.5",        "-2.9",       "6",           "100",        "39999",  "4294967296"};

// One mutation of the text: an attribute value replaced, a cut, flipped bytes, or a run of nested groups.
std::string Mutate(std::string text, std::mt19937& random) {
    auto pick = [&](size_t n) { return n ? static_cast<size_t>(random() % n) : 0; };
    switch (random() % 5) {
        case 0:
        case 1: {
            // Replace the value of some attribute.
            std::vector<size_t> quotes;
            for (size_t i = 0; i + 1 < text.size(); ++i)
                if (text[i] == '=' && text[i + 1] == '"') quotes.push_back(i + 2);
            if (quotes.empty()) break;
            const size_t begin = quotes[pick(quotes.size())];
            const size_t end = text.find('"', begin);
            if (end == std::string::npos) break;
            text.replace(begin, end - begin, kValues[pick(std::size(kValues))]);
            break;
        }
        case 2:
            text.resize(pick(text.size() + 1));
            break;
        case 3:
            for (int k = 0, n = 1 + static_cast<int>(random() % 4); k < n && !text.empty(); ++k)
                text[pick(text.size())] = static_cast<char>(random());
            break;
        case 4: {
            const size_t at = text.find("<and>");
            if (at == std::string::npos) break;
            const int depth = 90 + static_cast<int>(random() % 30);
            std::string open, close;
            for (int k = 0; k < depth; ++k) {
                open += "<or>";
                close += "</or>";
            }
            text.insert(at + 5, open + close);
            break;
        }
    }
    return text;
}

}  // namespace

TEST(EventFuzz, MutatedFilesLoadOrFailCleanlyAndWhatLoadsEvaluates) {
    sCodeGame game;
    CapturedLog log;
    FatalAsException fatal;
    game->eventFlags.assign(cGame::kEventFlagCount, 0);
    const std::string seeds[] = {ReadBytes(TestData("events/accepted.xml")), ReadBytes(TestData("events/describe.xml")),
                                 ReadBytes(std::string(BRV_SOURCE_DIR) +
                                           "/data/scenarios/Europe1939/source/events/politics.xml")};
    std::mt19937 random(4049);
    int loaded = 0, refused = 0, evaluated = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text = seeds[round % std::size(seeds)];
        for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) text = Mutate(text, random);
        game.folder.Put("data/scenarios/S/a.xml", text);
        game.folder.Put("data/scenarios/S/event_files.txt", "data\\scenarios\\S\\a.xml\r\n");
        cEventManager manager;
        try {
            manager.InitFromFiles("S");
            manager.Validate();
            // More countries than the game has: the operands' guards meet IDs the game lacks.
            manager.LoadAll(30);
            ++loaded;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1) << text;
            ++refused;
            continue;
        }
        // What loaded was checked: its conditions evaluate (the guards see every parameter) and describe.
        for (const sEvent& event : manager.Events()) {
            try {
                event.condition.Evaluate(*game);
                ++evaluated;
            } catch (const FatalError& e) {
                ADD_FAILURE() << "a checked condition ended the program: " << std::string(e.what()) << "\n" << text;
            }
            std::wstring indent;
            event.condition.Describe(indent);
            event.Describe(game->countries);
        }
    }
    EXPECT_GT(loaded, 40);
    EXPECT_GT(refused, 40);
    EXPECT_GT(evaluated, 40);
}

// The index is outside input too: random lines, cuts and bytes give documents or the file line, code 1.
TEST(EventFuzz, RandomIndexesNeverCrash) {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    folder.Put("data/scenarios/S/a.xml", ReadBytes(TestData("events/describe.xml")));
    std::mt19937 random(77);
    const std::string lines[] = {"data\\scenarios\\S\\a.xml", ";x", "", "data\\..\\a.xml", "/etc/passwd", "data\\",
                                 "data\\scenarios\\S\\A.XML", std::string(5000, 'a'), "data\\scenarios\\S\\a.xml\r",
                                 std::string("data\\\0.xml", 10)};
    for (int round = 0; round < 200; ++round) {
        std::string index;
        for (int k = 0, n = static_cast<int>(random() % 5); k < n; ++k)
            index += lines[random() % std::size(lines)] + (random() % 2 ? "\r\n" : "\n");
        if (random() % 3 == 0 && !index.empty()) index[random() % index.size()] = static_cast<char>(random());
        folder.Put("data/scenarios/S/event_files.txt", index);
        cEventManager manager;
        try {
            manager.InitFromFiles("S");
            manager.Validate();
            manager.LoadAll(2);
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
        }
    }
}
