// Unit base operations: commanders, effectiveness, action points, strength, deployment, spotting, removal.
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// The action point and strength tables have rows of seven, one column per land type. Strength
// factors are read as reals through Float, the other slots as whole numbers through Int.
constexpr int kSlotActionPoints = 12;      // + 7 x doctrine level + type
constexpr int kSlotStrengthFactor = 50;    // + 7 x level + type (reals)
constexpr int kSlotDoctrineBonus = 154;
constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotSkillFactor = 837;
constexpr int kSlotCommanderRange = 1102;
constexpr int kSlotDistanceFactor = 1103;
constexpr int kSlotExperienceFactor = 1111;
constexpr int kSlotTurnsWithoutSupplyDivisor = 1133;
constexpr int kSupplyEffectivenessTable = 0;   // step table A
constexpr int kSupplyActionPointTable = 1;     // step table B
// Stands for "no commander leads a unit", and in CommanderDistanceFactor it turns into a very
// small factor instead of a division by zero.
constexpr int kNoCommanderDistance = 100;

// One default-built block serves wherever no country can be found. It is static, so the reference
// stays valid after the call, and callers need no null check.
const cScenarioConstants& ZeroConstants() {
    static const cScenarioConstants block;
    return block;
}

// Returns a reference into the country itself, so it must not be kept longer than the country
// lives.
const cScenarioConstants& ConstantsOf(int countryId) {
    cUnitWorld* world = UnitWorld();
    if (!world) return ZeroConstants();
    const cCountry* country = world->Countries().ById(countryId);
    return country ? country->constants : ZeroConstants();
}

int DoctrineLevel(const cCountry* country) { return country ? country->techLevel[kTechLandDoctrine] : 0; }

// Slot base + 7 x index + type of the per-type tables, computed wide: levels and types come from files, and
// a slot outside the block reads as 0.
int TypeTableSlot(int base, int index, int type) {
    // Base 50, index 2 and type 3 give 50 + 14 + 3 = 67. The result is -1 for a slot outside the
    // block, which callers must test before reading.
    const long long slot = base + 7LL * index + type;
    return slot >= 0 && slot < cScenarioConstants::kSlotCount ? static_cast<int>(slot) : -1;
}

// The share of its value a unit loses after impulses without supply. A scenario without a divisor takes
// everything from a unit out of supply rather than dividing by zero.
float SupplyLossShare(int turnsWithoutSupply, int divisor) {
    // Two impulses with a divisor of 4 lose half. The share is not capped: five impulses give
    // 1.25, which turns the caller's value negative, so the callers set a lower bound afterwards.
    if (turnsWithoutSupply <= 0) return 0.0f;
    if (divisor == 0) return 1.0f;
    return static_cast<float>(turnsWithoutSupply) / static_cast<float>(divisor);
}

// Limits the value while it is still wide, because narrowing it first could change its sign.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Some country of the game is at war with this one, in ID order.
bool IsAtAnyWar(const cRelationsMatrix& relations, int countryId) {
    // Country IDs run from 1 to Count(). An ID outside that range is at war with nobody and is not
    // passed to the matrix.
    if (countryId < 1 || countryId > relations.Count()) return false;
    for (int other = 1; other <= relations.Count(); ++other)
        if (relations.IsAtWar(countryId, other)) return true;
    return false;
}

// Allied in the sense of the alliance codes; an ID that names no country is allied with nobody.
bool AreAllied(cCountryList& countries, int countryId, int otherId) {
    const cCountry* country = countries.ById(countryId);
    return country && countries.ById(otherId) && country->IsAlliedWith(countries, otherId);
}

template <class List, class T>
bool EraseAll(List& list, const T* unit) {
    // Entries are compared by address, without reading the unit, and repeated entries go together.
    // The change in size tells the caller whether anything was removed.
    const auto before = list.size();
    std::erase_if(list, [unit](const auto* entry) { return entry == unit; });
    return list.size() != before;
}

