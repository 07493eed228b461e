// land_units.csv, air_units.csv, naval_units.csv, fleets.csv and unit_names.csv.
#include "files/unit_files.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Opens a reader's file with the log lines every unit table shares; a missing file ends the load.
void OpenTable(cCsvReader& reader, const std::wstring& path, std::wstring_view announce) {
    Log(announce);
    Log(path);
    if (!reader.Load(path)) FatalExit(L"Blad otwarcia pliku! (nie istnieje?)", 1);
    Log(L"Otwarcie OK");
}

long long LineOf(const cCsvReader& reader) { return static_cast<long long>(reader.RecordCount()); }

void RequireType(int type, int category, const std::wstring& path, long long line) {
    if (CategoryOfType(type) != category) LoadError(path, line, L"Type", Format(L"%i is not a type of this file", type));
}

// Links the unit and the commander the ID names; a negative ID gives none.
void LinkCommander(sUnitLists& units, cUnit& unit, int commanderId) {
    unit.commander = nullptr;
    if (commanderId < 0) return;
    sCommander* commander = units.FindCommander(commanderId);
    if (!commander) {
        Log(L"Commander with ID=%i not found", commanderId);
        return;
    }
    unit.commander = commander;
    commander->unit = &unit;
}

int CommanderIdOf(const cUnit& unit) { return unit.commander ? unit.commander->id : -1; }

template <class List>
bool HasId(const List& list, int id, int category) {
    return std::any_of(list.begin(), list.end(),
                       [&](const cUnit* u) { return u->id == id && u->GetCategory() == category; });
}

bool LandIdExists(const sUnitLists& units, int id) {
    return HasId(units.landUnits, id, kCategoryLand) || HasId(units.landUnitsOnTransports, id, kCategoryLand) ||
           HasId(units.landUnitsOnAmphibious, id, kCategoryLand) || HasId(units.landAirPool, id, kCategoryLand);
}

bool AirIdExists(const sUnitLists& units, int id) {
    return HasId(units.airUnits, id, kCategoryAir) || HasId(units.landAirPool, id, kCategoryAir);
}

template <class T>
void DeleteList(std::vector<T*>& list) {
    for (T* unit : list) delete unit;
    list.clear();
}

// A harbour keeps only the columns it can use; the rest is decided by its own rules.
std::unique_ptr<cJednostkaLadowa> MakeHarbour(const std::vector<std::wstring>& f, const cCountryList& countries) {
    auto harbour = std::make_unique<cMulberry>();
    harbour->id = FieldInt(f[0]);
    harbour->SetName(f[1]);
    harbour->owner = FieldInt(f[2]);
    harbour->column = FieldInt(f[3]);
    harbour->row = FieldInt(f[4]);
    // A harbour never moves: the hex it stood on at the last end of the impulse is its own.
    harbour->lastColumn = harbour->column;
    harbour->lastRow = harbour->row;
    harbour->level = FieldInt(f[6]);
    harbour->wasAttacked = FieldFlag(f[10]);
    harbour->transporterId = FieldInt(f[14]);
    harbour->shoreBombardmentEffect = FieldFloat(f[17]);
    harbour->freezeTime = FieldInt(f[18]);
    harbour->computerOrder = FieldInt(f[19]);
    harbour->computerTargetColumn = FieldInt(f[20]);
    harbour->computerTargetRow = FieldInt(f[21]);
    harbour->computerUltimateTargetColumn = FieldInt(f[22]);
    harbour->eventsEffect = FieldInt(f[25]);
    harbour->turnsSinceParadrop = FieldInt(f[26]);
    // The saved count comes back, so that a save loaded and saved again is the same file.
    harbour->turnsWithoutSupply = FieldInt(f[28]);
    const int months = FieldInt(f[27]);
    harbour->remainingMonths =
        months != -1 ? months : TruncToInt(countries.ById(harbour->owner)->constants.Float(kSlotHarbourLifetime));
    harbour->commander = nullptr;
    harbour->inReserve = false;
    harbour->availableIn = 0;
    harbour->spottedLevel = 6;
    harbour->SetStrengthPercent(-1);
    harbour->SetSupplySourceCol(-1);
    harbour->SetSupplySourceRow(-1);
    harbour->SetSupply(-1);
    harbour->SetStartingActionPoints(-1);
    harbour->RefillActionPoints();
    return harbour;
}

}  // namespace

void LoadLandUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units) {
    const std::wstring path = PatternFile(folderPattern, L"land_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading land units from file...");
    DeleteList(units.landUnits);
    DeleteList(units.landUnitsOnTransports);
    DeleteList(units.landUnitsOnAmphibious);
    std::erase_if(units.landAirPool, [](cJednostka* u) {
        if (u->GetCategory() != kCategoryLand) return false;
        delete u;
        return true;
    });
    while (!reader.AtEnd()) {
        if (reader.ReadRecord(false) < kLandUnitColumns) continue;
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        const int id = FieldInt(f[0]);
        const int owner = FieldInt(f[2]);
        const int type = FieldInt(f[5]);
        RequireCountry(countries, owner, path, line, L"Country ID");
        RequireType(type, kCategoryLand, path, line);
        RequireHex(map, FieldInt(f[3]), FieldInt(f[4]), true, path, line, L"Hex X, Hex Y");
        if (LandIdExists(units, id)) Log(L"Blad: Numer ID=%i sie powtarza.", id);

        if (type == kArtificialHarbour) {
            units.landUnits.push_back(MakeHarbour(f, countries).release());
            continue;
        }
        auto unit = std::make_unique<cJednostkaLadowa>();
        unit->id = id;
        unit->SetName(f[1]);
        unit->owner = owner;
        unit->column = FieldInt(f[3]);
        unit->row = FieldInt(f[4]);
        unit->SetType(type);
        unit->level = FieldInt(f[6]);
        unit->SetStrengthPercent(FieldInt(f[7]));
        unit->SetActionPoints(FieldInt(f[8]));
        unit->attacked = FieldFlag(f[9]);
        unit->wasAttacked = FieldFlag(f[10]);
        unit->SetSupplySourceCol(FieldInt(f[11]));
        unit->SetSupplySourceRow(FieldInt(f[12]));
        unit->SetStartingActionPoints(FieldInt(f[13]));
        unit->transporterId = FieldInt(f[14]);
        unit->transporter = nullptr;
        unit->spottedLevel = 0;
        LinkCommander(units, *unit, FieldInt(f[15]));
        unit->inReserve = FieldFlag(f[16]);
        unit->shoreBombardmentEffect = FieldFloat(f[17]);
        unit->freezeTime = FieldInt(f[18]);
        unit->computerOrder = FieldInt(f[19]);
        unit->computerTargetColumn = FieldInt(f[20]);
        unit->computerTargetRow = FieldInt(f[21]);
        unit->computerUltimateTargetColumn = FieldInt(f[22]);
        unit->computerUltimateTargetRow = FieldInt(f[23]);
        unit->SetSupply(FieldInt(f[24]));
        unit->eventsEffect = FieldInt(f[25]);
        unit->turnsSinceParadrop = FieldInt(f[26]);
        unit->turnsWithoutSupply = FieldInt(f[28]);
        unit->trenchBonus = FieldInt(f[29]);
        unit->lastColumn = FieldInt(f[30]);
        unit->lastRow = FieldInt(f[31]);
        unit->availableIn = FieldInt(f[32]);
        units.landUnits.push_back(unit.release());
    }
}

void LoadAirUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units,
                  const WarningBox& warningBox) {
    const std::wstring path = PatternFile(folderPattern, L"air_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading air units from file...");
    DeleteList(units.airUnits);
    std::erase_if(units.landAirPool, [](cJednostka* u) {
        if (u->GetCategory() != kCategoryAir) return false;
        delete u;
        return true;
    });
    std::vector<std::wstring> refused;
    while (!reader.AtEnd()) {
        if (reader.ReadRecord(false) < kAirUnitColumns) continue;
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        const int id = FieldInt(f[0]);
        const int owner = FieldInt(f[2]);
        const int column = FieldInt(f[3]);
        const int row = FieldInt(f[4]);
        const int type = FieldInt(f[5]);
        RequireCountry(countries, owner, path, line, L"Country ID");
        RequireType(type, kCategoryAir, path, line);
        RequireHex(map, column, row, true, path, line, L"Hex X, Hex Y");
        if (AirIdExists(units, id)) Log(L"Blad: Numer ID=%i jednostki lotniczej sie powtarza.", id);

        auto unit = std::make_unique<cJednostkaLotnicza>();
        unit->id = id;
        unit->SetName(f[1]);
        unit->owner = owner;
        unit->column = column;
        unit->row = row;
        unit->SetType(type);
        unit->level = FieldInt(f[6]);
        unit->SetStrength(FieldInt(f[7]));
        unit->attacked = FieldFlag(f[9]);
        unit->wasAttacked = FieldFlag(f[10]);
        unit->SetSupplySourceCol(FieldInt(f[11]));
        unit->SetSupplySourceRow(FieldInt(f[12]));
        unit->SetActionPoints(FieldInt(f[13]));
        unit->SetStartingActionPoints(FieldInt(f[14]));
        unit->inReserve = FieldFlag(f[15]);
        unit->SetSupply(FieldInt(f[16]));
        unit->airReconDone = FieldInt(f[17]) == 1;
        unit->availableIn = FieldInt(f[18]);
        unit->effectiveness = 100;

        const bool offMap = column == -1 && row == -1;
        if (unit->inReserve != offMap) {
            Log(L"Invalid entry in air_units.csv: jednostka moze byc w rezerwie tylko, jesli ma wspolrzedne (-1, -1)");
            refused.push_back(Format(L"%s;%d;%d;%d", unit->GetName(), column, row, owner));
            continue;
        }
        // Only a loaded unit is linked: a refused row must not take a commander from another unit.
        LinkCommander(units, *unit, FieldInt(f[8]));
        Log(L"Air unit %s (ID=%i CountryID=%i) added", unit->GetName(), unit->id, unit->owner);
        units.airUnits.push_back(unit.release());
    }
    if (refused.empty()) return;
    Log(L"Invalid entries from air_units.csv:");
    for (const std::wstring& text : refused) Log(text);
    if (warningBox)
        warningBox(L"air_units.csv", L"There where invalid entries in air_units.csv, see ConsoleOut for details. This "
                                     L"does not break the game, click OK to continue");
}

void LoadNavalUnits(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units) {
    const std::wstring path = PatternFile(folderPattern, L"naval_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading naval units from file...");
    DeleteList(units.navalUnits);
    DeleteList(units.navalPool);
    while (!reader.AtEnd()) {
        const int count = reader.ReadRecord(false);
        if (count < kNavalUnitColumnsNeeded) continue;
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        const int owner = FieldInt(f[2]);
        const int type = FieldInt(f[3]);
        RequireCountry(countries, owner, path, line, L"Country ID");
        RequireType(type, kCategoryNaval, path, line);
        auto ship = std::make_unique<cJednostkaMorska>();
        ship->id = FieldInt(f[0]);
        ship->SetName(f[1]);
        ship->owner = owner;
        ship->SetType(type);
        ship->fleetIdReference = FieldInt(f[4]);
        ship->hitPoints = FieldInt(f[5]);
        ship->maxHitPoints = FieldInt(f[6]);
        LinkCommander(units, *ship, FieldInt(f[7]));
        ship->inReserve = FieldFlag(f[8]);
        ship->shoreBombardmentDone = FieldFlag(f[9]);
        ship->airstrikeDone = FieldFlag(f[10]);
        ship->availableIn = FieldInt(f[11]);
        ship->reconDone = FieldFlag(f[12]);
        ship->canBeRepaired = FieldFlag(f[13]);
        ship->lastTurnInPort = count > kNavalUnitColumnsNeeded ? FieldInt(f[14]) : 0;
        Log(L"Naval unit %s (ID=%i CountryID=%i) added", ship->GetName(), ship->id, ship->owner);
        units.navalUnits.push_back(ship.release());
    }
}

