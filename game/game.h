// The game object: everything a running game consists of, its load from a folder, its start and teardown.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/game_session.h"
#include "game/ai_thread.h"
#include "files/auto_events.h"
#include "files/game_folders.h"
#include "game/game_host.h"
#include "game/order_seam.h"
#include "game/pbem_hand_over.h"
#include "game/player_controller.h"
#include "game/report_log.h"
#include "game/save_game.h"
#include "game/sea_battle.h"
#include "map/camera.h"
#include "map/city_graph.h"
#include "map/hex_control.h"
#include "map/map_draw.h"
#include "map/sea_graph.h"
#include "units/combat_result.h"
#include "units/unit_world.h"

class cCity;
class cComputerPlayer;
class cConvoyTable;
class cFleet;
class cMap;
class cScriptedEvents;
class cStrategicMovement;
struct sSaveSetSources;

// The start modes of a load: a new game from a scenario folder, or a saved (or play-by-e-mail) game.
// Mode 3 (the play-by-e-mail list's start button) loads as mode 2.
enum eStartMode : int {
    kStartNewGame = 0,
    kStartSavedGame = 2,
    kStartPbemButton = 3,
};

// What the scenario list hands to the loading screen.
struct sLoadRequest {
    std::wstring folderPattern;  // e.g. data\save\<name>\%s
    int mode = kStartNewGame;    // eStartMode
};

