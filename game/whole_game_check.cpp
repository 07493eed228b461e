// The whole game's cross-table rules, one set for the save reader and the play checks.
#include "game/whole_game_check.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/game_folders.h"
#include "files/map_side_files.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "files/unit_files.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/load_errors.h"
#include "map/sea_graph.h"
#include "map/weather.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/land_bombardment.h"
#include "units/unit.h"
#include "units/unit_types.h"

#include "kit/poison.h"

std::wstring sContradiction::Where() const {
    if (line > 0) return Format(L"%s line %i, field %s: %s", path, static_cast<int>(line), field, text);
    return Format(L"%s, field %s: %s", path, field, text);
}

namespace {

constexpr std::wstring_view kLandFile = L"land_units.csv";
constexpr std::wstring_view kAirFile = L"air_units.csv";
constexpr std::wstring_view kNavalFile = L"naval_units.csv";
// The largest port size sea_nodes.csv takes.
constexpr int kLargestPortSize = 9;

// The file a unit's row lives in, and the names of its columns that the rules below speak of.
struct sUnitFile {
    std::wstring_view name;
    std::wstring_view commanderField;
};

sUnitFile FileOf(const cUnit& unit) {
    switch (unit.GetCategory()) {
        case kCategoryLand: return {kLandFile, L"CommanderID (-1=no commander assigned)"};
        case kCategoryAir: return {kAirFile, L"Commander ID (-1 = no commander assigned)"};
        default: return {kNavalFile, L"Commander ID (-1 = no commander assigned)"};
    }
}

// The mend a load makes of a contradiction, and what it is made to.
struct sMendOf {
    eLoadMend mend = eLoadMend::kNone;
    const cUnit* unit = nullptr;
    const sCommander* commander = nullptr;
    const cFleet* fleet = nullptr;
};

class cChecker {
public:
    // The rows are named in `folder` when given (the save being written), else in the game's own folder.
    cChecker(const cGame& game, std::wstring_view folder) : game_(game), folder_(folder) {}

    std::vector<sContradiction> Run() {
        if (!game_.map) return {};
        // The check runs after every step of play: who is out of the game is looked up once.
        const int count = game_.countries.Count();
        inactive_.assign(static_cast<size_t>(count) + 1, 0);
        for (int id = 1; id <= count; ++id) {
            const bool out = !game_.countries.ById(id)->isActive;
            inactive_[static_cast<size_t>(id)] = out;
            anyInactive_ = anyInactive_ || out;
        }
        Hexes();
        Holders();
        Alliances();
        Wars();
        StandingGround();
        UnitRows();
        Owners();
        Ids();
        Cargo();
        Fleets();
        FleetOrders();
        ComputerSeaNodes();
        Commanders();
        CityGraph();
        Ports();
        ImpulseCloser();
        StoredRanges();
        IdleAssignedCommanders();
        return std::move(found_);
    }

    // Convoys from a port neither their country nor an ally holds: the rules keep them, and they do not sail.
    std::vector<sContradiction> Oddities() {
        if (!game_.map || !game_.convoyTable) return {};
        const cMap& map = *game_.map;
        for (const std::vector<sConvoy>& convoys : game_.convoyTable->AllConvoys())
            for (const sConvoy& convoy : convoys) {
                if (!convoy.departure || !map.IsInside(convoy.departure->column, convoy.departure->row)) continue;
                const int holder = convoy.departure->GetController(map);
                const cCountry* owner = game_.countries.ById(convoy.owner);
                if (!owner || holder == convoy.owner || (holder != 0 && owner->IsAlliedWith(game_.countries, holder)))
                    continue;
                Add(L"convoys.csv", convoy.sourceLine, L"Departure port ID",
                    Format(L"convoy %i of country %i (%s) departs from %s, which country %i holds, neither it nor an "
                           L"ally: it does not sail while the port is in other hands",
                           convoy.id, convoy.owner, owner->name, convoy.departure->GetName(), holder));
            }
        return std::move(found_);
    }

private:
    // A game built in code has no folder: its rows are named by their file alone.
    std::wstring Path(std::wstring_view file) const {
        if (!folder_.empty()) return FileInFolder(folder_, file);
        return game_.folderPattern.empty() ? std::wstring(file) : PatternFile(game_.folderPattern, file);
    }

    // A row named in a folder being written has no line yet: the line it was read from is another file's.
    void Add(std::wstring_view file, long long line, std::wstring field, std::wstring text, sMendOf mend = {}) {
        found_.push_back({Path(file), folder_.empty() ? line : 0, std::move(field), std::move(text), mend.mend,
                          mend.unit, mend.commander, mend.fleet});
    }

    bool Inactive(int id) const {
        return id >= 1 && static_cast<size_t>(id) < inactive_.size() && inactive_[static_cast<size_t>(id)];
    }

    // Every list of the units, each with what it is called.
    template <class Visit>
    void EachUnit(Visit visit) const {
        const sUnitLists& u = game_.units;
        for (const cUnit* unit : u.landUnits) visit(*unit);
        for (const cUnit* unit : u.landUnitsOnTransports) visit(*unit);
        for (const cUnit* unit : u.landUnitsOnAmphibious) visit(*unit);
        for (const cUnit* unit : u.airUnits) visit(*unit);
        for (const cUnit* unit : u.navalUnits) visit(*unit);
        for (const cUnit* unit : u.landAirPool) visit(*unit);
        for (const cUnit* unit : u.navalPool) visit(*unit);
    }

