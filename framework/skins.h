// Map and units skins: their sheets, the appearance tables that place every picture and label, zoom choice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Four values of a skin rectangle. Source rectangles and label boxes hold corners (left, top, right,
// bottom); destinations of pictures hold {x offset, y offset, width, height} in the same four fields, and
// the further rectangles hold their four values as the file gives them.
struct sSkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const sSkinRect&, const sSkinRect&) = default;
};

// A label's font: face, cell height (held to kFontHeightLimit), weight (file value x 8 + 100, held to
// 0..1000), text and shadow colours (ARGB).
struct sSkinFont {
    std::wstring face;
    int height = 0;
    int weight = 0;
    uint32_t color1 = 0;
    uint32_t color2 = 0;
    uint32_t font = 0;  // the created font object, 0 while none
};

// One element of an appearance record: a picture (source on the sheet and destination) or a rectangle.
struct sSkinElement {
    sSkinRect source;
    sSkinRect rect;
    bool inUse = false;
};

constexpr int kCityElements = 11;  // 0-5 pictures, 6-8 labels, 9-10 rectangles
constexpr int kCityRecords = 4;

struct sCityAppearance {
    int threshold = -100;  // per cent of zoom
    std::array<sSkinElement, kCityElements> elements;
    std::array<sSkinFont, 3> fonts;  // of the labels 6, 7, 8
};

// The action-points label of the hex drawing.
struct sApLabel {
    sSkinFont font;
    sSkinRect rect;
};

struct sSpriteDepth {
    int value = 0;
    float depth = 1.0f;
};
constexpr int kSpriteDepthCount = 18;
// The range of a sprites_depth.csv value: depth 0.6 + (39 - value) / 100 runs from 0.6 to 1.
constexpr int kMinSpriteDepthValue = -1;
constexpr int kMaxSpriteDepthValue = 39;

enum eUnitSkinCategory { UNIT_SKIN_LAND, UNIT_SKIN_AIR, UNIT_SKIN_NAVAL, UNIT_SKIN_CATEGORIES };
constexpr int kUnitSkinEntries = 10;
constexpr int kUnitSkinElements = 14;

// One appearance record of a unit category: pictures first, then the further rectangles (label boxes
// among them) in the order of their lines.
struct sUnitSkin {
    std::wstring name;
    int threshold = -100;
    std::array<sSkinElement, kUnitSkinElements> elements;
    std::array<sSkinFont, 3> fonts;
};

// The shape of one category's entries: pictures, then five lines of labels (L) and rectangles (R).
struct sUnitSkinLayout {
    int pictures;
    const char* tail;  // five letters, 'L' label box with font, 'R' rectangle
    int Lines() const { return 2 + 2 * pictures + 5; }
};
sUnitSkinLayout UnitSkinLayout(eUnitSkinCategory category, int versionHundredths);

// The tables.
extern std::array<sSpriteDepth, kSpriteDepthCount> gSpriteDepths;
extern std::array<sCityAppearance, kCityRecords> gCityAppearances;
extern const sCityAppearance* gCityAppearance;  // the record chosen for the zoom
extern sApLabel gApLabel;
extern std::array<std::array<sUnitSkin, kUnitSkinEntries>, UNIT_SKIN_CATEGORIES> gUnitSkins;
extern std::array<const sUnitSkin*, UNIT_SKIN_CATEGORIES> gUnitAppearance;  // per category, chosen for the zoom

// What the skin loaders do for a game that exists: the game installs these while it lives (map
// decorations for the skin, each country's own unit sheet, the country colours from the skin folder).
struct sSkinGameHooks {
    std::function<void(const std::wstring& mapSkin)> loadEyecandies;
    std::function<void()> loadCountryUnitSheets;
    std::function<void(const std::wstring& unitsSkinFolder)> reloadCountryColours;
};
extern sSkinGameHooks gSkinGameHooks;

// The skin folders: data\gfx\[MapSkin]<name> and data\gfx\[UnitsSkin]<name>.
std::wstring MapSkinFolder(const std::wstring& name);
std::wstring UnitsSkinFolder(const std::wstring& name);

// Loads a skin chosen by name: its sheets into the texture slots (map: 14, 15, 16; units: 12, 13), its tables,
// the label fonts, and the records for the current zoom. A missing map skin folder keeps the sheets and depths;
// the cities table is still looked for there.
void LoadMapSkin(const std::wstring& name);
void LoadUnitsSkin(const std::wstring& name);

// Text-to-integer as the skin files need it: leading blanks, a sign, the digits up to the first other
// character; out of range values are held at the int bounds.
int SkinToInt(std::wstring_view text);

// The field readers: four values from fields[first..]; relative: x;y;width;height stored as corners.
// Fewer than four fields give all zeros.
sSkinRect ParseSkinRect(const std::vector<std::wstring>& fields, bool relative, size_t first = 0);
// face; height; weight; r1; g1; b1; r2; g2; b2 from fields[first..]; false (and an empty font) when the
// fields run short.
bool ParseSkinFont(const std::vector<std::wstring>& fields, sSkinFont& font, size_t first);

// The readers of the tables, from a resolved path; false when the file cannot be opened (the tables
// then stay as they were, except the units tables, whose entries all become unreached).
void ResetSpriteDepths();
bool ReadSpriteDepths(const std::string& path);
bool ReadCityAppearance(const std::string& path);
bool ReadUnitSkinTable(eUnitSkinCategory category, const std::wstring& path);

// Chooses the record of the smallest threshold above trunc(zoom x 100); none: the choice stays.
void SelectCityAppearanceForZoom(float zoom);
// The same for each unit category, only while "UnitsDisplay/DynamicAppearance" is on.
void SelectUnitAppearanceForZoom(float zoom);

// Create the label fonts of every record whose threshold is above 0 (and of the action-points label).
void CreateCityAppearanceFonts();
void CreateUnitAppearanceFonts();
