// The computer player's record of one country: its unit lists, its working records and its turn.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ai/ai_records.h"
#include "ai/move_range_cache.h"
#include "game/game_players.h"
#include "map/hex_coord.h"

class cCity;
class cCombatDraws;
class cCountry;
class cFleet;
class cGame;
class cUnit;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cMap;
struct sCombatResult;
struct sHex;

// The fire support an assault of the computer may call on before it attacks: a fleet's shore bombardment.
// The game's own answers come with the fleets' bombardment; tests hand in doubles.
class cAiFireSupport {
public:
    virtual ~cAiFireSupport() = default;
    // The country's fleet in the hex's sea node that may bombard the hex, by the bombardment order's own
    // check (a target seen and not shelled this impulse, in the guns' reach); null for none.
    virtual cFleet* PickShoreBombardmentFleet(cGame& game, int countryId, const sHex& hex);
    // The fleet bombards the hex with every gun it has: the order's refusal (empty when carried out), and
    // `hit` when it hit something (the record then tells what).
    virtual std::wstring ShoreBombard(cFleet& fleet, sHex& hex, sCombatResult& result, bool& hit);
};

// What the computer player did in its last turn (brv sim --ai-stats).
struct sAiTurnCounts {
    int transfers = 0;  // strategic transfers made
    int captures = 0;   // empty enemy cities walked into
    int attacks = 0;    // assaults fought
    std::vector<int> attackedOwners;  // the owners of the units those assaults fought, each once
    int rebases = 0;        // air units flown to another base
    int airfights = 0;      // air fights fought
    int interceptions = 0;  // of its fighters, met by an enemy interceptor
    int refused = 0;    // orders the checked operation refused while the computer carried them out
    int walks = 0;      // walks of the operational moves that changed a unit's hex
    int swaps = 0;      // units that left a city they took up as a garrison the impulse before
    // Diplomacy and planned wars: entries delayed and hastened, pressures exerted, wars declared, units sent
    // to a staging city (order 12), units in position (order 13) counted before declaring.
    int delays = 0;
    int hastenings = 0;
    int pressures = 0;
    int declarations = 0;
    int staged = 0;
    int ready = 0;
    int paradrops = 0;  // airborne drops made
    int convoysPlanned = 0;  // supply convoys created
    // The sea: land units loaded onto landing ships for an invasion and onto transports for a front, the
    // units the transports put ashore at their destination, and invasions given up for a port.
    int invasionUnits = 0;
    int transports = 0;
    int unloaded = 0;
    int invasionsEnded = 0;
    // The economy: units bought, level-ups paid, research investments, points bought (movement, transport,
    // invasion), units placed from the pools, commanders given, units reinforced, ships repaired.
    int purchases = 0;
    int levelups = 0;
    int research = 0;
    int points = 0;
    int deployed = 0;
    int commanders = 0;
    int replacements = 0;
    int repairs = 0;
    // Strikes flown on land units (by the strike step and the attacks), on sea zones and on cities, and the
    // shore bombardments of the attacks.
    int strikes = 0;
    int seaStrikes = 0;
    int strategic = 0;
    int shore = 0;
    // The fleets: moves that changed a fleet's node, patrol fleets formed, escorts sent with an invasion,
    // carrier strikes flown, troops landed ashore and artificial harbours built.
    int fleetMoves = 0;
    int patrols = 0;
    int escorts = 0;
    int carrierStrikes = 0;
    int landings = 0;
    int harbours = 0;
};

// What the computer sees of a sea node before it lands there: its own and allied ships in the node, the
// enemy's in the node and beside it, each as its owner's detection chance lets it through.
struct sSeaNodeSafety {
    float friendlyStrength = 0.0f;
    int friendlyShips = 0;
    int transports = 0;  // cargo and landing ships among the friendly ones
    float enemyStrength = 0.0f;
    int enemyShips = 0;
    bool safe = true;
};

