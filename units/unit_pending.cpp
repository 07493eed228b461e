// Unit operations whose rules have not arrived yet: each does nothing until its feature is built.
//
// They come with movement, combat, bombardment, unit actions and air units. Until then each
// changes no state, writes no text and answers no, 0 or false, so that every caller already links and runs.
#include "units/unit.h"

#include "kit/poison.h"

// Land units: movement.
// Land units: bombardment.
void cJednostkaLadowa::Attack(sCombatResult*, cUnit*, sHex*) {}

