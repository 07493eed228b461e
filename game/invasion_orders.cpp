// The landing of a unit on a beach from a landing ship.
#include "game/invasion_orders.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/preferences.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotLandingLoss = 808;           // + die 1-6: strength per cent lost on an empty beach
constexpr int kSlotInvasionEffectiveness = 1177;  // the defender's owner: share of effectiveness an invader loses
constexpr int kSlotInvasionHold = 1178;           // the defender's owner: the defender holds above this x its strength

// The unit comes ashore: full supply, no ship, on the hex, which its owner now controls.
void GoAshore(cGame& game, cJednostkaLadowa& unit, sHex& hex) {
    unit.SetSupply(unit.OwnerConstants().Int(kSlotMaximumSupply));
    unit.RecomputeEffectiveness();
    unit.SetTransporter(nullptr);
    hex.unit = &unit;
    unit.column = hex.column;
    unit.row = hex.row;
    hex.SetController(*game.map, unit.owner);
    unit.RefillActionPoints();
}

}  // namespace

std::wstring LandingRefusal(cGame& game, cJednostkaMorska& ship, int column, int row, int countryId) {
    if (!game.map) return L"no game";
    if (ship.owner != countryId) return Format(L"%s belongs to another country", ship.GetName());
    if (ship.GetType() != kAmphibiousShip || !ship.carriedUnit) return Format(L"%s carries no troops to land", ship.GetName());
    if (!ship.fleet || !game.seaGraph.IsValidId(ship.fleet->node) || game.seaGraph.Node(ship.fleet->node).IsPort())
        return Format(L"%s lies in no sea zone", ship.GetName());
    if (!game.map->IsInside(column, row)) return Format(L"(%i,%i) lies off the map", column, row);
    const sHex& hex = game.map->GetHex(column, row);
    if (hex.IsWater() || !hex.beach || hex.seaNode != ship.fleet->node)
        return Format(L"(%i,%i) is no beach of the sea zone", column, row);
    if (!game.relations.IsAtWar(countryId, hex.controller) && !game.relations.IsAtWar(countryId, hex.owner))
        return Format(L"(%i,%i) belongs to no enemy", column, row);
    // A friendly unit on the beach: the landing would have to fight its own side.
    if (hex.unit && !game.relations.IsAtWar(countryId, hex.unit->owner))
        return L"Critical Error: Cannot assault with a friendly unit during the amphibious invasion!";
    return {};
}

std::wstring AmphibiousLanding(cGame& game, cJednostkaMorska& ship, int column, int row, bool computer,
                               cCombatDraws& draws, sCombatResult& result, sLanding& out) {
    std::wstring refusal = LandingRefusal(game, ship, column, row, ship.owner);
    if (!refusal.empty()) {
        Log(L"ERROR: the landing of %s on (%i,%i) was refused: %s", ship.GetName(), column, row, refusal);
        return refusal;
    }
    out = sLanding{};
    out.seaNode = ship.fleet->node;
    cJednostkaLadowa& unit = *ship.carriedUnit;
    out.unitName = unit.GetName();
    sHex& hex = game.map->GetHex(column, row);
    result.Clear();

    // Off the ship and into the land units; the ship leaves the game.
    std::erase(game.units.landUnitsOnAmphibious, &unit);
    std::erase(game.units.landUnitsOnTransports, &unit);
    game.units.landUnits.push_back(&unit);
    unit.column = unit.row = -1;
    KillNavalUnit(ship, false);
    unit.SetTransporter(nullptr);
    unit.spottedLevel = 6;

    if (cJednostka* defender = dynamic_cast<cJednostka*>(hex.unit.get())) {
        out.fought = true;
        if (!computer || defender->IsSpotted()) PlaySoundEffect(SFX_INVASION);
        const cScenarioConstants& defence = defender->OwnerConstants();
        unit.effectiveness = TruncToInt(100.0 - defence.Number(kSlotInvasionEffectiveness) * 100.0);
        const double hold = defence.Number(kSlotInvasionHold);
        cAssaultPlan plan;
        plan.defender = defender;
        plan.column = column;
        plan.row = row;
        plan.SetAttacker(0, &unit);
        plan.Resolve(result, draws);
        if (result.attackerKilled) return {};  // the unit died on the beach
        if (result.defenderKilled || result.defenderSurrendered || result.defenderRetreated || hex.unit != defender) {
            // The beach is clear: a defender that fell, gave up or fell back is not asked for its strength.
            unit.effectiveness = 100;
        } else if (hold * defender->EffectiveStrength() <= unit.EffectiveStrength()) {
            defender->Kill();
            result.defenderKilled = true;
        } else {
            unit.Kill();
            result.attackerKilled = true;
            return {};
        }
        if (hex.unit) {
            // Nobody stands on another unit: troops that find the beach still held are lost.
            Log(L"ERROR: %s found (%i,%i) held after the assault", out.unitName, column, row);
            unit.Kill();
            result.attackerKilled = true;
            return {};
        }
    } else {
        const int die = draws.Range(1, 6);
        const int loss = game.CountryById(unit.owner) ? unit.OwnerConstants().Int(kSlotLandingLoss + die) : 0;
        const int before = unit.GetStrengthPercent();
        bool dies = false;
        if (computer) {
            // The computer's troops keep their strength; only a loss that would destroy them counts.
            dies = unit.StrengthFactor() * static_cast<float>(std::max(0, before - loss)) / 100.0f < 0.1f;
        } else if (!hex.IsOwnedAndControlledByFriend(unit.owner)) {
            unit.SetStrengthPercent(std::max(0, before - loss));
            dies = unit.CurrentStrength() < 0.1f;
        }
        out.strengthLost = before - std::max(0, unit.GetStrengthPercent());
        const sWezelGrafuMorz& zone = game.seaGraph.Node(out.seaNode);
        out.title = Format(gStringBase.LookupText("invasion_no_enemy_title"), zone.name);
        out.text = Format(gStringBase.LookupText(dies ? "invasion_no_enemy_fail_unit_losses_strength"
                                                      : "invasion_no_enemy_success_unit_losses_strength"),
                          out.unitName, out.strengthLost);
        if (dies) {
            unit.Kill();
            return {};
        }
    }
    out.succeeded = true;
    GoAshore(game, unit, hex);
    if (!computer) unit.SpotNearbyUnits(true);
    return {};
}

void PlayerAmphibiousInvasion(cGame& game, cJednostkaMorska& ship, int column, int row) {
    Log(Format(L"Player action: Amphibious invasion / %s on (%i, %i)", ship.GetName(), column, row));
    cCombatDraws draws;
    sLanding landing;
    std::wstring refusal;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        refusal = AmphibiousLanding(game, ship, column, row, false, draws, game.lastCombatResult, landing);
        // The ship is gone: its zone is seen again through the node it lay in.
        if (refusal.empty() && game.seaGraph.IsValidId(landing.seaNode))
            CalculateNavalVisibilityFor(game.seaGraph.Node(landing.seaNode), game.CurrentCountryId(), false);
    }
    if (!refusal.empty()) return;
    game.ClearSelection();
    if (landing.fought)
        game.ShowCombatResult(false);
    else
        game.Host().ShowMessageBox(landing.title, landing.text, cGameHost::eMessageIcon::kInformation);
}