// The scratch of one purchase decision: the units picked for a level-up with their costs, and the
// technology picked for research with the price the computer pays.
struct sPurchaseChoice {
    cJednostkaLotnicza* airUnit = nullptr;
    double airCost = 0.0;
    cJednostkaLadowa* landUnit = nullptr;
    double landCost = 0.0;
    double researchCost = 0.0;
    int researchIndex = -1;
};

// A city the computer may place a new unit at, with the free hex the unit would take there.
struct sDeployCandidate {
    cCity* city = nullptr;
    int column = -1;
    int row = -1;
};

// A base the computer may fly an air unit to, with the enemy's land units as seen from it.
struct sRebaseCandidate {
    int col = -1;
    int row = -1;
    int enemyDistance = 0;  // NearestOwnUnitDistance of the hex
    int enemyCount = 0;     // CountOwnUnitsNear of the hex within the unit's air range
};

// One per country, index country ID - 1 of the game's vector, made with the game (human countries too).
// cCountryAI::RunTurn, called by the worker for the current computer country, is the only way in; the
// turn is an ordered list of named steps (turn_steps.cpp), each an operation of this record.
//
// The unit lists point into the game's unit lists. A unit that leaves the map or the game leaves them at
// once (ForgetUnit); units that appear or move aboard are listed by the next BuildUnitLists.
class cCountryAI : public cComputerPlayer {
public:
    cCountryAI() = default;
    cCountryAI(const cCountryAI&) = delete;
    cCountryAI& operator=(const cCountryAI&) = delete;

    // Empties every list; the game's teardown calls it before freeing the record.
    void Clear() override;
    // The game tells every record of a unit leaving the map or the game: it leaves every list that could
    // name it, so the lists stay true whatever step, order or event removed it.
    void ForgetUnit(const cUnit& unit) override;
    // Plays the current country's whole turn and returns when it is over. On the worker a stop request
    // ends the turn at the next step or inside a wait (cWorkerStopped), with every unit on a hex.
    void RunTurn() override;
    // Sorts every land unit not aboard a ship, every air unit and the own ships of the game into the ten
    // lists, in the game's order; the own land units then strongest first (ties keep the game's order).
    void BuildUnitLists();

    // The fewest hex steps from the hex to an enemy land unit; the largest int when there is none.
    int NearestOwnUnitDistance(int column, int row) const;
    // The enemy land units within `range` steps of the hex that stand on a hex with a fort level below 5.
    int CountOwnUnitsNear(int column, int row, int range) const;

    // --- How the steps show what they do to the player: only through the game's host, and never while
    // this thread holds the game lock (such a wait could never end: the process stops with an assertion) ---
    // Centres the map view on the hex.
    void CentreOn(int column, int row);
    // Sleeps the preference's delay ("Delay/AIMoveBefore", ...); a negative delay sleeps nothing.
    void Pause(std::string_view delayKey);
    // Hands the unit's move to the hex to the main thread and waits until it is played. True when the unit
    // ended on the hex; false when the move could not start or stopped short. A walk the move refused or
    // that ended where it began is a refusal (an ERROR line, counted).
    bool MoveUnit(cJednostka& unit, int column, int row);
    // Opens the combat-result dialog with the record and "Delay/AICombatResult" and waits until it is
    // closed; with that delay 0 no dialog opens.
    void ShowCombatResult(const sCombatResult& result);

