// Scenario tool: reads a scenario's readable tables, checks them against its built map and against each
// other, and writes the game's files: countries and their relations, cities, the sea and city graphs, the
// forces (commanders, land and air units, fleets and ships), convoys, the computer's data, the unit names
// and the small fixed files, each through the game's own writer where the game has one.
//
// usage: scenario_make <source folder> <scenario folder>
// The scenario folder must already hold map.brv; the files are written beside it. Any problem is printed
// as "<file>:<line>: <what>" and ends the tool with code 1 before anything is written.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "countries/consts_table.h"
#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/country_types.h"
#include "countries/relations.h"
#include "events/event_file.h"
#include "events/event_methods.h"
#include "events/event_validation.h"
#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/map_side_files.h"
#include "files/unit_files.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// ---- reading the readable tables ----

struct sProblem {
    std::string where;  // "<file>:<line>"
    std::string what;
};

// Collects faults instead of stopping at the first, so that one run can show many of them. The
// readers and checks add to the list and carry on where they can; main tests Any() between its
// stages, because later stages rely on what the earlier ones have proved.
class cProblems {
public:
    void Add(const std::string& where, const std::string& what) { list_.push_back({where, what}); }
    bool Any() const { return !list_.empty(); }
    void Print() const {
        for (const sProblem& p : list_) std::fprintf(stderr, "%s: %s\n", p.where.c_str(), p.what.c_str());
    }

private:
    std::vector<sProblem> list_;
};

// Strips blanks and tabs from both ends and leaves other characters, line ends among them, alone.
// Text made of nothing else comes back empty, which the callers test for.
std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(begin, end - begin));
}

// The loop runs one step past the end so that the last field is closed like the others. Empty
// fields are kept: "a | | b |" gives "a", "", "b" and "", and an empty text gives one empty field.
// The readers compare the number of fields, so a stray bar at the end of a line counts as a field
// too many.
std::vector<std::string> SplitBars(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '|') {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    return parts;
}

// Reads a whole number with an optional minus and nothing else: a plus sign, a blank or a decimal
// point refuses the text. The limit of nine characters, sign included, keeps the value at
// 999,999,999 or below, which fits a 32-bit long, so the sum cannot overflow.
std::optional<long> Whole(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Reads a number with an optional fraction. Digits are needed before the point, so ".5" is
// refused, while "5." reads as 5. Without a point, dot is npos and the first substr takes the
// whole text. "2.75" is summed as 2 + 7 * 0.1 + 5 * 0.01.
std::optional<float> Decimal(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    size_t dot = text.find('.');
    auto whole = Whole(text.substr(0, dot));
    if (!whole || *whole < 0) return std::nullopt;
    float value = static_cast<float>(*whole), unit = 0.1f;
    if (dot != std::string_view::npos) {
        for (size_t i = dot + 1; i < text.size(); ++i, unit /= 10) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value += (text[i] - '0') * unit;
        }
    }
    return value;
}

// "<column> <row>"
std::optional<sHexCoord> HexField(std::string_view text) {
    // Trimming first makes the first blank the separator, and trimming both halves allows several
    // blanks: "12  7" gives column 12, row 7. A third number is refused, because Whole meets the
    // blank in "7 3". Whether the hex lies on the map is not asked here; the checks that have the
    // map do that.
    const std::string t = Trim(text);
    const size_t space = t.find(' ');
    if (space == std::string::npos) return std::nullopt;
    auto column = Whole(Trim(std::string_view(t).substr(0, space)));
    auto row = Whole(Trim(std::string_view(t).substr(space + 1)));
    if (!column || !row) return std::nullopt;
    return sHexCoord{static_cast<int32_t>(*column), static_cast<int32_t>(*row)};
}

struct sSourceLine {
    std::string where;
    std::string text;
};

// The lines of a table that are neither blank nor '#' comments.
bool ReadTable(const std::string& folder, const std::string& name, std::vector<sSourceLine>& lines,
               cProblems& problems) {
    std::string bytes;
    if (!ReadFileBytes(folder + "/" + name, bytes)) {
        problems.Add(name, "cannot be read");
        return false;
    }
    // Blank and comment lines are counted before they are skipped, so the number in a message is
    // the line's number in the file. A table that holds nothing but comments is still a success
    // with no lines; whether that is enough is left to the later checks.
    int number = 0;
    for (std::string_view line : SplitLines(std::string_view(bytes))) {
        ++number;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        lines.push_back({name + ":" + std::to_string(number), text});
    }
    return true;
}

struct sCitySource {
    std::string where;
    std::string name;
    sHexCoord hex;
    int type = 0;
    int victoryPoints = 0;
    float productionPoints = 0;
    int supply = 0;
};

struct sZoneSource {
    std::string where;
    int id = 0;
    std::string name;
    sHexCoord sign;
};

struct sPortSource {
    std::string where;
    std::string city;
    int size = 0;
    sHexCoord ships;
    sHexCoord enemy;
};

struct sStraitSource {
    std::string where;
    std::string zoneA, zoneB, gateCity;
};

// The parsed tables of cities and sea before they are compared with the map. Check keeps pointers
// to these cities while it runs and numbers the sea nodes by the order of zones and ports, so
// neither the contents nor the order may change after reading.
struct sScenarioSource {
    std::vector<sCitySource> cities;
    std::vector<sZoneSource> zones;
    std::vector<sPortSource> ports;
    std::vector<sStraitSource> straits;
};

// Turns city lines into records. A bad name is noted and the line is read further, so that a wrong
// number on the same line is told in the same run; a field that does not parse ends the line,
// because its value is needed for the record.
void ReadCities(const std::vector<sSourceLine>& lines, sScenarioSource& out, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const auto f = SplitBars(line.text);
        if (f.size() != 6) {
            problems.Add(line.where, "a city is \"name | column row | type | victory points | production | supply\"");
            continue;
        }
        sCitySource city;
        city.where = line.where;
        city.name = f[0];
        auto hex = HexField(f[1]);
        auto type = Whole(f[2]), vp = Whole(f[3]), supply = Whole(f[5]);
        auto pp = Decimal(f[4]);
        if (city.name.empty() || city.name.size() >= kCityNameLength || city.name.find(';') != std::string::npos)
            problems.Add(line.where, "a city name is 1 to 99 characters without ';'");
        // The order of this condition matters: the tests for missing values stand before the ones
        // that look inside them, and || stops at the first that is true. Moving a range test
        // forward would read an empty optional.
        if (!hex || !type || !vp || !pp || !supply || *type < CITY_REGULAR_SUPPLY || *type > CITY_RESOURCES ||
            *vp < 0 || *vp > 100 || *supply < 0 || *supply > 50 || *pp > 1000) {
            problems.Add(line.where, "bad hex, type (0-4), victory points (0-100), production or supply (0-50)");
            continue;
        }
        city.hex = *hex;
        city.type = static_cast<int>(*type);
        city.victoryPoints = static_cast<int>(*vp);
        city.productionPoints = *pp;
        city.supply = static_cast<int>(*supply);
        out.cities.push_back(city);
    }
}

// The first word of a line chooses its kind and the rest is split at the bars. A line without a
// blank gets no fields at all, and so falls through to the last message, as does a known word with
// the wrong number of fields.
void ReadSea(const std::vector<sSourceLine>& lines, sScenarioSource& out, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const size_t space = line.text.find(' ');
        const std::string word = line.text.substr(0, space);
        const auto f = space == std::string::npos ? std::vector<std::string>{} : SplitBars(line.text.substr(space + 1));
        if (word == "zone" && f.size() == 3) {
            auto id = Whole(f[0]);
            auto sign = HexField(f[2]);
            // The name goes into a file whose fields are separated by ';', so it may not hold one.
            // The ID is only read as a number here; that the IDs run without gaps is checked
            // later, when the list is complete.
            if (!id || !sign || f[1].empty() || f[1].size() >= 150 || f[1].find(';') != std::string::npos) {
                problems.Add(line.where, "a zone is \"zone <ID> | <name> | <column row of its sign>\"");
                continue;
            }
            out.zones.push_back({line.where, static_cast<int>(*id), f[1], *sign});
        } else if (word == "port" && f.size() == 4) {
            auto size = Whole(f[1]);
            auto ships = HexField(f[2]), enemy = HexField(f[3]);
            if (!size || *size < 1 || *size > 9 || !ships || !enemy) {
                problems.Add(line.where, "a port is \"port <city> | <size 1-9> | <column row> | <column row>\"");
                continue;
            }
            out.ports.push_back({line.where, f[0], static_cast<int>(*size), *ships, *enemy});
        } else if (word == "strait" && f.size() == 3) {
            // The three names are stored as they stand. They can refer to cities and to zones on
            // later lines, so they are looked up in Check, after both tables have been read.
            out.straits.push_back({line.where, f[0], f[1], f[2]});
        } else {
            problems.Add(line.where, "a line is \"zone ...\", \"port ...\" or \"strait ...\"");
        }
    }
}

// ---- the scenario as the game will see it ----

struct sSeaEdgeOut {
    int from = 0, to = 0;
    sHexCoord gate{-1, -1};
};

// A node of the sea graph, either a zone or a port. A maxSize of 0 marks a zone and a size above 0
// a port; the patrol, fleet and event checks and the writer all tell the two apart by this value,
// so a port may not have size 0. The reader grants ports sizes 1 to 9.
struct sSeaNodeOut {
    std::string name;  // "-" for a port: it takes its city's name
    int maxSize = 0, size = 0;
    sHexCoord main, own, enemy;
};

// The checked scenario in the shape the files need. A node's ID is not stored: it is the node's
// place in the list plus 1, so with 30 zones the first port has ID 31. Inserting or dropping a
// node would shift the IDs that edges, fleets and convoys hold.
struct sScenarioOut {
    std::vector<sCitySource> cities;
    std::vector<sSeaNodeOut> nodes;   // zones first (IDs 1..Z), then ports
    std::vector<sSeaEdgeOut> edges;   // by node, both directions
    std::vector<std::pair<sHexCoord, sHexCoord>> cityLinks;  // directed, type 0
};

// Two hexes touch when one of the six directions leads from the first to the second; a negative
// answer means that none does. A hex is therefore not counted as a neighbour of itself.
bool Adjacent(sHexCoord a, sHexCoord b) { return HexDirectionTo(a.column, a.row, b.column, b.row) >= 0; }

std::string HexText(sHexCoord h) { return std::to_string(h.column) + "," + std::to_string(h.row); }

// Hex steps over land from a city, up to a bound; -1 where it cannot walk.
std::vector<int> LandDistances(const cMap& map, sHexCoord from, int bound) {
    // One entry a hex, addressed as column + row * width; BuildCityGraph reads the result with the
    // same formula. The value -1 serves both as "not visited yet" during the walk and as "not
    // reached" in the result, so hexes beyond the bound also show -1.
    std::vector<int> distance(static_cast<size_t>(map.GetWidth()) * map.GetHeight(), -1);
    auto at = [&](sHexCoord h) -> int& { return distance[static_cast<size_t>(h.column + h.row * map.GetWidth())]; };
    std::vector<sHexCoord> walk{from};
    at(from) = 0;
    // A breadth-first walk: the list is its own queue and grows while it is read. Hexes are taken
    // up in order of distance, so the first visit already gives the shortest number of steps. The
    // hex is copied out of the list because push_back may move the list's storage.
    for (size_t i = 0; i < walk.size(); ++i) {
        const sHexCoord h = walk[i];
        // A hex at the bound keeps its distance but is not walked on from. With a bound of 14, a
        // city 14 steps away is still found and one 15 steps away is not.
        if (at(h) >= bound) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHexCoord n = HexNeighbour(h.column, h.row, d);
            if (!map.IsInside(n.column, n.row) || map.GetHex(n.column, n.row).IsWater() || at(n) >= 0) continue;
            at(n) = at(h) + 1;
            walk.push_back(n);
        }
    }
    return distance;
}

// The sixth of the compass in which one hex lies seen from another (columns of hexes, odd ones half a row down).
size_t CompassSixth(sHexCoord from, sHexCoord to) {
    // Centres of hexes with sides of length 1: columns stand 1.5 apart and rows the square root of
    // 3. Real distances are needed here, since angles taken from bare column and row numbers would
    // be skewed.
    auto centre = [](sHexCoord h) {
        return std::pair{1.5 * h.column, 1.7320508 * (h.row + ((h.column & 1) ? 0.5 : 0.0))};
    };
    const auto [x0, y0] = centre(from);
    const auto [x1, y1] = centre(to);
    // The angle as a part of a full turn, raised by 1 so that it is positive before it is cut to a
    // whole number. Straight along the columns gives 1.0 * 6 = 6, so sixth 0; straight down the
    // rows gives 1.25 * 6 = 7.5, so sixth 1; straight up gives 0.75 * 6 = 4.5, so sixth 4.
    const double turn = std::atan2(y1 - y0, x1 - x0) / (2.0 * 3.14159265358979) + 1.0;
    return static_cast<size_t>(turn * 6.0) % 6;
}

// Each city that is no resources site is linked both ways to its nearest such cities over land: the four
// nearest within eight hexes, or else the nearest within fourteen, so that no city stands alone on its land.
// Where cities crowd, the nearest ones can all lie on one side and leave a group of cities linked only among
// themselves; then the shortest walk over land between two groups is linked too, until every group of cities
// within fourteen hexes of another over land is one part of the graph (the computer routes its armies on it).
void BuildCityGraph(const cMap& map, sScenarioOut& out) {
    constexpr size_t kNearest = 4;
    constexpr int kNear = 8, kFar = 14;
    // Links are pairs of places in out.cities, stored once for either direction. The set swallows
    // the repeats that arise when two cities choose each other or when both rules below pick the
    // same neighbour, and it fixes the order in which the links are written.
    std::set<std::pair<size_t, size_t>> links;
    std::vector<size_t> graphCities;
    for (size_t i = 0; i < out.cities.size(); ++i)
        if (out.cities[i].type != CITY_RESOURCES) graphCities.push_back(i);
    // A possible join between two cities. Ties in distance are settled by the cities' places in
    // the list, so the same source tables give the same graph on each run.
    struct sCandidate {
        int distance;
        size_t a, b;
        bool operator<(const sCandidate& o) const { return std::tie(distance, a, b) < std::tie(o.distance, o.a, o.b); }
    };
    std::vector<sCandidate> candidates;
    for (size_t i : graphCities) {
        const std::vector<int> distance = LandDistances(map, out.cities[i].hex, kFar);
        std::vector<std::pair<int, size_t>> near;
        for (size_t j : graphCities) {
            if (j == i) continue;
            const sHexCoord h = out.cities[j].hex;
            const int d = distance[static_cast<size_t>(h.column + h.row * map.GetWidth())];
            // Leaves out cities that the walk did not reach (-1). Sorting the pairs afterwards
            // orders them by distance and then by place in the list.
            if (d > 0) near.push_back({d, j});
        }
        std::sort(near.begin(), near.end());
        size_t taken = 0;
        for (const auto& [d, j] : near) {
            // Stops after four links, and beyond eight hexes as soon as there is one link.
            // Distances 5, 7, 9 and 12 give two links (5 and 7); distances 10 and 11 give one
            // (10), since a city with nobody close by still needs a way out.
            if (taken == kNearest || (d > kNear && taken > 0)) break;
            links.insert({i, j});
            links.insert({j, i});
            ++taken;
        }
        // And the nearest city of each sixth of the compass within eight hexes, so that a city ringed by close
        // neighbours on one side still reaches those on the others.
        std::array<bool, 6> sectorTaken{};
        // The list is sorted, so the first city met in a sixth is the nearest one there and later
        // ones are passed over. This can raise a city above four links of its own choosing.
        for (const auto& [d, j] : near) {
            if (d > kNear) break;
            const size_t sector = CompassSixth(out.cities[i].hex, out.cities[j].hex);
            if (sectorTaken[sector]) continue;
            sectorTaken[sector] = true;
            links.insert({i, j});
            links.insert({j, i});
        }
        // The whole list of reachable neighbours is offered for joining, not just those linked
        // above. A pair usually comes in from both of its cities; the lower place stands first, so
        // the two copies are equal, and the second finds its cities already joined.
        for (const auto& [d, j] : near) candidates.push_back({d, std::min(i, j), std::max(i, j)});
    }
    // The groups the nearest links made, then the shortest joins between them.
    std::vector<size_t> group(out.cities.size());
    // A union-find over the cities: each starts as the root of its own group, and two cities
    // belong together when their roots are equal. Resource sites have entries too, because the
    // places are those of the full city list, but no link mentions them.
    for (size_t i = 0; i < group.size(); ++i) group[i] = i;
    auto root = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    for (const auto& [a, b] : links) group[root(a)] = root(b);
    std::sort(candidates.begin(), candidates.end());
    // Kruskal's method: the candidates come shortest first and one is used only when it connects
    // two groups that are still apart. A pair within one group would add a link without joining
    // anything. Groups with no candidate between them, on separate islands for instance, stay
    // separate.
    for (const sCandidate& c : candidates) {
        if (root(c.a) == root(c.b)) continue;
        group[root(c.a)] = root(c.b);
        links.insert({c.a, c.b});
        links.insert({c.b, c.a});
    }
    for (const auto& [a, b] : links) out.cityLinks.push_back({out.cities[a].hex, out.cities[b].hex});
}

