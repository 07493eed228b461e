// The computer player's land attacks: where its units can go, the obvious captures, one plan per enemy unit
// in reach, the order of the plans, the risk test and the two drivers that carry the best ones out.
#include "ai/country_ai.h"

#include <algorithm>
#include <array>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// These are slot numbers in a country's table of constants, not the values themselves. A slot is
// read through Number() where the value may be a fraction and through Int() for a whole number.
constexpr int kSlotRiverFactor = 250;      // the target owner's
// The aircraft level is added to the slot number: level 1 reads slot 1151 and level 5 reads slot
// 1155. Level 0 would read the base slot itself, so AirStrikeRange turns away levels outside 1 to
// 5 first.
constexpr int kSlotStrikeRangeFactor = 1150;  // + aircraft level 1-5, a fraction
constexpr int kSlotBaseAirRange = 376;
constexpr int kSlotMaxFighterStrength = 92;
constexpr int kSlotGoodStrikeRatio = 1144;  // a fraction

bool StandsOnCity(const cMap& map, const cUnit& unit) {
    return map.IsInside(unit.column, unit.row) && map.GetHex(unit.column, unit.row).city != nullptr;
}

bool TargetOnCity(const cJednostka* target) {
    const cGame* game = CurrentGame();
    const cMap* map = game ? game->map.get() : nullptr;
    return target && map && StandsOnCity(*map, *target);
}

// Best first by level + strength, the list's order among equals.
void SortBest(std::vector<cJednostkaLotnicza*>& units) {
    std::stable_sort(units.begin(), units.end(), [](const cJednostkaLotnicza* a, const cJednostkaLotnicza* b) {
        return a->level + a->GetStrength() > b->level + b->GetStrength();
    });
}

// The index of the strongest option against the target (a river on the side of attack weakens it), the
// cheaper of equals, the first of those; -1 for none. `strength` takes the winner's.
int ChooseAttacker(const cJednostka& target, const std::vector<sMoveOption>& options, float& strength) {
    const cMap* map = CurrentGame() ? CurrentGame()->map.get() : nullptr;
    // An index rather than a pointer, since the callers index the same list with it. The first
    // option is taken whatever its strength, so a list that isn't empty yields an index of 0 or
    // more. PlanMultipleSideAttacks relies on that; callers test `strength` separately to reject a
    // worthless attacker.
    int best = -1;
    strength = 0.0f;
    for (size_t i = 0; i < options.size(); ++i) {
        const sMoveOption& option = options[i];
        float value = option.unit->EffectiveStrength();
        // The side is counted from the target towards the attacker, because the river is looked up
        // on the target's hex. With a factor of 0.5, a unit of strength 10 across the river counts
        // as 5 and loses to a 6 on a dry side.
        const eHexDirection side = cMap::DirectionBetween(target.column, target.row, option.col, option.row);
        if (map && side >= 0 && map->IsInside(target.column, target.row) &&
            map->GetHex(target.column, target.row).HasRiverOnSide(side))
            value *= static_cast<float>(target.OwnerConstants().Number(kSlotRiverFactor));
        // Equal strength falls to the lower cost: 6.0 at cost 3 gives way to a later 6.0 at cost
        // 1. With the cost equal too, the earlier option stays, so the order in which options were
        // collected affects the plan.
        if (best < 0 || value > strength ||
            (value == strength && option.cost < options[static_cast<size_t>(best)].cost)) {
            best = static_cast<int>(i);
            strength = value;
        }
    }
    return best;
}

sPlanEntry EntryOf(const sMoveOption& option) { return {option.unit, option.col, option.row, option.aux, option.cost}; }

}  // namespace

// --- sAttackPlan ---

void sAttackPlan::Reset() {
    // Empty sides get a null unit and the cost 9999. Cost, hasAttacker and countryId are left
    // alone here, so StartPlan sets them itself right after the call.
    target = nullptr;
    column = 0;
    for (int side = 0; side < 6; ++side) withdrawals[side] = approaches[side] = {nullptr, 0, 0, 0, 9999};
}

// Sides without a unit count as 9999 and the result is capped at 666. Approaches costing 4 and 2
// give 2; a plan with no approach gives 666.
int sAttackPlan::CheapestApproach() const {
    int cheapest = 9999;
    for (const sPlanEntry& entry : approaches) cheapest = std::min(cheapest, entry.unit ? entry.cost : 9999);
    return std::min(cheapest, 666);
}

