// The developer tool's changes to a country: its points and who controls it, each announced to every
// country as a cheating report.
#pragma once

#include <string>
#include <string_view>

class cCountry;
class cGame;

// The kind of the developer tool's reports.
inline constexpr int kReportCheating = 30;

// A number typed into a box, read as the original platform did: leading blanks, an optional sign and the
// digits that follow; 0 without digits. Beyond the 32-bit range it saturates at +-2147483647.
int ReadTypedNumber(std::wstring_view text);
// One cheating report with the text for every country, IDs 1 to the number of countries.
void ReportToAllCountries(cGame& game, std::wstring_view text);
// The points become the typed value, held within what a save holds (+-kMaxCount), through the country's own
// operations (the information panel follows), with a report "<name> PP changed from <old> to <new>
// (<difference> added)" naming the value they end at.
void DeveloperSetProductionPoints(cGame& game, cCountry& country, int typed);
void DeveloperSetDiplomaticPoints(cGame& game, cCountry& country, int typed);
// Human or computer control from the country's next turn on, with "<name> controller changed to Human|AI";
// false (nothing reported) when it already is.
bool DeveloperSetController(cGame& game, cCountry& country, bool human);
// Fires the scripted event of the ID at once and handles it as the end of an impulse handles a fired one (its
// dialog for a human's visible event opened without waiting, else the computer's choice), then reports
// "Fired event <ID>" to every country. False, nothing reported, when no event has the ID.
bool DeveloperFireEvent(cGame& game, int eventId);