template <class List, class T>
bool Contains(const List& list, const T* unit) {
    return std::find(list.begin(), list.end(), unit) != list.end();
}

// Clears the hex of a unit standing on the map, and only when the hex holds that unit.
void LeaveHex(cMap& map, const cUnit& unit) {
    // A unit in the reserve pool has the position -1, -1 and is skipped here. The unit's own
    // column and row stay as they are, so the caller has to update them after this call, not
    // before.
    if (!map.IsInside(unit.column, unit.row)) return;
    sHex& hex = map.GetHex(unit.column, unit.row);
    if (hex.unit == &unit) hex.unit = nullptr;
}

int SpottingDistance(const cUnit& a, const cUnit& b) { return HexDistance(a.column, a.row, b.column, b.row); }

}  // namespace

// --- Owner and commanders ---

bool cUnit::IsOnMap() const {
    // Judges by the unit's coordinates and does not look at what the hex holds. MoveToPool sets
    // them to -1 for this reason.
    cUnitWorld* world = UnitWorld();
    return world && world->Map().IsInside(column, row);
}

// The result is null without a world or when no country has the ID, so callers have to check it.
// OwnerConstants needs no such check.
cCountry* cUnit::GetOwnerCountry() const {
    cUnitWorld* world = UnitWorld();
    return world ? world->Countries().ById(owner) : nullptr;
}

const cScenarioConstants& cUnit::OwnerConstants() const { return ConstantsOf(owner); }

// Skill and experience are added up first. Skill 4 with a factor of 5 and experience 10 with a
// factor of 2 give 0.2 + 0.2 = 0.4.
float sCommander::BonusAtDistance(int distance) const {
    const cScenarioConstants& constants = ConstantsOf(country);
    const float skillTerm = static_cast<float>(static_cast<double>(skill) * constants.Int(kSlotSkillFactor) / 100.0);
    const float experienceTerm =
        static_cast<float>(static_cast<double>(experience) * constants.Int(kSlotExperienceFactor) / 100.0);
    const float r = skillTerm + experienceTerm;
    // With the unit he leads, the commander's result is a multiplier: 0.4 becomes 1.4. The other
    // branches return a bare bonus, so callers must not mix the two.
    if (distance == 0) return r + 1.0f;
    // Within range the bonus shrinks with distance: 0.4 with a distance factor of 50 gives 0.2 at
    // one hex and 0.1 at two.
    if (distance >= 1 && distance <= constants.Int(kSlotCommanderRange))
        return static_cast<float>(r * static_cast<float>(constants.Int(kSlotDistanceFactor)) * 0.01 / distance);
    return r;
}

// The support commander is kept by ID and looked up on each use, because he can leave the game in
// the meantime. Callers have to expect null.
sCommander* cUnit::FindCommanderById() const {
    cUnitWorld* world = UnitWorld();
    return world ? world->Units().FindCommander(supportCommander) : nullptr;
}

void cUnit::SetCommanderId(const sCommander* supporting) { supportCommander = supporting ? supporting->id : -1; }

float cUnit::SupportCommanderBonus() const {
    const sCommander* supporting = FindCommanderById();
    // A commander who leads no unit, for instance after LeaveCommander has sent him travelling,
    // has no place on the map to measure from and gives no bonus.
    if (!supporting || !supporting->unit) return 0.0f;
    const cUnit& led = *supporting->unit;
    return supporting->BonusAtDistance(HexDistance(column, row, led.column, led.row));
}

int cUnit::DistanceToCommanderUnit() const {
    // The support commander may have left the game since the pick: then he counts as leading no unit.
    const sCommander* leader = commander ? commander : FindCommanderById();
    if (!leader || !leader->unit) return kNoCommanderDistance;
    return HexDistance(column, row, leader->unit->column, leader->unit->row);
}

