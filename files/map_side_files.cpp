// cities.csv, sea_nodes.csv, convoys.csv, PlayerDefinedPlaces.txt, flags.txt, topography.csv and the city info
// files.
#include "files/map_side_files.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "framework/string_texts.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/line_file.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/convoy.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

// Gives null both for a position off the map and for a hex without a city, so callers test one
// result. The bounds test comes first because the column and row may come straight from a file,
// and GetHex is reached only for a hex inside the map. The pointer it reads is the one
// SetCitiesOnHexes puts there.
cCity* CityAt(const cMap& map, int column, int row) {
    return map.IsInside(column, row) ? map.GetHex(column, row).city : nullptr;
}

// The city on a sea node's main hex, when the node exists.
cCity* PortOfNode(const cSeaGraph& graph, const cMap& map, int id) {
    // The id is used without a check here; LoadConvoys asks IsValidId before each call.
    const sWezelGrafuMorz& node = graph.Node(id);
    return CityAt(map, node.column, node.row);
}


// One entry per column of cities.csv, in file order. LoadCities reads with it, WriteCities takes
// the header and the rows from it, and CheckCityAndConvoyRanges tests a running game against its
// bounds, so a changed entry changes all three at once. The two hex columns accept any int because
// LoadCities tests them against the map itself.
constexpr sColumn<cCity> kCityTable[] = {
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const cCity& c) { return std::wstring(c.GetName()); },
     [](cCity& c, const std::wstring& t) { c.SetName(t); }},
    IntColumn<cCity, &cCity::column>(L"Hex X", INT_MIN, INT_MAX),
    IntColumn<cCity, &cCity::row>(L"Hex Y", INT_MIN, INT_MAX),
    IntColumn<cCity, &cCity::type>(L"Type [0=supply 1=normal 2=supply+port 3=port 4=resources]", CITY_REGULAR_SUPPLY,
                                   CITY_RESOURCES),
    IntColumn<cCity, &cCity::victoryPoints>(L"Victory Points", 0, kMaxVictoryPoints),
    FloatColumn<cCity, &cCity::productionPoints>(L"Production Points", -kMaxReal, kMaxReal),
    IntColumn<cCity, &cCity::supply>(L"Supply", -kMaxCount, kMaxCount),
    IntColumn<cCity, &cCity::productionDamage>(L"Production Points Losses In Strategic Bombardment", -kMaxCount,
                                               kMaxCount),
};
// LoadCities passes kCityColumns to NextRow as the field count of a row, so a column added to the
// table without changing the constant must not compile.
static_assert(std::size(kCityTable) == kCityColumns);

// A convoy row: the convoy and its two sea nodes, which the convoy keeps as their port cities.
struct sConvoyRow {
    // Holds port cities as pointers, while the file holds node ids; LoadConvoys turns from and to
    // into departure and destination, and WriteConvoys goes the other way.
    sConvoy convoy;
    int from = 0;
    int to = 0;
};

// Values pass through double in both directions, which holds every int exactly. Owner and port ids
// accept any int at this level, since only LoadConvoys has the countries and the sea graph needed
// to judge them; ID, type and value are bounded here, for the loader and the range check alike.
constexpr sColumn<sConvoyRow> kConvoyTable[] = {
    {L"ID", eCell::kInt, 0, kMaxObjectId, [](const sConvoyRow& r) { return double(r.convoy.id); },
     [](sConvoyRow& r, double v) { r.convoy.id = int(v); }},
    {L"Owner ID", eCell::kInt, INT_MIN, INT_MAX, [](const sConvoyRow& r) { return double(r.convoy.owner); },
     [](sConvoyRow& r, double v) { r.convoy.owner = int(v); }},
    {L"Type [0=supplies 1=PP]", eCell::kInt, 0, 1, [](const sConvoyRow& r) { return double(r.convoy.type); },
     [](sConvoyRow& r, double v) { r.convoy.type = int(v); }},
    {L"Value (PP amount)", eCell::kInt, 0, kMaxCount, [](const sConvoyRow& r) { return double(r.convoy.value); },
     [](sConvoyRow& r, double v) { r.convoy.value = int(v); }},
    {L"Departure port ID", eCell::kInt, INT_MIN, INT_MAX, [](const sConvoyRow& r) { return double(r.from); },
     [](sConvoyRow& r, double v) { r.from = int(v); }},
    {L"Destination port ID", eCell::kInt, INT_MIN, INT_MAX, [](const sConvoyRow& r) { return double(r.to); },
     [](sConvoyRow& r, double v) { r.to = int(v); }},
};
static_assert(std::size(kConvoyTable) == kConvoyColumns);

}  // namespace

