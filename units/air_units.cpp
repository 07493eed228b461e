// Air units: action points and levels, rebasing, target marking, interception, air fights and reconnaissance.
#include "units/air_units.h"

#include <algorithm>
#include <cwctype>
#include <deque>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/marked_hexes.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/commander.h"
#include "units/country_visibility.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/naval_visibility.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_names.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Carries out the rules of air units: refilling points, levelling up, rebasing, marking targets,
// interception, air fights and reconnaissance. The numbers come from slots of the scenario
// constants, and the results of fights from two loss tables read by a die and a column. The
// marking methods count the hexes or zones a unit may act on and highlight them if asked, while
// the refusal functions at the end answer with a reason, or an empty text when the order may go
// ahead. A reconnaissance flight spends its point, then meets the best interceptor, and goes on
// only if Intercept returns false. Names and reports are taken while both units still exist; Kill
// comes after them.
constexpr int kSlotAirActionPoints = 54;    // row 8, + type - 20
constexpr int kSlotAirMaximum = 92;         // row 14, + type - 20
constexpr int kSlotDefenderLoss = 262;      // rows 35-40: + 9 x (die - 1) + column + 4
constexpr int kSlotAttackerLoss = 316;      // rows 41-46
constexpr int kSlotRebaseBase = 377;        // row 47 value 2 (types 20 and 21)
constexpr int kSlotBomberRebaseBase = 379;  // row 47 value 4 (type 22)
constexpr int kSlotRangeFactor = 1150;      // row 151, + aircraft level 1-5
constexpr int kSlotMaximumSupply = 381;     // row 48
constexpr int kSlotLevelUpFactor = 832;     // row 81, + type - 20
constexpr int kSlotLevelUpPercent = 836;    // row 83
constexpr int kSlotNavalStrikeRange = 1141; // row 145
constexpr int kSlotRebaseSupply = 1208;     // row 177, + type - 20
constexpr int kSlotCommanderFactors = 1215; // row 179: protection, double damage, bombardment bonus
constexpr int kStepTableC = 2;              // the air-combat supply modifier
constexpr int kMaxLevel = 5;

// The marks are separate bits of a hex's highlight field, so one hex can carry several of them and
// each can be cleared by itself.
constexpr int32_t kStrategicTargetBit = 64;
constexpr int32_t kRebaseBit = 128;
constexpr int32_t kReconBit = 256;
constexpr int32_t kAirFightBit = 8192;
constexpr int32_t kReconSeaZoneBit = 0x4000;
constexpr int32_t kBombardmentBit = 1024;
constexpr int32_t kNuclearBit = 4096;
constexpr int32_t kSeaStrikeBit = 0x10000;

// Turns types 20 to 22 into 0 to 2, the offset into the slots kept per air type. The clamp keeps
// any other type inside those three slots.
int TypeIndex(const cUnit& unit) { return std::clamp(unit.GetType() - kFighter, 0, 2); }

const std::wstring& NameOf(const cCountry* country) {
    // Static, so that the reference returned for a missing country stays valid after the call.
    static const std::wstring none;
    return country ? country->name : none;
}

bool AtWar(cUnitWorld& world, int a, int b) {
    // Both countries must exist before their relation is asked for; an owner or controller ID that
    // names no country counts as not at war.
    return world.Countries().ById(a) && world.Countries().ById(b) && world.Relations().IsAtWar(a, b);
}

// Every hex of the map within `range` steps of the hex, in column then row order.
template <class Visit>
void ForEachHexWithin(cMap& map, int column, int row, int range, Visit visit) {
    if (range < 0) return;
    // The square around the hex is cut to the map first, then narrowed by true hex distance. With
    // column 2 and range 5 the left edge is max(0, -3) = 0. A range of 0 visits just the hex
    // itself.
    const int left = std::max(0, column - range), right = std::min(map.GetWidth() - 1, column + range);
    const int top = std::max(0, row - range), bottom = std::min(map.GetHeight() - 1, row + range);
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            if (HexDistance(column, row, c, r) <= range) visit(map.GetHex(c, r));
}

// The loss of a results table at a die of 1-6 and a column of -4..+4.
int AirLoss(const cScenarioConstants& global, int base, int die, int column) {
    if (die < 1 || die > 6) return 0;
    // Each die has nine cells, one per column. For the defender's table, die 3 and column +1 give
    // 262 + 9 x 2 + 1 + 4 = slot 285.
    return global.Int(base + 9 * (die - 1) + std::clamp(column, -4, 4) + 4);
}

int SupplyModifier(const cScenarioConstants& global, int supply) { return global.StepTable(kStepTableC, supply); }

void PlayIfSeen(const cUnit& a, const cUnit* b, eSoundEffect effect) {
    // One spotted side is enough for the sound, so a fight between two unspotted units is not
    // given away by it. The second unit may be null.
    if (a.IsSpotted() || (b && b->IsSpotted())) PlaySoundEffect(effect);
}

// A carrier's warship level; what a carrier fights with in the air.
int WarshipLevel(const cUnit& carrier) {
    const cCountry* owner = carrier.GetOwnerCountry();
    return owner ? owner->techLevel[kTechNavy] : 0;
}

}  // namespace

// --- Ranges and commander rolls ---

int cUnit::RebaseRange() const {
    // Works like AirRange but from the rebasing base values, with a separate one for the strategic
    // bomber. A factor of 1.5 on a base of 5 gives 7.5, cut to 7.
    const cCountry* country = GetOwnerCountry();
    const int level = country ? country->techLevel[kTechAircraft] : 0;
    const cScenarioConstants& constants = OwnerConstants();
    const double base = constants.Number(GetType() == kStrategicBomber ? kSlotBomberRebaseBase : kSlotRebaseBase);
    // A level outside 1 to 5 has no slot in the row; the factor 0 then makes the range 0.
    const double factor = (level >= 1 && level <= 5) ? constants.Number(kSlotRangeFactor + level) : 0.0;
    return TruncToInt(factor * base);
}

namespace {

// The skill of the commander a roll uses (own, else supporting), 0 and false for none.
bool RollingCommander(const cUnit& unit, int& skill) {
    // The commander attached to the unit goes first; only without one is he searched for by ID.
    // The skill is set to 0 when neither is found, so the caller never reads an unset value.
    const sCommander* commander = unit.commander ? unit.commander : unit.FindCommanderById();
    skill = commander ? commander->skill : 0;
    return commander != nullptr;
}

bool CommanderRoll(const cUnit& unit, cCombatDraws& draws, int factorIndex) {
    int skill = 0;
    // No draw is taken without a commander, so the sequence of draws depends on who has one.
    if (!RollingCommander(unit, skill)) return false;
    const double chance = unit.CommanderDistanceFactor() * skill * unit.OwnerConstants().Number(kSlotCommanderFactors + factorIndex);
    // The chance is distance factor x skill x constant, cut to a whole number, and the draw has to
    // lie below it: with a chance of 30 the draws 1 to 29 succeed.
    return draws.Range(1, 100) < TruncToInt(chance);
}

}  // namespace

// The index picks the slot within the commander row: 0 for protection, 1 for double damage. The
// bonus below reads the third slot and takes no draw.
bool cUnit::RollCommanderProtection(cCombatDraws& draws) const { return CommanderRoll(*this, draws, 0); }
bool cUnit::RollCommanderDoubleDamage(cCombatDraws& draws) const { return CommanderRoll(*this, draws, 1); }

int cUnit::CommanderBonus() const {
    int skill = 0;
    if (!RollingCommander(*this, skill)) return 0;
    return TruncToInt(CommanderDistanceFactor() * skill * OwnerConstants().Number(kSlotCommanderFactors + 2));
}

// --- Action points and levels ---

void cJednostkaLotnicza::RefillActionPoints() {
    const int points = OwnerConstants().Int(kSlotAirActionPoints + TypeIndex(*this));
    // An unsupplied aircraft stays on the ground for the whole impulse.
    actionPoints_ = supply_ != 0 ? points : 0;
    // Equal to the points just given, also when these are 0. The rebase checks compare the two
    // figures to see whether the unit has already acted.
    startingActionPoints_ = actionPoints_;
}

