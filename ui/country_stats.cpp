// The country statistics pages.
#include "ui/country_stats.h"

#include <string>

#include "countries/country.h"
#include "countries/country_types.h"
#include "framework/string_base.h"
#include "game/country_units.h"
#include "game/game.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "units/unit_types.h"

#include "kit/poison.h"

namespace {

// The unit types of the units page, in its order: land, air, then naval.
constexpr int kUnitPageTypes[] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 40, 41, 42, 43, 44, 45};

// Where CountUnitsByType counts a type by its own kind.
int CountsIndex(int type) {
    // Land types keep their own number on top of 16, while air and naval types are first made
    // relative to the first type of their range. The ranges follow one another in the counts: land
    // type 6 gives 16 + 6 = 22, kFighter gives 23 and kAircraftCarrier 26.
    if (type >= kInfantry && type <= kAirborne) return 16 + type;
    if (type >= kFighter && type <= kStrategicBomber) return 23 + type - kFighter;
    if (type >= kAircraftCarrier && type <= kAmphibiousShip) return 26 + type - kAircraftCarrier;
    // FillUnits uses the result as an index without testing it, so each type listed in
    // kUnitPageTypes has to fall into one of the ranges above.
    return -1;
}

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

void AddRow(CDXUTListBox& list, const std::wstring& text) { list.AddRow(text.c_str(), 0); }

// Every row is one string whose semicolons part the fields, and the number of fields matches the
// number of widths given to SetColumns. A new column needs a width and a field in each row.
void FillGeneral(CDXUTListBox& list, const cCountry& country) {
    list.SetColumns(gStringBase.LookupText("scenario_settings_country_stats_general_columns"), {50, 50});
    std::wstring name;
    // A neutral country has no alliance name to show, so the first row gives its alliance entry as
    // a percentage instead. Either way exactly one row is added and the rows below keep their
    // places.
    if (country.alliance != kAllianceNeutral) {
        cCountry::AllianceName(country.alliance, name, true);
        AddRow(list, Format(L"%s;%s", gStringBase.LookupText("country_stats_alliance"), name));
    } else {
        // The doubled percent sign prints a single one: an entry of 35 ends the row with "35%".
        AddRow(list, Format(L"%s;%i%%", gStringBase.LookupText("country_stats_alliance_entry"), country.allianceEntry));
    }
    // The same string is filled again for each name. This works because the row before it has
    // already been formatted from the old content.
    cCountry::OrientationName(country.orientation, name, true);
    AddRow(list, Format(L"%s;%s", gStringBase.LookupText("country_stats_political_orientation"), name));
    cCountry::ZoneOfInfluenceName(country.zoneOfInfluence, name, true);
    AddRow(list, Format(L"%s;%s", gStringBase.LookupText("country_stats_zone_of_influence"), name));
    AddRow(list,
           Format(L"%s;%i", gStringBase.LookupText("country_stats_political_strength"), country.politicalStrength));
    // Unrest and war economy are fractional and are rounded only for display, so 12.6 shows as
    // 13%.
    AddRow(list, Format(L"%s;%.0f%%", gStringBase.LookupText("country_stats_social_unrest"), country.socialUnrest));
    AddRow(list, Format(L"%s;%.0f%%", gStringBase.LookupText("country_stats_war_economy"), country.warEconomy));
    // The land doctrine is a technology level too, but it is shown here and is not among the rows
    // of FillTechnology.
    AddRow(list, Format(L"%s;%i", gStringBase.LookupText("country_stats_land_warfare_doctrine_level"),
                        country.techLevel[kTechLandDoctrine]));
    AddRow(list, Format(L"%s;%i", gStringBase.LookupText("country_stats_nuclear_bombs"), country.nuclearBombs));
}

void FillResources(CDXUTListBox& list, const cCountry& country) {
    // The points' names are long, their values short.
    list.SetColumns(gStringBase.LookupText("scenario_settings_country_stats_resources_columns"), {61, 39});
    // ShownWholePoints turns the stored production points into the whole number shown. The
    // developer dialog uses the same function, so both places show the same figure.
    AddRow(list, Format(L"%s;%i", gStringBase.LookupText("country_stats_production_points"),
                        ShownWholePoints(country.productionPoints)));
    // The value's format comes from the string base: the checked formatter gives it back whole on a mismatch.
    std::wstring points = Format(gStringBase.LookupText("country_stats_diplomacy_points_value"),
                                 country.diplomaticPoints, country.diplomaticGrowth);
    // Points and growth were already joined into one text above, so they share the value column.
    AddRow(list, Format(L"%s;%s", gStringBase.LookupText("country_stats_diplomacy_points"), points));
    AddRow(list, Format(L"%s;%i", gStringBase.LookupText("country_stats_strategic_movement_points"),
                        country.strategicMovementPoints));
    AddRow(list,
           Format(L"%s;%i", gStringBase.LookupText("country_stats_sea_transport_points"), country.seaTransportPoints));
    AddRow(list, Format(L"%s;%i", gStringBase.LookupText("country_stats_amphibious_invasion_points"),
                        country.amphibiousInvasionPoints));
}

void FillUnits(CDXUTListBox& list, cGame& game, const cCountry& country) {
    list.SetColumns(gStringBase.LookupText("scenario_settings_country_stats_units_columns"), {52, 24, 24});
    cCountry::sUnitCounts counts;
    // One call counts all types of the country; the loop then only picks the pairs out in page
    // order.
    CountUnitsByType(country, game, counts);
    for (int type : kUnitPageTypes) {
        // The pairs are not stored in page order or by type number, so the index has to go through
        // CountsIndex: land type 2 reads pair 18.
        const auto& pair = counts.pairs[static_cast<size_t>(CountsIndex(type))];
        AddRow(list, Format(L"%s;%i;%i", GetUnitSubtypeNameKey(type), pair.onMap, pair.inReserve));
    }
}

void FillTechnology(CDXUTListBox& list, const cCountry& country) {
    list.SetColumns(gStringBase.LookupText("scenario_settings_country_stats_technology_columns"), {50, 50});
    // The order here is the order of the rows. A technology is added to the page by adding its
    // text key and its index into techLevel.
    static constexpr struct {
        const char* key;
        int technology;
    } kRows[] = {
        {"country_stats_technology_artillery", kTechArtillery},
        {"country_stats_technology_tanks", kTechTanks},
        {"country_stats_technology_aircrafts", kTechAircraft},
        {"country_stats_technology_submarines", kTechSubmarines},
        {"country_stats_technology_warships", kTechNavy},
        {"country_stats_technology_nuclear_bomb", kTechNuclear},
    };
    for (const auto& row : kRows)
        AddRow(list, Format(L"%s;%i", Text(row.key), country.techLevel[static_cast<size_t>(row.technology)]));
}

}  // namespace

void FillCountryStatsPage(CDXUTListBox* list, cGame& game, const cCountry& country, int page) {
    // The null test is made once here, which lets the page functions take the list by reference.
    if (!list) return;
    // The old rows go before the page is chosen, since the page functions only append.
    list->Clear();
    switch (page) {
        case kStatsGeneral:
            FillGeneral(*list, country);
            break;
        case kStatsResources:
            FillResources(*list, country);
            break;
        case kStatsUnits:
            FillUnits(*list, game, country);
            break;
        case kStatsTechnology:
            FillTechnology(*list, country);
            break;
        default:
            break;
    }
}
