// The message box: a title, a word-wrapped body and an OK button, sized to fit its texts.
#pragma once

#include <string_view>

#include "ui/dialog.h"

class cDialogTekstowy : public cDialog {
public:
    enum : int {
        kLayoutIndex = 684,  // the box's first layout entry, for every caller
        kFrameId = 8000,     // the frame, and the box's identity on the stack
        // Offsets from the layout index: the box, the title's margins, (unused), the body's gaps, OK.
        kBoxOffset = 0,
        kTitleOffset = 1,
        kBodyOffset = 3,
        kOkOffset = 4,
    };
    struct sBox {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const sBox&, const sBox&) = default;
    };

    // Both texts are shown as given (already looked up and formatted by the caller); a '%' is a '%'.
    cDialogTekstowy(std::wstring_view body, std::wstring_view title, int layoutIndex = kLayoutIndex);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // Enter and Escape press OK without the click sound.
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    const sBox& TitleBox() const { return title_; }
    const sBox& BodyBox() const { return body_; }
    const sBox& Box() const { return box_; }
    int OkId() const { return layoutIndex_ + kOkOffset; }

private:
    sBox title_, body_, box_;
    int layoutIndex_;
};
