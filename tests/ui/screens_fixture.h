// The game screens' tests: a game folder of their own as the working directory, the shipped 1280 x 720 layout
// and English texts, a recording backend, the screens routed as in the program, and loads recorded instead of run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/png_io.h"
#include "platform/render.h"
#include "platform/thread_check.h"
#include "shell/frame_loop.h"
#include "test_support.h"
#include "dialog_fixture.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/menu.h"
#include "ui/scenario_menu.h"

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        SetMainThread();
        InstallScreenWiring();
        backend_ = &UseRecordingBackend(1280, 720);
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load(Widen(std::string(BRV_SOURCE_DIR) + "/data/GUI_1280x720.csv"));
        LoadShippedEnglish();
        gLastScenarioName = L"xyz";
        previousLoad_ = gLoadScenario;
        gLoadScenario = [this](const sLoadRequest& request) { loads.push_back(request); };
    }
    void TearDown() override {
        CloseTopDialogs(-1);
        DeleteCurrentGame();
        if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
        DestroyRetiredMenus();
        DestroyRetiredDialogs();
        ClearAppCallbacks();
        gLoadScenario = previousLoad_;
        std::error_code ignored;
        std::filesystem::current_path(previousDir_, ignored);
    }

    static std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    // Writes a file below the game folder, creating its folders; `relative` uses '/'.
    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = dir_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path.string(), bytes);
    }
    void PutPicture(const std::string& relative, uint32_t colour) const {
        std::filesystem::path path = dir_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        sArgbImage image{8, 8, std::vector<uint32_t>(64, colour)};
        ASSERT_TRUE(SavePngFile(path.string(), image));
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(dir_.path() / relative); }

    // A game of the named countries, built in code and installed as the current game (the test ends it).
    cGame& MakeGame(const std::vector<std::wstring>& names) {
        auto host = std::make_unique<cRecordingHost>();
        host_ = host.get();
        cGame* game = new cGame(std::move(host));
        game->saveSettingsOnEnd = false;
        int id = 0;
        for (const std::wstring& name : names) {
            cCountry record;
            record.id = ++id;
            record.isActive = true;
            record.name = name;
            record.politicalStrength = 10;
            record.difficulty = 2;
            game->countries.AppendCopyOf(record);
        }
        game->info.savedVersion = 1.14f;
        return *game;
    }

    template <class T>
    static T* Control(int id) {
        return gCurrentMenu ? dynamic_cast<T*>(gCurrentMenu->FindControlById(id)) : nullptr;
    }
    // A GUI event of the control as the player makes it, routed as the program routes it.
    static void Event(unsigned event, int id) {
        CDXUTControl* control = gCurrentMenu ? gCurrentMenu->FindControlById(id) : nullptr;
        OnMenuGuiEvent(event, id, control);
    }

    TempDir dir_;
    std::filesystem::path previousDir_;
    cRecordingBackend* backend_ = nullptr;
    cRecordingHost* host_ = nullptr;
    std::vector<sLoadRequest> loads;
    std::function<void(const sLoadRequest&)> previousLoad_;
};