    // Every land hex names countries of the game (a holder, an owner and a first owner; the map's reader clears
    // water's) and every hex a node of the sea graph or none, and holds what the map file keeps: a terrain, a
    // weather and a fort level the game has pictures and tables for, and on land no fort that takes away every
    // per cent of a bombardment for some country (its first bomb would end the game). This runs after every step
    // of play: the map's census, taken again only after a hex changed, tells whether any hex breaks a rule or a
    // country out of the game holds one, and only then is the map walked to tell which (that land is gathered
    // then for Holders).
    void Hexes() {
        const cMap& map = *game_.map;
        const int count = game_.countries.Count();
        const int nodes = game_.seaGraph.NodeCount();
        // The lowest fort level that stops a bombardment for some country; past the largest when none does.
        int stopping = kMaxFortLevel + 1;
        for (int level = kMaxFortLevel; level >= 1; --level)
            for (const auto& country : game_.countries)
                if (FortStopsBombardment(country->constants, level)) {
                    stopping = level;
                    break;
                }
        const int landForts = std::min(kMaxFortLevel, stopping - 1);
        // A country ID names one of the game's and is out of the game, by the byte a hex holds it in.
        std::array<bool, 256> noCountry{}, out{};
        for (int id = 0; id < 256; ++id) {
            noCountry[static_cast<size_t>(id)] = id < 1 || id > count;
            out[static_cast<size_t>(id)] = Inactive(id);
        }
        auto breaks = [&](const sHex& hex) {
            const bool water = hex.IsWater();
            const bool countries = water || !(noCountry[hex.controller] | noCountry[hex.owner] |
                                              noCountry[hex.originalOwner]);
            return !countries | (hex.seaNode > nodes) | (hex.terrain > TERRAIN_DESERT) |
                   (static_cast<unsigned>(hex.weather) >= static_cast<unsigned>(kWeatherStates)) |
                   (hex.fortLevel > (water ? kMaxFortLevel : landForts));
        };
        auto held = [&](const sHex& hex) { return !hex.IsWater() & out[hex.controller]; };
        const cMap::sCensus& census = map.Census();
        bool any = census.landHexes > 0 && (census.lowestLandCountry < 1 || census.highestLandCountry > count);
        any = any || census.highestSeaNode > nodes ||
              census.highestTerrain > TERRAIN_DESERT || census.lowestWeather < 0 ||
              census.highestWeather >= kWeatherStates || census.highestWaterFort > kMaxFortLevel ||
              census.highestLandFort > landForts;
        for (size_t id = 1; anyInactive_ && !any && id < out.size(); ++id) any = out[id] && census.controlsLand[id];
        if (!any) return CitiesOnWater();
        for (const sHex& hex : map.Hexes()) {
            if (breaks(hex)) HexBreaks(hex, count, nodes, stopping);
            if (held(hex)) held_.emplace_back(hex.column, hex.row);
        }
        CitiesOnWater();
    }

    void CitiesOnWater() {
        const cMap& map = *game_.map;
        // The map's reader clears water's holder: a city there would have none, and the victory points need one.
        for (const cCity* city : game_.cities)
            if (map.IsInside(city->column, city->row) && map.GetHex(city->column, city->row).IsWater())
                Add(L"map.brv", 0, L"controller",
                    Format(L"city %s at (%i, %i) lies on water, which has no controller", city->GetName(), city->column,
                           city->row));
    }

    // The fields of one hex that the map's readers refuse, each told.
    void HexBreaks(const sHex& hex, int count, int nodes, int stopping) {
        const bool water = hex.IsWater();
        const struct {
            int id;
            const wchar_t* name;
        } countryFields[] = {
            {hex.controller, L"controller"}, {hex.owner, L"owner"}, {hex.originalOwner, L"original owner"}};
        for (const auto& field : countryFields)
            if (!water && (field.id < 1 || field.id > count))
                Add(L"map.brv", 0, field.name,
                    Format(L"the %s of hex (%i, %i) is %i, which names no country of the game (1 to %i)", field.name,
                           int{hex.column}, int{hex.row}, field.id, count));
        if (hex.seaNode > nodes)
            Add(L"map.brv", 0, L"sea node",
                Format(L"hex (%i, %i) has sea node %i, but there are %i sea nodes", int{hex.column}, int{hex.row},
                       int{hex.seaNode}, nodes));
        const struct {
            bool outside;
            const wchar_t* name;
            int value;
        } valueFields[] = {{hex.terrain > TERRAIN_DESERT, L"terrain", hex.terrain},
                           {hex.weather < 0 || hex.weather >= kWeatherStates, L"weather", hex.weather},
                           {hex.fortLevel > kMaxFortLevel, L"fort level", hex.fortLevel}};
        for (const auto& field : valueFields)
            if (field.outside)
                Add(L"map.brv", 0, field.name,
                    Format(L"hex %i,%i has %s %i", int{hex.column}, int{hex.row}, field.name, field.value));
        if (!water && hex.fortLevel >= stopping && hex.fortLevel <= kMaxFortLevel)
            Add(L"map.brv", 0, L"fort level",
                Format(L"the fort of hex (%i, %i) is of level %i, which takes away every per cent of a bombardment",
                       int{hex.column}, int{hex.row}, int{hex.fortLevel}));
    }

    // The rules hand a country's land, units and convoys on when it leaves the game: an inactive country holding
    // any would keep them for good. The row that says so is the country's, whose active flag contradicts the rest.
    void Holders() {
        if (!anyInactive_) return;
        const cMap& map = *game_.map;
        auto inactiveHolds = [&](int id, const std::wstring& holding) {
            const cCountry* country = game_.countries.ById(id);
            Add(L"countries.csv", 0, Format(L"IsActive? of country %i (%s)", id, country->name),
                Format(L"the country is not active, yet it %s", holding));
        };
        // The map's walk (Hexes) found them in memory order; they are told column by column, as the map is read
        // and drawn.
        std::sort(held_.begin(), held_.end());
        for (const auto& [column, row] : held_)
            inactiveHolds(map.GetHex(column, row).controller,
                          Format(L"controls land hex (%i, %i) of %s", column, row, Path(L"map.brv")));
        EachUnit([&](const cUnit& unit) {
            if (Inactive(unit.owner)) inactiveHolds(unit.owner, Format(L"owns unit %s (ID=%i)", unit.GetName(), unit.id));
        });
        // A city counts for its owner; an annexed country's occupied cities pass to their occupier.
        for (const cCity* city : game_.cities) {
            if (!map.IsInside(city->column, city->row)) continue;
            const int owner = map.GetHex(city->column, city->row).owner;
            if (Inactive(owner))
                inactiveHolds(owner, Format(L"owns the hex (%i, %i) of city %s in %s", city->column, city->row,
                                            city->GetName(), Path(L"map.brv")));
        }
        if (!game_.convoyTable) return;
        for (const std::vector<sConvoy>& convoys : game_.convoyTable->AllConvoys())
            for (const sConvoy& convoy : convoys)
                if (Inactive(convoy.owner))
                    Add(L"convoys.csv", convoy.sourceLine, L"Owner ID",
                        Format(L"country %i (%s) is not active, yet it owns convoy %i", convoy.owner,
                               game_.countries.ById(convoy.owner)->name, convoy.id));
    }

