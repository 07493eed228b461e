// A saved game of Europe 1939 damaged file by file: cut short, emptied, removed, a byte changed, a number
// out of reach. Each damaged copy is refused with a line naming the file; a copy edited with legal values loads.
#include "damaged_save.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "events/event_manager.h"
#include "game/game.h"
#include "game/sim_harness.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/paths.h"
#include "kit/stored_ranges.h"
#include "fatal_on_either_thread.h"
#include "scenario_fixture.h"

namespace {

// The files of the save set, by name.
std::vector<std::string> SetFiles() {
    std::vector<std::string> names;
    for (const sSaveSetFile& file : SaveSetFiles()) names.push_back(EncodeUtf8(file.name));
    return names;
}

}  // namespace

// Every file of the set cut short (in a row and right after a line break), emptied and removed: the manifest
// and the end line of each text file name the file before anything of the save is read.
TEST_F(DamagedEuropeSave, EveryFileCutShortEmptiedOrRemovedIsRefusedNamingIt) {
    std::vector<sDamagedSaveCase> cases;
    for (const std::string& file : SetFiles()) {
        cases.push_back({file + " cut in half", CutTo(file, 0.5), file});
        cases.push_back({file + " cut after a line", CutAtLineEnd(file, 0.6), file});
        cases.push_back({file + " emptied", Emptied(file), file});
        cases.push_back({file + " removed", Removed(file), file});
    }
    const std::string manifest = EncodeUtf8(kSaveManifestName);
    cases.push_back({"the manifest cut short", CutAtLineEnd(manifest, 0.5), manifest});
    cases.push_back({"the manifest emptied", Emptied(manifest), manifest});
    cases.push_back({"a binary file with a byte changed", FlippedByte("map.brv", 0.5), "map.brv"});
    cases.push_back({"the report log with a byte changed", FlippedByte("reports.dat", 0.9), "reports.dat"});
    // A row added after the end line is no file cut short: the refusal says what it is.
    for (const char* file : {"land_units.csv", "airship_attacks.csv"})
        cases.push_back({std::string("a row after the end line of ") + file,
                         [file](SaveFiles& files) {
                             std::string& bytes = *files.at(file);
                             bytes += std::string(file) == "airship_attacks.csv" ? std::string("1\0;\0\r\0\n\0", 8)
                                                                                 : std::string("1;\r\n");
                         },
                         std::string(file) + " has a row after its end line (#end)"});
    ExpectOutcomes(cases);
}

