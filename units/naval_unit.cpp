// Ships: the values sea battles and raids read, being bombarded, the interception of a carrier's strike,
// the surprise attack before a sea battle, and the ports a ship may be sent to.
#include "units/naval_unit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/air_units.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/commander.h"
#include "units/country_visibility.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/object_ids.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_names.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Works out what a ship can do at sea and carries out its fights, landings and entry into fleets.
// Time since port and distance from a friendly port lower the hit chance and search value, and the
// surprise attack uses the same penalties. Chance in combat comes from one shared source, reached
// through NavalDraws, so the order of the draws is part of the behaviour. Fights write losses and
// texts into the result or report and add to the losses matrix. Fleets tie ships to nodes of the
// sea graph, and most methods that need a place start from the fleet's node.
cCombatDraws gGenerator;
// Points at the default generator unless SetNavalDraws has put another in its place; it is never
// null.
cCombatDraws* gDraws = &gGenerator;

// Used as an offset into tables with one entry per ship type. The clamp keeps an odd type inside
// the table, where it reads the first or last entry.
int TypeIndex(const cUnit& unit) { return std::clamp(unit.GetType() - kAircraftCarrier, 0, kShipTypes - 1); }

bool IsRaider(const cJednostkaMorska& ship) { return ship.fleet && ship.fleet->formation == 1; }

// A level below 1 in the data would divide by zero in the return fire.
int WarshipLevel(const cCountry* country) {
    return country ? std::max(1, country->techLevel[kTechNavy]) : 1;
}

std::wstring FleetName(const cJednostkaMorska& ship) { return ship.fleet ? ship.fleet->GetName() : std::wstring(); }

bool Seen(const cUnit& unit) { return unit.IsSpotted(); }

// The unit's commander, its own or the supporting one, keeps it from a loss: F x K x row 179 value 1.
bool CommanderProtects(const cUnit& unit, cCombatDraws& draws) {
    // The commander attached to the unit is preferred, and the lookup by id runs only without one.
    // A unit with no commander makes no draw, so the sequence of later draws differs between the
    // two cases.
    const sCommander* commander = unit.commander ? unit.commander : unit.FindCommanderById();
    if (!commander) return false;
    const double chance = static_cast<double>(unit.CommanderDistanceFactor()) * commander->skill *
                          unit.OwnerConstants().Int(1215);
    // The comparison is strict: a chance of 30 protects on draws 1 to 29, and a chance of 1 or
    // less does not protect at all.
    return draws.Range(1, 100) < TruncToInt(chance);
}

}  // namespace

cCombatDraws& NavalDraws() { return *gDraws; }

// Returns null when the default generator was in use, and null passed in restores it, so handing
// the returned value back undoes the swap. The pointer is kept, so the caller's object must
// outlive its use here.
cCombatDraws* SetNavalDraws(cCombatDraws* draws) {
    cCombatDraws* previous = gDraws == &gGenerator ? nullptr : gDraws;
    gDraws = draws ? draws : &gGenerator;
    return previous;
}

// --- Ship values ---

int cJednostkaMorska::NavalTechnology() const {
    // Submarines read their own technology and all other ships the navy level. The floor of 1 also
    // covers a ship without a country, so formulas that subtract 1 do not go below zero.
    const cCountry* country = GetOwnerCountry();
    if (!country) return 1;
    return std::max(1, country->techLevel[GetType() == kSubmarine ? kTechSubmarines : kTechNavy]);
}

float cJednostkaMorska::NavalStrength() const {
    const cScenarioConstants& c = OwnerConstants();
    // The mean of the two table values is an integer division and drops a half. Values 7 and 10
    // give 8, and at technology 3 the factor is 0.2 + 0.5 = 0.7, so the strength is 5.6.
    const int mean = (c.Int(kSlotShipStrengthA + TypeIndex(*this)) + c.Int(kSlotShipStrengthB + TypeIndex(*this))) / 2;
    return static_cast<float>(mean * ((NavalTechnology() - 1) * 0.1 + 0.5));
}

int cJednostkaMorska::RollRaidValue() const {
    // A new draw is made on each call between the type's low and high values; a caller that needs
    // the same value twice must keep it.
    const cScenarioConstants& c = OwnerConstants();
    return NavalDraws().Range(c.Int(kSlotRaidLow + TypeIndex(*this)), c.Int(kSlotRaidHigh + TypeIndex(*this)));
}

int cJednostkaMorska::TurnsSincePort() const {
    cUnitWorld* world = UnitWorld();
    // Counted in the world's impulses since StartTimeAtSea last ran. Without a world the counter
    // reads as 0.
    return (world ? world->ImpulseCounter() : 0) - lastTurnInPort;
}

void cJednostkaMorska::StartTimeAtSea() {
    cUnitWorld* world = UnitWorld();
    // Sets the clock TurnsSincePort subtracts from, so the time at sea starts again from zero.
    lastTurnInPort = world ? world->ImpulseCounter() : 0;
}

int cJednostkaMorska::PortDistanceExcess() const {
    cUnitWorld* world = UnitWorld();
    // A ship with no fleet, no world or no valid node is treated as within range, so it takes no
    // distance penalty.
    if (!fleet || !world || fleet->node == -1) return 0;
    const cSeaGraph* graph = world->NavalGraph();
    if (!graph || !graph->IsValidId(fleet->node)) return 0;
    const int distance = graph->Node(fleet->node).HopsToFriendlyPort(*graph, owner, world->Map());
    // Raiders have their own allowance in the entry right after the common one. With 5 hops to
    // port and 3 allowed the excess is 2, and within the allowance it is 0.
    const int allowed = OwnerConstants().Int(kSlotPortDistance + (IsRaider(*this) ? 1 : 0));
    return std::max(0, distance - allowed);
}

