// The player's assault plans: kept by the controller, built and fought through the map click.
#include "game/player_assault.h"
#include "countries/country.h"

#include "framework/preferences.h"
#include "game/air_orders.h"
#include "game/air_strikes.h"
#include "game/game.h"
#include "game/order_seam.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "game/naval_kill.h"
#include "units/assault_plan.h"
#include "units/convoy.h"
#include "units/combat_result.h"
#include "units/land_bombardment.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/naval_visibility.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

#include "kit/poison.h"

namespace {

// The assault plan's orders of the seam, answered by the game.
class cGameOrders final : public cOrderSeam {
public:
    // Keeps a reference to the game, which must outlive this object.
    explicit cGameOrders(cGame& game) : game_(game) {}

    bool HasAssaultPlan() override { return game_.controller.assaultPlan != nullptr; }
    bool ClickWithAssaultPlan(sHex& hex) override { return game_.ClickWithAssaultPlan(hex); }
    bool CreateAssaultPlan(cUnit& previous, sHex& clicked) override { return game_.CreateAssaultPlan(previous, clicked); }
    void ShowCombatResult(bool dialogUnitUsed) override { game_.ShowCombatResult(dialogUnitUsed); }
    cUnit* DialogUnit() override { return game_.Host().FleetsDialogShip(); }
    bool DialogHasFleet() override { return game_.Host().FleetsDialogHasFleet(); }
    // The fleets to move are those selected in the host's fleets dialog; only the target node
    // comes from the map click.
    void MoveSelectedFleets(int seaNode) override {
        GameLockGuard lock(__FILE__, __LINE__);
        game_.Host().MoveFleetsDialogSelection(seaNode);
    }
    void ResumeTopDialog() override { game_.Host().ResumeHiddenTopDialog(); }
    // A unit that is not a ship is ignored, here and in the sea zone variant below.
    void NavalReconOfHex(cUnit& unit, sHex& hex) override {
        GameLockGuard lock(__FILE__, __LINE__);
        if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) ship->NavalReconOfHex(hex.column, hex.row);
    }
    void NavalReconOfSeaZone(cUnit& unit, int seaNode) override {
        GameLockGuard lock(__FILE__, __LINE__);
        if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) ship->NavalReconOfSeaZone(seaNode);
    }
    // The player's deployment of a reserve ship, through the deployment's check.
    void FormFleet(cUnit& unit, int seaNode) override {
        GameLockGuard lock(__FILE__, __LINE__);
        // A ship is deployed to a sea node and not to a hex, so column and row are passed as -1.
        DeployFromPool(unit, {-1, -1, seaNode}, game_.CurrentCountryId());
    }
    void UnloadSeaTransport(cUnit& unit, sHex& hex) override {
        auto* ship = dynamic_cast<cJednostkaMorska*>(&unit);
        // The node is read before anything happens to the ship, because the visibility update at
        // the end needs it when ship and fleet may already be gone.
        const int node = ship && ship->fleet ? ship->fleet->node : -1;
        if (!ship || !ship->carriedUnit || !game_.seaGraph.IsValidId(node)) return;
        const sWezelGrafuMorz& port = game_.seaGraph.Node(node);
        // Unloaded into a port whose main hex holds the city that supplies the unit.
        GameLockGuard lock(__FILE__, __LINE__);
        // Held in its own pointer, so the land unit can still be reached after the unload,
        // whatever that does to the ship's carriedUnit.
        cJednostkaLadowa* land = ship->carriedUnit;
        // A result other than 0 uses up the ship. KillNavalUnit is told to spare the cargo, so the
        // land unit lives on, but ship and unit are deleted and must not be touched afterwards. It
        // takes the game lock again while this method holds it, so the lock has to allow nesting.
        if (ship->UnloadSeaTransport(hex.column, hex.row, port.column, port.row) != 0) {
            land->spottedLevel = 6;
            KillNavalUnit(*ship, false);
        }
        CalculateNavalVisibilityFor(game_.seaGraph.Node(node), game_.CurrentCountryId(), false);
    }
    // The node of the ship's fleet as the current country sees it now.
    void RecomputeNavalVisibility(cUnit& unit) override {
        auto* ship = dynamic_cast<cJednostkaMorska*>(&unit);
        // A unit that is no ship, or a ship without a fleet, gives -1 and ends at the check below.
        const int node = ship && ship->fleet ? ship->fleet->node : -1;
        if (!game_.seaGraph.IsValidId(node)) return;
        GameLockGuard lock(__FILE__, __LINE__);
        CalculateNavalVisibilityFor(game_.seaGraph.Node(node), game_.CurrentCountryId(), false);
    }
    // Keeps the controller's plan free of pointers to deleted units. It can destroy the plan, so
    // code that may kill units must not hold a reference to the plan across that step.
    void ForgetUnit(const cUnit* unit) override {
        cAssaultPlan* plan = game_.controller.assaultPlan.get();
        if (!plan || !unit) return;
        plan->RemoveAttacker(unit);
        // A plan that lost its defender or its last attacker has nothing left to fight.
        if (plan->defender == unit || plan->CountDirections() == 0) game_.controller.ClearAssaultPlan();
    }

    // The air orders (air_orders.cpp).
    bool AirReconOfHex(cUnit& unit, sHex& hex) override {
        cCombatDraws draws;
        // Starts as false, so the caller is told that a unit died unless PlayerAirRecon reports
        // otherwise.
        bool nobodyKilled = false;
        PlayerAirRecon(game_, unit, hex, draws, nobodyKilled);
        return nobodyKilled;
    }
    void AirReconOfSeaZone(cUnit& unit, int seaNode, bool afterHexRecon) override {
        cCombatDraws draws;
        PlayerAirReconOfSeaZone(game_, unit, seaNode, draws, afterHexRecon);
    }
    void AirFight(cUnit& target, cUnit& attacker) override {
        cCombatDraws draws;
        PlayerAirFight(game_, target, attacker, draws);
    }
    void RebaseTo(cUnit& unit, sHex& hex) override { PlayerRebase(game_, unit, hex); }
    int MarkTargets(cUnit& unit, int mode) override { return MarkAirTargets(game_, unit, mode); }

    // The convoys dialog's route on the map.
    bool ConvoyDialogOpen() override { return game_.Host().ConvoysDialogOpen(); }
    // The dialog learns the departure port first; the destinations are then marked for the current
    // country, if there is one and the convoy table exists.
    void MarkConvoyDestinations(int departureNode) override {
        game_.Host().ConvoysDialogDeparture(departureNode);
        const cCountry* country = game_.controller.GetCurrentCountry();
        if (game_.convoyTable && country) game_.convoyTable->MarkConvoyDestinations(country->id, departureNode);
    }
    void CreateConvoy(int destinationNode) override { game_.Host().ConvoysDialogDestination(destinationNode); }
    void ShowConvoysDialog() override { game_.Host().ShowConvoysDialog(); }

    // The strikes (air_strikes.cpp): the check, then the act; a refusal is logged as an ERROR.
    bool BombardHex(cUnit& attacker, sHex& hex) override {
        GameLockGuard lock(__FILE__, __LINE__);
        // Cleared before the order, so a refused strike cannot leave the previous combat's result
        // to be shown as its own.
        game_.lastCombatResult.Clear();
        // Starts as true: a refused strike that leaves it alone counts the attacker as living.
        bool lives = true;
        const std::wstring refusal = OrderStrike(game_, attacker, hex, game_.CurrentCountryId(), true,
                                                 game_.lastCombatResult, StrikeDraws(), lives);
        if (!refusal.empty()) Log(L"ERROR: the player's air strike was refused: %s", refusal);
        return lives;
    }
    bool NuclearStrike(cUnit& attacker, sHex& hex) override {
        GameLockGuard lock(__FILE__, __LINE__);
        game_.lastCombatResult.Clear();
        const std::wstring refusal =
            OrderNuclearStrike(game_, attacker, hex, game_.CurrentCountryId(), game_.lastCombatResult, StrikeDraws());
        if (!refusal.empty()) Log(L"ERROR: the player's nuclear strike was refused: %s", refusal);
        return true;
    }
    // The fleets dialog's fleet fires with the ships selected in it (their marks).
    bool ShoreBombard(sHex& hex) override {
        // With no ship in the dialog the pointer is null, the cast gives null as well, and the
        // answer is that nothing was hit.
        auto* ship = dynamic_cast<cJednostkaMorska*>(game_.Host().FleetsDialogShip());
        if (!ship || !ship->fleet) return false;
        GameLockGuard lock(__FILE__, __LINE__);
        game_.lastCombatResult.Clear();
        bool hit = false;
        const std::wstring refusal =
            OrderShoreBombard(game_, *ship->fleet, hex, game_.CurrentCountryId(), false, game_.lastCombatResult, hit);
        if (!refusal.empty()) Log(L"ERROR: the player's shore bombardment was refused: %s", refusal);
        return hit;
    }

