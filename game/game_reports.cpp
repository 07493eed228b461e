// The game's report log and auto-events list: stamping, and reading them with a saved game.
#include "game/game.h"
#include "game/game_calendar.h"

#include "kit/game_lock.h"

#include "kit/poison.h"

sStartDayLabel CalendarDay(const cGame& game) {
    return CalendarDayOf(game.info.date, game.info.turn, game.info.startDayLabel, game.constants);
}

sReportStamp cGame::ReportStamp() const {
    // The calendar's day.
    sStartDayLabel day = CalendarDay(*this);
    // A report's month is one of the twelve (the saved log is checked for it).
    if (day.month < 1 || day.month > 12) day = {info.date.FirstDay(constants), info.date.month, info.date.year};
    return {day.year, day.month, day.day, info.turn};
}

void cGame::AddReport(sReport report) {
    GameLockGuard lock(__FILE__, __LINE__);
    reportLog.Add(std::move(report), ReportStamp());
}

void cGame::AddReport(int kind, int countryId, std::wstring_view text) {
    sReport report;
    report.kind = kind;
    report.countryId = countryId;
    report.text = text;
    AddReport(report);
}

void cGame::LoadReportLog() { reportLog.LoadChecked(folderPattern, countries.Count()); }

void cGame::LoadAutoEvents() { autoEvents.Load(folderPattern); }