bool cJednostkaMorska::LongAtSea() const {
    // Strictly more than the limit is needed: at a limit of 10 the ship counts as long at sea from
    // 11 on. Without a fleet it never does.
    return fleet && TurnsSincePort() > OwnerConstants().Int(kSlotDaysAtSea + (IsRaider(*this) ? 1 : 0));
}

int HitChanceAtSea(const cScenarioConstants& c, int chance, bool longAtSea, int nodesBeyond) {
    if (longAtSea) chance = TruncToInt(chance - c.Float(kSlotLongAtSeaHit) * 100.0);
    return TruncToInt(chance - static_cast<double>(c.Float(kSlotFarHit)) * 100.0 * nodesBeyond);
}

// Here the penalty is truncated before it is taken off, unlike the hit chance, where the remainder
// is. A factor of 0.0625 makes 62.5, so a value of 500 drops to 438.
int SearchValueAtSea(const cScenarioConstants& c, int value, bool longAtSea, int nodesBeyond) {
    if (longAtSea) value -= TruncToInt(c.Float(kSlotLongAtSeaSearch) * 1000.0);
    if (nodesBeyond >= 1) value -= TruncToInt(static_cast<double>(c.Float(kSlotFarSearch)) * 1000.0 * nodesBeyond);
    return value;
}

sAtSeaCosts AtSeaCosts(const cScenarioConstants& c) {
    // From values no cost takes below zero, where the truncation would turn the other way.
    constexpr int kChance = 100, kSearch = 1000;
    // Each cost is found by running the real formula with a single penalty switched on, so it
    // follows any change made there. The order is search and hit for long at sea, then search and
    // hit for one node beyond. The node costs are not exact multiples: 0.0625 costs 62 for one
    // node but 125 for two.
    return {kSearch - SearchValueAtSea(c, kSearch, true, 0), kChance - HitChanceAtSea(c, kChance, true, 0),
            kSearch - SearchValueAtSea(c, kSearch, false, 1), kChance - HitChanceAtSea(c, kChance, false, 1)};
}

int cJednostkaMorska::NavalHitChance() const {
    // The base rises by 10 with each technology level, so level 3 starts from 60 before the
    // penalties at sea.
    return HitChanceAtSea(OwnerConstants(), 10 * NavalTechnology() + 30, LongAtSea(), PortDistanceExcess());
}

// The draw starts at 0, so level 1 passes on 0 to 59. At level 5 only a draw of 100 fails, and
// from level 6 on the roll cannot fail.
bool cJednostkaMorska::NavalTechnologyRoll() const { return NavalDraws().Range(0, 100) < 10 * NavalTechnology() + 50; }

int cJednostkaMorska::NavalSearchValue() const {
    const cScenarioConstants& c = OwnerConstants();
    return SearchValueAtSea(c, c.Int(kSlotShipSearch + TypeIndex(*this)), LongAtSea(), PortDistanceExcess());
}

// The argument is a change, not a new value. The sum is truncated, so 5 points and -1.5 leave 3.
// The upper bound is kept at 0 or more because std::clamp needs its limits in order.
void cJednostkaMorska::ChangeValueClamped(float x) {
    hitPoints = std::clamp(TruncToInt(static_cast<double>(hitPoints) + x), 0, std::max(0, maxHitPoints));
}

void cJednostkaMorska::KeepMinimumHp() {
    // The minimum is a share of the maximum, rounded down: 25 percent of 10 is 2. Hit points are
    // only ever raised by this, so a ship above the minimum keeps what it has.
    const double least = std::floor(static_cast<double>(maxHitPoints) * OwnerConstants().Float(kSlotCarrierLeastHpPercent) / 100.0);
    hitPoints = std::max(hitPoints, TruncToInt(least));
}

void cJednostkaMorska::ResetBattleFlags() {
    // Both flags start set, and only the first is cleared, for transports and for carriers at or
    // below their fighting hit points. The hit points must therefore be final before this is
    // called.
    seaBattleFlags[0] = seaBattleFlags[1] = 1;
    const int type = GetType();
    if (type == kCargoShip || type == kAmphibiousShip ||
        (type == kAircraftCarrier && hitPoints <= OwnerConstants().Int(kSlotCarrierFightingHp)))
        seaBattleFlags[0] = 0;
}

// --- Ports for a strategic move ---

int cJednostkaMorska::MarkStrategicMoveTargets(bool mark) {
    // Counts the ports in the sea graph that the owner controls and that are large enough for this
    // ship. The count is the same with and without marking, so it can be used as a plain query.
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    // Old highlights go before the graph is checked, so none are left over when there is nothing
    // to offer.
    if (mark) map.ClearHighlights(-2, true);
    const cSeaGraph* graph = world.NavalGraph();
    if (!graph) return 0;
    const int needed = OwnerConstants().Int(kSlotPortSizeForShip + TypeIndex(*this));
    int count = 0;
    for (const sWezelGrafuMorz& node : graph->Nodes()) {
        if (!node.IsPort() || node.portSize < needed || !map.IsInside(node.column, node.row)) continue;
        if (map.GetHex(node.column, node.row).controller != owner) continue;
        ++count;
        // The mark goes on the node's own-unit hex, not on the port's hex. A port whose own-unit
        // hex is off the map is still counted but gets no mark.
        if (mark && map.IsInside(node.ownUnitColumn, node.ownUnitRow))
            map.GetHex(node.ownUnitColumn, node.ownUnitRow).SetHighlight(map, 64, -1);
    }
    return count;
}

