// The message box.
#include "ui/message_box.h"

#include <string>

#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "gui/gui_element.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
// The rectangle of a layout entry; the box's entries lie inside the table, an index past it reads unset.
sLayoutRect Entry(int id) { return GuiLayout::Get(id); }
}  // namespace

// The box is sized from its texts before its controls are made: the title is measured and may
// widen the box, the body is then wrapped to the resulting width, and only then is the height
// known. The base builds its frame from the raw layout entry first, so that frame has to be
// replaced once the real size is fixed.
cDialogTekstowy::cDialogTekstowy(std::wstring_view bodyText, std::wstring_view titleText, int layoutIndex)
    : cDialog(kFrameId, Entry(layoutIndex).x, Entry(layoutIndex).y, Entry(layoutIndex).width,
              Entry(layoutIndex).height),
      layoutIndex_(layoutIndex) {
    // With the default index 684 these are entries 684, 685, 687 and 688. Only the box entry is
    // read as a plain rectangle: in the title and body entries, width is the right margin and the
    // body's height is the gap below the text.
    const sLayoutRect l0 = Entry(layoutIndex + kBoxOffset), l1 = Entry(layoutIndex + kTitleOffset),
                      l3 = Entry(layoutIndex + kBodyOffset), l4 = Entry(layoutIndex + kOkOffset);
    box_ = {l0.x, l0.y, l0.width, l0.height};
    // Views need not end in a null character, while the measuring and control calls take C
    // strings, hence the copies.
    const std::wstring title(titleText), body(bodyText);

    // Measured with the controls' own font, so what is measured is what is drawn; no formatting at all.
    sGuiElement measure;
    if (const sGuiElement* element = LookupDefaultElement(DXUT_CONTROL_STATIC, 1)) measure = *element;
    measure.textFormat = DT_SINGLELINE;
    // The rectangle is far wider than a screen, so it does not limit the width measured for the
    // title.
    sRect titleRect{0, 0, 1000000, 1000};
    int titleWidth = 0;
    if (!title.empty() && SUCCEEDED(MeasureText(title.c_str(), &measure, titleRect))) titleWidth = titleRect.Width();
    // With a box 400 wide, margins of 20 and 20 and a title of 420, the excess is 60: the box
    // moves 30 to the left and becomes 460 wide, which leaves exactly 420 for the title. Growing
    // both ways keeps the centre where the layout put it.
    const int excess = titleWidth + l1.x + l1.width - box_.width;
    if (excess > 0) {
        const int grow = excess / 2;
        box_.x -= grow;
        box_.width += 2 * grow;
    }

    // Taken after the widening, because the wrap width decides how many lines the body needs. An
    // empty body, no room or a failed measurement leaves the height at 0.
    const int bodyWidth = box_.width - l3.x - l3.width;
    int bodyHeight = 0;
    if (!body.empty() && bodyWidth > 0) {
        measure.textFormat = DT_WORDBREAK;
        sRect bodyRect{0, 0, bodyWidth, 0};
        if (SUCCEEDED(MeasureText(body.c_str(), &measure, bodyRect))) bodyHeight = bodyRect.Height();
    }

    title_ = {box_.x + l1.x, box_.y + l1.y, box_.width - l1.x - l1.width, l1.height};
    body_ = {box_.x + l3.x, box_.y + l1.y + l1.height + l3.y, bodyWidth, bodyHeight};
    // The sum runs from top to bottom: title margin and height, body gap, body, gap, then OK. The
    // OK entry's y serves here as the margin below the button, not as its position.
    box_.height = l1.y + l1.height + l3.y + bodyHeight + l3.height + l4.y + l4.height;

    // The fitted frame replaces the layout's; it stays where it is.
    DeleteControl(kFrameId);
    frame_ = nullptr;
    CreateFrame(kFrameId, box_.x, box_.y, box_.width, box_.height, 0, &frame_);

    CDXUTStatic* titleStatic = nullptr;
    CreateStatic(layoutIndex + kTitleOffset, title.c_str(), title_.x, title_.y, title_.width, title_.height, false,
                 &titleStatic);
    if (titleStatic) {
        titleStatic->SetTextElement(1);
        titleStatic->textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    }
    CDXUTStatic* bodyStatic = nullptr;
    CreateStatic(layoutIndex + kBodyOffset, body.c_str(), body_.x, body_.y, body_.width, body_.height, false,
                 &bodyStatic);
    if (bodyStatic) bodyStatic->textFormat = DT_WORDBREAK | DT_NOCLIP;
    CDXUTButton* ok = nullptr;
    // The x comes straight from the layout, unlike the title's and body's, which are offsets from
    // the box; the y follows the body's measured height.
    CreateButton(OkId(), gStringBase.LookupText("info_dialog_ok"), l4.x, body_.y + bodyHeight + l3.height, l4.width,
                 l4.height, 0, false, &ok);
    if (ok) ok->SetHint(gStringBase.LookupText("info_dialog_ok_hint"));
    SetVisible(true);
}

void cDialogTekstowy::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (keyDown && (key == VK_RETURN || key == VK_ESCAPE)) PressButton(OkId());
}

// The event code is ignored and the id alone decides. Closing takes the top dialog off the stack,
// so the box has to be the top one when OK is pressed.
void cDialogTekstowy::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == OkId()) CloseTopDialogs(1);
}
