// One sea battle: the opening of carriers and submarines, the regular part of single shots, retreats and
// the summary; and the battle grid's formation slots.
#include "game/sea_battle.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/report.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Fights one sea battle between two sides of ships. SetUp takes the sides and rolls the number of
// turns; Resolve then runs Begin and Step, whose carrier and submarine strikes may cancel the
// regular part. AutoBattle plays that part by calling End once per shot, and PassTheMove hands the
// move over or completes the turn; a battle with a human side goes to the host. The ends of a
// battle meet in SummariseLosses, which runs once, sends the reports and only then removes the
// sunk ships from the game.
constexpr int kSlotJoinChance = 1104;          // owner's copy, per cent
constexpr int kSlotTurnWeights = 1105;         // global, five weights of 1-5 turns
constexpr int kSlotRetreatChance = 1187;       // owner's copy, per cent
constexpr int kSlotCommanderProtection = 1218; // target owner's copy, per skill point
// A regular part far beyond any battle's turns stops here, whatever the data says.
constexpr int kShotLimit = 100000;

// Which of the three bytes of a ship's sea-battle flags is what.
constexpr size_t kReady = 0;    // may fire in this battle turn
constexpr size_t kFree = 1;     // has neither moved nor tried to retreat in this turn
constexpr size_t kVisible = 2;  // may be targeted

// Read by a ship's death on either thread.
std::atomic<cSeaBattle*> gCurrentBattle = nullptr;

// Both ends of a range count as possible: callers ask for 0 to size - 1 to get an index and for 1
// to 100 to get per cents.
cCombatDraws& Draws() { return NavalDraws(); }

std::wstring OwnerName(const cUnit& ship) {
    const cCountry* country = ship.GetOwnerCountry();
    return country ? country->name : std::wstring();
}

// The ship's name, a blank and its owner's name in round brackets.
std::wstring Label(const cUnit& ship) { return ship.GetName() + L" (" + OwnerName(ship) + L")"; }

// Without an owner country the level is 0, which in the opening strikes means no chance to hit.
int OwnerLevel(const cUnit& ship, int technology) {
    const cCountry* country = ship.GetOwnerCountry();
    return country ? country->GetTechLevel(technology) : 0;
}

int CountType(const cSeaBattle::Side& side, int type) {
    return static_cast<int>(std::count_if(side.begin(), side.end(), [&](const cJednostkaMorska* s) { return s->GetType() == type; }));
}

bool AllSubmarines(const cSeaBattle::Side& side) {
    // An empty side is ruled out first, else its zero submarines would equal its zero ships.
    return !side.empty() && CountType(side, kSubmarine) == static_cast<int>(side.size());
}

// The highest Navy level among the owners of the side's ships.
int FindBestNavyShip(const cSeaBattle::Side& side) {
    int best = 0;
    for (const cJednostkaMorska* ship : side) best = std::max(best, OwnerLevel(*ship, kTechNavy));
    return best;
}

// The fleet's owner goes before the ship's own; reports of lost ships are addressed by this.
int FleetOwner(const cJednostkaMorska& ship) { return ship.fleet ? ship.fleet->owner : ship.owner; }

std::wstring FleetName(const cJednostkaMorska& ship) { return ship.fleet ? ship.fleet->GetName() : std::wstring(); }

bool Contains(const cSeaBattle::Side& side, const cJednostkaMorska* ship) {
    return std::find(side.begin(), side.end(), ship) != side.end();
}

cJednostkaMorska* FindById(const cSeaBattle::Side& side, int id) {
    for (cJednostkaMorska* ship : side)
        if (ship->id == id) return ship;
    return nullptr;
}

// The first side's carriers stand back in columns 3 and 1, its other ships form up from column 13; the
// second side mirrors it. Rows spread from the middle row outwards.
constexpr int kCarrierRows[15] = {0, -2, 2, -4, 4, -6, 6, -8, 8, -10, 10, -12, 12, -14, 14};
// Each pair is the columns back from the front, then the rows from middle row 16. Slot 6 is {2,
// -3}: column 11, row 13 for the first side and column 19, row 13 for the second.
constexpr int kOtherSlots[22][2] = {{0, 0},  {0, -2}, {2, -1}, {2, 1},  {0, 2},  {0, -4}, {2, -3}, {4, -2},
                                    {4, 0},  {4, 2},  {2, 3},  {0, 4},  {0, -6}, {2, -5}, {4, -4}, {6, -3},
                                    {6, -1}, {6, 1},  {6, 3},  {4, 4},  {2, 5},  {0, 6}};

}  // namespace