    // --- The steps of the turn, in the order of the driver's tables ---
    void ResetCityAttackFlags();
    void ConductDiplomacy();
    void PurchaseUnits();
    void DeployLandUnits();
    void DeployAirUnits();
    void DeployNewUnits();
    void FleetActions();
    // --- The fleets (fleet_actions.cpp, amphibious_invasion.cpp, carrier_strikes.cpp) ---
    // The game's fleets (ships) of the country, in the game's order.
    void ListOwnFleets(std::vector<cFleet*>& out) const;
    void ListOwnShips(std::vector<cJednostkaMorska*>& out) const;
    // Whether an invasion may go ashore from the node; no node (-1) is safe and nothing is gathered.
    bool IsSeaNodeSafe(int nodeId);
    sSeaNodeSafety JudgeSeaNode(int nodeId);
    // Free ships are shared out over the patrol zones by hit points and split into one fleet per zone,
    // each sailing there. The share of the last call stays in patrolShare (-1: no zone).
    void OrganisePatrols();
    // A transport whose port can no longer be reached, or that has none (-1), is sent to the nearest friendly
    // port it reaches; false when there is none.
    bool RetargetTransport(cFleet& fleet);
    // The nearest port (fewest sea-graph steps) the fleet can reach and put in at, held by the country or an
    // ally, other than `besides`; -1 when there is none.
    int NearestFriendlyPort(const cFleet& fleet, int besides);
    int patrolShare = -1;
    // The landings of the invasion fleets: bombardment, one landing a pass, harbours, then the attacks.
    void ExecuteAmphibiousInvasion();
    // The free beach of the fleet's sea zone within reach of the invasion hex, nearest to it, on which the
    // landing ship's landing check allows its troops ashore; column -1 when there is none.
    sHexCoord FindLandingBeach(cJednostkaMorska& ship, int column, int row);
    // Whether the invasion fleet may still land: its target is an enemy's; under way, a way to its node is
    // open; lying off the target, one of its loaded landing ships has a beach to land on and none has been at
    // sea for more than three impulses (a sea judged unsafe for that long does not clear).
    bool InvasionCanGoOn(cFleet& fleet);
    // An invasion that can no longer be made ends: the fleet becomes a transport for the nearest friendly
    // port it reaches, where its troops go ashore (none in reach: it looks again each turn).
    void EndInvasion(cFleet& fleet);
    // Invasions bound for a sea node that have landed nothing for four impulses, from the loading of the
    // first (under way, sunk on the way or waiting off the coast for a safe sea), end together, and no other
    // is planned for a target in that sea for four impulses more: its escorts do not wait there for ever.
    // Called by the fleet actions with the fleets' sea nodes of invasion; the nodes whose invasions end.
    std::set<int> InvasionSeasGivenUp(const std::set<int>& bound);
    // A landing in the sea node: its invasions have a new while to land the rest.
    void InvasionLanded(int seaNode);
    // Whether invasions of targets in the sea node rest at this impulse.
    bool InvasionSeaRests(int seaNode) const;
    // The fleet turns, this one included, that invasions bound for the sea node have left to land: what
    // remains of the running count, or the whole while when none runs.
    int InvasionSeaTimeLeft(int seaNode) const;
    // The fleet turns a landing ship loaded at the nearest of the ports needs to reach the sea node (at least
    // 1); -1 when none has a way there.
    int InvasionSailTurns(const std::vector<cCity*>& ports, int seaNode) const;
    // Every carrier strikes once at the strongest target of the first kind its priorities offer.
    void CarrierStrikes();
    // The hexes of the kind (0-8) a carrier of the fleet could strike, before the strike's own check.
    void FindCarrierTargets(cFleet& fleet, int kind, std::vector<sHexCoord>& out);
    // Shows one strike of the computer (spotted: the player sees it) and clears the record.
    void ShowComputerStrike(sCombatResult& result, int column, int row, bool targetSpotted);
    // Replans the country's supply convoys: every old one goes, then each group of its cities cut off by sea
    // from its supply sources with an undersupplied port gets one from the nearest source port.
    void ConvoyActions();
    // The ports of the country or its friends joined by land to a supply city of the country (or of its
    // alliance's leader), once each in the game's city order.
    void CollectConvoySourcePorts(std::vector<cCity*>& out) const;
    // The undersupplied port of the first group with no source port and no convoy heading there that a
    // source reaches by sea; null when there is none.
    cCity* FindPortNeedingConvoy(const std::vector<cCity*>& sources) const;
    void DeclareWars();
    void ComputeNodeStrengths();
    void UpdateFronts();
    void AssessFronts();
    void AssignCommands();
    void BuyReplacements(bool air, float threshold);
    void RepairShips();
    void SavePoorlyDefendedFronts();
    void PatchWeakFrontNodes();
    void RebaseAirUnits();
    void ApplyScenarioAirRule();
    void AirFights();
    void PlanMultiDirectionAttacks();
    void PlanOneDirectionAttacks();
    // True when a front is outnumbered (state 1 or 2).
    bool HasThreatenedFront() const;
    // Whether the city is the city of a node of any front; of a front in the state.
    bool IsCityOnFront(const cCity* city) const;

