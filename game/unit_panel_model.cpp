// The unit panel's model: the view of the selected unit, replacements, commanders and the panel's orders.
#include "game/unit_panel_model.h"

#include "game/airborne_orders.h"
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/string_texts.h"
#include "game/airborne_orders.h"
#include "game/game.h"
#include "game/order_seam.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/paths.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/object_ids.h"
#include "units/strategic_movement.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Slots marked real are read with Float, the others with Int. Where a type is added to the base,
// the sum is the slot read, so land type 6 takes its price from slot 821 and any type outside the
// range lands in a foreign slot.
constexpr int kSlotLandPrice = 815;        // + land type 0-6: replacement price per strength (real)
constexpr int kSlotOtherPrice = 809;       // + type: the price of other units (real)
constexpr int kSlotLandSurcharge = 835;    // per cent added per level above 1
constexpr int kSlotOtherSurcharge = 836;
constexpr int kLandSupplyLimitTable = 4;   // step table E: strength points by supply (land)
constexpr int kOtherSupplyLimitTable = 5;  // step table F (air)
constexpr int kSlotEntrenchment = 1140;    // per cent per trench point (real)
constexpr int kSlotGraceImpulses = 1133;     // global: impulses a cut-off unit keeps its supply
// Land types 0-6 use slots 749-755, and the landing ship prices start right after at 756. A type
// of 7 would therefore read the first landing ship price instead of failing.
constexpr int kSlotSeaTransport = 749;     // + land type: STP of embarking on a transport
constexpr int kSlotAmphibious = 756;       // + land type: AIP of embarking on a landing ship
constexpr int kSlotShipHitPoints = 732;    // + ship type 44 or 45

// The place of one icon. In the table below, neighbouring cells lie 40 apart across and 120 apart
// down.
struct sIconCell {
    int id, x, y;
};
constexpr std::array<sIconCell, 16> kIconCells = {{{355, 1240, 105}, {361, 1400, 105}, {364, 1440, 105},
                                                   {367, 1360, 105}, {372, 1280, 105}, {375, 1320, 105},
                                                   {380, 1480, 105}, {381, 1520, 105}, {382, 1440, 225},
                                                   {383, 1400, 225}, {384, 1240, 225}, {385, 1320, 225},
                                                   {386, 1520, 225}, {387, 1480, 225}, {388, 1240, 345},
                                                   {390, 1360, 345}}};

// Linear search that returns -1 for an ID not in the array. Callers use the result as an index
// into a parallel array, so they must cope with the -1.
template <size_t N>
int IndexOf(const std::array<int, N>& ids, int id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Naval units fail this test; QuoteReplacements uses it to turn them away before any price is
// looked up.
bool IsLandOrAir(const cUnit& unit) {
    return unit.GetCategory() == kCategoryLand || unit.GetCategory() == kCategoryAir;
}

// The price per strength point before the level surcharge; 0 where the unit has no price.
float BasePrice(const cJednostka& unit) {
    const cScenarioConstants& constants = unit.OwnerConstants();
    const int type = unit.GetType();
    if (unit.GetCategory() == kCategoryLand) {
        // The harbour's type would read a slot of another table.
        if (type < kInfantry || type > kAirborne) return 0.0f;
        // A land unit's strength is bought in per cent, so the price per strength is scaled to one
        // hundredth of its full strength. With a maximum of 50 and a price of 4, one point costs
        // 50 * 4 / 100 = 2.
        return unit.MaxStrength() * constants.Float(kSlotLandPrice + type) / 100.0f;
    }
    // Air replacements are counted in strength points, so the slot's value is the price of one
    // point without scaling.
    if (unit.GetCategory() == kCategoryAir) return constants.Float(kSlotOtherPrice + type);
    return 0.0f;
}

}  // namespace

// Keys holding placeholders, such as "disband_question_%s", are looked up first and the resulting
// text then serves as the pattern for Format. Such a text must take the same arguments in the same
// order as the call that fills it.
std::vector<std::string> UnitPanelTextKeys() {
    return {
        "%.2f_pp",
        "%s_(%i_/_%i)",
        "commander_assign",
        "commander_assign_hint",
        "commander_available_commanders",
        "commander_exit",
        "commander_exit_hint",
        "commander_list_available_columns",
        "commander_list_unavailable_columns",
        "commander_no_commander_assigned",
        "commander_recall",
        "commander_recall_hint",
        "commander_selected_unit_commander",
        "commander_selected_unit_commander_hint",
        "commander_status_assigned",
        "commander_status_heading_to_hq",
        "commander_status_in_hq",
        "commander_title",
        "commander_unavailable_commanders",
        "constructing_replacements_dialog...",
        "disband_no",
        "disband_no_hint",
        "disband_question_%s",
        "disband_title",
        "disband_yes",
        "disband_yes_hint",
        "fleet_#%i",
        "landing_task_force_#%i",
        "rename_label_%s",
        "rename_title",
        "transport_#%i",
        "unit_replacement_cancel",
        "unit_replacement_cancel_hint",
        "unit_replacement_cost",
        "unit_replacement_cost_hint",
        "unit_replacement_max",
        "unit_replacement_max_hint",
        "unit_replacement_ok",
        "unit_replacement_ok_hint",
        "unit_replacement_pp_available",
        "unit_replacement_pp_available_hint",
        "unit_replacement_strength_after",
        "unit_replacement_strength_after_hint",
        "unit_replacement_title",
        "unitpanel_airborne_assault_icon_hint_not_airborne",
        "unitpanel_airfight_icon_hint_not_airfighter_unit",
        "unitpanel_amph_transport_icon_hint_not_land_unit",
        "unitpanel_ap",
        "unitpanel_ap_frozen",
        "unitpanel_ap_frozen_hint",
        "unitpanel_ap_frozen_unknown",
        "unitpanel_ap_frozen_unknown_hint",
        "unitpanel_ap_hint",
        "unitpanel_bombardment_icon_hint_not_bomber_unit",
        "unitpanel_bonus",
        "unitpanel_bonus_hint",
        "unitpanel_commander",
        "unitpanel_commander_hint",
        "unitpanel_commander_icon_hint",
        "unitpanel_disband_icon_hint",
        "unitpanel_effectiveness",
        "unitpanel_effectiveness_air_hint",
        "unitpanel_level",
        "unitpanel_level_hint",
        "unitpanel_name",
        "unitpanel_name_hint",
        "unitpanel_no_unit_selected",
        "unitpanel_not_owned_unit",
        "unitpanel_nuclear_icon_hint_not_strategic_bomber",
        "unitpanel_owner",
        "unitpanel_owner_hint",
        "unitpanel_recon_icon_hint_not_air_unit",
        "unitpanel_rename_hint_allowed",
        "unitpanel_rename_hint_not_owned",
        "unitpanel_sea_transport_icon_hint_not_land_unit",
        "unitpanel_size",
        "unitpanel_size_hint",
        "unitpanel_strategic_move_icon_hint",
        "unitpanel_strategic_move_icon_hint_no_smp",
        "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply",
        "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen",
        "unitpanel_strategic_move_icon_out_of_supply",
        "unitpanel_strength",
        "unitpanel_strength_hint",
        "unitpanel_strength_icon_hint",
        "unitpanel_strength_icon_hint_max_strength",
        "unitpanel_strength_icon_hint_mulberry",
        "unitpanel_strength_icon_hint_no_supply",
        "unitpanel_strength_icon_hint_other_action_performed_or_frozen",
        "unitpanel_strength_icon_hint_other_action_performed_or_no_ap",
        "unitpanel_supply",
        "unitpanel_supply_icon_hint",
        "unitpanel_supply_out_of_supply",
        "unitpanel_supply_out_of_supply_hint",
        "unitpanel_supply_out_of_supply_more",
        "unitpanel_supply_out_of_supply_more_hint",
        "unitpanel_supply_peace_time",
        "unitpanel_supply_peace_time_hint",
        "unitpanel_supply_value_from_city",
        "unitpanel_supply_value_from_city_hint",
        "unitpanel_undo_move_icon_hint",
        "unitpanel_undo_move_icon_hint_enemy_unit_discovered",
        "unitpanel_undo_move_icon_hint_no_undo_possible",
        "unitpanel_undo_move_icon_hint_wrong_unit_selected",
        "unitpanel_upgrade_hint_air_unit",
    };
}