// The list owns its cities and this frees them. Pointers to them kept in hexes, convoys and
// topography groups are not touched, so none of those may be followed until they are set again.
void DeleteCities(CityList& cities) {
    for (cCity* city : cities) delete city;
    cities.clear();
}

// Fills the list only; the hexes do not know the cities until SetCitiesOnHexes runs. The map must
// already have its size, because each row's hex is tested against it.
void LoadCities(std::wstring_view folderPattern, const cMap& map, CityList& cities, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"cities.csv");
    Log(L"Otwieram plik z miastami ze sciezka...");
    Log(path);
    cCsvReader reader;
    if (!reader.Load(path)) FileOpenError(path);
    // A table without even its header line lost its content: said here, not at the first city link.
    if (reader.AtEnd()) FatalExit(Format(L"ERROR: %s is empty", path), 1);
    Log(L"Otwarcie OK");
    // Only a save has to carry its header line; a scenario's table is accepted without one.
    if (savedGame) RequireHeader(reader, path);
    // The earlier cities are dropped only after the new file has been opened, found not empty and,
    // for a save, found to have its header.
    DeleteCities(cities);
    std::vector<double> numbers;
    // A hex holds one city: a second row on it would leave the first out of every rule that finds cities by hex.
    std::map<std::pair<int, int>, long long> hexes;
    while (NextRow(reader, path, kCityColumns, kCityColumns)) {
        const long long line = static_cast<long long>(reader.RecordCount());
        // The unique_ptr holds the city while its row is being checked; release then hands it to
        // the list, which owns it from there on.
        auto city = std::make_unique<cCity>();
        ReadColumns(kCityTable, reader.Fields(), *city, path, line, numbers);
        RequireHex(map, city->column, city->row, false, path, line, L"Hex X, Hex Y");
        if (auto [at, added] = hexes.emplace(std::pair{city->column, city->row}, line); !added)
            LoadError(path, line, L"Hex X, Hex Y",
                      Format(L"hex (%i, %i) already holds the city of line %i", city->column, city->row,
                             static_cast<int>(at->second)));
        city->nodeIndex = -1;
        Log(L"Added city: %s", city->GetName());
        cities.push_back(city.release());
    }
}

// Has to run after LoadCities and before LoadConvoys, LoadTopography and
// LoadCitiesSupplyAndConvoyInfo, which find their cities through the hexes. It only sets pointers:
// a hex that no city of the list stands on keeps what it had.
void SetCitiesOnHexes(cMap& map, const CityList& cities) {
    for (cCity* city : cities)
        if (map.IsInside(city->column, city->row)) map.GetHex(city->column, city->row).city = city;
}

