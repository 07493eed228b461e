// The reports window's model.
#include "ui/reports_model.h"

#include <algorithm>

#include "countries/country.h"
#include "files/game_date.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "ui/country_stats.h"
#include "ui/scenario_settings_menu.h"

#include "kit/poison.h"

namespace {

// Supplies the reports window with its kinds, page tabs, list rows and log views, reading the game
// and keeping no state between calls. A kind from ReportKindRows goes through ReportPageOf: the
// page kinds are written into a list box by FillReportList, while every other kind has its reports
// copied by CopyReports and shown one at a time by ViewReport. ReportCountries, FillReportList and
// CopyReports take the game lock themselves, and the helpers above them that read the game rely on
// that lock being held. ViewReport works on the copied vector alone and needs no lock.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// A report's day as the calendar writes it, with the turn it came in: on one line, or on two in a tall row.
std::wstring ReportDateText(const sReport& report, const char* key = "reports_date_turn") {
    // The day text is passed first and the turn second whichever key is used, so the texts under
    // both keys have to take them in that order.
    return Format(std::wstring_view(Text(key)), FormatCalendarDay(report.day, report.month, report.year), report.turn);
}

constexpr sReportKindRow kStatisticsRows[] = {
    {"reports_general_summary", kReportPageStatistics},
    {"reports_production", kReportProduction},
    {"reports_units_upkeep", kReportUpkeep},
    {"reports_research", kReportResearch},
    {"reports_convoys", 24},
    {"victory_points", kReportPageVictoryPoints},
    {"reports_cities", kReportPageCities},
    {"lost_naval_units", kReportPageLostShips},
};

// For a paired kind only the first number has a row here: choosing 2 also brings in the reports of
// kind 3, through PairedReportKind.
constexpr sReportKindRow kEventRows[] = {
    {"reports_raider_activity", kReportRaids},
    {"reports_battles_at_seas", kReportSeaBattles},
    {"reports_sea_zone_attacks", 16},
    {"reports_land_combat_(attack)", kReportLandAttack},
    {"reports_land_combat_(defence)", kReportLandDefence},
    {"reports_air_strikes", 8},
    {"reports_air_to_air_combat", 2},
    {"reports_shore_bombardment", 14},
    {"reports_strategic_bombardment", 12},
    {"reports_sieges", kReportSieges},
    {"reports_event_results", kReportEventChoices},
    {"reports_cheating", 30},
};

// The attacker's kind and the defender's, which has no row of its own.
constexpr struct {
    int kind, paired;
} kPairedKinds[] = {{2, 3}, {12, 13}, {14, 15}};

struct sPageTabs {
    int page;
    std::vector<const char*> keys;
};

// The position of a key is the tab number the fill functions test, so reordering keys means
// changing those tests too: for the cities 0 is controlled, 1 owned and 2 all.
const sPageTabs kPageTabs[] = {
    {kReportPageStatistics,
     {"scenario_settings_tab_stats_general", "scenario_settings_tab_stats_resources", "scenario_settings_tab_stats_units",
      "scenario_settings_tab_stats_technology"}},
    {kReportPageVictoryPoints, {"reports_victory_points_tab_alliances", "reports_victory_points_tab_countries"}},
    {kReportPageLostShips, {}},  // one fixed title
    {kReportPageCities, {"reports_cities_tab_controlled", "reports_cities_tab_owned", "reports_cities_tab_all"}},
};

// Countries that take turns and are no special country.
bool Listable(const cCountryList& countries, const cCountry& country) {
    // Only the exact value 1 in specialFlags excludes a country here, whereas FillVictoryPoints
    // demands 0.
    return country.isActive && !countries.IsCloser(country) && country.specialFlags != 1;
}

// Tab 0 gives three fixed alliance rows and tab 1 one row per country that passes the filter. Any
// other tab sets no columns and adds no rows, so the list stays as FillReportList cleared it.
void FillVictoryPoints(CDXUTListBox& list, cGame& game, int tab) {
    if (tab == 0) {
        list.SetColumns(Text("reports_victory_points_alliances_columns"), {50, 50});
        list.SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_LEADING_INT});
        const struct {
            const char* key;
            int alliance;
        } rows[] = {{"allies2", kAlliesMember}, {"axis2", kAxisMember}, {"comintern2", kCominternMember}};
        for (const auto& row : rows)
            list.AddRow(Format(L"%s|%d", Text(row.key), game.CountAllianceVictoryPoints(row.alliance)).c_str(), 0);
    } else if (tab == 1) {
        list.SetColumns(Text("reports_victory_points_countries_columns"), {50, 30, 20});
        list.SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_TEXT, LIST_SORT_LEADING_INT});
        // The last country of the list is the scenario's placeholder for the neutral powers.
        const int count = game.countries.Count();
        for (const auto& country : game.countries) {
            // Finding the last country by its id relies on ids running from 1 to Count: in a list
            // of 40 countries the one with id 40 is left out.
            if (!country->isActive || country->specialFlags != 0 || country->id == count) continue;
            std::wstring alliance;
            cCountry::AllianceName(country->alliance, alliance, true);
            list.AddRow(
                Format(L"%s;%s;%d", country->name, alliance, game.CountCountryVictoryPoints(country->id)).c_str(), 0);
        }
    }
}

