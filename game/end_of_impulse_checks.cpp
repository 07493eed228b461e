// The checks of a full end of impulse: surrenders, sieges, production, upkeep, research and game over,
// and the convoy results. Message boxes are shown without the game lock held.
#include "game/game.h"

#include <algorithm>

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/city_siege.h"
#include "game/country_operations.h"
#include "game/standing_ground.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/convoy.h"

#include "kit/poison.h"

namespace {

// Does the work behind the full-only steps of the impulse's end: it settles surrenders and sieges,
// reports production, upkeep and research, decides whether the game is over and tells the convoy
// results. EndImpulse calls these methods through its step table, with the convoy results after
// the supply pass. Where a box may follow, the change is made and its text gathered in local
// strings under the lock, and the box is shown once the lock is gone. CheckForGameOver gives its
// verdict through gameOver, which its step reads to stop the walk.
constexpr int kShownScores = 20;

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Active and not the placeholder that closes each impulse.
bool TakesPart(const cCountryList& countries, const cCountry& country) {
    return country.isActive && !countries.IsCloser(country);
}

// When the leader of an alliance falls and no member is left, the countries leaning to it turn to one of
// the other two alliances, drawn per country.
struct sOrientationShift {
    // Labels the row for the reader: CheckForSurrenders finds its row by position and does not
    // compare this field.
    int leader;
    // A country with either of these two orientations is shifted.
    int leaningA;
    int leaningB;
    int onOne;
    int otherwise;
};
// Indexed by code - kAlliesLeader, so the rows must stand in the order of the leader codes, and
// those codes must follow one another without gaps.
constexpr sOrientationShift kShifts[] = {
    {kAlliesLeader, kFirmDemocracy, kProAllied, kProAxis, kProCommunist},
    {kAxisLeader, kNationalistRegime, kProAxis, kProAllied, kProCommunist},
    {kCominternLeader, kCommunistRegime, kProCommunist, kProAllied, kProAxis},
};

}  // namespace

// Takes defeated countries one by one. A fallen leader also needs an heir: if a member is left, it
// takes over the leader's code; if none is, the alliance ends and the countries leaning to it are
// shifted. The fall of any other country ends with the news of it.
void cGame::CheckForSurrenders() {
    Log(L"CHECKING FOR SURRENDERS...");
    for (auto& entry : countries) {
        cCountry& country = *entry;
        if (!country.isActive || !IsDefeated(country, *this)) continue;
        std::wstring title, body;
        // An answer of false means there is no surrender to tell, and the country's alliance is
        // left as it is.
        if (!Surrender(country, *this, title, body)) continue;
        // News for every player, and the surrendering country's own reads it wherever he plays.
        TellNews({&country}, title, body);
        // Kept because the country is made neutral below, while the heir, the alliance's name and
        // the row of kShifts all still need the old code.
        const int code = country.alliance;
        if (code < kAlliesLeader || code > kCominternLeader) continue;
        std::wstring allianceName;
        cCountry::AllianceName(code, allianceName);
        cCountry* leader = nullptr;
        {
            // One lock spans the change of leader, so no other thread that takes it sees the
            // alliance between the old leader and the new.
            GameLockGuard lock(__FILE__, __LINE__);
            country.alliance = kAllianceNeutral;
            leader = DetermineNewAllianceLeader(code);
            if (leader) leader->alliance = code;
            // Comes after both alliance codes are set, so that it judges by the new alliances.
            LeaveForbiddenGround(*this);
        }
        if (leader) {
            TellNews({&country, leader}, Format(Text("leader_of_%s_eliminated!"), allianceName),
                     Format(Text("with_%s_annexed,_%s_becomes_new_leader_of_%s"), country.name, leader->name,
                            allianceName));
            continue;
        }
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const sOrientationShift& shift = kShifts[code - kAlliesLeader];
            for (auto& other : countries) {
                if (other->orientation != shift.leaningA && other->orientation != shift.leaningB) continue;
                // Drawn anew for each country, so two that leaned the same way can part. When the
                // Axis leader falls, a kProAxis country becomes kProAllied on a 1 and
                // kProCommunist otherwise.
                other->orientation = RandomRange(1, 2) == 1 ? shift.onOne : shift.otherwise;
                Log(Format(Text("since_%s_is_eliminated_%s_changes_alignment_to_%i"), allianceName, other->name,
                           other->orientation));
            }
        }
        TellNews({&country}, Text("last_country_in_alliance_has_been_annexed._alliance_ceases_to_exist."),
                 Format(Text("%s_eliminated!"), allianceName));
    }
    Log(L"CHECKING FOR SURRENDERS FINISHED");
}

