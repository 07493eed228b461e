// The research dialog.
#include "ui/research_dialog.h"

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "gui/gui_resources.h"
#include "game/game.h"
#include "game/purchases.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "kit/format.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {

// Shows six technologies as rows of a table and lets one country invest in them step by step. The
// constructor notes the current country's id, builds each row from the layout columns and ends
// with Refresh, which writes the values. Control ids are a base plus the row number, so Refresh
// and OnGuiEvent get from row to control and back by arithmetic, and kTechnologies turns the row
// into the index of the country's arrays. Pressing an invest button calls InvestInResearch and
// then Refresh, which reads every row again.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

constexpr const char* kNameKeys[cDialogResearchu::kRows] = {"research_artillery", "research_tanks", "research_aircraft",
                                                            "research_submarines", "research_warships", "research_nuclear"};
constexpr const char* kNameHints[cDialogResearchu::kRows] = {
    "research_artillery_hint", "research_tanks_hint",    "research_aircraft_hint",
    "research_submarines_hint", "research_warships_hint", "research_nuclear_hint"};
constexpr const char* kInvestmentHints[4] = {"research_investment_level0_hint", "research_investment_level1_hint",
                                             "research_investment_level2_hint", "research_investment_level3_hint"};

// Row j of a column: the column's x, width and height, j + 1 rows below its top.
sLayoutRect RowRect(int column, int row) {
    // With a column top of 100 and a height of 30, row 0 lies at 140 and row 1 at 180: each step
    // is the height plus a gap of 10, and the first step leaves the top free.
    sLayoutRect r = GuiLayout::Get(column);
    r.y += (row + 1) * (r.height + 10);
    return r;
}

}  // namespace

