// The computer player's record of one country.
#include "ai/country_ai.h"

#include <limits>

#include "kit/poison.h"

void cCountryAI::Clear() {}

void cCountryAI::RunTurn() {}

int cCountryAI::NearestOwnUnitDistance(int, int) const { return std::numeric_limits<int>::max(); }

int cCountryAI::CountOwnUnitsNear(int, int, int) const { return 0; }
