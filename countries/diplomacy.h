// The seven diplomatic acts of the game: for each a check (whether the act is possible now, with the
// localised reason, its cost or its chance) and an action (the act itself, with its localised result),
// and the cost and chance rules they share. The panel, the computer player and brv all go through these.
#pragma once

#include <functional>
#include <string>

class cCountry;
class cCountryList;
class cRelationsMatrix;
class cScenarioConstants;

// What the acts work on. `draw` is the dice: RandomRange when empty; tests hand in their own draws.
struct sDiplomacyWorld {
    cCountryList& countries;
    cRelationsMatrix& relations;
    const cScenarioConstants& global;
    std::function<int(int, int)> draw;

    int Roll(int a, int b) const;
};

// A check's answer: allowed or not, the key of the text it wrote (empty when it writes none) and the text.
struct sDiplomacyAnswer {
    bool allowed = false;
    std::string key;
    std::wstring text;
};

// The acts, in the order of the panel's buttons (602-608).
enum class eDiplomacyAct : int {
    kDeclareWar = 602,
    kExertPressure = 603,
    kStageCoup = 604,
    kDelayEntry = 605,
    kHastenEntry = 606,
    kElections = 607,
    kChangeOrientation = 608,
};

// --- Costs and chances (whole numbers) ---
int DelayAllianceEntryCost(const cCountry& country);
int HastenAllianceEntryCost(const cCountry& country);
int DeclareWarCost(const sDiplomacyWorld& world, const cCountry& attacker, const cCountry& target);
int DeclareWarUnrest(const sDiplomacyWorld& world, const cCountry& attacker, const cCountry& target);
int ExertPressureCost(const sDiplomacyWorld& world, const cCountry& actor, const cCountry& target);
int ExertPressureChance(const sDiplomacyWorld& world, const cCountry& actor, const cCountry& target);
int CoupCost(const sDiplomacyWorld& world, const cCountry& target);
int CoupChance(const sDiplomacyWorld& world, const cCountry& target);

// --- Checks: the first failing test gives its text; an ID that names no country is refused without one ---
sDiplomacyAnswer CanDelayAllianceEntry(const sDiplomacyWorld& world, int countryId);
sDiplomacyAnswer CanHastenAllianceEntry(const sDiplomacyWorld& world, int countryId);
sDiplomacyAnswer CanHoldElections(const sDiplomacyWorld& world, int countryId);
sDiplomacyAnswer CanChangeOrientation(const sDiplomacyWorld& world, int countryId);
sDiplomacyAnswer CanDeclareWar(const sDiplomacyWorld& world, int attackerId, int targetId);
sDiplomacyAnswer CanExertPressure(const sDiplomacyWorld& world, int actorId, int targetId);
sDiplomacyAnswer CanStageCoup(const sDiplomacyWorld& world, int actorId, int targetId);

// The check of a panel button: for the own-country acts (605-608) the actor is the country acted on.
sDiplomacyAnswer CheckDiplomacyAct(const sDiplomacyWorld& world, eDiplomacyAct act, int actorId, int targetId);

// Whether an alliance (member code 1-3) has a leader a joining country can follow.
bool AllianceHasLeader(const cCountryList& countries, int allianceCode);

// --- Actions: they do not repeat the checks (callers check first); each writes its result text ---
void DelayAllianceEntry(sDiplomacyWorld& world, cCountry& country, std::wstring& text);
void HastenAllianceEntry(sDiplomacyWorld& world, cCountry& country, std::wstring& text);
// An orientation outside 0-5 changes nothing and writes no text (the checked order refuses it first).
void HoldElections(sDiplomacyWorld& world, cCountry& country, int orientation, std::wstring& text);
void ChangeOrientation(sDiplomacyWorld& world, cCountry& country, int orientation, std::wstring& text);
// Returns the case 1-6 that applied (its line goes to the log); pays the cost and unrest when `pay`.
int DeclareWar(sDiplomacyWorld& world, cCountry& attacker, cCountry& target, bool pay);
void ExertPressure(sDiplomacyWorld& world, cCountry& actor, cCountry& target, std::wstring& text);
void StageCoup(sDiplomacyWorld& world, cCountry& actor, cCountry& target, std::wstring& text);

// The result text of a declaration's case, as the panel and the computer's box show it.
std::wstring DeclarationResultText(const cCountry& attacker, const cCountry& target, int warCase);
