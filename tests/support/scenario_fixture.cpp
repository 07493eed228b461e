// The fixture scenario for the game-file tests and the load order that reads it.
#include "scenario_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/recon_files.h"
#include "game/report_log.h"
#include "files/save_set.h"
#include "files/unit_files.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/map_source.h"
#include "units/commander.h"
#include "units/unit.h"

// Twelve columns by eight rows: a channel of water (columns 5 and 6) parts the west (countries 1 and 3) from
// the east (country 2, and the neutral country 4 at the edge). Every land type is on row 0.
const char kFixtureMapSource[] =
    "size 12 8\n"
    "countries 5\n"
    "terrain\n"
    ".frshd~~mfr.\n"
    "......~~....\n"
    "......~~....\n"
    ".....~~~....\n"
    ".....~~.....\n"
    ".....~~.....\n"
    ".....~~.....\n"
    ".....~~.....\n"
    "controller\n"
    "111111..2244\n"
    "111111..2244\n"
    "111111..2244\n"
    "11111...2244\n"
    "33333..22244\n"
    "33333..22244\n"
    "33333..22244\n"
    "33333..22244\n"
    "seazone\n"
    "......11....\n"
    "......11....\n"
    "......11....\n"
    ".....111....\n"
    ".....22.....\n"
    ".....22.....\n"
    ".....22.....\n"
    ".....22.....\n"
    "beach\n"
    "............\n"
    "............\n"
    "....b.......\n"
    "............\n"
    "............\n"
    "............\n"
    "............\n"
    "............\n";

// Lets the tables be written with bare '\n'. Text that already holds "\r\n" would come out as
// "\r\r\n", so pass it only bare newlines.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

namespace {

// The newline goes before each row, so the heading it is appended to must not end in one, and the
// finished table has no newline at its end.
std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& r : rows) text += "\n" + r;
    return text;
}

}  // namespace

// Most values derive from the id, so that rows differ and a mixed-up row shows. Id 1 gives 80 + 1
// % 21 = 81, then 6, 10, 1 and 10 + 1 % 41 = 11. Column and row are written twice, the second time
// near the end, and the reserve flag is followed up there by a 2 instead of a 0.
std::string LandRow(int id, const std::string& name, int owner, int column, int row, int type, int transporter,
                    int commander, int reserve, int months) {
    std::ostringstream s;
    s << id << ';' << name << ';' << owner << ';' << column << ';' << row << ';' << type << ";2;" << 80 + id % 21 << ";"
      << 5 + id << ";1;0;1;1;" << 9 + id << ';' << transporter << ';' << commander << ';' << reserve << ";0.25;" << id % 2
      << ";3;4;5;6;7;" << 10 + id % 41 << ";2;1;" << months << ";0;2;" << column << ';' << row << ';' << (reserve ? 2 : 0)
      << ';';
    return s.str();
}

