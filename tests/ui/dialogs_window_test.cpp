// The in-game dialogs in a real window under Xvfb, over the demo game that the program's own calls load
// and start, driven by genuine input events through the window's queue: the new-turn notice, a message
// box, the yes/no, text and list dialogs with an owner, a real assault's result, and the end of the turn
// with the computer's turns and the next notice. Each is checked by its pixels; BRV_SCREENSHOT_DIR keeps
// the pictures.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "map/cities.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/render_frame.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "framework/version.h"
#include "game/game.h"
#include "gui/dxut_list_box.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "demo_window_fixture.h"
#include "test_support.h"
#include "ui/combat_result_dialog.h"
#include "gui/dxut_memo.h"
#include "game/air_strikes.h"
#include "units/assault_plan.h"
#include "game/country_units.h"
#include "ui/attack_panel.h"
#include "units/air_units.h"
#include "units/combat_result.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/game_start.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_ustawien.h"
#include "ui/fleets_dialog.h"
#include "gui/dxut_frame.h"
#include "framework/hint.h"
#include "map/sea_graph.h"
#include "ui/info_panel.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/menu.h"
#include "ui/pause_menu.h"
#include "ui/research_dialog.h"
#include "ui/purchases_dialog.h"
#include "ui/screen_registry.h"
#include "units/unit.h"

namespace {

using namespace demo_window;


class cOwner : public cDialog {
public:
    cOwner() : cDialog(-1) {}
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override { answers.push_back(controlId); }
    std::vector<int> answers;
};

class DialogsInWindow : public DemoInWindow {};

std::string Demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && plain ? plain : name;
    std::free(plain);
    return result;
}

}  // namespace

