// Placing an in-game dialog at its layout rectangle.
#include "ui/dialog_layout.h"

#include "framework/gui_layout.h"
#include "gui/dxut_controls.h"
#include "ui/dialog.h"

#include "kit/poison.h"

void PlaceDialogAtLayout(cDialog* dialog) {
    const sLayoutRect rect = GuiLayout::Get(dialog->GetLayoutId());
    if (rect.width > 0 && rect.height > 0) {
        dialog->SetLocation(rect.x, rect.y);
        dialog->SetSize(rect.width, rect.height);
    }
    dialog->SetCallback([dialog](unsigned event, int controlId, CDXUTControl* control) {
        dialog->OnGuiEvent(event, controlId, control);
    });
}

void StyleAsTitle(CDXUTStatic* title) {
    if (!title) return;
    if (sGuiElement* element = title->GetElement(0)) {
        element->fontSlot = 2;
        element->textFormat = DT_CENTER | DT_VCENTER;
    }
}
