// The record of one combat.
#include "units/combat_result.h"

#include "kit/poison.h"

void sCombatResult::Clear() {
    kind = kCombatLand;
    attackerLosses = 0.0f;
    defenderLosses = 0.0f;
    attackerText.clear();
    defenderText.clear();
    attackerDetails.clear();
    defenderDetails.clear();
    attackerCountry = -1;
    defenderCountry = -1;
    attackerKilled = false;
    defenderKilled = false;
    defenderSurrendered = false;
    defenderRetreated = false;
    cityAffected = false;
    portAffected = false;
    navalUnitsAffected = false;
    interceptionFought = false;
    interceptionSucceeded = false;
}
