// The diplomacy panel: the country that controls the selected hex as the moving country sees it, and the
// diplomatic acts on it (on a foreign country: war, pressure, coup; on the own country: its alliance entry,
// elections and orientation), with the declaration's question and the orientation choice.
#pragma once

#include <cstdint>
#include <memory>

#include "game/diplomacy_order.h"
#include "ui/panel.h"

class cGame;

class cDiplomacyPanel : public cPanel, public cDiplomacyPanelInterface {
public:
    enum : int {
        kFirst = kDiplomacyPanelFrame,
        kLast = kDiplomacyPanelWarList,
    };

    cDiplomacyPanel();

    // Shows the selected hex's controller. Main thread, under the game lock.
    void Refresh() override;
    // Moves the panel's controls and layout entries; false when it would leave the screen.
    bool ShiftControls(int dx, int dy);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnRender(float elapsed) override;

    const sDiplomacyPanelView& View() const { return view_; }
    int Pending() const { return orders_ ? orders_->Pending() : 0; }

private:
    void OpenDeclarationQuestion(const std::wstring& question) override;
    void OpenOrientationChoice(int countryId, bool elections) override;
    void ShowResult(const std::wstring& title, const std::wstring& text, bool belowTop) override;
    void OpenChild(cDialog* child);

    sDiplomacyPanelView view_;
    std::unique_ptr<cDiplomacyPanelOrders> orders_;
    cGame* ordersGame_ = nullptr;
    uint64_t childSerial_ = 0;  // the open child dialog; 0 none
};

cDiplomacyPanel* DiplomacyPanel();
// Refreshes the diplomacy panel when it exists; asked for on the worker, it runs on the main thread.
void RefreshDiplomacyPanel();
