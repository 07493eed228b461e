// The frame render's order in every game state, the routing of window messages and GUI events, and the
// teardown of a game and its textures.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/dialog_stack.h"
#include "shell/frame_loop.h"
#include "kit/game_lock.h"
#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/render_frame.h"
#include "framework/sound_effects.h"
#include "framework/texture.h"
#include "gui/dxut_controls.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/thread_check.h"
#include "test_support.h"
#include "ui/dialog.h"
#include "ui/main_thread_jobs.h"
#include "ui/menu.h"
#include "ui/panel.h"

namespace {

std::vector<std::string> gCalls;

class cFakeGame : public cGameSession {
public:
    explicit cFakeGame(eGameState state, bool* deleted = nullptr) : state(state), deleted_(deleted) {}
    ~cFakeGame() override {
        if (deleted_) *deleted_ = true;
    }
    eGameState GetState() const override { return state; }
    void Render(float) override { gCalls.push_back("game"); }
    void OnPanelCommand(unsigned, int id, CDXUTControl*) override { gCalls.push_back("command " + std::to_string(id)); }
    void EndGame() override { gCalls.push_back("end game"); }
    eGameState state;

private:
    bool* deleted_;
};

class cFakeMenu : public cMenu {
public:
    void OnRender(float) override { gCalls.push_back("menu"); }
    void OnGuiEvent(unsigned, int id, CDXUTControl*) override { gCalls.push_back("menu event " + std::to_string(id)); }
    void OnMouse(bool left, bool, bool, bool, bool, int, int x, int) override {
        gCalls.push_back("menu mouse " + std::to_string(x) + (gHint.leftHeld == left ? " tracked" : " untracked"));
    }
    void OnKeyboard(unsigned key, bool down, bool) override {
        if (down) gCalls.push_back("menu key " + std::to_string(key));
    }
};

class cNamedDialog : public cDialog {
public:
    cNamedDialog(int id, std::string name) : cDialog(id), name_(std::move(name)) {}
    void OnRender(float) override { gCalls.push_back("dialog " + name_); }
    void OnGuiEvent(unsigned, int id, CDXUTControl*) override {
        gCalls.push_back(name_ + " event " + std::to_string(id));
    }
    void OnKeyboard(unsigned key, bool down, bool) override {
        if (down) gCalls.push_back(name_ + " key " + std::to_string(key));
    }

private:
    std::string name_;
};

class cNamedPanel : public cPanel {
public:
    cNamedPanel(int id, std::string name) : cPanel(id), name_(std::move(name)) {
        // One button at the same spot in every panel: whichever is asked first takes the click.
        CreateButton(id, L"x", 100, 100, 50, 20);
        SetCallback([this](unsigned, int control, CDXUTControl*) { gCalls.push_back(name_ + " click " + std::to_string(control)); });
    }
    void OnGuiEvent(unsigned, int id, CDXUTControl*) override { gCalls.push_back(name_ + " event " + std::to_string(id)); }

private:
    std::string name_;
};

// Closes itself from its own controls' events, then goes on as a dialog answering its owner would.
class cSelfClosingDialog : public cDialog {
public:
    cSelfClosingDialog(std::string name, int* freed) : cDialog(20), name_(std::move(name)), freed_(freed) {
        CreateButton(21, L"close", 500, 500, 50, 20);
        CreateRadioButton(22, 1, L"a", 500, 600, 50, 20, true);
        CreateRadioButton(23, 1, L"b", 500, 630, 50, 20, false);
        SetCallback(OnTopDialogGuiEvent);
    }
    ~cSelfClosingDialog() override { ++*freed_; }
    void OnGuiEvent(unsigned, int id, CDXUTControl*) override {
        CloseTopDialogs(1);
        gCalls.push_back(name_ + " closed by " + std::to_string(id));
    }

private:
    std::string name_;
    int* freed_;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        InstallScreenWiring();
        recorder_ = &UseRecordingBackend(1024, 768);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1024;
        gResolutionY = 768;
        gCalls.clear();
    }
    void TearDown() override {
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        RunQueuedMainThreadJobs();
        for (cPanel** panel : {&gInfoPanel, &gUnitPanel, &gHexPanel, &gAttackPanel, &gDiplomacyPanel, &gMinimapPanel}) {
            delete *panel;
            *panel = nullptr;
        }
        if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
        DestroyRetiredMenus();
        delete gGame;
        gGame = nullptr;
        ResetGuiToolkitState();
        ClearAppCallbacks();
    }
    static bool Click(int x, int y) {
        bool taken = false;
        MsgProc(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y), &taken);
        bool down = taken;
        MsgProc(WM_LBUTTONUP, 0, MakeLParam(x, y), &taken);
        return down;
    }
    cRecordingBackend* recorder_ = nullptr;
};

}  // namespace

