// The assault plan: its slots, the strengths and modifiers of its odds, commander experience, retreats.
#include "units/assault_plan.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/land_combat_rules.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

int cCombatDraws::Range(int a, int b) { return RandomRange(a, b); }

float cCombatDraws::Unit() { return RandomUnit(); }

namespace {

// Null counts as no armour, which lets ArmourFactor run this over all six slots without skipping
// the empty ones.
bool IsArmour(const cUnit* unit) { return unit && (unit->GetType() == kArmoured || unit->GetType() == kArmouredCorps); }

bool IsLand(const cUnit* unit) { return unit && unit->GetCategory() == kCategoryLand; }

// 1 - (the country's battle value / 100) x (the factor / 100): how much snow or mud takes from a side.
double WeatherTerm(double battleValue, double factor) { return 1.0 - (battleValue / 100.0) * (factor / 100.0); }

double WeatherFactorOf(int weather, const cCountry* country, const cScenarioConstants& factors) {
    if (!country) return 1.0;
    if (weather == WEATHER_SNOW) return WeatherTerm(country->winterBattle, factors.Float(combat::kSlotWinterFactor));
    if (weather == WEATHER_MUD) return WeatherTerm(country->mudBattle, factors.Float(combat::kSlotMudFactor));
    return 1.0;
}

// Null stands for no world or a hex off the map; the factors below read it as "no effect" instead
// of failing.
const sHex* PlanHex(int column, int row) {
    cUnitWorld* world = UnitWorld();
    if (!world || !world->Map().IsInside(column, row)) return nullptr;
    return &world->Map().GetHex(column, row);
}

// The commander whose experience a combat may raise: the unit's own, else its support commander.
sCommander* CombatCommander(const cUnit& unit) { return unit.commander ? unit.commander : unit.FindCommanderById(); }

// The cap and the chance come from the unit's owner, not the commander's record. A commander at
// the cap returns before the die is rolled, so he uses up no draw. With a chance of 30, rolls of 1
// to 30 add one point.
void MaybeGainExperience(const cUnit& unit, int capSlot, int chanceSlot, cCombatDraws& draws) {
    sCommander* commander = CombatCommander(unit);
    if (!commander) return;
    const cScenarioConstants& constants = unit.OwnerConstants();
    if (commander->experience >= constants.Int(capSlot)) return;
    if (draws.Range(1, 100) <= constants.Int(chanceSlot)) ++commander->experience;
}

}  // namespace

// --- Slots ---

void cAssaultPlan::SetAttacker(int slot, cJednostka* unit) {
    if (slot >= 0 && slot < kSlots) attackers[slot] = unit;
}

void cAssaultPlan::ClearAttacker(int slot) { SetAttacker(slot, nullptr); }

void cAssaultPlan::RemoveAttacker(const cUnit* unit) {
    for (cJednostka*& attacker : attackers)
        if (attacker && attacker == unit) {
            attacker = nullptr;
            return;
        }
}

bool cAssaultPlan::IsAttacker(const cUnit* unit) const {
    // Null is ruled out first because an empty slot holds null and would be found as a match.
    return unit && std::find(attackers.begin(), attackers.end(), unit) != attackers.end();
}

int cAssaultPlan::CountDirections() const {
    return static_cast<int>(std::count_if(attackers.begin(), attackers.end(), [](auto* a) { return a != nullptr; }));
}

cCountry* cAssaultPlan::AttackerCountry() const {
    for (cJednostka* attacker : attackers)
        if (attacker) return attacker->GetOwnerCountry();
    return nullptr;
}

// --- Strengths ---

double cAssaultPlan::AttackStrength() const {
    const sHex* hex = PlanHex(column, row);
    double strength = 0.0;
    for (int side = 0; side < kSlots; ++side) {
        const cJednostka* attacker = attackers[side];
        if (!attacker) continue;
        double value = attacker->EffectiveStrength();
        // The slot number is also the side of the defender's hex, so an attacker pays only for a
        // river on its own side. Strengths 10 and 6, the second across a river with factor 0.5,
        // give 10 + 3 = 13.
        if (hex && hex->HasRiverOnSide(side)) value *= attacker->OwnerConstants().Float(combat::kSlotRiverFactor);
        strength += value;
    }
    return strength;
}

double cAssaultPlan::DefenderStrength() const {
    if (!defender) return 0.0;
    // A defender that is no land unit fights with a fixed figure from its owner's constants; its
    // effective strength is not asked for.
    if (!IsLand(defender)) return defender->OwnerConstants().Float(combat::kSlotNonLandStrength);
    return defender->EffectiveStrength();
}

// --- Attack modifiers ---

