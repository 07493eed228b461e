// What the units need of a game: the unit lists the game embeds, and the interface the game implements.
//
// The game object implements cUnitWorld (tests implement it with a small world built in code) and installs
// it with SetUnitWorld while a game exists. It embeds one sUnitLists, which owns every unit and commander.
// It answers the unit queries of cMapServices by deriving its map services from cUnitMapServices.
// The unit operations that change a hex or a list run under the game lock, held by their caller (Kill takes
// it itself as well).
#pragma once

#include <string_view>
#include <vector>

#include "map/map_services.h"

class cCitiesDiagram;
class cCountry;
class cStrategicMovement;
class cFleet;
class cCountryList;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cMap;
class cRelationsMatrix;
class cScenarioConstants;
class cSeaGraph;
class cUnit;
class cWorldTopography;
struct sCommander;
struct sReport;

// The next free IDs (`sNextIds`). Whoever creates a convoy, fleet or unit first increments the counter of
// its kind and takes the new value as the ID; land and air units do it in their constructors.
struct sNextIds {
    int convoy = 0;
    int fleet = 0;
    int naval = 0;
    int land = 0;
    int air = 0;
};

// Where every unit of a game is. A land unit is in exactly one of: landUnits (standing on a hex that holds
// it), one aboard list (its transporter set, column and row -1) or landAirPool (in reserve, column and row
// -1). An air unit is in airUnits (on a hex) or in landAirPool. Ships are in navalUnits or navalPool.
//
// The record owns the units and commanders in it: destroying it, or DeleteAll, deletes them. The unit
// operations that kill or move a unit change these vectors, so a loop that may kill or move units walks a
// copy of the vector (or by index with care), never a range-for over the vector itself.
struct sUnitLists {
    sNextIds nextIds;
    std::vector<cJednostkaLadowa*> landUnits;               // on the map
    std::vector<cJednostkaLadowa*> landUnitsOnTransports;   // aboard cargo ships (type 44)
    std::vector<cJednostkaLadowa*> landUnitsOnAmphibious;   // aboard amphibious ships (type 45)
    std::vector<cJednostkaLotnicza*> airUnits;              // on the map
    std::vector<cJednostkaMorska*> navalUnits;              // in fleets
    std::vector<cJednostka*> landAirPool;                   // in reserve, or bought and not yet deployed
    std::vector<cJednostkaMorska*> navalPool;
    std::vector<sCommander*> commanders;

    sUnitLists() = default;
    sUnitLists(const sUnitLists&) = delete;
    sUnitLists& operator=(const sUnitLists&) = delete;
    ~sUnitLists() { DeleteAll(); }

    // Deletes every unit and commander and empties the vectors; the counters stay.
    void DeleteAll();
    // The commander with this ID; null when there is none (`cGame::FindCommander`).
    sCommander* FindCommander(int id) const;
};

// The game as the unit rules see it. Every reference it returns stays valid while the game exists.
class cUnitWorld {
public:
    virtual ~cUnitWorld() = default;

    virtual sUnitLists& Units() = 0;
    virtual cMap& Map() = 0;
    virtual cCountryList& Countries() = 0;
    virtual const cRelationsMatrix& Relations() = 0;
    // The same matrix for the rules that record losses (combat). Every world owns its matrix, so the
    // default hands out the one Relations() shows.
    virtual cRelationsMatrix& LossesMatrix() { return const_cast<cRelationsMatrix&>(Relations()); }
    // The game's own block of rule constants (the global one, not a country's copy).
    virtual const cScenarioConstants& GlobalConstants() = 0;
    // The player controller's nearest-city grid.
    virtual const cWorldTopography& NearestCities() = 0;
    // The ID of the country whose turn it is (the player controller's current country); 0 for none.
    virtual int CurrentCountryId() = 0;
    // The ID of the country from whose side the map is shown (the player controller's viewing country);
    // the current country unless the game says otherwise.
    virtual int ViewingCountryId() { return CurrentCountryId(); }
    // "Gameplay/FogOfWar": 0 no fog of war, a positive value the spotting range in hexes.
    virtual int FogOfWar() = 0;
    // Map/SmallUnitsSize and Map/LargeUnitsSize: the indices of the two counter sizes.
    virtual int SmallUnitSize() = 0;
    virtual int LargeUnitSize() = 0;
    // A warning message box for a data problem; the program shows it on the main thread, tests record it.
    virtual void ShowWarningBox(std::wstring_view caption, std::wstring_view text) = 0;
    // The game's report log: the report is stamped with the game's date and turn and appended. A world
    // without a log (tools, tests that do not look) drops it.
    virtual void AddReport(sReport report);
    // The player's move undo is forgotten: after a combat an undo would restore a world that is gone.
    virtual void ClearMoveUndo() {}
    // The game's fleets (owned by the game); null where the world keeps none.
    virtual std::vector<cFleet*>* FleetList() { return nullptr; }
    // The game's sea graph; null where the world keeps none.
    virtual cSeaGraph* NavalGraph() { return nullptr; }
    // The game's impulse counter (the turn of Info.ini), which ships note when they lie in port.
    virtual int ImpulseCounter() { return 0; }
    // The unit is leaving the game: whatever keeps a pointer to it (the player's selection, move, undo and
    // assault plan) forgets it.
    virtual void UnitRemoved(const cUnit&) {}
    // The fleet is leaving the game (cFleet::Destroy, before it leaves the fleet list): whatever shows it forgets it.
    virtual void FleetRemoved(const cFleet&) {}
    // The city graph and the strategic movement groups; null where the world keeps none.
    virtual cCitiesDiagram* CityGraph() { return nullptr; }
    virtual const cStrategicMovement* StrategicGroups() { return nullptr; }
    // The computer's walk of a land unit to a hex of its move range (worker thread): the path is built, the
    // unit leaves its hex, the main thread animates the move (state 10) and this returns when it has ended,
    // after the AIMoveAfter delay. With `showUnit` and the show-actions flag, the camera centres on the unit.
    // False when no path could be built.
    virtual bool WalkLandUnit(cJednostkaLadowa&, int /*column*/, int /*row*/, bool /*showUnit*/) { return false; }
};

// Installs the game's world (null when the game ends); returns the previous one. Inside a cOwnServicesScope
// (kit/own_services.h) these calls are the thread's own.
cUnitWorld* SetUnitWorld(cUnitWorld* world);
// The installed world, or null while no game exists.
cUnitWorld* UnitWorld();
// The installed world; a fatal error when no game exists.
cUnitWorld& RequireUnitWorld();

// The unit queries of the map services, answered from the units themselves.
class cUnitMapServices : public cMapServices {
public:
    int UnitOwner(const cUnit& unit) const final;
    int UnitSpottedLevel(const cUnit& unit) const final;
    // A land or air unit's effective strength; 0 for a ship.
    float UnitEffectiveStrength(const cUnit& unit) const final;
};
