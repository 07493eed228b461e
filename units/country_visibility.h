// What a country sees of the units of the world.
#pragma once

class cCountry;
class cUnit;
class cUnitWorld;

// The spotted levels of the world's units as the country sees them, after its turn begins.
void RecalculateVisibility(cCountry& country, cUnitWorld& world);

// Whether the country's player sees the unit, the one rule every text a player reads asks before it names
// one: its own and its allies' units always, every unit without fog of war, and another's only where the
// viewing country's map draws it (a spotted level other than 0). The spotted levels are the viewing
// country's alone, so a country that is not viewing sees nothing of its enemies.
bool CountrySeesUnit(cUnitWorld& world, int countryId, const cUnit& unit);
