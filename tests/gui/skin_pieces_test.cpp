// Our GUI.png against the skin table: every piece of the value, list and text controls is painted, and the
// pieces that stretch sideways (or up and down) have no edge of their own to smear.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/dxut_dialog.h"
#include "platform/png_io.h"
#include "toolkit_fixture.h"

namespace {

class SkinPiecesTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ASSERT_TRUE(LoadPngFile("data/gfx/GUI.png", skin_));
    }
    uint32_t Texel(int x, int y) const { return skin_.pixels[size_t(y) * skin_.width + x]; }
    sArgbImage skin_;
};

TEST_F(SkinPiecesTest, EveryPieceOfTheNewControlsIsPainted) {
    CDXUTDialog dialog;
    int checked = 0;
    for (const auto& def : dialog.DefaultElements()) {
        switch (def.type) {
            case DXUT_CONTROL_COMBOBOX:
            case DXUT_CONTROL_SLIDER:
            case DXUT_CONTROL_EDITBOX:
            case DXUT_CONTROL_MEMO:
            case DXUT_CONTROL_LISTBOX:
            case DXUT_CONTROL_SCROLLBAR:
            case DXUT_CONTROL_FRAME:
            case DXUT_CONTROL_TABFRAME:
            case DXUT_CONTROL_PROGRESSBAR: break;
            default: continue;
        }
        const sRect& r = def.element.textureRect;
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= skin_.width && r.bottom <= skin_.height);
        int opaque = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) opaque += (Texel(x, y) >> 24) != 0;
        // The separators are thin lines in their tile; everything else is mostly paint.
        EXPECT_GT(opaque, 0) << "type " << def.type << " element " << def.index;
        ++checked;
    }
    EXPECT_EQ(checked, 13 + 5 + 9 + 9 + 20 + 4 + 27 + 15 + 6);
}

// The icon grid (layout entry 58): forty badges at (1500, 560), 120 apart, ten to a column, each with its sign
// in cream. A sign of uneven outline (the crown) once painted nothing.
TEST_F(SkinPiecesTest, EveryIconOfTheGridShowsItsSign) {
    for (int i = 0; i < 40; ++i) {
        const int x = 1500 + (i / 10) * 120, y = 560 + (i % 10) * 120;
        int cream = 0;
        for (int dy = 20; dy < 100; ++dy)
            for (int dx = 20; dx < 100; ++dx) {
                const uint32_t p = Texel(x + dx, y + dy);
                cream += ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xD0;
            }
        EXPECT_GT(cream, 300) << "icon " << i;
    }
}

TEST_F(SkinPiecesTest, StretchedMiddlesRepeatTheSameColumnOrRow) {
    struct {
        sRect rect;
        bool sideways;  // stretched in width: every row one colour
        const char* what;
    } pieces[] = {
        {{229, 1926, 259, 1956}, true, "combo middle"},
        {{146, 1900, 156, 1925}, true, "slider track middle"},
        {{355, 1885, 360, 1910}, true, "empty bar middle"},
        {{355, 1910, 360, 1935}, true, "filled bar middle"},
        {{178, 1926, 188, 1936}, true, "edit top edge"},
        {{178, 1946, 188, 1956}, true, "edit bottom edge"},
        {{168, 1936, 178, 1946}, false, "edit left edge"},
        {{375, 1936, 400, 1961}, true, "list top edge"},
        {{105, 1885, 115, 1905}, true, "selected tab middle"},
        {{75, 1885, 85, 1905}, true, "tab middle"},
        {{200, 1895, 210, 1905}, true, "tab page top edge"},
        {{290, 1998, 315, 2023}, false, "scroll track"},
        {{1630, 370, 1660, 400}, true, "list frame top edge"},
        {{1600, 400, 1630, 430}, false, "list frame left edge"},
    };
    for (const auto& p : pieces) {
        int mismatches = 0;
        for (int y = p.rect.top; y < p.rect.bottom; ++y)
            for (int x = p.rect.left; x < p.rect.right; ++x) {
                uint32_t reference = p.sideways ? Texel(p.rect.left, y) : Texel(x, p.rect.top);
                mismatches += Texel(x, y) != reference;
            }
        EXPECT_EQ(mismatches, 0) << p.what;
    }
}

}  // namespace
