// The land units' corps upgrade and level-up: their hints, prices and acts.
#include "units/land_actions.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Level 2 of type 3 reads slot 50 + 14 + 3 = 67. Level 6 of type 1 would reach slot 93, which the
// bombardment code reads as an air unit's full strength, so a level above 5 must not be asked for.
constexpr int kSlotStrengthFactor = 50;  // + 7 x level + type: full strength by level 1-5 and land type
constexpr int kSlotPricePerStrength = 822;  // + land type: production points per strength
constexpr int kSlotPriceIncrease = 835;     // per cent of the price added per level above 1

// The sum is made in long long so that a huge level cannot overflow before the range check. A slot
// outside the table gives 0, and the code that divides by a factor tests for that first.
float Factor(const cScenarioConstants& constants, int level, int type) {
    const long long slot = kSlotStrengthFactor + 7LL * level + type;
    return slot >= 0 && slot < cScenarioConstants::kSlotCount ? constants.Float(static_cast<int>(slot)) : 0.0f;
}

float Price(const cScenarioConstants& constants, int type) {
    return static_cast<float>(constants.Number(kSlotPricePerStrength + type));
}

// Both orders need the unit's whole impulse; a frozen unit with no points at all counts as whole.
bool HasFullActionPoints(const cJednostkaLadowa& unit) {
    // A unit with 4 of 6 points fails. One with 0 of 0 passes only if its freezeTime is not 0;
    // otherwise a unit that has nothing to spend would match its own starting figure.
    const int points = unit.GetActionPoints();
    if (points != unit.GetStartingActionPoints()) return false;
    return !(points == 0 && unit.freezeTime == 0);
}

// A null text means that the caller wants only the yes or no, so the lookup is skipped.
bool Answer(std::wstring* text, const char* key, bool allowed) {
    if (text) *text = gStringBase.LookupText(key);
    return allowed;
}

// Both orders take all action points, so the hexes worked out for the unit before, and their
// highlights, no longer hold.
void ClearRange(cJednostkaLadowa& unit) {
    unit.reachableHexes.clear();
    if (cUnitWorld* world = UnitWorld()) world->Map().ClearHighlights(-2, false);
}

}  // namespace

bool cJednostkaLadowa::UpgradeHint(std::wstring* text) {
    // The type checks come before the cost because CorpsUpgradeCost ends the program for a type
    // other than infantry, mechanized or armoured.
    const int type = GetType();
    if (IsCorpsType(type)) return Answer(text, "unitpanel_upgrade_hint_already_corp", false);
    if (type == kAirborne) return Answer(text, "unitpanel_upgrade_hint_airborne_division", false);
    if (type == kArtificialHarbour) return Answer(text, "unitpanel_upgrade_hint_mulberry", false);
    cUnitWorld* world = UnitWorld();
    const bool ownHex = world && world->Map().IsInside(column, row) && world->Map().GetHex(column, row).owner == owner;
    if (!ownHex) return Answer(text, "unitpanel_upgrade_hint_not_in_owned_hex", false);
    if (!HasFullActionPoints(*this)) return Answer(text, "unitpanel_upgrade_hint_not_full_ap_or_frozen", false);
    const cCountry* country = GetOwnerCountry();
    // Without an owner country the points count as 0, so a cost above 0 is refused. A cost equal
    // to the points is allowed and leaves 0.
    const double points = country ? country->productionPoints : 0.0;
    const double cost = CorpsUpgradeCost();
    if (cost > points) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_upgrade_hint_not_enough_pp"), ShownPoints(cost),
                           ShownPoints(cost - points));
        return false;
    }
    if (text)
        *text = Format(gStringBase.LookupText("unitpanel_upgrade_hint"), GetUnitSubtypeNameKey(type),
                       GetUnitSubtypeNameKey(type + 1), ShownPoints(cost), ShownPoints(points - cost));
    return true;
}

float cJednostkaLadowa::CorpsUpgradeCost() {
    const int type = GetType();
    if (type != kInfantry && type != kMechanized && type != kArmoured) {
        const std::wstring line =
            Format(gStringBase.LookupText("error:_wrong_land_unit_type_(%i)_while_calculating_upgrade_to_corps_cost"), type);
        // A failure never reports success: code 1 where the old rule ended with 0.
        FatalExit(line, 1);
    }
    const cScenarioConstants& constants = OwnerConstants();
    // The strength the unit has pays the price difference between the two types, and the growth in
    // full strength pays the corps price. Strength 2, prices 10 and 15 and factors 2 and 3 give 10
    // + 15 = 25; at level 3 with an increase of 20 the result is 25 + 20 x 25 x 2 / 100 = 35.
    const float priceNow = Price(constants, type), priceNext = Price(constants, type + 1);
    const float strengthPart = static_cast<float>(CurrentStrength() * (priceNext - priceNow));
    const float sizePart = static_cast<float>(priceNext * (Factor(constants, level, type + 1) - Factor(constants, level, type)));
    const float s = strengthPart + sizePart;
    const float increase = static_cast<float>(constants.Number(kSlotPriceIncrease));
    return s + increase * s * static_cast<float>(level - 1) / 100.0f;
}

