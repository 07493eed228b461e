// The rules that tie a whole game's tables together, checked over a live game: the save reader refuses a save
// that breaks one, and the play checks count every one that a step of play or an effect breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cFleet;
class cGame;
class cUnit;
struct sCommander;

// What a load makes of a broken rule it mends, named; a save does it to the game before it writes
// (game/save_mends.h). The check only tells it: it changes nothing.
enum class eLoadMend {
    kNone,                 // the load ends with the rule's error
    kRelinkCommander,      // the commander leads the one unit that names him
    kDropAirUnit,          // the air unit's row is dropped: the unit leaves the game
    kListAboardByShip,     // the unit aboard is listed with the units aboard ships of its ship's kind
    kShipCarriesUnit,      // the unit's ship carries it
    kUnitNamesItsShip,     // the unit aboard names the ship it rides
    kNoHexAboard,          // the unit aboard names no hex
    kNamesNoShip,          // the unit ashore names no ship
    kShipCarriesNothing,   // the ship's cargo is not aboard: it carries nothing
    kFleetListsAsLoaded,   // the fleet lists the ships that name it, in the order the load reads them
};

// One broken rule, placed where a save of the game would hold it.
struct sContradiction {
    std::wstring path;   // the file of the game's folder that holds the row
    long long line = 0;  // the row's line as it was read; 0 for what play made (or no line at all)
    std::wstring field;
    std::wstring text;
    eLoadMend mend = eLoadMend::kNone;
    // What the mend is done to (the check's view of the game; the mend finds the object in the game it mends).
    const cUnit* unit = nullptr;
    const sCommander* commander = nullptr;
    const cFleet* fleet = nullptr;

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

// The load's end: the first contradiction (every one is logged) ends the load with the table error that names
// file, line and field; without one, every oddity is logged as a WARNING.
void RequireNoContradiction(const cGame& game);