TEST_F(DialogsInWindow, OverTheLiveMap) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);

    // The notice opened when the turn came to the player: flag and title on the dialog's face; a click ends it.
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) {
        Capture("notice_first.png");
        const sLayoutRect frame = GuiLayout::Get(730), flag = GuiLayout::Get(732);
        ExpectFace(frame.x + 14, frame.y + frame.height / 2, "notice");
        EXPECT_GT(ColourDistance(At(flag.x + 10, flag.y + 10), kFrameFace), 20) << "the flag";
        EXPECT_TRUE(HasText(GuiLayout::Get(733))) << "the title";
        Click(200, 200);
        EXPECT_EQ(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr);
    }
    Capture("map.png");
    const uint32_t mapAtBox = At(440, 260);

    // A message box, closed by Enter.
    game_->Host().ShowMessageBox(L"Poland", L"Warsaw is under siege. Its garrison fights on.",
                                 cGameHost::eMessageIcon::kInformation);
    Frames(30);
    ASSERT_NE(FindOpenDialog(cDialogTekstowy::kFrameId), nullptr);
    Capture("message_box.png");
    {
        auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
        ASSERT_NE(box, nullptr);
        ExpectFace(box->Box().x + 14, box->Box().y + box->Box().height / 2, "message box");
        EXPECT_GT(ColourDistance(At(440, 260), mapAtBox), 20) << "the box covers the map there";
        EXPECT_TRUE(HasText({box->TitleBox().x, box->TitleBox().y, box->TitleBox().width, box->TitleBox().height}));
    }
    Key("Return");
    EXPECT_EQ(FindOpenDialog(cDialogTekstowy::kFrameId), nullptr);

    // Yes/no, text and list dialogs with an owner that gets the answer.
    cOwner owner;
    OpenDialog(new cDialogPotwierdzenia(L"Declare war", L"Declare war on Yugoslavia?", L"Yes", L"", L"No", L""), 0);
    gTopDialog->SetOwner(&owner);
    Frames(30);
    Capture("yes_no.png");
    ExpectFace(GuiLayout::Get(701).x + 14, GuiLayout::Get(701).y + 120, "yes/no");
    EXPECT_TRUE(HasText(GuiLayout::Get(702)));
    ClickControl(cDialogPotwierdzenia::kNoId);
    EXPECT_EQ(owner.answers, std::vector<int>{706});
    EXPECT_FALSE(gConfirmationAnswer);

    OpenDialog(new cDialogPobraniaTekstu(L"Rename", L"The unit's new name:", L""), 0);
    gTopDialog->SetOwner(&owner);
    Frames(10);
    EXPECT_TRUE(gTopDialog->FindControlById(cDialogPobraniaTekstu::kEditId)->HasFocus()) << "typing goes to the line";
    PushSdlText("Panzer Lehr");
    Frames(10);
    Capture("text.png");
    ExpectFace(GuiLayout::Get(694).x + 14, GuiLayout::Get(694).y + 120, "text");
    Key("Return");
    EXPECT_EQ(owner.answers.back(), 699);
    EXPECT_EQ(gTextInputResult, L"Panzer Lehr");

    int fleets[3] = {};
    auto* list = new cDialogPobraniaListy(L"Fleets", L"Choose the fleet to join:");
    for (int k = 0; k < 3; ++k)
        list->List()->AddRow(k == 0 ? L"Home Fleet" : k == 1 ? L"Baltic Fleet" : L"Channel Fleet", reinterpret_cast<intptr_t>(&fleets[k]));
    OpenDialog(list, 0);
    list->SetOwner(&owner);
    Frames(30);
    const sRect rows = list->List()->RowsRect();
    Click(rows.left + 40, rows.top + list->List()->GetRowHeight() * 3 / 2);
    Capture("list.png");
    ExpectFace(GuiLayout::Get(722).x + 14, GuiLayout::Get(722).y + 200, "list");
    ClickControl(cDialogPobraniaListy::kOkId);
    EXPECT_EQ(owner.answers.back(), 727);
    EXPECT_EQ(gListChoiceResult, std::vector<void*>{&fleets[1]});

    // A real assault: a German land unit beside a Polish one, clicked, then the defender twice.
    const int player = game_->controller.GetCurrentCountry()->id;
    const auto [attacker, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr) << "the demo opens with the armies face to face";
    game_->map->CenterAtHex(attacker->column, attacker->row);
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }));
    Frames(20);
    int ax = 0, ay = 0, dx = 0, dy = 0;
    HexPoint(attacker->column, attacker->row, ax, ay);
    HexPoint(target->column, target->row, dx, dy);
    Click(ax, ay);
    Click(dx, dy);
    ASSERT_NE(game_->controller.assaultPlan, nullptr) << "the plan";
    Click(dx, dy);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogWynikuWalki::kLayoutId) != nullptr; }));
    Frames(30);
    Capture("combat_result.png");
    const sLayoutRect result = GuiLayout::Get(900);
    ExpectFace(result.x + 14, result.y + result.height / 2, "combat result");
    EXPECT_TRUE(HasText(GuiLayout::Get(902))) << "the title";
    EXPECT_TRUE(HasText(GuiLayout::Get(917))) << "waiting for the click";
    ClickControl(cDialogWynikuWalki::kCloseId);
    EXPECT_EQ(FindOpenDialog(cDialogWynikuWalki::kLayoutId), nullptr);

    // The end of the turn: the information bar's button asks first; after the computer's turns the notice.
    ASSERT_NE(gInfoPanel, nullptr);
    CDXUTControl* endTurn = gInfoPanel->FindControlById(343);
    ASSERT_NE(endTurn, nullptr);
    Click(endTurn->GetX() + endTurn->GetWidth() / 2, endTurn->GetY() + endTurn->GetHeight() / 2);
    Frames(30);
    ASSERT_NE(FindOpenDialog(701), nullptr);
    Capture("end_turn.png");
    ExpectFace(GuiLayout::Get(701).x + 14, GuiLayout::Get(701).y + 120, "end of turn");
    EXPECT_TRUE(HasText(GuiLayout::Get(702)));
    const sGameDate before = game_->info.date;
    ClickControl(cDialogPotwKoncaTury::kYesId);
    EXPECT_EQ(FindOpenDialog(701), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogNowejTury::kLayoutId) != nullptr; },
                            std::chrono::seconds(400)))
        << "the computer's turns ended with the notice";
    Frames(30);
    Capture("notice.png");
    ExpectFace(GuiLayout::Get(730).x + 14, GuiLayout::Get(730).y + 115, "notice");
    EXPECT_TRUE(HasText(GuiLayout::Get(733)));
    Click(300, 300);
    EXPECT_EQ(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr);
    EXPECT_TRUE(PlayersTurn());
    const sGameDate& after = game_->info.date;
    EXPECT_TRUE(after.impulse != before.impulse || after.month != before.month || after.year != before.year)
        << "the computer played the rest of the impulse";
}

