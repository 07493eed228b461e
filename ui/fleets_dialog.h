// The fleets dialog: the current country's fleets in one sea node, their formation, stance, names and moves,
// and the ships of one selected fleet with their commands.
#pragma once

#include <vector>

#include "framework/texture.h"
#include "ui/map_pick_dialog.h"

class CDXUTListBox;
class cFleet;
class cJednostkaMorska;
class cUnit;

class cDialogFlot : public cMapPickDialog {
public:
    enum : int {
        kLayoutId = 550,
        kTitle = 551,
        kPicture = 552,  // a rectangle of its own: the ship list keeps its place
        kFleetsTitle = 553,
        kFleets = 555,
        kRenameFleet = 556,
        kMoveFleet = 557,
        kActive = 558,
        kFormationTitle = 559,
        kRegular = 560,
        kRaiders = 561,
        kShipsTitle = 562,
        kShipsHint = 563,
        kShips = 564,
        kNewFleet = 566,
        kTransfer = 567,
        kRenameShip = 568,
        kCommander = 569,
        kRepair = 570,
        kDisband = 571,
        kUnload = 572,
        kRecon = 573,
        kStrike = 574,
        kBombard = 575,
        kCargoTitle = 576,
        kCargo = 577,
        kClose = 578,
    };
    // What the dialog waits for while a child dialog or the map has the player.
    enum ePending : int {
        kNone = 0,
        kRenamingFleet = 1,
        kRenamingShip = 2,
        kTransferring = 3,
        kBombarding = 5,
        kStriking = 6,
        kReconnoitring = 7,
        kUnloading = 8,
        kChoosingCommander = 9,
    };

    explicit cDialogFlot(int seaNode);
    ~cDialogFlot() override;
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    // Refills the fleets of the node; -1 keeps the selection. Returns the number of rows.
    int FillFleetList(int fleetId);
    void SelectFleets();
    // Refills the ships of the one selected fleet, keeping the ship of the ID selected.
    void FillShipList(int shipId);
    void BuildFleetCommands();
    // A fleet or ship leaving the game leaves the selection.
    void ForgetFleet(const cFleet& fleet);
    void ForgetShip(const cUnit& ship);
    // The selected fleets go to the node (the map's click in the fleet move mode).
    void MoveSelectedFleets(int seaNode);

    int SeaNode() const { return node_; }
    const std::vector<cFleet*>& SelectedFleets() const { return fleets_; }
    const std::vector<cJednostkaMorska*>& SelectedShips() const { return ships_; }
    // The selected ship when exactly one is.
    cJednostkaMorska* SingleShip() const { return ships_.size() == 1 ? ships_.front() : nullptr; }
    // The ship of the map order waiting for a click: the recon's carrier, else the single selected ship.
    cJednostkaMorska* MapShip() const { return reconShip_ ? reconShip_ : SingleShip(); }
    int Pending() const { return pending_; }

protected:
    // Back on top after a child dialog or a pick on the map: what the child answered is carried out, the
    // lists refilled with the selection kept, and the dialog shown after its delay (closed when no fleet of
    // the node is left).
    void Resumed() override;
    const char* CalledOffKey() const override { return "fleets_order_called_off"; }

private:
    CDXUTListBox* List(int id);
    void SetCommand(int id, bool enabled, const char* hintKey);
    // The nodes every selected fleet reaches.
    std::vector<int> CommonDestinations();
    void SplitShips();
    void OpenTransferChoice();
    void Disband();
    void LoadDefaultPicture();
    // The single selected ship's picture, hidden for none or several.
    void ShowPicture();

    int node_;
    std::vector<cFleet*> fleets_;
    std::vector<cJednostkaMorska*> ships_;
    int pending_ = kNone;
    cJednostkaMorska* reconShip_ = nullptr;
    cTexture picture_;
    int pictureShip_ = -1;  // the ID whose picture is loaded
};

// The fleets dialog on the dialog stack, or null.
cDialogFlot* FindFleetsDialog();