// The range is the level's factor times the base range with the fraction cut off: 1.5 times 5 is
// 7.5, which gives 7. Without a country, or with an aircraft level outside 1 to 5, it is 0, and
// then the distance tests pass just for a unit on the target's own hex.
int cCountryAI::AirStrikeRange() const {
    if (!country) return 0;
    const int level = country->techLevel[kTechAircraft];
    if (level < 1 || level > 5) return 0;
    return TruncToInt(country->constants.Number(kSlotStrikeRangeFactor + level) *
                      country->constants.Number(kSlotBaseAirRange));
}

// The old list is cleared before the target is checked, so a missing target or one that isn't a
// land unit leaves no bombers behind. A bomber needs action points, because CountGoodAirStrikes
// counts those points as strikes.
void sAttackPlan::CollectAirSupport(const cCountryAI& ai) {
    airSupport.clear();
    if (!target || target->GetCategory() != kCategoryLand) return;
    const int range = ai.AirStrikeRange();
    for (cJednostkaLotnicza* unit : ai.ownAirUnits)
        if (unit->GetType() == kTacticalBomber && unit->GetActionPoints() > 0 && unit->GetStrength() > 2 &&
            unit->IsOnMap() && HexDistance(unit->column, unit->row, target->column, target->row) <= range)
            airSupport.push_back(unit);
    SortBest(airSupport);
}

// The distance limit is the planning country's own strike range, the same one CollectAirSupport
// uses, not a range of the fighter's owner. Strength must exceed half the owner's maximum in whole
// numbers: a maximum of 9 halves to 4, so a fighter of 5 is taken and one of 4 is not.
void sAttackPlan::CollectInterceptors(const cCountryAI& ai) {
    interceptors.clear();
    if (!target || target->GetCategory() != kCategoryLand) return;
    const int range = ai.AirStrikeRange();
    for (cJednostkaLotnicza* unit : ai.enemyAirUnits)
        if (unit->GetType() == kFighter && unit->GetStrength() > unit->OwnerConstants().Int(kSlotMaxFighterStrength) / 2 &&
            unit->IsOnMap() && HexDistance(unit->column, unit->row, target->column, target->row) <= range)
            interceptors.push_back(unit);
    // The order matters to CountGoodAirStrikes, which takes the front of this list as the
    // strongest opponent.
    SortBest(interceptors);
}

// Needs both air lists filled and sorted first. The result is a sum of action points, not a number
// of bombers: with no interceptors, two bombers with 2 and 1 points give 3.
void sAttackPlan::CountGoodAirStrikes() {
    goodAirStrikes = 0;
    if (interceptors.empty()) {
        for (const cJednostkaLotnicza* unit : airSupport) goodAirStrikes += unit->GetActionPoints();
        return;
    }
    const cJednostkaLotnicza* interceptor = interceptors.front();
    // Each bomber is measured against the strongest interceptor alone. If that one has level 2 and
    // strength 8, it counts 10; a bomber of level 2 and strength 6 counts 8, a ratio of 0.8. With
    // a needed ratio of 0.75 its points are added, with 0.9 they are not.
    const float against = static_cast<float>(interceptor->level + interceptor->GetStrength());
    for (const cJednostkaLotnicza* unit : airSupport) {
        const float own = static_cast<float>(unit->level + unit->GetStrength());
        const float needed = static_cast<float>(unit->OwnerConstants().Number(kSlotGoodStrikeRatio));
        // The interceptors are above half their maximum, so `against` is positive with any sane data.
        if (against <= 0.0f || own / against >= needed) goodAirStrikes += unit->GetActionPoints();
    }
}

// A plan is exposed when no unit of the planner or its allies is found near the target and even
// the cheapest approach is long. The attackers count as cover too if they already stand within
// reach. Missing data gives false, so the driver does not drop the plan on that ground.
bool sAttackPlan::IsExposed() const {
    const cGame& game = AiGame();
    const cMap* map = game.map.get();
    const cCountry* planner = game.countries.ById(countryId);
    if (!map || !target || !planner || !map->IsInside(target->column, target->row)) return false;
    const int reach = planner->aiData.maxCoveringUnitDistance;
    // Breadth first over the hexes within reach of the target.
    std::vector<sHexCoord> queue{{target->column, target->row}};
    std::vector<sHexCoord> seen = queue;
    // The loop runs by index because the queue grows inside it. Hexes beyond `reach` are not
    // queued and `seen` keeps a hex from being queued twice, so the search ends.
    for (size_t head = 0; head < queue.size(); ++head) {
        // A copy, not a reference: the push_back further down may reallocate the queue while `at`
        // is still in use.
        const sHexCoord at = queue[head];
        const cUnit* unit = map->GetHex(at.column, at.row).unit;
        if (unit && (unit->owner == countryId || (game.countries.ById(unit->owner) &&
                                                   planner->IsAlliedWith(game.countries, unit->owner))))
            return false;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map->GetNeighbour(at.column, at.row, direction);
            if (!next) continue;
            const sHexCoord c{next->column, next->row};
            if (HexDistance(c.column, c.row, target->column, target->row) > reach) continue;
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            queue.push_back(c);
        }
    }
    // Reached when no covering unit was found. Since CheapestApproach returns at most 666, a
    // maxSafeMoveCost above that makes this test false for every plan.
    return CheapestApproach() >= planner->aiData.maxSafeMoveCost;
}

