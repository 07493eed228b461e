// The purchases dialog.
#include "ui/purchases_dialog.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/skins.h"
#include "framework/gui_layout.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_resources.h"
#include "kit/format.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "units/unit.h"
#include "units/unit_types.h"

#include "kit/poison.h"

namespace {

// Lets the current country buy units and transport points, listed on four tabs. Prices for each
// item and level are computed into prices_ first, and the list and the details read them from
// there. Control runs down one chain: FillList rebuilds the rows of a tab, OnSelection takes the
// item number from the selected row, and UpdateSelection refreshes the level radios, price,
// picture, sample unit and Buy button. Mouse events and keys enter that chain at the step they
// affect. A purchase recomputes the prices and runs the chain again, since buying can change what
// the next item costs.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Null both when no control has the id and when the control is of another type, so one test covers
// both cases.
template <class T>
T* Find(CDXUTDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.FindControlById(id));
}

// The order must follow the tab constants FillList switches on, because the selected tab's index
// is passed there unchanged.
constexpr const char* kTabKeys[cDialogZakupow::kTabCount] = {"purchase_tab_land_units", "purchase_tab_air_units",
                                                             "purchase_tab_sea_units", "purchase_tab_others"};
// Index 0 is level 1, so readers subtract one from the level.
constexpr const char* kLevelKeys[5] = {"purchase_level1", "purchase_level2", "purchase_level3", "purchase_level4",
                                       "purchase_level5"};
constexpr const char* kLevelHints[5] = {"purchase_level1_hint", "purchase_level2_hint", "purchase_level3_hint",
                                        "purchase_level4_hint", "purchase_level5_hint"};
// Indexed by item minus kItemStrategicMovement, so the order must match that of the point items.
constexpr const char* kPointKeys[3] = {"strat_mov_pts", "sea_trans_pts", "amph_pts"};

}  // namespace