// Every dialog of the registry that pauses the game, opened as the player opens it: the information bar's
// end-turn button under it (asking first, or not) ends nothing, and the player's turn goes on once it closes.
// Ended under the pause, the computer's first move would wait for the game's frames, which the pause stops.
TEST_F(DialogsInWindow, TheTurnCannotEndUnderADialogThatPausesTheGame) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    ASSERT_NE(gInfoPanel, nullptr);
    CDXUTControl* endTurn = gInfoPanel->FindControlById(343);
    ASSERT_NE(endTurn, nullptr);
    const int endX = endTurn->GetX() + endTurn->GetWidth() / 2, endY = endTurn->GetY() + endTurn->GetHeight() / 2;
    cCountry* player = game_->controller.GetCurrentCountry();
    ASSERT_NE(player, nullptr);
    auto clickOnScreen = [&](int id) {
        ASSERT_NE(gCurrentMenu, nullptr);
        CDXUTControl* control = gCurrentMenu->FindControlById(id);
        ASSERT_NE(control, nullptr) << id;
        Click(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
    };
    const struct {
        const char* className;
        std::function<void()> open, close;
    } openers[] = {
        {"cPauseMenu", [&] { Key("Escape"); }, [&] { Key("Escape"); }},
        {"cDialogZapisuGry",
         [&] {
             Key("Escape");
             clickOnScreen(cPauseMenu::kSave);
         },
         [&] { ClickControl(cDialogZapisuGry::kExit); }},
        {"cDialogUstawien",
         [&] {
             Key("Escape");
             clickOnScreen(cPauseMenu::kPreferences);
         },
         [&] { ClickControl(cDialogUstawien::kOk); }},
    };
    const bool savedSkip = gSkipEndTurnConfirmation;
    int checked = 0;
    for (const sScreenEntry& entry : RegisteredScreens()) {
        if (!entry.pausesGame) continue;
        SCOPED_TRACE(entry.className);
        const auto* opener = std::find_if(std::begin(openers), std::end(openers),
                                          [&](const auto& o) { return std::string(o.className) == entry.className; });
        ASSERT_NE(opener, std::end(openers)) << "no way to open it in this test";
        opener->open();
        Frames(10);
        ASSERT_EQ(game_->GetState(), kGamePaused);
        if (std::string(entry.className) != "cPauseMenu") {
            ASSERT_NE(gTopDialog, nullptr);
            EXPECT_EQ(Demangled(typeid(*gTopDialog).name()), entry.className);
        }
        Capture((std::string("paused_") + entry.className + ".png").c_str());
        for (bool skipQuestion : {false, true}) {
            gSkipEndTurnConfirmation = skipQuestion;
            Click(endX, endY);
            Frames(20);
            EXPECT_EQ(FindOpenDialog(cDialogPotwKoncaTury::kLayoutId), nullptr) << "the question came";
            EXPECT_EQ(game_->GetState(), kGamePaused) << skipQuestion;
            EXPECT_EQ(game_->controller.GetCurrentCountry(), player);
            EXPECT_FALSE(player->finishedTurn);
        }
        gSkipEndTurnConfirmation = savedSkip;
        opener->close();
        Frames(10);
        EXPECT_TRUE(PlayersTurn()) << "the turn goes on";
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// A shown dialog is a wall: with the preferences (F1) open, the end-turn icon beside them takes no hover and
// no click; over the fleets dialog, a click on its empty space changes nothing of the minimap's buttons under
// it, and each of its own buttons that lies over a panel's control shows its own hint.
TEST_F(DialogsInWindow, ADialogIsAWallOverThePanels) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    ASSERT_EQ(gTopDialog, nullptr);
    CDXUTControl* endTurn = gInfoPanel->FindControlById(343);
    ASSERT_NE(endTurn, nullptr);
    const int endX = endTurn->GetX() + endTurn->GetWidth() / 2, endY = endTurn->GetY() + endTurn->GetHeight() / 2;
    cCountry* player = game_->controller.GetCurrentCountry();
    const bool savedSkip = gSkipEndTurnConfirmation;
    gSkipEndTurnConfirmation = false;

    Key("F1");
    ASSERT_NE(FindOpenDialog(cDialogUstawien::kDialog), nullptr);
    PushSdlMouseMotion(endX, endY);
    Frames(5);
    EXPECT_NE(gHint.HoveredControl(), endTurn) << "the icon's hint over the preferences";
    Capture("wall_preferences.png");
    Click(endX, endY);
    Frames(10);
    EXPECT_EQ(FindOpenDialog(cDialogPotwKoncaTury::kLayoutId), nullptr) << "the end of turn asked under the dialog";
    EXPECT_EQ(game_->controller.GetCurrentCountry(), player);
    EXPECT_FALSE(player->finishedTurn);
    ClickControl(cDialogUstawien::kOk);
    ASSERT_EQ(gTopDialog, nullptr);
    gSkipEndTurnConfirmation = savedSkip;

    // The fleets dialog of a sea zone with the player's ships.
    int node = 0;
    for (const sWezelGrafuMorz& n : game_->seaGraph.Nodes())
        if (n.CountOwnShips() > 0) {
            node = n.id;
            break;
        }
    ASSERT_NE(node, 0) << "a zone with the player's ships";
    game_->Host().OpenFleetsDialog(node);
    Frames(5);
    cDialog* fleets = gTopDialog;
    ASSERT_NE(dynamic_cast<cDialogFlot*>(fleets), nullptr);
    // What lies under a point: a shown control of the minimap or the bar.
    auto panelControlAt = [](int x, int y) -> CDXUTControl* {
        for (cPanel* panel : {gMinimapPanel, gInfoPanel}) {
            if (!panel || !panel->GetVisible()) continue;
            if (CDXUTControl* c = panel->ControlUnderPoint(x, y)) return c;
        }
        return nullptr;
    };
    // The minimap's zoom and colouring buttons.
    auto isMinimapButton = [](const CDXUTControl* c) { return c->GetID() >= 316 && c->GetID() <= 320; };
    const int mapMode = gMapMode, border = gBorderMode, ownership = gOwnershipMode;
    const float zoom = gMapGlobals.requestedZoom;
    int buttonsOver = 0, emptyOver = 0;
    const int left = fleets->Frame()->GetX(), top = fleets->Frame()->GetY();
    const int right = left + fleets->Frame()->GetWidth(), bottom = top + fleets->Frame()->GetHeight();
    for (int y = top + 4; y < bottom - 4; y += 6)
        for (int x = left + 4; x < right - 4; x += 6) {
            CDXUTControl* under = panelControlAt(x, y);
            if (!under) continue;
            CDXUTControl* own = fleets->ControlUnderPoint(x, y);
            if (own && own->GetType() == DXUT_CONTROL_BUTTON && own->IsEnabled() && own->GetHint() &&
                *own->GetHint()) {
                // Onto the dialog's button from a point of the dialog away from it: its hint, not the panel's.
                if (++buttonsOver > 6) continue;
                PushSdlMouseMotion(left + 2, top + 2);
                Frames(2);
                // The window tests share one X server: another test's window mapped under the real pointer can
                // send a motion of its own between ours, so the pointer is put back until the hint settles.
                const bool settled = FramesUntil(
                    [&] {
                        PushSdlMouseMotion(x, y);
                        Frames(1);
                        return gHint.HoveredControl() == own;
                    },
                    std::chrono::seconds(3));
                EXPECT_TRUE(settled) << "the hint over " << own->GetID();
            } else if ((!own || !own->IsEnabled() || own == fleets->Frame()) && isMinimapButton(under) &&
                       emptyOver < 4) {
                ++emptyOver;
                Click(x, y);
                EXPECT_NE(gHint.HoveredControl(), under) << "the hint of " << under->GetID() << " under the dialog";
            }
        }
    EXPECT_GE(buttonsOver, 1) << "a button of the dialog lies over a panel's control";
    EXPECT_GE(emptyOver, 1) << "the dialog's empty space lies over a minimap button";
    Capture("wall_fleets.png");
    EXPECT_EQ(gMapMode, mapMode);
    EXPECT_EQ(gBorderMode, border);
    EXPECT_EQ(gOwnershipMode, ownership);
    EXPECT_EQ(gMapGlobals.requestedZoom, zoom);
    EXPECT_EQ(gTopDialog, fleets);
}

// P opens the purchases dialog over the map; Down and Enter buy an infantry corps into the reserve; the
// information bar's command and Escape close it.
TEST_F(DialogsInWindow, ThePurchasesDialogByItsKey) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    cCountry* player = game_->controller.GetCurrentCountry();
    ASSERT_NE(player, nullptr);
    player->productionPoints = std::max(player->productionPoints, 500.0);
    Key("P");
    Frames(20);
    auto* dialog = dynamic_cast<cDialogZakupow*>(FindOpenDialog(cDialogZakupow::kLayoutId));
    ASSERT_NE(dialog, nullptr);
    Capture("purchases_open.png");
    const sLayoutRect frame = GuiLayout::Get(cDialogZakupow::kLayoutId);
    ExpectFace(frame.x + 6, frame.y + frame.height / 2, "purchases");
    EXPECT_TRUE(HasText(GuiLayout::Get(cDialogZakupow::kTitle))) << "the title";
    EXPECT_TRUE(HasText(GuiLayout::Get(cDialogZakupow::kBuy))) << "the buy button";
    Key("Down");
    EXPECT_EQ(dialog->SelectedItem(), 1) << "the infantry corps";
    const size_t pool = game_->units.landAirPool.size();
    const double pp = player->productionPoints;
    Key("Return");
    Frames(10);
    Capture("purchases.png");
    ASSERT_EQ(game_->units.landAirPool.size(), pool + 1);
    EXPECT_EQ(game_->units.landAirPool.back()->GetType(), 1);
    EXPECT_EQ(game_->units.landAirPool.back()->owner, player->id);
    EXPECT_LT(player->productionPoints, pp);
    // Right twice: the ships, the carrier's counter on the tile.
    Key("Right");
    Key("Right");
    Frames(5);
    Capture("purchases_naval.png");
    EXPECT_EQ(dialog->SelectedItem(), 10);
    ASSERT_NE(dialog->Template(), nullptr);
    EXPECT_EQ(dialog->Template()->GetType(), 40);
    // The information bar's command closes it as it opened it; Escape closes it too.
    game_->Host().ToggleDialog(336);
    Frames(10);
    EXPECT_EQ(FindOpenDialog(cDialogZakupow::kLayoutId), nullptr);
    Key("P");
    Frames(10);
    ASSERT_NE(FindOpenDialog(cDialogZakupow::kLayoutId), nullptr);
    Key("Escape");
    Frames(10);
    EXPECT_EQ(FindOpenDialog(cDialogZakupow::kLayoutId), nullptr);
}

