// land_units.csv, air_units.csv, naval_units.csv, fleets.csv and unit_names.csv.
#include "files/unit_files.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_list.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_world.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

// Opens a reader's file with the log lines every unit table shares; a missing file ends the load.
void OpenTable(cCsvReader& reader, const std::wstring& path, std::wstring_view announce, bool savedGame) {
    Log(announce);
    Log(path);
    if (!reader.Load(path)) FileOpenError(path);
    Log(L"Otwarcie OK");
    // Asked of a save only. LoadUnitNames passes false even for a save, because it recognises and
    // checks its own header while it reads.
    if (savedGame) RequireHeader(reader, path);
}

// The reader's record count just after a row is read. It serves as the row's line in load errors,
// in sourceLine and in the maps of IDs already seen, so it has to be taken before the next read.
long long LineOf(const cCsvReader& reader) { return static_cast<long long>(reader.RecordCount()); }

// Each loader calls this before it builds the object, so SetType is only given a type of the
// file's own category; a ship's type in land_units.csv ends the load here.
void RequireType(int type, int category, const std::wstring& path, long long line) {
    if (CategoryOfType(type) != category) LoadError(path, line, L"Type", Format(L"%i is not a type of this file", type));
}

// Links the unit and the commander the ID names; a negative ID gives none, and so does an unknown one (the
// unit goes on without him, said with the row's place). Whether he may lead it (one unit, of his own country
// and arm) is the whole-game check's at the load's end: a second unit naming him leaves him with the first.
void LinkCommander(sUnitLists& units, cUnit& unit, int commanderId, const std::wstring& path, long long line,
                   std::wstring_view field) {
    // Cleared first, so that both early returns below leave the unit without a commander.
    unit.commander = nullptr;
    // The commander columns accept numbers down to INT_MIN, so -7 means no commander just as -1
    // does.
    if (commanderId < 0) return;
    sCommander* commander = units.FindCommander(commanderId);
    if (!commander) {
        Log(L"Commander with ID=%i not found", commanderId);
        Log(L"WARNING: %s line %i, field %s: commander %i is not in commanders.csv; unit %s (ID=%i) has no commander",
            path, static_cast<int>(line), field, commanderId, unit.GetName(), unit.id);
        return;
    }
    unit.commander = commander;
    // The unit always gets its link, the commander only his first. If units 3 and 8 both name
    // commander 12, both point at him while he points at 3, and that difference is what a later
    // check can see. LoadAirUnits also reads this back link to tell whether a commander has a
    // unit.
    if (!commander->unit) commander->unit = &unit;
}

// The number the commander columns write: -1 stands for none, which LinkCommander reads back as
// none. A commander that was not found at load is therefore saved as -1, not under his old ID.
int CommanderIdOf(const cUnit& unit) { return unit.commander ? unit.commander->id : -1; }

// The unit lists own their objects through plain pointers, so the objects are deleted before the
// list is emptied. The list itself stays usable and the loader fills it again.
template <class T>
void DeleteList(std::vector<T*>& list) {
    for (T* unit : list) delete unit;
    list.clear();
}

// The columns the artificial harbour keeps; the rest is decided by its own rules.
constexpr int kHarbourKeeps = 1;

using Land = cJednostkaLadowa;
using Air = cJednostkaLotnicza;

// Gives the name columns an owned string to return. The name is passed on as it is; FormatCell
// makes it fit for a field when the row is written.
std::wstring NameOf(const cUnit& u) { return std::wstring(u.GetName()); }

// Null unless the unit has the harbour type and really is a cMulberry, so the months column can
// write -1 for every other land unit instead of reading a member that is not there.
const cMulberry* HarbourOf(const Land& u) {
    return u.GetType() == kArtificialHarbour ? dynamic_cast<const cMulberry*>(&u) : nullptr;
}

