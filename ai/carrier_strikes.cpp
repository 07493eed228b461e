// The computer's carriers: each strikes once an impulse at the strongest target of the first kind its
// country ranks highest, as far as the strike's own check allows. The player's view of the sea stays his.
#include "ai/country_ai.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "countries/country.h"
#include "game/air_strikes.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int32_t kStrikeHighlightBit = 2;
// Kinds run from 0 to 8 and index the country's carrierTargetsPriorities, so that table needs at
// least nine entries.
constexpr int kCarrierTargetKinds = 9;

// What a sea node showed its viewer before the computer looked: put back after the strikes.
struct sNodeView {
    int id = 0;
    std::array<int, kShipTypes> ownShips{};
    std::array<int, kShipTypes> alliedShips{};
    std::array<int, kShipTypes> visibleEnemyShips{};
    cUnit* shownOwnUnit = nullptr;
    cUnit* shownEnemyUnit = nullptr;
    // Ships are noted by ID rather than by pointer, since a strike may sink one before the view is
    // put back.
    std::vector<std::pair<int, int>> spotted;  // ship ID, spotted level
};

class cViewKeeper;
// Lets FindCarrierTargets reach the keeper without a parameter. While it is null, the visibility
// that method computes is not put back.
cViewKeeper* gViewKeeper = nullptr;  // the keeper of the running carrier strikes

// Remembers every node the strikes recompute; on leaving (a worker stop included) the viewer gets them back.
class cViewKeeper {
public:
    explicit cViewKeeper(cGame& game) : game_(game), viewer_(game.seaGraph.GetViewingCountry()) { gViewKeeper = this; }
    ~cViewKeeper() {
        gViewKeeper = nullptr;
        GameLockGuard lock(__FILE__, __LINE__);
        Restore();
    }
    cViewKeeper(const cViewKeeper&) = delete;
    cViewKeeper& operator=(const cViewKeeper&) = delete;
    // Remembers the node once, before its first recomputation.
    void Keep(int nodeId) {
        if (!game_.seaGraph.IsValidId(nodeId)) return;
        // The first picture has to stay. If two carriers share a node, a second saving would
        // record the view computed for the computer and hand that back to the player.
        for (const sNodeView& view : views_)
            if (view.id == nodeId) return;
        const sWezelGrafuMorz& node = game_.seaGraph.Node(nodeId);
        sNodeView view;
        view.id = nodeId;
        view.ownShips = node.ownShips;
        view.alliedShips = node.alliedShips;
        view.visibleEnemyShips = node.visibleEnemyShips;
        view.shownOwnUnit = node.shownOwnUnit;
        view.shownEnemyUnit = node.shownEnemyUnit;
        // Fleets of all owners at the node are included, so the spotted levels go back together
        // with the ship counts.
        for (const cFleet* fleet : game_.fleets)
            if (fleet->node == nodeId)
                for (const cJednostkaMorska* ship : fleet->ships) view.spotted.emplace_back(ship->id, ship->spottedLevel);
        views_.push_back(std::move(view));
    }
    void Restore() {
        game_.seaGraph.SetViewingCountry(viewer_);
        for (const sNodeView& view : views_) {
            sWezelGrafuMorz& node = game_.seaGraph.Node(view.id);
            node.ownShips = view.ownShips;
            node.alliedShips = view.alliedShips;
            node.visibleEnemyShips = view.visibleEnemyShips;
            // A ship shot down since is shown no more.
            node.shownOwnUnit = Alive(view.shownOwnUnit) ? view.shownOwnUnit : nullptr;
            node.shownEnemyUnit = Alive(view.shownEnemyUnit) ? view.shownEnemyUnit : nullptr;
            // A ship sunk in the meantime matches no ID and is passed over.
            for (const auto& [id, level] : view.spotted)
                for (cJednostkaMorska* ship : game_.units.navalUnits)
                    if (ship->id == id) ship->spottedLevel = level;
        }
        views_.clear();
    }

private:
    // Compares the pointer with the list of existing naval units without following it, because the
    // ship it pointed to may be gone.
    bool Alive(const cUnit* unit) const {
        return unit && std::find(game_.units.navalUnits.begin(), game_.units.navalUnits.end(), unit) !=
                           game_.units.navalUnits.end();
    }
    cGame& game_;
    int viewer_;
    std::vector<sNodeView> views_;
};

// Owner 0 and IDs without a country are no enemies, so IsAtWar is asked just about countries that
// exist.
bool EnemyOf(const cGame& game, int countryId, int other) {
    return other != 0 && game.countries.ById(other) && game.relations.IsAtWar(countryId, other);
}

}  // namespace