bool SeaBattleSlot(bool firstSide, bool carrier, int slot, int& column, int& row) {
    // Set before the checks, so a refused slot leaves the ship at -1, which the rest of the battle
    // reads as not on the grid.
    column = row = -1;
    int columnOffset = 0, rowOffset = 0;
    if (carrier) {
        if (slot < 0 || slot >= 30) return false;
        // Carriers fill fifteen rows of the front column, then the one behind. Slot 17 takes the
        // third row offset, 2, in the second column: column 1, row 18 for the first side, column
        // 29 for the second.
        columnOffset = slot < 15 ? 0 : 2;
        rowOffset = kCarrierRows[slot % 15];
        column = firstSide ? 3 - columnOffset : 27 + columnOffset;
    } else {
        if (slot < 0 || slot >= 22) return false;
        columnOffset = kOtherSlots[slot][0];
        rowOffset = kOtherSlots[slot][1];
        column = firstSide ? 13 - columnOffset : 17 + columnOffset;
    }
    row = 16 + rowOffset;
    return true;
}

// One record shared by the whole program: Step empties it, the opening strikes add to it, and
// SummariseLosses stores a copy in an e-mail game.
sSeaBattleRecord& CurrentSeaBattleRecord() {
    static sSeaBattleRecord record;
    return record;
}

// Null while no Resolve is running.
cSeaBattle* CurrentSeaBattle() { return gCurrentBattle; }

cSeaBattle::cSeaBattle(cGame& game) : game_(game) {}

cSeaBattle::~cSeaBattle() {
    // The exchange writes the value it found into its first argument when it fails, so it needs a
    // local variable. The pointer is cleared only if it still names this battle.
    cSeaBattle* self = this;
    gCurrentBattle.compare_exchange_strong(self, nullptr);
}

// A weighted draw of 1 to 5 turns. With weights 10, 20, 40, 20, 10 and a draw of 35, the running
// sums are 10, 30, 70, and the third is the first to reach 35: three turns.
int cSeaBattle::RollSeaBattleTurns(cGame& game) {
    int weights[5] = {};
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        // A negative weight counts as zero, so the running sum never falls.
        weights[i] = std::max(0, game.constants.Int(kSlotTurnWeights + i));
        total += weights[i];
    }
    // With no weight at all there is nothing to draw from, and the battle gets one turn.
    if (total <= 0) return 1;
    const int r = Draws().Range(1, total);
    int sum = 0;
    // Four sums are enough: a draw beyond them belongs to the fifth weight.
    for (int i = 0; i < 4; ++i) {
        sum += weights[i];
        if (r <= sum) return i + 1;
    }
    return 5;
}

// Clears the logs, records and chosen ships of an earlier battle before taking the new sides. Call
// it before Resolve, which relies on the turns, the zone name and the human flags set here.
void cSeaBattle::SetUp(Side a, Side b) {
    stageText.clear();
    battleLog.clear();
    stageRecords.clear();
    participants.clear();
    startHp.clear();
    sunk.clear();
    summary.clear();
    regularPartCancelled = false;
    over = false;
    sideAShip = sideBShip = nullptr;
    nextTurnRequested = false;
    timer = 0.0f;
    sideA = std::move(a);
    sideB = std::move(b);
    turnsLeft = RollSeaBattleTurns(game_);
    const bool pbem = game_.info.pbem;
    autoEndRequested = pbem;
    zoneName.clear();
    // The zone is where the first ship's fleet of side A stands; without a fleet or a valid node
    // the name stays empty.
    if (!sideA.empty() && sideA.front()->fleet && game_.seaGraph.IsValidId(sideA.front()->fleet->node))
        zoneName = game_.seaGraph.Node(sideA.front()->fleet->node).name;
    auto human = [](const Side& side) {
        return std::any_of(side.begin(), side.end(), [](const cJednostkaMorska* s) {
            const cCountry* country = s->GetOwnerCountry();
            return country && country->humanControlled;
        });
    };
    // In an e-mail game neither side counts as human, which sends Resolve to AutoBattle.
    sideAHuman = !pbem && human(sideA);
    sideBHuman = !pbem && human(sideB);
}

void cSeaBattle::AppendLog(const std::wstring& line) { battleLog += line; }