// Needs the sea graph, the countries and the cities on their hexes to be in place. Each row is
// checked step by step, from node ids to port cities to owner to convoy id, and joins its owner's
// list only after the last check.
void LoadConvoys(std::wstring_view folderPattern, const cSeaGraph& graph, const cMap& map, const cCountryList& countries,
                 cConvoyTable& convoys, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"convoys.csv");
    Log(L"Otwieram plik z miastami ze sciezka...");
    Log(path);
    cCsvReader reader;
    if (!reader.Load(path)) {
        convoys.Resize(0);
        FileOpenError(path);
    }
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeader(reader, path);
    // Gives the table its per-country lists before any row is added to one of them.
    convoys.Resize(countries.Count());
    std::map<int, long long> ids;
    std::vector<double> numbers;
    while (NextRow(reader, path, kConvoyColumns, kConvoyColumns)) {
        const long long line = static_cast<long long>(reader.RecordCount());
        sConvoyRow row;
        ReadColumns(kConvoyTable, reader.Fields(), row, path, line, numbers);
        // A reference into row, so the ports and the source line set below are part of the convoy
        // that is copied into the table at the end.
        sConvoy& convoy = row.convoy;
        const int from = row.from;
        const int to = row.to;
        // Comes before PortOfNode, which looks the node up without a check of its own.
        if (!graph.IsValidId(from))
            TableLoadError(Format(L"ERROR: Convoy with ID=%i has departure sea node with ID=%i, there's no such sea node!",
                                  convoy.id, from),
                           path, line, L"Departure port ID", Format(L"sea node %i does not exist", from));
        if (!graph.IsValidId(to))
            TableLoadError(Format(L"ERROR: Convoy with ID=%i has destination sea node with ID=%i, there's no such sea "
                                  L"node!",
                                  convoy.id, to),
                           path, line, L"Destination port ID", Format(L"sea node %i does not exist", to));
        // The node's main hex leads to the city: a node at column 30, row 8 stands for the city on
        // hex (30, 8). A hex without a city and a city that is no port are refused alike, so a
        // loaded convoy has a port at both ends.
        convoy.departure = PortOfNode(graph, map, from);
        if (!convoy.departure || !convoy.departure->IsPort())
            TableLoadError(Format(L"ERROR: Convoy with ID=%i has departure sea node with ID=%i, there's no port city "
                                  L"for this sea node!",
                                  convoy.id, from),
                           path, line, L"Departure port ID", Format(L"sea node %i is not the port of a city", from));
        convoy.destination = PortOfNode(graph, map, to);
        if (!convoy.destination || !convoy.destination->IsPort())
            TableLoadError(Format(L"ERROR: Convoy with ID=%i has destination sea node with ID=%i, there's no port city "
                                  L"for this sea node!",
                                  convoy.id, to),
                           path, line, L"Destination port ID", Format(L"sea node %i is not the port of a city", to));
        // Every convoy rule indexes per-country tables by the owner.
        if (!countries.ById(convoy.owner))
            TableLoadError(Format(L"ERROR: Convoy with ID=%i has invalid owner ID=%i (%s, line %i)", convoy.id,
                                  convoy.owner, path, static_cast<int>(line)),
                           path, line, L"Owner ID", Format(L"%i names no country", convoy.owner));
        convoy.sourceLine = line;
        // One map of ids serves the whole file, so an id may not repeat even between convoys of
        // different owners.
        RequireNewId(ids, convoy.id, path, line);
        // The result of ConvoysOf is used without a null test; the ById check above is what rules
        // out an owner that is no country.
        convoys.ConvoysOf(convoy.owner)->push_back(convoy);
    }
}

