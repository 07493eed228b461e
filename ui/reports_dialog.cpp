// The reports window.
#include "ui/reports_dialog.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "gui/gui_resources.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "ui/reports_model.h"

#include "kit/poison.h"

namespace {

// Shows a country's reports either as a log, read one entry at a time with a slider, or as tables
// with tabs. The chosen kind and country are the shared state: events change them, and the lists
// and the page are then refilled from them. The order is kinds, countries, page, because the kind
// decides which countries are listed and the page needs both. Lists are refilled with their
// selection set silently, so the code that changes a selection must refill the page itself.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

constexpr int kPageFontSlot = 20;  // past the slots the layout's fonts take

// Gives null both for an unknown ID and for a control of another type, so each caller checks the
// result before use.
template <class T>
T* Find(CDXUTDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.FindControlById(id));
}

}  // namespace

cDialogStatystyk::cDialogStatystyk()
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height) {
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("reports_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    if (CDXUTTabFrame* tabs = CreateLayoutTabFrame(kMainTabs)) {
        tabs->AddTab(Text("reports_main_type_tab_statistics"), 0, 0, -1);
        tabs->AddTab(Text("reports_main_type_tab_events"), 0, 0, -1);
    }
    CreateLayoutStatic(kKindLabel, Text("reports_type"));
    CreateLayoutListBox(kKinds, 0);
    CreateLayoutStatic(kCountryLabel, Text("reports_country"));
    CreateLayoutListBox(kCountries, 0);
    CreateLayoutMemo(kText, L"");
    CreateLayoutStatic(kCount, L"");
    CreateLayoutSlider(kSlider, 0, 0, 0);
    CreateLabelledValueBox(this, kDate, L"", Text("reports_date_hint"), kDateLabel, Text("reports_date"));
    CreateLayoutTabFrame(kPageTabs);
    // The pages' tables are wide (the cities page has eight columns): their rows take the font a fifth smaller.
    if (CDXUTListBox* page = CreateLayoutListBox(kPage, 0)) {
        const sGuiElement* element = page->GetElement(0);
        const sGuiFontNode* font = element ? GetGuiResources().GetFontNode(FontSlotNode(element->fontSlot)) : nullptr;
        if (font) {
            // The smaller font gets a slot of its own, so controls using the original slot keep
            // their size. The integer arithmetic rounds toward zero: a height of 18 gives 72 / 5 =
            // 14.
            BindFont(kPageFontSlot, font->face, font->height * 4 / 5, font->weight);
            for (sGuiElement& each : page->Elements()) each.fontSlot = kPageFontSlot;
            // The elements' font slots have just changed, so the list's layout is worked out
            // again.
            page->RecalcRects();
        }
    }
    CreateLayoutButton(kExit, Text("reports_exit"), Text("reports_exit_hint"));

    FillReportTypeList(0);
    // The general summary's row, selected as the player would see it.
    if (CDXUTListBox* kinds = Find<CDXUTListBox>(*this, kKinds))
        for (int row = 0; row < kinds->GetSize(); ++row)
            if (kinds->GetItem(row)->data == reportKind_) kinds->SelectItem(row, false);
    // It opens on the country of the player at the screen (else the one moving), not on the list's first.
    if (auto* game = dynamic_cast<cGame*>(gGame)) {
        // Guards the reading of the controller's countries and is released at the end of this
        // block, before the lists are filled.
        GameLockGuard lock(__FILE__, __LINE__);
        selectedCountry_ = game->controller.viewingCountry ? game->controller.viewingCountry
                                                           : game->controller.GetCurrentCountry();
    }
    // Goes before the page, since it may replace the selected country with one that the current
    // kind lists.
    FillReportCountryList();
    FillReportPage(true);
}

void cDialogStatystyk::FillReportTypeList(int mainTab) {
    CDXUTListBox* kinds = Find<CDXUTListBox>(*this, kKinds);
    if (!kinds) return;
    kinds->Clear();
    // The row's data carries the report kind, which the selection code reads back instead of
    // relying on the row's position.
    for (const sReportKindRow& row : ReportKindRows(mainTab)) kinds->AddRow(Text(row.key), row.kind);
}

