// The unit class tree: land and air units, the artificial harbour and ships, and their virtual operations.
//
// The rest of the game moves, fights, supplies, draws and describes a unit through the virtual operations,
// without knowing its kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/helpers.h"
#include "units/unit_types.h"

class cCity;
class cCombatDraws;
class cCountry;

// A column and a row, as the computer's routines keep their taken positions.
struct sHexCoordPair {
    int column = -1;
    int row = -1;
};
class cFleet;
class cJednostkaMorska;
class cScenarioConstants;
struct sCombatResult;
struct sCommander;
struct sHex;

// The root of every unit. Units are created with new and owned by the game's unit lists (sUnitLists);
// Kill deletes the unit it is called on.
class cUnit {
public:
    static constexpr size_t kNameLength = 100;  // characters with the terminator: 99 are kept

    virtual ~cUnit() = default;

    // --- Virtual operations every unit has ---
    // Chooses the commander of another land unit whose bonus this unit receives (support commander).
    virtual void PickSupportUnit();
    // This unit's attack is intercepted by the interceptor; true when the interception succeeded.
    virtual bool Intercept(cUnit* interceptor, sCombatResult* result);
    virtual void RecomputeEffectiveness() {}
    // Strategic-move destinations: marked on the map when `mark` is set; returns how many.
    virtual int MarkStrategicMoveTargets(bool mark) = 0;
    // The move range; quiet (the computer's own computations) highlights nothing. Returns the hexes found.
    virtual int ComputeMoveRange(bool quiet) = 0;
    // This unit is bombarded by the attacker (an air unit or a carrier); the result tells whether one died.
    virtual void Attack(sCombatResult* result, cUnit* attacker, sHex* hex);
    // Takes the unit out of the game and deletes it: the pointer is dead afterwards.
    virtual void Kill() {}

    // --- Identity ---
    int GetCategory() const { return category_; }
    int GetType() const { return type_; }
    // Stores the type and its category. An unknown type changes nothing and shows a warning box.
    void SetType(int type);
    const std::wstring& GetName() const { return name_; }
    // Keeps the first 99 characters.
    void SetName(std::wstring_view text);
    bool IsCorps() const { return IsCorpsType(type_); }
    // Seen by the enemy: spotted level 5 or 6.
    bool IsSpotted() const { return spottedLevel == 5 || spottedLevel == 6; }
    // Standing on a hex of the map (a unit in a pool or aboard a ship has column and row -1).
    bool IsOnMap() const;

    // --- Owner and commanders ---
    // The owner's country; null when the owner names none.
    cCountry* GetOwnerCountry() const;
    // The owner's copy of the rule constants (a block of zeroes when the owner names no country).
    const cScenarioConstants& OwnerConstants() const;
    // The commander whose ID the support commander field holds; null when there is none.
    sCommander* FindCommanderById() const;
    // The support commander field becomes the commander's ID, or -1 for null.
    void SetCommanderId(const sCommander* supporting);
    // The support commander's bonus at the distance to the unit he leads; 0 when he is not found or leads
    // no unit.
    float SupportCommanderBonus() const;
    // Distance to the unit led by the own commander, else by the support commander; 100 when there is no
    // such commander or he leads no unit.
    int DistanceToCommanderUnit() const;
    // 1 with an own commander or without a support commander; else the owner's slot 1103 over the distance
    // to the support commander's unit.
    float CommanderDistanceFactor() const;
    // The city of the nearest-city grid at the unit's hex; null off the map or where no city reaches.
    cCity* GetNearestCity() const;