double cAssaultPlan::ArmourFactor() const {
    if (!defender) return 1.0;
    // One armoured attacker in any slot is enough to lift the factor an armoured defender
    // otherwise imposes.
    const bool armourAttacks = std::any_of(attackers.begin(), attackers.end(), IsArmour);
    if (IsArmour(defender) && !armourAttacks) return defender->OwnerConstants().Float(combat::kSlotArmourFactor);
    if (!IsLand(defender)) return defender->OwnerConstants().Float(combat::kSlotNonLandFactor);
    return 1.0;
}

double cAssaultPlan::DirectionsFactor() const {
    const int n = CountDirections();
    const cCountry* first = AttackerCountry();
    if (n == 0 || !first) return 1.0;
    // The slot is the base plus the number of attackers, 1 to 6. Zero attackers returned above, so
    // the base slot itself is not read here. The constants are those of the first occupied slot's
    // country, even when other attackers belong to its allies.
    return first->constants.Float(combat::kSlotDirectionsFactor + n);
}

double cAssaultPlan::AttackWeatherFactor() const {
    const cCountry* first = AttackerCountry();
    const int n = CountDirections();
    if (n == 0 || !first) return 1.0;
    // Weather is read on each attacker's own hex, not the defender's, and averaged by head:
    // strengths carry no weight. Attackers with 0.8 and 1.0 give 0.9. An attacker off the map adds
    // 1.0, so the divisor n still fits the sum.
    double sum = 0.0;
    for (const cJednostka* attacker : attackers) {
        if (!attacker) continue;
        const sHex* hex = PlanHex(attacker->column, attacker->row);
        sum += hex ? WeatherFactorOf(hex->weather, attacker->GetOwnerCountry(), first->constants) : 1.0;
    }
    return sum / n;
}

double cAssaultPlan::FortificationFactor() const {
    if (!defender || !IsLand(defender)) return 1.0;
    const sHex* hex = PlanHex(column, row);
    const int level = hex ? int{hex->fortLevel} : 0;
    // Fortifications weaken the attack instead of raising the defence. A factor of 10 at level 3
    // gives 1 - 10 x 3 / 100 = 0.7.
    return 1.0 - defender->OwnerConstants().Float(combat::kSlotFortFactor) * level / 100.0;
}

double cAssaultPlan::AttackModifiers() const {
    // Keep the grouping and the narrowing to float: OddsRatio truncates, so a change in the last
    // bits can move odds that sit on a whole number by one column.
    return static_cast<float>(FortificationFactor() * (AttackWeatherFactor() * (DirectionsFactor() * ArmourFactor())));
}

// --- Defence modifiers ---

double cAssaultPlan::TerrainFactor() const {
    const sHex* hex = PlanHex(column, row);
    // The terrain is added to the slot number below, so a value outside plain to desert must leave
    // here or it would read an unrelated constant.
    if (!defender || !hex || hex->terrain < TERRAIN_PLAIN || hex->terrain > TERRAIN_DESERT) return 1.0;
    return defender->OwnerConstants().Float(combat::kSlotTerrainFactor + hex->terrain);
}

double cAssaultPlan::CityFactor() const {
    const sHex* hex = PlanHex(column, row);
    if (!defender || !hex || !hex->city) return 1.0;
    return defender->OwnerConstants().Float(combat::kSlotCityFactor);
}

double cAssaultPlan::EntrenchmentFactor() const {
    // The cast yields null both for a missing defender and for one that is no land unit, so one
    // test covers the two. A factor of 1 with a trench bonus of 30 gives 1.3.
    const auto* land = dynamic_cast<const cJednostkaLadowa*>(defender);
    if (!land) return 1.0;
    return 1.0 + land->OwnerConstants().Float(combat::kSlotEntrenchmentFactor) * land->trenchBonus / 100.0;
}

double cAssaultPlan::DefenceWeatherFactor() const {
    const sHex* hex = PlanHex(column, row);
    if (!defender || !hex) return 1.0;
    return WeatherFactorOf(hex->weather, defender->GetOwnerCountry(), defender->OwnerConstants());
}

double cAssaultPlan::DefenceModifiers() const {
    return static_cast<float>(DefenceWeatherFactor() * (TerrainFactor() * CityFactor()) * EntrenchmentFactor());
}

int cAssaultPlan::OddsRatio() const {
    const double attack = AttackStrength() * AttackModifiers();
    double defence = DefenderStrength() * DefenceModifiers();
    // Guards the division. In the usual case an attack of 30 x 0.5 = 15 against a defence of 4
    // gives 3.75, truncated to 3.
    if (defence == 0.0) defence = combat::kLeastDefence;
    return TruncToInt(attack / defence);
}

int cAssaultPlan::OddsColumn() const { return combat::ClampColumn(OddsRatio()); }

// --- Commanders ---