// --- Being bombarded by an air unit or a carrier ---

void cJednostkaMorska::Attack(sCombatResult* result, cUnit* attacker, sHex*) {
    // Takes one certain point and possibly more from this ship, then lets it fire back with what
    // it has left. The order matters, because the return fire is reckoned from the hit points
    // after the damage.
    if (!result || !attacker) return;
    cCombatDraws& draws = NavalDraws();
    auto* carrier = dynamic_cast<cJednostkaMorska*>(attacker);
    auto* flyer = dynamic_cast<cJednostka*>(attacker);
    // A carrier fights back with all it has only while undamaged; no maximum means nothing to fight with.
    double factor = 0.0;
    if (carrier) factor = carrier->maxHitPoints > 0 ? carrier->hitPoints / carrier->maxHitPoints : 0;
    else if (flyer) factor = flyer->EffectiveStrength();
    result->attackerCountry = attacker->owner;
    result->defenderCountry = owner;
    cUnitWorld* world = UnitWorld();
    if (world) {
        result->Names(sUnitAsSeen::Of(*world, *attacker));
        result->Names(sUnitAsSeen::Of(*world, *this));
    }

    // Kept so that the report can give the whole loss as one number, whatever mix of the three
    // steps below caused it.
    const int before = hitPoints;
    ChangeValueClamped(-1.0f);
    result->defenderLosses += 1.0f;
    const cScenarioConstants* global = world ? &world->GlobalConstants() : nullptr;
    // The hit point test comes first, so a ship already at 0 makes no further draw. Without a
    // world the chance is 0 and a draw from 1 up cannot meet it.
    if (hitPoints >= 1 && draws.Range(1, 100) <= (global ? global->Int(kSlotSecondHpChance) : 0)) {
        ChangeValueClamped(-1.0f);
        result->defenderLosses += 1.0f;
    }
    if (hitPoints >= 1 && draws.Range(1, 100) <= (global ? global->Int(kSlotSinkChance) : 0)) {
        // The rest is counted before it is wiped out. A ship with 6 points that loses the first,
        // the second and then sinks adds 1 + 1 + 4 = 6.
        result->defenderLosses += static_cast<float>(hitPoints);
        hitPoints = 0;
    }
    result->defenderDetails += L" " + FormatKey("report_bombardment_naval_unit", TypeName(*this), GetName(), FleetName(*this),
                                         OwnerName(*this), static_cast<double>(before - hitPoints));

    const double ratio = static_cast<double>(WarshipLevel(GetOwnerCountry())) / WarshipLevel(attacker->GetOwnerCountry());
    const double c = GetType() == kAircraftCarrier ? 1.0 : 0.0;
    // Level 4 against level 2 gives a ratio of 2, and a carrier adds 1. With factor 1 and 10 hit
    // points left that makes 30, so the guns hit on draws 0 to 29. A ship at 0 hit points gets 0
    // and cannot hit back.
    if (draws.Range(0, 100) >= TruncToInt((ratio + c) * factor * hitPoints)) return;
    auto* air = dynamic_cast<cJednostkaLotnicza*>(attacker);
    if (!carrier && !air) return;
    // Only an air unit's commander can ward off the loss; a carrier goes straight on to take it.
    if (air && CommanderProtects(*air, draws)) return;
    // The guns take a point, or nothing from an attacker that has none: what it lost is said and counted, as every
    // other gun of the air war counts its blow.
    const int lost = TakeAirLoss(*attacker, 1);
    if (lost < 1) return;
    result->attackerDetails += FormatKey("report_bombardment_naval_unit_attacker_losses_1_strength_point", GetName(),
                                    TypeName(*this), FleetName(*this), OwnerName(*this));
    result->attackerLosses += static_cast<float>(lost);
    // The first country is the one that inflicted the loss and the second the one that suffered
    // it; Intercept passes them in the same order.
    if (world) world->LossesMatrix().AddLosses(owner, attacker->owner, static_cast<float>(lost));
    // Read after the loss was taken. The kill is only recorded in the result here, and the
    // attacker is not removed.
    if (AirStrengthOf(*attacker) < 1) {
        result->attackerDetails += L"\n" + KeyText("report_unit_killed");
        result->attackerKilled = true;
    }
}

// --- A carrier's strike intercepted ---

