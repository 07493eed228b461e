// The combo box: items, selection, the drop-down under keys, mouse and wheel, and its drawing.
#include "gui/dxut_combo_box.h"

#include <algorithm>
#include <new>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "platform/app.h"
#include "kit/poison.h"

// The scroll bar is a member, built for the same dialog as the box, so the box owns it and
// forwards input and drawing to it by hand.
CDXUTComboBox::CDXUTComboBox(CDXUTDialog* dialog) : CDXUTButton(dialog, DXUT_CONTROL_COMBOBOX), scrollBar_(dialog) {}

// Attaches the scroll bar to the dialog; a box without a dialog has nothing to attach to and still
// succeeds.
HRESULT CDXUTComboBox::Initialize() { return dialog_ ? dialog_->AttachControl(&scrollBar_) : S_OK; }

// Changes the normal state's colour alone, on elements 0 and 2; an element that is missing is
// passed over.
void CDXUTComboBox::SetTextColour(uint32_t argb) {
    for (int index : {0, 2})
        if (sGuiElement* element = GetElement(index)) element->fontColours.states[DXUT_STATE_NORMAL] = argb;
}

// Derives all the rectangles from the box's own. A box {10, 20, 210, 50} with a drop height of 100
// has its text end at 180 and its drop-down at {10, 50, 185, 180}. Must run again after
// SetDropHeight for the new height to show.
void CDXUTComboBox::RecalcRects() {
    CDXUTButton::RecalcRects();
    const sRect& box = boundingBox_;
    button_ = box;
    text_rect_ = box;
    text_rect_.right = std::max(box.left, box.right - box.Height());
    // The list is narrowed by the scroll bar's width, so that list and bar together end at the
    // box's right edge. The height includes one box height on top of dropHeight_, and a negative
    // sum gives an empty list.
    dropdown_ = {box.left, box.bottom, std::max(box.left, box.right - kScrollBarWidth),
                 box.bottom + std::max(0, box.Height() + dropHeight_)};
    // A tenth is kept free on each side: a drop-down of 175 by 130 is inset by 17 and 13, which
    // leaves 104 pixels of height for rows.
    int insetX = dropdown_.Width() / 10, insetY = dropdown_.Height() / 10;
    dropdownText_ = {dropdown_.left + insetX, dropdown_.top + insetY, dropdown_.right - insetX,
                     dropdown_.bottom - insetY};
    scrollBar_.SetLocation(dropdown_.right, dropdown_.top + 2);
    scrollBar_.SetSize(kScrollBarWidth, std::max(0, dropdown_.Height() - 2));
    int fontHeight = ElementFontHeight(dialog_, GetElement(2));
    // Without a font height there is no page size to compute, and the division would be by zero.
    // With 104 pixels and a font 20 high the page is 5 rows.
    if (fontHeight > 0) {
        scrollBar_.SetPageSize(dropdownText_.Height() / fontHeight);
        scrollBar_.ShowItem(selected_);
    }
    LayoutItems();
}

// Gives rows to the items from the scroll position down until the height is used up. A hidden item
// keeps its old hit rectangle, so callers must test visible before hit.
void CDXUTComboBox::LayoutItems() {
    int fontHeight = ElementFontHeight(dialog_, GetElement(12));
    int position = scrollBar_.GetTrackPos();
    int y = dropdownText_.top, remaining = dropdownText_.Height();
    for (int i = 0; i < GetNumItems(); ++i) {
        sComboItem& item = *items_[i];
        // Items above the scroll position are out of view too: no stale hit rectangle may catch a click.
        if (i < position || fontHeight <= 0) {
            item.visible = false;
            continue;
        }
        remaining -= fontHeight;
        // A row that fits only in part is hidden. What remains only shrinks, so once it is
        // negative the items after it are hidden too: 104 pixels at 20 a row show five, and the
        // sixth leaves -16.
        if (remaining < 0) {
            item.visible = false;
            continue;
        }
        item.hit = {dropdownText_.left, y, dropdownText_.right, y + fontHeight};
        y += fontHeight;
        item.visible = true;
    }
}

