// Evaluating conditions: the values of the operand methods, read from the running game.
#pragma once

#include "events/event_records.h"

class cGame;

// A real parameter as an integer: truncated toward zero, held within the int range.
int TruncateEventParam(double value);

// The operand's value: its constant, or its method's reading of the game. A parameter that names no
// country, sea node, commander, technology or position, or a hex off the map, logs an ERROR with the
// operand's line and gives 0 (-1 for City.GetOwnSupply); nothing is read outside a table. A method that
// the table lacks ends the program (code 1).
double EvaluateOperand(const sEventOperand& operand, cGame& game);
