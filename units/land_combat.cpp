// The resolution of a land assault: dice, losses, overrun, retreat or surrender, and the two reports.
#include "units/assault_plan.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/combat_result.h"
#include "units/land_combat_rules.h"
#include "units/land_movement.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Played by the computer: not human and no play-by-e-mail player.
bool IsComputer(const cCountry* country) { return country && !country->humanControlled && country->pbemPlayer <= 0; }

// A null unit is allowed because Resolve runs this over all direction slots, the empty ones
// included.
bool IsArmour(const cUnit* unit) { return unit && (unit->GetType() == kArmoured || unit->GetType() == kArmouredCorps); }

const std::wstring& CountryName(const cCountry* country) {
    static const std::wstring none;
    return country ? country->name : none;
}

// The global results tables at (die, column); a die outside 1-6 reads 0.
double ResultsTable(const cScenarioConstants& global, int base, int die, int column) {
    // A die outside the table would otherwise turn into a slot that belongs to some other figure.
    if (die < 1 || die > 6) return 0.0;
    return global.Float(combat::ResultsSlot(base, die, column));
}

// A defender on the move: out of its hex into the neighbour, whose control may change.
void MoveRetreatingUnit(cUnitWorld& world, cJednostka& unit, int fromColumn, int fromRow, sHex& to) {
    cMap& map = world.Map();
    sHex& from = map.GetHex(fromColumn, fromRow);
    // The old hex is emptied only while it still names this unit, so that another unit standing
    // there is not wiped off the map.
    if (from.unit == &unit) from.unit = nullptr;
    // Whatever the new hex held is overwritten, so only a neighbour that IsRetreatHex accepted may
    // be passed in.
    to.unit = &unit;
    unit.column = to.column;
    unit.row = to.row;
    cCountryList& countries = world.Countries();
    const int owner = unit.owner;
    // Control changes only where the present controller is a known country at war with the unit's
    // owner; a hex held by anyone else is entered without taking it.
    if (!countries.ById(to.controller) || !world.Relations().IsAtWar(owner, to.controller)) return;
    // Liberated land goes back to an ally that owned it; anything else the retreating side takes.
    const cCountry* own = countries.ById(owner);
    int controller = owner;
    // If the enemy holds a hex that belongs to an ally of the retreating side, the ally gets it
    // back. If the enemy owns the hex itself, or its owner is no ally, the retreating side becomes
    // the controller.
    if (to.owner != to.controller && to.owner != owner && countries.ById(to.owner) && own &&
        own->IsAlliedWith(countries, to.owner))
        controller = to.owner;
    to.SetController(map, controller);
}

