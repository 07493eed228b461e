// What a country sees of the units of the world.
#pragma once

class cCountry;
class cUnitWorld;

// The spotted levels of the world's units as the country sees them, after its turn begins.
void RecalculateVisibility(cCountry& country, cUnitWorld& world);
