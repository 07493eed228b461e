// The auto-events list and auto_events.csv.
#include "files/auto_events.h"

#include <cstdio>

#include "framework/string_base.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

bool cAutoEventsRepository::AddAutoEvent(int eventId, int optionId) {
    if (FindOption(eventId)) return false;
    entries_.push_back({eventId, optionId});
    return true;
}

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
    std::FILE* file = std::fopen(ResolvePath(std::wstring_view(path)).c_str(), "wb");
    if (!file) {
        Log(gStringBase.LookupText("error_opening_file_for_writing"));
        return false;
    }
    Log(gStringBase.LookupText("file_opened_ok"));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) Log(L"ERROR: writing %s failed", path);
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
    // The reader's buffer holds a line of up to 499 characters; the rest of a longer line is dropped.
    while (file.Next(kMaxLineLength - 1)) {
        const int lineNumber = static_cast<int>(file.LineNumber());
        if (file.IsComment()) continue;
        const std::vector<std::wstring> values = file.Fields(false);
        if (values.empty()) {
            Log(gStringBase.LookupText("empty_line..."));
            continue;
        }
        if (values.size() > 2)
            FatalExit(Format(gStringBase.LookupText("error:_cannot_handle_word_from_column_%i_for_auto_events_repository."),
                             3),
                      1);
        sEntry entry{FieldInt(values[0]), 0};
        if (values.size() == 2)
            entry.optionId = FieldInt(values[1]);
        else
            Log(L"WARNING: %s line %i gives event %i no option; it takes option 0", path, lineNumber, entry.eventId);
        entries_.push_back(entry);
    }
    return true;
}

void cAutoEventsRepository::Load(std::wstring_view folderPattern) {
    if (!ReadFile(PatternFile(folderPattern, kFileName))) FatalExit(L"Blad otwarcia pliku! (nie istnie?)", 1);
}
