// brv probe ... developer <country-ID> (--pp TEXT | --dp TEXT | --human 0|1 | --fire ID): the developer tool
// used as a tester would, the box's whole text selected and the new text typed a character at a time.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>

#include "countries/country.h"
#include "game/developer_orders.h"
#include "game/game.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace brv {
int RunProbeDeveloper(cGame& game, const Arguments& args) {
    const char* usage = "probe developer: <country-ID> (--pp TEXT | --dp TEXT | --human 0|1 | --fire ID) [--saved]";
    long long id = 0;
    if (args.size() != 3 || !ParseNumber(args[0], 1, 2147483647, id)) return Usage(usage);
    cCountry* country = game.CountryById(static_cast<int>(id));
    if (!country) return Usage(("probe developer: no country with ID " + args[0]).c_str());
    const std::string& option = args[1];
    const size_t before = game.reportLog.Reports().size();
    int code = kExitDone;
    if (option == "--pp" || option == "--dp") {
        // Every change of the box's text sets the points: the first character replaces the selection, an
        // empty text is the selection deleted.
        const std::wstring typed = DecodeUtf8(args[2]);
        std::wstring text;
        auto changed = [&] {
            const int value = ReadTypedNumber(text);
            if (option == "--pp") DeveloperSetProductionPoints(game, *country, value);
            else DeveloperSetDiplomaticPoints(game, *country, value);
        };
        if (typed.empty()) changed();
        for (wchar_t c : typed) {
            text += c;
            changed();
        }
    } else if (option == "--human") {
        if (args[2] != "0" && args[2] != "1") return Usage(usage);
        DeveloperSetController(game, *country, args[2] == "1");
    } else if (option == "--fire") {
        long long eventId = 0;
        if (!ParseNumber(args[2], -2147483647, 2147483647, eventId)) return Usage(usage);
        if (!DeveloperFireEvent(game, static_cast<int>(eventId))) {
            std::printf("not_found=%lld\n", eventId);
            code = kExitOrderRefused;
        }
    } else {
        return Usage(usage);
    }
    const std::vector<sReport>& reports = game.reportLog.Reports();
    for (size_t i = before; i < reports.size(); ++i)
        if (reports[i].countryId == 1) std::printf("report=%s\n", OneLineUtf8(reports[i].text).c_str());
    std::printf("reports_added=%zu\n", reports.size() - before);
    std::printf("pp=%.10g dp=%i human=%i\n", country->productionPoints, country->diplomaticPoints,
                country->humanControlled ? 1 : 0);
    return code;
}

}  // namespace brv
