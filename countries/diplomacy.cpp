// The diplomatic acts: costs and chances, the checks in their order of tests, and the acts themselves.
#include "countries/diplomacy.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"

#include "kit/poison.h"

namespace {

template <class... Args>
std::wstring Say(const char* key, const Args&... args) {
    return Format(gStringBase.LookupText(key), args...);
}

template <class... Args>
sDiplomacyAnswer Answer(bool allowed, const char* key, const Args&... args) {
    // The key is kept beside the finished text, so answers can be told apart without comparing
    // wording that depends on the string base.
    return {allowed, key, Say(key, args...)};
}

// A refusal that no button shows (a wrong ID, a country acting on itself): plain words for the log.
sDiplomacyAnswer Misuse(const wchar_t* why) { return {false, "", why}; }

bool IsLeaderCode(int code) { return code >= kAlliesLeader && code <= kCominternLeader; }
bool IsMemberCode(int code) { return code >= kAlliesMember && code <= kCominternMember; }
// Brings both kinds of code down to the member code, so that a leader and its followers compare
// equal: 5 gives 2, 2 stays 2, and neutral or an unknown code gives 0.
int GroupOf(int code) { return IsMemberCode(code) ? code : IsLeaderCode(code) ? code - 3 : 0; }

// The alliance (member code) an orientation leans to; 0 for an unknown orientation.
int LeaningOf(int orientation) {
    // Firm and leaning codes of one side lie three apart, so the remainder joins them: 1 and 4
    // both give 2, the Axis member code.
    return orientation >= kFirmDemocracy && orientation <= kProCommunist ? orientation % 3 + 1 : 0;
}

// A new alliance entry held within 0-100: above 99 is a full entry.
int HeldEntry(int entry) {
    if (entry < 0) return 0;
    if (entry > 99) return 100;
    return entry;
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and infinity count as 0,
// and the limits of a billion come before the cast because casting a double outside the range of
// int is undefined.
int Truncate(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    if (value > 1e9) return 1'000'000'000;
    if (value < -1e9) return -1'000'000'000;
    return static_cast<int>(value);
}

// n dice of s sides, n and s whole.
int Dice(const sDiplomacyWorld& world, int count, int sides) {
    int sum = 0;
    if (sides < 1) return 0;
    // The count comes from scenario constants, so it is capped at 1000 throws; a zero or negative
    // count throws none and the sum stays 0.
    for (int i = 0; i < std::min(count, 1000); ++i) sum += world.Roll(1, sides);
    return sum;
}

// Dice while their number is below the count: a count of 2.5 throws three.
int DiceWhileBelow(const sDiplomacyWorld& world, float count, int sides) {
    int sum = 0;
    if (sides < 1 || !std::isfinite(count)) return 0;
    // The whole number n is compared with the fractional count, which rounds the number of throws
    // up: 2.0 throws two, 2.1 throws three. Dice, given a truncated count, would throw two for
    // both.
    for (int n = 0; n < count && n < 1000; ++n) sum += world.Roll(1, sides);
    return sum;
}

const cCountry* Find(const sDiplomacyWorld& world, int id) { return world.countries.ById(id); }

bool InAlliance(const cCountry& country) { return country.alliance != kAllianceNeutral; }

// The alliance the target joins when a declaration or an entry of 100 brings it in: its leaning, when that
// alliance has a leader to follow and no country of it is at war with the target; 0 otherwise (it stays
// neutral): nobody becomes the ally of its enemy.
int JoinableAlliance(const sDiplomacyWorld& world, const cCountry& country) {
    // Returns a member code from 1 to 3. Callers use 0 both for "has no leaning" and for "cannot
    // join now", so they need not tell the reasons apart.
    int leaning = LeaningOf(country.orientation);
    if (leaning == 0 || !AllianceHasLeader(world.countries, leaning)) return 0;
    for (const auto& member : world.countries)
        if (member->IsInAlliance(leaning) && world.relations.IsAtWar(member->id, country.id)) return 0;
    return leaning;
}

// A neutral target at war joins its leaning's alliance when its orientation matches its zone.
bool WouldJoinOnDeclaration(const sDiplomacyWorld& world, const cCountry& target) {
    // Tests only and changes nothing, so CanDeclareWar can use it for its warning and DeclareWar
    // for its choice of case.
    return !InAlliance(target) && target.OrientationMatchesZoneOfInfluence() && JoinableAlliance(world, target) != 0;
}

// Joins the alliance the orientation leans to; false when it has no leader (the country stays neutral at a
// full entry).
bool JoinLeaning(sDiplomacyWorld& world, cCountry& country) {
    // The test is made afresh at the moment of joining, because wars recorded since an earlier
    // check can close the way into the alliance.
    int alliance = JoinableAlliance(world, country);
    if (alliance == 0) {
        country.allianceEntry = 100;
        Log(L"%s stays neutral: the alliance it leans to has no leader, or is at war with it", country.name);
        return false;
    }
    return country.JoinAlliance(world.countries, world.relations, alliance);
}

void War(sDiplomacyWorld& world, const cCountry& a, const cCountry& b) {
    // Relations are stored for each direction apart, and checks such as the one in CanDeclareWar
    // read just one of them. Both must be written, or the war would exist for one side only.
    world.relations.SetWar(a.id, b.id, true);
    world.relations.SetWar(b.id, a.id, true);
}

std::wstring OrientationText(int orientation) {
    std::wstring text;
    cCountry::OrientationName(orientation, text);
    return text;
}

std::wstring TargetAllianceText(int orientation) {
    std::wstring text;
    cCountry::TargetAllianceName(orientation, text);
    return text;
}

std::wstring AllianceText(int code) {
    std::wstring text;
    cCountry::AllianceName(code, text);
    return text;
}

// The factor of the delay and hasten costs by orientation: the first slot for 0 or 3, the second for 4 or
// 5, the third for 1 or 2.
float EntryCostFactor(const cCountry& country, int firstSlot) {
    switch (country.orientation) {
        case kFirmDemocracy:
        case kProAllied: return country.constants.Float(firstSlot);
        case kProAxis:
        case kProCommunist: return country.constants.Float(firstSlot + 1);
        case kNationalistRegime:
        case kCommunistRegime: return country.constants.Float(firstSlot + 2);
        default: return 1.0f;
    }
}

int EntryCost(const cCountry& country, int firstSlot) {
    // Even a country of strength 0 pays 1 point. Otherwise the fraction is dropped: strength 37
    // with a factor of 0.5 gives 18.5 and costs 18.
    return std::max(1, Truncate(static_cast<double>(country.politicalStrength) * EntryCostFactor(country, firstSlot)));
}

}  // namespace

// The dice of this file all pass through here, so a world with its own draw function gets
// repeatable results. The order and number of throws in an act are then part of its behaviour:
// adding or moving one shifts the results of those after it.
int sDiplomacyWorld::Roll(int a, int b) const { return draw ? draw(a, b) : RandomRange(a, b); }

bool AllianceHasLeader(const cCountryList& countries, int allianceCode) {
    // Expects a member code: for 2 it looks for a country with code 5. A leader code or neutral
    // gives false without a search.
    if (!IsMemberCode(allianceCode)) return false;
    for (const auto& country : countries)
        if (country->alliance == allianceCode + 3) return true;
    return false;
}

// --- Costs and chances ---

int DelayAllianceEntryCost(const cCountry& country) { return EntryCost(country, 869); }
// The constants of an entry act lie together: three cost factors by orientation, then dice count,
// dice sides and a fixed addition. Hastening uses 875-877 for the cost and 878-880 for the effect,
// delaying 869-871 and 872-874.
int HastenAllianceEntryCost(const cCountry& country) { return EntryCost(country, 875); }

int DeclareWarCost(const sDiplomacyWorld& world, const cCountry& attacker, const cCountry& target) {
    // The table is laid out in rows of six, the attacker choosing the row and the target the
    // column: row 1, column 2 reads constant 893 + 6 + 2 = 901.
    int value = world.global.Int(893 + 6 * attacker.DeclareWarTableRow() + target.DeclareWarTableColumn());
    // The table value is a percentage of the target's strength: 150 against strength 40 costs 60,
    // and 33 against 50 costs 16, the remainder being dropped. The product is formed in long long
    // so that a large constant cannot overflow before the division.
    return static_cast<int>(static_cast<long long>(value) * target.politicalStrength / 100);
}

int DeclareWarUnrest(const sDiplomacyWorld& world, const cCountry& attacker, const cCountry& target) {
    // Same row and column as the cost, in a second table 54 constants further on. Unlike the cost,
    // the value is used as it stands and does not depend on the target's strength.
    return world.global.Int(947 + 6 * attacker.DeclareWarTableRow() + target.DeclareWarTableColumn());
}

int ExertPressureCost(const sDiplomacyWorld& world, const cCountry& actor, const cCountry& target) {
    // Pressing a country of similar orientation costs exactly its strength; for the others the
    // strength is multiplied by the factor. With a factor of 1.5, strength 60 costs 60 or 90.
    double factor = actor.HasSimilarOrientation(target) ? 1.0 : world.global.Float(1006);
    return Truncate(target.politicalStrength * factor);
}

int ExertPressureChance(const sDiplomacyWorld& world, const cCountry& actor, const cCountry& target) {
    // Pressure on a similar country only hastens it on its way, and a chance of 100 cannot be
    // beaten by a roll of 1 to 100.
    if (actor.HasSimilarOrientation(target)) return 100;
    // The weaker the target, the better the chance: strength 70 leaves 30, which a factor of 0.5
    // for its kind of orientation turns into 15. An orientation outside both groups keeps the
    // plain 30.
    double base = 100 - target.politicalStrength;
    if (target.orientation >= kFirmDemocracy && target.orientation <= kCommunistRegime)
        return Truncate(base * world.global.Float(1005));
    if (target.orientation >= kProAllied && target.orientation <= kProCommunist)
        return Truncate(base * world.global.Float(1004));
    return Truncate(base);
}

int CoupCost(const sDiplomacyWorld& world, const cCountry& target) {
    return Truncate(world.global.Float(1009) * target.politicalStrength);
}

int CoupChance(const sDiplomacyWorld& world, const cCountry& target) {
    bool firm = target.orientation >= kFirmDemocracy && target.orientation <= kCommunistRegime;
    // A target of strength 100 gives a chance of 0, which fails against even a roll of 1. Strength
    // 40 with a factor of 0.5 gives 30. The actor's own strength plays no part in it.
    return Truncate((100 - target.politicalStrength) * world.global.Float(firm ? 1007 : 1008));
}

// --- Checks ---

namespace {

// The placeholder that closes each impulse takes no part in diplomacy: it joins no alliance, leans to none and
// fights nobody, or the impulse would end before the countries after it moved. Null when neither country is it.
const cCountry* CloserOf(const sDiplomacyWorld& world, const cCountry* a, const cCountry* b = nullptr) {
    // The second country defaults to null and is skipped, so one function serves the acts with one
    // country and those with two. When both are given, the first is tested first.
    for (const cCountry* c : {a, b})
        if (c && world.countries.IsCloser(*c)) return c;
    return nullptr;
}

sDiplomacyAnswer CloserRefusal(const cCountry& closer) {
    return Answer(false, "diplomacy_country_closing_impulses_takes_no_part", closer.name);
}

}  // namespace

sDiplomacyAnswer CanDelayAllianceEntry(const sDiplomacyWorld& world, int countryId) {
    // In this check and those below, the first test that fails gives the answer, so the order
    // decides which reason is shown. The ID must be tested before anything else, since the later
    // tests read through the pointer.
    const cCountry* c = Find(world, countryId);
    if (!c) return Misuse(L"no such country");
    if (const cCountry* closer = CloserOf(world, c)) return CloserRefusal(*closer);
    if (InAlliance(*c)) return Answer(false, "diplomacy_country_already_in_alliance", c->name);
    if (c->allianceEntry <= 0) return Answer(false, "diplomacy_alliance_already_at_minimum_level");
    if (c->DoneDelayWarEntry) return Answer(false, "diplomacy_delaying_alliance_entry_only_once_per_turn");
    // The cost comes from the same function that DelayAllianceEntry charges with, so the amount
    // shown is the amount taken as long as strength, orientation and constants stay the same.
    int cost = DelayAllianceEntryCost(*c);
    if (c->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, c->diplomaticPoints);
    return Answer(true, "diplomacy_attempt_to_keep_away_from_joining_alliance", cost);
}

sDiplomacyAnswer CanHastenAllianceEntry(const sDiplomacyWorld& world, int countryId) {
    const cCountry* c = Find(world, countryId);
    if (!c) return Misuse(L"no such country");
    if (const cCountry* closer = CloserOf(world, c)) return CloserRefusal(*closer);
    if (InAlliance(*c)) return Answer(false, "diplomacy_country_already_in_alliance", c->name);
    // Unlike delaying, hastening has no test of the entry itself: a neutral country already at 100
    // may try again, which gives it another chance to join once its leaning's alliance has a
    // leader.
    if (c->DoneHasteWarEntry) return Answer(false, "diplomacy_hasting_alliance_entry_only_once_per_turn");
    int cost = HastenAllianceEntryCost(*c);
    if (c->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, c->diplomaticPoints);
    return Answer(true, "diplomacy_attempt_to_bring_closer_to_alliance", cost);
}

sDiplomacyAnswer CanHoldElections(const sDiplomacyWorld& world, int countryId) {
    const cCountry* c = Find(world, countryId);
    if (!c) return Misuse(L"no such country");
    if (const cCountry* closer = CloserOf(world, c)) return CloserRefusal(*closer);
    // Just the two firm regimes are barred by orientation; firm democracies and all three leaning
    // orientations go on to the further tests.
    if (c->orientation == kNationalistRegime || c->orientation == kCommunistRegime)
        return Answer(false, "diplomacy_elections_not_possible_in_regimes");
    if (c->DoneParliamentaryElections) return Answer(false, "diplomacy_elections_only_once_per_game");
    if (c->IsAtAnyWar(world.relations)) return Answer(false, "diplomacy_elections_not_possible_during_war");
    if (InAlliance(*c)) return Answer(false, "diplomacy_elections_not_possible_only_neutral");
    // Both answers allow the vote and differ only in their text. The orientation itself is chosen
    // later and passed to HoldElections.
    if (c->orientation == kFirmDemocracy) return Answer(true, "diplomacy_elections_firm_democracies_only_to_weaker");
    return Answer(true, "diplomacy_elections_choose_winning_orientation");
}

sDiplomacyAnswer CanChangeOrientation(const sDiplomacyWorld& world, int countryId) {
    const cCountry* c = Find(world, countryId);
    if (!c) return Misuse(L"no such country");
    if (const cCountry* closer = CloserOf(world, c)) return CloserRefusal(*closer);
    if (c->DoneTurnInOrientation) return Answer(false, "diplomacy_can_change_orientation_only_once_per_turn");
    // The price is the country's whole political strength, the same amount ChangeOrientation takes
    // off; a country with strength 60 and 59 points is refused.
    int cost = c->politicalStrength;
    if (c->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, c->diplomaticPoints);
    if (c->IsAtAnyWar(world.relations))
        return Answer(false, "diplomacy_can_change_orientation_not_possible_during_war");
    if (InAlliance(*c)) return Answer(false, "diplomacy_can_change_orientation_not_possible_in_alliance");
    // The limit itself already refuses: unrest of exactly 75 is too much, 74.9 still passes.
    if (c->socialUnrest >= 75.0f) return Answer(false, "diplomacy_can_change_orientation_not_possible_social_unrest");
    // Allowed without a message: key and text are empty, so a caller must go by the flag and not
    // by whether there is a text.
    return {true, "", L""};
}

sDiplomacyAnswer CanDeclareWar(const sDiplomacyWorld& world, int attackerId, int targetId) {
    const cCountry* a = Find(world, attackerId);
    const cCountry* t = Find(world, targetId);
    if (!a || !t) return Misuse(L"no such country");
    if (const cCountry* closer = CloserOf(world, a, t)) return CloserRefusal(*closer);
    // Nobody becomes its own enemy, nor its allies'.
    if (a == t || a->IsAlliedWith(world.countries, t->id)) return Answer(false, "diplomacy_can_declare_war_not_on_ally");
    if (a->HasSimilarOrientation(*t)) return Answer(false, "diplomacy_can_declare_war_similar_orientation");
    if (world.relations.IsAtWar(a->id, t->id))
        return Answer(false, "diplomacy_can_declare_war_already_war_with_country", t->name);
    // Members are turned away here, so what goes on is a neutral country or a leader. DeclareWar
    // relies on this: it asks only whether the target is a leader and handles the rest as standing
    // outside the alliances.
    if (IsMemberCode(t->alliance))
        return Answer(false, "diplomacy_can_declare_war_country_is_member_of_alliance_declare_war_on_leader", t->name);
    // A target the declaration would bring into the attacker's own alliance.
    if (InAlliance(*a) && WouldJoinOnDeclaration(world, *t) &&
        LeaningOf(t->orientation) == GroupOf(a->alliance))
        return Answer(false, "diplomacy_can_declare_war_not_on_ally");
    // Money is tested after the political reasons, so a country that could never declare this war
    // is told so rather than sent to save points.
    int cost = DeclareWarCost(world, *a, *t);
    if (a->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, a->diplomaticPoints);
    // Unrest is reported but never refuses the act. Which of the two texts follows depends on the
    // same test DeclareWar uses, so the warning about the target joining an alliance agrees with
    // what the declaration then does in an unchanged world.
    int unrest = DeclareWarUnrest(world, *a, *t);
    if (WouldJoinOnDeclaration(world, *t))
        return Answer(true, "diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance", t->name,
                      cost, unrest, t->name, TargetAllianceText(t->orientation));
    return Answer(true, "diplomacy_can_declare_war_on_country_social_unrest_increase", t->name, cost, unrest);
}

sDiplomacyAnswer CanExertPressure(const sDiplomacyWorld& world, int actorId, int targetId) {
    const cCountry* p = Find(world, actorId);
    const cCountry* t = Find(world, targetId);
    if (!p || !t) return Misuse(L"no such country");
    if (p == t) return Misuse(L"a country does not press itself");
    if (const cCountry* closer = CloserOf(world, p, t)) return CloserRefusal(*closer);
    if (InAlliance(*t)) return Answer(false, "diplomacy_can_extern_pressure_country_already_in_alliance", t->name);
    // The once-per-turn marks sit on the target, one for each side and not for each actor: after
    // one Axis-leaning country has pressed it, another Axis-leaning one is refused, while an
    // Allied-leaning one may still try.
    int leaning = LeaningOf(p->orientation);
    if (t->DoneExertPressureAllied && leaning == kAlliesMember)
        return Answer(false, "diplomacy_can_exert_pressure_only_once_per_turn_note_allies", t->name);
    if (t->DoneExertPressureAxis && leaning == kAxisMember)
        return Answer(false, "diplomacy_can_exert_pressure_only_once_per_turn_note_axis", t->name);
    if (t->DoneExertPressureComintern && leaning == kCominternMember)
        return Answer(false, "diplomacy_can_exert_pressure_only_once_per_turn_note_comintern", t->name);
    int cost = ExertPressureCost(world, *p, *t);
    if (p->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, p->diplomaticPoints);
    // A similar orientation turns the act from lowering the target's entry into raising it, and
    // the text leaves out the chance because it is then 100.
    if (p->HasSimilarOrientation(*t))
        return Answer(true, "diplomacy_can_exert_pressure_hasten_alliance_entry_of_country_cost", t->name, cost);
    return Answer(true, "diplomacy_can_exert_pressure_decrease_alliance_entry_of_country_cost_chance", t->name, cost,
                  ExertPressureChance(world, *p, *t));
}

sDiplomacyAnswer CanStageCoup(const sDiplomacyWorld& world, int actorId, int targetId) {
    const cCountry* p = Find(world, actorId);
    const cCountry* t = Find(world, targetId);
    if (!p || !t) return Misuse(L"no such country");
    if (p == t) return Misuse(L"a country does not stage a coup at home");
    if (const cCountry* closer = CloserOf(world, p, t)) return CloserRefusal(*closer);
    if (InAlliance(*t)) return Answer(false, "diplomacy_can_coup_detat_only_in_neutral");
    if (t->IsAtAnyWar(world.relations)) return Answer(false, "diplomacy_can_coup_detat_only_in_countries_not_at_war");
    // Only the identical code is refused. A firm democracy (0) may still act against a pro-Allied
    // country (3), though both lean to the same alliance; StageCoup has its own handling for
    // similar orientations.
    if (p->orientation == t->orientation)
        return Answer(false, "diplomacy_can_coup_detat_same_orientation_of_country", t->name);
    int cost = CoupCost(world, *t);
    if (p->diplomaticPoints < cost) return Answer(false, "diplomacy_not_enough_dp", cost, p->diplomaticPoints);
    return Answer(true, "diplomacy_can_coup_detat_try_to_stage_in_country_cost_chance", t->name, CoupChance(world, *t),
                  cost);
}

sDiplomacyAnswer CheckDiplomacyAct(const sDiplomacyWorld& world, eDiplomacyAct act, int actorId, int targetId) {
    // The acts against another country are answered first, with both IDs. What is left concerns a
    // country's own politics, and for those the two IDs must be the same.
    switch (act) {
        case eDiplomacyAct::kDeclareWar: return CanDeclareWar(world, actorId, targetId);
        case eDiplomacyAct::kExertPressure: return CanExertPressure(world, actorId, targetId);
        case eDiplomacyAct::kStageCoup: return CanStageCoup(world, actorId, targetId);
        default: break;
    }
    // Without this test one country could delay, hasten, vote or change orientation on behalf of
    // another, since the checks below are given the target's ID alone.
    if (actorId != targetId) return Misuse(L"a country changes only its own politics");
    switch (act) {
        case eDiplomacyAct::kDelayEntry: return CanDelayAllianceEntry(world, targetId);
        case eDiplomacyAct::kHastenEntry: return CanHastenAllianceEntry(world, targetId);
        case eDiplomacyAct::kElections: return CanHoldElections(world, targetId);
        case eDiplomacyAct::kChangeOrientation: return CanChangeOrientation(world, targetId);
        default: return Misuse(L"no such act");
    }
}

// --- Actions ---

void DelayAllianceEntry(sDiplomacyWorld& world, cCountry& country, std::wstring& text) {
    // The acts do not repeat the checks above: a caller that wants the rules kept must run
    // CheckDiplomacyAct first. The cost is computed before anything on the country changes.
    country.ChangeDiplomaticPoints(-DelayAllianceEntryCost(country));
    int old = country.allianceEntry;
    country.DoneDelayWarEntry = true;
    int dice = 0;
    if (country.constants.Float(872) > 0)
        dice = DiceWhileBelow(world, country.constants.Float(872), Truncate(country.constants.Float(873)));
    // The fixed part is added before the fraction is dropped: dice of 7 and 0.5 take off 7. From
    // an entry of 5 that would leave -2, which is held at 0.
    country.allianceEntry = HeldEntry(old - Truncate(dice + country.constants.Float(874)));
    text = Say("diplomacy_country_delay_alliance_entry", country.name, old, country.allianceEntry);
}

void HastenAllianceEntry(sDiplomacyWorld& world, cCountry& country, std::wstring& text) {
    country.ChangeDiplomaticPoints(-HastenAllianceEntryCost(country));
    int old = country.allianceEntry;
    country.DoneHasteWarEntry = true;
    int dice = Dice(world, Truncate(country.constants.Float(878)), Truncate(country.constants.Float(879)));
    // An entry of 90 with dice of 12 and a fixed 3 makes 105 and is held at 100, the value that
    // opens the way into the alliance below.
    country.allianceEntry = HeldEntry(Truncate(old + dice + country.constants.Float(880)));
    // JoinLeaning is reached only at a full entry, thanks to the order of the two tests. If it
    // fails, the country stays neutral at 100 and the text reports just the increase.
    if (country.allianceEntry < 100 || !JoinLeaning(world, country)) {
        text = Say("diplomacy_haste_war_entry_country_increase_alliance_entry", country.name, old, country.allianceEntry);
        return;
    }
    // The Axis name is the starting choice and stays for orientations 1 and 4; the two tests below
    // replace it for the other sides.
    const char* key = "diplomacy_haste_war_entry_joined_alliance_name_axis";
    if (country.orientation == kFirmDemocracy || country.orientation == kProAllied)
        key = "diplomacy_haste_war_entry_joined_alliance_name_allies";
    else if (country.orientation == kCommunistRegime || country.orientation == kProCommunist)
        key = "diplomacy_haste_war_entry_joined_alliance_name_comintern";
    text = Say("diplomacy_haste_war_entry_country_join_alliance", country.name, std::wstring(gStringBase.LookupText(key)));
}

void HoldElections(sDiplomacyWorld& world, cCountry& country, int orientation, std::wstring& text) {
    // Leaves before the vote is marked as used, so an unknown orientation costs the country
    // nothing; the text is not touched either.
    if (orientation < kFirmDemocracy || orientation > kProCommunist) return;
    country.DoneParliamentaryElections = true;
    // Held as a negative change: dice of 8 and a fixed 2.5 give -10. It is thrown before the
    // outcome is looked at, so the number of throws is the same even when the entry ends up
    // unchanged.
    int drop = -Truncate(Dice(world, Truncate(country.constants.Float(881)), Truncate(country.constants.Float(882))) +
                         country.constants.Float(883));
    int old = country.allianceEntry;
    // Applies the drop and then brings the entry back into 0-100. The value from before stays in
    // old for the texts, so this must run before they are built.
    auto dropEntry = [&] {
        country.ChangeAllianceEntry(drop);
        country.allianceEntry = HeldEntry(country.allianceEntry);
    };
    const int current = country.orientation;
    switch (orientation) {
        case kProAllied:
            // Entry is lost only in swinging from one leaning side to another. A firm democracy
            // (0) that turns pro-Allied (3) stays on its side and keeps its entry.
            if (current == kProAxis || current == kProCommunist) {
                dropEntry();
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_allied_alliance_entry_dropped",
                           country.name, old, country.allianceEntry);
            } else {
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_allied", country.name);
            }
            break;
        case kProAxis:
            if (current == kProAllied || current == kProCommunist) {
                dropEntry();
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_axis_alliance_entry_dropped",
                           country.name, old, country.allianceEntry);
            } else {
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_axis_report_bug", country.name);
            }
            break;
        case kProCommunist:
            if (current == kProAllied || current == kProAxis) {
                dropEntry();
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_communist_alliance_entry_dropped",
                           country.name, old, country.allianceEntry);
            } else {
                text = Say("diplomacy_elections_in_country_orientation_changed_to_pro_communist_report_bug",
                           country.name);
            }
            break;
        default:
            // The firm orientations 0-2 come here. The entry stays as it was, whatever was thrown
            // above.
            text = Say("diplomacy_elections_in_country_country_becomes_orientation", country.name, country.name,
                       OrientationText(orientation));
            break;
    }
    country.orientation = orientation;
}

