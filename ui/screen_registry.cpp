// The registry of screens, dialogs and panels.
#include "ui/screen_registry.h"

#include "kit/poison.h"

namespace {

// The table names the interface's classes, giving the kind of each and whether it stands over the
// paused game. RegisteredScreens hands out the whole table, and FindRegisteredScreen searches it
// by class name. It is built at compile time and never changes, so both may be called at any
// moment.
constexpr sScreenEntry kScreens[] = {
    {"cMainMenu", eScreenKind::kScreen, false},
    {"cScenarioMenu", eScreenKind::kScreen, false},
    {"cLoadingMenu", eScreenKind::kScreen, false},
    {"cScenarioSettingsMenu", eScreenKind::kScreen, false},
    {"cSettingsMenu", eScreenKind::kScreen, false},
    {"cPauseMenu", eScreenKind::kScreen, true},
    {"cSeaBattleMenu", eScreenKind::kScreen, false},
    {"cDialogTekstowy", eScreenKind::kDialog, false},
    {"cDialogWynikuWalki", eScreenKind::kDialog, false},
    {"cDialogPotwierdzenia", eScreenKind::kDialog, false},
    {"cDialogPotwKoncaTury", eScreenKind::kDialog, false},
    {"cDialogPobraniaTekstu", eScreenKind::kDialog, false},
    {"cDialogPobraniaListy", eScreenKind::kDialog, false},
    {"cDialogNowejTury", eScreenKind::kDialog, false},
    {"cDialogUzupelnien", eScreenKind::kDialog, false},
    {"cDialogDowodcow", eScreenKind::kDialog, false},
    {"cDialogStatystyk", eScreenKind::kDialog, false},
    {"cDialogCheatow", eScreenKind::kDialog, false},
    {"cDialogFlot", eScreenKind::kDialog, false},
    {"cDialogSkrotowKlawiszowych", eScreenKind::kDialog, false},
    {"cDialogWyborow", eScreenKind::kDialog, false},
    {"cDialogEventu", eScreenKind::kDialog, false},
    {"cDialogKonwojow", eScreenKind::kDialog, false},
    {"cDialogWynikuKonwojow", eScreenKind::kDialog, false},
    {"cDialogResearchu", eScreenKind::kDialog, false},
    {"cDialogJednostek", eScreenKind::kDialog, false},
    {"cDialogZakupow", eScreenKind::kDialog, false},
    // From the pause menu; F1 opens it over the running game as well.
    {"cDialogUstawien", eScreenKind::kDialog, true},
    {"cDialogZapisuGry", eScreenKind::kDialog, true},
    {"cInfoPanel", eScreenKind::kPanel, false},
    {"cHexPanel", eScreenKind::kPanel, false},
    {"cAttackPanel", eScreenKind::kPanel, false},
    {"cMinimapPanel", eScreenKind::kPanel, false},
    {"cUnitPanel", eScreenKind::kPanel, false},
    {"cDiplomacyPanel", eScreenKind::kPanel, false},
};

}  // namespace

// The span looks straight into the constant table, so nothing is copied and it stays valid for the
// whole run.
std::span<const sScreenEntry> RegisteredScreens() { return kScreens; }

// The name must match exactly, case included: "cHexPanel" finds its entry, "HexPanel" gives null.
const sScreenEntry* FindRegisteredScreen(std::string_view className) {
    // The loop takes entries by reference because the address is returned; a copy would leave the
    // caller a dangling pointer.
    for (const sScreenEntry& entry : kScreens)
        if (className == entry.className) return &entry;
    // Null is an ordinary answer here, so callers check it before reading the entry.
    return nullptr;
}
