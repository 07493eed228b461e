// The unit class tree: types, names, construction and numbering, copies, the artificial harbour's values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/string_base.h"
#include "test_support.h"
#include "unit_world_fixture.h"

namespace {

// Checks the unit classes on their own: how a type maps to a category and a name key, how
// constructors draw ids from the world's counters, what a copy keeps, and which values the
// artificial harbour reports regardless of what is stored. Most tests create a cTestWorld first,
// because the unit code reads its counters, sizes and constants from it; one test needs that world
// to be absent. Tests that compare English names load the shipped strings beforehand. Where ids
// are checked, the order in which units are constructed is part of the test.
std::vector<sStringRecord> ShippedTexts() {
    std::vector<sStringRecord> records;
    std::string error;
    // EXPECT is needed here because gtest's ASSERT macros only work in functions returning void.
    // After a parse error the caller still receives whatever records were read, so it must check
    // its lookups itself.
    EXPECT_TRUE(ParseStringSource(ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt"), records, error))
        << error;
    return records;
}

// Returns a pointer into the caller's vector, valid only while that vector lives and is not
// reallocated. With duplicate keys the first record wins; a missing key gives nullptr.
const sStringRecord* FindText(const std::vector<sStringRecord>& records, const std::string& key) {
    for (const sStringRecord& record : records)
        if (record.key == key) return &record;
    return nullptr;
}

}  // namespace

// The rows sit on both sides of each valid range: 0 to 6 and 60 are land, 20 to 22 air, 40 to 45
// naval, and 7, 19, 23, 39, 46, 59 and 61 just outside give -1. Only 1, 3 and 5 are corps.
TEST(UnitTypes, CategoriesAndCorps) {
    struct Case {
        int type, category;
        bool corps;
    } cases[] = {
        {0, 0, false},  {1, 0, true},   {2, 0, false},  {3, 0, true},   {4, 0, false},  {5, 0, true},
        {6, 0, false},  {60, 0, false}, {20, 1, false}, {21, 1, false}, {22, 1, false}, {40, 2, false},
        {41, 2, false}, {42, 2, false}, {43, 2, false}, {44, 2, false}, {45, 2, false}, {7, -1, false},
        {19, -1, false}, {23, -1, false}, {39, -1, false}, {46, -1, false}, {59, -1, false}, {61, -1, false},
        {-1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CategoryOfType(c.type), c.category) << c.type;
        EXPECT_EQ(IsCorpsType(c.type), c.corps) << c.type;
    }
}

// The number in a land key is the matching size plus one. With sizes 1 and 3, type 0 takes the
// small one and ends in size_2, while type 1 takes the large one and ends in size_4. Air and naval
// keys carry no size.
TEST(UnitTypes, NameKeysCarryTheGamesTwoSizes) {
    struct Case {
        int type;
        const char* key;
    } cases[] = {
        {0, "unit_subtype_infantry_size_2"},   {1, "unit_subtype_infantry_size_4"},
        {2, "unit_subtype_mechanized_size_2"}, {3, "unit_subtype_mechanized_size_4"},
        {4, "unit_subtype_armoured_size_2"},   {5, "unit_subtype_armoured_size_4"},
        {6, "unit_subtype_airborne_size_2"},   {60, "unit_subtype_unknown"},
        {20, "unit_subtype_air_fighter"},      {21, "unit_subtype_tactical_bomber"},
        {22, "unit_subtype_strategic_bomber"}, {40, "unit_subtype_aircraft_carrier"},
        {41, "unit_subtype_battleship"},       {42, "unit_subtype_cruiser"},
        {43, "unit_subtype_submarine"},        {44, "unit_subtype_cargo"},
        {45, "unit_subtype_amphibious"},       {7, "unit_subtype_unknown"},
        {-5, "unit_subtype_unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitSubtypeKey(c.type, 1, 3), c.key) << c.type;
    // Sizes from Info.ini are not trusted to be small.
    EXPECT_EQ(UnitSubtypeKey(1, 0, 2147483647), "unit_subtype_infantry_size_2147483648");
}

// Sizes 0 to 4 produce the suffixes 1 to 5. Passing the same size twice covers divisions and corps
// in one pass, so a size missing from the language file for any land type shows up here.
TEST(UnitTypes, EveryTypeKeyHasAnEnglishText) {
    const std::vector<sStringRecord> records = ShippedTexts();
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 40, 41, 42, 43, 44, 45, 60};
    for (int size = 0; size <= 4; ++size)
        for (int type : types) {
            const std::string key = UnitSubtypeKey(type, size, size);
            const sStringRecord* text = FindText(records, key);
            // ASSERT rather than EXPECT, because the next check dereferences the pointer.
            ASSERT_NE(text, nullptr) << key;
            EXPECT_FALSE(text->text.empty()) << key;
        }
}

TEST(UnitTypes, TypeNamesComeFromTheStringBaseWithTheWorldsSizes) {
    LoadShippedStrings();
    cTestWorld world;
    // These sizes choose the keys: by the plus-one rule a division looks up size_4 and a corps
    // size_5. Despite its name, GetUnitSubtypeNameKey returns the looked-up text and not the key.
    world.smallSize = 3;
    world.largeSize = 4;
    EXPECT_EQ(GetUnitSubtypeNameKey(kArmoured), L"Armoured Division");
    EXPECT_EQ(GetUnitSubtypeNameKey(kArmouredCorps), L"Armoured Corps");
    EXPECT_EQ(GetUnitSubtypeNameKey(kAirborne), L"Airborne Division");
    EXPECT_EQ(GetUnitSubtypeNameKey(kCargoShip), L"Transport Ship");
    // The harbour is an accepted type, yet it shares its text with the undefined type 99, so this
    // name alone cannot tell a bad type from a harbour.
    EXPECT_EQ(GetUnitSubtypeNameKey(kArtificialHarbour), L"Unknown Unit");
    EXPECT_EQ(GetUnitSubtypeNameKey(99), L"Unknown Unit");
}

TEST(UnitNames, NinetyNineCharactersAreKept) {
    cTestWorld world;
    cJednostkaLadowa unit;
    const std::wstring exact(99, L'a');
    unit.SetName(exact);
    EXPECT_EQ(unit.GetName(), exact);
    // One character too many: the differing last letter shows that the end of the name is cut and
    // the first 99 characters stay.
    unit.SetName(std::wstring(99, L'b') + L"c");
    EXPECT_EQ(unit.GetName(), std::wstring(99, L'b'));
    unit.SetName(std::wstring(500, L'd'));
    EXPECT_EQ(unit.GetName(), std::wstring(99, L'd'));
    // An empty name after a 99-character one must leave nothing of the old text behind.
    unit.SetName(L"");
    EXPECT_EQ(unit.GetName(), L"");
}

TEST(UnitTypes, SetTypeStoresTheCategoryAndRefusesUnknownTypes) {
    LoadShippedStrings();
    cTestWorld world;
    cJednostkaLadowa unit;
    unit.SetName(L"Guards");
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 60, 20, 21, 22, 40, 41, 42, 43, 44, 45};
    // A land object accepts air and naval types as well. The category follows the type that was
    // set, not the class of the object.
    for (int type : types) {
        unit.SetType(type);
        EXPECT_EQ(unit.GetType(), type);
        EXPECT_EQ(unit.GetCategory(), CategoryOfType(type));
    }
    // Gives the unit a known type, so that the refusal of 7 below can be seen to leave both type
    // and category as they were.
    unit.SetType(kMechanized);
    // None of the valid types may have raised a box; otherwise the count of one after the refusal
    // would prove nothing.
    ASSERT_TRUE(world.boxes.empty());
    unit.SetType(7);
    EXPECT_EQ(unit.GetType(), kMechanized);
    EXPECT_EQ(unit.GetCategory(), kCategoryLand);
    ASSERT_EQ(world.boxes.size(), 1u);
    EXPECT_EQ(world.boxes[0].first, L"Unit check");
    // The id is read from the unit instead of being written out, since it depends on the world's
    // land counter.
    EXPECT_EQ(world.boxes[0].second, L"Unknown unit type (7) for the unit Guards (ID=" + std::to_wstring(unit.id) + L").");
}

TEST(UnitConstruction, DefaultsOfEachKind) {
    cTestWorld world;
    // The order is convoy, fleet, naval, land, air, as the checks at the end confirm. Different
    // starting values reveal a constructor that draws from the wrong counter.
    world.units.nextIds = {10, 20, 30, 40, 50};
    cJednostkaLadowa land;
    // The counter is raised first and then used: starting at 40, the first land unit gets 41.
    EXPECT_EQ(land.id, 41);
    EXPECT_EQ(land.GetCategory(), kCategoryLand);
    EXPECT_EQ(land.turnsWithoutSupply, 1);
    EXPECT_EQ(land.commander, nullptr);
    EXPECT_EQ(land.supportCommander, -1);
    EXPECT_EQ(land.eventsEffect, 0);
    EXPECT_EQ(land.trenchBonus, 0);
    EXPECT_EQ(land.lastColumn, -1);
    EXPECT_EQ(land.lastRow, -1);
    EXPECT_EQ(land.computerOrder, 0);
    EXPECT_EQ(land.computerTargetColumn, -1);
    EXPECT_EQ(land.computerTargetRow, -1);
    EXPECT_FALSE(land.moved);
    // Two checks on one field: the first ties the default to its constant, the second fixes the
    // number that constant has in the demo data.
    EXPECT_EQ(land.turnsSinceParadrop, DemoConstants().Int(1127));
    EXPECT_EQ(land.turnsSinceParadrop, 4);
    EXPECT_EQ(land.shoreBombardmentEffect, 0.0f);
    EXPECT_FALSE(land.newEnemySpotted);
    EXPECT_TRUE(land.reachableHexes.empty());
    EXPECT_TRUE(land.plannedHexes.empty());
    EXPECT_EQ(land.transporter, nullptr);
    EXPECT_EQ(land.transporterId, -1);

    cJednostkaLotnicza air;
    EXPECT_EQ(air.id, 51);
    EXPECT_EQ(air.GetCategory(), kCategoryAir);
    // Air units start at 0 here, while land units and the harbour start at 1.
    EXPECT_EQ(air.turnsWithoutSupply, 0);
    EXPECT_FALSE(air.airReconDone);
    EXPECT_EQ(air.supportCommander, -1);

    cMulberry harbour;
    // The harbour draws from the land counter, so it follows the land unit's 41. The air unit
    // created between them does not disturb that sequence.
    EXPECT_EQ(harbour.id, 42);
    EXPECT_EQ(harbour.GetType(), kArtificialHarbour);
    EXPECT_EQ(harbour.turnsWithoutSupply, 1);

    cJednostkaMorska ship;
    EXPECT_EQ(ship.GetCategory(), kCategoryNaval);
    EXPECT_EQ(ship.fleetIdReference, -1);
    EXPECT_EQ(ship.fleet, nullptr);
    EXPECT_EQ(ship.hitPoints, 0);
    EXPECT_EQ(ship.maxHitPoints, 0);
    EXPECT_EQ(ship.carriedUnit, nullptr);
    EXPECT_FALSE(ship.mark);
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(ship.seaBattleFlags, (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_FALSE(ship.shoreBombardmentDone || ship.airstrikeDone || ship.reconDone || ship.canBeRepaired);
    EXPECT_EQ(ship.assignedSeaZone, -1);
    EXPECT_EQ(ship.lastTurnInPort, 0);

    // Land and air units took one number each; the ship none.
    EXPECT_EQ(world.units.nextIds.convoy, 10);
    EXPECT_EQ(world.units.nextIds.fleet, 20);
    EXPECT_EQ(world.units.nextIds.naval, 30);
    EXPECT_EQ(world.units.nextIds.land, 42);
    EXPECT_EQ(world.units.nextIds.air, 51);
}

TEST(UnitConstruction, ConsecutiveLandIdsWhileShipsTakeNone) {
    cTestWorld world;
    // From 7 the two land units get 8 and 9. The ship built between them keeps id 0 and leaves no
    // gap.
    world.units.nextIds.land = 7;
    auto first = std::make_unique<cJednostkaLadowa>();
    auto ship = std::make_unique<cJednostkaMorska>();
    auto second = std::make_unique<cJednostkaLadowa>();
    EXPECT_EQ(first->id, 8);
    EXPECT_EQ(second->id, 9);
    EXPECT_EQ(ship->id, 0);
    EXPECT_EQ(world.units.nextIds.naval, 0);
}

TEST(UnitConstruction, WithoutAGameNoCounterAndNoAirbornePause) {
    // Precondition of the whole test: a world still registered from elsewhere would hand out ids
    // and constants and make the zeros below fail.
    ASSERT_EQ(UnitWorld(), nullptr);
    cJednostkaLadowa land;
    EXPECT_EQ(land.id, 0);
    // The default of 4 seen with a world comes from a constant; without one to ask, the field
    // stays 0.
    EXPECT_EQ(land.turnsSinceParadrop, 0);
    EXPECT_EQ(land.turnsWithoutSupply, 1);
    cJednostkaLotnicza air;
    EXPECT_EQ(air.id, 0);
    // An unknown type without a game goes to the log instead of a box.
    CapturedLog log;
    land.SetType(9);
    EXPECT_EQ(land.GetType(), kInfantry);
    // The unit has no name, which is why two spaces stand before the bracket.
    EXPECT_TRUE(log.Contains(L"DBGINF: Unknown unit type (9) for unit  (ID=0)"));
}

// The original gets values that differ from a new unit's defaults, so a field the copy constructor
// forgot would show as a default in the copy.
TEST(UnitConstruction, CopiesKeepEveryFieldAndTakeNoNumber) {
    cTestWorld world;
    cJednostkaLadowa original;
    original.SetType(kArmouredCorps);
    original.SetName(L"Iron");
    original.owner = 2;
    original.level = 3;
    original.SetSupply(17);
    original.SetActionPoints(5);
    original.SetStrengthPercent(64);
    original.freezeTime = 2;
    original.trenchBonus = 3;
    // After the pointer come the column and, as the last value, the cost: the copy is checked for
    // cost 4 here and for column 5 in the planned list.
    original.reachableHexes.push_back({&original, 1, 2, 3, 4});
    original.plannedHexes.push_back({&original, 5, 6, 1, 2});
    // Read after the original was built, so any number taken by the copy would move the counter
    // away from this value.
    const int landCounter = world.units.nextIds.land;
    cJednostkaLadowa copy(original);
    EXPECT_EQ(world.units.nextIds.land, landCounter);
    EXPECT_EQ(copy.id, original.id);
    EXPECT_EQ(copy.GetType(), kArmouredCorps);
    EXPECT_EQ(copy.GetCategory(), kCategoryLand);
    EXPECT_EQ(copy.GetName(), L"Iron");
    EXPECT_EQ(copy.owner, 2);
    EXPECT_EQ(copy.level, 3);
    EXPECT_EQ(copy.GetSupply(), 17);
    EXPECT_EQ(copy.GetActionPoints(), 5);
    EXPECT_EQ(copy.GetStrengthPercent(), 64);
    EXPECT_EQ(copy.freezeTime, 2);
    EXPECT_EQ(copy.trenchBonus, 3);
    ASSERT_EQ(copy.reachableHexes.size(), 1u);
    EXPECT_EQ(copy.reachableHexes[0].cost, 4);
    ASSERT_EQ(copy.plannedHexes.size(), 1u);
    EXPECT_EQ(copy.plannedHexes[0].column, 5);

    cMulberry harbour;
    harbour.remainingMonths = 5;
    cMulberry harbourCopy(harbour);
    EXPECT_EQ(harbourCopy.remainingMonths, 5);
    // A copy shares its original's id, so while both exist an id does not identify a single
    // object.
    EXPECT_EQ(harbourCopy.id, harbour.id);

    cJednostkaMorska ship;
    ship.hitPoints = 3;
    ship.seaBattleFlags = {1, 0, 1};
    cJednostkaMorska shipCopy(ship);
    EXPECT_EQ(shipCopy.hitPoints, 3);
    EXPECT_EQ(shipCopy.seaBattleFlags, ship.seaBattleFlags);
}

// Each kind, one level further down, counts its destruction: deleting through cUnit must reach the most
// derived destructor of every kind.
template <class Kind>
struct sCountedUnit : Kind {
    // Takes the counter by reference, so the counter must outlive every unit that reports to it.
    explicit sCountedUnit(int& destroyed) : destroyed_(destroyed) {}
    // Runs on deletion through a cUnit pointer only if the root's destructor is virtual; it then
    // overrides that one without the keyword.
    ~sCountedUnit() { ++destroyed_; }
    int& destroyed_;
};

TEST(UnitConstruction, EveryKindIsDeletedThroughTheRoot) {
    cTestWorld world;
    // Declared before the vector, so it is still alive if the units are destroyed only at the end
    // of the test.
    int destroyed = 0;
    std::vector<std::unique_ptr<cUnit>> units;
    units.emplace_back(new sCountedUnit<cJednostkaLadowa>(destroyed));
    units.emplace_back(new sCountedUnit<cMulberry>(destroyed));
    units.emplace_back(new sCountedUnit<cJednostkaLotnicza>(destroyed));
    units.emplace_back(new sCountedUnit<cJednostkaMorska>(destroyed));
    for (auto& unit : units) {
        unit->SetName(std::wstring(60, L'x'));
        // Gives the unit some contents to clean up. The cast yields null for a kind not derived
        // from cJednostka, and that unit is left without entries.
        if (auto* member = dynamic_cast<cJednostka*>(unit.get())) member->reachableHexes.resize(8);
    }
    // Each unique_ptr<cUnit> deletes its unit through the root here; four units must give a count
    // of four.
    units.clear();
    EXPECT_EQ(destroyed, 4);
}

// Whatever the setters are given, the getters must answer with the owner's constants, with 0 for
// action points or with -1 for the supply source. Values below, at and above the usual range are
// tried, so that no input slips through.
TEST(ArtificialHarbour, OwnerValuesWhateverIsStored) {
    cTestWorld world;
    // The constants belong to country 2 and take effect because the harbour's owner is set to 2
    // below. Each differs from the inputs used, so a stored value could not pass for it.
    world.ConstantsOf(2).SetInt(381, 27);
    world.ConstantsOf(2).SetFloat(1130, 42.9f);
    cMulberry harbour;
    harbour.owner = 2;
    cJednostka& unit = harbour;  // through the virtual operations, as every caller reaches it
    cJednostkaLadowa& land = harbour;

    unit.SetSupplySourceCol(4);
    unit.SetSupplySourceRow(5);
    EXPECT_EQ(unit.GetSupplySourceCol(), -1);
    EXPECT_EQ(unit.GetSupplySourceRow(), -1);
    for (int supply : {-1, 0, 5, 50}) {
        unit.SetSupply(supply);
        EXPECT_EQ(unit.GetSupply(), 27) << supply;
    }
    unit.AddActionPoints(6);
    EXPECT_EQ(unit.GetActionPoints(), 0);
    unit.SetActionPoints(6);
    EXPECT_EQ(unit.GetActionPoints(), 0);
    unit.SetStartingActionPoints(6);
    EXPECT_EQ(unit.GetStartingActionPoints(), 0);
    // Refilling would normally restore action points from the starting value, so both must still
    // read 0 afterwards.
    unit.RefillActionPoints();
    EXPECT_EQ(unit.GetActionPoints(), 0);
    EXPECT_EQ(unit.GetStartingActionPoints(), 0);
    harbour.UnfreezeAndRefill();
    EXPECT_EQ(unit.GetActionPoints(), 0);
    for (int percent : {-1, 0, 1, 100, 250}) {
        land.SetStrengthPercent(percent);
        // The constant 42.9 is cut to 42, not rounded to 43.
        EXPECT_EQ(unit.GetStrengthPercent(), 42) << percent;
        unit.AddStrengthPercent(percent);
        EXPECT_EQ(unit.GetStrengthPercent(), 42) << percent;
    }
}

TEST(ArtificialHarbour, ExtremeHarbourMaximumIsClamped) {
    cTestWorld world;
    // 1e30 is far outside the range of int, and converting such a float directly is undefined in
    // C++. The limit has to be applied before the cast, which gives the largest 32-bit int.
    world.ConstantsOf(1).SetFloat(1130, 1e30f);
    cMulberry harbour;
    harbour.owner = 1;
    harbour.SetStrengthPercent(5);
    EXPECT_EQ(harbour.GetStrengthPercent(), 2147483647);
}