    // Allies are never at war with each other: a declaration on an ally is refused, a country at war with a
    // member joins no alliance, and a war on an alliance spares the declarer's own.
    void Alliances() {
        const cCountryList& countries = game_.countries;
        const int count = std::min(countries.Count(), game_.relations.Count());
        for (int a = 1; a <= count; ++a) {
            const cCountry& first = *countries.ById(a);
            for (int b = a + 1; b <= count; ++b) {
                if (!game_.relations.IsAtWar(a, b) && !game_.relations.IsAtWar(b, a)) continue;
                if (!first.IsAlliedWith(countries, b)) continue;
                const cCountry& second = *countries.ById(b);
                const int at = game_.relations.IsAtWar(a, b) ? a : b;
                Add(L"relations.csv", game_.relations.RowLine(at), Format(L"war with country %i", at == a ? b : a),
                    Format(L"countries %i (%s) and %i (%s) are at war, yet both are in one alliance (Alliance %i and "
                           L"%i in %s)",
                           a, first.name, b, second.name, first.alliance, second.alliance, Path(L"countries.csv")));
            }
        }
    }

    // A war is fought by both sides: the reader refuses a war one side does not fight.
    void Wars() {
        const cRelationsMatrix& relations = game_.relations;
        const int count = relations.Count();
        for (int a = 1; a <= count; ++a)
            for (int b = a + 1; b <= count; ++b) {
                if (relations.IsAtWar(a, b) == relations.IsAtWar(b, a)) continue;
                const int at = relations.IsAtWar(a, b) ? a : b;
                const int other = at == a ? b : a;
                Add(L"relations.csv", relations.RowLine(at), Format(L"war with country %i", other),
                    Format(L"country %i is at war with country %i, but not country %i with country %i", at, other,
                           other, at));
            }
    }

    // A land or air unit stands on land its country or an ally holds (an enemy's hex is taken on entering, a
    // neutral's never entered) and on land at all unless a ship carries it; a fleet lies in no enemy's port
    // (a captured port sends it out).
    void StandingGround() {
        const cMap& map = *game_.map;
        auto check = [&](const cUnit& unit) {
            if (!map.IsInside(unit.column, unit.row)) {
                Add(FileOf(unit).name, unit.sourceLine, L"Hex X, Hex Y",
                    Format(L"unit %s (ID=%i) stands off the map at (%i, %i)", unit.GetName(), unit.id, unit.column,
                           unit.row));
                return;
            }
            const sHex& hex = map.GetHex(unit.column, unit.row);
            if (hex.unit != &unit)
                Add(FileOf(unit).name, unit.sourceLine, L"Hex X, Hex Y",
                    Format(hex.unit ? L"unit %s (ID=%i) stands on hex (%i, %i), which holds another unit"
                                    : L"unit %s (ID=%i) stands on hex (%i, %i), which does not hold it",
                           unit.GetName(), unit.id, unit.column, unit.row));
            if (hex.IsWater()) {
                Add(FileOf(unit).name, unit.sourceLine, L"Hex X, Hex Y",
                    Format(L"unit %s (ID=%i) stands on the sea hex (%i, %i) and rides no ship", unit.GetName(), unit.id,
                           unit.column, unit.row));
                return;
            }
            if (unit.MayStandOn(hex)) return;
            Add(FileOf(unit).name, unit.sourceLine, L"Hex X, Hex Y",
                Format(L"unit %s (ID=%i) of country %i stands on hex (%i, %i), held by country %i, "
                       L"which is neither its own nor an ally",
                       unit.GetName(), unit.id, unit.owner, unit.column, unit.row, int{hex.controller}));
        };
        for (const cUnit* unit : game_.units.landUnits) check(*unit);
        for (const cUnit* unit : game_.units.airUnits) check(*unit);
        const cSeaGraph& graph = game_.seaGraph;
        for (const cFleet* fleet : game_.fleets) {
            if (!graph.IsValidId(fleet->node)) {
                Add(L"fleets.csv", fleet->sourceLine, L"Sea node ID",
                    Format(L"fleet %s (ID=%i) lies in sea node %i, which does not exist", fleet->GetName(), fleet->id,
                           fleet->node));
                continue;
            }
            if (graph.MayEnter(fleet->node, fleet->owner, false, map)) continue;
            const sWezelGrafuMorz& port = graph.Node(fleet->node);
            Add(L"fleets.csv", fleet->sourceLine, L"Sea node ID",
                Format(L"fleet %s (ID=%i) of country %i lies in port %s (node %i), held by country %i, its enemy",
                       fleet->GetName(), fleet->id, fleet->owner, port.name, port.id,
                       map.IsInside(port.column, port.row) ? int{map.GetHex(port.column, port.row).controller} : 0));
        }
    }