bool cJednostkaMorska::Intercept(cUnit* interceptor, sCombatResult* result) {
    // This ship is the attacker of the result and the interceptor its defender. True means that
    // the interception succeeded; a missing argument or an interceptor that is neither air unit
    // nor ship gives false before anything changes.
    if (!interceptor || !result) return false;
    cCombatDraws& draws = NavalDraws();
    auto* fighter = dynamic_cast<cJednostkaLotnicza*>(interceptor);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(interceptor);
    if (!fighter && !carrier) return false;
    // Strength and level come from different places for the two kinds of interceptor, an air
    // unit's own values or a carrier's hit points and its country's navy level. Exactly one
    // pointer need be valid, and fighter is preferred throughout.
    const int interceptorStrength = fighter ? fighter->GetStrength() : carrier->hitPoints;
    const int interceptorLevel = fighter ? fighter->level : WarshipLevel(carrier->GetOwnerCountry());
    if (Seen(*this) || Seen(*interceptor)) PlaySoundEffect(SFX_AIR_TO_AIR_COMBAT);
    result->kind = kCombatInterception;
    Log(Format(L"%s tries to intercept %s", interceptor->GetName(), GetName()));
    if (cUnitWorld* world = UnitWorld()) {
        result->Names(sUnitAsSeen::Of(*world, *this));
        result->Names(sUnitAsSeen::Of(*world, *interceptor));
    }

    // The interceptor reads the tables as an air fight's attacker, as against an air unit: the stronger side
    // loses less.
    const int ownPower = WarshipLevel(GetOwnerCountry()) + hitPoints;
    // Level and strength are added on each side. An interceptor with 3 + 8 = 11 against a ship
    // with 2 + 6 = 8 lands in column 3, and differences beyond 4 either way use the outermost
    // column.
    const int column = std::clamp((interceptorLevel + interceptorStrength) - ownPower, -4, 4);
    const int die = draws.Range(1, 6);
    const cScenarioConstants& table = OwnerConstants();
    // Each die row is nine entries wide with column 0 in its middle, so row d covers 9d - 4 to 9d
    // + 4. Die 2 and column 3 read entry 21. Both tables come from this ship's owner, whoever the
    // interceptor belongs to.
    float f = static_cast<float>(table.Int(kSlotInterceptAttackerLoss + 9 * die + column));
    float h = static_cast<float>(table.Int(kSlotInterceptDefenderLoss + 9 * die + column));

    // The fighter loses the table's figure, or all it has when that is less.
    f = static_cast<float>(fighter ? TakeAirLoss(*fighter, TruncToInt(f)) : TakeInterceptionLoss(*carrier, TruncToInt(f)));
    // From here on f is what the interceptor really lost and h what this ship really lost. The
    // matrix, the texts and the verdict below all use these figures, not the table's.
    h = static_cast<float>(TakeInterceptionLoss(*this, TruncToInt(h)));

    cUnitWorld* world = UnitWorld();
    if (world) {
        world->LossesMatrix().AddLosses(owner, interceptor->owner, f);
        world->LossesMatrix().AddLosses(interceptor->owner, owner, h);
    }
    result->interceptionFought = true;
    // The sides cross over here: h goes to the result's attacker, which is this ship, though it
    // was read from the table's defender column.
    result->attackerLosses += h;
    result->defenderLosses += f;
    result->attackerText += FormatKey("report_looses_interception", static_cast<double>(h)) + L"\n";
    result->attackerCountry = owner;
    result->defenderText += FormatKey("report_looses_interception", static_cast<double>(f)) + L"\n";
    result->defenderCountry = interceptor->owner;
    const int remainingInterceptor = fighter ? fighter->GetStrength() : carrier->hitPoints;
    // Each side's own loss is its line above: the story says what is left and what the other side lost.
    if (world) {
        result->attackerDetails +=
            InterceptionDetails(*world, *this, "report_details_interception_att", hitPoints, static_cast<double>(f)) + L"\n";
        result->defenderDetails += InterceptionDetails(*world, *interceptor, "report_details_interception",
                                                       remainingInterceptor, static_cast<double>(h)) + L"\n";
        // The last value is the verdict, worked out ahead of the branches below. It has to agree
        // with what they return, so a change to one needs the same change in the other.
        ReportInterception(*world, {this, interceptor, TruncToInt(h), hitPoints, TruncToInt(f), remainingInterceptor,
                                    !(fighter && fighter->GetStrength() < 0.1) && (hitPoints < 0.1 || h > f)});
    }

    const std::wstring succeeded = KeyText("report_details_interception_succeeded");
    const std::wstring succeededAtt = KeyText("report_details_interception_succeeded_att");
    const std::wstring failed = KeyText("report_details_interception_failed");
    const std::wstring failedAtt = KeyText("report_details_interception_failed_att");
    // Tested before this ship's own hit points, so when both are destroyed the interception counts
    // as failed.
    if (fighter && fighter->GetStrength() < 0.1) {
        result->defenderKilled = true;
        result->defenderDetails += KeyText("report_unit_killed") + L"\n" + failed + L"\n";
        result->attackerDetails += failedAtt + L"\n";
        // Comes last, after the texts and strengths have been read, so nothing here depends on the
        // fighter once it is killed.
        fighter->Kill();
        return false;
    }
    if (hitPoints < 0.1) {
        result->interceptionSucceeded = true;
        result->attackerKilled = true;
        result->attackerDetails += KeyText("report_unit_killed") + L"\n" + succeededAtt + L"\n";
        result->defenderDetails += succeeded + L"\n";
        return true;
    }
    // The ship must have lost strictly more than the interceptor. Losses of 2 against 1 succeed,
    // while 1 against 1 falls through to the failure below.
    if (h > f) {
        result->attackerDetails += succeededAtt + L"\n\n";
        result->defenderDetails += succeeded + L"\n\n";
        result->interceptionSucceeded = true;
        return true;
    }
    result->defenderDetails += failed + L"\n\n";
    result->attackerDetails += failedAtt + L"\n\n";
    return false;
}

