// The diplomacy panel's view and the diplomatic acts as checked orders of the current country.
#include "game/diplomacy_order.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "framework/string_texts.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace {

// Entry i belongs to value id i and to values[i] of the view, so all three must keep one order. A
// missing entry would compile as a null pointer and break the string building in
// DiplomacyPanelTextKeys.
const char* const kLabelKeys[kDiplomacyPanelValueIds.size()] = {
    "panel_diplo_country",     "panel_diplo_social_unrest", "panel_diplo_war_economy",
    "panel_diplo_alliance",    "panel_diplo_alliance_entry", "panel_diplo_orientation",
    "panel_diplo_zone_of_influence", "panel_diplo_political_strength"};

// In the order of the button ids: id 604 has index 2 and so the coup's key. The hint keys are made
// from these by adding "_hint".
const char* const kButtonKeys[kDiplomacyPanelButtonIds.size()] = {
    "panel_diplo_declare_war", "panel_diplo_extern_pressure", "panel_diplo_coupdetat",
    "panel_diplo_lower_war_entry", "panel_diplo_rise_war_entry", "panel_diplo_elections",
    "panel_diplo_change_orientation"};

// Indexed by a country's alliance value, 0 to 6; the view checks that range before it reads here.
const char* const kAllianceKeys[7] = {"diplomacy_country_neutral",        "diplomacy_country_allies",
                                      "diplomacy_country_axis",           "diplomacy_country_comintern",
                                      "diplomacy_country_allies_leader",  "diplomacy_country_axis_leader",
                                      "diplomacy_country_comintern_leader"};

int IndexOf(const auto& ids, int id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// This depends on the order of the enum: acts on one's own country stand from kDelayEntry on, acts
// against others before it. A new act placed on the wrong side would show its button for the wrong
// target.
bool IsOwnAct(eDiplomacyAct act) { return static_cast<int>(act) >= static_cast<int>(eDiplomacyAct::kDelayEntry); }

std::vector<std::vector<bool>> WarMatrix(const cGame& game) {
    const int n = game.countries.Count();
    // One extra row and column let IDs, which start at 1, index directly. Just the half with the
    // lower ID first is filled: a war of 3 and 7 is in wars[3][7], while wars[7][3] stays false.
    std::vector<std::vector<bool>> wars(n + 1, std::vector<bool>(n + 1));
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) wars[a][b] = game.relations.IsAtWar(a, b);
    return wars;
}

// The orientation an election or change brings, or -1 when the choice is not one the rules offer.
int ChosenOrientation(eDiplomacyAct act, int current, int asked) {
    if (current >= kFirmDemocracy && current <= kCommunistRegime) {
        // Elections in a firm democracy can only weaken it; a change softens a firm orientation.
        if (act == eDiplomacyAct::kElections) return current == kFirmDemocracy ? kProAllied : -1;
        // Adding 3 turns a firm orientation (0-2) into the leaning one at the same place (3-5), so
        // 1 becomes 4. The asked value is not looked at.
        return current + 3;
    }
    // A leaning country needs a real choice: an asked value of -1 or the current orientation is
    // not among the candidates and yields -1. An orientation outside the known ones has no
    // candidates and ends the same way.
    const std::vector<int> offered = OrientationCandidates(current);
    return std::find(offered.begin(), offered.end(), asked) != offered.end() ? asked : -1;
}

}  // namespace

const char* DiplomacyPanelLabelKey(int valueId) {
    int i = IndexOf(kDiplomacyPanelValueIds, valueId);
    // An unknown id gives an empty string rather than null, so callers can use the result as text.
    return i < 0 ? "" : kLabelKeys[i];
}

const char* DiplomacyPanelButtonKey(int buttonId) {
    int i = IndexOf(kDiplomacyPanelButtonIds, buttonId);
    return i < 0 ? "" : kButtonKeys[i];
}

