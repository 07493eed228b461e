// The game's invariants between two steps of the computer player's turn.
#pragma once

#include <string>
#include <vector>

class cCountryAI;
class cGame;

struct sInvariantBreak {
    const char* rule;     // "one unit per hex", "unit on its hex", "listed unit in the game"
    std::wstring detail;
};

// No two units on a hex; every land and air unit on the map is its hex's unit and every hex's unit is on
// the map; every unit of the record's lists is one of the game's units of that kind. Pointers are
// compared, never followed, so a dead unit in a list is found without touching it. Call under the lock.
std::vector<sInvariantBreak> CheckAiInvariants(const cGame& game, const cCountryAI& ai);
