// What the in-game dialogs' tests share: the shipped layout and English texts over the recording backend,
// a recorder of the click sounds, and a check that every dialog is closed and freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "gui/dxut_control.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/md5.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "shipped_english.h"
#include "test_support.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/main_thread_jobs.h"



inline std::wstring LayoutPath(const char* name) {
    const std::string path = std::string(BRV_SOURCE_DIR) + "/data/" + name;
    return std::wstring(path.begin(), path.end());
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load(LayoutPath("GUI_1280x720.csv"));
        GetGuiResources().OnDeviceCreated();
        LoadShippedEnglish();
        GuiFramework().playGuiEventSound = [this](unsigned, int id, CDXUTControl*) { sounds.push_back(id); };
        baseline_ = cDialog::LiveCount();
    }
    void TearDown() override {
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        RunQueuedMainThreadJobs();
        ResetGuiFrameworkHooks();
        EXPECT_TRUE(gOpenDialogs.empty());
        EXPECT_EQ(cDialog::LiveCount(), baseline_) << "a dialog leaked";
    }
    // Opens the dialog on the stack (the stack owns it from now on).
    template <class T>
    T* Open(T* dialog) {
        OpenDialog(dialog, 0);
        return dialog;
    }
    // A click of the control as the player makes it (with its sound).
    static void Click(cDialog& dialog, int id) {
        CDXUTControl* control = dialog.FindControlById(id);
        ASSERT_NE(control, nullptr) << id;
        dialog.SendControlEvent(0x101, true, control);
    }
    static void Key(cDialog& dialog, unsigned key) { dialog.OnKeyboard(key, true, false); }

    std::vector<int> sounds;  // ids of the controls whose click sounded

private:
    int baseline_ = 0;
};

// Records the answers it gets as an owner.
class cAnswerRecorder : public cDialog {
public:
    cAnswerRecorder() : cDialog(-1) {}
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override { answers.push_back(controlId); }
    std::vector<int> answers;
};