void cJednostkaLadowa::UpgradeToCorps() {
    const int oldType = GetType();
    // Taken before SetType, since the cost is worked out from the present type and a corps would
    // end the program.
    const float cost = CorpsUpgradeCost();
    if (cCountry* country = GetOwnerCountry()) country->ChangeProductionPoints(-static_cast<double>(cost));
    const cScenarioConstants& constants = OwnerConstants();
    const float a = Factor(constants, level, oldType + 1), b = Factor(constants, level, oldType);
    // Relies on each corps type having the number right after its division's, as the hint and the
    // cost do.
    SetType(oldType + 1);
    if (a > 0.0f) {
        // The per cent is restated against the corps' full strength, with the added size counted
        // as full. Full strengths of 2 and 4 at 60 per cent give 50 + 30 = 80; a fraction is
        // dropped.
        const float added = static_cast<float>((a - b) * 100.0f / a);
        const float kept = static_cast<float>(b * static_cast<float>(strength_) / a);
        strength_ = static_cast<int>(added + kept);
    }
    actionPoints_ = 0;
    ClearRange(*this);
}

bool cJednostkaLadowa::LevelUpHint(std::wstring* text) {
    const int type = GetType();
    if (type == kArtificialHarbour) return Answer(text, "unitpanel_levelup_hint_mulberry", false);
    if (level >= 5) return Answer(text, "unitpanel_levelup_hint_max_level", false);
    const cCountry* country = GetOwnerCountry();
    const bool armour = type == kArmoured || type == kArmouredCorps;
    // Without an owner country the technology is 0 and the next check refuses. Every type but the
    // two armoured ones follows the artillery technology.
    const int technology = country ? country->techLevel[armour ? kTechTanks : kTechArtillery] : 0;
    if (level >= technology) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_levelup_hint_no_technology"), level + 1,
                           gStringBase.LookupText(armour ? "research_tanks" : "research_artillery"));
        return false;
    }
    if (!HasFullActionPoints(*this)) return Answer(text, "unitpanel_levelup_hint_not_full_ap_or_frozen", false);
    return LevelUpPriceHint(text);
}

float cJednostkaLadowa::LevelUpCost() {
    const cScenarioConstants& constants = OwnerConstants();
    const int type = GetType();
    const float price = Price(constants, type);
    const float increase = static_cast<float>(constants.Number(kSlotPriceIncrease));
    // The whole unit's price at the next level, less its price at this one. From level 1 with
    // price 10, increase 20 and factors 2 and 3: 3 x 10 x 1.2 = 36 less 2 x 10 x 1.0 = 20, so 16.
    const float upper = static_cast<float>(Factor(constants, level + 1, type) * price) *
                        static_cast<float>(1.0f + increase * static_cast<float>(level) / 100.0f);
    const float lower = static_cast<float>(Factor(constants, level, type) * price) *
                        static_cast<float>(1.0f + increase * static_cast<float>(level - 1) / 100.0f);
    return upper - lower;
}

void cJednostkaLadowa::LevelUp() {
    // The per cent and the cost both look one level ahead, so they are taken before the level
    // rises. Nothing is checked here: LevelUpHint has to be asked first, above all for the limit
    // of 5.
    const int percent = LevelUpStrengthPercent(*this);
    if (cCountry* country = GetOwnerCountry()) country->ChangeProductionPoints(-static_cast<double>(LevelUpCost()));
    ++level;
    strength_ = percent;
    actionPoints_ = 0;
    ClearRange(*this);
}

int LevelUpStrengthPercent(const cJednostkaLadowa& unit) {
    const cScenarioConstants& constants = unit.OwnerConstants();
    const float a = Factor(constants, unit.level + 1, unit.GetType()), b = Factor(constants, unit.level, unit.GetType());
    // Without a full strength for the next level there is nothing to divide by, so the unit keeps
    // its per cent.
    if (a <= 0.0f) return unit.GetStrengthPercent();
    const float added = static_cast<float>((a - b) * 100.0f / a);
    const float kept = static_cast<float>(b * static_cast<float>(unit.GetStrengthPercent()) / a);
    // Rounding the float sum up must not lift a full unit above full strength.
    return std::min(100, static_cast<int>(std::ceil(added + kept)));
}

std::wstring UpgradeRefusal(cJednostkaLadowa& unit, int countryId) {
    // The hint judges by the unit's own owner and does not know who asks, so the asking country is
    // compared first.
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    std::wstring hint;
    return unit.UpgradeHint(&hint) ? std::wstring() : hint;
}

std::wstring LandLevelUpRefusal(cJednostkaLadowa& unit, int countryId) {
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    std::wstring hint;
    return unit.LevelUpHint(&hint) ? std::wstring() : hint;
}