// --- The surprise attack before a sea battle ---

bool cJednostkaMorska::SurpriseAttack(std::wstring& text) {
    // Returns true once a target has been attacked, even if the attack misses or does no damage.
    // On every false the text holds only this placeholder and no report is sent.
    text = gStringBase.LookupText("wait...");
    const cScenarioConstants& c = OwnerConstants();
    const bool carrier = GetType() == kAircraftCarrier;
    // Only carriers and submarines in a raiding fleet have a starting value. Any other ship has 0
    // and leaves below without using up a draw.
    int value = carrier ? c.Int(kSlotCarrierSurprise)
                        : (GetType() == kSubmarine && IsRaider(*this) ? c.Int(kSlotRaiderSubmarineSurprise) : 0);
    if (fleet) {
        if (LongAtSea()) value -= TruncToInt(c.Float(kSlotLongAtSeaSearch) * 1000.0);
        value = TruncToInt(value - static_cast<double>(c.Float(kSlotFarSearch)) * 1000.0 * PortDistanceExcess());
    }
    if (value <= 0) return false;
    cCombatDraws& draws = NavalDraws();
    // The value is in thousandths: 250 succeeds on draws 1 to 250, a quarter of the time.
    if (draws.Range(1, 1000) > value) {
        Log(FormatKey("%s_tries_to_launch_a_surprise_attack._check_failed.", GetName()));
        return false;
    }
    Log(FormatKey("%s_tries_to_launch_a_surprise_attack._check_passed._searching_for_enemies...", GetName()));
    cUnitWorld& world = RequireUnitWorld();
    std::vector<cJednostkaMorska*> targets;
    const int node = fleet ? fleet->node : -1;
    // Candidates are afloat, in a fleet at the same node and at war with this ship's owner. The
    // fleet test here is what lets the code below use target.fleet without checking it.
    for (cJednostkaMorska* ship : world.Units().navalUnits)
        if (ship->hitPoints > 0 && ship->fleet && node != -1 && ship->fleet->node == node &&
            world.Relations().IsAtWar(owner, ship->owner))
            targets.push_back(ship);
    if (targets.empty()) {
        Log(gStringBase.LookupText("no_enemy_ships_present_in_sea_zone"));
        return false;
    }
    // The draw runs from 1 to the number of targets and is shifted to an index; the empty list was
    // turned away above, so the range is valid.
    cJednostkaMorska& target = *targets[static_cast<size_t>(draws.Range(1, static_cast<int>(targets.size())) - 1)];
    Log(FormatKey("target_chosen:_%s", target.GetName()));
    const int hitChance = NavalHitChance();
    // Rolled before the hit is decided, so the number of draws is the same whether the attack hits
    // or misses. The damage is 0 or 1.
    const int damage = NavalTechnologyRoll() ? 1 : 0;
    // The target's owner reads both reports: this ship is named only where he sees it.
    const std::wstring me = CountrySeesUnit(world, target.owner, *this) ? GetName() : FormatKey("report_unseen_kind", TypeName(*this));
    const std::wstring mine = OwnerName(*this), them = target.GetName(), theirs = OwnerName(target);
    // A chance of 0 or less always misses and one of 100 or more always hits, so the unlimited
    // result of NavalHitChance needs no clamp.
    if (draws.Range(1, 100) > hitChance) {
        text = carrier ? FormatKey("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._attack_failed.", me, mine, them, theirs)
                       : FormatKey("%s_(%s)_detected_%s_(%s)_and_launched_surprise_attack._attack_failed.", me, mine, them, theirs);
    } else {
        // Targets have at least 1 hit point and lose at most 1, so the value does not go below 0.
        target.hitPoints -= damage;
        if (damage == 0) {
            text = carrier
                       ? FormatKey("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._hit_without_damage.", me, mine, them, theirs)
                       : FormatKey("%s_(%s)_detected_%s_(%s)_and_launched_surprise_attack._hit_without_damage.", me, mine, them, theirs);
        } else if (target.hitPoints > 0) {
            text = carrier
                       ? FormatKey("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._target_was_damaged.", me, mine, them, theirs)
                       : FormatKey("%s_(%s)_detected_%s_(%s)_and_launched_surprise_attack._target_was_damaged.", me, mine, them, theirs);
        } else {
            text = carrier
                       ? FormatKey("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._target_was_destroyed!", me, mine, them, theirs)
                       : FormatKey("%s_(%s)_detected_%s_(%s)_and_launched_surprise_attack._target_was_destroyed!", me, mine, them, theirs);
            const cSeaGraph* graph = world.NavalGraph();
            // The node is checked again only for its name; an unknown node leaves that part of the
            // report empty.
            const int targetNode = target.fleet->node;
            const std::wstring nodeName = graph && graph->IsValidId(targetNode) ? graph->Node(targetNode).name : std::wstring();
            sReport lost;
            lost.kind = kReportShipsLost;
            lost.countryId = target.fleet->owner;
            // The parts are separated by line breaks and semicolons in a fixed order: the lost
            // ship, its fleet and the attacker, the attacker's country and the place, then the
            // cause.
            lost.text = Format(L"%s\n%s;%s\n%s;%s\nSurprise attack", them, target.fleet->GetName(), me, mine, nodeName);
            world.AddReport(std::move(lost));
        }
    }
    // The target's owner gets this report for every outcome. A destroyed target adds it to the
    // loss report already sent above.
    sReport battle;
    battle.kind = kReportSeaBattles;
    battle.countryId = target.owner;
    battle.text = text;
    world.AddReport(std::move(battle));
    return true;
}

