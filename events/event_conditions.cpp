// Evaluating conditions: groups, expressions and the 55 operand methods.
#include "events/event_conditions.h"

#include "countries/country.h"
#include "files/game_date.h"
#include "events/event_methods.h"
#include "events/event_validation.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

// Turns an event's conditions into a yes or no. A condition group walks its expressions and then
// its subgroups; each expression is validated, both its operands are reduced to doubles, and the
// comparison word is applied to the two. An operand is either a constant or a method looked up by
// name, whose parameters are range-checked against the method table before its value is read from
// the game state. That order matters, because the code that reads the value follows pointers and
// indexes arrays without checking them again. The date window of an event is tested separately and
// does not touch the operands.
int TruncateEventParam(double value) {
    // NaN is the one value that differs from itself. It must be caught first, since it fails both
    // range tests below and converting it to int is undefined.
    if (value != value) return 0;
    // Values at or beyond the int limits saturate, because the plain cast would be undefined for
    // them. Anything between is cut toward zero: 2.9 gives 2 and -2.9 gives -2. The minimum is
    // written as a subtraction because the literal 2147483648 does not fit an int.
    if (value <= -2147483648.0) return -2147483647 - 1;
    if (value >= 2147483647.0) return 2147483647;
    return static_cast<int>(value);
}

namespace {

// The scenario constants' weather factors that the four Get.* operands read.
constexpr int kWinterBattleSlot = 1134;
constexpr int kWinterMoveSlot = 1135;
constexpr int kMudBattleSlot = 1136;
constexpr int kMudMoveSlot = 1137;

// Whether every table parameter of the row names something that exists; logs the first that does not.
bool ParamsInRange(const sEventMethod& row, const sEventOperand& operand, cGame& game) {
    // Logs the failure and returns false, so that a case can report and leave in one statement.
    // The index is zero-based: the first parameter is logged as param0.
    auto fail = [&](int index, const wchar_t* kind, int value) {
        Log(L"ERROR: operand %s at line %i: param%i names no %s (%i)", operand.method, operand.line, index, kind, value);
        return false;
    };
    // Stops at the first bad parameter, so one call logs at most one of these errors. The second
    // bound keeps the index inside the operand's parameter array even if a row lists more kinds.
    for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k) {
        const eEventParamKind kind = row.Kind(k);
        const int value = TruncateEventParam(operand.param[k]);
        switch (kind) {
            case eEventParamKind::kCountry:
            case eEventParamKind::kReceiver:
                if (!game.countries.ById(value)) return fail(k, L"country", value);
                break;
            case eEventParamKind::kHex:
            case eEventParamKind::kHexOrReserve:
            case eEventParamKind::kCity:
            case eEventParamKind::kBeach: {
                // A hex takes two parameters, the column at k and the row at k + 1. If the kind
                // stands on the last parameter there is no row to read, and 0 is used.
                const int rowValue = k + 1 < kEventParamCount ? TruncateEventParam(operand.param[k + 1]) : 0;
                // Without a loaded map every hex parameter fails here, which is what lets the hex
                // lookups in MethodValue use game.map directly.
                if (!game.map || !game.map->IsInside(value, rowValue)) {
                    Log(L"ERROR: operand %s at line %i: param%i and param%i name no hex of the map (%i, %i)",
                        operand.method, operand.line, k, k + 1, value, rowValue);
                    return false;
                }
                break;
            }
            case eEventParamKind::kSeaNode:
            case eEventParamKind::kSeaZone:
            case eEventParamKind::kPort:
                if (!game.seaGraph.IsValidId(value)) return fail(k, L"sea node", value);
                break;
            case eEventParamKind::kCommander:
                // The lookup logs the missing commander too; his level counts as 0.
                if (!game.FindCommander(value)) return fail(k, L"commander", value);
                break;
            case eEventParamKind::kTechnology:
                // Technologies count from 0 and index the country's arrays as they are, unlike the
                // positions below.
                if (value < 0 || value >= kTechnologyCount) return fail(k, L"technology", value);
                break;
            case eEventParamKind::kPosition:
                // Positions count from 1 up to the row's own limit. MethodValue subtracts 1 before
                // indexing, so position 1 reads element 0 and a position of 0 must not get
                // through.
                if (value < 1 || value > row.positions) return fail(k, L"position", value);
                break;
            case eEventParamKind::kFlag:
                // The value must be under the fixed flag count and also under the real size of the
                // flag list. Testing for negatives first matters, since a negative number cast to
                // size_t would become huge.
                if (value < 0 || value >= cGame::kEventFlagCount || static_cast<size_t>(value) >= game.eventFlags.size()) {
                    Log(L"ERR: Flag.GetValue arg out of range: %d, max is %d", value, cGame::kEventFlagCount);
                    return false;
                }
                break;
            // Any other kind is accepted with whatever value it has.
            default:
                break;
        }
    }
    return true;
}

