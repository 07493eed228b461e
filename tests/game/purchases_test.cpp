// Buying with production points: the price of every kind of item, the checks, new units in their pools,
// points, and research investments.
#include <gtest/gtest.h>

#include "countries/country.h"
#include "game/purchases.h"
#include "game_fixture.h"
#include "units/unit.h"

namespace {

// Hand-set constants of country 1: infantry and armour by level, the tactical bomber, the battleship, the
// three kinds of points, deliveries and research.
cCountry& PricedCountry(sCodeGame& game) {
    cCountry& c = *game->CountryById(1);
    cScenarioConstants& k = c.constants;
    // The levels lie seven floats apart, so level 3 infantry sits at 57 + 14 and gets 12.
    for (int level = 1; level <= 5; ++level) {
        k.SetFloat(57 + 7 * (level - 1) + 0, 9.0f + level);   // infantry 10, 11, 12, 13, 14
        k.SetFloat(57 + 7 * (level - 1) + 4, 19.0f + level);  // armour 20 .. 24
    }
    // These multiply the level prices above: infantry at level 1 costs 10 x 1.5 = 15.
    k.SetFloat(822 + 0, 1.5f);
    k.SetFloat(822 + 4, 2.0f);
    // The rise counts from level 1, so level 3 pays 1 + 2 x 0.2 = 1.4 times.
    k.SetInt(835, 20);  // land: +20 % a level
    k.SetInt(92 + 1, 8);  // tactical bomber strength
    k.SetFloat(832 + 1, 2.0f);
    k.SetInt(836, 10);  // air: +10 % a level
    k.SetFloat(798 + 41, 80.0f);
    // 842 to 844 are the base prices of strategic movement, sea transport and amphibious points;
    // 845 to 847, in the same order, are what each point already held adds.
    k.SetFloat(842, 2.0f);
    k.SetFloat(843, 6.0f);
    k.SetFloat(844, 3.0f);
    k.SetFloat(845, 1.0f);
    k.SetFloat(846, 1.0f);
    k.SetFloat(847, 0.5f);
    k.SetInt(1162 + 1, 3);  // infantry corps: 3 impulses
    k.SetInt(1158 + 1, 6);  // battleship
    k.SetInt(381, 30);
    k.SetInt(732 + 41, 5);
    c.strategicMovementMax = 3;
    c.amphibiousInvasionMax = 2;
    // Three different levels let the checks show which technology limits which item.
    c.techLevel[kTechArtillery] = 3;
    c.techLevel[kTechTanks] = 1;
    c.techLevel[kTechAircraft] = 2;
    c.SetUnitTypeName(1, L"Infantry Corps");
    return c;
}

TEST(Purchases, PricesByItemAndLevel) {
    sCodeGame game;
    cCountry& c = PricedCountry(game);
    const struct {
        int item, level;
        double price;
    } cases[] = {
        {0, 1, 15.0},                     // 10 x 1.5
        {0, 3, 12.0 * 1.5 * 1.4},         // level 3: two rises of 20 %
        {4, 5, 24.0 * 2.0 * 1.8},         // armour at level 5
        {8, 1, 16.0},                     // 8 x 2
        {8, 2, 16.0 * 1.1},
        {11, 4, 80.0},                    // ships have no levels
        {kItemStrategicMovement, 0, 5.0}, // 3 held x 1 + 2
        {kItemSeaTransport, 0, 6.0},      // no transport capacity yet
        {kItemAmphibious, 0, 4.0},        // 2 held x 0.5 + 3
        {0, 6, 0.0},                      // no such level
        {17, 1, 0.0},                     // no such item
    };
    // An unknown item or level costs 0, which is no offer: CheckPurchase is what refuses it.
    for (const auto& e : cases)
        EXPECT_NEAR(PurchasePrice(c, *game, e.item, e.level), e.price, 1e-4) << e.item << " level " << e.level;
}

// Except where the price itself is tested, the points are ample, so a technology refusal cannot be
// mistaken for a shortage: infantry at level 4 would cost 13 x 1.5 x 1.6 = 31.2 of the 100.
TEST(Purchases, ChecksFollowTheTechnologyAndThePoints) {
    sCodeGame game;
    cCountry& c = PricedCountry(game);
    using R = ePurchaseRefusal;
    const struct {
        int item, level;
        double pp;
        R refusal;
    } cases[] = {
        {0, 3, 100.0, R::kNone},           // artillery 3
        {0, 4, 100.0, R::kAboveTechLevel},
        {4, 1, 100.0, R::kNone},           // tanks 1
        {4, 2, 100.0, R::kAboveTechLevel},
        {9, 3, 100.0, R::kAboveTechLevel}, // aircraft 2
        {0, 1, 15.0, R::kNone},            // the price exactly
        {0, 1, 14.99, R::kNotEnoughPP},
        {11, 0, 79.0, R::kNotEnoughPP},    // a ship's level does not matter
        {11, 9, 80.0, R::kNone},
        {0, 0, 100.0, R::kBadLevel},
        {-1, 1, 100.0, R::kUnknownItem},
        {17, 1, 100.0, R::kUnknownItem},
    };
    for (const auto& e : cases) {
        c.productionPoints = e.pp;
        EXPECT_EQ(CheckPurchase(c, *game, e.item, e.level), e.refusal) << e.item << " level " << e.level;
    }
    // Technology 0: no level of the land types may be bought.
    c.productionPoints = 1000.0;
    // Level 5 infantry would cost 14 x 1.5 x 1.8 = 37.8, so with 1000 points only the technology
    // can refuse.
    c.techLevel[kTechArtillery] = 0;
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(CheckPurchase(c, *game, 0, level), R::kAboveTechLevel);
    // A negative price from the data would pay the buyer.
    c.constants.SetFloat(798 + 40, -5.0f);
    EXPECT_EQ(CheckPurchase(c, *game, 10, 1), R::kNoPrice);
}

TEST(Purchases, ABoughtUnitWaitsInItsPoolWithAFreshId) {
    sCodeGame game;
    cCountry& c = PricedCountry(game);
    c.productionPoints = 100.0;
    const int landBefore = game->units.nextIds.land;
    const sPurchaseResult corps = BuyPurchase(c, *game, 1, 1, false);
    ASSERT_EQ(corps.refusal, ePurchaseRefusal::kNone);
    auto* unit = dynamic_cast<cJednostkaLadowa*>(corps.unit);
    ASSERT_NE(unit, nullptr);
    // nextIds holds the last ID given out: a purchase raises it first and then hands out the new
    // value.
    EXPECT_EQ(unit->id, landBefore + 1);
    EXPECT_EQ(game->units.nextIds.land, landBefore + 1);
    EXPECT_EQ(unit->GetType(), 1);
    EXPECT_EQ(unit->owner, 1);
    EXPECT_TRUE(unit->inReserve);
    EXPECT_FALSE(unit->IsOnMap());
    EXPECT_EQ(unit->availableIn, 3);
    EXPECT_EQ(unit->GetSupply(), 30);
    EXPECT_EQ(unit->GetStrengthPercent(), 100);
    // Only the part after the first two characters is compared, with the type name set in
    // PricedCountry.
    EXPECT_EQ(unit->GetName().substr(2), L" Infantry Corps");
    ASSERT_EQ(game->units.landAirPool.size(), 1u);
    EXPECT_EQ(game->units.landAirPool[0], unit);
    // PricedCountry sets no level price for item 1, so the charge is checked against the price the
    // purchase reports.
    EXPECT_NEAR(c.productionPoints, 100.0 - corps.price, 1e-6);

    // The computer's own purchases need no delivery.
    const sPurchaseResult second = BuyPurchase(c, *game, 1, 1, true);
    ASSERT_NE(second.unit, nullptr);
    EXPECT_EQ(second.unit->availableIn, 0);
    EXPECT_NE(second.unit->id, unit->id);

    // Back to 100 so that the battleship at 80 leaves 20, too little for the second one tried
    // below.
    c.productionPoints = 100.0;
    const sPurchaseResult ship = BuyPurchase(c, *game, 11, 1, false);
    auto* battleship = dynamic_cast<cJednostkaMorska*>(ship.unit);
    ASSERT_NE(battleship, nullptr);
    EXPECT_EQ(battleship->id, game->units.nextIds.naval);
    EXPECT_EQ(battleship->hitPoints, 5);
    EXPECT_EQ(battleship->maxHitPoints, 5);
    EXPECT_EQ(battleship->availableIn, 6);
    ASSERT_EQ(game->units.navalPool.size(), 1u);
    EXPECT_NEAR(c.productionPoints, 20.0, 1e-6);

    // A refusal changes nothing.
    const sPurchaseResult refused = BuyPurchase(c, *game, 11, 1, false);
    EXPECT_EQ(refused.refusal, ePurchaseRefusal::kNotEnoughPP);
    EXPECT_EQ(game->units.navalPool.size(), 1u);
    EXPECT_NEAR(c.productionPoints, 20.0, 1e-6);
}

TEST(Purchases, PointsRaiseTheirMaximumsAndTheNextPrice) {
    sCodeGame game;
    cCountry& c = PricedCountry(game);
    c.productionPoints = 100.0;
    // Buying raises the points at hand along with the maximum, here 1 to 2 and 3 to 4.
    c.strategicMovementPoints = 1;
    BuyPurchase(c, *game, kItemStrategicMovement, 0, false);
    EXPECT_EQ(c.strategicMovementMax, 4);
    EXPECT_EQ(c.strategicMovementPoints, 2);
    EXPECT_NEAR(c.productionPoints, 95.0, 1e-6);
    // The purchase makes the next one dearer: 4 held x 1 + 2 = 6.
    EXPECT_NEAR(PurchasePrice(c, *game, kItemStrategicMovement, 0), 6.0, 1e-6);
    BuyPurchase(c, *game, kItemSeaTransport, 0, false);
    // A single sea transport purchase brings the points to 10, where the other two kinds gain one
    // at a time.
    EXPECT_EQ(c.seaTransportPoints, 10);
    BuyPurchase(c, *game, kItemAmphibious, 0, false);
    EXPECT_EQ(c.amphibiousInvasionMax, 3);
    EXPECT_EQ(c.amphibiousInvasionPoints, 1);
    // The 6 is the sea transport at its base price; the 4 is 2 amphibious points held x 0.5 + 3.
    EXPECT_NEAR(c.productionPoints, 95.0 - 6.0 - 4.0, 1e-6);
}

TEST(Purchases, ResearchPricesAndRefusals) {
    sCodeGame game;
    cCountry& c = *game->CountryById(1);
    // For each technology: 24 progress points needed, 5 as the highest level, and 12 as the price
    // while there is no progress.
    for (int t = 0; t < kTechnologyCount; ++t) {
        c.constants.SetInt(848 + t, 24);
        c.constants.SetInt(855 + t, 5);
        c.constants.SetFloat(862 + t, 12.0f);
    }
    c.researchProgress[kTechTanks] = 6;
    EXPECT_NEAR(ResearchPrice(c, kTechTanks), 9.0, 1e-6);  // (24 - 6) x 12 / 24
    c.researchProgress[kTechTanks] = 24;
    EXPECT_NEAR(ResearchPrice(c, kTechTanks), 0.0, 1e-6);
    // Unclamped, (24 - 30) x 12 / 24 would give -3 and pay the buyer.
    c.researchProgress[kTechTanks] = 30;  // past the need: free, not a gain
    EXPECT_NEAR(ResearchPrice(c, kTechTanks), 0.0, 1e-6);
    // The need is the divisor of the price, so a need of 0 has to be handled before dividing.
    c.constants.SetInt(848 + kTechNuclear, 0);
    EXPECT_NEAR(ResearchPrice(c, kTechNuclear), 0.0, 1e-6);

    using R = eResearchRefusal;
    // The price is an argument and not looked up, so a row can try one, such as -1, that the
    // clamped ResearchPrice would not give.
    const struct {
        int level, investments;
        double pp, price;
        R refusal;
    } cases[] = {
        {1, 0, 12.0, 12.0, R::kNone},           // the price exactly
        {1, 0, 11.9, 12.0, R::kNotEnoughPP},
        {1, 3, 100.0, 12.0, R::kMaxInvestment}, // even with the points
        {5, 3, 0.0, 12.0, R::kMaxLevel},        // the highest level wins over both
        {1, 2, 100.0, -1.0, R::kNoPrice},
    };
    for (const auto& e : cases) {
        c.techLevel[kTechArtillery] = e.level;
        c.researchInvestment[kTechArtillery] = e.investments;
        c.productionPoints = e.pp;
        EXPECT_EQ(CheckResearch(c, kTechArtillery, e.price), e.refusal) << e.level << " " << e.investments;
    }
    c.productionPoints = 100.0;
    EXPECT_EQ(CheckResearch(c, kTechLandDoctrine, 1.0), R::kNotResearchable);
    EXPECT_EQ(CheckResearch(c, kTechNuclear, 1.0), R::kNotResearchable);  // needs no points
    // 848 + 7 is already 855, the highest level of technology 0, so an index of 7 must not be used
    // to read the constants.
    EXPECT_EQ(CheckResearch(c, 7, 1.0), R::kNotResearchable);

    // The table above left level 1 with 2 investments; starting again from 0 shows the count go to
    // 1 and the points from 100 to 88.
    c.techLevel[kTechArtillery] = 1;
    c.researchInvestment[kTechArtillery] = 0;
    EXPECT_EQ(InvestInResearch(c, kTechArtillery, 12.0), R::kNone);
    EXPECT_EQ(c.researchInvestment[kTechArtillery], 1);
    EXPECT_NEAR(c.productionPoints, 88.0, 1e-6);
    c.researchInvestment[kTechArtillery] = 3;
    EXPECT_EQ(InvestInResearch(c, kTechArtillery, 12.0), R::kMaxInvestment);
    EXPECT_NEAR(c.productionPoints, 88.0, 1e-6);
}

}  // namespace
