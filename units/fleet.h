// Fleets: the record of one task force of ships lying in one node of the sea graph, and its operations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cJednostkaMorska;
struct sCommander;
struct sCombatResult;
struct sHex;
struct sWezelGrafuMorz;

// The computer's mission of a fleet: the values of cFleet::aiOrder, kept in fleets.csv's "Order (AI)".
enum eFleetAiOrder : int {
    FLEET_AI_FREE = 0,                 // no mission
    FLEET_AI_LAND_AT_DESTINATION = 1,  // lands its troops once it lies at its destination (loaded data only)
    FLEET_AI_INVASION = 2,             // landing ships sailing to the invasion node
    FLEET_AI_TRANSPORT = 3,            // cargo ships sailing to a port, where the troops go ashore
    FLEET_AI_ESCORT = 4,               // a free fleet sailing with an invasion
    FLEET_AI_PATROL = 5,               // holds one of the country's patrol zones
};

inline constexpr int kFleetAiOrderCount = 6;

// The game's fleet list owns the fleets; a fleet holds its ships without owning them (the game's naval
// units do), and every ship's fleet pointer points back to the fleet that lists it. A fleet on the map is
// never empty: the operations that empty one destroy it. The operations read the installed unit world.
class cFleet {
public:
    static constexpr size_t kNameLength = 100;  // characters with the terminator: 99 are kept

    cFleet() = default;
    // A copy would take a new ID and move ships unseen: splitting is SplitOffMarkedShips.
    cFleet(const cFleet&) = delete;
    cFleet& operator=(const cFleet&) = delete;

    const std::wstring& GetName() const { return name_; }
    // Keeps the first 99 characters.
    void SetName(std::wstring_view text) { name_ = text.substr(0, kNameLength - 1); }

    // Takes the fleet out of whatever shows it and out of the game's fleet list, and deletes it.
    static void Destroy(cFleet* fleet);

    // The node the fleet lies in; an ID outside the graph is fatal.
    sWezelGrafuMorz& GetSeaNode() const;
    // Hops to the nearest friendly port; 0 without a node.
    int PortDistance() const;
    // Leaves a port that an enemy has taken for the node's first linked sea zone, the views of both nodes
    // kept in step as a move keeps them; not counted as the fleet's move. False (the fleet stays) when the
    // node has none.
    bool LeaveEnemyPort();

    // The nodes within the move limit the whole fleet may enter, for the country whose turn it is (the
    // owner when none is): into reachableNodes, without the fleet's own node. Returns their number.
    int ComputeReachableNodes();
    bool IsNodeReachable(int nodeId);
    // Highlights the reach on the map (bit 0x8000): a zone's sign hex, a port's own-unit hex.
    void MarkReachableNodes();
    // Moves to the node, or as far along the path to it as the reach allows; refusals are logged warnings.
    // True when the fleet moved (also to its own node).
    bool MoveToNode(int target);

    void ClearShipMarks();
    void MarkShipsAtSeaNode(int zone);
    // Drops the marked ships from the list; their fleet pointers stay.
    void RemoveMarkedShips();
    // Hands the marked ships to the other fleet, re-pointed.
    void TransferMarkedShips(cFleet& other);
    // A new fleet in the game's list with the next fleet ID, the name "fleet_#%i", this fleet's fields and
    // its marked ships, re-pointed; they leave this fleet's list. Null when no ship is marked.
    cFleet* SplitOffMarkedShips();

    int RollRaidStrength() const;
    // Also sets every ship's assigned sea zone to -1.
    int SumShipHp();
    int SumMaxHp() const;
    float TotalAttackStrength() const;
    // True with -1 when every ship has the same assigned zone; else false with the first differing one.
    bool CommonSeaZone(int& zone) const;
    // The commander with the highest skill among the ships'; the first on ties.
    const sCommander* BestCommander() const;

    // The targets in range of the node's coast; with `mark` they are highlighted. Return their number.
    int MarkCarrierStrikeTargets(bool mark);
    int MarkShoreBombardmentTargets(bool mark);
    int MarkStrikeRange(bool mark);
    // Whether the hex is a target of the fleet's carrier strike or shore bombardment, as the marking finds it.
    bool IsCarrierStrikeTarget(const sHex& hex);
    bool IsShoreBombardmentTarget(const sHex& hex);
    // The fleet's battleships and cruisers (all, or the marked ones) shell the unit on the hex; false, with
    // nothing fired, when it holds no land unit at war with the fleet's owner or one shelled this impulse.
    // Every ship of the fleet has bombarded afterwards.
    bool ShoreBombard(sHex& hex, sCombatResult& result, bool allShips);

    int owner = 0;                    // country ID
    std::vector<int> reachableNodes;  // scratch of the reach computation (sea node IDs)
    int id = 0;
    int node = -1;                    // sea node ID; -1 none
    int formation = 0;                // 0 regular, 1 raiders
    std::vector<cJednostkaMorska*> ships;
    bool moved = false;               // moved in this impulse
    bool formedByLoading = false;     // made this impulse by troops going aboard: why it has "moved"
    int aiOrder = FLEET_AI_FREE;      // the computer's mission (eFleetAiOrder)
    int aiDestinationNode = -1;
    int aiInvasionColumn = -1;
    int aiInvasionRow = -1;
    bool active = true;
    long long sourceLine = 0;         // the line of fleets.csv it was loaded from; 0 made in play

private:
    void MoveTo(int nodeId);
    // Puts the fleet in the node: the old node counts and shows none of its ships, the new one sees them.
    void ChangeNode(int nodeId);

    std::wstring name_;
};

// Row 71: the sea-graph steps of one move; row 161: the port size a ship type needs to enter.
constexpr int kSlotFleetSteps = 763;
constexpr int kSlotPortSizeToEnter = 797;  // + type - 40