// land_units.csv: the names are the header's.
constexpr sColumn<Land> kLandTable[] = {
    IntColumn<Land, &Land::id>(L"ID", 0, kMaxObjectId, kHarbourKeeps),
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const Land& u) { return NameOf(u); },
     [](Land& u, const std::wstring& t) { u.SetName(t); }, kHarbourKeeps},
    IntColumn<Land, &Land::owner>(L"Country ID", INT_MIN, INT_MAX, kHarbourKeeps),
    IntColumn<Land, &Land::column>(L"Hex X", -1, kMaxHexIndex, kHarbourKeeps),
    IntColumn<Land, &Land::row>(L"Hex Y", -1, kMaxHexIndex, kHarbourKeeps),
    {L"Type", eCell::kInt, INT_MIN, INT_MAX, [](const Land& u) { return double(u.GetType()); }, nullptr, nullptr,
     nullptr, kHarbourKeeps},
    IntColumn<Land, &Land::level>(L"Level (1-5)", 1, 5, kHarbourKeeps),
    {L"Current strength (1-100)", eCell::kInt, 0, 100, [](const Land& u) { return double(u.GetStrengthPercent()); },
     [](Land& u, double v) { u.SetStrengthPercent(int(v)); }},
    {L"Action Points", eCell::kInt, -kMaxActionPoints, kMaxActionPoints,
     [](const Land& u) { return double(u.GetActionPoints()); }, [](Land& u, double v) { u.SetActionPoints(int(v)); }},
    FlagColumn<Land, &Land::attacked>(L"Attacked [0=false 1=true]"),
    FlagColumn<Land, &Land::wasAttacked>(L"Was attacked [0=false 1=true]", kHarbourKeeps),
    {L"Supply source X", eCell::kInt, -1, kMaxHexIndex, [](const Land& u) { return double(u.GetSupplySourceCol()); },
     [](Land& u, double v) { u.SetSupplySourceCol(int(v)); }},
    {L"Supply source Y", eCell::kInt, -1, kMaxHexIndex, [](const Land& u) { return double(u.GetSupplySourceRow()); },
     [](Land& u, double v) { u.SetSupplySourceRow(int(v)); }},
    {L"Starting AP", eCell::kInt, -kMaxActionPoints, kMaxActionPoints,
     [](const Land& u) { return double(u.GetStartingActionPoints()); },
     [](Land& u, double v) { u.SetStartingActionPoints(int(v)); }},
    {L"TransporterID (-1=not on transporter)", eCell::kInt, -1, kMaxObjectId,
     [](const Land& u) { return double(u.transporter ? u.transporter->id : -1); },
     [](Land& u, double v) { u.transporterId = int(v); }, nullptr, nullptr, kHarbourKeeps},
    // Linked by the reader: a negative ID gives none.
    {L"CommanderID (-1=no commander assigned)", eCell::kInt, INT_MIN, kMaxObjectId,
     [](const Land& u) { return double(CommanderIdOf(u)); }},
    FlagColumn<Land, &Land::inReserve>(L"InReserve [0=false 1=true]"),
    FloatColumn<Land, &Land::shoreBombardmentEffect>(L"ShoreBombEffect", -kMaxReal, kMaxReal, kHarbourKeeps),
    IntColumn<Land, &Land::freezeTime>(L"Freeze time", -kMaxCount, kMaxCount, kHarbourKeeps),
    IntColumn<Land, &Land::computerOrder>(L"AI - order", -kMaxCount, kMaxCount, kHarbourKeeps),
    IntColumn<Land, &Land::computerTargetColumn>(L"AI - targetX", -1, kMaxHexIndex, kHarbourKeeps),
    IntColumn<Land, &Land::computerTargetRow>(L"AI - targetY", -1, kMaxHexIndex, kHarbourKeeps),
    IntColumn<Land, &Land::computerUltimateTargetColumn>(L"AI- ultimate target X", -1, kMaxHexIndex, kHarbourKeeps),
    IntColumn<Land, &Land::computerUltimateTargetRow>(L"AI - ultimate targetY", -1, kMaxHexIndex),
    {L"Supply", eCell::kInt, 0, kMaxSupply, [](const Land& u) { return double(u.GetSupply()); },
     [](Land& u, double v) { u.SetSupply(int(v)); }},
    IntColumn<Land, &Land::eventsEffect>(L"EventsEffect", -kMaxPercent, kMaxPercent, kHarbourKeeps),
    IntColumn<Land, &Land::turnsSinceParadrop>(L"Number of turns from last paradrop", -kMaxCount, kMaxCount,
                                               kHarbourKeeps),
    // Only a harbour has months left; the reader takes the value (-1: the owner's constant).
    {L"mulberry remaining time (months)", eCell::kInt, -1, kMaxCount,
     [](const Land& u) { return double(HarbourOf(u) ? HarbourOf(u)->remainingMonths : -1); }, nullptr, nullptr,
     nullptr, kHarbourKeeps},
    // The saved count comes back for a harbour too, so that a save loaded and saved again is the same file.
    IntColumn<Land, &Land::turnsWithoutSupply>(L"Turns without supply", -kMaxCount, kMaxCount, kHarbourKeeps),
    IntColumn<Land, &Land::trenchBonus>(L"Trench bonus multiplier", 0, kMaxCount),
    IntColumn<Land, &Land::lastColumn>(L"Last X", -1, kMaxHexIndex),
    IntColumn<Land, &Land::lastRow>(L"Last Y", -1, kMaxHexIndex),
    IntColumn<Land, &Land::availableIn>(L"Available in turns", -kMaxCount, kMaxCount),
};
// The reader demands exactly kLandUnitColumns fields per row, so a column added to the table or
// taken from it must change that constant too, or the build stops here.
static_assert(std::size(kLandTable) == kLandUnitColumns);
// Places of the columns the loader handles itself, found by header name at compile time so that
// they follow when columns move. Type, commander and months have no setter: the type is needed
// before the object exists, and the other two are taken from `numbers` after ReadColumns. The
// reserve column is looked up only for its name in an error.
constexpr int kLandType = ColumnIndex(kLandTable, L"Type");
constexpr int kLandCommander = ColumnIndex(kLandTable, L"CommanderID (-1=no commander assigned)");
constexpr int kLandMonths = ColumnIndex(kLandTable, L"mulberry remaining time (months)");
constexpr int kLandReserve = ColumnIndex(kLandTable, L"InReserve [0=false 1=true]");

// A unit in reserve waits in the pool, off the map: one on a hex would be taken off it without a word.
void RequireReserveOffMap(const cMap& map, const cUnit& unit, const std::wstring& path, long long line,
                          std::wstring_view field) {
    // Only a hex inside the map is refused: a reserve unit at (-1, -1) passes, one on a real hex
    // ends the load. Air units do not come through here, as LoadAirUnits drops such a row with a
    // warning instead.
    if (unit.inReserve && map.IsInside(unit.column, unit.row))
        LoadError(path, line, field,
                  Format(L"unit %s (ID=%i) is in reserve, yet stands on hex (%i, %i)", unit.GetName(), unit.id,
                         unit.column, unit.row));
}

