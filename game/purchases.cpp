// Buying with production points: prices, new units into the reserve pools, points, research investments.
#include "game/purchases.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/country_units.h"
#include "game/game.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "units/object_ids.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Prices and carries out what a country buys with production points, and the research investments
// it pays for. Prices, strengths and delivery times come from numbered slots in the country's
// constants, reached by adding a type, item, level or technology to a base slot. A purchase is
// checked first, then priced, then turned into a unit in a reserve pool or into raised point
// values, and paid for last. Research follows the same check-then-pay order, but the caller
// supplies the price. A refusal leaves both country and game unchanged.
constexpr int kSlotLandStrength = 57;      // + 7 x (level - 1) + land type: strength factor (real)
constexpr int kSlotAirMaxStrength = 72;    // + air type: the type's maximum strength
constexpr int kSlotNewUnitSupply = 381;       // the supply of a new unit
constexpr int kSlotNavalHitPoints = 732;   // + naval type
constexpr int kSlotLandPriceFactor = 822;  // + land type (real)
constexpr int kSlotAirPriceFactor = 812;   // + air type (real)
constexpr int kSlotLandLevelRise = 835;    // per cent per level above 1
constexpr int kSlotAirLevelRise = 836;
constexpr int kSlotNavalPrice = 798;       // + naval type 40-43 (real)
constexpr int kSlotPointBase = 842;        // movement, transport, invasion points (real)
constexpr int kSlotPointStep = 845;        // the same, per unit already held (real)
constexpr int kSlotResearchNeeded = 848;   // + technology
constexpr int kSlotResearchPrice = 862;    // + technology (real)
constexpr int kSlotDeliveryLandAir = 1162; // + item 0-9
constexpr int kSlotDeliveryNaval = 1158;   // + naval item 0-3

bool IsLandItem(int item) { return item >= kItemFirstLand && item <= kItemLastLand; }
bool IsAirItem(int item) { return item >= kItemFirstAir && item <= kItemLastAir; }
bool IsNavalItem(int item) { return item >= kItemFirstNaval && item <= kItemLastNaval; }
// Land and air items together are 0 to 9 without a gap, which lets PurchaseDelivery index one slot
// table by the bare item number. Ships and points ignore the level.
bool HasLevels(int item) { return IsLandItem(item) || IsAirItem(item); }

// Guards the slot lookups and the per-technology arrays of the country, so it has to pass before a
// technology is used as an index.
bool ValidTechnology(int technology) {
    return technology >= 0 && technology < kTechnologyCount && technology != kTechLandDoctrine;
}

// "%d %s": a number from 10 to 99 and the country's name of the type.
std::wstring NewUnitName(const cCountry& country, int type) {
    // The type name may be null, hence the fallback. The number is drawn afresh on each call and
    // not compared with existing names, so two units can share a name.
    const std::wstring* typeName = country.GetUnitTypeName(type);
    return Format(L"%d %s", RandomRange(10, 99), typeName ? *typeName : std::wstring(L"Unit"));
}

}  // namespace

int PurchaseItemUnitType(int item) {
    if (IsLandItem(item)) return item;
    // Air and naval items are offsets from the first type of their kind: item 8 is kFighter + 1,
    // item 12 is kAircraftCarrier + 2. Land items are their own type numbers.
    if (IsAirItem(item)) return kFighter + (item - kItemFirstAir);
    if (IsNavalItem(item)) return kAircraftCarrier + (item - kItemFirstNaval);
    return -1;
}

int PurchaseItemTechnology(int item) {
    if (IsLandItem(item)) return (item == kArmoured || item == kArmouredCorps) ? kTechTanks : kTechArtillery;
    if (IsAirItem(item)) return kTechAircraft;
    return -1;
}

int PurchaseItemTechLevel(const cCountry& country, int item) {
    const int technology = PurchaseItemTechnology(item);
    return technology < 0 ? -1 : country.techLevel[static_cast<size_t>(technology)];
}

