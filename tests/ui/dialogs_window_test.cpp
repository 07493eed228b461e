// The in-game dialogs in a real window under Xvfb, over the demo game that the program's own calls load
// and start, driven by genuine input events through the window's queue: the new-turn notice, a message
// box, the yes/no, text and list dialogs with an owner, a real assault's result, and the end of the turn
// with the computer's turns and the next notice. Each is checked by its pixels; BRV_SCREENSHOT_DIR keeps
// the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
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
#include "map/hex_map.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "test_support.h"
#include "ui/combat_result_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/game_start.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"
#include "units/unit.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameFace = 0xFF34495E;  // the skin's dialog face

int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

class cOwner : public cDialog {
public:
    cOwner() : cDialog(-1) {}
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override { answers.push_back(controlId); }
    std::vector<int> answers;
};

class DialogsInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        previousDir_ = fs::current_path();
        // A game folder of our own: the built data linked, Settings.ini ours, the computer without pauses and
        // the player's combat result waiting for a click.
        for (const auto& entry : fs::directory_iterator(BRV_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "data" || name == "lang_ENG.db") fs::create_symlink(entry.path(), dir_.path() / name);
        }
        std::string settings = ReadBytes(std::string(BRV_GAME_DIR) + "/data/Settings.ini");
        for (const char* key : {"AICombatAfter", "AICombatBefore", "AICombatResult", "AIDeployAfter", "AIDeployBefore",
                                "AIMoveAfter", "AIMoveBefore", "AIMoveBetween", "AIReplacementAfter",
                                "AIReplacementBefore", "HumanCombatResult"}) {
            const std::string line = std::string(key) + " = 1000";
            const size_t at = settings.find(line);
            ASSERT_NE(at, std::string::npos) << key;
            settings.replace(at, line.size(), std::string(key) + (std::string(key) == "HumanCombatResult" ? " = -1" : " = 0"));
        }
        WriteBytes(dir_ / "Settings.ini", settings);
        fs::current_path(dir_.path());
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        previousDriver_ = driver ? driver : "";
        setenv("BRV_RENDERER", "software", 1);
        ClearAppCallbacks();
        if (!UseVideoDriver("x11")) GTEST_SKIP() << "no X11 video";
        switched_ = true;
        StartUpBeforeWindow();
        SeedRandom(1939);
        ASSERT_EQ(CreateAppWindow(VersionTitle(), kWidth, kHeight, false), S_OK);
        InitSounds();
        const std::string db = ReadBytes("lang_ENG.db");
        cStringBase::SetExpectedDigest(Md5Hex(db));
        ASSERT_TRUE(gStringBase.Load("lang_LANGID.db", true));
        // The pointer rests mid-screen, away from the scrolling edges.
        PushSdlMouseMotion(640, 400);
        PumpMessages();
        StartDemoGame();
        // Once the game's input is in: the game tracks the pointer from its next event.
        PushSdlMouseMotion(640, 400);
        PumpMessages();
        game_ = CurrentGame();
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        if (!switched_) {
            if (!previousDir_.empty()) fs::current_path(previousDir_);
            return;
        }
        ShutDown();
        DestroyAppWindow();
        ClearAppCallbacks();
        UseVideoDriver(previousDriver_.empty() ? "offscreen" : previousDriver_);
        unsetenv("BRV_RENDERER");
        fs::current_path(previousDir_);
    }

    void Frames(int count) {
        for (int k = 0; k < count; ++k) {
            PumpMessages();
            RenderFrame();
        }
    }
    // Frames until the condition holds; false when it did not within the bound.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // One frame drawn as the program draws it, its pixels kept.
    void Capture(const char* name) {
        SetFrameRenderCallback([this, name](double time, float elapsed) {
            OnFrameRender(time, elapsed);
            ASSERT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels_));
            if (const char* dir = std::getenv("BRV_SCREENSHOT_DIR")) SaveBackBufferPng(std::string(dir) + "/" + name);
        });
        Frames(1);
        SetFrameRenderCallback(OnFrameRender);
    }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * kWidth + x] | 0xFF000000u; }
    // A point inside a dialog's face, beside its left edge, below its top: the skin's face colour.
    void ExpectFace(int x, int y, const char* what) {
        EXPECT_LE(ColourDistance(At(x, y), kFrameFace), 24) << what << " at " << x << "," << y;
    }
    // Light letters on the dark face somewhere in the row of the rectangle.
    bool HasText(const sLayoutRect& r) const {
        const int y = r.y + r.height / 2;
        for (int x = r.x; x < r.x + r.width; ++x)
            if (ColourDistance(At(x, y), kFrameFace) > 100 && ((At(x, y) >> 16) & 0xFF) > 150) return true;
        return false;
    }
    void Click(int x, int y) {
        PushSdlMouseMotion(x, y);
        PushSdlMouseButton(1, true, 1, x, y);
        Frames(2);
        PushSdlMouseButton(1, false, 1, x, y);
        Frames(3);
    }
    void ClickControl(int id) {
        cDialog* top = gTopDialog;
        ASSERT_NE(top, nullptr);
        CDXUTControl* control = top->FindControlById(id);
        ASSERT_NE(control, nullptr) << id;
        Click(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
    }
    void Key(const char* name) {
        PushSdlKey(name, true);
        Frames(1);
        PushSdlKey(name, false);
        Frames(2);
    }
    bool PlayersTurn() {
        const cCountry* current = game_->controller.GetCurrentCountry();
        return game_->GetState() == kGamePlayerTurn && current && current->humanControlled;
    }
    // The centre of a hex on the screen.
    void HexPoint(int column, int row, int& x, int& y) {
        float fx = 0, fy = 0;
        game_->map->HexScreenPosition(column, row, fx, fy);
        x = static_cast<int>((fx + 83.0f) * gMapGlobals.currentZoom);
        y = static_cast<int>((fy + 83.0f) * gMapGlobals.currentZoom);
    }

    TempDir dir_;
    fs::path previousDir_;
    std::string previousDriver_;
    bool switched_ = false;
    cGame* game_ = nullptr;
    std::vector<uint32_t> pixels_;
};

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
    cJednostkaLadowa* attacker = nullptr;
    sHex* target = nullptr;
    for (cJednostkaLadowa* unit : game_->units.landUnits) {
        if (unit->owner != player || unit->GetActionPoints() <= 0 || !unit->IsOnMap()) continue;
        for (int direction = 1; direction <= 6 && !target; ++direction) {
            sHex* hex = game_->map->GetNeighbour(unit->column, unit->row, direction);
            if (hex && hex->unit && hex->unit->GetCategory() == kCategoryLand && game_->IsAtWar(player, hex->unit->owner))
                target = hex;
        }
        if (target) {
            attacker = unit;
            break;
        }
    }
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