// The air table in file order; reader, writer and range check all walk it. No column has a tag, so
// each row is read in full. Type and commander have no setter: LoadAirUnits calls SetType before
// the columns are read and LinkCommander after the row is accepted.
constexpr sColumn<Air> kAirTable[] = {
    IntColumn<Air, &Air::id>(L"ID", 0, kMaxObjectId),
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const Air& u) { return NameOf(u); },
     [](Air& u, const std::wstring& t) { u.SetName(t); }},
    IntColumn<Air, &Air::owner>(L"Country ID", INT_MIN, INT_MAX),
    IntColumn<Air, &Air::column>(L"Hex X", -1, kMaxHexIndex),
    IntColumn<Air, &Air::row>(L"Hex Y", -1, kMaxHexIndex),
    {L"Type", eCell::kInt, INT_MIN, INT_MAX, [](const Air& u) { return double(u.GetType()); }},
    IntColumn<Air, &Air::level>(L"Level (1-5)", 1, 5),
    // An air unit below strength 1 is shot down and leaves the game at once: no file holds one.
    {L"Strength", eCell::kInt, 1, kMaxStrength, [](const Air& u) { return double(u.GetStrength()); },
     [](Air& u, double v) { u.SetStrength(int(v)); }},
    {L"Commander ID (-1 = no commander assigned)", eCell::kInt, INT_MIN, kMaxObjectId,
     [](const Air& u) { return double(CommanderIdOf(u)); }},
    FlagColumn<Air, &Air::attacked>(L"Attacked [0=false 1=true]"),
    FlagColumn<Air, &Air::wasAttacked>(L"Was attacked [0=false 1=true]"),
    {L"Supply source X", eCell::kInt, -1, kMaxHexIndex, [](const Air& u) { return double(u.GetSupplySourceCol()); },
     [](Air& u, double v) { u.SetSupplySourceCol(int(v)); }},
    {L"Supply source Y", eCell::kInt, -1, kMaxHexIndex, [](const Air& u) { return double(u.GetSupplySourceRow()); },
     [](Air& u, double v) { u.SetSupplySourceRow(int(v)); }},
    {L"Action Points", eCell::kInt, -kMaxActionPoints, kMaxActionPoints,
     [](const Air& u) { return double(u.GetActionPoints()); }, [](Air& u, double v) { u.SetActionPoints(int(v)); }},
    {L"Starting AP", eCell::kInt, -kMaxActionPoints, kMaxActionPoints,
     [](const Air& u) { return double(u.GetStartingActionPoints()); },
     [](Air& u, double v) { u.SetStartingActionPoints(int(v)); }},
    FlagColumn<Air, &Air::inReserve>(L"In reserve [0=false 1=true]"),
    {L"Supply", eCell::kInt, 0, kMaxSupply, [](const Air& u) { return double(u.GetSupply()); },
     [](Air& u, double v) { u.SetSupply(int(v)); }},
    // True only for 1, unlike the other flags.
    {L"Air recon done? [0=false 1=true]", eCell::kInt, INT_MIN, INT_MAX,
     [](const Air& u) { return u.airReconDone ? 1.0 : 0.0; }, [](Air& u, double v) { u.airReconDone = v == 1; }},
    IntColumn<Air, &Air::availableIn>(L"Available in turns", -kMaxCount, kMaxCount),
};
static_assert(std::size(kAirTable) == kAirUnitColumns);
constexpr int kAirType = ColumnIndex(kAirTable, L"Type");
// Used twice by the loader: to link an accepted unit, and to remember whom a dropped row named.
constexpr int kAirCommander = ColumnIndex(kAirTable, L"Commander ID (-1 = no commander assigned)");

// A ship and whether it is written in the reserve section, where it has neither fleet nor commander.
struct sShipRow {
    // Borrowed, not owned: the loader's unique_ptr or one of the ship lists holds the ship, and
    // the row lives only while it is read, written or checked.
    cJednostkaMorska* ship;
    // Set from the list being walked, not from the ship's inReserve flag. Only the getters of the
    // fleet and commander columns look at it, so the loader can pass false.
    bool pooled;
};

