// The developer tool's changes to a country.
#include "game/developer_orders.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "countries/country.h"
#include "game/game.h"
#include "game/game_players.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/stored_ranges.h"

#include "kit/poison.h"

namespace {
constexpr int64_t kLimit = 2147483647;
}  // namespace

int ReadTypedNumber(std::wstring_view text) {
    size_t at = 0;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        value = std::min(kLimit, value * 10 + (text[at] - L'0'));
    return static_cast<int>(negative ? -value : value);
}

void ReportToAllCountries(cGame& game, std::wstring_view text) {
    GameLockGuard lock(__FILE__, __LINE__);
    for (int id = 1; id <= game.countries.Count(); ++id) game.AddReport(kReportCheating, id, text);
}

void DeveloperSetProductionPoints(cGame& game, cCountry& country, int typed) {
    GameLockGuard lock(__FILE__, __LINE__);
    // The points end within what a save holds, and the report names where they end.
    constexpr int kMostPoints = static_cast<int>(kMaxReal);
    const int value = std::clamp(typed, -kMostPoints, kMostPoints);
    const int old = ShownWholePoints(country.productionPoints);
    ReportToAllCountries(game, Format(L"%s PP changed from %d to %d (%d added)", country.name, old, value,
                                      int64_t{value} - old));
    country.ChangeProductionPoints(static_cast<double>(value) - country.productionPoints);
    // The difference of two doubles may round: the value stands.
    country.productionPoints = value;
}

void DeveloperSetDiplomaticPoints(cGame& game, cCountry& country, int typed) {
    GameLockGuard lock(__FILE__, __LINE__);
    const int value = std::clamp(typed, -kMaxCount, kMaxCount);
    const int old = country.diplomaticPoints;
    const int64_t difference = int64_t{value} - old;
    ReportToAllCountries(game, Format(L"%s DP changed from %d to %d (%d added)", country.name, old, value, difference));
    // Two halves, each within the 32-bit range, when the difference is not.
    const int64_t half = difference / 2;
    if (difference == static_cast<int>(difference)) {
        country.ChangeDiplomaticPoints(static_cast<int>(difference));
    } else {
        country.ChangeDiplomaticPoints(static_cast<int>(half));
        country.ChangeDiplomaticPoints(static_cast<int>(difference - half));
    }
}

bool DeveloperSetController(cGame& game, cCountry& country, bool human) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (country.humanControlled == human) return false;
    ReportToAllCountries(game, Format(L"%s controller changed to %s", country.name, human ? L"Human" : L"AI"));
    country.humanControlled = human;
    return true;
}

bool DeveloperFireEvent(cGame& game, int eventId) {
    // The firing logs "Event was not found!" itself; a game without events has none to find.
    if (!game.eventManager) {
        Log(L"Event was not found!");
        return false;
    }
    if (!game.eventManager->FireNow(game, eventId)) return false;
    ReportToAllCountries(game, Format(L"Fired event %d", eventId));
    return true;
}