// The price is the difference between two totals, one for the present level and one for the level
// below. With c = 200, a percent of 10 and level 3 they are 260 and 240, so the step costs 20;
// apart from rounding the level cancels out.
float cJednostkaLotnicza::LevelUpCost() {
    const cScenarioConstants& constants = OwnerConstants();
    const float c = static_cast<float>(constants.Int(kSlotAirMaximum + TypeIndex(*this)) *
                                       constants.Number(kSlotLevelUpFactor + TypeIndex(*this)));
    const float percent = static_cast<float>(constants.Number(kSlotLevelUpPercent));
    const float upTo = c + c * percent * static_cast<float>(level) / 100.0f;
    const float below = c + c * percent * static_cast<float>(level - 1) / 100.0f;
    return upTo - below;
}

void cJednostkaLotnicza::LevelUp() {
    // The cost is taken before the level rises, as LevelUpCost reads the level. Nothing is checked
    // here: whether the unit may level up is LevelUpRefusal's question, to be asked first.
    if (cCountry* owner = GetOwnerCountry()) owner->ChangeProductionPoints(-static_cast<double>(LevelUpCost()));
    ++level;
    // Levelling up uses up the rest of the unit's action points.
    actionPoints_ = 0;
}

void cJednostkaLotnicza::Attack(sCombatResult* result, cUnit* attacker, sHex*) {
    // Only a carrier's air group fights an air unit through this slot; bombers strike the hex instead.
    if (!result || !attacker || attacker->GetType() != kAircraftCarrier) return;
    cCombatDraws draws;
    AirFight(*result, *attacker, draws);
}

float cJednostkaLotnicza::CorpsUpgradeCost() {
    // Air units have no corps form: the call is logged as an error, and the price returned is 0.
    Log(L"Error: jednostek lotniczych nie da sie upgradeowac na korpus");
    return 0.0f;
}

void cJednostkaLotnicza::UpgradeToCorps() { Log(L"Error: jednostek lotniczych nie da sie upgradeowac na korpus"); }

int cJednostkaLotnicza::MarkStrategicMoveTargets(bool mark) {
    // Old marks of this kind go first, so that the count below starts on a clean map; with mark
    // false the map is left untouched and only the count is made.
    if (mark) RequireUnitWorld().Map().ClearHighlights(kStrategicTargetBit, true);
    return CountStrategicMoveHexes(mark);
}

// --- Rebasing ---

int cJednostkaLotnicza::MarkRebaseHexes(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    const int range = RebaseRange();
    // Dimming comes before the checks, so a unit that may not rebase leaves the whole map dimmed,
    // with no hex standing out.
    if (mark)
        for (sHex& hex : map.Hexes()) hex.highlightBits |= kDimmedHexBit;
    if (actionPoints_ != startingActionPoints_) return 0;
    const cScenarioConstants& constants = OwnerConstants();
    // The least supply is a percentage of the maximum: a maximum of 30 and a percentage of 50 ask
    // for 15. RebaseRefusal uses the same formula, and the two have to stay alike or marked hexes
    // would be refused.
    const int least = TruncToInt(constants.Int(kSlotMaximumSupply) * constants.Int(kSlotRebaseSupply + TypeIndex(*this)) / 100.0);
    if (supply_ < least) return 0;
    if (!map.IsInside(column, row)) return 0;
    int count = 0;
    ForEachHexWithin(map, column, row, range, [&](sHex& hex) {
        // A hex with a unit is no target, and that includes the one this unit stands on.
        if (hex.unit || !MayStandOn(hex)) return;
        ++count;
        if (!mark) return;
        // Lifts the dimming from this hex alone, then sets its rebase mark.
        hex.highlightBits &= ~kDimmedHexBit;
        hex.SetHighlight(map, kRebaseBit, -1);
    });
    return count;
}

// The flag is turned round: quiet means count only, not quiet means mark the hexes too.
int cJednostkaLotnicza::ComputeMoveRange(bool quiet) { return MarkRebaseHexes(!quiet); }

// Moves the unit without asking about range, supply or points; those are RebaseRefusal's checks.
// Only a hex off the map, held by another unit or not open to this unit stops it here.
void cJednostkaLotnicza::RebaseTo(int toColumn, int toRow) {
    cMap& map = RequireUnitWorld().Map();
    if (!map.IsInside(toColumn, toRow)) return;
    if (const sHex& target = map.GetHex(toColumn, toRow); (target.unit && target.unit != this) || !MayStandOn(target)) {
        Log(L"ERROR: %s cannot rebase to (%i, %i): the hex is held, or no land of its side", GetName(), toColumn, toRow);
        return;
    }
    PlaySoundEffect(SFX_PLANE_FLYING);
    // The old hex is emptied before the new one is filled: when both are the same hex, the other
    // order would wipe the unit off it. The hex is left alone if another unit is recorded there.
    if (map.IsInside(column, row) && map.GetHex(column, row).unit == this) map.GetHex(column, row).unit = nullptr;
    map.GetHex(toColumn, toRow).unit = this;
    column = toColumn;
    row = toRow;
    // A rebase takes all the points, not just one, so the unit does nothing more until they are
    // refilled.
    actionPoints_ = 0;
}

// --- Target marking ---

int cJednostkaLotnicza::MarkReconTargets(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (mark) map.ClearHighlights(kAllMarkerBits, true);
    // One reconnaissance until the flag is reset: after it no target is left, whatever points
    // remain. The old marks are already gone by then.
    if (airReconDone || !map.IsInside(column, row)) return 0;
    const cSeaGraph* graph = world.NavalGraph();
    // A zone counts once, whatever marks the map carried before, and is marked whole: its hexes beyond
    // the range are as good a target as those within.
    std::vector<int> zones;
    int count = 0;
    ForEachHexWithin(map, column, row, AirRange(), [&](sHex& hex) {
        if (!hex.IsWater()) {
            // On land the hex's controller decides, not a unit on it: an enemy hex is a target
            // even when it looks empty.
            if (!AtWar(world, owner, hex.controller)) return;
            ++count;
            if (mark) hex.SetHighlight(map, kReconBit, -1);
            return;
        }
        // Without a sea graph, or for water that belongs to no node, there is nothing to look at
        // and the hex is passed over.
        if (!graph || !graph->IsValidId(hex.seaNode)) return;
        if (std::find(zones.begin(), zones.end(), hex.seaNode) != zones.end()) return;
        zones.push_back(hex.seaNode);
        ++count;
        if (mark) map.HighlightSeaZone(*graph, owner, hex.seaNode, kReconSeaZoneBit, false);
    });
    return count;
}

int cJednostkaLotnicza::MarkAirFightTargets(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    // Marks already on the map are not cleared here, unlike in the other target marking of this
    // kind; this method only adds its own.
    if (actionPoints_ <= 0 || !map.IsInside(column, row)) return 0;
    int count = 0;
    ForEachHexWithin(map, column, row, AirRange(), [&](sHex& hex) {
        const cUnit* unit = hex.unit;
        if (hex.IsWater() || !unit || unit->GetCategory() != kCategoryAir) return;
        // Levels 3 to 6 count as seen. AirFightRefusal uses the same bounds when it judges by the
        // player's sight, so a marked target is not refused as unseen.
        if (unit->spottedLevel < 3 || unit->spottedLevel > 6 || !AtWar(world, owner, unit->owner)) return;
        ++count;
        if (mark) hex.SetHighlight(map, kAirFightBit, -1);
    });
    return count;
}