// Each column reaches the ship through the row's pointer, which is why they are spelt out:
// IntColumn and FlagColumn take a member of the object itself, and here the object is sShipRow.
constexpr sColumn<sShipRow> kShipTable[] = {
    {L"ID", eCell::kInt, 0, kMaxObjectId, [](const sShipRow& r) { return double(r.ship->id); },
     [](sShipRow& r, double v) { r.ship->id = int(v); }},
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const sShipRow& r) { return NameOf(*r.ship); },
     [](sShipRow& r, const std::wstring& t) { r.ship->SetName(t); }},
    {L"Country ID", eCell::kInt, INT_MIN, INT_MAX, [](const sShipRow& r) { return double(r.ship->owner); },
     [](sShipRow& r, double v) { r.ship->owner = int(v); }},
    {L"Type", eCell::kInt, INT_MIN, INT_MAX, [](const sShipRow& r) { return double(r.ship->GetType()); }},
    {L"Fleet ID", eCell::kInt, -1, kMaxObjectId,
     [](const sShipRow& r) {
         const cJednostkaMorska& s = *r.ship;
         // A linked fleet wins over the number read from the file. A ship that read 7 and is not
         // linked yet gives 7, once linked to fleet 9 it gives 9, and in the pool section it gives
         // -1 whatever it holds.
         return double(r.pooled ? -1 : (s.fleet ? s.fleet->id : s.fleetIdReference));
     },
     [](sShipRow& r, double v) { r.ship->fleetIdReference = int(v); }},
    {L"HP", eCell::kInt, 0, kMaxStrength, [](const sShipRow& r) { return double(r.ship->hitPoints); },
     [](sShipRow& r, double v) { r.ship->hitPoints = int(v); }},
    // A maximum below 1 would leave nothing to divide the HP bar and a carrier's strike by.
    {L"Max HP", eCell::kInt, 1, kMaxStrength, [](const sShipRow& r) { return double(r.ship->maxHitPoints); },
     [](sShipRow& r, double v) { r.ship->maxHitPoints = int(v); }},
    {L"Commander ID (-1 = no commander assigned)", eCell::kInt, INT_MIN, kMaxObjectId,
     [](const sShipRow& r) { return double(r.pooled ? -1 : CommanderIdOf(*r.ship)); }},
    {L"In reserve [0=false 1=true]", eCell::kFlag, 0, 1,
     [](const sShipRow& r) { return r.ship->inReserve ? 1.0 : 0.0; },
     [](sShipRow& r, double v) { r.ship->inReserve = v != 0; }},
    {L"Shore bombardment done? [0=false 1=true]", eCell::kFlag, 0, 1,
     [](const sShipRow& r) { return r.ship->shoreBombardmentDone ? 1.0 : 0.0; },
     [](sShipRow& r, double v) { r.ship->shoreBombardmentDone = v != 0; }},
    {L"Airstrike done? [0=false 1=true]", eCell::kFlag, 0, 1,
     [](const sShipRow& r) { return r.ship->airstrikeDone ? 1.0 : 0.0; },
     [](sShipRow& r, double v) { r.ship->airstrikeDone = v != 0; }},
    {L"Available in turns", eCell::kInt, -kMaxCount, kMaxCount,
     [](const sShipRow& r) { return double(r.ship->availableIn); },
     [](sShipRow& r, double v) { r.ship->availableIn = int(v); }},
    {L"Recon done? [0=false 1=true] ", eCell::kFlag, 0, 1,
     [](const sShipRow& r) { return r.ship->reconDone ? 1.0 : 0.0; },
     [](sShipRow& r, double v) { r.ship->reconDone = v != 0; }},
    {L"Can be repaired? [0=false 1=true]", eCell::kFlag, 0, 1,
     [](const sShipRow& r) { return r.ship->canBeRepaired ? 1.0 : 0.0; },
     [](sShipRow& r, double v) { r.ship->canBeRepaired = v != 0; }},
    // May be missing: a ship without it gets 0, the value of a new ship.
    {L"Last turn in port", eCell::kInt, -kMaxCount, kMaxCount,
     [](const sShipRow& r) { return double(r.ship->lastTurnInPort); },
     [](sShipRow& r, double v) { r.ship->lastTurnInPort = int(v); }},
};
// The one column above the needed count is the last, which a scenario's row may leave out. A new
// column put at the end would take over that role, so the constant has to be looked at together
// with the order.
static_assert(std::size(kShipTable) == kNavalUnitColumnsNeeded + 1);
constexpr int kShipType = ColumnIndex(kShipTable, L"Type");
constexpr int kShipCommander = ColumnIndex(kShipTable, L"Commander ID (-1 = no commander assigned)");
constexpr int kShipReserve = ColumnIndex(kShipTable, L"In reserve [0=false 1=true]");

// The formation is an int column limited to 0 and 1. The AI order's range is taken from the
// enumeration's first value and its count, so it widens by itself when an order is added at the
// end.
constexpr sColumn<cFleet> kFleetTable[] = {
    IntColumn<cFleet, &cFleet::id>(L"ID", 0, kMaxObjectId),
    {L"Name", eCell::kText, 0, 0, nullptr, nullptr, [](const cFleet& f) { return std::wstring(f.GetName()); },
     [](cFleet& f, const std::wstring& t) { f.SetName(t); }},
    IntColumn<cFleet, &cFleet::owner>(L"Country ID", INT_MIN, INT_MAX),
    IntColumn<cFleet, &cFleet::node>(L"Sea node ID", -1, kMaxObjectId),
    IntColumn<cFleet, &cFleet::formation>(L"Formation [0=regular 1=raiders]", 0, 1),
    FlagColumn<cFleet, &cFleet::moved>(L"Has Moved? [0=false 1=true]"),
    IntColumn<cFleet, &cFleet::aiOrder>(L"Order (AI)", FLEET_AI_FREE, kFleetAiOrderCount - 1),
    IntColumn<cFleet, &cFleet::aiDestinationNode>(L"Destination sea node ID (AI)", -1, kMaxObjectId),
    IntColumn<cFleet, &cFleet::aiInvasionColumn>(L"Invasion hex X(AI)", -1, kMaxHexIndex),
    IntColumn<cFleet, &cFleet::aiInvasionRow>(L"Invasion hex Y (AI)", -1, kMaxHexIndex),
    FlagColumn<cFleet, &cFleet::active>(L"Is active? [0=false 1=true]"),
};
static_assert(std::size(kFleetTable) == kFleetColumns);


}  // namespace

