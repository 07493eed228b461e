// brv probe ... unit <unit-ID>: what the unit panel shows its owner for the unit, and the replacements
// dialog's price and maximum.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>

#include "countries/country.h"
#include "game/game.h"
#include "game/unit_panel_model.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Land and air units count their IDs apart: "air:<ID>" names an air unit, a bare ID a land unit. Only
// units on the map are found.
cJednostka* FindUnitOnMap(cGame& game, const std::string& text) {
    const bool air = text.rfind("air:", 0) == 0;
    long long id = 0;
    if (!ParseNumber(air ? text.substr(4) : text, 0, 2147483647, id)) return nullptr;
    if (!air) {
        for (cJednostkaLadowa* unit : game.units.landUnits)
            if (unit->id == id && unit->IsOnMap()) return unit;
        return nullptr;
    }
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id && unit->IsOnMap()) return unit;
    return nullptr;
}

}  // namespace

int RunProbeUnit(cGame& game, const Arguments& args) {
    if (args.size() != 1) return Usage("probe unit: <unit-id | air:unit-id | ship:unit-id> [--saved]");
    if (args[0].rfind("ship:", 0) == 0) return RunProbeShip(game, args[0].substr(5));
    cJednostka* unit = FindUnitOnMap(game, args[0]);
    if (!unit || !game.map) return Usage(("probe unit: no land or air unit on the map with ID " + args[0]).c_str());
    cCountry* owner = game.CountryById(unit->owner);
    if (owner) game.controller.SetCurrentCountry(owner, game.countries);
    game.controller.selectedHex = &game.map->GetHex(unit->column, unit->row);

    const sUnitPanelView view = BuildUnitPanelView(game);
    for (size_t i = 0; i < kUnitPanelValueIds.size(); ++i)
        std::printf("value=%i text=%s\n", kUnitPanelValueIds[i], OneLineUtf8(view.boxes[i].text).c_str());
    for (size_t i = 0; i < kUnitPanelIconIds.size(); ++i)
        std::printf("icon=%i enabled=%i hint=%s\n", kUnitPanelIconIds[i], view.icons[i].enabled ? 1 : 0,
                    OneLineUtf8(view.icons[i].hint).c_str());
    const sReplacementQuote quote = QuoteReplacements(game, *unit);
    std::printf("replacements cost_per_point=%.4f max=%i\n", static_cast<double>(quote.costPerPoint), quote.maximum);
    return kExitDone;
}

}  // namespace brv