// The general rule is that a label has the ID just before its box, so the name box 354 gives label
// 353.
int UnitPanelLabelId(int valueId) {
    // The owner's flag sits between its label and its box.
    return valueId == kUnitPanelOwner ? 356 : valueId == kUnitPanelCommander ? 370 : valueId - 1;
}

// Gives the text key, not the text, and nullptr for an ID that has no label, so the result must be
// tested before it is looked up.
const char* UnitPanelLabelKey(int valueId) {
    switch (valueId) {
        case 354: return "unitpanel_name";
        case 358: return "unitpanel_owner";
        case 360: return "unitpanel_size";
        case 363: return "unitpanel_level";
        case 366: return "unitpanel_supply";
        case 369: return "unitpanel_ap";
        case 371: return "unitpanel_commander";
        case 374: return "unitpanel_strength";
        case 377: return "unitpanel_effectiveness";
        case 379: return "unitpanel_bonus";
        default: return nullptr;
    }
}

// Writes x and y only when the icon is in the table. On false they keep whatever the caller had in
// them.
bool UnitPanelIconCell(int iconId, int& x, int& y) {
    for (const sIconCell& cell : kIconCells)
        if (cell.id == iconId) {
            x = cell.x;
            y = cell.y;
            return true;
        }
    return false;
}

// The boxes lie in the order of kUnitPanelValueIds, so both must be changed together. An unknown
// ID gives index -1, which turns into the largest size_t and makes at() throw std::out_of_range
// instead of returning a wrong box.
sUnitPanelBox& sUnitPanelView::Box(int id) { return boxes.at(static_cast<size_t>(IndexOf(kUnitPanelValueIds, id))); }
const sUnitPanelBox& sUnitPanelView::Box(int id) const {
    return boxes.at(static_cast<size_t>(IndexOf(kUnitPanelValueIds, id)));
}
// The same lookup for icons, whose positions follow kUnitPanelIconIds. An unlisted ID throws here
// too.
sUnitPanelIcon& sUnitPanelView::Icon(int id) { return icons.at(static_cast<size_t>(IndexOf(kUnitPanelIconIds, id))); }
const sUnitPanelIcon& sUnitPanelView::Icon(int id) const {
    return icons.at(static_cast<size_t>(IndexOf(kUnitPanelIconIds, id)));
}

// --- The view ---

