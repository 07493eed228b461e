// The effects of events on the world: the computer player's directives, the map, territory and weather, new
// units, ships, harbours and commanders, and the removal, freezing and transfer of units.
#pragma once

#include "events/event_records.h"

class cGame;
struct sEventMethod;

// Runs one effect of those four families on the game; the caller holds the game lock. A parameter that names
// no hex of the map, no sea node of the kind the effect needs, no country, technology, position, unit type or
// level refuses the effect: one ERROR line with the effect's line, nothing changed. Returns false for a
// refused effect and for a method of another family; true when the effect ran (also when it found nothing
// to act on, as a hex without a city).
bool RunWorldEffect(cGame& game, const sEventEffect& effect);

// Whether the method is one of the four families above.
bool IsWorldEffect(const sEventEffect& effect);

// The method's required parameters all given and each value parameter (kind '.') a number within what a save
// holds (kMaxReal either way; Unit.Remove's, which name units, any number); otherwise one ERROR line naming
// the effect, its line and event, and false. Every family's effects are refused so.
bool EffectParamsSensible(const sEventMethod& row, const sEventEffect& effect);

// Every receiving parameter (kind 'R') of the method that names a country names one that may receive
// (CountryMayReceive); otherwise one ERROR line naming the effect, its line and event, and false. Both
// dispatches ask it before an effect runs.
bool EffectReceiversMayReceive(const cGame& game, const sEventMethod& row, const sEventEffect& effect);
