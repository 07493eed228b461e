// The table control: rows of cells with a pointer-sized data value each, titled columns that sort on a click,
// single or multiple selection, and a scroll bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dxut_control.h"
#include "gui/dxut_scroll_bar.h"

// How a column's cells turn into sort keys.
enum eListSortType : int {
    LIST_SORT_NONE = 0,
    LIST_SORT_TEXT = 1,         // by UTF-16 code units
    LIST_SORT_LEADING_INT = 3,  // the integer at the start
    LIST_SORT_PERCENT = 4,      // "%i%%"
    LIST_SORT_DECIMAL = 5,      // the decimal number times 100, truncated
    LIST_SORT_PERCENT_PAIR = 6, // the first integer of "%i%% (%.1f/%.1f)"
    LIST_SORT_PRODUCT = 7,      // the product of "%ix%i"
};

struct sListColumn {
    static constexpr size_t kMaxTitle = 50;
    static constexpr size_t kMaxHint = 256;
    int width = 0;
    std::wstring title;
    std::wstring hint;
    uint32_t textFormat = DT_CENTER | DT_VCENTER;
    int sortType = LIST_SORT_NONE;
    bool descending = false;
};

struct sListRow {
    std::vector<std::wstring> cells;
    intptr_t data = 0;
    bool selected = false;

    // Replaces the cells by the text split at ';' or '|' (runs of separators count as one).
    void SetCells(const wchar_t* text);
    // A missing cell reads as empty.
    const std::wstring& Cell(int column) const;
};

// The pieces of a row or title text split at ';' or '|'; runs of separators count as one.
std::vector<std::wstring> SplitListText(const wchar_t* text);

class CDXUTListBox : public CDXUTControl {
public:
    static constexpr uint32_t kMultiSelection = 1;
    static constexpr uint32_t kTallRows = 2;
    static constexpr int kScrollBarWidth = 16;

    explicit CDXUTListBox(CDXUTDialog* dialog = nullptr);
    HRESULT Initialize() override;
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void MouseLeave() override;
    void RecalcRects() override;

    void SetListStyle(uint32_t style) {
        listStyle_ = style;
        RecalcRects();
    }
    uint32_t GetListStyle() const { return listStyle_; }

    // Columns: titles split like row texts; widths in percent of the rows' width, fixed now.
    void SetColumns(const wchar_t* titles, const std::vector<int>& widths);
    // The rows hold names the player or the data gives (saves, games): a cell too wide for its column is cut
    // with an ellipsis, as it should be, and the pointer resting on it shows it whole in the hint. Otherwise a
    // cut cell is a fault of the layout.
    void SetCellsCut(bool cut) { cellsCut_ = cut; }
    // Sort types of the first columns; returns the column count.
    int SetColumnSortTypes(const std::vector<int>& types);
    void SetColumnHints(const wchar_t* hints);
    HRESULT AddRow(const wchar_t* text, intptr_t data);
    void Clear();
    sListRow* GetItem(int index);
    int GetSize() const { return static_cast<int>(rows_.size()); }
    int GetNextSelectedIndex(int after = -1) const;
    intptr_t GetSelectedData() const;
    // Clamped; from input always reports with the selection sound, from the program never.
    void SelectItem(int index, bool fromInput);
    void SortListColumn(int column);
    void ToggleSortColumn(int column);

    int GetSelectedIndex() const { return selected_; }
    int GetAnchor() const { return anchor_; }
    int GetHoveredRow() const { return hoveredRow_; }
    int GetHoveredColumn() const { return hoveredColumn_; }
    int GetLastSortedColumn() const { return lastSorted_; }
    bool RowsSorted() const { return rowsSorted_; }
    int GetRowHeight() const { return rowHeight_; }
    const std::vector<sListColumn>& Columns() const { return columns_; }
    CDXUTScrollBar& ScrollBar() { return scrollBar_; }
    const sRect& HeaderRect() const { return header_; }
    const sRect& RowsRect() const { return rows_rect_; }
    const sRect& TextArea() const { return textArea_; }
    // Whether the row shows as selected (also while a drag selects).
    bool RowShownSelected(int row) const;

private:
    void UpdateRowHeight();
    int RowAt(int y) const;
    // The whole text of the cell when it is drawn cut with an ellipsis; null when it shows whole.
    const std::wstring* CutCellText(int row, int column);
    int ColumnAt(int x) const;
    void ClampAnchor();
    void SelectRange(int from, int to, bool state);

    sRect header_{}, rows_rect_{}, textArea_{};
    int hoveredColumn_ = -1;
    bool cellsCut_ = false;
    bool showsCutCell_ = false;  // the hint holds a cut cell's text, not the column's
    int hoveredRow_ = -1;
    CDXUTScrollBar scrollBar_;
    int border_ = 6;
    int margin_ = 5;
    int rowHeight_ = 0;
    uint32_t listStyle_ = 0;
    int selected_ = -1;
    int anchor_ = 0;
    bool mouseSelecting_ = false;
    int lastSorted_ = 0;
    // The rows stand in the last sorted column's order (a row added or a refill undoes it): only then does
    // the header show that column's arrow.
    bool rowsSorted_ = false;
    std::vector<sListColumn> columns_;
    std::vector<std::unique_ptr<sListRow>> rows_;
};
