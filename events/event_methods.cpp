// The table of the event methods: names, required parameters and the kind of each parameter.
#include "events/event_methods.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "kit/poison.h"

namespace {

using F = eEffectFamily;
using O = eOperand;

// Builds one row by position, so the values must keep the field order of sEventMethod: name,
// params, texts, kinds, positions, family, operand. Texts is fixed at 0 because no operand here
// needs a text parameter. The first argument must be an eOperand enumerator: a misspelled one does
// not compile, but a valid one set beside another operand's name does, and the name would then
// carry the wrong number.
#define BRV_OPERAND(id, name, params, kinds, positions) \
    { name, params, 0, kinds, positions, F::kOperand, static_cast<int>(O::id) }

// The kind string has one letter per parameter, starting at param0, and in this table its length
// equals the required count. "CT" with 2 means a country ID in param0 and a technology index in
// param1. A column letter is followed by 'h' for its row, so a hex takes two places: "HhC" is
// column, row, country. The last number matters only to rows with an 'N', where it is the highest
// position: 14, 5 or 9. Rows stand in the order of eOperand, though each also carries its own
// enumerator, so a lookup by name does not depend on its place.
const sEventMethod kOperands[] = {
    BRV_OPERAND(GameGetCurrentTurn, L"Game.GetCurrentTurn", 0, "", 0),
    BRV_OPERAND(CountryGetProductionPoints, L"Country.GetProductionPoints", 1, "C", 0),
    BRV_OPERAND(CountryGetDiplomaticPoints, L"Country.GetDiplomaticPoints", 1, "C", 0),
    BRV_OPERAND(CountryGetVP, L"Country.GetVP", 1, "C", 0),
    BRV_OPERAND(CountryGetPoliticalStrength, L"Country.GetPoliticalStrength", 1, "C", 0),
    BRV_OPERAND(CountryGetAllianceEntry, L"Country.GetAllianceEntry", 1, "C", 0),
    BRV_OPERAND(CountryGetSocialUnrest, L"Country.GetSocialUnrest", 1, "C", 0),
    BRV_OPERAND(CountryHasWarWithCountry, L"Country.HasWarWithCountry", 2, "CC", 0),
    BRV_OPERAND(CountryHadConvoyInSeaZone, L"Country.HadConvoyInSeaZone", 2, "CS", 0),
    BRV_OPERAND(CountryIsActive, L"Country.IsActive", 1, "C", 0),
    BRV_OPERAND(CountryGetZoneOfInfluence, L"Country.GetZoneOfInfluence", 1, "C", 0),
    BRV_OPERAND(CountryGetOrientation, L"Country.GetOrientation", 1, "C", 0),
    BRV_OPERAND(CountryGetAlliance, L"Country.GetAlliance", 1, "C", 0),
    BRV_OPERAND(CountryIsAIControlled, L"Country.IsAIControlled", 1, "C", 0),
    BRV_OPERAND(CountryIsAtWar, L"Country.IsAtWar", 1, "C", 0),
    BRV_OPERAND(CountryGetWarEconomy, L"Country.GetWarEconomy", 1, "C", 0),
    BRV_OPERAND(CountryGetStrategicMovementPoints, L"Country.GetStrategicMovementPoints", 1, "C", 0),
    BRV_OPERAND(CountryGetSTP, L"Country.GetSTP", 1, "C", 0),
    BRV_OPERAND(CountryGetAIP, L"Country.GetAIP", 1, "C", 0),
    BRV_OPERAND(CountryGetUpkeepCost, L"Country.GetUpkeepCost", 1, "C", 0),
    BRV_OPERAND(CountryGetDifficultyLevel, L"Country.GetDifficultyLevel", 1, "C", 0),
    BRV_OPERAND(CountryGetTechLevel, L"Country.GetTechLevel", 2, "CT", 0),
    BRV_OPERAND(CountryGetTechInvestment, L"Country.GetTechInvestment", 2, "CT", 0),
    BRV_OPERAND(CountryGetTechResearchProgress, L"Country.GetTechResearchProgress", 2, "CT", 0),
    BRV_OPERAND(CountryGetWinterBattle, L"Country.GetWinterBattle", 1, "C", 0),
    BRV_OPERAND(CountryGetWinterMove, L"Country.GetWinterMove", 1, "C", 0),
    BRV_OPERAND(CountryGetMudBattle, L"Country.GetMudBattle", 1, "C", 0),
    BRV_OPERAND(CountryGetMudMove, L"Country.GetMudMove", 1, "C", 0),
    BRV_OPERAND(GetWinterBattle, L"Get.WinterBattle", 0, "", 0),
    BRV_OPERAND(GetWinterMove, L"Get.WinterMove", 0, "", 0),
    BRV_OPERAND(GetMudBattle, L"Get.MudBattle", 0, "", 0),
    BRV_OPERAND(GetMudMove, L"Get.MudMove", 0, "", 0),
    BRV_OPERAND(CountryGetUnitPurchasePreferences, L"Country.GetUnitPurchasePreferences", 2, "CN", 14),
    BRV_OPERAND(CountryGetMaxNumberOfFrontsForSeaInvasion, L"Country.GetMaxNumberOfFrontsForSeaInvasion", 1, "C", 0),
    BRV_OPERAND(CountryGetMaxSafeMoveCost, L"Country.GetMaxSafeMoveCost", 1, "C", 0),
    BRV_OPERAND(CountryGetMaxCoveringUnitDistance, L"Country.GetMaxCoveringUnitDistance", 1, "C", 0),
    BRV_OPERAND(CountryGetMaxUnitCountOnFront, L"Country.GetMaxUnitCountOnFront", 1, "C", 0),
    BRV_OPERAND(CountryGetMinRatioToPatchFront, L"Country.GetMinRatioToPatchFront", 1, "C", 0),
    BRV_OPERAND(CountryGetDesiredLandForcesStructure, L"Country.GetDesiredLandForcesStructure", 2, "CN", 5),
    BRV_OPERAND(CountryGetAICarrierTargetsPriorities, L"Country.GetAICarrierTargetsPriorities", 2, "CN", 9),
    BRV_OPERAND(AIIsSeaZonePatrolled, L"AI.IsSeaZonePatrolled", 2, "CS", 0),
    BRV_OPERAND(CountryGetShipsAmountInSeaZone, L"Country.GetShipsAmountInSeaZone", 3, "CSs", 0),
    BRV_OPERAND(CountryGetUnitCount, L"Country.GetUnitCount", 2, "CU", 0),
    BRV_OPERAND(CountryWyswietlZajebisteOkienko, L"Country.WyswietlZajebisteOkienko", 1, ".", 0),
    BRV_OPERAND(FlagGetValue, L"Flag.GetValue", 1, "F", 0),
    BRV_OPERAND(CommanderGetLevel, L"Commander.GetLevel", 1, "M", 0),
    BRV_OPERAND(SystemGetRandomNumber, L"System.GetRandomNumber", 2, "..", 0),
    BRV_OPERAND(HexOccupied, L"Hex.Occupied", 2, "Hh", 0),
    BRV_OPERAND(HexControlledByCountry, L"Hex.ControlledByCountry", 3, "HhC", 0),
    BRV_OPERAND(HexOccupiedByUnitOwnedByCountry, L"Hex.OccupiedByUnitOwnedByCountry", 3, "HhC", 0),
    BRV_OPERAND(HexControlledByAliance, L"Hex.ControlledByAliance", 3, "Hh.", 0),
    BRV_OPERAND(HexOccupiedAndControlledByAlliance, L"Hex.OccupiedAndControlledByAlliance", 3, "Hh.", 0),
    BRV_OPERAND(CityWasBombed, L"City.WasBombed", 2, "Yh", 0),
    BRV_OPERAND(CityGetOwnSupply, L"City.GetOwnSupply", 2, "Yh", 0),
    BRV_OPERAND(PortGetSize, L"Port.GetSize", 1, "P", 0),
};
#undef BRV_OPERAND

// Same positional layout as an operand row, with two differences: the family is chosen per row,
// and the number of required texts is given. The operand field is -1, which is no eOperand value,
// so an effect row must not be passed to code that switches on the operand.
#define BRV_EFFECT(family, name, params, texts, kinds, positions) \
    { name, params, texts, kinds, positions, F::family, -1 }

// The family decides which group of handlers an effect belongs to, so moving a row under another
// heading changes nothing unless its first argument changes too. Parameter order differs between
// similar effects: Hex.AddLandUnit is "OhRuL." with the receiving country in param2, while
// Hex.AddAirUnit is "ROhaL." with it in param0. SeaNode.AddNavalUnit has one letter more than its
// required count, "SRs." against 3, so param3 is described but may be left out.
// Hex.AddUnitAndPassControlOverHexIfEmpty belongs to the new units, whereas the longer
// Hex.AddLandUnitAndPassControlOverHexIfEmpty is accepted without a handler.
const sEventMethod kEffects[] = {
    // Country values, diplomacy, technology, convoys, flags.
    BRV_EFFECT(kCountryValues, L"Country.ChangeDiplomaticPoints", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeProductionPoints", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangePoliticalStrength", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeAllianceEntry", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeSocialUnrest", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeWarEconomy", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetDiplomaticPoints", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetProductionPoints", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetPoliticalStrength", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetAllianceEntry", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetSocialUnrest", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetWarEconomy", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.DeclareWarOnCountry", 2, 0, "CC", 0),
    BRV_EFFECT(kCountryValues, L"Country.MakePeace", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetZoneOfInfluence", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetOrientation", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetActive", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeSTP", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeAIP", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeSMP", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetTechLevel", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeTechLevel", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetTechResearchProgress", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeTechResearchProgress", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetTechInvestment", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeTechInvestment", 3, 0, "CT.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeMonthsToReachWarfareDoctrineLevel", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.ChangeUpkeepCost", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetUpkeepCost", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetWinterBattle", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetWinterMove", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetMudBattle", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.SetMudMove", 2, 0, "C.", 0),
    BRV_EFFECT(kCountryValues, L"Country.AddConvoy", 7, 0, "R..YhYh", 0),
    BRV_EFFECT(kCountryValues, L"Country.RemoveConvoy", 6, 0, "C.YhYh", 0),
    BRV_EFFECT(kCountryValues, L"Flag.SetValue", 2, 0, "F.", 0),
    BRV_EFFECT(kCountryValues, L"Flag.ChangeValue", 2, 0, "F.", 0),
    // The computer player's directives.
    BRV_EFFECT(kComputerDirectives, L"AI.AddInvasionTarget", 4, 0, "CHh.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.RemoveInvasionTarget", 3, 0, "CHh", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetMakesSeaInvasionsParameter", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetMaxNumberOfFrontsForSeaInvasion", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.AddDoNotAttackCity", 3, 0, "CYh", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.RemoveDoNotAttackCity", 3, 0, "CYh", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.AddExtraCityToGarrison", 3, 0, "CYh", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.AddCountryToPress", 2, 0, "CC", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetDesiredStrategicMovementPoints", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetDesiredTechLevel", 3, 0, "CT.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.AddSeaZoneToPatrolList", 3, 0, "CZ.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.RemoveSeaZoneFromPatrolList", 2, 0, "CZ", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.AddPortForObligatoryInvasion", 4, 0, "CYh.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.RemovePortForObligatoryInvasion", 3, 0, "CYh", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.TransportUnitsToFrontsBySea", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetMultipleSideAttackPreferences", 4, 0, "C...", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetOneSideAttackPreferences", 4, 0, "C...", 0),
    BRV_EFFECT(kComputerDirectives, L"AI.SetFortLevelToHoldAtAllCost", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.NewUnitPurchasePreferences", 3, 0, "CN.", 14),
    BRV_EFFECT(kComputerDirectives, L"Country.SetMaxSafeMoveCost", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.SetDesiredLandForcesStructure", 3, 0, "CN.", 5),
    BRV_EFFECT(kComputerDirectives, L"Country.SetMinRatioToPatchFront", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.SetMaxUnitCountOnFront", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.SetMaxCoveringUnitDistance", 2, 0, "C.", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.SetAICarrierTargetsPriorities", 9, 0, ".........", 0),
    BRV_EFFECT(kComputerDirectives, L"Country.ChangeAICarrierTargetsPriorities", 3, 0, "CN.", 9),
    // Map, territory, cities, ports, weather and view.
    BRV_EFFECT(kMapAndWeather, L"Hex.SetFortLevel", 3, 0, "Hh.", 0),
    BRV_EFFECT(kMapAndWeather, L"Hex.ChangeFortLevel", 3, 0, "Hh.", 0),
    BRV_EFFECT(kMapAndWeather, L"HexStripe.ChangeControllerAndOwner", 4, 0, "Hh.R", 0),
    BRV_EFFECT(kMapAndWeather, L"HexStripe.ChangeControllerOwnerAndOriginalOwner", 4, 0, "Hh.R", 0),
    BRV_EFFECT(kMapAndWeather, L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", 2, 0, "CR", 0),
    BRV_EFFECT(kMapAndWeather, L"City.SetProductionPoints", 3, 0, "Yh.", 0),
    BRV_EFFECT(kMapAndWeather, L"City.ChangeProductionPoints", 3, 0, "Yh.", 0),
    BRV_EFFECT(kMapAndWeather, L"City.SetOwnSupply", 3, 0, "Yh.", 0),
    BRV_EFFECT(kMapAndWeather, L"City.ChangeOwnSupply", 3, 0, "Yh.", 0),
    BRV_EFFECT(kMapAndWeather, L"City.SetType", 3, 0, "Yh.", 0),
    BRV_EFFECT(kMapAndWeather, L"Port.SetSize", 2, 0, "P.", 0),
    BRV_EFFECT(kMapAndWeather, L"Port.ChangeSize", 2, 0, "P.", 0),
    BRV_EFFECT(kMapAndWeather, L"New.StartWinterArea", 5, 0, "HhHh.", 0),
    BRV_EFFECT(kMapAndWeather, L"New.EndWinterArea", 4, 0, "HhHh", 0),
    BRV_EFFECT(kMapAndWeather, L"New.StartMudArea", 5, 0, "HhHh.", 0),
    BRV_EFFECT(kMapAndWeather, L"New.EndMudArea", 4, 0, "HhHh", 0),
    BRV_EFFECT(kMapAndWeather, L"View.CenterAt", 2, 0, "Hh", 0),
    // New units, ships, harbours and commanders.
    BRV_EFFECT(kNewUnits, L"Hex.AddLandUnit", 6, 1, "OhRuL.", 0),
    BRV_EFFECT(kNewUnits, L"Hex.AddAirUnit", 6, 1, "ROhaL.", 0),
    BRV_EFFECT(kNewUnits, L"Hex.AddNavalUnit", 2, 1, "Rs", 0),
    BRV_EFFECT(kNewUnits, L"Hex.AddMulberry", 3, 1, "RBh", 0),
    BRV_EFFECT(kNewUnits, L"Hex.AddUnitAndPassControlOverHexIfEmpty", 6, 1, "HhRuL.", 0),
    BRV_EFFECT(kNewUnits, L"City.FirePartisans", 6, 1, "YhRuL.", 0),
    BRV_EFFECT(kNewUnits, L"SeaNode.AddLandUnit", 6, 1, "SsRuL.", 0),
    BRV_EFFECT(kNewUnits, L"SeaNode.AddLandUnitWithDest", 8, 1, "SsRuL.S.", 0),
    BRV_EFFECT(kNewUnits, L"SeaNode.AddLandingLandUnit", 8, 1, "SsRuL.Hh", 0),
    BRV_EFFECT(kNewUnits, L"SeaNode.AddNavalUnit", 3, 1, "SRs.", 0),
    BRV_EFFECT(kNewUnits, L"Commander.AddNew", 3, 1, "R..", 0),
    // Removing, freezing and transferring units.
    BRV_EFFECT(kUnitRemoval, L"Unit.Teleport", 4, 0, "HhHh", 0),
    BRV_EFFECT(kUnitRemoval, L"Unit.Freeze", 3, 0, "Hh.", 0),
    BRV_EFFECT(kUnitRemoval, L"Unit.FreezeIfOwnedByCountry", 4, 0, "Hh.C", 0),
    BRV_EFFECT(kUnitRemoval, L"Unit.Unfreeze", 2, 0, "Hh", 0),
    BRV_EFFECT(kUnitRemoval, L"Unit.Remove", 3, 0, "...", 0),
    BRV_EFFECT(kUnitRemoval, L"Hex.KillUnit", 2, 0, "Hh", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.KillAllLandUnits", 1, 0, "C", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.KillAllAirUnits", 1, 0, "C", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.KillAllNavalUnits", 1, 0, "C", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.KillAllUnitsInReserve", 1, 0, "C", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.ChangeOwnershipOfAllNavalUnits", 2, 0, "CR", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.ChangeOwnershipOfAllAirUnits", 2, 0, "CR", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.UnFreezeAllUnits", 1, 0, "C", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.SetFreezeLevelForAllFreezedUnits", 2, 0, "C.", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.ChangeEffectivityOfAllUnits", 3, 0, "C..", 0),
    BRV_EFFECT(kUnitRemoval, L"Area.ChangeEffectivityOfAllUnits", 6, 0, "HhHh..", 0),
    BRV_EFFECT(kUnitRemoval, L"Country.DamageRandomShipsInSeaZone", 4, 0, "CZ..", 0),
    // Accepted, without a handler.
    BRV_EFFECT(kNoHandler, L"Commander.SetLevel", 2, 0, "M.", 0),
    BRV_EFFECT(kNoHandler, L"Commander.ChangeLevel", 2, 0, "M.", 0),
    BRV_EFFECT(kNoHandler, L"Hex.AddRailroads", 2, 0, "Hh", 0),
    BRV_EFFECT(kNoHandler, L"Hex.RemoveRailroads", 2, 0, "Hh", 0),
    BRV_EFFECT(kNoHandler, L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", 6, 1, "HhRuL.", 0),
};
#undef BRV_EFFECT

// The array takes its length from its rows, so adding or dropping one without changing the
// constant in the header stops the build. Only the number is checked: a swapped row, a repeated
// name or a wrong kind letter still compiles.
static_assert(std::size(kOperands) == kOperandMethodCount);
// The same guard for the effects. A new effect needs its row here, the raised constant in the
// header and, unless its family is kNoHandler, a handler for it.
static_assert(std::size(kEffects) == kEffectMethodCount);

// Name lookups run for every operand of every evaluation: one hash table per list.
template <size_t N>
const sEventMethod* Find(const sEventMethod (&table)[N], std::wstring_view name) {
    // Built on the first lookup and kept for the rest of the run; the language makes this first
    // initialization happen once even when two threads arrive together. There is one static per
    // instantiation, and the template is instantiated by array length, not by array. The two lists
    // get separate indexes because 55 and 113 differ; with equal lengths they would share one
    // index, filled from whichever list was searched first.
    static const std::unordered_map<std::wstring_view, const sEventMethod*> index = [&table] {
        std::unordered_map<std::wstring_view, const sEventMethod*> map;
        // Keys and values point into the table and its string literals, which live as long as the
        // program, so nothing is copied and no pointer goes stale. If two rows had the same name,
        // emplace would keep the first and the later one could not be found by name.
        for (const sEventMethod& row : table) map.emplace(row.name, &row);
        return map;
    }();
    // The key is a view, so a search allocates no string, and the caller's text has to live only
    // for the duration of the call. The comparison is exact: L"Flag.GetValue" is found among the
    // operands, while L"flag.getvalue" or a name with a trailing space is not.
    auto found = index.find(name);
    // An unknown or empty name gives null, so a caller must test the result before reading the
    // row.
    return found == index.end() ? nullptr : found->second;
}

}  // namespace

// Gives the kind of param<index>. For Country.SetTechLevel, whose kinds are "CT.", index 0 gives
// kCountry, 1 gives kTechnology and 2 gives kValue.
eEventParamKind sEventMethod::Kind(int index) const {
    // An index below 0 or past the last letter counts as a plain number instead of reading outside
    // the string. For "CT." index 3 gives kValue, the same answer as a real '.', so a caller who
    // must tell the two apart has to compare with KindCount.
    if (index < 0 || index >= KindCount()) return eEventParamKind::kValue;
    // The cast works because the enumerators of eEventParamKind are the letters themselves. It
    // does not check them: a letter in a row that the enum lacks would become a value that matches
    // no enumerator, so a new letter must be added to the enum first.
    return static_cast<eEventParamKind>(kinds[index]);
}

// Counts the letters up to the terminating zero on each call. The pointer must not be null, which
// is why a row without parameters uses "" and gets 0. This can be larger than params:
// SeaNode.AddNavalUnit has 4 kinds and 3 required parameters.
int sEventMethod::KindCount() const { return static_cast<int>(std::char_traits<char>::length(kinds)); }

// A view of the static table in row order, with nothing copied; it stays valid for the whole run.
std::span<const sEventMethod> OperandMethods() { return kOperands; }
// Includes the kNoHandler rows, so a caller interested only in effects that do something must look
// at the family.
std::span<const sEventMethod> EffectMethods() { return kEffects; }
// Searches the operands alone: an effect name such as L"Flag.SetValue" gives null here.
const sEventMethod* FindOperandMethod(std::wstring_view name) { return Find(kOperands, name); }
// Searches the effects alone. A row found here shows that the name is known, not that running it
// does anything, since kNoHandler rows are found as well.
const sEventMethod* FindEffectMethod(std::wstring_view name) { return Find(kEffects, name); }