// Keeps the selected country if the current kind still lists it; otherwise the first country takes
// its place. With no countries, or no game, the selection becomes null.
void cDialogStatystyk::FillReportCountryList() {
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountries);
    auto* game = dynamic_cast<cGame*>(gGame);
    if (!list) return;
    list->Clear();
    const std::vector<cCountry*> countries = game ? ReportCountries(*game, reportKind_) : std::vector<cCountry*>();
    int selected = 0;
    for (size_t i = 0; i < countries.size(); ++i) {
        // The pointer itself is the row's data; the country event casts it back.
        list->AddRow(countries[i]->name.c_str(), reinterpret_cast<intptr_t>(countries[i]));
        if (countries[i] == selectedCountry_) selected = static_cast<int>(i);
    }
    // The caller fills the page: the selection goes without its event.
    if (countries.empty()) {
        selectedCountry_ = nullptr;
        return;
    }
    list->SelectItem(selected, false);
    selectedCountry_ = countries[static_cast<size_t>(selected)];
}

// The log's controls and the table's controls share the window, so showing one set hides the
// other.
void cDialogStatystyk::ShowLogControls(bool show) {
    for (int id : {int{kCount}, int{kSlider}, int{kDateLabel}, int{kDate}, int{kText}})
        if (CDXUTControl* control = FindControlById(id)) control->Show(show);
    for (int id : {int{kPageTabs}, int{kPage}})
        if (CDXUTControl* control = FindControlById(id)) control->Show(!show);
}

// The reset flag matters only to the log, where true jumps to the newest report and false keeps
// the slider's place. Tables are filled the same way for both values.
void cDialogStatystyk::FillReportPage(bool reset) {
    auto* game = dynamic_cast<cGame*>(gGame);
    const int page = ReportPageOf(reportKind_);
    // Returns before pageKind_ is updated, so a visit to the log leaves the last table page
    // remembered. Going from a table to the log and back to the same table therefore doesn't
    // rebuild its tabs.
    if (page == kReportPageLog) {
        FillLogPage(reset);
        return;
    }
    ShowLogControls(false);
    auto* tabs = Find<CDXUTTabFrame>(*this, kPageTabs);
    // The tabs are rebuilt only for another page kind: coming back keeps the tab the player chose.
    if (tabs && pageKind_ != page) {
        tabs->Clear();
        for (const std::wstring& title : ReportPageTabs(page)) tabs->AddTab(title.c_str(), 0, 0, -1);
    }
    pageKind_ = page;
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kPage);
    if (!list) return;
    if (!game) {
        list->Clear();
        return;
    }
    FillReportList(*list, *game, page, tabs ? tabs->GetSelectedTab() : 0, selectedCountry_);
}

void cDialogStatystyk::FillLogPage(bool reset) {
    ShowLogControls(true);
    auto* game = dynamic_cast<cGame*>(gGame);
    auto* slider = Find<CDXUTSlider>(*this, kSlider);
    reports_.clear();
    // Works on a fresh copy at each fill; without a game or a country the list stays empty and the
    // view is built from no reports.
    if (game && selectedCountry_) reports_ = CopyReports(*game, selectedCountry_->id, reportKind_);
    int index = -1;  // the newest
    if (slider) {
        // Setting the slider below can raise its event, which would come back into this method.
        // While the flag is set, the event handler ignores it.
        filling_ = true;
        if (reset || reports_.empty()) {
            // Five reports give the range 0 to 4, with the slider at 4. The size is cast to int
            // before subtracting because an unsigned 0 - 1 would wrap; an empty list thus gives
            // -1, which max raises to 0.
            slider->SetRange(0, std::max(0, static_cast<int>(reports_.size()) - 1));
            slider->SetValueAndNotify(std::max(0, static_cast<int>(reports_.size()) - 1), false, true);
        } else {
            // The player moved the slider or the page was refilled in place, so the report at its
            // position is shown and the range is left alone.
            index = slider->GetValue();
        }
        filling_ = false;
    }
    const sReportLogView view = ViewReport(reports_, index);
    if (slider) slider->Enable(view.sliderEnabled);
    if (auto* count = Find<CDXUTStatic>(*this, kCount)) count->SetText(view.countText.c_str());
    if (auto* date = Find<CDXUTEditBox>(*this, kDate)) date->SetText(view.dateText.c_str());
    if (auto* memo = Find<CDXUTMemo>(*this, kText)) memo->SetText(view.text.c_str());
}

