// The four statistics pages of one country (general, resources, units, technology) as rows of a list box,
// shared by the scenario settings screen and the reports dialog.
#pragma once

class CDXUTListBox;
class cCountry;
class cGame;

enum CountryStatsPage : int {
    kStatsGeneral = 0,
    kStatsResources = 1,
    kStatsUnits = 2,
    kStatsTechnology = 3,
};

// Clears the list, sets the page's columns and adds its rows (data 0). Any other page leaves the list
// without rows and its columns as they were.
void FillCountryStatsPage(CDXUTListBox* list, cGame& game, const cCountry& country, int page);
