// A saved game's Info.ini checked against itself and its scenario's Info.ini.
#pragma once

#include <string_view>

class cScenarioConstants;
struct sGameInfo;

// Run once the scenario's constants are read. The save always writes Save/Turn (a missing or misspelt key would
// restart the clock), writes the scenario's Duration/Turns back unchanged, and its date is the scenario's start
// date moved on by the impulses played (Save/Turn less the scenario's own). Each mismatch ends the load naming
// the file, the line and the key. A scenario folder loaded as a saved game has no other scenario to agree with.
void RequireSavedInfoAgrees(std::wstring_view folderPattern, const sGameInfo& info,
                            const cScenarioConstants& constants);
