// The siege roll of a besieged city: its defender surrenders, loses a level, or holds.
#include "game/city_siege.h"

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/country_units.h"
#include "game/game.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {
// Rolls once for a city under siege and applies the result to its defender. SiegeCheck adds up the
// strength and commander skill found on the neighbouring hexes, sets them against the defender,
// and joins them with supply and air power into one chance. The report with each term is written
// before the roll, and the outcome is appended to it.
constexpr int kSlotBase = 1114;          // global block, row 131: the siege terms
constexpr int kSlotRatio = 1115;
constexpr int kSlotCommander = 1116;
constexpr int kSlotSupply = 1117;
constexpr int kSlotAir = 1118;
constexpr int kSlotAirDivisor = 1119;
constexpr int kSlotRatioDivisor = 1120;
// A defender of no strength still divides: the besiegers then count many times over.
constexpr double kLeastStrength = 0.01;
}  // namespace

// Without a defender on the city's hex the text comes back empty and nothing is rolled.
void SiegeCheck(cCity& city, cGame& game, std::wstring& text) {
    cMap& map = *game.map;
    auto* defender = dynamic_cast<cJednostka*>(map.GetHex(city.column, city.row).unit.get());
    if (!defender) {
        text.clear();
        return;
    }
    map.CenterAtHex(city.column, city.row);
    double besiegers = 0.0;
    double skills = 0.0;
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHex* next = map.GetNeighbour(city.column, city.row, direction);
        // A neighbour can be missing at the map's edge, and an empty hex gives a null unit; both
        // are skipped.
        const auto* unit = next ? dynamic_cast<const cJednostka*>(next->unit.get()) : nullptr;
        if (!unit) continue;
        besiegers += unit->EffectiveStrength();
        if (unit->commander) skills += unit->commander->skill;
    }
    const double strength = std::max<double>(defender->EffectiveStrength(), kLeastStrength);
    const double ownSkill = defender->commander ? defender->commander->skill : 0;
    const cScenarioConstants& g = game.constants;
    const double base = g.Number(kSlotBase);
    const double ratio = besiegers / strength;
    const double ratioDivisor = g.Number(kSlotRatioDivisor);
    const double ratioTerm = ratio < 1.0 ? ratio * g.Number(kSlotRatio)
                                         : (ratioDivisor != 0.0 ? (ratio - 1.0) * g.Number(kSlotRatio) / ratioDivisor : 0.0);
    // This term and the supply term are in per cent, the others are fractions. A skill lead of 3
    // with a constant of 2 gives 6, which is reported as it is and adds 0.06 to the chance.
    const double commanderTerm = (skills - ownSkill) * g.Number(kSlotCommander);
    const double supplyTerm = -static_cast<double>(city.supply) * g.Number(kSlotSupply);
    const cCountry* owner = defender->GetOwnerCountry();
    // A ratio of -1 marks the case without an owner country and gives the full air constant; the
    // plain formula would double it. Otherwise 0.5 gives half the constant, 1 gives nothing, and 3
    // with a divisor of 4 takes half of it away.
    const double r = owner ? AirSuperiorityRatio(*owner, game, city.column, city.row) : -1.0;
    const double air = g.Number(kSlotAir);
    const double airDivisor = g.Number(kSlotAirDivisor);
    double airTerm = (1.0 - r) * air;
    if (r == -1.0) airTerm = air;
    else if (r > 1.0) airTerm = airDivisor != 0.0 ? -(air * (r - 1.0) / airDivisor) : 0.0;
    const double chance = airTerm + base + commanderTerm / 100.0 + ratioTerm + supplyTerm / 100.0;
    text = Format(gStringBase.LookupText("siege_report"), defender->GetName(), base * 100.0, ratioTerm * 100.0,
                  supplyTerm, commanderTerm, airTerm * 100.0, chance * 100.0);
    // The chance is not clamped: at 0 or below no draw succeeds, above 1 every draw does.
    if (RandomRange(1, 1000) < chance * 1000.0) {
        if (defender->level < 2) {
            // The name is read before Kill, so the text does not depend on what is left of the
            // unit afterwards.
            text += Format(gStringBase.LookupText("check_succeeded,_%s_surrenders!"), defender->GetName());
            defender->Kill();
        } else {
            defender->AddLevel(-1);
            text += Format(gStringBase.LookupText("check_succeeded,_%s_loses_1_level"), defender->GetName());
        }
    } else {
        text += gStringBase.LookupText("check_failed,_siege_continues...");
    }
}
