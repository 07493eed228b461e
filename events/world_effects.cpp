// The effects of events on the world: directives of the computer player, the map, new units and the removal,
// freezing and transfer of units, each one handler in a table by method name.
#include "events/world_effects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "countries/country.h"
#include "events/event_conditions.h"
#include "events/event_methods.h"
#include "framework/string_base.h"
#include "game/area_control.h"
#include "game/artificial_harbour.h"
#include "game/country_operations.h"
#include "game/country_units.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "game/standing_ground.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/stored_ranges.h"
#include "kit/text_codec.h"
#include "map/camera.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/object_ids.h"
#include "units/report.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotFullSupply = 381;         // row 48
constexpr int kSlotShipHitPoints = 732;      // row 73, + ship type 40-45
constexpr int kSlotHarbourPrice = 1128;      // row 135, value 1
constexpr int kMaxLandStrength = 100;        // per cent
constexpr int kPartisanTries = 30;
constexpr int kPartisanRadius = 5;
constexpr int kLandingOrder = 2;             // a fleet's computer order: invade
constexpr int kMinPortSize = 1;
constexpr int kMaxPortSize = 9;  // the largest the sea-node file and the port pictures hold
constexpr int kTurnOrderGroups = 4;

// One running effect: its record, the game and the helpers every handler shares.
struct sRun {
    cGame& game;
    const sEventEffect& effect;

    int Int(int index) const { return TruncateEventParam(effect.param[static_cast<size_t>(index)]); }
    double Real(int index) const { return effect.param[static_cast<size_t>(index)]; }
    bool Given(int index) const { return IsGivenReal(effect.param[static_cast<size_t>(index)]); }
    const std::wstring& Name() const { return effect.paramString[0]; }
    cMap& Map() const { return *game.map; }
    sHex& Hex(int index) const { return game.map->GetHex(Int(index), Int(index + 1)); }
    cCountry& Country(int index) const { return *game.countries.ById(Int(index)); }

    // One ERROR line naming the effect, its line and event; the handler then returns it (false).
    template <class... Args>
    bool Refuse(std::wstring_view reason, const Args&... args) const {
        Log(L"ERROR: %s: %s", effect.Place(), Format(reason, args...));
        return false;
    }
};

using Handler = bool (*)(sRun& run);

bool IsLandType(int type) { return type >= kInfantry && type <= kAirborne; }
bool IsAirType(int type) { return type >= kFighter && type <= kStrategicBomber; }
bool IsShipType(int type) { return type >= kAircraftCarrier && type <= kAmphibiousShip; }

// Areas are rectangles that may reach beyond the map: their corners are not checked as hexes.
bool IsAreaMethod(std::wstring_view method) {
    return method == L"New.StartWinterArea" || method == L"New.EndWinterArea" || method == L"New.StartMudArea" ||
           method == L"New.EndMudArea" || method == L"Area.ChangeEffectivityOfAllUnits";
}

// Whether a value parameter (kind '.') of the method is one an effect may take: a number within what a save
// holds. Unit.Remove's parameters name units, whose IDs go higher: any number.
bool IsSensibleValue(const sEventMethod& row, double value) {
    if (std::wstring_view(row.name) == L"Unit.Remove") return !std::isnan(value);
    return std::fabs(value) <= kMaxReal;  // false for NaN
}

// A parameter as a refusal shows it: every digit it holds ("1000001", "0.5", "1e+300"), or "nan", "-inf".
std::wstring DescribeParam(double value) {
    if (std::isnan(value)) return L"nan";
    if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? DecodeUtf8(std::string_view(text, static_cast<size_t>(end - text))) : Format(L"%g", value);
}

}  // namespace

bool EffectParamsSensible(const sEventMethod& row, const sEventEffect& effect) {
    auto refuse = [&](const std::wstring& reason) {
        Log(L"ERROR: %s: %s", effect.Place(), reason);
        return false;
    };
    // The table's required parameters: a record not checked by the loader may lack them.
    for (int k = 0; k < row.params && k < kEventParamCount; ++k)
        if (!IsGivenReal(effect.param[static_cast<size_t>(k)])) return refuse(Format(L"param%i is not given", k));
    for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k) {
        const double value = effect.param[static_cast<size_t>(k)];
        if (row.Kind(k) == eEventParamKind::kValue && IsGivenReal(value) && !IsSensibleValue(row, value))
            return refuse(Format(L"param%i lies outside -1000000 to 1000000 (%s)", k, DescribeParam(value)));
    }
    return true;
}

bool EffectReceiversMayReceive(const cGame& game, const sEventMethod& row, const sEventEffect& effect) {
    for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k) {
        if (row.Kind(k) != eEventParamKind::kReceiver) continue;
        const int id = TruncateEventParam(effect.param[static_cast<size_t>(k)]);
        const cCountry* country = game.countries.ById(id);
        if (country && !CountryMayReceive(*country)) {
            Log(L"ERROR: %s: param%i names %s (country %i), which is not active: it is handed no land, units, ships "
                L"or convoys",
                effect.Place(), k, country->name, id);
            return false;
        }
    }
    return true;
}

