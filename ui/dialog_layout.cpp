// Titles of the preferences, save and hotkeys dialogs.
#include "ui/dialog_layout.h"

#include "gui/dxut_controls.h"

#include "kit/poison.h"

void StyleAsTitle(CDXUTStatic* title) {
    if (!title) return;
    if (sGuiElement* element = title->GetElement(0)) {
        element->fontSlot = 2;
        element->textFormat = DT_CENTER | DT_VCENTER;
    }
}