namespace {

// A land hex that is a bomber's target for the enemy land unit on it (with `playerSight` only a seen one).
bool EnemyLandUnitTarget(cUnitWorld& world, int owner, const sHex& hex, bool playerSight) {
    const cUnit* unit = hex.unit;
    return unit && unit->GetCategory() == kCategoryLand && AtWar(world, owner, unit->owner) &&
           (!playerSight || (unit->spottedLevel >= 3 && unit->spottedLevel <= 6));
}

// Whether the sea node holds ships of a country at war with `owner` (with `playerSight` only the seen ones).
bool EnemyShipsAt(cUnitWorld& world, const cSeaGraph& graph, int owner, int seaNode, bool playerSight) {
    // With the player's sight the node's own count of visible enemy ships answers, and `owner` is
    // not consulted; otherwise the ships are searched, and one without a fleet is passed over
    // because it lies at no node.
    if (playerSight) return graph.Node(seaNode).CountVisibleEnemyShips() > 0;
    for (const cJednostkaMorska* ship : world.Units().navalUnits)
        if (ship->fleet && ship->fleet->node == seaNode && AtWar(world, owner, ship->owner)) return true;
    return false;
}

}  // namespace

// Decides for one hex whether this unit may strike it, on land by the air range and at sea by the
// naval strike range. MarkBombardmentTargets relies on it, so that marks and strikes follow one
// rule.
bool cJednostkaLotnicza::IsBombardmentTarget(const sHex& hex, bool playerSight) const {
    cUnitWorld& world = RequireUnitWorld();
    if (!world.Map().IsInside(column, row)) return false;
    if (!hex.IsWater()) {
        if (HexDistance(column, row, hex.column, hex.row) > AirRange()) return false;
        // An enemy land unit makes the hex a target for any bomber, with or without a city; only
        // when there is none does the city matter.
        if (EnemyLandUnitTarget(world, owner, hex, playerSight)) return true;
        if (!hex.city || !AtWar(world, owner, hex.controller)) return false;
        if (GetType() == kStrategicBomber) return true;
        // A tactical bomber does not bomb the city itself, nor an air unit on the ground: only a port there.
        const cSeaGraph* ports = world.NavalGraph();
        // The node anchored at the hex must be valid before it is read, and must be a port itself.
        return hex.city->IsPort() && ports && ports->IsValidId(hex.anchoredSeaNode) &&
               ports->Node(hex.anchoredSeaNode).IsPort();
    }
    // At sea the target is the zone: any hex of a zone with a hex in the naval strike range is the same target,
    // as the marks show the zone whole.
    const cSeaGraph* graph = world.NavalGraph();
    if (!graph || !graph->IsValidId(hex.seaNode)) return false;
    if (!EnemyShipsAt(world, *graph, owner, hex.seaNode, playerSight)) return false;
    // Reach is checked last because it walks over all hexes in the strike range, while the tests
    // before it are cheaper refusals.
    return CoversSeaNode(hex.seaNode);
}



// Counts the targets and, if given, sorts them into `kinds`. The counters in `kinds` are added to
// and not reset, so they should start at 0.
int cJednostkaLotnicza::MarkBombardmentTargets(bool mark, sBombardmentTargets* kinds) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (mark) map.ClearHighlights(kAllMarkerBits, true);
    if (actionPoints_ <= 0 || !map.IsInside(column, row)) return 0;
    const cSeaGraph* graph = world.NavalGraph();
    // The search uses the larger of the two ranges, since land and sea have their own;
    // IsBombardmentTarget then applies the right one. With an air range of 4 and a strike range of
    // 6, land hexes 5 away are visited but turned down.
    const int reach = std::max(AirRange(), OwnerConstants().Int(kSlotNavalStrikeRange));
    std::vector<int> zonesSeen;
    int count = 0;
    ForEachHexWithin(map, column, row, reach, [&](sHex& hex) {
        if (hex.IsWater()) {
            // The zone is judged once, by the strike's own check, from its first hex in reach.
            if (std::find(zonesSeen.begin(), zonesSeen.end(), hex.seaNode) != zonesSeen.end()) return;
            // Noted before the zone is judged, so a zone that was turned down is not judged again
            // from its next hex.
            zonesSeen.push_back(hex.seaNode);
        }
        // Judged by the player's sight: the marks must not give away a unit or fleet that has not
        // been seen.
        if (!IsBombardmentTarget(hex, true)) return;
        if (!hex.IsWater()) {
            ++count;
            if (mark) hex.SetHighlight(map, kBombardmentBit, -1);
            // A target for its unit, or else for its city (a tactical bomber's only for the port there).
            if (kinds && EnemyLandUnitTarget(world, owner, hex, true)) {
                // A hex with an enemy unit goes under units alone. Without one, a strategic bomber
                // may add both a city and a port for a single hex, so the kinds can add up to more
                // than the count returned.
                ++kinds->units;
            } else if (kinds) {
                if (GetType() == kStrategicBomber) ++kinds->cities;
                if (hex.city && hex.city->IsPort() && graph && graph->IsValidId(hex.anchoredSeaNode) &&
                    graph->Node(hex.anchoredSeaNode).IsPort())
                    ++kinds->ports;
            }
            return;
        }
        // A zone counts once and is marked whole: any of its hexes is the same target.
        ++count;
        if (kinds) ++kinds->seaZones;
        if (mark && graph) map.HighlightSeaZone(*graph, owner, hex.seaNode, kSeaStrikeBit, false);
    });
    return count;
}

bool cJednostkaLotnicza::IsNuclearTarget(const sHex& hex) const {
    // Asks only for enemy-held land within the air range; units and cities on the hex play no
    // part. The unit's own place is checked first, as the distance means nothing for a unit off
    // the map.
    cUnitWorld& world = RequireUnitWorld();
    return world.Map().IsInside(column, row) && !hex.IsWater() && AtWar(world, owner, hex.controller) &&
           HexDistance(column, row, hex.column, hex.row) <= AirRange();
}

int cJednostkaLotnicza::MarkNuclearTargets(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    // Clears the marks of the other orders too, so that the nuclear targets stand alone on the
    // map.
    if (mark) map.ClearHighlights(kAllMarkerBits, true);
    if (actionPoints_ <= 0 || !map.IsInside(column, row)) return 0;
    int count = 0;
    ForEachHexWithin(map, column, row, AirRange(), [&](sHex& hex) {
        if (!IsNuclearTarget(hex)) return;
        ++count;
        if (mark) hex.SetHighlight(map, kNuclearBit, -1);
    });
    return count;
}

