// Unit operations whose rules have not arrived yet: each does nothing until its feature is built.
//
// They come with movement, combat, bombardment, drawing, unit actions, air units and ships. Until then each
// changes no state, writes no text and answers no, 0 or false, so that every caller already links and runs.
#include "units/unit.h"

#include "kit/poison.h"

// Land units: movement.
// Land units: bombardment.
void cJednostkaLadowa::Attack(sCombatResult*, cUnit*, sHex*) {}
// Land units: drawing.
void cJednostkaLadowa::Draw(float, float, float, int) {}
void cJednostkaLadowa::DrawExtra(const sIntRect&) {}
// Land units: upgrades, level-ups and the unit panel's hints.
bool cJednostkaLadowa::UpgradeHint(std::wstring*) { return false; }
float cJednostkaLadowa::CorpsUpgradeCost() { return 0.0f; }
void cJednostkaLadowa::UpgradeToCorps() {}
bool cJednostkaLadowa::LevelUpHint(std::wstring*) { return false; }
float cJednostkaLadowa::LevelUpCost() { return 0.0f; }
void cJednostkaLadowa::LevelUp() {}
bool cJednostkaLadowa::StrengthHint(std::wstring*) { return false; }
bool cJednostkaLadowa::StrategicMoveHint(std::wstring*) { return false; }
bool cJednostkaLadowa::AirborneAssaultHint(std::wstring*) { return false; }
bool cJednostkaLadowa::SeaTransportHint(std::wstring*) { return false; }
bool cJednostkaLadowa::AmphibiousTransportHint(std::wstring*) { return false; }
bool cJednostkaLadowa::AirFightHint(std::wstring*) { return false; }
bool cJednostkaLadowa::BombardmentHint(std::wstring*) { return false; }
bool cJednostkaLadowa::NuclearHint(std::wstring*) { return false; }
bool cJednostkaLadowa::ReconHint(std::wstring*) { return false; }

// Air units.
bool cJednostkaLotnicza::Intercept(cUnit*, sCombatResult*) { return false; }
int cJednostkaLotnicza::MarkStrategicMoveTargets(bool) { return 0; }
int cJednostkaLotnicza::ComputeMoveRange(bool) { return 0; }
void cJednostkaLotnicza::Attack(sCombatResult*, cUnit*, sHex*) {}
void cJednostkaLotnicza::RefillActionPoints() {}
void cJednostkaLotnicza::EffectivenessHint(std::wstring*) {}
float cJednostkaLotnicza::MaxStrength() const { return 0.0f; }
void cJednostkaLotnicza::Draw(float, float, float, int) {}
void cJednostkaLotnicza::DrawExtra(const sIntRect&) {}
bool cJednostkaLotnicza::UpgradeHint(std::wstring*) { return false; }
float cJednostkaLotnicza::CorpsUpgradeCost() { return 0.0f; }
void cJednostkaLotnicza::UpgradeToCorps() {}
bool cJednostkaLotnicza::LevelUpHint(std::wstring*) { return false; }
float cJednostkaLotnicza::LevelUpCost() { return 0.0f; }
void cJednostkaLotnicza::LevelUp() {}
bool cJednostkaLotnicza::StrengthHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::StrategicMoveHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::AirborneAssaultHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::SeaTransportHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::AmphibiousTransportHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::AirFightHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::BombardmentHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::NuclearHint(std::wstring*) { return false; }
bool cJednostkaLotnicza::ReconHint(std::wstring*) { return false; }

// Ships.
bool cJednostkaMorska::Intercept(cUnit*, sCombatResult*) { return false; }
int cJednostkaMorska::MarkStrategicMoveTargets(bool) { return 0; }
void cJednostkaMorska::Attack(sCombatResult*, cUnit*, sHex*) {}
