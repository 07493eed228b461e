// The day the game's calendar shows, which the reports are dated with too.
#pragma once

#include "files/game_folders.h"

class cGame;

// On the first turn the start day the scenario names (the load's first refresh has already moved the date
// on by an impulse), afterwards the first day of the impulse.
sStartDayLabel CalendarDay(const cGame& game);
