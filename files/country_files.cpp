// countries.csv, relations.csv and losses.csv: one column table walked by the reader and the writer.
#include "files/country_files.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

constexpr std::wstring_view kCountriesHeader1 =
    L"#Important! Ids must follow sequence (1,2,3...etc);;;;;;;;;;;;;;Tech levels;;;;;;;Points;;;;;Points max/used;;;"
    L"Tech investments;;;;;;Tech research progress;;;;;;Capital coordinates on diplomacy bmp image;;DoneDelayWarEntry;"
    L"DoneHasteWarEntry;DoneParliamentaryElections;DoneTurnInOrientation;;;Data for settings screen only;Data for "
    L"settings screen only;;Nuclear;;Months to reach new level of land warfare doctrine (cumulated);;;;;"
    L"DoneExertPressureAxis;DoneExertPressureAllied;DoneExertPressureComintern;;;Weather modifiers;;;;\n";
constexpr std::wstring_view kCountriesHeader2 =
    L"#ID;IsActive?;Name;Color1;Color2;Color3;Color4;Alliance;Orientation;Zone of Influence;Alliance entry;"
    L"Polit. Str.;Finished turn?;Human controlled?;Artillery;Tanks;Land warfer doctrine (0-5);Aircraft;Subs;Navy;"
    L"Nukes;PPs;DPs;SMPs;STPs;AIPs;SMP;STP used by convoys;AIP;Artillery;Tanks;Aircraft;Subs;Navy;Nukes;Artillery;"
    L"Tanks;Aircraft;Subs;Navy;Nukes;X;Y;0/1;0/1;0/1;0/1;Social unrest;WarEconomy(%);Power (1-major, 2-minor, "
    L"3-other);Region (1-africa, 2-asia, 3-europe, 4-n. America, 5-s.america);Difficulty level (0-v.hard, 1-hard, "
    L"2-normal, 3-easy, 4-v.easy);Nuclear bombs;DP growth per month;Lev 1;Lev 2;Lev 3;Lev 4;Lev 5;0/1;0/1;0/1;"
    L"PBEM Player ID;Unit upkeep cost modifier;Winter battle;Winter move;Mud battle;Mud move;Country type special "
    L"flags;Skins name [optional]";

// The name column goes through SetName, the skin column through SetSkinName; the rest are plain values.
struct sName {};
struct sSkin {};
using Field = std::variant<int*, bool*, float*, double*, uint32_t*, sName, sSkin>;

// One column: where its value lives in the record and the values the rules can carry (numbers only).
struct sCountryColumn {
    Field field;
    double min = INT_MIN;
    double max = INT_MAX;
};


