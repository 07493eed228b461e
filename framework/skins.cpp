// Map and units skins: their sheets, the appearance tables that place every picture and label, zoom choice.
#include "framework/skins.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/game_file.h"
#include "kit/helpers.h"
#include "kit/paths.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "kit/text_codec.h"
#include "framework/texture.h"
#include "platform/text.h"

#include "kit/poison.h"

// Turns the text tables of a map or units skin into global records and points the current
// appearance at the one that suits the zoom. A load runs in order: sheets into texture slots, then
// tables, then fonts, then the choice by zoom, because fonts need the faces read from the tables
// and the choice needs their thresholds. The tables are positional: a line's place in its record
// and a field's place in its line decide the meaning. Records are overwritten in place by the next
// load, and hooks let the game load its own parts alongside.
std::array<sSpriteDepth, kSpriteDepthCount> gSpriteDepths;
std::array<sCityAppearance, kCityRecords> gCityAppearances;
// Points at the first record from the start, so it can be followed before a skin is loaded. It
// refers to the array's storage, so a reload changes what it shows without moving it.
const sCityAppearance* gCityAppearance = &gCityAppearances[0];
sApLabel gApLabel;
std::array<std::array<sUnitSkin, kUnitSkinEntries>, UNIT_SKIN_CATEGORIES> gUnitSkins;
std::array<const sUnitSkin*, UNIT_SKIN_CATEGORIES> gUnitAppearance = {
    &gUnitSkins[UNIT_SKIN_LAND][0], &gUnitSkins[UNIT_SKIN_AIR][0], &gUnitSkins[UNIT_SKIN_NAVAL][0]};
sSkinGameHooks gSkinGameHooks;

