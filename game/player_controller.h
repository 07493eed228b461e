// The player controller: the current and viewing countries, the turn order's next human, the selection
// and the camera seam, and the world topography with its nearest-city grid.
#pragma once

#include <memory>

#include "game/unit_move.h"
#include <memory>

#include "map/topography.h"
#include "units/supply_calculator.h"
#include "units/assault_plan.h"

class cCameraControl;
class cGame;
class cHoverable;
class cOrderSeam;
class cCountry;
class cCountryList;
class cUnit;
struct sHex;

// What the next click on a marked hex does (`eCommandMode`).
enum eCommandMode : int {
    kModeNone = 0,               // a click selects
    kModeDeployLand = 1,         // the units manager's chosen unit: land, air, naval
    kModeDeployAir = 2,
    kModeDeployNaval = 3,
    kModeMove = 4,               // move a land unit
    kModeStrategicMove = 5,
    kModeAirborneAssault = 6,
    kModeAssaultPlan = 7,        // an assault plan is being built
    kModeAirBombardment = 8,
    kModeAirFight = 9,
    kModeNuclear = 10,
    kModeRecon = 11,
    kModeRebase = 12,            // rebase an air unit
    kModeMoveFleets = 13,
    kModeConvoyDeparture = 14,
    kModeConvoyDestination = 15,
    kModeUnloadOrInvade = 16,
    kModeShoreBombardment = 17,
};

// The supply calculator comes with its part of the game.
class cPlayerController {
public:
    // --- The assault plan (player_assault.cpp) ---
    // Stores a copy of the plan in place of the old one; ClearAssaultPlan drops it.
    void SetAssaultPlan(const cAssaultPlan& plan);
    void ClearAssaultPlan();
    // Drops a plan of two or more attackers whose defender has been attacked in this impulse, or one of whose
    // attackers has attacked; keeps any other.
    void ValidateAssaultPlan();
    // The planned assault of the current player; null while none is planned.
    std::unique_ptr<cAssaultPlan> assaultPlan;

    // --- Paths and undo (player_orders.cpp) ---
    // The path half of the move order (StartMove, game/move_order.h): records the undo state and builds the
    // path of the unit to the hex from its move range. A refusal of PlanMovePath builds nothing (logged):
    // false.
    bool BuildPath(cUnit& unit, int column, int row);
    // Why the recorded move of that unit cannot be undone now; kNone when it can. The move is taken back only
    // while nothing else has changed what it touched and it showed the player nothing new.
    enum class eUndoRefusal {
        kNone,
        kNothingToUndo,    // no move is recorded (and no later order ended this unit's)
        kOtherUnit,        // another unit moved last
        kStillMoving,      // the unit is still walking its path
        kEnemyRevealed,    // the move brought an enemy unit into sight
        kPortChanged,      // the move drove a fleet out of a port, or a fleet has entered a port it took
        kGroundChanged,    // a unit on its start hex, a hex it took changed hands again or holds a unit, or
                           // the unit itself moved on or left the map
        kAfterDeployment,  // a deployment since ended the record
        kAfterRailMove,    // a rail move since ended it
        kAfterCombat,      // a fight or a strike since ended it
        kUnitToPool,       // the move sent a unit to its reserve, which an undo cannot bring back
    };
    eUndoRefusal UndoRefusal(const cUnit* unit) const;
    // The string-base key of the undo's hint for that answer.
    static const char* UndoHintKey(eUndoRefusal refusal);
    // Undoes the recorded move of that unit; false (logged) when UndoRefusal refuses it.
    bool UndoLastMove(cUnit* unit);
    // Forgets the undo record and refreshes the unit panel; with an order, the unit's panel then names it as
    // what ended the undo.
    void ClearMoveUndo(eUndoEnd order = eUndoEnd::kNone);
    // The selection and the hovered hex.
    void SelectHex(int column, int row);
    void HoverHex(sHex* hex);
    // Whether the hint's source is one of the game's sea nodes.
    bool IsSeaNodeHint(const cHoverable* source) const;
    // A unit is about to be deleted: nothing of the controller may keep pointing at it.
    void ForgetUnit(const cUnit* unit);

    // The country whose turn it is; null for none.
    cCountry* GetCurrentCountry() const { return currentCountry_; }
    // Makes the country current. The player sees its moves unless it belongs to an alliance and the
    // preference "Gameplay/ShowAlliesActions" is off. (cGame::SetCurrentCountry also refreshes the panel.)
    void SetCurrentCountry(cCountry* country, const cCountryList& countries);
    // The next human country to move in this impulse; when every human has moved, the human after the
    // current country in the turn order (or the first before it); null when the current is the only one.
    cCountry* NextCountry(const cCountryList& countries) const;

    // The country from whose side the map and the fog of war are shown; not owned, null while unset.
    cCountry* viewingCountry = nullptr;
    bool showActions = true;
    // The selection; not owned.
    sHex* selectedHex = nullptr;
    cUnit* selectedUnit = nullptr;
    // The map camera; not owned, null while the game has none (tools without a screen).
    cCameraControl* camera = nullptr;
    // The world topography and the nearest-city grid, made once per load.
    cWorldTopography topography;
    // The game that embeds the controller; set with the game.
    cGame* game = nullptr;
    sUnitMove unitMove;
    cMoveUndo moveUndo;
    sHex* hoveredHex = nullptr;
    int mode = kModeNone;  // eCommandMode
    // The unit of a reserve pool the units manager is deploying (modes 1-3): its category and ID, found again
    // in the pools at the click; -1 and 0 for none.
    int deployCategory = -1;
    int deployUnitId = 0;
    // The supply pass's scratch and lists, created at load.
    std::unique_ptr<cSupplyCalculator> supplyCalculator;

    // The game's teardown: the supply calculator, the nearest-city grid and the world topography go.
    void ReleaseTopography();
    // The orders the map hands on (air, naval, fleets, convoys, landings, the assault plan); not owned, null
    // for none (every such order then does nothing).
    cOrderSeam* orders = nullptr;
    cOrderSeam& Orders();

private:
    cCountry* currentCountry_ = nullptr;
};
