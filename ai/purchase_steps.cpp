// The computer player's spending: level-ups, research, movement points and new units by the lottery of its
// preferences, decided into the purchase queue and paid through the game's checked purchases.
#include "ai/country_ai.h"

#include <algorithm>
#include <cstdint>

#include "countries/country.h"
#include "game/game.h"
#include "game/purchases.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Spends the country's production points one purchase at a time, in rounds of choosing and
// executing. The queue in aiData holds only kinds of purchase and outlasts the turn, while the
// unit or technology behind a level-up or research entry lives in the round's sPurchaseChoice. A
// new choice is made only when the queue is empty, so a unit that costs too much stays queued and
// the country saves for it. The rounds end when nothing queued can be paid or acted on, or at the
// limit per turn.
constexpr int kCategoryCount = 14;

// The purchase item of a lottery category: land types 0-6, air 7-9, naval 10-13 share the item codes.
int CategoryItem(int category) { return category; }

// The item a new-unit entry buys: the data's type as an item code.
int ItemOfType(int type) {
    // Air and naval types are converted by their offset from the first of their group, so unit
    // types and item codes must keep the same order within each group. Other types are their own
    // item code.
    if (type >= kFighter && type <= kStrategicBomber) return kItemFirstAir + (type - kFighter);
    if (type >= kAircraftCarrier && type <= kSubmarine) return kItemFirstNaval + (type - kAircraftCarrier);
    return type;
}

// Removes every copy of the kind, so one purchase or refusal settles duplicates as well.
void RemoveAll(std::vector<int>& queue, int kind) { std::erase(queue, kind); }

}  // namespace

// Runs once per turn, before the first choice. Whatever survives it blocks new choices until it is
// bought or dropped, so entries that could never be bought must go here.
void cCountryAI::CleanPurchaseQueue() {
    std::vector<int>& queue = country->aiData.purchaseQueue;
    // Level-ups and research are decided anew each turn: an old entry has no unit or technology.
    std::erase_if(queue, [](int kind) { return kind == kBuyAirLevelUp || kind == kBuyLandLevelUp || kind == kBuyResearch; });
    std::erase_if(queue, [this](int kind) {
        if (!IsPurchaseKind(kind)) {
            Log(L"WARNING: %s's purchase queue holds %i, which is no purchase; dropped", country->name, kind);
            return true;
        }
        // The kinds from kBuyLand to kBuyNaval are consecutive, and their offset is the index into
        // newUnitPurchaseData: 0 for land, 1 for air, 2 for naval.
        if (kind >= kBuyLand && kind <= kBuyNaval &&
            !IsValidPurchaseData(kind - kBuyLand, country->aiData.newUnitPurchaseData[static_cast<size_t>(kind - kBuyLand)])) {
            const auto& data = country->aiData.newUnitPurchaseData[static_cast<size_t>(kind - kBuyLand)];
            // In this data count holds the unit type and ratio its price, as ChoosePurchase stores
            // them.
            Log(L"WARNING: %s's purchase queue holds %i without a unit to buy (type %i, cost %.2f); dropped",
                country->name, kind, data.count, static_cast<double>(data.ratio));
            return true;
        }
        return false;
    });
}

void cCountryAI::PurchaseUnits() {
    for (int round = 0;; ++round) {
        // Guards against a round that keeps reporting success without using anything up. The check
        // comes before choosing, so exactly kMaxPurchasesPerTurn rounds can run.
        if (round == kMaxPurchasesPerTurn) {
            Log(L"ERROR: %s made %i purchases in one turn; the buying stops", country->name, round);
            return;
        }
        // Created anew each round, so a unit pointer or cost from one round is never used in the
        // next.
        sPurchaseChoice choice;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            if (round == 0) CleanPurchaseQueue();
            ChoosePurchase(choice);
        }
        // Called after the lock above is released: ExecutePurchase takes the lock itself and
        // carries out level-ups without it.
        if (!ExecutePurchase(choice)) return;
    }
}