// The 70 columns of a row, in file order, each handed to `visit` as (field, min, max).
template <class Visit>
void EachColumn(cCountry& c, Visit visit) {
    auto add = [&visit](Field field, double min = INT_MIN, double max = INT_MAX) { visit(field, min, max); };
    add(&c.id);
    add(&c.isActive);
    add(sName{});
    for (uint32_t& color : c.colors) add(&color);
    add(&c.alliance, kAllianceNeutral, kCominternLeader);
    add(&c.orientation, kFirmDemocracy, kProCommunist);
    add(&c.zoneOfInfluence, kZoneNone, kZoneComintern);
    add(&c.allianceEntry, 0, 100);
    // A playing country's range; the one placeholder that closes each impulse holds -1 (checked apart).
    add(&c.politicalStrength, kCloserStrength, kMaxPoliticalStrength);
    add(&c.finishedTurn);
    add(&c.humanControlled);
    for (int t = 0; t < kTechnologyCount; ++t) add(&c.techLevel[t], 0, kMaxTechLevel);
    add(&c.productionPoints, -kMaxReal, kMaxReal);
    for (int* v : {&c.diplomaticPoints, &c.strategicMovementPoints, &c.seaTransportPoints, &c.amphibiousInvasionPoints,
                   &c.strategicMovementMax, &c.seaTransportInConvoys, &c.amphibiousInvasionMax})
        add(v, -kMaxCount, kMaxCount);
    // Investments and progress have no land-doctrine column.
    for (auto* table : {&c.researchInvestment, &c.researchProgress})
        for (int t = 0; t < kTechnologyCount; ++t)
            if (t != kTechLandDoctrine) add(&(*table)[t], -kMaxCount, kMaxCount);
    add(&c.capitalX, -kMaxHexIndex, kMaxHexIndex);
    add(&c.capitalY, -kMaxHexIndex, kMaxHexIndex);
    for (bool* v : {&c.DoneDelayWarEntry, &c.DoneHasteWarEntry, &c.DoneParliamentaryElections, &c.DoneTurnInOrientation})
        add(v);
    // Kept within 0-100 after reading.
    add(&c.socialUnrest, -kMaxReal, kMaxReal);
    add(&c.warEconomy, -kMaxReal, kMaxReal);
    add(&c.power, 0, 3);
    add(&c.region, 0, 5);
    add(&c.difficulty, 0, 4);
    add(&c.nuclearBombs, -kMaxCount, kMaxCount);
    add(&c.diplomaticGrowth, -kMaxGrowth, kMaxGrowth);
    for (int& countdown : c.doctrineCountdown) add(&countdown, -kMaxCount, kMaxCount);
    for (bool* v : {&c.DoneExertPressureAxis, &c.DoneExertPressureAllied, &c.DoneExertPressureComintern}) add(v);
    add(&c.pbemPlayer, -kMaxCount, kMaxCount);
    for (float* v : {&c.upkeepModifier, &c.winterBattle, &c.winterMove, &c.mudBattle, &c.mudMove})
        add(v, -kMaxReal, kMaxReal);
    add(&c.specialFlags);
    add(sSkin{});
}

std::vector<sCountryColumn> Columns(cCountry& c) {
    std::vector<sCountryColumn> f;
    f.reserve(kCountryColumns);
    EachColumn(c, [&f](const Field& field, double min, double max) { f.push_back({field, min, max}); });
    return f;
}

