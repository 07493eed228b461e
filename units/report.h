// One report of what happened to a country: the rules write them, the game stamps and keeps them.
#pragma once

#include <string>

// Report kinds the game writes (the combat reports are 0 for the attacker and 1 for the defender).
enum eReportKind : int {
    kReportLandAttack = 0,
    kReportLandDefence = 1,
    kReportAirFightAttack = 2,
    kReportAirFightDefence = 3,
    kReportBombardment = 8,          // an air strike on a land unit, for both sides
    kReportStrategicAttack = 12,     // a city bombed: the attacker's and the city holder's
    kReportStrategicDefence = 13,
    kReportShoreAttack = 14,         // a shore bombardment: the fleet owner's and the shelled unit owner's
    kReportShoreDefence = 15,
    kReportSeaBombardment = 16,      // a port or sea zone bombed
    kReportRaids = 18,
    kReportSeaBattles = 20,
    kReportSieges = 21,
    kReportProduction = 22,
    kReportResearch = 23,
    kReportConvoys = 24,
    kReportEventChoices = 25,
    kReportUpkeep = 26,
    kReportShipsLost = 33,
};

struct sReport {
    int kind = 0;  // eReportKind
    int year = 0;  // the stamp of cReportLog::Add
    int month = 0;
    int day = 0;   // the first day of the impulse
    int turn = 0;
    int countryId = 0;
    int flag = 1;  // 1: new
    std::wstring text;

    friend bool operator==(const sReport&, const sReport&) = default;
};
