// The string base and text lookup.
#include "framework/string_base.h"


#include <cstdio>
#include <utility>

#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/helpers.h"
#include "kit/md5.h"
#include "kit/paths.h"
#include "kit/table_fault.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Keeps a table of texts by key, filled from binary string base files and read through lookups
// that hand out raw pointers. Load builds the file name from the language code, so the code has to
// be set first; it then reads the bytes, compares their digest with the expected one, parses the
// records and merges them into the table. A digest mismatch can make Load shuffle the texts it
// adds. The table, failure text and loaded file list are guarded by the object's lock, while the
// digests sit behind a lock of their own. TableErrorLine takes its message frame from the same
// table and falls back to English.
cStringBase gStringBase;

namespace {

// The kit's table readers end a load with the same frame as every other table error.
[[maybe_unused]] const bool kTableFaultFrameInstalled = (SetTableFaultLineMaker(TableErrorLine), true);

// Both strings are read and written under this lock; ScrambleWanted copies them out so that no
// hashing or file reading happens while it is held.
struct sDigests {
    std::mutex lock;
    std::string stringBase;
    // Nobody ships data/addsettings; this only has to be a digest no stray file is likely to have.
    std::string addSettings = "8f1c3a7e0d5b2946c1e8a07f3b6d9254";
};

// Reached through a function: the program sets the digests from a static initialiser of its own.
sDigests& Digests() {
    static sDigests digests;
    return digests;
}

// Each byte passes through unsigned char, so 0xE9 becomes U+00E9; a plain signed char would be
// sign-extended into a different character.
std::wstring Widen(std::string_view key) {
    std::wstring text;
    text.reserve(key.size());
    for (char c : key) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

// Starts at the last byte and shifts towards the first, so the bytes 34 12 give 0x1234. The caller
// must have checked that at + count lies within the bytes.
uint64_t ReadLe(std::string_view bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

// Shuffles only what precedes the first percent sign, so format specifiers and their order
// survive: in "Lost %i men" just the five characters of "Lost " move. Texts with fewer than two
// characters before it stay as they are.
void ScrambleText(std::wstring& text) {
    size_t end = text.find(L'%');
    if (end == std::wstring::npos) end = text.size();
    for (size_t i = 1; i < end; ++i) {
        size_t j = static_cast<size_t>(RandomRange(0, static_cast<int>(i)));
        std::swap(text[i], text[j]);
    }
}

// Byte 0 is skipped and bytes 1 to 8 hold the record count. A record is a key length byte, the
// key, a two-byte count of UTF-16 units and the text. Key "AB" with text "Hi" at offset 9 has its
// text at 14, and the next record starts at 18.
std::vector<sStringRecord> ParseStringBase(std::string_view bytes) {
    std::vector<sStringRecord> records;
    if (bytes.size() < 9) return records;
    uint64_t count = ReadLe(bytes, 1, 8);
    size_t at = 9;
    for (uint64_t n = 0; n < count; ++n) {
        // The count is not relied on: a record that does not fit ends the loop and the earlier
        // ones are kept. As at never passes the end, these unsigned subtractions cannot wrap.
        if (bytes.size() - at < 1) break;
        size_t keyLength = static_cast<unsigned char>(bytes[at]);
        if (bytes.size() - at - 1 < keyLength + 2) break;
        std::string_view key = bytes.substr(at + 1, keyLength);
        if (size_t zero = key.find('\0'); zero != std::string_view::npos) key = key.substr(0, zero);
        size_t textLength = static_cast<size_t>(ReadLe(bytes, at + 1 + keyLength, 2));
        size_t textAt = at + 3 + keyLength;
        if (bytes.size() - textAt < textLength * 2) break;
        records.push_back({std::string(key), DecodeUtf16le(bytes.substr(textAt, textLength * 2))});
        at = textAt + textLength * 2;
    }
    return records;
}

// Writes the layout ParseStringBase reads. On false, out still holds the header and the records
// written before the failing one.
bool WriteStringBase(const std::vector<sStringRecord>& records, std::string& out, std::string* error) {
    out.assign(1, '\0');
    uint64_t count = records.size();
    for (int i = 0; i < 8; ++i) out += static_cast<char>(count >> (8 * i));
    for (const sStringRecord& record : records) {
        std::string text = EncodeUtf16le(record.text);
        // The lengths must fit one byte and two bytes, and a zero inside a key would make the
        // parser cut it short.
        if (record.key.size() > 255 || record.key.find('\0') != std::string::npos || text.size() / 2 > 65535) {
            if (error) *error = "key or text too long: " + record.key;
            return false;
        }
        out += static_cast<char>(record.key.size());
        out += record.key;
        size_t units = text.size() / 2;
        out += static_cast<char>(units & 0xFF);
        out += static_cast<char>(units >> 8);
        out += text;
    }
    return true;
}

cStringBase::cStringBase() = default;
cStringBase::~cStringBase() = default;

void cStringBase::SetExpectedDigest(std::string digest) {
    sDigests& digests = Digests();
    std::lock_guard guard(digests.lock);
    digests.stringBase = std::move(digest);
}

void cStringBase::SetAddSettingsDigest(std::string digest) {
    sDigests& digests = Digests();
    std::lock_guard guard(digests.lock);
    digests.addSettings = std::move(digest);
}

// An unknown key is inserted with itself as the text, so the caller gets a printable string and
// repeated calls find the same entry.
const wchar_t* cStringBase::LookupText(std::string_view key) {
    std::lock_guard guard(lock_);
    auto it = table_.find(std::string(key));
    if (it == table_.end()) it = table_.emplace(std::string(key), std::make_unique<std::wstring>(Widen(key))).first;
    return it->second->c_str();
}

// Unlike LookupText, this adds nothing for an unknown key and returns null.
const wchar_t* cStringBase::Find(std::string_view key) const {
    std::lock_guard guard(lock_);
    auto it = table_.find(std::string(key));
    return it == table_.end() ? nullptr : it->second->c_str();
}

bool cStringBase::ScrambleWanted(const std::string& bytes) const {
    std::string expected, addSettings;
    {
        sDigests& digests = Digests();
        std::lock_guard guard(digests.lock);
        expected = digests.stringBase;
        addSettings = digests.addSettings;
    }
    bool scramble = Md5Hex(bytes) != expected;
    std::string extra;
    // The second file is read only after the first digest has failed to match; a matching digest
    // there cancels the scrambling.
    if (scramble && ReadGameFileBytes(ResolvePath(std::string_view("data/addsettings")), extra) &&
        Md5Hex(extra) == addSettings)
        scramble = false;
    return scramble;
}

// With replace false, keys already in the table keep their text, including those LookupText put
// there. A file that cannot be read leaves the table untouched and only sets the failure text.
bool cStringBase::Load(std::string_view pattern, bool replace) {
    Log(L"Loading string base");
    std::string name(pattern);
    std::string code = languageCode_;
    for (size_t at; (at = name.find("LANGID")) != std::string::npos;) name.replace(at, 6, code);
    std::string bytes;
    cGameFile file;
    if (!file.Open(ResolvePath(std::string_view(name))) || !file.ReadAll(bytes)) {
        Log(L"Failed opening string base");
        std::lock_guard guard(lock_);
        failure_ = Format(L"%s %s", DecodeUtf8(name),
                          file.Fault() == eGameFileFault::kNone ? std::wstring(L"cannot be read") : file.FaultText());
        return false;
    }
    bool scramble = ScrambleWanted(bytes);
    std::vector<sStringRecord> records = ParseStringBase(bytes);
    size_t size;
    {
        std::lock_guard guard(lock_);
        loadedFiles_.push_back(name);
        for (sStringRecord& record : records) {
            auto it = table_.find(record.key);
            if (it == table_.end()) {
                if (scramble) ScrambleText(record.text);
                table_.emplace(std::move(record.key), std::make_unique<std::wstring>(std::move(record.text)));
            } else if (replace) {
                // The old string is moved aside instead of destroyed, because callers may still
                // hold the pointer a lookup gave them.
                retired_.push_back(std::move(it->second));
                it->second = std::make_unique<std::wstring>(std::move(record.text));
            }
        }
        size = table_.size();
    }
    Log(L"Loaded %i strings", static_cast<int>(size));
    Log(L"Loaded string base");
    return true;
}

std::wstring cStringBase::LoadFailure() const {
    std::lock_guard guard(lock_);
    return failure_;
}

std::wstring cStringBase::GetLanguageCode() const {
    std::lock_guard guard(lock_);
    return Widen(languageCode_);
}

void cStringBase::SetLanguageCode(std::wstring_view code) {
    std::string narrow;
    // Keeps the low eight bits of each character, which Widen turns back into the same character
    // for codes up to 0xFF.
    for (wchar_t c : code) narrow += static_cast<char>(c & 0xFF);
    std::lock_guard guard(lock_);
    languageCode_ = std::move(narrow);
}

size_t cStringBase::Size() const {
    std::lock_guard guard(lock_);
    return table_.size();
}

std::vector<std::string> cStringBase::LoadedFiles() const {
    std::lock_guard guard(lock_);
    return loadedFiles_;
}

std::wstring TableErrorLine(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem) {
    // A string base without the key (none loaded, or one that predates it) leaves the English frame.
    const wchar_t* text = gStringBase.Find(kTableErrorKey);
    // An entry equal to its own key is the placeholder LookupText leaves, so it counts as missing.
    const std::wstring frame = !text || std::wstring(kTableErrorKey.begin(), kTableErrorKey.end()) == text
                                   ? std::wstring(kTableErrorEnglish)
                                   : std::wstring(text);
    // A translated frame has to take its arguments in this order: path, line, field, problem.
    return Format(std::wstring_view(frame), std::wstring(path), static_cast<int>(line), std::wstring(field),
                  std::wstring(problem));
}