double PurchasePrice(const cCountry& country, cGame& game, int item, int level) {
    const cScenarioConstants& c = country.constants;
    // The level is checked before it reaches the slot arithmetic: level 6 would give 57 + 35 = 92,
    // already past the land strengths. The 0 returned here is not a refusal, so CheckPurchase
    // tests the level itself.
    if (HasLevels(item) && (level < 1 || level > 5)) return 0.0;
    if (IsLandItem(item)) {
        // Strengths lie in rows of seven land types per level: type 2 at level 3 reads slot 57 +
        // 14 + 2 = 73.
        const double base = static_cast<double>(c.Float(kSlotLandStrength + 7 * (level - 1) + item)) *
                            c.Float(kSlotLandPriceFactor + item);
        // The rise is linear, not compounded: at 10 per cent, level 3 costs 1 + 2 x 10 / 100 = 1.2
        // times the base.
        return base * (1.0 + (level - 1) * c.Int(kSlotLandLevelRise) / 100.0);
    }
    if (IsAirItem(item)) {
        const int type = PurchaseItemUnitType(item);
        // Maximum strength has one slot per air type whatever the level, so only the rise below
        // makes a higher level dearer.
        const double base = static_cast<double>(c.Int(kSlotAirMaxStrength + type)) * c.Float(kSlotAirPriceFactor + type);
        return base * (1.0 + (level - 1) * c.Int(kSlotAirLevelRise) / 100.0);
    }
    if (IsNavalItem(item)) return c.Float(kSlotNavalPrice + PurchaseItemUnitType(item));
    switch (item) {
    case kItemStrategicMovement:
        // With a base of 20 and a step of 2, a country whose maximum is 5 pays 5 x 2 + 20 = 30 for
        // the next point.
        return static_cast<double>(country.strategicMovementMax) * c.Float(kSlotPointStep) + c.Float(kSlotPointBase);
    case kItemSeaTransport:
        // The step is charged per ten points of capacity because one purchase adds ten.
        return static_cast<double>(TotalSeaTransportCapacity(country, game) / 10) * c.Float(kSlotPointStep + 1) +
               c.Float(kSlotPointBase + 1);
    case kItemAmphibious:
        return static_cast<double>(country.amphibiousInvasionMax) * c.Float(kSlotPointStep + 2) +
               c.Float(kSlotPointBase + 2);
    default:
        return 0.0;
    }
}

int PurchaseDelivery(const cCountry& country, int item) {
    if (HasLevels(item)) return std::max(0, country.constants.Int(kSlotDeliveryLandAir + item));
    // The naval table starts at its own first ship, so the item is rebased: item 12 reads slot
    // 1158 + 12 - 10 = 1160. A negative slot value counts as no delay.
    if (IsNavalItem(item)) return std::max(0, country.constants.Int(kSlotDeliveryNaval + item - kItemFirstNaval));
    return 0;
}

// The order matters: PurchasePrice answers 0 for an unknown item or a bad level, and a price of 0
// passes as affordable, so both are refused before the price is asked for.
ePurchaseRefusal CheckPurchase(const cCountry& country, cGame& game, int item, int level) {
    if (item < 0 || item >= kPurchaseItemCount) return ePurchaseRefusal::kUnknownItem;
    if (HasLevels(item)) {
        if (level < 1 || level > 5) return ePurchaseRefusal::kBadLevel;
        if (level > PurchaseItemTechLevel(country, item)) return ePurchaseRefusal::kAboveTechLevel;
    }
    const double price = PurchasePrice(country, game, item, level);
    // A NaN compares false with everything and would slip through the affordability test below.
    if (!std::isfinite(price) || price < 0.0) return ePurchaseRefusal::kNoPrice;
    if (price > country.productionPoints) return ePurchaseRefusal::kNotEnoughPP;
    return ePurchaseRefusal::kNone;
}

