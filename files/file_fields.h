// Shared pieces of the scenario table readers: numbers from fields, text lines, and load errors that name
// file, line and field.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cCountryList;
class cCsvReader;
class cLineFile;
class cMap;

// Decimal integer: leading blanks, an optional sign, digits up to the first other character; 0 when there
// are none. Saturates at the int range instead of overflowing.
int FieldInt(std::wstring_view text);

// The saved tables' rule: the whole field (blanks at either end aside) is the number, or there is none. A
// whole number is decimal digits with an optional sign and fits an int; a real is decimal with an optional
// fraction and exponent ("1e30", "nan", "inf", "12abc" and an empty field are not whole numbers).
std::optional<int> StrictInt(std::wstring_view text);
std::optional<double> StrictReal(std::wstring_view text);
// The same, ending the load naming file, line and field when the field is no number or lies outside
// [min, max].
int RequireInt(std::wstring_view text, std::wstring_view path, long long line, std::wstring_view field,
               int min = INT_MIN, int max = INT_MAX);
double RequireReal(std::wstring_view text, std::wstring_view path, long long line, std::wstring_view field,
                   double min, double max);
// Ends the load: the field's text is not the number the column needs.
[[noreturn]] void NotANumber(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view text,
                             bool whole);

// Ends the load (code 1) with "ERROR: <file> line <n>, field <field>: <problem>".
[[noreturn]] void LoadError(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem);

// The checks the unit, city and convoy readers share; each ends the load with LoadError.
void RequireCountry(const cCountryList& countries, int id, std::wstring_view path, long long line,
                    std::wstring_view field);
// A hex on the map or (-1, -1) when `offMapAllowed`.
void RequireHex(const cMap& map, int column, int row, bool offMapAllowed, std::wstring_view path, long long line,
                std::wstring_view field);

// A row whose ID an earlier row of the file has ends the load naming both lines; `seen` keeps each ID's line.
void RequireNewId(std::map<int, long long>& seen, int id, std::wstring_view path, long long line);

// The next data row of a table, its empty fields kept in their columns; false at the end of the data.
// Comment lines and empty lines are passed over. A row of fewer than `needed` fields, or with a field that
// is not empty past the first `most`, ends the load naming the file and the line: a row cut short or shifted
// is never skipped or read into the wrong columns.
bool NextRow(cCsvReader& reader, std::wstring_view path, size_t needed, size_t most);
// The line of the row read last.
long long RowLine(const cCsvReader& reader);

// A saved game's tables always begin with their header line: one that does not (an empty file, one cut at
// the front) ends the load with a line naming the file. Scenario tables are read without it.
void RequireHeader(const cCsvReader& reader, std::wstring_view path);

// The same for a line file: its first line begins with '#'.
void RequireHeaderLine(const cLineFile& file, std::wstring_view path);

// The whole file as bytes, the path through the resolver; false when it cannot be read.
bool ReadGameFile(const std::wstring& path, std::string& bytes);
// The text without blanks (space, tab, CR, LF) at either end.
std::wstring TrimBlanks(std::wstring_view text);