std::vector<std::string> DiplomacyPanelTextKeys() {
    std::vector<std::string> keys;
    for (const char* key : kLabelKeys) {
        keys.push_back(key);
        keys.push_back(std::string(key) + "_hint");
    }
    for (const char* key : kButtonKeys) {
        keys.push_back(key);
        keys.push_back(std::string(key) + "_hint");
    }
    // The alliance names are values shown in a box and have no hint, so they go in without a
    // "_hint" partner.
    for (const char* key : kAllianceKeys) keys.push_back(key);
    for (const char* key : {"panel_diplo_flag_hint", "panel_diplo_war_with", "panel_diplo_war_with_hint"})
        keys.push_back(key);
    return keys;
}

const sDiplomacyPanelButton& sDiplomacyPanelView::Button(int id) const {
    int i = IndexOf(kDiplomacyPanelButtonIds, id);
    // An unknown id falls back to the first button, which keeps the returned reference valid. The
    // reference points into this view and must not outlive it.
    return buttons[i < 0 ? 0 : i];
}

sDiplomacyWorld DiplomacyWorldOf(cGame& game, std::function<int(int, int)> draw) {
    return sDiplomacyWorld{game.countries, game.relations, game.constants, std::move(draw)};
}

// The firm form of the orientation comes first, then the two other leanings; the current
// orientation is not offered. OnEvent takes an empty list to mean that no dialog is needed.
std::vector<int> OrientationCandidates(int orientation) {
    switch (orientation) {
        case kProAllied: return {kFirmDemocracy, kProAxis, kProCommunist};
        case kProAxis: return {kNationalistRegime, kProAllied, kProCommunist};
        case kProCommunist: return {kCommunistRegime, kProAxis, kProAllied};
        default: return {};
    }
}

sDiplomacyPanelView BuildDiplomacyPanelView(cGame& game) {
    const cCountry* actor = game.controller.GetCurrentCountry();
    // With no current country the actor is 0, and the view still describes the target but shows no
    // buttons.
    return BuildDiplomacyPanelView(game, actor ? actor->id : 0, game.controller.selectedHex);
}

sDiplomacyPanelView BuildDiplomacyPanelView(cGame& game, int actorId, const sHex* hex) {
    sDiplomacyPanelView view;
    view.actorId = actorId;
    const cCountry* target = hex ? game.countries.ById(hex->controller) : nullptr;
    // The view returned here keeps its defaults: a dash in each value, no wars and all buttons
    // hidden.
    if (!target) return view;
    view.targetId = target->id;
    view.values[0] = target->name;
    view.values[1] = Format(L"%.1f%%", target->socialUnrest);
    view.values[2] = Format(L"%.1f%%", target->warEconomy);
    // An alliance value outside 0 to 6 shows a dash instead of reading past the key table.
    view.values[3] = target->alliance >= 0 && target->alliance <= 6 ? KeyText(kAllianceKeys[target->alliance]) : L"-";
    view.values[4] = Format(L"%i%%", target->allianceEntry);
    // Values on their own, capitalised as the statistics and the orientation choice write them.
    cCountry::OrientationName(target->orientation, view.values[5], true);
    cCountry::ZoneOfInfluenceName(target->zoneOfInfluence, view.values[6], true);
    view.values[7] = Format(L"%i", target->politicalStrength);
    for (const auto& country : game.countries)
        if (country->id != target->id && country->isActive && game.relations.IsAtWar(country->id, target->id))
            view.wars.push_back(country->id);
    // Values and wars are already filled at this point, so an unknown actor loses just the
    // buttons, which stay hidden by default.
    if (!game.countries.ById(actorId)) return view;
    const sDiplomacyWorld world = DiplomacyWorldOf(game);
    const bool own = actorId == target->id;
    for (size_t i = 0; i < kDiplomacyPanelButtonIds.size(); ++i) {
        // The button's control id is also the number of its act, so the ids in the layout and the
        // values of eDiplomacyAct must change together.
        const auto act = static_cast<eDiplomacyAct>(kDiplomacyPanelButtonIds[i]);
        sDiplomacyPanelButton& button = view.buttons[i];
        // The target decides which half of the buttons appears: the actor's own country gets the
        // internal acts, any other country the acts against it.
        button.shown = IsOwnAct(act) == own;
        if (!button.shown) continue;
        // CarryOutDiplomacy asks the same check before acting, so an enabled button and an
        // accepted order follow one set of rules. Its text, when there is one, replaces the
        // button's standard hint.
        sDiplomacyAnswer answer = CheckDiplomacyAct(world, act, actorId, target->id);
        button.enabled = answer.allowed;
        button.hint = answer.text.empty() ? KeyText((std::string(kButtonKeys[i]) + "_hint").c_str()) : answer.text;
    }
    return view;
}

