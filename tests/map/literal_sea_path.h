// The sea-path search exactly as first designed (every admission queues the node again; the last parent set
// wins), kept to check the game's linear search against it and to measure the difference.
#pragma once

#include <cstddef>
#include <vector>

#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"

// Returns false when the goal is not reached or when the queue passes `cap` entries (`capped` says which).
inline bool LiteralFindPath(const cSeaGraph& graph, int start, int goal, int country, bool strict,
                            std::vector<int>& path, const cMap& map, size_t& queued, size_t cap, bool& capped) {
    const cMapServices& services = MapServices();
    path.clear();
    capped = false;
    std::vector<int> distance(static_cast<size_t>(graph.NodeCount() + 1), -1), parent = distance;
    distance[static_cast<size_t>(start)] = 0;
    parent[static_cast<size_t>(start)] = 0;
    std::vector<int> queue{start};
    for (size_t head = 0; head < queue.size(); ++head) {
        if (queue.size() > cap) {
            capped = true;
            queued = queue.size();
            return false;
        }
        const int n = queue[head];
        for (const sSeaEdge& edge : graph.Node(n).edges) {
            if (edge.gateColumn != -1) {
                const int holder = map.GetHex(edge.gateColumn, edge.gateRow).controller;
                if (holder != country && !services.IsAlliedWith(country, holder)) continue;
            }
            const int m = edge.neighbour;
            if (distance[static_cast<size_t>(m)] != -1 &&
                distance[static_cast<size_t>(m)] <= distance[static_cast<size_t>(n)])
                continue;
            const sWezelGrafuMorz& target = graph.Node(m);
            if (target.type == SEA_NODE_PORT) {
                const sHex& hex = map.GetHex(target.column, target.row);
                if (strict ? !hex.IsControlledByFriend(country) : services.IsAtWar(country, hex.controller)) continue;
            } else if (target.type != SEA_NODE_ZONE) {
                continue;
            }
            distance[static_cast<size_t>(m)] = distance[static_cast<size_t>(n)] + 1;
            parent[static_cast<size_t>(m)] = n;
            queue.push_back(m);
        }
    }
    queued = queue.size();
    if (distance[static_cast<size_t>(goal)] == -1) return false;
    for (int id = goal; id != start; id = parent[static_cast<size_t>(id)]) path.insert(path.begin(), id);
    path.insert(path.begin(), start);
    return true;
}
