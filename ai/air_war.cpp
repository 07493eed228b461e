// The computer player's air war: rebasing away from threats and toward targets, the scenario air rule, air
// fights, and the level-ups of its air units.
#include "ai/country_ai.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/preferences.h"
#include "framework/sound_effects.h"
#include "game/country_units.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/air_units.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotAirThreatDistance = 30;  // row 4 value 5
// RebaseAirUnits adds 0, 1 or 2 to this slot, so the three values sit in a row from 1124 to 1126
// and the order of the air types must match them.
constexpr int kSlotLeastRebaseSupply = 1124;  // row 133, + air type - 20
constexpr int32_t kTargetHighlightBit = 2;

// The scenario rule's base for the western air units.
constexpr int kRuleColumn = 37;
constexpr int kRuleRow = 78;
// The rule moves units standing in columns 0 to 15 of the map; one in column 16 or beyond stays
// where it is.
constexpr int kRuleLastColumn = 15;
constexpr int kRuleCountry = 53;

// Whether the computer's combat results are shown at all (a delay of 0 shows none, and waits for none).
bool CombatResultsShown() {
    // The delay is found by its key, not by a fixed index, so the table may be reordered as long
    // as gDelays keeps the same order. A key that is not in the table counts as results not shown.
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string_view(DelaySettingsTable[i].iniKey) == "Delay/AICombatResult") return gDelays[i] != 0.0f;
    return false;
}

// The match is exact, including case and spaces, so a renamed scenario loses the rule.
bool IsRuleScenario(const std::wstring& name) {
    return name == L"EUROPE 1939" || name == L"EUROPE 1940" || name == L"EUROPE 1941";
}

}  // namespace

// Without a country the distance is 0, and then no unit counts as threatened.
int cCountryAI::AirThreatDistance() const { return country ? country->constants.Int(kSlotAirThreatDistance) : 0; }

// Fills the list with free friendly land hexes one or two steps from friendly cities in range,
// each with the two figures the pickers compare. It drops what the list held and takes no lock:
// RebaseAirUnits calls it with the lock held, since it reads hexes and units.
void cCountryAI::CollectRebaseHexes(const cJednostkaLotnicza& unit, std::vector<sRebaseCandidate>& candidates) const {
    candidates.clear();
    cGame& game = AiGame();
    const cMap* map = game.GetMap();
    if (!map) return;
    const int owner = unit.owner;
    const cCountry* ownerCountry = game.countries.ById(owner);
    auto friendly = [&](int controller) {
        // Controller 0 is kept away from the alliance test, so an uncontrolled hex does not pass
        // as an ally's.
        return controller == owner || (ownerCountry && controller != 0 && ownerCountry->IsAlliedWith(game.countries, controller));
    };
    // The null test comes first because a neighbour beyond the map's edge has no hex to look at.
    // An occupied hex is refused even when the unit on it is friendly.
    auto fits = [&](const sHex* hex) { return hex && !hex->IsWater() && !hex->unit && friendly(hex->controller); };
    const int rebaseRange = unit.RebaseRange();
    const int airRange = unit.AirRange();
    // RebaseAirUnits measures the unit's present hex with the same two functions and the same air
    // range, so a candidate's figures can be compared directly with those of staying put.
    auto add = [&](const sHex& hex) {
        candidates.push_back({hex.column, hex.row, NearestOwnUnitDistance(hex.column, hex.row),
                              CountOwnUnitsNear(hex.column, hex.row, airRange)});
    };
    for (const cCity* city : game.cities) {
        if (!city || city->type == CITY_RESOURCES || !map->IsInside(city->column, city->row)) continue;
        if (!friendly(map->GetHex(city->column, city->row).controller)) continue;
        // The margin of 2 covers the two rings searched around the city, so the hexes themselves
        // need no range test. With a range of 10 the farthest city accepted is 7 away, and its
        // outer ring is at most 9 away.
        if (HexDistance(unit.column, unit.row, city->column, city->row) >= rebaseRange - 2) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map->GetNeighbour(city->column, city->row, direction);
            // A neighbour that does not fit also closes the way to the hexes behind it, unless
            // another neighbour of the city leads there.
            if (!fits(next)) continue;
            add(*next);
            // The second ring overlaps the first and the rings of other neighbours, so one hex may
            // be listed several times. The pickers replace their choice only for a strictly better
            // candidate, so repeats cost time but change no result.
            for (int further = 0; further < kHexDirections; ++further) {
                const sHex* beyond = map->GetNeighbour(next->column, next->row, further);
                // The ring around a neighbour comes back to the city, which is never a base.
                if (fits(beyond) && beyond->city != city) add(*beyond);
            }
        }
    }
}

