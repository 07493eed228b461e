// Strikes from the air and the sea: the attack on a hex, strategic and port bombardment, nuclear bombs,
// and the checked orders of the strikes and the shore bombardment.
#include "game/air_strikes.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_texts.h"
#include "game/country_units.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/air_units.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/country_visibility.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_names.h"

#include "kit/poison.h"

namespace {

// These are indexes into a country's scenario constants, not the values themselves. Most are read
// through attacker.OwnerConstants(), so the attacker's country sets the figures;
// kSlotPortDamageDefender is read from the defender's constants instead. The entries marked with
// "+" are the base of a small table, and the offset added to them has to stay in the range noted,
// or a neighbouring constant is read.
constexpr int kSlotBomberStep = 94;            // row 14 value 3: strength per damage step
// The die starts at 1, so the table fills slots 1091 to 1096 and the base slot itself is not part
// of it. That is why kSlotBlastRadius can have the same number, and why the die is clamped to 1-6
// before it is added.
constexpr int kSlotDamageByDie = 1090;         // row 125, + die 1-6
constexpr int kSlotDamageByLevel = 1097;       // row 126, + level index 0-4
// Nine columns for each die value, with the modifier -4 to 4 choosing the column around the middle
// one. Die 1 with modifier -4 reads 311 + 9 - 4 = 316, die 6 with modifier 4 reads 311 + 54 + 4 =
// 369; a modifier outside that range would slip into the row of another die.
constexpr int kSlotAirLossTable = 311;         // rows 41-46: + 9 x die + modifier
constexpr int kSlotNuclearCityShare = 1087;    // row 124
constexpr int kSlotNuclearUnrestHit = 1088;
constexpr int kSlotNuclearUnrestAllies = 1089;
constexpr int kSlotBlastRadius = 1090;         // row 175
constexpr int kSlotPortDamageAttacker = 1192;  // row 176
constexpr int kSlotPortDamageDefender = 1193;
constexpr int kSlotShipHitSeen = 1211;         // row 178
constexpr int kSlotShipHitUnseen = 1212;
constexpr int kSlotShipHitPerHp = 1213;
constexpr int kSlotShipHitStrategic = 1214;

// Returns a reference, so the empty name for a missing country has to be static: a local string
// would be gone by the time the caller reads it.
const std::wstring& NameOf(const cCountry* country) {
    static const std::wstring none;
    return country ? country->name : none;
}

// Both ids are looked up before the relations are asked, so an id that stands for no country, such
// as the controller of an unowned hex, counts as being at peace.
bool AtWar(cGame& game, int a, int b) {
    return game.countries.ById(a) && game.countries.ById(b) && game.relations.IsAtWar(a, b);
}

// A missing country counts as level 0 in each technology, so an undefended hex adds nothing to the
// defender's side of the formulas below.
int TechLevel(const cCountry* country, int technology) { return country ? country->techLevel[technology] : 0; }

// Takes the attacker shot down out of the game.
void KillAttacker(cUnit& attacker) {
    // Naval units go through KillNavalUnit, which may remove the ship's fleet as well. Callers
    // write their reports first and return straight after this call, because the attacker must not
    // be read any more.
    if (attacker.GetCategory() == kCategoryNaval)
        KillNavalUnit(attacker, true);
    else
        attacker.Kill();
}

// The air modifier of a city's defence: the better the defender holds the air, the fewer bombers it loses.
int AirModifier(float ratio) {
    // The thresholds are tested from the highest down, so the first match wins: a ratio of 1.7
    // fails 3 and 2 and gives -2, and anything below 1 other than -1 gives 0. The exact value -1
    // is what StrategicBombardment passes for a hex without a defending country, and it is treated
    // like full superiority.
    if (ratio == -1.0f || ratio >= 3.0f) return -4;
    if (ratio >= 2.0f) return -3;
    if (ratio >= 1.5f) return -2;
    if (ratio >= 1.0f) return -1;
    return 0;
}

// What planes turned back over a sea hex were meant for, as the reader sees it: the zone, and the enemy ships of
// it he sees, the one the zone shows on the map named first.
std::wstring SparedAtSea(cGame& game, const sHex& hex, int attackerOwner, int reader) {
    // Without a valid zone there is no name to give, so the text falls back on the hex's
    // coordinates.
    if (!game.seaGraph.IsValidId(hex.seaNode)) return FormatKey("report_bombardment_turned_back", hex.column, hex.row);
    const sWezelGrafuMorz& zone = game.seaGraph.Node(hex.seaNode);
    std::vector<const cJednostkaMorska*> ships;
    // Two different countries matter here: war is judged from the attacker's side, sight from the
    // reader's. A reader therefore learns only of ships he can see himself, even when the bombers
    // were after others.
    for (const cFleet* fleet : game.fleets)
        if (fleet->node == zone.id && AtWar(game, attackerOwner, fleet->owner))
            for (const cJednostkaMorska* ship : fleet->ships)
                if (CountrySeesUnit(game, reader, *ship)) ships.push_back(ship);
    // Ships that exist but are hidden from the reader end up here too; the text then names just
    // the zone and gives nothing away about them.
    if (ships.empty()) return FormatKey("report_bombardment_turned_back_sea_zone", zone.name);
    // The zone's shown unit is only compared as a pointer, not followed, so a null or a ship the
    // reader can't see is simply not found and the list keeps its order.
    const auto shown = std::find(ships.begin(), ships.end(), zone.shownEnemyUnit);
    // Moves the shown ship to the front and keeps the order of the rest: with the ships A, B, C
    // and C shown, the list becomes C, A, B.
    if (shown != ships.end()) std::rotate(ships.begin(), shown, shown + 1);
    const cJednostkaMorska& aimed = *ships.front();
    if (ships.size() == 1)
        return FormatKey("report_bombardment_turned_back_ship", aimed.GetName(), NameOf(aimed.GetOwnerCountry()), zone.name);
    // The number is that of the other ships, besides the one named: three ships seen give one name
    // and a 2.
    return FormatKey("report_bombardment_turned_back_ships", aimed.GetName(), NameOf(aimed.GetOwnerCountry()),
                     static_cast<int>(ships.size() - 1), zone.name);
}

// What bombers turned back over a land hex were meant for, as the reader sees it: the unit on it where he sees
// it, the city or resource site on it always (the map shows every one).
std::wstring SparedOnLand(cGame& game, const sHex& hex, int reader) {
    const cUnit* unit = hex.unit;
    // The null test has to come first, as the sight check takes the unit by reference. An unseen
    // unit is handled from here on as if the hex held none, so the text doesn't betray it.
    const bool seen = unit && CountrySeesUnit(game, reader, *unit);
    if (seen && hex.city)
        return FormatKey("report_bombardment_turned_back_unit_place", unit->GetName(), NameOf(unit->GetOwnerCountry()),
                         hex.city->GetName(), hex.column, hex.row);
    if (seen)
        return FormatKey("report_bombardment_turned_back_unit", unit->GetName(), NameOf(unit->GetOwnerCountry()),
                         hex.column, hex.row);
    if (hex.city) return FormatKey("report_bombardment_turned_back_place", hex.city->GetName(), hex.column, hex.row);
    return FormatKey("report_bombardment_turned_back", hex.column, hex.row);
}

// The interception before a strike, put in front of the strike's result: its texts first, its losses added;
// a strike it turned back is the interception's result.
void PrependInterception(sCombatResult& result, const sCombatResult& interception) {
    // With no fight there is nothing to add, and the result stays exactly as the strike left it.
    if (!interception.interceptionFought) return;
    result.attackerText = interception.attackerText + result.attackerText;
    result.defenderText = interception.defenderText + result.defenderText;
    result.attackerDetails = interception.attackerDetails + result.attackerDetails;
    result.defenderDetails = interception.defenderDetails + result.defenderDetails;
    // Losses add up, and a kill on either side in either fight sets the flag. OrderStrike depends
    // on this: it reads attackerKilled from the joined result to learn whether the attacker still
    // exists.
    result.attackerLosses += interception.attackerLosses;
    result.defenderLosses += interception.defenderLosses;
    result.attackerKilled = result.attackerKilled || interception.attackerKilled;
    result.defenderKilled = result.defenderKilled || interception.defenderKilled;
    result.interceptionFought = true;
    result.interceptionSucceeded = interception.interceptionSucceeded;
    for (const sUnitAsSeen& unit : interception.named) result.Names(unit);
    // An interception that was fought but let the attacker through leaves the kind and the two
    // countries as the strike set them; only one that turned the strike back replaces them below.
    if (!interception.interceptionSucceeded) return;
    result.kind = interception.kind;
    result.attackerCountry = interception.attackerCountry;
    result.defenderCountry = interception.defenderCountry;
}

// The strike's first line: the attacker as the reader saw it, and the city or resource site on the hex, or the sea zone (any hex of
// it is the same target).
std::wstring StrikeOpening(cGame& game, const sHex& hex, const sUnitAsSeen& attacker, int reader) {
    // The name depends on what the reader saw of the attacker, while the country is given to every
    // reader. Both come from the copy taken before the strike, so this also works when the
    // attacker is already dying.
    const std::wstring attackerName = attacker.NameFor(reader);
    const std::wstring& attackerCountry = attacker.country;
    if (hex.IsWater() && game.seaGraph.IsValidId(hex.seaNode))
        return FormatKey("report_air_strike_opening_zone", attackerName, attackerCountry, game.seaGraph.Node(hex.seaNode).name);
    if (!hex.IsWater() && hex.city)
        return FormatKey("report_air_strike_opening_place", attackerName, attackerCountry, hex.city->GetName(), hex.column,
                         hex.row);
    return FormatKey("report_air_strike_opening", attackerName, attackerCountry, hex.column, hex.row);
}

// Why the bomber's strike would find nothing to hit on the hex.
std::wstring NoBombardmentTarget(cGame& game, const cJednostkaLotnicza& bomber, const sHex& hex) {
    // Called once IsBombardmentTarget has refused the hex, to find a more telling reason. The
    // special reasons are tried only for a land hex within range; for anything else the plain "no
    // target" text is the answer.
    const bool inReach = HexDistance(bomber.column, bomber.row, hex.column, hex.row) <= bomber.AirRange();
    if (inReach && !hex.IsWater()) {
        const cUnit* unit = hex.unit;
        // The unit is tried before the city, so a hex with both an enemy air unit and an enemy
        // city gives the air unit as the reason.
        if (unit && unit->GetCategory() == kCategoryAir && AtWar(game, bomber.owner, unit->owner))
            return FormatKey("strike_refusal_air_unit_on_ground", unit->GetName());
        if (hex.city && AtWar(game, bomber.owner, hex.controller))
            return FormatKey("strike_refusal_city_tactical_bomber", hex.city->GetName());
    }
    return KeyText("strike_refusal_no_target");
}

}  // namespace

