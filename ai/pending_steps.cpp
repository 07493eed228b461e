// The steps of the computer player's turn that other parts of the computer opponent fill. Until then each
// logs its entry and changes nothing, so the turn keeps its shape and its log lines.
#include "ai/country_ai.h"

#include "kit/console.h"

#include "kit/poison.h"

void cCountryAI::LogPending(const char* step) const { Log(L"AI step %S pending", step); }

void cCountryAI::FleetActions() { LogPending("FleetActions"); }
