// The event choice dialog under both layout tables: its height and place, the buttons a row apart, the
// e-mail game's button, no picture, many options, keys doing nothing, and the answer of a pressed button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "kit/text_codec.h"
#include "scenario_fixture.h"
#include "tests/game/game_fixture.h"
#include "ui/event_dialog.h"
#include "units/convoy.h"
#include "units/strategic_movement.h"

namespace {

// Options are numbered from 1, matching the answers the dialog gives, so "Option 2" sits behind
// button 4002 and answers 2. The image is empty by default, which leaves a request without a
// picture.
sEventChoiceRequest Request(int options, bool pbem, const std::wstring& image = L"") {
    sEventChoiceRequest request;
    request.eventId = 1002;
    request.countryId = 1;
    request.title = L"War economy";
    request.description = L"The cabinet asks for more factories.";
    request.image = image;
    request.pbem = pbem;
    for (int n = 1; n <= options; ++n) request.options.push_back({L"Option " + std::to_wstring(n), L"Tip " + std::to_wstring(n)});
    return request;
}

struct sTable {
    const char* file;
    int width, height;
};

}  // namespace

class EventDialog : public DialogFixture, public ::testing::WithParamInterface<sTable> {
protected:
    // The expected positions in the tests are read back from the table loaded here, so no test may
    // call GuiLayout::Get before this has run. The screen size must belong to the same table as
    // the file.
    void SetUp() override {
        DialogFixture::SetUp();
        UseRecordingBackend(GetParam().width, GetParam().height);
        GuiLayout::Load(LayoutPath(GetParam().file));
    }
    // The height the rows give for n button rows without a picture.
    static int ExpectedTotal(int rows) {
        const sLayoutRect title = GuiLayout::Get(781), description = GuiLayout::Get(783), button = GuiLayout::Get(785),
                          step = GuiLayout::Get(786);
        // The taller of the two columns decides, measured from the title's y. Say title.y is 10,
        // the description ends at 140, a step is 30 and button.y is 20: three rows need 110, so
        // the description wins and the total is 150; twenty rows need 620 and give 630.
        return title.y + std::max(description.y + description.height, rows * step.height + button.y);
    }
};

TEST_P(EventDialog, PlacesItsButtonsARowApartAroundTheMiddleLine) {
    const sLayoutRect frame = GuiLayout::Get(780), button = GuiLayout::Get(785), step = GuiLayout::Get(786);
    // The same three options with and without the e-mail game's button show that the extra row
    // counts in the height.
    const struct {
        int options;
        bool pbem;
    } cases[] = {{3, false}, {3, true}, {1, false}, {20, false}};
    for (const auto& c : cases) {
        // The dialog's callback holds a reference to this vector, so the dialog has to be gone
        // before the pass ends.
        std::vector<int> answers;
        auto* dialog = Open(new cDialogEventu(Request(c.options, c.pbem), [&](int n) { answers.push_back(n); }));
        const int rows = c.options + (c.pbem ? 1 : 0);
        EXPECT_EQ(dialog->TotalHeight(), ExpectedTotal(rows)) << c.options;
        // Centred on the frame's middle line, never above the screen's top.
        EXPECT_EQ(dialog->Top(), std::max((frame.y + frame.height) / 2 - ExpectedTotal(rows) / 2, 0)) << c.options;
        EXPECT_FALSE(dialog->HasPicture());
        EXPECT_EQ(dialog->FindControlById(784), nullptr);
        // The description spans the picture's side as well, as far as the buttons reach.
        const sLayoutRect description = GuiLayout::Get(783), picture = GuiLayout::Get(784);
        CDXUTControl* memo = dialog->FindControlById(783);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->GetX() + memo->GetWidth(), button.x + button.width);
        EXPECT_GT(memo->GetX() + memo->GetWidth(), picture.x + picture.width / 2);
        EXPECT_EQ(memo->GetHeight(), description.height);
        for (int n = 1; n <= rows; ++n) {
            CDXUTControl* control = dialog->FindControlById(4000 + n);
            ASSERT_NE(control, nullptr) << n;
            // The first button is one button.y below the dialog's top and takes no step; the third
            // is two steps further down.
            EXPECT_EQ(control->GetY(), dialog->Top() + button.y + (n - 1) * step.height) << n;
            EXPECT_EQ(control->GetX(), button.x);
            const auto* text = static_cast<CDXUTButton*>(control);
            if (n <= c.options) {
                EXPECT_EQ(text->GetText(), L"Option " + std::to_wstring(n));
                EXPECT_EQ(std::wstring(control->GetHint()), L"Tip " + std::to_wstring(n));
            } else {
                EXPECT_EQ(text->GetText(), L"Save and exit");
            }
        }
        // The id after the last row must be free: three options without the e-mail button end at
        // 4003, so 4004 finds nothing.
        EXPECT_EQ(dialog->FindControlById(4001 + rows), nullptr);
        ASSERT_NE(dialog->Frame(), nullptr);
        EXPECT_FALSE(dialog->Frame()->IsMovable());
        EXPECT_EQ(dialog->Frame()->GetY(), dialog->Top());
        EXPECT_EQ(dialog->Frame()->GetHeight(), dialog->TotalHeight());
        // Keys do nothing: only a button closes it.
        Key(*dialog, 13);
        Key(*dialog, 27);
        EXPECT_EQ(gOpenDialogs.size(), 1u);
        EXPECT_TRUE(answers.empty());
        // The next pass expects exactly one open dialog, so this one has to leave the stack first.
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}

