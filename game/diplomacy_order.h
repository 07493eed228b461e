// Diplomacy in the game: the diplomacy panel without its controls (what it shows for the selected hex and
// which of its buttons the current country may press, with their hints) and the acts as checked orders of
// the current country. The panel under ui/ draws the view, brv probe prints it, the computer acts through
// the same order.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "countries/diplomacy.h"

class cGame;
struct sHex;

// The panel's control ids (layout ids); a label sits one id before its value box.
enum eDiplomacyPanelId : int {
    kDiplomacyPanelGroup = 600,
    kDiplomacyPanelFrame = 601,
    kDiplomacyPanelFlag = 610,
    kDiplomacyPanelCountry = 611,
    kDiplomacyPanelWarWith = 626,
    kDiplomacyPanelWarList = 627,
};
constexpr std::array<int, 8> kDiplomacyPanelValueIds = {611, 613, 615, 617, 619, 621, 623, 625};
constexpr std::array<int, 7> kDiplomacyPanelButtonIds = {602, 603, 604, 605, 606, 607, 608};
const char* DiplomacyPanelLabelKey(int valueId);
const char* DiplomacyPanelButtonKey(int buttonId);
// Every text key the panel and its choice dialog look up (the English-texts check).
std::vector<std::string> DiplomacyPanelTextKeys();

struct sDiplomacyPanelButton {
    bool shown = false;
    bool enabled = false;
    std::wstring hint;
};

// What the panel shows: the controller of the hex as the actor sees it. Countries go by ID.
struct sDiplomacyPanelView {
    int actorId = 0;
    int targetId = 0;  // 0: no hex, or a hex without a controller
    std::array<std::wstring, kDiplomacyPanelValueIds.size()> values;
    std::vector<int> wars;  // the active countries at war with the target, in ID order
    std::array<sDiplomacyPanelButton, kDiplomacyPanelButtonIds.size()> buttons;

    sDiplomacyPanelView() { values.fill(L"-"); }
    const sDiplomacyPanelButton& Button(int id) const;
};

// The view of the controller's selected hex for the current country.
sDiplomacyPanelView BuildDiplomacyPanelView(cGame& game);
sDiplomacyPanelView BuildDiplomacyPanelView(cGame& game, int actorId, const sHex* hex);

// The game's countries, relations and constants for the rules; `draw` as sDiplomacyWorld's.
sDiplomacyWorld DiplomacyWorldOf(cGame& game, std::function<int(int, int)> draw = {});

// The orientations offered when a leaning country (3-5) holds elections or changes its orientation, in the
// choice dialog's order; a firm country (0-2) is offered none (its result is fixed).
std::vector<int> OrientationCandidates(int orientation);

// The outcome of a diplomatic order.
struct sDiplomacyResult {
    bool done = false;
    std::wstring title;  // the result box's title (the refusal's: empty)
    std::wstring text;   // the result, or the reason of the refusal
    int warCase = 0;     // a declaration's case 1-6
    std::vector<std::pair<int, int>> newWars;  // pairs (lower ID first) that went to war
};

// The order of the current country: checks again under the game lock, then acts. `orientation` is the
// choice of elections and orientation changes (-1: none); for a firm country it is fixed by the rules and
// a choice is ignored. A refusal changes nothing and writes an ERROR line.
sDiplomacyResult CarryOutDiplomacy(cGame& game, eDiplomacyAct act, int targetId, int orientation = -1,
                                   std::function<int(int, int)> draw = {});

// --- The panel's orders ---
// What the panel asks of the interface; the program opens real dialogs, tests record.
class cDiplomacyPanelInterface {
public:
    virtual ~cDiplomacyPanelInterface() = default;
    // The yes/no question of a declaration of war.
    virtual void OpenDeclarationQuestion(const std::wstring& question) = 0;
    // The orientation choice for the country (elections or an orientation change).
    virtual void OpenOrientationChoice(int countryId, bool elections) = 0;
    // A result box; `belowTop` puts it beneath the child dialog that is closing.
    virtual void ShowResult(const std::wstring& title, const std::wstring& text, bool belowTop) = 0;
    // The panel shows the selection anew.
    virtual void Refresh() = 0;
};

// The answers of the child dialogs that reach the panel: the choice dialog's orientations 0-5 and cancel,
// the confirmation's yes and no.
enum eDiplomacyPanelAnswer : int {
    kDiplomacyAnswerCancelChoice = 938,
    kDiplomacyAnswerYes = 705,
    kDiplomacyAnswerNo = 706,
};

// The panel's state between clicks: which child dialog is open, and for which country (by ID).
class cDiplomacyPanelOrders {
public:
    enum ePending : int { kNone = 0, kDeclaration = 1, kElections = 2, kOrientation = 3 };

    cDiplomacyPanelOrders(cGame& game, cDiplomacyPanelInterface& ui) : game_(game), ui_(ui) {}
    // The country the panel shows now (after a refresh); 0 for none.
    void ShowTarget(int countryId) { shownId_ = countryId; }
    // A button click or a child's answer (0-5: the chosen orientation). True when the id was the panel's.
    bool OnEvent(int controlId);
    // The child dialog went away without answering.
    void ChildClosed() { pending_ = kNone; }
    int Pending() const { return pending_; }

private:
    void Act(eDiplomacyAct act, int targetId, int orientation, bool belowTop);

    cGame& game_;
    cDiplomacyPanelInterface& ui_;
    int pending_ = kNone;
    int shownId_ = 0;
    int targetId_ = 0;  // the country the open child acts on
};
