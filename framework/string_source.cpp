// The readable source of the string base, turned into records by the build.
#include "framework/string_base.h"

#include <unordered_set>

#include "kit/text_codec.h"

#include "kit/poison.h"

// Turns the source into records in one pass, appended to `out` in the order of the lines. The
// first bad line ends the pass: `error` gets its number and the reason, while `out` keeps the
// records before it, so the result must be looked at before `out` is used.
bool ParseStringSource(std::string_view utf8, std::vector<sStringRecord>& out, std::string& error) {
    out.clear();
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    std::unordered_set<std::string> seen;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(utf8)) {
        ++lineNumber;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Skipped lines are still counted, so the number in an error matches the source. A '#'
        // counts only in the first column.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
        // The first '=' splits the line, so a text may hold more of them: "a = b=c" gives key "a"
        // and text "b=c".
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = where + "no '=' between key and text";
            return false;
        }
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
        if (key.empty() || key.size() > 255) {
            error = where + "a key must have 1 to 255 characters";
            return false;
        }
        // Bytes from 0x80 up are refused whether char is signed (negative, so <= ' ') or unsigned
        // (>= 0x7F).
        for (char c : key)
            if (c <= ' ' || c >= 0x7F) {
                error = where + "a key is printable ASCII without blanks";
                return false;
            }
        if (!seen.insert(std::string(key)).second) {
            error = where + "key given twice: " + std::string(key);
            return false;
        }
        std::string_view raw = line.substr(equals + 1);
        // Just one blank is dropped; further blanks, leading or trailing, belong to the text.
        if (raw.starts_with(' ')) raw.remove_prefix(1);
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                text += raw[i];
                continue;
            }
            // A backslash ending the line gives '\0' here and so falls to the error below.
            char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n')
                text += '\n';
            else if (next == 't')
                text += '\t';
            else if (next == '\\')
                text += '\\';
            else {
                error = where + "unknown escape after '\\'";
                return false;
            }
            ++i;
        }
        std::wstring wide = DecodeUtf8(text);
        // U+FFFD marks bytes that did not decode, unless the source spells that character itself.
        if (wide.find(L'\uFFFD') != std::wstring::npos && text.find("\xEF\xBF\xBD") == std::string::npos) {
            error = where + "the text is not valid UTF-8";
            return false;
        }
        out.push_back({std::string(key), std::move(wide)});
    }
    return true;
}
