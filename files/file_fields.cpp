// Shared pieces of the scenario table readers.
#include "files/file_fields.h"


#include "countries/country_list.h"
#include "countries/scenario_constants.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"

#include "kit/poison.h"

int FieldInt(std::wstring_view text) {
    // Only the leading number matters, and a number has at most a few dozen characters.
    return ParseConstInt(EncodeCp1252(text.substr(0, 64)));
}

float FieldFloat(std::wstring_view text) { return NarrowToFloat(ParseConstFloat(EncodeCp1252(text.substr(0, 400)))); }

void LoadError(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem) {
    FatalExit(Format(L"ERROR: %s line %i, field %s: %s", std::wstring(path), static_cast<int>(line), std::wstring(field),
                     std::wstring(problem)),
              1);
}

void RequireCountry(const cCountryList& countries, int id, std::wstring_view path, long long line,
                    std::wstring_view field) {
    if (!countries.ById(id)) LoadError(path, line, field, Format(L"%i names no country", id));
}

void RequireHex(const cMap& map, int column, int row, bool offMapAllowed, std::wstring_view path, long long line,
                std::wstring_view field) {
    if (map.IsInside(column, row)) return;
    if (offMapAllowed && column == -1 && row == -1) return;
    LoadError(path, line, field, Format(L"hex (%i, %i) is not on the map", column, row));
}

void RequireNewId(std::map<int, long long>& seen, int id, std::wstring_view path, long long line) {
    auto [at, added] = seen.emplace(id, line);
    if (!added)
        LoadError(path, line, L"ID", Format(L"ID %i is given twice, first at line %i", id, static_cast<int>(at->second)));
}

void RequireHeader(const cCsvReader& reader, std::wstring_view path) {
    if (!reader.BeginsWithComment()) LoadError(path, 1, L"header", L"the saved table does not begin with its header line");
}

bool ReadGameFile(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    return ReadFileBytes(ResolvePath(std::wstring_view(path)), bytes);
}

std::wstring TrimBlanks(std::wstring_view text) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::wstring(text.substr(b, e - b));
}
