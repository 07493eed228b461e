// The text buffer and the edit box: typing, caret moves, selection, clipboard, mouse and drawing.
#include "gui/dxut_edit_box.h"

#include <algorithm>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "platform/app.h"
#include "platform/text.h"
#include "kit/poison.h"

// ---------------------------------------------------------------- buffer

bool UniBuffer::SetText(std::wstring_view text) {
    // A text over the limit is refused as a whole and the old text stays; SetTextCut is the
    // variant that shortens instead. Keeping the length within kMaxLength is what lets
    // InsertString subtract without going negative.
    if (text.size() > static_cast<size_t>(kMaxLength)) return false;
    text_.assign(text);
    return true;
}

void UniBuffer::SetTextCut(std::wstring_view text) { text_.assign(text.substr(0, kMaxLength)); }

bool UniBuffer::InsertChar(int index, wchar_t c) {
    // An index equal to the length is valid here and appends, whereas RemoveChar and SetChar need
    // an existing character.
    if (index < 0 || index > Length() || Length() >= kMaxLength) return false;
    text_.insert(text_.begin() + index, c);
    return true;
}

bool UniBuffer::RemoveChar(int index) {
    if (index < 0 || index >= Length()) return false;
    text_.erase(text_.begin() + index);
    return true;
}

bool UniBuffer::InsertString(int index, std::wstring_view text, int count) {
    // A negative count, or one beyond the text, means the whole text. The insertion is all or
    // nothing: if the result would exceed the limit, nothing is added.
    if (count >= 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, count);
    if (index < 0 || index > Length() || text.size() > static_cast<size_t>(kMaxLength - Length())) return false;
    text_.insert(static_cast<size_t>(index), text);
    return true;
}

bool UniBuffer::SetChar(int index, wchar_t c) {
    if (index < 0 || index >= Length()) return false;
    text_[index] = c;
    return true;
}

// Gives the pixel position of a character's leading or trailing edge, measured from the start of
// the text and not from the visible part. Without a font it fails with x set to 0.
HRESULT UniBuffer::CPtoX(int index, bool trailing, int* x) const {
    if (!x) return E_INVALIDARG;
    *x = 0;
    if (!font_) return E_FAIL;
    *x = CaretToX(font_, text_, std::clamp(index, 0, Length()), trailing);
    return S_OK;
}

HRESULT UniBuffer::XtoCP(int x, int* index, bool* trailing) const {
    if (!index || !trailing) return E_INVALIDARG;
    *index = 0;
    *trailing = false;
    if (!font_) return E_FAIL;
    XToCaret(font_, text_, x, index, trailing);
    *index = std::clamp(*index, 0, Length());
    return S_OK;
}

// Walks back from the character before index to a marked stop or to the first character after
// white space. In "ab cd" from 5, the blank before position 3 makes 3 a stop even if the flags
// mark none there. Position 0 is the last resort, also for an empty text.
int UniBuffer::PreviousWordStop(int index) const {
    std::vector<uint8_t> flags = WordStopFlags(text_);
    int n = Length();
    for (int i = std::min(index - 1, n - 1); i >= 1; --i) {
        bool white = flags[i] & kWhiteSpace, whiteBefore = flags[i - 1] & kWhiteSpace;
        if ((flags[i] & kWordStop) || (!white && whiteBefore)) return i;
    }
    return 0;
}

int UniBuffer::NextWordStop(int index) const {
    std::vector<uint8_t> flags = WordStopFlags(text_);
    int n = Length();
    for (int i = std::max(index + 1, 1); i < n; ++i) {
        bool white = flags[i] & kWhiteSpace, whiteBefore = flags[i - 1] & kWhiteSpace;
        if ((flags[i] & kWordStop) || (whiteBefore && !white)) return i;
    }
    // The end of the text is the last stop.
    return n;
}

// ---------------------------------------------------------------- edit box

