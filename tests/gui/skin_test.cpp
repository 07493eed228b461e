// The skin: default elements, colour blending, the resource registry, and what a dialog draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "gui_fixture.h"
#include "platform/win_defs.h"

namespace {
// Colours are ARGB. G is grey at alpha 200 and T is white at alpha 70. Z is white at alpha 0: it
// is as invisible as 0 but a different number, and the comparisons below are exact.
constexpr uint32_t W = 0xFFFFFFFF, G = 0xC8808080, T = 0x46FFFFFF, Z = 0x00FFFFFF;
constexpr uint32_t P = kMainPrimary, S = kMainSecondary, P3 = kThirdPrimary;

// One row to compare with a default element. The six colours stand in the order of the DXUT_STATE_
// values, because the test uses the same index for both sides.
struct sExpected {
    int type;
    int index;
    sRect rect;
    uint32_t format;
    std::array<uint32_t, 6> texture;
    std::array<uint32_t, 6> font;
};

// The colour sets a..k, normal / disabled / hidden / focus / mouse over / pressed, written out again here.
const std::array<uint32_t, 6> kNoTexture{0, 0, 0, 0, 0, 0};
// For the larger types the rows pick out some elements, often the corners and centre of a tiled
// set, not the whole run. The remaining elements are covered only by the counts per type.
std::vector<sExpected> ExpectedTable() {
    // The third colour of each set is the hidden one and is 0 throughout. The test relies on it
    // again when it compares an element's starting colour with the hidden state.
    const std::array<uint32_t, 6> texWW{W, W, 0, W, W, W}, texWG{W, G, 0, W, W, W}, texWT{W, T, 0, W, W, W},
        texWZ{W, Z, 0, W, W, W};
    // Several sets hold equal colours, such as fb and fj, or fg, fh and fi. They stay separate so
    // that one can change without touching the rows that use another.
    const std::array<uint32_t, 6> fa{P, P, 0, P, P, W}, fa3{P3, P3, 0, P3, P3, W}, fb{P, G, 0, S, S, P},
        fc{P, P, 0, P, P, P}, fd{P, P, 0, P, S, S}, fe{S, G, 0, S, S, S}, ff{S, G, 0, S, S, S},
        fg{P, P, 0, S, S, S}, fh{P, P, 0, S, S, S}, fi{P, P, 0, S, S, S}, fj{P, G, 0, S, S, P},
        fk{P, G, 0, P, P, P};
    // A rectangle is left, top, right, bottom with the far edges excluded: {135, 1926, 140, 1956}
    // is 5 wide and 30 high. The format is a sum of DT_ flags: 0x5 is DT_CENTER and DT_VCENTER,
    // 0x100 is DT_NOCLIP, and 0x104 joins DT_NOCLIP with DT_VCENTER.
    std::vector<sExpected> t = {
        {3, 0, {}, 0x5, kNoTexture, fa},
        {3, 1, {}, 0x5, kNoTexture, fa},
        {3, 2, {}, 0x5, kNoTexture, fa3},
        {0, 0, {135, 1926, 140, 1956}, 0x5, texWW, fb},
        {0, 1, {140, 1926, 145, 1956}, 0x5, texWW, fb},
        {0, 2, {145, 1926, 150, 1956}, 0x5, texWW, fb},
        {0, 3, {151, 1926, 156, 1956}, 0x5, texWW, fb},
        {0, 4, {156, 1926, 161, 1956}, 0x5, texWW, fb},
        {0, 5, {161, 1926, 166, 1956}, 0x5, texWW, fb},
        {4, 0, {290, 1921, 315, 1946}, 0x104, texWG, fc},
        {4, 1, {316, 1921, 341, 1946}, 0x104, texWG, fc},
        {5, 0, {290, 1947, 315, 1972}, 0x104, texWG, fc},
        {5, 1, {316, 1947, 341, 1972}, 0x104, texWG, fc},
        {6, 0, {199, 1926, 229, 1956}, 0x5, texWT, fd},
        {6, 2, {229, 1926, 259, 1956}, 0x5, texWT, fd},
        {6, 1, {259, 1926, 289, 1956}, 0x5, texWT, fd},
        {6, 3, {212, 2033, 287, 2045}, 0x100, texWT, fe},
        {6, 4, {212, 1957, 237, 1982}, 0x100, texWG, ff},
        {6, 5, {237, 1957, 262, 1982}, 0x100, texWG, ff},
        {6, 6, {262, 1957, 287, 1982}, 0x100, texWG, ff},
        {6, 7, {212, 1982, 237, 2007}, 0x100, texWG, ff},
        {6, 8, {237, 1982, 262, 2007}, 0x100, texWG, ff},
        {6, 9, {262, 1982, 287, 2007}, 0x100, texWG, ff},
        {6, 10, {212, 2007, 237, 2032}, 0x100, texWG, ff},
        {6, 11, {237, 2007, 262, 2032}, 0x100, texWG, ff},
        {6, 12, {262, 2007, 287, 2032}, 0x100, texWG, fg},
        {7, 0, {136, 1900, 146, 1925}, 0x100, texWT, fh},
        {7, 1, {146, 1900, 156, 1925}, 0x100, texWT, fh},
        {7, 2, {156, 1900, 166, 1925}, 0x100, texWT, fh},
        {7, 3, {167, 1900, 177, 1925}, 0x100, texWG, fg},
        {7, 4, {178, 1900, 188, 1925}, 0x100, texWG, fg},
        {15, 0, {350, 1885, 355, 1910}, 0x100, texWT, fh},
        {15, 1, {355, 1885, 360, 1910}, 0x100, texWT, fh},
        {15, 2, {360, 1885, 365, 1910}, 0x100, texWT, fh},
        {15, 3, {350, 1910, 355, 1935}, 0x100, texWT, fh},
        {15, 4, {355, 1910, 360, 1935}, 0x100, texWT, fh},
        {15, 5, {360, 1910, 365, 1935}, 0x100, texWT, fh},
        {12, 0, {290, 1973, 315, 1998}, 0x100, texWZ, fi},
        {12, 1, {290, 1998, 315, 2023}, 0x100, texWZ, fi},
        {12, 2, {290, 2023, 315, 2048}, 0x100, texWZ, fi},
        {12, 3, {316, 1973, 341, 2048}, 0x100, texWG, fg},
        {13, 0, {45, 1958, 90, 2003}, 0x5, texWG, fj},
        {13, 1, {0, 1913, 45, 1958}, 0x5, texWG, fj},
        {13, 8, {90, 2003, 135, 2048}, 0x5, texWG, fj},
        {13, 9, {1160, 400, 1190, 430}, 0x5, texWG, fj},
        {13, 13, {1130, 400, 1160, 430}, 0x5, texWG, fj},
        {13, 18, {231, 1905, 241, 1915}, 0x5, texWG, fj},
        {13, 26, {241, 1915, 251, 1925}, 0x5, texWG, fj},
        {14, 0, {190, 1895, 200, 1905}, 0x5, texWG, fj},
        {14, 4, {200, 1905, 210, 1915}, 0x5, texWG, fj},
        {14, 8, {210, 1915, 220, 1925}, 0x4, texWG, fg},
        {14, 9, {65, 1885, 75, 1905}, 0x4, texWG, fk},
        {14, 11, {85, 1885, 95, 1905}, 0x4, texWG, fk},
        {14, 12, {95, 1885, 105, 1905}, 0x4, texWG, ff},
        {14, 14, {115, 1885, 125, 1905}, 0x4, texWG, ff},
        {8, 0, {178, 1936, 188, 1946}, 0x5, texWG, fj},
        {8, 1, {168, 1926, 178, 1936}, 0x5, texWG, fj},
        {8, 5, {188, 1936, 198, 1946}, 0x5, texWG, fj},
        {8, 8, {188, 1946, 198, 1956}, 0x5, texWG, fj},
        {9, 0, {178, 1936, 188, 1946}, 0x5, texWG, fj},
        {9, 6, {168, 1946, 178, 1956}, 0x5, texWG, fj},
        {10, 0, {14, 90, 241, 113}, 0, texWG, fj},
        {10, 8, {241, 113, 246, 121}, 0, texWG, fj},
        {10, 9, {0, 0, 136, 54}, 0x5, texWG, fk},
        {11, 0, {350, 1936, 375, 1961}, 0x5, texWG, fk},
        {11, 7, {375, 1986, 400, 2011}, 0x5, texWG, fk},
        {11, 8, {400, 1986, 425, 2011}, 0, texWG, fg},
        {11, 9, {425, 1936, 450, 1961}, 0, texWG, fg},
        {11, 11, {425, 1986, 450, 2011}, 0, texWG, ff},
        {11, 12, {450, 1936, 475, 1961}, 0, texWG, fg},
        {11, 16, {475, 1961, 500, 1986}, 0, texWG, ff},
        {11, 18, {350, 2011, 375, 2036}, 0, texWG, ff},
        {11, 19, {375, 2011, 400, 2036}, 0, texWG, ff},
    };
    return t;
}

// How many elements each type has in the table.
const std::map<int, int> kElementCounts = {{0, 6},  {3, 3},  {4, 2}, {5, 2},  {6, 13}, {7, 5},  {8, 9},
                                           {9, 9},  {10, 10}, {11, 20}, {12, 4}, {13, 27}, {14, 15}, {15, 6}};
}  // namespace

