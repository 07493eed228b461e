// The game's turns: the current country, the end of the impulse, the worker's and the human's hand-overs.
#include "game/game.h"

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "map/camera_control.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "game/turn_order.h"
#include "units/country_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

cCountry* cGame::FindNextCountryToMove() { return ::FindNextCountryToMove(countries); }

void cGame::SetCurrentCountry(cCountry* country) {
    controller.SetCurrentCountry(country, countries);
    host_->RefreshInfoPanel();
}

void cGame::RecalculateVisibility(cCountry* country) {
    if (country) ::RecalculateVisibility(*country, *this);
}

cCountry* cGame::FinishCurrentTurn() {
    GameLockGuard lock(__FILE__, __LINE__);
    if (cCountry* current = controller.GetCurrentCountry()) current->finishedTurn = true;
    cCountry* next = FindNextCountryToMove();
    if (next) SetCurrentCountry(next);
    return next;
}

void cGame::SkipInactiveCurrentCountry() {
    GameLockGuard lock(__FILE__, __LINE__);
    // Each pass marks one more country finished, so the countries bound the loop.
    for (int guard = countries.Count(); guard > 0; --guard) {
        cCountry* current = controller.GetCurrentCountry();
        if (!current || current->isActive) return;
        Log(L"Country %s is no longer active; its turn is passed over", current->name);
        current->finishedTurn = true;
        SetCurrentCountry(FindNextCountryToMove());
    }
}

void cGame::CloseImpulse() {
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (auto& country : countries) country->finishedTurn = false;
        SetCurrentCountry(FindNextCountryToMove());
    }
    SetState(kGameEndOfImpulse);
    EndImpulse(1);
    SkipInactiveCurrentCountry();
    Log(L"Updatuje minimape po koncu impulsu");
    host_->RefreshMinimapDate();
    SetState(kGameComputerTurn);
}

void cGame::HandOverToCurrentCountry() {
    Log(L"==== AI THREAD FINISHED =====");
    Log(L"rekalkuluje fog of war");
    cCountry* current = controller.GetCurrentCountry();
    // An e-mail game whose next human plays at another machine goes there now, its impulse ended and the
    // next begun: that player's turn is what the folder holds.
    if (current && PbemTurnGoesElsewhere(*current)) {
        HandOverPbemTurn(PbemPlayerHere(), *current);
        return;
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        RecalculateVisibility(current);
        ShowFromSideOf(current);
    }
    if (current) NotePbemPlayerHere(*current);
    if (current && current->specialFlags == 1) {
        // This pass answers any request made for the same country, so the idle worker does not run it twice.
        TakeEventCheckRequest();
        CheckEvents();
        // An event of a player at another machine sent the game there.
        if (PbemTurnHandedOn()) return;
    } else if (current) {
        const auto& view = current->GetViewPosition();
        // The camera glides there without the scrolling state: the hand-over is still running, and a state
        // the main thread could end early would let the player act before the turn is handed over.
        if (view[2] < 0.0f)
            CenterOnCapital(true);
        else if (controller.camera)
            controller.camera->DragTo(view[0], view[1], view[2], false);
        // An e-mail player's boxes kept in the folder he loaded come with his turn, before its notice.
        if (info.pbem && BoxReaderOf(*current) == eBoxReader::kHere) ShowKeptBoxes();
        if (current->humanControlled) {
            GameLockGuard lock(__FILE__, __LINE__);
            host_->OpenNewTurnNotice(current->id);
        }
    }
    {
        // The moves of the turns before (the computer's) are nothing the player could undo.
        GameLockGuard lock(__FILE__, __LINE__);
        controller.ClearMoveUndo();
    }
    ClearSelection();
    host_->RestorePanelsForHumanTurn();
    // Last: from here on the main thread lets the player act, and nothing of the hand-over follows.
    SetState(kGamePlayerTurn);
    // An e-mail game's pass asks for the end of the turn only now that the turn is handed over.
    PassOnEventsChecked();
}

void cGame::EndHumanTurn() {
    if (TurnEndRefusal() != eTurnEndRefusal::kNone) {
        // Ended under a pause, the computer's first move would wait for frames that never come.
        Log(L"The end of the turn is refused: the game is paused");
        return;
    }
    const sSaveResult autosaved = CloseHumanTurn();
    saveGame_->TellFailure(autosaved, gStringBase.LookupText("autosave"));
}