    // --- The air war (air_war.cpp) ---
    // The country's air threat distance: an enemy land unit nearer than this threatens an air base.
    int AirThreatDistance() const;
    // Around every friendly city (not a resource site) nearer than the rebase range - 2: its empty friendly
    // land neighbours and theirs, in that order, duplicates kept; never the city hex.
    void CollectRebaseHexes(const cJednostkaLotnicza& unit, std::vector<sRebaseCandidate>& candidates) const;
    // The nearest candidate at least 1.3 times the threat distance from the enemy (more enemies in reach
    // first on a tie); col -1 for none.
    sRebaseCandidate PickSafeBase(const std::vector<sRebaseCandidate>& candidates) const;
    // The candidate beyond the threat distance with the most enemies in reach (above 0); col -1 for none.
    sRebaseCandidate PickBestBase(const std::vector<sRebaseCandidate>& candidates) const;
    // Flies the air unit to the hex through the checked rebase, showing it when the player sees it; a
    // refusal is an ERROR, counted. True when it moved.
    bool MoveWithAnimation(cJednostkaLotnicza& unit, int column, int row);
    // One round of air fights of the own fighters against the enemy's air units of the type; true when a
    // unit went down or an interception stopped a fighter.
    bool AirFightsAgainst(int targetType);
    // The computer's level-up of an air unit the hint allows.
    void AiLevelUpAir(cJednostkaLotnicza& unit);
    // The computer's level-up of a land unit: its hint must allow it (else an ERROR, counted). The owner pays,
    // the player sees it when the unit is seen, and the unit's move range stays as it was. True when raised.
    bool AiLevelUpLand(cJednostkaLadowa& unit);
    // The computer's landing of the landing ship's troops on a beach the ship may invade (else an ERROR,
    // counted), shown to the player when the player sees the beach. True when the troops stand ashore.
    bool AmphibiousAssault(cJednostkaMorska& ship, int column, int row);
    // The dice of the air fights; null: the game's generator (tests hand in their own).
    cCombatDraws* airDraws = nullptr;
    bool IsCityOnFrontInState(const cCity* city, int state) const;
    // The first front node of the city: the integer part of its own plus friendly land strength; -1 and
    // false when the city is on no front.
    bool GetFrontNodeStrength(const cCity* city, int& value) const;

    // --- Strategic transfers (strategic_transfers.cpp) ---
    // Moves the unit by strategic movement to the hex at the city and pays for it. The hex must be free and
    // the unit on the map (AiTryStrategicTransfer chose it); otherwise the transfer is refused, logged as
    // an ERROR and counted, and false is returned.
    bool StrategicMoveUnit(cJednostkaLadowa& unit, const cCity& city, int column, int row);

