// The convoy table's orders from events: adding between two cities and removing every match.
#include <gtest/gtest.h>

#include "map/cities.h"
#include "units/convoy.h"
#include "units/unit_world.h"

namespace {

struct sConvoyTableFixture : ::testing::Test {
    sConvoyTableFixture() {
        table.Resize(2);
        for (cCity* city : {&a, &b, &c}) city->type = CITY_PORT;
        inland.type = CITY_REGULAR_SUPPLY;
    }
    cConvoyTable table;
    sNextIds ids;
    cCity a, b, c, inland;
};

TEST_F(sConvoyTableFixture, AddTakesTheCounterAndRefusesMissingCitiesNonPortsOrCountries) {
    ids.convoy = 7;
    EXPECT_EQ(table.AddConvoyBetween(1, kConvoyProduction, 12, &a, &b, ids), 8);
    EXPECT_EQ(table.AddConvoyBetween(1, kConvoySupplies, 3, nullptr, &b, ids), -1);
    EXPECT_EQ(table.AddConvoyBetween(1, kConvoySupplies, 3, &a, nullptr, ids), -1);
    EXPECT_EQ(table.AddConvoyBetween(0, kConvoySupplies, 3, &a, &b, ids), -1);
    EXPECT_EQ(table.AddConvoyBetween(3, kConvoySupplies, 3, &a, &b, ids), -1);
    // A convoy is saved by the sea nodes of its ports: a city without one could not be read back.
    EXPECT_EQ(table.AddConvoyBetween(1, kConvoySupplies, 3, &inland, &b, ids), -1);
    EXPECT_EQ(table.AddConvoyBetween(1, kConvoySupplies, 3, &a, &inland, ids), -1);
    EXPECT_EQ(ids.convoy, 8);
    EXPECT_EQ(table.ConvoysOf(1)->size(), 1u);
    const auto& added = table.ConvoysOf(1)->front();
    EXPECT_EQ(added.owner, 1);
    EXPECT_EQ(added.type, kConvoyProduction);
    EXPECT_EQ(added.value, 12);
    EXPECT_EQ(added.departure, &a);
    EXPECT_EQ(added.destination, &b);
}

TEST_F(sConvoyTableFixture, RemoveTakesEveryMatchAndKeepsTheOrderOfTheRest) {
    table.AddConvoyBetween(1, kConvoySupplies, 1, &a, &b, ids);   // 1: removed
    table.AddConvoyBetween(1, kConvoySupplies, 2, &a, &b, ids);   // 2: removed (in a row)
    table.AddConvoyBetween(1, kConvoyProduction, 3, &a, &b, ids); // 3: other type
    table.AddConvoyBetween(1, kConvoySupplies, 4, &b, &a, ids);   // 4: other direction
    table.AddConvoyBetween(1, kConvoySupplies, 5, &a, &b, ids);   // 5: removed
    table.AddConvoyBetween(1, kConvoySupplies, 6, &a, &c, ids);   // 6: other destination
    table.AddConvoyBetween(2, kConvoySupplies, 7, &a, &b, ids);   // 7: other country
    table.RemoveConvoyBetween(1, kConvoySupplies, &a, nullptr);
    EXPECT_EQ(table.ConvoysOf(1)->size(), 6u);
    table.RemoveConvoyBetween(1, kConvoySupplies, &a, &b);
    std::vector<int> left;
    for (const sConvoy& convoy : *table.ConvoysOf(1)) left.push_back(convoy.id);
    EXPECT_EQ(left, (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(table.ConvoysOf(2)->size(), 1u);
}

}  // namespace
