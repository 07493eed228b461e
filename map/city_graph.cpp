// The city graph: building the nodes, reading cities_diagram.csv, hop tables and the friendly walks.
#include "map/city_graph.h"

#include <optional>
#include <string>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_builder.h"
#include "map/map_services.h"
#include "map/load_errors.h"

#include "kit/poison.h"

// Builds the graph of linked cities, reads its links from the scenario's table and walks it for
// hop counts and friendly routes. Nodes must be built before the links are loaded, and a city's
// hop table must be computed after that, because the route search consults it first. A link is
// kept on its first city's node alone, so it leads one way unless the table also holds the reverse
// line. Hops and routes follow links of type 0.
void cCitiesDiagram::Build(const std::vector<cCity*>& cities) {
    nodes_.clear();
    index_.clear();
    for (cCity* city : cities) {
        // Skipped cities take no number: a port, a resources site and a regular city give nodes 0
        // and 1, and the site's nodeIndex stays as it was.
        if (!city || city->type == CITY_RESOURCES) continue;
        sCityNode node;
        node.city = city;
        nodes_.push_back(std::move(node));
        const int index = static_cast<int>(nodes_.size()) - 1;
        index_.push_back({index, city});
        city->nodeIndex = index;
    }
}

int cCitiesDiagram::NodeIndexOf(const cCity* city) const {
    // Searching from the back finds the latest entry of a city listed twice, which agrees with the
    // nodeIndex that Build wrote last. Cities are compared by address, so a copy of a city is not
    // found.
    for (auto it = index_.rbegin(); it != index_.rend(); ++it)
        if (it->second == city) return it->first;
    return -1;
}

// Picks the link with the lowest line number in the table, whatever node or type it has. The
// pointer leads into a node's link list, so it must not be kept across Build or a further load.
const sCityLink* cCitiesDiagram::FirstLinkTo(const cCity* city) const {
    const int target = NodeIndexOf(city);
    if (target < 0) return nullptr;
    const sCityLink* first = nullptr;
    for (const sCityNode& node : nodes_)
        for (const sCityLink& link : node.links)
            if (link.node == target && (!first || link.line < first->line)) first = &link;
    return first;
}

namespace {

constexpr const wchar_t* kLinkFields[5] = {L"first city's column", L"first city's row", L"second city's column",
                                           L"second city's row", L"link type"};

// Five whole numbers "column;row;column;row;type" (a trailing ';' allowed). What is wrong ends the load naming
// the file, the line and the field.
void ParseLinkLine(std::wstring_view line, int (&values)[5], const std::wstring& path, int lineNumber) {
    std::vector<std::wstring_view> fields;
    size_t start = 0;
    // Running one step past the end stores the last field, which has no ';' after it.
    for (size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == L';') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    // A trailing ';' yields a sixth, blank field, which is dropped; a sixth field with text in it
    // stays and is reported.
    if (fields.size() == 6 && fields[5].find_first_not_of(L" \t") == std::wstring_view::npos) fields.pop_back();
    auto fail = [&](std::wstring_view field, std::wstring_view problem) {
        TableLoadError(Format(gStringBase.LookupText("critical_error_at_line_%i._malformed_city_link"), lineNumber),
                       path, lineNumber, field, problem);
    };
    const int count = static_cast<int>(fields.size());
    const std::wstring held =
        Format(L"the line holds %i field%s; a link is five whole numbers", count, count == 1 ? L"" : L"s");
    // The count doubles as the index of the first missing field: three fields name "second city's
    // row".
    if (count < 5) fail(kLinkFields[count], held);
    if (count > 5) fail(L"6", held);
    for (size_t k = 0; k < 5; ++k) {
        const std::optional<int> value = ParseTableInt(fields[k]);
        // fail has to end the load, since the value is read below without another test.
        if (!value) {
            const std::wstring shown(fields[k].substr(0, 40));
            fail(kLinkFields[k], shown.empty() ? std::wstring(L"the field is empty")
                                               : Format(L"\"%s\" is not a whole number", shown));
        }
        values[k] = *value;
    }
}

}  // namespace

