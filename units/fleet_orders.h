// The orders a player or the computer gives a fleet and its ships: each a check that names the refusal by
// the string-base key of its hint, and an act that assumes the check passed.
#pragma once

#include <vector>

class cFleet;
class cJednostkaMorska;

// Row 76: the repair price of a ship type; row 162: the port size that repairs it.
constexpr int kSlotRepairPrice = 791;       // + type - 40
constexpr int kSlotPortSizeToRepair = 803;  // + type - 40

// Move to a node: refused once the fleet has moved, and for a node beyond its reach.
const char* FleetMoveRefusal(cFleet& fleet, int target);
// Split off the marked ships: refused without one.
const char* SplitRefusal(const cFleet& fleet);
// The new fleet; a source left without ships is destroyed.
cFleet* SplitFleet(cFleet& source);
// Hand the marked ships to another unmoved fleet of the owner in the node.
const char* TransferRefusal(const cFleet& source, const cFleet& target);
// A source left without ships is destroyed; true then.
bool TransferShips(cFleet& source, cFleet& target);
// Repair one ship of the `selected` ones: the cases in the order the player reads them.
const char* RepairRefusal(const cJednostkaMorska& ship, int selected);
// One hit point for the price; once until the flag is set again.
void RepairShip(cJednostkaMorska& ship);
// Recon by the selected ships of one fleet: the first selected carrier whose recon is unused flies it.
const char* ReconRefusal(const std::vector<cJednostkaMorska*>& selected);
cJednostkaMorska* ReconCarrier(const std::vector<cJednostkaMorska*>& selected);
// Unloading the one selected transport's unit into the friendly land of its port; a landing on a beach from a
// sea zone is not in the game yet and says so.
const char* UnloadRefusal(const std::vector<cJednostkaMorska*>& selected);