cDialogZakupow::cDialogZakupow()
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height) {
    // The country is fixed when the dialog opens and kept by id. Without a game or a current
    // country, countryId_ keeps its initial value.
    if (auto* game = dynamic_cast<cGame*>(gGame))
        if (const cCountry* country = game->controller.GetCurrentCountry()) countryId_ = country->id;
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("purchase_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    if (CDXUTTabFrame* tabs = CreateLayoutTabFrame(kTabs))
        for (const char* key : kTabKeys) tabs->AddTab(Text(key), 0, 0, -1);
    CreateLayoutStatic(kItemsLabel, Text("purchase_items"));
    CreateLayoutListBox(kItems, 0);
    // The ids run from kLevelBase + 1 to kLevelBase + 5, so OnGuiEvent gets the level back by
    // subtracting kLevelBase.
    for (int level = 1; level <= 5; ++level)
        CreateLayoutRadioButton(kLevelBase + level, kLevelGroup, Text(kLevelKeys[level - 1]),
                                Text(kLevelHints[level - 1]), false);
    // The dashes stand only until the first UpdateSelection writes the real figures.
    CreateLabelledValueBox(this, kCost, L"-", Text("purchase_cost_hint"), kCostLabel, Text("purchase_cost"));
    CreateLabelledValueBox(this, kAvailable, L"-", Text("purchase_available_hint"), kAvailableLabel,
                           Text("purchase_available"));
    // The tile: a square as high as its rectangle, centred in it.
    const sLayoutRect picture = GuiLayout::Get(kPicture);
    const sGuiTextureNode* node = GetGuiResources().GetTextureNode(TextureSlotNode(0));
    CDXUTImage* image = nullptr;
    // A rectangle at x 10, 200 wide and 120 high, gives a square of 120 starting at 10 + (200 -
    // 120) / 2 = 50. Without a texture node the image is created with texture 0.
    CreateImage(kPicture, node ? node->texture : 0, sRect{}, picture.x + (picture.width - picture.height) / 2,
                picture.y, picture.height, picture.height, 0, false, &image);
    if (image) image->Enable(false);
    CreateLayoutButton(kBuy, Text("purchase_buy"), Text("purchase_buy_hint"));
    CreateLayoutButton(kExit, Text("purchase_exit"), Text("purchase_exit_hint"));
    // Must come before FillList, which reads prices_ for its rows and for the selected item's
    // price.
    ComputePrices();
    // Not on the stack yet: the events are handled here directly.
    FillList(kTabLand);
}

cDialogZakupow::~cDialogZakupow() = default;

// Draws the base dialog first, so that the sample unit's counter lands on top of the picture tile.
// Items without a unit leave template_ empty and show the tile alone.
void cDialogZakupow::OnRender(float elapsed) {
    cDialog::OnRender(elapsed);
    CDXUTControl* image = FindControlById(kPicture);
    if (!template_ || !image || !GetVisible()) return;
    const sRect box = image->GetBoundingBox();
    constexpr int kInset = 15;
    // A picture of 120 by 120 leaves a side of 90. One of 30 or less leaves no room and draws no
    // counter.
    const int side = std::min(box.Width(), box.Height()) - 2 * kInset;
    if (side <= 0) return;
    // The counters are drawn in a hex's frame (166 wide) scaled to the rectangle's width: the frame is sized
    // so that the card itself (element 13, 11 or 8 of the category's first skin) fills the inset square.
    const bool naval = dynamic_cast<cJednostkaMorska*>(template_.get()) != nullptr;
    const bool air = dynamic_cast<cJednostkaLotnicza*>(template_.get()) != nullptr;
    const eUnitSkinCategory category = naval ? UNIT_SKIN_NAVAL : air ? UNIT_SKIN_AIR : UNIT_SKIN_LAND;
    // The rectangle's right and bottom are used below as width and height, not as edges: the
    // centre is left plus half of right.
    const sSkinRect card = gUnitSkins[category][0].elements[naval ? 8u : air ? 11u : 13u].rect;
    // This plain inset square is the fallback when the skin gives no card size.
    sIntRect rect{box.left + kInset, box.top + kInset, side, side};
    if (card.right > 0 && card.bottom > 0) {
        constexpr float kFrame = 166.0f;
        // The longer side of the card decides the scale. With a side of 90 and a card at left 20,
        // 120 wide and 100 high, the scale is 0.75 and the card's centre is at 80. The frame then
        // starts 60 left of the picture's centre and is 124 wide, 124.5 cut to a whole number.
        const float scale = static_cast<float>(side) / static_cast<float>(std::max(card.right, card.bottom));
        const float centreX = static_cast<float>(box.left + box.right) / 2.0f;
        const float centreY = static_cast<float>(box.top + box.bottom) / 2.0f;
        const float cardX = static_cast<float>(card.left) + static_cast<float>(card.right) / 2.0f;
        const float cardY = static_cast<float>(card.top) + static_cast<float>(card.bottom) / 2.0f;
        rect.x = static_cast<int>(centreX - cardX * scale);
        rect.y = static_cast<int>(centreY - cardY * scale);
        rect.width = static_cast<int>(kFrame * scale);
        rect.height = rect.width;
    }
    // Ships are tried first because they have their own drawing call. Other units go through
    // DrawExtra with the same rectangle.
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(template_.get())) ship->DrawShipCounterInRect(rect);
    else if (auto* unit = dynamic_cast<cJednostka*>(template_.get())) unit->DrawExtra(rect);
}

// Looks the country up by id on each call instead of keeping a pointer. The result can be null,
// and callers test for it.
cCountry* cDialogZakupow::Country() {
    auto* game = dynamic_cast<cGame*>(gGame);
    return game ? game->countries.ById(countryId_) : nullptr;
}

// Fills five levels for each item, level 1 in column 0. Ships and points have a single price, read
// from column 0. Without a game or country the whole table is zero.
void cDialogZakupow::ComputePrices() {
    auto* game = dynamic_cast<cGame*>(gGame);
    const cCountry* country = Country();
    for (int item = 0; item < kPurchaseItemCount; ++item)
        for (int level = 1; level <= 5; ++level)
            prices_[static_cast<size_t>(item)][static_cast<size_t>(level - 1)] =
                game && country ? PurchasePrice(*country, *game, item, level) : 0.0;
}

