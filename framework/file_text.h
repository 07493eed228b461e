// What the player types that goes into the game's 8-bit files: kept as typed, or refused with the reason.
#pragma once

#include <string>
#include <string_view>

#include "kit/text_codec.h"

// The key of why a name typed for one of the game's files cannot be kept as typed: a letter the 8-bit files
// cannot hold, the files' own separators (a table's semicolon, a tab, a line break), or more characters than
// the file keeps; nullptr when it can be kept. A name is refused as it is typed, never changed on its way.
inline const char* FileFieldRefusalKey(std::wstring_view text, size_t maxLength) {
    if (!FitsCp1252(text)) return "text_refusal_not_cp1252";
    if (text.find_first_of(L";\t\r\n") != std::wstring_view::npos) return "text_refusal_separator";
    if (text.size() > maxLength) return "text_refusal_too_long";
    return nullptr;
}