float cUnit::CommanderDistanceFactor() const {
    // A unit with its own commander, or with no support commander picked, is not scaled. Otherwise
    // a distance factor of 50 gives 25 at two hexes, and 0.5 when the picked commander leads no
    // unit.
    if (commander || supportCommander <= 0) return 1.0f;
    // Two units never share a hex; a distance below 1 can only come from bad data.
    const int distance = std::max(1, DistanceToCommanderUnit());
    return static_cast<float>(OwnerConstants().Int(kSlotDistanceFactor)) / static_cast<float>(distance);
}

cCity* cUnit::GetNearestCity() const {
    cUnitWorld* world = UnitWorld();
    return world ? world->NearestCities().NearestCity(column, row) : nullptr;
}

// --- Effectiveness, action points and strength ---

void cJednostkaLadowa::RecomputeEffectiveness() {
    const cCountry* country = GetOwnerCountry();
    const cScenarioConstants& constants = OwnerConstants();
    // A doctrine bonus of 5 at level 2 makes x 1.1. The unit's own commander takes precedence over
    // a supporting one; with his 1.4 from above x becomes 1.54.
    float x = 1.0f + static_cast<float>(constants.Int(kSlotDoctrineBonus)) *
                         static_cast<float>(DoctrineLevel(country)) / 100.0f;
    if (commander) {
        x = x * commander->BonusAtDistance(0);
    } else if (FindCommanderById()) {
        x = x * (SupportCommanderBonus() / 100.0f + 1.0f);
    }
    const float supplyEntry = static_cast<float>(constants.StepTable(kSupplyEffectivenessTable, supply_));
    // The step table gives the percentage that the current supply allows. With an entry of 80 the
    // 1.54 becomes 1.232.
    const float t = supplyEntry / 100.0f * x;
    // The events effect is a percentage change: 0 leaves the value alone and -10 multiplies it by
    // 0.9. The 1.232 without events then becomes 123 whole points.
    const float u = t * (static_cast<float>(eventsEffect) + 100.0f) / 100.0f;
    const int v = TruncToInt(u * 100.0f);
    // In single precision, as the effect is kept: an effect of 0.2 costs exactly 20 points.
    int result = TruncToInt(static_cast<float>(v) - shoreBombardmentEffect * 100.0f);
    // The loss for missing supply comes last and scales what the shore bombardment has left. From
    // 123 an effect of 0.2 leaves 103, and one impulse with a divisor of 4 leaves 77.
    if (turnsWithoutSupply > 0) {
        const float share = SupplyLossShare(turnsWithoutSupply, constants.Int(kSlotTurnsWithoutSupplyDivisor));
        result = TruncToInt((1.0f - share) * static_cast<float>(result));
    }
    // The floor of 1 keeps a unit from losing its whole EffectiveStrength through low
    // effectiveness. There is no upper limit, so values above 100 are normal.
    effectiveness = std::max(result, 1);
}

void cJednostkaLadowa::RefillActionPoints() {
    // A frozen unit gets nothing, and this returns before startingActionPoints_ and moved are
    // touched. Those two keep their values from the last full refill.
    if (freezeTime > 0) {
        actionPoints_ = 0;
        return;
    }
    const cScenarioConstants& constants = OwnerConstants();
    // Rows 2-7 hold doctrine levels 0-5: a level past them reads the last row, never the tables after it.
    const int doctrine = DoctrineTableRow(DoctrineLevel(GetOwnerCountry()));
    const int slot = TypeTableSlot(kSlotActionPoints, doctrine, GetType());
    // A slot outside the table counts as 0 points. The arithmetic is wide because the constants
    // come from scenario data, and the division drops the fraction: 8 points with a loss of 25
    // give 6, and 7 give 5.
    const long long full = slot >= 0 ? constants.Int(slot) : 0;
    const long long lost = constants.StepTable(kSupplyActionPointTable, supply_);
    int points = ClampToInt((100 - lost) * full / 100);
    if (turnsWithoutSupply > 0) {
        const float share = SupplyLossShare(turnsWithoutSupply, constants.Int(kSlotTurnsWithoutSupplyDivisor));
        points = TruncToInt((1.0f - share) * static_cast<float>(points));
    }
    // A table loss above 100 or a supply share above 1 makes the value negative, and this has to
    // be put right before the test for 0 below.
    if (points < 0) points = 0;
    // Foot soldiers always make some headway; vehicles without fuel do not.
    if (points == 0 && (GetType() == kInfantry || GetType() == kInfantryCorps || GetType() == kAirborne))
        points = 1;
    // Both values are set together because the hints take their equality as the sign that the unit
    // has done nothing since the refill.
    actionPoints_ = points;
    startingActionPoints_ = points;
    moved = false;
}

