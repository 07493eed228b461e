// The hex panel.
#include "ui/hex_panel.h"

#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/artificial_harbour.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_labelled.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map/weather.h"

#include "kit/poison.h"

namespace {

// Builds a panel of labelled values for the selected hex, fills it and carries out its one order.
// The row table drives the building, the clearing and the list of text keys, while the filling is
// written out field by field. Refresh reads the selection from the game's controller under the
// game lock each time, so the panel keeps no copy of the hex. A click on the order acts on the
// current selection and then goes through Refresh again.
constexpr int kSlotMaximumSupply = 381;
// The harbour order's picture in the skin.
constexpr sRect kHarbourSource{710, 375, 750, 415};

struct sRow {
    int label;
    int value;
    const char* key;
};
// A row added here gets its controls, its dash when no hex is selected and its place in TextKeys;
// its value still has to be written in Refresh.
constexpr sRow kRows[] = {
    {cHexPanel::kPlaceLabel, cHexPanel::kPlace, "hex_panel_name"},
    {cHexPanel::kTerrainLabel, cHexPanel::kTerrain, "hex_panel_additional_info"},
    {cHexPanel::kSupplyLabel, cHexPanel::kSupply, "hex_panel_supply"},
    {cHexPanel::kProductionLabel, cHexPanel::kProduction, "hex_panel_production_points"},
    {cHexPanel::kVictoryLabel, cHexPanel::kVictory, "hex_panel_victory_points"},
    {cHexPanel::kControllerLabel, cHexPanel::kController, "hex_panel_controller"},
    {cHexPanel::kOwnerLabel, cHexPanel::kOwner, "hex_panel_owner"},
    {cHexPanel::kFortLabel, cHexPanel::kFort, "hex_panel_fortification"},
    {cHexPanel::kWeatherLabel, cHexPanel::kWeather, "hex_panel_weather"},
};

// Indexed by the hex's terrain number, 0 for water to 7 for desert, so the order of the entries
// matters.
constexpr const char* kTerrainKeys[] = {
    "hex_panel_additional_info_water", "hex_panel_additional_info_plain",    "hex_panel_additional_info_forest",
    "hex_panel_additional_info_rough", "hex_panel_additional_info_swamp",    "hex_panel_additional_info_hill",
    "hex_panel_additional_info_mountain", "hex_panel_additional_info_desert",
};

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// A null country, as for a hex nobody holds, reads as a dash.
std::wstring CountryName(const cCountry* country) { return country ? country->name : L"-"; }

}  // namespace

cHexPanel::cHexPanel() : cPanel(kFrame, GuiLayout::Get(kFrame)) {
    for (const sRow& row : kRows) {
        const std::string hint = std::string(row.key) + "_hint";
        if (CDXUTStatic* label = CreateLabelledValueBox(this, row.value, L"-", Text(hint.c_str()), row.label, Text(row.key)))
            label->SetHint(Text(hint.c_str()));
    }
    int x, y, w, h;
    // Without a layout entry the icon is not made, which is why Refresh tests the harbour control
    // for null.
    if (LayoutRect(kBuildHarbour, x, y, w, h)) CreateIcon(kBuildHarbour, kHarbourSource, x, y, w, h);
    // The drag reaches whichever panel is current: an old panel waiting to be freed is never called.
    SetPanelShifter(kGroup, [](int dx, int dy) {
        cHexPanel* panel = HexPanel();
        // With no hex panel there is nothing that could leave the screen, so the drag is allowed.
        return panel ? panel->ShiftControls(dx, dy) : true;
    });
}

// Moves the ids 401 to 421 together. A new control needs an id inside that range, or a higher
// kLast, to travel with the panel; the toggle (400) lies outside it.
bool cHexPanel::ShiftControls(int dx, int dy) { return ShiftControlRange(kFrame, kLast, dx, dy); }