// Returns the first suitable unit in list order, with no ranking. It must still have all its
// action points, and more than zero, so a unit that has acted this turn is passed over.
cJednostkaLotnicza* cCountryAI::PickAirUnitToLevelUp() const {
    for (cJednostkaLotnicza* unit : ownAirUnits)
        if (unit->level < 5 && unit->GetActionPoints() == unit->GetStartingActionPoints() && unit->GetActionPoints() > 0 &&
            unit->LevelUpHint(nullptr))
            return unit;
    return nullptr;
}

namespace {

bool IsArmour(const cJednostkaLadowa& unit) { return unit.GetType() == kArmoured || unit.GetType() == kArmouredCorps; }

// Full action points (above 0) or, with none, frozen; below level 5; the level-up's own check allows it.
bool ReadyForLevelUp(cJednostkaLadowa& unit, bool frozenCounts) {
    if (unit.level >= 5) return false;
    const int ap = unit.GetActionPoints();
    const bool fresh = ap == unit.GetStartingActionPoints() && ap > 0;
    const bool frozen = frozenCounts && ap == 0 && unit.freezeTime > 0;
    return (fresh || frozen) && unit.LevelUpHint(nullptr);
}

}  // namespace

// Armour is asked for before other land units and ignores the desired level structure. Frozen
// units do not count here, unlike in PickLandUnitToLevelUp.
cJednostkaLadowa* cCountryAI::PickArmourToLevelUp() const {
    for (cJednostkaLadowa* unit : ownLandUnits)
        if (IsArmour(*unit) && ReadyForLevelUp(*unit, false)) return unit;
    return nullptr;
}

// Compares the share of units wanted at each level with the share present, from the highest
// allowed level down, and promotes a unit from the level just below the first shortage. If no unit
// there is ready, the next lower level is tried. An artillery level of 0 or 1 gives null, as there
// is nothing to promote to.
cJednostkaLadowa* cCountryAI::PickLandUnitToLevelUp() const {
    std::array<std::vector<cJednostkaLadowa*>, 6> byLevel;  // levels 1-5
    for (cJednostkaLadowa* unit : ownLandUnits)
        if (!IsArmour(*unit) && unit->GetType() != kArtificialHarbour && unit->level >= 1 && unit->level <= 5)
            byLevel[static_cast<size_t>(unit->level)].push_back(unit);
    // Levels beyond 5 do not exist: a higher artillery level counts as 5.
    const int top = std::clamp(country->techLevel[kTechArtillery], 0, 5);
    // The desired structure is indexed from 0 for level 1, while byLevel is indexed by the level
    // itself and leaves slot 0 empty.
    const auto& desired = country->aiData.desiredLandForcesStructure;
    double desiredSum = 0.0, unitSum = 0.0;
    for (int level = 1; level <= top; ++level) {
        desiredSum += std::max(0, desired[static_cast<size_t>(level - 1)]);
        unitSum += static_cast<double>(byLevel[static_cast<size_t>(level)].size());
    }
    // Avoids dividing by zero. With nothing desired, every wanted share is 0 and no level can show
    // a shortage.
    if (desiredSum == 0.0) desiredSum = 0.00001;
    if (unitSum == 0.0) unitSum = 0.00001;
    for (int level = top; level >= 2; --level) {
        // With 2, 1 and 1 desired and 4, 2 and 0 units at levels 1 to 3, level 3 wants 1 / 4 =
        // 0.25 and has 0 / 6, so a level 2 unit is promoted.
        const double wanted = std::max(0, desired[static_cast<size_t>(level - 1)]) / desiredSum;
        const double actual = static_cast<double>(byLevel[static_cast<size_t>(level)].size()) / unitSum;
        if (wanted <= actual) continue;
        for (cJednostkaLadowa* unit : byLevel[static_cast<size_t>(level - 1)])
            if (ReadyForLevelUp(*unit, true)) return unit;
    }
    return nullptr;
}

