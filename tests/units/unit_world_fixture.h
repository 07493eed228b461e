// A small world for the unit tests, installed as the unit world and the map services.
//
// A map from a map source, four countries, the shipped constants table, cities and the game's unit lists.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_source.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/unit.h"
#include "units/unit_world.h"
#include "test_support.h"

// The shipped demo constants, read once.
inline const cScenarioConstants& DemoConstants() {
    // A local static is filled on the first call only. A failed load is therefore reported in the
    // test that happens to call first, and later tests share the same block.
    static const cScenarioConstants block = [] {
        cScenarioConstants loaded;
        loaded.SetDefaults();
        const std::string path = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv";
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(loaded.LoadFromPath(DecodeUtf8(path), false)) << path;
        return loaded;
    }();
    return block;
}

// The shipped English string base, loaded into the game's string base.
inline void LoadShippedStrings() {
    // The expected digest is computed from the file on disk, so it fits whatever that file holds.
    // It has to be set before Load.
    const std::string db = ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db");
    cStringBase::SetExpectedDigest(Md5Hex(db));
    // A failed ASSERT leaves only this function. The calling test goes on, with the strings not
    // loaded.
    ASSERT_TRUE(gStringBase.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true));
}

// Ten columns by eight rows of plain: columns 0-4 held by country 1, 5-7 by 2, 8-9 by 3; country 4 holds
// nothing. Countries 1 and 3 are allies, 2 is in the other alliance, 4 is neutral.
inline const char kTestMapSource[] =
    "size 10 8\n"
    "countries 4\n"
    "terrain\n"
    "..........\n..........\n..........\n..........\n..........\n..........\n..........\n..........\n"
    "controller\n"
    "1111122233\n1111122233\n1111122233\n1111122233\n1111122233\n1111122233\n1111122233\n1111122233\n";

// Acts as the unit world and as the map services at once, so the code under test sees one
// consistent set of map, countries and units. The constructor fills the data and installs the
// object, and the destructor puts back what was installed before, so worlds must end in reverse
// order of their creation. The builder methods write straight into the lists and hexes without the
// game's own checks, which lets a test set up any position it needs.
class cTestWorld : public cUnitWorld, public cUnitMapServices {
public:
    static constexpr int kCountries = 4;

