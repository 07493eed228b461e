// The country record: construction, the copy that hands the textures over, the discovered units, the list of
// countries, colours, the bounded point changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <type_traits>

#include "countries/country.h"
#include "countries/country_list.h"
#include "kit/memory_manager.h"
#include "map/hex_map.h"
#include "test_support.h"

namespace {

// Counts the releases of each texture handle for the scope.
class TextureReleases {
public:
    TextureReleases() {
        previous_ = SetCountryTextureReleaser([this](TextureHandle handle) { ++released[handle]; });
    }
    ~TextureReleases() { SetCountryTextureReleaser(previous_); }
    std::map<TextureHandle, int> released;

private:
    CountryTextureReleaser previous_;
};

}  // namespace

TEST(Country, ConstructionSetsTheViewPositionAndTheConstantsDefaultsOnly) {
    cCountry country;
    EXPECT_EQ(country.viewPosition, (std::array<float, 3>{0.0f, 0.0f, -100.0f}));
    EXPECT_EQ(country.constants.Int(1226), 10);
    EXPECT_FLOAT_EQ(country.constants.Float(1233), 0.2f);
    EXPECT_EQ(country.constants.Int(381), 0);
    for (const auto& name : country.unitTypeNames) EXPECT_FALSE(name.has_value());
    EXPECT_FALSE(country.unitSkinTexture.IsSet());
    EXPECT_FALSE(country.flagTexture.IsSet());
    EXPECT_TRUE(country.airAttackReports.empty());
    EXPECT_TRUE(country.discoveredUnits.empty());
    EXPECT_EQ(country.id, 0);
    EXPECT_EQ(country.alliance, kAllianceNeutral);
    EXPECT_EQ(country.productionPoints, 0.0);
}

TEST(Country, CopyFromCopiesDeeplyAndHandsTheTexturesOver) {
    TextureReleases releases;
    cCountry source;
    source.id = 3;
    source.name = L"Cestria";
    source.skinName = L"Cestria";
    source.colors = {0x80FFFFFFu, 1, 2, 3};
    source.researchInvestment[kTechLandDoctrine] = -1;
    for (int slot : {0, 4, 9, 12, 16}) source.unitTypeNames[slot] = L"name " + std::to_wstring(slot);
    source.airAttackReports = {L"raid on the capital"};
    source.constants.SetInt(381, 30);
    source.unitSkinTexture.Reset(7);
    source.flagTexture.Reset(8);
    {
        cCountry copy;
        copy.flagTexture.Reset(99);  // what the copy held before is released, not leaked
        copy.CopyFrom(source);
        EXPECT_EQ(copy.name, L"Cestria");
        EXPECT_EQ(copy.colors[0], 0x80FFFFFFu);
        EXPECT_EQ(copy.researchInvestment[kTechLandDoctrine], -1);
        int set = 0;
        for (int slot = 0; slot < cCountry::kUnitTypeNameSlots; ++slot) {
            EXPECT_EQ(copy.unitTypeNames[slot], source.unitTypeNames[slot]) << slot;
            set += copy.unitTypeNames[slot].has_value();
        }
        EXPECT_EQ(set, 5);
        EXPECT_NE(copy.unitTypeNames[4]->data(), source.unitTypeNames[4]->data());
        EXPECT_EQ(copy.airAttackReports, source.airAttackReports);
        EXPECT_EQ(copy.constants.Int(381), 30);
        EXPECT_EQ(copy.unitSkinTexture.Get(), 7u);
        EXPECT_EQ(copy.flagTexture.Get(), 8u);
        EXPECT_FALSE(source.unitSkinTexture.IsSet());
        EXPECT_FALSE(source.flagTexture.IsSet());
        EXPECT_EQ(releases.released, (std::map<TextureHandle, int>{{99, 1}}));
    }
    // Destroying the copy released its two textures once each and left the source's names alone.
    EXPECT_EQ(releases.released, (std::map<TextureHandle, int>{{7, 1}, {8, 1}, {99, 1}}));
    EXPECT_EQ(source.unitTypeNames[16], L"name 16");

    // A plain copy of a record never shares its textures.
    cCountry holder;
    holder.flagTexture.Reset(11);
    {
        cCountry plain = holder;
        EXPECT_FALSE(plain.flagTexture.IsSet());
    }
    EXPECT_EQ(releases.released.count(11), 0u);
}

