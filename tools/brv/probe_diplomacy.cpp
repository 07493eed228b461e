// brv probe ... diplomacy <actor-ID> <C,R>: the diplomacy panel as the actor sees the hex, and with --act
// one of its buttons pressed (a declaration confirmed, a choice made).
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Called after the order has been carried out, so the values show what the act left behind.
void PrintCountry(const cCountry& c) {
    std::printf("country=%i dp=%i unrest=%.1f entry=%i alliance=%i orientation=%i\n", c.id, c.diplomaticPoints,
                static_cast<double>(c.socialUnrest), c.allianceEntry, c.alliance, c.orientation);
}

constexpr const char* kUsage =
    "probe diplomacy: <actor-ID> <C,R> [--act 602-608 [--orientation O|random] [--seed S]] [--saved]";

}  // namespace

int RunProbeDiplomacy(cGame& game, const Arguments& args) {
    if (args.size() < 2 || !game.map) return Usage(kUsage);
    long long actorId = 0, column = 0, row = 0, act = 0, orientation = -1, seed = -1;
    const size_t comma = args[1].find(',');
    // The comma test stands before the two substr calls: with no comma, comma + 1 would wrap to 0
    // and the whole text would be read as the row. "12,7" gives comma 2, column 12 and row 7. The
    // upper bounds come from the map and the country list, so the hex looked up below lies on the
    // map.
    if (!ParseNumber(args[0], 1, game.countries.Count(), actorId) || comma == std::string::npos ||
        !ParseNumber(args[1].substr(0, comma), 0, game.map->GetWidth() - 1, column) ||
        !ParseNumber(args[1].substr(comma + 1), 0, game.map->GetHeight() - 1, row))
        return Usage(kUsage);
    bool randomChoice = false;
    // Options are read as name and value pairs. A pair that fits none of the tests, or whose
    // number is out of range, falls through to the usage text; "--act 601" ends there.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return Usage(kUsage);
        const std::string& value = args[i + 1];
        if (args[i] == "--act" && ParseNumber(value, 602, 608, act)) continue;
        if (args[i] == "--orientation" && value == "random") {
            randomChoice = true;
            continue;
        }
        if (args[i] == "--orientation" && ParseNumber(value, -1000, 1000, orientation)) continue;
        if (args[i] == "--seed" && ParseNumber(value, 0, 4294967295LL, seed)) continue;
        return Usage(kUsage);
    }
    cCountry* actor = game.countries.ById(static_cast<int>(actorId));
    // BuildDiplomacyPanelView is handed only the game, so the acting country and the selected hex
    // must be in the controller before the view is built.
    game.controller.SetCurrentCountry(actor, game.countries);
    sHex& hex = game.map->GetHex(static_cast<int>(column), static_cast<int>(row));
    game.controller.selectedHex = &hex;
    const sDiplomacyPanelView view = BuildDiplomacyPanelView(game);
    std::printf("target=%i\n", view.targetId);
    for (size_t i = 0; i < kDiplomacyPanelValueIds.size(); ++i)
        std::printf("value=%i text=%s\n", kDiplomacyPanelValueIds[i], OneLineUtf8(view.values[i]).c_str());
    std::string wars;
    for (int id : view.wars) wars += (wars.empty() ? "" : ",") + std::to_string(id);
    std::printf("wars=%s\n", wars.c_str());
    for (size_t i = 0; i < kDiplomacyPanelButtonIds.size(); ++i)
        if (view.buttons[i].shown)
            std::printf("button=%i enabled=%i hint=%s\n", kDiplomacyPanelButtonIds[i], view.buttons[i].enabled ? 1 : 0,
                        OneLineUtf8(view.buttons[i].hint).c_str());
    // 0 can only mean that --act was not given, as the option accepts 602 to 608; the run then
    // ends having shown the panel and given no order.
    if (act == 0) return kExitDone;

    // The seed -1 stands for none given and leaves the generator as it is. Seeding comes before
    // the random orientation is drawn, so that a repeated seed repeats the draw.
    if (seed >= 0) SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
    cCountry* target = game.countries.ById(view.targetId);
    // Without a choice, a leaning country's choice is the dialog's random button: one of its three.
    if ((act == 607 || act == 608) && target && (orientation < 0 || randomChoice)) {
        // A negative orientation typed by hand counts as no choice and is replaced here as well.
        // With three candidates the index is drawn from 0 to 2; with none, orientation keeps the
        // value it had.
        const std::vector<int> offered = OrientationCandidates(target->orientation);
        if (!offered.empty()) orientation = offered[RandomRange(0, static_cast<int>(offered.size()) - 1)];
    }
    const sDiplomacyResult result =
        CarryOutDiplomacy(game, static_cast<eDiplomacyAct>(act), view.targetId, static_cast<int>(orientation));
    if (!result.done) {
        std::printf("refused=%s\n", OneLineUtf8(result.text).c_str());
        return kExitOrderRefused;
    }
    std::printf("result=%s\n", OneLineUtf8(result.text).c_str());
    if (act == 602) std::printf("case=%i\n", result.warCase);
    for (const auto& [a, b] : result.newWars) std::printf("war=%i,%i\n", a, b);
    PrintCountry(*actor);
    // The actor can be its own target, and its line is then not printed twice.
    if (target && target != actor) PrintCountry(*target);
    return kExitDone;
}

}  // namespace brv