void ChangeOrientation(sDiplomacyWorld& world, cCountry& country, int orientation, std::wstring& text) {
    const cScenarioConstants& k = country.constants;
    // All three amounts are thrown in advance, though a branch uses at most two: a is the loss of
    // alliance entry, b the unrest of turning to another side, m the unrest of moving between the
    // firm and leaning form of the same side.
    int a = Dice(world, Truncate(k.Float(884)), Truncate(k.Float(885))) + Truncate(k.Float(886));
    int b = Dice(world, Truncate(k.Float(887)), Truncate(k.Float(888))) + Truncate(k.Float(889));
    int m = Truncate(Dice(world, Truncate(k.Float(890)), Truncate(k.Float(891))) + k.Float(892));
    country.ChangeDiplomaticPoints(-country.politicalStrength);
    country.DoneTurnInOrientation = true;
    // Kept from before the change, because the texts show the old and the new unrest side by side.
    const float unrest0 = country.socialUnrest;
    static const char* const kToLeaning[3] = {"diplomacy_change_orientation_to_pro_allied",
                                              "diplomacy_change_orientation_to_pro_axis",
                                              "diplomacy_change_orientation_to_pro_communist"};
    static const char* const kToFirm[3] = {"diplomacy_change_orientation_to_firm_democracy",
                                           "diplomacy_change_orientation_to_nationalist_regime",
                                           "diplomacy_change_orientation_to_communist_regime"};
    const int current = country.orientation;
    if (current >= kFirmDemocracy && current <= kCommunistRegime) {
        // A firm orientation softens into its own leaning, whatever was asked.
        country.ChangeSocialUnrest(static_cast<float>(m));
        // The leaning form lies three codes above the firm one: a nationalist regime (1) becomes
        // pro-Axis (4). The table of keys is in the same order, so the old firm code is also its
        // index.
        country.orientation = current + 3;
        text = Say(kToLeaning[current], country.name, unrest0, country.socialUnrest);
    } else if (current >= kProAllied && current <= kProCommunist && orientation == current - 3) {
        country.ChangeSocialUnrest(static_cast<float>(m));
        // The way back, from 3 to 0, 4 to 1 or 5 to 2. The side does not change, so the alliance
        // entry is left alone and only unrest moves.
        country.orientation = orientation;
        text = Say(kToFirm[orientation], country.name, unrest0, country.socialUnrest);
    } else if (current >= kProAllied && current <= kProCommunist && orientation >= kFirmDemocracy &&
               orientation <= kProCommunist) {
        // Any other valid choice of a leaning country, including another side's firm orientation,
        // such as from 4 straight to 0. It moves unrest and entry both.
        country.ChangeSocialUnrest(static_cast<float>(b));
        int entry0 = country.allianceEntry;
        country.ChangeAllianceEntry(-a);
        country.allianceEntry = HeldEntry(country.allianceEntry);
        country.orientation = orientation;
        text = Say("diplomacy_change_orientation_to_other_then_pro_orientation", country.name,
                   OrientationText(orientation), unrest0, country.socialUnrest, entry0, country.allianceEntry);
    }
}

