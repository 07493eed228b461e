// The event choice dialog: a fired event's title, flag, description and picture, one button per option, and
// in a play-by-e-mail game a button that saves the game and leaves the program.
#pragma once

#include <functional>

#include "game/game_host.h"
#include "ui/dialog.h"

class cDialogEventu : public cDialog {
public:
    enum : int {
        kLayoutId = 780,       // the frame; its middle line is the dialog's
        kTitleId = 781,        // the title; its y is also the margin below the buttons
        kFlagId = 782,         // the country's flag
        kDescriptionId = 783,  // the description
        kPictureId = 784,      // the event's picture, the largest square of the rectangle
        kFirstButtonId = 785,  // where the first option's button goes
        kRowStepId = 786,      // its height is the step from one button to the next
        kOptionBase = 4000,    // option n is button 4000 + n; the save-and-exit button follows the last
    };
    static constexpr int kPictureSlot = 5;

    // Built on the main thread from a copy of the event. `chosen` gets the option pressed (from 1), or
    // kEventChoiceSavedAndExit once the e-mail game has been saved; then the dialog closes.
    cDialogEventu(const sEventChoiceRequest& request, std::function<void(int)> chosen);
    // Only the buttons answer; keys do nothing.
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    int CountryId() const override { return request_.countryId; }

    int Top() const { return top_; }
    int TotalHeight() const { return total_; }
    bool HasPicture() const { return picture_; }

private:
    sEventChoiceRequest request_;
    std::function<void(int)> chosen_;
    int top_ = 0;
    int total_ = 0;
    bool picture_ = false;
    bool answered_ = false;
};