// Returns the first technology in index order that is below both its highest and its desired level
// and has room for another investment, or -1. The land doctrine is never chosen here.
int cCountryAI::ChooseResearch() const {
    const cCountry& c = *country;
    for (int t = 0; t < kTechnologyCount; ++t) {
        if (t == kTechLandDoctrine) continue;
        const size_t i = static_cast<size_t>(t);
        if (c.techLevel[i] >= ResearchHighestLevel(c, t) || c.techLevel[i] >= c.aiData.desiredTechLevels[i]) continue;
        const int needed = ResearchPointsNeeded(c, t);
        if (needed <= 0) continue;  // nothing to research
        const double x = static_cast<double>(c.researchProgress[i]) / needed;
        const int investments = c.researchInvestment[i];
        // The further the research, the fewer investments may run at once: up to 3 below a
        // quarter, 2 below a half, 1 below three quarters and no new one after that. At 30 of 100
        // points, one running investment allows another and two do not.
        if ((x < 0.25 && investments < 3) || (x >= 0.25 && x < 0.5 && investments < 2) ||
            (x >= 0.5 && x < 0.75 && investments == 0))
            return t;
    }
    return -1;
}

// Draws a category with a chance proportional to its weight by building running sums and finding
// where the draw falls. Returns -1 when no category can be chosen.
int cCountryAI::DrawPurchaseCategory() {
    const auto& weights = country->aiData.newUnitPurchasePreferences;
    std::array<int64_t, kCategoryCount> sums{};
    int64_t total = 0;
    bool anyWeight = false;
    for (int i = 0; i < kCategoryCount; ++i) {
        int64_t w = std::max(0, weights[static_cast<size_t>(i)]);
        // Noted before the technology check clears the weight, so that preferences which are
        // merely unusable yet can be told from preferences that are all zero.
        anyWeight = anyWeight || w > 0;
        // A kind the country may not buy at all (no technology for its first level) is no choice.
        const int item = CategoryItem(i);
        if (PurchaseItemTechLevel(*country, item) == 0) w = 0;
        total += w;
        sums[static_cast<size_t>(i)] = total;
    }
    // Weights the country cannot use (no technology yet) buy nothing quietly; no weight at all is the data's
    // fault.
    if (total <= 0 && anyWeight) return -1;
    // economyDraw replaces the random source when it is set; its result is clamped to the range
    // that the comparison below expects.
    const int draw = economyDraw ? std::clamp(economyDraw(), 0, 32767) : RandomDraw();
    if (total <= 0) {
        Log(L"WARNING: Error in determining purchase. Random no = %.2f. Cumulated chance = %.2f", draw / 32767.0, 0.0);
        return -1;
    }
    // draw / 32767 <= sum / total, on whole numbers: the last category with a weight always answers.
    for (int i = 0; i < kCategoryCount; ++i) {
        const int64_t previous = i ? sums[static_cast<size_t>(i - 1)] : 0;
        // Weights 3, 0 and 1 give sums 3, 3 and 4. A draw of 24575 gives 98300 <= 98301 and picks
        // category 0, while 24576 gives 98304 and picks category 2. Requiring the sum to exceed
        // the previous one skips empty categories, which a draw of 0 would otherwise select.
        if (sums[static_cast<size_t>(i)] > previous && draw * total <= sums[static_cast<size_t>(i)] * 32767) return i;
    }
    return -1;
}