// Compares the tables with the map and with each other, and fills out. Faults are gathered through
// the cities, zones, straits and ports; the edges and the city graph are built only when the list
// is empty, since they index nodes by ID and hexes by position without asking again. The lookup
// tables point into source, which must outlive the call.
bool Check(const sScenarioSource& source, const cMap& map, sScenarioOut& out, cProblems& problems) {
    // Cities: unique names and hexes, on land, ports on a coast.
    std::map<std::string, const sCitySource*> cityByName;
    std::map<std::pair<int, int>, const sCitySource*> cityByHex;
    for (const sCitySource& city : source.cities) {
        // emplace refuses a name that is already there, so the first city of that name stays the
        // one that straits and ports refer to. The hex table below works in the same way for two
        // cities on one spot.
        if (!cityByName.emplace(city.name, &city).second) problems.Add(city.where, "city " + city.name + " is named twice");
        if (!map.IsInside(city.hex.column, city.hex.row)) {
            problems.Add(city.where, city.name + " lies off the map");
            // A city off the map has no hex to look at, so the remaining tests for it would read
            // outside the map.
            continue;
        }
        if (!cityByHex.emplace(std::pair{city.hex.column, city.hex.row}, &city).second)
            problems.Add(city.where, city.name + " shares its hex with another city");
        const sHex& hex = map.GetHex(city.hex.column, city.hex.row);
        if (hex.IsWater()) problems.Add(city.where, city.name + " lies on water");
        else if (hex.controller == 0) problems.Add(city.where, city.name + " lies on a hex nobody holds");
        if (city.type == CITY_PORT_SUPPLY || city.type == CITY_PORT) {
            bool coast = false;
            for (int d = 0; d < kHexDirections; ++d) {
                // A city at the rim of the map has directions without a hex; these come back as a
                // null pointer and do not count as water.
                const sHex* n = map.GetNeighbour(city.hex.column, city.hex.row, d);
                coast = coast || (n && n->IsWater());
            }
            if (!coast) problems.Add(city.where, "port " + city.name + " has no water beside it");
        }
    }
    bool supply = false;
    for (const sCitySource& city : source.cities) supply = supply || city.type == CITY_REGULAR_SUPPLY || city.type == CITY_PORT_SUPPLY;
    if (!supply) problems.Add("cities.txt", "no city is a supply source");
    out.cities = source.cities;

    // Sea zones: IDs 1..Z in order, each sign on a water hex of its zone.
    std::map<std::string, int> zoneByName;
    for (size_t k = 0; k < source.zones.size(); ++k) {
        const sZoneSource& zone = source.zones[k];
        // The zone's ID has to equal its place in the list plus 1, because the water hexes of the
        // map carry the ID while the node list is addressed by position.
        if (zone.id != static_cast<int>(k) + 1) problems.Add(zone.where, "zone IDs must run 1, 2, 3 ... in order");
        if (!zoneByName.emplace(zone.name, zone.id).second) problems.Add(zone.where, "zone " + zone.name + " is named twice");
        const sHex* sign = map.IsInside(zone.sign.column, zone.sign.row) ? &map.GetHex(zone.sign.column, zone.sign.row) : nullptr;
        // One test for three faults: the sign lies off the map, on land, or on water that the map
        // gives to another zone. The zone then gets no node, which would leave the later nodes one
        // ID too low; the return further down keeps such a list from being used.
        if (!sign || !sign->IsWater() || sign->seaNode != zone.id) {
            problems.Add(zone.where, "the sign of " + zone.name + " is not on a water hex of its zone");
            continue;
        }
        // All three places start on the sign's own hex. They move to neighbouring water of the
        // same zone when there is some: the first such hex in the order of directions takes own
        // ships, the second takes enemy ones. With a single free neighbour the enemy place stays
        // on the sign.
        sSeaNodeOut node{zone.name, 0, 0, zone.sign, zone.sign, zone.sign};
        // Own and enemy ships beside the sign, on water of the same zone where there is any.
        std::vector<sHexCoord> around;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHexCoord n = HexNeighbour(zone.sign.column, zone.sign.row, d);
            if (map.IsInside(n.column, n.row) && map.GetHex(n.column, n.row).IsWater() &&
                map.GetHex(n.column, n.row).seaNode == zone.id)
                around.push_back(n);
        }
        if (!around.empty()) node.own = around[0];
        if (around.size() > 1) node.enemy = around[1];
        out.nodes.push_back(node);
    }
    // Addressed by zone ID, so entry 0 is there but unused. The entries are filled from the water
    // hexes, and afterwards a zone whose entry is still false has no hex on the map.
    std::vector<bool> zoneSeen(source.zones.size() + 1, false);
    for (const sHex& hex : map.Hexes()) {
        if (!hex.IsWater()) continue;
        if (hex.seaNode < 1 || hex.seaNode > source.zones.size())
            problems.Add("sea.txt", "water hex " + HexText({hex.column, hex.row}) + " has sea zone " +
                                        std::to_string(hex.seaNode) + ", which sea.txt does not name");
        else
            zoneSeen[hex.seaNode] = true;
    }
    // The ID is compared with the size of the table before it is used, because a zone with a wrong
    // ID has been reported above but is still in the list.
    for (const sZoneSource& zone : source.zones)
        if (zone.id >= 1 && zone.id < static_cast<int>(zoneSeen.size()) && !zoneSeen[static_cast<size_t>(zone.id)])
            problems.Add(zone.where, zone.name + " has no water hex on the map");

    // Zone to zone over touching water, both ways; a strait replaces the open passage by a gated one.
    const int zoneCount = static_cast<int>(source.zones.size());
    std::map<std::pair<int, int>, sHexCoord> passages;  // (from, to) -> gate, (-1,-1) none
    // Both hexes of a touching pair are visited, and each writes the passage out of its own zone,
    // so the two directions appear without being added by hand. Long coasts of contact write the
    // same key again with the same value.
    for (const sHex& hex : map.Hexes()) {
        if (!hex.IsWater()) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHex* n = map.GetNeighbour(hex.column, hex.row, d);
            if (n && n->IsWater() && n->seaNode != hex.seaNode && hex.seaNode >= 1 && hex.seaNode <= zoneCount &&
                n->seaNode >= 1 && n->seaNode <= zoneCount)
                passages[{hex.seaNode, n->seaNode}] = {-1, -1};
        }
    }
    // Straits come after the scan of the map on purpose: the assignment replaces an open passage
    // found there, and in the other order the scan would wipe out the gate. A strait between zones
    // whose waters do not touch on the map adds a passage of its own.
    for (const sStraitSource& strait : source.straits) {
        auto a = zoneByName.find(strait.zoneA), b = zoneByName.find(strait.zoneB);
        auto gate = cityByName.find(strait.gateCity);
        if (a == zoneByName.end() || b == zoneByName.end() || gate == cityByName.end()) {
            problems.Add(strait.where, "a strait names two sea zones and a city of sea.txt and cities.txt");
            continue;
        }
        const sHexCoord hex = gate->second->hex;
        passages[{a->second, b->second}] = hex;
        passages[{b->second, a->second}] = hex;
    }

    // Ports: one per port city, ships on water beside it, each such hex used once.
    std::set<std::pair<int, int>> shipHexes;
    std::set<std::string> portCities;
    for (const sPortSource& port : source.ports) {
        auto city = cityByName.find(port.city);
        // The end test stands first, because the city's type can be read only when the name was
        // found. Skipping the line leaves that port without a node, which the return below makes
        // harmless.
        if (city == cityByName.end() ||
            (city->second->type != CITY_PORT_SUPPLY && city->second->type != CITY_PORT)) {
            problems.Add(port.where, port.city + " is no port city of cities.txt");
            continue;
        }
        if (!portCities.insert(port.city).second) problems.Add(port.where, port.city + " has two ports");
        const sHexCoord main = city->second->hex;
        for (sHexCoord h : {port.ships, port.enemy}) {
            // Adjacent works on coordinates alone, so the map test has to come before the hex is
            // read. Both the ships' place and the enemy's place must pass.
            if (!Adjacent(main, h) || !map.IsInside(h.column, h.row) || !map.GetHex(h.column, h.row).IsWater())
                problems.Add(port.where, "the ships of " + port.city + " must lie on water beside it, not at " + HexText(h));
        }
        for (sHexCoord h : {port.ships, port.enemy}) {
            const bool fresh = shipHexes.insert({h.column, h.row}).second;
            if (!fresh && !(h == port.enemy && port.enemy == port.ships))
                problems.Add(port.where, "the water at " + HexText(h) + " serves another port already");
        }
        // A port is written with its full size as its present size, so it starts undamaged. Its
        // main place is the city's hex, which WriteMapSide and the event checks use later to find
        // the city that belongs to the port.
        out.nodes.push_back({"-", port.size, port.size, main, port.ships, port.enemy});
    }
    // The reverse of the test above: a city of a port type without a port line would have no node
    // in the sea graph.
    for (const sCitySource& city : source.cities)
        if ((city.type == CITY_PORT_SUPPLY || city.type == CITY_PORT) && !portCities.count(city.name))
            problems.Add(city.where, "port " + city.name + " has no port line in sea.txt");
    // From here on the code trusts that there is one node for each zone and port, in order, and
    // that the places lie on the map. A single recorded problem is enough to break this, so
    // nothing further is built.
    if (problems.Any()) return false;

    // Edges: zone to zone, then each port with every zone of its neighbouring water, its ships' zone first.
    for (const auto& [pair, gate] : passages) out.edges.push_back({pair.first, pair.second, gate});
    for (size_t k = 0; k < source.ports.size(); ++k) {
        // Ports are numbered on from the zones: with 30 zones, port 0 of the table is node 31.
        // main uses the same formula for its name tables, so the two have to be changed together.
        const int id = zoneCount + static_cast<int>(k) + 1;
        const sPortSource& port = source.ports[k];
        // A port can touch several zones. Starting the list with the zone of its ships' hex puts
        // that one first, and the search through the list keeps a zone from being added twice.
        std::vector<int> zones{map.GetHex(port.ships.column, port.ships.row).seaNode};
        const sHexCoord main = out.nodes[static_cast<size_t>(id - 1)].main;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHex* n = map.GetNeighbour(main.column, main.row, d);
            if (n && n->IsWater() && std::find(zones.begin(), zones.end(), n->seaNode) == zones.end())
                zones.push_back(n->seaNode);
        }
        for (int zone : zones) {
            out.edges.push_back({id, zone, {-1, -1}});
            out.edges.push_back({zone, id, {-1, -1}});
        }
    }
    // Groups the edges by the node they leave. The sort has to be stable: it keeps the order in
    // which they were added within a node, and with it the ships' zone as a port's first edge.
    std::stable_sort(out.edges.begin(), out.edges.end(), [](const sSeaEdgeOut& a, const sSeaEdgeOut& b) { return a.from < b.from; });
    BuildCityGraph(map, out);
    return true;
}

// ---- countries, relations, the computer's data and the unit names ----

struct sCountryOut {
    // First the place of the country's colour line, later replaced by that of its block in
    // countries.txt, so messages about its values point to the block.
    std::string where;
    int id = 0;
    std::string name;
    std::map<std::string, std::vector<std::string>> values;  // key -> blank-separated values
    uint32_t colour = 0;
    sHexCoord capital{-1, -1};
};

// Splits at blanks and tabs and drops empty pieces, unlike SplitBars. An empty or blank text gives
// an empty list.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// "<key>: <values>" lines under "country <name>" (or "defaults") lines.
struct sBlock {
    std::string where;
    std::string name;
    std::vector<std::pair<sSourceLine, std::string>> lines;  // the line and its key
};

std::vector<sBlock> ReadBlocks(const std::vector<sSourceLine>& lines, cProblems& problems) {
    // A flat list of lines becomes blocks: a heading opens one and the lines after it belong to
    // the latest. Only the first colon separates key from value, so a value may hold more of them.
    // A line before the first heading has no block to go to and is reported. The defaults block
    // carries an empty name, by which ReadCountries knows it.
    std::vector<sBlock> blocks;
    for (const sSourceLine& line : lines) {
        if (line.text == "defaults") {
            blocks.push_back({line.where, "", {}});
        } else if (line.text.rfind("country ", 0) == 0) {
            blocks.push_back({line.where, Trim(line.text.substr(8)), {}});
        } else if (blocks.empty() || line.text.find(':') == std::string::npos) {
            problems.Add(line.where, "expected \"country <name>\" or \"<key>: <values>\"");
        } else {
            const size_t colon = line.text.find(':');
            blocks.back().lines.push_back({{line.where, Trim(line.text.substr(colon + 1))}, Trim(line.text.substr(0, colon))});
        }
    }
    return blocks;
}

// A key with the number of values it must have. With 0 the whole text is kept as one value, so
// names with blanks stay in one piece; otherwise the number of words must match exactly and each
// has to be a number.
struct sCountryKey {
    const char* key;
    size_t count;  // values it takes; 0 for a name
};
// The table decides which keys exist and, apart from the capital, which ones a country must have
// after the defaults are merged in. The order of the keys plays no part, but BuildCountries picks
// the values of a key by position, so a changed count has to be matched there.
constexpr sCountryKey kCountryKeys[] = {
    {"active", 1},  {"alliance", 0},  {"orientation", 0},  {"zone", 0},         {"entry", 1},
    {"strength", 1}, {"human", 1},    {"tech", 7},         {"points", 5},       {"maximums", 3},
    {"investment", 6}, {"progress", 6}, {"capital", 0},    {"unrest", 1},       {"war economy", 1},
    {"power", 1},   {"region", 1},    {"difficulty", 1},   {"nuclear bombs", 1}, {"dp growth", 1},
    {"doctrine months", 5}, {"upkeep", 1}, {"winter", 2},  {"mud", 2},          {"special", 1},
};

// Relies on the codes for members and for leaders each standing in a row in the order of the
// names. "axis leader" has k = 1 and gives kAlliesLeader + 1. A text that matches nothing gives no
// value, which the caller reports.
std::optional<int> AllianceCode(const std::string& text) {
    if (text == "neutral") return kAllianceNeutral;
    const char* names[] = {"allies", "axis", "comintern"};
    for (int k = 0; k < 3; ++k) {
        if (text == std::string(names[k]) + " member") return kAlliesMember + k;
        if (text == std::string(names[k]) + " leader") return kAlliesLeader + k;
    }
    return std::nullopt;
}

// The place in the list is the code that goes into the country record, so the order of the names
// must not change. The zone names below work in the same way, with "none" as 0.
std::optional<int> OrientationCode(const std::string& text) {
    const char* names[] = {"firm democracy", "nationalist regime", "communist regime", "pro-allied", "pro-axis", "pro-communist"};
    for (int k = 0; k < 6; ++k)
        if (text == names[k]) return k;
    return std::nullopt;
}