TEST_F(FrameLoop, TheFrameDrawsGameScreenTwiceDialogsInEveryState) {
    gCurrentMenu = new cFakeMenu();
    OpenDialog(new cNamedDialog(10, "bottom"), 0);
    OpenDialog(new cNamedDialog(-5, "negative"), 0);
    auto* hidden = new cNamedDialog(11, "hidden");
    hidden->SetVisible(false);
    OpenDialog(hidden, 0);
    OpenDialog(new cNamedDialog(0, "top"), 0);
    const std::vector<std::string> withoutGame = {"menu", "menu", "dialog bottom", "dialog top"};
    for (eGameState state : {kGameLoading, kGameLoaded, kGamePaused, kGameEndOfImpulse, kGameSeaBattles,
                             kGameSeaBattleScreen, kGamePlayerTurn, kGamePlayerUnitMoving, kGameComputerTurn,
                             kGameComputerUnitMoving, kGameCameraScrolling, kGameEnding}) {
        delete gGame;
        gGame = new cFakeGame(state);
        gCalls.clear();
        OnFrameRender(0.0, 0.016f);
        std::vector<std::string> expected = withoutGame;
        bool map = state != kGameLoading && state != kGameLoaded && state != kGameSeaBattleScreen;
        if (map) expected.insert(expected.begin(), "game");
        EXPECT_EQ(gCalls, expected) << "state " << state;
        EXPECT_EQ(gLockDepth.load(), 0);
    }
    // No game and no screen: the dialogs alone.
    delete gGame;
    gGame = nullptr;
    ReplaceCurrentMenu(gCurrentMenu);
    DestroyRetiredMenus();
    gCalls.clear();
    OnFrameRender(0.0, 0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog bottom", "dialog top"}));
}

TEST_F(FrameLoop, AFailedSceneDrawsNothingLogsAndReleasesTheLock) {
    gCurrentMenu = new cFakeMenu();
    recorder_->failBeginScene = true;
    CapturedLog log;
    OnFrameRender(0.0, 0.016f);
    recorder_->failBeginScene = false;
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(log.Contains(L"-- Begin scene problem ("));
    EXPECT_EQ(gLockDepth.load(), 0);
}

TEST_F(FrameLoop, MessagesGoToTheShownTopDialogAloneElseTheScreenAndNeverPastTheScreen) {
    gGame = new cFakeGame(kGamePlayerTurn);
    gDiplomacyPanel = new cNamedPanel(601, "diplomacy");
    auto* menu = new cFakeMenu();
    menu->CreateButton(71, L"m", 300, 300, 50, 20);
    menu->SetVisible(true);
    gCurrentMenu = menu;
    auto* dialog = new cNamedDialog(10, "dialog");
    dialog->CreateButton(11, L"d", 500, 500, 50, 20);
    dialog->SetCallback(OnTopDialogGuiEvent);
    OpenDialog(dialog, 0);

    EXPECT_TRUE(Click(510, 505));
    EXPECT_FALSE(Click(310, 305)) << "the screen under a shown dialog takes nothing";
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog event 11"}));

    gCalls.clear();
    dialog->SetVisible(false);
    EXPECT_FALSE(Click(510, 505)) << "a hidden top dialog takes nothing";
    EXPECT_TRUE(Click(310, 305));
    EXPECT_FALSE(Click(110, 105)) << "with a screen, the panels never see a message";
    EXPECT_EQ(gCalls, (std::vector<std::string>{"menu event 71"}));
}

// A shown dialog is a wall over the map screen's panels: its empty space, and any point beside it, passes
// no click, hover or hint to the panel controls under it; its own button over a panel's control shows its
// own hint.
TEST_F(FrameLoop, AShownDialogIsAWallOverThePanels) {
    gGame = new cFakeGame(kGamePlayerTurn);
    gMinimapPanel = new cNamedPanel(315, "minimap");  // its button at (100, 100)
    gInfoPanel = new cNamedPanel(343, "info");        // the same, and two more
    gInfoPanel->CreateButton(344, L"under", 100, 200, 50, 20);
    gInfoPanel->CreateButton(345, L"beside", 600, 100, 50, 20);
    CDXUTControl* under = gInfoPanel->FindControlById(344);
    CDXUTControl* beside = gInfoPanel->FindControlById(345);
    auto* dialog = new cNamedDialog(10, "dialog");
    dialog->SetLocation(50, 50);
    dialog->SetSize(300, 300);
    CDXUTButton* close = nullptr;
    dialog->CreateButton(11, L"close", 50, 50, 50, 20, 0, false, &close);  // over the panels' first buttons
    dialog->SetCallback(OnTopDialogGuiEvent);
    auto move = [](int x, int y) {
        bool taken = false;
        MsgProc(WM_MOUSEMOVE, 0, MakeLParam(x, y), &taken);
    };

    // A dialog beneath, its button hovered, and a panel's button hovered: the pointer rests on them when the
    // top dialog opens.
    auto* lower = new cNamedDialog(12, "lower");
    CDXUTButton* lowerButton = nullptr;
    lower->CreateButton(13, L"lower", 700, 300, 50, 20, 0, false, &lowerButton);
    OpenDialog(lower, 0);
    move(710, 305);
    ASSERT_TRUE(lowerButton->IsMouseOver());
    lower->SetVisible(false);
    move(110, 205);
    ASSERT_EQ(gHint.HoveredControl(), under);
    lower->SetVisible(true);
    OpenDialog(dialog, 0);
    move(112, 206);
    EXPECT_FALSE(under->IsMouseOver()) << "the control under the dialog is left";
    EXPECT_FALSE(lowerButton->IsMouseOver()) << "and the one of the dialog beneath";
    EXPECT_EQ(gHint.HoveredControl(), nullptr) << "the dialog's empty space shows no hint of what lies under it";
    EXPECT_FALSE(Click(112, 206)) << "the click on its empty space reaches nothing under it";
    move(610, 105);
    EXPECT_EQ(gHint.HoveredControl(), nullptr) << "beside the dialog, the panels take no hover";
    EXPECT_FALSE(Click(610, 105)) << "nor a click";
    EXPECT_TRUE(gCalls.empty());

    // The dialog's own button over the panels' ones: its hint, and the click is its own.
    move(110, 105);
    EXPECT_EQ(gHint.HoveredControl(), close);
    EXPECT_TRUE(Click(110, 105));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog event 11"}));

    // Hidden (waiting for a pick on the map) over a hidden one, it leaves the panels the pointer again.
    gCalls.clear();
    lower->SetVisible(false);
    dialog->SetVisible(false);
    move(610, 105);
    EXPECT_EQ(gHint.HoveredControl(), beside);
    EXPECT_TRUE(Click(610, 105));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"info click 345"}));
}