void LoadFleets(std::wstring_view folderPattern, const cCountryList& countries, std::vector<cFleet*>& fleets) {
    const std::wstring path = PatternFile(folderPattern, L"fleets.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading fleets from file...");
    for (cFleet* fleet : fleets) delete fleet;
    fleets.clear();
    while (!reader.AtEnd()) {
        if (reader.ReadRecord(false) < kFleetColumns) continue;
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        auto fleet = std::make_unique<cFleet>();
        fleet->id = FieldInt(f[0]);
        fleet->SetName(f[1]);
        fleet->owner = FieldInt(f[2]);
        RequireCountry(countries, fleet->owner, path, line, L"Country ID");
        if (std::any_of(fleets.begin(), fleets.end(), [&](const cFleet* other) { return other->id == fleet->id; }))
            LoadError(path, line, L"ID", Format(L"fleet ID %i is given twice", fleet->id));
        fleet->node = FieldInt(f[3]);
        fleet->formation = FieldInt(f[4]);
        fleet->moved = FieldFlag(f[5]);
        fleet->aiOrder = FieldInt(f[6]);
        fleet->aiDestinationNode = FieldInt(f[7]);
        fleet->aiInvasionColumn = FieldInt(f[8]);
        fleet->aiInvasionRow = FieldInt(f[9]);
        fleet->active = FieldFlag(f[10]);
        Log(L"Added fleet %s (ID=%i CountryID=%i Location=%i)", fleet->GetName(), fleet->id, fleet->owner, fleet->node);
        fleets.push_back(fleet.release());
    }
}

void LoadUnitNames(std::wstring_view folderPattern, cCountryList& countries, std::string& fileBytes) {
    const std::wstring path = PatternFile(folderPattern, L"unit_names.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading unit names from file...");
    fileBytes.clear();
    if (!ReadGameFile(path, fileBytes)) FatalExit(L"Blad otwarcia pliku! (nie istnieje?)", 1);

    std::vector<int> columnCountry;  // by field index; filled from the header
    bool haveHeader = false;
    while (!reader.AtEnd()) {
        if (reader.ReadRecord(true) == 0) continue;
        const auto& f = reader.Fields();
        if (!haveHeader) {
            if (!f[0].empty()) continue;
            haveHeader = true;
            columnCountry.resize(f.size());
            for (size_t i = 2; i < f.size(); ++i)
                columnCountry[i] = f[i].empty() ? static_cast<int>(i + 1) - 2 : FieldInt(f[i]);
            continue;
        }
        if (f[0].empty()) continue;
        const int slot = FieldInt(f[0]);
        if (slot < 1 || slot > cCountry::kUnitTypeNameSlots) continue;
        const std::wstring defaultName = f.size() > 1 ? f[1] : std::wstring();
        for (size_t i = 2; i < f.size(); ++i) {
            const int country = i < columnCountry.size() ? columnCountry[i] : static_cast<int>(i + 1) - 2;
            cCountry* target = countries.ById(country);
            if (!target) continue;
            target->SetUnitTypeName(slot - 1, f[i].empty() ? defaultName : f[i]);
        }
    }
}

namespace {

void WriteLandRow(cTableWriter& out, const cJednostkaLadowa& u) {
    const auto* harbour = u.GetType() == kArtificialHarbour ? dynamic_cast<const cMulberry*>(&u) : nullptr;
    const int carrier = u.transporter ? u.transporter->id : u.transporterId;
    out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;", u.id, TableName(u.GetName()), u.owner, u.column,
            u.row, u.GetType(), u.level, u.GetStrengthPercent(), u.GetActionPoints(), u.attacked ? 1 : 0,
            u.wasAttacked ? 1 : 0, u.GetSupplySourceCol(), u.GetSupplySourceRow(), u.GetStartingActionPoints(), carrier,
            CommanderIdOf(u), u.inReserve ? 1 : 0);
    out.Row(L"%f;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;", static_cast<double>(u.shoreBombardmentEffect),
            u.freezeTime, u.computerOrder, u.computerTargetColumn, u.computerTargetRow, u.computerUltimateTargetColumn,
            u.computerUltimateTargetRow, u.GetSupply(), u.eventsEffect, u.turnsSinceParadrop,
            harbour ? harbour->remainingMonths : -1, u.turnsWithoutSupply, u.trenchBonus, u.lastColumn, u.lastRow,
            u.availableIn);
}

void WriteAirRow(cTableWriter& out, const cJednostkaLotnicza& u) {
    out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;", u.id, TableName(u.GetName()), u.owner,
            u.column, u.row, u.GetType(), u.level, u.GetStrength(), CommanderIdOf(u), u.attacked ? 1 : 0,
            u.wasAttacked ? 1 : 0, u.GetSupplySourceCol(), u.GetSupplySourceRow(), u.GetActionPoints(),
            u.GetStartingActionPoints(), u.inReserve ? 1 : 0, u.GetSupply(), u.airReconDone ? 1 : 0, u.availableIn);
}

