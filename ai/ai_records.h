// The computer player's working records: a front, a move option and an attack plan.
#pragma once

#include <string>
#include <vector>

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
};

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
};