// T opens the research dialog over the map; Enter and Escape close it.
TEST_F(DialogsInWindow, TheResearchDialogByItsKey) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    Key("T");
    Frames(20);
    ASSERT_NE(FindOpenDialog(cDialogResearchu::kLayoutId), nullptr);
    Capture("research.png");
    const sLayoutRect frame = GuiLayout::Get(cDialogResearchu::kLayoutId);
    ExpectFace(frame.x + 6, frame.y + frame.height / 2, "research");
    EXPECT_TRUE(HasText(GuiLayout::Get(cDialogResearchu::kTitle))) << "the title";
    EXPECT_TRUE(HasText(GuiLayout::Get(cDialogResearchu::kClose))) << "the close button";
    Key("Return");
    Frames(10);
    EXPECT_EQ(FindOpenDialog(cDialogResearchu::kLayoutId), nullptr);
    Key("T");
    Frames(10);
    ASSERT_NE(FindOpenDialog(cDialogResearchu::kLayoutId), nullptr);
    Key("Escape");
    Frames(10);
    EXPECT_EQ(FindOpenDialog(cDialogResearchu::kLayoutId), nullptr);
}

namespace {

class DialogTitlesInWindow : public DemoInWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    DialogTitlesInWindow() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
    // The first and last columns of light letters in the middle row of a rectangle; -1 when none.
    std::pair<int, int> TextColumns(const sLayoutRect& r) const {
        const int y = r.y + r.height / 2;
        int first = -1, last = -1;
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int dy = -r.height / 4; dy <= r.height / 4; ++dy)
                if (((At(x, y + dy) >> 16) & 0xFF) > 150 && ColourDistance(At(x, y + dy), kFrameFace) > 100) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

}  // namespace