    // Where each unit's row puts it: a unit of the map is not marked in reserve (the reader would take a land
    // unit off its hex, drop an air unit's row, and find no fleet for a ship), and one of a pool is marked and has
    // no hex (it would come back on the map, or be lost); a harbour never waits in a pool. Each row is of its
    // file's kind; every hex it names (supply source, the computer's targets, the last hex) lies on the map or is
    // (-1, -1). A ship of a fleet has hit points (one at 0 is sunk), and no ship more than its maximum.
    void UnitRows() {
        const sUnitLists& u = game_.units;
        const wchar_t* landReserve = L"InReserve [0=false 1=true]";
        const wchar_t* reserve = L"In reserve [0=false 1=true]";  // the air and naval files
        // The list a unit is in decides the file it is written to; its type, the file the reader takes it from.
        auto kind = [&](const cUnit& unit, std::wstring_view file, int category) {
            if (CategoryOfType(unit.GetType()) == category) return;
            Add(file, unit.sourceLine, L"Type",
                Format(L"unit %s (ID=%i) is of type %i, which is not a type of this file", unit.GetName(), unit.id,
                       unit.GetType()));
        };
        // The air units' reader drops such a row (and says so), its commander heading back to headquarters;
        // the land units' reader refuses it.
        auto airDropped = [](const cUnit& unit) -> sMendOf {
            if (unit.GetCategory() != kCategoryAir) return {};
            return {eLoadMend::kDropAirUnit, &unit};
        };
        auto onMap = [&](const cUnit& unit, const wchar_t* reserveField) {
            if (!unit.inReserve) return;
            Add(FileOf(unit).name, unit.sourceLine, reserveField,
                Format(L"unit %s (ID=%i) is in reserve, yet stands on hex (%i, %i)", unit.GetName(), unit.id,
                       unit.column, unit.row),
                airDropped(unit));
        };
        auto pooled = [&](const cUnit& unit, const wchar_t* reserveField) {
            if (!unit.inReserve)
                Add(FileOf(unit).name, unit.sourceLine, reserveField,
                    Format(L"unit %s (ID=%i) waits in the pool, yet is not in reserve", unit.GetName(), unit.id));
            if (unit.column != -1 || unit.row != -1)
                Add(FileOf(unit).name, unit.sourceLine, L"Hex X, Hex Y",
                    Format(L"unit %s (ID=%i) waits in the pool, yet names hex (%i, %i)", unit.GetName(), unit.id,
                           unit.column, unit.row),
                    airDropped(unit));
        };
        auto supplied = [&](const cJednostka& unit) {
            NamedHex(FileOf(unit).name, unit.sourceLine, L"Supply source X, Supply source Y", unit.GetSupplySourceCol(),
                     unit.GetSupplySourceRow(), unit);
        };
        // A harbour's row keeps its hex and its type; its own rules give the rest.
        auto land = [&](const cJednostkaLadowa& unit) {
            kind(unit, kLandFile, kCategoryLand);
            if (unit.GetType() == kArtificialHarbour) return;
            supplied(unit);
            NamedHex(kLandFile, unit.sourceLine, L"AI - targetX, AI - targetY", unit.computerTargetColumn,
                     unit.computerTargetRow, unit);
            NamedHex(kLandFile, unit.sourceLine, L"AI- ultimate target X, AI - ultimate targetY",
                     unit.computerUltimateTargetColumn, unit.computerUltimateTargetRow, unit);
            NamedHex(kLandFile, unit.sourceLine, L"Last X, Last Y", unit.lastColumn, unit.lastRow, unit);
        };
        auto air = [&](const cJednostkaLotnicza& unit) {
            kind(unit, kAirFile, kCategoryAir);
            supplied(unit);
        };
        for (const cJednostkaLadowa* unit : u.landUnits) {
            land(*unit);
            if (unit->GetType() != kArtificialHarbour) onMap(*unit, landReserve);
        }
        for (const auto* list : {&u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
            for (const cJednostkaLadowa* unit : *list) land(*unit);
        for (const cJednostkaLotnicza* unit : u.airUnits) {
            air(*unit);
            onMap(*unit, reserve);
        }
        for (const cJednostka* unit : u.landAirPool) {
            if (unit->GetCategory() == kCategoryAir) {
                air(static_cast<const cJednostkaLotnicza&>(*unit));
                pooled(*unit, reserve);
                continue;
            }
            land(static_cast<const cJednostkaLadowa&>(*unit));
            pooled(*unit, landReserve);
            if (unit->GetType() == kArtificialHarbour)
                Add(kLandFile, unit->sourceLine, L"Type",
                    Format(L"unit %s (ID=%i) is an artificial harbour (type %i), yet it waits in the pool",
                           unit->GetName(), unit->id, int{kArtificialHarbour}));
        }
        auto vessel = [&](const cJednostkaMorska& ship, bool pool) {
            kind(ship, kNavalFile, kCategoryNaval);
            if (ship.inReserve != pool)
                Add(kNavalFile, ship.sourceLine, reserve,
                    pool ? Format(L"ship %s (ID=%i) waits in the pool, yet is not in reserve", ship.GetName(), ship.id)
                         : Format(L"ship %s (ID=%i) lies in a fleet, yet is in reserve", ship.GetName(), ship.id));
            if (ship.hitPoints > ship.maxHitPoints)
                Add(kNavalFile, ship.sourceLine, L"HP",
                    Format(L"ship %s (ID=%i) has %i hit points, above its Max HP %i", ship.GetName(), ship.id,
                           ship.hitPoints, ship.maxHitPoints));
            if (!pool && ship.hitPoints < 1)
                Add(kNavalFile, ship.sourceLine, L"HP",
                    Format(L"ship %s (ID=%i) has %i hit points: it would have been sunk", ship.GetName(), ship.id,
                           ship.hitPoints));
        };
        for (const cJednostkaMorska* ship : u.navalUnits) vessel(*ship, false);
        for (const cJednostkaMorska* ship : u.navalPool) vessel(*ship, true);
    }

    // A hex a row names besides its own lies on the map, or is none at all (-1, -1).
    void NamedHex(std::wstring_view file, long long line, const wchar_t* field, int column, int row,
                  const cUnit& unit) {
        if ((column == -1 && row == -1) || game_.map->IsInside(column, row)) return;
        Add(file, line, field,
            Format(L"unit %s (ID=%i) names hex (%i, %i), which is not on the map", unit.GetName(), unit.id, column,
                   row));
    }

    // Every unit, fleet, commander and convoy belongs to a country of the game: each rule finds it by its ID.
    void Owners() {
        const cCountryList& countries = game_.countries;
        auto noCountry = [&](int id) { return countries.ById(id) == nullptr; };
        EachUnit([&](const cUnit& unit) {
            if (noCountry(unit.owner))
                Add(FileOf(unit).name, unit.sourceLine, L"Country ID",
                    Format(L"unit %s (ID=%i) belongs to country %i, which names no country", unit.GetName(), unit.id,
                           unit.owner));
        });
        for (const cFleet* fleet : game_.fleets)
            if (noCountry(fleet->owner))
                Add(L"fleets.csv", fleet->sourceLine, L"Country ID",
                    Format(L"fleet %s (ID=%i) belongs to country %i, which names no country", fleet->GetName(),
                           fleet->id, fleet->owner));
        for (const sCommander* commander : game_.units.commanders)
            if (commander && noCountry(commander->country))
                Add(L"commanders.csv", commander->sourceLine, L"Country ID",
                    Format(L"commander %s (ID=%i) serves country %i, which names no country", commander->name,
                           commander->id, commander->country));
        if (!game_.convoyTable) return;
        for (const std::vector<sConvoy>& convoys : game_.convoyTable->AllConvoys())
            for (const sConvoy& convoy : convoys)
                if (noCountry(convoy.owner))
                    Add(L"convoys.csv", convoy.sourceLine, L"Owner ID",
                        Format(L"convoy %i belongs to country %i, which names no country", convoy.id, convoy.owner));
    }

    // No ID is given twice in one table: the reader refuses the second row (a unit in two lists is written twice).
    void Ids() {
        const sUnitLists& u = game_.units;
        struct sRow {
            int id;
            long long line;
        };
        std::vector<sRow> rows;
        rows.reserve(u.landUnits.size() + u.landUnitsOnTransports.size() + u.landUnitsOnAmphibious.size() +
                     u.landAirPool.size());
        std::vector<char> given;
        // Nearly always no ID is given twice: the IDs are marked off first, and only a table where one is is sorted
        // to tell it (an ID far out of the table's count is sorted too).
        auto none = [&] {
            const size_t reach = 4 * rows.size() + 1024;
            given.assign(reach, 0);
            for (const sRow& row : rows) {
                if (row.id < 0 || static_cast<size_t>(row.id) >= reach || given[static_cast<size_t>(row.id)]) return false;
                given[static_cast<size_t>(row.id)] = 1;
            }
            return true;
        };
        auto twice = [&](std::wstring_view file, const wchar_t* kind) {
            if (none()) {
                rows.clear();
                return;
            }
            std::sort(rows.begin(), rows.end(), [](const sRow& a, const sRow& b) { return a.id < b.id; });
            for (size_t i = 1; i < rows.size(); ++i)
                if (rows[i].id == rows[i - 1].id)
                    Add(file, rows[i].line, L"ID", Format(L"%s ID %i is given twice", kind, rows[i].id));
            rows.clear();
        };
        auto unit = [&](const cUnit* row) { rows.push_back({row->id, row->sourceLine}); };
        for (const auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
            for (const cUnit* land : *list) unit(land);
        for (const cJednostka* pooled : u.landAirPool)
            if (pooled->GetCategory() == kCategoryLand) unit(pooled);
        twice(kLandFile, L"land unit");
        for (const cUnit* air : u.airUnits) unit(air);
        for (const cJednostka* pooled : u.landAirPool)
            if (pooled->GetCategory() == kCategoryAir) unit(pooled);
        twice(kAirFile, L"air unit");
        for (const auto* list : {&u.navalUnits, &u.navalPool})
            for (const cUnit* ship : *list) unit(ship);
        twice(kNavalFile, L"ship");
        for (const cFleet* fleet : game_.fleets) rows.push_back({fleet->id, fleet->sourceLine});
        twice(L"fleets.csv", L"fleet");
        for (const sCommander* commander : u.commanders)
            if (commander) rows.push_back({commander->id, commander->sourceLine});
        twice(L"commanders.csv", L"commander");
        if (!game_.convoyTable) return;
        for (const std::vector<sConvoy>& convoys : game_.convoyTable->AllConvoys())
            for (const sConvoy& convoy : convoys) rows.push_back({convoy.id, convoy.sourceLine});
        twice(L"convoys.csv", L"convoy");
    }

    // A unit aboard names the ship it rides, a cargo or amphibious ship of the game that names it back; a unit
    // ashore or in the pool names none (the save would put it aboard a ship that is gone).
    void Cargo() {
        const sUnitLists& u = game_.units;
        const wchar_t* field = L"TransporterID (-1=not on transporter)";
        auto aboard = [&](const std::vector<cJednostkaLadowa*>& list, int shipType) {
            for (const cJednostkaLadowa* unit : list) {
                const cJednostkaMorska* ship = unit->transporter;
                const bool alive =
                    ship && std::find(u.navalUnits.begin(), u.navalUnits.end(), ship) != u.navalUnits.end();
                if (!alive) {
                    Add(kLandFile, unit->sourceLine, field,
                        Format(L"unit %s (ID=%i) rides ship %i, which is not on the map", unit->GetName(), unit->id,
                               unit->transporterId));
                    continue;
                }
                // The reader puts a unit aboard a cargo or an amphibious ship in that ship's list; any other
                // ship it refuses.
                const bool carrier = ship->GetType() == kCargoShip || ship->GetType() == kAmphibiousShip;
                if (ship->GetType() != shipType)
                    Add(kLandFile, unit->sourceLine, field,
                        Format(L"unit %s (ID=%i) rides %s (ID=%i, type %i), which is not a ship of its kind",
                               unit->GetName(), unit->id, ship->GetName(), ship->id, ship->GetType()),
                        carrier ? sMendOf{eLoadMend::kListAboardByShip, unit} : sMendOf{});
                // A harbour is built on its hex and never moves: no ship takes one aboard.
                if (unit->GetType() == kArtificialHarbour)
                    Add(kLandFile, unit->sourceLine, L"Type",
                        Format(L"unit %s (ID=%i) is an artificial harbour (type %i), yet it rides %s (ID=%i)",
                               unit->GetName(), unit->id, int{kArtificialHarbour}, ship->GetName(), ship->id));
                // Ships change hands with their cargo: a unit aboard another country's ship would land for it.
                if (unit->owner != ship->owner)
                    Add(kLandFile, unit->sourceLine, L"Country ID",
                        Format(L"unit %s (ID=%i) of country %i rides %s (ID=%i, %s line %i) of country %i",
                               unit->GetName(), unit->id, unit->owner, ship->GetName(), ship->id, Path(kNavalFile),
                               static_cast<int>(ship->sourceLine), ship->owner));
                // The writer writes the ship the unit's link names and the reader links the ship back: only a
                // ship that carries another unit would then carry two.
                if (ship->carriedUnit != unit)
                    Add(kLandFile, unit->sourceLine, field,
                        Format(L"unit %s (ID=%i) rides %s (ID=%i), which carries another", unit->GetName(), unit->id,
                               ship->GetName(), ship->id),
                        ship->carriedUnit ? sMendOf{} : sMendOf{eLoadMend::kShipCarriesUnit, unit});
                if (unit->transporterId != ship->id)
                    Add(kLandFile, unit->sourceLine, field,
                        Format(L"unit %s (ID=%i) rides %s (ID=%i) but names ship %i", unit->GetName(), unit->id,
                               ship->GetName(), ship->id, unit->transporterId),
                        {eLoadMend::kUnitNamesItsShip, unit});
                if (unit->column != -1 || unit->row != -1)
                    Add(kLandFile, unit->sourceLine, L"Hex X, Hex Y",
                        Format(L"unit %s (ID=%i) is aboard %s (ID=%i) and on hex (%i, %i)", unit->GetName(), unit->id,
                               ship->GetName(), ship->id, unit->column, unit->row),
                        {eLoadMend::kNoHexAboard, unit});
            }
        };
        aboard(u.landUnitsOnTransports, kCargoShip);
        aboard(u.landUnitsOnAmphibious, kAmphibiousShip);
        auto ashore = [&](const cJednostkaLadowa& land) {
            if (!land.transporter && land.transporterId == -1) return;
            // Without a link to a ship the writer writes none.
            Add(kLandFile, land.sourceLine, field,
                Format(L"unit %s (ID=%i) is not aboard, yet it names ship %i", land.GetName(), land.id,
                       land.transporter ? land.transporter->id : land.transporterId),
                land.transporter ? sMendOf{} : sMendOf{eLoadMend::kNamesNoShip, &land});
        };
        for (const cJednostkaLadowa* unit : u.landUnits) ashore(*unit);
        for (const cJednostka* unit : u.landAirPool)
            if (unit->GetCategory() == kCategoryLand) ashore(static_cast<const cJednostkaLadowa&>(*unit));
        for (const cJednostkaMorska* ship : u.navalUnits) {
            const cJednostkaLadowa* cargo = ship->carriedUnit;
            if (cargo && cargo->transporter != ship)
                Add(kNavalFile, ship->sourceLine, L"ID",
                    Format(L"ship %s (ID=%i) carries %s (ID=%i), which is not aboard it", ship->GetName(), ship->id,
                           cargo->GetName(), cargo->id),
                    {eLoadMend::kShipCarriesNothing, ship});
        }
    }

    // Each ship of the map in the one fleet it names, of the fleet's country; no fleet without a ship of the map
    // (the reader gives a fleet the ships that name it). A ship a fleet lists that is no longer on the map is
    // play's to mind, not the save's (the harness's check): it is not followed.
    void Fleets() {
        const sUnitLists& u = game_.units;
        std::vector<const cJednostkaMorska*> onMap(u.navalUnits.begin(), u.navalUnits.end());
        std::sort(onMap.begin(), onMap.end());
        for (const cFleet* fleet : game_.fleets) {
            bool manned = false;
            for (const cJednostkaMorska* ship : fleet->ships) {
                if (!std::binary_search(onMap.begin(), onMap.end(), ship)) continue;
                if (ship->fleet == fleet) {
                    manned = true;
                    continue;
                }
                Add(kNavalFile, ship->sourceLine, L"Fleet ID",
                    Format(L"ship %s (ID=%i) is listed by fleet %s (ID=%i), yet names another", ship->GetName(),
                           ship->id, fleet->GetName(), fleet->id));
            }
            if (!manned)
                Add(L"fleets.csv", fleet->sourceLine, L"ID",
                    Format(L"fleet %s (ID=%i) has no ship", fleet->GetName(), fleet->id));
        }
        for (const cJednostkaMorska* ship : u.navalUnits) {
            const cFleet* fleet = ship->fleet;
            // A fleet is followed only once it is known to be the game's.
            const bool gameFleet =
                fleet && std::find(game_.fleets.begin(), game_.fleets.end(), fleet) != game_.fleets.end();
            if (!gameFleet || std::count(fleet->ships.begin(), fleet->ships.end(), ship) != 1) {
                // The writer writes the fleet the ship names, and the reader lists the ship in it once.
                Add(kNavalFile, ship->sourceLine, L"Fleet ID",
                    Format(L"ship %s (ID=%i) is in no fleet of the game", ship->GetName(), ship->id),
                    gameFleet ? sMendOf{eLoadMend::kFleetListsAsLoaded, ship, nullptr, fleet} : sMendOf{});
                // The country rule below holds for a ship whose fleet is known, listed or not.
                if (!gameFleet) continue;
            }
            // Every rule takes a fleet's country for its ships': a ship of another country would fight for it.
            if (ship->owner != fleet->owner)
                Add(kNavalFile, ship->sourceLine, L"Country ID",
                    Format(L"ship %s (ID=%i) belongs to country %i, but its fleet %s (ID=%i, line %i of %s) to "
                           L"country %i",
                           ship->GetName(), ship->id, ship->owner, fleet->GetName(), fleet->id,
                           static_cast<int>(fleet->sourceLine), Path(L"fleets.csv"), fleet->owner));
        }
    }

    // A fleet's computer orders name a node of the sea graph and a hex of the map, or none: the reader looks both up.
    void FleetOrders() {
        const cMap& map = *game_.map;
        for (const cFleet* fleet : game_.fleets) {
            if (fleet->aiDestinationNode != -1 && !game_.seaGraph.IsValidId(fleet->aiDestinationNode))
                Add(L"fleets.csv", fleet->sourceLine, L"Destination sea node ID (AI)",
                    Format(L"fleet %s (ID=%i) sails for sea node %i, which does not exist", fleet->GetName(), fleet->id,
                           fleet->aiDestinationNode));
            const int column = fleet->aiInvasionColumn, row = fleet->aiInvasionRow;
            if ((column != -1 || row != -1) && !map.IsInside(column, row))
                Add(L"fleets.csv", fleet->sourceLine, L"Invasion hex X(AI), Invasion hex Y (AI)",
                    Format(L"fleet %s (ID=%i) names hex (%i, %i), which is not on the map", fleet->GetName(),
                           fleet->id, column, row));
        }
    }

    // The seas the computer's records name are nodes of the graph: the reader of ai_data.csv looks each up.
    void ComputerSeaNodes() {
        const cSeaGraph& graph = game_.seaGraph;
        for (const auto& country : game_.countries) {
            if (!country) continue;
            const sCountryAiData& ai = country->aiData;
            auto unknown = [&](const wchar_t* key, int node) {
                if (graph.IsValidId(node)) return;
                Add(L"ai_data.csv", 0, key,
                    Format(L"country %i: sea node %i is no node of the sea graph (it has %i)", country->id, node,
                           graph.NodeCount()));
            };
            for (const auto& [node, impulse] : ai.invasionSeaSince) unknown(L"InvasionSeaSince", node);
            for (const auto& [node, impulse] : ai.invasionSeaRests) unknown(L"InvasionSeaRests", node);
            for (const sCountryAiData::sPair& zone : ai.seaZonesToPatrol) unknown(L"SeaZonesToPatrol", zone.a);
        }
    }

    // A commander leads one unit, of his country and his arm, and knows it; a commander who leads nobody is
    // not marked as leading.
    void Commanders() {
        // A commander's unit is only followed once it is known alive: one whose unit was freed names garbage.
        // The few units the commanders name are looked for among all, not all sorted.
        std::vector<const cUnit*> named;
        for (const sCommander* commander : game_.units.commanders)
            if (commander && commander->unit) named.push_back(commander->unit);
        std::sort(named.begin(), named.end());
        std::vector<const cUnit*> alive;
        EachUnit([&](const cUnit& unit) {
            if (std::binary_search(named.begin(), named.end(), &unit)) alive.push_back(&unit);
        });
        std::sort(alive.begin(), alive.end());
        auto isAlive = [&](const cUnit* unit) { return std::binary_search(alive.begin(), alive.end(), unit); };
        EachUnit([&](const cUnit& unit) {
            const sCommander* commander = unit.commander;
            if (!commander) return;
            const sUnitFile file = FileOf(unit);
            if (commander->unit != &unit) {
                const cUnit* other = isAlive(commander->unit) ? commander->unit : nullptr;
                Add(file.name, unit.sourceLine, std::wstring(file.commanderField),
                    other ? Format(L"commander %s (ID=%i) already leads %s (ID=%i, line %i)", commander->name,
                                   commander->id, other->GetName(), other->id, static_cast<int>(other->sourceLine))
                          : Format(L"commander %s (ID=%i) leads no unit, yet unit %s (ID=%i) names him", commander->name,
                                   commander->id, unit.GetName(), unit.id),
                    !other && NamedByOneUnit(commander) ? Relink(commander) : sMendOf{});
            }
            if (commander->country != unit.owner)
                Add(file.name, unit.sourceLine, std::wstring(file.commanderField),
                    Format(L"commander %s (ID=%i) serves country %i, the unit country %i", commander->name,
                           commander->id, commander->country, unit.owner));
            if (commander->type != unit.GetCategory())
                Add(file.name, unit.sourceLine, std::wstring(file.commanderField),
                    Format(L"commander %s (ID=%i) leads units of type %i [0=land 1=air 2=naval], the unit is of type %i",
                           commander->name, commander->id, commander->type, unit.GetCategory()));
        });
        for (const sCommander* commander : game_.units.commanders) {
            if (!commander || !commander->unit) continue;
            if (!isAlive(commander->unit)) {
                Add(L"commanders.csv", commander->sourceLine, L"ID",
                    Format(L"commander %s (ID=%i) leads a unit that is no longer in the game", commander->name,
                           commander->id),
                    NamedByOneUnit(commander) ? Relink(commander) : sMendOf{});
                continue;
            }
            const cUnit& unit = *commander->unit;
            if (unit.commander != commander)
                Add(L"commanders.csv", commander->sourceLine, L"ID",
                    Format(L"commander %s (ID=%i) leads %s (ID=%i), which names another", commander->name, commander->id,
                           unit.GetName(), unit.id));
            // The computer gives a commander who is not marked assigned another unit: he would lead two.
            if (commander->state != kCommanderAssigned)
                Add(L"commanders.csv", commander->sourceLine,
                    L"State [0=not assigned 1=on his way to HQ 2=assigned]",
                    Format(L"commander %s (ID=%i) is in state %i, yet %s (ID=%i, %s line %i) names him as its commander",
                           commander->name, commander->id, commander->state, unit.GetName(), unit.id,
                           Path(FileOf(unit).name), static_cast<int>(unit.sourceLine)));
        }
    }

    // The city graph is read again from the scenario's table at every load, and a link there may not lead to a
    // resources site, which has no place in the graph.
    void CityGraph() {
        for (const sCityNode& node : game_.citiesDiagram.Nodes()) {
            const cCity* city = node.city;
            if (!city || city->type != CITY_RESOURCES) continue;
            const sCityLink* link = game_.citiesDiagram.FirstLinkTo(city);
            if (!link) continue;
            Add(L"cities.csv", 0, Format(L"Type of city %s", city->GetName()),
                Format(L"city %s at (%i, %i) is a resources site, which has no place in the city graph, yet line %i "
                       L"of %s links to it",
                       city->GetName(), city->column, city->row, static_cast<int>(link->line),
                       Format(L"data\\scenarios\\%s\\cities_diagram.csv", game_.info.scenarioName)));
        }
    }

    // A port's size lies between 0 and its largest, and no largest size is above 9 (the size pictures end there).
    void Ports() {
        for (const sWezelGrafuMorz& node : game_.seaGraph.Nodes()) {
            if (node.maxPortSize >= 0 && node.maxPortSize <= kLargestPortSize && node.portSize >= 0 &&
                node.portSize <= node.maxPortSize)
                continue;
            Add(L"sea_nodes.csv", 0, L"Size max, Size current",
                Format(L"sea node %i (%s) has port size %i of %i, outside 0 to its largest (at most %i)", node.id,
                       node.name, node.portSize, node.maxPortSize, kLargestPortSize));
        }
        // A port on a port city's hex, the first node of that hex, has no problem: the graph is asked of the
        // others only (its lookup of a node by its hex walks all nodes, and this runs after every step).
        const cMap& map = *game_.map;
        const std::span<const sWezelGrafuMorz> nodes = game_.seaGraph.Nodes();
        std::vector<std::tuple<int, int, size_t>> byHex;
        byHex.reserve(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) byHex.emplace_back(nodes[i].column, nodes[i].row, i);
        std::sort(byHex.begin(), byHex.end());
        std::vector<char> firstOfHex(nodes.size());
        for (size_t k = 0; k < byHex.size(); ++k)
            firstOfHex[std::get<2>(byHex[k])] = k == 0 || std::get<0>(byHex[k - 1]) != std::get<0>(byHex[k]) ||
                                                 std::get<1>(byHex[k - 1]) != std::get<1>(byHex[k]);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const sWezelGrafuMorz& node = nodes[i];
            const cCity* city = map.IsInside(node.column, node.row) ? map.GetHex(node.column, node.row).city : nullptr;
            if ((node.maxPortSize <= 0 && node.portSize <= 0) || (city && city->IsPort() && firstOfHex[i])) continue;
            if (const std::wstring problem = game_.seaGraph.PortCityProblem(map, node); !problem.empty())
                Add(L"sea_nodes.csv", 0, L"Hex X, Hex Y", problem);
        }
    }

    // One active country of political strength -1 closes each impulse: without it no impulse would end, and the
    // reader refuses the game. It moves last only while it is in no alliance, and it plays no turn in a war.
    void ImpulseCloser() {
        const cCountry* closer = game_.countries.Closer();
        if (!closer || !closer->isActive || closer->politicalStrength != kCloserStrength) {
            Add(L"countries.csv", 0, L"Polit. Str. (column 12)",
                L"no country is active and of political strength -1, the placeholder that closes each impulse");
            return;
        }
        if (closer->id != game_.countries.Count())
            Add(L"countries.csv", 0, L"Polit. Str. (column 12)",
                Format(L"country %i (%s) closes each impulse, but the last country is %i", closer->id, closer->name,
                       game_.countries.Count()));
        if (closer->allianceEntry != 0)
            Add(L"countries.csv", 0, Format(L"Alliance entry (column 11) of country %i (%s)", closer->id, closer->name),
                Format(L"country %i (%s) closes each impulse and joins no alliance, yet its alliance entry is %i",
                       closer->id, closer->name, closer->allianceEntry));
        if (closer->alliance != kAllianceNeutral)
            Add(L"countries.csv", 0, Format(L"Alliance (column 8) of country %i (%s)", closer->id, closer->name),
                Format(L"country %i (%s) closes each impulse and joins no alliance, yet its alliance is %i", closer->id,
                       closer->name, closer->alliance));
        const cRelationsMatrix& relations = game_.relations;
        for (int other = 1; closer->id <= relations.Count() && other <= relations.Count(); ++other)
            if (other != closer->id && (relations.IsAtWar(closer->id, other) || relations.IsAtWar(other, closer->id)))
                Add(L"relations.csv", relations.RowLine(closer->id), Format(L"war with country %i", other),
                    Format(L"country %i (%s) closes each impulse and is at war with nobody, yet it is at war with "
                           L"country %i",
                           closer->id, closer->name, other));
    }

    // Every number a save holds lies in the range its reader takes.
    void StoredRanges() {
        std::vector<sOutOfRange> outside;
        CheckCountryRanges(game_.countries, outside);
        CheckUnitRanges(game_.units, game_.fleets, outside);
        CheckCommanderRanges(game_.units, outside);
        CheckCityAndConvoyRanges(game_.cities, game_.convoyTable.get(), outside);
        CheckLossRanges(game_.relations, outside);
        CheckAiDataRanges(game_.countries, outside);
        for (sOutOfRange& value : outside) Add(value.file, 0, std::move(value.field), std::move(value.text));
    }

    // A commander marked assigned leads a unit: the rules give a unit only free commanders, so one marked
    // assigned who leads nobody would never lead again. Play never leaves one so (a unit that leaves the game
    // or its commander sends him back to headquarters).
    void IdleAssignedCommanders() {
        for (const sCommander* commander : game_.units.commanders)
            if (commander && commander->state == kCommanderAssigned && !commander->unit)
                Add(L"commanders.csv", commander->sourceLine, L"State [0=not assigned 1=on his way to HQ 2=assigned]",
                    Format(L"commander %s (ID=%i) is in state %i (assigned), yet leads no unit: he would never be "
                           L"given one again",
                           commander->name, commander->id, commander->state),
                    NamedByOneUnit(commander) ? Relink(commander) : sMendOf{});
    }

    // The reader gives a commander the one unit that names him.
    static sMendOf Relink(const sCommander* commander) { return {eLoadMend::kRelinkCommander, nullptr, commander}; }

    // The reader gives a commander who leads nobody the one unit that names him: a save mends his lost link.
    bool NamedByOneUnit(const sCommander* commander) {
        if (!namingKnown_) {
            EachUnit([&](const cUnit& unit) {
                if (unit.commander) naming_.push_back(unit.commander);
            });
            std::sort(naming_.begin(), naming_.end());
            namingKnown_ = true;
        }
        const auto [first, last] = std::equal_range(naming_.begin(), naming_.end(), commander);
        return last - first == 1;
    }

    const cGame& game_;
    std::wstring folder_;
    std::vector<char> inactive_;  // by country ID
    bool anyInactive_ = false;
    std::vector<std::pair<int, int>> held_;  // land hexes a country out of the game holds, as the map's walk found them
    std::vector<sContradiction> found_;
    std::vector<const sCommander*> naming_;  // the commander of every unit that names one, sorted
    bool namingKnown_ = false;
};

}  // namespace

std::vector<sContradiction> FindContradictions(const cGame& game, std::wstring_view folder) {
    return cChecker(game, folder).Run();
}

std::vector<sContradiction> FindOddities(const cGame& game) { return cChecker(game, {}).Oddities(); }

void RequireNoContradiction(const cGame& game) {
    const std::vector<sContradiction> found = FindContradictions(game);
    if (found.empty()) {
        for (const sContradiction& c : FindOddities(game)) Log(L"WARNING: %s", c.Where());
        return;
    }
    for (const sContradiction& c : found) Log(L"ERROR: %s", c.Where());
    const sContradiction& first = found.front();
    if (first.line > 0) TableLoadError(first.path, first.line, first.field, first.text);
    FatalExit(L"ERROR: " + first.Where(), 1);
}