std::optional<int> ZoneCode(const std::string& text) {
    const char* names[] = {"none", "allied", "axis", "comintern"};
    for (int k = 0; k < 4; ++k)
        if (text == names[k]) return k;
    return std::nullopt;
}

// Accepts one leading minus in front of what Decimal reads. For an empty text, text[0] is the
// string's closing zero and Decimal refuses the rest.
bool IsNumber(const std::string& text) { return Decimal(text[0] == '-' ? text.substr(1) : text).has_value(); }

// country_colours.txt: "<id> <RRGGBB> <name>", the IDs 1..N in order.
void ReadCountries(const std::vector<sSourceLine>& colourLines, const std::vector<sSourceLine>& countryLines,
                   const std::map<std::string, sHexCoord>& cityHexes, std::vector<sCountryOut>& out,
                   cProblems& problems) {
    for (const sSourceLine& line : colourLines) {
        const auto words = Words(line.text);
        auto id = words.size() >= 3 ? Whole(words[0]) : std::nullopt;
        unsigned colour = 0;
        // Exactly six hex digits are asked for before the conversion, so stoul cannot throw and
        // the value fits the three colour channels.
        bool hex = words.size() >= 3 && words[1].size() == 6 &&
                   std::all_of(words[1].begin(), words[1].end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (hex) colour = static_cast<unsigned>(std::stoul(words[1], nullptr, 16));
        // The ID must be one more than the number of countries read so far. A refused line is not
        // added, so the lines after it are out of step and get reported as well; the first message
        // is the one to mend.
        if (!id || !hex || *id != static_cast<long>(out.size()) + 1) {
            problems.Add(line.where, "a colour line is \"<ID> <RRGGBB> <name>\", IDs 1, 2, 3 ... in order");
            continue;
        }
        // The name is the rest of the line after the colour digits, not the third word, so that
        // names of several words survive.
        const std::string name = Trim(line.text.substr(line.text.find(words[1]) + 6));
        out.push_back({line.where, static_cast<int>(*id), name, {}, 0xFF000000u | colour, {-1, -1}});
    }
    const std::vector<sBlock> blocks = ReadBlocks(countryLines, problems);
    std::map<std::string, std::vector<std::string>> defaults;
    // Counts the country blocks met so far. Block n has to carry the name of country n of the
    // colour table, which ties the two files together without repeating the IDs.
    size_t next = 0;
    for (const sBlock& block : blocks) {
        std::map<std::string, std::vector<std::string>> values;
        for (const auto& [line, key] : block.lines) {
            const sCountryKey* known = nullptr;
            for (const sCountryKey& k : kCountryKeys)
                if (key == k.key) known = &k;
            const auto words = Words(line.text);
            if (!known) {
                problems.Add(line.where, "unknown key \"" + key + "\"");
            } else if (known->count == 0 ? line.text.empty()
                                         : words.size() != known->count ||
                                               !std::all_of(words.begin(), words.end(), IsNumber)) {
                problems.Add(line.where, key + " needs " + (known->count ? std::to_string(known->count) + " numbers" : "a name"));
            } else {
                values[key] = known->count == 0 ? std::vector<std::string>{line.text} : words;
            }
        }
        // The defaults block replaces earlier defaults and applies to the country blocks that
        // follow it, since they copy it when they are read. It does not count as a country, so
        // next stays where it is.
        if (block.name.empty()) {
            defaults = values;
            continue;
        }
        if (next >= out.size() || out[next].name != block.name) {
            problems.Add(block.where, "country " + block.name + " is not country " + std::to_string(next + 1) +
                                          " of country_colours.txt");
            // The counter moves on even when the name is wrong, so one misspelt country does not
            // shift the comparison for the blocks after it.
            ++next;
            continue;
        }
        sCountryOut& country = out[next++];
        country.where = block.where;
        // Starts from a copy of the defaults and lets the block's own lines overwrite them key by
        // key. A key with several values is replaced as a whole: giving "tech" means giving seven
        // numbers again.
        country.values = defaults;
        for (auto& [key, v] : values) country.values[key] = v;
        // Looks at the merged values, so a key missing here is in neither the block nor the
        // defaults. The capital may be left out; the country then keeps the place -1,-1.
        for (const sCountryKey& k : kCountryKeys)
            if (!country.values.count(k.key) && std::string(k.key) != "capital")
                problems.Add(block.where, country.name + " has no " + k.key);
        if (country.name.empty() || country.name.size() >= 100 || country.name.find(';') != std::string::npos)
            problems.Add(block.where, "a country name is 1 to 99 characters without ';'");
        auto& v = country.values;
        // The count comes first because [] on a map would insert a missing key with an empty list,
        // and reading element 0 of that list would be out of bounds.
        if (v.count("alliance") && !AllianceCode(v["alliance"][0])) problems.Add(block.where, "unknown alliance");
        if (v.count("orientation") && !OrientationCode(v["orientation"][0])) problems.Add(block.where, "unknown orientation");
        if (v.count("zone") && !ZoneCode(v["zone"][0])) problems.Add(block.where, "unknown zone of influence");
        if (v.count("capital")) {
            auto city = cityHexes.find(v["capital"][0]);
            if (city == cityHexes.end()) problems.Add(block.where, "capital " + v["capital"][0] + " is no city");
            else country.capital = city->second;
        }
    }
    if (next != out.size()) problems.Add("countries.txt", "every country of country_colours.txt needs a block");
    int placeholders = 0;
    std::set<int> leaders, members;
    // A second pass, since these rules compare countries with each other. A country that lacks the
    // strength, alliance or tech is passed over; its gap has been reported already.
    for (sCountryOut& country : out) {
        auto& v = country.values;
        if (!v.count("strength") || !v.count("alliance") || !v.count("tech")) continue;
        const int alliance = AllianceCode(v["alliance"][0]).value_or(0);
        // A political strength of -1 marks the placeholder. Exactly one is wanted, and the event
        // checks later refuse events and parameters that refer to it.
        if (std::stoi(v["strength"][0]) == -1) {
            ++placeholders;
            if (v["active"][0] != "1" || v["human"][0] != "0" || alliance != kAllianceNeutral)
                problems.Add(country.where, "the placeholder is active, played by the computer and neutral");
        }
        // Leader codes stand three above the member codes of the same alliance, so subtracting 3
        // brings both to one number that can be compared. The rule works one way: members need a
        // leader, but a leader without members is accepted.
        if (alliance >= kAlliesLeader) leaders.insert(alliance - 3);
        else if (alliance >= kAlliesMember) members.insert(alliance);
        if (std::stoi(v["tech"][3]) < 1 || std::stoi(v["tech"][5]) < 1)
            problems.Add(country.where, country.name + " needs aircraft and navy levels of 1 at least");
        if (std::stoi(v["points"][2]) < 1) problems.Add(country.where, country.name + " needs strategic movement points");
        // The rules read these as per cent of the weather's effect: a battle loses up to the whole of it and a
        // move pays up to double, so anything outside 0 to 100 is a typing error (1.0 meant "normal" once).
        for (const char* key : {"winter", "mud"}) {
            if (!v.count(key)) continue;
            for (const std::string& value : v[key]) {
                const double percent = std::stod(value);
                if (percent < 0.0 || percent > 100.0)
                    problems.Add(country.where, country.name + "'s " + key + " values are per cent, 0 to 100, not " + value);
            }
        }
    }
    if (placeholders != 1) problems.Add("countries.txt", "exactly one country is the placeholder (strength -1)");
    for (int alliance : members)
        if (!leaders.count(alliance)) problems.Add("countries.txt", "an alliance with members has no leader");
}

// "war <country> | <country>": both at war with each other.
void ReadRelations(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
                   std::set<std::pair<int, int>>& wars, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        // A line that does not start with "war " gets no fields, so both lookups end at
        // countryIds.end() and the test below reports it. The same happens for an unknown name,
        // and a == b also catches a country at war with itself.
        const auto f = line.text.rfind("war ", 0) == 0 ? SplitBars(line.text.substr(4)) : std::vector<std::string>{};
        auto a = f.size() == 2 ? countryIds.find(f[0]) : countryIds.end();
        auto b = f.size() == 2 ? countryIds.find(f[1]) : countryIds.end();
        if (a == countryIds.end() || b == countryIds.end() || a == b) {
            problems.Add(line.where, "a war is \"war <country> | <another country>\"");
            continue;
        }
        // War is stored in both directions, and the writer sets exactly the pairs it finds here.
        // Listing the same war twice, or the other way round, changes nothing in a set.
        wars.insert({a->second, b->second});
        wars.insert({b->second, a->second});
    }
}

// The keywords of ai_data.csv in the order the game writes them, and how their values are given.
enum class eAiValues { Numbers, Cities, Countries };
// A keyword of the computer's data with the form of its values. Cities are turned into pairs of
// column and row and countries into IDs, while numbers are copied as they are written.
struct sAiKey {
    const char* key;
    eAiValues kind;
};
// ReadAiData goes through this table to put out the lines it has collected, so the order here is
// the order in the file, whatever order the source uses. A keyword not listed is reported as
// unknown.
constexpr sAiKey kAiKeys[] = {
    {"MakesSeaInvasions", eAiValues::Numbers},       {"MaxNumberOfFrontsForSeaInvasion", eAiValues::Numbers},
    {"DoNotAttackCities", eAiValues::Cities},        {"FortLevelToHoldAtAllCost", eAiValues::Numbers},
    {"ExtraCitiesToGarrison", eAiValues::Cities},    {"CurrentTargets", eAiValues::Numbers},
    {"ObligatorySeaInvasionTargets", eAiValues::Cities}, {"SeaZonesToPatrol", eAiValues::Numbers},
    {"DesiredLandForcesStructure", eAiValues::Numbers}, {"DesiredTechLevels", eAiValues::Numbers},
    {"DesiredStrategicMovementPoints", eAiValues::Numbers}, {"NewUnitPurchasePreferences", eAiValues::Numbers},
    {"CurrentSeaInvasionTarget", eAiValues::Numbers}, {"MultipleSideAttackPreferences", eAiValues::Numbers},
    {"OneSideAttackPreferences", eAiValues::Numbers}, {"AllianceEntryPolicy", eAiValues::Numbers},
    {"CountriesToPress", eAiValues::Countries},      {"TransportsUnitsToFrontsBySea", eAiValues::Numbers},
    {"PurchaseQueue", eAiValues::Numbers},           {"NewUnitPurchaseData", eAiValues::Numbers},
    {"MinRatioToPatchFront", eAiValues::Numbers},    {"MaxUnitCountOnFront", eAiValues::Numbers},
    {"MaxCoveringUnitDistance", eAiValues::Numbers}, {"MaxSafeMoveCost", eAiValues::Numbers},
    {"ShoreBombardmentSingleUse", eAiValues::Numbers}, {"CarrierTargetsPriorities", eAiValues::Numbers},
};

// Names of cities are matched longest first, so that "Scapa Flow" is one city and not two words.
std::vector<std::string> SplitNames(const std::string& text, const std::vector<std::string>& names, bool& ok) {
    std::vector<std::string> found;
    size_t i = 0;
    ok = true;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        // Tries all names at the present position and keeps the longest that ends at a blank or at
        // the end of the text. With "York" and "York Harbour" both known, "York Harbour" is taken
        // as one name. The end test keeps "York" from matching the start of "Yorkton".
        std::string best;
        for (const std::string& name : names)
            if (name.size() > best.size() && text.compare(i, name.size(), name) == 0 &&
                (i + name.size() == text.size() || text[i + name.size()] == ' '))
                best = name;
        // No name fits here, and without one there is no telling where the next begins. The names
        // found so far are returned with ok false, and the caller reports the line.
        if (best.empty()) {
            ok = false;
            return found;
        }
        found.push_back(best);
        i += best.size();
    }
    return found;
}

// Troops can only be sent against a listed invasion target that has a beach to land on.
void CheckInvasionBeaches(const std::vector<sSourceLine>& lines, const std::vector<sCitySource>& cities, const cMap& map,
                          cProblems& problems) {
    std::vector<std::string> names;
    for (const sCitySource& city : cities) names.push_back(city.name);
    cProblems again;  // the blocks' own problems are ReadAiData's to report
    for (const sBlock& block : ReadBlocks(lines, again))
        for (const auto& [line, key] : block.lines) {
            if (key != "ObligatorySeaInvasionTargets") continue;
            // Whether the names could be read is ignored here, because ReadAiData reports unknown
            // names on the same lines. Cities off the map are passed over in the same spirit.
            bool ok = true;
            for (const std::string& name : SplitNames(line.text, names, ok))
                for (const sCitySource& city : cities)
                    if (city.name == name && map.IsInside(city.hex.column, city.hex.row) &&
                        !map.GetHex(city.hex.column, city.hex.row).beach)
                        problems.Add(line.where, name + " is an invasion target without a beach");
        }
}

// Per country: the lines of ai_data.csv after its "Country" line, values already turned into numbers.
void ReadAiData(const std::vector<sSourceLine>& lines, const std::vector<sCountryOut>& countries,
                const std::vector<sCitySource>& cities, std::map<int, std::vector<std::wstring>>& out,
                cProblems& problems) {
    // The names go to SplitNames as plain lists, and the two maps turn a found name into its
    // record or ID. cityByName points into cities, which therefore has to stay unchanged during
    // the call.
    std::vector<std::string> cityNames, countryNames;
    std::map<std::string, const sCitySource*> cityByName;
    for (const sCitySource& city : cities) {
        cityNames.push_back(city.name);
        cityByName[city.name] = &city;
    }
    std::map<std::string, int> countryIds;
    for (const sCountryOut& c : countries) {
        countryNames.push_back(c.name);
        countryIds[c.name] = c.id;
    }
    for (const sBlock& block : ReadBlocks(lines, problems)) {
        // A "defaults" block has the empty name, which belongs to no country, so defaults are
        // refused in this table. What a country leaves out is filled in by the game's reader when
        // the file is written.
        auto id = countryIds.find(block.name);
        if (id == countryIds.end()) {
            problems.Add(block.where, "ai data for " + block.name + ", which is no country");
            continue;
        }
        // Lines are gathered by keyword first and put out in table order afterwards. A keyword
        // given twice in a block keeps its last line.
        std::map<std::string, std::wstring> given;
        for (const auto& [line, key] : block.lines) {
            const sAiKey* known = nullptr;
            for (const sAiKey& k : kAiKeys)
                if (key == k.key) known = &k;
            if (!known) {
                problems.Add(line.where, "unknown ai keyword \"" + key + "\"");
                continue;
            }
            std::wstring text;
            bool ok = true;
            if (known->kind == eAiValues::Numbers) {
                for (const std::string& w : Words(line.text)) {
                    ok = ok && IsNumber(w);
                    text += L";" + DecodeUtf8(w);
                }
            } else {
                const auto names = SplitNames(line.text, known->kind == eAiValues::Cities ? cityNames : countryNames, ok);
                for (const std::string& name : names) {
                    if (known->kind == eAiValues::Countries) {
                        text += Format(L";%i", countryIds[name]);
                        continue;
                    }
                    // Cities appear in the file by hex, not by name: a city at column 12, row 7
                    // adds ";12;7". The lookup cannot miss, because SplitNames returns only names
                    // from the list it was given.
                    const sCitySource* city = cityByName[name];
                    if (key == std::string("ObligatorySeaInvasionTargets") && city->type != CITY_PORT &&
                        city->type != CITY_PORT_SUPPLY)
                        problems.Add(line.where, name + " is no port");
                    text += Format(L";%i;%i", city->hex.column, city->hex.row);
                }
            }
            // An empty text means that the line has a keyword but no value. The line is still
            // stored after a fault, which does no harm because main writes nothing while a problem
            // is recorded.
            if (!ok || text.empty()) problems.Add(line.where, key + " has a value that is no number or no known name");
            given[key] = DecodeUtf8(key) + text;
        }
        for (const sAiKey& k : kAiKeys)
            if (given.count(k.key)) out[id->second].push_back(given[k.key]);
    }
}

