// The one table of the event methods: the 55 operands a condition may read and the 113 effects an option may
// carry, each with its required parameters and the kind of every parameter. The validator, the operand
// guards, the description export and the scenario's authoring check all read it.
#pragma once

#include <span>
#include <string_view>

// The kind of one real parameter, as a letter of a method's kind string.
enum class eEventParamKind : char {
    kValue = '.',          // a number with no table behind it
    kCountry = 'C',        // a country ID, 1..number of countries
    kReceiver = 'R',       // a country ID handed land, units, ships or convoys: one still in the game
    kHex = 'H',            // a column; the next parameter is its row
    kHexOrReserve = 'O',   // a column, or -1 with row -1 for the reserve
    kCity = 'Y',           // the column of a hex that holds a city
    kBeach = 'B',          // the column of a beach hex
    kRow = 'h',            // the row of the hex before it
    kSeaNode = 'S',        // a sea node ID, zone or port
    kSeaZone = 'Z',        // a sea node ID of a sea zone
    kPort = 'P',           // a sea node ID of a port
    kCommander = 'M',      // a commander ID
    kTechnology = 'T',     // a technology index 0..6
    kFlag = 'F',           // an event flag index 0..39999
    kUnitType = 'U',       // any unit type: land 0-6, air 20-22, naval 40-45, harbour 60
    kLandType = 'u',       // a land unit type 0-6
    kAirType = 'a',        // an air unit type 20-22
    kShipType = 's',       // a ship type 40-45
    kLevel = 'L',          // a unit level 1..5
    kPosition = 'N',       // a position 1..positions of a per-country table
};

// Which group of handlers an effect belongs to; the last group has no handler (running it does nothing).
enum class eEffectFamily {
    kOperand,            // not an effect
    kCountryValues,      // country values, diplomacy, technology, convoys, flags
    kComputerDirectives, // the computer player's lists and tuning values
    kMapAndWeather,      // map, territory, cities, ports, weather, view
    kNewUnits,           // new units, ships, harbours and commanders
    kUnitRemoval,        // removing, freezing and transferring units
    kNoHandler,          // accepted by the validator, does nothing
};

// The operands, in table order (the evaluator switches on it).
enum class eOperand {
    GameGetCurrentTurn,
    CountryGetProductionPoints,
    CountryGetDiplomaticPoints,
    CountryGetVP,
    CountryGetPoliticalStrength,
    CountryGetAllianceEntry,
    CountryGetSocialUnrest,
    CountryHasWarWithCountry,
    CountryHadConvoyInSeaZone,
    CountryIsActive,
    CountryGetZoneOfInfluence,
    CountryGetOrientation,
    CountryGetAlliance,
    CountryIsAIControlled,
    CountryIsAtWar,
    CountryGetWarEconomy,
    CountryGetStrategicMovementPoints,
    CountryGetSTP,
    CountryGetAIP,
    CountryGetUpkeepCost,
    CountryGetDifficultyLevel,
    CountryGetTechLevel,
    CountryGetTechInvestment,
    CountryGetTechResearchProgress,
    CountryGetWinterBattle,
    CountryGetWinterMove,
    CountryGetMudBattle,
    CountryGetMudMove,
    GetWinterBattle,
    GetWinterMove,
    GetMudBattle,
    GetMudMove,
    CountryGetUnitPurchasePreferences,
    CountryGetMaxNumberOfFrontsForSeaInvasion,
    CountryGetMaxSafeMoveCost,
    CountryGetMaxCoveringUnitDistance,
    CountryGetMaxUnitCountOnFront,
    CountryGetMinRatioToPatchFront,
    CountryGetDesiredLandForcesStructure,
    CountryGetAICarrierTargetsPriorities,
    AIIsSeaZonePatrolled,
    CountryGetShipsAmountInSeaZone,
    CountryGetUnitCount,
    CountryWyswietlZajebisteOkienko,
    FlagGetValue,
    CommanderGetLevel,
    SystemGetRandomNumber,
    HexOccupied,
    HexControlledByCountry,
    HexOccupiedByUnitOwnedByCountry,
    HexControlledByAliance,
    HexOccupiedAndControlledByAlliance,
    CityWasBombed,
    CityGetOwnSupply,
    PortGetSize,
};

struct sEventMethod {
    const wchar_t* name;
    int params;         // param0 .. param<params - 1> must be given
    int texts;          // paramString0 .. paramString<texts - 1> must be non-empty
    const char* kinds;  // one eEventParamKind letter per parameter the method reads, from param0
    int positions;      // for a kPosition parameter: the highest position
    eEffectFamily family;
    int operand;        // eOperand for an operand, -1 for an effect

    eEventParamKind Kind(int index) const;
    int KindCount() const;
};

constexpr int kOperandMethodCount = 55;
constexpr int kEffectMethodCount = 113;

std::span<const sEventMethod> OperandMethods();
std::span<const sEventMethod> EffectMethods();
// The row whose name equals the text exactly (case-sensitive); null when none.
const sEventMethod* FindOperandMethod(std::wstring_view name);
const sEventMethod* FindEffectMethod(std::wstring_view name);