namespace {

constexpr size_t kMaxSkinLine = 499;
const wchar_t* const kUnitTableFiles[UNIT_SKIN_CATEGORIES] = {L"land_units.csv", L"air_units.csv",
                                                              L"naval_units.csv"};

// A fixed set, unlike iswspace, whose answer depends on the locale.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// Alpha is 255 throughout. Each component is masked to its low byte, so 256 counts as 0 and -1 as
// 255, and none spills into its neighbour: 255, 128, 0 gives 0xFFFF8000.
uint32_t ColourOf(int r, int g, int b) {
    return 0xFF000000u + (static_cast<uint32_t>(r) & 0xFF) * 65536u + (static_cast<uint32_t>(g) & 0xFF) * 256u +
           (static_cast<uint32_t>(b) & 0xFF);
}

// The fields of a line of an 8-bit skin file: ';'-separated, empty fields kept so that positions hold.
std::vector<std::wstring> SplitFields(std::string_view line) {
    // The result holds at least one field, even for an empty line, which is why callers may read
    // fields[0] unchecked. "a;;b" gives three fields, and a closing ';' adds an empty last one.
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        size_t sep = line.find(';', start);
        fields.push_back(DecodeCp1252(line.substr(start, sep == std::string_view::npos ? sep : sep - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return fields;
}

// The lines of an 8-bit skin file, each cut to the longest line the format allows.
bool ReadSkinLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadGameFileBytes(path, bytes)) return false;
    // Remembered over the whole file so that the warning appears once, not for each long line.
    bool cut = false;
    for (std::string_view line : SplitLines(std::string_view(bytes))) {
        if (line.size() > kMaxSkinLine) {
            line = line.substr(0, kMaxSkinLine);
            cut = true;
        }
        lines.emplace_back(line);
    }
    if (cut) Log(L"WARNING: %S: lines longer than %i characters were cut", path, static_cast<int>(kMaxSkinLine));
    return true;
}

// A missing field reads as 0, just as an empty one does.
int FieldInt(const std::vector<std::wstring>& fields, size_t index) {
    return index < fields.size() ? SkinToInt(fields[index]) : 0;
}

// Both halves must be filled in: where to cut from the sheet and where to draw. By now
// source.right and source.bottom are corners, x + width and y + height, so it is those sums that
// are tested against zero.
bool PictureInUse(const sSkinElement& e) {
    return e.source.right != 0 && e.source.bottom != 0 && e.rect.right != 0 && e.rect.bottom != 0;
}

bool RectInUse(const sSkinElement& e) { return e.rect.right != 0 && e.rect.bottom != 0; }

// Elements 0 to 5 are pictures and need both rectangles; 6 to 8 are label boxes and must also have
// some width and height; 9 and 10 need only a rectangle. This runs once the whole record has been
// read, as a picture's two rectangles come from different lines.
void FinishCityRecord(sCityAppearance& record) {
    for (int i = 0; i < 6; ++i) record.elements[i].inUse = PictureInUse(record.elements[i]);
    for (int i = 6; i < 9; ++i) {
        const sSkinRect& box = record.elements[i].rect;
        record.elements[i].inUse = RectInUse(record.elements[i]) && box.right != box.left && box.bottom != box.top;
    }
    for (int i = 9; i < 11; ++i) record.elements[i].inUse = RectInUse(record.elements[i]);
}

// One line of a city record, counted from 0 after its '#' line.
void ApplyCityLine(sCityAppearance& record, int line, const std::vector<std::wstring>& fields,
                   const std::string& path) {
    // Only warns and never stops the parsing: with too few fields ParseSkinRect returns a default
    // rectangle, and the lines that follow keep their positions.
    auto needs = [&](size_t count) {
        if (fields.size() >= count) return true;
        Log(L"WARNING: %S: line %i of an appearance record has %i fields, %i needed", path, line,
            static_cast<int>(fields.size()), static_cast<int>(count));
        return false;
    };
    if (line == 0) {
        needs(1);
        record.threshold = FieldInt(fields, 0);
    } else if (line <= 12) {
        needs(4);
        sSkinElement& element = record.elements[(line - 1) / 2];
        if (line % 2 == 1)
            element.source = ParseSkinRect(fields, true);
        else
            element.rect = ParseSkinRect(fields, false);
    } else if (line <= 15) {
        // A label line of four fields is a box without a font (switched off); a font half there is not.
        needs(fields.size() > 4 ? 13 : 4);
        record.elements[6 + line - 13].rect = ParseSkinRect(fields, true);
        ParseSkinFont(fields, record.fonts[line - 13], 4);
    } else {
        needs(4);
        record.elements[9 + line - 16].rect = ParseSkinRect(fields, false);
    }
}

// Compares nothing, whatever the name says: it reads the version, and UnitSkinLayout does the
// comparing. "1.03" gives 103, "1.1" gives 110 because a missing decimal counts as zero, and "2"
// gives 200. Further decimals are ignored. False means that no digit was found, and hundredths is
// then 0.
bool ParseVersionAtLeast103(std::wstring_view text, int& hundredths) {
    // "1.03": whole part and two decimals, compared as hundredths so that no float rounding decides.
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    int whole = 0;
    size_t i = 0;
    bool digits = false;
    // The limit stops the whole part below 1000000, so multiplying it by 100 still fits an int.
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && whole < 100000) {
        whole = whole * 10 + (text[i++] - L'0');
        digits = true;
    }
    int fraction = 0;
    if (i < text.size() && text[i] == L'.') {
        ++i;
        for (int place = 0; place < 2; ++place) {
            fraction *= 10;
            if (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
                fraction += text[i++] - L'0';
                digits = true;
            }
        }
    } else {
        fraction = 0;
    }
    hundredths = whole * 100 + fraction;
    return digits;
}

// Truncates, so 0.999 gives 99. NaN and values too large for the cast give 0; the negated test is
// what catches NaN.
int ZoomPercent(float zoom) {
    float z = zoom * 100.0f;
    if (!(z > -2e9f && z < 2e9f)) return 0;
    return static_cast<int>(z);
}

}  // namespace

