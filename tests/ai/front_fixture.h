// A small war for the computer player's front, transfer and attack tests: cities joined by a city graph, the
// nearest-city grid, units standing on their hexes, and the demo's rule constants.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "ai_fixture.h"
#include "framework/preferences.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/map_source.h"
#include "map/topography.h"

// Sets the delay preference of the key ("Delay/AICombatResult", ...).
inline void SetDelayPreference(const char* key, float milliseconds) {
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string(DelaySettingsTable[i].iniKey) == key) gDelays[i] = milliseconds;
}

// Countries 1 (plays) and 2 at war; 4 is 1's ally. Every country takes the demo's constants, with the
// strength factor of every land type at level 1 set to 10, so that a unit at n % has strength n / 10.
struct sFrontGame : sAiGame {
    explicit sFrontGame(const char* mapSource = nullptr,
                        std::unique_ptr<cRecordingHost> recorder = std::make_unique<cRecordingHost>())
        : sAiGame(true, std::move(recorder)) {
        if (mapSource) {
            game->map = std::make_unique<cMap>();
            sMapSourceError error;
            EXPECT_TRUE(BuildMapFromSource(mapSource, *game->map, error)) << error.line;
            game->map->UpdateSeaZoneBorders(game->seaGraph);
        }
        const std::string consts = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv";
        EXPECT_TRUE(game->constants.LoadFromPath(DecodeUtf8(consts), false));
        for (int id : {1, 2, 3, 4}) {
            cCountry* c = game->CountryById(id);
            c->constants = game->constants;
            for (int type = 0; type <= 6; ++type) c->constants.SetFloat(50 + 7 + type, 10.0f);
            c->techLevel[kTechAircraft] = 1;
        }
        ai.country = game->CountryById(1);
    }

    // A city of the type on the hex, held by the controller (the hex takes it).
    cCity* AddCity(const std::wstring& name, int column, int row, int controller, int type = CITY_REGULAR_SUPPLY) {
        auto* city = new cCity;
        city->SetName(name);
        city->column = column;
        city->row = row;
        city->type = type;
        game->cities.push_back(city);
        sHex& hex = game->map->GetHex(column, row);
        hex.city = city;
        hex.controller = static_cast<uint8_t>(controller);
        hex.owner = static_cast<uint8_t>(controller);
        return city;
    }
    // Both directions.
    void Link(const cCity* a, const cCity* b, int type = 0) {
        auto& nodes = game->citiesDiagram.Nodes();
        nodes[static_cast<size_t>(a->nodeIndex)].links.push_back({b->nodeIndex, type});
        nodes[static_cast<size_t>(b->nodeIndex)].links.push_back({a->nodeIndex, type});
    }
    // The graph's nodes and the nearest-city grid, once the cities are in.
    void BuildGraph() {
        game->citiesDiagram.Build(game->cities);
        game->controller.topography.AssignNearestCities(*game->map, game->cities);
    }
    // The land groups of the world's topography (the line of defence asks for them).
    void ComputeTopography() { game->controller.topography.ComputeWorldTopography(*game->map, game->cities); }
    // Every country's strategic groups: all cities in one group.
    void OneStrategicGroup() {
        if (!game->strategicMovement) game->strategicMovement = std::make_unique<cStrategicMovement>();
        game->strategicMovement->Init(4);
        sTopographyGroup all;
        all.cities = game->cities;
        for (int id = 1; id <= 4; ++id) game->strategicMovement->SetCountryTopography(id, {all});
    }
    // A land unit of the type at `percent` strength standing on the hex, with full action points.
    cJednostkaLadowa* Put(int owner, int column, int row, int id, int percent = 100, int actionPoints = 6,
                          int type = kInfantry) {
        cJednostkaLadowa* unit = AddLand(owner, column, row, id);
        unit->SetType(type);
        unit->SetStrengthPercent(percent);
        unit->SetStartingActionPoints(actionPoints);
        unit->SetActionPoints(actionPoints);
        if (game->map->IsInside(column, row)) game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    cJednostkaLotnicza* PutAir(int owner, int column, int row, int id, int type, int strength, int actionPoints = 1) {
        cJednostkaLotnicza* unit = AddAir(owner, column, row, id);
        unit->SetType(type);
        unit->SetStrength(strength);
        unit->SetStartingActionPoints(actionPoints);
        unit->SetActionPoints(actionPoints);
        if (game->map->IsInside(column, row)) game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    // The unit took up its garrison on the city it stands on in the impulse before (2 is the current one): the
    // watch of that turn saw it arrive.
    void TookUpGarrisonTheImpulseBefore(cJednostkaLadowa& unit) {
        const int column = unit.column, row = unit.row;
        game->info.turn = 1;
        unit.column = unit.row = -1;
        ai.WatchGarrisonsAtStart();
        unit.column = column;
        unit.row = row;
        unit.computerOrder = AI_ORDER_GARRISON;
        unit.computerTargetColumn = column;
        unit.computerTargetRow = row;
        unit.computerUltimateTargetColumn = unit.computerUltimateTargetRow = -1;
        ai.WatchGarrisonsAtEnd();
        game->info.turn = 2;
        ai.WatchGarrisonsAtStart();
    }
    sCityNode& Node(const cCity* city) { return game->citiesDiagram.Nodes()[static_cast<size_t>(city->nodeIndex)]; }
    // Lists, node values, fronts and their states, as the turn computes them.
    void Assess() {
        ai.BuildUnitLists();
        ai.ComputeNodeStrengths();
        ai.UpdateFronts();
        ai.AssessFronts();
    }
    // Whether every unit on the map stands on the hex that names it, and no hex names a unit elsewhere.
    bool EveryUnitOnItsHex() const {
        for (const cJednostkaLadowa* unit : game->units.landUnits)
            if (unit->IsOnMap() && game->map->GetHex(unit->column, unit->row).unit != unit) return false;
        for (const sHex& hex : game->map->Hexes())
            if (hex.unit && (hex.unit->column != hex.column || hex.unit->row != hex.row)) return false;
        return true;
    }
};
