// The auto-events list: the option each scripted event takes without asking, saved as auto_events.csv.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game owns one. A new game fills it with the computer's preferred options; the events read and extend
// it.
class cAutoEventsRepository {
public:
    static constexpr const wchar_t* kFileName = L"auto_events.csv";
    static constexpr size_t kMaxLineLength = 500;  // characters of a line with its end, as the reader takes

    struct sEntry {
        int eventId = 0;
        int optionId = 0;
        friend bool operator==(const sEntry&, const sEntry&) = default;
    };

    // Appends the pair unless the event already has one (then false, nothing changes).
    bool AddAutoEvent(int eventId, int optionId);
    // The option remembered for the event; null when it has none.
    const int* FindOption(int eventId) const;

    // Writes auto_events.csv into the folder, one "event;option" line ending in CR LF per pair; false
    // (logged) when it cannot be written whole.
    bool SaveAutoEvents(std::wstring_view folder) const;
    bool WriteFile(const std::wstring& path) const;
    // Reads "auto_events.csv" through the saved game's folder pattern (a UTF-8 byte-order mark in front is
    // passed over). A file that cannot be opened, a line that is not two whole numbers, and an event given
    // twice end the load (code 1) naming the file and line.
    void Load(std::wstring_view folderPattern);
    // The reading of Load on the file at the path; false when it cannot be opened (nothing changed).
    bool ReadFile(const std::wstring& path);

    const std::vector<sEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<sEntry> entries_;
};