// --- The checks ---

std::wstring StrikeRefusal(cGame& game, cUnit& attacker, const sHex& hex, int countryId, bool playerSight) {
    // The answer is a text for the player, empty when the strike may go ahead, and nothing is
    // changed here. The order of the tests matters: the map must exist before IsInside is asked,
    // and the hex must be inside before the target tests look at it.
    if (!game.map) return L"no game";
    if (attacker.owner != countryId) return Format(L"%s belongs to another country", attacker.GetName());
    if (!game.map->IsInside(hex.column, hex.row)) return L"the hex is off the map";
    // Land-based bombers and carriers are checked by separate rules. A bomber pays with action
    // points and may strike what IsBombardmentTarget allows, with playerSight passed on to it; the
    // carrier's branch below doesn't use playerSight.
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker)) {
        if (!air->IsOnMap()) return Format(L"%s is not on the map", air->GetName());
        if (air->GetType() != kTacticalBomber && air->GetType() != kStrategicBomber)
            return KeyText("unitpanel_bombardment_icon_hint_not_bomber_unit");
        if (air->GetActionPoints() <= 0) return KeyText("unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen");
        if (!air->IsBombardmentTarget(hex, playerSight)) return NoBombardmentTarget(game, *air, hex);
        return {};
    }
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&attacker);
    if (!carrier || carrier->GetType() != kAircraftCarrier) return KeyText("fleets_attack_hex_hint_not_a_carrier_unit");
    if (!carrier->fleet) return Format(L"%s is not in a fleet", carrier->GetName());
    // A carrier needs a minimum of hit points, set by its owner's constants, to launch its planes;
    // exactly that minimum is enough.
    if (carrier->hitPoints < carrier->OwnerConstants().Int(kSlotCarrierFightingHp)) return KeyText("fleets_attack_hex_hint_hp_to_low");
    // The carrier's counterpart to action points: BombardHex sets this flag when the planes take
    // off, which blocks a second strike while it stays set.
    if (carrier->airstrikeDone) return KeyText("fleets_attack_hex_hint_already_attacked_using_planes");
    if (!carrier->fleet->IsCarrierStrikeTarget(hex)) return KeyText("strike_refusal_no_target");
    return {};
}