// Text longer than kMaxText is cut, not refused. A failed allocation of the item or of its place
// in the list returns E_OUTOFMEMORY and leaves the list as it was.
HRESULT CDXUTComboBox::AddItem(const wchar_t* text, intptr_t data) {
    if (!text) return E_INVALIDARG;
    auto item = std::unique_ptr<sComboItem>(new (std::nothrow) sComboItem);
    if (!item) return E_OUTOFMEMORY;
    item->text = text;
    if (item->text.size() > sComboItem::kMaxText) item->text.resize(sComboItem::kMaxText);
    item->data = data;
    try {
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    scrollBar_.SetTrackRange(0, GetNumItems());
    // The first item replaces the "no selection" value of -1, and the event marks the change as
    // not made by the user.
    if (GetNumItems() == 1) {
        selected_ = focused_ = 0;
        if (dialog_) dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, false, this);
    }
    LayoutItems();
    return S_OK;
}

// Empties the list and sends no event; callers that rely on the event must act themselves. Item
// pointers handed out earlier are dead afterwards.
void CDXUTComboBox::Clear() {
    items_.clear();
    scrollBar_.SetTrackRange(0, 1);
    selected_ = focused_ = -1;
}

// Moves highlight and selection together and reports even when the index was already selected.
HRESULT CDXUTComboBox::SelectIndex(int index) {
    // A negative index is as invalid as one past the end: nothing changes.
    if (index < 0 || index >= GetNumItems()) return E_INVALIDARG;
    selected_ = focused_ = index;
    if (dialog_) dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, false, this);
    return S_OK;
}

// The first item with the data wins, and the choice goes through SelectIndex, so it is reported
// like any other. Without a match the selection stays.
HRESULT CDXUTComboBox::SelectByData(intptr_t data) {
    for (int i = 0; i < GetNumItems(); ++i)
        if (items_[i]->data == data) return SelectIndex(i);
    return E_FAIL;
}

// The box keeps ownership. Items are held by pointer, so the result stays valid while further
// items are added, until Clear or the box's end.
const sComboItem* CDXUTComboBox::GetItem(int index) const {
    return index >= 0 && index < GetNumItems() ? items_[index].get() : nullptr;
}

const sComboItem* CDXUTComboBox::GetSelectedItem() const { return GetItem(selected_); }

// No selection gives 0, the same as an item whose data is 0; GetSelectedItem tells the two apart.
intptr_t CDXUTComboBox::GetSelectedData() const {
    const sComboItem* item = GetSelectedItem();
    return item ? item->data : 0;
}

// Compares the whole text exactly, case included. Since stored texts are cut to kMaxText, a longer
// text finds nothing.
int CDXUTComboBox::FindItem(const wchar_t* text, int start) const {
    if (!text || start < 0) return -1;
    for (int i = start; i < GetNumItems(); ++i)
        if (items_[i]->text == text) return i;
    return -1;
}

// The highlighted item becomes the selection, reported with the combo sound.
void CDXUTComboBox::Commit(bool userCaused) {
    // A highlight outside the list, such as -1 when it is empty, leaves the selection alone; the
    // event is sent all the same.
    if (focused_ >= 0 && focused_ < GetNumItems()) selected_ = focused_;
    if (dialog_) dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, userCaused, this);
}

// Closes the drop-down; a highlight that was not chosen goes back to the selection.
void CDXUTComboBox::Close(bool revert) {
    opened_ = false;
    if (revert) focused_ = selected_;
}

// Leaving the box cancels an open list without an event.
void CDXUTComboBox::LoseFocus() {
    CDXUTButton::LoseFocus();
    Close(true);
}

