// The computer's orders to its land units: the values kept in a land unit's order field and saved with it.
#pragma once

// The value is what land_units.csv keeps in "AI - order"; the numbers never change.
enum eAiOrder : int {
    AI_ORDER_NONE = 0,
    AI_ORDER_GARRISON = 1,               // hold the target city for good
    AI_ORDER_TEMPORARY_GARRISON = 2,     // hold the target city until a unit of the wanted kind arrives
    AI_ORDER_NO_TARGET = 3,              // a rear unit for which no front city was found
    AI_ORDER_ATTACK_CITY = 4,            // advance on the target enemy city
    AI_ORDER_REINFORCE_FRONT = 5,        // reinforce the target city of a weak front
    AI_ORDER_MOVE_TO_FRONT = 6,          // travel from the rear to the target front city over the city graph
    AI_ORDER_HOLD_CAPTURED_CITY = 7,     // took an empty city this turn
    AI_ORDER_FRONT_WITHOUT_TARGET = 8,   // at a strong front that offers no city to attack
    AI_ORDER_HOLD_FORTIFIED_HEX = 9,     // stays on its strongly fortified hex
    AI_ORDER_GO_TO_EMBARKATION_PORT = 10,
    AI_ORDER_WAIT_FOR_TRANSPORT = 11,
    AI_ORDER_BUILD_UP_FOR_ATTACK = 12,   // gather at a staging city of a planned war
    AI_ORDER_IN_POSITION_FOR_ATTACK = 13,
    AI_ORDER_GO_TO_INVASION_PORT = 14,
    AI_ORDER_INVASION_READY = 15,
};

inline constexpr int kAiOrderCount = 16;

// The AI mark grid's values: lattice nodes, nodes facing the enemy and the line of defence.
enum eAiMark : unsigned char {
    AI_MARK_NONE = 0,
    AI_MARK_LATTICE_NODE = 1,
    AI_MARK_FACING_NODE = 2,
    AI_MARK_DEFENCE_LINE = 3,
};
