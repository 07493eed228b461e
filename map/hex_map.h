// The hex map: the hex record, the map object that owns the grid, and the plain queries on both.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/helpers.h"
#include "map/hex_coord.h"
#include "map/map_draw.h"
#include "map/watched_field.h"
#include "map/weather.h"

class cCity;
class cCountry;
class cHint;
class cLine;
class cMap;
class cSeaGraph;
class cUnit;
class cPortServices;
struct sHexChange;

enum eTerrain : int {
    TERRAIN_WATER = 0,
    TERRAIN_PLAIN = 1,
    TERRAIN_FOREST = 2,
    TERRAIN_ROUGH = 3,
    TERRAIN_SWAMP = 4,
    TERRAIN_HILL = 5,
    TERRAIN_MOUNTAIN = 6,
    TERRAIN_DESERT = 7,
};

// A river byte of this value or more marks a sea hex whose low bits name river-mouth sprites.
constexpr uint8_t kRiverMouthMark = 64;

// Border bits of a hex (owner, controller and sea zone differ across the NE, SE and S sides).
enum eBorderBits : uint16_t {
    BORDER_OWNER_NE = 1,
    BORDER_OWNER_SE = 2,
    BORDER_OWNER_S = 4,
    BORDER_CONTROLLER_NE = 8,
    BORDER_CONTROLLER_SE = 16,
    BORDER_CONTROLLER_S = 32,
    BORDER_SEA_NE = 64,
    BORDER_SEA_SE = 128,
    BORDER_SEA_S = 256,
};

constexpr int kHexFileRecordSize = 37;
constexpr int kMaxFortLevel = 9;

// One hex of the map. Country IDs start at 1 (0: none) and index the game's countries at ID - 1.
struct sHex {
    int16_t column = -1;  // -1 until the map places the hex
    int16_t row = -1;
    cWatched<uint8_t> terrain = TERRAIN_WATER;  // eTerrain
    uint8_t riverSides = 0;           // bits 0-5: river on side 0-5; 64 and above: river-mouth marks of a sea hex
    uint16_t borderBits = 0;          // eBorderBits
    uint8_t tileVariant = 0;          // terrain picture: atlas column variant mod 6
    cWatched<uint8_t> controller = 0;
    cWatched<uint8_t> owner = 0;
    cWatched<uint8_t> originalOwner = 0;
    cCity* city = nullptr;          // owned by the game
    uint8_t reserved = 0;           // byte 1 of the file record, written back unchanged
    cWatched<uint16_t> seaNode = 0;           // sea: its zone or port; land: the zone its coast faces; 0 inland
    uint8_t beach = 0;              // 1: troops can land here from the sea
    uint16_t anchoredSeaNode = 0;   // the sea node whose symbol is drawn here
    cWatched<uint8_t> fortLevel = 0;          // 0-9
    cWatched<int32_t> weather = WEATHER_GOOD;  // eWeather
    int32_t highlightBits = 0;
    int32_t highlightValue = -1;    // -1: none
    cWatched<cUnit*> unit = nullptr;          // owned by the game; at most one unit on a hex
    std::array<uint8_t, kMonths> mudChance{};   // percent, January first
    std::array<uint8_t, kMonths> snowChance{};  // percent, January first
    uint8_t weatherRoll = 1;        // 1: the monthly roll sets the weather; 0: it stays as set

    bool IsWater() const { return terrain == TERRAIN_WATER; }

    // The country of the ID, or null for 0.
    cCountry* GetController() const;
    cCountry* GetOwner() const;
    cCountry* GetOriginalOwner() const;

    bool IsControlledByFriend(int countryId) const;
    bool IsOwnedAndControlledByFriend(int countryId) const;
    // Whether a land or air unit of the country may stand here: land that the country or an ally holds. The one
    // rule of where a unit stands: every order that puts one on a hex, the pass that sends away those who may
    // no longer stay, and the check of a saved game ask it (cUnit::MayStandOn too).
    bool IsGroundFor(int countryId) const { return !IsWater() && IsControlledByFriend(countryId); }
    // False for water; true when the country or an ally controls the hex, else whether it is at war
    // with the controller. Land hexes always have a controller (checked at load).
    bool IsNonNeutralLand(int countryId) const;
    bool IsCoastalLand() const { return !IsWater() && seaNode != 0; }
    // Whether airborne troops of the country may land here.
    bool CanAirborneLand(int countryId) const;