void sAttackPlan::PrintSummary() const {
    Log(L"Cel=%s Kolumna=%i:1 Miasto=%s Koszt=%i", target ? target->GetName() : std::wstring(), column,
        TargetOnCity(target) ? L"TAK" : L"NIE", cost);
}

// Sorts from worst to best, and RunAttackDriver reads the list from its end. A higher column wins,
// then a target on a city, then the lower cost. With both at column 5, a city target costing 3
// comes after a field target costing 1 and so is tried first. Plans equal in all three are tried
// in reverse order of planning, as the sort is stable.
bool AttackPlanOrder(const sAttackPlan& a, const sAttackPlan& b) {
    if (a.column != b.column) return a.column < b.column;
    const bool aCity = TargetOnCity(a.target);
    const bool bCity = TargetOnCity(b.target);
    if (aCity != bCity) return !aCity;
    return a.cost > b.cost;
}

// --- cCountryAI ---

void cCountryAI::PrintAttackPlan(const sAttackPlan& plan) const {
    Log(L"[AI %s] == Wydruk planu ataku ==", country ? country->name : std::wstring());
    if (plan.target)
        Log(L"Cel: %s (%i,%i). KOSZT=%i, KOL=%i:1", plan.target->GetName(), plan.target->column, plan.target->row,
            plan.cost, plan.column);
    Log(L"Ruchy:");
    for (int side = 0; side < 6; ++side)
        if (const sPlanEntry& e = plan.withdrawals[side]; e.unit)
            Log(L"Odejscie %s -> (%i,%i), kier %i, koszt %i", e.unit->GetName(), e.col, e.row, side, e.cost);
    for (int side = 0; side < 6; ++side)
        if (const sPlanEntry& e = plan.approaches[side]; e.unit)
            Log(L"Podejscie %s -> (%i,%i), kier %i, koszt %i", e.unit->GetName(), e.col, e.row, side, e.cost);
    auto air = [](const cJednostkaLotnicza* u) {
        Log(L"%s: sila=%i, level=%i, PA=%i", u->GetName(), u->GetStrength(), u->level, u->GetActionPoints());
    };
    Log(L"W\u0142asne jednostki zdolne do wspomagaj\u0105cego air-strike'u:");
    for (const cJednostkaLotnicza* u : plan.airSupport) air(u);
    Log(L"Wrogie jednostki zdolne do intercepcji air-strike'u:");
    for (const cJednostkaLotnicza* u : plan.interceptors) air(u);
    Log(L"Ilosc dobrych nalotow = %i", plan.goodAirStrikes);
    Log(L"[AI] == Koniec wydruku planu ataku ==");
}

// The reference points either into the range cache or at the unit's own reachableHexes. In the
// second case the next ComputeMoveRange on that unit rewrites the list, so use the result at once
// and don't store it.
const std::vector<sReachableHex>& cCountryAI::QuietRange(cJednostkaLadowa& unit) {
    if (rangesRemembered_) return rangeCache_.Range(unit);
    unit.ComputeMoveRange(true);
    return unit.reachableHexes;
}

// Units on a city are left out, so the options built here do not pull a garrison off its city.
// Units in spentAttackers_ are left out as well, which stops the driver from using them again in
// the same call.
void cCountryAI::CollectMoveOptions(bool excludeAttacked) {
    moveOptions.clear();
    const cMap* map = AiGame().map.get();
    if (!map) return;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (!unit->IsOnMap() || StandsOnCity(*map, *unit)) continue;
        if (excludeAttacked && unit->attacked) continue;
        if (std::find(spentAttackers_.begin(), spentAttackers_.end(), unit) != spentAttackers_.end()) continue;
        for (const sReachableHex& hex : QuietRange(*unit))
            moveOptions.push_back({unit, hex.column, hex.row, hex.backDirection, hex.cost});
        // The unit's own hex joins as an option of cost 0, so that a unit already next to an enemy
        // can attack without moving. It comes after the range, an order ReadRangeFacts repeats.
        if (unit->GetActionPoints() > 0) moveOptions.push_back({unit, unit->column, unit->row, 0, 0});
    }
}