// Finds the weakest enemy of the given type in range, or null. Sight plays no part in the choice.
cJednostkaLotnicza* cJednostkaLotnicza::FindAirFightTarget(int type) const {
    cUnitWorld& world = RequireUnitWorld();
    const cScenarioConstants& global = world.GlobalConstants();
    const int range = AirRange();
    cJednostkaLotnicza* best = nullptr;
    int bestScore = 0;
    for (cJednostkaLotnicza* unit : world.Units().airUnits) {
        if (unit->GetType() != type || !AtWar(world, owner, unit->owner)) continue;
        if (HexDistance(column, row, unit->column, unit->row) > range) continue;
        // Supply modifier, strength and level make the score, and the lowest wins: -1 + 4 + 2 = 5
        // is preferred to 7. On a tie the unit that comes first in the list stays chosen.
        const int score = SupplyModifier(global, unit->GetSupply()) + unit->GetStrength() + unit->level;
        if (!best || score < bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    return best;
}

// Whether a hex of the node lies within the naval strike range. ReachesSeaZone asks the same with
// the air range and serves reconnaissance, so the two may differ for the same node.
bool cJednostkaLotnicza::CoversSeaNode(int seaNode) const {
    cMap& map = RequireUnitWorld().Map();
    if (!map.IsInside(column, row)) return false;
    bool covered = false;
    ForEachHexWithin(map, column, row, OwnerConstants().Int(kSlotNavalStrikeRange), [&](sHex& hex) {
        if (hex.IsWater() && hex.seaNode == seaNode) covered = true;
    });
    return covered;
}

// --- Interceptors ---

namespace {

// Keeps the strongest candidate seen so far. The starting power of -1 lets a candidate of power 0
// win over none, and an equal later one does not replace an earlier one.
struct sBestInterceptor {
    cUnit* unit = nullptr;
    int power = -1;

    void Consider(cUnit* candidate, int candidatePower) {
        Log(L"Possible interceptor: %s, power: %i", candidate->GetName(), candidatePower);
        if (candidatePower <= power) return;
        Log(L"Interceptor above is best so far!");
        power = candidatePower;
        unit = candidate;
    }
    cUnit* Finish() const {
        Log(unit ? L"Searching for interceptor finished" : L"Searching for interceptor finished, no interceptor found");
        return unit;
    }
};

// A fighter strong enough to intercept: above half of its owner's full fighter strength.
bool StrongFighterAtWar(cUnitWorld& world, const cJednostkaLotnicza& unit, int countryId) {
    // The half is a whole-number division: of a maximum of 9 it is 4, so strength 5 is enough; of
    // 10 it is 5, and 6 is needed.
    return unit.GetType() == kFighter && AtWar(world, unit.owner, countryId) &&
           unit.GetStrength() > unit.OwnerConstants().Int(kSlotAirMaximum) / 2;
}

}  // namespace

// The country given is the one whose aircraft are being met; fighters at war with it are
// considered. The result is null when none is strong and near enough.
cJednostkaLotnicza* FindLandInterceptor(const sHex& hex, int countryId) {
    cUnitWorld& world = RequireUnitWorld();
    const cScenarioConstants& global = world.GlobalConstants();
    Log(L"Searching for interceptor while attacking hex (%i, %i / land)", hex.column, hex.row);
    sBestInterceptor best;
    for (cJednostkaLotnicza* unit : world.Units().airUnits) {
        if (!StrongFighterAtWar(world, *unit, countryId)) continue;
        // Measured from the fighter's own hex to the one attacked, within that fighter's range;
        // where the attacker started from does not matter.
        if (HexDistance(unit->column, unit->row, hex.column, hex.row) > unit->AirRange()) continue;
        best.Consider(unit, unit->GetStrength() + unit->level + SupplyModifier(global, unit->GetSupply()));
    }
    // The cast holds because only units from the air list were considered above.
    return static_cast<cJednostkaLotnicza*>(best.Finish());
}

cUnit* FindSeaInterceptor(int seaNode, int countryId) {
    cUnitWorld& world = RequireUnitWorld();
    const cScenarioConstants& global = world.GlobalConstants();
    const cSeaGraph* graph = world.NavalGraph();
    Log(L"Searching for interceptor while attacking sea node: %s)",
        graph && graph->IsValidId(seaNode) ? graph->Node(seaNode).name : std::to_wstring(seaNode));
    // One contest for carriers and land-based fighters. Carriers are considered first, so on equal
    // power the carrier is kept.
    sBestInterceptor best;
    for (cJednostkaMorska* ship : world.Units().navalUnits) {
        // A carrier must have enough hit points to fight, and below it must lie at the very node
        // attacked; nearness is not enough.
        if (ship->GetType() != kAircraftCarrier || ship->hitPoints < ship->OwnerConstants().Int(kSlotCarrierFightingHp)) continue;
        if (!AtWar(world, ship->owner, countryId) || !ship->fleet || ship->fleet->node != seaNode) continue;
        best.Consider(ship, ship->hitPoints);
    }
    Log(L"Searching for interceptor from land based airunit");
    for (cJednostkaLotnicza* unit : world.Units().airUnits) {
        // The strength test comes first and spares the walk over the hexes for fighters that would
        // not qualify anyway.
        if (!StrongFighterAtWar(world, *unit, countryId) || !unit->CoversSeaNode(seaNode)) continue;
        best.Consider(unit, unit->GetStrength() + global.StepTable(kStepTableC, 0) + unit->GetSupply() + unit->level);
    }
    return best.Finish();
}

// One measure for both kinds of air fighter: strength for an air unit, hit points for a ship, 0
// for anything else.
int AirStrengthOf(const cUnit& unit) {
    if (const auto* air = dynamic_cast<const cJednostkaLotnicza*>(&unit)) return air->GetStrength();
    if (const auto* carrier = dynamic_cast<const cJednostkaMorska*>(&unit)) return carrier->hitPoints;
    return 0;
}

int TakeAirLoss(cUnit& unit, int points) {
    const int before = AirStrengthOf(unit);
    // A unit cannot lose more than it has, nor gain from a negative figure: 5 points against a
    // strength of 3 give a loss of 3. The value returned is what reports and loss counts should
    // use.
    const int lost = std::clamp(points, 0, std::max(before, 0));
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit)) air->SetStrength(before - lost);
    else if (auto* carrier = dynamic_cast<cJednostkaMorska*>(&unit)) carrier->hitPoints = before - lost;
    return lost;
}

// Takes a carrier's loss but leaves it its minimum of hit points. With 3 points, a loss of 3 and a
// minimum of 1, the carrier keeps 1 and the loss returned is 2.
int TakeInterceptionLoss(cJednostkaMorska& carrier, int points) {
    const int before = carrier.hitPoints;
    TakeAirLoss(carrier, points);
    carrier.KeepMinimumHp();
    // Raising the carrier to the minimum must not heal one that was already below it; this caps it
    // at what it had, and the loss is then 0.
    carrier.hitPoints = std::min(carrier.hitPoints, before);
    return before - carrier.hitPoints;
}

std::wstring UnitAsSeenBy(cUnitWorld& world, int countryId, const cUnit& unit) {
    // Only a country that sees the unit reads its name; the others get its type and owner.
    if (CountrySeesUnit(world, countryId, unit)) return FormatKey("report_unit_named", unit.GetName(), OwnerName(unit));
    return FormatKey("report_unit_unseen", TypeName(unit), OwnerName(unit));
}