void cCountryAI::ChoosePurchase(sPurchaseChoice& choice) {
    sCountryAiData& ai = country->aiData;
    // An entry still waiting keeps its place, and the choice stays empty. This is how production
    // points build up for an expensive unit.
    if (!ai.purchaseQueue.empty()) return;
    if (cJednostkaLotnicza* unit = PickAirUnitToLevelUp()) {
        // The queue records only the kind, so the unit and its cost must go into the choice as
        // well; ExecutePurchase erases a level-up entry that has no unit.
        ai.purchaseQueue.push_back(kBuyAirLevelUp);
        choice.airUnit = unit;
        choice.airCost = unit->LevelUpCost();
        return;
    }
    cJednostkaLadowa* land = PickArmourToLevelUp();
    if (!land) land = PickLandUnitToLevelUp();
    if (land) {
        ai.purchaseQueue.push_back(kBuyLandLevelUp);
        choice.landUnit = land;
        choice.landCost = land->LevelUpCost();
        return;
    }
    const int technology = ChooseResearch();
    if (technology >= 0) {
        ai.purchaseQueue.push_back(kBuyResearch);
        choice.researchIndex = technology;
        choice.researchCost = ResearchBasePrice(*country, technology);
        return;
    }
    // Comes after level-ups and research, and is chosen again in later rounds until the desired
    // maximum is reached or the purchase is refused.
    if (country->strategicMovementMax < ai.desiredStrategicMovementPoints) {
        ai.purchaseQueue.push_back(kBuyMovement);
        return;
    }
    const int category = DrawPurchaseCategory();
    if (category < 0) return;
    cGame& game = AiGame();
    const int item = CategoryItem(category);
    const int type = PurchaseItemUnitType(item);
    const float cost = static_cast<float>(PurchasePrice(*country, game, item, 1));
    // Item codes run through land, air and naval in that order, so two comparisons find the kind.
    // Category 8 is an air item, which gives kind 1 and the entry kBuyLand + 1.
    const int kind = item <= kItemLastLand ? 0 : item <= kItemLastAir ? 1 : 2;
    ai.newUnitPurchaseData[static_cast<size_t>(kind)] = {type, cost};
    ai.purchaseQueue.push_back(kBuyLand + kind);
}