CDXUTEditBox::CDXUTEditBox(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_EDITBOX) {
    auto& hooks = GuiFramework();
    if (hooks.caretBlinkSeconds) blinkPeriod_ = hooks.caretBlinkSeconds();
}

// Fetched anew before measuring, because the element's font can change between calls and positions
// from another font would misplace caret and scroll.
void CDXUTEditBox::SyncFont() { buffer_.SetFont(ElementFont(dialog_, GetElement(0))); }

void CDXUTEditBox::RecalcRects() {
    CDXUTControl::RecalcRects();
    const sRect& box = boundingBox_;
    // The right and bottom edges are held at or beyond the left and top, so a box smaller than its
    // two borders gives an empty text area and not an inverted one.
    textRect_ = {box.left + border_, box.top + border_, std::max(box.left + border_, box.right - border_),
                 std::max(box.top + border_, box.bottom - border_)};
    sRect centre{box.left + 10, box.top + 10, std::max(box.left + 10, box.right - 10),
                 std::max(box.top + 10, box.bottom - 10)};
    sRect cells[9];
    NineCellsAround(box, centre, cells);
    // The cells arrive in another order than the elements are numbered in; this puts the centre
    // first so that cell i belongs to element i.
    for (int i = 0; i < 9; ++i) cells_[i] = cells[kCentreFirst[i]];
}

void CDXUTEditBox::SetTextColour(uint32_t argb) {
    // Changes only the normal state. While the box has the focus, Draw takes the text colour from
    // the focus state.
    if (sGuiElement* element = GetElement(0)) element->fontColours.states[DXUT_STATE_NORMAL] = argb;
}

void CDXUTEditBox::ResetState() {
    CDXUTControl::ResetState();
    mouseSelecting_ = false;
}

void CDXUTEditBox::GainFocus() {
    CDXUTControl::GainFocus();
    ResetCaretBlink();
}

void CDXUTEditBox::ResetCaretBlink() {
    caretOn_ = true;
    lastBlink_ = GuiNow();
}

void CDXUTEditBox::SetExcludedChars(const wchar_t* characters) {
    if (characters)
        excluded_ = std::make_unique<std::wstring>(characters);
    else
        excluded_.reset();
}

bool CDXUTEditBox::Excluded(wchar_t c) const { return excluded_ && excluded_->find(c) != std::wstring::npos; }

void CDXUTEditBox::SetText(const wchar_t* text, bool selectAll) {
    SyncFont();
    // A text that is too long changes nothing: text, caret, selection and scroll position all
    // stay.
    if (!buffer_.SetText(text ? text : L"")) return;
    firstVisible_ = 0;
    if (enabled_) {
        PlaceCaret(buffer_.Length());
        selStart_ = selectAll ? 0 : caret_;
    } else {
        // A disabled box keeps its caret, but never past the new text.
        caret_ = std::min(caret_, buffer_.Length());
        selStart_ = std::min(selStart_, buffer_.Length());
    }
}

// Sets the caret and scrolls just enough to show it. The selection's other end is not touched, so
// a caller that wants no selection must set selStart_ itself. Without a font the caret is still
// stored, but no scrolling takes place.
void CDXUTEditBox::PlaceCaret(int index) {
    SyncFont();
    caret_ = std::clamp(index, 0, buffer_.Length());
    firstVisible_ = std::clamp(firstVisible_, 0, buffer_.Length());
    int firstX, x, x2;
    if (FAILED(buffer_.CPtoX(firstVisible_, false, &firstX)) || FAILED(buffer_.CPtoX(caret_, false, &x))) return;
    if (caret_ == buffer_.Length())
        x2 = x;
    else
        buffer_.CPtoX(caret_, true, &x2);
    if (x < firstX) {
        firstVisible_ = caret_;
    } else if (x2 > firstX + textRect_.Width()) {
        // Finds the first character that lets the caret's character end inside the box. With 10
        // pixel characters, a width of 95 and the caret at 15, x2 is 160 and newLeft 65. That
        // falls in character 6, which starts at 60 and would be cut, so 7 becomes the first
        // visible one.
        int newLeft = x2 - textRect_.Width();
        int first = 0;
        bool trailing = false;
        buffer_.XtoCP(newLeft, &first, &trailing);
        int firstLeft = 0;
        buffer_.CPtoX(first, false, &firstLeft);
        if (firstLeft < newLeft) ++first;
        firstVisible_ = std::clamp(first, 0, caret_);
    }
}

