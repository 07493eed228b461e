// The computer player's upkeep at war: free commanders to its strongest land units, replacements for its
// weakened units through the game's replacement order, and the chance of damaged ships to mend.
#include "ai/country_ai.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "game/unit_panel_model.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "units/commander.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kLandCapTable = 4;  // step table E: land replacements by supply
constexpr int kAirCapTable = 5;   // step table F: air replacements by supply
constexpr int kSlotRepairChance = 1225;

// Reads the cap from the constants of the unit's owner. Supply is clamped to the table, so a
// negative value reads the first entry and one past the end reads the last.
int SupplyCap(const cJednostka& unit, int table) {
    const int index = std::clamp(unit.GetSupply(), 0, cScenarioConstants::kStepTableSize - 1);
    return unit.OwnerConstants().StepTable(table, index);
}

// Whole points the production points pay for at the price; 0 for a price that is no price.
long long Affordable(double pp, double price) {
    // Written as negated comparisons so that a NaN price or a NaN budget also gives 0.
    if (!(price > 0.0) || !std::isfinite(price) || !(pp > 0.0)) return 0;
    // The part point is dropped: 10 production points at a price of 3 pay for 3. The ceiling is
    // applied before the cast, so the result also fits an int later.
    return static_cast<long long>(std::min(std::floor(pp / price), 1e9));
}

}  // namespace

// Hands the free land commanders out by skill, highest first, each to the first unit in
// ownLandUnits that has none. The order of that list therefore decides which unit gets the best
// commander. The country must be set.
void cCountryAI::AssignCommands() {
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    std::vector<sCommander*> free;
    // Land commanders lead land units only, as the player's commanders dialog allows.
    for (sCommander* commander : game.units.commanders)
        if (commander && commander->country == country->id && commander->state == kCommanderFree &&
            commander->type == kCategoryLand)
            free.push_back(commander);
    std::stable_sort(free.begin(), free.end(), [](const sCommander* a, const sCommander* b) { return a->skill > b->skill; });
    for (sCommander* commander : free) {
        // The search starts from the front each time, so a unit whose commander was refused is
        // offered to the next one.
        auto unit = std::find_if(ownLandUnits.begin(), ownLandUnits.end(),
                                 [](const cJednostkaLadowa* u) { return !u->commander && u->GetType() != kArtificialHarbour; });
        // If this commander finds no unit, the remaining ones would not either, so the whole pass
        // ends.
        if (unit == ownLandUnits.end()) return;
        if (!AssignCommander(**unit, *commander)) {
            Refused(L"commander " + commander->name + L" for " + (*unit)->GetName());
            continue;
        }
        ++turnCounts.commanders;
        Log(L"%s has been assigned to command %s", commander->name, (*unit)->GetName());
    }
}

// Buys replacements for the weakest units first, each up to the least of what the budget pays for,
// what supply allows and what the unit lacks. The threshold is a fraction of full strength; the
// war table calls this early with 0.5 and again near the end with 0.98.
void cCountryAI::BuyReplacements(bool air, float threshold) {
    cGame& game = AiGame();
    std::vector<cJednostka*> units;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        if (air) {
            units.assign(ownAirUnits.begin(), ownAirUnits.end());
            std::stable_sort(units.begin(), units.end(), [](const cJednostka* a, const cJednostka* b) {
                // Level counts as strength in the order: strength 6 at level 2 ranks as 8, behind
                // strength 7 at level 0.
                return a->CurrentStrength() + static_cast<float>(a->level) < b->CurrentStrength() + static_cast<float>(b->level);
            });
        } else {
            units.assign(ownLandUnits.begin(), ownLandUnits.end());
            std::stable_sort(units.begin(), units.end(), [](const cJednostka* a, const cJednostka* b) {
                return a->EffectiveStrength() < b->EffectiveStrength();
            });
        }
    }
    for (cJednostka* unit : units) {
        int points = 0;
        bool shown = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            if (!unit->StrengthHint(nullptr)) continue;
            // Budget and price are read again for each unit, because replacements bought for the
            // units before it may have changed them.
            const double pp = country->productionPoints;
            const double price = QuoteReplacements(game, *unit).costPerPoint;
            long long most = Affordable(pp, price);
            if (air) {
                // The ceiling is the type's full strength; fighters get half the supply's share.
                const float maximum = unit->MaxStrength();
                // With a threshold of 0.5 and a maximum of 10, a unit at exactly 5 is still
                // served; the land branch differs and skips a unit at exactly 50 percent.
                if (unit->CurrentStrength() > threshold * maximum) continue;
                int cap = SupplyCap(*unit, kAirCapTable);
                // Whole-number division: a cap of 5 becomes 2, and a cap of 1 becomes 0, which
                // leaves the fighter without replacements.
                if (unit->GetType() == kFighter) cap /= 2;
                // Missing strength is cut to whole points, so a unit lacking 2.7 gets at most 2
                // and is not filled past its maximum.
                most = std::min({most, static_cast<long long>(cap),
                                 static_cast<long long>(TruncToInt(maximum - unit->CurrentStrength()))});
            } else {
                if (unit->GetStrengthPercent() >= TruncToInt(threshold * 100.0f)) continue;
                // Land points are percentages. At 45 percent, with a supply cap of 20 and money
                // for 12, the unit gets 12.
                most = std::min({most, static_cast<long long>(SupplyCap(*unit, kLandCapTable)),
                                 static_cast<long long>(100 - unit->GetStrengthPercent())});
            }
            if (most <= 0) continue;
            points = static_cast<int>(most);
            shown = unit->IsSpotted() && game.controller.showActions;
        }
        // The pauses run with the lock released, so other users of the lock need not wait through
        // them.
        if (shown) {
            CentreOn(unit->column, unit->row);
            Pause("Delay/AIReplacementBefore");
        }
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // Counts units that received something, not the points bought.
            if (ApplyReplacements(game, *unit, points) > 0) ++turnCounts.replacements;
        }
        if (shown) Pause("Delay/AIReplacementAfter");
    }
}

// Gives each damaged ship of the country one draw per call, so a ship mends by at most one hit
// point; the maximum is checked first and cannot be passed.
void cCountryAI::RepairShips() {
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    std::vector<cJednostkaMorska*> ships;
    for (cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->owner == country->id) ships.push_back(ship);
    std::stable_sort(ships.begin(), ships.end(),
                     [](const cJednostkaMorska* a, const cJednostkaMorska* b) { return a->hitPoints < b->hitPoints; });
    const double chance = country->constants.Float(kSlotRepairChance);
    for (cJednostkaMorska* ship : ships) {
        if (ship->hitPoints >= ship->maxHitPoints) continue;
        // The clamp keeps a supplied draw within 0 to 32767, so the quotient below stays between 0
        // and 1.
        const int draw = economyDraw ? std::clamp(economyDraw(), 0, 32767) : RandomDraw();
        // At a chance of 0.25 a draw of 8191 mends the ship and 8192 does not. A chance of 1
        // succeeds on every draw.
        if (chance >= draw / 32767.0) {
            ++ship->hitPoints;
            ++turnCounts.repairs;
        }
    }
}
