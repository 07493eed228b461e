// The line files of a scenario and a save (graphs, decorations, auto-events, reconnaissance, the computer's
// data, flags, places): the whole file decoded at once, handed out one line at a time with its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/table_fault.h"

class cLineFile {
public:
    enum class eText { kCp1252, kUtf16le };

    cLineFile() = default;
    // The lines point into the text.
    cLineFile(const cLineFile&) = delete;
    cLineFile& operator=(const cLineFile&) = delete;

    // Reads and decodes the whole file (the path through the resolver and the game's opener), without a
    // byte-order mark in front. Logs nothing but a link out of the game: false when it cannot be read, and the
    // caller decides what that means. A NUL character anywhere is named with the file, its line and field, and
    // ends the load or refuses the file (false), as `nul` says (kit/table_fault.h).
    bool Load(const std::wstring& path, eText text = eText::kCp1252, eNulByte nul = eNulByte::kEndsTheLoad);
    // Steps to the next line; false after the last. CR LF, LF and CR end a line alike; every line counts, the
    // last one too when the file does not end in a line break. A line longer than `maxLength` characters is
    // cut to it (0: kept whole).
    bool Next(size_t maxLength = 0);

    // The file's first line begins with '#' (a saved table's header).
    bool BeginsWithComment() const;
    // The file's first line; empty when the file has none.
    std::wstring_view FirstLine() const { return lines_.empty() ? std::wstring_view() : lines_[0]; }

    long long LineNumber() const { return lineNumber_; }
    std::wstring_view Line() const { return line_; }
    // The line begins with '#'.
    bool IsComment() const { return !line_.empty() && line_.front() == L'#'; }
    // The line's fields at ';' without quoting: every one (a trailing ';' leaves an empty last field) or only
    // the ones that are not empty.
    std::vector<std::wstring> Fields(bool keepEmpty) const { return SplitAtSemicolons(line_, keepEmpty); }

    // The same split for any text.
    static std::vector<std::wstring> SplitAtSemicolons(std::wstring_view text, bool keepEmpty);

private:
    std::wstring text_;
    std::vector<std::wstring_view> lines_;  // into text_
    size_t next_ = 0;
    long long lineNumber_ = 0;
    std::wstring_view line_;
};
