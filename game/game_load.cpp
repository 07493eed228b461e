// The game's load: the constructor's file order, the post-load set-up and the loading request.
#include "game/game.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "countries/country.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/string_base.h"
#include "files/country_files.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/save_set.h"
#include "files/saved_info.h"
#include "game/game_players.h"
#include "game/whole_game_check.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/paths.h"
#include "kit/stored_ranges.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/load_checks.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/land_bombardment.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {
// Turns between two airborne drops: a new game's airborne units may drop at once.
constexpr int kParadropPauseSlot = 1127;

// A fort that takes away every per cent of a bombardment would end the game at the first bomb on it: a
// scenario holding one, for any country that may defend it, is refused at load.
void RequireBombableForts(const cMap& map, const cCountryList& countries) {
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row) {
            const sHex& hex = map.GetHex(column, row);
            if (hex.IsWater() || hex.fortLevel == 0) continue;
            for (const auto& country : countries)
                if (country && FortStopsBombardment(country->constants, hex.fortLevel))
                    FatalExit(Format(gStringBase.LookupText("error:_fort_in_hex_(%i,%i)_is_%i_which_exceeds_max._allowed_value!"),
                                     column, row, int{hex.fortLevel}),
                              1);
        }
}

// The counter after the largest ID; it never passes the largest ID a save holds (TakeObjectId goes on from there).
int NextId(int largest) { return std::min(largest, kMaxObjectId - 1) + 1; }

// The players above the game, made by the makers the program installed.
std::unique_ptr<cComputerPlayer> MakeComputerPlayer() {
    const sGamePlayerMakers& makers = GamePlayerMakers();
    if (!makers.computerPlayer) FatalExit(L"No maker of computer players is installed", 1);
    return makers.computerPlayer();
}

std::unique_ptr<cScriptedEvents> MakeScriptedEvents() {
    const sGamePlayerMakers& makers = GamePlayerMakers();
    if (!makers.scriptedEvents) FatalExit(L"No maker of scripted events is installed", 1);
    return makers.scriptedEvents();
}
}  // namespace

cGame::cGame(std::unique_ptr<cGameHost> host, std::wstring_view pattern, int mode) : host_(std::move(host)) {
    BuildEmpty();
    startMode = mode;
    folderPattern = pattern;
    try {
        ReadFolder();
    } catch (...) {
        // A fatal handler that throws (a test's, the program's load): the half-built game is torn down once.
        EndGame();
        Destroy();
        throw;
    }
}

