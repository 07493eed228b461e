// The hint box and mouse tracker: the delay on an injected clock, the flip near the screen edges, text
// sizing, custom sources and the press, drag and release flags.
#include <gtest/gtest.h>

#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

// Stands for a toolkit control: the hint only keeps the pointer and asks the reader for the text.
struct sFakeControl {
    const wchar_t* hint_;
};
CDXUTControl* AsControl(sFakeControl* c) { return reinterpret_cast<CDXUTControl*>(c); }

class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = &UseRecordingBackend(800, 600);
        SetClockSource([this] { return now; });
        savedFont = GuiLayout::Font(0);
        GuiLayout::Font(0).font = CreateFont(L"Arial", 16, 400);  // 8 pixels a character here
        savedX = gResolutionX;
        savedY = gResolutionY;
        gResolutionX = 800;
        gResolutionY = 600;
        gTextureSlots[2].CreateBlank(512, 2048);
        gSprite = &sprite;
        cHint::SetControlHintReader(
            [](const CDXUTControl* c) { return reinterpret_cast<const sFakeControl*>(c)->hint_; });
        hint.Init(20, 20, 1000, nullptr);
    }
    void TearDown() override {
        cHint::SetControlHintReader(nullptr);
        gSprite = nullptr;
        gTextureSlots[2].Release();
        gResolutionX = savedX;
        gResolutionY = savedY;
        GuiLayout::Font(0) = savedFont;
        SetClockSource(nullptr);
        DropBackend();
    }
    // One frame later: true when the hint drew something.
    bool Frame(double seconds) {
        now += seconds;
        recorder->ops.clear();
        hint.Update();
        return !recorder->ops.empty();
    }
    // The screen rectangle of the first quad drawn (the top-left frame cell).
    sRect FirstQuad() const {
        auto quads = recorder->Quads();
        if (quads.empty()) return {};
        const auto& q = quads[0].corners;
        return {int(q[0].x), int(q[0].y), int(q[2].x), int(q[2].y)};
    }

    cHint hint;
    cSprite sprite;
    cRecordingBackend* recorder = nullptr;
    double now = 100.0;
    sFontRecord savedFont;
    int savedX = 0, savedY = 0;
};

TEST_F(HintTest, BoxShowsOnceTheHoverTimeHasReachedTheDelay) {
    sFakeControl first{L"first"}, second{L"second hint"};
    hint.TrackMouse(false, false, 100, 100);
    hint.SetHoveredControl(AsControl(&first), false);
    EXPECT_FALSE(Frame(0.3));  // 300
    EXPECT_FALSE(Frame(0.3));  // 600
    EXPECT_FALSE(Frame(0.3));  // 900
    EXPECT_FALSE(Frame(0.3));  // 1200: reached in this frame...
    EXPECT_TRUE(Frame(0.3));   // ...drawn in the next
    // Another control's hint shows at once: the hover time is kept.
    hint.SetHoveredControl(AsControl(&second), false);
    EXPECT_TRUE(Frame(0.02));
    ASSERT_EQ(recorder->TextOps().size(), 1u);
    EXPECT_EQ(recorder->TextOps()[0]->text, L"second hint");
    EXPECT_EQ(recorder->TextOps()[0]->colour, kOpaqueWhite);
    // Off every control: hidden, and the delay starts again.
    hint.SetHoveredControl(nullptr, false);
    EXPECT_FALSE(Frame(0.02));
    hint.SetHoveredControl(AsControl(&first), false);
    EXPECT_FALSE(Frame(0.6));
    EXPECT_FALSE(Frame(0.6));
    EXPECT_TRUE(Frame(0.02));
}