    // --- Operations on land and air units (nothing for a ship) ---
    // Freeze time 0, then a refill of action points.
    void UnfreezeAndRefill();
    // When level + n stays above 0: level + n and the effectiveness is recomputed; otherwise nothing.
    void AddLevel(int n);
    // Whether a land or air unit may stand on the hex: land that its country or an ally holds. Every order
    // that puts a unit on a hex without a move asks this (a move's range asks it hex by hex).
    bool MayStandOn(const sHex& hex) const;
    // Moves a land or air unit that stands on the map to an empty hex of the map (scripted events). A target
    // off the map, a held target, one the unit may not stand on or a unit not on the map changes nothing.
    // True when the unit moved.
    bool MoveToEmptyHex(int column, int row);
    // Puts a land or air unit of the land-and-air pool on the hex, supplied by the city on it or the last
    // qualifying city beside it; without one the program ends. A target off the map, held by another unit or
    // not one the unit may stand on, or a unit not in the pool, changes nothing and is logged. True when the
    // unit was deployed.
    bool DeployNearCity(int column, int row);
    // Raises to 6 the spotted level of every land and air unit within the spotting range of this one
    // (every unit without fog of war); with `markNew`, notes a newly seen unit of a country not allied.
    void SpotNearbyUnits(bool markNew);
    // Spotted level 6 when there is no fog of war, or when a unit of the country or an ally lies within the
    // spotting range; a unit already seen stays as it is.
    void UpdateSpottedBy(int countryId);
    // As Kill, but a unit on the map leaves only its hex: the caller takes it out of the land units.
    void RemoveFromGame();
    // A neighbour of the unit's hex on the map is free and controlled by the owner, an ally or an enemy
    // at war with it (land combat's retreat). A hex without a controller never qualifies.
    bool CanRetreat() const;
    // How far an air unit reaches: its owner's range factor of its aircraft level times the base range of
    // its type (the strategic bomber's own base), truncated.
    int AirRange() const;
    // The same factor times the rebase base of the type, truncated.
    int RebaseRange() const;
    // The commander rolls of any unit led or supported (air_units.cpp): with neither commander a roll fails
    // and the bonus is 0.
    bool RollCommanderProtection(cCombatDraws& draws) const;
    bool RollCommanderDoubleDamage(cCombatDraws& draws) const;
    int CommanderBonus() const;
    // After a load: a land unit whose transporter ID is set goes aboard the naval unit of that ID (cargo
    // ship or amphibious ship) and joins the list of its kind; the caller takes it out of the land units.
    // A ship of another type, a transporter ID that names no ship and a ship that already carries a unit
    // are load errors naming both (fatal, code 1). Nothing happens for another unit or an ID of -1.
    void LoadIntoTransporterById();

    // --- Movement of land and air units (land_movement.cpp) ---
    // Carries a strategic move out: the unit stands on the hex with 0 action points, and the owner pays
    // production points (air) or strategic movement points (land). The caller chose a marked target; a hex
    // another unit holds or the unit may not stand on changes nothing and is logged.
    void StrategicMove(int column, int row);
    // Two units of one owner on adjacent hexes, both with their full starting action points (above 0) and
    // neither frozen, may change places.
    bool CanSwapWith(const cUnit& other) const;
    // Exchanges the two units' hexes; both end with 0 action points. The caller asks CanSwapWith first.
    void SwapWith(cUnit& other);
    // The unit's own hex when it holds a port held by the owner or an ally, else the first such neighbour
    // in direction order; (-1, -1) and false when none.
    bool FindAdjacentFriendlyPort(int& outColumn, int& outRow) const;
    // Loads a land unit onto a new ship of type 44 or 45 in a new fleet at the sea node (the computer's
    // sea transport); the owner pays STP or AIP. Null when the unit or the type cannot load.
    cFleet* LoadOntoFleet(int shipType, int seaNode, int fleetOrder);