// Replaces all land units with the file's rows. Countries, map and commanders must be loaded
// already, since each row is checked against the first two and linked to the third. Every row ends
// up in landUnits, also a unit in reserve or aboard a ship: its inReserve flag and transporterId
// say where it belongs, and the other lists are left empty of land units.
void LoadLandUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units,
                   bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"land_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading land units from file...", savedGame);
    DeleteList(units.landUnits);
    DeleteList(units.landUnitsOnTransports);
    DeleteList(units.landUnitsOnAmphibious);
    // The pool holds land and air units together, so each loader removes only its own category and
    // the two can run in either order. Deleting inside the predicate works because erase_if calls
    // it exactly once per element; the category is read before the unit is gone.
    std::erase_if(units.landAirPool, [](cJednostka* u) {
        if (u->GetCategory() != kCategoryLand) return false;
        delete u;
        return true;
    });
    // IDs seen so far in this file, each with its line. The map is local, so an ID has to be
    // unique among land units only, not across the tables.
    std::map<int, long long> ids;
    std::vector<double> numbers;
    while (NextRow(reader, path, kLandUnitColumns, kLandUnitColumns)) {
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        // Read ahead of the other columns, because the type decides which class is built and which
        // columns are read. ReadColumns parses the field again but has no setter to store it with.
        const int type = RequireInt(f[kLandType], path, line, L"Type");
        RequireType(type, kCategoryLand, path, line);
        const bool harbour = type == kArtificialHarbour;
        // A harbour has to be built as cMulberry: the cast further down and HarbourOf, which finds
        // its remaining months for the save, both depend on the real class.
        std::unique_ptr<Land> unit = harbour ? std::make_unique<cMulberry>() : std::make_unique<Land>();
        if (!harbour) unit->SetType(type);
        // The tag limits a harbour to the columns marked kHarbourKeeps; 0 reads them all. The
        // skipped fields are not even checked, which matters because the harbour block below sets
        // a strength of -1, a value the strength column's range of 0 to 100 would refuse.
        ReadColumns(kLandTable, f, *unit, path, line, numbers, harbour ? kHarbourKeeps : 0);
        unit->sourceLine = line;
        RequireCountry(countries, unit->owner, path, line, L"Country ID");
        // The column ranges look at one coordinate at a time and know nothing of this map's size,
        // so the pair is checked here. Off the map is let through, and the test after the ID
        // decides whether (-1, -1) is allowed for this unit.
        RequireHex(map, unit->column, unit->row, true, path, line, L"Hex X, Hex Y");
        RequireNewId(ids, unit->id, path, line);
        // Off the map a land unit waits in the pool or rides a ship; anywhere else it would be lost for good.
        if (unit->column == -1 && unit->row == -1 && !unit->inReserve && unit->transporterId == -1)
            LoadError(path, line, L"Hex X, Hex Y", L"a unit off the map (-1, -1) is neither in reserve nor aboard a ship");
        // The row gives only transporterId; the pointer stays null until the ships are there to be
        // linked. The transporter column writes from the pointer, so a unit saved before that link
        // would lose its ship and be written with -1.
        unit->transporter = nullptr;
        if (harbour) {
            // The cast holds because `harbour` is the same condition that chose cMulberry above.
            auto& h = static_cast<cMulberry&>(*unit);
            // A harbour never moves: the hex it stood on at the last end of the impulse is its own.
            h.lastColumn = h.column;
            h.lastRow = h.row;
            // The months column has no setter, so its value is picked up from `numbers`. A 5 in
            // the file is kept as 5, while -1 takes the lifetime from the constants of the owner's
            // country. ById can be dereferenced here because RequireCountry has already accepted
            // the owner.
            const int months = int(numbers[kLandMonths]);
            h.remainingMonths =
                months != -1 ? months : TruncToInt(countries.ById(h.owner)->constants.Float(kSlotHarbourLifetime));
            // From here on nothing comes from the row. The commander, reserve, availability,
            // strength, supply and action point columns carry no kHarbourKeeps tag and were
            // skipped, and the spotted level has no column, so the harbour's fixed values are set
            // by hand.
            h.commander = nullptr;
            h.inReserve = false;
            h.availableIn = 0;
            h.spottedLevel = 6;
            h.SetStrengthPercent(-1);
            h.SetSupplySourceCol(-1);
            h.SetSupplySourceRow(-1);
            h.SetSupply(-1);
            h.SetStartingActionPoints(-1);
            h.RefillActionPoints();
        } else {
            // Asked only of ordinary units, since a harbour's reserve flag was just fixed to
            // false.
            RequireReserveOffMap(map, *unit, path, line, kLandTable[kLandReserve].name);
            RequireHex(map, unit->GetSupplySourceCol(), unit->GetSupplySourceRow(), true, path, line,
                       L"Supply source X, Supply source Y");
            // The AI's two targets and the last hex are checked as pairs like the position, each
            // under both column names so that the error points at the right fields.
            RequireHex(map, unit->computerTargetColumn, unit->computerTargetRow, true, path, line,
                       L"AI - targetX, AI - targetY");
            RequireHex(map, unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow, true, path, line,
                       L"AI- ultimate target X, AI - ultimate targetY");
            RequireHex(map, unit->lastColumn, unit->lastRow, true, path, line, L"Last X, Last Y");
            unit->spottedLevel = 0;
            // The last step for an ordinary unit: the link is made only when its country, ID and
            // hexes have passed, from the ID that ReadColumns left in `numbers`.
            LinkCommander(units, *unit, int(numbers[kLandCommander]), path, line, kLandTable[kLandCommander].name);
        }
        // Ownership passes from the unique_ptr to the list, whose units DeleteList frees at the
        // next load.
        units.landUnits.push_back(unit.release());
    }
}

