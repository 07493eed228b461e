// The replacements dialog.
#include "ui/replacements_dialog.h"

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/unit_panel_model.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_slider.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "framework/gui_layout.h"
#include "ui/dialog_stack.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Lets the player spend production points to restore strength to a single unit. The constructor
// asks for a quote, keeps its price per point and its maximum, and builds the controls around a
// slider that runs from zero to that maximum. Slider moves and the maximum button lead to
// UpdateValues, which recomputes the boxes from the slider's position. The unit is remembered by
// category and ID and looked up again at each use, so no pointer to it is held between events.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Runs in the constructor's initializer list, so a null unit is reported before any control is
// built. The -1 keeps the return free of a null dereference.
int CheckedCategory(cJednostka* unit) {
    if (!unit) {
        FatalExit(gStringBase.LookupText("critical_error:_replacements_dialog_without_a_unit"), 1);
    }
    return unit ? unit->GetCategory() : -1;
}

}  // namespace

cDialogUzupelnien::cDialogUzupelnien(cJednostka* unit)
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height),
      category_(CheckedCategory(unit)),
      unitId_(unit ? unit->id : 0) {
    Log(Text("constructing_replacements_dialog..."));
    // Without a game the price and maximum keep their zero defaults, which leaves the slider a
    // range of 0 to 0.
    if (auto* game = dynamic_cast<cGame*>(gGame); game && unit) {
        const sReplacementQuote quote = QuoteReplacements(*game, *unit);
        costPerPoint_ = quote.costPerPoint;
        maximum_ = quote.maximum;
    }
    if (CDXUTStatic* title =
            CreateLayoutStatic(kTitle, Format(Text("unit_replacement_title"), unit ? unit->GetName() : L"").c_str())) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    struct {
        int label, value;
        const char *key, *hint;
    } const boxes[] = {{kStrengthLabel, kStrength, "unit_replacement_strength_after", "unit_replacement_strength_after_hint"},
                       {kCostLabel, kCost, "unit_replacement_cost", "unit_replacement_cost_hint"},
                       {kPointsLabel, kPoints, "unit_replacement_pp_available", "unit_replacement_pp_available_hint"}};
    for (const auto& box : boxes)
        if (CDXUTStatic* label = CreateLabelledValueBox(this, box.value, L"-", Text(box.hint), box.label, Text(box.key)))
            label->SetHint(Text(box.hint));
    // Starts at 0, so pressing OK straight away buys nothing.
    CreateLayoutSlider(kSlider, 0, maximum_, 0);
    CreateLayoutButton(kMax, Text("unit_replacement_max"), Text("unit_replacement_max_hint"));
    CreateLayoutButton(kOk, Text("unit_replacement_ok"), Text("unit_replacement_ok_hint"));
    CreateLayoutButton(kCancel, Text("unit_replacement_cancel"), Text("unit_replacement_cancel_hint"));
    // Must come last: it finds the boxes and the slider by ID and replaces the "-" placeholders.
    UpdateValues();
}

// Null when there is no game or the lookup finds no such unit, so callers test the result.
cJednostka* cDialogUzupelnien::Unit() {
    auto* game = dynamic_cast<cGame*>(gGame);
    return game ? FindPanelUnit(*game, category_, unitId_) : nullptr;
}

void cDialogUzupelnien::UpdateValues() {
    auto* slider = static_cast<CDXUTSlider*>(FindControl(kSlider, DXUT_CONTROL_SLIDER));
    const int points = slider ? slider->GetValue() : 0;
    cJednostka* unit = Unit();
    auto setText = [&](int id, const std::wstring& text) {
        if (auto* box = static_cast<CDXUTEditBox*>(FindControl(id, DXUT_CONTROL_EDITBOX))) box->SetText(text.c_str());
    };
    if (unit) {
        setText(kStrength, ReplacementStrengthAfter(*unit, points));
        const cCountry* owner = unit->GetOwnerCountry();
        setText(kPoints, Format(Text("%.2f_pp"), ShownPoints(owner ? owner->productionPoints : 0.0)));
    }
    // Needs only the stored quote, so it is filled even when the unit is not found. At 2.5 a point
    // with the slider on 4, the amount is 10.
    setText(kCost, Format(Text("%.2f_pp"), ShownPoints(static_cast<double>(costPerPoint_) * points)));
}

void cDialogUzupelnien::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    auto* slider = static_cast<CDXUTSlider*>(FindControl(kSlider, DXUT_CONTROL_SLIDER));
    switch (controlId) {
        case kMax:
            if (slider) slider->SetValue(maximum_);
            UpdateValues();
            return;
        case kSlider:
            UpdateValues();
            return;
        case kOk:
        case kCancel: {
            auto* game = dynamic_cast<cGame*>(gGame);
            cJednostka* unit = Unit();
            // The unit found again by its ID; the maximum is checked again when buying.
            if (controlId == kOk && game && unit && slider && slider->GetValue() > 0)
                ApplyReplacements(*game, *unit, slider->GetValue());
            // The purchase comes before the answer, so an owner that refreshes on it reads the new
            // strength and points.
            AnswerOwner(event, controlId, control);
            CloseTopDialogs(1);
            return;
        }
        default:
            return;
    }
}

// Enter and M work only while their buttons are enabled; Escape has no such condition.
void cDialogUzupelnien::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (!keyDown) return;
    auto enabled = [&](int id) {
        CDXUTControl* control = FindControlById(id);
        return control && control->IsEnabled();
    };
    if (key == VK_RETURN && enabled(kOk)) PressButton(kOk);
    else if (key == VK_ESCAPE) PressButton(kCancel);
    else if (key == 'M' && enabled(kMax)) PressButton(kMax);
}
