// brv events: a scenario's (or saved game's) events as the game loads them, with their conditions evaluated
// at the loaded date, the methods they use, and the description export.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include "countries/country.h"
#include "events/event_conditions.h"
#include "events/event_manager.h"
#include "events/world_changes.h"
#include "events/event_methods.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "kit/game_lock.h"
#include "units/convoy.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "tools/brv/brv_common.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Loads a scenario or saved game headless and either reports on its events or fires one of them.
// RunEvents checks the form of the command line before it loads anything, then takes one of two
// paths. The reporting path prints the event list and, on request, the evaluated conditions, the
// method coverage and the description files. The firing path goes through FireEvent, which takes
// snapshots of the game around the chosen option, prints the differences, checks the invariants
// and may save the result. Once a game is loaded, it has to be deleted before RunEvents returns.
std::string DateText(const sEventDate& date) {
    if (!date.IsSet()) return "none";
    return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" + std::to_string(date.year);
}

void PrintEvents(const cEventManager& manager) {
    std::printf("documents=%zu events=%zu expressions=%zu effects=%zu\n", manager.DocumentCount(), manager.Events().size(),
                manager.Expressions().size(), manager.Effects().size());
    // Documents are numbered from 1 in the output. The per-document counts may be fewer than the
    // documents; one without a count prints events=0.
    for (size_t k = 0; k < manager.DocumentCount(); ++k)
        std::printf("document=%zu path=%s events=%i\n", k + 1, manager.DocumentPath(k).c_str(),
                    k < manager.EventsPerDocument().size() ? manager.EventsPerDocument()[k] : 0);
    for (const sEvent& event : manager.Events()) {
        // The options' chances joined by commas in option order: two options of 70 and 30 give
        // chances=70,30, and an event without options prints an empty value.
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
        // A country ID that ById does not find counts as not active, so such an event still gets
        // its line.
        const bool active = country && country->isActive;
        const bool inDates = event.IsDateInRange(game.info.date, game.constants);
        // Evaluated whatever the other two answers are: holds=1 may stand beside active=0 or
        // in_dates=0, and a reader has to take the three together.
        const bool holds = event.condition.Evaluate(game);
        std::printf("eval id=%i active=%i in_dates=%i holds=%i\n", event.eventID, active ? 1 : 0, inDates ? 1 : 0,
                    holds ? 1 : 0);
    }
}

// Which operand and effect methods the files use, of all the table holds.
void PrintCoverage(const cEventManager& manager) {
    // Sets, so a method named by many expressions counts once. An operand with a given constant is
    // passed over, as is a name that the method lookup does not find.
    std::set<std::wstring> operands, effects;
    for (const sEventExpression& expression : manager.Expressions())
        for (const sEventOperand* operand : {&expression.left, &expression.right})
            if (!IsGivenReal(operand->constValue) && FindOperandMethod(operand->method)) operands.insert(operand->method);
    for (const sEventEffect& effect : manager.Effects())
        if (FindEffectMethod(effect.method)) effects.insert(effect.method);
    std::printf("coverage operands=%zu of=%i effects=%zu of=%i\n", operands.size(), kOperandMethodCount, effects.size(),
                kEffectMethodCount);
    // The comparison is exact: a table row is listed as unused unless its name stands in the set
    // in the same spelling.
    for (const sEventMethod& row : OperandMethods())
        if (!operands.count(row.name)) std::printf("unused_operand=%s\n", EncodeUtf8(row.name).c_str());
    for (const sEventMethod& row : EffectMethods())
        if (!effects.count(row.name)) std::printf("unused_effect=%s\n", EncodeUtf8(row.name).c_str());
}

// What an option may change, taken before and after it: each country's values by a short name, the wars,
// the flags and the convoys.
struct sFireSnapshot {
    // One list per country, of names and values as text. PrintChanges compares these lists by
    // position and not by name, so a value added here must be pushed in the same place for both
    // snapshots.
    std::vector<std::vector<std::pair<std::string, std::string>>> countries;
    // Indexed by country ID less one in both directions: wars[1][4] is what the relations say of
    // country 2 towards country 5.
    std::vector<std::vector<bool>> wars;
    std::vector<int> flags;
    std::vector<std::set<std::tuple<int, int, int, int>>> convoys;  // per country: ID, type, value, owner

    // Ten significant digits, so 3.0 reads "3" and 0.1 + 0.2 reads "0.3". Changes are found by
    // comparing these texts, so a difference beyond the tenth digit goes unreported.
    static std::string Number(double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.10g", value);
        return text;
    }