    // Control and ownership (hex_control.cpp). Each sets the country, then refreshes the border bits of
    // this hex and of its N, SW and NW neighbours, whose stored sides face this hex. A change of controller
    // also clears the hex of units and fleets that may not stay (cMap::ClearHexForNewController).
    void SetController(cMap& map, int countryId);
    void SetOwner(cMap& map, int countryId);
    // Recomputes the owner and controller bits of the NE, SE and S sides of a land hex; a side whose
    // neighbour lies off the map keeps its bits, and a water hex is left as it is.
    void RefreshBorders(const cMap& map);

    // Marker bits (marked_hexes.cpp): a hex enters the map's list with its first bit.
    void SetHighlight(cMap& map, int32_t bits, int32_t value);
    void ClearHighlight(cMap& map, int32_t bits, bool removeFromList);

    // The river flag of each side 0-5; all 0 on a sea hex with mouth marks.
    void ZwrocWektorRzek(std::array<uint8_t, kHexDirections>& flags) const;
    int HasRiverOnSide(int side) const;

    // Fills the hex from one 37-byte record of the map file (column and row become -1; units, cities,
    // markers, anchors and borders are cleared).
    void DecodeFileRecord(std::span<const uint8_t, kHexFileRecordSize> record);
    void EncodeFileRecord(std::span<uint8_t, kHexFileRecordSize> record) const;

    // Drawing (map_render.cpp) through the shared sprite at the hex's screen position: mode 0 the full
    // map, mode 1 terrain only, mode 2 political; the sea-battle screen's picture of the hex.
    void DrawFull(float x, float y, const sEyecandy& decoration, int frame) const;
    void DrawTerrainOnly(float x, float y, const sEyecandy& decoration, int frame) const;
    void DrawPolitical(float x, float y) const;
    void DrawAt(float x, float y, int frame) const;
};

// The view values the camera, the minimap and the drawing keep on the map.
struct sMapView {
    // Camera clamp box in map pixels.
    int cameraMinX = 0;
    int cameraMaxX = 0;
    int cameraMinY = 0;
    int cameraMaxY = 0;
    float fitZoom = 1.0f;  // the zoom at which the whole map fits the screen
    int centreColumn = 0;
    int centreRow = 0;
    int visibleColumns = 0;
    int visibleRows = 0;
    int baseVisibleColumns = 0;  // at zoom 1
    int baseVisibleRows = 0;
    std::array<float, 16> viewTransform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float minimapScale = 1.0f;
    std::array<float, 16> minimapTransform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    sIntRect minimapRect;
    int minimapOffsetX = 0;
    int minimapOffsetY = 0;
    int minimapPictureWidth = 0;
    int minimapPictureHeight = 0;
    std::array<std::array<float, 2>, 5> viewOutline{};  // closed line strip on the minimap
    float cameraY = 0;
    float cameraTargetY = 0;
    float zoomAnchorShiftY = 0;
    float cameraX = 0;
    float cameraTargetX = 0;
    float zoomAnchorShiftX = 0;
    float velocityX = 0;
    float velocityY = 0;
};

// What every drawing and camera routine shares about the screen and the zoom.
struct sMapGlobals {
    float currentZoom = 1.0f;
    float requestedZoom = 1.0f;
    float zoomLevel = 0.0f;  // 0-1, chosen by the player
    int screenWidth = 1024;
    int screenHeight = 768;
    int drawMode = 0;
};
extern sMapGlobals gMapGlobals;

constexpr int kPlayerDefinedPlaces = 10;

// Where SaveToFile writes: into a save folder ("<folder>\map.brv"), or through an output pattern whose
// "%s" becomes "output_map.brv" (the map-building tool).
enum class eMapSaveTarget { SaveFolder, OutputPattern };