// Level 2 and type 3 read slot 67. A level or type that leads outside the block gives a factor of
// 0, and with it a strength of 0.
float cJednostkaLadowa::StrengthFactor() const {
    const int slot = TypeTableSlot(kSlotStrengthFactor, level, GetType());
    return slot >= 0 ? OwnerConstants().Float(slot) : 0.0f;
}

// A factor of 8 at strength 75 gives 6. EffectiveStrength then applies the effectiveness as a
// percentage, so 77 makes it 4.62.
float cJednostkaLadowa::CurrentStrength() const {
    return StrengthFactor() * static_cast<float>(strength_) / 100.0f;
}

float cJednostkaLadowa::MaxStrength() const { return StrengthFactor(); }

float cJednostkaLadowa::EffectiveStrength() const {
    return static_cast<float>(CurrentStrength() * static_cast<float>(effectiveness) / 100.0f);
}

// Works the parts out again from the current state and does not read the stored effectiveness. A
// change to the formula in RecomputeEffectiveness has to be repeated here, or the panel explains a
// different sum.
void cJednostkaLadowa::EffectivenessHint(std::wstring* text) {
    if (!text) return;
    const cScenarioConstants& constants = OwnerConstants();
    const double doctrine =
        static_cast<double>(constants.Int(kSlotDoctrineBonus)) * DoctrineLevel(GetOwnerCountry());
    double commanderBonus = 0.0;
    if (commander)
        commanderBonus = (static_cast<double>(commander->BonusAtDistance(0)) - 1.0) * 100.0;
    else if (FindCommanderById())
        commanderBonus = static_cast<double>(SupportCommanderBonus()) * 100.0;
    // Shown as the difference from full effect, so a table entry of 80 reads as -20.
    const double supplyTerm = constants.StepTable(kSupplyEffectivenessTable, supply_) - 100.0;
    // Subtracted from +0 so that a part that costs nothing reads "+0", never "-0".
    const double supplyLoss =
        0.0 - SupplyLossShare(turnsWithoutSupply, constants.Int(kSlotTurnsWithoutSupplyDivisor));
    const double shoreTerm = 0.0 - shoreBombardmentEffect * 100.0f;
    const double events = eventsEffect;
    *text = Format(gStringBase.LookupText("unitpanel_effectiveness_land_hint"), doctrine, commanderBonus,
                   supplyTerm, supplyLoss, shoreTerm, events);
}

void cUnit::UnfreezeAndRefill() {
    // The freeze must go first, since RefillActionPoints gives a frozen land unit 0 points.
    if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) land->freezeTime = 0;
    if (auto* unit = dynamic_cast<cJednostka*>(this)) unit->RefillActionPoints();
}

void cUnit::AddLevel(int n) {
    auto* unit = dynamic_cast<cJednostka*>(this);
    if (!unit) return;
    // The sum is wide so that a large n cannot overflow. A result of 0 or less leaves the level
    // untouched: level 2 with n = -2 changes nothing. No upper limit for the game's levels is
    // applied here.
    const long long newLevel = static_cast<long long>(unit->level) + n;
    if (newLevel <= 0 || newLevel > std::numeric_limits<int>::max()) return;
    unit->level = static_cast<int>(newLevel);
    RecomputeEffectiveness();
}

