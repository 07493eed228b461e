// The rules that tie a whole game's tables together, checked over a live game: the save reader refuses a save
// that breaks one, and the play checks count every one that a step of play or an effect breaks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cGame;

// What a load makes of a broken rule it mends: done to the game in memory, as the load would do it to
// what it reads; returns what was done, for the log.
using LoadMend = std::function<std::wstring()>;

// One broken rule, placed where a save of the game would hold it.
struct sContradiction {
    std::wstring path;   // the file of the game's folder that holds the row
    long long line = 0;  // the row's line as it was read; 0 for what play made (or no line at all)
    std::wstring field;
    std::wstring text;
    LoadMend mend;  // empty: the load ends with the rule's error

    // "<path> line <line>, field <field>: <text>", or without the line when there is none.
    std::wstring Where() const;
};

// Every contradiction of the game, in a fixed order: the hexes, the holders of land, units and convoys, the
// alliances and wars, where units stand, what each unit's row says of it, the countries rows name, IDs given
// twice, the units aboard ships, the fleets, their ships and orders, the seas the computer's records name, the commanders, the city graph's links, the
// ports' sizes, the country that closes each impulse, the numbers out of their stored ranges, the commanders
// marked assigned who lead nobody. Each is a rule a reader of the save holds, so that a game without one saves
// into a folder that loads. The rows are named in `folder` when given (a save being written), else in the
// game's own folder. Call under the game lock.
std::vector<sContradiction> FindContradictions(const cGame& game, std::wstring_view folder = {});

// What the rules allow and play reaches, yet a reader of the save may not expect: a convoy from a port its
// country and its allies do not hold (it does not sail until the port is theirs again). Logged as WARNINGs.
std::vector<sContradiction> FindOddities(const cGame& game);

// Every contradiction a load of the game's save would mend (a row it drops, a link it makes again) mended in
// the game now, the way the load would, each logged as a WARNING naming the row in `folder` (as
// FindContradictions names it); returns how many. A save written after it holds what its load makes of it.
// Call under the game lock.
int MendWhatALoadMends(cGame& game, std::wstring_view folder = {});

// The load's end: the first contradiction (every one is logged) ends the load with the table error that names
// file, line and field; without one, every oddity is logged as a WARNING.
void RequireNoContradiction(const cGame& game);
