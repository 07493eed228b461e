// The effects of an event's option: the dispatch of every effect name, the country effects, and the refusal
// of parameters that name nothing of the game.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "countries/country.h"
#include "countries/diplomacy.h"
#include "events/event_conditions.h"
#include "events/event_manager.h"
#include "events/event_methods.h"
#include "events/world_effects.h"
#include "framework/string_base.h"
#include "game/country_operations.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "game/standing_ground.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/stored_ranges.h"
#include "map/hex_map.h"
#include "units/convoy.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The effect being run and the game it changes, with the parameter conversions every handler shares.
struct sEffectRun {
    cEventManager& manager;
    cGame& game;
    const sEventEffect& effect;

    // The integer of a parameter: truncated toward zero, saturating at the 32-bit range.
    int Int(int k) const { return TruncateEventParam(effect.param[static_cast<size_t>(k)]); }
    double Real(int k) const { return effect.param[static_cast<size_t>(k)]; }
    float Float(int k) const { return static_cast<float>(Real(k)); }

    void Refuse(int k) const {
        Log(L"ERROR: %s: parameter %i out of range; skipped", effect.Place(), k);
    }
    // The country of parameter k; null (refused with an ERROR) outside 1..countries.
    cCountry* Country(int k) const {
        cCountry* country = game.countries.ById(Int(k));
        if (!country) Refuse(k);
        return country;
    }
    // A technology index of parameter k, 0..6; false (refused) otherwise.
    bool Technology(int k) const {
        const int index = Int(k);
        if (index >= 0 && index < kTechnologyCount) return true;
        Refuse(k);
        return false;
    }
    // The city on the hex of parameters k and k + 1; null when the hex lies off the map or holds none.
    cCity* CityAt(int k) const {
        if (!game.map || !game.map->IsInside(Int(k), Int(k + 1))) return nullptr;
        return game.map->GetHex(Int(k), Int(k + 1)).city;
    }
};

// The placeholder that closes each impulse keeps its strength -1 and moves last: it joins no alliance, leans to
// none, is pressed by nobody and is at war with nobody, or the turn order would end the impulse early or never.
// True (with the ERROR line naming what stays) when the country is that placeholder.
bool RefusedForCloser(const sEffectRun& run, const cCountry& country, const wchar_t* what) {
    if (!run.game.countries.IsCloser(country)) return false;
    Log(L"ERROR: %s: %s (country %i) closes each impulse (political strength -1); %s", run.effect.Place(), country.name,
        country.id, what);
    return true;
}

// Joins the alliance the country's orientation leans to; the message only when the join was made. A country out
// of the game joins nothing: the alliance's wars would spread to it.
void JoinLeanedAlliance(sEffectRun& run, cCountry& country) {
    if (!country.isActive) {
        Log(L"ERROR: %s: %s (country %i) is not active: it joins no alliance", run.effect.Place(), country.name,
            country.id);
        return;
    }
    std::wstring allianceName;
    cCountry::TargetAllianceName(country.orientation, allianceName);
    std::wstring text = gStringBase.LookupText("alliance_entry_level_in_");
    text += country.name;
    text += gStringBase.LookupText("_reaches_100%%_and_");
    text += Format(gStringBase.LookupText("%s_joins_%s"), country.name, allianceName);
    if (country.JoinAlliance(run.game.countries, run.game.relations, country.TargetAlliance()))
        run.manager.messages.push_back({.text = text, .onlyFor = 0, .concerned = {country.id}});
}

bool ValidOrientation(int value) { return value >= kFirmDemocracy && value <= kProCommunist; }
bool ValidZone(int value) { return value >= kZoneNone && value <= kZoneComintern; }

