// Unit types and categories, the names of their text keys, and one hex of a move range.
#pragma once

#include <string>

class cUnit;

// What a unit is; held as an int in every unit (`UnitType`).
enum UnitType : int {
    kInfantry = 0,
    kInfantryCorps = 1,
    kMechanized = 2,
    kMechanizedCorps = 3,
    kArmoured = 4,
    kArmouredCorps = 5,
    kAirborne = 6,
    kFighter = 20,
    kTacticalBomber = 21,
    kStrategicBomber = 22,
    kAircraftCarrier = 40,
    kBattleship = 41,
    kCruiser = 42,
    kSubmarine = 43,
    kCargoShip = 44,
    kAmphibiousShip = 45,
    kArtificialHarbour = 60,
};

// The kind of unit a type belongs to (`UnitCategory`); also the kind of unit a commander can lead.
enum UnitCategory : int {
    kCategoryLand = 0,
    kCategoryAir = 1,
    kCategoryNaval = 2,
};

// The category of a type, or -1 for a number that names no type.
constexpr int CategoryOfType(int type) {
    if ((type >= kInfantry && type <= kAirborne) || type == kArtificialHarbour) return kCategoryLand;
    if (type >= kFighter && type <= kStrategicBomber) return kCategoryAir;
    if (type >= kAircraftCarrier && type <= kAmphibiousShip) return kCategoryNaval;
    return -1;
}

// Types 1, 3 and 5: the large (corps) size of a land kind.
constexpr bool IsCorpsType(int type) {
    return type == kInfantryCorps || type == kMechanizedCorps || type == kArmouredCorps;
}

// The string-base key naming a type. A land kind's key carries the counter size: the game's small size + 1
// for types 0, 2, 4 and 6, its large size + 1 for the corps types. "unit_subtype_unknown" for any other
// type, the artificial harbour included.
std::string UnitSubtypeKey(int type, int smallUnitSize, int largeUnitSize);

// The type's name in the player's language, with the current game's two unit sizes (0 and 0 while no game
// exists).
std::wstring GetUnitSubtypeNameKey(int type);

// One hex of a move range: reached from the hex in `backDirection` (0-5), for `cost` action points.
struct sReachableHex {
    cUnit* unit = nullptr;  // the unit whose range this is (not owned)
    int column = 0;
    int row = 0;
    int backDirection = 0;
    int cost = 0;
};
