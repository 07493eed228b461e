// Building an artificial harbour on a friendly coastal hex: the check that says whether and why not, and the act.
#pragma once

#include <string>
#include <string_view>

class cCountry;
class cGame;
class cMulberry;
struct sHex;

// Why the current country may not build a harbour on a hex; the first rule that fails, in this order.
enum class eHarbourRefusal {
    kNone,          // allowed
    kNoCountry,     // nobody's turn
    kNotLand,       // a water hex
    kNotCoastal,    // no beach
    kOccupied,      // a unit stands there
    kNotFriendly,   // no controller, or one neither the country nor an ally at peace with it
    kTooFewPoints,  // the price exceeds the country's production points
};

// The harbour's price for the current country (its constant 1128); 0 when nobody's turn.
float HarbourPrice(cGame& game);
eHarbourRefusal HarbourRefusal(cGame& game, const sHex& hex);

// A new harbour's name from the country's name for the type and a number: formatted with it when the name
// takes one number, else the number follows the name; at most 99 characters.
std::wstring ArtificialHarbourName(std::wstring_view typeName, int number);

// Builds the owner's harbour on the hex and makes it the hex's unit; nothing is checked or paid (the caller
// has decided the hex takes it).
cMulberry* PlaceArtificialHarbour(cGame& game, sHex& hex, const cCountry& owner, std::wstring_view name);
// Checks again (a second click must not build a second harbour or pay twice), then builds the harbour for
// the hex's controller, places it on the hex and charges the current country. Null when refused.
cMulberry* BuildArtificialHarbour(cGame& game, sHex& hex);