// --- Placing units ---

bool cUnit::MayStandOn(const sHex& hex) const { return hex.IsGroundFor(owner); }

bool cUnit::MoveToEmptyHex(int targetColumn, int targetRow) {
    if (!dynamic_cast<cJednostka*>(this)) return false;
    cMap& map = RequireUnitWorld().Map();
    // The unit's present position has to be on the map too, so a unit from the reserve pool is
    // refused; DeployNearCity brings those in.
    if (!map.IsInside(targetColumn, targetRow) || !map.IsInside(column, row)) return false;
    sHex& target = map.GetHex(targetColumn, targetRow);
    // A hex holding any unit is refused, including the one this unit already stands on.
    if (target.unit || !MayStandOn(target)) return false;
    // LeaveHex finds the old hex through column and row, so it has to run before they change. No
    // action points are charged for the move.
    LeaveHex(map, *this);
    target.unit = this;
    column = targetColumn;
    row = targetRow;
    return true;
}

bool cUnit::DeployNearCity(int targetColumn, int targetRow) {
    cUnitWorld& world = RequireUnitWorld();
    sUnitLists& units = world.Units();
    cMap& map = world.Map();
    auto* self = dynamic_cast<cJednostka*>(this);
    // Membership of the pool is required because the unit is moved from there to a map list below;
    // without the check it could end up in a list twice.
    if (!self || !Contains(units.landAirPool, self)) {
        Log(L"ERROR: %s is not in the reserve pool and cannot be deployed", GetName());
        return false;
    }
    const sHex* target = map.IsInside(targetColumn, targetRow) ? &map.GetHex(targetColumn, targetRow) : nullptr;
    // A hex that already holds this very unit is accepted, while one that holds another unit is
    // not.
    if (!target || (target->unit && target->unit != this) || !MayStandOn(*target)) {
        Log(L"ERROR: %s cannot be deployed on (%i,%i): the hex is off the map, held, or no land of its side",
            GetName(), targetColumn, targetRow);
        return false;
    }

    const int current = world.CurrentCountryId();
    const bool atWar = IsAtAnyWar(world.Relations(), current);
    const cCountry* country = GetOwnerCountry();
    const bool convoyCounts = country && (country->humanControlled || country->pbemPlayer > 0);
    const int maximumSupply = OwnerConstants().Int(kSlotMaximumSupply);
    // Country IDs start at 1 and the city tables at 0, so owner 1 reads entry 0. For owner 0 the
    // index would wrap round to a huge number, which is why both helpers test the owner first.
    const size_t ownerIndex = static_cast<size_t>(owner - 1);
    auto supplyFor = [&](const cCity& city) {
        return owner >= 1 && ownerIndex < city.supplyTable.size() ? city.supplyTable[ownerIndex] : 0;
    };
    auto convoyFlagFor = [&](const cCity& city) {
        return owner >= 1 && ownerIndex < city.convoyFlags.size() && city.convoyFlags[ownerIndex];
    };

    // A city on the target hex itself is taken without looking at its type, supply or convoy flag.
    // Those tests apply just to neighbours.
    const cCity* city = map.GetHex(targetColumn, targetRow).city;
    if (!city) {
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* neighbour = map.GetNeighbour(targetColumn, targetRow, direction);
            if (!neighbour || !neighbour->city) continue;
            const cCity& candidate = *neighbour->city;
            if (candidate.type == CITY_RESOURCES || neighbour->controller != owner) continue;
            // In war a neighbouring city needs at least half the maximum supply, so 5 of 10 is
            // enough. Its convoy flag rules it out just for countries that convoyCounts covers. In
            // peace neither matters.
            if (atWar && (supplyFor(candidate) < maximumSupply / 2 || (convoyCounts && convoyFlagFor(candidate))))
                continue;
            // The loop goes on after a match, so with several suitable cities the last one in
            // direction order is used.
            city = &candidate;
        }
    }
    // The city is used without a check from here on, so the game ends if there is none. Up to this
    // point neither the unit nor the lists have been changed.
    if (!city)
        FatalExit(Format(gStringBase.LookupText("error:_no_city_to_deploy_near_%i_%i"), targetColumn,
                         targetRow),
                  1);

    // Recording the source gives the unit the coordinates that StrategicMoveHint asks for. The
    // supply is the city's entry for the unit's owner, or 0 if its table has none.
    self->SetSupplySourceCol(city->column);
    self->SetSupplySourceRow(city->row);
    self->SetSupply(supplyFor(*city));
    EraseAll(units.landAirPool, self);
    if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) {
        land->turnsSinceParadrop = 0;
        units.landUnits.push_back(land);
    } else {
        units.airUnits.push_back(static_cast<cJednostkaLotnicza*>(self));
    }
    inReserve = false;
    // The hex, the unit's coordinates, the map list and inReserve have to agree, since LeaveHex
    // and MoveToPool rely on them later.
    map.GetHex(targetColumn, targetRow).unit = this;
    column = targetColumn;
    row = targetRow;
    // A land unit counts as moved once deployed, until its next RefillActionPoints clears the
    // flag.
    if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) land->moved = true;
    return true;
}