    // Copies what it needs out of the game, so a snapshot taken earlier keeps the old values while
    // the option changes the game.
    explicit sFireSnapshot(cGame& game) {
        for (const auto& c : game.countries) {
            std::vector<std::pair<std::string, std::string>> v = {
                {"active", Number(c->isActive)}, {"alliance", Number(c->alliance)}, {"orientation", Number(c->orientation)},
                {"zone", Number(c->zoneOfInfluence)}, {"entry", Number(c->allianceEntry)},
                {"strength", Number(c->politicalStrength)}, {"pp", Number(c->productionPoints)},
                {"dp", Number(c->diplomaticPoints)}, {"smp", Number(c->strategicMovementPoints)},
                {"stp", Number(c->seaTransportPoints)}, {"aip", Number(c->amphibiousInvasionPoints)},
                {"unrest", Number(c->socialUnrest)}, {"war_economy", Number(c->warEconomy)},
                {"upkeep", Number(c->upkeepModifier)}, {"winter_battle", Number(c->winterBattle)},
                {"winter_move", Number(c->winterMove)}, {"mud_battle", Number(c->mudBattle)},
                {"mud_move", Number(c->mudMove)}};
            for (int k = 0; k < kTechnologyCount; ++k) {
                v.push_back({"tech" + std::to_string(k), Number(c->techLevel[static_cast<size_t>(k)])});
                v.push_back({"progress" + std::to_string(k), Number(c->researchProgress[static_cast<size_t>(k)])});
                v.push_back({"investment" + std::to_string(k), Number(c->researchInvestment[static_cast<size_t>(k)])});
            }
            // Doctrine names count from 1, unlike the technology names above, which count from 0:
            // the first countdown is "doctrine1".
            for (size_t k = 0; k < c->doctrineCountdown.size(); ++k)
                v.push_back({"doctrine" + std::to_string(k + 1), Number(c->doctrineCountdown[k])});
            countries.push_back(std::move(v));
        }
        const int n = game.countries.Count();
        wars.assign(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n), false));
        for (int a = 1; a <= n; ++a)
            for (int b = 1; b <= n; ++b) wars[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)] = game.relations.IsAtWar(a, b);
        flags = game.eventFlags;
        // Sized for all countries before the table is looked at: without a convoy table, or
        // without a list for a country, the set stays empty and the two snapshots still line up.
        convoys.resize(static_cast<size_t>(n));
        if (game.convoyTable)
            for (int id = 1; id <= n; ++id)
                if (const auto* list = game.convoyTable->ConvoysOf(id))
                    for (const sConvoy& convoy : *list)
                        convoys[static_cast<size_t>(id - 1)].insert({convoy.id, convoy.type, convoy.value, convoy.owner});
    }
};

// The country, war and convoy loops take their bounds from the first snapshot and index the second
// with them, so both have to come from the same game with the same number of countries.
void PrintChanges(const sFireSnapshot& before, const sFireSnapshot& after) {
    for (size_t i = 0; i < before.countries.size(); ++i)
        for (size_t k = 0; k < before.countries[i].size(); ++k)
            if (before.countries[i][k].second != after.countries[i][k].second)
                std::printf("country=%zu %s=%s->%s\n", i + 1, before.countries[i][k].first.c_str(),
                            before.countries[i][k].second.c_str(), after.countries[i][k].second.c_str());
    // Starting b after a reports a pair once, with the lower ID first.
    for (size_t a = 0; a < before.wars.size(); ++a)
        for (size_t b = a + 1; b < before.wars.size(); ++b) {
            // A war known in either direction counts for the pair: if country 2 comes to be at war
            // with 5, the line is war=2,5 even when the opposite entry stays false.
            const bool was = before.wars[a][b] || before.wars[b][a];
            const bool is = after.wars[a][b] || after.wars[b][a];
            if (was != is) std::printf("%s=%zu,%zu\n", is ? "war" : "peace", a + 1, b + 1);
        }
    // Flags are printed by their index from 0, while countries are printed from 1. The loop ends
    // at the shorter list, so the lengths may differ.
    for (size_t i = 0; i < before.flags.size() && i < after.flags.size(); ++i)
        if (before.flags[i] != after.flags[i]) std::printf("flag=%zu %i->%i\n", i, before.flags[i], after.flags[i]);
    for (size_t i = 0; i < before.convoys.size(); ++i) {
        // Convoys are compared as whole tuples. One whose value goes from 5 to 8 therefore appears
        // twice, as convoy_added with value=8 and convoy_removed with value=5. The owner is
        // compared but not printed, so a change of owner alone gives two lines with the same
        // numbers.
        for (const auto& convoy : after.convoys[i])
            if (!before.convoys[i].count(convoy))
                std::printf("convoy_added=%zu id=%i type=%i value=%i\n", i + 1, std::get<0>(convoy), std::get<1>(convoy),
                            std::get<2>(convoy));
        for (const auto& convoy : before.convoys[i])
            if (!after.convoys[i].count(convoy))
                std::printf("convoy_removed=%zu id=%i type=%i value=%i\n", i + 1, std::get<0>(convoy),
                            std::get<1>(convoy), std::get<2>(convoy));
    }
}