TEST(Country, ARecordWithoutTexturesReleasesNothing) {
    TextureReleases releases;
    { cCountry country; }
    {
        cCountry a, b;
        b.CopyFrom(a);
    }
    EXPECT_TRUE(releases.released.empty());
}

// Reconnaissance and bombardment record the unit they find on a hex as the hex holds it.
static_assert(std::is_same_v<decltype(cCountry::discoveredUnits)::value_type, decltype(sHex{}.unit.get())>);

TEST(Country, DiscoveredUnitsAreTheUnitsOfTheHexesAndACopyKeepsThem) {
    long storage[2] = {};
    sHex hex;
    hex.unit = reinterpret_cast<cUnit*>(&storage[0]);
    cCountry country;
    country.discoveredUnits.push_back(hex.unit);
    country.discoveredUnits.push_back(reinterpret_cast<cUnit*>(&storage[1]));
    cCountry copy;
    copy.CopyFrom(country);
    ASSERT_EQ(copy.discoveredUnits.size(), 2u);
    EXPECT_EQ(copy.discoveredUnits[0], hex.unit);
    EXPECT_EQ(country.discoveredUnits, copy.discoveredUnits);  // the units themselves are shared, not copied
}

TEST(CountryList, HoldsCopiesInOrderAndFindsThemById) {
    TextureReleases releases;
    cCountryList countries;
    cCountry record;
    for (int id = 1; id <= 3; ++id) {
        record.id = id;
        record.name = L"C" + std::to_wstring(id);
        record.flagTexture.Reset(100 + id);
        ASSERT_NE(countries.AppendCopyOf(record), nullptr);
        EXPECT_FALSE(record.flagTexture.IsSet());
    }
    EXPECT_EQ(countries.Count(), 3);
    EXPECT_EQ(countries.ById(2)->name, L"C2");
    EXPECT_EQ(countries[2].flagTexture.Get(), 103u);
    EXPECT_EQ(countries.ById(0), nullptr);
    EXPECT_EQ(countries.ById(4), nullptr);
    EXPECT_EQ(countries.ById(-1), nullptr);

    XMEMORY_MANAGER::FailNextAllocations(1);
    EXPECT_EQ(countries.AppendCopyOf(record), nullptr);
    EXPECT_EQ(countries.Count(), 3);

    EXPECT_TRUE(releases.released.empty());
    countries.Clear();
    EXPECT_EQ(releases.released, (std::map<TextureHandle, int>{{101, 1}, {102, 1}, {103, 1}}));
}

// Every screen shows points through these: to the hundredth; without decimals, the points held as the whole part
// of that and prices as the next whole number up, so that the bar never shows a point the purchases do not.
// The placeholder that closes each impulse is the first country the list is filled with at strength -1; a
// strength play or an event gives another country later never makes that one the closer.
TEST(CountryList, TheCloserIsNamedWhenTheListIsFilledNotByALaterStrength) {
    cCountryList countries;
    EXPECT_EQ(countries.Closer(), nullptr);
    for (int id = 1; id <= 4; ++id) {
        cCountry record;
        record.id = id;
        record.politicalStrength = id == 3 ? -1 : 10 * id;
        ASSERT_NE(countries.AppendCopyOf(record), nullptr);
    }
    ASSERT_EQ(countries.Closer(), countries.ById(3));
    countries.ById(1)->politicalStrength = -1;
    EXPECT_FALSE(countries.IsCloser(*countries.ById(1)));
    EXPECT_FALSE(countries.IsCloser(1));
    EXPECT_TRUE(countries.IsCloser(*countries.ById(3)));
    cCountry late;
    late.id = 5;
    late.politicalStrength = -1;
    countries.AppendCopyOf(late);
    EXPECT_EQ(countries.Closer(), countries.ById(3));
    countries.Clear();
    EXPECT_EQ(countries.Closer(), nullptr);
    EXPECT_FALSE(countries.IsCloser(3));
}