void cSeaBattle::Resolve() {
    // The battle that was current before is remembered, so one resolved inside another gives the
    // place back.
    cSeaBattle* previous = gCurrentBattle.exchange(this);
    struct sRestore {
        cSeaBattle* previous;
        // Runs on each way out of Resolve, the early return and an exception included.
        ~sRestore() { gCurrentBattle = previous; }
    } restore{previous};

    {
        // This guard covers the opening alone and is released before the message box and the
        // regular part.
        GameLockGuard lock(__FILE__, __LINE__);
        Begin();
        Step();
    }
    if (!stageRecords.empty() || regularPartCancelled) {
        // Lists the strikes of one kind, a line for each, or the text for none when that kind hit
        // nothing.
        auto stage = [&](int kind) {
            std::wstring text;
            for (const sSeaBattleStageRecord& record : stageRecords) {
                if (record.kind != kind) continue;
                text += L"\n";
                text += record.destroyed
                            ? Format(KeyText("___%s_destroyed_%s_(inflicted_%i_hp_loss)"), record.attacker, record.target, record.damage)
                            : Format(KeyText("___%s_attacked_%s_and_inflicted_%i_hp_loss"), record.attacker, record.target, record.damage);
            }
            return text.empty() ? L"\n" + KeyText("___(none)") : text;
        };
        stageText = KeyText("seabattle_aircraft_carrier_groups") + stage(sSeaBattleStageRecord::kCarrier) + L"\n" +
                    KeyText("seabattle_submarines") + stage(sSeaBattleStageRecord::kSubmarine);
        if (regularPartCancelled)
            stageText += L"\n" + KeyText("due_to_the_result_of_this_stage_of_the_battle,_regular_part_has_been_cancelled.");
        // Readers are told only when a strike hit something; a cancellation alone shows no
        // message.
        if (!stageRecords.empty() && game_.info.pbem) {
            // In an e-mail game the players of the battle's countries read it, each at his own machine.
            std::vector<const cCountry*> readers;
            for (int id : participants) readers.push_back(game_.countries.ById(id));
            game_.TellPlayersOf(readers, KeyText("seabattle_fleet_detected"), stageText);
        } else if (!stageRecords.empty()) {
            game_.Host().ShowMessageBox(KeyText("seabattle_fleet_detected"), stageText, cGameHost::eMessageIcon::kInformation);
        }
    }
    // Without a regular part the opening is the whole battle: its summary tells of it all the same.
    if (sideA.empty() || sideB.empty() || regularPartCancelled) {
        GameLockGuard lock(__FILE__, __LINE__);
        // The opening's text enters the battle log only on this path, where no regular part
        // follows.
        if (!stageText.empty()) AppendLog(L"\n" + stageText);
        AppendLog(L"\n" + KeyText("seabattle_end"));
        SummariseLosses();
        return;
    }
    if (!sideAHuman && !sideBHuman) {
        // The shot's rule for carriers reads the target's column, so the ships get their places
        // before the first shot.
        PlaceShipsOnGrid();
        AutoBattle();
        TakeShipsOffGrid();
    } else {
        game_.Host().FightSeaBattle(*this);
    }
    // A screen closed before the end leaves nothing half fought.
    if (!over) {
        GameLockGuard lock(__FILE__, __LINE__);
        AppendLog(L"\n" + KeyText("seabattle_end"));
        SummariseLosses();
    }
}

void cSeaBattle::Begin() {
    battleLog = Format(KeyText("seabattle_at"), zoneName);
    startHp.clear();
    // Taken before the first strike, so the summary covers the opening's losses too. The key keeps
    // the name because a sunk ship is no longer in either side to be asked for it.
    for (const Side* side : {&sideA, &sideB})
        for (const cJednostkaMorska* ship : *side) startHp[{ship->GetName(), ship->id}] = sStartHp{ship->hitPoints, side == &sideA};
}