// Fires the event by its ID and runs the option as the computer's choice; the changes, the messages and the
// invariants after it.
int FireEvent(cGame& game, cEventManager& manager, int eventId, int option, const std::string& saveTo) {
    if (!manager.FireById(eventId)) return kExitBadUsage;  // asked for first
    // A copy, not a reference: the option below runs with the manager in hand, and the event used
    // for the texts afterwards must not depend on what firedEvent holds by then.
    const sEvent event = manager.firedEvent;
    // Options count from 1, as ExecuteOption receives them: with three options, 1 to 3 pass and 0
    // or 4 is refused before the option changes anything.
    if (option < 1 || static_cast<size_t>(option) > event.options.size()) {
        std::printf("no_option=%i options=%zu\n", option, event.options.size());
        return kExitOrderRefused;
    }
    const sFireSnapshot before(game);
    sWorldSnapshot worldBefore;
    {
        // The guard lives just for this block, so the lock taken here is released again before the
        // option runs.
        GameLockGuard lock(__FILE__, __LINE__);
        worldBefore = TakeWorldSnapshot(game);
    }
    const bool ran = event.ExecuteOption(option, manager, game);
    // An option that ran for a visible event is also entered in the reports, once for each country
    // ID and not just for the event's own country.
    if (ran && event.visibleByPlayer != 0) {
        std::wstring title, tooltip;
        event.GetOptionTexts(option, title, tooltip);
        const cCountry* country = game.countries.ById(event.countryID);
        const std::wstring text =
            Format(L"%s in %s went with option %s", country ? country->name : std::wstring(), event.title, title);
        for (int id = 1; id <= game.countries.Count(); ++id) game.AddReport(kReportEventChoices, id, text);
    }
    for (const sEventMessage& message : manager.TakeMessages()) PrintLine("message", OneLine(message.text));
    // The second snapshot is taken here, after the option and the reports, and is needed no longer
    // than this call.
    PrintChanges(before, sFireSnapshot(game));
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (const std::wstring& line : DescribeWorldChanges(worldBefore, TakeWorldSnapshot(game)))
            std::printf("%s\n", EncodeUtf8(line).c_str());
    }
    // ran=0 does not end the call: the invariants are still checked, and a requested save still
    // follows if they hold.
    std::printf("ran=%i\n", ran ? 1 : 0);
    std::vector<std::wstring> violations;
    {
        // The harness is used here for its invariant check alone. Declared before the guard, it is
        // destroyed after the lock has been released.
        cSimHarness harness(game, 1, {});
        GameLockGuard lock(__FILE__, __LINE__);
        violations = harness.CheckInvariants();
    }
    for (const std::wstring& line : violations) PrintLine("violation", OneLine(line));
    std::printf("violations=%zu\n", violations.size());
    // A broken game would only write a save its reader refuses: the folder is left as it was.
    if (!violations.empty()) {
        if (!saveTo.empty()) PrintLine("not_saved", DecodeUtf8(saveTo));
        return kExitInvariant;
    }
    if (!saveTo.empty()) {
        // Reached with no violations found. A failed save puts its reason on standard error and
        // returns kExitFatalData, though the changes have already been printed.
        const sSaveResult saved = game.Saves().SaveToFolder(DecodeUtf8(saveTo));
        if (!saved.Saved()) {
            ErrorLine("brv: events: " + EncodeUtf8(saved.reason));
            return kExitFatalData;
        }
        PrintLine("saved", DecodeUtf8(saveTo));
    }
    return kExitDone;
}

}  // namespace

