// The date of a game: impulse, month and year.
#pragma once

// The calendar's rules (impulses of a month, first day, text) come with the calendar; Info.ini and the
// saves only move the three numbers.
struct sGameDate {
    int impulse = 1;
    int month = 9;
    int year = 1939;
    friend bool operator==(const sGameDate&, const sGameDate&) = default;
};
