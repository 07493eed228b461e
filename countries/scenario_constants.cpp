// The block of rule constants of a scenario (consts.csv): the row layout, the reader and the step tables.
#include "countries/scenario_constants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

using K = eConstKind;
constexpr int kOpen = 1 << 20;  // an open row's last segment runs to the end of its line

// One entry per row or run of rows that share a shape: row r of the run fills slots from
// firstSlot + (r - firstRow) * stride.
struct sRowRun {
    int firstRow;
    int lastRow;
    bool label;
    bool open;
    K kind;
    int firstSlot;
    int stride;
    int count;
    // An optional second segment: field, slot (plus stride per row), count.
    int field2 = 0;
    int slot2 = 0;
    int stride2 = 0;
    int count2 = 0;
};

// The contract of consts.csv: every other part of the game names its constants by these slots.
constexpr sRowRun kRuns[] = {
    {1, 1, false, false, K::Int, 0, 0, 12},                   // impulses per month
    {2, 7, true, true, K::Int, 12, 7, 7},                     // action points by doctrine level and land type
    {8, 8, false, false, K::Int, 54, 0, 3},                   // action points of air types
    {9, 13, true, true, K::Float, 57, 7, 7},                  // strength factor by level and land type
    {14, 14, false, false, K::Int, 92, 0, 3},                 // air maximum strength
    {15, 17, true, false, K::Int, 95, 8, 8, 10, 151, 1, 1},   // movement / supply / unused costs, field 10 apart
    {18, 18, false, false, K::Int, 154, 0, 1},                // doctrine bonus
    {19, 24, true, false, K::Float, 155, 7, 7},               // land combat results table 1
    {25, 30, true, false, K::Float, 197, 7, 7},               // land combat results table 2
    {31, 31, false, false, K::Float, 239, 0, 13},             // land combat factors
    {32, 32, false, false, K::Float, 252, 0, 9},              // terrain defence factors
    {33, 33, false, false, K::Float, 261, 0, 1},              // strength of a defender that is no land unit
    {34, 34, false, false, K::Int, 370, 0, 6},                // attack cost by doctrine level
    {35, 46, true, false, K::Int, 262, 9, 9},                 // air combat tables
    {47, 47, false, false, K::Int, 376, 0, 5},                // air ranges
    {48, 48, false, false, K::Int, 381, 0, 1},                // full supply
    {49, 49, false, false, K::Int, 382, 0, 1},                // index 0 of table A
    {50, 56, true, false, K::Int, 0, 0, 10},                  // step counts and step values (special)
    {57, 57, false, false, K::Int, 688, 0, 9},                // bombardment terrain and city factors
    {58, 58, false, false, K::Int, 700, 0, 5},                // bombardment level factors
    {59, 59, false, false, K::Int, 697, 0, 3},                // bombardment weather factors
    {60, 60, false, false, K::Int, 705, 0, 1},                // bombardment per fortification level
    {61, 61, true, false, K::Float, 706, 0, 6},               // bombardment defender loss by die
    {62, 67, true, false, K::Int, 712, 5, 5},                 // bombardment attacker loss by die and column
    {68, 70, true, false, K::Int, 742, 7, 7},                 // strategic, sea and amphibious transport costs
    {71, 71, false, false, K::Int, 763, 0, 1},                // fleet steps per move
    {72, 72, false, false, K::Int, 764, 0, 8},                // naval search values
    {73, 73, false, false, K::Int, 772, 0, 6},                // naval hit points (and slot 778)
    {74, 75, true, false, K::Int, 779, 6, 6},                 // naval strength figures
    {76, 76, true, false, K::Float, 791, 0, 6},               // naval values shown by the fleets dialog
    {77, 77, true, false, K::Int, 809, 0, 6},                 // naval replacements
    {78, 79, true, false, K::Float, 815, 7, 7},               // land replacement values and prices
    {80, 81, true, false, K::Float, 829, 3, 3},               // air level-up price factors
    {82, 84, false, false, K::Int, 835, 1, 1},                // replacements, level-up increase, commander skill
    {85, 85, false, false, K::Float, 838, 0, 4},
    {86, 87, false, false, K::Float, 842, 3, 3},              // computer opponent
    {88, 89, true, false, K::Int, 848, 7, 7},                 // research cost and highest level
    {90, 90, true, false, K::Float, 862, 0, 7},               // research dialog
    {91, 92, true, false, K::Float, 869, 6, 6},               // delaying / hastening alliance entry
    {93, 93, true, false, K::Float, 881, 0, 3},               // elections
    {94, 94, true, false, K::Float, 884, 0, 9},               // changing orientation
    {95, 103, true, false, K::Int, 893, 6, 6},                // declaration-of-war cost table
    {104, 112, true, false, K::Int, 947, 6, 6},               // declaration-of-war social-unrest table
    {113, 113, true, false, K::Float, 1001, 0, 6},            // exerting pressure
    {114, 114, true, false, K::Float, 1007, 0, 11},           // coup d'etat
    {115, 115, false, false, K::Float, 1018, 0, 7},           // production shares and war economy
    {116, 116, true, false, K::Int, 1025, 0, 6},              // paratroop losses by activity
    {117, 117, true, false, K::Float, 1031, 0, 13},           // shore bombardment
    {118, 118, false, false, K::Float, 1044, 0, 7},           // retreat factors by odds column
    {119, 119, false, false, K::Float, 1051, 0, 8},           // retreat factors by terrain
    {120, 120, false, false, K::Float, 1059, 0, 11},          // convoy transport needs
    {121, 121, false, false, K::Float, 1070, 0, 5},           // convoy raid chance
    {122, 123, true, false, K::Int, 1075, 6, 6},              // raid roll bounds
    {124, 124, false, false, K::Int, 1087, 0, 3},             // nuclear strike
    {125, 125, true, false, K::Int, 1091, 0, 6},              // strategic bombardment by die
    {126, 126, true, false, K::Int, 1097, 0, 5},              // strategic bombardment by level
    {127, 127, false, false, K::Int, 1102, 0, 2},             // support units
    {128, 128, false, false, K::Int, 1104, 0, 1},             // formation battle chance
    {129, 129, false, false, K::Int, 1105, 0, 5},             // sea battle turn weights
    {130, 130, false, false, K::Int, 1110, 0, 4},             // commander experience
    {131, 131, false, false, K::Float, 1114, 0, 7},           // siege roll
    {132, 133, false, false, K::IntFromFloat, 1121, 3, 3},    // air strategic move cost; unused
    {134, 134, false, false, K::IntFromFloat, 1127, 0, 1},    // turns between airborne drops
    {135, 135, false, false, K::Float, 1128, 0, 4},           // artificial harbour and others
    {136, 136, false, false, K::Float, 1132, 0, 1},           // upkeep per strength point
    {137, 137, false, false, K::Int, 1133, 0, 1},             // impulses without supply
    {138, 142, false, false, K::Float, 1134, 1, 1},           // weather factors
    {143, 143, false, false, K::Int, 1139, 0, 1},
    {144, 144, false, false, K::Float, 1140, 0, 1},           // entrenchment factor
    {145, 147, false, false, K::Int, 1141, 1, 1},             // naval strike range; ships joining battles
    {148, 148, false, false, K::FloatPercent, 1144, 0, 1},
    {149, 149, false, false, K::Int, 1145, 0, 1},
    {150, 150, false, false, K::FloatPercent, 1146, 0, 5},
    {151, 151, false, false, K::FloatPercent, 1151, 0, 5},    // range factor by aircraft level
    {152, 152, false, false, K::Int, 1156, 0, 1},
    {153, 153, false, false, K::Float, 1157, 0, 1},
    {154, 154, false, false, K::Int, 1162, 0, 10, 11, 1158, 0, 4},
    {155, 155, false, false, K::Float, 1172, 0, 1},           // least hit points after interception
    {156, 158, false, false, K::Int, 1173, 1, 1},             // carrier hit points; strike and shore ranges
    {159, 159, false, false, K::Float, 1177, 0, 1},           // amphibious assault
    {160, 160, false, false, K::Int, 1178, 0, 1},             // amphibious assault
    {161, 162, false, false, K::Int, 797, 6, 6},              // port sizes for naval types
    {163, 164, false, false, K::Int, 1190, 1, 1},             // convoys dialog
    {165, 165, false, false, K::Int, 1179, 0, 1},             // spotting base chance
    {166, 166, false, false, K::Int, 1180, 0, 3, 4, 1186, 0, 1},  // spotting own ships; per carrier
    {167, 167, false, false, K::Int, 1183, 0, 3},             // spotting enemy ships
    {168, 169, false, false, K::Int, 1194, 1, 1},             // ship supply
    {170, 171, false, false, K::Int, 1196, 6, 6},             // supply added / taken by ships
    {172, 173, false, false, K::Int, 1188, 1, 1},
    {174, 174, false, false, K::Int, 1187, 0, 1},             // sea battle retreat chance
    {175, 175, false, false, K::Int, 1090, 0, 1},             // nuclear blast radius
    {176, 176, false, false, K::Int, 1192, 0, 2},             // port damage
    {177, 177, false, false, K::Int, 1208, 0, 3},             // air rebase supply
    {178, 178, false, false, K::Int, 1211, 0, 4},             // ship hit chance of air attacks
    {179, 179, false, false, K::Int, 1215, 0, 3},             // commander factors of air attacks
    {180, 180, false, false, K::Int, 1218, 0, 3},             // commander factors at sea
    {181, 184, false, false, K::Int, 1221, 1, 1},             // computer ship supply; bombarded ships
    {185, 185, false, false, K::Float, 1225, 0, 1},
    {186, 187, false, false, K::Int, 1226, 1, 1},             // impulses at sea
    {188, 189, false, false, K::Float, 1228, 1, 1},           // long-at-sea penalties
    {190, 191, false, false, K::Int, 1230, 1, 1},             // distance from a friendly port
    {192, 193, false, false, K::Float, 1232, 1, 1},           // penalties beyond that distance
};