void cAssaultPlan::GainCommanderExperience(cCombatDraws& draws) {
    // Attackers draw in slot order and the defender last; draws handed in as a fixed sequence
    // depend on this order.
    for (const cJednostka* attacker : attackers)
        if (attacker)
            MaybeGainExperience(*attacker, combat::kSlotExperienceCap, combat::kSlotAttackerExperienceChance, draws);
    if (defender)
        MaybeGainExperience(*defender, combat::kSlotExperienceCap, combat::kSlotDefenderExperienceChance, draws);
}

// --- Retreats ---

bool combat::IsRetreatHex(const cUnit& unit, const sHex* hex) {
    cUnitWorld* world = UnitWorld();
    // A hex holding any unit is closed, even one of the retreating unit's own country.
    if (!world || !hex || hex->unit) return false;
    cCountryList& countries = world->Countries();
    // A hex nobody controls (the sea, unclaimed land) is asked nothing: its ID names no country.
    if (!countries.ById(hex->controller)) return false;
    if (hex->controller == unit.owner) return true;
    const cCountry* own = countries.ById(unit.owner);
    if (!own) return false;
    // Land of an ally or of an enemy at war is open to a retreat; land of a country that is
    // neither stays closed.
    return own->IsAlliedWith(countries, hex->controller) || world->Relations().IsAtWar(unit.owner, hex->controller);
}

bool cUnit::CanRetreat() const {
    cUnitWorld* world = UnitWorld();
    if (!world || !world->Map().IsInside(column, row)) return false;
    // One open neighbour is enough. A null neighbour is refused inside IsRetreatHex, so the map's
    // edge needs no test here.
    for (int d = 0; d < kHexDirections; ++d)
        if (combat::IsRetreatHex(*this, world->Map().GetNeighbour(column, row, d))) return true;
    return false;
}

std::array<int, 6> RetreatScores(const std::array<bool, 6>& qualifies, const std::array<bool, 6>& attacked) {
    std::array<int, 6> scores{};
    for (int d = 0; d < kHexDirections; ++d) {
        if (!qualifies[d]) {
            scores[d] = -1;
            continue;
        }
        for (int k = 0; k < kHexDirections; ++k) {
            if (k == d || !attacked[k]) continue;
            // The shorter way round the hex, so directions 0 and 5 are 1 apart, not 5.
            const int apart = std::min((k - d + 6) % 6, (d - k + 6) % 6);
            // With attackers on sides 0 and 1, direction 3 scores 100 + 10 = 110 and direction 2
            // scores 10 + 1 = 11. At most two attackers share the distance 1 or 2, so the lower
            // weights never add up to a higher one.
            scores[d] += apart == 3 ? 100 : apart == 2 ? 10 : 1;
        }
    }
    return scores;
}

// --- The player's checks ---

std::wstring AssaultAttackerRefusal(const cUnit* unit, int countryId) {
    if (!unit) return L"no unit";
    // The cast also gives access to the land unit's own fields tested below. The first reason that
    // applies is the one returned.
    const auto* land = dynamic_cast<const cJednostkaLadowa*>(unit);
    if (!land) return Format(L"%s is not a land unit", unit->GetName());
    if (land->owner != countryId) return Format(L"%s belongs to another country", land->GetName());
    if (land->GetActionPoints() <= 0) return Format(L"%s has no action points left", land->GetName());
    if (land->attacked) return Format(L"%s has already attacked", land->GetName());
    return {};
}

std::wstring AssaultPlanRefusal(const cAssaultPlan& plan, int countryId) {
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    if (!plan.defender) return L"no defender";
    // The plan holds its own copy of the hex, so a defender that has moved since the plan was made
    // is caught here.
    if (plan.defender->column != plan.column || plan.defender->row != plan.row)
        return L"the defender is not on the plan's hex";
    // Both countries must exist before the relations matrix is asked about them.
    if (!world->Countries().ById(countryId) || !world->Countries().ById(plan.defender->owner) ||
        !world->Relations().IsAtWar(countryId, plan.defender->owner))
        return Format(L"%s belongs to a country not at war with the attacker", plan.defender->GetName());
    if (plan.CountDirections() == 0) return L"no attacker";
    for (int side = 0; side < cAssaultPlan::kSlots; ++side) {
        const cJednostka* attacker = plan.attackers[side];
        if (!attacker) continue;
        // The slot names one exact neighbour: a unit that moved to another hex beside the defender
        // is refused too, since its river side would be wrong.
        const sHexCoord at = HexNeighbour(plan.column, plan.row, side);
        if (attacker->column != at.column || attacker->row != at.row)
            return Format(L"%s is not next to the defender on side %i", attacker->GetName(), side);
        std::wstring refusal = AssaultAttackerRefusal(attacker, countryId);
        if (!refusal.empty()) return refusal;
    }
    // Only an attack by several units is barred here; a single attacker may still strike a
    // defender that was already attacked.
    if (plan.CountDirections() > 1 && plan.defender->wasAttacked)
        return Format(L"%s has already been attacked by several units", plan.defender->GetName());
    return {};
}