void LoadPlayerDefinedPlaces(std::wstring_view folderPattern, cMap& map, bool savedGame) {
    // Every slot is cleared to -1, -1 before anything can return, so a missing file, a short file
    // or a map without width leaves no place from an earlier game.
    for (int slot = 0; slot < kPlayerDefinedPlaces; ++slot) map.SetPlayerDefinedPlace(slot, -1, -1);
    if (map.GetWidth() == 0) return;
    Log(L"Opening PlayerDefinedPlaces.txt...");
    const std::wstring path = PatternFile(folderPattern, L"PlayerDefinedPlaces.txt");
    cLineFile file;
    if (!file.Load(path)) {
        // The file is optional for a scenario, where the slots simply stay cleared, but a save has
        // to have it.
        if (savedGame) FileOpenError(path, {});
        Log(L"Unable to open PlayerDefinedPlaces.txt");
        return;
    }
    Log(L"Opened. Reading...");
    if (savedGame) RequireHeaderLine(file, path);
    int slot = 0;
    while (file.Next()) {
        const std::wstring_view line = file.Line();
        // Blank and comment lines are passed over without using up a slot; places go to slots
        // purely by the order of the remaining lines.
        if (TrimBlanks(line).empty() || file.IsComment()) continue;
        const std::vector<std::wstring> fields = file.Fields(true);
        if (fields.size() != 2) LoadError(path, file.LineNumber(), L"hexX;hexY", L"the line does not hold two fields");
        // -1 is allowed because WritePlayerDefinedPlaces writes an unset slot as "-1;-1". The
        // upper bound is the general index limit, not the size of this map.
        const int column = RequireInt(fields[0], path, file.LineNumber(), L"hexX", -1, kMaxHexIndex);
        const int row = RequireInt(fields[1], path, file.LineNumber(), L"hexY", -1, kMaxHexIndex);
        map.SetPlayerDefinedPlace(slot, column, row);
        // The slot number stops at the last one, so lines beyond the slot count replace the last
        // place and never index past the slots.
        if (slot < kPlayerDefinedPlaces - 1) ++slot;
    }
}

void LoadFlags(std::wstring_view folderPattern, std::vector<int>& flags, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"flags.txt");
    Log(L"Otwieram plik flag ze sciezka...");
    Log(path);
    cLineFile file;
    if (!file.Load(path)) FileOpenError(path, L"Blad otwarcia pliku (nie istnieje?)");
    Log(L"Otwarcie OK");
    // A saved flags file without its header was emptied or cut at the front: the events it lost would fire again.
    if (savedGame) RequireHeaderLine(file, path);
    // WriteFlags leaves out flags that are 0, so a number absent from the file has to read as 0;
    // this fill provides that and also gives the vector the size the indexing below relies on.
    flags.assign(kEventFlagCount, 0);
    std::map<int, long long> seen;
    while (file.Next()) {
        const std::wstring_view line = file.Line();
        if (TrimBlanks(line).empty() || file.IsComment()) continue;
        std::vector<std::wstring> fields = file.Fields(true);
        // WriteFlags ends its lines with a ';', as in "5;1;", which leaves a blank third field.
        // Dropping it lets that form and "5;1" both count as two fields; a third field with text
        // in it is still an error.
        if (fields.size() == 3 && TrimBlanks(fields[2]).empty()) fields.pop_back();
        if (fields.size() != 2)
            LoadError(path, file.LineNumber(), L"flag no;flag value", L"the line does not hold two fields");
        // The bounds are those of the vector, so number can index flags directly below.
        const int number = RequireInt(fields[0], path, file.LineNumber(), L"flag no", 0, kEventFlagCount - 1);
        RequireNewId(seen, number, path, file.LineNumber());
        flags[static_cast<size_t>(number)] = RequireInt(fields[1], path, file.LineNumber(), L"flag value");
    }
}

