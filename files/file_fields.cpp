// Shared pieces of the scenario table readers.
#include "files/file_fields.h"

#include <cmath>

#include "countries/country_list.h"
#include "countries/scenario_constants.h"
#include "files/save_set.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_builder.h"
#include "map/load_errors.h"

#include "kit/poison.h"

// Turns the text of table fields and rows into checked values for the loaders. NextRow yields a
// data row, StrictInt and StrictReal trim a field and answer nullopt unless all of it is a number,
// and RequireInt and RequireReal add the range check. Failed checks end the load through
// LoadError, so code after a check can rely on it. The reader and the map of seen IDs belong to
// the caller; nothing is kept here between calls.
int FieldInt(std::wstring_view text) {
    // Only the leading number matters, and a number has at most a few dozen characters.
    return ParseConstInt(EncodeCp1252(text.substr(0, 64)));
}


namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// The result is a view into the caller's text and must not outlive it; an all-blank field becomes
// empty.
std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

bool Digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips a run of digits; their number.
size_t Digits(std::wstring_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && Digit(text[i])) ++i;
    // 0 when no digit stands at `i`, which StrictReal uses to refuse a part without digits.
    return i - start;
}

}  // namespace

std::optional<int> StrictInt(std::wstring_view text) { return ParseTableInt(Trimmed(text)); }

// Walks the number's form by hand before converting, so words and trailing text never reach
// ParseConstFloat. For "-1.5e3" the sign moves `i` to 1, the digits and point to 4, the exponent
// to 6, the text's size.
std::optional<double> StrictReal(std::wstring_view text) {
    text = Trimmed(text);
    size_t i = 0;
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ++i;
    size_t digits = Digits(text, i);
    if (i < text.size() && text[i] == L'.') {
        ++i;
        digits += Digits(text, i);
    }
    // Digits on both sides of the point count together: "5." and ".5" pass with one, "." and "-"
    // have none.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
        // An exponent needs a digit of its own, so "1e" and "1e+" are refused.
        if (Digits(text, i) == 0) return std::nullopt;
    }
    // Leftover text, such as the "abc" of "12abc", leaves `i` short of the end.
    if (i != text.size() || text.size() > 400) return std::nullopt;
    const double value = ParseConstFloat(EncodeCp1252(text));
    // A well-formed number can still be too large for a double, as "1e999" is.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

void NotANumber(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view text, bool whole) {
    // LoadError does not return, so the message below is only for a field with visible text.
    if (Trimmed(text).empty()) LoadError(path, line, field, L"the field is empty");
    std::wstring shown(text.substr(0, 40));
    LoadError(path, line, field, Format(whole ? L"\"%s\" is not a whole number" : L"\"%s\" is not a number", shown));
}

int RequireInt(std::wstring_view text, std::wstring_view path, long long line, std::wstring_view field, int min,
               int max) {
    const std::optional<int> value = StrictInt(text);
    // NotANumber does not return, so `*value` below is read only when there is one.
    if (!value) NotANumber(path, line, field, text, true);
    if (*value < min || *value > max) LoadError(path, line, field, Format(L"%i is outside %i to %i", *value, min, max));
    return *value;
}

double RequireReal(std::wstring_view text, std::wstring_view path, long long line, std::wstring_view field, double min,
                   double max) {
    const std::optional<double> value = StrictReal(text);
    if (!value) NotANumber(path, line, field, text, false);
    // Negated because every comparison with a NaN is false: one would end the load instead of
    // passing.
    if (!(*value >= min && *value <= max))
        LoadError(path, line, field, Format(L"%f is outside %f to %f", *value, min, max));
    return *value;
}

// Declared [[noreturn]], so TableLoadError must not return either: the callers go on without
// checking again.
void LoadError(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem) {
    TableLoadError(path, line, field, problem);
}

void RequireCountry(const cCountryList& countries, int id, std::wstring_view path, long long line,
                    std::wstring_view field) {
    if (!countries.ById(id)) LoadError(path, line, field, Format(L"%i names no country", id));
}

void RequireHex(const cMap& map, int column, int row, bool offMapAllowed, std::wstring_view path, long long line,
                std::wstring_view field) {
    if (map.IsInside(column, row)) return;
    // Only the exact pair counts as off the map; (-1, 3) is still refused.
    if (offMapAllowed && column == -1 && row == -1) return;
    LoadError(path, line, field, Format(L"hex (%i, %i) is not on the map", column, row));
}

void RequireNewId(std::map<int, long long>& seen, int id, std::wstring_view path, long long line) {
    // emplace leaves an existing entry alone, so `at->second` is still the line of the first use.
    // The caller needs a fresh map for each file.
    auto [at, added] = seen.emplace(id, line);
    if (!added)
        LoadError(path, line, L"ID", Format(L"ID %i is given twice, first at line %i", id, static_cast<int>(at->second)));
}

bool NextRow(cCsvReader& reader, std::wstring_view path, size_t needed, size_t most) {
    while (!reader.AtEnd()) {
        const size_t count = static_cast<size_t>(reader.ReadRecord(true));
        const auto& fields = reader.Fields();
        // A line of blanks arrives as one blank field and is passed over even when one field would
        // be enough.
        if (count == 0 || (count == 1 && Trimmed(fields[0]).empty())) continue;
        // The field named is the first one missing: a row of 5 where 7 are needed names field 6.
        if (count < needed)
            LoadError(path, RowLine(reader), Format(L"%i", static_cast<int>(count) + 1),
                      Format(L"the row has %i fields, %i needed", static_cast<int>(count), static_cast<int>(needed)));
        // Blank surplus fields are tolerated: with `most` 70, a row of 72 passes if its last two
        // are blank.
        for (size_t i = most; i < count; ++i)
            if (!Trimmed(fields[i]).empty())
                LoadError(path, RowLine(reader), Format(L"%i", static_cast<int>(i) + 1),
                          Format(L"the row has more than %i fields", static_cast<int>(most)));
        return true;
    }
    return false;
}

long long RowLine(const cCsvReader& reader) { return static_cast<long long>(reader.RecordCount()); }

namespace {

// A table that holds only its end line lost everything before it: no writer writes the end line first.
void RequireNoEndLineFirst(std::wstring_view firstLine, std::wstring_view path) {
    // Trimmed first, so that a CR or blanks around the end line do not hide it.
    if (TrimBlanks(firstLine) == DecodeCp1252(kSaveEndLine))
        LoadError(path, 1, L"header", L"the saved table holds its end line where its header line belongs");
}

}  // namespace

void RequireHeader(const cCsvReader& reader, std::wstring_view path) {
    if (!reader.BeginsWithComment()) LoadError(path, 1, L"header", L"the saved table does not begin with its header line");
    RequireNoEndLineFirst(DecodeCp1252(reader.FirstLine()), path);
}

void RequireHeaderLine(const cLineFile& file, std::wstring_view path) {
    if (!file.BeginsWithComment()) LoadError(path, 1, L"header", L"the saved table does not begin with its header line");
    RequireNoEndLineFirst(file.FirstLine(), path);
}

bool ReadGameFile(const std::wstring& path, std::string& bytes) {
    // Emptied first, so that an earlier file's bytes are not taken for this one's.
    bytes.clear();
    return ReadGameFileBytes(ResolvePath(std::wstring_view(path)), bytes);
}

// Unlike Trimmed, returns a copy that may outlive the argument.
std::wstring TrimBlanks(std::wstring_view text) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return std::wstring(text.substr(b, e - b));
}