// A message over a screen (a failed load's over the loading screen) answers Enter and Escape; the screen gets
// its keys back once the dialog is hidden or gone.
TEST_F(FrameLoop, KeysGoToTheShownTopDialogBeforeTheScreen) {
    auto* menu = new cFakeMenu();
    menu->SetVisible(true);
    gCurrentMenu = menu;
    auto* dialog = new cNamedDialog(10, "dialog");
    OpenDialog(dialog, 0);
    OnMenuKeyboard(VK_RETURN, true, false);
    OnMenuKeyboard(VK_ESCAPE, true, false);
    dialog->SetVisible(false);
    OnMenuKeyboard(VK_RETURN, true, false);
    CloseTopDialogs(1);
    OnMenuKeyboard(VK_ESCAPE, true, false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"dialog key " + std::to_string(VK_RETURN),
                                                "dialog key " + std::to_string(VK_ESCAPE),
                                                "menu key " + std::to_string(VK_RETURN),
                                                "menu key " + std::to_string(VK_ESCAPE)}));
}

TEST_F(FrameLoop, WithoutAScreenThePanelsTakeMessagesInTheirOrder) {
    gDiplomacyPanel = new cNamedPanel(601, "diplomacy");
    gHexPanel = new cNamedPanel(401, "hex");
    gUnitPanel = new cNamedPanel(351, "unit");
    gAttackPanel = new cNamedPanel(451, "attack");
    gMinimapPanel = new cNamedPanel(315, "minimap");
    gInfoPanel = new cNamedPanel(336, "info");
    EXPECT_FALSE(Click(110, 105)) << "no game: no panel";
    gGame = new cFakeGame(kGameLoaded);
    EXPECT_FALSE(Click(110, 105)) << "a loaded game that has not started: no panel";
    EXPECT_TRUE(gCalls.empty());
    static_cast<cFakeGame*>(gGame)->state = kGamePlayerTurn;
    // The side panels from the top down (the one shown last first: the hex panel raised over a new game's
    // order), then the minimap and the bar. Each panel that took the click goes, and the next is asked.
    ResetSidePanelOrder();
    RaiseSidePanel(gHexPanel);
    const std::map<std::string, cPanel**> slots = {{"diplomacy", &gDiplomacyPanel}, {"hex", &gHexPanel},
                                                   {"unit", &gUnitPanel},           {"attack", &gAttackPanel},
                                                   {"minimap", &gMinimapPanel},     {"info", &gInfoPanel}};
    std::vector<std::string> order;
    for (size_t k = 0; k < slots.size(); ++k) {
        gCalls.clear();
        EXPECT_TRUE(Click(110, 105));
        ASSERT_EQ(gCalls.size(), 1u);
        order.push_back(gCalls[0]);
        cPanel** panel = slots.at(gCalls[0].substr(0, gCalls[0].find(' ')));
        delete *panel;
        *panel = nullptr;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"hex click 401", "diplomacy click 601", "attack click 451",
                                               "unit click 351", "minimap click 315", "info click 336"}));
    EXPECT_FALSE(Click(110, 105));
}

