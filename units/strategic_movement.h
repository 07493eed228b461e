// Strategic movement of a unit: which cities it may reach through its country's city groups, and their markers.
#pragma once

class cCity;
class cJednostka;
class cStrategicMovement;
struct sStrategicWorld;

// Whether the unit may move strategically to the city: from the city of its supply source, within its
// country's groups (the world groups for a neutral), to a city its country or an ally holds; an air unit
// needs only the source and the holder.
bool SameStrategicGroup(const cStrategicMovement& movement, const sStrategicWorld& game, const cJednostka& unit,
                        const cCity& target);
// Clears the markers, then marks every city the unit may reach (unless a unit stands there) and the free
// land hexes around it held by the city's holder or an ally.
void MarkStrategicDestinations(const cStrategicMovement& movement, const sStrategicWorld& game,
                               const cJednostka& unit);