// Reads as much of a number as there is: blanks, one sign, then digits up to the first other
// character. "12px" gives 12 and "abc" gives 0, with no error reported.
int SkinToInt(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    int64_t value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + (text[i++] - L'0');
        // Held after each digit so that a long run of digits cannot overflow 64 bits. The limit is
        // one above the largest int so that -2147483648 comes out exact; a positive value is cut
        // to 2147483647 below.
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) value = int64_t(std::numeric_limits<int>::max()) + 1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// With relative set, the third and fourth numbers are a width and a height: 10;20;30;40 becomes
// the corners 10, 20, 40, 60. Without it the four numbers are kept as they are. Fewer than four
// fields from first on give a default rectangle, never a partly filled one.
sSkinRect ParseSkinRect(const std::vector<std::wstring>& fields, bool relative, size_t first) {
    sSkinRect rect;
    if (fields.size() < first + 4) return rect;
    int a = SkinToInt(fields[first]);
    int b = SkinToInt(fields[first + 1]);
    int c = SkinToInt(fields[first + 2]);
    int d = SkinToInt(fields[first + 3]);
    if (relative) {
        // Corners in 64 bits first: the sum of two file values may not fit an int.
        auto clampInt = [](int64_t v) {
            return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
        };
        rect = {a, b, clampInt(int64_t(a) + c), clampInt(int64_t(b) + d)};
    } else {
        rect = {a, b, c, d};
    }
    return rect;
}

// Takes nine fields from first on: face, height, weight, then red, green and blue for each of two
// colours. The font is reset before the count is checked, so a failed call leaves a default font
// and not the previous skin's.
bool ParseSkinFont(const std::vector<std::wstring>& fields, sSkinFont& font, size_t first) {
    font = sSkinFont();
    if (fields.size() < first + 9) return false;
    font.face = fields[first];
    font.height = std::clamp(SkinToInt(fields[first + 1]), -kFontHeightLimit, kFontHeightLimit);
    int weight = SkinToInt(fields[first + 2]);
    // The file's weight is scaled to the 0..1000 range: 0 gives 100, 75 gives 700, and 113 or more
    // gives 1000. The product is formed in 64 bits because a large file value times 8 would
    // overflow an int.
    font.weight = static_cast<int>(std::clamp<int64_t>(int64_t(weight) * 8 + 100, 0, 1000));
    font.color1 = ColourOf(SkinToInt(fields[first + 3]), SkinToInt(fields[first + 4]), SkinToInt(fields[first + 5]));
    font.color2 = ColourOf(SkinToInt(fields[first + 6]), SkinToInt(fields[first + 7]), SkinToInt(fields[first + 8]));
    return true;
}

// ---- map skin tables

void ResetSpriteDepths() {
    // An even staircase from back to front: entry 0 has depth 1.0, entry 10 has depth 0.8.
    for (int i = 0; i < kSpriteDepthCount; ++i) gSpriteDepths[i] = {2 * i, 1.0f - 0.02f * static_cast<float>(i)};
}

// Entries are matched by position, with '#' lines not counted. An empty line is not skipped here:
// it reads as 0, which gives depth 0.99. Entries that the file does not reach keep their earlier
// values, so the caller resets them first.
bool ReadSpriteDepths(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadSkinLines(path, lines)) return false;
    int entry = 0;
    for (const std::string& line : lines) {
        if (entry >= kSpriteDepthCount) break;
        if (!line.empty() && line.front() == '#') continue;
        std::vector<std::wstring> fields = SplitFields(line);
        // Values of 40 and more are 39 (depth 0.6); below -1 the depth would leave the sprite's 0..1 (and
        // 39 - d may not fit an int), so they are -1 (depth 1, the back).
        int d = std::clamp(SkinToInt(fields[0]), kMinSpriteDepthValue, kMaxSpriteDepthValue);
        gSpriteDepths[entry++] = {d, 0.6f + static_cast<float>(39 - d) / 100.0f};
    }
    return true;
}

