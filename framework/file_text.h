// What the player types that goes into the game's 8-bit files: kept as typed, or refused with the reason.
#pragma once

#include <string>
#include <string_view>

#include "framework/string_texts.h"
#include "kit/code_page.h"

// Why a text the player enters cannot go into the game's 8-bit files (a name of a unit, a fleet, a ship, a
// play-by-e-mail game or player, an address); empty when it fits. Every entry that writes to such a file asks
// this, so that a name is never turned into question marks.
inline std::wstring FileTextRefusal(std::wstring_view text) {
    return FitsCp1252(text) ? std::wstring() : KeyText("text_refusal_not_cp1252");
}