    // --- The computer's movement routines (land_movement_ai.cpp); the walking ones run on the worker and
    // return when the main thread has animated the move ---
    // Walks to the hex of the move range (computed before) when it is free, else to the free hex of the
    // range strictly nearer to it and nearest of all. False when the unit stands there or nothing is nearer.
    bool MoveTowardHex(int column, int row);
    // Walks toward the reachable hex nearest to the target that leaves action points (on equal distance the
    // costlier). False when the unit stands there or no such hex exists.
    bool MoveClosestTo(int column, int row);
    // Follows a chain of ever nearer passable hexes toward the computer's ultimate target; walks toward it
    // when the chain reaches it.
    bool AiStepTowardUltimateTarget();
    // Sets the computer's order and targets; above mode 1 over the city graph (no path: no order, logged).
    void FindPathForOrder(int order, int column, int row, int mode);
    // Chooses the hex at the city for a strategic transfer the computer may make; false when it may not.
    bool AiTryStrategicTransfer(const cCity& city, int& outColumn, int& outRow);
    // The cheapest free reachable hex not next to (column, row) and not among the six taken positions; it
    // is copied to `out` and written into the taken positions at `slot` (0-5). The range is computed first;
    // the static form chooses from a range the caller holds (the computer's remembered one).
    bool PickFreeHexAwayFrom(int column, int row, std::array<sHexCoordPair, 6>& taken, sReachableHex& out, int slot);
    static bool PickFreeHexAwayFrom(const std::vector<sReachableHex>& range, int column, int row,
                                    std::array<sHexCoordPair, 6>& taken, sReachableHex& out, int slot);
    // Hops over the city graph from the unit's nearest city to the city on the hex; -1 (the computer's
    // order cleared when the hex holds no city).
    int HopsToCity(int column, int row);

    // --- Data (file columns in the unit files) ---
    int owner = 0;                      // country ID
    sCommander* commander = nullptr;    // own commander (not owned); null when none
    int supportCommander = -1;          // ID of the commander whose bonus the unit receives; -1 none
    int id = 0;                         // unique within the category
    int column = -1;                    // -1, -1 while in a pool or aboard a ship
    int row = -1;
    bool inReserve = false;
    int spottedLevel = 0;               // 0-6
    int turnsWithoutSupply = 0;
    int availableIn = 0;                // impulses until a unit of a pool can be deployed
    long long sourceLine = 0;           // the line of its unit file it was loaded from; 0 made in play

protected:
    cUnit(int category, int type) : category_(category), type_(type) {}
    cUnit(const cUnit&) = default;
    cUnit& operator=(const cUnit&) = default;

public:
    // The unit's commander heads back to headquarters and leads it no more: a unit that leaves its country or the
    // game must not leave him naming it.
    void LeaveCommander();

protected:
    // Steps 1-4 of a removal: discovered lists, commander, ship or hex and lists. `searchLandList` is false
    // for RemoveFromGame.
    void Detach(bool searchLandList);
    // The free hexes a land or air unit may move to by rail or by air: its country's own cities (at war only
    // those supplied to half the maximum and without a convoy flag) and their own free neighbours. Counts
    // them, and marks them when asked; the caller clears the markers first.
    int CountStrategicMoveHexes(bool mark);

public:
    // Whether the hex is one of those: free, on the map, and offered by the count above.
    bool IsStrategicMoveHex(int column, int row);

protected:

private:
    int category_;
    int type_;
    std::wstring name_;
};

// What land and air units share.
class cJednostka : public cUnit {
public:
    // --- Supply and action points (slots 8-14) ---
    int GetSupplySourceCol() const { return supplySourceColumn_; }
    int GetSupplySourceRow() const { return supplySourceRow_; }
    int GetSupply() const { return supply_; }
    int GetActionPoints() const { return actionPoints_; }
    int GetStartingActionPoints() const { return startingActionPoints_; }
    virtual void SetSupplySourceCol(int value) { supplySourceColumn_ = value; }
    virtual void SetSupplySourceRow(int value) { supplySourceRow_ = value; }
    virtual void SetSupply(int value) { supply_ = value; }
    // Adds without a bound (the points may be negative).
    virtual void AddActionPoints(int points) { actionPoints_ += points; }
    virtual void SetStartingActionPoints(int points) { startingActionPoints_ = points; }
    virtual void SetActionPoints(int points) = 0;
    virtual void RefillActionPoints() = 0;

