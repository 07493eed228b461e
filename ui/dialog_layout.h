// What the preferences, save and hotkeys dialogs share: the rectangle of their layout id, and titles.
#pragma once

#include "framework/gui_layout.h"

class CDXUTStatic;

// The layout entry of a dialog's id (its frame and place).
inline sLayoutRect DialogRect(int layoutId) { return GuiLayout::Get(layoutId); }
// A title: the static's third element (the large font), centred both ways.
void StyleAsTitle(CDXUTStatic* title);
