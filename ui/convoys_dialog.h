// The convoys dialog (the current country's standing convoys: new, order, delete, type and value) and the
// convoy results dialog (what became of one country's convoys at the end of the impulse).
#pragma once

#include "ui/map_pick_dialog.h"
#include "units/convoy.h"

class CDXUTListBox;
struct sConvoy;

class cDialogKonwojow : public cMapPickDialog {
public:
    enum : int {
        kLayoutId = 940,
        kEmblem = 941,
        kTitle = 942,
        kListTitle = 943,
        kList = 944,
        kNew = 945,
        kMoveUp = 946,
        kMoveDown = 947,
        kDelete = 950,
        kTypeTitle = 951,
        kTypeProduction = 952,
        kTypeSupply = 953,
        kValueText = 954,
        kValue = 955,
        kExit = 956,
    };

    cDialogKonwojow();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;

    // Refills the list. With -1 no row is selected and the number of rows is returned; otherwise the row
    // of that convoy, or the first row when it is gone, is selected as by the player.
    int FillConvoyList(int convoyId);
    void UpdateButtons();
    // The route picked on the map: the departure port's node (mode 14), then the destination's (mode 15),
    // which creates the convoy and selects it.
    void SetDeparture(int seaNode) { departure_ = seaNode; }
    void CreateConvoyFromRoute(int destinationNode);
    // Shown again after the route's last click, with the list refilled.
    void ShowAgain();

    int CountryId() const override { return countryId_; }
    int Departure() const { return departure_; }
    int Destination() const { return destination_; }
    // The selected convoy's ID and row; 0 and -1 for none.
    int SelectedId() const { return selectedId_; }
    int SelectedIndex() const { return selectedIndex_; }

protected:
    // However the route's pick ends (its last click, a refusal), the dialog comes back with its selection.
    void Resumed() override { ShowAgain(); }
    const char* CalledOffKey() const override { return "convoys_route_called_off"; }

private:
    CDXUTListBox* List();
    // The selected convoy, found again by its ID in the country's convoys (they move when one is added).
    sConvoy* Selected();
    void Refresh();

    int countryId_ = 0;
    int departure_ = 0;
    int destination_ = 0;
    int selectedId_ = 0;
    int selectedIndex_ = -1;
};

class cDialogWynikuKonwojow : public cDialog {
public:
    enum : int {
        kLayoutId = 960,
        kTitle = 962,
        kFlag = 963,
        kListTitle = 964,
        kList = 965,
        kDetailsTitle = 966,
        kDetails = 967,
        kExit = 968,
    };

    explicit cDialogWynikuKonwojow(int countryId);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    int CountryId() const override { return countryId_; }

private:
    void ShowDetails();

    int countryId_;
    std::vector<sConvoyResult> results_;
};

// The convoys dialog on the dialog stack, or null.
cDialogKonwojow* FindConvoysDialog();
