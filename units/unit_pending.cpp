// Unit operations whose rules have not arrived yet: each does nothing until its feature is built.
//
// They come with movement, combat, bombardment, unit actions and air units. Until then each
// changes no state, writes no text and answers no, 0 or false, so that every caller already links and runs.
#include "units/unit.h"

#include "kit/poison.h"

// Land units: movement.
// Land units: bombardment.
void cJednostkaLadowa::Attack(sCombatResult*, cUnit*, sHex*) {}

// Air units.
bool cJednostkaLotnicza::Intercept(cUnit*, sCombatResult*) { return false; }
int cJednostkaLotnicza::MarkStrategicMoveTargets(bool) { return 0; }
int cJednostkaLotnicza::ComputeMoveRange(bool) { return 0; }
void cJednostkaLotnicza::Attack(sCombatResult*, cUnit*, sHex*) {}
void cJednostkaLotnicza::RefillActionPoints() {}

// Air units: upgrades and level-ups.
float cJednostkaLotnicza::CorpsUpgradeCost() { return 0.0f; }
void cJednostkaLotnicza::UpgradeToCorps() {}
float cJednostkaLotnicza::LevelUpCost() { return 0.0f; }
void cJednostkaLotnicza::LevelUp() {}
