// The names of a unit's owner and type as the reports and hints show them.
#pragma once

#include <string>

class cUnit;

// The owner country's name; empty for a unit without one.
std::wstring OwnerName(const cUnit& unit);
// The type's name from the string base: a report's sentence speaks the player's language, while the unit's own
// name keeps its owner's words.
std::wstring TypeName(const cUnit& unit);