void cCitiesDiagram::LoadCitiesDiagram(std::wstring_view scenarioName, const cMap* map, std::wstring_view citiesFile) {
    if (!map) {
        FatalExit(gStringBase.LookupText("error_while_reading_cities_diagram._cannot_retrieve_map_pointer._end."), 1);
    }
    const std::wstring path = Format(L"data\\scenarios\\%s\\cities_diagram.csv", scenarioName);
    Log(L"Otwieram plik z diagramem miast ze ścieżką...");
    Log(path);
    cLineFile file;
    // When IsSafeComponent refuses the name, Load is not tried and the refusal is reported like a
    // file that cannot be opened. The nodes are emptied first, but the cities keep their
    // nodeIndex.
    if (!IsSafeComponent(scenarioName) || !file.Load(path)) {
        nodes_.clear();
        index_.clear();
        FileOpenError(path);
    }
    Log(L"Otwarcie OK");

    // Every line counts, the last one too when the file does not end in a line break.
    while (file.Next(500)) {
        const int lineNumber = static_cast<int>(file.LineNumber());
        const std::wstring_view line = file.Line();
        if (line.size() <= 2 || file.IsComment()) continue;
        int v[5];
        ParseLinkLine(line, v, path, lineNumber);
        // The cities come from the map's hexes and are matched to nodes by address, so Build must
        // have been given these same objects.
        const cCity* first = map->IsInside(v[0], v[1]) ? map->GetHex(v[0], v[1]).city : nullptr;
        const cCity* second = map->IsInside(v[2], v[3]) ? map->GetHex(v[2], v[3]).city : nullptr;
        if (!first || !second) {
            // The scenario's graph is fixed; the cities it links are what the damaged table lost.
            Log(Format(gStringBase.LookupText("critical_error_at_line_%i._no_city_at_given_coordinates"), lineNumber));
            const std::wstring cities = citiesFile.empty()
                                            ? Format(L"data\\scenarios\\%s\\cities.csv", scenarioName)
                                            : std::wstring(citiesFile);
            // The first city is blamed when both are absent.
            const int column = first ? v[2] : v[0];
            const int row = first ? v[3] : v[1];
            FatalExit(Format(std::wstring_view(gStringBase.LookupText(
                                 "load_error:_%s_has_no_city_at_(%i,_%i),_which_line_%i_of_%s_links")),
                             cities, column, row, lineNumber, path),
                      1);
        }
        const int target = NodeIndexOf(second);
        if (target < 0) {
            // Only a resources site has no node: the table that made it one is named, the log keeps its line.
            Log(Format(gStringBase.LookupText("critical_error._cannot_find_node_index_for_city_%s_(line_%i)"),
                       second->GetName(), lineNumber));
            const std::wstring cities = citiesFile.empty() ? Format(L"data\\scenarios\\%s\\cities.csv", scenarioName)
                                                           : std::wstring(citiesFile);
            FatalExit(Format(std::wstring_view(gStringBase.LookupText(
                                 "load_error:_%s:_city_%s_at_(%i,_%i)_is_a_resources_site,_which_line_%i_of_%s_links")),
                             cities, second->GetName(), second->column, second->row, lineNumber, path),
                      1);
        }
        // A resources city as the first city has no node: the line changes nothing.
        for (sCityNode& node : nodes_)
            if (node.city == first) node.links.push_back({target, v[4], lineNumber});
    }
}

// A breadth-first walk, so each city is entered at its smallest distance. With links 0 to 1, 1 to
// 2 and 0 to 2, the table of city 0 reads 0, 1, 1, and a node out of reach keeps -1.
void cCity::ComputeHops(cCitiesDiagram& diagram) {
    auto& nodes = diagram.Nodes();
    hopTable.assign(nodes.size(), -1);
    // The marks sit on the cities and outlast a walk, so those of the previous one must go first.
    for (sCityNode& node : nodes)
        if (node.city) node.city->visited = 0;
    // The table is already all -1 here, so a city outside the graph reaches nothing.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(nodes.size())) return;

    std::vector<std::pair<int, int>> walk{{nodeIndex, 0}};
    visited = 1;
    for (size_t i = 0; i < walk.size(); ++i) {
        // The pair is copied because push_back below may move the vector's storage and leave a
        // reference dangling.
        const auto [index, distance] = walk[i];
        for (const sCityLink& link : nodes[static_cast<size_t>(index)].links) {
            if (link.type != 0) continue;
            cCity* target = nodes[static_cast<size_t>(link.node)].city;
            if (!target || target->visited) continue;
            // Marking on entry, not when its links are followed, keeps a city from being queued
            // twice.
            target->visited = 1;
            walk.push_back({link.node, distance + 1});
        }
    }
    for (const auto& [index, distance] : walk) hopTable[static_cast<size_t>(index)] = distance;
}