// A number where none belongs, or out of its range, and an empty field, in the tables and Info.ini.
TEST_F(DamagedEuropeSave, EveryNumberIsCheckedAndAnEmptyFieldKeepsItsColumn) {
    ExpectOutcomes({
        {"a land unit's type 1e30", WithFirstRowField("land_units.csv", 5, "1e30"), "land_units.csv"},
        {"a land unit's strength nan", WithFirstRowField("land_units.csv", 7, "nan"), "land_units.csv"},
        {"a land unit's strength with trailing text", WithFirstRowField("land_units.csv", 7, "90x"), "land_units.csv"},
        {"a land unit's field emptied", WithFirstRowField("land_units.csv", 8, ""), "land_units.csv"},
        {"a fleet's sea node 1e30", WithRowField("fleets.csv", "1;Home Fleet;", 3, "1e30"), "fleets.csv"},
        {"Italy's row with one field emptied", WithRowField("countries.csv", "7;1;Italy;", 10, ""), "countries.csv"},
        {"Italy's colour emptied", WithRowField("countries.csv", "7;1;Italy;", 3, ""),
         "countries.csv line 9, field Color1 (column 4): the field is empty"},
        {"losses of 1e30", WithFirstRowField("losses.csv", 3, "1e30"), "losses.csv"},
        {"losses of the largest int", WithFirstRowField("losses.csv", 3, "2147483647"), "losses.csv"},
        {"losses of the smallest int", WithFirstRowField("losses.csv", 3, "-2147483648"), "losses.csv"},
        {"a war flag of 2", WithFirstRowField("relations.csv", 3, "2"), "relations.csv"},
        {"a sea node's main hex at the largest int", WithFirstRowField("sea_nodes.csv", 4, "2147483647"),
         "sea_nodes.csv"},
        {"a sea node's main hex at the smallest int", WithFirstRowField("sea_nodes.csv", 5, "-2147483647"),
         "sea_nodes.csv"},
        {"a commander's skill 1e30", WithFirstRowField("commanders.csv", 4, "1e30"), "commanders.csv"},
        {"a convoy row without its last field", WithFirstRowField("convoys.csv", 5, ""), "convoys.csv"},
        {"an air unit's strength emptied", WithFirstRowField("air_units.csv", 7, ""), "air_units.csv"},
        {"a ship's hit points 1e30", WithFirstRowField("naval_units.csv", 5, "1e30"), "naval_units.csv"},
        {"a city's victory points -1", WithRowField("cities.csv", "London;", 4, "-1"), "cities.csv"},
        {"a city's supply table 1e30", WithRowField("cities_supply_info.csv", "24;54;", 2, "1e30"),
         "cities_supply_info.csv"},
        {"a convoy flag of 2", WithRowField("cities_convoy_info.csv", "24;54;", 2, "2"), "cities_convoy_info.csv"},
        {"a computer setting nan", Replaced("ai_data.csv", "MaxSafeMoveCost;", "MaxSafeMoveCost;nan"), "ai_data.csv"},
        {"an auto event 1e30", Replaced("auto_events.csv", "1001;", "1e30;"), "auto_events.csv"},
        {"Info.ini's turn 1e30", Replaced("Info.ini", "Turn = ", "Turn = 1e30"), "Info.ini"},
        {"Info.ini's month nan", Replaced("Info.ini", "GameMonth = ", "GameMonth = nan"), "Info.ini"},
        {"a place on the map 1e30", Replaced("PlayerDefinedPlaces.txt", "-1;-1", "1e30;-1"), "PlayerDefinedPlaces.txt"},
        {"a unit type name row 99", Replaced("unit_names.csv", "\n1;", "\n99;"), "unit_names.csv"},
        {"a land unit's attacked flag 2", WithFirstRowField("land_units.csv", 9, "2"), "land_units.csv"},
        {"an air unit's attacked flag the largest int", WithFirstRowField("air_units.csv", 9, "2147483647"),
         "air_units.csv"},
        {"a ship's reserve flag the smallest int", WithFirstRowField("naval_units.csv", 8, "-2147483648"),
         "naval_units.csv"},
    });
}

// The manifest lost but the end lines kept: the save is this program's, and each text file still tells whether
// it is whole, even where its rows end cleanly.
TEST_F(DamagedEuropeSave, WithTheManifestLostEveryTextFileNeedsItsEndLine) {
    std::vector<sDamagedSaveCase> cases;
    for (const char* file : {"land_units.csv", "air_units.csv", "naval_units.csv", "commanders.csv", "convoys.csv",
                             "airship_attacks.csv"})
        cases.push_back({std::string(file) + " cut after a line, manifest lost",
                         Both(ManifestLost(), CutAtLineEnd(file, 0.5)), file});
    cases.push_back({"the manifest lost, nothing else", ManifestLost(), ""});
    ExpectOutcomes(cases);
}