using SkinTest = GuiTest;

TEST_F(SkinTest, TheDefaultElementsAreTheSkinTable) {
    CDXUTDialog dialog;
    std::map<int, int> counts;
    // Counting by type and comparing whole maps also catches an element of a type that should have
    // none: it would add a key the expected map lacks.
    for (const auto& def : dialog.DefaultElements()) ++counts[def.type];
    EXPECT_EQ(counts, kElementCounts);
    // The counts per type add up to this total, so a change to the skin table has to be made in
    // both places.
    EXPECT_EQ(dialog.DefaultElements().size(), 131u);

    for (const auto& e : ExpectedTable()) {
        SCOPED_TRACE(testing::Message() << "type " << e.type << " element " << e.index);
        const sGuiElement* element = dialog.LookupDefaultElement(ControlType(e.type), e.index);
        // Stops the test when an element is missing, since the lines below read through the
        // pointer.
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->textureSlot, 0);
        // One element of the table uses font slot 3, element 2 of type 3; the other rows use slot
        // 1.
        EXPECT_EQ(element->fontSlot, e.type == 3 && e.index == 2 ? 3 : 1);
        EXPECT_EQ(element->textureRect, e.rect);
        EXPECT_EQ(element->textFormat, e.format);
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(element->textureColours.states[s], e.texture[s]) << "texture state " << s;
            EXPECT_EQ(element->fontColours.states[s], e.font[s]) << "font state " << s;
        }
        // Every element starts at its hidden colour, so controls fade in.
        EXPECT_EQ(element->textureColours.CurrentArgb(), e.texture[DXUT_STATE_HIDDEN]);
    }
    // The caption: white but for the disabled grey, and already at its normal colour.
    sGuiElement& caption = dialog.CaptionElement();
    EXPECT_EQ(caption.textureRect, (sRect{17, 269, 241, 287}));
    EXPECT_EQ(caption.textFormat, 0x104u);
    EXPECT_EQ(caption.fontSlot, 1);
    EXPECT_EQ(caption.textureColours.CurrentArgb(), W);
    EXPECT_EQ(caption.fontColours.states[DXUT_STATE_DISABLED], G);

    // Replacing a default touches only later controls.
    CDXUTButton* before;
    dialog.CreateButton(1, L"b", 0, 0, 20, 20, 0, false, &before);
    // A copy is changed, not the stored default, so the dialog sees nothing of it until
    // StoreDefaultElement.
    sGuiElement changed = *dialog.LookupDefaultElement(DXUT_CONTROL_BUTTON, 1);
    changed.textureRect = {1, 2, 3, 4};
    dialog.StoreDefaultElement(DXUT_CONTROL_BUTTON, 1, changed);
    // The total is unchanged, so storing under an existing type and index replaces the entry
    // instead of adding a second one.
    EXPECT_EQ(dialog.DefaultElements().size(), 131u);
    CDXUTButton* after;
    dialog.CreateButton(2, L"b", 0, 0, 20, 20, 0, false, &after);
    // The earlier button holds its own copy of the element, taken when it was created, so it keeps
    // the old rectangle.
    EXPECT_EQ(before->GetElement(1)->textureRect, (sRect{140, 1926, 145, 1956}));
    EXPECT_EQ(after->GetElement(1)->textureRect, (sRect{1, 2, 3, 4}));
}

