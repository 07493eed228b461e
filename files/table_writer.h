// The writing kit of the save set's tables: CR LF, Windows-1252, numbers in the C locale, checked writes.
#pragma once

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>
#include <string_view>

#include "kit/format.h"

// Makes this thread format and parse numbers in the C locale for the scope, whatever the process's
// locale says, so that "%f" always writes a point.
class cCLocaleScope {
public:
    cCLocaleScope();
    ~cCLocaleScope();
    cCLocaleScope(const cCLocaleScope&) = delete;
    cCLocaleScope& operator=(const cCLocaleScope&) = delete;

private:
    locale_t previous_ = nullptr;
};

// One table file of the save set. The text is gathered in memory and written at Close, so that a file is
// either written whole or reported as failed. A writer that cannot write logs its line and returns false;
// it never ends the process (a failed save keeps the game going).
class cTableWriter {
public:
    cTableWriter() = default;
    ~cTableWriter();
    cTableWriter(const cTableWriter&) = delete;
    cTableWriter& operator=(const cTableWriter&) = delete;

    // Logs "Opening file for writing..." and the path, then "File opened OK" or "Error opening file for
    // writing". The path goes through the resolver.
    bool Open(const std::wstring& path);
    // Writes the text as it stands; every '\n' becomes CR LF and the characters become Windows-1252.
    void Write(std::wstring_view text);
    // Writes bytes as they stand (binary files: unit_names.csv kept whole, UTF-16 text).
    void WriteRaw(std::string_view bytes) {
        if (file_) bytes_ += bytes;
    }
    // Formats one piece of a row in the C locale and writes it as Write does.
    template <class... Args>
    void Row(std::wstring_view format, const Args&... args) {
        cCLocaleScope numbers;
        Write(Format(format, args...));
    }
    // Writes what was gathered and closes the file; false (with an ERROR line) when any byte failed.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    const std::wstring& Path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::wstring path_;
    std::string bytes_;
};

// A name as a table field that reads back whole: ';', CR, LF and tab become blanks, and an empty (or
// all-blank) name becomes kUnnamedField, since the readers drop empty fields and would shift the row.
constexpr std::wstring_view kUnnamedField = L"unnamed";
std::wstring TableName(std::wstring_view name);

// "<folder>\<file>", the path a writer formats from the folder it is given.
std::wstring FileInFolder(std::wstring_view folder, std::wstring_view fileName);