// --- Transports ---

int cJednostkaMorska::UnloadSeaTransport(int targetColumn, int targetRow, int sourceColumn, int sourceRow) {
    // Puts the carried unit on the target hex and returns 1, or 0 when refused. Every refusal
    // comes before the first change, so a refused unit is still aboard and in its list.
    cJednostkaLadowa* land = carriedUnit;
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (!land || !map.IsInside(targetColumn, targetRow)) return 0;
    if (const sHex& target = map.GetHex(targetColumn, targetRow); target.unit || !land->MayStandOn(target)) {
        Log(L"ERROR: %s cannot be unloaded onto (%i, %i): the hex is held, or no land of its side", land->GetName(),
            targetColumn, targetRow);
        return 0;
    }
    sUnitLists& units = world.Units();
    const int type = GetType();
    if (type == kAmphibiousShip) {
        Log(Format(L"Unloading sea transport into friendly-controlled hex %d, %d with land unit %s [ID %d] transported by "
                   L"amphibious unit %s [ID %d]",
                   targetColumn, targetRow, land->GetName(), land->id, GetName(), id));
        std::erase(units.landUnitsOnAmphibious, land);
    } else if (type == kCargoShip) {
        Log(Format(L"Unloading sea transport into friendly-controlled hex %d, %d with land unit %s [ID %d] transported by "
                   L"cargo unit %s [ID %d]",
                   targetColumn, targetRow, land->GetName(), land->id, GetName(), id));
        // Only a cargo ship's unloading gives points back to the country, by the type of the
        // landed unit; the clamp keeps the type within the seven entries. An amphibious ship just
        // gives up its passenger.
        if (cCountry* country = GetOwnerCountry())
            country->ChangeSTP(OwnerConstants().Int(kSlotStpBack + std::clamp(land->GetType(), 0, 6)));
        std::erase(units.landUnitsOnTransports, land);
    } else {
        // Only transports carry units: anything else is refused and left as it was.
        Log(L"ERR: Trying to unload sea transport from sea unit of subtype of neither cargo nor amphibious! Details below");
        Log(Format(L"ERR: Unloading sea transport into friendly-controlled hex %d, %d with land unit %s [ID %d] transported "
                   L"by sea unit %s [ID %d] of subtype %d (INVALID SUBTYPE FOR THIS ACTION!)",
                   targetColumn, targetRow, land->GetName(), land->id, GetName(), id, type));
        return 0;
    }
    // The unit cannot move on in the turn it lands.
    land->SetActionPoints(0);
    const cCity* city = map.IsInside(sourceColumn, sourceRow) ? map.GetHex(sourceColumn, sourceRow).city : nullptr;
    // Supply tables start at country 1, so owner 3 reads entry 2. For owner 0 the subtraction
    // would wrap to a huge index, which is why the owner is tested before the slot is used.
    const size_t slot = static_cast<size_t>(owner - 1);
    if (city && owner >= 1 && slot < city->supplyTable.size()) {
        land->SetSupply(city->supplyTable[slot]);
        land->SetSupplySourceCol(sourceColumn);
        land->SetSupplySourceRow(sourceRow);
    } else {
        // Without a source city the unit has no supply source, but its supply value stays as it
        // was.
        land->SetSupplySourceCol(-1);
        land->SetSupplySourceRow(-1);
    }
    // Runs after the action points and supply have been set, so it works with the values the unit
    // lands with.
    land->RecomputeEffectiveness();
    land->column = targetColumn;
    land->row = targetRow;
    land->SetTransporter(nullptr);
    // Position, transporter, hex and unit list are all settled before the unit spots its
    // surroundings, so it looks out from the hex it now stands on. The hex and the unit must point
    // to each other, so these lines belong together.
    map.GetHex(targetColumn, targetRow).unit = land;
    units.landUnits.push_back(land);
    land->SpotNearbyUnits(true);
    // The ship lets go of the unit last; the code above works through the local pointer.
    carriedUnit = nullptr;
    return 1;
}

// Tries the node's own hex first and then its neighbours in direction order, and takes the first
// that fits. With countOnly it answers whether such a hex exists and moves nothing.
bool cJednostkaMorska::AiUnloadTransport(bool countOnly) {
    if (!carriedUnit) {
        Log(L"ERROR! Trying to unload non-existing unit from transport!");
        return false;
    }
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph* graph = world.NavalGraph();
    if (!fleet || !graph || !graph->IsValidId(fleet->node)) return false;
    cMap& map = world.Map();
    const sWezelGrafuMorz& node = graph->Node(fleet->node);
    // The same conditions UnloadSeaTransport sets for its target, tested beforehand so that it is
    // not called for a hex it would refuse.
    auto fits = [&](int c, int r) {
        if (!map.IsInside(c, r)) return false;
        const sHex& hex = map.GetHex(c, r);
        return !hex.unit && carriedUnit->MayStandOn(hex);
    };
    auto unload = [&](int c, int r) {
        // The node's hex is passed as the source, so a city there becomes the landed unit's supply
        // source even when it lands on a neighbouring hex.
        if (!countOnly) UnloadSeaTransport(c, r, node.column, node.row);
        return true;
    };
    if (fits(node.column, node.row)) return unload(node.column, node.row);
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHexCoord next = HexNeighbour(node.column, node.row, direction);
        if (fits(next.column, next.row)) return unload(next.column, next.row);
    }
    return false;
}

