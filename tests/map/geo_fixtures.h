// Geography test fixtures: country and unit services with any number of units, cities on maps from a map
// source, and scenario folders on disk.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "fake_diplomacy.h"
#include "map/map_services.h"
#include "map/map_source.h"
#include "test_support.h"

// The fake diplomacy, and units with an owner and an effective strength.
class cGeoServices : public cFakeDiplomacy {
public:
    cUnit* AddUnit(int owner, float strength = 1.0f) {
        units_.push_back({owner, strength});
        return reinterpret_cast<cUnit*>(&units_.back());
    }

    cCountry* CountryById(int) const override { return nullptr; }
    int UnitOwner(const cUnit& unit) const override { return Record(unit).owner; }
    int UnitSpottedLevel(const cUnit&) const override { return 0; }
    float UnitEffectiveStrength(const cUnit& unit) const override { return Record(unit).strength; }

private:
    struct sUnitRecord {
        int owner;
        float strength;
    };
    static const sUnitRecord& Record(const cUnit& unit) { return *reinterpret_cast<const sUnitRecord*>(&unit); }

    std::deque<sUnitRecord> units_;  // addresses stay put as units are added
};

// Builds a map from a map source; the test fails on a bad source. A source without a "seazone" section
// gets one that puts all water in sea zone 1 (single-character terrain rows only).
inline void BuildTestMap(cMap& map, std::string source) {
    if (source.find("seazone\n") == std::string::npos) {
        const size_t terrain = source.find("terrain\n");
        std::string zones = "seazone\n";
        size_t at = terrain + 8;
        while (at < source.size()) {
            const size_t end = source.find('\n', at);
            const std::string row = source.substr(at, end - at);
            if (row.empty() || row.find_first_not_of("~.frshmd") != std::string::npos) break;
            for (char c : row) zones += c == '~' ? '1' : '.';
            zones += '\n';
            at = end + 1;
        }
        source += zones;
    }
    sMapSourceError error;
    ASSERT_TRUE(BuildMapFromSource(source, map, error)) << "line " << error.line << ": "
                                                        << EncodeUtf8(error.message);
}

// The game's city list in miniature: cities that stay put and are set on their hexes.
class cCityBook {
public:
    cCity* Add(cMap& map, const std::wstring& name, int column, int row, int type) {
        store_.emplace_back();
        cCity* city = &store_.back();
        city->SetName(name);
        city->column = column;
        city->row = row;
        city->type = type;
        if (map.IsInside(column, row)) map.GetHex(column, row).city = city;
        list_.push_back(city);
        return city;
    }
    const std::vector<cCity*>& List() const { return list_; }

private:
    std::deque<cCity> store_;
    std::vector<cCity*> list_;
};

// A scratch game folder made the working directory for the scope, with data/scenarios/<name>/ in it.
class cScenarioFolder {
public:
    explicit cScenarioFolder(const std::string& name = "test") : name_(name), previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(dir_.path() / "data" / "scenarios" / name);
        std::filesystem::current_path(dir_.path());
    }
    ~cScenarioFolder() { std::filesystem::current_path(previous_); }

    std::wstring Name() const { return DecodeUtf8(name_); }
    // The folder pattern of the scenario ("<folder>/%s").
    std::wstring Pattern() const { return DecodeUtf8(Folder()) + L"/%s"; }
    std::string Folder() const { return (dir_.path() / "data" / "scenarios" / name_).string(); }
    void Write(const std::string& file, const std::string& bytes) const { WriteBytes(Folder() + "/" + file, bytes); }

private:
    TempDir dir_;
    std::string name_;
    std::filesystem::path previous_;
};