namespace {

// Every parameter the method's row gives a kind: it must name what the kind says. The first that does not
// refuses the effect.
bool ParamsInRange(const sEventMethod& row, sRun& run) {
    cGame& game = run.game;
    const bool area = IsAreaMethod(run.effect.method);
    for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k) {
        const eEventParamKind kind = row.Kind(k);
        const int value = run.Int(k);
        const bool given = run.Given(k);
        switch (kind) {
            case eEventParamKind::kValue:  // EffectParamsSensible's
            case eEventParamKind::kRow:
            case eEventParamKind::kFlag:
            case eEventParamKind::kCommander:
            case eEventParamKind::kUnitType:
                break;
            case eEventParamKind::kCountry:
            case eEventParamKind::kReceiver:  // whether it may receive: EffectReceiversMayReceive
                if (!given || !game.countries.ById(value)) return run.Refuse(L"param%i names no country (%i)", k, value);
                break;
            case eEventParamKind::kHexOrReserve:
                if (value == -1 && k + 1 < kEventParamCount && run.Int(k + 1) == -1) break;
                [[fallthrough]];
            case eEventParamKind::kHex:
            case eEventParamKind::kCity:
            case eEventParamKind::kBeach: {
                if (area) break;
                const int rowValue = k + 1 < kEventParamCount ? run.Int(k + 1) : 0;
                if (!game.map || !game.map->IsInside(value, rowValue))
                    return run.Refuse(L"param%i and param%i name no hex of the map (%i, %i)", k, k + 1, value, rowValue);
                break;
            }
            case eEventParamKind::kSeaNode:
                if (!game.seaGraph.IsValidId(value)) return run.Refuse(L"param%i names no sea node (%i)", k, value);
                break;
            case eEventParamKind::kSeaZone:
                if (!game.seaGraph.IsValidId(value) || game.seaGraph.Node(value).IsPort())
                    return run.Refuse(L"param%i names no sea zone (%i)", k, value);
                break;
            case eEventParamKind::kPort:
                if (!game.seaGraph.IsValidId(value) || !game.seaGraph.Node(value).IsPort())
                    return run.Refuse(L"param%i names no port (%i)", k, value);
                break;
            case eEventParamKind::kTechnology:
                if (value < 0 || value >= kTechnologyCount) return run.Refuse(L"param%i names no technology (%i)", k, value);
                break;
            case eEventParamKind::kPosition:
                if (value < 1 || value > row.positions)
                    return run.Refuse(L"param%i is no position 1-%i (%i)", k, row.positions, value);
                break;
            case eEventParamKind::kLandType:
                if (!IsLandType(value)) return run.Refuse(L"param%i names no land unit type (%i)", k, value);
                break;
            case eEventParamKind::kAirType:
                if (!IsAirType(value)) return run.Refuse(L"param%i names no air unit type (%i)", k, value);
                break;
            case eEventParamKind::kShipType:
                if (!IsShipType(value)) return run.Refuse(L"param%i names no ship type (%i)", k, value);
                break;
            case eEventParamKind::kLevel:
                if (value < 1 || value > 5) return run.Refuse(L"param%i is no unit level 1-5 (%i)", k, value);
                break;
        }
    }
    return true;
}

// ------------------------------------------------------------------------------------------------------------
// The computer player's directives: p0 is the country whose AI data change.

sCountryAiData& Ai(sRun& run) { return run.Country(0).aiData; }

bool AddInvasionTarget(sRun& run) {
    Ai(run).currentTargets.push_back({run.Int(1), run.Int(2), run.Int(3)});
    return true;
}
bool RemoveInvasionTarget(sRun& run) {
    const int column = run.Int(1), row = run.Int(2);
    std::erase_if(Ai(run).currentTargets, [&](const auto& t) { return t.a == column && t.b == row; });
    return true;
}
bool SetMakesSeaInvasions(sRun& run) {
    Ai(run).makesSeaInvasions = run.Real(1) != 0.0;
    return true;
}
bool SetMaxFrontsForSeaInvasion(sRun& run) {
    Ai(run).maxFrontsForSeaInvasion = run.Int(1);
    return true;
}
// The city on the hex of p1, p2 joins the list unless it is listed already.
bool AddCityOnce(sRun& run, std::vector<cCity*>& list) {
    cCity* city = run.Hex(1).city;
    if (city && std::find(list.begin(), list.end(), city) == list.end()) list.push_back(city);
    return true;
}
bool AddDoNotAttackCity(sRun& run) { return AddCityOnce(run, Ai(run).doNotAttackCities); }
bool AddExtraCityToGarrison(sRun& run) { return AddCityOnce(run, Ai(run).extraCitiesToGarrison); }
bool RemoveDoNotAttackCity(sRun& run) {
    run.Country(0).RemoveDoNotAttackCity(run.Map(), run.Int(1), run.Int(2));
    return true;
}
bool AddCountryToPress(sRun& run) {
    // The placeholder that closes each impulse joins no alliance: nobody presses it, and it presses nobody.
    for (int k : {0, 1})
        if (run.game.countries.IsCloser(run.Int(k)))
            return run.Refuse(L"param%i names %s (country %i), which closes each impulse and is pressed by nobody "
                              L"and presses nobody",
                              k, run.Country(k).name, run.Int(k));
    Ai(run).countriesToPress.push_back(run.Int(1));
    return true;
}
bool SetDesiredStrategicMovementPoints(sRun& run) {
    Ai(run).desiredStrategicMovementPoints = run.Int(1);
    return true;
}
bool SetDesiredTechLevel(sRun& run) {
    Ai(run).desiredTechLevels[static_cast<size_t>(run.Int(1))] = run.Int(2);
    return true;
}
bool AddSeaZoneToPatrolList(sRun& run) {
    auto& list = Ai(run).seaZonesToPatrol;
    const int zone = run.Int(1);
    auto found = std::find_if(list.begin(), list.end(), [zone](const auto& p) { return p.a == zone; });
    if (found != list.end()) found->b = run.Int(2);
    else list.push_back({zone, run.Int(2)});
    return true;
}
bool RemoveSeaZoneFromPatrolList(sRun& run) {
    auto& list = Ai(run).seaZonesToPatrol;
    const int zone = run.Int(1);
    auto found = std::find_if(list.begin(), list.end(), [zone](const auto& p) { return p.a == zone; });
    if (found != list.end()) list.erase(found);
    return true;
}
bool AddPortForObligatoryInvasion(sRun& run) {
    cCity* city = run.Hex(1).city;
    if (!city) return true;
    // The saved list is read back only with ports in it.
    if (!city->IsPort()) return run.Refuse(L"the city at (%i, %i) is no port", run.Int(1), run.Int(2));
    auto& list = Ai(run).obligatorySeaInvasionTargets;
    if (run.Int(3) == 0) list.push_back(city);
    else list.insert(list.begin(), city);
    return true;
}
bool RemovePortForObligatoryInvasion(sRun& run) {
    cCity* city = run.Hex(1).city;
    if (city) std::erase(Ai(run).obligatorySeaInvasionTargets, city);
    return true;
}
bool TransportUnitsToFrontsBySea(sRun& run) {
    Ai(run).transportsUnitsToFrontsBySea = run.Int(1) != 0;
    return true;
}
bool SetMultipleSideAttackPreferences(sRun& run) {
    Ai(run).multipleSideAttackPreferences = {run.Int(1), run.Int(2), run.Int(3)};
    return true;
}
bool SetOneSideAttackPreferences(sRun& run) {
    Ai(run).oneSideAttackPreferences = {run.Int(1), run.Int(2), run.Int(3)};
    return true;
}
bool SetFortLevelToHoldAtAllCost(sRun& run) {
    Ai(run).fortLevelToHoldAtAllCost = run.Int(1);
    return true;
}
bool NewUnitPurchasePreferences(sRun& run) {
    Ai(run).newUnitPurchasePreferences[static_cast<size_t>(run.Int(1) - 1)] = run.Int(2);
    return true;
}
bool SetMaxSafeMoveCost(sRun& run) {
    Ai(run).maxSafeMoveCost = run.Int(1);
    return true;
}
bool SetDesiredLandForcesStructure(sRun& run) {
    Ai(run).desiredLandForcesStructure[static_cast<size_t>(run.Int(1) - 1)] = run.Int(2);
    return true;
}
bool SetMinRatioToPatchFront(sRun& run) {
    Ai(run).minRatioToPatchFront = static_cast<float>(run.Real(1));
    return true;
}
bool SetMaxUnitCountOnFront(sRun& run) {
    Ai(run).maxUnitCountOnFront = run.Int(1);
    return true;
}
bool SetMaxCoveringUnitDistance(sRun& run) {
    Ai(run).maxCoveringUnitDistance = run.Int(1);
    return true;
}
bool SetAICarrierTargetsPriorities(sRun& run) {
    std::array<int, 9> values{};
    for (size_t k = 0; k < values.size(); ++k) values[k] = run.Int(static_cast<int>(k));
    for (const auto& country : run.game.countries) country->aiData.carrierTargetsPriorities = values;
    return true;
}
bool ChangeAICarrierTargetsPriorities(sRun& run) {
    Ai(run).carrierTargetsPriorities[static_cast<size_t>(run.Int(1) - 1)] = run.Int(2);
    return true;
}