TEST_F(HintTest, SameControlAgainChangesNothingUnlessForced) {
    std::wstring text = L"abc";
    sFakeControl control{text.c_str()};
    hint.SetHoveredControl(AsControl(&control), false);
    EXPECT_EQ(hint.text, L"abc");
    text = L"abcdef";
    control.hint_ = text.c_str();
    hint.SetHoveredControl(AsControl(&control), false);
    EXPECT_EQ(hint.text, L"abc");
    hint.SetHoveredControl(AsControl(&control), true);
    EXPECT_EQ(hint.text, L"abcdef");
    EXPECT_EQ(hint.HoveredControl(), AsControl(&control));
    sFakeControl silent{nullptr};
    hint.SetHoveredControl(AsControl(&silent), false);
    EXPECT_TRUE(hint.text.empty());
    EXPECT_EQ(hint.boxWidth, 0);
}

TEST_F(HintTest, LongTextWrapsWithin200PixelsAndTheBoxGrowsInHeight) {
    // 38 characters of 8 pixels: 304 pixels on one line.
    hint.SetText(L"This hint is rather long for one line.");
    EXPECT_LE(hint.boxWidth, 210);
    EXPECT_EQ(hint.boxHeight, 2 * 16 + 10);
    hint.SetText(L"Short");
    EXPECT_EQ(hint.boxWidth, 5 * 8 + 10);
    EXPECT_EQ(hint.boxHeight, 16 + 10);
    hint.SetText(L"");
    EXPECT_EQ(hint.boxWidth, 0);
    EXPECT_TRUE(hint.text.empty());
}

TEST_F(HintTest, BoxFlipsToTheOtherSideOfTheCursorNearTheEdges) {
    hint.delay = 0;
    hint.SetText(L"Short");  // 50 x 26
    hint.TrackMouse(false, false, 100, 100);
    EXPECT_TRUE(Frame(0.0));
    EXPECT_EQ(FirstQuad(), (sRect{120, 120, 130, 130}));
    // Near the right edge: 750 + 20 + 50 passes 800, so the box goes left of the cursor.
    hint.TrackMouse(false, false, 750, 100);
    Frame(0.0);
    EXPECT_EQ(FirstQuad().left, 770 - 50 - 20);
    EXPECT_EQ(FirstQuad().top, 120);
    // Near the bottom: above it.
    hint.TrackMouse(false, false, 100, 570);
    Frame(0.0);
    EXPECT_EQ(FirstQuad().left, 120);
    EXPECT_EQ(FirstQuad().top, 590 - 26 - 20);
    // The frame is the skin's 10-pixel cells: nine parts, then the text moved 5 pixels right.
    auto quads = recorder->Quads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].u, 190);
    EXPECT_FLOAT_EQ(quads[0].corners[0].v, 1895);
    ASSERT_EQ(recorder->TextOps().size(), 1u);
    EXPECT_EQ(recorder->TextOps()[0]->x, 125);
}

class Source : public cHoverable {
public:
    void GetHoverSize(int& w, int& h) override {
        w = 300;
        h = 100;
    }
    void DrawHover(float x, float y) override {
        drawnX = x;
        drawnY = y;
    }
    float drawnX = -1, drawnY = -1;
};

TEST_F(HintTest, CustomSourceSizesAndDrawsItsOwnBox) {
    Source source;
    hint.SetText(L"dropped");
    hint.delay = 0;
    hint.SetSource(&source);
    EXPECT_TRUE(hint.text.empty());
    EXPECT_EQ(hint.boxWidth, 300);
    EXPECT_EQ(hint.boxHeight, 100);
    hint.TrackMouse(false, false, 600, 10);
    Frame(0.0);
    EXPECT_FLOAT_EQ(source.drawnX, 620 - 300 - 20);
    EXPECT_FLOAT_EQ(source.drawnY, 30);
    hint.SetSource(nullptr);
    EXPECT_EQ(hint.source, nullptr);
}

