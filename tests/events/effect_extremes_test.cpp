// Every effect of every family fired with extreme parameters on Europe 1939: whatever it is given, nothing it
// stores lies outside what a save holds, an absurd value is refused with a line naming the effect, its line and
// its event, and the saved game loads again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "countries/country_list.h"
#include "countries/diplomacy.h"
#include "events/event_methods.h"
#include "game/diplomacy_order.h"
#include "game/whole_game_check.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/sea_graph.h"
#include "tests/events/europe_game.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kEventId = 9999;

// What the parameters not under test name: real things of Europe 1939, so that every effect has something to act on.
struct sLegal {
    int countries[2] = {4, 1};  // Germany, the United Kingdom
    int unitHex[2] = {0, 0};    // a hex a land unit holds
    int freeHex[2] = {0, 0};    // a land hex no unit holds
    int portCity[2] = {0, 0};
    int beach[2] = {0, 0};
    int seaZone = 0;            // where ships are
    int port = 0;
    int commander = 0;

    explicit sLegal(cGame& g) {
        const cJednostkaLadowa* unit = g.units.landUnits.front();
        unitHex[0] = unit->column;
        unitHex[1] = unit->row;
        for (const sHex& hex : g.map->Hexes()) {
            if (hex.IsWater() || hex.unit) continue;
            if (freeHex[0] == 0) {
                freeHex[0] = hex.column;
                freeHex[1] = hex.row;
            }
            if (hex.beach && beach[0] == 0) {
                beach[0] = hex.column;
                beach[1] = hex.row;
            }
        }
        for (const cCity* city : g.cities)
            if (city->IsPort() && g.seaGraph.FindNodeByMainHex(city->column, city->row) != -1) {
                portCity[0] = city->column;
                portCity[1] = city->row;
                break;
            }
        for (const cFleet* fleet : g.fleets)
            if (g.seaGraph.IsValidId(fleet->node) && !g.seaGraph.Node(fleet->node).IsPort()) {
                seaZone = fleet->node;
                break;
            }
        for (const sWezelGrafuMorz& node : g.seaGraph.Nodes())
            if (node.IsPort()) {
                port = node.id;
                break;
            }
        commander = g.units.commanders.front()->id;
    }

    // The method's parameters, each naming what its kind asks for.
    sEventEffect Effect(const sEventMethod& row) const {
        sEventEffect effect;
        effect.method = row.name;
        effect.line = 100 + static_cast<int>(&row - EffectMethods().data());
        effect.eventId = kEventId;
        effect.paramString[0] = L"Extreme";
        int countriesUsed = 0, hexesUsed = 0;
        const int* lastHex = unitHex;
        for (int k = 0; k < std::max(row.params, row.KindCount()) && k < kEventParamCount; ++k) {
            double& p = effect.param[static_cast<size_t>(k)];
            switch (row.Kind(k)) {
                case eEventParamKind::kCountry:
                case eEventParamKind::kReceiver: p = countries[std::min(countriesUsed++, 1)]; break;
                case eEventParamKind::kHex:
                    lastHex = hexesUsed++ == 0 ? unitHex : freeHex;
                    p = lastHex[0];
                    break;
                case eEventParamKind::kHexOrReserve:
                    lastHex = freeHex;
                    p = lastHex[0];
                    break;
                case eEventParamKind::kCity:
                    lastHex = portCity;
                    p = lastHex[0];
                    break;
                case eEventParamKind::kBeach:
                    lastHex = beach;
                    p = lastHex[0];
                    break;
                case eEventParamKind::kRow: p = lastHex[1]; break;
                case eEventParamKind::kSeaNode:
                case eEventParamKind::kSeaZone: p = seaZone; break;
                case eEventParamKind::kPort: p = port; break;
                case eEventParamKind::kCommander: p = commander; break;
                case eEventParamKind::kTechnology: p = 1; break;
                case eEventParamKind::kFlag: p = 7; break;
                case eEventParamKind::kUnitType:
                case eEventParamKind::kLandType: p = 0; break;
                case eEventParamKind::kAirType: p = 20; break;
                case eEventParamKind::kShipType: p = 44; break;  // a cargo ship carries troops
                case eEventParamKind::kLevel:
                case eEventParamKind::kPosition:
                case eEventParamKind::kValue: p = 1; break;
            }
        }
        return effect;
    }
};