sUnitPanelView BuildUnitPanelView(cGame& game) {
    sUnitPanelView view;
    const std::wstring none = KeyText("unitpanel_no_unit_selected");
    // Every box and icon gets the "no unit" hint first, so each early return below hands back a
    // complete view. Whatever a return skips keeps this hint.
    for (sUnitPanelBox& box : view.boxes) box.hint = none;
    for (sUnitPanelIcon& icon : view.icons) icon.hint = none;

    cPlayerController& pc = game.controller;
    // The cast yields null for an empty hex and for a unit that is not a cJednostka. Both cases
    // show the empty panel.
    auto* unit = pc.selectedHex ? dynamic_cast<cJednostka*>(pc.selectedHex->unit.get()) : nullptr;
    if (!unit) return view;
    const cCountry* current = pc.GetCurrentCountry();
    const bool own = current && unit->owner == current->id;
    // The player always sees his own units whole.
    const int level = own ? 6 : unit->spottedLevel;
    // Levels outside 3 to 6 show nothing at all, not even that a unit stands there, because
    // hasUnit is set only after this test.
    if (level < 3 || level > 6) return view;

    view.hasUnit = true;
    view.unitCategory = unit->GetCategory();
    view.unitId = unit->id;
    view.own = own;
    view.pictureShown = true;
    const cCountry* owner = unit->GetOwnerCountry();
    // A unit whose country cannot be found gets flag 0, and its owner box shows a dash.
    view.flagCountry = owner ? owner->id : 0;

    view.Box(kUnitPanelName) = {unit->GetName(), KeyText("unitpanel_name_hint")};
    view.Icon(kUnitPanelRename) = own ? sUnitPanelIcon{true, KeyText("unitpanel_rename_hint_allowed")}
                                      : sUnitPanelIcon{false, KeyText("unitpanel_rename_hint_not_owned")};
    view.Box(kUnitPanelOwner) = {owner ? owner->name : L"-", KeyText("unitpanel_owner_hint")};
    // Levels 3 and 4 end here, so a foreign unit spotted that far shows its name, owner and flag
    // but no size, supply or strength. Levels 5 and 6 go on and are treated alike from here.
    if (level < 5) return view;

    // Null for an air unit, which is how the freeze time and the trench bonus below are skipped
    // for it.
    auto* land = dynamic_cast<cJednostkaLadowa*>(unit);
    view.Box(kUnitPanelSize) = {GetUnitSubtypeNameKey(unit->GetType()), KeyText("unitpanel_size_hint")};
    sUnitPanelIcon& upgrade = view.Icon(kUnitPanelUpgrade);
    // The check returns whether the order is allowed and writes the reason into the hint. OnEvent
    // calls the same check before it carries the order out, so the icon and the order follow one
    // rule.
    upgrade.enabled = unit->UpgradeHint(&upgrade.hint);
    view.Box(kUnitPanelLevel) = {Format(L"%i", unit->level), KeyText("unitpanel_level_hint")};
    sUnitPanelIcon& levelUp = view.Icon(kUnitPanelLevelUp);
    levelUp.enabled = unit->LevelUpHint(&levelUp.hint);

    // Supply: out of supply, cut off for some turns, peace time, or fed by a city.
    sUnitPanelBox& supply = view.Box(kUnitPanelSupply);
    sUnitPanelIcon& goTo = view.Icon(kUnitPanelGoToSupply);
    const int sourceColumn = unit->GetSupplySourceCol(), sourceRow = unit->GetSupplySourceRow();
    // Zero supply is tested first and shows the scenario's grace period, even if the unit has also
    // been counting turns without supply. The go-to-supply icon shares the hint in this branch and
    // the next two, and only the city branch enables it.
    if (unit->GetSupply() == 0) {
        const int grace = game.constants.Int(kSlotGraceImpulses);
        supply.text = Format(KeyText("unitpanel_supply_out_of_supply_more"), grace);
        supply.hint = goTo.hint = Format(KeyText("unitpanel_supply_out_of_supply_more_hint"), grace);
    } else if (unit->turnsWithoutSupply >= 1) {
        // Here the unit still has some supply left although it has been cut off for at least one
        // turn, so the number shown is the turns and not the supply.
        supply.text = Format(KeyText("unitpanel_supply_out_of_supply"), unit->turnsWithoutSupply);
        supply.hint = goTo.hint = Format(KeyText("unitpanel_supply_out_of_supply_hint"), unit->turnsWithoutSupply);
    } else if (sourceColumn == -1 || sourceRow == -1) {
        // A source column or row of -1 means that no city feeds the unit. This has to be tested
        // before the map lookup, which needs real coordinates.
        supply.text = Format(KeyText("unitpanel_supply_peace_time"), unit->GetSupply());
        supply.hint = goTo.hint = Format(KeyText("unitpanel_supply_peace_time_hint"), unit->GetSupply());
    } else if (game.map && game.map->IsInside(sourceColumn, sourceRow) &&
               game.map->GetHex(sourceColumn, sourceRow).city) {
        const cCity& city = *game.map->GetHex(sourceColumn, sourceRow).city;
        goTo = {true, KeyText("unitpanel_supply_icon_hint")};
        // The view carries the source hex only in this branch, the one case in which there is a
        // city to go to.
        view.supplyColumn = sourceColumn;
        view.supplyRow = sourceRow;
        supply.text = Format(KeyText("unitpanel_supply_value_from_city"), unit->GetSupply(), city.GetName());
        supply.hint = Format(KeyText("unitpanel_supply_value_from_city_hint"), unit->GetSupply(), city.GetName());
    } else {
        // Reached when there is no map, or when the stored source is off the map or has no city.
        // The coordinates go into the hint so that the bad source can be found.
        supply.text = L"-! BUG !-";
        supply.hint = Format(L"No city at given coordinates (%i, %i)", sourceColumn, sourceRow);
    }

    sUnitPanelBox& points = view.Box(kUnitPanelActionPoints);
    points = {Format(L"%i", unit->GetActionPoints()), KeyText("unitpanel_ap_hint")};
    // The larger limit must be tested first, since a freeze time of 10000 would also pass the test
    // for 1 and be shown as an ordinary count. A freeze time of 0 leaves the action points in the
    // box.
    if (land && land->freezeTime >= 10000) {
        points = {Format(KeyText("unitpanel_ap_frozen_unknown"), land->freezeTime),
                  Format(KeyText("unitpanel_ap_frozen_unknown_hint"), land->freezeTime)};
    } else if (land && land->freezeTime >= 1) {
        points = {Format(KeyText("unitpanel_ap_frozen"), land->freezeTime),
                  Format(KeyText("unitpanel_ap_frozen_hint"), land->freezeTime)};
    }
    if (land) {
        // The bonus is trench points times the per cent per point, cut to a whole number. With 3
        // points at 2.5 per cent, 7.5 is shown as 7%.
        const float bonus = static_cast<float>(land->trenchBonus) * unit->OwnerConstants().Float(kSlotEntrenchment);
        view.Box(kUnitPanelBonus) = {Format(L"%i%%", TruncToInt(bonus)), KeyText("unitpanel_bonus_hint")};
    }

    // Commander: his own, one on the way (by ID), or none; an ID that names nobody shows none.
    sUnitPanelBox& commander = view.Box(kUnitPanelCommander);
    commander.hint = KeyText("unitpanel_commander_hint");
    if (unit->commander) {
        commander.text = Format(L"%s (%i/%i)", unit->commander->name, unit->commander->skill, unit->commander->experience);
    } else if (const sCommander* coming = unit->supportCommander >= 1 ? unit->FindCommanderById() : nullptr) {
        // Square brackets tell a commander still on his way from one who leads the unit. The
        // lookup runs only for IDs from 1 up, because -1 is what assigning and recalling store for
        // nobody.
        commander.text = Format(L"[ %s (%i/%i) ]", coming->name, coming->skill, coming->experience);
    }
    view.Icon(kUnitPanelCommanders) = {true, KeyText("unitpanel_commander_icon_hint")};

    const float current_ = unit->CurrentStrength(), maximum = unit->MaxStrength();
    // A maximum of zero gives a share of 0 instead of a division by zero. A unit at 40 of 50 shows
    // 80%.
    const float share = maximum > 0.0f ? current_ / maximum * 100.0f : 0.0f;
    view.Box(kUnitPanelStrength) = {Format(L"%.1f(%.0f%%) - [%.1f]", current_, share, unit->EffectiveStrength()),
                                    KeyText("unitpanel_strength_hint")};
    sUnitPanelIcon& replacements = view.Icon(kUnitPanelReplacements);
    replacements.enabled = unit->StrengthHint(&replacements.hint);
    sUnitPanelBox& effectiveness = view.Box(kUnitPanelEffectiveness);
    effectiveness.text = Format(L"%i%%", unit->effectiveness);
    unit->EffectivenessHint(&effectiveness.hint);

    sUnitPanelIcon& undo = view.Icon(kUnitPanelUndo);
    const cPlayerController::eUndoRefusal undoRefusal = pc.UndoRefusal(unit);
    // The icon's state and its hint come from the same refusal value, and OnEvent asks for that
    // value again before it undoes the move.
    undo = {undoRefusal == cPlayerController::eUndoRefusal::kNone,
            KeyText(cPlayerController::UndoHintKey(undoRefusal))};

    // Pairs an icon with the member function that decides it, so that a new action icon of this
    // kind needs only one more row in the table.
    struct sCheck {
        int id;
        bool (cJednostka::*check)(std::wstring*);
    };
    static constexpr sCheck kChecks[] = {
        {kUnitPanelStrategicMove, &cJednostka::StrategicMoveHint}, {kUnitPanelAirborne, &cJednostka::AirborneAssaultHint},
        {kUnitPanelTransport, &cJednostka::SeaTransportHint},     {kUnitPanelLandingShip, &cJednostka::AmphibiousTransportHint},
        {kUnitPanelAirFight, &cJednostka::AirFightHint},          {kUnitPanelBombard, &cJednostka::BombardmentHint},
        {kUnitPanelNuclear, &cJednostka::NuclearHint},            {kUnitPanelRecon, &cJednostka::ReconHint},
    };
    for (const sCheck& check : kChecks) {
        sUnitPanelIcon& icon = view.Icon(check.id);
        // The check writes straight into the icon's hint, so the reason for a refusal is in place
        // whether or not the icon is enabled.
        icon.enabled = (unit->*check.check)(&icon.hint);
    }
    view.Icon(kUnitPanelDisband) = {true, KeyText("unitpanel_disband_icon_hint")};

    // This has to come last: the checks above also ran for a foreign unit and may have enabled
    // icons or set a supply hex. Its boxes stay filled, but every icon is switched off and the
    // supply position is withdrawn.
    if (!own) {
        const std::wstring notOwned = KeyText("unitpanel_not_owned_unit");
        for (sUnitPanelIcon& icon : view.icons) icon = {false, notOwned};
        view.supplyColumn = view.supplyRow = -1;
    }
    return view;
}