// Reads the file as nested parts: a Country line picks the country, a New Group line opens a group
// in it, and a City line adds to the group opened last. Cities are found through the hexes, so
// they must be set there first, and the movement object must already know its country count.
void LoadTopography(std::wstring_view folderPattern, const cMap& map, cStrategicMovement& movement) {
    const std::wstring path = PatternFile(folderPattern, L"topography.csv");
    Log(KeyText("opening_topography_file..."));
    Log(path);
    cLineFile file;
    if (!file.Load(path)) FileOpenError(path, KeyText("error_opening_file!_(not_exists?)"));
    Log(KeyText("open_ok"));
    RequireHeaderLine(file, path);
    // The groups are gathered here and handed to movement only after the whole file has been read,
    // so no country is set from a file that turns out bad further down.
    std::vector<std::vector<sTopographyGroup>> groups(static_cast<size_t>(movement.CountryCount()));
    // Kept apart from groups because a country may rightly have none: an empty entry alone would
    // not tell a country without groups from one the file leaves out.
    std::vector<bool> touched(groups.size(), false);
    // 0 means that no Country line has come yet; valid numbers start at 1.
    int country = 0;
    while (file.Next()) {
        const long long lineNumber = file.LineNumber();
        if (file.IsComment() || TrimBlanks(file.Line()).empty()) continue;
        std::vector<std::wstring> tokens = file.Fields(true);
        // Removes the blank field after a closing ';', so "New Group;" counts as one field. The
        // size test keeps at least the keyword field for tokens[0].
        if (tokens.size() > 1 && TrimBlanks(tokens.back()).empty()) tokens.pop_back();
        const std::wstring keyword = TrimBlanks(tokens[0]);
        const bool isCountry = keyword == L"Country";
        const bool isGroup = keyword == L"New Group";
        const bool isCity = keyword == L"City";
        if (!isCountry && !isGroup && !isCity) LoadError(path, lineNumber, L"keyword", Format(L"unknown keyword %s", keyword));
        // The counts include the keyword: "Country;3" has 2 fields, "New Group" has 1 and
        // "City;12;7" has 3.
        const size_t wanted = isCountry ? 2 : isGroup ? 1 : 3;
        if (tokens.size() != wanted)
            LoadError(path, lineNumber, keyword,
                      Format(L"the line has %i fields, %i needed", static_cast<int>(tokens.size()), static_cast<int>(wanted)));
        if (isCountry) {
            country = RequireInt(tokens[1], path, lineNumber, L"Country", 1, movement.CountryCount());
            // A country's groups must stand together under one Country line; returning to a
            // country later in the file is refused.
            if (touched[static_cast<size_t>(country - 1)])
                LoadError(path, lineNumber, L"Country", Format(L"country %i is given twice", country));
            touched[static_cast<size_t>(country - 1)] = true;
            continue;
        }
        if (country == 0) LoadError(path, lineNumber, keyword, L"a line before any Country line");
        auto& own = groups[static_cast<size_t>(country - 1)];
        if (isGroup) {
            own.emplace_back();
            continue;
        }
        const int column = RequireInt(tokens[1], path, lineNumber, L"City hex X");
        const int row = RequireInt(tokens[2], path, lineNumber, L"City hex Y");
        RequireHex(map, column, row, false, path, lineNumber, L"City");
        if (own.empty()) LoadError(path, lineNumber, L"City", L"a city before any New Group line");
        cCity* city = map.GetHex(column, row).city;
        if (!city) LoadError(path, lineNumber, L"City", Format(L"no city at (%i, %i)", column, row));
        own.back().cities.push_back(city);
    }
    // The save writes every country's part, its groups or none.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!touched[i]) FatalExit(Format(L"ERROR: %s has no Country line for country %i", path, static_cast<int>(i) + 1), 1);
        // Countries are numbered from 1 while groups is indexed from 0, so entry 0 goes to country
        // 1.
        movement.SetCountryTopography(static_cast<int>(i) + 1, groups[i]);
    }
}

// Must run before LoadCitiesSupplyAndConvoyInfo, whose setters skip entries beyond a table's size:
// with tables still empty the files would be read and checked but no value kept. It also resets
// existing values to 0 and false. Entry i belongs to country i + 1.
void SizeCityTables(const CityList& cities, int countryCount) {
    for (cCity* city : cities) {
        city->supplyTable.assign(static_cast<size_t>(countryCount), 0);
        city->convoyFlags.assign(static_cast<size_t>(countryCount), false);
    }
}