    // --- Attack planning (attack_planning.cpp) ---
    void CollectMoveOptions(bool excludeAttacked);
    void AssignAttackOptions();
    void ClearAttackOptions();
    // Walks the cheapest option into an empty enemy city; true when a unit moved.
    bool FindObviousMoves(const std::vector<sMoveOption>& options);
    // Whether the option walks into an empty enemy city (of a kind a unit may take) from off a city.
    bool IsObviousMove(const cMap& map, const sMoveOption& option) const;
    // Walks the option's unit there, when its fresh range still holds the hex and it is free; true when it moved.
    bool TakeObviousMove(const sMoveOption& option);
    void ScanTargetSides(sTargetSides& sides, int column, int row);
    void PlanOneSideAttacks();
    void PlanMultipleSideAttacks();
    void PlanStandingAttack(cJednostka& target);
    void PrintAttackPlan(const sAttackPlan& plan) const;
    // The own move options that end beside the enemy unit (empty for any other unit).
    std::vector<sMoveOption>& AttackerOptions(const cUnit* unit) { return attackerOptions_[unit]; }
    // The scenario's land-and-air friend or foe of the country: own or allied; at war.
    bool IsFriendly(int countryId) const;
    bool IsEnemy(int countryId) const;
    // The country's air-strike reach: its percentage for its aircraft level times its base air range.
    int AirStrikeRange() const;
    // A refusal of the checked operation while carrying an order out: an ERROR line, counted.
    void Refused(const std::wstring& what);

    // The fronts' counts at the last assessment and the turn's counts.
    int FrontCount() const { return static_cast<int>(fronts.size()); }
    int WeakFrontCount() const;
    sAiTurnCounts turnCounts;
    // Fire support for the assaults; null: the game's own.
    cAiFireSupport* fireSupport = nullptr;
    cAiFireSupport& FireSupport();
    // The attack drivers remember their units' move ranges while nothing near them changes; false floods
    // every range afresh (the tests compare both).
    bool reuseMoveRanges = true;
    const cMoveRangeCache& MoveRanges() const { return rangeCache_; }
    // Real changes an attack's execution made (moves, strikes, bombardments, assaults), for the drivers.
    int executionChanges = 0;
    // The most assaults one attack driver makes in a call, whatever the data.
    static constexpr int kMaxAttacksPerCall = 64;
    void BuildLineOfDefence();
    void AssignUnitCases();
    // --- Operational cases and moves (unit_cases.cpp, operational_moves.cpp) ---
    // The rear unit's front city: the nearest by hops, then by hex distance, among the front cities it may
    // reach by strategic movement directly or through a friendly linked city; null for none.
    const cCity* FindBestFrontCity(const cJednostkaLadowa& unit) const;
    // A strategic move of the unit to the city on the hex, at least `minHops` away over the city graph;
    // false when the unit may not make it or the hex holds no city.
    bool TryStrategicMove(cJednostkaLadowa& unit, int column, int row, int minHops);
    // Walks the unit toward the hex through the unit's own routine (its range computed before); true when its
    // hex changed. A walk the routine chose and the move refused is an ERROR, counted.
    bool WalkToward(cJednostkaLadowa& unit, int column, int row);
    void BuildUpInvasionForces();
    void AirStrikesOnLand();
    void AirStrikesAtSea();
    void PlanSeaInvasion();
    void ExecuteOperationalMoves();
    void TransportUnitsToFronts();
    // --- Sea invasions and sea transport (sea_invasion.cpp, sea_transport.cpp) ---
    // Drops every city that the country holds or whose holder it is not at war with.
    void FilterObligatoryInvasionTargets(std::vector<cCity*>& cities) const;
    // Appends every port of the country or an ally that a strict sea path joins to the target port.
    void FindEmbarkationPorts(const cCity& target, std::vector<cCity*>& out) const;
    // The first usable listed target (used up), else the best-scored enemy port with a beach; null for none.
    cCity* ChooseInvasionTarget();
    // The units on their way to an invasion port walk on; those that stand there or cannot go on are ready.
    void MoveToInvasionPorts();
    // The port of the list the unit's nearest city reaches in the fewest hops (the first of equals), among those
    // usable; null when none is reachable.
    static const cCity* FewestHopsPort(cJednostkaLadowa& unit, const std::vector<cCity*>& ports, int& hops,
                                       const std::function<bool(const cCity&)>& usable = {});
    // Loads a ready unit beside its port onto a landing ship bound for the target.
    void LoadForInvasion(cJednostkaLadowa& unit, const cCity& target);
    // The units on their way to an embarkation port walk on; those that cannot go on wait for a transport.
    void MoveToEmbarkationPorts();
    // Loads each waiting unit beside a friendly port onto a transport bound for the first destination port
    // it reaches by sea; short of transport points, one purchase of them goes first in the queue.
    void LoadOntoTransports(const std::vector<cCity*>& destinations);
    // Loads the unit through the player's embark check onto a new landing ship (or transport) in a new
    // fleet at the sea node with the order; it leaves the own land units. A refusal is an ERROR, counted.
    cFleet* LoadOntoShip(cJednostkaLadowa& unit, bool landingShip, int seaNode, int fleetOrder);
    void StrategicBombing();
    // Some ship of a country at war with the owner lies in the sea node.
    bool EnemyFleetInSeaNode(int ownerId, int seaNode) const;
    void ParatroopActions();
    bool RerunAfterFleets();
    // The garrisons that come and go (garrison_watch.cpp): where the own land units stand as the turn
    // starts; at the end, the garrisons taken up this turn. A garrison taken up and then left in the impulse
    // after, whatever moved it, counts in turnCounts.swaps.
    void WatchGarrisonsAtStart();
    void WatchGarrisonsAtEnd();
    // The unit took up its garrison on the city it stands on in the impulse before: it holds the city one
    // impulse more whatever would move it (the planning, an attacker, another garrison, a transfer, a drop), or
    // two units would trade it.
    bool HoldsFreshGarrison(const cUnit& unit) const;

