// The demo game in a real window under Xvfb, loaded and started by the program's own calls, for the tests
// that drive the map screen with genuine input events and check it by its pixels. BRV_SCREENSHOT_DIR keeps the
// pictures.
#pragma once

#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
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
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "test_support.h"
#include "ui/combat_result_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/intro.h"
#include "ui/main_menu.h"
#include "ui/game_start.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"
#include "ui/sea_battle_menu.h"
#include "units/unit.h"

namespace demo_window {

namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 720;
constexpr uint32_t kFrameFace = 0xFF34495E;  // the skin's dialog and panel face

inline int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

class DemoInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        previousDir_ = fs::current_path();
        // A game folder of our own: the built data linked, Settings.ini ours, the computer without pauses and
        // the player's combat result waiting for a click.
        // The saves a test makes (the autosave at Q among them) stay in its own folder.
        for (const auto& entry : fs::directory_iterator(BRV_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            // A plain file is copied: the game reads no file linked in from elsewhere, only folders.
            if (name == "lang_ENG.db") fs::copy_file(entry.path(), dir_.path() / name);
            if (name != "data") continue;
            fs::create_directory(dir_.path() / name);
            for (const auto& part : fs::directory_iterator(entry.path())) {
                const std::string partName = part.path().filename().string();
                if (partName == "save" || partName == "pbem") continue;
                if (part.is_directory())
                    fs::create_symlink(part.path(), dir_.path() / name / partName);
                else
                    fs::copy_file(part.path(), dir_.path() / name / partName);
            }
            fs::create_directory(dir_.path() / name / "save");
            fs::create_directory(dir_.path() / name / "pbem");
        }
        std::string settings = ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/Settings.ini");
        for (const char* key : {"AICombatAfter", "AICombatBefore", "AICombatResult", "AIDeployAfter", "AIDeployBefore",
                                "AIMoveAfter", "AIMoveBefore", "AIMoveBetween", "AIReplacementAfter",
                                "AIReplacementBefore", "HumanCombatResult"}) {
            // Whatever value is shipped: the line up to its end.
            const size_t at = settings.find(std::string("\n") + key + " = ");
            ASSERT_NE(at, std::string::npos) << key;
            const size_t end = settings.find_first_of("\r\n", at + 1);
            settings.replace(at + 1, end - at - 1,
                             std::string(key) + (std::string(key) == "HumanCombatResult" ? " = -1" : " = 0"));
        }
        // The screen size the test asked for, with its layout table.
        for (const auto& [key, value] : {std::pair{std::string("ResolutionX = 1280"), "ResolutionX = " + std::to_string(width_)},
                                         std::pair{std::string("ResolutionY = 720"), "ResolutionY = " + std::to_string(height_)}}) {
            const size_t at = settings.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            settings.replace(at, key.size(), value);
        }
        WriteBytes(dir_ / "Settings.ini", settings);
        fs::current_path(dir_.path());
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        previousDriver_ = driver ? driver : "";
        setenv("BRV_RENDERER", "software", 1);
        ClearAppCallbacks();
        if (!UseVideoDriver("x11")) GTEST_SKIP() << "no X11 video";
        OnlyPushedPointer(true);
        switched_ = true;
        InstallClock();
        StartUpBeforeWindow();
        SeedRandom(1939);
        ASSERT_EQ(CreateAppWindow(VersionTitle(), width_, height_, false), S_OK);
        InitSounds();
        const std::string db = ReadBytes("lang_ENG.db");
        cStringBase::SetExpectedDigest(Md5Hex(db));
        ASSERT_TRUE(gStringBase.Load("lang_LANGID.db", true));
        // The pointer rests mid-screen, away from the scrolling edges.
        PushSdlMouseMotion(640, 400);
        PumpMessages();
        // A test that sets its game up as a player does begins at the main menu.
        // The end of the intro as the program has it, then the demo game (as --demo starts it) or the menu.
        FinishIntro(!startDemo_);
        if (startDemo_) StartDemoGame();
        // Once the game's input is in: the game tracks the pointer from its next event.
        PushSdlMouseMotion(640, 400);
        PumpMessages();
        game_ = CurrentGame();
        if (startDemo_) {
            ASSERT_NE(game_, nullptr);
        }
    }
    void TearDown() override {
        if (!switched_) {
            if (!previousDir_.empty()) fs::current_path(previousDir_);
            return;
        }
        ShutDown();
        DestroyAppWindow();
        OnlyPushedPointer(false);
        ClearAppCallbacks();
        UseVideoDriver(previousDriver_.empty() ? "offscreen" : previousDriver_);
        SetClockSource(nullptr);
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
            PlaySeaBattleOut();
            Frames(1);
        }
        return done();
    }
    // A sea battle met at the end of an impulse opens its screen for the human side, and its opening stage a
    // message box: a test waiting past the impulse closes the box, lets the battle play itself out and closes
    // the screen, through their own keys.
    void PlaySeaBattleOut() {
        if (game_ && game_->GetState() == kGameSeaBattles && dynamic_cast<cDialogTekstowy*>(gTopDialog)) {
            Key("Return");
            return;
        }
        auto* screen = dynamic_cast<cSeaBattleMenu*>(gCurrentMenu);
        if (!screen) return;
        auto usable = [&](int id) {
            CDXUTControl* control = screen->FindControlById(id);
            return control && control->IsEnabled() && control->IsVisible();
        };
        if (usable(cSeaBattleMenu::kClose))
            screen->OnKeyboard('C', true, false);
        else if (usable(cSeaBattleMenu::kAutoEnd))
            screen->OnKeyboard('E', true, false);
    }
    // The program's clock, which drives the controls' fades (and the game's animations): the real time, or
    // held still and moved on by the test, so that what a frame shows does not hang on how fast frames come.
    // It never goes back.
    void HoldClock() {
        std::lock_guard lock(clock_.mutex);
        clock_.heldAt = clock_.RunningLocked();
        clock_.held = true;
    }
    void AdvanceClock(double seconds) {
        std::lock_guard lock(clock_.mutex);
        clock_.heldAt += seconds;
    }
    // Runs on from where it was held.
    void RunClock() {
        std::lock_guard lock(clock_.mutex);
        clock_.held = false;
        clock_.offset += clock_.heldAt - clock_.RunningLocked();
    }
    // One frame drawn as the program draws it, its pixels kept.
    void Capture(const char* name) {
        SetFrameRenderCallback([this, name](double time, float elapsed) {
            OnFrameRender(time, elapsed);
            ASSERT_TRUE(ReadPixels({0, 0, width_, height_}, pixels_));
            if (const char* dir = std::getenv("BRV_SCREENSHOT_DIR")) SaveBackBufferPng(std::string(dir) + "/" + name);
        });
        Frames(1);
        SetFrameRenderCallback(OnFrameRender);
    }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)] | 0xFF000000u; }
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
    // A right click, the pointer left resting there.
    void RightClick(int x, int y) {
        PushSdlMouseMotion(x, y);
        Frames(2);
        PushSdlMouseButton(3, true, 1, x, y);
        Frames(2);
        PushSdlMouseButton(3, false, 1, x, y);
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
    // The worker writes the current country under the game lock; a test reads it as a frame would.
    bool PlayersTurn() {
        GameLockGuard lock(__FILE__, __LINE__);
        const cCountry* current = game_->controller.GetCurrentCountry();
        return game_->GetState() == kGamePlayerTurn && current && current->humanControlled;
    }
    int CurrentCountryId() {
        GameLockGuard lock(__FILE__, __LINE__);
        const cCountry* current = game_->controller.GetCurrentCountry();
        return current ? current->id : 0;
    }
    // The first frame of the player's turn, the new-turn notice closed by a click on the map.
    void PlayersTurnBegun() {
        ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
        Frames(30);
        if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
        ASSERT_EQ(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr);
    }
    // A land unit of the player with action points and an enemy land unit on a hex beside it, looked for on
    // all six sides; nulls when there is none.
    std::pair<cJednostkaLadowa*, sHex*> LandUnitFacingAnEnemy(int player) {
        for (cJednostkaLadowa* unit : game_->units.landUnits) {
            if (unit->owner != player || unit->GetActionPoints() <= 0 || !unit->IsOnMap()) continue;
            for (int direction = HEX_N; direction < kHexDirections; ++direction) {
                sHex* hex = game_->map->GetNeighbour(unit->column, unit->row, direction);
                if (hex && hex->unit && hex->unit->GetCategory() == kCategoryLand &&
                    game_->IsAtWar(player, hex->unit->owner))
                    return {unit, hex};
            }
        }
        return {nullptr, nullptr};
    }
    // The player's first land unit on the map on a hex no pick marks; null when there is none.
    const cJednostkaLadowa* OwnUnitOffTheMarks(int player) const {
        for (const cJednostkaLadowa* unit : game_->units.landUnits)
            if (unit->owner == player && unit->IsOnMap() &&
                !(game_->map->GetHex(unit->column, unit->row).highlightBits & 0x1fffc))
                return unit;
        return nullptr;
    }
    // The centre of a hex on the screen.
    void HexPoint(int column, int row, int& x, int& y) {
        float fx = 0, fy = 0;
        game_->map->HexScreenPosition(column, row, fx, fy);
        x = static_cast<int>((fx + 83.0f) * gMapGlobals.currentZoom);
        y = static_cast<int>((fy + 83.0f) * gMapGlobals.currentZoom);
    }
    // A click on the hex, the map centred on it first.
    void ClickHex(int column, int row) {
        game_->map->CenterAtHex(column, row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(column, row, x, y);
        Click(x, y);
        Frames(3);
    }

    void InstallClock() {
        clock_.start = std::chrono::steady_clock::now();
        clock_.offset = GlobalTime();
        SetClockSource([this] {
            std::lock_guard lock(clock_.mutex);
            return clock_.held ? clock_.heldAt : clock_.RunningLocked();
        });
    }

    // The window's size: a test may set another shipped size before SetUp.
    int width_ = kWidth, height_ = kHeight;
    bool startDemo_ = true;  // false: SetUp leaves the program at its main menu, with no game
    TempDir dir_;
    fs::path previousDir_;
    std::string previousDriver_;
    bool switched_ = false;
    cGame* game_ = nullptr;
    std::vector<uint32_t> pixels_;
    // Read by the worker too.
    struct {
        std::mutex mutex;
        std::chrono::steady_clock::time_point start;
        double offset = 0.0;
        bool held = false;
        double heldAt = 0.0;
        double RunningLocked() const {
            return offset + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } clock_;
};

// The demo game at the shipped screen size the test's parameter names.
class SizedDemoInWindow : public DemoInWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    SizedDemoInWindow() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
    // A screenshot's name for this size.
    std::string Shot(const std::string& what) const { return what + "_" + std::to_string(width_) + ".png"; }
};

}  // namespace demo_window
