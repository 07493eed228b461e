// The computer's line of defence over the lattice of its land.
#include "ai/defence_line.h"

#include <algorithm>

#include "ai/ai_orders.h"
#include "ai/country_ai.h"
#include "ai/operation_queries.h"
#include "countries/country.h"
#include "game/area_control.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/map_services.h"

#include "kit/poison.h"

namespace {

// Found by its index in the `facing` vector, so records must keep their places while the line is
// built. Entry d of the flags is 1 when the lattice neighbour in direction d is an enemy's; a
// record exists only if at least one entry is.
struct sFacingNode {
    sHexCoord hex;
    std::array<uint8_t, kHexDirections> flags{};
};

bool Contains(const std::vector<sHexCoord>& list, sHexCoord hex) {
    return std::find(list.begin(), list.end(), hex) != list.end();
}

void MarkLine(cMap& map, const std::vector<sHexCoord>& line) {
    map.ClearAiMarks();
    for (const sHexCoord& hex : line) map.SetAiMark(hex.column, hex.row, AI_MARK_DEFENCE_LINE);
}

}  // namespace

// A depth-first walk in which `path` holds the hexes before `hex`. Each call extends its own copy,
// so sibling branches don't see each other's steps. Steps at equal distance from the target are
// allowed, so the limit is what ends the recursion.
void EnumerateDefencePaths(const cMap& map, int countryId, sHexCoord hex, sHexCoord target, int limit,
                           const std::vector<sHexCoord>& path, std::vector<std::vector<sHexCoord>>& allPaths) {
    // The target is exempt: with limit 6 a chain may hold six hexes and then the target, seven in
    // all, while any other seventh hex ends the branch.
    if (static_cast<int>(path.size()) >= limit && !(hex == target)) return;
    std::vector<sHexCoord> longer = path;
    longer.push_back(hex);
    if (hex == target) {
        allPaths.push_back(std::move(longer));
        return;
    }
    const int here = HexDistance(hex.column, hex.row, target.column, target.row);
    for (int side = 0; side < kHexDirections; ++side) {
        const sHex* next = map.GetNeighbour(hex.column, hex.row, side);
        if (!next || !next->IsNonNeutralLand(countryId)) continue;
        if (HexDistance(next->column, next->row, target.column, target.row) > here) continue;
        if (longer.size() >= 2) {
            const sHexCoord before = longer[longer.size() - 2];
            // Distance 0 would be a step back, and distance 1 a turn so sharp that the hex between
            // could be skipped.
            if (HexDistance(next->column, next->row, before.column, before.row) <= 1) continue;
        }
        EnumerateDefencePaths(map, countryId, {next->column, next->row}, target, limit, longer, allPaths);
    }
}

std::vector<sHexCoord> FindBestDefencePath(const cMap& map, int countryId, sHexCoord from, sHexCoord to,
                                           const std::array<uint8_t, kHexDirections>& flags) {
    // Nodes 4 apart give 2 * 4 - 2 = 6 hexes before the target, where a straight chain needs 4. At
    // distance 1 the limit is 0, so the walk stops at the start and the result is empty.
    const int limit = 2 * HexDistance(from.column, from.row, to.column, to.row) - 2;
    std::vector<std::vector<sHexCoord>> paths;
    EnumerateDefencePaths(map, countryId, from, to, limit, {}, paths);
    const std::vector<sHexCoord>* best = nullptr;
    int bestScore = 0;
    for (const std::vector<sHexCoord>& path : paths) {
        const int score = ScoreDefenceLine(map, path, limit, flags, countryId);
        // Testing `best` first lets a negative score win when it is the first; on equal scores the
        // earlier chain stays.
        if (!best || score > bestScore) {
            best = &path;
            bestScore = score;
        }
    }
    return best ? *best : std::vector<sHexCoord>{};
}