sRebaseCandidate cCountryAI::PickSafeBase(const std::vector<sRebaseCandidate>& candidates) const {
    const int safe = TruncToInt(1.3 * AirThreatDistance());
    sRebaseCandidate choice;
    for (const sRebaseCandidate& candidate : candidates) {
        if (candidate.enemyDistance < safe) continue;
        if (choice.col == -1 || candidate.enemyDistance < choice.enemyDistance ||
            (candidate.enemyDistance == choice.enemyDistance && candidate.enemyCount > choice.enemyCount))
            choice = candidate;
    }
    if (choice.col == -1) choice.row = -1;
    return choice;
}

// Takes the base with the greatest count among those strictly beyond the threat distance. With a
// threat distance of 5 a base at 5 is passed over and one at 6 is accepted. Equal counts keep the
// first found, so the order of the cities and directions decides.
sRebaseCandidate cCountryAI::PickBestBase(const std::vector<sRebaseCandidate>& candidates) const {
    const int threat = AirThreatDistance();
    sRebaseCandidate choice;
    for (const sRebaseCandidate& candidate : candidates) {
        if (candidate.enemyDistance <= threat || candidate.enemyCount <= 0) continue;
        if (choice.col == -1 || candidate.enemyCount > choice.enemyCount) choice = candidate;
    }
    return choice;
}

// Checks the move, shows it when the player may see it, then lands the unit. It takes the lock
// itself in short stretches and sleeps between them, so the callers release theirs first. False
// means the rebase was refused and nothing moved.
bool cCountryAI::MoveWithAnimation(cJednostkaLotnicza& unit, int column, int row) {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    const int countryId = country ? country->id : 0;
    int fromColumn = -1, fromRow = -1;
    bool shown = false;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const std::wstring refusal = RebaseRefusal(unit, column, row, countryId);
        if (!refusal.empty()) {
            Refused(L"rebase of " + unit.GetName() + L": " + refusal);
            return false;
        }
        // The start is copied while the lock is held, because the log line, the animation and the
        // landing all need it afterwards.
        fromColumn = unit.column;
        fromRow = unit.row;
        shown = unit.IsSpotted() && game.controller.showActions;
    }
    Log(L"[AI]: %s - rebasing %s from (%i, %i) to (%i, %i)", country ? country->name : std::wstring(), unit.GetName(),
        fromColumn, fromRow, column, row);
    auto land = [&] {
        GameLockGuard lock(__FILE__, __LINE__);
        sHex& from = map->GetHex(fromColumn, fromRow);
        // The start hex is emptied only if it still names this unit: in the shown move it was
        // emptied earlier. Emptying comes before the new hex is filled, so that a start and a goal
        // on the same hex would still leave the unit on it.
        if (from.unit == &unit) from.unit = nullptr;
        map->GetHex(column, row).unit = &unit;
        unit.column = column;
        unit.row = row;
        // A landed unit has no points left, which also keeps RebaseAirUnits from picking it again,
        // as that asks for full points.
        unit.SetActionPoints(0);
    };
    if (shown) {
        // The player sees the start hex emptied first and the unit on its new base after the next sleep.
        try {
            PlaySoundEffect(SFX_PLANE_FLYING);
            CentreOn(fromColumn, fromRow);
            Pause("Delay/AIMoveBefore");
            {
                GameLockGuard lock(__FILE__, __LINE__);
                sHex& from = map->GetHex(fromColumn, fromRow);
                // From here until the landing no hex holds the unit, while its own column and row
                // still give the start.
                if (from.unit == &unit) from.unit = nullptr;
            }
            Pause("Delay/AIMoveBetween");
            CentreOn(column, row);
            Pause("Delay/AIMoveBetween");
        } catch (...) {
            // A stop in a sleep: the unit still lands, so that it stands on a hex as the turn unwinds.
            land();
            throw;
        }
        land();
        // This sleep comes after the landing and outside the try block, so a stop here finds the
        // unit already on its new hex.
        Pause("Delay/AIMoveAfter");
    } else {
        land();
    }
    ++turnCounts.rebases;
    return true;
}