// --- Pictures ---

std::vector<std::wstring> UnitPicturePaths(std::wstring_view scenarioName, const cUnit& unit) {
    // The names run from the most specific to the most general, and FindUnitPicture takes the
    // first file that exists, so their order is the order of preference.
    std::vector<std::wstring> names;
    std::wstring byName = unit.GetName();
    // A slash in a unit's name would be read as a folder separator, so "1/5 Guards" looks for "1_5
    // Guards.png".
    std::replace(byName.begin(), byName.end(), L'/', L'_');
    byName += L".png";
    // The name can be text typed by the player in the rename dialog. It is used only if it passes
    // as a single path component; otherwise the search starts with the type.
    if (IsSafeComponent(byName)) names.push_back(byName);
    // Units that are not a cJednostka have no level of their own here and count as level 1.
    const int level = [&] {
        auto* withLevel = dynamic_cast<const cJednostka*>(&unit);
        return withLevel ? withLevel->level : 1;
    }();
    // A unit of type 2, level 3 and owner 7 looks for "2_3_7.png" and then for "2_3.png", so a
    // country's own picture wins over the shared one.
    names.push_back(Format(L"%i_%i_%i.png", unit.GetType(), level, unit.owner));
    names.push_back(Format(L"%i_%i.png", unit.GetType(), level));
    names.push_back(L"default.png");

    std::vector<std::wstring> paths;
    const bool scenarioSafe = IsSafeComponent(scenarioName);
    for (const std::wstring& name : names) {
        // For each name the scenario's folder comes before the common one, but the name counts for
        // more than the folder: a picture by unit name in the common folder beats a default
        // picture in the scenario's.
        if (scenarioSafe) paths.push_back(L"data/scenarios/" + std::wstring(scenarioName) + L"/Units images/" + name);
        paths.push_back(L"data/gfx/Units images/" + name);
    }
    return paths;
}

// Returns the path as listed, not the resolved one used for the test, and an empty string when no
// file is found. With the error code given, a path that cannot be examined counts as absent and
// does not throw.
std::wstring FindUnitPicture(std::wstring_view scenarioName, const cUnit& unit) {
    for (const std::wstring& path : UnitPicturePaths(scenarioName, unit)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(ResolvePath(path), error)) return path;
    }
    return {};
}

// The static_cast is not checked at run time, so the category test in front of it is what makes it
// valid: only land and air units are cJednostka here. Callers must handle null.
cJednostka* FindPanelUnit(cGame& game, int category, int id) {
    if (category != kCategoryLand && category != kCategoryAir) return nullptr;
    return static_cast<cJednostka*>(game.FindUnitOnMap(category, id));
}

// --- Replacements ---

