// The orders of the map click that belong to air units, ships, fleets, convoys, landings, strikes and the
// assault plan: one seam, which the game fills as those parts arrive and tests fake.
#pragma once

#include <string>

class cUnit;
struct sHex;

// Every operation does nothing in this base; the parts that build them override it.
class cOrderSeam {
public:
    virtual ~cOrderSeam() = default;

    // --- What the top dialog holds (the fleets, convoys and units manager dialogs) ---
    // The first selected unit of the top dialog when its selection holds exactly one unit.
    virtual cUnit* DialogUnit() { return nullptr; }
    // Whether the fleets dialog has a fleet selected; whether any dialog is open to take a convoy's ports.
    virtual bool DialogHasFleet() { return false; }
    virtual bool ConvoyDialogOpen() { return false; }
    virtual void ResumeTopDialog() {}

    // --- Air units (modes 8-12) ---
    // Air reconnaissance of a land hex; true when neither side's unit was killed.
    virtual bool AirReconOfHex(cUnit&, sHex&) { return false; }
    // Air reconnaissance of a sea zone; `afterHexRecon` when it goes on from a port's land hex.
    virtual void AirReconOfSeaZone(cUnit&, int /*seaNode*/, bool /*afterHexRecon*/) {}
    virtual void NavalReconOfHex(cUnit&, sHex&) {}
    virtual void NavalReconOfSeaZone(cUnit&, int /*seaNode*/) {}
    // A strike on the hex (mode 8) by an air unit or a carrier; true while the attacker lives.
    virtual bool BombardHex(cUnit& /*attacker*/, sHex&) { return true; }
    virtual void AirFight(cUnit& /*target*/, cUnit& /*attacker*/) {}
    // True while the bomber lives.
    virtual bool NuclearStrike(cUnit&, sHex&) { return true; }
    virtual void RebaseTo(cUnit&, sHex&) {}
    // Highlights the targets of the unit's air order for the mode (8-11); returns how many.
    virtual int MarkTargets(cUnit&, int /*mode*/) { return 0; }
    // The combat-result dialog of the last combat (or, at delay 0 with a dialog unit, the top dialog resumed).
    virtual void ShowCombatResult(bool /*dialogUnitUsed*/) {}

    // --- Deployment (modes 1-3): a ship of the reserve forms a fleet in the port ---
    virtual void FormFleet(cUnit&, int /*seaNode*/) {}

    // --- Fleets and convoys (modes 13-17) ---
    virtual void MoveSelectedFleets(int /*seaNode*/) {}
    virtual void MarkConvoyDestinations(int /*departureNode*/) {}
    virtual void CreateConvoy(int /*destinationNode*/) {}
    virtual void ShowConvoysDialog() {}
    virtual void UnloadSeaTransport(cUnit& /*ship*/, sHex&) {}
    virtual void RecomputeNavalVisibility(cUnit& /*ship*/) {}
    // True when the fleet hit something.
    virtual bool ShoreBombard(sHex&) { return false; }

    // --- The assault plan (mode 7): steps 3 and 4 of the dispatch ---
    // Whether a plan exists. With one (mode 7) every click is the plan's: executed, cancelled, or a unit
    // added or removed; true when the plan goes on (the mode stays 7).
    virtual bool HasAssaultPlan() { return false; }
    virtual bool ClickWithAssaultPlan(sHex&) { return false; }
    // Without a plan: a click that creates one (true: created, the mode becomes 7).
    virtual bool CreateAssaultPlan(cUnit& /*previous*/, sHex& /*clicked*/) { return false; }
    // A unit is being deleted: its slot in the plan goes, and a plan without defender or attackers.
    virtual void ForgetUnit(const cUnit*) {}
};
