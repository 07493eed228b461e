// One country of a scenario: its record, and the alliance, orientation and zone rules built on its codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_ai_data.h"
#include "countries/country_texture.h"
#include "countries/country_types.h"
#include "countries/scenario_constants.h"

class cUnit;
class cCountryList;
class cJednostkaLotnicza;
class cRelationsMatrix;
class cCity;
class cMap;
class cUnitWorld;

// A plain record: other subsystems read and write its fields directly. The fields countries.csv stores
// come first, in its column order.
class cCountry {
public:
    static constexpr int kNameLength = 100;  // characters with the terminator: 99 are kept
    static constexpr int kUnitTypeNameSlots = 17;

    // The view position (0, 0, -100), the constants' defaults; every other field 0 or empty.
    cCountry();
    ~cCountry() = default;
    // A copy of a country holds no texture; CopyFrom is the copy that hands the textures over.
    cCountry(const cCountry&) = default;
    cCountry& operator=(const cCountry&) = default;

    // Becomes a deep copy of the source and takes over its unit-skin and flag textures, which the
    // source gives up at once, so that every texture keeps exactly one owning country.
    void CopyFrom(cCountry& source);

    // --- Pictures and names ---
    // The name (cut to 99 characters) and the skin name, then the unit sheet of the current units skin.
    void SetName(std::wstring_view text);
    // The skin name (cut like the name), then the unit sheet of the current units skin.
    void SetSkinName(std::wstring_view text);
    // Releases the unit sheet; loads data\gfx\[UnitsSkin]<skin>\units_<name>.png when it exists.
    void LoadUnitSkin(std::wstring_view skinFolderName);
    // Releases the flag; loads data\scenarios\<scenario>\Flags\<name>.png, else data\gfx\Flags\<name>.png.
    // A name (or scenario, or skin) that is no plain path component loads no picture.
    void LoadFlag(std::wstring_view scenarioName);
    // The flag, or the default flag (SetDefaultFlagTexture) when the country has none.
    TextureHandle GetFlagTexture() const;
    // The country's name of a unit type (types 0-6, 20-22, 40-45, 60); "Unknown" for any other type;
    // null for an unset slot.
    const std::wstring* GetUnitTypeName(int unitType) const;
    // Stores a copy of the text in slot 0-16; another slot is ignored.
    void SetUnitTypeName(int slot, std::wstring_view text);
    void SetViewPosition(float x, float y, float z) { viewPosition = {x, y, z}; }
    // Among the cities whose hex the country controls, the supply city (types 0, 2) of most production,
    // else the other city (types 1, 3) of most; the first in the list on a tie; null when none.
    cCity* FindMainCity(const std::vector<cCity*>& cities, const cMap& map) const;
    const std::array<float, 3>& GetViewPosition() const { return viewPosition; }
    // The level of a technology (0-6); any other index gives 0.
    int GetTechLevel(int technology) const {
        return technology >= 0 && technology < kTechnologyCount ? techLevel[static_cast<size_t>(technology)] : 0;
    }

    // --- Alliances, orientations and zones of influence ---
    // Both in the same alliance; a neutral country is allied with nobody, not even itself. An ID that
    // names no country (0 comes from a hex without a controller) answers no and logs an ERROR line.
    bool IsAlliedWith(const cCountryList& countries, int otherId) const;
    // A member code 1-3 matches the member and the leader, a leader code 4-6 the leader and its members.
    bool IsInAlliance(int allianceCode) const;
    // Some country of the game (this one included) has a code of this country's alliance.
    bool IsInAnyAlliance(const cCountryList& countries) const;
    // Both orientations lean to the same alliance.
    bool HasSimilarOrientation(const cCountry& other) const;
    bool OrientationMatchesZoneOfInfluence() const;
    // The member code 1-3 the orientation leans to; an unknown orientation ends the program.
    int TargetAlliance() const;
    // 1 Axis, 2 Allies, 3 Comintern, 4 any other country.
    int TurnOrderGroup() const;
    // Row (as attacker) and column (as target) of the declaration-of-war tables; an unknown code ends
    // the program.
    int DeclareWarTableRow() const;
    int DeclareWarTableColumn() const;

    // The string-base texts naming the codes, written into the caller's text; the flag picks the variant.
    static void AllianceName(int allianceCode, std::wstring& text, bool variant = false);
    static void TargetAllianceName(int orientation, std::wstring& text, bool variant = false);
    // Writes nothing for an orientation above 5.
    static void OrientationName(int orientation, std::wstring& text, bool variant = false);
    // Writes nothing for an unknown zone.
    static void ZoneOfInfluenceName(int zone, std::wstring& text, bool variant = false);

    // Joins alliance A (1-3); the joiner's wars spread to the alliance and the leader's to the joiner.
    // The alliance's leader stays its leader. Refused (false, an ERROR line, nothing changed) when the
    // alliance has no leader or the country is at war with one of its members.
    bool JoinAlliance(cCountryList& countries, cRelationsMatrix& relations, int allianceCode);
    // War in both directions with every member and the leader of alliance A, save itself and its own allies.
    void DeclareWarOnAlliance(cCountryList& countries, cRelationsMatrix& relations, int allianceCode);
    // The orientation after a successful coup staged by the other country.
    void ShiftOrientationToward(const cCountry& other);

