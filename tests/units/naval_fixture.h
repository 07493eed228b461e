// A world for the ship tests: the combat world with a small sea graph, the game's fleets, an impulse
// counter and scripted draws for the ship rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/naval_unit.h"

// Draws for the ship rules for the scope; the test's queue must be used up.
class cNavalDrawsScope {
public:
    explicit cNavalDrawsScope(cScriptedDraws& draws) : previous_(SetNavalDraws(&draws)) {}
    ~cNavalDrawsScope() { SetNavalDraws(previous_); }

private:
    cCombatDraws* previous_;
};

// Four nodes: 1 a port on (0, 0) held by country 1, 2 and 3 sea zones, 4 a port on (6, 0) held by
// country 2; edges 1-2, 2-3, 3-4 both ways. From node 3 the nearest port of country 1 is 2 hops away.
class cNavalWorld : public cCombatWorld {
public:
    cNavalWorld() {
        const int ports[4][3] = {{1, 0, 0}, {0, 3, 3}, {0, 5, 5}, {1, 6, 0}};
        const wchar_t* names[4] = {L"Harbour", L"Inner Sea", L"Outer Sea", L"Far Harbour"};
        for (int i = 0; i < 4; ++i) {
            sWezelGrafuMorz node;
            node.id = i + 1;
            node.type = ports[i][0] ? SEA_NODE_PORT : SEA_NODE_ZONE;
            node.maxPortSize = node.portSize = ports[i][0] ? 5 : 0;
            node.name = names[i];
            node.column = node.ownUnitColumn = node.enemyUnitColumn = ports[i][1];
            node.row = node.ownUnitRow = ports[i][2];
            node.enemyUnitRow = ports[i][2] + 1;
            if (i > 0) node.edges.push_back({i, -1, -1});
            if (i < 3) node.edges.push_back({i + 2, -1, -1});
            seaGraph.Nodes().push_back(node);
        }
        // Every ship value neutral unless a test sets it.
        for (int slot = 1226; slot <= 1233; ++slot) SetAll(slot, 0.0f);
        SetAllInt(1226, 10);
        SetAllInt(1227, 20);
        SetAllInt(1230, 1);
        SetAllInt(1231, 2);
        SetAll(1172, 35.0f);
        for (int id = 1; id <= kCountries; ++id) {
            Country(id).techLevel[kTechNavy] = 3;
            Country(id).techLevel[kTechSubmarines] = 2;
        }
    }
    ~cNavalWorld() override {
        for (cFleet* fleet : fleets) delete fleet;
        fleets.clear();
    }

    std::vector<cFleet*>* FleetList() override { return &fleets; }
    cSeaGraph* NavalGraph() override { return &seaGraph; }
    int ImpulseCounter() override { return impulse; }

    cFleet* AddFleet(int owner, int node, int formation = 0) {
        auto* fleet = new cFleet;
        fleet->id = ++units.nextIds.fleet;
        fleet->owner = owner;
        fleet->node = node;
        fleet->formation = formation;
        fleet->SetName(L"Fleet " + std::to_wstring(fleet->id));
        fleets.push_back(fleet);
        return fleet;
    }
    cJednostkaMorska* AddShip(cFleet* fleet, int type, int hp = 10, int maxHp = 10) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(type);
        ship->id = ++units.nextIds.naval;
        ship->owner = fleet ? fleet->owner : 1;
        ship->hitPoints = hp;
        ship->maxHitPoints = maxHp;
        ship->SetName(L"Ship " + std::to_wstring(ship->id));
        if (fleet) {
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
            units.navalUnits.push_back(ship);
        } else {
            ship->inReserve = true;
            units.navalPool.push_back(ship);
        }
        return ship;
    }

    cSeaGraph seaGraph;
    std::vector<cFleet*> fleets;
    int impulse = 0;
};
