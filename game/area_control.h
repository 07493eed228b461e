// Changes of control over areas of the map that weigh countries and units; each runs under the game lock.
#pragma once

#include <vector>

class cCity;
class cMap;
class cUnit;

// A land or air unit leaves the map for its owner's pool; a ship (never on a hex) stays. A harbour is built
// where it stands and cannot wait in a pool: it is lost. Every unit whose hex changes to a controller it
// may not stand under goes this way (cMap::ClearHexForNewController).
void SendUnitToPool(cUnit* unit);

// The end of the impulse: every empty land hex not linked to a city of its controller's side goes to the
// first neighbouring enemy that is, unless a harbour of that side lies within its radius.
void AbsorbUnsuppliedHexes(cMap& map, const std::vector<cCity*>& cities);
// Every hex the first country controls becomes the second's in all three; foreign units there that are
// not the second's allies go to their pools, and the second's enemies' fleets leave its new ports.
void TransferCountryHexes(cMap& map, int fromId, int toId);
// A vertical stripe of `count` hexes downward from (column, row) becomes the country's; water is
// skipped. Parameters off the map, a count below 1 or an ID that names no country change nothing and
// log the refusal. True when applied.
bool ChangeStripeControllerAndOwner(cMap& map, int column, int row, int count, int countryId);
bool ChangeStripeControllerOwnerAndOriginalOwner(cMap& map, int column, int row, int count, int countryId);
// The annexed country's hexes go to the annexing one, or back to their owners; a unit there neither
// allied with nor at war with the annexed country goes to its pool with an ERROR line.
void Annex(cMap& map, int annexedId, int annexingId);
// Whether the nearest cities of both hexes exist and lie in one land topography group.
bool InSameTopographyGroup(int column1, int row1, int column2, int row2);
