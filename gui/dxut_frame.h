// The skinned frame behind a dialog or panel (three styles), and the tab frame that switches pages of controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dxut_control.h"

class CDXUTFrame : public CDXUTControl {
public:
    explicit CDXUTFrame(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    void RecalcRects() override;

    // The tile size of a style's skin square (0 for a style the skin has not).
    static int TileSize(int style);
    // The nine rectangles: centre, then top left, top, top right, left, right, bottom left, bottom, bottom right.
    const sRect& Piece(int index) const { return cells_[index < 0 ? 0 : index > 8 ? 8 : index]; }

private:
    sRect cells_[9]{};
};

struct sTabPage {
    static constexpr size_t kMaxTitle = 255;
    std::wstring title;
    int width = 0;  // the title's width in pixels
    int value = 0;
    int firstId = 0;
    int lastId = -1;  // an empty range when first > last
};

class CDXUTTabFrame : public CDXUTControl {
public:
    static constexpr int kHeaderInset = 5;
    static constexpr int kTabPadding = 20;  // a tab is its title plus two 10-pixel pieces

    explicit CDXUTTabFrame(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    void RecalcRects() override;
    void ResetState() override;

    // Appends a tab; afterwards the first tab is selected and every other page hidden.
    HRESULT AddTab(const wchar_t* title, int value, int firstId, int lastId);
    // Hides the old page, selects the tab (clamped), reports 0x801 when asked (no sound), shows the new page.
    void SelectTab(int index, bool sendEvent);
    int GetSelectedTab() const { return selected_; }
    int GetTabCount() const { return static_cast<int>(tabs_.size()); }
    const sTabPage* GetTab(int index) const;
    void Clear();
    const sRect& Header() const { return header_; }

private:
    void ShowPage(int index, bool show);

    sRect header_{};
    int selected_ = -1;
    bool pressed_ = false;
    std::vector<std::unique_ptr<sTabPage>> tabs_;
};
