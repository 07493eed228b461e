// What the end of the impulse calculates for a country: defeat, production, upkeep, research, doctrine,
// surrender and peace.
#include "game/country_operations.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "framework/string_base.h"
#include "game/area_control.h"
#include "game/game.h"
#include "game/standing_ground.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/stored_ranges.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/convoy.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Keeps a country's books at the end of the impulse and takes it out of its wars. ProductionReport
// adds to the same production points that UnitUpkeep draws on, while ResearchReport and
// RaiseLandDoctrine raise different entries of the same technology levels. Surrender and MakePeace
// change the map and the relations under the game lock, and both finish by moving units off ground
// they may no longer stand on. The report texts are built along the way from the figures being
// applied.
constexpr int kSlotOccupiedShare = 1018;   // row 115, values 1-3: occupied, annexed, share of annexed
constexpr int kSlotAnnexedShare = 1019;
constexpr int kSlotAnnexedLossShare = 1020;
constexpr int kSlotUpkeepPerStrength = 1132;  // row 136
constexpr int kSlotResearchCost = 848;         // row 88, + technology
constexpr int kSlotNuclearBombLevel = 861;     // row 89, value 7

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Difficulty level (countries.csv column 52) as a per cent of production; 100 for the computer.
double DifficultyPercent(const cCountry& country) {
    // The stored difficulty is ignored for a computer country, so a value left there has no effect
    // on its production.
    if (!country.humanControlled) return 100.0;
    switch (country.difficulty) {
        case 0: return 50.0;
        case 1: return 75.0;
        case 2: return 100.0;
        case 3: return 150.0;
        case 4: return 200.0;
        default: return 100.0;
    }
}

}  // namespace

// A single city that counts, both owned and held, is enough to avoid defeat. A country at war that
// has no such city to begin with is therefore defeated at once.
bool IsDefeated(const cCountry& country, const cGame& game) {
    if (game.countries.IsCloser(country)) return false;
    if (!country.IsAtAnyWar(game.relations)) return false;
    for (const cCity* city : game.cities) {
        if (city->type == CITY_RESOURCES || city->victoryPoints <= 0) continue;
        if (city->GetController(*game.map) == country.id && city->GetOwner(*game.map) == country.id) return false;
    }
    return true;
}

void ProductionReport(cCountry& country, cGame& game, std::wstring& title, std::wstring& body) {
    const double f1 = country.constants.Number(kSlotOccupiedShare);
    const double f2 = country.constants.Number(kSlotAnnexedShare);
    const double f3 = country.constants.Number(kSlotAnnexedLossShare);
    const cRelationsMatrix& relations = game.relations;
    auto share = [&](int originalOwner) {
        // The loss share of a hex whose original owner names no country is nothing.
        if (originalOwner < 1 || originalOwner > relations.Count()) return 0.0;
        return static_cast<double>(relations.GetLossShare(country.id, originalOwner));
    };
    double resources = 0.0, own = 0.0, occupied = 0.0, annexed = 0.0, shared = 0.0;
    for (const cCity* city : game.cities) {
        const double points = city->productionPoints;
        const int c = city->GetController(*game.map);
        const int o = city->GetOwner(*game.map);
        const int g = city->GetOriginalOwner(*game.map);
        if (city->type == CITY_RESOURCES) {
            // Resource cities go by control alone and bring their full points; the occupied and
            // annexed shares do not touch them.
            if (c == country.id) resources += points;
            continue;
        }
        // The order of the branches sorts the cities. One that was originally the country's own
        // counts in full while it holds it, even if another country owns it now. Of the rest it
        // holds, those owned by others are occupied and those it owns are annexed.
        if (c == country.id && g == country.id) {
            own += points;
        } else if (c == country.id && o != country.id) {
            occupied += points * f1;
        } else if (c == country.id && o == country.id) {
            annexed += points * f2;
            // An annexed city feeds two sums. With 10 points, an annexed share of 0.5, a loss
            // factor of 0.4 and a loss share of 0.25 it gives 5 as annexed and 1 as shared.
            shared += share(g) * points * f3;
        } else if (c != country.id && c == o && c != g && country.IsAlliedWith(game.countries, c)) {
            // A city annexed by an ally pays this country its loss share too, though the country
            // does not hold it.
            shared += share(g) * points * f3;
        }
    }
    const double total = resources + own + occupied + annexed + shared;
    const double civilOrder = 100.0 - country.socialUnrest;
    const double difficultyPercent = DifficultyPercent(country);
    // War economy, civil order and difficulty multiply. A war economy of 80, unrest of 10 and
    // difficulty of 150 give 0.8 * 0.9 * 1.5 = 1.08, so a total of 50 collects 54.
    const double modifier = country.warEconomy * (civilOrder / 100.0) / 100.0 * difficultyPercent / 100.0;
    const double collected = modifier * total;
    // The country is credited with the unadjusted figure; ShownPoints is applied just to the
    // numbers in the text.
    country.ChangeProductionPoints(collected);

    title = Text("report_production_main_content");
    body = Format(L"Resources: %.1f PP\nOwn cities: %.1f PP\nOccupied cities: %.1f PP\nAnnexed cities: %.1f PP\n"
                  L"Share from annexed cities: %.1f PP\n\nTotal production: %.1f PP\n\n\nModifiers:\n"
                  L"Civil Order: %.1f%%\nWar Economy: %.1f%%\nDifficulty level: %.1f%%\n\nTotal modifier: "
                  L"%.1f%%\n\n\nCollected: %.1f PP",
                  ShownPoints(resources), ShownPoints(own), ShownPoints(occupied), ShownPoints(annexed),
                  ShownPoints(shared), ShownPoints(total), civilOrder, static_cast<double>(country.warEconomy),
                  difficultyPercent, modifier * 100.0, ShownPoints(collected));
}