// ------------------------------------------------------------------------------------------------------------
// The map, territory, cities, ports, weather and the view.

bool SetFortLevel(sRun& run) {
    const int level = run.Int(2);
    // The fort pictures and tables end at the highest level, and the map file refuses a hex above it.
    if (level < 0 || level > kMaxFortLevel) return run.Refuse(L"fort level %i lies outside 0-%i", level, kMaxFortLevel);
    run.Hex(0).fortLevel = static_cast<uint8_t>(level);
    return true;
}
bool ChangeFortLevel(sRun& run) {
    sHex& hex = run.Hex(0);
    const double value = static_cast<double>(hex.fortLevel) + run.Real(2);
    hex.fortLevel = static_cast<uint8_t>(value < 0.0 ? 0 : std::min(TruncToInt(value), kMaxFortLevel));
    return true;
}
bool ChangeStripe(sRun& run, bool originalOwner) {
    const int column = run.Int(0), row = run.Int(1), count = run.Int(2), country = run.Int(3);
    // The map logs the design's line; this one names the effect, its line and its event.
    const bool changed = originalOwner ? ChangeStripeControllerOwnerAndOriginalOwner(run.Map(), column, row, count, country)
                                       : ChangeStripeControllerAndOwner(run.Map(), column, row, count, country);
    if (changed) return true;
    return run.Refuse(L"a stripe of %i hexes down from (%i, %i) for country %i is empty, leaves the map or names no "
                      L"country; nothing changed",
                      count, column, row, country);
}
bool StripeControllerAndOwner(sRun& run) { return ChangeStripe(run, false); }
bool StripeControllerOwnerAndOriginalOwner(sRun& run) { return ChangeStripe(run, true); }
bool TransferTerritory(sRun& run) {
    TransferCountryHexes(run.Map(), run.Int(0), run.Int(1));
    return true;
}
bool SetCityProductionPoints(sRun& run) {
    if (cCity* city = run.Hex(0).city) city->productionPoints = static_cast<float>(run.Real(2));
    return true;
}
bool ChangeCityProductionPoints(sRun& run) {
    if (cCity* city = run.Hex(0).city)
        city->productionPoints = static_cast<float>(
            std::clamp(static_cast<double>(city->productionPoints) + run.Real(2), -kMaxReal, kMaxReal));
    return true;
}
bool SetCityOwnSupply(sRun& run) {
    if (cCity* city = run.Hex(0).city) city->supply = std::max(run.Int(2), 0);
    return true;
}
bool ChangeCityOwnSupply(sRun& run) {
    if (cCity* city = run.Hex(0).city)
        city->supply = std::clamp(TruncToInt(static_cast<double>(city->supply) + run.Real(2)), 0, kMaxCount);
    return true;
}
bool SetCityType(sRun& run) {
    cCity* city = run.Hex(0).city;
    if (!city) return true;
    const int type = run.Int(2);
    if (type < CITY_REGULAR_SUPPLY || type > CITY_RESOURCES) return run.Refuse(L"city type %i lies outside 0-4", type);
    const bool port = type == CITY_PORT_SUPPLY || type == CITY_PORT;
    // A port needs the sea node whose main hex is the city's: every later lookup of it would end the game.
    if (port && run.game.seaGraph.FindNodeByMainHex(city->column, city->row) == -1)
        return run.Refuse(L"the city at (%i, %i) has no sea node to be a port", city->column, city->row);
    // Convoys and the computer's invasion lists name a port by its node: it stays a port.
    if (!port && city->IsPort())
        return run.Refuse(L"the port at (%i, %i) cannot become a city without a port", city->column, city->row);
    // The city graph is read again at every load, and a link to a resources site is refused there.
    if (type == CITY_RESOURCES && city->type != CITY_RESOURCES)
        if (const sCityLink* link = run.game.citiesDiagram.FirstLinkTo(city))
            return run.Refuse(L"%s at (%i, %i) is a city of the city graph (line %i of its table links to it) and "
                              L"cannot become a resources site",
                              city->GetName(), city->column, city->row, static_cast<int>(link->line));
    city->type = type;
    return true;
}
int ClampPortSize(double value) {
    if (value <= kMinPortSize) return kMinPortSize;
    if (value >= kMaxPortSize) return kMaxPortSize;
    return TruncToInt(value);
}
// A port never holds more than its maximum: a lower maximum takes the current size down with it.
void SetMaxPortSize(sWezelGrafuMorz& node, int size) {
    node.maxPortSize = size;
    node.portSize = std::min(node.portSize, size);
}
bool SetPortSize(sRun& run) {
    SetMaxPortSize(run.game.seaGraph.Node(run.Int(0)), ClampPortSize(run.Real(1)));
    return true;
}
bool ChangePortSize(sRun& run) {
    sWezelGrafuMorz& node = run.game.seaGraph.Node(run.Int(0));
    SetMaxPortSize(node, ClampPortSize(static_cast<double>(node.maxPortSize) + run.Real(1)));
    return true;
}
// The land hexes of the rectangle p0, p1 - p2, p3 (both corners included, clipped to the map) get the weather
// and the roll flag; columns outer, rows inner.
bool WeatherArea(sRun& run, int weather, bool roll) {
    const cMap& map = run.Map();
    const int firstColumn = std::max(run.Int(0), 0), lastColumn = std::min(run.Int(2), map.GetWidth() - 1);
    const int firstRow = std::max(run.Int(1), 0), lastRow = std::min(run.Int(3), map.GetHeight() - 1);
    for (int column = firstColumn; column <= lastColumn; ++column)
        for (int row = firstRow; row <= lastRow; ++row) {
            sHex& hex = run.Map().GetHex(column, row);
            if (hex.IsWater()) continue;
            hex.weather = weather;
            hex.weatherRoll = roll ? 1 : 0;
        }
    return true;
}
bool StartWinterArea(sRun& run) { return WeatherArea(run, WEATHER_SNOW, run.Int(4) != 0); }
bool EndWinterArea(sRun& run) { return WeatherArea(run, WEATHER_GOOD, true); }
bool StartMudArea(sRun& run) { return WeatherArea(run, WEATHER_MUD, run.Int(4) != 0); }
bool EndMudArea(sRun& run) { return WeatherArea(run, WEATHER_GOOD, true); }
bool CenterView(sRun& run) {
    const int column = run.Int(0), row = run.Int(1);
    CenterAtHex(column, row);
    // Where the next country to move finds the map when its turn begins.
    if (cCountry* next = run.game.NextCountry())
        next->SetViewPosition(static_cast<float>(column * 83), static_cast<float>(row * 98), gMapGlobals.requestedZoom);
    return true;
}