TEST_F(FrameLoop, GuiEventsReachTheirReceivers) {
    gUnitPanel = new cNamedPanel(351, "unit");
    gAttackPanel = new cNamedPanel(451, "attack");
    gDiplomacyPanel = new cNamedPanel(601, "diplomacy");
    OnSidePanelEvent(0x101, 42, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"unit event 42", "attack event 42", "diplomacy event 42"}));

    gCalls.clear();
    OnTopDialogGuiEvent(0x101, 5, nullptr);
    OnPanelCommandEvent(0x101, 6, nullptr);
    OnMenuGuiEvent(0x101, 7, nullptr);
    EXPECT_TRUE(gCalls.empty()) << "no top dialog, no game, no screen: nobody";

    auto* below = new cNamedDialog(10, "below");
    OpenDialog(below, 0);
    auto* top = new cNamedDialog(11, "top");
    OpenDialog(top, 0);
    gGame = new cFakeGame(kGamePlayerTurn);
    gCurrentMenu = new cFakeMenu();
    OnTopDialogGuiEvent(0x101, 5, nullptr);
    OnPanelCommandEvent(0x101, 6, nullptr);
    OnMenuGuiEvent(0x101, 7, nullptr);
    top->SetVisible(false);
    OnTopDialogGuiEvent(0x101, 8, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"top event 5", "command 6", "menu event 7"}));
}

