// The report log: what happened to each country during the impulse, saved with the game as reports.dat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "units/report.h"

// When a report is added: the game's date (the first day of the impulse) and turn counter.
struct sReportStamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int turn = 0;
};

// The game owns one; reports stay in the order of adding. The game stamps and adds under the game lock
// (cGame::AddReport), since both threads write reports and the reports dialog reads them.
class cReportLog {
public:
    static constexpr std::string_view kMagic = "BrVv1";
    static constexpr const wchar_t* kFileName = L"reports.dat";

    // Appends a copy stamped with year, month, day and turn.
    void Add(sReport report, const sReportStamp& stamp);
    // The reports of the country and kind, copied in log order into the result (emptied first); with a
    // paired kind (a defender's report beside the attacker's), those of both kinds.
    void Filter(std::vector<sReport>& result, int countryId, int kind, int pairedKind = -1) const;

    // Writes reports.dat into the folder; false (with an ERROR line) when it cannot be written whole. A file
    // already there that this log wrote and nothing changed since (the autosave's, kept from the save before
    // last) holds the log's first reports: it gets only the count and the reports added since.
    bool Save(std::wstring_view folder) const;
    bool WriteFile(const std::wstring& path) const;
    // The largest report kind a save may hold (the game writes 0 to 33).
    static constexpr int kMaxReportKind = 99;

    // Reads "reports.dat" through the saved game's folder pattern into a game of `countryCount` countries.
    // A file that cannot be opened, does not begin with its mark, ends early or holds bytes after its
    // reports, or a report whose kind, date, turn, flag or country is out of range ends the load (code 1)
    // naming the file.
    void Load(std::wstring_view folderPattern, int countryCount);
    // The reading and the refusals of Load, keeping only the file's bytes: the reports are unpacked from them
    // by Unpack (or the next Add); till then Reports() and Filter see none. A save's read-back holds no
    // decoded copy of a long war's log so.
    void LoadChecked(std::wstring_view folderPattern, int countryCount);
    void Unpack();
    // The reading of Load on the file at the path; false when the file cannot be opened (nothing changed).
    // Without a country count (0) nothing is checked: a file that ends early keeps the reports before the
    // break with a WARNING.
    bool ReadFile(const std::wstring& path, int countryCount = 0);

    // The file's bytes for the reports, and the reports of the bytes (the WARNING naming `source`). With
    // `problem`, what keeps the bytes from being a whole log is put there (left empty when they are one).
    static std::string Encode(const std::vector<sReport>& reports);
    static std::vector<sReport> Decode(std::string_view bytes, std::wstring_view source,
                                       std::wstring* problem = nullptr);
    // What keeps the bytes from being a whole log of `countryCount` countries, with every field in range (as
    // Load refuses it), empty when nothing does; nothing of the reports is kept.
    static std::wstring Check(std::string_view bytes, std::wstring_view source, int countryCount);
    // What lies outside its range in the report, empty when nothing does.
    static std::wstring CheckFields(const sReport& report, int countryCount);

    const std::vector<sReport>& Reports() const { return reports_; }
    // What Save writes: the file's bytes for the reports, kept up to date as reports are added.
    const std::string& Bytes() const;
    void Clear() {
        reports_.clear();
        keys_.clear();
        bytes_.clear();
        written_.clear();
        packed_ = false;
    }

private:
    // Country and kind of each report, in the same order: what Filter looks at.
    struct sKey {
        int countryId;
        int kind;
    };
    // A file this log left on disk, as it left it: found again unchanged (the same file, size and time of its
    // last change, and its last bytes those of the log), it holds the log's first bytes up to its size.
    struct sWrittenFile {
        uint64_t device;
        uint64_t inode;
        int64_t size;
        int64_t changedNs;
    };
    static constexpr size_t kWrittenFiles = 4;  // the autosave takes turns between two

    static void AppendRecord(std::string& bytes, const sReport& report);
    bool ReadChecked(const std::wstring& path, int countryCount);
    // The reports and the bytes they were read from become the log's.
    void Keep(std::string bytes, std::vector<sReport> reports);
    // How many of the log's bytes the open file already holds: its size when it is one of written_ and
    // unchanged, else 0 (it is written whole).
    size_t BytesAlreadyIn(int fd) const;

    std::vector<sReport> reports_;
    std::vector<sKey> keys_;
    std::string bytes_;  // empty while the log is
    bool packed_ = false;  // bytes_ hold checked reports not yet unpacked into reports_
    // What the log wrote, not what it holds: saving notes it.
    mutable std::vector<sWrittenFile> written_;
};

// A notice for the information panel's status line: every line feed becomes a blank, except that of two
// adjacent line feeds the second stays.
std::wstring InfoMessageText(std::wstring_view text);
// Posts the notice to the current game's information panel; nothing while no game exists.
void PostInfoMessage(std::wstring_view text);
