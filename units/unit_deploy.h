// Putting a unit of a reserve pool on the map: whether it may go now and where, and the placing. The units
// manager's button, the map click and the computer ask the same check.
#pragma once

#include <string>

class cUnit;

// Where a pool unit goes: a hex for a land or air unit, a port (its sea node ID) for a ship.
struct sDeployTarget {
    int column = -1;
    int row = -1;
    int seaNode = 0;
};

// Why the country may not deploy the unit now, or empty when it may: the unit must be the country's, wait
// in a reserve pool, be ready (no impulse left to wait) and have somewhere to go. The last two answers are
// the units manager's hints.
std::wstring DeployReadinessRefusal(cUnit& unit, int countryId);
// As above, onto the target: for a land or air unit a free hex the strategic-move marking offers, for a
// ship a port of the owner large enough for it.
std::wstring DeployRefusal(cUnit& unit, const sDeployTarget& target, int countryId);
// Checks again, then places the unit (a ship forms a new fleet in the port); how it is seen is the caller's. A refusal is an
// ERROR line and changes nothing. Returns the refusal, empty when the unit was deployed.
std::wstring DeployFromPool(cUnit& unit, const sDeployTarget& target, int countryId);
