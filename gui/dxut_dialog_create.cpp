// The dialog's creators of the value, list and text controls, by rectangle and by layout id.
#include "gui/dxut_dialog.h"

#include <new>

#include "gui/dxut_combo_box.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "kit/poison.h"

namespace {
// Builds a dialog's controls in one sequence: allocate, hand ownership to the dialog, then set
// rectangle and properties through a raw pointer kept from before the hand-over. The Create
// functions take an explicit rectangle and report an HRESULT. The CreateLayout functions look the
// rectangle up by id, forward to them and return only a pointer, null when nothing was made.
// Allocation does not throw, so running out of memory travels on as a null pointer into
// AdoptControl. The dialog owns what is created, so callers borrow the pointers and must not
// delete them.
template <class T>
std::unique_ptr<T> NewControl(CDXUTDialog* dialog) {
    return std::unique_ptr<T>(new (std::nothrow) T(dialog));
}

// Clears the caller's out pointer and passes the error through, so a single return statement does
// both. The CreateLayout functions that drop the HRESULT depend on the pointer being cleared.
template <class T>
HRESULT Failed(T** out, HRESULT hr) {
    if (out) *out = nullptr;
    return hr;
}

void Place(CDXUTControl* control, int id, int x, int y, int w, int h) {
    control->SetID(id);
    control->SetLocation(x, y);
    control->SetSize(w, h);
}
}  // namespace

// Takes the control by value, so ownership has left the creator even when AddControl fails. After
// a failure the creator's raw pointer must not be used.
HRESULT CDXUTDialog::AdoptControl(std::unique_ptr<CDXUTControl> control) { return AddControl(std::move(control)); }

HRESULT CDXUTDialog::CreateSlider(int id, int x, int y, int w, int h, int min, int max, int value, bool isDefault,
                                  CDXUTSlider** out) {
    auto owned = NewControl<CDXUTSlider>(this);
    // Taken before the move, because owned is empty afterwards. The other creators follow the same
    // order.
    CDXUTSlider* slider = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(slider, id, x, y, w, h);
    slider->SetIsDefault(isDefault);
    // The range goes in before the value, so the slider receives its value with the final limits
    // in place.
    slider->SetRange(min, max);
    slider->SetValue(value);
    if (out) *out = slider;
    return S_OK;
}

HRESULT CDXUTDialog::CreateProgressBar(int id, int x, int y, int w, int h, int min, int max, int value,
                                       CDXUTProgressBar** out) {
    auto owned = NewControl<CDXUTProgressBar>(this);
    CDXUTProgressBar* bar = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(bar, id, x, y, w, h);
    bar->SetRange(min, max);
    bar->SetValue(value);
    if (out) *out = bar;
    return S_OK;
}

HRESULT CDXUTDialog::CreateComboBox(int id, int x, int y, int w, int h, int hotkey, bool isDefault,
                                    CDXUTComboBox** out) {
    auto owned = NewControl<CDXUTComboBox>(this);
    CDXUTComboBox* combo = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(combo, id, x, y, w, h);
    combo->SetHotkey(hotkey);
    combo->SetIsDefault(isDefault);
    if (out) *out = combo;
    return S_OK;
}

HRESULT CDXUTDialog::CreateEditBox(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault,
                                   CDXUTEditBox** out) {
    auto owned = NewControl<CDXUTEditBox>(this);
    CDXUTEditBox* edit = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(edit, id, x, y, w, h);
    edit->SetIsDefault(isDefault);
    // Null is allowed here: the edit box turns it into an empty text. A text longer than the
    // buffer's kMaxLength is refused by the box, yet creation still returns S_OK.
    edit->SetText(text);
    if (out) *out = edit;
    return S_OK;
}

HRESULT CDXUTDialog::CreateMemo(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault,
                                CDXUTMemo** out) {
    auto owned = NewControl<CDXUTMemo>(this);
    CDXUTMemo* memo = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(memo, id, x, y, w, h);
    memo->SetIsDefault(isDefault);
    // Unlike the edit box, a memo created with null text is never told about it and keeps its
    // initial content.
    if (text) memo->SetText(text);
    if (out) *out = memo;
    return S_OK;
}