// Every patrol zone is a sea zone of the graph (no port) and its formation is regular (0) or raiders (1).
void CheckPatrolZones(const std::vector<sSourceLine>& lines, const std::vector<sSeaNodeOut>& nodes, cProblems& problems) {
    cProblems again;  // the blocks' own problems are ReadAiData's to report
    for (const sBlock& block : ReadBlocks(lines, again))
        for (const auto& [line, key] : block.lines) {
            if (key != "SeaZonesToPatrol") continue;
            const std::vector<std::string> words = Words(line.text);
            if (words.size() % 2 != 0) problems.Add(line.where, "SeaZonesToPatrol needs pairs of zone and formation");
            // Steps through the pairs and leaves a lone last word alone, which has been reported
            // just above. Words that are no numbers are skipped too, as ReadAiData has already
            // told of them.
            for (size_t i = 0; i + 1 < words.size(); i += 2) {
                if (!IsNumber(words[i]) || !IsNumber(words[i + 1])) continue;
                const long zone = std::strtol(words[i].c_str(), nullptr, 10);
                const long formation = std::strtol(words[i + 1].c_str(), nullptr, 10);
                // The range is tested before the node is looked up at zone - 1. A size other than
                // 0 means that the number belongs to a port, which cannot be patrolled. The nodes
                // have to be complete here, so this runs after Check.
                if (zone < 1 || zone > static_cast<long>(nodes.size()) || nodes[static_cast<size_t>(zone - 1)].maxSize != 0)
                    problems.Add(line.where, "patrol zone " + words[i] + " is no sea zone");
                if (formation != 0 && formation != 1)
                    problems.Add(line.where, "patrol zone " + words[i] + " has formation " + words[i + 1] + ", not 0 or 1");
            }
        }
}

// "<slot> | <default> | <country>: <name> | ..."
struct sUnitNameRow {
    int slot = 0;
    std::string defaultName;
    std::map<int, std::string> names;
};

void ReadUnitNames(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
                   std::vector<sUnitNameRow>& out, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const auto f = SplitBars(line.text);
        // The number of fields is tested before the first one is read, and the slot also stands
        // for "too few fields" when it is empty. That lets the test below use f[1] without asking
        // again.
        auto slot = f.size() >= 2 ? Whole(f[0]) : std::nullopt;
        if (!slot || *slot < 1 || *slot > 17 || f[1].empty()) {
            problems.Add(line.where, "a line is \"<slot 1-17> | <default name> | <country>: <name> ...\"");
            continue;
        }
        sUnitNameRow row{static_cast<int>(*slot), f[1], {}};
        // The fields after the default name are the countries' own names. An empty field, as left
        // by a bar at the end of the line, is reported. A country named twice in one line keeps
        // the later name, and one not named gets an empty field in the file.
        for (size_t k = 2; k < f.size(); ++k) {
            const size_t colon = f[k].find(':');
            auto id = colon == std::string::npos ? countryIds.end() : countryIds.find(Trim(f[k].substr(0, colon)));
            const std::string name = colon == std::string::npos ? "" : Trim(f[k].substr(colon + 1));
            if (id == countryIds.end() || name.empty() || name.find(';') != std::string::npos)
                problems.Add(line.where, "\"" + f[k] + "\" is not \"<country>: <name>\"");
            else
                row.names[id->second] = name;
        }
        out.push_back(row);
    }
}

// ---- the forces ----

struct sCommanderOut {
    std::string where;
    std::string name;
    int country = 0;
    int type = 0;  // 0 land, 1 air, 2 naval
    int skill = 0, experience = 0;
    bool assigned = false;
};

// A land unit ready to be written; its strength is in per cent of the full strength. The hex and
// the supply source are -1,-1 for a unit in reserve, and commander is an ID counted from 1, or -1
// for none.
struct sLandUnitOut {
    std::string name;
    int country = 0, type = 0, level = 1, strength = 100, actionPoints = 0;
    sHexCoord hex{-1, -1}, supplySource{-1, -1};
    int commander = -1;
    bool reserve = false;
    int availableIn = 0;
};

// The same for an air unit, with two differences: its type runs from 20, and its strength is an
// absolute number whose maximum depends on the type, not a percentage.
struct sAirUnitOut {
    std::string name;
    int country = 0, type = 20, level = 1, strength = 10, actionPoints = 0;
    sHexCoord hex{-1, -1}, supplySource{-1, -1};
    int commander = -1;
    bool reserve = false;
    int availableIn = 0;
};

struct sFleetOut {
    std::string name;
    int country = 0, node = 0, formation = 0;
};

// The fleet is a number counted from 1 in the order of the fleet lines, or -1 for a ship in
// reserve. The type runs from 40 in the order of kShipTypeNames.
struct sShipOut {
    std::string name;
    int country = 0, type = 40, fleet = -1, hitPoints = 1, commander = -1;
    bool reserve = false;
    int availableIn = 0;
};

struct sConvoyOut {
    int country = 0, type = 0, value = 0, from = 0, to = 0;
};

struct sForces {
    std::vector<sCommanderOut> commanders;
    std::vector<sLandUnitOut> land;
    std::vector<sAirUnitOut> air;
    std::vector<sFleetOut> fleets;
    std::vector<sShipOut> ships;
    std::vector<sConvoyOut> convoys;
};

// The rule constants the forces need: action points by doctrine and type, air action points and strength,
// ships' hit points and the port size each ship type needs.
struct sForceConstants {
    std::array<std::array<int, 7>, 6> landActionPoints{};
    std::array<int, 3> airActionPoints{}, airStrength{};
    std::array<int, 6> hitPoints{}, portNeed{};
};

bool ReadForceConstants(const std::string& path, sForceConstants& c, cProblems& problems) {
    std::string bytes, error;
    std::vector<sConstsTableEntry> entries;
    if (!ReadFileBytes(path, bytes) || !ParseConstsTable(bytes, entries, error)) {
        problems.Add(path, "the constants table cannot be read: " + error);
        return false;
    }
    // Gathers the values of all entries with the wanted row number, in the order of the table,
    // rounded to whole numbers. A row that is not there gives an empty list, and the loops below
    // then leave the zeros in place.
    auto row = [&](int number) -> std::vector<int> {
        std::vector<int> values;
        for (const sConstsTableEntry& e : entries)
            if (e.row == number)
                for (const std::string& v : e.values) values.push_back(static_cast<int>(std::lround(std::stod(v))));
        return values;
    };
    // The six doctrines have a table row each: doctrine 0 is row 2 and doctrine 5 is row 7. The
    // test against v.size() guards against a row with fewer than seven values.
    for (int doctrine = 0; doctrine < 6; ++doctrine) {
        const auto v = row(2 + doctrine);
        for (size_t k = 0; k < 7 && k < v.size(); ++k) c.landActionPoints[doctrine][k] = v[k];
    }
    const auto air = row(8), strength = row(14), hp = row(73), need = row(161);
    // Both rows must reach the type before either value is taken, so a type has action points and
    // strength or neither. A type left at strength 0 cannot be placed, since ReadUnits refuses a
    // strength above the maximum.
    for (size_t k = 0; k < 3 && k < air.size() && k < strength.size(); ++k) {
        c.airActionPoints[k] = air[k];
        c.airStrength[k] = strength[k];
    }
    for (size_t k = 0; k < 6 && k < hp.size() && k < need.size(); ++k) {
        c.hitPoints[k] = hp[k];
        c.portNeed[k] = need[k];
    }
    return true;
}

// The place of a name is the unit's type number, for land units as it stands, for air units plus
// 20 and for ships plus 40. The names are compared exactly, in small letters, with the text after
// " x ".
constexpr const char* kLandTypeNames[] = {"infantry", "infantry corps", "mechanised", "mechanised corps",
                                          "armour",   "armour corps",   "airborne"};
constexpr const char* kAirTypeNames[] = {"fighter", "tactical bomber", "strategic bomber"};
constexpr const char* kShipTypeNames[] = {"carrier", "battleship", "cruiser", "submarine", "transport", "landing ships"};

// Raises the first letter of each word for the unit's displayed name: "infantry corps" becomes
// "Infantry Corps". Only blanks start a new word, and only the letters a to z are changed.
std::string TitleCase(std::string text) {
    bool start = true;
    for (char& c : text) {
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        start = c == ' ';
    }
    return text;
}

// Finds places for units on the map and remembers which hexes are in use. The searches do not
// reserve what they return: the caller has to Take a hex before it asks again, or two units end up
// on the same one. Map, cities and countries are held by reference or pointer and must outlive the
// object.
class cPlacer {
public:
    cPlacer(const cMap& map, const std::vector<sCitySource>& cities, const std::vector<sCountryOut>& countries)
        : map_(map), countries_(countries) {
        for (const sCitySource& city : cities) cityAt_[{city.hex.column, city.hex.row}] = &city;
    }

    bool IsFree(sHexCoord h) const { return !taken_.count({h.column, h.row}); }
    void Take(sHexCoord h) { taken_.insert({h.column, h.row}); }

    // The free hex nearest the city, walking over land of the country and its allies (an expeditionary
    // force stands on an ally's soil).
    std::optional<sHexCoord> Near(sHexCoord start, int country) {
        // The walk starts only from a city held by the country or an ally. In enemy hands or held
        // by nobody, the city gives no place, and the unit is reported.
        if (!Friendly(map_.GetHex(start.column, start.row).controller, country)) return std::nullopt;
        std::vector<sHexCoord> walk{start};
        std::set<std::pair<int, int>> seen{{start.column, start.row}};
        // A breadth-first walk that looks at 400 hexes at most and stops at the first free one.
        // The city's own hex is looked at first, so the first unit stands in the city and the next
        // ones gather round it.
        for (size_t i = 0; i < walk.size() && i < 400; ++i) {
            const sHexCoord h = walk[i];
            if (IsFree(h)) return h;
            for (int d = 0; d < kHexDirections; ++d) {
                const sHexCoord n = HexNeighbour(h.column, h.row, d);
                // A hex is marked as seen when it is first met, before its terrain and holder are
                // tested, so a refused hex is not tested again from its other neighbours.
                if (!map_.IsInside(n.column, n.row) || !seen.insert({n.column, n.row}).second) continue;
                const sHex& hex = map_.GetHex(n.column, n.row);
                if (!hex.IsWater() && Friendly(hex.controller, country)) walk.push_back(n);
            }
        }
        return std::nullopt;
    }

