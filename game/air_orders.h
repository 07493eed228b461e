// The player's air orders from the map click: rebase, air fight and reconnaissance of a land hex, each
// through the order's check, with the units shot down removed here; and the marking of their targets.
#pragma once

#include <string>

class cCombatDraws;
class cGame;
class cUnit;
struct sHex;

// Each answers the refusal (empty when the order was carried out); a refusal is logged as an ERROR and
// changes nothing. The fights and the reconnaissance leave their record in the game's last combat result.
std::wstring PlayerRebase(cGame& game, cUnit& unit, const sHex& hex);
std::wstring PlayerAirFight(cGame& game, cUnit& target, cUnit& attacker, cCombatDraws& draws);
// `nobodyKilled` tells whether the reconnaissance left both sides' units alive.
std::wstring PlayerAirRecon(cGame& game, cUnit& unit, const sHex& hex, cCombatDraws& draws, bool& nobodyKilled);
// Reconnaissance of a sea zone: a water hex's zone clicked, or with `afterHexRecon` the port's zone that a
// reconnaissance of the port's land hex goes on to, which that order has already checked and paid for.
std::wstring PlayerAirReconOfSeaZone(cGame& game, cUnit& unit, int seaNode, cCombatDraws& draws, bool afterHexRecon);
// Highlights the targets of the air unit's order for the mode (air fight, reconnaissance); returns how many.
int MarkAirTargets(cGame& game, cUnit& unit, int mode);
