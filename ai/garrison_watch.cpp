// The garrisons that come and go: a unit that leaves a city it took up as a garrison in the impulse before is
// a swap (brv sim --ai-stats), the sign of two units trading a city every impulse.
#include "ai/country_ai.h"

#include <algorithm>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

bool IsOwnOnMap(const cJednostkaLadowa& unit, int countryId) {
    return unit.owner == countryId && !unit.transporter && unit.IsOnMap();
}

}  // namespace

void cCountryAI::WatchGarrisonsAtStart() {
    hexesAtTurnStart_.clear();
    if (!country) return;
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    // Only the garrisons taken up in the impulse before can be swapped in this one.
    const int turn = game.info.turn;
    std::erase_if(garrisonArrivals_, [&](const sGarrisonArrival& arrival) { return arrival.turn != turn - 1; });
    for (const cJednostkaLadowa* unit : game.units.landUnits)
        if (IsOwnOnMap(*unit, country->id)) hexesAtTurnStart_[unit->id] = {unit->column, unit->row};
}

bool cCountryAI::HoldsFreshGarrison(const cUnit& unit) const {
    const sHexCoord at{unit.column, unit.row};
    return std::any_of(garrisonArrivals_.begin(), garrisonArrivals_.end(),
                       [&](const sGarrisonArrival& a) { return a.unitId == unit.id && a.hex == at; });
}

void cCountryAI::WatchGarrisonsAtEnd() {
    if (!country) return;
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    const int turn = game.info.turn;
    // The garrisons of the impulse before that left their city in this turn (a unit lost on the way is none, and
    // so is one the turn did not find there: taken off between turns, by an event or a change of borders).
    for (const sGarrisonArrival& arrival : garrisonArrivals_) {
        const auto* unit = dynamic_cast<const cJednostkaLadowa*>(game.FindUnitOnMap(kCategoryLand, arrival.unitId));
        if (!unit || !IsOwnOnMap(*unit, country->id) || sHexCoord{unit->column, unit->row} == arrival.hex) continue;
        const auto atStart = hexesAtTurnStart_.find(unit->id);
        if (atStart == hexesAtTurnStart_.end() || atStart->second != arrival.hex) continue;
        Log(L"[AI] %s left the city at (%i,%i) it took up as a garrison the impulse before", unit->GetName(),
            arrival.hex.column, arrival.hex.row);
        ++turnCounts.swaps;
    }
    garrisonArrivals_.clear();
    for (const cJednostkaLadowa* unit : game.units.landUnits) {
        if (!IsOwnOnMap(*unit, country->id)) continue;
        if (unit->computerOrder != AI_ORDER_GARRISON && unit->computerOrder != AI_ORDER_TEMPORARY_GARRISON) continue;
        const sHexCoord at{unit->column, unit->row};
        if (at != sHexCoord{unit->computerTargetColumn, unit->computerTargetRow}) continue;
        // A garrison travelling through the city graph stands on each city of its path in turn: it takes up
        // only its last one.
        const sHexCoord last{unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow};
        if (last.column != -1 && last.row != -1 && last != at) continue;
        const auto before = hexesAtTurnStart_.find(unit->id);
        if (before == hexesAtTurnStart_.end() || before->second != at) garrisonArrivals_.push_back({unit->id, at, turn});
    }
    hexesAtTurnStart_.clear();
}