void PruneDefenceLine(cMap& map, std::vector<sHexCoord>& line) {
    for (const sHexCoord& hex : line) map.SetAiMark(hex.column, hex.row, AI_MARK_DEFENCE_LINE);

    // Spurs: an end hex hanging on a junction goes; the marks stay as they were for the whole pass.
    std::vector<sHexCoord> kept;
    for (const sHexCoord& hex : line) {
        int column = -1, row = -1;
        int ignoredColumn = -1, ignoredRow = -1;
        // The first count also gives the position of the single neighbour, which the second one
        // needs. Three one-hex arms around a junction all go in this pass; a two-hex arm stays,
        // because its tip hangs on a hex with only two marked neighbours.
        const bool spur = CountMarkedNeighbours(map, hex.column, hex.row, column, row) == 1 &&
                          CountMarkedNeighbours(map, column, row, ignoredColumn, ignoredRow) > 2;
        if (!spur) kept.push_back(hex);
    }
    line.swap(kept);

    // Corners: a hex whose only two line neighbours touch each other adds nothing. Each pass removes a hex or
    // ends the loop, so the line's length bounds it; the marks follow the list after every pass.
    for (;;) {
        kept.clear();
        for (const sHexCoord& hex : line)
            if (!HasTwoAdjacentMarkedNeighbours(map, hex.column, hex.row)) kept.push_back(hex);
        const bool removed = kept.size() != line.size();
        line.swap(kept);
        // Comes before the exit test, so even an empty line or a pass without removals replaces
        // the lattice and facing marks with the line's own.
        MarkLine(map, line);
        if (!removed) break;
    }
}

void BuildLineOfDefence(cMap& map, int countryId, std::vector<sHexCoord>& line) {
    const cMapServices& services = MapServices();
    // Which facing node stands on a hex: an index into `facing`, -1 for none.
    std::vector<int> table(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), -1);
    auto at = [&](sHexCoord hex) -> int& {
        return table[static_cast<size_t>(hex.column) + static_cast<size_t>(hex.row) * static_cast<size_t>(map.GetWidth())];
    };
    std::vector<sFacingNode> facing;
    map.ClearAiMarks();
    const std::vector<sHexCoord> nodes = map.GetFrontlineNodes(kDefenceLatticeSpacing);
    // All nodes are marked before the loop below examines one, so it can recognise a neighbour it
    // has not visited yet.
    for (const sHexCoord& node : nodes) map.SetAiMark(node.column, node.row, AI_MARK_LATTICE_NODE);

    for (const sHexCoord& node : nodes) {
        const sHex& hex = map.GetHex(node.column, node.row);
        if (!hex.IsControlledByFriend(countryId)) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHexCoord other = map.FrontlineNeighbour(node.column, node.row, d);
            if (!map.IsInside(other.column, other.row) || map.GetAiMark(other.column, other.row) == AI_MARK_NONE) continue;
            const int otherController = map.GetHex(other.column, other.row).controller;
            // War is judged between the two controllers, not against countryId, so an ally's node
            // counts by the ally's own wars.
            if (hex.controller == 0 || otherController == 0 || !services.IsAtWar(hex.controller, otherController)) continue;
            if (!InSameTopographyGroup(node.column, node.row, other.column, other.row)) continue;
            // The first enemy direction makes the record and later ones only add flags: enemies in
            // directions 1 and 4 give one record with both set.
            if (map.GetAiMark(node.column, node.row) != AI_MARK_FACING_NODE) {
                map.SetAiMark(node.column, node.row, AI_MARK_FACING_NODE);
                at(node) = static_cast<int>(facing.size());
                facing.push_back({node, {}});
            }
            facing[static_cast<size_t>(at(node))].flags[static_cast<size_t>(d)] = 1;
        }
    }

    line.clear();
    for (size_t i = 0; i < facing.size(); ++i) {
        // Directions 0 to 2 only: a pair of neighbours is joined once, from the node on the other side.
        for (int d = 0; d <= HEX_SE; ++d) {
            const sHexCoord other = map.FrontlineNeighbour(facing[i].hex.column, facing[i].hex.row, d);
            if (!map.IsInside(other.column, other.row) || map.GetAiMark(other.column, other.row) != AI_MARK_FACING_NODE)
                continue;
            const int record = at(other);
            if (record < 0) {
                // Mark 2 and the record are always made together.
                Log(L"Error! Sanity check failed");
                BRV_ASSERT(record >= 0);
                continue;
            }
            std::array<uint8_t, kHexDirections> flags{};
            // A chain is scored against the enemy directions of both ends: 1 and 2 at one end, 2
            // and 3 at the other, give 1, 2 and 3.
            for (size_t s = 0; s < flags.size(); ++s)
                flags[s] = facing[i].flags[s] || facing[static_cast<size_t>(record)].flags[s] ? 1 : 0;
            // Chains that meet at a node both contain it, so repeats are dropped. A facing node
            // joined to no other adds nothing to the line.
            for (const sHexCoord& hex : FindBestDefencePath(map, countryId, facing[i].hex, other, flags))
                if (!Contains(line, hex)) line.push_back(hex);
        }
    }
    PruneDefenceLine(map, line);
}

void cCountryAI::BuildLineOfDefence() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !country) return;
    GameLockGuard lock(__FILE__, __LINE__);
    ::BuildLineOfDefence(*map, country->id, defenceLineHexes);
}