// brv events <folder> [--saved] [--eval [--seed S]] [--coverage] [--describe DIR]
// brv events <folder> [--saved] --fire ID --option N [--seed S] [--save-to DIR]
int RunEvents(const Arguments& args) {
    // These flags also catch repeats: a second --eval no longer matches its branch and falls
    // through to the unexpected-argument error. An option that lacks its value, such as a closing
    // --fire, ends there too.
    bool saved = false, eval = false, coverage = false, seeded = false, firing = false, optioned = false;
    long long seed = 0, fireId = 0, option = 0;
    std::string folder, describe, saveTo;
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
        } else if (arg == "--fire" && !firing && k + 1 < args.size()) {
            // The bounds keep the ID within int, since it is parsed as long long and cast down
            // when the event is fired.
            if (!ParseNumber(args[++k], -2147483647, 2147483647, fireId)) return Usage("events: --fire takes an event ID");
            firing = true;
        } else if (arg == "--option" && !optioned && k + 1 < args.size()) {
            if (!ParseNumber(args[++k], -2147483647, 2147483647, option)) return Usage("events: --option takes a number");
            optioned = true;
        } else if (arg == "--save-to" && saveTo.empty() && k + 1 < args.size() && !args[k + 1].empty()) {
            saveTo = args[++k];
        } else if (arg == "--describe" && describe.empty() && k + 1 < args.size() && !args[k + 1].empty()) {
            describe = args[++k];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            // The first argument without a leading dash is the folder; a second one is refused.
            // Values of options never come here, because their branches step over them with ++k.
            folder = arg;
        } else {
            return Usage(("events: unexpected argument " + arg).c_str());
        }
    }
    if (folder.empty()) return Usage("events: a folder is needed");
    // Either one without the other is refused, so further down firing alone tells that an option
    // number was given as well.
    if (firing != optioned) return Usage("events: --fire and --option go together");
    if (firing && (eval || coverage || !describe.empty())) return Usage("events: --fire goes alone");
    if (!saveTo.empty() && !firing) return Usage("events: --save-to goes with --fire");
    // The save target is checked before the load, so a refused folder ends the run before any
    // event has fired.
    if (!saveTo.empty())
        if (const std::wstring refusal = SaveTargetRefusal(DecodeUtf8(saveTo)); !refusal.empty())
            return Usage(("events: --save-to: " + EncodeUtf8(refusal)).c_str());
    if (seeded && !eval && !firing) return Usage("events: --seed goes with --eval or --fire");
    if (!describe.empty()) {
        // With an error code, is_directory answers false for a path it cannot examine instead of
        // throwing.
        std::error_code error;
        if (!std::filesystem::is_directory(describe, error)) return Usage("events: --describe needs an existing folder");
    }
    Settings::Load();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folder));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    // This reference, like the manager taken from it below, is valid until DeleteCurrentGame;
    // nothing may use either after that call.
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    // The cast gives null both when the game has no manager and when it has one of another type,
    // so one test covers both.
    auto* manager = dynamic_cast<cEventManager*>(game.eventManager.get());
    if (!manager) {
        DeleteCurrentGame();
        return Usage("events: the game has no event manager");
    }
    if (firing) {
        // Said last on standard error, after the game's own lines.
        const std::vector<sEvent>& events = manager->Events();
        // The ID is looked up before firing so that an unknown one gets a message of its own;
        // FireEvent would return the bad-usage code without a word.
        if (std::none_of(events.begin(), events.end(), [&](const sEvent& event) { return event.eventID == fireId; })) {
            DeleteCurrentGame();
            return Usage(("events: --fire: no event has ID " + std::to_string(fireId)).c_str());
        }
        // Seeded after the load, so that numbers drawn while loading do not shift the option's
        // draws. Without --seed the value is 0, which still gives the same start on each run.
        SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
        const int code = FireEvent(game, *manager, static_cast<int>(fireId),
                                   static_cast<int>(option), saveTo);
        // The results are flushed before the game is torn down, and the code is kept in a local
        // because the game is gone by the return.
        std::fflush(stdout);
        DeleteCurrentGame();
        return code;
    }
    // What the game only logs of its events, the tool says.
    for (const std::wstring& line : manager->LoadWarnings()) ErrorLine(EncodeUtf8(line));
    PrintEvents(*manager);
    if (eval) {
        // Conditions are evaluated from a fixed start as well: the given seed, or 0 without one.
        // The events are then evaluated in list order, so a draw made for one affects those after
        // it.
        SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
        PrintEvaluation(*manager, game);
    }
    if (coverage) PrintCoverage(*manager);
    // The folder was found to exist before the load. One line is printed for each entry returned,
    // with its file and number of events.
    if (!describe.empty())
        for (const cEventManager::sDescribed& file : manager->WriteEventDescriptions(describe, game.countries))
            std::printf("described=%s events=%i\n", file.file.c_str(), file.events);
    std::fflush(stdout);
    DeleteCurrentGame();
    return kExitDone;
}

}  // namespace brv
