// The airborne assault.
#include "game/airborne_orders.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "game/country_units.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotDropRange = 380;     // row 47, fifth value
constexpr int kSlotRangeFactor = 1150;  // + aircraft level 1-5
constexpr int kSlotAirborneLosses = 1024;  // + activity 1-6, the global block: strength per cent lost

// The superiority line and the die modifier it brings.
const char* SuperiorityKey(float ratio, int& modifier) {
    // The comma sets the modifier before the key is returned. The bounds are strict, so a ratio of
    // exactly 0.5 is already the even band and exactly 2.0 already gives -1. A positive modifier
    // raises the enemy's activity roll in Paradrop.
    if (ratio < 1.0f / 3.0f) return modifier = 2, "enemy_has_total_air_superiority_over_target_hex";
    if (ratio < 0.5f) return modifier = 1, "enemy_has_an_air_superiority_over_target_hex";
    if (ratio < 2.0f) return modifier = 0, "neither_side_has_an_air_superiority_over_target_hex";
    if (ratio < 3.0f) return modifier = -1, "you_have_an_air_superiority_over_target_hex";
    return modifier = -2, "you_have_total_air_superiority_over_target_hex";
}

// The activity must lie in 1-6, as it indexes the table less one without a check; the clamp in
// Paradrop keeps it there.
const char* ActivityKey(int activity) {
    static const char* const kKeys[] = {"none", "very_low", "low", "medium", "high", "very_high"};
    return kKeys[activity - 1];
}

// Only the wording of the report: a loss of 32 reads light, 33 medium and 66 high, while the
// strength falls by the exact number.
const char* LossKey(int loss) {
    if (loss <= 0) return "none";
    if (loss <= 32) return "light";
    if (loss <= 65) return "medium";
    return "high";
}

// The unit stands on the target; at war with its controller, the hex becomes the owner's.
void Land(cGame& game, cJednostkaLadowa& unit, sHex& target) {
    cMap& map = *game.map;
    // The old hex is cleared only if it still points to this unit, so that another unit's place is
    // never wiped.
    if (map.IsInside(unit.column, unit.row) && map.GetHex(unit.column, unit.row).unit == &unit)
        map.GetHex(unit.column, unit.row).unit = nullptr;
    // The hex's pointer and the unit's coordinates must change together, or the two would disagree
    // about where the unit stands.
    target.unit = &unit;
    unit.column = target.column;
    unit.row = target.row;
    if (target.controller != 0 && target.controller != unit.owner && game.relations.IsAtWar(unit.owner, target.controller))
        target.SetController(map, unit.owner);
}

}  // namespace

int AirborneDropRange(const cJednostkaLadowa& unit) {
    const cCountry* country = unit.GetOwnerCountry();
    // Without an owner country the level is 0, the factor stays 0 and the range comes out as 0.
    const int level = country ? country->techLevel[kTechAircraft] : 0;
    const cScenarioConstants& constants = unit.OwnerConstants();
    const double factor = (level >= 1 && level <= 5) ? constants.Number(kSlotRangeFactor + level) : 0.0;
    // The fraction is dropped: a factor of 1.5 on a range of 5 gives 7.5, so 7 hexes.
    return TruncToInt(factor * constants.Int(kSlotDropRange));
}

int MarkAirborneAssaultHexes(cGame& game, cJednostkaLadowa& unit, bool mark) {
    if (!game.map || !game.map->IsInside(unit.column, unit.row)) return 0;
    cMap& map = *game.map;
    const int range = AirborneDropRange(unit);
    const int current = game.CurrentCountryId();
    const int bit = unit.GetActionPoints() >= 2 ? 4 : 16;
    int count = 0;
    // The loops cover a square clipped to the map; the distance test then drops its corners, which
    // lie beyond the range.
    for (int column = std::max(0, unit.column - range); column <= std::min(map.GetWidth() - 1, unit.column + range); ++column)
        for (int row = std::max(0, unit.row - range); row <= std::min(map.GetHeight() - 1, unit.row + range); ++row) {
            if (HexDistance(unit.column, unit.row, column, row) > range) continue;
            sHex& hex = map.GetHex(column, row);
            // ParadropRefusal also wants the hex empty, so a hex counted here can still be
            // refused.
            if (!hex.CanAirborneLand(current)) continue;
            ++count;
            if (mark) hex.SetHighlight(map, bit, -1);
        }
    return count;
}