sSaveResult cGame::CloseHumanTurn() {
    // A unit still walking arrives first: the turn ends, and is saved, with every unit on its hex.
    FinishPlayerWalk();
    CheckHexOccupancy();
    SetState(kGameEndOfImpulse);
    RenderMinimap();
    cCountry* current = controller.GetCurrentCountry();
    if (current && controller.camera) {
        float x = 0.0f, y = 0.0f, zoom = 0.0f;
        controller.camera->GetTargetView(x, y, zoom);
        current->SetViewPosition(x, y, zoom);
    }
    ShowFromSideOf(current);
    // Each human turn starts a new log, and the autosave's lines open it.
    gConsole.Reopen();
    const sSaveResult autosaved = saveGame_->Autosave(gStringBase.LookupText("autosave"));
    // A paratrooper of the viewing country that did not act this turn is one turn further from its last drop.
    if (current) {
        for (cJednostkaLadowa* unit : units.landUnits) {
            if (unit->owner != current->id) continue;
            if (unit->GetActionPoints() == unit->GetStartingActionPoints())
                ++unit->turnsSinceParadrop;
            else
                unit->turnsSinceParadrop = 0;
        }
    }
    ClearSelection();
    if (map) map->ClearHighlights(-1, true);
    // No order of this player's is left half given for the next one: no plan, and a prompt to select.
    controller.ClearAssaultPlan();
    host_->UpdateAttackOdds();
    controller.mode = kModeNone;
    host_->CloseOpenDialogs();
    // A move of this turn cannot be undone in a later one, over hexes the others have taken since.
    controller.ClearMoveUndo();
    if (current) current->finishedTurn = true;

    if (current) NotePbemPlayerHere(*current);

    cCountry* next = FindNextCountryToMove();
    cCountry* nextHuman = NextCountry();
    // The next human of this impulse plays at another machine: the game goes to that player, and nobody
    // moves here. One whose turn lies in the next impulse gets it when the worker has ended this one. The
    // placeholder's pass belongs to no player: after it, this machine's player is the one who plays here.
    const int playerHere = current && current->specialFlags == 1 ? PbemPlayerHere() : current ? current->pbemPlayer : 0;
    if (info.pbem && current && nextHuman && !nextHuman->finishedTurn && nextHuman->pbemPlayer != playerHere &&
        nextHuman->specialFlags != 1) {
        HandOverPbemTurn(current->specialFlags == 1 ? 0 : current->pbemPlayer, *nextHuman);
        return autosaved;
    }
    if (!next) {
        // Every country has moved (a human placeholder in an e-mail game moves last): the worker ends the
        // impulse from the placeholder's turn, as after a computer's.
        next = countries.Closer();
        if (!next) FatalExit(gStringBase.LookupText("error:_end_of_turn_from_main_thread._no_dummy_country?"), 1);
        SetCurrentCountry(next);
        host_->SetInterfaceForComputerTurn();
        SetState(kGameComputerTurn);
        return autosaved;
    }
    SetCurrentCountry(next);
    if (!next->humanControlled) {
        host_->SetInterfaceForComputerTurn();
        SetState(kGameComputerTurn);
        return autosaved;
    }
    if (info.pbem && next->specialFlags == 1) {
        RequestEventCheck();
        return autosaved;
    }
    RecalculateVisibility(next);
    host_->SetInterfaceForHumanTurn();
    SetState(kGamePlayerTurn);
    const auto& view = next->GetViewPosition();
    if (view[2] < 0.0f)
        CenterOnCapital(true);
    else if (controller.camera)
        controller.camera->DragTo(view[0], view[1], view[2], true);
    GameLockGuard lock(__FILE__, __LINE__);
    host_->OpenNewTurnNotice(next->id);
    return autosaved;
}

void cGame::ShowFromSideOf(cCountry* country) {
    if (country && country->specialFlags == 1) return;
    controller.viewingCountry = country;
}

void cGame::CenterOnCapital(bool scroll) {
    cCountry* current = controller.GetCurrentCountry();
    if (!current || !map) return;
    cCity* city = current->FindMainCity(cities, *map);
    if (!city) return;
    if (controller.camera) controller.camera->CenterAtHex(city->column, city->row);
    if (scroll && GetState() != kGameComputerTurn) SetState(kGameCameraScrolling);
}

void cGame::ClearSelection() {
    // The worker clears it when it hands the turn over, while the frame draws it.
    GameLockGuard lock(__FILE__, __LINE__);
    controller.selectedHex = nullptr;
    host_->RefreshHexPanel();
    controller.selectedUnit = nullptr;
    if (map) map->ClearHighlights(-1, true);
    host_->RefreshUnitPanel();
}
