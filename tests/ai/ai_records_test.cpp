// The computer opponent's per-country record as the rest of the game sees it.
#include <gtest/gtest.h>

#include <limits>

#include "ai/country_ai.h"

TEST(CountryAI, AnEmptyRecordFindsNoEnemy) {
    cCountryAI ai;
    EXPECT_EQ(ai.NearestOwnUnitDistance(3, 4), std::numeric_limits<int>::max());
    EXPECT_EQ(ai.CountOwnUnitsNear(3, 4, 10), 0);
    ai.Clear();
}
