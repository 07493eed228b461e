// Purchases in a saved game: the units bought into the pools, the computer's purchase queue and its new-unit
// entries, and what was paid, come back together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "countries/country.h"
#include "files/game_folders.h"
#include "game/purchases.h"
#include "scenario_fixture.h"
#include "units/unit.h"

namespace {

struct sPoolLine {
    int type, id, owner, availableIn;
    std::wstring name;
    friend bool operator==(const sPoolLine&, const sPoolLine&) = default;
};

// The pools' units by type and ID: the save writes land, air and naval units apart, so the order is its own.
std::vector<sPoolLine> PoolLines(cGame& game) {
    std::vector<sPoolLine> lines;
    for (const cJednostka* unit : game.units.landAirPool)
        lines.push_back({unit->GetType(), unit->id, unit->owner, unit->availableIn, unit->GetName()});
    for (const cJednostkaMorska* ship : game.units.navalPool)
        lines.push_back({ship->GetType(), ship->id, ship->owner, ship->availableIn, ship->GetName()});
    std::sort(lines.begin(), lines.end(), [](const sPoolLine& a, const sPoolLine& b) {
        return std::tie(a.type, a.id) < std::tie(b.type, b.id);
    });
    return lines;
}

TEST(PurchasesSave, PoolsQueueAndPurchaseDataComeBackTogether) {
    FixtureFolder fixture;
    std::vector<sPoolLine> before;
    sCountryAiData aiBefore;
    double ppBefore = 0.0;
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        cCountry& c = *game->CountryById(1);
        c.productionPoints = 500.0;
        // Hand-set prices and deliveries: an infantry corps 20, a tactical bomber 16, a battleship 80.
        cScenarioConstants& k = c.constants;
        k.SetFloat(57 + 1, 20.0f);
        k.SetFloat(822 + 1, 1.0f);
        k.SetInt(1162 + 1, 3);
        k.SetInt(92 + 1, 8);
        k.SetFloat(832 + 1, 2.0f);
        k.SetFloat(798 + 41, 80.0f);
        k.SetInt(732 + 41, 5);
        k.SetInt(1158 + 1, 6);
        c.techLevel[kTechArtillery] = 1;
        c.techLevel[kTechAircraft] = 1;
        const size_t poolsBefore = game->units.landAirPool.size() + game->units.navalPool.size();
        // A corps on its way, one delivered at once (the computer's), a bomber and a battleship.
        for (const auto& [item, delivered] : std::vector<std::pair<int, bool>>{{1, false}, {1, true}, {8, false}, {11, false}}) {
            ASSERT_EQ(CheckPurchase(c, *game, item, 1), ePurchaseRefusal::kNone) << "item " << item;
            const sPurchaseResult result = BuyPurchase(c, *game, item, 1, delivered);
            ASSERT_EQ(result.refusal, ePurchaseRefusal::kNone) << "item " << item;
            ASSERT_NE(result.unit, nullptr) << "item " << item;
        }
        ASSERT_EQ(game->units.landAirPool.size() + game->units.navalPool.size(), poolsBefore + 4);
        EXPECT_NEAR(c.productionPoints, 500.0 - 20.0 - 20.0 - 16.0 - 80.0, 1e-6);
        // The computer's queue mid-decision: a land unit waiting for its price, movement points after it.
        c.aiData.purchaseQueue = {5, 10, 1};
        c.aiData.newUnitPurchaseData = {{{1, 20.0f}, {21, 20.0f}, {43, 15.0f}}};
        before = PoolLines(*game);
        aiBefore = c.aiData;
        ppBefore = c.productionPoints;
        ASSERT_TRUE(game.Save(L"data/save/Purchases"));
    }
    cLoadedGame loaded;
    loaded.Load(MakeFolderPattern(eGameFolder::kSaves, L"Purchases"), true);
    const cCountry& c = *loaded->CountryById(1);
    EXPECT_EQ(PoolLines(*loaded), before);
    EXPECT_EQ(c.aiData.purchaseQueue, aiBefore.purchaseQueue);
    EXPECT_EQ(c.aiData.newUnitPurchaseData, aiBefore.newUnitPurchaseData);
    EXPECT_NEAR(c.productionPoints, ppBefore, 0.01);
}

}  // namespace
