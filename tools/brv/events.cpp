// brv events: a scenario's (or saved game's) events as the game loads them, with their conditions evaluated
// at the loaded date, the methods they use, and the description export.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "countries/country.h"
#include "events/event_conditions.h"
#include "events/event_manager.h"
#include "events/event_methods.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "tools/brv/brv_common.h"

#include "kit/poison.h"

namespace brv {
namespace {

std::string DateText(const sEventDate& date) {
    if (!date.IsSet()) return "none";
    return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" + std::to_string(date.year);
}

void PrintEvents(const cEventManager& manager) {
    std::printf("documents=%zu events=%zu expressions=%zu effects=%zu\n", manager.DocumentCount(), manager.Events().size(),
                manager.Expressions().size(), manager.Effects().size());
    for (size_t k = 0; k < manager.DocumentCount(); ++k)
        std::printf("document=%zu path=%s events=%i\n", k + 1, manager.DocumentPath(k).c_str(),
                    k < manager.EventsPerDocument().size() ? manager.EventsPerDocument()[k] : 0);
    for (const sEvent& event : manager.Events()) {
        std::string chances;
        for (const sEventOption& option : event.options)
            chances += (chances.empty() ? "" : ",") + std::to_string(option.chanceAI);
        std::printf("event id=%i country=%i visible=%i one_time=%i pbem=%i begin=%s end=%s options=%zu chances=%s\n",
                    event.eventID, event.countryID, event.visibleByPlayer, event.oneTimeChecking, event.enableInPbem,
                    DateText(event.beginDate).c_str(), DateText(event.endDate).c_str(), event.options.size(),
                    chances.c_str());
    }
}

// Every event's country, dates and condition at the loaded date; no checked bit is set, nothing fires.
void PrintEvaluation(const cEventManager& manager, cGame& game) {
    for (const sEvent& event : manager.Events()) {
        const cCountry* country = game.countries.ById(event.countryID);
        const bool active = country && country->isActive;
        const bool inDates = event.IsDateInRange(game.info.date, game.constants);
        const bool holds = event.condition.Evaluate(game);
        std::printf("eval id=%i active=%i in_dates=%i holds=%i\n", event.eventID, active ? 1 : 0, inDates ? 1 : 0,
                    holds ? 1 : 0);
    }
}

// Which operand and effect methods the files use, of all the table holds.
void PrintCoverage(const cEventManager& manager) {
    std::set<std::wstring> operands, effects;
    for (const sEventExpression& expression : manager.Expressions())
        for (const sEventOperand* operand : {&expression.left, &expression.right})
            if (!IsGivenReal(operand->constValue) && FindOperandMethod(operand->method)) operands.insert(operand->method);
    for (const sEventEffect& effect : manager.Effects())
        if (FindEffectMethod(effect.method)) effects.insert(effect.method);
    std::printf("coverage operands=%zu of=%i effects=%zu of=%i\n", operands.size(), kOperandMethodCount, effects.size(),
                kEffectMethodCount);
    for (const sEventMethod& row : OperandMethods())
        if (!operands.count(row.name)) std::printf("unused_operand=%s\n", EncodeUtf8(row.name).c_str());
    for (const sEventMethod& row : EffectMethods())
        if (!effects.count(row.name)) std::printf("unused_effect=%s\n", EncodeUtf8(row.name).c_str());
}

}  // namespace

// brv events <folder> [--saved] [--eval [--seed S]] [--coverage] [--describe DIR]
int RunEvents(const Arguments& args) {
    bool saved = false, eval = false, coverage = false, seeded = false;
    long long seed = 0;
    std::string folder, describe;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg == "--saved" && !saved) {
            saved = true;
        } else if (arg == "--eval" && !eval) {
            eval = true;
        } else if (arg == "--coverage" && !coverage) {
            coverage = true;
        } else if (arg == "--seed" && !seeded && k + 1 < args.size()) {
            if (!ParseNumber(args[++k], 0, 4294967295LL, seed)) return Usage("events: --seed takes a whole number");
            seeded = true;
        } else if (arg == "--describe" && describe.empty() && k + 1 < args.size() && !args[k + 1].empty()) {
            describe = args[++k];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage(("events: unexpected argument " + arg).c_str());
        }
    }
    if (folder.empty()) return Usage("events: a folder is needed");
    if (seeded && !eval) return Usage("events: --seed goes with --eval");
    if (!describe.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(describe, error)) return Usage("events: --describe needs an existing folder");
    }
    Settings::Load();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folder));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    const auto* manager = dynamic_cast<const cEventManager*>(game.eventManager.get());
    if (!manager) {
        DeleteCurrentGame();
        return Usage("events: the game has no event manager");
    }
    PrintEvents(*manager);
    if (eval) {
        SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
        PrintEvaluation(*manager, game);
    }
    if (coverage) PrintCoverage(*manager);
    if (!describe.empty())
        for (const cEventManager::sDescribed& file : manager->WriteEventDescriptions(describe, game.countries))
            std::printf("described=%s events=%i\n", file.file.c_str(), file.events);
    std::fflush(stdout);
    DeleteCurrentGame();
    return kExitDone;
}

}  // namespace brv