// Reads the air units much as LoadLandUnits does, with one difference: a row whose reserve flag
// and position disagree is dropped and reported, and the load goes on. Accepted units all go to
// airUnits, those in reserve too. Commanders must be loaded first, as rows are linked to them and
// a dropped row may change a commander's state.
void LoadAirUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units,
                  const WarningBox& warningBox, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"air_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading air units from file...", savedGame);
    DeleteList(units.airUnits);
    std::erase_if(units.landAirPool, [](cJednostka* u) {
        if (u->GetCategory() != kCategoryAir) return false;
        delete u;
        return true;
    });
    std::vector<std::wstring> refused;
    std::vector<std::pair<int, long long>> refusedCommanders;  // the commander each dropped row names, with its line
    std::map<int, long long> ids;
    std::vector<double> numbers;
    while (NextRow(reader, path, kAirUnitColumns, kAirUnitColumns)) {
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        const int type = RequireInt(f[kAirType], path, line, L"Type");
        RequireType(type, kCategoryAir, path, line);
        auto unit = std::make_unique<Air>();
        unit->SetType(type);
        ReadColumns(kAirTable, f, *unit, path, line, numbers);
        unit->sourceLine = line;
        RequireCountry(countries, unit->owner, path, line, L"Country ID");
        RequireHex(map, unit->column, unit->row, true, path, line, L"Hex X, Hex Y");
        RequireHex(map, unit->GetSupplySourceCol(), unit->GetSupplySourceRow(), true, path, line,
                   L"Supply source X, Supply source Y");
        // No column holds this value, so every loaded air unit starts with 100, also one from a
        // save.
        unit->effectiveness = 100;

        const bool offMap = unit->column == -1 && unit->row == -1;
        // The two must agree. In reserve at (-1, -1) and out of reserve on a hex both pass; in
        // reserve at (4, 7) or out of reserve at (-1, -1) is refused.
        if (unit->inReserve != offMap) {
            Log(L"Invalid entry in air_units.csv: jednostka moze byc w rezerwie tylko, jesli ma wspolrzedne (-1, -1)");
            refused.push_back(Format(L"%s;%d;%d;%d", unit->GetName(), unit->column, unit->row, unit->owner));
            // Only noted here, because a later row may still name the same commander and be
            // accepted; what becomes of him is settled after the last row.
            if (const int commander = int(numbers[kAirCommander]); commander >= 0) refusedCommanders.emplace_back(commander, line);
            continue;
        }
        // Comes after the refusal, so a dropped row does not use up its ID and a later row may
        // carry the same one.
        RequireNewId(ids, unit->id, path, line);
        // Only a loaded unit is linked: a refused row must not take a commander from another unit.
        LinkCommander(units, *unit, int(numbers[kAirCommander]), path, line, kAirTable[kAirCommander].name);
        Log(L"Air unit %s (ID=%i CountryID=%i) added", unit->GetName(), unit->id, unit->owner);
        units.airUnits.push_back(unit.release());
    }
    // A dropped row's commander, marked assigned and led by no other row, heads back to headquarters as from a
    // unit that left the game: marked assigned without a unit he would never be given one again.
    for (const auto& [id, line] : refusedCommanders) {
        sCommander* commander = units.FindCommander(id);
        // An unknown commander, one who already has a unit, or one in another state is left as he
        // is. If two dropped rows name the same commander, the first makes him travel and the
        // second finds him no longer assigned, so he is reported once.
        if (!commander || commander->unit || commander->state != kCommanderAssigned) continue;
        commander->state = kCommanderTravelling;
        Log(L"WARNING: %s line %i, field %s: the row is dropped; its commander %s (ID=%i) heads back to headquarters",
            path, static_cast<int>(line), kAirTable[kAirCommander].name, commander->name, commander->id);
    }
    if (refused.empty()) return;
    Log(L"Invalid entries from air_units.csv:");
    for (const std::wstring& text : refused) Log(text);
    // The refused rows are logged either way; the box is shown only if the caller gave one, and
    // once for the whole file rather than once per row.
    if (warningBox)
        warningBox(gStringBase.LookupText("air_units_invalid_entries_title"),
                   gStringBase.LookupText("air_units_invalid_entries"));
}

// Replaces all ships with the file's rows. As with land units, every ship goes to navalUnits, also
// one in reserve, and navalPool is left empty. The fleet is kept only as fleetIdReference, so this
// does not need the fleets, but the commanders must be there to be linked.
void LoadNavalUnits(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units,
                    bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"naval_units.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading naval units from file...", savedGame);
    DeleteList(units.navalUnits);
    // This pool holds ships alone, so unlike landAirPool it can be emptied whole.
    DeleteList(units.navalPool);
    std::map<int, long long> ids;
    std::vector<double> numbers;
    // A save writes the last column too; a scenario may leave it out.
    const size_t needed = kNavalUnitColumnsNeeded + (savedGame ? 1 : 0);
    // A scenario's row may be one field short. ReadColumns stops at the fields there are, so
    // lastTurnInPort then keeps the value the ship was built with.
    while (NextRow(reader, path, needed, kNavalUnitColumnsNeeded + 1)) {
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        const int type = RequireInt(f[kShipType], path, line, L"Type");
        RequireType(type, kCategoryNaval, path, line);
        auto ship = std::make_unique<cJednostkaMorska>();
        ship->SetType(type);
        // The setters write through this row into the ship, so the checks below can read the ship
        // directly.
        sShipRow row{ship.get(), false};
        ReadColumns(kShipTable, f, row, path, line, numbers);
        ship->sourceLine = line;
        RequireCountry(countries, ship->owner, path, line, L"Country ID");
        // Each column's range sees one number, so HP and Max HP can only be compared once both are
        // read: HP 8 with Max HP 5 ends the load here.
        if (ship->hitPoints > ship->maxHitPoints)
            LoadError(path, line, L"HP", Format(L"%i is above the ship's Max HP %i", ship->hitPoints, ship->maxHitPoints));
        // A ship in the pool belongs to no fleet; one in a fleet is sunk when its HP reach 0.
        if (ship->inReserve && ship->fleetIdReference != -1)
            LoadError(path, line, kShipTable[kShipReserve].name,
                      Format(L"ship %s (ID=%i) waits in the reserve, yet belongs to fleet %i", ship->GetName(), ship->id,
                             ship->fleetIdReference));
        // The HP column itself allows 0, so this is what refuses it for a ship in a fleet. A ship
        // with 0 HP and fleet -1 is let through.
        if (ship->fleetIdReference != -1 && ship->hitPoints < 1)
            LoadError(path, line, L"HP",
                      Format(L"ship %s (ID=%i) of fleet %i has 0 HP: it would have been sunk", ship->GetName(),
                             ship->id, ship->fleetIdReference));
        RequireNewId(ids, ship->id, path, line);
        // A ship in the pool has no commander: its column is written -1 whatever it held.
        if (ship->inReserve) ship->commander = nullptr;
        else LinkCommander(units, *ship, int(numbers[kShipCommander]), path, line, kShipTable[kShipCommander].name);
        Log(L"Naval unit %s (ID=%i CountryID=%i) added", ship->GetName(), ship->id, ship->owner);
        units.navalUnits.push_back(ship.release());
    }
}