// The number of units of the country and type in the game's lists: land types (and the harbour) on the
// map and aboard ships, air units on the map, ships in fleets; any other type none.
int CountUnits(cGame& game, int countryId, int type) {
    int count = 0;
    // A generic lambda, so the same count runs over lists with different element types.
    auto add = [&](const auto& list) {
        for (const auto* unit : list)
            if (unit->owner == countryId && unit->GetType() == type) ++count;
    };
    // Land types add up three lists, so a unit of type 3 counts whether it is on the map or aboard
    // either sort of ship. A type outside the three ranges, such as 7, adds nothing and gives 0.
    if ((type >= 0 && type <= 6) || type == 60) {
        add(game.units.landUnits);
        add(game.units.landUnitsOnTransports);
        add(game.units.landUnitsOnAmphibious);
    } else if (type >= 20 && type <= 22) {
        add(game.units.airUnits);
    } else if (type >= 40 && type <= 45) {
        add(game.units.navalUnits);
    }
    return count;
}

double ControlledByAlliance(cGame& game, const sEventOperand& operand, bool occupied, const wchar_t* errorLine) {
    const int column = TruncateEventParam(operand.param[0]);
    const int row = TruncateEventParam(operand.param[1]);
    const sHex& hex = game.map->GetHex(column, row);
    // Water is treated as having no controller, and a land hex whose controller id names no
    // country ends up the same way. Both log the caller's line and count as 0.
    const cCountry* controller = hex.IsWater() ? nullptr : game.countries.ById(hex.controller);
    if (!controller) {
        // The caller's text must hold exactly two integer placeholders, for the column and then
        // the row.
        Log(errorLine, column, row);
        return 0.0;
    }
    const bool inAlliance = controller->IsInAlliance(TruncateEventParam(operand.param[2]));
    // The conditional applies to the whole && expression. When occupied is false the second half
    // is true at once and the hex needs no unit.
    return inAlliance && (!occupied || hex.unit) ? 1.0 : 0.0;
}