void DeclareWarFromEvent(sEffectRun& run) {
    cCountry* attacker = run.Country(0);
    cCountry* target = run.Country(1);
    if (!attacker || !target) return;
    for (const cCountry* side : {attacker, target})
        if (RefusedForCloser(run, *side, L"no war is declared by it or on it")) return;
    for (const cCountry* side : {attacker, target})
        if (!side->isActive) {
            Log(L"ERROR: %s: %s (country %i) is not active: no war is declared by it or on it", run.effect.Place(),
                side->name, side->id);
            return;
        }
    const cRelationsMatrix& relations = run.game.relations;
    // Against oneself, an ally or an enemy already there is no declaration to make.
    if (attacker == target || attacker->IsAlliedWith(run.game.countries, target->id) ||
        relations.IsAtWar(attacker->id, target->id)) {
        const std::wstring warning = Format(
            L"WARNING: Seems that war declared from event (at line %i in xml) is an incorrect war declaration!",
            run.effect.line);
        Log(warning);
        run.manager.messages.push_back({.text = warning, .onlyFor = 0, .concerned = {}});
        return;
    }
    sDiplomacyWorld world = DiplomacyWorldOf(run.game);
    const int warCase = DeclareWar(world, *attacker, *target, false);
    if (warCase != 0) {
        run.manager.messages.push_back({.text = Format(gStringBase.LookupText("event_declares_war_on"), attacker->name, target->name),
                                        .onlyFor = 0,
                                        .concerned = {attacker->id, target->id}});
    } else {
        const std::wstring warning = Format(
            L"WARNING: Seems that war declared from event (at line %i in xml) is an incorrect war declaration!",
            run.effect.line);
        Log(warning);
        run.manager.messages.push_back({.text = warning, .onlyFor = 0, .concerned = {}});
    }
}

void ChangeDoctrineMonths(sEffectRun& run, cCountry& country) {
    const int change = run.Int(1);
    for (int& months : country.doctrineCountdown) {
        if (change < 0)
            months = std::max(months + change, 0);
        else if (months >= 1)
            months = std::min(months + change, kMaxCount);
    }
    // The box of a new level waits for the player: its text joins the messages shown after the option.
    std::vector<std::wstring> raised;
    RaiseLandDoctrine(country, run.game, &raised);
    for (std::wstring& text : raised) run.manager.messages.push_back({.text = std::move(text), .onlyFor = country.id, .concerned = {}});
}

// What ties a country to the map: land it controls, a city it owns, a unit or a convoy; empty when nothing.
// The rules hand all of it on before a country leaves the game (a surrender annexes it); left to an inactive
// country it would break every later impulse and the next save.
std::wstring HeldBy(const cGame& game, int id) {
    if (const cMap* map = game.map.get())
        for (int column = 0; column < map->GetWidth(); ++column)
            for (int row = 0; row < map->GetHeight(); ++row) {
                const sHex& hex = map->GetHex(column, row);
                if (hex.IsWater()) continue;
                if (hex.controller == id) return Format(L"controls land hex (%i, %i)", column, row);
                if (hex.city && hex.owner == id) return Format(L"owns the city hex (%i, %i)", column, row);
            }
    const sUnitLists& u = game.units;
    std::wstring unit;
    auto find = [&](const auto& list) {
        for (const cUnit* one : list)
            if (unit.empty() && one->owner == id) unit = Format(L"owns unit %s (ID=%i)", one->GetName(), one->id);
    };
    find(u.landUnits);
    find(u.landUnitsOnTransports);
    find(u.landUnitsOnAmphibious);
    find(u.airUnits);
    find(u.navalUnits);
    find(u.landAirPool);
    find(u.navalPool);
    if (!unit.empty()) return unit;
    if (game.convoyTable)
        if (const std::vector<sConvoy>* convoys = game.convoyTable->ConvoysOf(id); convoys && !convoys->empty())
            return Format(L"owns convoy %i", convoys->front().id);
    return {};
}

// A playing country's strength lies within 0-100 (below 0 it would move after the placeholder, or never); the
// placeholder's stays -1.
void SetPoliticalStrength(sEffectRun& run, cCountry& country, int strength) {
    if (RefusedForCloser(run, country, L"its strength stays")) return;
    if (strength < kMinPoliticalStrength || strength > kMaxPoliticalStrength) {
        Log(L"ERROR: %s: political strength %i lies outside %i-%i; %s keeps %i", run.effect.Place(), strength,
            kMinPoliticalStrength, kMaxPoliticalStrength, country.name, country.politicalStrength);
        return;
    }
    country.politicalStrength = strength;
}

// An event may take a country out of the game only once its land, units and convoys have gone elsewhere.
void SetActive(sEffectRun& run, cCountry& country) {
    const bool active = run.Real(1) != 0.0;
    if (!active && RefusedForCloser(run, country, L"it stays active")) return;
    if (!active && country.isActive) {
        const std::wstring held = HeldBy(run.game, country.id);
        if (!held.empty()) {
            Log(L"ERROR: %s: %s still %s; it stays active (the event must hand its land, units and convoys on "
                L"first)",
                run.effect.Place(), country.name, held);
            return;
        }
    }
    country.isActive = active;
}