void cCountryAI::ClearAttackOptions() {
    // Every list goes, so that none outlives the unit it belonged to.
    attackerOptions_.clear();
}

void cCountryAI::AssignAttackOptions() {
    cMap* map = AiGame().GetMap();
    if (!map) return;
    // One option can land in the lists of several enemies, so plans of the same pass may share an
    // attacker. That is why the driver carries out a single plan and then plans afresh.
    for (const sMoveOption& option : moveOptions) {
        // The move must leave something over for the attack: with 4 action points a hex of cost 3
        // qualifies and one of cost 4 does not.
        if (option.cost >= option.unit->GetActionPoints()) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* hex = map->GetNeighbour(option.col, option.row, direction);
            if (hex && hex->unit && IsEnemy(hex->unit->owner)) AttackerOptions(hex->unit).push_back(option);
        }
    }
}

namespace {

// The option of the range index (-1 the unit's own hex).
sMoveOption OptionOf(cJednostkaLadowa& unit, const std::vector<sReachableHex>& range, int index) {
    if (index < 0) return {&unit, unit.column, unit.row, 0, 0};
    const sReachableHex& hex = range[static_cast<size_t>(index)];
    return {&unit, hex.column, hex.row, hex.backDirection, hex.cost};
}

}  // namespace

// Stores what a pass needs to know about one remembered range: the index of its cheapest capture
// and the enemies that can be attacked from it. The tests and the order match those of
// CollectMoveOptions and AssignAttackOptions, because ChooseAttacker settles ties by position and
// a different order could change the plans.
void cCountryAI::ReadRangeFacts(const cMap& map, cJednostkaLadowa& unit, sRangeEntry& entry) const {
    entry.factsRead = true;
    entry.obvious = -1;
    entry.attacks.clear();
    const int count = static_cast<int>(entry.range.size());
    auto cost = [&](int index) { return entry.range[static_cast<size_t>(index)].cost; };
    // The unit's own hex is not tested as a capture: the unit occupies it, and IsObviousMove
    // refuses an occupied hex. The strict comparison keeps the first of equally cheap captures.
    for (int i = 0; i < count; ++i)
        if (IsObviousMove(map, OptionOf(unit, entry.range, i)) && (entry.obvious < 0 || cost(i) < cost(entry.obvious)))
            entry.obvious = i;
    auto readAttacks = [&](int index) {
        const sMoveOption option = OptionOf(unit, entry.range, index);
        if (option.cost >= unit.GetActionPoints()) return;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* hex = map.GetNeighbour(option.col, option.row, direction);
            if (hex && hex->unit && IsEnemy(hex->unit->owner)) entry.attacks.push_back({hex->unit, index});
        }
    };
    for (int i = 0; i < count; ++i) readAttacks(i);
    if (unit.GetActionPoints() > 0) readAttacks(-1);
}

void cCountryAI::GatherRememberedOptions() {
    gathered_.clear();
    moveOptions.clear();
    const cMap* map = AiGame().map.get();
    if (!map) return;
    // Comes before the entries are read, so that ranges disturbed by a move or a fight are not
    // taken as current. The driver calls this method again after each capture for the same reason.
    rangeCache_.Sync(*map);
    // The units and the order of CollectMoveOptions(false).
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (!unit->IsOnMap() || StandsOnCity(*map, *unit)) continue;
        if (std::find(spentAttackers_.begin(), spentAttackers_.end(), unit) != spentAttackers_.end()) continue;
        sRangeEntry& entry = rangeCache_.Entry(*unit);
        if (!entry.factsRead) ReadRangeFacts(*map, *unit, entry);
        // gathered_ keeps pointers to cache entries, not copies. They serve the current pass, and
        // the list is emptied at the start of the next gathering.
        gathered_.push_back({unit, &entry});
    }
}

