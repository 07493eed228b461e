// The save-game dialog: the saves in data\save, a name box, save and exit; asks before overwriting.
#pragma once

#include <string>

#include "ui/dialog.h"

class cDialogPotwierdzenia;
class cGame;

class cDialogZapisuGry : public cDialog {
public:
    enum eControl {
        kTitle = 250,
        kDialog = 252,     // the dialog's rectangle
        kListLabel = 253,
        kList = 254,       // folder; game name; turn; date. A click copies the folder into the name box;
                           // a click with Ctrl held saves into it at once and returns to the map
        kNameLabel = 255,
        kName = 256,       // the name to save under
        kExit = 257,       // back to the map
        kSave = 258,       // saves under the name, asking before overwriting
    };

    explicit cDialogZapisuGry(cGame& game);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // The overwrite question has closed.
    void OnResume() override;

    // Saves under the name, first asking when the folder the save would write exists (unless told not to).
    void SaveAs(const std::wstring& name, bool withoutQuestion);
    // The question before saving over the folder (not yet opened).
    static cDialogPotwierdzenia* MakeOverwriteQuestion(const std::wstring& folder);
    // The list anew, in name order; the selected row stays selected without an event.
    void ScanSaveFolders();
    // Adds the row of the folder when its Info.ini reads; the folder name, or empty when it does not.
    std::wstring ReadSaveInfo(const std::wstring& folder);

    bool OverwritePending() const { return overwritePending_ != 0; }

private:
    std::wstring NameText();

    cGame& game_;
    int32_t overwritePending_ = 0;
};