// The retreat check of a land defender that survived an attack that was not weak: it stands fast, retreats
// to the neighbour farthest from the attackers, or surrenders when no neighbour is free.
void Retreat(cAssaultPlan& plan, int oddsColumn, cCombatDraws& draws, sCombatResult& result, sReport& attackerReport,
             sReport& defenderReport) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    auto& unit = static_cast<cJednostkaLadowa&>(*plan.defender);
    const sHex& hex = map.GetHex(plan.column, plan.row);
    const int percent = unit.GetStrengthPercent();
    // A city, a fort, more than 50 per cent strength or being an artificial harbour each rule a
    // retreat out, and no draw is used for it.
    if (hex.city || hex.fortLevel != 0 || percent > 50 || unit.GetType() == kArtificialHarbour) return;

    const cScenarioConstants& constants = unit.OwnerConstants();
    // The weaker the unit, the higher the base: a constant of 100 at 40 per cent strength gives
    // 60. The floor of 1 keeps the base from reaching 0 or less when the constant is small.
    const double base = std::max(static_cast<double>(constants.Int(combat::kSlotRetreatBase)) - percent, 1.0);
    const double columnFactor = constants.Float(combat::kSlotRetreatColumnFactor + oddsColumn);
    // A terrain the table does not know gives no chance of retreat.
    const double terrainFactor =
        hex.terrain <= TERRAIN_DESERT ? constants.Float(combat::kSlotRetreatTerrainFactor + hex.terrain) : 0.0;
    // A base of 60 with a column factor of 1.2 and a terrain factor of 0.5 gives a chance of 36.
    const int chance = TruncToInt(base * columnFactor * terrainFactor);
    Log(L"Retreat chance: Base=%.2f%% Modifiers: Column=%.2f Terrain=%.2f. CHANCE=%i%%", base, columnFactor,
        terrainFactor, chance);
    if (draws.Range(1, 100) >= chance) {
        Log(gStringBase.LookupText("retreat_check_failed._defender_stands_fast."));
        return;
    }

    // Copied now, since the surrender texts and the retreat texts both need it and Kill ends the
    // unit.
    const std::wstring name = unit.GetName();
    if (!unit.CanRetreat()) {
        const std::wstring surrenders = FormatKey("retreat_check_passed,_but_retreat_impossible._%s_surrenders!", name);
        Log(surrenders);
        attackerReport.text += surrenders + L"\n";
        defenderReport.text += surrenders + L"\n";
        result.defenderDetails += surrenders + L"\n";
        unit.Kill();
        // Resolve goes on after this check and tests the plan's defender, so the pointer must not
        // outlive the unit.
        plan.defender = nullptr;
        result.defenderSurrendered = true;
        return;
    }
    const std::wstring retreats = FormatKey("%s_retreats", name);
    Log(retreats);
    attackerReport.text += retreats + L"\n";
    defenderReport.text += retreats + L"\n";
    result.defenderDetails += retreats + L"\n";
    result.defenderRetreated = true;

    std::array<bool, kHexDirections> qualifies{};
    std::array<bool, kHexDirections> attacked{};
    for (int d = 0; d < kHexDirections; ++d) {
        // Two views of the same six directions: where the unit may go, and where an attacker
        // stands. RetreatScores weighs the first against the second.
        qualifies[d] = combat::IsRetreatHex(unit, map.GetNeighbour(plan.column, plan.row, d));
        attacked[d] = plan.attackers[d] && map.GetNeighbour(plan.column, plan.row, d);
    }
    const std::array<int, kHexDirections> scores = RetreatScores(qualifies, attacked);
    int best = 0;
    int chosen = -1;
    int firstQualifying = -1;
    for (int d = 0; d < kHexDirections; ++d) {
        if (!qualifies[d]) continue;
        if (firstQualifying < 0) firstQualifying = d;
        Log(L"Prawidłowe pole na kier %i ma wartosc %i", d, scores[d]);
        // A higher score wins outright, and an equal one replaces the earlier choice on a draw of
        // 1. With scores 3, 5, 5 the second direction beats the first, and the third then takes
        // over half the time. A draw is used only on a tie, which scripted sources have to match.
        if (scores[d] > best) {
            best = scores[d];
            chosen = d;
        } else if (scores[d] == best && draws.Range(1, 2) == 1) {
            chosen = d;
        }
    }
    // Slots that name no neighbour of the hex can leave every direction at 0 and every tie lost: the unit
    // still goes somewhere, to the first free neighbour.
    if (chosen < 0) chosen = firstQualifying;
    // Relies on CanRetreat having passed only when at least one direction qualifies; without one,
    // chosen would still be -1 here.
    MoveRetreatingUnit(world, unit, plan.column, plan.row, *map.GetNeighbour(plan.column, plan.row, chosen));
}

}  // namespace

// The one place where a land unit loses strength to bombs or assault. It lowers the strength and
// says whether the unit is destroyed, but does not remove it: the caller has to call Kill and drop
// its pointers.
sLandLoss TakeLandLoss(cJednostkaLadowa& unit, int percent, bool direct) {
    sLandLoss loss;
    // Held between 0 and what the unit has, so a negative figure cannot heal it and the reported
    // per cent is never more than it could lose.
    loss.percent = std::clamp(percent, 0, std::max(unit.GetStrengthPercent(), 0));
    const double before = unit.CurrentStrength();
    // The direct way is asked for only when an artificial harbour is assaulted.
    if (direct)
        unit.LowerStrengthPercentDirectly(loss.percent);
    else
        unit.AddStrengthPercent(-loss.percent);
    loss.destroyed = unit.CurrentStrength() < 0.1f;
    // For a destroyed unit the whole former strength is the loss, so that a remnant below 0.1 does
    // not vanish uncounted.
    loss.strength = loss.destroyed ? before : before - unit.CurrentStrength();
    return loss;
}

// Cut down, not rounded: 0.3 points of a full 40 are 0.75 per cent and become 0. A unit with no
// maximum strength gives 0 instead of a division by zero.
int StrengthPointsToPercent(const cJednostkaLadowa& unit, double points) {
    const double maximum = unit.MaxStrength();
    return maximum > 0 ? TruncToInt(points * 100.0 / maximum) : 0;
}

