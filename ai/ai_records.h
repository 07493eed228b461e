// The computer player's working records: a front, a move option and an attack plan.
#pragma once

#include <string>
#include <vector>

class cCity;
class cCountryAI;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
struct sCityNode;

// One front of a country: friendly and enemy city nodes along the contact line, with their sums. The
// nodes belong to the city graph.
struct sFront {
    std::wstring name;                  // "Front miasta %s" with the city that opened the front
    std::vector<sCityNode*> nodes;      // discovery order
    int state = 0;                      // 0 balanced or better, 1 outnumbered, 2 badly outnumbered
    float ratio = 0.0f;                 // friendly over enemy land strength
    float friendlyLandStrength = 0.0f;
    float ownLandStrength = 0.0f;
    float enemyLandStrength = 0.0f;
    int friendlyAirCount = 0;
    int ownAirCount = 0;
    int enemyAirCount = 0;
    int friendlyAirStrength = 0;
    int ownAirStrength = 0;
    int enemyAirStrength = 0;

    // The front in log lines: its sums, its state and the names of its cities.
    void Print() const;
    // One line: the first city, the number of nodes and the ratio.
    void PrintSummary() const;
    // The node of the greatest / smallest friendly land strength, the first of equals; null without nodes.
    sCityNode* StrongestNode() const;
    sCityNode* WeakestNode() const;
    // The cities of the nodes held by the country or an ally, in node order.
    void CollectFriendlyCities(std::vector<cCity*>& out, int countryId) const;
    // Exactly one friendly city, and the first node's city has no free land neighbour.
    bool IsSingleCityBlocked(int countryId) const;
};

// Fronts by ratio, the most outnumbered first.
bool FrontRatioOrder(const sFront& a, const sFront& b);

// A hex an own land unit can reach this turn, and what it costs.
struct sMoveOption {
    cJednostkaLadowa* unit = nullptr;
    int col = 0;
    int row = 0;
    int aux = 0;   // the fourth value of the reachable-hex entry, carried along; 0 for standing still
    int cost = 0;  // action points
};

// One side of an attack plan: a unit, the hex it moves to and the cost.
struct sPlanEntry {
    cJednostkaLadowa* unit = nullptr;
    int col = -1;
    int row = -1;
    int aux = 0;
    int cost = -1;
};

// A candidate attack on one enemy unit, side by side of its hex.
struct sAttackPlan {
    cJednostka* target = nullptr;
    sPlanEntry withdrawals[6];   // own units that must first step off the side's hex
    sPlanEntry approaches[6];    // the attacker of each side
    int column = 0;              // odds column, 1 to 7
    int hasAttacker = 0;
    int cost = 0;                // sum of the approach costs
    int goodAirStrikes = 0;
    std::vector<cJednostkaLotnicza*> airSupport;    // best first
    std::vector<cJednostkaLotnicza*> interceptors;  // best first
    int countryId = 0;

    // No target, column 0, every entry empty with cost 9999.
    void Reset();
    // The own tactical bombers in strike range of a land target, best first.
    void CollectAirSupport(const cCountryAI& ai);
    // The enemy fighters in that range that are strong enough to intercept, best first.
    void CollectInterceptors(const cCountryAI& ai);
    // The action points of the bombers worth sending against the first interceptor.
    void CountGoodAirStrikes();
    // No friendly unit covers the target's surroundings and every approach is costly.
    bool IsExposed() const;
    // "Cel=... Kolumna=... Miasto=... Koszt=...".
    void PrintSummary() const;
    // Carries the plan out for the computer player: false when it was refused before anything happened. The
    // assault is fought only when its odds column still reaches `minColumn`.
    bool ExecuteAttack(cCountryAI& ai, int minColumn = 1);
    // The smallest approach cost, 9999 for an empty side, capped at 666.
    int CheapestApproach() const;
};

// Plans in ascending worth: lower column, then no city before a city, then the costlier first.
bool AttackPlanOrder(const sAttackPlan& a, const sAttackPlan& b);

// Scratch of the plan builders: per side of the target, a proposed step aside for an own unit standing
// there, and what stands there (0 blocked, 1 an own unit, 2 empty).
struct sTargetSides {
    sPlanEntry withdrawals[6];
    int states[6] = {0, 0, 0, 0, 0, 0};
};