void cDialogStatystyk::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    switch (controlId) {
        case kMainTabs: {
            // Refilling clears the rows along with their selection, which is why a row has to be
            // selected again below.
            if (auto* tabs = Find<CDXUTTabFrame>(*this, kMainTabs)) FillReportTypeList(tabs->GetSelectedTab());
            // The page shown is always one of the tab's kinds: the one already chosen when the tab lists it,
            // else the tab's first, selected as the player would see it.
            CDXUTListBox* kinds = Find<CDXUTListBox>(*this, kKinds);
            if (kinds && kinds->GetSize() > 0) {
                // Row 0 stands when no row matches the current kind.
                int row = 0;
                for (int i = 0; i < kinds->GetSize(); ++i)
                    if (kinds->GetItem(i)->data == reportKind_) row = i;
                kinds->SelectItem(row, false);
                // The countries depend on the kind, so they are refilled only if the kind really
                // changes.
                if (kinds->GetItem(row)->data != reportKind_) {
                    reportKind_ = static_cast<int>(kinds->GetItem(row)->data);
                    FillReportCountryList();
                }
            }
            FillReportPage(true);
            return;
        }
        case kKinds: {
            CDXUTListBox* kinds = Find<CDXUTListBox>(*this, kKinds);
            // With no row selected there is no data to read, so the current kind stays.
            if (!kinds || kinds->GetNextSelectedIndex(-1) < 0) return;
            reportKind_ = static_cast<int>(kinds->GetSelectedData());
            FillReportCountryList();
            FillReportPage(true);
            return;
        }
        case kCountries: {
            CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountries);
            // No row picked keeps the country.
            if (!list || list->GetNextSelectedIndex(-1) < 0) return;
            selectedCountry_ = reinterpret_cast<cCountry*>(list->GetSelectedData());
            FillReportPage(true);
            return;
        }
        case kSlider:
            // False keeps the position the player has just dragged to; a reset would throw the
            // slider back to the newest report.
            if (!filling_) FillReportPage(false);
            return;
        case kPageTabs:
            FillReportPage(false);
            return;
        case kPage: {
            // Only rows of the cities page hold a city's number, so clicks on other tables do
            // nothing.
            if (ReportPageOf(reportKind_) != kReportPageCities) return;
            CDXUTListBox* list = Find<CDXUTListBox>(*this, kPage);
            auto* game = dynamic_cast<cGame*>(gGame);
            if (!list || !game || list->GetNextSelectedIndex(-1) < 0) return;
            // The row holds the city's place in the game's list plus 1.
            const intptr_t data = list->GetSelectedData();
            int column = 0, row = 0;
            {
                // The bounds check and the read of the city happen under one lock, so the list
                // can't change between them for code that takes the same lock. The coordinates are
                // copied out and the lock is released before the map is moved.
                GameLockGuard lock(__FILE__, __LINE__);
                // Data of 3 means cities[2]; 0 and numbers past the end of the list are turned
                // away.
                if (data < 1 || static_cast<size_t>(data) > game->cities.size()) return;
                const cCity& city = *game->cities[static_cast<size_t>(data - 1)];
                column = city.column;
                row = city.row;
            }
            game->Host().CenterAtHex(column, row);
            return;
        }
        case kExit:
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}

// Acts on the press only, so releasing the R that opened the window doesn't close it again.
void cDialogStatystyk::OnKeyboard(unsigned key, bool keyDown, bool) {
    // R, which opened the window, closes it too.
    if (keyDown && (key == VK_RETURN || key == VK_ESCAPE || key == 'R')) PressButton(kExit);
}
