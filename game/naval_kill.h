// Ships leaving the game, and the best commander of a sea node handed on to the ships without one.
#pragma once

class cUnit;
struct sWezelGrafuMorz;

// Takes a ship out of its fleet and the game and deletes it; with `killCargo` the land unit it carries
// dies with it, else that unit stays aboard without a transporter. Nothing for a land or air unit.
void KillNavalUnit(cUnit& unit, bool killCargo);
// The best commander (most skill) of the country's fleets in the node leads every ship of them without an
// own commander; a country of 0 or below does it for every owner present, in ID order.
void ApplyBestCommander(sWezelGrafuMorz& node, int countryId);
