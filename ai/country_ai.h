// The computer player's record of one country, as the game object holds it.
#pragma once

// One per country, index country ID - 1 of the game's vector. The fronts, unit lists, candidate moves
// and line-of-defence hexes come with the computer opponent; until then every list is empty and a turn
// is over as soon as it starts.
class cCountryAI {
public:
    cCountryAI() = default;

    // Frees the record's lists; the game's teardown calls it before freeing the record.
    void Clear();
    // Plays the country's whole turn on the worker and returns when it is over.
    void RunTurn();
    // The fewest hex steps from the hex to a unit the record tracks; the largest int when it tracks none.
    int NearestOwnUnitDistance(int column, int row) const;
    // The tracked units within `range` steps of the hex on a hex with a fort level below 5.
    int CountOwnUnitsNear(int column, int row, int range) const;
};
