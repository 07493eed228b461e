// Land units under fire they cannot answer on the ground: bombs from aircraft and carriers, shells from a
// fleet offshore.
#include "units/land_bombardment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_texts.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/air_units.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_combat_rules.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_names.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotAirStrengthBase = 93;     // row 14 value 2: full strength of a bombing air unit
constexpr int kSlotTerrainFactor = 688;      // row 57, + terrain 0-7
constexpr int kSlotCityFactor = 696;         // row 57 value 9
constexpr int kSlotWeatherFactor = 697;      // row 59, + weather 0-2
constexpr int kSlotLevelFactor = 699;        // row 58, + level 1-5
constexpr int kSlotFortStep = 705;           // row 60, per cent per fort level
// The die counts from 1, so the first entry is slot 706 and the base can share 705 with the fort
// step.
constexpr int kSlotDefenderLoss = 705;       // row 61, + die 1-6 (reals)
// Die 1 on column 1 reads 706 + 5 + 1 = 712, right after the defender's six entries; die 6 on
// column 5 reads 741.
constexpr int kSlotAttackerLoss = 706;       // rows 62-67, + 5 x die + column 1-5
constexpr int kSupplyTableD = 3;
constexpr int kCarrierSupplyIndex = 30;
constexpr int kSlotEntrenchmentStep = 1140;  // row 144 (real)
constexpr int kSlotBattleshipHp = 773;       // row 73 values 2 and 3
constexpr int kSlotCruiserHp = 774;
constexpr int kSlotShoreBattleship = 1030;   // row 117, + die 1-6 (reals)
// Slot 1036 itself is the battleships' entry for die 6; the cruisers' entries begin at 1037.
constexpr int kSlotShoreCruiser = 1036;      // + die
constexpr int kSlotShoreExponent = 1043;
constexpr int kSlotShoreTechnology = 1145;   // row 150, + navy level 1-5

cCombatDraws gGenerator;
// Never null: SetStrikeDraws puts the generator in place of a null pointer.
cCombatDraws* gDraws = &gGenerator;
// Overwritten by each air or carrier bombardment; shore fire leaves it as it was.
sBombardmentRecord gLast;

int NavyLevel(const cUnit& unit) {
    // A unit without a country counts as navy level 1, and the clamp keeps the slot within the
    // five level entries.
    const cCountry* country = unit.GetOwnerCountry();
    return std::clamp(country ? country->techLevel[kTechNavy] : 1, 1, 5);
}

}  // namespace

cCombatDraws& StrikeDraws() { return *gDraws; }

const sBombardmentRecord& LastBombardment() { return gLast; }

cCombatDraws* SetStrikeDraws(cCombatDraws* draws) {
    // The generator is handed back as null, and a null passed in installs it again. So
    // cStrikeDrawsScope can nest, and each one restores on its end what it found.
    cCombatDraws* previous = gDraws == &gGenerator ? nullptr : gDraws;
    gDraws = draws ? draws : &gGenerator;
    return previous;
}

double sBombardmentFactors::Effectiveness() const {
    // Strength is already a per cent, and every further factor is applied over 100: strength 80,
    // level 110, fort 50 and the rest at 100 give 80 x 1.1 x 0.5 = 44.
    const double e = strength * level / 100.0 * supply / 100.0 * terrain / 100.0 * weather / 100.0 * city / 100.0 *
                     fort / 100.0 * entrenchment / 100.0;
    // The floor lets a trace of the attack through even where the fort or the trenches leave a
    // factor of 0.
    return std::max(e, 1.0);
}

bool FortStopsBombardment(const cScenarioConstants& constants, int fortLevel) {
    // With a step of 20, level 4 leaves 20 per cent and level 5 leaves nothing. This sum has to
    // stay the same as the fort factor in BombardmentFactors.
    return fortLevel > 0 && 100 - constants.Int(kSlotFortStep) * fortLevel <= 0;
}