// Picks the active member with the highest politicalStrength, or null when there is none. It
// changes nothing: the caller gives the new leader its code, and the country still belongs to the
// list.
cCountry* cGame::DetermineNewAllianceLeader(int allianceCode) {
    Log(Format(Text("determining_new_leader_of_alliance_%i"), allianceCode));
    // Leader codes lie three above their member codes, so 5 and 2 both search for members with
    // code 2. A code of 0 matches no country.
    const int member = allianceCode > 3 ? allianceCode - 3 : allianceCode;
    cCountry* found = nullptr;
    int best = 0;
    for (auto& country : countries) {
        if (member == 0 || country->alliance != member || !country->isActive) continue;
        // With >= a member of strength 0 can still be chosen, and on a tie the later one in the
        // list wins: of 40, 55 and 55 the third is taken.
        if (country->politicalStrength >= best) {
            best = country->politicalStrength;
            found = country.get();
        }
    }
    if (!found) {
        Log(L"Could not determine new leader - no countries left in alliance!");
        return nullptr;
    }
    Log(Format(Text("%s_becomes_new_leader"), found->name));
    return found;
}

void cGame::CheckForSieges() {
    Log(L"CHECKING FOR SIEGES...");
    for (size_t i = 0; i < cities.size(); ++i) {
        cCity* city = cities[i];
        Log(L"Checking city %s", city->GetName());
        // The map is dereferenced unchecked here, so it must be loaded before this step runs.
        if (!city->IsBesieged(*map)) continue;
        std::wstring result;
        std::wstring controllerName;
        const cCountry* controller = nullptr;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            SiegeCheck(*city, *this, result);
            // Asked after SiegeCheck, so if the siege hands the city over, the title names the new
            // holder.
            controller = countries.ById(city->GetController(*map));
            // Copied for the title, which is put together after the lock is released; it stays
            // empty when the city has no controller in the list.
            controllerName = controller ? controller->name : std::wstring();
        }
        const std::wstring title = Format(Text("siege_of_%s_%s"), city->GetName(), controllerName);
        // Every country hears of the siege and its outcome.
        for (int id = 1; id <= countries.Count(); ++id) AddReport(kReportSieges, id, title + L"\n\n" + result);
        // The box is news too: the city's holder reads it wherever he plays.
        TellNews({controller}, title, result);
    }
    Log(L"CHECKING FOR SIEGES FINISHED");
}

void cGame::CalculateProduction() {
    Log(L"CALCULATING PRODUCTION...");
    GameLockGuard lock(__FILE__, __LINE__);
    // Worked out once for all countries, before the first report is made.
    relations.ComputeLossShares();
    for (auto& country : countries) {
        if (!TakesPart(countries, *country)) continue;
        std::wstring title, body;
        ProductionReport(*country, *this, title, body);
        AddReport(kReportProduction, country->id, Format(L"%s\n\n%s", title, body));
    }
    Log(L"CALCULATING PRODUCTION FINISHED.");
}

void cGame::CalculateUnitsUpkeepCosts() {
    Log(L"CALCULATING UNITS UPKEEP COSTS...");
    GameLockGuard lock(__FILE__, __LINE__);
    for (auto& country : countries) {
        if (!TakesPart(countries, *country)) continue;
        std::wstring title, body;
        // The title is filled in but not used; the report's text is built from the body alone.
        UnitUpkeep(*country, *this, &title, &body);
        AddReport(kReportUpkeep, country->id, Format(Text("report_upkeep_summary_main_content"), body));
    }
    Log(L"CALCULATING UNITS UPKEEP COSTS FINISHED");
}

void cGame::CalculateResearch() {
    Log(L"CALCULATING RESEARCH...");
    // The same month test as in RefreshCountries. In other impulses nothing here runs but the two
    // log lines.
    if ((info.turn - 1) % constants.ImpulsesInMonth(info.date.month) == 0) {
        for (auto& country : countries) {
            if (!TakesPart(countries, *country)) continue;
            {
                // Taken anew for each country and released before RaiseLandDoctrine; a single lock
                // around the loop would be held while a player reads his box.
                GameLockGuard lock(__FILE__, __LINE__);
                country->ChangeDiplomaticPoints(country->diplomaticGrowth);
                std::wstring title, body;
                ResearchReport(*country, title, body);
                AddReport(kReportResearch, country->id, Format(Text("report_research_main_content"), body));
            }
            // The doctrine's box waits for the player: outside the lock.
            RaiseLandDoctrine(*country, *this);
        }
    }
    Log(L"CALCULATING RESEARCH FINISHED");
}