    // Free hexes of the country touching the other country's land, in map order, spread over the whole
    // border; when the border is full, the hexes just behind it.
    std::vector<sHexCoord> Front(int country, int other, size_t count) {
        // The list of all border hexes includes the occupied ones. When the free ones do not
        // suffice, the search for room behind the border starts from all of them, so a fully
        // occupied border still leads to the hexes behind it.
        std::vector<sHexCoord> border, all;
        for (const sHex& hex : map_.Hexes()) {
            if (hex.IsWater() || hex.controller != country) continue;
            bool touches = false;
            for (int d = 0; d < kHexDirections; ++d) {
                const sHex* n = map_.GetNeighbour(hex.column, hex.row, d);
                touches = touches || (n && !n->IsWater() && n->controller == other);
            }
            if (!touches) continue;
            all.push_back({hex.column, hex.row});
            if (IsFree({hex.column, hex.row})) border.push_back({hex.column, hex.row});
        }
        std::sort(border.begin(), border.end(), [](sHexCoord a, sHexCoord b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        std::vector<sHexCoord> chosen;
        if (border.size() >= count) {
            // Divides the sorted border into as many equal parts as there are units and takes the
            // middle of each. Ten hexes for three units give places 1, 5 and 8. As the border has
            // at least as many hexes as units, no place is chosen twice.
            for (size_t i = 0; i < count; ++i) chosen.push_back(border[(2 * i + 1) * border.size() / (2 * count)]);
            return chosen;
        }
        // Too few free border hexes: all of them are used, and then free neighbours inside the
        // country until the number is reached. The search through chosen is needed because hexes
        // picked in this call are not marked as taken yet. The result can still be too short,
        // which ReadUnits turns into a problem for each unit left over.
        chosen = border;
        for (sHexCoord h : all) {
            for (int d = 0; d < kHexDirections && chosen.size() < count; ++d) {
                const sHexCoord n = HexNeighbour(h.column, h.row, d);
                if (!map_.IsInside(n.column, n.row) || !IsFree(n)) continue;
                const sHex& hex = map_.GetHex(n.column, n.row);
                if (hex.IsWater() || hex.controller != country ||
                    std::find(chosen.begin(), chosen.end(), n) != chosen.end())
                    continue;
                chosen.push_back(n);
            }
        }
        return chosen;
    }

    // The nearest supply city of the country over land, else of its alliance, else its capital.
    sHexCoord SupplySource(sHexCoord from, int country) const {
        // Two walks from the unit's hex, first for a supply city of the country and then for one
        // of its alliance. An own city at any distance over land therefore comes before a nearer
        // one of an ally.
        const int alliance = AllianceGroup(country);
        for (bool alliesToo : {false, true}) {
            // Group 0 means no alliance. Without this stop, all neutral countries would count as
            // each other's allies in the second walk.
            if (alliesToo && alliance == 0) break;
            std::vector<sHexCoord> walk{from};
            std::set<std::pair<int, int>> seen{{from.column, from.row}};
            for (size_t i = 0; i < walk.size(); ++i) {
                const sHexCoord h = walk[i];
                const sHex& hex = map_.GetHex(h.column, h.row);
                auto city = cityAt_.find({h.column, h.row});
                if (city != cityAt_.end() &&
                    (city->second->type == CITY_REGULAR_SUPPLY || city->second->type == CITY_PORT_SUPPLY) &&
                    (hex.controller == country || (alliesToo && AllianceGroup(hex.controller) == alliance)))
                    return h;
                // The walk crosses land whoever holds it; only the holder of the city matters.
                // Water ends it, so a unit on an island without a supply city gets the capital
                // below.
                for (int d = 0; d < kHexDirections; ++d) {
                    const sHexCoord n = HexNeighbour(h.column, h.row, d);
                    if (map_.IsInside(n.column, n.row) && !map_.GetHex(n.column, n.row).IsWater() &&
                        seen.insert({n.column, n.row}).second)
                        walk.push_back(n);
                }
            }
        }
        // The capital is the last resort even when it cannot be reached over land. A country
        // without one returns -1,-1, which main reports as a missing supply source for units on
        // the map.
        return countries_[static_cast<size_t>(country - 1)].capital;
    }

private:
    bool Friendly(int holder, int country) const {
        // The test for group 0 is needed because two neutral countries share that number without
        // being allies.
        return holder == country || (AllianceGroup(holder) != 0 && AllianceGroup(holder) == AllianceGroup(country));
    }
    int AllianceGroup(int country) const {
        // Holder 0 stands for nobody, and a number above the list names no country. Both count as
        // standing outside the alliances, which also guards the index below.
        if (country < 1 || country > static_cast<int>(countries_.size())) return 0;
        const auto& v = countries_[static_cast<size_t>(country - 1)].values;
        const int code = v.count("alliance") ? AllianceCode(v.at("alliance")[0]).value_or(0) : 0;
        // Brings members and leaders of one alliance to the same group: codes 2 and 5 both give 2,
        // since (2 - 1) % 3 + 1 = (5 - 1) % 3 + 1. Neutral stays 0.
        return code == 0 ? 0 : (code - 1) % 3 + 1;
    }

    const cMap& map_;
    std::map<std::pair<int, int>, const sCitySource*> cityAt_;
    const std::vector<sCountryOut>& countries_;
    std::set<std::pair<int, int>> taken_;
};

void ReadCommanders(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
                    std::vector<sCommanderOut>& out, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const auto f = SplitBars(line.text);
        auto country = f.size() == 5 ? countryIds.find(f[1]) : countryIds.end();
        auto skill = f.size() == 5 ? Whole(f[3]) : std::nullopt;
        auto experience = f.size() == 5 ? Whole(f[4]) : std::nullopt;
        // Maps the word to 0, 1 or 2, the numbers AssignCommander compares with the kind of unit.
        // Another word, or a line with the wrong number of fields, gives -1 and is refused.
        const int type = f.size() == 5 ? (f[2] == "land" ? 0 : f[2] == "air" ? 1 : f[2] == "naval" ? 2 : -1) : -1;
        if (country == countryIds.end() || !skill || !experience || type < 0 || *skill < 0 || *experience < 0 ||
            f[0].empty() || f[0].find(';') != std::string::npos) {
            problems.Add(line.where, "a commander is \"<name> | <country> | land, air or naval | skill | experience\"");
            continue;
        }
        // Names have to be unique across all countries, because unit and fleet lines refer to a
        // commander by name alone and the search stops at the first match.
        for (const sCommanderOut& other : out)
            if (other.name == f[0]) problems.Add(line.where, f[0] + " is named twice");
        out.push_back({line.where, f[0], country->second, type, static_cast<int>(*skill), static_cast<int>(*experience), false});
    }
}

// "commander <name>": the ID of a free commander of the country and the kind, assigned from now on.
int AssignCommander(const std::string& field, int country, int type, std::vector<sCommanderOut>& commanders,
                    const std::string& where, cProblems& problems) {
    // Returns the commander's ID, or -1 after recording a problem. Marking him as assigned here
    // prevents a second unit from getting him, and it also decides the state written to the file.
    if (field.rfind("commander ", 0) != 0) {
        problems.Add(where, "\"" + field + "\" is not \"commander <name>\"");
        return -1;
    }
    const std::string name = Trim(field.substr(10));
    for (size_t k = 0; k < commanders.size(); ++k) {
        sCommanderOut& c = commanders[k];
        if (c.name != name) continue;
        if (c.country != country || c.type != type || c.assigned) {
            problems.Add(where, name + " cannot lead this unit (another country or kind, or already assigned)");
            return -1;
        }
        c.assigned = true;
        return static_cast<int>(k) + 1;
    }
    problems.Add(where, "no commander " + name);
    return -1;
}

void ReadUnits(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
               const std::map<std::string, sHexCoord>& cityHexes, const std::vector<sCountryOut>& countries,
               const sForceConstants& constants, cPlacer& placer, sForces& forces, cProblems& problems) {
    // The running number of units by country and type, kept over the whole table and not by line.
    // Two lines of three infantry for the same country are therefore numbered 1 to 6 and no name
    // comes twice.
    std::map<std::pair<int, std::string>, int> numbers;
    for (const sSourceLine& line : lines) {
        const auto f = SplitBars(line.text);
        // The blanks around the x are part of the separator, so a type name may hold the letter
        // itself. Without the separator, count is 0 and the line fails the test below.
        const size_t x = f.empty() ? std::string::npos : f[0].find(" x ");
        // 0 stands for a missing or unreadable number: no count, level or strength may be 0.
        const long count = x == std::string::npos ? 0 : Whole(Trim(f[0].substr(0, x))).value_or(0);
        const std::string typeName = x == std::string::npos ? "" : Trim(f[0].substr(x + 3));
        auto country = f.size() >= 5 ? countryIds.find(f[1]) : countryIds.end();
        const long level = f.size() >= 5 ? Whole(f[2]).value_or(0) : 0;
        const long strength = f.size() >= 5 ? Whole(f[3]).value_or(0) : 0;
        int landType = -1, airType = -1;
        // At most one of the two searches finds the name, since the lists have no name in common.
        // From here on, a landType of 0 or more means a land unit and otherwise an air unit.
        for (int k = 0; k < 7; ++k)
            if (typeName == kLandTypeNames[k]) landType = k;
        for (int k = 0; k < 3; ++k)
            if (typeName == kAirTypeNames[k]) airType = k;
        if (count < 1 || count > 50 || country == countryIds.end() || level < 1 || level > 5 || strength == 0 ||
            (landType < 0 && airType < 0) || f.size() > 6) {
            problems.Add(line.where, "a line is \"<count> x <type> | <country> | <level> | <strength> | <where> [| commander <name>]\"");
            continue;
        }
        const int id = country->second;
        const auto& values = countries[static_cast<size_t>(id - 1)].values;
        // These two faults are recorded without leaving the line, so that the place and the
        // commander are checked in the same run.
        if (landType >= 0 && (strength < 1 || strength > 100))
            problems.Add(line.where, "a land unit's strength is 1 to 100 per cent");
        if (airType >= 0 && (strength < 1 || strength > constants.airStrength[static_cast<size_t>(airType)]))
            problems.Add(line.where, "an air unit's strength is 1 to its type's maximum");
        int commander = -1;
        if (f.size() == 6) {
            // The units of a line share one commander value, so a count above 1 would put one man
            // in charge of several units.
            if (count != 1) problems.Add(line.where, "a commander leads one unit: give the line a count of 1");
            commander = AssignCommander(f[5], id, landType >= 0 ? 0 : 1, forces.commanders, line.where, problems);
        }
        // Where the units stand.
        const std::string& where = f[4];
        std::vector<std::optional<sHexCoord>> hexes;
        int availableIn = 0;
        bool reserve = false;
        if (where.rfind("near ", 0) == 0) {
            auto city = cityHexes.find(Trim(where.substr(5)));
            if (city == cityHexes.end()) {
                problems.Add(line.where, "no city " + where.substr(5));
                continue;
            }
            // Units are placed one at a time and each hex is taken at once, which makes the next
            // search move on to the next free hex. Lines are served in the order of the table, so
            // earlier lines get the places closest to the city.
            for (long k = 0; k < count; ++k) {
                auto hex = placer.Near(city->second, id);
                if (hex) placer.Take(*hex);
                hexes.push_back(hex);
            }
        } else if (where.rfind("front ", 0) == 0) {
            auto other = countryIds.find(Trim(where.substr(6)));
            if (other == countryIds.end()) {
                problems.Add(line.where, "no country " + where.substr(6));
                continue;
            }
            // Front is asked once for all units of the line, since it can spread them over the
            // border only when it knows their number. Missing places are filled up with empty
            // entries, so that each missing unit is reported below.
            for (sHexCoord hex : placer.Front(id, other->second, static_cast<size_t>(count))) {
                placer.Take(hex);
                hexes.push_back(hex);
            }
            while (hexes.size() < static_cast<size_t>(count)) hexes.push_back(std::nullopt);
        } else if (where.rfind("reserve ", 0) == 0 && Whole(Trim(where.substr(8)))) {
            // The number is tested as part of the condition, so "reserve soon" falls through to
            // the message about the place. A 0 is accepted: the test asks whether there is a
            // number, not whether it differs from 0.
            reserve = true;
            availableIn = static_cast<int>(*Whole(Trim(where.substr(8))));
            hexes.assign(static_cast<size_t>(count), sHexCoord{-1, -1});
        } else {
            problems.Add(line.where, "where is \"near <city>\", \"front <country>\" or \"reserve <impulses>\"");
            continue;
        }
        for (const auto& hex : hexes) {
            if (!hex) {
                problems.Add(line.where, "no free hex of " + f[1] + " left for a " + typeName);
                continue;
            }
            const int number = ++numbers[{id, typeName}];
            const std::string name = f[1] + " " + TitleCase(typeName) + " " + std::to_string(number);
            // Asked for the final hex of the unit, not for the city named in the line, so units of
            // one line can draw on different sources. Reserve units have no hex to start a walk
            // from and keep -1,-1.
            const sHexCoord supply = reserve ? sHexCoord{-1, -1} : placer.SupplySource(*hex, id);
            if (landType >= 0) {
                // The third number of "tech" is the land doctrine, which picks the row of action
                // points. It is held within 0 to 5 because the table has six rows.
                const int doctrine = std::clamp(std::stoi(values.at("tech")[2]), 0, 5);
                forces.land.push_back({name, id, landType, static_cast<int>(level), static_cast<int>(strength),
                                       constants.landActionPoints[static_cast<size_t>(doctrine)][static_cast<size_t>(landType)],
                                       *hex, supply, commander, reserve, availableIn});
            } else {
                forces.air.push_back({name, id, 20 + airType, static_cast<int>(level), static_cast<int>(strength),
                                      constants.airActionPoints[static_cast<size_t>(airType)], *hex, supply, commander,
                                      reserve, availableIn});
            }
        }
    }
}

void ReadFleets(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
                const std::map<std::string, int>& nodeByName, const std::vector<sSeaNodeOut>& nodes,
                const sForceConstants& constants, sForces& forces, cProblems& problems) {
    // State carried from a heading to the ship lines under it. A country of 0 means there is no
    // valid heading, and a fleet of -1 means that the ships go into reserve. The pending commander
    // waits for the first ship of his fleet.
    int country = 0, fleet = -1, availableIn = 0, pendingCommander = -1;
    for (const sSourceLine& line : lines) {
        // The fields after the first word, for fleet and reserve lines. Ship lines have no leading
        // keyword and are split again from the full text further down.
        const auto f = SplitBars(line.text.substr(line.text.find(' ') == std::string::npos ? 0 : line.text.find(' ') + 1));
        if (line.text.rfind("fleet ", 0) == 0) {
            auto owner = f.size() >= 3 ? countryIds.find(f[1]) : countryIds.end();
            auto node = f.size() >= 3 ? nodeByName.find(f[2]) : nodeByName.end();
            // The options after the place: "raiders" and "commander <name>", in any order.
            std::vector<std::string> options(f.size() > 3 ? f.begin() + 3 : f.end(), f.end());
            // Removes the word "raiders" wherever it stands and tells whether it was there. What
            // is left can be one entry at most, and AssignCommander checks that it is a commander.
            const bool raiders = std::erase(options, std::string("raiders")) > 0;
            if (owner == countryIds.end() || node == nodeByName.end() || options.size() > 1 ||
                f[0].find(';') != std::string::npos) {
                problems.Add(line.where, "a fleet is \"fleet <name> | <country> | <port or sea zone> [| raiders] [| commander <name>]\"");
                // Clearing the country makes the ship lines under a faulty heading fail too.
                // Otherwise they would quietly join the fleet before it.
                country = 0;
                continue;
            }
            country = owner->second;
            forces.fleets.push_back({f[0], country, node->second, raiders ? 1 : 0});
            // The number of fleets after the addition is the new fleet's ID, counted from 1, and
            // it is the same number WriteForces gives out.
            fleet = static_cast<int>(forces.fleets.size());
            availableIn = 0;
            if (options.size() == 1) {
                // The fleet's commander sails on its first ship.
                pendingCommander = AssignCommander(options[0], country, 2, forces.commanders, line.where, problems);
            }
        } else if (line.text.rfind("reserve ", 0) == 0) {
            auto owner = f.size() == 2 ? countryIds.find(f[0]) : countryIds.end();
            auto impulses = f.size() == 2 ? Whole(f[1]) : std::nullopt;
            if (owner == countryIds.end() || !impulses || *impulses < 0) {
                problems.Add(line.where, "a reserve is \"reserve <country> | <impulses>\"");
                country = 0;
                continue;
            }
            country = owner->second;
            fleet = -1;
            availableIn = static_cast<int>(*impulses);
        } else {
            const auto g = SplitBars(line.text);
            const size_t x = g.size() == 2 ? g[0].find(" x ") : std::string::npos;
            auto count = x == std::string::npos ? std::nullopt : Whole(Trim(g[0].substr(0, x)));
            int type = -1;
            for (int k = 0; k < 6; ++k)
                if (x != std::string::npos && Trim(g[0].substr(x + 3)) == kShipTypeNames[k]) type = k;
            std::vector<std::string> names;
            if (g.size() == 2) {
                size_t start = 0;
                // Splits the names at commas; the step past the end closes the last one. An empty
                // field still gives one empty name.
                for (size_t i = 0; i <= g[1].size(); ++i)
                    if (i == g[1].size() || g[1][i] == ',') {
                        names.push_back(Trim(std::string_view(g[1]).substr(start, i - start)));
                        start = i + 1;
                    }
            }
            // The count has to match the names: "2 x cruiser | A, B" passes and "3 x cruiser | A,
            // B" does not. A type of -1 covers both an unknown type and a line without " x ".
            if (country == 0 || !count || type < 0 || names.size() != static_cast<size_t>(*count)) {
                problems.Add(line.where, "ships are \"<count> x <type> | <name>, <name> ...\" under a fleet or reserve line");
                continue;
            }
            // A transport exists only while it carries a land unit, and nothing loads into an empty hull.
            if (type == 4 || type == 5) {
                problems.Add(line.where, std::string(kShipTypeNames[type]) +
                                             " are made by loading a land unit, not listed empty under a fleet or reserve");
                continue;
            }
            for (const std::string& name : names) {
                const int hp = constants.hitPoints[static_cast<size_t>(type)];
                sShipOut ship{name, country, 40 + type, fleet, hp, -1, fleet < 0, availableIn};
                // The commander goes to the first ship read after the fleet line and is cleared at
                // once, so the ships after it sail without one.
                if (fleet > 0 && pendingCommander > 0) {
                    ship.commander = pendingCommander;
                    pendingCommander = -1;
                }
                if (fleet > 0) {
                    // A sea zone has a maxSize of 0 and takes ships of any type. In a port the
                    // present size has to reach what the ship type needs: a type with a need of 5
                    // is refused in a port of size 4.
                    const sSeaNodeOut& node = nodes[static_cast<size_t>(forces.fleets.back().node - 1)];
                    if (node.maxSize > 0 && node.size < constants.portNeed[static_cast<size_t>(type)])
                        problems.Add(line.where, name + " needs a port of size " +
                                                     std::to_string(constants.portNeed[static_cast<size_t>(type)]));
                }
                forces.ships.push_back(ship);
            }
        }
    }
}

// "<country> | supplies or production | <value> | <from port> | <to port>"
void ReadConvoys(const std::vector<sSourceLine>& lines, const std::map<std::string, int>& countryIds,
                 const std::map<std::string, int>& portNodes, sForces& forces, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const auto f = SplitBars(line.text);
        auto country = f.size() == 5 ? countryIds.find(f[0]) : countryIds.end();
        auto value = f.size() == 5 ? Whole(f[2]) : std::nullopt;
        auto from = f.size() == 5 ? portNodes.find(f[3]) : portNodes.end();
        auto to = f.size() == 5 ? portNodes.find(f[4]) : portNodes.end();
        const int type = f.size() == 5 ? (f[1] == "supplies" ? 0 : f[1] == "production" ? 1 : -1) : -1;
        // The port table holds ports alone, so a sea zone as a start or goal is refused like an
        // unknown name. Comparing the two iterators catches a convoy that would end where it
        // begins.
        if (country == countryIds.end() || !value || *value < 1 || from == portNodes.end() || to == portNodes.end() ||
            type < 0 || from == to) {
            problems.Add(line.where, "a convoy is \"<country> | supplies or production | <value> | <port> | <another port>\"");
            continue;
        }
        forces.convoys.push_back({country->second, type, static_cast<int>(*value), from->second, to->second});
    }
}

// ---- writing the game files ----
// The game's own writers write every table it saves; the scenario-only files (the sea and city graphs' links,
// the event list) and the computer's data, whose sources list only what differs from the defaults, are
// written here in the game's formats.

// A unit starts the game fully supplied.
constexpr int kFullSupply = 30;