TEST(Country, PointsAreShownRoundedAlike) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double points;
        double shown;
        int whole;
        int price;
    } cases[] = {
        {6.99999995, 7.0, 7, 7},  // 10 less a movement point priced in floats
        {86.65, 86.65, 86, 87},   {100.7, 100.7, 100, 101},  {-3.9, -3.9, -4, -3},  {2.5, 2.5, 2, 3},
        {-2.5, -2.5, -3, -2},     {6.994, 6.99, 6, 7},       {7.004, 7.0, 7, 7},    {0.004, 0.0, 0, 0},
        {6.4951, 6.5, 6, 7},  // the whole numbers follow the shown one
        {1e12, 1e12, 2147483647, 2147483647},     {-1e12, -1e12, -2147483647, -2147483647},
        {1e300, 1e300, 2147483647, 2147483647},   {infinity, infinity, 2147483647, 2147483647},
        {nan, 0.0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ShownPoints(c.points), c.shown) << c.points;
        EXPECT_EQ(ShownWholePoints(c.points), c.whole) << c.points;
        EXPECT_EQ(ShownWholePrice(c.points), c.price) << c.points;
    }
}

TEST(Country, ColoursAreUnsigned32Bit) {
    const std::pair<const wchar_t*, uint32_t> cases[] = {
        {L"80FFFFFF", 0x80FFFFFFu}, {L"ffffffff", 0xFFFFFFFFu}, {L"003050C0", 0x003050C0u}, {L"7FFFFFFF", 0x7FFFFFFFu},
        {L"1FFFFFFFF", 0xFFFFFFFFu}, {L"", 0u},                 {L"zz", 0u},                 {L" 12g4", 0x12u},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseCountryColor(text), value) << text;
}

// The point changes of the rules, the events and the purchases: whatever they add, the points stay within what
// a save holds, without overflowing on the way; a change that is no number changes nothing.
TEST(Country, PointChangesStayWithinWhatASaveHolds) {
    using Change = void (cCountry::*)(int);
    const std::pair<Change, int cCountry::*> counts[] = {
        {&cCountry::ChangeDiplomaticPoints, &cCountry::diplomaticPoints},
        {&cCountry::ChangeSMP, &cCountry::strategicMovementPoints},
        {&cCountry::ChangeSTP, &cCountry::seaTransportPoints},
        {&cCountry::ChangeAIP, &cCountry::amphibiousInvasionPoints},
    };
    const struct {
        int start, change;
    } cases[] = {{8, 2147483647}, {-8, -2147483647 - 1}, {999'999, 2}, {8, -3}, {1'000'000, 2147483647}};
    for (const auto& [change, field] : counts)
        for (const auto& c : cases) {
            cCountry country;
            country.*field = c.start;
            (country.*change)(c.change);
            (country.*change)(c.change);
            const int twice = std::clamp(c.start + 2 * static_cast<long long>(c.change), -1'000'000LL, 1'000'000LL);
            EXPECT_EQ(country.*field, twice) << c.start << " + 2 x " << c.change;
        }
    const struct {
        double start, change, result;
    } reals[] = {
        {8.0, 1e300, 1e6}, {8.0, -1e300, -1e6}, {8.0, std::numeric_limits<double>::infinity(), 1e6},
        {8.0, std::numeric_limits<double>::quiet_NaN(), 8.0}, {8.0, 2.5, 10.5},
    };
    for (const auto& c : reals) {
        cCountry country;
        country.productionPoints = c.start;
        country.ChangeProductionPoints(c.change);
        EXPECT_EQ(country.productionPoints, c.result) << c.change;
    }
}
