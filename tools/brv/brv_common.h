// brv's shared pieces: exit codes, the subcommand table's signature and the small helpers every subcommand uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cGame;

namespace brv {

// The exit codes every subcommand keeps to.
enum eExitCode : int {
    kExitDone = 0,
    kExitFatalData = 1,   // the game's fatal line is the last on standard error
    kExitBadUsage = 2,
    kExitInvariant = 3,   // an invariant of the game was found violated
    kExitOrderRefused = 4,
};

using Arguments = std::vector<std::string>;

// Writes the message and the usage to standard error; returns kExitBadUsage.
int Usage(const char* message);
// One line of brv's own on standard error, after the game's log lines gathered before it (the log, written
// in blocks, may share standard error).
void ErrorLine(const std::string& line);
void PrintLine(std::string_view key, const std::wstring& value);
// The folder as a load pattern with one "%s" for the file name.
std::wstring LoadPatternOf(std::wstring folder);
// Spreads a small seed over the generator's whole state: seeded as given, 0 to about 1650 all start with
// a draw below 1/6 of the range, so every such seed rolled the same first die.
uint32_t MixSeed(uint32_t seed);
// A whole number from the command line; false when it is not one or out of range.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value);
// "C,R" as a hex's column and row; false when it is not two whole numbers.
bool ParseColumnRow(const std::string& text, int& column, int& row);
// "--seed S" among the arguments (taken out); false when it is malformed or given twice.
bool TakeSeed(Arguments& args, std::optional<long long>& seed);
// A text on one output line: its line breaks written as "\n", carriage returns dropped, so that every value
// stays on its key's line.
std::wstring OneLine(const std::wstring& text);
std::string OneLineUtf8(const std::wstring& text);

// One function per subcommand, each in its own file.
int RunLoad(const Arguments& args);
int RunSim(const Arguments& args);
int RunResave(const Arguments& args);
int RunRender(const Arguments& args);
int RunProbe(const Arguments& args);
int RunModes(const Arguments& args);
int RunEvents(const Arguments& args);
// The land-combat kinds of brv probe, run on the loaded game: args are the defender's and the attackers'
// hexes ("C,R"), and for an assault an optional "--seed S".
int RunProbeOdds(cGame& game, const Arguments& args);
int RunProbeAssault(cGame& game, const Arguments& args);
// The air kinds of brv probe: range air:<id>, airfight, recon and levelup.
int RunProbeAirRange(cGame& game, const Arguments& args);
int RunProbeAirFight(cGame& game, const Arguments& args);
int RunProbeRecon(cGame& game, const Arguments& args);
int RunProbeLevelUp(cGame& game, const Arguments& args);
// The unit panel's kind of brv probe: args are the unit's ID.
int RunProbeUnit(cGame& game, const Arguments& args);
// The reports window's kind: the country's ID, the report kind and an optional "--tab N".
int RunProbeReports(cGame& game, const Arguments& args);
// The developer dialog's kind: the country's ID and one change ("--pp TEXT", "--dp TEXT", "--human 0|1",
// "--fire ID").
int RunProbeDeveloper(cGame& game, const Arguments& args);
// The diplomacy panel's kind: args are the actor's ID, the hex ("C,R") and the options of an act.
int RunProbeDiplomacy(cGame& game, const Arguments& args);
// The sea kinds of brv probe: a sea node as a country sees it (args: node ID, --viewer, --seed), and a ship's
// values (probe unit ship:<ID>).
int RunProbeSeaNode(cGame& game, const Arguments& args);
int RunProbeShip(cGame& game, const std::string& idText);
// The fleets kind of brv probe: the fleet's ID, an optional "--as ID" and the order with its arguments.
int RunProbeFleet(cGame& game, const Arguments& args);
// The hex kind of brv probe: args are the hex ("C,R"); one line of what the hex holds.
int RunProbeHex(cGame& game, const Arguments& args);
// probe_land.cpp: upgrade, levelup of a land unit, paradrop, the units manager's rows.
int RunProbeUpgrade(cGame& game, const Arguments& args);
int RunProbeLandLevelUp(cGame& game, const Arguments& args);
int RunProbeParadrop(cGame& game, const Arguments& args);
int RunProbeUnitsManager(cGame& game, const Arguments& args);
// The sea battles kind: the zone's ID (or "all"), fleet moves "--move <fleet-ID>:<node>" and "--seed S".
int RunProbeSeaBattle(cGame& game, const Arguments& args);
// The convoys kind of brv probe: the country's ID and an optional "--seed S"; runs the supply pass.
int RunProbeConvoys(cGame& game, const Arguments& args);
// The economy's kinds: a country's purchases (args: country, item, "--level L") and research (country, tech).
int RunProbePurchase(cGame& game, const Arguments& args);
int RunProbeResearch(cGame& game, const Arguments& args);
// The strike kinds: strike air:<id>|ship:<id> C,R, shore fleet:<id> C,R and nuke air:<id> C,R, each [--seed S].
int RunProbeStrike(cGame& game, const Arguments& args);
int RunProbeShore(cGame& game, const Arguments& args);
int RunProbeNuke(cGame& game, const Arguments& args);
// patrols <country>: the computer's patrol share, each ship's zone and the fleets after the split; seasafe
// <country> <node> [--seed S]: the ships it sees there and whether it would land.
int RunProbePatrols(cGame& game, const Arguments& args);
int RunProbeSeaSafe(cGame& game, const Arguments& args);

}  // namespace brv