// Call only after ParamsInRange has returned true for the same row and operand. Counts, flags and
// yes/no answers all come back as double, with 1.0 for yes and 0.0 for no.
double MethodValue(const sEventMethod& row, const sEventOperand& operand, cGame& game) {
    const double* p = operand.param.data();
    auto arg = [p](int k) { return TruncateEventParam(p[k]); };
    // Dereferences the lookup without a null test, relying on the country check already made.
    auto country = [&](int k) -> cCountry& { return *game.countries.ById(arg(k)); };
    auto hex = [&]() -> sHex& { return game.map->GetHex(arg(0), arg(1)); };
    switch (static_cast<eOperand>(row.operand)) {
        case eOperand::GameGetCurrentTurn: return game.info.turn;
        case eOperand::CountryGetProductionPoints: return country(0).productionPoints;
        case eOperand::CountryGetDiplomaticPoints: return country(0).diplomaticPoints;
        case eOperand::CountryGetVP: return game.CountCountryVictoryPoints(arg(0));
        case eOperand::CountryGetPoliticalStrength: return country(0).politicalStrength;
        case eOperand::CountryGetAllianceEntry: return country(0).allianceEntry;
        case eOperand::CountryGetSocialUnrest: return country(0).socialUnrest;
        case eOperand::CountryHasWarWithCountry: return game.relations.IsAtWar(arg(0), arg(1)) ? 1.0 : 0.0;
        case eOperand::CountryHadConvoyInSeaZone: return game.seaGraph.Node(arg(1)).HadConvoyOfCountry(arg(0)) ? 1.0 : 0.0;
        case eOperand::CountryIsActive: return country(0).isActive ? 1.0 : 0.0;
        case eOperand::CountryGetZoneOfInfluence: return country(0).zoneOfInfluence;
        case eOperand::CountryGetOrientation: return country(0).orientation;
        case eOperand::CountryGetAlliance: return country(0).alliance;
        case eOperand::CountryIsAIControlled: return country(0).humanControlled ? 0.0 : 1.0;
        case eOperand::CountryIsAtWar: return country(0).IsAtAnyWar(game.relations) ? 1.0 : 0.0;
        case eOperand::CountryGetWarEconomy: return country(0).warEconomy;
        case eOperand::CountryGetStrategicMovementPoints: return country(0).strategicMovementMax;
        case eOperand::CountryGetSTP: return country(0).seaTransportPoints;
        case eOperand::CountryGetAIP: return country(0).amphibiousInvasionPoints;
        case eOperand::CountryGetUpkeepCost: return country(0).upkeepModifier;
        case eOperand::CountryGetDifficultyLevel: return country(0).difficulty;
        case eOperand::CountryGetTechLevel: return country(0).techLevel[arg(1)];
        case eOperand::CountryGetTechInvestment: return country(0).researchInvestment[arg(1)];
        case eOperand::CountryGetTechResearchProgress: return country(0).researchProgress[arg(1)];
        case eOperand::CountryGetWinterBattle: return country(0).winterBattle;
        case eOperand::CountryGetWinterMove: return country(0).winterMove;
        case eOperand::CountryGetMudBattle: return country(0).mudBattle;
        case eOperand::CountryGetMudMove: return country(0).mudMove;
        case eOperand::GetWinterBattle: return game.constants.Float(kWinterBattleSlot);
        case eOperand::GetWinterMove: return game.constants.Float(kWinterMoveSlot);
        case eOperand::GetMudBattle: return game.constants.Float(kMudBattleSlot);
        case eOperand::GetMudMove: return game.constants.Float(kMudMoveSlot);
        // The parameter is a position counted from 1, hence the minus 1; the two other list
        // operands below do the same.
        case eOperand::CountryGetUnitPurchasePreferences: return country(0).aiData.newUnitPurchasePreferences[arg(1) - 1];
        case eOperand::CountryGetMaxNumberOfFrontsForSeaInvasion: return country(0).aiData.maxFrontsForSeaInvasion;
        case eOperand::CountryGetMaxSafeMoveCost: return country(0).aiData.maxSafeMoveCost;
        case eOperand::CountryGetMaxCoveringUnitDistance: return country(0).aiData.maxCoveringUnitDistance;
        case eOperand::CountryGetMaxUnitCountOnFront: return country(0).aiData.maxUnitCountOnFront;
        case eOperand::CountryGetMinRatioToPatchFront: return country(0).aiData.minRatioToPatchFront;
        case eOperand::CountryGetDesiredLandForcesStructure: return country(0).aiData.desiredLandForcesStructure[arg(1) - 1];
        case eOperand::CountryGetAICarrierTargetsPriorities: return country(0).aiData.carrierTargetsPriorities[arg(1) - 1];
        case eOperand::AIIsSeaZonePatrolled:
            // Searches the country's patrol list for the zone and stops at the first match, so
            // duplicates make no difference.
            for (const auto& zone : country(0).aiData.seaZonesToPatrol)
                if (zone.a == arg(1)) return 1.0;
            return 0.0;
        case eOperand::CountryGetShipsAmountInSeaZone: {
            int count = 0;
            for (const cJednostkaMorska* ship : game.units.navalUnits)
                if (ship->owner == arg(0) && ship->GetType() == arg(2) && ship->fleet && ship->fleet->node == arg(1)) ++count;
            return count;
        }
        case eOperand::CountryGetUnitCount: return CountUnits(game, arg(0), arg(1));
        case eOperand::CountryWyswietlZajebisteOkienko:
            // Conditions run on the worker without the game lock; the host shows the box where boxes are shown.
            game.Host().ShowMessageBox(gStringBase.LookupText("event_debug_box_title"), gStringBase.LookupText("event_debug_box_text"),
                                       cGameHost::eMessageIcon::kInformation);
            return 666.0;
        case eOperand::FlagGetValue: return game.eventFlags[static_cast<size_t>(arg(0))];
        case eOperand::CommanderGetLevel: return game.units.FindCommander(arg(0))->skill;
        case eOperand::SystemGetRandomNumber: return RandomRange(arg(0), arg(1));
        case eOperand::HexOccupied: return hex().unit ? 1.0 : 0.0;
        // Compares with the parameter as given, not truncated, so 3.5 matches no controller id;
        // the owner test below cuts 3.5 to 3 first.
        case eOperand::HexControlledByCountry: return hex().controller == p[2] ? 1.0 : 0.0;
        case eOperand::HexOccupiedByUnitOwnedByCountry: return hex().unit && hex().unit->owner == arg(2) ? 1.0 : 0.0;
        case eOperand::HexControlledByAliance:
            return ControlledByAlliance(game, operand, false,
                                        L"ERROR Hex.ControlledByAliance called with arg pointing hex (%d, %d) which is sea hex");
        case eOperand::HexOccupiedAndControlledByAlliance:
            return ControlledByAlliance(
                game, operand, true,
                L"ERROR Hex.OccupiedAndControlledByAlliance called with arg pointing hex (%d, %d) which is sea hex");
        // A hex without a city counts as not bombed.
        case eOperand::CityWasBombed: return hex().city && hex().city->productionDamage > 0 ? 1.0 : 0.0;
        // The -1 keeps "no city" apart from a city whose supply is 0. EvaluateOperand returns the
        // same -1 when the hex parameters fail their check.
        case eOperand::CityGetOwnSupply: return hex().city ? hex().city->supply : -1.0;
        case eOperand::PortGetSize: return game.seaGraph.Node(arg(0)).portSize;
    }
    // Reached when the row's operand number matches none of the cases.
    return 0.0;
}

}  // namespace

