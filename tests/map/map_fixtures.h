// Map test fixtures: fake country and unit services, small maps built in code, map files in temp folders.
#pragma once

#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "fake_diplomacy.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_services.h"

// The fake diplomacy, and units as opaque handles with an owner and a spotted level.
class cFakeMapServices : public cFakeDiplomacy {
public:
    // A unit handle of the given owner; the map never looks inside a unit.
    cUnit* AddUnit(int owner, int spotted = 0, float strength = 1.0f) {
        cUnit* unit = reinterpret_cast<cUnit*>(&unitStorage_[nextUnit_++]);
        units_[unit] = {owner, spotted};
        strength_[unit] = strength;
        return unit;
    }

    cCountry* CountryById(int id) const override {
        return id > 0 ? reinterpret_cast<cCountry*>(const_cast<long*>(&countryStorage_[id % 16])) : nullptr;
    }
    int UnitOwner(const cUnit& unit) const override { return units_.at(&unit).first; }
    int UnitSpottedLevel(const cUnit& unit) const override { return units_.at(&unit).second; }
    float UnitEffectiveStrength(const cUnit& unit) const override { return strength_.at(&unit); }

private:
    std::array<long, 16> countryStorage_{};
    std::array<long, 64> unitStorage_{};
    int nextUnit_ = 0;
    std::map<const cUnit*, std::pair<int, int>> units_;
    std::map<const cUnit*, float> strength_;
};

// A map of random content that follows the file's rules (water without owners or rivers).
inline void FillRandomMap(cMap& map, int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    map.Reset(width, height);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = static_cast<uint8_t>(pick(0, 3) == 0 ? TERRAIN_WATER : pick(1, 7));
        hex.reserved = static_cast<uint8_t>(pick(0, 255));
        hex.seaNode = static_cast<uint16_t>(pick(0, 2) == 0 ? 0 : pick(1, 65535));
        hex.tileVariant = static_cast<uint8_t>(pick(0, 5));
        hex.weather = pick(0, 2);
        hex.weatherRoll = static_cast<uint8_t>(pick(0, 1));
        for (int m = 0; m < kMonths; ++m) {
            hex.mudChance[m] = static_cast<uint8_t>(pick(0, 255));
            hex.snowChance[m] = static_cast<uint8_t>(pick(0, 255));
        }
        if (!hex.IsWater()) {
            hex.riverSides = static_cast<uint8_t>(pick(0, 63));
            hex.controller = static_cast<uint8_t>(pick(1, 255));
            hex.owner = static_cast<uint8_t>(pick(1, 255));
            hex.originalOwner = static_cast<uint8_t>(pick(1, 255));
            hex.fortLevel = static_cast<uint8_t>(pick(0, 9));
            hex.beach = static_cast<uint8_t>(pick(0, 1));
        }
    }
}

// The wide path pattern "<folder>/%s" of a temporary folder.
inline std::wstring PatternIn(const std::string& folder) { return DecodeUtf8(folder) + L"/%s"; }