// ------------------------------------------------------------------------------------------------------------
// New units, ships, harbours and commanders.

// A land unit as the events make it, not yet in any list: the next land ID, no hex, no commander.
cJednostkaLadowa* NewLandUnit(cGame& game, int owner, int type, int level, int strength, const std::wstring& name) {
    auto* unit = new cJednostkaLadowa;
    unit->owner = owner;
    unit->SetName(name);
    unit->column = unit->row = -1;
    unit->SetType(type);
    unit->level = level;
    unit->SetStrengthPercent(strength);
    unit->SetActionPoints(0);
    unit->SetStartingActionPoints(0);
    unit->attacked = unit->wasAttacked = false;
    unit->SetSupplySourceCol(-1);
    unit->SetSupplySourceRow(-1);
    unit->SetCommanderId(nullptr);
    unit->shoreBombardmentEffect = 0.0f;
    unit->inReserve = false;
    unit->freezeTime = 0;
    unit->computerOrder = 0;
    unit->computerTargetColumn = unit->computerTargetRow = -1;
    unit->computerUltimateTargetColumn = unit->computerUltimateTargetRow = -1;
    unit->spottedLevel = 6;
    unit->availableIn = 0;
    const cCountry* country = game.countries.ById(owner);
    unit->SetSupply(country ? country->constants.Int(kSlotFullSupply) : 0);
    unit->RecomputeEffectiveness();
    return unit;
}

// The unit stands on the hex: the hex holds it and the land list has it.
void PutOnHex(cGame& game, cJednostkaLadowa* unit, sHex& hex) {
    unit->column = hex.column;
    unit->row = hex.row;
    unit->lastColumn = hex.column;
    unit->lastRow = hex.row;
    hex.unit = unit;
    game.units.landUnits.push_back(unit);
}

bool LandStrengthInRange(sRun& run, int index) {
    const int strength = run.Int(index);
    if (strength < 1 || strength > kMaxLandStrength) return run.Refuse(L"strength %i lies outside 1-100", strength);
    return true;
}

