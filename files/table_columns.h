// The columns of a ';' table as one list that the reader and the writer both walk: each column's name (as
// load errors give it), the values the rules can carry, and how a value moves between a field and the object.
#pragma once

#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/table_writer.h"
#include "kit/stored_ranges.h"

enum class eCell : unsigned char { kInt, kFlag, kFloat, kText };

// One column. Numbers go through get and set as doubles (ints and floats both survive the trip exactly);
// text through getText and setText. A null setter reads and checks the field and leaves the object alone
// (the reader uses the value itself); `tag` marks columns a reader may choose among.
template <class T>
struct sColumn {
    const wchar_t* name;
    eCell kind;
    double min;
    double max;
    double (*get)(const T&) = nullptr;
    void (*set)(T&, double) = nullptr;
    std::wstring (*getText)(const T&) = nullptr;
    void (*setText)(T&, const std::wstring&) = nullptr;
    int tag = 0;
};

// Columns of plain members.
template <class T, auto Member>
constexpr sColumn<T> IntColumn(const wchar_t* name, int min, int max, int tag = 0) {
    return {name, eCell::kInt, double(min), double(max), [](const T& o) { return double(o.*Member); },
            [](T& o, double v) { o.*Member = static_cast<int>(v); }, nullptr, nullptr, tag};
}
template <class T, auto Member>
constexpr sColumn<T> FlagColumn(const wchar_t* name, int tag = 0) {
    return {name, eCell::kFlag, 0.0, 1.0, [](const T& o) { return (o.*Member) ? 1.0 : 0.0; },
            [](T& o, double v) { o.*Member = v != 0; }, nullptr, nullptr, tag};
}
template <class T, auto Member>
constexpr sColumn<T> FloatColumn(const wchar_t* name, double min, double max, int tag = 0) {
    return {name, eCell::kFloat, min, max, [](const T& o) { return double(o.*Member); },
            [](T& o, double v) { o.*Member = static_cast<float>(v); }, nullptr, nullptr, tag};
}

// The index of the named column; a name not in the list fails the compile where it is a constant.
template <class T, size_t N>
constexpr int ColumnIndex(const sColumn<T> (&columns)[N], std::wstring_view name) {
    for (size_t i = 0; i < N; ++i)
        if (std::wstring_view(columns[i].name) == name) return static_cast<int>(i);
    throw "no such column";
}

// The value of a number field: an int or a flag a whole number within int, a float a finite real; none when
// the field is not such a number (empty, "1e30" in an int column, "nan", trailing text).
std::optional<double> CellNumber(eCell kind, std::wstring_view text);
// Ends the load: the field is not the number its column needs.
[[noreturn]] void CellNotNumber(std::wstring_view path, long long line, std::wstring_view field, eCell kind,
                                std::wstring_view text);
// True when the number lies in [min, max] (never for NaN).
inline bool CellInRange(double value, double min, double max) { return value >= min && value <= max; }
// Ends the load with the field's name and the range it missed.
[[noreturn]] void CellOutOfRange(std::wstring_view path, long long line, std::wstring_view field, eCell kind,
                                 double value, double min, double max);
// Formats one cell as the writer writes it ("%i", "%f", the name made safe).
std::wstring FormatCell(eCell kind, double number, const std::wstring& text);

// Reads the fields into the object, column by column up to the fields there are, checking every number
// against its column's range; with a tag, only that tag's columns are read (the others are not looked at).
// `numbers` gets every number read, by column (0 where not read).
template <class T, size_t N>
void ReadColumns(const sColumn<T> (&columns)[N], const std::vector<std::wstring>& fields, T& object,
                 std::wstring_view path, long long line, std::vector<double>& numbers, int onlyTag = 0) {
    numbers.assign(N, 0.0);
    const size_t count = fields.size() < N ? fields.size() : N;
    for (size_t i = 0; i < count; ++i) {
        const sColumn<T>& column = columns[i];
        if (onlyTag != 0 && column.tag != onlyTag) continue;
        if (column.kind == eCell::kText) {
            if (column.setText) column.setText(object, fields[i]);
            continue;
        }
        const std::optional<double> number = CellNumber(column.kind, fields[i]);
        if (!number) CellNotNumber(path, line, column.name, column.kind, fields[i]);
        const double value = *number;
        if (!CellInRange(value, column.min, column.max))
            CellOutOfRange(path, line, column.name, column.kind, value, column.min, column.max);
        numbers[i] = value;
        if (column.set) column.set(object, value);
    }
}

// The line the invariant check gives a value that a save would hold and its reader refuse:
// "<what>: <field> is <value>, outside <min> to <max>".
std::wstring OutOfRangeLine(std::wstring_view what, std::wstring_view field, eCell kind, double value, double min,
                            double max);

// A value that a save would hold and its reader refuse, placed in the save's table and column.
struct sOutOfRange {
    std::wstring_view file;  // the table of the save: "countries.csv", "land_units.csv" ...
    std::wstring field;      // the column's name
    std::wstring text;       // OutOfRangeLine
};

// The object's number columns checked against their ranges as the reader checks what the writer writes (with a
// tag, only that tag's columns, as the reader reads them); one sOutOfRange for each outside. `what` names the
// object ("land unit 5") and is called only for a value outside. The table is a template argument: this runs
// after every step of play, and each column's getter is then called directly (and inlined), not through a
// pointer.
template <const auto& Columns, class T, class What>
void CheckColumnRanges(const T& object, const What& what, std::wstring_view file, std::vector<sOutOfRange>& found,
                       int onlyTag = 0) {
    auto check = [&]<size_t I>() {
        constexpr const auto& column = Columns[I];
        if constexpr (column.kind != eCell::kText) {
            if (!column.get || (onlyTag != 0 && column.tag != onlyTag)) return;
            const double value = column.get(object);
            if (!CellInRange(value, column.min, column.max))
                found.push_back({file, std::wstring(column.name),
                                 OutOfRangeLine(what(), column.name, column.kind, value, column.min, column.max)});
        }
    };
    [&]<size_t... I>(std::index_sequence<I...>) {
        (check.template operator()<I>(), ...);
    }(std::make_index_sequence<std::size(Columns)>{});
}

// The header line of the columns' names: '#', the names separated by ';', a last ';' when `trailing`.
template <class T, size_t N>
std::wstring HeaderLine(const sColumn<T> (&columns)[N], bool trailing) {
    std::wstring line = L"#";
    for (size_t i = 0; i < N; ++i) {
        line += columns[i].name;
        if (trailing || i + 1 < N) line += L';';
    }
    return line;
}

// One row: the line break, every column's cell followed by ';', the last one's ';' only when `trailing`.
template <class T, size_t N>
std::wstring FormatRow(const sColumn<T> (&columns)[N], const T& object, bool trailing) {
    cCLocaleScope numbers;
    std::wstring row = L"\n";
    for (size_t i = 0; i < N; ++i) {
        const sColumn<T>& column = columns[i];
        row += column.kind == eCell::kText ? FormatCell(column.kind, 0.0, column.getText(object))
                                           : FormatCell(column.kind, column.get(object), std::wstring());
        if (trailing || i + 1 < N) row += L';';
    }
    return row;
}
