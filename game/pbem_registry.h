// The play-by-e-mail registry of this machine: data\pbem\repo.dat, which player this machine plays in each game.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class cCountryList;
class cPlayerController;

// One record of repo.dat: the game name in UTF-16LE (at most 249 characters, zero-terminated, zeros after
// the terminator) and the player ID. The reader and the writer walk these field sizes.
struct sPbemRepoRecord {
    static constexpr size_t kNameUnits = 250;
    static constexpr size_t kNameBytes = kNameUnits * 2;
    static constexpr size_t kIdBytes = 4;
    static constexpr size_t kBytes = 504;

    std::u16string name;  // at most kNameUnits - 1 units
    int playerId = 0;
};
static_assert(sPbemRepoRecord::kNameBytes + sPbemRepoRecord::kIdBytes == sPbemRepoRecord::kBytes);

// "data\pbem\repo.dat".
std::wstring PbemRegistryPath();

// Registers the game name with the player ID, or updates the first record of that name in place. The
// data\pbem folder is made when missing; a registry that cannot be opened ends the program (code 1) after
// "ERROR: unable to open repo.dat. Exiting". A failed write logs an ERROR line and returns false.
bool StorePbemGameId(int playerId, std::wstring_view gameName);

// The player ID registered for the game name, without registering it: 0 when the registry is missing, cannot
// be read or holds no record of the name.
int FindPbemGameId(std::wstring_view gameName);

// The player ID registered for the game name. A name met for the first time is registered with the
// "PBEM Player ID" of the next human country to move (the controller's NextCountry) and that ID is
// returned; when no human country is left, nothing is stored and the result is 0.
int GetPbemGameId(std::wstring_view gameName, const cPlayerController& controller, const cCountryList& countries);