void cSeaBattle::Step() {
    for (const Side* side : {&sideB, &sideA})
        for (cJednostkaMorska* ship : *side) {
            ship->ResetBattleFlags();
            ship->mark = false;
            ship->seaBattleFlags[kVisible] = ship->IsSpotted() || (ship->fleet && ship->fleet->active);
            // Gathered before anything sinks: a country that loses all its ships in the opening
            // still gets the report.
            participants.insert(ship->owner);
        }
    // Every battle starts its own record: a battle without play-by-e-mail players leaves it empty.
    sSeaBattleRecord& record = CurrentSeaBattleRecord();
    record = sSeaBattleRecord{};
    if (game_.info.pbem) {
        for (const Side* side : {&sideA, &sideB})
            for (const cJednostkaMorska* ship : *side) {
                (side == &sideA ? record.sideAShips : record.sideBShips) += ship->GetName() + L"\n";
                const cCountry* country = ship->GetOwnerCountry();
                if (country && country->pbemPlayer > 0)
                    (side == &sideA ? record.sideACountries : record.sideBCountries).insert(ship->owner);
            }
    }
    stageText.clear();
    stageRecords.clear();
    regularPartCancelled = false;

    // Carriers strike first; a side with carriers against one without may strike twice.
    const bool carriersA = CountType(sideA, kAircraftCarrier) > 0;
    const bool carriersB = CountType(sideB, kAircraftCarrier) > 0;
    // Side A strikes first, and the ships it sinks are removed before side B strikes, so a carrier
    // sunk here does not answer.
    CarrierAttack(true);
    RemoveSunkShips();
    CarrierAttack(false);
    RemoveSunkShips();
    const int navyA = FindBestNavyShip(sideA), navyB = FindBestNavyShip(sideB);
    // Five points for each level of difference: Navy levels 6 and 2 give 20, and a draw of 0 to 19
    // brings the second strike.
    if (carriersA != carriersB && !sideA.empty() && !sideB.empty() && Draws().Range(0, 100) < std::abs(navyA - navyB) * 5) {
        CarrierAttack(carriersA);
        RemoveSunkShips();
    }
    const int nA = CountType(sideA, kAircraftCarrier), nB = CountType(sideB, kAircraftCarrier);
    if (!sideA.empty() && !sideB.empty()) {
        if (carriersA != carriersB) {
            // Carriers left, plus 20 per Navy level ahead, plus 20. Two carriers at level 5
            // against level 3 give 2 + 40 + 20 = 62; one at level 1 against level 4 gives -39,
            // which no draw is below.
            const int threshold = carriersA ? nA + (navyA - navyB) * 20 + 20 : nB + (navyB - navyA) * 20 + 20;
            if (Draws().Range(0, 100) < threshold) regularPartCancelled = true;
        } else if (carriersA && carriersB) {
            // With three carriers left on one side and two on the other the threshold is 25.
            if (Draws().Range(0, 100) < nA + nB + 20) regularPartCancelled = true;
        }
    }

    // Submarines strike even when the regular part is already cancelled, with the same order and
    // removal as the carriers.
    SubmarineAttack(true);
    RemoveSunkShips();
    SubmarineAttack(false);
    RemoveSunkShips();
    const int sA = CountType(sideA, kSubmarine), sB = CountType(sideB, kSubmarine);
    const bool subsOnlyA = AllSubmarines(sideA), subsOnlyB = AllSubmarines(sideB);
    // The larger the all-submarine side, the less likely the cancellation: eight submarines give
    // 50 - 8 = 42.
    if ((subsOnlyA || subsOnlyB) && sA + sB > 0 && Draws().Range(0, 100) < 50 - (subsOnlyA ? sA : sB))
        regularPartCancelled = true;
    // A further draw when both sides are submarines alone: eight and six give 100 - 14 = 86. It
    // can add a cancellation but not take one back.
    if (subsOnlyA && subsOnlyB && Draws().Range(0, 100) < 100 - sA - sB) regularPartCancelled = true;

    // An empty side has no such ship either, so it counts as one without warships.
    const bool warshipsA = HasShipOtherThan(sideA, kCargoShip, kAmphibiousShip);
    const bool warshipsB = HasShipOtherThan(sideB, kCargoShip, kAmphibiousShip);
    if (!warshipsA && !warshipsB) {
        regularPartCancelled = true;
    } else if (!sideA.empty() && !sideB.empty()) {
        const int cA = CountType(sideA, kAircraftCarrier), cB = CountType(sideB, kAircraftCarrier);
        const int levelA = OwnerLevel(*sideA.front(), kTechNavy), levelB = OwnerLevel(*sideB.front(), kTechNavy);
        // Who moves first: more carriers, then the higher Navy level of the first ship's owner,
        // then more ships, then the lower country number.
        if (cA != cB) sideAFirst = cA > cB;
        else if (levelA != levelB) sideAFirst = levelA > levelB;
        else if (sideA.size() != sideB.size()) sideAFirst = sideA.size() > sideB.size();
        else sideAFirst = sideA.front()->owner < sideB.front()->owner;
        sideAToMove = sideAFirst;
    }
    // Must follow the choice of the moving side, since that decides which flag each side's ships
    // are drawn by.
    PickShips();
    // A side with no ship to choose cannot fight on; this also catches a side emptied by the
    // opening.
    if (!sideAShip || !sideBShip) regularPartCancelled = true;
    automatic = !((sideAHuman || sideBHuman) && !game_.info.pbem);
}

bool cSeaBattle::HasShipOtherThan(const Side& side, int typeA, int typeB) const {
    return std::any_of(side.begin(), side.end(), [&](const cJednostkaMorska* s) { return s->GetType() != typeA && s->GetType() != typeB; });
}

