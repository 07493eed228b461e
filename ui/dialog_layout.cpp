// Titles of the preferences, save and hotkeys dialogs.
#include "ui/dialog_layout.h"

#include "gui/dxut_controls.h"

#include "kit/poison.h"

void StyleAsTitle(CDXUTStatic* title) {
    if (!title) return;
    title->SetTextElement(2);
    title->textFormat = DT_CENTER | DT_VCENTER;
}
