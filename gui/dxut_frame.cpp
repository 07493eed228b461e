// Frame and tab frame: geometry, page switching, tab clicks and drawing.
#include "gui/dxut_frame.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "platform/app.h"
#include "platform/text.h"
#include "kit/poison.h"

// ---------------------------------------------------------------- frame

CDXUTFrame::CDXUTFrame(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_FRAME) {}

// An unknown style yields 0, which Draw takes as its cue to paint nothing and which makes
// RecalcRects' centre equal the whole box.
int CDXUTFrame::TileSize(int style) {
    static constexpr int kTiles[3] = {45, 30, 10};
    return style >= 0 && style < 3 ? kTiles[style] : 0;
}

void CDXUTFrame::RecalcRects() {
    CDXUTControl::RecalcRects();
    int tile = TileSize(style_);
    const sRect& box = boundingBox_;
    // The centre is the box shrunk by one tile on each side. The max keeps it from turning inside
    // out in a small box: 50 wide with a tile of 30 puts the right edge at max(30, 20) = 30, an
    // empty centre.
    sRect centre{box.left + tile, box.top + tile, std::max(box.left + tile, box.right - tile),
                 std::max(box.top + tile, box.bottom - tile)};
    sRect cells[9];
    NineCellsAround(box, centre, cells);
    // Reordered so that an index into cells_ is also the offset of its skin element, which Draw
    // relies on.
    for (int i = 0; i < 9; ++i) cells_[i] = cells[kCentreFirst[i]];
}

void CDXUTFrame::Draw(float elapsed) {
    if (!visible_ || !dialog_ || TileSize(style_) == 0) return;
    for (int i = 0; i < 9; ++i) {
        // Nine elements in a row belong to a style: style 1 uses 9 to 17, its centre being 9.
        sGuiElement* element = GetElement(style_ * 9 + i);
        if (!element) continue;
        element->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
        if (!cells_[i].IsEmpty()) dialog_->DrawElementSprite(element, cells_[i]);
    }
}

// ---------------------------------------------------------------- tab frame

CDXUTTabFrame::CDXUTTabFrame(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_TABFRAME) {}

void CDXUTTabFrame::ResetState() {
    CDXUTControl::ResetState();
    pressed_ = false;
}

void CDXUTTabFrame::RecalcRects() {
    CDXUTControl::RecalcRects();
    // Element 13 is the middle piece of a selected tab, so the header fits the font the title is
    // drawn with. A font 16 high gives 16 + 10 = 26; without a font the minimum of 20 holds.
    int height = std::max(20, ElementFontHeight(dialog_, GetElement(13)) + 2 * kHeaderInset);
    header_ = {boundingBox_.left, boundingBox_.top, boundingBox_.right,
               std::min(boundingBox_.bottom, boundingBox_.top + height)};
}

const sTabPage* CDXUTTabFrame::GetTab(int index) const {
    return index >= 0 && index < GetTabCount() ? tabs_[index].get() : nullptr;
}

// The first control of each id of the page's range, whatever the range's size.
void CDXUTTabFrame::ShowPage(int index, bool show) {
    const sTabPage* page = GetTab(index);
    // Also ends here for selected_ == -1, the state before the first tab and after Clear.
    if (!page || !dialog_ || page->firstId > page->lastId) return;
    std::unordered_set<int> seen;
    for (int i = 0; i < dialog_->ControlCount(); ++i) {
        CDXUTControl* control = dialog_->GetControl(i);
        int id = control->GetID();
        // The insert fails for an id already met, so a later control with the same id keeps its
        // visibility. The range is the sole test: the tab frame's own id must stay outside it, or
        // the frame would hide itself with the page.
        if (id < page->firstId || id > page->lastId || !seen.insert(id).second) continue;
        control->Show(show);
    }
}