// The header's name of each column, with its number, since the header repeats names ("Tanks").
std::vector<std::wstring> ColumnNames() {
    std::vector<std::wstring> names;
    std::wstring_view header = kCountriesHeader2.substr(1);
    for (;;) {
        const size_t end = header.find(L';');
        names.push_back(Format(L"%s (column %i)", std::wstring(header.substr(0, end)), static_cast<int>(names.size()) + 1));
        if (end == std::wstring_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return names;
}

template <class... Ts>
struct Overload : Ts... {
    using Ts::operator()...;
};

// Reads one field; a number outside its column's range ends the load naming the column.
void ReadField(cCountry& country, const sCountryColumn& column, const std::wstring& text, std::wstring_view path,
               int line, std::wstring_view name) {
    // Every number is the whole field and lies in its column's range.
    auto number = [&](eCell kind) {
        const std::optional<double> value = CellNumber(kind, text);
        if (!value) CellNotNumber(path, line, name, kind, text);
        if (kind != eCell::kFlag && !CellInRange(*value, column.min, column.max))
            CellOutOfRange(path, line, name, kind, *value, column.min, column.max);
        return *value;
    };
    const Field& field = column.field;
    std::visit(Overload{[&](int* v) { *v = static_cast<int>(number(eCell::kInt)); },
                        [&](bool* v) { *v = number(eCell::kFlag) != 0; },
                        [&](float* v) { *v = NarrowToFloat(number(eCell::kFloat)); },
                        [&](double* v) { *v = number(eCell::kFloat); },
                        [&](uint32_t* v) {
                            // Colour 0 is black, a colour like any other: an empty field is no colour.
                            if (TrimBlanks(text).empty()) LoadError(path, line, name, L"the field is empty");
                            *v = ParseCountryColor(text);
                        },
                        [&](sName) { country.SetName(text); },
                        [&](sSkin) { country.SetSkinName(text); }},
               field);
}

void WriteField(cTableWriter& out, const cCountry& country, const Field& field) {
    std::visit(Overload{[&](int* v) { out.Row(L"%i;", *v); },
                        [&](bool* v) { out.Row(L"%i;", *v ? 1 : 0); },
                        [&](float* v) { out.Row(L"%f;", *v); },
                        [&](double* v) { out.Row(L"%f;", *v); },
                        [&](uint32_t* v) { out.Row(L"%X;", *v); },
                        [&](sName) { out.Row(L"%s;", TableName(country.name)); },
                        [&](sSkin) { out.Row(L"%s;", TableName(country.skinName)); }},
               field);
}

// Column indexes of the rules below.
constexpr size_t kAllianceColumn = 7;
constexpr size_t kAllianceEntryColumn = 10;
constexpr size_t kStrengthColumn = 11;
constexpr size_t kFirstTechColumn = 14;

// What the column ranges cannot say of a row: the one placeholder that closes each impulse (political strength
// -1, in no alliance: an alliance's turn would come after it, and the impulse would end before it); the others'
// strengths 0-100; every technology level within the highest the country's constants give (research stops
// there, and the tables read by level end there).
void RequireCountryRules(const cCountryList& countries, const cCountry& record, std::wstring_view path, int line,
                         const std::vector<std::wstring>& names) {
    for (int t = 0; t < kTechnologyCount; ++t) {
        const int highest = record.HighestTechLevel(t);
        if (record.techLevel[static_cast<size_t>(t)] > highest)
            // The highest comes from consts.csv: a damaged one is named too.
            LoadError(path, line, names[kFirstTechColumn + static_cast<size_t>(t)],
                      Format(L"technology level %i is above the scenario's highest, %i, which row %i of consts.csv gives",
                             record.techLevel[static_cast<size_t>(t)], highest,
                             ConstsSlotRow(cCountry::kHighestTechLevelSlot + t)));
    }
    if (record.politicalStrength != kCloserStrength) return;
    if (const cCountry* closer = countries.Closer())
        LoadError(path, line, names[kStrengthColumn],
                  Format(L"political strength -1 marks the one country that closes each impulse, and country %i (%s), "
                         L"read before, holds it already; a playing country's strength is %i to %i",
                         closer->id, closer->name, kMinPoliticalStrength, kMaxPoliticalStrength));
    if (record.alliance != kAllianceNeutral)
        LoadError(path, line, names[kAllianceColumn],
                  Format(L"the country of political strength -1 closes each impulse and joins no alliance, yet its "
                         L"alliance is %i",
                         record.alliance));
    // An entry of 100 would make it join the alliance its orientation leans to.
    if (record.allianceEntry != 0)
        LoadError(path, line, names[kAllianceEntryColumn],
                  Format(L"the country of political strength -1 closes each impulse and joins no alliance, so its "
                         L"alliance entry is 0, not %i",
                         record.allianceEntry));
}

}  // namespace

void LoadCountries(std::wstring_view folderPattern, std::wstring_view scenarioName, const cScenarioConstants& global,
                   cCountryList& countries, bool savedGame) {
    cCountry record;
    const std::vector<sCountryColumn> columns = Columns(record);
    const std::vector<std::wstring> names = ColumnNames();
    static_assert(kCountryColumns == 70 && kCountryColumnsNeeded == kCountryColumns - 1);

    std::wstring path = PatternFile(folderPattern, L"countries.csv");
    Log(L"Loading %s", path);
    cCsvReader reader(path);
    if (!reader.IsOpened()) FileOpenError(path);
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeader(reader, path);

    countries.Clear();
    int closerLine = 0;
    std::optional<cScenarioConstants> scenarioConstants;
    // A save writes every column, the skin name too; a scenario may leave the skin out.
    while (NextRow(reader, path, savedGame ? kCountryColumns : kCountryColumnsNeeded, kCountryColumns)) {
        const std::vector<std::wstring>& fields = reader.Fields();
        const int fieldCount = static_cast<int>(fields.size());
        int line = static_cast<int>(reader.RecordCount());
        for (int i = 0; i < kCountryColumnsNeeded; ++i) ReadField(record, columns[i], fields[i], path, line, names[i]);
        record.socialUnrest = std::clamp(record.socialUnrest, 0.0f, 100.0f);
        record.researchInvestment[kTechLandDoctrine] = -1;
        record.researchProgress[kTechLandDoctrine] = -1;
        if (fieldCount >= kCountryColumns && !TrimBlanks(fields[kCountryColumns - 1]).empty())
            ReadField(record, columns[kCountryColumns - 1], fields[kCountryColumns - 1], path, line,
                      names[kCountryColumns - 1]);

        // Every rule finds a country at ID - 1: an ID out of sequence would hand each of them the wrong one.
        int expected = countries.Count() + 1;
        if (record.id != expected)
            FatalExit(Format(L"ERROR: country ID %i in %s at line %i: IDs must run 1, 2, 3 ... (expected %i)", record.id,
                             path, line, expected),
                      1);

        record.LoadFlag(scenarioName);
        // Every country takes the scenario's one consts.csv: it is read for the first and copied to the rest.
        if (!scenarioConstants) {
            scenarioConstants.emplace(record.constants);
            if (!scenarioConstants->Load(scenarioName, true)) *scenarioConstants = global;
        }
        record.constants = *scenarioConstants;
        RequireCountryRules(countries, record, path, line, names);
        if (!countries.AppendCopyOf(record)) FatalExit(Format(L"ERROR: no memory left for country %s", record.name), 1);
        if (countries.IsCloser(record.id)) closerLine = line;
        Log(L"Added country %s (ID: %i, AllianceID: %i)", record.name, record.id, record.alliance);
    }
    // The placeholder is the table's last country: the victory-points report leaves the last one out, and a
    // country of strength -1 above it would close the impulse in its place while the last one played.
    if (const cCountry* closer = countries.Closer(); closer && closer->id != countries.Count())
        LoadError(path, closerLine, names[kStrengthColumn],
                  Format(L"political strength -1 belongs to the placeholder that closes each impulse, the table's "
                         L"last country (here country %i); country %i (%s) is not the last, and its strength is %i "
                         L"to %i",
                         countries.Count(), closer->id, closer->name, kMinPoliticalStrength, kMaxPoliticalStrength));
}

// A number column as a place in the record: every country's record has the same layout, so the places are found
// once, in a probe, and the check (which runs after every step of play) reads each country's numbers from them.
struct sNumberPlace {
    size_t column;
    std::ptrdiff_t offset;
    eCell kind;
    bool isDouble;  // a float column's field is a float or a double
    double min;
    double max;
};

std::vector<sNumberPlace> NumberPlaces(size_t columns) {
    cCountry probe;
    const auto* base = reinterpret_cast<const std::byte*>(&probe);
    std::vector<sNumberPlace> places;
    size_t i = 0;
    EachColumn(probe, [&](const Field& field, double min, double max) {
        const size_t column = i++;
        if (column >= columns) return;
        // A column whose value lives outside the record (in a table the record points to) has no such place.
        auto at = [&]<class T>(const T* value) {
            const auto offset = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(value) -
                                                            reinterpret_cast<std::uintptr_t>(base));
            if (offset < 0 || static_cast<size_t>(offset) > sizeof(cCountry) - sizeof(T))
                FatalExit(Format(L"ERROR: countries.csv column %i is not held in the country's record",
                                 static_cast<int>(column) + 1),
                          1);
            return offset;
        };
        if (int* const* v = std::get_if<int*>(&field))
            places.push_back({column, at(*v), eCell::kInt, false, min, max});
        else if (float* const* f = std::get_if<float*>(&field))
            places.push_back({column, at(*f), eCell::kFloat, false, min, max});
        else if (double* const* d = std::get_if<double*>(&field))
            places.push_back({column, at(*d), eCell::kFloat, true, min, max});
        // flags, colours and names take any value
    });
    return places;
}

