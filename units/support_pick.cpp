// The support commander pick: the literal scan of the land list and the same pick over prepared candidates.
#include "units/support_pick.h"

#include "countries/scenario_constants.h"
#include "kit/helpers.h"
#include "units/commander.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotCommanderRange = 1102;

// Keeps the best score strictly above the ones before it, so that the first of equal candidates wins.
class cSupportChoice {
public:
    explicit cSupportChoice(const cUnit& unit) : unit_(unit), range_(unit.OwnerConstants().Int(kSlotCommanderRange)) {}

    void Consider(const cJednostkaLadowa& candidate) {
        const int distance = HexDistance(unit_.column, unit_.row, candidate.column, candidate.row);
        if (distance > range_) return;
        const int score = TruncToInt(candidate.commander->BonusAtDistance(distance) * 100.0f);
        if (score > best_) {
            best_ = score;
            chosen_ = candidate.commander->id;
        }
    }
    int Chosen() const { return chosen_; }

private:
    const cUnit& unit_;
    int range_;
    int best_ = 0;
    int chosen_ = -1;
};

// Ships get no support; a unit off the map or with a commander of its own keeps what it has.
bool ChoosesSupport(cUnit& unit) {
    if (unit.GetCategory() == kCategoryNaval) {
        unit.supportCommander = -1;
        return false;
    }
    return unit.column >= 0 && unit.row >= 0 && !unit.commander;
}

}  // namespace

void cUnit::PickSupportUnit() {
    if (!ChoosesSupport(*this)) return;
    cSupportChoice choice(*this);
    for (const cJednostkaLadowa* candidate : RequireUnitWorld().Units().landUnits) {
        if (candidate->owner != owner || !candidate->commander || candidate->commander->type != GetCategory())
            continue;
        choice.Consider(*candidate);
    }
    supportCommander = choice.Chosen();
}

cSupportCandidates::cSupportCandidates(std::span<cJednostkaLadowa* const> landUnits) {
    for (cJednostkaLadowa* unit : landUnits)
        if (unit->commander) byOwner_[Key(unit->owner, unit->commander->type)].push_back(unit);
}

std::span<cJednostkaLadowa* const> cSupportCandidates::Of(int owner, int commanderType) const {
    const auto found = byOwner_.find(Key(owner, commanderType));
    if (found == byOwner_.end()) return {};
    return found->second;
}

void PickSupportUnitFrom(cJednostka& unit, const cSupportCandidates& candidates) {
    if (!ChoosesSupport(unit)) return;
    cSupportChoice choice(unit);
    for (const cJednostkaLadowa* candidate : candidates.Of(unit.owner, unit.GetCategory())) choice.Consider(*candidate);
    unit.supportCommander = choice.Chosen();
}

void RefreshUnitFactors(cJednostka& unit, const cSupportCandidates& candidates) {
    unit.RefillActionPoints();
    PickSupportUnitFrom(unit, candidates);
    unit.RecomputeEffectiveness();
}
