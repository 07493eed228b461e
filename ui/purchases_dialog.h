// The purchases dialog: the current country buys land, air and naval units and movement, transport and
// invasion points with production points. Bought units wait in the reserve pools for their delivery.
#pragma once

#include <array>
#include <memory>

#include "game/purchases.h"
#include "ui/dialog.h"

class cCountry;
class cUnit;

class cDialogZakupow : public cDialog {
public:
    enum : int {
        kLayoutId = 740,      // the frame
        kTitle = 741,         // "purchase_title"
        kTabs = 743,          // land, air, naval, others
        kItemsLabel = 744,
        kItems = 745,         // the items of the tab; row data = the item
        kLevelBase = 745,     // + level 1-5: its radio button
        kFirstLevel = 746,
        kLastLevel = 750,
        kCostLabel = 751,
        kCost = 752,          // the selection's price
        kAvailableLabel = 753,
        kAvailable = 754,     // the country's production points
        kPicture = 755,       // a tile of the skin
        kBuy = 756,           // buys once (Enter)
        kExit = 757,          // closes (Escape)
        kSkinPurchaseTile = 57,  // the skin's purchase tiles: units, then the three kinds of points
        kLevelGroup = 1,
    };
    enum eTab : int { kTabLand = 0, kTabAir = 1, kTabNaval = 2, kTabOthers = 3, kTabCount = 4 };

    cDialogZakupow();
    ~cDialogZakupow() override;
    void OnRender(float elapsed) override;
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    int SelectedItem() const { return selectedItem_; }
    int SelectedLevel() const { return selectedLevel_; }
    // The unit the selection would buy, shown on the tile; null for the points.
    const cUnit* Template() const { return template_.get(); }

private:
    cCountry* Country();
    void ComputePrices();
    void FillList(int tab);
    void OnSelection();
    void UpdateSelection();
    void SetLevelRadios(int techLevel);
    void Buy();

    int countryId_ = 0;
    int tab_ = kTabLand;
    int selectedItem_ = -1;
    int selectedLevel_ = 1;
    double price_ = 0.0;
    ePurchaseRefusal refusal_ = ePurchaseRefusal::kUnknownItem;
    // Per item and level 1-5; items without levels keep their price in every column.
    std::array<std::array<double, 5>, kPurchaseItemCount> prices_{};
    // The selected unit as it would be bought, drawn on the tile; null for the points.
    std::unique_ptr<cUnit> template_;
};
