// The reports window's tests: a game built in code with countries of every kind the country list sorts out,
// three cities, the shipped layout and English texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_resources.h"
#include "map/cities.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"

// Countries: 1 Arland (Allies leader, current), 2 Borvia (Axis leader), 3 Placeholder (strength -1), 4 Cirland
// (Allies), 5 Dorn (neutral), 6 Estmark (Allies, inactive), 7 Albion (Allies, special), 8 Neutral powers
// (the last: never on the victory-points page).
class ReportsTest : public ::testing::Test {
protected:
    // The toolkit and the layout come first, ready for the dialogs the tests open. Then the game
    // gets its countries, and last the cities, whose hexes name owner and controller by country
    // ID.
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        const struct {
            const wchar_t* name;
            int alliance;
            int strength;
            bool active;
            int special;
        } more[] = {{L"Cirland", kAlliesMember, 2, true, 0},     {L"Dorn", kAllianceNeutral, 1, true, 0},
                    {L"Estmark", kAlliesMember, 1, false, 0},    {L"Albion", kAlliesMember, 1, true, 1},
                    {L"Neutral powers", kAllianceNeutral, 0, true, 0}};
        // New IDs go on from the number of countries already there, so Cirland becomes 4 and
        // Neutral powers 8. The tests use these numbers: a row put into the middle of the table
        // shifts those after it, and one put at the end changes which country is the last.
        int id = game->countries.Count();
        for (const auto& m : more) {
            cCountry record;
            record.id = ++id;
            record.name = m.name;
            record.alliance = m.alliance;
            record.politicalStrength = m.strength;
            record.isActive = m.active;
            record.specialFlags = m.special;
            game->countries.AppendCopyOf(record);
        }
        // Reset takes the number of countries, so it has to follow the last append.
        game->relations.Reset(game->countries.Count());
        game->controller.SetCurrentCountry(game->countries.ById(1), game->countries);
        // Capital held by its owner, Ford taken by Borvia from Arland, Mine Borvia's own.
        AddCity(1, 1, CITY_REGULAR_SUPPLY, L"Capital", 1, 1, 5);
        // Owner and controller differ here, which sets the owned and the controlled pages apart.
        // The points go to the controller: Arland has 5 and Borvia 2 + 1 = 3.
        AddCity(3, 1, CITY_REGULAR, L"Ford", 1, 2, 2);
        AddCity(4, 2, CITY_RESOURCES, L"Mine", 2, 2, 1);
    }
    // Dialogs are destroyed here, while the game member still exists; it goes only with the
    // fixture itself, after TearDown.
    void TearDown() override {
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }

    // The city holds its place on the map, while its hex points back to it and holds owner and
    // controller. The order of the calls gives the numbers 1, 2, 3 that the cities page uses as
    // row data.
    void AddCity(int column, int row, int type, const wchar_t* name, int owner, int controller, int victoryPoints) {
        auto* city = new cCity;
        city->column = column;
        city->row = row;
        city->type = type;
        city->SetName(name);
        city->productionPoints = 2.5f;
        city->victoryPoints = victoryPoints;
        city->supply = 10;
        city->supplyTable = {7, 4, 0, 0, 0, 0, 0, 0};
        game->cities.push_back(city);
        sHex& hex = game->map->GetHex(column, row);
        hex.city = city;
        hex.owner = owner;
        hex.controller = controller;
    }
    void AddReport(int kind, int countryId, const std::wstring& text, int turn = 1) {
        // Set first, as the report takes its turn from the game. The game stays at this turn
        // afterwards.
        game->info.turn = turn;
        game->AddReport(kind, countryId, text);
    }
    static std::vector<std::wstring> Rows(CDXUTListBox& list) {
        std::vector<std::wstring> rows;
        for (int i = 0; i < list.GetSize(); ++i) {
            const sListRow* row = list.GetItem(i);
            std::wstring text;
            // A semicolon goes between cells and none in front: the cells Axis and 3 give
            // "Axis;3".
            for (size_t c = 0; c < row->cells.size(); ++c) text += (c ? L";" : L"") + row->cells[c];
            rows.push_back(text);
        }
        return rows;
    }
    static std::vector<std::wstring> Names(const std::vector<cCountry*>& countries) {
        std::vector<std::wstring> names;
        for (const cCountry* country : countries) names.push_back(country->name);
        return names;
    }

    sCodeGame game;
};