// A save of an older program has no manifest: each reader holds on its own, its header rule and its rows.
TEST_F(DamagedEuropeSave, WithoutAManifestEachReaderRefusesItsFileCutShortOrEmptied) {
    std::vector<sDamagedSaveCase> cases;
    for (const char* file : {"countries.csv", "relations.csv", "losses.csv", "land_units.csv", "air_units.csv",
                             "naval_units.csv", "fleets.csv", "commanders.csv", "cities.csv", "convoys.csv",
                             "flags.txt", "topography.csv", "cities_supply_info.csv", "cities_convoy_info.csv",
                             "ai_data.csv", "unit_names.csv", "sea_nodes.csv", "PlayerDefinedPlaces.txt",
                             "reports.dat", "map.brv", "Info.ini"})
        cases.push_back({std::string(file) + " emptied, no manifest", Both(WithoutManifest(), Emptied(file)), file});
    for (const char* file : {"relations.csv", "losses.csv", "topography.csv", "cities_supply_info.csv",
                             "cities_convoy_info.csv", "ai_data.csv"})
        cases.push_back({std::string(file) + " cut after a line, no manifest",
                         Both(WithoutManifest(), CutAtLineEnd(file, 0.5)), file});
    for (const char* file : {"land_units.csv", "air_units.csv", "commanders.csv", "convoys.csv", "countries.csv",
                             "cities.csv", "relations.csv", "losses.csv", "cities_supply_info.csv"})
        cases.push_back({std::string(file) + " cut in a row, no manifest",
                         Both(WithoutManifest(), [file](SaveFiles& files) {
                             // Just before the last row's last field: the row is short by one.
                             std::string& bytes = *files.at(file);
                             bytes.resize(bytes.find_last_of(';', bytes.find_last_of(';', bytes.rfind("#end")) - 1));
                         }),
                         file});
    cases.push_back({"naval_units.csv cut after a line, no manifest: fleets without ships",
                     Both(WithoutManifest(), CutAtLineEnd("naval_units.csv", 0.3)), "naval_units.csv"});
    ExpectOutcomes(cases);
}

// Edits by hand with legal values load, with the manifest or without; so does a byte-order mark in front.
TEST_F(DamagedEuropeSave, ASaveEditedByHandWithLegalValuesLoads) {
    ExpectOutcomes({
        {"the save as written", [](SaveFiles&) {}, ""},
        {"without its manifest, as an older program saved", WithoutManifest(), ""},
        {"a land unit's strength changed", WithFirstRowField("land_units.csv", 7, "80"), ""},
        {"a war declared both ways",
         Both(WithRowField("relations.csv", "7;", 4, "1"), WithRowField("relations.csv", "3;", 8, "1")), ""},
        {"Italy's social unrest changed", WithRowField("countries.csv", "7;1;Italy;", 47, "12.500000"), ""},
        {"the end line followed by a line break", Replaced("fleets.csv", "#end\r\n", "#end\r\n\r\n"), ""},
        {"auto_events.csv with a UTF-8 byte-order mark", Replaced("auto_events.csv", "1001;", "\xEF\xBB\xBF" "1001;"),
         ""},
        {"the same without the manifest", Both(WithoutManifest(), Replaced("auto_events.csv", "1001;", "\xEF\xBB\xBF" "1001;")),
         ""},
    });
}

// What the game itself could never have written is refused naming the file, the line and the field: a table cut
// short that the manifest leaves out, a table holding only its end line (no land units, or no flags, so that
// the events would fire again), an Info.ini that lost its turn or whose turn, date and length disagree.
TEST_F(DamagedEuropeSave, WhatTheGameCouldNeverHaveWrittenIsRefused) {
    ExpectOutcomes({
        {"land_units.csv cut short without its end line and left out of the manifest",
         Both(LeftOutOfManifest("land_units.csv"), CutAtLineEnd("land_units.csv", 0.17)), "land_units.csv",
         "is cut short"},
        {"land_units.csv holding only its end line, the manifest rewritten",
         Both(OnlyEndLine("land_units.csv"), ManifestRewritten()), "land_units.csv", "line 1, field header"},
        {"flags.txt holding only its end line, the manifest rewritten",
         Both(OnlyEndLine("flags.txt"), ManifestRewritten()), "flags.txt", "line 1, field header"},
        {"commanders.csv holding only its end line, no manifest", Both(ManifestLost(), OnlyEndLine("commanders.csv")),
         "commanders.csv", "line 1, field header"},
        {"Info.ini without its turn", InfoLine("Turn", ""), "Info.ini", ", field Save/Turn: the key is missing"},
        {"Info.ini with its turn misspelt", InfoLine("Turn", "Trun = 1"), "Info.ini", ", field Save/Trun: no key"},
        {"Info.ini's year 1946", InfoLine("GameYear", "GameYear = 1946"), "Info.ini line ",
         "field Save/Turn: turn 1 falls on impulse 2 of 9/1939"},
        {"Info.ini's turn 140 on the date of the first", InfoLine("Turn", "Turn = 140"), "Info.ini line ",
         "field Save/Turn: turn 140 falls on impulse"},
        {"Info.ini's length 1000000", Replaced("Info.ini", "Turns = 140", "Turns = 1000000"), "Info.ini line ",
         "field Duration/Turns: 1000000, yet scenario Europe1939 lasts 140 impulses"},
    });
}