namespace {

// A letter of a name: the game's names are Windows-1252, whose letters past ASCII lie from 0xC0 up to Latin
// Extended (Œ, Š, Ž, Ÿ); the C locale's iswalnum knows none of them.
bool IsNameLetter(wchar_t c) { return std::iswalnum(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7); }

// The first whole mention of `what` at or after `from` (not part of a longer name: "Bomber 2" in "Bomber 21").
size_t FindMention(const std::wstring& text, const std::wstring& what, size_t from) {
    // An empty text is found at every position, so a replacement of it would have no end.
    if (what.empty()) return std::wstring::npos;
    for (size_t at = text.find(what, from); at != std::wstring::npos; at = text.find(what, at + 1)) {
        const size_t end = at + what.size();
        // A letter or digit on either side means a longer name; the search then goes on one
        // character further.
        if ((end < text.size() && IsNameLetter(text[end])) || (at > 0 && IsNameLetter(text[at - 1]))) continue;
        return at;
    }
    return std::wstring::npos;
}

// Replaces each whole mention of `what`.
void ReplaceMentions(std::wstring& text, const std::wstring& what, const std::wstring& with) {
    // The search resumes behind the text just put in, so a replacement that itself holds the name
    // is not replaced again.
    for (size_t at = FindMention(text, what, 0); at != std::wstring::npos; at = FindMention(text, what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool HoldsWord(const std::wstring& text, const std::wstring& word) { return FindMention(text, word, 0) != std::wstring::npos; }

// The text with each whole mention of the names put out of reach (longest first), and the way back.
struct sHeldNames {
    std::vector<std::pair<std::wstring, std::wstring>> held;  // marker, name or text put in
    // Form swaps only these first entries; the texts added later by Put are no names to look for.
    size_t names = 0;                                         // the first entries are names held
    std::wstring NextMarker() const {
        // A private-use character never stands in a name of the game's files; its number is one too: a digit
        // of it would be a mention of a unit named "1".
        std::wstring marker(1, wchar_t(0xE000));
        // The number is the count of entries so far, which makes each marker unique as long as an
        // entry is added before the next is asked for. Entry 12 gives E000, E011, E012, E001.
        for (wchar_t digit : std::to_wstring(held.size())) marker += wchar_t(0xE010 + (digit - L'0'));
        // The closing character keeps marker 1 from being found at the start of marker 12.
        return marker + wchar_t(0xE001);
    }
    void Hold(std::wstring& text, std::vector<std::wstring> longer) {
        // Longest first, so that a short name inside a longer one does not break the longer one up
        // before it is held.
        std::sort(longer.begin(), longer.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        for (const std::wstring& name : longer) {
            std::wstring marker = NextMarker();
            ReplaceMentions(text, name, marker);
            held.emplace_back(std::move(marker), name);
        }
        names = held.size();
    }
    // A form of the name as the held text reads it: "Tirpitz (Battleship, Tirpitz Group, Borvia)" holds the fleet.
    std::wstring Form(std::wstring form) const {
        // The text has already been changed by Hold, so a form built from plain names would no
        // longer be found in it; the same swaps make the two match again.
        for (size_t i = 0; i < names; ++i) ReplaceMentions(form, held[i].second, held[i].first);
        return form;
    }
    // What a mention becomes, out of reach of the later forms until the text is restored.
    std::wstring Put(const std::wstring& text) {
        // The marker stands in for the final text, so that a later, shorter form cannot find the
        // unit's type or country inside a replacement already made.
        std::wstring marker = NextMarker();
        held.emplace_back(marker, text);
        return marker;
    }
    void Restore(std::wstring& text) const {
        // Newest first: a text holding an older marker would still have it resolved when that
        // older entry's turn comes.
        for (auto entry = held.rbegin(); entry != held.rend(); ++entry)
            for (size_t at = text.find(entry->first); at != std::wstring::npos; at = text.find(entry->first, at)) {
                text.replace(at, entry->first.size(), entry->second);
                // Steps over the text just put back, so the search does not start again inside it.
                at += entry->second.size();
            }
    }
};

// The names of the world's countries, sea zones and ports that hold `name` as a word.
std::vector<std::wstring> ClashesOf(cUnitWorld& world, const std::wstring& name) {
    std::vector<std::wstring> clashes;
    // A nameless unit can clash with nothing.
    if (name.empty()) return clashes;
    for (const auto& country : world.Countries())
        if (country && HoldsWord(country->name, name)) clashes.push_back(country->name);
    // A ship or fleet named like the port or the sea zone a strike aims at.
    if (const cSeaGraph* graph = world.NavalGraph())
        for (int id = 1; id <= graph->NodeCount(); ++id)
            if (HoldsWord(graph->Node(id).name, name)) clashes.push_back(graph->Node(id).name);
    return clashes;
}

}  // namespace

// Takes down the unit's names and the countries that see it at this moment. The texts are built
// from this record later, when the unit may have been destroyed.
sUnitAsSeen sUnitAsSeen::Of(cUnitWorld& world, const cUnit& unit) {
    sUnitAsSeen seen{unit.GetName(), TypeName(unit), OwnerName(unit), {}, {}, {}};
    if (const auto* ship = dynamic_cast<const cJednostkaMorska*>(&unit); ship && ship->fleet) seen.fleet = ship->fleet->GetName();
    for (const auto& country : world.Countries()) {
        // Kept as IDs, so that SeenBy can answer for any reader without the unit.
        if (country && CountrySeesUnit(world, country->id, unit)) seen.seenBy.push_back(country->id);
    }
    seen.clashes = ClashesOf(world, seen.name);
    return seen;
}

sUnitAsSeen sUnitAsSeen::Of(cUnitWorld& world, const cFleet& fleet) {
    const cCountry* owner = world.Countries().ById(fleet.owner);
    sUnitAsSeen seen{fleet.GetName(), KeyText("report_fleet_kind"), owner ? owner->name : std::wstring(), {}, {}};
    for (const auto& country : world.Countries()) {
        if (!country) continue;
        for (const cJednostkaMorska* ship : fleet.ships) {
            if (!ship || !CountrySeesUnit(world, country->id, *ship)) continue;
            seen.seenBy.push_back(country->id);
            // One ship seen is enough for the whole fleet to count as seen, and the country is
            // entered just once.
            break;
        }
    }
    seen.clashes = ClashesOf(world, seen.name);
    return seen;
}

// Judges by the sight recorded when the record was made, not by what the reader sees now.
bool sUnitAsSeen::SeenBy(int reader) const { return std::find(seenBy.begin(), seenBy.end(), reader) != seenBy.end(); }

std::wstring sUnitAsSeen::NameFor(int reader) const { return SeenBy(reader) ? name : FormatKey("report_unseen_kind", type); }

// Rewrites a finished story for a reader who did not see the unit, replacing its name with its
// type and country. `kept` holds other names the text may use, which must stay as they are.
std::wstring sUnitAsSeen::StoryFor(int reader, std::wstring story, bool alone, const std::vector<std::wstring>& kept) const {
    if (SeenBy(reader)) return story;
    const std::wstring unseen = FormatKey("report_unseen_kind", type);
    const std::wstring withCountry = FormatKey("report_unit_unseen", type, country);
    // Longer names that hold this one as a word are no mention of it.
    sHeldNames held;
    // With a unit called "Wolf", a port called "Wolf Bay" is held back first; otherwise the port
    // would turn into a unit's description. A name equal in length is not longer and is handled
    // further down.
    std::vector<std::wstring> longer;
    for (const std::vector<std::wstring>* names : {&kept, &clashes})
        for (const std::wstring& other : *names)
            if (other.size() > name.size() && HoldsWord(other, name)) longer.push_back(other);
    held.Hold(story, longer);
    // A form replaced where the held text still names the unit in it (not where a longer held name swallowed it).
    const auto replace = [&](const std::wstring& form, const std::wstring& with) {
        // Two tests: the form must occur in the story, and it must still contain the name on its
        // own. A form whose name was swallowed by a longer held one would replace the wrong thing.
        const std::wstring seenForm = held.Form(form);
        if (HoldsWord(story, seenForm) && HoldsWord(seenForm, name)) ReplaceMentions(story, seenForm, held.Put(with));
    };
    // The longest forms first: each holds the name alone.
    if (!fleet.empty()) replace(name + L" (" + type + L", " + fleet + L", " + country + L")", withCountry);
    // This form breaks over two lines, with the name on the first and the fleet and country on the
    // second; it has to match the layout of the text letter by letter.
    replace(type + L" " + name + L"\n   (" + fleet + L", " + country + L")", withCountry);
    replace(KeyText("report_the") + L" " + type + L" " + name, withCountry);  // "the fleet <name>"
    // Only here does the country stay out: type and name alone named no country, so the
    // replacement adds none.
    replace(type + L" " + name, unseen);
    replace(name + L" (" + country + L")", withCountry);
    // The name alone: not where it is the very name of a place, a country or another unit the text names.
    const bool namesOther = std::any_of(clashes.begin(), clashes.end(), [&](const auto& c) { return c == name; }) ||
                            std::any_of(kept.begin(), kept.end(), [&](const auto& c) { return c == name; });
    // The bare name is the riskiest form, so it is replaced only if the caller allows it and no
    // place, country or kept unit has exactly that name.
    if (alone && !namesOther) replace(name, withCountry);
    // Must come last: until here the story holds markers that no reader should see.
    held.Restore(story);
    return story;
}

std::wstring InterceptionDetails(cUnitWorld& world, const cUnit& unit, const std::string& key, int left, double otherLost) {
    // The details go to the player looking on, whichever side he is on, so his sight decides and
    // not the owner's.
    const int viewer = world.ViewingCountryId();
    if (CountrySeesUnit(world, viewer, unit))
        return FormatKey(key.c_str(), unit.GetName(), OwnerName(unit), std::max(left, 0), otherLost);
    // The unseen text leaves out how much the unit has left, since that is known only of a unit in
    // sight; the other side's loss is given in both.
    return FormatKey((key + "_unseen").c_str(), UnitAsSeenBy(world, viewer, unit), otherLost);
}

void ReportInterception(cUnitWorld& world, const sInterceptionStory& story) {
    // Reads the names, owners and sight of both units, so it has to run before either of them is
    // killed.
    if (!story.intercepted || !story.interceptor) return;
    const cUnit& intercepted = *story.intercepted;
    const cUnit& interceptor = *story.interceptor;
    // Each side reads which of the two fell, as it sees them.
    auto destroyed = [&](int reader, const cUnit& unit) {
        return L"\n" + (CountrySeesUnit(world, reader, unit)
                            ? FormatKey("combatresult_destroyed", unit.GetName())
                            : FormatKey("report_unseen_unit_destroyed", TypeName(unit), OwnerName(unit)));
    };
    auto fallen = [&](int reader) {
        std::wstring text;
        // The values left are whole numbers, so below 1 means nothing left. Both units may fall in
        // the same fight, and then both lines are added.
        if (story.interceptedLeft < 1) text += destroyed(reader, intercepted);
        // An intercepting carrier keeps its least hit points: only a fighter falls.
        if (story.interceptorLeft < 1 && interceptor.GetCategory() == kCategoryAir) text += destroyed(reader, interceptor);
        return text;
    };
    // The intercepted unit was on its way to a target and counts as the attacker; the interceptor
    // is the defender.
    const int attacker = intercepted.owner;
    const int defender = interceptor.owner;
    world.AddReport({kReportAirFightAttack, 0, 0, 0, 0, attacker, 1,
                     FormatKey("report_interception_attacker", UnitAsSeenBy(world, attacker, intercepted),
                               UnitAsSeenBy(world, attacker, interceptor), story.interceptedLoss,
                               std::max(story.interceptedLeft, 0), story.interceptorLoss) +
                         KeyText(story.stopped ? "report_details_interception_succeeded_att"
                                               : "report_details_interception_failed_att") +
                         fallen(attacker)});
    // The mirror of the report above: own loss and what is left come first, then the other side's
    // loss, each unit named as this side sees it.
    world.AddReport({kReportAirFightDefence, 0, 0, 0, 0, defender, 1,
                     FormatKey("report_interception_defender", UnitAsSeenBy(world, defender, interceptor),
                               UnitAsSeenBy(world, defender, intercepted), story.interceptorLoss,
                               std::max(story.interceptorLeft, 0), story.interceptedLoss) +
                         KeyText(story.stopped ? "report_details_interception_succeeded"
                                               : "report_details_interception_failed") +
                         fallen(defender)});
}

// --- Interception ---

bool cJednostkaLotnicza::Intercept(cUnit* interceptor, sCombatResult* result) {
    // Nothing to fight or nowhere to record it counts as no interception, so false lets the
    // mission go on.
    if (!interceptor || !result) return false;
    cCombatDraws draws;
    return Intercept(*interceptor, *result, draws);
}

// Fights one round between this unit and an interceptor. True means the mission is over, as this
// unit was shot down or turned back; false means it goes on, even with losses.
bool cJednostkaLotnicza::Intercept(cUnit& interceptor, sCombatResult& result, cCombatDraws& draws) {
    cUnitWorld& world = RequireUnitWorld();
    auto* fighter = dynamic_cast<cJednostkaLotnicza*>(&interceptor);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&interceptor);
    if (!fighter && !carrier) return false;
    const int interceptorStrength = fighter ? fighter->GetStrength() : carrier->hitPoints;
    // A fighter counts its own level, a carrier the navy technology of its owner.
    const int interceptorLevel = fighter ? fighter->level : WarshipLevel(*carrier);
    PlayIfSeen(*this, &interceptor, SFX_AIR_TO_AIR_COMBAT);
    result.kind = kCombatInterception;
    // Both records are made before the losses, while the two units can still be named and seen.
    result.Names(sUnitAsSeen::Of(world, *this));
    result.Names(sUnitAsSeen::Of(world, interceptor));
    Log(L"%s tries to intercept %s", interceptor.GetName(), GetName());

    // The interceptor reads the tables as an air fight's attacker: the stronger side loses less.
    const int column = std::clamp((interceptorLevel + interceptorStrength) - (level + strength_), -4, 4);
    // The column compares level plus strength of both sides: an interceptor of level 3 and
    // strength 6 against level 2 and strength 4 reads 9 - 6 = +3. One die serves both tables.
    const int die = draws.Range(1, 6);
    draws.Rolled(die, die, column);
    const cScenarioConstants& global = world.GlobalConstants();
    int interceptorLoss = AirLoss(global, kSlotAttackerLoss, die, column);
    // Each side loses the table's figure, or all it has when that is less.
    const int ownLoss = TakeAirLoss(*this, AirLoss(global, kSlotDefenderLoss, die, column));

    int interceptorLeft = 0;
    if (fighter) {
        interceptorLoss = TakeAirLoss(*fighter, interceptorLoss);
        interceptorLeft = fighter->GetStrength();
    } else {
        // A carrier goes through the variant that keeps its minimum, so an interception alone does
        // not sink it; a fighter can drop to 0.
        interceptorLoss = TakeInterceptionLoss(*carrier, interceptorLoss);
        interceptorLeft = carrier->hitPoints;
    }

    // The first country is the one that caused the loss, the second the one that bore it.
    world.LossesMatrix().AddLosses(owner, interceptor.owner, static_cast<float>(interceptorLoss));
    world.LossesMatrix().AddLosses(interceptor.owner, owner, static_cast<float>(ownLoss));

    const float h = static_cast<float>(ownLoss), f = static_cast<float>(interceptorLoss);
    result.interceptionFought = true;
    // Added to and not set, because the same result can go on to take the losses of what follows
    // the interception.
    result.attackerLosses += h;
    result.defenderLosses += f;
    result.attackerText += FormatKey("report_looses_interception", h) + L"\n";
    result.attackerCountry = owner;
    result.defenderText += FormatKey("report_looses_interception", f) + L"\n";
    result.defenderCountry = interceptor.owner;
    // Each side's own loss is its line above: the story says what is left and what the other side lost, each
    // unit named as the player who reads the result sees it.
    result.attackerDetails += InterceptionDetails(world, *this, "report_details_interception_att", strength_, f) + L"\n";
    result.defenderDetails += InterceptionDetails(world, interceptor, "report_details_interception", interceptorLeft, h) + L"\n";
    Log(L"Intercepcja w toku, linia 486");

    // The value is a whole number, so below 0.1 means 0. Only a fighter can be down; a carrier is
    // left out by the first test.
    const bool interceptorDown = fighter && interceptorLeft < 0.1;
    const bool ownDown = strength_ < 0.1;
    // The last value repeats the outcome decided below: stopped if this unit is down, or if the
    // interceptor still flies and this unit lost more. A change to one has to be made to the
    // other. The report goes out before the interceptor is killed.
    ReportInterception(world, {this, &interceptor, ownLoss, strength_, interceptorLoss, interceptorLeft,
                               ownDown || (!interceptorDown && ownLoss > interceptorLoss)});
    if (interceptorDown) {
        // The interceptor is gone whatever became of this unit.
        fighter->Kill();
        // From here on only the flags and numbers taken earlier are used, not the interceptor.
        result.defenderKilled = true;
        result.defenderDetails += KeyText("report_unit_killed") + L"\n";
    }
    if (ownDown) {
        // Shot down, also when the interceptor fell with it: the mission is over either way.
        result.interceptionSucceeded = true;
        // This unit is only flagged as killed here; the method does not remove it, as it does with
        // a fallen interceptor.
        result.attackerKilled = true;
        result.attackerDetails += KeyText("report_unit_killed") + L"\n" +
                                  KeyText("report_details_interception_succeeded_att") + L"\n";
        result.defenderDetails += KeyText("report_details_interception_succeeded") + L"\n";
        Log(L"Intercepcja udana, ataker zabity");
        return true;
    }
    // With the interceptor gone nobody is left to turn the unit back, so the losses are no longer
    // compared.
    if (interceptorDown) {
        result.defenderDetails += KeyText("report_details_interception_failed") + L"\n";
        result.attackerDetails += KeyText("report_details_interception_failed_att") + L"\n";
        Log(L"Intercepcja nieudana, interceptor zdechl");
        return false;
    }
    // A unit that survives is still turned back if it lost more: 2 against 1 ends the mission.
    // Equal losses, such as 1 against 1, let it go on.
    if (ownLoss > interceptorLoss) {
        result.attackerDetails += KeyText("report_details_interception_succeeded_att") + L"\n\n";
        result.defenderDetails += KeyText("report_details_interception_succeeded") + L"\n\n";
        Log(L"Intercepcja udana, interceptor straci\u0142 mniej ni\u017c ataker");
        result.interceptionSucceeded = true;
        return true;
    }
    result.defenderDetails += KeyText("report_details_interception_failed") + L"\n\n";
    result.attackerDetails += KeyText("report_details_interception_failed_att") + L"\n\n";
    Log(L"Intercepcja nieudana, interceptor straci\u0142 wi\u0119cej ni\u017c ataker");
    return false;
}

// --- Air fight ---

void cJednostkaLotnicza::AirFight(sCombatResult& result, cUnit& attacker, cCombatDraws& draws) {
    // This unit is the defender, and the attacker is an air unit or a carrier. Losses are applied
    // to both, then the texts and reports are written, and a fallen defender is removed at the
    // very end.
    cUnitWorld& world = RequireUnitWorld();
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&attacker);
    if (!air && !carrier) return;
    const int attackerStrength = air ? air->GetStrength() : carrier->hitPoints;
    // The attacker's level counts one lower than the defender's, so two units alike in strength,
    // level and supply fight at column -1.
    const int attackerLevel = air ? air->level - 1 : WarshipLevel(*carrier) - 1;
    // A carrier has no air supply to read here and is counted with a fixed 30.
    const int attackerSupply = air ? air->GetSupply() : 30;
    // Only an air unit pays its action point here; a carrier's are not touched.
    if (air) air->AddActionPoints(-1);

    result.kind = kCombatAirFight;
    result.attackerCountry = attacker.owner;
    result.defenderCountry = owner;
    result.Names(sUnitAsSeen::Of(world, attacker));
    result.Names(sUnitAsSeen::Of(world, *this));
    const cScenarioConstants& global = world.GlobalConstants();
    const int attackerModifier = SupplyModifier(global, attackerSupply);
    const int defenderModifier = SupplyModifier(global, supply_);
    Log(L"%s (strength:%i, level:%i, supply:%i) airfight with %s (strength:%i, level:%i, supply: %i)", attacker.GetName(),
        attackerStrength, attackerLevel, attackerModifier, GetName(), strength_, level, defenderModifier);

    const int column = std::clamp((attackerModifier + attackerLevel + attackerStrength) -
                                      (defenderModifier + level + strength_),
                                  -4, 4);
    // A single die is read in both tables, so the two losses are linked: the column favours one
    // side, and the die picks the same row for both.
    const int die = draws.Range(1, 6);
    draws.Rolled(die, die, column);
    int attackerLoss = AirLoss(global, kSlotAttackerLoss, die, column);
    int defenderLoss = AirLoss(global, kSlotDefenderLoss, die, column);
    // Both rolls are made whenever a side has a commander to roll for.
    const bool attackerSpared = air && air->RollCommanderProtection(draws);
    // Rolled in a statement of its own and not joined to the attacker's, so the attacker's luck
    // does not decide whether this draw is made.
    const bool defenderSpared = RollCommanderProtection(draws);
    if (attackerSpared) attackerLoss = 0;
    if (defenderSpared) defenderLoss = 0;
    // Kept before the loss is taken, as the report line below gives the strength the defender
    // entered the fight with.
    const int defenderBefore = strength_;
    // Each side loses the table's figure, or all it has when that is less: the loss shown and counted.
    attackerLoss = TakeAirLoss(attacker, attackerLoss);
    // From here the variable holds the loss really taken, which is what the matrix, the texts and
    // the reports use.
    defenderLoss = TakeAirLoss(*this, defenderLoss);

    world.LossesMatrix().AddLosses(attacker.owner, owner, static_cast<float>(defenderLoss));
    world.LossesMatrix().AddLosses(owner, attacker.owner, static_cast<float>(attackerLoss));
    Log(L"Column = %+i, D6=%i, att losses=%i, def losses=%i", column, die, attackerLoss, defenderLoss);

    // A fallen attacker is only flagged here. A carrier attacking gets no minimum of hit points,
    // unlike one that intercepts.
    if (AirStrengthOf(attacker) < 1) {
        result.attackerDetails += KeyText("report_unit_killed");
        result.attackerKilled = true;
    }
    const float aLoss = static_cast<float>(attackerLoss), dLoss = static_cast<float>(defenderLoss);
    result.attackerLosses += aLoss;
    result.attackerText += FormatKey("report_looses_air_fight", aLoss) + L"\n";
    const cCountry* defenderOwner = GetOwnerCountry();
    const cCountry* attackerOwner = attacker.GetOwnerCountry();
    result.defenderDetails += FormatKey("report_air_fight", std::wstring(GetUnitSubtypeNameKey(GetType())), GetName(),
                                   NameOf(defenderOwner), defenderBefore) +
                              L"\n";
    result.defenderLosses += dLoss;
    result.defenderText += FormatKey("report_looses_air_fight", dLoss) + L"\n";

    // Both reports say which of the two fell.
    std::wstring fallen;
    // Built before the kill at the end, since the defender's name is still needed.
    if (result.attackerKilled) fallen += L"\n" + FormatKey("combatresult_destroyed", attacker.GetName());
    if (strength_ < 0.1) fallen += L"\n" + FormatKey("combatresult_destroyed", GetName());
    // One report is filled twice: first as the attack for the attacker's country, then with kind,
    // country and text changed as the defence for this unit's owner.
    sReport report;
    report.kind = kReportAirFightAttack;
    report.countryId = attacker.owner;
    report.text =
        FormatKey("report_air_combat_attacker", attacker.GetName(), GetName(), NameOf(defenderOwner), aLoss, dLoss) + fallen;
    world.AddReport(report);
    report.kind = kReportAirFightDefence;
    report.countryId = owner;
    report.text =
        FormatKey("report_air_combat_defender", GetName(), attacker.GetName(), NameOf(attackerOwner), aLoss, dLoss) + fallen;
    world.AddReport(report);

    if (strength_ < 0.1) {
        result.defenderDetails += KeyText("report_unit_killed");
        result.defenderKilled = true;
        result.defenderDetails += L"\n\n";
        Kill();  // this unit is gone from here on
        return;
    }
    result.defenderDetails += L"\n\n";
}

// --- Reconnaissance ---

void cJednostkaLotnicza::AirReconOfHex(int targetColumn, int targetRow, sCombatResult& result, cCombatDraws& draws) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (!map.IsInside(targetColumn, targetRow)) return;
    // The point and the single flight are spent before the interceptor is looked for, so a flight
    // turned back is used up all the same.
    AddActionPoints(-1);
    airReconDone = true;
    if (cJednostkaLotnicza* interceptor = FindLandInterceptor(map.GetHex(targetColumn, targetRow), owner))
        if (Intercept(*interceptor, result, draws)) return;
    if (IsSpotted()) PlaySoundEffect(SFX_AIR_RECON);
    // Set again after an interception that failed, which had put its own kind into the result.
    result.kind = kCombatReconnaissance;
    cCountry* country = GetOwnerCountry();
    const cCountry* ownerCountry = country;
    // The owner's aircraft level is also the radius of the look around the target. Level 0 shows
    // the target hex alone; level 2 shows up to 1 + 6 + 12 = 19 hexes.
    const int reach = ownerCountry ? ownerCountry->techLevel[kTechAircraft] : 0;
    std::vector<char> visited(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), 0);
    // Hexes are numbered row by row: on a map 100 wide, column 3 of row 2 is 3 + 2 x 100 = 203.
    auto index = [&](int c, int r) { return static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(map.GetWidth()); };
    std::deque<sHexCoord> queue{{targetColumn, targetRow}};
    // A hex is marked when it enters the queue and not when it leaves it, so no hex is queued
    // twice by its neighbours.
    visited[index(targetColumn, targetRow)] = 1;
    while (!queue.empty()) {
        const sHexCoord at = queue.front();
        queue.pop_front();
        cUnit* unit = map.GetHex(at.column, at.row).unit;
        if (unit && !unit->IsSpotted()) {
            // Raises the unit to level 3, the lowest that counts as seen in the checks above,
            // without lowering a higher value. The unit is also noted for the owner as discovered.
            unit->spottedLevel = std::max(unit->spottedLevel, 3);
            if (country) country->discoveredUnits.push_back(unit);
        }
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHexCoord next = HexNeighbour(at.column, at.row, direction);
            if (!map.IsInside(next.column, next.row) || visited[index(next.column, next.row)]) continue;
            // Measured from the target and not from the aircraft, whose own range is left to the
            // order's checks.
            if (HexDistance(targetColumn, targetRow, next.column, next.row) > reach) continue;
            visited[index(next.column, next.row)] = 1;
            queue.push_back(next);
        }
    }
}

