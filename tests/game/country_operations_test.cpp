// A country's operations: point changes and their clamps, production, research, doctrine, surrender
// shares, peace, air power and the unit counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/country_operations.h"
#include "game/country_units.h"
#include "game/game.h"
#include "game_fixture.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "units/unit.h"

namespace {

// Runs a country's monthly and diplomatic operations on small fixture games and checks what they
// leave behind: the country's fields, the hexes, the report texts and the calls the host recorded.
// Each test builds its own game, so nothing carries over between them, and mostly works with
// country 1 (Arland) and country 2 (Borvia). Rules come from numbered constants, often a base
// number plus a technology or unit type, which a test sets before it calls the operation. The id
// given here must belong to a country of the game, as the result is dereferenced unchecked.
cCountry& CountryOf(sCodeGame& game, int id) { return *game->CountryById(id); }

TEST(CountryOperations, PointChangesAreUnboundedAndTwoAreClamped) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& c = CountryOf(game, 1);
    c.diplomaticPoints = 10;
    c.ChangeDiplomaticPoints(-40);
    EXPECT_EQ(c.diplomaticPoints, -30);
    c.ChangeProductionPoints(-2.5);
    EXPECT_DOUBLE_EQ(c.productionPoints, -2.5);
    // One refresh for each of the two changes above; counted here, before the loops below call
    // further changes.
    EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"info panel"), 2);
    // Both ends of the range 0 to 100: 20 - 30 = -10 gives 0, and 70 + 50 = 120 gives 100. The
    // last row starts from 0 so that the sum is exactly the largest int.
    const struct {
        int before, change, after;
    } entries[] = {{20, -30, 0}, {70, 50, 100}, {40, 5, 45}, {0, 2147483647, 100}};
    for (const auto& e : entries) {
        c.allianceEntry = e.before;
        c.ChangeAllianceEntry(e.change);
        EXPECT_EQ(c.allianceEntry, e.after);
    }
    // The same limits with fractions: 3 - 5.5 = -2.5 gives 0, 99 + 2 = 101 gives 100, and 10 + 2.5
    // keeps its half.
    const struct {
        float before, change, after;
    } unrest[] = {{3.0f, -5.5f, 0.0f}, {99.0f, 2.0f, 100.0f}, {10.0f, 2.5f, 12.5f}};
    for (const auto& u : unrest) {
        c.socialUnrest = u.before;
        c.ChangeSocialUnrest(u.change);
        EXPECT_FLOAT_EQ(c.socialUnrest, u.after);
    }
}

TEST(CountryOperations, ProductionOfAHumanCountryAtDifficultyFour) {
    LoadEnglishTexts();
    sCodeGame game;
    auto* city = new cCity;
    // The city stands on hex 1,1; who controls that hex decides below whether its points count as
    // own or occupied.
    city->column = 1;
    city->row = 1;
    city->productionPoints = 100.0f;
    game->cities.push_back(city);
    cCountry& c = CountryOf(game, 1);
    c.difficulty = 4;
    c.warEconomy = 50.0f;
    c.socialUnrest = 20.0f;
    game->relations.ComputeLossShares();
    std::wstring title, body;
    ProductionReport(c, *game, title, body);
    // 100 points x 0.5 for the war economy x 0.8 for unrest of 20 x 2.0 for the difficulty = 80.
    EXPECT_DOUBLE_EQ(c.productionPoints, 80.0);
    EXPECT_NE(body.find(L"Own cities: 100.0 PP"), std::wstring::npos) << body;
    EXPECT_NE(body.find(L"Difficulty level: 200.0%\n\nTotal modifier: 80.0%\n\n\nCollected: 80.0 PP"), std::wstring::npos)
        << body;
    // Held by the enemy, the city is occupied there: the occupied share of its points.
    game->map->GetHex(1, 1).controller = 2;
    CountryOf(game, 2).constants.SetFloat(1018, 0.5f);
    CountryOf(game, 2).warEconomy = 100.0f;
    ProductionReport(CountryOf(game, 2), *game, title, body);
    // 100 points x the occupied share 0.5 x a full war economy = 50.
    EXPECT_DOUBLE_EQ(CountryOf(game, 2).productionPoints, 50.0);
}