private:
    // Not owned.
    cGame& game_;
};

// Looks the delay up by its ini key, since gDelays has the same order as DelaySettingsTable. A
// missing key gives 0, which ShowCombatResult takes as no result dialog.
int HumanCombatResultDelay() {
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string_view(DelaySettingsTable[i].iniKey) == "Delay/HumanCombatResult") return static_cast<int>(gDelays[i]);
    return 0;
}

}  // namespace

// The class is local to this file, so this is how other code gets one; the caller owns it.
std::unique_ptr<cOrderSeam> MakeGameOrders(cGame& game) { return std::make_unique<cGameOrders>(game); }

// --- The controller's plan ---

void cPlayerController::SetAssaultPlan(const cAssaultPlan& plan) { assaultPlan = std::make_unique<cAssaultPlan>(plan); }

// Destroys the plan, which leaves references to it dangling. Harmless to call without a plan.
void cPlayerController::ClearAssaultPlan() { assaultPlan.reset(); }

// A plan with attackers from two or more directions is dropped when its defender was already
// attacked or one of its attackers has already attacked. A plan with a single direction is left
// alone. Example: a defender with wasAttacked set may be fought by one unit, but adding a second
// attacker ends the plan.
void cPlayerController::ValidateAssaultPlan() {
    if (!assaultPlan) return;
    const cAssaultPlan& plan = *assaultPlan;
    if (plan.CountDirections() <= 1) return;
    bool attackedBefore = plan.defender && plan.defender->wasAttacked;
    for (const cJednostka* attacker : plan.attackers)
        if (attacker && attacker->attacked) attackedBefore = true;
    if (attackedBefore) ClearAssaultPlan();
}