TEST(HintTracker, PressDragAndReleaseFlags) {
    cHint hint;
    hint.Init(20, 20, 0, nullptr);
    struct sStep {
        bool left, right;
        int x, y;
        bool leftDragging, leftReleased, leftReleasedNow, rightDragging, rightReleased, rightPressedNow;
        int leftDragX, rightDragX;
    };
    const sStep steps[] = {
        {false, false, 10, 10, false, false, false, false, false, false, 0, 0},
        {true, false, 10, 10, true, false, false, false, false, false, 0, 0},    // left down
        {true, false, 25, 12, true, false, false, false, false, false, 15, 0},   // drag
        {false, false, 30, 12, false, true, true, false, false, false, 15, 0},   // left up: released now
        {false, false, 31, 12, false, true, false, false, false, false, 15, 0},  // released stays, now clears
        {false, true, 40, 40, false, true, false, true, false, true, 15, 0},     // right down: pressed now
        {false, true, 47, 41, false, true, false, true, false, false, 15, 7},    // right drag
        {false, false, 50, 41, false, true, false, false, true, false, 15, 7},   // right up
        {true, false, 60, 60, true, false, false, false, true, false, 0, 7},     // left down again
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const sStep& s = steps[i];
        SCOPED_TRACE(i);
        hint.TrackMouse(s.left, s.right, s.x, s.y);
        EXPECT_EQ(hint.leftDragging, s.leftDragging);
        EXPECT_EQ(hint.leftReleased, s.leftReleased);
        EXPECT_EQ(hint.leftReleasedNow, s.leftReleasedNow);
        EXPECT_EQ(hint.rightDragging, s.rightDragging);
        EXPECT_EQ(hint.rightReleased, s.rightReleased);
        EXPECT_EQ(hint.rightPressedNow, s.rightPressedNow);
        EXPECT_EQ(hint.leftDragX, s.leftDragX);
        EXPECT_EQ(hint.rightDragX, s.rightDragX);
        EXPECT_EQ(hint.mouseX, s.x);
    }
    EXPECT_EQ(hint.leftPressX, 60);
    EXPECT_EQ(hint.rightPressX, 40);
    EXPECT_EQ(hint.rightDragY, 1);
}

// A press made on a wall over the map (a screen, a shown dialog) is forgotten: its drag ends at once, its
// release reports nothing, and the next press is tracked as any other.
TEST(HintTracker, AForgottenPressReleasesNothing) {
    cHint hint;
    hint.Init(20, 20, 0, nullptr);
    const struct {
        const char* what;
        bool left, right;
    } presses[] = {{"right", false, true}, {"left", true, false}, {"both", true, true}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        hint.TrackMouse(false, false, 10, 10);
        hint.TrackMouse(p.left, p.right, 10, 10);
        hint.TrackMouse(p.left, p.right, 14, 12);
        hint.ForgetPresses();
        EXPECT_FALSE(hint.leftDragging);
        EXPECT_FALSE(hint.rightDragging);
        EXPECT_EQ(hint.rightDragX, 0);
        EXPECT_EQ(hint.leftHeld, p.left) << "the button is still down";
        hint.TrackMouse(p.left, p.right, 16, 12);
        EXPECT_FALSE(hint.leftDragging) << "held on, it drags nothing";
        EXPECT_FALSE(hint.rightDragging);
        hint.TrackMouse(false, false, 16, 12);
        EXPECT_FALSE(hint.leftReleased);
        EXPECT_FALSE(hint.leftReleasedNow);
        EXPECT_FALSE(hint.rightReleased);
        // The next click is the map's again.
        hint.TrackMouse(p.left, p.right, 20, 20);
        hint.TrackMouse(p.left, p.right, 21, 20);
        hint.TrackMouse(false, false, 21, 20);
        EXPECT_EQ(hint.leftReleased, p.left);
        EXPECT_EQ(hint.rightReleased, p.right);
        EXPECT_EQ(hint.rightDragX, p.right ? 1 : 0);
    }
    // A shown dialog forgets the right press only: the left release is the dialog's to read.
    hint.TrackMouse(true, true, 30, 30);
    hint.ForgetRightPress();
    hint.TrackMouse(false, false, 30, 30);
    EXPECT_TRUE(hint.leftReleased);
    EXPECT_FALSE(hint.rightReleased);
}

}  // namespace
