// What the preferences, pause and save tests share: a game folder of their own as the working directory,
// the shipped layout, the recording backend and a fresh preferences store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game_test_support.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/gui_resources.h"
#include "platform/render.h"
#include "platform/thread_check.h"
#include "shell/frame_loop.h"
#include "test_support.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/menu.h"

class PrefsScreens : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        InstallScreenWiring();
        UseRecordingBackend(1280, 720);
        GetGuiResources().OnDeviceCreated();
        Settings::ResetToBuiltIns();
        folder.Put("Settings.ini", "[Main]\r\nResolutionX = 1280\r\nResolutionY = 720\r\n");
        ASSERT_TRUE(Settings::Load());
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load(Widen(std::string(TestSourceDir()) + "/data/GUI_1280x720.csv"));
    }
    void TearDown() override {
        CloseTopDialogs(-1);
        if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
        DestroyRetiredMenus();
        DestroyRetiredDialogs();
        ClearAppCallbacks();
        Settings::ResetToBuiltIns();
    }
    static std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    GameFolder folder;
    CapturedLog log;
};
