// brv's shared helpers.
#include "tools/brv/brv_common.h"

#include <cstdio>

#include "kit/text_codec.h"

#include "kit/poison.h"

namespace brv {

// Turns command-line text into checked values, and the game's wide strings into UTF-8 output. The
// parsers answer with a bool and leave the error message to the caller; ParseColumnRow and
// TakeSeed both rest on ParseNumber for digits and range. PrintLine writes its value unchanged, so
// a text that may hold line breaks goes through OneLine first.
void PrintLine(std::string_view key, const std::wstring& value) {
    std::printf("%.*s=%s\n", static_cast<int>(key.size()), key.data(), EncodeUtf8(value).c_str());
}

// The folder as a pattern with one "%s" for the file name; a '%' of the path itself is doubled.
std::wstring LoadPatternOf(std::wstring folder) {
    std::wstring pattern;
    for (wchar_t c : folder) {
        if (c == L'%') pattern += L'%';
        pattern += c;
    }
    while (!pattern.empty() && (pattern.back() == L'/' || pattern.back() == L'\\')) pattern.pop_back();
    // With the trailing separators gone, "maps/x//" gives "maps/x/%s"; a folder of "/" alone
    // becomes empty and still gives "/%s".
    return pattern + L"/%s";
}

uint32_t MixSeed(uint32_t seed) {
    // The finalizer of MurmurHash3: every input bit moves every output bit.
    seed ^= seed >> 16;
    seed *= 0x85EBCA6Bu;
    seed ^= seed >> 13;
    seed *= 0xC2B2AE35u;
    seed ^= seed >> 16;
    return seed;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
    // At most 18 characters, sign included, keep std::stoll within long long, so it cannot throw
    // for range.
    if (text.empty() || text.size() > 18) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::stoll(text);
    return value >= low && value <= high;
}

bool ParseColumnRow(const std::string& text, int& column, int& row) {
    const size_t comma = text.find(',');
    long long c = 0, r = 0;
    // Both outputs stay untouched unless both halves parse: "12,-3" gives 12 and -3, while "1,2,3"
    // fails on the rest "2,3".
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), -1000000, 1000000, c) ||
        !ParseNumber(text.substr(comma + 1), -1000000, 1000000, r))
        return false;
    column = static_cast<int>(c);
    row = static_cast<int>(r);
    return true;
}

bool TakeSeed(Arguments& args, std::optional<long long>& seed) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--seed") continue;
        long long value = 0;
        if (seed || i + 1 >= args.size() || !ParseNumber(args[i + 1], 0, 4294967295LL, value)) return false;
        seed = value;
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        // Steps back onto the argument that moved into this place; at 0 the unsigned index wraps
        // and ++i returns it to 0.
        --i;
    }
    return true;
}

std::wstring OneLine(const std::wstring& text) {
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\n')
            line += L"\\n";
        else if (c != L'\r')
            line += c;
    }
    return line;
}

std::string OneLineUtf8(const std::wstring& text) { return EncodeUtf8(OneLine(text)); }

}  // namespace brv