// Each rested and supplied unit either flees to a safe base or looks for a richer one. The choice
// is made under a single lock, and the flight follows once that lock is released.
void cCountryAI::RebaseAirUnits() {
    if (!country) return;
    const int threat = AirThreatDistance();
    std::vector<sRebaseCandidate> candidates;
    // A copy: the rebases change nothing of the list, but the list is the computer's own record.
    const std::vector<cJednostkaLotnicza*> units = ownAirUnits;
    for (cJednostkaLotnicza* unit : units) {
        int fromColumn = 0, fromRow = 0, airRange = 0;
        sRebaseCandidate choice;
        bool threatened = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const int points = unit->GetActionPoints();
            // Only a unit with all its starting points may rebase, so one that has already fought
            // or flown this turn is left alone.
            if (points != unit->GetStartingActionPoints() || points <= 0 || !unit->IsOnMap()) continue;
            // The clamp keeps the slot within the three supply values whatever type the unit
            // reports.
            const int type = std::clamp(unit->GetType() - kFighter, 0, 2);
            if (unit->GetSupply() < country->constants.Int(kSlotLeastRebaseSupply + type)) continue;
            fromColumn = unit->column;
            fromRow = unit->row;
            airRange = unit->AirRange();
            CollectRebaseHexes(*unit, candidates);
            // A unit exactly at the threat distance is not threatened, though PickBestBase would
            // not accept such a hex as a new base.
            threatened = NearestOwnUnitDistance(fromColumn, fromRow) < threat;
            if (threatened) {
                choice = PickSafeBase(candidates);
            } else {
                // The count at the present hex is the bar to beat: with 2 here a new base needs at
                // least 7, and with 0 here a single one is enough.
                const int here = CountOwnUnitsNear(fromColumn, fromRow, airRange);
                choice = PickBestBase(candidates);
                // Only a base clearly better, and off the unit's own column and row, is worth the flight.
                if (choice.col != -1 && (choice.col == fromColumn || choice.row == fromRow || choice.enemyCount <= 3 * here))
                    choice.col = -1;
            }
        }
        if (choice.col == -1) continue;
        MoveWithAnimation(*unit, choice.col, choice.row);
    }
}

// Sends at most one unit per call to the rule's hex: once a unit has landed there the hex is no
// longer free and the rest stay. If a flight is refused, the next unit in the list is tried.
void cCountryAI::ApplyScenarioAirRule() {
    cGame& game = AiGame();
    if (!country || country->id != kRuleCountry || !IsRuleScenario(game.info.scenarioName)) return;
    cMap* map = game.GetMap();
    // The rule's hex comes from one scenario's map: another map may not have it.
    if (!map || !map->IsInside(kRuleColumn, kRuleRow)) {
        Log(L"ERROR: the scenario air rule's hex (%i, %i) is off the map", kRuleColumn, kRuleRow);
        return;
    }
    const std::vector<cJednostkaLotnicza*> units = ownAirUnits;
    for (cJednostkaLotnicza* unit : units) {
        bool go = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // The hex is looked at anew for each unit, since the previous round may have filled
            // it.
            go = unit->IsOnMap() && unit->column <= kRuleLastColumn && !map->GetHex(kRuleColumn, kRuleRow).unit;
        }
        if (go) MoveWithAnimation(*unit, kRuleColumn, kRuleRow);
    }
}

// Fighters are attacked before both kinds of bomber. The lists are rebuilt after a pass that
// changed something, because the next pass reads ownAirUnits and must not meet a deleted unit
// there.
void cCountryAI::AirFights() {
    for (int type : {kFighter, kStrategicBomber, kTacticalBomber})
        if (AirFightsAgainst(type)) BuildUnitLists();
}