namespace {

// One of the two city info files: its header, then per city its hex and one value per country.
template <class Apply>
void LoadCityInfo(const std::wstring& path, const char* openingKey, const cMap& map, const CityList& cities,
                  int countryCount, int lowest, int largest, Apply apply) {
    Log(KeyText(openingKey));
    Log(path);
    cCsvReader reader;
    if (!reader.Load(path)) FileOpenError(path, KeyText("error_opening_file!_(not_exists?)"));
    Log(KeyText("open_ok"));
    RequireHeader(reader, path);
    // Two hex fields and one per country: with 5 countries each row has 7 fields, and f[2] to f[6]
    // are countries 1 to 5. A file made for another number of countries therefore fails at its
    // first row.
    const size_t fields = static_cast<size_t>(countryCount) + 2;
    // Serves twice: a second row for a city is refused while reading, and afterwards every city of
    // the list must be in it.
    std::set<const cCity*> seen;
    while (NextRow(reader, path, fields, fields)) {
        const auto& f = reader.Fields();
        const long long line = RowLine(reader);
        const int column = RequireInt(f[0], path, line, L"Hex X");
        const int row = RequireInt(f[1], path, line, L"Hex Y");
        cCity* city = CityAt(map, column, row);
        if (!city) LoadError(path, line, L"Hex X, Hex Y", Format(L"no city at (%i, %i)", column, row));
        if (!seen.insert(city).second) LoadError(path, line, L"Hex X, Hex Y", Format(L"the city at (%i, %i) is given twice", column, row));
        // apply gets the table index counted from 0, while the error text names the country
        // counted from 1.
        for (int k = 0; k < countryCount; ++k)
            apply(*city, static_cast<size_t>(k),
                  RequireInt(f[static_cast<size_t>(k) + 2], path, line, Format(L"country %i", k + 1), lowest, largest));
    }
    // Rows find cities through the map, but completeness is judged by the list, so both have to
    // hold the same cities. Ending here keeps a file that was cut short from leaving some cities
    // with zeros.
    for (const cCity* city : cities)
        if (!seen.contains(city))
            FatalExit(Format(L"ERROR: %s has no row for the city %s at (%i, %i)", path, city->GetName(), city->column,
                             city->row),
                      1);
}

}  // namespace

// Both files share one layout and one reader; they differ in the bounds, any count within
// kMaxCount of zero for supply and only 0 or 1 for convoys, and in the table that takes the value.
void LoadCitiesSupplyAndConvoyInfo(std::wstring_view folderPattern, const cMap& map, const CityList& cities,
                                   int countryCount) {
    LoadCityInfo(PatternFile(folderPattern, L"cities_supply_info.csv"), "opening_file_with_supply_matrix_for_cities...",
                 map, cities, countryCount, -kMaxCount, kMaxCount, [](cCity& city, size_t entry, int value) {
                     if (entry < city.supplyTable.size()) city.supplyTable[entry] = value;
                 });
    LoadCityInfo(PatternFile(folderPattern, L"cities_convoy_info.csv"), "opening_file_with_convoy_info_for_cities...",
                 map, cities, countryCount, 0, 1, [](cCity& city, size_t entry, int value) {
                     if (entry < city.convoyFlags.size()) city.convoyFlags[entry] = value != 0;
                 });
}