bool cAssaultPlan::Resolve(sCombatResult& result) {
    // A fresh generator for this one battle; a caller that needs scripted dice uses the other
    // overload.
    cCombatDraws generator;
    return Resolve(result, generator);
}

// Gives false only when there is no defender or no attacker. An attack that proves too weak is
// still a battle that was fought: it gives true, costs the action points and is reported.
bool cAssaultPlan::Resolve(sCombatResult& result, cCombatDraws& draws) {
    if (!defender) return false;
    cUnitWorld& world = RequireUnitWorld();
    cCountryList& countries = world.Countries();
    const cScenarioConstants& global = world.GlobalConstants();

    if (defender->IsSpotted()) PlaySoundEffect(SFX_LAND_COMBAT);
    // Gets the draws before the dice are thrown, so whatever it takes from a scripted source comes
    // first.
    GainCommanderExperience(draws);

    result.kind = kCombatLand;
    result.defenderCountry = defender->owner;
    result.Names(sUnitAsSeen::Of(world, *defender));
    int attackerCount = 0;
    int attackingId = 0;
    // Each attacker pays its cost before the outcome is known, and a cost above its points leaves
    // 0, not a debt. The owner of the last attacker stands for the whole side in the reports and
    // the losses.
    for (cJednostka* attacker : attackers) {
        if (!attacker) continue;
        result.Names(sUnitAsSeen::Of(world, *attacker));
        ++attackerCount;
        attacker->AddActionPoints(-AttackCost(*attacker));
        if (attacker->GetActionPoints() < 0) attacker->SetActionPoints(0);
        attackingId = attacker->owner;
    }
    if (attackerCount == 0) return false;
    result.attackerCountry = attackingId;
    const cCountry* attacking = countries.ById(attackingId);
    // Owner, kind and name are copied while the defender exists, because it may be killed and its
    // pointer cleared long before the last report line is written.
    const int defenderOwner = defender->owner;
    const cCountry* defending = countries.ById(defenderOwner);
    const bool defenderIsLand = defender->GetCategory() == kCategoryLand;
    const std::wstring defenderName = defender->GetName();

    const bool armourAttacks = std::any_of(attackers.begin(), attackers.end(), IsArmour);
    Log(L"%s is attacked. Directions=%i, Armor present in attack=%i", defenderName, attackerCount,
        armourAttacks ? 1 : 0);

    // --- Strengths, modifiers and the reports' heads ---
    const double attackStrength = AttackStrength();
    // Summed before anyone is hurt and kept for sharing out the attackers' losses, so the shares
    // do not shift as one unit after another is weakened.
    double attackersCurrent = 0.0;
    std::wstring attackerList;
    for (const cJednostka* attacker : attackers) {
        if (!attacker) continue;
        attackersCurrent += attacker->CurrentStrength();
        if (!attackerList.empty()) attackerList += L", ";
        // Named as the unit panel names them; the effective strengths add up to the attack panel's Strength.
        attackerList += FormatKey("combatresult_unit_strengths", attacker->GetName(),
                                  static_cast<double>(attacker->CurrentStrength()),
                                  static_cast<double>(attacker->EffectiveStrength()));
    }
    // All factors are taken before the first loss, so the reports show the same figures that
    // decide the battle. They are fractions, with 1.0 shown as 100.
    const double armour = ArmourFactor();
    const double directions = DirectionsFactor();
    const double attackWeather = AttackWeatherFactor();
    const double fortification = FortificationFactor();
    const double terrain = TerrainFactor();
    const double city = CityFactor();
    const double defenceWeather = DefenceWeatherFactor();
    const double entrenchment = EntrenchmentFactor();
    const double defenderStrength = DefenderStrength();
    const int odds = OddsColumn();

    sReport attackerReport;
    attackerReport.kind = kReportLandAttack;
    attackerReport.countryId = attackingId;
    sReport defenderReport;
    defenderReport.kind = kReportLandDefence;
    defenderReport.countryId = defenderOwner;
    // Room for a whole report, so that the texts added one by one do not move it again and again.
    attackerReport.text.reserve(1024);
    defenderReport.text.reserve(1024);
    auto bothReports = [&](const std::wstring& text) {
        attackerReport.text += text;
        defenderReport.text += text;
    };

    const double defenderCurrent = defender->CurrentStrength(), defenderEffective = defender->EffectiveStrength();
    attackerReport.text += FormatKey("combatresult_attacked_unit_on_hex_with_units", defenderName, CountryName(defending),
                                     defenderCurrent, defenderEffective, column, row, attackerList);
    defenderReport.text += FormatKey("combatresult_was_attacked_at_hex_by_units", defenderName, defenderCurrent,
                                     defenderEffective, column, row, attackerList, CountryName(attacking));
    const std::wstring attackInfo =
        FormatKey("combatresult_land_battle_att_info", armour * 100.0, directions * 100.0, attackWeather * 100.0,
             fortification * 100.0);
    const std::wstring defenceInfo = FormatKey("combatresult_land_battle_def_info", terrain * 100.0, city * 100.0,
                                          defenceWeather * 100.0, entrenchment * 100.0);
    const std::wstring columnLine = FormatKey("combatresult_column", odds);
    result.attackerDetails += attackInfo + L"\n" + columnLine;
    result.defenderDetails += defenceInfo + L"\n";
    attackerReport.text += attackInfo + L"\n";
    defenderReport.text += defenceInfo + L"\n";
    bothReports(columnLine);

    // --- Odds and dice ---
    const double attack = attackStrength * armour * directions * attackWeather * fortification;
    double defence = defenderStrength * terrain * city * defenceWeather * entrenchment;
    // A defender without any strength, or with a factor of 0, would otherwise make the odds a
    // division by zero.
    if (defence == 0.0) defence = combat::kLeastDefence;
    // The figures the odds come from, under the attack panel's names: strength, modifier, effective.
    const double attackModifier = armour * directions * attackWeather * fortification;
    const double defenceModifier = terrain * city * defenceWeather * entrenchment;
    result.attackerDetails += FormatKey("combatresult_strength_modifier_effective", attackStrength,
                                        attackModifier * 100.0, attack);
    result.defenderDetails += FormatKey("combatresult_strength_modifier_effective", defenderStrength,
                                        defenceModifier * 100.0, defence);
    bothReports(FormatKey("combatresult_attacker_defender_strength_modifier_effective", attackStrength,
                          defenderStrength, attackModifier * 100.0, defenceModifier * 100.0, attack, defence));
    if (!defenderIsLand) {
        // Not its own strength: the figure the rules give any unit but a land unit, said so beside it.
        const std::wstring fixed = FormatKey("combatresult_air_defender_strength", defenderStrength);
        result.defenderDetails += fixed;
        bothReports(fixed);
    }

    int attackerDie = draws.Range(1, 6);
    int defenderDie = draws.Range(1, 6);
    // The extra point needs a computer on one side only; two computers or two humans get none. A
    // side whose country is not found counts as no computer. The draw is made in every case, so
    // the number of draws does not depend on who plays.
    if (draws.Unit() > 0.1f) {
        // The computer's edge over a human on the other side.
        if (IsComputer(attacking) && !IsComputer(defending)) ++attackerDie;
        if (!IsComputer(attacking) && IsComputer(defending)) ++defenderDie;
    }
    // A 6 raised to 7 would fall outside the table and read as no loss at all, so the bonus is
    // lost on a 6.
    attackerDie = std::min(attackerDie, 6);
    defenderDie = std::min(defenderDie, 6);

    // The odds are cut down to whole numbers: 50 against 20 is 2.5 and fights on column 2, while
    // 15 against 20 is 0.75, becomes 0 and is weak.
    const int ratio = TruncToInt(attack / defence);
    const bool weak = ratio <= 0;
    int oddsColumn = weak ? 1 : ratio;
    // Only a ratio above the last column is an overrun; one equal to it is still fought with dice.
    if (oddsColumn > combat::kColumns) {
        Log(L"Defender destroyed by overrun!");
        // All its strength is lost, and counted as the country's loss like any other.
        const float overrunLoss = defender->CurrentStrength();
        result.defenderLosses += overrunLoss;
        // Losses are entered only between two countries that can be found, here and in the rest of
        // the battle.
        if (countries.ById(attackingId) && defending)
            world.LossesMatrix().AddLosses(attackingId, defenderOwner, overrunLoss);
        defender->Kill();
        // The null pointer also makes the whole part on losses below pass over this battle, which
        // is why the attackers come out unhurt.
        defender = nullptr;
        result.defenderKilled = true;
        // Brought back to the last column, so that the table reads below stay within the table.
        oddsColumn = combat::kColumns;
        const std::wstring overrun = FormatKey("combatresult_defender_destroyed_by_overrun", attack / defence);
        result.defenderDetails += overrun;
        bothReports(overrun);
        // The attackers lose nothing to a defender destroyed before it fights.
        for (const cJednostka* attacker : attackers) {
            if (!attacker) continue;
            const std::wstring unhurt = FormatKey("combatresult_no_losses_%s", attacker->GetName());
            result.attackerDetails += unhurt;
            bothReports(unhurt);
        }
    }
    if (weak) {
        // Fought on the first column, but nothing of it reaches the defender: both sides are told why.
        const std::wstring tooWeak = FormatKey("combatresult_attack_too_weak");
        result.attackerDetails += tooWeak;
        result.defenderDetails += tooWeak;
        bothReports(tooWeak);
    }
    draws.Rolled(attackerDie, defenderDie, oddsColumn);

    // The dice are crossed: the attacker's die sets what the defender loses, and the defender's
    // die sets the factor for the attackers' losses. So the computer's extra point hurts the other
    // side.
    const double lossPercent = ResultsTable(global, combat::kSlotDefenderLosses, attackerDie, oddsColumn);
    double lossFactor = ResultsTable(global, combat::kSlotAttackerLosses, defenderDie, oddsColumn);

    if (defender) {
        // A worn defender strikes back less: at an effectiveness of 60 the attackers' factor is
        // cut to 0.6 of the table's figure. Above 100 it brings no gain.
        lossFactor *= std::min(defender->effectiveness, 100) / 100.0;
        if (!defenderIsLand) {
            Log(gStringBase.LookupText("air_unit_defense_check"));
            // The table's figure only decides the air unit's fate: it escapes whole or is destroyed with all
            // its strength, and that is the loss shown and counted.
            double loss = 0.0;
            // The limit works on the table's figure: 70 per cent gives 0.25 - 0.175 = 0.075, below
            // 0.1, and the unit is destroyed; 50 per cent gives 0.125 and it escapes. A weak
            // attack never gets as far as this test.
            if (weak) {
                Log(gStringBase.LookupText("attack_was_weaker_than_1:1!_no_effect!"));
            } else if (0.25 - lossPercent * 0.25 / 100.0 < 0.1) {
                loss = defender->CurrentStrength();
                if (countries.ById(attackingId) && defending)
                    world.LossesMatrix().AddLosses(attackingId, defenderOwner, static_cast<float>(loss));
                defender->Kill();
                defender = nullptr;
                result.defenderKilled = true;
            }
            result.defenderLosses += static_cast<float>(loss);
            result.defenderText += FormatKey("report_looses_land_combat", loss);
            // Which it was: caught on the ground, or flown off with its strength whole.
            const std::wstring fate = defender ? FormatKey("combatresult_air_defender_escapes_%s", defenderName)
                                               : FormatKey("combatresult_air_defender_destroyed_%s", defenderName);
            Log(defender ? L"The air unit escapes" : L"The air unit is destroyed");
            result.defenderDetails += fate;
            bothReports(fate);
            for (const cJednostka* attacker : attackers) {
                if (!attacker) continue;
                const std::wstring unhurt = FormatKey("combatresult_no_losses_%s", attacker->GetName());
                result.attackerDetails += unhurt;
                bothReports(unhurt);
            }
        } else {
            auto& land = static_cast<cJednostkaLadowa&>(*defender);
            const int percent = land.GetStrengthPercent();
            // The table's per cent is taken from what the unit has left, not from its full
            // strength: 25 per cent of a unit at 60 is 15. With a full strength of 40 that is 6
            // points.
            const int lost = std::clamp(TruncToInt(percent * lossPercent / 100.0), 0, std::max(percent, 0));
            // Kept apart from what is really taken, because the attackers' losses are measured by
            // it even after a weak attack that costs the defender nothing.
            const double strengthLost = land.MaxStrength() * lost / 100.0;
            if (weak)
                Log(gStringBase.LookupText(
                    "attack_was_weaker_than_1:1,_losses_will_be_calculated_for_defender_but_won't_be_inflicted!"));
            // A weak attack passes 0, but the unit can still come back as destroyed if it had less
            // than 0.1 strength to begin with. That is why the losses below ask for either case.
            const sLandLoss taken = TakeLandLoss(land, weak ? 0 : lost, land.GetType() == kArtificialHarbour);
            const bool destroyed = taken.destroyed;
            const double drop = taken.strength;
            if ((!weak || destroyed) && countries.ById(attackingId) && defending)
                world.LossesMatrix().AddLosses(attackingId, defenderOwner, static_cast<float>(drop));
            result.defenderLosses += static_cast<float>(drop);
            result.defenderText += FormatKey("combatresult_land_combat", drop);
            bothReports(FormatKey("combatresult_losses_strength", defenderName, drop));
            // The loss and the name are already in the reports at this point, so the unit can be
            // removed and the plan's pointer cleared before the retreat check looks at it.
            if (destroyed) {
                Log(gStringBase.LookupText("defender_destroyed!"));
                result.defenderKilled = true;
                land.Kill();
                defender = nullptr;
                bothReports(FormatKey("combatresult_defender_destroyed"));
                result.defenderDetails += FormatKey("combatresult_defender_destroyed");
            }

            // May end in surrender, which clears the defender, or in a move, which only sets the
            // flag; the test for holding the hex therefore has to ask for both.
            if (defender && !weak) Retreat(*this, oddsColumn, draws, result, attackerReport, defenderReport);
            // Neither destroyed, surrendered nor gone: the defender keeps its hex.
            if (defender && !result.defenderRetreated) {
                const std::wstring holds = FormatKey("combatresult_holds_%s", defenderName);
                result.defenderDetails += holds;
                bothReports(holds);
            }

            // Attacker losses: each land attacker's share of the total by its current strength. Attackers
            // without any strength left have nothing to share out.
            const double total = lossFactor * strengthLost;
            // A factor of 0.5 on 6 lost points makes a total of 3; attackers with strengths 20 and
            // 10 then bear 2 and 1. The check also keeps the share from being divided by zero.
            if (attackersCurrent > 0.0) {
                double suffered = 0.0;
                // A reference to the slot itself, so that clearing it below empties the plan and
                // not just a copy of the pointer.
                for (cJednostka*& attacker : attackers) {
                    if (!attacker || attacker->GetCategory() != kCategoryLand) continue;
                    auto& unit = static_cast<cJednostkaLadowa&>(*attacker);
                    const double share = unit.CurrentStrength() / attackersCurrent * total;
                    // The share falls in whole per cents of the unit's full strength.
                    const sLandLoss taken = TakeLandLoss(unit, StrengthPointsToPercent(unit, share));
                    const bool destroyed = taken.destroyed;
                    const double loss = taken.strength;
                    // Adds up what was really taken. After the cut to whole per cents this can be
                    // less than the total that was shared out.
                    suffered += loss;
                    if (countries.ById(defenderOwner) && countries.ById(unit.owner))
                        world.LossesMatrix().AddLosses(defenderOwner, unit.owner, static_cast<float>(loss));
                    Log(L"%s losses %.2f strength", unit.GetName(), loss);
                    const std::wstring line = FormatKey("combatresult_losses_strength", unit.GetName(), loss);
                    // A lone attacker's loss is its side's, said once in the side's line.
                    if (attackerCount > 1) result.attackerDetails += line;
                    bothReports(line);
                    if (destroyed) {
                        const std::wstring said = FormatKey("combatresult_destroyed", unit.GetName());
                        result.attackerDetails += said;
                        bothReports(said);
                        Log(gStringBase.LookupText("attacker_destroyed!"));
                        // Comes after the name and owner have been used for the reports and the
                        // losses matrix; the emptied slot is then skipped when the survivors are
                        // marked.
                        unit.Kill();
                        attacker = nullptr;
                        result.attackerKilled = true;
                    }
                }
                result.attackerLosses += static_cast<float>(suffered);
                result.attackerText += FormatKey("combatresult_land_combat", suffered);
            }
        }
    }

    // Counts the attackers at the start, so the marks are also set when one of two was destroyed.
    // A single attacker leaves both marks as they were.
    if (attackerCount >= 2) {
        if (defender) defender->wasAttacked = true;
        for (cJednostka* attacker : attackers)
            if (attacker) attacker->attacked = true;
    }

    Log(L"===BATTLE END===");
    // Strengths, hexes and control may have changed, so the moves made before the battle can no
    // longer be taken back.
    world.ClearMoveUndo();
    Log(L"===UNDO WYCZYSZCZONE===");
    // Moved away only now, because the texts grow up to the last loss line; neither report may be
    // touched after this.
    world.AddReport(std::move(attackerReport));
    world.AddReport(std::move(defenderReport));
    Log(L"===REPORTS ADDED===");
    return true;
}