    // --- Effectiveness and strength (slots 15-22) ---
    // Writes the breakdown of the effectiveness into the text when one is given.
    virtual void EffectivenessHint(std::wstring* text) = 0;
    virtual float CurrentStrength() const = 0;
    virtual int GetStrengthPercent() const = 0;
    virtual void AddStrengthPercent(int amount) = 0;
    virtual float MaxStrength() const = 0;
    virtual bool IsInMoveRange(int column, int row) = 0;
    virtual float EffectiveStrength() const = 0;
    virtual bool PickRetreatHex() = 0;

    // --- Drawing (slots 23-24) ---
    virtual void Draw(float x, float y, float depth, int frame) = 0;
    virtual void DrawExtra(const sIntRect& rect) = 0;

    // --- Upgrades and the unit panel's hints (slots 25-39): each writes its text when one is given and
    // answers whether the action is available ---
    virtual bool UpgradeHint(std::wstring* text) = 0;
    virtual float CorpsUpgradeCost() = 0;
    virtual void UpgradeToCorps() = 0;
    virtual bool LevelUpHint(std::wstring* text) = 0;
    virtual float LevelUpCost() = 0;
    virtual void LevelUp() = 0;
    // The level-up hint's last check, land and air alike: the price against the owner's points, both as every
    // screen shows them.
    bool LevelUpPriceHint(std::wstring* text);
    virtual bool StrengthHint(std::wstring* text) = 0;
    virtual bool StrategicMoveHint(std::wstring* text) = 0;
    virtual bool AirborneAssaultHint(std::wstring* text) = 0;
    virtual bool SeaTransportHint(std::wstring* text) = 0;
    virtual bool AmphibiousTransportHint(std::wstring* text) = 0;
    virtual bool AirFightHint(std::wstring* text) = 0;
    virtual bool BombardmentHint(std::wstring* text) = 0;
    virtual bool NuclearHint(std::wstring* text) = 0;
    virtual bool ReconHint(std::wstring* text) = 0;

    // Moves the unit from the map to the land-and-air pool; returns -1.
    virtual int MoveToReservePool() = 0;

    // --- Data ---
    int level = 1;                          // experience 1-5
    int effectiveness = 100;                // per cent, at least 1
    bool attacked = false;                  // attacked in this impulse
    bool wasAttacked = false;               // was attacked in this impulse
    std::vector<sReachableHex> reachableHexes;  // the move range computed last
    std::vector<sReachableHex> plannedHexes;    // the computer opponent's list of the same records
    float shoreBombardmentEffect = 0.0f;    // effectiveness lost to shore bombardment, a fraction
    bool newEnemySpotted = false;

protected:
    cJednostka(int category, int type) : cUnit(category, type) {}
    cJednostka(const cJednostka&) = default;
    cJednostka& operator=(const cJednostka&) = default;

    int supplySourceColumn_ = -1;  // the city that supplies the unit; -1, -1 for none
    int supplySourceRow_ = -1;
    int actionPoints_ = 0;
    int startingActionPoints_ = 0;
    int supply_ = 0;               // index of the supply step tables
};

// A land unit.
class cJednostkaLadowa : public cJednostka {
public:
    // Takes the next land ID; 1 turn without supply, the airborne pause of the global constants as turns
    // since the last drop (0 while no game exists).
    cJednostkaLadowa();
    cJednostkaLadowa(const cJednostkaLadowa&) = default;
    cJednostkaLadowa& operator=(const cJednostkaLadowa&) = default;

    void RecomputeEffectiveness() override;
    int MarkStrategicMoveTargets(bool mark) override;
    int ComputeMoveRange(bool quiet) override;
    void Attack(sCombatResult* result, cUnit* attacker, sHex* hex) override;
    // Takes the unit off its hex, its ship or the pool and deletes it. Aboard a ship that is no transport
    // the program ends.
    void Kill() override;