const char* PurchaseRefusalText(ePurchaseRefusal refusal) {
    switch (refusal) {
    case ePurchaseRefusal::kNone: return "none";
    case ePurchaseRefusal::kUnknownItem: return "no such item";
    case ePurchaseRefusal::kBadLevel: return "the level must be 1 to 5";
    case ePurchaseRefusal::kAboveTechLevel: return "the level is above the country's technology";
    case ePurchaseRefusal::kNoPrice: return "the item has no valid price";
    case ePurchaseRefusal::kNotEnoughPP: return "not enough production points";
    }
    return "unknown";
}

// Neither checks the level or the country's points nor charges anything; BuyPurchase does that
// around it. The name is made before the kind of item is looked at, so a numbered call draws a
// random number even when it ends in null.
cUnit* MakePurchasedUnit(const cCountry& country, cGame& game, int item, int level, int availableIn, bool numbered) {
    const cScenarioConstants& c = country.constants;
    const int type = PurchaseItemUnitType(item);
    std::wstring name;
    if (numbered) {
        name = NewUnitName(country, type);
    } else {
        const std::wstring* typeName = country.GetUnitTypeName(type);
        name = typeName ? *typeName : std::wstring(L"Unit");
    }
    if (IsLandItem(item)) {
        auto* unit = new cJednostkaLadowa;  // takes the next land ID
        unit->SetType(type);
        unit->owner = country.id;
        unit->SetName(name);
        unit->level = level;
        unit->SetStrengthPercent(100);
        unit->SetActionPoints(0);
        unit->SetStartingActionPoints(0);
        unit->inReserve = true;
        unit->spottedLevel = 6;
        unit->moved = true;
        unit->turnsWithoutSupply = 0;
        unit->availableIn = availableIn;
        unit->SetSupply(c.Int(kSlotNewUnitSupply));
        // Comes after level, strength and supply have been set, as for aircraft below.
        unit->RecomputeEffectiveness();
        return unit;
    }
    if (IsAirItem(item)) {
        auto* unit = new cJednostkaLotnicza;  // takes the next air ID
        unit->SetType(type);
        unit->owner = country.id;
        unit->SetName(name);
        unit->level = level;
        // Air strength is set as an absolute value from the slot that also enters the price,
        // whereas land units are set to 100 per cent.
        unit->SetStrength(c.Int(kSlotAirMaxStrength + type));
        unit->SetActionPoints(0);
        unit->SetStartingActionPoints(0);
        unit->inReserve = true;
        unit->spottedLevel = 6;
        unit->availableIn = availableIn;
        unit->SetSupply(c.Int(kSlotNewUnitSupply));
        unit->RecomputeEffectiveness();
        return unit;
    }
    if (IsNavalItem(item)) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(type);
        // A ship is given its ID explicitly from the game's unit lists, unlike the land and air
        // units above.
        ship->id = TakeNavalId(game.units);
        ship->owner = country.id;
        ship->SetName(name);
        // One slot fills both values, so a new ship starts undamaged.
        ship->hitPoints = ship->maxHitPoints = c.Int(kSlotNavalHitPoints + type);
        ship->inReserve = true;
        ship->canBeRepaired = true;
        ship->availableIn = availableIn;
        return ship;
    }
    return nullptr;
}

