// The game's report log and auto-events list: stamping, and reading them with a saved game.
#include "game/game.h"

#include "kit/game_lock.h"

#include "kit/poison.h"

sReportStamp cGame::ReportStamp() const {
    return {info.date.year, info.date.month, info.date.FirstDay(constants), info.turn};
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

void cGame::LoadReportLog() { reportLog.Load(folderPattern, countries.Count()); }

void cGame::LoadAutoEvents() { autoEvents.Load(folderPattern); }
