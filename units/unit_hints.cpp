// The unit panel's checks of land and air units: whether each order is possible now, and the text that says why.
#include "units/unit.h"

#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/format.h"

#include "kit/poison.h"

namespace {

// These are positions in the owner country's scenario constants, so two countries can pay
// different prices for the same order. The three per-type land rows adjoin: 742-748, 749-755 and
// 756-762. A land type outside 0-6 would therefore read a price from a neighbouring row.
constexpr int kSlotStrategicLand = 742;  // + land type 0-6: strategic movement points a move costs
constexpr int kSlotAirMaximum = 92;      // + air type - 20: an air unit's full strength
constexpr int kSlotStrategicAir = 1121;  // + air type - 20: what an air unit's strategic move costs
constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotAirborneReadiness = 1127;  // impulses after a drop before the next one
constexpr int kSlotSeaTransport = 749;        // + land type: STP of embarking on a transport
constexpr int kSlotAmphibiousTransport = 756; // + land type: AIP of embarking on a landing ship

// Writes the looked-up key when a text is wanted; returns the answer so a check reads as one line.
bool Answer(std::wstring* text, const char* key, bool allowed) {
    // A null text skips the lookup and leaves the answer as it is, so a caller that needs just the
    // yes or no can pass null.
    if (text) *text = gStringBase.LookupText(key);
    return allowed;
}

// The kinds of target a bomber's marks hold, as a list: "an enemy unit, an enemy port or enemy ships at sea".
std::wstring TargetList(const cJednostkaLotnicza::sBombardmentTargets& kinds) {
    // The parts are gathered first because the joining below has to know which one is last. With
    // three kinds A, B and C the list grows from "A" to "A, B", and the closing pattern then
    // receives "A, B" and "C". A single kind is returned unchanged, and none gives an empty
    // string.
    std::vector<std::wstring> parts;
    if (kinds.units > 0) parts.push_back(gStringBase.LookupText("unitpanel_bombardment_target_unit"));
    if (kinds.cities > 0) parts.push_back(gStringBase.LookupText("unitpanel_bombardment_target_city"));
    if (kinds.ports > 0) parts.push_back(gStringBase.LookupText("unitpanel_bombardment_target_port"));
    if (kinds.seaZones > 0) parts.push_back(gStringBase.LookupText("unitpanel_bombardment_target_ships"));
    std::wstring list = parts.empty() ? std::wstring() : parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        list = i + 1 < parts.size() ? list + L", " + parts[i]
                                    : Format(gStringBase.LookupText("unitpanel_bombardment_targets_last"), list, parts[i]);
    return list;
}

}  // namespace

// --- Land units ---

// The corps upgrade and the level-up: land_actions.cpp.

bool cJednostkaLadowa::AirborneAssaultHint(std::wstring* text) {
    // The first failing check supplies the text, so the order of the checks decides which reason
    // the player reads when several apply.
    if (GetType() != kAirborne) return Answer(text, "unitpanel_airborne_assault_icon_hint_not_airborne", false);
    // Equal action points mean that nothing has been spent since the last refill. The freeze needs
    // its own test: a unit frozen after its refill still has both values equal.
    if (actionPoints_ != startingActionPoints_ || freezeTime >= 1)
        return Answer(text, "unitpanel_airborne_assault_hint_not_full_ap_or_frozen", false);
    const cScenarioConstants& constants = OwnerConstants();
    // The bar is 66 percent of the maximum supply with the fraction cut off: a maximum of 10 gives
    // 6.6, so 6 passes and 5 is refused.
    if (supply_ < TruncToInt(constants.Int(kSlotMaximumSupply) * 0.66))
        return Answer(text, "unitpanel_airborne_assault_hint_supply_too_low", false);
    const int readiness = constants.Int(kSlotAirborneReadiness);
    // With a readiness of 4 and one impulse since the drop, the text says 3 are left.
    // DeployNearCity sets the counter to 0, so a unit fresh from the reserve pool has to wait as
    // well.
    if (turnsSinceParadrop < readiness) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_airborne_assault_hint_not_prepared"),
                           readiness - turnsSinceParadrop);
        return false;
    }
    return Answer(text, "unitpanel_airborne_assault_icon_hint", true);
}