// p0, p1 hex or -1, -1; p2 owner, p3 type, p4 level, p5 strength.
bool AddLandUnit(sRun& run) {
    if (!LandStrengthInRange(run, 5)) return false;
    const int column = run.Int(0), row = run.Int(1);
    if (column == -1 && row == -1) {
        cJednostkaLadowa* unit = NewLandUnit(run.game, run.Int(2), run.Int(3), run.Int(4), run.Int(5), run.Name());
        unit->inReserve = true;
        run.game.units.landAirPool.push_back(unit);
        return true;
    }
    sHex& hex = run.Hex(0);
    // A unit stands only on land its country or an ally holds: any other hex cannot take it.
    if (hex.unit || !hex.IsGroundFor(run.Int(2))) return true;
    PutOnHex(run.game, NewLandUnit(run.game, run.Int(2), run.Int(3), run.Int(4), run.Int(5), run.Name()), hex);
    return true;
}
bool AddUnitAndPassControl(sRun& run) {
    if (!LandStrengthInRange(run, 5)) return false;
    sHex& hex = run.Hex(0);
    if (hex.unit) return true;
    if (hex.IsWater()) return run.Refuse(L"(%i, %i) is a sea hex", run.Int(0), run.Int(1));
    PutOnHex(run.game, NewLandUnit(run.game, run.Int(2), run.Int(3), run.Int(4), run.Int(5), run.Name()), hex);
    hex.SetController(run.Map(), run.Int(2));
    return true;
}
// Partisans rise on a free hex of the city's controller within five hexes, never in the city's own column or row.
bool FirePartisans(sRun& run) {
    if (!LandStrengthInRange(run, 5)) return false;
    const int cityColumn = run.Int(0), cityRow = run.Int(1), country = run.Int(2);
    cMap& map = run.Map();
    const sHex& cityHex = map.GetHex(cityColumn, cityRow);
    if (cityHex.controller == country) return true;
    for (int attempt = 0; attempt < kPartisanTries; ++attempt) {
        const int column = RandomRange(cityColumn - kPartisanRadius, cityColumn + kPartisanRadius + 1);
        const int row = RandomRange(cityRow - kPartisanRadius, cityRow + kPartisanRadius + 1);
        if (!map.IsInside(column, row) || column == cityColumn || row == cityRow) continue;
        sHex& hex = map.GetHex(column, row);
        if (hex.unit || hex.IsWater() || hex.controller != cityHex.controller) continue;
        if (HexDistance(cityColumn, cityRow, column, row) > kPartisanRadius) continue;
        if (!InSameTopographyGroup(cityColumn, cityRow, column, row)) continue;
        PutOnHex(run.game, NewLandUnit(run.game, country, run.Int(3), run.Int(4), run.Int(5), run.Name()), hex);
        hex.SetController(map, country);
        return true;
    }
    return true;
}
// p0 owner, p1, p2 hex or -1, -1, p3 type, p4 level, p5 strength. A hex that cannot take it sends it to the pool.
bool AddAirUnit(sRun& run) {
    const int strength = run.Int(5);
    if (strength < 1 || strength > kMaxStrength) return run.Refuse(L"strength %i lies outside 1-%i", strength, kMaxStrength);
    auto* unit = new cJednostkaLotnicza;
    unit->owner = run.Int(0);
    unit->SetName(run.Name());
    unit->SetType(run.Int(3));
    unit->level = run.Int(4);
    unit->SetStrength(strength);
    unit->SetActionPoints(0);
    unit->SetStartingActionPoints(0);
    unit->attacked = unit->wasAttacked = false;
    unit->SetSupplySourceCol(-1);
    unit->SetSupplySourceRow(-1);
    unit->SetCommanderId(nullptr);
    unit->spottedLevel = 6;
    unit->availableIn = 0;
    unit->SetSupply(run.Country(0).constants.Int(kSlotFullSupply));
    unit->RecomputeEffectiveness();
    const int column = run.Int(1), row = run.Int(2);
    sHex* hex = run.Map().IsInside(column, row) ? &run.Map().GetHex(column, row) : nullptr;
    // A unit in the pool has no hex (a kept hex would put it back on the map at the next load).
    if (!hex || hex->unit || !unit->MayStandOn(*hex)) {
        unit->column = unit->row = -1;
        unit->inReserve = true;
        run.game.units.landAirPool.push_back(unit);
        return true;
    }
    unit->column = column;
    unit->row = row;
    unit->inReserve = false;
    hex->unit = unit;
    run.game.units.airUnits.push_back(unit);
    return true;
}
// A ship of the owner's maximum hit points for its type, in the naval reserve, with the next ship ID.
cJednostkaMorska* NewShip(cGame& game, int owner, int type, const std::wstring& name) {
    auto* ship = new cJednostkaMorska;
    ship->id = TakeNavalId(game.units);
    ship->owner = owner;
    ship->SetType(type);
    ship->SetName(name);
    const cCountry* country = game.countries.ById(owner);
    ship->hitPoints = ship->maxHitPoints = std::max(1, country ? country->constants.Int(kSlotShipHitPoints + type) : 1);
    ship->commander = nullptr;
    ship->supportCommander = -1;
    ship->inReserve = true;
    ship->shoreBombardmentDone = ship->airstrikeDone = ship->reconDone = false;
    ship->canBeRepaired = true;
    ship->availableIn = 0;
    ship->lastTurnInPort = game.info.turn;
    return ship;
}
bool AddNavalUnitToReserve(sRun& run) {
    run.game.units.navalPool.push_back(NewShip(run.game, run.Int(0), run.Int(1), run.Name()));
    return true;
}
// p0 owner, p1, p2 hex: a harbour on land that no unit holds; water or a held hex gets half its price back.
bool AddMulberry(sRun& run) {
    cCountry& owner = run.Country(0);
    sHex& hex = run.Hex(1);
    if (hex.unit || !hex.IsGroundFor(owner.id)) {
        owner.ChangeProductionPoints(0.5 * static_cast<double>(owner.constants.Float(kSlotHarbourPrice)));
        return true;
    }
    PlaceArtificialHarbour(run.game, hex, owner, run.Name());
    Log(L"Mulberry  \"%s\" created at (%d, %d) for country %s", run.Name(), run.Int(1), run.Int(2), owner.name);
    return true;
}
// A new fleet of the owner in the node, named as the events' transports are.
cFleet* NewTransportFleet(cGame& game, int owner, int node) {
    auto* fleet = new cFleet;
    fleet->formation = 0;
    fleet->id = TakeFleetId(game.units, &game.fleets);
    fleet->owner = owner;
    fleet->node = node;
    fleet->SetName(Format(gStringBase.LookupText("new_transporter_fleet_#%i"), fleet->id));
    fleet->moved = false;
    game.fleets.push_back(fleet);
    return fleet;
}
enum class eEmbarkedFleet { kOwnersFirst, kNewWithDestination, kLanding };
// p0 node, p1 ship type, p2 owner, p3 land type, p4 level, p5 strength; p6, p7 by the kind.
bool AddEmbarkedLandUnit(sRun& run, eEmbarkedFleet kind) {
    const int shipType = run.Int(1);
    // Only cargo and amphibious ships carry troops; any other would end the next load.
    if (shipType != kCargoShip && shipType != kAmphibiousShip)
        return run.Refuse(L"ship type %i carries no land unit", shipType);
    if (!LandStrengthInRange(run, 5)) return false;
    cGame& game = run.game;
    const int nodeId = run.Int(0), owner = run.Int(2);
    sWezelGrafuMorz& node = game.seaGraph.Node(nodeId);
    const bool ownPort = node.IsPort() && game.map->IsInside(node.column, node.row) &&
                         game.map->GetHex(node.column, node.row).controller == owner;
    if (!node.IsPort() || ownPort) {
        cJednostkaLadowa* unit = NewLandUnit(game, owner, run.Int(3), run.Int(4), run.Int(5), run.Name());
        cJednostkaMorska* ship = NewShip(game, owner, shipType, run.Name());
        ship->inReserve = false;
        ship->carriedUnit = unit;
        game.units.navalUnits.push_back(ship);
        cFleet* fleet = nullptr;
        if (kind == eEmbarkedFleet::kOwnersFirst) {
            for (cFleet* candidate : game.fleets)
                if (candidate->owner == owner && candidate->node == nodeId) {
                    fleet = candidate;
                    break;
                }
        } else if (kind == eEmbarkedFleet::kLanding) {
            for (cFleet* candidate : game.fleets)
                if (candidate->owner == owner && candidate->node == nodeId && candidate->aiOrder == kLandingOrder &&
                    candidate->aiInvasionColumn == run.Int(6) && candidate->aiInvasionRow == run.Int(7)) {
                    fleet = candidate;
                    break;
                }
        }
        if (!fleet) {
            fleet = NewTransportFleet(game, owner, nodeId);
            if (kind == eEmbarkedFleet::kNewWithDestination) {
                fleet->aiDestinationNode = run.Int(6);
                // Only an order the fleets know: a saved game must load again.
                const int order = run.Int(7);
                fleet->aiOrder = order >= FLEET_AI_FREE && order < kFleetAiOrderCount ? order : FLEET_AI_FREE;
                if (fleet->aiOrder != order) Log(L"WARNING: SeaNode.AddLandUnitWithDest: %d is no fleet order, the fleet is free", order);
            } else if (kind == eEmbarkedFleet::kLanding) {
                fleet->aiOrder = kLandingOrder;
                fleet->aiInvasionColumn = run.Int(6);
                fleet->aiInvasionRow = run.Int(7);
                const int target = run.Hex(6).seaNode;
                fleet->aiDestinationNode = target != 0 ? target : -1;
                if (target == 0)
                    Log(L"Nieprawidłowy event SeaNode.AddLandingLandUnit: chce inwazji na hex %d, %d ktory jest srodladowy",
                        run.Int(6), run.Int(7));
            }
        }
        fleet->ships.push_back(ship);
        ship->fleet = fleet;
        ship->fleetIdReference = fleet->id;
        unit->SetTransporter(ship);
        (shipType == kCargoShip ? game.units.landUnitsOnTransports : game.units.landUnitsOnAmphibious).push_back(unit);
    }
    if (kind == eEmbarkedFleet::kLanding) {
        const cCountry* next = game.NextCountry();
        CalculateNavalVisibilityFor(node, next ? next->id : owner, false);
    } else {
        CalculateNavalVisibility(node, false);
    }
    return true;
}
bool SeaNodeAddLandUnit(sRun& run) { return AddEmbarkedLandUnit(run, eEmbarkedFleet::kOwnersFirst); }
bool SeaNodeAddLandUnitWithDest(sRun& run) { return AddEmbarkedLandUnit(run, eEmbarkedFleet::kNewWithDestination); }
bool SeaNodeAddLandingLandUnit(sRun& run) { return AddEmbarkedLandUnit(run, eEmbarkedFleet::kLanding); }
// p0 node, p1 owner, p2 type, p3 hit points (optional, at most the type's maximum).
bool SeaNodeAddNavalUnit(sRun& run) {
    cGame& game = run.game;
    // A ship is never made sunk.
    if (run.Given(3) && run.Int(3) < 1) return run.Refuse(L"hit points %i are below 1", run.Int(3));
    cJednostkaMorska* ship = NewShip(game, run.Int(1), run.Int(2), run.Name());
    if (!run.Given(3))
        Log(L"ERROR: param%i for effect at line %i is not defined!", 3, run.effect.line);
    else
        ship->hitPoints = std::min(run.Int(3), ship->maxHitPoints);
    ship->hitPoints = std::min(ship->hitPoints, kMaxStrength);
    game.units.navalPool.push_back(ship);
    const int nodeId = run.Int(0);
    sWezelGrafuMorz& node = game.seaGraph.Node(nodeId);
    if (node.IsPort()) {
        if (game.map->IsInside(node.column, node.row) && game.map->GetHex(node.column, node.row).controller == ship->owner)
            ship->FormFleet(nodeId);
    } else {
        ship->PlaceShipAtSeaNode(nodeId);
    }
    CalculateNavalVisibility(node, false);
    return true;
}
// p0 country, p1 skill, p2 experience: the next commander ID is above every one the game has (while there is one).
bool AddCommander(sRun& run) {
    const std::vector<sCommander*>& commanders = run.game.units.commanders;
    int highest = 0;
    for (const sCommander* other : commanders) highest = std::max(highest, other->id);
    const int id = TakeObjectId(highest, [&commanders] {
        std::vector<int> ids;
        for (const sCommander* other : commanders) ids.push_back(other->id);
        return ids;
    });
    auto* commander = new sCommander;
    commander->id = id;
    commander->country = run.Int(0);
    commander->skill = run.Int(1);
    commander->experience = run.Int(2);
    commander->type = kCategoryLand;
    commander->state = kCommanderFree;
    commander->unit = nullptr;
    commander->SetName(run.Name());
    run.game.units.commanders.push_back(commander);
    return true;
}

