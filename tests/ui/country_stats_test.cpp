// The country statistics pages: rows and texts of each page, a page that does not exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country.h"
#include "gui/dxut_list_box.h"
#include "screens_fixture.h"
#include "ui/country_stats.h"
#include "units/unit.h"

namespace {

// Fills a list box through FillCountryStatsPage and compares the resulting rows as text. SetUp
// builds the dialog that holds the list, and Rows() flattens each row into its cells joined by
// semicolons, so one expected string covers a label and its values. The tests set the fields a
// page reads on a small game, then refill the same list, so every fill must also replace the rows
// the page before left behind.
class CountryStats : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        dialog_ = std::make_unique<CDXUTDialog>();
        dialog_->CreateLayoutListBox(221, 0);
        list_ = dynamic_cast<CDXUTListBox*>(dialog_->FindControlById(221));
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        // The dialog goes first, while what ScreensTest set up for it still stands.
        dialog_.reset();
        ScreensTest::TearDown();
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        for (int i = 0; i < list_->GetSize(); ++i) {
            const sListRow* row = list_->GetItem(i);
            std::wstring text = row->Cell(0);
            // Starting at cell 1 keeps a separator from leading the text: the cells "Alliance" and
            // "Axis" give "Alliance;Axis".
            for (size_t c = 1; c < row->cells.size(); ++c) text += L";" + row->cells[c];
            rows.push_back(text);
        }
        return rows;
    }
    std::unique_ptr<CDXUTDialog> dialog_;
    // Found inside dialog_, so it must not be used once TearDown has reset that dialog.
    CDXUTListBox* list_ = nullptr;
};

}  // namespace

TEST_F(CountryStats, GeneralPageShowsTheAllianceOrTheNeutralsLeaningAndRoundsPercentages) {
    cGame& game = MakeGame({L"Alpha"});
    cCountry& country = game.countries[0];
    country.politicalStrength = 42;
    // 12.6 and 12.4 lie on either side of the half: they must show as 13% and 12%, where cutting
    // would give 12% twice and rounding up 13% twice.
    country.socialUnrest = 12.6f;
    country.warEconomy = 12.4f;
    country.techLevel[kTechLandDoctrine] = 3;
    country.nuclearBombs = 1;
    const struct {
        int alliance;
        const wchar_t* first;
    } cases[] = {{kAllianceNeutral, L"Leaning to war;35%"},
                 {kAxisMember, L"Alliance;Axis"},
                 {kCominternLeader, L"Alliance;Comintern"}};
    for (const auto& c : cases) {
        country.alliance = c.alliance;
        // Set for all three cases, though only the neutral one shows it; for a member or a leader
        // row 0 names the side instead.
        country.allianceEntry = 35;
        FillCountryStatsPage(list_, game, country, kStatsGeneral);
        std::vector<std::wstring> rows = Rows();
        // Stops the test before rows[7] could read past the end of a shorter page.
        ASSERT_EQ(rows.size(), 8u);
        EXPECT_EQ(rows[0], c.first);
        EXPECT_EQ(rows[3], L"Political strength;42");
        EXPECT_EQ(rows[4], L"Social unrest;13%") << "rounded, not cut";
        EXPECT_EQ(rows[5], L"War economy;12%");
        EXPECT_EQ(rows[6], L"Land warfare doctrine;3");
        EXPECT_EQ(rows[7], L"Nuclear bombs;1");
    }
}

// One game serves four fills in a row, and the order counts: the last check compares the columns
// with those the technology page left.
TEST_F(CountryStats, ResourcesUnitsAndTechnologyPagesAndAPageThatDoesNotExist) {
    cGame& game = MakeGame({L"Alpha"});
    cCountry& country = game.countries[0];
    // Expected as 99: points are cut to whole ones, unlike the percentages of the general page,
    // where 99.5 would round to 100.
    country.productionPoints = 99.5;
    country.diplomaticPoints = 7;
    country.diplomaticGrowth = 2;
    country.strategicMovementPoints = 3;
    country.seaTransportPoints = 4;
    country.amphibiousInvasionPoints = 5;
    // Seven different levels, so a row that read the wrong technology would show the wrong number.
    // The 3 appears in no row of the technology page.
    country.techLevel = {1, 2, 3, 4, 5, 6, 7};

    FillCountryStatsPage(list_, game, country, kStatsResources);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Production points;99", L"Diplomacy points;7 (+2 a month)",
                                                 L"Strategic movement points;3", L"Sea transport points;4",
                                                 L"Amphibious invasion points;5"}));

    // Two infantry units on the map and one in reserve, a fighter, and another country's unit.
    const struct {
        int owner;
        int type;
        bool reserve;
    } placed[] = {{1, kInfantry, false},
                  {1, kInfantry, false},
                  {1, kInfantry, true},
                  {2, kInfantry, false},
                  {1, kFighter, false}};
    for (const auto& p : placed) {
        cJednostka* unit = nullptr;
        if (p.type == kFighter) {
            auto* air = new cJednostkaLotnicza;
            game.units.airUnits.push_back(air);
            unit = air;
        } else {
            auto* land = new cJednostkaLadowa;
            // Nothing set on the unit marks it as a reserve; the list that holds it is the only
            // difference.
            if (p.reserve)
                game.units.landAirPool.push_back(land);
            else
                game.units.landUnits.push_back(land);
            unit = land;
        }
        unit->SetType(p.type);
        unit->owner = p.owner;
    }
    FillCountryStatsPage(list_, game, country, kStatsUnits);
    std::vector<std::wstring> units = Rows();
    ASSERT_EQ(units.size(), 16u) << "both sizes of infantry, mechanized and armoured, then air and naval";
    EXPECT_EQ(list_->Columns().size(), 3u);
    // Drops the unit's name and keeps both counts, on the map and then in reserve: "name;2;1"
    // becomes ";2;1".
    auto counts = [](const std::wstring& row) { return row.substr(row.find(L';')); };
    for (size_t i = 0; i < units.size(); ++i) {
        // Row 0 counts two infantry on the map and one in reserve; the other country's unit would
        // make it three. Row 7 is the fighter, and every other row must stay at zero.
        const wchar_t* wanted = i == 0 ? L";2;1" : i == 7 ? L";1;0" : L";0;0";
        EXPECT_EQ(counts(units[i]), wanted) << i;
    }

    FillCountryStatsPage(list_, game, country, kStatsTechnology);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Artillery;1", L"Tanks;2", L"Aircraft;4", L"Submarines;5",
                                                 L"Warships;6", L"Nuclear bomb;7"}));

    size_t columns = list_->Columns().size();
    FillCountryStatsPage(list_, game, country, 4);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(list_->Columns().size(), columns) << "the columns stay";
}
