// Games for the game object's tests: a scenario folder written into a game folder, and a game built in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/md5.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game_test_support.h"
#include "kit/format.h"
#include "map/camera_control.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_file.h"
#include "map/map_source.h"
#include "units/unit.h"

// The shipped English string base, loaded into the game's string base (it stays for the process).
inline void LoadEnglishTexts() {
    const std::string db = ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db");
    cStringBase::SetExpectedDigest(Md5Hex(db));
    ASSERT_TRUE(gStringBase.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true));
}

// Six columns by four rows of plain: columns 0-2 held by country 1, 3-5 by country 2; country 3 (the
// placeholder) holds nothing.
inline const char kGameMapSource[] =
    "size 6 4\n"
    "countries 3\n"
    "terrain\n......\n......\n......\n......\n"
    "controller\n111222\n111222\n111222\n111222\n";

// A countries.csv row of 70 fields: ID, active, name, alliance, political strength and human flag set,
// every other field 0, the skin name last.
inline std::string GameCountryRow(int id, const std::string& name, int alliance, int politicalStrength,
                                  bool human = false, bool active = true) {
    std::vector<std::string> fields(70, "0");
    fields[0] = std::to_string(id);
    fields[1] = active ? "1" : "0";
    fields[2] = name;
    fields[7] = std::to_string(alliance);
    fields[11] = std::to_string(politicalStrength);
    fields[13] = human ? "1" : "0";
    fields[69] = name;
    std::string row;
    for (const auto& field : fields) row += field + ";";
    return row;
}

inline std::string GameCountriesCsv(const std::vector<std::string>& rows) {
    std::string text = "#Important! Ids must follow sequence (1,2,3...etc)\r\n#ID;IsActive?;Name\r\n";
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? "\r\n" : "") + rows[i];
    return text;
}

inline std::string DefaultCountriesCsv() {
    return GameCountriesCsv({GameCountryRow(1, "Arland", 4, 5, true), GameCountryRow(2, "Borvia", 5, 3),
                             GameCountryRow(3, "Placeholder", 0, -1)});
}

// A game folder holding the scenario "Fix" (three countries, the map above, no cities, units or sea
// nodes) and the saved game "Fix1" of the same scenario at turn 3 (a save of an older program: no manifest).
struct sGameFixtureFolder {
    GameFolder folder;

    explicit sGameFixtureFolder(const std::string& countriesCsv = DefaultCountriesCsv()) {
        cMap map;
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(kGameMapSource, map, error)) << error.line;
        const std::string consts = ReadBytes(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv");
        const std::string relations =
            "#Relations matrix [0=peace, 1=war]\r\n#Country ID;Country Name;Relations\r\n"
            "1;Arland;0;1;0\r\n2;Borvia;1;0;0\r\n3;Placeholder;0;0;0";
        const std::string losses =
            "#Losses matrix:\r\n#Country ID;Country Name;Casualties\r\n"
            "1;Arland;0.000000;2.500000;0.000000;\r\n2;Borvia;1.000000;0.000000;0.000000;\r\n"
            "3;Placeholder;0.000000;0.000000;0.000000;";
        for (const std::string dir : {"data/scenarios/Fix/", "data/save/Fix1/"}) {
            folder.Put(dir + "countries.csv", countriesCsv);
            folder.Put(dir + "relations.csv", relations);
            folder.Put(dir + "losses.csv", losses);
            folder.Put(dir + "map.brv", EncodeMapFile(map));
            folder.Put(dir + "sea_nodes.csv", "#ID;Name;Max port size;Port size;X;Y;X1;Y1;X2;Y2\r\n");
            // The mandatory tables, empty; a saved game holds its places too, and its unit names table begins
            // with the header row.
            for (const char* table : {"flags.txt", "cities.csv", "commanders.csv", "land_units.csv", "air_units.csv",
                                      "fleets.csv", "naval_units.csv", "convoys.csv", "ai_data.csv", "topography.csv",
                                      "cities_supply_info.csv", "cities_convoy_info.csv", "PlayerDefinedPlaces.txt"})
                folder.Put(dir + table, "#\r\n");
            folder.Put(dir + "unit_names.csv", ";Default name\r\n");
        }
        folder.Put("data/scenarios/Fix/consts.csv", consts);
        folder.Put("data/scenarios/Fix/sea_edges.csv", "#From;To;Gate X;Gate Y\r\n");
        folder.Put("data/scenarios/Fix/cities_diagram.csv", "#From X;From Y;To X;To Y;Type\r\n");
        folder.Put("data/scenarios/Fix/Info.ini",
                   "[Save]\r\nScenarioName = Fix\r\nImpulse = 1\r\nGameMonth = 9\r\nGameYear = 1939\r\n"
                   "[Duration]\r\nTurns = 100\r\n[Map]\r\nSmallUnitsSize = 1\r\nLargeUnitsSize = 2\r\n");
        folder.Put("data/save/Fix1/Info.ini",
                   "[Save]\r\nScenarioName = Fix\r\nTurn = 3\r\nImpulse = 2\r\nGameMonth = 10\r\nGameYear = 1939\r\n"
                   "[Duration]\r\nTurns = 100\r\n[Map]\r\nSmallUnitsSize = 2\r\nLargeUnitsSize = 3\r\n");
        // A save holds every country's part of the computer's data and of the topography, if empty.
        folder.Put("data/save/Fix1/ai_data.csv", "# ai data\r\nCountry;1\r\nCountry;2\r\nCountry;3\r\n");
        folder.Put("data/save/Fix1/topography.csv",
                   "#Topography of terrain at the beginning of turn:\r\nCountry;1;\r\nCountry;2;\r\nCountry;3;\r\n");
        // An empty report log and auto-events list.
        folder.Put("data/save/Fix1/reports.dat", std::string("BrVv1\0\0\0\0", 9));
        folder.Put("data/save/Fix1/auto_events.csv", "");
    }
};

