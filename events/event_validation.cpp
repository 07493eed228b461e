// The checks of expressions and effects against the table of event methods.
#include "events/event_validation.h"

#include "events/event_methods.h"
#include "kit/console.h"
#include "kit/format.h"

#include "kit/poison.h"

// Decides whether operands, comparison words and effects can be used, mostly by looking a method
// name up in a table whose row says how many leading parameters, and for effects texts, must be
// given. An expression passes through its two operands and its operator, while an effect is
// checked by itself. A failed check sends its message to the report callback and gives false; a
// warning takes the same route but leaves the result true. Only an effect is written to, through
// its `known` flag.
void LogEventReport(const std::wstring& line) { Log(line); }

namespace {

// The first of the row's required parameters that is not given, or -1.
int FirstMissingParam(const sEventParams& params, int count) {
    // Required parameters are a prefix: with count 2 and only param0 given, the result is 1. Given
    // parameters past the count are not looked at here.
    for (int k = 0; k < count && k < kEventParamCount; ++k)
        if (!IsGivenReal(params[k])) return k;
    return -1;
}

// The first given parameter outside the int range, or -1: the methods read parameters as integers, and a
// value no integer holds would be cut to one silently.
int FirstParamOutOfRange(const sEventParams& params) {
    // All ten slots are tested, not just the required ones, so an optional parameter that is too
    // large is refused too.
    for (int k = 0; k < kEventParamCount; ++k)
        if (IsGivenReal(params[k]) && (params[k] < -2147483648.0 || params[k] > 2147483647.0)) return k;
    return -1;
}

bool HasAnyParam(const sEventOperand& operand) {
    for (double value : operand.param)
        if (IsGivenReal(value)) return true;
    return false;
}

}  // namespace

bool ValidateOperand(const sEventOperand& operand, const EventReport& report) {
    const bool hasMethod = !operand.method.empty();
    const bool hasConst = IsGivenReal(operand.constValue);
    if (!hasMethod && !hasConst) {
        report(Format(L"ERROR: operand element at line %i has neither 'method' nor 'constValue' attribute. It must have "
                      L"one of them defined",
                      operand.line));
        return false;
    }
    if (hasMethod && hasConst) {
        report(Format(L"ERROR: operand element at line %i has both 'method' and 'constValue' attributes defined. Only "
                      L"one of them can be defined",
                      operand.line));
        return false;
    }
    // A local flag: the operand is const, so its own `known` field stays as it was.
    bool known = false;
    if (const sEventMethod* row = FindOperandMethod(operand.method)) {
        // The missing check comes before the range check, and either one returns at once, so an
        // operand reports at most one error.
        if (int missing = FirstMissingParam(operand.param, row->params); missing >= 0) {
            report(Format(L"ERROR: param %i for operand at line %i must be defined!", missing, operand.line));
            return false;
        }
        if (int wide = FirstParamOutOfRange(operand.param); wide >= 0) {
            report(Format(L"ERROR: param %i for operand at line %i lies outside -2147483648 to 2147483647 (%.12g)!", wide,
                          operand.line, operand.param[wide]));
            return false;
        }
        known = true;
    }
    // A constant gets past this without a table row; a method name has to have one.
    if (!known && !hasConst) {
        report(Format(L"ERROR: operand element at line %i has unknown method (%s)", operand.line, operand.method));
        return false;
    }
    if (hasConst && HasAnyParam(operand))
        report(Format(L"WARNING: operand element at line %i has defined 'constValue' attribute and at least one from "
                      L"param0..param9 attributes.",
                      operand.line));
    return true;
}

bool CheckOperator(const sEventOperator& op, const EventReport& report) {
    static const wchar_t* const kWords[] = {L"equals", L"notEquals", L"greater", L"less", L"greaterOrEqual", L"lessOrEqual"};
    // The match is exact, case included: `greater` passes, `Greater` is refused.
    for (const wchar_t* word : kWords)
        if (op.value == word) return true;
    report(Format(L"ERROR: attribute 'value' of <operator> at line %i has incorrect value (%s)", op.line, op.value));
    return false;
}

bool ValidateExpression(const sEventExpression& expression, const EventReport& report) {
    // Each result is stored first because chaining the calls with && would skip the later checks,
    // and their messages, after the first failure.
    const bool left = ValidateOperand(expression.left, report);
    const bool right = ValidateOperand(expression.right, report);
    const bool op = CheckOperator(expression.op, report);
    return left && right && op;
}

bool ValidateEffect(sEventEffect& effect, const EventReport& report) {
    // Cleared before any check, so every early return leaves the effect unknown even if it passed
    // before.
    effect.known = false;
    const sEventMethod* row = FindEffectMethod(effect.method);
    if (!row) {
        report(Format(L"ERROR: Effect at line %i has unknown method (%s)!", effect.line, effect.method));
        return false;
    }
    if (int missing = FirstMissingParam(effect.param, row->params); missing >= 0) {
        report(Format(L"ERROR: param%i for effect at line %i is not defined!", missing, effect.line));
        return false;
    }
    if (int wide = FirstParamOutOfRange(effect.param); wide >= 0) {
        report(Format(L"ERROR: param%i for effect at line %i lies outside -2147483648 to 2147483647 (%.12g)!", wide,
                      effect.line, effect.param[wide]));
        return false;
    }
    // An empty text counts as missing; the second bound keeps k inside the paramString array.
    for (int k = 0; k < row->texts && k < kEventParamStringCount; ++k)
        if (effect.paramString[k].empty()) {
            report(Format(L"ERROR: paramString%i for effect at line %i is not defined!", k, effect.line));
            return false;
        }
    // Set before the warning below, so an effect without a handler still counts as known.
    effect.known = true;
    // Easily taken for a working effect (one of them differs from a working one by a word): say so.
    if (row->family == eEffectFamily::kNoHandler)
        report(Format(L"WARNING: effect %s at line %i is accepted but does nothing in this game", effect.method,
                      effect.line));
    return true;
}
