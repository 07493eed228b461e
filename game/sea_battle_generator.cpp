// The sea battles of the end of the impulse: raiders strike, then every sea zone is searched for enemy
// formations that meet and for raiders that are found, and each battle found is fought.
#include "game/sea_battle.h"

#include <algorithm>
#include <array>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/string_texts.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/report.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotJoinChance = 1104;  // owner's copy, per cent

using Side = cSeaBattle::Side;

// The generator's three lists: a ship that dies leaves them at once, so that no pass meets it again.
struct sGeneratorLists {
    Side sideA;
    Side sideB;
    Side raiders;
};
sGeneratorLists gLists;

cCombatDraws& Draws() { return NavalDraws(); }

// A draw of 1 to 100 against the owner's percentage: at 0 the ship never joins, at 100 it always
// does, at 75 it joins on draws 1 to 75. Each call uses up one draw, so moving or repeating a call
// shifts the results of later ones.
bool Joins(const cJednostkaMorska& chanceOf) { return Draws().Range(1, 100) <= chanceOf.OwnerConstants().Int(kSlotJoinChance); }

// Here formation 0 is used for the regular ships and 1 for raiders. The hit point test keeps out a
// ship already at zero but still listed, and the fleet pointer is tested before it is followed.
bool InZone(const cJednostkaMorska& ship, int zone, int formation) {
    return ship.hitPoints > 0 && ship.fleet && ship.fleet->node == zone && ship.fleet->formation == formation;
}

// The finders' test is stricter than InZone by the active flag. Side B and the raiders are
// gathered with InZone alone, so a ship in an inactive fleet can be found but adds nothing to a
// search.
bool Regular(const cJednostkaMorska& ship, int zone) { return InZone(ship, zone, 0) && ship.fleet->active; }

constexpr const wchar_t* kAllianceNames[3] = {L"allies", L"axis", L"comintern"};

// One run's worker. Each pass refills the shared lists, rolls against a search value and, on
// success, hands the lists to Fight; the counts gather across all zones. The lists carry no
// meaning from one pass to the next.
struct sGenerator {
    cGame& game;
    cSeaBattleObserver* observer = nullptr;
    sSeaBattleCounts counts;

    // Search values are per thousand: 250 passes on rolls 1 to 250, a quarter of the time. Zero or
    // less never passes, 1000 or more always does. The observer hears of failed rolls too.
    bool Roll(const std::wstring& pass, int search) {
        ++counts.checks;
        const int roll = Draws().Range(1, 1000);
        const bool passed = roll <= search;
        if (observer) observer->Checked(pass, search, roll, passed);
        return passed;
    }

    // Side B against the enemy `foe`: the regular ships in the zone whose fleet owner is at war with it,
    // no two owners at war with each other, each by its owner's chance.
    void FormSideB(int zone, int foe) {
        GameLockGuard lock(__FILE__, __LINE__);
        gLists.sideB.clear();
        // The result depends on list order, since a ship is tested against those already admitted.
        // If X and Y are at war and X comes first, Y is shut out once X joins, but can still enter
        // if X fails its draw. A ship shut out this way makes no draw.
        const std::vector<cJednostkaMorska*> ships = game.units.navalUnits;
        for (cJednostkaMorska* ship : ships) {
            if (!InZone(*ship, zone, 0) || !game.relations.IsAtWar(ship->fleet->owner, foe)) continue;
            const bool quarrel = std::any_of(gLists.sideB.begin(), gLists.sideB.end(), [&](const cJednostkaMorska* other) {
                return game.relations.IsAtWar(ship->owner, other->owner);
            });
            if (!quarrel && Joins(*ship)) gLists.sideB.push_back(ship);
        }
    }

    void Fight(const std::wstring& text) {
        ++counts.battles;
        cSeaBattle battle(game);
        // SetUp takes its sides by value, so the battle has its own vectors beside the
        // generator's. A ship that dies must be taken out of both, which SeaBattleShipLeaves does.
        battle.SetUp(gLists.sideA, gLists.sideB);
        if (observer) observer->Starting(battle);
        Log(text);
        // Every country reads where the fleets met, not only the owners of the ships.
        for (const auto& country : game.countries) game.AddReport(kReportSeaBattles, country->id, text);
        battle.Resolve();
        if (observer) observer->Fought(battle);
        // Read after Resolve, when the battle has finished counting the ships that broke off.
        counts.retreated += battle.retreatedCount;
    }