// The hotkeys dialog's title is centred over the dialog, as the other dialogs' are.
TEST_P(DialogTitlesInWindow, TheHotkeysTitleIsCentred) {
    OpenDialog(new cDialogSkrotowKlawiszowych(), 0);
    Frames(3);
    Capture(("hotkeys_" + std::to_string(width_) + ".png").c_str());
    const sLayoutRect title = GuiLayout::Get(cDialogSkrotowKlawiszowych::kTitle);
    const auto [first, last] = TextColumns(title);
    ASSERT_GE(first, 0) << "the title shows";
    EXPECT_GT(first - title.x, title.width / 4) << "away from the left frame";
    EXPECT_NEAR((first + last) / 2, title.x + title.width / 2, 6) << "its middle at the dialog's";
    Key("Escape");
    EXPECT_EQ(FindOpenDialog(cDialogSkrotowKlawiszowych::kDialog), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, DialogTitlesInWindow,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

namespace {

// The dice of every fight here: the highest die, the lowest per cent, no edge.
class cHighDice : public cCombatDraws {
public:
    int Range(int a, int b) override { return b == 6 ? 6 : a; }
    float Unit() override { return 0.0f; }
};

class CombatResultInWindow : public DemoInWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    CombatResultInWindow() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
};

}  // namespace

// A land battle's result, as the demo's armies fight it: each side's whole text, its outcome last, shows
// without scrolling, and the larger screen shows more lines than the smaller.
TEST_P(CombatResultInWindow, TheOutcomeShowsWithoutScrolling) {
    const int player = game_->controller.GetCurrentCountry()->id;
    const auto [attacker, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr) << "the demo opens with the armies face to face";
    sCombatResult result;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        cAssaultPlan plan;
        plan.defender = static_cast<cJednostka*>(target->unit);
        plan.column = target->column;
        plan.row = target->row;
        for (int direction = HEX_N; direction < kHexDirections; ++direction)
            if (const sHex* hex = game_->map->GetNeighbour(target->column, target->row, direction);
                hex && hex == &game_->map->GetHex(attacker->column, attacker->row))
                plan.SetAttacker(direction, attacker);
        cHighDice dice;
        ASSERT_TRUE(plan.Resolve(result, dice));
    }
    OpenDialog(new cDialogWynikuWalki(result, -1.0f), 0);
    Frames(10);
    Capture(("combat_result_" + std::to_string(width_) + ".png").c_str());
    const int least = width_ >= 1920 ? 12 : 9;  // lines each side's text shows: five at either size before
    for (int id : {907, 914}) {
        auto* memo = dynamic_cast<CDXUTMemo*>(gTopDialog->FindControlById(id));
        ASSERT_NE(memo, nullptr) << id;
        EXPECT_LE(memo->LineCount(), memo->ScrollBar().GetPageSize()) << id << ": " << EncodeUtf8(memo->GetText());
        EXPECT_GE(memo->ScrollBar().GetPageSize(), least) << id;
    }
    ClickControl(cDialogWynikuWalki::kCloseId);
    EXPECT_EQ(FindOpenDialog(cDialogWynikuWalki::kLayoutId), nullptr);

    // A tactical bomber over an enemy air unit's field: the result names the wing, the city and the bombers,
    // each with its fate, and the strike is in both sides' reports.
    cJednostkaLotnicza* bomber = nullptr;
    cJednostkaLotnicza* wing = nullptr;
    for (cJednostkaLotnicza* unit : game_->units.airUnits) {
        if (!unit->IsOnMap()) continue;
        if (!bomber && unit->owner == player && unit->GetType() == kTacticalBomber) bomber = unit;
        if (!wing && game_->IsAtWar(player, unit->owner)) wing = unit;
    }
    ASSERT_NE(bomber, nullptr);
    ASSERT_NE(wing, nullptr);
    const std::wstring wingName = wing->GetName();
    const int wingOwner = wing->owner;
    const size_t reportsBefore = game_->reportLog.Reports().size();
    sCombatResult strike;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        cHighDice dice;
        BombardHex(*game_, game_->map->GetHex(wing->column, wing->row), strike, *bomber, dice);
    }
    EXPECT_NE(strike.defenderDetails.find(wingName), std::wstring::npos) << EncodeUtf8(strike.defenderDetails);
    EXPECT_NE(strike.attackerDetails.find(bomber->GetName()), std::wstring::npos) << EncodeUtf8(strike.attackerDetails);
    for (int country : {player, wingOwner}) {
        bool told = false;
        for (size_t i = reportsBefore; i < game_->reportLog.Reports().size(); ++i) {
            const sReport& report = game_->reportLog.Reports()[i];
            told = told || (report.countryId == country && report.text.find(wingName) != std::wstring::npos);
        }
        EXPECT_TRUE(told) << "country " << country;
    }
    OpenDialog(new cDialogWynikuWalki(strike, -1.0f), 0);
    Frames(10);
    Capture(("air_strike_result_" + std::to_string(width_) + ".png").c_str());
    for (int id : {907, 914}) {
        auto* memo = dynamic_cast<CDXUTMemo*>(gTopDialog->FindControlById(id));
        ASSERT_NE(memo, nullptr) << id;
        EXPECT_LE(memo->LineCount(), memo->ScrollBar().GetPageSize()) << id << ": " << EncodeUtf8(memo->GetText());
    }
    ClickControl(cDialogWynikuWalki::kCloseId);
}