// The first failed test gives the answer. The order matters: the unit must be on the map before a
// distance is measured from it, and the target inside the map before its hex is fetched.
std::wstring ParadropRefusal(cGame& game, cJednostkaLadowa& unit, int column, int row, int countryId) {
    if (!game.map) return L"no game";
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    if (!unit.IsOnMap()) return Format(L"%s is not on the map", unit.GetName());
    std::wstring hint;
    if (!unit.AirborneAssaultHint(&hint)) return hint;
    if (!game.map->IsInside(column, row)) return Format(L"(%i,%i) lies off the map", column, row);
    if (HexDistance(unit.column, unit.row, column, row) > AirborneDropRange(unit))
        return Format(L"(%i,%i) lies beyond the drop range", column, row);
    const sHex& hex = game.map->GetHex(column, row);
    if (!hex.CanAirborneLand(countryId)) return Format(L"troops cannot land on (%i,%i)", column, row);
    // A hidden unit there too: the drop needs an empty hex.
    if (hex.unit) return Format(L"(%i,%i) is held", column, row);
    return {};
}

std::wstring Paradrop(cGame& game, cJednostkaLadowa& unit, int column, int row, cCombatDraws& draws, sParadrop& out) {
    std::wstring refusal = ParadropRefusal(game, unit, column, row, game.CurrentCountryId());
    if (!refusal.empty()) {
        Log(L"ERROR: the airborne assault of %s on (%i,%i) was refused: %s", unit.GetName(), column, row, refusal);
        return refusal;
    }
    cMap& map = *game.map;
    sHex& target = map.GetHex(column, row);
    // Reset only after the check, so a refused drop leaves the caller's report as it was.
    out = sParadrop{};
    out.controllerBefore = out.controllerAfter = target.controller;
    if (unit.spottedLevel == 5 || unit.spottedLevel == 6) PlaySoundEffect(SFX_PARADROP);
    const cCountry* current = game.controller.GetCurrentCountry();
    // Without a current country the ratio is -1, which the branch below treats like a sky without
    // enemy aircraft: no die is drawn and nothing is lost.
    out.ratio = current ? AirSuperiorityRatio(*current, game, column, row) : -1.0f;

    if (out.ratio == -1.0f) {
        out.text = KeyText("enemy_has_no_air_forces_over_this_hexlanding_was_successful");
        out.survived = true;
    } else {
        int modifier = 0;
        out.text = KeyText(SuperiorityKey(out.ratio, modifier));
        // A ratio of 0.4 gives +1, so a roll of 6 makes 7 and is held at 6; a ratio of 3 gives -2,
        // so a roll of 1 makes -1 and is raised to 1.
        out.activity = std::clamp(modifier + draws.Range(1, 6), 1, 6);
        out.text += L"\n" + KeyText("enemy_air_activity:_") + L" " + KeyText(ActivityKey(out.activity));
        out.loss = game.constants.Int(kSlotAirborneLosses + out.activity);
        out.text += L"\n" + KeyText("paratroops_losses:_") + L" " + KeyText(LossKey(out.loss));
        // The loss is taken off in percentage points, not in proportion: 80 less 30 leaves 50, and
        // a loss above what is left stops at 0.
        unit.SetStrengthPercent(std::max(0, unit.GetStrengthPercent() - out.loss));
        // Read after the loss is applied, since survival hangs on the strength that remains.
        out.survived = unit.CurrentStrength() >= 0.1f;
        out.text += L"\n" + KeyText(out.survived ? "troops_have_landed" : "airborne_unit_eliminated");
    }
    if (!out.survived) {
        // Eliminated troops leave the game, as the computer's phase and the report have it.
        unit.Kill();
        // An empty answer means only that the order was carried out; the caller learns of the
        // unit's end from `out.survived`. The target keeps its controller.
        return {};
    }
    Land(game, unit, target);
    // Read again because Land may have handed the hex to the unit's owner.
    out.controllerAfter = target.controller;
    // The next drop waits its readiness from this one, the player's as the computer's.
    unit.turnsSinceParadrop = 0;
    unit.AddActionPoints(-1);
    // Spotting comes after Land, when the unit's coordinates are already those of the target.
    unit.SpotNearbyUnits(true);
    return {};
}
