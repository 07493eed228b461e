// The combo box: a button that opens a drop-down list of items, each with a pointer-sized data value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dxut_controls.h"
#include "gui/dxut_scroll_bar.h"

struct sComboItem {
    static constexpr size_t kMaxText = 255;
    std::wstring text;
    intptr_t data = 0;
    sRect hit{};
    bool visible = false;  // the item lies within the drop-down at the current scroll position
};

class CDXUTComboBox : public CDXUTButton {
public:
    static constexpr int kScrollBarWidth = 25;

    explicit CDXUTComboBox(CDXUTDialog* dialog = nullptr);
    HRESULT Initialize() override;
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    void LoseFocus() override;
    void PressHotkey() override;
    void SetTextColour(uint32_t argb) override;
    void RecalcRects() override;

    // E_INVALIDARG for a null text; the first item becomes the selection (a program change).
    HRESULT AddItem(const wchar_t* text, intptr_t data);
    void Clear();
    // E_INVALIDARG for an index outside the items; nothing changes then.
    HRESULT SelectIndex(int index);
    // E_FAIL when no item has the data.
    HRESULT SelectByData(intptr_t data);
    intptr_t GetSelectedData() const;
    const sComboItem* GetSelectedItem() const;
    int FindItem(const wchar_t* text, int start = 0) const;
    bool ContainsItem(const wchar_t* text, int start = 0) const { return FindItem(text, start) >= 0; }

    // The drop-down list's height in pixels; RecalcRects applies it.
    void SetDropHeight(int height) { dropHeight_ = height; }
    int GetNumItems() const { return static_cast<int>(items_.size()); }
    const sComboItem* GetItem(int index) const;
    int GetSelectedIndex() const { return selected_; }
    int GetFocusedIndex() const { return focused_; }
    bool IsOpened() const { return opened_; }
    CDXUTScrollBar& ScrollBar() { return scrollBar_; }
    const sRect& DropdownRect() const { return dropdown_; }
    const sRect& TextRect() const { return text_rect_; }
    // Places the items of the current scroll position in the drop-down (their hit rectangles and visibility).
    void LayoutItems();

private:
    void Commit(bool userCaused);
    void Close(bool revert);

    int selected_ = -1;
    int focused_ = -1;
    int dropHeight_ = 100;
    CDXUTScrollBar scrollBar_;
    bool opened_ = false;
    sRect text_rect_{}, button_{}, dropdown_{}, dropdownText_{};
    std::vector<std::unique_ptr<sComboItem>> items_;
};
