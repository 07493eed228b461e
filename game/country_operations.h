// What the end of the impulse calculates for a country: defeat, production, upkeep, research, doctrine,
// surrender and peace. Rules of the game over a country, so free functions of the game.
#pragma once

#include <string>
#include <vector>

class cCountry;
class cGame;

// --- The end of the impulse's calculations ---
// At war, not the placeholder, and no city of victory points (resources aside) both owned and held.
bool IsDefeated(const cCountry& country, const cGame& game);
// Adds this impulse's production to the PPs; the report's title and body.
void ProductionReport(cCountry& country, cGame& game, std::wstring& title, std::wstring& body);
// Subtracts the upkeep of the land and air units from the PPs; the report only when asked for.
void UnitUpkeep(cCountry& country, cGame& game, std::wstring* title, std::wstring* body);
// The month's research of every technology but the land doctrine.
void ResearchReport(cCountry& country, std::wstring& title, std::wstring& body);
// The month's doctrine countdowns; a human country is told of every new level (a message box, or, when
// `queued` is given, its text appended there for the caller to show once no lock is held).
void RaiseLandDoctrine(cCountry& country, cGame& game, std::vector<std::wstring>* queued = nullptr);
// Surrenders to the country that dealt most of its losses: the report, then every unit, production
// and convoy of it goes and its hexes are annexed. False (nothing changed) when no active country at
// war with it is left to win.
bool Surrender(cCountry& country, cGame& game, std::wstring& title, std::wstring& body);
// Whether the country may be handed land, units, ships or convoys: only one still in the game. Left to an
// inactive country they would stay there for good, and the next save would not load.
bool CountryMayReceive(const cCountry& country);
// Peace with everyone: the wars end, the hexes go back (when asked; an owner no longer in the game gets
// none), the units standing on the other side's hexes go to their pools and the alliance code becomes 0.
// Nothing at peace.
void MakePeace(cCountry& country, cGame& game, bool returnControl);