TEST_F(SkinTest, ColoursBlendTowardTheirStateAndRateZeroSnaps) {
    sStateColours colours;
    colours.Init(0xFFFF0000);
    // The current colour starts as the hidden one, fully transparent, and not as the colour given
    // to Init.
    EXPECT_EQ(colours.CurrentArgb(), 0u);
    colours.Blend(DXUT_STATE_NORMAL, 0.0f);  // a zero-length frame moves nothing
    EXPECT_EQ(colours.CurrentArgb(), 0u);
    colours.Blend(DXUT_STATE_NORMAL, 1.0f / 30.0f);  // factor 1 - 0.7 = 0.3
    // Alpha and red each go from 0 to 0.3 of 255, which is 76.5 and rounds to 77, or 0x4D. Green
    // and blue have nowhere to go.
    EXPECT_EQ(colours.CurrentArgb(), 0x4D4D0000u);
    // The third argument is the rate. At 0 the colour jumps to its state even though no time has
    // passed, whereas the default rate above moved nothing in a frame of length zero.
    colours.Blend(DXUT_STATE_DISABLED, 0.0f, 0.0f);
    EXPECT_EQ(colours.CurrentArgb(), kDisabledColour);
    // Values outside 0 to 1 are clamped before they become a byte, and 0.5 gives 127.5, which
    // rounds up to 128.
    EXPECT_EQ(ColourByte(1.5f), 255);
    EXPECT_EQ(ColourByte(-0.1f), 0);
    EXPECT_EQ(ColourByte(0.5f), 128);
}

