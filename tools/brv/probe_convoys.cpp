// brv probe ... convoys <country-ID> [--seed S]: runs the supply pass as the end of the impulse does and shows
// what became of the country's convoys, the raids on them and its sea transport points.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/game.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "units/convoy.h"

#include "kit/poison.h"

namespace brv {
namespace {

// A name or a text as one value of a key=value line: blanks become underscores.
std::string Utf8(const std::wstring& text) {
    std::string out = OneLineUtf8(text);
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

std::string Route(const std::vector<int>& nodes) {
    std::string out;
    for (int id : nodes) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace

int RunProbeConvoys(cGame& game, const Arguments& args) {
    static const char* const kUsage = "probe convoys: <country-ID> [--seed S]";
    if (args.empty()) return Usage(kUsage);
    long long id = 0;
    if (!ParseNumber(args[0], -2147483647, 2147483647, id)) return Usage(kUsage);
    long long seed = 1;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "--seed" || i + 1 >= args.size() || !ParseNumber(args[i + 1], 0, 4294967295LL, seed))
            return Usage(kUsage);
        ++i;
    }
    cCountry* country = game.CountryById(static_cast<int>(id));
    if (!country || !game.convoyTable || !game.convoyTable->ConvoysOf(country->id))
        return Usage(("probe convoys: no country with ID " + args[0]).c_str());
    SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
    const int before = country->seaTransportPoints;
    // The values are read before the run: a production convoy short of points carries less this time only.
    const std::vector<sConvoy> convoys = *game.convoyTable->ConvoysOf(country->id);
    game.RunSupplyPass();
    const std::vector<sConvoyResult>& results = *game.convoyTable->ResultsOf(country->id);
    for (size_t i = 0; i < convoys.size(); ++i) {
        const sConvoy& convoy = convoys[i];
        const sConvoyResult* result = i < results.size() ? &results[i] : nullptr;
        std::printf("convoy=%i from=%s to=%s type=%s value=%i range=0..%i cargo=%s needed=%i used=%i lost=%i "
                    "status=%s route=%s\n",
                    convoy.id, convoy.departure ? Utf8(convoy.departure->GetName()).c_str() : "",
                    convoy.destination ? Utf8(convoy.destination->GetName()).c_str() : "",
                    convoy.type == kConvoyProduction ? "pp" : "supply", convoy.value,
                    game.convoyTable->ValueLimit(convoy), result ? Utf8(result->cargo).c_str() : "",
                    result ? result->stpNeeded : 0, result ? result->stpUsed : 0, result ? result->stpLost : 0,
                    result ? result->statusKey.c_str() : "", result ? Route(result->route).c_str() : "");
    }
    for (const sConvoyResult& result : results)
        for (const sConvoyRaid& raid : result.raids)
            std::printf("raid convoy=%i node=%i by=%s:%i lost=%i\n", result.convoyId, raid.node,
                        raid.fleetId ? "fleet" : "raider", raid.fleetId ? raid.fleetId : raid.shipId, raid.lost);
    std::printf("stp before=%i after=%i in_convoys=%i\n", before, country->seaTransportPoints,
                country->seaTransportInConvoys);
    return kExitDone;
}

}  // namespace brv
