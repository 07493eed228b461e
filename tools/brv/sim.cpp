// brv sim: impulses run headless through the worker and the harness.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/brv/brv_common.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "ai/country_ai.h"
#include "ai/turn_stats.h"
#include "countries/country.h"
#include "framework/preferences.h"
#include "kit/game_lock.h"
#include "game/game.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "platform/clock.h"
#include "units/unit.h"

#include "units/convoy.h"
#include "units/fleet.h"

#include "kit/poison.h"

namespace brv {

namespace {

long long ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The computer player's turns under brv sim: played on whatever thread asks (the worker, or the main
// thread for an autoplayed human seat), checked after every step with --check, counted with --ai-stats.
struct sAiTurns {
    sAiTurns(cGame& g, bool checked, bool counted) : game(g), check(checked), stats(counted) {}

    cGame& game;
    bool check = false;
    bool stats = false;
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> lines;  // each with the impulse it was played in

    // --cities: each city's controller at the last look, and the impulse of that look. A change found at the
    // start of a turn happened after the look before it (the end of the impulse that look was in).
    bool cities = false;
    std::vector<int> controllers;
    int lookedAt = 0;

    // Takes the controllers as they are; then the watch is on. Call under the lock.
    void StartWatchingCities() {
        cities = true;
        controllers.clear();
        const cMap* map = game.map.get();
        for (const cCity* city : game.cities) controllers.push_back(map ? city->GetController(*map) : 0);
        lookedAt = game.info.turn;
    }

    // One "city ..." line per city whose controller changed since the last look.
    void WatchCities() {
        if (!cities) return;
        GameLockGuard gameLock(__FILE__, __LINE__);
        const cMap* map = game.map.get();
        if (!map || controllers.size() != game.cities.size()) return;
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < game.cities.size(); ++i) {
            const cCity& city = *game.cities[i];
            const int now = city.GetController(*map);
            if (now == controllers[i]) continue;
            const std::string hex = std::to_string(city.column) + "," + std::to_string(city.row);
            lines.emplace_back(lookedAt, "city impulse=" + std::to_string(lookedAt) + " hex=" + hex +
                                             " name=" + OneLineUtf8(city.GetName()) + " from=" +
                                             std::to_string(controllers[i]) + " to=" + std::to_string(now));
            controllers[i] = now;
        }
        lookedAt = game.info.turn;
    }

    // --verbose: which pairs of countries were at war at the last look, and the impulse of that look. A war
    // begun or ended since is one "war ..." line, dated like a city's change: a change found at the start of a
    // turn came after the look before it (events, surrenders and the impulse's end come after the last turn of
    // their impulse); with the country whose turn had just been played (0 when the change came between turns).
    bool wars = false;
    std::vector<bool> atWar;
    int warsLookedAt = 0;

    bool PairAtWar(int a, int b) const { return game.relations.IsAtWar(a, b); }

    void StartWatchingWars() {
        wars = true;
        const int n = game.countries.Count();
        atWar.assign(static_cast<size_t>((n + 1) * (n + 1)), false);
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) atWar[static_cast<size_t>(a * (n + 1) + b)] = PairAtWar(a, b);
        warsLookedAt = game.info.turn;
    }