// Builds the whole closing message at each full impulse end, but shows it only when the game is
// over. The reasons are tried in order and the first that fits is the one told: with one leader
// left and no impulses left, the message speaks of the last alliance.
void cGame::CheckForGameOver() {
    Log(L"CHECKING FOR GAME OVER...");
    std::wstring message = L"\n";
    int leaders = 0;
    for (int alliance = 1; alliance <= 3; ++alliance)
        if (FindAllianceLeader(alliance)) ++leaders;
    bool over = true;
    if (leaders == 0) message += Text("game_over:_all_alliances_eliminated_(uncommon_ending)");
    else if (leaders == 1) message += Text("game_over:_only_one_major_alliance_left");
    else if (!HasActiveHumanCountry()) message += Text("game_over:_all_human-controlled_countries_annexed");
    else if (info.impulsesLeft <= 0) message += Text("game_over:_time_has_run_out");
    else over = false;
    // The flag is set but not cleared here, so a game already over stays so.
    if (over) gameOver.store(true);

    const int a = CountAllianceVictoryPoints(kAlliesMember);
    const int x = CountAllianceVictoryPoints(kAxisMember);
    const int c = CountAllianceVictoryPoints(kCominternMember);
    // Stands when no case below fits, which leaves just the Comintern strictly ahead. With a = 10,
    // x = 10 and c = 15 the tie of a and x fails on a > c, and no later case holds. With 12, 12
    // and 7 it is the Axis-Allied draw.
    const char* result = "result:_comintern_victory";
    if (a == x && x == c) result = a != 0 ? "result:_draw" : "result:_all_major_alliances_eliminated,_no_result!";
    else if (a == x && a > c) result = "result:_axis-allied_draw_comintern_defeat";
    else if (a == c && a > x) result = "result:_allied-comintern_draw_axis_defeat";
    else if (x == c && x > a) result = "result:_axis-comintern_draw_allied_defeat";
    else if (x > a && x > c) result = "result:_axis_victory";
    else if (a > x && a > c) result = "result:_allied_victory";
    message += Text(result);

    message += Text("alliance_score:");
    message += Format(Text("axis:_%i_vp"), x);
    message += Format(Text("allies:_%i_vp"), a);
    message += Format(Text("comintern:_%i_vp"), c);
    message += Text("individual_score:");
    struct sScore {
        const cCountry* country;
        int score;
    };
    std::vector<sScore> scores;
    for (const auto& country : countries)
        if (TakesPart(countries, *country)) scores.push_back({country.get(), CountCountryScore(country->id)});
    // Stable, so countries with equal scores keep their order in the country list.
    std::stable_sort(scores.begin(), scores.end(), [](const sScore& l, const sScore& r) { return l.score > r.score; });
    for (size_t i = 0; i < scores.size() && i < static_cast<size_t>(kShownScores); ++i)
        message += Format(Text("%i._%s:_%i"), static_cast<int>(i + 1), scores[i].country->name, scores[i].score);
    message += Text("___press_esc_to_finish");
    // Tests the stored flag rather than `over`, so a game marked over earlier shows the box too.
    // No lock is held while it waits.
    if (gameOver.load()) host_->ShowMessageBox(Text("game_over"), message, cGameHost::eMessageIcon::kInformation);
    Log(L"CHECKING FOR GAME OVER FINISHED");
}

void cGame::ShowConvoyResults() {
    if (!convoyTable) return;
    for (const auto& country : countries) {
        if (!TakesPart(countries, *country)) continue;
        const std::vector<sConvoyResult>* results = convoyTable->ResultsOf(country->id);
        if (!results || results->empty()) continue;
        // A neutral at peace sends no convoy (its units have peace-time supply): nothing to tell each impulse.
        const bool noneSent = std::all_of(results->begin(), results->end(), [](const sConvoyResult& result) {
            return result.statusKey == "convoy_not_executed";
        });
        // All three must hold for silence: a neutral at war hears that nothing sailed, and so does
        // an alliance member at peace. If one convoy of three has another status, the results are
        // told.
        if (noneSent && country->alliance == kAllianceNeutral && !country->IsAtAnyWar(relations)) continue;
        // Each player reads his own: here, or at his next load when he plays at another machine.
        TellConvoyResultsOf(*country);
    }
}