// --- Entering the map ---

namespace {

// The ship joins the last fleet of its owner in the node (with `unmovedOnly`, the last that has not moved),
// or a new one; it leaves the naval reserve for the ships on the map.
void JoinFleetAt(cJednostkaMorska& ship, int nodeId, bool unmovedOnly, bool newFleetMoved) {
    // The ship is appended to the fleet without a look at any earlier one, so it must not belong
    // to a fleet when this is called. Without a fleet list nothing happens.
    cUnitWorld& world = RequireUnitWorld();
    std::vector<cFleet*>* fleets = world.FleetList();
    if (!fleets) return;
    cFleet* fleet = nullptr;
    // The loop runs to the end on purpose, since each match replaces the one before and the last
    // fleet in the list wins.
    for (cFleet* candidate : *fleets)
        if (candidate->owner == ship.owner && candidate->node == nodeId && !(unmovedOnly && candidate->moved))
            fleet = candidate;
    if (!fleet) {
        sUnitLists& units = world.Units();
        // The new fleet is held by the raw pointer in the fleet list. Its id is taken before the
        // name, because the name contains it.
        fleet = new cFleet;
        fleet->formation = 0;
        fleet->id = TakeFleetId(units, fleets);
        fleet->SetName(FormatKey("fleet_#%i", fleet->id));
        fleet->owner = ship.owner;
        fleet->node = nodeId;
        fleet->moved = newFleetMoved;
        fleets->push_back(fleet);
    }
    fleet->ships.push_back(&ship);
    ship.fleet = fleet;
    ship.fleetIdReference = fleet->id;
    sUnitLists& units = world.Units();
    std::erase(units.navalPool, &ship);
    // The ship may already be among the ships on the map, and the search keeps it from being
    // listed twice.
    if (std::find(units.navalUnits.begin(), units.navalUnits.end(), &ship) == units.navalUnits.end())
        units.navalUnits.push_back(&ship);
    ship.inReserve = false;
    // The time at sea starts from the moment the ship joins, so it is not long at sea because of
    // its time in reserve.
    ship.StartTimeAtSea();
}

}  // namespace

void cJednostkaMorska::PlaceShipAtSeaNode(int nodeId) {
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph* graph = world.NavalGraph();
    if (!graph || !graph->IsValidId(nodeId)) {
        Log(Format(L"WARNING: Could not find sea node with ID = %i while assigning ship %s (ID = %i)", nodeId, GetName(), id));
        return;
    }
    // Any fleet of the owner at the node will do, even one that has moved, and a new one is
    // created as already moved.
    JoinFleetAt(*this, nodeId, false, true);
}

// Differs from PlaceShipAtSeaNode in that the ship joins only a fleet that has not moved, and a
// new fleet may still move. It checks nothing but the node, so ask CheckFormFleet first whether
// the ship may enter there.
void cJednostkaMorska::FormFleet(int nodeId) {
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph* graph = world.NavalGraph();
    if (!graph || !graph->IsValidId(nodeId)) {
        Log(Format(L"WARNING: Could not find sea node with ID = %i while assigning ship %s (ID = %i)", nodeId, GetName(), id));
        return;
    }
    JoinFleetAt(*this, nodeId, true, false);
    // Runs after the ship has joined, so what it can see from its new node is taken into account.
    CalculateNavalVisibilityAll(owner, false);
}

// Changes nothing and gives the first reason that applies, from the ship's own state to the node
// and then the port.
cJednostkaMorska::eFormFleetRefusal cJednostkaMorska::CheckFormFleet(int nodeId) const {
    cUnitWorld& world = RequireUnitWorld();
    const sUnitLists& units = world.Units();
    // The flag and the reserve list must agree; a ship marked as in reserve but not listed there
    // is refused.
    if (!inReserve || std::find(units.navalPool.begin(), units.navalPool.end(), this) == units.navalPool.end())
        return eFormFleetRefusal::kNotInReserve;
    if (availableIn > 0) return eFormFleetRefusal::kNotAvailable;
    const cSeaGraph* graph = world.NavalGraph();
    if (!graph || !graph->IsValidId(nodeId)) return eFormFleetRefusal::kNoSuchNode;
    // The ports MarkStrategicMoveTargets offers: big enough and held by the owner.
    const sWezelGrafuMorz& node = graph->Node(nodeId);
    const cMap& map = world.Map();
    const bool held = map.IsInside(node.column, node.row) && map.GetHex(node.column, node.row).controller == owner;
    if (!node.IsPort() || !held || node.portSize < OwnerConstants().Int(kSlotPortSizeForShip + TypeIndex(*this)))
        return eFormFleetRefusal::kNotAPortTarget;
    return eFormFleetRefusal::kNone;
}