void cJednostkaLotnicza::AirReconOfSeaZone(int seaNode, sCombatResult& result, cCombatDraws& draws) {
    if (seaNode <= 0) return;
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph* graph = world.NavalGraph();
    // A missing graph or owner ends the program: neither can happen in a proper order, and the
    // steps below could not work without them.
    if (!graph) FatalExit(Format(gStringBase.LookupText("error:_sea_node_%i_asked_for_without_a_sea_graph"), seaNode), 1);
    sWezelGrafuMorz& node = graph->Node(seaNode);  // ends the program for a node the graph lacks
    if (!world.Countries().ById(owner))
        FatalExit(Format(gStringBase.LookupText("error:_%s_flies_for_country_%i_not_in_the_game"), GetName(), owner), 1);
    // The second flight of a port's reconnaissance has no point left to spend; the count never goes below 0.
    if (actionPoints_ > 0) AddActionPoints(-1);
    // Set before the interception, as in the flight over land: a flight that is stopped still
    // counts as done.
    airReconDone = true;
    if (cUnit* interceptor = FindSeaInterceptor(seaNode, owner))
        if (Intercept(*interceptor, result, draws)) return;
    if (IsSpotted()) PlaySoundEffect(SFX_AIR_RECON);
    result.kind = kCombatReconnaissance;
    // The flight looks into the port too; the ships seen before stay seen, the others get another chance.
    gHidePortFleets = false;
    // Port fleets are hidden from sight by a global switch, lifted for this one call. No return
    // may come between the two settings, or port fleets would stay visible to later checks.
    CalculateNavalVisibilityFor(node, owner, true);
    gHidePortFleets = true;
}

