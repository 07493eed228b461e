// The effects of events on the world: the computer player's directives, the map, territory and weather, new
// units, ships, harbours and commanders, and the removal, freezing and transfer of units.
#pragma once

#include <string>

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

// Whether a value parameter (kind '.') of the method is one an effect of any family may take: a number within
// what a save holds (kMaxReal either way). Unit.Remove's parameters name units, whose IDs go higher: any
// number. A value outside is absurd: the effect is refused.
bool IsSensibleValue(const sEventMethod& row, double value);
// The method's required parameters all given and its values sensible; otherwise one ERROR line naming the
// effect, its line and event, and false.
bool EffectParamsSensible(const sEventMethod& row, const sEventEffect& effect);
// A parameter as a refusal shows it ("1e+300", "nan", "-inf").
std::wstring DescribeParam(double value);
