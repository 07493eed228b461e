// The INI store.
#include "kit/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <unistd.h>

#include "kit/console.h"
#include "kit/game_file.h"
#include "kit/io_failure.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// The section part of a key: the text before the first slash, or the whole key when it has no slash
// or the slash is its first or last character.
std::string_view SectionOf(std::string_view key) {
    size_t slash = key.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size()) return key;
    return key.substr(0, slash);
}

}  // namespace

int ParseIniInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && kWhiteSpace.find(text[i]) != std::string_view::npos) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(value);
}

bool cIniFile::Load(const std::wstring& fileName) {
    entries_.clear();
    fileName_ = fileName;
    loaded_ = false;
    malformedLine_ = 0;
    malformedText_.clear();
    defaultInsertion_ = true;
    Log(L"Loading INI file %s ...", fileName);
    std::string bytes;
    std::string path = ResolvePath(std::wstring_view(fileName));
    if (!ReadGameFileBytes(path, bytes)) {
        Log(L"ERROR during opening INI file %s", fileName);
        return false;
    }

    std::string section;
    bool inSection = false;
    std::string pendingComment;
    // CR LF, LF and CR alike end a line.
    int lineNumber = 0;
    for (std::string_view rawLine : SplitLines(std::string_view(bytes))) {
        ++lineNumber;
        std::string_view line = Trim(rawLine);
        if (line.empty()) continue;
        if (line[0] == ';' || line[0] == '#') {
            pendingComment.append(line);
            pendingComment.append("\r\n");
        } else if (line[0] == '[') {
            // The name lies between the first and the last character, bracket or not.
            section = line.size() >= 2 ? std::string(line.substr(1, line.size() - 2)) : std::string();
            inSection = true;
            sEntry& entry = entries_[section];
            entry = sEntry{pendingComment, {}, true};
            pendingComment.clear();
        } else if (size_t equals = line.find('='); equals != std::string_view::npos) {
            std::string key(Trim(line.substr(0, equals)));
            std::string fullKey = inSection ? section + "/" + key : key;
            entries_[fullKey] = sEntry{pendingComment, std::string(Trim(line.substr(equals + 1))), false,
                                       inSection ? section.size() : std::string::npos};
            pendingComment.clear();
        } else if (malformedLine_ == 0) {
            malformedLine_ = lineNumber;
            malformedText_ = line;
        }
    }
    Log(L"Loaded");
    loaded_ = true;
    return true;
}

std::string cIniFile::SaveText() const {
    // Keys before any header come first; then each section's header with exactly its own keys. Written
    // in plain key order, "Main/x" would land under "[Main-2]" ('-' sorts before '/') and move there on
    // the next load. A key that would not read back as itself under its section's header (no such
    // section, or a name the reader would trim or take for a header or comment) stays with the bare keys.
    std::string text;
    std::map<std::string_view, std::vector<std::pair<std::string_view, const sEntry*>>> sections;
    auto line = [&text](const sEntry& entry, std::string_view name) {
        text += entry.comment;
        text += name;
        text += " = ";
        text += entry.value;
        text += "\r\n";
    };
    for (const auto& [key, entry] : entries_)
        if (entry.isSection) sections[key];
    for (const auto& [key, entry] : entries_) {
        if (entry.isSection) continue;
        std::string_view view(key);
        size_t slash = entry.sectionLength;
        if (slash < view.size()) {
            std::string_view name = view.substr(slash + 1);
            auto section = sections.find(view.substr(0, slash));
            bool readsBack = name.empty() || (Trim(name) == name && name[0] != '[' && name[0] != ';' &&
                                              name[0] != '#' && name.find('=') == std::string_view::npos);
            if (section != sections.end() && readsBack) {
                section->second.emplace_back(name, &entry);
                continue;
            }
        }
        line(entry, view);
    }
    for (const auto& [name, values] : sections) {
        text += "\r\n";
        text += entries_.find(name)->second.comment;
        text += "[";
        text += name;
        text += "]\r\n";
        for (const auto& [valueName, entry] : values) line(*entry, valueName);
    }
    return text;
}

bool cIniFile::Save(bool flush) {
    if (!loaded_) return false;
    std::string text = SaveText();
    std::string path = ResolvePath(std::wstring_view(fileName_));
    // The text goes to a file beside the old one, which it replaces only when it is whole: an exit in the
    // middle of writing leaves the old file as it was, never an empty or cut one.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        NoteIoFailure(fileName_, errno, true);
        Log(L"ERROR during saving INI file %s", fileName_);
        return false;
    }
    // The first call that fails says why.
    int error = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!ok) error = errno;
    ok = std::fflush(file) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = (!flush || ::fsync(::fileno(file)) == 0) && ok;
    if (!ok && error == 0) error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok && error == 0) error = errno;
    if (!ok) {
        NoteIoFailure(fileName_, error, true);
        std::remove(temporary.c_str());
        Log(L"ERROR during saving INI file %s: %s", fileName_, SystemErrorText(error));
    }
    return ok;
}

bool cIniFile::SaveAs(const std::wstring& fileName, bool flush) {
    fileName_ = fileName;
    loaded_ = true;
    return Save(flush);
}

cIniFile::sEntry* cIniFile::Find(std::string_view key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void cIniFile::EnsureSection(std::string_view key) {
    std::string_view section = SectionOf(key);
    if (!defaultInsertion_ || entries_.contains(section)) return;
    entries_.emplace(std::string(section), sEntry{{}, {}, true});
}

void cIniFile::Store(std::string_view key, std::string value) {
    // A line break inside a value would be written raw and read back as further lines: new keys.
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    if (sEntry* entry = Find(key)) {
        entry->value = std::move(value);
        return;
    }
    size_t slash = key.find('/');
    size_t sectionLength = SectionOf(key).size() == key.size() ? std::string::npos : slash;
    entries_.emplace(std::string(key), sEntry{{}, std::move(value), false, sectionLength});
}

std::string cIniFile::GetNarrowString(std::string_view key, std::string_view defaultValue) {
    EnsureSection(key);
    if (const sEntry* entry = Find(key)) return entry->value;
    if (defaultInsertion_) Store(key, std::string(defaultValue));
    return std::string(defaultValue);
}

std::wstring cIniFile::GetString(std::string_view key, std::wstring_view defaultValue) {
    EnsureSection(key);
    if (const sEntry* entry = Find(key)) return DecodeCp1252(entry->value);
    if (defaultInsertion_) Store(key, EncodeCp1252(defaultValue));
    return std::wstring(defaultValue);
}

int cIniFile::GetInteger(std::string_view key, int defaultValue) {
    EnsureSection(key);
    if (const sEntry* entry = Find(key)) return ParseIniInteger(entry->value);
    if (defaultInsertion_) Store(key, std::to_string(defaultValue));
    return defaultValue;
}

bool cIniFile::GetBoolean(std::string_view key, bool defaultValue) {
    EnsureSection(key);
    if (const sEntry* entry = Find(key)) return entry->value == "true" || entry->value == "yes";
    if (defaultInsertion_) Store(key, defaultValue ? "true" : "false");
    return defaultValue;
}

void cIniFile::SetString(std::string_view key, std::wstring_view value) {
    EnsureSection(key);
    Store(key, EncodeCp1252(value));
}

void cIniFile::SetInteger(std::string_view key, int value) {
    EnsureSection(key);
    Store(key, std::to_string(value));
}

void cIniFile::SetBoolean(std::string_view key, bool value) {
    EnsureSection(key);
    Store(key, value ? "true" : "false");
}