// Returns the number of the case it carried out, which DeclarationResultText turns into words: 1-3
// for a neutral attacker, 4-6 for one in an alliance. With pay false neither points nor unrest are
// changed.
int DeclareWar(sDiplomacyWorld& world, cCountry& attacker, cCountry& target, bool pay) {
    if (pay) {
        attacker.ChangeDiplomaticPoints(-DeclareWarCost(world, attacker, target));
        attacker.ChangeSocialUnrest(static_cast<float>(DeclareWarUnrest(world, attacker, target)));
    }
    auto logCase = [&](int n) { Log(L"%s declares war on %s (CASE %i)", attacker.name, target.name, n); };
    // Settled before any war or entry is recorded: once the target has joined, it is no longer
    // neutral and the same test would say no.
    const bool joins = WouldJoinOnDeclaration(world, target);
    if (!InAlliance(attacker)) {
        if (IsLeaderCode(target.alliance)) {
            logCase(3);
            attacker.DeclareWarOnAlliance(world.countries, world.relations, target.alliance);
            return 3;
        }
        if (joins) {
            logCase(2);
            War(world, attacker, target);
            // The attacker is neutral here, so the war just recorded cannot block the entry:
            // JoinableAlliance looks only at wars with countries of the alliance to be joined.
            JoinLeaning(world, target);
            return 2;
        }
        logCase(1);
        // A neutral attacker and a target that joins nobody: the war stays between these two.
        War(world, attacker, target);
        return 1;
    }
    if (IsLeaderCode(target.alliance)) {
        logCase(6);
        War(world, attacker, target);
        // Copied before the loop, so the same code is tested throughout, whatever the calls change
        // on the countries. The target is in the alliance itself and takes its turn in the loop
        // like its allies.
        const int targetAlliance = target.alliance;
        for (const auto& country : world.countries)
            if (country->IsInAlliance(targetAlliance))
                country->DeclareWarOnAlliance(world.countries, world.relations, attacker.alliance);
        return 6;
    }
    if (!joins) {
        // Also a target whose alliance has no leader to follow: it fights the attacker's alliance alone.
        logCase(4);
        // Called on the target, so the war is with the attacker's whole alliance and not with the
        // attacker alone.
        target.DeclareWarOnAlliance(world.countries, world.relations, attacker.alliance);
        return 4;
    }
    logCase(5);
    // The target still holds the neutral code at this point, so the alliance it is about to enter
    // is worked out from its orientation.
    const int group = LeaningOf(target.orientation);
    War(world, attacker, target);
    // JoinLeaning tests again with the new war in place. An attacker from the very alliance the
    // target leans to would now bar the entry, a pairing that CanDeclareWar refuses.
    JoinLeaning(world, target);
    // Runs after the entry, so the target counts as one of the group and declares war on the
    // attacker's whole alliance together with its new allies.
    for (const auto& country : world.countries)
        if (country->IsInAlliance(group))
            country->DeclareWarOnAlliance(world.countries, world.relations, attacker.alliance);
    return 5;
}