// ------------------------------------------------------------------------------------------------------------
// Removing, freezing and transferring units.

cJednostkaLadowa* LandUnitOn(sRun& run) { return dynamic_cast<cJednostkaLadowa*>(run.Hex(0).unit.get()); }

bool TeleportUnit(sRun& run) {
    // A land or air unit never stands on water: the next load would refuse the save.
    if (run.Hex(2).IsWater()) return run.Refuse(L"(%i, %i) is a sea hex", run.Int(2), run.Int(3));
    cUnit* unit = run.Hex(0).unit;
    if (!unit) return true;
    // Nor on land of a neutral or an enemy that nobody took: the same reader refuses it.
    if (!unit->MayStandOn(run.Hex(2)))
        return run.Refuse(L"(%i, %i) is held by country %i, neither the unit's own nor an ally", run.Int(2), run.Int(3),
                          int{run.Hex(2).controller});
    unit->MoveToEmptyHex(run.Int(2), run.Int(3));
    return true;
}
bool FreezeUnit(sRun& run) {
    if (cJednostkaLadowa* unit = LandUnitOn(run)) unit->freezeTime = run.Int(2);
    return true;
}
bool FreezeUnitIfOwned(sRun& run) {
    cJednostkaLadowa* unit = LandUnitOn(run);
    if (unit && unit->owner == run.Int(3)) unit->freezeTime = run.Int(2);
    return true;
}
bool UnfreezeUnit(sRun& run) {
    if (cJednostkaLadowa* unit = LandUnitOn(run)) unit->UnfreezeAndRefill();
    return true;
}
// p0 owner (0 or less: any), p1 type (not a land or air type: any), p2 ID (below 0: one at random).
bool RemoveUnit(sRun& run) {
    cGame& game = run.game;
    const int owner = run.Int(0), id = run.Int(2);
    int type = run.Int(1);
    if (!IsLandType(type) && !IsAirType(type)) type = -1;
    auto matches = [&](const cUnit* unit) {
        return (owner <= 0 || unit->owner == owner) && (type == -1 || unit->GetType() == type);
    };
    cUnit* victim = nullptr;
    if (id >= 0) {
        for (cJednostkaLadowa* unit : game.units.landUnits)
            if (unit->id == id && matches(unit)) {
                victim = unit;
                break;
            }
        if (!victim)
            for (cJednostkaLotnicza* unit : game.units.airUnits)
                if (unit->id == id && matches(unit)) {
                    victim = unit;
                    break;
                }
    } else {
        std::vector<cUnit*> found;
        for (cJednostkaLadowa* unit : game.units.landUnits)
            if (matches(unit)) found.push_back(unit);
        for (cJednostkaLotnicza* unit : game.units.airUnits)
            if (matches(unit)) found.push_back(unit);
        if (!found.empty()) victim = found[static_cast<size_t>(RandomRange(0, static_cast<int>(found.size()) - 1))];
    }
    if (victim) victim->Kill();
    return true;
}
bool KillUnitOnHex(sRun& run) {
    if (cUnit* unit = run.Hex(0).unit) unit->Kill();
    return true;
}
bool KillAllLand(sRun& run) {
    KillAllLandUnits(run.Country(0), run.game);
    return true;
}
bool KillAllAir(sRun& run) {
    KillAllAirUnits(run.Country(0), run.game);
    return true;
}
bool KillAllNaval(sRun& run) {
    KillAllNavalUnits(run.Country(0), run.game);
    return true;
}
bool KillAllInReserve(sRun& run) {
    run.game.DeleteProductionUnitsOfCountry(run.Int(0));
    return true;
}
bool GiveNavalUnits(sRun& run) {
    ChangeOwnershipOfAllNavalUnits(run.Country(0), run.game, run.Int(1));
    return true;
}
bool GiveAirUnits(sRun& run) {
    ChangeOwnershipOfAllAirUnits(run.Country(0), run.game, run.Int(1));
    return true;
}
bool UnfreezeAll(sRun& run) {
    UnfreezeAllUnits(run.Country(0), run.game);
    return true;
}
bool SetFreezeLevelOfFrozen(sRun& run) {
    SetFreezeLevelForAllFrozenUnits(run.Country(0), run.game, run.Int(1));
    return true;
}
// The events' share of a unit's effectiveness, held within what the unit files take.
void AddEventsEffect(cJednostkaLadowa& unit, int amount) {
    unit.eventsEffect = std::clamp(unit.eventsEffect + amount, -kMaxPercent, kMaxPercent);
}
// The turn-order group of the unit's owner: 1 Axis, 2 Allies, 3 Comintern, 4 the others.
int GroupOf(cGame& game, const cUnit& unit) {
    const cCountry* owner = game.countries.ById(unit.owner);
    return owner ? owner->TurnOrderGroup() : 0;
}
bool GroupInRange(sRun& run, int index) {
    const int group = run.Int(index);
    if (group < 1 || group > kTurnOrderGroups) return run.Refuse(L"param%i names no group 1-4 (%i)", index, group);
    return true;
}
// p0 the original owner of the hexes, p1 group, p2 per cent.
bool ChangeEffectivityInCountry(sRun& run) {
    if (!GroupInRange(run, 1)) return false;
    cGame& game = run.game;
    const int country = run.Int(0), group = run.Int(1), amount = run.Int(2);
    for (cJednostkaLadowa* unit : game.units.landUnits) {
        if (!game.map->IsInside(unit->column, unit->row) || GroupOf(game, *unit) != group) continue;
        if (game.map->GetHex(unit->column, unit->row).originalOwner == country) AddEventsEffect(*unit, amount);
    }
    return true;
}
// p0, p1 - p2, p3 the area, p4 group, p5 per cent.
bool ChangeEffectivityInArea(sRun& run) {
    if (!GroupInRange(run, 4)) return false;
    cGame& game = run.game;
    const int group = run.Int(4), amount = run.Int(5);
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->column >= run.Int(0) && unit->column <= run.Int(2) && unit->row >= run.Int(1) &&
            unit->row <= run.Int(3) && GroupOf(game, *unit) == group)
            AddEventsEffect(*unit, amount);
    return true;
}
// p1 the zone, p2 and p3 the least and the greatest share of its hit points every ship there loses.
bool DamageShipsInZone(sRun& run) {
    cGame& game = run.game;
    const int zoneId = run.Int(1);
    const double low = run.Real(2), high = run.Real(3);
    // A share beyond the whole is no share; a negative one repairs, up to the ship's maximum.
    if (!(std::fabs(low) <= 1.0) || !(std::fabs(high) <= 1.0))
        return run.Refuse(L"the shares %s and %s lie outside -1 to 1", DescribeParam(low), DescribeParam(high));
    std::vector<cJednostkaMorska*> sunk;
    for (cJednostkaMorska* ship : game.units.navalUnits) {
        if (!ship->fleet || ship->fleet->node != zoneId) continue;
        const double share = static_cast<double>(RandomUnit()) * (high - low) + low;
        const int before = ship->hitPoints;
        ship->hitPoints = std::min(before - TruncToInt(share * static_cast<double>(before)), std::max(before, ship->maxHitPoints));
        if (ship->hitPoints <= 0) sunk.push_back(ship);
    }
    sWezelGrafuMorz& zone = game.seaGraph.Node(zoneId);
    // Each report is written while its fleet still exists: the last ship's death takes the fleet with it.
    for (cJednostkaMorska* ship : sunk) {
        sReport report;
        report.kind = kReportShipsLost;
        report.flag = 1;
        report.countryId = ship->fleet->owner;
        report.text = Format(L"%s\n%s;(no data);%s\nEvent", ship->GetName(), ship->fleet->GetName(), zone.name);
        game.AddReport(std::move(report));
        KillNavalUnit(*ship, true);
    }
    CalculateNavalVisibility(zone, false);
    return true;
}