// The port's position is found but not used further; the check needs to know just that there is
// one. Nothing is embarked or paid for here.
bool cJednostkaLadowa::SeaTransportHint(std::wstring* text) {
    int portColumn = -1, portRow = -1;
    if (!FindAdjacentFriendlyPort(portColumn, portRow))
        return Answer(text, "unitpanel_sea_transport_icon_hint_not_in_or_near_friendly_port", false);
    // Unlike the airborne assault, embarking does not ask for untouched action points: a unit that
    // has spent some may still go while any are left.
    if (actionPoints_ == 0 || freezeTime >= 1)
        return Answer(text, "unitpanel_sea_transport_hint_not_enough_ap_or_frozen", false);
    const cCountry* country = GetOwnerCountry();
    const int cost = OwnerConstants().Int(kSlotSeaTransport + GetType());
    // Having exactly the cost is enough. Without an owner country the answer is no, but the cost
    // is still looked up because both texts show it.
    const bool allowed = country && country->seaTransportPoints >= cost;
    if (text)
        *text = Format(gStringBase.LookupText(allowed ? "unitpanel_sea_transport_icon_hint"
                                                      : "unitpanel_sea_transport_icon_hint_not_enough_sea_transport_points"),
                       cost);
    return allowed;
}

// Follows the same path as SeaTransportHint, but draws on the country's amphibious points and adds
// a supply check at the end. Too few points are reported before too little supply.
bool cJednostkaLadowa::AmphibiousTransportHint(std::wstring* text) {
    int portColumn = -1, portRow = -1;
    if (!FindAdjacentFriendlyPort(portColumn, portRow))
        return Answer(text, "unitpanel_amph_transport_icon_hint_not_in_or_near_friendly_port", false);
    if (actionPoints_ == 0 || freezeTime >= 1)
        return Answer(text, "unitpanel_amph_transport_hint_not_enough_ap_or_frozen", false);
    const cCountry* country = GetOwnerCountry();
    const cScenarioConstants& constants = OwnerConstants();
    const int cost = constants.Int(kSlotAmphibiousTransport + GetType());
    // A unit without an owner country is treated as one whose country cannot pay. The refusal
    // names the price, so the text has to be formatted here instead of going through Answer.
    if (!country || country->amphibiousInvasionPoints < cost) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_amph_transport_icon_hint_not_enough_sea_invasion_points"), cost);
        return false;
    }
    // The same bar as for the airborne assault, 66 percent of the maximum cut to a whole number.
    if (supply_ < TruncToInt(constants.Int(kSlotMaximumSupply) * 0.66))
        return Answer(text, "unitpanel_amph_transport_icon_hint_not_enough_supply", false);
    if (text) *text = Format(gStringBase.LookupText("unitpanel_amph_transport_icon_hint"), cost);
    return true;
}

bool cJednostkaLadowa::StrengthHint(std::wstring* text) {
    // The harbour's strength is its owner's fixed value: it takes no replacements.
    if (GetType() == kArtificialHarbour) return Answer(text, "unitpanel_strength_icon_hint_mulberry", false);
    // One spent action point is enough to refuse replacements.
    if (actionPoints_ != startingActionPoints_)
        return Answer(text, "unitpanel_strength_icon_hint_other_action_performed_or_frozen", false);
    // A land unit's strength is a percentage, which CurrentStrength applies to the factor for its
    // level and type, so 100 is full for any land type. Air units compare with MaxStrength
    // instead.
    if (strength_ >= 100) return Answer(text, "unitpanel_strength_icon_hint_max_strength", false);
    // Both conditions are needed: some supply now, and no impulse counted without it.
    if (supply_ != 0 && turnsWithoutSupply < 1) return Answer(text, "unitpanel_strength_icon_hint", true);
    return Answer(text, "unitpanel_strength_icon_hint_no_supply", false);
}

// Land units are checked for the country's points first and for supply last, while the air version
// starts with supply. Two units with the same troubles can therefore show different reasons.
bool cJednostkaLadowa::StrategicMoveHint(std::wstring* text) {
    const cCountry* country = GetOwnerCountry();
    const int points = country ? country->strategicMovementPoints : 0;
    // The harbour is refused before its price is looked up. A missing owner counts as 0 points,
    // which fails against any price above 0.
    if (GetType() == kArtificialHarbour || points < OwnerConstants().Int(kSlotStrategicLand + GetType()))
        return Answer(text, "unitpanel_strategic_move_icon_hint_no_smp", false);
    if (actionPoints_ != startingActionPoints_ || freezeTime >= 1)
        return Answer(text, "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen", false);
    // A coordinate of -1 means that the unit has no supply source. DeployNearCity fills both in
    // from the city it picks.
    if (supplySourceColumn_ == -1 || supplySourceRow_ == -1)
        return Answer(text, "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply", false);
    if (supply_ != 0 && turnsWithoutSupply < 1) return Answer(text, "unitpanel_strategic_move_icon_hint", true);
    return Answer(text, "unitpanel_strategic_move_icon_out_of_supply", false);
}