struct sLayout {
    std::array<sConstsRow, cScenarioConstants::kRowCount + 1> rows{};
    std::array<K, cScenarioConstants::kSlotCount> slotKind{};
    std::array<int, cScenarioConstants::kSlotCount> slotRow{};
};

sLayout BuildLayout() {
    sLayout layout;
    for (const sRowRun& run : kRuns) {
        for (int r = run.firstRow; r <= run.lastRow; ++r) {
            sConstsRow& row = layout.rows[r];
            row.row = r;
            row.label = run.label;
            row.open = run.open;
            row.kind = run.kind;
            int k = r - run.firstRow;
            row.segments[0] = {run.label ? 2 : 1, run.firstSlot + k * run.stride, run.count};
            row.segmentCount = 1;
            if (run.count2 > 0) {
                row.segments[1] = {run.field2, run.slot2 + k * run.stride2, run.count2};
                row.segmentCount = 2;
            }
            if (r == 50) {
                row.role = eConstsRowRole::StepCounts;
            } else if (r >= 51 && r <= 56) {
                row.role = eConstsRowRole::StepValues;
                row.stepTable = r - 51;
            } else if (r == 73) {
                row.role = eConstsRowRole::LargestOf;
            }
        }
    }
    for (int s = 0; s < cScenarioConstants::kSlotCount; ++s) layout.slotKind[s] = K::Int;
    for (int r = 1; r <= cScenarioConstants::kRowCount; ++r) {
        const sConstsRow& row = layout.rows[r];
        if (row.role == eConstsRowRole::StepValues) {
            int base = cScenarioConstants::kStepTableBase[row.stepTable];
            for (int i = 1; i < cScenarioConstants::kStepTableSize; ++i) layout.slotRow[base + i] = r;
            if (row.stepTable != 0) layout.slotRow[base] = r;  // B-F index 0 is fixed; A's is row 49
            continue;
        }
        if (row.role == eConstsRowRole::StepCounts) continue;
        for (int g = 0; g < row.segmentCount; ++g) {
            for (int i = 0; i < row.segments[g].count; ++i) {
                int slot = row.segments[g].firstSlot + i;
                layout.slotKind[slot] = row.kind == K::IntFromFloat ? K::Int
                                        : row.kind == K::FloatPercent ? K::Float
                                                                      : row.kind;
                layout.slotRow[slot] = r;
            }
        }
    }
    layout.slotRow[cScenarioConstants::kNavalFullBarSlot] = 73;
    return layout;
}

