// What a country has at the end of a computer turn, as brv sim --ai-stats prints it.
#pragma once

class cGame;

struct sAiTurnStats {
    bool war = false;
    int ownLand = 0;      // own land units not aboard a ship
    int alliedLand = 0;
    int enemyLand = 0;
    int ownAir = 0;
    int ownNaval = 0;
    int cities = 0;       // cities whose hex the country controls
    int hexes = 0;        // land hexes it controls
    int garrisons = 0;    // own land units on a garrison order, for good or until the wanted kind comes
};

// Counted as BuildUnitLists sorts the units, from the game's lists as they are now. Call under the lock.
sAiTurnStats CountAiTurnStats(const cGame& game, int countryId);
