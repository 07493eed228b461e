// The computer player's record: its unit lists, the queries over them and the host calls of its steps.
#include "ai/country_ai.h"

#include <algorithm>
#include <limits>

#include "countries/country.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/air_strikes.h"
#include "game/game.h"
#include "game/move_order.h"
#include "game/unit_move.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// A wait with the lock held could never end: the main thread needs the lock to draw the frames that end
// it. That is a programming error, never a data error, so it stops the process in every build.
void RequireLockFree(const char* call) {
    if (GameLockHeldByThisThread() == 0) return;
    AbortProgram(Format(L"ASSERTION FAILED: %S waits with the game lock held", std::string(call)));
}

int DelayMilliseconds(std::string_view key) {
    for (size_t i = 0; i < kDelayCount; ++i)
        if (key == DelaySettingsTable[i].iniKey) return TruncToInt(gDelays[i]);
    Log(L"ERROR: no delay preference is called %S", std::string(key));
    return 0;
}

}  // namespace

cGame& AiGame() {
    cGame* game = CurrentGame();
    if (!game) FatalExit(gStringBase.LookupText("error:_computer_player_without_a_game"), 1);
    return *game;
}

bool IsAtAnyWar(const cGame& game, int countryId) {
    const cRelationsMatrix& relations = game.relations;
    if (countryId < 1 || countryId > relations.Count()) return false;
    for (int other = 1; other <= relations.Count(); ++other)
        if (relations.IsAtWar(countryId, other)) return true;
    return false;
}

int ClassifyOwner(const cGame& game, int countryId, int owner) {
    if (owner == countryId) return 0;
    const cCountry* country = game.countries.ById(countryId);
    // A unit of no country (a bad file) is nobody's friend or enemy.
    if (!country || !game.countries.ById(owner)) return 3;
    if (country->IsAlliedWith(game.countries, owner)) return 1;
    if (game.relations.IsAtWar(countryId, owner)) return 2;
    return 3;
}

void cCountryAI::Clear() {
    ForgetUnits();
    fronts.clear();
    defenceLineHexes.clear();
    garrisonArrivals_.clear();
    hexesAtTurnStart_.clear();
}

void cCountryAI::ForgetUnit(const cUnit& unit) {
    auto forget = [&unit](auto& list) {
        std::erase_if(list, [&unit](const auto* listed) { return static_cast<const cUnit*>(listed) == &unit; });
    };
    for (auto* list : LandLists()) forget(*list);
    for (auto* list : AirLists()) forget(*list);
    forget(ownNavalUnits);
    forget(spentAttackers_);
    // A unit made later at the same address must not find the options of the dead one.
    attackerOptions_.erase(&unit);
}

std::array<std::vector<cJednostkaLadowa*>*, 4> cCountryAI::LandLists() {
    return {&ownLandUnits, &alliedLandUnits, &enemyLandUnits, &otherLandUnits};
}

std::array<std::vector<cJednostkaLotnicza*>*, 4> cCountryAI::AirLists() {
    return {&ownAirUnits, &alliedAirUnits, &enemyAirUnits, &otherAirUnits};
}

void cCountryAI::ClearUnitLists() {
    for (auto* list : LandLists()) list->clear();
    for (auto* list : AirLists()) list->clear();
    ownNavalUnits.clear();
}

void cCountryAI::ForgetUnits() {
    ClearUnitLists();
    moveOptions.clear();
    attackPlans.clear();
    attackerOptions_.clear();
    spentAttackers_.clear();
    ForgetRanges();
}

void cCountryAI::ForgetRanges() {
    rangesRemembered_ = false;
    gathered_.clear();
    rangeCache_.Clear();
}

void cCountryAI::BuildUnitLists() {
    cGame& game = AiGame();
    const int id = country ? country->id : 0;
    Log(L"[AI %s] Wyznaczam listy jednostek", country ? country->name : std::wstring());
    ClearUnitLists();
    const auto land = LandLists();
    const auto air = AirLists();
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (!unit->transporter) land[static_cast<size_t>(ClassifyOwner(game, id, unit->owner))]->push_back(unit);
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        air[static_cast<size_t>(ClassifyOwner(game, id, unit->owner))]->push_back(unit);
    for (cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->owner == id) ownNavalUnits.push_back(ship);
    std::stable_sort(ownLandUnits.begin(), ownLandUnits.end(), [](const cJednostkaLadowa* a, const cJednostkaLadowa* b) {
        return a->EffectiveStrength() > b->EffectiveStrength();
    });
}

int cCountryAI::NearestOwnUnitDistance(int column, int row) const {
    int best = std::numeric_limits<int>::max();
    for (const cJednostkaLadowa* unit : enemyLandUnits)
        best = std::min(best, HexDistance(column, row, unit->column, unit->row));
    return best;
}