    // --- Purchases and upkeep (purchase_steps.cpp, upkeep_steps.cpp) ---
    // Appends one decision to the purchase queue when it is empty: an air level-up, research, movement
    // points, else a new unit by the lottery of the country's preferences.
    void ChoosePurchase(sPurchaseChoice& choice);
    // Pays the first queue entry it can; false when none was paid (the buying ends).
    bool ExecutePurchase(sPurchaseChoice& choice);
    // The lottery over the 14 preference weights (land types 0-6, air 20-22, naval 40-43), leaving out the
    // kinds the country cannot buy; -1 (a WARNING) when no weight is left.
    int DrawPurchaseCategory();
    // The first technology worth an investment, or -1.
    int ChooseResearch() const;
    cJednostkaLotnicza* PickAirUnitToLevelUp() const;
    // The first armoured unit (types 4, 5) ready for a level-up; the unit of the level below the first level
    // (from the artillery level, at most 5, down to 2) that the desired structure of the forces lacks.
    cJednostkaLadowa* PickArmourToLevelUp() const;
    cJednostkaLadowa* PickLandUnitToLevelUp() const;
    // Drops the queue entries that can no longer be paid as meant: level-ups and research of an earlier
    // decision, values that are no purchase, and new units whose data name no type or cost (WARNING).
    void CleanPurchaseQueue();
    // --- Deployment of the pools' ready units (deploy_steps.cpp) ---
    // The country's own cities (no resource sites; at war only those supplied to half the full value and
    // without a convoy flag) with a free hex: the city's, else its first own free neighbour.
    void ListDeploymentCities(std::vector<sDeployCandidate>& candidates) const;
    // Land: the front city of the weakest front node, else the richest city. Air: the richest city off the
    // fronts, else the richest. At peace no city is on a front. Null for no candidate.
    const sDeployCandidate* ChooseLandDeploymentCity(const std::vector<sDeployCandidate>& candidates) const;
    const sDeployCandidate* ChooseAirDeploymentCity(const std::vector<sDeployCandidate>& candidates) const;
    // The land (or air) units of the pool one by one to the chosen city while both are left.
    void DeployPoolUnits(bool land);
    // The most units one deployment step places, whatever the data.
    static constexpr int kMaxDeploymentsPerStep = 1000;

    // The draws of the purchase lottery and the ship repairs (0-32767); empty: the game's generator.
    std::function<int()> economyDraw;
    // The most purchases one turn makes, whatever the data.
    static constexpr int kMaxPurchasesPerTurn = 500;

