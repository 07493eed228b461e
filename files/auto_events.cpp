// The auto-events list and auto_events.csv.
#include "files/auto_events.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>

#include "framework/string_base.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/io_failure.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/load_errors.h"

#include "kit/poison.h"

// Keeps an ordered list of event and option pairs in memory and carries it to and from a
// two-column text file. Both ways of growing the list hold it to one option per event:
// AddAutoEvent looks the event up first, and ReadFile ends the load on a repeated one.
// SaveAutoEvents and Load only work out the path and leave the rest to WriteFile and ReadFile,
// with Load turning a failed open into a fatal error.
bool cAutoEventsRepository::AddAutoEvent(int eventId, int optionId) {
    if (FindOption(eventId)) return false;
    entries_.push_back({eventId, optionId});
    return true;
}

// The pointer leads into the vector's own storage, so a later add, clear or read can leave it
// dangling. Copy the option before changing the list.
const int* cAutoEventsRepository::FindOption(int eventId) const {
    for (const sEntry& entry : entries_)
        if (entry.eventId == eventId) return &entry.optionId;
    return nullptr;
}

bool cAutoEventsRepository::WriteFile(const std::wstring& path) const {
    Log(gStringBase.LookupText("opening_file_for_writing..."));
    Log(path);
    std::string bytes;
    for (const sEntry& entry : entries_)
        bytes += EncodeCp1252(Format(L"%i;%i\r\n", entry.eventId, entry.optionId));
    // Binary mode keeps the CR LF built above as it stands; text mode on Windows would add a
    // second CR. An empty list writes zero bytes, which counts as success and leaves an empty
    // file.
    std::FILE* file = std::fopen(ResolvePath(std::wstring_view(path)).c_str(), "wb");
    if (!file) {
        NoteIoFailure(path, errno, true);
        Log(gStringBase.LookupText("error_opening_file_for_writing"));
        return false;
    }
    Log(gStringBase.LookupText("file_opened_ok"));
    int error = 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok) error = errno;
    // The call stands before "&& ok" so that it runs even after a failed write, and the same order
    // below makes sure the file is closed. The first error code is kept, since later calls may
    // overwrite errno.
    ok = std::fflush(file) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok && error == 0) error = errno;
    if (!ok) {
        NoteIoFailure(path, error, true);
        Log(L"ERROR: writing %s failed: %s", path, SystemErrorText(error));
    }
    return ok;
}

bool cAutoEventsRepository::SaveAutoEvents(std::wstring_view folder) const {
    return WriteFile(FileInFolder(folder, kFileName));
}

bool cAutoEventsRepository::ReadFile(const std::wstring& path) {
    Log(path);
    cLineFile file;
    if (!file.Load(path)) return false;
    Log(L"Otwarcie OK");
    entries_.clear();
    std::map<int, long long> seen;
    // The reader's buffer holds a line of up to 499 characters; the rest of a longer line is dropped.
    while (file.Next(kMaxLineLength - 1)) {
        const long long lineNumber = file.LineNumber();
        if (file.IsComment() || TrimBlanks(file.Line()).empty()) continue;
        std::vector<std::wstring> values = file.Fields(true);
        // One closing semicolon is forgiven: "7;2;" gives a blank third field, which is dropped,
        // while "7;2;5" keeps three fields and is refused.
        if (values.size() == 3 && TrimBlanks(values[2]).empty()) values.pop_back();
        if (values.size() != 2)
            LoadError(path, lineNumber, L"event;option",
                      Format(L"the line has %i fields, 2 needed", static_cast<int>(values.size())));
        sEntry entry{RequireInt(values[0], path, lineNumber, L"event"),
                     RequireInt(values[1], path, lineNumber, L"option")};
        // The list keeps one option per event: a second line would be dropped without a word.
        RequireNewId(seen, entry.eventId, path, lineNumber);
        entries_.push_back(entry);
    }
    return true;
}

void cAutoEventsRepository::Load(std::wstring_view folderPattern) {
    const std::wstring path = PatternFile(folderPattern, kFileName);
    if (!ReadFile(path)) FileOpenError(path, L"Blad otwarcia pliku! (nie istnie?)");
}
