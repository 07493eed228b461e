// War or peace and the losses between countries: the two matrices, their files and the loss shares.
#include "countries/relations.h"

#include <algorithm>

#include <string>

#include "countries/scenario_constants.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "framework/string_texts.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// Shared by two outcomes: ReportBadIds logs it and play goes on, while RequireIds ends the program
// with it when given no key.
constexpr std::wstring_view kCheckingRelations = L"ERROR: Country ID parameter was 0 while checking relations";

}  // namespace

void cRelationsMatrix::Reset(int count) {
    // A negative count gives an empty matrix, in which no ID is valid. The listener stays
    // registered across a reset.
    count_ = count > 0 ? count : 0;
    size_t cells = static_cast<size_t>(count_) * static_cast<size_t>(count_);
    cells_.assign(cells, sCell{});
    shares_.assign(cells, 0.0f);
    rowLines_.assign(static_cast<size_t>(count_), 0);
}

bool cRelationsMatrix::ReportBadIds(int a, int b) const {
    // One ID is reported, a before b: for (0, 99) with 50 countries the line is about 0.
    int bad = Valid(a) ? b : a;
    if (bad == 0)
        Log(kCheckingRelations);
    else
        Log(L"ERROR: country ID %i names no country (%i countries) while checking relations", bad, count_);
    return false;
}

void cRelationsMatrix::RequireIds(int a, int b, const char* zeroKey) const {
    if (Valid(a) && Valid(b)) return;
    int bad = Valid(a) ? b : a;
    if (bad == 0) FatalExit(zeroKey ? KeyText(zeroKey) : std::wstring(kCheckingRelations), 1);
    FatalExit(Format(L"ERROR: country ID %i names no country (%i countries)", bad, count_), 1);
}

void cRelationsMatrix::SetWar(int a, int b, bool war) {
    RequireIds(a, b, "country_id_parameter_was_0_while_setting_war.");
    uint8_t& cell = cells_[Index(a, b)].war;
    // Must be worked out before the cell is overwritten: setting a war that already stands tells
    // the listener nothing, nor does a country paired with itself.
    const bool begun = war && cell == 0 && a != b;
    cell = war ? 1 : 0;
    if (begun && listener_) listener_->WarBegun(a, b);
}

void cRelationsMatrix::EndAllWars(int c) {
    RequireIds(c, c, nullptr);
    for (int i = 1; i <= count_; ++i) {
        // Row c alone decides which pairs are cleared. The listener is not told of the peace.
        if (i == c || !cells_[Index(c, i)].war) continue;
        cells_[Index(c, i)].war = 0;
        cells_[Index(i, c)].war = 0;
    }
}

void cRelationsMatrix::AddLosses(int a, int b, float losses) {
    RequireIds(a, b, "country_id_parameter_was_0_while_changing_losses");
    cells_[Index(a, b)].losses += losses;
}

float cRelationsMatrix::GetLosses(int a, int b) const {
    RequireIds(a, b, "country_id_parameter_was_0_while_checking_losses");
    return cells_[Index(a, b)].losses;
}

bool cRelationsMatrix::LossesWithin(double min, double max) const {
    // A NaN fails both comparisons, so it counts as outside; an empty matrix passes.
    return std::all_of(cells_.begin(), cells_.end(), [&](const sCell& cell) {
        const double losses = cell.losses;
        return losses >= min && losses <= max;
    });
}

float cRelationsMatrix::TotalLossesSuffered(int b) const {
    // Unlike GetLosses, an unknown ID yields 0 here and does not end the program.
    if (!Valid(b)) return 0.0f;
    float total = 0.0f;
    for (int a = 1; a <= count_; ++a) total += cells_[Index(a, b)].losses;
    return total;
}

void cRelationsMatrix::ComputeLossShares() {
    for (int b = 1; b <= count_; ++b) {
        float total = TotalLossesSuffered(b);
        // If B lost 30 to one country and 10 to another, their shares are 0.75 and 0.25. The test
        // for 0 avoids dividing by zero.
        for (int a = 1; a <= count_; ++a) shares_[Index(a, b)] = total != 0.0f ? cells_[Index(a, b)].losses / total : 0.0f;
    }
}

float cRelationsMatrix::GetLossShare(int a, int b) const {
    RequireIds(a, b, "country_id_parameter_was_0_while_checking_losses'_share");
    // As of the last ComputeLossShares: losses added since then do not show until it runs again.
    return shares_[Index(a, b)];
}

