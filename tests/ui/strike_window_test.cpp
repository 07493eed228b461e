// The strategic bomber's strike at sea in a real window under Xvfb over the demo game at both shipped sizes,
// driven by genuine input events, with an enemy fleet seen in a zone the bomber reaches: every sea hex its
// bomb order marks is one the strike takes, the farthest one struck; a strike refused when the click comes
// (its points spent, the ships gone) opens a box that says why, never an empty combat result.
// BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo_window_fixture.h"
#include "framework/string_texts.h"
#include "game/air_strikes.h"
#include "game/map_input.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_memo.h"
#include "kit/text_codec.h"
#include "map/hex_coord.h"
#include "ui/info_panel.h"
#include "ui/message_box.h"
#include "ui/unit_panel.h"
#include "map/sea_graph.h"
#include "units/air_units.h"
#include "units/country_visibility.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/naval_visibility.h"

namespace {

using namespace demo_window;

constexpr int32_t kSeaStrikeBit = 0x10000;

class StrikeInWindow : public SizedDemoInWindow {
protected:
    // A hex clicked with the map centred on it, the pointer then off it.
    void ClickHexAndLeave(int column, int row) {
        ClickHex(column, row);
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
    }
    // The bomber selected by a click on its hex, then its bomb order given on the unit panel.
    void GiveBombOrder(const cUnit& bomber) {
        game_->map->ClearHighlights(-2, true);
        game_->controller.mode = kModeNone;
        ClickHexAndLeave(bomber.column, bomber.row);
        cUnitPanel* panel = UnitPanel();
        ASSERT_EQ(panel->View().unitId, bomber.id);
        CDXUTControl* icon = panel->FindControlById(kUnitPanelBombard);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->IsEnabled()) << EncodeUtf8(panel->View().Icon(kUnitPanelBombard).hint);
        Click(icon->GetX() + icon->GetWidth() / 2, icon->GetY() + icon->GetHeight() / 2);
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
        ASSERT_EQ(game_->controller.mode, kModeAirBombardment);
    }
    // The fleet moved into the zone and seen there by the player, as a sighting would see it (a few chances
    // of the detection roll); the zone it left counts it no more.
    void PutSeenFleetAt(cFleet& fleet, int zone, int player) {
        GameLockGuard lock(__FILE__, __LINE__);
        const int left = fleet.node;
        fleet.node = zone;
        for (cJednostkaMorska* ship : fleet.ships) ship->spottedLevel = 0;
        if (game_->seaGraph.IsValidId(left)) CalculateNavalVisibilityFor(game_->seaGraph.Node(left), player, false);
        sWezelGrafuMorz& node = game_->seaGraph.Node(zone);
        CalculateNavalVisibilityFor(node, player, false);
        for (int chance = 0; chance < 200 && node.CountVisibleEnemyShips() == 0; ++chance)
            CalculateNavalVisibilityFor(node, player, true);
    }
    std::vector<const sHex*> MarkedSeaHexes() const {
        std::vector<const sHex*> marked;
        for (const sHex& hex : game_->map->Hexes())
            if (hex.IsWater() && (hex.highlightBits & kSeaStrikeBit)) marked.push_back(&hex);
        return marked;
    }
};

}  // namespace

