// The unit world the rules' benchmarks run in: its own map, countries, relations, constants and units, and
// the world seam pointing at it while it lives.
#pragma once

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/unit.h"
#include "units/unit_world.h"

class cBenchUnitWorld : public cUnitWorld {
public:
    cBenchUnitWorld(int smallUnitSize, int largeUnitSize) : smallUnitSize_(smallUnitSize), largeUnitSize_(largeUnitSize) {}
    ~cBenchUnitWorld() override {
        units_.DeleteAll();
        if (installed_) SetUnitWorld(previous_);
    }

    sUnitLists& Units() override { return units_; }
    cMap& Map() override { return map_; }
    cCountryList& Countries() override { return countries_; }
    const cRelationsMatrix& Relations() override { return relations_; }
    const cScenarioConstants& GlobalConstants() override { return constants_; }
    const cWorldTopography& NearestCities() override { return topography_; }
    int CurrentCountryId() override { return 1; }
    int FogOfWar() override { return 0; }
    int SmallUnitSize() override { return smallUnitSize_; }
    int LargeUnitSize() override { return largeUnitSize_; }
    void ShowWarningBox(std::wstring_view, std::wstring_view) override {}

protected:
    // Once the world is filled: the rules reach it from now on.
    void Install() {
        previous_ = SetUnitWorld(this);
        installed_ = true;
    }

    sUnitLists units_;
    cMap map_;
    cCountryList countries_;
    cRelationsMatrix relations_;
    cScenarioConstants constants_;
    cWorldTopography topography_;

private:
    int smallUnitSize_;
    int largeUnitSize_;
    cUnitWorld* previous_ = nullptr;
    bool installed_ = false;
};
