// A failed save in a real window under Xvfb: the quick save and the autosave into a save folder that may not be
// changed show their box with the cause, which stays over the map until the player presses its button; closed
// unread by a screen that closes every dialog, it opens again when the next turn opens.
// BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <linux/fs.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo_window_fixture.h"
#include "inode_flag.h"
#include "countries/country.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/dialog_stack.h"
#include "ui/info_panel.h"
#include "ui/pause_menu.h"

namespace {

using namespace demo_window;

// The save folder made read-only for the test's lifetime. Root ignores permission bits, so the folder is made
// immutable (which refuses root too); a user without that right gets the bits taken away instead.
class cReadOnlyFolder {
public:
    explicit cReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
        if (SetImmutable(true)) {
            immutable_ = true;
        } else if (::geteuid() != 0) {
            std::error_code error;
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, error);
            bits_ = !error;
        }
    }
    ~cReadOnlyFolder() {
        if (immutable_) SetImmutable(false);
        std::error_code error;
        if (bits_) fs::permissions(folder_, fs::perms::owner_all, error);
    }
    cReadOnlyFolder(const cReadOnlyFolder&) = delete;
    cReadOnlyFolder& operator=(const cReadOnlyFolder&) = delete;
    bool Made() const { return immutable_ || bits_; }

private:
    bool SetImmutable(bool on) { return SetInodeFlag(folder_.string(), FS_IMMUTABLE_FL, on); }
    fs::path folder_;
    bool immutable_ = false;
    bool bits_ = false;
};

class SaveFailureInWindow : public DemoInWindow {
protected:
    // The open box (a text dialog) whose body holds the text; null when none is open.
    cDialogTekstowy* BoxSaying(const std::wstring& text) {
        GameLockGuard lock(nullptr, 0);
        for (cDialog* dialog : gOpenDialogs) {
            auto* box = dynamic_cast<cDialogTekstowy*>(dialog);
            if (!box) continue;
            auto* body = dynamic_cast<CDXUTStatic*>(
                box->FindControlById(cDialogTekstowy::kLayoutIndex + cDialogTekstowy::kBodyOffset));
            if (body && body->GetText().find(text) != std::wstring::npos) return box;
        }
        return nullptr;
    }
    // The start of what the English texts say of data\save being read-only (the system's words follow).
    static std::wstring Cause() {
        const std::wstring cause = Format(std::wstring_view(gStringBase.LookupText("save_fault_read_only")),
                                          std::wstring(L"data\\save"), std::wstring(L"\u0001"));
        return cause.substr(0, cause.find(L'\u0001'));
    }
    // The end-turn button and the question's Yes.
    void EndTurn() {
        ASSERT_NE(gInfoPanel, nullptr);
        CDXUTControl* endTurn = gInfoPanel->FindControlById(343);
        ASSERT_NE(endTurn, nullptr);
        Click(endTurn->GetX() + endTurn->GetWidth() / 2, endTurn->GetY() + endTurn->GetHeight() / 2);
        Frames(30);
        ASSERT_NE(FindOpenDialog(701), nullptr) << "the question before the end of the turn";
        ClickControl(cDialogPotwKoncaTury::kYesId);
        Frames(150);
    }
    void ClickOnScreen(int id) {
        ASSERT_NE(gCurrentMenu, nullptr);
        CDXUTControl* control = gCurrentMenu->FindControlById(id);
        ASSERT_NE(control, nullptr) << id;
        Click(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
    }
};

TEST_F(SaveFailureInWindow, AQuickSaveAndAnAutosaveIntoAReadOnlyFolderTellTheCauseUntilThePlayerActs) {
    PlayersTurnBegun();
    ASSERT_TRUE(game_->Saves().Save(L"Slot", true).Saved()) << "a save the quick save writes over";
    auto readOnly = std::make_unique<cReadOnlyFolder>(dir_.path() / "data" / "save");
    if (!readOnly->Made()) GTEST_SKIP() << "no way here to make a folder read-only for this user";

    // The quick save: the pause menu's save, then a click on the save's row with Ctrl held.
    Key("Escape");
    ClickOnScreen(cPauseMenu::kSave);
    auto* dialog = dynamic_cast<cDialogZapisuGry*>(gTopDialog);
    ASSERT_NE(dialog, nullptr);
    auto* list = dynamic_cast<CDXUTListBox*>(dialog->FindControlById(cDialogZapisuGry::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSize(), 1);
    ASSERT_EQ(list->GetItem(0)->Cell(0), L"Slot");
    const sRect& rows = list->RowsRect();
    PushSdlKey("Left Ctrl", true, kTestCtrl);
    Frames(1);
    Click(rows.left + 20, rows.top + list->GetRowHeight() / 2);
    PushSdlKey("Left Ctrl", false);
    Frames(1);
    EXPECT_EQ(FindOpenDialog(cDialogZapisuGry::kDialog), nullptr) << "back on the map";
    // Many frames later (the mode's hint on the status line every frame) the box is still there.
    Frames(150);
    cDialogTekstowy* box = BoxSaying(Cause());
    ASSERT_NE(box, nullptr) << "the quick save's refusal with its cause";
    EXPECT_NE(BoxSaying(L"\"Slot\""), nullptr);
    EXPECT_EQ(gTopDialog, box);
    Capture("quick_save_refused.png");
    ExpectFace(box->Box().x + 14, box->Box().y + box->Box().height / 2, "the box");
    EXPECT_TRUE(PlayersTurn()) << "the game goes on";
    ClickControl(box->OkId());
    EXPECT_EQ(BoxSaying(Cause()), nullptr) << "gone once the player pressed OK";

    // The autosave at the end of the turn, which hands play to the next country, a player at this machine: its
    // box opens over the new-turn notice (the turn's change closes every dialog open before it) and stays.
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (auto& country : game_->countries)
            if (country.get() != game_->countries.Closer()) country->humanControlled = true;
    }
    ASSERT_NO_FATAL_FAILURE(EndTurn());
    box = BoxSaying(Cause());
    ASSERT_NE(box, nullptr) << "the autosave's refusal with its cause";
    EXPECT_NE(BoxSaying(L"\"autosave\""), nullptr);
    EXPECT_NE(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr) << "the next player's notice under it";
    EXPECT_EQ(gTopDialog, box);
    Capture("autosave_refused.png");
    ExpectFace(box->Box().x + 14, box->Box().y + box->Box().height / 2, "the box");

    // A sea battle's screen closes every dialog before the player read the box: the next turn's opening shows
    // it again (the folder writable by then, so no new refusal joins it), until the player presses its button.
    {
        GameLockGuard lock(__FILE__, __LINE__);
        CloseTopDialogs(-1);
    }
    Frames(3);
    EXPECT_EQ(BoxSaying(Cause()), nullptr);
    readOnly.reset();
    ASSERT_NO_FATAL_FAILURE(EndTurn());
    box = BoxSaying(Cause());
    ASSERT_NE(box, nullptr) << "the autosave's refusal again at the next turn";
    EXPECT_NE(BoxSaying(L"\"autosave\""), nullptr);
    EXPECT_EQ(gTopDialog, box);
    Capture("autosave_refused_again.png");
    Key("Return");
    EXPECT_EQ(BoxSaying(Cause()), nullptr) << "gone once the player pressed its button";
    ASSERT_NE(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr);
    Click(200, 200);
    Frames(3);
    ASSERT_NO_FATAL_FAILURE(EndTurn());
    EXPECT_EQ(BoxSaying(Cause()), nullptr) << "acknowledged, it does not come back";
}

}  // namespace
