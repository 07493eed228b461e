// Checking expressions and effects against the table of event methods, before any event is loaded and
// again at every evaluation of an expression.
#pragma once

#include <functional>
#include <string>

#include "events/event_records.h"

// Where the checks write their messages: the log in the game, a list in the scenario's authoring check.
using EventReport = std::function<void(const std::wstring&)>;
void LogEventReport(const std::wstring& line);

// An operand is a constant or a known method with its required parameters, every given parameter within
// the int range (a constant with parameters only warns). Logs every reason it fails.
bool ValidateOperand(const sEventOperand& operand, const EventReport& report = LogEventReport);
// The comparison word must be one of the six, exactly.
bool CheckOperator(const sEventOperator& op, const EventReport& report = LogEventReport);
// Both operands and the operator, all three checked so that every message is written.
bool ValidateExpression(const sEventExpression& expression, const EventReport& report = LogEventReport);
// A known effect with its required parameters and texts, every given parameter within the int range;
// sets `known`. An effect without a handler passes with a WARNING line.
bool ValidateEffect(sEventEffect& effect, const EventReport& report = LogEventReport);
