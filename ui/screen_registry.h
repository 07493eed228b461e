// Every screen, dialog and panel of the interface by its class, with what the rest of the program must know
// of it. The layout test builds each one under every shipped layout table; a class of ui/ that is missing
// here fails it.
#pragma once

#include <span>
#include <string_view>

enum class eScreenKind { kScreen, kDialog, kPanel };

struct sScreenEntry {
    const char* className;  // as declared
    eScreenKind kind;
    // Opened over the paused game (the game's input and frames stand): the turn cannot end under it.
    bool pausesGame;
};

std::span<const sScreenEntry> RegisteredScreens();
// Null for a class that is not registered.
const sScreenEntry* FindRegisteredScreen(std::string_view className);
