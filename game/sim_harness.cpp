// The headless game harness: the pump, the dialog policy, the seeds, the idle humans and the invariants.
#include "game/sim_harness.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "countries/country.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/map_side_files.h"
#include "files/unit_files.h"
#include "framework/hint.h"
#include "game/game.h"
#include "game/map_input.h"
#include "game/whole_game_check.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

}  // namespace

void cHarnessHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) {
    ++dialogs;
    cHeadlessHost::ShowMessageBox(caption, text, icon);
}

void cHarnessHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    ++dialogs;
    cHeadlessHost::OpenTextDialog(caption, text);
}

void cHarnessHost::OpenNewTurnNotice(int) { ++dialogs; }

cSimHarness::cSimHarness(cGame& game, uint32_t seed, std::vector<int> idleHumans)
    : game_(game),
      idleMouse_(std::make_unique<cHint>()),
      host_(dynamic_cast<cHarnessHost*>(&game.Host())),
      seed_(seed),
      idleHumans_(idleHumans.begin(), idleHumans.end()) {
    // The waits return at once; a yield keeps a polling wait from starving the other thread.
    SetSleepFunction([](std::chrono::milliseconds) { std::this_thread::yield(); });
    cAiThread& worker = game_.AiThread();
    worker.seed = seed_;
    worker.onTurnPlayed = [this](cCountry& country) { OnTurnPlayed(country.id); };
    worker.beforeImpulseEnd = [this] { BeforeImpulseEnd(); };
    worker.afterImpulseEnd = [this] { AfterImpulseEnd(); };
    worker.holdAfterImpulseEnd = [this] {
        std::lock_guard lock(mutex_);
        return holdAfter_ > 0 && static_cast<int>(records_.size()) >= holdAfter_;
    };
}

cSimHarness::~cSimHarness() {
    Stop();
    cAiThread& worker = game_.AiThread();
    worker.onTurnPlayed = nullptr;
    worker.beforeImpulseEnd = nullptr;
    worker.afterImpulseEnd = nullptr;
    worker.holdAfterImpulseEnd = nullptr;
    game_.afterStepCheck = nullptr;
    SetSleepFunction(nullptr);
}

void cSimHarness::CheckEachStep() {
    game_.afterStepCheck = [this](std::wstring_view step) {
        std::set<std::wstring> now;
        for (const sContradiction& contradiction : FindContradictions(game_, saveFolder)) now.insert(contradiction.Where());
        std::lock_guard lock(mutex_);
        for (const std::wstring& line : now)
            if (!knownBreaks_.contains(line)) stepBreaks_.push_back(Format(L"after %s: %s", step, line));
        knownBreaks_ = std::move(now);
    };
}

void cSimHarness::AssignPlayers() {
    for (auto& country : game_.countries) country->humanControlled = idleHumans_.contains(country->id);
}

void cSimHarness::HoldAfter(int impulses) {
    std::lock_guard lock(mutex_);
    holdAfter_ = impulses;
}

void cSimHarness::Start() {
    {
        GameLockGuard gameLock(__FILE__, __LINE__);
        for (const cJednostkaMorska* ship : game_.units.navalUnits) shipsOnMap_.insert(ship->id);
    }
    SeedRandom(seed_);
    dialogsAtStart_ = host_ ? host_->dialogs.load() : 0;
    wallStart_ = WallMs();
    cpuStart_ = CpuMs();
    game_.StartAiThread();
    game_.StartGame();
}

void cSimHarness::Pump() {
    // As the frame does: an e-mail game's events pass ends the turn of the country it began.
    if (game_.TakePassTurnEnd()) {
        game_.EndHumanTurn();
        return;
    }
    switch (game_.GetState()) {
        case kGameComputerUnitMoving:
            // The real animation step, on a clock of the harness's own that is always past the delay.
            animationClock_ += 1000000u;
            game_.AnimateUnitMove(animationClock_);
            break;
        case kGameCameraScrolling:
            game_.SetState(kGamePlayerTurn);
            break;
        case kGamePlayerTurn: {
            cCountry* current = game_.controller.GetCurrentCountry();
            if (current && current->humanControlled && idleHumans_.contains(current->id)) {
                if (playHumanTurn) playHumanTurn(*current);
                OnTurnPlayed(current->id);
                game_.EndHumanTurn();
            }
            break;
        }
        default:
            break;
    }
}