// The map of a game: a rectangle of hexes stored row-major (index = column + row * width). The hex
// array never moves while the map lives, so pointers to hexes stay valid.
class cMap {
public:
    cMap() = default;
    // Reads map.brv through the path pattern (one "%s"); ends the program on a missing or bad file. The zoom on
    // screen stays as it is: whoever shows the map sets it from View().fitZoom.
    explicit cMap(std::wstring_view pathPattern) { ReadFromFile(pathPattern); }
    cMap(const cMap&) = delete;
    cMap& operator=(const cMap&) = delete;
    // Moving keeps the hex array where it is.
    cMap(cMap&&) = default;
    cMap& operator=(cMap&&) = default;

    // Reads the file as the constructor does, and shows the whole map (the zoom on screen becomes the fit zoom).
    void LoadFromFile(std::wstring_view pathPattern);
    void ReadFromFile(std::wstring_view pathPattern);
    // Writes the map file; false (logged) when it cannot be written in full.
    bool SaveToFile(std::wstring_view where, eMapSaveTarget target = eMapSaveTarget::SaveFolder) const;
    // Writes the map file to a path of this file system; false when it cannot be written in full.
    bool WriteFile(const std::string& path) const;
    // The map-building tool: reads the scenario's map.brv and its weather tables into a map object of
    // its own and writes output_map.brv beside them; true when that file was written.
    static bool LoadWithWeather(std::wstring_view pathPattern);

    // Gives the map a new size with default hexes placed at their coordinates (and no decorations,
    // markers, AI marks or coastal index).
    void Reset(int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsInside(int column, int row) const {
        return column >= 0 && column < width_ && row >= 0 && row < height_;
    }
    // The hex at (column, row); the hex at (0, 0) when either lies off the map.
    sHex& GetHex(int column, int row) {
        if (!IsInside(column, row)) return FallbackHex();
        return hexes_[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_)];
    }
    const sHex& GetHex(int column, int row) const { return const_cast<cMap*>(this)->GetHex(column, row); }
    std::span<sHex> Hexes() { return hexes_; }
    std::span<const sHex> Hexes() const { return hexes_; }

    // The neighbour's record, or null off the map or for a direction outside 0-5.
    sHex* GetNeighbour(int column, int row, int direction) {
        if (!IsHexDirection(direction)) return nullptr;
        const sHexCoord n = HexNeighbour(column, row, direction);
        if (!IsInside(n.column, n.row)) return nullptr;
        return &hexes_[static_cast<size_t>(n.column) + static_cast<size_t>(n.row) * static_cast<size_t>(width_)];
    }
    const sHex* GetNeighbour(int column, int row, int direction) const {
        return const_cast<cMap*>(this)->GetNeighbour(column, row, direction);
    }
    // The direction from hex 1 to hex 2 (as the neighbours take it), HEX_NONE when they are not adjacent.
    static eHexDirection DirectionBetween(int column1, int row1, int column2, int row2) {
        return HexDirectionTo(column1, row1, column2, row2);
    }
    // Whether a unit of a country at war with this one stands on the hex or next to it.
    bool IsNearEnemyUnit(int countryId, int column, int row) const;

    // What the checks after every step ask of the whole map, gathered in one walk and kept while no hex is
    // written (the map is walked again only after a step that changed some hex). Called under the game lock.
    struct sCensus {
        // The lowest and highest country ID a land hex names as controller, owner or first owner (when there is
        // land); the countries that control some land, by ID.
        size_t landHexes = 0;
        int lowestLandCountry = 0;
        int highestLandCountry = 0;
        std::array<bool, 256> controlsLand{};
        int highestSeaNode = 0;
        int highestTerrain = 0;
        int lowestWeather = 0;
        int highestWeather = 0;
        int highestLandFort = 0;
        int highestWaterFort = 0;
        size_t holdingUnit = 0;  // hexes that hold a unit
    };
    const sCensus& Census() const;

    sHexCoord GetPlayerDefinedPlace(int slot) const;
    int SetPlayerDefinedPlace(int slot, int column, int row);

    // Post-load steps.
    void MarkRiverMouths();
    void AllocAiMarks();
    void BuildCoastalIndex();