sBombardmentFactors BombardmentFactors(const cJednostkaLadowa& defender, const cUnit& attacker, const sHex& hex) {
    // Strength, level and supply are read from the attacker's constants; terrain, weather, city,
    // fort and trenches from the defender's. Mixing the two up would apply the wrong country's
    // figures.
    const cScenarioConstants& own = attacker.OwnerConstants();
    const cScenarioConstants& theirs = defender.OwnerConstants();
    sBombardmentFactors f;
    // An attacker that is neither an air unit nor a ship keeps 0 in its first three factors, so
    // Effectiveness gives its floor of 1.
    if (const auto* air = dynamic_cast<const cJednostkaLotnicza*>(&attacker)) {
        const int base = own.Int(kSlotAirStrengthBase);
        f.strength = base > 0 ? static_cast<double>(air->GetStrength()) / base * 100.0 : 0.0;
        f.level = own.Int(kSlotLevelFactor + std::clamp(air->level, 1, 5));
        f.supply = own.StepTable(kSupplyTableD, air->GetSupply());
    } else if (const auto* carrier = dynamic_cast<const cJednostkaMorska*>(&attacker)) {
        f.strength = carrier->maxHitPoints > 0 ? static_cast<double>(carrier->hitPoints) / carrier->maxHitPoints * 100.0 : 0.0;
        f.level = own.Int(kSlotLevelFactor + NavyLevel(*carrier));
        // The ship's own supply is not looked at: the table is read at one fixed index.
        f.supply = own.StepTable(kSupplyTableD, kCarrierSupplyIndex);
    }
    f.terrain = theirs.Int(kSlotTerrainFactor + std::clamp(static_cast<int>(hex.terrain), 0, 7));
    f.weather = theirs.Int(kSlotWeatherFactor + std::clamp(static_cast<int>(hex.weather), 0, 2));
    f.city = hex.city ? theirs.Int(kSlotCityFactor) : 100;
    // The scenario's load refuses a fort that stops every bomb; whatever slips past counts as nothing left.
    f.fort = std::max(0, 100 - theirs.Int(kSlotFortStep) * hex.fortLevel);
    // A step of 2.5 and a trenchBonus of 4 leave 90 per cent. The limit of 0 keeps a large bonus
    // from turning the whole product negative.
    f.entrenchment = std::max(0.0, 100.0 - theirs.Number(kSlotEntrenchmentStep) * defender.trenchBonus);
    return f;
}

// --- Air bombardment ---