const char* cJednostkaMorska::FormFleetRefusalText(eFormFleetRefusal refusal) {
    switch (refusal) {
    case eFormFleetRefusal::kNone: return "allowed";
    case eFormFleetRefusal::kNotInReserve: return "the ship is not in the naval reserve";
    case eFormFleetRefusal::kNotAvailable: return "the ship is not ready yet";
    case eFormFleetRefusal::kNoSuchNode: return "there is no such sea node";
    case eFormFleetRefusal::kNotAPortTarget: return "the node is no port of the owner large enough for the ship";
    }
    // Reached only with a value outside the cases above, as the switch has no default.
    return "refused";
}

// --- Reconnaissance and landing targets ---

void cJednostkaMorska::NavalReconOfHex(int targetColumn, int targetRow) {
    // Spots the units within a radius equal to the owner's aircraft technology. At level 0 only
    // the chosen hex is looked at, and at level 2 an open area of 1 + 6 + 12 = 19 hexes.
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (!map.IsInside(targetColumn, targetRow)) return;
    if (IsSpotted()) PlaySoundEffect(SFX_AIR_RECON);
    cCountry* country = GetOwnerCountry();
    const int radius = country ? country->techLevel[kTechAircraft] : 0;
    // Breadth first from the hex over its neighbours within the radius, each hex once.
    std::vector<sHexCoord> queue{{targetColumn, targetRow}};
    std::vector<uint8_t> visited(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), 0);
    auto index = [&](int c, int r) { return static_cast<size_t>(r) * static_cast<size_t>(map.GetWidth()) + static_cast<size_t>(c); };
    visited[index(targetColumn, targetRow)] = 1;
    for (size_t next = 0; next < queue.size(); ++next) {
        // Copied rather than referenced, because pushing neighbours below may move the queue's
        // storage.
        const sHexCoord at = queue[next];
        // Only wholly unseen units are raised to level 3 and noted as discovered; one already
        // spotted keeps its level and is not listed again.
        if (cUnit* unit = map.GetHex(at.column, at.row).unit; unit && unit->spottedLevel == 0) {
            unit->spottedLevel = 3;
            if (country) country->discoveredUnits.push_back(unit);
        }
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHexCoord n = HexNeighbour(at.column, at.row, direction);
            if (!map.IsInside(n.column, n.row) || visited[index(n.column, n.row)]) continue;
            // Distance is measured from the centre, not along the steps taken, so the map's edge
            // does not stretch the area.
            if (HexDistance(targetColumn, targetRow, n.column, n.row) > radius) continue;
            // Marked when queued, not when visited, or a hex with several neighbours in the queue
            // would be added more than once.
            visited[index(n.column, n.row)] = 1;
            queue.push_back(n);
        }
    }
    // Set only after a target on the map, so a call with a hex outside it does not use up the
    // reconnaissance.
    reconDone = true;
}

void cJednostkaMorska::NavalReconOfSeaZone(int nodeId) {
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph* graph = world.NavalGraph();
    if (!graph || !graph->IsValidId(nodeId)) return;
    if (IsSpotted()) PlaySoundEffect(SFX_AIR_RECON);
    // Looking into the node shows the fleets a port otherwise hides.
    gHidePortFleets = false;
    CalculateNavalVisibilityFor(graph->Node(nodeId), owner, false);
    gHidePortFleets = true;
    reconDone = true;
}

// Counts the hexes the fleet's passengers could land on, and highlights them when asked. At a port
// these are empty friendly land hexes, on the open sea enemy beaches.
int cJednostkaMorska::MarkInvasionHexes(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    // Clearing comes before the checks, so a ship with nowhere to land still removes the earlier
    // marks.
    if (mark) map.ClearHighlights(-1, true);
    const cSeaGraph* graph = world.NavalGraph();
    if (!fleet || !graph || !graph->IsValidId(fleet->node)) return 0;
    const sWezelGrafuMorz& node = graph->Node(fleet->node);
    const cRelationsMatrix& relations = world.Relations();
    int count = 0;
    auto take = [&](sHex& hex) {
        ++count;
        if (mark) hex.SetHighlight(map, 64, -1);
    };
    if (!node.IsPort()) {
        // Away from a port only amphibious ships can land troops, so for any other type the count
        // is 0.
        if (GetType() != kAmphibiousShip) return 0;
        // Never the last row or column: a landing there would leave the map's edge open.
        for (int c = 0; c + 1 < map.GetWidth(); ++c)
            for (int r = 0; r + 1 < map.GetHeight(); ++r) {
                sHex& hex = map.GetHex(c, r);
                if (hex.IsWater() || hex.seaNode != node.id || !hex.beach) continue;
                // It is enough that either the present controller or the owner of the hex is an
                // enemy, so own land under enemy control qualifies too.
                if (!relations.IsAtWar(owner, hex.controller) && !relations.IsAtWar(owner, hex.owner)) continue;
                // An enemy unit does not rule the hex out, since it can be attacked; a unit of
                // anyone not at war with the owner does.
                if (hex.unit && !relations.IsAtWar(owner, hex.unit->owner)) continue;
                take(hex);
            }
        return count;
    }
    auto friendlyEmptyLand = [&](int c, int r) {
        if (!map.IsInside(c, r)) return;
        sHex& hex = map.GetHex(c, r);
        if (!hex.unit && hex.IsGroundFor(owner)) take(hex);
    };
    // The port's own hex is tried before the ring around it, the same area AiUnloadTransport
    // searches.
    friendlyEmptyLand(node.column, node.row);
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHexCoord n = HexNeighbour(node.column, node.row, direction);
        friendlyEmptyLand(n.column, n.row);
    }
    return count;
}