// Returns file names with their bytes and writes nothing. The ids must agree across the tables, so
// a changed unit, city or node has to be followed through the others. The map, the countries and
// the sea edges are not in here; PutFixture adds them.
std::map<std::string, std::string> FixtureFiles(bool savedForm) {
    std::map<std::string, std::string> files;
    files["commanders.csv"] = Crlf(
        "#Commanders\n#ID;Name;Country ID;Type [0=land 1=air 2=naval];Skill;Experience;State [0=not assigned 1=on his "
        "way to HQ 2=assigned]" +
        Join({"1;Gen. Arden;1;0;3;40;2;", "2;Adm. Brisk;1;2;2;10;2;", "3;Col. Vane;2;1;4;55;2;", "4;Gen. Holt;3;0;1;0;0;",
              "5;Maj. Quill;4;1;2;5;1;"}));
    // Units 7 and 8 have no hex of their own: their transporters 3 and 6 are the ids of Carrier
    // Mule and Landing Duck in naval_units.csv. Unit 9 also stands at -1,-1, but with no
    // transporter and the reserve flag set.
    files["land_units.csv"] = Crlf(
        "#Land units\n#ID;Name;...;" +
        Join({LandRow(1, "1st Rifles", 1, 1, 2, 0, -1, 1), LandRow(2, "Iron Corps", 1, 2, 2, 5),
              LandRow(3, "Eastmark Motor", 2, 8, 2, 2), LandRow(4, "Sky Brigade", 3, 2, 6, 6),
              LandRow(5, "Harbour One", 1, 4, 3, 60), LandRow(6, "Border Corps", 4, 10, 4, 1),
              LandRow(7, "Sea Rifles", 1, -1, -1, 0, 3), LandRow(8, "Marine Tanks", 2, -1, -1, 4, 6),
              LandRow(9, "Reserve Mech", 1, -1, -1, 3, -1, -1, 1)}));
    // DataLines skips every line starting with '#', so the "#In reserve" heading does not restart
    // the row numbers: Long Range is row 2 for WithField and FieldText.
    files["air_units.csv"] = Crlf(
        "#Air units\n#ID;...\n#On map" +
        Join({"1;North Wing;1;3;1;20;1;9;-1;0;0;1;1;4;4;0;3;1;0;", "2;East Strike;2;9;2;21;2;7;3;1;0;8;1;3;5;0;2;0;0;",
              "#In reserve", "3;Long Range;1;-1;-1;22;3;8;-1;0;0;-1;-1;0;6;1;0;0;2;"}));
    files["fleets.csv"] = Crlf(
        "#Fleets\n#ID;Name;..." +
        Join({"1;Home Fleet;1;1;0;0;0;-1;-1;-1;1;", "2;Raiders;2;2;1;1;3;1;4;2;1;"}));
    files["naval_units.csv"] = Crlf(
        "#Naval units\n#ID;...\n#On map" +
        Join({"1;Vigilant;1;40;1;9;10;2;0;0;1;0;1;1;3", "2;Bulwark;1;41;1;10;10;-1;0;1;0;0;0;1;0",
              "3;Carrier Mule;1;44;1;3;4;-1;0;0;0;0;0;0;2", "4;Shadow;2;43;2;5;5;-1;0;0;0;0;0;1;1",
              "5;Lance;2;42;2;6;6;-1;0;0;0;0;0;0;0", "6;Landing Duck;2;45;2;4;4;-1;0;0;0;0;0;0;0", "#In reserve",
              "7;Spare Cruiser;3;42;-1;6;6;-1;1;0;0;3;0;1;0"}));
    // The empty cells matter for the row helpers, which skip them: in the first row, ";;1;2;;4",
    // field 0 is "1" and field 2 is "4".
    files["unit_names.csv"] = Crlf(";;1;2;;4\n1;Infantry;Rifles;Grenadiers;;Fusiliers\n5;Corps;;Panzer Corps;Korps;\n");
    files["cities.csv"] = Crlf(
        "#Name;Hex X;Hex Y;Type [0=supply 1=normal 2=supply+port 3=port 4=resources];Victory Points;Production "
        "Points;Supply;Production Points Losses In Strategic Bombardment" +
        Join({"Northcap;1;1;0;5;3.500000;10;0;", "Harbourton;5;2;2;3;2.000000;8;1;", "Millbrook;2;5;1;1;1.000000;4;0;",
              "Eastport;8;1;3;2;1.250000;6;0;", "Ironhill;9;5;4;0;4.000000;0;2;", "Steelburg;9;3;0;4;2.000000;9;0;",
              "Neutralia;10;3;1;1;1.000000;3;0;", "Southport;4;6;3;1;1.000000;3;0;"}));
    // Nodes 3, 4 and 5 carry the hexes of the port cities Harbourton (5,2), Eastport (8,1) and
    // Southport (4,6). Moving one of these cities means changing its node too.
    files["sea_nodes.csv"] = Crlf(
        "#ID;Name (seas only);..." +
        Join({"1;North Channel;0;0;6;1;7;0;6;0;", "2;South Channel;0;0;6;5;5;5;6;6;", "3;-;3;3;5;2;6;2;6;2;",
              "4;-;2;2;8;1;7;1;7;1;", "5;-;2;2;4;6;5;6;5;6;"}));
    files["convoys.csv"] = Crlf(
        "#Convoys\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination port ID;" +
        Join({"1;1;0;5;3;5;", "2;2;1;3;4;3;"}));
    files["PlayerDefinedPlaces.txt"] = Crlf("#Player defined places\n#Format: hexX;hexY\n1;2\n8;2\n-1;-1\n");
    files["flags.txt"] = Crlf("# flag no;flag value\n7;3;\n120;-2;\n39999;1;\n");
    // Country 1 has the long list of keys, country 2 a single one, and countries 3 to 5 only their
    // heading, so the table also covers countries with nothing set.
    files["ai_data.csv"] = Crlf(
        "# ai data\nCountry;1\nMakesSeaInvasions;1\nMaxNumberOfFrontsForSeaInvasion;3\nDoNotAttackCities;10;3\n"
        "FortLevelToHoldAtAllCost;4\nExtraCitiesToGarrison;1;1;2;5\nCurrentTargets;8;2;1;9;3;2\n"
        "ObligatorySeaInvasionTargets;8;1\nSeaZonesToPatrol;1;2;2;3\nDesiredLandForcesStructure;5;5;5;5;5\n"
        "DesiredTechLevels;2;2;2;2;2;2;1\nDesiredStrategicMovementPoints;4\n"
        "NewUnitPurchasePreferences;1;2;3;4;5;6;7;8;9;10;11;12;13;14\nCurrentSeaInvasionTarget;4\n"
        "MultipleSideAttackPreferences;6;5;4\nOneSideAttackPreferences;3;3;3\nAllianceEntryPolicy;1\n"
        "CountriesToPress;2;4\nTransportsUnitsToFrontsBySea;1\nPurchaseQueue;0;4;20\n"
        "NewUnitPurchaseData;3;0.5;2;0.25;1;0.125\nMinRatioToPatchFront;1.75\nMaxUnitCountOnFront;12\n"
        "MaxCoveringUnitDistance;2\nMaxSafeMoveCost;6\nShoreBombardmentSingleUse;50;25\n"
        "CarrierTargetsPriorities;9;8;7;6;5;4;3;2;1\nCountry;2\nMakesSeaInvasions;0\nCountry;3\nCountry;4\nCountry;5\n");
    files["airrecon_units.csv"] = Crlf("#Hexes with units spoted with air recon\nCountry;1;\n8;2;\nCountry;2;\n1;2;\n2;2;");
    // Unlike its neighbours this table is UTF-16 with bare '\n', so the helpers that split rows
    // byte by byte, such as WithField, do not fit it.
    files["airship_attacks.csv"] =
        EncodeUtf16le(L"#Defender country ID;report\n1;Bombers hit Northcap;\n1;Raid on Harbourton;\n2;Strike at Eastport;");
    // These files describe a game already under way, so the form for a new game goes without them.
    if (savedForm) {
        files["topography.csv"] = Crlf(
            "#Topography of terrain at the beginning of turn:\nCountry;1;\nNew Group;\nCity;1;1;\nCity;5;2;\n"
            "Country;2;\nNew Group;\nCity;8;1;\nNew Group;\nCity;9;3;\nCountry;3;\nCountry;4;\nCountry;5;");
        std::string supply = "# cities supply info:", convoy = "# cities convoy info:";
        // The hexes of cities.csv in the same order. A city added or moved there needs the same
        // change here, and the loop's count of 8 with it.
        const char* hexes[] = {"1;1;", "5;2;", "2;5;", "8;1;", "9;5;", "9;3;", "10;3;", "4;6;"};
        for (int i = 0; i < 8; ++i) {
            supply += std::string("\n") + hexes[i];
            convoy += std::string("\n") + hexes[i];
            for (int c = 0; c < kFixtureCountries; ++c) {
                // Shifts the row by one for each city, so that swapped cities or countries show:
                // city 0 begins 0, 1, 2, 3, 4 and city 3 begins 3, 4, 5, 6, 0.
                supply += std::to_string((i + c) % 7) + ";";
                // Gives 1 only where city index and country index are both odd: city 1 begins 0,
                // 1, 0, 1, 0, and city 2 is all zeros.
                convoy += std::to_string((i * c) % 2) + ";";
            }
        }
        files["cities_supply_info.csv"] = Crlf(supply);
        files["cities_convoy_info.csv"] = Crlf(convoy);
        // The game's own encoder turns this single report into bytes, so the fixture follows the
        // report format without spelling it out.
        sReport report;
        report.kind = kReportProduction;
        report.year = 1939;
        report.month = 9;
        report.day = 1;
        report.turn = 1;
        report.countryId = 1;
        report.text = L"Production: 12 points";
        files["reports.dat"] = cReportLog::Encode({report});
        files["auto_events.csv"] = "3;1\r\n7;2\r\n";
    }
    return files;
}

