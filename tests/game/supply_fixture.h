// Small games for the supply and strategic-movement tests: a map from a brvmap source, four countries, cities
// and units placed in code, and a constants fixture with round numbers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "countries/country.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game_test_support.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_source.h"
#include "units/fleet.h"
#include "units/supply_calculator.h"
#include "units/unit.h"

// Country 1 leads the Allies, 2 is an Allied member, 3 leads the Axis, 4 is neutral.
inline constexpr int kSupplyAlliances[4] = {kAlliesLeader, kAlliesMember, kAxisLeader, kAllianceNeutral};

// Full supply 10; entering plain costs 1, forest 2, any other land 3, water 5; grace 3 impulses; harbour
// radius 3.0; ships: cap 6, search range 2, +2 per own ship, -1 per enemy ship; no computer bonus.
inline void SetSupplyConstants(cScenarioConstants& c) {
    c.SetInt(kSlotFullSupply, 10);
    for (int terrain = 1; terrain <= 7; ++terrain) c.SetInt(kSlotTerrainCostBase + terrain, 3);
    c.SetInt(kSlotTerrainCostBase + 1, 1);
    c.SetInt(kSlotTerrainCostBase + 2, 2);
    c.SetInt(kSlotWaterCost, 5);
    c.SetInt(kSlotSupplyGrace, 3);
    c.SetFloat(kSlotHarbourRadius, 3.0f);
    c.SetInt(kSlotShipSupplyCap, 6);
    c.SetInt(kSlotShipSearchRange, 2);
    for (int type = kAircraftCarrier; type <= kAmphibiousShip; ++type) {
        c.SetInt(kSlotOwnShipBase + type, 2);
        c.SetInt(kSlotEnemyShipBase + type, 1);
    }
    c.SetInt(kSlotComputerFullShipSupply, 0);
}

// A game built in code over a map source, installed as the current game with a recording host.
struct sSupplyGame {
    GameFolder folder;
    cRecordingHost* host = nullptr;
    std::unique_ptr<cGame> game;

    explicit sSupplyGame(const std::string& source, const std::vector<std::pair<int, int>>& wars = {{1, 3}, {2, 3}},
                         std::vector<int> alliances = {kSupplyAlliances, kSupplyAlliances + 4}) {
        auto recorder = std::make_unique<cRecordingHost>();
        host = recorder.get();
        game = std::make_unique<cGame>(std::move(recorder));
        game->saveSettingsOnEnd = false;
        game->map = std::make_unique<cMap>();
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(source, *game->map, error)) << error.line << " " << std::string(
                                                                          error.message.begin(), error.message.end());
        int id = 0;
        for (int alliance : alliances) {
            cCountry record;
            record.id = ++id;
            record.name = L"Country " + std::to_wstring(id);
            record.isActive = true;
            record.alliance = alliance;
            record.humanControlled = true;
            SetSupplyConstants(record.constants);
            game->countries.AppendCopyOf(record);
        }
        game->relations.Reset(id);
        for (const auto& [a, b] : wars) {
            game->relations.SetWar(a, b, true);
            game->relations.SetWar(b, a, true);
        }
        game->strategicMovement = std::make_unique<cStrategicMovement>();
        game->strategicMovement->Init(id);
    }
    cGame& operator*() { return *game; }
    cGame* operator->() { return game.get(); }

    cCity* AddCity(const std::wstring& name, int column, int row, int type, int supply) {
        auto* city = new cCity;
        city->SetName(name);
        city->column = column;
        city->row = row;
        city->type = type;
        city->supply = supply;
        game->cities.push_back(city);
        game->map->GetHex(column, row).city = city;
        return city;
    }
    // A land unit on the hex, with its supply, source and impulses without supply set.
    cJednostkaLadowa* AddLand(int owner, int column, int row, int supply = 0, int count = 0, int type = kInfantry) {
        cJednostkaLadowa* unit = type == kArtificialHarbour ? new cMulberry : new cJednostkaLadowa;
        if (type != kArtificialHarbour) unit->SetType(type);
        Place(*unit, owner, column, row, L"Land " + std::to_wstring(game->units.landUnits.size() + 1));
        unit->SetSupply(supply);
        unit->turnsWithoutSupply = count;
        game->units.landUnits.push_back(unit);
        return unit;
    }
    cJednostkaLotnicza* AddAir(int owner, int column, int row, int supply = 0) {
        auto* unit = new cJednostkaLotnicza;
        unit->SetType(kFighter);
        Place(*unit, owner, column, row, L"Air " + std::to_wstring(game->units.airUnits.size() + 1));
        unit->SetSupply(supply);
        game->units.airUnits.push_back(unit);
        return unit;
    }
    // A fleet of the country in the sea node holding ships of the types.
    cFleet* AddFleet(int owner, int node, const std::vector<int>& types) {
        auto* fleet = new cFleet;
        fleet->id = static_cast<int>(game->fleets.size()) + 1;
        fleet->owner = owner;
        fleet->node = node;
        for (int type : types) {
            auto* ship = new cJednostkaMorska;
            ship->SetType(type);
            ship->owner = owner;
            ship->id = static_cast<int>(game->units.navalUnits.size()) + 1;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
            game->units.navalUnits.push_back(ship);
        }
        game->fleets.push_back(fleet);
        return fleet;
    }
    cSupplyCalculator& Calculator() {
        if (!game->controller.supplyCalculator) game->CreateSupplyCalculator();
        return *game->controller.supplyCalculator;
    }
    const std::vector<sTopographyGroup>& CountryGroups(int id) { return game->strategicMovement->CountryGroups(id); }

private:
    void Place(cJednostka& unit, int owner, int column, int row, const std::wstring& name) {
        unit.owner = owner;
        unit.column = column;
        unit.row = row;
        unit.SetName(name);
        unit.SetSupplySourceCol(-1);
        unit.SetSupplySourceRow(-1);
        game->map->GetHex(column, row).unit = &unit;
    }
};