TEST(CountryOperations, ResearchEstimateAndLevel) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& c = CountryOf(game, 1);
    // A level of artillery needs 24 points here, and level 5 is the highest allowed.
    c.constants.SetInt(848 + kTechArtillery, 24);
    c.constants.SetInt(855 + kTechArtillery, 5);
    c.constants.SetInt(861, 99);
    // A seed whose two dice make 5.
    uint32_t seed = 1;
    // The probe must draw just as the report will, two dice of 1 to 6 for an investment of 2; a
    // report that drew anything earlier would get another sum.
    for (;; ++seed) {
        SeedRandom(seed);
        if (RandomSum(2, 1, 6) == 5) break;
    }
    // The probe has used up the numbers it found, so the generator starts again from the same seed
    // and the report rolls the 5: 10 + 5 = 15.
    SeedRandom(seed);
    c.researchInvestment[kTechArtillery] = 2;
    c.researchProgress[kTechArtillery] = 10;
    std::wstring title, body;
    ResearchReport(c, title, body);
    EXPECT_EQ(title, L"Monthly research report of Arland");
    EXPECT_EQ(c.researchProgress[kTechArtillery], 15);
    EXPECT_NE(body.find(L"Artillery: progress rose from 10 to 15; estimated completion in 1 months."),
              std::wstring::npos)
        << body;
    EXPECT_NE(body.find(L"Tanks: no investments."), std::wstring::npos);
    // Two dice give at least 2, so 23 passes 24 whatever is rolled. Reaching the level also takes
    // the investment back to 0.
    c.researchProgress[kTechArtillery] = 23;
    ResearchReport(c, title, body);
    EXPECT_EQ(c.techLevel[kTechArtillery], 1);
    EXPECT_EQ(c.researchInvestment[kTechArtillery], 0);
    EXPECT_NE(body.find(L"Artillery: level 1 reached!"), std::wstring::npos) << body;
}

TEST(CountryOperations, DoctrineRisesTwiceInTwoMonths) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& c = CountryOf(game, 1);
    c.constants.SetInt(855 + kTechLandDoctrine, 5);  // the scenario's highest doctrine
    // Each call lowers all five entries by one, and the current level picks the entry that must
    // reach 0. The first call gives 0, 1, 4, 8, 13 and entry 0 raises level 0 to 1; the second
    // gives -1, 0, 3, 7, 12 and entry 1 raises it to 2.
    c.doctrineCountdown = {1, 2, 5, 9, 14};
    RaiseLandDoctrine(c, *game);
    EXPECT_EQ(c.techLevel[kTechLandDoctrine], 1);
    RaiseLandDoctrine(c, *game);
    EXPECT_EQ(c.techLevel[kTechLandDoctrine], 2);
    EXPECT_EQ(c.doctrineCountdown, (std::array<int, 5>{-1, 0, 3, 7, 12}));
    int boxes = 0;
    // Searching backwards from position 0 matches only at the start of the text, so this counts
    // the calls that begin with the message.
    for (const auto& call : game.host->calls)
        if (call.rfind(L"message box: New doctrine level!", 0) == 0) ++boxes;
    EXPECT_EQ(boxes, 2);
    // The doctrine stops at the scenario's highest level, as research does.
    c.constants.SetInt(855 + kTechLandDoctrine, 2);
    c.doctrineCountdown = {0, 0, 0, 0, 0};
    RaiseLandDoctrine(c, *game);
    EXPECT_EQ(c.techLevel[kTechLandDoctrine], 2);
    // Past the tables' last row no countdown leads on, though the scenario allows a level 6 (an event may set it).
    c.constants.SetInt(855 + kTechLandDoctrine, 6);
    // Level 5 would pick a sixth entry, but the array ends at index 4, so the limit of 6 alone
    // cannot guard the lookup.
    c.techLevel[kTechLandDoctrine] = 5;
    RaiseLandDoctrine(c, *game);
    EXPECT_EQ(c.techLevel[kTechLandDoctrine], 5);
}

TEST(CountryOperations, SurrenderWithoutLossesSharesEquallyTheLowestIdWins) {
    LoadEnglishTexts();
    sCodeGame game;
    for (int id : {4, 5}) {
        cCountry record;
        record.id = id;
        record.name = L"C" + std::to_wstring(id);
        record.isActive = true;
        game->countries.AppendCopyOf(record);
    }
    game->relations.Reset(5);
    // War is stored for each direction, so both are set. The enemies are added out of id order, so
    // that Arland cannot win merely by having been declared first.
    for (int enemy : {5, 1, 4}) {
        game->relations.SetWar(enemy, 2, true);
        game->relations.SetWar(2, enemy, true);
    }
    std::wstring title, body;
    ASSERT_TRUE(Surrender(CountryOf(game, 2), *game, title, body));
    EXPECT_EQ(title, L"Borvia surrenders to Arland");
    // Three enemies without losses get 100 / 3 each, listed by id and not in the order of the
    // wars.
    EXPECT_EQ(body, L"Distribution of effort in the victory over Borvia:\nArland: 33.33%\nC4: 33.33%\nC5: 33.33%\n");
    EXPECT_FALSE(CountryOf(game, 2).isActive);
    EXPECT_FALSE(game->relations.IsAtWar(1, 2));
    // The annexing country now holds and owns the hexes of the surrendered one.
    EXPECT_EQ(game->map->GetHex(4, 2).controller, 1);
    EXPECT_EQ(game->map->GetHex(4, 2).owner, 1);
}

