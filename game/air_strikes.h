// Strikes from the air and the sea: bombers and carriers on a hex (a unit, a city, a port, a sea zone),
// nuclear bombs, and a fleet shelling the coast. Each order has one check that the unit panel, the fleets
// dialog, the computer and brv share, asked before each flight; the act assumes the check passed.
#pragma once

#include <string>

class cCity;
class cCombatDraws;
class cFleet;
class cGame;
class cJednostkaLotnicza;
class cUnit;
struct sCombatResult;
struct sHex;
struct sWezelGrafuMorz;

// --- The checks (empty when the order may be given) ---
// A strike by a bomber with an action point or a carrier that has not struck this impulse, of the country,
// on an enemy target in reach. With `playerSight` a unit counts as a target only when seen (spotted 3-6)
// and a sea zone only with enemy ships its country sees, as the player's marking shows them.
std::wstring StrikeRefusal(cGame& game, cUnit& attacker, const sHex& hex, int countryId, bool playerSight);
// A nuclear bomb: a strategic bomber with an action point, a bomb in store, on enemy land within air range.
std::wstring NuclearRefusal(cGame& game, cUnit& attacker, const sHex& hex, int countryId);
// A shore bombardment by the fleet (all its ships, or the marked ones) of an enemy land unit in its reach.
std::wstring ShoreBombardRefusal(cGame& game, cFleet& fleet, const sHex& hex, int countryId, bool allShips);

// --- The rules ---
// The attack on a hex by an air unit or a carrier. The action point (the carrier's strike) is spent before
// an interceptor may stop it. An attacker shot down is killed here: `result.attackerKilled` tells.
void BombardHex(cGame& game, sHex& hex, sCombatResult& result, cUnit& attacker, cCombatDraws& draws);
// A strategic bomber or a carrier bombs the city on the hex: its production and the attacker's strength.
void StrategicBombardment(cGame& game, cCity& city, sCombatResult& result, cUnit& attacker, const sHex& hex,
                          cCombatDraws& draws);
// Bombs on a port (its size) or a sea zone, and on the enemy ships lying there.
void BombardPortOrSeaZone(cGame& game, sWezelGrafuMorz& node, sCombatResult& result, cUnit& attacker, const sHex& hex,
                          cCombatDraws& draws);
// A nuclear bomb on the hex: every unit within the blast dies but the bomber, cities and ports are hit, and
// unrest rises in the countries hit and their allies. The bomber keeps its points; its country loses a bomb.
void NuclearStrike(cGame& game, cJednostkaLotnicza& bomber, sHex& target, sCombatResult& result, cCombatDraws& draws);
void NuclearStrikeOnCity(cGame& game, cCity& city, sCombatResult& result, cCombatDraws& draws);
void NuclearStrikeOnPort(cGame& game, sWezelGrafuMorz& node, sCombatResult& result, cCombatDraws& draws);

// --- The orders: the check, then the act. Each answers the refusal (empty when carried out) ---
// `attackerLives` tells whether the attacker is still in the game afterwards.
std::wstring OrderStrike(cGame& game, cUnit& attacker, sHex& hex, int countryId, bool playerSight,
                         sCombatResult& result, cCombatDraws& draws, bool& attackerLives);
std::wstring OrderNuclearStrike(cGame& game, cUnit& attacker, sHex& hex, int countryId, sCombatResult& result,
                                cCombatDraws& draws);
// `hit` tells whether the fleet fired on a unit.
std::wstring OrderShoreBombard(cGame& game, cFleet& fleet, sHex& hex, int countryId, bool allShips,
                               sCombatResult& result, bool& hit);