std::string Name(const sEventMethod& row) { return EncodeUtf8(row.name); }

}  // namespace

TEST(EffectExtremes, NothingAnEffectStoresLiesBeyondWhatASaveHoldsAndTheGameLoadsAgain) {
    EuropeGame e;
    SeedRandom(62);
    const sLegal legal(e.G());
    ASSERT_NE(legal.seaZone, 0);
    ASSERT_NE(legal.port, 0);
    ASSERT_NE(legal.portCity[0], 0);
    // ±1e300, ±2^31, not a number, the infinities, negative shares and counts, the edges of what a save holds.
    const double extremes[] = {1e300,  -1e300, 2147483648.0, -2147483648.0, 2147483647.0, kNaN,      kInfinity,
                               -kInfinity, -1.0, -0.5,         -1e6,          1e6,          1000000.5, -3.0};
    int failures = 0;
    auto check = [&](const std::string& what) {
        std::vector<sContradiction> found;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            found = FindContradictions(e.G());
        }
        if (!found.empty() && failures++ < 20) ADD_FAILURE() << what << ": " << EncodeUtf8(found.front().Where());
    };
    for (const double x : extremes) {
        const std::string value = std::to_string(x);
        for (const sEventMethod& row : EffectMethods()) {
            // Every value parameter at once, then each parameter of any kind alone.
            sEventEffect all = legal.Effect(row);
            bool anyValue = false;
            for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k)
                if (row.Kind(k) == eEventParamKind::kValue) {
                    all.param[static_cast<size_t>(k)] = x;
                    anyValue = true;
                }
            if (anyValue) {
                e.Manager().ExecuteEffect(all, e.G());
                check(Name(row) + " with every value " + value);
                // Not a number is absurd anywhere: refused with the effect's place.
                if (std::isnan(x) && row.family != eEffectFamily::kNoHandler) {
                    EXPECT_TRUE(e.log.Contains(L"ERROR: " + all.Place() + L": param")) << Name(row);
                }
            }
            for (int k = 0; k < std::max(row.params, row.KindCount()) && k < kEventParamCount; ++k) {
                sEventEffect one = legal.Effect(row);
                one.param[static_cast<size_t>(k)] = x;
                e.Manager().ExecuteEffect(one, e.G());
                check(Name(row) + " with param" + std::to_string(k) + " " + value);
            }
        }
        ASSERT_LT(failures, 20) << "more failures left out";
        EXPECT_EQ(e.Broken(), std::vector<std::wstring>{}) << value;
        // The save holds all of it and loads again.
        ASSERT_TRUE(e.game.Save(L"data\\save\\Extremes")) << value;
        try {
            e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Extremes"), true);
        } catch (const FatalError& error) {
            FAIL() << "the save after " << value << " does not load: " << EncodeUtf8(error.line);
        }
        check("the loaded game after " + value);
    }
    EXPECT_EQ(failures, 0);
}

