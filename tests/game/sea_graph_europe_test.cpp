// Europe 1939's sea graph damaged by hand: every copy of the scenario that loads also saves and reads back, and
// ports exchanged in a save contradict its map.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "damaged_save.h"
#include "game/game.h"
#include "game/save_game.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "save_test_support.h"
#include "scenario_fixture.h"

namespace {

using Edit = std::function<std::string(const std::string& bytes)>;

// The table with the rows of two sea nodes exchanged, each keeping its ID.
std::string ExchangedRows(const std::string& table, int a, int b) {
    std::vector<std::string> lines = TableLines(table);
    auto find = [&](int id) {
        const std::string head = std::to_string(id) + ";";
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        EXPECT_NE(at, lines.end()) << "no row " << id;
        return at;
    };
    const auto first = find(a), second = find(b);
    if (first == lines.end() || second == lines.end()) return table;
    const std::string restA = first->substr(first->find(';')), restB = second->substr(second->find(';'));
    *first = std::to_string(a) + restB;
    *second = std::to_string(b) + restA;
    return JoinLines(lines);
}
Edit Exchange(int a, int b) {
    return [a, b](const std::string& bytes) { return ExchangedRows(bytes, a, b); };
}
Edit Without(const std::string& line) {
    return [line](std::string bytes) {
        const size_t at = bytes.find("\r\n" + line + "\r\n");
        EXPECT_NE(at, std::string::npos) << line;
        return at == std::string::npos ? bytes : bytes.erase(at + 2, line.size() + 2);
    };
}
Edit Added(const std::string& lines) {
    return [lines](const std::string& bytes) { return bytes + lines; };
}

// Europe 1939's sea nodes: the ports of Glasgow, Belfast, Marseille, Murmansk, Genoa, Athens and Izmir.
constexpr int kGlasgow = 39, kBelfast = 46, kMarseille = 56, kMurmansk = 83, kGenoa = 86, kAthens = 104, kIzmir = 108;

class SeaGraphEuropeSave : public DamagedEuropeSave {};

}  // namespace

// The sea cases of a modder's edits, on a copy of the shipped scenario: each is refused naming the file, the line
// and the field, or loads, and then saves with the read-back of the save. A few edge lines taken out at random
// join the corpus; whatever of them loads must save too.
TEST(SeaGraphEurope, EveryDamagedScenarioCopyThatLoadsAlsoSaves) {
    GameFolder folder;
    PutEurope(folder);
    FatalAsException fatal;
    CapturedLog log;
    const std::string dir = "data/scenarios/Europe1939/";
    const std::string edges = folder.Read(dir + "sea_edges.csv"), nodes = folder.Read(dir + "sea_nodes.csv");
    struct sCase {
        std::string what, file;
        Edit edit;
        std::string refusal;  // what the fatal line holds; empty: either outcome
    };
    std::vector<sCase> cases = {
        {"Murmansk's way out taken away", "sea_edges.csv", Without("83;1;-1;-1"),
         "sea_edges.csv line 4, field from, to: the edge from sea zone 1 (Barents Sea) to port 83 (Murmansk) has no "
         "way back: no line 83;1;-1;-1"},
        {"a strait one way", "sea_edges.csv", Without("15;7;46;47"),
         "field from, to: the edge from sea zone 7 (Southern North Sea) to sea zone 15 (Western Baltic) has no way "
         "back: no line 15;7;46;47"},
        {"emptied", "sea_edges.csv", [](const std::string&) { return std::string(); },
         "sea_edges.csv line 1, field from, to, gate column, gate row: the file is empty"},
        {"cut in half", "sea_edges.csv", [](const std::string& b) { return b.substr(0, b.size() / 2); },
         "sea_edges.csv line "},
        {"cut after a line", "sea_edges.csv",
         [](const std::string& b) { return b.substr(0, b.find('\n', b.size() * 2 / 3) + 1); }, "sea_edges.csv line "},
        {"the Northern North Sea joined to the Caspian", "sea_edges.csv", Added("6;36;-1;-1\r\n36;6;-1;-1\r\n"),
         "field from, to: the water of sea zone 6 (Northern North Sea) and sea zone 36 (Caspian Sea) touches "
         "nowhere"},
        {"the same through the strait at Kiel", "sea_edges.csv", Added("6;36;46;47\r\n36;6;46;47\r\n"),
         "field gate column, gate row: the strait at (46, 47) between sea zone 6 (Northern North Sea) and sea zone "
         "36 (Caspian Sea)"},
        {"Murmansk and Athens exchanged", "sea_nodes.csv", Exchange(kMurmansk, kAthens),
         "sea_nodes.csv line 84, field Hex X, Hex Y: port 83 (Athens) lies at (77, 91) beside "},
        // Two ports of one sea: their rows are sound either way, and what loads is what saves.
        {"Athens and Izmir exchanged", "sea_nodes.csv", Exchange(kAthens, kIzmir), ""},
        {"Marseille and Genoa exchanged", "sea_nodes.csv", Exchange(kMarseille, kGenoa), ""},
        {"Glasgow and Belfast exchanged", "sea_nodes.csv", Exchange(kGlasgow, kBelfast), ""},
    };
    std::mt19937 random(111);
    const std::vector<std::string> lines = TableLines(edges);
    for (int k = 0; k < 4; ++k) {
        const std::string line = lines[1 + random() % (lines.size() - 2)];
        cases.push_back({"without " + line, "sea_edges.csv", Without(line), ""});
    }
    int loaded = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Put(dir + "sea_edges.csv", edges);
        folder.Put(dir + "sea_nodes.csv", nodes);
        folder.Put(dir + c.file, c.edit(folder.Read(dir + c.file)));
        auto game = std::make_unique<cLoadedGame>();
        const std::wstring line = FatalLineOf([&] { game->Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false); });
        if (!line.empty()) {
            const std::string text = EncodeUtf8(line);
            EXPECT_NE(text.find(c.refusal.empty() ? std::string(", field ") : c.refusal), std::string::npos) << text;
            EXPECT_NE(text.find("line "), std::string::npos) << text;
            continue;
        }
        EXPECT_TRUE(c.refusal.empty()) << "loaded";
        ++loaded;
        const sSaveResult saved = (*game)->Saves().SaveToFolder(L"data\\save\\Sea");
        EXPECT_TRUE(saved.Saved()) << EncodeUtf8(saved.reason);
    }
    EXPECT_GE(loaded, 3);
}

// A save's ports exchanged, of one sea or of two: the saved map gives each port's ship hexes to the port, and the
// rows now put other ships there.
TEST_F(SeaGraphEuropeSave, PortsExchangedInASaveAreRefusedNamingSeaNodes) {
    const std::string refusal = "field Hex X, Hex Y: the map gives hex (";
    auto exchanged = [](int a, int b) {
        return Both([a, b](SaveFiles& files) { files.at("sea_nodes.csv") = ExchangedRows(*files.at("sea_nodes.csv"), a, b); },
                    ManifestRewritten());
    };
    ExpectOutcomes({
        {"Athens and Izmir", exchanged(kAthens, kIzmir), "sea_nodes.csv line ", refusal},
        {"Marseille and Genoa", exchanged(kMarseille, kGenoa), "sea_nodes.csv line ", refusal},
        {"Glasgow and Belfast", exchanged(kGlasgow, kBelfast), "sea_nodes.csv line ", refusal},
        {"Murmansk and Athens", exchanged(kMurmansk, kAthens), "sea_nodes.csv line ", refusal},
        {"the save as written", ManifestRewritten(), ""},
    });
}