const sLayout& Layout() {
    static const sLayout layout = BuildLayout();
    return layout;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

float NarrowToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

namespace {

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The fields of a line as the file's tokenizer cuts them: runs of ';' are one separator and empty fields
// do not count; the line end stays with the last field, so a trailing ';' makes it a field of its own.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ';') ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ';') ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// One WARNING line for a row that does not hold what its layout expects; the values are read all the same.
void WarnAboutRow(const sConstsRow& row, const std::vector<std::string_view>& tokens) {
    int firstValue = row.label ? 1 : 0;
    int values = 0;
    int firstBad = 0;
    bool isFloat = row.kind != eConstKind::Int;
    for (size_t i = firstValue; i < tokens.size(); ++i) {
        std::string_view field = tokens[i];
        if (field.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) continue;  // the line end
        ++values;
        if (!firstBad && !ConstHasNumber(field, isFloat)) firstBad = values;
    }
    int expected = row.ValueCount();
    if (values < expected || (values > expected && !row.open))
        Log(L"WARNING: consts.csv row %i has %i values where %i are expected", row.row, values, expected);
    else if (firstBad)
        Log(L"WARNING: consts.csv row %i value %i is not a number", row.row, firstBad);
}

}  // namespace

bool ConstHasNumber(std::string_view text, bool isFloat) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && IsDigit(text[i])) return true;
    return isFloat && i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]);
}

