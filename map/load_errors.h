// The load's fatal errors about whole files: the log keeps its own line, the player reads English naming the file.
#pragma once

#include <string_view>

// The log's line for a table that cannot be opened.
inline constexpr std::wstring_view kOpenFailedLogLine = L"Blad otwarcia pliku! (nie istnieje?)";

// Logs `logLine` (none when empty) and ends the load (code 1) with the string base's text naming the file and
// what is wrong with it: missing, a folder, or unreadable.
[[noreturn]] void FileOpenError(std::wstring_view path, std::wstring_view logLine = kOpenFailedLogLine);

// The string base's frame of a table's error, and its English for the tools and tests that read these lines
// without a string base loaded.
inline constexpr std::string_view kTableErrorKey = "load_error:_%s_line_%i,_field_%s:_%s";
inline constexpr std::wstring_view kTableErrorEnglish = L"ERROR: %s line %i, field %s: %s";

// Ends the load (code 1) with the frame filled: "ERROR: <file> line <n>, field <field>: <problem>".
[[noreturn]] void TableLoadError(std::wstring_view path, long long line, std::wstring_view field,
                                 std::wstring_view problem);

// Logs the log's own line for the error first.
[[noreturn]] void TableLoadError(std::wstring_view logLine, std::wstring_view path, long long line,
                                 std::wstring_view field, std::wstring_view problem);

// Ends the load (code 1) with the string base's text naming a game folder that cannot be loaded at all (missing,
// a file, or empty); returns when the folder exists and holds something.
void RequireGameFolder(std::wstring_view folder);