TEST_F(FrameLoop, TheScreenMouseTracksTheHintFirst) {
    gCurrentMenu = new cFakeMenu();
    gHint.leftHeld = false;
    OnMenuMouse(true, false, false, false, false, 0, 33, 44);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"menu mouse 33 tracked"}));
    EXPECT_EQ(gHint.mouseX, 33);
}

// The map takes the pointer back from a screen (the pause menu resumed): a right click made on the screen, or
// a press still held from it, is not the map's, whose camera would take its release for a cancel.
TEST_F(FrameLoop, TheMapTakesNoPressMadeOnTheScreenItComesBackFrom) {
    gCurrentMenu = new cFakeMenu();
    gHint.Init(20, 20, 0, nullptr);
    OnMenuMouse(false, true, false, false, false, 0, 33, 44);
    OnMenuMouse(false, false, false, false, false, 0, 33, 44);
    ASSERT_TRUE(gHint.rightReleased) << "the screen's own click";
    InstallGameCallbacks();
    EXPECT_FALSE(gHint.rightReleased);
    InstallMenuCallbacks();
    OnMenuMouse(false, true, false, false, false, 0, 33, 44);
    InstallGameCallbacks();
    EXPECT_FALSE(gHint.rightDragging);
    gHint.TrackMouse(false, false, 35, 44);
    EXPECT_FALSE(gHint.rightReleased) << "held across, its release is nobody's click";
    gHint.TrackMouse(false, true, 35, 44);
    gHint.TrackMouse(false, false, 35, 44);
    EXPECT_TRUE(gHint.rightReleased) << "the map's own next click";
}

TEST_F(FrameLoop, DeletingTheGameKeepsTheStartUpPicturesAndTheDefaultFlag) {
    for (cTexture& slot : gTextureSlots) slot.CreateBlank(4, 4);
    bool deleted = false;
    gGame = new cFakeGame(kGamePlayerTurn, &deleted);
    DeleteGameAndTextures();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"end game"}));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(gGame, nullptr);
    for (int slot = 0; slot < kTextureSlotCount; ++slot) {
        bool kept = slot <= 2 || slot == 11;
        EXPECT_EQ(gTextureSlots[slot].texture != 0, kept) << "slot " << slot;
    }
    for (cTexture& slot : gTextureSlots) slot.Release();
    DeleteGameAndTextures();  // no game: only the textures
}


// A dialog that closes itself from inside its own message handling (its button, or one of its radio
// buttons while the group is being cleared) is still there until the message has been handled, and freed
// right after.
TEST_F(FrameLoop, ADialogClosingItselfFromItsOwnControlIsFreedWhenTheMessageIsDone) {
    struct sCase {
        const char* name;
        int x, y;
        bool programEvents;
        const char* expected;
    };
    for (const sCase& test : {sCase{"button", 510, 505, false, "self closed by 21"},
                              sCase{"radio group", 505, 635, true, "self closed by 22"}}) {
        SCOPED_TRACE(test.name);
        gCalls.clear();
        auto* below = new cNamedDialog(10, "below");
        OpenDialog(below, 0);
        int freed = 0;
        auto* self = new cSelfClosingDialog("self", &freed);
        self->EnableNonUserEvents(test.programEvents);
        OpenDialog(self, 0);
        int live = cDialog::LiveCount();
        EXPECT_TRUE(Click(test.x, test.y));
        EXPECT_EQ(gCalls, (std::vector<std::string>{test.expected})) << "one event: the closed dialog hears no more";
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(cDialog::LiveCount(), live - 1);
        EXPECT_EQ(RetiredDialogCount(), 0u);
        EXPECT_EQ(gTopDialog, below);
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}

TEST_F(FrameLoop, AControlEventReachesTheTopDialogOnlyFromItsOwnControls) {
    auto* lower = new cNamedDialog(10, "lower");
    CDXUTButton* lowerButton = nullptr;
    lower->CreateButton(11, L"l", 0, 0, 10, 10, 0, false, &lowerButton);
    OpenDialog(lower, 0);
    // The worker opens a dialog over it while the lower one's control is still reporting.
    auto* upper = new cNamedDialog(12, "upper");
    CDXUTButton* upperButton = nullptr;
    upper->CreateButton(13, L"u", 0, 0, 10, 10, 0, false, &upperButton);
    OpenDialog(upper, 0);
    OnTopDialogGuiEvent(0x101, 11, lowerButton);
    OnTopDialogGuiEvent(0x101, 13, upperButton);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"upper event 13"}));
}