// Uses the air range, while CoversSeaNode uses the naval strike range: a zone can be open to
// reconnaissance and still too far for a strike.
bool cJednostkaLotnicza::ReachesSeaZone(int seaNode) const {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (seaNode <= 0 || !map.IsInside(column, row)) return false;
    bool reached = false;
    ForEachHexWithin(map, column, row, AirRange(), [&](sHex& hex) {
        if (hex.IsWater() && hex.seaNode == seaNode) reached = true;
    });
    return reached;
}

// --- The checks of the orders ---

std::wstring RebaseRefusal(const cJednostkaLotnicza& unit, int column, int row, int countryId) {
    // Gives the first reason against the rebase, or an empty text if it may go ahead. It repeats
    // the conditions of MarkRebaseHexes for a single hex, and RebaseTo relies on it for range,
    // points and supply.
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    cMap& map = world->Map();
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    if (!unit.IsOnMap() || map.GetHex(unit.column, unit.row).unit != &unit)
        return Format(L"%s is not on the map", unit.GetName());
    if (!map.IsInside(column, row)) return L"the hex is off the map";
    // All points must be unspent and there must be some: an unsupplied unit has 0 of 0, which the
    // comparison alone would let pass.
    if (unit.GetActionPoints() != unit.GetStartingActionPoints() || unit.GetActionPoints() <= 0)
        return Format(L"%s has not all its action points", unit.GetName());
    const cScenarioConstants& constants = unit.OwnerConstants();
    const int least = TruncToInt(constants.Int(kSlotMaximumSupply) * constants.Int(kSlotRebaseSupply + TypeIndex(unit)) / 100.0);
    if (unit.GetSupply() < least) return Format(L"%s has too little supply to rebase", unit.GetName());
    const sHex& hex = map.GetHex(column, row);
    if (hex.IsWater()) return L"the hex is water";
    // This covers the unit's own hex as well, so a rebase to the place where it stands is refused.
    if (hex.unit) return L"a unit stands on the hex";
    if (!unit.MayStandOn(hex)) return L"the hex is not held by the country or an ally";
    if (HexDistance(unit.column, unit.row, column, row) > unit.RebaseRange())
        return Format(L"the hex lies beyond the rebase range of %s", unit.GetName());
    return {};
}