sReplacementQuote QuoteReplacements(cGame& game, const cJednostka& unit) {
    sReplacementQuote quote;
    // Ships and artificial harbours cannot buy replacements, so they get the quote with its
    // default values.
    if (!IsLandOrAir(unit) || unit.GetType() == kArtificialHarbour) return quote;
    const bool land = unit.GetCategory() == kCategoryLand;
    const cScenarioConstants& constants = unit.OwnerConstants();
    const double surcharge = constants.Int(land ? kSlotLandSurcharge : kSlotOtherSurcharge);
    // Level 1 pays the base price and each level above it adds the surcharge once, without
    // compounding. At a base of 2.0 and 10 per cent, level 3 pays 2.0 * 1.2 = 2.4.
    quote.costPerPoint =
        static_cast<float>(static_cast<double>(BasePrice(unit)) * (1.0 + surcharge * (unit.level - 1) / 100.0));

    const cCountry* owner = unit.GetOwnerCountry();
    // Without an owner there is nothing to pay with, so any unit that has a price ends up with a
    // maximum of 0.
    const double points = owner ? owner->productionPoints : 0.0;
    // The limit starts from supply and is then lowered in turn by the ground, the damage and the
    // money. For land units it counts per cent of full strength, for air units strength points.
    long long limit = constants.StepTable(land ? kLandSupplyLimitTable : kOtherSupplyLimitTable, unit.GetSupply());
    // Friendly ground is the owner's or an ally's; anywhere else fewer replacements get through.
    const bool friendly = game.map && game.map->IsInside(unit.column, unit.row) &&
                          game.map->GetHex(unit.column, unit.row).IsControlledByFriend(unit.owner);
    // Away from friendly ground a land unit gets at most 20 per cent, an air unit a fifth of its
    // full strength, rounded down: 48 gives 9.
    const long long offGround = land ? 20 : TruncToInt(unit.MaxStrength() / 5.0f);
    if (!friendly) limit = std::min(limit, offGround);
    // Only what is missing can be bought. A land unit at 70 per cent can take 30; an air unit at
    // 43.5 of 50 lacks 6.5 and can take 6.
    const long long damage = land ? 100 - unit.GetStrengthPercent()
                                  : TruncToInt(unit.MaxStrength() - unit.CurrentStrength());
    limit = std::min(limit, damage);
    // A price of zero would divide by zero, so money sets no limit for a unit without a price.
    if (quote.costPerPoint > 0.0f) {
        // Only whole points are sold: 25 production points at 2.4 each give 10.4, so 10 can be
        // paid for.
        const double affordable = std::floor(points / quote.costPerPoint);
        // The comparison is made in doubles, so a huge quotient from a tiny price is never
        // converted to an integer. A country in debt gives a negative number, which is held at -1
        // here and becomes 0 below.
        if (affordable < static_cast<double>(limit)) limit = static_cast<long long>(std::max(affordable, -1.0));
    }
    // A negative limit, from debt or from a unit above full strength, becomes 0. The upper bound
    // makes the value fit an int.
    quote.maximum = static_cast<int>(std::clamp<long long>(limit, 0, 1000000));
    return quote;
}

// Foretells the strength without changing the unit. For land units the points are per cent: a
// maximum of 50 at 70 per cent plus 20 reads "45.00 (90%)". An air unit's strength is cut to a
// whole number before the points are added.
std::wstring ReplacementStrengthAfter(const cJednostka& unit, int points) {
    if (unit.GetCategory() == kCategoryLand) {
        const int percent = unit.GetStrengthPercent() + points;
        return Format(L"%.2f (%i%%)", unit.MaxStrength() * static_cast<float>(percent) / 100.0f, percent);
    }
    return Format(L"%i", TruncToInt(unit.CurrentStrength()) + points);
}

int ApplyReplacements(cGame& game, cJednostka& unit, int points) {
    // The maximum again: the unit may have changed since the dialog opened.
    const sReplacementQuote quote = QuoteReplacements(game, unit);
    // A request above the maximum is cut down to it and not refused, and the return value tells
    // the caller how many points were really bought.
    const int bought = std::min(points, quote.maximum);
    // Buying nothing leaves the unit as it was, with its action points intact.
    if (bought <= 0) return 0;
    unit.SetActionPoints(0);
    unit.AddStrengthPercent(bought);
    // The stored range was worked out with the points the unit had before, and it has none now.
    unit.reachableHexes.clear();
    // The price comes from the quote made before the strength changed, so the player pays what was
    // quoted: 10 points at 2.4 take 24 production points.
    if (cCountry* owner = unit.GetOwnerCountry())
        owner->ChangeProductionPoints(-static_cast<double>(quote.costPerPoint) * bought);
    return bought;
}

// --- Commanders ---

std::vector<sCommander*> CommandersForUnit(cGame& game, const cUnit& unit) {
    // The list is drawn from the commanders of the country whose turn it is, not from those of the
    // unit's owner, and is empty when there is no current country.
    std::vector<sCommander*> list;
    const cCountry* current = game.controller.GetCurrentCountry();
    if (!current) return list;
    for (sCommander* commander : game.units.commanders)
        if (commander && commander->country == current->id && commander->type == unit.GetCategory())
            list.push_back(commander);
    // Best skill first. The stable sort keeps commanders of equal skill in the order of the game's
    // own list, so rows do not jump between openings.
    std::stable_sort(list.begin(), list.end(),
                     [](const sCommander* a, const sCommander* b) { return a->skill > b->skill; });
    return list;
}

void BuildCommanderRows(cGame& game, const cUnit& unit, std::vector<sCommanderRow>& available,
                        std::vector<sCommanderRow>& others) {
    // Both lists are rebuilt from nothing, so the caller may pass in the old ones. A commander in
    // a state not handled below appears in neither.
    available.clear();
    others.clear();
    for (sCommander* commander : CommandersForUnit(game, unit)) {
        std::vector<std::wstring> cells = {commander->name, Format(L"%i", commander->skill),
                                           Format(L"%i", commander->experience)};
        if (commander->state == kCommanderFree) {
            // A free commander's row has four cells. The rows for the others have six, so each
            // branch must fill exactly the columns of its own list.
            cells.push_back(KeyText("commander_status_in_hq"));
            available.push_back({commander, cells});
        } else if (commander->state == kCommanderTravelling) {
            // The two dashes stand in for the unit and its position, which a travelling commander
            // does not have, and keep his row as long as an assigned one's.
            cells.insert(cells.end(), {KeyText("commander_status_heading_to_hq"), L"-", L"-"});
            others.push_back({commander, cells});
        } else if (commander->state == kCommanderAssigned) {
            const cUnit* led = commander->unit;
            cells.push_back(KeyText("commander_status_assigned"));
            cells.push_back(led ? led->GetName() : L"-");
            // A position is shown only for a commander with a land or air unit. Naval commanders,
            // and those whose unit pointer is null, get a dash.
            if (commander->type == kCategoryNaval || !led) cells.push_back(L"-");
            else cells.push_back(Format(L"(%i, %i)", led->column, led->row));
            others.push_back({commander, cells});
        }
    }
    // The available list stays sorted by skill, while this one is put in order of name. The sort
    // reads cell 0, so the name must remain the first cell; equal names keep their order of skill.
    std::stable_sort(others.begin(), others.end(),
                     [](const sCommanderRow& a, const sCommanderRow& b) { return a.cells[0] < b.cells[0]; });
}

