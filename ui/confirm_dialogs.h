// The small dialogs that ask the player something for another dialog or panel: yes/no, the end-turn
// confirmation, a line of text, a choice from a list. Each hands its answering button's id to its owner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

class CDXUTListBox;

// The answers, where the owner reads them.
extern bool gConfirmationAnswer;             // 1 after yes, 0 after no (and from the question's start)
extern std::wstring gTextInputResult;        // the initial text; after OK the edited one, at most 99 characters
extern std::vector<void*> gListChoiceResult; // after OK the chosen rows' data, in list order

// Enter presses the first button (or the second where the question says so), Escape the second, without the
// click sound.
class cAnsweringDialog : public cDialog {
public:
    cAnsweringDialog(int layoutId, int yesId, int noId);
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

protected:
    int yesId_, noId_;
    int enterId_;
};

// A yes/no question with the caller's texts.
class cDialogPotwierdzenia : public cAnsweringDialog {
public:
    enum : int {
        kLayoutId = 701,  // the frame
        kTitleId = 702,   // the title
        kTextId = 704,    // the question
        kYesId = 705,     // yes: the answer 705
        kNoId = 706,      // no: the answer 706
    };
    cDialogPotwierdzenia(std::wstring_view title, std::wstring_view question, std::wstring_view yes,
                         std::wstring_view yesHint, std::wstring_view no, std::wstring_view noHint);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // A yes that cannot be taken back: Enter answers no as Escape does, and only a click says yes.
    void MakeNoTheDefault() { enterId_ = noId_; }
};

// The question before a unit or ships are disbanded: Keep where every question has its safe answer, and the
// default.
cDialogPotwierdzenia* NewDisbandQuestion(std::wstring_view question);

// The end of the player's turn, with a box that stops the question from then on.
class cDialogPotwKoncaTury : public cAnsweringDialog {
public:
    enum : int {
        kLayoutId = 701,
        kTitleId = 702,
        kTextId = 704,
        kYesId = 705,       // end the turn
        kNoId = 706,        // go on
        kDontAskId = 707,   // check box: do not ask again
    };
    cDialogPotwKoncaTury();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
};

// A line of text.
class cDialogPobraniaTekstu : public cAnsweringDialog {
public:
    enum : int {
        kLayoutId = 694,  // the frame
        kTitleId = 695,   // the title
        kPromptId = 697,  // the prompt
        kEditId = 698,    // the edit box, focused
        kOkId = 699,      // OK: the answer 699
        kCancelId = 700,  // cancel: the answer 700
    };
    static constexpr size_t kMaxResult = 99;
    // Every text asked for here is a name the game's 8-bit files keep: one they cannot hold is refused as it
    // is typed, the reason in place of the prompt and OK disabled.
    cDialogPobraniaTekstu(std::wstring_view title, std::wstring_view prompt, std::wstring_view initial);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;

private:
    // Shows the typed text's refusal (or the prompt again); false when the text is refused.
    bool CheckTyped();

    std::wstring prompt_;
};

// A choice of rows; the opener sets the list's columns, style and rows (each row's data a pointer).
class cDialogPobraniaListy : public cAnsweringDialog {
public:
    enum : int {
        kLayoutId = 722,  // the frame
        kTitleId = 723,   // the title
        kPromptId = 725,  // the prompt
        kListId = 726,    // the list
        kOkId = 727,      // OK: the answer 727
        kCancelId = 728,  // cancel: the answer 728
    };
    cDialogPobraniaListy(std::wstring_view title, std::wstring_view prompt);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    CDXUTListBox* List();
};