namespace {

// Every line of a memo of the top dialog (or of a panel) shows without scrolling.
void ExpectWholeMemo(cDialog& dialog, int id, const char* what) {
    auto* memo = dynamic_cast<CDXUTMemo*>(dialog.FindControlById(id));
    ASSERT_NE(memo, nullptr) << what;
    EXPECT_LE(memo->LineCount(), memo->ScrollBar().GetPageSize()) << what << ": " << EncodeUtf8(memo->GetText());
}

// The die of every fight here.
class cFixedDice : public cCombatDraws {
public:
    explicit cFixedDice(int die) : die_(die) {}
    int Range(int a, int b) override { return b == 6 ? die_ : a; }
    float Unit() override { return 0.0f; }

private:
    int die_;
};

}  // namespace

// Two units assault one: the attack panel names both, and the result shows each attacker's loss and the
// defender's outcome without scrolling. An interception that turns the bombers back shows the defender's
// whole story, its "was not hit" last.
TEST_P(CombatResultInWindow, ATwoUnitAssaultAndAnInterceptionShowEveryOutcome) {
    const int player = game_->controller.GetCurrentCountry()->id;
    const auto [first, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr) << "the demo opens with the armies face to face";
    auto plan = std::make_unique<cAssaultPlan>();
    {
        GameLockGuard lock(__FILE__, __LINE__);
        plan->defender = static_cast<cJednostka*>(target->unit);
        plan->column = target->column;
        plan->row = target->row;
        // The first attacker where it stands; a second one of the player's brought to another side of the
        // defender when none stands there yet.
        for (int direction = HEX_N; direction < kHexDirections; ++direction) {
            sHex* hex = game_->map->GetNeighbour(target->column, target->row, direction);
            if (hex && hex->unit == first) plan->SetAttacker(direction, first);
        }
        for (int direction = HEX_N; direction < kHexDirections && plan->CountDirections() < 2; ++direction) {
            sHex* hex = game_->map->GetNeighbour(target->column, target->row, direction);
            if (!hex || hex->IsWater() || plan->attackers[direction]) continue;
            if (hex->unit && hex->unit->owner == player && hex->unit->GetCategory() == kCategoryLand) {
                plan->SetAttacker(direction, static_cast<cJednostka*>(hex->unit));
                continue;
            }
            if (hex->unit) continue;
            for (cJednostkaLadowa* unit : game_->units.landUnits) {
                if (unit == first || unit->owner != player || !unit->IsOnMap() || unit->GetActionPoints() <= 0) continue;
                game_->map->GetHex(unit->column, unit->row).unit = nullptr;
                unit->column = hex->column;
                unit->row = hex->row;
                hex->unit = unit;
                plan->SetAttacker(direction, unit);
                break;
            }
        }
        ASSERT_EQ(plan->CountDirections(), 2);
        game_->controller.assaultPlan = std::make_unique<cAssaultPlan>(*plan);
    }
    std::vector<std::wstring> names;
    for (const cJednostka* unit : plan->attackers)
        if (unit) names.push_back(unit->GetName());
    game_->Host().UpdateAttackOdds();
    if (gAttackPanel->IsHidden()) game_->OnPanelCommand(0, 450, nullptr);
    Frames(10);
    Capture(("attack_panel_two_" + std::to_string(width_) + ".png").c_str());
    ExpectWholeMemo(*gAttackPanel, cAttackPanel::kAttackers, "the attack panel's attackers");

    sCombatResult result;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        game_->controller.assaultPlan.reset();
        cHighDice dice;
        ASSERT_TRUE(plan->Resolve(result, dice));
    }
    game_->Host().UpdateAttackOdds();
    OpenDialog(new cDialogWynikuWalki(result, -1.0f), 0);
    Frames(10);
    Capture(("two_unit_assault_" + std::to_string(width_) + ".png").c_str());
    for (int id : {907, 914}) ExpectWholeMemo(*gTopDialog, id, "the assault's result");
    auto* attackers = dynamic_cast<CDXUTMemo*>(gTopDialog->FindControlById(907));
    ASSERT_NE(attackers, nullptr);
    for (const std::wstring& name : names)
        EXPECT_NE(std::wstring(attackers->GetText()).find(name), std::wstring::npos) << EncodeUtf8(name);
    ClickControl(cDialogWynikuWalki::kCloseId);

    // A bomber of the player over an enemy unit that an enemy fighter guards, until the fighter turns one back.
    bool turnedBack = false;
    for (int die = 1; die <= 6 && !turnedBack; ++die) {
        sCombatResult strike;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            for (cJednostkaLotnicza* bomber : game_->units.airUnits) {
                if (bomber->owner != player || !bomber->IsOnMap() || bomber->GetType() == kFighter) continue;
                for (cJednostkaLadowa* enemy : game_->units.landUnits) {
                    if (!enemy->IsOnMap() || !game_->IsAtWar(player, enemy->owner)) continue;
                    const cCountry* defender = game_->countries.ById(enemy->owner);
                    if (!defender || !FindInterceptor(*defender, *game_, enemy->column, enemy->row)) continue;
                    cFixedDice dice(die);
                    BombardHex(*game_, game_->map->GetHex(enemy->column, enemy->row), strike, *bomber, dice);
                    break;
                }
                break;
            }
        }
        turnedBack = strike.kind == kCombatInterception && strike.interceptionSucceeded;
        if (!turnedBack) continue;
        OpenDialog(new cDialogWynikuWalki(strike, -1.0f), 0);
        Frames(10);
        Capture(("interception_" + std::to_string(width_) + ".png").c_str());
        for (int id : {907, 914}) ExpectWholeMemo(*gTopDialog, id, "the interception's result");
        ClickControl(cDialogWynikuWalki::kCloseId);
    }
    EXPECT_TRUE(turnedBack) << "an interception turned the bombers back";

    // A tactical bomber over an enemy corps in a city that a fighter guards, the fighter beaten off: the
    // defender's block tells the interception, the corps, the city the bombs spare and the port, every line
    // shown, the city's last.
    bool throughToTheCity = false;
    for (int die = 1; die <= 6 && !throughToTheCity; ++die) {
        sCombatResult strike;
        std::wstring cityName;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            cJednostkaLotnicza* bomber = nullptr;
            for (cJednostkaLotnicza* unit : game_->units.airUnits)
                if (!bomber && unit->owner == player && unit->IsOnMap() && unit->GetType() == kTacticalBomber) bomber = unit;
            ASSERT_NE(bomber, nullptr);
            bomber->SetActionPoints(std::max(1, bomber->GetActionPoints()));
            for (cJednostkaLadowa* enemy : game_->units.landUnits) {
                if (!enemy->IsOnMap() || !game_->IsAtWar(player, enemy->owner)) continue;
                sHex& hex = game_->map->GetHex(enemy->column, enemy->row);
                const cCountry* defender = game_->countries.ById(enemy->owner);
                if (!hex.city || !defender || !FindInterceptor(*defender, *game_, enemy->column, enemy->row)) continue;
                cityName = hex.city->GetName();
                cFixedDice dice(die);
                BombardHex(*game_, hex, strike, *bomber, dice);
                break;
            }
        }
        throughToTheCity = strike.interceptionFought && !strike.interceptionSucceeded && !cityName.empty();
        if (!throughToTheCity) continue;
        OpenDialog(new cDialogWynikuWalki(strike, -1.0f), 0);
        Frames(10);
        Capture(("interception_over_a_city_" + std::to_string(width_) + ".png").c_str());
        for (int id : {907, 914}) ExpectWholeMemo(*gTopDialog, id, "the strike over the city");
        auto* defender = dynamic_cast<CDXUTMemo*>(gTopDialog->FindControlById(914));
        ASSERT_NE(defender, nullptr);
        EXPECT_NE(std::wstring(defender->GetText()).find(cityName), std::wstring::npos) << EncodeUtf8(defender->GetText());
        ClickControl(cDialogWynikuWalki::kCloseId);
    }
    EXPECT_TRUE(throughToTheCity) << "a bomber came through a fighter to a corps in a city";
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, CombatResultInWindow,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