HRESULT CDXUTDialog::CreateListBox(int id, int x, int y, int w, int h, uint32_t style, CDXUTListBox** out) {
    auto owned = NewControl<CDXUTListBox>(this);
    CDXUTListBox* list = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    list->SetListStyle(style);
    Place(list, id, x, y, w, h);
    if (out) *out = list;
    return S_OK;
}

HRESULT CDXUTDialog::CreateFrame(int id, int x, int y, int w, int h, int style, CDXUTFrame** out) {
    auto owned = NewControl<CDXUTFrame>(this);
    CDXUTFrame* frame = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    frame->SetStyle(style);
    Place(frame, id, x, y, w, h);
    if (out) *out = frame;
    return S_OK;
}

HRESULT CDXUTDialog::CreateTabFrame(int id, int x, int y, int w, int h, CDXUTTabFrame** out) {
    auto owned = NewControl<CDXUTTabFrame>(this);
    CDXUTTabFrame* tabs = owned.get();
    if (HRESULT hr = AdoptControl(std::move(owned)); FAILED(hr)) return Failed(out, hr);
    Place(tabs, id, x, y, w, h);
    if (out) *out = tabs;
    return S_OK;
}

// Returns null both when the layout has no rectangle for the id and when creation fails; a caller
// cannot tell the two apart. The coordinates have no value until LayoutRect has succeeded, so they
// are read only behind that test.
CDXUTSlider* CDXUTDialog::CreateLayoutSlider(int id, int min, int max, int value) {
    int x, y, w, h;
    CDXUTSlider* control = nullptr;
    if (LayoutRect(id, x, y, w, h)) CreateSlider(id, x, y, w, h, min, max, value, false, &control);
    return control;
}

CDXUTProgressBar* CDXUTDialog::CreateLayoutProgressBar(int id, int min, int max, int value) {
    int x, y, w, h;
    CDXUTProgressBar* control = nullptr;
    if (LayoutRect(id, x, y, w, h)) CreateProgressBar(id, x, y, w, h, min, max, value, &control);
    return control;
}

CDXUTComboBox* CDXUTDialog::CreateLayoutComboBox(int id, const wchar_t* hint) {
    int x, y, w, h;
    CDXUTComboBox* control = nullptr;
    // The result is tested here because the hint is set through the new pointer, which is null
    // after a failure. Hotkey 0 and no default are fixed for layout combo boxes.
    if (LayoutRect(id, x, y, w, h) && SUCCEEDED(CreateComboBox(id, x, y, w, h, 0, false, &control)))
        control->SetHint(hint);
    return control;
}

CDXUTEditBox* CDXUTDialog::CreateLayoutEditBox(int id, const wchar_t* text, const wchar_t* hint) {
    int x, y, w, h;
    CDXUTEditBox* control = nullptr;
    if (LayoutRect(id, x, y, w, h) && SUCCEEDED(CreateEditBox(id, text, x, y, w, h, false, &control)))
        control->SetHint(hint);
    return control;
}

CDXUTMemo* CDXUTDialog::CreateLayoutMemo(int id, const wchar_t* text) {
    int x, y, w, h;
    CDXUTMemo* control = nullptr;
    if (LayoutRect(id, x, y, w, h)) CreateMemo(id, text, x, y, w, h, false, &control);
    return control;
}

CDXUTListBox* CDXUTDialog::CreateLayoutListBox(int id, uint32_t style) {
    int x, y, w, h;
    CDXUTListBox* control = nullptr;
    if (LayoutRect(id, x, y, w, h)) CreateListBox(id, x, y, w, h, style, &control);
    return control;
}

CDXUTTabFrame* CDXUTDialog::CreateLayoutTabFrame(int id) {
    int x, y, w, h;
    CDXUTTabFrame* control = nullptr;
    if (LayoutRect(id, x, y, w, h)) CreateTabFrame(id, x, y, w, h, &control);
    return control;
}