void FillLostShips(CDXUTListBox& list, cGame& game, const cCountry& country) {
    list.SetListStyle(CDXUTListBox::kTallRows);
    // The last column holds a whole calendar day ("30-September-1939") over its turn.
    list.SetColumns(Text("reports_killed_units_naval_columns"), {27, 28, 25, 20});
    // There are four columns, so a report's text has to bring three parts for the date, appended
    // after one more ';', to land in the fourth.
    std::vector<sReport> reports;
    game.reportLog.Filter(reports, country.id, kReportShipsLost);
    // The report's own ';'-separated parts fill the leading cells.
    for (const sReport& report : reports)
        list.AddRow((report.text + L";" + ReportDateText(report, "reports_date_turn_tall")).c_str(), 0);
}

void FillCities(CDXUTListBox& list, cGame& game, int tab, const cCountry& country) {
    if (tab < 0 || tab > 2 || !game.map) return;
    static const char* const kColumns[] = {"reports_cities_tab_controlled_columns", "reports_cities_tab_owned_columns",
                                           "reports_cities_tab_all_columns"};
    // The tab of all cities puts owner and controller in one cell on two lines, which needs the
    // tall rows; the other two tabs name one country per row.
    list.SetListStyle(tab == 2 ? CDXUTListBox::kTallRows : 0);
    list.SetColumns(Text(kColumns[tab]), {19, 20, 19, 5, 7, 8, 12, 10});
    list.SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_TEXT, LIST_SORT_TEXT, LIST_SORT_LEADING_INT, LIST_SORT_DECIMAL,
                             LIST_SORT_LEADING_INT, LIST_SORT_LEADING_INT, LIST_SORT_PRODUCT});
    const cMap& map = *game.map;
    // An id without a country, such as that of a city nobody holds, gives an empty cell instead of
    // a null access.
    auto nameOf = [&](int id) {
        const cCountry* named = game.countries.ById(id);
        return named ? named->name : std::wstring();
    };
    for (size_t i = 0; i < game.cities.size(); ++i) {
        const cCity& city = *game.cities[i];
        const int controller = city.GetController(map);
        const int owner = city.GetOwner(map);
        // Tab 2 passes both tests and so keeps every city.
        if ((tab == 0 && controller != country.id) || (tab == 1 && owner != country.id)) continue;
        // The supply table is indexed by country id minus 1: controller 5 reads element 4. An id
        // below 1 or beyond the table gives 0 instead of reading outside it.
        const int controllerSupply = controller >= 1 && static_cast<size_t>(controller) <= city.supplyTable.size()
                                         ? city.supplyTable[static_cast<size_t>(controller - 1)]
                                         : 0;
        std::wstring row;
        if (tab == 2) {
            row = Format(L"%s;%s\n%s;%s;%d;%.1f;%d;%d;(%d, %d)", city.GetName(), nameOf(owner), nameOf(controller),
                         city.TypeName(), city.victoryPoints, city.productionPoints, controllerSupply, city.supply,
                         city.column, city.row);
        } else {
            // The selected country is already known to be the controller (tab 0) or the owner (tab
            // 1), so the second cell names the other of the two.
            row = Format(L"%s;%s;%s;%d;%.1f;%d;%d;(%d, %d)", city.GetName(), nameOf(tab == 0 ? owner : controller),
                         city.TypeName(), city.victoryPoints, city.productionPoints, controllerSupply, city.supply,
                         city.column, city.row);
        }
        // Stored one higher than the index, so that the first city's row differs from rows that
        // hold 0; subtract 1 before indexing game.cities.
        list.AddRow(row.c_str(), static_cast<intptr_t>(i + 1));
    }
}

}  // namespace

// The spans point at constant tables with static lifetime, so callers may keep them.
std::span<const sReportKindRow> ReportKindRows(int mainTab) {
    if (mainTab == 1) return kEventRows;
    return kStatisticsRows;
}

// Page kinds are their own page number, so 28 gives 28, while a log kind such as 24 gives
// kReportPageLog.
int ReportPageOf(int kind) {
    switch (kind) {
        case kReportPageStatistics:
        case kReportPageVictoryPoints:
        case kReportPageLostShips:
        case kReportPageCities:
            return kind;
        default:
            return kReportPageLog;
    }
}