HRESULT CDXUTTabFrame::AddTab(const wchar_t* title, int value, int firstId, int lastId) {
    auto tab = std::unique_ptr<sTabPage>(new (std::nothrow) sTabPage);
    if (!tab) return E_OUTOFMEMORY;
    tab->title = title ? title : L"";
    // Cut before measuring, so the width belongs to the text that is kept and drawn.
    if (tab->title.size() > sTabPage::kMaxTitle) tab->title.resize(sTabPage::kMaxTitle);
    FontId font = ElementFont(dialog_, GetElement(13));
    // Measured once, here; a tab added while there is no font keeps width 0 and is just its
    // padding wide.
    tab->width = font ? TextWidth(font, tab->title) : 0;
    tab->value = value;
    tab->firstId = firstId;
    tab->lastId = lastId;
    try {
        // If the vector cannot grow, the tab is still owned here and is freed on return, with the
        // earlier tabs untouched.
        tabs_.push_back(std::move(tab));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Aims SelectTab's hiding step at the new page, whose controls may be showing; its showing
    // step then brings up page 0.
    selected_ = GetTabCount() - 1;
    SelectTab(0, false);
    return S_OK;
}

void CDXUTTabFrame::SelectTab(int index, bool sendEvent) {
    if (tabs_.empty()) return;
    // Hiding comes before showing, so a control whose id lies in both pages ends up visible.
    ShowPage(selected_, false);
    selected_ = std::clamp(index, 0, GetTabCount() - 1);
    // Sent when selected_ already names the new tab but its page is still hidden.
    if (sendEvent && dialog_) dialog_->SendControlEvent(EVENT_TABFRAME_CHANGED, true, this, false);
    ShowPage(selected_, true);
}

void CDXUTTabFrame::Clear() {
    // The pages' controls keep the visibility they have; just the tabs go.
    tabs_.clear();
    selected_ = -1;
}

bool CDXUTTabFrame::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (msg == WM_LBUTTONDOWN && !hasFocus_) dialog_->FocusControl(this);
    if (IsLeftPress(msg) && header_.Contains(x, y) && !tabs_.empty()) {
        int left = header_.left;
        for (int i = 0; i < GetTabCount(); ++i) {
            // The same step as in Draw, so a click meets the tab seen there. A title 40 wide takes
            // 60 pixels, and the pixel on the border belongs to the tab on its right.
            int right = left + tabs_[i]->width + kTabPadding;
            if (x >= left && x < right) {
                SetMouseCapture(true);
                pressed_ = true;
                // Clicking the tab that is already selected reports the event again.
                SelectTab(i, true);
                break;
            }
            left = right;
        }
        // A press on the empty header right of the last tab is consumed too, without a selection.
        return true;
    }
    if (msg == WM_LBUTTONUP) {
        SetMouseCapture(false);
        pressed_ = false;
    }
    return false;
}

void CDXUTTabFrame::Draw(float elapsed) {
    if (!visible_ || !dialog_) return;
    sRect page{boundingBox_.left, header_.bottom, boundingBox_.right, boundingBox_.bottom};
    sRect cells[9];
    NineCells(page, 10, 10, cells);
    DrawNinePieces(this, 0, cells, false, DXUT_STATE_NORMAL, elapsed, 0.7f);
    int left = header_.left;
    // A tab that starts left of the header's edge is drawn at its full width, even past that edge;
    // the next ones are left out.
    for (int i = 0; i < GetTabCount() && left < header_.right; ++i) {
        const sTabPage& tab = *tabs_[i];
        // Three elements each, left, middle and right: 12 to 14 for the selected tab, 9 to 11 for
        // the others.
        int base = i == selected_ ? 12 : 9;
        sRect pieces[3] = {{left, header_.top, left + 10, header_.bottom},
                           {left + 10, header_.top, left + 10 + tab.width, header_.bottom},
                           {left + 10 + tab.width, header_.top, left + 20 + tab.width, header_.bottom}};
        for (int p = 0; p < 3; ++p) {
            sGuiElement* element = GetElement(base + p);
            if (!element) continue;
            element->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
            element->fontColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
            if (!pieces[p].IsEmpty()) dialog_->DrawElementSprite(element, pieces[p]);
        }
        if (sGuiElement* middle = GetElement(base + 1)) dialog_->DrawElementText(tab.title.c_str(), middle, pieces[1]);
        left += tab.width + kTabPadding;
    }
}
