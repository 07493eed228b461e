// The calendar: first days of impulses, comparisons with a day, the date's text and the step forward.
#include <gtest/gtest.h>

#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "files/game_date.h"

namespace {

// Every month of `impulses` impulses, September of `september`.
cScenarioConstants Months(int impulses, int september = -1) {
    cScenarioConstants constants;
    // Slots 0 to 11 hold the impulses of January to December, so month m of a date is slot m - 1
    // and September is slot 8.
    for (int month = 0; month < 12; ++month) constants.SetInt(month, impulses);
    // The test is >= 0 and not > 0 because zero impulses is a case the tests ask for; just a
    // negative value leaves September like the other months.
    if (september >= 0) constants.SetInt(8, september);
    return constants;
}

}  // namespace

TEST(Calendar, FirstDaysOfTheImpulses) {
    struct Case {
        int impulses;
        std::vector<int> days;  // of impulses 1, 2, ...
    };
    const Case cases[] = {
        {4, {1, 9, 16, 24}}, {3, {1, 11, 21}}, {1, {1}}, {2, {1, 16}}, {7, {1, 5, 9, 14, 18, 22, 27}},
        {0, {1}},   // fewer than one impulse counts as one: no division by zero
        {-3, {1}},
    };
    for (const auto& c : cases) {
        cScenarioConstants constants = Months(c.impulses);
        for (size_t i = 0; i < c.days.size(); ++i) {
            // Impulses count from 1 while the vector counts from 0: with four impulses, index 2 is
            // impulse 3, expected to start on day 16.
            sGameDate date{static_cast<int>(i) + 1, 9, 1939};
            EXPECT_EQ(date.FirstDay(constants), c.days[i]) << c.impulses << " impulses, impulse " << i + 1;
        }
    }
}

// A date compares by the first day of its impulse, not by the days it spans. Impulse 2 of 4 in
// September starts on day 9, so it is the same day as the 9th, before the 10th and after the 8th.
TEST(Calendar, ComparisonsWithADay) {
    cScenarioConstants four = Months(4);
    struct Case {
        sGameDate date;
        int day, month, year;
        bool before, same;
    };
    // The rows also check precedence: December 1939 lies before 1 January 1940 although its month
    // is larger, and 1 October lies after 30 September although its day is smaller.
    const Case cases[] = {
        {{1, 9, 1939}, 1, 1, 1940, true, false},
        {{4, 12, 1939}, 1, 1, 1940, true, false},
        {{1, 1, 1940}, 1, 1, 1940, false, true},
        {{2, 1, 1940}, 1, 1, 1940, false, false},
        {{2, 9, 1939}, 9, 9, 1939, false, true},
        {{2, 9, 1939}, 10, 9, 1939, true, false},
        {{2, 9, 1939}, 8, 9, 1939, false, false},
        {{1, 10, 1939}, 30, 9, 1939, false, false},
        {{4, 8, 1939}, 1, 9, 1939, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.impulse << "/" << c.date.month << "/" << c.date.year << " vs "
                                        << c.day << "/" << c.month << "/" << c.year);
        EXPECT_EQ(c.date.IsBefore(four, c.day, c.month, c.year), c.before);
        EXPECT_EQ(c.date.IsSameDay(four, c.day, c.month, c.year), c.same);
        // Exactly one of before, same and after holds, so the third answer follows from the other
        // two.
        EXPECT_EQ(c.date.IsAfter(four, c.day, c.month, c.year), !c.before && !c.same);
    }
}

TEST(Calendar, TheFirstImpulseIsTheFirstDayWhateverTheMonthsHold) {
    for (int impulses : {1, 2, 3, 4, 6, 10, 30, 0})
        for (int next : {1, 4, 0}) {
            // September gets the outer loop's count and the other months the inner one, so a
            // neighbouring month's count that leaked into the first day would show.
            cScenarioConstants constants = Months(next, impulses);
            sGameDate date{1, 9, 1939};
            EXPECT_TRUE(date.IsSameDay(constants, 1, 9, 1939)) << impulses << " then " << next;
        }
}

TEST(Calendar, TheDateReadsDayMonthNameAndYear) {
    cScenarioConstants constants = Months(2, 4);
    sGameDate date{3, 9, 1939};
    const std::wstring september = gStringBase.LookupText("september");
    // Impulse 3 of September's 4 starts on day 16. The month name is looked up here too, so the
    // test does not depend on its wording.
    EXPECT_EQ(date.Format(constants), L"16-" + september + L"-1939");
    // Month 13 has no name: the text keeps both dashes with nothing between them, and the day is
    // still 1.
    sGameDate outside{1, 13, 1941};
    EXPECT_EQ(outside.Format(constants), L"1--1941");
}

TEST(Calendar, AdvancingWalksTheImpulsesMonthsAndYears) {
    cScenarioConstants constants = Months(2, 3);
    constants.SetInt(10, 0);  // November: fewer than one counts as one
    sGameDate date{1, 9, 1939};
    std::vector<std::tuple<int, int, int>> seen;
    // Eight steps use up September's 3 impulses, October's 2, November's single one and December's
    // 2. The step after a month's last impulse goes to impulse 1 of the next month, and after
    // December to January 1940.
    for (int i = 0; i < 8; ++i) {
        date.Advance(constants);
        seen.emplace_back(date.impulse, date.month, date.year);
    }
    const std::vector<std::tuple<int, int, int>> expected = {
        {2, 9, 1939},  {3, 9, 1939}, {1, 10, 1939}, {2, 10, 1939},
        {1, 11, 1939}, {1, 12, 1939}, {2, 12, 1939}, {1, 1, 1940}};
    EXPECT_EQ(seen, expected);
}
