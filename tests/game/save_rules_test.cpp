// What play and the events do leaves a game whose next save loads: whoever may no longer stand where they are
// leaves when alliances change, an effect that would break a rule of the saves is refused, every sum stays in its
// stored range, and a game that breaks a rule anyway keeps its previous save instead of writing one that would
// not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "countries/country.h"
#include "events/event_manager.h"
#include "game/country_units.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/save_game.h"
#include "game/whole_game_check.h"
#include "kit/game_lock.h"
#include "kit/stored_ranges.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

constexpr int kNorthland = 1, kEastmark = 2, kSouthport = 3;

sEventEffect MakeEffect(const wchar_t* method, std::initializer_list<double> params, const wchar_t* name = L"") {
    sEventEffect effect;
    effect.method = method;
    effect.line = 7;
    effect.eventId = 900;
    int k = 0;
    for (double p : params) effect.param[static_cast<size_t>(k++)] = p;
    effect.paramString[0] = name;
    return effect;
}

void Fire(cGame& game, const sEventEffect& effect) {
    dynamic_cast<cEventManager&>(*game.eventManager).ExecuteEffect(effect, game);
}

std::string Joined(const std::vector<sContradiction>& found) {
    std::string text;
    for (const sContradiction& c : found) text += EncodeUtf8(c.Where()) + "\n";
    return text;
}

std::string Contradictions(cGame& game) {
    GameLockGuard lock(__FILE__, __LINE__);
    return Joined(FindContradictions(game));
}

// A free land hex the country holds and owns, away from cities.
sHexCoord FreeHexOf(const cGame& game, int country) {
    const cMap& map = *game.map;
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row) {
            const sHex& hex = map.GetHex(column, row);
            if (!hex.IsWater() && !hex.unit && !hex.city && hex.controller == country && hex.owner == country)
                return {column, row};
        }
    ADD_FAILURE() << "no free hex of country " << country;
    return {-1, -1};
}

// A game of the folder's scenario, saved as the player saves it into data\save\<name> and loaded from there: the
// load's fatal line, "" when it loaded; "not saved: ..." when the save refused.
std::wstring SaveAndLoad(std::unique_ptr<cLoadedGame>& game, const std::wstring& name) {
    const sSaveResult saved = (*game)->Saves().SaveToFolder(L"data\\save\\" + name);
    if (!saved.Saved()) return L"not saved: " + saved.reason;
    game.reset();
    return FatalLineOf([&] {
        cLoadedGame loaded;
        loaded.Load(MakeFolderPattern(eGameFolder::kSaves, name), true);
    });
}

// The shipped Europe 1939 as a new game.
std::unique_ptr<cLoadedGame> NewEurope(const GameFolder& folder) {
    PutEurope(folder);
    auto game = std::make_unique<cLoadedGame>();
    game->Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
    return game;
}

}  // namespace

// The fixture: a unit of Northland stands on the land of its ally Southport; Southport turns to the Axis, and
// then back to the Allies again by its leader's peace.
TEST(SaveRules, AnAllyLeavesTheLandOfACountryThatChangesSides) {
    FixtureFolder fixture;
    fixture.folder.MakeFolder("data/save");
    auto game = std::make_unique<cLoadedGame>();
    game->Load(kFixtureScenario, false);
    cGame& g = **game;
    const sHexCoord hex = FreeHexOf(g, kSouthport);
    Fire(g, MakeEffect(L"Hex.AddLandUnit", {static_cast<double>(hex.column), static_cast<double>(hex.row), kNorthland,
                                           kInfantry, 1, 100},
                       L"Guard"));
    cUnit* guard = g.map->GetHex(hex.column, hex.row).unit;
    ASSERT_NE(guard, nullptr) << "an ally's land takes the unit";
    ASSERT_EQ(Contradictions(g), "");

    Fire(g, MakeEffect(L"Country.SetOrientation", {kSouthport, kProAxis}));
    Fire(g, MakeEffect(L"Country.SetAllianceEntry", {kSouthport, 100}));
    ASSERT_TRUE(g.countries.ById(kSouthport)->IsInAlliance(kAxisMember));
    EXPECT_EQ(g.map->GetHex(hex.column, hex.row).unit, nullptr);
    EXPECT_TRUE(std::find(g.units.landAirPool.begin(), g.units.landAirPool.end(), guard) != g.units.landAirPool.end())
        << "the unit waits in its pool";
    EXPECT_TRUE(fixture.log.Contains(L"may no longer stand on")) << "the log says who left";
    EXPECT_EQ(Contradictions(g), "");
    EXPECT_EQ(SaveAndLoad(game, L"sides"), L"");
}

// The shipped scenario, as found from outside: an event puts a German garrison on free Slovak land, Slovakia
// leans to Moscow and joins the Comintern.
TEST(SaveRules, AGermanGarrisonLeavesSlovakiaWhenItJoinsTheComintern) {
    constexpr int kGermany = 4, kSlovakia = 5;
    GameFolder folder;
    FatalAsException fatal;
    CapturedLog log;
    auto game = NewEurope(folder);
    cGame& g = **game;
    const sHexCoord hex = FreeHexOf(g, kSlovakia);
    Fire(g, MakeEffect(L"Hex.AddLandUnit", {static_cast<double>(hex.column), static_cast<double>(hex.row), kGermany,
                                           kInfantry, 1, 100},
                       L"Garrison"));
    ASSERT_NE(g.map->GetHex(hex.column, hex.row).unit, nullptr);
    Fire(g, MakeEffect(L"Country.SetOrientation", {kSlovakia, kProCommunist}));
    Fire(g, MakeEffect(L"Country.SetAllianceEntry", {kSlovakia, 100}));
    ASSERT_TRUE(g.countries.ById(kSlovakia)->IsInAlliance(kCominternMember));
    EXPECT_EQ(g.map->GetHex(hex.column, hex.row).unit, nullptr);
    EXPECT_EQ(Contradictions(g), "");
    EXPECT_EQ(SaveAndLoad(game, L"slovakia"), L"");
}

