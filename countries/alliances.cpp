// Alliances, orientations and zones of influence: the tests on a country's codes, their names, joining an
// alliance and declaring war on one, and the orientation shift after a coup.
#include "countries/country.h"

#include "countries/country_list.h"
#include "countries/relations.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "framework/string_texts.h"

#include "kit/poison.h"

namespace {

// The alliance (1 Allies, 2 Axis, 3 Comintern) of an alliance code; 0 for neutral and unknown codes.
int AllianceGroup(int code) {
    if (code >= kAlliesMember && code <= kCominternMember) return code;
    if (code >= kAlliesLeader && code <= kCominternLeader) return code - 3;
    return 0;
}

// The alliance an orientation leans to (1-3); 0 for an unknown orientation.
int LeaningOf(int orientation) {
    if (orientation < kFirmDemocracy || orientation > kProCommunist) return 0;
    return orientation % 3 + 1;
}

void WriteKey(std::wstring& text, const char* key, const char* variantKey, bool variant) {
    text = gStringBase.LookupText(variant ? variantKey : key);
}

}  // namespace

bool cCountry::IsAlliedWith(const cCountryList& countries, int otherId) const {
    const cCountry* other = countries.ById(otherId);
    if (!other) {
        if (otherId == 0)
            Log(L"ERROR: Country ID parameter was 0 while checking alliance!");
        else
            Log(L"ERROR: country ID %i names no country (%i countries) while checking alliance!", otherId,
                countries.Count());
        return false;
    }
    int group = AllianceGroup(alliance);
    return group != 0 && group == AllianceGroup(other->alliance);
}

bool cCountry::IsInAlliance(int allianceCode) const {
    if (alliance == kAllianceNeutral) return false;
    if (allianceCode >= kAlliesMember && allianceCode <= kCominternMember)
        return alliance == allianceCode || alliance == allianceCode + 3;
    if (allianceCode >= kAlliesLeader && allianceCode <= kCominternLeader)
        return alliance == allianceCode || alliance == allianceCode - 3;
    return false;
}

bool cCountry::IsInAnyAlliance(const cCountryList& countries) const {
    int group = AllianceGroup(alliance);
    if (group == 0) return false;
    for (const auto& country : countries)
        if (AllianceGroup(country->alliance) == group) return true;
    return false;
}

bool cCountry::HasSimilarOrientation(const cCountry& other) const {
    int own = LeaningOf(orientation);
    return own != 0 && own == LeaningOf(other.orientation);
}

bool cCountry::OrientationMatchesZoneOfInfluence() const {
    int leaning = LeaningOf(orientation);
    return leaning != 0 && zoneOfInfluence == leaning;
}

int cCountry::TargetAlliance() const {
    int leaning = LeaningOf(orientation);
    if (leaning == 0) FatalExit(KeyText("error_in_returning_target_alliance:_orientation_not_specified"), 1);
    return leaning;
}

int cCountry::TurnOrderGroup() const {
    switch (AllianceGroup(alliance)) {
        case 2: return 1;
        case 1: return 2;
        case 3: return 3;
        default: return 4;
    }
}

int cCountry::DeclareWarTableRow() const {
    if (alliance >= kAlliesMember && alliance <= kCominternLeader) return kCominternLeader - alliance;
    if (alliance != kAllianceNeutral)
        FatalExit(KeyText("error_in_returning_row_for_declare_war_table:_unknown_alliance"), -1);
    switch (LeaningOf(orientation)) {
        case 3: return 6;
        case 2: return 7;
        case 1: return 8;
        default:
            FatalExit(KeyText("error_in_returning_row_for_declare_war_table:_unknown_orientation"), 1);
    }
}

int cCountry::DeclareWarTableColumn() const {
    if (alliance >= kAlliesLeader && alliance <= kCominternLeader) return kCominternLeader - alliance;
    switch (LeaningOf(orientation)) {
        case 3: return 3;
        case 2: return 4;
        case 1: return 5;
        default:
            FatalExit(KeyText("error_in_returning_column_for_declare_war_table:_unknown_orientation"), 1);
    }
}

void cCountry::AllianceName(int allianceCode, std::wstring& text, bool variant) {
    switch (AllianceGroup(allianceCode)) {
        case 1: WriteKey(text, "allies", "allies2", variant); break;
        case 2: WriteKey(text, "axis", "axis2", variant); break;
        case 3: WriteKey(text, "comintern", "comintern2", variant); break;
        default: WriteKey(text, "neutral_countries", "neutral_countries2", variant); break;
    }
}

void cCountry::TargetAllianceName(int orientation, std::wstring& text, bool variant) {
    switch (LeaningOf(orientation)) {
        case 1: WriteKey(text, "allies", "allies2", variant); break;
        case 2: WriteKey(text, "axis", "axis2", variant); break;
        case 3: WriteKey(text, "comintern", "comintern2", variant); break;
        default: text = gStringBase.LookupText("hey,_error!"); break;
    }
}