void WriteShipRow(cTableWriter& out, const cJednostkaMorska& s, bool inPool) {
    const int fleetId = inPool ? -1 : (s.fleet ? s.fleet->id : s.fleetIdReference);
    out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i", s.id, TableName(s.GetName()), s.owner, s.GetType(),
            fleetId, s.hitPoints, s.maxHitPoints, inPool ? -1 : CommanderIdOf(s), s.inReserve ? 1 : 0,
            s.shoreBombardmentDone ? 1 : 0, s.airstrikeDone ? 1 : 0, s.availableIn, s.reconDone ? 1 : 0,
            s.canBeRepaired ? 1 : 0, s.lastTurnInPort);
}

}  // namespace

bool WriteLandUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"land_units.csv"))) return false;
    out.Write(L"#Land units\n");
    out.Write(L"#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Current strength (1-100);Action Points;Attacked "
              L"[0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;Starting AP;"
              L"TransporterID (-1=not on transporter);CommanderID (-1=no commander assigned);InReserve [0=false "
              L"1=true];ShoreBombEffect;Freeze time;AI - order;AI - targetX;AI - targetY;AI- ultimate target X;AI - "
              L"ultimate targetY;Supply;EventsEffect;Number of turns from last paradrop;mulberry remaining time "
              L"(months);Turns without supply;Trench bonus multiplier;Last X;Last Y;Available in turns;");
    for (const auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const cJednostkaLadowa* unit : *list) WriteLandRow(out, *unit);
    for (const cJednostka* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryLand) WriteLandRow(out, static_cast<const cJednostkaLadowa&>(*unit));
    return out.Close();
}

bool WriteAirUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"air_units.csv"))) return false;
    out.Write(L"#Air units");
    out.Write(L"\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Strength;Commander ID (-1 = no commander "
              L"assigned);Attacked [0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;"
              L"Action Points;Starting AP;In reserve [0=false 1=true];Supply;Air recon done? [0=false 1=true];"
              L"Available in turns");
    out.Write(L"\n#On map");
    for (const cJednostkaLotnicza* unit : units.airUnits) WriteAirRow(out, *unit);
    out.Write(L"\n#In reserve");
    for (const cJednostka* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryAir) WriteAirRow(out, static_cast<const cJednostkaLotnicza&>(*unit));
    return out.Close();
}

bool WriteNavalUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"naval_units.csv"))) return false;
    out.Write(L"#Naval units\n");
    out.Write(L"#ID;Name;Country ID;Type;Fleet ID;HP;Max HP;Commander ID (-1 = no commander assigned);In reserve "
              L"[0=false 1=true];Shore bombardment done? [0=false 1=true];Airstrike done? [0=false 1=true];Available "
              L"in turns;Recon done? [0=false 1=true] ;Can be repaired? [0=false 1=true];Last turn in port\n");
    out.Write(L"#On map");
    for (const cJednostkaMorska* ship : units.navalUnits) WriteShipRow(out, *ship, false);
    out.Write(L"\n#In reserve");
    for (const cJednostkaMorska* ship : units.navalPool) WriteShipRow(out, *ship, true);
    return out.Close();
}

bool WriteFleets(std::wstring_view folder, const std::vector<cFleet*>& fleets) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"fleets.csv"))) return false;
    out.Write(L"#Fleets\n");
    out.Write(L"#ID;Name;Country ID;Sea node ID;Formation [0=regular 1=raiders];Has Moved? [0=false 1=true];Order "
              L"(AI);Destination sea node ID (AI);Invasion hex X(AI);Invasion hex Y (AI);Is active? [0=false 1=true]");
    for (const cFleet* f : fleets)
        out.Row(L"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;", f->id, TableName(f->GetName()), f->owner, f->node, f->formation,
                f->moved ? 1 : 0, f->aiOrder, f->aiDestinationNode, f->aiInvasionColumn, f->aiInvasionRow,
                f->active ? 1 : 0);
    return out.Close();
}

bool WriteUnitNames(std::wstring_view folder, const std::string& fileBytes) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"unit_names.csv"))) return false;
    out.WriteRaw(fileBytes);
    return out.Close();
}
