// The attack panel.
#include "ui/attack_panel.h"

#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_labelled.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "units/assault_plan.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Lays out a panel of labelled boxes for a planned assault and refills it from the player
// controller's plan. The constructor makes the controls once, with placeholder texts;
// UpdateAttackOdds then finds them by control id and writes the attacking side, the defending side
// and the odds, each with its own fallback when the plan lacks it. One table ties label id, value
// id and text key together, and both the constructor and TextKeys walk it. The drag callback goes
// through AttackPanel() instead of holding a pointer to the panel.
struct sRow {
    int label;
    int value;
    const char* key;
};
// A row added here gets its box and its two text keys without more code, but UpdateAttackOdds must
// still fill it or it stays at "-". Its ids must lie between kFrame and kLast, the range that
// ShiftControls passes on.
constexpr sRow kRows[] = {
    {cAttackPanel::kAttackLabel, cAttackPanel::kAttack, "attack_panel_att_strength"},
    {cAttackPanel::kAttackModLabel, cAttackPanel::kAttackMod, "attack_panel_att_mod"},
    {cAttackPanel::kAttackEffectiveLabel, cAttackPanel::kAttackEffective, "attack_panel_att_effective_strength"},
    {cAttackPanel::kDefenderLabel, cAttackPanel::kDefender, "attack_panel_def_name"},
    {cAttackPanel::kDefenceLabel, cAttackPanel::kDefence, "attack_panel_def_strength"},
    {cAttackPanel::kDefenceModLabel, cAttackPanel::kDefenceMod, "attack_panel_def_mod"},
    {cAttackPanel::kDefenceEffectiveLabel, cAttackPanel::kDefenceEffective, "attack_panel_def_effective_strength"},
    {cAttackPanel::kOddsLabel, cAttackPanel::kOdds, "attack_panel_def_column"},
};

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// A null country hides the image and returns early, so the old texture and hint stay on the hidden
// control until the next country replaces them.
void ShowFlag(cPanel& panel, int id, const cCountry* country) {
    auto* flag = static_cast<CDXUTImage*>(panel.FindControl(id, DXUT_CONTROL_IMAGE));
    if (!flag) return;
    flag->Show(country != nullptr);
    if (!country) return;
    flag->SetTexture(country->GetFlagTexture());
    flag->SetHint(country->name.c_str());
}

}  // namespace

cAttackPanel::cAttackPanel() : cPanel(kFrame, GuiLayout::Get(kFrame)) {
    // The defender's name comes from the scenario or the player and may be long: like the attackers', it
    // wraps in a box of two lines rather than losing its end.
    CreateLabelledMemo(this, kDefender, L"", gStringBase.LookupText("attack_panel_def_name_hint"), kDefenderLabel,
                       gStringBase.LookupText("attack_panel_def_name"));
    if (CDXUTControl* label = FindControl(kDefenderLabel, DXUT_CONTROL_STATIC)) label->SetHint(gStringBase.LookupText("attack_panel_def_name_hint"));
    CreateLabelledMemo(this, kAttackers, L"", gStringBase.LookupText("attack_panel_att_name_hint"), kAttackersLabel,
                       gStringBase.LookupText("attack_panel_att_name"));
    if (CDXUTControl* label = FindControl(kAttackersLabel, DXUT_CONTROL_STATIC)) label->SetHint(gStringBase.LookupText("attack_panel_att_name_hint"));
    for (const sRow& row : kRows) {
        // The defender already has its memo from above, and a value box would use the same ids
        // again. Its row stays in the table so that TextKeys reports its two keys.
        if (row.value == kDefender) continue;
        const std::string hint = std::string(row.key) + "_hint";
        if (CDXUTStatic* label = CreateLabelledValueBox(this, row.value, L"-", Text(hint.c_str()), row.label, Text(row.key)))
            label->SetHint(Text(hint.c_str()));
    }
    // The flags start hidden and without a texture; ShowFlag supplies both once a country is
    // known.
    for (int id : {kAttackerFlag, kDefenderFlag})
        if (CDXUTImage* flag = CreateLayoutImage(id, 0, sRect{0, 0, 128, 85}, nullptr)) flag->Show(false);
    // The drag reaches whichever panel is current: an old panel waiting to be freed is never called.
    SetPanelShifter(kGroup, [](int dx, int dy) {
        cAttackPanel* panel = AttackPanel();
        return panel ? panel->ShiftControls(dx, dy) : true;
    });
}

bool cAttackPanel::ShiftControls(int dx, int dy) { return ShiftControlRange(kFrame, kLast, dx, dy); }

