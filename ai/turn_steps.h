// The computer player's turn as data: the ordered, named steps of both branches and their log lines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class cCountryAI;

// One step of the turn. The driver writes the line (a "%s" or "%ls" takes the country's name), then runs
// the operation, then checks the invariants when asked.
struct sTurnStep {
    const char* name;                  // the operation, as the log and the checks call it
    const wchar_t* line;               // written before the operation; null for none
    void (*run)(cCountryAI&);          // null: the step is its line only
    bool (*when)(cCountryAI&);         // null: always; else the operation runs only when this says so
    bool lineOnlyWhenRun;              // the line belongs to the operation and is skipped with it
};

// Both branches run these first.
std::span<const sTurnStep> CommonTurnSteps();
// A country at no war after its diplomacy.
std::span<const sTurnStep> PeaceTurnSteps();
// A country at war.
std::span<const sTurnStep> WarTurnSteps();

// The key whose text opens the turn; the key holds "%ls" itself, and its text takes the country's name.
inline constexpr const char* kNewTurnKey = "AI_%ls_new_turn";
inline constexpr const wchar_t* kEndOfTurnLine = L"[AI]: Ending turn";

// The names of a branch's steps that run an operation, in order (tests, tools).
std::vector<std::string> StepNames(std::span<const sTurnStep> steps);
