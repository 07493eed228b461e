// The readable source of a consts.csv: parsing, checking against the row layout, and writing the file.
#include "countries/consts_table.h"

#include "countries/scenario_constants.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// Turns a '|'-separated text table into checked entries, and such entries into the text of a CSV
// file. ParseConstsTable splits each line, holds its fields against the layout of its row and
// stops at the first mismatch with a message. Its result list doubles as the row counter, so an
// entry joins it only after its line has passed the tests. ConstsCsvFromTable tests nothing itself
// and relies on entries that ParseConstsTable accepted, in the order it stored them.
std::string Trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Empty fields are kept, so "a||b" gives three parts and an empty text gives one empty part; the
// caller finds its columns by position.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// A run of blanks is one gap, unlike in Split, so a blank field gives no words and a value count
// of 0.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// A whole number, or for a float row a whole or decimal number: nothing else in the text.
bool IsNumberOfKind(const std::string& text, eConstKind kind) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Digits on both sides of the point are counted together: "5." and ".5" pass for a float row,
    // while "-" and "." have none and fail. "1e5" fails because the scan stops at the 'e'.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (kind != eConstKind::Int && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == text.size();
}

int ExpectedValues(const sConstsRow& row) {
    if (row.role == eConstsRowRole::StepCounts || row.role == eConstsRowRole::StepValues)
        return cScenarioConstants::kStepCount;
    return row.ValueCount();
}

}  // namespace

// After a failure the list still holds the entries read before the bad line, so only a true result
// means a complete table.
bool ParseConstsTable(std::string_view text, std::vector<sConstsTableEntry>& entries, std::string& error) {
    entries.clear();
    std::vector<std::string_view> lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        int lineNo = static_cast<int>(n + 1);
        std::string line = Trim(lines[n]);
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::vector<std::string> parts = Split(line, '|');
        if (parts.size() < 5) return fail("expected 'row | label | slots | values | meaning'");
        sConstsTableEntry entry;
        entry.sourceLine = lineNo;
        if (!IsNumberOfKind(parts[0], eConstKind::Int)) return fail("the row is not a number");
        entry.row = ParseConstInt(parts[0]);
        // After two stored entries only row 3 is accepted, so this one comparison catches gaps,
        // repeats and swapped rows.
        int expectedRow = static_cast<int>(entries.size()) + 1;
        if (entry.row != expectedRow)
            return fail("row " + std::to_string(entry.row) + " where row " + std::to_string(expectedRow) + " comes");
        const sConstsRow* row = ConstsRowLayout(entry.row);
        if (!row) return fail("consts.csv has no row " + std::to_string(entry.row));
        entry.label = parts[1] == "-" ? std::string() : parts[1];
        // The label becomes the first field of the CSV line, where a ';' would split it and a
        // leading '#' would look like a comment. The Float kind refuses labels such as 12.5 as
        // well as whole numbers.
        if (row->label && (entry.label.empty() || entry.label.find(';') != std::string::npos ||
                           entry.label[0] == '#' || IsNumberOfKind(entry.label, eConstKind::Float)))
            return fail("row " + std::to_string(entry.row) + " needs a label (not a number, no ';')");
        if (!row->label && !entry.label.empty())
            return fail("row " + std::to_string(entry.row) + " has no label; write '-'");
        entry.slots = parts[2];
        std::string slots = ConstsRowSlotsText(*row);
        if (entry.slots != slots)
            return fail("row " + std::to_string(entry.row) + " fills slots " + slots + ", not " + entry.slots);
        entry.values = Words(parts[3]);
        int expected = ExpectedValues(*row);
        if (static_cast<int>(entry.values.size()) != expected)
            return fail("row " + std::to_string(entry.row) + " takes " + std::to_string(expected) + " values, not " +
                        std::to_string(entry.values.size()));
        for (const std::string& value : entry.values)
            if (!IsNumberOfKind(value, row->kind))
                return fail("'" + value + "' is not " +
                            (row->kind == eConstKind::Int ? "a whole number" : "a number") + " (row " +
                            std::to_string(entry.row) + ")");
        entry.meaning = parts[4];
        // Split also cuts at a '|' inside the meaning, so the pieces are joined again; "a|b" comes
        // back as "a | b".
        for (size_t p = 5; p < parts.size(); ++p) entry.meaning += " | " + parts[p];
        entries.push_back(std::move(entry));
    }
    // The rows are known to be in order, so the entry count equals the last row read.
    if (static_cast<int>(entries.size()) < cScenarioConstants::kFirstOptionalRow - 1) {
        error = "the table ends after row " + std::to_string(entries.size()) + "; rows up to " +
                std::to_string(cScenarioConstants::kFirstOptionalRow - 1) + " are needed";
        return false;
    }
    return true;
}

std::string ConstsCsvFromTable(const std::vector<sConstsTableEntry>& entries, std::string_view sourceName) {
    std::string text = "# Rule constants, one data line per row; written from " + std::string(sourceName) +
                       ": edit that table, not this file.\r\n";
    for (const sConstsTableEntry& entry : entries) {
        text += "# row " + std::to_string(entry.row) + " (slots " + entry.slots + "): " + entry.meaning + "\r\n";
        std::string line = entry.label;
        // The separator goes in only once the line has text: label A with values 1 and 2 gives
        // "A;1;2", and no label gives "1;2".
        for (const std::string& value : entry.values) line += (line.empty() ? "" : ";") + value;
        text += line + "\r\n";
    }
    return text;
}
