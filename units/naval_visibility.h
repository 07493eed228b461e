// What a country sees at sea: the ship counts of each sea node by side and type, the enemy ships it
// detects there, and the ships each node shows on the map.
#pragma once

#include <vector>

class cFleet;
class cJednostkaMorska;
struct sWezelGrafuMorz;

// On from the start: a port's counts and shown ships then hold only the viewing country's own fleets. A
// reconnaissance of a sea zone switches it off around its own pass.
extern bool gHidePortFleets;

// The counts and the detection of the node for the graph's viewing country. Without `keep` every enemy
// ship is seen afresh; with it the enemy ships already seen stay seen and the others get another chance.
// Draws random numbers: run it under the game lock and never while drawing. Returns the detection chance.
int CalculateNavalVisibility(sWezelGrafuMorz& node, bool keep);
// The viewing country becomes the country, then the above.
void CalculateNavalVisibilityFor(sWezelGrafuMorz& node, int countryId, bool keep);
// The viewing country becomes the country and every node is computed, in node order, under the game lock.
void CalculateNavalVisibilityAll(int countryId, bool keep);
// Chooses the shown own and enemy ships again among the seen ones; the counts stay.
void PickDisplayedUnits(sWezelGrafuMorz& node, bool pickOwn, bool pickEnemy);
// A fleet of the viewing country leaves the node: its ships leave the own counts, another own ship is shown.
void RemoveFleetFromCounts(sWezelGrafuMorz& node, const cFleet& fleet);
// Every fleet of the game lying in the node, in the game's fleet order.
void GetFleetsInZone(const sWezelGrafuMorz& node, std::vector<cFleet*>& out);
// The column 0-5 of a ship's type in the counts; an unknown type ends the program (code 1).
int ShipCountColumn(const cJednostkaMorska& ship, int nodeId);