template <class T>
double ValueAt(const std::byte* record, std::ptrdiff_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return static_cast<double>(value);
}

void CheckCountryRanges(const cCountryList& countries, std::vector<sOutOfRange>& found) {
    // Built once: the check runs after every step of play.
    static const std::vector<std::wstring> names = ColumnNames();
    static const std::vector<sNumberPlace> places = NumberPlaces(names.size());
    for (const auto& country : countries) {
        const auto* record = reinterpret_cast<const std::byte*>(country.get());
        for (const sNumberPlace& place : places) {
            const double value = place.kind == eCell::kInt ? ValueAt<int>(record, place.offset)
                                 : place.isDouble         ? ValueAt<double>(record, place.offset)
                                                          : ValueAt<float>(record, place.offset);
            if (!CellInRange(value, place.min, place.max))
                found.push_back({L"countries.csv", names[place.column],
                                 OutOfRangeLine(Format(L"country %i", country->id), names[place.column], place.kind,
                                                value, place.min, place.max)});
        }
        // The reader's rules of a row beyond its column ranges.
        for (int t = 0; t < kTechnologyCount; ++t) {
            const int level = country->techLevel[static_cast<size_t>(t)];
            const int highest = country->HighestTechLevel(t);
            if (level > highest && level <= kMaxTechLevel)
                found.push_back({L"countries.csv", names[kFirstTechColumn + static_cast<size_t>(t)],
                                 Format(L"country %i: %s is %i, above the scenario's highest level %i", country->id,
                                        names[kFirstTechColumn + static_cast<size_t>(t)], level, highest)});
        }
        if (country->politicalStrength == kCloserStrength && !countries.IsCloser(*country))
            found.push_back({L"countries.csv", names[kStrengthColumn],
                             Format(L"country %i (%s): %s is -1, which only the country that closes each impulse "
                                    L"holds; a playing country's is %i to %i",
                                    country->id, country->name, names[kStrengthColumn], kMinPoliticalStrength,
                                    kMaxPoliticalStrength)});
    }
}

