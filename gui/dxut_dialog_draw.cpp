// The dialog's skin: resource slots, the default elements, the drawing primitives and the frame's draw.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "framework/gui_layout.h"
#include "platform/render.h"
#include "platform/text.h"
#include "kit/poison.h"

namespace {
// Turns a table of skin rectangles, text formats and colour sets into default elements, and draws
// those elements for the dialog's controls. LoadSkinElements binds textures and fonts to slots and
// stores one element per table row, so it has to run before drawing can find a font or picture.
// Drawing then goes from element to slot to resource node, and from dialog coordinates to the
// screen through ScreenRect. Pictures and text share one sprite batch, which Draw closes at the
// end of each visible frame. These four constants are ARGB colours, with alpha in the top byte.
constexpr uint32_t W = 0xFFFFFFFF;
constexpr uint32_t G = 0xC8808080;
constexpr uint32_t T = 0x46FFFFFF;
constexpr uint32_t Z = 0x00FFFFFF;

// A colour list: normal / disabled / hidden / focus / mouse over / pressed; P S and P3 are placeholders.
enum : uint32_t { kP = 1, kS = 2, kP3 = 3 };
// Both lists are indexed by control state, and LoadSkinElements reads kControlStateCount entries
// from each, so that count must not exceed six. Font entries 1 to 3 are replaced by layout colours
// and cannot be used as literal colours.
struct sColourSet {
    uint32_t texture[6];
    uint32_t font[6];
};
// a .. k of the skin's colour sets.
constexpr sColourSet kSetA{{0, 0, 0, 0, 0, 0}, {kP, kP, 0, kP, kP, W}};
constexpr sColourSet kSetA3{{0, 0, 0, 0, 0, 0}, {kP3, kP3, 0, kP3, kP3, W}};
constexpr sColourSet kSetB{{W, W, 0, W, W, W}, {kP, G, 0, kS, kS, kP}};
constexpr sColourSet kSetC{{W, G, 0, W, W, W}, {kP, kP, 0, kP, kP, kP}};
constexpr sColourSet kSetD{{W, T, 0, W, W, W}, {kP, kP, 0, kP, kS, kS}};
constexpr sColourSet kSetE{{W, T, 0, W, W, W}, {kS, G, 0, kS, kS, kS}};
constexpr sColourSet kSetF{{W, G, 0, W, W, W}, {kS, G, 0, kS, kS, kS}};
constexpr sColourSet kSetG{{W, G, 0, W, W, W}, {kP, kP, 0, kS, kS, kS}};
constexpr sColourSet kSetH{{W, T, 0, W, W, W}, {kP, kP, 0, kS, kS, kS}};
constexpr sColourSet kSetI{{W, Z, 0, W, W, W}, {kP, kP, 0, kS, kS, kS}};
constexpr sColourSet kSetJ{{W, G, 0, W, W, W}, {kP, G, 0, kS, kS, kP}};
constexpr sColourSet kSetK{{W, G, 0, W, W, W}, {kP, G, 0, kP, kP, kP}};

// The colour set is held by pointer. The rows rely on the sets above living for the whole program;
// a temporary set passed to add would leave a dangling pointer.
struct sDefaultRow {
    ControlType type;
    int index;
    sRect rect;
    uint32_t format;
    const sColourSet* colours;
    int fontSlot;
};

constexpr sRect Tile(int x, int y, int size) { return {x, y, x + size, y + size}; }

std::vector<sDefaultRow> DefaultRows() {
    std::vector<sDefaultRow> rows;
    auto add = [&](ControlType type, int index, sRect rect, uint32_t format, const sColourSet& set, int font = 1) {
        rows.push_back({type, index, rect, format, &set, font});
    };
    // static text
    add(DXUT_CONTROL_STATIC, 0, {}, 0x5, kSetA);
    add(DXUT_CONTROL_STATIC, 1, {}, 0x5, kSetA);
    add(DXUT_CONTROL_STATIC, 2, {}, 0x5, kSetA3, 3);
    // button: caps and middle, then the same pressed
    add(DXUT_CONTROL_BUTTON, 0, {135, 1926, 140, 1956}, 0x5, kSetB);
    add(DXUT_CONTROL_BUTTON, 1, {140, 1926, 145, 1956}, 0x5, kSetB);
    add(DXUT_CONTROL_BUTTON, 2, {145, 1926, 150, 1956}, 0x5, kSetB);
    add(DXUT_CONTROL_BUTTON, 3, {151, 1926, 156, 1956}, 0x5, kSetB);
    add(DXUT_CONTROL_BUTTON, 4, {156, 1926, 161, 1956}, 0x5, kSetB);
    add(DXUT_CONTROL_BUTTON, 5, {161, 1926, 166, 1956}, 0x5, kSetB);
    // check box, radio button
    add(DXUT_CONTROL_CHECKBOX, 0, {290, 1921, 315, 1946}, 0x104, kSetC);
    add(DXUT_CONTROL_CHECKBOX, 1, {316, 1921, 341, 1946}, 0x104, kSetC);
    add(DXUT_CONTROL_RADIOBUTTON, 0, {290, 1947, 315, 1972}, 0x104, kSetC);
    add(DXUT_CONTROL_RADIOBUTTON, 1, {316, 1947, 341, 1972}, 0x104, kSetC);
    // combo box
    add(DXUT_CONTROL_COMBOBOX, 0, {199, 1926, 229, 1956}, 0x5, kSetD);
    // Index order differs from picture order: element 2 is the tile between elements 0 and 1.
    add(DXUT_CONTROL_COMBOBOX, 2, {229, 1926, 259, 1956}, 0x5, kSetD);
    add(DXUT_CONTROL_COMBOBOX, 1, {259, 1926, 289, 1956}, 0x5, kSetD);
    add(DXUT_CONTROL_COMBOBOX, 3, {212, 2033, 287, 2045}, 0x100, kSetE);
    // Nine tiles row by row, i % 3 giving the column and i / 3 the row. For i = 5 the corner is
    // 212 + 2 * 25 = 262 and 1957 + 25 = 1982, stored as element 9.
    for (int i = 0; i < 9; ++i)
        add(DXUT_CONTROL_COMBOBOX, 4 + i, Tile(212 + (i % 3) * 25, 1957 + (i / 3) * 25, 25), 0x100,
            i == 8 ? kSetG : kSetF);
    // slider
    add(DXUT_CONTROL_SLIDER, 0, {136, 1900, 146, 1925}, 0x100, kSetH);
    add(DXUT_CONTROL_SLIDER, 1, {146, 1900, 156, 1925}, 0x100, kSetH);
    add(DXUT_CONTROL_SLIDER, 2, {156, 1900, 166, 1925}, 0x100, kSetH);
    add(DXUT_CONTROL_SLIDER, 3, {167, 1900, 177, 1925}, 0x100, kSetG);
    add(DXUT_CONTROL_SLIDER, 4, {178, 1900, 188, 1925}, 0x100, kSetG);
    // progress bar: empty, then filled
    for (int i = 0; i < 3; ++i) {
        add(DXUT_CONTROL_PROGRESSBAR, i, {350 + 5 * i, 1885, 355 + 5 * i, 1910}, 0x100, kSetH);
        add(DXUT_CONTROL_PROGRESSBAR, 3 + i, {350 + 5 * i, 1910, 355 + 5 * i, 1935}, 0x100, kSetH);
    }
    // scroll bar
    add(DXUT_CONTROL_SCROLLBAR, 0, {290, 1973, 315, 1998}, 0x100, kSetI);
    add(DXUT_CONTROL_SCROLLBAR, 1, {290, 1998, 315, 2023}, 0x100, kSetI);
    add(DXUT_CONTROL_SCROLLBAR, 2, {290, 2023, 315, 2048}, 0x100, kSetI);
    add(DXUT_CONTROL_SCROLLBAR, 3, {316, 1973, 341, 2048}, 0x100, kSetG);
    // edit box and memo: text area, then the border around it
    static constexpr int kBorder[8][2] = {{168, 1926}, {178, 1926}, {188, 1926}, {168, 1936},
                                         {188, 1936}, {168, 1946}, {178, 1946}, {188, 1946}};
    // Both kinds share the same pictures. Element 0 is the centre and 1 to 8 are the border tiles
    // in row order without the centre, the order in which the edit box arranges its cells.
    for (ControlType type : {DXUT_CONTROL_EDITBOX, DXUT_CONTROL_MEMO}) {
        add(type, 0, {178, 1936, 188, 1946}, 0x5, kSetJ);
        for (int i = 0; i < 8; ++i) add(type, 1 + i, Tile(kBorder[i][0], kBorder[i][1], 10), 0x5, kSetJ);
    }
    // the input-method edit kind
    static constexpr sRect kIme[10] = {{14, 90, 241, 113}, {8, 82, 14, 90},    {14, 82, 241, 90},
                                      {241, 82, 246, 90}, {8, 90, 14, 113},   {241, 90, 246, 113},
                                      {8, 113, 14, 121},  {14, 113, 241, 121}, {241, 113, 246, 121},
                                      {0, 0, 136, 54}};
    for (int i = 0; i < 10; ++i)
        add(DXUT_CONTROL_IMEEDITBOX, i, kIme[i], i == 9 ? 0x5 : 0, i == 9 ? kSetK : kSetJ);
    // list box: frame, separators (plain, ascending, descending), row and header backgrounds
    for (int i = 0; i < 9; ++i)
        add(DXUT_CONTROL_LISTBOX, i, Tile(350 + (i % 3) * 25, 1936 + (i / 3) * 25, 25), i == 8 ? 0 : 0x5,
            i == 8 ? kSetG : kSetK);
    // Each column of three tiles fills three consecutive indices, so the index runs downwards
    // first. Column 1 with i = 2 becomes element 9 + 3 + 2 = 14, at x 450 and y 1986.
    for (int column = 0; column < 3; ++column)
        for (int i = 0; i < 3; ++i)
            add(DXUT_CONTROL_LISTBOX, 9 + column * 3 + i, Tile(425 + column * 25, 1936 + i * 25, 25), 0,
                i == 0 ? kSetG : kSetF);
    add(DXUT_CONTROL_LISTBOX, 18, {350, 2011, 375, 2036}, 0, kSetF);
    add(DXUT_CONTROL_LISTBOX, 19, {375, 2011, 400, 2036}, 0, kSetF);
    // frame: three styles of nine pieces, centre first
    static constexpr int kStyle[3][3] = {{0, 1913, 45}, {1130, 370, 30}, {221, 1895, 10}};
    static constexpr int kPieces[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (int style = 0; style < 3; ++style)
        for (int i = 0; i < 9; ++i) {
            // kPieces counts in tiles and size turns that into pixels. Style 1 with i = 3 is piece
            // {2, 0}: x = 1130 + 2 * 30 = 1190, y = 370, stored as element 12.
            int size = kStyle[style][2];
            add(DXUT_CONTROL_FRAME, style * 9 + i,
                Tile(kStyle[style][0] + kPieces[i][0] * size, kStyle[style][1] + kPieces[i][1] * size, size), 0x5,
                kSetJ);
        }
    // tab frame: page row by row, then unselected and selected tabs
    for (int i = 0; i < 9; ++i)
        add(DXUT_CONTROL_TABFRAME, i, Tile(190 + (i % 3) * 10, 1895 + (i / 3) * 10, 10), i == 8 ? 0x4 : 0x5,
            i == 8 ? kSetG : kSetJ);
    for (int i = 0; i < 3; ++i) {
        add(DXUT_CONTROL_TABFRAME, 9 + i, {65 + 10 * i, 1885, 75 + 10 * i, 1905}, 0x4, kSetK);
        add(DXUT_CONTROL_TABFRAME, 12 + i, {95 + 10 * i, 1885, 105 + 10 * i, 1905}, 0x4, kSetF);
    }
    return rows;
}

// Replaces a placeholder by the matching layout colour; other values, 0 included, pass through as
// they are.
uint32_t Resolve(uint32_t colour, uint32_t p, uint32_t s, uint32_t p3) {
    switch (colour) {
        case kP: return p;
        case kS: return s;
        case kP3: return p3;
        default: return colour;
    }
}
}  // namespace

void CDXUTDialog::BindFont(int slot, const std::wstring& face, int height, int weight) {
    if (slot < 0) return;
    // Slots may be bound in any order: the gap up to a new slot is filled with -1, the same value
    // FontSlotNode gives for a slot outside the list.
    if (slot >= static_cast<int>(fontSlots_.size())) fontSlots_.resize(slot + 1, -1);
    fontSlots_[slot] = GetGuiResources().AddFont(face, height, weight);
}

void CDXUTDialog::BindTexture(int slot, const std::wstring& fileName) {
    if (slot < 0) return;
    if (slot >= static_cast<int>(textureSlots_.size())) textureSlots_.resize(slot + 1, -1);
    textureSlots_[slot] = GetGuiResources().AddTexture(fileName);
}

int CDXUTDialog::FontSlotNode(int slot) const {
    return slot >= 0 && slot < static_cast<int>(fontSlots_.size()) ? fontSlots_[slot] : -1;
}

int CDXUTDialog::TextureSlotNode(int slot) const {
    return slot >= 0 && slot < static_cast<int>(textureSlots_.size()) ? textureSlots_[slot] : -1;
}

// Keeps one entry for each pair of type and index. A second store replaces the element in place,
// so a later skin row for the same pair wins.
void CDXUTDialog::StoreDefaultElement(ControlType type, int index, const sGuiElement& element) {
    for (auto& def : defaults_)
        if (def.type == type && def.index == index) {
            def.element = element;
            return;
        }
    defaults_.push_back({type, index, element});
}

// The result points at the stored element, not at a copy, so a later store for the same pair
// changes what the caller sees. Null means there is no default.
const sGuiElement* CDXUTDialog::LookupDefaultElement(ControlType type, int index) const {
    for (const auto& def : defaults_)
        if (def.type == type && def.index == index) return &def.element;
    return nullptr;
}

void CDXUTDialog::LoadSkinElements() {
    BindTexture(0, L"data\\gfx\\GUI.png");
    // Font slot k is the layout's font record k (counted from 0); controls write with slot 1 and take
    // their colours from that record, static element 2 writes with slot 3.
    for (int k = 0; k < kFontCount; ++k) {
        const sFontRecord& record = GuiLayout::Font(k);
        BindFont(k, record.face, record.height, record.weight);
    }
    // The layout colours are copied into the elements here. A later change to the font records
    // does not reach them until this function runs again.
    uint32_t p = GuiLayout::Font(1).color1, s = GuiLayout::Font(1).color2, p3 = GuiLayout::Font(3).color1;

    captionElement_ = sGuiElement{};
    captionElement_.SetTexture(0, {17, 269, 241, 287});
    captionElement_.SetFont(1, W, DT_VCENTER | DT_NOCLIP);
    captionElement_.textureColours.Blend(DXUT_STATE_NORMAL, 0.0f, 0.0f);
    captionElement_.fontColours.Blend(DXUT_STATE_NORMAL, 0.0f, 0.0f);

    for (const auto& row : DefaultRows()) {
        sGuiElement element;
        element.textureSlot = 0;
        element.fontSlot = row.fontSlot;
        element.textFormat = row.format;
        element.textureRect = row.rect;
        for (int i = 0; i < kControlStateCount; ++i) {
            element.textureColours.states[i] = row.colours->texture[i];
            element.fontColours.states[i] = Resolve(row.colours->font[i], p, s, p3);
        }
        element.Refresh();
        StoreDefaultElement(row.type, row.index, element);
    }
}

// ---------------------------------------------------------------- primitives

namespace {
// The toolkit's sprite batch: opened by the first picture of a frame, drawn in call order, closed by the
// dialog's Draw. Text, fills and clip changes flush it first so that the order on screen is the call order.
cSprite& GuiSprite() {
    // Opening on first use means that flushing or ending also opens the batch if nothing was drawn
    // yet, so Flush and End always meet an open one.
    static cSprite sprite;
    if (!sprite.IsOpen()) sprite.Begin(cSprite::kAlphaBlend | cSprite::kDoNotSaveState);
    return sprite;
}

void FlushGuiSprite() {
    cSprite& sprite = GuiSprite();
    sprite.Flush();
}

HRESULT DrawScaled(TextureId texture, const sRect& source, const sRect& screen, uint32_t argb, float depth) {
    // An empty source would divide by zero below, so it is refused as an error. An empty target is
    // no error: it returns S_OK before its zero scale can be used as a divisor.
    if (!texture || source.Width() == 0 || source.Height() == 0) return E_FAIL;
    cSprite& sprite = GuiSprite();
    float sx = float(screen.Width()) / float(source.Width());
    float sy = float(screen.Height()) / float(source.Height());
    if (sx == 0.0f || sy == 0.0f) return S_OK;  // nothing to cover
    sTransform2D previous = sprite.GetTransform();
    sprite.SetTransform(sTransform2D::Scaling(sx, sy));
    // The transform scales the position too, so the position is divided by the scale first. A 25
    // wide source drawn 50 wide at x = 100 gives sx = 2 and is placed at 50, which lands on 100
    // again. The old transform is put back for the next picture.
    HRESULT hr = sprite.Draw(texture, &source, float(screen.left) / sx, float(screen.top) / sy, depth, argb);
    sprite.SetTransform(previous);
    return hr;
}
}  // namespace

void EndGuiSprite() {
    cSprite& sprite = GuiSprite();
    sprite.End();
}

// Control coordinates start below the caption when one is shown. With y_ = 100 and a caption of
// 20, a control at y = 10 appears at 130, and a rectangle starting at -20 starts at 100, which is
// how Draw places the caption itself.
sRect CDXUTDialog::ScreenRect(const sRect& rect) const {
    sRect r = rect;
    OffsetRect(r, x_, y_ + (captionShown_ ? captionHeight_ : 0));
    return r;
}

HRESULT CDXUTDialog::FillRect(const sRect& rect, uint32_t argb) {
    FlushGuiSprite();
    ::FillQuad(ScreenRect(rect), argb);
    return S_OK;
}

HRESULT CDXUTDialog::DrawElementSprite(sGuiElement* element, const sRect& rect, float depth) {
    // A missing element or a fully transparent one counts as drawn; only a missing texture is an
    // error.
    if (!element || element->textureColours.current.a == 0.0f) return S_OK;
    const sGuiTextureNode* node = GetGuiResources().GetTextureNode(TextureSlotNode(element->textureSlot));
    if (!node || !node->texture) return E_FAIL;
    return DrawScaled(node->texture, element->textureRect, ScreenRect(rect), element->textureColours.CurrentArgb(),
                      depth);
}

HRESULT CDXUTDialog::DrawTextureRect(TextureId texture, const sRect& source, const sRect& rect, float depth,
                                     uint32_t argb) {
    return DrawScaled(texture, source, ScreenRect(rect), argb, depth);
}

// The rectangle goes in and comes out in dialog coordinates: it is moved to the screen for
// measuring and moved back by the same offset. On failure it is left unchanged.
HRESULT CDXUTDialog::MeasureText(const wchar_t* text, sGuiElement* element, sRect& rect, int count) {
    if (!element || !text) return E_INVALIDARG;
    const sGuiFontNode* node = GetGuiResources().GetFontNode(FontSlotNode(element->fontSlot));
    if (!node || !node->font) return E_FAIL;
    int ox = x_, oy = y_ + (captionShown_ ? captionHeight_ : 0);
    sRect screen = rect;
    OffsetRect(screen, ox, oy);
    screen = ::MeasureText(node->font, text, count, screen, element->textFormat | DT_CALCRECT);
    OffsetRect(screen, -ox, -oy);
    rect = screen;
    return S_OK;
}

namespace {
bool sRecordOverflows = false;
std::vector<sTextOverflow> sOverflows;
constexpr size_t kMaxOverflowsKept = 64;

// Does nothing unless recording is on, and drops further entries once 64 are held, so a text
// overflowing in each frame cannot grow the list without end. The cut flag says only that the
// format asked for an ellipsis.
void NoteOverflow(std::wstring_view text, const sRect& bounds, const sRect& room, bool cut = false) {
    if (!sRecordOverflows || sOverflows.size() >= kMaxOverflowsKept) return;
    sOverflows.push_back({std::wstring(text), bounds.Width(), bounds.Height(), room.Width(), room.Height(), cut});
}
}  // namespace

void RecordTextOverflows(bool on) {
    sRecordOverflows = on;
    sOverflows.clear();
}

// Hands the list over and leaves it empty, which makes room under the limit. Recording stays on or
// off as it was.
std::vector<sTextOverflow> TakeTextOverflows() { return std::exchange(sOverflows, {}); }

FontId TextFontOf(CDXUTDialog& dialog, CDXUTControl& control) {
    sGuiElement* element = control.GetElement(control.GetTextElement());
    if (!element) element = control.GetElement(0);
    if (!element) return 0;
    const sGuiFontNode* node = GetGuiResources().GetFontNode(dialog.FontSlotNode(element->fontSlot));
    return node ? node->font : 0;
}

// A line that fits comes back unchanged. Otherwise the result ends in an ellipsis, and when not
// even one character fits beside it the ellipsis stands alone, even if it is wider than the room.
std::wstring CutWithEllipsis(FontId font, std::wstring_view line, int width) {
    if (TextWidth(font, line) <= width) return std::wstring(line);
    // Widths grow with the length: the longest fitting beginning by halving.
    size_t low = 0, high = line.size();
    auto fits = [&](size_t length) {
        std::wstring cut(line.substr(0, length));
        while (!cut.empty() && cut.back() == L' ') cut.pop_back();
        return TextWidth(font, cut + L"\u2026") <= width;
    };
    while (low < high) {
        // Rounding up guarantees progress: with low = 3 and high = 4 the middle is 4, while
        // rounding down would give 3 and never end. With ten characters and an ellipsis of 10
        // pixels each and a width of 65, it tries 5 (fits), 8 and 6 (too wide) and keeps 5.
        const size_t middle = (low + high + 1) / 2;
        if (fits(middle)) low = middle;
        else high = middle - 1;
    }
    std::wstring cut(line.substr(0, low));
    while (!cut.empty() && cut.back() == L' ') cut.pop_back();
    return cut + L"\u2026";
}

HRESULT CDXUTDialog::DrawElementText(const wchar_t* text, sGuiElement* element, const sRect& rect, bool shadow,
                                     int count, const sRect* clip) {
    if (!element || !text) return E_INVALIDARG;
    // Removes the clip on each way out, including the early returns below. The flush must come
    // before ClearScissor, or text still waiting in the batch would be drawn unclipped. The clip
    // is cleared rather than put back, so calls with a clip must not be nested.
    struct sClipGuard {
        bool on;
        ~sClipGuard() {
            if (on) {
                FlushGuiSprite();
                ClearScissor();
            }
        }
    } clipGuard{clip != nullptr};
    if (clip) {
        FlushGuiSprite();
        SetScissor(ScreenRect(*clip));
    }
    if (element->fontColours.current.a == 0.0f) return S_OK;
    const sGuiFontNode* node = GetGuiResources().GetFontNode(FontSlotNode(element->fontSlot));
    if (!node || !node->font) return E_FAIL;
    sRect screen = ScreenRect(rect);
    const uint32_t format = element->textFormat;
    // A text in a clip of its own (an edit line, a memo) scrolls beyond its rectangle on purpose.
    std::wstring cut;
    if (!clip && !(format & DT_CALCRECT)) {
        std::wstring_view whole(text);
        // The whole string is viewed first and then shortened, so text must end in a null
        // character even when count is given.
        if (count >= 0 && static_cast<size_t>(count) < whole.size()) whole = whole.substr(0, static_cast<size_t>(count));
        if (!(format & DT_WORDBREAK) && whole.find_first_of(L"\r\n") == std::wstring_view::npos) {
            const int width = TextWidth(node->font, whole);
            if (width > screen.Width()) {
                NoteOverflow(whole, {0, 0, width, FontHeight(node->font)}, screen, (format & DT_END_ELLIPSIS) != 0);
                // A text that may leave its rectangle is drawn whole, unless it asks for the cut.
                if (!(format & DT_NOCLIP) || (format & DT_END_ELLIPSIS)) {
                    // The shortened copy is declared outside this block because text points into
                    // it until both draws below are done. The old count belonged to the longer
                    // text, so it becomes -1.
                    cut = CutWithEllipsis(node->font, whole, screen.Width());
                    text = cut.c_str();
                    count = -1;
                }
            }
        } else if (sRecordOverflows) {
            // Wrapped or multi-line text is never cut. It is measured only for the record, which
            // spares this work when recording is off.
            sRect room = screen;
            const sRect bounds = ::MeasureText(node->font, whole, -1, room, format | DT_CALCRECT);
            if (bounds.Width() > screen.Width() || bounds.Height() > screen.Height()) NoteOverflow(whole, bounds, screen);
        }
    }
    uint32_t colour = element->fontColours.CurrentArgb();
    cSprite& sprite = GuiSprite();
    if (shadow) {
        // The shadow is black with the text's own alpha, one pixel right and down, and is drawn
        // first so that the text lies over it.
        sRect shadowRect = screen;
        OffsetRect(shadowRect, 1, 1);
        ::DrawText(node->font, text, count, shadowRect, format, colour & 0xFF000000, &sprite);
    }
    return ::DrawText(node->font, text, count, screen, format, colour, &sprite) > 0 ? S_OK : E_FAIL;
}

HRESULT CDXUTDialog::Draw(float elapsed) {
    auto& hooks = GuiFramework();
    double reset = hooks.deviceResetTime ? hooks.deviceResetTime() : 0.0;
    // Runs before the visibility test, so a hidden dialog restores its controls as well. Taking
    // the larger of the two times keeps the restore to once per reset: if now were 40 and the
    // reset time 50, storing 40 would repeat it in the next frame.
    if (reset > lastRestore_) {
        double now = hooks.now ? hooks.now() : 0.0;
        lastRestore_ = std::max(now, reset);
        RestoreControls();
    }
    if (!visible_) return S_OK;

    if (!minimized_) {
        // All four corners 0 (the default) is an invisible background: nothing to draw.
        if (corners_[0] | corners_[1] | corners_[2] | corners_[3]) {
            FlushGuiSprite();
            FillGradientQuad({x_, y_, x_ + width_, y_ + height_}, corners_[0], corners_[1], corners_[2], corners_[3]);
        }
    }

    if (captionShown_) {
        sRect rect{0, -captionHeight_, width_, 0};
        DrawElementSprite(&captionElement_, rect);
        std::wstring text = caption_;
        if (minimized_) text = (text + L" (Minimized)").substr(0, 255);
        // Moved only after the bar is drawn, so the text is indented by five pixels and the bar is
        // not.
        OffsetRect(rect, 5, 0);
        DrawElementText(text.c_str(), &captionElement_, rect, true);
    }

    if (!minimized_) {
        CDXUTControl* focused = GuiToolkitState().focused;
        for (auto& control : controls_)
            if (control.get() != focused) control->Draw(elapsed);
        // The focused control comes last so that whatever it draws lies over its neighbours. The
        // focus is shared by all dialogs, hence the check that the control belongs to this one.
        if (focused && focused->GetDialog() == this) focused->Draw(elapsed);
    }
    // Reached for a minimized dialog too, so its caption is also sent out before Draw returns.
    EndGuiSprite();
    return S_OK;
}