TEST_P(EventDialog, APressedOptionAnswersOnceAndCloses) {
    std::vector<int> answers;
    auto* dialog = Open(new cDialogEventu(Request(3, false), [&](int n) { answers.push_back(n); }));
    Click(*dialog, 4002);
    // Comparing the whole vector checks both the number of the option and that the callback ran
    // just once.
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_TRUE(gOpenDialogs.empty());
    DestroyRetiredDialogs();
}

TEST_P(EventDialog, AMissingOrUnsafePictureShowsNone) {
    for (const wchar_t* image : {L"nothere.png", L"../../etc/passwd", L"a\\b.png"}) {
        // The log is captured before the dialog is built, and anew for each image, so a warning
        // from an earlier name cannot satisfy the check.
        CapturedLog log;
        auto* dialog = Open(new cDialogEventu(Request(2, false, image), [](int) {}));
        EXPECT_FALSE(dialog->HasPicture()) << image;
        EXPECT_EQ(dialog->TotalHeight(), ExpectedTotal(2));
        EXPECT_TRUE(log.Contains(L"WARNING: the event picture")) << image;
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}

INSTANTIATE_TEST_SUITE_P(BothTables, EventDialog,
                         ::testing::Values(sTable{"GUI_1280x720.csv", 1280, 720}, sTable{"GUI_1920x1080.csv", 1920, 1080}));

// The e-mail game's button saves the game before it answers; a failed save is told and the dialog stays.
TEST_F(DialogFixture, TheSaveAndExitButtonSavesOrSaysWhyNot) {
    // A scenario's game: the save reads itself back before it is kept.
    GameFolder folder;
    PutFixture(folder, kFixtureScenarioDir, false);
    cLoadedGame game;
    game.Load(kFixtureScenario, false);
    game->info.pbem = true;
    game->info.pbemGameName = L"Channel";
    game->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}};
    game->countries.ById(1)->pbemPlayer = 1;
    game->countries.ById(1)->humanControlled = true;
    for (bool fails : {true, false}) {
        // The injected function returns false to make the save fail, hence the negation.
        game->Saves().failureInjection = [fails](int) { return !fails; };
        std::vector<int> answers;
        auto* dialog = Open(new cDialogEventu(Request(2, true), [&](int n) { answers.push_back(n); }));
        CapturedLog log;
        // Two options take 4001 and 4002, so the save button is 4003.
        Click(*dialog, 4003);
        if (fails) {
            EXPECT_TRUE(answers.empty());
            EXPECT_NE(FindOpenDialog(cDialogEventu::kLayoutId), nullptr);
            EXPECT_NE(FindOpenDialog(8000), nullptr) << "the failure is told";
        } else {
            // The button answers with its own constant, not with its row number 3.
            EXPECT_EQ(answers, std::vector<int>{kEventChoiceSavedAndExit});
            EXPECT_EQ(FindOpenDialog(cDialogEventu::kLayoutId), nullptr);
            EXPECT_TRUE(std::filesystem::exists(folder.Path("data/pbem/Channel/Info.ini")));
        }
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}
