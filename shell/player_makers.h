// Hands the game the makers of its players above it: the computer opponent and the scripted events.
#pragma once

// Once at start, before any game loads: the program, brv, the benchmarks and the test programs.
void InstallGamePlayers();