// --- The orders ---

bool cGame::ClickWithAssaultPlan(sHex& hex) {
    // The plan is stored by its defender's hex. A click there fights the assault, a click on a hex
    // beside it adds or removes the attacker standing there, and any other click cancels. False
    // means the plan is over.
    cPlayerController& pc = controller;
    if (!pc.assaultPlan) return false;
    cAssaultPlan& plan = *pc.assaultPlan;
    const int current = CurrentCountryId();

    if (hex.column == plan.column && hex.row == plan.row) {
        Log(L"Player action: Executing assault ");
        lastCombatResult.Clear();
        bool fought = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // The fight runs on a copy. A unit deleted during it is reported to ForgetUnit, which
            // may destroy the controller's plan and with it the object behind the plan reference.
            // From here on that reference is not used.
            cAssaultPlan fighting = plan;
            fought = fighting.Resolve(lastCombatResult);
        }
        // The plan is spent whether or not it was fought, and the odds display is refreshed after
        // it is gone.
        pc.ClearAssaultPlan();
        host_->UpdateAttackOdds();
        // A plan that lost its units is a refusal: the order is logged as failed and the game goes on.
        if (!fought) {
            Log(L"ERROR: while executing assault! no pointer to att. or_def.?");
            return false;
        }
        // Called after the block above has released the game lock.
        ShowCombatResult(pc.Orders().DialogUnit() != nullptr);
        return false;
    }

    // Counted from the defender's hex to the clicked one, which is how the plan numbers its
    // attackers' slots. An empty refusal text means the unit may take part.
    const eHexDirection direction = cMap::DirectionBetween(plan.column, plan.row, hex.column, hex.row);
    if (direction == HEX_NONE || !hex.unit || !AssaultAttackerRefusal(hex.unit, current).empty()) {
        Log(L"Player action: assault plan canceled");
        pc.ClearAssaultPlan();
        host_->UpdateAttackOdds();
        return false;
    }
    // A second click on the same attacker takes it out again. Its slot is the direction just
    // computed.
    if (plan.IsAttacker(hex.unit)) {
        plan.ClearAttacker(direction);
        if (plan.CountDirections() == 0) {
            Log(L"Player action: Last unit removed from assault plan / assault plan canceled");
            pc.ClearAssaultPlan();
            pc.ValidateAssaultPlan();
            host_->UpdateAttackOdds();
            return false;
        }
        Log(L"Player action: Unit removed from assault");
    } else {
        // The cast has no check of its own and relies on AssaultAttackerRefusal having let the
        // unit through.
        plan.SetAttacker(direction, static_cast<cJednostka*>(hex.unit));
        Log(L"Player action: Unit added to assault plan");
    }
    // This may destroy the plan when the new attacker breaks the rule for several directions, so
    // the plan reference must not be used after it.
    pc.ValidateAssaultPlan();
    host_->UpdateAttackOdds();
    return true;
}

