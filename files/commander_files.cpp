// commanders.csv: the commanders' reader and writer.
#include "files/commander_files.h"

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "units/commander.h"
#include "units/unit_world.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

// Reads, range-checks and writes the commanders' table from one list of columns, so the three
// agree on column order and limits. Loading parses each row into a new record, checks its country
// and ID, and only then hands it to the unit lists, which own it from there. The entries stand in
// the file's column order, so moving one changes the file format.
constexpr sColumn<sCommander> kCommanderTable[] = {
    IntColumn<sCommander, &sCommander::id>(L"ID", 0, kMaxObjectId),
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const sCommander& c) { return c.name; },
     [](sCommander& c, const std::wstring& t) { c.SetName(t); }},
    IntColumn<sCommander, &sCommander::country>(L"Country ID", INT_MIN, INT_MAX),
    IntColumn<sCommander, &sCommander::type>(L"Type [0=land 1=air 2=naval]", 0, 2),
    IntColumn<sCommander, &sCommander::skill>(L"Skill", -kMaxCount, kMaxCount),
    IntColumn<sCommander, &sCommander::experience>(L"Experience", -kMaxCount, kMaxCount),
    IntColumn<sCommander, &sCommander::state>(L"State [0=not assigned 1=on his way to HQ 2=assigned]", 0, 2),
};
// LoadCommanders passes this constant as both the least and the most fields of a row, so a column
// added to the table alone must not compile.
static_assert(std::size(kCommanderTable) == kCommanderColumns);

}  // namespace

void LoadCommanders(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"commanders.csv");
    Log(L"Loading commanders from file...");
    Log(path);
    cCsvReader reader(path);
    if (!reader.IsOpened()) FileOpenError(path);
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeader(reader, path);
    // The list holds owning raw pointers: they are deleted before the clear, and any pointer to an
    // old commander kept elsewhere is invalid from here on.
    for (sCommander* commander : units.commanders) delete commander;
    units.commanders.clear();
    std::map<int, long long> ids;
    std::vector<double> numbers;
    while (NextRow(reader, path, kCommanderColumns, kCommanderColumns)) {
        const long long line = static_cast<long long>(reader.RecordCount());
        auto commander = std::make_unique<sCommander>();
        ReadColumns(kCommanderTable, reader.Fields(), *commander, path, line, numbers);
        // The table lets the country column hold any int, so this lookup is what ties the number
        // to a real country.
        RequireCountry(countries, commander->country, path, line, L"Country ID");
        RequireNewId(ids, commander->id, path, line);
        commander->sourceLine = line;
        Log(L"Added commander %s (ID=%i CountryID=%i)", commander->name, commander->id, commander->country);
        // Until this point the unique_ptr owns the record; release passes it to the list, whose
        // entries the next load deletes.
        units.commanders.push_back(commander.release());
    }
}

void CheckCommanderRanges(const sUnitLists& units, std::vector<sOutOfRange>& found) {
    // Walks the reader's own table, so a type of 3, for example, is reported here just as a load
    // would refuse it.
    for (const sCommander* c : units.commanders)
        if (c)
            CheckColumnRanges<kCommanderTable>(*c, [c] { return Format(L"commander %i", c->id); }, L"commanders.csv",
                              found);
}

bool WriteCommanders(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"commanders.csv"))) return false;
    out.Write(L"#Commanders\n");
    out.Write(HeaderLine(kCommanderTable, false));
    // Rows go out in list order and the loader appends in file order, so saving and loading keeps
    // the commanders' order.
    for (const sCommander* c : units.commanders) out.Write(FormatRow(kCommanderTable, *c, true));
    return out.Close();
}
