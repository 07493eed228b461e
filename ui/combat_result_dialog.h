// The combat result dialog: both sides' flags, texts and losses, icons for what happened, and a countdown
// the player can pause.
#pragma once

#include <string>

#include "ui/dialog.h"
#include "units/combat_result.h"

class cDialogWynikuWalki : public cDialog {
public:
    enum : int {
        kLayoutId = 900,         // the frame
        kTitleId = 902,          // the title by the combat's kind
        kAttackerFlagId = 903,   // the attacker's flag
        kAttackerMemoId = 907,   // the attacker's text block
        kDefenderFlagId = 910,   // the defender's flag
        kDefenderMemoId = 914,   // the defender's text block
        kCountdownLabelId = 917, // the time left, or the wait for a click
        kPauseId = 918,          // pause / resume
        kCloseId = 919,          // close
        kFirstIconId = 7500,     // 7500 attacker killed, 7501-7506 the defender's row
        kLastIconId = 7506,
    };
    // The largest formatted text block, in bytes of the wide text as the player's language file holds it.
    static constexpr size_t kBlockBytes = 8192;

    // The delay in milliseconds: below 0 the dialog waits for the player.
    cDialogWynikuWalki(const sCombatResult& result, float delayMs);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // Enter and Escape close, Space pauses or resumes.
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    void OnTimer(float elapsed) override;
    void TogglePause();

    // The title's key for a combat kind.
    static const char* TitleKey(int kind);
    // A side's block: its summary, which names its losses, then its details; a side without a summary gets
    // "combat_result_main" with (text, losses, details) in its place. Cut to kBlockBytes.
    static std::wstring SideBlock(const std::wstring& text, float losses, const std::wstring& details);

private:
    void Close();
    void AddIcon(int id, int cellRow, const char* hintKey, int x, int y);
};