// The countries as the game holds them, from their readable records: the game's own writers take them.
void BuildCountries(const std::vector<sCountryOut>& countries, cCountryList& list) {
    for (const sCountryOut& c : countries) {
        // A copy of the values, because the two helpers below read with [], which does not work on
        // a constant map. The keys are sure to be there: ReadCountries reports a missing one, and
        // main stops on that before the writer runs.
        auto v = c.values;
        auto i = [&](const char* key, size_t k = 0) { return std::stoi(v[key][k]); };
        auto f = [&](const char* key, size_t k = 0) { return std::stof(v[key][k]); };
        cCountry record;
        record.id = c.id;
        record.isActive = i("active") != 0;
        record.SetName(DecodeUtf8(c.name));
        // The unit colour is the map colour; the second a darker shade for the counters' rims.
        record.colors = {c.colour, 0xFF000000u | ((c.colour >> 1) & 0x7F7F7F), 0xFFFFFFFFu, 0xFF000000u};
        record.alliance = AllianceCode(v["alliance"][0]).value_or(0);
        record.orientation = OrientationCode(v["orientation"][0]).value_or(0);
        record.zoneOfInfluence = ZoneCode(v["zone"][0]).value_or(0);
        record.allianceEntry = i("entry");
        record.politicalStrength = i("strength");
        record.finishedTurn = false;
        record.humanControlled = i("human") != 0;
        for (size_t k = 0; k < record.techLevel.size(); ++k) record.techLevel[k] = i("tech", k);
        record.productionPoints = f("points", 0);
        record.diplomaticPoints = i("points", 1);
        record.strategicMovementPoints = i("points", 2);
        record.seaTransportPoints = i("points", 3);
        record.amphibiousInvasionPoints = i("points", 4);
        record.strategicMovementMax = i("maximums", 0);
        record.seaTransportInConvoys = i("maximums", 1);
        record.amphibiousInvasionMax = i("maximums", 2);
        // The sources list investment and progress without the land doctrine, as the file does.
        size_t k = 0;
        // t runs over the seven technologies and k over the six values of the source, so k falls
        // one behind once the land doctrine has been passed. The -1 in both fields marks the
        // doctrine as not researched in the ordinary way.
        for (int t = 0; t < kTechnologyCount; ++t) {
            if (t == kTechLandDoctrine) {
                record.researchInvestment[t] = record.researchProgress[t] = -1;
                continue;
            }
            record.researchInvestment[t] = i("investment", k);
            record.researchProgress[t] = i("progress", k);
            ++k;
        }
        // The diplomacy picture shows the map at four pixels a hex.
        record.capitalX = std::max(c.capital.column, 0) * 4;
        // Without a capital the place is -1, which becomes 0 here instead of a negative position.
        // A capital in row 20 gives 80.
        record.capitalY = std::max(c.capital.row, 0) * 4;
        record.socialUnrest = f("unrest");
        record.warEconomy = f("war economy");
        record.power = i("power");
        record.region = i("region");
        record.difficulty = i("difficulty");
        record.nuclearBombs = i("nuclear bombs");
        record.diplomaticGrowth = i("dp growth");
        for (size_t m = 0; m < record.doctrineCountdown.size(); ++m)
            record.doctrineCountdown[m] = i("doctrine months", m);
        record.upkeepModifier = f("upkeep");
        record.winterBattle = f("winter", 0);
        record.winterMove = f("winter", 1);
        record.mudBattle = f("mud", 0);
        record.mudMove = f("mud", 1);
        record.specialFlags = i("special");
        record.SetSkinName(DecodeUtf8(c.name));
        // The records are added in the order of the country table, so a record's place follows its
        // ID. The game's writers take this list as it is.
        list.AppendCopyOf(record);
    }
}

// ---- the events ----

// An event file of the scenario, checked and ready to be copied.
struct sEventFileOut {
    std::string name;
    std::string bytes;
};

// What the event files' parameters are checked against.
struct sEventWorld {
    // The map and the nodes are borrowed from main and have to stay alive while events are
    // checked. The numbers of countries and commanders serve as upper limits, since both kinds of
    // ID run from 1 without gaps.
    const cMap* map = nullptr;
    std::set<std::pair<int, int>> cityHexes;
    const std::vector<sSeaNodeOut>* nodes = nullptr;
    int countryCount = 0;
    std::set<int> placeholders;  // countries with political strength -1
    int commanderCount = 0;
};

bool IsXmlName(const std::string& name) {
    // A plain name with the ending .xml in any mix of capitals, at least one character before it,
    // and no path in it. The name is appended to the source folder for reading and to the target
    // folder for writing, so a separator or colon would lead out of them.
    if (name.size() < 5 || name.find_first_of("/\\:") != std::string::npos || name[0] == '.') return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".xml";
}

std::string Narrow(const std::wstring& text) { return EncodeUtf8(text); }

// Every parameter that the method's row gives a kind, checked against the scenario.
void CheckEventParams(const sEventMethod& row, const sEventParams& params, const std::string& where,
                      const sEventWorld& w, cProblems& problems) {
    const std::string method = Narrow(row.name);
    // The upper limit is the smaller of the method's own number of kinds and the size of the
    // parameter array. Values, rows and parameters not given are passed over; a row is looked at
    // together with the column before it.
    for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k) {
        const eEventParamKind kind = row.Kind(k);
        if (kind == eEventParamKind::kValue || kind == eEventParamKind::kRow || !IsGivenReal(params[k])) continue;
        const double value = params[k];
        const std::string shown = method + " param" + std::to_string(k) + " (" + Narrow(Format(L"%g", value)) + ")";
        auto problem = [&](const std::string& what) { problems.Add(where, shown + " " + what); };
        // The limit of a thousand million keeps the conversion to int below within range, since
        // converting a larger double is undefined. 3.5 is refused here as well.
        if (value != std::trunc(value) || std::fabs(value) > 1e9) {
            problem("is not a whole number");
            continue;
        }
        const int v = static_cast<int>(value);
        switch (kind) {
            case eEventParamKind::kCountry:
            case eEventParamKind::kReceiver:
                if (v < 1 || v > w.countryCount) problem("names no country");
                else if (w.placeholders.count(v)) problem("names the placeholder country");
                break;
            case eEventParamKind::kHex:
            case eEventParamKind::kHexOrReserve:
            case eEventParamKind::kCity:
            case eEventParamKind::kBeach: {
                // A hex takes two parameters, the column here and the row in the next one. At the
                // last place of the array there is no next one, so the row counts as not given and
                // is reported.
                const double rowValue = k + 1 < kEventParamCount ? params[k + 1] : kEventUnsetReal;
                if (!IsGivenReal(rowValue) || rowValue != std::trunc(rowValue) || std::fabs(rowValue) > 1e9) {
                    problem("has no whole row after it");
                    break;
                }
                const int r = static_cast<int>(rowValue);
                // The pair -1,-1 stands for the reserve and is accepted for this kind alone; for
                // the other kinds of hex it is off the map.
                if (kind == eEventParamKind::kHexOrReserve && v == -1 && r == -1) break;
                if (!w.map->IsInside(v, r)) {
                    problem("and its row " + std::to_string(r) + " name no hex of the map");
                } else if (kind == eEventParamKind::kCity && !w.cityHexes.count({v, r})) {
                    problem("and its row " + std::to_string(r) + " name a hex without a city");
                } else if (kind == eEventParamKind::kBeach && !w.map->GetHex(v, r).beach) {
                    problem("and its row " + std::to_string(r) + " name a hex that is no beach");
                }
                break;
            }
            case eEventParamKind::kSeaNode:
            case eEventParamKind::kSeaZone:
            case eEventParamKind::kPort:
                // The chain asks for the range first, so that the lookups at v - 1 after it stay
                // inside the list. Zones and ports are told apart by maxSize.
                if (v < 1 || v > static_cast<int>(w.nodes->size())) problem("names no sea node");
                else if (kind == eEventParamKind::kSeaZone && (*w.nodes)[v - 1].maxSize != 0) problem("names a port, not a sea zone");
                else if (kind == eEventParamKind::kPort && (*w.nodes)[v - 1].maxSize == 0) problem("names a sea zone, not a port");
                break;
            case eEventParamKind::kCommander:
                if (v < 1 || v > w.commanderCount) problem("names no commander");
                break;
            case eEventParamKind::kTechnology:
                if (v < 0 || v >= kTechnologyCount) problem("names no technology (0-6)");
                break;
            case eEventParamKind::kFlag:
                if (v < 0 || v >= kEventFlagCount) problem("names no flag (0-39999)");
                break;
            case eEventParamKind::kUnitType:
                // Land types are 0 to 6, air types 20 to 22 and ship types 40 to 45, the same
                // numbers ReadUnits and ReadFleets give out; 60 is allowed besides. The gaps in
                // between are refused.
                if (!((v >= 0 && v <= 6) || (v >= 20 && v <= 22) || (v >= 40 && v <= 45) || v == 60)) problem("names no unit type");
                break;
            case eEventParamKind::kLandType:
                if (v < 0 || v > 6) problem("names no land unit type (0-6)");
                break;
            case eEventParamKind::kAirType:
                if (v < 20 || v > 22) problem("names no air unit type (20-22)");
                break;
            case eEventParamKind::kShipType:
                if (v < 40 || v > 45) problem("names no ship type (40-45)");
                break;
            case eEventParamKind::kLevel:
                if (v < 1 || v > 5) problem("names no level (1-5)");
                break;
            case eEventParamKind::kPosition:
                if (v < 1 || v > row.positions) problem("names no position (1-" + std::to_string(row.positions) + ")");
                break;
            default:
                break;
        }
    }
}

// A parameter given as a whole number within what an int holds, and its value.
bool WholeParam(double value, int& out) {
    // The same whole number test as in CheckEventParams, but silent. On failure out keeps its old
    // value, so callers may use it only after a true result.
    if (!IsGivenReal(value) || value != std::trunc(value) || std::fabs(value) > 1e9) return false;
    out = static_cast<int>(value);
    return true;
}

// What some effects need of their hexes beyond the kinds of their parameters, as the game refuses them: land
// for a new land or air unit, a coast for a landing, a port for an obligatory invasion or a port type, a ship
// that carries troops and a fleet order that puts them ashore, a fort level the map holds.
void CheckEffectPlaces(const sEventEffect& effect, const std::string& where, const sEventWorld& w, cProblems& problems) {
    auto whole = [&](int k, int& out) { return WholeParam(effect.param[static_cast<size_t>(k)], out); };
    auto problem = [&](const std::string& what) { problems.Add(where, Narrow(effect.method) + " " + what); };
    // True when both coordinates are whole numbers and the hex lies on the map. The checks below
    // use it as their first condition, so a parameter that cannot be read skips the check;
    // CheckEventParams has the task of reporting it.
    auto hexAt = [&](int k, int& column, int& row) {
        return whole(k, column) && whole(k + 1, row) && w.map->IsInside(column, row);
    };
    // A port is recognised by its node, whose main place is the city's hex. The city's type is not
    // asked, so the answer agrees with the sea graph that is written.
    auto isPortHex = [&](int column, int row) {
        for (const sSeaNodeOut& node : *w.nodes)
            if (node.maxSize != 0 && node.main.column == column && node.main.row == row) return true;
        return false;
    };
    const std::wstring& m = effect.method;
    int column = 0, row = 0, value = 0;
    if (m == L"Hex.AddLandUnit" || m == L"Hex.AddUnitAndPassControlOverHexIfEmpty" || m == L"Hex.AddAirUnit") {
        // The hex starts at the second parameter for an air unit and at the first for the two land
        // methods, so the place of the column depends on the method.
        const int k = m == L"Hex.AddAirUnit" ? 1 : 0;
        if (hexAt(k, column, row) && w.map->GetHex(column, row).IsWater())
            problem("puts a unit on the sea hex " + std::to_string(column) + "," + std::to_string(row));
    }
    if (m == L"SeaNode.AddLandUnit" || m == L"SeaNode.AddLandUnitWithDest" || m == L"SeaNode.AddLandingLandUnit") {
        if (whole(1, value) && value != 44 && value != 45) problem("embarks troops on ship type " + std::to_string(value) + ", which carries none");
    }
    // Troops put aboard must have a mission the computer carries out, or they stay at sea for the whole war:
    // a fleet without orders is sent on patrol, cargo ships unload only in the port of a transport, and only
    // landing ships go ashore in an invasion.
    if (m == L"SeaNode.AddLandUnit")
        problem("puts its troops in a fleet without orders, which the computer keeps at sea; give the fleet a port "
                "to sail for with SeaNode.AddLandUnitWithDest");
    if (m == L"SeaNode.AddLandUnitWithDest") {
        int ship = 0, destination = 0, order = 0;
        if (whole(1, ship) && ship == kAmphibiousShip)
            problem("sails on ship type " + std::to_string(ship) + ", which the computer unloads only in an invasion");
        if (whole(7, order) && order != FLEET_AI_TRANSPORT)
            problem("gives its fleet order " + std::to_string(order) + ", under which the computer never unloads it (" +
                    std::to_string(FLEET_AI_TRANSPORT) + ": transport to the destination port)");
        // The range is tested here again because a node out of range is still passed in. A node
        // with maxSize 0 is open sea, where a transport cannot unload.
        if (whole(6, destination) && destination >= 1 && destination <= static_cast<int>(w.nodes->size()) &&
            (*w.nodes)[static_cast<size_t>(destination - 1)].maxSize == 0)
            problem("sends its fleet to sea node " + std::to_string(destination) + ", which is no port to unload in");
    }
    if (m == L"SeaNode.AddLandingLandUnit" && whole(1, value) && value == kCargoShip)
        problem("lands troops from cargo ships, which only unload in a port");
    if (m == L"SeaNode.AddLandingLandUnit" && hexAt(6, column, row)) {
        // A coast is a land hex that the map links to a sea zone. Land with seaNode 0 lies inland.
        const sHex& hex = w.map->GetHex(column, row);
        if (hex.IsWater() || hex.seaNode == 0)
            problem("lands on " + std::to_string(column) + "," + std::to_string(row) + ", which is no coast");
    }
    if (m == L"AI.AddPortForObligatoryInvasion" && hexAt(1, column, row) && !isPortHex(column, row))
        problem("names " + std::to_string(column) + "," + std::to_string(row) + ", which is no port");
    // City types 2 and 3 are the port types. The sea graph is fixed, so the new type has to agree
    // with what the hex already is: a city with a port node may change only between 2 and 3, and
    // one without may not become either.
    if (m == L"City.SetType" && hexAt(0, column, row) && whole(2, value)) {
        if (value < 0 || value > 4) problem("names no city type (0-4)");
        else if ((value == 2 || value == 3) != isPortHex(column, row))
            problem("would change whether the city at " + std::to_string(column) + "," + std::to_string(row) + " is a port");
    }
    if (m == L"Hex.SetFortLevel" && whole(2, value) && (value < 0 || value > 9)) problem("sets a fort level outside 0-9");
}

// A landing is refused on any coast but an enemy's: an event that lands troops asks in its condition's `and`
// that a country at war with them hold the target hex, or the fleet may wait offshore for the rest of the war.
void CheckLandingConditions(const sEvent& event, const std::string& file, cProblems& problems) {
    // The methods' readings the condition's `and` asks to be 1.
    std::vector<const sEventOperand*> holds;
    // With "or", a single reading being 1 would not prove that the others hold, so such a
    // condition counts as asking for nothing. Only comparisons of the form "reading equals 1" with
    // a constant on the right are collected.
    if (!event.condition.isOr)
        for (const sEventExpression& e : event.condition.expressions)
            if (e.op.value == L"equals" && e.right.method.empty() && e.right.constValue == 1) holds.push_back(&e.left);
    for (const sEventOption& option : event.options)
        for (const sEventEffect& effect : option.effects) {
            int owner = 0, column = 0, row = 0;
            if (effect.method != L"SeaNode.AddLandingLandUnit" || !WholeParam(effect.param[2], owner) ||
                !WholeParam(effect.param[6], column) || !WholeParam(effect.param[7], row))
                continue;
            bool asked = false;
            // Two readings have to fit together: one says that a country holds the very hex of the
            // landing, the other that this same country is at war with the troops' owner. War with
            // one country while another holds the hex does not count.
            for (const sEventOperand* hex : holds) {
                int c = 0, r = 0, holder = 0;
                if (hex->method != L"Hex.ControlledByCountry" || !WholeParam(hex->param[0], c) ||
                    !WholeParam(hex->param[1], r) || !WholeParam(hex->param[2], holder) || c != column || r != row)
                    continue;
                for (const sEventOperand* war : holds) {
                    // The war may be written in either order, owner first or holder first.
                    int a = 0, b = 0;
                    if (war->method == L"Country.HasWarWithCountry" && WholeParam(war->param[0], a) &&
                        WholeParam(war->param[1], b) && ((a == owner && b == holder) || (a == holder && b == owner)))
                        asked = true;
                }
            }
            if (!asked)
                problems.Add(file + ":" + std::to_string(effect.line),
                             "SeaNode.AddLandingLandUnit lands on " + std::to_string(column) + "," + std::to_string(row) +
                                 ", but the event's condition does not ask that a country at war with " +
                                 std::to_string(owner) + " hold it (Hex.ControlledByCountry and Country.HasWarWithCountry "
                                 "equal to 1); a landing on any other coast is refused");
        }
}