std::wstring CommanderBoxText(const cUnit& unit) {
    if (!unit.commander) return KeyText("commander_no_commander_assigned");
    return Format(KeyText("%s_(%i_/_%i)"), unit.commander->name, unit.commander->skill, unit.commander->experience);
}

eCommanderRefusal CheckRecallCommander(const cUnit& unit) {
    return unit.commander ? eCommanderRefusal::kNone : eCommanderRefusal::kNoCommander;
}

// The first rule broken decides the reason given: a unit that already has a commander says so even
// if nobody is at headquarters. The null test must come before the commander's state is read.
eCommanderRefusal CheckAssignCommander(const cUnit& unit, const sCommander* chosen, int atHeadquarters) {
    if (unit.commander) return eCommanderRefusal::kHasCommander;
    if (atHeadquarters <= 0) return eCommanderRefusal::kNobodyAtHeadquarters;
    if (!chosen) return eCommanderRefusal::kNoneChosen;
    if (chosen->state != kCommanderFree) return eCommanderRefusal::kNotFree;
    return eCommanderRefusal::kNone;
}

bool AssignCommander(cUnit& unit, sCommander& commander) {
    // The rules are checked again here, so a caller cannot link a unit or a commander twice. The
    // count of 1 stands for the chosen commander himself, so that test always passes.
    if (CheckAssignCommander(unit, &commander, 1) != eCommanderRefusal::kNone) return false;
    unit.commander = &commander;
    // A commander who was on his way to this unit no longer counts once another takes over.
    unit.supportCommander = -1;
    // The link runs both ways and both ends must be set together: the unit shows its commander
    // through one, and the commander list finds his unit through the other.
    commander.unit = &unit;
    commander.state = kCommanderAssigned;
    // Recomputed only after the link is complete, so that the new commander is taken into account.
    unit.RecomputeEffectiveness();
    return true;
}

bool RecallCommander(cUnit& unit) {
    if (CheckRecallCommander(unit) != eCommanderRefusal::kNone) return false;
    // The commander is reached through the unit, so his own fields must be changed before the
    // unit's pointer is cleared. While travelling he cannot be assigned again, since that needs
    // the free state.
    unit.commander->state = kCommanderTravelling;
    unit.commander->unit = nullptr;
    unit.commander = nullptr;
    unit.supportCommander = -1;
    unit.RecomputeEffectiveness();
    return true;
}

// --- The panel's orders ---

double DisbandRefund(const cJednostka& unit) {
    const int type = unit.GetType();
    const cScenarioConstants& constants = unit.OwnerConstants();
    double price = 0.0;
    if (unit.GetCategory() == kCategoryLand && type >= kInfantry && type <= kAirborne)
        price = constants.Float(kSlotLandPrice + type);
    else if (unit.GetCategory() == kCategoryAir)
        price = constants.Float(kSlotOtherPrice + type);
    // Half the price of the strength still present, without the level surcharge. At a strength of
    // 40 and a price of 4 the refund is 80. The land price is per strength here, so it is not
    // divided by 100 as in BasePrice. A type without a price refunds nothing.
    return static_cast<double>(unit.CurrentStrength()) * 0.5 * price;
}

// The unit is looked up by category and ID at every call and no pointer is kept between events, so
// a unit that has gone shows up as null.
cJednostka* cUnitPanelOrders::Shown() { return FindPanelUnit(game_, shownCategory_, shownId_); }
// The unit an open dialog was started for. It can differ from the shown one if the selection
// changes before the answer arrives.
cJednostka* cUnitPanelOrders::Target() { return FindPanelUnit(game_, targetCategory_, targetId_); }

void cUnitPanelOrders::RemoveFromAssaultPlan(cJednostka& unit) {
    cPlayerController& pc = game_.controller;
    // A unit that is not an attacker leaves both the plan and the displayed odds untouched, so
    // every order may call this without asking first.
    if (!pc.assaultPlan || !pc.assaultPlan->IsAttacker(&unit)) return;
    pc.assaultPlan->RemoveAttacker(&unit);
    // A plan without any direction of attack left is dropped as a whole. The odds are refreshed in
    // both cases, as the attack has changed either way.
    if (pc.assaultPlan->CountDirections() == 0) {
        Log(L"Player action: Last unit removed from assault plan / assault plan canceled");
        pc.ClearAssaultPlan();
    }
    game_.Host().UpdateAttackOdds();
}

// Has to run before the dialog is opened, because the answer is matched against the pending
// question and applied to the unit stored here.
void cUnitPanelOrders::Open(int pending, cJednostka& unit) {
    pending_ = pending;
    targetCategory_ = unit.GetCategory();
    targetId_ = unit.id;
}

