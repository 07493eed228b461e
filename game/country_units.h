// A country's operations over all of its units: kills, freezes, changes of owner, counts, transport
// capacities, and the air power and interceptor queries of air combat.
#pragma once

#include "countries/country.h"

class cGame;
class cUnit;

// --- Bulk operations on the country's units ---
void KillAllLandUnits(cCountry& country, cGame& game);
void KillAllAirUnits(cCountry& country, cGame& game);
void KillAllNavalUnits(cCountry& country, cGame& game);
void UnfreezeAllUnits(cCountry& country, cGame& game);
void SetFreezeLevelForAllFrozenUnits(cCountry& country, cGame& game, int level);
void ChangeOwnershipOfAllNavalUnits(cCountry& country, cGame& game, int newOwner);
void ChangeOwnershipOfAllAirUnits(cCountry& country, cGame& game, int newOwner);
// AIP maximum += the amphibious ships' carried units' capacities.
void AddAmphibiousShipCapacity(cCountry& country, cGame& game);
int TotalSeaTransportCapacity(const cCountry& country, cGame& game);
void CountUnitsByType(const cCountry& country, cGame& game, cCountry::sUnitCounts& counts);

// --- Air power ---
int FriendlyAirPower(const cCountry& country, cGame& game, int column, int row);
int EnemyAirPower(const cCountry& country, cGame& game, int column, int row);
// Friendly over enemy air power; -1 when the enemy has none.
float AirSuperiorityRatio(const cCountry& country, cGame& game, int column, int row);
// The best interceptor of an air attack on the hex, or null.
cUnit* FindInterceptor(const cCountry& country, cGame& game, int column, int row);