// The scenario's event files (source/events/, in the order of its files.txt): each must be well-formed, every
// expression and effect valid with every parameter naming something of the scenario, every event of a
// real country with a unique ID, real dates and options whose chances add up to more than 0. A source
// without events/files.txt has no events.
void ReadEventFiles(const std::string& source, const std::string& scenario, const sEventWorld& world,
                    std::vector<sEventFileOut>& out, cProblems& problems) {
    std::error_code missing;
    // The form with an error code does not throw. A missing list is a warning and not a problem,
    // so a scenario can be built without events.
    if (!std::filesystem::exists(source + "/events/files.txt", missing)) {
        std::fprintf(stderr, "events/files.txt: WARNING: missing: the scenario has no events\n");
        return;
    }
    std::vector<sSourceLine> lines;
    if (!ReadTable(source, "events/files.txt", lines, problems)) return;
    if (lines.empty()) std::fprintf(stderr, "events/files.txt: WARNING: lists no event file: the scenario has no events\n");
    // The checks write the game's log lines; the tool reports problems on its own console.
    gConsole.Silence();
    // One object for all files, created outside the loop, so that it can compare events of
    // different files. A new one for each file would miss an ID used twice in two files.
    cEventSetCheck setCheck;
    std::set<std::string> names;
    for (const sSourceLine& line : lines) {
        const std::string& name = line.text;
        // The name is added to the set as part of the test, after its form has been accepted. A
        // name listed a second time is refused because both copies would go to the same target
        // file.
        if (!IsXmlName(name) || !names.insert(name).second) {
            problems.Add(line.where, name + " is no plain .xml file name, or is listed twice");
            continue;
        }
        const std::string file = "events/" + name;
        sEventFileOut entry{name, {}};
        if (std::wstring why; !ReadEventFileBytes(source + "/" + file, entry.bytes, why)) {
            problems.Add(file, Narrow(why));
            continue;
        }
        sEventFileError error;
        EventDocumentPtr document =
            ParseEventDocument("data\\scenarios\\" + scenario + "\\events\\" + name, entry.bytes, error);
        if (!document) {
            problems.Add(file + ":" + std::to_string(error.line), Narrow(error.detail));
            continue;
        }
        auto at = [&](int elementLine) { return file + ":" + std::to_string(elementLine); };
        std::vector<sEventExpression> expressions;
        CollectEventExpressions(*document, expressions);
        for (const sEventExpression& expression : expressions) {
            // Messages name the line of the left side. Where that has none, the line of the
            // operator stands in for it.
            const int elementLine = IsGivenInt(expression.left.line) ? expression.left.line : expression.op.line;
            ValidateExpression(expression, [&](const std::wstring& message) { problems.Add(at(elementLine), Narrow(message)); });
            // Both sides of a comparison can call a method. A side given as a constant has no
            // parameters to check, and an unknown method finds no row here; ValidateExpression has
            // seen the expression just before.
            for (const sEventOperand* operand : {&expression.left, &expression.right})
                if (const sEventMethod* row = FindOperandMethod(operand->method); row && !IsGivenReal(operand->constValue))
                    CheckEventParams(*row, operand->param, at(operand->line), world, problems);
        }
        std::vector<sEventEffect> effects;
        CollectEventEffects(*document, effects);
        for (sEventEffect& effect : effects) {
            ValidateEffect(effect, [&](const std::wstring& message) { problems.Add(at(effect.line), Narrow(message)); });
            // Parameters can be checked only against a method that is known. The first check looks
            // at each parameter by its kind, the second at what certain effects need of their
            // places.
            if (const sEventMethod* row = FindEffectMethod(effect.method)) {
                CheckEventParams(*row, effect.param, at(effect.line), world, problems);
                CheckEffectPlaces(effect, at(effect.line), world, problems);
            }
        }
        int eventCount = -1;  // not counted when the file's events do not read
        try {
            eventCount = 0;
            // Hands over the file's events one by one, and the checks run inside the callback. A
            // fault in reading is thrown as sEventFileError, which ends this file and lets the
            // loop go on with the next.
            ReadDocumentEvents(*document, world.countryCount, false, [&](sEvent&& event) {
                ++eventCount;
                const std::string where = at(event.line);
                if (event.eventID < 0 || event.eventID > kEventMaxId)
                    problems.Add(where, "event ID " + std::to_string(event.eventID) + " lies outside 0-40000");
                // The game's own check, with the places the game would name.
                for (const std::wstring& fault : setCheck.Check(file, event)) problems.Add(where, Narrow(fault));
                CheckLandingConditions(event, file, problems);
                if (world.placeholders.count(event.countryID)) problems.Add(where, "the event's country is the placeholder");
                for (const sEventDate* date : {&event.beginDate, &event.endDate})
                    if (date->IsSet() && (date->year < 1900 || date->year > 2100))
                        problems.Add(where, Narrow(Format(L"the date %i-%i-%i lies outside 1900-2100", date->day,
                                                          date->month, date->year)));
                const sEventDate& b = event.beginDate;
                const sEventDate& e = event.endDate;
                // Compares year, then month, then day, so 31 January 1940 comes before 1 February
                // 1940. An event that lacks either date passes.
                if (b.IsSet() && e.IsSet() &&
                    std::make_tuple(b.year, b.month, b.day) > std::make_tuple(e.year, e.month, e.day))
                    problems.Add(where, "the event ends before it begins");
                long long chances = 0;
                bool negative = false;
                for (const sEventOption& option : event.options) {
                    // Summed in a wider type so that many large chances cannot overflow. Negative
                    // chances are tracked apart, because the sum can hide them: 10 and -5 add up
                    // to 5.
                    chances += option.chanceAI;
                    negative = negative || option.chanceAI < 0;
                }
                if (negative || chances <= 0)
                    problems.Add(where, "the options' chances must be 0 or more and add up to more than 0");
            });
        } catch (const sEventFileError& fault) {
            // Set back to -1 so that a file that broke off while being read is not also reported
            // as holding no events.
            eventCount = -1;
            problems.Add(at(fault.line), Narrow(fault.message));
        }
        if (eventCount == 0) std::fprintf(stderr, "%s: WARNING: holds no events\n", file.c_str());
        // The bytes are kept as read and in the order of the list, which is the order of the
        // index. A file with problems can land here too, but main does not write anything in that
        // case.
        out.push_back(std::move(entry));
    }
}

// Writes the checked scenario into its folder. The object keeps the countries and cities of the
// game between its steps, and they are filled once, so it is meant for a single WriteAll. The
// folder is held in two forms: narrow for this class's own files, wide for the game's writers.
class cGameFileWriter {
public:
    explicit cGameFileWriter(std::string folder) : folder_(std::move(folder)), wideFolder_(DecodeUtf8(folder_)) {}

    bool WriteAll(const sScenarioOut& s, cMap& map, const std::vector<sCountryOut>& countries,
                  const std::set<std::pair<int, int>>& wars, const std::map<int, std::vector<std::wstring>>& ai,
                  const std::vector<sUnitNameRow>& unitNames, const sForces& forces,
                  const std::vector<sEventFileOut>& events, const std::string& scenario) {
        // The chain stops at the first step that fails. Its order matters: the country step fills
        // countries_ and the map side step fills cityList_, and the computer's data step uses
        // both. Moving it forward would have it work on empty lists.
        return WriteCountryFiles(countries, wars) && WriteMapSide(s, forces, static_cast<int>(countries.size())) &&
               WriteSeaEdges(s) && WriteCitiesDiagram(s) && WriteComputerData(map, countries, ai) &&
               WriteUnitNameFile(countries, unitNames) && WriteForces(forces) && WriteFixedFiles(map) &&
               WriteEvents(events, scenario);
    }

private:
    bool Write(const std::string& name, const std::wstring& text) {
        // Text goes out in code page 1252, with the line ends already in it. The file is opened in
        // binary mode so that "\r\n" is not changed on the way.
        const std::string bytes = EncodeCp1252(text);
        const std::string path = folder_ + "/" + name;
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // The close is tested as well as the write, because buffered bytes may reach the disk
            // only then. A full disk can show up at this point for the first time.
            if (std::fclose(file) == 0 && written) return true;
        }
        std::fprintf(stderr, "%s/%s: cannot be written\n", folder_.c_str(), name.c_str());
        return false;
    }
    // The game's writers report a failed file in the log; the build wants it on its console.
    bool Written(bool ok, const char* names) {
        if (!ok) std::fprintf(stderr, "%s: %s cannot be written\n", folder_.c_str(), names);
        return ok;
    }
    static std::wstring Wide(const std::string& text) { return DecodeUtf8(text); }

    bool WriteCountryFiles(const std::vector<sCountryOut>& countries, const std::set<std::pair<int, int>>& wars) {
        BuildCountries(countries, countries_);
        cRelationsMatrix relations;
        relations.Reset(countries_.Count());
        // wars holds a pair for each direction, so one call for each pair covers both.
        for (const auto& [a, b] : wars) relations.SetWar(a, b, true);
        return Written(WriteCountries(wideFolder_, countries_) && WriteRelations(wideFolder_, countries_, relations) &&
                           WriteLosses(wideFolder_, countries_, relations),
                       "countries.csv, relations.csv or losses.csv");
    }

    // The sources give only what differs from the game's defaults: the game's reader takes them as the
    // file it is, with the cities on their hexes, and the game's writer writes every value.
    bool WriteComputerData(cMap& map, const std::vector<sCountryOut>& countries,
                           const std::map<int, std::vector<std::wstring>>& ai) {
        // The file is written twice. First comes a short version with the values the sources give;
        // the game's reader loads it, which fills the rest from its defaults, and the game's
        // writer replaces it with the full version. A country without a block still gets its
        // "Country" line.
        std::wstring text = L"# ai data";
        for (const sCountryOut& c : countries) {
            text += Format(L"\r\nCountry;%i", c.id);
            auto lines = ai.find(c.id);
            if (lines != ai.end())
                for (const std::wstring& line : lines->second) text += L"\r\n" + line;
        }
        if (!Write("ai_data.csv", text + L"\r\n")) return false;
        SetCitiesOnHexes(map, cityList_);
        LoadAiData(wideFolder_ + L"/%s", map, nullptr, countries_);
        // Takes the cities off the map again. They live in this object while the map belongs to
        // main, and main uses the writer as a temporary, so pointers left behind would soon point
        // to freed memory.
        for (cCity* city : cityList_) map.GetHex(city->column, city->row).city = nullptr;
        return Written(WriteAiData(wideFolder_, countries_), "ai_data.csv");
    }

    // The game keeps unit_names.csv byte for byte, so its writer takes the bytes.
    bool WriteUnitNameFile(const std::vector<sCountryOut>& countries, const std::vector<sUnitNameRow>& rows) {
        // The first line holds the country IDs, and each later row has one field for each of them
        // in the same order. A country without a name of its own gets an empty field, which keeps
        // the columns in line.
        std::wstring text = L";Default name";
        for (const sCountryOut& c : countries) text += Format(L";%i", c.id);
        for (const sUnitNameRow& row : rows) {
            text += Format(L"\r\n%i;%s", row.slot, Wide(row.defaultName));
            for (const sCountryOut& c : countries) {
                auto name = row.names.find(c.id);
                text += L";" + (name == row.names.end() ? std::wstring() : Wide(name->second));
            }
        }
        return Written(WriteUnitNames(wideFolder_, EncodeCp1252(text + L"\r\n")), "unit_names.csv");
    }

    // The forces as the game holds them: the commanders, the units on the map and in the pools, the fleets
    // and their ships, each numbered from 1 in the order of the sources, reserve units after those placed.
    bool WriteForces(const sForces& forces) {
        sUnitLists units;
        std::vector<sCommander*> commanders;
        for (const sCommanderOut& c : forces.commanders) {
            auto* commander = new sCommander;
            units.commanders.push_back(commander);
            // The ID is taken after the commander is added, so the first one gets 1. It matches
            // the number AssignCommander returned, which was the place in the same list plus 1.
            commander->id = static_cast<int>(units.commanders.size());
            commander->SetName(Wide(c.name));
            commander->country = c.country;
            commander->type = c.type;
            commander->skill = c.skill;
            commander->experience = c.experience;
            commander->state = c.assigned ? kCommanderAssigned : kCommanderFree;
        }
        // Turns a commander's ID into his record. The -1 of a unit without a commander lies
        // outside the range and gives a null pointer.
        auto leader = [&](int id) -> sCommander* {
            return id >= 1 && id <= static_cast<int>(units.commanders.size()) ? units.commanders[id - 1] : nullptr;
        };
        // The fields that land and air units share. Both call it after SetType and before setting
        // the strength, which the two branches measure differently.
        auto common = [&](cJednostka& unit, int id, const std::string& name, int country, sHexCoord hex, int level,
                          int actionPoints, sHexCoord supplySource, int commander, bool reserve, int availableIn) {
            unit.id = id;
            unit.SetName(Wide(name));
            unit.owner = country;
            unit.column = hex.column;
            unit.row = hex.row;
            unit.level = level;
            unit.SetActionPoints(actionPoints);
            unit.SetStartingActionPoints(actionPoints);
            unit.SetSupplySourceCol(supplySource.column);
            unit.SetSupplySourceRow(supplySource.row);
            unit.commander = leader(commander);
            unit.inReserve = reserve;
            unit.SetSupply(kFullSupply);
            unit.turnsWithoutSupply = 0;
            unit.availableIn = availableIn;
        };
        int id = 0;
        // Two rounds over the same list: first the units on the map, then those in reserve. The ID
        // runs on from one round to the next, so three placed units and two in reserve get 1 to 3
        // and 4 to 5.
        for (bool reserve : {false, true})
            for (const sLandUnitOut& u : forces.land) {
                if (u.reserve != reserve) continue;
                auto* unit = new cJednostkaLadowa;
                unit->SetType(u.type);
                common(*unit, ++id, u.name, u.country, u.hex, u.level, u.actionPoints, u.supplySource, u.commander,
                       u.reserve, u.availableIn);
                // Land strength is set in per cent, while the air units below set it as an
                // absolute number. Mixing up the two would still run but give the units a wrong
                // strength.
                unit->SetStrengthPercent(u.strength);
                unit->turnsSinceParadrop = 0;
                unit->lastColumn = u.hex.column;
                unit->lastRow = u.hex.row;
                if (reserve)
                    units.landAirPool.push_back(unit);
                else
                    units.landUnits.push_back(unit);
            }
        // Air units are numbered from 1 again, on their own. In the shared pool of reserves a land
        // and an air unit can therefore carry the same ID.
        id = 0;
        for (bool reserve : {false, true})
            for (const sAirUnitOut& u : forces.air) {
                if (u.reserve != reserve) continue;
                auto* unit = new cJednostkaLotnicza;
                unit->SetType(u.type);
                common(*unit, ++id, u.name, u.country, u.hex, u.level, u.actionPoints, u.supplySource, u.commander,
                       u.reserve, u.availableIn);
                unit->SetStrength(u.strength);
                if (reserve)
                    units.landAirPool.push_back(unit);
                else
                    units.airUnits.push_back(unit);
            }
        // The fleets are owned here and freed when the function ends; the second list holds plain
        // pointers for the writer. With a pointer to each fleet the addresses stay good while the
        // list grows.
        std::vector<std::unique_ptr<cFleet>> fleets;
        std::vector<cFleet*> fleetList;
        for (const sFleetOut& f : forces.fleets) {
            fleets.push_back(std::make_unique<cFleet>());
            cFleet& fleet = *fleets.back();
            fleet.id = static_cast<int>(fleets.size());
            fleet.SetName(Wide(f.name));
            fleet.owner = f.country;
            fleet.node = f.node;
            fleet.formation = f.formation;
            fleet.active = true;
            fleetList.push_back(&fleet);
        }
        id = 0;
        for (bool reserve : {false, true})
            for (const sShipOut& s : forces.ships) {
                if (s.reserve != reserve) continue;
                auto* ship = new cJednostkaMorska;
                ship->SetType(s.type);
                ship->id = ++id;
                ship->SetName(Wide(s.name));
                ship->owner = s.country;
                // The fleet's number as ReadFleets gave it, counted from 1, or -1 for a ship in
                // reserve. It agrees with the IDs set above because the fleets are written in the
                // same order.
                ship->fleetIdReference = s.fleet;
                // Ships start undamaged: present and greatest hit points come from the same
                // constant of their type.
                ship->hitPoints = ship->maxHitPoints = s.hitPoints;
                ship->commander = leader(s.commander);
                ship->inReserve = s.reserve;
                ship->availableIn = s.availableIn;
                ship->canBeRepaired = true;
                if (reserve)
                    units.navalPool.push_back(ship);
                else
                    units.navalUnits.push_back(ship);
            }
        if (!Written(WriteCommanders(wideFolder_, units) && WriteLandUnits(wideFolder_, units) &&
                         WriteAirUnits(wideFolder_, units) && WriteFleets(wideFolder_, fleetList) &&
                         WriteNavalUnits(wideFolder_, units),
                     "commanders.csv, land_units.csv, air_units.csv, fleets.csv or naval_units.csv"))
            return false;

        return true;
    }

    // The cities, the sea nodes and the convoys between the ports, as the game holds them.
    bool WriteMapSide(const sScenarioOut& s, const sForces& forces, int countryCount) {
        // The list gets its full size before any pointer to its elements is taken. Adding cities
        // to it later could move them and leave the pointers in cityList_ dangling.
        cities_.assign(s.cities.size(), cCity());
        CityList& list = cityList_;
        for (size_t k = 0; k < s.cities.size(); ++k) {
            const sCitySource& c = s.cities[k];
            cCity& city = cities_[k];
            city.SetName(Wide(c.name));
            city.column = c.hex.column;
            city.row = c.hex.row;
            city.type = c.type;
            city.victoryPoints = c.victoryPoints;
            city.productionPoints = c.productionPoints;
            city.supply = c.supply;
            list.push_back(&city);
        }
        cSeaGraph graph;
        for (const sSeaNodeOut& n : s.nodes) {
            sWezelGrafuMorz node;
            // The number of nodes so far plus 1, which gives the same IDs that Check used for the
            // edges and main for the fleets and convoys, since the order of the nodes is the same.
            node.id = graph.NodeCount() + 1;
            node.type = n.maxSize > 0 ? SEA_NODE_PORT : SEA_NODE_ZONE;
            node.name = Wide(n.name);
            node.maxPortSize = n.maxSize;
            node.portSize = n.size;
            node.column = n.main.column;
            node.row = n.main.row;
            node.ownUnitColumn = n.own.column;
            node.ownUnitRow = n.own.row;
            node.enemyUnitColumn = n.enemy.column;
            node.enemyUnitRow = n.enemy.row;
            graph.Nodes().push_back(node);
        }
        // A convoy names its ports by node; the game keeps the ports' cities. IDs run by country.
        auto portCity = [&](int nodeId) -> cCity* {
            if (!graph.IsValidId(nodeId)) return nullptr;
            const sWezelGrafuMorz& node = graph.Node(nodeId);
            // Finds the city that stands on the port's main hex. Check has put that place on a
            // city of the list, so a valid port ID finds its city.
            for (cCity* city : list)
                if (city->column == node.column && city->row == node.row) return city;
            return nullptr;
        };
        cConvoyTable convoys;
        convoys.Resize(countryCount);
        std::vector<sConvoyOut> byCountry = forces.convoys;
        // Groups the convoys by country before the IDs are given out. The stable sort keeps those
        // of one country in the order of the source table.
        std::stable_sort(byCountry.begin(), byCountry.end(),
                         [](const sConvoyOut& a, const sConvoyOut& b) { return a.country < b.country; });
        int id = 0;
        for (const sConvoyOut& c : byCountry) {
            std::vector<sConvoy>* own = convoys.ConvoysOf(c.country);
            if (!own) continue;
            sConvoy convoy(c.country, c.type, portCity(c.from), portCity(c.to));
            convoy.id = ++id;
            convoy.value = c.value;
            own->push_back(convoy);
        }
        return Written(WriteCities(wideFolder_, list) && WriteSeaNodes(wideFolder_, graph) &&
                           WriteConvoys(wideFolder_, graph, convoys),
                       "cities.csv, sea_nodes.csv or convoys.csv");
    }

    bool WriteSeaEdges(const sScenarioOut& s) {
        std::wstring text = L"#From node;To node;Gate hex X;Gate hex Y (-1: no gate)\r\n";
        for (const sSeaEdgeOut& e : s.edges)
            text += Format(L"%i;%i;%i;%i\r\n", e.from, e.to, e.gate.column, e.gate.row);
        return Write("sea_edges.csv", text);
    }

    bool WriteCitiesDiagram(const sScenarioOut& s) {
        std::wstring text = L"#City 1 hex X;City 1 hex Y;City 2 hex X;City 2 hex Y;Link type\r\n";
        // Both directions of a link are already in the list, so each line is written once. The
        // last field is the link type, which is 0 throughout.
        for (const auto& [a, b] : s.cityLinks) text += Format(L"%i;%i;%i;%i;%i\r\n", a.column, a.row, b.column, b.row, 0);
        return Write("cities_diagram.csv", text);
    }

    // No event flag is set and no place is marked at the start.
    bool WriteFixedFiles(const cMap& map) {
        return Written(WriteFlags(wideFolder_, {}) && WritePlayerDefinedPlaces(wideFolder_, map),
                       "flags.txt or PlayerDefinedPlaces.txt");
    }

    // The event files byte for byte into events/, and the index that lists them in their order.
    bool WriteEvents(const std::vector<sEventFileOut>& events, const std::string& scenario) {
        std::wstring index = L"; event files of the scenario, one a line, in the order they are loaded\r\n";
        if (!events.empty()) {
            // The error is not looked at here. If the folder could not be made, opening the first
            // file in it fails, and that is reported with its path.
            std::error_code error;
            std::filesystem::create_directories(folder_ + "/events", error);
        }
        for (const sEventFileOut& file : events) {
            const std::string path = folder_ + "/events/" + file.name;
            std::FILE* out = std::fopen(path.c_str(), "wb");
            const bool written = out && std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
            // The order of the tests matters: a file that was opened is closed before written is
            // asked, so a short write does not leave it open. After a failed open, fclose is not
            // called.
            if (!out || std::fclose(out) != 0 || !written) {
                std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
                return false;
            }
            index += DecodeUtf8("data\\scenarios\\" + scenario + "\\events\\" + file.name) + L"\r\n";
        }
        // The index is written last, after the files it lists, and also when there are none; it
        // then holds just its comment line.
        return Write("event_files.txt", index);
    }

    std::string folder_;
    std::wstring wideFolder_;
    cCountryList countries_;
    std::vector<cCity> cities_;
    CityList cityList_;  // points into cities_
};

}  // namespace