// Adds a line to found for what is outside its bounds and carries on, unlike the loaders, which
// stop at the first error. The bounds are the loaders' own, so it tells whether a save of the
// present state could be read back.
void CheckCityAndConvoyRanges(const CityList& cities, const cConvoyTable* convoys, std::vector<sOutOfRange>& found) {
    for (const cCity* c : cities) {
        // The city's name goes in as a callable, so the text need not be formatted for a city
        // whose values are all in range.
        CheckColumnRanges<kCityTable>(*c, [c] { return Format(L"city %s", c->GetName()); }, L"cities.csv", found);
        // The supply each country draws from the city, held as the supply reader takes it (looked at one by one
        // only when some value is outside: this runs after every step of play).
        const auto [least, most] = std::minmax_element(c->supplyTable.begin(), c->supplyTable.end());
        // An empty table makes minmax_element return end, which must be tested before the
        // iterators are read. Otherwise the two extremes settle it: values from -3 to 40 need no
        // further look when both lie within the limit.
        if (least == c->supplyTable.end() || (*least >= -kMaxCount && *most <= kMaxCount)) continue;
        for (size_t k = 0; k < c->supplyTable.size(); ++k)
            if (c->supplyTable[k] < -kMaxCount || c->supplyTable[k] > kMaxCount)
                found.push_back({L"cities_supply_info.csv", Format(L"country %i", static_cast<int>(k) + 1),
                                 OutOfRangeLine(Format(L"city %s", c->GetName()),
                                                Format(L"country %i", static_cast<int>(k) + 1), eCell::kInt,
                                                c->supplyTable[k], -kMaxCount, kMaxCount)});
    }
    if (!convoys) return;
    // The rows are built with 0 for both node ids, which the port columns accept like any int, so
    // only the convoy's own values can be reported here.
    for (const auto& country : convoys->AllConvoys())
        for (const sConvoy& c : country)
            CheckColumnRanges<kConvoyTable>(sConvoyRow{c, 0, 0}, [&c] { return Format(L"convoy %i", c.id); },
                              L"convoys.csv", found);
}

// Header and rows come from the table LoadCities reads with, so the columns cannot drift apart.
// The result of Close is returned because an opened file alone does not mean a written one.
bool WriteCities(std::wstring_view folder, const CityList& cities) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"cities.csv"))) return false;
    out.Write(HeaderLine(kCityTable, false));
    for (const cCity* c : cities) out.Write(FormatRow(kCityTable, *c, true));
    return out.Close();
}

bool WriteSeaNodes(std::wstring_view folder, const cSeaGraph& graph) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"sea_nodes.csv"))) return false;
    out.Write(L"#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);Hex Y "
              L"(city hex Y for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y");
    // Each row begins with the line break instead of ending with it, since the header is written
    // without one. The ten values must stay in the order of the ten header names.
    for (const sWezelGrafuMorz& n : graph.Nodes())
        out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;", n.id, TableName(n.name), n.maxPortSize, n.portSize, n.column,
                n.row, n.ownUnitColumn, n.ownUnitRow, n.enemyUnitColumn, n.enemyUnitRow);
    return out.Close();
}

bool WriteConvoys(std::wstring_view folder, const cSeaGraph& graph, const cConvoyTable& convoys) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"convoys.csv"))) return false;
    out.Write(L"#Convoys\n");
    out.Write(HeaderLine(kConvoyTable, true));
    // The reverse of PortOfNode: the city's hex is looked up among the nodes' main hexes to get
    // the id for the file. A convoy without a city at that end gets 0.
    auto node = [&](const cCity* city) { return city ? graph.FindNodeByMainHex(city->column, city->row) : 0; };
    for (const auto& country : convoys.AllConvoys())
        for (const sConvoy& c : country)
            out.Write(FormatRow(kConvoyTable, sConvoyRow{c, node(c.departure), node(c.destination)}, true));
    return out.Close();
}

bool WritePlayerDefinedPlaces(std::wstring_view folder, const cMap& map) {
    const std::wstring path = FileInFolder(folder, L"PlayerDefinedPlaces.txt");
    Log(L"Saving PlayerDefinedPlaces.txt...");
    cTableWriter out;
    // A save without its places would not be whole: the failure fails the save.
    if (!out.Open(path)) {
        Log(L"Unable to save PlayerDefinedPlaces.txt");
        return false;
    }
    out.Write(L"#Player defined places\n#Set using by Ctrl+<num> combination\n#Go to using <num> key)\n#Format: "
              L"hexX;hexY\n");
    // Unset slots are written too, because the loader numbers places by line order. If slot 0 were
    // unset and left out, the place of slot 1 would come back in slot 0.
    for (int slot = 0; slot < kPlayerDefinedPlaces; ++slot) {
        const sHexCoord place = map.GetPlayerDefinedPlace(slot);
        out.Row(L"%i;%i\n", place.column, place.row);
    }
    // A failure on closing is logged and reported just like a failure to open.
    if (out.Close()) return true;
    Log(L"Unable to save PlayerDefinedPlaces.txt");
    return false;
}