// The upkeep is charged on every call, whether or not a report is wanted, so one call stands for
// one payment.
void UnitUpkeep(cCountry& country, cGame& game, std::wstring* title, std::wstring* body) {
    const double before = country.productionPoints;
    const double perStrength = country.constants.Number(kSlotUpkeepPerStrength);
    double totalStrength = 0.0;
    double totalUpkeep = 0.0;
    auto charge = [&](std::vector<cJednostka*> units) {
        // Taken from the last to the first, as the pool follows the map.
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            const double strength = (*it)->CurrentStrength();
            totalStrength += strength;
            // A strength of 10 at 0.05 per point and a modifier of 1.2 costs 0.6.
            const double upkeep = strength * perStrength * country.upkeepModifier;
            totalUpkeep += upkeep;
            country.ChangeProductionPoints(-upkeep);
        }
    };
    // Land is charged before air, and naval units are not charged here. The pool mixes both kinds,
    // so it is walked once for each category; as charge goes backwards, a category's pooled units
    // are paid for before those on the map.
    for (int category : {kCategoryLand, kCategoryAir}) {
        std::vector<cJednostka*> units;
        if (category == kCategoryLand) {
            for (cJednostkaLadowa* unit : game.units.landUnits)
                if (unit->owner == country.id) units.push_back(unit);
        } else {
            for (cJednostkaLotnicza* unit : game.units.airUnits)
                if (unit->owner == country.id) units.push_back(unit);
        }
        for (cJednostka* unit : game.units.landAirPool)
            if (unit->owner == country.id && unit->GetCategory() == category) units.push_back(unit);
        charge(std::move(units));
    }
    if (!title || !body) return;
    *title = Format(Text("unit_upkeep_summary_for_%s"), country.name);
    *body = Format(Text("total_units'_strength:_%.2f"), totalStrength) +
            Format(Text("total_upkeep:_%.2f"), ShownPoints(totalUpkeep)) +
            Format(Text("pp_after_upkeep_substraction:_%.2f"), ShownPoints(before - totalUpkeep)) +
            Format(Text("current_pp:_%.2f"), ShownPoints(country.productionPoints));
}