int sConstsRow::ValueCount() const {
    int n = 0;
    for (int g = 0; g < segmentCount; ++g) n += segments[g].count;
    return n;
}

const sConstsRow* ConstsRowLayout(int row) {
    if (row < 1 || row > cScenarioConstants::kRowCount) return nullptr;
    return &Layout().rows[row];
}

double cScenarioConstants::Number(int slot) const {
    const eConstKind kind = ConstsSlotKind(slot);
    if (kind == eConstKind::Float || kind == eConstKind::FloatPercent) return Float(slot);
    return Int(slot);
}

eConstKind ConstsSlotKind(int slot) {
    if (slot < 0 || slot >= cScenarioConstants::kSlotCount) return eConstKind::Int;
    return Layout().slotKind[slot];
}

int ConstsSlotRow(int slot) {
    if (slot < 0 || slot >= cScenarioConstants::kSlotCount) return 0;
    return Layout().slotRow[slot];
}

std::string ConstsRowSlotsText(const sConstsRow& row) {
    auto range = [](int first, int count) {
        return count == 1 ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(first + count - 1);
    };
    switch (row.role) {
        case eConstsRowRole::StepCounts:
            return "steps";
        case eConstsRowRole::StepValues: {
            int base = cScenarioConstants::kStepTableBase[row.stepTable];
            return std::string(1, static_cast<char>('A' + row.stepTable)) + ":" +
                   range(base, cScenarioConstants::kStepTableSize);
        }
        default:
            break;
    }
    std::string text;
    for (int g = 0; g < row.segmentCount; ++g) {
        if (g) text += ",";
        text += range(row.segments[g].firstSlot, row.segments[g].count);
    }
    if (row.role == eConstsRowRole::LargestOf) {
        text += ',';
        text += std::to_string(cScenarioConstants::kNavalFullBarSlot);
    }
    return text;
}

int ParseConstInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(1) << 32) value = int64_t(1) << 32;  // saturates below
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double ParseConstFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t start = i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            end = j;
        }
    }
    std::string_view number = text.substr(start, end - start);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large becomes infinity, too small zero, as the C library's conversion does.
        size_t e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

void cScenarioConstants::SetDefaults() {
    SetInt(1226, 10);
    SetInt(1227, 20);
    SetFloat(1228, 0.5f);
    SetFloat(1229, 0.5f);
    SetInt(1230, 1);
    SetInt(1231, 2);
    SetFloat(1232, 0.1f);
    SetFloat(1233, 0.2f);
}

void cScenarioConstants::PrepareStepTables() {
    stepCounts_.fill(50);
    for (int t = 0; t < kStepTableCount; ++t) stepValues_[t].fill(t == 3 ? 100 : 0);
    for (int i = 0; i < kStepTableSize; ++i) {
        SetInt(kStepTableBase[0] + i, 0);
        SetInt(kStepTableBase[4] + i, 0);
        SetInt(kStepTableBase[5] + i, 0);
    }
}

void cScenarioConstants::StoreRow(const sConstsRow& row, std::string_view line) {
    // The line keeps its line end, as the last field does: after a trailing ';' it is a value of its own.
    std::string text(line);
    text += '\n';

    auto store = [&](int slot, std::string_view field) {
        switch (row.kind) {
            case eConstKind::Int:
                SetInt(slot, ParseConstInt(field));
                break;
            case eConstKind::Float:
                SetFloat(slot, NarrowToFloat(ParseConstFloat(field)));
                break;
            case eConstKind::IntFromFloat:
                SetInt(slot, TruncateToInt(ParseConstFloat(field)));
                break;
            case eConstKind::FloatPercent:
                SetFloat(slot, NarrowToFloat(ParseConstFloat(field) * 0.01));
                break;
        }
    };

    bool isFloat = row.kind != eConstKind::Int;
    if (row.SingleValue()) {
        if (!ConstHasNumber(text, isFloat)) Log(L"WARNING: consts.csv row %i does not begin with a number", row.row);
        store(row.segments[0].firstSlot, text);
        return;
    }

    std::vector<std::string_view> tokens = Tokens(text);
    int fieldCount = static_cast<int>(tokens.size());
    const sConstsSegment& first = row.segments[0];
    WarnAboutRow(row, tokens);

    if (row.role == eConstsRowRole::StepCounts || row.role == eConstsRowRole::StepValues) {
        for (int s = 0; s < kStepCount; ++s) {
            int field = first.firstField + s;
            if (field > fieldCount) break;
            int value = ParseConstInt(tokens[field - 1]);
            if (row.role == eConstsRowRole::StepCounts)
                stepCounts_[s] = value;
            else
                stepValues_[row.stepTable][s] = value;
        }
        return;
    }

    if (row.role == eConstsRowRole::LargestOf) SetInt(kNavalFullBarSlot, 1);
    for (int g = 0; g < row.segmentCount; ++g) {
        const sConstsSegment& segment = row.segments[g];
        bool unbounded = row.open && g == row.segmentCount - 1;
        for (int i = 0; unbounded || i < segment.count; ++i) {
            int field = segment.firstField + i;
            int slot = segment.firstSlot + i;
            if (field > fieldCount || slot >= kSlotCount) break;
            store(slot, tokens[field - 1]);
            if (row.role == eConstsRowRole::LargestOf)
                SetInt(kNavalFullBarSlot, std::max(Int(kNavalFullBarSlot), Int(slot)));
        }
    }
}