bool WriteFlags(std::wstring_view folder, const std::vector<int>& flags) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"flags.txt"))) {
        Log(L"Blad otwarcia pliku (nie istnieje?)");
        return false;
    }
    out.Write(L"# flag no;flag value\n");
    // Only flags that are not 0 are written: values 0, 3, 0, 1 give the lines "1;3;" and "3;1;".
    // The number stops below kEventFlagCount because LoadFlags refuses anything from there up.
    for (size_t n = 0; n < flags.size() && n < static_cast<size_t>(kEventFlagCount); ++n)
        if (flags[n] != 0) out.Row(L"%i;%i;\n", static_cast<int>(n), flags[n]);
    return out.Close();
}

// countryCount has to be the count the movement object will have on loading, since LoadTopography
// refuses both a higher country number and a missing one.
bool WriteTopography(std::wstring_view folder, const cStrategicMovement& movement, int countryCount) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"topography.csv"))) return false;
    out.Write(L"#Topography of terrain at the beginning of turn:");
    for (int country = 1; country <= countryCount; ++country) {
        // Written even for a country without groups, because the loader demands a Country line for
        // each. Country 2 with one group holding the city at (12, 7) gives "Country;2;", "New
        // Group;" and "City;12;7;" on three lines.
        out.Row(L"\nCountry;%i;", country);
        for (const sTopographyGroup& group : movement.CountryGroups(country)) {
            out.Write(L"\nNew Group;");
            for (const cCity* city : group.cities) out.Row(L"\nCity;%i;%i;", city->column, city->row);
        }
    }
    return out.Close();
}

// A table of one value per city and country: the city's hex, then the value for countries 1 to countryCount.
template <typename ValueOf>
bool WriteCityByCountryTable(std::wstring_view folder, std::wstring_view file, std::wstring_view header,
                             const CityList& cities, int countryCount, ValueOf valueOf) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, file))) return false;
    out.Write(header);
    for (const cCity* city : cities) {
        out.Row(L"\n%i;%i;", city->column, city->row);
        // The count is raised to at least 0 before the cast, as a negative one would turn into a
        // huge size_t and the loop would run on. Index i is country i + 1, the order LoadCityInfo
        // reads the fields in.
        for (size_t i = 0; i < static_cast<size_t>(std::max(countryCount, 0)); ++i) out.Row(L"%i;", valueOf(*city, i));
    }
    return out.Close();
}

// One value per country, whatever size the city's table has (a new game's tables are empty until its first
// supply pass): a missing value is written as the 0 the loader starts every table with, so that the save
// reads back as the game was.
bool WriteCitiesSupplyInfo(std::wstring_view folder, const CityList& cities, int countryCount) {
    return WriteCityByCountryTable(folder, L"cities_supply_info.csv", L"# cities supply info:", cities, countryCount,
                                   [](const cCity& city, size_t i) {
                                       return i < city.supplyTable.size() ? city.supplyTable[i] : 0;
                                   });
}

bool WriteCitiesConvoyInfo(std::wstring_view folder, const CityList& cities, int countryCount) {
    return WriteCityByCountryTable(folder, L"cities_convoy_info.csv", L"# cities convoy info:", cities, countryCount,
                                   [](const cCity& city, size_t i) {
                                       // Writes 1 or 0, the only values the loader accepts in this
                                       // file; a country beyond the end of the city's table counts
                                       // as 0.
                                       return i < city.convoyFlags.size() && city.convoyFlags[i] ? 1 : 0;
                                   });
}