// A game built in code over the map above and three countries (1 Allies leader, human; 2 Axis leader; 3
// the placeholder), installed as the current game with a recording host.
struct sCodeGame {
    GameFolder folder;
    cRecordingHost* host = nullptr;
    std::unique_ptr<cGame> game;

    // A test may bring a recorder of its own (one that waits, say).
    explicit sCodeGame(std::unique_ptr<cRecordingHost> recorder = std::make_unique<cRecordingHost>()) {
        host = recorder.get();
        game = std::make_unique<cGame>(std::move(recorder));
        game->saveSettingsOnEnd = false;
        game->map = std::make_unique<cMap>();
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(kGameMapSource, *game->map, error)) << error.line;
        const struct {
            const wchar_t* name;
            int alliance;
            int politicalStrength;
            bool human;
        } records[] = {{L"Arland", kAlliesLeader, 5, true}, {L"Borvia", kAxisLeader, 3, false},
                       {L"Placeholder", kAllianceNeutral, -1, false}};
        int id = 0;
        for (const auto& r : records) {
            cCountry record;
            record.id = ++id;
            record.name = r.name;
            record.isActive = true;
            record.alliance = r.alliance;
            record.politicalStrength = r.politicalStrength;
            record.humanControlled = r.human;
            game->countries.AppendCopyOf(record);
        }
        game->relations.Reset(3);
        // Border bits and the map's seam to fleets and pools as a loaded game has them.
        game->UpdateSeaZoneBorders();
    }
    cGame& operator*() { return *game; }
    cGame* operator->() { return game.get(); }

    cJednostkaLadowa* AddLand(int owner, int column, int row, int id) {
        auto* unit = new cJednostkaLadowa;
        unit->id = id;
        unit->owner = owner;
        unit->column = column;
        unit->row = row;
        unit->SetName(L"Land " + std::to_wstring(id));
        game->units.landUnits.push_back(unit);
        return unit;
    }
    // One more country, active, of the alliance given; the relations are the caller's to size.
    cCountry* AddCountry(int id, const wchar_t* name, int alliance) {
        cCountry record;
        record.id = id;
        record.name = name;
        record.isActive = true;
        record.alliance = alliance;
        return game->countries.AppendCopyOf(record);
    }
    // A land unit standing on its hex, the hex pointing back to it.
    cJednostkaLadowa* PlaceLand(int owner, int column, int row, int id) {
        cJednostkaLadowa* unit = AddLand(owner, column, row, id);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    cCity* AddCity(int column, int row, int type) {
        auto* city = new cCity;
        city->column = column;
        city->row = row;
        city->type = type;
        game->cities.push_back(city);
        game->map->GetHex(column, row).city = city;
        return city;
    }
    cJednostkaLotnicza* AddAir(int owner, int column, int row, int id) {
        auto* unit = new cJednostkaLotnicza;
        unit->SetType(kFighter);
        unit->id = id;
        unit->owner = owner;
        unit->column = column;
        unit->row = row;
        unit->SetName(L"Air " + std::to_wstring(id));
        game->units.airUnits.push_back(unit);
        return unit;
    }
    cJednostkaMorska* AddShip(int owner, int type, int id, int fleetId) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(type);
        ship->id = id;
        ship->owner = owner;
        ship->fleetIdReference = fleetId;
        ship->SetName(L"Ship " + std::to_wstring(id));
        game->units.navalUnits.push_back(ship);
        return ship;
    }
};

// A camera that records "center C R" and "drag X Y ZOOM SCROLL" and always aims at (10, 20) at zoom 1.5.
class cRecordingCamera : public cCameraControl {
public:
    void CenterAtHex(int column, int row) override { calls.push_back(Format(L"center %i %i", column, row)); }
    void GetTargetView(float& x, float& y, float& zoom) const override {
        x = 10.0f;
        y = 20.0f;
        zoom = 1.5f;
    }
    void DragTo(float x, float y, float zoom, bool scroll) override {
        calls.push_back(Format(L"drag %.1f %.1f %.1f %i", x, y, zoom, scroll ? 1 : 0));
    }
    std::vector<std::wstring> calls;
};
