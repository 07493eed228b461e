// The units manager: one country's units on the map (select one) or waiting in the reserve pools (deploy one),
// by category, with a filter box per type.
#pragma once

#include <cstdint>

#include "game/units_manager_model.h"
#include "ui/map_pick_dialog.h"

class CDXUTListBox;

// Kept from one opening to the next while the program runs.
extern eManagerMode gUnitsListMode;
extern sUnitsManagerFilter gUnitFilters;
extern bool gUnitsAutoCenter;

class cDialogJednostek : public cMapPickDialog {
public:
    enum : int {
        kLayoutId = 480,
        kTitle = 481,
        kCategoryTabs = 483,  // land, air, naval: each a page of filter boxes
        kLandBoxes = 484,     // 484-490: land types 0-6
        kAirBoxes = 491,      // 491-493: air types 20-22
        kNavalBoxes = 494,    // 494-499: naval types 40-45
        kList = 501,
        kAct = 502,           // select (on the map) or deploy (from the pools)
        kAutoCenter = 503,
        kModeTabs = 504,      // on the map, to deploy
        kClose = 505,
    };

    explicit cDialogJednostek(int countryId);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    // Refills the list keeping the unit with that ID selected (-1: the first row); a unit gone from the list
    // (deployed) leaves its row's place to the one that follows it.
    void FillUnitList(int unitId);
    void SelectUnit(int unitId);

    int CountryId() const override { return countryId_; }
    int Category() const;
    // The chosen unit as category and ID (found again before each use); ID 0 for none.
    int SelectedId() const { return selectedId_; }

protected:
    // The list anew with the selection kept; hidden (after the deploying click), the dialog shows again after
    // the deploy delay.
    void Resumed() override;
    const char* CalledOffKey() const override { return "units_mgr_deploy_called_off"; }

private:
    CDXUTListBox* List();
    // The category's first filter box and how many it has.
    static int FirstBox(int category);
    static int BoxCount(int category);
    static uint32_t& Mask(int category);
    void CenterOnSelected(bool selectHex);
    void Act();
    void HandleKey(unsigned key);

    int countryId_ = 0;
    int selectedCategory_ = 0;
    int selectedId_ = 0;
};

// The units manager on the dialog stack, or null.
cDialogJednostek* FindUnitsDialog();