void cGame::ReadFolder() {
    SetProgress(5);
    gameOver = false;
    // A save cut short or missing a file is refused before any of it is read.
    RequireWholeSaveSet(folderPattern);
    info = LoadInfoIni(folderPattern);
    // Every scenario file is read from the folder Info.ini names: without it, the first of them would be blamed.
    const std::wstring scenarioFolder = L"data\\scenarios\\" + info.scenarioName;
    std::error_code noFolder;
    if (!std::filesystem::is_directory(ResolvePath(std::wstring_view(scenarioFolder)), noFolder))
        FatalExit(Format(L"ERROR: %s: Save/ScenarioName \"%s\" names no scenario (%s is missing)",
                         PatternFile(folderPattern, L"Info.ini"), info.scenarioName, scenarioFolder),
                  1);

    SetProgress(10);
    constants.Load(info.scenarioName, false);
    constants.WarnAboutMonthsWithoutImpulses();
    if (info.date.impulse > constants.ImpulsesInMonth(info.date.month))
        FatalExit(Format(L"ERROR: %s: Save/Impulse %i is past the %i impulses of month %i",
                         PatternFile(folderPattern, L"Info.ini"), info.date.impulse,
                         constants.ImpulsesInMonth(info.date.month), info.date.month),
                  1);
    if (startMode != kStartNewGame) RequireSavedInfoAgrees(folderPattern, info, constants);

    SetProgress(15);
    LoadCountries(folderPattern, info.scenarioName, constants, countries, startMode == kStartSavedGame);
    CheckPlaceholderCountry();
    map = std::make_unique<cMap>(folderPattern);
    map->SetPortServices(this);

    SetProgress(20);
    LoadMapSideFiles();
    PlaceCities();

    SetProgress(25);
    LoadCommanderFile();
    LoadLandUnitFile();
    PlaceLandUnits();
    LoadAirUnitFile();
    PlaceAirUnits();
    LoadFleetFile();
    LoadNavalUnitFile();

    SetProgress(35);
    LoadUnitNameFile();

    SetProgress(40);
    LoadReconFiles();

    SetProgress(45);
    computerPlayers.clear();
    for (int i = 0; i < countries.Count(); ++i) computerPlayers.push_back(MakeComputerPlayer());
    // A war the table holds is no war begun: nobody is sent anywhere while the game is read.
    relations.SetListener(nullptr);
    LoadRelations(folderPattern, countries.Count(), relations, startMode == kStartSavedGame);
    relations.SetListener(this);
    controller.viewingCountry = nullptr;

    SetProgress(50);
    strategicMovement = std::make_unique<cStrategicMovement>();
    eventManager = MakeScriptedEvents();
    convoyTable = std::make_unique<cConvoyTable>();
    convoyTable->Resize(countries.Count());

    SetProgress(55);
    // The tables tied together, as play keeps them.
    ValidateHexOwners();
    RequireBombableForts(*map, countries);
    MoveReserveShipsToProduction();
    CheckFleetIntegrity();
    RequireCarriers();
    LoadTransportedUnits();
    MoveReserveUnitsToProduction();

    citiesDiagram.Build(cities);
    citiesDiagram.LoadCitiesDiagram(info.scenarioName, map.get(), PatternFile(folderPattern, L"cities.csv"));
    seaGraph.LoadSeaNodes(folderPattern, *map, cities);
    seaGraph.LoadSeaEdges(info.scenarioName, *map, PatternFile(folderPattern, L"map.brv"));
    // Every hex must name a country of the game and a node of the graph before play reads them.
    ValidateHexReferences(*map, seaGraph, countries.Count(), PatternFile(folderPattern, L"map.brv"));
    // The computer's destination too, or its fleet would sail for a node that is not there.
    for (const cFleet* fleet : fleets)
        if (fleet->aiDestinationNode != -1 && !seaGraph.IsValidId(fleet->aiDestinationNode))
            LoadError(PatternFile(folderPattern, L"fleets.csv"), fleet->sourceLine, L"Destination sea node ID (AI)",
                      Format(L"sea node %i does not exist", fleet->aiDestinationNode));
    CheckCityControllers();

    LoadConvoyFile();
    AssignNextFreeIds();
    // The rules that tie the tables together are those every step of play keeps.
    RequireNoContradiction(*this);
    LoadAiData();
    strategicMovement->Init(countries.Count());
    if (startMode == kStartNewGame) return;

    // What only a saved game's folder holds.
    ResetCitySupplyTables();
    LoadCitySupplyFiles();
    LoadTopographyFile();
    LoadReportLog();
    LoadAutoEvents();
    LoadPbemHandOverFile();
}

