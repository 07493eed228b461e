// What an e-mail game's folder carries from one player's machine to the next besides the game: whom it was
// sent to, the boxes kept for players at other machines, and the events pass an event was handed on from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "units/convoy.h"

// A box meant for one country's player alone, kept until he loads the game: a message box, or his convoys'
// results.
struct sKeptBox {
    int countryId = 0;
    bool convoyResults = false;
    std::wstring caption;  // a message box's
    std::wstring text;
    std::vector<sConvoyResult> convoys;  // the convoy results' rows (their texts only)
};

struct sPbemHandOver {
    int addressee = 0;  // the e-mail player the folder was sent to; 0 when unknown (an older folder)
    std::vector<sKeptBox> kept;
    // The events pass an event was handed on from: that event, answered first at its player's machine, and
    // the events the pass had already checked at the sender's (-1: no pass handed on).
    int pendingEvent = -1;
    std::vector<int> checkedEvents;
};

// "pbem_hand_over.csv", UTF-16LE text.
inline constexpr std::wstring_view kPbemHandOverFile = L"pbem_hand_over.csv";

// Writes the record into the save folder; false (logged) when the file is not written whole.
bool WritePbemHandOver(std::wstring_view folder, const sPbemHandOver& record);

// Reads the record of a saved folder; a folder without the file (not an e-mail game, an older save) leaves it
// empty. A country ID outside 1..countryCount, a bad number or an unknown line ends the load naming the line.
void LoadPbemHandOver(std::wstring_view folderPattern, int countryCount, sPbemHandOver& record);

// The text of a field with ';', line breaks and '\' escaped, and back.
std::wstring EscapeHandOverField(std::wstring_view text);
std::wstring UnescapeHandOverField(std::wstring_view text);