// Replaces the fleets with the file's rows. It works on the fleet list alone and touches no ship;
// ships name their fleet by ID. `map` may be null, and then the invasion hex is held to its column
// ranges only.
void LoadFleets(std::wstring_view folderPattern, const cCountryList& countries, std::vector<cFleet*>& fleets,
                bool savedGame, const cMap* map) {
    const std::wstring path = PatternFile(folderPattern, L"fleets.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading fleets from file...", savedGame);
    for (cFleet* fleet : fleets) delete fleet;
    fleets.clear();
    std::map<int, long long> ids;
    std::vector<double> numbers;
    while (NextRow(reader, path, kFleetColumns, kFleetColumns)) {
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        auto fleet = std::make_unique<cFleet>();
        ReadColumns(kFleetTable, f, *fleet, path, line, numbers);
        RequireCountry(countries, fleet->owner, path, line, L"Country ID");
        if (map)
            RequireHex(*map, fleet->aiInvasionColumn, fleet->aiInvasionRow, true, path, line,
                       L"Invasion hex X(AI), Invasion hex Y (AI)");
        fleet->sourceLine = line;
        // Its ships would join both fleets.
        RequireNewId(ids, fleet->id, path, line);
        Log(L"Added fleet %s (ID=%i CountryID=%i Location=%i)", fleet->GetName(), fleet->id, fleet->owner, fleet->node);
        fleets.push_back(fleet.release());
    }
}

// Takes the file in twice: parsed, to give each country its own names for the unit types, and as
// raw bytes in `fileBytes`, which WriteUnitNames puts into a save unchanged. The columns depend on
// the file's header, so no column table is used. The countries must be loaded already.
void LoadUnitNames(std::wstring_view folderPattern, cCountryList& countries, std::string& fileBytes, bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"unit_names.csv");
    cCsvReader reader;
    OpenTable(reader, path, L"Loading unit names from file...", false);
    fileBytes.clear();
    if (!ReadGameFile(path, fileBytes)) FileOpenError(path);

    std::vector<int> columnCountry;  // by field index; filled from the header
    bool haveHeader = false;
    std::map<int, long long> slots;
    while (!reader.AtEnd()) {
        // Rows are read here directly and not through NextRow, because empty fields mean something
        // in this table: an empty first field marks the header, and an empty name stands for the
        // default one.
        if (reader.ReadRecord(true) == 0) continue;
        const auto& f = reader.Fields();
        const long long line = LineOf(reader);
        // Without this, a line holding one empty field would pass for the header, and one of
        // blanks would be refused as a row before it.
        if (f.size() == 1 && TrimBlanks(f[0]).empty()) continue;
        if (!haveHeader) {
            // The header's first field is empty. A row before it has no columns to go by; the save copies the
            // scenario's file as it is, so a scenario's row there would be a save's that lost its front.
            if (!f[0].empty())
                LoadError(path, line, L"header",
                          savedGame ? L"the saved table does not begin with its header line"
                                    : L"a row before the header line, whose first field is empty");
            haveHeader = true;
            columnCountry.resize(f.size());
            // Fields 0 and 1 are the unit type and its default name, so countries begin at index
            // 2. A header cell with a number names its country; an empty one counts by position,
            // index 2 being country 1 and index 5 country 4. Errors count columns from 1, so index
            // 2 is reported as column 3.
            for (size_t i = 2; i < f.size(); ++i)
                columnCountry[i] = f[i].empty() ? static_cast<int>(i + 1) - 2
                                                : RequireInt(f[i], path, line, Format(L"column %i", static_cast<int>(i) + 1));
            continue;
        }
        const int slot = RequireInt(f[0], path, line, L"unit type", 1, cCountry::kUnitTypeNameSlots);
        // Here the map guards the unit type instead of an ID: a second row for the same type ends
        // the load rather than overwriting the first.
        RequireNewId(slots, slot, path, line);
        const std::wstring defaultName = f.size() > 1 ? f[1] : std::wstring();
        // A country whose column the row does not reach is not visited, so it keeps the name it
        // had and does not get the default.
        for (size_t i = 2; i < f.size(); ++i) {
            // A row may be longer than the header; the extra fields count by position, just as
            // under an empty header cell.
            const int country = i < columnCountry.size() ? columnCountry[i] : static_cast<int>(i + 1) - 2;
            cCountry* target = countries.ById(country);
            // A column for a country this game does not have is passed over, where an unknown
            // owner in the unit tables ends the load.
            if (!target) continue;
            // The file counts unit types from 1 and the country from 0, so type 1 is stored at
            // index 0.
            target->SetUnitTypeName(slot - 1, f[i].empty() ? defaultName : f[i]);
        }
    }
    // The save keeps the scenario's file as it is, with the rows it has: a scenario's of comments only loads
    // again as its save, an emptied one lost its header too.
    if (savedGame && TrimBlanks(DecodeCp1252(fileBytes)).empty())
        LoadError(path, 1, L"header", L"the saved table does not begin with its header line");
}