TEST_P(StrikeInWindow, EveryMarkedSeaHexIsStruckAndARefusalSaysWhy) {
    PlayersTurnBegun();
    const sLayoutRect toggle = GuiLayout::Get(cInfoPanel::kUnitPanelToggle);
    if (UnitPanel()->IsHidden()) Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    ASSERT_FALSE(UnitPanel()->IsHidden());
    const int player = game_->controller.GetCurrentCountry()->id;
    cJednostkaLotnicza* bomber = nullptr;
    for (cJednostkaLotnicza* unit : game_->units.airUnits)
        if (!bomber && unit->owner == player && unit->IsOnMap() && unit->GetType() == kStrategicBomber) bomber = unit;
    ASSERT_NE(bomber, nullptr) << "the demo's player has a strategic bomber";
    const int bomberId = bomber->id;

    // At the demo's first turn no enemy ship lies in reach: an enemy fleet sails into the nearest zone the
    // bomber covers (a British one where there is one) and is seen there.
    cFleet* fleet = nullptr;
    int zone = -1;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cFleet* candidate : game_->fleets) {
            if (candidate->ships.empty() || !game_->IsAtWar(player, candidate->owner)) continue;
            const cCountry* country = game_->countries.ById(candidate->owner);
            const bool british = country && country->name == L"United Kingdom";
            if (!fleet || british) fleet = candidate;
            if (british) break;
        }
        for (int id = 1; id <= game_->seaGraph.NodeCount() && zone < 0; ++id)
            if (!game_->seaGraph.Node(id).IsPort() && bomber->CoversSeaNode(id)) zone = id;
    }
    ASSERT_NE(fleet, nullptr) << "an enemy fleet";
    ASSERT_GT(zone, 0) << "a sea zone in the bomber's reach";
    PutSeenFleetAt(*fleet, zone, player);
    ASSERT_GT(game_->seaGraph.Node(zone).CountVisibleEnemyShips(), 0) << "the fleet is seen";
    const int home = [&] {
        for (int id = 1; id <= game_->seaGraph.NodeCount(); ++id)
            if (!game_->seaGraph.Node(id).IsPort() && !bomber->CoversSeaNode(id)) return id;
        return -1;
    }();
    ASSERT_GT(home, 0) << "a zone out of the bomber's reach";

    // One ship of the fleet slips out of the player's sight: the box he reads may not name it.
    std::vector<std::wstring> hidden;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const cUnit* onMap = game_->seaGraph.Node(zone).shownEnemyUnit;
        const bool kept = std::find(fleet->ships.begin(), fleet->ships.end(), onMap) != fleet->ships.end();
        for (cJednostkaMorska* ship : fleet->ships)
            if (kept && ship != onMap) {
                ship->spottedLevel = 0;
                break;
            }
        for (const cJednostkaMorska* ship : fleet->ships)
            if (!CountrySeesUnit(*game_, player, *ship)) hidden.push_back(ship->GetName());
    }
    const std::wstring zoneName = game_->seaGraph.Node(zone).name;

    GiveBombOrder(*bomber);
    const std::vector<const sHex*> marked = MarkedSeaHexes();
    ASSERT_FALSE(marked.empty()) << "enemy ships at sea within reach";
    // Every marked sea hex passes the strike's own check; the farthest is the one clicked.
    const sHex* farthest = marked.front();
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (const sHex* hex : marked) {
            EXPECT_EQ(StrikeRefusal(*game_, *bomber, *hex, player, true), L"")
                << "marked (" << hex->column << ", " << hex->row << ")";
            if (HexDistance(bomber->column, bomber->row, hex->column, hex->row) >
                HexDistance(bomber->column, bomber->row, farthest->column, farthest->row))
                farthest = hex;
        }
    }
    Capture(Shot("bomber_sea_marks").c_str());
    ClickHexAndLeave(farthest->column, farthest->row);
    cDialog* box = FindOpenDialog(cDialogWynikuWalki::kLayoutId);
    ASSERT_NE(box, nullptr) << "the strike was flown and its result shown";
    const int kind = game_->lastCombatResult.kind;
    EXPECT_TRUE(kind == kCombatAirStrikeOnSeaZone || kind == kCombatInterception) << kind;
    // The box names the zone struck and no ship the player did not see.
    std::wstring shown;
    for (int id : {cDialogWynikuWalki::kAttackerMemoId, cDialogWynikuWalki::kDefenderMemoId})
        if (auto* memo = dynamic_cast<CDXUTMemo*>(box->FindControlById(id))) shown += std::wstring(memo->GetText()) + L"\n";
    EXPECT_NE(shown.find(zoneName), std::wstring::npos) << EncodeUtf8(shown);
    for (const std::wstring& name : hidden) EXPECT_EQ(shown.find(name), std::wstring::npos) << EncodeUtf8(name) << "\n" << EncodeUtf8(shown);
    Capture(Shot("bomber_sea_strike").c_str());
    ClickControl(cDialogWynikuWalki::kCloseId);
    ASSERT_EQ(FindOpenDialog(cDialogWynikuWalki::kLayoutId), nullptr);

    // The bomber (again with points, if the strike took them) marks its targets; by the click the order no
    // longer stands: the strike is refused, and the box the click opens says why.
    const struct {
        const char* what;
        const char* reasonKey;
    } refusals[] = {
        {"the points spent", "unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen"},
        {"the ships gone", "strike_refusal_no_target"},
    };
    for (const auto& refused : refusals) {
        SCOPED_TRACE(refused.what);
        bomber = nullptr;
        for (cJednostkaLotnicza* unit : game_->units.airUnits)
            if (unit->id == bomberId && unit->IsOnMap()) bomber = unit;
        if (!bomber) GTEST_SKIP() << "the bomber was shot down over the sea";
        {
            GameLockGuard lock(__FILE__, __LINE__);
            bomber->SetActionPoints(std::max(1, bomber->GetActionPoints()));
        }
        PutSeenFleetAt(*fleet, zone, player);
        GiveBombOrder(*bomber);
        const std::vector<const sHex*> markedAgain = MarkedSeaHexes();
        ASSERT_FALSE(markedAgain.empty());
        const int column = markedAgain.front()->column, row = markedAgain.front()->row;
        if (refused.reasonKey == std::string("strike_refusal_no_target")) {
            PutSeenFleetAt(*fleet, home, player);
        } else {
            GameLockGuard lock(__FILE__, __LINE__);
            bomber->SetActionPoints(0);
        }
        const int pointsBefore = bomber->GetActionPoints();
        ClickHexAndLeave(column, row);
        EXPECT_EQ(FindOpenDialog(cDialogWynikuWalki::kLayoutId), nullptr) << "no combat result for a strike not flown";
        EXPECT_EQ(bomber->GetActionPoints(), pointsBefore) << "a strike not flown costs nothing";
        auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
        ASSERT_NE(box, nullptr) << "a box says why";
        auto* body = dynamic_cast<CDXUTStatic*>(box->FindControlById(cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kBodyOffset));
        auto* title = dynamic_cast<CDXUTStatic*>(box->FindControlById(cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kTitleOffset));
        ASSERT_NE(body, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::wstring(body->GetText()), KeyText(refused.reasonKey));
        EXPECT_EQ(std::wstring(title->GetText()), KeyText("strike_refused_title"));
        Frames(5);
        Capture(Shot(std::string("bomber_strike_refused_") + (refused.reasonKey[0] == 'u' ? "points" : "gone")).c_str());
        Key("Return");
        Frames(3);
        EXPECT_EQ(gTopDialog, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, StrikeInWindow, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