bool WriteCountries(std::wstring_view folder, const cCountryList& countries) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"countries.csv"))) return false;
    out.Write(kCountriesHeader1);
    out.Write(kCountriesHeader2);
    for (const auto& country : countries) {
        // The column table points into a record; a copy keeps the game's country untouched.
        cCountry record = *country;
        out.Write(L"\n");
        for (const sCountryColumn& column : Columns(record)) WriteField(out, record, column.field);
    }
    return out.Close();
}

namespace {

// The losses one country dealt another, a sum of the strength each fight took.
constexpr double kMaxLosses = kMaxReal;

// The matrix is sized to the countries at load; a cell outside it is written as 0 after one ERROR line.
bool MatrixCovers(const cCountryList& countries, const cRelationsMatrix& relations, std::wstring_view file) {
    if (relations.Count() == countries.Count()) return true;
    Log(L"ERROR: %s: the matrix holds %i countries, the game %i", file, relations.Count(), countries.Count());
    return false;
}

}  // namespace

namespace {

// One of the two matrix files: the row of each country, in any order, each ID once.
template <class Apply>
void ReadMatrixFile(const std::wstring& path, int count, bool savedGame, std::wstring_view valueField, Apply apply) {
    Log(L"Loading %s", path);
    cCsvReader reader(path);
    if (!reader.IsOpened()) FileOpenError(path);
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeader(reader, path);
    const size_t fields = static_cast<size_t>(count) + 2;
    std::map<int, long long> seen;
    while (NextRow(reader, path, fields, fields)) {
        const auto& f = reader.Fields();
        const long long line = RowLine(reader);
        const int a = RequireInt(f[0], path, line, L"Country ID", 1, count);
        RequireNewId(seen, a, path, line);
        for (int b = 1; b <= count; ++b)
            apply(a, b, f[static_cast<size_t>(b) + 1], line, Format(L"%s %i", std::wstring(valueField), b));
    }
    for (int a = 1; a <= count; ++a)
        if (!seen.contains(a)) FatalExit(Format(L"ERROR: %s has no row for country %i", path, a), 1);
}

}  // namespace