std::wstring NuclearRefusal(cGame& game, cUnit& attacker, const sHex& hex, int countryId) {
    if (!game.map) return L"no game";
    // The type is tested before anything else about the bomber. OrderNuclearStrike relies on it
    // when it casts the attacker without a further check.
    auto* bomber = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    if (!bomber || bomber->GetType() != kStrategicBomber) return KeyText("unitpanel_nuclear_icon_hint_not_strategic_bomber");
    if (bomber->owner != countryId) return Format(L"%s belongs to another country", bomber->GetName());
    if (!bomber->IsOnMap()) return Format(L"%s is not on the map", bomber->GetName());
    const cCountry* country = bomber->GetOwnerCountry();
    // The bombs belong to the country, not to the bomber, so any of its strategic bombers can use
    // the stock until NuclearStrike has brought it down to 0.
    if (!country || country->nuclearBombs <= 0) return KeyText("unitpanel_nuclear_icon_hint_no_nuclear_bomb");
    if (bomber->GetActionPoints() <= 0) return KeyText("unitpanel_nuclear_icon_hint_not_enough_ap_or_frozen");
    if (!game.map->IsInside(hex.column, hex.row) || !bomber->IsNuclearTarget(hex)) return KeyText("nuclear_refusal_no_target");
    return {};
}

std::wstring ShoreBombardRefusal(cGame& game, cFleet& fleet, const sHex& hex, int countryId, bool allShips) {
    if (!game.map) return L"no game";
    if (fleet.owner != countryId) return Format(L"%s belongs to another country", fleet.GetName());
    if (!game.map->IsInside(hex.column, hex.row)) return L"the hex is off the map";
    // Two flags, so that the player gets the right reason: no battleship or cruiser among the
    // chosen ships, or such ships that have all fired already. One ship that hasn't fired is
    // enough to go ahead.
    bool gun = false, ready = false;
    for (const cJednostkaMorska* ship : fleet.ships) {
        // With allShips the whole fleet counts, otherwise only the marked ships do.
        if (!(allShips || ship->mark) || (ship->GetType() != kBattleship && ship->GetType() != kCruiser)) continue;
        gun = true;
        if (!ship->shoreBombardmentDone) ready = true;
    }
    if (!gun) return KeyText("fleets_shorebombardment_hint_no_battleship_or_cruiser_selected");
    if (!ready) return KeyText("fleets_shorebombardment_hint_all_selected_battleships_and_cruisers_already_bombed");
    if (!fleet.IsShoreBombardmentTarget(hex)) return KeyText("shore_bombardment_refusal_no_target");
    return {};
}

// --- The attack on a hex ---

namespace {

// The strike's story for a side that no part of it wrote a report for (an interception that turned it back,
// a target it could not hurt), or for every side when something on the hex was spared that no other report
// names: what was on the hex and what became of both sides. `spared`, when given, says to each reader what the
// bombs were meant for, as he sees it.
void ReportForSidesLeftOut(cGame& game, const sHex& hex, const sCombatResult& result, const sUnitAsSeen& attacker,
                           std::initializer_list<int> sides, size_t reportsBefore,
                           bool everySide = false, const std::function<std::wstring(int)>& spared = {}) {
    // Holds the countries that already have their story. It also stops a country listed twice in
    // `sides` from getting two reports, for example when the defender of the hex is the
    // interceptor's country as well.
    std::vector<int> told;
    const std::vector<sReport>& reports = game.reportLog.Reports();
    // Any report added since `reportsBefore` counts, whatever its kind. With everySide the loop
    // doesn't run, so all the sides get this story on top of the reports they have.
    for (size_t i = reportsBefore; i < reports.size() && !everySide; ++i) told.push_back(reports[i].countryId);
    for (int id : sides) {
        // Ids without a country are passed over, so callers may hand in a defender of 0 or an
        // unset interceptor country without testing it.
        if (!game.countries.ById(id) || std::find(told.begin(), told.end(), id) != told.end()) continue;
        told.push_back(id);
        // `spared` may be an empty function, and calling one would throw, hence the test. It is
        // asked once per reader, since each may see something different on the hex.
        const std::wstring aimed = spared ? spared(id) + L"\n" : std::wstring();
        game.AddReport({kReportBombardment, 0, 0, 0, 0, id, 1,
                        StrikeOpening(game, hex, attacker, id) +
                            attacker.StoryFor(id, result.defenderDetails + aimed + result.attackerDetails)});
    }
}

}  // namespace

