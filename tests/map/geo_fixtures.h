// Geography test fixtures: country and unit services with any number of units, cities on maps from a map
// source, and scenario folders on disk.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/map_source.h"
#include "test_support.h"

// Alliance codes (0 neutral: allied with nobody, not even itself), a war list and units with an owner and
// an effective strength. Installs itself for its lifetime.
class cGeoServices : public cMapServices {
public:
    cGeoServices() { previous_ = SetMapServices(this); }
    ~cGeoServices() override { SetMapServices(previous_); }

    void SetAlliance(int country, int alliance) { alliance_[country] = alliance; }
    void SetWar(int a, int b) {
        war_.insert({a, b});
        war_.insert({b, a});
    }
    cUnit* AddUnit(int owner, float strength = 1.0f) {
        units_.push_back({owner, strength});
        return reinterpret_cast<cUnit*>(&units_.back());
    }

    cCountry* CountryById(int) const override { return nullptr; }
    bool IsAlliedWith(int a, int b) const override {
        if (a == 0 || b == 0) FatalExit(L"ERROR: Country ID parameter was 0 while checking alliance!", 1);
        const int ca = Alliance(a);
        return ca != 0 && ca == Alliance(b);
    }
    bool IsAtWar(int a, int b) const override {
        if (a == 0 || b == 0) FatalExit(L"ERROR: Country ID parameter was 0 while checking relations", 1);
        return war_.count({a, b}) != 0;
    }
    int UnitOwner(const cUnit& unit) const override { return Record(unit).owner; }
    int UnitSpottedLevel(const cUnit&) const override { return 0; }
    float UnitEffectiveStrength(const cUnit& unit) const override { return Record(unit).strength; }

private:
    struct sUnitRecord {
        int owner;
        float strength;
    };
    int Alliance(int country) const {
        auto it = alliance_.find(country);
        return it == alliance_.end() ? 0 : it->second;
    }
    static const sUnitRecord& Record(const cUnit& unit) { return *reinterpret_cast<const sUnitRecord*>(&unit); }

    const cMapServices* previous_ = nullptr;
    std::map<int, int> alliance_;
    std::set<std::pair<int, int>> war_;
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
