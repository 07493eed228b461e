// The recording host of the tests and the headless host of the tools.
#include "game/game_host.h"

#include <algorithm>
#include <utility>

#include "game/game.h"
#include "game/sea_battle.h"
#include "game/unit_move.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "units/combat_result.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// What the combat result box holds: each side's summary and details, the attacker's first.
std::wstring BoxTexts(const sCombatResult& result) {
    // Newlines stand only between the four texts, so an empty text still keeps its place as an
    // empty line.
    return result.attackerText + L"\n" + result.attackerDetails + L"\n" + result.defenderText + L"\n" + result.defenderDetails;
}

}  // namespace

void cRecordingHost::SetLoadingProgress(int percent) { Record(Format(L"progress %i", percent)); }

// The icon is not recorded, so a warning and an error with the same texts leave the same line.
void cRecordingHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    Record(L"message box: " + std::wstring(caption) + L" | " + std::wstring(text));
}

void cRecordingHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    Record(L"text dialog: " + std::wstring(caption) + L" | " + std::wstring(text));
}

// Without this override the base would pass the call to OpenTextDialog, and it would be recorded
// as a text dialog.
void cRecordingHost::OpenHandOverBox(std::wstring_view caption, std::wstring_view text) {
    Record(L"hand-over box: " + std::wstring(caption) + L" | " + std::wstring(text));
}

void cRecordingHost::PostInfoMessage(std::wstring_view text) { Record(L"info message: " + std::wstring(text)); }

void cRecordingHost::OpenNewTurnNotice(int countryId) { Record(Format(L"new turn notice %i", countryId)); }

void cRecordingHost::OpenFleetsDialog(int seaNode) { Record(Format(L"fleets dialog %i", seaNode)); }
void cRecordingHost::ToggleDialog(int controlId) { Record(Format(L"dialog %i", controlId)); }
void cRecordingHost::TogglePanel(int controlId) { Record(Format(L"panel %i", controlId)); }
void cRecordingHost::PressInfoPanelButton(int controlId) { Record(Format(L"press %i", controlId)); }
void cRecordingHost::OpenConvoyResults(int countryId) { Record(Format(L"convoy results %i", countryId)); }

void cRecordingHost::ShowCombatResult(const sCombatResult& result, int delayMs) {
    // Record takes callsMutex_ itself, and a std::mutex cannot be locked twice by one thread, so
    // this must come before the lock below.
    Record(Format(L"combat result %i %i %i", result.attackerCountry, result.defenderCountry, delayMs));
    std::lock_guard lock(callsMutex_);
    combatBoxes.push_back(BoxTexts(result));
}

int cRecordingHost::ChooseEventOption(const sEventChoiceRequest& request) {
    Record(Format(L"event choice %i", request.eventId));
    // Runs before the answers are looked at, so the callback may still add the one used here.
    if (onEventChoice) onEventChoice();
    // With eventAnswers {2, 1} and a computer choice of 3, three requests return 2, 1 and 3.
    if (eventAnswers.empty()) return request.computerChoice;
    const int answer = eventAnswers.front();
    eventAnswers.erase(eventAnswers.begin());
    return answer;
}

void cRecordingHost::OpenEventDialog(const sEventChoiceRequest& request, std::function<void(int)> chosen) {
    Record(Format(L"event dialog %i", request.eventId));
    int answer = request.computerChoice;
    if (!eventAnswers.empty()) {
        answer = eventAnswers.front();
        eventAnswers.erase(eventAnswers.begin());
    }
    // Runs before this call returns. The answer is already off the script, so a dialog opened from
    // inside `chosen` takes the next one.
    chosen(answer);
}

void cHeadlessHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    Log(L"MESSAGE BOX: %s: %s", std::wstring(caption), std::wstring(text));
}

// Hand-over boxes and boxes to be acknowledged end here too, through the base's defaults.
void cHeadlessHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    Log(L"MESSAGE BOX: %s: %s", std::wstring(caption), std::wstring(text));
}
// Without a current game or its map the move is left unplayed.
void PlayComputerMoveAtOnce(sUnitMove& move) {
    cGame* game = CurrentGame();
    if (!game || !game->GetMap()) return;
    // One step at a time under the lock, as the frames of the program would play them.
    for (;;) {
        // Taken anew for each step and released at the end of each pass, so other threads can get
        // the lock between steps.
        GameLockGuard lock(__FILE__, __LINE__);
        if (!move.Step(*game, &game->controller.moveUndo.hexChanges)) break;
    }
}

void cGameHost::PlayComputerMove(sUnitMove& move) { PlayComputerMoveAtOnce(move); }

void cRecordingHost::CenterAtHex(int column, int row) { Record(Format(L"centre %i,%i", column, row)); }

void cRecordingHost::SleepDelay(const char* key, int milliseconds) {
    Record(Format(L"sleep %S %i", key, milliseconds));
}

void cRecordingHost::PlayComputerMove(sUnitMove& move) {
    // A move that is not running leaves no line and plays no step.
    if (!move.Running()) return;
    // Once steps are taken, the start is the first walked hex, not where the unit stands now. Unit
    // 7 at 3,4 with nothing walked and a path ending at 5,6 gives "move 7 3,4 -> 5,6"; an empty
    // path repeats the start.
    const sHexCoord from = move.walked.empty() ? sHexCoord{move.unit->column, move.unit->row} : move.walked.front();
    const sHexCoord to = move.path.empty() ? from : sHexCoord{move.path.back().column, move.path.back().row};
    Record(Format(L"move %i %i,%i -> %i,%i", move.unit->id, from.column, from.row, to.column, to.row));
    PlayComputerMoveAtOnce(move);
}

void cHeadlessHost::ShowCombatResult(const sCombatResult& result, int) {
    std::wstring line = BoxTexts(result);
    // Keeps the result on one log line, including any newlines inside the texts themselves.
    std::replace(line.begin(), line.end(), L'\n', L' ');
    Log(L"COMBAT RESULT: kind %i: %s", result.kind, line);
}

void cGameHost::FightSeaBattle(cSeaBattle& battle) {
    battle.PlaceShipsOnGrid();
    battle.AutoBattle();
    battle.TakeShipsOffGrid();
}

void cRecordingHost::FightSeaBattle(cSeaBattle& battle) {
    Record(L"sea battle " + battle.zoneName);
    // The qualified name calls the base's version directly; a plain call would come back here
    // without end.
    cGameHost::FightSeaBattle(battle);
}

void cRecordingHost::Record(std::wstring call) {
    // Worker and main thread both append, so the lock guards the push_back; a caller must not
    // already hold callsMutex_.
    std::lock_guard lock(callsMutex_);
    calls.push_back(std::move(call));
}