// The one game. It is the unit world and the map services of the rules while it exists, and reaches the
// user interface only through its host. The containers are public: the rules and the readers of the game
// folder fill and read them directly, as they do the countries' records.
class cGame : public cGameSession,
              public cUnitWorld,
              public cUnitMapServices,
              public cCameraServices,
              public cPortServices,
              public cRelationsListener,
              public cMapDrawServices {
public:
    static constexpr int kEventFlagCount = 40000;
    static constexpr size_t kScenarioNameBytes = 100;  // the scenario name as the event files get it

    // An empty game (the members of a load's first step), installed as gGame, the unit world and the map
    // services; tests build a game in code from here. Inside a cOwnServicesScope (kit/own_services.h) the game
    // is private: the thread's own current game, unit world, map and camera services, never gGame, and nothing
    // of the screen is set up for it.
    explicit cGame(std::unique_ptr<cGameHost> host);
    // Reads the folder (a scenario's, or a saved game's with its own files too) and checks it: every reader of
    // the load and the whole-game check, in the load's order, the loading bar going from 5 to 55; nothing that
    // only play or the screen needs. The load goes on with SetUpForPlay; a save's read-back is this alone.
    cGame(std::unique_ptr<cGameHost> host, std::wstring_view folderPattern, int mode);
    ~cGame() override;
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // --- Lifecycle ---
    // What the load does after the folder is read, for play and the screen: the zoom, the panels, skins and
    // minimap, the current country, supply, topography, the city hops, the scenario's events, and a new game's
    // first end of impulse or a saved game's commanders' bonuses (the bar from 60 to 95).
    void SetUpForPlay();
    // The player starts from the scenario settings: the game's input takes over, the first turn is handed out.
    void StartGame();
    // The teardown, each step after its log line; runs once, whatever calls it again.
    void EndGame() override;
    void SetState(eGameState state);
    eGameState GetState() const override { return state_; }
    // State 2 and the menu's input (the pause menu, the save dialog); remembers whether the player's unit
    // was walking.
    void EnterMenuState();
    // The game's input again, then state 7, or 8 when the pause came in the middle of the player's walk
    // (the walk goes on to its hex).
    void ResumePlay();
    void Render(float elapsed) override;
    void OnPanelCommand(unsigned event, int controlId, CDXUTControl* control) override;
    cGameHost& Host() { return *host_; }
    cMap* GetMap() { return map.get(); }

    // --- Load-time steps ---
    // Logs every land hex whose controller, owner or original owner names no country; one message box
    // when any was logged. Loading goes on (ValidateHexReferences ends it later on the same hexes).
    void ValidateHexOwners();
    // Every ship joins the fleet its fleet ID names; a ship without one, or of another country than its fleet,
    // ends the load (code 1).
    void CheckFleetIntegrity();
    // Every land unit that names a ship rides a cargo or amphibious ship on the map, one unit a ship; else the
    // load ends naming its line of land_units.csv.
    void RequireCarriers();
    // Sorts the fleets and ships by ID; each counter becomes the largest ID of its kind + 1 (1 when none).
    void AssignNextFreeIds();
    // A new game: every land unit's turns since its last drop become its owner's least pause between two
    // drops, so that airborne units may drop on the first turn.
    void ReadyAirborneUnits();
    // The playlist of the first human country that has one, else playlist -1.
    void StartMusic();
    // Ends the load when no active country has political strength -1: that country closes each impulse.
    void CheckPlaceholderCountry() const;
    // Every city becomes the city of its hex; a city off the map ends the load.
    void PlaceCities();
    // Ends the load on a city whose hex has no controller (the first victory-point count would end the game).
    void CheckCityControllers() const;
    // Every land (air) unit whose column and row are both other than -1 becomes its hex's unit; every unit off
    // the map or on a hex another holds is logged, then the load ends (code 1) naming the first one's line. A
    // unit at sea without a ship ends the load at once.
    void PlaceLandUnits();
    void PlaceAirUnits();

    // --- Queries and bulk edits ---
    sCommander* FindCommander(int id);
    void LoadTransportedUnits();
    cJednostkaMorska* FindNavalUnitById(int id);
    // The land or air unit of the category standing on the map with the ID, or the ship with it; null for none
    // (an order that may kill its acting unit finds it again so).
    cUnit* FindUnitOnMap(int category, int id);
    cFleet* FindFleetInSeaNode(int nodeId, int countryId);
    bool KillFirstLandUnitOfCountry(int countryId);
    bool KillFirstAirUnitOfCountry(int countryId);
    void RevokeSupplySourcesOfCountry(int countryId);
    int CountAllianceVictoryPoints(int alliance);
    int CountCountryVictoryPoints(int countryId);
    int CountCountryScore(int countryId);
    void ChangeEffectivityInCountry(int originalOwnerId, int unitOwnerId, int amount);
    void ChangeEffectivityInArea(int column1, int row1, int column2, int row2, int ownerId, int amount);
    void MoveReserveUnitsToProduction();
    void MoveReserveShipsToProduction();
    void DeleteProductionUnitsOfCountry(int countryId);
    void DeleteNavalProductionOfCountry(int countryId);
    cFleet* PickShoreBombardmentFleet(int countryId, int nodeId);
    void ReturnCommandersToHq(int countryId);
    cCountry* FindAllianceLeader(int alliance);
    bool HasActiveHumanCountry() const;

    // --- The events' choices and the ships that the computer's naval operations gather or lose ---
    // A new game remembers for every event the option of the highest computer chance (the first among
    // equals); an event without options keeps the option of the event before it (0 for the first).
    void InitAutoEventChoices();
    // The ship gatherings of the computer's naval operations (game_queries.cpp). The ships in the node of the
    // country or of an ally of the current country, each taken by its owner's chance (consts row 146); the
    // sum of their strengths, the cargo and amphibious ships among them counted.
    float GatherFriendlyShipsInSeaNode(int countryId, int nodeId, std::vector<cJednostkaMorska*>& result, int& transports);
    // The ships at war with the country in the node or in a node with a passable link to it (for the ship's
    // owner), each taken by its owner's chance (row 147); the sum of their strengths.
    float GatherEnemyShipsNearSeaNode(int countryId, int nodeId, std::vector<cJednostkaMorska*>& result);
    // The first ship of the country (aboard: the first carrying a land unit of the country) dies with its
    // cargo; false when there is none.
    bool KillFirstTransportedUnitOfCountry(int countryId);
    bool KillFirstAmphibiousUnitOfCountry(int countryId);
    bool KillFirstNavalUnitOfCountry(int countryId);
    // --- Turn order, the end of the impulse and the hand-overs ---
    // The end of the impulse (end_of_impulse.cpp); 0 is the reduced form of a new game's set-up, 1 the
    // worker's. Returns 0.
    int EndImpulse(int full);
    // Its checks (end_of_impulse_checks.cpp), in the order the full form runs them.
    void CheckForSurrenders();
    void CheckForSieges();
    void CalculateProduction();
    void CalculateUnitsUpkeepCosts();
    void CalculateResearch();
    void CheckForGameOver();
    void ShowConvoyResults();
    // The new leader for a leader code (4-6): the active member of most political strength, the later in
    // the vector among equals; null when the alliance has no active member left.
    cCountry* DetermineNewAllianceLeader(int allianceCode);
    // The sea battles of the impulse (sea_battle_generator.cpp) and a report for one country (game_reports.cpp).
    void StartSeaBattleGeneration();
    // The records of the sea battles of a play-by-e-mail game, for the other players (no file holds them).
    std::vector<sSeaBattleRecord> seaBattleRecords;
    // What the sea-battle generator did in each impulse (brv counts it).
    std::vector<sSeaBattleCounts> seaBattleCounts;
    void AddReport(int kind, int countryId, std::wstring_view text);
    // The month the artificial harbours last wore out in; -666 until the first end of impulse. A saved
    // game loaded past the first impulse of its month counts that month as seen.
    int harbourMonthSeen = -666;
    // The worker thread of the computer's turns: started after every load (returns 0), stopped and joined
    // by the teardown (1 when it ended only past the grace period).
    int StartAiThread();
    int StopAiThread();
    cAiThread& AiThread() { return *aiThread_; }
    // Asks the worker to check the events (a special country's turn begins with them). The worker takes
    // the request with TakeEventCheckRequest before its pass, so a request made during a pass is kept.
    void RequestEventCheck();
    bool TakeEventCheckRequest() { return eventCheckRequest_.exchange(false); }
    bool EventCheckRequested() const { return eventCheckRequest_.load(); }
    // One checking pass of the scripted events; in a play-by-e-mail game its end asks the main thread to
    // end the turn.
    void CheckEvents();
    // After a pass of an e-mail game, the main thread is asked to end the turn; the worker calls this as the
    // last act of its work, so the request cannot overtake a hand-over still running.
    void PassOnEventsChecked();
    // The end of turn an e-mail game's pass asked for, when it is due in this turn (taken either way).
    bool TakePassTurnEnd();
    // The events fired by the passes of this game.
    int EventFirings() const { return eventFirings_.load(); }
    // The turn order's choosers over the game's countries: the next country of the impulse (null when all
    // have moved), and the next human country.
    cCountry* FindNextCountryToMove();
    cCountry* NextCountry() { return controller.NextCountry(countries); }
    // Makes the country current (the show-actions rule) and refreshes the information panel.
    void SetCurrentCountry(cCountry* country);
    // The worker's steps between two computer turns. FinishCurrentTurn marks the current country finished
    // and makes the next one current, returning it (null: the impulse is over, the current stays).
    cCountry* FinishCurrentTurn();
    // The impulse is over: every country's turn flag cleared, the first country of the new impulse
    // current, state 3, the end of the impulse, then (its surrenders may have deactivated the first
    // country) an inactive current country is passed over, the minimap's date refreshed and state 9.
    void CloseImpulse();
    // Marks an inactive current country finished and takes the next, until an active one (or none) is
    // current.
    void SkipInactiveCurrentCountry();
    // The worker hands the game to the current country once the computer has played: visibility, viewing
    // country, events or view and new-turn notice, selection and panels, and state 7 last, so that nothing
    // after it can undo what the player does at once.
    void HandOverToCurrentCountry();
    // The map is shown from the side of the last human who played here; a special country (an e-mail game's
    // placeholder, whose turn checks the events) has no side of its own and leaves the view as it is.
    void ShowFromSideOf(cCountry* country);
    // The human player ends the turn (main thread): the occupancy check, a new log opened by the autosave,
    // the turn flag, then the play-by-e-mail hand-over (state 3 stays), or the interface for the computer
    // (state 9) or for the next human (state 7 and the new-turn notice). A failed autosave's box opens last,
    // over whatever the turn's change opened, since that change closes every dialog open before it.
    void EndHumanTurn();
    // Why the player may not end the turn now (kNone: he may). A dialog that pauses the game holds the turn:
    // the computer's moves play in the game's frames, which the pause stops. The end-turn button and its
    // question ask this; EndHumanTurn refuses by it too.
    enum class eTurnEndRefusal { kNone, kPaused };
    eTurnEndRefusal TurnEndRefusal() const;
    // Whether the game's frames are stopped: a menu or dialog pauses the game (its input is the menu's), or
    // the program draws no frames (a minimised window). No wait of the worker on an animation outlasts it.
    bool FramesPaused() const;
    // The player controller's camera and selection.
    void CenterOnCapital(bool scroll = true);
    void ClearSelection();
    // The supply calculator over this game, its grid allocated for the map.
    void CreateSupplyCalculator();
    // The supply of the end of the impulse, under the game lock: the convoy records cleared, then the pass,
    // the artificial harbours and the ships.
    void RunSupplyPass();
    // What the strategic-movement queries read of this game.
    sStrategicWorld StrategicWorld();
    // Every city gets per-country supply and convoy tables of the countries' size, all 0.
    void ResetCitySupplyTables();
    // The map drawing at the start: visibility, appearances, minimap.
    void RecalculateVisibility(cCountry* country);
    void RenderMinimap();
    // The map's border and sea-zone bits over the game's sea graph (game_capture.cpp); the map's port seam
    // becomes this game.
    void UpdateSeaZoneBorders();
    // The frame's map (game_map_draw.cpp): the hexes in one depth-sorted batch, their texts, the minimap.
    void DrawMap(float elapsed);
    // The scenario's decorations for the map skin (else its common table) and its minimap picture.
    void LoadMapDecorations();
    void LoadMinimap();
    // The saved game's report log and auto-events list (game_reports.cpp); a file that cannot be opened
    // ends the load.
    void LoadReportLog();
    void LoadAutoEvents();
    // The calendar's day (game_calendar.h) and the turn a report added now is stamped with.
    sReportStamp ReportStamp() const;

    // --- The computer's unit moves (game_computer_move.cpp) ---
    // The program's hand-off, on the worker, of the player controller's started unit move: state 10 under
    // the lock, then, without it, polls every 50 ms until the main thread has played the move (state 9
    // again). A stop during the wait plays the rest of the move at once, so that the unit stands on a hex,
    // and unwinds.
    // The steps the viewing country cannot see are taken at once: the map does not draw an unseen unit, so
    // animating them would only keep the player waiting.
    void HandComputerMoveToMainThread();
    // After a step of the unit move: the viewing country's units spot around the unit, or the enemy unit
    // is spotted by them.
    void SpotAfterMoveStep(cUnit* unit);
    // One step of the unit move under way (states 8 and 10) and what it shows; at the end of the player's
    // walk the unit is selected where it stands. False once the move has ended (the caller sets the state).
    bool StepUnitMove(bool playersWalk);

    // --- The map screen's input and per-frame work (map_input.cpp, game_frame.cpp) ---
    // The map's mouse callback when no dialog takes the event: the hovered hex, the zoom, and in the
    // player's turn a left click's order.
    void ExecutePlayerAction(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
    // The order of a left click on the hex in the player's turn, by the command mode.
    void ClickHex(int column, int row);
    // Whether a left click on the map is being answered now: what it opens over a dialog waiting hidden for
    // its pick belongs to the pick's answer (a combat result, a box), and calls nothing off.
    bool AnsweringMapClick() const { return answeringClick_; }
    // The game's keyboard and mouse callbacks: the visible top dialog first, else the map (the mouse is
    // tracked for the hint either way).
    void OnGameKeyboard(unsigned key, bool down, bool alt);
    void OnGameMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
    // A mouse event a dialog's or panel's control took before the game saw it: a press made there is not
    // the map's, even once the dialog has gone while the button is still held.
    void OnMouseTakenByControl(bool left);
    // The map screen's keys when no visible dialog takes them.
    void OnKeyboard(unsigned key, bool down, bool alt);
    // Tab: the next land unit of the current country with action points left, after the selected one.
    void SelectNextUnitWithActionPoints();
    // --- The assault plan's orders (player_assault.cpp) ---
    // A click while a plan is built: the defender's hex fights it; a hex of the current country's land unit
    // next to the defender adds or removes it; any other hex cancels the plan. True while the plan goes on.
    bool ClickWithAssaultPlan(sHex& hex);
    // A click that starts a plan between the previously selected unit and the clicked hex; true when made.
    bool CreateAssaultPlan(cUnit& previous, sHex& clicked);
    // The combat-result dialog of the last combat, for "Delay/HumanCombatResult" milliseconds; at delay 0,
    // when a dialog's unit was used, the top dialog is resumed instead.
    void ShowCombatResult(bool dialogUnitUsed);
    // The result of the player's last combat, which the dialog shows.
    sCombatResult lastCombatResult;

    // One animation step of the moving unit when its delay has passed (states 8 and 10).
    void AnimateUnitMove(uint32_t nowMs);
    // The player's unit still walking (state 8, or held by the pause menu) takes the rest of its path at
    // once: the end of the turn and a save never find it between two hexes.
    void FinishPlayerWalk();
    // The game's frame move: scrolling, the camera, the animation, the top dialog's countdown and a
    // requested end of turn.
    void FrameMove(double time, float elapsed);

    // --- cUnitWorld ---
    sUnitLists& Units() override { return units; }
    cMap& Map() override { return *map; }
    cCountryList& Countries() override { return countries; }
    const cRelationsMatrix& Relations() override { return relations; }
    const cScenarioConstants& GlobalConstants() override { return constants; }
    const cWorldTopography& NearestCities() override { return controller.topography; }
    int CurrentCountryId() override;
    int FogOfWar() override;
    int SmallUnitSize() override { return info.smallUnitSize; }
    int LargeUnitSize() override { return info.largeUnitSize; }
    void ShowWarningBox(std::wstring_view caption, std::wstring_view text) override;
    // Stamps the report and adds it to the report log under the game lock.
    void AddReport(sReport report) override;
    // The rules end the undo at a fight or a strike.
    void ClearMoveUndo() override { controller.ClearMoveUndo(eUndoEnd::kCombat); }
    std::vector<cFleet*>* FleetList() override { return &fleets; }
    cSeaGraph* NavalGraph() override { return &seaGraph; }
    int ImpulseCounter() override { return info.turn; }
    void UnitRemoved(const cUnit& unit) override;
    void FleetRemoved(const cFleet& fleet) override;
    cCitiesDiagram* CityGraph() override { return &citiesDiagram; }
    const cStrategicMovement* StrategicGroups() override { return strategicMovement.get(); }
    bool WalkLandUnit(cJednostkaLadowa& unit, int column, int row, bool showUnit) override;

    // --- cMapServices (the unit queries come from cUnitMapServices) ---
    cCountry* CountryById(int countryId) const override;
    bool IsAlliedWith(int countryId, int otherId) const override;
    bool IsAtWar(int countryId, int otherId) const override;

    // --- cPortServices (game_capture.cpp, fleet_port.cpp) ---
    int FindNodeByMainHex(int column, int row) const override { return seaGraph.FindNodeByMainHex(column, row); }
    // Each fleet in the node, in list order, leaves through FleetLeaveEnemyPort.
    void FleetsLeaveEnemyPort(int nodeId) override;
    // One fleet leaves an enemy-held port for a neighbouring node.
    // A fleet without a sea zone to leave to stays, with an ERROR line (fleet_port.cpp).
    void FleetLeaveEnemyPort(cFleet& fleet);
    // The fleets in the node that may not lie there (FleetsLeaveEnemyPorts' test) leave (fleet_port.cpp).
    void EnemyFleetsLeavePort(int nodeId) override;
    // The unit goes to its pool through SendUnitToPool; the last move can no longer be undone (game_capture.cpp).
    void UnitLeavesForPool(cUnit& unit) override;
    // --- cRelationsListener (standing_ground.cpp): a war begun or an alliance changed sends away whoever may no
    // longer stand or lie where they are ---
    void WarBegun(int a, int b) override;
    void AllianceChanged(int country) override;
    // --- cMapDrawServices (game_map_draw.cpp) ---
    ArgbColour CountryColour(int countryId) const override;
    int CountryAlliance(int countryId) const override;
    uint32_t CountryFlag(int countryId) const override;
    int ViewingCountry() const override;
    int ViewingCountryId() override { return ViewingCountry(); }
    void DrawUnit(cUnit& unit, float x, float y, float depth, int frame) const override;
    void DrawShipCounter(cUnit& unit, float x, float y, float depth, int frame) const override;
    cUnit* MovingUnit() const override { return controller.unitMove.unit; }
    sHexCoord UnitHex(const cUnit& unit) const override;
    const cMap* DrawnMap() const override { return map.get(); }
    const cSeaGraph* SeaGraph() const override { return &seaGraph; }
    int CommandMode() const override { return controller.mode; }
    unsigned AssaultDirections(const cUnit& defender) const override;

    // --- cCameraServices (game_camera.cpp) ---
    cMap* CameraMap() override { return map.get(); }
    eGameState CameraGameState() const override { return GetState(); }
    void SetCameraGameState(eGameState state) override { SetState(state); }
    void CancelSelection() override;
    void ResumeHiddenTopDialog() override { host_->ResumeHiddenTopDialog(); }

    // --- What a game consists of ---
    std::unique_ptr<cMap> map;
    std::vector<cCity*> cities;  // owned, cities.csv order
    sUnitLists units;            // every unit and commander, and the next free IDs
    std::vector<cFleet*> fleets; // owned; sorted by ID after a load
    cCountryList countries;
    std::vector<std::unique_ptr<cComputerPlayer>> computerPlayers;  // index country ID - 1
    cRelationsMatrix relations;
    cPlayerController controller;
    std::unique_ptr<cStrategicMovement> strategicMovement;
    cCitiesDiagram citiesDiagram;
    cSeaGraph seaGraph;
    std::string unitNameFile;    // unit_names.csv byte for byte; a save writes it back unchanged
    std::wstring folderPattern;
    int startMode = kStartNewGame;
    // Info.ini: the date, turn, impulses left, scenario name, unit sizes and the play-by-e-mail data.
    sGameInfo info;
    std::atomic<bool> gameOver = false;  // read by the worker
    // The tools' check after each step of the impulse's end and each effect of an event, named; empty in play.
    std::function<void(std::wstring_view step)> afterStepCheck;
    // The teardown writes Settings.ini; a headless tool leaves the player's file alone.
    bool saveSettingsOnEnd = true;
    std::unique_ptr<cScriptedEvents> eventManager;
    std::vector<int> eventFlags;
    cScenarioConstants constants;
    std::unique_ptr<cConvoyTable> convoyTable;
    cReportLog reportLog;
    cAutoEventsRepository autoEvents;

    // --- Steps of the load order that read the unit, commander, map-side, reconnaissance and computer
    // files; they do nothing until their readers come ---
    // The load steps of the scenario tables (game_files.cpp), each over the folder pattern.
    void LoadMapSideFiles();     // PlayerDefinedPlaces.txt, flags.txt, cities.csv
    void LoadCommanderFile();    // commanders.csv
    void LoadLandUnitFile();     // land_units.csv
    void LoadAirUnitFile();      // air_units.csv
    void LoadFleetFile();        // fleets.csv
    void LoadNavalUnitFile();    // naval_units.csv
    void LoadUnitNameFile();     // unit_names.csv
    void LoadReconFiles();       // airship_attacks.csv, airrecon_units.csv
    void LoadCitySupplyFiles();  // cities_supply_info.csv, cities_convoy_info.csv (saved games)
    void LoadTopographyFile();   // topography.csv (saved games)
    void LoadConvoyFile();       // convoys.csv
    void LoadAiData();           // ai_data.csv
    // Writes the save set into the folder (which must exist) in the save order; false when a file failed.
    bool WriteSaveFiles(std::wstring_view folder, const sLocalTime& savedAt) const;
    // What the save set is written from (the time of saving aside); false when the game has no map yet.
    bool FillSaveSetSources(sSaveSetSources& from) const;
    // The save set's reports.dat and auto_events.csv, each into the folder; false when not written whole.
    bool WriteReportLogFile(std::wstring_view folder) const;
    bool WriteAutoEventsFile(std::wstring_view folder) const;

    // --- Saving and the end of a human turn ---
    // The save driver (created with the game).
    cSaveGame& Saves() { return *saveGame_; }
    // The autosave: a silent save under the text of "autosave"; a failure is told in a box.
    bool Autosave();
    // Logs every unit on a water hex or on a hex other than its own, each with a blocking "DBG WARNING"
    // box; changes nothing.
    void CheckHexOccupancy();
    // Posts the status-line hint of the player's command mode (0 and unknown modes: no action).
    void PostStatusBarHint(int commandMode);
    // A play-by-e-mail game passes to a player at another machine: the registry (with the sending player's
    // number, 0: none), the save under the game's name and the box naming the next player (or, when the save
    // failed, that failure), whose OK leaves for the main menu. State 3 stays: nobody moves on here.
    void HandOverPbemTurn(int senderPlayer, const cCountry& nextHuman);
    // An e-mail game's event that the player of `country` must answer, met in a pass at a machine of
    // another player: the game goes to that player, who answers it when it reaches him (true), with the
    // event and the events the pass has checked (`checkedEvents`), so that his pass goes on from there.
    // False: the event is answered here.
    bool HandEventToItsPlayer(const cCountry& country, int eventId = -1, std::vector<int> checkedEvents = {});
    // The pass handed on with the folder, taken once by the first pass here: the event to answer first
    // (-1: none) and the events checked before it.
    int TakeHandedOnEventPass(std::vector<int>& checkedEvents);
    // The game has gone to a player at another machine: nothing more is played here.
    bool PbemTurnHandedOn() const { return pbemHandedOn_.load(); }
    // The e-mail player whose turns are played at this machine; 0 until one is (a game just loaded goes
    // to whoever plays first, which the registry checked at the start).
    int PbemPlayerHere() const { return pbemPlayerHere_.load(); }

    // --- Whose side each machine shows (players_side.cpp) ---
    // What an e-mail game's folder carries besides the game (whom it goes to, the boxes kept for players at
    // other machines, the events pass handed on): written with every save, read with a saved game; changed
    // under the game lock.
    sPbemHandOver pbemHandOver;
    void LoadPbemHandOverFile();
    bool WritePbemHandOverFile(std::wstring_view folder) const;
    // Where a box meant for one country's player alone goes: shown here when he plays at this machine (in a
    // hot-seat game, any human country's), kept in the folder for his next load when he plays at another,
    // nowhere for a computer's country.
    enum class eBoxReader { kHere, kKept, kNobody };
    eBoxReader BoxReaderOf(const cCountry& country) const;
    // A message box, or the country's convoy results, for the country's player alone.
    void TellPlayerOf(const cCountry& country, std::wstring_view caption, std::wstring_view text);
    void TellConvoyResultsOf(const cCountry& country);
    // The same message for the players of several countries, once per player.
    void TellPlayersOf(const std::vector<const cCountry*>& readers, std::wstring_view caption, std::wstring_view text);
    // News any player may read (a diplomatic act, a declaration of war): the players of the human countries
    // it concerns read it wherever they play, and this machine's player reads it here all the same.
    void TellNews(const std::vector<const cCountry*>& concerned, std::wstring_view caption, std::wstring_view text);
    // When this machine's player's turn opens in an e-mail game (at the load, or after the computer's turns):
    // the boxes kept for him are shown and dropped.
    void ShowKeptBoxes();
    // The side a started game is shown from: in an e-mail game this machine's player's country (the current
    // one when it is his); in a hot-seat game the human whose turn it is, else the one who moved last.
    // Null when no human country plays.
    cCountry* SideShownAtStart(cCountry* current);

private:
    // EndHumanTurn's steps; the autosave's outcome is left for it to tell.
    sSaveResult CloseHumanTurn();
    void BuildEmpty();
    void ReadFolder();
    void SetProgress(int percent) { host_->SetLoadingProgress(percent); }
    template <class T>
    void PlaceUnits(const std::vector<T*>& list, const wchar_t* conflictLine, std::wstring_view fileName);
    void Destroy();
    // The map drawing's services and the skin's decoration hook while the game lives (game_map_draw.cpp).
    void InstallMapDrawing();
    void RemoveMapDrawing();
    const cMapDrawServices* previousDrawServices_ = nullptr;

    std::unique_ptr<cGameHost> host_;
    // The state word: the main thread and the worker hand work to each other through it.
    std::atomic<eGameState> state_ = kGameLoading;
    std::unique_ptr<cAiThread> aiThread_;
    std::unique_ptr<cSaveGame> saveGame_;
    eGameState resumeState_ = kGamePlayerTurn;  // where ResumePlay returns to
    std::atomic<bool> menuPause_ = false;        // from EnterMenuState to ResumePlay: the game's frames stand
    bool ended_ = false;
    bool private_ = false;  // built inside its thread's own services: installed nowhere another thread looks
    std::atomic<bool> eventCheckRequest_ = false;
    std::atomic<bool> eventsChecked_ = false;  // an e-mail game's pass ended: the turn ends
    std::atomic<int> pbemPlayerHere_ = 0;      // PbemPlayerHere
    std::atomic<bool> pbemHandedOn_ = false;   // PbemTurnHandedOn
    // The e-mail player of a human country whose turn is played here becomes this machine's player.
    void NotePbemPlayerHere(const cCountry& country);
    // Whether the worker's hand-over to this human country goes to a player at another machine instead.
    bool PbemTurnGoesElsewhere(const cCountry& country) const;
    std::atomic<int> eventFirings_ = 0;
    cUnitWorld* previousWorld_ = nullptr;
    const cMapServices* previousServices_ = nullptr;
    cCameraServices* previousCameraServices_ = nullptr;
    cMapCamera camera_{*this};
    // The orders of the map click that the game's parts fill (the assault plan so far).
    std::unique_ptr<cOrderSeam> orders_;
    double lastScrollTimeX_ = 0.0;  // the frame times of the last scrolling, in seconds
    double lastScrollTimeY_ = 0.0;
    // The left button as the game last saw it, and whether its press began on the map: only such a press
    // gives the map a click.
    bool leftSeen_ = false;
    bool leftPressOnMap_ = false;
    bool answeringClick_ = false;
};

// The one game as the rules see it; null while none exists. Inside a cOwnServicesScope, the thread's own.
cGame* CurrentGame();

// Allocates the game for the request (mode 3 as mode 2), runs the post-load steps and hands over to the next
// screen; returns 0. The game is gGame afterwards.
int LoadNewScenario(const sLoadRequest& request, std::unique_ptr<cGameHost> host);

// Ends the current game and frees it; gGame is null afterwards.
void DeleteCurrentGame();