// Replaces the content of `out` with the hexes of one target kind within the fleet's reach. Kind 0
// looks at linked ports; 5 to 8 look at the coast of the fleet's node. An invalid node or kind
// gives an empty list, which the caller takes as a reason to try the next kind.
void cCountryAI::FindCarrierTargets(cFleet& fleet, int kind, std::vector<sHexCoord>& out) {
    out.clear();
    cGame& game = AiGame();
    if (!game.map || !game.seaGraph.IsValidId(fleet.node) || kind < 0 || kind >= kCarrierTargetKinds) return;
    if (kind >= 1 && kind <= 4) return;  // kinds the data may rank that never offer a target
    const int owner = fleet.owner;
    GameLockGuard lock(__FILE__, __LINE__);
    sWezelGrafuMorz& node = game.seaGraph.Node(fleet.node);
    std::vector<int> linked;
    for (const sSeaEdge& edge : node.edges)
        if (game.seaGraph.IsValidId(edge.neighbour)) linked.push_back(edge.neighbour);
    // Keep comes before the calculation, here and in the loop, because the calculation overwrites
    // what the node shows. The linked nodes are calculated too, as kind 0 reads their visible
    // enemy ships.
    if (gViewKeeper) gViewKeeper->Keep(node.id);
    CalculateNavalVisibilityFor(node, owner, false);
    for (const int id : linked) {
        if (gViewKeeper) gViewKeeper->Keep(id);
        CalculateNavalVisibilityFor(game.seaGraph.Node(id), owner, false);
    }
    const cMap& map = *game.map;
    if (kind == 0) {
        for (const int id : linked) {
            const sWezelGrafuMorz& port = game.seaGraph.Node(id);
            // The visible ships make the port worth a look, but the target is the port's hex, so a
            // spotted enemy unit must stand there as well.
            if (!port.IsPort() || port.CountVisibleEnemyShips() <= 0 || !map.IsInside(port.column, port.row)) continue;
            const sHex& hex = map.GetHex(port.column, port.row);
            if (hex.unit && hex.unit->IsSpotted() && EnemyOf(game, owner, hex.unit->owner)) out.push_back({hex.column, hex.row});
        }
        return;
    }
    // Two flags cover four kinds: 5 is an air unit on a city, 6 an air unit in the open, 7 a land
    // unit on a city and 8 a land unit in the open.
    const bool air = kind == 5 || kind == 6;
    const bool city = kind == 5 || kind == 7;
    for (const sHexCoord& at : map.GetCoastalHexes(fleet.node)) {
        const sHex& hex = map.GetHex(at.column, at.row);
        if (!hex.unit || (hex.unit->GetCategory() == kCategoryAir) != air) continue;
        if (!air && hex.unit->GetCategory() != kCategoryLand) continue;
        if (city) {
            // On a city the controller of the hex decides and the unit need not be spotted; in the
            // open the unit itself must be spotted and belong to an enemy.
            if (!hex.city || !EnemyOf(game, owner, hex.controller)) continue;
        } else if (hex.city || !hex.unit->IsSpotted() || !EnemyOf(game, owner, hex.unit->owner)) {
            continue;
        }
        out.push_back(at);
    }
}

void cCountryAI::ShowComputerStrike(sCombatResult& result, int column, int row, bool targetSpotted) {
    cGame& game = AiGame();
    // The strike has already happened when this is called, so the caller passes whether the target
    // was spotted beforehand. Otherwise the display would depend on a unit that may no longer
    // exist.
    const bool shown = targetSpotted && game.controller.showActions && game.map && game.map->IsInside(column, row);
    if (shown) {
        CentreOn(column, row);
        Pause("Delay/AICombatBefore");
        {
            GameLockGuard lock(__FILE__, __LINE__);
            game.map->GetHex(column, row).SetHighlight(*game.map, kStrikeHighlightBit, -1);
        }
        Pause("Delay/AICombatBefore");
    }
    if (shown) {
        Pause("Delay/AICombatAfter");
        ShowCombatResult(result);
    }
    // Runs whether or not anything was shown, so the result is empty on return; the highlight is
    // likewise removed without asking `shown`.
    result.Clear();
    if (game.map && game.map->IsInside(column, row)) {
        GameLockGuard lock(__FILE__, __LINE__);
        game.map->GetHex(column, row).ClearHighlight(*game.map, kStrikeHighlightBit, true);
    }
}

