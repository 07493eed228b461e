// Prints what the game reads from a consts.csv: every row's slots decoded as the row's kind, then the
// six step tables, so that a scenario's constants can be checked by eye or by diff.
#include <cstdio>
#include <string>

#include "countries/scenario_constants.h"
#include "framework/console.h"
#include "framework/format.h"
#include "framework/text_codec.h"

#include "framework/poison.h"

namespace {

std::string SlotText(const cScenarioConstants& block, int slot) {
    if (ConstsSlotKind(slot) == eConstKind::Float) return EncodeUtf8(Format(L"%g", block.Float(slot)));
    return std::to_string(block.Int(slot));
}

void PrintRow(const cScenarioConstants& block, const sConstsRow& row) {
    std::string line = "row " + std::to_string(row.row) + (row.label ? " [label]" : "") + (row.open ? " [open]" : "");
    line += " slots " + ConstsRowSlotsText(row) + ":";
    switch (row.role) {
        case eConstsRowRole::StepCounts:
            for (int s = 1; s <= cScenarioConstants::kStepCount; ++s) line += " " + std::to_string(block.StepCountOf(s));
            break;
        case eConstsRowRole::StepValues:
            for (int s = 1; s <= cScenarioConstants::kStepCount; ++s)
                line += " " + std::to_string(block.StepValueOf(row.stepTable, s));
            break;
        default:
            for (int g = 0; g < row.segmentCount; ++g)
                for (int i = 0; i < row.segments[g].count; ++i) line += " " + SlotText(block, row.segments[g].firstSlot + i);
            if (row.role == eConstsRowRole::LargestOf)
                line += " | " + SlotText(block, cScenarioConstants::kNavalFullBarSlot);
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
    // The reader's log lines go beside the file being checked, not into a game folder.
    gConsole.OpenAt(std::string(argv[1]) + ".log");
    cScenarioConstants block;
    block.SetDefaults();
    if (!block.LoadFromPath(DecodeUtf8(argv[1]), true)) {
        std::fprintf(stderr, "consts_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    for (int r = 1; r <= cScenarioConstants::kRowCount; ++r) PrintRow(block, *ConstsRowLayout(r));
    for (int t = 0; t < cScenarioConstants::kStepTableCount; ++t) {
        std::string line = std::string("table ") + static_cast<char>('A' + t) + " (slot " +
                           std::to_string(cScenarioConstants::kStepTableBase[t]) + " + index 0-50):";
        for (int i = 0; i < cScenarioConstants::kStepTableSize; ++i) line += " " + std::to_string(block.StepTable(t, i));
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
