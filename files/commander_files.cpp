// commanders.csv: the commanders' reader and writer.
#include "files/commander_files.h"

#include <memory>
#include <string>

#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "units/commander.h"
#include "units/unit_world.h"

#include "kit/poison.h"

void LoadCommanders(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units) {
    const std::wstring path = PatternFile(folderPattern, L"commanders.csv");
    Log(L"Loading commanders from file...");
    Log(path);
    cCsvReader reader(path);
    if (!reader.IsOpened()) FatalExit(L"Blad otwarcia pliku! (nie istnieje?)", 1);
    Log(L"Otwarcie OK");
    for (sCommander* commander : units.commanders) delete commander;
    units.commanders.clear();
    while (!reader.AtEnd()) {
        if (reader.ReadRecord(false) < kCommanderColumns) continue;
        const auto& f = reader.Fields();
        const long long line = static_cast<long long>(reader.RecordCount());
        auto commander = std::make_unique<sCommander>();
        commander->id = FieldInt(f[0]);
        commander->SetName(f[1]);
        commander->country = FieldInt(f[2]);
        RequireCountry(countries, commander->country, path, line, L"Country ID");
        commander->type = FieldInt(f[3]);
        commander->skill = FieldInt(f[4]);
        commander->experience = FieldInt(f[5]);
        commander->state = FieldInt(f[6]);
        Log(L"Added commander %s (ID=%i CountryID=%i)", commander->name, commander->id, commander->country);
        units.commanders.push_back(commander.release());
    }
}

bool WriteCommanders(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"commanders.csv"))) return false;
    out.Write(L"#Commanders\n");
    out.Write(L"#ID;Name;Country ID;Type [0=land 1=air 2=naval];Skill;Experience;State [0=not assigned 1=on his way to "
              L"HQ 2=assigned]");
    for (const sCommander* c : units.commanders)
        out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;", c->id, TableName(c->name), c->country, c->type, c->skill, c->experience,
                c->state);
    return out.Close();
}