    // Peace: every hex whose owner and controller differ, one of them the country, returns to its owner
    // (under the game lock; the changes of control that weigh countries and units are game/area_control.h).
    // An owner listed out of the game takes nothing back: its hex stays with its controller.
    void ReturnControlToOwner(int countryId, std::span<const int> outOfGame = {});

    // The monthly weather roll (month 0-11) over the land hexes whose roll applies.
    void RollWeather(int month);

    // Control and capture (hex_control.cpp).
    // Refreshes every hex's border bits and computes the sea-zone bits; once after a load, when the sea
    // graph exists.
    void UpdateSeaZoneBorders(const cSeaGraph& graph);
    // A land unit of the country has entered the hex: an enemy-held hex is taken, then each neighbour that
    // holds no city and that no enemy unit guards. Every change of controller is appended to `changes`
    // (when given) with the previous controller, in the order made.
    void CaptureHex(int countryId, int column, int row, std::vector<sHexChange>* changes);
    // When the hex holds a port city, every fleet lying in its sea node leaves to a neighbouring node.
    void RetreatFromCapturedPort(int column, int row);
    // After a change of the land hex's controller, whoever may no longer stay leaves: a land or air unit
    // whose country is neither the controller nor its ally goes to its pool, and in a port, the fleets of
    // the controller's enemies put out to sea. Needs the port services; without them it does nothing.
    void ClearHexForNewController(sHex& hex);
    // The seam through which a captured port's fleets leave and displaced units go to their pools (the
    // game's; null: no sea graph, fleets or pools).
    void SetPortServices(cPortServices* services) { portServices_ = services; }

    // Marked hexes and the computer opponent's scratch services (marked_hexes.cpp, map_queries.cpp).
    void AddHighlighted(sHex& hex);
    void RemoveHighlighted(sHex& hex);
    void ClearHighlights(int32_t bits, bool clearDimmed);
    // Marks the sea hexes of a node for the country the player plays; with `linked` also the sea hexes
    // of nodes with a passable edge to it.
    void HighlightSeaZone(const cSeaGraph& graph, int countryId, int seaNode, int32_t bits, bool linked);
    void SetAiMark(int column, int row, uint8_t mark);
    uint8_t GetAiMark(int column, int row) const;
    void ClearAiMarks();
    const std::vector<sHexCoord>& GetFrontlineNodes(int spacing);
    void BuildFrontlineLattice(int spacing);
    // The lattice node next to the node (column, row) in a direction 0-5 (clockwise from north) at the
    // spacing of the lattice last built; it may lie off the map. With no lattice built, or another
    // direction, one ERROR line and (-1, -1).
    sHexCoord FrontlineNeighbour(int column, int row, int direction) const;
    bool FindLandingHex(int countryId, int column, int row, int seaNode, int radius, int& outColumn, int& outRow,
                        bool ownOnly) const;
    bool FindWeakestEnemyNear(int countryId, int column, int row, int radius, int& outColumn, int& outRow) const;
    const std::vector<sHexCoord>& GetCoastalHexes(int seaNode) const;

    // The camera (camera.cpp). Each call takes the game lock: the worker scrolls while the main thread steps
    // and draws. Map pixels at zoom 1 throughout.
    // Moves the target by (dx, dy) within the clamp box and sets the velocity toward it.
    void ScrollBy(float dx, float dy, float factor);
    // Scrolls so that the point comes to the centre; with `scrollState` the game waits in state 12 until
    // the camera arrives.
    void DragBy(float x, float y, bool scrollState);
    // The target becomes (83 column, 98 row); a hex off the map is logged and changes nothing.
    void CenterAtHex(int column, int row);
    // Centres on the hex under the screen point inside the minimap.
    void CenterAtMinimapPoint(int mouseX, int mouseY);
    // A jump: the target is the point, the camera the point within the clamp box.
    void SetCameraPosition(float x, float y);
    // Positive steps zoom in; the point at (mouseX, mouseY) from the screen centre stays put in the player's
    // turn.
    void Zoom(int steps, int mouseX, int mouseY);
    // The frame step: the zoom eases, the camera follows the right-button drag of the tracker (twice as far
    // with Ctrl) or moves toward its target, and the view values are derived again.
    void UpdateCamera(float elapsed, cHint& tracker, bool ctrlDown);
    // The view outline on the minimap, red, one pixel wide.
    void DrawMinimapViewRect(cLine& line) const;

