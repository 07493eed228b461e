// Prints what the game reads from a consts.csv: every row's slots decoded as the row's kind, then the
// six step tables, so that a scenario's constants can be checked by eye or by diff.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "countries/scenario_constants.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// Fills one cScenarioConstants, first with defaults and then from the given path, and prints it to
// stdout. main passes each row layout to PrintRow, which takes its values from the block's step
// accessors or, slot by slot, from SlotText; SlotText prints a float slot with %g and other kinds
// as integers. The step tables follow, read straight from the same block. A failed load ends the
// run before anything is printed to stdout.
std::string SlotText(const cScenarioConstants& block, int slot) {
    if (ConstsSlotKind(slot) == eConstKind::Float) return EncodeUtf8(Format(L"%g", block.Float(slot)));
    return std::to_string(block.Int(slot));
}

// The row's role decides where values come from: the step roles ask the block for steps 1 to
// kStepCount, while other roles walk the row's segments in order, so slots that lie in separate
// runs still share one output line.
void PrintRow(const cScenarioConstants& block, const sConstsRow& row) {
    std::string line = "row ";
    auto add = [&line](const std::string& value) {
        line += ' ';
        line += value;
    };
    line.append(std::to_string(row.row)).append(row.label ? " [label]" : "").append(row.open ? " [open]" : "");
    line.append(" slots ").append(ConstsRowSlotsText(row)).append(":");
    switch (row.role) {
        case eConstsRowRole::StepCounts:
            for (int s = 1; s <= cScenarioConstants::kStepCount; ++s) add(std::to_string(block.StepCountOf(s)));
            break;
        case eConstsRowRole::StepValues:
            for (int s = 1; s <= cScenarioConstants::kStepCount; ++s)
                add(std::to_string(block.StepValueOf(row.stepTable, s)));
            break;
        default:
            for (int g = 0; g < row.segmentCount; ++g)
                for (int i = 0; i < row.segments[g].count; ++i) add(SlotText(block, row.segments[g].firstSlot + i));
            // Such a row ends with one more value, the slot kNavalFullBarSlot, set apart by a bar
            // from the values of the row's segments.
            if (row.role == eConstsRowRole::LargestOf) {
                add("|");
                add(SlotText(block, cScenarioConstants::kNavalFullBarSlot));
            }
            break;
    }
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consts_dump <consts.csv>\n");
        return 2;
    }
    // The reader logs into a file of its own; its warnings are what a check of the file wants to see.
    std::filesystem::path logPath =
        std::filesystem::temp_directory_path() / ("consts_dump_" + std::to_string(::getpid()) + ".log");
    gConsole.OpenAt(logPath.string());
    cScenarioConstants block;
    block.SetDefaults();
    bool loaded = block.LoadFromPath(DecodeUtf8(argv[1]), true);
    std::string logBytes;
    ReadFileBytes(logPath.string(), logBytes);
    std::error_code ignored;
    // The log is deleted before the result is tested, so a failed load leaves no file behind. With
    // the error_code argument a failed removal doesn't throw.
    std::filesystem::remove(logPath, ignored);
    if (!loaded) {
        std::fprintf(stderr, "consts_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    std::wstring log = DecodeUtf16le(logBytes);
    for (std::wstring_view line : SplitLines(std::wstring_view(log)))
        if (line.starts_with(L"WARNING") || line.starts_with(L"ERROR"))
            std::fprintf(stderr, "%s\n", EncodeUtf8(line).c_str());
    // Rows count from 1, tables from 0. The layout pointer is dereferenced untested, so
    // ConstsRowLayout must know every row up to kRowCount.
    for (int r = 1; r <= cScenarioConstants::kRowCount; ++r) PrintRow(block, *ConstsRowLayout(r));
    for (int t = 0; t < cScenarioConstants::kStepTableCount; ++t) {
        std::string line = "table ";
        // The table's index becomes its letter: 0 gives A, 2 gives C.
        line.append(1, static_cast<char>('A' + t)).append(" (slot ");
        line.append(std::to_string(cScenarioConstants::kStepTableBase[t])).append(" + index 0-50):");
        for (int i = 0; i < cScenarioConstants::kStepTableSize; ++i) {
            line += ' ';
            line += std::to_string(block.StepTable(t, i));
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
