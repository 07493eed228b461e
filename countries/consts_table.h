// The readable source of a consts.csv: one entry per data row (row, label, slots, values, meaning).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sConstsTableEntry {
    int row = 0;
    std::string label;                // empty for a row without a label
    std::string slots;                // as written; checked against the row layout
    std::vector<std::string> values;  // the row's values as text
    std::string meaning;
    int sourceLine = 0;
};

// Reads the table ("row | label | slots | values | meaning" lines, '#' comments and blank lines skipped) and
// checks every entry against the consts.csv row layout: rows 1, 2, 3 ... in order, up to 193 and at least to
// 185; a label exactly where the row has one; the slots as the layout gives them; the row's number of values
// (seven for the open rows) and numbers of the row's kind. False with a message naming the line otherwise.
bool ParseConstsTable(std::string_view text, std::vector<sConstsTableEntry>& entries, std::string& error);

// consts.csv from the checked entries: a '#' line naming each row above its data line; CR LF line ends.
std::string ConstsCsvFromTable(const std::vector<sConstsTableEntry>& entries, std::string_view sourceName);
