// The string base's texts as the rules use them: copied, and filled with arguments.
#pragma once

#include <string>
#include <string_view>

#include "framework/string_base.h"
#include "kit/format.h"
#include "kit/text_codec.h"

// The key's text as a string of its own.
inline std::wstring KeyText(std::string_view key) { return gStringBase.LookupText(key); }

// The key's text filled with the arguments by Format's rules (the text is data: a format that does not match
// comes back unfilled and is logged).
template <class... Args>
std::wstring FormatKey(std::string_view key, const Args&... args) {
    return Format(gStringBase.LookupText(key), args...);
}

// Why a text the player enters cannot go into the game's 8-bit files (a name of a unit, a fleet, a ship, a
// play-by-e-mail game or player); empty when it fits. Every entry that writes to such a file asks this, so the
// name is kept as typed or refused as it is typed, never turned into question marks.
inline std::wstring FileTextRefusal(std::wstring_view text) {
    return FitsCp1252(text) ? std::wstring() : KeyText("text_refusal_not_cp1252");
}