// Each carrier gets as many attempts as its owner's Navy level n, each hitting for n points. The
// strikers' own hit points are not looked at, so RemoveSunkShips must run between two strikes.
void cSeaBattle::CarrierAttack(bool sideAStrikes) {
    Side& strikers = sideAStrikes ? sideA : sideB;
    // A working copy: a destroyed target leaves it at once and is not hit again, while the side
    // itself keeps the ship until RemoveSunkShips.
    Side targets;
    for (cJednostkaMorska* ship : sideAStrikes ? sideB : sideA)
        if (ship->hitPoints > 0) targets.push_back(ship);
    sSeaBattleRecord& record = CurrentSeaBattleRecord();
    for (cJednostkaMorska* carrier : strikers) {
        if (carrier->GetType() != kAircraftCarrier) continue;
        const int n = OwnerLevel(*carrier, kTechNavy);
        for (int attempt = 0; attempt < n && !targets.empty(); ++attempt) {
            // At level 4 the limit is 120, so draws of 0 to 119 hit, for each of four attempts.
            if (Draws().Range(0, 1000) >= n * 30) continue;
            const size_t index = static_cast<size_t>(Draws().Range(0, static_cast<int>(targets.size()) - 1));
            cJednostkaMorska& target = *targets[index];
            target.hitPoints = std::max(0, target.hitPoints - n);
            const bool destroyed = target.hitPoints <= 0;
            stageRecords.push_back({sSeaBattleStageRecord::kCarrier, Label(*carrier), Label(target), n, destroyed});
            if (!destroyed) {
                record.attackLog += Format(KeyText("seabattle_aircraft_carrier_attack_hits"), Label(*carrier), Label(target), n) + L"\n";
                continue;
            }
            record.attackLog += Format(KeyText("seabattle_aircraft_carrier_attack_destroys"), Label(*carrier), Label(target)) + L"\n";
            game_.AddReport(kReportShipsLost, FleetOwner(target),
                            Format(KeyText("seabattle_aircraft_carrier_attack"), target.GetName(), FleetName(target),
                                   carrier->GetName(), OwnerName(*carrier), zoneName));
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (targets.empty()) break;
    }
}

// Works as CarrierAttack does, but with one attempt for each submarine and the owner's submarine
// level as both chance and damage.
void cSeaBattle::SubmarineAttack(bool sideAStrikes) {
    Side& strikers = sideAStrikes ? sideA : sideB;
    Side targets;
    for (cJednostkaMorska* ship : sideAStrikes ? sideB : sideA)
        if (ship->hitPoints > 0) targets.push_back(ship);
    // Submarines hunting submarines find each other harder.
    const int factor = AllSubmarines(sideA) && AllSubmarines(sideB) ? 5 : 10;
    sSeaBattleRecord& record = CurrentSeaBattleRecord();
    for (cJednostkaMorska* submarine : strikers) {
        if (targets.empty()) break;
        if (submarine->GetType() != kSubmarine) continue;
        const int n = OwnerLevel(*submarine, kTechSubmarines);
        // At level 6 the limit is 60, or 30 when both sides are submarines alone.
        if (Draws().Range(0, 1000) >= n * factor) continue;
        const size_t index = static_cast<size_t>(Draws().Range(0, static_cast<int>(targets.size()) - 1));
        cJednostkaMorska& target = *targets[index];
        target.hitPoints = std::max(0, target.hitPoints - n);
        const bool destroyed = target.hitPoints <= 0;
        stageRecords.push_back({sSeaBattleStageRecord::kSubmarine, Label(*submarine), Label(target), n, destroyed});
        if (!destroyed) {
            record.attackLog += Format(KeyText("seabattle_submarine_attack_hits"), Label(*submarine), Label(target), n) + L"\n";
            continue;
        }
        record.attackLog += Format(KeyText("seabattle_submarine_attack_destroys"), Label(*submarine), Label(target)) + L"\n";
        game_.AddReport(kReportShipsLost, FleetOwner(target),
                        Format(KeyText("seabattle_submarine_attack"), target.GetName(), FleetName(target), submarine->GetName(),
                               OwnerName(*submarine), zoneName));
        targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Moves ships without hit points from the sides to the sunk list. They stay alive as objects until
// BuryTheSunk, so texts and pointers to them remain usable until then.
void cSeaBattle::RemoveSunkShips() {
    for (Side* side : {&sideA, &sideB}) {
        for (cJednostkaMorska* ship : *side)
            if (ship->hitPoints <= 0) {
                sunk.push_back(ship);
                if (view && ship->column >= 0) view->ClearCellUnit(ship->column, ship->row);
                // A sunk ship must not stay chosen: End takes a missing choice as a sign that no
                // shot can be fired.
                if (sideAShip == ship) sideAShip = nullptr;
                if (sideBShip == ship) sideBShip = nullptr;
            }
        // Erased after the walk, as erasing inside it would upset the loop.
        std::erase_if(*side, [](const cJednostkaMorska* s) { return s->hitPoints <= 0; });
    }
}

// Fires one shot from the moving side's chosen ship at the other's. It neither removes the sunk
// nor passes the move; End does both after it.
void cSeaBattle::RegularBattle() {
    if (over) return;
    cJednostkaMorska* shooter = sideAToMove ? sideAShip : sideBShip;
    cJednostkaMorska* target = sideAToMove ? sideBShip : sideAShip;
    // Without a pair there is no shot to fire, and the battle is summed up here.
    if (!shooter || !target) {
        Log(!target ? L"Zabraklo defenderow w bitwie morskiej, zaraz sie wywali pewnie"
                    : L"Zabraklo atakerow w bitwie morskiej, zaraz sie wywali pewnie");
        AppendLog(L"\n" + KeyText("seabattle_end"));
        SummariseLosses();
        return;
    }
    // The cuts apply in turn, with whole-number halving. A chance of 60 against a commander of
    // skill 3 with protection 5 is 45; a carrier far back makes it 22, and one of spotted and
    // active without the other makes it 11.
    int chance = shooter->NavalHitChance();
    if (target->commander)
        chance -= target->commander->skill * target->OwnerConstants().Int(kSlotCommanderProtection);
    // A carrier far back behind its line is hard to reach.
    if (target->GetType() == kAircraftCarrier && (target->column < 4 || target->column > 26)) chance /= 2;
    const bool spotted = target->IsSpotted();
    const bool active = target->fleet && target->fleet->active;
    if (spotted != active) chance /= 2;
    // However much is taken off, a draw of 1 still hits.
    chance = std::max(1, chance);
    AppendLog(L"\n");
    PlaySoundEffect(SFX_NAVAL_GUN);
    const bool planes = shooter->GetType() == kAircraftCarrier;
    std::wstring text;
    if (Draws().Range(1, 100) > chance) {
        text = Format(KeyText(planes ? "seabattle_planes_shot_misses" : "seabattle_shot_misses"), Label(*shooter), Label(*target));
    } else {
        // A hit takes one hit point at most: the technology roll decides between one and none.
        const int damage = shooter->NavalTechnologyRoll() ? 1 : 0;
        target->hitPoints -= damage;
        if (damage == 0) {
            // The technology roll failed: a hit all the same, which the log says as one.
            text = Format(KeyText(planes ? "seabattle_planes_shot_hits_no_damage" : "seabattle_shot_hits_no_damage"), Label(*shooter),
                          Label(*target));
        } else if (target->hitPoints > 0) {
            text = Format(KeyText(planes ? "seabattle_planes_shot_hits" : "seabattle_shot_hits"), Label(*shooter), Label(*target), damage);
        } else {
            target->hitPoints = 0;
            text = Format(KeyText(planes ? "seabattle_planes_shot_destroys" : "seabattle_shot_destroys"), Label(*shooter), Label(*target));
            game_.AddReport(kReportShipsLost, FleetOwner(*target),
                            Format(KeyText("seabattle_regular_battle"), target->GetName(), FleetName(*target),
                                   shooter->GetName(), OwnerName(*shooter), zoneName));
        }
    }
    AppendLog(text);
    // Spent whether the shot hit or missed; without this the count of ready ships would not fall
    // and the turn would not end.
    shooter->seaBattleFlags[kReady] = 0;
}

// One step of the regular part: a shot, the removal of the sunk, then the next move. When a side
// is empty or a chosen ship is missing, it closes the battle instead.
void cSeaBattle::End() {
    if (over) return;
    GameLockGuard lock(__FILE__, __LINE__);
    if (sideAShip && sideBShip) {
        RegularBattle();
        RemoveSunkShips();
        if (!over && !sideA.empty() && !sideB.empty()) {
            PassTheMove();
            return;
        }
    }
    // RegularBattle may have closed the battle itself; the closing line must not be logged twice.
    if (over) return;
    AppendLog(L"\n" + KeyText("seabattle_end"));
    SummariseLosses();
}

// Call it under the game lock, as End and TryRetreat do. It may close the battle, so callers must
// not count on the battle going on afterwards.
void cSeaBattle::PassTheMove() {
    const int a = CountReadyShips(true), b = CountReadyShips(false);
    if (a + b > 0) {
        // The sides alternate while both have ready ships; else the one that still has some moves.
        // With two ready on A and none on B, A moves again.
        sideAToMove = a > 0 && b > 0 ? !sideAToMove : a > 0;
        PickShips();
        return;
    }
    CompleteTurn();
    if (turnsLeft > 0) return;
    AppendLog(L"\n" + KeyText("seabattle_end"));
    SummariseLosses();
}

void cSeaBattle::AutoBattle() {
    Log(L"AUTOBATTLE start");
    for (int shot = 0; !over && shot < kShotLimit; ++shot) {
        End();
        // End has released its own guard by now, so the pause does not lengthen its hold on the
        // lock.
        game_.Host().SleepDelay("seabattle shot", 200);
    }
    // Reached when the shot limit ran out first: the battle is closed as it stands.
    if (!over) {
        GameLockGuard lock(__FILE__, __LINE__);
        AppendLog(L"\n" + KeyText("seabattle_end"));
        SummariseLosses();
    }
    Log(L"AUTOBATTLE end");
}

void cSeaBattle::CompleteTurn() {
    --turnsLeft;
    AppendLog(L"\n" + KeyText("seabattle_turn_completed"));
    for (const Side* side : {&sideA, &sideB})
        for (cJednostkaMorska* ship : *side) ship->ResetBattleFlags();
    // After the flags are reset, because the draw reads them.
    PickShips();
}

int cSeaBattle::CountReadyShips(bool ofSideA) const {
    const Side& side = ofSideA ? sideA : sideB;
    return static_cast<int>(std::count_if(side.begin(), side.end(), [](const cJednostkaMorska* s) { return s->seaBattleFlags[kReady] != 0; }));
}

// Draws a new ship for each side, replacing both earlier choices; a side without a candidate gets
// null.
void cSeaBattle::PickShips() {
    // The side to move draws among its ready ships, the other among those it can see of its own.
    auto pick = [](const Side& side, bool ready) -> cJednostkaMorska* {
        Side candidates;
        for (cJednostkaMorska* ship : side)
            if (ship->hitPoints > 0 && (ready ? ship->seaBattleFlags[kReady] : ship->seaBattleFlags[kVisible]))
                candidates.push_back(ship);
        if (candidates.empty()) return nullptr;
        return candidates[static_cast<size_t>(Draws().Range(0, static_cast<int>(candidates.size()) - 1))];
    };
    // Side B draws before side A; swapping the two would give other ships for the same sequence of
    // draws.
    sideBShip = pick(sideB, !sideAToMove);
    sideAShip = pick(sideA, sideAToMove);
}

// Side A's choice. A ship that is to fire must be ready; when the other side moves, the choice is
// a target and readiness does not matter.
void cSeaBattle::SelectAttackerShip(int unitId) {
    cJednostkaMorska* ship = FindById(sideA, unitId);
    if (!ship || (sideAToMove && !ship->seaBattleFlags[kReady])) return;
    sideAShip = ship;
}

// The mirror of SelectAttackerShip for side B, which fires when side A is not to move.
void cSeaBattle::SelectDefenderShip(int unitId) {
    cJednostkaMorska* ship = FindById(sideB, unitId);
    if (!ship || (!sideAToMove && !ship->seaBattleFlags[kReady])) return;
    sideBShip = ship;
}

void cSeaBattle::TryRetreat(cJednostkaMorska& ship) {
    GameLockGuard lock(__FILE__, __LINE__);
    // A ship in neither side, such as one already sunk or gone, is turned away on the next line.
    const bool onA = Contains(sideA, &ship);
    if (over || (!onA && !Contains(sideB, &ship))) return;
    // The attempt is the ship's action: when it was the moving side's ship, it fires no more this turn.
    const bool moving = &ship == (sideAToMove ? sideAShip : sideBShip) && onA == sideAToMove;
    ship.seaBattleFlags[kReady] = 0;
    ship.seaBattleFlags[kFree] = 0;
    const int chance = ship.OwnerConstants().Int(kSlotRetreatChance);
    if (Draws().Range(1, 100) >= chance) {
        AppendLog(L"\n" + Format(KeyText("seabattle_tried_to_retreat_failed"), ship.GetName(), OwnerName(ship)));
        // A failed attempt by the moving side's ship costs the move, as a shot would.
        if (moving) PassTheMove();
        return;
    }
    AppendLog(L"\n" + Format(KeyText("seabattle_tried_to_retreat_with_chance_success"), ship.GetName(), OwnerName(ship), chance));
    // The cell is cleared while the ship still knows its place; that is reset a few lines down.
    if (view && ship.column >= 0) view->ClearCellUnit(ship.column, ship.row);
    std::erase(onA ? sideA : sideB, &ship);
    // SummariseLosses lists a starting ship found in neither side as destroyed, so one that got
    // away must leave the record.
    std::erase_if(startHp, [&](const auto& entry) { return entry.first.second == ship.id; });
    ship.column = ship.row = -1;
    ++retreatedCount;
    // With its last ship gone the battle is over; else the move passes as after a shot, and a side whose
    // chosen ship left fights on with another.
    if ((onA ? sideA : sideB).empty()) {
        AppendLog(L"\n" + KeyText("seabattle_end"));
        SummariseLosses();
        return;
    }
    // PickShips redraws both sides, so a cleared choice is filled again below if the side has a
    // candidate.
    if (sideAShip == &ship) sideAShip = nullptr;
    if (sideBShip == &ship) sideBShip = nullptr;
    if (moving) PassTheMove();
    else if (!sideAShip || !sideBShip) PickShips();
}

// Closes the battle, and does so once: later calls return at the first test.
void cSeaBattle::SummariseLosses() {
    if (over) return;
    // Callers such as End already hold the lock, so it has to allow the same thread in again.
    GameLockGuard lock(__FILE__, __LINE__);
    turnsLeft = 0;
    std::wstring destroyed, damagedA, damagedB;
    // Compares the starting hit points with the ships left. One in neither side was destroyed; one
    // that began with 10 and has 7 is listed as having lost 3 of 10.
    for (const auto& [key, start] : startHp) {
        cJednostkaMorska* ship = FindById(sideA, key.second);
        if (!ship) ship = FindById(sideB, key.second);
        if (!ship) {
            destroyed += L"\n" + key.first;
            continue;
        }
        if (ship->hitPoints < start.hp)
            (start.sideA ? damagedA : damagedB) +=
                L"\n" + Format(KeyText("seabattle_lost_HP"), key.first, start.hp - ship->hitPoints, start.hp);
    }
    summary = battleLog;
    if (!destroyed.empty()) summary += L"\n\n" + KeyText("seabattle_destroyed_ships") + destroyed;
    if (!damagedA.empty() || !damagedB.empty()) summary += L"\n\n" + KeyText("seabattle_damaged_ships") + damagedB + damagedA;
    for (int country : participants) game_.AddReport(kReportSeaBattles, country, summary);
    if (game_.info.pbem) game_.seaBattleRecords.push_back(CurrentSeaBattleRecord());
    // Set before the burial: from here on ForgetShip leaves the starting record alone when the
    // sunk ships go.
    over = true;
    Log(summary);
    if (view) view->DisableBattleCommands();
    // Last, because the report and the log need nothing from the ships once they are killed.
    BuryTheSunk();
}

void cSeaBattle::BuryTheSunk() {
    // The list is moved to a local first, since ForgetShip erases from the sunk list and would
    // upset a loop over it.
    Side dead = std::move(sunk);
    sunk.clear();
    for (cJednostkaMorska* ship : dead) KillNavalUnit(*ship, true);
}

// Only leaves a request and sets the timer back to zero; no shot is fired here.
void cSeaBattle::RequestAutoEnd() {
    autoEndRequested = true;
    timer = 0.0f;
}

void cSeaBattle::RequestNextTurn() {
    nextTurnRequested = true;
    timer = 0.0f;
}

// Drops the battle's pointers to a ship leaving the game: from both sides, the sunk list and the
// two choices.
void cSeaBattle::ForgetShip(const cJednostkaMorska& ship) {
    // Asked before the ship is erased from the lists. The column of a ship outside this battle
    // must not clear a cell of its grid.
    const bool inBattle = Contains(sideA, &ship) || Contains(sideB, &ship) || Contains(sunk, &ship);
    if (view && inBattle && ship.column >= 0)
        view->ClearCellUnit(ship.column, ship.row);
    for (Side* side : {&sideA, &sideB, &sunk}) std::erase(*side, &ship);
    if (sideAShip == &ship) sideAShip = nullptr;
    if (sideBShip == &ship) sideBShip = nullptr;
    // Once summarised, the start-HP record is the battle's history: the sunk leave the game after it.
    if (!over) std::erase_if(startHp, [&](const auto& entry) { return entry.first.second == ship.id; });
}

void cSeaBattle::PlaceShipsOnGrid() {
    GameLockGuard lock(__FILE__, __LINE__);
    for (const Side* side : {&sideA, &sideB}) {
        // Carriers and other ships count their slots apart, and each side starts anew from slot 0.
        int carriers = 0, others = 0;
        for (cJednostkaMorska* ship : *side) {
            const bool carrier = ship->GetType() == kAircraftCarrier;
            // Past the thirtieth carrier or the twenty-second other ship there is no slot; such a
            // ship stays in the battle at column -1.
            SeaBattleSlot(side == &sideA, carrier, carrier ? carriers++ : others++, ship->column, ship->row);
        }
    }
}

// Sets the ships still in the sides back to -1, so that their battle places do not outlast the
// battle.
void cSeaBattle::TakeShipsOffGrid() {
    GameLockGuard lock(__FILE__, __LINE__);
    for (const Side* side : {&sideA, &sideB})
        for (cJednostkaMorska* ship : *side) ship->column = ship->row = -1;
}
