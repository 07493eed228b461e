// brv probe ... seabattle <zone-ID | all> [--move <fleet-ID>:<node>]... [--seed S]: fleets moved by the checked
// fleet order, then the raiders' strikes and the zone's battle passes as the end of the impulse runs them, every
// battle fought automatically.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "framework/string_base.h"
#include "game/game.h"
#include "game/sea_battle.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Moves the named fleets, then fights the sea battles of one zone or of all, and prints each step.
// Every argument is parsed before the game is touched; then the generator is seeded and the moves
// are made in the order given. GenerateSeaBattles reports its progress through the printing
// observer, which shows the checks, the sides before a battle and the stages, log and losses after
// it, while the totals come from the returned counts. A refused move ends the run before any
// battle.
std::string Ids(const cSeaBattle::Side& side) {
    std::string out;
    for (const cJednostkaMorska* ship : side) out += (out.empty() ? "" : ",") + std::to_string(ship->id);
    return out;
}

// Keeps no state: each callback prints from what it is handed, so one observer serves the whole
// run.
class cPrintingObserver : public cSeaBattleObserver {
public:
    void Checked(const std::wstring& pass, int search, int roll, bool passed) override {
        std::printf("pass=%s search=%i roll=%i check=%s\n", EncodeUtf8(pass).c_str(), search, roll, passed ? "passed" : "failed");
    }
    void Starting(const cSeaBattle& battle) override {
        std::printf("battle zone=%s side_a=%s side_b=%s turns=%i\n", OneLineUtf8(battle.zoneName).c_str(),
                    Ids(battle.sideA).c_str(), Ids(battle.sideB).c_str(), battle.turnsLeft);
    }
    void Fought(const cSeaBattle& battle) override {
        for (const sSeaBattleStageRecord& record : battle.stageRecords)
            std::printf("stage kind=%s attacker=%s target=%s damage=%i destroyed=%i\n",
                        record.kind == sSeaBattleStageRecord::kCarrier ? "carrier" : "submarine",
                        OneLineUtf8(record.attacker).c_str(), OneLineUtf8(record.target).c_str(), record.damage,
                        record.destroyed ? 1 : 0);
        // Cuts the log at its line breaks and skips empty lines. For "a\n\nb" the pieces are a, an
        // empty one and b, and two lines are printed. The last piece has no break after it, which
        // is what ends the loop.
        size_t start = 0;
        for (;;) {
            const size_t end = battle.battleLog.find(L'\n', start);
            const std::wstring line = battle.battleLog.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (!line.empty()) PrintLine("log", line);
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
        std::string sunk, damaged;
        // Compares the hit points recorded at the start with the ships still on either side after
        // the battle. The second half of the key is the ship ID; start is the recorded entry here
        // and hides the log position of the same name.
        for (const auto& [key, start] : battle.startHp) {
            const cJednostkaMorska* found = nullptr;
            for (const cSeaBattle::Side* side : {&battle.sideA, &battle.sideB})
                for (const cJednostkaMorska* ship : *side)
                    if (ship->id == key.second) found = ship;
            // A ship that is on neither side any more is listed as sunk.
            if (!found) {
                sunk += (sunk.empty() ? "" : ",") + std::to_string(key.second);
            } else if (found->hitPoints < start.hp) {
                // Ship 12 brought down from 10 hit points to 7 prints as 12:7/10; ships that lost
                // nothing are left out.
                damaged += (damaged.empty() ? "" : ",") + std::to_string(key.second) + ":" +
                           std::to_string(found->hitPoints) + "/" + std::to_string(start.hp);
            }
        }
        std::printf("sunk=%s damaged=%s\n", sunk.c_str(), damaged.c_str());
    }
};

}  // namespace

int RunProbeSeaBattle(cGame& game, const Arguments& args) {
    static const char* const kUsage = "probe seabattle: <zone-ID | all> [--move <fleet-ID>:<node>]... [--seed S]";
    if (args.empty()) return Usage(kUsage);
    // Stays -1 for "all", which cannot clash with a zone because the IDs accepted below start at
    // 1.
    int zone = -1;
    if (args[0] != "all") {
        long long id = 0;
        // The ID is checked before the node is fetched, and ports and other nodes that are not
        // zones are turned down.
        if (!ParseNumber(args[0], 1, 2147483647, id) || !game.seaGraph.IsValidId(static_cast<int>(id)) ||
            game.seaGraph.Node(static_cast<int>(id)).type != SEA_NODE_ZONE)
            return Usage(("probe seabattle: no sea zone with ID " + args[0]).c_str());
        zone = static_cast<int>(id);
    }
    // Collected first and carried out later, so a malformed argument further on stops the run
    // before any fleet has moved.
    std::vector<std::pair<long long, long long>> moves;
    long long seed = -1;
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--move" && hasValue) {
            const std::string& text = args[++i];
            const size_t colon = text.find(':');
            long long fleet = 0, node = 0;
            // The text 5:120 gives fleet 5 and node 120. The colon has to be tested first: with
            // npos both substr calls would return the whole text.
            if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), 1, 2147483647, fleet) ||
                !ParseNumber(text.substr(colon + 1), 1, 2147483647, node))
                return Usage(kUsage);
            moves.emplace_back(fleet, node);
        } else if (args[i] == "--seed" && hasValue) {
            if (!ParseNumber(args[++i], 0, 4294967295LL, seed)) return Usage(kUsage);
        } else {
            return Usage(kUsage);
        }
    }
    if (seed >= 0) SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
    for (const auto& [fleetId, node] : moves) {
        cFleet* fleet = nullptr;
        for (cFleet* candidate : game.fleets)
            if (candidate->id == fleetId) fleet = candidate;
        if (!fleet) return Usage(("probe seabattle: no fleet with ID " + std::to_string(fleetId)).c_str());
        // Each fleet moves under its own owner, so one command may move fleets of several
        // countries.
        if (cCountry* owner = game.CountryById(fleet->owner)) game.controller.SetCurrentCountry(owner, game.countries);
        // A null pointer means the move is allowed; otherwise the result is the key of the text
        // that explains the refusal.
        if (const char* refusal = FleetMoveRefusal(*fleet, static_cast<int>(node))) {
            std::printf("refused: %s\n", EncodeUtf8(gStringBase.LookupText(refusal)).c_str());
            return kExitOrderRefused;
        }
        // Read before the move, since the move changes it. The node is printed again afterwards as
        // the stop, next to the node asked for.
        const int from = fleet->node;
        fleet->MoveToNode(static_cast<int>(node));
        std::printf("move fleet=%lld from=%i to=%lld stop=%i\n", fleetId, from, node, fleet->node);
    }
    cPrintingObserver observer;
    game.SetState(kGameSeaBattles);
    const sSeaBattleCounts counts = GenerateSeaBattles(game, &observer, zone);
    std::printf("checks=%i battles=%i surprise=%i sunk=%i retreated=%i\n", counts.checks, counts.battles, counts.surprise,
                counts.sunk, counts.retreated);
    return kExitDone;
}

}  // namespace brv