// Runs the tool in stages with a stop after each: the cities and the sea, the comparison with the
// map, the countries, and then everything that builds on them. Within a stage problems are
// gathered, and a stage starts only when the ones before it were without fault. The code is 2 for
// wrong arguments, 1 for a problem or a failed write, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: scenario_make <source folder> <scenario folder holding map.brv>\n", stderr);
        return 2;
    }
    const std::string source = argv[1], target = argv[2];
    cProblems problems;
    sScenarioSource scenario;
    std::vector<sSourceLine> cityLines, seaLines;
    // Both tables are read even if the first fails, so that faults in either show up together.
    if (ReadTable(source, "cities.txt", cityLines, problems)) ReadCities(cityLines, scenario, problems);
    if (ReadTable(source, "sea.txt", seaLines, problems)) ReadSea(seaLines, scenario, problems);
    if (problems.Any()) {
        problems.Print();
        return 1;
    }
    cMap map;
    // The map is loaded after the tables have been read, and it stays in memory to the end: the
    // checks, the placing of units, the events and the writer all work on this one object.
    map.LoadFromFile(DecodeUtf8(target) + L"/%s");
    // No place is marked at the start.
    for (int slot = 0; slot < kPlayerDefinedPlaces; ++slot) map.SetPlayerDefinedPlace(slot, -1, -1);
    sScenarioOut out;
    if (!Check(scenario, map, out, problems)) {
        problems.Print();
        return 1;
    }
    // Countries, their relations, the computer's data and the unit names.
    std::map<std::string, sHexCoord> cityHexes;
    // City names lead to hexes from here on, for capitals and for the places in units.txt. The
    // names are known to be unique, since Check has passed.
    for (const sCitySource& city : out.cities) cityHexes[city.name] = city.hex;
    std::vector<sSourceLine> colourLines, countryLines, relationLines, aiLines, nameLines, commanderLines, unitLines,
        fleetLines, convoyLines;
    std::vector<sCountryOut> countries;
    ReadTable(source, "country_colours.txt", colourLines, problems);
    if (ReadTable(source, "countries.txt", countryLines, problems))
        ReadCountries(colourLines, countryLines, cityHexes, countries, problems);
    // The code below takes countries by ID - 1 and reads their values without asking whether they
    // exist. Going on with a gap in the country table would read outside the list or miss a key.
    if (problems.Any()) {
        problems.Print();
        return 1;
    }
    std::map<std::string, int> countryIds;
    for (const sCountryOut& c : countries) countryIds[c.name] = c.id;
    // Holder 0 is allowed, as it stands for nobody. A higher number than there are countries means
    // that the map and the country table do not belong together.
    for (const sHex& hex : map.Hexes())
        if (!hex.IsWater() && hex.controller > countries.size())
            problems.Add("map.brv", "hex " + HexText({hex.column, hex.row}) + " is held by country " +
                                        std::to_string(hex.controller) + ", which countries.txt does not name");
    for (const sCitySource& city : out.cities)
        if (city.type != CITY_RESOURCES && map.GetHex(city.hex.column, city.hex.row).controller == 0)
            problems.Add(city.where, city.name + " has no holder");
    std::set<std::pair<int, int>> wars;
    std::map<int, std::vector<std::wstring>> ai;
    std::vector<sUnitNameRow> unitNames;
    if (ReadTable(source, "relations.txt", relationLines, problems)) ReadRelations(relationLines, countryIds, wars, problems);
    if (ReadTable(source, "ai_data.txt", aiLines, problems)) ReadAiData(aiLines, countries, out.cities, ai, problems);
    // Needs the finished node list to tell zones from ports. If ai_data.txt could not be read, the
    // list of lines is empty and the check finds nothing to do.
    CheckPatrolZones(aiLines, out.nodes, problems);
    if (ReadTable(source, "unit_names.txt", nameLines, problems)) ReadUnitNames(nameLines, countryIds, unitNames, problems);
    CheckInvasionBeaches(aiLines, out.cities, map, problems);

    // The forces, placed on the map and checked against the rule constants.
    sForceConstants constants;
    // The constants lie beside the scenario's source folder, not in it, so several scenarios can
    // share them. If they cannot be read they stay 0, and the run goes on to gather further
    // problems before it stops.
    ReadForceConstants(source + "/../consts_table.txt", constants, problems);
    sForces forces;
    std::map<std::string, int> nodeByName, portNodes;
    // Zones go into the table under their own names and ports, in the loop after it, under the
    // names of their cities. Fleets may use both; convoys get the table that holds ports alone.
    for (size_t k = 0; k < out.nodes.size(); ++k) {
        const int id = static_cast<int>(k) + 1;
        if (out.nodes[k].maxSize == 0) nodeByName[out.nodes[k].name] = id;
    }
    for (size_t k = 0; k < scenario.ports.size(); ++k) {
        const int id = static_cast<int>(scenario.zones.size() + k) + 1;
        nodeByName[scenario.ports[k].city] = id;
        portNodes[scenario.ports[k].city] = id;
    }
    // Made once for the whole units table. It remembers the hexes given out, so a new one for each
    // line would put units on top of each other.
    cPlacer placer(map, out.cities, countries);
    // Commanders are read before units and fleets, because those lines look them up and mark them
    // as assigned.
    if (ReadTable(source, "commanders.txt", commanderLines, problems))
        ReadCommanders(commanderLines, countryIds, forces.commanders, problems);
    if (ReadTable(source, "units.txt", unitLines, problems))
        ReadUnits(unitLines, countryIds, cityHexes, countries, constants, placer, forces, problems);
    if (ReadTable(source, "fleets.txt", fleetLines, problems))
        ReadFleets(fleetLines, countryIds, nodeByName, out.nodes, constants, forces, problems);
    if (ReadTable(source, "convoys.txt", convoyLines, problems)) ReadConvoys(convoyLines, countryIds, portNodes, forces, problems);
    // A negative column means that neither walk in SupplySource found a city and that the country
    // has no capital to fall back on.
    for (const sLandUnitOut& unit : forces.land)
        if (!unit.reserve && unit.supplySource.column < 0)
            problems.Add("units.txt", unit.name + " has no supply source");
    // The events, checked against everything above.
    const std::string scenarioName = std::filesystem::path(target).lexically_normal().filename().empty()
                                         ? std::filesystem::path(target).lexically_normal().parent_path().filename().string()
                                         : std::filesystem::path(target).lexically_normal().filename().string();
    sEventWorld eventWorld;
    eventWorld.map = &map;
    for (const sCitySource& city : out.cities) eventWorld.cityHexes.insert({city.hex.column, city.hex.row});
    eventWorld.nodes = &out.nodes;
    eventWorld.countryCount = static_cast<int>(countries.size());
    // The placeholder is recognised by its strength as text, "-1". Events may not name it, so its
    // ID is passed on to their checks.
    for (const sCountryOut& c : countries) {
        auto strength = c.values.find("strength");
        if (strength != c.values.end() && !strength->second.empty() && strength->second[0] == "-1")
            eventWorld.placeholders.insert(c.id);
    }
    eventWorld.commanderCount = static_cast<int>(forces.commanders.size());
    std::vector<sEventFileOut> eventFiles;
    ReadEventFiles(source, scenarioName, eventWorld, eventFiles, problems);
    // The last stop before anything is written. Up to here the scenario folder has only been read,
    // so a fault leaves its files as they were.
    if (problems.Any()) {
        problems.Print();
        return 1;
    }

    // The writer lives for this one statement. If it fails part of the way, the files written
    // before the failure stay in the folder; the step that failed has printed its message.
    if (!cGameFileWriter(target).WriteAll(out, map, countries, wars, ai, unitNames, forces, eventFiles, scenarioName))
        return 1;
    std::printf("%s: %zu countries, %zu cities, %zu sea nodes, %zu sea edges, %zu city links, %zu commanders, %zu land "
                "units, %zu air units, %zu fleets, %zu ships, %zu convoys, %zu event files\n",
                target.c_str(), countries.size(), out.cities.size(), out.nodes.size(), out.edges.size(),
                out.cityLinks.size(), forces.commanders.size(), forces.land.size(), forces.air.size(),
                forces.fleets.size(), forces.ships.size(), forces.convoys.size(), eventFiles.size());
    return 0;
}