void cCountryAI::CarrierStrikes() {
    cGame& game = AiGame();
    if (!country || !game.map) return;
    const int countryId = country->id;
    // Kinds by priority, highest first; equal priorities keep the lower kind first.
    std::array<int, kCarrierTargetKinds> kinds{};
    for (int kind = 0; kind < kCarrierTargetKinds; ++kind) kinds[static_cast<size_t>(kind)] = kind;
    const auto& priorities = country->aiData.carrierTargetsPriorities;
    // Priorities of 9 for kinds 7 and 8 and of 4 for kind 5 give the order 7, 8, 5. The sort must
    // be stable to keep 7 before 8.
    std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) {
        return priorities[static_cast<size_t>(a)] > priorities[static_cast<size_t>(b)];
    });

    std::vector<cJednostkaMorska*> ships;
    ListOwnShips(ships);
    // IDs instead of pointers: ships may be lost while the carriers strike in turn, so each
    // carrier is looked up again just before its strike.
    std::vector<int> carriers;
    for (const cJednostkaMorska* ship : ships)
        if (ship->GetType() == kAircraftCarrier) carriers.push_back(ship->id);
    if (carriers.empty()) return;

    cCombatDraws ownDraws;
    // Shared draws are used if airDraws is set; otherwise one local set serves all the carriers of
    // this call.
    cCombatDraws& draws = airDraws ? *airDraws : ownDraws;
    // Held in an optional so that the view can be put back by reset() before the end of the
    // method, while an early exit still restores it through the destructor.
    std::optional<cViewKeeper> keeper(std::in_place, game);
    std::vector<sHexCoord> hexes;
    for (const int id : carriers) {
        cJednostkaMorska* carrier = nullptr;
        for (cJednostkaMorska* ship : game.units.navalUnits)
            if (ship->id == id && ship->owner == countryId) carrier = ship;
        if (!carrier || carrier->airstrikeDone || carrier->hitPoints < carrier->OwnerConstants().Int(kSlotCarrierFightingHp))
            continue;
        if (!carrier->fleet) {
            Log(L"WARNING: %s - carrier %s (ID=%i) has no fleet, no strike", country->name, carrier->GetName(), id);
            continue;
        }
        // Goes down the ranking until a kind offers an allowed target. The order given for it ends
        // the loop, even when it is refused, so a carrier gets at most one order per call.
        for (const int kind : kinds) {
            FindCarrierTargets(*carrier->fleet, kind, hexes);
            // The strongest unit among the targets the strike's check allows; the first of equals.
            sHex* target = nullptr;
            float best = 0.0f;
            {
                GameLockGuard lock(__FILE__, __LINE__);
                for (const sHexCoord& at : hexes) {
                    sHex& hex = game.map->GetHex(at.column, at.row);
                    // An empty refusal text means that the strike is allowed.
                    if (!hex.unit || !StrikeRefusal(game, *carrier, hex, countryId, false).empty()) continue;
                    const auto* unit = dynamic_cast<const cJednostka*>(hex.unit.get());
                    const float strength = unit ? unit->CurrentStrength() : 0.0f;
                    // The test for a missing target lets the first allowed hex win even at
                    // strength 0; after that a unit must be strictly stronger to replace it.
                    if (!target || strength > best) {
                        target = &hex;
                        best = strength;
                    }
                }
            }
            if (!target) continue;
            sCombatResult result;
            bool spotted = false;
            std::wstring refusal;
            {
                GameLockGuard lock(__FILE__, __LINE__);
                // Read before the strike, which may destroy the unit and leave the hex empty.
                spotted = target->unit->IsSpotted();
                bool lives = true;
                Log(L"[AI]: %s - carrier %s strikes (%i,%i), target kind %i", country->name, carrier->GetName(),
                    target->column, target->row, kind);
                refusal = OrderStrike(game, *carrier, *target, countryId, false, result, draws, lives);
            }
            if (!refusal.empty()) {
                Refused(L"carrier strike on " + std::to_wstring(target->column) + L"," + std::to_wstring(target->row) +
                        L": " + refusal);
                break;
            }
            ++turnCounts.carrierStrikes;
            // Called after the lock is released, because the display pauses and takes the lock
            // itself for its short changes to the map.
            ShowComputerStrike(result, target->column, target->row, spotted);
            break;
        }
    }
    // The player's view goes back before the unit lists are built, so they are not made while the
    // computer's view of the sea is in place.
    keeper.reset();
    BuildUnitLists();
}