sDiplomacyResult CarryOutDiplomacy(cGame& game, eDiplomacyAct act, int targetId, int orientation,
                                   std::function<int(int, int)> draw) {
    sDiplomacyResult result;
    GameLockGuard lock(__FILE__, __LINE__);
    cCountry* actor = game.controller.GetCurrentCountry();
    cCountry* target = game.countries.ById(targetId);
    sDiplomacyWorld world = DiplomacyWorldOf(game, std::move(draw));
    // Every refusal goes through here and leaves done false. It must cope with a missing actor or
    // target, since two of the refusals are for exactly that.
    auto refuse = [&](const std::wstring& why) {
        result.text = why;
        Log(L"ERROR: diplomacy order %i of %s on %s refused: %s", static_cast<int>(act), actor ? actor->name : L"nobody",
            target ? target->name : std::to_wstring(targetId), why);
        return result;
    };
    if (!actor) return refuse(L"nobody's turn");
    if (!target) return refuse(L"no such country");
    sDiplomacyAnswer answer = CheckDiplomacyAct(world, act, actor->id, target->id);
    if (!answer.allowed) return refuse(answer.text);
    int chosen = -1;
    if (act == eDiplomacyAct::kElections || act == eDiplomacyAct::kChangeOrientation) {
        chosen = ChosenOrientation(act, target->orientation, orientation);
        // The choice is settled before anything changes, so a bad orientation can still be refused
        // without a trace in the game.
        if (chosen < 0) return refuse(Format(L"orientation %i is not a choice", orientation));
    }
    // Taken after the last possible refusal and before the act, so that the comparison at the end
    // shows what this order alone brought about.
    const auto before = WarMatrix(game);
    // From here on the order counts as done, whatever the outcome of a pressure or a coup; that
    // outcome is told in the text.
    result.done = true;
    switch (act) {
        case eDiplomacyAct::kDeclareWar:
            // The declaration runs first because its case selects the result text.
            result.warCase = DeclareWar(world, *actor, *target, true);
            result.text = DeclarationResultText(*actor, *target, result.warCase);
            result.title = Format(KeyText("diplomacy_declare_war_result_title"), target->name);
            break;
        case eDiplomacyAct::kExertPressure:
            ExertPressure(world, *actor, *target, result.text);
            result.title = KeyText("diplomacy_extern_pressure_result_title");
            break;
        case eDiplomacyAct::kStageCoup:
            StageCoup(world, *actor, *target, result.text);
            result.title = KeyText("diplomacy_coup_detat_result_title");
            break;
        case eDiplomacyAct::kDelayEntry:
            DelayAllianceEntry(world, *target, result.text);
            result.title = KeyText("diplomacy_delay_entry_result_title");
            break;
        case eDiplomacyAct::kHastenEntry:
            HastenAllianceEntry(world, *target, result.text);
            result.title = KeyText("diplomacy_delay_entry_result_title");
            break;
        case eDiplomacyAct::kElections: {
            // Read before the elections, which may change the orientation; asked afterwards, the
            // title could be picked for the wrong kind of country.
            const bool firm = target->orientation == kFirmDemocracy;
            HoldElections(world, *target, chosen, result.text);
            result.title = firm ? KeyText("diplomacy_elections_result_title")
                                : Format(KeyText("diplomacy_elections_in_country_title"), target->name);
            break;
        }
        case eDiplomacyAct::kChangeOrientation:
            ChangeOrientation(world, *target, chosen, result.text);
            result.title = Format(KeyText("diplomacy_change_orientation_of_country_title"), target->name);
            break;
    }
    const auto after = WarMatrix(game);
    // The comparison covers every pair, so wars between countries other than actor and target are
    // reported too. It reads the lower ID first, the one half WarMatrix fills; wars that ended are
    // not listed.
    for (size_t a = 1; a < after.size(); ++a)
        for (size_t b = a + 1; b < after.size(); ++b)
            if (after[a][b] && !before[a][b]) result.newWars.emplace_back(static_cast<int>(a), static_cast<int>(b));
    return result;
}

