// The ship counts and sightings of the sea nodes.
#include "units/naval_visibility.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

// Works out, for one viewing country, how many own, allied and visible enemy ships each sea node
// holds, and which ship of each side the node shows. Fleets are sorted by side, friendly ships are
// counted as seen, and the counts feed a detection chance drawn against for enemy ships. The
// results stay in the node's counts and in each ship's spottedLevel, which the later picks read,
// so the levels must be worked out before a display is picked again. While this flag is set, ports
// leave out allied and enemy fleets but still count the viewer's own.
bool gHidePortFleets = true;

namespace {

// Slots of the detection chance (the viewing country's copy).
constexpr int kSlotSpotBase = 1179;
// Despite the name, these three take own and allied ships together.
constexpr int kSlotSpotOwnFrom = 1180;
constexpr int kSlotSpotOwnStep = 1181;
constexpr int kSlotSpotOwnGain = 1182;
constexpr int kSlotSpotEnemyFrom = 1183;
constexpr int kSlotSpotEnemyStep = 1184;
constexpr int kSlotSpotEnemyGain = 1185;
// Added for each own or allied carrier, with no threshold.
constexpr int kSlotSpotPerCarrier = 1186;

enum class eSide { kSkip, kOwn, kAllied, kEnemy };

// How the viewing country sees a fleet in the node.
eSide Classify(cUnitWorld& world, const sWezelGrafuMorz& node, int viewer, const cFleet& fleet) {
    // Own fleets are settled before the port rule, so the viewer sees them in port too. Alliance
    // is tested before war, and a fleet that is neither is skipped.
    if (fleet.owner == viewer) return eSide::kOwn;
    const bool hidden = gHidePortFleets && node.IsPort();
    const cCountry* country = world.Countries().ById(viewer);
    if (country && country->IsAlliedWith(world.Countries(), fleet.owner)) return hidden ? eSide::kSkip : eSide::kAllied;
    if (world.Relations().IsAtWar(viewer, fleet.owner)) return hidden ? eSide::kSkip : eSide::kEnemy;
    return eSide::kSkip;
}

// The term a side's ship count adds to the chance: every `step` ships beyond `from` add `gain`. A step of
// 0 in the data adds nothing.
int CountTerm(int count, int from, int step, int gain) {
    if (count <= from || step == 0) return 0;
    // The division drops the remainder before the gain is applied: with from 3, step 2 and gain 5,
    // 6 ships add 5 and 7 ships add 10.
    return (count - from) / step * gain;
}

// Strips unspotted ships from the caller's list itself, then draws one of the rest. An empty list
// gives null without using a draw; a single ship still uses one, which matters to scripted draws.
cUnit* PickOne(std::vector<cJednostkaMorska*>& ships) {
    std::erase_if(ships, [](const cJednostkaMorska* ship) { return ship->spottedLevel == 0; });
    if (ships.empty()) return nullptr;
    return ships[static_cast<size_t>(NavalDraws().Range(0, static_cast<int>(ships.size()) - 1))];
}

// The ships of the own and allied fleets, and of the enemy fleets, the viewer has in the node.
void Gather(cUnitWorld& world, const sWezelGrafuMorz& node, int viewer, std::vector<cJednostkaMorska*>* friendly,
            std::vector<cJednostkaMorska*>* enemy) {
    std::vector<cFleet*>* fleets = world.FleetList();
    if (!fleets) return;
    for (const cFleet* fleet : *fleets) {
        if (fleet->node != node.id) continue;
        const eSide side = Classify(world, node, viewer, *fleet);
        // Own and allied fleets share the friendly list.
        std::vector<cJednostkaMorska*>* list = side == eSide::kEnemy ? enemy : side == eSide::kSkip ? nullptr : friendly;
        if (list) list->insert(list->end(), fleet->ships.begin(), fleet->ships.end());
    }
}

}  // namespace

// Turns a ship type into its index in the node's count arrays, with carriers at 0. The range check
// comes before the caller's cast to size_t, where a negative column would become a huge index.
int ShipCountColumn(const cJednostkaMorska& ship, int nodeId) {
    const int column = ship.GetType() - kAircraftCarrier;
    if (column < 0 || column >= kShipTypes)
        FatalExit(Format(gStringBase.LookupText("error:_unknown_naval_unit_type_%i_in_sea_node_%i"), ship.GetType(), nodeId), 1);
    return column;
}