    // Formations of side A meet side B when the roll falls within S, side A's summed search values.
    void Check(const std::wstring& pass, int searchSum, const char* successLine, bool successIsKey, const std::wstring& text) {
        // With either side empty nothing is rolled, so the check is neither counted nor shown to
        // the observer.
        if (gLists.sideA.empty() || gLists.sideB.empty()) return;
        if (!Roll(pass, searchSum)) {
            Log(KeyText("check_failed._no_battle_here_this_time."));
            return;
        }
        // The success line is either a text key to look up or plain text, which is widened one
        // character at a time and so has to stay ASCII.
        Log(successIsKey ? KeyText(successLine) : std::wstring(successLine, successLine + std::char_traits<char>::length(successLine)));
        Fight(text);
    }

    // Side A: the ships of the country test in the zone, regular and active, each adding its search value;
    // joined by their own chance.
    template <class Member>
    int FormSideA(int zone, Member member) {
        GameLockGuard lock(__FILE__, __LINE__);
        gLists.sideA.clear();
        int sum = 0;
        const std::vector<cJednostkaMorska*> ships = game.units.navalUnits;
        for (cJednostkaMorska* ship : ships) {
            if (!Regular(*ship, zone) || !member(*ship)) continue;
            // The value is added before the join draw, so ships that stay out still help the
            // search. Three ships worth 100 each give 300, a 30 per cent chance, even if just one
            // of them joins the fight.
            sum += ship->NavalSearchValue();
            if (Joins(*ship)) gLists.sideA.push_back(ship);
        }
        return sum;
    }

    // The same sum as FormSideA gives, but without join draws and without touching side A, which
    // FightRaider fills later for each raider found.
    template <class Member>
    int SearchSum(int zone, Member member) {
        int sum = 0;
        for (cJednostkaMorska* ship : game.units.navalUnits)
            if (Regular(*ship, zone) && member(*ship)) sum += ship->NavalSearchValue();
        return sum;
    }

    void CollectRaiders(int zone, int foe) {
        GameLockGuard lock(__FILE__, __LINE__);
        gLists.raiders.clear();
        for (cJednostkaMorska* ship : game.units.navalUnits)
            if (InZone(*ship, zone, 1) && game.relations.IsAtWar(ship->fleet->owner, foe)) gLists.raiders.push_back(ship);
    }

    // A found raider fights alone against the finders' ships, each joining by the raider owner's chance.
    template <class Member>
    void FightRaider(int zone, cJednostkaMorska& raider, Member member, const std::wstring& text) {
        {
            // The inner block ends the lock before Fight is called. The join draw is made anew for
            // each finder, and if none joins, the raider goes free although the detection roll
            // succeeded.
            GameLockGuard lock(__FILE__, __LINE__);
            gLists.sideA.clear();
            for (cJednostkaMorska* ship : game.units.navalUnits)
                if (Regular(*ship, zone) && member(*ship) && Joins(raider)) gLists.sideA.push_back(ship);
        }
        if (gLists.sideA.empty()) return;
        gLists.sideB = {&raider};
        Fight(text);
    }

    // Each raider in turn, while it is still in the list (a battle may sink it).
    template <class Found>
    void ForEachRaider(Found found) {
        // The loop runs over a copy because a battle inside found() can erase ships from
        // gLists.raiders, which would invalidate its iterators. The lookup compares addresses, so
        // a ship that has gone is skipped without being read.
        const Side raiders = gLists.raiders;
        for (cJednostkaMorska* raider : raiders)
            if (std::find(gLists.raiders.begin(), gLists.raiders.end(), raider) != gLists.raiders.end()) found(*raider);
    }