void cGame::SetUpForPlay() {
    // The event files take the name as 8-bit text, cut to what their buffer held.
    std::string narrowName = EncodeCp1252(info.scenarioName);
    if (narrowName.size() > kScenarioNameBytes) narrowName.resize(kScenarioNameBytes);

    // The whole map is shown at first.
    gMapGlobals.currentZoom = map->View().fitZoom;
    SetProgress(60);
    host_->CreateGamePanels();
    SetProgress(65);
    LoadMapSkin(gMapSkin);
    SetProgress(70);
    LoadUnitsSkin(gUnitsSkin);
    // The scenario-settings screen shows the minimap; the game has it from the load on.
    LoadMinimap();
    SetProgress(75);

    SetProgress(80);
    SetCurrentCountry(FindNextCountryToMove());
    CreateSupplyCalculator();
    controller.topography.ComputeWorldTopography(*map, cities);
    controller.topography.AssignNearestCities(*map, cities);
    for (cCity* city : cities)
        if (city->type != CITY_RESOURCES && city->nodeIndex >= 0) city->ComputeHops(citiesDiagram);

    // The events come from the scenario's files alone: a save's folder holds none of them.
    eventManager->InitFromFiles(narrowName);
    eventManager->Validate();
    eventManager->LoadAll(countries.Count());
    SetProgress(85);
    UpdateSeaZoneBorders();

    if (startMode == kStartNewGame) {
        EndImpulse(0);
        SetProgress(90);
        InitAutoEventChoices();
        SetProgress(95);
        ReadyAirborneUnits();
        return;
    }
    // The folder's read checked the report log and kept its bytes; play reads the reports.
    reportLog.Unpack();
    // The month last seen is not saved: a game saved past the first impulse of its month has had its
    // harbours worn this month already.
    if (info.date.impulse > 1) harbourMonthSeen = info.date.month;
    SetProgress(90);
    // The commander whose bonus a unit gets is not saved: it is picked again, as the last end of impulse
    // picked it, before the effectiveness that includes the bonus is computed.
    for (cJednostkaLadowa* unit : units.landUnits) unit->PickSupportUnit();
    for (cJednostkaLotnicza* unit : units.airUnits) unit->PickSupportUnit();
    for (cJednostkaLadowa* unit : units.landUnits) unit->RecomputeEffectiveness();
    SetProgress(95);
}

void cGame::CheckPlaceholderCountry() const {
    if (const cCountry* closer = countries.Closer(); closer && closer->isActive) return;
    // Without it no impulse would ever end: the first human end of turn would end the program.
    FatalExit(Format(L"ERROR: %s has no placeholder country (its last row, active, of political strength -1) to "
                     L"close each impulse",
                     PatternFile(folderPattern, L"countries.csv")),
              1);
}

void cGame::PlaceCities() {
    for (cCity* city : cities) {
        if (!map->IsInside(city->column, city->row))
            FatalExit(Format(L"ERROR: City %s lies outside the map at (%i, %i)", city->GetName(), city->column,
                             city->row),
                      1);
        map->GetHex(city->column, city->row).city = city;
    }
}

void cGame::CheckCityControllers() const {
    for (const cCity* city : cities) {
        const int controller = city->GetController(*map);
        // Counting victory points at the first end of impulse would end the game on such a city.
        if (controller < 1 || controller > countries.Count())
            FatalExit(Format(L"ERROR: %s: City %s at (%i, %i) lies on a hex without a controller (controller id = %i)",
                             PatternFile(folderPattern, L"map.brv"), city->GetName(), city->column, city->row,
                             controller),
                      1);
    }
}

template <class T>
void cGame::PlaceUnits(const std::vector<T*>& list, const wchar_t* conflictLine, std::wstring_view fileName) {
    const std::wstring path = PatternFile(folderPattern, fileName);
    // Every conflict is logged; the first is the error the player reads.
    std::optional<std::pair<long long, std::wstring>> first;
    auto fail = [&](const cUnit& unit, std::wstring problem) {
        if (!first) first.emplace(unit.sourceLine, std::move(problem));
    };
    for (T* unit : list) {
        if (unit->column == -1 && unit->row == -1) continue;
        if (!map->IsInside(unit->column, unit->row)) {
            Log(L"ERROR: Unit %s (ID=%i) stands outside the map at (%i, %i)", unit->GetName(), unit->id,
                unit->column, unit->row);
            fail(*unit, Format(L"hex (%i, %i) is not on the map", unit->column, unit->row));
            continue;
        }
        sHex& hex = map->GetHex(unit->column, unit->row);
        if (hex.unit) {
            Log(conflictLine, unit->GetName(), unit->id, unit->column, unit->row, hex.unit->GetName(), hex.unit->id);
            fail(*unit, Format(L"hex (%i, %i) already holds %s (ID=%i, line %i)", unit->column, unit->row,
                               hex.unit->GetName(), hex.unit->id, static_cast<int>(hex.unit->sourceLine)));
            continue;
        }
        hex.unit = unit;
    }
    if (first) LoadError(path, first->first, L"Hex X, Hex Y", first->second);
}

