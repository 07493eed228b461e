// The unit panel without its controls: what it shows for the selected hex, the replacements and commander
// rules of its two child dialogs, and what each of its icons and answers does.
//
// The panel under ui/ draws this model; brv probe prints it; the tests read it as tables.
#pragma once

#include <array>
#include <string>
#include <vector>

class cGame;
class cJednostka;
class cUnit;
struct sCommander;

// The panel's control ids (layout ids); a label sits one id before its value box.
enum eUnitPanelId : int {
    kUnitPanelGroup = 350,        // the information bar's toggle and the panel's layout group
    kUnitPanelFrame = 351,
    kUnitPanelPicture = 352,      // 256 x 128 picture of the unit
    kUnitPanelName = 354,         // value boxes ...
    kUnitPanelRename = 355,       // icon
    kUnitPanelFlag = 357,         // the owner's flag
    kUnitPanelOwner = 358,
    kUnitPanelSize = 360,
    kUnitPanelUpgrade = 361,      // icon: upgrade to corps
    kUnitPanelLevel = 363,
    kUnitPanelLevelUp = 364,      // icon
    kUnitPanelSupply = 366,
    kUnitPanelGoToSupply = 367,   // icon: centre on the supplying city
    kUnitPanelActionPoints = 369,
    kUnitPanelCommander = 371,
    kUnitPanelCommanders = 372,   // icon: the commanders dialog
    kUnitPanelStrength = 374,
    kUnitPanelReplacements = 375, // icon: the replacements dialog
    kUnitPanelEffectiveness = 377,
    kUnitPanelBonus = 379,
    kUnitPanelDisband = 380,      // icons ...
    kUnitPanelUndo = 381,
    kUnitPanelStrategicMove = 382,
    kUnitPanelAirborne = 383,
    kUnitPanelLandingShip = 384,
    kUnitPanelTransport = 385,
    kUnitPanelAirFight = 386,
    kUnitPanelBombard = 387,
    kUnitPanelRecon = 388,
    kUnitPanelNuclear = 390,
};

// The ten value boxes and the sixteen icons, in the panel's order.
constexpr std::array<int, 10> kUnitPanelValueIds = {354, 358, 360, 363, 366, 369, 371, 374, 377, 379};
constexpr std::array<int, 16> kUnitPanelIconIds = {355, 361, 364, 367, 372, 375, 380, 381,
                                                   382, 383, 384, 385, 386, 387, 388, 390};
// Every text key the panel, its two dialogs and the units' checks look up (the English-texts check).
std::vector<std::string> UnitPanelTextKeys();
// The label key of each value box, and the top-left corner of each icon's first look in GUI.png.
const char* UnitPanelLabelKey(int valueId);
int UnitPanelLabelId(int valueId);
bool UnitPanelIconCell(int iconId, int& x, int& y);

// The answers of the child dialogs that reach the panel.
enum eUnitPanelAnswer : int {
    kAnswerTextOk = 699,
    kAnswerTextCancel = 700,
    kAnswerYes = 705,
    kAnswerNo = 706,
    kAnswerReplacementsOk = 851,
    kAnswerReplacementsCancel = 852,
    kAnswerCommandersExit = 871,
};

struct sUnitPanelBox {
    std::wstring text = L"-";
    std::wstring hint;
};
struct sUnitPanelIcon {
    bool enabled = false;
    std::wstring hint;
};

// What Refresh shows. The unit is named by category and ID: no pointer outlives a refresh.
struct sUnitPanelView {
    bool hasUnit = false;
    int unitCategory = -1;
    int unitId = 0;
    bool own = false;
    bool pictureShown = false;    // spotted level 3 to 6
    int flagCountry = 0;          // the owner whose flag shows; 0 none
    int supplyColumn = -1;        // the go-to-supply icon's city hex; -1 none
    int supplyRow = -1;
    std::array<sUnitPanelBox, kUnitPanelValueIds.size()> boxes{};
    std::array<sUnitPanelIcon, kUnitPanelIconIds.size()> icons{};

    sUnitPanelBox& Box(int id);
    const sUnitPanelBox& Box(int id) const;
    sUnitPanelIcon& Icon(int id);
    const sUnitPanelIcon& Icon(int id) const;
};

// The view of the unit on the controller's selected hex, for its current country.
sUnitPanelView BuildUnitPanelView(cGame& game);

// The picture files to try, in order, for a unit: "<name>.png" ('/' as '_'; left out when that is no safe
// file name), "<type>_<level>_<owner>.png", "<type>_<level>.png", "default.png", each in the scenario's
// "Units images" folder first, then in data\gfx\Units images.
std::vector<std::wstring> UnitPicturePaths(std::wstring_view scenarioName, const cUnit& unit);
// The first of them that exists; empty for none.
std::wstring FindUnitPicture(std::wstring_view scenarioName, const cUnit& unit);

// Finds a land or air unit again by category and ID, on the map or aboard; null when it is gone.
cJednostka* FindPanelUnit(cGame& game, int category, int id);