// The lock is taken before the plan is fetched and held to the end, as the plan and its units are
// read throughout. Both branches for a side write the same controls, so nothing of an earlier plan
// stays on show.
void cAttackPanel::UpdateAttackOdds() {
    auto* game = dynamic_cast<cGame*>(gGame);
    GameLockGuard lock(__FILE__, __LINE__);
    const cAssaultPlan* plan = game ? game->controller.assaultPlan.get() : nullptr;
    // The controller's smart pointer keeps the ownership: this copy does not keep the plan alive.
    // It is set to null when there is no plan.
    plan_ = plan;
    const bool attackers = plan && plan->CountDirections() > 0;
    if (attackers) {
        std::wstring names;
        for (const cJednostka* unit : plan->attackers) {
            if (!unit) continue;
            // The separator depends on the text so far, not on the position in the list, so a
            // skipped null unit at the front leaves no stray comma.
            if (!names.empty()) names += L",\n";
            names += unit->GetName();
        }
        SetControlText(kAttackers, names);
        ShowFlag(*this, kAttackerFlag, plan->AttackerCountry());
        const double strength = plan->AttackStrength(), modifiers = plan->AttackModifiers();
        SetControlText(kAttack, Format(L"%.2f", strength));
        // The modifiers are one factor: with strength 10 and modifiers 0.85 the boxes read 10.00,
        // 85% and 8.50.
        SetControlText(kAttackMod, Format(L"%.0f%%", modifiers * 100.0));
        // The looked-up text is itself the format, so in every language it must take four
        // floating-point values in this order.
        const std::wstring factors =
            Format(Text("attack_panel_att_factors"),
                   plan->ArmourFactor() * 100.0, plan->DirectionsFactor() * 100.0, plan->AttackWeatherFactor() * 100.0,
                   plan->FortificationFactor() * 100.0);
        if (CDXUTControl* mod = FindControlById(kAttackMod)) mod->SetHint(factors.c_str());
        SetControlText(kAttackEffective, Format(L"%.2f", strength * modifiers));
    } else {
        SetControlText(kAttackers, L"");
        ShowFlag(*this, kAttackerFlag, nullptr);
        for (int id : {kAttack, kAttackMod, kAttackEffective}) SetControlText(id, L"-");
        if (CDXUTControl* mod = FindControlById(kAttackMod)) mod->SetHint(L"");
    }
    // The defender is shown even when no attack direction is set yet. A defender implies a plan,
    // so the branch below uses plan without another test.
    const cJednostka* defender = plan ? plan->defender : nullptr;
    if (defender) {
        SetControlText(kDefender, defender->GetName());
        ShowFlag(*this, kDefenderFlag, defender->GetOwnerCountry());
        const double strength = plan->DefenderStrength(), modifiers = plan->DefenceModifiers();
        SetControlText(kDefence, Format(L"%.2f", strength));
        // An air unit's figure is not the strength its own panel shows: the hint says whose it is.
        const std::wstring hint = defender->GetCategory() == kCategoryLand
                                      ? Text("attack_panel_def_strength_hint")
                                      : Format(Text("attack_panel_def_strength_air_hint"), strength);
        if (CDXUTControl* value = FindControlById(kDefence)) value->SetHint(hint.c_str());
        SetControlText(kDefenceMod, Format(L"%.0f%%", modifiers * 100.0));
        const std::wstring factors =
            Format(Text("attack_panel_def_factors"), plan->TerrainFactor() * 100.0,
                   plan->CityFactor() * 100.0, plan->DefenceWeatherFactor() * 100.0, plan->EntrenchmentFactor() * 100.0);
        if (CDXUTControl* mod = FindControlById(kDefenceMod)) mod->SetHint(factors.c_str());
        SetControlText(kDefenceEffective, Format(L"%.2f", strength * modifiers));
    } else {
        SetControlText(kDefender, L"");
        ShowFlag(*this, kDefenderFlag, nullptr);
        for (int id : {kDefence, kDefenceMod, kDefenceEffective}) SetControlText(id, L"-");
        if (CDXUTControl* mod = FindControlById(kDefenceMod)) mod->SetHint(L"");
        // The hint may still hold the air unit's wording, so it goes back to the general text and
        // not to an empty one.
        if (CDXUTControl* value = FindControlById(kDefence)) value->SetHint(Text("attack_panel_def_strength_hint"));
    }
    // An attack weaker than 1 to 1 is fought on the first column but cannot hurt the defender: not "1 : 1".
    const bool weak = attackers && defender && plan->OddsRatio() <= 0;
    // The weak case is tested first, so a column appears only with both sides present and a ratio
    // above zero: column 3 reads "3 : 1". With either side missing the box shows a dash and keeps
    // the ordinary hint.
    SetControlText(kOdds, weak                    ? std::wstring(Text("attack_panel_odds_below_one"))
                          : attackers && defender ? Format(L"%i : 1", plan->OddsColumn())
                                                  : std::wstring(L"-"));
    if (CDXUTControl* odds = FindControlById(kOdds))
        odds->SetHint(Text(weak ? "attack_panel_odds_below_one_hint" : "attack_panel_def_column_hint"));
}

// Null when there is no panel or the global holds another type, so callers must test the result.
cAttackPanel* AttackPanel() { return dynamic_cast<cAttackPanel*>(gAttackPanel); }

std::vector<std::string> cAttackPanel::TextKeys() {
    std::vector<std::string> keys;
    for (const sRow& row : kRows) {
        keys.push_back(row.key);
        keys.push_back(std::string(row.key) + "_hint");
    }
    return keys;
}
