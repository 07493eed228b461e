// The garrisons that come and go: a unit that the garrison orders move off a city it took up as a garrison
// in the impulse before is a swap (brv sim --ai-stats), the sign of two units trading a city every impulse.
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

void cCountryAI::NoteGarrisonsLeaving(const std::vector<std::pair<const cJednostkaLadowa*, sHexCoord>>& before) {
    const int turn = AiGame().info.turn;
    for (const auto& [unit, from] : before) {
        if (sHexCoord{unit->column, unit->row} == from) continue;
        const bool arrived = std::any_of(garrisonArrivals_.begin(), garrisonArrivals_.end(), [&](const auto& a) {
            return a.unitId == unit->id && a.hex == from && a.turn == turn - 1;
        });
        if (!arrived) continue;
        Log(L"[AI] %s leaves the city at (%i,%i) it took up as a garrison the impulse before", unit->GetName(),
            from.column, from.row);
        ++turnCounts.swaps;
    }
}

void cCountryAI::WatchGarrisonsAtEnd() {
    if (!country) return;
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    const int turn = game.info.turn;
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