void cUnitPanelOrders::OnEvent(int controlId, const std::wstring& text) {
    cPlayerController& pc = game_.controller;
    // The answers act on the unit the child was opened for, whatever is selected now.
    switch (controlId) {
        case kAnswerTextOk:
            // An answer counts only if its own question is pending. The mark is cleared before
            // anything is done, so a repeated answer has no effect.
            if (pending_ == kRename) {
                pending_ = kNone;
                if (cJednostka* unit = Target()) unit->SetName(text);
                ui_.Refresh();
            }
            return;
        case kAnswerTextCancel:
        case kAnswerNo:
            // Refusing changes nothing in the game, so there is nothing to refresh and it does not
            // matter which question was open.
            pending_ = kNone;
            return;
        case kAnswerYes:
            if (pending_ == kDisband) {
                pending_ = kNone;
                if (cJednostka* unit = Target()) Disband(*unit);
            }
            return;
        case kAnswerReplacementsOk:
        case kAnswerReplacementsCancel:
            if (pending_ == kReplacements) {
                pending_ = kNone;
                // No purchase is made at this point. On OK the unit's movement mode and highlights
                // are dropped, because buying replacements leaves it without action points; on
                // cancel they stay.
                if (controlId == kAnswerReplacementsOk) {
                    pc.mode = kModeNone;
                    if (game_.map) game_.map->ClearHighlights(-2, true);
                }
                ui_.Refresh();
            }
            return;
        case kAnswerCommandersExit:
            if (pending_ == kCommander) {
                pending_ = kNone;
                ui_.Refresh();
            }
            return;
        default:
            break;
    }

    cJednostka* unit = Shown();
    if (!unit) return;
    const cCountry* current = pc.GetCurrentCountry();
    // Orders work only on units of the current country. The view shows a foreign unit's icons as
    // disabled, and this holds the same rule for events that arrive anyway.
    if (!current || unit->owner != current->id) return;
    // Runs the check that also decides the icon, with no hint asked for, since only the verdict
    // matters here.
    auto allowed = [&](bool (cJednostka::*check)(std::wstring*)) { return (unit->*check)(nullptr); };
    // Shared by the air missions. The old highlights must go before MarkTargets runs, or clearing
    // them would wipe the new targets as well.
    auto mark = [&](int mode) {
        RemoveFromAssaultPlan(*unit);
        if (game_.map) game_.map->ClearHighlights(-2, true);
        pc.mode = mode;
        pc.Orders().MarkTargets(*unit, mode);
    };

    switch (controlId) {
        case kUnitPanelRename:
            if (Guarded()) return;
            Open(kRename, *unit);
            ui_.OpenRename(KeyText("rename_title"), Format(KeyText("rename_label_%s"), unit->GetName()), unit->GetName());
            return;
        case kUnitPanelUpgrade:
            if (!allowed(&cJednostka::UpgradeHint)) return;
            unit->UpgradeToCorps();
            RemoveFromAssaultPlan(*unit);
            ui_.Refresh();
            return;
        case kUnitPanelLevelUp:
            if (!allowed(&cJednostka::LevelUpHint)) return;
            unit->LevelUp();
            RemoveFromAssaultPlan(*unit);
            // The level-up spends the points: the range the selection showed is gone.
            if (pc.mode == kModeRebase || pc.mode == kModeMove) {
                pc.mode = kModeNone;
                if (game_.map) game_.map->ClearHighlights(-2, true);
            }
            ui_.Refresh();
            return;
        case kUnitPanelGoToSupply: {
            const int column = unit->GetSupplySourceCol(), row = unit->GetSupplySourceRow();
            // These are the conditions under which the view enables the icon, tested again on the
            // unit as it is now. The map test must come before GetHex is called with the
            // coordinates.
            if (unit->GetSupply() == 0 || unit->turnsWithoutSupply >= 1 || !game_.map ||
                !game_.map->IsInside(column, row) || !game_.map->GetHex(column, row).city)
                return;
            game_.Host().CenterAtHex(column, row);
            pc.SelectHex(column, row);
            return;
        }
        case kUnitPanelCommanders:
            if (Guarded()) return;
            Open(kCommander, *unit);
            // The unit leaves the assault plan as soon as the dialog opens, even if the player
            // then closes it without a change. The replacements order does the same.
            RemoveFromAssaultPlan(*unit);
            ui_.OpenCommanders(*unit);
            return;
        case kUnitPanelReplacements:
            if (Guarded() || !allowed(&cJednostka::StrengthHint)) return;
            Open(kReplacements, *unit);
            RemoveFromAssaultPlan(*unit);
            ui_.OpenReplacements(*unit);
            return;
        case kUnitPanelDisband:
            if (Guarded()) return;
            // Nothing is changed until the answer comes. The unit stays in its assault plan and is
            // removed only in Disband.
            Open(kDisband, *unit);
            ui_.OpenDisbandQuestion(Format(KeyText("disband_question_%s"), unit->GetName()));
            return;
        case kUnitPanelUndo:
            if (pc.UndoRefusal(unit) != cPlayerController::eUndoRefusal::kNone) return;
            RemoveFromAssaultPlan(*unit);
            pc.UndoLastMove(unit);
            // What the country can see depends on where the unit stands, so this must follow the
            // undo that puts it back.
            game_.RecalculateVisibility(pc.GetCurrentCountry());
            ui_.Refresh();
            return;
        case kUnitPanelStrategicMove:
            // Without strategic movement data there are no destinations to mark, so the order is
            // dropped before the plan or the mode is touched.
            if (!allowed(&cJednostka::StrategicMoveHint) || !game_.strategicMovement) return;
            RemoveFromAssaultPlan(*unit);
            if (game_.map) game_.map->ClearHighlights(-2, true);
            pc.mode = kModeStrategicMove;
            MarkStrategicDestinations(*game_.strategicMovement, game_.StrategicWorld(), *unit);
            return;
        case kUnitPanelAirborne:
            if (Guarded() || !allowed(&cJednostka::AirborneAssaultHint)) return;
            RemoveFromAssaultPlan(*unit);
            if (game_.map) game_.map->ClearHighlights(-2, true);
            pc.mode = kModeAirborneAssault;
            if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) MarkAirborneAssaultHexes(game_, *land, true);
            return;
        case kUnitPanelAirFight:
            if (!Guarded() && allowed(&cJednostka::AirFightHint)) mark(kModeAirFight);
            return;
        case kUnitPanelBombard:
            if (!Guarded() && allowed(&cJednostka::BombardmentHint)) mark(kModeAirBombardment);
            return;
        case kUnitPanelRecon:
            if (!Guarded() && allowed(&cJednostka::ReconHint)) mark(kModeRecon);
            return;
        case kUnitPanelNuclear:
            if (!Guarded() && allowed(&cJednostka::NuclearHint)) mark(kModeNuclear);
            return;
        case kUnitPanelLandingShip:
            // Both kinds of sea transport go through Embark. The flag picks the price, the ship
            // type, the name and the list the unit moves to.
            if (!Guarded() && allowed(&cJednostka::AmphibiousTransportHint)) Embark(*unit, true);
            return;
        case kUnitPanelTransport:
            if (!Guarded() && allowed(&cJednostka::SeaTransportHint)) Embark(*unit, false);
            return;
        default:
            return;
    }
}

