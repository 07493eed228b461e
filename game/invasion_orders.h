// The landing of a unit aboard a landing ship on a beach of the ship's sea zone: the check that says whether
// and why not, and the landing itself for the player's fleets dialog and the computer's invasions.
#pragma once

#include <string>

class cCombatDraws;
class cGame;
class cJednostkaMorska;
struct sCombatResult;

// What a landing came to.
struct sLanding {
    bool fought = false;     // an enemy unit held the beach: the assault's record tells how it went
    bool succeeded = false;  // the unit stands on the beach
    int strengthLost = 0;    // per cent, landing on an empty beach
    int seaNode = 0;         // where the ship lay, before it left the game
    std::wstring unitName;
    std::wstring text;       // an empty beach: the message, and its title
    std::wstring title;
};

// Why the country may not land the ship's unit on the hex, or empty when it may: its own landing ship in a sea
// zone, carrying a unit, and a beach of the zone held by an enemy, free or held by an enemy unit.
std::wstring LandingRefusal(cGame& game, cJednostkaMorska& ship, int column, int row, int countryId);

// Checks, then lands: the ship leaves the game, the unit fights its way ashore or comes ashore at a cost, and
// dies when it fails. For the computer an empty beach only kills a unit the loss would destroy; for the
// player it costs the loss on a hex not friendly. The fight's record goes to `result`.
std::wstring AmphibiousLanding(cGame& game, cJednostkaMorska& ship, int column, int row, bool computer,
                               cCombatDraws& draws, sCombatResult& result, sLanding& out);

// The player's landing from the fleets dialog: the landing under the lock, the ship's zone as the player now
// sees it, and the combat result or the message box.
void PlayerAmphibiousInvasion(cGame& game, cJednostkaMorska& ship, int column, int row);