void cCountry::OrientationName(int orientation, std::wstring& text, bool variant) {
    switch (orientation) {
        case kFirmDemocracy: WriteKey(text, "firm_democracy", "firm_democracy2", variant); break;
        case kNationalistRegime: WriteKey(text, "nationalist_regime", "nationalist_regime2", variant); break;
        case kCommunistRegime: WriteKey(text, "communist_regime", "communist_regime2", variant); break;
        case kProAllied: text = variant ? L"Pro-allied" : L"pro-allied"; break;
        case kProAxis: text = variant ? L"Pro-axis" : L"pro-axis"; break;
        case kProCommunist: text = variant ? L"Pro-communist" : L"pro-communist"; break;
        default: break;
    }
}

void cCountry::ZoneOfInfluenceName(int zone, std::wstring& text, bool variant) {
    switch (zone) {
        case kZoneNone: WriteKey(text, "none", "none2", variant); break;
        case kZoneAllied: WriteKey(text, "allied", "allied2", variant); break;
        case kZoneAxis: WriteKey(text, "axis", "axis2", variant); break;
        case kZoneComintern: WriteKey(text, "comintern", "comintern2", variant); break;
        default: break;
    }
}

bool cCountry::JoinAlliance(cCountryList& countries, cRelationsMatrix& relations, int allianceCode) {
    // The leader is the last country in country order that holds the leader code.
    const int leaderCode = allianceCode + 3;
    const cCountry* leader = nullptr;
    if (allianceCode >= kAlliesMember && allianceCode <= kCominternMember)
        for (const auto& country : countries)
            if (country->alliance == leaderCode) leader = country.get();
    if (!leader) {
        // An alliance dissolves when its leader surrenders; a country leaning to it may still reach
        // entry 100 later, and is then refused rather than ending the game.
        Log(L"ERROR: " +
            Format(KeyText("cannot_find_leader_for_alliance_%i_while_trying_to_add_%s_to_that_alliance"), leaderCode, name));
        return false;
    }

    // Allies are never at war: a joiner still fighting a member would make the alliance fight itself.
    for (const auto& member : countries)
        if ((member->alliance == allianceCode || member->alliance == leaderCode) && member->id != id &&
            relations.IsAtWar(id, member->id)) {
            Log(L"ERROR: %s cannot join alliance %i: it is at war with its member %s", name, allianceCode, member->name);
            return false;
        }

    allianceEntry = 100;
    // The leader joining its own alliance keeps the lead: as a member it would leave the alliance without one.
    if (alliance != leaderCode) alliance = allianceCode;
    Log(Format(KeyText("%s_is_joining_alliance_%i"), name, allianceCode));

    // The joiner's wars spread to every member and the leader.
    for (const auto& member : countries) {
        if (member->alliance != allianceCode && member->alliance != leaderCode) continue;
        for (const auto& enemy : countries) {
            if (relations.IsAtWar(id, enemy->id) && !relations.IsAtWar(member->id, enemy->id)) {
                Log(L"own war %s-%s causes war %s-%s", name, enemy->name, member->name, enemy->name);
                relations.SetWar(member->id, enemy->id, true);
                relations.SetWar(enemy->id, member->id, true);
            }
        }
    }
    // The leader's wars spread to the joiner.
    for (const auto& enemy : countries) {
        if (relations.IsAtWar(leader->id, enemy->id) && !relations.IsAtWar(id, enemy->id)) {
            Log(L"leader's war %s-%s causes war %s-%s", leader->name, enemy->name, name, enemy->name);
            relations.SetWar(id, enemy->id, true);
            relations.SetWar(enemy->id, id, true);
        }
    }
    relations.TellAllianceChanged(id);
    return true;
}

void cCountry::DeclareWarOnAlliance(cCountryList& countries, cRelationsMatrix& relations, int allianceCode) {
    Log(Format(KeyText("%s_is_now_at_war_with_alliance_%i._wars_are_declared:"), name, allianceCode));
    // Membership is by code alone: a member that surrendered keeps its code and so shares its alliance's new
    // wars, on record only, as it has neither land nor units and takes no turn.
    for (const auto& enemy : countries) {
        if (enemy->alliance == kAllianceNeutral || !enemy->IsInAlliance(allianceCode)) continue;
        // Never on itself or its own allies: the declarer's alliance may be the one named.
        if (enemy->id == id || IsAlliedWith(countries, enemy->id)) continue;
        relations.SetWar(id, enemy->id, true);
        relations.SetWar(enemy->id, id, true);
        Log(L"%s - %s", name, enemy->name);
        Log(L"%s - %s", enemy->name, name);
    }
}

void cCountry::ShiftOrientationToward(const cCountry& other) {
    // Row: the other country's orientation; column: this country's. -1 keeps the orientation.
    static constexpr int kShift[6][6] = {
        {-1, 4, 5, 0, 3, 3},
        {3, -1, 5, 4, 1, 4},
        {3, 4, -1, 5, 5, 2},
        {3, 4, 5, -1, 3, 3},
        {3, 4, 5, 4, -1, 4},
        {3, 4, 5, 5, 5, -1},
    };
    if (orientation < 0 || orientation > kProCommunist || other.orientation < 0 || other.orientation > kProCommunist)
        return;
    int shifted = kShift[other.orientation][orientation];
    if (shifted >= 0) orientation = shifted;
}