void ExertPressure(sDiplomacyWorld& world, cCountry& actor, cCountry& target, std::wstring& text) {
    actor.ChangeDiplomaticPoints(-ExertPressureCost(world, actor, target));
    // Marked before the roll, so a failed attempt uses up the side's one try on this target for
    // the turn as well.
    switch (LeaningOf(actor.orientation)) {
        case kAxisMember: target.DoneExertPressureAxis = true; break;
        case kCominternMember: target.DoneExertPressureComintern = true; break;
        case kAlliesMember: target.DoneExertPressureAllied = true; break;
        default: break;
    }
    int chance = ExertPressureChance(world, actor, target);
    int roll = world.Roll(1, 100);
    // The chance must reach the roll: with a chance of 30, rolls of 1 to 30 succeed and 31 to 100
    // fail.
    if (chance < roll) {
        text = Say("diplomacy_exert_pressure_country_tries_to_exert_pressure_on_country_but_fails", actor.name,
                   target.name);
        return;
    }
    const cScenarioConstants& k = world.global;
    int change = Dice(world, Truncate(k.Float(1001)), Truncate(k.Float(1002))) + Truncate(k.Float(1003));
    int old = target.allianceEntry;
    bool similar = actor.HasSimilarOrientation(target);
    // The same amount works in either direction: with an entry of 40 and a change of 15, a similar
    // actor brings the target to 55 and any other to 25.
    target.allianceEntry = HeldEntry(similar ? old + change : old - change);
    // A neutral target may already have stood at 100 because its leaning's alliance was closed to
    // it; pressing it again tries the entry anew.
    if (target.allianceEntry < 100 || !JoinLeaning(world, target)) {
        text = Say("diplomacy_exert_pressure_alliance_entry_of_country_changed_pressure_from_country", target.name, old,
                   target.allianceEntry, actor.name);
        return;
    }
    text = Say("diplomacy_exert_pressure_country_joins_alliance_pressure_from_country", target.name,
               TargetAllianceText(target.orientation), actor.name);
}

