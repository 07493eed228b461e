// Fleets and the ports they lie in.
#pragma once

class cGame;

// Every fleet lying in a port its owner may not enter (a war begun, a port handed on by an event) leaves it,
// as one captured is left.
void FleetsLeaveEnemyPorts(cGame& game);