    // --- Checks between the steps (brv sim --check, tests) ---
    // When set, the game's invariants are checked after every step; each broken one is an ERROR line
    // naming the step and the rule, and is counted.
    bool checkAfterEachStep = false;
    int brokenInvariants = 0;
    std::vector<std::wstring> invariantBreaks;  // each broken one as its line says it, for the tools to show
    std::set<std::wstring> standingBreaks;      // those the last step check found: each is said once

    // --- Data ---
    cCountry* country = nullptr;  // the country played last; set at the start of every turn
    std::vector<sFront> fronts;
    std::vector<cJednostkaLadowa*> ownLandUnits;
    std::vector<cJednostkaLadowa*> alliedLandUnits;
    std::vector<cJednostkaLadowa*> enemyLandUnits;
    std::vector<cJednostkaLadowa*> otherLandUnits;
    std::vector<cJednostkaLotnicza*> ownAirUnits;
    std::vector<cJednostkaLotnicza*> alliedAirUnits;
    std::vector<cJednostkaLotnicza*> enemyAirUnits;
    std::vector<cJednostkaLotnicza*> otherAirUnits;
    std::vector<cJednostkaMorska*> ownNavalUnits;
    std::vector<sMoveOption> moveOptions;
    std::vector<sAttackPlan> attackPlans;
    std::vector<sHexCoord> defenceLineHexes;

private:
    friend struct sTurnDriver;
    // The land and air lists by ClassifyOwner's answer (own, allied, enemy, other).
    std::array<std::vector<cJednostkaLadowa*>*, 4> LandLists();
    std::array<std::vector<cJednostkaLotnicza*>*, 4> AirLists();
    // The one place that empties the ten unit lists.
    void ClearUnitLists();
    // Empties the unit lists and everything that points at units (the fronts point at cities and stay).
    void ForgetUnits();
    // One attack driver: `multi` for attacks from several sides.
    void RunAttackDriver(bool multi);
    // The unit's quiet move range now: remembered by the drivers, else computed into the unit's list.
    const std::vector<sReachableHex>& QuietRange(cJednostkaLadowa& unit);
    // The drivers' options from the remembered ranges, as CollectMoveOptions(false), FindObviousMoves and
    // AssignAttackOptions (without the units that have attacked, for `multi`) make them from fresh ones.
    void GatherRememberedOptions();
    bool FindRememberedObviousMove();
    void AssignRememberedAttackOptions(bool multi);
    // The facts the drivers read off a range: its obvious move and the enemies beside it.
    void ReadRangeFacts(const cMap& map, cJednostkaLadowa& unit, sRangeEntry& entry) const;
    // Ends the remembering of a driver call and frees what it remembered.
    void ForgetRanges();

    std::unordered_map<const cUnit*, std::vector<sMoveOption>> attackerOptions_;
    cMoveRangeCache rangeCache_;
    bool rangesRemembered_ = false;  // while an attack driver runs with reuseMoveRanges
    std::vector<std::pair<cJednostkaLadowa*, sRangeEntry*>> gathered_;  // the units with options, in list order
    // Units that attacked in the current driver call without losing action points: not offered again.
    std::vector<const cUnit*> spentAttackers_;
    // A unit that took up its garrison on the city of the hex in the impulse `turn`.
    struct sGarrisonArrival {
        int unitId = 0;
        sHexCoord hex;
        int turn = 0;
    };
    std::vector<sGarrisonArrival> garrisonArrivals_;
    std::unordered_map<int, sHexCoord> hexesAtTurnStart_;  // by unit id
};

// The game the computer player works on; a fatal error when there is none.
cGame& AiGame();
// Whether the country is at war with any country.
bool IsAtAnyWar(const cGame& game, int countryId);
// Where a unit of `owner` goes for the country: 0 own, 1 allied, 2 enemy (at war), 3 other. An owner
// that names no country is "other".
int ClassifyOwner(const cGame& game, int countryId, int owner);
