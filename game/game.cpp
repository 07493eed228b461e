// The game object's lifecycle: building it empty, its start, its states and its teardown.
#include "game/game.h"

#include <algorithm>
#include <utility>

#include "game/ai_thread.h"
#include "game/game_players.h"
#include "game/map_input.h"
#include "game/order_seam.h"
#include "game/player_assault.h"
#include "countries/country.h"
#include "framework/hint.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/pbem_registry.h"
#include "game/save_game.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/own_services.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/commander.h"

#include "kit/poison.h"

namespace {
// The process's game, or a thread's own while it reads a save back (kit/own_services.h).
cServiceSlot<cGame> gTheGame;

// A country's points changed: the current game's information panel shows them anew.
void RefreshCurrentInfoPanel() {
    if (cGame* game = CurrentGame()) game->Host().RefreshInfoPanel();
}
}  // namespace

cGame* CurrentGame() { return gTheGame.Get(); }

cGame::cGame(std::unique_ptr<cGameHost> host) : host_(std::move(host)) { BuildEmpty(); }

int cGame::StartAiThread() { return aiThread_->Start(); }

int cGame::StopAiThread() { return aiThread_->Stop(); }

void cGame::RequestEventCheck() {
    eventCheckRequest_.store(true);
    aiThread_->Wake();
}

void cGame::BuildEmpty() {
    constants.SetDefaults();
    eventFlags.assign(kEventFlagCount, 0);
    controller.viewingCountry = nullptr;
    // A game built inside a thread's own services (a save read back) is that thread's alone: it is installed
    // where only that thread looks, and nothing of the screen (the frame loop's game, the map's drawing, the
    // information panel, the zoom kept in the settings) is set up for it.
    private_ = KeepsOwnServices();
    if (private_) saveSettingsOnEnd = false;
    // Readers and the map reach the game through these before the first file is read.
    if (!private_) gGame = this;
    gTheGame.Exchange(this);
    previousWorld_ = SetUnitWorld(this);
    previousServices_ = SetMapServices(this);
    relations.SetListener(this);
    aiThread_ = std::make_unique<cAiThread>(*this);
    saveGame_ = std::make_unique<cSaveGame>(*this);
    previousCameraServices_ = SetCameraServices(this);
    if (!private_) SetCountryPointsListener(RefreshCurrentInfoPanel);
    controller.camera = &camera_;
    controller.game = this;
    if (!private_) InstallMapDrawing();
    orders_ = MakeGameOrders(*this);
    controller.orders = orders_.get();
}

cGame::~cGame() {
    EndGame();
    Destroy();
}

void cGame::SetState(eGameState state) {
    state_ = state;
    Log(L"---- Game state = %i", static_cast<int>(state));
    if (aiThread_) aiThread_->Wake();
}

void cGame::EnterMenuState() {
    if (state_ != kGamePaused) resumeState_ = state_ == kGamePlayerUnitMoving ? kGamePlayerUnitMoving : kGamePlayerTurn;
    menuPause_ = true;
    SetState(kGamePaused);
    host_->InstallMenuInput();
}

void cGame::ResumePlay() {
    host_->InstallGameInput();
    menuPause_ = false;
    const eGameState resume = resumeState_;
    resumeState_ = kGamePlayerTurn;
    SetState(resume);
}

cGame::eTurnEndRefusal cGame::TurnEndRefusal() const {
    if (menuPause_ || state_ == kGamePaused) return eTurnEndRefusal::kPaused;
    return eTurnEndRefusal::kNone;
}

bool cGame::FramesPaused() const { return menuPause_ || host_->FramesPaused(); }

void cGame::Render(float elapsed) {
    DrawMap(elapsed);
    host_->RenderPanels(elapsed);
}