void BombardHex(cGame& game, sHex& hex, sCombatResult& result, cUnit& attacker, cCombatDraws& draws) {
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&attacker);
    // Only air units and ships can strike here. Past this point exactly one of the two pointers is
    // set, and the code below picks its branch by testing `air`.
    if (!air && !carrier) return;
    const bool land = !hex.IsWater();
    // Read before the strike, and who sees it: the attacker may not live through it.
    const sUnitAsSeen attackerSeen = sUnitAsSeen::Of(game, attacker);
    // Kept as a plain number so that the closing report can name the attacker's side without going
    // back to the unit.
    const int attackerOwner = attacker.owner;
    result.Names(attackerSeen);
    // The unit on the hex is recorded now because its defence may delete it.
    if (land && hex.unit) result.Names(sUnitAsSeen::Of(game, *hex.unit));

    // The flight is paid for when it takes off: an interceptor that turns it back does not refund it.
    if (air) {
        air->AddActionPoints(-1);
        result.kind = land ? kCombatAirStrikeOnLand : kCombatAirStrikeOnSeaZone;
    } else {
        carrier->airstrikeDone = true;
        result.kind = land ? kCombatCarrierStrikeOnLand : kCombatCarrierStrikeOnSeaZone;
    }

    // Stays 0 over water, where several countries may have ships in one zone. The reports for
    // their owners are written by BombardPortOrSeaZone, one for each owner hit.
    int defender = 0;
    cUnit* interceptor = nullptr;
    if (land) {
        // The unit's owner comes before the hex's controller. If a unit of country 3 stands on a
        // hex held by country 5, country 3 is the defender and is the one whose interceptors are
        // sought.
        defender = hex.unit ? hex.unit->owner : int{hex.controller};
        if (const cCountry* country = game.countries.ById(defender))
            interceptor = FindInterceptor(*country, game, hex.column, hex.row);
    } else {
        interceptor = FindSeaInterceptor(hex.seaNode, attacker.owner);
    }
    // The interception is told in its own reports; the strike's stories tell the strike alone, while the
    // combat result the player reads holds both, the interception first.
    sCombatResult interception;
    // The destructor joins the two results on every way out of the method, so none of the returns
    // below has to remember it. It is declared after `interception` and so is destroyed before it,
    // while the reference it holds is still good. Until then `result` holds the strike alone, and
    // the reports rely on that.
    struct sInterceptionFirst {
        sCombatResult& result;
        const sCombatResult& interception;
        ~sInterceptionFirst() { PrependInterception(result, interception); }
    } interceptionFirst{result, interception};
    if (interceptor) {
        const bool stopped =
            air ? air->Intercept(*interceptor, interception, draws) : carrier->Intercept(interceptor, &interception);
        // The interception decides whether the strike goes on at all. An attacker that gets
        // through carries on with what strength it has left, and nothing of the hex is touched
        // when it doesn't.
        if (stopped) {
            // Nothing on the hex was reached: say so, naming what the bombs were meant for as each reader sees it
            // (the combat result is the viewing player's).
            auto spared = [&](int reader) {
                return land ? SparedOnLand(game, hex, reader) : SparedAtSea(game, hex, attackerOwner, reader);
            };
            // The count of reports is taken at the moment of the call, so no earlier report counts
            // and each side named gets this story, even if the interception has already written to
            // it.
            ReportForSidesLeftOut(game, hex, result, attackerSeen,
                                  {attackerOwner, defender, interception.defenderCountry},
                                  game.reportLog.Reports().size(), false, spared);
            result.defenderDetails += spared(game.ViewingCountryId()) + L"\n";
            if (interception.attackerKilled) {
                Log(L"Przechwycenie przy bombowaniu heksa udane, ataker zabijany");
                // The reports above are finished by now. The join that runs at the return touches
                // only the two results, so it doesn't matter that the attacker is gone.
                KillAttacker(attacker);
            }
            return;
        }
    }
    // Counted after the interception, so its reports don't pass for the strike's own: a side that
    // has read only about the interception still gets the story of the strike.
    const size_t reportsBefore = game.reportLog.Reports().size();
    if (attacker.IsSpotted())
        PlaySoundEffect(attacker.GetType() == kStrategicBomber || carrier ? SFX_STRATEGIC_BOMBARDMENT : SFX_AIR_STRIKE);
    result.attackerCountry = attacker.owner;
    result.defenderCountry = defender;
    bool spared = false;  // an air unit on the hex the bombs cannot reach
    // The bomber's side names it and its fate even when nothing on the hex fought back.
    auto closeStory = [&] {
        // The line gives the attacker's present strength, so closeStory has to run before
        // KillAttacker. It is left out when an interception was fought or when some part of the
        // strike has already written about the attacker.
        if (result.attackerDetails.empty() && !result.attackerKilled && !interception.interceptionFought)
            result.attackerDetails += FormatKey("report_bombardment_attacker_unhurt", attackerSeen.type, attackerSeen.name,
                                                air ? air->GetStrength() : carrier->hitPoints) + L"\n";
        // `spared` is passed as everySide: when an air unit on the hex was out of reach, both
        // sides get this report even if the city or port already gave them one.
        ReportForSidesLeftOut(game, hex, result, attackerSeen, {attackerOwner, defender}, reportsBefore,
                              spared);
    };

    if (!land) {
        result.defenderDetails += KeyText("report_bombardment_sea_zone_affected") + L"\n";
        // A water hex strikes only an open sea zone. A port's zone is reached through its land
        // hex, in the last part of this method.
        if (game.seaGraph.IsValidId(hex.seaNode) && !game.seaGraph.Node(hex.seaNode).IsPort()) {
            BombardPortOrSeaZone(game, game.seaGraph.Node(hex.seaNode), result, attacker, hex, draws);
            // The same pattern follows each part of the strike: the part only sets attackerKilled,
            // and here the story is closed, then the attacker removed, then the method left. Going
            // on would send a dead attacker against the next target, and removing it first would
            // leave closeStory reading a unit that is gone.
            if (result.attackerKilled) {
                Log(L"Attacker zabity podczas nalotu na hex (sea zone na heksie)");
                closeStory();
                KillAttacker(attacker);
                return;
            }
        }
        closeStory();
        return;
    }

    if (cUnit* unit = hex.unit) {
        // Being bombed reveals the unit up to level 3 at least; a higher level is kept.
        unit->spottedLevel = std::max(unit->spottedLevel, 3);
        if (cCountry* own = attacker.GetOwnerCountry()) own->discoveredUnits.push_back(unit);
        // Bombs do not reach an air unit: only a carrier's fighters fight it, in the air.
        spared = unit->GetCategory() == kCategoryAir && !carrier;
        result.defenderDetails += spared ? FormatKey("report_bombardment_air_unit_not_hit", TypeName(*unit),
                                                     unit->GetName(), NameOf(unit->GetOwnerCountry())) + L"\n"
                                         : KeyText("report_bombardment_affected_unit") + L"\n";
        // The call is made on the target, with the attacker handed in. `unit` must not be used
        // after it, which is why the type, name and owner were written into the text beforehand.
        unit->Attack(&result, &attacker, &hex);  // may delete the unit
        if (result.attackerKilled) {
            Log(L"Attacker zabity podczas nalotu na hex (jednostke na heksie)");
            closeStory();
            KillAttacker(attacker);
            return;
        }
    } else {
        result.defenderDetails += KeyText("report_bombardment_no_unit") + L"\n\n";
    }
    // Only strategic bombers and carriers hit the city itself. A tactical bomber leaves it alone,
    // and the text says so below, but it does go on to the port.
    if (attacker.GetType() == kStrategicBomber || carrier) {
        if (hex.city) {
            result.defenderDetails += KeyText("report_bombardment_affected_city") + L"\n";
            StrategicBombardment(game, *hex.city, result, attacker, hex, draws);
            if (result.attackerKilled) {
                Log(L"Attacker zabity podczas nalotu na hex (miasto na heksie)");
                closeStory();
                KillAttacker(attacker);
                return;
            }
        } else {
            result.defenderDetails += KeyText("report_bombardment_no_city") + L"\n\n";
        }
    } else if (hex.city) {
        result.defenderDetails += FormatKey("report_bombardment_city_not_hit_tactical", hex.city->GetName()) + L"\n\n";
    }
    // The port is a separate node in the sea graph, tied to the land hex by anchoredSeaNode. The
    // id is checked before Node is asked for it, and the node must itself be a port.
    if (hex.city && hex.city->IsPort() && game.seaGraph.IsValidId(hex.anchoredSeaNode)) {
        result.defenderDetails += KeyText("report_bombardment_port_affected") + L"\n";
        sWezelGrafuMorz& node = game.seaGraph.Node(hex.anchoredSeaNode);
        if (node.IsPort()) {
            BombardPortOrSeaZone(game, node, result, attacker, hex, draws);
            if (result.attackerKilled) {
                Log(L"Attacker zabity podczas nalotu na hex (port na heksie)");
                closeStory();
                KillAttacker(attacker);
                return;
            }
        }
    } else {
        result.defenderDetails += KeyText("report_bombardment_no_port") + L"\n\n";
    }
    closeStory();
}