// Walks the queue from the front and acts on at most one entry. True asks for another round, even
// after a refusal that dropped an entry; false means the end was reached with nothing to act on.
// Erasing leaves the index alone because the next entry moves into its place, while an entry that
// costs too much is kept and stepped over.
bool cCountryAI::ExecutePurchase(sPurchaseChoice& choice) {
    cGame& game = AiGame();
    cJednostkaLotnicza* levelUp = nullptr;
    cJednostkaLadowa* landLevelUp = nullptr;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        std::vector<int>& queue = country->aiData.purchaseQueue;
        // Read once, which is enough because at most one purchase is made per call.
        const double pp = country->productionPoints;
        // Buys a kind of points; a free one buys once, or the loop would never end.
        auto buyPoints = [&](size_t index, int item) {
            const double cost = PurchasePrice(*country, game, item, 0);
            const int kind = queue[index];
            if (cost > pp || CheckPurchase(*country, game, item, 0) != ePurchaseRefusal::kNone) {
                // Points that cannot be bought are dropped, not saved for, so the queue becomes
                // free for other choices.
                RemoveAll(queue, kind);
                return;
            }
            BuyPurchase(*country, game, item, 0, true);
            ++turnCounts.points;
            // A paid entry stays queued and is bought again in the next rounds. At a steady price
            // of 10 with 25 points it is bought twice, then dropped with 5 left.
            if (cost <= 0.0) queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
        };
        for (size_t index = 0; index < queue.size();) {
            const int kind = queue[index];
            switch (kind) {
            case kBuyAmphibious: buyPoints(index, kItemAmphibious); return true;
            case kBuyTransport: buyPoints(index, kItemSeaTransport); return true;
            case kBuyAirLevelUp:
                if (!choice.airUnit) {
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
                    continue;
                }
                if (pp >= choice.airCost) {
                    RemoveAll(queue, kind);
                    levelUp = choice.airUnit;
                    // Leaves only the switch; the break after it then ends the loop, so the
                    // level-up is carried out once the lock is released.
                    break;
                }
                ++index;
                continue;
            case kBuyLandLevelUp:
                if (!choice.landUnit) {
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
                    continue;
                }
                if (pp >= choice.landCost) {
                    RemoveAll(queue, kind);
                    landLevelUp = choice.landUnit;
                    break;
                }
                ++index;
                continue;
            case kBuyResearch: {
                if (choice.researchIndex < 0) {
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
                    continue;
                }
                if (pp < choice.researchCost) {
                    ++index;
                    continue;
                }
                const eResearchRefusal refusal = InvestInResearch(*country, choice.researchIndex, choice.researchCost);
                if (refusal == eResearchRefusal::kNone) {
                    ++turnCounts.research;
                    Log(L"[AI]: %s - investing in technology %i", country->name, choice.researchIndex);
                } else {
                    Refused(Format(L"research investment: %S", ResearchRefusalText(refusal)));
                }
                // Removed whether the investment succeeded or was refused, since the same entry
                // would otherwise be tried again in the next round.
                RemoveAll(queue, kind);
                return true;
            }
            case kBuyLand:
            case kBuyAir:
            case kBuyNaval: {
                const auto& data = country->aiData.newUnitPurchaseData[static_cast<size_t>(kind - kBuyLand)];
                // Checked again here because CleanPurchaseQueue runs only in the first round,
                // while ChoosePurchase can store new data in any round.
                if (!IsValidPurchaseData(kind - kBuyLand, data)) {
                    Log(L"WARNING: %s's purchase queue holds %i without a unit to buy (type %i, cost %.2f); dropped",
                        country->name, kind, data.count, static_cast<double>(data.ratio));
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
                    continue;
                }
                const int item = ItemOfType(data.count);
                const ePurchaseRefusal refusal = CheckPurchase(*country, game, item, 1);
                // Lack of production points is the one refusal that keeps the entry, so the
                // country saves for the unit in later turns. Other refusals drop it below.
                if (refusal == ePurchaseRefusal::kNotEnoughPP) {
                    ++index;
                    continue;
                }
                RemoveAll(queue, kind);
                if (refusal != ePurchaseRefusal::kNone) {
                    Log(L"WARNING: %s cannot buy item %i: %S; the entry is dropped", country->name, item,
                        PurchaseRefusalText(refusal));
                    return true;
                }
                const sPurchaseResult bought = BuyPurchase(*country, game, item, 1, true);
                ++turnCounts.purchases;
                Log(L"[AI]: %s - buying %s for %.2f PP", country->name, bought.unit ? bought.unit->GetName() : std::wstring(),
                    bought.price);
                return true;
            }
            case kBuyMovement: {
                // Any refusal keeps this entry, whatever the reason, unlike the points handled by
                // buyPoints, which are dropped.
                if (CheckPurchase(*country, game, kItemStrategicMovement, 0) != ePurchaseRefusal::kNone) {
                    ++index;
                    continue;
                }
                BuyPurchase(*country, game, kItemStrategicMovement, 0, true);
                ++turnCounts.points;
                RemoveAll(queue, kind);
                return true;
            }
            default:
                Log(L"WARNING: %s's purchase queue holds %i, which is no purchase; dropped", country->name, kind);
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            break;  // a level-up, paid below without the lock
        }
        // Everything left is waiting for more production points or was dropped, so the buying ends
        // for this turn.
        if (!levelUp && !landLevelUp) return false;
    }
    if (landLevelUp) {
        // The entry has already left the queue, so true is returned even if the level-up fails,
        // and the next round chooses afresh.
        if (AiLevelUpLand(*landLevelUp)) ++turnCounts.levelups;
        return true;
    }
    const int levelBefore = levelUp->level;
    AiLevelUpAir(*levelUp);
    // Success for an air unit is read from its level before and after the call, while the land
    // call reports it directly.
    if (levelUp->level > levelBefore) ++turnCounts.levelups;
    return true;
}
