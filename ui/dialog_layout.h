// Puts an in-game dialog at its layout rectangle and routes its controls' events to its own handler.
#pragma once

class cDialog;
class CDXUTStatic;

// The dialog takes the rectangle of its layout id (nothing moves when the table lacks it) and its control
// events go to its OnGuiEvent.
void PlaceDialogAtLayout(cDialog* dialog);

// A title: the large font, centred both ways.
void StyleAsTitle(CDXUTStatic* title);
