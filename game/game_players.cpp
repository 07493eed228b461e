// The makers of the game's players, set once by whatever runs the game.
#include "game/game_players.h"

#include "kit/poison.h"

namespace {
sGamePlayerMakers gMakers;
}  // namespace

void SetGamePlayerMakers(const sGamePlayerMakers& makers) { gMakers = makers; }

const sGamePlayerMakers& GamePlayerMakers() { return gMakers; }
