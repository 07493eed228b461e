// The player controller's turn-order services: the current country and the next human country.
#include "game/player_controller.h"

#include <algorithm>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "framework/preferences.h"
#include "game/turn_order.h"

#include "kit/poison.h"

// Keeps whose turn it is and works out, without changing it, which human country moves next.
// Setting the country recomputes showActions, so a later change of the preference shows only after
// the next call. The search rebuilds the turn order from the list each time and looks at the
// current country only once no human in that order has a turn left.
void cPlayerController::SetCurrentCountry(cCountry* country, const cCountryList& countries) {
    currentCountry_ = country;
    showActions = true;
    if (country && country->IsInAnyAlliance(countries) && !gShowAlliesActions) showActions = false;
}

cCountry* cPlayerController::NextCountry(const cCountryList& countries) const {
    std::vector<cCountry*> groups[kTurnOrderGroupCount];
    for (const auto& country : countries) {
        if (!country->isActive) continue;
        int group = TurnOrderGroup(country->alliance);
        // A negative group has no place in the turn order, and as an index it would reach outside
        // the array.
        if (group >= 0) groups[group].push_back(country.get());
    }
    std::vector<cCountry*> merged;
    for (auto& group : groups) {
        // Stable, so countries of equal strength keep their order in the list and repeated calls
        // agree.
        std::stable_sort(group.begin(), group.end(), [](const cCountry* a, const cCountry* b) {
            return a->politicalStrength > b->politicalStrength;
        });
        merged.insert(merged.end(), group.begin(), group.end());
    }
    for (auto& group : groups) {
        // This may return the current country itself while its turn is unfinished.
        for (cCountry* country : group)
            if (!country->finishedTurn && country->humanControlled) return country;
    }
    // Every human has moved: the human after the current country, else the first before it.
    auto current = std::find(merged.begin(), merged.end(), currentCountry_);
    auto isOtherHuman = [this](const cCountry* c) { return c->humanControlled && c != currentCountry_; };
    if (current != merged.end()) {
        auto after = std::find_if(current + 1, merged.end(), isOtherHuman);
        if (after != merged.end()) return *after;
        // With A, B, C in order, B current and only A and B human, nothing follows B, so the
        // search from the start gives A. Reaching current means there is no other human.
        auto before = std::find_if(merged.begin(), current, isOtherHuman);
        return before != current ? *before : nullptr;
    }
    // The current country is null, inactive or without a group, so it has no place to count from.
    auto any = std::find_if(merged.begin(), merged.end(), isOtherHuman);
    return any != merged.end() ? *any : nullptr;
}

void cPlayerController::ReleaseTopography() {
    // Goes first, so the calculator's destructor runs while the topography is still there.
    supplyCalculator.reset();
    topography.ReleaseTopography();
}