// Writes every land unit to one table: those on the map, those aboard ships, then those in the
// pool. No mark separates the groups; the transporter and reserve columns let the load tell them
// apart.
bool WriteLandUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"land_units.csv"))) return false;
    // The title brings its own line break and the header has none, since FormatRow starts each row
    // with one. The file therefore ends without a break after its last row.
    out.Write(L"#Land units\n");
    out.Write(HeaderLine(kLandTable, true));
    for (const auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const Land* unit : *list) out.Write(FormatRow(kLandTable, *unit, true));
    // The pool mixes land and air units; the category test is what makes the cast below valid.
    for (const cJednostka* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryLand) out.Write(FormatRow(kLandTable, static_cast<const Land&>(*unit), true));
    // The rows are only gathered until now, so a full disk shows here and the result has to be
    // passed on.
    return out.Close();
}

// Writes the units of airUnits, then the air units of the shared pool. The two '#' lines between
// them are for a human eye: LoadAirUnits goes by each row's reserve column. The header has no last
// ';' while the rows do.
bool WriteAirUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"air_units.csv"))) return false;
    out.Write(L"#Air units\n");
    out.Write(HeaderLine(kAirTable, false));
    out.Write(L"\n#On map");
    for (const Air* unit : units.airUnits) out.Write(FormatRow(kAirTable, *unit, true));
    out.Write(L"\n#In reserve");
    for (const cJednostka* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryAir) out.Write(FormatRow(kAirTable, static_cast<const Air&>(*unit), true));
    return out.Close();
}

bool WriteNavalUnits(std::wstring_view folder, const sUnitLists& units) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"naval_units.csv"))) return false;
    out.Write(L"#Naval units\n");
    out.Write(HeaderLine(kShipTable, false));
    out.Write(L"\n#On map");
    // In ID order, the order the load sorts them into: a ship deployed from the pool late in a game has a lower
    // ID than the ships before it, and the save of the loaded game would move its row.
    std::vector<cJednostkaMorska*> onMap = units.navalUnits;
    // Only the copy is sorted, so the order of ships in the running game does not change. If ship
    // 4 was deployed after ship 9, the list holds 9, 4 and the file gets 4, 9.
    std::stable_sort(onMap.begin(), onMap.end(), [](const cUnit* a, const cUnit* b) { return a->id < b->id; });
    for (cJednostkaMorska* ship : onMap) out.Write(FormatRow(kShipTable, sShipRow{ship, false}, false));
    out.Write(L"\n#In reserve");
    // Pool ships are written with fleet and commander -1. LoadNavalUnits ends the load for a ship
    // in reserve that names a fleet, so a leftover fleet number must not reach the file.
    for (cJednostkaMorska* ship : units.navalPool) out.Write(FormatRow(kShipTable, sShipRow{ship, true}, false));
    return out.Close();
}

bool WriteFleets(std::wstring_view folder, const std::vector<cFleet*>& fleets) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"fleets.csv"))) return false;
    out.Write(L"#Fleets\n");
    out.Write(HeaderLine(kFleetTable, false));
    for (const cFleet* fleet : fleets) out.Write(FormatRow(kFleetTable, *fleet, true));
    return out.Close();
}

// Walks the same lists as the four writers and adds to `found` each number their readers would
// refuse. It neither clears `found` nor ends anything, so one call reports all such values and the
// caller decides what follows.
void CheckUnitRanges(const sUnitLists& units, const std::vector<cFleet*>& fleets, std::vector<sOutOfRange>& found) {
    // Returns a small function instead of the text, so that a name such as "land unit 5" is
    // formatted only when a value is out of range.
    auto what = [](const wchar_t* kind, int id) { return [kind, id] { return Format(L"%s %i", kind, id); }; };
    // A harbour's row is read for the columns it keeps; the rest is its own rules'.
    auto land = [&](const Land& unit) {
        CheckColumnRanges<kLandTable>(unit, what(L"land unit", unit.id), L"land_units.csv", found,
                          unit.GetType() == kArtificialHarbour ? kHarbourKeeps : 0);
    };
    auto air = [&](const Air& unit) {
        CheckColumnRanges<kAirTable>(unit, what(L"air unit", unit.id), L"air_units.csv", found);
    };
    for (const auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const Land* unit : *list) land(*unit);
    for (const Air* unit : units.airUnits) air(*unit);
    for (const cJednostka* unit : units.landAirPool) {
        if (unit->GetCategory() == kCategoryLand) land(static_cast<const Land&>(*unit));
        else if (unit->GetCategory() == kCategoryAir) air(static_cast<const Air&>(*unit));
    }
    // Pooled ships are marked as WriteNavalUnits marks them, so the fleet and commander values
    // checked are the ones a save would hold.
    for (const auto* list : {&units.navalUnits, &units.navalPool})
        for (cJednostkaMorska* ship : *list)
            CheckColumnRanges<kShipTable>(sShipRow{ship, list == &units.navalPool}, what(L"ship", ship->id),
                              L"naval_units.csv", found);
    for (const cFleet* fleet : fleets)
        CheckColumnRanges<kFleetTable>(*fleet, what(L"fleet", fleet->id), L"fleets.csv", found);
}

// Puts back the bytes LoadUnitNames kept, with no change of line ends or encoding. The names held
// by the countries are not consulted.
bool WriteUnitNames(std::wstring_view folder, const std::string& fileBytes) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"unit_names.csv"))) return false;
    out.WriteRaw(fileBytes);
    return out.Close();
}