// A caret move by key: the selection follows only while Shift is held.
void CDXUTEditBox::MoveCaret(int index) {
    PlaceCaret(index);
    if (!GuiKeyHeld(VK_SHIFT)) selStart_ = caret_;
    ResetCaretBlink();
}

// Either end of the selection may be the larger one, so the ends are sorted and held inside the
// text. No event is sent; callers follow with Changed.
void CDXUTEditBox::DeleteSelection() {
    int first = std::min(caret_, selStart_), last = std::max(caret_, selStart_);
    first = std::clamp(first, 0, buffer_.Length());
    last = std::clamp(last, first, buffer_.Length());
    PlaceCaret(first);
    selStart_ = caret_;
    std::wstring text = buffer_.Text();
    text.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    buffer_.SetText(text);
    // Placed a second time because the scroll position must now be worked out against the
    // shortened text.
    PlaceCaret(first);
}

void CDXUTEditBox::CopyToClipboard() {
    if (caret_ == selStart_) return;
    int first = std::clamp(std::min(caret_, selStart_), 0, buffer_.Length());
    int last = std::clamp(std::max(caret_, selStart_), first, buffer_.Length());
    auto& hooks = GuiFramework();
    if (hooks.setClipboardText) hooks.setClipboardText(std::wstring_view(buffer_.Text()).substr(first, last - first));
}

void CDXUTEditBox::PasteFromClipboard() {
    DeleteSelection();
    auto& hooks = GuiFramework();
    std::wstring pasted = hooks.getClipboardText ? hooks.getClipboardText() : std::wstring();
    // What typing could not enter, pasting cannot either: no control characters, no excluded ones.
    std::wstring text;
    for (wchar_t c : pasted)
        if (c >= 32 && c != 127 && !Excluded(c)) text.push_back(c);
    // A clipboard text that does not fit is not shortened: InsertString refuses it and nothing is
    // added.
    if (text.empty() || !buffer_.InsertString(caret_, text)) return;
    PlaceCaret(caret_ + static_cast<int>(text.size()));
    selStart_ = caret_;
}

void CDXUTEditBox::Changed() {
    if (dialog_) dialog_->SendControlEvent(EVENT_EDITBOX_CHANGE, true, this);
}

bool CDXUTEditBox::HandleWindowMessage(unsigned msg, WPARAM wParam, LPARAM) {
    if (!enabled_ || !visible_ || msg != WM_CHAR) return false;
    SyncFont();
    unsigned code = static_cast<unsigned>(wParam);
    switch (code) {
        case 8:  // Backspace
            if (caret_ != selStart_) {
                DeleteSelection();
                Changed();
            } else if (caret_ > 0) {
                // The caret steps back first, so its new index is the character to remove: from 5
                // it goes to 4 and character 4 disappears. The second placing scrolls by the new
                // text.
                PlaceCaret(caret_ - 1);
                selStart_ = caret_;
                buffer_.RemoveChar(caret_);
                PlaceCaret(caret_);
                Changed();
            }
            ResetCaretBlink();
            return true;
        case 24:  // Ctrl+X
            // Copying has to come first, since deleting collapses the selection.
            CopyToClipboard();
            if (caret_ != selStart_) DeleteSelection();
            Changed();
            return true;
        case 3:  // Ctrl+C
            CopyToClipboard();
            return true;
        case 22:  // Ctrl+V
            PasteFromClipboard();
            Changed();
            return true;
        case 1:  // Ctrl+A
            if (caret_ == selStart_) {
                selStart_ = 0;
                PlaceCaret(buffer_.Length());
            }
            return true;
        case 13:  // Enter
            if (dialog_) dialog_->SendControlEvent(EVENT_EDITBOX_STRING, true, this);
            return true;
        default: break;
    }
    // Code 0 and the other control characters are swallowed: never part of the text.
    if (code < 32 || code == 127) return true;
    wchar_t c = static_cast<wchar_t>(code);
    if (Excluded(c)) return true;
    if (caret_ != selStart_) DeleteSelection();
    // Overwriting needs a character under the caret; at the end of the text the key appends in
    // either mode.
    if (!insertMode_ && caret_ < buffer_.Length()) {
        buffer_.SetChar(caret_, c);
        PlaceCaret(caret_ + 1);
        selStart_ = caret_;
    } else if (buffer_.InsertChar(caret_, c)) {
        PlaceCaret(caret_ + 1);
        selStart_ = caret_;
    }
    ResetCaretBlink();
    Changed();
    return true;
}