void ResearchReport(cCountry& country, std::wstring& title, std::wstring& body) {
    title = Format(Text("monthly_research_report_for_%s"), country.name);
    body.clear();
    struct sLabel {
        int technology;
        const char* key;
    };
    // The order here is the order of the report, and a technology missing from this table gets no
    // research in this function.
    static constexpr sLabel kLabels[] = {{kTechArtillery, "artillery:_"}, {kTechTanks, "tanks:_"},
                                         {kTechAircraft, "aircrafts:_"}, {kTechSubmarines, "submarines:_"},
                                         {kTechNavy, "warships:_"},      {kTechNuclear, "nuclear_bomb:_"}};
    for (const sLabel& label : kLabels) {
        const int t = label.technology;
        body += Text(label.key);
        body += L' ';
        // Tested before the investment, so a country at the bomb level gets a bomb on each call
        // without investing anything. The continue keeps it from research on the same technology.
        if (t == kTechNuclear && country.techLevel[t] >= country.constants.Int(kSlotNuclearBombLevel)) {
            body += Format(Text("_%s_aquires_new_nuclear_bomb."), country.name);
            country.nuclearBombs = AddCount(country.nuclearBombs, 1);
            continue;
        }
        const int investment = country.researchInvestment[t];
        if (investment <= 0) {
            body += Text("no_investments.");
            continue;
        }
        if (country.techLevel[t] >= country.HighestTechLevel(t)) {
            body += Text("maximum_level_reached.");
            continue;
        }
        const int old = country.researchProgress[t];
        // An investment from a file is bounded by the draws a month can afford.
        country.researchProgress[t] = AddCount(country.researchProgress[t], RandomSum(std::min(investment, 100000), 1, 6));
        // The cost depends on the technology but not on the level to be reached.
        const int cost = country.constants.Int(kSlotResearchCost + t);
        if (country.researchProgress[t] < cost) {
            // 3.5 is the mean of a draw from 1 to 6, and one draw is made per point invested. With
            // 70 points to go and 4 invested, 70 / 14 gives 5 months. The investment is above zero
            // here, so the division is sound.
            const int months =
                static_cast<int>(std::lround((cost - country.researchProgress[t]) / (static_cast<double>(investment) * 3.5)));
            body += Format(Text("progress_increased_from_%i_to_%i._estimated_completion_time:_%i_months."), old,
                           country.researchProgress[t], months);
            continue;
        }
        // Progress beyond the cost is lost: 104 against a cost of 100 starts again at 0. The
        // investment is cleared as well, so the next level needs a new one.
        ++country.techLevel[t];
        country.researchInvestment[t] = 0;
        country.researchProgress[t] = 0;
        body += Format(Text("level_%i_reached!"), country.techLevel[t]);
        // A nuclear level gained here brings a bomb at once. From the bomb level on, the test at
        // the top of the loop hands them out instead, so one call gives at most one.
        if (t == kTechNuclear) {
            body += Format(Text("_%s_aquires_new_nuclear_bomb."), country.name);
            country.nuclearBombs = AddCount(country.nuclearBombs, 1);
        }
    }
}

// Each pass lowers countdown k but tests the one belonging to the current level. At level 1 with
// countdown 1 standing at 1, the first pass changes nothing there, the second brings it to 0 and
// the level to 2, and the third may already raise it again.
void RaiseLandDoctrine(cCountry& country, cGame& game, std::vector<std::wstring>* queued) {
    for (int k = 1; k <= 5; ++k) {
        --country.doctrineCountdown[static_cast<size_t>(k - 1)];
        int& level = country.techLevel[kTechLandDoctrine];
        // The doctrine stops at the scenario's highest level, as research does, and the countdowns at the last
        // level the tables have a row for.
        const int highest = std::min(kDoctrineTableLevels - 1, country.HighestTechLevel(kTechLandDoctrine));
        // The level is checked against both bounds before it is used as an index, so a negative or
        // too high level never reaches the countdowns.
        if (level < 0 || level >= highest || country.doctrineCountdown[static_cast<size_t>(level)] > 0) continue;
        ++level;
        // A computer country gains the level in silence.
        if (!country.humanControlled) continue;
        const std::wstring text = Format(
            Text("%s_reached_level_%i_of_land_warfare_doctrine._all_land_units_will_now_have_higher_effectivity."),
            country.name, level);
        if (queued) {
            queued->push_back(text);
            continue;
        }
        // The box waits for the player: the lock is never held across it. It is his country's alone.
        game.TellPlayerOf(country, Text("new_doctrine_level!"), text);
    }
}

