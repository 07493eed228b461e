// Fonts and text: creation by face, cell height and weight; one line-breaking routine for drawing and measuring.
#include "platform/text.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <mutex>

#include "kit/text_codec.h"
#include "platform/render.h"
#include "platform/render_internal.h"
#include "platform/thread_check.h"

#include "kit/poison.h"

namespace {

struct sLayerFont {
    std::wstring face;
    int height = 0;
    int weight = 0;
    std::unique_ptr<cFontFace> opened;
};

// Guards the records. Faces themselves are used on the main thread alone (SDL_ttf is not thread-safe): a
// font asked for elsewhere is recorded and opened there, and measuring or drawing elsewhere is refused.
std::recursive_mutex gFontMutex;
std::vector<std::unique_ptr<sLayerFont>> gFonts;
std::vector<FontId> gPendingFonts;

bool SameFace(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

sLayerFont* Record(FontId font) {
    if (font == 0 || font > gFonts.size()) return nullptr;
    return gFonts[font - 1].get();
}

// The face of the font, opened when first needed; fixed metrics while no backend exists. Font mutex held;
// main thread only.
cFontFace* Face(FontId font) {
    sLayerFont* record = Record(font);
    if (!record || !IsMainThread()) return nullptr;
    cRenderBackend* backend = CurrentBackend();
    if (!backend) {
        static thread_local std::unique_ptr<cFixedFontFace> fallback;
        fallback = std::make_unique<cFixedFontFace>(record->height);
        return fallback.get();
    }
    if (!record->opened) record->opened = backend->OpenFace(record->face, record->height, record->weight);
    if (!record->opened) record->opened = std::make_unique<cFixedFontFace>(record->height);
    return record->opened.get();
}

int RunWidth(cFontFace& face, std::wstring_view text) {
    int width = 0;
    wchar_t previous = 0;
    for (wchar_t c : text) {
        if (previous) width += face.Kerning(previous, c);
        width += face.Advance(c);
        previous = c;
    }
    return width;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }
bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// The text calls' gate: off the main thread the call is logged as an ERROR, counted and refused.
bool OnMainThread(const char* what) {
    if (IsMainThread()) return true;
    NoteMainThreadUse(what);
    return false;
}

int FloorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// Where a long name may be broken besides a space: after these it still reads as one name.
bool IsNameJoint(wchar_t c) { return c == L'_' || c == L'/' || c == L'\\' || c == L'-' || c == L'.' || c == L','; }

// The end of the first piece of a word [start, wordEnd) wider than `maxWidth`: the longest beginning that fits,
// ended after its last joint when it has one; never empty, so that a line too narrow for one character
// still moves on.
int WordPieceEnd(cFontFace& face, std::wstring_view text, int start, int wordEnd, int maxWidth) {
    int width = face.Advance(text[start]);
    int fit = start + 1;
    while (fit < wordEnd) {
        const int wider = width + face.Kerning(text[fit - 1], text[fit]) + face.Advance(text[fit]);
        if (wider > maxWidth) break;
        width = wider;
        ++fit;
    }
    for (int k = fit; k > start + 1; --k)
        if (IsNameJoint(text[k - 1])) return k;
    return fit;
}

// Breaks one paragraph [begin, end) into lines that fit `maxWidth` (no limit when below 0).
void BreakParagraph(cFontFace& face, std::wstring_view text, int begin, int end, int maxWidth,
                    std::vector<sTextLine>& lines) {
    int start = begin;
    while (true) {
        if (maxWidth < 0 || start >= end) {
            lines.push_back({start, end - start, 0, 0, RunWidth(face, text.substr(start, end - start))});
            return;
        }
        // Take words while they fit; the first word of a line always goes on it.
        int lineEnd = start;  // end of the last word that fits (spaces after it not counted)
        int i = start;
        while (i < end) {
            int wordStart = i;
            while (wordStart < end && IsBlank(text[wordStart])) ++wordStart;
            int wordEnd = wordStart;
            while (wordEnd < end && !IsBlank(text[wordEnd])) ++wordEnd;
            if (wordStart == end) {  // only blanks left: they trail the line
                i = end;
                break;
            }
            int width = RunWidth(face, text.substr(start, wordEnd - start));
            if (width > maxWidth && lineEnd > start) break;
            if (width > maxWidth) {
                // A lone word wider than the line (a long file or save name) goes on in pieces.
                lineEnd = WordPieceEnd(face, text, start, wordEnd, maxWidth);
                i = lineEnd;
                break;
            }
            lineEnd = wordEnd;
            i = wordEnd;
        }
        if (i >= end && lineEnd <= start) lineEnd = end;  // blanks only
        lines.push_back({start, lineEnd - start, 0, 0, RunWidth(face, text.substr(start, lineEnd - start))});
        int next = lineEnd;
        while (next < end && IsBlank(text[next])) ++next;
        if (next >= end) return;
        start = next;
    }
}

sTextLayout Layout(cFontFace& face, std::wstring_view text, int count, const sRect& rect, uint32_t format) {
    if (count >= 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
    sTextLayout layout;
    layout.lineHeight = face.LineHeight();
    bool wordBreak = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
    int maxWidth = wordBreak ? std::max(rect.Width(), 0) : -1;
    int n = static_cast<int>(text.size());
    if (format & DT_SINGLELINE) {
        layout.lines.push_back({0, n, 0, 0, RunWidth(face, text)});
    } else {
        int begin = 0;
        while (begin < n) {
            int end = begin;
            while (end < n && !IsBreak(text[end])) ++end;
            BreakParagraph(face, text, begin, end, maxWidth, layout.lines);
            if (end >= n) break;
            // "\r\n" is one line end.
            begin = end + ((text[end] == L'\r' && end + 1 < n && text[end + 1] == L'\n') ? 2 : 1);
        }
    }
    int total = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    int top = rect.top;
    if (format & DT_VCENTER)
        top = rect.top + FloorHalf(rect.Height() - total);
    else if (format & DT_BOTTOM)
        top = rect.bottom - total;
    if (layout.lines.empty()) {
        layout.bounds = {rect.left, top, rect.left, top};
        return layout;
    }
    int left = rect.right, right = rect.left;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        sTextLine& line = layout.lines[i];
        if (format & DT_CENTER)
            line.x = rect.left + FloorHalf(rect.Width() - line.width);
        else if (format & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
        line.y = top + static_cast<int>(i) * layout.lineHeight;
        left = std::min(left, line.x);
        right = std::max(right, line.x + line.width);
    }
    if (right < left) right = left;
    layout.bounds = {left, top, right, top + total};
    return layout;
}


}  // namespace

void DropFontFaces() {
    std::lock_guard lock(gFontMutex);
    for (auto& record : gFonts) record->opened.reset();
}

void ProcessPendingFonts() {
    std::lock_guard lock(gFontMutex);
    for (FontId id : gPendingFonts) Face(id);
    gPendingFonts.clear();
}

FontId CreateFont(std::wstring_view face, int height, int weight) {
    if (height < 1) return 0;
    std::lock_guard lock(gFontMutex);
    for (size_t i = 0; i < gFonts.size(); ++i) {
        const sLayerFont& r = *gFonts[i];
        if (r.height == height && r.weight == weight && SameFace(r.face, face)) return static_cast<FontId>(i + 1);
    }
    auto record = std::make_unique<sLayerFont>();
    record->face = std::wstring(face.substr(0, 259));
    record->height = height;
    record->weight = weight;
    gFonts.push_back(std::move(record));
    FontId id = static_cast<FontId>(gFonts.size());
    if (IsMainThread() && CurrentBackend())
        Face(id);
    else
        gPendingFonts.push_back(id);
    return id;
}

int FontHeight(FontId font) {
    std::lock_guard lock(gFontMutex);
    sLayerFont* record = Record(font);
    return record ? record->height : 0;
}

namespace {
sTextLayout LayoutOnMainThread(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format) {
    std::lock_guard lock(gFontMutex);
    cFontFace* face = Face(font);
    if (!face) return {};
    return Layout(*face, text, count, rect, format);
}
}  // namespace

sTextLayout LayoutText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format) {
    if (!OnMainThread("LayoutText")) return {};
    return LayoutOnMainThread(font, text, count, rect, format);
}

sRect MeasureText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format) {
    if (!OnMainThread("MeasureText")) return {};
    return LayoutOnMainThread(font, text, count, rect, format).bounds;
}