void CheckLossRanges(const cRelationsMatrix& relations, std::vector<sOutOfRange>& found) {
    if (relations.LossesWithin(0.0, kMaxLosses)) return;
    const int count = relations.Count();
    for (int a = 1; a <= count; ++a)
        for (int b = 1; b <= count; ++b) {
            const double losses = relations.GetLosses(a, b);
            if (CellInRange(losses, 0.0, kMaxLosses)) continue;
            const std::wstring field = Format(L"losses dealt to country %i", b);
            found.push_back({L"losses.csv", field,
                             OutOfRangeLine(Format(L"country %i", a), field, eCell::kFloat, losses, 0.0, kMaxLosses)});
        }
}

void LoadRelations(std::wstring_view folderPattern, int count, cRelationsMatrix& relations, bool savedGame) {
    relations.Reset(count);
    const std::wstring relationsPath = PatternFile(folderPattern, L"relations.csv");
    std::map<int, long long> rowLines;  // by country
    ReadMatrixFile(relationsPath, count, savedGame, L"war with country",
                   [&](int a, int b, const std::wstring& text, long long line, const std::wstring& field) {
                       rowLines[a] = line;
                       const bool war = RequireInt(text, relationsPath, line, field, 0, 1) != 0;
                       if (a == b && war) LoadError(relationsPath, line, field, L"a country is never at war with itself");
                       if (a != b) relations.SetWar(a, b, war);
                   });
    for (const auto& [a, line] : rowLines) relations.SetRowLine(a, line);
    // Every war is declared both ways: a war one side does not fight would be half a war to every rule.
    for (int a = 1; a <= count; ++a)
        for (int b = a + 1; b <= count; ++b)
            if (relations.IsAtWar(a, b) != relations.IsAtWar(b, a)) {
                const int at = relations.IsAtWar(a, b) ? a : b;
                const int other = at == a ? b : a;
                LoadError(relationsPath, rowLines[at], Format(L"war with country %i", other),
                          Format(L"country %i is at war with country %i, but not country %i with country %i (line %i)",
                                 at, other, other, at, static_cast<int>(rowLines[other])));
            }
    const std::wstring lossesPath = PatternFile(folderPattern, L"losses.csv");
    ReadMatrixFile(lossesPath, count, savedGame, L"losses dealt to country",
                   [&](int a, int b, const std::wstring& text, long long line, const std::wstring& field) {
                       relations.AddLosses(a, b, NarrowToFloat(RequireReal(text, lossesPath, line, field, 0.0, kMaxLosses)));
                   });
}

bool WriteRelations(std::wstring_view folder, const cCountryList& countries, const cRelationsMatrix& relations) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"relations.csv"))) return false;
    MatrixCovers(countries, relations, L"relations.csv");
    out.Write(L"#Relations matrix [0=peace, 1=war]\n");
    out.Write(L"#Country ID;Country Name;Relations with all countries [0=peace, 1=war]");
    int n = countries.Count();
    for (int a = 1; a <= n; ++a) {
        out.Row(L"\n%i;%s", a, TableName(countries[a - 1].name));
        for (int b = 1; b <= n; ++b) {
            bool war = a <= relations.Count() && b <= relations.Count() && relations.IsAtWar(a, b);
            out.Row(L";%i", war ? 1 : 0);
        }
    }
    return out.Close();
}

bool WriteLosses(std::wstring_view folder, const cCountryList& countries, const cRelationsMatrix& relations) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"losses.csv"))) return false;
    MatrixCovers(countries, relations, L"losses.csv");
    out.Write(L"#Losses matrix:\n");
    out.Write(L"#Country ID;Country Name;Casualties dealt against all countries");
    int n = countries.Count();
    for (int a = 1; a <= n; ++a) {
        out.Row(L"\n%i;%s;", a, TableName(countries[a - 1].name));
        for (int b = 1; b <= n; ++b) {
            float losses = a <= relations.Count() && b <= relations.Count() ? relations.GetLosses(a, b) : 0.0f;
            out.Row(L"%f;", losses);
        }
    }
    return out.Close();
}
