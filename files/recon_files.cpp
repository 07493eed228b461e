// airrecon_units.csv and airship_attacks.csv.
#include "files/recon_files.h"

#include <string>
#include <vector>

#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/line_file.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

// The file is read as sections: a Country line chooses the country, and the hex lines after it add
// to that country until the next Country line. Units are found by position, so they must already
// stand on the map when this runs. Nothing is cleared first, so a second load adds to the lists
// again.
void LoadAirReconUnits(std::wstring_view folderPattern, const cMap& map, cCountryList& countries, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"airrecon_units.csv");
    Log(L"Otwieram plik...");
    Log(path);
    cLineFile file;
    if (!file.Load(path)) {
        Log(L"Nie uda?o si? otworzy? pliku - mo?e nie istnie? (zadnych odkrytych jednostek)");
        return;
    }
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeaderLine(file, path);
    cCountry* current = nullptr;
    while (file.Next()) {
        const long long lineNumber = file.LineNumber();
        const std::wstring line = TrimBlanks(file.Line());
        if (line.empty() || line[0] == L'#') continue;
        std::vector<std::wstring> fields = cLineFile::SplitAtSemicolons(line, true);
        // The writer ends its rows with a semicolon, so "12;7;" can split into "12", "7" and an
        // empty third field, which is dropped here. A third field with text in it stays and makes
        // the line fatal below.
        if (fields.size() == 3 && TrimBlanks(fields[2]).empty()) fields.pop_back();
        if (fields.size() != 2) LoadError(path, lineNumber, L"hex X;hex Y", L"the line does not hold two fields");
        if (fields[0] == L"Country") {
            const int id = RequireInt(fields[1], path, lineNumber, L"Country");
            // An unknown ID leaves this null, which also ends the previous country's section, so
            // the hexes that follow are not credited to the wrong country.
            current = countries.ById(id);
            if (!current) Log(L"WARNING: %s line %i: country ID %i names no country; its units are skipped", path,
                              static_cast<int>(lineNumber), id);
            continue;
        }
        const int column = RequireInt(fields[0], path, lineNumber, L"hex X");
        const int row = RequireInt(fields[1], path, lineNumber, L"hex Y");
        // The pair -1;-1 is passed over without a warning, while -1;5 is reported. Under an
        // unknown country nothing is reported here, as its Country line has already been.
        if (current && !map.IsInside(column, row) && !(column == -1 && row == -1))
            Log(L"WARNING: %s line %i: hex (%i, %i) is not on the map; skipped", path, static_cast<int>(lineNumber), column,
                row);
        // Hex lines before the first Country line end here too, without a warning, but their two
        // fields must still be whole numbers.
        if (!current || !map.IsInside(column, row)) continue;
        // An empty hex adds nothing. A hex listed twice under one country adds its unit twice.
        if (cUnit* unit = map.GetHex(column, row).unit) current->discoveredUnits.push_back(unit);
    }
}

// Each line names its own defender, so unlike the air recon file no line depends on an earlier
// one.
void LoadAirshipAttacks(std::wstring_view folderPattern, cCountryList& countries, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"airship_attacks.csv");
    Log(L"Otwieram plik...");
    cLineFile file;
    // The encoding must match the one WriteAirshipAttacks uses.
    if (!file.Load(path, cLineFile::eText::kUtf16le)) {
        Log(L"Nie uda?o si? otworzy? pliku - mo?e nie istnie? (zadnych raportow do wyswietlenia)");
        return;
    }
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeaderLine(file, path);
    while (file.Next()) {
        const long long lineNumber = file.LineNumber();
        const std::wstring line = TrimBlanks(file.Line());
        if (line.empty() || line[0] == L'#') continue;
        const std::vector<std::wstring> fields = cLineFile::SplitAtSemicolons(line, true);
        // Fields after the second are ignored, such as the empty one behind the closing semicolon.
        if (fields.size() < 2) LoadError(path, lineNumber, L"report", L"the line holds no report");
        const int id = RequireInt(fields[0], path, lineNumber, L"Defender country ID");
        cCountry* defender = countries.ById(id);
        if (!defender) {
            Log(L"WARNING: %s line %i: country ID %i names no country; the report is skipped", path,
                static_cast<int>(lineNumber), id);
            continue;
        }
        defender->airAttackReports.push_back(fields[1]);
    }
}

bool WriteAirReconUnits(std::wstring_view folder, const cCountryList& countries) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"airrecon_units.csv"))) return false;
    out.Write(L"#Hexes with units spoted with air recon");
    for (const auto& country : countries) {
        // A country without discovered units gets no Country line. With none at all, the file
        // holds just its header.
        if (country->discoveredUnits.empty()) continue;
        // Each row brings its line break in front, because the header is written without one; the
        // last row therefore ends without a break.
        out.Row(L"\nCountry;%i;", country->id);
        for (const cUnit* unit : country->discoveredUnits) out.Row(L"\n%i;%i;", unit->column, unit->row);
    }
    return out.Close();
}

bool WriteAirshipAttacks(std::wstring_view folder, const cCountryList& countries) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"airship_attacks.csv"))) return false;
    std::wstring text = L"#Defender country ID;report";
    for (const auto& country : countries)
        for (std::wstring report : country->airAttackReports) {
            // The loop works on a copy, so the country's own report keeps its line breaks. A CR LF
            // pair becomes two blanks.
            for (wchar_t& c : report)
                if (c == L'\n' || c == L'\r') c = L' ';
            text += Format(L"\n%i;%s;", country->id, report);
        }
    out.WriteRaw(EncodeUtf16le(text));
    return out.Close();
}
