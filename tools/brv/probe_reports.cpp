// brv probe ... reports <country-ID> <kind> [--tab N]: the reports window as the country sees it, its
// country list and the page of a kind.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/game.h"
#include "gui/dxut_list_box.h"
#include "kit/text_codec.h"
#include "ui/reports_model.h"

#include "kit/poison.h"

namespace brv {
// Prints the reports window's contents for one country and one kind of report, without opening the
// window. The IDs of the listed countries come first, then the page that ReportPageOf gives for
// the kind. The log page is printed from copied reports, while the other pages are filled into a
// CDXUTListBox and printed row by row. Both ways use the country selected from the list, so the
// list has to be settled before the page.
int RunProbeReports(cGame& game, const Arguments& args) {
    const char* usage = "probe reports: <country-ID> <kind> [--tab N] [--saved]";
    long long id = 0, kind = 0, tab = 0;
    if ((args.size() != 2 && args.size() != 4) || !ParseNumber(args[0], 1, 2147483647, id) ||
        !ParseNumber(args[1], -2147483647, 2147483647, kind))
        return Usage(usage);
    // With only two arguments the tab stays 0.
    if (args.size() == 4 && (args[2] != "--tab" || !ParseNumber(args[3], 0, 100, tab))) return Usage(usage);
    cCountry* country = game.CountryById(static_cast<int>(id));
    if (!country) return Usage(("probe reports: no country with ID " + args[0]).c_str());
    game.controller.SetCurrentCountry(country, game.countries);

    // The country is the one picked when the list holds it, else the list's first.
    const std::vector<cCountry*> countries = ReportCountries(game, static_cast<int>(kind));
    std::string ids;
    const cCountry* selected = countries.empty() ? nullptr : countries.front();
    for (const cCountry* listed : countries) {
        ids += (ids.empty() ? "" : ",") + std::to_string(listed->id);
        if (listed == country) selected = country;
    }
    std::printf("countries=%s\n", ids.c_str());

    const int page = ReportPageOf(static_cast<int>(kind));
    if (page != kReportPageLog) {
        CDXUTListBox list;
        FillReportList(list, game, page, static_cast<int>(tab), selected);
        for (int i = 0; i < list.GetSize(); ++i) {
            const sListRow* row = list.GetItem(i);
            std::wstring cells;
            // The separator depends on the cell's position, not on its text, so empty cells keep
            // their place: a, nothing and b print as a;;b.
            for (size_t c = 0; c < row->cells.size(); ++c) cells += (c ? L";" : L"") + row->cells[c];
            std::printf("row=%s\n", OneLineUtf8(cells).c_str());
        }
        return kExitDone;
    }
    // The selected country is null only when the country list is empty; the log page then prints
    // count=0 and no reports.
    const std::vector<sReport> reports = selected ? CopyReports(game, selected->id, static_cast<int>(kind))
                                                  : std::vector<sReport>();
    std::printf("count=%zu\n", reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
        const sReport& report = reports[i];
        std::printf("report=%zu turn=%i date=%i/%i/%i text=%s\n", i, report.turn, report.day, report.month, report.year,
                    OneLineUtf8(report.text).c_str());
    }
    return kExitDone;
}

}  // namespace brv