void cJednostkaLadowa::Attack(sCombatResult* resultPointer, cUnit* attackerPointer, sHex* hexPointer) {
    if (!resultPointer || !attackerPointer || !hexPointer) return;
    sCombatResult& result = *resultPointer;
    cUnit& attacker = *attackerPointer;
    const sHex& hex = *hexPointer;
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&attacker);
    // Another kind of attacker, like a null pointer, leaves the result, the draws and the unit
    // untouched.
    if (!air && !carrier) return;
    cUnitWorld& world = RequireUnitWorld();
    cCombatDraws& draws = StrikeDraws();
    const cScenarioConstants& global = world.GlobalConstants();

    Log(L"%s is bombed by %s", GetName(), attacker.GetName());
    // Who sees the attacker, read before it is hurt: each side's story names it as that side saw it.
    const sUnitAsSeen attackerSeen = sUnitAsSeen::Of(world, attacker);
    result.Names(attackerSeen);
    result.Names(sUnitAsSeen::Of(world, *this));
    result.kind = carrier ? kCombatCarrierStrikeOnLand : kCombatAirStrikeOnLand;
    result.attackerCountry = attacker.owner;
    result.defenderCountry = owner;

    const sBombardmentFactors f = BombardmentFactors(*this, attacker, hex);
    if (f.fort <= 0)
        Log(Format(gStringBase.LookupText("error:_fort_in_hex_(%i,%i)_is_%i_which_exceeds_max._allowed_value!"), hex.column,
                   hex.row, int{hex.fortLevel}));
    Log(L"Modifiers: Strength(%.1f) Level(%.0f) Supply(%.0f) Terrain(%.0f) Weather(%.0f) City(%.0f) Fort(%.0f) "
        L"Enforcement(%.0f)",
        f.strength, f.level, f.supply, f.terrain, f.weather, f.city, f.fort, f.entrenchment);
    const double e = f.Effectiveness();
    Log(L"Attack effectiveness = %.1f", e);

    // The order of the draws matters to scripted sources: the attacker's die, the defender's die,
    // then for an air unit the roll for double damage and the one for protection.
    const int attackerDie = draws.Range(1, 6);
    const int defenderDie = draws.Range(1, 6);
    // A table figure of 4 at an effectiveness of 44 costs 1.76 strength points. The clamp keeps a
    // scripted die within the table.
    double b = global.Number(kSlotDefenderLoss + std::clamp(defenderDie, 1, 6)) * e / 100.0;
    // For a carrier the test stops at the null air pointer, so it neither doubles the loss nor
    // uses up a draw.
    if (air && air->RollCommanderDoubleDamage(draws)) b *= 2.0;
    Log(L"Obronca: D6=%i Straty=%.2f", defenderDie, b);

    // Each full 20 per cent of missing strength moves the defender down one column: at 55 per
    // cent, 45 / 20 gives 2, so level 4 fights on column 2. At level 1 the same penalty would give
    // -1, which the clamp raises to 1.
    const int penalty = (100 - strength_) / 20;
    const int column = std::clamp(level - penalty, 1, 5);
    Log(L"Wyznaczenie kolumny. Poziom obroncy(%i)-Kara(%i) = KOLUMNA %i", level, penalty, column);
    draws.Rolled(attackerDie, defenderDie, column);
    // Here each side's die picks that side's own loss; in the ground assault the dice are crossed.
    int h = global.Int(kSlotAttackerLoss + 5 * std::clamp(attackerDie, 1, 6) + column);
    if (air && air->RollCommanderProtection(draws)) h = 0;
    Log(L"Atakujacy: D6=%i, stracone pkty siły = %i", attackerDie, h);

    const int before = AirStrengthOf(attacker);
    // The table's figure, or all the attacker has when that is less: the loss shown and counted.
    const int attackerLost = TakeAirLoss(attacker, h);
    const int after = AirStrengthOf(attacker);
    // The attacker is only flagged as killed, since its name, type and owner are still read below.
    if (after < 1) {
        result.attackerDetails += L"\n" + KeyText("report_unit_killed") + L"\n";
        result.attackerKilled = true;
    }
    result.attackerLosses += static_cast<float>(attackerLost);
    result.attackerText += FormatKey("report_looses_bombardment", static_cast<double>(attackerLost)) + L"\n";
    // The first country caused the loss and the second suffered it; the defender's loss further
    // down swaps the two.
    world.LossesMatrix().AddLosses(owner, attacker.owner, static_cast<float>(attackerLost));
    result.attackerDetails += FormatKey("report_bombardment_land_unit_attacker", TypeName(attacker), attacker.GetName(), before,
                                   after) +
                              L"\n" +
                              FormatKey("report_bombardment_land_unit_attacker_parameters", f.strength, f.level, f.supply) +
                              L"\n\n";

    // In whole per cents of its full strength.
    const int percentBefore = strength_;
    // The loss falls in whole per cents, cut down: 1.76 points of a full 40 are 4.4, so 4 per cent
    // or 1.6 points go, and a hit below one per cent costs nothing. The reports and the losses
    // matrix use what was taken, not b.
    const sLandLoss taken = TakeLandLoss(*this, StrengthPointsToPercent(*this, b));
    const bool killed = taken.destroyed;
    // The record keeps b as rolled, before the cut to whole per cents. A destroyed unit is
    // recorded as losing all it had, because TakeLandLoss also counts a last remnant as gone.
    gLast = {f, b, killed ? std::max(percentBefore, 0) : taken.percent, attackerLost};
    const double lost = taken.strength;
    world.LossesMatrix().AddLosses(attacker.owner, owner, static_cast<float>(lost));
    result.defenderDetails += FormatKey("report_bombardment_land_unit", TypeName(*this), GetName(), OwnerName(*this),
                                   killed ? 0.0 : static_cast<double>(CurrentStrength()), lost) +
                              L"\n" +
                              FormatKey("report_bombardment_land_unit_parameters", f.terrain, f.city, f.fort, f.weather,
                                   f.entrenchment);
    // Everything the reports name is read before a killed defender is deleted.
    const std::wstring defenderName = GetName();
    const std::wstring defenderCountry = OwnerName(*this);
    const int defenderOwner = owner;
    if (killed) {
        result.defenderDetails += KeyText("report_unit_killed");
        result.defenderKilled = true;
        Log(L"Defender killed");
    }
    result.defenderDetails += L"\n\n";
    // Strength points, the figure the summary names.
    result.defenderLosses += static_cast<float>(lost);
    result.defenderText += FormatKey("report_looses_bombardment", lost) + L"\n";
    // Each side reads both: what the unit lost and what the bombers lost, the bombers as it saw them.
    auto story = [&](int reader) {
        // The details are read when the story is called, so both calls have to come after the last
        // text is added to them.
        return FormatKey("report_bombardment_land_unit_opening", attackerSeen.NameFor(reader), attackerSeen.country,
                         defenderName, defenderCountry, hex.column, hex.row) +
               attackerSeen.StoryFor(reader, result.defenderDetails + result.attackerDetails);
    };
    world.AddReport({kReportBombardment, 0, 0, 0, 0, attacker.owner, 1, story(attacker.owner)});
    world.AddReport({kReportBombardment, 0, 0, 0, 0, defenderOwner, 1, story(defenderOwner)});
    Log(L"Bombowanie skonczone");
    if (killed) Kill();  // deletes this unit: nothing of it is read after
}

