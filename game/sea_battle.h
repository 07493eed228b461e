// One sea battle: two sides of ships in a sea zone, from the carriers' and submarines' opening through the
// regular part of single shots to the summary every participant reads.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class cGame;
class cJednostkaMorska;

// One carrier or submarine attack of the opening.
struct sSeaBattleStageRecord {
    enum eKind : int { kCarrier = 0, kSubmarine = 1 };
    int kind = kCarrier;
    std::wstring attacker;  // "name (owner)"
    std::wstring target;
    int damage = 0;
    bool destroyed = false;
};

// What the other players of a play-by-e-mail game learn of a battle.
struct sSeaBattleRecord {
    std::wstring sideAShips;  // one name a line
    std::wstring sideBShips;
    std::wstring attackLog;
    std::set<int> sideACountries;  // those with a play-by-e-mail player
    std::set<int> sideBCountries;

    friend bool operator==(const sSeaBattleRecord&, const sSeaBattleRecord&) = default;
};

// What shows a battle fought by hand (the sea-battle screen); the battle tells it of a ship leaving its
// cell and of its end. Called on the thread that changes the battle, under the game lock.
class cSeaBattleView {
public:
    virtual ~cSeaBattleView() = default;
    virtual void ClearCellUnit(int column, int row) = 0;
    virtual void DisableBattleCommands() = 0;
};

// The battle grid's formation slots, shared by the screen and the automatic battle so that a ship stands in
// the same column either way: the slot's column and row for the first (left) or second side, false beyond
// the 30 carrier or 22 other slots of a side.
constexpr int kSeaBattleGridSize = 31;
bool SeaBattleSlot(bool firstSide, bool carrier, int slot, int& column, int& row);

// Numbers of the generator's work, for brv.
struct sSeaBattleCounts {
    int impulse = 0;
    int checks = 0;     // battle checks rolled (formations and raider detections)
    int battles = 0;
    int surprise = 0;   // raiders' surprise attacks made
    int sunk = 0;       // ships the generator sank (surprise attacks and battles)
    int retreated = 0;
};

class cSeaBattle {
public:
    using Side = std::vector<cJednostkaMorska*>;

    explicit cSeaBattle(cGame& game);
    ~cSeaBattle();
    cSeaBattle(const cSeaBattle&) = delete;
    cSeaBattle& operator=(const cSeaBattle&) = delete;

    // A battle of side A against side B: its turns rolled, its zone named by side A's first ship's fleet.
    void SetUp(Side sideA, Side sideB);
    // Fights it: the opening, then the regular part by hand (the host's screen) or automatically, then the
    // summary; the ships it sank leave the game afterwards.
    void Resolve();

    // --- The steps (public for the screen and the tests) ---
    // The battle log's first line and every ship's HP at the start.
    void Begin();
    void Step();
    void CarrierAttack(bool sideAStrikes);
    void SubmarineAttack(bool sideAStrikes);
    void RemoveSunkShips();
    // One shot of the side to move.
    void RegularBattle();
    // The screen's next shot and what follows it: the next acting ships, the turn's end, the battle's end.
    void End();
    // Shots until the battle is over, the host's pause after each.
    void AutoBattle();
    void CompleteTurn();
    // After a ship's action (a shot or an attempt to break off): the move passes to the side with ready
    // ships, or the turn completes; with no turn left the battle ends.
    void PassTheMove();
    void PickShips();
    void SelectAttackerShip(int unitId);
    void SelectDefenderShip(int unitId);
    // The ship tries to leave the battle (its owner's chance); it has acted either way.
    void TryRetreat(cJednostkaMorska& ship);
    void SummariseLosses();
    void RequestAutoEnd();
    void RequestNextTurn();
    // The ship leaves the game: out of the sides, the acting slots, the start-HP record and its grid cell.
    void ForgetShip(const cJednostkaMorska& ship);
    // The ships on the battle grid's slots (their column and row), and off it again.
    void PlaceShipsOnGrid();
    void TakeShipsOffGrid();

    cGame& GetGame() const { return game_; }
    static int RollSeaBattleTurns(cGame& game);
    int CountReadyShips(bool sideA) const;

    // --- The battle's state, read by the screen ---
    std::wstring stageText;
    std::wstring zoneName;
    std::wstring battleLog;
    bool regularPartCancelled = false;
    std::vector<sSeaBattleStageRecord> stageRecords;
    int turnsLeft = 0;
    bool sideAFirst = true;
    bool sideAToMove = true;
    bool sideAHuman = false;
    bool sideBHuman = false;
    bool automatic = true;
    bool autoEndRequested = false;
    bool nextTurnRequested = false;
    cJednostkaMorska* sideAShip = nullptr;
    cJednostkaMorska* sideBShip = nullptr;
    float timer = 0.0f;
    Side sideA;
    Side sideB;
    std::set<int> participants;
    bool over = false;
    int retreatedCount = 0;
    // The screen showing the battle; null while none does.
    cSeaBattleView* view = nullptr;

    // Every ship's HP when the battle began, by name and then unit ID (two ships may share a name).
    struct sStartHp {
        int hp = 0;
        bool sideA = true;
    };
    std::map<std::pair<std::wstring, int>, sStartHp> startHp;
    // Ships sunk and out of the sides, which leave the game once the battle is over.
    Side sunk;
    // The summary (kind 20) once written.
    std::wstring summary;

private:
    bool HasShipOtherThan(const Side& side, int typeA, int typeB) const;
    void AppendLog(const std::wstring& line);
    void BuryTheSunk();

    cGame& game_;
};

// The process-wide record of the current battle for a play-by-e-mail game.
sSeaBattleRecord& CurrentSeaBattleRecord();
// The battle being fought, or null; set by Resolve for its duration.
cSeaBattle* CurrentSeaBattle();
// A ship leaving the game leaves the battle and the generator's lists (KillNavalUnit calls it).
void SeaBattleShipLeaves(const cJednostkaMorska& ship);
// Who watches the generator at work (brv): each battle check, and each battle before and after it is fought.
class cSeaBattleObserver {
public:
    virtual ~cSeaBattleObserver() = default;
    // The pass ("allies-formations", "axis-raider", "neutral-7-formations", ...), the search value rolled
    // against, the roll and whether a battle follows.
    virtual void Checked(const std::wstring& pass, int search, int roll, bool passed) = 0;
    virtual void Starting(const cSeaBattle& battle) = 0;
    virtual void Fought(const cSeaBattle& battle) = 0;
};

// The sea battles of the impulse (the end of the impulse runs it in state 4; state 3 afterwards): every sea
// zone, or only the one given. Returns its counts.
sSeaBattleCounts GenerateSeaBattles(cGame& game, cSeaBattleObserver* observer = nullptr, int onlyZone = -1);
