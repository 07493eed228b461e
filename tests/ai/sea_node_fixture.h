// Sea nodes for the computer's sea tests: ports and zones added one by one to a game's sea graph.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"
#include "map/sea_graph.h"

// Appends a node with the next ID; its main hex (a port's city hex) and its edges, one way each.
inline int AddSeaNode(cGame& game, int type, int column, int row, const std::wstring& name, const std::vector<int>& edges) {
    sWezelGrafuMorz node;
    node.id = game.seaGraph.NodeCount() + 1;
    node.type = type;
    node.portSize = node.maxPortSize = type == SEA_NODE_PORT ? 3 : 0;
    node.name = name;
    node.column = node.ownUnitColumn = column;
    node.row = node.ownUnitRow = row;
    for (int edge : edges) node.edges.push_back({edge, -1, -1});
    game.seaGraph.Nodes().push_back(node);
    return node.id;
}
