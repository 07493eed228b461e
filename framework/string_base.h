// The string base: every text the player sees, looked up by key, loaded from lang_<code>.db.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// lang_<code>.db: one leading byte (not read), the record count (u64 LE), then records of
// {u8 key length, key bytes, u16 LE text length in UTF-16 units, UTF-16LE text}.
class cStringBase {
public:
    cStringBase();
    ~cStringBase();
    cStringBase(const cStringBase&) = delete;
    cStringBase& operator=(const cStringBase&) = delete;

    // The key's text; a key the table lacks is added with its own characters as its text. The text
    // stays valid until the process ends.
    const wchar_t* LookupText(std::string_view key);
    // The key's text, or null when the table lacks the key; the table is left as it was.
    const wchar_t* Find(std::string_view key) const;
    // Loads the file named by the pattern ("LANGID" becomes the language code). Existing keys get the
    // file's text when `replace` is set. A file that ends early loads the records that are whole.
    bool Load(std::string_view pattern, bool replace);
    // The file a failed Load could not take and what is wrong with it ("lang_ENG.db is missing").
    std::wstring LoadFailure() const;

    std::wstring GetLanguageCode() const;
    void SetLanguageCode(std::wstring_view code);

    size_t Size() const;
    std::vector<std::string> LoadedFiles() const;

    // The digest of the shipped lang_ENG.db (set by the program at start-up) and that of data/addsettings.
    // A string base of another digest is taken for tampered with and its new texts are scrambled,
    // unless data/addsettings carries the second digest.
    static void SetExpectedDigest(std::string digest);
    static void SetAddSettingsDigest(std::string digest);

private:
    bool ScrambleWanted(const std::string& bytes) const;

    mutable std::mutex lock_;
    std::unordered_map<std::string, std::unique_ptr<std::wstring>> table_;
    // Texts replaced by a later load, kept so that pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<std::wstring>> retired_;
    std::string languageCode_ = "ENG";
    std::vector<std::string> loadedFiles_;
    std::wstring failure_;
};

extern cStringBase gStringBase;

// The frame of a table's load error, "ERROR: <file> line <n>, field <field>: <problem>", and its English for
// the tools and tests that read these lines without a string base loaded.
inline constexpr std::string_view kTableErrorKey = "load_error:_%s_line_%i,_field_%s:_%s";
inline constexpr std::wstring_view kTableErrorEnglish = L"ERROR: %s line %i, field %s: %s";
// The frame filled from the string base, or from its English where the base lacks the key.
std::wstring TableErrorLine(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem);

// Shuffles the characters in front of the first '%' with the calling thread's generator.
void ScrambleText(std::wstring& text);

// One record of the string base's file format.
struct sStringRecord {
    std::string key;
    std::wstring text;
};
// The records of a string base file, up to the count or to the last whole record.
std::vector<sStringRecord> ParseStringBase(std::string_view bytes);
// The file for the records, in their order; false (with a reason) when a key or text does not fit.
bool WriteStringBase(const std::vector<sStringRecord>& records, std::string& out, std::string* error = nullptr);

// Reads the readable source of a string base: UTF-8 lines "key = text"; empty lines and lines starting
// with '#' are skipped; in a text "\n" is a line break, "\t" a tab and "\\" a backslash. Keys are
// printable ASCII without blanks, at most 255 bytes, each given once. False with the line's reason.
bool ParseStringSource(std::string_view utf8, std::vector<sStringRecord>& out, std::string& error);