// Gives each own fighter at most one attack on a target of the given type. A bomber's side may
// first send an interceptor, and the attack goes on only if that does not stop it. Returns whether
// the caller has to rebuild its lists.
bool cCountryAI::AirFightsAgainst(int targetType) {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return false;
    cCombatDraws ownDraws;
    // The draws supplied from outside are used when there are any; otherwise one local source
    // serves all the fights of this pass.
    cCombatDraws& draws = airDraws ? *airDraws : ownDraws;
    bool changed = false;
    sCombatResult result;
    std::vector<cJednostkaLotnicza*> fighters;
    for (cJednostkaLotnicza* unit : ownAirUnits)
        if (unit->GetType() == kFighter) fighters.push_back(unit);
    // A fighter or a target shot down is deleted: each step looks its units up again by ID.
    auto alive = [&](int id) -> cJednostkaLotnicza* {
        for (cJednostkaLotnicza* unit : game.units.airUnits)
            if (unit->id == id) return unit;
        return nullptr;
    };
    std::vector<int> ids;
    // The IDs are collected before the first fight, while every pointer in the list is still good.
    for (const cJednostkaLotnicza* fighter : fighters) ids.push_back(fighter->id);
    for (int fighterId : ids) {
        cJednostkaLotnicza* fighter = nullptr;
        cJednostkaLotnicza* target = nullptr;
        int targetId = 0, column = 0, row = 0;
        bool seen = false, shown = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            fighter = alive(fighterId);
            // A fighter lost in an earlier round is no longer found and is skipped. One with a
            // strength of 1 or less is held back.
            if (!fighter || fighter->GetActionPoints() <= 0 || fighter->GetStrength() <= 1) continue;
            target = fighter->FindAirFightTarget(targetType);
            if (!target) continue;
            const std::wstring refusal = AirFightRefusal(*fighter, target, country->id, false);
            if (!refusal.empty()) {
                Refused(L"air fight of " + fighter->GetName() + L": " + refusal);
                continue;
            }
            // The ID and the hex are copied because the lock is released for the sleeps and the
            // fight may delete the target; the highlight still needs its place afterwards.
            targetId = target->id;
            column = target->column;
            row = target->row;
            seen = fighter->IsSpotted() || target->IsSpotted();
            const cCountry* targetOwner = target->GetOwnerCountry();
            // A player's own fighter attacked is shown to him, not to another player at this machine.
            shown = (seen && game.controller.showActions) ||
                    (targetOwner && game.BoxReaderOf(*targetOwner) == cGame::eBoxReader::kHere);
        }
        sHex& hex = map->GetHex(column, row);
        if (shown) {
            CentreOn(column, row);
            Pause("Delay/AICombatBefore");
            {
                GameLockGuard lock(__FILE__, __LINE__);
                hex.SetHighlight(*map, kTargetHighlightBit, -1);
            }
            Pause("Delay/AICombatBefore");
        }
        // One result serves all rounds, so it is cleared here; otherwise a kill from the previous
        // fighter's round would be read as one of this round.
        result.Clear();
        bool stopped = false;
        // Only bombers are covered by an interceptor; an attack on a fighter goes straight to the
        // fight.
        if (targetType != kFighter) {
            bool fought = false;
            {
                GameLockGuard lock(__FILE__, __LINE__);
                // The target is looked up again, as the lock was free during the sleeps.
                const cCountry* targetOwner = game.countries.ById(alive(targetId) ? alive(targetId)->owner : 0);
                cUnit* interceptor = targetOwner ? FindInterceptor(*targetOwner, game, column, row) : nullptr;
                if (interceptor) {
                    fought = true;
                    ++turnCounts.interceptions;
                    stopped = fighter->Intercept(*interceptor, result, draws);
                    if (result.attackerKilled) {
                        fighter->Kill();
                        // The null pointer marks the attacker as gone, so the fight with the
                        // target below is skipped.
                        fighter = nullptr;
                    }
                }
            }
            if (stopped) changed = true;
            if (fought && seen && game.controller.showActions && CombatResultsShown()) {
                Pause("Delay/AICombatAfter");
                ShowCombatResult(result);
            }
        }
        if (!stopped && fighter) {
            {
                GameLockGuard lock(__FILE__, __LINE__);
                // Both sides are looked up afresh under this lock, and if either is gone the fight
                // does not take place.
                target = alive(targetId);
                fighter = alive(fighterId);
                if (target && fighter) {
                    target->AirFight(result, *fighter, draws);  // a target shot down is gone after this
                    ++turnCounts.airfights;
                    // The attacker shot down is its owner's to remove.
                    if (result.attackerKilled) fighter->Kill();
                }
            }
            if (result.attackerKilled || result.defenderKilled) changed = true;
            // A fight the player cannot see names units the fog hides: no dialog and no wait.
            if (shown && CombatResultsShown()) {
                Pause("Delay/AICombatAfter");
                ShowCombatResult(result);
            }
        }
        if (seen) {
            GameLockGuard lock(__FILE__, __LINE__);
            hex.ClearHighlight(*map, kTargetHighlightBit, true);
        }
    }
    return changed;
}

// Pays for the level and raises it in two separate locked steps, so that the sleep between them
// does not hold the lock. A refusal returns before anything is paid.
void cCountryAI::AiLevelUpAir(cJednostkaLotnicza& unit) {
    cGame& game = AiGame();
    bool centre = false;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const std::wstring refusal = LevelUpRefusal(unit, country ? country->id : 0);
        if (!refusal.empty()) {
            Refused(L"level-up of " + unit.GetName() + L": " + refusal);
            return;
        }
        // The cost is read while the unit still has its old level. A unit whose owner is not found
        // is not charged.
        if (cCountry* owner = unit.GetOwnerCountry()) owner->ChangeProductionPoints(-static_cast<double>(unit.LevelUpCost()));
        Log(L"[AI]: %s - upgrading %s (level up)", country ? country->name : std::wstring(), unit.GetName());
        // Whether to show it is decided once, so the sleeps before and after the level-up occur
        // together or not at all.
        centre = unit.IsSpotted() && game.controller.showActions;
    }
    // An unseen unit's level-up is not shown, so nothing waits for it.
    if (centre) {
        CentreOn(unit.column, unit.row);
        Pause("Delay/AIReplacementBefore");
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        ++unit.level;
        // The level-up uses up the unit's remaining points for the turn.
        unit.SetActionPoints(0);
    }
    if (centre) Pause("Delay/AIReplacementAfter");
}