// This and the next three are fixed refusals for land units. They read nothing from the unit, so
// its state cannot change the answer.
bool cJednostkaLadowa::AirFightHint(std::wstring* text) {
    return Answer(text, "unitpanel_airfight_icon_hint_not_airfighter_unit", false);
}
bool cJednostkaLadowa::BombardmentHint(std::wstring* text) {
    return Answer(text, "unitpanel_bombardment_icon_hint_not_bomber_unit", false);
}
bool cJednostkaLadowa::NuclearHint(std::wstring* text) {
    return Answer(text, "unitpanel_nuclear_icon_hint_not_strategic_bomber", false);
}
bool cJednostkaLadowa::ReconHint(std::wstring* text) {
    return Answer(text, "unitpanel_recon_icon_hint_not_air_unit", false);
}

// --- Air units: the values the panel shows, replacements, and the land-only orders ---

void cJednostkaLotnicza::EffectivenessHint(std::wstring* text) {
    if (text) *text = gStringBase.LookupText("unitpanel_effectiveness_air_hint");
}

// The offset from kFighter picks the slot: a fighter reads 92 and the next type 93. A type outside
// the air range gets 0 and does not read an unrelated constant.
float cJednostkaLotnicza::MaxStrength() const {
    const int type = GetType();
    if (type < kFighter || type > kStrategicBomber) return 0.0f;
    return static_cast<float>(OwnerConstants().Int(kSlotAirMaximum + type - kFighter));
}

bool cJednostkaLotnicza::StrengthHint(std::wstring* text) {
    // Replacements need an aircraft that has done nothing yet this impulse and may act.
    if (actionPoints_ != startingActionPoints_ || actionPoints_ == 0)
        return Answer(text, "unitpanel_strength_icon_hint_other_action_performed_or_no_ap", false);
    // An air unit's strength is an absolute number, not a percentage, so it is measured against
    // the scenario's full strength for its type. Where MaxStrength gives 0, this check reports
    // full strength.
    if (static_cast<float>(strength_) >= MaxStrength())
        return Answer(text, "unitpanel_strength_icon_hint_max_strength", false);
    if (supply_ != 0 && turnsWithoutSupply < 1) return Answer(text, "unitpanel_strength_icon_hint", true);
    return Answer(text, "unitpanel_strength_icon_hint_no_supply", false);
}

// Like the land units' refusals above, this and the next three answers depend on the kind of unit
// alone.
bool cJednostkaLotnicza::UpgradeHint(std::wstring* text) {
    return Answer(text, "unitpanel_upgrade_hint_air_unit", false);
}
bool cJednostkaLotnicza::AirborneAssaultHint(std::wstring* text) {
    return Answer(text, "unitpanel_airborne_assault_icon_hint_not_airborne", false);
}
bool cJednostkaLotnicza::SeaTransportHint(std::wstring* text) {
    return Answer(text, "unitpanel_sea_transport_icon_hint_not_land_unit", false);
}
bool cJednostkaLotnicza::AmphibiousTransportHint(std::wstring* text) {
    return Answer(text, "unitpanel_amph_transport_icon_hint_not_land_unit", false);
}
bool cJednostkaLotnicza::BombardmentHint(std::wstring* text) {
    if (GetType() != kTacticalBomber && GetType() != kStrategicBomber)
        return Answer(text, "unitpanel_bombardment_icon_hint_not_bomber_unit", false);
    // Any action points left will do here; the aircraft need not be untouched as it must be for
    // replacements.
    if (actionPoints_ <= 0) return Answer(text, "unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen", false);
    // The hint names what the marks will hold: a tactical bomber bombs no city, and a sea zone only with
    // enemy ships in reach.
    sBombardmentTargets kinds;
    // This call gives the number of targets and also fills kinds, so TargetList has to come after
    // it. A positive result is needed before the list is built.
    if (MarkBombardmentTargets(false, &kinds) <= 0)
        return Answer(text, "unitpanel_bombardment_icon_hint_no_target", false);
    if (text) *text = Format(gStringBase.LookupText("unitpanel_bombardment_icon_hint"), TargetList(kinds));
    return true;
}

// The type, the bomb stock and the action points are tested before the target search, so the
// search runs just for a bomber that could otherwise attack.
bool cJednostkaLotnicza::NuclearHint(std::wstring* text) {
    if (GetType() != kStrategicBomber) return Answer(text, "unitpanel_nuclear_icon_hint_not_strategic_bomber", false);
    const cCountry* country = GetOwnerCountry();
    // A bomber without an owner country is handled like one whose country has no bombs left.
    if (!country || country->nuclearBombs <= 0) return Answer(text, "unitpanel_nuclear_icon_hint_no_nuclear_bomb", false);
    if (actionPoints_ <= 0) return Answer(text, "unitpanel_nuclear_icon_hint_not_enough_ap_or_frozen", false);
    if (MarkNuclearTargets(false) <= 0) return Answer(text, "unitpanel_nuclear_icon_hint_no_target", false);
    return Answer(text, "unitpanel_nuclear_icon_hint", true);
}