void cDialogZakupow::FillList(int tab) {
    // An index outside the tabs is pulled to the nearest one, so -1 becomes 0.
    tab_ = std::clamp(tab, 0, kTabCount - 1);
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kItems);
    const cCountry* country = Country();
    if (!list) return;
    list->Clear();
    // Prices pass through ShownPoints here as they do in the cost box, so the row and the details
    // show the same figure.
    auto price = [this](int item, int level) {
        return Format(L"%.2f", ShownPoints(prices_[static_cast<size_t>(item)][static_cast<size_t>(level - 1)]));
    };
    switch (tab_) {
        case kTabLand:
        case kTabAir: {
            // Seven widths for seven fields in each row: the name, the delivery and five level
            // prices. Changing one means changing the other.
            list->SetColumns(Text(tab_ == kTabLand ? "purchase_list_land_columns" : "purchase_list_air_columns"),
                             {40, 10, 10, 10, 10, 10, 10});
            const int first = tab_ == kTabLand ? kItemFirstLand : kItemFirstAir;
            const int last = tab_ == kTabLand ? kItemLastLand : kItemLastAir;
            for (int item = first; item <= last; ++item) {
                const int techLevel = country ? PurchaseItemTechLevel(*country, item) : 0;
                std::wstring row = GetUnitSubtypeNameKey(PurchaseItemUnitType(item));
                row += Format(L";%i", country ? PurchaseDelivery(*country, item) : 0);
                // Levels above the country's technology show a dash. At technology 3 a row has
                // three prices and two dashes, and without a country it has five dashes.
                for (int level = 1; level <= 5; ++level) row += L";" + (level <= techLevel ? price(item, level) : L"-");
                // The item number travels as the row's data, and OnSelection reads it back, so the
                // row's position need not match the item.
                list->AddRow(row.c_str(), item);
            }
            break;
        }
        case kTabNaval:
            list->SetColumns(Text("purchase_list_naval_columns"), {60, 20, 20});
            for (int item = kItemFirstNaval; item <= kItemLastNaval; ++item) {
                const std::wstring row = Format(L"%s;%i;", GetUnitSubtypeNameKey(PurchaseItemUnitType(item)),
                                                country ? PurchaseDelivery(*country, item) : 0) +
                                         price(item, 1);
                list->AddRow(row.c_str(), item);
            }
            break;
        default:
            list->SetColumns(Text("purchase_list_others_columns"), {75, 25});
            for (int item = kItemStrategicMovement; item <= kItemAmphibious; ++item) {
                const std::wstring row =
                    std::wstring(Text(kPointKeys[item - kItemStrategicMovement])) + L";" + price(item, 1);
                list->AddRow(row.c_str(), item);
            }
            break;
    }
    // The selection is followed by a direct call, so a refill ends with the details matching the
    // first row without waiting for a list event.
    list->SelectItem(0, false);
    OnSelection();
}

// An empty or missing list leaves the previous item and details untouched. With no row selected,
// the first one is taken.
void cDialogZakupow::OnSelection() {
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kItems);
    if (!list || list->GetSize() == 0) return;
    if (list->GetNextSelectedIndex(-1) < 0) list->SelectItem(0, false);
    selectedItem_ = static_cast<int>(list->GetSelectedData());
    UpdateSelection();
}

// Takes the highest level the country can build, 0 for none, or -1 for items without levels, which
// hides the radios. It may lower selectedLevel_, so callers must read the level only afterwards.
void cDialogZakupow::SetLevelRadios(int techLevel) {
    auto* game = dynamic_cast<cGame*>(gGame);
    const cCountry* country = Country();
    for (int i = 0; i < 5; ++i) {
        CDXUTControl* radio = FindControlById(kFirstLevel + i);
        if (!radio) continue;
        radio->Show(techLevel != -1);
        if (techLevel == -1) continue;
        // The purchase's own check: a level above the technology cannot be bought, whatever the points.
        const ePurchaseRefusal refusal = game && country ? CheckPurchase(*country, *game, selectedItem_, i + 1)
                                                         : ePurchaseRefusal::kAboveTechLevel;
        // Only these two refusals disable a radio. A level that is merely too expensive stays
        // selectable, so the player can still look at its price.
        const bool aboveTechnology =
            refusal == ePurchaseRefusal::kAboveTechLevel || refusal == ePurchaseRefusal::kBadLevel;
        radio->Enable(!aboveTechnology);
        if (!aboveTechnology) {
            // Puts the normal hint back, since an item shown earlier may have left the technology
            // hint on this radio.
            radio->SetHint(Text(kLevelHints[i]));
            continue;
        }
        const int technology = PurchaseItemTechnology(selectedItem_);
        // Technologies other than tanks and aircraft get the artillery name.
        const char* name = technology == kTechTanks      ? "country_stats_technology_tanks"
                           : technology == kTechAircraft ? "country_stats_technology_aircrafts"
                                                         : "country_stats_technology_artillery";
        radio->SetHint(Format(Text("purchase_level_hint_above_tech_level_%s_%i"), Text(name), techLevel).c_str());
    }
    if (techLevel < 1) return;  // none to choose, or the radios hidden: the level stays for the next unit
    // With level 4 selected and technology 2 the level drops to 2. It stays at 2 when an item with
    // higher technology is selected next.
    selectedLevel_ = std::min(selectedLevel_, techLevel);
    if (auto* radio = Find<CDXUTRadioButton>(*this, kLevelBase + selectedLevel_))
        radio->SetRadioChecked(true, true, false, false);
}