    void SetActionPoints(int points) override { actionPoints_ = points; }
    void RefillActionPoints() override;
    void EffectivenessHint(std::wstring* text) override;
    float CurrentStrength() const override;
    int GetStrengthPercent() const override { return strength_; }
    void AddStrengthPercent(int amount) override { strength_ += amount; }
    float MaxStrength() const override;
    bool IsInMoveRange(int column, int row) override;
    float EffectiveStrength() const override;
    bool PickRetreatHex() override;
    void Draw(float x, float y, float depth, int frame) override;
    void DrawExtra(const sIntRect& rect) override;
    bool UpgradeHint(std::wstring* text) override;
    float CorpsUpgradeCost() override;
    void UpgradeToCorps() override;
    bool LevelUpHint(std::wstring* text) override;
    float LevelUpCost() override;
    void LevelUp() override;
    bool StrengthHint(std::wstring* text) override;
    bool StrategicMoveHint(std::wstring* text) override;
    bool AirborneAssaultHint(std::wstring* text) override;
    bool SeaTransportHint(std::wstring* text) override;
    bool AmphibiousTransportHint(std::wstring* text) override;
    bool AirFightHint(std::wstring* text) override;
    bool BombardmentHint(std::wstring* text) override;
    bool NuclearHint(std::wstring* text) override;
    bool ReconHint(std::wstring* text) override;
    int MoveToReservePool() override;
    virtual void SetStrengthPercent(int percent) { strength_ = percent; }
    // Lowers the stored per cent past the virtual rules (the artificial harbour's combat losses).
    void LowerStrengthPercentDirectly(int amount) { strength_ -= amount; }

    // The owner's strength factor of this type at this level (a real).
    float StrengthFactor() const;
    // The fleet's battleships and cruisers shell this unit (all of them, or those whose mark is set, that
    // have not fired this impulse): its effectiveness drops until the end of the impulse. Two reports.
    void ShoreBombardmentReceived(cFleet& fleet, sCombatResult& result, bool allShips);

    // --- Data ---
    cJednostkaMorska* transporter = nullptr;  // the ship carrying the unit (not owned); null when not aboard
    int freezeTime = 0;              // while above 0 the unit gets no action points
    int eventsEffect = 0;            // per cent added to effectiveness by scripted events
    int computerOrder = 0;           // 0 none
    int computerTargetColumn = -1;
    int computerTargetRow = -1;
    int computerUltimateTargetColumn = -1;
    int computerUltimateTargetRow = -1;
    int turnsSinceParadrop = 0;
    bool moved = false;              // moved in this impulse
    int trenchBonus = 0;
    bool singleStep = false;         // the one-hex move of a unit without starting action points is made
    int lastColumn = -1;             // the hex at the last end of impulse
    int lastRow = -1;
    int transporterId = -1;          // the ship's ID, as the file names it; -1 none

    // Aboard `ship`, or ashore with null. The ID goes with the pointer: a landed unit that kept its ship's ID
    // would be saved aboard a ship that is gone.
    void SetTransporter(cJednostkaMorska* ship);

protected:
    explicit cJednostkaLadowa(int type);

    int strength_ = 100;             // per cent of full strength, 1-100
};

// The artificial harbour (type 60): supply, strength and action points come from its owner's constants
// whatever is stored into it.
class cMulberry : public cJednostkaLadowa {
public:
    cMulberry();
    cMulberry(const cMulberry&) = default;
    cMulberry& operator=(const cMulberry&) = default;

    void SetSupplySourceCol(int) override { supplySourceColumn_ = -1; }
    void SetSupplySourceRow(int) override { supplySourceRow_ = -1; }
    // The owner's maximum supply (slot 381).
    void SetSupply(int) override;
    void AddActionPoints(int) override { actionPoints_ = 0; }
    void SetStartingActionPoints(int) override { startingActionPoints_ = 0; }
    void SetActionPoints(int) override { actionPoints_ = 0; }
    void RefillActionPoints() override { actionPoints_ = 0; }
    // The owner's harbour maximum (slot 1130, truncated).
    void AddStrengthPercent(int) override;
    void SetStrengthPercent(int) override;