// --- Cities ---

void StrategicBombardment(cGame& game, cCity& city, sCombatResult& result, cUnit& attacker, const sHex& hex,
                          cCombatDraws& draws) {
    // One formula serves both kinds of attacker; they differ in where the strength ratio and the
    // level come from. The method changes the city and the attacker's strength but leaves a dead
    // attacker in place, because its name is still needed for the reports and the caller removes
    // it.
    auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    auto* carrier = dynamic_cast<cJednostkaMorska*>(&attacker);
    if (!air && !carrier) return;
    const cCountry* own = attacker.GetOwnerCountry();
    const cScenarioConstants& constants = attacker.OwnerConstants();
    const int defenderId = hex.controller;
    const cCountry* defender = game.countries.ById(defenderId);
    const sUnitAsSeen attackerSeen = sUnitAsSeen::Of(game, attacker);
    result.Names(attackerSeen);

    int ratio = 0;
    if (air) {
        const int step = constants.Int(kSlotBomberStep);
        // Whole steps only: a strength of 95 with a step of 30 counts as 3, and a bomber weaker
        // than one step does no damage.
        ratio = step > 0 ? air->GetStrength() / step : 0;  // no step, no damage
    } else {
        ratio = carrier->maxHitPoints > 0 ? carrier->hitPoints / carrier->maxHitPoints : 0;
    }
    // Levels 1 to 5 become 0 to 4 to fit the table of five. A bomber uses its own level, a carrier
    // its country's naval technology; level 0 would give -1 and is raised to 0.
    const int levelIndex = std::clamp(air ? air->level - 1 : TechLevel(own, kTechNavy) - 1, 0, 4);

    const int damageDie = draws.Range(1, 6);
    const double factor = constants.Number(kSlotDamageByDie + std::clamp(damageDie, 1, 6));
    const double levelFactor = constants.Number(kSlotDamageByLevel + levelIndex);
    // The level factor works as a percentage. A die factor of 4, a level factor of 150 and a ratio
    // of 3 give 4 * 150 * 3 / 100 = 18.
    int damage = TruncToInt(factor * levelFactor * ratio / 100.0);
    // The city can't lose more than it has. With 12.7 points and a damage of 18 the damage becomes
    // 12 and 0.7 points remain, so the points don't fall below zero.
    if (city.productionPoints < damage) damage = TruncToInt(city.productionPoints);
    damage = std::max(damage, 0);

    const float superiority = defender ? AirSuperiorityRatio(*defender, game, hex.column, hex.row) : -1.0f;
    // The air modifier, plus the attacker's level, less the defender's artillery technology. A
    // ratio of 1.6 gives -2; with level 3 and artillery 4 that makes -2 + 3 - 4 = -3. With a loss
    // die of 3 the loss is then read from slot 311 + 27 - 3 = 335.
    const int modifier =
        std::clamp(AirModifier(superiority) + levelIndex + 1 - TechLevel(defender, kTechArtillery), -4, 4);
    const int lossDie = std::clamp(draws.Range(1, 6), 1, 6);
    // The city's guns take the table's figure, or all the attacker has when that is less: the loss shown and
    // counted (as the defender's blow).
    const int loss = TakeAirLoss(attacker, constants.Int(kSlotAirLossTable + 9 * lossDie + modifier));
    const bool killed = AirStrengthOf(attacker) < 1;
    result.attackerDetails += FormatKey("report_bombardment_city_attacker", city.GetName(), TypeName(attacker),
                                   attacker.GetName(), AirStrengthOf(attacker), loss);
    const float before = city.productionPoints;
    // What leaves the city's production points is entered in its production damage, so the two
    // have to change by the same amount.
    city.productionDamage += damage;
    city.productionPoints -= static_cast<float>(damage);
    result.defenderDetails += FormatKey("report_bombardment_city", city.GetName(), NameOf(defender),
                                   static_cast<double>(city.productionPoints), damage) +
                              L"\n\n";
    (void)before;
    if (damage > 0) result.cityAffected = true;

    // Losses are recorded between two countries, so both must exist, and a strike without loss
    // leaves the relations alone.
    if (defender && own && loss > 0) game.relations.AddLosses(defenderId, attacker.owner, static_cast<float>(loss));
    if (killed) {
        result.attackerDetails += KeyText("report_unit_killed") + L"\n";
        result.attackerKilled = true;
    }
    result.attackerText += FormatKey("report_looses_city_bombardment", loss) + L"\n";
    result.attackerLosses += static_cast<float>(loss);
    result.attackerDetails += L"\n";
    result.kind = kCombatAirStrikeOnLand;
    result.defenderCountry = defenderId;
    result.attackerCountry = attacker.owner;

    // Both sides read what the city lost and what became of the bomber, the city's side as it saw the bomber.
    const std::wstring bomber = killed ? FormatKey("combatresult_destroyed", attacker.GetName())
                                       : FormatKey("report_strategic_bomber_losses", attacker.GetName(), loss);
    game.AddReport({kReportStrategicDefence, 0, 0, 0, 0, defenderId, 1,
                    FormatKey("report_strategic_bombardment_defence", city.GetName(), hex.column, hex.row,
                              attackerSeen.NameFor(defenderId), NameOf(own), damage) +
                        attackerSeen.StoryFor(defenderId, bomber)});
    game.AddReport({kReportStrategicAttack, 0, 0, 0, 0, attacker.owner, 1,
                    FormatKey("report_strategic_bombardment_attack", city.GetName(), hex.column, hex.row,
                              NameOf(defender), attacker.GetName(), damage) + bomber});
}