cDialogResearchu::cDialogResearchu()
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height) {
    // Only the id is kept, and Country() looks the country up again on each use, so no pointer is
    // held between events. Without a game or a current country it stays 0.
    if (auto* game = dynamic_cast<cGame*>(gGame))
        if (const cCountry* country = game->controller.GetCurrentCountry()) countryId_ = country->id;
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("research_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    // The dialog's own skin texture: GUI.png.
    const sGuiTextureNode* node = GetGuiResources().GetTextureNode(TextureSlotNode(0));
    const TextureId skin = node ? node->texture : 0;
    for (int j = 0; j < kRows; ++j) {
        sLayoutRect r = RowRect(kNameColumn, j);
        CDXUTStatic* name = nullptr;
        CreateStatic(kNameBase + j, Text(kNameKeys[j]), r.x, r.y, r.width, r.height, false, &name);
        if (name) {
            name->textFormat = DT_VCENTER;
            name->SetHint(Text(kNameHints[j]));
        }
        // The three value boxes of a row differ only in column, id base and hint, so one loop
        // builds them.
        struct {
            int column, base;
            const char* hint;
        } const boxes[] = {{kLevelColumn, kLevelBase, "research_technology_level_hint"},
                           {kProgressColumn, kProgressBase, "research_progress_hint"},
                           {kPriceColumn, kPriceBase, "research_price_hint"}};
        for (const auto& b : boxes) {
            r = RowRect(b.column, j);
            CDXUTEditBox* box = nullptr;
            // The "-" stays on show until Refresh finds a country to take values from.
            CreateEditBox(b.base + j, L"-", r.x, r.y, r.width, r.height, false, &box);
            if (!box) continue;
            box->SetBorderWidth(2);
            box->SetTextAlignmentWhenDisabled(DT_CENTER | DT_VCENTER);
            // The boxes only display values, so they are disabled; that is why the alignment set
            // above is the one for the disabled state.
            box->Enable(false);
            box->SetHint(Text(b.hint));
        }
        r = RowRect(kPictureColumn, j);
        // The source rectangle is left empty here because Refresh picks the cell that matches the
        // number of investments.
        CreateImage(kPictureBase + j, skin, sRect{}, r.x, r.y, r.width, r.height);
        r = RowRect(kInvestColumn, j);
        CreateButton(kInvestBase + j, Text("research_invest"), r.x, r.y, r.width, r.height);
    }
    CreateLayoutButton(kClose, Text("research_close"), Text("research_close_hint"));
    // This has to come last, since Refresh looks up by id the controls created above.
    Refresh();
}

cCountry* cDialogResearchu::Country() {
    auto* game = dynamic_cast<cGame*>(gGame);
    return game ? game->countries.ById(countryId_) : nullptr;
}

void cDialogResearchu::Refresh() {
    cCountry* country = Country();
    // Without a country the rows keep what they last showed.
    if (!country) return;
    const sLayoutRect cell = GuiLayout::Get(kSkinInvestmentCell);
    for (int j = 0; j < kRows; ++j) {
        const int t = kTechnologies[j];
        const size_t i = static_cast<size_t>(t);
        // One price per row serves the display, the check and the hint. The check below gets the
        // exact value; only the texts get the rounded one.
        const double price = ResearchPrice(*country, t);
        // The texts' "%.0f" gets the whole price, never lower than the one paid.
        const double shownPrice = ShownWholePrice(price);
        if (auto* box = static_cast<CDXUTEditBox*>(FindControl(kLevelBase + j, DXUT_CONTROL_EDITBOX)))
            box->SetText(Format(L"%i", country->techLevel[i]).c_str());
        if (auto* box = static_cast<CDXUTEditBox*>(FindControl(kProgressBase + j, DXUT_CONTROL_EDITBOX)))
            box->SetText(Format(L"%i/%i", country->researchProgress[i], ResearchPointsNeeded(*country, t)).c_str());
        if (auto* box = static_cast<CDXUTEditBox*>(FindControl(kPriceBase + j, DXUT_CONTROL_EDITBOX)))
            box->SetText(Format(Text("%.0f_pp"), shownPrice).c_str());
        const int investments = country->researchInvestment[i];
        if (auto* picture = static_cast<CDXUTImage*>(FindControl(kPictureBase + j, DXUT_CONTROL_IMAGE))) {
            // The pictures lie one under the other, so the count is clamped to 0-3 before it
            // selects one. With a cell at y 100 and height 20, two investments give the strip from
            // 140 to 160.
            const int shown = investments < 0 ? 0 : investments > 3 ? 3 : investments;
            picture->SetSourceRect(
                {cell.x, cell.y + shown * cell.height, cell.x + cell.width, cell.y + (shown + 1) * cell.height});
            // The hint array has four entries, so a count outside 0-3 must not index it; the
            // picture then keeps its earlier hint.
            if (investments >= 0 && investments <= 3) picture->SetHint(Text(kInvestmentHints[investments]));
        }
        CDXUTControl* button = FindControlById(kInvestBase + j);
        if (!button) continue;
        const eResearchRefusal refusal = CheckResearch(*country, t, price);
        // The button is enabled only when nothing refuses the investment, and the hint set below
        // gives the reason otherwise.
        button->Enable(refusal == eResearchRefusal::kNone);
        switch (refusal) {
            case eResearchRefusal::kNone: button->SetHint(Text("research_invest_hint")); break;
            case eResearchRefusal::kMaxLevel:
            case eResearchRefusal::kNotResearchable: button->SetHint(Text("research_invest_hint_max_level_reached")); break;
            case eResearchRefusal::kMaxInvestment: button->SetHint(Text("research_invest_hint_max_investment")); break;
            case eResearchRefusal::kNoPrice:
            case eResearchRefusal::kNotEnoughPP:
                button->SetHint(Format(Text("research_invest_hint_not_enough_pp"), shownPrice).c_str());
                break;
        }
    }
}

void cDialogResearchu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == kClose) {
        CloseTopDialogs(1);
        return;
    }
    // Id 1053 gives row 3, which is technology 4 in kTechnologies. Ids of other controls fall
    // outside 0 to 5 and are ignored.
    const int row = controlId - kInvestBase;
    if (row < 0 || row >= kRows) return;
    if (cCountry* country = Country()) {
        const int t = kTechnologies[row];
        // The price is worked out again from the country's present values, not taken from the text
        // in the price box.
        InvestInResearch(*country, t, ResearchPrice(*country, t));
    }
    // Runs for every invest press, as one investment can change what the other rows may still do.
    Refresh();
}

void cDialogResearchu::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Only the key going down counts, so one stroke does not act twice.
    if (keyDown && (key == VK_RETURN || key == VK_ESCAPE)) PressButton(kClose);
}
