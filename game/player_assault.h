// The player's assault plans: the orders of the map click that build, change, cancel and fight them.
#pragma once

#include <memory>

class cGame;
class cOrderSeam;

// The game's orders of the map click: the assault plan's steps of the dispatch and the combat-result dialog;
// every other order of the seam does nothing until its part of the game fills it.
std::unique_ptr<cOrderSeam> MakeGameOrders(cGame& game);