namespace {

// Loads the folder as a saved game, plays two impulses with the computer on every country and the invariant check
// of each, makes the next land unit, air unit and ship as events and purchases do, saves as data/save/Played and
// loads that. Whether the first load refused it, and the first fault after it was accepted ("" when none).
std::pair<bool, std::string> Replay(const std::wstring& pattern) {
    FatalOnEitherThread fatal;
    sLoadRequest request;
    request.folderPattern = pattern;
    request.mode = kStartSavedGame;
    try {
        LoadNewScenario(request, std::make_unique<cHarnessHost>());
    } catch (const FatalError&) {
        return {true, ""};
    }
    std::string fault;
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    {
        cSimHarness harness(game, 72, {});
        harness.AssignPlayers();
        harness.HoldAfter(2);
        try {
            harness.Start();
            harness.RunImpulses(2);
        } catch (const FatalError& e) {
            fault = "the impulses ended in " + EncodeUtf8(e.line);
        }
        harness.Stop();
        for (const sImpulseRecord& record : harness.Records())
            if (!record.violations.empty() && fault.empty()) fault = "impulse: " + EncodeUtf8(record.violations.front());
    }
    if (fatal.workerCode != 0 && fault.empty()) fault = "the worker ended with " + std::to_string(fatal.workerCode);
    if (fault.empty()) {
        cEventManager& events = dynamic_cast<cEventManager&>(*game.eventManager);
        const int owner = game.countries.ById(1)->id;
        const std::vector<std::vector<double>> made = {{-1, -1, double(owner), 0, 1, 50}, {double(owner), -1, -1, 20, 1, 50},
                                                       {double(owner), 40}};
        const wchar_t* methods[] = {L"Hex.AddLandUnit", L"Hex.AddAirUnit", L"Hex.AddNavalUnit"};
        for (size_t m = 0; m < made.size(); ++m) {
            sEventEffect effect;
            effect.method = methods[m];
            effect.line = 1;
            effect.paramString[0] = L"New";
            for (size_t k = 0; k < made[m].size(); ++k) effect.param[k] = made[m][k];
            GameLockGuard lock(__FILE__, __LINE__);
            events.ExecuteEffect(effect, game);
        }
        std::filesystem::create_directories(ResolvePath(std::wstring_view(L"data\\save\\Played")));
        if (!game.WriteSaveFiles(L"data\\save\\Played", LocalTimeNow())) fault = "the game does not save";
    }
    DeleteCurrentGame();
    if (fault.empty()) {
        const std::wstring line = cEuropeSaves::LoadLine(cEuropeSaves::Pattern("Played"));
        if (!line.empty()) fault = "its own save does not load: " + EncodeUtf8(line);
    }
    return {false, fault};
}

}  // namespace