    int remainingMonths = 0;

private:
    int HarbourMaximum() const;
};

// An air unit.
class cJednostkaLotnicza : public cJednostka {
public:
    // Takes the next air ID; no turn without supply.
    cJednostkaLotnicza();
    cJednostkaLotnicza(const cJednostkaLotnicza&) = default;
    cJednostkaLotnicza& operator=(const cJednostkaLotnicza&) = default;

    bool Intercept(cUnit* interceptor, sCombatResult* result) override;
    // Air units always fight at 100 %.
    void RecomputeEffectiveness() override { effectiveness = 100; }
    int MarkStrategicMoveTargets(bool mark) override;
    int ComputeMoveRange(bool quiet) override;
    void Attack(sCombatResult* result, cUnit* attacker, sHex* hex) override;
    // Takes the unit off its hex or out of the pool and deletes it.
    void Kill() override;

    void SetActionPoints(int points) override { actionPoints_ = points; }
    void RefillActionPoints() override;
    void EffectivenessHint(std::wstring* text) override;
    float CurrentStrength() const override { return static_cast<float>(strength_); }
    int GetStrengthPercent() const override { return strength_; }
    void AddStrengthPercent(int amount) override { strength_ += amount; }
    float MaxStrength() const override;
    bool IsInMoveRange(int, int) override { return false; }
    float EffectiveStrength() const override { return static_cast<float>(strength_); }
    bool PickRetreatHex() override { return false; }
    void Draw(float x, float y, float depth, int frame) override;
    void DrawExtra(const sIntRect& rect) override;
    bool UpgradeHint(std::wstring* text) override;
    float CorpsUpgradeCost() override;
    void UpgradeToCorps() override;
    bool LevelUpHint(std::wstring* text) override;
    float LevelUpCost() override;
    void LevelUp() override;
    bool StrengthHint(std::wstring* text) override;
    bool StrategicMoveHint(std::wstring* text) override;
    bool AirborneAssaultHint(std::wstring* text) override;
    bool SeaTransportHint(std::wstring* text) override;
    bool AmphibiousTransportHint(std::wstring* text) override;
    bool AirFightHint(std::wstring* text) override;
    bool BombardmentHint(std::wstring* text) override;
    bool NuclearHint(std::wstring* text) override;
    bool ReconHint(std::wstring* text) override;
    int MoveToReservePool() override;

    // Strength points, absolute (not a per cent).
    int GetStrength() const { return strength_; }
    void SetStrength(int value) { strength_ = value; }

