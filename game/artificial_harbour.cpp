// Building an artificial harbour.
#include "game/artificial_harbour.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Decides whether the current country may build a harbour on a hex, then names, creates and pays
// for it. HarbourRefusal is the gate, and BuildArtificialHarbour passes through it again under the
// game lock before it picks a name, has PlaceArtificialHarbour put the unit on the hex and charges
// the price. Two countries can be involved: the current one is checked and pays, while the hex's
// controller, which may be an ally, becomes the harbour's owner.
constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotHarbourPrice = 1128;
constexpr int kSlotHarbourMonths = 1131;
constexpr size_t kMaxHarbourName = 99;

}  // namespace

float HarbourPrice(cGame& game) {
    const cCountry* current = game.controller.GetCurrentCountry();
    return current ? current->constants.Float(kSlotHarbourPrice) : 0.0f;
}

// The missing country is ruled out first because the later rules read its id and its points.
eHarbourRefusal HarbourRefusal(cGame& game, const sHex& hex) {
    const cCountry* current = game.controller.GetCurrentCountry();
    if (!current) return eHarbourRefusal::kNoCountry;
    if (hex.IsWater()) return eHarbourRefusal::kNotLand;
    if (!hex.beach) return eHarbourRefusal::kNotCoastal;
    if (hex.unit) return eHarbourRefusal::kOccupied;
    const int controller = hex.controller;
    // Id 0 means no controller, and an id that names no country fails as well, so
    // BuildArtificialHarbour can use the controller without a null check. The country's own hex
    // passes without a look at the relations; another's needs an alliance and no war.
    const bool friendly = controller != 0 && game.CountryById(controller) &&
                          (controller == current->id ||
                           (!game.IsAtWar(current->id, controller) && game.IsAlliedWith(current->id, controller)));
    if (!friendly) return eHarbourRefusal::kNotFriendly;
    // Points equal to the price are enough: 20 against a price of 20 passes, 19.5 does not.
    if (HarbourPrice(game) > current->productionPoints) return eHarbourRefusal::kTooFewPoints;
    return eHarbourRefusal::kNone;
}

std::wstring ArtificialHarbourName(std::wstring_view typeName, int number) {
    // A type name is also shown alone (type columns), so most scenarios give it without a conversion: then
    // the number follows it. A name that takes the number is formatted with it.
    bool plain = false;
    // Formatting with no arguments is the probe for a plain name. With number 12, both "Harbour"
    // and "Harbour %i" end up as "Harbour 12".
    const std::wstring alone = FormatArgs(typeName, {}, &plain);
    std::wstring name;
    if (plain) {
        name = alone + L" " + std::to_wstring(number);
    } else {
        const FormatArg args[] = {FormatArg(number)};
        bool ok = false;
        name = FormatArgs(typeName, args, &ok);
        if (!ok) name = Format(typeName, number) + L" " + std::to_wstring(number);  // logs the WARNING once
    }
    if (name.size() > kMaxHarbourName) name.resize(kMaxHarbourName);
    return name;
}

// The hex's previous unit is overwritten without a look, so the hex must be empty when this is
// called.
cMulberry* PlaceArtificialHarbour(cGame& game, sHex& hex, const cCountry& owner, std::wstring_view name) {
    auto harbour = std::make_unique<cMulberry>();
    harbour->owner = owner.id;
    harbour->SetName(name);
    harbour->column = hex.column;
    harbour->row = hex.row;
    harbour->lastColumn = hex.column;
    harbour->lastRow = hex.row;
    harbour->level = 1;
    harbour->SetStrengthPercent(-1);  // the owner's harbour strength (constant 1130)
    harbour->remainingMonths = TruncToInt(owner.constants.Float(kSlotHarbourMonths));
    harbour->SetActionPoints(0);
    harbour->SetStartingActionPoints(0);
    harbour->attacked = false;
    harbour->SetSupplySourceCol(-1);
    harbour->SetSupplySourceRow(-1);
    harbour->SetCommanderId(nullptr);
    harbour->shoreBombardmentEffect = 0.0f;
    // On the map, not in a pool: a unit marked in reserve is taken off its hex into the pool.
    harbour->inReserve = false;
    harbour->spottedLevel = 6;
    harbour->computerTargetColumn = harbour->computerTargetRow = -1;
    harbour->computerUltimateTargetColumn = harbour->computerUltimateTargetRow = -1;
    harbour->SetSupply(owner.constants.Int(kSlotMaximumSupply));
    harbour->RecomputeEffectiveness();
    // Set again after the supply and effectiveness calls, so the harbour starts without action
    // points whatever those calls do to them.
    harbour->SetActionPoints(0);
    // Taken before release() empties the unique_ptr; from then on the harbour is held through the
    // landUnits list, and the caller gets a plain pointer to it.
    cMulberry* built = harbour.get();
    hex.unit = built;
    game.units.landUnits.push_back(harbour.release());
    return built;
}

cMulberry* BuildArtificialHarbour(cGame& game, sHex& hex) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (HarbourRefusal(game, hex) != eHarbourRefusal::kNone) return nullptr;
    cCountry* current = game.controller.GetCurrentCountry();
    cCountry* controller = game.CountryById(hex.controller);
    const std::wstring* typeName = current->GetUnitTypeName(kArtificialHarbour);
    const std::wstring format = typeName ? *typeName : std::wstring(gStringBase.LookupText("artificial_harbour_%i"));
    // One draw among the numbers no land unit's name has taken yet, so two harbours never share a name.
    std::vector<std::wstring> free;
    // The 90 candidates are compared in their finished form, already cut to the maximum length,
    // with the land units of all countries.
    for (int number = 10; number <= 99; ++number) {
        std::wstring name = ArtificialHarbourName(format, number);
        const bool taken = std::any_of(game.units.landUnits.begin(), game.units.landUnits.end(),
                                       [&](const cJednostkaLadowa* unit) { return unit->GetName() == name; });
        if (!taken) free.push_back(std::move(name));
    }
    // With every number taken, a name is repeated rather than the building refused. Otherwise the
    // draw is an index: three free names give 0 to 2.
    const std::wstring name = free.empty() ? ArtificialHarbourName(format, RandomRange(10, 99))
                                           : free[static_cast<size_t>(RandomRange(0, static_cast<int>(free.size()) - 1))];
    cMulberry* built = PlaceArtificialHarbour(game, hex, *controller, name);
    current->ChangeProductionPoints(-static_cast<double>(controller->constants.Float(kSlotHarbourPrice)));
    Log(L"Artificial harbour %s built at %i,%i for %s", built->GetName(), hex.column, hex.row, controller->name);
    return built;
}