void cDialogZakupow::UpdateSelection() {
    auto* game = dynamic_cast<cGame*>(gGame);
    cCountry* country = Country();
    const int item = selectedItem_;
    // Guards the index into prices_ below.
    if (item < 0 || item >= kPurchaseItemCount) return;
    // Relies on the item order: land and air units come first and have levels, then ships, then
    // the three kinds of points.
    const bool hasLevels = item <= kItemLastAir;
    // Must run before the price is read, because it may lower selectedLevel_. The max keeps a
    // negative technology from being taken for the -1 that hides the radios.
    SetLevelRadios(hasLevels && country ? std::max(0, PurchaseItemTechLevel(*country, item)) : -1);
    price_ = prices_[static_cast<size_t>(item)][static_cast<size_t>((hasLevels ? selectedLevel_ : 1) - 1)];

    // The tile: one for every unit, one each for the three kinds of points.
    const sLayoutRect t = GuiLayout::Get(kSkinPurchaseTile);
    // The tiles form a two by two block: units top left, strategic movement top right, amphibious
    // bottom left, sea transport bottom right. With t.x 100 and a width of 64, column 1 spans 164
    // to 228.
    int column = 0, row = 0;
    if (item == kItemStrategicMovement) column = 1;
    else if (item == kItemSeaTransport) column = row = 1;
    else if (item == kItemAmphibious) row = 1;
    if (auto* image = Find<CDXUTImage>(*this, kPicture))
        image->SetSourceRect({t.x + column * t.width, t.y + row * t.height, t.x + (column + 1) * t.width,
                              t.y + (row + 1) * t.height});

    // The counter shown is the unit a purchase would make; the game's ID counters stay as they were.
    template_.reset();
    // Points are no units, so for them template_ stays empty after the reset.
    if (game && country && item <= kItemLastNaval) {
        // Copied before the sample is built and put back after it, so that browsing the list uses
        // up no ids.
        const sNextIds ids = game->units.nextIds;
        const int delivery = PurchaseDelivery(*country, item);
        template_.reset(MakePurchasedUnit(*country, *game, item, selectedLevel_, delivery, false));
        game->units.nextIds = ids;
    }

    const double pp = country ? country->productionPoints : 0.0;
    const double shownPrice = ShownPoints(price_), shownPoints = ShownPoints(pp);
    if (auto* box = Find<CDXUTEditBox>(*this, kCost)) box->SetText(Format(Text("%.2f_pp"), shownPrice).c_str());
    if (auto* box = Find<CDXUTEditBox>(*this, kAvailable)) box->SetText(Format(Text("%.2f_pp"), shownPoints).c_str());

    // Without a game or country the refusal is kUnknownItem, which disables Buy and gives it the
    // hint for a missing price.
    refusal_ = game && country ? CheckPurchase(*country, *game, item, selectedLevel_) : ePurchaseRefusal::kUnknownItem;
    if (CDXUTControl* buy = FindControlById(kBuy)) {
        buy->Enable(refusal_ == ePurchaseRefusal::kNone);
        switch (refusal_) {
            case ePurchaseRefusal::kNone: buy->SetHint(Text("purchase_buy_hint")); break;
            case ePurchaseRefusal::kBadLevel:
            case ePurchaseRefusal::kAboveTechLevel: buy->SetHint(Text("purchase_buy_hint_above_tech_level")); break;
            case ePurchaseRefusal::kNotEnoughPP:
                // The shortage is converted from the unrounded difference, not taken from the two
                // figures on show.
                buy->SetHint(Format(Text("purchase_buy_hint_not_enough_pp"), shownPrice, ShownPoints(price_ - pp)).c_str());
                break;
            case ePurchaseRefusal::kUnknownItem:
            case ePurchaseRefusal::kNoPrice: buy->SetHint(Text("purchase_buy_hint_no_price")); break;
        }
    }
}

