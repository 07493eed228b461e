// Translates a readable map source (text grids and a river list) into a map object.
#include "map/map_source.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_file.h"

#include "kit/poison.h"

namespace {

// Turns the text of a map source into a filled map in two passes. The first splits the source into
// numbered lines of words and sorts them into directives, grids and river lines; the second resets
// the map and fills its hexes layer by layer. Terrain goes in first, because the later layers ask
// each hex whether it is water. The first error ends the work with a line number and a message:
// one found in the first pass leaves the map untouched, one found in the second leaves it partly
// filled.
constexpr std::string_view kGridSections[] = {"terrain", "controller", "owner", "original",
                                              "seazone", "beach",      "fort",  "weather"};
// Words besides the section names that end a river list. One missing here would be swallowed as a
// river line whenever it follows "rivers".
constexpr std::string_view kDirectives[] = {"size", "countries", "seed"};
// The position of a name is the direction number used for neighbours and for river bits, so the
// order must follow the hex directions: "SE" is 2.
constexpr std::string_view kSideNames[kHexDirections] = {"N", "NE", "SE", "S", "SW", "NW"};

bool IsGridSection(std::string_view word) {
    for (auto name : kGridSections)
        if (word == name) return true;
    return false;
}

// Tells where a river list stops, as that list has no fixed length. "rivers" counts too, so a
// second river section starts anew and adds its lines to the first.
bool IsKeyword(std::string_view word) {
    if (IsGridSection(word) || word == "rivers") return true;
    for (auto name : kDirectives)
        if (word == name) return true;
    return false;
}

// One source line that is neither blank nor a comment. The tokens are views, not copies, so the
// source text must outlive them.
struct sSourceLine {
    int number;
    std::vector<std::string_view> tokens;
};

std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// Accepts digits alone, so a sign or a decimal point gives no value. The limit of 10 characters
// keeps the sum far inside 64 bits (at most 9999999999) while still admitting the largest 32-bit
// seed, 4294967295.
std::optional<int64_t> ParseNumber(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A numeric cell: '.' is 0, one character 0-9/A-Z/a-z is 0-61, a longer cell a decimal number.
std::optional<int64_t> CellNumber(std::string_view cell) {
    if (cell == ".") return 0;
    // The length decides the reading: "A" is 10 and "z" is 61, while the same 10 can also be
    // written "10" in a row whose cells are separated by blanks.
    if (cell.size() == 1) {
        char c = cell[0];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
        if (c >= 'a' && c <= 'z') return 36 + (c - 'a');
        return std::nullopt;
    }
    return ParseNumber(cell);
}

// One section's cells as text; their meaning is checked only when the map is assembled. Cell k
// lies at column k % width and row k / width, the same order as the map's hexes.
struct sGrid {
    std::vector<std::string_view> cells;  // width * height, row-major
    std::vector<int> rowLines;            // source line of each row
};

// Serves one source only: size, grids and rivers pile up in its fields, so a second Build on the
// same object would find the size already given.
class cSourceBuilder {
public:
    cSourceBuilder(cMap& map, sMapSourceError& error) : map_(map), error_(error) {}

    bool Build(std::string_view source) {
        std::vector<sSourceLine> lines;
        int number = 0;
        for (std::string_view text : SplitLines(source)) {
            // Counted before blank and comment lines are dropped, so that an error names the line
            // as an editor shows it.
            ++number;
            auto tokens = SplitBlanks(text);
            // A '#' opens a comment only as the first character of the first word; later in a line
            // it is an ordinary character.
            if (tokens.empty() || tokens[0][0] == '#') continue;
            lines.push_back({number, std::move(tokens)});
        }
        if (!ReadLines(lines)) return false;
        return Assemble();
    }

private:
    template <class... Args>
    bool Fail(int line, std::wstring_view format, const Args&... args) {
        error_.line = line;
        error_.message = Format(format, args...);
        return false;
    }

    bool ReadLines(const std::vector<sSourceLine>& lines) {
        size_t i = 0;
        while (i < lines.size()) {
            const sSourceLine& line = lines[i];
            const std::string_view word = line.tokens[0];
            // A width of 0 means that no size has been read. Since rows are measured against the
            // size as they are read, nothing but "size" may come before it.
            if (width_ == 0 && word != "size")
                return Fail(line.number, L"the source must start with \"size <width> <height>\"");
            if (word == "size") {
                if (width_ != 0) return Fail(line.number, L"the size is given twice");
                auto w = line.tokens.size() == 3 ? ParseNumber(line.tokens[1]) : std::nullopt;
                auto h = line.tokens.size() == 3 ? ParseNumber(line.tokens[2]) : std::nullopt;
                if (!w || !h || *w < 1 || *h < 1 || *w > kMaxMapSide || *h > kMaxMapSide)
                    return Fail(line.number, L"size needs a width and a height from 1 to %i", kMaxMapSide);
                width_ = static_cast<int>(*w);
                height_ = static_cast<int>(*h);
                ++i;
            } else if (word == "countries") {
                auto n = line.tokens.size() == 2 ? ParseNumber(line.tokens[1]) : std::nullopt;
                // Country IDs are stored in one byte per hex, hence 255. The directive may follow
                // the grids it limits, because their numbers are checked only in Assemble.
                if (!n || *n < 1 || *n > 255) return Fail(line.number, L"countries needs a number from 1 to 255");
                countries_ = static_cast<int>(*n);
                ++i;
            } else if (word == "seed") {
                auto n = line.tokens.size() == 2 ? ParseNumber(line.tokens[1]) : std::nullopt;
                if (!n || *n > UINT32_MAX) return Fail(line.number, L"seed needs a whole number");
                seed_ = static_cast<uint32_t>(*n);
                ++i;
            } else if (IsGridSection(word)) {
                if (line.tokens.size() != 1) return Fail(line.number, L"a section name stands alone on its line");
                if (grids_.count(word)) return Fail(line.number, L"section %S is given twice", word);
                sGrid& grid = grids_[word];
                ++i;
                // Rows are taken by count, without looking for keywords: on a map four wide, the
                // line "fort" inside a controller grid is a row of four cells.
                for (int row = 0; row < height_; ++row, ++i) {
                    if (i >= lines.size())
                        return Fail(line.number, L"section %S has %i rows, the map is %i high", word, row, height_);
                    if (!ReadRow(lines[i], word, grid)) return false;
                }
            } else if (word == "rivers") {
                if (line.tokens.size() != 1) return Fail(line.number, L"a section name stands alone on its line");
                // The list runs to the next keyword or the end of the source and may be empty. Its
                // lines are only stored here, because checking them needs the finished terrain.
                ++i;
                while (i < lines.size() && !IsKeyword(lines[i].tokens[0])) rivers_.push_back(lines[i++]);
            } else {
                return Fail(line.number, L"unknown word \"%S\"", word);
            }
        }
        if (width_ == 0) return Fail(0, L"the source is empty (no size)");
        if (!grids_.count("terrain")) return Fail(0, L"the source has no terrain section");
        return true;
    }

    bool ReadRow(const sSourceLine& line, std::string_view section, sGrid& grid) {
        const auto& tokens = line.tokens;
        // Separate words are tried before single characters. On a map one wide, "12" is therefore
        // one cell of value 12; on a map two wide it is the two cells 1 and 2.
        if (static_cast<int>(tokens.size()) == width_) {
            grid.cells.insert(grid.cells.end(), tokens.begin(), tokens.end());
        } else if (tokens.size() == 1 && static_cast<int>(tokens[0].size()) == width_) {
            for (size_t k = 0; k < tokens[0].size(); ++k) grid.cells.push_back(tokens[0].substr(k, 1));
        } else {
            // A lone word is counted by its characters and several words by their number, so the
            // message speaks of the form the row seems to be written in.
            const int cells = tokens.size() == 1 ? static_cast<int>(tokens[0].size()) : static_cast<int>(tokens.size());
            return Fail(line.number, L"a row of section %S has %i cells, the map is %i wide", section, cells, width_);
        }
        grid.rowLines.push_back(line.number);
        return true;
    }

    // Reads a numeric grid into `out` (one value per hex), checking the range.
    bool NumberGrid(std::string_view section, int64_t highest, std::vector<int>& out) {
        // The section must be present, as at() throws otherwise; callers look for it first or pass
        // one they know was read.
        const sGrid& grid = grids_.at(section);
        out.resize(grid.cells.size());
        for (size_t k = 0; k < grid.cells.size(); ++k) {
            auto value = CellNumber(grid.cells[k]);
            // With a width of 10, cell 23 is column 3 of row 2. Both count from 0, in the messages
            // too.
            const int column = static_cast<int>(k % width_), row = static_cast<int>(k / width_);
            if (!value || *value > highest)
                return Fail(grid.rowLines[row], L"section %S: \"%S\" at column %i is not a number from 0 to %i",
                            section, grid.cells[k], column, static_cast<int>(highest));
            out[k] = static_cast<int>(*value);
        }
        return true;
    }

    int LineOf(std::string_view section, int row) const { return grids_.at(section).rowLines[row]; }

    bool Assemble() {
        // Everything before this point works on text alone. From here on a failure leaves a map
        // that is reset but incomplete, so the caller must not use it after false.
        map_.Reset(width_, height_);
        const size_t count = static_cast<size_t>(width_) * height_;
        auto hexAt = [&](size_t k) -> sHex& { return map_.Hexes()[k]; };

        // Terrain.
        const sGrid& terrain = grids_.at("terrain");
        for (size_t k = 0; k < count; ++k) {
            // A cell of several characters becomes '?', which is not among the codes, so it fails
            // below like an unknown letter.
            const char c = terrain.cells[k].size() == 1 ? terrain.cells[k][0] : '?';
            // The position of a letter is the terrain value stored in the hex: '~' gives 0, 'f'
            // gives 2, 'd' gives 7. Reordering the string would change the terrain of every map.
            const char* codes = "~.frshmd";
            int value = -1;
            for (int t = 0; t < 8; ++t)
                if (codes[t] == c) value = t;
            if (value < 0)
                return Fail(terrain.rowLines[k / width_], L"terrain \"%S\" at column %i is none of ~ . f r s h m d",
                            terrain.cells[k], static_cast<int>(k % width_));
            hexAt(k).terrain = static_cast<uint8_t>(value);
        }

        // Countries: owner defaults to the controller, the original owner to the owner.
        std::vector<int> controller(count, 0), owner, original;
        if (grids_.count("controller") && !NumberGrid("controller", countries_, controller)) return false;
        if (grids_.count("owner")) {
            if (!NumberGrid("owner", countries_, owner)) return false;
        } else {
            owner = controller;
        }
        if (grids_.count("original")) {
            if (!NumberGrid("original", countries_, original)) return false;
        } else {
            original = owner;
        }
        for (size_t k = 0; k < count; ++k) {
            sHex& hex = hexAt(k);
            const int column = static_cast<int>(k % width_), row = static_cast<int>(k / width_);
            // Water must have none of the three IDs and land must have all three. The check runs
            // after the defaults are filled in, so one missing controller also shows up as a
            // missing owner where that section is left out.
            const bool anyCountry = controller[k] || owner[k] || original[k];
            if (hex.IsWater() && anyCountry)
                return Fail(LineOf(grids_.count("controller") ? "controller" : "terrain", row),
                            L"water hex %i,%i has a controller or owner", column, row);
            if (!hex.IsWater() && (!controller[k] || !owner[k] || !original[k]))
                return Fail(grids_.count("controller") ? LineOf("controller", row) : 0,
                            L"land hex %i,%i needs a controller, an owner and an original owner", column, row);
            // The casts lose nothing, as NumberGrid has held the values to countries_, which is at
            // most 255.
            hex.controller = static_cast<uint8_t>(controller[k]);
            hex.owner = static_cast<uint8_t>(owner[k]);
            hex.originalOwner = static_cast<uint8_t>(original[k]);
        }

        if (!ReadSeaZones(count)) return false;
        if (!ReadBeachesAndForts(count)) return false;
        if (!ReadWeather(count)) return false;
        if (!ReadRivers()) return false;

        // Terrain picture variants, drawn from the seed with the game's generator rule.
        uint32_t state = seed_;
        for (size_t k = 0; k < count; ++k) {
            // The unsigned product wraps at 32 bits, which the generator relies on. Water hexes
            // take a draw as well, so changing one hex's terrain leaves the variants of the others
            // alone.
            state = state * 214013u + 2531011u;
            const int draw = static_cast<int>((state >> 16) & 0x7FFF);
            // Scales a draw of 0 to 32767 down to 0 to 5. Seed 1 draws 41 first, and 41 * 6 /
            // 32768 is 0; its second draw, 18467, gives 3.
            hexAt(k).tileVariant = static_cast<uint8_t>(draw * 6 / 32768);
        }
        // Comes last, when every layer is in place; a source that fails earlier never gets here.
        map_.BuildCoastalIndex();
        return true;
    }

    bool ReadSeaZones(size_t count) {
        std::vector<int> zones(count, 0);
        // Keeps '.' apart from a written 0, since both read as the number 0. On land a written 0
        // stays 0, while '.' asks for the zone of a neighbouring water hex.
        std::vector<bool> given(count, false);
        if (grids_.count("seazone")) {
            const sGrid& grid = grids_.at("seazone");
            if (!NumberGrid("seazone", UINT16_MAX, zones)) return false;
            for (size_t k = 0; k < count; ++k) given[k] = grid.cells[k] != ".";
        }
        for (size_t k = 0; k < count; ++k) {
            sHex& hex = map_.Hexes()[k];
            const int column = static_cast<int>(k % width_), row = static_cast<int>(k / width_);
            if (hex.IsWater() && zones[k] == 0)
                return Fail(grids_.count("seazone") ? LineOf("seazone", row) : 0,
                            L"water hex %i,%i needs a sea zone", column, row);
            hex.seaNode = static_cast<uint16_t>(zones[k]);
        }
        // A coast faces the zone of its first water neighbour, in the order the game searches.
        for (size_t k = 0; k < count; ++k) {
            sHex& hex = map_.Hexes()[k];
            // This needs a pass of its own: the water to the south or east would not have its zone
            // yet in the loop above. Zones are copied from water alone, so the order of the land
            // hexes does not matter.
            if (hex.IsWater() || given[k]) continue;
            for (int direction : {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW}) {
                // Null beyond the map's edge. A land hex with no water beside it keeps zone 0.
                const sHex* n = map_.GetNeighbour(hex.column, hex.row, direction);
                if (n && n->IsWater()) {
                    hex.seaNode = n->seaNode;
                    break;
                }
            }
        }
        return true;
    }

    bool ReadBeachesAndForts(size_t count) {
        if (grids_.count("beach")) {
            const sGrid& grid = grids_.at("beach");
            for (size_t k = 0; k < count; ++k) {
                const int column = static_cast<int>(k % width_), row = static_cast<int>(k / width_);
                const std::string_view cell = grid.cells[k];
                if (cell != "." && cell != "b")
                    return Fail(grid.rowLines[row], L"beach \"%S\" at column %i is neither b nor .", cell, column);
                if (cell == "b" && map_.Hexes()[k].IsWater())
                    return Fail(grid.rowLines[row], L"water hex %i,%i cannot be a beach", column, row);
                map_.Hexes()[k].beach = cell == "b" ? 1 : 0;
            }
        }
        if (grids_.count("fort")) {
            std::vector<int> forts;
            if (!NumberGrid("fort", kMaxFortLevel, forts)) return false;
            for (size_t k = 0; k < count; ++k) {
                const int column = static_cast<int>(k % width_), row = static_cast<int>(k / width_);
                // A fort cell of 0 or '.' is accepted on water, so a full grid can cover sea and
                // land alike.
                if (forts[k] && map_.Hexes()[k].IsWater())
                    return Fail(LineOf("fort", row), L"water hex %i,%i cannot be fortified", column, row);
                map_.Hexes()[k].fortLevel = static_cast<uint8_t>(forts[k]);
            }
        }
        return true;
    }

    bool ReadWeather(size_t count) {
        // Without the section the hexes keep the weather that Reset left them.
        if (!grids_.count("weather")) return true;
        const sGrid& grid = grids_.at("weather");
        for (size_t k = 0; k < count; ++k) {
            const std::string_view cell = grid.cells[k];
            const char c = cell.size() == 1 ? cell[0] : '?';
            int weather = -1;
            switch (c) {
                case '.': case 'g': case 'G': weather = WEATHER_GOOD; break;
                case 's': case 'S': weather = WEATHER_SNOW; break;
                case 'm': case 'M': weather = WEATHER_MUD; break;
                default: break;
            }
            if (weather < 0)
                return Fail(grid.rowLines[k / width_], L"weather \"%S\" at column %i is none of g s m G S M .", cell,
                            static_cast<int>(k % width_));
            sHex& hex = map_.Hexes()[k];
            hex.weather = weather;
            // 'S' and 's' both give snow, but 'S' stores 0 and 's' stores 1. The '.' is no
            // capital, so it stores 1 with good weather.
            hex.weatherRoll = (c >= 'A' && c <= 'Z') ? 0 : 1;
        }
        return true;
    }

    bool ReadRivers() {
        for (const sSourceLine& line : rivers_) {
            const auto& tokens = line.tokens;
            // The first word is sure to exist, because blank lines were dropped in Build.
            auto column = ParseNumber(tokens[0]);
            auto row = tokens.size() >= 2 ? ParseNumber(tokens[1]) : std::nullopt;
            if (!column || !row || tokens.size() < 3)
                return Fail(line.number, L"a river line is \"<column> <row> <side> [<side>...]\"");
            if (!map_.IsInside(static_cast<int>(*column), static_cast<int>(*row)))
                return Fail(line.number, L"river hex %i,%i is off the map", static_cast<int>(*column),
                            static_cast<int>(*row));
            const int c = static_cast<int>(*column), r = static_cast<int>(*row);
            for (size_t t = 2; t < tokens.size(); ++t) {
                int side = -1;
                for (int d = 0; d < kHexDirections; ++d)
                    if (tokens[t] == kSideNames[d]) side = d;
                if (side < 0) return Fail(line.number, L"river side \"%S\" is none of N NE SE S SW NW", tokens[t]);
                // Both sides of the edge carry the river, so movement sees it from either hex; water never does.
                sHex& hex = map_.GetHex(c, r);
                // Null at the map's edge, where the river is then carried by this hex alone.
                sHex* other = map_.GetNeighbour(c, r, side);
                bool placed = false;
                if (!hex.IsWater()) {
                    // One bit per side: side SE of this hex sets bit 2 (value 4), and the
                    // neighbour gets NW, bit 5 (value 32). Because bits are only added, naming the
                    // same edge from both hexes does no harm.
                    hex.riverSides |= static_cast<uint8_t>(1 << side);
                    placed = true;
                }
                if (other && !other->IsWater()) {
                    other->riverSides |= static_cast<uint8_t>(1 << OppositeDirection(side));
                    placed = true;
                }
                // Reached when the edge lies between two water hexes, or between water and the
                // outside of the map.
                if (!placed)
                    return Fail(line.number, L"river on side %S of hex %i,%i has no land beside it", tokens[t], c, r);
            }
        }
        return true;
    }

    cMap& map_;
    sMapSourceError& error_;
    // 0 until the size directive is read; ReadLines uses that as its test for a missing or
    // repeated size.
    int width_ = 0;
    int height_ = 0;
    int countries_ = 255;
    uint32_t seed_ = 1;
    // The keys and cells are views into the source text, so it must stay alive until Build
    // returns.
    std::map<std::string_view, sGrid> grids_;
    std::vector<sSourceLine> rivers_;
};

}  // namespace

// Clears the error first, so one left from an earlier call does not outlast a success.
bool BuildMapFromSource(std::string_view source, cMap& map, sMapSourceError& error) {
    error = {};
    return cSourceBuilder(map, error).Build(source);
}