void cScenarioConstants::BuildStepTables() {
    SetInt(kStepTableBase[1], 100);
    SetInt(kStepTableBase[2], -4);
    SetInt(kStepTableBase[3], 50);
    for (int s = 0; s < kStepCount; ++s) {
        int covered = std::min(stepCounts_[s], kStepTableSize - 1);
        for (int i = 1; i <= covered; ++i)
            for (int t = 0; t < kStepTableCount; ++t) SetInt(kStepTableBase[t] + i, stepValues_[t][s]);
    }
    // Table A counts down from 100 by the steps at and above each index.
    int64_t remaining = 100;
    for (int i = kStepTableSize - 1; i >= 1; --i) {
        remaining -= Int(kStepTableBase[0] + i);
        remaining = std::clamp<int64_t>(remaining, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        SetInt(kStepTableBase[0] + i, static_cast<int>(remaining));
    }
}

bool cScenarioConstants::Load(std::wstring_view scenarioName, bool missingIsNotFatal) {
    std::wstring path = L"data\\scenarios\\" + std::wstring(scenarioName) + L"\\consts.csv";
    if (!IsSafeComponent(scenarioName)) {
        // A name that would leave the scenarios folder opens nothing.
        Log(L"Opening consts.csv...");
        Log(path);
        if (missingIsNotFatal) return false;
        FatalExit(L"ERROR: unable to open consts.csv", 1);
    }
    return LoadFromPath(path, missingIsNotFatal);
}

bool cScenarioConstants::LoadFromPath(std::wstring_view path, bool missingIsNotFatal) {
    PrepareStepTables();
    Log(L"Opening consts.csv...");
    Log(path);
    cCsvReader reader(std::wstring{path});
    bool partlyRead = !reader.IsOpened() && !reader.AtEnd();
    if (!reader.IsOpened() && !partlyRead) {
        if (missingIsNotFatal) return false;
        FatalExit(L"ERROR: unable to open consts.csv", 1);
    }
    Log(L"consts.csv opened. Reading values...");
    if (partlyRead) Log(L"ERROR: while reading consts.csv");

    int row = 1;
    for (;;) {
        uint64_t before = reader.RecordCount();
        int fieldCount = reader.ReadRecord(true);
        if (reader.RecordCount() == before) break;  // the end of the data
        if (fieldCount == 0) continue;               // a '#' comment
        // Empty fields are kept, so the fields joined again are the line as it stood.
        const std::vector<std::wstring>& fields = reader.Fields();
        std::wstring wide = fields[0];
        for (size_t i = 1; i < fields.size(); ++i) wide += L';' + fields[i];
        std::string line = EncodeCp1252(wide);
        int lineNo = static_cast<int>(reader.RecordCount());
        if (line.size() > static_cast<size_t>(kMaxLineLength)) {
            // The rest of an overlong line is dropped rather than read as a row of its own, which would
            // shift every row after it.
            Log(L"WARNING: line %i of consts.csv is longer than %i characters; the rest is ignored", lineNo,
                kMaxLineLength);
            line.resize(kMaxLineLength);
        }
        // A line of nothing but ';' is skipped; a blank line still counts as a row.
        if (!line.empty() && line.find_first_not_of(';') == std::string::npos) continue;
        if (row <= kRowCount) StoreRow(*ConstsRowLayout(row), line);
        ++row;
    }
    int rowsRead = row - 1;
    if (rowsRead < kFirstOptionalRow - 1) {
        // Every rule reads the rows before the optional ones: the game's own block without them would fail later
        // in another file's name (the countries' technology levels) or play with zeros.
        if (!missingIsNotFatal)
            FatalExit(Format(L"ERROR: %s ends after row %i: rows 1 to %i are needed, only rows %i-%i may be left out",
                             path, rowsRead, kFirstOptionalRow - 1, kFirstOptionalRow, kRowCount),
                      1);
        Log(L"WARNING: consts.csv ends after row %i; only rows %i-%i may be left out", rowsRead, kFirstOptionalRow,
            kRowCount);
    }
    BuildStepTables();
    return true;
}

int cScenarioConstants::WarnAboutMonthsWithoutImpulses() const {
    int warned = 0;
    for (int month = 1; month <= 12; ++month) {
        if (Int(month - 1) >= 1) continue;
        Log(L"WARNING: consts.csv row 1 gives month %i %i impulses; it counts as 1", month, Int(month - 1));
        ++warned;
    }
    return warned;
}