// --- The panel's orders ---

void cDiplomacyPanelOrders::Act(eDiplomacyAct act, int targetId, int orientation, bool belowTop) {
    const sDiplomacyResult result = CarryOutDiplomacy(game_, act, targetId, orientation);
    // A refused order opens no result box; its reason goes to the log.
    if (result.done) ui_.ShowResult(result.title, result.text, belowTop);
}

bool cDiplomacyPanelOrders::OnEvent(int controlId) {
    const bool button = controlId >= kDiplomacyPanelButtonIds.front() && controlId <= kDiplomacyPanelButtonIds.back();
    const bool choice = controlId >= kFirmDemocracy && controlId <= kProCommunist;
    const bool answer = controlId == kDiplomacyAnswerYes || controlId == kDiplomacyAnswerNo ||
                        controlId == kDiplomacyAnswerCancelChoice;
    // Ids that belong to neither the buttons nor a child's answers are left to the caller. From
    // here on the event counts as handled, even when nothing comes of it.
    if (!button && !choice && !answer) return false;
    if (button) {
        // One child at a time: while one waits the other buttons do nothing.
        if (pending_ != kNone) return true;
        const cCountry* target = game_.countries.ById(shownId_);
        if (!target) return true;
        const auto act = static_cast<eDiplomacyAct>(controlId);
        switch (act) {
            case eDiplomacyAct::kDeclareWar:
                pending_ = kDeclaration;
                // The target is fixed when the question opens. If the panel then shows another
                // country, the answer still applies to the one that was asked about.
                targetId_ = shownId_;
                ui_.OpenDeclarationQuestion(Format(KeyText("diplomacy_declare_war_on_country_question"), target->name));
                break;
            case eDiplomacyAct::kElections:
            case eDiplomacyAct::kChangeOrientation:
                // A firm country's result is fixed by the rules, so the act runs at once with no
                // choice (-1) and its result box has no child dialog to go beneath.
                if (OrientationCandidates(target->orientation).empty()) {
                    Act(act, shownId_, -1, false);
                } else {
                    pending_ = act == eDiplomacyAct::kElections ? kElections : kOrientation;
                    targetId_ = shownId_;
                    ui_.OpenOrientationChoice(shownId_, act == eDiplomacyAct::kElections);
                }
                break;
            default: Act(act, shownId_, -1, false); break;
        }
        ui_.Refresh();
        return true;
    }
    const int pending = pending_;
    // Cleared before acting, so one answer acts at most once and the buttons work again. A no or a
    // cancel does nothing beyond this.
    pending_ = kNone;
    // An answer takes effect just when it fits the open dialog: an orientation id arriving while a
    // declaration waits starts nothing, yet still ends the waiting.
    if (choice && pending == kElections) Act(eDiplomacyAct::kElections, targetId_, controlId, true);
    if (choice && pending == kOrientation) Act(eDiplomacyAct::kChangeOrientation, targetId_, controlId, true);
    if (controlId == kDiplomacyAnswerYes && pending == kDeclaration) Act(eDiplomacyAct::kDeclareWar, targetId_, -1, true);
    ui_.Refresh();
    return true;
}