// The shares and the report are worked out first, while the losses and wars are still in place.
// Both ways to fail lie before the first unit is removed.
bool Surrender(cCountry& country, cGame& game, std::wstring& title, std::wstring& body) {
    cRelationsMatrix& relations = game.relations;
    auto activeEnemies = [&] {
        std::vector<int> ids;
        for (const auto& other : game.countries)
            if (other->isActive && relations.IsAtWar(other->id, country.id)) ids.push_back(other->id);
        return ids;
    };
    struct sEntry {
        int id;
        double share;
    };
    std::vector<sEntry> entries;
    double total = relations.TotalLossesSuffered(country.id);
    // With no losses recorded, each active enemy is credited with 1, which also stays in the
    // relations. Four enemies then share the victory at 25 per cent each.
    if (total == 0.0) {
        for (int enemy : activeEnemies()) {
            relations.AddLosses(enemy, country.id, 1.0f);
            total += 1.0;
        }
    }
    for (const auto& other : game.countries) {
        const float losses = relations.GetLosses(other->id, country.id);
        // Losses dealt by inactive countries stay in the total but get no entry. If 50 of 100 came
        // from such a country and 30 and 20 from active ones, the report shows 30 and 20 per cent,
        // and the first of these wins.
        if (other->isActive && losses > 0.0f) entries.push_back({other->id, losses * 100.0 / total});
    }
    if (entries.empty()) {
        // Only countries that have surrendered since (or one-sided wars) dealt the losses: the active enemies
        // share the victory as if nothing had been suffered.
        const std::vector<int> enemies = activeEnemies();
        // With no enemies the loop has no passes, so the division by their number is not reached.
        for (int enemy : enemies) entries.push_back({enemy, 100.0 / static_cast<double>(enemies.size())});
    }
    if (entries.empty()) {
        Log(L"ERROR: %s surrenders to nobody: no active country is at war with it; it is not annexed", country.name);
        return false;
    }
    // The sort is stable, so among equal shares the country that comes first in the game's list
    // wins and annexes the land.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const sEntry& a, const sEntry& b) { return a.share > b.share; });
    const cCountry& winner = *game.countries.ById(entries.front().id);
    title = Format(Text("%s_surrenders_to_%s"), country.name, winner.name);
    body = Format(Text("distribution_of_effort_in_victory_over_%s:"), country.name);
    for (const sEntry& entry : entries) body += Format(Text("%s:_%.2f%%"), game.countries.ById(entry.id)->name, entry.share);

    GameLockGuard lock(__FILE__, __LINE__);
    // Each call removes one unit and reports whether it found one, so no iterator is held here
    // over a list that shrinks. The loops below work the same way.
    while (game.KillFirstLandUnitOfCountry(country.id)) {
    }
    while (game.KillFirstTransportedUnitOfCountry(country.id)) {
    }
    while (game.KillFirstAmphibiousUnitOfCountry(country.id)) {
    }
    while (game.KillFirstAirUnitOfCountry(country.id)) {
    }
    game.DeleteProductionUnitsOfCountry(country.id);
    game.ReturnCommandersToHq(country.id);
    while (game.KillFirstNavalUnitOfCountry(country.id)) {
    }
    game.DeleteNavalProductionOfCountry(country.id);
    // A game may have no convoy table, hence the test.
    if (game.convoyTable) game.convoyTable->RemoveConvoysOfCountry(country.id);
    Annex(*game.map, country.id, winner.id);
    game.RevokeSupplySourcesOfCountry(country.id);
    relations.EndAllWars(country.id);
    country.isActive = false;
    // Comes last, when the annexed hexes, the ended wars and the country's inactive state are all
    // settled.
    LeaveForbiddenGround(game);
    return true;
}

bool CountryMayReceive(const cCountry& country) { return country.isActive; }

void MakePeace(cCountry& country, cGame& game, bool returnControl) {
    // A country at peace is left untouched, which means it also keeps its alliance.
    if (!country.IsAtAnyWar(game.relations)) return;
    GameLockGuard lock(__FILE__, __LINE__);
    // Peace first: a port handed back then sends out only the fleets still at war with its holder.
    game.relations.EndAllWars(country.id);
    if (returnControl) {
        // The ids of countries that may not receive land, passed along so that the return of
        // control leaves them out.
        std::vector<int> outOfGame;
        for (const auto& other : game.countries)
            if (!CountryMayReceive(*other)) outOfGame.push_back(other->id);
        game.map->ReturnControlToOwner(country.id, outOfGame);
    }
    // A neutral has no allies: theirs leave its land, and its own leave theirs.
    country.alliance = kAllianceNeutral;
    // Needs the wars ended and the alliance cleared first, since both bear on whose land a unit
    // may stand on.
    LeaveForbiddenGround(game);
}