TEST_F(SkinTest, TheRegistryReusesFontsAndTexturesWhateverTheirCase) {
    auto& resources = GetGuiResources();
    // A font is known by name, height and weight together. Only the name ignores case; another
    // height or weight gets a node of its own.
    int arial = resources.AddFont(L"Arial", 16, 400);
    EXPECT_EQ(resources.AddFont(L"arial", 16, 400), arial);
    EXPECT_NE(resources.AddFont(L"arial", 17, 400), arial);
    EXPECT_NE(resources.AddFont(L"arial", 16, 700), arial);
    EXPECT_NE(resources.GetFontNode(arial)->font, 0u);  // made at once while the device exists

    int skin = resources.AddTexture(L"data\\gfx\\GUI.png");
    EXPECT_EQ(resources.AddTexture(L"DATA\\GFX\\gui.PNG"), skin);

    CDXUTDialog a, b;
    // Slots belong to a dialog but nodes belong to the shared registry, so two new dialogs reach
    // the same nodes through their default slots.
    EXPECT_EQ(a.TextureSlotNode(0), b.TextureSlotNode(0));
    EXPECT_EQ(a.FontSlotNode(1), b.FontSlotNode(1));
    EXPECT_NE(a.FontSlotNode(1), a.FontSlotNode(3));
    // A slot with nothing bound to it gives -1, so callers can tell it from a node index.
    EXPECT_EQ(a.FontSlotNode(8), -1);
}

// Drawing with the skin needs the generated GUI.png: these tests run in the game folder.
class DialogDrawTest : public GameFolderGuiTest {
protected:
    // The texels each quad of the last frame took (left, top of the source), in order.
    std::vector<std::pair<int, int>> Sources() {
        // Corner 0 is the top left. Adding a half before the cast rounds to the nearest texel,
        // where a plain cast would turn 268.99 into 268; this works because texture coordinates
        // are not negative.
        std::vector<std::pair<int, int>> out;
        for (const auto& q : recorder->Quads())
            out.push_back({int(q.corners[0].u + 0.5f), int(q.corners[0].v + 0.5f)});
        return out;
    }
    std::vector<std::wstring> Texts() {
        std::vector<std::wstring> out;
        for (const sDrawOp* op : recorder->TextOps()) out.push_back(op->text);
        return out;
    }
    void Frame(CDXUTDialog& dialog, float elapsed) {
        // The recorder adds to its list, so it is emptied first; otherwise Sources and Texts would
        // mix several frames.
        recorder->ops.clear();
        dialog.Draw(elapsed);
    }

private:
};

