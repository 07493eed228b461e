// The calendar: first days of impulses, comparisons, the date's text and the step to the next impulse.
#include "files/game_date.h"

#include <algorithm>

#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/format.h"

#include "kit/poison.h"

namespace {
// Turns impulses into days of a 30-day month, compares dates and steps them forward. Comparisons
// and Format go through FirstDay, so an impulse stands for the day it begins on, while Advance
// counts impulses alone. DaysInCalendarMonth is separate and uses real month lengths.
constexpr const char* kMonthKeys[12] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
}  // namespace

int FirstDayOfImpulse(int impulse, int impulses) {
    int n = std::max(impulses, 1);
    // Multiplying before the integer division keeps rounding from adding up: with 4 impulses 30 /
    // n is 7, and they begin on days 1, 9, 16 and 24.
    return impulse * 30 / n - 30 / n + 1;
}

int sGameDate::FirstDay(const cScenarioConstants& constants) const {
    return FirstDayOfImpulse(impulse, constants.ImpulsesInMonth(month));
}

bool sGameDate::IsBefore(const cScenarioConstants& constants, int day, int m, int y) const {
    if (year != y) return year < y;
    if (month != m) return month < m;
    return FirstDay(constants) < day;
}

bool sGameDate::IsSameDay(const cScenarioConstants& constants, int day, int m, int y) const {
    return year == y && month == m && FirstDay(constants) == day;
}

bool sGameDate::IsAfter(const cScenarioConstants& constants, int day, int m, int y) const {
    // Strictly after: the impulse's own first day does not count.
    return !IsSameDay(constants, day, m, y) && !IsBefore(constants, day, m, y);
}

std::wstring FormatCalendarDay(int day, int month, int year) {
    std::wstring monthName;
    if (month >= 1 && month <= 12) monthName = gStringBase.LookupText(kMonthKeys[month - 1]);
    return Format(L"%i", day) + L"-" + monthName + L"-" + Format(L"%i", year);
}

std::wstring sGameDate::Format(const cScenarioConstants& constants) const {
    return FormatCalendarDay(FirstDay(constants), month, year);
}

void sGameDate::Advance(const cScenarioConstants& constants) {
    ++impulse;
    // The limit is that of the month being left, so it is read before `month` changes.
    if (impulse <= constants.ImpulsesInMonth(month)) return;
    impulse = 1;
    ++month;
    if (month > 12) {
        month = 1;
        ++year;
    }
}

int DaysInCalendarMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
