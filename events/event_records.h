// The records of the scripted events: an event with its dates, condition and options, and the pieces of each.
#pragma once

#include <array>
#include <string>
#include <vector>

class cCountryList;
class cEventManager;
class cGame;
class cScenarioConstants;
struct sGameDate;

// What a file leaves out: integers and reals hold these, and "given" means "not equal to it" (a file that
// writes -2147483647 has not given the value either).
constexpr int kEventUnsetInt = -2147483647;
constexpr double kEventUnsetReal = -2147483647.0;
inline bool IsGivenInt(int value) { return value != kEventUnsetInt; }
inline bool IsGivenReal(double value) { return value != kEventUnsetReal; }

constexpr int kEventParamCount = 10;
constexpr int kEventParamStringCount = 4;
// The highest event ID.
constexpr int kEventMaxId = 40000;

using sEventParams = std::array<double, kEventParamCount>;
inline sEventParams UnsetEventParams() {
    sEventParams params;
    params.fill(kEventUnsetReal);
    return params;
}

// One side of a comparison: a constant, or a named method that reads the running game.
struct sEventOperand {
    bool known = false;  // the validator found the method in the operand table
    int line = kEventUnsetInt;
    std::wstring method;
    double constValue = kEventUnsetReal;
    sEventParams param = UnsetEventParams();
};

// The comparison word of an expression.
struct sEventOperator {
    int line = kEventUnsetInt;
    std::wstring value;
};

struct sEventExpression {
    sEventOperand left;
    sEventOperand right;
    sEventOperator op;
    // Checks both operands and the operator again (a failure ends the program, code 1), then compares the
    // left value with the right one; both are always computed.
    bool Evaluate(cGame& game) const;
    // The method name of the left operand (empty for a constant).
    std::wstring Describe() const;
};

// An `and` or `or` element: its expressions (evaluated first) and its nested groups, each in file order.
struct sConditionGroup {
    std::vector<sEventExpression> expressions;
    std::vector<sConditionGroup> subgroups;
    int isOr = 0;
    bool IsEmpty() const { return expressions.empty() && subgroups.empty(); }
    // An empty group holds. `and` stops at the first false expression, then subgroup; `or` at the first
    // true one. Expressions come before subgroups, whatever their order in the file.
    bool Evaluate(cGame& game) const;
    // The readable shape of the group; `indent` is shared by every level of one description.
    std::wstring Describe(std::wstring& indent) const;
};

// One effect of an option: a method of the effect table and its parameters.
struct sEventEffect {
    bool known = false;  // the validator found the method in the effect table
    int line = kEventUnsetInt;
    int eventId = kEventUnsetInt;  // the event whose option holds it (unset outside an event)
    std::wstring method;
    sEventParams param = UnsetEventParams();
    std::array<std::wstring, kEventParamStringCount> paramString;
    std::wstring Describe() const;
    // How a refusal names it: "effect <method> at line <n>", with " of event <id>" when it has one.
    std::wstring Place() const;
};

struct sEventOption {
    int optionID = -1;
    int chanceAI = -1;  // the computer's weight
    std::wstring title;
    std::wstring tooltip;
    std::vector<sEventEffect> effects;
    std::wstring Describe() const;
};

struct sEventDate {
    int day = kEventUnsetInt;
    int month = kEventUnsetInt;
    int year = kEventUnsetInt;
    bool IsSet() const { return IsGivenInt(day); }
};

struct sEvent {
    int eventID = kEventUnsetInt;
    int countryID = kEventUnsetInt;
    int visibleByPlayer = kEventUnsetInt;
    int oneTimeChecking = kEventUnsetInt;
    int enableInPbem = 1;
    sEventDate beginDate;
    sEventDate endDate;
    std::wstring title;
    std::wstring description;
    std::wstring image;
    sConditionGroup condition;
    std::vector<sEventOption> options;
    int line = kEventUnsetInt;  // the `event` element's line

    // Whether the game date lies within the event's dates, both ends included; a date left out leaves
    // that side open.
    bool IsDateInRange(const sGameDate& date, const cScenarioConstants& constants) const;
    // The computer's option by the chances as weights (one draw of RandomRange (1, total)): its position
    // from 1, or -1 when none qualifies (chances all 0 or missing). A missing chance counts -1.
    int ChooseAiOption() const;
    // The title and tooltip of option n (from 1); both stay as they are when there is no option n.
    void GetOptionTexts(int n, std::wstring& optionTitle, std::wstring& optionTooltip) const;
    // Runs option n's effects in order through the manager (messages emptied first); false, nothing run and
    // the messages kept, when there is no option n.
    bool ExecuteOption(int n, cEventManager& manager, cGame& game) const;
    // The readable summary that the description export writes: header, condition, options.
    std::wstring Describe(const cCountryList& countries) const;
};