// The lookup goes one way only: 12 gives 13, but 13 gives -1.
int PairedReportKind(int kind) {
    for (const auto& pair : kPairedKinds)
        if (pair.kind == kind) return pair.paired;
    return -1;
}

std::vector<std::wstring> ReportPageTabs(int page) {
    std::vector<std::wstring> titles;
    // The lost ships have an empty key list in kPageTabs, so this title is the only one they get.
    if (page == kReportPageLostShips) titles.emplace_back(Text("reports_tab_naval_units"));
    for (const sPageTabs& tabs : kPageTabs)
        if (tabs.page == page)
            for (const char* key : tabs.keys) titles.emplace_back(Text(key));
    return titles;
}

std::vector<std::string> ReportTextKeys() {
    std::vector<std::string> keys = {"reports_title", "reports_main_type_tab_statistics", "reports_main_type_tab_events",
                                     "reports_type", "reports_country", "reports_date", "reports_date_hint",
                                     "reports_exit", "reports_exit_hint", "reports_count", "reports_count_no_reports",
                                     "reports_victory_points_alliances_columns",
                                     "reports_victory_points_countries_columns", "reports_killed_units_naval_columns",
                                     "reports_cities_tab_controlled_columns", "reports_cities_tab_owned_columns",
                                     "reports_cities_tab_all_columns", "allies2", "axis2", "comintern2"};
    // These keys come from the tables themselves, so a row or tab added there is included without
    // a change here.
    for (int tab : {0, 1})
        for (const sReportKindRow& row : ReportKindRows(tab)) keys.emplace_back(row.key);
    for (const sPageTabs& tabs : kPageTabs)
        for (const char* key : tabs.keys) keys.emplace_back(key);
    return keys;
}

std::vector<cCountry*> ReportCountries(cGame& game, int kind) {
    GameLockGuard lock(__FILE__, __LINE__);
    const cCountry* current = game.controller.GetCurrentCountry();
    std::vector<cCountry*> shown;
    for (const auto& country : game.countries) {
        if (!Listable(game.countries, *country)) continue;
        // Without a current country this test rejects everyone, so only the lost ships page can
        // still list countries.
        if (kind != kReportPageLostShips &&
            !(current && (country.get() == current || country->IsAlliedWith(game.countries, current->id))))
            continue;
        shown.push_back(country.get());
    }
    // A stable sort keeps countries that compare equal in the order of the game's list.
    std::stable_sort(shown.begin(), shown.end(), CompareCountryNames);
    return shown;
}

void FillReportList(CDXUTListBox& list, cGame& game, int page, int tab, const cCountry* country) {
    GameLockGuard lock(__FILE__, __LINE__);
    // Tall rows left by an earlier lost ships or all-cities page would otherwise stay for the
    // victory points, which set no style of their own.
    list.SetListStyle(0);
    list.Clear();
    switch (page) {
        case kReportPageStatistics:
            if (country) FillCountryStatsPage(&list, game, *country, tab);
            break;
        case kReportPageVictoryPoints:
            FillVictoryPoints(list, game, tab);
            break;
        case kReportPageLostShips:
            if (country && tab == 0) FillLostShips(list, game, *country);
            break;
        case kReportPageCities:
            if (country) FillCities(list, game, tab, *country);
            break;
        default:
            break;
    }
}

std::vector<sReport> CopyReports(cGame& game, int countryId, int kind) {
    std::vector<sReport> reports;
    GameLockGuard lock(__FILE__, __LINE__);
    // The paired kind is -1 when there is none. The result is a copy, so the caller can page
    // through it after the lock is released.
    game.reportLog.Filter(reports, countryId, kind, PairedReportKind(kind));
    return reports;
}

sReportLogView ViewReport(const std::vector<sReport>& reports, int index) {
    sReportLogView view;
    view.count = static_cast<int>(reports.size());
    if (reports.empty()) {
        view.countText = Text("reports_count_no_reports");
        view.dateText = L"-";
        return view;
    }
    // With 5 reports, index -1 and index 9 both become 4 and are counted as 5 of 5, while index 0
    // is counted as 1 of 5. The empty case has returned above, so count - 1 is a valid position.
    view.index = index < 0 ? view.count - 1 : std::min(index, view.count - 1);
    view.sliderEnabled = view.count > 1;
    view.countText = Format(Text("reports_count"), view.index + 1, view.count);
    const sReport& report = reports[static_cast<size_t>(view.index)];
    view.dateText = ReportDateText(report);
    view.text = report.text;
    return view;
}
