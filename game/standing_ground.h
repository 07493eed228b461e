// Who may no longer stand or lie where they are: the one pass after a change of who is allied with or at war
// with whom.
#pragma once

class cGame;

// Every land and air unit on the map that may no longer stand on its hex (cUnit::MayStandOn) leaves for its
// pool as a unit on a lost hex does, and every fleet leaves a port held by an enemy of its country. Run after any
// change of alliance, war or peace (a surrender and an annexation too); call under the game lock.
void LeaveForbiddenGround(cGame& game);