    cTestWorld() {
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(kTestMapSource, map, error)) << error.line;
        // A copy, so a test may change it without touching the shared block. It has to be filled
        // before the loop below hands it to the countries.
        constants = DemoConstants();
        const int alliances[kCountries] = {kAlliesLeader, kAxisLeader, kAlliesMember, kAllianceNeutral};
        const wchar_t* names[kCountries] = {L"Northland", L"Eastmark", L"Southport", L"Westholm"};
        for (int i = 0; i < kCountries; ++i) {
            cCountry record;
            // Ids start at 1 and match the digits in the controller rows of the map source.
            record.id = i + 1;
            record.name = names[i];
            record.alliance = alliances[i];
            // Each country gets a copy of its own. A change through ConstantsOf(1) is not seen by
            // the other countries or by GlobalConstants().
            record.constants = constants;
            countries.AppendCopyOf(record);
        }
        relations.Reset(kCountries);
        // Installed last, when the map, the countries and the relations are ready to be asked.
        previousWorld_ = SetUnitWorld(this);
        previousServices_ = SetMapServices(this);
    }
    ~cTestWorld() override {
        // The units go first, while this world is still installed and its map exists, so anything
        // their removal looks up is still there.
        units.DeleteAll();
        SetUnitWorld(previousWorld_);
        SetMapServices(previousServices_);
    }

    // --- cUnitWorld ---
    sUnitLists& Units() override { return units; }
    cMap& Map() override { return map; }
    cCountryList& Countries() override { return countries; }
    const cRelationsMatrix& Relations() override { return relations; }
    const cScenarioConstants& GlobalConstants() override { return constants; }
    const cWorldTopography& NearestCities() override { return topography; }
    int CurrentCountryId() override { return currentCountry; }
    int FogOfWar() override { return fogOfWar; }
    int SmallUnitSize() override { return smallSize; }
    int LargeUnitSize() override { return largeSize; }
    // Nothing is shown; the texts are copied into boxes, where a test can count and compare them.
    // The copy is needed because the views may not outlive the call.
    void ShowWarningBox(std::wstring_view caption, std::wstring_view text) override {
        boxes.emplace_back(caption, text);
    }

    // --- the country side of the map services ---
    cCountry* CountryById(int id) const override { return const_cast<cCountryList&>(countries).ById(id); }
    // An id that matches no country is allied with nobody.
    bool IsAlliedWith(int a, int b) const override {
        const cCountry* country = countries.ById(a);
        return country && country->IsAlliedWith(countries, b);
    }
    bool IsAtWar(int a, int b) const override { return relations.IsAtWar(a, b); }

    // --- building the world ---
    cCountry& Country(int id) { return *countries.ById(id); }
    // The id must be 1 to kCountries, because Country dereferences the lookup without a test.
    cScenarioConstants& ConstantsOf(int id) { return Country(id).constants; }
    // The matrix is set per ordered pair, so both directions are written to make the war mutual.
    void War(int a, int b) {
        relations.SetWar(a, b, true);
        relations.SetWar(b, a, true);
    }

    // The hex must lie on the map and should be empty, because Place overwrites the unit it holds.
    // The list keeps the raw pointer until DeleteAll; the returned pointer is only for looking at
    // and changing the unit.
    template <class T = cJednostkaLadowa>
    T* AddLand(int owner, int column, int row, int type = kInfantry) {
        auto* unit = new T;
        unit->SetType(type);
        unit->owner = owner;
        unit->SetName(L"Land " + std::to_wstring(unit->id));
        Place(*unit, column, row);
        units.landUnits.push_back(unit);
        return unit;
    }
    // Air units go into their own list but use the same single unit slot of a hex as land units.
    cJednostkaLotnicza* AddAir(int owner, int column, int row, int type = kFighter) {
        auto* unit = new cJednostkaLotnicza;
        unit->SetType(type);
        unit->owner = owner;
        unit->SetName(L"Air " + std::to_wstring(unit->id));
        Place(*unit, column, row);
        units.airUnits.push_back(unit);
        return unit;
    }
    // The unit gets no hex and its position is not touched. It is in the pool list alone, as
    // OnePlacePerUnit requires.
    template <class T>
    T* AddToPool(int owner, int type) {
        auto* unit = new T;
        unit->SetType(type);
        unit->owner = owner;
        unit->SetName(L"Reserve " + std::to_wstring(unit->id));
        unit->inReserve = true;
        units.landAirPool.push_back(unit);
        return unit;
    }
    // A ship of the type carrying a new land unit, as loading leaves them (the ship in the naval units).
    cJednostkaLadowa* AddAboard(int owner, int shipType) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(shipType);
        ship->owner = owner;
        ship->id = ++units.nextIds.naval;
        units.navalUnits.push_back(ship);
        auto* unit = new cJednostkaLadowa;
        unit->owner = owner;
        unit->SetName(L"Aboard " + std::to_wstring(unit->id));
        // Ship and unit must point at each other, so the link is set from both sides.
        unit->SetTransporter(ship);
        ship->carriedUnit = unit;
        // The type of the ship decides the list. The carried unit is not in landUnits and stands
        // on no hex.
        if (shipType == kAmphibiousShip)
            units.landUnitsOnAmphibious.push_back(unit);
        else
            units.landUnitsOnTransports.push_back(unit);
        return unit;
    }
    // With a unit given, both sides of the link are set and the commander counts as assigned. With
    // null he is only entered in the list and keeps his default state.
    sCommander* AddCommander(int country, int type, int skill, int experience, cUnit* leads) {
        auto* commander = new sCommander;
        // Ids run from 1 in the order of creation, so the first commander of a world has id 1.
        commander->id = nextCommanderId_++;
        commander->country = country;
        commander->type = type;
        commander->skill = skill;
        commander->experience = experience;
        if (leads) {
            commander->state = kCommanderAssigned;
            commander->unit = leads;
            leads->commander = commander;
        }
        units.commanders.push_back(commander);
        return commander;
    }
    // A city on the hex with the same supply value and convoy flag for every country.
    cCity* AddCity(int column, int row, int type, int supply, bool convoy = false) {
        auto city = std::make_unique<cCity>();
        city->column = column;
        city->row = row;
        city->type = type;
        // One entry for each country, all with the same value, so the table has exactly kCountries
        // entries.
        city->supplyTable.assign(kCountries, supply);
        city->convoyFlags.assign(kCountries, convoy);
        // The hex gets a raw pointer before the city moves into the vector. Moving the unique_ptr
        // does not move the city, so the pointer stays valid as the vector grows. The nearest
        // cities are not updated here; a test that needs them calls AssignNearestCities.
        map.GetHex(column, row).city = city.get();
        cities.push_back(std::move(city));
        return cities.back().get();
    }

    // Every hex's unit, to compare before and after an operation.
    std::vector<cUnit*> HexUnits() {
        std::vector<cUnit*> all;
        for (const sHex& hex : map.Hexes()) all.push_back(hex.unit);
        return all;
    }
    // The hexes whose unit differs between two snapshots, as (column, row).
    std::set<std::pair<int, int>> ChangedHexes(const std::vector<cUnit*>& before) {
        std::set<std::pair<int, int>> changed;
        const std::vector<cUnit*> after = HexUnits();
        // The position comes from the index, with the hexes stored row by row: on the map of width
        // 10, index 23 is column 3, row 2.
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                changed.insert({static_cast<int>(i) % map.GetWidth(), static_cast<int>(i) / map.GetWidth()});
        return changed;
    }

    // Each unit in exactly one list; a unit on the map on the hex that holds it, every other unit at (-1, -1)
    // and on no hex; no hex holding a unit that is not on the map.
    ::testing::AssertionResult OnePlacePerUnit() {
        // Counts the entries in the five lists for land and air units, so a unit entered twice in
        // one list is found as well. Ships are not counted.
        std::map<const cUnit*, int> count;
        for (auto* u : units.landUnits) ++count[u];
        for (auto* u : units.landUnitsOnTransports) ++count[u];
        for (auto* u : units.landUnitsOnAmphibious) ++count[u];
        for (auto* u : units.airUnits) ++count[u];
        for (auto* u : units.landAirPool) ++count[u];
        for (const auto& [unit, n] : count)
            if (n != 1)
                return ::testing::AssertionFailure() << EncodeUtf8(unit->GetName()) << " is in " << n << " lists";
        // Only these two lists hold units that stand on the map; the units on ships and in the
        // pool must be at (-1, -1).
        std::set<const cUnit*> onMap(units.landUnits.begin(), units.landUnits.end());
        onMap.insert(units.airUnits.begin(), units.airUnits.end());
        for (const auto& [unit, n] : count) {
            const bool standing = onMap.count(unit) != 0;
            if (standing) {
                // IsInside is asked first, so GetHex is not called with a position off the map.
                if (!map.IsInside(unit->column, unit->row) || map.GetHex(unit->column, unit->row).unit != unit)
                    return ::testing::AssertionFailure() << EncodeUtf8(unit->GetName()) << " is not on its hex";
            } else if (unit->column != -1 || unit->row != -1) {
                return ::testing::AssertionFailure() << EncodeUtf8(unit->GetName()) << " is off the map at "
                                                     << unit->column << "," << unit->row;
            }
        }
        // The opposite direction: it finds a hex that still points at a unit which has left the
        // map or is in no list. Only the pointer is compared, so the unit itself is not read.
        for (const sHex& hex : map.Hexes())
            if (hex.unit && !onMap.count(hex.unit))
                return ::testing::AssertionFailure() << "hex " << hex.column << "," << hex.row
                                                     << " holds a unit that is not on the map";
        return ::testing::AssertionSuccess();
    }

    sUnitLists units;
    cMap map;
    cCountryList countries;
    cRelationsMatrix relations;
    cScenarioConstants constants;
    cWorldTopography topography;
    // Owns the cities; the hexes and the pointers returned by AddCity only refer to them.
    std::vector<std::unique_ptr<cCity>> cities;
    // Tests set these values directly, and the overrides above return them at the next question.
    int currentCountry = 1;
    int fogOfWar = 0;
    int smallSize = 3;
    int largeSize = 4;
    std::vector<std::pair<std::wstring, std::wstring>> boxes;

private:
    // Sets both sides, the unit's position and the hex's pointer. A unit that stood there before
    // would keep its position but lose its hex.
    void Place(cUnit& unit, int column, int row) {
        unit.column = column;
        unit.row = row;
        map.GetHex(column, row).unit = &unit;
    }

    cUnitWorld* previousWorld_ = nullptr;
    const cMapServices* previousServices_ = nullptr;
    int nextCommanderId_ = 1;
};
