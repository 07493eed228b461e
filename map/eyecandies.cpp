// Map decorations: the per-hex records and the scenario's table that fills them for a map skin.
#include "map/hex_map.h"

#include <charconv>
#include <climits>
#include <optional>

#include "framework/string_base.h"
#include "framework/texture.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// Fills one decoration record per hex from a table of nine whole numbers a row. LoadEyecandies
// first resets the records through AllocEyecandies, then takes the table row by row; a row reaches
// its record only after its nine numbers parse and its hex proves to be on the map. Bad rows are
// logged and skipped, and the rest still load. Eyecandy reads the records back with the same
// row-major index, column + row * width.
constexpr int kEyecandyFields = 9;

// A whole decimal number between blanks, within int; nullopt for anything else.
std::optional<int> WholeNumber(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 127) return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!narrow.empty() && narrow.front() == '+') narrow.erase(0, 1);
    int value = 0;
    const char* end = narrow.data() + narrow.size();
    auto [ptr, error] = std::from_chars(narrow.data(), end, value);
    // The test of ptr refuses text with a tail, such as 12a or 1.5; a number outside int comes
    // back as an error.
    if (narrow.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A cell index of the decoration sheet as the record stores it: 167 n + 1, held inside int.
int CellPixel(int n) {
    // Worked out in long long because 167 * n can pass int: n = 2 gives 335, and from n = 6429592
    // up the result stays at INT_MAX / 2.
    const long long pixel = 167LL * n + 1;
    if (pixel > INT_MAX / 2) return INT_MAX / 2;
    if (pixel < INT_MIN / 2) return INT_MIN / 2;
    return static_cast<int>(pixel);
}

// A skin name that could leave the scenario folder is no file name.
bool PlainName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"/\\:") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

}  // namespace

void cMap::AllocEyecandies() {
    if (width_ <= 0 || height_ <= 0) {
        eyecandies_.clear();
        Log(std::wstring(gStringBase.LookupText("critical_error:_map_cannot_have_0_height_or_0_width!")));
        return;
    }
    eyecandies_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), sEyecandy{});
}

// kNone is static, so the reference returned for a hex off the map stays valid. The size test
// covers records not allocated for the present grid, since Reset changes the grid but leaves
// eyecandies_ alone.
const sEyecandy& cMap::Eyecandy(int column, int row) const {
    static const sEyecandy kNone;
    if (!IsInside(column, row)) return kNone;
    const size_t index = static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_);
    return index < eyecandies_.size() ? eyecandies_[index] : kNone;
}

// True means the table was read, even if rows were skipped; after false no record holds table
// data. A null skin picks the plain table, while an empty name is refused.
bool cMap::LoadEyecandies(std::wstring_view folder, const std::wstring* skin) {
    AllocEyecandies();
    if (gTextureSlots[16].texture == 0) return false;
    const std::wstring path = skin ? Format(L"%s\\eyecandies_%s.csv", folder, *skin) : Format(L"%s\\eyecandies.csv", folder);
    cLineFile file;
    if ((skin && !PlainName(*skin)) || !file.Load(path, cLineFile::eText::kCp1252, eNulByte::kRefusesTheFile)) {
        Log(L"ERROR unable to load eyecandies data:");
        Log(path);
        return false;
    }
    while (file.Next()) {
        const int lineNumber = static_cast<int>(file.LineNumber());
        const std::wstring_view line = file.Line();
        if (line.empty() || file.IsComment()) continue;
        const std::vector<std::wstring> fields = file.Fields(true);
        if (fields.size() < kEyecandyFields) {
            Log(L"WARNING incorrect entry in %s/eyecandies.csv:\n%s", folder, std::wstring(line));
            continue;
        }
        int values[kEyecandyFields] = {};
        bool whole = true;
        for (int k = 0; k < kEyecandyFields && whole; ++k) {
            const std::optional<int> value = WholeNumber(fields[static_cast<size_t>(k)]);
            if (!value) {
                Log(L"ERROR incorrect entry data format: %s",
                    Format(L"field %i \"%s\" of line %i is not a whole number", k + 1,
                           std::wstring(fields[static_cast<size_t>(k)]), lineNumber));
                whole = false;
            } else {
                values[k] = *value;
            }
        }
        if (!whole) continue;
        // The table is scenario data: a hex off the map would write outside the records.
        if (!IsInside(values[0], values[1])) {
            Log(L"WARNING eyecandies entry off the map (%i,%i) in %s, line %i", values[0], values[1], path, lineNumber);
            continue;
        }
        // A later row for the same hex overwrites the earlier one.
        sEyecandy& record = eyecandies_[static_cast<size_t>(values[0]) + static_cast<size_t>(values[1]) * width_];
        record.layer = values[2];
        // Each layer up lowers the depth by 0.01: layer 0 gives 0.99, layer 39 gives 0.6.
        record.depth = static_cast<float>(0.6 + (39.0 - static_cast<double>(values[2])) / 100.0);
        for (int w = 0; w < 3; ++w) {
            // For w = 0 the pair is values 3 and 4, for w = 2 it is values 7 and 8.
            record.cells[static_cast<size_t>(w)][0] = CellPixel(values[3 + 2 * w]);
            record.cells[static_cast<size_t>(w)][1] = CellPixel(values[4 + 2 * w]);
        }
    }
    return true;
}