double EvaluateOperand(const sEventOperand& operand, cGame& game) {
    // A given constant wins: the method name is then neither looked up nor checked.
    if (IsGivenReal(operand.constValue)) return operand.constValue;
    const sEventMethod* row = FindOperandMethod(operand.method);
    if (!row)
        FatalExit(Format(gStringBase.LookupText("critical:_could_not_resolve_operand_at_line_%i_method_%s"), operand.line,
                         operand.method),
                  1);
    // A bad parameter does not make the whole expression false; it only supplies 0 as this
    // operand's value. Compared by "less" with a constant 5, the failed operand still gives true.
    if (!ParamsInRange(*row, operand, game))
        return static_cast<eOperand>(row->operand) == eOperand::CityGetOwnSupply ? -1.0 : 0.0;
    return MethodValue(*row, operand, game);
}

bool sEventExpression::Evaluate(cGame& game) const {
    // Validation runs on every evaluation and a failure ends the program, so the code below can
    // count on a well-formed expression.
    if (!ValidateExpression(*this))
        FatalExit(gStringBase.LookupText("critical:_incorrect_event_expression"), 1);
    Log(L"Expression OK, starting resolving it...");
    // Both sides are evaluated before the word is looked at, left first, so logging, random draws
    // and message boxes of either operand happen whatever the comparison.
    const double a = EvaluateOperand(left, game);
    const double b = EvaluateOperand(right, game);
    const std::wstring& word = op.value;
    // Equality is exact on doubles. A float slot holding 0.1 widens to about 0.1000000015 and does
    // not equal a constant 0.1.
    if (word == L"equals") return a == b;
    if (word == L"notEquals") return a != b;
    if (word == L"greater") return a > b;
    if (word == L"less") return a < b;
    if (word == L"greaterOrEqual") return a >= b;
    if (word == L"lessOrEqual") return a <= b;
    return false;
}

bool sConditionGroup::Evaluate(cGame& game) const {
    // An empty group is true even when marked `or`. An empty subgroup therefore settles an `or`
    // parent as true and leaves an `and` parent undecided.
    if (IsEmpty()) return true;
    // `and` looks for the first false, `or` for the first true; what comes after it is not evaluated.
    const bool decisive = isOr != 0;
    // The group's own expressions go before its subgroups. With `and` over true, false, true, the
    // second result equals decisive (false), so the group returns false and the third is never
    // run.
    for (const sEventExpression& expression : expressions)
        if (expression.Evaluate(game) == decisive) return decisive;
    for (const sConditionGroup& group : subgroups)
        if (group.Evaluate(game) == decisive) return decisive;
    // Nothing was decisive: `and` met no false and is true, `or` met no true and is false.
    return !decisive;
}

bool sEvent::IsDateInRange(const sGameDate& date, const cScenarioConstants& constants) const {
    // Both helpers include the day itself, so an event is in range on its begin date and on its
    // end date.
    auto notBefore = [&](const sEventDate& d) {
        return date.IsAfter(constants, d.day, d.month, d.year) || date.IsSameDay(constants, d.day, d.month, d.year);
    };
    auto notAfter = [&](const sEventDate& d) {
        return date.IsBefore(constants, d.day, d.month, d.year) || date.IsSameDay(constants, d.day, d.month, d.year);
    };
    // A date that is not set leaves that side open; with neither set, every date is in range.
    if (beginDate.IsSet() && !notBefore(beginDate)) return false;
    if (endDate.IsSet() && !notAfter(endDate)) return false;
    return true;
}