    void WatchWars(int during) {
        if (!wars) return;
        GameLockGuard gameLock(__FILE__, __LINE__);
        const int n = game.countries.Count();
        if (atWar.size() != static_cast<size_t>((n + 1) * (n + 1))) return;
        std::lock_guard lock(mutex);
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b) {
                const bool now = PairAtWar(a, b);
                const size_t at = static_cast<size_t>(a * (n + 1) + b);
                if (now == atWar[at]) continue;
                atWar[at] = now;
                lines.emplace_back(warsLookedAt, std::string(now ? "war" : "peace") +
                                                     " impulse=" + std::to_string(warsLookedAt) +
                                                     " a=" + std::to_string(a) + " b=" + std::to_string(b) +
                                                     " during=" + std::to_string(during));
            }
        warsLookedAt = game.info.turn;
    }

    void Play(cCountry& country) {
        const size_t index = static_cast<size_t>(country.id) - 1;
        if (country.id < 1 || index >= game.computerPlayers.size() || !game.computerPlayers[index])
            FatalExit(Format(gStringBase.LookupText("error:_no_computer_player_for_country_%i"), country.id), 1);
        // brv installs the real computer opponent (InstallGamePlayers).
        auto& ai = static_cast<cCountryAI&>(*game.computerPlayers[index]);
        ai.checkAfterEachStep = check;
        WatchCities();
        WatchWars(0);
        const long long start = ThreadCpuMicroseconds();
        ai.RunTurn();
        const long long cpu = ThreadCpuMicroseconds() - start;
        WatchCities();
        WatchWars(country.id);
        {
            std::lock_guard lock(mutex);
            refused += ai.turnCounts.refused;
        }
        if (!stats) return;
        sAiTurnStats counted;
        int impulse = 0;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            counted = CountAiTurnStats(game, country.id);
            impulse = game.info.turn;
        }
        char line[420];
        std::snprintf(line, sizeof line,
                      "ai impulse=%i country=%i war=%i own_land=%i allied_land=%i enemy_land=%i own_air=%i "
                      "own_naval=%i cities=%i hexes=%i fronts=%i weak_fronts=%i transfers=%i captures=%i attacks=%i "
                      "refused=%i rebases=%i airfights=%i interceptions=%i",
                      impulse, country.id, counted.war ? 1 : 0, counted.ownLand, counted.alliedLand, counted.enemyLand,
                      counted.ownAir, counted.ownNaval, counted.cities, counted.hexes, ai.FrontCount(),
                      ai.WeakFrontCount(), ai.turnCounts.transfers, ai.turnCounts.captures, ai.turnCounts.attacks,
                      ai.turnCounts.refused, ai.turnCounts.rebases, ai.turnCounts.airfights, ai.turnCounts.interceptions);
        char time[160];
        std::snprintf(time, sizeof time, "time impulse=%i country=%i cpu_us=%lld", impulse, country.id, cpu);
        // The operational cases: garrisons standing by, walks made this turn, hexes of the line of defence,
        // garrisons that left the city they had entered the impulse before, airborne drops.
        char operations[140];
        std::snprintf(operations, sizeof operations, " garrisons=%i walks=%i line=%i swaps=%i paradrops=%i",
                      counted.garrisons, ai.turnCounts.walks, static_cast<int>(ai.defenceLineHexes.size()),
                      ai.turnCounts.swaps, ai.turnCounts.paradrops);
        // Strikes: on land units, on sea zones, on cities, and shore bombardments.
        char strikes[100];
        std::snprintf(strikes, sizeof strikes, " strikes=%i sea_strikes=%i strategic=%i shore=%i", ai.turnCounts.strikes,
                      ai.turnCounts.seaStrikes, ai.turnCounts.strategic, ai.turnCounts.shore);
        // Diplomacy and planned wars.
        char diplomacy[160];
        const sAiTurnCounts& d = ai.turnCounts;
        std::snprintf(diplomacy, sizeof diplomacy, " delays=%i hastenings=%i pressures=%i declarations=%i staged=%i ready=%i",
                      d.delays, d.hastenings, d.pressures, d.declarations, d.staged, d.ready);
        // The owners of the units its assaults fought, each once ("-" for none).
        std::string attacked;
        for (int owner : d.attackedOwners) attacked += (attacked.empty() ? "" : ",") + std::to_string(owner);
        // Convoys: how many the country keeps after its turn and how many its turn planned.
        int convoyCount = 0;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            if (game.convoyTable)
                if (const auto* list = game.convoyTable->ConvoysOf(country.id)) convoyCount = static_cast<int>(list->size());
        }
        char convoys[60];
        std::snprintf(convoys, sizeof convoys, " convoys=%i planned=%i", convoyCount, d.convoysPlanned);
        // The economy: what was bought and placed, what still waits in the pools and the queue.
        int pool = 0, queue = 0;
        double pp = 0.0;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            for (const cJednostka* unit : game.units.landAirPool) pool += unit->owner == country.id ? 1 : 0;
            for (const cJednostkaMorska* ship : game.units.navalPool) pool += ship->owner == country.id ? 1 : 0;
            queue = static_cast<int>(country.aiData.purchaseQueue.size());
            pp = country.productionPoints;
        }
        char economy[220];
        std::snprintf(economy, sizeof economy,
                      " purchases=%i levelups=%i research=%i points=%i deployed=%i pool=%i queue=%i commanders=%i "
                      "replacements=%i repairs=%i pp=%.0f",
                      d.purchases, d.levelups, d.research, d.points, d.deployed, pool, queue, d.commanders,
                      d.replacements, d.repairs, pp);
        // The sea: fleet moves, patrol fleets formed, escorts, carrier strikes, the invasion target's sea node
        // (-1 none) and the units loaded for it, troops landed, harbours built, units loaded onto transports for a
        // front and those the transports put ashore.
        int invasionTarget = -1;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            invasionTarget = country.aiData.currentSeaInvasionTarget;
        }
        char sea[260];
        std::snprintf(sea, sizeof sea,
                      " fleet_moves=%i patrols=%i escorts=%i carrier_strikes=%i invasion_target=%i invasion_units=%i"
                      " landings=%i harbours=%i transports=%i unloaded=%i invasions_ended=%i",
                      d.fleetMoves, d.patrols, d.escorts, d.carrierStrikes, invasionTarget, d.invasionUnits, d.landings,
                      d.harbours, d.transports, d.unloaded, d.invasionsEnded);
        // Each invasion fleet after the turn: where it is bound, and whether its target is still an enemy's
        // (held by the country or an ally: an invasion with nothing left to take).
        std::vector<std::string> invasions;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const cMap* map = game.map.get();
            for (const cFleet* fleet : game.fleets) {
                if (fleet->owner != country.id || fleet->aiOrder != FLEET_AI_INVASION) continue;
                const int c = fleet->aiInvasionColumn, r = fleet->aiInvasionRow;
                const int controller = map && map->IsInside(c, r) ? int{map->GetHex(c, r).controller} : 0;
                const bool friendly =
                    controller == country.id || (controller > 0 && country.IsAlliedWith(game.countries, controller));
                char invasion[200];
                std::snprintf(invasion, sizeof invasion,
                              "invasion impulse=%i country=%i fleet=%i node=%i destination=%i target=%i,%i "
                              "controller=%i friendly=%i",
                              impulse, country.id, fleet->id, fleet->node, fleet->aiDestinationNode, c, r, controller,
                              friendly ? 1 : 0);
                invasions.emplace_back(invasion);
            }
        }
        std::lock_guard lock(mutex);
        lines.emplace_back(impulse, std::string(line) + operations + strikes + convoys + diplomacy + " attacked=" +
                                        (attacked.empty() ? "-" : attacked) + economy + sea);
        lines.emplace_back(impulse, time);
        for (std::string& invasion : invasions) lines.emplace_back(impulse, std::move(invasion));
    }

    // The invariants the step checks found broken, each as its ERROR line says it.
    std::vector<std::wstring> Broken() const {
        std::vector<std::wstring> broken;
        for (const auto& ai : game.computerPlayers)
            if (ai) {
                const auto& record = static_cast<const cCountryAI&>(*ai);
                broken.insert(broken.end(), record.invariantBreaks.begin(), record.invariantBreaks.end());
            }
        return broken;
    }
    int refused = 0;  // the computer's orders refused over the whole run
};

}  // namespace

