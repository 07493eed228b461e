// Whether a text fits the 8-bit files' code page (Windows-1252), for the entries that refuse what it cannot hold.
#pragma once

#include <string_view>

// Whether every character has a Windows-1252 byte, so that the text comes back from an 8-bit file as it was
// (EncodeCp1252 would write a '?' for any other). Defined beside the codec.
bool FitsCp1252(std::wstring_view text);