sPurchaseResult BuyPurchase(cCountry& country, cGame& game, int item, int level, bool delivered) {
    sPurchaseResult result;
    result.refusal = CheckPurchase(country, game, item, level);
    if (result.refusal != ePurchaseRefusal::kNone) return result;
    // Taken before anything is raised: the point counts feed their own price, so pricing after the
    // purchase would charge one step too much.
    result.price = PurchasePrice(country, game, item, level);
    const int availableIn = delivered ? 0 : PurchaseDelivery(country, item);
    sUnitLists& units = game.units;
    // A non-null unit means a unit item, and the item's range tells which class was made, which is
    // what makes the casts below valid. The result's pointer refers to the same object as the
    // pool's.
    if (cUnit* unit = MakePurchasedUnit(country, game, item, level, availableIn, true)) {
        if (IsNavalItem(item)) units.navalPool.push_back(static_cast<cJednostkaMorska*>(unit));
        else units.landAirPool.push_back(static_cast<cJednostka*>(unit));
        result.unit = unit;
    } else if (item == kItemStrategicMovement) {
        // PurchasePrice reads this maximum, so the next point costs one step more.
        ++country.strategicMovementMax;
        country.ChangeSMP(1);
    } else if (item == kItemSeaTransport) {
        country.ChangeSTP(10);
    } else if (item == kItemAmphibious) {
        ++country.amphibiousInvasionMax;
        country.ChangeAIP(1);
    }
    country.ChangeProductionPoints(-result.price);
    return result;
}

// --- Research investments ---

int ResearchPointsNeeded(const cCountry& country, int technology) {
    return ValidTechnology(technology) ? country.constants.Int(kSlotResearchNeeded + technology) : 0;
}

int ResearchHighestLevel(const cCountry& country, int technology) {
    return country.HighestTechLevel(technology);
}

double ResearchBasePrice(const cCountry& country, int technology) {
    return ValidTechnology(technology) ? country.constants.Float(kSlotResearchPrice + technology) : 0.0;
}

double ResearchPrice(const cCountry& country, int technology) {
    const int needed = ResearchPointsNeeded(country, technology);
    // Also catches an invalid technology, for which the need is 0, before it indexes the progress
    // array or divides.
    if (needed <= 0) return 0.0;
    const int progress = country.researchProgress[static_cast<size_t>(technology)];
    // Progress past the need (an event, a saved game) makes the investment free, never a gain.
    const double left = std::max(0, needed - progress);
    // With 100 points needed, 25 reached and a base price of 40, the investment costs 75 x 40 /
    // 100 = 30.
    return left * ResearchBasePrice(country, technology) / needed;
}

// The price is a parameter because callers may pay either the discounted or the whole base price.
// Validity is tested first since the later tests index arrays by technology.
eResearchRefusal CheckResearch(const cCountry& country, int technology, double price) {
    if (!ValidTechnology(technology) || ResearchPointsNeeded(country, technology) <= 0)
        return eResearchRefusal::kNotResearchable;
    const size_t t = static_cast<size_t>(technology);
    if (country.techLevel[t] >= ResearchHighestLevel(country, technology)) return eResearchRefusal::kMaxLevel;
    // The limit is inclusive: a third investment is accepted while two are under way, a fourth is
    // refused.
    if (country.researchInvestment[t] >= kMaxResearchInvestments) return eResearchRefusal::kMaxInvestment;
    if (!std::isfinite(price) || price < 0.0) return eResearchRefusal::kNoPrice;
    if (country.productionPoints < price) return eResearchRefusal::kNotEnoughPP;
    return eResearchRefusal::kNone;
}

const char* ResearchRefusalText(eResearchRefusal refusal) {
    switch (refusal) {
    case eResearchRefusal::kNone: return "none";
    case eResearchRefusal::kNotResearchable: return "the technology cannot be researched";
    case eResearchRefusal::kMaxLevel: return "the highest level is reached";
    case eResearchRefusal::kMaxInvestment: return "three investments are under way";
    case eResearchRefusal::kNoPrice: return "the investment has no valid price";
    case eResearchRefusal::kNotEnoughPP: return "not enough production points";
    }
    return "unknown";
}

// The price checked is the price paid. Only the investment count goes up here; the research
// progress, and with it the discount, stays as it was.
eResearchRefusal InvestInResearch(cCountry& country, int technology, double price) {
    const eResearchRefusal refusal = CheckResearch(country, technology, price);
    if (refusal != eResearchRefusal::kNone) return refusal;
    ++country.researchInvestment[static_cast<size_t>(technology)];
    country.ChangeProductionPoints(-price);
    return refusal;
}