// Berlin has its place in the city graph, which is read again at every load: it cannot become a resources site.
TEST(SaveRules, ACityOfTheCityGraphDoesNotBecomeAResourcesSite) {
    GameFolder folder;
    FatalAsException fatal;
    CapturedLog log;
    auto game = NewEurope(folder);
    cGame& g = **game;
    const cCity* berlin = g.map->GetHex(54, 52).city;
    ASSERT_NE(berlin, nullptr);
    const int type = berlin->type;
    Fire(g, MakeEffect(L"City.SetType", {54, 52, CITY_RESOURCES}));
    EXPECT_EQ(berlin->type, type);
    EXPECT_TRUE(log.Contains(L"ERROR: effect City.SetType at line 7 of event 900: Berlin at (54, 52) is a city of the "
                             L"city graph"))
        << "the refusal names effect, line and event";
    EXPECT_EQ(Contradictions(g), "");
    EXPECT_EQ(SaveAndLoad(game, L"berlin"), L"");
}

// The refresh of the impulse adds the landing ships' loads to the amphibious maximum: a maximum at its bound stays
// there.
TEST(SaveRules, TheAmphibiousMaximumStaysInItsRangeWhenTheShipsAreAdded) {
    FixtureFolder fixture;
    fixture.folder.MakeFolder("data/save");
    auto game = std::make_unique<cLoadedGame>();
    game->Load(kFixtureScenario, false);
    cGame& g = **game;
    cCountry& eastmark = *g.countries.ById(kEastmark);  // its landing ship carries Marine Tanks
    Fire(g, MakeEffect(L"Country.ChangeAIP", {kEastmark, 1000000}));
    ASSERT_EQ(eastmark.amphibiousInvasionPoints, kMaxCount);
    eastmark.amphibiousInvasionMax = eastmark.amphibiousInvasionPoints;
    AddAmphibiousShipCapacity(eastmark, g);
    EXPECT_EQ(eastmark.amphibiousInvasionMax, kMaxCount);
    EXPECT_EQ(Contradictions(g), "");
    EXPECT_EQ(SaveAndLoad(game, L"landing"), L"");
}

// A game that breaks a rule of its saves all the same does not read back: the previous save stays byte for byte,
// and the log names the rule in the folder being written.
TEST(SaveRules, AGameThatBreaksARuleKeepsThePreviousSave) {
    UseSaveTexts();
    FixtureFolder fixture;
    fixture.folder.MakeFolder("data/save");
    cLoadedGame game;
    game.Load(kFixtureScenario, false);
    cGame& g = *game;
    ASSERT_TRUE(g.Autosave());
    const auto before = Snapshot(fixture.folder.Path("data/save/autosave"));
    ASSERT_FALSE(before.empty());
    // A corps put on a neutral's land, as a rule that forgot to ask would.
    cUnit* corps = nullptr;
    for (cJednostkaLadowa* unit : g.units.landUnits)
        if (unit->owner == kNorthland && unit->GetType() != kArtificialHarbour) corps = unit;
    ASSERT_NE(corps, nullptr);
    const sHexCoord neutral = FreeHexOf(g, 4);
    g.map->GetHex(corps->column, corps->row).unit = nullptr;
    corps->column = neutral.column;
    corps->row = neutral.row;
    g.map->GetHex(neutral.column, neutral.row).unit = corps;

    EXPECT_FALSE(g.Autosave());
    EXPECT_EQ(Snapshot(fixture.folder.Path("data/save/autosave")), before);
    EXPECT_TRUE(fixture.log.Contains(L"does not read back: data\\save\\autosave\\land_units.csv line "))
        << "the broken rule is named in the folder being written, at the row's line";
    EXPECT_TRUE(fixture.log.Contains(L", field Hex X, Hex Y: unit"));
    EXPECT_TRUE(fixture.log.Contains(L"the previous save there is unchanged"));

    // The player is told which rule in a box, for the autosave as for a save he asked for.
    auto& host = dynamic_cast<cRecordingHost&>(g.Host());
    const std::wstring rule = L"rule <data\\save\\Named\\land_units.csv line ";
    const sSaveResult named = g.Saves().Save(L"Named", false);
    EXPECT_EQ(named.outcome, eSaveOutcome::kRuleBroken);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back().rfind(L"text dialog: ", 0), 0u) << EncodeUtf8(host.calls.back());
    EXPECT_NE(host.calls.back().find(L"not saved as <Named>: " + rule), std::wstring::npos) << EncodeUtf8(host.calls.back());
    EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("data/save/Named")));
    EXPECT_FALSE(g.Autosave());
    EXPECT_EQ(host.calls.back().rfind(L"text dialog: ", 0), 0u) << EncodeUtf8(host.calls.back());
    EXPECT_NE(host.calls.back().find(L"rule <data\\save\\autosave\\land_units.csv"), std::wstring::npos)
        << EncodeUtf8(host.calls.back());
}
