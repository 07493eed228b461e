// The scripted events: loading and checking a scenario's worth of event files, and evaluating a condition of
// five expressions with its log lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_demo.h"
#include "events/event_file.h"
#include "events/event_manager.h"
#include "kit/console.h"
#include "kit/helpers.h"

namespace {

void WriteWholeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Expression(const std::string& left, const std::string& op, const std::string& right) {
    return "<expression><leftOperand " + left + "/><operator value=\"" + op + "\"/><rightOperand " + right +
           "/></expression>\n";
}

// 1,000 events of the shape the scenario writes: dates, a condition of three expressions in two groups, two
// options of two effects each. `firing`: the flag test holds at the start, else none of them can fire.
std::string ThousandEvents(bool firing = true) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<events>\n";
    for (int id = 1; id <= 1000; ++id) {
        const std::string n = std::to_string(id);
        text += "<event eventID=\"" + n + "\" countryID=\"" + std::to_string(1 + id % 29) +
                "\" visibleByPlayer=\"1\" oneTimeChecking=\"1\">\n<title>Event " + n +
                "</title>\n<description>What happens in event " + n +
                ".</description>\n<beginDate day=\"1\" month=\"9\" year=\"1939\"/>\n"
                "<endDate day=\"31\" month=\"12\" year=\"1941\"/>\n<condition><and>\n" +
                Expression("method=\"Flag.GetValue\" param0=\"" + n + "\"", "equals",
                           firing ? "constValue=\"0\"" : "constValue=\"1\"") +
                "<or>\n" + Expression("method=\"Country.HasWarWithCountry\" param0=\"1\" param1=\"4\"", "equals", "constValue=\"1\"") +
                Expression("method=\"Hex.ControlledByCountry\" param0=\"29\" param1=\"62\" param2=\"4\"", "equals",
                           "constValue=\"1\"") +
                "</or>\n</and></condition>\n<options>\n";
        for (int option = 1; option <= 2; ++option)
            text += "<option optionID=\"" + std::to_string(option) + "\" chanceAI=\"50\"><description>Option " +
                    std::to_string(option) + "</description><tooltip>Tip</tooltip><effects>\n"
                    "<effect method=\"Country.ChangeWarEconomy\" param0=\"1\" param1=\"10\"/>\n"
                    "<effect method=\"Flag.SetValue\" param0=\"" + n + "\" param1=\"1\"/>\n</effects></option>\n";
        text += "</options>\n</event>\n";
    }
    return text + "</events>\n";
}

// The whole load of the event files: the index, the parse, the checks of every expression and effect, and
// the events built. Goal: 100 ms for 1,000 events.
void BM_LoadAndValidateThousandEvents(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error) / ("brv_bench_events_" + std::to_string(::getpid()));
    fs::create_directories(folder / "data" / "scenarios" / "B", error);
    WriteWholeBytes((folder / "data" / "scenarios" / "B" / "events.xml").string(), ThousandEvents());
    WriteWholeBytes((folder / "data" / "scenarios" / "B" / "event_files.txt").string(),
                    "data\\scenarios\\B\\events.xml\r\n");
    const fs::path previous = fs::current_path(error);
    fs::current_path(folder, error);
    gConsole.OpenAt((folder / "ConsoleOut.txt").string());
    size_t events = 0;
    for (auto _ : state) {
        cEventManager manager;
        manager.InitFromFiles("B");
        manager.Validate();
        manager.LoadAll(30);
        events = manager.Events().size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
    fs::current_path(previous, error);
    fs::remove_all(folder, error);
}
BENCHMARK(BM_LoadAndValidateThousandEvents)->Unit(benchmark::kMillisecond);

// A condition of five expressions on the loaded demo game, all of them evaluated (every one holds in an
// `and`), with the log lines each writes. Goal: 25 microseconds.
void BM_FiveExpressionCondition(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-events-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario cannot be loaded");
        return;
    }
    const std::string xml =
        "<and>" + Expression("method=\"Flag.GetValue\" param0=\"1001\"", "equals", "constValue=\"0\"") +
        Expression("method=\"Country.HasWarWithCountry\" param0=\"1\" param1=\"4\"", "equals", "constValue=\"1\"") +
        Expression("method=\"Hex.ControlledByAliance\" param0=\"29\" param1=\"62\" param2=\"1\"", "equals",
                   "constValue=\"1\"") +
        Expression("method=\"Country.GetAllianceEntry\" param0=\"7\"", "less", "constValue=\"100\"") +
        Expression("method=\"System.GetRandomNumber\" param0=\"1\" param1=\"6\"", "greaterOrEqual", "constValue=\"1\"") +
        "</and>";
    sConditionGroup condition;
    if (!ParseConditionText(xml, condition)) {
        state.SkipWithError("the condition does not parse");
        DeleteCurrentGame();
        return;
    }
    SeedRandom(1);
    bool holds = false;
    for (auto _ : state) {
        holds = condition.Evaluate(*game);
        benchmark::DoNotOptimize(holds);
    }
    state.counters["holds"] = holds ? 1 : 0;
    DeleteCurrentGame();
}
BENCHMARK(BM_FiveExpressionCondition)->Unit(benchmark::kMicrosecond);

// One checking pass over 1,000 events of the demo game, none of which fires (each is checked, its dates
// pass, its condition fails), with the three log lines of each. Goal: 20 ms.
void BM_PassOverThousandEventsNoneFiring(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-events-pass-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario cannot be loaded");
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error) / ("brv_bench_pass_" + std::to_string(::getpid()));
    fs::create_directories(folder / "data" / "scenarios" / "B", error);
    WriteWholeBytes((folder / "data" / "scenarios" / "B" / "events.xml").string(), ThousandEvents(false));
    WriteWholeBytes((folder / "data" / "scenarios" / "B" / "event_files.txt").string(),
                    "data\\scenarios\\B\\events.xml\r\n");
    const fs::path previous = fs::current_path(error);
    fs::current_path(folder, error);
    auto manager = std::make_unique<cEventManager>();
    manager->InitFromFiles("B");
    manager->Validate();
    manager->LoadAll(game->countries.Count());
    fs::current_path(previous, error);
    fs::remove_all(folder, error);
    cEventManager& events = *manager;
    game->eventManager = std::move(manager);
    int fired = 0;
    for (auto _ : state) {
        fired = events.CheckEvents(*game);
        benchmark::DoNotOptimize(fired);
    }
    state.counters["events"] = static_cast<double>(events.Events().size());
    state.counters["fired"] = fired;
    DeleteCurrentGame();
}
BENCHMARK(BM_PassOverThousandEventsNoneFiring)->Unit(benchmark::kMillisecond);

}  // namespace
