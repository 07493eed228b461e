// The siege roll of a besieged city.
#pragma once

#include <string>

class cCity;
class cGame;

// The city's defender surrenders, loses a level or holds; the report text. It weighs units, commanders
// and air power, so it is a rule of the game.
void SiegeCheck(cCity& city, cGame& game, std::wstring& text);