void StageCoup(sDiplomacyWorld& world, cCountry& actor, cCountry& target, std::wstring& text) {
    const cScenarioConstants& k = world.global;
    // Charged whether or not the coup succeeds, and worked out before a failure can raise the
    // target's strength, on which cost and chance both depend.
    actor.ChangeDiplomaticPoints(-CoupCost(world, target));
    int chance = CoupChance(world, target);
    int roll = world.Roll(1, 100);
    int old = target.allianceEntry;
    if (chance < roll) {
        bool similar = target.HasSimilarOrientation(actor);
        // A failed coup by a country of another side drives the target toward the alliance it
        // leans to; one from its own side leaves the entry alone.
        if (!similar) {
            int dice = DiceWhileBelow(world, k.Float(1012), Truncate(k.Float(1013)));
            target.allianceEntry = HeldEntry(old + Truncate(dice + k.Float(1014)));
        }
        int gain = Truncate(k.Float(1010));
        // Strength rises after each failure, whoever staged the coup: 95 with a gain of 10 ends at
        // 100. The lower limit is 0 because -1 belongs to the country that closes the impulses.
        target.politicalStrength = std::clamp(target.politicalStrength + gain, 0, 100);
        // Tested for similar actors too: their coup leaves the entry unchanged, but a target that
        // already stood at 100 gets another try at joining.
        if (target.allianceEntry >= 100 && JoinLeaning(world, target)) {
            text = Say("diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_country_joins_"
                       "alliance",
                       target.name, target.name, gain, target.name, TargetAllianceText(target.orientation));
        } else if (similar) {
            text = Say("diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased", target.name,
                       target.name, gain);
        } else {
            text = Say("diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_alliance_entry_"
                       "increased",
                       target.name, target.name, gain, old, target.allianceEntry);
        }
        return;
    }
    // The old name must be fetched before the shift, since the text names both orientations.
    std::wstring oldName = OrientationText(target.orientation);
    target.ShiftOrientationToward(actor);
    int dice = DiceWhileBelow(world, k.Float(1015), Truncate(k.Float(1016)));
    // Counted from the entry before the coup: 60 with dice of 12 and a fixed 3.5 drops by 15 to
    // 45. A larger loss than the entry stops at 0.
    target.allianceEntry = HeldEntry(old - Truncate(dice + k.Float(1017)));
    text = Say("diplomacy_coup_detat_in_country_orientation_changed_alliance_entry_dropped", target.name, oldName,
               OrientationText(target.orientation), old, target.allianceEntry);
}