    // Four passes in a fixed order: alliance formations, neutral formations, alliance raiders,
    // neutral raiders. Sides are gathered afresh each time, so a ship that survives one battle can
    // be drawn into another in the same zone.
    void Zone(const sWezelGrafuMorz& node, const std::array<int, 3>& leaders) {
        static const char* const kFormationTexts[3] = {"allied_fleets_have_met_enemy_formations_in_%s",
                                                       "axis_fleets_have_met_enemy_formations_in_%s",
                                                       "comintern_fleets_have_met_enemy_formations_in_%s"};
        static const char* const kRaiderTexts[3] = {"allied_fleets_have_met_enemy_raider_(%s)_in_%s",
                                                    "axis_fleets_have_met_enemy_raider_(%s)_in_%s",
                                                    "comintern_fleets_have_met_enemy_raider_(%s)_in_%s"};
        const int zone = node.id;
        const std::wstring& zoneName = node.name;
        // The alliances' passes stop at the first alliance without a leader.
        for (int alliance = 1; alliance <= 3 && leaders[static_cast<size_t>(alliance - 1)] != -1; ++alliance) {
            const int leader = leaders[static_cast<size_t>(alliance - 1)];
            auto member = [&](const cJednostkaMorska& ship) {
                const cCountry* country = ship.GetOwnerCountry();
                return country && country->IsInAlliance(alliance);
            };
            const int sum = FormSideA(zone, member);
            // The leader stands for the whole alliance in the war test: a fleet at war with some
            // member but not with the leader is not gathered as an enemy here.
            FormSideB(zone, leader);
            Check(std::wstring(kAllianceNames[alliance - 1]) + L"-formations", sum, "Check succeeded, starting battle", false,
                  Format(KeyText(kFormationTexts[alliance - 1]), zoneName));
        }
        for (const auto& country : game.countries) {
            if (country->alliance != kAllianceNeutral || !country->IsAtAnyWar(game.relations)) continue;
            const int id = country->id;
            auto own = [id](const cJednostkaMorska& ship) { return ship.owner == id; };
            const int sum = FormSideA(zone, own);
            FormSideB(zone, id);
            Check(Format(L"neutral-%i-formations", id), sum, "check_succeeded._starting_battle.", true,
                  Format(KeyText("fleets_of_%s_have_met_enemy_formations_in_%s"), country->name, zoneName));
        }
        for (int alliance = 1; alliance <= 3 && leaders[static_cast<size_t>(alliance - 1)] != -1; ++alliance) {
            const int leader = leaders[static_cast<size_t>(alliance - 1)];
            auto member = [&](const cJednostkaMorska& ship) {
                const cCountry* country = ship.GetOwnerCountry();
                return country && country->IsInAlliance(alliance);
            };
            CollectRaiders(zone, leader);
            if (gLists.raiders.empty()) continue;
            // The search is split evenly among the raiders, rounding down: 250 over 3 raiders
            // gives 83 each. The empty test above prevents a division by zero. The share is fixed
            // before the loop, so it does not rise when a raider is sunk.
            const int share = SearchSum(zone, member) / static_cast<int>(gLists.raiders.size());
            ForEachRaider([&](cJednostkaMorska& raider) {
                if (!Roll(std::wstring(kAllianceNames[alliance - 1]) + L"-raider", share)) return;
                FightRaider(zone, raider, member,
                            Format(KeyText(kRaiderTexts[alliance - 1]), raider.GetName(), zoneName));
            });
        }
        for (const auto& country : game.countries) {
            if (country->alliance != kAllianceNeutral || !country->IsAtAnyWar(game.relations)) continue;
            const int id = country->id;
            auto own = [id](const cJednostkaMorska& ship) { return ship.owner == id; };
            CollectRaiders(zone, id);
            if (gLists.raiders.empty()) continue;
            const int share = SearchSum(zone, own) / static_cast<int>(gLists.raiders.size());
            Log(Format(L"Szansa wykrycia 1 rajdera na %s wynosi %i", zoneName, share));
            ForEachRaider([&](cJednostkaMorska& raider) {
                if (!Roll(Format(L"neutral-%i-raider", id), share)) {
                    Log(Format(KeyText("check_for_raider_detection_(for_%s)_failed!"), country->name));
                    return;
                }
                Log(Format(KeyText("check_for_raider_detection_(for_%s)_succeeded!"), country->name));
                const int raiderOwner = raider.owner;
                // Raiders were collected by their fleet's owner, while this tests the ship's own
                // owner. When the two differ and the ship's owner is not at war with this country,
                // no finder qualifies and no battle follows.
                auto atWar = [&](const cJednostkaMorska& ship) {
                    return ship.owner == id && game.relations.IsAtWar(id, raiderOwner);
                };
                FightRaider(zone, raider, atWar,
                            Format(KeyText("fleets_of_%s_have_met_enemy_raider_(%s)_in_%s"), country->name, raider.GetName(), zoneName));
            });
        }
    }