std::wstring AirFightRefusal(const cJednostkaLotnicza& attacker, const cUnit* target, int countryId, bool playerSight) {
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    if (attacker.owner != countryId) return Format(L"%s belongs to another country", attacker.GetName());
    if (!attacker.IsOnMap()) return Format(L"%s is not on the map", attacker.GetName());
    // Of the air units only a fighter may start an air fight, so this comes before any look at the
    // target.
    if (attacker.GetType() != kFighter) return gStringBase.LookupText("unitpanel_airfight_icon_hint_not_airfighter_unit");
    if (attacker.GetActionPoints() <= 0) return gStringBase.LookupText("unitpanel_airfight_icon_hint_not_enough_ap_or_frozen");
    // The cast answers two cases at once: no target at all, and a target that is no air unit, both
    // come out as null.
    const auto* air = dynamic_cast<const cJednostkaLotnicza*>(target);
    if (!air || !air->IsOnMap()) return L"no air unit to attack";
    if (!AtWar(*world, countryId, air->owner)) return Format(L"%s belongs to a country not at war", air->GetName());
    if (HexDistance(attacker.column, attacker.row, air->column, air->row) > attacker.AirRange())
        return Format(L"%s is beyond the air range", air->GetName());
    if (playerSight && (air->spottedLevel < 3 || air->spottedLevel > 6)) return Format(L"%s is not seen", air->GetName());
    return {};
}

std::wstring ReconRefusal(const cJednostkaLotnicza& unit, int column, int row, int countryId) {
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    cMap& map = world->Map();
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    if (!unit.IsOnMap()) return Format(L"%s is not on the map", unit.GetName());
    if (unit.GetActionPoints() <= 0) return gStringBase.LookupText("unitpanel_recon_icon_hint_not_enough_ap");
    if (unit.airReconDone) return gStringBase.LookupText("unitpanel_recon_icon_hint_already_performed");
    if (!map.IsInside(column, row)) return L"the hex is off the map";
    const sHex& hex = map.GetHex(column, row);
    // A water hex stands for its whole zone, so the question goes on to the sea check. That one
    // repeats the tests of owner, points and flag, because it can also be asked directly.
    if (hex.IsWater()) return SeaReconRefusal(unit, hex.seaNode, countryId);
    if (!AtWar(*world, countryId, hex.controller)) return L"the hex is not held by an enemy";
    if (HexDistance(unit.column, unit.row, column, row) > unit.AirRange()) return L"the hex lies beyond the air range";
    return {};
}

std::wstring SeaReconRefusal(const cJednostkaLotnicza& unit, int seaNode, int countryId) {
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    if (!unit.IsOnMap()) return Format(L"%s is not on the map", unit.GetName());
    if (unit.GetActionPoints() <= 0) return gStringBase.LookupText("unitpanel_recon_icon_hint_not_enough_ap");
    if (unit.airReconDone) return gStringBase.LookupText("unitpanel_recon_icon_hint_already_performed");
    const cSeaGraph* graph = world->NavalGraph();
    // The node must be known before its reach is tested; a hex outside any zone is refused here.
    if (!graph || !graph->IsValidId(seaNode)) return L"the hex belongs to no sea zone";
    if (!unit.ReachesSeaZone(seaNode)) return L"the sea zone lies beyond the air range";
    return {};
}

std::wstring LevelUpRefusal(cJednostkaLotnicza& unit, int countryId) {
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    std::wstring hint;
    // LevelUpHint both decides and explains: its text becomes the refusal only when it returns
    // false, and an empty text means the unit may level up.
    return unit.LevelUpHint(&hint) ? std::wstring() : hint;
}