    // --- Point changes: kept within what a save holds (NaN ignored); each tells the points listener ---
    void ChangeDiplomaticPoints(int n);
    void ChangeProductionPoints(double n);
    void ChangeSMP(int n);
    void ChangeSTP(int n);
    void ChangeAIP(int n);
    // Kept within 0-100; nobody told.
    void ChangeAllianceEntry(int n);
    void ChangeSocialUnrest(float x);

    // --- Wars; an ID that names no country answers no with an ERROR line (the matrix's own check) ---
    bool IsAtAnyWar(const cRelationsMatrix& relations) const;

    // The highest level of the technology the country's constants give (row 89, what research stops at); every
    // level the country holds lies within 0 and it. 0 for an index that names no technology.
    int HighestTechLevel(int technology) const;
    static constexpr int kHighestTechLevelSlot = 855;  // + technology

    // The unit counts of CountUnitsByType (game/country_units.h), by unit type.
    struct sUnitCounts {
        struct sPair {
            int onMap = 0;
            int inReserve = 0;
        };
        std::array<sPair, 32> pairs{};
    };
    bool IsExtraGarrisonCity(const cCity* city) const;
    // Removes the first do-not-attack entry at the hex; nothing when none.
    void RemoveDoNotAttackCity(const cMap& map, int column, int row);

    // --- countries.csv, columns 1-70 ---
    int id = 0;
    bool isActive = false;
    std::wstring name;
    std::array<uint32_t, 4> colors{};
    int alliance = kAllianceNeutral;  // eAlliance
    int orientation = 0;              // eOrientation
    int zoneOfInfluence = 0;          // eZoneOfInfluence
    int allianceEntry = 0;            // 0-100; 100 joins the alliance the orientation leans to
    int politicalStrength = 0;        // -1: never defeated and outside the turn order
    bool finishedTurn = false;
    bool humanControlled = false;
    std::array<int, kTechnologyCount> techLevel{};
    double productionPoints = 0.0;
    int diplomaticPoints = 0;
    int strategicMovementPoints = 0;
    int seaTransportPoints = 0;
    int amphibiousInvasionPoints = 0;
    int strategicMovementMax = 0;
    int seaTransportInConvoys = 0;
    int amphibiousInvasionMax = 0;
    std::array<int, kTechnologyCount> researchInvestment{};  // the land-doctrine entry is -1 after reading
    std::array<int, kTechnologyCount> researchProgress{};    // the same
    int capitalX = 0;
    int capitalY = 0;
    bool DoneDelayWarEntry = false;
    bool DoneHasteWarEntry = false;
    bool DoneParliamentaryElections = false;  // once per game: never cleared
    bool DoneTurnInOrientation = false;
    float socialUnrest = 0.0f;  // 0-100
    float warEconomy = 0.0f;    // per cent
    int power = 0;              // settings screen only
    int region = 0;             // settings screen only
    int difficulty = 0;
    int nuclearBombs = 0;
    int diplomaticGrowth = 0;
    std::array<int, kDoctrineTableLevels - 1> doctrineCountdown{};  // to each level 1-5 the tables have a row for
    bool DoneExertPressureAxis = false;
    bool DoneExertPressureAllied = false;
    bool DoneExertPressureComintern = false;
    int pbemPlayer = 0;
    float upkeepModifier = 0.0f;
    float winterBattle = 0.0f;
    float winterMove = 0.0f;
    float mudBattle = 0.0f;
    float mudMove = 0.0f;
    int specialFlags = 0;  // 1: a special country
    std::wstring skinName;

    // --- not stored in countries.csv ---
    // The country's own names of the unit types: types 0-6 in slots 0-6, 20-22 in 7-9, 40-45 in 10-15,
    // 60 in 16.
    std::array<std::optional<std::wstring>, kUnitTypeNameSlots> unitTypeNames;
    std::array<float, 3> viewPosition{0.0f, 0.0f, -100.0f};
    cCountryTexture unitSkinTexture;
    cCountryTexture flagTexture;  // none: the default flag is drawn
    std::vector<std::wstring> airAttackReports;
    std::vector<cUnit*> discoveredUnits;  // the units as hexes hold them; not owned; emptied every end of impulse
    cScenarioConstants constants;         // this country's copy of the rule constants
    sCountryAiData aiData;                // the computer opponent's configuration (ai_data.csv)
};

// data\gfx\Flags\unknown.png, loaded by the logo sequence: what a country without a flag shows.
void SetDefaultFlagTexture(TextureHandle handle);

// A colour of the country tables: hexadecimal digits read as an unsigned 32-bit value, so that colours
// with the top bit set (alpha 80 and above) keep it; digits beyond 32 bits saturate.
uint32_t ParseCountryColor(std::wstring_view text);

// Called after each of the point changes above (the game refreshes its information panel); null: nobody.
void SetCountryPointsListener(void (*listener)());

// Production points (and prices in them) as every screen shows them, so that no two screens disagree: rounded
// to the hundredth, the finest any screen shows. A price of 3.00000005 taken from 10 leaves 6.99999995, which
// reads 7 everywhere. NaN shows as 0.
double ShownPoints(double points);
// The same for the screens without decimals: the whole part of what the others show (86.65 held reads 86, so no
// screen promises a point that is not there), within +-2147483647.
int ShownWholePoints(double points);
// A price on a screen without decimals: the next whole number up, so that no price reads lower than it is.
int ShownWholePrice(double price);