// BuyPurchase makes the final decision. If it refuses, nothing is recomputed and only the details
// are refreshed, so the button and its hint show the current reason.
void cDialogZakupow::Buy() {
    auto* game = dynamic_cast<cGame*>(gGame);
    cCountry* country = Country();
    if (!game || !country) return;
    const sPurchaseResult result = BuyPurchase(*country, *game, selectedItem_, selectedLevel_, false);
    if (result.refusal != ePurchaseRefusal::kNone) {
        UpdateSelection();
        return;
    }
    PlaySoundEffect(SFX_BUYING);
    // The points cost more the more the country holds: the list shows what the next one costs.
    ComputePrices();
    CDXUTListBox* list = Find<CDXUTListBox>(*this, kItems);
    // Read before FillList, which rebuilds the list and selects its first row.
    const int row = list ? list->GetNextSelectedIndex(-1) : -1;
    FillList(tab_);
    // Row 0 is already selected by FillList and -1 means there was none, so only later rows need
    // restoring. Buying from row 3 goes to row 0 and then back to 3. The position still fits
    // because the same tab lists the same items.
    if (list && row > 0) {
        list->SelectItem(row, false);
        OnSelection();
    }
}

void cDialogZakupow::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    switch (controlId) {
        case kTabs:
            if (auto* tabs = Find<CDXUTTabFrame>(*this, kTabs)) FillList(tabs->GetSelectedTab());
            return;
        case kItems:
            OnSelection();
            return;
        case kBuy:
            Buy();
            return;
        case kExit:
            CloseTopDialogs(1);
            return;
        default:
            if (controlId >= kFirstLevel && controlId <= kLastLevel) {
                // Changing the level keeps the item, so only the details are refreshed and the
                // list is not rebuilt.
                selectedLevel_ = controlId - kLevelBase;
                UpdateSelection();
            }
            return;
    }
}

void cDialogZakupow::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (!keyDown) return;
    if (key == VK_RETURN) {
        CDXUTControl* buy = FindControlById(kBuy);
        // Enter obeys the button's enabled state, which UpdateSelection sets from the refusal.
        if (buy && buy->IsEnabled()) Buy();
        return;
    }
    if (key == VK_ESCAPE) {
        PressButton(kExit);
        return;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        auto* tabs = Find<CDXUTTabFrame>(*this, kTabs);
        if (!tabs) return;
        // The ends do not wrap: Left on the first tab stays at 0 and merely refills the list.
        tabs->SelectTab(std::clamp(tabs->GetSelectedTab() + (key == VK_LEFT ? -1 : 1), 0, kTabCount - 1), false);
        FillList(tabs->GetSelectedTab());
        return;
    }
    if (key == VK_UP || key == VK_DOWN) {
        CDXUTListBox* list = Find<CDXUTListBox>(*this, kItems);
        if (!list || list->GetSize() == 0) return;
        // With no row selected the index is -1, so Down goes to row 0.
        list->SelectItem(list->GetNextSelectedIndex(-1) + (key == VK_UP ? -1 : 1), false);
        OnSelection();
        return;
    }
    // Zero means that the key is no level key. The digit row and the number pad give the same
    // result: either 3 key yields level 3.
    int level = 0;
    if (key >= '1' && key <= '5') level = static_cast<int>(key - '0');
    else if (key >= VK_NUMPAD0 + 1 && key <= VK_NUMPAD0 + 5) level = static_cast<int>(key - VK_NUMPAD0);
    if (level == 0) return;
    auto* radio = Find<CDXUTRadioButton>(*this, kLevelBase + level);
    // Levels above the technology have disabled radios, and items without levels have hidden ones,
    // so the keys cannot choose what the mouse cannot.
    if (!radio || !radio->IsEnabled() || !radio->IsVisible()) return;
    radio->SetRadioChecked(true, true, false, false);
    // Set here directly, as OnGuiEvent does for a click, before the details are refreshed from it.
    selectedLevel_ = level;
    UpdateSelection();
}
