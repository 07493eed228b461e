// The table of event methods against the rules: every name with its required parameters, and kinds that
// read well.
#include <gtest/gtest.h>

#include <set>

#include "events/event_methods.h"

namespace {

// One signature shared by many names. A method whose required counts change has to move to the
// group with the new counts, or be given one.
struct sGroup {
    int params;
    int texts;
    std::vector<std::wstring> names;
};

// The effects, grouped by their required reals and texts, as the rules list them.
const std::vector<sGroup> kEffectGroups = {
    {1, 0, {L"Country.UnFreezeAllUnits", L"Country.KillAllLandUnits", L"Country.KillAllAirUnits",
            L"Country.KillAllNavalUnits", L"Country.KillAllUnitsInReserve"}},
    {2, 0, {L"Country.ChangeDiplomaticPoints", L"Country.ChangeProductionPoints", L"Country.ChangePoliticalStrength",
            L"Country.ChangeAllianceEntry", L"Country.ChangeSocialUnrest", L"Country.ChangeWarEconomy",
            L"Country.SetDiplomaticPoints", L"Country.SetProductionPoints", L"Country.SetPoliticalStrength",
            L"Country.SetAllianceEntry", L"Country.SetSocialUnrest", L"Country.SetWarEconomy",
            L"Country.DeclareWarOnCountry", L"Country.SetZoneOfInfluence", L"Country.SetOrientation", L"Flag.SetValue",
            L"Flag.ChangeValue", L"Commander.ChangeLevel", L"Commander.SetLevel",
            L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", L"AI.SetMakesSeaInvasionsParameter",
            L"Country.SetFreezeLevelForAllFreezedUnits", L"Unit.Unfreeze", L"Country.ChangeOwnershipOfAllNavalUnits",
            L"Country.ChangeOwnershipOfAllAirUnits", L"Country.SetActive", L"AI.AddCountryToPress", L"Hex.AddRailroads",
            L"Hex.RemoveRailroads", L"AI.SetDesiredStrategicMovementPoints", L"Hex.KillUnit", L"Port.SetSize",
            L"Port.ChangeSize", L"Country.ChangeSTP", L"Country.ChangeAIP", L"Country.SetWinterBattle",
            L"Country.SetWinterMove", L"Country.SetMudBattle", L"Country.SetMudMove",
            L"AI.SetMaxNumberOfFrontsForSeaInvasion", L"AI.RemoveSeaZoneFromPatrolList", L"AI.TransportUnitsToFrontsBySea",
            L"Country.MakePeace", L"Country.ChangeSMP", L"Country.ChangeUpkeepCost", L"Country.SetUpkeepCost",
            L"Country.SetMaxSafeMoveCost", L"Country.SetMinRatioToPatchFront", L"Country.SetMaxUnitCountOnFront",
            L"Country.SetMaxCoveringUnitDistance", L"Country.ChangeMonthsToReachWarfareDoctrineLevel", L"View.CenterAt",
            L"AI.SetFortLevelToHoldAtAllCost"}},
    {2, 1, {L"Hex.AddNavalUnit"}},
    {3, 0, {L"AI.RemoveDoNotAttackCity", L"Hex.SetFortLevel", L"City.SetProductionPoints", L"City.ChangeProductionPoints",
            L"City.SetOwnSupply", L"City.ChangeOwnSupply", L"AI.SetDesiredTechLevel", L"Country.ChangeEffectivityOfAllUnits",
            L"Country.NewUnitPurchasePreferences", L"Country.SetTechLevel", L"Country.ChangeTechLevel",
            L"Country.SetTechResearchProgress", L"Country.SetTechInvestment", L"AI.AddExtraCityToGarrison",
            L"AI.AddDoNotAttackCity", L"AI.RemoveInvasionTarget", L"AI.AddSeaZoneToPatrolList",
            L"AI.RemovePortForObligatoryInvasion", L"Unit.Freeze", L"Hex.ChangeFortLevel", L"City.SetType",
            L"Country.SetDesiredLandForcesStructure", L"Country.ChangeTechInvestment", L"Country.ChangeTechResearchProgress",
            L"Unit.Remove", L"Country.ChangeAICarrierTargetsPriorities"}},
    {3, 1, {L"Commander.AddNew", L"Hex.AddMulberry", L"SeaNode.AddNavalUnit"}},
    {4, 0, {L"HexStripe.ChangeControllerAndOwner", L"HexStripe.ChangeControllerOwnerAndOriginalOwner",
            L"AI.AddInvasionTarget", L"Unit.Teleport", L"New.EndWinterArea", L"New.EndMudArea",
            L"AI.AddPortForObligatoryInvasion", L"AI.SetMultipleSideAttackPreferences", L"AI.SetOneSideAttackPreferences",
            L"Unit.FreezeIfOwnedByCountry", L"Country.DamageRandomShipsInSeaZone"}},
    {5, 0, {L"New.StartWinterArea", L"New.StartMudArea"}},
    {6, 0, {L"Country.RemoveConvoy", L"Area.ChangeEffectivityOfAllUnits"}},
    {6, 1, {L"Hex.AddLandUnit", L"Hex.AddAirUnit", L"SeaNode.AddLandUnit", L"Hex.AddUnitAndPassControlOverHexIfEmpty",
            L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", L"City.FirePartisans"}},
    {7, 0, {L"Country.AddConvoy"}},
    {8, 1, {L"SeaNode.AddLandUnitWithDest", L"SeaNode.AddLandingLandUnit"}},
    {9, 0, {L"Country.SetAICarrierTargetsPriorities"}},
};

// The operands by their required parameters.
const std::vector<sGroup> kOperandGroups = {
    {0, 0, {L"Game.GetCurrentTurn", L"Get.WinterBattle", L"Get.WinterMove", L"Get.MudBattle", L"Get.MudMove"}},
    {1, 0, {L"Country.GetProductionPoints", L"Country.GetDiplomaticPoints", L"Country.GetVP",
            L"Country.GetPoliticalStrength", L"Country.GetAllianceEntry", L"Country.GetSocialUnrest", L"Country.IsActive",
            L"Country.GetZoneOfInfluence", L"Country.GetOrientation", L"Country.GetAlliance", L"Country.IsAIControlled",
            L"Country.IsAtWar", L"Country.GetWarEconomy", L"Country.GetStrategicMovementPoints", L"Country.GetSTP",
            L"Country.GetAIP", L"Country.GetUpkeepCost", L"Country.GetDifficultyLevel", L"Country.GetWinterBattle",
            L"Country.GetWinterMove", L"Country.GetMudBattle", L"Country.GetMudMove",
            L"Country.GetMaxNumberOfFrontsForSeaInvasion", L"Country.GetMaxSafeMoveCost",
            L"Country.GetMaxCoveringUnitDistance", L"Country.GetMaxUnitCountOnFront", L"Country.GetMinRatioToPatchFront",
            L"Country.WyswietlZajebisteOkienko", L"Flag.GetValue", L"Commander.GetLevel", L"Port.GetSize"}},
    {2, 0, {L"Country.HasWarWithCountry", L"Country.HadConvoyInSeaZone", L"Country.GetTechLevel",
            L"Country.GetTechInvestment", L"Country.GetTechResearchProgress", L"Country.GetUnitPurchasePreferences",
            L"Country.GetDesiredLandForcesStructure", L"Country.GetAICarrierTargetsPriorities", L"AI.IsSeaZonePatrolled",
            L"Country.GetUnitCount", L"System.GetRandomNumber", L"Hex.Occupied", L"City.WasBombed", L"City.GetOwnSupply"}},
    {3, 0, {L"Country.GetShipsAmountInSeaZone", L"Hex.ControlledByCountry", L"Hex.OccupiedByUnitOwnedByCountry",
            L"Hex.ControlledByAliance", L"Hex.OccupiedAndControlledByAlliance"}},
};

// Compares a table with its groups in both directions: each listed name must be found with the
// group's counts, and the totals must agree so that the table holds no unlisted row. This relies
// on each name being listed once in groups. It returns void because ASSERT_NE leaves the function
// with a plain return.
void ExpectTableMatches(std::span<const sEventMethod> table, const std::vector<sGroup>& groups,
                        const sEventMethod* (*find)(std::wstring_view)) {
    size_t listed = 0;
    for (const sGroup& group : groups)
        for (const std::wstring& name : group.names) {
            // Counted before the lookup, so the total is that of the list and not of the names
            // found. For the operands the groups add up to 5 + 31 + 14 + 5 = 55.
            ++listed;
            const sEventMethod* row = find(name);
            // row is dereferenced just below, so a missing name stops the helper here, and the
            // remaining names and totals go unchecked. The calling test still continues after the
            // helper returns. The message narrows the name character by character, which loses
            // nothing because the listed names are plain ASCII.
            ASSERT_NE(row, nullptr) << std::string(name.begin(), name.end());
            EXPECT_EQ(row->params, group.params) << std::string(name.begin(), name.end());
            EXPECT_EQ(row->texts, group.texts) << std::string(name.begin(), name.end());
        }
    // Catches a row added to the table but not to the groups, which the lookups above cannot
    // notice.
    EXPECT_EQ(listed, table.size());
    // find gives back one row per name, so a second row with the same name would stay hidden from
    // the loop above. The set holds std::wstring, so names are compared by their characters and
    // not by their pointers.
    std::set<std::wstring> distinct;
    for (const sEventMethod& row : table) distinct.insert(row.name);
    EXPECT_EQ(distinct.size(), table.size());
}

}  // namespace

TEST(EventMethods, TheEffectTableHoldsTheRulesNamesAndCounts) {
    // The fixed number guards against a row dropped from both the table and the groups, which
    // would still agree with each other. The groups add up to 5 + 53 + 1 + 26 + 3 + 11 + 2 + 2 + 6
    // + 1 + 2 + 1 = 113.
    EXPECT_EQ(EffectMethods().size(), 113u);
    ExpectTableMatches(EffectMethods(), kEffectGroups, &FindEffectMethod);
    int withoutHandler = 0;
    // The comparison yields a bool that adds 0 or 1. Giving one of these effects a handler, or
    // adding another without one, means changing the expected 5.
    for (const sEventMethod& row : EffectMethods()) withoutHandler += row.family == eEffectFamily::kNoHandler;
    EXPECT_EQ(withoutHandler, 5);
}

TEST(EventMethods, TheOperandTableHoldsTheRulesNamesAndCounts) {
    EXPECT_EQ(OperandMethods().size(), 55u);
    // Passing the operands' own find function matters, since the two tables are searched
    // separately.
    ExpectTableMatches(OperandMethods(), kOperandGroups, &FindOperandMethod);
    // The evaluator switches on the row's operand: every row names its own.
    for (size_t k = 0; k < OperandMethods().size(); ++k) EXPECT_EQ(OperandMethods()[k].operand, static_cast<int>(k));
}

TEST(EventMethods, NamesMatchExactly) {
    // The spelling with one l is the name the table knows, and the usual spelling on the next line
    // must not be found. Correcting it in the table would break event files that use it.
    EXPECT_NE(FindOperandMethod(L"Hex.ControlledByAliance"), nullptr);
    EXPECT_EQ(FindOperandMethod(L"Hex.ControlledByAlliance"), nullptr);
    // A different case is a different name.
    EXPECT_EQ(FindOperandMethod(L"hex.Occupied"), nullptr);
    // The trailing space must make the lookup fail: names are not trimmed.
    EXPECT_EQ(FindEffectMethod(L"Country.SetActive "), nullptr);
    // An operand's name is unknown among the effects, so the two kinds of method cannot stand in
    // for each other.
    EXPECT_EQ(FindEffectMethod(L"Game.GetCurrentTurn"), nullptr);
}

// Every row's kinds cover its required parameters, use known letters, and give each hex its row.
TEST(EventMethods, KindsAreWellFormed) {
    // The full alphabet of kind letters, where case matters: H and h are different kinds. A new
    // letter in a table has to be added here too.
    const std::string letters = ".CRHOYBhSZPMTFUuasLN";
    for (auto table : {OperandMethods(), EffectMethods()})
        for (const sEventMethod& row : table) {
            // row.name is a wide C string, so its end is found with wcslen. The narrow copy is
            // used just for the failure messages.
            const std::string name(row.name, row.name + std::wcslen(row.name));
            // kinds may run past the required parameters but not fall short of them: a row with
            // params 3 passes with 3 or 5 kinds and fails with 2.
            EXPECT_GE(row.KindCount(), row.params) << name;
            EXPECT_LE(row.KindCount(), 10) << name;
            for (int k = 0; k < row.KindCount(); ++k) {
                const char c = row.kinds[k];
                EXPECT_NE(letters.find(c), std::string::npos) << name;
                // These four letters are treated as hex kinds, and the check on h below repeats
                // the same set, so a new hex letter must go into both.
                const bool hex = c == 'H' || c == 'O' || c == 'Y' || c == 'B';
                if (hex) {
                    // Looks forward from a hex to the parameter after it. With kinds starting
                    // "Hh", k = 0 sees H and requires Kind(1) to be the row.
                    EXPECT_EQ(row.Kind(k + 1), eEventParamKind::kRow) << name;
                }
                if (c == 'h') {
                    // An h in first place has no hex before it. The assertion must stop the test
                    // here, because the next line would otherwise read kinds[-1].
                    ASSERT_GT(k, 0) << name;
                    const char before = row.kinds[k - 1];
                    // The same pairing seen from the other side, so an h cannot stand alone: in
                    // "Hh" the step k = 1 looks back and finds H, while "Ch" would fail.
                    EXPECT_TRUE(before == 'H' || before == 'O' || before == 'Y' || before == 'B') << name;
                }
                if (c == 'N') {
                    // The letter N needs a positive positions value in its row. Rows without N are
                    // not checked for it.
                    EXPECT_GT(row.positions, 0) << name;
                }
            }
        }
}