int cCountryAI::CountOwnUnitsNear(int column, int row, int range) const {
    const cMap* map = CurrentGame() ? CurrentGame()->GetMap() : nullptr;
    int count = 0;
    for (const cJednostkaLadowa* unit : enemyLandUnits) {
        if (HexDistance(column, row, unit->column, unit->row) > range) continue;
        if (map && map->IsInside(unit->column, unit->row) && map->GetHex(unit->column, unit->row).fortLevel >= 5) continue;
        ++count;
    }
    return count;
}

void cCountryAI::CentreOn(int column, int row) {
    RequireLockFree("CentreOn");
    AiGame().Host().CenterAtHex(column, row);
}

void cCountryAI::Pause(std::string_view delayKey) {
    RequireLockFree("Pause");
    const int milliseconds = DelayMilliseconds(delayKey);
    if (milliseconds <= 0) return;
    for (size_t i = 0; i < kDelayCount; ++i)
        if (delayKey == DelaySettingsTable[i].iniKey) AiGame().Host().SleepDelay(DelaySettingsTable[i].iniKey, milliseconds);
}

bool cCountryAI::MoveUnit(cJednostka& unit, int column, int row) {
    RequireLockFree("MoveUnit");
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map) return false;
    sUnitMove& move = game.controller.unitMove;
    {
        // The unit leaves its hex: the map draws the change.
        GameLockGuard lock(__FILE__, __LINE__);
        const bool known = std::any_of(unit.reachableHexes.begin(), unit.reachableHexes.end(),
                                       [&](const sReachableHex& hex) { return hex.column == column && hex.row == row; });
        if (!known) unit.ComputeMoveRange(true);
        const eMoveRefusal refusal = StartMove(game, unit, column, row);
        if (refusal != eMoveRefusal::kNone) {
            Refused(Format(L"walk of %s from (%i,%i) to (%i,%i): %S", unit.GetName(), unit.column, unit.row, column, row,
                           std::string(MoveRefusalText(refusal))));
            return false;
        }
    }
    const int fromColumn = unit.column, fromRow = unit.row;
    try {
        game.Host().PlayComputerMove(move);
    } catch (...) {
        // Whatever ends the wait, the unit stands on a hex before the turn unwinds.
        GameLockGuard lock(__FILE__, __LINE__);
        while (move.Step(game, &game.controller.moveUndo.hexChanges)) {
        }
        throw;
    }
    if (move.Running()) {
        GameLockGuard lock(__FILE__, __LINE__);
        while (move.Step(game, &game.controller.moveUndo.hexChanges)) {
        }
    }
    // A walk that stops short has moved; one that ends where it began did nothing the order asked.
    if (unit.column == fromColumn && unit.row == fromRow)
        Refused(Format(L"walk of %s from (%i,%i) to (%i,%i) ended where it began", unit.GetName(), fromColumn, fromRow,
                       column, row));
    return unit.column == column && unit.row == row;
}

void cCountryAI::ShowCombatResult(const sCombatResult& result) {
    RequireLockFree("ShowCombatResult");
    const int milliseconds = DelayMilliseconds("Delay/AICombatResult");
    // 0 shows no dialog; below 0 the dialog waits for a click.
    if (milliseconds == 0) return;
    // The box is read by the viewing player: it names the units as his map showed them before the fight.
    cGame& game = AiGame();
    game.Host().ShowCombatResult(result.AsSeenBy(game.ViewingCountryId()), milliseconds);
}

bool cCountryAI::HasThreatenedFront() const {
    for (const sFront& front : fronts)
        if (front.state == 1 || front.state == 2) return true;
    return false;
}

void cCountryAI::Refused(const std::wstring& what) {
    Log(L"ERROR: the computer's order was refused: %s", what);
    ++turnCounts.refused;
}

cFleet* cAiFireSupport::PickShoreBombardmentFleet(cGame& game, int countryId, const sHex& hex) {
    GameLockGuard lock(__FILE__, __LINE__);
    cFleet* fleet = game.PickShoreBombardmentFleet(countryId, hex.seaNode);
    // Every fleet of the node has the same reach and sees the same targets: the chosen one answers for all.
    if (!fleet || !ShoreBombardRefusal(game, *fleet, hex, countryId, true).empty()) return nullptr;
    return fleet;
}

std::wstring cAiFireSupport::ShoreBombard(cFleet& fleet, sHex& hex, sCombatResult& result, bool& hit) {
    // The computer's fleet fires with every gun it has; the player's with the ships picked in the dialog.
    GameLockGuard lock(__FILE__, __LINE__);
    return OrderShoreBombard(AiGame(), fleet, hex, fleet.owner, true, result, hit);
}

cAiFireSupport& cCountryAI::FireSupport() {
    static cAiFireSupport gameSupport;
    return fireSupport ? *fireSupport : gameSupport;
}