// Writes a complete scenario folder: the tables of FixtureFiles first, then the map, countries,
// relations and losses through the game's own writers, then the remaining small files. A failed
// ASSERT leaves only this function, so the caller would go on with a folder that is partly
// written.
void PutFixture(const GameFolder& folder, const std::string& relativeFolder, bool savedForm) {
    for (const auto& [name, bytes] : FixtureFiles(savedForm)) folder.Put(relativeFolder + "/" + name, bytes);
    cMap map;
    sMapSourceError error;
    // The map is built from the readable text at the top and saved in the game's format; a mistake
    // in that text is reported with its line.
    ASSERT_TRUE(BuildMapFromSource(kFixtureMapSource, map, error)) << error.line;
    ASSERT_TRUE(map.WriteFile(folder.Path(relativeFolder + "/map.brv")));

    cCountryList countries;
    const wchar_t* names[kFixtureCountries] = {L"Northland", L"Eastmark", L"Southport", L"Westholm", L"Endturn"};
    const int alliances[kFixtureCountries] = {kAlliesLeader, kAxisLeader, kAlliesMember, kAllianceNeutral,
                                              kAllianceNeutral};
    // Ids are the index plus one, matching the owner numbers 1 to 5 in the tables and on the map.
    for (int i = 0; i < kFixtureCountries; ++i) {
        cCountry record;
        record.id = i + 1;
        record.isActive = true;
        record.name = names[i];
        record.alliance = alliances[i];
        // The first country gets 10, the next 9 and so on down; the last one gets -1 instead.
        record.politicalStrength = i == kFixtureCountries - 1 ? -1 : 10 - i;
        // Only the first colour differs by country, in its lowest byte: 0x30 for the first, 0x31
        // for the second.
        record.colors = {0xFF102030u + static_cast<uint32_t>(i), 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
        countries.AppendCopyOf(record);
    }
    cRelationsMatrix relations;
    relations.Reset(kFixtureCountries);
    // These writers get the folder relative to the game folder, not the full path that
    // map.WriteFile gets. That fits because GameFolder has made its folder the working directory.
    const std::wstring to = DecodeUtf8(relativeFolder);
    ASSERT_TRUE(WriteCountries(to, countries));
    ASSERT_TRUE(WriteRelations(to, countries, relations));
    ASSERT_TRUE(WriteLosses(to, countries, relations));
    // Each link is listed in both directions. Only the one between nodes 1 and 2 names a gate hex,
    // 7,4; the others have -1,-1.
    folder.Put(relativeFolder + "/sea_edges.csv",
               Crlf("#From;To;Gate X;Gate Y\n1;2;7;4\n2;1;7;4\n1;3;-1;-1\n3;1;-1;-1\n1;4;-1;-1\n4;1;-1;-1\n2;5;-1;-1\n"
                    "5;2;-1;-1\n"));
    // A heading without rows: the file is there, but the diagram is empty.
    folder.Put(relativeFolder + "/cities_diagram.csv", Crlf("#From X;From Y;To X;To Y;Type\n"));
    // Copied from the Europe1939 scenario in the game folder, so these tests need that folder and
    // follow changes to its constants.
    folder.Put(relativeFolder + "/consts.csv",
               ReadBytes(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv"));
    folder.Put(relativeFolder + "/Info.ini",
               Crlf("[Save]\nScenarioName = Fixture\nImpulse = 1\nGameMonth = 9\nGameYear = 1939\n[Duration]\n"
                    "Turns = 100\n[Map]\nSmallUnitsSize = 1\nLargeUnitsSize = 2\n"));
}

// The loaded game is the program's current one, not a member, so without this it would outlive the
// fixture and reach the next test.
cLoadedGame::~cLoadedGame() { DeleteCurrentGame(); }

// Replaces whatever game is current with the one the pattern names. The game is deleted first, and
// game_ is cleared with it, so a load that ends in a fatal error leaves a null pointer instead of
// one to the deleted game.
void cLoadedGame::Load(std::wstring_view pattern, bool savedGame) {
    DeleteCurrentGame();
    game_ = nullptr;
    sLoadRequest request;
    request.folderPattern = pattern;
    request.mode = savedGame ? kStartSavedGame : kStartNewGame;
    auto host = std::make_unique<cRecordingHost>();
    // The plain pointer is taken before ownership moves into the load; afterwards host would be
    // null, and MessageBoxes needs the recorder.
    host_ = host.get();
    LoadNewScenario(request, std::move(host));
    game_ = CurrentGame();
    // Ends only Load when it fails, so a test that goes on to Describe or Save must have a loaded
    // game first.
    ASSERT_NE(game_, nullptr);
    game_->saveSettingsOnEnd = false;
    // A new game's tables are sized by its first supply pass, which comes with the end of impulse.
    if (!savedGame) game_->ResetCitySupplyTables();
}

// The time stamp is fixed, so it is the same in every save a test makes. The folder is created
// beforehand, and game_ must come from a successful Load.
bool cLoadedGame::Save(const std::wstring& folder) {
    std::filesystem::create_directories(ResolvePath(std::wstring_view(folder)));
    sLocalTime at;
    at.year = 2041;
    at.month = 3;
    at.day = 4;
    at.hour = 5;
    at.minute = 6;
    return game_->WriteSaveFiles(folder, at);
}

std::vector<std::wstring> cLoadedGame::MessageBoxes() const {
    std::vector<std::wstring> boxes;
    for (const std::wstring& call : host_->calls)
        if (call.rfind(L"message box: ", 0) == 0) boxes.push_back(call.substr(13));
    return boxes;
}

namespace {

std::string Narrow(const std::wstring& text) { return EncodeUtf8(text); }

// Writes one line for a unit. The casts are separate ifs, not a chain, so a unit gets the part of
// every class it belongs to. Linked objects appear by id, with -1 for none, because addresses
// would differ from one load to the next.
void DescribeUnit(std::ostringstream& s, const cUnit& u) {
    s << u.GetCategory() << '/' << u.GetType() << " #" << u.id << ' ' << Narrow(u.GetName()) << " own" << u.owner << " @"
      << u.column << ',' << u.row << " res" << u.inReserve << " spot" << u.spottedLevel << " tws" << u.turnsWithoutSupply
      << " av" << u.availableIn << " cmd" << (u.commander ? u.commander->id : -1);
    if (const auto* j = dynamic_cast<const cJednostka*>(&u))
        s << " lvl" << j->level << " str" << j->GetStrengthPercent() << " ap"
          << j->GetActionPoints() << '/' << j->GetStartingActionPoints() << " att" << j->attacked << j->wasAttacked
          << " ss" << j->GetSupplySourceCol() << ',' << j->GetSupplySourceRow() << " sup" << j->GetSupply() << " sb"
          << j->shoreBombardmentEffect;
    if (const auto* l = dynamic_cast<const cJednostkaLadowa*>(&u))
        s << " tr" << (l->transporter ? l->transporter->id : -1) << '/' << l->transporterId << " fz" << l->freezeTime
          << " ai" << l->computerOrder << ',' << l->computerTargetColumn << ',' << l->computerTargetRow << ','
          << l->computerUltimateTargetColumn << ',' << l->computerUltimateTargetRow << " ev" << l->eventsEffect << " pd"
          << l->turnsSinceParadrop << " tb" << l->trenchBonus << " last" << l->lastColumn << ',' << l->lastRow;
    if (const auto* m = dynamic_cast<const cMulberry*>(&u)) s << " months" << m->remainingMonths;
    if (const auto* a = dynamic_cast<const cJednostkaLotnicza*>(&u)) s << " recon" << a->airReconDone;
    if (const auto* n = dynamic_cast<const cJednostkaMorska*>(&u))
        s << " fleet" << (n->fleet ? n->fleet->id : -1) << " hp" << n->hitPoints << '/' << n->maxHitPoints << " flags"
          << n->shoreBombardmentDone << n->airstrikeDone << n->reconDone << n->canBeRepaired << " port"
          << n->lastTurnInPort << " carries" << (n->carriedUnit ? n->carriedUnit->id : -1);
    s << '\n';
}

// Prints the count and then the units in list order, so a changed order shows in the text as well
// as a lost unit.
template <class List>
void DescribeList(std::ostringstream& s, const char* title, const List& list) {
    s << title << ' ' << list.size() << '\n';
    for (const cUnit* u : list) DescribeUnit(s, *u);
}

void DescribeCities(std::ostringstream& s, const char* title, const std::vector<cCity*>& cities) {
    s << ' ' << title;
    for (const cCity* c : cities) s << ' ' << c->column << ',' << c->row;
}

}  // namespace

// Turns the loaded game into text, so that two states can be compared as strings. Two equal texts
// prove equality only for the values printed here; a newly saved value has to be added before a
// comparison can notice its loss. Needs a successful Load, since game_ is used unchecked.
std::string cLoadedGame::Describe() const {
    const cGame& g = *game_;
    const sUnitLists& units = g.units;
    std::ostringstream s;
    DescribeList(s, "land", units.landUnits);
    DescribeList(s, "transports", units.landUnitsOnTransports);
    DescribeList(s, "amphibious", units.landUnitsOnAmphibious);
    DescribeList(s, "air", units.airUnits);
    DescribeList(s, "naval", units.navalUnits);
    DescribeList(s, "pool", units.landAirPool);
    DescribeList(s, "navalpool", units.navalPool);
    const sNextIds& n = units.nextIds;
    s << "next " << n.convoy << ' ' << n.fleet << ' ' << n.naval << ' ' << n.land << ' ' << n.air << '\n';
    for (const sCommander* c : units.commanders)
        s << "cmd " << c->id << ' ' << Narrow(c->name) << ' ' << c->country << ' ' << c->type << ' ' << c->skill << ' '
          << c->experience << ' ' << c->state << " leads" << (c->unit ? c->unit->id : -1) << '\n';
    for (const cFleet* f : g.fleets) {
        s << "fleet " << f->id << ' ' << Narrow(f->GetName()) << ' ' << f->owner << ' ' << f->node << ' ' << f->formation
          << f->moved << ' ' << f->aiOrder << ' ' << f->aiDestinationNode << ' ' << f->aiInvasionColumn << ','
          << f->aiInvasionRow << ' ' << f->active << " ships";
        for (const auto* ship : f->ships) s << ' ' << ship->id;
        s << '\n';
    }
    for (const cCity* c : g.cities) {
        s << "city " << Narrow(c->GetName()) << ' ' << c->column << ',' << c->row << ' ' << c->type << ' '
          << c->victoryPoints << ' ' << c->productionPoints << ' ' << c->supply << ' ' << c->productionDamage << " sup";
        // Printed at whatever length the table has, so a table of the wrong size shows too. For a
        // new game, Load calls ResetCitySupplyTables to size it.
        for (int v : c->supplyTable) s << ' ' << v;
        s << " conv";
        for (bool v : c->convoyFlags) s << ' ' << v;
        s << '\n';
    }
    for (const auto& node : g.seaGraph.Nodes())
        s << "node " << node.id << ' ' << Narrow(node.name) << ' ' << node.maxPortSize << ' ' << node.portSize << '\n';
    // Each convoy's two ends are read through their pointers, so both must be set by the time this
    // runs.
    for (const auto& list : g.convoyTable->AllConvoys())
        for (const sConvoy& v : list)
            s << "convoy " << v.id << ' ' << v.owner << ' ' << v.type << ' ' << v.value << ' ' << v.departure->column
              << ',' << v.departure->row << ' ' << v.destination->column << ',' << v.destination->row << '\n';
    for (const auto& country : g.countries) {
        s << "country " << country->id;
        // A name that is not set prints as "-", while an empty one leaves nothing between the
        // bars, so the two stay apart.
        for (const auto& name : country->unitTypeNames) s << '|' << (name ? Narrow(*name) : "-");
        s << " recon";
        for (const cUnit* u : country->discoveredUnits) s << ' ' << u->GetCategory() << '#' << u->id;
        s << " reports";
        for (const auto& r : country->airAttackReports) s << " [" << Narrow(r) << ']';
        const sCountryAiData& ai = country->aiData;
        s << " ai " << ai.makesSeaInvasions << ai.transportsUnitsToFrontsBySea << ' ' << ai.maxFrontsForSeaInvasion << ' '
          << ai.currentSeaInvasionTarget << ' ' << ai.fortLevelToHoldAtAllCost << ' '
          << ai.desiredStrategicMovementPoints << ' ' << ai.allianceEntryPolicy << ' ' << ai.minRatioToPatchFront << ' '
          << ai.maxUnitCountOnFront << ' ' << ai.maxCoveringUnitDistance << ' ' << ai.maxSafeMoveCost << ' '
          << ai.shoreBombardmentSingleUse[0] << ',' << ai.shoreBombardmentSingleUse[1];
        DescribeCities(s, "dna", ai.doNotAttackCities);
        DescribeCities(s, "garrison", ai.extraCitiesToGarrison);
        DescribeCities(s, "obligatory", ai.obligatorySeaInvasionTargets);
        for (const auto& t : ai.currentTargets) s << " t" << t.a << ',' << t.b << ',' << t.c;
        for (const auto& p : ai.seaZonesToPatrol) s << " z" << p.a << ',' << p.b;
        for (int v : ai.purchaseQueue) s << " q" << v;
        for (int v : ai.countriesToPress) s << " p" << v;
        for (int v : ai.desiredLandForcesStructure) s << " l" << v;
        for (int v : ai.desiredTechLevels) s << " tl" << v;
        for (int v : ai.newUnitPurchasePreferences) s << " np" << v;
        for (const auto& d : ai.newUnitPurchaseData) s << " nd" << d.count << ':' << d.ratio;
        for (int v : ai.multipleSideAttackPreferences) s << " m" << v;
        for (int v : ai.oneSideAttackPreferences) s << " o" << v;
        for (int v : ai.carrierTargetsPriorities) s << " c" << v;
        s << " topo";
        // The range expression still means the outer g, the game; inside the loop g is one group
        // of cities. The brackets keep groups apart, as in "[ 1,1 5,2 ]".
        for (const auto& g : g.strategicMovement->CountryGroups(country->id)) {
            s << " [";
            for (const cCity* city : g.cities) s << ' ' << city->column << ',' << city->row;
            s << " ]";
        }
        s << '\n';
    }
    s << "places";
    for (int i = 0; i < kPlayerDefinedPlaces; ++i)
        s << ' ' << g.map->GetPlayerDefinedPlace(i).column << ',' << g.map->GetPlayerDefinedPlace(i).row;
    s << "\nflags";
    // Only flags other than zero are printed, with their index, as the array is long: the
    // fixture's second entry reads "120=-2".
    for (size_t i = 0; i < g.eventFlags.size(); ++i)
        if (g.eventFlags[i]) s << ' ' << i << '=' << g.eventFlags[i];
    s << '\n';
    return s.str();
}

namespace {

// The data lines of a table: where each begins and ends in the bytes.
std::vector<std::pair<size_t, size_t>> DataLines(const std::string& table) {
    // Holds offsets instead of copies, so that WithField can replace part of the table and leave
    // every other byte alone. Empty lines and lines starting with '#' are left out wherever they
    // stand; a first line without '#' counts as row 0.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Equality is allowed so that an empty table, or one ending in a newline, takes one more
    // harmless turn: the line found is empty and the loop breaks.
    while (start <= table.size()) {
        size_t end = table.find_first_of("\r\n", start);
        if (end == std::string::npos) end = table.size();
        if (end > start && table[start] != '#') lines.emplace_back(start, end);
        if (end == table.size()) break;
        // Steps over "\r\n" as one line end, and over a lone '\r' or '\n' by one byte.
        start = end + (table.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// Drops empty fields, so positions count only the filled ones: "5;Corps;;Panzer Corps;Korps;"
// gives four fields, with "Panzer Corps" at 2.
std::vector<std::string> SplitRow(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ';'))
        if (!field.empty()) fields.push_back(field);
    return fields;
}

}  // namespace

// Returns a copy of the table with one field replaced; row and field count from 0. In "1;2;",
// field 1 set to 9 gives "1;9;". The value goes in as it stands, so one with a ';' in it adds a
// field. A row that does not exist throws from at().
std::string WithField(const std::string& table, int row, int field, const std::string& value) {
    const auto lines = DataLines(table);
    const auto [begin, end] = lines.at(static_cast<size_t>(row));
    const std::string line = table.substr(begin, end - begin);
    // Walk the non-empty fields, so that a row with a trailing ';' keeps it.
    size_t at = 0;
    int index = 0;
    while (at < line.size()) {
        size_t next = line.find(';', at);
        if (next == std::string::npos) next = line.size();
        if (next > at) {
            // at and next count from the start of the line, so begin is added to cut the whole
            // table at the right bytes.
            if (index == field) return table.substr(0, begin + at) + value + table.substr(begin + next);
            ++index;
        }
        // An empty field has next equal to at and is passed over without raising index, which
        // keeps the numbering the same as in SplitRow.
        at = next + 1;
    }
    // A field beyond the end of the row throws, so a test with a wrong index cannot go on with an
    // unchanged table.
    throw std::out_of_range("no such field");
}

// Uses the same numbering as WithField, so a test can read a field and then replace it with the
// same two indexes.
std::string FieldText(const std::string& table, int row, int field) {
    const auto [begin, end] = DataLines(table).at(static_cast<size_t>(row));
    return SplitRow(table.substr(begin, end - begin)).at(static_cast<size_t>(field));
}

int DataRows(const std::string& table) { return static_cast<int>(DataLines(table).size()); }

// Counts filled fields only: neither a trailing ';' nor an empty cell adds one.
int FieldsOfRow(const std::string& table, int row) {
    const auto [begin, end] = DataLines(table).at(static_cast<size_t>(row));
    return static_cast<int>(SplitRow(table.substr(begin, end - begin)).size());
}

// Runs the load and returns its fatal line, or an empty string if none came. It relies on a fatal
// handler that throws FatalError being in place, such as FatalAsException; other exceptions pass
// through.
std::wstring FatalLineOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const FatalError& e) {
        return e.line.empty() ? L"(empty fatal line)" : e.line;
    }
    return L"";
}
