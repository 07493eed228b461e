// The names of a unit's owner and type as the reports and hints show them.
#pragma once

#include <string>

class cUnit;

// The owner country's name; empty for a unit without one.
std::wstring OwnerName(const cUnit& unit);
// The owner's own name for the unit's type, else the type's name from the string base.
std::wstring TypeName(const cUnit& unit);