    // Drawing (map_render.cpp): the visible hexes of the draw mode and the moving unit, through the shared
    // sprite between its begin and end.
    // `margin`: screen pixels beyond each edge of the screen also drawn (pictures kept for scrolling).
    void Render(float margin = 0.0f);
    // The same with a margin of its own at each edge: left, top, right, bottom.
    void Render(const float margins[4]);
    // The hexes Render visits for the view: rows and columns, clipped to the map.
    void VisibleHexRange(int& firstColumn, int& lastColumn, int& firstRow, int& lastRow, float margin = 0.0f) const;
    void VisibleHexRange(int& firstColumn, int& lastColumn, int& firstRow, int& lastRow, const float margins[4]) const;
    // Shows the map on a screen of gMapGlobals' size at the zoom, the camera at (x, y) in map pixels (as
    // CenterAtHex aims: 83 column, 98 row), held to the camera box.
    void ShowAt(float zoom, float x, float y);
    // The hex's screen position at zoom 1 before the view transform: (83 c + x0, 98 r + y0, +49 when c is even).
    void HexScreenPosition(int column, int row, float& x, float& y) const;

    // Decorations (eyecandies.cpp): one record per hex, parallel to the hexes.
    void AllocEyecandies();
    // Reads "<folder>\eyecandies_<skin>.csv" (or "<folder>\eyecandies.csv" without a skin); true when a
    // table was read.
    bool LoadEyecandies(std::wstring_view folder, const std::wstring* skin);
    const sEyecandy& Eyecandy(int column, int row) const;
    std::vector<sEyecandy>& Eyecandies() { return eyecandies_; }

    // The minimap (minimap.cpp): the scenario's picture fitted into the layout's minimap area, its colour
    // layer by control, and its drawing with the view outline.
    void LoadMinimapImage(std::wstring_view path);
    void RenderMinimap();
    void DrawMinimap();
    // The minimap's size on the screen before fitting (the picture stretched to the map's aspect).
    int MinimapDisplayWidth() const { return minimapDisplayWidth_; }
    int MinimapDisplayHeight() const { return minimapDisplayHeight_; }
    // The player's click on the map cancels the selection.
    void CancelSelection();

    sMapView& View() { return view_; }
    const sMapView& View() const { return view_; }
    std::vector<sHex*>& HighlightedHexes() { return highlighted_; }
    std::vector<uint8_t>& AiMarks() { return aiMarks_; }
    // Sea node ID -> the land hexes whose coast faces it, in array order.
    const std::map<int, std::vector<sHexCoord>>& CoastalIndex() const { return coastalIndex_; }

private:
    void ClampToCameraBox(float& x, float& y) const;
    void DeriveCentreColumn();
    void DeriveCentreRow();
    void ComputeViewOutline();
    void ApplyZoomToView();

    sHex& FallbackHex();
    void ReadMapFile(std::wstring_view pathPattern, bool forTool, std::wstring& path);

    int width_ = 0;
    int height_ = 0;
    std::vector<sHex> hexes_;
    sMapView view_;
    std::vector<sHex*> highlighted_;
    std::vector<uint8_t> aiMarks_;
    int frontlineSpacing_ = -1;  // -1: no lattice built
    std::vector<sHexCoord> frontlineNodes_;
    std::map<int, std::vector<sHexCoord>> coastalIndex_;
    std::array<sHexCoord, kPlayerDefinedPlaces> playerPlaces_{};
    cPortServices* portServices_ = nullptr;
    std::vector<sEyecandy> eyecandies_;
    int minimapDisplayWidth_ = 0;
    int minimapDisplayHeight_ = 0;
    mutable sCensus census_;
    mutable uint64_t censusAt_ = 0;  // the count of hex writes the census was taken at; 0: never taken
};