// The flag parameter 0 names, or null: an index outside the flags is refused with a line that says which
// indexes there are (the design's own line, kept before it, gives their count as "max").
int* FlagOf(sEffectRun& run) {
    const int index = run.Int(0);
    if (index >= 0 && index < cGame::kEventFlagCount && static_cast<size_t>(index) < run.game.eventFlags.size())
        return &run.game.eventFlags[static_cast<size_t>(index)];
    Log(L"ERROR: %s: flag %i lies outside 0-%i; nothing changed", run.effect.Place(), index, cGame::kEventFlagCount - 1);
    return nullptr;
}

void FlagSet(sEffectRun& run) {
    const int index = run.Int(0);
    if (index >= cGame::kEventFlagCount) Log(L"ERR: Flag.SetValue arg out of range: %d, max is %d", index, cGame::kEventFlagCount);
    if (int* flag = FlagOf(run)) *flag = run.Int(1);
}

void FlagChange(sEffectRun& run) {
    int* found = FlagOf(run);
    if (!found) return;
    int& flag = *found;
    const long long sum = static_cast<long long>(flag) + run.Int(1);
    flag = static_cast<int>(std::clamp<long long>(sum, -2147483647LL - 1, 2147483647LL));
}

using Handler = std::function<void(sEffectRun&)>;

// A handler of one country (parameter 0) that the country's absence refuses.
Handler OnCountry(std::function<void(sEffectRun&, cCountry&)> body) {
    return [body = std::move(body)](sEffectRun& run) {
        if (cCountry* country = run.Country(0)) body(run, *country);
    };
}

// A technology handler: country 0, index 1, value 2.
Handler OnTechnology(std::function<void(cCountry&, size_t, int)> body) {
    return [body = std::move(body)](sEffectRun& run) {
        cCountry* country = run.Country(0);
        if (!country || !run.Technology(1)) return;
        body(*country, static_cast<size_t>(run.Int(1)), run.Int(2));
    };
}

// A real field plus a change, held within what a save holds.
float AddReal(float value, double change) {
    return static_cast<float>(std::clamp(static_cast<double>(value) + change, -kMaxReal, kMaxReal));
}

// The share of what snow or mud does to a country's battles or moves, per cent: a battle loses up to the whole of
// the weather's factor and a move pays up to its whole. Outside 0-100 a move would cost nothing or a battle gain.
std::function<void(sEffectRun&, cCountry&)> WeatherShare(float cCountry::*field) {
    return [field](sEffectRun& r, cCountry& c) {
        const double share = r.Real(1);
        if (share < 0.0 || share > 100.0) {
            Log(L"ERROR: %s: param1 is a share in per cent, 0-100, not %s", r.effect.Place(), Format(L"%.10g", share));
            return;
        }
        c.*field = static_cast<float>(share);
    };
}

int AddSaturated(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, -2147483647LL - 1, 2147483647LL));
}