// --- Shore bombardment ---

void cJednostkaLadowa::ShoreBombardmentReceived(cFleet& fleet, sCombatResult& result, bool allShips) {
    cUnitWorld& world = RequireUnitWorld();
    const cScenarioConstants& global = world.GlobalConstants();
    cCombatDraws& draws = StrikeDraws();
    result.kind = kCombatShoreBombardment;
    result.attackerCountry = fleet.owner;
    result.defenderCountry = owner;
    result.Names(sUnitAsSeen::Of(world, fleet));
    result.Names(sUnitAsSeen::Of(world, *this));
    for (const cJednostkaMorska* ship : fleet.ships)
        if (ship) result.Names(sUnitAsSeen::Of(world, *ship));

    std::vector<cJednostkaMorska*> battleships, cruisers;
    for (cJednostkaMorska* ship : fleet.ships) {
        // A ship that has already fired is passed over even with allShips, which overrides only
        // the mark.
        if (!(ship->mark || allShips) || ship->shoreBombardmentDone) continue;
        if (ship->GetType() == kBattleship) battleships.push_back(ship);
        if (ship->GetType() == kCruiser) cruisers.push_back(ship);
    }
    // Only battleships and cruisers count, so other ships in the fleet do not thin out the fire.
    const int n = static_cast<int>(battleships.size() + cruisers.size());
    // One die serves the whole fleet, and it is drawn even when no ship can fire.
    const int die = std::clamp(draws.Range(1, 6), 1, 6);
    draws.Rolled(die, 0, n);
    // Many ships hit the same few targets: each adds less than the one before.
    const double exponent = global.Number(kSlotShoreExponent);
    // With an exponent of 2, four ships get k = 0.5 each and together weigh as much as two. No
    // ships give 0 instead of a power of zero, and an exponent of 0 or less switches the thinning
    // off instead of being divided by.
    const double k = n == 0 ? 0.0 : exponent > 0 ? std::pow(static_cast<double>(n), -1.0 / exponent) : 1.0;

    result.attackerDetails += KeyText("report_shore_bombardment_fleet") + L" " + fleet.GetName() + L"\n";
    double sum = 0.0;
    const auto fire = [&](const std::vector<cJednostkaMorska*>& group, const char* title, int hpSlot, int dieSlot) {
        if (group.empty()) return;
        result.attackerDetails += KeyText(title) + L"\n  ";
        for (cJednostkaMorska* ship : group) {
            ship->shoreBombardmentDone = true;
            result.attackerDetails += ship->GetName() + L"\n  ";
            // The full figure comes from the ship's own country: 15 of 20 hit points add 0.75 of
            // the die's entry, times k. Where no full figure is set the ship counts as whole.
            const int full = ship->OwnerConstants().Int(hpSlot);
            const double share = ship->maxHitPoints <= 0 || full <= 0 ? 1.0 : static_cast<double>(ship->hitPoints) / full;
            sum += share * global.Number(dieSlot + die) * k;
        }
        result.attackerDetails += L"\n";
    };
    fire(battleships, "report_battleships", kSlotBattleshipHp, kSlotShoreBattleship);
    fire(cruisers, "report_cruisers", kSlotCruiserHp, kSlotShoreCruiser);

    const double strength = CurrentStrength();
    // Capped at the unit's strength, so that the shells' share of it cannot pass 1.
    sum = std::min(sum, strength);
    // A fleet whose country is not found gets a technology factor of 0, and its fire then has no
    // effect.
    const cCountry* fleetOwner = world.Countries().ById(fleet.owner);
    const double technology =
        fleetOwner ? fleetOwner->constants.Number(kSlotShoreTechnology + std::clamp(fleetOwner->techLevel[kTechNavy], 1, 5))
                   : 0.0;
    // The share of its effectiveness the unit loses: the shells against its strength, as it fights now (the
    // technology factor is a fraction, the effectiveness a per cent).
    const double effect = strength > 0 ? sum * technology * 0.01 / strength * effectiveness : 0.0;

    const std::wstring opening = FormatKey("report_shore_bombardment_hex", column, row);
    const std::wstring fleetCountry = fleetOwner ? fleetOwner->name : std::wstring();
    // Each side's text is completed below with its own details only, while after an air
    // bombardment both sides read both.
    std::wstring defence = opening + FormatKey("report_unit_was_attacked_from_sea_by", GetName(), n, fleetCountry);
    std::wstring attack = opening + FormatKey("report_attacked_unit_from_sea_with", GetName(), OwnerName(*this), n);

    // The effect is a fraction: 10 points of shells on a strength of 40, with technology 0.5 and
    // effectiveness 80, give 0.1, shown as 10. It replaces an earlier effect instead of adding to
    // it, and is stored before RecomputeEffectiveness so that the new value can count.
    shoreBombardmentEffect = static_cast<float>(effect);
    result.defenderDetails += FormatKey("report_details_shorebombardment_def", TruncToInt(effect * 100.0));
    RecomputeEffectiveness();
    result.attackerText += FormatKey("report_looses_shore_bombardment", n) + L"\n";
    result.defenderText += FormatKey("report_shore_bombardment_effect", TruncToInt(effect * 100.0)) + L"\n";

    const int defenderOwner = owner;
    // The same limit as in TakeLandLoss, so that a unit counts as destroyed alike under shells,
    // bombs and assault.
    const bool killed = CurrentStrength() < 0.1f;
    if (killed) {
        result.defenderKilled = true;
        result.defenderDetails += L"\n" + KeyText("report_unit_killed");
    }
    defence += result.defenderDetails;
    attack += result.attackerDetails;
    world.AddReport({kReportShoreAttack, 0, 0, 0, 0, fleet.owner, 1, attack});
    world.AddReport({kReportShoreDefence, 0, 0, 0, 0, defenderOwner, 1, defence});
    if (killed) Kill();
}
