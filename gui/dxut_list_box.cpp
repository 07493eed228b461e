// The list box: columns, rows, sorting by column, selection under keys and mouse, hover hints and drawing.
#include "gui/dxut_list_box.h"

#include <algorithm>
#include <numeric>
#include <climits>
#include <cmath>
#include <cwchar>
#include <new>
#include <variant>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "platform/app.h"
#include "platform/text.h"
#include "kit/poison.h"

namespace {
// Cell returns a reference, so a column that does not exist needs a string that outlives the call.
const std::wstring kEmpty;

// Both characters separate alike, so neither can stand inside a title, a hint or a cell.
bool IsSeparator(wchar_t c) { return c == L';' || c == L'|'; }

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// "%i": optional blanks and sign, then decimal, octal (leading 0) or hex (0x). False when nothing matches.
bool ScanInt(const wchar_t*& text, long long& value) {
    wchar_t* end = nullptr;
    long v = std::wcstol(text, &end, 0);
    // On failure the text pointer stays put; on success it moves past the number, which lets
    // SortKey look for the 'x' of a product.
    if (end == text) return false;
    // wcstol already saturates at the range of long; the clamp brings a 64-bit long down to int as
    // well.
    value = ClampToInt(v);
    text = end;
    return true;
}

// The decimal integer at the start of the text (blanks and a sign allowed); 0 when there is none.
long long LeadingInt(const wchar_t* text) {
    while (*text == L' ' || *text == L'\t') ++text;
    bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') ++text;
    long long value = 0;
    // The cap is one above INT_MAX so that -2147483648 can still be formed. A longer run such as
    // 99999999999 sticks at 2147483648 instead of overflowing, and the final clamp makes it
    // 2147483647 when positive.
    for (; *text >= L'0' && *text <= L'9'; ++text) value = std::min<long long>(value * 10 + (*text - L'0'), INT_MAX + 1LL);
    return ClampToInt(negative ? -value : value);
}

// Compares as UTF-16 code units would: a character past the basic plane sorts by its surrogates.
std::vector<uint16_t> Utf16Units(const std::wstring& text) {
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (wchar_t c : text) {
        uint32_t code = static_cast<uint32_t>(c);
        // Reached where wchar_t is 32 bits wide; 16-bit units are copied as they are. U+1F600 less
        // 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00, so it sorts before U+FF01.
        if (code > 0xFFFF && code <= 0x10FFFF) {
            code -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    return units;
}

using tSortKey = std::variant<long long, std::vector<uint16_t>>;

// A cell that does not match its column's pattern gets key 0, whatever the row before it had.
tSortKey SortKey(int type, const std::wstring& cell) {
    // A variant compares its alternative first and its value second. One type gives the same
    // alternative for each cell, text as units and the rest as a number, so keys of one column
    // compare by value.
    const wchar_t* text = cell.c_str();
    long long a = 0, b = 0;
    switch (type) {
        case LIST_SORT_TEXT: return Utf16Units(cell);
        case LIST_SORT_LEADING_INT: return LeadingInt(text);
        case LIST_SORT_PERCENT:
        // Just the first number counts: "45% / 60%" gives 45, and rows that differ in the second
        // number are equal.
        case LIST_SORT_PERCENT_PAIR: return ScanInt(text, a) ? a : 0LL;
        case LIST_SORT_DECIMAL: {
            wchar_t* end = nullptr;
            double value = std::wcstod(text, &end);
            // Infinity and NaN are turned away as well, since neither can be cast to an integer.
            if (end == text || !std::isfinite(value)) return 0LL;
            // Two decimals take part and the rest is cut off: "1.259" gives 125. The clamp keeps
            // the cast inside the range of long long.
            return static_cast<long long>(std::clamp(value * 100.0, -9.0e18, 9.0e18));
        }
        case LIST_SORT_PRODUCT:
            // "3x250" scans 3, steps over the 'x', scans 250 and gives 750; "3x" gives 0. Both
            // factors fit an int, so the product cannot overflow.
            if (ScanInt(text, a) && *text == L'x' && (++text, ScanInt(text, b))) return a * b;
            return 0LL;
        default: return 0LL;
    }
}
}  // namespace

std::vector<std::wstring> SplitListText(const wchar_t* text) {
    std::vector<std::wstring> pieces;
    if (!text) return pieces;
    std::wstring piece;
    for (const wchar_t* c = text; *c; ++c) {
        if (IsSeparator(*c)) {
            // Empty pieces are dropped, so "a;;b" gives two pieces and b moves up to index 1. A
            // cell meant to look empty needs at least a blank.
            if (!piece.empty()) pieces.push_back(std::move(piece));
            // A moved-from string has unspecified contents; clearing makes it usable for the next
            // piece.
            piece.clear();
        } else {
            piece.push_back(*c);
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

void sListRow::SetCells(const wchar_t* text) { cells = SplitListText(text); }

const std::wstring& sListRow::Cell(int column) const {
    return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

CDXUTListBox::CDXUTListBox(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_LISTBOX), scrollBar_(dialog) {}

// The scroll bar is a member and lives as long as the list; the dialog is just told of it. A list
// without a dialog has nothing to attach to and succeeds.
HRESULT CDXUTListBox::Initialize() { return dialog_ ? dialog_->AttachControl(&scrollBar_) : S_OK; }

void CDXUTListBox::UpdateRowHeight() {
    int font = ElementFontHeight(dialog_, GetElement(0));
    // Truncated to whole pixels: a font 13 high gives tall rows of 32.
    rowHeight_ = (listStyle_ & kTallRows) ? static_cast<int>(font * 2.5) : font;
}

void CDXUTListBox::RecalcRects() {
    CDXUTControl::RecalcRects();
    const sRect& box = boundingBox_;
    // The strip at the right is set aside for the scroll bar, so the text area and the column
    // widths never reach under it. The max calls here and below keep a tiny box from giving
    // inverted rectangles.
    int right = std::max(box.left, box.right - kScrollBarWidth);
    textArea_ = {box.left + border_, box.top + border_, std::max(box.left + border_, right - border_),
                 std::max(box.top + border_, box.bottom - border_)};
    int fontHeight = ElementFontHeight(dialog_, GetElement(0));
    header_ = {textArea_.left, textArea_.top, textArea_.right, std::min(textArea_.bottom, textArea_.top + fontHeight)};
    // The margin narrows the rows at the sides; their top is the header's bottom, so the two meet
    // without a gap.
    rows_rect_ = {textArea_.left + margin_, header_.bottom, std::max(textArea_.left + margin_, textArea_.right - margin_),
                  textArea_.bottom};
    scrollBar_.SetLocation(box.right - kScrollBarWidth, box.top);
    scrollBar_.SetSize(kScrollBarWidth, std::max(0, box.Height()));
    // Has to come before the page size, which divides by the row height. Whole rows count: 100
    // pixels at 16 a row make a page of 6.
    UpdateRowHeight();
    // No font: one row per page, never a division by zero.
    scrollBar_.SetPageSize(rowHeight_ > 0 ? std::max(1, rows_rect_.Height() / rowHeight_) : 1);
    // A smaller page could leave the selected row outside the view.
    if (selected_ >= 0) scrollBar_.ShowItem(selected_);
}

void CDXUTListBox::SetColumns(const wchar_t* titles, const std::vector<int>& widths) {
    columns_.clear();
    std::vector<std::wstring> pieces = SplitListText(titles);
    int rowsWidth = rows_rect_.Width();
    // The widths decide how many columns there are; surplus titles are ignored and missing ones
    // stay empty.
    for (size_t i = 0; i < widths.size(); ++i) {
        sListColumn column;
        column.title = i < pieces.size() ? pieces[i] : std::wstring();
        if (column.title.size() > sListColumn::kMaxTitle) column.title.resize(sListColumn::kMaxTitle);
        // Widths are percentages of the rows' present width, 33 of 250 giving 82. They are worked
        // out here and not again in RecalcRects, so the list needs its size first, and SetColumns
        // must be called again after a resize that should change them.
        column.width = static_cast<int>(static_cast<long long>(rowsWidth) * widths[i] / 100);
        column.textFormat = i == 0 ? DT_VCENTER : DT_CENTER | DT_VCENTER;
        columns_.push_back(std::move(column));
    }
    // The old index could point past the end of the new columns.
    hoveredColumn_ = -1;
}

int CDXUTListBox::SetColumnSortTypes(const std::vector<int>& types) {
    for (size_t i = 0; i < types.size() && i < columns_.size(); ++i) columns_[i].sortType = types[i];
    // The number of columns, not of the types taken over; surplus types are ignored.
    return static_cast<int>(columns_.size());
}

void CDXUTListBox::SetColumnHints(const wchar_t* hints) {
    std::vector<std::wstring> pieces = SplitListText(hints);
    for (size_t i = 0; i < columns_.size(); ++i) {
        // A column without a piece loses the hint it had.
        columns_[i].hint = i < pieces.size() ? pieces[i] : std::wstring();
        if (columns_[i].hint.size() > sListColumn::kMaxHint) columns_[i].hint.resize(sListColumn::kMaxHint);
    }
}

HRESULT CDXUTListBox::AddRow(const wchar_t* text, intptr_t data) {
    auto row = std::unique_ptr<sListRow>(new (std::nothrow) sListRow);
    if (!row) return E_OUTOFMEMORY;
    try {
        row->SetCells(text);
        row->data = data;
        // Filling and appending share the try block: if memory runs out in either, the row is
        // freed and the list stays as it was.
        rows_.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The new row stands at the end, whatever its key. Draw then drops the direction mark, and the
    // next click on the column sorts ascending again.
    rowsSorted_ = false;
    scrollBar_.SetTrackRange(0, GetSize());
    return S_OK;
}

void CDXUTListBox::Clear() {
    rows_.clear();
    rowsSorted_ = false;
    scrollBar_.SetTrackRange(0, 1);
    selected_ = -1;
    anchor_ = 0;
    hoveredRow_ = -1;
    mouseSelecting_ = false;
}

sListRow* CDXUTListBox::GetItem(int index) {
    return index >= 0 && index < GetSize() ? rows_[index].get() : nullptr;
}

int CDXUTListBox::GetNextSelectedIndex(int after) const {
    if (after < -1) return -1;
    // Single selection answers selected_ whatever "after" is. Walking the selection by feeding the
    // result back in, starting from -1, therefore suits multi-selection lists alone.
    if (!(listStyle_ & kMultiSelection)) return selected_;
    for (int i = after + 1; i < GetSize(); ++i)
        if (rows_[i]->selected) return i;
    return -1;
}

intptr_t CDXUTListBox::GetSelectedData() const {
    int index = GetNextSelectedIndex(-1);
    // 0 stands for no selection, so a row whose data is 0 cannot be told apart from it.
    return index >= 0 && index < GetSize() ? rows_[index]->data : 0;
}

// An empty list is handled apart because std::clamp needs a lower bound no greater than the upper
// one.
void CDXUTListBox::ClampAnchor() { anchor_ = GetSize() > 0 ? std::clamp(anchor_, 0, GetSize() - 1) : 0; }

void CDXUTListBox::SelectRange(int from, int to, bool state) {
    // The ends may come in either order. In an empty list last is -1 and the loop does not run.
    int first = std::max(0, std::min(from, to)), last = std::min(GetSize() - 1, std::max(from, to));
    for (int i = first; i <= last; ++i) rows_[i]->selected = state;
}

void CDXUTListBox::SelectItem(int index, bool fromInput) {
    if (rows_.empty()) return;
    int previous = selected_;
    selected_ = std::clamp(index, 0, GetSize() - 1);
    // Selecting the current row again leaves marks, anchor and scroll position alone. With
    // multi-selection the new row's mark is added and the earlier ones stay.
    if (previous != selected_) {
        if (listStyle_ & kMultiSelection) rows_[selected_]->selected = true;
        anchor_ = selected_;
        scrollBar_.ShowItem(selected_);
    }
    // Input is reported even when the selected row did not change.
    if (fromInput && dialog_) dialog_->SendControlEvent(EVENT_LISTBOX_SELECTION, true, this);
}

void CDXUTListBox::SortListColumn(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    const sListColumn& col = columns_[column];
    if (col.sortType == LIST_SORT_NONE) return;
    // Remembered by address: sorting moves the owning pointers, not the rows, so the row can be
    // found again at its new index.
    sListRow* selectedRow = selected_ >= 0 && selected_ < GetSize() ? rows_[selected_].get() : nullptr;
    // A type outside these keeps the order of the rows, yet the column still counts as sorted
    // below.
    bool orders = col.sortType == LIST_SORT_TEXT || (col.sortType >= LIST_SORT_LEADING_INT && col.sortType <= LIST_SORT_PRODUCT);
    if (orders) {
        // The rows' order is sorted, not the keys themselves: moving the keys costs more than comparing them.
        std::vector<tSortKey> keys;
        keys.reserve(rows_.size());
        // One key per row, made up front, so the text is not parsed again at each comparison.
        for (const auto& row : rows_) keys.push_back(SortKey(col.sortType, row->Cell(column)));
        std::vector<size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Stable, so rows with equal keys keep the order of the sort before; sorting by one column
        // and then another groups by the second.
        std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        // Turns equal rows round as well: keys 5, 5, 3 give the order 2, 0, 1 ascending and 1, 0,
        // 2 descending, so a second click shows the exact mirror.
        if (col.descending) std::reverse(order.begin(), order.end());
        std::vector<std::unique_ptr<sListRow>> sorted;
        sorted.reserve(rows_.size());
        // The order holds each index once, so each row moves once. rows_ is left with null
        // pointers until the next statement replaces it.
        for (size_t index : order) sorted.push_back(std::move(rows_[index]));
        rows_ = std::move(sorted);
    }
    int previous = selected_;
    // With no row selected before, the first one becomes selected.
    selected_ = rows_.empty() ? -1 : 0;
    for (int i = 0; selectedRow && i < GetSize(); ++i)
        if (rows_[i].get() == selectedRow) selected_ = i;
    if (selected_ >= 0) {
        if (selected_ != previous && (listStyle_ & kMultiSelection)) rows_[selected_]->selected = true;
        anchor_ = selected_;
        scrollBar_.ShowItem(selected_);
    }
    // ToggleSortColumn and Draw read these two together: lastSorted_ means something just while
    // rowsSorted_ is true.
    lastSorted_ = column;
    rowsSorted_ = true;
}

void CDXUTListBox::ToggleSortColumn(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    sListColumn& col = columns_[column];
    // A column the rows do not stand sorted by starts ascending; each further click reverses it.
    if (column != lastSorted_ || !rowsSorted_)
        col.descending = false;
    else
        col.descending = !col.descending;
    // For a column without a sort type this returns early and leaves lastSorted_ alone, so the
    // rows still count as sorted by the earlier column.
    SortListColumn(column);
}

int CDXUTListBox::RowAt(int y) const {
    if (rowHeight_ <= 0 || y < rows_rect_.top) return -1;
    // The result may lie past the last row or below the page, so callers check both. With the
    // first visible row 5, rows from y = 40 and 16 pixels a row, y = 75 gives 5 + 35 / 16 = 7.
    return scrollBar_.GetTrackPos() + (y - rows_rect_.top) / rowHeight_;
}

// The number of columns that end left of x.
int CDXUTListBox::ColumnAt(int x) const {
    // The count doubles as the index of the column under x. Right of the last column it equals the
    // number of columns, which callers must check before indexing. Widths 60 and 40 from x = 10:
    // 69 gives 0, 70 gives 1, 110 gives 2.
    int right = rows_rect_.left, count = 0;
    for (const auto& column : columns_) {
        right += column.width;
        if (right > x) break;
        ++count;
    }
    return count;
}

bool CDXUTListBox::RowShownSelected(int row) const {
    if (row < 0 || row >= GetSize()) return false;
    if (!(listStyle_ & kMultiSelection)) return row == selected_;
    // While the mouse drags, the range between anchor and selected row shows the anchor's mark
    // without touching the stored ones. They are written when the button is released, so drawing
    // back shrinks the range and uncovers the old marks.
    if (mouseSelecting_ && selected_ >= 0 && anchor_ < GetSize()) {
        int first = std::min(anchor_, selected_), last = std::max(anchor_, selected_);
        if (row >= first && row <= last) return rows_[anchor_]->selected || row == selected_;
    }
    return rows_[row]->selected;
}

bool CDXUTListBox::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM) {
    if (!enabled_ || !visible_ || msg != WM_KEYDOWN) return false;
    // Wider than int, so that a step cannot overflow before the clamp.
    long long target = selected_;
    int page = scrollBar_.GetPageSize();
    switch (wParam) {
        // One row less than a page, which keeps a row of the old view in sight: from row 20 with a
        // page of 10 the target is 11.
        case VK_PRIOR: target -= page - 1; break;
        case VK_NEXT: target += page - 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = GetSize() - 1; break;
        case VK_UP: target -= 1; break;
        case VK_DOWN: target += 1; break;
        default: return false;
    }
    // These keys are consumed by an empty list too.
    if (rows_.empty()) return true;
    int next = static_cast<int>(std::clamp<long long>(target, 0, GetSize() - 1));
    // At either end of the list a key changes nothing and reports nothing.
    if (next == selected_) return true;
    selected_ = next;
    ClampAnchor();
    if (listStyle_ & kMultiSelection) {
        for (auto& row : rows_) row->selected = false;
        // With Shift the anchor stays, so further presses grow or shrink the same range from it.
        // Without Shift it follows the selected row and a new range starts there.
        if (GuiKeyHeld(VK_SHIFT)) {
            SelectRange(anchor_, selected_, true);
        } else {
            rows_[selected_]->selected = true;
            anchor_ = selected_;
        }
    } else {
        anchor_ = selected_;
    }
    scrollBar_.ShowItem(selected_);
    if (dialog_) dialog_->SendControlEvent(EVENT_LISTBOX_SELECTION, true, this);
    return true;
}

void CDXUTListBox::MouseLeave() {
    CDXUTControl::MouseLeave();
    hoveredRow_ = -1;
    hoveredColumn_ = -1;
}

// Gives the stored text when Draw would have to shorten it, otherwise null. The pointer leads into
// the row, so it must not be kept past a change of the rows.
const std::wstring* CDXUTListBox::CutCellText(int row, int column) {
    if (!cellsCut_ || row < 0 || row >= GetSize() || column < 0 || !dialog_) return nullptr;
    // Drawn as Draw draws it: one cell per column, or the first cell over the whole row.
    int width = rows_rect_.Width();
    if (columns_.size() > 1) {
        if (column >= static_cast<int>(columns_.size())) return nullptr;
        // The cell's width is the column's own, as in Draw, not what is left of the row.
        width = columns_[column].width;
    } else if (column > 0 && !columns_.empty()) {
        // With a single column, an index above 0 means the pointer is to the right of it.
        return nullptr;
    }
    const std::wstring& text = rows_[row]->Cell(columns_.size() > 1 ? column : 0);
    // Element 9 is the one Draw uses for rows that are not selected, so the measure matches their
    // text.
    const FontId font = ElementFont(dialog_, GetElement(9));
    if (text.empty() || !font || TextWidth(font, text) <= width) return nullptr;
    return &text;
}

bool CDXUTListBox::HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (msg == WM_LBUTTONDOWN && !hasFocus_) dialog_->FocusControl(this);
    // The scroll bar goes first; what it consumes cannot select a row or sort a column.
    if (scrollBar_.HandleMouseInput(msg, x, y, wParam, lParam)) return true;
    int position = scrollBar_.GetTrackPos(), page = scrollBar_.GetPageSize();
    switch (msg) {
        case WM_MOUSEMOVE: {
            if (mouseSelecting_ && !rows_.empty()) {
                int before = selected_;
                int row = RowAt(y);
                // Inside the page the row under the pointer is taken. Above or below it the list
                // scrolls by one row per move and takes the first or last visible row, so a drag
                // can reach rows out of view.
                if (row >= position && row < GetSize() && row < position + page) {
                    selected_ = row;
                } else if (row < position) {
                    scrollBar_.Scroll(-1);
                    // The position is read again because Scroll has just changed it; the local one
                    // is from before.
                    selected_ = std::min(scrollBar_.GetTrackPos(), GetSize() - 1);
                } else if (row >= position + page) {
                    scrollBar_.Scroll(1);
                    // The last visible row: with 12 rows, a page of 5 and the first visible row 7,
                    // min(12, 12) - 1 = 11.
                    selected_ = std::min(GetSize(), scrollBar_.GetTrackPos() + page) - 1;
                } else {
                    return false;  // below the last row, inside the page
                }
                // Reported when the row changes (the dialog may offer one move twice: focused, then under the mouse).
                if (selected_ != before) dialog_->SendControlEvent(EVENT_LISTBOX_SELECTION, true, this, false);
                return false;
            }
            if (boundingBox_.Contains(x, y)) {
                int row = RowAt(y);
                // Below the last row nothing is hovered.
                row = row >= 0 && row < GetSize() ? row : -1;
                int column = ColumnAt(x);
                const bool columnChanged = column != hoveredColumn_;
                // Moves within one cell end here, so text is measured and the hint set when the
                // pointer enters another cell.
                if (!columnChanged && row == hoveredRow_) return false;
                // Tells whether the hint now holds a cell's text. If so, moving to an uncut cell
                // of the same column has to bring the header hint back, although the column did
                // not change.
                const bool cutShown = showsCutCell_;
                hoveredRow_ = row;
                hoveredColumn_ = column;
                // A name cut with an ellipsis shows whole in the hint of its cell; otherwise the column's
                // header hint shows over the whole column.
                const std::wstring* cut = CutCellText(row, column);
                showsCutCell_ = cut != nullptr;
                if (cut || ((columnChanged || cutShown) && column < static_cast<int>(columns_.size()))) {
                    SetHint(cut ? cut->c_str() : columns_[column].hint.c_str());
                    auto& hooks = GuiFramework();
                    // The hook is optional. It is called after the hint is set, so it finds the
                    // new text.
                    if (hooks.setHoveredControl) hooks.setHoveredControl(this, true);
                }
            } else {
                hoveredRow_ = -1;
                hoveredColumn_ = -1;
            }
            return false;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The text area leaves out the border and the scroll bar strip; presses there go
            // unhandled, as they do in an empty list.
            if (rows_.empty() || !textArea_.Contains(x, y)) return false;
            if (header_.Contains(x, y) || y < rows_rect_.top) {
                // Right of the last column the index is out of range, which ToggleSortColumn
                // ignores.
                ToggleSortColumn(ColumnAt(x));
                return true;
            }
            int row = RowAt(y);
            // RowAt is not bounded, so this refuses empty space below the last row and the part of
            // a row that does not fit the page.
            if (row < position || row >= GetSize() || row >= position + page) return false;
            // With the capture, moves and the release still arrive when the pointer leaves the
            // list.
            SetMouseCapture(true);
            mouseSelecting_ = true;
            if (msg == WM_LBUTTONDBLCLK) {
                // The selection is left alone: in the usual sequence of messages the first press
                // has already chosen the row.
                dialog_->SendControlEvent(EVENT_LISTBOX_ITEM_DBLCLK, true, this);
                return true;
            }
            bool shift = (KeysFromWParam(wParam) & MK_SHIFT) != 0, ctrl = (KeysFromWParam(wParam) & MK_CONTROL) != 0;
            selected_ = row;
            // Shift keeps the anchor of the earlier click as the fixed end of the range.
            if (!shift) anchor_ = selected_;
            ClampAnchor();
            if (listStyle_ & kMultiSelection) {
                sListRow& clicked = *rows_[selected_];
                // Ctrl flips the clicked row and leaves the other marks. As this row is now the
                // anchor, a drag that follows spreads its new state.
                if (ctrl && !shift) {
                    clicked.selected = !clicked.selected;
                } else if (shift && !ctrl) {
                    for (auto& r : rows_) r->selected = false;
                    SelectRange(anchor_, selected_, true);
                } else if (shift && ctrl) {
                    // Shift with Ctrl copies the anchor's mark to the rows between and adds to the
                    // existing marks. With a marked anchor at 2 and a click on 6, rows 3 to 5 take
                    // the mark, 6 is marked, and selected_ returns to 2.
                    bool state = rows_[anchor_]->selected;
                    int first = std::min(anchor_, selected_), last = std::max(anchor_, selected_);
                    for (int i = first + 1; i < last; ++i) rows_[i]->selected = state;
                    clicked.selected = true;
                    selected_ = anchor_;
                } else {
                    for (auto& r : rows_) r->selected = false;
                    // A plain click leaves this one row marked.
                    clicked.selected = true;
                }
            }
            dialog_->SendControlEvent(EVENT_LISTBOX_SELECTION, true, this);
            return true;
        }
        case WM_LBUTTONUP: {
            SetMouseCapture(false);
            // A release that did not start with a press on a row must not touch the marks.
            bool wasSelecting = mouseSelecting_;
            mouseSelecting_ = false;
            if (wasSelecting && selected_ >= 0 && selected_ < GetSize()) {
                ClampAnchor();
                if (listStyle_ & kMultiSelection) {
                    bool state = rows_[anchor_]->selected;
                    int first = std::min(anchor_, selected_), last = std::max(anchor_, selected_);
                    // Makes the range shown during the drag permanent: the rows up to and
                    // including selected_ take the anchor's mark. After a simple click both ends
                    // are the same row and nothing changes.
                    for (int i = first + 1; i < last; ++i) rows_[i]->selected = state;
                    rows_[selected_]->selected = state;
                }
                // A release on the anchor row adds no event to the one sent at the press.
                if (anchor_ != selected_) dialog_->SendControlEvent(EVENT_LISTBOX_SELECTION, true, this, false);
            }
            return false;
        }
        case WM_MOUSEWHEEL:
            // A positive delta means the wheel was turned away from the user, which moves towards
            // the first row, hence the minus. A delta of 240 at 3 lines a notch scrolls by -6.
            scrollBar_.Scroll(-(WheelDeltaFromWParam(wParam) / WHEEL_DELTA) * GuiWheelScrollLines());
            // The rows moved under the resting pointer: the row marked as hovered is the one it rests on now.
            if (boundingBox_.Contains(x, y)) {
                const int row = RowAt(y);
                hoveredRow_ = row >= 0 && row < GetSize() ? row : -1;
            }
            return true;
        default: return false;
    }
}

void CDXUTListBox::Draw(float elapsed) {
    if (!visible_ || !dialog_) return;
    // Taken afresh for each frame, so the step between rows follows the present font and the tall
    // row style.
    UpdateRowHeight();
    // The frame: its top row over the header band, its middle down to 25 pixels above the bottom.
    const sRect& box = boundingBox_;
    int headerBottom = std::clamp(header_.bottom, box.top, box.bottom);
    // In a low box the middle band shrinks to nothing instead of turning over.
    int bottomRow = std::max(headerBottom, box.bottom - 25);
    // Half the width at most, so the corners do not overlap: a box 30 wide gets corners of 15.
    int cornerW = std::min(25, box.Width() / 2);
    const int xs[4] = {box.left, box.left + cornerW, box.right - cornerW, box.right};
    const int ys[4] = {box.top, headerBottom, bottomRow, box.bottom};
    sRect cells[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) cells[r * 3 + c] = {xs[c], ys[r], xs[c + 1], ys[r + 1]};
    DrawNinePieces(this, 0, cells, false, DXUT_STATE_NORMAL, elapsed, 0.7f);

    // 9 to 17 are the separators in three looks, 18 marks a row and 19 a hovered column. They
    // blend once here, since several are drawn many times below.
    for (int i = 9; i <= 19; ++i)
        if (sGuiElement* element = GetElement(i)) {
            element->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
            element->fontColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
        }
    sGuiElement* plain = GetElement(9);
    sGuiElement* marked = GetElement(18);

    if (!columns_.empty()) {
        // Starts and steps as ColumnAt does, so the column drawn is the one the mouse finds.
        int left = rows_rect_.left;
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
            const sListColumn& column = columns_[i];
            sRect cell{left, header_.top, left + column.width, header_.bottom};
            // Painted before the title and the rows, which then lie on top of it.
            if (i == hoveredColumn_)
                if (sGuiElement* hover = GetElement(19))
                    dialog_->DrawElementSprite(hover, {cell.left, header_.top, cell.right, rows_rect_.bottom});
            if (plain) {
                // The element is shared by the titles and the rows, so its format is borrowed for
                // one title and put back.
                uint32_t saved = plain->textFormat;
                plain->textFormat = column.textFormat;
                dialog_->DrawElementText(column.title.c_str(), plain, cell);
                plain->textFormat = saved;
            }
            // The separator at the column's right edge; the sorted column's shows its direction.
            int base = 9;
            // Three sets of three pieces: 9 for a plain edge, 12 for ascending, 15 for descending.
            if (rowsSorted_ && i == lastSorted_ && column.sortType != LIST_SORT_NONE) base = column.descending ? 15 : 12;
            int edge = cell.right;
            // 25 pixels wide around the edge: an edge at 100 gives 88 to 113. The top piece covers
            // the header, the last one the bottom 25 pixels, and the middle one stretches between;
            // the max keeps the lower two from rising into the header.
            sRect pieces[3] = {{edge - 12, header_.top, edge + 13, header_.bottom},
                               {edge - 12, header_.bottom, edge + 13, std::max(header_.bottom, textArea_.bottom - 25)},
                               {edge - 12, std::max(header_.bottom, textArea_.bottom - 25), edge + 13, textArea_.bottom}};
            for (int p = 0; p < 3; ++p)
                if (sGuiElement* element = GetElement(base + p))
                    if (!pieces[p].IsEmpty()) dialog_->DrawElementSprite(element, pieces[p]);
            left = cell.right;
        }
    }

    if (rowHeight_ > 0) {
        int y = rows_rect_.top;
        // A row that would not fit whole at the bottom is left out, in line with the page size,
        // which counts whole rows.
        for (int i = scrollBar_.GetTrackPos(); i < GetSize() && y + rowHeight_ <= rows_rect_.bottom; ++i, y += rowHeight_) {
            sRect rowRect{rows_rect_.left, y, rows_rect_.right, y + rowHeight_};
            bool chosen = RowShownSelected(i);
            // A hovered row gets the same background as a selected one but keeps the plain text
            // colours.
            if ((i == hoveredRow_ || chosen) && marked) dialog_->DrawElementSprite(marked, rowRect);
            sGuiElement* colours = chosen ? marked : plain;
            if (!colours) continue;
            // Restored after the row, as this element also serves other rows and the titles.
            uint32_t saved = colours->textFormat;
            const sListRow& row = *rows_[i];
            if (columns_.size() > 1) {
                int left = rows_rect_.left;
                for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
                    sRect cell{left, y, left + columns_[c].width, y + rowHeight_};
                    // The ellipsis flag goes with cellsCut_, the same switch CutCellText tests, so
                    // a cell shortened here can show its whole text as a hint.
                    colours->textFormat = columns_[c].textFormat | (cellsCut_ ? DT_END_ELLIPSIS : 0u);
                    dialog_->DrawElementText(row.Cell(c).c_str(), colours, cell);
                    left = cell.right;
                }
            } else {
                // Without a second column the first cell has the whole row, and any further cells
                // are not drawn.
                colours->textFormat = DT_VCENTER | (cellsCut_ ? DT_END_ELLIPSIS : 0u);
                dialog_->DrawElementText(row.Cell(0).c_str(), colours, rowRect);
            }
            colours->textFormat = saved;
        }
    }
    scrollBar_.Draw(elapsed);
}