// Every damaged copy the readers accept can be played: two impulses keep the invariants, the next unit of each
// kind is made, the game saves, and that save loads. The copies, of a save of the fixture scenario: every text
// file of the set cut after a line, a row taken out, a number made 0, -1 or one more, the largest ID a save holds
// given to a land unit, an air unit and a convoy; each as written and again closed by its end lines under a
// manifest written anew.
TEST(DamagedSaveReplay, EveryDamagedSaveThatLoadsPlaysSavesAndLoadsAgain) {
    FixtureFolder fixture;
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        ASSERT_TRUE(game.Save(L"data\\save\\Base"));
    }
    SaveFiles base;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.folder.Path("data/save/Base")))
        base[entry.path().filename().string()] = ReadBytes(entry.path().string());
    std::mt19937 random(72);
    auto pick = [&](int n) { return n > 0 ? static_cast<int>(random() % static_cast<unsigned>(n)) : 0; };
    std::vector<std::pair<std::string, SaveDamage>> damages;
    for (const sSaveSetFile& file : SaveSetFiles()) {
        if (file.kind != eSaveFileKind::kText) continue;
        const std::string name = EncodeUtf8(file.name);
        const std::string& bytes = *base.at(name);
        const int rows = DataRows(bytes);
        damages.push_back({name + ": cut after a line", CutAtLineEnd(name, 0.2 + 0.6 * pick(100) / 100.0)});
        if (rows > 1) {
            const int row = pick(rows);
            damages.push_back({name + ": row " + std::to_string(row) + " taken out", [name, row](SaveFiles& files) {
                                   std::vector<std::string> lines = TableLines(*files.at(name));
                                   int seen = -1;
                                   for (size_t i = 0; i < lines.size(); ++i)
                                       if (!lines[i].empty() && lines[i][0] != '#' && ++seen == row) {
                                           lines.erase(lines.begin() + static_cast<long>(i));
                                           break;
                                       }
                                   files.at(name) = JoinLines(lines);
                               }});
        }
        if (rows > 0) {
            const int row = pick(rows);
            const int field = pick(FieldsOfRow(bytes, row));
            const std::string old = FieldText(bytes, row, field);
            char* end = nullptr;
            const long value = std::strtol(old.c_str(), &end, 10);
            const std::string plusOne = !old.empty() && end && *end == '\0' ? std::to_string(value + 1) : "1";
            for (const std::string& v : {std::string("0"), std::string("-1"), plusOne})
                damages.push_back({name + ": row " + std::to_string(row) + " field " + std::to_string(field) + " " + v,
                                   [name, row, field, v](SaveFiles& files) {
                                       files.at(name) = WithField(*files.at(name), row, field, v);
                                   }});
        }
    }
    for (const char* file : {"land_units.csv", "air_units.csv", "convoys.csv"})
        if (DataRows(*base.at(file)) > 0)
            damages.push_back({std::string(file) + ": the largest ID", WithFirstRowField(file, 0, std::to_string(kMaxObjectId))});
    int refused = 0, played = 0, n = 0;
    for (const auto& [what, damage] : damages)
        for (const bool consistent : {false, true}) {
            SCOPED_TRACE(what + (consistent ? ", made consistent" : ""));
            SaveFiles files = base;
            damage(files);
            if (consistent) Both(EndLinesRestored(), ManifestRewritten())(files);
            const std::string dir = "data/save/Replay" + std::to_string(++n);
            fixture.folder.MakeFolder(dir);
            for (const auto& [file, bytes] : files)
                if (bytes) fixture.folder.Put(dir + "/" + file, *bytes);
            const auto [wasRefused, fault] = Replay(MakeFolderPattern(eGameFolder::kSaves, DecodeUtf8("Replay" + std::to_string(n))));
            (wasRefused ? refused : played) += 1;
            EXPECT_EQ(fault, "");
            std::filesystem::remove_all(fixture.folder.Path(dir));
        }
    std::printf("damaged saves=%i refused=%i played=%i\n", n, refused, played);
    EXPECT_GT(played, 0);
}
