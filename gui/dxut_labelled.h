// Controls with a label beside them, built at their layout rows: a read-only value box, a slider with its
// value text, a memo.
#pragma once

class CDXUTDialog;
class CDXUTMemo;
class CDXUTStatic;

// A disabled edit box showing the value (white, centred, thin border) and its label (white, left, vertically
// centred). Returns the label.
CDXUTStatic* CreateLabelledValueBox(CDXUTDialog* dialog, int valueId, const wchar_t* valueText, const wchar_t* hint,
                                    int labelId, const wchar_t* labelText);
// A label, the slider with its range and value, and the value text right-aligned and vertically centred.
// Returns the value text.
CDXUTStatic* CreateLabelledSlider(CDXUTDialog* dialog, int sliderId, int min, int max, int value, int labelId,
                                  const wchar_t* labelText, int valueLabelId, const wchar_t* valueText);
// The memo with its text and its label; the hint is not shown. Returns the memo.
CDXUTMemo* CreateLabelledMemo(CDXUTDialog* dialog, int memoId, const wchar_t* memoText, const wchar_t* hint,
                              int labelId, const wchar_t* labelText);
