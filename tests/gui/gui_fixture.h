// A toolkit fixture: recording drawing backend, a layout table in memory, and the framework services watched.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gui/dxut_controls.h"
#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/render.h"
#include "test_support.h"

// What a test dialog's callback saw, and what the sound service was asked to play.
struct sSeenEvent {
    unsigned event;
    int id;
    bool operator==(const sSeenEvent&) const = default;
};

// Main font colours of the test layout (record 1) and of record 3.
inline constexpr uint32_t kMainPrimary = 0xFFE0E0C0;
inline constexpr uint32_t kMainSecondary = 0xFFFFD040;
inline constexpr uint32_t kThirdPrimary = 0xFF80C0FF;

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a message to the dialog with the point in screen coordinates.
    bool Mouse(CDXUTDialog& dialog, unsigned msg, int x, int y, WPARAM wParam = 0);
    bool Key(CDXUTDialog& dialog, unsigned msg, unsigned vk);
    // Press and release of a key.
    void Tap(CDXUTDialog& dialog, unsigned vk);
    void Click(CDXUTDialog& dialog, int x, int y);
    // Makes the dialog record its events into `events`.
    void Watch(CDXUTDialog& dialog);

    std::vector<sSeenEvent> events;
    std::vector<sSeenEvent> sounds;
    std::vector<CDXUTControl*> hintReports;  // every control told to the hint (null included)
    CDXUTControl* hinted = nullptr;
    // Sets a layout entry (x, y, width, height).
    static void Layout(int id, int x, int y, int w, int h);
    // A character message (typing, or the control codes Ctrl+letters give).
    bool Char(CDXUTDialog& dialog, wchar_t c);
    void Type(CDXUTDialog& dialog, const std::wstring& text);
    // Mouse wheel notches (positive away from the user) at a screen point.
    bool Wheel(CDXUTDialog& dialog, int notches, int x, int y);
    // Keys held while the next messages arrive (VK_SHIFT, VK_CONTROL).
    std::set<unsigned> held;
    std::wstring clipboard;
    // Line height of the recorder's fixed font for layout font record 1 (the controls' main font).
    static int MainFontHeight();
    double now = 10.0;
    double resetTime = 1.0;
    cRecordingBackend* recorder = nullptr;
};

// The fixture run from the game folder, so that dialogs draw from our generated GUI.png.
class GameFolderGuiTest : public GuiTest {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(BRV_GAME_DIR);
        GuiTest::SetUp();
    }
    void TearDown() override {
        GuiTest::TearDown();
        std::filesystem::current_path(previous_);
    }

private:
    std::filesystem::path previous_;
};