// --- Ports and sea zones ---

void BombardPortOrSeaZone(cGame& game, sWezelGrafuMorz& node, sCombatResult& result, cUnit& attacker, const sHex& hex,
                          cCombatDraws& draws) {
    const cCountry* own = attacker.GetOwnerCountry();
    const cScenarioConstants& constants = attacker.OwnerConstants();
    const cCountry* defender = game.countries.ById(hex.controller);
    // Tells a port from an open zone. Only a port can lose size, and the texts differ; the search
    // for ships is the same for both.
    const bool port = node.IsPort();
    // Read before the ships fire back: the attacker may not live through it.
    const sUnitAsSeen attackerSeen = sUnitAsSeen::Of(game, attacker);
    result.Names(attackerSeen);
    if (!port) {
        result.defenderDetails += FormatKey("report_bombardment_sea_zone", node.name) + L"\n";
    } else {
        // Example: aircraft technology 4 at 15 a level makes 60, artillery 3 at 10 a level takes
        // off 30, which leaves a chance of 30. Without a defending country nothing is taken off.
        // The clamp keeps strong defences from giving a negative chance.
        const int chance = std::clamp(
            TechLevel(own, kTechAircraft) * constants.Int(kSlotPortDamageAttacker) -
                TechLevel(defender, kTechArtillery) * (defender ? defender->constants.Int(kSlotPortDamageDefender) : 0),
            0, 100);
        const int before = node.portSize;
        // The roll must be below the chance, so a chance of 0 or 1 can't succeed. A port loses one
        // size at most per strike and doesn't fall below 1.
        if (draws.Range(1, 100) < chance && node.portSize > 1) {
            --node.portSize;
            result.portAffected = true;
        }
        result.defenderDetails += FormatKey("report_bombardment_port", node.name, NameOf(defender), before, node.maxPortSize,
                                       node.portSize, node.maxPortSize) +
                                  L"\n";
    }

    // Each ship hit makes the next harder to find: the bombers have spent part of their load.
    std::vector<cJednostkaMorska*> hits;
    int previous = 0;
    for (cFleet* fleet : game.fleets) {
        // Only ships of countries at war with the attacker are looked for; neutral and friendly
        // fleets in the same zone are left alone.
        if (fleet->node != node.id || !AtWar(game, attacker.owner, fleet->owner)) continue;
        for (cJednostkaMorska* ship : fleet->ships) {
            double chance = (ship->IsSpotted() ? constants.Int(kSlotShipHitSeen) : constants.Int(kSlotShipHitUnseen)) +
                            constants.Int(kSlotShipHitPerHp) * ship->hitPoints;
            // The commander's bonus goes in before the strategic bomber's percentage, so that
            // percentage scales the bonus too. Carriers get neither.
            if (attacker.GetCategory() == kCategoryAir) chance += attacker.CommanderBonus();
            if (attacker.GetType() == kStrategicBomber)
                chance = TruncToInt(chance * constants.Int(kSlotShipHitStrategic) / 100.0);
            // A quarter of the previous ship's final chance is taken off for each hit so far. With
            // a base of 60 throughout and each ship hit, the chances run 60, then 60 - 0.25 * 1 *
            // 60 = 45, then 60 - 0.25 * 2 * 45 = 37. As long as nothing is hit, nothing is taken
            // off.
            const int final = TruncToInt(chance - 0.25 * static_cast<double>(hits.size()) * previous);
            previous = final;
            if (draws.Range(1, 100) < final) hits.push_back(ship);
        }
    }

    // A set, so that a country with several ships hit gets one report. The owners are collected
    // before the ships fight, since a ship may be gone afterwards.
    std::set<int> owners;
    if (hits.empty()) {
        result.defenderDetails += KeyText(port ? "report_bombardment_port_no_naval_units_affected"
                                           : "report_bombardment_sea_zone_no_naval_units_affected");
    } else {
        result.navalUnitsAffected = true;
        result.defenderDetails += KeyText(port ? "report_bombardment_port_naval_units_affected"
                                           : "report_bombardment_sea_zone_naval_units_affected");
        const cCountry* current = game.countries.ById(game.CurrentCountryId());
        // The hits were all chosen before any ship fights, so sinking one, perhaps with its fleet,
        // can't disturb the walk over the fleets above.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            cJednostkaMorska* ship = *it;
            owners.insert(ship->owner);
            // Read before it sinks: each report and box names only what its reader saw.
            result.Names(sUnitAsSeen::Of(game, *ship));
            result.defenderDetails += L"\n";
            // The ship takes the strike and may fire back. If that kills the attacker, only the
            // flag in the result is set, and the caller removes the attacker once this method has
            // returned.
            ship->Attack(&result, &attacker, nullptr);
            if (ship->hitPoints >= 1) continue;
            result.defenderDetails += L"\n" + FormatKey("combatresult_destroyed", ship->GetName());
            // The report needs the ship's name and fleet, so it has to be written before
            // KillNavalUnit.
            game.AddReport({kReportShipsLost, 0, 0, 0, 0, ship->owner, 1,
                            Format(L"%s\n%s;%s;%s\n%s", ship->GetName(), ship->fleet ? ship->fleet->GetName() : std::wstring(),
                                   NameOf(current), node.name, port ? L"Port bombardment" : L"Sea bombardment")});
            KillNavalUnit(*ship, true);  // may take its fleet with it
            result.defenderKilled = true;
        }
    }
    result.defenderDetails += L"\n";
    result.defenderText += FormatKey("report_looses_sea_zone_port_bombardment", static_cast<int>(hits.size())) + L"\n";

    // The ships' fate, then what their fire cost the attacker: each side reads the other's units as it saw them.
    auto report = [&](int reader) {
        // The text takes all the details gathered in the result so far, so after a strike on a
        // land hex the port's report also tells of the unit and the city.
        return FormatKey("report_sea_bombardment_opening", attackerSeen.NameFor(reader), NameOf(own), node.name) +
               result.StoryFor(reader, result.defenderDetails + result.attackerDetails);
    };
    // The attacker always gets a report here, hit or no hit, so ReportForSidesLeftOut then counts
    // its side as told.
    game.AddReport({kReportSeaBombardment, 0, 0, 0, 0, attacker.owner, 1, report(attacker.owner)});
    for (int id : owners) game.AddReport({kReportSeaBombardment, 0, 0, 0, 0, id, 1, report(id)});
}