// --- Air units: the air orders ---

bool cJednostka::LevelUpPriceHint(std::wstring* text) {
    // Shared by the unit classes as the last step of a level-up check; the caller has to test
    // level, technology and action points first. Nothing is paid here.
    const double cost = LevelUpCost();
    const cCountry* country = GetOwnerCountry();
    const double points = country ? country->productionPoints : 0.0;
    // A cost equal to the points is affordable. With a cost of 30, a country with 20 points is
    // told 30 and the missing 10, and one with 50 points is told 30 and the 20 left over.
    if (cost > points) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_levelup_hint_not_enough_pp"), ShownPoints(cost),
                           ShownPoints(cost - points));
        return false;
    }
    // The text tells what is left too.
    if (text)
        *text = Format(gStringBase.LookupText("unitpanel_levelup_icon_hint"), ShownPoints(cost),
                       ShownPoints(points - cost));
    return true;
}

bool cJednostkaLotnicza::LevelUpHint(std::wstring* text) {
    const cCountry* country = GetOwnerCountry();
    // Without an owner country the technology counts as 0, so a unit at level 0 is already refused
    // below.
    const int technology = country ? country->techLevel[kTechAircraft] : 0;
    if (level >= 5) return Answer(text, "unitpanel_levelup_hint_max_level", false);
    // A unit may not rise above its country's aircraft technology. At level 2 with technology 2 it
    // is refused and the text names level 3; with technology 3 it passes.
    if (level >= technology) {
        if (text)
            *text = Format(gStringBase.LookupText("unitpanel_levelup_hint_no_technology"), level + 1,
                           gStringBase.LookupText("research_aircraft"));
        return false;
    }
    if (actionPoints_ != startingActionPoints_) return Answer(text, "unitpanel_levelup_hint_not_full_ap_or_frozen", false);
    // The price comes last, so the player reads about missing points just when nothing else stands
    // in the way.
    return LevelUpPriceHint(text);
}

bool cJednostkaLotnicza::StrategicMoveHint(std::wstring* text) {
    if (supplySourceColumn_ == -1 || supplySourceRow_ == -1)
        return Answer(text, "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply", false);
    // This is the land check's supply condition turned round: no supply at all, or at least one
    // impulse without it, refuses the move.
    if (supply_ == 0 || turnsWithoutSupply >= 1) return Answer(text, "unitpanel_strategic_move_icon_out_of_supply", false);
    if (actionPoints_ != startingActionPoints_)
        return Answer(text, "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen", false);
    const cCountry* country = GetOwnerCountry();
    const int points = country ? country->strategicMovementPoints : 0;
    // The price is in slot 1121 for a fighter and in the following slots for the later air types.
    // Points equal to the price are enough.
    if (points < OwnerConstants().Int(kSlotStrategicAir + GetType() - kFighter))
        return Answer(text, "unitpanel_strategic_move_icon_hint_no_smp", false);
    // An air unit flies there: the land units' text says by rail.
    return Answer(text, "unitpanel_strategic_move_icon_hint_air", true);
}

bool cJednostkaLotnicza::AirFightHint(std::wstring* text) {
    if (GetType() != kFighter) return Answer(text, "unitpanel_airfight_icon_hint_not_airfighter_unit", false);
    if (actionPoints_ <= 0) return Answer(text, "unitpanel_airfight_icon_hint_not_enough_ap_or_frozen", false);
    // Having no target in reach is a refusal of its own, so that the player does not take it for a
    // lack of action points.
    if (MarkAirFightTargets(false) <= 0) return Answer(text, "unitpanel_airfight_icon_hint_no_target", false);
    return Answer(text, "unitpanel_airfight_icon_hint", true);
}

bool cJednostkaLotnicza::ReconHint(std::wstring* text) {
    if (actionPoints_ <= 0) return Answer(text, "unitpanel_recon_icon_hint_not_enough_ap", false);
    // A reconnaissance already flown blocks another one even when action points are left.
    if (airReconDone) return Answer(text, "unitpanel_recon_icon_hint_already_performed", false);
    if (MarkReconTargets(false) <= 0) return Answer(text, "unitpanel_recon_icon_hint_no_hexes_in_range", false);
    return Answer(text, "unitpanel_recon_icon_hint", true);
}