int TextWidth(FontId font, std::wstring_view text) {
    if (!OnMainThread("TextWidth")) return 0;
    std::lock_guard lock(gFontMutex);
    cFontFace* face = Face(font);
    return face ? RunWidth(*face, text) : 0;
}

int DrawText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format, ArgbColour colour,
             cSprite* sprite) {
    if (!OnMainThread("DrawText")) return 0;
    std::lock_guard lock(gFontMutex);
    cFontFace* face = Face(font);
    cRenderBackend* backend = CurrentBackend();
    if (!face || !backend) return 0;
    if (count >= 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
    sTextLayout layout = Layout(*face, text, -1, rect, format);
    int height = layout.bounds.Height();
    if (format & DT_CALCRECT) return height;
    if (sprite && sprite->IsOpen()) sprite->Flush();
    sRect previous;
    bool hadScissor = GetScissor(&previous);
    bool clip = (format & DT_NOCLIP) == 0;
    if (clip) SetScissor(hadScissor ? Intersect(previous, rect) : rect);
    for (const sTextLine& line : layout.lines) {
        if (line.length == 0) continue;
        backend->DrawTextLine(font, *face, line.x, line.y, text.substr(line.start, line.length), colour);
    }
    if (clip) {
        if (hadScissor)
            SetScissor(previous);
        else
            ClearScissor();
    }
    return height;
}

int CaretToX(FontId font, std::wstring_view text, int index, bool trailing) {
    if (trailing) ++index;
    index = std::clamp(index, 0, static_cast<int>(text.size()));
    return TextWidth(font, text.substr(0, static_cast<size_t>(index)));
}

void XToCaret(FontId font, std::wstring_view text, int x, int* index, bool* trailing) {
    int foundIndex = static_cast<int>(text.size());
    bool foundTrailing = true;
    if (x < 0) {
        foundIndex = 0;
        foundTrailing = false;
    } else if (OnMainThread("XToCaret")) {
        std::lock_guard lock(gFontMutex);
        cFontFace* face = Face(font);
        int left = 0;
        wchar_t previous = 0;
        for (size_t i = 0; face && i < text.size(); ++i) {
            if (previous) left += face->Kerning(previous, text[i]);
            int right = left + face->Advance(text[i]);
            if (x < right) {
                foundIndex = static_cast<int>(i);
                foundTrailing = x >= left + (right - left + 1) / 2;
                break;
            }
            left = right;
            previous = text[i];
        }
    }
    if (index) *index = foundIndex;
    if (trailing) *trailing = foundTrailing;
}

std::vector<uint8_t> WordStopFlags(std::wstring_view text) {
    std::vector<uint8_t> flags(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        bool blank = IsBlank(text[i]) || IsBreak(text[i]);
        if (blank) flags[i] |= kWhiteSpace;
        if (!blank && (i == 0 || IsBlank(text[i - 1]) || IsBreak(text[i - 1]))) flags[i] |= kWordStop;
    }
    return flags;
}
