// The map-building tool: merges the weather tables into a map read from map.brv and writes output_map.brv.
#include "map/map_builder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/format.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace {

// Merges three CSV tables into a map and writes the result as a new map file. The weather table
// sets the state and roll flag of single hexes; the two area tables then add monthly chances over
// rectangles of hexes. A table that cannot be opened is logged and skipped, and a bad record is
// logged and dropped whole, so neither keeps the other data from being saved.
constexpr int kAreaMonthField = 4;  // fields 5 to 16 hold January to December

void WarnBadEntry(const std::wstring& path, int line) {
    Log(L"WARNING: bad entry in file %s (line %i)", path, line);
}

}  // namespace

// Trims blanks and tabs, takes one optional sign, then accepts digits only. Text that is not
// wholly a number gives no value instead of a partial one: " -12 " gives -12, while "3.5" and "1
// 2" give nothing.
std::optional<int> ParseTableInt(std::wstring_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == L' ' || text[begin] == L'\t')) ++begin;
    while (end > begin && (text[end - 1] == L' ' || text[end - 1] == L'\t')) --end;
    if (begin == end) return std::nullopt;
    bool negative = false;
    if (text[begin] == L'-' || text[begin] == L'+') {
        negative = text[begin] == L'-';
        // A sign with no digit after it is no number.
        if (++begin == end) return std::nullopt;
    }
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        // The limit is one above INT32_MAX so that the digits of -2147483648 get through. Testing
        // after each digit also keeps the 64-bit value from overflowing, however long the text is.
        if (value > INT32_MAX + int64_t{1}) return std::nullopt;
    }
    if (negative) value = -value;
    // Turns away 2147483648 without a minus, which the looser limit in the loop let pass.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Each record gives column, row, state and flag; further fields are ignored. When a hex is listed
// twice, the later record wins.
void ApplyWeatherTable(cMap& map, const std::wstring& path) {
    Log(L"Loading weather state from weather.csv");
    cCsvReader reader(path);
    if (!reader.IsOpened()) {
        Log(L"ERROR: file does not exist");
        return;
    }
    while (!reader.AtEnd()) {
        const int count = reader.ReadRecord(false);
        const int line = static_cast<int>(reader.RecordCount());
        if (count == 0) continue;  // empty line or comment
        const auto& fields = reader.Fields();
        if (count < 4) {
            WarnBadEntry(path, line);
            continue;
        }
        auto column = ParseTableInt(fields[0]), row = ParseTableInt(fields[1]);
        auto state = ParseTableInt(fields[2]), flag = ParseTableInt(fields[3]);
        // The empty tests come first, so the state is read only when it parsed.
        if (!column || !row || !state || !flag || *state < 0 || *state >= kWeatherStates) {
            WarnBadEntry(path, line);
            continue;
        }
        // GetHex answers with hex (0, 0) for a place off the map, so without this test a stray
        // record would overwrite that corner.
        if (!map.IsInside(*column, *row)) {
            Log(L"WARNING: hex %i,%i off the map in file %s (line %i)", *column, *row, path, line);
            continue;
        }
        sHex& hex = map.GetHex(*column, *row);
        hex.weather = *state;
        // Only 1 turns the monthly roll on; another number, such as 2 or -1, is stored as 0.
        hex.weatherRoll = *flag == 1 ? 1 : 0;
    }
}

// Chances are added to what the hex already holds, so overlapping areas build up: 30 and then 20
// raise a month by 50.
void ApplyChanceAreas(cMap& map, const std::wstring& path, eChanceTable table) {
    Log(table == eChanceTable::Snow ? L"Loading winter_area.csv" : L"Loading mud_area.csv");
    cCsvReader reader(path);
    if (!reader.IsOpened()) {
        Log(L"ERROR: file does not exist");
        return;
    }
    while (!reader.AtEnd()) {
        const int count = reader.ReadRecord(true);
        const int line = static_cast<int>(reader.RecordCount());
        const auto& fields = reader.Fields();
        // A row of bare separators has fields but no content, so it is passed over here before the
        // bounds test could warn about it.
        if (count == 0 || std::all_of(fields.begin(), fields.end(), [](const auto& f) { return f.empty(); }))
            continue;  // empty line or comment
        std::optional<int> bounds[4];
        // Bounds that a short record lacks stay empty and are caught by the next test.
        for (int i = 0; i < 4; ++i)
            if (i < count) bounds[i] = ParseTableInt(fields[i]);
        if (!bounds[0] || !bounds[1] || !bounds[2] || !bounds[3]) {
            WarnBadEntry(path, line);
            continue;
        }
        int months[kMonths] = {};
        bool emptyField = false, bad = false;
        for (int m = 0; m < kMonths; ++m) {
            const int index = kAreaMonthField + m;
            if (index >= count || fields[index].empty()) {
                emptyField = true;
                continue;
            }
            auto value = ParseTableInt(fields[index]);
            // The months are collected before a hex is touched, so one bad value drops the record
            // without leaving it half applied.
            if (!value || *value < 0 || *value > 255) bad = true;
            else months[m] = *value;
        }
        if (bad) {
            WarnBadEntry(path, line);
            continue;
        }
        // The record still applies, with 0 added for its empty months, and gets one warning
        // however many are empty.
        if (emptyField) Log(L"WARNING: empty field in file %s (line %i)", path, line);

        // Columns first..last inclusive, rows first..bound-1; only the part on the map.
        const int64_t firstColumn = std::max<int64_t>(*bounds[0], 0);
        const int64_t lastColumn = std::min<int64_t>(*bounds[2], map.GetWidth() - 1);
        const int64_t firstRow = std::max<int64_t>(*bounds[1], 0);
        // Row bounds 10 and 12 cover rows 10 and 11, and equal bounds cover none. The subtraction
        // is done in 64 bits so that the lowest int cannot overflow.
        const int64_t lastRow = std::min<int64_t>(int64_t{*bounds[3]} - 1, map.GetHeight() - 1);
        for (int64_t row = firstRow; row <= lastRow; ++row)
            for (int64_t column = firstColumn; column <= lastColumn; ++column) {
                sHex& hex = map.GetHex(static_cast<int>(column), static_cast<int>(row));
                auto& chances = table == eChanceTable::Snow ? hex.snowChance : hex.mudChance;
                // A sum past 255 stays at 255 ("always"), never wraps round to a small chance.
                for (int m = 0; m < kMonths; ++m)
                    chances[m] = static_cast<uint8_t>(std::min(chances[m] + months[m], 255));
            }
    }
}

bool cMap::LoadWithWeather(std::wstring_view pathPattern) {
    // A map object of its own: the game's hexes, and the pointers into them, stay untouched.
    cMap map;
    std::wstring path;
    map.ReadMapFile(pathPattern, true, path);
    // Each table name fills the same pattern as the map's, so the tables are looked for beside it.
    ApplyWeatherTable(map, Format(pathPattern, L"weather.csv"));
    ApplyChanceAreas(map, Format(pathPattern, L"winter_area.csv"), eChanceTable::Snow);
    ApplyChanceAreas(map, Format(pathPattern, L"mud_area.csv"), eChanceTable::Mud);
    // The result tells only whether the file was written; skipped tables or records do not make it
    // false.
    return map.SaveToFile(pathPattern, eMapSaveTarget::OutputPattern);
}