// Without keep, every enemy ship is drawn for afresh. With keep, ships already spotted stay so
// without a draw, and the others get a new chance. The draws run in fleet order, then come the
// enemy pick and the own pick.
int CalculateNavalVisibility(sWezelGrafuMorz& node, bool keep) {
    cUnitWorld* worldPointer = UnitWorld();
    if (!worldPointer) return 0;
    cUnitWorld& world = *worldPointer;
    const cSeaGraph* graph = world.NavalGraph();
    const int viewer = graph ? graph->GetViewingCountry() : world.ViewingCountryId();
    Log(Format(L"Calculating naval units visibility for zone %s (ID=%i)", node.name, node.id));
    node.ResetShipCounts(keep);

    std::vector<cJednostkaMorska*> friendly, enemy;
    std::vector<cFleet*>* fleets = world.FleetList();
    if (fleets)
        for (const cFleet* fleet : *fleets) {
            if (fleet->node != node.id) continue;
            const eSide side = Classify(world, node, viewer, *fleet);
            for (cJednostkaMorska* ship : fleet->ships) {
                if (side == eSide::kSkip) break;
                const size_t column = static_cast<size_t>(ShipCountColumn(*ship, node.id));
                if (side == eSide::kEnemy) {
                    enemy.push_back(ship);
                    if (!keep) {
                        // Each enemy ship is first taken as seen, so the chance below reckons with
                        // it; a failed draw takes it out again.
                        ship->spottedLevel = 6;
                        ++node.visibleEnemyShips[column];
                    }
                    continue;
                }
                ship->spottedLevel = 6;
                friendly.push_back(ship);
                ++(side == eSide::kOwn ? node.ownShips : node.alliedShips)[column];
            }
        }

    Log(L" - Calculating detection chance");
    const cCountry* country = world.Countries().ById(viewer);
    // A viewer with no country entry falls back on the global constants.
    const cScenarioConstants& c = country ? country->constants : world.GlobalConstants();
    int friends = 0;
    for (int j = 0; j < kShipTypes; ++j) friends += node.ownShips[static_cast<size_t>(j)] + node.alliedShips[static_cast<size_t>(j)];
    const int enemies = node.CountVisibleEnemyShips();
    int chance = c.Int(kSlotSpotBase);
    chance += CountTerm(friends, c.Int(kSlotSpotOwnFrom), c.Int(kSlotSpotOwnStep), c.Int(kSlotSpotOwnGain));
    chance += CountTerm(enemies, c.Int(kSlotSpotEnemyFrom), c.Int(kSlotSpotEnemyStep), c.Int(kSlotSpotEnemyGain));
    chance += (node.ownShips[0] + node.alliedShips[0]) * c.Int(kSlotSpotPerCarrier);
    // With fog of war off the chance is 100, which no draw from 0 to 100 exceeds, so every enemy
    // ship drawn for is spotted.
    if (chance > 100 || world.FogOfWar() == 0) chance = 100;
    if (chance < 0) chance = 0;
    Log(Format(L"Chance of spotting enemy unit = %i", chance));

    cCombatDraws& draws = NavalDraws();
    for (cJednostkaMorska* ship : enemy) {
        const size_t column = static_cast<size_t>(ship->GetType() - kAircraftCarrier);
        if (!keep) {
            // At a chance of 65, a draw of 65 keeps the ship visible and 66 hides it. The level
            // and the count change together so that they agree.
            if (draws.Range(0, 100) > chance) {
                ship->spottedLevel = 0;
                --node.visibleEnemyShips[column];
            }
        } else if (!ship->IsSpotted() && draws.Range(0, 100) <= chance) {
            ship->spottedLevel = 6;
            ++node.visibleEnemyShips[column];
        }
    }
    // Only a sea zone shows an enemy ship; a port shows its own side's.
    std::erase_if(enemy, [](const cJednostkaMorska* ship) { return ship->spottedLevel == 0; });
    if (!node.IsPort() && !enemy.empty()) node.shownEnemyUnit = PickOne(enemy);
    node.shownOwnUnit = PickOne(friendly);
    return chance;
}

void CalculateNavalVisibilityFor(sWezelGrafuMorz& node, int countryId, bool keep) {
    cUnitWorld* world = UnitWorld();
    // The viewer is stored in the graph and stays set after the call. Without a graph, countryId
    // has no effect and the world's own viewing country is used.
    if (cSeaGraph* graph = world ? world->NavalGraph() : nullptr) graph->SetViewingCountry(countryId);
    CalculateNavalVisibility(node, keep);
}

void CalculateNavalVisibilityAll(int countryId, bool keep) {
    cUnitWorld* world = UnitWorld();
    cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    if (!graph) return;
    // Held until the function returns, so the viewer change and the pass over all nodes happen
    // under one lock.
    GameLockGuard lock(__FILE__, __LINE__);
    graph->SetViewingCountry(countryId);
    for (sWezelGrafuMorz& node : graph->Nodes()) CalculateNavalVisibility(node, keep);
}

// Draws the shown ships again from the present spottedLevel values, leaving levels and counts as
// they are. Only a requested side uses a draw or changes.
void PickDisplayedUnits(sWezelGrafuMorz& node, bool pickOwn, bool pickEnemy) {
    cUnitWorld* world = UnitWorld();
    if (!world) return;
    const cSeaGraph* graph = world->NavalGraph();
    const int viewer = graph ? graph->GetViewingCountry() : world->ViewingCountryId();
    std::vector<cJednostkaMorska*> friendly, enemy;
    Gather(*world, node, viewer, &friendly, &enemy);
    if (pickEnemy) {
        // Cleared first, so a port, or a zone with no spotted enemy, ends up showing none.
        node.shownEnemyUnit = nullptr;
        if (!node.IsPort()) node.shownEnemyUnit = PickOne(enemy);
    }
    if (pickOwn) node.shownOwnUnit = PickOne(friendly);
}

// Takes the viewer's own fleet out of the counts without a full recalculation; other owners'
// fleets change nothing. The fleet must have been counted in this node before. The new pick goes
// by fleet->node, so a fleet still set to this node can be drawn again.
void RemoveFleetFromCounts(sWezelGrafuMorz& node, const cFleet& fleet) {
    cUnitWorld* world = UnitWorld();
    const cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    if (!graph || fleet.owner != graph->GetViewingCountry()) return;
    for (const cJednostkaMorska* ship : fleet.ships) --node.ownShips[static_cast<size_t>(ShipCountColumn(*ship, node.id))];
    PickDisplayedUnits(node, true, false);
}

// Lists every fleet in the node whatever its owner or visibility. The list is emptied first, so it
// comes back empty when there is no world; the pointers are the world's own fleets, not copies.
void GetFleetsInZone(const sWezelGrafuMorz& node, std::vector<cFleet*>& out) {
    out.clear();
    cUnitWorld* world = UnitWorld();
    std::vector<cFleet*>* fleets = world ? world->FleetList() : nullptr;
    if (!fleets) return;
    for (cFleet* fleet : *fleets)
        if (fleet->node == node.id) out.push_back(fleet);
}
