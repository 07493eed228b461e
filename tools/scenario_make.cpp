// Scenario tool: reads a scenario's readable tables, checks them against its built map and against each
// other, and writes the game's files (cities, sea graph, city graph and the small fixed files).
//
// usage: scenario_make <source folder> <scenario folder>
// The scenario folder must already hold map.brv; the files are written beside it. Any problem is printed
// as "<file>:<line>: <what>" and ends the tool with code 1 before anything is written.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace {

// ---- reading the readable tables ----

struct sProblem {
    std::string where;  // "<file>:<line>"
    std::string what;
};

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

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(begin, end - begin));
}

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

struct sScenarioSource {
    std::vector<sCitySource> cities;
    std::vector<sZoneSource> zones;
    std::vector<sPortSource> ports;
    std::vector<sStraitSource> straits;
};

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

void ReadSea(const std::vector<sSourceLine>& lines, sScenarioSource& out, cProblems& problems) {
    for (const sSourceLine& line : lines) {
        const size_t space = line.text.find(' ');
        const std::string word = line.text.substr(0, space);
        const auto f = space == std::string::npos ? std::vector<std::string>{} : SplitBars(line.text.substr(space + 1));
        if (word == "zone" && f.size() == 3) {
            auto id = Whole(f[0]);
            auto sign = HexField(f[2]);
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

struct sSeaNodeOut {
    std::string name;  // "-" for a port: it takes its city's name
    int maxSize = 0, size = 0;
    sHexCoord main, own, enemy;
};

struct sScenarioOut {
    std::vector<sCitySource> cities;
    std::vector<sSeaNodeOut> nodes;   // zones first (IDs 1..Z), then ports
    std::vector<sSeaEdgeOut> edges;   // by node, both directions
    std::vector<std::pair<sHexCoord, sHexCoord>> cityLinks;  // directed, type 0
};

bool Adjacent(sHexCoord a, sHexCoord b) { return HexDirectionTo(a.column, a.row, b.column, b.row) >= 0; }

std::string HexText(sHexCoord h) { return std::to_string(h.column) + "," + std::to_string(h.row); }

// Hex steps over land from a city, up to a bound; -1 where it cannot walk.
std::vector<int> LandDistances(const cMap& map, sHexCoord from, int bound) {
    std::vector<int> distance(static_cast<size_t>(map.GetWidth()) * map.GetHeight(), -1);
    auto at = [&](sHexCoord h) -> int& { return distance[static_cast<size_t>(h.column + h.row * map.GetWidth())]; };
    std::vector<sHexCoord> walk{from};
    at(from) = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
        const sHexCoord h = walk[i];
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

// Each city that is no resources site is linked both ways to its nearest such cities over land: the four
// nearest within eight hexes, or else the nearest within fourteen, so that no city stands alone on its land.
void BuildCityGraph(const cMap& map, sScenarioOut& out) {
    constexpr size_t kNearest = 4;
    constexpr int kNear = 8, kFar = 14;
    std::set<std::pair<size_t, size_t>> links;
    std::vector<size_t> graphCities;
    for (size_t i = 0; i < out.cities.size(); ++i)
        if (out.cities[i].type != CITY_RESOURCES) graphCities.push_back(i);
    for (size_t i : graphCities) {
        const std::vector<int> distance = LandDistances(map, out.cities[i].hex, kFar);
        std::vector<std::pair<int, size_t>> near;
        for (size_t j : graphCities) {
            if (j == i) continue;
            const sHexCoord h = out.cities[j].hex;
            const int d = distance[static_cast<size_t>(h.column + h.row * map.GetWidth())];
            if (d > 0) near.push_back({d, j});
        }
        std::sort(near.begin(), near.end());
        size_t taken = 0;
        for (const auto& [d, j] : near) {
            if (taken == kNearest || (d > kNear && taken > 0)) break;
            links.insert({i, j});
            links.insert({j, i});
            ++taken;
        }
    }
    for (const auto& [a, b] : links) out.cityLinks.push_back({out.cities[a].hex, out.cities[b].hex});
}

bool Check(const sScenarioSource& source, const cMap& map, sScenarioOut& out, cProblems& problems) {
    // Cities: unique names and hexes, on land, ports on a coast.
    std::map<std::string, const sCitySource*> cityByName;
    std::map<std::pair<int, int>, const sCitySource*> cityByHex;
    for (const sCitySource& city : source.cities) {
        if (!cityByName.emplace(city.name, &city).second) problems.Add(city.where, "city " + city.name + " is named twice");
        if (!map.IsInside(city.hex.column, city.hex.row)) {
            problems.Add(city.where, city.name + " lies off the map");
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
        if (zone.id != static_cast<int>(k) + 1) problems.Add(zone.where, "zone IDs must run 1, 2, 3 ... in order");
        if (!zoneByName.emplace(zone.name, zone.id).second) problems.Add(zone.where, "zone " + zone.name + " is named twice");
        const sHex* sign = map.IsInside(zone.sign.column, zone.sign.row) ? &map.GetHex(zone.sign.column, zone.sign.row) : nullptr;
        if (!sign || !sign->IsWater() || sign->seaNode != zone.id) {
            problems.Add(zone.where, "the sign of " + zone.name + " is not on a water hex of its zone");
            continue;
        }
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
    std::vector<bool> zoneSeen(source.zones.size() + 1, false);
    for (const sHex& hex : map.Hexes()) {
        if (!hex.IsWater()) continue;
        if (hex.seaNode < 1 || hex.seaNode > source.zones.size())
            problems.Add("sea.txt", "water hex " + HexText({hex.column, hex.row}) + " has sea zone " +
                                        std::to_string(hex.seaNode) + ", which sea.txt does not name");
        else
            zoneSeen[hex.seaNode] = true;
    }
    for (const sZoneSource& zone : source.zones)
        if (zone.id >= 1 && zone.id < static_cast<int>(zoneSeen.size()) && !zoneSeen[static_cast<size_t>(zone.id)])
            problems.Add(zone.where, zone.name + " has no water hex on the map");

    // Zone to zone over touching water, both ways; a strait replaces the open passage by a gated one.
    const int zoneCount = static_cast<int>(source.zones.size());
    std::map<std::pair<int, int>, sHexCoord> passages;  // (from, to) -> gate, (-1,-1) none
    for (const sHex& hex : map.Hexes()) {
        if (!hex.IsWater()) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHex* n = map.GetNeighbour(hex.column, hex.row, d);
            if (n && n->IsWater() && n->seaNode != hex.seaNode && hex.seaNode >= 1 && hex.seaNode <= zoneCount &&
                n->seaNode >= 1 && n->seaNode <= zoneCount)
                passages[{hex.seaNode, n->seaNode}] = {-1, -1};
        }
    }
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
        if (city == cityByName.end() ||
            (city->second->type != CITY_PORT_SUPPLY && city->second->type != CITY_PORT)) {
            problems.Add(port.where, port.city + " is no port city of cities.txt");
            continue;
        }
        if (!portCities.insert(port.city).second) problems.Add(port.where, port.city + " has two ports");
        const sHexCoord main = city->second->hex;
        for (sHexCoord h : {port.ships, port.enemy}) {
            if (!Adjacent(main, h) || !map.IsInside(h.column, h.row) || !map.GetHex(h.column, h.row).IsWater())
                problems.Add(port.where, "the ships of " + port.city + " must lie on water beside it, not at " + HexText(h));
        }
        for (sHexCoord h : {port.ships, port.enemy}) {
            const bool fresh = shipHexes.insert({h.column, h.row}).second;
            if (!fresh && !(h == port.enemy && port.enemy == port.ships))
                problems.Add(port.where, "the water at " + HexText(h) + " serves another port already");
        }
        out.nodes.push_back({"-", port.size, port.size, main, port.ships, port.enemy});
    }
    for (const sCitySource& city : source.cities)
        if ((city.type == CITY_PORT_SUPPLY || city.type == CITY_PORT) && !portCities.count(city.name))
            problems.Add(city.where, "port " + city.name + " has no port line in sea.txt");
    if (problems.Any()) return false;

    // Edges: zone to zone, then each port with every zone of its neighbouring water, its ships' zone first.
    for (const auto& [pair, gate] : passages) out.edges.push_back({pair.first, pair.second, gate});
    for (size_t k = 0; k < source.ports.size(); ++k) {
        const int id = zoneCount + static_cast<int>(k) + 1;
        const sPortSource& port = source.ports[k];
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
    std::stable_sort(out.edges.begin(), out.edges.end(), [](const sSeaEdgeOut& a, const sSeaEdgeOut& b) { return a.from < b.from; });
    BuildCityGraph(map, out);
    return true;
}

// ---- writing the game files (the game's own writers take this over once they exist) ----

class cGameFileWriter {
public:
    explicit cGameFileWriter(std::string folder) : folder_(std::move(folder)) {}

    bool WriteAll(const sScenarioOut& s) {
        return WriteCities(s) && WriteSeaNodes(s) && WriteSeaEdges(s) && WriteCitiesDiagram(s) && WriteFixedFiles();
    }

private:
    bool Write(const std::string& name, const std::wstring& text) {
        const std::string bytes = EncodeCp1252(text);
        const std::string path = folder_ + "/" + name;
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            if (std::fclose(file) == 0 && written) return true;
        }
        std::fprintf(stderr, "%s/%s: cannot be written\n", folder_.c_str(), name.c_str());
        return false;
    }
    static std::wstring Wide(const std::string& text) { return DecodeUtf8(text); }

    // Rows start with their line break, after one header line.
    bool WriteCities(const sScenarioOut& s) {
        std::wstring text =
            L"#Name;Hex X;Hex Y;Type [0=supply 1=normal 2=supply+port 3=port 4=resources];Victory Points;"
            L"Production Points;Supply;Production Points Losses In Strategic Bombardment";
        for (const sCitySource& c : s.cities)
            text += Format(L"\r\n%s;%i;%i;%i;%i;%f;%i;%i;", Wide(c.name), c.hex.column, c.hex.row, c.type,
                           c.victoryPoints, c.productionPoints, c.supply, 0);
        return Write("cities.csv", text);
    }

    bool WriteSeaNodes(const sScenarioOut& s) {
        std::wstring text =
            L"#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);"
            L"Hex Y (city hex Y for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y";
        int id = 0;
        for (const sSeaNodeOut& n : s.nodes)
            text += Format(L"\r\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;", ++id, Wide(n.name), n.maxSize, n.size,
                           n.main.column, n.main.row, n.own.column, n.own.row, n.enemy.column, n.enemy.row);
        return Write("sea_nodes.csv", text);
    }

    bool WriteSeaEdges(const sScenarioOut& s) {
        std::wstring text = L"#From node;To node;Gate hex X;Gate hex Y (-1: no gate)\r\n";
        for (const sSeaEdgeOut& e : s.edges)
            text += Format(L"%i;%i;%i;%i\r\n", e.from, e.to, e.gate.column, e.gate.row);
        return Write("sea_edges.csv", text);
    }

    bool WriteCitiesDiagram(const sScenarioOut& s) {
        std::wstring text = L"#City 1 hex X;City 1 hex Y;City 2 hex X;City 2 hex Y;Link type\r\n";
        for (const auto& [a, b] : s.cityLinks) text += Format(L"%i;%i;%i;%i;%i\r\n", a.column, a.row, b.column, b.row, 0);
        return Write("cities_diagram.csv", text);
    }

    // No event flag is set, no place is marked and no event file is listed at the start.
    bool WriteFixedFiles() {
        std::wstring places = L"#Player defined places\r\n#Set using by Ctrl+<num> combination\r\n"
                              L"#Go to using <num> key)\r\n#Format: hexX;hexY";
        for (int k = 0; k < kPlayerDefinedPlaces; ++k) places += L"\r\n-1;-1";
        return Write("flags.txt", L"# flag no;flag value\r\n") && Write("PlayerDefinedPlaces.txt", places + L"\r\n") &&
               Write("event_files.txt", L"; event files of the scenario, one a line: none yet\r\n");
    }

    std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: scenario_make <source folder> <scenario folder holding map.brv>\n", stderr);
        return 2;
    }
    const std::string source = argv[1], target = argv[2];
    cProblems problems;
    sScenarioSource scenario;
    std::vector<sSourceLine> cityLines, seaLines;
    if (ReadTable(source, "cities.txt", cityLines, problems)) ReadCities(cityLines, scenario, problems);
    if (ReadTable(source, "sea.txt", seaLines, problems)) ReadSea(seaLines, scenario, problems);
    if (problems.Any()) {
        problems.Print();
        return 1;
    }
    cMap map;
    map.LoadFromFile(DecodeUtf8(target) + L"/%s");
    sScenarioOut out;
    if (!Check(scenario, map, out, problems)) {
        problems.Print();
        return 1;
    }
    if (!cGameFileWriter(target).WriteAll(out)) return 1;
    std::printf("%s: %zu cities, %zu sea nodes, %zu sea edges, %zu city links\n", target.c_str(), out.cities.size(),
                out.nodes.size(), out.edges.size(), out.cityLinks.size());
    return 0;
}