// --- Replacements ---
struct sReplacementQuote {
    float costPerPoint = 0.0f;  // production points per strength point (land: per percentage point)
    int maximum = 0;            // the most the player may buy now
};
// The price and maximum as the dialog opens. A price of 0 leaves the limits to decide; the artificial
// harbour and any unit that is neither land nor air get a maximum of 0.
sReplacementQuote QuoteReplacements(cGame& game, const cJednostka& unit);
// "strength after" for v points: land "%.2f (%i%%)", air "%i".
std::wstring ReplacementStrengthAfter(const cJednostka& unit, int points);
// Buys min(points, the maximum recomputed now): action points 0, strength up, move range emptied, the owner
// pays. Returns the points bought (0 changes nothing).
int ApplyReplacements(cGame& game, cJednostka& unit, int points);

// --- Commanders ---
// The current country's commanders of the unit's category, highest skill first (equal skills keep the
// game's order).
std::vector<sCommander*> CommandersForUnit(cGame& game, const cUnit& unit);
// The cell texts (no ';' joining, so a name keeps its ';') of the two lists: state 0 rows go to the first,
// states 1 and 2 to the second, which is sorted by name.
struct sCommanderRow {
    sCommander* commander = nullptr;
    std::vector<std::wstring> cells;
};
void BuildCommanderRows(cGame& game, const cUnit& unit, std::vector<sCommanderRow>& available,
                        std::vector<sCommanderRow>& others);
// The unit's commander box text: "%s_(%i_/_%i)" or "commander_no_commander_assigned".
std::wstring CommanderBoxText(const cUnit& unit);
// Why a commander may not be given to the unit or taken from it now, or kNone; the dialog's buttons and
// their hints read the same answer.
enum class eCommanderRefusal {
    kNone,
    kNoCommander,           // recall: the unit has no commander
    kHasCommander,          // assign: the unit has one already
    kNobodyAtHeadquarters,  // assign: no commander of the unit's kind waits at headquarters
    kNoneChosen,            // assign: no commander at headquarters is selected
    kNotFree,               // assign: the chosen commander is not at headquarters
};
eCommanderRefusal CheckRecallCommander(const cUnit& unit);
// `chosen` is the selected row of the headquarters list (null when none), `atHeadquarters` its row count.
eCommanderRefusal CheckAssignCommander(const cUnit& unit, const sCommander* chosen, int atHeadquarters);
// The unit takes the free commander (false when the unit has one or the commander is not free).
bool AssignCommander(cUnit& unit, sCommander& commander);
// The unit's commander heads for headquarters (false when it has none).
bool RecallCommander(cUnit& unit);

// --- The panel's orders ---
// What the panel asks of the interface; the program opens real dialogs, tests record.
class cUnitPanelInterface {
public:
    virtual ~cUnitPanelInterface() = default;
    virtual void OpenRename(const std::wstring& title, const std::wstring& prompt, const std::wstring& name) = 0;
    virtual void OpenCommanders(cJednostka& unit) = 0;
    virtual void OpenReplacements(cJednostka& unit) = 0;
    virtual void OpenDisbandQuestion(const std::wstring& prompt) = 0;
    // The panel shows the selection anew.
    virtual void Refresh() = 0;
};

// The panel's state between clicks: which child dialog is open, and for which unit (by ID).
class cUnitPanelOrders {
public:
    enum ePending : int { kNone = 0, kRename = 1, kCommander = 2, kReplacements = 3, kDisband = 4 };

    cUnitPanelOrders(cGame& game, cUnitPanelInterface& ui) : game_(game), ui_(ui) {}
    // The unit the panel shows now (after a refresh); category -1 for none.
    void ShowUnit(int category, int id) {
        shownCategory_ = category;
        shownId_ = id;
    }
    // An icon click or a child's answer. `text` is the text dialog's result for 699.
    void OnEvent(int controlId, const std::wstring& text = {});
    // The child dialog went away without answering (the computer's turn or the pause menu closed it).
    void ChildClosed() { pending_ = kNone; }
    int Pending() const { return pending_; }

    // The unit holds no attacker slot of the player's planned assault any more; the last attacker drops the plan.
    void RemoveFromAssaultPlan(cJednostka& unit);

private:
    cJednostka* Shown();
    cJednostka* Target();
    bool Guarded() const { return pending_ != kNone; }
    void Open(int pending, cJednostka& unit);
    void Disband(cJednostka& unit);
    void Embark(cJednostka& unit, bool landingShip);

    cGame& game_;
    cUnitPanelInterface& ui_;
    int pending_ = kNone;
    int shownCategory_ = -1;
    int shownId_ = 0;
    int targetCategory_ = -1;  // the unit the open child dialog acts on
    int targetId_ = 0;
};

// The production points a disband gives back: half the current strength times the unit's price (land slot
// 815 + type, air 809 + type); nothing for the artificial harbour or a ship.
double DisbandRefund(const cJednostka& unit);
