// The scripted events: reading event_files.txt and the files it lists, checking their expressions and
// effects, and building the events.
#include "events/event_manager.h"


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "events/event_methods.h"
#include "events/event_validation.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

cEventManager::cEventManager() = default;
cEventManager::~cEventManager() = default;

bool IsEventFileBelowData(std::string_view path) {
    if (path.empty()) return false;
    std::vector<std::string_view> components;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        components.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    if (components.size() < 2) return false;
    auto lower = [](std::string_view text) {
        std::string low(text);
        for (char& c : low)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return low;
    };
    if (lower(components[0]) != "data") return false;
    for (std::string_view component : components) {
        if (component.empty() || component == "." || component == "..") return false;
        if (component.find(':') != std::string_view::npos) return false;
        for (char c : component)
            if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

void cEventManager::Warn(const std::wstring& line) {
    Log(line);
    loadWarnings_.push_back(line);
}

namespace {

// An index line as the log shows it: a control byte (a NUL, an escape) as \xNN, never written raw.
std::wstring ShownLine(std::string_view line) {
    std::wstring shown;
    for (wchar_t c : DecodeCp1252(line)) {
        if (c < 0x20 || c == 0x7F) shown += Format(L"\\x%02X", static_cast<int>(c));
        else shown += c;
    }
    return shown;
}

}  // namespace

void cEventManager::InitFromFiles(std::string_view scenarioName) {
    Log(L"Initializing XML events file");
    loadWarnings_.clear();
    std::wstring indexPath = Format(L"data\\scenarios\\%S\\event_files.txt", std::string(scenarioName));
    documents_.clear();

    const std::string indexFile = ResolvePath(std::wstring_view(indexPath));
    std::error_code missing;
    if (!std::filesystem::exists(indexFile, missing)) {
        // A scenario without events; one that lost its index plays without them too, so it is said.
        Warn(Format(L"WARNING: %s is missing: the scenario has no events", indexPath));
        return;
    }
    // A link that leads out of the game is refused by the reading before anything is read.
    std::string index;
    if (std::wstring why; !ReadEventFileBytes(indexFile, index, why))
        FatalExit(Format(L"ERROR: %s %s", indexPath, why), 1);

    std::map<std::string, int> listedAt;  // each file's index line, by its path as the resolver reads it
    int lineNumber = 0;
    std::string_view text(index);
    // An editor's byte order mark would make the first line no comment but a file name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (std::string_view line : SplitLines(text)) {
        ++lineNumber;
        // A NUL is no character of a text file: the index is in UTF-16 or no text at all.
        if (line.find('\0') != std::string_view::npos)
            FatalExit(Format(L"ERROR: %s, line %i: a NUL byte; the index is plain text (UTF-8 or Windows-1252), one "
                             L"path a line",
                             indexPath, lineNumber),
                      1);
        // Blanks an editor left at either end of a line are no part of the name.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line[0] == ';') continue;
        std::string listed(line);
        // The log keeps the design's line; the last line, the one the player reads, names the place and the fault.
        const std::wstring failure = Format(L"ERROR initializing events from file %s. Exiting...", ShownLine(listed));
        auto refuse = [&](const std::wstring& why) {
            Log(failure);
            FatalExit(Format(L"ERROR: %s, line %i: event file %s %s", indexPath, lineNumber, ShownLine(listed), why), 1);
        };
        // The index is outside input: a listed file must not reach beyond the game's data.
        if (!IsEventFileBelowData(listed)) refuse(L"is not a path below data\\");
        // Read twice, its events would be two of each ID.
        std::string key = listed;
        for (char& c : key) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto [first, added] = listedAt.emplace(key, lineNumber); !added)
            FatalExit(Format(L"ERROR: %s, line %i: event file %s is listed twice, first at line %i", indexPath, lineNumber,
                             DecodeCp1252(listed), first->second),
                      1);
        const std::string resolved = ResolvePath(std::string_view(listed));
        // Read only what lies in the game: a link to a file of the system is refused before it is read.
        std::string bytes;
        if (std::wstring why; !ReadEventFileBytes(resolved, bytes, why)) refuse(why);
        sEventFileError error;
        EventDocumentPtr document = ParseEventDocument(listed, bytes, error);
        if (!document) {
            Log(error.message);
            FatalExit(Format(L"ERROR: event file %s: %s", EventFilePlace(listed, error.line), error.detail), 1);
        }
        documents_.push_back(std::move(document));
    }
    if (documents_.empty()) Warn(Format(L"WARNING: %s lists no event file: the scenario has no events", indexPath));
}

