// The unit panel: the selected unit's picture, values and orders, with its rename, commanders, replacements
// and disband dialogs.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/texture.h"
#include "game/unit_panel_model.h"
#include "ui/panel.h"
#include "units/unit.h"

class cGame;

class cUnitPanel : public cPanel, public cUnitPanelInterface {
public:
    // Control ids beyond the model's: the frame range the drag moves, and the labels.
    enum : int {
        kFirst = kUnitPanelFrame,
        kLast = kUnitPanelNuclear,
    };

    cUnitPanel();
    ~cUnitPanel() override;

    // Shows the unit on the selected hex. Main thread, under the game lock.
    void Refresh();
    // Moves the panel's controls and layout entries; false when it would leave the screen.
    bool ShiftControls(int dx, int dy);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnRender(float elapsed) override;

    // What the last refresh showed (tests and the probe read it).
    const sUnitPanelView& View() const { return view_; }
    int Pending() const { return orders_ ? orders_->Pending() : 0; }

private:
    void OpenRename(const std::wstring& title, const std::wstring& prompt, const std::wstring& name) override;
    void OpenCommanders(cJednostka& unit) override;
    void OpenReplacements(cJednostka& unit) override;
    void OpenDisbandQuestion(const std::wstring& prompt) override;
    void OpenChild(cDialog* child);
    void LoadPicture(cGame& game);

    sUnitPanelView view_;
    std::unique_ptr<cUnitPanelOrders> orders_;
    cGame* ordersGame_ = nullptr;
    cTexture picture_;
    int pictureCategory_ = -1;  // the unit whose picture is loaded
    int pictureId_ = 0;
    uint64_t childSerial_ = 0;  // the open child dialog; 0 none
};

cUnitPanel* UnitPanel();
// Refreshes the unit panel when it exists; asked for on the worker, it runs on the main thread.
void RefreshUnitPanel();