TEST(CountryOperations, MakePeaceReturnsHexesAndUnitsOnlyAtWar) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& arland = CountryOf(game, 1);
    game->map->GetHex(1, 1).controller = 2;  // Borvia holds a hex of Arland's...
    game->map->GetHex(4, 1).controller = 1;  // ...and Arland one of Borvia's
    cJednostkaLadowa* unit = game.AddLand(1, 4, 1, 1);
    // The hex holds its own pointer to the unit; it is set here so that the last check can show
    // that peace clears it.
    game->map->GetHex(4, 1).unit = unit;
    MakePeace(arland, *game, true);  // at peace: nothing at all
    EXPECT_EQ(arland.alliance, kAlliesLeader);
    EXPECT_EQ(game->map->GetHex(1, 1).controller, 2);
    // The same call as before now takes effect, the war being the only thing changed.
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    MakePeace(arland, *game, true);
    EXPECT_EQ(game->map->GetHex(1, 1).controller, 1);
    EXPECT_EQ(game->map->GetHex(4, 1).controller, 2);
    EXPECT_EQ(arland.alliance, kAllianceNeutral);
    EXPECT_FALSE(game->relations.IsAtWar(2, 1));
    // The hex went back first: Arland's unit stood on Borvia's hex and left for its pool.
    EXPECT_EQ(unit->column, -1);
    EXPECT_EQ(game->units.landAirPool.size(), 1u);
    EXPECT_EQ(game->map->GetHex(4, 1).unit, nullptr);
}

TEST(CountryOperations, AirPowerRatioAndCounts) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& arland = CountryOf(game, 1);
    arland.techLevel[kTechAircraft] = 1;
    arland.constants.SetFloat(1151, 1.0f);
    arland.constants.SetInt(376, 3);
    // No planes are in the game yet; -1 stands for that case, as no quotient of two strengths is
    // negative.
    EXPECT_FLOAT_EQ(AirSuperiorityRatio(arland, *game, 1, 1), -1.0f);
    cJednostkaLotnicza* own = game.AddAir(1, 1, 2, 1);
    own->SetStrength(7);
    cJednostkaLotnicza* enemy = game.AddAir(2, 3, 1, 2);
    enemy->SetStrength(5);
    // Too far from hex 1,1 to count: were it included, the enemy's power would be 55 and not 5.
    cJednostkaLotnicza* far = game.AddAir(2, 5, 3, 3);
    far->SetStrength(50);
    game->relations.SetWar(1, 2, true);
    EXPECT_EQ(FriendlyAirPower(arland, *game, 1, 1), 7);
    EXPECT_EQ(EnemyAirPower(arland, *game, 1, 1), 5);
    EXPECT_FLOAT_EQ(AirSuperiorityRatio(arland, *game, 1, 1), 7.0f / 5.0f);
    cCountry::sUnitCounts counts;
    CountUnitsByType(arland, *game, counts);
    // The one fighter fills two entries of the same array, so a sum over all pairs would count it
    // twice.
    EXPECT_EQ(counts.pairs[9].onMap, 1);   // fighters in the page's order
    EXPECT_EQ(counts.pairs[23].onMap, 1);  // and by type
    EXPECT_EQ(counts.pairs[0].onMap, 0);
}

// A rail move and an air transfer pay through the country's changes: the bar shows the points the save holds.
TEST(CountryOperations, StrategicMovesRefreshTheInformationBar) {
    LoadEnglishTexts();
    sCodeGame game;
    cCountry& arland = CountryOf(game, 1);
    arland.constants.SetInt(742 + kInfantry, 1);  // rail move of a land unit of the type
    arland.constants.SetInt(1101 + kFighter, 4);  // transfer of a plane of the type
    arland.strategicMovementPoints = 40;
    arland.productionPoints = 20.0;
    cJednostkaLadowa* corps = game.AddLand(1, 1, 1, 1);
    game->map->GetHex(1, 1).unit = corps;
    cJednostkaLotnicza* plane = game.AddAir(1, 2, 1, 2);
    game->map->GetHex(2, 1).unit = plane;
    // The rows share one country and run in order. The corps pays 1 movement point, 40 to 39, and
    // no production; the plane then pays 4 production points, 20 to 16, and leaves the 39 alone.
    const struct {
        cUnit* unit;
        int column, row;
        int pointsAfter;
        double productionAfter;
    } moves[] = {{corps, 0, 3, 39, 20.0}, {plane, 1, 3, 39, 16.0}};  // Arland's own land
    for (const auto& m : moves) {
        // Cleared before each move, so that the count below belongs to this move alone.
        game.host->calls.clear();
        m.unit->StrategicMove(m.column, m.row);
        EXPECT_EQ(arland.strategicMovementPoints, m.pointsAfter);
        EXPECT_DOUBLE_EQ(arland.productionPoints, m.productionAfter);
        EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"info panel"), 1) << m.unit->GetName();
    }
}

}  // namespace