void cGame::StartGame() {
    // The pause menu's backdrop for the whole game (the loading screen gave its slot back).
    gTextureSlots[10].Release();
    gTextureSlots[10].Load(L"data\\gfx\\wallpaper_pause.png", 1, 1);
    Log(L"============== Starting game ==============");
    // A pass's end of turn asked for in a game left before its frame ends no turn of this one.
    gEndTurnRequested = false;
    cCountry* first = NextCountry();
    RecalculateVisibility(first);
    Log(L"Updating units appearance");
    SelectUnitAppearanceForZoom(gZoomLevel);
    Log(L"Updating cities appearance");
    SelectCityAppearanceForZoom(gZoomLevel);
    Log(L"Updating minimapr 2nd layer");
    RenderMinimap();
    ClearSelection();
    Log(L"Initializing music");
    StartMusic();
    Log(L"Closing menu");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        Log(L"Setting callbacks");
        host_->EnterGameScreen();
    }
    Log(L"============== Enjoy your game :)");
    SelectUnitAppearanceForZoom(gZoomLevel);
    SelectCityAppearanceForZoom(gZoomLevel);
    // A saved e-mail game: this machine's registry names its player, also for a game that starts in the
    // placeholder's events pass (which any player's machine may load), so that an event of another player met
    // there goes on to him. A machine that has none yet plays the player the folder was sent to; the first
    // human turn played here names him too.
    if (info.pbem && startMode == kStartSavedGame) {
        const int registered = FindPbemGameId(info.pbemGameName);
        if (const int here = registered > 0 ? registered : pbemHandOver.addressee; here > 0) pbemPlayerHere_ = here;
    }
    // The first turn goes to the current country (the turn order's first), which need not be the next human.
    cCountry* current = controller.GetCurrentCountry();
    // A folder saved when every country had moved: the worker ends that impulse first, as from the
    // placeholder's turn, and the game goes on from the next.
    const bool impulseOver =
        !current && std::any_of(countries.begin(), countries.end(), [](const auto& c) { return c->isActive; }) &&
        std::all_of(countries.begin(), countries.end(), [](const auto& c) { return !c->isActive || c->finishedTurn; });
    if (!current && !impulseOver) return;
    // A handed-on events pass belongs to a folder that begins in the placeholder's pass alone.
    if (impulseOver || current->specialFlags != 1) {
        std::vector<int> unused;
        TakeHandedOnEventPass(unused);
    }
    if (impulseOver) {
        current = countries.Closer();
        if (!current) FatalExit(gStringBase.LookupText("error:_end_of_turn_from_main_thread._no_dummy_country?"), 1);
        Log(L"Every country has finished its turn of impulse %i: the impulse ends first", info.turn);
        SetCurrentCountry(current);
    } else if (!current->humanControlled) {
        // A human's turn is set up below, once: a pass asked for twice would check the events twice.
        if (current->specialFlags == 1) RequestEventCheck();
        else CenterOnCapital();
    }

    // The map and the bar are this machine's player's from the first frame, whoever moves.
    const bool viewedBefore = controller.viewingCountry != nullptr;
    const bool computerMoves = impulseOver || !current->humanControlled;
    if (cCountry* side = SideShownAtStart(impulseOver ? nullptr : current)) {
        ShowFromSideOf(side);
        // An e-mail player's side need not be the one that moves: the map shows what his side sees. Elsewhere
        // the sight is worked out where it always was, so that a game plays on as it did.
        if (info.pbem || (computerMoves && viewedBefore)) RecalculateVisibility(side);
    }
    // His boxes kept in the folder wait for his turn: the computer's turns that come first close every dialog.
    if (info.pbem && !impulseOver && BoxReaderOf(*current) == eBoxReader::kHere) ShowKeptBoxes();
    if (computerMoves) {
        host_->SetInterfaceForComputerTurn();
        SetState(kGameComputerTurn);
        return;
    }
    NotePbemPlayerHere(*current);
    host_->SetInterfaceForHumanTurn();
    SetState(kGamePlayerTurn);
    SelectUnitAppearanceForZoom(gZoomLevel);
    SelectCityAppearanceForZoom(gZoomLevel);
    if (current->specialFlags == 1) RequestEventCheck();
    else CenterOnCapital();
}