// --- Nuclear bombs ---

void NuclearStrikeOnPort(cGame& game, sWezelGrafuMorz& node, sCombatResult& result, cCombatDraws& draws) {
    // The port drops straight to the smallest size, whatever it was before.
    node.portSize = 1;
    result.defenderText += KeyText("report_nuclear_on_port_size_decreased") + L"\n";
    // The ships are chosen first and then die: a death may free their fleet, so the walk is over a copy.
    std::vector<cJednostkaMorska*> doomed;
    const std::vector<cFleet*> fleets = game.fleets;
    for (cFleet* fleet : fleets) {
        // Place is all that counts: no war is asked for, so the ships of every country in the port
        // are at risk, the attacker's included.
        if (fleet->node != node.id) continue;
        for (cJednostkaMorska* ship : fleet->ships)
            if (draws.Range(1, 100) < 50) doomed.push_back(ship);
    }
    if (doomed.empty()) {
        result.defenderText += KeyText("report_nuclear_on_port_no_naval_units_destroyed") + L"\n";
    } else {
        result.defenderKilled = true;
        result.defenderText += KeyText("report_nuclear_on_port_destroyed_naval_units") + L"\n";
        const cCountry* current = game.countries.ById(game.CurrentCountryId());
        for (cJednostkaMorska* ship : doomed) {
            result.Names(sUnitAsSeen::Of(game, *ship));
            if (ship->fleet) result.Names(sUnitAsSeen::Of(game, *ship->fleet));
            // The fleet's name is copied first because it is needed for two texts, and the ship
            // may have no fleet.
            const std::wstring fleetName = ship->fleet ? ship->fleet->GetName() : std::wstring();
            result.defenderText += Format(L" %s - %s (%s)\n", fleetName, ship->GetName(), NameOf(ship->GetOwnerCountry()));
            game.AddReport({kReportShipsLost, 0, 0, 0, 0, ship->owner, 1,
                            Format(L"%s\n%s;%s;%s\nNuclear hit", ship->GetName(), fleetName, NameOf(current), node.name)});
            KillNavalUnit(*ship, true);
        }
    }
    result.defenderText += L"\n";
}

void NuclearStrikeOnCity(cGame& game, cCity& city, sCombatResult& result, cCombatDraws& draws) {
    // The attacker is looked up from the result, so the caller must set attackerCountry first.
    // With an id that stands for no country the share is 0 and the city loses no production,
    // though its port is still struck.
    const cCountry* attacker = game.countries.ById(result.attackerCountry);
    const double share = attacker ? attacker->constants.Number(kSlotNuclearCityShare) : 0.0;
    int loss = TruncToInt(share * city.productionPoints / 100.0);
    // Keeps the loss between nothing and the whole points the city has, even with a share above
    // 100. Normally a share of 40 on 12.8 points gives 5.12, so 5 points are lost.
    loss = std::clamp(loss, 0, std::max(TruncToInt(city.productionPoints), 0));
    city.productionPoints -= static_cast<float>(loss);
    result.defenderText += FormatKey("report_nuclear_on_city_pp_decreased", city.GetName(), loss) + L"\n";
    // A port city passes the blow on to its sea node, with the same checks as in BombardHex. The
    // ships lost are written into the same result, so they appear right under the city's loss.
    if (city.IsPort() && game.map && game.map->IsInside(city.column, city.row)) {
        const int anchored = game.map->GetHex(city.column, city.row).anchoredSeaNode;
        if (game.seaGraph.IsValidId(anchored) && game.seaGraph.Node(anchored).IsPort())
            NuclearStrikeOnPort(game, game.seaGraph.Node(anchored), result, draws);
    }
    result.defenderText += L"\n";
}