    void RaidersStrike() {
        // Hit points are read when a ship's turn comes, so one brought to zero earlier in this
        // loop does not strike. Ships at zero are removed in the second loop below, after the last
        // strike.
        const std::vector<cJednostkaMorska*> ships = game.units.navalUnits;
        for (cJednostkaMorska* ship : ships) {
            // Submarines strike only from the raiding formation; carriers strike from any.
            const bool raidingSubmarine = ship->GetType() == kSubmarine && ship->fleet && ship->fleet->formation == 1;
            if (ship->hitPoints <= 0 || (ship->GetType() != kAircraftCarrier && !raidingSubmarine)) continue;
            std::wstring attack;
            bool attacked = false;
            {
                GameLockGuard lock(__FILE__, __LINE__);
                attacked = ship->SurpriseAttack(attack);
            }
            if (!attacked) continue;
            ++counts.surprise;
            const int node = ship->fleet ? ship->fleet->node : -1;
            // A ship without a fleet gives node -1, and the validity check comes before the
            // lookup, so an unknown node yields an empty name in the report.
            const std::wstring nodeName = game.seaGraph.IsValidId(node) ? game.seaGraph.Node(node).name : std::wstring();
            const std::wstring report = Format(KeyText("raiders_activity_in_%s"), nodeName) + L"\n\n" + attack;
            game.AddReport(kReportRaids, ship->owner, report);
            const cCountry* owner = ship->GetOwnerCountry();
            const int current = game.CurrentCountryId();
            if (game.info.pbem) {
                // The raider's player reads it, or a computer raider's allies' players, each at his own machine.
                std::vector<const cCountry*> readers;
                // A human owner is the sole reader, even if he has human allies; the allies are
                // gathered only when the owner is not human.
                if (owner && owner->humanControlled) readers.push_back(owner);
                else
                    for (const auto& country : game.countries)
                        if (country->humanControlled && game.IsAlliedWith(ship->owner, country->id)) readers.push_back(country.get());
                if (!readers.empty()) {
                    Log(L"Bede pokazywal raport o raiderach komunikujacy:");
                    Log(attack);
                    Log(report);
                }
                game.TellPlayersOf(readers, KeyText("raiders_title"), attack);
            } else if ((owner && owner->humanControlled) || (current > 0 && game.IsAlliedWith(ship->owner, current))) {
                Log(L"Bede pokazywal raport o raiderach komunikujacy:");
                Log(attack);
                Log(report);
                game.Host().ShowMessageBox(KeyText("raiders_title"), attack, cGameHost::eMessageIcon::kInformation);
            }
        }
        // A fresh copy, because KillNavalUnit takes ships out of the game while this loop is
        // running.
        const std::vector<cJednostkaMorska*> after = game.units.navalUnits;
        for (cJednostkaMorska* ship : after)
            if (ship->hitPoints <= 0) KillNavalUnit(*ship, true);
    }
};

}  // namespace

void SeaBattleShipLeaves(const cJednostkaMorska& ship) {
    // Ships are matched by address. Between runs the lists are empty, so a ship lost at another
    // time passes through here without effect.
    for (Side* list : {&gLists.sideA, &gLists.sideB, &gLists.raiders}) std::erase(*list, &ship);
    if (cSeaBattle* battle = CurrentSeaBattle()) battle->ForgetShip(ship);
}

// The sea battles of the impulse; the generator sets state 3 again when every battle is over.
void cGame::StartSeaBattleGeneration() {
    host_->PostInfoMessage(KeyText("please_wait"));
    seaBattleCounts.push_back(GenerateSeaBattles(*this));
}

sSeaBattleCounts GenerateSeaBattles(cGame& game, cSeaBattleObserver* observer, int onlyZone) {
    Log(KeyText("sea_battles_generator_thread_started"));
    sGenerator generator{game, observer, {}};
    generator.counts.impulse = game.info.turn;
    // Taken before the raiders strike, so that the difference at the end covers their victims as
    // well as those of the battles: 40 ships before and 37 after count as 3 sunk.
    const size_t shipsBefore = game.units.navalUnits.size();
    std::array<int, 3> leaders{};
    for (int alliance = 1; alliance <= 3; ++alliance) {
        // This lookup takes 4 to 6 for the alliances that IsInAlliance and the leaders array
        // number 1 to 3. Leaders are found once, before any fighting, and serve for all zones.
        const cCountry* leader = game.FindAllianceLeader(alliance + 3);
        leaders[static_cast<size_t>(alliance - 1)] = leader ? leader->id : -1;
    }
    // This runs over the whole map: onlyZone limits the searches below, not the surprise attacks.
    generator.RaidersStrike();
    for (const sWezelGrafuMorz& node : game.seaGraph.Nodes())
        if (node.type == SEA_NODE_ZONE && (onlyZone == -1 || node.id == onlyZone)) generator.Zone(node, leaders);
    generator.counts.sunk = static_cast<int>(shipsBefore - game.units.navalUnits.size());
    // Drops the remaining ship pointers so that none outlives this run in the file-scope lists.
    gLists = sGeneratorLists{};
    Log(KeyText("ending_sea_battle_generator_thread"));
    game.SetState(kGameEndOfImpulse);
    return generator.counts;
}
