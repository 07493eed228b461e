// A fault of a table's text that the kit's readers find themselves (a NUL byte), named as every table reader
// names its faults: "ERROR: <file> line <n>, field <field>: <problem>".
#pragma once

#include <string>
#include <string_view>

// What a table reader does with a NUL byte, which no text of a table holds (a file saved as UTF-16, a binary
// file, a damaged name): the scenario's and the save's tables end the load (code 1); the tables the game takes
// what it can of while it runs (skins, decorations) log the line and are refused as a file that cannot be read.
enum class eNulByte { kEndsTheLoad, kRefusesTheFile };

// Makes the line naming the fault. The string base installs its frame (framework/string_base.cpp); until one
// is installed the English frame is used.
using TableFaultLineMaker = std::wstring (*)(std::wstring_view path, long long line, std::wstring_view field,
                                             std::wstring_view problem);
void SetTableFaultLineMaker(TableFaultLineMaker maker);

// The line for a NUL in the file at `path`: `before` is the text in front of it, from which its line (CR LF,
// LF and CR end one) and its field (';' separates them) are counted.
std::wstring NulInTableLine(std::wstring_view path, std::wstring_view before);
// Ends the load with that line, or logs it, as `nul` says.
void RefuseNulInTable(std::wstring_view path, std::wstring_view before, eNulByte nul);
