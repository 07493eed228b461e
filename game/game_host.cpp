// The recording host of the tests and the headless host of the tools.
#include "game/game_host.h"

#include "ai/combat_result.h"

#include "kit/console.h"
#include "kit/format.h"

#include "kit/poison.h"

void cRecordingHost::SetLoadingProgress(int percent) { calls.push_back(Format(L"progress %i", percent)); }

void cRecordingHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    calls.push_back(L"message box: " + std::wstring(caption) + L" | " + std::wstring(text));
}

void cRecordingHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    calls.push_back(L"text dialog: " + std::wstring(caption) + L" | " + std::wstring(text));
}

void cRecordingHost::PostInfoMessage(std::wstring_view text) { calls.push_back(L"info message: " + std::wstring(text)); }

void cRecordingHost::OpenNewTurnNotice(int countryId) { calls.push_back(Format(L"new turn notice %i", countryId)); }

void cRecordingHost::OpenFleetsDialog(int seaNode) { calls.push_back(Format(L"fleets dialog %i", seaNode)); }
void cRecordingHost::ToggleDialog(int controlId) { calls.push_back(Format(L"dialog %i", controlId)); }
void cRecordingHost::TogglePanel(int controlId) { calls.push_back(Format(L"panel %i", controlId)); }
void cRecordingHost::PressInfoPanelButton(int controlId) { calls.push_back(Format(L"press %i", controlId)); }

void cRecordingHost::ShowCombatResult(const sCombatResult& result, int delayMs) {
    calls.push_back(Format(L"combat result %i %i %i", result.attackerCountry, result.defenderCountry, delayMs));
}

void cHeadlessHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    Log(L"MESSAGE BOX: %s: %s", std::wstring(caption), std::wstring(text));
}

void cHeadlessHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    Log(L"MESSAGE BOX: %s: %s", std::wstring(caption), std::wstring(text));
}