// A '#' line closes the record before it and opens the next, while ';' lines are skipped without
// being counted. A file that cannot be read leaves the present records as they are.
bool ReadCityAppearance(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadSkinLines(path, lines)) return false;
    int record = -1;
    int lineInRecord = 0;
    bool warnedBeforeFirst = false;
    bool warnedLong = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() == ';') continue;
        if (!line.empty() && line.front() == '#') {
            // The "#AP" line carries the action-points label, with its box from field 1 and its
            // font from field 5, and still acts as a record boundary like any other '#' line.
            if (line.size() >= 3 && line[1] == 'A' && line[2] == 'P') {
                std::vector<std::wstring> fields = SplitFields(line);
                if (fields.size() < 14)
                    Log(L"WARNING: %S: the action-points line has %i fields, 14 needed", path,
                        static_cast<int>(fields.size()));
                gApLabel.rect = ParseSkinRect(fields, true, 1);
                ParseSkinFont(fields, gApLabel.font, 5);
            }
            if (record >= 0) {
                FinishCityRecord(gCityAppearances[record]);
                // Leaving here makes record equal to kCityRecords, which tells the code after the
                // loop that no record is still open.
                if (++record >= kCityRecords) break;
            } else {
                record = 0;
            }
            // Cleared before it is filled, so lines missing from this skin do not keep the values
            // of the one loaded before.
            gCityAppearances[record] = sCityAppearance();
            lineInRecord = 0;
            continue;
        }
        if (record < 0) {
            if (!warnedBeforeFirst) Log(L"WARNING: %S: lines before the first '#' line are ignored", path);
            warnedBeforeFirst = true;
            continue;
        }
        // The 18 lines have been taken; without this stop, the last branch of ApplyCityLine would
        // index past the rectangles at 9 and 10.
        if (lineInRecord >= 18) {
            if (!warnedLong) Log(L"WARNING: %S: an appearance record has more than 18 lines", path);
            warnedLong = true;
            continue;
        }
        ApplyCityLine(gCityAppearances[record], lineInRecord++, SplitFields(line), path);
    }
    // A last record that the file does not close with a '#' line still counts.
    if (record >= 0 && record < kCityRecords) {
        FinishCityRecord(gCityAppearances[record]);
        ++record;
    }
    // Clears the records this file did not fill, so that the zoom choice cannot pick one left by a
    // skin with more records.
    for (int r = record < 0 ? 0 : record; r < kCityRecords; ++r) gCityAppearances[r] = sCityAppearance();
    return true;
}

// ---- units skin tables

sUnitSkinLayout UnitSkinLayout(eUnitSkinCategory category, int versionHundredths) {
    switch (category) {
    case UNIT_SKIN_LAND: return {9, "LLLRR"};
    case UNIT_SKIN_AIR: return {7, "LLLRR"};
    default: return {versionHundredths >= 103 ? 4 : 3, "RLLRR"};
    }
}

