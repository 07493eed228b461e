// The column lists' shared reading, checking and formatting.
#include "files/table_columns.h"

#include "files/file_fields.h"
#include "kit/format.h"

#include "kit/poison.h"

// Turns a table cell's text into a double and back, and words the errors about it. ReadColumns
// asks CellNumber for the value and hands a missing one to CellNotNumber and one outside the
// column's range to CellOutOfRange, both of which end the load. FormatCell goes the other way for
// FormatRow, while OutOfRangeLine only returns its text to CheckColumnRanges. A kFloat cell is
// handled as a real, a kInt or kFlag cell as a whole number.
std::optional<double> CellNumber(eCell kind, std::wstring_view text) {
    if (kind == eCell::kFloat) return StrictReal(text);
    const std::optional<int> value = StrictInt(text);
    return value ? std::optional<double>(*value) : std::nullopt;
}

void CellNotNumber(std::wstring_view path, long long line, std::wstring_view field, eCell kind, std::wstring_view text) {
    NotANumber(path, line, field, text, kind != eCell::kFloat);
}

void CellOutOfRange(std::wstring_view path, long long line, std::wstring_view field, eCell kind, double value,
                    double min, double max) {
    // LoadError does not return, so only ints and flags reach the whole-number message below.
    if (kind == eCell::kFloat)
        LoadError(path, line, field, Format(L"%f is outside %f to %f", value, min, max));
    LoadError(path, line, field,
              Format(L"%i is outside %i to %i", static_cast<int>(value), static_cast<int>(min), static_cast<int>(max)));
}

std::wstring OutOfRangeLine(std::wstring_view what, std::wstring_view field, eCell kind, double value, double min,
                            double max) {
    if (kind == eCell::kFloat)
        return Format(L"%s: %s is %g, outside %g to %g", what, field, value, min, max);
    return Format(L"%s: %s is %i, outside %i to %i", what, field, static_cast<int>(value), static_cast<int>(min),
                  static_cast<int>(max));
}

std::wstring FormatCell(eCell kind, double number, const std::wstring& text) {
    switch (kind) {
        case eCell::kText: return TableName(text);
        case eCell::kFloat: return Format(L"%f", number);
        case eCell::kInt:
        case eCell::kFlag: break;
    }
    return Format(L"%i", static_cast<int>(number));
}
