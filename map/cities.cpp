// Cities: the type texts, the copy rule and the queries on a city's hex and its neighbours.
#include "map/cities.h"

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "framework/string_base.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

// Maps a city's type to its text key, copies city records and answers questions about a city from
// the map around it. A city stores just its column and row; its controller, owners and unit are
// read from the hexes at the time of the question, so the answers follow the map. Whether a unit
// counts as an enemy is decided by the map services.
const char* CityTypeKey(int type) {
    switch (type) {
        case CITY_REGULAR_SUPPLY: return "city_type_regular_supply";
        case CITY_REGULAR: return "city_type_regular";
        case CITY_PORT_SUPPLY: return "city_type_port_supply";
        case CITY_PORT: return "city_type_port";
        case CITY_RESOURCES: return "city_type_resources";
        default: return "error:_city_of_unknown_type!";
    }
}

// The supply table, convoy flags, hop table and visited mark are left to their defaults, so HopsTo
// on a copy gives -1 until ComputeHops runs for it. A new field must be added here and in
// operator=, or copies lose it.
cCity::cCity(const cCity& other)
    : column(other.column),
      row(other.row),
      type(other.type),
      victoryPoints(other.victoryPoints),
      productionPoints(other.productionPoints),
      supply(other.supply),
      productionDamage(other.productionDamage),
      nodeIndex(other.nodeIndex),
      mayBeAttacked(other.mayBeAttacked),
      frontState(other.frontState),
      assignedStrength(other.assignedStrength),
      name_(other.name_) {}

cCity& cCity::operator=(const cCity& other) {
    // Without this check, assigning a city to itself would empty its own tables below.
    if (this == &other) return *this;
    column = other.column;
    row = other.row;
    type = other.type;
    victoryPoints = other.victoryPoints;
    productionPoints = other.productionPoints;
    supply = other.supply;
    supplyTable.clear();
    convoyFlags.clear();
    productionDamage = other.productionDamage;
    nodeIndex = other.nodeIndex;
    mayBeAttacked = other.mayBeAttacked;
    frontState = other.frontState;
    assignedStrength = other.assignedStrength;
    hopTable.clear();
    visited = 0;
    name_ = other.name_;
    return *this;
}

void cCity::SetName(std::wstring_view name) { name_ = name.substr(0, kCityNameLength - 1); }

int cCity::GetController(const cMap& map) const {
    // Off the map the answer is 0, which the siege and friendship tests treat as no controller.
    return map.IsInside(column, row) ? int{map.GetHex(column, row).controller} : 0;
}
int cCity::GetOwner(const cMap& map) const { return map.IsInside(column, row) ? int{map.GetHex(column, row).owner} : 0; }
int cCity::GetOriginalOwner(const cMap& map) const {
    return map.IsInside(column, row) ? int{map.GetHex(column, row).originalOwner} : 0;
}

std::wstring cCity::TypeName() const { return gStringBase.LookupText(CityTypeKey(type)); }

int cCity::GetSeaNode(const cSeaGraph& graph) const {
    // The type is not checked here: a city of any type without a sea node ends the program.
    const int id = graph.FindNodeByMainHex(column, row);
    if (id != -1) return id;
    FatalExit(Format(L"ERROR! Cannot find sea node for city %s (%i,%i). City type=%i", name_, column, row, type), 1);
}

bool cCity::AllNeighboursOccupied(const cMap& map) const {
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHex* hex = map.GetNeighbour(column, row, direction);
        // A unit of any side fills a hex, and a city with no land neighbour gives true.
        if (hex && !hex->IsWater() && !hex->unit) return false;
    }
    return true;
}

bool cCity::IsBesieged(const cMap& map) const {
    if (!map.IsInside(column, row) || !map.GetHex(column, row).unit) return false;
    const int controller = GetController(map);
    const cMapServices& services = MapServices();
    int besiegers = 0;
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHex* hex = map.GetNeighbour(column, row, direction);
        if (!hex) continue;
        // The unit test comes before the water test, so an enemy unit on water is a besieger too,
        // while empty water is passed over.
        if (hex->unit) {
            if (controller == 0 || !services.IsAtWar(services.UnitOwner(*hex->unit), controller)) return false;
            ++besiegers;
        } else if (!hex->IsWater()) {
            return false;
        }
    }
    // One enemy on the sole land neighbour of a port counts 1 and is no siege; a second one on the
    // water makes it 2.
    return besiegers >= 2;
}
