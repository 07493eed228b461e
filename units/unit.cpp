// The unit class tree: construction and numbering, types and names, the artificial harbour's values.
#include "units/unit.h"

#include <cmath>
#include <limits>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "units/object_ids.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Indexes into the rule constants. The airborne pause is read as an int from the global constants,
// the other two from the owner's copy, where the harbour maximum is a real and has to be
// truncated.
constexpr int kSlotAirbornePause = 1127;
constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotHarbourMaximum = 1130;

}  // namespace

// Converting a real outside the int range is undefined in C++, so the bounds are tested before the
// cast. Not-a-number goes first because it fails both comparisons and would reach the cast. For
// example, 99.9 gives 99, -1.5 gives -1 and 3e9 gives 2147483647.
int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The root's answers for units that neither intercept nor can be bombarded.
bool cUnit::Intercept(cUnit*, sCombatResult*) { return false; }
void cUnit::Attack(sCombatResult*, cUnit*, sHex*) {}

// --- Types and names ---

std::string UnitSubtypeKey(int type, int smallUnitSize, int largeUnitSize) {
    // Set only by the land cases; every other type returns inside the switch, so it is never null
    // when the key is built below. Infantry with a small size of 0 gives
    // "unit_subtype_infantry_size_1".
    const char* kind = nullptr;
    switch (type) {
    case kInfantry:
    case kInfantryCorps: kind = "infantry"; break;
    case kMechanized:
    case kMechanizedCorps: kind = "mechanized"; break;
    case kArmoured:
    case kArmouredCorps: kind = "armoured"; break;
    case kAirborne: kind = "airborne"; break;
    case kFighter: return "unit_subtype_air_fighter";
    case kTacticalBomber: return "unit_subtype_tactical_bomber";
    case kStrategicBomber: return "unit_subtype_strategic_bomber";
    case kAircraftCarrier: return "unit_subtype_aircraft_carrier";
    case kBattleship: return "unit_subtype_battleship";
    case kCruiser: return "unit_subtype_cruiser";
    case kSubmarine: return "unit_subtype_submarine";
    case kCargoShip: return "unit_subtype_cargo";
    case kAmphibiousShip: return "unit_subtype_amphibious";
    default: return "unit_subtype_unknown";
    }
    const int size = IsCorpsType(type) ? largeUnitSize : smallUnitSize;
    // The size comes from Info.ini: widen before adding so that no value overflows.
    return std::string("unit_subtype_") + kind + "_size_" + std::to_string(static_cast<long long>(size) + 1);
}

// Without a game both sizes count as 0, so a land type looks up its "_size_1" text.
std::wstring GetUnitSubtypeNameKey(int type) {
    cUnitWorld* world = UnitWorld();
    const int smallSize = world ? world->SmallUnitSize() : 0;
    const int largeSize = world ? world->LargeUnitSize() : 0;
    return gStringBase.LookupText(UnitSubtypeKey(type, smallSize, largeSize));
}

void cUnit::SetType(int type) {
    const int category = CategoryOfType(type);
    // Tested before either field is written, so the type and its category change together or not
    // at all.
    if (category < 0) {
        const std::wstring text = Format(L"DBGINF: Unknown unit type (%d) for unit %s (ID=%d)", type, name_, id);
        if (cUnitWorld* world = UnitWorld())
            world->ShowWarningBox(gStringBase.LookupText("unknown_unit_type_title"),
                                  Format(gStringBase.LookupText("unknown_unit_type_%i_for_%s_id_%i"), type, name_, id));
        else
            Log(L"WARNING: %s", text);
        return;
    }
    type_ = type;
    category_ = category;
}

void cUnit::SetName(std::wstring_view text) { name_ = text.substr(0, kNameLength - 1); }

// --- Construction ---

cJednostkaLadowa::cJednostkaLadowa() : cJednostkaLadowa(kInfantry) {}

// Units can be built while no game exists; the ID and the paradrop count then stay 0. A copied
// unit repeats its source's ID, since only this constructor draws a new one.
cJednostkaLadowa::cJednostkaLadowa(int type) : cJednostka(kCategoryLand, type) {
    turnsWithoutSupply = 1;
    if (cUnitWorld* world = UnitWorld()) {
        id = TakeLandId(world->Units());
        turnsSinceParadrop = world->GlobalConstants().Int(kSlotAirbornePause);
    }
}

// Numbered from the land counter like any land unit. Strength stays at 100 and supply at 0 until a
// setter first runs.
cMulberry::cMulberry() : cJednostkaLadowa(kArtificialHarbour) {}

// Starts as a fighter with strength 0; the caller sets the real type and strength.
cJednostkaLotnicza::cJednostkaLotnicza() : cJednostka(kCategoryAir, kFighter) {
    turnsWithoutSupply = 0;
    if (cUnitWorld* world = UnitWorld()) id = TakeAirId(world->Units());
}

// --- The artificial harbour ---

void cMulberry::SetSupply(int) { supply_ = OwnerConstants().Int(kSlotMaximumSupply); }

int cMulberry::HarbourMaximum() const { return TruncToInt(OwnerConstants().Float(kSlotHarbourMaximum)); }

// The amount is ignored, so a loss passed here takes nothing off, and a harbour lowered by
// LowerStrengthPercentDirectly returns to its maximum.
void cMulberry::AddStrengthPercent(int) { strength_ = HarbourMaximum(); }

void cMulberry::SetStrengthPercent(int) { strength_ = HarbourMaximum(); }