int cSimHarness::RunImpulses(int count) {
    for (;;) {
        Pump();
        int done = 0;
        {
            std::lock_guard lock(mutex_);
            done = static_cast<int>(records_.size());
        }
        if (done >= count || game_.gameOver.load() || !game_.AiThread().IsRunning()) return done;
        // The worker hands the turn over under the game lock: the state and the current country are read
        // together, or a hand-over in progress would look like a human who is not idle.
        bool stuck = false;
        {
            GameLockGuard gameLock(__FILE__, __LINE__);
            if (game_.GetState() == kGamePlayerTurn) {
                cCountry* current = game_.controller.GetCurrentCountry();
                stuck = !current || !current->humanControlled || !idleHumans_.contains(current->id);
            } else {
                // A game that never began, or that went to another machine, has nothing more to play here.
                stuck = game_.GetState() == kGameLoaded || game_.PbemTurnHandedOn();
            }
        }
        // A human who is not idle would have to act: the harness cannot go on. The hand-over may show that
        // picture for a moment, so it must hold for a while before the run gives up.
        if (!stuck) {
            stuckSince_.reset();
        } else if (!stuckSince_) {
            stuckSince_ = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - *stuckSince_ > std::chrono::milliseconds(500)) {
            stuckSince_.reset();
            return done;
        }
        // The worker's own steps need nothing of the pump: a short sleep keeps the harness's polling out of
        // the processor time it measures. A state the pump answers is looked at again at once.
        const eGameState state = game_.GetState();
        if (state == kGamePlayerTurn || state == kGameCameraScrolling || state == kGameComputerUnitMoving)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int cSimHarness::Stop() { return game_.StopAiThread(); }

std::vector<sImpulseRecord> cSimHarness::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void cSimHarness::OnTurnPlayed(int countryId) {
    std::lock_guard lock(mutex_);
    current_.order.push_back(countryId);
}

void cSimHarness::BeforeImpulseEnd() {
    GameLockGuard gameLock(__FILE__, __LINE__);
    // The ships that came in the countries' turns, before the impulse's end sets the last turn in port of those
    // that lie in a port.
    CheckNewShips(game_.info.turn, newShipBreaks_);
    std::lock_guard lock(mutex_);
    current_.date = game_.info.date;
    current_.turn = game_.info.turn;
    impulsesLeftBefore_ = game_.info.impulsesLeft;
}

void cSimHarness::AfterImpulseEnd() {
    GameLockGuard gameLock(__FILE__, __LINE__);
    std::vector<std::wstring> violations = CheckInvariants();
    violations.insert(violations.end(), newShipBreaks_.begin(), newShipBreaks_.end());
    newShipBreaks_.clear();
    CheckNewShips(current_.turn, violations);
    for (std::wstring& line : CheckImpulseStep(current_.date, current_.turn, impulsesLeftBefore_))
        violations.push_back(std::move(line));
    const double wall = WallMs();
    const double cpu = CpuMs();
    const int dialogs = host_ ? host_->dialogs.load() : 0;
    const int events = game_.EventFirings();
    std::vector<sCountrySnapshot> snapshots;
    for (const auto& country : game_.countries)
        snapshots.push_back({country->id, country->isActive, country->productionPoints, country->diplomaticPoints,
                             country->strategicMovementPoints, country->socialUnrest, country->warEconomy,
                             country->alliance, country->orientation, country->allianceEntry});
    std::lock_guard lock(mutex_);
    // A contradiction is one violation, at the step that made it: what a step said already, or the last impulse's
    // end, is not said again while it stands.
    std::set<std::wstring> standing(violations.begin(), violations.end());
    std::erase_if(violations, [this](const std::wstring& line) {
        return knownBreaks_.contains(line) || knownAtImpulseEnd_.contains(line);
    });
    knownAtImpulseEnd_ = std::move(standing);
    violations.insert(violations.begin(), stepBreaks_.begin(), stepBreaks_.end());
    stepBreaks_.clear();
    current_.countries = std::move(snapshots);
    current_.gameOver = game_.gameOver.load();
    current_.impulse = static_cast<int>(records_.size()) + 1;
    current_.violations = std::move(violations);
    current_.dialogs = dialogs - dialogsAtStart_;
    current_.events = events - eventsAtStart_;
    current_.wallMs = wall - wallStart_;
    current_.cpuMs = cpu - cpuStart_;
    records_.push_back(std::move(current_));
    current_ = sImpulseRecord();
    dialogsAtStart_ = dialogs;
    eventsAtStart_ = events;
    wallStart_ = wall;
    cpuStart_ = cpu;
}

std::vector<std::wstring> cSimHarness::CheckImpulseStep(const sGameDate& date, int turn, int impulsesLeft) const {
    std::vector<std::wstring> lines;
    const sGameInfo& info = game_.info;
    if (game_.gameOver.load()) {
        // The game ended in this impulse's checks: no calendar step follows them.
        if (info.turn != turn || info.impulsesLeft != impulsesLeft || !(info.date == date))
            lines.push_back(Format(L"the calendar moved on after the game was over (turn %i to %i)", turn, info.turn));
        return lines;
    }
    if (info.turn != turn + 1) lines.push_back(Format(L"turn went from %i to %i", turn, info.turn));
    if (info.impulsesLeft != impulsesLeft - 1)
        lines.push_back(Format(L"impulses left went from %i to %i", impulsesLeft, info.impulsesLeft));
    sGameDate next = date;
    next.Advance(game_.constants);
    if (!(info.date == next))
        lines.push_back(Format(L"date went from %i-%i-%i to %i-%i-%i", date.year, date.month, date.impulse,
                               info.date.year, info.date.month, info.date.impulse));
    return lines;
}

namespace {

// The owner and controller bits of the NE, SE and S sides of a land hex as a full recompute gives them;
// `mask` gets the bits of the sides whose neighbour lies on the map (the others are never refreshed).
uint16_t RecomputedControlBorders(const cMap& map, int column, int row, uint16_t& mask) {
    struct sSide {
        int direction;
        uint16_t ownerBit;
        uint16_t controllerBit;
    };
    static constexpr sSide kSides[] = {{1, BORDER_OWNER_NE, BORDER_CONTROLLER_NE},
                                       {2, BORDER_OWNER_SE, BORDER_CONTROLLER_SE},
                                       {3, BORDER_OWNER_S, BORDER_CONTROLLER_S}};
    const sHex& hex = map.GetHex(column, row);
    uint16_t bits = 0;
    mask = 0;
    for (const sSide& side : kSides) {
        const sHex* next = map.GetNeighbour(column, row, side.direction);
        if (!next) continue;
        mask |= side.ownerBit | side.controllerBit;
        if (next->IsWater()) continue;
        if (next->owner != hex.owner) bits |= side.ownerBit;
        if (next->controller != hex.controller) bits |= side.controllerBit;
    }
    return bits;
}

}  // namespace

std::vector<std::wstring> cSimHarness::CheckInvariants() const {
    std::vector<std::wstring> lines;
    const sUnitLists& u = game_.units;
    // Every unit in exactly one list (an ID given twice is the whole-game check's).
    std::unordered_set<const cUnit*> seen;
    auto visit = [&](const cUnit* unit, const wchar_t* list) {
        if (!unit) {
            lines.push_back(Format(L"a null unit in the %s list", list));
            return;
        }
        if (!seen.insert(unit).second)
            lines.push_back(Format(L"unit %i (category %i) is in more than one list", unit->id, unit->GetCategory()));
    };
    for (const cUnit* unit : u.landUnits) visit(unit, L"land");
    for (const cUnit* unit : u.landUnitsOnTransports) visit(unit, L"transported");
    for (const cUnit* unit : u.landUnitsOnAmphibious) visit(unit, L"amphibious");
    for (const cUnit* unit : u.airUnits) visit(unit, L"air");
    for (const cUnit* unit : u.navalUnits) visit(unit, L"naval");
    for (const cUnit* unit : u.landAirPool) visit(unit, L"pool");
    for (const cUnit* unit : u.navalPool) visit(unit, L"naval pool");

    const cMap* map = game_.map.get();
    if (!map) return lines;
    // A hex's unit is one of the map's (where a unit of the map stands, and the hexes' holders, are the whole-game
    // check's).
    std::unordered_set<const cUnit*> onMap;
    for (const cUnit* unit : u.landUnits) onMap.insert(unit);
    for (const cUnit* unit : u.airUnits) onMap.insert(unit);
    // Border bits that disagree follow from a broken controller or owner: listed after those.
    std::vector<std::wstring> borderLines;
    for (int column = 0; column < map->GetWidth(); ++column)
        for (int row = 0; row < map->GetHeight(); ++row) {
            const sHex& hex = map->GetHex(column, row);
            if (hex.unit && !onMap.contains(hex.unit))
                lines.push_back(Format(L"the hex (%i, %i) holds a unit that is not on the map", column, row));
            if (hex.IsWater()) continue;
            uint16_t mask = 0;
            const uint16_t expected = RecomputedControlBorders(*map, column, row, mask);
            if ((hex.borderBits & mask) != expected)
                borderLines.push_back(Format(L"land hex (%i, %i) has border bits %i, a full recompute gives %i", column, row,
                                       int{static_cast<uint16_t>(hex.borderBits & mask)}, int{expected}));
        }
    // The rules that tie the tables together, as the save reader holds them.
    for (const sContradiction& contradiction : FindContradictions(game_, saveFolder)) lines.push_back(contradiction.Where());
    lines.insert(lines.end(), borderLines.begin(), borderLines.end());
    CheckShips(lines);
    CheckIds(lines);
    return lines;
}

void cSimHarness::CheckIds(std::vector<std::wstring>& lines) const {
    const sUnitLists& u = game_.units;
    const sNextIds& next = u.nextIds;
    // A unit ID at or above the counter would be given out again (an ID given twice is the whole-game check's).
    auto belowCounter = [&](const cUnit* unit) {
        if (!unit) return;
        const int category = unit->GetCategory();
        const int counter = category == kCategoryLand ? next.land : category == kCategoryAir ? next.air : next.naval;
        if (unit->id > counter)
            lines.push_back(Format(L"unit %i (category %i) lies above its next free ID %i", unit->id, category, counter));
    };
    for (const auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
        for (const cUnit* unit : *list) belowCounter(unit);
    for (const cUnit* unit : u.airUnits) belowCounter(unit);
    for (const cUnit* unit : u.navalUnits) belowCounter(unit);
    for (const cUnit* unit : u.landAirPool) belowCounter(unit);
    for (const cUnit* unit : u.navalPool) belowCounter(unit);
    for (const cFleet* fleet : game_.fleets)
        if (fleet->id > next.fleet)
            lines.push_back(Format(L"fleet %i lies above its next free ID %i", fleet->id, next.fleet));
}

void cSimHarness::CheckNewShips(int turn, std::vector<std::wstring>& lines) {
    std::set<int> now;
    for (const cJednostkaMorska* ship : game_.units.navalUnits) {
        now.insert(ship->id);
        if (!shipsOnMap_.contains(ship->id) && ship->lastTurnInPort < turn)
            lines.push_back(Format(L"ship %i came onto the map in turn %i, last in port in turn %i", ship->id, turn,
                                   ship->lastTurnInPort));
    }
    shipsOnMap_ = std::move(now);
}

void cSimHarness::CheckShips(std::vector<std::wstring>& lines) const {
    const sUnitLists& u = game_.units;
    // Fleets and their ships as a save holds them (hit points too) are the whole-game check's; here what play
    // alone keeps.
    std::unordered_map<const cJednostkaMorska*, int> listed;
    for (const cFleet* fleet : game_.fleets)
        for (const cJednostkaMorska* ship : fleet->ships) ++listed[ship];
    const std::unordered_set<const cJednostkaMorska*> alive(u.navalUnits.begin(), u.navalUnits.end());
    for (const auto& [ship, count] : listed)
        if (!alive.contains(ship)) lines.push_back(Format(L"a fleet lists a ship that is not on the map (%i times)", count));
    // A node shows only ships that are alive and lie in it.
    for (const sWezelGrafuMorz& node : game_.seaGraph.Nodes())
        for (const cUnit* shown : {node.shownOwnUnit, node.shownEnemyUnit}) {
            if (!shown) continue;
            const auto* ship = static_cast<const cJednostkaMorska*>(shown);
            if (!alive.contains(ship))
                lines.push_back(Format(L"sea node %i shows a ship that is not on the map", node.id));
            else if (!ship->fleet || ship->fleet->node != node.id)
                lines.push_back(Format(L"sea node %i shows ship %i, which lies elsewhere", node.id, ship->id));
        }
}