void CDXUTComboBox::PressHotkey() {
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (opened_ || selected_ < 0 || GetNumItems() == 0) return;
    // Wraps round, unlike the arrow keys: with three items, 2 is followed by 0.
    selected_ = (selected_ + 1) % GetNumItems();
    focused_ = selected_;
    if (dialog_) dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
}

// Returns true when the key is used up. The scroll bar is asked first, before the box looks at the
// message.
bool CDXUTComboBox::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (scrollBar_.HandleKeyInput(msg, wParam, lParam)) return true;
    if (msg != WM_KEYDOWN) return false;
    switch (wParam) {
        case VK_RETURN:
            // Enter on a closed box is left for others to handle.
            if (!opened_) return false;
            // Enter on the item already selected closes the list without an event, unlike F4.
            if (focused_ != selected_ && focused_ >= 0) Commit(true);
            Close(true);
            if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
            return true;
        case VK_F4:
            if (static_cast<uint64_t>(lParam) & (1u << 30)) return true;  // held down: one toggle per press
            if (!opened_) {
                opened_ = true;
                LayoutItems();
                return true;
            }
            // Closing by key accepts the highlight, and always reports.
            Commit(true);
            Close(true);
            if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            int step = (wParam == VK_LEFT || wParam == VK_UP) ? -1 : 1;
            int next = focused_ + step;
            // At either end the key is used up, but nothing moves and nothing is reported.
            if (next < 0 || next >= GetNumItems()) return true;
            focused_ = next;
            if (opened_) {
                // Open: only the highlight moves; Enter or a click chooses.
                scrollBar_.ShowItem(focused_);
                LayoutItems();
            } else {
                selected_ = focused_;
                dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
            }
            return true;
        }
        default: return false;
    }
}

// An open list takes precedence: its scroll bar sees the message first, and rows are laid out
// again because the bar may have moved.
bool CDXUTComboBox::HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (opened_ && scrollBar_.HandleMouseInput(msg, x, y, wParam, lParam)) {
        LayoutItems();
        return true;
    }
    switch (msg) {
        case WM_MOUSEMOVE:
            if (opened_ && dropdown_.Contains(x, y)) {
                LayoutItems();
                // The highlight follows the pointer; over the margin it stays on the last row
                // touched.
                for (int i = 0; i < GetNumItems(); ++i)
                    if (items_[i]->visible && items_[i]->hit.Contains(x, y)) focused_ = i;
                return true;
            }
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (HitTest(x, y)) {
                pressed_ = true;
                SetMouseCapture(true);
                if (!hasFocus_) dialog_->FocusControl(this);
                if (!hasFocus_) return true;  // no focus granted: nothing opens
                if (opened_) {
                    // A click on the box while it is open cancels the highlight and sends no
                    // event.
                    Close(true);
                    if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
                } else {
                    opened_ = true;
                    // Sets the page size, scrolls the selected item into view and lays out the
                    // rows before the list is first used.
                    RecalcRects();
                }
                return true;
            }
            if (opened_ && dropdown_.Contains(x, y)) {
                LayoutItems();
                for (int i = scrollBar_.GetTrackPos(); i < GetNumItems(); ++i) {
                    if (items_[i]->visible && items_[i]->hit.Contains(x, y)) {
                        focused_ = i;
                        Commit(true);
                        break;
                    }
                }
                // After a click on a row the highlight already equals the selection; after one on
                // the margin this puts it back, with nothing reported.
                Close(true);
                if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
                return true;
            }
            if (opened_) {
                // A click elsewhere cancels the highlight but still reports, then goes on to what is under it.
                focused_ = selected_;
                Commit(true);
                Close(true);
            }
            pressed_ = false;
            if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
            return false;
        case WM_LBUTTONUP:
            if (pressed_ && HitTest(x, y)) {
                pressed_ = false;
                SetMouseCapture(false);
                return true;
            }
            return false;
        case WM_MOUSEWHEEL: {
            // Whole notches only: a delta of 60 divides to 0 and moves nothing, though the message
            // is still used up.
            int notches = WheelDeltaFromWParam(wParam) / WHEEL_DELTA;
            if (opened_) {
                // Wheel up is positive and must lower the scroll position, hence the minus sign.
                scrollBar_.Scroll(-notches * GuiWheelScrollLines());
                LayoutItems();
            } else if (notches > 0 && focused_ > 0) {
                // Closed, the wheel moves the selection by one item a message, however many
                // notches it carries, and stops at the ends.
                selected_ = --focused_;
                dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
            } else if (notches < 0 && focused_ + 1 < GetNumItems()) {
                selected_ = ++focused_;
                dialog_->SendControlEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
            }
            return true;
        }
        default: return false;
    }
}