// --- Spotting ---

void cUnit::SpotNearbyUnits(bool markNew) {
    cUnitWorld& world = RequireUnitWorld();
    const int range = world.FogOfWar();
    cCountryList& countries = world.Countries();
    auto* self = dynamic_cast<cJednostka*>(this);
    auto spot = [&](cUnit& other) {
        // A fog range of 0 means unlimited sight, so distance is tested just for other values.
        if (range != 0 && SpottingDistance(*this, other) > range) return;
        // A unit counts as newly found when its level is still 0, so this has to be tested before
        // the level is raised below. Units of the same owner and of allies are spotted too, but do
        // not set the flag.
        if (markNew && self && other.owner != owner && !AreAllied(countries, other.owner, owner) &&
            other.spottedLevel == 0)
            self->newEnemySpotted = true;
        other.spottedLevel = 6;
    };
    sUnitLists& units = world.Units();
    for (cJednostkaLadowa* other : units.landUnits) spot(*other);
    for (cJednostkaLotnicza* other : units.airUnits) spot(*other);
}

void cUnit::UpdateSpottedBy(int countryId) {
    if (IsSpotted()) return;
    cUnitWorld& world = RequireUnitWorld();
    const int range = world.FogOfWar();
    // Without fog the unit is visible at once, even when no country is given.
    if (range == 0) {
        spottedLevel = 6;
        return;
    }
    if (countryId == 0) return;
    cCountryList& countries = world.Countries();
    // Allies share what they see. A unit on the map is in these lists itself at distance 0, so it
    // is spotted for its own country and that country's allies.
    auto sees = [&](const cUnit& other) {
        return (other.owner == countryId || AreAllied(countries, countryId, other.owner)) &&
               SpottingDistance(*this, other) <= range;
    };
    sUnitLists& units = world.Units();
    const bool seen = std::any_of(units.landUnits.begin(), units.landUnits.end(),
                                  [&](const cUnit* other) { return sees(*other); }) ||
                      std::any_of(units.airUnits.begin(), units.airUnits.end(),
                                  [&](const cUnit* other) { return sees(*other); });
    if (seen) spottedLevel = 6;
}

// --- Leaving the map ---

void cUnit::LeaveCommander() {
    // The commander outlives the unit. Both links have to be cut, or he would keep pointing at a
    // unit about to be deleted.
    if (!commander) return;
    commander->state = kCommanderTravelling;
    commander->unit = nullptr;
    commander = nullptr;
}