bool ReadUnitSkinTable(eUnitSkinCategory category, const std::wstring& path) {
    auto& entries = gUnitSkins[category];
    // Cleared before the file is opened, so a failed load leaves the category empty, whereas
    // ReadCityAppearance keeps its old records.
    for (auto& entry : entries) entry = sUnitSkin();
    gUnitAppearance[category] = &entries[0];
    cCsvReader reader;
    if (!reader.Load(path, eNulByte::kRefusesTheFile)) {
        Log(L"ERROR during opening CSV file %s", path);
        return false;
    }
    int version = 0;
    sUnitSkinLayout layout = UnitSkinLayout(category, version);
    int count = 0;
    bool dataSeen = false;
    bool warnedFull = false;
    while (!reader.AtEnd()) {
        // Skipped without being counted, so it does not shift the lines that follow.
        if (reader.ReadRecord(false) == 0) continue;
        const std::vector<std::wstring>& fields = reader.Fields();
        // The version row is accepted only as the first row of data, because it decides how many
        // lines a naval entry has and so must be known before rows are divided into entries.
        // Without it the version stays 0.
        if (!dataSeen && fields.size() >= 2 && fields[1] == L"Game version") {
            ParseVersionAtLeast103(fields[0], version);
            layout = UnitSkinLayout(category, version);
            count = 0;
            dataSeen = true;
            continue;
        }
        dataSeen = true;
        int n = layout.Lines();
        int entryIndex = count / n;
        int line = count % n;
        ++count;
        if (entryIndex >= kUnitSkinEntries) {
            if (!warnedFull)
                Log(L"WARNING: %s holds more than %i entries; the rest is ignored", path, kUnitSkinEntries);
            warnedFull = true;
            break;
        }
        sUnitSkin& entry = entries[entryIndex];
        // As with the city lines, this warns and lets the parsing go on.
        auto needs = [&](size_t want) {
            if (fields.size() >= want) return;
            Log(L"WARNING: %s: line %i of entry %i has %i fields, %i needed", path, line, entryIndex + 1,
                static_cast<int>(fields.size()), static_cast<int>(want));
        };
        if (line == 0) {
            entry.name = fields[0];
        } else if (line == 1) {
            entry.threshold = SkinToInt(fields[0]);
        } else if (line < 2 + 2 * layout.pictures) {
            needs(4);
            sSkinElement& element = entry.elements[(line - 2) / 2];
            if (line % 2 == 0)
                element.source = ParseSkinRect(fields, true);
            else
                element.rect = ParseSkinRect(fields, false);
        } else {
            int tail = line - (2 + 2 * layout.pictures);
            sSkinElement& element = entry.elements[layout.pictures + tail];
            if (layout.tail[tail] == 'L') {
                // The labels take the fonts in order.
                int label = 0;
                // Counts the labels before this one, since rectangles take no font: in "RLLRR" the
                // second line gets font 0 and the third font 1.
                for (int k = 0; k < tail; ++k) label += layout.tail[k] == 'L' ? 1 : 0;
                needs(fields.size() > 4 ? 13 : 4);
                element.rect = ParseSkinRect(fields, true);
                // The entry was cleared at the start, so a label line without a full font part
                // keeps a default font.
                if (fields.size() > 12) ParseSkinFont(fields, entry.fonts[label], 4);
            } else {
                needs(4);
                element.rect = ParseSkinRect(fields, false);
            }
        }
        // The flags are worked out on an entry's last line, when both rectangles of each picture
        // are known; an entry that the file cuts short never gets this far.
        if (line == n - 1) {
            for (int i = 0; i < layout.pictures; ++i) entry.elements[i].inUse = PictureInUse(entry.elements[i]);
            for (int i = layout.pictures; i < layout.pictures + 5; ++i)
                entry.elements[i].inUse = RectInUse(entry.elements[i]);
        }
    }
    if (count > 0 && count % layout.Lines() != 0 && count / layout.Lines() < kUnitSkinEntries)
        Log(L"WARNING: %s ends inside an entry", path);
    return true;
}

// ---- zoom choice

void SelectCityAppearanceForZoom(float zoom) {
    // The last record with a threshold above the zoom wins, so a table in descending order yields
    // the closest one: with 400, 100 and 50, a zoom of 75 matches 400, then 100, and keeps 100.
    // The test is strict, so a zoom of exactly 100 stays with 400. If none matches, the previous
    // choice remains.
    int z = ZoomPercent(zoom);
    for (const sCityAppearance& record : gCityAppearances)
        if (record.threshold > z) gCityAppearance = &record;
}

void SelectUnitAppearanceForZoom(float zoom) {
    // With dynamic appearance off the choice is frozen. Loading a table points it at the first
    // entry, so that entry is used at every zoom.
    if (!gDynamicAppearance) return;
    int z = ZoomPercent(zoom);
    for (int c = 0; c < UNIT_SKIN_CATEGORIES; ++c)
        for (const sUnitSkin& record : gUnitSkins[c])
            if (record.threshold > z) gUnitAppearance[c] = &record;
}

// ---- loaders

std::wstring MapSkinFolder(const std::wstring& name) { return L"data\\gfx\\[MapSkin]" + name; }
std::wstring UnitsSkinFolder(const std::wstring& name) { return L"data\\gfx\\[UnitsSkin]" + name; }

// ---- fonts

namespace {
// A font without a face gets handle 0, and CreateFont is not called.
void CreateSkinFont(sSkinFont& font) {
    font.font = font.face.empty() ? 0 : CreateFont(font.face, font.height, font.weight);
}
}  // namespace

// A record with a threshold of 0 or less can't be chosen at a zoom of zero or more, so it gets no
// fonts. The action-points label belongs to no record and gets its font regardless.
void CreateCityAppearanceFonts() {
    for (sCityAppearance& record : gCityAppearances)
        if (record.threshold > 0)
            for (sSkinFont& font : record.fonts) CreateSkinFont(font);
    CreateSkinFont(gApLabel.font);
}