TEST_F(FrameLoop, WhatTheWorkerPostsRunsUnderTheLockAtTheNextFrameBeforeAnythingIsDrawn) {
    gCurrentMenu = new cFakeMenu();
    CreateGameLock();
    std::thread([] { RunOnMainThread([] { gCalls.push_back(GameLockHeldByThisThread() > 0 ? "refresh locked" : "refresh"); }); })
        .join();
    EXPECT_TRUE(gCalls.empty()) << "nothing runs on the worker";
    OnFrameRender(0.0, 0.016f);
    DestroyGameLock();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"refresh locked", "menu", "menu"}));
    gCalls.clear();
    OnFrameRender(0.0, 0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"menu", "menu"})) << "run once";
}

namespace {

// A screen that, inside its own event handler, retires itself and shows progress frames (as a loader does).
class cLoadingMenu : public cMenu {
public:
    void OnRender(float) override { gCalls.push_back("frame"); }
    void OnGuiEvent(unsigned, int, CDXUTControl*) override {
        RenderFrame();
        ReplaceCurrentMenu(this);
        RenderFrame();
        gCalls.push_back(RetiredMenuCount() == 1 ? "still alive" : "destroyed early");
    }
};

TEST_F(FrameLoop, RenderFrameFromInsideAHandlerRunsWholeFramesAndKeepsTheRetiredScreen) {
    ASSERT_EQ(CreateAppWindow(L"frames", 320, 200, false), S_OK);
    InstallFrameRunner();
    SetFramePause(0);
    auto* menu = new cLoadingMenu();
    gCurrentMenu = menu;
    // Drawn once per frame before the handler retires it, not at all afterwards; the screen lives on until the
    // handler has returned.
    OnMenuGuiEvent(EVENT_BUTTON_CLICKED, 1, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"frame", "frame", "still alive"}));
    EXPECT_EQ(RetiredMenuCount(), 0u);
    gCalls.clear();
    RenderFrame();  // outside a handler: one frame with its frame render
    SetFrameRenderCallback([](double, float) { gCalls.push_back("render"); });
    RenderFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"render"}));
    SetFrameRunner(nullptr);
    DestroyAppWindow();
}

}  // namespace

// The worker's sound effects play at the next frame on every screen, not only when a game's frame move
// updates the music.
TEST_F(FrameLoop, EffectsAskedForOnTheWorkerPlayAtTheNextFrame) {
    TempDir dir;
    WriteToneWav(dir / "boom.wav", 200);
    ASSERT_TRUE(AudioAcquire());  // on this thread, as the program's start-up does on the main thread
    auto effect = std::make_unique<cSoundEffect>();
    ASSERT_TRUE(effect->Load(dir / "boom.wav"));
    gSoundEffects[SFX_LAND_COMBAT] = std::move(effect);
    float volume = gSfxVolume;
    gSfxVolume = 1.0f;
    gCurrentMenu = new cFakeMenu();
    std::thread([] { PlaySoundEffect(SFX_LAND_COMBAT); }).join();
    EXPECT_EQ(AudioQueuedCount(), 1) << "not played on the worker";
    OnFrameRender(0.0, 0.016f);
    EXPECT_EQ(AudioQueuedCount(), 0);
    EXPECT_GT(gSoundEffects[SFX_LAND_COMBAT]->LastGain(), 0.0f);
    gSoundEffects[SFX_LAND_COMBAT].reset();
    AudioRelease();
    gSfxVolume = volume;
}
