// The date of a game: impulse, month and year, and the calendar that turns impulses into days.
#pragma once

#include <string>

class cScenarioConstants;

// Every month has 30 days for the calendar; the scenario gives each month its number of impulses
// (cScenarioConstants::ImpulsesInMonth, never below 1).
struct sGameDate {
    int impulse = 1;
    int month = 9;
    int year = 1939;

    // The day of the month on which the impulse begins (impulse 1 always begins on day 1).
    int FirstDay(const cScenarioConstants& constants) const;
    bool IsBefore(const cScenarioConstants& constants, int day, int month, int year) const;
    bool IsSameDay(const cScenarioConstants& constants, int day, int month, int year) const;
    bool IsAfter(const cScenarioConstants& constants, int day, int month, int year) const;
    // "<day>-<month's name>-<year>"; a month outside 1-12 has an empty name. Returned rather than kept, so
    // the date stays a plain value of three numbers.
    std::wstring Format(const cScenarioConstants& constants) const;
    // The next impulse: past the month's last comes impulse 1 of the next month, past December January.
    void Advance(const cScenarioConstants& constants);

    friend bool operator==(const sGameDate&, const sGameDate&) = default;
};

// The calendar's text of a day: "<day>-<month's name>-<year>", the one way the game writes a date.
std::wstring FormatCalendarDay(int day, int month, int year);

// The first day of impulse `impulse` of a month of `impulses` impulses (fewer than 1 counts as 1).
int FirstDayOfImpulse(int impulse, int impulses);

// Days of the month in the Gregorian calendar, as dates are written in files and on the command line; 0 for
// a month outside 1..12.
int DaysInCalendarMonth(int month, int year);