// Picks the place texts in order: a city first, then a valid sea zone, otherwise dashes. The
// country, fort, weather and terrain fields follow for any hex, and the harbour order comes last.
void cHexPanel::Refresh() {
    auto* game = dynamic_cast<cGame*>(gGame);
    if (!game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    const sHex* hex = game->controller.selectedHex;
    CDXUTControl* harbour = FindControlById(kBuildHarbour);
    if (!hex) {
        for (const sRow& row : kRows) SetControlText(row.value, L"-");
        // The loop clears only values. This label is the one that changes with the hex, so it
        // would otherwise go on naming the last kind of place.
        SetControlText(kPlaceLabel, L"-");
        if (harbour) {
            harbour->Enable(false);
            harbour->SetHint(nullptr);
        }
        return;
    }
    const cCountry* controller = game->CountryById(hex->controller);
    if (const cCity* city = hex->city) {
        // Supply source cities show this limit, taken from the controlling country's constants,
        // instead of their own supply; without a controller it is 0.
        const int supplyLimit = controller ? controller->constants.Int(kSlotMaximumSupply) : 0;
        auto ownSupply = [&] {
            // Country ids start at 1 and the table at 0. Controller 4 reads entry 3: with 12 there
            // and a city supply of 20 the text is "12 (20)". Controller 0 gives index -1, which
            // the range check turns into "0 (20)".
            const int index = hex->controller - 1;
            const int perCountry = index >= 0 && static_cast<size_t>(index) < city->supplyTable.size()
                                       ? city->supplyTable[static_cast<size_t>(index)]
                                       : 0;
            return Format(L"%i (%i)", perCountry, city->supply);
        };
        auto portName = [&] {
            // A node number of 0 or less means no port node has this main hex, and the port size
            // then shows as 0.
            const int node = game->seaGraph.FindNodeByMainHex(hex->column, hex->row);
            const int size = node > 0 ? game->seaGraph.Node(node).portSize : 0;
            return Format(gStringBase.LookupText("hex_panel_city_name_port"), city->GetName(), size);
        };
        bool known = true;
        switch (city->type) {
            case CITY_REGULAR_SUPPLY:
                SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_city"));
                SetControlText(kPlace, city->GetName());
                SetControlText(kSupply, Format(gStringBase.LookupText("hex_panel_supply_main_source"), supplyLimit));
                break;
            case CITY_REGULAR:
                SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_city"));
                SetControlText(kPlace, city->GetName());
                SetControlText(kSupply, ownSupply());
                break;
            case CITY_PORT_SUPPLY:
                SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_port"));
                SetControlText(kPlace, portName());
                SetControlText(kSupply, Format(gStringBase.LookupText("hex_panel_supply_main_source"), supplyLimit));
                break;
            case CITY_PORT:
                SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_port"));
                SetControlText(kPlace, portName());
                SetControlText(kSupply, ownSupply());
                break;
            case CITY_RESOURCES:
                SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_resources"));
                SetControlText(kPlace, city->GetName());
                SetControlText(kSupply, L"-");
                break;
            default:
                known = false;
                break;
        }
        if (known) {
            const double points = city->productionPoints;
            // A damaged city shows its present points and what they would be without the damage:
            // 3.5 points with 1.5 damaged read "3.5/5.0". A resource site shows the points alone.
            SetControlText(kProduction, city->type == CITY_RESOURCES
                                            ? Format(L"%.1f", points)
                                            : Format(L"%.1f/%.1f", points, points + city->productionDamage));
            SetControlText(kVictory, Format(L"%i", city->victoryPoints));
        }
    } else if (hex->IsWater() && game->seaGraph.IsValidId(hex->seaNode)) {
        SetControlText(kPlaceLabel, gStringBase.LookupText("hex_panel_name_sea_zone"));
        SetControlText(kPlace, game->seaGraph.Node(hex->seaNode).name);
        for (int id : {kSupply, kProduction, kVictory}) SetControlText(id, L"-");
    } else {
        for (int id : {kPlaceLabel, kPlace, kSupply, kProduction, kVictory}) SetControlText(id, L"-");
    }
    SetControlText(kController, CountryName(controller));
    SetControlText(kOwner, CountryName(game->CountryById(hex->owner)));
    SetControlText(kFort, hex->fortLevel ? Format(L"%i", static_cast<int>(hex->fortLevel)) : std::wstring(L"-"));
    // Water shows no weather, and a null key from the lookup ends in the same dash.
    const char* weather = hex->IsWater() ? nullptr : WeatherTextKey(hex->weather);
    SetControlText(kWeather, weather ? std::wstring(Text(weather)) : std::wstring(L"-"));
    // The bound keeps a terrain number of 8 or more from reading past the eight keys; it gets the
    // unknown text instead.
    const char* terrain = hex->terrain < std::size(kTerrainKeys) ? kTerrainKeys[hex->terrain]
                                                                  : "hex_panel_additional_info_unknown";
    SetControlText(kTerrain, Format(Text(terrain), static_cast<int>(hex->column), static_cast<int>(hex->row)));

    if (!harbour) return;
    // One answer sets both the button and its hint, so a greyed order always comes with its
    // reason. The hex is not null here, since the empty selection returned earlier.
    const eHarbourRefusal refusal = HarbourRefusal(*game, *hex);
    harbour->Enable(refusal == eHarbourRefusal::kNone);
    std::wstring hint;
    switch (refusal) {
        case eHarbourRefusal::kNone: hint = gStringBase.LookupText("hexpanel_mulberry_hint"); break;
        case eHarbourRefusal::kNotLand: hint = gStringBase.LookupText("hexpanel_mulberry_hint_not_land_hex"); break;
        case eHarbourRefusal::kNotCoastal: hint = gStringBase.LookupText("hexpanel_mulberry_hint_not_coastal_hex"); break;
        case eHarbourRefusal::kOccupied: hint = gStringBase.LookupText("hexpanel_mulberry_hint_occupied"); break;
        // A missing country gets the same hint as an unfriendly hex.
        case eHarbourRefusal::kNoCountry:
        case eHarbourRefusal::kNotFriendly: hint = gStringBase.LookupText("hexpanel_mulberry_hint_not_friendly_hex"); break;
        case eHarbourRefusal::kTooFewPoints:
            hint = Format(gStringBase.LookupText("hexpanel_mulberry_hint_not_enough_pp"),
                          ShownPoints(HarbourPrice(*game)));
            break;
    }
    harbour->SetHint(hint.c_str());
}

void cHexPanel::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId != kBuildHarbour) return;
    auto* game = dynamic_cast<cGame*>(gGame);
    // When CallOffWaitingPick answers true, the click is used up and nothing is built.
    if (!game || CallOffWaitingPick()) return;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // The selection is read again under the lock, because it may have changed since the button
        // was last enabled. The block then releases the lock before Refresh takes it for itself.
        if (sHex* hex = game->controller.selectedHex) BuildArtificialHarbour(*game, *hex);
    }
    // Whether built or refused, the panel shows the hex as it is now: the order greys out once used.
    Refresh();
}

// Null both when no panel exists and when the global holds another type, so callers need a single
// test.
cHexPanel* HexPanel() { return dynamic_cast<cHexPanel*>(gHexPanel); }

// Gives 30 keys: the four literals, two for each of the nine rows and the eight terrains. Keys
// written directly in Refresh, such as those for the kinds of place, are not among them.
std::vector<std::string> cHexPanel::TextKeys() {
    std::vector<std::string> keys = {"hex_panel_additional_info_unknown", "weather_good", "weather_snow", "weather_mud"};
    for (const sRow& row : kRows) {
        keys.push_back(row.key);
        keys.push_back(std::string(row.key) + "_hint");
    }
    keys.insert(keys.end(), std::begin(kTerrainKeys), std::end(kTerrainKeys));
    return keys;
}