void CreateUnitAppearanceFonts() {
    for (auto& category : gUnitSkins)
        for (sUnitSkin& record : category)
            if (record.threshold > 0)
                for (sSkinFont& font : record.fonts) CreateSkinFont(font);
}

// ---- loaders

namespace {

// The widest texture the renderer takes. Our backends (SDL's software and GL renderers) take 8192 and more;
// the slot keeps the mip count as its record only, since the renderer draws without mip chains.
constexpr int kRendererMaxTextureWidth = 8192;
// Gives 3 levels for a sheet width below the renderer's limit, as with 2048, and 1 from 8192 on.
int MipLevelsWhenWiderThan(int width) { return kRendererMaxTextureWidth > width ? 3 : 1; }

bool FolderExists(const std::wstring& folder) {
    // The overload with an error code reports a path that cannot be examined as false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_directory(ResolvePath(folder), ec);
}

// A skin name becomes one folder name under data\gfx: nothing that leads elsewhere.
bool CheckedSkinName(const std::wstring& name, const wchar_t* kind) {
    // Tested before the name is joined to a path, and both loaders return on failure, so a refused
    // name leaves the current skin as it is.
    if (IsSafeComponent(name)) return true;
    Log(L"WARNING: %s skin name \"%s\" is not a plain folder name; skin not loaded", kind, name);
    return false;
}

}  // namespace

// Without the folder the sheets, the hook and the depths are left alone, but the appearance table
// is still tried, so a failure to find it is not treated as an error here.
void LoadMapSkin(const std::wstring& name) {
    if (!CheckedSkinName(name, L"map")) return;
    std::wstring folder = MapSkinFolder(name);
    if (FolderExists(folder)) {
        int mips = MipLevelsWhenWiderThan(2048);
        gTextureSlots[14].Load((folder + L"\\terrain.png").c_str(), kTextureFile, mips);
        gTextureSlots[15].Load((folder + L"\\others.png").c_str(), kTextureFile, mips);
        gTextureSlots[16].Load((folder + L"\\eyecandies.png").c_str(), kTextureFile, mips);
        // The hexes' pictures fill a fraction of their cells.
        for (int slot : {14, 15, 16}) SetTrimTransparentEdges(gTextureSlots[slot].texture, true);
        if (gSkinGameHooks.loadEyecandies) gSkinGameHooks.loadEyecandies(name);
        // The built-in depths go in first, so a missing or short file still leaves a usable value
        // in each entry and the result of reading it can be ignored.
        ResetSpriteDepths();
        ReadSpriteDepths(ResolvePath(folder + L"\\sprites_depth.csv"));
    }
    std::wstring appearance = folder + L"\\appearance.csv";
    Log(L"Opening file with cities appearance definition...");
    Log(appearance);
    ReadCityAppearance(ResolvePath(appearance));
    CreateCityAppearanceFonts();
    SelectCityAppearanceForZoom(gZoomLevel);
}

// units.png stands for the whole set of sheets: without it neither the textures nor the country
// sheets are reloaded. The three tables are read in any case, and one that fails does not stop the
// others.
void LoadUnitsSkin(const std::wstring& name) {
    if (!CheckedSkinName(name, L"units")) return;
    std::wstring folder = UnitsSkinFolder(name);
    if (FileExists(folder + L"\\units.png")) {
        gTextureSlots[12].Load((folder + L"\\units.png").c_str(), kTextureFile,
                               MipLevelsWhenWiderThan(1024));
        gTextureSlots[13].Load((folder + L"\\info.png").c_str(), kTextureFile, 1);
        if (gSkinGameHooks.loadCountryUnitSheets) gSkinGameHooks.loadCountryUnitSheets();
    }
    for (int c = 0; c < UNIT_SKIN_CATEGORIES; ++c)
        ReadUnitSkinTable(static_cast<eUnitSkinCategory>(c), folder + L"\\" + kUnitTableFiles[c]);
    // This hook is given the folder's path, while loadEyecandies gets the bare skin name.
    if (gSkinGameHooks.reloadCountryColours) gSkinGameHooks.reloadCountryColours(folder);
    CreateUnitAppearanceFonts();
    SelectUnitAppearanceForZoom(gZoomLevel);
}
