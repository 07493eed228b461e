// Games for the computer's operations: the AI game with a map of its own and cities placed on it.
#pragma once

#include <string>

#include "ai_fixture.h"
#include "map/cities.h"
#include "map/map_source.h"

struct sOpsGame : sAiGame {
    explicit sOpsGame(bool war = true) : sAiGame(war) {}

    // Replaces the map; the cities and the nearest-city grid start again.
    void UseMap(const std::string& source) {
        for (cCity* city : game->cities) delete city;
        game->cities.clear();
        game->map = std::make_unique<cMap>();
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(source, *game->map, error)) << error.line;
        game->map->ClearAiMarks();
    }
    cCity* AddCity(int column, int row, int type = CITY_REGULAR, int victoryPoints = 0) {
        auto* city = new cCity;
        city->column = column;
        city->row = row;
        city->type = type;
        city->victoryPoints = victoryPoints;
        city->SetName(L"City " + std::to_wstring(column) + L"," + std::to_wstring(row));
        game->cities.push_back(city);
        game->map->GetHex(column, row).city = city;
        return city;
    }
    // The nearest-city grid and the land groups, as the load computes them.
    void ComputeTopography() {
        game->controller.topography.ComputeWorldTopography(*game->map, game->cities);
        game->controller.topography.AssignNearestCities(*game->map, game->cities);
    }
};