void cUnitPanelOrders::Disband(cJednostka& unit) {
    Log(Format(L"Player action: Disband / %s at (%i, %i)", unit.GetName(), unit.column, unit.row));
    RemoveFromAssaultPlan(unit);
    // The refund depends on the unit's current strength, so it must be worked out before Kill.
    const double refund = DisbandRefund(unit);
    if (cCountry* owner = unit.GetOwnerCountry()) owner->ChangeProductionPoints(refund);
    // The undo record holds a plain pointer to the unit. It is dropped while the unit still
    // exists, so that a later undo cannot follow it.
    if (game_.controller.moveUndo.unit == &unit) game_.controller.moveUndo.Forget();
    unit.Kill();
    game_.ClearSelection();
    // The unit's move went with it: the status line asks for a selection again.
    game_.controller.mode = kModeNone;
}

void cUnitPanelOrders::Embark(cJednostka& unit, bool landingShip) {
    auto* land = dynamic_cast<cJednostkaLadowa*>(&unit);
    if (!land || !game_.map) return;
    RemoveFromAssaultPlan(unit);
    game_.map->ClearHighlights(28, true);

    // Port and sea node first: a failed embark must cost nothing.
    int portColumn = -1, portRow = -1;
    // Every way to fail lies before the payment and before the ship is made, so returning from
    // here leaves no half-built ship or fleet behind.
    if (!unit.FindAdjacentFriendlyPort(portColumn, portRow)) {
        Log(L"ERROR! Unit tries to load into transport but isn't in or near friendle port");
        return;
    }
    const int node = game_.seaGraph.FindNodeByMainHex(portColumn, portRow);
    if (node == -1) {
        Log(L"ERROR! While loading unit to transporter or amphibious, there is no port at coordinates %i %i",
            portColumn, portRow);
        return;
    }
    cCountry* owner = unit.GetOwnerCountry();
    cCountry* current = game_.controller.GetCurrentCountry();
    const cScenarioConstants& constants = unit.OwnerConstants();
    if (owner) {
        // Landing ships are paid in AIP and transports in STP, each by the unit's type: type 2
        // reads slot 758 or slot 751.
        if (landingShip) owner->ChangeAIP(-constants.Int(kSlotAmphibious + unit.GetType()));
        else owner->ChangeSTP(-constants.Int(kSlotSeaTransport + unit.GetType()));
    }

    const int shipType = landingShip ? kAmphibiousShip : kCargoShip;
    auto* ship = new cJednostkaMorska;
    ship->id = TakeNavalId(game_.units);
    ship->owner = current ? current->id : unit.owner;
    // One half of the link between cargo and ship. The other half is set by SetTransporter further
    // down, once the unit has left the map.
    ship->carriedUnit = land;
    ship->SetType(shipType);
    const cScenarioConstants& shipConstants = current ? current->constants : constants;
    // The ship type is added to the base, so type 44 reads slot 776. Current and maximum get the
    // same value, so the ship starts undamaged.
    ship->hitPoints = ship->maxHitPoints = shipConstants.Int(kSlotShipHitPoints + shipType);
    ship->inReserve = false;
    ship->commander = nullptr;
    ship->supportCommander = -1;
    ship->canBeRepaired = true;
    // The name contains the ID, so it can be set only after the ID has been taken.
    ship->SetName(Format(KeyText(landingShip ? "landing_task_force_#%i" : "transport_#%i"), ship->id));
    ship->StartTimeAtSea();
    // From here the ship is in the game's list of naval units; the fleet below only adds a second
    // reference to it.
    game_.units.navalUnits.push_back(ship);

    // A fleet of the same owner already in the port's sea node takes the ship in, so loading
    // several units there does not make a fleet for each.
    cFleet* fleet = game_.FindFleetInSeaNode(node, unit.owner);
    if (fleet) {
        Log(L"Loading unit: transport will be added to existing fleet");
    } else {
        Log(L"Loading unit: new fleet will be created");
        fleet = new cFleet;
        fleet->formation = 0;
        fleet->id = TakeFleetId(game_.units, &game_.fleets);
        fleet->owner = unit.owner;
        fleet->node = node;
        fleet->SetName(Format(KeyText("fleet_#%i"), fleet->id));
        // Only a newly made fleet is marked as moved and as formed by loading. A fleet that was
        // already there keeps its flags.
        fleet->moved = true;
        fleet->formedByLoading = true;
        game_.fleets.push_back(fleet);
    }
    // The fleet lists its ship and the ship points back to its fleet; both must be set before
    // visibility is recomputed at the end.
    fleet->ships.push_back(ship);
    ship->fleet = fleet;

    // The hex is emptied only if it still holds this very unit, so that another unit is never
    // taken off the map.
    if (game_.map->IsInside(unit.column, unit.row) && game_.map->GetHex(unit.column, unit.row).unit == &unit)
        game_.map->GetHex(unit.column, unit.row).unit = nullptr;
    // The position is cleared after the hex has been looked up with it. From now on -1 marks the
    // unit as being off the map.
    unit.column = unit.row = -1;
    land->SetTransporter(ship);
    // The unit leaves the land list and joins the list for its kind of ship in the same step, so
    // it stands in one of them and not in both.
    std::erase(game_.units.landUnits, land);
    (landingShip ? game_.units.landUnitsOnAmphibious : game_.units.landUnitsOnTransports).push_back(land);
    // Undoing would put the unit back on a hex while it is aboard, so the record of its last move
    // ends here.
    if (game_.controller.moveUndo.unit == &unit) game_.controller.moveUndo.Forget();
    game_.ClearSelection();
    // Aboard, the unit has no move left to pick: the status line asks for a selection again.
    game_.controller.mode = kModeNone;
    // Comes last because by now the ship has its owner, its fleet and, through the fleet, its sea
    // node.
    game_.controller.Orders().RecomputeNavalVisibility(*ship);
}