const std::unordered_map<std::wstring_view, Handler>& CountryHandlers() {
    static const std::unordered_map<std::wstring_view, Handler> handlers = {
        {L"Country.ChangeDiplomaticPoints", OnCountry([](sEffectRun& r, cCountry& c) { c.ChangeDiplomaticPoints(r.Int(1)); })},
        {L"Country.SetDiplomaticPoints",
         OnCountry([](sEffectRun& r, cCountry& c) {
             // Through the country's own change, so that the information bar follows.
             c.ChangeDiplomaticPoints(static_cast<int>(
                 std::clamp<long long>(static_cast<long long>(r.Int(1)) - c.diplomaticPoints, -2147483647LL - 1, 2147483647LL)));
         })},
        {L"Country.ChangeProductionPoints", OnCountry([](sEffectRun& r, cCountry& c) { c.ChangeProductionPoints(r.Real(1)); })},
        {L"Country.SetProductionPoints",
         OnCountry([](sEffectRun& r, cCountry& c) {
             c.ChangeProductionPoints(r.Real(1) - c.productionPoints);
             c.productionPoints = r.Real(1);  // exact, whatever the subtraction rounded
         })},
        {L"Country.ChangePoliticalStrength",
         OnCountry([](sEffectRun& r, cCountry& c) {
             SetPoliticalStrength(r, c, std::clamp(AddSaturated(c.politicalStrength, r.Int(1)), 0, 100));
         })},
        {L"Country.SetPoliticalStrength", OnCountry([](sEffectRun& r, cCountry& c) { SetPoliticalStrength(r, c, r.Int(1)); })},
        {L"Country.ChangeAllianceEntry",
         OnCountry([](sEffectRun& r, cCountry& c) {
             if (RefusedForCloser(r, c, L"it joins no alliance")) return;
             const int entry = AddSaturated(c.allianceEntry, r.Int(1));
             c.allianceEntry = std::clamp(entry, 0, 100);
             if (entry >= 100) JoinLeanedAlliance(r, c);
         })},
        {L"Country.SetAllianceEntry",
         OnCountry([](sEffectRun& r, cCountry& c) {
             if (RefusedForCloser(r, c, L"it joins no alliance")) return;
             // Held within 0-100 like every other entry: a save holds no other.
             c.allianceEntry = std::clamp(r.Int(1), 0, 100);
             if (c.allianceEntry >= 100) JoinLeanedAlliance(r, c);
         })},
        {L"Country.ChangeSocialUnrest", OnCountry([](sEffectRun& r, cCountry& c) { c.ChangeSocialUnrest(r.Float(1)); })},
        {L"Country.SetSocialUnrest",
         OnCountry([](sEffectRun& r, cCountry& c) {
             const float value = r.Float(1);
             c.socialUnrest = value <= 0.0f ? 0.0f : (value >= 100.0f ? 100.0f : value);
         })},
        {L"Country.ChangeWarEconomy", OnCountry([](sEffectRun& r, cCountry& c) { c.warEconomy = AddReal(c.warEconomy, r.Real(1)); })},
        {L"Country.SetWarEconomy", OnCountry([](sEffectRun& r, cCountry& c) { c.warEconomy = r.Float(1); })},
        {L"Country.DeclareWarOnCountry", DeclareWarFromEvent},
        {L"Country.MakePeace", OnCountry([](sEffectRun& r, cCountry& c) { MakePeace(c, r.game, r.Int(1) == 1); })},
        {L"Country.SetZoneOfInfluence",
         OnCountry([](sEffectRun& r, cCountry& c) {
             if (ValidZone(r.Int(1))) c.zoneOfInfluence = r.Int(1);
             else r.Refuse(1);
         })},
        {L"Country.SetOrientation",
         OnCountry([](sEffectRun& r, cCountry& c) {
             if (RefusedForCloser(r, c, L"it leans to no alliance")) return;
             if (ValidOrientation(r.Int(1))) c.orientation = r.Int(1);
             else r.Refuse(1);
         })},
        {L"Country.SetActive", OnCountry(SetActive)},
        {L"Country.ChangeSTP", OnCountry([](sEffectRun& r, cCountry& c) { c.ChangeSTP(r.Int(1)); })},
        {L"Country.ChangeAIP", OnCountry([](sEffectRun& r, cCountry& c) { c.ChangeAIP(r.Int(1)); })},
        {L"Country.ChangeSMP",
         OnCountry([](sEffectRun& r, cCountry& c) {
             c.ChangeSMP(r.Int(1));
             if (c.strategicMovementPoints < 0) c.strategicMovementPoints = 0;
         })},
        {L"Country.SetTechLevel",
         [](sEffectRun& r) {
             cCountry* c = r.Country(0);
             if (!c || !r.Technology(1)) return;
             // No level beyond the scenario's highest, where research stops and the tables read by level end.
             const int t = r.Int(1);
             if (r.Int(2) < 0 || r.Int(2) > c->HighestTechLevel(t)) {
                 Log(L"ERROR: %s: technology %i has levels 0-%i in this scenario, not %i; skipped", r.effect.Place(), t,
                     c->HighestTechLevel(t), r.Int(2));
                 return;
             }
             c->techLevel[static_cast<size_t>(t)] = r.Int(2);
         }},
        {L"Country.ChangeTechLevel",
         [](sEffectRun& r) {
             cCountry* c = r.Country(0);
             if (!c || !r.Technology(1)) return;
             const int t = r.Int(1);
             int& level = c->techLevel[static_cast<size_t>(t)];
             level = std::clamp(AddSaturated(level, r.Int(2)), 0, c->HighestTechLevel(t));
         }},
        {L"Country.SetTechResearchProgress", OnTechnology([](cCountry& c, size_t k, int v) { c.researchProgress[k] = v; })},
        {L"Country.ChangeTechResearchProgress",
         OnTechnology([](cCountry& c, size_t k, int v) { c.researchProgress[k] = std::clamp(AddSaturated(c.researchProgress[k], v), 0, kMaxCount); })},
        {L"Country.SetTechInvestment", OnTechnology([](cCountry& c, size_t k, int v) { c.researchInvestment[k] = v; })},
        {L"Country.ChangeTechInvestment",
         OnTechnology([](cCountry& c, size_t k, int v) { c.researchInvestment[k] = std::clamp(AddSaturated(c.researchInvestment[k], v), 0, 3); })},
        {L"Country.ChangeMonthsToReachWarfareDoctrineLevel", OnCountry(ChangeDoctrineMonths)},
        {L"Country.ChangeUpkeepCost", OnCountry([](sEffectRun& r, cCountry& c) { c.upkeepModifier = AddReal(c.upkeepModifier, r.Real(1)); })},
        {L"Country.SetUpkeepCost", OnCountry([](sEffectRun& r, cCountry& c) { c.upkeepModifier = r.Float(1); })},
        {L"Country.SetWinterBattle", OnCountry(WeatherShare(&cCountry::winterBattle))},
        {L"Country.SetWinterMove", OnCountry(WeatherShare(&cCountry::winterMove))},
        {L"Country.SetMudBattle", OnCountry(WeatherShare(&cCountry::mudBattle))},
        {L"Country.SetMudMove", OnCountry(WeatherShare(&cCountry::mudMove))},
        {L"Country.AddConvoy",
         OnCountry([](sEffectRun& r, cCountry& c) {
             if (r.Int(1) != kConvoySupplies && r.Int(1) != kConvoyProduction) return r.Refuse(1);
             if (r.Int(2) < 0) return r.Refuse(2);  // a convoy carries nothing or more
             cCity* from = r.CityAt(3);
             cCity* to = r.CityAt(5);
             if (!from || !to || !r.game.convoyTable) return;
             r.game.convoyTable->AddConvoyBetween(c.id, r.Int(1), r.Int(2), from, to, r.game.units.nextIds);
         })},
        {L"Country.RemoveConvoy",
         OnCountry([](sEffectRun& r, cCountry& c) {
             cCity* from = r.CityAt(2);
             cCity* to = r.CityAt(4);
             if (!from || !to || !r.game.convoyTable) return;
             r.game.convoyTable->RemoveConvoyBetween(c.id, r.Int(1), from, to);
         })},
        {L"Flag.SetValue", FlagSet},
        {L"Flag.ChangeValue", FlagChange},
    };
    return handlers;
}

}  // namespace

