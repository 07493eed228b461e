// What the reports window shows, apart from its controls: the report kinds of its two main tabs, the countries
// a kind lists, the rows of its pages and the report log as seen from one country. The window and brv share it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "units/report.h"

class CDXUTListBox;
class cCountry;
class cGame;

// The pages that are not the report log; every other kind shows the log.
enum eReportPage : int {
    kReportPageLog = -2,
    kReportPageStatistics = 28,
    kReportPageVictoryPoints = 29,
    kReportPageLostShips = 33,
    kReportPageCities = 34,
};

struct sReportKindRow {
    const char* key;  // the row's text key
    int kind;         // the report kind (or page) it shows
};

// The kinds of a main tab in their order: 1 the events, any other the statistics.
std::span<const sReportKindRow> ReportKindRows(int mainTab);
// The page of a report kind: one of eReportPage.
int ReportPageOf(int kind);
// The defender's kind shown beside an attacker's log kind (air combat, strategic and shore bombardment), or -1.
int PairedReportKind(int kind);
// The titles of the page tabs of a page; none for the log.
std::vector<std::wstring> ReportPageTabs(int page);
// Every text key the model looks up (the texts test checks them).
std::vector<std::string> ReportTextKeys();

// The countries of the country list for the kind, sorted by name: for the lost ships every active country of
// political strength 0 or more that is no special country, else only those of them that are the current
// country or allied with it.
std::vector<cCountry*> ReportCountries(cGame& game, int kind);

// Fills the list with the page's tab (style, columns and rows) for the country, under the game lock. A page
// that needs a country leaves the list empty without one; so does a tab the page does not have. Rows of the
// cities page hold the city's index in the game's city list plus 1; other rows hold 0.
void FillReportList(CDXUTListBox& list, cGame& game, int page, int tab, const cCountry* country);

// The country's reports of the log kind (and its paired kind), copied in log order under the game lock.
std::vector<sReport> CopyReports(cGame& game, int countryId, int kind);

// One report of the log as the window shows it, or the window without a report.
struct sReportLogView {
    int count = 0;
    int index = -1;         // the report shown, 0 the oldest; -1 none
    bool sliderEnabled = false;
    std::wstring countText;  // "reports_count" with (index + 1, count), or "reports_count_no_reports"
    std::wstring dateText;   // "d/m/y - turn t", or "-"
    std::wstring text;       // the report's text, or empty
};
// The view of report `index` (clamped; below 0 the newest) of the reports.
sReportLogView ViewReport(const std::vector<sReport>& reports, int index);
