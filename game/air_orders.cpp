// The player's air orders from the map click, each through its check.
#include "game/air_orders.h"

#include "game/game.h"
#include "game/player_controller.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/air_units.h"
#include "units/combat_result.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Carries out the player's air orders: each one casts its unit to an air unit, takes the game
// lock, asks the matching refusal check and acts only when that leaves no reason against it. An
// empty string means the order was carried out; otherwise Refuse logs the reason and hands it back
// for the caller to return. The fight and reconnaissance orders share `game.lastCombatResult`,
// cleared just before the action, and read from it whether the attacker must be removed.
// MarkAirTargets works under the same lock but only marks targets for a mode.
std::wstring Refuse(const wchar_t* order, const std::wstring& refusal) {
    Log(L"ERROR: the player's %s was refused: %s", order, refusal);
    return refusal;
}

}  // namespace

std::wstring PlayerRebase(cGame& game, cUnit& unit, const sHex& hex) {
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit);
    if (!air) return Refuse(L"rebase", L"not an air unit");
    // Held from the check to the end of the order, so that the state that was checked is the state
    // acted on.
    GameLockGuard lock(__FILE__, __LINE__);
    const std::wstring refusal = RebaseRefusal(*air, hex.column, hex.row, game.CurrentCountryId());
    if (!refusal.empty()) return Refuse(L"rebase", refusal);
    air->RebaseTo(hex.column, hex.row);
    return {};
}

std::wstring PlayerAirFight(cGame& game, cUnit& target, cUnit& attacker, cCombatDraws& draws) {
    auto* fighter = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    auto* defender = dynamic_cast<cJednostkaLotnicza*>(&target);
    if (!fighter) return Refuse(L"air fight", L"the attacker is no air unit");
    GameLockGuard lock(__FILE__, __LINE__);
    const std::wstring refusal = AirFightRefusal(*fighter, &target, game.CurrentCountryId(), true);
    if (!refusal.empty()) return Refuse(L"air fight", refusal);
    // Logged before the fight, while both units still exist to give their names.
    Log(L"Player action: Air fight / %s attacks %s", fighter->GetName(), defender->GetName());
    game.lastCombatResult.Clear();
    defender->AirFight(game.lastCombatResult, *fighter, draws);  // a defender shot down is gone after this
    // The attacker shot down is the order's to remove.
    if (game.lastCombatResult.attackerKilled) fighter->Kill();
    // Reached only after a fight, so a refused order leaves the move undo as it was.
    game.ClearMoveUndo();
    return {};
}

std::wstring PlayerAirRecon(cGame& game, cUnit& unit, const sHex& hex, cCombatDraws& draws, bool& nobodyKilled) {
    // Set before the first check, so a refused order reports false too; true needs a flight that
    // was made and cost neither side a unit.
    nobodyKilled = false;
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit);
    if (!air) return Refuse(L"reconnaissance", L"not an air unit");
    GameLockGuard lock(__FILE__, __LINE__);
    const std::wstring refusal = ReconRefusal(*air, hex.column, hex.row, game.CurrentCountryId());
    if (!refusal.empty()) return Refuse(L"reconnaissance", refusal);
    Log(L"Player action: Air reconnaissance / %s over (%i, %i)", air->GetName(), hex.column, hex.row);
    game.lastCombatResult.Clear();
    air->AirReconOfHex(hex.column, hex.row, game.lastCombatResult, draws);
    const sCombatResult& result = game.lastCombatResult;
    if (result.attackerKilled) air->Kill();
    nobodyKilled = !result.attackerKilled && !result.defenderKilled;
    return {};
}

std::wstring PlayerAirReconOfSeaZone(cGame& game, cUnit& unit, int seaNode, cCombatDraws& draws, bool afterHexRecon) {
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit);
    if (!air) return Refuse(L"reconnaissance", L"not an air unit");
    GameLockGuard lock(__FILE__, __LINE__);
    std::wstring refusal = SeaReconRefusal(*air, seaNode, game.CurrentCountryId());
    // The port's zone is the same flight's: only the unit and the zone need to be there still.
    if (afterHexRecon) {
        // Drops the full check's answer, whatever it was, and starts again with the two tests
        // below. When both fail, the sea zone's reason replaces the unit's.
        refusal.clear();
        if (!air->IsOnMap()) refusal = L"not on the map";
        if (!game.seaGraph.IsValidId(seaNode)) refusal = L"no such sea zone";
    }
    if (!refusal.empty()) return Refuse(L"reconnaissance", refusal);
    Log(L"Player action: Air reconnaissance / %s over sea zone %s", air->GetName(), game.seaGraph.Node(seaNode).name);
    game.lastCombatResult.Clear();
    air->AirReconOfSeaZone(seaNode, game.lastCombatResult, draws);
    if (game.lastCombatResult.attackerKilled) air->Kill();
    return {};
}

int MarkAirTargets(cGame& game, cUnit& unit, int mode) {
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit);
    // Without an air unit or a map nothing is marked and the result is 0, the same as for a mode
    // not listed below.
    if (!air || !game.map) return 0;
    GameLockGuard lock(__FILE__, __LINE__);
    if (mode == kModeAirFight) return air->MarkAirFightTargets(true);
    if (mode == kModeRecon) return air->MarkReconTargets(true);
    if (mode == kModeAirBombardment) return air->MarkBombardmentTargets(true);
    if (mode == kModeNuclear) return air->MarkNuclearTargets(true);
    return 0;
}