TEST_F(DialogDrawTest, TheFirstDrawRestoresControlsWhichThenFadeIn) {
    CDXUTDialog dialog;
    CDXUTButton *plain, *preferred;
    dialog.CreateButton(1, L"One", 10, 10, 80, 30, 0, false, &plain);
    dialog.CreateButton(2, L"Two", 10, 50, 80, 30, 0, true, &preferred);

    Frame(dialog, 0.0f);  // restored at once: the default control has focus; every alpha is still 0
    EXPECT_EQ(GuiToolkitState().focused, preferred);
    EXPECT_DOUBLE_EQ(dialog.LastRestoreTime(), now);
    // Nothing at alpha 0 reaches the draw list at all, neither pictures nor texts, so an empty
    // list means fully transparent.
    EXPECT_TRUE(recorder->Quads().empty());
    EXPECT_TRUE(Texts().empty());

    Frame(dialog, 1.0f);  // a second later both buttons are opaque
    auto quads = recorder->Quads();
    // Three pictures to each button.
    ASSERT_EQ(quads.size(), 6u);
    for (const auto& q : quads) EXPECT_EQ(q.corners[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"One", L"Two"}));

    // A device reset after the last restore runs the restore again: focus back to the default, fade again.
    plain->GetElement(1)->textureColours.SetCurrent(0xFFFFFFFF);
    // Focus is moved off the default control, and the colour above made opaque, so that the
    // restore has something visible to undo.
    dialog.FocusControl(plain);
    // The reset is later than the last restore, which is what sets off another one. Once that has
    // run at 21, the reset at 20 is in the past and the next frame leaves the controls alone.
    resetTime = 20.0;
    now = 21.0;
    Frame(dialog, 0.0f);
    EXPECT_EQ(GuiToolkitState().focused, preferred);
    EXPECT_TRUE(recorder->Quads().empty());
    Frame(dialog, 0.0f);  // no new reset: nothing restored again
    EXPECT_DOUBLE_EQ(dialog.LastRestoreTime(), 21.0);
}

TEST_F(DialogDrawTest, TheFocusedControlIsDrawnLast) {
    CDXUTDialog dialog;
    CDXUTButton* first;
    dialog.CreateButton(1, L"First", 0, 0, 60, 20, 0, false, &first);
    dialog.CreateButton(2, L"Second", 0, 30, 60, 20);
    dialog.CreateButton(3, L"Third", 0, 60, 60, 20);
    Frame(dialog, 0.0f);
    // Focus is set after the first frame because the restore in that frame can set the focus
    // itself, as the test above shows.
    dialog.FocusControl(first);
    Frame(dialog, 1.0f);
    // The others keep their order of creation; only the focused control is taken out of its turn.
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Second", L"Third", L"First"}));
}

TEST_F(DialogDrawTest, AMinimisedDialogDrawsOnlyItsCaption) {
    CDXUTDialog dialog;
    dialog.SetLocation(100, 200);
    dialog.SetSize(300, 100);
    dialog.EnableCaption(true);
    dialog.SetCaptionText(L"Orders");
    // With opaque corner colours the background would add a picture of its own, so the single
    // picture counted below shows that it was left out.
    dialog.SetCornerColours(0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030);
    dialog.CreateButton(1, L"OK", 10, 10, 60, 20);
    Frame(dialog, 1.0f);
    Frame(dialog, 1.0f);
    // The frame above is drawn twice, but Frame empties the list each time, so only the second one
    // is read here.
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Orders", L"Orders", L"OK"}));  // shadow, caption, button

    dialog.SetMinimized(true);
    Frame(dialog, 1.0f);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Orders (Minimized)", L"Orders (Minimized)"}));
    auto quads = recorder->Quads();
    ASSERT_EQ(quads.size(), 1u);  // the caption bar, no background, no button
    EXPECT_EQ(Sources()[0], (std::pair{17, 269}));
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 100.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 200.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, 400.0f);
    // The bar runs the full width of the dialog, 100 to 400, and is 18 high, the height of its
    // source rectangle from 269 to 287.
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 218.0f);
    // The caption text starts 5 pixels in; its shadow one pixel right and down, black at the same alpha.
    auto texts = recorder->TextOps();
    // The shadow comes first in the list so that the caption is painted over it.
    EXPECT_EQ(texts[0]->colour, 0xFF000000u);
    EXPECT_EQ(texts[0]->x, texts[1]->x + 1);
    EXPECT_EQ(texts[1]->x, 105);
}

TEST_F(DialogDrawTest, AHiddenDialogDrawsNothing) {
    CDXUTDialog dialog;
    dialog.CreateButton(1, L"OK", 10, 10, 60, 20);
    // One visible frame first gets the restore and the fade out of the way, so the empty list
    // below can come only from hiding the dialog.
    Frame(dialog, 1.0f);
    dialog.SetVisible(false);
    Frame(dialog, 1.0f);
    EXPECT_TRUE(recorder->ops.empty());
}
