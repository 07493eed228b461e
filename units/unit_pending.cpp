// Unit operations whose rules have not arrived yet: each does nothing until its feature is built.
//
// They come with movement, combat, bombardment, unit actions, air units and ships. Until then each
// changes no state, writes no text and answers no, 0 or false, so that every caller already links and runs.
#include "units/unit.h"

#include "kit/poison.h"

// Land units: movement.
// Land units: bombardment.
void cJednostkaLadowa::Attack(sCombatResult*, cUnit*, sHex*) {}

// Ships.
bool cJednostkaMorska::Intercept(cUnit*, sCombatResult*) { return false; }
int cJednostkaMorska::MarkStrategicMoveTargets(bool) { return 0; }
void cJednostkaMorska::Attack(sCombatResult*, cUnit*, sHex*) {}
