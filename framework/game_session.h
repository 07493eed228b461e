// What the frame loop, the message routing and the shutdown need of a running game.
#pragma once

class CDXUTControl;

// The game-state word: what the game is doing now. 6, 11, 13 and 14 are never set.
enum eGameState : int {
    kGameLoading = 0,
    kGameLoaded = 1,
    kGamePaused = 2,
    kGameEndOfImpulse = 3,
    kGameSeaBattles = 4,
    kGameSeaBattleScreen = 5,
    kGamePlayerTurn = 7,
    kGamePlayerUnitMoving = 8,
    kGameComputerTurn = 9,
    kGameComputerUnitMoving = 10,
    kGameCameraScrolling = 12,
    kGameEnding = 15,
};

// The game object as the framework sees it; the game itself derives from it.
class cGameSession {
public:
    virtual ~cGameSession() = default;
    virtual eGameState GetState() const = 0;
    // Draws the map and the panels.
    virtual void Render(float elapsed) = 0;
    // A control event of the information bar or the minimap.
    virtual void OnPanelCommand(unsigned event, int controlId, CDXUTControl* control) = 0;
    // Stops the worker, releases the game's resources and saves the preferences.
    virtual void EndGame() = 0;
    // The countries' own textures (flag and unit sheet) follow the device like the framework's slots.
    virtual void OnDeviceCreated() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceDestroyed() {}
};

// The one game, or null while none exists.
extern cGameSession* gGame;