void cGame::PlaceLandUnits() {
    PlaceUnits(units.landUnits, L"ERROR: Trying to place land unit %s (ID=%i) to hex (%i, %i) occupied by %s (ID=%i)",
               L"land_units.csv");
}

void cGame::PlaceAirUnits() {
    PlaceUnits(units.airUnits, L"ERROR: Trying to place air unit %s (ID=%i) to hex (%i, %i) occupied by %s (ID=%i)",
               L"air_units.csv");
}

void cGame::ReadyAirborneUnits() {
    for (cJednostkaLadowa* unit : units.landUnits)
        unit->turnsSinceParadrop = unit->OwnerConstants().Int(kParadropPauseSlot);
}

void cGame::ValidateHexOwners() {
    const int count = countries.Count();
    bool logged = false;
    auto bad = [count](int id) { return id == 0 || id > count; };
    for (int column = 0; column < map->GetWidth(); ++column)
        for (int row = 0; row < map->GetHeight(); ++row) {
            const sHex& hex = map->GetHex(column, row);
            if (hex.IsWater()) continue;
            if (bad(hex.controller)) {
                Log(L"ERR: Hex (%d, %d) ma nieprawidlowego posiadacza (%d)", column, row, int{hex.controller});
                logged = true;
            }
            if (bad(hex.owner)) {
                Log(L"ERR: Hex (%d, %d) ma nieprawidlowego wlasciciela (%d)", column, row, int{hex.owner});
                logged = true;
            }
            if (bad(hex.originalOwner)) {
                Log(L"ERR: Hex (%d, %d) ma nieprawidlowego wlasciciela pierwotnego (%d)", column, row,
                    int{hex.originalOwner});
                logged = true;
            }
        }
    if (logged)
        host_->ShowMessageBox(gStringBase.LookupText("invalid_hex_holders_title"), gStringBase.LookupText("invalid_hex_holders"),
                              cGameHost::eMessageIcon::kInformation);
}

void cGame::RequireCarriers() {
    const std::wstring path = PatternFile(folderPattern, L"land_units.csv");
    const wchar_t* field = L"TransporterID (-1=not on transporter)";
    std::map<int, const cJednostkaLadowa*> carried;  // by ship ID
    for (const cJednostkaLadowa* unit : units.landUnits) {
        if (unit->transporterId == -1) continue;
        const cJednostkaMorska* ship = FindNavalUnitById(unit->transporterId);
        if (!ship)
            LoadError(path, unit->sourceLine, field,
                      Format(L"unit %s (ID=%i) rides ship %i, which is not on the map", unit->GetName(), unit->id,
                             unit->transporterId));
        if (ship->GetType() != kCargoShip && ship->GetType() != kAmphibiousShip)
            LoadError(path, unit->sourceLine, field,
                      Format(L"unit %s (ID=%i) rides %s (ID=%i), which is neither a cargo nor an amphibious ship",
                             unit->GetName(), unit->id, ship->GetName(), ship->id));
        if (auto [at, added] = carried.emplace(ship->id, unit); !added)
            LoadError(path, unit->sourceLine, field,
                      Format(L"unit %s (ID=%i) rides %s (ID=%i), which already carries %s (ID=%i, line %i)",
                             unit->GetName(), unit->id, ship->GetName(), ship->id, at->second->GetName(),
                             at->second->id, static_cast<int>(at->second->sourceLine)));
    }
}