std::wstring DeclarationResultText(const cCountry& attacker, const cCountry& target, int warCase) {
    const std::wstring& a = attacker.name;
    const std::wstring& t = target.name;
    // Taken from the orientation, not from the alliance code, so it names the side a target leans
    // to. Case 3 needs the alliance the target really leads and reads its code instead.
    std::wstring ta = TargetAllianceText(target.orientation);
    std::wstring aa = AllianceText(attacker.alliance);
    switch (warCase) {
        // DeclareWar returns 1 to 6, so 0 can only come from elsewhere; its text is also written
        // to the log. Numbers outside 0-6 get the general sentence without names.
        case 0: {
            std::wstring text = Say("diplomacy_country_declare_war_on_country_unknown", a, t);
            Log(text);
            return text;
        }
        case 1: return Say("diplomacy_country_declare_war_on_country", a, t);
        case 2: return Say("diplomacy_country_declare_war_on_country_country_join_alliance", a, t, t, ta);
        case 3: return Say("diplomacy_country_declare_war_on_alliance", a, AllianceText(target.alliance));
        case 4:
            return Say("diplomacy_country_declare_war_on_country_all_alliance_countries_at_war_with_country", a, t, aa, t);
        case 5:
            return Say("diplomacy_country_declare_war_on_country_country_join_alliance_alliance_at_war_with_alliance", a,
                       t, t, ta, ta, aa);
        case 6: return Say("diplomacy_country_declare_war_on_country_alliance_at_war_with_alliance", a, t, ta, aa);
        default: return Say("diplomacy_general_declare_war");
    }
}