    // --- The air orders (air_units.cpp). Marking with `mark` false only counts ---
    // Dims the whole map when marking, then marks (bit 128, undimmed) every empty friendly land hex within
    // the rebase range of the current country; nothing when the points are not full or supply is short.
    int MarkRebaseHexes(bool mark);
    // The player's rebase: the unit stands on the hex with 0 action points; nothing is paid. A hex another
    // unit holds or the unit may not stand on changes nothing and is logged.
    void RebaseTo(int column, int row);
    // Enemy land hexes in air range (bit 256) and the sea zones with a hex in air range (the whole zone,
    // bit 0x4000), each zone counted once; 0 once reconnoitred.
    int MarkReconTargets(bool mark);
    // Seen enemy air units in air range (bit 8192); 0 without action points.
    int MarkAirFightTargets(bool mark);
    // The enemy air unit of the type in air range that fights worst (supply modifier + strength + level),
    // the first on a tie; null for none.
    cJednostkaLotnicza* FindAirFightTarget(int type) const;
    // A target of this bomber's strike: an enemy land unit (with `playerSight` only a seen one, spotted 3-6)
    // or an enemy city within air range; or a sea hex within the naval strike range whose zone holds enemy
    // ships (the ones its country sees, with `playerSight`). Nothing for a unit off the map.
    bool IsBombardmentTarget(const sHex& hex, bool playerSight) const;
    // The player's targets by kind: enemy units, cities and ports on land, sea zones with enemy ships. A city
    // a strategic bomber may bomb counts as a city, and as a port too when it has one.
    struct sBombardmentTargets {
        int units = 0, cities = 0, ports = 0, seaZones = 0;
    };
    // Marks the player's targets (bit 1024 on land, the whole zone with bit 0x10000 at sea); 0 without points.
    // The kinds are counted into `kinds` when given.
    int MarkBombardmentTargets(bool mark, sBombardmentTargets* kinds = nullptr);
    // Enemy land within air range (bit 4096); 0 without points.
    bool IsNuclearTarget(const sHex& hex) const;
    int MarkNuclearTargets(bool mark);
    // Whether a sea hex of the node lies within the naval strike range.
    bool CoversSeaNode(int seaNode) const;
    // Whether a sea hex of the node lies within the air range: the node may be reconnoitred.
    bool ReachesSeaZone(int seaNode) const;
    // This unit, flying a mission, meets the interceptor (a fighter or a carrier); true when the mission is
    // stopped. A fighter interceptor shot down is killed here; this unit, shot down, is flagged and left to
    // the caller.
    bool Intercept(cUnit& interceptor, sCombatResult& result, cCombatDraws& draws);
    // This unit defends against the attacker (an air unit or a carrier). The defender shot down is killed
    // here; the attacker shot down is flagged and left to the caller.
    void AirFight(sCombatResult& result, cUnit& attacker, cCombatDraws& draws);
    // Spends a point and the impulse's reconnaissance; an interceptor may stop it, else every unit within
    // the owner's aircraft level of the hex is spotted (at least 3) and discovered.
    void AirReconOfHex(int column, int row, sCombatResult& result, cCombatDraws& draws);
    // Over a sea node (nothing for an ID of 0 or less): spends a point and the impulse's reconnaissance; an
    // interceptor (a carrier in the node or a fighter covering it) may stop it, else the owner counts the
    // node's ships again with the ports' foreign fleets shown, keeping the ships already seen. A node the
    // graph does not hold ends the program.
    void AirReconOfSeaZone(int seaNode, sCombatResult& result, cCombatDraws& draws);

    bool airReconDone = false;

protected:
    int strength_ = 0;
};

// A ship. It takes no ID when constructed: whoever creates one increments the naval counter and assigns it.
class cJednostkaMorska : public cUnit {
public:
    cJednostkaMorska() : cUnit(kCategoryNaval, kAircraftCarrier) {}
    cJednostkaMorska(const cJednostkaMorska&) = default;
    cJednostkaMorska& operator=(const cJednostkaMorska&) = default;

    // Ships receive no support: the support commander becomes -1.
    void PickSupportUnit() override { supportCommander = -1; }
    bool Intercept(cUnit* interceptor, sCombatResult* result) override;
    int MarkStrategicMoveTargets(bool mark) override;
    // Ships move with their fleet.
    int ComputeMoveRange(bool) override { return 0; }
    void Attack(sCombatResult* result, cUnit* attacker, sHex* hex) override;

    // --- Ship values of sea battles and raids (naval_unit.cpp) ---
    // The owner's submarine level for a submarine, its warship level for every other type (at least 1).
    int NavalTechnology() const;
    float NavalStrength() const;
    // The raid roll against convoys: between the type's lower and upper bound.
    int RollRaidValue() const;
    // Impulses since the ship was last in port.
    int TurnsSincePort() const;
    // The ship comes onto the map now (from the yard, the reserve or a port the troops board in): its time at
    // sea starts with this impulse.
    void StartTimeAtSea();
    // Nodes beyond the distance from a friendly port the fleet's formation allows; 0 without a fleet.
    int PortDistanceExcess() const;
    // In a fleet and longer at sea than its formation allows.
    bool LongAtSea() const;
    int NavalHitChance() const;
    bool NavalTechnologyRoll() const;
    int NavalSearchValue() const;
    // HP + x, truncated, then kept within 0 and the maximum.
    void ChangeValueClamped(float x);
    // The least HP an interception leaves (the owner's per cent of the maximum).
    void KeepMinimumHp();
    void ResetBattleFlags();
    // A carrier's or raiding submarine's attack on an enemy ship in its node before a sea battle; the text
    // of what happened goes to `text`. True when an attack was made; a destroyed target is the caller's.
    bool SurpriseAttack(std::wstring& text);

