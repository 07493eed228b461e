// The game tests' scenario fixture, built into the interface tests too: the save and pause tests play on
// a real loaded game.
#include "../game/scenario_fixture.cpp"
