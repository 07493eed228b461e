// brv probe <folder> hex C,R: what one hex holds, on one line.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>

#include "game/game.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {

int RunProbeHex(cGame& game, const Arguments& args) {
    long long column = 0, row = 0;
    // A wrong number of arguments is turned into a missing comma, so one test below covers both,
    // and args[0] is not touched when there are no arguments.
    const size_t comma = args.size() == 1 ? args[0].find(',') : std::string::npos;
    // The range is far wider than a map on purpose of the message: "-1,5" parses here and is then
    // reported as lying off the map, not as bad usage.
    if (comma == std::string::npos || !ParseNumber(args[0].substr(0, comma), -1000000, 1000000, column) ||
        !ParseNumber(args[0].substr(comma + 1), -1000000, 1000000, row))
        return Usage("probe hex: C,R");
    // Must come before GetHex, which is given the column and row without another check.
    if (!game.map || !game.map->IsInside(static_cast<int>(column), static_cast<int>(row)))
        return Usage(("probe hex: " + args[0] + " lies off the map").c_str());
    const sHex& hex = game.map->GetHex(static_cast<int>(column), static_cast<int>(row));
    const std::string city = hex.city ? OneLineUtf8(hex.city->GetName()) : "-";
    std::string unit = "-";
    if (hex.unit) unit = (hex.unit->GetCategory() == kCategoryAir ? "air:" : "land:") + std::to_string(hex.unit->id);
    // The braces convert each field to the int that %i expects and would not compile if the
    // conversion could lose a value.
    std::printf("terrain=%i beach=%i controller=%i owner=%i original=%i city=%s node=%i unit=%s fort=%i weather=%i roll=%i\n",
                int{hex.terrain}, int{hex.beach}, int{hex.controller}, int{hex.owner}, int{hex.originalOwner}, city.c_str(),
                int{hex.seaNode}, unit.c_str(), int{hex.fortLevel}, int{hex.weather}, int{hex.weatherRoll});
    return kExitDone;
}

}  // namespace brv