// Two orders of selection lead to a plan: enemy first and then the own attacker, or own land unit
// first and then the enemy. In both, the plan takes the defender's hex as its centre. False leaves
// the controller without a plan and changes nothing.
bool cGame::CreateAssaultPlan(cUnit& previous, sHex& clicked) {
    cPlayerController& pc = controller;
    if (pc.assaultPlan) return false;
    const int current = CurrentCountryId();
    // Hexes without a direction between them cannot form a plan.
    const eHexDirection towardClicked = HexDirectionTo(previous.column, previous.row, clicked.column, clicked.row);
    if (towardClicked == HEX_NONE) return false;
    auto* previousUnit = dynamic_cast<cJednostka*>(&previous);
    auto* clickedUnit = dynamic_cast<cJednostka*>(clicked.unit.get());
    if (!previousUnit || !clickedUnit) return false;
    // Both countries are looked up first, so the relations are not asked about an owner that is
    // not in the list.
    auto atWarWithCurrent = [&](const cUnit& unit) {
        return countries.ById(current) && countries.ById(unit.owner) && relations.IsAtWar(current, unit.owner);
    };

    cAssaultPlan plan;
    if (AssaultAttackerRefusal(clickedUnit, current).empty() && atWarWithCurrent(previous) &&
        !previousUnit->wasAttacked) {
        // The enemy was selected first: it defends, the clicked unit attacks from its side.
        plan.defender = previousUnit;
        // The direction runs from previous to clicked, here from defender to attacker, so it fits
        // the slot as it is.
        plan.column = previous.column;
        plan.row = previous.row;
        plan.SetAttacker(towardClicked, clickedUnit);
    } else if (previous.GetCategory() == kCategoryLand && previous.owner == current &&
               previousUnit->GetActionPoints() > 0 && atWarWithCurrent(*clickedUnit)) {
        plan.defender = clickedUnit;
        plan.column = clicked.column;
        plan.row = clicked.row;
        // Here the attacker is the previous unit, so the direction runs from attacker to defender
        // and has to be turned round to name the attacker's side as seen from the defender.
        plan.SetAttacker(OppositeDirection(towardClicked), previousUnit);
    } else {
        return false;
    }
    Log(L"Player action: new assault plan created");
    // The controller stores its own copy, so the local plan may go out of scope.
    pc.SetAssaultPlan(plan);
    host_->UpdateAttackOdds();
    return true;
}

// With a delay set, the host shows the last result as the viewing country may see it. With delay 0
// there is no result dialog, so a top dialog whose unit gave the order is brought back here.
void cGame::ShowCombatResult(bool dialogUnitUsed) {
    const int delay = HumanCombatResultDelay();
    if (delay != 0)
        host_->ShowCombatResult(lastCombatResult.AsSeenBy(ViewingCountryId()), delay);
    else if (dialogUnitUsed)
        controller.Orders().ResumeTopDialog();
}
