// Buying with production points: new units into the reserve pools, movement and transport points, research
// investments. The player's dialogs and the computer both price and buy through these functions.
#pragma once

class cCountry;
class cGame;
class cUnit;

// What may be bought, in the purchases list's order: land types 0-6, air types 20-22, naval types 40-43,
// then the three kinds of points.
enum ePurchaseItem : int {
    kItemFirstLand = 0,
    kItemLastLand = 6,
    kItemFirstAir = 7,
    kItemLastAir = 9,
    kItemFirstNaval = 10,
    kItemLastNaval = 13,
    kItemStrategicMovement = 14,  // one strategic movement point
    kItemSeaTransport = 15,       // ten sea transport points
    kItemAmphibious = 16,         // one amphibious invasion point
    kPurchaseItemCount = 17,
};

// The unit type an item buys; -1 for the points and any other item.
int PurchaseItemUnitType(int item);
// The technology whose level bounds the item's level (tanks for armour, artillery for the other land
// types, aircraft for air); -1 when the item has no levels.
int PurchaseItemTechnology(int item);
// The country's level of that technology; -1 when the item has no levels.
int PurchaseItemTechLevel(const cCountry& country, int item);
// The price of the item at the level (1-5; ignored for items without levels) for the country now. The
// points' prices rise with what the country already has. 0 for an unknown item or level.
double PurchasePrice(const cCountry& country, cGame& game, int item, int level);
// Impulses until a bought unit of the item may be deployed; 0 for the points.
int PurchaseDelivery(const cCountry& country, int item);

// Why the country may not buy the item at the level now, or kNone.
enum class ePurchaseRefusal {
    kNone,
    kUnknownItem,    // no such item
    kBadLevel,       // a level outside 1-5 for a unit with levels
    kAboveTechLevel, // the level is above the country's technology
    kNoPrice,        // the data give no usable price (negative, not a number)
    kNotEnoughPP,    // the price is above the production points
};
ePurchaseRefusal CheckPurchase(const cCountry& country, cGame& game, int item, int level);
const char* PurchaseRefusalText(ePurchaseRefusal refusal);

struct sPurchaseResult {
    ePurchaseRefusal refusal = ePurchaseRefusal::kNone;
    double price = 0.0;
    cUnit* unit = nullptr;  // the new unit in its pool; null for the points and a refusal
};
// Buys the item after CheckPurchase: a new unit (a fresh ID, the country's name of its type with a number,
// in reserve) goes to its pool, available in the delivery impulses when `delivered` is false (the player's
// purchases) and at once otherwise; points raise the country's values. The country pays the price.
// A new unit of a unit item as a purchase makes it (in reserve, available in `availableIn`, its supply and
// strength full), not in any pool; it takes the next ID of its kind. `numbered` names it "<10-99> <type>"
// (a random draw), else by the type alone. Null for the points and any other item. The caller owns it.
cUnit* MakePurchasedUnit(const cCountry& country, cGame& game, int item, int level, int availableIn, bool numbered);
sPurchaseResult BuyPurchase(cCountry& country, cGame& game, int item, int level, bool delivered);

// --- Research investments ---
// The research points a level of the technology needs, its highest level, and the base price of one
// investment (the computer pays it whole).
int ResearchPointsNeeded(const cCountry& country, int technology);
int ResearchHighestLevel(const cCountry& country, int technology);
double ResearchBasePrice(const cCountry& country, int technology);
// The price of one investment as progress discounts it: (needed - progress) x base / needed, never below 0.
// 0 for a technology that needs no points (it cannot be researched: CheckResearch says so).
double ResearchPrice(const cCountry& country, int technology);

enum class eResearchRefusal {
    kNone,
    kNotResearchable,  // the land doctrine, an unknown technology, or one that needs no points
    kMaxLevel,         // at its highest level
    kMaxInvestment,    // three investments under way
    kNoPrice,          // a negative or unusable price
    kNotEnoughPP,
};
// Why the country may not invest in the technology at the price, or kNone.
eResearchRefusal CheckResearch(const cCountry& country, int technology, double price);
const char* ResearchRefusalText(eResearchRefusal refusal);
// Invests after the check: one investment more, the price paid. Returns the check's answer.
eResearchRefusal InvestInResearch(cCountry& country, int technology, double price);
// The most investments under way in one technology.
inline constexpr int kMaxResearchInvestments = 3;
