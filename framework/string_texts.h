// The string base's texts as the rules use them: copied, and filled with arguments.
#pragma once

#include <string>
#include <string_view>

#include "framework/string_base.h"
#include "kit/format.h"

// The key's text as a string of its own.
inline std::wstring KeyText(std::string_view key) { return gStringBase.LookupText(key); }

// The key's text filled with the arguments by Format's rules (the text is data: a format that does not match
// comes back unfilled and is logged).
template <class... Args>
std::wstring FormatKey(std::string_view key, const Args&... args) {
    return Format(gStringBase.LookupText(key), args...);
}