void cGame::StartMusic() {
    if (!gMusicManager) return;
    gMusicManager->StopFile();
    for (const auto& country : countries)
        if (country->humanControlled && gMusicManager->SelectPlaylist(country->id)) return;
    gMusicManager->SelectPlaylist(-1);
}

void cGame::EndGame() {
    if (ended_) return;
    ended_ = true;
    Log(L"----- Ending game ----");
    SetState(kGameEnding);
    Log(L"Closing thread");
    StopAiThread();
    // The hint must not keep drawing a sea node of a game that is going away.
    controller.hoveredHex = nullptr;
    if (!private_ && controller.IsSeaNodeHint(gHint.source)) gHint.SetSource(nullptr);
    Log(L"Destroying textures");
    for (auto& country : countries) {
        country->unitSkinTexture.Reset();
        country->flagTexture.Reset();
    }
    Log(L"Destroying fonts");
    Log(L"Saving settings");
    if (saveSettingsOnEnd) Settings::SaveZoom();
    info.savedVersion = -1.0f;
    controller.ReleaseTopography();
    Log(L"Destroing map");
    map.reset();
    Log(L"Destroying cities");
    for (cCity* city : cities) delete city;
    cities.clear();
    // The units leave with their lists; a unit's hex, ship and fleet went with the map and the lists.
    Log(L"Destroying land units");
    for (auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious}) {
        for (cJednostkaLadowa* unit : *list) delete unit;
        list->clear();
    }
    Log(L"Destroying air units");
    for (cJednostkaLotnicza* unit : units.airUnits) delete unit;
    units.airUnits.clear();
    Log(L"Destroying naval units");
    for (cJednostkaMorska* unit : units.navalUnits) delete unit;
    units.navalUnits.clear();
    for (cJednostkaMorska* unit : units.navalPool) delete unit;
    units.navalPool.clear();
    for (cJednostka* unit : units.landAirPool) delete unit;
    units.landAirPool.clear();
    Log(L"Destroying fleets");
    for (cFleet* fleet : fleets) delete fleet;
    fleets.clear();
    Log(L"Destroying countries");
    countries.Clear();
    Log(L"Destroying AI");
    for (auto& record : computerPlayers)
        if (record) record->Clear();
    computerPlayers.clear();
    Log(L"Destroying events repository");
    Log(L"Destroying strategic moves manager");
    strategicMovement.reset();
    Log(L"Destroying events manager");
    eventManager.reset();
    Log(L"Destroying convoys manager");
    convoyTable.reset();
    Log(L"Destroying reports manager");
    Log(L"Destroying unit names");
    unitNameFile.clear();
    Log(L"---- Destroying done");
}

// Whatever the teardown left (commanders) goes, and the game stops being the rules' world. gGame is
// cleared here, not in EndGame: the shell's teardown ends the game and then deletes gGame.
void cGame::Destroy() {
    units.DeleteAll();
    if (gTheGame.Get() == this) {
        gTheGame.Exchange(nullptr);
        SetUnitWorld(previousWorld_ == this ? nullptr : previousWorld_);
        SetMapServices(previousServices_ == this ? nullptr : previousServices_);
        previousWorld_ = nullptr;
        previousServices_ = nullptr;
        SetCameraServices(previousCameraServices_ == this ? nullptr : previousCameraServices_);
        previousCameraServices_ = nullptr;
    }
    // A game that is no longer the current one (a second game came and went) must still not be left
    // installed anywhere once it is gone.
    if (CameraServices() == this) SetCameraServices(nullptr);
    if (UnitWorld() == this) SetUnitWorld(nullptr);
    if (const cMapServices* current = SetMapServices(nullptr); current != this) SetMapServices(current);
    if (!private_) RemoveMapDrawing();
    if (gGame == this) gGame = nullptr;
}

void DeleteCurrentGame() {
    cGame* game = gTheGame.Get();
    if (!game) return;
    game->EndGame();
    delete game;
}