int cCity::HopsTo(const cCity& other) const {
    // A resources city has no node and no table: no hops either way.
    if (other.nodeIndex < 0 || other.nodeIndex >= static_cast<int>(hopTable.size())) return -1;
    // This reads the table of the city asked, so the way back may differ. A city with a computed
    // table is 0 hops from itself.
    return hopTable[static_cast<size_t>(other.nodeIndex)];
}

namespace {

bool HeldByFriendOf(const cMap& map, const cCity& city, int countryId) {
    const int controller = city.GetController(map);
    // A hex without a controller is nobody's friend, and the alliance is not asked.
    if (controller == 0) return false;
    return controller == countryId || MapServices().IsAlliedWith(countryId, controller);
}

}  // namespace

// On success the chain leaves out the start and ends with the destination. After a failure it is
// empty, except that null cities return before it is cleared. The same city as start and
// destination gives false, since the start is marked before the walk.
bool cCitiesDiagram::FindFriendlyPath(const cCity* from, const cCity* to, int countryId, std::vector<cCity*>& chain,
                                      const cMap& map) {
    if (!from || !to) return false;
    chain.clear();
    for (sCityNode& node : nodes_) node.visited = 0;
    // The hop table ignores who holds the cities, so it can only rule a route out early. It must
    // have been computed for the start, or no route is found.
    if (from->HopsTo(*to) == -1) return false;
    if (!HeldByFriendOf(map, *from, countryId)) return false;
    if (from->nodeIndex < 0 || from->nodeIndex >= NodeCount()) return false;

    struct sStep {
        int node;
        int previous;  // index into the walk; -1 for the start
    };
    std::vector<sStep> walk{{from->nodeIndex, -1}};
    nodes_[static_cast<size_t>(from->nodeIndex)].visited = 1;
    for (size_t i = 0; i < walk.size(); ++i) {
        for (const sCityLink& link : nodes_[static_cast<size_t>(walk[i].node)].links) {
            if (link.type != 0) continue;
            sCityNode& target = nodes_[static_cast<size_t>(link.node)];
            // The destination must be in friendly hands as well as the cities between.
            if (target.visited || !target.city || !HeldByFriendOf(map, *target.city, countryId)) continue;
            target.visited = 1;
            walk.push_back({link.node, static_cast<int>(i)});
            if (target.city == to) {
                // Follows the previous indices back from the destination, inserting at the front
                // to restore the order. For a walk of A, B, D, C with C reached from B, it takes
                // entry 3, then 1, and stops at 0: the chain is B, C.
                for (int k = static_cast<int>(walk.size()) - 1; walk[static_cast<size_t>(k)].previous != -1;
                     k = walk[static_cast<size_t>(k)].previous)
                    chain.insert(chain.begin(), nodes_[static_cast<size_t>(walk[static_cast<size_t>(k)].node)].city);
                return true;
            }
        }
    }
    return false;
}

bool cCitiesDiagram::HasFriendlyLink(int nodeIndex, int countryId, const cMap& map) const {
    if (nodeIndex < 0 || nodeIndex >= NodeCount()) return false;
    for (const sCityLink& link : nodes_[static_cast<size_t>(nodeIndex)].links) {
        // Only type 1 links count here. Unlike HeldByFriendOf, the country's own cities are not
        // accepted directly: IsAlliedWith alone decides.
        if (link.type != 1) continue;
        const cCity* target = nodes_[static_cast<size_t>(link.node)].city;
        const int controller = target ? target->GetController(map) : 0;
        if (controller != 0 && MapServices().IsAlliedWith(countryId, controller)) return true;
    }
    return false;
}

// Links, cities and the visited marks stay; FindFriendlyPath clears those marks itself.
void cCitiesDiagram::ResetSearchState() {
    for (sCityNode& node : nodes_) {
        node.searchMark = 0;
        node.ClearNodeValues();
    }
}

// Leaves searchMark alone, so the strengths and counts can be reset without losing the mark.
void sCityNode::ClearNodeValues() {
    friendlyLandStrength = ownLandStrength = enemyLandStrength = 0.0f;
    friendlyAirCount = ownAirCount = enemyAirCount = ownUnitCount = 0;
    friendlyAirStrength = ownAirStrength = enemyAirStrength = 0;
}