bool IsCarriedOut(std::wstring_view method) {
    if (CountryHandlers().count(method) != 0) return true;
    const sEventMethod* row = FindEffectMethod(method);
    return row && row->family != eEffectFamily::kNoHandler && row->family != eEffectFamily::kCountryValues &&
           row->family != eEffectFamily::kOperand;
}

void cEventManager::ExecuteEffect(const sEventEffect& effect, cGame& game) {
    GameLockGuard lock("zdarzenia", __LINE__);
    const sEventMethod* method = FindEffectMethod(effect.method);
    if (!method) return;
    switch (method->family) {
        case eEffectFamily::kCountryValues: {
            const auto& handlers = CountryHandlers();
            const auto found = handlers.find(std::wstring_view(method->name));
            if (found == handlers.end()) return;
            // An absurd value (no number, beyond what a save holds) refuses the effect, as in the other families.
            if (!EffectParamsSensible(*method, effect) || !EffectReceiversMayReceive(game, *method, effect)) return;
            sEffectRun run{*this, game, effect};
            found->second(run);
            // A war begun, an alliance changed or a country's ports handed on leave nobody where they may not be.
            LeaveForbiddenGround(game);
            return;
        }
        case eEffectFamily::kComputerDirectives:
        case eEffectFamily::kMapAndWeather:
        case eEffectFamily::kNewUnits:
        case eEffectFamily::kUnitRemoval: RunWorldEffect(game, effect); return;
        case eEffectFamily::kOperand:
        case eEffectFamily::kNoHandler: return;
    }
}
