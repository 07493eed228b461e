// The message box: fitted to its title and body, '%' shown and measured as it stands, and closed by OK,
// Enter or Escape (the keys without the click sound).
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "platform/render.h"
#include "platform/text.h"
#include "ui/message_box.h"
#include "ui/program_host.h"

namespace {

using MessageBox = DialogFixture;

// Box entries of the test's own at 1400-1404: margins whose sum is odd.
constexpr int kOddIndex = 1400;
void SetOddLayout() {
    GuiLayout::Set(kOddIndex, {430, 190, 420, 200});
    GuiLayout::Set(kOddIndex + 1, {24, 18, 25, 30});
    GuiLayout::Set(kOddIndex + 3, {28, 8, 28, 18});
    GuiLayout::Set(kOddIndex + 4, {570, 20, 140, 34});
}

}  // namespace

TEST_F(MessageBox, FitsItsTexts) {
    SetOddLayout();
    // The recording backend's font: every character half the cell height wide (the controls' font: 20).
    const struct {
        const char* what;
        int index;
        std::wstring title, body;
        int x, width;
    } cases[] = {
        {"fits", cDialogTekstowy::kLayoutIndex, L"Short", L"", 430, 420},
        {"wider by 38", cDialogTekstowy::kLayoutIndex, std::wstring(41, L'W'), L"", 411, 458},
        {"odd excess 39 widens by 38", kOddIndex, std::wstring(41, L'W'), L"", 411, 458},
        {"'%' as it stands", cDialogTekstowy::kLayoutIndex, L"100% %s %i %n sure" + std::wstring(42, L'x'), L"", 316, 648},
    };
    for (const auto& c : cases) {
        cDialogTekstowy box(c.body, c.title, c.index);
        EXPECT_EQ(box.Box().x, c.x) << c.what;
        EXPECT_EQ(box.Box().width, c.width) << c.what;
        EXPECT_EQ(box.Box().y, 190) << "the box never moves up";
        EXPECT_EQ(box.TitleBox().width, c.width - 24 - (c.index == kOddIndex ? 25 : 24)) << c.what;
        auto* title = static_cast<CDXUTStatic*>(box.FindControl(c.index + 1, DXUT_CONTROL_STATIC));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText(), c.title) << "shown unformatted";
        ASSERT_NE(box.Frame(), nullptr);
        EXPECT_EQ(box.Frame()->GetID(), cDialogTekstowy::kFrameId);
        EXPECT_FALSE(box.Frame()->IsMovable());
        EXPECT_EQ(box.Frame()->GetWidth(), box.Box().width);
        EXPECT_EQ(box.Frame()->GetHeight(), box.Box().height);
        // The OK button keeps its own x: centred in the layout's box, centred in the widened one too.
        CDXUTControl* ok = box.FindControlById(box.OkId());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetX(), 570);
    }
}

TEST_F(MessageBox, GrowsDownwardsWithItsBody) {
    cDialogTekstowy empty(L"", L"Title");
    // Margins, title line, gaps and button: 18 + 30 + 8 + 0 + 18 + 20 + 34.
    EXPECT_EQ(empty.BodyBox().height, 0);
    EXPECT_EQ(empty.Box().height, 128);
    std::wstring longBody;
    for (int k = 0; k < 60; ++k) longBody += L"word ";
    cDialogTekstowy tall(longBody, L"Title");
    EXPECT_GT(tall.BodyBox().height, 3 * 20) << "wrapped over several lines";
    EXPECT_EQ(tall.Box().height, 128 + tall.BodyBox().height);
    EXPECT_EQ(tall.Box().y, 190);
    EXPECT_EQ(tall.BodyBox().y, 190 + 18 + 30 + 8);
    CDXUTControl* ok = tall.FindControlById(tall.OkId());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetY(), tall.BodyBox().y + tall.BodyBox().height + 18);
    EXPECT_EQ(ok->GetY() + ok->GetHeight() + 20, tall.Box().y + tall.Box().height) << "the bottom margin";
}

TEST_F(MessageBox, EnterAndEscapeCloseSilentlyAClickWithItsSound) {
    const struct {
        const char* how;
        unsigned key;  // 0: a click on OK
        bool sound;
    } cases[] = {{"Enter", 13, false}, {"Escape", 27, false}, {"click", 0, true}};
    for (const auto& c : cases) {
        sounds.clear();
        auto* box = Open(new cDialogTekstowy(L"Body", L"Title"));
        Key(*box, 'A');
        ASSERT_EQ(gTopDialog, box) << "another key leaves it open";
        if (c.key) Key(*box, c.key);
        else Click(*box, box->OkId());
        EXPECT_TRUE(gOpenDialogs.empty()) << c.how;
        EXPECT_EQ(!sounds.empty(), c.sound) << c.how;
        DestroyRetiredDialogs();
    }
}

TEST_F(MessageBox, TheHostOpensItOnTheStackAndTheMainThreadGoesOn) {
    cProgramHost host;
    host.ShowMessageBox(L"Caption", L"Text", cGameHost::eMessageIcon::kInformation);
    host.OpenTextDialog(L"Second", L"More text");
    ASSERT_EQ(gOpenDialogs.size(), 2u);
    EXPECT_EQ(gOpenDialogs[0]->GetLayoutId(), cDialogTekstowy::kFrameId);
    auto* top = dynamic_cast<cDialogTekstowy*>(gTopDialog);
    ASSERT_NE(top, nullptr);
    auto* title = static_cast<CDXUTStatic*>(top->FindControl(685, DXUT_CONTROL_STATIC));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), L"Second");
}

// A word without spaces (a save's name, a file's path in a load's error, a refused name of 200 characters)
// goes on in pieces inside the box: every line drawn stays between the box's edges, at either screen size.
TEST_F(MessageBox, AWordWithoutSpacesStaysInsideTheBox) {
    const std::wstring bodies[] = {
        L"Cannot read data/save/campaign_of_the_western_front_with_every_country_at_war_from_the_first_day/units.csv",
        Format(gStringBase.LookupText("save_game_name_too_long"), 54, std::wstring(200, L'n')),
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        cRecordingBackend& recorder = UseRecordingBackend(width, height);
        gResolutionX = width;
        gResolutionY = height;
        GuiLayout::Load(LayoutPath(("GUI_" + std::to_string(width) + "x" + std::to_string(height) + ".csv").c_str()));
        GetGuiResources().OnDeviceCreated();
        for (const std::wstring& body : bodies) {
            SCOPED_TRACE(EncodeUtf8(body.substr(0, 40)) + " at " + std::to_string(width));
            cDialogTekstowy box(body, gStringBase.LookupText("load_failed_title"));
            EXPECT_LE(box.Box().x + box.Box().width, width);
            recorder.ops.clear();
            BeginScene();
            box.Draw(10.0f);
            EndScene();
            std::wstring drawn;
            for (const sDrawOp* op : recorder.TextOps()) {
                EXPECT_GE(op->x, box.Box().x) << EncodeUtf8(op->text);
                EXPECT_LE(op->x + TextWidth(op->font, op->text), box.Box().x + box.Box().width) << EncodeUtf8(op->text);
                EXPECT_LE(op->y + FontHeight(op->font), box.Box().y + box.Box().height) << EncodeUtf8(op->text);
                drawn += op->text;
            }
            // The lines break at spaces or inside the word, and nothing of it is lost.
            std::wstring whole = body;
            std::erase(whole, L' ');
            std::erase(drawn, L' ');
            EXPECT_NE(drawn.find(whole), std::wstring::npos) << "the whole body is shown, in pieces";
        }
    }
}
