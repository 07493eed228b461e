// The diplomacy panel without its controls: what it shows for a hex, which buttons the moving country may
// press, and its one pending child dialog: a declaration waits for yes, a choice for an orientation, and
// no, cancel or a child closed unanswered change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/country.h"
#include "game/diplomacy_order.h"
#include "game_fixture.h"

namespace {

// What the panel asked of its interface, one line each.
struct sRecorder : cDiplomacyPanelInterface {
    std::vector<std::wstring> calls;
    void OpenDeclarationQuestion(const std::wstring& question) override { calls.push_back(L"question " + question); }
    void OpenOrientationChoice(int countryId, bool elections) override {
        calls.push_back(L"choice " + std::to_wstring(countryId) + (elections ? L" elections" : L" orientation"));
    }
    void ShowResult(const std::wstring& title, const std::wstring&, bool belowTop) override {
        calls.push_back(L"result " + title + (belowTop ? L" below" : L""));
    }
    void Refresh() override {}
};

// Arland (Allies leader, firm democracy) and Borvia, made a neutral pro-axis country outside any zone.
struct DiplomacyPanel : ::testing::Test {
    sCodeGame game;
    sRecorder ui;
    cDiplomacyPanelOrders orders{*game, ui};

    void SetUp() override {
        LoadEnglishTexts();
        cCountry& borvia = *game->countries.ById(2);
        borvia.alliance = kAllianceNeutral;
        borvia.orientation = kProAxis;
        borvia.politicalStrength = 30;
        borvia.allianceEntry = 40;
        for (int slot = 881; slot <= 892; ++slot) borvia.constants.SetFloat(slot, (slot - 881) % 3 == 0 ? 1.0f : 6.0f);
        game->countries.ById(1)->diplomaticPoints = 50;
        game->constants.SetInt(893 + 6 * 2 + 4, 20);  // the Allies' leader against a neutral leaning to the Axis
        game->constants.SetInt(947 + 6 * 2 + 4, 5);
    }
    // The country moves and looks at the hex; the panel shows what it sees.
    sDiplomacyPanelView Look(int actor, int column, int row) {
        game->controller.SetCurrentCountry(game->countries.ById(actor), game->countries);
        game->controller.selectedHex = &game->map->GetHex(column, row);
        sDiplomacyPanelView view = BuildDiplomacyPanelView(*game);
        orders.ShowTarget(view.targetId);
        return view;
    }
};

}  // namespace

TEST_F(DiplomacyPanel, ShowsTheHexsControllerAndTheButtonsOfItsSide) {
    const sDiplomacyPanelView foreign = Look(1, 4, 1);
    EXPECT_EQ(foreign.targetId, 2);
    EXPECT_EQ(foreign.values[0], L"Borvia");
    EXPECT_EQ(foreign.values[3], L"Neutral");
    EXPECT_EQ(foreign.values[4], L"40%");
    EXPECT_EQ(foreign.values[5], L"Pro-axis");
    for (int id : {602, 603, 604}) EXPECT_TRUE(foreign.Button(id).shown) << id;
    for (int id : {605, 606, 607, 608}) EXPECT_FALSE(foreign.Button(id).shown) << id;
    EXPECT_TRUE(foreign.Button(602).enabled);
    EXPECT_EQ(foreign.Button(602).hint, L"Declare war on Borvia: costs 6 DP, social unrest rises by 5.");

    const sDiplomacyPanelView own = Look(2, 4, 1);
    for (int id : {602, 603, 604}) EXPECT_FALSE(own.Button(id).shown) << id;
    for (int id : {605, 606, 607, 608}) EXPECT_TRUE(own.Button(id).shown) << id;
    EXPECT_TRUE(own.Button(607).enabled);

    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    EXPECT_EQ(Look(1, 4, 1).wars, std::vector<int>{1});
}

TEST_F(DiplomacyPanel, ADeclarationWaitsForYesAndActsOnTheCountryItAsked) {
    Look(1, 4, 1);
    EXPECT_TRUE(orders.OnEvent(602));
    EXPECT_EQ(orders.Pending(), cDiplomacyPanelOrders::kDeclaration);
    // While it waits the other buttons do nothing.
    orders.OnEvent(603);
    EXPECT_EQ(ui.calls, std::vector<std::wstring>{L"question Declare war on Borvia?"});
    // No: nothing changes.
    orders.OnEvent(kDiplomacyAnswerNo);
    EXPECT_EQ(orders.Pending(), cDiplomacyPanelOrders::kNone);
    EXPECT_FALSE(game->relations.IsAtWar(1, 2));
    EXPECT_EQ(game->countries.ById(1)->diplomaticPoints, 50);

    // Yes, after the player selected another hex meanwhile: the war is on Borvia, the country asked about.
    orders.OnEvent(602);
    Look(1, 1, 1);
    ui.calls.clear();
    orders.OnEvent(kDiplomacyAnswerYes);
    EXPECT_TRUE(game->relations.IsAtWar(1, 2));
    EXPECT_EQ(game->countries.ById(1)->diplomaticPoints, 44);
    EXPECT_EQ(ui.calls, std::vector<std::wstring>{L"result War with Borvia below"});
}

TEST_F(DiplomacyPanel, AChoiceWaitsForItsOrientationAndCancelOrAClosedChildChangeNothing) {
    Look(2, 4, 1);
    cCountry& borvia = *game->countries.ById(2);
    orders.OnEvent(607);
    EXPECT_EQ(ui.calls.back(), L"choice 2 elections");
    orders.OnEvent(kDiplomacyAnswerCancelChoice);
    EXPECT_EQ(orders.Pending(), cDiplomacyPanelOrders::kNone);
    EXPECT_FALSE(borvia.DoneParliamentaryElections);

    orders.OnEvent(607);
    orders.ChildClosed();  // the computer's turn or the pause menu closed it
    orders.OnEvent(3);
    EXPECT_EQ(borvia.orientation, kProAxis);

    orders.OnEvent(607);
    orders.OnEvent(kProAllied);
    EXPECT_EQ(borvia.orientation, kProAllied);
    EXPECT_TRUE(borvia.DoneParliamentaryElections);
    EXPECT_EQ(ui.calls.back(), L"result Elections in Borvia below");
    // Once per game.
    EXPECT_FALSE(Look(2, 4, 1).Button(607).enabled);
}

TEST_F(DiplomacyPanel, TheOrderChecksAgainAndARefusalIsAnErrorLine) {
    Look(1, 4, 1);
    game->countries.ById(1)->diplomaticPoints = 5;
    CapturedLog log;
    const sDiplomacyResult result = CarryOutDiplomacy(*game, eDiplomacyAct::kDeclareWar, 2);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.text, L"Not enough diplomatic points: it costs 6 DP, you have 5.");
    EXPECT_TRUE(log.Contains(L"ERROR: diplomacy order 602 of Arland on Borvia refused"));
    EXPECT_FALSE(game->relations.IsAtWar(1, 2));
    // A choice the dialog does not offer, or none at all, is refused too.
    Look(2, 4, 1);
    for (int orientation : {-1, 0, 4, 6}) {
        EXPECT_FALSE(CarryOutDiplomacy(*game, eDiplomacyAct::kElections, 2, orientation).done) << orientation;
        EXPECT_FALSE(game->countries.ById(2)->DoneParliamentaryElections);
    }
}
