// The labelled creators.
#include "gui/dxut_labelled.h"

#include "gui/dxut_controls.h"
#include "gui/dxut_dialog.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "kit/poison.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Statics draw in their disabled colour until enabled: white in both.
void WhiteText(CDXUTControl* control) {
    if (sGuiElement* element = control ? control->GetElement(0) : nullptr) {
        element->fontColours.states[DXUT_STATE_NORMAL] = kWhite;
        element->fontColours.states[DXUT_STATE_DISABLED] = kWhite;
    }
}
}  // namespace

CDXUTStatic* CreateLabelledValueBox(CDXUTDialog* dialog, int valueId, const wchar_t* valueText, const wchar_t* hint,
                                    int labelId, const wchar_t* labelText) {
    if (!dialog) return nullptr;
    if (CDXUTEditBox* box = dialog->CreateLayoutEditBox(valueId, valueText, hint)) {
        // A box that could not be created does not stop the label below, whose pointer is the
        // result either way.
        box->SetBorderWidth(2);
        WhiteText(box);
        box->SetTextAlignmentWhenDisabled(DT_CENTER | DT_VCENTER);
        // Disabling is what brings the alignment set above and the disabled colour into use.
        box->Enable(false);
    }
    CDXUTStatic* label = dialog->CreateLayoutStatic(labelId, labelText);
    if (label) {
        WhiteText(label);
        // No horizontal flag means left, since DT_LEFT is 0.
        label->textFormat = DT_VCENTER;
    }
    return label;
}

CDXUTStatic* CreateLabelledSlider(CDXUTDialog* dialog, int sliderId, int min, int max, int value, int labelId,
                                  const wchar_t* labelText, int valueLabelId, const wchar_t* valueText) {
    if (!dialog) return nullptr;
    // The label and the slider are not reported back: a null result tells of the value text alone,
    // or of a missing dialog.
    dialog->CreateLayoutStatic(labelId, labelText);
    dialog->CreateLayoutSlider(sliderId, min, max, value);
    CDXUTStatic* valueLabel = dialog->CreateLayoutStatic(valueLabelId, valueText);
    if (valueLabel) valueLabel->textFormat = DT_RIGHT | DT_VCENTER;
    return valueLabel;
}

CDXUTMemo* CreateLabelledMemo(CDXUTDialog* dialog, int memoId, const wchar_t* memoText, const wchar_t*, int labelId,
                              const wchar_t* labelText) {
    if (!dialog) return nullptr;
    // The label is created even when the memo is not; null then goes back to the caller.
    CDXUTMemo* memo = dialog->CreateLayoutMemo(memoId, memoText);
    dialog->CreateLayoutStatic(labelId, labelText);
    return memo;
}