bool CDXUTEditBox::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM) {
    if (!enabled_ || !visible_ || msg != WM_KEYDOWN) return false;
    SyncFont();
    switch (wParam) {
        case VK_TAB: return false;  // Tab moves the focus on
        case VK_ESCAPE: return false;
        case VK_HOME: MoveCaret(0); return true;
        case VK_END: MoveCaret(buffer_.Length()); return true;
        case VK_UP:
        case VK_DOWN: return true;
        case VK_LEFT:
            MoveCaret(GuiKeyHeld(VK_CONTROL) ? buffer_.PreviousWordStop(caret_) : std::max(0, caret_ - 1));
            return true;
        case VK_RIGHT:
            MoveCaret(GuiKeyHeld(VK_CONTROL) ? buffer_.NextWordStop(caret_)
                                             : std::min(buffer_.Length(), caret_ + 1));
            return true;
        case VK_INSERT:
            if (GuiKeyHeld(VK_CONTROL)) {
                CopyToClipboard();
            } else if (GuiKeyHeld(VK_SHIFT)) {
                PasteFromClipboard();
                Changed();
            } else {
                insertMode_ = !insertMode_;
            }
            return false;
        case VK_DELETE:
            if (caret_ != selStart_) {
                DeleteSelection();
                Changed();
            } else if (buffer_.RemoveChar(caret_)) {
                Changed();
            }
            ResetCaretBlink();
            return true;
        // Other key downs are reported as handled, even though the box does nothing with them.
        default: return true;
    }
}

bool CDXUTEditBox::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    SyncFont();
    // Turns a mouse position into a caret index by adding the scrolled-off width. With the text
    // area at 100, firstX = 60 and the mouse at 128, the text position is 88; with 10 pixel
    // characters that is the trailing half of character 8, so the caret goes to 9. Returns -1 when
    // nothing can be measured.
    auto caretAt = [&](int mouseX) {
        int firstX = 0, index = 0;
        bool trailing = false;
        if (FAILED(buffer_.CPtoX(firstVisible_, false, &firstX))) return -1;
        if (FAILED(buffer_.XtoCP(mouseX - textRect_.left + firstX, &index, &trailing))) return -1;
        return trailing && index < buffer_.Length() ? index + 1 : index;
    };
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (!hasFocus_) dialog_->FocusControl(this);
            if (!HitTest(x, y)) return false;
            mouseSelecting_ = true;
            // Capture keeps the moves coming while the button is held outside the box. The press
            // fixes selStart_, and the moves shift only the caret, which makes the selection.
            SetMouseCapture(true);
            int index = caretAt(x);
            if (index >= 0) {
                PlaceCaret(index);
                selStart_ = caret_;
                ResetCaretBlink();
            }
            return true;
        }
        case WM_MOUSEMOVE:
            if (mouseSelecting_) {
                int index = caretAt(x);
                if (index >= 0) PlaceCaret(index);
            }
            return false;
        case WM_LBUTTONUP:
            SetMouseCapture(false);
            mouseSelecting_ = false;
            return false;
        default: return false;
    }
}