void CDXUTComboBox::Draw(float elapsed) {
    if (!dialog_) return;
    if (opened_) {
        scrollBar_.Draw(elapsed);
        sRect cells[9];
        NineCells(dropdown_, 25, 25, cells);
        DrawNinePieces(this, 4, cells, false, DXUT_STATE_NORMAL, elapsed, 0.8f);
        LayoutItems();
        sGuiElement* highlight = GetElement(3);
        sGuiElement* plain = GetElement(12);
        // The list's font colours are set outright, while the box's own are blended over time
        // below.
        if (highlight) highlight->fontColours.SetCurrent(highlight->fontColours.states[DXUT_STATE_NORMAL]);
        if (plain) plain->fontColours.SetCurrent(plain->fontColours.states[DXUT_STATE_NORMAL]);
        for (int i = scrollBar_.GetTrackPos(); i < GetNumItems(); ++i) {
            const sComboItem& item = *items_[i];
            if (!item.visible) continue;
            if (i == focused_ && highlight) {
                highlight->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.8f);
                // The band spans the drop-down, not the box above it: the scroll bar stands to its right.
                dialog_->DrawElementSprite(highlight,
                                           {dropdown_.left, item.hit.top - 2, dropdown_.right, item.hit.bottom + 2});
                dialog_->DrawElementText(item.text.c_str(), highlight, item.hit);
            } else if (plain) {
                dialog_->DrawElementText(item.text.c_str(), plain, item.hit);
            }
        }
    }

    // An open list counts as pressed, so the box keeps its pressed look until the list closes.
    int state = ControlStateOf(visible_, enabled_, pressed_ || opened_, mouseOver_, hasFocus_);
    const sRect& box = boundingBox_;
    int side = box.Height();
    sRect left, middle, right;
    // A box 50 wide and 30 high falls short of 60 and is split at 25.
    if (box.Width() < 2 * side) {
        // Too narrow for two squares: two halves, no middle.
        int half = box.left + box.Width() / 2;
        left = {box.left, box.top, half, box.bottom};
        middle = {half, box.top, half, box.bottom};
        right = {half, box.top, box.right, box.bottom};
    } else {
        left = {box.left, box.top, box.left + side, box.bottom};
        middle = {box.left + side, box.top, box.right - side, box.bottom};
        right = {box.right - side, box.top, box.right, box.bottom};
    }
    const struct {
        int element;
        sRect rect;
    } pieces[] = {{0, left}, {2, middle}, {1, right}};
    for (const auto& piece : pieces) {
        sGuiElement* element = GetElement(piece.element);
        if (!element) continue;
        element->textureColours.Blend(state, elapsed, 0.8f);
        element->fontColours.Blend(state, elapsed, 0.8f);
        // The empty middle of a narrow box is not drawn, but its colours have been blended, so
        // they stay in step with the state.
        if (!piece.rect.IsEmpty()) dialog_->DrawElementSprite(element, piece.rect);
    }
    // Uses the font colours of element 1, which the loop above has just blended, so it must come
    // after it; it also puts the text over the pieces.
    if (const sComboItem* item = GetSelectedItem())
        if (sGuiElement* colours = GetElement(1)) dialog_->DrawElementText(item->text.c_str(), colours, text_rect_);
}