void NuclearStrike(cGame& game, cJednostkaLotnicza& bomber, sHex& target, sCombatResult& result, cCombatDraws& draws) {
    if (!game.map) return;
    cMap& map = *game.map;
    if (bomber.IsSpotted()) PlaySoundEffect(SFX_NUCLEAR_ATTACK);
    result.kind = kCombatNuclearStrike;
    result.attackerCountry = bomber.owner;
    result.defenderCountry = target.controller;
    cCountry* own = bomber.GetOwnerCountry();
    const cScenarioConstants& constants = bomber.OwnerConstants();
    // A negative radius is treated as 0, which strikes the target hex alone.
    const int radius = std::max(0, constants.Int(kSlotBlastRadius));

    // The blast is gone through hex by hex first: units die at once, while countries and cities
    // are only collected. Cities and unrest come afterwards, when the list of countries hit is
    // complete.
    std::vector<int> hitCountries;
    std::vector<cCity*> cities;
    bool firstUnit = true;
    for (int column = target.column - radius; column <= target.column + radius; ++column)
        for (int row = target.row - radius; row <= target.row + radius; ++row) {
            // The loops cover a square around the target, and the distance test cuts it down to
            // the hexes really within the radius. IsInside comes first, so GetHex is not asked for
            // a hex off the map.
            if (!map.IsInside(column, row) || HexDistance(target.column, target.row, column, row) > radius) continue;
            sHex& hex = map.GetHex(column, row);
            // A hex nobody controls is passed over entirely, so a unit standing on it survives.
            if (hex.controller == 0) continue;
            if (std::find(hitCountries.begin(), hitCountries.end(), hex.controller) == hitCountries.end())
                hitCountries.push_back(hex.controller);
            // The bomber itself is spared even inside its own blast, and its owner is read again
            // further down. Every other unit dies, whichever side it belongs to.
            if (cUnit* unit = hex.unit; unit && unit != &bomber) {
                if (firstUnit) result.defenderText += KeyText("report_nuclear_affected_units") + L"\n";
                firstUnit = false;
                result.Names(sUnitAsSeen::Of(game, *unit));
                result.defenderText += Format(L" %s (%s)", unit->GetName(), NameOf(unit->GetOwnerCountry())) + L"\n";
                result.defenderKilled = true;
                unit->Kill();
            }
            // Each city is kept once even if several hexes in the blast point to it; otherwise it
            // would lose its share of production more than once.
            if (hex.city && std::find(cities.begin(), cities.end(), hex.city) == cities.end()) cities.push_back(hex.city);
        }
    if (!cities.empty()) {
        result.defenderText += KeyText("report_nuclear_affected_cities") + L"\n";
        for (cCity* city : cities) {
            // Each city gets a result of its own, whose text, named units and kill flag are then
            // copied over. attackerCountry must be set in it, because NuclearStrikeOnCity finds
            // the share of production lost through it.
            sCombatResult one;
            one.attackerCountry = bomber.owner;
            one.defenderCountry = -1;
            NuclearStrikeOnCity(game, *city, one, draws);
            result.defenderText += one.defenderText;
            for (const sUnitAsSeen& unit : one.named) result.Names(unit);
            if (one.defenderKilled) result.defenderKilled = true;
        }
    }

    const int direct = constants.Int(kSlotNuclearUnrestHit);
    const int indirect = constants.Int(kSlotNuclearUnrestAllies);
    result.defenderText += FormatKey("report_nuclear_social_unrest_results_direct", direct) + L"\n";
    std::vector<int> allies;
    for (int id : hitCountries) {
        cCountry* country = game.countries.ById(id);
        if (!country) continue;
        // Unrest stays between 0 and 100: a country at 95 that is given 10 more ends at 100. A
        // country gets this once, however many of its hexes were hit.
        country->socialUnrest = std::clamp(country->socialUnrest + static_cast<float>(direct), 0.0f, 100.0f);
        result.defenderText += Format(L" %s\n", country->name);
        // Allies of a country hit get the smaller, indirect unrest, but only if they weren't hit
        // themselves, and once even when allied with several victims.
        for (const auto& other : game.countries)
            if (other && other->id != id && country->IsAlliedWith(game.countries, other->id) &&
                std::find(hitCountries.begin(), hitCountries.end(), other->id) == hitCountries.end() &&
                std::find(allies.begin(), allies.end(), other->id) == allies.end())
                allies.push_back(other->id);
    }
    if (!allies.empty()) {
        result.defenderText += FormatKey("report_nuclear_social_unrest_results_allies", indirect) + L"\n";
        for (int id : allies) {
            // Used without a null test because these ids were taken from the country list itself
            // just above.
            cCountry* country = game.countries.ById(id);
            country->socialUnrest = std::clamp(country->socialUnrest + static_cast<float>(indirect), 0.0f, 100.0f);
            result.defenderText += Format(L" %s\n", country->name);
        }
    }
    result.defenderText += L"\n";
    if (own) own->nuclearBombs -= 1;
}

// --- The orders ---

std::wstring OrderStrike(cGame& game, cUnit& attacker, sHex& hex, int countryId, bool playerSight,
                         sCombatResult& result, cCombatDraws& draws, bool& attackerLives) {
    // Set before the check, so that a refused order reports the attacker as alive.
    attackerLives = true;
    std::wstring refusal = StrikeRefusal(game, attacker, hex, countryId, playerSight);
    if (!refusal.empty()) return refusal;
    Log(L"Air strike / %s on (%i, %i)", attacker.GetName(), hex.column, hex.row);
    BombardHex(game, hex, result, attacker, draws);
    // Read from the result and not from the attacker, which may no longer exist. An attacker
    // killed by the interception is covered as well, since BombardHex has joined the two results
    // by the time it returns.
    attackerLives = !result.attackerKilled;
    // Only an order carried out clears the move undo; a refusal has returned before this and
    // leaves it as it was.
    game.ClearMoveUndo();
    return {};
}

std::wstring OrderNuclearStrike(cGame& game, cUnit& attacker, sHex& hex, int countryId, sCombatResult& result,
                                cCombatDraws& draws) {
    std::wstring refusal = NuclearRefusal(game, attacker, hex, countryId);
    if (!refusal.empty()) return refusal;
    // The cast needs no test of its own: NuclearRefusal has turned away anything that isn't a
    // strategic bomber.
    NuclearStrike(game, static_cast<cJednostkaLotnicza&>(attacker), hex, result, draws);
    game.ClearMoveUndo();
    return {};
}

std::wstring OrderShoreBombard(cGame& game, cFleet& fleet, sHex& hex, int countryId, bool allShips,
                               sCombatResult& result, bool& hit) {
    // Cleared first, so a refused order doesn't leave the caller with an old value. The text
    // returned tells whether the order was carried out, and `hit` what the bombardment answered.
    hit = false;
    std::wstring refusal = ShoreBombardRefusal(game, fleet, hex, countryId, allShips);
    if (!refusal.empty()) return refusal;
    Log(L"Shore bombardment / %s on (%i, %i)", fleet.GetName(), hex.column, hex.row);
    // allShips must be the same here as in the check above, so that the ships that fire are chosen
    // by the rule under which the order was allowed.
    hit = fleet.ShoreBombard(hex, result, allShips);
    game.ClearMoveUndo();
    return {};
}
