// The block of rule constants of a scenario (consts.csv): 1234 int-or-float slots filled row by row.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

// What a slot holds and how its row's text turns into it.
enum class eConstKind : uint8_t {
    Int,           // decimal integer text
    Float,         // decimal number text
    IntFromFloat,  // decimal number text, truncated toward zero
    FloatPercent,  // decimal number text times 0.01 (the file gives per cent, the slot a fraction)
};

// Where a row's fields go: fields firstField .. firstField + count - 1 fill count slots from firstSlot.
struct sConstsSegment {
    int firstField = 0;  // 1-based field of the line (a label row's values start at field 2)
    int firstSlot = 0;
    int count = 0;
};

// The special storage of some rows.
enum class eConstsRowRole : uint8_t {
    Slots,       // the segments name the slots
    StepCounts,  // row 50: the counts of steps 1-10 of the step tables
    StepValues,  // rows 51-56: the step values of tables A-F
    LargestOf,   // row 73: its slots, and slot 778 becomes the largest of 1 and the values read
};

// One data row of consts.csv: the one table that the reader, the demo generator and the dump tool share.
struct sConstsRow {
    int row = 0;
    bool label = false;  // field 1 is a label that is not read
    bool open = false;   // the last segment has no upper bound: extra values run on into the next rows' slots
    eConstKind kind = eConstKind::Int;
    eConstsRowRole role = eConstsRowRole::Slots;
    int segmentCount = 0;
    std::array<sConstsSegment, 2> segments{};
    int stepTable = -1;  // rows 51-56: table 0 (A) .. 5 (F)

    // The number of values the row holds (its open rows: their nominal seven).
    int ValueCount() const;
    // A single-value row reads its number from the start of the line, whatever follows it.
    bool SingleValue() const { return !label && segmentCount == 1 && segments[0].count == 1 && !open; }
};

class cScenarioConstants {
public:
    static constexpr int kSlotCount = 1234;
    static constexpr int kRowCount = 193;
    static constexpr int kFirstOptionalRow = 186;  // rows 186-193 have defaults and may be left out
    static constexpr int kMaxLineLength = 999;

    // The six step tables of 51 entries (index 0 to 50): table X at index i is slot base + i.
    static constexpr int kStepTableCount = 6;
    static constexpr int kStepTableSize = 51;
    static constexpr int kStepCount = 10;
    static constexpr std::array<int, kStepTableCount> kStepTableBase = {382, 433, 484, 535, 586, 637};
    static constexpr int kNavalFullBarSlot = 778;

    // Slots 1226-1233 (rows 186-193), which a file may leave out; nothing else.
    void SetDefaults();

    // Reads data\scenarios\<scenario>\consts.csv. A missing file returns false when missingIsNotFatal
    // (a country's copy), and otherwise ends the program after "ERROR: unable to open consts.csv"; so does a
    // file that ends before the rows every rule needs (1-185), naming the file and its last row (with
    // missingIsNotFatal it is only a WARNING).
    bool Load(std::wstring_view scenarioName, bool missingIsNotFatal);
    // The same for a file named by its path (tools and tests).
    bool LoadFromPath(std::wstring_view path, bool missingIsNotFatal);

    // Direct slot access; a slot outside the block reads as 0 and is never written.
    int Int(int slot) const { return InBlock(slot) ? static_cast<int32_t>(slots_[slot]) : 0; }
    float Float(int slot) const { return InBlock(slot) ? std::bit_cast<float>(slots_[slot]) : 0.0f; }
    void SetInt(int slot, int value) {
        if (InBlock(slot)) slots_[slot] = static_cast<uint32_t>(value);
    }
    void SetFloat(int slot, float value) {
        if (InBlock(slot)) slots_[slot] = std::bit_cast<uint32_t>(value);
    }
    uint32_t Raw(int slot) const { return InBlock(slot) ? slots_[slot] : 0u; }
    // The slot as a number, read as the kind its row stores (a real or a whole number).
    double Number(int slot) const;
    // The impulses of month 1-12 (row 1); a month outside 1-12, or a count below 1, counts as 1, so the
    // calendar never divides by zero.
    int ImpulsesInMonth(int month) const {
        if (month < 1 || month > 12) return 1;
        int impulses = Int(month - 1);
        return impulses < 1 ? 1 : impulses;
    }
    // One WARNING line for each month of the global block that row 1 gives fewer than 1 impulse; the
    // game's load calls it once. Returns the number of lines.
    int WarnAboutMonthsWithoutImpulses() const;

    // Index i (0-50) of step table t (0 = A .. 5 = F).
    int StepTable(int table, int index) const {
        if (table < 0 || table >= kStepTableCount || index < 0 || index >= kStepTableSize) return 0;
        return Int(kStepTableBase[table] + index);
    }
    // The raw step data as the file gave it (row 50 and rows 51-56), kept for the dump tool.
    int StepCountOf(int step) const { return (step >= 1 && step <= kStepCount) ? stepCounts_[step - 1] : 0; }
    int StepValueOf(int table, int step) const {
        if (table < 0 || table >= kStepTableCount || step < 1 || step > kStepCount) return 0;
        return stepValues_[table][step - 1];
    }

    friend bool operator==(const cScenarioConstants&, const cScenarioConstants&) = default;

private:
    static bool InBlock(int slot) { return slot >= 0 && slot < kSlotCount; }
    void PrepareStepTables();
    void StoreRow(const sConstsRow& row, std::string_view line);
    void BuildStepTables();

    std::array<uint32_t, kSlotCount> slots_{};
    std::array<int32_t, kStepCount> stepCounts_{};
    std::array<std::array<int32_t, kStepCount>, kStepTableCount> stepValues_{};
};

// The layout of data row r (1-193); null for any other r.
const sConstsRow* ConstsRowLayout(int row);
// The kind of what slot n holds, and the row that writes it (0 for the unwritten slots 119-150 and 1176;
// the step tables' indices 1-50 name their step-value row).
eConstKind ConstsSlotKind(int slot);
int ConstsSlotRow(int slot);
// "95-102, 151": the slots a row fills, as the dump tool and the demo table write them.
std::string ConstsRowSlotsText(const sConstsRow& row);

// Number parsing as consts.csv reads it: leading blanks, a sign, decimal digits (and for a float an
// optional fraction and exponent), stopping at the first other character; 0 when there is no number.
// Out-of-range integers saturate; out-of-range floats become infinities.
int ParseConstInt(std::string_view text);
double ParseConstFloat(std::string_view text);
// A double as a float; beyond the float range an infinity (the plain conversion would be undefined).
float NarrowToFloat(double value);
// True when the text begins (after blanks and a sign) with a number of that kind.
bool ConstHasNumber(std::string_view text, bool isFloat);
