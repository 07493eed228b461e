// The IDs new units, fleets, convoys and commanders take.
#pragma once

#include <functional>
#include <vector>

class cFleet;
struct sUnitLists;

// The ID a new object takes from its kind's counter: one past the counter, as the counters have always run.
// A save may hold the largest ID its tables take (kMaxObjectId); from there on the counter stays at it and each
// new object takes the lowest ID no object of its kind holds, so the game never makes an ID its save cannot
// write. `usedIds` lists the kind's IDs and is asked only then.
int TakeObjectId(int& counter, const std::function<std::vector<int>()>& usedIds);
// The same for the kinds the lists hold; fleets also need the world's fleet list (null: none kept).
int TakeLandId(sUnitLists& units);
int TakeAirId(sUnitLists& units);
int TakeNavalId(sUnitLists& units);
int TakeFleetId(sUnitLists& units, const std::vector<cFleet*>* fleets);