void cUnit::Detach(bool searchLandList) {
    cUnitWorld& world = RequireUnitWorld();
    sUnitLists& units = world.Units();
    // The world is told while the unit is still whole, before its links, hex and list entries are
    // taken away.
    world.UnitRemoved(*this);
    // The countries hold plain pointers to units they have discovered, so these have to go before
    // the caller deletes the unit.
    for (auto& country : world.Countries()) EraseAll(country->discoveredUnits, this);
    LeaveCommander();

    auto* land = dynamic_cast<cJednostkaLadowa*>(this);
    // A unit aboard a ship is listed with its ship's kind of transport and returns early, so the
    // hex, the pool and the map lists are not searched for it.
    if (land && land->transporter) {
        cJednostkaMorska& ship = *land->transporter;
        if (ship.GetType() == kCargoShip)
            EraseAll(units.landUnitsOnTransports, land);
        else if (ship.GetType() == kAmphibiousShip)
            EraseAll(units.landUnitsOnAmphibious, land);
        else
            FatalExit(gStringBase.LookupText("data_integrity_error:_killing_a_unit_aboard_a_ship_that_carries_none"), 1);
        // The ship must not keep carrying a unit that no longer exists.
        if (ship.carriedUnit == land) ship.carriedUnit = nullptr;
        return;
    }

    // The lock is held until the function returns, covering the hex and the unit lists changed
    // below.
    GameLockGuard lock(__FILE__, __LINE__);
    LeaveHex(world.Map(), *this);
    auto* unit = dynamic_cast<cJednostka*>(this);
    if (unit) EraseAll(units.landAirPool, unit);
    // With false the map lists keep their pointer to the unit, so the caller has to take it out
    // itself.
    if (!searchLandList) return;
    if (land) EraseAll(units.landUnits, land);
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(this)) EraseAll(units.airUnits, air);
}

void cJednostkaLadowa::Kill() {
    // Detach has to be finished before the delete, and no member may be touched after it. Callers
    // must drop their own pointers to the unit as well.
    Detach(true);
    delete this;
}

void cJednostkaLotnicza::Kill() {
    Detach(true);
    delete this;
}

void cUnit::RemoveFromGame() {
    // A unit that is neither a land nor an air unit is left alone and not deleted. For the others
    // the caller removes the entry in the map list, because Detach is called with false.
    if (!dynamic_cast<cJednostka*>(this)) return;
    Detach(false);
    delete this;
}

namespace {

// Moves a unit that stands on the map from its list to the land-and-air pool.
template <class T>
int MoveToPool(T& unit, std::vector<T*>& mapList) {
    cUnitWorld& world = RequireUnitWorld();
    sUnitLists& units = world.Units();
    // The list passed in has to be the one for this kind of unit. A unit missing from it, such as
    // one already in the pool, is logged and left unchanged.
    if (!Contains(mapList, &unit)) {
        Log(L"ERROR: %s is not on the map and stays where it is", unit.GetName());
        return -1;
    }
    Log(L"map --> reserve pool: %s", unit.GetName());
    // Off the map, the unit is no longer anyone's to select, move or plan with.
    world.UnitRemoved(unit);
    // The hex is cleared while the coordinates are still valid; after they become -1 it could no
    // longer be found.
    LeaveHex(world.Map(), unit);
    EraseAll(mapList, &unit);
    units.landAirPool.push_back(&unit);
    // The commander stays with the unit in the pool, unlike in Detach. The result is -1 whether or
    // not the unit moved, so callers have to look at inReserve.
    unit.inReserve = true;
    unit.column = -1;
    unit.row = -1;
    return -1;
}

}  // namespace

int cJednostkaLadowa::MoveToReservePool() { return MoveToPool(*this, RequireUnitWorld().Units().landUnits); }

int cJednostkaLotnicza::MoveToReservePool() { return MoveToPool(*this, RequireUnitWorld().Units().airUnits); }