void cGame::CheckFleetIntegrity() {
    for (cJednostkaMorska* ship : units.navalUnits) {
        bool found = false;
        for (cFleet* fleet : fleets) {
            if (fleet->id != ship->fleetIdReference) continue;
            // A ship listed twice in one fleet would be moved and killed twice.
            if (std::find(fleet->ships.begin(), fleet->ships.end(), ship) == fleet->ships.end())
                fleet->ships.push_back(ship);
            ship->fleet = fleet;
            found = true;
            Log(Format(gStringBase.LookupText("%s_belongs_to_fleet_%s"), ship->GetName(), fleet->GetName()));
        }
        if (!found) {
            Log(L"Data integrity error: %s belongs to fleet id=%i, but no such fleet exists", ship->GetName(),
                ship->fleetIdReference);
            LoadError(PatternFile(folderPattern, L"naval_units.csv"), ship->sourceLine, L"Fleet ID",
                      Format(L"ship %s (ID=%i) belongs to fleet %i, which %s does not hold", ship->GetName(), ship->id,
                             ship->fleetIdReference, PatternFile(folderPattern, L"fleets.csv")));
        }
    }
    // A fleet holds at least one ship: one without any lost its ships' rows.
    for (const cFleet* fleet : fleets)
        if (fleet->ships.empty())
            FatalExit(Format(L"ERROR: %s holds no ship of fleet %s (ID=%i) of fleets.csv",
                             PatternFile(folderPattern, L"naval_units.csv"), fleet->GetName(), fleet->id),
                      1);
}

void cGame::AssignNextFreeIds() {
    sNextIds& next = units.nextIds;
    next = sNextIds{};
    std::stable_sort(fleets.begin(), fleets.end(), [](const cFleet* a, const cFleet* b) { return a->id < b->id; });
    std::stable_sort(units.navalUnits.begin(), units.navalUnits.end(),
                     [](const cUnit* a, const cUnit* b) { return a->id < b->id; });

    int largest = 0;
    for (const cFleet* fleet : fleets) largest = std::max(largest, fleet->id);
    next.fleet = NextId(largest);

    largest = 0;
    for (const cUnit* ship : units.navalUnits) largest = std::max(largest, ship->id);
    for (const cUnit* ship : units.navalPool) largest = std::max(largest, ship->id);
    next.naval = NextId(largest);

    largest = 0;
    for (auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const cUnit* unit : *list) largest = std::max(largest, unit->id);
    for (const cUnit* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryLand) largest = std::max(largest, unit->id);
    next.land = NextId(largest);

    largest = 0;
    for (const cUnit* unit : units.airUnits) largest = std::max(largest, unit->id);
    for (const cUnit* unit : units.landAirPool)
        if (unit->GetCategory() == kCategoryAir) largest = std::max(largest, unit->id);
    next.air = NextId(largest);

    next.convoy = NextId(convoyTable ? convoyTable->LargestId() : 0);
}

namespace {
void FinishLoad(cGame& game);
}  // namespace

int LoadNewScenario(const sLoadRequest& request, std::unique_ptr<cGameHost> host) {
    sLoadRequest copy = request;
    if (copy.mode == kStartPbemButton) copy.mode = kStartSavedGame;
    DeleteCurrentGame();
    cGame* game = new cGame(std::move(host), copy.folderPattern, copy.mode);
    try {
        FinishLoad(*game);
    } catch (...) {
        // A fatal handler that throws (a test's, the program's load): the game is torn down once, gGame cleared.
        DeleteCurrentGame();
        throw;
    }
    return 0;
}

namespace {

void FinishLoad(cGame& loaded) {
    cGame* game = &loaded;
    cGameHost& shown = game->Host();

    game->SetUpForPlay();

    shown.SetLoadingProgress(100);
    Log(L"-- Loading new scenario done!");
    game->SetState(kGameLoaded);
    {
        // The worker is not started here: whoever shows the game (the program's next screen, the harness)
        // starts it once it has set the worker up.
        GameLockGuard lock(__FILE__, __LINE__);
        shown.ShowNextScreen();
    }
}

}  // namespace
