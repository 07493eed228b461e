// The airborne assault: the hexes a paratroop unit may jump on, the check that says whether and why not, and
// the drop, shared by the player's click, the computer and brv.
#pragma once

#include <string>

class cCombatDraws;
class cGame;
class cJednostkaLadowa;

// What a drop came to.
struct sParadrop {
    float ratio = -1.0f;       // the dropping country's air superiority over the hex; -1: no enemy air
    int activity = 0;          // the enemy's air activity 1-6; 0 without enemy air
    int loss = 0;              // strength per cent lost
    bool survived = false;     // false: the unit was eliminated and is gone from the game
    int controllerBefore = 0;  // the hex's controller before and after
    int controllerAfter = 0;
    std::wstring text;         // the report the player reads, one line per part
};

// The airborne troops' reach: the owner's aircraft range factor times the drop range, truncated.
int AirborneDropRange(const cJednostkaLadowa& unit);
// The hexes within the reach where the current country may land troops: counted, and marked when asked (bit 4
// with two action points or more, else 16).
int MarkAirborneAssaultHexes(cGame& game, cJednostkaLadowa& unit, bool mark);
// Why the country may not drop the unit on the hex, or empty when it may: the unit's hint, then the hex in
// reach where troops may land and no unit stands.
std::wstring ParadropRefusal(cGame& game, cJednostkaLadowa& unit, int column, int row, int countryId);
// Checks, then drops. A unit eliminated by its drop is removed from the game (the reference is gone then).
std::wstring Paradrop(cGame& game, cJednostkaLadowa& unit, int column, int row, cCombatDraws& draws, sParadrop& out);