void CDXUTEditBox::Draw(float elapsed) {
    if (!visible_ || !dialog_) return;
    SyncFont();
    // Repeated for each draw so that a changed font or size still leaves the caret in view.
    if (enabled_) PlaceCaret(caret_);
    for (int i = 0; i < 9; ++i) {
        sGuiElement* element = GetElement(i);
        if (!element) continue;
        element->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
        if (!cells_[i].IsEmpty()) dialog_->DrawElementSprite(element, cells_[i]);
    }
    sGuiElement* textElement = GetElement(0);
    if (!textElement) return;
    int firstX = 0, caretX = 0, selX = 0;
    buffer_.CPtoX(firstVisible_, false, &firstX);
    buffer_.CPtoX(caret_, false, &caretX);
    selX = caretX;
    if (caret_ != selStart_) buffer_.CPtoX(selStart_, false, &selX);
    bool showSelection = enabled_ && hasFocus_ && caret_ != selStart_;
    sRect band{};
    if (showSelection) {
        // Text positions become dialog positions by subtracting the scrolled-off width, and the
        // band is then limited to the text area. It is filled before the text so that the text
        // stays readable on it.
        band = {std::min(caretX, selX) + textRect_.left - firstX, textRect_.top,
                std::max(caretX, selX) + textRect_.left - firstX, textRect_.bottom};
        band = Intersect(band, textRect_);
        if (!band.IsEmpty()) dialog_->FillRect(band, selectionColour_);
    }
    textElement->fontColours.SetCurrent(textElement->fontColours.states[hasFocus_ ? DXUT_STATE_FOCUS : DXUT_STATE_NORMAL]);
    // The format is changed on the element itself, so it must be restored after the last text is
    // drawn.
    uint32_t savedFormat = textElement->textFormat;
    textElement->textFormat = DT_VCENTER | (enabled_ ? 0u : disabledAlignment_);
    const wchar_t* visibleText = buffer_.c_str() + std::clamp(firstVisible_, 0, buffer_.Length());
    if (enabled_) {
        dialog_->DrawElementText(visibleText, textElement, textRect_, false, -1, &textRect_);
    } else {
        // A value box shows its whole value, or the value cut to the box, never a scrolled part of it.
        if (valueCut_) textElement->textFormat |= DT_END_ELLIPSIS;
        dialog_->DrawElementText(buffer_.c_str(), textElement, textRect_, false, -1);
    }
    if (showSelection && !band.IsEmpty()) {
        // Draws the selected part again in its own colour, starting no earlier than the first
        // visible character because the band starts there. With 6 first visible and a selection
        // from 2 to 9, it draws 3 characters from 6. The band test keeps count positive.
        int first = std::max(firstVisible_, std::min(selStart_, caret_));
        int count = std::max(selStart_, caret_) - first;
        textElement->fontColours.SetCurrent(selectedTextColour_);
        dialog_->DrawElementText(buffer_.c_str() + first, textElement, band, false, count, &textRect_);
    }
    textElement->textFormat = savedFormat;

    double now = GuiNow();
    // Toggles at most once per draw, with or without the focus; GainFocus restarts the cycle with
    // the caret showing.
    if (now - lastBlink_ >= blinkPeriod_) {
        caretOn_ = !caretOn_;
        lastBlink_ = now;
    }
    if (hasFocus_ && caretOn_ && enabled_) {
        int left = textRect_.left - firstX + caretX;
        // The caret is two pixels wide around the position, and clipping leaves one of them at the
        // very left edge. In overwrite mode it widens to cover the character it would replace.
        sRect caret{left - 1, textRect_.top, left + 1, textRect_.bottom};
        if (!insertMode_ && caret_ < buffer_.Length()) {
            int right = 0;
            buffer_.CPtoX(caret_, true, &right);
            caret.right = textRect_.left - firstX + right;
        }
        caret = Intersect(caret, textRect_);
        if (!caret.IsEmpty()) dialog_->FillRect(caret, caretColour_);
    }
}