// brv sim <folder> --impulses N [--seed S] [--idle-human ID,...] [--human ID] [--saved] [--save-to DIR] [--log FILE]
// [--fog N] [--verbose] [--autoplay] [--check] [--ai-stats] [--cities]: loads the folder, makes every country but the idle
// humans computer-controlled and runs N impulses through the worker and the harness (or, with --human, until that
// country's turn comes: it stays a human seat that nobody plays) with the fog of war of the game folder's
// settings (--fog N: that range instead), said first in a "fog=" line; one line per impulse (with
// --verbose followed by one line per country), one per violation (also on standard error, whatever --log
// does), a summary last with every violation and the computer's refused orders counted. --autoplay: the computer
// player plays the idle humans' turns too (they stay human seats). --check: the invariants after every step
// of the computer player, of the impulse's end and every effect of an event (each a rule the save reader
// holds too); a broken one is an ERROR line of the log or a violation line, and exit code 3. Each contradiction is
// one violation, said after the step that made it however long it stands; the rows it names are those of --save-to's
// folder when given. Without an
// idle human (or --human) every country is computer-played, and the rules end such a game after one impulse.
// --ai-stats: two lines per computer turn, "ai ..." (with its fronts at the last assessment and the turn's
// transfers, captures, assaults, the owners of the units they fought and refused orders) and "time ...", then
// one "invasion ..." line per invasion fleet of the country (its node, destination and target, the target's
// controller and whether that is the country or an ally), and one "sea ..." line per impulse (the sea-battle
// generator's
// checks, battles, surprise attacks, ships sunk and ships retreated). --cities: one "city ..." line per change
// of a city's controller, in the impulse it happened (a turn's captures, or the impulse's end: surrenders,
// annexations, events), with the city's hex, name and the controllers before and after. With --verbose, one
// "war ..." or "peace ..." line per pair of countries whose war began or ended, with the country whose turn
// it came in (0 between turns).
int RunSim(const Arguments& args) {
    std::string folder;
    std::string logFile;
    std::string saveTo;
    long long impulses = -1;
    long long seed = -1;
    bool saved = false;
    bool verbose = false;
    bool autoplay = false;
    bool check = false;
    bool aiStats = false;
    bool cities = false;
    std::vector<int> idleHumans;
    long long human = 0;
    long long fog = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--impulses" && hasValue && impulses < 0) {
            if (!ParseNumber(args[++i], 1, 1000000, impulses)) return Usage("sim: --impulses needs a number from 1");
        } else if (arg == "--seed" && hasValue && seed < 0) {
            if (!ParseNumber(args[++i], 0, 0xFFFFFFFFll, seed)) return Usage("sim: --seed needs a number 0-4294967295");
        } else if (arg == "--idle-human" && hasValue && idleHumans.empty()) {
            std::string list = args[++i];
            size_t start = 0;
            for (;;) {
                const size_t comma = list.find(',', start);
                long long id = 0;
                if (!ParseNumber(list.substr(start, comma - start), 1, 255, id))
                    return Usage("sim: --idle-human needs country IDs separated by commas");
                idleHumans.push_back(static_cast<int>(id));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (arg == "--fog" && hasValue && fog < 0) {
            // The preferences' slider offers 0-20.
            if (!ParseNumber(args[++i], 0, 20, fog)) return Usage("sim: --fog needs a range 0-20");
        } else if (arg == "--human" && hasValue && human == 0) {
            if (!ParseNumber(args[++i], 1, 255, human)) return Usage("sim: --human needs a country ID");
        } else if (arg == "--verbose" && !verbose) {
            verbose = true;
        } else if (arg == "--saved" && !saved) {
            saved = true;
        } else if (arg == "--autoplay" && !autoplay) {
            autoplay = true;
        } else if (arg == "--check" && !check) {
            check = true;
        } else if (arg == "--ai-stats" && !aiStats) {
            aiStats = true;
        } else if (arg == "--cities" && !cities) {
            cities = true;
        } else if (arg == "--save-to" && hasValue && saveTo.empty()) {
            saveTo = args[++i];
            if (saveTo.empty()) return Usage("sim: --save-to needs a folder");
        } else if (arg == "--log" && hasValue && logFile.empty()) {
            logFile = args[++i];
            if (logFile.empty()) return Usage("sim: --log needs a file");
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage(("sim: unexpected argument " + arg).c_str());
        }
    }
    if (folder.empty()) return Usage("sim: a folder is needed");
    for (int id : idleHumans)
        if (id == human) return Usage("sim: --human and --idle-human name the same country");
    if (impulses < 0) return Usage("sim: --impulses N is needed");
    // A folder the save would refuse is known before a single impulse is played (or autosaved over).
    if (!saveTo.empty())
        if (const std::wstring refusal = SaveTargetRefusal(DecodeUtf8(saveTo)); !refusal.empty())
            return Usage(("sim: --save-to: " + EncodeUtf8(refusal)).c_str());
    if (!logFile.empty()) {
        // The whole run: a human seat's end of turn would start the file over.
        gConsole.OpenAt(logFile, true);
        // A run whose log is lost would pass for one that logged nothing.
        if (!gConsole.IsOpen()) {
            std::fprintf(stderr, "brv: sim: the log %s cannot be written\n", logFile.c_str());
            return kExitBadUsage;
        }
    }
    const uint32_t seedValue = seed >= 0 ? static_cast<uint32_t>(seed) : TickMs();
    std::printf("seed=%u\n", seedValue);
    std::fflush(stdout);

    Settings::Load();
    // The run plays the fog the player would: the settings' range unless --fog asks for another.
    if (fog >= 0) gFogOfWar = static_cast<int>(fog);
    std::printf("fog=%i\n", gFogOfWar);
    std::fflush(stdout);
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folder));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHarnessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    // A seat must be a country that plays turns: the placeholder that closes each impulse plays none, and as a
    // human's it would stop the game at its first end of turn.
    auto seatRefusal = [&game](const char* option, long long id) -> std::string {
        const cCountry* country = game.CountryById(static_cast<int>(id));
        if (!country) return std::string("sim: ") + option + " " + std::to_string(id) + " names no country";
        if (game.countries.IsCloser(*country))
            return std::string("sim: ") + option + " " + std::to_string(id) +
                   " names the placeholder country that closes each impulse; it plays no turn";
        return {};
    };
    for (int id : idleHumans)
        if (const std::string refusal = seatRefusal("--idle-human", id); !refusal.empty()) {
            DeleteCurrentGame();
            return Usage(refusal.c_str());
        }
    if (human > 0)
        if (const std::string refusal = seatRefusal("--human", human); !refusal.empty()) {
            DeleteCurrentGame();
            return Usage(refusal.c_str());
        }

    int violations = 0;
    bool stoppedAtSeat = false;  // the run ended where it should, at the --human seat's turn
    double wallMax = 0.0;
    double cpuTotal = 0.0;
    int lastTurn = 0;
    int played = 0;
    int events = 0;
    sAiTurns aiTurns(game, check, aiStats);
    if (cities) {
        GameLockGuard lock(__FILE__, __LINE__);
        aiTurns.StartWatchingCities();
    }
    if (verbose) {
        GameLockGuard lock(__FILE__, __LINE__);
        aiTurns.StartWatchingWars();
    }
    {
        cSimHarness harness(game, seedValue, idleHumans);
        harness.AssignPlayers();
        // A human who is not idle stops the run at the start of that country's turn (a save made then
        // starts at the player's turn).
        if (cCountry* seat = human > 0 ? game.CountryById(static_cast<int>(human)) : nullptr) seat->humanControlled = true;
        game.AiThread().runTurn = [&aiTurns](cCountry& country) { aiTurns.Play(country); };
        if (autoplay) harness.playHumanTurn = [&aiTurns](cCountry& country) { aiTurns.Play(country); };
        // Nothing of the impulse after the last is played: the game stops (and --save-to saves it) between two.
        if (check) harness.CheckEachStep();
        harness.saveFolder = DecodeUtf8(saveTo);
        harness.HoldAfter(static_cast<int>(impulses));
        harness.Start();
        harness.RunImpulses(static_cast<int>(impulses));
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const cCountry* turn = game.controller.GetCurrentCountry();
            stoppedAtSeat = human > 0 && game.GetState() == kGamePlayerTurn && turn && turn->id == human;
        }
        harness.Stop();
        game.AiThread().runTurn = nullptr;
        // The last impulse's end, when no turn looked after it.
        aiTurns.WatchCities();
        aiTurns.WatchWars(0);
        if (PendingFatalExitCode() != 0) {
            std::fflush(stdout);
            return kExitFatalData;
        }
        for (const sImpulseRecord& record : harness.Records()) {
            if (played == impulses) break;
            ++played;
            lastTurn = record.turn;
            std::wstring order;
            for (int id : record.order) order += (order.empty() ? L"" : L",") + std::to_wstring(id);
            std::printf("impulse=%i date=%04i-%02i-%i turn=%i order=%s dialogs=%i wall_ms=%.3f cpu_ms=%.3f violations=%i "
                        "events=%i\n",
                        record.impulse, record.date.year, record.date.month, record.date.impulse, record.turn,
                        EncodeUtf8(order).c_str(), record.dialogs, record.wallMs, record.cpuMs,
                        static_cast<int>(record.violations.size()), record.events);
            events += record.events;
            if (verbose)
                for (const sCountrySnapshot& c : record.countries)
                    std::printf("country id=%i active=%i pp=%.2f dp=%i smp=%i unrest=%.2f we=%.2f alliance=%i "
                                "orientation=%i entry=%i\n",
                                c.id, c.active ? 1 : 0, c.pp, c.dp, c.smp, static_cast<double>(c.unrest),
                                static_cast<double>(c.warEconomy), c.alliance, c.orientation, c.entry);
            for (const std::wstring& line : record.violations) {
                std::printf("violation impulse=%i: %s\n", record.impulse, EncodeUtf8(line).c_str());
                ErrorLine("brv: sim: violation impulse=" + std::to_string(record.impulse) + ": " + EncodeUtf8(line));
            }
            violations += static_cast<int>(record.violations.size());
            wallMax = std::max(wallMax, record.wallMs);
            cpuTotal += record.cpuMs;
        }
    }
    // Only the impulses counted: a run that stopped at a human's turn leaves the rest of that impulse out.
    for (const auto& [impulse, line] : aiTurns.lines)
        if (impulse <= lastTurn) std::printf("%s\n", line.c_str());
    if (aiStats)
        for (const sSeaBattleCounts& sea : game.seaBattleCounts)
            if (sea.impulse <= lastTurn)
                std::printf("sea impulse=%i checks=%i battles=%i surprise=%i sunk=%i retreated=%i\n", sea.impulse, sea.checks,
                            sea.battles, sea.surprise, sea.sunk, sea.retreated);
    // The step checks' failures are violations too; like the others they reach standard error whatever
    // --log does with the log.
    for (const std::wstring& line : aiTurns.Broken()) {
        std::printf("violation step: %s\n", EncodeUtf8(line).c_str());
        ErrorLine("brv: sim: violation step: " + EncodeUtf8(line));
        ++violations;
    }
    const bool over = game.gameOver.load();
    // Fewer impulses than asked, the game not over and no seat waiting: the game stopped by itself.
    if (played < impulses && !over && !stoppedAtSeat) {
        const std::string line = (game.PbemTurnHandedOn() ? "the game went to the next e-mail player after "
                                                           : "the game stopped after ") +
                                 std::to_string(played) + " of " + std::to_string(impulses) +
                                 " impulses with no turn left to play here";
        std::printf("violation run: %s\n", line.c_str());
        ErrorLine("brv: sim: violation run: " + line);
        ++violations;
    }
    std::printf("summary impulses=%i wall_ms_max=%.3f cpu_ms_total=%.3f violations=%i game_over=%s events=%i refused=%i\n",
                played, wallMax, cpuTotal, violations, over ? "game_over" : "no", events, aiTurns.refused);
    std::fflush(stdout);
    // The game as the impulses left it, saved through the save driver.
    if (!saveTo.empty()) {
        const sSaveResult saved = game.Saves().SaveToFolder(DecodeUtf8(saveTo));
        if (!saved.Saved()) {
            ErrorLine("brv: sim: " + EncodeUtf8(saved.reason));
            DeleteCurrentGame();
            // A game that broke a rule is not saved: the violation is the run's fault, not the data's.
            return violations > 0 ? kExitInvariant : kExitFatalData;
        }
        PrintLine("saved", DecodeUtf8(saveTo));
        std::fflush(stdout);
    }
    DeleteCurrentGame();
    return violations > 0 ? kExitInvariant : kExitDone;
}

}  // namespace brv
