// The load's fatal errors about whole files: the log keeps its own line, the player reads English naming the file.
#pragma once

#include <string_view>

// The log's line for a table that cannot be opened.
inline constexpr std::wstring_view kOpenFailedLogLine = L"Blad otwarcia pliku! (nie istnieje?)";

// Logs `logLine` (none when empty) and ends the load (code 1) with the string base's text naming the file and
// what is wrong with it as the game's opener finds it: missing, a folder, no plain file, leading outside the
// game folder, or unreadable.
[[noreturn]] void FileOpenError(std::wstring_view path, std::wstring_view logLine = kOpenFailedLogLine);

// Ends the load (code 1) with the table error's frame (TableErrorLine, framework/string_base.h) filled:
// "ERROR: <file> line <n>, field <field>: <problem>".
[[noreturn]] void TableLoadError(std::wstring_view path, long long line, std::wstring_view field,
                                 std::wstring_view problem);

// Logs the log's own line for the error first.
[[noreturn]] void TableLoadError(std::wstring_view logLine, std::wstring_view path, long long line,
                                 std::wstring_view field, std::wstring_view problem);

// Ends the load (code 1) with the string base's text naming a game folder that cannot be loaded at all (missing,
// a file, empty, or leading outside the game folder, told before it is listed); returns when the folder exists
// and holds something.
void RequireGameFolder(std::wstring_view folder);