// The invariant check (brv sim --check) reports a value the save's reader would refuse, with the reader's range.
TEST(EffectExtremes, TheInvariantCheckKnowsTheReadersRanges) {
    EuropeGame e;
    cGame& g = e.G();
    cCountry& germany = *g.countries.ById(4);
    cJednostkaMorska& repaired = *g.units.navalUnits.at(0);
    cJednostkaMorska& huge = *g.units.navalUnits.at(1);
    cJednostkaLadowa& unit = *g.units.landUnits.front();
    germany.productionPoints = 2e6;
    germany.diplomaticPoints = -1'000'001;
    germany.warEconomy = std::numeric_limits<float>::infinity();
    germany.allianceEntry = 101;
    repaired.hitPoints = repaired.maxHitPoints + 1;
    huge.hitPoints = 5000;
    unit.eventsEffect = 2'000'000;
    g.units.commanders.front()->skill = 1'000'001;
    g.cities.front()->supply = -1'000'001;
    const std::wstring reported[] = {
        L"country 4: PPs (column 22) is 2e+06, outside -1e+06 to 1e+06",
        L"country 4: DPs (column 23) is -1000001, outside -1000000 to 1000000",
        L"country 4: WarEconomy(%) (column 49) is inf",
        L"country 4: Alliance entry (column 11) is 101, outside 0 to 100",
        Format(L"(ID=%i) has %i hit points, above its Max HP %i", repaired.id, repaired.hitPoints, repaired.maxHitPoints),
        Format(L"ship %i: HP is 5000, outside 0 to 1000", huge.id),
        Format(L"land unit %i: EventsEffect is 2000000, outside -1000000 to 1000000", unit.id),
        L": Skill is 1000001, outside -1000000 to 1000000",
        L": Supply is -1000001, outside -1000000 to 1000000",
    };
    const std::vector<std::wstring> broken = e.Broken();
    for (const std::wstring& fragment : reported) {
        const bool found = std::any_of(broken.begin(), broken.end(),
                                       [&](const std::wstring& line) { return line.find(fragment) != std::wstring::npos; });
        EXPECT_TRUE(found) << EncodeUtf8(fragment);
    }
    // The save those values make does not load: the check saw what the reader refuses.
    ASSERT_TRUE(e.game.Save(L"data\\save\\Spoilt"));
    EXPECT_THROW(e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Spoilt"), true), FatalError);
}

namespace {

sEventEffect EffectOf(const wchar_t* method, std::vector<double> params, int line) {
    sEventEffect effect;
    effect.method = method;
    effect.line = line;
    effect.eventId = kEventId;
    for (size_t k = 0; k < params.size(); ++k) effect.param[k] = params[k];
    return effect;
}

}  // namespace

// Country.SetActive 0 on a country that still holds land is refused with a line naming the event and the line: the
// country would keep its land for good, and the next save would not load. Once its land, units and convoys have
// gone elsewhere, as the shipped events hand them on, it leaves the game.
TEST(EffectExtremes, ACountryLeavesTheGameOnlyOnceItHoldsNothing) {
    EuropeGame e;
    cGame& g = e.G();
    constexpr int kLithuania = 25, kSoviets = 6;
    ASSERT_TRUE(g.countries.ById(kLithuania)->isActive);
    e.Manager().ExecuteEffect(EffectOf(L"Country.SetActive", {kLithuania, 0}, 41), g);
    EXPECT_TRUE(g.countries.ById(kLithuania)->isActive);
    EXPECT_TRUE(e.log.Contains(L"ERROR: effect Country.SetActive at line 41 of event 9999: " +
                               g.countries.ById(kLithuania)->name + L" still controls land hex ("));
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});

    int line = 50;
    for (const wchar_t* method : {L"Country.KillAllLandUnits", L"Country.KillAllAirUnits", L"Country.KillAllNavalUnits",
                                  L"Country.KillAllUnitsInReserve"})
        e.Manager().ExecuteEffect(EffectOf(method, {kLithuania}, line++), g);
    e.Manager().ExecuteEffect(
        EffectOf(L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {kLithuania, kSoviets}, line++), g);
    e.Manager().ExecuteEffect(EffectOf(L"Country.SetActive", {kLithuania, 0}, line), g);
    EXPECT_FALSE(g.countries.ById(kLithuania)->isActive);
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
    ASSERT_TRUE(e.game.Save(L"data\\save\\Left"));
    EXPECT_EQ(FatalLineOf([&] { e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Left"), true); }), L"");
}

// Estonia out of the game as the shipped annexation leaves it (its land the Soviet Union's, its forces gone), then
// every effect that hands land, units, ships or convoys names it as the receiver: each is refused with a line
// naming the effect, its line and event, nothing reaches Estonia, and the save loads. Then every effect with
// every country parameter naming Estonia keeps the game whole.
TEST(EffectExtremes, ACountryOutOfTheGameIsHandedNothing) {
    EuropeGame e;
    cGame& g = e.G();
    SeedRandom(25);
    constexpr int kEstonia = 25, kSoviets = 6, kGermany = 4, kLithuania = 27;
    int line = 10;
    for (const auto& [method, params] : std::vector<std::pair<const wchar_t*, std::vector<double>>>{
             {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {kEstonia, kSoviets}},
             {L"Country.KillAllLandUnits", {kEstonia}},
             {L"Country.ChangeOwnershipOfAllAirUnits", {kEstonia, kSoviets}},
             {L"Country.ChangeOwnershipOfAllNavalUnits", {kEstonia, kSoviets}},
             {L"Country.KillAllUnitsInReserve", {kEstonia}},
             {L"Country.SetActive", {kEstonia, 0}}})
        e.Manager().ExecuteEffect(EffectOf(method, params, line++), g);
    ASSERT_FALSE(g.countries.ById(kEstonia)->isActive);
    const sLegal legal(g);
    const sHex& tallinn = e.Hex(79, 34);
    ASSERT_NE(tallinn.city, nullptr);
    const struct {
        const wchar_t* method;
        std::vector<double> params;
        int receiver;  // the parameter that names Estonia
    } cases[] = {
        {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {kLithuania, kEstonia}, 1},
        {L"HexStripe.ChangeControllerAndOwner", {79, 34, 3, kEstonia}, 3},
        {L"HexStripe.ChangeControllerOwnerAndOriginalOwner", {79, 34, 3, kEstonia}, 3},
        {L"Country.ChangeOwnershipOfAllNavalUnits", {kGermany, kEstonia}, 1},
        {L"Country.ChangeOwnershipOfAllAirUnits", {kGermany, kEstonia}, 1},
        {L"Hex.AddUnitAndPassControlOverHexIfEmpty", {double(legal.freeHex[0]), double(legal.freeHex[1]), kEstonia, 0, 1, 50}, 2},
        {L"City.FirePartisans", {79, 34, kEstonia, 0, 1, 60}, 2},
        {L"Hex.AddLandUnit", {-1, -1, kEstonia, 0, 1, 50}, 2},
        {L"Hex.AddAirUnit", {kEstonia, -1, -1, 20, 1, 5}, 0},
        {L"Hex.AddNavalUnit", {kEstonia, 42}, 0},
        {L"Hex.AddMulberry", {kEstonia, double(legal.beach[0]), double(legal.beach[1])}, 0},
        {L"SeaNode.AddNavalUnit", {double(legal.seaZone), kEstonia, 42, 5}, 1},
        {L"SeaNode.AddLandUnit", {double(legal.seaZone), 44, kEstonia, 0, 1, 50}, 2},
        {L"SeaNode.AddLandUnitWithDest", {double(legal.seaZone), 44, kEstonia, 0, 1, 50, double(legal.port), 0}, 2},
        {L"SeaNode.AddLandingLandUnit", {double(legal.seaZone), 44, kEstonia, 0, 1, 50, double(legal.beach[0]), double(legal.beach[1])}, 2},
        {L"Country.AddConvoy", {kEstonia, 0, 2, double(legal.portCity[0]), double(legal.portCity[1]), double(legal.portCity[0]), double(legal.portCity[1])}, 0},
    };
    const std::wstring estonia = g.countries.ById(kEstonia)->name;
    for (const auto& c : cases) {
        sEventEffect effect = EffectOf(c.method, c.params, line++);
        effect.paramString[0] = L"Handed";
        e.Manager().ExecuteEffect(effect, g);
        EXPECT_TRUE(e.log.Contains(Format(L"ERROR: %s: param%i names %s (country %i), which is not active", effect.Place(),
                                          c.receiver, estonia, kEstonia)))
            << EncodeUtf8(c.method);
        EXPECT_EQ(e.UnitsOf(kEstonia), 0) << EncodeUtf8(c.method);
        EXPECT_EQ(e.Broken(), std::vector<std::wstring>{}) << EncodeUtf8(c.method);
    }
    EXPECT_EQ(tallinn.controller, kSoviets);
    const std::vector<sConvoy>* convoys = g.convoyTable->ConvoysOf(kEstonia);
    EXPECT_TRUE(!convoys || convoys->empty());

    // Whatever else an event does with Estonia named everywhere leaves nothing to it. Setting it active again would
    // be a legal way back into the game, not a gift to a country out of it.
    sLegal everywhere(g);
    everywhere.countries[0] = everywhere.countries[1] = kEstonia;
    for (const sEventMethod& row : EffectMethods())
        if (std::wstring_view(row.name) != L"Country.SetActive") e.Manager().ExecuteEffect(everywhere.Effect(row), g);
    EXPECT_FALSE(g.countries.ById(kEstonia)->isActive);
    EXPECT_EQ(e.UnitsOf(kEstonia), 0);
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
    ASSERT_TRUE(e.game.Save(L"data\\save\\Estonia"));
    EXPECT_EQ(FatalLineOf([&] { e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Estonia"), true); }), L"");
}

// Every effect with legal but unusual parameters on every country of Europe 1939: the country named is each in
// turn (the other one the next), every value 0, then -1, then 1. However they add up, the invariants hold after
// each country and the game saves and loads again.
TEST(EffectExtremes, EveryEffectOnEveryCountryKeepsTheGameWholeAndItsSaveLoads) {
    EuropeGame e;
    SeedRandom(72);
    sLegal legal(e.G());
    const int countries = e.G().countries.Count();
    int failures = 0;
    for (const double value : {0.0, -1.0, 1.0}) {
        for (int country = 1; country <= countries && failures < 5; ++country) {
            legal.countries[0] = country;
            legal.countries[1] = country % countries + 1;
            for (const sEventMethod& row : EffectMethods()) {
                sEventEffect effect = legal.Effect(row);
                for (int k = 0; k < row.KindCount() && k < kEventParamCount; ++k)
                    if (row.Kind(k) == eEventParamKind::kValue || row.Kind(k) == eEventParamKind::kLevel)
                        effect.param[static_cast<size_t>(k)] = value;
                e.Manager().ExecuteEffect(effect, e.G());
            }
            const std::vector<std::wstring> broken = e.Broken();
            if (!broken.empty() && failures++ < 5)
                ADD_FAILURE() << "country " << country << ", value " << value << ": " << EncodeUtf8(broken.front())
                              << " (" << broken.size() << " lines)";
        }
        ASSERT_EQ(failures, 0);
        ASSERT_TRUE(e.game.Save(L"data\\save\\EveryCountry")) << value;
        const std::wstring line =
            FatalLineOf([&] { e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"EveryCountry"), true); });
        ASSERT_EQ(line, L"") << "the save after " << value << " does not load";
    }
}

// What an event may not set, on Europe 1939: the placeholder that closes each impulse (Neutral Powers, 30) joins no
// alliance, leans to none, presses and is pressed by nobody and fights nobody; every other country's political
// strength stays within 0-100; a technology level stays within the scenario's highest (consts row 89: 5, nuclear
// 3). Each effect is refused with its ERROR naming the effect, its line and its event, and changes nothing; a
// change of a level stops at the highest. The game stays whole, its save loads, and the closer still closes.
TEST(EffectExtremes, WhatAnEventMayNotSetIsRefusedWithItsPlace) {
    EuropeGame e;
    cGame& g = e.G();
    constexpr int kUk = 1, kGermany = 4, kItaly = 7, kSweden = 17, kCloser = 30;
    ASSERT_TRUE(g.countries.IsCloser(kCloser));
    cCountry& closer = *g.countries.ById(kCloser);
    const struct {
        const wchar_t* method;
        std::vector<double> params;
        const wchar_t* refusal;  // what the ERROR line says after the effect's place
    } cases[] = {
        {L"Country.SetOrientation", {kCloser, 4}, L"Neutral Powers (country 30) closes each impulse (political strength -1); it leans to no alliance"},
        {L"Country.SetAllianceEntry", {kCloser, 100}, L"Neutral Powers (country 30) closes each impulse (political strength -1); it joins no alliance"},
        {L"Country.ChangeAllianceEntry", {kCloser, 100}, L"Neutral Powers (country 30) closes each impulse (political strength -1); it joins no alliance"},
        {L"AI.AddCountryToPress", {kUk, kCloser}, L"param1 names Neutral Powers (country 30), which closes each impulse"},
        {L"AI.AddCountryToPress", {kCloser, kUk}, L"param0 names Neutral Powers (country 30), which closes each impulse"},
        {L"Country.DeclareWarOnCountry", {kGermany, kCloser}, L"Neutral Powers (country 30) closes each impulse (political strength -1); no war is declared by it or on it"},
        {L"Country.DeclareWarOnCountry", {kCloser, kGermany}, L"Neutral Powers (country 30) closes each impulse (political strength -1); no war is declared by it or on it"},
        {L"Country.SetPoliticalStrength", {kCloser, 50}, L"Neutral Powers (country 30) closes each impulse (political strength -1); its strength stays"},
        {L"Country.ChangePoliticalStrength", {kCloser, 5}, L"Neutral Powers (country 30) closes each impulse (political strength -1); its strength stays"},
        {L"Country.SetActive", {kCloser, 0}, L"Neutral Powers (country 30) closes each impulse (political strength -1); it stays active"},
        {L"Country.SetPoliticalStrength", {kUk, -2}, L"political strength -2 lies outside 0-100; United Kingdom keeps"},
        {L"Country.SetPoliticalStrength", {kGermany, -5}, L"political strength -5 lies outside 0-100; Germany keeps"},
        {L"Country.SetPoliticalStrength", {kItaly, -1}, L"political strength -1 lies outside 0-100; Italy keeps"},
        {L"Country.SetPoliticalStrength", {kSweden, 101}, L"political strength 101 lies outside 0-100; Sweden keeps"},
        {L"Country.SetTechLevel", {kGermany, kTechLandDoctrine, 6}, L"technology 2 has levels 0-5 in this scenario, not 6"},
        {L"Country.SetTechLevel", {kUk, kTechNuclear, 4}, L"technology 6 has levels 0-3 in this scenario, not 4"},
        {L"Country.SetTechLevel", {kUk, kTechNavy, -1}, L"technology 5 has levels 0-5 in this scenario, not -1"},
    };
    auto strengths = [&] {
        std::vector<int> values;
        for (const auto& country : g.countries) values.push_back(country->politicalStrength);
        return values;
    };
    auto techs = [&] {
        std::vector<int> values;
        for (const auto& country : g.countries) values.insert(values.end(), country->techLevel.begin(), country->techLevel.end());
        return values;
    };
    int line = 200;
    for (const auto& c : cases) {
        const sEventEffect effect = EffectOf(c.method, c.params, line++);
        SCOPED_TRACE(EncodeUtf8(effect.Place()));
        const std::vector<int> strengthsBefore = strengths(), techsBefore = techs();
        const std::vector<int> pressedBefore = g.countries.ById(kUk)->aiData.countriesToPress;
        const int orientation = closer.orientation, entry = closer.allianceEntry;
        e.Manager().ExecuteEffect(effect, g);
        EXPECT_TRUE(e.log.Contains(L"ERROR: " + effect.Place() + L": " + c.refusal));
        EXPECT_EQ(strengths(), strengthsBefore);
        EXPECT_EQ(techs(), techsBefore);
        EXPECT_EQ(g.countries.ById(kUk)->aiData.countriesToPress, pressedBefore);
        EXPECT_EQ(closer.orientation, orientation);
        EXPECT_EQ(closer.allianceEntry, entry);
        EXPECT_EQ(closer.alliance, kAllianceNeutral);
        EXPECT_TRUE(closer.isActive);
        EXPECT_FALSE(closer.IsAtAnyWar(g.relations));
    }
    // A change stops at the scenario's highest level and at 0, as research does.
    e.Manager().ExecuteEffect(EffectOf(L"Country.ChangeTechLevel", {kGermany, kTechLandDoctrine, 9}, line++), g);
    EXPECT_EQ(g.countries.ById(kGermany)->techLevel[kTechLandDoctrine], 5);
    e.Manager().ExecuteEffect(EffectOf(L"Country.ChangeTechLevel", {kUk, kTechNuclear, 9}, line++), g);
    EXPECT_EQ(g.countries.ById(kUk)->techLevel[kTechNuclear], 3);
    e.Manager().ExecuteEffect(EffectOf(L"Country.ChangeTechLevel", {kUk, kTechNavy, -9}, line++), g);
    EXPECT_EQ(g.countries.ById(kUk)->techLevel[kTechNavy], 0);
    // Nobody presses the closer, nor does the computer declare war on it or stage a coup there.
    const sDiplomacyWorld world = DiplomacyWorldOf(g);
    for (const auto& [act, actor, target] : {std::tuple{eDiplomacyAct::kExertPressure, kGermany, kCloser},
                                             std::tuple{eDiplomacyAct::kDeclareWar, kGermany, kCloser},
                                             std::tuple{eDiplomacyAct::kStageCoup, kUk, kCloser},
                                             std::tuple{eDiplomacyAct::kHastenEntry, kCloser, kCloser}}) {
        const sDiplomacyAnswer answer = CheckDiplomacyAct(world, act, actor, target);
        EXPECT_FALSE(answer.allowed) << static_cast<int>(act);
        EXPECT_EQ(answer.key, "diplomacy_country_closing_impulses_takes_no_part") << static_cast<int>(act);
    }
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
    ASSERT_TRUE(e.game.Save(L"data\\save\\MayNotSet"));
    EXPECT_EQ(FatalLineOf([&] { e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"MayNotSet"), true); }), L"");
    EXPECT_TRUE(e.G().countries.IsCloser(kCloser));
}
