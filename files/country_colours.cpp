// The countries' map colours read again when the units skin changes.
#include "files/country_colours.h"

#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "kit/console.h"
#include "kit/csv_reader.h"

#include "kit/poison.h"

namespace {

// Walks the rows of the file; `row` answers false to end the file early.
template <class Row>
void EachRow(const std::wstring& path, Row row) {
    // Read again while the game runs: a file edited since the load is taken as far as it can be.
    cCsvReader reader;
    if (!reader.Load(path, eNulByte::kRefusesTheFile)) return;
    for (;;) {
        const uint64_t before = reader.RecordCount();
        const int fieldCount = reader.ReadRecord(false);
        if (reader.RecordCount() == before) return;  // the end of the data
        if (fieldCount == 0) continue;               // a comment or an empty line
        if (!row(reader.Fields(), fieldCount)) return;
    }
}

void SetColours(cCountry& country, const std::wstring& first, const std::wstring& second) {
    country.colors[0] = ParseCountryColor(first);
    country.colors[1] = ParseCountryColor(second);
}

}  // namespace

void ReloadCountryColours(std::wstring_view folderPattern, std::wstring_view unitsSkinFolder, cCountryList& countries) {
    EachRow(PatternFile(folderPattern, L"countries.csv"), [&](const std::vector<std::wstring>& fields, int count) {
        if (count < 5) return false;
        const int id = FieldInt(fields[0]);
        if (id > countries.Count()) return false;
        if (cCountry* country = countries.ById(id)) SetColours(*country, fields[3], fields[4]);
        return true;
    });
    const std::wstring skinTable = std::wstring(unitsSkinFolder) + L"\\countries.csv";
    EachRow(skinTable, [&](const std::vector<std::wstring>& fields, int count) {
        if (count == 2) return true;  // the version line
        if (count < 4) return false;
        const int id = FieldInt(fields[0]);
        if (id > countries.Count()) return false;
        if (cCountry* country = countries.ById(id)) SetColours(*country, fields[2], fields[3]);
        return true;
    });
    Log(L"Country colours read again for the units skin %s", std::wstring(unitsSkinFolder));
}