void cEventManager::Validate() {
    expressions_.clear();
    effects_.clear();
    // The checks' lines give an element's line; each is told with the file it belongs to, and the first fault
    // is kept for the last line, the one the player reads.
    std::wstring firstFault;
    auto inFile = [&firstFault](const std::string& path) {
        return [&firstFault, place = DecodeCp1252(path)](const std::wstring& line) {
            Log(L"%s: %s", place, line);
            if (firstFault.empty() && line.starts_with(L"ERROR: "))
                firstFault = Format(L"ERROR: event file %s: %s", place, line.substr(7));
        };
    };
    // The log keeps the design's line after the checks' own; the player reads the file and the fault.
    auto fail = [&firstFault](const std::wstring& designLine, const std::string& path) {
        Log(designLine);
        FatalExit(firstFault.empty() ? Format(L"ERROR: event file %s: %s", DecodeCp1252(path), designLine) : firstFault, 1);
    };
    Log(L"Validation of events XML file. Searching for expressions...");
    for (const EventDocumentPtr& document : documents_) {
        const size_t first = expressions_.size();
        CollectEventExpressions(*document, expressions_);
        for (size_t k = first; k < expressions_.size(); ++k) {
            sEventExpression& expression = expressions_[k];
            if (!ValidateExpression(expression, inFile(EventDocumentPath(*document))))
                fail(gStringBase.LookupText("critical:_incorrect_event_expression"), EventDocumentPath(*document));
            expression.left.known = FindOperandMethod(expression.left.method) != nullptr;
            expression.right.known = FindOperandMethod(expression.right.method) != nullptr;
        }
    }
    Log(L"Validation of events XML file. Searching for effects...");
    for (const EventDocumentPtr& document : documents_) {
        const size_t first = effects_.size();
        CollectEventEffects(*document, effects_);
        for (size_t k = first; k < effects_.size(); ++k)
            if (!ValidateEffect(effects_[k], inFile(EventDocumentPath(*document))))
                fail(Format(gStringBase.LookupText("critical:_incorrect_event_effect_at_line_%i"), effects_[k].line),
                     EventDocumentPath(*document));
    }
}

void cEventManager::LoadEventsFromDocument(const sEventDocument& document, int countryCount, int& highestId,
                                           int& lowestId) {
    try {
        ReadDocumentEvents(document, countryCount, true, [&](sEvent&& event) {
            // The first ID outside the bits' range is the one the load's end names.
            if ((event.eventID < 0 || event.eventID > kEventMaxId) && badIdPlace_.empty()) {
                badIdPlace_ = EventFilePlace(EventDocumentPath(document), event.line);
                badId_ = event.eventID;
            }
            if (event.eventID > highestId) highestId = event.eventID;
            if (event.eventID < lowestId) lowestId = event.eventID;
            for (const std::wstring& fault : setCheck_.Check(EventDocumentPath(document), event)) {
                const std::wstring line = Format(L"ERROR: event file %s: %s",
                                                 EventFilePlace(EventDocumentPath(document), event.line), fault);
                Log(line);
                FatalExit(line, 1);
            }
            events_.push_back(std::move(event));
        });
    } catch (const sEventFileError& error) {
        FatalExit(Format(L"%s: %s", DecodeCp1252(EventDocumentPath(document)), error.message), 1);
    }
}

void cEventManager::LoadAll(int countryCount) {
    Log(L"*****************************");
    Log(L"*LOADING ALL EVENTS FROM DOM*");
    Log(L"*****************************");
    events_.clear();
    eventsPerDocument_.clear();
    setCheck_ = cEventSetCheck();
    int highestId = -1;
    int lowestId = 0;
    badIdPlace_.clear();
    for (const EventDocumentPtr& document : documents_) {
        const size_t before = events_.size();
        LoadEventsFromDocument(*document, countryCount, highestId, lowestId);
        eventsPerDocument_.push_back(static_cast<int>(events_.size() - before));
        // A listed file that holds no event is most likely a mistake: said, not refused.
        if (events_.size() == before)
            Warn(Format(L"WARNING: event file %s holds no events", DecodeCp1252(EventDocumentPath(*document))));
    }
    Log(L"Reserving memory for event bool vector... Max no. of events is %d, event with ID higher than %d will crash...",
        kEventMaxId, kEventMaxId);
    // An ID below 0 would index the bits from before their start: refused like one above the maximum.
    const int badId = lowestId < 0 ? lowestId : highestId;
    if (lowestId < 0 || (highestId != -1 && highestId > kEventMaxId)) {
        // The design's line in the log; the player reads the file and line of the event.
        Log(gStringBase.LookupText("error:_event_id_%i_outside_0_to_%i"), badId, kEventMaxId);
        FatalExit(Format(L"ERROR: event file %s: event ID %i lies outside 0-%i", badIdPlace_, badId_, kEventMaxId), 1);
    }
    checkedEvents_.assign(static_cast<size_t>(highestId + 1), false);
    Log(L"*****************************");
    Log(L"*  FINISHED LOADING EVENTS  *");
    Log(L"*****************************");
}

void cEventManager::ClearCheckedFlags() { checkedEvents_.assign(checkedEvents_.size(), false); }

bool cEventManager::IsChecked(int eventId) const {
    return eventId >= 0 && static_cast<size_t>(eventId) < checkedEvents_.size() && checkedEvents_[eventId];
}

std::string cEventManager::DocumentPath(size_t index) const {
    return index < documents_.size() ? EventDocumentPath(*documents_[index]) : std::string();
}