    // --- Transports (naval_unit.cpp) ---
    // Puts the carried land unit on the hex, supplied from the city on the source hex (none there: it keeps
    // its supply and gets no source). A ship that is neither a cargo nor an amphibious ship is refused with
    // two log lines and nothing changes. Returns 1 when the unit went ashore, else 0. The emptied ship
    // stays: the caller removes it.
    int UnloadSeaTransport(int column, int row, int sourceColumn, int sourceRow);
    // The computer's landing at the fleet's node: its main hex, else its first neighbour, that is land,
    // held by a friend of the current country and empty; with `countOnly` only whether there is one.
    bool AiUnloadTransport(bool countOnly);

    // --- Reconnaissance (naval_unit.cpp) ---
    // The ship's aircraft look over the hexes within the owner's aircraft level of the hex: every unit not
    // seen becomes known to the owner (spotted level 3). One reconnaissance an impulse.
    void NavalReconOfHex(int column, int row);
    // The ship looks into a sea node: its ships are counted again with ports showing every fleet.
    void NavalReconOfSeaZone(int nodeId);
    // Landing targets from the fleet's node, marked with bit 64 when `mark` is set; returns how many.
    int MarkInvasionHexes(bool mark);

    // --- Entering the map (naval_unit.cpp) ---
    // Events: the ship leaves the naval reserve for the last fleet of its owner in the node, or a new fleet
    // there (counted as moved), and starts its time at sea. A node that does not exist is logged and the ship
    // stays in the reserve.
    void PlaceShipAtSeaNode(int nodeId);
    // Deployment: as above, but only a fleet that has not moved joins it, a new fleet starts unmoved, and
    // the owner's view of every sea node is recomputed. Players and the computer ask CheckFormFleet first.
    void FormFleet(int nodeId);
    enum class eFormFleetRefusal { kNone, kNotInReserve, kNotAvailable, kNoSuchNode, kNotAPortTarget };
    // Why the ship may not be deployed to the node now, or kNone: it must wait in the reserve, be ready,
    // and the node must be one of the ports its strategic move may reach. Changes nothing.
    eFormFleetRefusal CheckFormFleet(int nodeId) const;
    static const char* FormFleetRefusalText(eFormFleetRefusal refusal);

    // --- Drawing (unit_draw.cpp) ---
    // The counter at a hex's screen position: the tinted card, the type, the overlay, the HP bar, the flag,
    // the commander marker and the names; in a sea battle's view also its fire markers (side 0 or 1).
    void DrawShipCounter(float x, float y, float depth, bool battleView, int side);
    // The counter scaled into a panel's rectangle, without HP bar and names.
    void DrawShipCounterInRect(const sIntRect& rect);

    int fleetIdReference = -1;          // the fleet ID read from the file; -1 none
    cFleet* fleet = nullptr;            // not owned
    int hitPoints = 0;
    int maxHitPoints = 0;
    cJednostkaLadowa* carriedUnit = nullptr;  // aboard a cargo or amphibious ship (not owned)
    bool mark = false;                  // picked for a fleet split or a shore bombardment
    std::array<uint8_t, 3> seaBattleFlags{};
    bool shoreBombardmentDone = false;
    bool airstrikeDone = false;
    bool reconDone = false;
    bool canBeRepaired = false;
    int assignedSeaZone = -1;
    int lastTurnInPort = 0;
};

// The value truncated toward zero, saturating at the int range; 0 for not-a-number. Rule values come from
// data files, so no real is converted to an int without it.
int TruncToInt(double value);