bool cCountryAI::FindRememberedObviousMove() {
    Log(L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH");
    if (!AiGame().map) return false;
    // The first of the cheapest, in the order of the units and of their ranges, as over the whole list.
    cJednostkaLadowa* unit = nullptr;
    const sRangeEntry* found = nullptr;
    int cheapest = 0;
    for (const auto& [candidate, entry] : gathered_) {
        if (entry->obvious < 0) continue;
        const int cost = entry->range[static_cast<size_t>(entry->obvious)].cost;
        if (found && cost >= cheapest) continue;
        unit = candidate;
        found = entry;
        cheapest = cost;
    }
    return found && TakeObviousMove(OptionOf(*unit, found->range, found->obvious));
}

// The test that a move leaves points for the attack was already made in ReadRangeFacts, so the
// stored pairs are just turned back into options here. An index of -1 becomes the unit's own hex
// at cost 0.
void cCountryAI::AssignRememberedAttackOptions(bool multi) {
    for (const auto& [unit, entry] : gathered_) {
        // The attacks from several sides leave out the units that have attacked.
        if (multi && unit->attacked) continue;
        for (const auto& [target, index] : entry->attacks)
            AttackerOptions(target).push_back(OptionOf(*unit, entry->range, index));
    }
}

bool cCountryAI::IsObviousMove(const cMap& map, const sMoveOption& option) const {
    if (!map.IsInside(option.col, option.row)) return false;
    const sHex& hex = map.GetHex(option.col, option.row);
    // The type test is a range check, so it depends on the order of the city type enumeration: a
    // type inserted between the two bounds would count as a capture as well.
    if (!hex.city || hex.city->type < CITY_REGULAR_SUPPLY || hex.city->type > CITY_PORT) return false;
    return !hex.unit && IsEnemy(hex.controller) && !StandsOnCity(map, *option.unit);
}

bool cCountryAI::FindObviousMoves(const std::vector<sMoveOption>& options) {
    Log(L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH");
    const cMap* map = AiGame().map.get();
    if (!map) return false;
    const sMoveOption* best = nullptr;
    // One candidate is tried per call, the cheapest. If TakeObviousMove refuses it, the result is
    // false and the driver's capture loop stops for this pass instead of trying the next one.
    for (const sMoveOption& option : options)
        if (IsObviousMove(*map, option) && (!best || option.cost < best->cost)) best = &option;
    return best && TakeObviousMove(*best);
}

// Returns true if the unit changed its place, even when it didn't arrive, because the caller must
// then collect its options anew. False means that the position stayed as it was and the capture
// loop can end.
bool cCountryAI::TakeObviousMove(const sMoveOption& option) {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map) return false;
    cJednostkaLadowa& unit = *option.unit;
    const int column = option.col;
    const int row = option.row;
    // Read before the move, since a unit may become visible or vanish on the way. The pause after
    // the move applies if it was spotted at either end.
    const bool seenBefore = unit.IsSpotted();
    if (seenBefore && game.controller.showActions) {
        CentreOn(column, row);
        Pause("Delay/AIMoveBefore");
    }
    // Ask first: the hex in the unit's fresh range and still free.
    unit.ComputeMoveRange(true);
    const bool inRange = std::any_of(unit.reachableHexes.begin(), unit.reachableHexes.end(),
                                     [&](const sReachableHex& h) { return h.column == column && h.row == row; });
    if (!inRange || map->GetHex(column, row).unit) return false;
    // The start is kept because MoveUnit's result tells arrival alone; comparing positions
    // separates a unit that stopped halfway from one that didn't move at all.
    const int fromColumn = unit.column;
    const int fromRow = unit.row;
    const bool arrived = MoveUnit(unit, column, row);
    if ((seenBefore || unit.IsSpotted()) && game.controller.showActions) Pause("Delay/AIMoveAfter");
    if (unit.column == fromColumn && unit.row == fromRow) return false;  // counted by MoveUnit
    if (!arrived) return true;  // stopped short on the way: it moved, but took nothing
    // The order and its target are set after arrival, so a unit stopped on the way keeps the order
    // it had. The ultimate target is cleared to -1 so that no earlier destination remains.
    unit.computerOrder = 7;  // HoldCapturedCity
    unit.computerTargetColumn = column;
    unit.computerTargetRow = row;
    unit.computerUltimateTargetColumn = -1;
    unit.computerUltimateTargetRow = -1;
    ++turnCounts.captures;
    return true;
}

// Sorts the six sides of a target: 2 is an empty hex, 1 holds an own land unit that can step
// aside, and 0 is blocked. Blocked is the starting value and covers the map edge, foreign units,
// fresh garrisons and own units with no free hex to go to.
void cCountryAI::ScanTargetSides(sTargetSides& sides, int column, int row) {
    const cMap* map = AiGame().map.get();
    std::array<sHexCoordPair, 6> taken{};
    for (int side = 0; side < 6; ++side) {
        sides.states[side] = 0;
        sides.withdrawals[side] = {};
    }
    if (!map) return;
    for (int side = 0; side < 6; ++side) {
        const sHex* hex = map->GetNeighbour(column, row, side);
        if (!hex) continue;
        if (!hex->unit) {
            sides.states[side] = 2;
            continue;
        }
        auto* own = dynamic_cast<cJednostkaLadowa*>(hex->unit.get());
        if (!own || !country || own->owner != country->id) continue;
        // A garrison taken up the impulse before does not step aside for an attacker: the side stays blocked.
        if (HoldsFreshGarrison(*own)) continue;
        sReachableHex out;
        if (cUnit::PickFreeHexAwayFrom(QuietRange(*own), column, row, taken, out, side)) {
            sides.states[side] = 1;
            sides.withdrawals[side] = {own, out.column, out.row, out.backDirection, out.cost};
        }
    }
}

namespace {

// Steps 1 and 2 of both builders: a reset plan for the target, its blocked sides' options dropped and its
// own units' steps aside copied.
void StartPlan(cCountryAI& ai, sAttackPlan& plan, cAssaultPlan& assault, cJednostka& target) {
    // The scan must come before the options are used, as its states decide which of them remain.
    sTargetSides sides;
    ai.ScanTargetSides(sides, target.column, target.row);
    plan.Reset();
    plan.target = &target;
    plan.hasAttacker = 0;
    plan.cost = 0;
    plan.countryId = ai.country ? ai.country->id : 0;
    assault = cAssaultPlan{};
    assault.defender = &target;
    assault.column = target.column;
    assault.row = target.row;
    // A reference on purpose: the erasing below changes the stored list, and the builders see the
    // shortened one when they ask for the same target's options.
    std::vector<sMoveOption>& options = ai.AttackerOptions(&target);
    for (int side = 0; side < 6; ++side) {
        if (sides.states[side] == 0) {
            // This also drops the cost 0 option of an own unit that stands on the side and can't
            // step aside. PlanStandingAttack doesn't use the scan, so it can still count such a
            // unit where it stands.
            const sHexCoord blocked = HexNeighbour(target.column, target.row, side);
            std::erase_if(options, [&](const sMoveOption& o) { return o.col == blocked.column && o.row == blocked.row; });
        } else if (sides.states[side] == 1) {
            plan.withdrawals[side] = sides.withdrawals[side];
        }
    }
}

// The chosen option joins the plan on its side.
void TakeOption(sAttackPlan& plan, cAssaultPlan& assault, const sMoveOption& option) {
    // The side runs from the target to the attacker's hex, so approaches, withdrawals and the
    // assault share one index. A hex that isn't a neighbour gives HEX_NONE and leaves the plan
    // unchanged.
    const eHexDirection side = cMap::DirectionBetween(plan.target->column, plan.target->row, option.col, option.row);
    if (side == HEX_NONE) return;
    assault.SetAttacker(side, option.unit);
    plan.cost += option.cost;
    plan.hasAttacker = 1;
    if (!plan.approaches[side].unit) plan.approaches[side] = EntryOf(option);
}

}  // namespace

// Builds one plan per enemy land unit with its single strongest attacker. The attacker lists must
// have been filled in the same pass; a target with no attacker of positive strength gets no plan.
void cCountryAI::PlanOneSideAttacks() {
    for (cJednostkaLadowa* target : enemyLandUnits) {
        if (!target->IsOnMap()) continue;
        sAttackPlan plan;
        cAssaultPlan assault;
        StartPlan(*this, plan, assault, *target);
        const std::vector<sMoveOption>& options = AttackerOptions(target);
        float strength = 0.0f;
        const int best = ChooseAttacker(*target, options, strength);
        if (best >= 0 && strength > 0.0f) TakeOption(plan, assault, options[static_cast<size_t>(best)]);
        plan.column = assault.OddsColumn();
        if (!plan.hasAttacker) continue;
        PrintAttackPlan(plan);
        plan.CollectAirSupport(*this);
        plan.CollectInterceptors(*this);
        plan.CountGoodAirStrikes();
        attackPlans.push_back(plan);
    }
}

// A target can yield two plans: one with the units already beside it, and one built greedily from
// the options. Both go into attackPlans and compete in the sort. Targets marked as attacked are
// passed over, and unlike the one-sided planning, enemy air units on the map are targets too.
void cCountryAI::PlanMultipleSideAttacks() {
    std::vector<cJednostka*> targets;
    for (cJednostkaLadowa* unit : enemyLandUnits)
        if (!unit->wasAttacked && unit->IsOnMap()) targets.push_back(unit);
    for (cJednostkaLotnicza* unit : enemyAirUnits)
        if (!unit->wasAttacked && unit->IsOnMap()) targets.push_back(unit);
    for (cJednostka* target : targets) {
        PlanStandingAttack(*target);
        sAttackPlan plan;
        cAssaultPlan assault;
        StartPlan(*this, plan, assault, *target);
        std::vector<sMoveOption>& options = AttackerOptions(target);
        // Each repetition removes at least the chosen option, so the loop ends.
        while (!options.empty()) {
            float strength = 0.0f;
            const int best = ChooseAttacker(*target, options, strength);
            // Must be a copy: erase_if shifts the elements, so a reference into `options` would no
            // longer mean the chosen one while the others are compared with it.
            const sMoveOption chosen = options[static_cast<size_t>(best)];
            if (strength > 0.0f) TakeOption(plan, assault, chosen);
            plan.column = assault.OddsColumn();
            // A unit can attack from one hex and a hex can hold one unit, so both leave the list.
            // If A takes hex 1, A's option on hex 2 and B's on hex 1 go, while B's on hex 2 stays
            // for the next round.
            std::erase_if(options, [&](const sMoveOption& o) {
                return o.unit == chosen.unit || (o.col == chosen.col && o.row == chosen.row);
            });
            // Enough once column 7 is reached; the remaining units stay free of this plan.
            if (plan.column >= 7) break;
        }
        plan.column = assault.OddsColumn();
        if (!plan.hasAttacker) continue;
        if (target->GetCategory() == kCategoryLand) {
            plan.CollectAirSupport(*this);
            plan.CollectInterceptors(*this);
            plan.CountGoodAirStrikes();
        }
        PrintAttackPlan(plan);
        attackPlans.push_back(plan);
    }
}

// Plans an assault by the own land units next to the target, without moving them. Unlike
// CollectMoveOptions it doesn't leave out units on cities, so a garrison may attack from its
// place. The plan costs 0, which puts it ahead of a dearer plan with the same column and kind of
// target.
void cCountryAI::PlanStandingAttack(cJednostka& target) {
    const cMap* map = AiGame().map.get();
    if (!map || !country) return;
    sAttackPlan plan;
    plan.target = &target;
    plan.cost = 0;
    plan.countryId = country->id;
    cAssaultPlan assault;
    assault.defender = &target;
    assault.column = target.column;
    assault.row = target.row;
    // Sides are added in order until the column reaches 7, so later neighbours may be left out
    // even if they are stronger.
    for (int side = 0; side < 6 && plan.column < 7; ++side) {
        const sHex* hex = map->GetNeighbour(target.column, target.row, side);
        auto* unit = hex ? dynamic_cast<cJednostkaLadowa*>(hex->unit.get()) : nullptr;
        if (!unit || unit->owner != country->id || unit->attacked || unit->GetActionPoints() <= 0) continue;
        if (std::find(spentAttackers_.begin(), spentAttackers_.end(), unit) != spentAttackers_.end()) continue;
        plan.approaches[side] = {unit, unit->column, unit->row, side, 0};
        plan.hasAttacker = 1;
        assault.SetAttacker(side, unit);
        plan.column = assault.OddsColumn();
    }
    if (!plan.hasAttacker) return;
    plan.CollectAirSupport(*this);
    plan.CollectInterceptors(*this);
    plan.CountGoodAirStrikes();
    PrintAttackPlan(plan);
    attackPlans.push_back(plan);
}

void cCountryAI::PlanMultiDirectionAttacks() { RunAttackDriver(true); }

void cCountryAI::PlanOneDirectionAttacks() { RunAttackDriver(false); }

namespace {

// What identifies a plan within one driver call: its target and its attackers (compared, never followed).
struct sPlanKey {
    const void* target = nullptr;
    std::array<const void*, 6> attackers{};
    bool operator==(const sPlanKey&) const = default;
};

// Cost and column are not part of the key. If the same attackers come up again on the same sides
// with other odds, the plan still counts as the one already tried.
sPlanKey KeyOf(const sAttackPlan& plan) {
    sPlanKey key;
    key.target = plan.target;
    for (int side = 0; side < 6; ++side) key.attackers[static_cast<size_t>(side)] = plan.approaches[side].unit;
    return key;
}

}  // namespace

// Works in passes: take the obvious captures, rebuild the attacker lists, plan, sort, and carry
// out at most one plan. Since a fight changes positions, strengths and ranges, the next pass plans
// from the new state. The call ends when there are no plans or none could be carried out.
void cCountryAI::RunAttackDriver(bool multi) {
    Log(multi ? L"[AI] ATAKI WIELOKIERUNKOWE" : L"[AI] ATAKI JEDNOKIERUNKOWE");
    if (!country) return;
    const sCountryAiData& data = country->aiData;
    spentAttackers_.clear();
    // The ranges are remembered within one call: the map is compared with its picture before each use.
    rangeCache_.Clear();
    rangesRemembered_ = reuseMoveRanges;
    // However the call ends (a stop of the worker too), nothing it remembered outlives it.
    struct sForget {
        cCountryAI& ai;
        ~sForget() { ai.ForgetRanges(); }
    } forget{*this};
    // Lives across the passes of this call. Without it a plan that was refused or changed nothing
    // would come out on top again in the next pass.
    std::vector<sPlanKey> fruitless;
    int attacks = 0;
    for (;;) {
        if (rangesRemembered_) {
            // The same options as below, from the ranges and facts remembered for the units nothing disturbed.
            GatherRememberedOptions();
            for (size_t guard = 0; guard <= ownLandUnits.size() && FindRememberedObviousMove(); ++guard)
                GatherRememberedOptions();
            ClearAttackOptions();
            AssignRememberedAttackOptions(multi);
        } else {
            CollectMoveOptions(false);
            // A capture leaves its unit on a city, where it has no options: at most one per unit.
            for (size_t guard = 0; guard <= ownLandUnits.size() && FindObviousMoves(moveOptions); ++guard)
                CollectMoveOptions(false);
            // Nothing moved since the options were collected: the ranges stand, and the attacks from several
            // sides only leave out the units that have attacked (the move ranges are the costly part).
            if (multi)
                std::erase_if(moveOptions, [](const sMoveOption& option) { return option.unit->attacked; });
            ClearAttackOptions();
            AssignAttackOptions();
        }
        attackPlans.clear();
        if (multi)
            PlanMultipleSideAttacks();
        else
            PlanOneSideAttacks();
        if (attackPlans.empty()) break;
        std::stable_sort(attackPlans.begin(), attackPlans.end(), AttackPlanOrder);
        Log(multi ? L"================= LISTA ATAK\u00d3W WIELOKIER SORT !!!!============="
                  : L"================= LISTA ATAK\u00d3W JEDN. SORT !!!!=============");
        for (const sAttackPlan& plan : attackPlans) plan.PrintSummary();
        // The best acceptable plan is carried out; one refused before anything happened (its attackers would
        // block each other) gives way to the next, or the best plan would end the phase every turn.
        bool carried = false;
        for (auto it = attackPlans.rbegin(); it != attackPlans.rend() && !carried; ++it) {
            // Entry 0 is the column that suffices alone; with several sides, entry 1 is a lower
            // column allowed with at least entry 2 good air strikes. With 5, 3 and 2, column 6
            // passes with `needed` 5, column 4 with two strikes passes with `needed` 3, and column
            // 4 with one strike is skipped.
            const int minimum = multi ? data.multipleSideAttackPreferences[0] : data.oneSideAttackPreferences[0];
            int needed = 0;
            if (it->column >= minimum)
                needed = minimum;
            else if (multi && it->column >= data.multipleSideAttackPreferences[1] &&
                     it->goodAirStrikes >= data.multipleSideAttackPreferences[2])
                needed = data.multipleSideAttackPreferences[1];
            else
                continue;
            if (it->IsExposed()) continue;
            const sPlanKey key = KeyOf(*it);
            if (std::find(fruitless.begin(), fruitless.end(), key) != fruitless.end()) continue;
            // The break leaves `carried` false, so the outer loop ends as well.
            if (attacks >= kMaxAttacksPerCall) {
                Log(L"[AI] %s: %i attacks in this call, enough", country->name, attacks);
                break;
            }
            sAttackPlan plan = *it;
            // Action points before the fight, to find attackers that didn't pay: one that had 3
            // and still has 3 goes to spentAttackers_, one that drops to 2 may be planned again.
            std::vector<std::pair<const cJednostka*, int>> before;
            for (const sPlanEntry& e : plan.approaches)
                if (e.unit) before.emplace_back(e.unit, e.unit->GetActionPoints());
            const int changesBefore = executionChanges;
            const int assaultsBefore = turnCounts.attacks;
            // A refusal comes before anything happened: the lists stand as they are.
            carried = plan.ExecuteAttack(*this, needed);
            if (!carried) {
                fruitless.push_back(key);
                continue;
            }
            // Has to come before the attackers are checked below. One that was lost in the fight
            // is then missing from ownLandUnits, and its old pointer is compared but not followed.
            BuildUnitLists();
            ++attacks;
            // A plan that was carried out without changing anything is barred like a refused one,
            // or the next pass could choose it again.
            if (executionChanges == changesBefore) fruitless.push_back(key);
            // An attacker that fought without paying for it (an attack cost of 0) is not offered again.
            if (turnCounts.attacks != assaultsBefore)
                for (const auto& [unit, points] : before)
                    if (std::find(ownLandUnits.begin(), ownLandUnits.end(), unit) != ownLandUnits.end() &&
                        unit->GetActionPoints() >= points)
                        spentAttackers_.push_back(unit);
        }
        if (!carried) break;
    }
    if (multi) Log(L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec");
}