const std::unordered_map<std::wstring_view, Handler>& Handlers() {
    static const std::unordered_map<std::wstring_view, Handler> table = {
        {L"AI.AddInvasionTarget", AddInvasionTarget},
        {L"AI.RemoveInvasionTarget", RemoveInvasionTarget},
        {L"AI.SetMakesSeaInvasionsParameter", SetMakesSeaInvasions},
        {L"AI.SetMaxNumberOfFrontsForSeaInvasion", SetMaxFrontsForSeaInvasion},
        {L"AI.AddDoNotAttackCity", AddDoNotAttackCity},
        {L"AI.RemoveDoNotAttackCity", RemoveDoNotAttackCity},
        {L"AI.AddExtraCityToGarrison", AddExtraCityToGarrison},
        {L"AI.AddCountryToPress", AddCountryToPress},
        {L"AI.SetDesiredStrategicMovementPoints", SetDesiredStrategicMovementPoints},
        {L"AI.SetDesiredTechLevel", SetDesiredTechLevel},
        {L"AI.AddSeaZoneToPatrolList", AddSeaZoneToPatrolList},
        {L"AI.RemoveSeaZoneFromPatrolList", RemoveSeaZoneFromPatrolList},
        {L"AI.AddPortForObligatoryInvasion", AddPortForObligatoryInvasion},
        {L"AI.RemovePortForObligatoryInvasion", RemovePortForObligatoryInvasion},
        {L"AI.TransportUnitsToFrontsBySea", TransportUnitsToFrontsBySea},
        {L"AI.SetMultipleSideAttackPreferences", SetMultipleSideAttackPreferences},
        {L"AI.SetOneSideAttackPreferences", SetOneSideAttackPreferences},
        {L"AI.SetFortLevelToHoldAtAllCost", SetFortLevelToHoldAtAllCost},
        {L"Country.NewUnitPurchasePreferences", NewUnitPurchasePreferences},
        {L"Country.SetMaxSafeMoveCost", SetMaxSafeMoveCost},
        {L"Country.SetDesiredLandForcesStructure", SetDesiredLandForcesStructure},
        {L"Country.SetMinRatioToPatchFront", SetMinRatioToPatchFront},
        {L"Country.SetMaxUnitCountOnFront", SetMaxUnitCountOnFront},
        {L"Country.SetMaxCoveringUnitDistance", SetMaxCoveringUnitDistance},
        {L"Country.SetAICarrierTargetsPriorities", SetAICarrierTargetsPriorities},
        {L"Country.ChangeAICarrierTargetsPriorities", ChangeAICarrierTargetsPriorities},

        {L"Hex.SetFortLevel", SetFortLevel},
        {L"Hex.ChangeFortLevel", ChangeFortLevel},
        {L"HexStripe.ChangeControllerAndOwner", StripeControllerAndOwner},
        {L"HexStripe.ChangeControllerOwnerAndOriginalOwner", StripeControllerOwnerAndOriginalOwner},
        {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", TransferTerritory},
        {L"City.SetProductionPoints", SetCityProductionPoints},
        {L"City.ChangeProductionPoints", ChangeCityProductionPoints},
        {L"City.SetOwnSupply", SetCityOwnSupply},
        {L"City.ChangeOwnSupply", ChangeCityOwnSupply},
        {L"City.SetType", SetCityType},
        {L"Port.SetSize", SetPortSize},
        {L"Port.ChangeSize", ChangePortSize},
        {L"New.StartWinterArea", StartWinterArea},
        {L"New.EndWinterArea", EndWinterArea},
        {L"New.StartMudArea", StartMudArea},
        {L"New.EndMudArea", EndMudArea},
        {L"View.CenterAt", CenterView},

        {L"Hex.AddLandUnit", AddLandUnit},
        {L"Hex.AddAirUnit", AddAirUnit},
        {L"Hex.AddNavalUnit", AddNavalUnitToReserve},
        {L"Hex.AddMulberry", AddMulberry},
        {L"Hex.AddUnitAndPassControlOverHexIfEmpty", AddUnitAndPassControl},
        {L"City.FirePartisans", FirePartisans},
        {L"SeaNode.AddLandUnit", SeaNodeAddLandUnit},
        {L"SeaNode.AddLandUnitWithDest", SeaNodeAddLandUnitWithDest},
        {L"SeaNode.AddLandingLandUnit", SeaNodeAddLandingLandUnit},
        {L"SeaNode.AddNavalUnit", SeaNodeAddNavalUnit},
        {L"Commander.AddNew", AddCommander},

        {L"Unit.Teleport", TeleportUnit},
        {L"Unit.Freeze", FreezeUnit},
        {L"Unit.FreezeIfOwnedByCountry", FreezeUnitIfOwned},
        {L"Unit.Unfreeze", UnfreezeUnit},
        {L"Unit.Remove", RemoveUnit},
        {L"Hex.KillUnit", KillUnitOnHex},
        {L"Country.KillAllLandUnits", KillAllLand},
        {L"Country.KillAllAirUnits", KillAllAir},
        {L"Country.KillAllNavalUnits", KillAllNaval},
        {L"Country.KillAllUnitsInReserve", KillAllInReserve},
        {L"Country.ChangeOwnershipOfAllNavalUnits", GiveNavalUnits},
        {L"Country.ChangeOwnershipOfAllAirUnits", GiveAirUnits},
        {L"Country.UnFreezeAllUnits", UnfreezeAll},
        {L"Country.SetFreezeLevelForAllFreezedUnits", SetFreezeLevelOfFrozen},
        {L"Country.ChangeEffectivityOfAllUnits", ChangeEffectivityInCountry},
        {L"Area.ChangeEffectivityOfAllUnits", ChangeEffectivityInArea},
        {L"Country.DamageRandomShipsInSeaZone", DamageShipsInZone},
    };
    return table;
}

bool IsWorldFamily(eEffectFamily family) {
    return family == eEffectFamily::kComputerDirectives || family == eEffectFamily::kMapAndWeather ||
           family == eEffectFamily::kNewUnits || family == eEffectFamily::kUnitRemoval;
}

}  // namespace

bool IsWorldEffect(const sEventEffect& effect) {
    const sEventMethod* row = FindEffectMethod(effect.method);
    return row && IsWorldFamily(row->family);
}

bool RunWorldEffect(cGame& game, const sEventEffect& effect) {
    const sEventMethod* row = FindEffectMethod(effect.method);
    if (!row || !IsWorldFamily(row->family) || !game.map) return false;
    const auto found = Handlers().find(effect.method);
    if (found == Handlers().end()) return false;
    sRun run{game, effect};
    if (!EffectParamsSensible(*row, effect)) return false;
    for (int k = 0; k < row->texts && k < kEventParamStringCount; ++k)
        if (effect.paramString[static_cast<size_t>(k)].empty()) return run.Refuse(L"paramString%i is empty", k);
    if (!ParamsInRange(*row, run) || !EffectReceiversMayReceive(game, *row, effect)) return false;
    const bool done = found->second(run);
    // Nobody stays where the effect no longer lets them be: a fleet in a port handed to its enemy leaves it, as one
    // captured is left.
    if (done) LeaveForbiddenGround(game);
    return done;
}
