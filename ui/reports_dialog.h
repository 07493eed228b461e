// The reports window of the map screen: the statistics pages, the victory points, the cities, the lost
// ships and the report log of a kind, one report at a time. It changes nothing.
#pragma once

#include <vector>

#include "ui/dialog.h"
#include "units/report.h"

class cCountry;

class cDialogStatystyk : public cDialog {
public:
    enum : int {
        kLayoutId = 810,   // the frame
        kTitle = 811,      // "reports_title"
        kMainTabs = 813,   // statistics, events
        kKindLabel = 814,  // "reports_type"
        kKinds = 815,      // the kinds of the main tab; row data = the kind
        kCountryLabel = 816,
        kCountries = 817,  // row data = the country
        kCount = 818,      // "report n of m"
        kSlider = 819,     // the report shown, 0 the oldest
        kPageTabs = 820,   // the tabs of the page kind
        kPage = 821,       // the page's rows
        kDateLabel = 822,
        kDate = 823,       // "d/m/y - turn t"
        kText = 824,       // the report's text
        kExit = 826,       // closes (Enter, Escape)
    };

    cDialogStatystyk();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    // The kinds of the main tab into the kinds list, none selected; the report kind stays.
    void FillReportTypeList(int mainTab);
    // The countries of the report kind; the previous country stays selected when listed, else row 0.
    void FillReportCountryList();
    // The right-hand side for the report kind; with `reset`, a log kind shows its newest report.
    void FillReportPage(bool reset);

    int ReportKind() const { return reportKind_; }
    const cCountry* SelectedCountry() const { return selectedCountry_; }
    const std::vector<sReport>& Reports() const { return reports_; }

private:
    void ShowLogControls(bool show);
    void FillLogPage(bool reset);

    std::vector<sReport> reports_;
    cCountry* selectedCountry_ = nullptr;
    // The window opens on the general summary.
    int reportKind_ = 28;
    int pageKind_ = -1;
    bool filling_ = false;  // the slider's own notice while a page is filled is no choice of the player
};
