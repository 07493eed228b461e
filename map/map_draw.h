// Drawing the map: the layers of the sprite depth table, the decorations of the hexes, and what the map
// drawing asks of the countries, the units and the player's orders.
#pragma once

#include <array>
#include <cstdint>

#include "map/hex_coord.h"
#include "platform/geometry.h"

class cMap;
class cSeaGraph;
class cUnit;

// The rows of the sprite depth table as the map uses them: each element of a hex is drawn at its row's depth.
enum eMapLayer : int {
    LAYER_WATER = 0,
    LAYER_PLAIN_BASE = 2,
    LAYER_DESERT = 3,
    LAYER_SWAMP = 4,
    LAYER_HILL = 5,
    LAYER_MOUNTAIN = 6,
    LAYER_RIVER = 7,
    LAYER_ROUGH = 8,
    LAYER_FOREST = 9,
    LAYER_MARKER = 10,
    LAYER_CONTROL = 11,
    LAYER_GRID = 12,
    LAYER_CITY = 13,
    LAYER_UNIT = 14,
    LAYER_MOVING_UNIT = 15,
    LAYER_WEATHER = 16,
    LAYER_BORDER = 17,
};

// A hex's decoration: a picture of eyecandies.png per weather, drawn at its own depth; its layer hides the
// hex's element of the same layer.
struct sEyecandy {
    std::array<std::array<int, 2>, 3> cells{};  // top-left pixel (x, y) for good, snow, mud: 167 n + 1
    float depth = -1.0f;                        // -1: no decoration
    int layer = 100;                            // 100: none
};

// What each element of a city appearance record is (the skin places them; the note beside the skin
// generator lists them): six signs, three labels, the political mode's flag.
enum eCityElement : int {
    kCityMarkerElement = 0,
    kCityFortElement = 1,
    kCityPortElement = 2,
    kCitySupplyElement = 3,
    kCityResourcesElement = 4,
    kCityVictoryElement = 5,
    kCityVictoryLabel = 6,      // font 0
    kCityProductionLabel = 7,   // font 1
    kCityNameLabel = 8,         // font 2; also the sea zones' names
    kCityFlagElement = 9,       // left; top; right; bottom from the hex position
};

// The atlas cell (column, row): 166 x 166 pixels on the 167 pitch.
constexpr sRect AtlasCell(int column, int row) {
    return {167 * column + 1, 167 * row + 1, 167 * column + 167, 167 * row + 167};
}
constexpr int kAtlasCell = 166;

// Where the hexes cover the map without a gap, in map pixels. A hex is 110.7 wide and 98 high in the middle of
// its picture (kAtlasCell), the even columns 49 lower: outside these lines lie the notches between the outer hexes
// and then nothing but black.
inline constexpr float kFilledLeft = 83.0f - 27.67f;  // column 0's upper and lower edges begin
inline constexpr float kFilledTop = 83.0f;            // the tops of the even columns
constexpr float FilledRight(int width) { return 83.0f * static_cast<float>(width) + 27.67f; }
constexpr float FilledBottom(int height) { return 98.0f * static_cast<float>(height) + 34.0f; }

// What the drawing of the map asks of the game: countries, units and the player's orders. The game
// implements it while it exists; tests install a fake.
class cMapDrawServices {
public:
    virtual ~cMapDrawServices() = default;
    // A country's map colour (its first colour) and alliance code; 0 for an ID that names no country.
    virtual ArgbColour CountryColour(int countryId) const = 0;
    virtual int CountryAlliance(int countryId) const = 0;
    // The country's flag texture (the default flag when it has none); 0 for an ID that names no country.
    virtual uint32_t CountryFlag(int countryId) const = 0;
    // The country from whose side the map is shown; 0 for none.
    virtual int ViewingCountry() const = 0;
    // Draws the unit's counter (its own drawing operation).
    virtual void DrawUnit(cUnit& unit, float x, float y, float depth, int frame) const = 0;
    // A ship's counter for the sea-battle screen's hex picture.
    virtual void DrawShipCounter(cUnit& unit, float x, float y, float depth, int frame) const = 0;
    // The unit the player's orders are moving now, or null; it is drawn on its own hex.
    virtual cUnit* MovingUnit() const = 0;
    virtual sHexCoord UnitHex(const cUnit& unit) const = 0;
    // The game's map; null for none.
    virtual const cMap* DrawnMap() const = 0;
    // The sea graph whose nodes are anchored on the hexes; null for none.
    virtual const cSeaGraph* SeaGraph() const = 0;
    // The player controller's command mode (0 normal).
    virtual int CommandMode() const = 0;
    // The directions (bit d for direction d) from which the player's assault plan attacks this unit;
    // 0 when the plan does not exist or attacks another unit.
    virtual unsigned AssaultDirections(const cUnit& defender) const = 0;
};

// Installs the services the map drawing uses; returns the previous ones. Null: nothing country-, unit- or
// order-related is drawn.
const cMapDrawServices* SetMapDrawServices(const cMapDrawServices* services);
const cMapDrawServices* MapDrawServices();

// The depth and layer of a row of the sprite depth table.
float LayerDepth(int row);
int LayerValue(int row);

// The animation frame (0-5) of the map: tenths of a second of the monotonic clock. Tests fix it.
int MapAnimationFrame();
void SetMapAnimationFrameForTests(int frame);  // -1: the clock again
