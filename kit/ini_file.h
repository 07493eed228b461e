// The INI store: reads, queries, changes and writes Settings.ini and the Info.ini of scenarios and saves.
#pragma once

#include <map>
#include <string>
#include <string_view>

// Values are addressed as "Section/Key". Texts are held as the file's bytes (Windows-1252); the wide
// forms callers give and get are converted at the boundary. A file's lines may end in CR LF, LF or CR.
// A value is one line: every CR and LF in a value given to a setter (or as a getter's default) is
// stored and written as a blank.
class cIniFile {
public:
    cIniFile() = default;
    ~cIniFile() = default;
    cIniFile(const cIniFile&) = delete;
    cIniFile& operator=(const cIniFile&) = delete;
    cIniFile(cIniFile&&) = default;
    cIniFile& operator=(cIniFile&&) = default;

    // Clears the store whatever the result; false (and an empty, unloaded store) when the file cannot
    // be read.
    bool Load(const std::wstring& fileName);
    // Rewrites the loaded file whole, through a file beside it ("<name>.tmp") that replaces it once
    // written, so that the old file stays whole when writing fails or stops; a store that was never
    // loaded writes nothing and returns false. Unless told not to (a file in a folder that is flushed
    // whole, as a save is), the new file is flushed to the disk before it replaces the old one.
    bool Save(bool flush = true);
    // Takes `fileName` as the store's file, marks the store loaded (whether or not a file was read into
    // it) and writes it there.
    bool SaveAs(const std::wstring& fileName, bool flush = true);

    // Adds the section of the key when it is missing (and default insertion is on).
    void EnsureSection(std::string_view key);

    // A missing key returns the default and, with default insertion on, is added with it.
    std::wstring GetString(std::string_view key, std::wstring_view defaultValue);
    std::string GetNarrowString(std::string_view key, std::string_view defaultValue);
    int GetInteger(std::string_view key, int defaultValue);
    // True exactly for "true" and "yes".
    bool GetBoolean(std::string_view key, bool defaultValue);

    void SetString(std::string_view key, std::wstring_view value);
    void SetInteger(std::string_view key, int value);
    void SetBoolean(std::string_view key, bool value);

    bool IsLoaded() const { return loaded_; }
    // The number (from 1) of the first line read that is none of empty, comment, section header or
    // key = value, and that line trimmed; 0 when every line was one of them. Such a line is skipped.
    int FirstMalformedLine() const { return malformedLine_; }
    const std::string& MalformedText() const { return malformedText_; }
    // The whole text Save writes.
    std::string SaveText() const;

    struct sEntry {
        std::string comment;  // the comment lines before the entry, each with CR LF
        std::string value;
        bool isSection = false;
        // Length of the section part of a value's key (its header's name); npos for a key before any header.
        size_t sectionLength = std::string::npos;
    };
    const std::map<std::string, sEntry, std::less<>>& Entries() const { return entries_; }

private:
    sEntry* Find(std::string_view key);
    void Store(std::string_view key, std::string value);

    std::map<std::string, sEntry, std::less<>> entries_;
    std::wstring fileName_;
    bool loaded_ = false;
    int malformedLine_ = 0;
    std::string malformedText_;
    bool defaultInsertion_ = true;
};

// The integer of a text in the manner of atoi (leading white space, sign, digits up to the first other
// character, 0 without digits), held to the range of int.
int ParseIniInteger(std::string_view text);
